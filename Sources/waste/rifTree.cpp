/*
 * Shows the waste catalogue as a tree and hands the code picked there to the caller through the
 * shared `modal` object. The first functions need no window: leggiCatalogo reads the table in code
 * order, nodiCatalogo turns the rows into nodes naming their parent, and a node's key and text are
 * cut back into code and description. Visualizza builds the tree from them and must run before a
 * choice can be made. From then on nodoClic keeps the fields and the select button in step with
 * the current node, and closeEvent, through which choosing and cancelling both pass, settles the
 * result.
 */
#include "rifTree.h"
#include "errinfo.h"
#include "sheetDock.h"
#include "dbClass.h"
#include "fndBar.h"
#include "lookups.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "shellIcons.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "ricercaFissa.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTreeWidget>

const QString rifTree::titolo = QStringLiteral("Tabella rifiuti speciali");

namespace {
constexpr int altezzaBarra = 36;
constexpr int altezzaFrame = 96;
constexpr int margine = 8;
const QColor coloreBarra(0xEC, 0xEC, 0xEC);

// ImageList1: 1 a group, 2 a selected group, 3 a hazardous code, 4 a code, 5 the catalogue.
QIcon immagine(int n)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 1:
    case 2: {
        const QColor c = n == 1 ? QColor(0xE8, 0xC0, 0x50) : QColor(0xF8, 0xE0, 0x80);
        g.setPen(QColor(0x80, 0x60, 0x10));
        g.setBrush(c);
        g.drawRect(1, 4, 13, 10);
        g.drawRect(1, 2, 6, 2);
        if (n == 2) g.drawLine(3, 8, 12, 8);
        break;
    }
    case 3:
    case 4:
        g.setPen(Qt::NoPen);
        g.setBrush(n == 3 ? QColor(0xD0, 0x20, 0x20) : QColor(0x30, 0x90, 0x30));
        g.drawEllipse(3, 3, 10, 10);
        break;
    default:
        g.setPen(QColor(0x20, 0x20, 0x60));
        g.setBrush(QColor(0x60, 0x80, 0xC0));
        g.drawRect(2, 1, 11, 14);
        g.drawLine(5, 5, 11, 5);
        g.drawLine(5, 8, 11, 8);
        break;
    }
    return QIcon(p);
}

// Turns a blue-green-red value into a QColor: 0x800000 has 0x80 in its high byte and gives red 0,
// green 0, blue 128.
QColor coloreVb(unsigned bgr)
{
    // The platform's colour values are blue, green, red from the high byte down.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
} // namespace

// ------------------------------------------------------------ the nodes, no window

QList<rigaCatalogo> leggiCatalogo(DbError *errore)
{
    QList<rigaCatalogo> righe;
    if (errore) *errore = {};
    // Without a database the list is empty and `errore` stays clear, so the caller sees an empty
    // catalogue, not a failure.
    if (!db) return righe;
    // The order by code is what nodiCatalogo builds on: 170000 comes before 170200, and that
    // before 170201, so a group precedes its members.
    const bool trovate = db->listRsOpen(QStringLiteral("SELECT RifCod, RifClass, RifDesc FROM Rifiuti ORDER BY RifCod"));
    if (!trovate && errore) *errore = db->listRs.lastError();
    if (trovate) {
        Recordset &rs = db->listRs;
        for (; !rs.EOF_(); rs.MoveNext())
            righe.append({nullToStr(rs.field(QStringLiteral("RifCod"))), nullToStr(rs.field(QStringLiteral("RifClass"))),
                          nullToStr(rs.field(QStringLiteral("RifDesc")))});
    }
    // The recordset is shared through `db`, so it is closed whether or not the query succeeded,
    // and only after its error has been copied.
    db->listRs.close();
    return righe;
}

