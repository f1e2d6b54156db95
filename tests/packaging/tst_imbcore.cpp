// The packaging sheet without its window: the four groups from list 31, the placing
// of stored rows, the check of a typed code, the positional rewrite of RecImb, the
// purge of removed codes' modules, the save and the delete.
#include <QtTest>
#include <QTemporaryDir>
#include "imbTest.h"
#include "imbCore.h"
#include "sqldb.h"
#include "modMain.h"
#include "msgservice.h"
#include "grigliaCodici.h"

using namespace imbtest;
using imb::TipoRiga;

namespace {

// Number and description are converted, while the code is handed on as the Value it is, so the
// entry without a code reaches the groups unchanged.
QList<imb::VoceCodici> voci()
{
    QList<imb::VoceCodici> l;
    for (const auto &r : lista31()) l.append({int(r.at(0).toLong()), r.at(1), r.at(2).toString()});
    return l;
}

// Builds the grids of a sheet with nothing stored. The new-code rows come last because they close
// each group; a test with stored rows runs the same two steps with colloca between them.
imb::Griglie griglieVuote()
{
    imb::Griglie gr = imb::costruisciGruppi(voci());
    imb::aggiungiNuovi(gr);
    return gr;
}

// The rows of a grid as "kind:group:code" (t title, v empty, e listed, a added, n new).
QStringList forma(const imb::Griglie &gr, int g)
{
    QStringList l;
    for (const imb::Riga &r : gr.righe[g]) {
        const char *k = r.tipo == TipoRiga::Titolo ? "t" : r.tipo == TipoRiga::Vuota ? "v" : r.tipo == TipoRiga::Elencata ? "e"
                        : r.tipo == TipoRiga::Aggiunta ? "a" : "n";
        l << QStringLiteral("%1:%2:%3").arg(QLatin1String(k)).arg(r.gruppo).arg(r.codice);
    }
    return l;
}

// Gives the 0-based position of the first match, or -1. The group is part of the key because a
// grid holds two groups that can list the same code: 150101 is at 1 for group 1 and at 8 for group
// 2 in the empty grid 0.
int indice(const imb::Griglie &gr, int g, int gruppo, const QString &codice)
{
    for (int i = 0; i < gr.righe[g].size(); ++i)
        if (gr.righe[g].at(i).gruppo == gruppo && gr.righe[g].at(i).codice == codice) return i;
    return -1;
}

// Finds the grid from the group and returns the 0-based position of its new-code row. Calls that
// go through righeModello add 1, as its rows count from 1.
int nuova(const imb::Griglie &gr, int gruppo)
{
    const int g = imb::grigliaDi(gruppo);
    for (int i = 0; i < gr.righe[g].size(); ++i)
        if (gr.righe[g].at(i).gruppo == gruppo && gr.righe[g].at(i).tipo == TipoRiga::Nuova) return i;
    return -1;
}

// Stands for a row read from RecImb. pos is the group, and allAcc tells the two faces of 150104
// apart: 1 is 150104-A and 0 is 150104-C. The quantity is a plain amount here, so 7 means 7 and
// not the scaled integer in the table.
imb::RigaImb memorizzata(qint64 id, const QString &cod, int pos, int allAcc, double qta, int umi = 1,
                         const QString &desc = QString())
{
    imb::RigaImb r;
    r.riID = id;
    r.rifCod = cod;
    r.posizione = pos;
    r.allAcc = allAcc;
    r.qta = ::Currency::fromDouble(qta);
    r.umi = umi;
    r.rifDesc = desc;
    return r;
}

// Sets quantity and unit on the first row of that code in the group. The row must already be
// there, so an added code goes through accetta first. A failed check marks the test as failed and
// leaves this helper only; the calling test goes on.
void quantita(imb::Griglie &gr, int gruppo, const QString &codice, double q, int umi = 1)
{
    const int g = imb::grigliaDi(gruppo);
    const int i = indice(gr, g, gruppo, codice);
    QVERIFY2(i >= 0, qPrintable(codice));
    gr.righe[g][i].qta = ::Currency::fromDouble(q);
    gr.righe[g][i].umi = umi;
}

// A catalogue of the listed codes; the filter refuses when `filtro` is false.
griglia::Catalogo catalogo(const QStringList &codici, bool *filtro = nullptr)
{
    griglia::Catalogo c;
    // The list of codes is captured by copy, so temporaries may be passed in. An unknown code
    // returns false and leaves the description as it was.
    c.esiste = [codici](const QString &cod, QString &d) {
        if (!codici.contains(cod)) return false;
        d = QStringLiteral("descrizione di ") + cod;
        return true;
    };
    // The flag is read through the pointer at each call, so a test can change the answer after the
    // catalogue is built; the bool must outlive the catalogue. Without a pointer every code can be
    // selected.
    c.selezionabile = [filtro](const QString &) { return !filtro || *filtro; };
    return c;
}

} // namespace

