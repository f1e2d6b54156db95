/*
 * Builds the window the pick lists share and turns buttons, keys and double clicks into one
 * virtual pick. A derived constructor sets the columns, then the size, then appends its rows,
 * since rows take their column count and alignment from the header. Button and Enter reach
 * seleziona() through premiBottone(), a double click through the timer. Closing ends in
 * closeEvent(), which sets chiusa_; the handlers test that flag so that nothing acts on a closed
 * list. Find texts live in one table shared by all lists, keyed by list name.
 */
#include "pickList.h"
#include "dbClass.h"
#include "errinfo.h"
#include "modMain.h"
#include "fndBar.h"
#include "modFunz.h"
#include "modalClass.h"
#include "msgservice.h"
#include "slxText.h"
#include "shellIcons.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "tbButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QHash>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

namespace {
constexpr int altezzaBarra = 36;
constexpr int altezzaBottone = 28;
constexpr int margine = 4;
constexpr int larghezzaRicerca = 250;
const QColor coloreBarra(0xEC, 0xEC, 0xEC);

// The table is created at first use and outlives every window, which is how a text passes from one
// opening to the next.
QHash<QString, QString> &ricerche()
{
    static QHash<QString, QString> testi;
    return testi;
}

// The ampersand marks the access key and is not drawn, so it adds no width: "Seleziona" has 9
// letters and gets 40 + 7 * 9 = 103 pixels.
int larghezzaBottone(const QString &caption)
{
    return 40 + 7 * int(caption.size() - caption.count(QLatin1Char('&')));
}
} // namespace

// Only the frame is built here. Columns, size and rows are left to the derived constructor,
// because the pure virtual members cannot be called while the base is still being constructed.
pickList::pickList(modalClass &mc, const QString &nome, QWidget *parent, const QList<Comando> &comandi, bool etichetta)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mc_(mc), nome_(nome)
{
    setObjectName(nome);
    form_ = new slxForm(this);
    // Esc closes the list; Enter chooses nothing. The lists have nothing to validate.
    form_->enterToTab = false;
    form_->validate = [](QWidget *, bool &) {};

    sll = new slxLabel(this);
    sll->setObjectName(QStringLiteral("sll"));
    sll->setAppearance(3);
    sll->setBackColor(coloreBarra);

    // premiBottone() relies on this order: the pick is first, closing is last, and the extra
    // commands keep their own order from index 1.
    QList<Comando> tutti;
    tutti << Comando{QStringLiteral("Seleziona"), 9} << comandi << Comando{QStringLiteral("Chiudi"), 2};
    for (int i = 0; i < int(tutti.size()); ++i) {
        auto *b = new tbButton(sll);
        b->setObjectName(QStringLiteral("tbb%1").arg(i));
        b->setBackColor(coloreBarra);
        b->setCaption(tutti[i].caption);
        b->setPicture(img16(tutti[i].immagine).pixmap(16, 16));
        b->resize(larghezzaBottone(tutti[i].caption), altezzaBottone);
        connect(b, &tbButton::Click, this, [this, i] { premiBottone(i); });
        tbb.push_back(b);
    }

    if (etichetta) {
        lblTrova = new slxLabel(QStringLiteral("Trova in Ragione sociale:"), sll);
        lblTrova->setObjectName(QStringLiteral("lblTrova"));
        lblTrova->setBackColor(coloreBarra);
        lblTrova->setAlignment(1);
        lblTrova->setPosition(1);
        lblTrova->setMarginX(0);
    }
    fb = new fndBar(sll);
    fb->setObjectName(QStringLiteral("fb"));
    fb->setBackColor(coloreBarra);
    connect(fb, &fndBar::RequestFind, this, [this](int &modo) { trova(modo); });
    // The find bar starts with the text this list had when it last closed.
    fb->setText(ricerche().value(nome_));

    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSortingEnabled(false);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAlternatingRowColors(false);
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionsMovable(false);
    lv->header()->setSectionsClickable(false);
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { doppioClic(); });
    // Enter on the list picks; the keys of the list work from the find bar.
    lv->installEventFilter(this);
    fb->slt->Testo()->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { tickTimer(); });
}

pickList::~pickList() = default;