QList<nodoCatalogo> nodiCatalogo(const QList<rigaCatalogo> &righe, const QString &codiceIniziale, QString *preselezione)
{
    QList<nodoCatalogo> nodi;
    if (preselezione) preselezione->clear();
    nodoCatalogo root;
    root.chiave = QStringLiteral("ROOT");
    root.testo = QStringLiteral("Tabella rifiuti");
    root.immagine = 5;
    root.colore = coloreVb(0x404000);
    root.grassetto = true;
    root.espanso = true;
    nodi.append(root);
    // The group added last: each row hangs under it, without comparing digits.
    QString capitolo = root.chiave, sottocapitolo = root.chiave;
    for (const rigaCatalogo &r : righe) {
        nodoCatalogo n;
        // The longer ending is tested first, since a code ending in 0000 also ends in 00. So
        // 170000 becomes F170000 with text "17 - ...", 170200 becomes G170200 with "02 - ..."
        // under it, and 170201 becomes K170201 with "01 - ..." under G170200.
        if (r.codice.endsWith(QLatin1String("0000"))) {
            n.chiave = QStringLiteral("F") + r.codice;
            n.testo = r.codice.left(2) + QStringLiteral(" - ") + r.descrizione;
            n.padre = root.chiave;
            n.immagine = 1;
            n.immagineSelezionata = 2;
            n.colore = coloreVb(0x800000);
            // Both parents move to the new chapter; otherwise a code that follows it with no group
            // of its own would hang under the last group of the chapter before.
            capitolo = sottocapitolo = n.chiave;
        } else if (r.codice.endsWith(QLatin1String("00"))) {
            n.chiave = QStringLiteral("G") + r.codice;
            n.testo = r.codice.mid(2, 2) + QStringLiteral(" - ") + r.descrizione;
            n.padre = capitolo;
            n.immagine = 1;
            n.immagineSelezionata = 2;
            n.colore = coloreVb(0x400000);
            sottocapitolo = n.chiave;
        } else {
            n.chiave = QStringLiteral("K") + r.codice;
            n.testo = r.codice.right(2) + QStringLiteral(" - ") + r.descrizione;
            n.padre = sottocapitolo;
            n.immagine = r.classe.isEmpty() ? 4 : 3;
            // Only a single code can be preselected, never a group, and the comparison is exact.
            // Should a code occur twice, the later row wins.
            if (preselezione && !codiceIniziale.isEmpty() && r.codice == codiceIniziale) *preselezione = n.chiave;
        }
        nodi.append(n);
    }
    return nodi;
}

QString codiceNodo(const QString &chiave)
{
    // Drops the one-letter prefix, K170201 giving 170201; the root has no code.
    return chiave == QLatin1String("ROOT") ? QString() : chiave.mid(1);
}

QString descrizioneNodo(const QString &testo)
{
    // Two digits and " - " make five characters, so "01 - abc" gives "abc". The root's text has no
    // such prefix, and nodoClic deals with the root before coming here.
    return testo.mid(5);
}

bool nodoSelezionabile(const QString &chiave)
{
    if (chiave.isEmpty() || chiave == QLatin1String("ROOT")) return false;
    return rifiutoSelezionabile(codiceNodo(chiave), true);
}

// ------------------------------------------------------------------------ the window

