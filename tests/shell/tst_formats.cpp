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

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void init() { Logo::resetControlloFormati(); setModalRunner([](QDialog *) { return 0; }); }
    void cleanup() { shelltest::quit(); clearRegionalFormatsOverride(); }

    void differences_data()
    {
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("thou");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("italian") << "dd/MM/yyyy" << "/" << "," << "." << QStringList();
        QTest::newRow("capitals pass") << "DD/MM/YYYY" << "/" << "," << "." << QStringList();
        QTest::newRow("short day") << "d/M/yyyy" << "/" << "," << "."
                                   << QStringList{"- Data breve: trovato [d/m/yyyy] richiesto [gg/mm/aaaa]"};
        QTest::newRow("decimal point") << "dd/MM/yyyy" << "/" << "." << "."
                                       << QStringList{"- Decimale numeri: trovato [.] richiesto [,]"};
        QTest::newRow("C locale") << "MM/dd/yy" << "/" << "." << ""
                                  << QStringList{"- Data breve: trovato [mm/dd/yy] richiesto [gg/mm/aaaa]",
                                                 "- Decimale numeri: trovato [.] richiesto [,]",
                                                 "- Migliaia numeri: trovato [] richiesto [.]"};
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
        RegionalFormats f = italianRegionalFormats();
        f.shortDate = shortDate;
        f.dateSeparator = sep;
        f.decimal = dec;
        f.thousands = thou;
        QCOMPARE(differenzeFormati(f), lines);
    }

    void posixLocales()
    {
        // An Italian desktop passes, the C locale does not.
        QVERIFY(differenzeFormati(regionalFormatsFromPosix("%d/%m/%Y", ",", ".", ",", ".")).isEmpty());
        QCOMPARE(differenzeFormati(regionalFormatsFromPosix("%m/%d/%y", ".", "", "", "")).size(), 5);
    }

    void reportLayout()
    {
        const QString r = rapportoFormati({"- A", "- B"});
        QVERIFY(r.startsWith("ATTENZIONE: Rilevati separatori non corretti per date e numeri!\r\n\r\n"));
        QVERIFY(r.contains("richiesti:\r\n- A\r- B\r\r\nPer il corretto funzionamento"));
        QVERIFY(r.endsWith("Se si prosegue senza correggere, la dichiarazione risulterà ERRATA."));
        QVERIFY(rapportoFormati({}).isEmpty());
    }

    void mismatchShowsIconAndReportOnce()
    {
        RegionalFormats f = italianRegionalFormats();
        f.decimal = ".";
        setRegionalFormatsOverride(f);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QCOMPARE(msgs.boxes().size(), 1);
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
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 2);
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
        m->clickPannello(3);
        QCOMPARE(msgs.boxes().size(), 0);
    }
};

QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
