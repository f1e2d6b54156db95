#include "slxGrid.h"
#include "dataMemorizzata.h"
#include "slxGridModel.h"
#include "slxComboUtil.h"
#include "slxModule.h"
#include "slxText.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "twips.h"
#include "itformat.h"
#include "vb.h"
#include "msgservice.h"
#include "filtriProgramma.h"
#include "tastoTenuto.h"
#include <QApplication>
#include <QPointer>
#include <memory>
#include <utility>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

// The characters of the keys the grid and its editors act on (KeyAscii).
using slxcombo::asciiEsc;
using slxcombo::asciiInvio;

// The cell area: a table view whose keys, clicks, focus and size go to the
// grid first. It never scrolls by itself on a wheel turn: the wheel reaches
// the grid that has the focus through the main window (see wheel.h).
//
// The fixed data columns are shown by a second view of the same kind laid
// over the left of the cell area (the "frozen" one): it shares the cells and
// the selection, never takes the focus (keys always reach the cell area),
// follows the cell area's vertical scrolling and row heights, and shows only
// the fixed columns. The cell area keeps those columns too, under it.
class slxGridView : public QTableView {
public:
    slxGridView(slxGrid *g, QWidget *parent, bool frozen) : QTableView(parent), g_(g), frozen_(frozen) {}
    bool moveFocus(bool next) { return focusNextPrevChild(next); }
    // Scroll ranges follow added rows only after the delayed layout: run it now.
    void syncLayout()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        if (frozen_) return; // the cell area scrolls; this view follows it
        if (!index.isValid()) return;
        const int k = g_->frozenCount();
        if (index.column() < k) {
            // A fixed column is always in sight: only the rows move.
            const int h = horizontalScrollBar()->value();
            QTableView::scrollTo(index, hint);
            horizontalScrollBar()->setValue(h);
            return;
        }
        QTableView::scrollTo(index, hint);
        if (k > 0) {
            // Not under the fixed columns either.
            const int hidden = g_->frozenWidth() - visualRect(index).left();
            if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
        }
    }

protected:
    void updateGeometries() override
    {
        QTableView::updateGeometries();
        if (!frozen_) g_->placeFrozen();
    }
    bool event(QEvent *e) override
    {
        // Tab and Shift+Tab go from cell to cell (the grid decides when they leave it):
        // seen here, before the widget hands them to the focus chain.
        if (e->type() == QEvent::KeyPress && !frozen_ && slxGrid::versoTab(static_cast<QKeyEvent *>(e)) != 0
            && g_->viewKeyPress(static_cast<QKeyEvent *>(e)))
            return true;
        return QTableView::event(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!g_->viewKeyPress(e)) QTableView::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        g_->viewKeyRelease(e);
        QTableView::keyReleaseEvent(e);
    }
    // A character composed with a dead key opens a cell as a typed one does.
    void inputMethodEvent(QInputMethodEvent *e) override
    {
        if (!slxcombo::commitAsKeys(this, e)) QTableView::inputMethodEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (frozen_) {
            // The focus goes to the cell area, closing an open edit first;
            // an edit that refuses to close keeps the current cell.
            g_->hfg_->setFocus(Qt::MouseFocusReason);
            if (g_->editing_) return;
        }
        QTableView::mousePressEvent(e);
        g_->viewMousePress(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QTableView::mouseReleaseEvent(e);
        g_->viewMouseRelease(e);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        QTableView::mouseDoubleClickEvent(e);
        g_->viewDoubleClick();
    }
    void wheelEvent(QWheelEvent *e) override { e->ignore(); }
    void focusInEvent(QFocusEvent *e) override
    {
        QTableView::focusInEvent(e);
        if (!frozen_) g_->viewFocus(true, e->reason());
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QTableView::focusOutEvent(e);
        if (!frozen_) g_->viewFocus(false);
    }

private:
    slxGrid *g_;
    bool frozen_;
};

// Without the focus the grid shows no current cell: the cells selected are drawn as the
// others are, so that nothing looks ready for the keys, which go to another control.
class slxGridDelegate : public QStyledItemDelegate {
public:
    slxGridDelegate(const QWidget *celle, QObject *parent) : QStyledItemDelegate(parent), celle_(celle) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // The window's own focus, whichever window is active: a question's box over the
        // window leaves the current cell shown.
        const QWidget *fuoco = celle_->window()->focusWidget();
        if (fuoco != celle_) o->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (!(o->state & QStyle::State_Enabled)) {
            // A disabled grid is drawn in the palette's disabled colours: the cells' own
            // colours (a placeholder's, a description's) wait until it is enabled again.
            o->backgroundBrush = QBrush();
            o->palette.setColor(QPalette::Disabled, QPalette::Text,
                                QApplication::palette(celle_).color(QPalette::Disabled, QPalette::Text));
        }
    }

private:
    const QWidget *celle_;
};

namespace {

int px(int twips) { return twips::twipsToPixels(twips); }
int tw(int pixels) { return twips::pixelsToTwips(pixels); }

// Types a character into a widget as if it had been pressed.
void injectChar(QWidget *w, int code)
{
    int key = 0;
    if (code >= '0' && code <= '9') key = Qt::Key_0 + (code - '0');
    else if (code >= 'A' && code <= 'Z') key = Qt::Key_A + (code - 'A');
    else if (code >= 'a' && code <= 'z') key = Qt::Key_A + (code - 'a');
    else if (code == ',') key = Qt::Key_Comma;
    else if (code == '.') key = Qt::Key_Period;
    else if (code == '-') key = Qt::Key_Minus;
    const char32_t c = char32_t(code);
    const QString t = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &release);
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid that has the focus, from its cells or from a
// cell being typed. Seen among the program's filters, before any control: the work area
// of the main window takes Ctrl+Tab for itself (it steps through its windows) before the
// key reaches the control that has the focus.
class UscitaDalleGriglie : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::ShortcutOverride) return false;
        const auto *k = static_cast<QKeyEvent *>(ev);
        const int verso = slxGrid::versoUscita(k);
        if (verso == 0 || QApplication::activePopupWidget()) return false;
        slxGrid *griglia = nullptr;
        for (QWidget *w = QApplication::focusWidget(); w && !griglia; w = w->isWindow() ? nullptr : w->parentWidget())
            griglia = qobject_cast<slxGrid *>(w);
        if (!griglia) return false;
        // The grid's own key: no shortcut takes it.
        ev->accept();
        if (ev->type() == QEvent::KeyPress) griglia->esci(verso > 0);
        return true;
    }
};

} // namespace

const QString slxGrid::suggerimentoTasti =
    QStringLiteral("Tab e Maiusc+Tab: cella successiva e precedente\n"
                   "Ctrl+Tab e Ctrl+Maiusc+Tab: esce dalla griglia verso il campo successivo e precedente");