rifTree::rifTree(sheetDock *dock, QWidget *parent) : QWidget(parent), dock_(dock)
{
    setObjectName(QStringLiteral("rifTree"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titolo);
    form_ = new slxForm(this);
    // Esc closes; Enter belongs to the tree (it chooses).
    form_->enterToTab = false;
    form_->validate = [](QWidget *, bool &) {};
    form_->unload = [] {};

    sllTool = new slxLabel(this);
    sllTool->setObjectName(QStringLiteral("sllTool"));
    sllTool->setAppearance(3);
    sllTool->setBackColor(coloreBarra);
    const QString testi[2] = {QStringLiteral("Seleziona"), QStringLiteral("Annulla")};
    const int immagini[2] = {9, 2};
    for (int i = 0; i < 2; ++i) {
        auto *b = new tbButton(sllTool);
        b->setObjectName(QStringLiteral("tbb%1").arg(i));
        b->setBackColor(coloreBarra);
        b->setCaption(testi[i]);
        b->setPicture(img16(immagini[i]).pixmap(16, 16));
        b->resize(40 + 7 * int(testi[i].size()), 28);
        tbb[i] = b;
    }
    connect(tbb[0], &tbButton::Click, this, [this] { scegli(); });
    connect(tbb[1], &tbButton::Click, this, [this] { annulla(); });
    // The button's state doubles as the rule for choosing: scegli does nothing while it is
    // disabled, whether called by click, double click or Enter.
    tbb[0]->setEnabled(false);
    fb = new fndBar(sllTool);
    fb->setObjectName(QStringLiteral("fb"));
    fb->setBackColor(coloreBarra);
    connect(fb, &fndBar::RequestFind, this, [this](int &modo) { trova(modo); });
    ricercaFissa::applica(fb);

    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setColumnCount(1);
    tv->setUniformRowHeights(true);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->installEventFilter(this);
    connect(tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *cur, QTreeWidgetItem *prev) {
        // A selected group shows its own picture.
        if (prev && prev->data(0, Qt::UserRole + 2).toInt() > 0)
            prev->setIcon(0, immagine(prev->data(0, Qt::UserRole + 1).toInt()));
        if (cur && cur->data(0, Qt::UserRole + 2).toInt() > 0)
            cur->setIcon(0, immagine(cur->data(0, Qt::UserRole + 2).toInt()));
        nodoClic(cur);
    });
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { scegli(); });

    Frame1 = new slxLabel(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAppearance(3);
    auto *lbl = new slxLabel(QStringLiteral("Codice rifiuto:"), Frame1);
    lbl->setObjectName(QStringLiteral("lblCodice"));
    lbl->setPosition(1);
    lbl->setMarginX(0);
    lbl->setGeometry(margine, 8, 100, 22);
    slt[0] = new slxText(Frame1);
    slt[0]->setObjectName(QStringLiteral("slt0"));
    slt[0]->setLocked(true);
    slt[0]->setAlignment(2);
    slt[0]->setGeometry(margine + 104, 8, 80, 22);
    labPer = new slxLabel(QStringLiteral("Pericoloso"), Frame1);
    labPer->setObjectName(QStringLiteral("labPer"));
    QFont f = labPer->font();
    f.setBold(true);
    labPer->setFont(f);
    labPer->setForeColor(QColor(0xC0, 0, 0));
    labPer->setPosition(1);
    labPer->setAlignment(1);
    labPer->setMarginX(0);
    labPer->resize(100, 22);
    labPer->hide();
    slt[1] = new slxText(Frame1);
    slt[1]->setObjectName(QStringLiteral("slt1"));
    slt[1]->setLocked(true);
    slt[1]->setMultiLine(1);
    slt[1]->move(margine, 36);
    for (slxText *t : slt) slxForm::setCausesValidation(t, false);

    resize(900, 500);
}

rifTree::~rifTree() = default;

void rifTree::disponi()
{
    // The find bar takes the room between the two buttons and the tree what lies between bar and
    // frame. At 900 by 500 the frame starts at 402 (500 - 96 - 2) and the tree is 366 high.
    const int w = width(), h = height();
    sllTool->setGeometry(0, 0, w, altezzaBarra);
    tbb[0]->move(4, 4);
    tbb[1]->move(w - 4 - tbb[1]->width(), 4);
    const int x0 = tbb[0]->x() + tbb[0]->width() + 8;
    fb->setGeometry(x0, (altezzaBarra - fb->height()) / 2, qMax(120, tbb[1]->x() - 8 - x0), fb->height());
    Frame1->setGeometry(0, qMax(altezzaBarra, h - altezzaFrame - 2), w, altezzaFrame);
    slt[1]->resize(qMax(40, w - 2 * margine), altezzaFrame - 36 - margine);
    labPer->move(w - margine - labPer->width(), 8);
    tv->setGeometry(0, altezzaBarra, w, qMax(0, Frame1->y() - altezzaBarra));
}

void rifTree::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

