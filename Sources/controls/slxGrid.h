#pragma once
// The editable grid of the data-entry windows: a table of text cells with a
// fixed header row 0 and a fixed row-header column 0, data rows 1..Rows and
// data columns 1..Cols described by gridColumn descriptors. Cells are read
// and written as typed values converted by their column (TextMatrix, Text,
// addRow). A cell is edited in place by an entry field (types 0-4) or a unit
// combo (type 5) laid over it. The window that holds the grid owns the rows:
// it keeps each row's record key in rowID and answers the grid's requests.
//
// Events are callbacks with by-reference arguments, as the windows expect:
// a handler refuses an action by setting `cancel`.
#include "gridColumn.h"
#include "value.h"
#include "valoreLetto.h"
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTableView;
class QAbstractItemView;
class slxGridModel;
class slxGridView;
class slxText;
class comboKgt;

class slxGrid : public QWidget {
    Q_OBJECT
public:
    explicit slxGrid(QWidget *parent = nullptr);
    ~slxGrid() override;

    // ---- columns ------------------------------------------------------------
    int Cols() const;                       // data columns
    // Adds a grid column and a descriptor (applied by RefreshColumn/Refresh).
    gridColumn *AddColumn(const QString &caption = QString(), int width = 1440, bool visible = true);
    void delColumn(int indice);
    void InsColumn(int posizione);
    gridColumn *ColumnHeader(int columnIndex) const; // 1-based; nullptr outside
    int colWidth(int indice) const;         // twips
    void setColWidth(int indice, int twips);
    void Refresh();
    void RefreshColumn(int indice, const gridColumn &myCol);
    // Number of fixed columns, column 0 included: columns 1 to n - 1 stay in
    // place while the others scroll horizontally (they are shown by a second
    // view laid over the left of the cell area, sharing cells and selection).
    void setFixedCols(int n);
    int fixedColsCount() const { return fixedCols_; }
    // The windows' name for setting it ("fixedCols 2" keeps the first data column in place).
    void fixedCols(int n) { setFixedCols(n); }
    // The view of the fixed data columns (hidden while there are none).
    QTableView *fixedArea() const;

    // ---- rows -----------------------------------------------------------------
    int Rows() const { return rows_; }
    // n data rows; 0 keeps one blank row showing. The rows that go away and
    // the blank row of an empty grid keep nothing: row 1 is emptied and its
    // rowID set to 0 when the grid becomes empty.
    void setRows(int n);
    int addRow(int indice, const QList<Value> &colData);
    void delRow(int indice);
    int rowID(int indice) const;
    // A mark the window keeps on a row (the stored row it shows); 0 none, and none on a row
    // added or emptied.
    qint64 rowTag(int indice) const;
    void setRowTag(int indice, qint64 tag);
    void setRowID(int indice, int id);

    // ---- current cell, selection, scrolling ------------------------------------
    int Row() const;
    void setRow(int r);
    int Col() const;
    void setCol(int c);
    void SelectRow(int indice);
    // The current cell becomes the first that takes an entry: the first editable column of
    // the first row that takes one (rigaSenzaImmissione). False, the current cell kept, when
    // no cell does.
    bool primaCella();
    // The current cell becomes the last that takes an entry (where Shift+Tab from the
    // control after the grid comes back in). False, the current cell kept, when no cell does.
    bool ultimaCella();
    // The rows that take no entry in any column, by the window's rule (the landfill
    // operations of an MG module's disposal grids): primaCella passes over them.
    std::function<bool(int riga)> rigaSenzaImmissione;
    // The cells of an editable column that take no entry, by the window's rule (a code
    // grid's code cell outside its "[nuovo]" rows, a section's title row): primaCella, Tab
    // and the move after Enter pass over them, as over the rows above.
    std::function<bool(int riga, int colonna)> cellaSenzaImmissione;
    int TopRow() const;                     // first scrolled row shown
    void setTopRow(int r);
    bool RowIsVisible(int r) const;         // wholly inside the cell area
    int visibleRows() const { return visibleRows_; }
    void mouseWheel(int rotation);          // one row; > 0 up, <= 0 down
    int expandCol(int colonna);             // twips of free width
    // Height (pixels) of the control that shows exactly n data rows.
    int heightForRows(int n) const;

