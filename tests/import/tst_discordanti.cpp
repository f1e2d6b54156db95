// Lines of a declaration that disagree with one another (code 12): one edited file for each
// rule of the whole-file check that compares lines, each refused at the line it names, with
// code 12 and the field where the rule has one. Every edit would otherwise go on to the
// later checks (the writing back, code 13, or none at all), so a row fails as soon as its
// rule is switched off.
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include "impRighe.h"
#include "controlloFile.h"
#include "tracciato.h"

using Righe = QList<QByteArray>;
// Edits the lines of a file and gives the index of the line it must be refused at.
using Modifica = std::function<int(Righe &)>;
Q_DECLARE_METATYPE(Modifica)

namespace {

using ir::campo;
using ir::indice;

QByteArray conCampo(const QByteArray &riga, const char *nome, const QByteArray &testo, int quale = 0)
{
    const QByteArray tipo = riga.left(2);
    return ir::conCampo(riga, tipo.constData(), campo(tipo.constData(), nome, quale), testo);
}

// A module's counterpart repeated on the continuation line of a DR module of the families.
int continuazione(const Righe &f, const char *tipo)
{
    const int i = indice(f, tipo);
    return i > 0 && f.value(i + 1).startsWith(tipo) ? i + 1 : -1;
}

// Two RT modules of the packaging sheet with codes of their own (numbered 1 and 2 among the
// RT modules, with the other code's lines between them).
void dueModuliRT(et::Db &d, qint64 sa)
{
    const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", et::q(1)}, {"umiTerzi", 2}});
    for (const char *codice : {"150101", "150102"})
        d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", codice}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 0}}));
}

// The lines of one MG module in a file: the first one's index and how many.
struct ModuloMG {
    int inizio = 0;
    int righe = 0;
};
// A line's MG number and waste code, which its module's lines share.
QByteArray moduloDellaRiga(const QByteArray &riga)
{
    const QByteArray tipo = riga.left(2);
    const int t = tracciato::numeroRecord(tipo);
    const tracciato::Campo &n = tracciato::campi(t).at(campo(tipo.constData(), "numero del modulo MG") - 1);
    const tracciato::Campo *codice = tracciato::campoCodice(t);
    return tracciato::testoCampo(riga, n).toByteArray() + '|' + (codice ? tracciato::testoCampo(riga, *codice).toByteArray() : QByteArray());
}
// The MG modules of a family in a file: the runs of lines of its disposal and recovery
// records that share the number and the waste code.
QList<ModuloMG> moduliMG(const Righe &f, const char *smaltimento, const char *recupero)
{
    QList<ModuloMG> m;
    for (int i = 1; i < f.size(); ++i) {
        if (!f[i].startsWith(smaltimento) && !f[i].startsWith(recupero)) continue;
        if (!m.isEmpty() && m.last().inizio + m.last().righe == i && moduloDellaRiga(f[i - 1]) == moduloDellaRiga(f[i])) ++m.last().righe;
        else m << ModuloMG{i, 1};
    }
    return m;
}

} // namespace

class TestDiscordanti : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    int n_ = 0;

