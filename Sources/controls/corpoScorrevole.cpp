#include "corpoScorrevole.h"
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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

namespace {
constexpr int margineSotto = 6;

// The lowest edge of what `w` shows, in its own coordinates: a child that reaches the
// bottom of `w` (a panel that fills it) counts by what it holds, any other by its own
// edge, so a field laid out beyond its panel is found too.
int estensione(const QWidget *w)
{
    int fondo = 0;
    for (const QObject *o : w->children()) {
        const auto *c = qobject_cast<const QWidget *>(o);
        if (!c || c->isWindow() || c->isHidden()) continue;
        const QRect g = c->geometry();
        int b = g.y() + g.height();
        if (b >= w->height()) b = g.y() + qMin(g.height(), estensione(c));
        fondo = qMax(fondo, b);
    }
    return fondo;
}

// What the fields built at their own places reach.
QSize raggiunto(const QWidget *w)
{
    int destra = 0, fondo = 0;
    for (const QObject *o : w->children()) {
        const auto *c = qobject_cast<const QWidget *>(o);
        if (!c || c->isWindow() || c->isHidden()) continue;
        destra = qMax(destra, c->geometry().right() + 1);
        fondo = qMax(fondo, c->geometry().bottom() + 1);
    }
    return {destra, fondo};
}
} // namespace

corpoScorrevole::corpoScorrevole(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("scorrimentoCorpo"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // The area itself never takes the focus: the fields inside it do.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    corpo_ = new QWidget;
    corpo_->setObjectName(QStringLiteral("corpo"));
    setWidget(corpo_);
    // The body takes the window's background (setWidget would fill it with its own).
    corpo_->setAutoFillBackground(false);
    fuocoSeguito_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) { mostraCampo(ora); });
}

corpoScorrevole::~corpoScorrevole()
{
    // The controls going with the window move the focus: nothing scrolls any more.
    disconnect(fuocoSeguito_);
}

void corpoScorrevole::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    ridisponi();
}

void corpoScorrevole::ridisponi()
{
    if (disponendo_) return;
    disponendo_ = true;
    const QSize vista = size();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The body scrolls only when a field lies beyond the room: then it is as high as its
    // fields with a margin below the last one. A field that ends in the margin, or a
    // control that stretches to the foot of the body (a grid), is no reason to scroll.
    if (disponi) {
        corpo_->resize(vista);
        disponi(vista);
        if (estensione(corpo_) > vista.height()) {
            // Taller than the room: the body as high as its fields, beside the scroll bar.
            QSize alta(qMax(0, vista.width() - barra), estensione(corpo_) + margineSotto);
            corpo_->resize(alta);
            disponi(alta);
            alta.setHeight(qMax(alta.height(), estensione(corpo_) + margineSotto));
            corpo_->resize(alta);
        }
    } else {
        const QSize campi = raggiunto(corpo_);
        const bool scorre = campi.height() > vista.height();
        const int larghezza = scorre ? vista.width() - barra : vista.width();
        corpo_->resize(qMax(campi.width(), larghezza), scorre ? campi.height() + margineSotto : vista.height());
    }
    disponendo_ = false;
    for (QWidget *w : corpo_->findChildren<QWidget *>())
        if (qobject_cast<QTabBar *>(w) || qobject_cast<QComboBox *>(w)) w->installEventFilter(this);
    mostraCampo(QApplication::focusWidget());
}

bool corpoScorrevole::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Wheel && o != viewport()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && (qobject_cast<QTabBar *>(w) || (qobject_cast<QComboBox *>(w) && !w->hasFocus()))) {
            QCoreApplication::sendEvent(verticalScrollBar(), e);
            return true;
        }
    }
    return QScrollArea::eventFilter(o, e);
}

QSize corpoScorrevole::ingombro() const
{
    if (disponi) return {corpo_->width(), estensione(corpo_) + margineSotto};
    return raggiunto(corpo_) + QSize(0, margineSotto);
}

int corpoScorrevole::altezzaPer(int larghezza)
{
    if (!disponi) return raggiunto(corpo_).height() + margineSotto;
    // Laid out on a body higher than any window: a panel of its own height is measured by
    // its edge, one that fills the body by what it holds.
    constexpr int alta = 10000;
    disponendo_ = true;
    corpo_->resize(larghezza, alta);
    disponi(corpo_->size());
    const int serve = estensione(corpo_) + margineSotto;
    disponendo_ = false;
    return serve;
}

void corpoScorrevole::mostraCampo(QWidget *campo)
{
    if (!campo || !corpo_->isAncestorOf(campo)) return;
    // The whole field, not the editor inside it.
    QWidget *intero = campo;
    while (intero->parentWidget() && intero->parentWidget() != corpo_ && intero->parentWidget()->focusProxy() == intero)
        intero = intero->parentWidget();
    // Its whole rectangle (for a text box ensureWidgetVisible would take the caret's).
    const QRect r(intero->mapTo(corpo_, QPoint(0, 0)), intero->size());
    ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 4, r.height() / 2 + 4);
}

void corpoScorrevole::adattaAllArea(QWidget *finestra, corpoScorrevole *corpo)
{
    if (!finestra) return;
    QWidget *cornice = finestra;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(finestra->parentWidget())) cornice = sub;
    QWidget *area = cornice->parentWidget();
    if (auto *mdi = qobject_cast<QMdiArea *>(area)) area = mdi->viewport();
    if (!area || area->height() <= 0 || area->width() <= 0) return;
    // The frame the window wants: its size hint (what its fields need) and the frame's
    // own edges (the work area may have made the frame lower already).
    const QSize voluta = finestra->sizeHint().expandedTo(finestra->minimumSize()) + (cornice->size() - finestra->size());
    QSize dopo(qMin(voluta.width(), area->width()), qMin(voluta.height(), area->height()));
    if (corpo && dopo.height() < voluta.height())
        dopo.setWidth(qMin(area->width(), dopo.width() + corpo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, corpo)));
    if (dopo == cornice->size()) return;
    cornice->resize(dopo);
    const QPoint p = cornice->pos();
    cornice->move(qMax(0, qMin(p.x(), area->width() - dopo.width())), qMax(0, qMin(p.y(), area->height() - dopo.height())));
}

// ===================================================================== Tab in reading order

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

// The column a window put the control in (its property "qubColonna"), 0 for none.
int colonna(const QWidget *w) { return w->property("qubColonna").toInt(); }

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

} // namespace

QWidget *fermataDi(QWidget *finestra, QWidget *w)
{
    QWidget *fermata = w;
    for (QWidget *p = w; p && p != finestra; p = p->parentWidget())
        if (composto(p)) fermata = p;
    return fermata;
}

QList<QWidget *> inLettura(QWidget *finestra, const QList<QWidget *> &controlli) { return ordina(finestra, controlli); }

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

} // namespace ordineTab
