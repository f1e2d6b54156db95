// What the file cannot hold: an export run that meets a value wider than its field (a
// number, a quantity, a code) names the declaration, the record, the field and the value
// of every declaration that holds one, and leaves no file; a run that would count more
// than 99,999 lines of one record type is refused.
#include <QtTest>
#include "scrittore.h"
#include "expRun.h"
#include "expTest.h"
#include "tracciato.h"

using namespace esporta;
using namespace scrittura;
using et::q;

class TestLimiti : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int contatore = 0;

private slots:
    void valoreFuoriMisura_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("parti");   // what the message names
        QTest::newRow("BB quantity") << "quantita"
                                     << QStringList{"dichiarazione n. 2 (RSSMRA80A01H501U)", "record BB", "campo n. 16 (posizione 193)",
                                                    "il valore 99.999.000,000", "7 cifre intere"};
        QTest::newRow("AA count") << "addetti"
                                  << QStringList{"dichiarazione n. 2 (RSSMRA80A01H501U)", "record AA", "campo n. 7 (posizione 59)",
                                                 "il valore 123456", "il campo vi ha 5 cifre"};
    }
    void valoreFuoriMisura()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, parti);
        const QString path = et::makeDb(dir.path(), QStringLiteral("l%1.db").arg(++contatore));
        et::Db d(path);
        const qint64 buona = d.dichiarazione("01234567897", "BIANCHI SRL");
        const qint64 sa = d.dichiarazione("RSSMRA80A01H501U", "ROSSI SPA", caso == "addetti" ? et::Campi{{"Addetti", 123456}} : et::Campi{});
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "150101"}, {"qtaTerzi", q(5)}, {"umiTerzi", 1}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 1}, {"codFisc", "01234567897"}, {"ragSoc", "DITTA"}, {"prvIstat", 58},
                            {"comIstat", 91}, {"qtaMod", caso == "quantita" ? q(99999000) : q(5)}, {"umiMod", 1}});

        RichiestaEsportazione rq;
        rq.file = dir.filePath(QStringLiteral("l%1.000").arg(contatore));
        rq.ora = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
        rq.ids = {buona, sa};
        const EsitoEsportazione e = esegui(d.cn, rq);
        QCOMPARE(e.stato, Stato::Errore);
        for (const QString &p : parti) QVERIFY2(e.messaggio.contains(p), qPrintable(e.messaggio));
        QVERIFY(!e.messaggio.contains("caratteri invece di"));
        QVERIFY(!QFile::exists(rq.file));
        // Without the declaration the run writes the other one.
        rq.ids = {buona};
        QCOMPARE(esegui(d.cn, rq).stato, Stato::Completata);
        QVERIFY(QFile::exists(rq.file));
    }

    // Values their fields cannot hold in several declarations, a number and a code: one
    // refusal names every declaration (each with its first such value, in file order),
    // and no file is written; the code is never cut to another code.
    void piuDichiarazioni()
    {
        const QString path = et::makeDb(dir.path(), QStringLiteral("l%1.db").arg(++contatore));
        et::Db d(path);
        const qint64 a = d.dichiarazione("01234567897", "BIANCHI SRL", {{"Mesi", 123}});
        const qint64 b = d.dichiarazione("02345678901", "ROSSI SPA");
        d.insert("SezRif", {{"saID", b}, {"rifCod", "150101"}, {"qtaTerzi", q(5)}, {"umiTerzi", 1}});
        const qint64 c = d.dichiarazione("03456789012", "VERDI SRL");
        d.insert("SezRif", {{"saID", c}, {"rifCod", "1011170"}, {"qtaTerzi", q(5)}, {"umiTerzi", 1}});
        RichiestaEsportazione rq;
        rq.file = dir.filePath(QStringLiteral("l%1.000").arg(contatore));
        rq.ora = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
        rq.ids = {a, b, c};
        const EsitoEsportazione e = esegui(d.cn, rq);
        QCOMPARE(e.stato, Stato::Errore);
        QCOMPARE(e.messaggio,
                 QString::fromUtf8("Esportazione non eseguita: 2 dichiarazioni hanno valori che non possono essere scritti nel "
                                   "file di esportazione:\r"
                                   "- dichiarazione n. %1 (01234567897), record AA, campo n. 26 (posizione 325), \"%3\": il valore 123 "
                                   "(il campo vi ha 2 cifre e nessun segno);\r"
                                   "- dichiarazione n. %2 (03456789012), record BA, campo n. 6 (posizione 47), \"%4\": il valore "
                                   "\"1011170\" (non è un codice del catalogo dei rifiuti).\r\r"
                                   "Correggere i dati e verificare le dichiarazioni prima di esportarle.")
                     .arg(a)
                     .arg(c)
                     .arg(et::etichetta("SezAnag", "Mesi"), et::etichetta("SezRif", "rifCod")));
        QVERIFY(!QFile::exists(rq.file));
        QVERIFY(QDir(dir.path()).entryList({".~qub-*"}, QDir::Files | QDir::Hidden).isEmpty());
        rq.ids = {b};
        QCOMPARE(esegui(d.cn, rq).stato, Stato::Completata);
    }

    // The header counts each record type in five digits.
    void troppiRecord_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("testo");   // "" when the counts pass
        QTest::newRow("BB 99,999") << int(BB) << 99999 << QString();
        QTest::newRow("BB 100,000") << int(BB) << 100000 << "100.000 record di tipo BB";
        QTest::newRow("AR 250,000") << int(AR) << 250000 << "250.000 record di tipo AR";
    }
    void troppiRecord()
    {
        QFETCH(int, tipo);
        QFETCH(int, righe);
        QFETCH(QString, testo);
        const bool rifiuto = !testo.isEmpty();
        std::array<int, NumeroTipi> conta{};
        conta[size_t(AA)] = 3;
        conta[size_t(tipo)] = righe;
        Rifiuto r;
        const QString messaggio = contatoriAmmessi(conta, &r) ? QString() : r.messaggio;
        QCOMPARE(!messaggio.isEmpty(), rifiuto);
        if (rifiuto) {
            QVERIFY2(messaggio.contains(testo), qPrintable(messaggio));
            QVERIFY(messaggio.contains("al massimo 99.999"));
            QVERIFY(messaggio.contains("Esportare meno dichiarazioni alla volta"));
        }
    }

    // The same limit met by a real run: one declaration whose two sheets have that many DR
    // modules together (a BB line each). At 100,000 the run is refused with the count and the
    // advice, writes no file (an earlier file of that name stays as it was) and marks
    // nothing; at 99,999 it completes.
    void troppiRecordInUnaCorsa_data()
    {
        QTest::addColumn<int>("moduli");
        QTest::newRow("99,999 BB") << 99999;
        QTest::newRow("100,000 BB") << 100000;
    }
    void troppiRecordInUnaCorsa()
    {
        QFETCH(int, moduli);
        const bool rifiuto = moduli > 99999;
        const QString path = et::makeDb(dir.path(), QStringLiteral("l%1.db").arg(++contatore));
        et::Db d(path);
        const qint64 sa = d.dichiarazione("01234567897", "BIANCHI SRL");
        // Two sheets: a sheet numbers its modules in five digits too.
        for (const auto &[codice, quanti] : {std::pair{"150101", 50000}, std::pair{"150102", moduli - 50000}}) {
            const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", codice}, {"qtaTerzi", q(5)}, {"umiTerzi", 1}});
            QVERIFY(d.cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                             "INSERT INTO ModRif (RifID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, qtaMod, umiMod) "
                                             "SELECT ?, 1, '01234567897', 'DITTA', 58, 91, ?, 1 FROM n"),
                              {Value(quanti), Value(rif), q(5)}));
        }
        RichiestaEsportazione rq;
        rq.file = dir.filePath(QStringLiteral("l%1.000").arg(contatore));
        {
            QFile prima(rq.file);
            QVERIFY(prima.open(QIODevice::WriteOnly));
            prima.write("file di prima\r\n");
        }
        rq.ora = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
        rq.ids = {sa};
        rq.registra = true;
        rq.expSaID = sa;
        const EsitoEsportazione e = esegui(d.cn, rq);
        QFile scritto(rq.file);
        QVERIFY(scritto.open(QIODevice::ReadOnly));
        const QByteArray contenuto = scritto.readAll();
        if (rifiuto) {
            QCOMPARE(e.stato, Stato::Errore);
            QVERIFY2(e.messaggio.contains("100.000 record di tipo BB"), qPrintable(e.messaggio));
            QVERIFY(e.messaggio.contains("al massimo 99.999"));
            QVERIFY(e.messaggio.contains("Esportare meno dichiarazioni alla volta"));
            QCOMPARE(contenuto, QByteArray("file di prima\r\n"));
            QVERIFY(QDir(dir.path()).entryList({".~qub-*"}, QDir::Files | QDir::Hidden).isEmpty());
            QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 0);
        } else {
            QCOMPARE(e.stato, Stato::Completata);
            QCOMPARE(e.conteggi[size_t(BB)], 99999);
            int bb = 0;
            for (const QByteArray &r : et::righe(contenuto)) bb += r.startsWith("BB") ? 1 : 0;
            QCOMPARE(bb, 99999);
            QCOMPARE(et::controllaFile(contenuto), QString());
            QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestLimiti)
#include "tst_limiti.moc"
