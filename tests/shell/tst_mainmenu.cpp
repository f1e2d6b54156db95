// The main window's frame: the whole menu tree (order, captions with their access
// keys, shortcuts, hidden entries), what each entry opens, the development keys, the
// help file, and the window kept maximized outside development mode.
#include <QtTest>
#include <QMenuBar>
#include <QMenu>
#include <QDialog>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include "shellTest.h"
#include "appMain.h"
#include "mainForm.h"
#include "Logo.h"
#include "Connetti.h"
#include "Registra.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "localeinfo.h"
#include "msgservice.h"

namespace {
// Every entry of a menu, depth first: "parent > caption [shortcut] (hidden)"; a
// separator reads "-".
void walk(QMenu *menu, const QString &parent, QStringList &out)
{
    // A submenu's own line comes before its entries, and the recursion passes down only that
    // submenu's caption, so each line names its immediate menu and not the whole path:
    // "Comunicazione &rifiuti > Scheda &RIF - Rifiuti", without "&Schede" in front.
    for (QAction *a : menu->actions()) {
        QString line = parent + QStringLiteral(" > ") + (a->isSeparator() ? QStringLiteral("-") : a->text());
        // QKeySequence::toString() gives the portable form by default, so the text reads "Ctrl+F1"
        // whatever the language of the system.
        if (!a->shortcut().isEmpty()) line += QStringLiteral(" [") + a->shortcut().toString() + QLatin1Char(']');
        // This reads the action's own flag: the entries of a hidden menu don't get the mark unless
        // they are hidden themselves.
        if (!a->isVisible()) line += QStringLiteral(" (hidden)");
        out << line;
        if (a->menu()) walk(a->menu(), a->text(), out);
    }
}

// Records the file URLs handed to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must stay a slot with this name and a QUrl argument, because QDesktopServices finds it by
    // the string "open" when a file URL is to be opened.
    void open(const QUrl &u) { urls << u; }
};
}

// Each test builds its own main window through startWith() and cleanup() takes it down after every
// data row, so what passes from one test to the next is only the temporary folder and the database
// made in it by initTestCase().
class TestMainMenu : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString dbPath;
    // Ids of the forms asked for since the last startWith(), in order. Tests compare the whole
    // list, so a form opened twice fails as surely as one not opened.
    QList<int> opened;

    void startWith(const QStringList &args)
    {
        opened.clear();
        mainForm::cancellaRegistro();
        registraFinestreCore();
        // These handlers are registered after the core ones and only note the id, so triggering an
        // entry adds a number to the list in place of showing a window. The id is copied into the
        // lambda because the handler runs long after the loop variable is gone.
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 105, 106, 107, 108})
            mainForm::registraForm(id, [this, id] { opened << id; });
        shelltest::writeIni(dir.path(), dbPath, QString(), 0);
        // On any other result QCOMPARE records a failure and leaves startWith(), so the lines
        // below run only after a start that returned -1.
        QCOMPARE(shelltest::start(args, dir.path()), -1);
        qub->Sa1ID = 1;    // a current declaration: everything enabled
        // The declaration was set after the start, so the menu has to be brought up to date with
        // it. QAction::trigger() does nothing on a disabled action, and the tests depend on their
        // entries answering.
        mainForm::instance()->abilitaMenu();
    }

