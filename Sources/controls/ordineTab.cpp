#include "ordineTab.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

namespace ordineTab {

namespace {

bool tappo(const QWidget *w) { return w->objectName().startsWith(QLatin1String("tappo")); }

// A button that runs a command (not an option nor a check box): after the fields.
bool bottone(const QWidget *w)
{
    if (qobject_cast<const slxButton *>(w)) return true;
    auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && !b->isCheckable();
}

const QObject *gruppo(const QWidget *w);

bool prendeTab(const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// A widget Tab may give the focus to, as Qt judges it: it takes Tab, is shown and enabled,
// and hands the focus to no proxy (the proxy is in the chain itself). The options of a
// group take Tab as a group: Qt leaves Tab to the one of them that had the focus last.
bool raggiungibile(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || w->focusProxy() || w->isWindow()) return false;
    if (prendeTab(w)) return true;
    const QObject *g = gruppo(w);
    if (!g) return false;
    for (QRadioButton *o : w->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (gruppo(o) == g && prendeTab(o)) return true;
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && b->group())
        for (QAbstractButton *o : b->group()->buttons())
            if (prendeTab(o)) return true;
    return false;
}

// The widgets of `finestra` Tab may give the focus to, in the window's own chain order.
QList<QWidget *> catena(QWidget *finestra)
{
    QList<QWidget *> out;
    QWidget *w = finestra->nextInFocusChain();
    for (int guardia = 0; w && w != finestra && guardia < 5000; ++guardia, w = w->nextInFocusChain())
        if (finestra->isAncestorOf(w) && raggiungibile(w)) out << w;
    return out;
}

// A control made of parts that is one stop: a field, a list, a grid.
bool composto(const QWidget *w)
{
    return dynamic_cast<const slxBindable *>(w) || qobject_cast<const slxGrid *>(w) || qobject_cast<const QComboBox *>(w);
}

// The group of an option: its button group, or its parent for the options that exclude
// each other by themselves; none for a button that is no option of a group.
const QObject *gruppo(const QWidget *w)
{
    auto *b = qobject_cast<const QRadioButton *>(w);
    if (!b) return nullptr;
    if (b->group()) return b->group();
    return b->autoExclusive() ? b->parentWidget() : nullptr;
}

QRect rettangoloIn(const QWidget *w, const QWidget *riferimento)
{
    return QRect(w->mapTo(riferimento, QPoint(0, 0)), w->size());
}

// A block read whole at its place: a scrolling body, a frame. Its inside is read by the
// places of its fields, a body's whatever its scrolling.
bool blocco(const QWidget *w)
{
    if (auto *a = qobject_cast<const QScrollArea *>(w)) return a->widget();
    return qobject_cast<const QGroupBox *>(w);
}

// What a block's inside is measured in: a scrolling body's body, the block itself.
QWidget *internoDi(QWidget *b)
{
    if (auto *a = qobject_cast<QScrollArea *>(b)) return a->widget();
    return b;
}

// The outermost block holding `w` below `radice` (nullptr when none).
QWidget *bloccoSotto(const QWidget *radice, const QWidget *w)
{
    QWidget *trovato = nullptr;
    for (QWidget *p = w->parentWidget(); p && p != radice; p = p->parentWidget())
        if (blocco(p) && internoDi(p)->isAncestorOf(w)) trovato = p;
    return trovato;
}

constexpr char proprietaColonna[] = "qubColonna";

// The column a window put the control in (inColonna), 0 for none.
int colonna(const QWidget *w) { return w->property(proprietaColonna).toInt(); }

struct Voce {
    QWidget *w = nullptr;   // a control or a block; none for a column
    QRect r;
    int colonna = -1;       // a column: its controls in `membri`
};

// Top to bottom by rows, left to right along a row.
void perRighe(QList<Voce> &voci)
{
    std::stable_sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) {
        return a.r.top() != b.r.top() ? a.r.top() < b.r.top() : a.r.left() < b.r.left();
    });
    QList<QList<Voce>> righe;
    const Voce *prima = nullptr;
    for (const Voce &v : voci) {
        if (!prima || v.r.center().y() > prima->r.bottom()) righe.append(QList<Voce>());
        righe.last() << v;
        prima = &v;
    }
    voci.clear();
    for (QList<Voce> &riga : righe) {
        std::stable_sort(riga.begin(), riga.end(), [](const Voce &a, const Voce &b) {
            return a.r.left() != b.r.left() ? a.r.left() < b.r.left() : a.r.top() < b.r.top();
        });
        voci << riga;
    }
}