    // ---- cells ---------------------------------------------------------------------
    // A cell hands back the value the window wrote there as it was given, while it shows it
    // as then (nothing typed or chosen over it): a save of the other cells writes nothing for
    // it. A value its column cannot show as one of its own (a text in a quantity, a unit
    // 3, more decimals than the column shows) is shown as stored, in dark red with a tool tip
    // that says why (valoreLetto.h); Null is shown empty.
    Value TextMatrix(int riga, int colonna) const;
    void setTextMatrix(int riga, int colonna, const Value &v);
    // The cell shows a value held as given that its column cannot show as its own.
    bool cellaTenuta(int riga, int colonna) const;
    // The cell hands back the value the window wrote, as given (nothing typed or chosen
    // there since).
    bool cellaComeLetta(int riga, int colonna) const;
    // The kind of value a column shows as its own.
    static GenereValore genereDi(const gridColumn &col);
    Value Text() const;
    void setText(const Value &v);
    QString cellText(int riga, int colonna) const;   // the text as shown
    int cellAlignment() const;
    void setCellAlignment(int a);
    quint32 cellBackColor() const;
    void setCellBackColor(quint32 c);
    quint32 cellForeColor() const;
    void setCellForeColor(quint32 c);
    bool cellFontBold() const;
    void setCellFontBold(bool b);
    bool cellFontItalic() const;
    void setCellFontItalic(bool b);
    // Conversions of a cell by its column.
    static Value cellValue(const gridColumn &col, const QString &text);
    static QString cellTextFor(const gridColumn &col, const Value &v);

    // ---- properties --------------------------------------------------------------------
    bool AllowDelete = false;
    bool AllowInsert = false;
    int AutoTab = 1;            // 0 stay, 1 next editable column, 2 next row
    int ExpandedCol = 0;
    quint32 BackColorSel = 0x8000000Du;
    quint32 ForeColorSel = 0x8000000Eu;
    // The selection colours with the focus (BackColorSel, ForeColorSel). Without it the
    // grid shows no current cell: the cells selected look as the others do, so nothing
    // seems ready for keys that go to another control; the unfocused pair is kept and
    // stored with the settings only.
    quint32 BackColorUnsel() const { return backColorUnsel_; }
    void setBackColorUnsel(quint32 c);
    quint32 ForeColorUnsel() const { return foreColorUnsel_; }
    void setForeColorUnsel(quint32 c);
    quint32 BackColor() const;
    void setBackColor(quint32 c);
    quint32 ForeColor() const;
    void setForeColor(quint32 c);
    quint32 BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(quint32 c);
    quint32 BackColorBkg() const { return backColorBkg_; }
    void setBackColorBkg(quint32 c);
    int FixedAlignment() const { return fixedAlignment_; }
    void setFixedAlignment(int a);
    bool FixedCol() const { return fixedCol_; }
    void setFixedCol(bool on);
    bool FixedRow() const { return fixedRow_; }
    void setFixedRow(bool on);
    int FixedHeight() const { return fixedHeight_; }
    void setFixedHeight(int twips);
    int FixedWidth() const { return fixedWidth_; }
    void setFixedWidth(int twips);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    int Appearance() const { return appearance_; }
    void setAppearance(int a) { appearance_ = a; }
    bool Enabled() const { return isEnabled(); }
    void setEnabledState(bool on) { setEnabled(on); }
    void setHelpContext(int id) { helpContext_ = id; }
    int helpContext() const { return helpContext_; }
    bool Editing() const { return editing_; }
    // Off: the cell being typed is committed (its value checked and written, or refused
    // with its message and the editor kept open, with the focus); the focus goes to the
    // cells when the editor had it.
    void setEditing(bool on);
    // The editor is open and holds an entry typed and not yet taken in.
    bool cellaInSospeso() const;
    // The editor closes without its entry being checked or written (a road that drops
    // the changes: another record shown, the window closed).
    void scartaModifica();
    // A road that left the record (the window's question before a move or a close) and
    // then stayed, the question cancelled, gives the cell back as the user left it: the
    // editor still open takes the focus again; a cell committed when the focus left it
    // (a button that checks) or by setEditing(false) opens again with the text it
    // showed, its caret and selection as they were, so the user goes on typing where the
    // question found him. False when no cell was committed since the last edit began,
    // or it can no longer be edited.
    bool riprendiModifica();

