/*
 * Stores the grid's cells and presents them to Qt's table views. Storage counts the header row and
 * row-header column as row 0 and column 0, while Qt sees only the data cells, so storage cell (r,
 * c) is model index (r - 1, c - 1) and row 0 and column 0 are served as header sections. Changes
 * of size run between Qt's begin and end calls, and changes of content end in a changed signal, so
 * attached views follow the storage.
 */
#include "slxGridModel.h"
#include "slxText.h"
#include "slxComboUtil.h"
#include "itformat.h"

slxGridModel::slxGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Two rows from the start: the header row 0 and one blank data row.
    rows_.resize(2, blankRow());
    dataAlign_.assign(size_t(cols_), 9);
    fixedAlignCol_.assign(size_t(cols_), 9);
}

// Codes 0 to 8 run down each horizontal position in turn: code / 3 picks left, centre or right and
// code % 3 top, centre or bottom. Code 7 gives 2 and 1: right, vertically centred. Any other code,
// such as the default 9, decides by the text and stays vertically centred.
Qt::Alignment slxGridModel::alignmentFlags(int code, const QString &text)
{
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    switch (code) {
    case 0: h = Qt::AlignLeft; v = Qt::AlignTop; break;
    case 1: h = Qt::AlignLeft; v = Qt::AlignVCenter; break;
    case 2: h = Qt::AlignLeft; v = Qt::AlignBottom; break;
    case 3: h = Qt::AlignHCenter; v = Qt::AlignTop; break;
    case 4: h = Qt::AlignHCenter; v = Qt::AlignVCenter; break;
    case 5: h = Qt::AlignHCenter; v = Qt::AlignBottom; break;
    case 6: h = Qt::AlignRight; v = Qt::AlignTop; break;
    case 7: h = Qt::AlignRight; v = Qt::AlignVCenter; break;
    case 8: h = Qt::AlignRight; v = Qt::AlignBottom; break;
    default: // general: numbers right, texts left
        h = itfmt::parseNumber(text).has_value() ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    return h | v;
}

slxGridModel::Row slxGridModel::blankRow() const
{
    Row r;
    r.cells.resize(size_t(cols_));
    return r;
}

void slxGridModel::setGridRows(int n)
{
    // The header row always stays, so the count never falls below 1.
    n = qMax(n, 1);
    const int old = gridRows();
    if (n == old) return;
    if (n > old) {
        // Model positions, first and last included: going from 2 to 5 storage rows announces model
        // rows 1 to 3.
        beginInsertRows(QModelIndex(), old - 1, n - 2);
        rows_.resize(size_t(n), blankRow());
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), n - 1, old - 2);
        rows_.resize(size_t(n));
        endRemoveRows();
    }
}

void slxGridModel::setGridCols(int n)
{
    n = qMax(n, 1);
    if (n == cols_) return;
    if (n > cols_) beginInsertColumns(QModelIndex(), cols_ - 1, n - 2);
    else beginRemoveColumns(QModelIndex(), n - 1, cols_ - 2);
    // Decided before cols_ takes the new count, so that the end call matches the begin call made
    // above.
    const bool grow = n > cols_;
    cols_ = n;
    // Each row, the header included, keeps exactly cols_ cells; the accessors check c against
    // cols_ alone.
    for (Row &r : rows_) r.cells.resize(size_t(n));
    dataAlign_.resize(size_t(n), 9);
    fixedAlignCol_.resize(size_t(n), 9);
    if (grow) endInsertColumns(); else endRemoveColumns();
}

void slxGridModel::insertGridRow(int r)
{
    // A row never goes in above the header; r equal to gridRows() appends.
    r = qBound(1, r, gridRows());
    beginInsertRows(QModelIndex(), r - 1, r - 1);
    rows_.insert(rows_.begin() + r, blankRow());
    endInsertRows();
}

void slxGridModel::removeGridRow(int r)
{
    if (r < 1 || r >= gridRows()) return;
    beginRemoveRows(QModelIndex(), r - 1, r - 1);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
}

// Blanks the cells, their formats and the row's tag, but carries the row's data number over.
void slxGridModel::clearRow(int r)
{
    if (r < 0 || r >= gridRows()) return;
    const int data = rows_[size_t(r)].data;
    rows_[size_t(r)] = blankRow();
    rows_[size_t(r)].data = data;
    if (r == 0) emit headerDataChanged(Qt::Horizontal, 0, qMax(0, cols_ - 2));
    else {
        emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
        if (cols_ > 1) emit dataChanged(index(r - 1, 0), index(r - 1, cols_ - 2));
    }
}

QString slxGridModel::text(int r, int c) const
{
    if (r < 0 || r >= gridRows() || c < 0 || c >= cols_) return QString();
    return rows_[size_t(r)].cells[size_t(c)].text;
}

// Tells the views which part to repaint. The callers have already checked the range. The corner
// cell (0, 0) has no section of its own, so it is reported as section 0 of the horizontal header.
void slxGridModel::cellChanged(int r, int c)
{
    if (r == 0) emit headerDataChanged(Qt::Horizontal, qMax(0, c - 1), qMax(0, c - 1));
    else if (c == 0) emit headerDataChanged(Qt::Vertical, r - 1, r - 1);
    else emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1));
}