// Places the buttons, then centres label and find bar in the gap between them. For a 720 wide
// window with only the two standard buttons (103 and 82 wide) the gap runs from 117 to 626; the
// bar takes its full 250 and starts at 117 + (509 - 250) / 2 = 246.
void pickList::dimensiona(int larghezza, int altezza)
{
    setFixedSize(larghezza, altezza);
    sll->setGeometry(0, 0, larghezza, altezzaBarra);
    const int y = (altezzaBarra - altezzaBottone) / 2;
    int x = margine;
    for (size_t i = 0; i + 1 < tbb.size(); ++i) {
        tbb[i]->move(x, y);
        x += tbb[i]->width() + 2;
    }
    tbButton *chiudiB = tbb.back();
    chiudiB->move(larghezza - margine - chiudiB->width(), y);
    const int libero0 = x + 8, libero1 = chiudiB->x() - 8;
    const int wEtichetta = lblTrova ? lblTrova->fontMetrics().horizontalAdvance(lblTrova->Caption()) + 8 : 0;
    // The bar shrinks with the gap but not below 140; the check on xr then keeps it from sliding
    // left over the buttons.
    const int wRicerca = qMax(140, qMin(larghezzaRicerca, libero1 - libero0 - wEtichetta));
    int xr = libero0 + (libero1 - libero0 - wEtichetta - wRicerca) / 2;
    if (xr < libero0) xr = libero0;
    if (lblTrova) lblTrova->setGeometry(xr, y, wEtichetta, altezzaBottone);
    fb->resize(wRicerca, fb->height());
    fb->move(xr + wEtichetta, (altezzaBarra - fb->height()) / 2);
    disponi(larghezza, altezza - altezzaBarra);
}

// A list with more controls under the header bar can override this to share out the area; by
// default the rows take all of it.
void pickList::disponi(int larghezza, int altezzaLista)
{
    lv->setGeometry(0, altezzaBarra, larghezza, altezzaLista);
}

void pickList::impostaColonne(const QList<Colonna> &colonne, int primaMostrata)
{
    lv->setColumnCount(int(colonne.size()));
    auto *h = lv->headerItem();
    for (int i = 0; i < int(colonne.size()); ++i) {
        h->setText(i, colonne[i].intestazione);
        h->setTextAlignment(i, colonne[i].allineamento | Qt::AlignVCenter);
        lv->setColumnWidth(i, colonne[i].larghezza);
    }
    // Only the display order changes. Column numbers used for texts, widths and searches stay
    // those of the header order. Column 0 needs no move.
    if (primaMostrata > 0) lv->header()->moveSection(lv->header()->visualIndex(primaMostrata), 0);
}

// The tree owns the new item. Texts beyond the column count are dropped, so a call made before
// impostaColonne() would lose columns.
QTreeWidgetItem *pickList::aggiungiRiga(const QStringList &testi, const QString &key, const QVariant &valore)
{
    auto *it = new QTreeWidgetItem(lv);
    auto *h = lv->headerItem();
    for (int i = 0; i < int(testi.size()) && i < lv->columnCount(); ++i) {
        it->setText(i, testi[i]);
        it->setTextAlignment(i, Qt::Alignment(h->textAlignment(i)));
    }
    // Key and hidden value sit on column 0 under two user roles; chiave() and tag() must read the
    // same ones.
    it->setData(0, Qt::UserRole, key);
    it->setData(0, Qt::UserRole + 1, valore);
    return it;
}

QString pickList::chiave(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QVariant pickList::tag(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole + 1) : QVariant();
}

int pickList::rigaSelezionata() const
{
    QTreeWidgetItem *c = lv->currentItem();
    return c ? lv->indexOfTopLevelItem(c) + 1 : 0;
}

// The row must become current as well as selected: the picks and rigaSelezionata() read the
// current item, while the highlight follows the selection.
void pickList::evidenzia(QTreeWidgetItem *item)
{
    if (!item) return;
    lv->setCurrentItem(item);
    lv->clearSelection();
    item->setSelected(true);
    lv->scrollToItem(item);
}

// An empty list is left without a current row, so a pick has to cope with none.
void pickList::selezionaIniziale(QTreeWidgetItem *preselezionata)
{
    if (preselezionata) evidenzia(preselezionata);
    else if (lv->topLevelItemCount() > 0) evidenzia(lv->topLevelItem(0));
}

void pickList::adatta(int colonna)
{
    adattaColonna(lv, colonna, 0, false);
}

void pickList::premiBottone(int index)
{
    // Enter on the list also comes through here, so the enabled test covers the keyboard as well
    // as the mouse.
    if (chiusa_ || index < 0 || index >= int(tbb.size()) || !tbb[size_t(index)]->isEnabled()) return;
    if (index == 0) seleziona();
    else if (index == int(tbb.size()) - 1) chiudi();
    else comando(index);
}

