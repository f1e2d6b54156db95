// What a text of the declaration file may hold: one rule (tracciato.h) for every text field
// of every record and for the header's sender: no control character (codes 0-31 and 127: a
// tab, an escape, a NUL, a line break ...). Built from the layout's lists: every text field
// the export writes from a stored text (tracciato::colonne(), on a row of a kind it is
// written for) and every sender field of the header (campiTestata()), each with a control
// character at the start, in the middle and at the end of its value:
//   - the verification names it as an error of the declaration, by the field's label;
//   - the writer refuses it (the declaration, or for the sender the whole run), naming the
//     record and the field; the stored value is never written without the character;
//   - the import's whole-file check refuses a file holding that character in that field,
//     at its line and field.
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include "cacheImportazione.h"
#include "controlloFile.h"
#include "cp1252.h"
#include "etichette.h"
#include "esportaTool.h"
#include "expRun.h"
#include "toolrun.h"
#include "impRighe.h"
#include "impTest.h"
#include "lettore.h"
#include "modello.h"
#include "scrittore.h"
#include "tracciato.h"
#include "verificaCaricatore.h"
#include "verificaRun.h"

using namespace controllo;
using tracciato::Campo;
using tracciato::Colonna;

namespace {

// A control character in a value: where it goes and what it is.
struct Carattere {
    const char *nome;
    QString testo;      // the characters put into the stored value
    QByteArray byte;    // the byte put into the file's field
    enum Dove { Inizio, Mezzo, Fine } dove;
};
const QList<Carattere> &caratteri()
{
    static const QList<Carattere> c = {
        {"TAB", QStringLiteral("\t"), "\t", Carattere::Mezzo},
        {"0x01", QString(QChar(0x01)), "\x01", Carattere::Mezzo},
        {"ESC", QString(QChar(0x1B)), "\x1B", Carattere::Mezzo},
        {"DEL", QString(QChar(0x7F)), "\x7F", Carattere::Mezzo},
        {"NUL", QString(QChar(0)), QByteArray(1, '\0'), Carattere::Mezzo},
        {"TAB in testa", QStringLiteral("\t"), "\t", Carattere::Inizio},
        {"TAB in coda", QStringLiteral("\t"), "\t", Carattere::Fine},
        {"ritorno a capo", QStringLiteral("\r\n"), "\n", Carattere::Mezzo},
    };
    return c;
}

// `base` (cut to leave room within `larghezza`) with `k` put where it says.
QString conCarattere(QString base, int larghezza, const Carattere &k)
{
    if (base.isEmpty()) base = QStringLiteral("AB");
    base.truncate(qMax(1, larghezza - int(k.testo.size())));
    switch (k.dove) {
    case Carattere::Inizio: return k.testo + base;
    case Carattere::Fine: return base + k.testo;
    default: return base.left(base.size() / 2) + k.testo + base.mid(base.size() / 2);
    }
}

// A field's characters with `k`'s byte put where it says.
QByteArray campoConCarattere(QByteArray campo, const Carattere &k)
{
    const qsizetype i = k.dove == Carattere::Inizio ? 0 : k.dove == Carattere::Fine ? campo.size() - 1 : campo.size() / 2;
    campo[i] = k.byte.at(0);
    return campo;
}

// The kind of the rows of table `t`: its own kind column, or its parent's (the rows of a
// sheet and the operation rows of a module); the statement that finds a row of kind `k`.
QString rigaDelGenere(int t, int k)
{
    const modello::DefTavola &d = modello::defTavola(t);
    const QString T = QLatin1String(d.nome), chiave = QLatin1String(d.chiave);
    if (k <= 0) return QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1").arg(chiave, T);
    if (d.genere) return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 ORDER BY %1 LIMIT 1").arg(chiave, T, QLatin1String(d.genere)).arg(k);
    const modello::DefTavola &p = modello::defTavola(d.tavolaPadre);
    if (!p.genere) return rigaDelGenere(t, 0);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT %4 FROM %5 WHERE %6 = %7) ORDER BY %1 LIMIT 1")
        .arg(chiave, T, QLatin1String(d.padre), QLatin1String(p.chiave), QLatin1String(p.nome), QLatin1String(p.genere))
        .arg(k);
}