private slots:
    void initTestCase()
    {
        shelltest::setUpCase();
        dbPath = shelltest::makeCurrent(dir.path(), "ACME SRL");
    }
    void cleanup()
    {
        shelltest::tearDown();
        // A failed check returns from the test at once and skips its own unset call, while the
        // catcher is a local of that test. Unsetting here as well keeps a handler from pointing to
        // a destroyed object in the next test.
        QDesktopServices::unsetUrlHandler("file");
    }

    void wholeMenuTree()
    {
        ScriptedMessages msgs;
        startWith({});
        QStringList got;
        for (QAction *top : mainForm::instance()->menuBar()->actions()) {
            // walk() writes only what is inside a menu, so the captions of the bar itself are
            // added here.
            got << QStringLiteral("bar > ") + top->text() + (top->isVisible() ? QString() : QStringLiteral(" (hidden)"));
            // Each action of the bar must have a menu, since walk() uses the pointer without
            // testing it.
            walk(top->menu(), top->text(), got);
        }
        const QStringList expected = {
            "bar > &Schede",
            "&Schede > &SA1 - Sezione anagrafica",
            "&Schede > SA-&AUT - Autorizzazioni",
            "&Schede > SA-RIC - Riciclaggio",
            "&Schede > -",
            "&Schede > Comunicazione &rifiuti",
            "Comunicazione &rifiuti > Scheda &RIF - Rifiuti",
            "Comunicazione &rifiuti > Scheda &Materiali secondari",
            "Comunicazione &rifiuti > Scheda &INT - Intermediazione",
            "&Schede > -",
            "&Schede > Comunicazione &veicoli fuori uso",
            "Comunicazione &veicoli fuori uso > Scheda &AUT - Autodemolitore",
            "Comunicazione &veicoli fuori uso > Scheda &ROT - Rottamatore",
            "Comunicazione &veicoli fuori uso > Scheda &FRA - Frantumatore",
            "&Schede > -",
            "&Schede > Comunicazione &Imballaggi",
            "&Schede > -",
            "&Schede > Comunicazione RA&EE",
            "Comunicazione RA&EE > Scheda &TRA - Trattamento",
            "Comunicazione RA&EE > Scheda &CR - Centri di raccolta",
            "&Schede > -",
            "&Schede > &Chiudi",
            "bar > &Utilità",
            "&Utilità > &Verifica dati inseriti",
            "&Utilità > -",
            "&Utilità > &Esportazioni",
            "&Esportazioni > &Lista delle esportazioni effettuate",
            "&Esportazioni > -",
            "&Esportazioni > &Estrazione delle dichiarazioni",
            "&Utilità > &Importazioni",
            "&Importazioni > &Dichiarazioni QUB anno corrente",
            "&Importazioni > -",
            "&Importazioni > &Anagrafiche anno precedente",
            "&Utilità > -",
            "&Utilità > &Registra utente",
            "&Utilità > &Collega archivi",
            "bar > Stam&pe",
            "Stam&pe > &Dichiarazione",
            "Stam&pe > -",
            "Stam&pe > &Elenco dichiarazioni",
            "bar > &?",
            "&? > &Help",
            "&? > &Cerca nell'help... (hidden)",
            "&? > -",
            "&? > &Informazioni su...",
            "bar > Sviluppo (hidden)",
            "Sviluppo > SezAnag [F2]",
            "Sviluppo > Scheda RIF [F3]",
            "Sviluppo > Scheda INT [F4]",
            "Sviluppo > Scheda VFU AUT [F5]",
            "Sviluppo > Scheda VFU ROT [F6]",
            "Sviluppo > Scheda VFU FRA [F7]",
            "Sviluppo > Scheda RAEE TRA [F8]",
            "Sviluppo > Scheda RAEE CR [F9]",
            "Sviluppo > Scheda IMB [F11]",
            "Sviluppo > Verifica [F12]",
            "Sviluppo > Esporta [Ctrl+F1]",
            "Sviluppo > Importa [Ctrl+F2]",
            "Sviluppo > Scheda MAT [Ctrl+F3]",
        };
        // Order counts as much as content. For lists QCOMPARE reports the first index that
        // differs, or the two sizes, which points to the entry that was moved or added.
        QCOMPARE(got, expected);
    }

    // Each entry opens the form with its id; the development entries do what the
    // entry they copy does.
    void entriesOpenTheirForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // The index goes to voce() with the name and is neither a form id nor derived from one:
        // "sms" 2 opens form 13, "sms" 10 opens form 11. Names that stand for a single entry use
        // -1.
        QTest::addColumn<int>("id");
        QTest::newRow("sms0") << "sms" << 0 << 1;
        QTest::newRow("sms1") << "sms" << 1 << 2;
        QTest::newRow("sms2") << "sms" << 2 << 13;
        QTest::newRow("smRIF") << "smRIF" << -1 << 4;
        QTest::newRow("smMat") << "smMat" << -1 << 3;
        QTest::newRow("smINT") << "smINT" << -1 << 5;
        QTest::newRow("smAUT") << "smAUT" << -1 << 6;
        QTest::newRow("smROT") << "smROT" << -1 << 7;
        QTest::newRow("smFRA") << "smFRA" << -1 << 8;
        QTest::newRow("sms10") << "sms" << 10 << 11;
        QTest::newRow("smTRA") << "smTRA" << -1 << 9;
        QTest::newRow("smCR") << "smCR" << -1 << 10;
        QTest::newRow("sme0") << "sme" << 0 << 12;
        QTest::newRow("smI0") << "smI" << 0 << 105;
        QTest::newRow("smp0") << "smp" << 0 << 107;
        QTest::newRow("smp10") << "smp" << 10 << 108;
        // For "smSviluppo" the index is the position in the development menu counted from 0, as
        // listed in wholeMenuTree(): F11 comes ninth, so it is 8, and Ctrl+F3 is 12. The ids
        // repeat those of the normal entries, for example F3 and "smRIF" both give 4.
        QTest::newRow("F2") << "smSviluppo" << 0 << 1;
        QTest::newRow("F3") << "smSviluppo" << 1 << 4;
        QTest::newRow("F4") << "smSviluppo" << 2 << 5;
        QTest::newRow("F5") << "smSviluppo" << 3 << 6;
        QTest::newRow("F6") << "smSviluppo" << 4 << 7;
        QTest::newRow("F7") << "smSviluppo" << 5 << 8;
        QTest::newRow("F8") << "smSviluppo" << 6 << 9;
        QTest::newRow("F9") << "smSviluppo" << 7 << 10;
        QTest::newRow("F11") << "smSviluppo" << 8 << 11;
        QTest::newRow("Ctrl+F2") << "smSviluppo" << 11 << 105;
        QTest::newRow("Ctrl+F3") << "smSviluppo" << 12 << 3;
    }
    void entriesOpenTheirForms()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, id);
        ScriptedMessages msgs;
        startWith({"Sviluppo"});
        // The action is fired directly, without opening its menu or pressing its key; the keyboard
        // paths have their own tests below.
        mainForm::instance()->voce(name, index)->trigger();
        QCOMPARE(opened, QList<int>{id});
    }

    // Every entry of a menu is reached with its access key, each one its own in its menu
    // (the development menu, which has keys, and "SA-RIC - Riciclaggio" have none).
    void accessKeysUniqueInTheirMenu()
    {
        ScriptedMessages msgs;
        startWith({});
        // A std::function held by name, and captured by reference, lets the lambda call itself for
        // submenus.
        std::function<void(QMenu *)> controlla = [&](QMenu *menu) {
            QStringList visti;
            for (QAction *a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                // The submenu gets a fresh list, so the same letter may serve in two menus: A
                // belongs to "SA-&AUT" in "&Schede" and again to "Scheda &AUT" one level down.
                if (a->menu()) controlla(a->menu());
                const QString t = a->text();
                const qsizetype i = t.indexOf(QLatin1Char('&'));
                // A caption with no ampersand, or with one as its last character, has no letter to
                // offer; only the one exact caption below may be like that.
                if (i < 0 || i + 1 >= t.size()) {
                    QVERIFY2(t == QLatin1String("SA-RIC - Riciclaggio"), qPrintable(t + QStringLiteral(": no access key")));
                    continue;
                }
                // Case is levelled because access keys ignore it: "Comunicazione &rifiuti" gives R
                // and would clash with an "&R". In "Comunicazione RA&EE" the ampersand is at 16,
                // so the key is the E at 17.
                const QString k = t.mid(i + 1, 1).toUpper();
                QVERIFY2(!visti.contains(k), qPrintable(menu->title() + QStringLiteral(": ") + k + QStringLiteral(" twice")));
                visti << k;
            }
        };
        // With no arguments the development menu is hidden, so the visibility test leaves it out
        // here. The captions of the bar are not compared with each other.
        for (QAction *a : mainForm::instance()->menuBar()->actions())
            if (a->menu() && a->isVisible()) controlla(a->menu());
    }

    // "Stampe" > "Elenco dichiarazioni" with the keyboard: Alt+P opens the menu, E chooses it.
    void printListByKeyboard()
    {
        ScriptedMessages msgs;
        startWith({});
        mainForm *m = mainForm::instance();
        m->activateWindow();
        // Access keys and shortcuts are matched only in the active window, and activation arrives
        // through the event loop, so keys sent earlier could be lost.
        QVERIFY(QTest::qWaitForWindowActive(m));
        // A real keystroke goes to the widget with the focus, so the test sends it there and falls
        // back on the window when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, Qt::Key_P, Qt::AltModifier);
        QMenu *menu = m->voce(QStringLiteral("mmPrint"))->menu();
        QTRY_VERIFY(menu->isVisible());
        // Inside an open menu the letter alone is enough, without Alt.
        QTest::keyClick(menu, Qt::Key_E);
        QTRY_COMPARE(opened, QList<int>{108});
        QVERIFY(!menu->isVisible());
    }

    // The development keys work in development mode only.
    void developmentKeys_data()
    {
        QTest::addColumn<bool>("development");
        QTest::newRow("normal") << false;
        QTest::newRow("Sviluppo") << true;
    }
    void developmentKeys()
    {
        QFETCH(bool, development);
        ScriptedMessages msgs;
        startWith(development ? QStringList{"Sviluppo"} : QStringList());
        mainForm *m = mainForm::instance();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        QTest::keyClick(m, Qt::Key_F2);
        QTest::keyClick(m, Qt::Key_F3, Qt::ControlModifier);
        // F2 stands for form 1 and Ctrl+F3 for form 3, in the order pressed. The parentheses
        // around the braced list keep its comma from splitting the macro's arguments.
        QCOMPARE(opened, development ? (QList<int>{1, 3}) : QList<int>());
    }

    // The registration and the linking entries reach their windows through the
    // dialog coordinator; the about box switches no form.
    void toolsOfTheUtilitiesMenu()
    {
        ScriptedMessages msgs;
        startWith({});
        QStringList shown;
        // The runner takes the place of running the dialog: it notes the title and answers as if
        // the user had cancelled, so trigger() returns without waiting for anybody.
        setModalRunner([&](QDialog *d) { shown << d->windowTitle(); return int(QDialog::Rejected); });
        mainForm *m = mainForm::instance();
        m->voce("smu", 20)->trigger();
        QCOMPARE(formCorrente, 100);
        m->voce("smu", 21)->trigger();
        QCOMPARE(formCorrente, 100);
        m->voce("smh", 3)->trigger();
        QCOMPARE(shown, (QStringList{"Registrazione dati utente", "Collega archivi", "Informazioni su QUB  2026"}));
        QVERIFY(m->logo());
    }

    // A modal window opened from the menu, once closed, leaves the main window active
    // again: the next key reaches it (a display without a window manager would leave no
    // window active).
    void mainWindowActiveAfterAModalWindow_data()
    {
        QTest::addColumn<int>("voce");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("Informazioni su...") << 3 << "Informazioni su QUB  2026";
        QTest::newRow("Collega archivi") << 21 << "Collega archivi";
    }
    void mainWindowActiveAfterAModalWindow()
    {
        QFETCH(int, voce);
        QFETCH(QString, titolo);
        ScriptedMessages msgs;
        startWith({});
        // An empty runner leaves the dialog to run for real, which this test needs in order to see
        // the activation move away and back.
        setModalRunner({});
        mainForm *m = mainForm::instance();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        QString visto;
        // Has to be set before trigger(), which doesn't return while the modal window is open. The
        // timer fires inside the dialog's own event loop, notes the title and sends Escape, which
        // rejects a QDialog and lets trigger() return.
        QTimer::singleShot(0, [&visto] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                visto = w->windowTitle();
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        m->voce(voce == 3 ? "smh" : "smu", voce)->trigger();
        QCOMPARE(visto, titolo);
        QVERIFY(!QApplication::activeModalWidget());
        // The window system hands the activation back in its own time, so this is polled and not
        // checked once.
        QTRY_COMPARE(QApplication::activeWindow(), m);
    }

    // The help file is handed to the desktop only when it is in the program folder.
    void helpOpensTheFileWhenPresent_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("index");
        QTest::newRow("absent, Help") << false << 0;
        QTest::newRow("present, Help") << true << 0;
        QTest::newRow("present, hidden search") << true << 1;
    }
    void helpOpensTheFileWhenPresent()
    {
        QFETCH(bool, present);
        QFETCH(int, index);
        ScriptedMessages msgs;
        const QString chm = dir.path() + QStringLiteral("/Qub2026.chm");
        // Starts each row from a known state; when there is no file the call just returns false,
        // which is ignored.
        QFile::remove(chm);
        // An empty file will do, because only its presence matters. It is closed at the end of
        // this block, before the program starts.
        if (present) {
            QFile f(chm);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        UrlCatcher catcher;
        // From here file URLs reach the catcher and no external viewer is started.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        startWith({});
        // Counted after the start, so that boxes shown while starting don't weigh on the
        // comparison below.
        const int boxes = msgs.boxes().size();
        mainForm::instance()->voce("smh", index)->trigger();
        QCOMPARE(catcher.urls, present ? QList<QUrl>{QUrl::fromLocalFile(qub->helpFile())} : QList<QUrl>());
        QCOMPARE(msgs.boxes().size(), boxes);   // nothing reported either way
        QDesktopServices::unsetUrlHandler("file");
        QFile::remove(chm);
    }

    // Outside development mode a restored window is maximized again at once; in
    // development mode it keeps its size.
    void restoredWindowIsMaximizedAgain_data()
    {
        QTest::addColumn<bool>("development");
        QTest::newRow("normal") << false;
        QTest::newRow("Sviluppo") << true;
    }
    void restoredWindowIsMaximizedAgain()
    {
        QFETCH(bool, development);
        ScriptedMessages msgs;
        startWith(development ? QStringList{"Sviluppo"} : QStringList());
        mainForm *m = mainForm::instance();
        m->showNormal();
        // What the window does at its change of state it has done, or posted, before this
        // mark: it waits behind it.
        bool dopo = false;
        QMetaObject::invokeMethod(m, [&dopo] { dopo = true; }, Qt::QueuedConnection);
        // Running the event loop up to the mark gives the window its chance to react. Without it
        // the development row would pass at once, even if the window were about to be maximized.
        QTRY_VERIFY(dopo);
        if (development) QVERIFY(!m->isMaximized());
        else QTRY_VERIFY(m->isMaximized());
    }

    // The home page cannot be closed by the user.
    void homePageHasNoCloseBox()
    {
        ScriptedMessages msgs;
        startWith({});
        mainForm *m = mainForm::instance();
        Logo *l = m->logo();
        QVERIFY(l);
        // QMdiArea wraps the page in a QMdiSubWindow, and it is this wrapper that carries the
        // frame and its buttons.
        auto *sub = qobject_cast<QMdiSubWindow *>(l->parentWidget());
        QVERIFY(sub);
        // A frameless subwindow draws no title bar, so the close button flag may stay set in that
        // case.
        QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint) || (sub->windowFlags() & Qt::FramelessWindowHint));
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        sub->setFocus();
        // Ctrl+F4 is the usual key for closing an MDI subwindow, tried here because a missing
        // button doesn't by itself rule out the keyboard.
        QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
        // A closed subwindow may be deleted through deleteLater(). Carrying out the pending
        // deletions of all objects now makes sure that a page that did close is gone before logo()
        // is asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m->logo());
        QCOMPARE(formCorrente, 100);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
