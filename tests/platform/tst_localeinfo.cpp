#include <QtTest>
#include <QTemporaryDir>
#include "localeinfo.h"
#include "appfolder.h"

class TestLocaleInfo : public QObject {
    Q_OBJECT
private slots:
    void posixDates_data()
    {
        QTest::addColumn<QByteArray>("posix");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("separator");
        QTest::newRow("it_IT") << QByteArray("%d/%m/%Y") << "dd/MM/yyyy" << "/";
        QTest::newRow("en_US") << QByteArray("%m/%d/%Y") << "MM/dd/yyyy" << "/";
        QTest::newRow("C") << QByteArray("%m/%d/%y") << "MM/dd/yy" << "/";
        QTest::newRow("de_DE") << QByteArray("%d.%m.%Y") << "dd.MM.yyyy" << ".";
        QTest::newRow("ISO") << QByteArray("%F") << "yyyy-MM-dd" << "-";
        QTest::newRow("short D") << QByteArray("%D") << "MM/dd/yy" << "/";
        QTest::newRow("space padded day") << QByteArray("%e-%b-%Y") << "d-MMM-yyyy" << "-";
        QTest::newRow("GNU flag") << QByteArray("%-d/%-m/%Y") << "d/M/yyyy" << "/";
        QTest::newRow("empty") << QByteArray("") << "" << "";
    }
    void posixDates()
    {
        QFETCH(QByteArray, posix);
        QFETCH(QString, windows);
        QFETCH(QString, separator);
        const RegionalFormats r = regionalFormatsFromPosix(posix, ",", ".", ",", ".");
        QCOMPARE(r.shortDate, windows);
        QCOMPARE(r.dateSeparator, separator);
    }

    void italianValuesMatchTheExpectedSet()
    {
        const RegionalFormats r = regionalFormatsFromPosix("%d/%m/%Y", ",", ".", ",", ".");
        QCOMPARE(r, italianRegionalFormats());
        const RegionalFormats us = regionalFormatsFromPosix("%m/%d/%Y", ".", ",", ".", ",");
        QCOMPARE(us.decimal, QStringLiteral("."));
        QCOMPARE(us.thousands, QStringLiteral(","));
        QCOMPARE(us.currencyDecimal, QStringLiteral("."));
        QCOMPARE(us.currencyThousands, QStringLiteral(","));
    }

    void overrideAndRealRead()
    {
        const char *before = std::setlocale(LC_ALL, nullptr);
        const QByteArray saved(before ? before : "C");
        const RegionalFormats real = readRegionalFormats();
        // The process locale is left as it was.
        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), saved);
        QVERIFY(!real.decimal.isEmpty());

        RegionalFormats fake = italianRegionalFormats();
        fake.decimal = ".";
        setRegionalFormatsOverride(fake);
        QCOMPARE(readRegionalFormats(), fake);
        clearRegionalFormatsOverride();
        QCOMPARE(readRegionalFormats(), real);
    }

    void programFolderEndsInSlash()
    {
        QCOMPARE(withTrailingSlash("/a/b"), QStringLiteral("/a/b/"));
        QCOMPARE(withTrailingSlash("/a/b/"), QStringLiteral("/a/b/"));
        QCOMPARE(withTrailingSlash("/"), QStringLiteral("/"));
        QCOMPARE(withTrailingSlash(""), QString(""));

        const QString exeFolder = programFolder(false);
        QVERIFY(exeFolder.endsWith('/'));
        QVERIFY(!exeFolder.endsWith("//"));
        // The test executable's folder is writable, so it is the program folder.
        QCOMPARE(exeFolder, QCoreApplication::applicationDirPath() + '/');
    }

    void developmentFolderUnderHome()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        const QString dev = programFolder(true, 2026);
        qputenv("HOME", oldHome);
        QCOMPARE(dev, QDir(home.path()).filePath("Qub2026") + '/');
        QVERIFY(QFileInfo(dev).isDir());
    }

    void overrideFolder()
    {
        setProgramFolderOverride("/tmp/qubtest");
        QCOMPARE(programFolder(false), QStringLiteral("/tmp/qubtest/"));
        QCOMPARE(programFolder(true), QStringLiteral("/tmp/qubtest/"));
        setProgramFolderOverride(QString());
        QVERIFY(programFolder(false) != QStringLiteral("/tmp/qubtest/"));
    }
};
QTEST_GUILESS_MAIN(TestLocaleInfo)
#include "tst_localeinfo.moc"
