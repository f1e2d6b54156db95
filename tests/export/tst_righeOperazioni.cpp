// An operation row of a module that the file cannot hold is named at the record whose line
// carries it: a DR module's rows at its DR line (ID, RD, VF), an MG module's at its disposal
// line (BD, IE, RE, VG) for a disposal position (2, 3) and at its recovery line (BE, IF,
// RF, VH) for a recovery one (1), in the writer's refusal and the record it hands to the
// import's check.
#include <QTemporaryDir>
#include <QtTest>
#include "expTest.h"
#include "scrittore.h"
#include "tracciato.h"

class TestRigheOperazioni : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int n = 0;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void recordDellaRiga_data()
    {
        QTest::addColumn<QString>("foglio");       // the sheet's table
        QTest::addColumn<QString>("moduli");       // its modules' table, their parent column and key
        QTest::addColumn<QString>("padre");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("operazioni");   // the operation rows' table
        QTest::addColumn<int>("tipoMod");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QByteArray>("record");
        struct Famiglia {
            const char *nome, *foglio, *moduli, *padre, *chiave, *operazioni, *dr, *smalt, *rec;
        };
        const Famiglia famiglie[] = {
            {"IMB", "SezImb", "ModImb", "siID", "mbID", "RecModImb", "ID", "IE", "IF"},
            {"RAEE", "SezRaee", "ModRaee", "srID", "msrID", "RecModRaee", "RD", "RE", "RF"},
            {"VFU", "SezVfu", "ModVfu", "vfuID", "mvID", "RecModVfu", "VF", "VG", "VH"},
            {"RIF", "SezRif", "ModRif", "RifID", "mrID", "RecRif", nullptr, "BD", "BE"},
        };
        for (const Famiglia &f : famiglie) {
            auto riga = [&](const char *cosa, int tipoMod, int posizione, const char *record) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.nome), QLatin1String(cosa))))
                    << QString::fromLatin1(f.foglio) << QString::fromLatin1(f.moduli) << QString::fromLatin1(f.padre)
                    << QString::fromLatin1(f.chiave) << QString::fromLatin1(f.operazioni) << tipoMod << posizione << QByteArray(record);
            };
            if (f.dr) riga("DR", 2, 1, f.dr);
            riga("MG smaltimento", 4, 2, f.smalt);
            riga("MG art. 191", 4, 3, f.smalt);
            riga("MG recupero", 4, 1, f.rec);
        }
    }
    void recordDellaRiga()
    {
        QFETCH(QString, foglio);
        QFETCH(QString, moduli);
        QFETCH(QString, padre);
        QFETCH(QString, chiave);
        QFETCH(QString, operazioni);
        QFETCH(int, tipoMod);
        QFETCH(int, posizione);
        QFETCH(QByteArray, record);
        const QString db = et::makeDb(dir.path(), QStringLiteral("r%1.db").arg(++n));
        et::Db d(db);
        const qint64 sa = d.dichiarazione(QStringLiteral("01234567897"), QStringLiteral("BASE SRL"));
        et::Campi f = {{"saID", sa}};
        if (foglio == QLatin1String("SezRaee")) f += et::Campi{{"srTipo", 1}, {"srRAEE", 21}};
        if (foglio == QLatin1String("SezVfu")) f += et::Campi{{"vfuTipo", 1}};
        if (foglio == QLatin1String("SezRif")) f += et::Campi{{"rifCod", "170504"}, {"sfSolidoNP", -1}};
        const qint64 sheet = d.insert(foglio, f);
        et::Campi m = {{padre, sheet}, {"tipoMod", tipoMod}, {"qtaMod", et::q(1)}, {"umiMod", 1}};
        if (foglio != QLatin1String("SezRif")) m += et::Campi{{"rifCod", foglio == QLatin1String("SezImb") ? "150101" : foglio == QLatin1String("SezRaee") ? "200123" : "160104"}};
        if (tipoMod == 2) m += et::Campi{{"codFisc", "01234567897"}, {"ragSoc", "ALFA SRL"}, {"prvIstat", 58}, {"comIstat", 91}};
        const qint64 modulo = d.insert(moduli, m);
        // A code no slot of the file holds.
        d.insert(operazioni, {{chiave, modulo}, {"Posizione", posizione}, {"Codice", "X1"}, {"qta", et::q(1)}, {"umi", 1}});
        scrittura::expClass w(d.cn, 2025);
        QString errore;
        QVERIFY2(w.prepara(&errore), qPrintable(errore));
        QList<QByteArray> righe;
        QVERIFY(!w.dichiarazione(sa, QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)), righe));
        const scrittura::Rifiuto &r = w.rifiuto();
        QVERIFY2(r.valore, qPrintable(r.messaggio));
        QCOMPARE(QByteArray(tracciato::nomeRecord(r.record)), record);
        QVERIFY2(r.dove.contains(QStringLiteral("record %1,").arg(QString::fromLatin1(record))), qPrintable(r.dove));
        QVERIFY2(r.oggetto == QStringLiteral("\"X1\""), qPrintable(r.oggetto));
    }
};

QTEST_GUILESS_MAIN(TestRigheOperazioni)
#include "tst_righeOperazioni.moc"
