#include "filtriProgramma.h"
#include "tastoTenuto.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct Voce {
    QPointer<QObject> filtro;
    quint64 ordine = 0;   // when it was added: the later, the greater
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
        tastoTenuto::segna(e);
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
                if (f) break;
            }
            if (!f) return false;
            if (f->eventFilter(o, e)) return true;
        }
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

void aggiungi(QObject *filtro)
{
    if (!filtro) return;
    togli(filtro);
    auto &v = voci();
    v.insert(v.begin(), Voce{filtro, ++prossimo});
}

void togli(QObject *filtro)
{
    auto &v = voci();
    v.erase(std::remove_if(v.begin(), v.end(), [filtro](const Voce &x) { return !x.filtro || x.filtro == filtro; }),
            v.end());
}

} // namespace filtriProgramma