// Each slot builds its own grids, and those that need a database ask nuovoDb for a fresh one, so
// no test depends on rows left by another. The slots share only the temporary folder, removed with
// the object, and the counter that names the subfolders.
class tst_imbcore : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Raised before use, so the first database goes into db1. It must not be reset between tests,
    // or two of them would share a folder.
    int n_ = 0;

    // Makes a database in a subfolder of its own with one declaration in it, and hands back that
    // declaration's id through sa1. Data-driven slots call it once per data row, which keeps their
    // triggers and rows apart.
    QString nuovoDb(int *sa1)
    {
        QDir d(dir_.path());
        const QString sub = QStringLiteral("db%1").arg(++n_);
        d.mkpath(sub);
        const QString p = makeDb(d.filePath(sub));
        *sa1 = addDeclaration(p);
        return p;
    }
    static qint64 n(const QString &db, const QString &sql, const QList<Value> &p = {}) { return scalar(db, sql, p).toLong(); }

private slots:
    // ---- the groups ------------------------------------------------------------------------
    void gruppi()
    {
        // Row 4 of grid 0 is the list entry without a code: it keeps its place between 150104 and
        // 150106 but has neither code nor quantity to store. Groups 1 and 2 share grid 0, groups 3
        // and 4 share grid 1, and each group ends with its new-code row.
        const imb::Griglie gr = griglieVuote();
        QCOMPARE(forma(gr, 0), (QStringList{"t:1:", "e:1:150101", "e:1:150102", "e:1:150104", "v:1:", "e:1:150106", "n:1:",
                                            "t:2:", "e:2:150101", "e:2:150102", "e:2:150104", "n:2:"}));
        QCOMPARE(forma(gr, 1), (QStringList{"t:3:", "e:3:150101", "e:3:150104-A", "e:3:150104-C", "e:3:150107", "n:3:",
                                            "t:4:", "e:4:191202", "e:4:191204", "n:4:"}));
        QCOMPARE(gr.righe[0].at(0).descrizione, QStringLiteral("Rifiuto ricevuto da superficie pubblica"));
        QCOMPARE(gr.righe[0].at(7).descrizione, QStringLiteral("Rifiuto ricevuto da superficie privata"));
        QCOMPARE(gr.righe[1].at(0).descrizione,
                 QStringLiteral("Rifiuto prodotto nell'unità locale da trattamento imballaggi monomateriale"));
        QCOMPARE(gr.righe[1].at(6).descrizione,
                 QStringLiteral("Rifiuto prodotto nell'unità locale da trattamento imballaggi multimateriale"));
        // A title answers 0 although its gruppo is 1, while row 8, the 150101 of group 2, answers
        // with its group.
        QCOMPARE(gr.righe[0].at(0).rowID(), 0);
        QCOMPARE(gr.righe[0].at(8).rowID(), 2);
        QCOMPARE(gr.righe[0].at(1).qta, ::Currency());
        QCOMPARE(gr.righe[0].at(1).umi, 1);
    }

    // A list that ends inside a range: the later groups are their titles alone; rows
    // beyond 400 all go to group 4; a list that skips a range leaves it empty.
    void gruppiIncompleti()
    {
        // No title entry is in this list, yet all four titles must appear. 101 falls in the first
        // range, 350 in the third and 999 in the last, with nothing for group 2.
        QList<imb::VoceCodici> l{{101, "150101", "a"}, {350, "150107", "b"}, {999, "191202", "c"}};
        imb::Griglie gr = imb::costruisciGruppi(l);
        imb::aggiungiNuovi(gr);
        QCOMPARE(forma(gr, 0), (QStringList{"t:1:", "e:1:150101", "n:1:", "t:2:", "n:2:"}));
        QCOMPARE(forma(gr, 1), (QStringList{"t:3:", "e:3:150107", "n:3:", "t:4:", "e:4:191202", "n:4:"}));
        gr = imb::costruisciGruppi({});
        imb::aggiungiNuovi(gr);
        QCOMPARE(forma(gr, 0), (QStringList{"t:1:", "n:1:", "t:2:", "n:2:"}));
    }

    // ---- placing stored rows ----------------------------------------------------------------
    void colloca()
    {
        imb::Griglie gr = imb::costruisciGruppi(voci());
        // Posizione picks the group. 150102 and the 150104 of group 2 fill their listed rows;
        // 200101 and 150105 are not listed in group 1, so they are added in stored order, not
        // sorted by code. In group 3 allAcc 1 goes to 150104-A and allAcc 0 to 150104-C. Group 4
        // lists neither face, so the 13 there becomes an added 150104-A row.
        imb::colloca(gr, {
                             memorizzata(1, "150102", 1, 0, 7, 2),
                             memorizzata(2, "200101", 1, 0, 3, 1, "carta e cartone"),
                             memorizzata(9, "150105", 1, 0, 4, 1, "compositi"),
                             memorizzata(3, "150104", 2, 0, 5),
                             memorizzata(4, "150104", 3, 1, 11),
                             memorizzata(5, "150104", 3, 0, 12),
                             memorizzata(6, "150104", 4, 1, 13),
                             memorizzata(7, "123456", 4, 0, 14),
                         });
        // Must follow colloca: the added rows then stand above the new-code row of their group, as
        // they do after a typed code is accepted.
        imb::aggiungiNuovi(gr);
        QCOMPARE(forma(gr, 0), (QStringList{"t:1:", "e:1:150101", "e:1:150102", "e:1:150104", "v:1:", "e:1:150106",
                                            "a:1:200101", "a:1:150105", "n:1:", "t:2:", "e:2:150101", "e:2:150102",
                                            "e:2:150104", "n:2:"}));
        QCOMPARE(forma(gr, 1), (QStringList{"t:3:", "e:3:150101", "e:3:150104-A", "e:3:150104-C", "e:3:150107", "n:3:", "t:4:",
                                            "e:4:191202", "e:4:191204", "a:4:150104-A", "a:4:123456", "n:4:"}));
        QCOMPARE(gr.righe[0].at(2).qta, ::Currency::fromInt(7));
        QCOMPARE(gr.righe[0].at(2).umi, 2);
        QCOMPARE(gr.righe[0].at(6).descrizione, QStringLiteral("carta e cartone"));
        QCOMPARE(gr.righe[0].at(12).qta, ::Currency::fromInt(5));
        QCOMPARE(gr.righe[1].at(2).qta, ::Currency::fromInt(11));
        QCOMPARE(gr.righe[1].at(3).qta, ::Currency::fromInt(12));
        // A code the catalogue lacks: an added row without description.
        QCOMPARE(gr.righe[1].at(10).descrizione, QString());
        QCOMPARE(gr.righe[1].at(10).qta, ::Currency::fromInt(14));
    }

    // Two stored rows of one code in a group keep two rows (no quantity is lost at the
    // next save); a Posizione outside 1-4 is read into the second group of its grid.
    void collocaDoppioni()
    {
        imb::Griglie gr = imb::costruisciGruppi(voci());
        // The first 150101 takes the listed row with 2 and the second becomes an added row with 3.
        // Posizione 0 lands in group 2 on grid 0, and Posizione 7 in group 4 on grid 1.
        imb::colloca(gr, {memorizzata(1, "150101", 1, 0, 2), memorizzata(2, "150101", 1, 0, 3), memorizzata(3, "150101", 0, 0, 4),
                          memorizzata(4, "191202", 7, 0, 5)});
        imb::aggiungiNuovi(gr);
        QCOMPARE(forma(gr, 0), (QStringList{"t:1:", "e:1:150101", "e:1:150102", "e:1:150104", "v:1:", "e:1:150106",
                                            "a:1:150101", "n:1:", "t:2:", "e:2:150101", "e:2:150102", "e:2:150104", "n:2:"}));
        QCOMPARE(gr.righe[0].at(1).qta, ::Currency::fromInt(2));
        QCOMPARE(gr.righe[0].at(6).qta, ::Currency::fromInt(3));
        QCOMPARE(gr.righe[0].at(9).qta, ::Currency::fromInt(4));
        QCOMPARE(gr.righe[1].at(7).qta, ::Currency::fromInt(5));
        // Writing back gives all four rows, and the group replaces the odd Posizione: the 191202
        // read with 7 goes out with 4.
        const QList<imb::RigaImb> l = imb::righeDaMemorizzare(gr);
        QCOMPARE(l.size(), 4);
        QCOMPARE(l.at(3).posizione, 4);
    }

    // ---- a typed code --------------------------------------------------------------------------
    void controllaCodice_data()
    {
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("messaggio");
        // The outcomes travel as int, which QTest can store and print without registering the enum
        // as a metatype.
        const int acc = int(imb::Esito::Accettato), err = int(imb::Esito::Errato), pres = int(imb::Esito::Presente),
                  rif = int(imb::Esito::Rifiutato), vuoto = int(imb::Esito::Vuoto);
        const QString dom0 = QStringLiteral("Attenzione, è stato indicato un codice rifiuto ricevuto non compatibile con gli "
                                            "imballaggi.\r\rConfermi codice digitato?");
        const QString dom1 = QStringLiteral("Attenzione, è stato indicato un rifiuto prodotto con codice non compatibile\rcon i "
                                            "rifiuti derivanti dalla gestione degli imballaggi.\r\rConfermi codice digitato?");
        const QString errato = QStringLiteral("Attenzione, codice rifiuto errato.");
        const QString presente = QStringLiteral("Attenzione, codice rifiuto già presente nella sezione.");
        // Two blanks count as an empty entry: no message, and the grid stays as it is.
        QTest::newRow("vuoto") << 1 << "  " << 0 << vuoto << "";
        QTest::newRow("sconosciuto") << 1 << "999999" << 0 << err << errato;
        // The code is unknown and also outside the accepted chapters. The single error box shows
        // that the catalogue is asked before the chapter question.
        QTest::newRow("sconosciuto fuori capitolo") << 3 << "999999" << 0 << err << errato;
        // Groups 1 and 2 list 150104 itself, group 3 lists only its A and C faces and group 4 has
        // no row for it. It still counts as present in all four, so it cannot be typed as a new
        // code anywhere.
        for (int g = 1; g <= 4; ++g)
            QTest::addRow("150104 gruppo %d", g) << g << "150104" << 0 << pres << presente;
        QTest::newRow("elencato") << 1 << "150102" << 0 << pres << presente;
        // 150101 stands above the row without a code and 150106 below it. Both must be found, so
        // the search for duplicates may not stop at that row.
        QTest::newRow("sopra la riga senza codice") << 1 << "150101" << 0 << pres << presente;
        QTest::newRow("sotto la riga senza codice") << 1 << "150106" << 0 << pres << presente;
        QTest::newRow("aggiunto") << 2 << "200101" << 0 << pres << presente;
        // 200101 has been added to group 2 only. Duplicates are looked for within one group, so
        // group 1 of the same grid accepts it.
        QTest::newRow("nell'altro gruppo") << 1 << "200101" << 0 << acc << "";
        QTest::newRow("altro gruppo, griglia 1") << 4 << "150101" << 0 << acc << "";
        QTest::newRow("capitolo 17") << 3 << "170405" << 0 << acc << "";
        // 160214 is in the catalogue but in a chapter that needs confirming. No refuses it and Yes
        // accepts it, and the grid decides the wording: received waste in grid 0, produced waste
        // in grid 1.
        QTest::newRow("fuori capitolo, no, griglia 0") << 1 << "160214" << int(vbNo) << rif << dom0;
        QTest::newRow("fuori capitolo, sì, griglia 0") << 2 << "160214" << int(vbYes) << acc << dom0;
        QTest::newRow("fuori capitolo, no, griglia 1") << 3 << "160214" << int(vbNo) << rif << dom1;
        QTest::newRow("fuori capitolo, sì, griglia 1") << 4 << "160214" << int(vbYes) << acc << dom1;
    }
    void controllaCodice()
    {
        QFETCH(int, gruppo);
        QFETCH(QString, codice);
        QFETCH(int, risposta);
        QFETCH(int, esito);
        QFETCH(QString, messaggio);
        imb::Griglie gr = griglieVuote();
        // An added 200101 in group 2.
        imb::accetta(gr, 0, nuova(gr, 2), QStringLiteral("200101"), QStringLiteral("carta"));
        const int g = imb::grigliaDi(gruppo);
        // A model row, counted from 1. Further down at(r - 1) is therefore the row that was typed
        // into, and at(r) the one below it.
        const int r = nuova(gr, gruppo) + 1;
        const QStringList prima = forma(gr, g);
        ScriptedMessages msg;
        // 0 in the data means that no question is expected, so no answer is prepared; vbYes and
        // vbNo are both different from 0.
        if (risposta) msg.answer(risposta);
        imb::righeModello righe(gr, g);
        QString cod;
        QCOMPARE(int(imb::controllaCodice(righe, r, codice, catalogo({"150101", "150102", "150104", "150106", "160214", "170405",
                                                                    "200101"}),
                                          &cod)),
                 esito);
        const QList<MsgRecord> box = msg.boxes();
        // The number of boxes is checked as well as the text: a code accepted without a question
        // must show none, and a refused one exactly one.
        QCOMPARE(box.size(), messaggio.isEmpty() ? 0 : 1);
        if (!messaggio.isEmpty()) {
            QCOMPARE(box.at(0).text, messaggio);
            // The chapter question: Yes and No, question icon, No the default.
            if (risposta) QCOMPARE(box.at(0).style, 292);
        }
        // Only an accepted code may change the grid. Its row turns into an added one with the
        // catalogue's description and a new-code row follows; any other outcome must leave kinds,
        // groups and codes as they were.
        if (esito == int(imb::Esito::Accettato)) {
            QCOMPARE(cod, codice);
            QCOMPARE(gr.righe[g].at(r - 1).tipo, TipoRiga::Aggiunta);
            QCOMPARE(gr.righe[g].at(r - 1).descrizione, QStringLiteral("descrizione di ") + codice);
            QCOMPARE(gr.righe[g].at(r).tipo, TipoRiga::Nuova);
        } else {
            QCOMPARE(forma(gr, g), prima);
        }
    }

    // The filter comes after the catalogue and before the duplicate test; an injected
    // question replaces the message box.
    void controllaCodiceFiltroEDomanda()
    {
        imb::Griglie gr = griglieVuote();
        bool filtro = false;
        imb::righeModello righe(gr, 0);
        // 150104 is also listed in group 1, so a duplicate test run first would answer Presente.
        // NonSelezionabile shows that the filter decides before it.
        QCOMPARE(imb::controllaCodice(righe, nuova(gr, 1) + 1, QStringLiteral("150104"), catalogo({"150104"}, &filtro)),
                 imb::Esito::NonSelezionabile);
        QStringList domande;
        // Returning true stands for Yes. The texts are collected so that the wording, and the fact
        // that it was asked once, can be checked afterwards.
        imb::righeModello conDomanda(gr, 1, [&](const QString &t) {
            domande << t;
            return true;
        });
        filtro = true;
        ScriptedMessages msg;
        QCOMPARE(imb::controllaCodice(conDomanda, nuova(gr, 3) + 1, QStringLiteral("160214"), catalogo({"160214"}, &filtro)),
                 imb::Esito::Accettato);
        // The argument is the grid, not the group: group 3 is in grid 1, so the question is the
        // one for produced waste.
        QCOMPARE(domande, QStringList{imb::domandaCapitolo(1)});
        QVERIFY(msg.boxes().isEmpty());
    }

    // The rules of the code grids see the sheet's kinds: hints, editing, CANC.
    void righeRegole()
    {
        imb::Griglie gr = griglieVuote();
        imb::accetta(gr, 0, nuova(gr, 1), QStringLiteral("200101"), QStringLiteral("carta"));
        imb::righeModello righe(gr, 0);
        // Rows count from 1 here. The accepted 200101 took over the new-code row at index 6, so it
        // is row 7 and the new-code row is now row 8; the row without a code is index 4, hence 5.
        const int titolo = 1, elencata = 2, vuota = 5, aggiunta = indice(gr, 0, 1, "200101") + 1, nuovo = nuova(gr, 1) + 1;
        QCOMPARE(griglia::suggerimento(righe, nuovo, 1), griglia::suggerimentoIns);
        QCOMPARE(griglia::suggerimento(righe, aggiunta, 1), griglia::suggerimentoCanc);
        QCOMPARE(griglia::suggerimento(righe, aggiunta, 3), QString());
        QCOMPARE(griglia::suggerimento(righe, elencata, 1), QString());
        // Column 1 holds the code, columns 3 and 4 the values. Titles and the row without a code
        // refuse values, a listed code cannot be retyped, and the new-code row takes only a code:
        // it has no value cells to edit until one is accepted.
        QCOMPARE(griglia::richiestaModifica(righe, titolo, 3), griglia::Modifica::Rifiutata);
        QCOMPARE(griglia::richiestaModifica(righe, vuota, 3), griglia::Modifica::Rifiutata);
        QCOMPARE(griglia::richiestaModifica(righe, elencata, 1), griglia::Modifica::Rifiutata);
        QCOMPARE(griglia::richiestaModifica(righe, elencata, 3), griglia::Modifica::Valore);
        QCOMPARE(griglia::richiestaModifica(righe, aggiunta, 4), griglia::Modifica::Valore);
        QCOMPARE(griglia::richiestaModifica(righe, nuovo, 1), griglia::Modifica::Codice);
        QCOMPARE(griglia::richiestaModifica(righe, nuovo, 3), griglia::Modifica::Rifiutata);
    }

    // Accepting: the new-code row becomes an added row at 0 Kg, a new one below it.
    void accetta()
    {
        imb::Griglie gr = griglieVuote();
        const int r = nuova(gr, 1);
        // The returned index is that of the fresh new-code row. With r = 6 the added row stays at
        // 6, the new one is at 7 and the title of group 2 moves from 7 to 8.
        QCOMPARE(imb::accetta(gr, 0, r, QStringLiteral("200101"), QStringLiteral("carta")), r + 1);
        QCOMPARE(gr.righe[0].at(r).tipo, TipoRiga::Aggiunta);
        QCOMPARE(gr.righe[0].at(r).descrizione, QStringLiteral("carta"));
        QCOMPARE(gr.righe[0].at(r + 1).tipo, TipoRiga::Nuova);
        QCOMPARE(gr.righe[0].at(r + 1).gruppo, 1);
        QCOMPARE(gr.righe[0].at(r + 2).tipo, TipoRiga::Titolo);
    }

    // ---- the rewrite ------------------------------------------------------------------------------
    void riscrittura()
    {
        // The plan pairs stored and new rows by their place in the lists, not by code. An action
        // carries the riID of the stored row at that place, and equal pairs give no action.
        const QList<imb::RigaImb> mem{memorizzata(10, "150101", 1, 0, 1), memorizzata(11, "150102", 1, 0, 2),
                                      memorizzata(12, "150104", 2, 0, 3), memorizzata(13, "150107", 3, 0, 4)};
        QList<imb::RigaImb> nuove = mem;
        QVERIFY(imb::riscrittura(mem, nuove).isEmpty());
        nuove[2].qta = ::Currency::fromInt(9);
        QList<imb::Azione> p = imb::riscrittura(mem, nuove);
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.at(0).tipo, imb::Azione::Aggiorna);
        QCOMPARE(p.at(0).riID, qint64(12));
        // One row less: the rows after it shift up, the last stored row goes.
        nuove = {mem.at(0), mem.at(2), mem.at(3)};
        // Place 0 is equal. Stored row 11 takes over 150104, row 12 takes over 150107, and row 13
        // has no partner left: two updates and one delete.
        p = imb::riscrittura(mem, nuove);
        QCOMPARE(p.size(), 3);
        QCOMPARE(p.at(0).riID, qint64(11));
        QCOMPARE(p.at(0).riga.rifCod, QStringLiteral("150104"));
        QCOMPARE(p.at(2).tipo, imb::Azione::Elimina);
        QCOMPARE(p.at(2).riID, qint64(13));
        // One row more: added at the end.
        nuove = mem;
        // The fifth row has no stored partner, so its riID of 0 is never used to find a row.
        nuove << memorizzata(0, "191202", 4, 0, 5);
        p = imb::riscrittura(mem, nuove);
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.at(0).tipo, imb::Azione::Aggiungi);
        // allAcc alone differs: rewritten.
        nuove = mem;
        nuove[3].allAcc = 1;
        QCOMPARE(imb::riscrittura(mem, nuove).size(), 1);
    }

    void righeDaMemorizzare()
    {
        imb::Griglie gr = griglieVuote();
        quantita(gr, 3, "150104-A", 5);
        quantita(gr, 3, "150104-C", 6, 2);
        quantita(gr, 1, "150102", 0);
        quantita(gr, 2, "150101", 1.5);
        // Four quantities were set, but 150102 at 0 is left out. The result follows the grids from
        // top to bottom, not the order of the calls above, so group 2 comes first. Both faces go
        // out as 150104, with allAcc 1 for A and 0 for C.
        const QList<imb::RigaImb> l = imb::righeDaMemorizzare(gr);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l.at(0).rifCod, QStringLiteral("150101"));
        QCOMPARE(l.at(0).posizione, 2);
        QCOMPARE(l.at(1).rifCod, QStringLiteral("150104"));
        QCOMPARE(l.at(1).allAcc, 1);
        QCOMPARE(l.at(1).posizione, 3);
        QCOMPARE(l.at(2).allAcc, 0);
        QCOMPARE(l.at(2).umi, 2);
    }

    void codiciDaEliminare()
    {
        imb::Griglie gr = griglieVuote();
        // The accepted code keeps its added row at quantity 0, and that is enough for it to count
        // as still standing in a grid.
        imb::accetta(gr, 0, nuova(gr, 2), QStringLiteral("200101"), QString());
        // 200101 still in group 2; 150104 stands as 150104-A/C; 170405 is gone.
        QCOMPARE(imb::codiciDaEliminare({"200101", "150104-A", "170405", "170405"}, gr), QStringList{"170405"});
        // With no removed codes there is nothing to purge, even though the grids are full of
        // codes.
        QVERIFY(imb::codiciDaEliminare({}, gr).isEmpty());
    }

    // ---- the database -------------------------------------------------------------------------------
    void salvaSenzaQuantita()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        Connection cn;
        QVERIFY(cn.open(db, false));
        // 0 means that the declaration has no sheet row yet. salva then inserts one and hands its
        // siID back through the same variable.
        qint64 id = 0;
        QVERIFY(imb::salva(cn, sa1, id, {}, griglieVuote(), {}));
        QVERIFY(id > 0);
        QCOMPARE(n(db, "SELECT count(*) FROM SezImb WHERE saID = ?", {sa1}), 1);
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb"), 0);
        // Reading by declaration must find the row just written; its siID is what later saves and
        // reads of the sheet use.
        qint64 letto = 0;
        QVERIFY(imb::leggiScheda(cn, sa1, letto));
        QCOMPARE(letto, id);
    }

    void salvaEColonne()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        Connection cn;
        QVERIFY(cn.open(db, false));
        qint64 id = 0;
        // The columns are written by name. The saID entry is there to be ignored: the sheet must
        // stay with the declaration passed to salva, not move to 999.
        const QList<imb::Colonna> col{{"qtaTerzi", Value(1.234)}, {"umiTerzi", Value(2)}, {"msQta07", Value(::Currency::fromInt(9))},
                                      {"msUmi07", Value()}, {"saID", Value(999)}};
        QVERIFY(imb::salva(cn, sa1, id, col, griglieVuote(), {}));
        QCOMPARE(scalar(db, "SELECT qtaTerzi FROM SezImb").toCurrency(), ::Currency::fromDouble(1.234));
        QCOMPARE(n(db, "SELECT umiTerzi FROM SezImb"), 2);
        // A unit as the field hands it back: Null, as read, stays Null.
        QVERIFY(scalar(db, "SELECT msUmi07 FROM SezImb").isNull());
        QCOMPARE(n(db, "SELECT saID FROM SezImb"), sa1);
    }

    // The 150104 faces, reload, rows at 0, and the rewrite touching only what changed.
    void salvaRileggi()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        // The triggers count each insert and update on RecImb inside the database, so a needless
        // rewrite shows up even when it leaves the same values. Deletes are not counted.
        exec(db, "CREATE TABLE conta (n INTEGER)");
        exec(db, "INSERT INTO conta VALUES (0)");
        exec(db, "CREATE TRIGGER contaAgg AFTER UPDATE ON RecImb BEGIN UPDATE conta SET n = n + 1; END");
        exec(db, "CREATE TRIGGER contaIns AFTER INSERT ON RecImb BEGIN UPDATE conta SET n = n + 1; END");
        Connection cn;
        QVERIFY(cn.open(db, false));
        imb::Griglie gr = griglieVuote();
        quantita(gr, 1, "150101", 1);
        quantita(gr, 1, "150102", 2);
        quantita(gr, 3, "150104-A", 5);
        quantita(gr, 3, "150104-C", 6);
        imb::accetta(gr, 1, nuova(gr, 4), QStringLiteral("170405"), QStringLiteral("ferro e acciaio"));
        quantita(gr, 4, "170405", 7);
        qint64 id = 0;
        QVERIFY(imb::salva(cn, sa1, id, {}, gr, {}));
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb WHERE siID = ?", {id}), 5);
        // A comparison inside SQL sees the stored integer, which is the amount times 10000: the 5
        // of 150104-A is 50000 and the 6 of 150104-C is 60000.
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb WHERE rifCod = '150104' AND allAcc = 1 AND Posizione = 3 AND qta = 50000"), 1);
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb WHERE rifCod = '150104' AND allAcc = 0 AND Posizione = 3 AND qta = 60000"), 1);

        // Loads the sheet again in the order the grids need: groups, stored rows, new-code rows. A
        // failed read ends in qFatal because QVERIFY returns without a value and this lambda
        // returns the grids.
        auto rileggi = [&] {
            QList<imb::RigaImb> mem;
            if (!imb::leggiRecImb(cn, id, mem)) qFatal("read");
            imb::Griglie r = imb::costruisciGruppi(voci());
            imb::colloca(r, mem);
            imb::aggiungiNuovi(r);
            return r;
        };
        imb::Griglie r = rileggi();
        QCOMPARE(r.righe[1].at(indice(r, 1, 3, "150104-A")).qta, ::Currency::fromInt(5));
        QCOMPARE(r.righe[1].at(indice(r, 1, 3, "150104-C")).qta, ::Currency::fromInt(6));
        QCOMPARE(r.righe[1].at(indice(r, 1, 4, "170405")).tipo, TipoRiga::Aggiunta);
        QCOMPARE(r.righe[1].at(indice(r, 1, 4, "170405")).descrizione, QStringLiteral("ferro e acciaio"));

        // Unchanged: no write; the third row changed: one write.
        exec(db, "UPDATE conta SET n = 0");
        // The grids come straight from the read, so this also proves that reading and writing back
        // is neutral: order, faces, units and groups must all match the stored rows.
        QVERIFY(imb::salva(cn, sa1, id, {}, r, {}));
        QCOMPARE(n(db, "SELECT n FROM conta"), 0);
        quantita(r, 3, "150104-A", 8);
        QVERIFY(imb::salva(cn, sa1, id, {}, r, {}));
        QCOMPARE(n(db, "SELECT n FROM conta"), 1);
        // Rows are written in grid order: 150101, 150102, 150104-A, 150104-C, 170405. Offset 2 is
        // the A face, still in its own row. Selected as a column, qta comes back as the amount, 8
        // and not 80000.
        QCOMPARE(n(db, "SELECT qta FROM RecImb WHERE riID = (SELECT riID FROM RecImb ORDER BY riID LIMIT 1 OFFSET 2)"), 8);

        // Rows set to 0: the listed one shows 0 again, the added one is gone.
        quantita(r, 1, "150101", 0);
        quantita(r, 4, "170405", 0);
        QVERIFY(imb::salva(cn, sa1, id, {}, r, {}));
        // 150102 and the two 150104 faces are left. They move up into the first three stored rows,
        // and the last two are deleted.
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb"), 3);
        r = rileggi();
        QCOMPARE(r.righe[0].at(indice(r, 0, 1, "150101")).qta, ::Currency());
        // A listed row comes from list 31 and is there without a stored quantity; an added one
        // exists on reload only through its RecImb row.
        QCOMPARE(indice(r, 1, 4, "170405"), -1);
    }

    // A stored row whose code is missing from the catalogue survives the save.
    void rigaNascosta()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        exec(db, "INSERT INTO SezImb (saID) VALUES (?)", {sa1});
        const qint64 id = n(db, "SELECT siID FROM SezImb");
        // 40000 is a quantity of 4 in the stored scale, and Posizione 2 puts the row into group 2,
        // which does not list this code.
        exec(db, "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '123456', 2, 0, 40000, 1)", {id});
        Connection cn;
        QVERIFY(cn.open(db, false));
        QList<imb::RigaImb> mem;
        QVERIFY(imb::leggiRecImb(cn, id, mem));
        // The read must return the row although there is no description to go with it. A row left
        // out here would be missing from the grids, and the save below would delete it as surplus.
        QCOMPARE(mem.size(), 1);
        imb::Griglie gr = imb::costruisciGruppi(voci());
        imb::colloca(gr, mem);
        imb::aggiungiNuovi(gr);
        qint64 sid = id;
        // The row now stands in the grid as an added one, so the rewrite finds it unchanged and
        // keeps it.
        QVERIFY(imb::salva(cn, sa1, sid, {}, gr, {}));
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb WHERE rifCod = '123456' AND Posizione = 2 AND qta = 40000"), 1);
    }

    // The modules of a removed code go with the save, unless the code still stands in a
    // grid; the sheet's other modules and other sheets' stay.
    void purgaModuli()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        const int sa2 = addDeclaration(db);
        exec(db, "INSERT INTO SezImb (saID) VALUES (?)", {sa1});
        exec(db, "INSERT INTO SezImb (saID) VALUES (?)", {sa2});
        const qint64 id = n(db, "SELECT siID FROM SezImb WHERE saID = ?", {sa1});
        const qint64 altro = n(db, "SELECT siID FROM SezImb WHERE saID = ?", {sa2});
        // Three codes on two sheets make six modules with one operation row each. max(mbID) is the
        // module inserted just before.
        for (const char *c : {"170405", "200101", "150104"})
            for (qint64 s : {id, altro}) {
                exec(db, "INSERT INTO ModImb (siID, rifCod, tipoMod) VALUES (?, ?, 4)", {s, Value(c)});
                exec(db, "INSERT INTO RecModImb (mbID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R13', 1, 1)",
                     {n(db, "SELECT max(mbID) FROM ModImb")});
            }
        imb::Griglie gr = griglieVuote();
        imb::accetta(gr, 0, nuova(gr, 2), QStringLiteral("200101"), QString());
        Connection cn;
        QVERIFY(cn.open(db, false));
        qint64 sid = id;
        // Of the three codes handed over only 170405 is really gone: 200101 stands in group 2, and
        // 150104-C stands in group 3, which keeps the module stored under 150104.
        QVERIFY(imb::salva(cn, sa1, sid, {}, gr, {"170405", "200101", "150104-C"}));
        QCOMPARE(n(db, "SELECT count(*) FROM ModImb WHERE siID = ? AND rifCod = '170405'", {id}), 0);
        QCOMPARE(n(db, "SELECT count(*) FROM ModImb WHERE siID = ?", {id}), 2);
        QCOMPARE(n(db, "SELECT count(*) FROM ModImb WHERE siID = ?", {altro}), 3);
        // Six operation rows less the one of the purged module: the child rows must go with their
        // module.
        QCOMPARE(n(db, "SELECT count(*) FROM RecModImb"), 5);
    }

    // A failure anywhere: nothing written, siID as it was.
    void salvaFallita_data()
    {
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<QString>("trigger");
        // The triggers make SQLite itself refuse a statement in the middle of the save. For a new
        // sheet the SezImb insert must be undone too, or an empty sheet would remain.
        QTest::newRow("nuova, RecImb") << true << "CREATE TRIGGER nega BEFORE INSERT ON RecImb BEGIN SELECT RAISE(ABORT, 'negato'); END";
        QTest::newRow("esistente, RecImb") << false << "CREATE TRIGGER nega BEFORE INSERT ON RecImb BEGIN SELECT RAISE(ABORT, 'negato'); END";
        // Here the refusal comes from the purge of the modules, so the sheet's columns and its
        // RecImb rows must be undone along with it.
        QTest::newRow("esistente, moduli") << false << "CREATE TRIGGER nega BEFORE DELETE ON ModImb BEGIN SELECT RAISE(ABORT, 'negato'); END";
    }
    void salvaFallita()
    {
        QFETCH(bool, nuova);
        QFETCH(QString, trigger);
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        qint64 id = 0;
        if (!nuova) {
            // 10000 is an amount of 1. The save tries to make it 5, so the value read at the end
            // tells whether the update was undone.
            exec(db, "INSERT INTO SezImb (saID, qtaTerzi) VALUES (?, 10000)", {sa1});
            id = n(db, "SELECT siID FROM SezImb");
            exec(db, "INSERT INTO ModImb (siID, rifCod, tipoMod) VALUES (?, '170405', 1)", {id});
        }
        exec(db, trigger);
        imb::Griglie gr = griglieVuote();
        quantita(gr, 1, "150101", 3);
        Connection cn;
        QVERIFY(cn.open(db, false));
        const qint64 prima = id;
        DbError e;
        QVERIFY(!imb::salva(cn, sa1, id, {{"qtaTerzi", Value(::Currency::fromInt(5))}}, gr, {"170405"}, &e));
        QVERIFY(e.isError());
        // id is passed by reference. After a failed insert it must still be 0, or the next attempt
        // would try to update a row that was rolled back.
        QCOMPARE(id, prima);
        QCOMPARE(n(db, "SELECT count(*) FROM SezImb"), nuova ? 0 : 1);
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb"), 0);
        if (!nuova) {
            QCOMPARE(n(db, "SELECT qtaTerzi FROM SezImb"), 1);
            QCOMPARE(n(db, "SELECT count(*) FROM ModImb"), 1);
        }
    }

    // A sheet row deleted meanwhile: the save refuses and writes nothing.
    void salvaRigaSparita()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        Connection cn;
        QVERIFY(cn.open(db, false));
        // No SezImb row exists, so this id matches nothing. An UPDATE that hits no row is not an
        // error for SQLite; the save has to notice it and report it through e.
        qint64 id = 12345;
        imb::Griglie gr = griglieVuote();
        quantita(gr, 1, "150101", 3);
        DbError e;
        QVERIFY(!imb::salva(cn, sa1, id, {{"qtaTerzi", Value(1)}}, gr, {}, &e));
        QVERIFY(e.isError());
        // Rows written here would belong to a sheet that does not exist.
        QCOMPARE(n(db, "SELECT count(*) FROM RecImb"), 0);
    }

    void elimina()
    {
        int sa1 = 0;
        const QString db = nuovoDb(&sa1);
        const int sa2 = addDeclaration(db);
        // Each declaration gets one row in each of the four tables, so the counts after the delete
        // can be read directly.
        for (int s : {sa1, sa2}) {
            exec(db, "INSERT INTO SezImb (saID) VALUES (?)", {s});
            const qint64 id = n(db, "SELECT max(siID) FROM SezImb");
            exec(db, "INSERT INTO RecImb (siID, rifCod, Posizione, qta) VALUES (?, '150101', 1, 1)", {id});
            exec(db, "INSERT INTO ModImb (siID, rifCod, tipoMod) VALUES (?, '150101', 1)", {id});
            exec(db, "INSERT INTO RecModImb (mbID, Posizione, Codice) VALUES (?, 1, 'R13')", {n(db, "SELECT max(mbID) FROM ModImb")});
        }
        Connection cn;
        QVERIFY(cn.open(db, false));
        QVERIFY(imb::elimina(cn, n(db, "SELECT siID FROM SezImb WHERE saID = ?", {sa1})));
        // Two rows per table were there. 0 would mean that the delete reached the other sheet, 2
        // that it left children of its own behind.
        for (const char *t : {"SezImb", "RecImb", "ModImb", "RecModImb"})
            QCOMPARE(n(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))), 1);
    }
};

// Supplies main with the application object and runs the private slots in the order they are
// declared. The moc file is included because the Q_OBJECT class is defined in this source and not
// in a header.
QTEST_MAIN(tst_imbcore)
#include "tst_imbcore.moc"
