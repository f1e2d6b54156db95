#include "corpoScorrevole.h"

#include <QApplication>
#include <QComboBox>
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
    if (campo && corpo_->isAncestorOf(campo)) mostraIntero(this, campo, corpo_);
}

void corpoScorrevole::mostraIntero(QAbstractScrollArea *area, QWidget *controllo, const QWidget *dentro)
{
    QWidget *vista = area ? area->viewport() : nullptr;
    if (!controllo || !vista || !vista->isAncestorOf(controllo)) return;
    // The whole control: the outermost widget below `dentro` that hands its focus to it or
    // to a widget that holds it.
    QWidget *intero = controllo;
    for (QWidget *p = controllo->parentWidget(); p && p != dentro && p != vista; p = p->parentWidget())
        if (QWidget *proxy = p->focusProxy(); proxy && (proxy == controllo || proxy->isAncestorOf(controllo))) intero = p;
    // Its whole rectangle in the view (for a text box the caret's alone would do), with a
    // margin of a few pixels; a scroll bar moved only as far as needed.
    constexpr int margine = 4;
    const QRect r = QRect(intero->mapTo(vista, QPoint(0, 0)), intero->size()).adjusted(-margine, -margine, margine, margine);
    auto scorri = [](QScrollBar *b, int inizio, int fine, int vistaLunga) {
        if (!b || b->maximum() <= b->minimum()) return;
        if (inizio < 0 || fine - inizio > vistaLunga) b->setValue(b->value() + inizio);
        else if (fine > vistaLunga) b->setValue(b->value() + fine - vistaLunga);
    };
    scorri(area->verticalScrollBar(), r.top(), r.bottom() + 1, vista->height());
    scorri(area->horizontalScrollBar(), r.left(), r.right() + 1, vista->width());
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