// One text field of a record, with the stored row it is written from.
struct Testo {
    const Colonna *colonna = nullptr;
    int tipo = 0;       // the row's kind
    qint64 chiave = 0;  // the row
    int record = -1;    // the record whose line carries it
};

} // namespace

Q_DECLARE_METATYPE(Testo)

class TestCaratteri : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString db;
    qint64 sa = 0;
    Connection cn;
    QList<QByteArray> file;   // the declaration exported, its header first
    QList<Testo> testi;
    CacheImportazione cache;
    std::unique_ptr<verifica::CaricatoreVerifica> verifica;
    std::unique_ptr<scrittura::expClass> scrittore;
    modello::Schemi schemi;
    int n = 0;

    // One declaration with a row of every table and kind the export writes texts from.
    void costruisci(et::Db &d)
    {
        ir::codiciRaee(d.cn);
        sa = d.dichiarazione("01234567897", "BASE SRL",
                             {{"saCognome", "ROSSI"}, {"saNome", "MARIO"}, {"saDataComp", QDate(2026, 2, 1)}, {"Mesi", 12}, {"Addetti", 5},
                              {"REA", 1234}, {"slVia", "VIA PO"}, {"slCivico", "2"}, {"slCap", "00100"}, {"slPrefTel", "06"},
                              {"slTelefono", "1234567"}, {"prefTel", "06"}, {"telefono", "7654321"}});
        ir::ogniTipo(d, sa);
        d.insert("SaAut", {{"saID", sa}, {"suEstremi", "AUT 1"}, {"suDataRil", QDate(2021, 3, 15)}, {"suDataScad", QDate(2031, 3, 14)},
                           {"suEnte", 1}, {"suTipo", 1}, {"suRecupero", "0010000000001"}, {"suSmaltimento", "000000000000001"},
                           {"emasNumb", "IT-1"}, {"emasData", QDate(2020, 1, 1)}});
        d.insert("SezRic", {{"saID", sa}, {"scFraz", 3}, {"scR3", -1}, {"scRuQta01", et::q(10)}, {"scRuUmi01", 1}});
    }

    // The report of a verification of the declaration(s) of `cn`, decoded.
    static QString rapporto(Connection &cn)
    {
        QByteArray testo;
        QBuffer b(&testo);
        b.open(QIODevice::WriteOnly);
        verifica::RapportoVerifica r(&b);
        verifica::ParametriVerifica p;
        p.ambito.includiEsportate = true;
        const verifica::RisultatoVerifica e = verifica::eseguiVerifica(cn, r, p);
        b.close();
        if (e.esito != verifica::EsitoVerifica::Completata) return QStringLiteral("(verifica non completata: %1)").arg(e.errore.message);
        return fromCp1252(testo);
    }

    // A declaration without errors: a waste sheet with a DR module, the packaging sheet
    // and a vehicle sheet each with a row, an RT and a DR module.
    static void buona(et::Db &d)
    {
        using et::q;
        const qint64 sa = d.dichiarazione("RSSMRA80A01H501U", "BUONA", {{"saCognome", "ROSSI"}, {"saNome", "MARIO"}});
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"qtaProd", q(10)}, {"umiProd", 1},
                                               {"qtaCons", q(10)}, {"umiCons", 1}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}, {"prvIstat", 58},
                            {"comIstat", 91}, {"via", "VIA APPIA"}, {"qtaMod", q(10)}, {"umiMod", 1}});
        const qint64 si = d.insert("SezImb", {{"saID", sa}});
        d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", q(2)}, {"umi", 1}});
        d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 2}, {"qtaMod", q(2)}}));
        d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 2}, {"mbFlag", 0}, {"qtaMod", q(2)}}));
        const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}, {"qtaPost80", q(1)}, {"umiPost80", 1}});
        d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
        d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", 0}, {"qtaMod", q(1)}}));
        d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 2}, {"qtaMod", q(1)}}));
    }

    // Whether the stored column holds a text (its declared kind).
    bool diTesto(const Colonna &c) const
    {
        const int t = modello::tavolaDi(c.tabella);
        const int k = t >= 0 ? schemi[t].colonna(c.colonna) : -1;
        return k >= 0 && schemi[t].tipi[size_t(k)] == ColumnKind::Text;
    }

    // The kind of a row as the verification and the writer take it: its own kind column,
    // its parent's, or 0.
    int genereDellaRiga(int t, qint64 chiave)
    {
        const modello::DefTavola &d = modello::defTavola(t);
        if (d.genere)
            return int(cn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(d.genere), QLatin1String(d.nome), QLatin1String(d.chiave)),
                                 {Value(chiave)})
                           .toLong());
        if (d.tavolaPadre < 0 || !modello::defTavola(d.tavolaPadre).genere) return 0;
        const modello::DefTavola &p = modello::defTavola(d.tavolaPadre);
        return int(cn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = (SELECT %4 FROM %5 WHERE %6 = ?)")
                                 .arg(QLatin1String(p.genere), QLatin1String(p.nome), QLatin1String(p.chiave), QLatin1String(d.padre),
                                      QLatin1String(d.nome), QLatin1String(d.chiave)),
                             {Value(chiave)})
                       .toLong());
    }

    Value valore(const Testo &t)
    {
        const modello::DefTavola &d = modello::defTavola(modello::tavolaDi(t.colonna->tabella));
        return cn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(t.colonna->colonna), QLatin1String(d.nome),
                                                                                  QLatin1String(d.chiave)),
                         {Value(t.chiave)});
    }
    bool scrivi(const Testo &t, const Value &v)
    {
        const modello::DefTavola &d = modello::defTavola(modello::tavolaDi(t.colonna->tabella));
        return cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(d.nome), QLatin1String(t.colonna->colonna),
                                                                               QLatin1String(d.chiave)),
                       {v, Value(t.chiave)});
    }

    // The whole-file check of these lines (the header made right).
    EsitoVerifica controlla(const QList<QByteArray> &righe)
    {
        lettura::Lettore l;
        l.apriDati(ir::conTestata(righe));
        return verificaLettore(cn, l, 2025, cache);
    }

    // The values of the declaration's stored texts the verification finds the file cannot hold.
    QList<verifica::ValoreFuoriMisura> fuoriMisura(verifica::CaricatoreVerifica &c)
    {
        verifica::Dichiarazione d;
        bool trovata = false;
        if (!c.testata(sa, d, &trovata) || !trovata || !c.carica(d)) qWarning("verification: %s", qPrintable(c.errore().message));
        return d.fuoriMisura;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = et::makeDb(dir.path(), QStringLiteral("caratteri.db"));
        {
            et::Db d(db);
            costruisci(d);
        }
        file = it::righe(it::esporta(db, dir.filePath(QStringLiteral("caratteri.000"))));
        QVERIFY(file.size() > 40);
        QVERIFY(cn.open(db, false));
        QString e;
        QVERIFY2(schemi.carica(cn, &e), qPrintable(e));
        const EsitoVerifica v = controlla(file);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v)));
        verifica = std::make_unique<verifica::CaricatoreVerifica>(cn, 2025);
        const QList<verifica::ValoreFuoriMisura> f = fuoriMisura(*verifica);
        QVERIFY2(f.isEmpty(), qPrintable(f.isEmpty() ? QString() : f.first().dove + u' ' + f.first().campo + u' ' + f.first().difetto.motivo));
        scrittore = std::make_unique<scrittura::expClass>(cn, 2025);
        QString errore;
        QVERIFY2(scrittore->prepara(&errore), qPrintable(errore));

        // Every text field the export writes from a stored text, on a row of a kind it is
        // written for: the row, and the record whose line carries it.
        QStringList mancanti;
        for (const Colonna &c : tracciato::colonne()) {
            if ((c.forma != tracciato::Forma::Testo && c.forma != tracciato::Forma::Codice) || !diTesto(c)) continue;
            int k = 0;
            while (c.tipi && k < 16 && !(c.tipi & (1u << k))) ++k;
            const int t = modello::tavolaDi(c.tabella);
            Testo x{&c, c.tipi ? k : 0, cn.scalar(rigaDelGenere(t, c.tipi ? k : 0)).toLong(), -1};
            if (x.chiave == 0) {
                mancanti << QStringLiteral("%1.%2 (tipo %3)").arg(QLatin1String(c.tabella), QLatin1String(c.colonna)).arg(x.tipo);
                continue;
            }
            x.tipo = genereDellaRiga(t, x.chiave);
            x.record = tracciato::recordDellaRiga(
                c, t >= 0 && cn.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = 'Posizione'")
                                           .arg(QLatin1String(c.tabella)))
                                  .toLong()
                       ? cn.scalar(QStringLiteral("SELECT Posizione FROM %1 WHERE %2 = ?")
                                       .arg(QLatin1String(c.tabella), QLatin1String(modello::defTavola(t).chiave)),
                                   {Value(x.chiave)})
                       : Value());
            testi << x;
        }
        QVERIFY2(mancanti.isEmpty(), qPrintable(QStringLiteral("no row for ") + mancanti.join(QStringLiteral(", "))));
        QVERIFY(testi.size() > 60);
    }

    // A stored text with a control character: an error of the verification naming its
    // field, a refusal of the writer naming its record and field.
    void testoMemorizzato_data()
    {
        QTest::addColumn<Testo>("testo");
        QTest::addColumn<int>("carattere");
        for (const Testo &t : testi)
            for (int k = 0; k < caratteri().size(); ++k)
                QTest::newRow(qPrintable(QStringLiteral("%1.%2 %3 %4")
                                             .arg(QLatin1String(t.colonna->tabella), QLatin1String(t.colonna->colonna),
                                                  QLatin1String(tracciato::nomeRecord(t.record)), QLatin1String(caratteri().at(k).nome))))
                    << t << k;
    }
    void testoMemorizzato()
    {
        QFETCH(Testo, testo);
        QFETCH(int, carattere);
        const Carattere &k = caratteri().at(carattere);
        const Value prima = valore(testo);
        const QString v = conCarattere(prima.isNull() ? QString() : prima.toString(), testo.colonna->larghezza, k);
        const QString motivo = tracciato::motivoCarattereDiControllo(k.testo.at(0).unicode());
        QVERIFY(scrivi(testo, Value(v)));
        QCOMPARE(valore(testo).toString(), v);   // stored as it is, the character included
        // The verification: an error of the declaration naming the field by its label.
        const QString etichetta = etichette::etichettaColonna(*testo.colonna, testo.tipo);
        bool nominato = false;
        QStringList trovati;
        for (const verifica::ValoreFuoriMisura &f : fuoriMisura(*verifica)) {
            trovati << f.campo + QStringLiteral(": ") + f.difetto.motivo;
            nominato = nominato || (f.campo == etichetta && f.difetto.motivo == motivo && !f.difetto.valore.contains(k.testo));
        }
        // The writer: the declaration refused, naming the record and field; nothing written.
        QList<QByteArray> righe;
        scrittore->azzeraContatori();
        const bool scritta = scrittore->dichiarazione(sa, QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)), righe);
        const scrittura::Rifiuto r = scrittore->rifiuto();
        QVERIFY(scrivi(testo, prima));
        QVERIFY2(nominato, qPrintable(etichetta + QStringLiteral(" / ") + motivo + QStringLiteral(" not among: ") + trovati.join(u'\n')));
        QVERIFY(!scritta);
        QVERIFY(righe.isEmpty());
        QVERIFY2(r.valore, qPrintable(r.messaggio));
        QCOMPARE(r.record, testo.record);
        QCOMPARE(r.numeroCampo, int(testo.colonna->campo));
        QCOMPARE(r.campo, motivo);
        QVERIFY2(r.messaggio.contains(QStringLiteral("record %1").arg(QLatin1String(tracciato::nomeRecord(testo.record)))), qPrintable(r.messaggio));
        QVERIFY2(!r.messaggio.contains(k.testo), qPrintable(r.messaggio));   // quoted by its code, never raw
    }

    // A file with a control character in a text field of a record: refused by the import's
    // check at that line and field.
    void nelFile_data()
    {
        QTest::addColumn<int>("riga");      // index in the file
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("carattere");
        QSet<QPair<int, int>> visti;
        for (const Testo &t : testi) {
            const Campo *f = t.colonna->campo > 0 && t.record == t.colonna->record ? &tracciato::campi(t.record).at(t.colonna->campo - 1) : nullptr;
            if (!f || visti.contains({t.record, f->numero})) continue;
            visti.insert({t.record, f->numero});
            const int i = ir::indice(file, tracciato::nomeRecord(t.record));
            QVERIFY2(i > 0, tracciato::nomeRecord(t.record));
            for (int k = 0; k < caratteri().size(); ++k)
                QTest::newRow(qPrintable(QStringLiteral("%1 campo %2 (%3) %4")
                                             .arg(QLatin1String(tracciato::nomeRecord(t.record)))
                                             .arg(f->numero)
                                             .arg(QString::fromUtf8(f->nome), QLatin1String(caratteri().at(k).nome))))
                    << i << int(f->numero) << k;
        }
        QVERIFY(visti.size() > 60);
    }
    void nelFile()
    {
        QFETCH(int, riga);
        QFETCH(int, campo);
        QFETCH(int, carattere);
        const Carattere &k = caratteri().at(carattere);
        QList<QByteArray> f = file;
        const int tipo = tracciato::tipoDiRiga(f[riga]);
        const Campo &c = tracciato::campi(tipo).at(campo - 1);
        f[riga].replace(c.posizione - 1, c.larghezza, campoConCarattere(f[riga].mid(c.posizione - 1, c.larghezza), k));
        const EsitoVerifica v = controlla(f);
        QVERIFY(!v.superato);
        QCOMPARE(v.codice, int(CampoNonAmmesso));
        QCOMPARE(v.riga, riga + 1);
        QCOMPARE(v.tipoRecord, tipo);
        QCOMPARE(v.difetto.numero, campo);
        QCOMPARE(v.difetto.motivo, tracciato::motivoCarattereDiControllo(static_cast<unsigned char>(k.byte.at(0))));
        QVERIFY2(testoDettaglio(v).startsWith(QStringLiteral("Record %1, campo n. %2 ").arg(QLatin1String(tracciato::nomeRecord(tipo))).arg(campo)),
                 qPrintable(testoDettaglio(v)));
    }

    // The sender (the registered user), every field of the header's: a control character in
    // its stored value is an error of every declaration the verification checks, naming the
    // field; the writer refuses the run before it writes anything; a file whose header holds
    // one in that field is refused at line 1.
    void mittente_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("carattere");
        for (const Campo *c : scrittura::campiMittente())
            for (int k = 0; k < caratteri().size(); ++k)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromUtf8(c->nome), QLatin1String(caratteri().at(k).nome))))
                    << int(c->numero) << k;
    }
    void mittente()
    {
        QFETCH(int, campo);
        QFETCH(int, carattere);
        const Carattere &k = caratteri().at(carattere);
        const Campo &c = tracciato::campiTestata().at(campo - 1);
        // Where the sender's value is stored: Setup, or the names of its municipality and
        // province.
        const QString colonna = QLatin1String(c.colonna);
        QString leggi, scrivi;
        if (colonna == QLatin1String("comDesc")) {
            leggi = QStringLiteral("SELECT comDesc FROM Comuni WHERE prvIstat = (SELECT prvIstat FROM Setup) AND comIstat = (SELECT comIstat FROM Setup)");
            scrivi = QStringLiteral("UPDATE Comuni SET comDesc = ? WHERE prvIstat = (SELECT prvIstat FROM Setup) AND comIstat = (SELECT comIstat FROM Setup)");
        } else if (colonna == QLatin1String("prvSigla")) {
            leggi = QStringLiteral("SELECT prvSigla FROM Province WHERE prvIstat = (SELECT prvIstat FROM Setup)");
            scrivi = QStringLiteral("UPDATE Province SET prvSigla = ? WHERE prvIstat = (SELECT prvIstat FROM Setup)");
        } else {
            leggi = QStringLiteral("SELECT %1 FROM Setup").arg(colonna);
            scrivi = QStringLiteral("UPDATE Setup SET %1 = ?").arg(colonna);
        }
        const Value prima = cn.scalar(leggi);
        const QString v = conCarattere(prima.isNull() ? QString() : prima.toString(), c.larghezza, k);
        const QString motivo = tracciato::motivoCarattereDiControllo(k.testo.at(0).unicode());
        QVERIFY(cn.exec(scrivi, {Value(v)}));
        QCOMPARE(cn.scalar(leggi).toString(), v);
        // The verification (a run reads the sender once).
        verifica::CaricatoreVerifica caricatore(cn, 2025);
        bool nominato = false;
        for (const verifica::ValoreFuoriMisura &f : fuoriMisura(caricatore))
            nominato = nominato || (f.campo == QString::fromUtf8(c.nome) && f.difetto.motivo == motivo &&
                                    f.dove == QStringLiteral("Dati dell'utente registrato (mittente)"));
        // The writer: no run.
        scrittura::expClass w(cn, 2025);
        QString errore;
        const bool pronto = w.prepara(&errore);
        QVERIFY(cn.exec(scrivi, {prima}));
        QVERIFY(nominato);
        QVERIFY(!pronto);
        QVERIFY2(errore.contains(QStringLiteral("campo \"%1\"").arg(QString::fromUtf8(c.nome))) && errore.contains(motivo), qPrintable(errore));
        // The file.
        QList<QByteArray> f = file;
        f[0].replace(c.posizione - 1, c.larghezza, campoConCarattere(f[0].mid(c.posizione - 1, c.larghezza), k));
        const EsitoVerifica e = controlla(f);
        QVERIFY(!e.superato);
        QCOMPARE(e.codice, int(CampoNonAmmesso));
        QCOMPARE(e.riga, 1);
        QCOMPARE(e.difetto.numero, campo);
        QVERIFY2(testoDettaglio(e).startsWith(QStringLiteral("Record XX, campo n. %1 (posizione %2, %3): trovato \"")
                                                  .arg(campo)
                                                  .arg(c.posizione)
                                                  .arg(QString::fromUtf8(c.nome))),
                 qPrintable(testoDettaglio(e)));
    }

    // The run the user starts (qubtool export, as the export window): a control character
    // in a stored text of the declaration leaves the declaration out, so nothing is written
    // and nothing marked; one in the sender's is refused before the verification, naming the
    // field, as the writer refuses either without the verification. Nothing of the database
    // changes.
    void esportazione_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("carattere");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<bool>("senzaVerifica");
        struct Caso {
            const char *nome, *tabella, *colonna, *chiave;
            int carattere;
            const char *etichetta;
        };
        const Caso casi[] = {{"SezAnag.ragSoc TAB", "SezAnag", "ragSoc", "saID", 9, nullptr},
                             {"SezAnag.saCognome 0x01", "SezAnag", "saCognome", "saID", 1, nullptr},
                             {"ModRif.ragSoc NUL", "ModRif", "ragSoc", "mrID", 0, nullptr},
                             {"ModVfu.ragSoc ESC", "ModVfu", "ragSoc", "mvID", 27, nullptr},
                             {"ModImb.via DEL", "ModImb", "via", "mbID", 127, nullptr},
                             {"Setup.ragSoc TAB", "Setup", "ragSoc", "rowid", 9, "Nome o ragione sociale"}};
        for (const Caso &c : casi)
            for (const bool senza : {false, true}) {
                // The last row of each table of modules is a DR module (kind 2); SezAnag has
                // no kinds.
                const QString etichetta = c.etichetta ? QString::fromLatin1(c.etichetta)
                                                      : et::etichetta(c.tabella, c.colonna, qstrcmp(c.tabella, "SezAnag") == 0 ? 0 : 2);
                QTest::newRow(qPrintable(QString::fromLatin1(c.nome) + (senza ? QStringLiteral(" senza verifica") : QString())))
                    << QString::fromLatin1(c.tabella) << QString::fromLatin1(c.colonna) << QString::fromLatin1(c.chiave) << c.carattere
                    << etichetta << senza;
            }
    }
    void esportazione()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, chiave);
        QFETCH(int, carattere);
        QFETCH(QString, etichetta);
        QFETCH(bool, senzaVerifica);
        // A declaration the verification passes, which the run exports as it is.
        static const QString db = [this] {
            const QString p = et::makeDb(dir.path(), QStringLiteral("buona.db"));
            et::Db d(p);
            buona(d);
            return p;
        }();
        Connection cn;
        QVERIFY(cn.open(db, false));
        {
            const QString r = rapporto(cn);
            QVERIFY2(!r.contains(QStringLiteral("**ERRORE**")), qPrintable(r));
        }
        // The character after the value's third one, in its table's last row.
        const QString dove = QStringLiteral("FROM %1 WHERE %2 = (SELECT MAX(%2) FROM %1)").arg(tabella, chiave);
        const Value originale = cn.scalar(QStringLiteral("SELECT %1 ").arg(colonna) + dove);
        const QString t = originale.toString();
        const QString v = t.left(3) + QChar(carattere) + t.mid(3);
        const QString scrivi = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = (SELECT MAX(%3) FROM %1)").arg(tabella, colonna, chiave);
        QVERIFY(cn.exec(scrivi, {Value(v)}));
        auto stato = [&] {
            return ir::righe(cn, QStringLiteral("SELECT saID, ExpID, saExp FROM SezAnag")) + u'/' +
                   ir::riga(cn, QStringLiteral("SELECT COUNT(*) FROM expTab"));
        };
        const QString prima = stato();
        const QString uscita = dir.filePath(QStringLiteral("esportazione%1.000").arg(++n));
        QStringList args = {QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--out"), uscita};
        if (senzaVerifica) args << QStringLiteral("--senza-verifica");
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = tool::run({{QStringLiteral("export"), QString(),
                                   {{QStringLiteral("out"), tool::Arg::Text}, {QStringLiteral("senza-verifica"), tool::Arg::Flag}},
                                   0, 0, tool::DbUse::ReadWrite, esportaTool}},
                                 args, o, e);
        e.flush();
        const QString dopo = stato();
        QVERIFY(cn.exec(scrivi, {originale}));
        QCOMPARE(rc, int(tool::Faults));
        QVERIFY(!QFile::exists(uscita));
        QCOMPARE(dopo, prima);
        if (senzaVerifica || tabella == QLatin1String("Setup"))
            QVERIFY2(err.contains(QLatin1Char('"') + etichetta + QLatin1Char('"')) && err.contains(QStringLiteral("carattere di controllo")),
                     qPrintable(err));
        else QVERIFY2(err.contains(QStringLiteral("non esportata: 1 errore della verifica")), qPrintable(err));
        QVERIFY2(!err.contains(QChar(carattere)), qPrintable(err));   // quoted by its code, never raw
    }

    // A blank in front of a sender's value: the writer refuses the run, and the verification
    // says so first.
    void mittenteConSpazioInTesta()
    {
        const Value prima = cn.scalar(QStringLiteral("SELECT ragSoc FROM Setup"));
        QVERIFY(cn.exec(QStringLiteral("UPDATE Setup SET ragSoc = ?"), {Value(QStringLiteral(" ") + prima.toString())}));
        verifica::CaricatoreVerifica caricatore(cn, 2025);
        const QList<verifica::ValoreFuoriMisura> f = fuoriMisura(caricatore);
        scrittura::expClass w(cn, 2025);
        QString errore;
        const bool pronto = w.prepara(&errore);
        QVERIFY(cn.exec(QStringLiteral("UPDATE Setup SET ragSoc = ?"), {prima}));
        QCOMPARE(f.size(), 1);
        QCOMPARE(f.first().campo, QStringLiteral("Nome o ragione sociale"));
        QVERIFY2(f.first().difetto.motivo.startsWith(QStringLiteral("comincia con uno spazio")), qPrintable(f.first().difetto.motivo));
        QVERIFY(!pronto);
        QVERIFY2(errore.contains(f.first().difetto.motivo), qPrintable(errore));
    }
};

QTEST_GUILESS_MAIN(TestCaratteri)
#include "tst_caratteri.moc"
