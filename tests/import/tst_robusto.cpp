// Any bytes through the check and then the run: truncated, extended and byte-flipped
// variants of a valid file. No crash, no sanitizer report; a file the check refuses is
// refused by the run too and writes nothing, a file it passes is imported to its end
// (the libFuzzer target of Sources/import/fuzz does the same with clang).
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include "lettore.h"
#include "impRighe.h"
#include "impRun.h"
#include "cacheImportazione.h"
#include "impTest.h"
#include "controlloFile.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

class TestRobusto : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void varianti_data()
    {
        QTest::addColumn<bool>("ogniTipo");
        QTest::newRow("dichiarazioni") << false;
        QTest::newRow("ogni-tipo") << true;
    }
    void varianti()
    {
        const QString d = tmp.filePath(QStringLiteral("src%1").arg(QTest::currentDataTag()));
        QDir().mkpath(d);
        const QString src = et::makeDb(d, QStringLiteral("Qub2025.db"));
        {
            et::Db db(src);
            const qint64 s = db.dichiarazione("01234567897", QString::fromUtf8("L'ÀLFA SRL"));
            db.insert("SaAut", {{"saID", s}, {"suEstremi", "A1"}, {"suRecupero", "1000000000000"}});
            db.insert("SezRic", {{"saID", s}, {"scFraz", 1}});
            db.dichiarazione("02345678901", "BETA SRL", {{"civico", Value()}});
        }
        // Every record type in each declaration.
        QFETCH(bool, ogniTipo);
        const QString file = tmp.filePath("Qub2025.000");
        const QByteArray valido = ogniTipo ? ir::conOgniTipo(src, file) : it::esporta(src, file);
        QVERIFY(!valido.isEmpty());
        // The seed of the fuzzer's corpus, when asked for.
        if (ogniTipo && qEnvironmentVariableIsSet("QUB_IMPORT_CORPUS"))
            it::scrivi(qEnvironmentVariable("QUB_IMPORT_CORPUS") + QStringLiteral("/ogniTipo.000"), valido);

        const QString dst = tmp.filePath(QStringLiteral("dst%1").arg(QTest::currentDataTag()));
        QDir().mkpath(dst);
        Connection cn;
        QVERIFY(cn.open(et::makeDb(dst, QStringLiteral("Qub2025.db")), false));

        QList<QByteArray> varianti;
        for (int n = 0; n <= valido.size(); n += 37) varianti << valido.left(n);
        varianti << valido + valido << valido + QByteArray(600, 'A') << QByteArray(100000, '\r')
                 << QByteArray(2000, '\n') << QByteArray() << QByteArray(1, '\0');
        QRandomGenerator rnd(20250);
        for (int k = 0; k < 300; ++k) {
            QByteArray v = valido;
            const int quanti = 1 + int(rnd.bounded(8));
            for (int j = 0; j < quanti; ++j) v[int(rnd.bounded(int(v.size())))] = char(rnd.bounded(256));
            varianti << v;
        }
        // Numeric fields filled with extremes, keeping lengths.
        for (const char *riemp : {"9", "-", ",", " ", "\x92"}) {
            QByteArray v = valido;
            for (int i = 500; i < v.size(); i += 3)
                if (v[i] != '\r' && v[i] != '\n' && v[i] != ';') v[i] = riemp[0];
            varianti << v;
        }
        int superati = 0;
        for (const QByteArray &v : varianti) {
            Lettore l;
            QVERIFY(l.apriDati(v));
            CacheImportazione cache;
            const EsitoVerifica verifica = verificaLettore(cn, l, 2025, cache);
            superati += verifica.superato ? 1 : 0;
            Lettore l2;
            QVERIFY(l2.apriDati(v));
            const int prima = sqlite3_total_changes(cn.handle());
            const EsitoImportazione e = importaLettore(cn, l2, 2025);
            if (verifica.superato) {
                QCOMPARE(e.stato, StatoRun::Terminata);
                QCOMPARE(e.importate + e.scartate, verifica.dichiarazioni);
            } else {
                QCOMPARE(e.stato, StatoRun::FileRifiutato);
                QCOMPARE(e.verifica.codice, verifica.codice);
                QCOMPARE(e.verifica.riga, verifica.riga);
                QCOMPARE(sqlite3_total_changes(cn.handle()), prima);
            }
            // Never a transaction left open.
            QVERIFY(cn.exec("BEGIN"));
            QVERIFY(cn.exec("ROLLBACK"));
        }
        QVERIFY(superati >= 1);
    }
};

QTEST_MAIN(TestRobusto)
#include "tst_robusto.moc"
