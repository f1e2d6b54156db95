// A field whose text its layout does not allow: a file written by the export, holding
// every record type (the registry records AA, AU and AR too), with one field changed
// at a time. The whole-file check refuses it at that line with code 11 and names the
// record, the field (number and position) and the text found; a run given the file
// writes nothing, byte for byte.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "cp1252.h"
#include "impRighe.h"
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"
#include "tracciato.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

class TestCampi : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QList<QByteArray> righe;   // the valid file
    QString destinazione;      // a fixture database the files go into
    int n_ = 0;

    // The index of the `quale`-th line (from 0) of a record type.
    int indice(const QByteArray &tipo, int quale) const
    {
        for (int i = 1; i < righe.size(); ++i)
            if (righe[i].startsWith(tipo) && quale-- == 0) return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        const QString d = tmp.filePath("src");
        QDir().mkpath(d);
        const QString src = et::makeDb(d, QStringLiteral("Qub2025.db"));
        {
            et::Db db(src);
            const qint64 s = db.dichiarazione("01234567897", "ALFA SRL", {{"saDataComp", Value(QDate(2026, 2, 10))}});
            db.insert("SaAut", {{"saID", s},
                                {"suEstremi", "A1"},
                                {"suDataRil", Value(QDate(2024, 5, 6))},
                                {"suEnte", 1},
                                {"suRecupero", "1010000000000"},
                                {"suSmaltimento", "000000000000001"},
                                {"incQta", 12}});
            db.insert("SezRic", {{"saID", s}, {"scFraz", 1}, {"scR3", -1}, {"scRuQta01", et::q(2)}, {"scRuUmi01", 2}});
        }
        righe = it::righe(ir::conOgniTipo(src, tmp.filePath("src.000")));
        for (const char *t : {"AU", "AR", "BA", "BB", "BC", "BD", "BE", "DA", "DB", "RA", "RB", "RC", "RD", "RE", "RF", "VC", "VD",
                              "VE", "VF", "VG", "VH", "IA", "IB", "IC", "ID", "IE", "IF", "MA"})
            QVERIFY2(indice(t, 0) > 0, t);

        const QString dd = tmp.filePath("dst");
        QDir().mkpath(dd);
        destinazione = et::makeDb(dd, QStringLiteral("Qub2025.db"));
        // The file as written passes, and imports.
        const QString f = tmp.filePath("valido.000");
        QVERIFY(it::scrivi(f, it::unisci(righe)));
        const EsitoVerifica v = it::verifica(f, destinazione);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v)));
        const QString prova = tmp.filePath("prova.db");
        QVERIFY(QFile::copy(destinazione, prova));
        Connection cn;
        QVERIFY(cn.open(prova, false));
        const EsitoImportazione e = importaFile(cn, f, 2025);
        QCOMPARE(e.stato, StatoRun::Terminata);
        QCOMPARE(e.importate, 1);
    }

    void rifiutati_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<int>("quale");    // which line of the type (from 0)
        QTest::addColumn<int>("campo");
        QTest::addColumn<QByteArray>("testo");
        auto r = [](const char *tipo, int quale, int campo, const QByteArray &testo) {
            QTest::newRow(qPrintable(QStringLiteral("%1-%2-%3-%4").arg(QLatin1String(tipo)).arg(quale).arg(campo).arg(fromCp1252(testo))))
                << QByteArray(tipo) << quale << campo << testo;
        };
        const QByteArray umlaut = "\xC4" "001244,172";
        // Registry: a date that is no day, a place, a number, a flag, a body, operation
        // lists, a fraction, a quantity and its unit.
        r("AA", 0, 25, "20251345");
        r("AA", 0, 9, "7e3");
        r("AA", 0, 6, "12345678X");
        r("AA", 0, 27, "2");
        r("AU", 0, 7, "20250230");
        r("AU", 0, 9, "7");
        r("AU", 0, 12, "R1,R14");
        r("AU", 0, 13, "D3,D16");
        r("AU", 0, 18, "00000012A");
        r("AR", 0, 6, "12");
        r("AR", 0, 7, "2");
        r("AR", 0, 13, "-000012,500");
        r("AR", 0, 14, "7");
        // Waste and intermediation: codes outside the catalogue, kinds, quantities and
        // units, places, countries, activity, plant, class, disposal kind.
        r("BA", 0, 6, "ABCDEF");
        r("BA", 0, 6, "999999");
        r("BA", 0, 6, "      ");
        r("BA", 0, 7, " ");
        r("BA", 0, 14, "X007216,756");
        r("BA", 0, 15, "7");
        r("BB", 0, 7, "+0");
        r("BB", 0, 11, "7e3");
        r("BB", 0, 16, "X007216,756");
        r("BB", 0, 17, "-");
        r("BB", 0, 18, "BOLInIA");
        r("BC", 0, 8, "7e3");
        r("BC", 0, 10, "3");
        r("BD", 0, 8, "28");
        r("BD", 0, 9, "2");
        r("BD", 0, 10, "5");
        r("BE", 0, 8, "0006c45,352");
        r("DA", 0, 6, "-10111");
        r("DB", 0, 7, "UX");
        r("DB", 0, 12, "7e3");
        r("DB", 0, 15, "BOLInIA");
        // Vehicles.
        r("VC", 0, 5, "BUS");
        r("VC", 0, 6, "0006c45,352");
        r("VD", 0, 6, "QQ");
        r("VD", 0, 7, "10111 ");
        r("VE", 0, 7, "-E");
        r("VE", 0, 21, "X");   // a treatment type is a digit (any)
        r("VF", 0, 20, "-");
        r("VF", 0, 21, "X");
        r("VG", 0, 9, "9");
        r("VH", 0, 8, "0000 12,500");
        // RAEE.
        r("RA", 0, 5, "XYZ");
        r("RA", 0, 6, "99");
        r("RA", 0, 9, "0000 12,500");
        r("RB", 0, 7, "999999");
        r("RB", 0, 8, "ZZ");
        r("RC", 0, 8, "-E");
        r("RC", 0, 19, "BOLInIA");
        r("RC", 0, 21, "5");
        r("RD", 0, 18, "BOLInIA");
        r("RD", 0, 22, "X");
        r("RE", 0, 10, "5");
        r("RF", 0, 9, umlaut);
        // Packaging.
        r("IA", 0, 5, "X007216,756");
        r("IA", 0, 6, "7");
        r("IB", 0, 6, "2");
        r("IB", 0, 7, "XX");
        r("IB", 0, 8, umlaut);
        r("IC", 0, 5, "10111 ");
        r("IC", 0, 6, "+0");
        r("IC", 0, 19, "3");
        r("ID", 0, 8, "2");
        r("IE", 0, 9, "0000 12,500");
        r("IF", 0, 7, "0006c45,352");
        // Materials: a quantity, a unit (a category where the section has none: tst_rifiuti).
        r("MA", 0, 7, "X007216,756");
        r("MA", 0, 8, "-");
    }
    void rifiutati()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(int, quale);
        QFETCH(int, campo);
        QFETCH(QByteArray, testo);
        const int i = indice(tipo, quale);
        QVERIFY(i > 0);
        const int record = tracciato::numeroRecord(tipo);
        const tracciato::Campo c = tracciato::campi(record).at(campo - 1);
        QCOMPARE(int(c.numero), campo);
        QByteArray riga = righe[i];
        const QByteArray nuovo = testo.leftJustified(c.larghezza, ' ');
        QCOMPARE(nuovo.size(), qsizetype(c.larghezza));
        QVERIFY2(riga.mid(c.posizione - 1, c.larghezza) != nuovo, "the text is the file's own");
        riga.replace(c.posizione - 1, c.larghezza, nuovo);
        QList<QByteArray> a = righe;
        a[i] = riga;
        const QString file = tmp.filePath(QStringLiteral("%1.000").arg(++n_));
        QVERIFY(it::scrivi(file, it::unisci(a)));

        // The check: the line, code 11, the field and the text.
        const EsitoVerifica v = it::verifica(file, destinazione);
        QVERIFY(!v.superato);
        QCOMPARE(v.codice, int(CampoNonAmmesso));
        QCOMPARE(v.riga, i + 1);
        QCOMPARE(v.tipoRecord, record);
        QCOMPARE(v.difetto.numero, campo);
        QCOMPARE(v.difetto.posizione, int(c.posizione));
        QCOMPARE(v.difetto.testo, nuovo);
        QVERIFY(!v.difetto.motivo.isEmpty());
        QCOMPARE(testoEsito(v), QStringLiteral("Il file selezionato NON è un'esportazione QUB (riga n. %1 codice 11)").arg(i + 1));
        const QString atteso = QStringLiteral("Record %1, campo n. %2 (posizione %3, %4): trovato \"%5\": %6.")
                                   .arg(QString::fromLatin1(tipo))
                                   .arg(campo)
                                   .arg(c.posizione)
                                   .arg(QString::fromUtf8(c.nome), fromCp1252(nuovo), v.difetto.motivo);
        QCOMPARE(testoDettaglio(v), atteso);

        // A run given the file (without a check of its own) writes nothing.
        const QString db = tmp.filePath(QStringLiteral("%1.db").arg(n_));
        QVERIFY(QFile::copy(destinazione, db));
        const QByteArray prima = it::leggi(db);
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            const EsitoImportazione e = importaFile(cn, file, 2025);
            QCOMPARE(e.stato, StatoRun::FileRifiutato);
            QCOMPARE(e.importate, 0);
            QCOMPARE(e.verifica.codice, int(CampoNonAmmesso));
            QCOMPARE(e.messaggio, testoEsito(v) + u'\r' + atteso);
        }
        QVERIFY(it::leggi(db) == prima);
    }

    // The issue's own figures: a quantity of a BB line at position 193, the date of
    // field 25 of AA at position 316.
    void posizioniNote()
    {
        QCOMPARE(int(tracciato::campi(tracciato::BB).at(15).posizione), 193);
        QCOMPARE(int(tracciato::campi(tracciato::AA).at(24).posizione), 316);
        QList<QByteArray> a = righe;
        const int i = indice("BB", 0);
        a[i].replace(192, 11, "X007216,756");
        const QString file = tmp.filePath("bb.000");
        QVERIFY(it::scrivi(file, it::unisci(a)));
        const EsitoVerifica v = it::verifica(file, destinazione);
        QCOMPARE(testoDettaglio(v), QStringLiteral("Record BB, campo n. 16 (posizione 193, quantità del modulo): trovato "
                                                   "\"X007216,756\": una quantità è scritta con sette cifre, la virgola e tre "
                                                   "decimali."));
    }
};

QTEST_MAIN(TestCampi)
#include "tst_campi.moc"
