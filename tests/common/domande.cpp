#include "domande.h"
#include "msgservice.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace domande {

void finestraModale(bool restituisci)
{
    QPointer<QWidget> fuoco = QApplication::focusWidget();
    QPointer<QWidget> attiva = QApplication::activeWindow();
    {
        QDialog box;
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box)) qWarning("box not active");
    }
    if (!restituisci) return;
    if (attiva) {
        attiva->activateWindow();
        if (!QTest::qWaitForWindowActive(attiva)) qWarning("main window not active again");
    }
    if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
}

void comeVere()
{
    MsgService::setAnswerHook([](const MsgRecord &) {
        // A box that comes while the window is not active again yet is the window's
        // all the same: the window system gives the activation back to it afterwards.
        static QPointer<QWidget> ultima;
        QPointer<QWidget> fuoco = QApplication::focusWidget();
        QPointer<QWidget> attiva = QApplication::activeWindow();
        if (attiva) ultima = attiva;
        else attiva = ultima;
        finestraModale(false);
        if (attiva) attiva->activateWindow();
        if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
        return 0;
    });
}

void chiudiProgramma(QWidget *finestraPrincipale)
{
    if (!finestraPrincipale) return;
    QPointer<QWidget> m = finestraPrincipale;
    m->close();
    if (m && m->isVisible()) {
        // The close did not happen (a save its check refused, a Cancel): closed again,
        // answering No to what asks to save.
        const bool prima = MsgService::testMode();
        MsgService::setTestMode(true);
        MsgService::setAnswerHook([](const MsgRecord &r) {
            return msgstyle::answers(r.style).contains(vbNo) ? vbNo : msgstyle::defaultAnswer(r.style);
        });
        m->close();
        MsgService::setAnswerHook({});
        MsgService::setTestMode(prima);
    }
    QVERIFY2(!m || !m->isVisible(), "la finestra principale del programma non si è chiusa");
}
} // namespace domande