void slxGridModel::setText(int r, int c, const QString &t)
{
    if (r < 0 || r >= gridRows() || c < 0 || c >= cols_) return;
    rows_[size_t(r)].cells[size_t(c)].text = t;
    cellChanged(r, c);
}

// Outside the grid a shared blank cell is returned. The reference points into the storage, so it
// must not be kept across a change of rows or columns.
const slxGridCell &slxGridModel::cell(int r, int c) const
{
    static const slxGridCell none;
    if (r < 0 || r >= gridRows() || c < 0 || c >= cols_) return none;
    return rows_[size_t(r)].cells[size_t(c)];
}

// Lets the caller change several fields of a cell with one notification. `change` is not called
// outside the grid, and must not add or remove rows or columns, since it holds a reference into
// them.
void slxGridModel::updateCell(int r, int c, const std::function<void(slxGridCell &)> &change)
{
    if (r < 0 || r >= gridRows() || c < 0 || c >= cols_) return;
    change(rows_[size_t(r)].cells[size_t(c)]);
    cellChanged(r, c);
}

int slxGridModel::rowData(int r) const
{
    return (r >= 0 && r < gridRows()) ? rows_[size_t(r)].data : 0;
}

void slxGridModel::setRowData(int r, int v)
{
    // No signal: no role shows this number.
    if (r >= 0 && r < gridRows()) rows_[size_t(r)].data = v;
}

qint64 slxGridModel::rowTag(int r) const { return (r >= 0 && r < gridRows()) ? rows_[size_t(r)].tag : 0; }

void slxGridModel::setRowTag(int r, qint64 v)
{
    if (r >= 0 && r < gridRows()) rows_[size_t(r)].tag = v;
}

void slxGridModel::setColumnAlign(int c, int dataAlign, int fixedAlign)
{
    if (c < 0 || c >= cols_) return;
    dataAlign_[size_t(c)] = dataAlign;
    fixedAlignCol_[size_t(c)] = fixedAlign;
    if (c >= 1) {
        emit headerDataChanged(Qt::Horizontal, c - 1, c - 1);
        // With only the header row left there is no data cell to report; otherwise the last model
        // row is gridRows() - 2.
        if (gridRows() > 1) emit dataChanged(index(0, c - 1), index(gridRows() - 2, c - 1));
    }
}

int slxGridModel::columnAlign(int c) const { return (c >= 0 && c < cols_) ? dataAlign_[size_t(c)] : 9; }
int slxGridModel::columnFixedAlign(int c) const { return (c >= 0 && c < cols_) ? fixedAlignCol_[size_t(c)] : fixedAlign_; }

int slxGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : qMax(0, gridRows() - 1);
}

int slxGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(0, cols_ - 1);
}

QVariant slxGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const int r = index.row() + 1, c = index.column() + 1;
    const slxGridCell &cl = cell(r, c);
    switch (role) {
    case Qt::DisplayRole: return cl.text;
    case Qt::TextAlignmentRole:
        // A cell's own alignment wins when it is 0 or more; a negative one defers to the column.
        return QVariant::fromValue(alignmentFlags(cl.align >= 0 ? cl.align : columnAlign(c), cl.text));
    case Qt::BackgroundRole:
        return cl.back ? QVariant(slxcombo::oleColor(*cl.back)) : QVariant();
    case Qt::ForegroundRole:
        // The colour of a held value comes before the cell's own text colour.
        if (cl.mostraTenuto()) return QVariant(slxText::coloreTenuto());
        return cl.fore ? QVariant(slxcombo::oleColor(*cl.fore)) : QVariant();
    case Qt::ToolTipRole:
        return cl.mostraTenuto() ? QVariant(cl.spiegazione) : QVariant();
    case Qt::FontRole:
        if (cl.bold || cl.italic) {
            // Both flags are set explicitly, so an italic cell is not bold whatever the base font
            // is. A cell with neither gets no font here and takes the view's.
            QFont f = boldFont;
            f.setBold(cl.bold);
            f.setItalic(cl.italic);
            return f;
        }
        return {};
    default: return {};
    }
}

// Header texts are ordinary storage cells of row 0 and column 0. Only text and alignment are
// answered, the latter by the column's fixed alignment and not the cell's own.
QVariant slxGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    const int r = o == Qt::Horizontal ? 0 : section + 1;
    const int c = o == Qt::Horizontal ? section + 1 : 0;
    if (role == Qt::DisplayRole) return text(r, c);
    if (role == Qt::TextAlignmentRole) {
        const int code = o == Qt::Horizontal ? columnFixedAlign(c) : columnFixedAlign(0);
        return QVariant::fromValue(alignmentFlags(code, text(r, c)));
    }
    return {};
}

Qt::ItemFlags slxGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Without the editable flag the views open no editor of their own; the grid lays its own over
    // the cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
