// The import run on files written by the export: two declarations into an empty
// database, the duplicate test, one transaction per declaration (stop, database error),
// a file changed after its check, and the round trip export → import → export.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"
#include "tracciato.h"
#include "giudice.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include <sqlite3.h>

using namespace importa;
using namespace lettura;
using namespace controllo;

// Each run test builds a small source database, exports it to a file, imports that file into
// another database in a fresh folder and checks the outcome the run returns together with what was
// stored. The callbacks of OsservatoreImportazione let a test watch the run, stop it or alter the
// database halfway through. The slots share the temporary directory and the folder counter but no
// database, so they don't depend on one another's order. The table-driven operazioni slot stands
// apart: it calls one conversion function and opens no database.
class TestRun : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Qt Test runs the slots on one object, so the count carries on from test to test and is not
    // reset; that keeps the folder names distinct.
    int n_ = 0;

    // The counter is raised before use, so the folders are "1", "2" and so on. A test takes one
    // for the source and one for the destination, because both databases have the same file name,
    // Qub2025.db.
    QString nuovaCartella()
    {
        const QString d = tmp.filePath(QString::number(++n_));
        QDir().mkpath(d);
        return d;
    }

    // Two declarations with authorisations and recycling rows, in CodFisc order.
    QString sorgente(const QString &dir)
    {
        const QString path = et::makeDb(dir, QStringLiteral("Qub2025.db"));
        et::Db d(path);
        // The apostrophe in the code, the accented capitals and the curly quote in the name make
        // the text encoding part of what the round trip proves. Value() leaves civico null, which
        // must come back as null and not as an empty string.
        const qint64 a = d.dichiarazione("0123'567897", QString::fromUtf8("L'ÀÈÉÌÒÙ’ SRL"),
                                         {{"via", QString::fromUtf8("Via dell'Università")}, {"civico", Value()}});
        // The two operation masks have one digit per operation: 13 for recovery, here R1, R3 and
        // R13, and 15 for disposal, here D15. dueDichiarazioni reads both back digit by digit, so
        // changing them here means changing the expected strings there.
        d.insert("SaAut", {{"saID", a}, {"suEstremi", "AUT/1"}, {"suDataRil", QDate(2020, 5, 4)},
                           {"suDataScad", QDate(2030, 5, 3)}, {"suEnte", 2}, {"suTipo", 3}, {"suRinnovo", true},
                           {"suRecupero", "1010000000001"}, {"suSmaltimento", "000000000000001"}, {"suVFU", true},
                           {"Incenerimento", true}, {"incQta", 1500}, {"incRifP", 500}, {"incRifNP", 1000},
                           {"crClass1", 6}, {"crQta1", 250}, {"emasNumb", "IT-000123"}, {"emasData", QDate(2019, 1, 2)}});
        // The quantities have fractions on purpose: 12.5 must be stored as 125000 and 0.125 as
        // 1250, that is in ten-thousandths, as dueDichiarazioni checks.
        d.insert("SezRic", {{"saID", a}, {"scFraz", 3}, {"scR3", true}, {"scR13", true},
                            {"scRuQta01", et::q(12.5)}, {"scRuUmi01", 2}, {"scRiQta05", et::q(0.125)}, {"scRiUmi05", 1}});
        // The second declaration has one SaAut row and two SezRic rows, the first one of each.
        // Hence the totals the tests expect: 2 and 3 after a full import, 1 and 1 when just the
        // first declaration is stored.
        const qint64 b = d.dichiarazione("02345678901", "VERDI SRL");
        d.insert("SaAut", {{"saID", b}, {"suEstremi", "X"}, {"suRecupero", "0000000000001"}});
        d.insert("SezRic", {{"saID", b}, {"scFraz", 1}, {"scR4", true}});
        // This is the one row of the source with scFraz 2. erroreDb relies on that to make the
        // database fail inside the second declaration, and colonnaToltaDuranteLaCorsa relies on
        // its scRuQta02.
        d.insert("SezRic", {{"saID", b}, {"scFraz", 2}, {"scRuQta02", et::q(7)}, {"scRuUmi02", 1}});
        return path;
    }

    // Reads a single integer, which may be a row count but also a column or an expression, so a
    // query on a column should pick out one row.
    static qint64 conta(Connection &cn, const QString &sql, const Params &p = {}) { return cn.scalar(sql, p).toLong(); }
    static QString righeTabella(Connection &cn, const QString &tabella)
    {
        // Every column but the key, for comparing two databases.
        sqlite3_stmt *st = cn.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabella), {});
        QString out;
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))) + u'|';
            out += u'\n';
        }
        if (st) sqlite3_finalize(st);
        return out;
    }