    // Settings of the cell area kept under their usual names, defaults and
    // stored keys. The table view applies what it has an equivalent for:
    // GridLines (0 none), ScrollBars (0 none, 1 horizontal, 2 vertical,
    // 3 both), WordWrap, AllowUserResizing (0 none, 1 columns, 2 rows,
    // 3 both), GridColor, ForeColorFixed and FontFixed; the others
    // (AllowBigSelection, FocusRect, GridColorFixed, GridLinesFixed,
    // GridLineWidth, GridLineWidthFixed, HighLight, OleDropMode,
    // RowSizingMode, SelectionMode) are kept and stored only.
    bool AllowBigSelection = true;
    int FocusRect = 1;
    quint32 GridColorFixed = 0xC0C0C0u;
    int GridLinesFixed = 2;
    int GridLineWidth = 1;
    int GridLineWidthFixed = 1;
    int HighLight = 1;
    int OleDropMode = 0;
    int RowSizingMode = 0;
    int SelectionMode = 0;
    int AllowUserResizing() const { return allowUserResizing_; }
    void setAllowUserResizing(int m);
    int GridLines() const { return gridLines_; }
    void setGridLines(int g);
    int ScrollBars() const { return scrollBars_; }
    void setScrollBars(int s);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    quint32 GridColor() const { return gridColor_; }
    void setGridColor(quint32 c);
    quint32 ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(quint32 c);
    QFont FontFixed() const;
    void setFontFixed(const QFont &f);

    // Stored settings: keys as the window definitions hold them, matched
    // without regard to case ("Rows", "Cols", "Col01Caption"...).
    void loadSettings(const QVariantMap &bag);
    QVariantMap saveSettings() const;

    // ---- events ------------------------------------------------------------------------
    std::function<void(int &keyCode, int &shift)> onKeyDown;
    std::function<void(int &keyAscii)> onKeyPress;
    std::function<void(int &keyCode, int &shift)> onKeyUp;
    std::function<void(int &button, int &shift, float &x, float &y)> onMouseDown;
    std::function<void(int &button, int &shift, float &x, float &y)> onMouseUp;
    std::function<void()> onDblClick;
    std::function<void()> onRowColChange;
    std::function<void(bool &cancel, int &keyAscii, Value &valore)> onRequestEdit;
    std::function<void(bool &cancel)> onRequestInsert;
    std::function<void(bool &cancel)> onRequestDelete;
    std::function<void(bool &cancel, Value &valore)> onValidateEdit;

signals:
    // An edit has ended, its editor closed: `cambiata` when the cell shows another text than
    // when the edit began (a value written that differs), false when it closed as it was
    // (the value typed again, a code dropped with Esc, an edit dropped by a road).
    void modificaChiusa(bool cambiata);

public:
    // ---- inner controls (for windows and tests) ---------------------------------------
    QTableView *cellArea() const;
    slxText *textEditor() const { return slt_; }
    comboKgt *comboEditor(int i = 0) const;

    // 1 for Tab, -1 for Shift+Tab (without Ctrl or Alt), 0 for any other key.
    static int versoTab(const QKeyEvent *e);
    // 1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab (without Alt), 0 for any other key: the keys
    // that leave a grid for the next (previous) control of the window, wherever its
    // current cell is.
    static int versoUscita(const QKeyEvent *e);
    // Leaves the grid for the next (previous) control, as Ctrl+Tab (Ctrl+Shift+Tab) does:
    // an open cell is taken in first, as Tab takes it in; a value refused keeps the cell
    // open, with the focus and the check's word, and the focus in the grid.
    void esci(bool avanti);
    // The keys that move through the cells and out of the grid, as its cells' tool tip
    // names them.
    static const QString suggerimentoTasti;

private:
    friend class slxGridView;
    // cell area notifications
    bool viewKeyPress(QKeyEvent *e);        // true: handled, not passed on
    void viewKeyRelease(QKeyEvent *e);
    void viewMousePress(QMouseEvent *e);
    void viewMouseRelease(QMouseEvent *e);
    void viewDoubleClick();
    void viewClick();
    // The cells got (in) or lost the focus, for `motivo`: entered with Tab from the
    // control before, the current cell becomes the first that takes an entry; with
    // Shift+Tab from the control after, the last.
    void viewFocus(bool in, Qt::FocusReason motivo = Qt::OtherFocusReason);
    void currentCellChanged();
    // fixed data columns
    int frozenCount() const;                // data columns kept in place
    int frozenWidth() const;                // their width, pixels
    void refreshFrozen();                   // columns, widths, header, colours
    void placeFrozen();                     // over the left of the cell area
    QAbstractItemView *viewOfColumn(int c) const;

