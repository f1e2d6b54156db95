// The regional-formats check of the home page: differences, report, status-bar icon.
#include <QtTest>
#include <QDialog>
#include <QLabel>
#include "shellTest.h"
#include "localeCheck.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "Logo.h"
#include "appMain.h"
#include "msgservice.h"
#include "fixture.h"
#include <clocale>
#include <QFile>

// Checks how regional formats are compared with the Italian ones, first through the plain
// functions on hand-built values, then through a started shell. The function tests compare whole
// lists and exact text. The shell tests prepare a temporary program folder, set or clear the
// formats override and create a ScriptedMessages before the start, because the check runs during
// it. They then read the outcome from the recorded boxes and the mainForm instance. The override
// and the check state are shared by all tests, so they are reset around each one.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row too. Without the reset, formatiControllati() could still be true
    // from an earlier test.
    void init() { Logo::resetControlloFormati(); setModalRunner([](QDialog *) { return 0; }); }
    // Runs even when a failed QVERIFY leaves the test early, so an override never reaches the next
    // test.
    void cleanup() { shelltest::quit(); clearRegionalFormatsOverride(); }

    void differences_data()
    {
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("thou");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("italian") << "dd/MM/yyyy" << "/" << "," << "." << QStringList();
        // Letter case does not count as a difference; the next row shows that the found pattern is
        // reported in lower case.
        QTest::newRow("capitals pass") << "DD/MM/YYYY" << "/" << "," << "." << QStringList();
        QTest::newRow("short day") << "d/M/yyyy" << "/" << "," << "."
                                   << QStringList{"- Data breve: trovato [d/m/yyyy] richiesto [gg/mm/aaaa]"};
        QTest::newRow("decimal point") << "dd/MM/yyyy" << "/" << "." << "."
                                       << QStringList{"- Decimale numeri: trovato [.] richiesto [,]"};
        // An empty thousands separator is a difference as well, printed as empty brackets. The "/"
        // still matches, so there is no "Data" line.
        QTest::newRow("C locale") << "MM/dd/yy" << "/" << "." << ""
                                  << QStringList{"- Data breve: trovato [mm/dd/yy] richiesto [gg/mm/aaaa]",
                                                 "- Decimale numeri: trovato [.] richiesto [,]",
                                                 "- Migliaia numeri: trovato [] richiesto [.]"};
        // Separator and pattern are compared separately, so dots give two lines, the separator
        // first.
        QTest::newRow("german dots") << "dd.MM.yyyy" << "." << "," << "."
                                     << QStringList{"- Data: trovato [.] richiesto [/]",
                                                    "- Data breve: trovato [dd.mm.yyyy] richiesto [gg/mm/aaaa]"};
    }
    void differences()
    {
        QFETCH(QString, shortDate);
        QFETCH(QString, sep);
        QFETCH(QString, dec);
        QFETCH(QString, thou);
        QFETCH(QStringList, lines);
        // Starting from the Italian set keeps the currency fields matching, so the rows need no
        // "valuta" lines.
        RegionalFormats f = italianRegionalFormats();
        f.shortDate = shortDate;
        f.dateSeparator = sep;
        f.decimal = dec;
        f.thousands = thou;
        QCOMPARE(differenzeFormati(f), lines);
    }

    // What the check reads: the program's own formats, which are Italian, so the
    // check passes; a formatter that drifted would be reported.
    void programFormats()
    {
        QVERIFY(differenzeFormati(readRegionalFormats()).isEmpty());
        // The formats are worked out from formatted samples: "02/03/01" is read as mm/dd/yy,
        // "1,234.5" gives "." and "," for numbers, and "1234.50" gives "." and no thousands
        // separator for currency.
        QCOMPARE(differenzeFormati(regionalFormatsFromSamples("02/03/01", "1,234.5", "1234.50")),
                 QStringList({"- Data breve: trovato [mm/dd/yy] richiesto [gg/mm/aaaa]",
                              "- Decimale numeri: trovato [.] richiesto [,]",
                              "- Migliaia numeri: trovato [,] richiesto [.]",
                              "- Decimale valuta: trovato [.] richiesto [,]",
                              "- Migliaia valuta: trovato [] richiesto [.]"}));
    }

    void reportLayout()
    {
        const QString r = rapportoFormati({"- A", "- B"});
        QVERIFY(r.startsWith("ATTENZIONE: Rilevati separatori non corretti per date e numeri!\r\n\r\n"));
        // Each difference ends with a bare \r and the list is closed by \r\n, hence \r\r\n after
        // the last one.
        QVERIFY(r.contains("richiesti:\r\n- A\r- B\r\r\nPer il corretto funzionamento"));
        QVERIFY(r.endsWith("Se si prosegue senza correggere, la dichiarazione risulterà ERRATA."));
        QVERIFY(rapportoFormati({}).isEmpty());
    }

    void mismatchShowsIconAndReportOnce()
    {
        RegionalFormats f = italianRegionalFormats();
        // Only the number decimal changes; the currency one stays Italian, so a single difference
        // is expected.
        f.decimal = ".";
        setRegionalFormatsOverride(f);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QCOMPARE(msgs.boxes().size(), 1);
        // A copy, which stays valid when the click below adds a second record.
        const MsgRecord box = msgs.boxes().first();
        QVERIFY(box.text.contains("- Decimale numeri: trovato [.] richiesto [,]"));
        QCOMPARE(box.icon, vbCritical);
        QCOMPARE(box.title, QStringLiteral("Qub 2026"));
        QVERIFY(m->avvisoFormatiVisibile());
        QCOMPARE(m->panel(3)->toolTip(), QStringLiteral("Errore Formati: Clicca per dettagli"));
        QCOMPARE(m->m_strLastErrFormato, box.text);
        // A click on panel 3 shows the report again.
        m->clickPannello(3);
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes().last().title, QStringLiteral("Dettaglio Anomalie Formato"));
        QCOMPARE(msgs.boxes().last().text, box.text);
        // The home page coming back does not check again.
        QVERIFY(cambiaForm(1));
        showLogo();
        // Lets queued events run first, so that a box opened by a delayed check would be counted.
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 2);
    }

    // Started on a machine whose locale is not Italian, with a fresh program folder:
    // the main window shows and no message box opens.
    void noAlarmOnAnotherLocale_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8");
    }
    void noAlarmOnAnotherLocale()
    {
        QFETCH(QByteArray, lang);
        clearRegionalFormatsOverride();
        const QByteArray saved = qgetenv("LANG"), savedAll = qgetenv("LC_ALL");
        qputenv("LANG", lang);
        qputenv("LC_ALL", lang);
        // Reads the environment, so it must follow both qputenv calls; LC_ALL takes precedence
        // over LANG.
        std::setlocale(LC_ALL, "");
        QTemporaryDir dir;
        ScriptedMessages msgs;
        // A fresh program folder: the database the program offers, no settings file.
        QVERIFY(QFile::copy(fixture::shippedDb(), dir.filePath("Qub2026.db")));
        // QFile::copy carries the permissions over, and a read-only source would give a database
        // that cannot be written.
        QFile(dir.filePath("Qub2026.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The result is kept and compared only after the locale is restored, since a failing
        // QCOMPARE returns at once and would leave the changed locale to later tests.
        const int rc = shelltest::start({}, dir.path());
        QCoreApplication::processEvents();
        qputenv("LANG", saved);
        qputenv("LC_ALL", savedAll);
        std::setlocale(LC_ALL, "C");
        QCOMPARE(rc, -1);
        mainForm *m = mainForm::instance();
        QVERIFY(m && m->isVisible());
        // Proves that the check ran, so the missing warning means matching formats and not a
        // skipped check.
        QVERIFY(Logo::formatiControllati());
        QVERIFY(!m->avvisoFormatiVisibile());
        QVERIFY(m->m_strLastErrFormato.isEmpty());
        QCOMPARE(msgs.boxes().size(), 0);
    }

    void matchHidesIcon()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QVERIFY(Logo::formatiControllati());
        QVERIFY(!m->avvisoFormatiVisibile());
        QVERIFY(m->m_strLastErrFormato.isEmpty());
        // With no stored report, a click on the panel opens nothing.
        m->clickPannello(3);
        QCOMPARE(msgs.boxes().size(), 0);
    }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