// `controlli`, all inside `radice`, in reading order: a block is read whole at its place,
// and so are the controls of one column (with `colonne`).
QList<QWidget *> ordina(QWidget *radice, const QList<QWidget *> &controlli, bool colonne = true)
{
    QList<Voce> voci;
    QHash<QWidget *, QList<QWidget *>> dentro;
    QHash<QPair<QWidget *, int>, int> colonnaDi;   // (parent, column) -> its entry in `voci`
    QList<QList<QWidget *>> membri;
    for (QWidget *c : controlli) {
        QWidget *b = bloccoSotto(radice, c);
        // The control, or the block that holds it, put in a column.
        QWidget *chi = b ? b : c;
        if (colonne && colonna(chi) > 0) {
            const auto chiave = qMakePair(chi->parentWidget(), colonna(chi));
            if (!colonnaDi.contains(chiave)) {
                colonnaDi.insert(chiave, int(voci.size()));
                voci << Voce{nullptr, rettangoloIn(chi, radice), int(membri.size())};
                membri.append(QList<QWidget *>());
            }
            Voce &v = voci[colonnaDi.value(chiave)];
            v.r |= rettangoloIn(chi, radice);
            membri[v.colonna] << c;
        } else if (b) {
            if (!dentro.contains(b)) voci << Voce{b, rettangoloIn(b, radice)};
            dentro[b] << c;
        } else {
            voci << Voce{c, rettangoloIn(c, radice)};
        }
    }
    perRighe(voci);
    QList<QWidget *> out;
    for (const Voce &v : voci) {
        if (v.colonna >= 0) out << ordina(radice, membri.at(v.colonna), false);
        else if (dentro.contains(v.w)) out << ordina(internoDi(v.w), dentro.value(v.w));
        else out << v.w;
    }
    return out;
}

// The stop a control of `finestra` belongs to (a field's box belongs to the field, a cell
// to its grid), or the control itself.
QWidget *fermataDi(QWidget *finestra, QWidget *w)
{
    QWidget *fermata = w;
    for (QWidget *p = w; p && p != finestra; p = p->parentWidget())
        if (composto(p)) fermata = p;
    return fermata;
}

// The stops of `finestra` in reading order.
QList<QWidget *> fermate(QWidget *finestra)
{
    const QList<QWidget *> ordine = catena(finestra);
    // The stops, each once; an option only for its group (the one chosen, else the first
    // the user reads); the stoppers after the stop they follow in the window's order.
    QList<QWidget *> campi;
    QHash<const QObject *, QList<QWidget *>> gruppi;
    QList<QPair<QWidget *, QWidget *>> tappi;   // stopper, the stop before it
    QWidget *ultima = nullptr;
    for (QWidget *w : ordine) {
        QWidget *f = fermataDi(finestra, w);
        if (tappo(f)) {
            tappi << qMakePair(f, ultima);
            continue;
        }
        ultima = f;
        if (campi.contains(f)) continue;
        if (const QObject *g = gruppo(f)) {
            if (!gruppi.contains(g)) campi << f;   // the group's place, for now
            gruppi[g] << f;
            continue;
        }
        campi << f;
    }
    for (auto it = gruppi.cbegin(); it != gruppi.cend(); ++it) {
        QWidget *scelta = nullptr;
        for (QWidget *o : it.value())
            if (static_cast<QAbstractButton *>(o)->isChecked()) scelta = o;
        if (!scelta) scelta = ordina(finestra, it.value()).value(0);
        const int i = campi.indexOf(it.value().first());
        if (i >= 0 && scelta) campi[i] = scelta;
    }
    // The fields as a user reads them, then the buttons.
    QList<QWidget *> soloCampi, bottoni;
    for (QWidget *c : campi) (bottone(c) ? bottoni : soloCampi) << c;
    QList<QWidget *> out = ordina(finestra, soloCampi) + ordina(finestra, bottoni);
    for (const auto &t : tappi) {
        const int i = t.second ? out.indexOf(t.second) : -1;
        out.insert(i + 1, t.first);
    }
    return out;
}

} // namespace

bool sposta(QWidget *finestra, bool avanti)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (!finestra || !fuoco || !finestra->isAncestorOf(fuoco)) return false;
    const QList<QWidget *> ordine = catena(finestra);
    QWidget *qui = fermataDi(finestra, fuoco);
    // Inside a stop made of parts, its own chain while it stays inside (a grid's editor to
    // its cells).
    if (qui != fuoco) {
        const int k = ordine.indexOf(fuoco);
        if (k >= 0 && ordine.size() > 1) {
            QWidget *seguente = ordine.at((k + (avanti ? 1 : -1) + ordine.size()) % ordine.size());
            if (seguente != fuoco && qui->isAncestorOf(seguente)) return false;
        }
    }
    QList<QWidget *> stops = fermate(finestra);
    if (stops.isEmpty()) return false;
    int i = stops.indexOf(qui);
    if (i < 0) {
        // The focus on no stop (an option not chosen, a control the window focused itself):
        // from its place among them.
        QList<QWidget *> con = stops;
        con << qui;
        const QList<QWidget *> letti = ordina(finestra, con);
        const int j = letti.indexOf(qui);
        QWidget *dopo = letti.value(j + 1), *prima = letti.value(j - 1);
        if (avanti) i = dopo ? stops.indexOf(dopo) - 1 : stops.size() - 1;
        else i = prima ? stops.indexOf(prima) + 1 : 0;
    }
    const int n = int(stops.size());
    QWidget *prossima = stops.at(((i + (avanti ? 1 : -1)) % n + n) % n);
    // Its part that takes the focus: the first of its parts going forward, the last going
    // back, as Qt's chain gives it.
    QWidget *parte = nullptr;
    for (QWidget *w : ordine)
        if (w == prossima || prossima->isAncestorOf(w)) {
            parte = w;
            if (avanti) break;
        }
    if (!parte) return false;
    parte->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void inColonna(QWidget *w, int colonna) { w->setProperty(proprietaColonna, colonna); }

} // namespace ordineTab