    bool canEdit();
    bool isStartKey(int code) const;
    // Opens the editor on the current cell; a unit cell opened by no key shows its list,
    // unless `apriLista` is false (the cell given back as the user left it).
    void startEdit(int keyAscii, bool apriLista = true);
    void placeEditor(QWidget *w);
    bool validateEdit();                    // writes on acceptance
    void closeEdit(bool moveFocusToCells);
    // After a value written: the move Enter asks for by AutoTab (1 as Tab, 2 down the column).
    void nextCell();
    // Where the current cell goes from (r, c): the next cell in reading order, row by row
    // (Tab, Enter with AutoTab 1), the one before it (Shift+Tab), the one below in the
    // same column (Enter with AutoTab 2).
    enum class Verso { Avanti, Indietro, Giu };
    // The cell next to (r, c) that way that takes an entry (an editable column shown, a row
    // and a cell the window lets take one); false when there is none.
    bool cellaVicina(int r, int c, Verso verso, int &tr, int &tc) const;
    // The move from (r, c): to that cell, or on to the next control of the window (the
    // previous one for Indietro) past the last.
    void muoviTab(int r, int c, Verso verso);
    // Tab or Shift+Tab in an open editor: the cell is committed, then the move.
    void tabDallEditore(bool avanti);
    void editorKeyDown(int &keyCode, int &shift);
    void editorKeyPress(int &keyAscii);
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void resizeEvent(QResizeEvent *e) override;

    void calcVisibleRows();
    void autoExpand();
    void applyFixedSizes();
    void applySelectionColours(bool focused);
    void setCurrent(int r, int c);
    void selectRange(int r1, int c1, int r2, int c2);
    bool rangeSelected() const;
    void clearRowForReuse(int r);
    int rowHeightPx() const;

    slxGridModel *model_;
    slxGridView *hfg_;
    slxGridView *frozen_;
    slxText *slt_;
    std::vector<comboKgt *> cmb_;
    std::vector<std::unique_ptr<gridColumn>> colList_;

    int rows_ = 1;
    int visibleRows_ = 0;
    int fixedCols_ = 1;
    bool fixedCol_ = true;
    bool fixedRow_ = true;
    int fixedHeight_ = 405;
    int fixedWidth_ = 300;
    int fixedAlignment_ = 9;
    int borderStyle_ = 1;
    int appearance_ = 1;
    quint32 backColorUnsel_ = 0x80000003u;
    quint32 foreColorUnsel_ = 0x80000013u;
    quint32 backColorFixed_ = 0x8000000Fu;
    quint32 backColorBkg_ = 0x8000000Fu;
    int helpContext_ = 0;
    int allowUserResizing_ = 0;
    int gridLines_ = 1;
    int scrollBars_ = 3;
    bool wordWrap_ = false;
    quint32 gridColor_ = 0x80000012u;
    quint32 foreColorFixed_ = 0x80000012u;

    bool editing_ = false;
    bool closing_ = false;
    bool clickArmed_ = false;
    bool afterDblClick_ = false;
    int editRow_ = 0, editCol_ = 0, editType_ = 0;
    QString inizioTesto_;   // what the editor showed when the edit began
    QString inizioCella_;   // what the cell showed when the edit began
    int inizioCombo_ = 0;
    // The cell as the user left it: a road cancelled opens it again so.
    struct Ripresa {
        bool valida = false;
        int riga = 0, colonna = 0;
        QString testo;
        int inizio = 0, lunghezza = 0;   // the caret and the selection of the editor
    } ripresa_;
    Ripresa ripresaOra() const;
    bool editorHaFuoco() const;
    void fuocoAllEditor(bool comeLasciato);
    // Commits the open cell: true when written (the editor closed, the cell kept for a
    // road cancelled); a value refused keeps the editor open with the focus.
    bool confermaCella();
    // Writes a cell: a value given by the window (judged by its column: one it cannot show
    // as its own is held, shown as stored), or the user's (`dellUtente`: never held).
    void scriviCella(int riga, int colonna, const Value &v, bool dellUtente);
    // The tool tip of a cell holding a value its column cannot show, "" for any other: a
    // unit's judged beside the quantity of its row (the nearest quantity column before it).
    QString spiegazioneCella(int riga, int colonna, const Value &v) const;
    // The units beside a quantity column, their tool tips judged again beside the quantity
    // the row holds now.
    void rigiudicaUnita(int riga, int colonna);
    int lastKey_ = 0;
    // The press the cells are handling now (a character that opens the cell's editor).
    const QKeyEvent *pressione_ = nullptr;
    // The focus has just left the editor for the cells: no Tab from outside the grid.
    bool dallEditore_ = false;
};
