#include "filtriProgramma.h"
#include "tastoTenuto.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct Voce {
    QPointer<QObject> filtro;
    quint64 ordine = 0;   // when it was added: the later, the greater
    bool anchediNessuno = false;
};

// The filters of the program, the one added last first.
std::vector<Voce> &voci()
{
    static std::vector<Voce> v;
    return v;
}

quint64 prossimo = 0;

// The one filter the program installs on the application.
class Distributore : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Every key is noted first, whatever a filter then does with it (the key guard keeps
        // the releases): the rule of the key held down sees them all.
        tastoTenuto::segna(o, e);
        // A press nobody takes reaches no control, and no shortcut: its ShortcutOverride is
        // taken as the control's own key, then the press itself is kept here, where the
        // window hands it to its control (a filter that sees them judges it there).
        const QEvent::Type tipo = e->type();
        const bool diNessuno = (tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride) &&
                               tastoTenuto::diNessuno(static_cast<QKeyEvent *>(e));
        if (diNessuno && !o->isWidgetType()) return false;
        // Walked by the order of addition, not by position: a filter added while one of
        // them runs comes after `sotto` and is not asked for this event, and one removed
        // meanwhile is simply not found. The list is read again after each call, as the
        // call may have changed it.
        quint64 sotto = std::numeric_limits<quint64>::max();
        for (;;) {
            QObject *f = nullptr;
            for (const Voce &v : voci()) {
                if (v.ordine >= sotto) continue;
                sotto = v.ordine;
                f = v.filtro.data();
                if (f && (!diNessuno || v.anchediNessuno)) break;
                f = nullptr;
            }
            if (!f) break;
            if (!f->eventFilter(o, e)) continue;
            if (!diNessuno) return true;
            break;
        }
        if (!diNessuno) return false;
        e->accept();
        return true;
    }
};

void installa()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new Distributore(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installa)

namespace filtriProgramma {

void aggiungi(QObject *filtro, Tasti tasti)
{
    if (!filtro) return;
    togli(filtro);
    auto &v = voci();
    v.insert(v.begin(), Voce{filtro, ++prossimo, tasti == Tasti::AncheDiNessuno});
}

void togli(QObject *filtro)
{
    auto &v = voci();
    v.erase(std::remove_if(v.begin(), v.end(), [filtro](const Voce &x) { return !x.filtro || x.filtro == filtro; }),
            v.end());
}

} // namespace filtriProgramma
