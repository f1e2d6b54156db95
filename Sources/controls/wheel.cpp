#include "wheel.h"
#include "filtriProgramma.h"
#include "slxGrid.h"
#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace {

class WheelForwarder : public QObject {
public:
    explicit WheelForwarder(QWidget *frame) : QObject(frame), frame_(frame) {}
protected:
    // A turn over any widget of the frame's window. Only the delivery to the
    // innermost widget under the pointer counts (a turn that widget leaves is
    // passed on to its parents, which must not forward it again), so each
    // turn is forwarded once.
    bool inFrame(QObject *obj, const QWheelEvent *we) const
    {
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w || !frame_ || w->window() != frame_->window()) return false;
        return w->childAt(we->position().toPoint()) == nullptr;
    }
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::Wheel && inFrame(obj, static_cast<QWheelEvent *>(ev))) {
            if (slxGrid *g = focusedGrid()) {
                const auto *we = static_cast<QWheelEvent *>(ev);
                int delta = we->angleDelta().y();
                if (delta == 0) delta = we->pixelDelta().y();
                if (delta != 0) g->mouseWheel(delta);
            }
        }
        return false; // the turn goes on to the window's own handling
    }
private:
    QPointer<QWidget> frame_;
};

} // namespace

slxGrid *focusedGrid()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *g = qobject_cast<slxGrid *>(w)) return g;
    return nullptr;
}

void hookWheel(QWidget *frame)
{
    if (!frame || frame->findChild<QObject *>(QStringLiteral("qubWheelForwarder"), Qt::FindDirectChildrenOnly))
        return;
    auto *f = new WheelForwarder(frame);
    f->setObjectName(QStringLiteral("qubWheelForwarder"));
    filtriProgramma::aggiungi(f);
}

void unhookWheel(QWidget *frame)
{
    if (!frame) return;
    if (auto *f = frame->findChild<QObject *>(QStringLiteral("qubWheelForwarder"), Qt::FindDirectChildrenOnly)) {
        filtriProgramma::togli(f);
        delete f;
    }
}
