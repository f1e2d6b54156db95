#include <QtTest>
#include "fixture.h"
#include "dbbuild.h"
#include "sqldb.h"

// The database builder writes its file whole or not at all; commands run as written.
class TestDbBuild : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    // A failed build leaves neither a half-written file nor its temporary beside it,
    // and a file that was there before stays as it was.
    void failedBuildLeavesNothingHalfWritten_data()
    {
        QTest::addColumn<bool>("existingBefore");
        QTest::newRow("no file before") << false;
        QTest::newRow("previous file kept") << true;
    }
    void failedBuildLeavesNothingHalfWritten()
    {
        QFETCH(bool, existingBefore);
        QTemporaryDir dir;
        const QString ref = dir.filePath("ref");
        QVERIFY(QDir().mkpath(ref));
        writeFile(ref + "/Province.csv", "prvIstat;prvSigla;prvDesc\n58;RM;ROMA\nxx;MI;MILANO\n");
        const QString out = dir.filePath("Qub2026.db");
        if (existingBefore) {
            fixture::makeDb(dir.path());
            Connection c;
            QVERIFY(c.open(out, false));
            QVERIFY(c.exec("INSERT INTO Ditte (codFisc) VALUES ('KEEP')"));
        }
        QString err;
        QVERIFY(!buildDatabase(fixture::schemaFile(), ref, out, &err));
        QVERIFY(err.contains("Province"));
        QCOMPARE(QDir(dir.path()).entryList({"Qub2026.db*"}, QDir::Files),
                 existingBefore ? QStringList{"Qub2026.db"} : QStringList{});
        if (existingBefore) {
            Connection c;
            QVERIFY(c.open(out, true));
            QCOMPARE(c.scalar("SELECT count(*) FROM Ditte WHERE codFisc = 'KEEP'").toLong(), 1);
        }
    }

    void successfulBuildReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString out = fixture::makeDb(dir.path());
        {
            Connection c;
            QVERIFY(c.open(out, false));
            QVERIFY(c.exec("INSERT INTO Ditte (codFisc) VALUES ('OLD')"));
        }
        QString err;
        QVERIFY2(buildDatabase(fixture::schemaFile(), QString(), out, &err), qPrintable(err));
        QCOMPARE(QDir(dir.path()).entryList({"Qub2026.db*"}, QDir::Files), QStringList{"Qub2026.db"});
        Connection c;
        QVERIFY(c.open(out, true));
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 0);
    }

    // Without parameters every statement of the text runs; with parameters only one
    // statement is accepted, never the first alone.
    void execRunsEveryStatementOrRefuses()
    {
        QTemporaryDir dir;
        Connection c;
        QVERIFY(c.open(fixture::makeDb(dir.path()), false));
        QVERIFY(c.exec("INSERT INTO Ditte (codFisc) VALUES ('A'); INSERT INTO Ditte (codFisc) VALUES ('B');"));
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 2);
        QVERIFY(!c.exec("UPDATE Ditte SET via = ? WHERE codFisc = 'A'; DELETE FROM Ditte", {Value("x")}));
        QVERIFY(c.lastError().isError());
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 2);
        QVERIFY(!c.exec("DELETE FROM Ditte WHERE codFisc = 'A'; DELETE FROM NonEsiste"));
        QVERIFY(c.lastError().message.contains("NonEsiste", Qt::CaseInsensitive));
        int changes = -1;
        QVERIFY(c.exec("UPDATE Ditte SET via = 'v' -- a comment after the statement\n", {}, &changes));
        QCOMPARE(changes, c.scalar("SELECT count(*) FROM Ditte").toLong());
    }
};

QTEST_GUILESS_MAIN(TestDbBuild)
#include "tst_dbbuild.moc"
