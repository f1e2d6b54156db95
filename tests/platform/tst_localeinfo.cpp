/*
 * Tests how regional formats are deduced from sample texts, and that the program's own formats
 * stay Italian under any machine locale. It also checks how the program folder is chosen. Several
 * tests change state of the whole process, such as environment variables, the C and Qt locales and
 * the two overrides, and set it back so that later tests are not affected.
 */
#include <QtTest>
#include <clocale>
#include <QTemporaryDir>
#include "localeinfo.h"
#include "appfolder.h"

class TestLocaleInfo : public QObject {
    Q_OBJECT
private slots:
    void samples_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("thousands");
        // The samples show 3 February 2001. Day, month and year have different digits, so the
        // order can be read from the text: 03 first means the day leads, 02 first the month.
        QTest::newRow("italian") << "03/02/2001" << "1.234,5" << "1.234,50" << "dd/MM/yyyy" << "/" << "," << ".";
        QTest::newRow("american") << "02/03/2001" << "1,234.5" << "1,234.50" << "MM/dd/yyyy" << "/" << "." << ",";
        QTest::newRow("german dots") << "03.02.2001" << "1.234,5" << "1.234,50" << "dd.MM.yyyy" << "." << "," << ".";
        // Without a grouping character in the number, the thousands separator is empty.
        QTest::newRow("ISO date") << "2001-02-03" << "1234,5" << "1234,50" << "yyyy-MM-dd" << "-" << "," << "";
        QTest::newRow("no leading zeros") << "3/2/2001" << "1 234,5" << "1 234,50" << "d/M/yyyy" << "/" << "," << " ";
        QTest::newRow("short year") << "03/02/01" << "1.234,5" << "1.234,50" << "dd/MM/yy" << "/" << "," << ".";
        // Samples that cannot be understood give empty fields, not guessed ones.
        QTest::newRow("unreadable") << "feb 3rd" << "12,345" << "x" << "" << "" << "" << "";
    }
    void samples()
    {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, money);
        QFETCH(QString, shortDate);
        QFETCH(QString, separator);
        QFETCH(QString, decimal);
        QFETCH(QString, thousands);
        const RegionalFormats r = regionalFormatsFromSamples(date, number, money);
        QCOMPARE(r.shortDate, shortDate);
        QCOMPARE(r.dateSeparator, separator);
        QCOMPARE(r.decimal, decimal);
        QCOMPARE(r.thousands, thousands);
        // The money sample of each row uses the same separators as the number, so the same
        // expectations serve for both.
        QCOMPARE(r.currencyDecimal, decimal);
        QCOMPARE(r.currencyThousands, thousands);
    }

    // The program's own formats are Italian whatever the machine's locale says.
    void programFormatsIgnoreTheMachineLocale_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8");
        QTest::newRow("it_IT") << QByteArray("it_IT.UTF-8");
    }
    void programFormatsIgnoreTheMachineLocale()
    {
        QFETCH(QByteArray, lang);
        const QByteArray saved = qgetenv("LANG"), savedAll = qgetenv("LC_ALL");
        qputenv("LANG", lang);
        qputenv("LC_ALL", lang);
        // An empty locale name makes setlocale read the environment, so both variables must be set
        // before this call.
        std::setlocale(LC_ALL, "");
        // Five characters keep the language and country, such as en_US, and drop the encoding.
        QLocale::setDefault(QLocale(QString::fromLatin1(lang.left(5))));
        const RegionalFormats r = readRegionalFormats();
        // Everything is restored before the comparison, because a failing QCOMPARE returns at once
        // and would leave the foreign locale to later tests.
        qputenv("LANG", saved);
        qputenv("LC_ALL", savedAll);
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
        QCOMPARE(r, italianRegionalFormats());
    }

    void override()
    {
        RegionalFormats fake = italianRegionalFormats();
        fake.decimal = ".";
        setRegionalFormatsOverride(fake);
        QCOMPARE(readRegionalFormats(), fake);
        // The override lasts until it is cleared, after which the Italian formats must come back.
        clearRegionalFormatsOverride();
        QCOMPARE(readRegionalFormats(), italianRegionalFormats());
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
        // HOME is put back before the checks, for they may leave the function early.
        qputenv("HOME", oldHome);
        // The year passed in becomes part of the folder name, and the next line expects the folder
        // to exist already.
        QCOMPARE(dev, QDir(home.path()).filePath("Qub2026") + '/');
        QVERIFY(QFileInfo(dev).isDir());
    }

    void overrideFolder()
    {
        setProgramFolderOverride("/tmp/qubtest");
        QCOMPARE(programFolder(false), QStringLiteral("/tmp/qubtest/"));
        // The override wins in both modes and gets the trailing slash it was given without.
        QCOMPARE(programFolder(true), QStringLiteral("/tmp/qubtest/"));
        // A null string removes the override.
        setProgramFolderOverride(QString());
        QVERIFY(programFolder(false) != QStringLiteral("/tmp/qubtest/"));
    }
};
// This main creates a QCoreApplication without a GUI, which applicationDirPath needs.
QTEST_GUILESS_MAIN(TestLocaleInfo)
#include "tst_localeinfo.moc"
