// The codes of shipments of waste in the shipped database: known codes, unknown codes,
// the whole list in code order.
#include <QtTest>
#include <QFile>
#include "lookups.h"
#include "recordset.h"
#include "env.h"

// QTest calls initTestCase once before the tests, so both tests read the same database copy in
// env's folder, and neither may alter it in a way the other would notice.
class TestRegCE : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(false);
        const QString path = env->dir.filePath(QStringLiteral("Qub2026.db"));
        QVERIFY(QFile::copy(fixture::shippedDb(), path));
        // QFile::copy carries the source's permissions over, so a read-only shipped file would
        // otherwise give a copy that cannot be written.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        env->d = std::make_unique<dbClass>(*env->q);
        // The name has to be set before openQubDb, so that the open reaches the copy.
        env->d->qubDbFilename = path;
        QVERIFY(env->d->openQubDb());
        // A bare pointer into what env holds: it is usable only until cleanupTestCase resets env.
        db = env->d.get();
    }
    void cleanupTestCase() { env.reset(); }

    void esiste_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::newRow("green list, Basel") << "B3011" << true;
        QTest::newRow("amber list, Basel") << "A1010" << true;
        QTest::newRow("green list, OECD") << "GC010" << true;
        QTest::newRow("amber list, OECD") << "AC300" << true;
        QTest::newRow("annex IIIB") << "BEU05" << true;
        QTest::newRow("EU amber") << "EU48" << true;
        QTest::newRow("unknown") << "X9999" << false;
        QTest::newRow("withdrawn B3010") << "B3010" << false;
        QTest::newRow("empty") << "" << false;
    }
    void esiste()
    {
        QFETCH(QString, code);
        QFETCH(bool, known);
        QCOMPARE(esisteRegCE(code), known);
    }

    void wholeListInCodeOrder()
    {
        Recordset rs;
        QVERIFY(rs.open(db->qubCnn, QStringLiteral("SELECT crcCod, crcDesc FROM CodRegCE ORDER BY crcCod")));
        QStringList codes;
        for (; !rs.EOF_(); rs.MoveNext()) {
            codes << rs.field("crcCod").toString();
            QVERIFY2(!rs.field("crcDesc").toString().isEmpty(), qPrintable(codes.last()));
        }
        QCOMPARE(codes.size(), 162);
        QCOMPARE(codes.first(), QStringLiteral("A1010"));
        QStringList sorted = codes;
        sorted.sort();
        // QStringList::sort compares by character code, so ORDER BY has to yield that same order.
        QCOMPARE(codes, sorted);
        // A set drops repeats, so 162 entries here as well as in the list means no code occurs
        // twice.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 162);
    }
};

QTEST_MAIN(TestRegCE)
#include "tst_regce.moc"
