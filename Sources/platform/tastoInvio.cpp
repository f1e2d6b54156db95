// Enter on the button that has the focus (tastoInvio.h).
#include "tastoInvio.h"
#include "filtriProgramma.h"
#include "tastoTenuto.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace tastoInvio {

Invio giudica(const QKeyEvent *e)
{
    if (e->type() != QEvent::KeyPress) return Invio::Nessuno;
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return Invio::Nessuno;
    // Ctrl, Shift, Alt or Meta with it is another command, the window's or none.
    if (e->modifiers() & ~Qt::KeypadModifier) return Invio::Nessuno;
    return Invio::Premi;
}

namespace {

// The push or tool button (not a check box, not an option) that Enter presses, or null.
QAbstractButton *pulsanteDi(QObject *o)
{
    if (!o->isWidgetType()) return nullptr;
    if (!qobject_cast<QPushButton *>(o) && !qobject_cast<QToolButton *>(o)) return nullptr;
    return static_cast<QAbstractButton *>(o);
}

// Space held down on a Qt button (a push or tool button, a check box, an option): the presses
// the key repeats do not put the button down again, so that it is pressed once, at the
// first release the window system tells (Qt presses it at the release of Space).
bool spazioRipetuto(QObject *o, const QKeyEvent *k)
{
    if (k->key() != Qt::Key_Space || !o->isWidgetType() || !qobject_cast<QAbstractButton *>(o)) return false;
    if (o != QApplication::focusWidget()) return false;
    return tastoTenuto::ripetuto(k);
}

class PremiConInvio : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        if (spazioRipetuto(o, static_cast<QKeyEvent *>(e))) return true;
        QAbstractButton *b = pulsanteDi(o);
        // The key as it reaches the button with the focus (the filter sees it again at each
        // parent it is handed on to, and a key sent to another widget is not the user's
        // Enter on the button).
        if (!b || b != QApplication::focusWidget()) return false;
        if (qobject_cast<QMessageBox *>(b->window())) return false;
        const Invio invio = giudica(static_cast<QKeyEvent *>(e));
        if (invio == Invio::Nessuno || !b->isEnabled() || !b->isVisible()) return false;
        // Held down by Space meanwhile, it is pressed when Space is released: not twice.
        if (!b->isDown()) b->click();
        return true;
    }
};

} // namespace

void installa()
{
    static QPointer<QObject> filtro;
    QCoreApplication *app = QCoreApplication::instance();
    if (filtro || !qobject_cast<QApplication *>(app)) return;
    filtro = new PremiConInvio(app);
    filtriProgramma::aggiungi(filtro);
}

} // namespace tastoInvio
