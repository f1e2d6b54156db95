#include "ordineTab.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

namespace ordineTab {

namespace {

// A button that runs a command (not an option nor a check box): after the fields.
bool bottone(const QWidget *w)
{
    if (qobject_cast<const slxButton *>(w)) return true;
    auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && !b->isCheckable();
}

const QObject *gruppo(const QWidget *w);

// The save button of its window's form, on: the window holds changes to store.
bool salvaAcceso(const QWidget *w)
{
    const slxForm *f = slxForm::formaDi(w);
    return f && f->saveButton() == w && w->isEnabled();
}

// What only scrolls (a scroll area, its view, the body it moves) is no control: it never
// takes the focus, whatever its focus policy says.
bool scorrimento(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w)) return true;
    const QWidget *p = w->parentWidget();
    auto *area = qobject_cast<const QAbstractScrollArea *>(p);
    if (area && area->viewport() == w) return true;
    const QWidget *nonno = p ? p->parentWidget() : nullptr;
    auto *s = qobject_cast<const QScrollArea *>(nonno);
    return s && s->widget() == w;
}

bool prendeTab(const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// A widget Tab may give the focus to, as Qt judges it: it takes Tab, is shown and enabled,
// and hands the focus to no proxy (the proxy is in the chain itself). The options of a
// group take Tab as a group: Qt leaves Tab to the one of them that had the focus last.
bool raggiungibile(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || w->focusProxy() || w->isWindow() || scorrimento(w)) return false;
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
constexpr char proprietaConICampi[] = "qubConICampi";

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

// The place of column `n` of `genitore` in `radice`: all that the window put in it and
// shows, the controls that take no Tab now (a field disabled until a box is ticked) and
// the captions included, so that a column is read at the place it stands whatever of it
// takes the focus.
QRect estensioneColonna(const QWidget *genitore, int n, const QWidget *radice)
{
    QRect r;
    for (const QObject *o : genitore->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (w && !w->isWindow() && !w->isHidden() && colonna(w) == n) r |= rettangoloIn(w, radice);
    }
    return r;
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
                voci << Voce{nullptr, estensioneColonna(chi->parentWidget(), colonna(chi), radice), int(membri.size())};
                membri.append(QList<QWidget *>());
            }
            membri[voci.at(colonnaDi.value(chiave)).colonna] << c;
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
    // the user reads).
    QList<QWidget *> campi;
    QHash<const QObject *, QList<QWidget *>> gruppi;
    for (QWidget *w : ordine) {
        QWidget *f = fermataDi(finestra, w);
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
    // The fields as a user reads them, then the buttons (but those read with the fields);
    // a save button that is on first among them.
    QList<QWidget *> soloCampi, bottoni;
    for (QWidget *c : campi) (bottone(c) && !c->property(proprietaConICampi).toBool() ? bottoni : soloCampi) << c;
    QList<QWidget *> letti = ordina(finestra, bottoni);
    std::stable_partition(letti.begin(), letti.end(), salvaAcceso);
    return ordina(finestra, soloCampi) + letti;
}

// The part of `fermata` that takes the focus: the first of its parts going forward, the
// last going back, as Qt's chain gives it.
QWidget *parteDi(const QList<QWidget *> &ordine, QWidget *fermata, bool avanti)
{
    QWidget *parte = nullptr;
    for (QWidget *w : ordine)
        if (w == fermata || fermata->isAncestorOf(w)) {
            parte = w;
            if (avanti) break;
        }
    return parte;
}

// The stop after (before) `qui` among `stops`, from its place among them when it is none.
QWidget *seguente(QWidget *finestra, const QList<QWidget *> &stops, QWidget *qui, bool avanti)
{
    if (stops.isEmpty()) return nullptr;
    int i = int(stops.indexOf(qui));
    if (i < 0) {
        // The focus on no stop (an option not chosen, a control the window focused itself):
        // from its place among them.
        QList<QWidget *> con = stops;
        con << qui;
        const QList<QWidget *> letti = ordina(finestra, con);
        const int j = int(letti.indexOf(qui));
        QWidget *dopo = letti.value(j + 1), *prima = letti.value(j - 1);
        if (avanti) i = dopo ? int(stops.indexOf(dopo)) - 1 : int(stops.size()) - 1;
        else i = prima ? int(stops.indexOf(prima)) + 1 : 0;
    }
    const int n = int(stops.size());
    return stops.at(((i + (avanti ? 1 : -1)) % n + n) % n);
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
            QWidget *dopo = ordine.at((k + (avanti ? 1 : -1) + ordine.size()) % ordine.size());
            if (dopo != fuoco && qui->isAncestorOf(dopo)) return false;
        }
    }
    QWidget *prossima = seguente(finestra, fermate(finestra), qui, avanti);
    QWidget *parte = prossima ? parteDi(ordine, prossima, avanti) : nullptr;
    if (!parte) return false;
    const QPointer<QWidget> lasciata(qui), dentro(finestra);
    parte->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The focus leaving the control ran its check, and what it took in may have changed
    // the stops (the save button comes on once a change is taken in): the Tab ends on the
    // stop that follows the control left now, so that the key after it acts on what the
    // user reads next.
    if (!lasciata || !dentro || QApplication::focusWidget() != parte) return true;
    QWidget *ora = seguente(finestra, fermate(finestra), qui, avanti);
    if (ora && ora != prossima)
        if (QWidget *altra = parteDi(catena(finestra), ora, avanti)) altra->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool precede(QWidget *finestra, QWidget *a, QWidget *b)
{
    if (!finestra || !a || !b || !finestra->isAncestorOf(a) || !finestra->isAncestorOf(b)) return false;
    const QList<QWidget *> stops = fermate(finestra);
    const qsizetype i = stops.indexOf(fermataDi(finestra, a)), j = stops.indexOf(fermataDi(finestra, b));
    return i >= 0 && j >= 0 && i < j;
}

void inColonna(QWidget *w, int colonna) { w->setProperty(proprietaColonna, colonna); }

void conICampi(QWidget *bottone) { bottone->setProperty(proprietaConICampi, true); }

} // namespace ordineTab
