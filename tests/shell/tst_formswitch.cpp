// Form switching: cambiaForm and showLogo with sheets registered by id.
#include <QtTest>
#include <QDialog>
#include <QStatusBar>
#include <QCloseEvent>
#include "shellTest.h"
#include "mainForm.h"
#include "Logo.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "localeinfo.h"
#include "msgservice.h"

namespace {
// A sheet as the other libraries build them: stores its id at load and shows the
// home page at unload; refuses to close while it has changes, except while the
// switcher closes everything.
class FakeSheet : public QWidget {
public:
    explicit FakeSheet(int id) { formCorrente = id; setWindowTitle(mainForm::titoloForm(id)); }
    bool changed = false;
    static int unloads;
protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (changed && chiusuraForms != 2) { e->ignore(); return; }
        ++unloads;
        e->accept();
        showLogo();
    }
};
int FakeSheet::unloads = 0;

FakeSheet *openSheet(int id)
{
    auto *s = new FakeSheet(id);
    mainForm::instance()->mostraFiglio(s);
    return s;
}
}

class TestFormSwitch : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString dbPath;
private slots:
    void initTestCase()
    {
        shelltest::setUpCase();
        dbPath = shelltest::makeCurrent(dir.path(), "ACME SRL");
    }
    void init()
    {
        ScriptedMessages msgs;
        FakeSheet::unloads = 0;
        mainForm::cancellaRegistro();
        registraFinestreCore();
        mainForm::registraForm(1, [] { openSheet(1); });
        mainForm::registraForm(4, [] { openSheet(4); });
        mainForm::registraForm(12, [] { openSheet(12); });
        shelltest::writeIni(dir.path(), dbPath, QString(), 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        qub->Sa1ID = 1;    // everything enabled
        mainForm::instance()->abilitaMenu();
    }
    void cleanup() { shelltest::quit(); }

    // cambiaForm from the home page: what it answers and whether the home page is
    // closed (and, for a tool after something other than the home page, shown anew).
    void switchTable_data()
    {
        QTest::addColumn<int>("current");   // formCorrente before
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("homeKept");  // the same home page object stays
        QTest::addColumn<bool>("homeShown"); // a home page is shown afterwards
        QTest::addColumn<int>("after");      // formCorrente afterwards
        QTest::newRow("home, same") << 100 << 100 << false << true << true << 100;
        QTest::newRow("home, sheet") << 100 << 1 << true << false << false << 100;
        QTest::newRow("home, tool") << 100 << 107 << true << true << true << 100;
        QTest::newRow("after verification, tool") << 101 << 107 << true << false << true << 100;
        QTest::newRow("after verification, verification") << 101 << 101 << false << true << true << 101;
        QTest::newRow("after verification, sheet") << 101 << 4 << true << false << false << 101;
    }
    void switchTable()
    {
        QFETCH(int, current);
        QFETCH(int, id);
        QFETCH(bool, result);
        QFETCH(bool, homeKept);
        QFETCH(bool, homeShown);
        QFETCH(int, after);
        mainForm *m = mainForm::instance();
        QPointer<Logo> home = m->logo();
        QVERIFY(home);
        formCorrente = current;
        QCOMPARE(cambiaForm(id), result);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!home.isNull() && m->logo() == home, homeKept);
        QCOMPARE(m->logo() != nullptr, homeShown);
        QCOMPARE(formCorrente, after);
        QCOMPARE(chiusuraForms, 0);
    }

    void sheetReplacesHomeAndHomeComesBack()
    {
        mainForm *m = mainForm::instance();
        QVERIFY(m->logo());
        m->voce("sms", 0)->trigger();
        QCOMPARE(formCorrente, 1);
        QVERIFY(!m->logo());
        QCOMPARE(m->formCaricati().size(), 1);
        // The same sheet again: nothing happens.
        QWidget *sheet = m->formCaricati().first();
        QVERIFY(!cambiaForm(1));
        m->voce("sms", 0)->trigger();
        QCOMPARE(m->formCaricati(), QList<QWidget *>{sheet});
        // The sheet closes by itself: the home page is back.
        sheet->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m->logo());
        QCOMPARE(formCorrente, 100);
        QCOMPARE(m->formCaricati().size(), 1);
    }

    void changedSheetIsClosedWithoutQuestion()
    {
        mainForm *m = mainForm::instance();
        m->voce("sms", 0)->trigger();
        static_cast<FakeSheet *>(m->formCaricati().first())->changed = true;
        openSheet(1);   // a docked window below it
        m->voce("smRIF")->trigger();
        QCOMPARE(FakeSheet::unloads, 2);
        QCOMPARE(formCorrente, 4);
        QCOMPARE(m->formCaricati().size(), 1);
        QCOMPARE(chiusuraForms, 0);
    }

    void toolOverHomeClosesNothing()
    {
        mainForm *m = mainForm::instance();
        QWidget *home = m->logo();
        QVERIFY(cambiaForm(107));
        QCOMPARE(m->logo(), home);
        QCOMPARE(formCorrente, 100);
    }

    void toolOverSheetBringsHomeBack()
    {
        mainForm *m = mainForm::instance();
        m->voce("sms", 0)->trigger();
        QVERIFY(cambiaForm(107));
        QVERIFY(m->logo());
        QCOMPARE(formCorrente, 100);
        QCOMPARE(m->formCaricati().size(), 1);
    }

    void missingSheetSaysSoAndShowsHome()
    {
        mainForm *m = mainForm::instance();
        m->voce("sms", 10)->trigger();    // packaging: not built in this program
        QCOMPARE(m->statusBar()->currentMessage(), mainForm::msgNonDisponibile(11));
        QVERIFY(m->statusBar()->currentMessage().contains("Scheda IMB"));
        QVERIFY(m->logo());
        QCOMPARE(formCorrente, 100);
        // A tool that is not built: the same message, the home page stays.
        m->voce("smp", 0)->trigger();
        QCOMPARE(m->statusBar()->currentMessage(), mainForm::msgNonDisponibile(107));
        QVERIFY(m->logo());
    }

    void developmentShortcutsIgnoreMenuState()
    {
        mainForm *m = mainForm::instance();
        qub->Utente.clear();
        m->abilitaMenu();
        QVERIFY(!m->voce("sms", 0)->isEnabled());
        QVERIFY(m->voce("smSviluppo", 0)->isEnabled());
        m->voce("smSviluppo", 0)->trigger();
        QCOMPARE(formCorrente, 1);
    }
};

QTEST_MAIN(TestFormSwitch)
#include "tst_formswitch.moc"
