#pragma once
// The cells of the editable grid. The grid counts its cells with the headers
// included: row 0 is the header row and column 0 the row-header column. The view
// sees only the data cells (row r, column c of the grid is the view's row
// r - 1, column c - 1); the header texts come through headerData.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <functional>
#include <optional>
#include <vector>
#include "value.h"

struct slxGridCell {
    QString text;
    std::optional<quint32> back;   // long colours (0x00BBGGRR)
    std::optional<quint32> fore;
    bool bold = false;
    bool italic = false;
    int align = -1;                // alignment code; -1: the column's
    // The value the window wrote (slxGrid::setTextMatrix) as it was given, and the text the
    // cell showed it with: handed back while the cell shows that text (valoreLetto.h).
    std::optional<Value> letto;
    QString testoLetto;
    bool dellUtente = false;       // the value is the user's, typed or chosen there
    // For a value the column cannot show as its own, shown as stored: why (the tool tip),
    // drawn in the colour of a value held.
    QString spiegazione;
    bool mostraTenuto() const { return letto && !spiegazione.isEmpty() && text == testoLetto; }
};

class slxGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit slxGridModel(QObject *parent = nullptr);

    // Alignment code (0-9) as Qt flags; 9 ("general") puts numbers right.
    static Qt::Alignment alignmentFlags(int code, const QString &text);

    int gridRows() const { return int(rows_.size()); }
    int gridCols() const { return cols_; }
    void setGridRows(int n);       // adds blank rows or drops rows at the end
    void setGridCols(int n);
    void insertGridRow(int r);     // blank row at r (r >= 1)
    void removeGridRow(int r);     // r >= 1
    void clearRow(int r);          // texts, colours, fonts; keeps row data

    QString text(int r, int c) const;
    void setText(int r, int c, const QString &t);
    const slxGridCell &cell(int r, int c) const;
    void updateCell(int r, int c, const std::function<void(slxGridCell &)> &change);
    int rowData(int r) const;
    void setRowData(int r, int v);
    // A mark the window keeps on a row of its own (the stored row it shows); 0 none, and
    // none on a row added or cleared.
    qint64 rowTag(int r) const;
    void setRowTag(int r, qint64 v);

    void setColumnAlign(int c, int dataAlign, int fixedAlign);
    int columnAlign(int c) const;
    int columnFixedAlign(int c) const;
    void setFixedAlignment(int code) { fixedAlign_ = code; emit headerDataChanged(Qt::Horizontal, 0, qMax(0, cols_ - 2)); }

    quint32 backColor = 0x80000005u;
    quint32 foreColor = 0x80000008u;
    QFont boldFont;                // the cells' font, bold

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row { std::vector<slxGridCell> cells; int data = 0; qint64 tag = 0; };
    Row blankRow() const;
    void cellChanged(int r, int c);

    std::vector<Row> rows_;
    int cols_ = 2;
    std::vector<int> dataAlign_;
    std::vector<int> fixedAlignCol_;
    int fixedAlign_ = 9;
};
