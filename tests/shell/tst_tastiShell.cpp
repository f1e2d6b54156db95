// The keys of a typist in the windows of the program's frame: Enter on the focused
// "Registra" registers the user at once (it does not move the focus to "Chiudi"); the about
// box chosen from its menu with the keyboard stays up after the release of the key that
// chose it, and a key pressed while it is up closes it.
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include "slxText.h"
#include "slxButton.h"
#include "comboCom.h"
#include "shellTest.h"
#include "Registra.h"
#include "infoForm.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "sqldb.h"
#include "msgservice.h"
#include "../controls/battitura.h"

namespace {

using shelltest::mostra;

void pompa()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A key released (or pressed) as the window system hands it over: to the window that has
// the keyboard, `w`.
void manda(QWindow *w, QEvent::Type tipo, int tasto, const QString &testo)
{
    QKeyEvent e(tipo, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestTastiShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { shelltest::setUpCase(); }
    void cleanup() { shelltest::tearDown(); }

    // The registration typed as a typist types it: the fiscal code, Tab, the name, the
    // municipality chosen, then Tab on to "Registra" and Enter: the user is registered with
    // that Enter (it is not a Tab on to "Chiudi").
    void invioSuRegistra()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path()));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(qub->Utente.isEmpty());
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        battitura::accoda({{QStringLiteral("01234567897\tprima srl\t")}});
        r.selezionaComune(58, 91);
        r.segnaModifica();
        QVERIFY(r.slb[0]->isEnabled());
        // On to "Registra" with Tab, as the typist goes.
        for (int i = 0; i < 20 && QApplication::focusWidget() != r.slb[0]; ++i) battitura::accoda({{QStringLiteral("\t")}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(r.slb[0]));
        QVERIFY(msgs.boxes().isEmpty());
        battitura::accoda({{QStringLiteral("\r"), 600}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!r.slb[0]->isEnabled());
        Connection cn;
        QVERIFY(cn.open(db->qubDbFilename, true));
        QCOMPARE(cn.scalar("SELECT count(*) FROM Setup").toLong(), 1);
        QCOMPARE(cn.scalar("SELECT ragSoc FROM Setup").toString(), QStringLiteral("PRIMA SRL"));
        QCOMPARE(cn.scalar("SELECT codFisc FROM Setup").toString(), QStringLiteral("01234567897"));
        ScriptedMessages nessuna;
        r.close();
    }

    // "Informazioni su..." chosen with Enter in its menu: the release of that Enter reaches
    // the box just opened and leaves it up; a key pressed and released while it is up closes
    // it. A key held since before (its press repeated) does not: repeated as Windows does
    // (the press again, marked), or as an X server does (a release and a press at one time).
    void informazioniDaTastiera_data()
    {
        QTest::addColumn<bool>("suX");
        QTest::newRow("held, repeated as on Windows") << false;
        QTest::newRow("held, repeated as on X") << true;
    }
    void informazioniDaTastiera()
    {
        QFETCH(bool, suX);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), QStringLiteral("BIANCHI SRL")));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QVERIFY(mostra(m));
        bool aperta = false, dopoRipetuto = false, chiusa = false, vista = false;
        setModalRunner([&](QDialog *d) {
            if (!qobject_cast<infoForm *>(d)) return 0;
            vista = true;
            QTimer::singleShot(0, d, [&, d] {
                QWindow *w = d->windowHandle();
                // The Enter that chose the entry is released over the box.
                manda(w, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
                pompa();
                aperta = d->isVisible();
                // Held since before: its press repeated, then released.
                if (suX) {
                    const quint32 t = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
                    battitura::orologio() = t + 10000;
                    battitura::tenutoDaPrima({Qt::Key_Return, {}}, QStringLiteral("\r"), t, 5, d);
                } else {
                    QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                    QApplication::sendEvent(w, &ripetuto);
                    manda(w, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
                }
                pompa();
                dopoRipetuto = d->isVisible();
                // A key pressed while it is up.
                manda(w, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
                manda(w, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
                pompa();
                chiusa = !d->isVisible();
                if (d->isVisible()) d->reject();
            });
            return d->exec();
        });
        QMenu *menu = m->voce(QStringLiteral("mmInfo"))->menu();
        QVERIFY(menu);
        menu->popup(m->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(m->voce(QStringLiteral("smh"), 3));
        // The menu chooses its entry at the press of Enter.
        QTest::keyPress(menu, Qt::Key_Return);
        pompa();
        QVERIFY(vista);
        QVERIFY(aperta);
        QVERIFY(dopoRipetuto);
        QVERIFY(chiusa);
        QVERIFY(msgs.boxes().isEmpty());
    }

    // A mouse button released over the box still closes it, and a click on the pictures at
    // the bottom does not.
    void informazioniColMouse()
    {
        infoForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(&f, Qt::LeftButton, {}, f.Image2->geometry().center());
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.Label1[0], Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestTastiShell)
#include "tst_tastiShell.moc"