bool rifTree::Visualizza(const QString &codRifiuto)
{
    codiceIniziale_ = codRifiuto;
    // Cleared before anything can fail, so that a closing by any way other than scegli reads as no
    // choice.
    if (modal) modal->Status = false;
    if (dock_) {
        const QSize interno = dock_->colloca(this);
        // Inside an MDI subwindow the size is not set here; without one the widget takes the size
        // the dock returned.
        if (!qobject_cast<QMdiSubWindow *>(parentWidget())) resize(interno);
    }
    disponi();

    QList<rigaCatalogo> righe;
    if (!ripetiSeInUso([&] {
            DbError e;
            // The list is assigned whole, so running the read again replaces the rows and does not
            // double them.
            righe = leggiCatalogo(&e);
            return e;
        }, QString())) {
        // The close is queued: it happens once control is back in the event loop, after the caller
        // has received false.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return false;
    }
    const bool prima = setClessidra(true);
    tv->clear();
    QString preselezione;
    const QList<nodoCatalogo> nodi = nodiCatalogo(righe, codiceIniziale_, &preselezione);
    QHash<QString, QTreeWidgetItem *> perChiave;
    tv->setUpdatesEnabled(false);
    for (const nodoCatalogo &n : nodi) {
        // Parents come before their children in the list, so the lookup finds them; a node whose
        // parent is not there, as the root, goes to the top level.
        QTreeWidgetItem *padre = perChiave.value(n.padre);
        auto *it = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(tv);
        it->setText(0, n.testo);
        it->setData(0, Qt::UserRole, n.chiave);
        it->setData(0, Qt::UserRole + 1, n.immagine);
        it->setData(0, Qt::UserRole + 2, n.immagineSelezionata);
        it->setIcon(0, immagine(n.immagine));
        if (n.colore.isValid()) it->setForeground(0, n.colore);
        if (n.grassetto) {
            QFont f = it->font(0);
            f.setBold(true);
            it->setFont(0, f);
        }
        if (n.espanso) it->setExpanded(true);
        perChiave.insert(n.chiave, it);
    }
    tv->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    if (QTreeWidgetItem *it = perChiave.value(preselezione)) {
        tv->setCurrentItem(it);
        tv->scrollToItem(it, QAbstractItemView::PositionAtCenter);
        // Called directly as well, because setCurrentItem signals nothing when the current item
        // does not change; the fields would then keep what they showed before.
        nodoClic(it);
    } else {
        tv->setCurrentItem(nullptr);
        nodoClic(nullptr);
    }
    if (!prima) setClessidra(false);
    return true;
}

QTreeWidgetItem *rifTree::nodo(const QString &chiave) const
{
    // Walks the whole tree for the full key, prefix letter included; null when no node has it.
    for (QTreeWidgetItemIterator it(tv); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == chiave) return *it;
    return nullptr;
}

void rifTree::nodoClic(QTreeWidgetItem *node)
{
    const QString chiave = node ? node->data(0, Qt::UserRole).toString() : QString();
    if (chiave.isEmpty() || chiave == QLatin1String("ROOT")) {
        slt[0]->setValue(Value());
        slt[1]->setValue(Value());
        labPer->hide();
        tbb[0]->setEnabled(false);
        return;
    }
    slt[0]->setValue(Value(codiceNodo(chiave)));
    slt[1]->setValue(Value(descrizioneNodo(node->text(0))));
    // Tests the stored picture number, 3 for a row with a class, not the icon on screen.
    labPer->setVisible(node->data(0, Qt::UserRole + 1).toInt() == 3);
    tbb[0]->setEnabled(nodoSelezionabile(chiave));
}

void rifTree::scegli()
{
    if (chiusa_ || !tbb[0]->isEnabled()) return;
    // The status must be set before the close, because closeEvent reads it to decide whether to
    // hand over the code.
    if (modal) modal->Status = true;
    form_->closeFromCode();
}

void rifTree::annulla()
{
    if (chiusa_) return;
    // The status is still false from Visualizza, so closing is all a cancel needs.
    form_->closeFromCode();
}

void rifTree::trova(int modo)
{
    if (chiusa_) return;
    int m = modo;
    // The search gets a local copy of the mode, so the bar's own variable is not altered. The node
    // found is then shown even if it was already the current one.
    if (fb->findTreeView(tv, m)) nodoClic(tv->currentItem());
}

bool rifTree::eventFilter(QObject *o, QEvent *e)
{
    if (o == tv && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Picked by a press (the repeats of a key held down are nobody's, tastoTenuto.h).
            scegli();
            // The key is consumed even when scegli refuses the node, so the tree never acts on
            // Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void rifTree::closeEvent(QCloseEvent *e)
{
    // Closing the subwindow below closes this widget again; the second pass must only accept, or
    // the result would be settled and the dock told twice.
    if (chiusa_) {
        e->accept();
        return;
    }
    chiusa_ = true;
    // The choice: a code other than the one the sheet had.
    if (modal && modal->Status) {
        const QString codice = nullToStr(slt[0]->value());
        if (codice != codiceIniziale_) {
            modal->codiceRifiuto = codice;
            modal->descRifiuto = nullToStr(slt[1]->value());
        } else {
            // Confirming the code the window was opened with counts as no choice: opened on
            // 170201, picking 170201 leaves the status false, while 170203 hands over its code and
            // description.
            modal->Status = false;
        }
    }
    e->accept();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    if (dock_) dock_->figlioChiuso(false);
}
