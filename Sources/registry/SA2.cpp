/*
 * Builds the modal summary of the current declaration and passes the same rows on to the printout.
 * The constructor lays the window out at its full list height and reads the rows into righe_; the
 * list and datiStampa() both draw on that vector, so paper and screen agree. A caller has to look
 * at letto() before showing the window, because a failed read leaves the list empty. The final
 * height is settled in showEvent(), which fits the list to the screen first and centres the window
 * afterwards.
 */
#include "SA2.h"
#include "errinfo.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "shellIcons.h"
#include "mainForm.h"
#include "slxLabel.h"
#include "slxButton.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

const QColor SA2::coloreIntestazione = QColor(192, 64, 0);

namespace {
constexpr int larghezza = 440;
constexpr int altezzaTitolo = 28;
constexpr int altezzaLista = 600;     // the list's height when the screen has the room
constexpr int altezzaListaMinima = 120;
constexpr int margine = 8;
constexpr int altezzaBottoni = 30;
// What the window takes besides the list.
constexpr int altezzaFissa = altezzaTitolo + margine + margine + altezzaBottoni + margine;
}

SA2::SA2(const datiStampaRiepilogo &intestazione, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      intestazione_(intestazione)
{
    // The caller's rows are dropped here; datiStampa() puts righe_ in their place.
    intestazione_.righe.clear();
    setWindowTitle(QStringLiteral("Scheda riepilogativa"));

    sll = new slxLabel(QStringLiteral("Riepilogo delle schede e dei moduli inseriti"), this);
    sll->setObjectName(QStringLiteral("sll"));
    sll->setAlignment(2);
    sll->setPosition(1);
    sll->setAppearance(3);
    QFont tf = sll->font();
    tf.setBold(true);
    sll->setFont(tf);
    sll->setGeometry(0, 0, larghezza, altezzaTitolo);

    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows keep the order they were read in: the indentation by level makes sense only under
    // the right heading.
    lv->setSortingEnabled(false);
    lv->setColumnCount(2);
    lv->setHeaderLabels({QStringLiteral("Scheda / modulo"), QStringLiteral("Qta")});
    lv->headerItem()->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    lv->header()->setSectionsMovable(false);
    lv->header()->setStretchLastSection(false);
    lv->setColumnWidth(1, 70);

    slb = {new slxButton(QStringLiteral("Stampa scheda"), this), new slxButton(QStringLiteral("Chiudi scheda"), this)};
    slb[0]->setObjectName(QStringLiteral("slb0"));
    slb[1]->setObjectName(QStringLiteral("slb1"));
    slb[0]->setPicture(img16(4).pixmap(16, 16));
    slb[1]->setPicture(img16(2).pixmap(16, 16));
    connect(slb[0], &slxButton::Click, this, [this] { stampa(); });
    connect(slb[1], &slxButton::Click, this, [this] { close(); });
    disponi(altezzaLista);

    letto_ = riempiRiepilogo();
}

// The one place where a list height becomes a window size. With 600 the buttons start at y = 28 +
// 8 + 600 + 8 = 644 and the window is 682 high, that is the list plus the 82 of altezzaFissa: a
// part added here must be added there too.
void SA2::disponi(int lista)
{
    lv->setGeometry(margine, altezzaTitolo + margine, larghezza - 2 * margine, lista);
    const int yb = altezzaTitolo + margine + lista + margine;
    slb[1]->setGeometry(larghezza - margine - 130, yb, 130, altezzaBottoni);
    slb[0]->setGeometry(larghezza - 2 * margine - 260, yb, 130, altezzaBottoni);
    setFixedSize(larghezza, yb + altezzaBottoni + margine);
}

void SA2::adattaAlloSchermo()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    // The frame the desktop puts around the window: as it is once shown, else the title
    // bar and the edges as the style measures them.
    int cornice = frameGeometry().height() - height();
    // Before the frame exists the two heights are equal, so the estimate applies: at least 30 for
    // the title and 4 for each edge, 38 in all. With a work area 560 high the list then gets 560 -
    // 38 - 82 = 440.
    if (cornice <= 0) {
        const int bordo = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        cornice = qMax(30, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)) + 2 * qMax(4, bordo);
    }
    // On a low screen (1024 x 600) the list is lower and scrolls, the buttons below it
    // in sight.
    disponi(qBound(altezzaListaMinima, area.height() - cornice - altezzaFissa, altezzaLista));
}

SA2::~SA2() = default;

bool SA2::riempiRiepilogo()
{
    // Each attempt replaces righe_ whole, so a repeated read adds no row twice. Without a settings
    // object the declaration asked for is 0.
    if (!ripetiSeInUso([this] {
            DbError e;
            righe_ = riepilogoDichiarazione(qub ? qub->Sa1ID : 0, &e);
            return e;
        }, QString()))
        return false;
    lv->clear();
    for (const rigaRiepilogo &r : righe_) {
        auto *item = new QTreeWidgetItem(lv, {testoRiga(r), testoConteggio(r)});
        item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
        if (r.grassetto) {
            QFont f = lv->font();
            f.setBold(true);
            item->setFont(0, f);
            item->setFont(1, f);
        }
        if (r.livello == 0) {
            item->setForeground(0, coloreIntestazione);
            item->setForeground(1, coloreIntestazione);
        }
    }
    adattaColonna(lv, 1, 0, false);
    return true;
}

datiStampaRiepilogo SA2::datiStampa() const
{
    datiStampaRiepilogo d = intestazione_;
    d.righe = righe_;
    return d;
}

void SA2::stampa()
{
    // The printout is the print engine's, registered when its library is linked (a
    // program without it does nothing here).
    if (const StampaRiepilogo &fn = stampaRiepilogo()) fn(datiStampa());
}

void SA2::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is masked out, so Esc counts as plain with it; with Shift, Ctrl or Alt it
    // goes on to QDialog.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier)) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void SA2::showEvent(QShowEvent *e)
{
    // Must come before the centring, which uses the height set here.
    adattaAlloSchermo();
    QDialog::showEvent(e);
    // Centred on the main window, inside the screen's work area.
    if (QWidget *m = mainForm::instance()) {
        const QRect g = m->geometry();
        QPoint p(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
        if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            const int cornice = qMax(0, frameGeometry().height() - height());
            // right() is the last pixel inside the area, hence the + 1: on an area 0 to 1919 the
            // largest x is 1920 - 440 = 1480. The inner qMax keeps the upper bound from falling
            // below the lower one when the window is larger than the area.
            p.setX(qBound(area.left(), p.x(), qMax(area.left(), area.right() + 1 - width())));
            p.setY(qBound(area.top(), p.y(), qMax(area.top(), area.bottom() + 1 - height() - cornice)));
        }
        move(p);
    }
    adattaColonna(lv, 1, 0, false);
}