slxGrid::slxGrid(QWidget *parent)
    : QWidget(parent), model_(new slxGridModel(this)), hfg_(new slxGridView(this, this, false)),
      frozen_(new slxGridView(this, hfg_, true))
{
    hfg_->setObjectName(QStringLiteral("hfg"));
    hfg_->setModel(model_);
    hfg_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    hfg_->setSelectionBehavior(QAbstractItemView::SelectItems);
    hfg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hfg_->setTabKeyNavigation(false);
    hfg_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    hfg_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    hfg_->setWordWrap(false);
    hfg_->setCornerButtonEnabled(false);
    // Esc on the cells belongs to the window (it closes like "Chiudi"); only an open
    // editor keeps it.
    hfg_->setProperty("qubNoEnterTab", true);
    QHeaderView *vh = hfg_->verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(rowHeightPx());
    vh->setMinimumSectionSize(1);
    QHeaderView *hh = hfg_->horizontalHeader();
    hh->setSectionResizeMode(QHeaderView::Fixed);
    hh->setMinimumSectionSize(0);
    hh->setHighlightSections(false);
    vh->setHighlightSections(false);
    model_->boldFont = font();

    hfg_->setItemDelegate(new slxGridDelegate(hfg_, this));
    // The keys that go through the cells and out of the grid, where a pointer on the cells
    // shows them.
    hfg_->viewport()->setToolTip(suggerimentoTasti);

    frozen_->setObjectName(QStringLiteral("hfgFixed"));
    frozen_->setModel(model_);
    frozen_->setSelectionModel(hfg_->selectionModel());
    frozen_->setItemDelegate(new slxGridDelegate(hfg_, this));
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    frozen_->setSelectionBehavior(QAbstractItemView::SelectItems);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setTabKeyNavigation(false);
    frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    frozen_->setWordWrap(false);
    frozen_->setCornerButtonEnabled(false);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->verticalHeader()->setDefaultSectionSize(rowHeightPx());
    frozen_->verticalHeader()->setMinimumSectionSize(1);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setMinimumSectionSize(0);
    frozen_->horizontalHeader()->setHighlightSections(false);
    frozen_->viewport()->setToolTip(suggerimentoTasti);
    frozen_->hide();
    // One filter for every grid of the program takes Ctrl+Tab and Ctrl+Shift+Tab.
    static QPointer<QObject> uscita;
    if (!uscita && qApp) {
        uscita = new UscitaDalleGriglie(qApp);
        filtriProgramma::aggiungi(uscita);
    }

    slt_ = new slxText(this);
    slt_->setObjectName(QStringLiteral("slt"));
    slt_->setCharacters(58);
    slt_->setAppearance(1);
    slt_->setAutoTab(true);
    slt_->setRequired(0);
    slt_->setMultiLine(0);
    slt_->resize(px(1155), px(285));
    slt_->setProperty("qubNoEscClose", true);
    slt_->hide();
    auto *c0 = new comboKgt(this);
    c0->setObjectName(QStringLiteral("cmb0"));
    c0->resize(px(675), c0->sizeHint().height());
    c0->setProperty("qubNoEnterTab", true);
    c0->setProperty("qubNoEscClose", true);
    c0->hide();
    cmb_.push_back(c0);
    // Inside the grid: editor, unit combo, then the cell area; a Tab from an
    // editor lands on the cell area, a Tab from the cell area leaves.
    QWidget::setTabOrder(slt_, c0);
    QWidget::setTabOrder(c0, hfg_);
    setFocusProxy(hfg_);
    setFocusPolicy(Qt::StrongFocus);

    if (slt_->Testo()) slt_->Testo()->installEventFilter(this);
    slt_->installEventFilter(this);
    c0->comboBox()->installEventFilter(this);
    hfg_->viewport()->installEventFilter(this);
    hfg_->verticalScrollBar()->installEventFilter(this);
    hfg_->horizontalScrollBar()->installEventFilter(this);
    connect(slt_, &slxText::KeyDown, this, [this](int &kc, int &sh) { editorKeyDown(kc, sh); });
    connect(slt_, &slxText::KeyPress, this, [this](int &k) { editorKeyPress(k); });
    c0->onKeyPress = [this](int &k) { editorKeyPress(k); };
    connect(hfg_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { currentCellChanged(); });
    connect(hfg_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (frozen_->isVisible() && frozen_->verticalScrollBar()->value() != v) {
            frozen_->syncLayout();
            frozen_->verticalScrollBar()->setValue(v);
        }
        if (editing_ && !closing_) hfg_->setFocus(Qt::OtherFocusReason);
    });
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (hfg_->verticalScrollBar()->value() != v) {
            hfg_->syncLayout();
            hfg_->verticalScrollBar()->setValue(v);
        }
    });
    // A horizontal scroll moves the cell under an open editor: the edit closes.
    connect(hfg_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (editing_ && !closing_) hfg_->setFocus(Qt::OtherFocusReason);
    });
    // The fixed columns follow the cell area's widths, row heights and columns.
    connect(hfg_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
        if (c < frozenCount()) {
            frozen_->setColumnWidth(c, w);
            placeFrozen();
        }
    });
    connect(hfg_->verticalHeader(), &QHeaderView::sectionResized, this, [this](int r, int, int h) {
        frozen_->setRowHeight(r, h);
    });
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { refreshFrozen(); });
    connect(model_, &QAbstractItemModel::columnsRemoved, this, [this] { refreshFrozen(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { refreshFrozen(); });

    // A new grid: two grid columns (the row headers and one data column), one row.
    model_->setGridCols(2);
    model_->setGridRows(2);
    colList_.push_back(std::make_unique<gridColumn>());
    Refresh();
    setCurrent(1, 1);
    applySelectionColours(false);
}

slxGrid::~slxGrid() = default;

QTableView *slxGrid::cellArea() const { return hfg_; }
QTableView *slxGrid::fixedArea() const { return frozen_; }
comboKgt *slxGrid::comboEditor(int i) const
{
    return (i >= 0 && i < int(cmb_.size())) ? cmb_[size_t(i)] : cmb_.front();
}

int slxGrid::rowHeightPx() const { return fontMetrics().height() + 6; }

// ---- columns -------------------------------------------------------------------

int slxGrid::Cols() const { return model_->gridCols() - 1; }

gridColumn *slxGrid::AddColumn(const QString &caption, int width, bool visible)
{
    model_->setGridCols(model_->gridCols() + 1);
    auto col = std::make_unique<gridColumn>();
    col->Caption = caption;
    col->Width = width;
    col->Visible = visible;
    colList_.push_back(std::move(col));
    return colList_.back().get();
}

void slxGrid::delColumn(int indice)
{
    if (indice < 1 || indice > int(colList_.size())) return;
    colList_.erase(colList_.begin() + (indice - 1));
    model_->setGridCols(model_->gridCols() - 1);
    for (int i = indice; i <= int(colList_.size()) && i <= Cols(); ++i)
        RefreshColumn(i, *colList_[size_t(i - 1)]);
}

void slxGrid::InsColumn(int posizione)
{
    model_->setGridCols(model_->gridCols() + 1);
    if (posizione == -1 || posizione > int(colList_.size()) || posizione < 1) {
        colList_.push_back(std::make_unique<gridColumn>());
        RefreshColumn(int(colList_.size()), *colList_.back());
        return;
    }
    colList_.insert(colList_.begin() + (posizione - 1), std::make_unique<gridColumn>());
    for (int i = posizione; i <= int(colList_.size()); ++i)
        RefreshColumn(i, *colList_[size_t(i - 1)]);
}

gridColumn *slxGrid::ColumnHeader(int columnIndex) const
{
    if (columnIndex < 1 || columnIndex > int(colList_.size())) return nullptr;
    return colList_[size_t(columnIndex - 1)].get();
}

int slxGrid::colWidth(int indice) const
{
    if (indice == 0) return hfg_->verticalHeader()->isHidden() ? 0 : tw(hfg_->verticalHeader()->width());
    return tw(hfg_->columnWidth(indice - 1));
}

void slxGrid::setColWidth(int indice, int twips)
{
    if (indice == 0) {
        hfg_->verticalHeader()->setVisible(twips > 0);
        hfg_->verticalHeader()->setFixedWidth(px(twips));
        return;
    }
    if (indice <= Cols()) hfg_->setColumnWidth(indice - 1, px(twips));
}

void slxGrid::applyFixedSizes()
{
    setColWidth(0, fixedCol_ ? fixedWidth_ : 0);
    QHeaderView *hh = hfg_->horizontalHeader();
    const int h = fixedRow_ ? px(fixedHeight_) : 0;
    hh->setVisible(h > 0);
    hh->setFixedHeight(h);
    placeFrozen();
}

void slxGrid::Refresh()
{
    applyFixedSizes();
    setFixedAlignment(fixedAlignment_);
    for (int i = 1; i <= int(colList_.size()) && i <= Cols(); ++i)
        RefreshColumn(i, *colList_[size_t(i - 1)]);
}

void slxGrid::RefreshColumn(int indice, const gridColumn &myCol)
{
    if (indice < 1 || indice > Cols()) return;
    model_->setText(0, indice, myCol.Caption);
    model_->setColumnAlign(indice, myCol.FieldAlign, myCol.CaptionAlign);
    hfg_->setColumnWidth(indice - 1, myCol.Visible ? px(myCol.Width) : 0);
}

void slxGrid::setFixedCols(int n)
{
    fixedCols_ = qMax(1, n);
    refreshFrozen();
    if (hfg_->currentIndex().isValid()) hfg_->scrollTo(hfg_->currentIndex());
}

int slxGrid::frozenCount() const { return qBound(0, fixedCols_ - 1, Cols()); }

int slxGrid::frozenWidth() const
{
    int w = 0;
    for (int c = 0; c < frozenCount(); ++c) w += hfg_->columnWidth(c);
    return w;
}

QAbstractItemView *slxGrid::viewOfColumn(int c) const
{
    return (c >= 1 && c <= frozenCount() && frozen_->isVisible()) ? static_cast<QAbstractItemView *>(frozen_)
                                                                  : static_cast<QAbstractItemView *>(hfg_);
}

void slxGrid::refreshFrozen()
{
    const int k = frozenCount();
    // Fixed columns scroll per pixel under the frozen view; without them the
    // cell area scrolls a column at a time.
    hfg_->setHorizontalScrollMode(k > 0 ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    if (k == 0) {
        frozen_->hide();
        return;
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        frozen_->setColumnHidden(c, c >= k);
        if (c < k) frozen_->setColumnWidth(c, hfg_->columnWidth(c));
    }
    QHeaderView *hh = hfg_->horizontalHeader();
    frozen_->horizontalHeader()->setVisible(!hh->isHidden());
    frozen_->horizontalHeader()->setFixedHeight(hh->height());
    frozen_->setPalette(hfg_->palette());
    frozen_->viewport()->setPalette(hfg_->viewport()->palette());
    frozen_->horizontalHeader()->setPalette(hh->palette());
    frozen_->show();
    placeFrozen();
}

void slxGrid::placeFrozen()
{
    if (frozenCount() == 0 || frozen_->isHidden()) return;
    const QRect vp = hfg_->viewport()->geometry();
    QHeaderView *hh = hfg_->horizontalHeader();
    const int hdr = hh->isHidden() ? 0 : hh->height();
    frozen_->horizontalHeader()->setVisible(hdr > 0);
    frozen_->horizontalHeader()->setFixedHeight(hdr);
    frozen_->setGeometry(vp.x(), vp.y() - hdr, qMin(frozenWidth(), vp.width()), vp.height() + hdr);
    frozen_->syncLayout();
    frozen_->verticalScrollBar()->setValue(hfg_->verticalScrollBar()->value());
}

// ---- properties ----------------------------------------------------------------

void slxGrid::setFixedAlignment(int a)
{
    fixedAlignment_ = a;
    model_->setFixedAlignment(a);
    model_->setColumnAlign(0, model_->columnAlign(0), a);
}

void slxGrid::setFixedCol(bool on) { fixedCol_ = on; setColWidth(0, on ? fixedWidth_ : 0); }
void slxGrid::setFixedRow(bool on) { fixedRow_ = on; applyFixedSizes(); }
void slxGrid::setFixedHeight(int twips) { fixedHeight_ = twips; if (fixedRow_) applyFixedSizes(); }
void slxGrid::setFixedWidth(int twips) { fixedWidth_ = twips; if (fixedCol_) setColWidth(0, twips); }
void slxGrid::setBorderStyle(int s)
{
    borderStyle_ = s;
    hfg_->setFrameShape(s == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

quint32 slxGrid::BackColor() const { return model_->backColor; }
void slxGrid::setBackColor(quint32 c)
{
    model_->backColor = c;
    QPalette pal = hfg_->palette();
    coloreAbilitato(pal, QPalette::Base, slxcombo::oleColor(c), hfg_);
    hfg_->setPalette(pal);
    frozen_->setPalette(pal);
    applySelectionColours(hfg_->hasFocus());
}
quint32 slxGrid::ForeColor() const { return model_->foreColor; }
void slxGrid::setForeColor(quint32 c)
{
    model_->foreColor = c;
    QPalette pal = hfg_->palette();
    coloreAbilitato(pal, QPalette::Text, slxcombo::oleColor(c), hfg_);
    hfg_->setPalette(pal);
    frozen_->setPalette(pal);
    applySelectionColours(hfg_->hasFocus());
}
void slxGrid::setAllowUserResizing(int m)
{
    allowUserResizing_ = m;
    const bool cols = m == 1 || m == 3, rows = m == 2 || m == 3;
    for (QTableView *v : {static_cast<QTableView *>(hfg_), static_cast<QTableView *>(frozen_)}) {
        v->horizontalHeader()->setSectionResizeMode(cols ? QHeaderView::Interactive : QHeaderView::Fixed);
        v->verticalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
}
void slxGrid::setGridLines(int g)
{
    gridLines_ = g;
    hfg_->setShowGrid(g != 0);
    frozen_->setShowGrid(g != 0);
}
void slxGrid::setScrollBars(int s)
{
    scrollBars_ = s;
    hfg_->setHorizontalScrollBarPolicy((s & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    hfg_->setVerticalScrollBarPolicy((s & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
void slxGrid::setWordWrap(bool on)
{
    wordWrap_ = on;
    hfg_->setWordWrap(on);
    frozen_->setWordWrap(on);
}
void slxGrid::setGridColor(quint32 c)
{
    gridColor_ = c;
    for (QTableView *v : {static_cast<QTableView *>(hfg_), static_cast<QTableView *>(frozen_)}) {
        QPalette pal = v->palette();
        coloreAbilitato(pal, QPalette::Mid, slxcombo::oleColor(c), v);
        v->setPalette(pal);
    }
}
void slxGrid::setForeColorFixed(quint32 c)
{
    foreColorFixed_ = c;
    for (QHeaderView *h : {hfg_->horizontalHeader(), hfg_->verticalHeader(), frozen_->horizontalHeader()}) {
        QPalette pal = h->palette();
        coloreAbilitato(pal, QPalette::ButtonText, slxcombo::oleColor(c), h);
        coloreAbilitato(pal, QPalette::WindowText, slxcombo::oleColor(c), h);
        h->setPalette(pal);
    }
}
QFont slxGrid::FontFixed() const { return hfg_->horizontalHeader()->font(); }
void slxGrid::setFontFixed(const QFont &f)
{
    for (QHeaderView *h : {hfg_->horizontalHeader(), hfg_->verticalHeader(), frozen_->horizontalHeader()})
        h->setFont(f);
}
void slxGrid::setBackColorFixed(quint32 c)
{
    backColorFixed_ = c;
    for (QHeaderView *h : {hfg_->horizontalHeader(), hfg_->verticalHeader(), frozen_->horizontalHeader()}) {
        QPalette pal = h->palette();
        coloreAbilitato(pal, QPalette::Button, slxcombo::oleColor(c), h);
        coloreAbilitato(pal, QPalette::Window, slxcombo::oleColor(c), h);
        h->setPalette(pal);
    }
}
void slxGrid::setBackColorBkg(quint32 c)
{
    backColorBkg_ = c;
    QPalette pal = hfg_->viewport()->palette();
    coloreAbilitato(pal, QPalette::Window, slxcombo::oleColor(c), hfg_->viewport());
    hfg_->viewport()->setPalette(pal);
    frozen_->viewport()->setPalette(pal);
}
void slxGrid::setBackColorUnsel(quint32 c) { backColorUnsel_ = c; }
void slxGrid::setForeColorUnsel(quint32 c) { foreColorUnsel_ = c; }

void slxGrid::applySelectionColours(bool focused)
{
    QPalette pal = hfg_->palette();
    // Without the focus no cell stands out: the selection takes the cells' own colours
    // (the delegate draws the cells selected as the others).
    const QColor b = slxcombo::oleColor(focused ? BackColorSel : model_->backColor);
    const QColor f = slxcombo::oleColor(focused ? ForeColorSel : model_->foreColor);
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, b);
        pal.setColor(g, QPalette::HighlightedText, f);
    }
    // Disabled, no cell stands out either: the selection is drawn as the cells are.
    const QPalette app = QApplication::palette(hfg_);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, app.color(QPalette::Disabled, QPalette::Base));
    pal.setColor(QPalette::Disabled, QPalette::HighlightedText, app.color(QPalette::Disabled, QPalette::Text));
    hfg_->setPalette(pal);
    frozen_->setPalette(pal);
}

// ---- rows -------------------------------------------------------------------------

void slxGrid::clearRowForReuse(int r)
{
    model_->clearRow(r);
    model_->setRowData(r, 0);
}

void slxGrid::setRows(int n)
{
    // The rows are filled again: an edit open on the old ones has nothing left to write to.
    scartaModifica();
    if (n < 0) n = 0;
    rows_ = n;
    model_->setGridRows(n == 0 ? 2 : n + 1);
    // The blank row of an empty grid carries nothing of the rows it replaced.
    if (n == 0) clearRowForReuse(1);
    if (!hfg_->currentIndex().isValid()) setCurrent(1, 1);
    autoExpand();
}

int slxGrid::addRow(int indice, const QList<Value> &colData)
{
    int target;
    if (rows_ <= 0) {
        target = 1;
    } else if (indice != 0) {
        model_->insertGridRow(indice);
        target = indice;
    } else {
        model_->insertGridRow(model_->gridRows());
        target = model_->gridRows() - 1;
    }
    for (int k = 0; k < colData.size(); ++k)
        setTextMatrix(target, k + 1, colData.at(k));
    rows_ = model_->gridRows() - 1;
    if (!hfg_->currentIndex().isValid()) setCurrent(1, 1);
    if (model_->gridRows() == visibleRows_ + 2) autoExpand();
    return target;
}

void slxGrid::delRow(int indice)
{
    if (rows_ < 2) {
        // The only row is emptied; its key goes with it.
        clearRowForReuse(1);
        rows_ = 0;
    } else {
        model_->removeGridRow(indice);
        rows_ = model_->gridRows() - 1;
    }
    if (rows_ == visibleRows_) autoExpand();
}

int slxGrid::rowID(int indice) const { return model_->rowData(indice); }
qint64 slxGrid::rowTag(int indice) const { return model_->rowTag(indice); }
void slxGrid::setRowTag(int indice, qint64 tag) { model_->setRowTag(indice, tag); }
void slxGrid::setRowID(int indice, int id) { model_->setRowData(indice, id); }

// ---- current cell -----------------------------------------------------------------

int slxGrid::Row() const
{
    const QModelIndex i = hfg_->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int slxGrid::Col() const
{
    const QModelIndex i = hfg_->currentIndex();
    return i.isValid() ? i.column() + 1 : 1;
}

void slxGrid::setCurrent(int r, int c)
{
    if (r < 1 || r >= model_->gridRows() || c < 1 || c > Cols()) return;
    const QModelIndex idx = model_->index(r - 1, c - 1);
    hfg_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
}

void slxGrid::selectRange(int r1, int c1, int r2, int c2)
{
    QItemSelection sel(model_->index(r1 - 1, c1 - 1), model_->index(r2 - 1, c2 - 1));
    hfg_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

bool slxGrid::rangeSelected() const
{
    return hfg_->selectionModel()->selectedIndexes().size() > 1;
}

void slxGrid::setRow(int r)
{
    if (r > rows_ || r < 1) return;
    setCurrent(r, Col());
    hfg_->scrollTo(hfg_->currentIndex());
}

void slxGrid::setCol(int c)
{
    if (rows_ <= 0 || c < 1 || c > Cols()) return;
    setCurrent(Row(), c);
}

bool slxGrid::primaCella()
{
    // The first of the cells that Tab walks.
    int riga = 0, colonna = 0;
    if (!cellaVicina(1, 0, Verso::Avanti, riga, colonna)) return false;
    setCol(colonna);
    setRow(riga);
    return true;
}

bool slxGrid::ultimaCella()
{
    // The last of the cells that Tab walks, the first that Shift+Tab does.
    int riga = 0, colonna = 0;
    if (!cellaVicina(rows_, Cols() + 1, Verso::Indietro, riga, colonna)) return false;
    setCol(colonna);
    setRow(riga);
    return true;
}

void slxGrid::SelectRow(int indice)
{
    if (indice > rows_ || indice < 1) return;
    setCurrent(indice, 1);
    selectRange(indice, 1, indice, Cols());
    if (!RowIsVisible(indice)) setTopRow(qMax(1, indice - visibleRows_ + 1));
}

int slxGrid::TopRow() const { return hfg_->verticalScrollBar()->value() + 1; }
void slxGrid::setTopRow(int r)
{
    hfg_->syncLayout();
    hfg_->verticalScrollBar()->setValue(r - 1);
}

bool slxGrid::RowIsVisible(int r) const
{
    if (r < 1 || r >= model_->gridRows()) return false;
    hfg_->syncLayout();
    const int y = hfg_->rowViewportPosition(r - 1);
    return y >= 0 && y + hfg_->rowHeight(r - 1) <= hfg_->viewport()->height();
}

void slxGrid::currentCellChanged()
{
    clickArmed_ = false;
    if (rows_ > 0 && onRowColChange) onRowColChange();
}

// ---- scrolling and sizing ----------------------------------------------------------

void slxGrid::mouseWheel(int rotation)
{
    hfg_->syncLayout();
    if (model_->gridRows() <= visibleRows_) return;
    QScrollBar *sb = hfg_->verticalScrollBar();
    if (rotation <= 0) {
        if (sb->value() < sb->maximum()) sb->setValue(sb->value() + 1);
    } else {
        if (sb->value() > sb->minimum()) sb->setValue(sb->value() - 1);
    }
}

int slxGrid::heightForRows(int n) const
{
    const int hdr = hfg_->horizontalHeader()->isHidden() ? 0 : hfg_->horizontalHeader()->height();
    const QScrollBar *hb = hfg_->horizontalScrollBar();
    const int bar = hb->isVisible() ? hb->height() : 0;
    return 2 * hfg_->frameWidth() + hdr + bar + n * rowHeightPx();
}

void slxGrid::calcVisibleRows()
{
    const int rh = rowHeightPx();
    visibleRows_ = rh > 0 ? hfg_->viewport()->height() / rh : 0;
}

void slxGrid::autoExpand()
{
    if (ExpandedCol != 0) expandCol(ExpandedCol);
}

int slxGrid::expandCol(int colonna)
{
    int allowance = 1;
    if (borderStyle_ == 1) allowance = appearance_ == 1 ? 5 : 3;
    int freePx = hfg_->width() - allowance;
    if (model_->gridRows() - 1 > visibleRows_)
        freePx -= hfg_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hfg_);
    for (int c = 0; c <= Cols(); ++c)
        if (c != colonna) freePx -= twips::twipsToPixels(colWidth(c));
    if (freePx > 10 && colonna >= 1 && colonna <= Cols()) hfg_->setColumnWidth(colonna - 1, freePx);
    return tw(freePx);
}

void slxGrid::resizeEvent(QResizeEvent *)
{
    hfg_->setGeometry(0, 0, width(), height());
}

// ---- cells ------------------------------------------------------------------------

Value slxGrid::cellValue(const gridColumn &col, const QString &text)
{
    switch (col.FieldType) {
    case gridColumn::Stringa:
        return text.isEmpty() ? Value() : Value(text);
    case gridColumn::Data: {
        if (text.isEmpty()) return Value();
        const QDate d = itfmt::parseDate(text);
        return d.isValid() ? Value(d) : Value();
    }
    case gridColumn::Intero:
    case gridColumn::Decimale:
    case gridColumn::Valuta: {
        QString t = text;
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return Value(vb::Val(t));
    }
    case gridColumn::Combo:
        return Value(comboKgt::Value4Text(text));
    default:
        return text.isEmpty() ? Value() : Value(text);
    }
}

QString slxGrid::cellTextFor(const gridColumn &col, const Value &v)
{
    if (col.FieldType == gridColumn::Combo) return comboKgt::Text4Value(v);
    if (v.isNull()) return QString();
    if (col.FieldType == gridColumn::Data) {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return v.toString();
        return col.FieldFormat.isEmpty() ? itfmt::formatDate(dt.date())
                                         : itfmt::formatDateTime(dt, col.FieldFormat);
    }
    if (col.FieldFormat.isEmpty()) return v.toString();
    switch (v.type()) {
    case Value::Type::Currency: return itfmt::format(v.toCurrency(), col.FieldFormat);
    case Value::Type::Long:
    case Value::Type::Double:
    case Value::Type::Bool: return itfmt::format(v.toDouble(), col.FieldFormat);
    case Value::Type::Date: return itfmt::formatDateTime(v.toDateTime(), col.FieldFormat);
    default: {
        const QString t = v.toString();
        if (col.FieldType != gridColumn::Stringa) {
            if (auto d = itfmt::parseNumber(t)) return itfmt::format(*d, col.FieldFormat);
        }
        if (col.FieldFormat.contains(QLatin1Char('@')) || col.FieldFormat.contains(QLatin1Char('&')))
            return itfmt::formatTextMask(t, col.FieldFormat);
        return t;
    }
    }
}

QString slxGrid::cellText(int riga, int colonna) const { return model_->text(riga, colonna); }

Value slxGrid::TextMatrix(int riga, int colonna) const
{
    const slxGridCell &cella = model_->cell(riga, colonna);
    // The value the window wrote, as it was given, while the cell shows it as then.
    if (cella.letto && cella.text == cella.testoLetto) return *cella.letto;
    const QString t = cella.text;
    const gridColumn *col = ColumnHeader(colonna);
    if (colonna < 1 || !col) return Value(t);
    return cellValue(*col, t);
}

GenereValore slxGrid::genereDi(const gridColumn &col)
{
    switch (col.FieldType) {
    case gridColumn::Data: return GenereValore::Data;
    case gridColumn::Intero: return GenereValore::Intero;
    case gridColumn::Decimale:
    case gridColumn::Valuta: return GenereValore::Quantita;
    case gridColumn::Combo: return GenereValore::Unita;
    default: return GenereValore::Testo;
    }
}

void slxGrid::setTextMatrix(int riga, int colonna, const Value &v) { scriviCella(riga, colonna, v, false); }

void slxGrid::scriviCella(int riga, int colonna, const Value &v, bool dellUtente)
{
    const gridColumn *col = ColumnHeader(colonna);
    if (colonna < 1 || !col) {
        model_->updateCell(riga, colonna, [&v](slxGridCell &c) {
            c.text = v.toString();
            c.letto.reset();
            c.spiegazione.clear();
            c.dellUtente = false;
        });
        return;
    }
    // A value the column cannot show as its own is shown as stored, marked. Null is shown
    // empty and not marked: an empty cell is also what a window shows of a row not stored.
    // What the user typed or chose is his value, never held.
    const QString spiegazione = dellUtente ? QString() : spiegazioneCella(riga, colonna, v);
    const QString testo = spiegazione.isEmpty() ? cellTextFor(*col, v) : testoTenuto(v);
    model_->updateCell(riga, colonna, [&](slxGridCell &c) {
        c.text = testo;
        c.letto = v;
        c.testoLetto = testo;
        c.dellUtente = dellUtente;
        c.spiegazione = spiegazione;
    });
    if (genereDi(*col) == GenereValore::Quantita) rigiudicaUnita(riga, colonna);
}

QString slxGrid::spiegazioneCella(int riga, int colonna, const Value &v) const
{
    const gridColumn *col = ColumnHeader(colonna);
    if (!col || v.isNull()) return QString();
    const GenereValore genere = genereDi(*col);
    const QString motivo = motivoNonProprio(genere, v, col->FieldType == gridColumn::Valuta ? 2 : col->FieldDec);
    if (motivo.isEmpty()) return QString();
    Value quantita;
    if (genere == GenereValore::Unita)
        for (int k = colonna - 1; k >= 1; --k)
            if (const gridColumn *q = ColumnHeader(k); q && genereDi(*q) == GenereValore::Quantita) {
                quantita = TextMatrix(riga, k);
                break;
            }
    return spiegazioneTenuto(v, motivo, genere, quantita);
}

void slxGrid::rigiudicaUnita(int riga, int colonna)
{
    for (int k = colonna + 1; k <= Cols(); ++k) {
        const gridColumn *u = ColumnHeader(k);
        if (!u) continue;
        const GenereValore genere = genereDi(*u);
        if (genere == GenereValore::Quantita) break;
        if (genere != GenereValore::Unita) continue;
        const slxGridCell &cella = model_->cell(riga, k);
        if (!cella.letto || cella.spiegazione.isEmpty()) continue;
        const QString s = spiegazioneCella(riga, k, *cella.letto);
        if (s != cella.spiegazione) model_->updateCell(riga, k, [&s](slxGridCell &c) { c.spiegazione = s; });
    }
}

bool slxGrid::cellaTenuta(int riga, int colonna) const { return model_->cell(riga, colonna).mostraTenuto(); }

bool slxGrid::cellaComeLetta(int riga, int colonna) const
{
    const slxGridCell &cella = model_->cell(riga, colonna);
    return cella.letto && cella.text == cella.testoLetto && !cella.dellUtente;
}

Value slxGrid::Text() const { return TextMatrix(Row(), Col()); }
void slxGrid::setText(const Value &v) { setTextMatrix(Row(), Col(), v); }

int slxGrid::cellAlignment() const
{
    const int a = model_->cell(Row(), Col()).align;
    return a >= 0 ? a : model_->columnAlign(Col());
}
void slxGrid::setCellAlignment(int a) { model_->updateCell(Row(), Col(), [a](slxGridCell &c) { c.align = a; }); }
quint32 slxGrid::cellBackColor() const { return model_->cell(Row(), Col()).back.value_or(model_->backColor); }
void slxGrid::setCellBackColor(quint32 v) { model_->updateCell(Row(), Col(), [v](slxGridCell &c) { c.back = v; }); }
quint32 slxGrid::cellForeColor() const { return model_->cell(Row(), Col()).fore.value_or(model_->foreColor); }
void slxGrid::setCellForeColor(quint32 v) { model_->updateCell(Row(), Col(), [v](slxGridCell &c) { c.fore = v; }); }
bool slxGrid::cellFontBold() const { return model_->cell(Row(), Col()).bold; }
void slxGrid::setCellFontBold(bool b) { model_->updateCell(Row(), Col(), [b](slxGridCell &c) { c.bold = b; }); }
bool slxGrid::cellFontItalic() const { return model_->cell(Row(), Col()).italic; }
void slxGrid::setCellFontItalic(bool b) { model_->updateCell(Row(), Col(), [b](slxGridCell &c) { c.italic = b; }); }

// ---- keys and mouse in the cell area -------------------------------------------------

bool slxGrid::viewKeyPress(QKeyEvent *e)
{
    int kc = slxcombo::vbKeyCode(e), sh = slxcombo::vbShift(e);
    if (kc && onKeyDown) {
        onKeyDown(kc, sh);
        if (kc == 0) return true;
    }
    if (kc == 46) {
        if (AllowDelete && rows_ > 0) {
            bool cancel = false;
            if (onRequestDelete) onRequestDelete(cancel);
            if (cancel) return true;
            if (rows_ == 1) {
                clearRowForReuse(1);
                rows_ = 0;
            } else {
                model_->removeGridRow(Row());
                rows_ = model_->gridRows() - 1;
                if (model_->gridRows() == visibleRows_ + 1) autoExpand();
            }
            if (onRowColChange) onRowColChange();
        }
        return true;
    }
    if (kc == 45) {
        if (AllowInsert) {
            bool cancel = false;
            if (onRequestInsert) onRequestInsert(cancel);
        }
        return true;
    }
    if (kc == 113) {
        if (!rangeSelected() && canEdit()) startEdit(0);
        return true;
    }
    if (const int verso = versoTab(e); verso != 0) {
        // On to the next cell that takes an entry, as Enter moves from an edit; past the
        // last (or before the first, with Shift) to the next (previous) control.
        muoviTab(Row(), Col(), verso > 0 ? Verso::Avanti : Verso::Indietro);
        return true;
    }
    int code = slxcombo::vbKeyAscii(e);
    // Ctrl makes a shortcut, unless Alt comes with it (AltGr on Windows).
    const bool ctrlShortcut = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (code > 0 && code != 9 && !ctrlShortcut) {
        if (onKeyPress) onKeyPress(code);
        if (code <= 0) return true;
        if (code == asciiInvio) {
            if (!rangeSelected() && canEdit()) startEdit(0);
            return true;
        }
        if (code > 32 && !rangeSelected() && canEdit() && (editType_ == gridColumn::Combo || isStartKey(code))) {
            // A unit cell opens on the character of a unit ("k" Kg, "t" t); any other (the
            // digits of a quantity typed one cell too far) is refused, heard as every
            // refused key is and seen beside the cell with the units it takes, and opens
            // nothing.
            if (editType_ == gridColumn::Combo) {
                const gridColumn *col = ColumnHeader(Col());
                const comboKgt *c = col ? comboEditor(col->comboIndex) : nullptr;
                if (c && c->sceltaDa(code) < 0) {
                    QAbstractItemView *v = viewOfColumn(Col());
                    comboKgt::rifiutaCarattere(v->viewport(), v->visualRect(model_->index(Row() - 1, Col() - 1)));
                    return true;
                }
            }
            // The character held down goes on in the cell it opens (tastoTenuto).
            const QKeyEvent *prima = std::exchange(pressione_, e);
            startEdit(code);
            pressione_ = prima;
        }
        return true; // characters never reach the view (no type-ahead search)
    }
    return false;
}

void slxGrid::viewKeyRelease(QKeyEvent *e)
{
    int kc = slxcombo::vbKeyCode(e), sh = slxcombo::vbShift(e);
    if (kc && onKeyUp) onKeyUp(kc, sh);
}

static int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

static int vbMouseShift(const QMouseEvent *e)
{
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= 1;
    if (e->modifiers() & Qt::ControlModifier) s |= 2;
    if (e->modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

void slxGrid::viewMousePress(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) clickArmed_ = false;
    int b = vbButton(e->button()), s = vbMouseShift(e);
    float x = float(tw(int(e->position().x()))), y = float(tw(int(e->position().y())));
    if (onMouseDown) onMouseDown(b, s, x, y);
}

void slxGrid::viewMouseRelease(QMouseEvent *e)
{
    int b = vbButton(e->button()), s = vbMouseShift(e);
    float x = float(tw(int(e->position().x()))), y = float(tw(int(e->position().y())));
    if (onMouseUp) onMouseUp(b, s, x, y);
    if (e->button() != Qt::LeftButton) {
        clickArmed_ = false;
        return;
    }
    if (afterDblClick_) { // the release that ends a double click is no click
        afterDblClick_ = false;
        return;
    }
    viewClick();
}

void slxGrid::viewDoubleClick()
{
    clickArmed_ = false;
    afterDblClick_ = true;
    if (onDblClick) onDblClick();
}

void slxGrid::viewClick()
{
    if (rangeSelected()) {
        setCurrent(Row(), Col());
        clickArmed_ = false;
        return;
    }
    if (clickArmed_) {
        clickArmed_ = false;
        if (canEdit()) startEdit(0);
    } else {
        clickArmed_ = true;
    }
}

void slxGrid::viewFocus(bool in, Qt::FocusReason motivo)
{
    applySelectionColours(in);
    if (!in) clickArmed_ = false;
    // The current cell shows only while the cells have the focus.
    hfg_->viewport()->update();
    frozen_->viewport()->update();
    const bool dallEditore = std::exchange(dallEditore_, false);
    if (!in || closing_) return;
    // The user on the cells again: a cell committed before is no longer where he left off.
    // Not the window active again (a box gone, the road that committed the cell not over).
    if (motivo != Qt::ActiveWindowFocusReason) ripresa_ = Ripresa();
    // Back on the cells with a cell left open (the focus had gone to a control that does
    // not check what is being typed): the cell is committed now, as leaving it would.
    if (editing_) {
        confermaCella();
        return;
    }
    // Entered from the control before with Tab, the grid is walked from its first cell that
    // takes an entry (the quantity of the first operation, not a unit or a row left last
    // time, where the digits typed next would go nowhere); from the control after with
    // Shift+Tab, from its last, so that Shift+Tab goes back the way Tab came.
    if (dallEditore) return;
    if (motivo == Qt::TabFocusReason) primaCella();
    else if (motivo == Qt::BacktabFocusReason) ultimaCella();
}

// ---- in-place editing ----------------------------------------------------------------

bool slxGrid::canEdit()
{
    if (rows_ <= 0) return false;
    const gridColumn *col = ColumnHeader(Col());
    if (!col || !col->Editable) return false;
    editType_ = col->FieldType;
    return true;
}

bool slxGrid::isStartKey(int code) const
{
    if (editType_ == gridColumn::Stringa) return true;
    if (editType_ == gridColumn::Data) return code >= '0' && code <= '3';
    return code >= '0' && code <= '9';
}

void slxGrid::setEditing(bool on)
{
    if (on) {
        if (!editing_ && canEdit()) startEdit(0);
    } else if (editing_) {
        confermaCella();
    }
}

bool slxGrid::editorHaFuoco() const
{
    const QWidget *f = QApplication::focusWidget();
    if (!f) f = window()->focusWidget();
    if (!f) return false;
    if (f == slt_ || slt_->isAncestorOf(f)) return true;
    for (const comboKgt *c : cmb_)
        if (f == c || c->isAncestorOf(f)) return true;
    return false;
}

slxGrid::Ripresa slxGrid::ripresaOra() const
{
    const gridColumn *col = ColumnHeader(editCol_);
    if (col && col->FieldType == gridColumn::Combo) return Ripresa{true, editRow_, editCol_, QString(), 0, 0};
    // Without the focus (a click on a button that does not check took it, a box has it) the
    // editor's own box no longer shows the caret the user left: the one it lost the focus
    // with, as an entry field keeps it.
    const slxForm::Lasciato l = slxForm::comeLasciato(slt_);
    return Ripresa{true, editRow_, editCol_, l.testo, l.inizio, l.lunghezza};
}

void slxGrid::fuocoAllEditor(bool comeLasciato)
{
    const gridColumn *col = ColumnHeader(editCol_);
    if (col && col->FieldType == gridColumn::Combo) {
        comboEditor(col->comboIndex)->comboBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // As it was left (a road cancelled), or with what was typed selected (a refusal).
    if (comeLasciato) slt_->riprendiComeLasciato();
    else slt_->cancelFocusLoss();
    slt_->Testo()->setFocus(Qt::OtherFocusReason);
}

bool slxGrid::confermaCella()
{
    if (!editing_) return true;
    const Ripresa r = ripresaOra();
    const bool avevaFuoco = editorHaFuoco();
    if (!validateEdit()) {
        // Refused, with its message: the editor keeps the cell, with the focus.
        if (!editorHaFuoco()) fuocoAllEditor(false);
        return false;
    }
    closeEdit(avevaFuoco);
    // Committed: kept, so that a cancelled road can open the editor on it again.
    ripresa_ = r;
    return true;
}

bool slxGrid::cellaInSospeso() const
{
    if (!editing_) return false;
    // Against what the editor showed when it opened: a text the grid's check refused has
    // been taken into the editor's own value, and is still a change of the cell.
    const gridColumn *col = ColumnHeader(editCol_);
    if (col && col->FieldType == gridColumn::Combo) return comboEditor(col->comboIndex)->Value() != inizioCombo_;
    return slt_->Text() != inizioTesto_;
}

void slxGrid::scartaModifica()
{
    if (!editing_) return;
    closeEdit(editorHaFuoco());
    ripresa_ = Ripresa();
}

bool slxGrid::riprendiModifica()
{
    if (editing_) {
        // Still open: the focus had gone to a control that does not check what is typed.
        if (!isVisible() || !isEnabled()) return false;
        if (!editorHaFuoco()) fuocoAllEditor(true);
        return true;
    }
    if (!ripresa_.valida) return false;
    const Ripresa r = ripresa_;
    ripresa_ = Ripresa();
    if (r.riga < 1 || r.riga > rows_ || r.colonna < 1 || r.colonna > Cols() || !isVisible() || !isEnabled())
        return false;
    setRow(r.riga);
    setCol(r.colonna);
    if (!canEdit()) return false;
    // As it was left: a unit cell with its box closed, as it was when the road began.
    startEdit(0, false);
    if (!editing_) return false;
    const gridColumn *col = ColumnHeader(editCol_);
    if (!col || col->FieldType == gridColumn::Combo) return true;
    // The text as it stood, not the committed value written back in its format: a
    // number typed "5" comes back "5", not "5,000", so that the next key goes on from
    // what the user typed; the caret and the selection as they were.
    const auto rimetti = [this, r] {
        // What was typed, as typed and not yet taken in: the next commit takes it in as the
        // user's (never as a value the window gave, which a number field would hold as a
        // text it cannot show).
        if (slt_->Text() != r.testo) slt_->mostraComeDigitato(r.testo, r.inizio, r.lunghezza);
        const int n = int(slt_->Text().size());
        const int inizio = qBound(0, r.inizio, n);
        slt_->setSelStart(inizio);
        slt_->setSelLength(qBound(0, r.lunghezza, n - inizio));
    };
    rimetti();
    if (!slt_->Testo()->hasFocus()) {
        // The question's box has just closed and the window is not active again yet: the
        // editor gets the focus when it is, and entering a field selects its whole text,
        // which the next key would replace. The text and the caret are put back then.
        QPointer<QWidget> riga = slt_->Testo();
        auto legame = std::make_shared<QMetaObject::Connection>();
        *legame = connect(qApp, &QApplication::focusChanged, this,
                          [this, riga, legame, rimetti](QWidget *, QWidget *ora) {
                              if (!ora) return;
                              QObject::disconnect(*legame);
                              if (ora == riga && editing_) rimetti();
                          });
    }
    return true;
}

void slxGrid::placeEditor(QWidget *w)
{
    // Over the cell, in whichever view shows it (fixed columns or the rest): the editor's
    // frame lies on the grid lines around the cell (the view's rectangle of a cell is its
    // inside, without them) and its inside over the cell's, so the text stays on the
    // cell's line. The entry field takes the row's height (it grows to one line of text
    // when the row is lower); the unit box keeps its own.
    QAbstractItemView *view = viewOfColumn(editCol_);
    const QRect r = view->visualRect(model_->index(editRow_ - 1, editCol_ - 1));
    const QPoint tl = view->viewport()->mapTo(this, r.topLeft()) - QPoint(1, 1);
    w->setGeometry(tl.x(), tl.y(), r.width() + 2, w == slt_ ? r.height() + 2 : w->height());
}

void slxGrid::startEdit(int keyAscii, bool apriLista)
{
    editRow_ = Row();
    editCol_ = Col();
    Value valore = TextMatrix(editRow_, editCol_);
    // A unit cell no value was ever written to is the blank one, "Kg".
    if (const gridColumn *c = ColumnHeader(editCol_); c && c->FieldType == gridColumn::Combo && !model_->cell(editRow_, editCol_).letto
                                                       && model_->text(editRow_, editCol_).isEmpty())
        valore = Value(1);
    bool cancel = false;
    if (onRequestEdit) onRequestEdit(cancel, keyAscii, valore);
    if (cancel) return;
    const gridColumn *col = ColumnHeader(editCol_);
    if (!col) return;
    editing_ = true;
    inizioCella_ = model_->text(editRow_, editCol_);
    ripresa_ = Ripresa();
    lastKey_ = 0;
    clickArmed_ = false;
    if (col->FieldType == gridColumn::Combo) {
        comboKgt *c = comboEditor(col->comboIndex);
        c->setValue(valore);
        inizioCombo_ = c->Value();
        placeEditor(c);
        c->show();
        c->raise();
        if (pressione_) tastoTenuto::prosegueIn(pressione_, c->comboBox());
        c->comboBox()->setFocus(Qt::OtherFocusReason);
        if (keyAscii > 0 && keyAscii != asciiInvio) injectChar(c->comboBox(), keyAscii);
        else if (apriLista) c->dropDown();
        return;
    }
    switch (col->FieldType) {
    case gridColumn::Stringa:
        slt_->setControlType(0);
        slt_->setMaxLength(col->FieldLen);
        break;
    case gridColumn::Data:
        slt_->setControlType(1);
        break;
    case gridColumn::Intero:
        slt_->setControlType(2);
        slt_->setIntDigits(col->FieldLen);
        break;
    case gridColumn::Decimale:
        slt_->setControlType(3);
        slt_->setIntDigits(col->FieldLen);
        slt_->setDecDigits(col->FieldDec);
        break;
    case gridColumn::Valuta:
        slt_->setControlType(4);
        slt_->setIntDigits(col->FieldLen);
        break;
    default: break;
    }
    slt_->setAutoTab(col->AutoTab);
    slt_->setValue(valore);
    inizioTesto_ = slt_->Text();
    placeEditor(slt_);
    slt_->show();
    slt_->raise();
    // A character typed on the cell opens it and goes on in it: held down, it repeats in
    // the editor, as in an entry field.
    if (pressione_) tastoTenuto::prosegueIn(pressione_, slt_->Testo());
    slt_->Testo()->setFocus(Qt::OtherFocusReason);
    if (keyAscii > 0 && keyAscii != asciiInvio) injectChar(slt_->Testo(), keyAscii);
}

bool slxGrid::validateEdit()
{
    const gridColumn *col = ColumnHeader(editCol_);
    const bool combo = col && col->FieldType == gridColumn::Combo;
    Value v;
    // The value written to the cell as it was given, while nothing of the user's was taken in.
    bool dellUtente = false;
    if (combo) {
        comboKgt *k = comboEditor(col->comboIndex);
        v = k->valore();
        dellUtente = !k->comeLetto();
    } else {
        bool mod = false;
        if (!slt_->Match(mod)) return false;
        v = slt_->value();
        dellUtente = !slt_->engine().comeLetto();
    }
    // A cell the user had written already stays his, opened again and left as it was.
    dellUtente = dellUtente || model_->cell(editRow_, editCol_).dellUtente;
    bool cancel = false;
    if (onValidateEdit) onValidateEdit(cancel, v);
    if (cancel) {
        if (!combo) slt_->SelectAll();
        return false;
    }
    scriviCella(editRow_, editCol_, v, dellUtente);
    return true;
}

void slxGrid::closeEdit(bool moveFocusToCells)
{
    const bool aperta = editing_;
    closing_ = true;
    if (moveFocusToCells) hfg_->setFocus(Qt::OtherFocusReason);
    slt_->hide();
    for (comboKgt *c : cmb_) c->hide();
    editing_ = false;
    closing_ = false;
    if (aperta) emit modificaChiusa(model_->text(editRow_, editCol_) != inizioCella_);
}

void slxGrid::nextCell()
{
    if (lastKey_ != asciiInvio || AutoTab <= 0) return;
    // AutoTab 1: the next cell that takes an entry, as a Tab moves; 2 (or more): the one
    // below that takes one. Past the last, on to the next control of the window.
    muoviTab(editRow_, editCol_, AutoTab == 1 ? Verso::Avanti : Verso::Giu);
}

int slxGrid::versoTab(const QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    if (e->key() == Qt::Key_Backtab) return -1;
    if (e->key() == Qt::Key_Tab) return (e->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    return 0;
}

int slxGrid::versoUscita(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (!(m & Qt::ControlModifier) || (m & (Qt::AltModifier | Qt::MetaModifier))) return 0;
    if (e->key() == Qt::Key_Backtab) return -1;
    if (e->key() == Qt::Key_Tab) return (m & Qt::ShiftModifier) ? -1 : 1;
    return 0;
}

void slxGrid::esci(bool avanti)
{
    if (editing_) {
        // Taken in as Tab takes it in; refused, the cell stays open with the focus.
        QPointer<slxGrid> guardia(this);
        if (!validateEdit()) {
            if (guardia && editing_ && !editorHaFuoco()) fuocoAllEditor(false);
            return;
        }
        if (!guardia) return;
        closeEdit(true);
        ripresa_ = Ripresa();
    }
    hfg_->moveFocus(avanti);
}

bool slxGrid::cellaVicina(int r, int c, Verso verso, int &tr, int &tc) const
{
    // The cells that way, one after the other: a column that is editable and shown, on a
    // data row that takes an entry (rigaSenzaImmissione), a cell the window lets take one
    // (cellaSenzaImmissione).
    auto prende = [this](int colonna) {
        const gridColumn *g = ColumnHeader(colonna);
        return g && g->Editable && g->Visible;
    };
    const int cols = Cols();
    if (rows_ <= 0 || cols <= 0) return false;
    int riga = r, colonna = c;
    for (;;) {
        switch (verso) {
        case Verso::Avanti:
            if (++colonna > cols) { colonna = 1; ++riga; }
            break;
        case Verso::Indietro:
            if (--colonna < 1) { colonna = cols; --riga; }
            break;
        case Verso::Giu:
            ++riga;
            break;
        }
        if (riga < 1 || riga > rows_) return false;
        if (!prende(colonna)) continue;
        if (rigaSenzaImmissione && rigaSenzaImmissione(riga)) continue;
        if (cellaSenzaImmissione && cellaSenzaImmissione(riga, colonna)) continue;
        tr = riga;
        tc = colonna;
        return true;
    }
}

void slxGrid::muoviTab(int r, int c, Verso verso)
{
    int tr = 0, tc = 0;
    if (!cellaVicina(r, c, verso, tr, tc)) {
        hfg_->moveFocus(verso != Verso::Indietro);
        return;
    }
    setCol(tc);
    setRow(tr);
    if (onRowColChange) onRowColChange();
}

void slxGrid::tabDallEditore(bool avanti)
{
    // Enter (which the editor turns into Tab) moves as the grid's AutoTab says; a Tab
    // typed, or the one the field sends when its entry is complete, as a Tab on the
    // cells: so the keys typed on reach the next cell either way.
    const bool invio = avanti && lastKey_ == asciiInvio;
    QPointer<slxGrid> guardia(this);
    if (!validateEdit()) {
        // Refused, with its message: the editor keeps the cell, with the focus.
        if (guardia && editing_ && !editorHaFuoco()) fuocoAllEditor(false);
        return;
    }
    if (!guardia) return;
    const int r = editRow_, c = editCol_;
    closeEdit(true);
    // The user goes on in the grid: no cell is left behind to give back.
    ripresa_ = Ripresa();
    if (invio) nextCell();
    else muoviTab(r, c, avanti ? Verso::Avanti : Verso::Indietro);
}

void slxGrid::editorKeyDown(int &keyCode, int &shift)
{
    if (onKeyDown) onKeyDown(keyCode, shift);
    if (keyCode != 40 && keyCode != 38) return;
    int step;
    if (keyCode == 40) {
        if (editRow_ >= model_->gridRows() - 1) { keyCode = 0; return; }
        step = 1;
    } else {
        if (editRow_ <= 1) { keyCode = 0; return; }
        step = -1;
    }
    keyCode = 0;
    if (!validateEdit()) return;
    closeEdit(true);
    nextCell();
    setRow(Row() + step);
}

void slxGrid::editorKeyPress(int &keyAscii)
{
    if (onKeyPress) onKeyPress(keyAscii);
    lastKey_ = keyAscii;
    if (keyAscii == asciiEsc) {
        keyAscii = 0;
        hfg_->setFocus(Qt::OtherFocusReason);
    }
}

bool slxGrid::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::Wheel
        && (obj == hfg_->verticalScrollBar() || obj == hfg_->horizontalScrollBar())) {
        ev->ignore();
        return true; // the wheel scrolls the grid only through the main window
    }
    if (obj == hfg_->viewport() && ev->type() == QEvent::Resize) {
        calcVisibleRows();
        autoExpand();
        return false;
    }
    const bool isEditor = (obj == slt_->Testo() || obj == slt_);
    bool isCombo = false;
    for (comboKgt *c : cmb_) isCombo = isCombo || obj == c->comboBox();
    if ((isEditor || isCombo) && editing_ && !closing_ && ev->type() == QEvent::KeyPress) {
        if (const int verso = versoTab(static_cast<QKeyEvent *>(ev)); verso != 0) {
            // Tab closes the cell and moves to the next one, Shift+Tab to the one before.
            tabDallEditore(verso > 0);
            return true;
        }
    }
    if (isEditor && editing_ && ev->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Escape) {
        // Esc is not a key of the entry field: the grid takes it here.
        int k = asciiEsc;
        editorKeyPress(k);
        return true;
    }
    if ((isEditor || isCombo) && ev->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(ev);
        // From the editor to the cells: the grid is not entered from outside.
        dallEditore_ = QApplication::focusWidget() == hfg_;
        if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason
            || fe->reason() == Qt::MenuBarFocusReason)
            return false;
        if (!editing_ || closing_) return false;
        // The list of the combo (or a context menu) is a popup: still editing.
        if (QWidget *nf = QApplication::focusWidget(); nf && nf->window()->windowType() == Qt::Popup)
            return false;
        QWidget *w = static_cast<QWidget *>(obj);
        if (!w->isVisible() && !isEditor) return false;
        // Clicked away to a control of the window that does not check the field being left
        // (a button that leaves: "Chiudi", "Nuova"): the cell stays open with what was
        // typed, as an entry field keeps it, and the road's question comes first. Tab and
        // Enter confirm the cell wherever they lead.
        const bool clic = fe->reason() == Qt::MouseFocusReason || fe->reason() == Qt::ShortcutFocusReason;
        if (QWidget *nf = QApplication::focusWidget(); clic && nf && nf != hfg_ && !isAncestorOf(nf)
            && nf->window() == window() && !slxForm::controllaUscita(nf))
            return false;
        const Ripresa r = ripresaOra();
        if (!validateEdit()) {
            // refused: the focus stays in the editor
            if (isEditor) slt_->cancelFocusLoss();
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
        closeEdit(false);
        // Taken in as the focus left for another control: a road it starts there ("Nuovo
        // modulo") and cancels gives the cell back as the user left it.
        ripresa_ = r;
        nextCell();
        return false;
    }
    return QWidget::eventFilter(obj, ev);
}

// ---- stored settings ------------------------------------------------------------------

namespace {
QVariant bagValue(const QVariantMap &bag, const QString &key, const QVariant &def)
{
    for (auto it = bag.cbegin(); it != bag.cend(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0) return it.value();
    return def;
}
QString colKey(int i, const char *field)
{
    return QStringLiteral("Col") + QString::number(i).rightJustified(2, QLatin1Char('0')) +
           QLatin1String(field);
}
} // namespace

void slxGrid::loadSettings(const QVariantMap &bag)
{
    AllowDelete = bagValue(bag, "AllowDelete", false).toBool();
    AllowInsert = bagValue(bag, "AllowInsert", false).toBool();
    setAppearance(bagValue(bag, "Appearance", 1).toInt());
    AutoTab = bagValue(bag, "AutoTab", 1).toInt();
    setBorderStyle(bagValue(bag, "BorderStyle", 1).toInt());
    const int cols = qMax(1, bagValue(bag, "Cols", 2).toInt());
    model_->setGridCols(cols);
    setEnabled(bagValue(bag, "Enabled", true).toBool());
    ExpandedCol = bagValue(bag, "ExpandedCol", 0).toInt();
    fixedAlignment_ = bagValue(bag, "FixedAlignment", 9).toInt();
    fixedCol_ = bagValue(bag, "FixedCol", true).toBool();
    fixedHeight_ = bagValue(bag, "FixedHeight", 405).toInt();
    fixedRow_ = bagValue(bag, "FixedRow", true).toBool();
    fixedWidth_ = bagValue(bag, "FixedWidth", 300).toInt();
    setRows(bagValue(bag, "Rows", 1).toInt());
    AllowBigSelection = bagValue(bag, "AllowBigSelection", true).toBool();
    setAllowUserResizing(bagValue(bag, "AllowUserResizing", 0).toInt());
    setBackColor(bagValue(bag, "BackColor", 0x80000005u).toUInt());
    setBackColorBkg(bagValue(bag, "BackColorBkg", 0x8000000Fu).toUInt());
    setBackColorFixed(bagValue(bag, "BackColorFixed", 0x8000000Fu).toUInt());
    BackColorSel = bagValue(bag, "BackColorSel", 0x8000000Du).toUInt();
    backColorUnsel_ = bagValue(bag, "BackColorUnsel", 0x80000003u).toUInt();
    FocusRect = bagValue(bag, "FocusRect", 1).toInt();
    setForeColor(bagValue(bag, "ForeColor", 0x80000008u).toUInt());
    setForeColorFixed(bagValue(bag, "ForeColorFixed", 0x80000012u).toUInt());
    ForeColorSel = bagValue(bag, "ForeColorSel", 0x8000000Eu).toUInt();
    foreColorUnsel_ = bagValue(bag, "ForeColorUnsel", 0x80000013u).toUInt();
    setGridColor(bagValue(bag, "GridColor", 0x80000012u).toUInt());
    GridColorFixed = bagValue(bag, "GridColorFixed", 0xC0C0C0u).toUInt();
    setGridLines(bagValue(bag, "GridLines", 1).toInt());
    GridLinesFixed = bagValue(bag, "GridLinesFixed", 2).toInt();
    GridLineWidth = bagValue(bag, "GridLineWidth", 1).toInt();
    GridLineWidthFixed = bagValue(bag, "GridLineWidthFixed", 1).toInt();
    HighLight = bagValue(bag, "HighLight", 1).toInt();
    OleDropMode = bagValue(bag, "OleDropMode", 0).toInt();
    RowSizingMode = bagValue(bag, "RowSizingMode", 0).toInt();
    setScrollBars(bagValue(bag, "ScrollBars", 3).toInt());
    SelectionMode = bagValue(bag, "SelectionMode", 0).toInt();
    setWordWrap(bagValue(bag, "WordWrap", false).toBool());
    applySelectionColours(false);
    colList_.clear();
    for (int i = 1; i < model_->gridCols(); ++i) {
        auto c = std::make_unique<gridColumn>();
        c->Caption = bagValue(bag, colKey(i, "Caption"), QString()).toString();
        c->Width = bagValue(bag, colKey(i, "Width"), 1440).toInt();
        c->Visible = bagValue(bag, colKey(i, "Visible"), true).toBool();
        c->CaptionAlign = bagValue(bag, colKey(i, "hAlign"), 9).toInt();
        c->FieldName = bagValue(bag, colKey(i, "Field"), QString()).toString();
        c->FieldFormat = bagValue(bag, colKey(i, "Mask"), QString()).toString();
        c->FieldType = bagValue(bag, colKey(i, "Type"), 0).toInt();
        c->FieldLen = bagValue(bag, colKey(i, "Len"), 0).toInt();
        c->FieldDec = bagValue(bag, colKey(i, "Dec"), 0).toInt();
        c->FieldAlign = bagValue(bag, colKey(i, "Align"), 9).toInt();
        c->Editable = bagValue(bag, colKey(i, "Edit"), false).toBool();
        c->AutoTab = bagValue(bag, colKey(i, "AutoTab"), true).toBool();
        colList_.push_back(std::move(c));
    }
    Refresh();
}

QVariantMap slxGrid::saveSettings() const
{
    QVariantMap bag;
    auto put = [&bag](const QString &k, const QVariant &v, const QVariant &def) {
        if (v != def) bag.insert(k, v);
    };
    put("AllowDelete", AllowDelete, false);
    put("AllowInsert", AllowInsert, false);
    put("Appearance", appearance_, 1);
    put("AutoTab", AutoTab, 1);
    put("BorderStyle", borderStyle_, 1);
    put("Cols", model_->gridCols(), 2);
    put("Enabled", isEnabled(), true);
    put("ExpandedCol", ExpandedCol, 0);
    put("FixedAlignment", fixedAlignment_, 9);
    put("FixedCol", fixedCol_, true);
    put("FixedHeight", fixedHeight_, 405);
    put("FixedRow", fixedRow_, true);
    put("FixedWidth", fixedWidth_, 300);
    put("Rows", rows_, 1);
    put("AllowBigSelection", AllowBigSelection, true);
    put("AllowUserResizing", allowUserResizing_, 0);
    put("BackColor", model_->backColor, 0x80000005u);
    put("BackColorBkg", backColorBkg_, 0x8000000Fu);
    put("BackColorFixed", backColorFixed_, 0x8000000Fu);
    put("BackColorSel", BackColorSel, 0x8000000Du);
    put("BackColorUnsel", backColorUnsel_, 0x80000003u);
    put("FocusRect", FocusRect, 1);
    put("ForeColor", model_->foreColor, 0x80000008u);
    put("ForeColorFixed", foreColorFixed_, 0x80000012u);
    put("ForeColorSel", ForeColorSel, 0x8000000Eu);
    put("ForeColorUnsel", foreColorUnsel_, 0x80000013u);
    put("GridColor", gridColor_, 0x80000012u);
    put("GridColorFixed", GridColorFixed, 0xC0C0C0u);
    put("GridLines", gridLines_, 1);
    put("GridLinesFixed", GridLinesFixed, 2);
    put("GridLineWidth", GridLineWidth, 1);
    put("GridLineWidthFixed", GridLineWidthFixed, 1);
    put("HighLight", HighLight, 1);
    put("OleDropMode", OleDropMode, 0);
    put("RowSizingMode", RowSizingMode, 0);
    put("ScrollBars", scrollBars_, 3);
    put("SelectionMode", SelectionMode, 0);
    put("WordWrap", wordWrap_, false);
    for (int i = 1; i <= int(colList_.size()); ++i) {
        const gridColumn &c = *colList_[size_t(i - 1)];
        put(colKey(i, "Caption"), c.Caption, QString());
        put(colKey(i, "Width"), c.Width, 1440);
        put(colKey(i, "Visible"), c.Visible, true);
        put(colKey(i, "hAlign"), c.CaptionAlign, 9);
        put(colKey(i, "Field"), c.FieldName, QString());
        put(colKey(i, "Mask"), c.FieldFormat, QString());
        put(colKey(i, "Type"), c.FieldType, 0);
        put(colKey(i, "Len"), c.FieldLen, 0);
        put(colKey(i, "Dec"), c.FieldDec, 0);
        put(colKey(i, "Align"), c.FieldAlign, 9);
        put(colKey(i, "Edit"), c.Editable, false);
        put(colKey(i, "AutoTab"), c.AutoTab, true);
    }
    return bag;
}
