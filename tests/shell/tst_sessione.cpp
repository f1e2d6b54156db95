// The desktop about to end the session (its request to save the work before a logout).
// When it lets the program ask, each window holding unsaved changes asks its question as
// the program's own close asks it, the module docked below a sheet first: "Sì" saves,
// "No" drops, "Annulla" keeps everything and asks the desktop to cancel the logout; once
// answered, the close that follows asks nothing, unless the user goes on working (the
// logout did not come). When it does not let the program ask, the program ends without
// questions, as on SIGTERM. The same end with a session manager that lets the program ask,
// through the toolkit's own session management on a real X server (the permission asked
// and the cancel sent to the manager): tests/schermo/tst_fineSessione.cpp.
#include <QtTest>
#include <QDialog>
#include <QSessionManager>
#include "shellTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "slxForm.h"
#include "msgservice.h"

using shelltest::domandaModulo;
using shelltest::domandaScheda;
using shelltest::Finestra;

namespace {
QStringList testi(const ScriptedMessages &m)
{
    QStringList l;
    for (const MsgRecord &b : m.boxes()) l << b.text;
    return l;
}
} // namespace

class TestSessione : public shelltest::ProvaSchedaConModulo {
    Q_OBJECT

private slots:
    void init()
    {
        Finestra::scaricamenti = 0;
        shelltest::writeIni(dir.path(), dbPath, QString(), 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        apriSchedaConModulo();
    }

    void richiestaDelDesktop_data()
    {
        QTest::addColumn<bool>("interazione");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<QStringList>("domande");   // asked, in order
        QTest::addColumn<bool>("avanti");           // the logout may go on
        QTest::addColumn<int>("salvataggi");        // of the module and the sheet together
        QTest::newRow("Sì, Sì") << true << QList<int>{vbYes, vbYes} << QStringList{domandaModulo, domandaScheda} << true << 2;
        QTest::newRow("No, No") << true << QList<int>{vbNo, vbNo} << QStringList{domandaModulo, domandaScheda} << true << 0;
        QTest::newRow("Sì, Annulla") << true << QList<int>{vbYes, vbCancel} << QStringList{domandaModulo, domandaScheda} << false
                                     << 1;
        QTest::newRow("Annulla") << true << QList<int>{vbCancel} << QStringList{domandaModulo} << false << 0;
        QTest::newRow("without interaction") << false << QList<int>{} << QStringList{} << true << 0;
    }
    void richiestaDelDesktop()
    {
        QFETCH(bool, interazione);
        QFETCH(QList<int>, risposte);
        QFETCH(QStringList, domande);
        QFETCH(bool, avanti);
        QFETCH(int, salvataggi);
        QPointer<mainForm> m = mainForm::instance();
        {
            ScriptedMessages sm;
            for (int r : risposte) sm.answer(r);
            QCOMPARE(m->chiusuraDiSessione(interazione), avanti);
            QCOMPARE(testi(sm), domande);
            QCOMPARE(MsgService::pendingAnswers(), 0);
        }
        // Nothing closes while the desktop decides.
        QVERIFY(scheda && modulo && m->isVisible());
        QCOMPARE(modulo->salvataggi + scheda->salvataggi, salvataggi);
        // The close that follows: without questions once the desktop may go on; with the
        // questions of the windows still changed after a cancelled logout.
        ScriptedMessages sm;
        if (!avanti) sm.answer(vbCancel);
        const bool chiusa = m->close();
        if (avanti) {
            QVERIFY(chiusa);
            QCOMPARE(sm.boxes().size(), 0);
            QVERIFY(!scheda && !modulo);
        } else {
            QVERIFY(!chiusa);
            QCOMPARE(sm.boxes().size(), 1);
            QVERIFY(scheda && modulo);
        }
    }

    // The questions answered, the user types on: the session did not end, and the
    // program's own close asks again.
    void sessioneNonFinita()
    {
        QPointer<mainForm> m = mainForm::instance();
        {
            ScriptedMessages sm;
            sm.answer(vbNo).answer(vbNo);
            QVERIFY(m->chiusuraDiSessione(true));
        }
        m->activateWindow();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m.data(), Qt::Key_A);
        ScriptedMessages sm;
        sm.answer(vbCancel);
        QVERIFY(!m->close());
        QCOMPARE(testi(sm), QStringList{domandaModulo});
        QVERIFY(scheda && modulo);
    }

    // The desktop's own request, as the toolkit hands it over: a session manager that
    // does not let the program ask (this platform's) gets no question, and the close
    // that follows asks nothing, as on SIGTERM.
    void segnaleDellaSessione()
    {
        auto *sessione = qApp->findChild<QSessionManager *>();
        QVERIFY(sessione);
        QVERIFY(!sessione->allowsInteraction());
        QPointer<mainForm> m = mainForm::instance();
        ScriptedMessages sm;
        emit qApp->commitDataRequest(*sessione);
        QCOMPARE(sm.boxes().size(), 0);
        QVERIFY(scheda && modulo);
        QVERIFY(m->close());
        QCOMPARE(sm.boxes().size(), 0);
        QVERIFY(!scheda && !modulo);
        QCOMPARE(modulo.isNull(), true);
    }
};

QTEST_MAIN(TestSessione)
#include "tst_sessione.moc"