private slots:
    void dueDichiarazioni()
    {
        // Folder a holds the source and its export, b the destination. The second export goes to b
        // as well, so file1 and file2 are written under the same file name from two separate
        // databases.
        const QString a = nuovaCartella(), b = nuovaCartella();
        const QString db1 = sorgente(a);
        const QByteArray file1 = it::esporta(db1, a + "/Qub2025.000");
        QVERIFY(!file1.isEmpty());
        const EsitoVerifica v = it::verifica(a + "/Qub2025.000", {});
        QVERIFY2(v.superato, qPrintable(testoEsito(v)));
        QCOMPARE(v.dichiarazioni, 2);

        const QString db2 = et::makeDb(b, QStringLiteral("Qub2025.db"));
        QStringList dichiaranti;
        {
            Connection cn;
            QVERIFY(cn.open(db2, false));
            OsservatoreImportazione o;
            int prima = 0;
            // The list is declared outside the block so that it outlives the connection; its size,
            // checked further down, shows that the callback was called once per declaration.
            o.dichiarante = [&](const QString &t) { dichiaranti << t; };
            o.primaImportata = [&](qint64 id, const QString &, const QString &) { prima = int(id); };
            // Passing the earlier outcome ties the run to the file that was checked; fileCambiato
            // shows what happens when the two no longer match.
            const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025, &v, o);
            QCOMPARE(int(e.stato), int(StatoRun::Terminata));
            QCOMPARE(e.importate, 2);
            QCOMPARE(e.scartate, 0);
            // The destination starts empty, so the first declaration gets saID 1. The queries
            // below that ask for saID = 1 depend on it.
            QCOMPARE(prima, 1);
            QCOMPARE(e.primoCodFisc, QString("0123'567897"));
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag WHERE saAnno = 2025 AND ExpID = 0"), 2);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SaAut"), 2);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 3);
            QCOMPARE(cn.scalar("SELECT ragSoc FROM SezAnag WHERE saID = 1").toString(), QString::fromUtf8("L'ÀÈÉÌÒÙ’ SRL"));
            QCOMPARE(cn.scalar("SELECT via FROM SezAnag WHERE saID = 1").toString(), QString::fromUtf8("Via dell'Università"));
            QCOMPARE(cn.scalar("SELECT codFisc FROM SezAnag WHERE saID = 1").toString(), QString("0123'567897"));
            QVERIFY(cn.scalar("SELECT civico FROM SezAnag WHERE saID = 1").isNull());
            QCOMPARE(cn.scalar("SELECT suRecupero FROM SaAut WHERE saID = 1").toString(), QString("1010000000001"));
            QCOMPARE(cn.scalar("SELECT suSmaltimento FROM SaAut WHERE saID = 1").toString(), QString("000000000000001"));
            QCOMPARE(conta(cn, "SELECT incQta FROM SaAut WHERE saID = 1"), 1500);
            QCOMPARE(conta(cn, "SELECT crClass1 FROM SaAut WHERE saID = 1"), 6);
            // A true flag is stored as -1, not 1, so a query that looks for 1 would miss it.
            QCOMPARE(conta(cn, "SELECT suRinnovo FROM SaAut WHERE saID = 1"), -1);
            QCOMPARE(conta(cn, "SELECT CAST(scRuQta01 AS INTEGER) FROM SezRic WHERE saID = 1"), 125000);
            QCOMPARE(conta(cn, "SELECT scRuUmi01 FROM SezRic WHERE saID = 1"), 2);
            QCOMPARE(conta(cn, "SELECT CAST(scRiQta05 AS INTEGER) FROM SezRic WHERE saID = 1"), 1250);
            QCOMPARE(conta(cn, "SELECT scR13 FROM SezRic WHERE saID = 1"), -1);
        }
        QCOMPARE(dichiaranti.size(), 2);

        // Again: every declaration already present, nothing added.
        {
            Connection cn;
            QVERIFY(cn.open(db2, false));
            // The outcome v still holds because the file has not been touched since. Both
            // declarations count as discarded, and the three tables keep their row counts.
            const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025, &v);
            QCOMPARE(e.importate, 0);
            QCOMPARE(e.scartate, 2);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag"), 2);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SaAut"), 2);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 3);
        }

        // The round trip: the same bytes.
        const QByteArray file2 = it::esporta(db2, b + "/Qub2025.000");
        // Comparing whole files also covers the columns not queried above, such as the
        // authorisation dates and the emas fields: a value lost or altered on the way in would
        // show as a different byte if the export writes it.
        QCOMPARE(file2, file1);
    }

    void operazioni_data()
    {
        QTest::addColumn<QString>("elenco");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("R1,R3") << "R1,R3" << "R" << "1010000000000";
        // One valid entry among four: the spaces around R13 are dropped, D2 has the wrong letter,
        // R14 is past the 13 recovery operations and Rx has no number. Just the thirteenth digit
        // is set.
        QTest::newRow("spazi") << " R13 ,D2,R14,Rx" << "R" << "0000000000001";
        QTest::newRow("D15") << "D15" << "D" << "000000000000001";
        // An empty list still gives a mask of full width, 15 zeros for D, and not an empty string.
        QTest::newRow("vuoto") << "" << "D" << "000000000000000";
        // The letter is case-sensitive, so r1 is ignored, and R2 given twice sets the same digit
        // once.
        QTest::newRow("minuscolo") << "r1,R2,R2" << "R" << "0100000000000";
        // Numbers start at 1: zero and negative ones are ignored and must not touch a digit
        // outside the mask.
        QTest::newRow("zero") << "R0,R-1" << "R" << "0000000000000";
    }
    void operazioni()
    {
        QFETCH(QString, elenco);
        QFETCH(QString, tipo);
        QFETCH(QString, atteso);
        QCOMPARE(operazioniDaElenco(elenco, tipo.at(0)), atteso);
    }

    // A landfill class the layout does not list is refused at its field; the class of the
    // list and its quantity are stored. A place the destination renumbers (its ComConv)
    // is read as its successor: the local unit and the registered office each take the
    // new codes and the new postcode.
    void classeEComuni()
    {
        const QString a = nuovaCartella(), b = nuovaCartella();
        const QString db1 = et::makeDb(a, QStringLiteral("Qub2025.db"));
        {
            et::Db d(db1);
            // The local unit and the registered office start with the same codes and postcode, so
            // one ComConv row must renumber both, and each is then checked by itself.
            const qint64 s = d.dichiarazione("01234567897", "ROSSI SRL",
                                             {{"prvIstat", 15}, {"comIstat", 146}, {"slPrvIstat", 15}, {"slComIstat", 146},
                                              {"cap", "20121"}, {"slCap", "20121"}});
            d.insert("SaAut", {{"saID", s}, {"crClass1", 7}, {"crQta1", 10}});
        }
        QByteArray dati = it::esporta(db1, a + "/Qub2025.000");
        QList<QByteArray> r = it::righe(dati);
        // The index counts from 0 and the run reports lines from 1, hence the au + 1 expected
        // below. Index 0 would also fail the check, since the file does not open with an AU line.
        int au = -1;
        for (int i = 0; i < r.size(); ++i)
            if (r[i].startsWith("AU")) au = i;
        QVERIFY(au > 0);
        // Confirms that this byte is the class written by the source before it is overwritten.
        // Offset 263 counts from 0 and is the position 264 expected in the refusal. A single
        // character replaces another, so the line keeps its length and the class is the one thing
        // wrong with it.
        QCOMPARE(r[au].at(263), '7');
        r[au][263] = '5';
        QVERIFY(it::scrivi(a + "/classe5.000", it::unisci(r)));
        r[au][263] = '7';
        QVERIFY(it::scrivi(a + "/mod.000", it::unisci(r)));

        const QString db2 = et::makeDb(b, QStringLiteral("Qub2025.db"));
        Connection cn;
        QVERIFY(cn.open(db2, false));
        // No earlier outcome is passed, so the run checks the file itself and returns what it
        // found in verifica. The refusal comes before any write, as the empty SezAnag shows.
        const EsitoImportazione rifiutato = importaFile(cn, a + "/classe5.000", 2025);
        QCOMPARE(rifiutato.stato, StatoRun::FileRifiutato);
        QCOMPARE(rifiutato.verifica.codice, int(CampoNonAmmesso));
        QCOMPARE(rifiutato.verifica.riga, au + 1);
        QCOMPARE(rifiutato.verifica.difetto.posizione, 264);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag"), 0);

        // Renumbered by the destination: stored as the successor, with its postcode.
        QVERIFY(cn.exec("INSERT INTO ComConv (prvOld, comOld, prvNew, comNew, capNew) VALUES (15, 146, 58, 91, '00199')"));
        const EsitoImportazione rinumerato = importaFile(cn, a + "/mod.000", 2025);
        QVERIFY2(rinumerato.stato == StatoRun::Terminata, qPrintable(testoDettaglio(rinumerato.verifica)));
        QCOMPARE(rinumerato.importate, 1);
        // Province and municipality are packed into one number so that a single comparison covers
        // both: 58 * 1000 + 91 = 58091.
        QCOMPARE(conta(cn, "SELECT prvIstat * 1000 + comIstat FROM SezAnag"), 58091);
        QCOMPARE(conta(cn, "SELECT slPrvIstat * 1000 + slComIstat FROM SezAnag"), 58091);
        QCOMPARE(cn.scalar("SELECT cap FROM SezAnag").toString(), QString("00199"));
        QCOMPARE(cn.scalar("SELECT slCap FROM SezAnag").toString(), QString("00199"));
        // Found again as already present: the duplicate test looks for the successor.
        QCOMPARE(importaFile(cn, a + "/mod.000", 2025).scartate, 1);
        QVERIFY(cn.exec("DELETE FROM SezAnag"));
        // With the conversion row gone, the same file must keep its own codes, 15 * 1000 + 146 =
        // 15146, and its own postcode. The stored declaration has to be deleted first so that the
        // import starts again from an empty table.
        QVERIFY(cn.exec("DELETE FROM ComConv WHERE prvOld = 15"));

        const EsitoImportazione e = importaFile(cn, a + "/mod.000", 2025);
        QCOMPARE(e.importate, 1);
        QCOMPARE(conta(cn, "SELECT crClass1 FROM SaAut"), 7);
        QCOMPARE(conta(cn, "SELECT crQta1 FROM SaAut"), 10);
        QCOMPARE(conta(cn, "SELECT prvIstat * 1000 + comIstat FROM SezAnag"), 15146);
        QCOMPARE(conta(cn, "SELECT slPrvIstat * 1000 + slComIstat FROM SezAnag"), 15146);
        QCOMPARE(cn.scalar("SELECT cap FROM SezAnag").toString(), QString("20121"));
        QCOMPARE(cn.scalar("SELECT slCap FROM SezAnag").toString(), QString("20121"));
        // Found again as already present.
        QCOMPARE(importaFile(cn, a + "/mod.000", 2025).scartate, 1);
    }

    // A stop inside the second declaration: the first whole, the second absent; a new
    // import adds it whole.
    void fermata()
    {
        const QString a = nuovaCartella(), b = nuovaCartella();
        const QByteArray file = it::esporta(sorgente(a), a + "/Qub2025.000");
        const QList<QByteArray> r = it::righe(file);
        int aa2 = -1;
        // Starting at index 2 passes over the AA line of the first declaration, so the match is
        // that of the second.
        for (int i = 2; i < r.size(); ++i)
            if (r[i].startsWith("AA")) aa2 = i;
        QVERIFY(aa2 > 0);
        const QString db2 = et::makeDb(b, QStringLiteral("Qub2025.db"));
        Connection cn;
        QVERIFY(cn.open(db2, false));
        for (int dopo : {aa2, aa2 + 2}) {   // right after the AA line; after an AR line
            // Deleting from SezAnag is enough to reset the database: the SaAut and SezRic rows go
            // with their declaration, otherwise the counts below would be wrong on the second pass
            // of the loop.
            QVERIFY(cn.exec("DELETE FROM SezAnag"));
            int righe = 0, ultimeImportate = -1;
            OsservatoreImportazione o;
            o.riga = [&](int n) { righe = n; };
            o.contatori = [&](int i, int) { ultimeImportate = i; };
            // The run asks this while it works. righe holds the last line number reported through
            // riga, so the answer turns true once that number reaches the chosen stop.
            o.fermare = [&] { return righe == dopo; };
            const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025, nullptr, o);
            QCOMPARE(int(e.stato), int(StatoRun::Interrotta));
            QCOMPARE(e.importate, 1);
            QCOMPARE(ultimeImportate, 1);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag"), 1);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SaAut"), 1);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 1);
            // The same connection is used again after the stop. The first declaration is discarded
            // as a duplicate and the second is added whole, which it could not be if the stop had
            // left part of it behind.
            const EsitoImportazione e2 = importaFile(cn, a + "/Qub2025.000", 2025);
            QCOMPARE(e2.importate, 1);
            QCOMPARE(e2.scartate, 1);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SaAut"), 2);
            QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 3);
        }
    }

    // A write the database refuses (a raising trigger): its line named, what was imported
    // before it and what not, the declaration absent, the earlier one whole.
    void erroreDb()
    {
        const QString a = nuovaCartella(), b = nuovaCartella();
        const QByteArray file = it::esporta(sorgente(a), a + "/Qub2025.000");
        const QList<QByteArray> r = it::righe(file);
        int riga = -1;
        // Finds the AR line whose two characters at offset 46 are 02, the scFraz that the trigger
        // below refuses. riga counts from 1, as rigaErrore does.
        for (int i = 0; i < r.size(); ++i)
            if (r[i].startsWith("AR") && r[i].mid(46, 2) == "02") riga = i + 1;
        QVERIFY(riga > 0);
        const QString db2 = et::makeDb(b, QStringLiteral("Qub2025.db"));
        Connection cn;
        QVERIFY(cn.open(db2, false));
        // The trigger stands in for any write failure. Its text must turn up unchanged in the
        // message, and since it fires on one row of the second declaration, the first is already
        // stored by then.
        QVERIFY(cn.exec("CREATE TRIGGER rifiuta BEFORE INSERT ON SezRic WHEN NEW.scFraz = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
        const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025);
        QCOMPARE(int(e.stato), int(StatoRun::ErroreDb));
        QCOMPARE(e.rigaErrore, riga);
        int aa = 0;   // the AA line of the declaration being written
        // The last AA line at or before the failing one opens the declaration being written. As
        // riga counts from 1, stopping at i < riga still takes in the failing line itself.
        for (int i = 0; i < riga; ++i)
            if (r[i].startsWith("AA")) aa = i + 1;
        QCOMPARE(e.messaggio, QString::fromUtf8("Errore di scrittura nella banca dati alla riga n. %1: riga rifiutata\r"
                                                "Una dichiarazione importata prima dell'errore; quella iniziata alla riga n. %2 "
                                                "e le successive non sono state importate.")
                                  .arg(riga)
                                  .arg(aa));
        QCOMPARE(e.importate, 1);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag"), 1);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 1);
        QVERIFY(cn.exec("DROP TRIGGER rifiuta"));
        // Once the trigger is gone the same file completes the database: the first declaration is
        // found as a duplicate and just the second is added, bringing SezRic from 1 row to 3.
        QCOMPARE(importaFile(cn, a + "/Qub2025.000", 2025).importate, 1);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 3);
    }

    // Another tool drops a column of a table the declarations go into, or declares it of
    // another type, once the first declaration is stored: the second one is judged inside
    // the transaction that would store it, and refused whole, told as the file short of the
    // column (its table named), what was imported before it and what not; never stored
    // into a column that would keep the text of a quantity, nor reported as imported with a
    // column the file lacks. A column the second declaration gives no value to counts too.
    void colonnaToltaDuranteLaCorsa_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tipo");   // "": dropped
        QTest::addColumn<QString>("manca");
        QTest::newRow("a quantity it carries declared TEXT")
            << "SezRic" << "scRuQta02" << "TEXT" << "la colonna scRuQta02 della tabella SezRic di tipo CURRENCY (nel file è dichiarata TEXT)";
        QTest::newRow("a column it leaves empty dropped") << "SezRic" << "scRiQta03" << "" << "la colonna scRiQta03 della tabella SezRic";
    }
    void colonnaToltaDuranteLaCorsa()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, tipo);
        QFETCH(QString, manca);
        const QString a = nuovaCartella(), b = nuovaCartella();
        const QList<QByteArray> r = it::righe(it::esporta(sorgente(a), a + "/Qub2025.000"));
        int aa2 = 0;   // the second declaration's AA line
        for (int i = 2; i < r.size(); ++i)
            if (r[i].startsWith("AA")) aa2 = i + 1;
        QVERIFY(aa2 > 0);
        const QString db2 = et::makeDb(b, QStringLiteral("Qub2025.db"));
        Connection cn;
        QVERIFY(cn.open(db2, false));
        bool fatto = false;
        // This text is shown if the callback never reaches the change; otherwise the helper can
        // put its own reason here, so a failed setup is not mistaken for a failed import.
        QString perche = QStringLiteral("never asked");
        OsservatoreImportazione o;
        // The counters are reported between declarations, so waiting for importate to reach 1 puts
        // the change after the first one is stored and before the second is judged. fatto keeps a
        // later report with the same count from changing the column again.
        o.contatori = [&](int importate, int) {
            if (importate != 1 || fatto) return;
            fatto = tipo.isEmpty() ? altroStrumento::togliColonna(db2, tabella, colonna, &perche)
                                   : altroStrumento::ritipaColonna(db2, tabella, colonna, tipo, &perche);
        };
        const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025, nullptr, o);
        QVERIFY2(fatto, qPrintable(perche));
        QCOMPARE(int(e.stato), int(StatoRun::ErroreDb));
        QCOMPARE(e.importate, 1);
        // The line reported is the AA line that opens the declaration, not the AR line with the
        // quantity, because the declaration is refused as a whole.
        QCOMPARE(e.rigaErrore, aa2);
        QVERIFY(strutturaMancante(e.errore));
        QCOMPARE(e.messaggio, archivioIncompleto::frase(db2, {manca})
                                  + QStringLiteral("\rUna dichiarazione importata prima dell'errore; quella iniziata alla riga "
                                                   "n. %1 e le successive non sono state importate.")
                                        .arg(aa2));
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag"), 1);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRic"), 1);
    }

    // A file changed or deleted after its check: nothing written.
    void fileCambiato()
    {
        const QString a = nuovaCartella(), b = nuovaCartella();
        const QString f = a + "/Qub2025.000";
        const QByteArray file = it::esporta(sorgente(a), f);
        const EsitoVerifica v = it::verifica(f, {});
        QVERIFY(v.superato);
        const QString db2 = et::makeDb(b, QStringLiteral("Qub2025.db"));
        Connection cn;
        QVERIFY(cn.open(db2, false));
        // One added byte is enough for the run to answer FileModificato, since v describes the
        // file as it was when checked.
        QVERIFY(it::scrivi(f, file + "x"));
        QCOMPARE(int(importaFile(cn, f, 2025, &v).stato), int(StatoRun::FileModificato));
        QFile::remove(f);
        // With the file gone the outcome is an opening error, not a modified file, although the
        // same v is passed. The count that follows covers both attempts.
        QCOMPARE(int(importaFile(cn, f, 2025, &v).stato), int(StatoRun::ErroreApertura));
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezAnag"), 0);
        QVERIFY(msgModificato() == QString::fromUtf8("Il file selezionato è stato modificato dopo la verifica: ripetere la verifica."));
    }
};

// Supplies the main function that runs the private slots. The include after it is needed because a
// Q_OBJECT class declared in a .cpp file has its generated code compiled in the same file.
QTEST_MAIN(TestRun)
#include "tst_run.moc"