private slots:
    // A running number given again (an authorisation's line repeated): its detail says which
    // line holds the number already.
    void numeroRipetuto()
    {
        Righe f = ir::esportata([](et::Db &d, qint64 sa) {
            ir::ogniTipo(d, sa);
            d.insert("SaAut", {{"saID", sa}, {"suEstremi", "AUT 1"}, {"suDataRil", QDate(2021, 3, 15)},
                               {"suDataScad", QDate(2031, 3, 14)}, {"suEnte", 1}, {"suTipo", 1}});
        });
        const int i = indice(f, "AU");
        QVERIFY(i > 0);
        f.insert(i + 1, f[i]);
        const importa::EsitoImportazione e = ir::esito(ir::destinazione(tmp.filePath(QString::number(++n_))), f);
        QCOMPARE(e.verifica.riga, i + 2);
        const QString dettaglio = controllo::testoDettaglio(e.verifica);
        QVERIFY2(dettaglio.endsWith(QStringLiteral(": la riga %1 ha già questo numero.").arg(i + 1)), qPrintable(dettaglio));
    }

    void regole_data()
    {
        QTest::addColumn<Righe>("file");
        QTest::addColumn<Modifica>("modifica");
        QTest::addColumn<int>("campo");   // the field the refusal names (0: none of its own)

        const Righe tutti = ir::esportata(ir::ogniTipo);
        const Righe dueRT = ir::esportata(dueModuliRT);
        QVERIFY(indice(tutti, "VH") > 0 && indice(dueRT, "IC", 1) > 0);

        // The record types in the layout's order.
        QTest::newRow("MA della RIF dopo le INT") << tutti << Modifica([](Righe &f) {
            const int ma = indice(f, "MA");
            const QByteArray riga = f.takeAt(ma);
            const int dopo = indice(f, "DB", 1) + 1;
            f.insert(dopo, riga);
            return dopo;
        }) << 0;
        QTest::newRow("AB non dopo AA") << tutti << Modifica([](Righe &f) {
            f.swapItemsAt(2, 3);
            return 2;
        }) << 0;
        // The modules of a RIF sheet by kind: RT, DR, TE.
        QTest::newRow("RT dopo DR") << tutti << Modifica([](Righe &f) {
            const int dr = indice(f, "BB", 2);
            f.swapItemsAt(dr - 1, dr);
            return dr;
        }) << 0;
        // The counts of AB and of a sheet.
        QTest::newRow("AB conta le schede RIF") << tutti << Modifica([](Righe &f) {
            f[2] = conCampo(f[2], "numero di schede RIF", "000002");
            return 2;
        }) << campo("AB", "numero di schede RIF");
        QTest::newRow("BA conta i moduli RT") << tutti << Modifica([](Righe &f) {
            const int ba = indice(f, "BA");
            f[ba] = conCampo(f[ba], "numero di moduli RT", "00003");
            return ba;
        }) << campo("BA", "numero di moduli RT");
        QTest::newRow("IA conta i moduli DR") << tutti << Modifica([](Righe &f) {
            const int ia = indice(f, "IA");
            f[ia] = conCampo(f[ia], "numero di moduli DR", "00000");
            return ia;
        }) << campo("IA", "numero di moduli DR");
        // Running numbers: from 1, each once.
        QTest::newRow("scheda n. 0") << tutti << Modifica([](Righe &f) {
            const int ba = indice(f, "BA");
            f[ba] = conCampo(f[ba], "numero della scheda", "0000");
            for (int i = ba + 1; i < f.size() && QByteArray("BBBCBDBE").contains(f[i].left(2)); ++i)
                f[i] = conCampo(f[i], "numero della scheda", "0000");
            return ba;
        }) << campo("BA", "numero della scheda");
        QTest::newRow("scheda con il numero di un'altra") << tutti << Modifica([](Righe &f) {
            const int ba = indice(f, "BA");
            int fine = ba + 1;
            while (fine < f.size() && QByteArray("BBBCBDBE").contains(f[fine].left(2))) ++fine;
            const Righe scheda = f.mid(ba, fine - ba);
            for (int i = 0; i < scheda.size(); ++i) f.insert(fine + i, scheda[i]);
            return fine;
        }) << campo("BA", "numero della scheda");
        QTest::newRow("modulo n. 0") << tutti << Modifica([](Righe &f) {
            const int bb = indice(f, "BB");
            f[bb] = conCampo(f[bb], "numero del modulo", "00000");
            return bb;
        }) << campo("BB", "numero del modulo");
        QTest::newRow("modulo con il numero di un altro") << dueRT << Modifica([](Righe &f) {
            const int ic = indice(f, "IC", 1);
            f[ic] = conCampo(f[ic], "numero del modulo", "00001");
            return ic;
        }) << campo("IC", "numero del modulo");
        // A module's lines: one, but for the DR continuation and the MG lines.
        QTest::newRow("riga di modulo ripetuta") << tutti << Modifica([](Righe &f) {
            const int bb = indice(f, "BB");
            f.insert(bb + 1, f[bb]);
            return bb + 1;
        }) << campo("BB", "numero del modulo");
        QTest::newRow("MG: recupero prima dello smaltimento") << tutti << Modifica([](Righe &f) {
            const int be = indice(f, "BE");
            f.swapItemsAt(be - 1, be);
            return be;
        }) << 0;
        QTest::newRow("MG: tipo di impianto diverso") << tutti << Modifica([](Righe &f) {
            const int bd = indice(f, "BD", 1);
            f[bd] = conCampo(f[bd], "tipo di impianto", "22");
            return bd;
        }) << campo("BD", "tipo di impianto");
        for (const char *dr : {"ID", "RD", "VF"}) {
            QTest::addRow("%s: la seconda riga non ripete la controparte", dr) << tutti << Modifica([dr](Righe &f) {
                const int i = continuazione(f, dr);
                if (i > 0) f[i] = conCampo(f[i], "ragione sociale", "ALTRA SRL");
                return i;
            }) << campo(dr, "ragione sociale");
            QTest::addRow("%s: la seconda riga con una quantità senza recupero sulla prima", dr) << tutti << Modifica([dr](Righe &f) {
                const int i = continuazione(f, dr);
                if (i > 0) {
                    f[i] = conCampo(f[i], "quantità dell'operazione n. 2", "0000001,000");
                    f[i] = ir::conCampo(f[i], dr, campo(dr, "quantità dell'operazione n. 2") + 1, "1");
                }
                return i;
            }) << campo(dr, "quantità dell'operazione n. 2");
            QTest::addRow("%s: la seconda riga senza quantità", dr) << tutti << Modifica([dr](Righe &f) {
                const int i = continuazione(f, dr);
                if (i > 0) {
                    const int q = campo(dr, "quantità dell'operazione n. 13");
                    f[i] = ir::conCampo(ir::conCampo(f[i], dr, q, "0000000,000"), dr, q + 1, "0");
                }
                return i;
            }) << 0;
        }
        // A row of a sheet with code grids: a code once in its section.
        for (const char *riga : {"IB", "RB", "VD"}) {
            QTest::addRow("%s ripetuta", riga) << tutti << Modifica([riga](Righe &f) {
                // A row line with a quantity (a zero one may be the export's own).
                int i = -1;
                for (int k = 0; i < 0 && indice(f, riga, k) > 0; ++k) {
                    const int j = indice(f, riga, k);
                    if (!f[j].contains(";0000000,000;")) i = j;
                }
                if (i < 0) return -1;
                f.insert(i + 1, f[i]);
                return i + 1;
            }) << campo(riga, "codice rifiuto");
        }
    }
    void regole()
    {
        QFETCH(Righe, file);
        QFETCH(Modifica, modifica);
        QFETCH(int, campo);
        const int i = modifica(file);
        QVERIFY2(i > 0, "the fixture lacks the line the case edits");
        const QString r = ir::rifiutata(tmp.filePath(QString::number(++n_)), file, i + 1, controllo::RigheDiscordanti, campo);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    // The lines of an MG module that disagree on its number (the recovery line's 0001
    // changed into 0002 or 9999): refused with code 12 at the recovery line, its MG number
    // the field, quoting the number of the disposal line before it, never at that line or
    // at the sheet's count of MG modules, which are as exported. The waste sheet's MG
    // module, found by its number, has a disposal line before its recovery line (BD, BE);
    // the families' MG modules (IE-IF, RE-RF, VG-VH) of one waste code are told apart by
    // their numbers, so the changed line begins a module the sheet's count does not have:
    // named at itself, quoting the line before it and the count.
    void numeroMG_data()
    {
        QTest::addColumn<QByteArray>("recupero");   // the MG module's recovery record
        QTest::addColumn<int>("quale");             // which of the file's lines of that record
        QTest::addColumn<QByteArray>("numero");     // its MG number now
        const Righe tutti = ir::esportata(ir::ogniTipo);
        struct Caso {
            const char *recupero;
            int righe;   // the lines of the record in the file
        };
        for (const Caso c : {Caso{"BE", 1}, Caso{"IF", 1}, Caso{"RF", 2}, Caso{"VH", 3}}) {
            int n = 0;
            while (indice(tutti, c.recupero, n) > 0) ++n;
            QCOMPARE(n, c.righe);
            for (int quale = 0; quale < c.righe; ++quale)
                for (const QByteArray numero : {QByteArray("2"), QByteArray("9999")})
                    QTest::addRow("%s n. %d: %s", c.recupero, quale + 1, numero.constData()) << QByteArray(c.recupero) << quale << numero;
        }
    }
    void numeroMG()
    {
        QFETCH(QByteArray, recupero);
        QFETCH(int, quale);
        QFETCH(QByteArray, numero);
        Righe f = ir::esportata(ir::ogniTipo);
        const int i = indice(f, recupero.constData(), quale);
        QVERIFY(i > 0);
        const int c = campo(recupero.constData(), "numero del modulo MG");
        const tracciato::Campo &n = tracciato::campi(tracciato::numeroRecord(recupero)).at(c - 1);
        f[i] = ir::conCampo(f[i], recupero.constData(), c, numero.rightJustified(n.larghezza, '0'));
        const QString dir = tmp.filePath(QString::number(++n_));
        const QString db = ir::destinazione(dir);
        const importa::EsitoImportazione e = ir::esito(db, f);
        QCOMPARE(e.stato, importa::StatoRun::FileRifiutato);
        const QString dettaglio = controllo::testoDettaglio(e.verifica);
        QVERIFY2(e.verifica.riga == i + 1 && e.verifica.codice == controllo::RigheDiscordanti,
                 qPrintable(QStringLiteral("riga %1 codice %2: ").arg(e.verifica.riga).arg(e.verifica.codice) + dettaglio));
        QCOMPARE(e.verifica.tipoRecord, tracciato::numeroRecord(recupero));
        // The line before it is the module's disposal line, numbered 1.
        QCOMPARE(tracciato::testoCampo(f[i - 1], n), QByteArrayView(QByteArray("1").rightJustified(n.larghezza, '0')));
        const QString inizio = QStringLiteral("Record %1, campo n. %2 (posizione %3, numero del modulo MG): trovato \"%4\", ma la riga %5 ")
                                   .arg(QString::fromLatin1(recupero))
                                   .arg(c)
                                   .arg(n.posizione)
                                   .arg(QString::fromLatin1(numero.rightJustified(n.larghezza, '0')))
                                   .arg(i);
        QVERIFY2(dettaglio.startsWith(inizio), qPrintable(dettaglio));
        QVERIFY2(dettaglio.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(QByteArray("1").rightJustified(n.larghezza, '0')))),
                 qPrintable(dettaglio));
    }

    // The lines of an MG module, of every family, as the export writes them: a disposal line
    // of kind 0, one of kind 1, a recovery line, each once and in this order. A line given
    // twice (the header's counts made right) is refused at the second, quoting the line of
    // the same kind before it; two lines swapped are refused at the one out of its place,
    // told as out of order, quoting the module's line that comes after it.
    void righeMG_data()
    {
        QTest::addColumn<Righe>("file");
        QTest::addColumn<int>("riga");          // the index of the line refused
        QTest::addColumn<QString>("dettaglio"); // the refusal, as the check tells it
        const Righe tutti = ir::esportata(ir::ogniTipo);
        struct Famiglia {
            const char *smaltimento, *recupero;
            int moduli;   // the fixture's MG modules of the family, each of three lines
        };
        const QString regola = QStringLiteral(" (un modulo MG ha al più una riga di smaltimento per tipo e una di recupero, in quest'ordine).");
        for (const Famiglia &fam : {Famiglia{"BD", "BE", 1}, Famiglia{"IE", "IF", 1}, Famiglia{"RE", "RF", 2}, Famiglia{"VG", "VH", 3}}) {
            const QList<ModuloMG> moduli = moduliMG(tutti, fam.smaltimento, fam.recupero);
            QCOMPARE(moduli.size(), fam.moduli);
            for (int k = 0; k < moduli.size(); ++k) {
                const ModuloMG m = moduli[k];
                QCOMPARE(m.righe, 3);
                // Its lines: disposal of kind 0, of kind 1, recovery.
                const QList<QByteArray> tipi{fam.smaltimento, fam.smaltimento, fam.recupero};
                for (int j = 0; j < 3; ++j) QVERIFY2(tutti[m.inizio + j].startsWith(tipi[j]), tutti[m.inizio + j].left(2).constData());
                const QString numero =
                    QString::fromLatin1(tracciato::testoCampo(tutti[m.inizio], tracciato::campi(tracciato::numeroRecord(fam.smaltimento))
                                                                                 .at(campo(fam.smaltimento, "numero del modulo MG") - 1))
                                            .toByteArray());
                const QString descrizioni[] = {QStringLiteral("la riga %1 di smaltimento di tipo 0").arg(QString::fromLatin1(fam.smaltimento)),
                                               QStringLiteral("la riga %1 di smaltimento di tipo 1").arg(QString::fromLatin1(fam.smaltimento)),
                                               QStringLiteral("la riga %1 di recupero").arg(QString::fromLatin1(fam.recupero))};
                for (int j = 0; j < 3; ++j) {
                    // Line j given again right after it: the earlier line of its kind is j.
                    Righe f = tutti;
                    const int i = m.inizio + j;
                    f.insert(i + 1, f[i]);
                    QTest::addRow("%s n. %d: riga %d ripetuta", fam.smaltimento, k + 1, j + 1)
                        << f << i + 1
                        << QStringLiteral("Record %1: il modulo MG n. %2 ha già alla riga %3 una riga di questo tipo")
                                   .arg(QString::fromLatin1(tipi[j]), numero)
                                   .arg(i + 1) + regola;
                }
                for (int j = 0; j < 2; ++j) {
                    // Lines j and j + 1 swapped: line j, now second, is out of order, and
                    // the line before it (j + 1, its place in the file) comes after it.
                    Righe f = tutti;
                    const int i = m.inizio + j;
                    f.swapItemsAt(i, i + 1);
                    QTest::addRow("%s n. %d: righe %d e %d scambiate", fam.smaltimento, k + 1, j + 1, j + 2)
                        << f << i + 1
                        << QStringLiteral("Record %1: riga fuori ordine: il modulo MG n. %2 ha già alla riga %3 %4, che va dopo questa")
                                   .arg(QString::fromLatin1(tipi[j]), numero)
                                   .arg(i + 1)
                                   .arg(descrizioni[j + 1]) + regola;
                }
            }
        }
    }
    void righeMG()
    {
        QFETCH(Righe, file);
        QFETCH(int, riga);
        QFETCH(QString, dettaglio);
        const QString dir = tmp.filePath(QString::number(++n_));
        const importa::EsitoImportazione e = ir::esito(ir::destinazione(dir), file);
        QCOMPARE(e.stato, importa::StatoRun::FileRifiutato);
        QCOMPARE(controllo::testoDettaglio(e.verifica), dettaglio);
        QCOMPARE(e.verifica.riga, riga + 1);
        QCOMPARE(e.verifica.codice, int(controllo::RigheDiscordanti));
        QCOMPARE(e.verifica.tipoRecord, tracciato::numeroRecord(file[riga].left(2)));
    }

    // The file the edits start from is accepted as it is.
    void senzaModifiche()
    {
        for (const Righe &f : {ir::esportata(ir::ogniTipo), ir::esportata(dueModuliRT)})
            QVERIFY(ir::importa(ir::destinazione(tmp.filePath(QString::number(++n_))), f));
    }
};

QTEST_GUILESS_MAIN(TestDiscordanti)
#include "tst_discordanti.moc"