void pickList::doppioClic()
{
    if (chiusa_) return;
    if (doppioClicControllaSeleziona() && !tbb[0]->isEnabled()) return;
    // Starting a timer already running restarts it, so a second double click within the 200 ms
    // still leads to a single pick.
    Timer1->start();
}

void pickList::tickTimer()
{
    Timer1->stop();
    // The window may have closed between the double click and the tick. Otherwise the pick takes
    // the row current now, not the one current at the click.
    if (chiusa_) return;
    seleziona();
}

bool pickList::trova(int modo)
{
    if (chiusa_) return false;
    return fb->findListView(lv, colonnaRicerca(), modo);
}

void pickList::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The keyboard starts on the list, on the row selected: the arrows move through it,
    // Enter picks.
    if (!fuocoPosato_) {
        fuocoPosato_ = true;
        if (!lv->isHidden() && lv->isEnabled()) lv->setFocus(Qt::OtherFocusReason);
    }
}

bool pickList::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && !chiusa_) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The keypad flag is ignored so that the keypad's Enter counts as plain Enter; with Shift,
        // Ctrl or Alt the key goes on to its normal handling.
        const bool semplice = !(k->modifiers() & ~Qt::KeypadModifier);
        if (o == lv && semplice && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // As "Seleziona" (nothing while it is off). The repeats of a key held down are
            // nobody's (tastoTenuto.h): the Enter that opened the list, or moved here from
            // the find bar, held on, picks nothing.
            premiBottone(0);
            return true;
        }
        if (o == fb->slt->Testo() && semplice && tastoDellaRicerca(k)) return true;
    }
    return QDialog::eventFilter(o, e);
}

bool pickList::tastoDellaRicerca(QKeyEvent *k)
{
    // While the list is hidden or disabled the find bar keeps its keys, as there is nothing to
    // move the focus to.
    if (!lv->isVisible() || !lv->isEnabled()) return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Blanks alone count as no text.
        if (fb->Text().trimmed().isEmpty()) {
            lv->setFocus(Qt::OtherFocusReason);
        } else if (!trova(0)) {
            // Nothing found: said with a beep, the text ready to be typed again.
            beep();
            fb->slt->SelectAll();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F2: {
        lv->setFocus(Qt::OtherFocusReason);
        // The key was addressed to the text box, so the list gets a copy. sendEvent() returns only
        // after delivery, which lets the copy live on the stack. It passes through eventFilter()
        // again, this time for the list, and goes on to the tree because it is not Enter.
        QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QCoreApplication::sendEvent(lv, &copia);
        return true;
    }
    default:
        return false;
    }
}

void pickList::chiudi()
{
    if (!chiusa_) form_->closeFromCode();
}

// QDialog's own reject() would hide the window without a close event, skipping the saving of the
// find text and scarica(). Going through chiudi() gives Esc the same path as the button.
void pickList::reject()
{
    chiudi();
}

void pickList::closeEvent(QCloseEvent *e)
{
    // The form's close question (asked where a list keeps a changed flag: the firm
    // being edited in the register of firms) has been asked before this point.
    if (!chiusa_) {
        // Set before the rest so that a pick or timer tick arriving during scarica() is ignored,
        // and so that a second close event does not repeat this work.
        chiusa_ = true;
        Timer1->stop();
        ricerche().insert(nome_, fb->Text());
        scarica();
    }
    e->accept();
    // The dialog result is Rejected even after a pick; callers must look at the coordinator's
    // Status instead.
    QDialog::done(QDialog::Rejected);
}

QString pickList::testoRicordato(const QString &nome)
{
    // An unknown name gives an empty string and adds no entry to the table.
    return ricerche().value(nome);
}

void pickList::azzeraRicerche()
{
    ricerche().clear();
}

// On success the recordset stays open on the first row, and the calling list must close it after
// reading. Without a database the answer is true with no rows, so the list counts as read and
// empty.
bool pickList::leggiRighe(const QString &sql, bool &trovate)
{
    trovate = false;
    if (!db) return true;
    if (ripetiSeInUso([&] {
            trovate = db->listRsOpen(sql);
            // A false from listRsOpen() may mean no rows or a failure; the recordset's last error
            // tells them apart. The assignment is inside the lambda so that a repeated read
            // replaces the earlier outcome.
            return trovate ? DbError() : db->listRs.lastError();
        }, titoloConnessione()))
        return true;
    db->listRs.close();
    letta_ = false;
    return false;
}
