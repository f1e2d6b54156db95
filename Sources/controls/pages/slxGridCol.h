#pragma once
// The page "Colonne" of the editable grid: edits the column descriptors one
// column at a time, and inserts and deletes columns.
//
// The page keeps the current column number (1 when created) and the column
// count read at the last selection change. Showing a column writes its number
// into the grid's Col, reads its descriptor into the fields and clears the
// changed flag, so moving to another column drops edits not yet applied.
// Insert and delete act on the grid at once and do not show the column again:
// the page shows the grid's new state at its next selection change (a host
// hears of them through columnsChanged). Apply writes the fields into the
// current column's descriptor of the first selected grid and refreshes that
// column.
#include "propPage.h"
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class pageBox;
class slxGrid;

class slxGridCol : public propPage {
    Q_OBJECT
public:
    explicit slxGridCol(QWidget *parent = nullptr);

    // The cell alignments 0 to 9 and the value types 0 to 5, in list order.
    static QStringList alignmentNames();
    static QStringList fieldTypeNames();

    void selectionChanged(const QList<QWidget *> &controls) override;
    void apply() override;

    int currentColumn() const { return current_; }
    int columnCount() const { return count_; }

    // The four buttons (also reachable by clicking them).
    void previousColumn();
    void nextColumn();
    void insertColumn();
    void deleteColumn();

signals:
    // A column was inserted into or deleted from the grid.
    void columnsChanged(slxGrid *grid);

private:
    void showColumn();

    int current_ = 1;
    int count_ = 0;
    // slb(0) previous, slb(1) next, slb(2) insert, slb(3) delete
    QToolButton *prev_ = nullptr;
    QToolButton *next_ = nullptr;
    QPushButton *ins_ = nullptr;
    QPushButton *del_ = nullptr;
    pageBox *txtCol_ = nullptr;
    // slt(0) caption, slt(1) width, slt(2) field, slt(3) mask, slt(4) length, slt(5) decimals
    pageBox *slt_[6] = {};
    // cmb(0) caption alignment, cmb(1) type, cmb(2) field alignment
    QComboBox *cmb_[3] = {};
    // chk(0) visible, chk(1) editable
    QCheckBox *chk_[2] = {};
    // The list values read, kept for codes the lists do not hold.
    int readCode_[3] = {};
};
