#pragma once
// A static, client-side snapshot of a query, scrollable both ways: fields by name,
// Null, bookmarks, Find, Filter, Sort,
// AddNew/Update/Delete of the current row with the autonumber read back.
//
// A snapshot is updatable only when it was opened with a table and its key column
// (openTable): changes are written with bound parameters as
// INSERT/UPDATE/DELETE ... WHERE key = ?.
#include <QString>
#include <QStringList>
#include <QHash>
#include <functional>
#include <vector>
#include "value.h"
#include "sqldb.h"

// How a save's refusal names a column to the user: the label its field has on its sheet or
// module, given by the layer that knows the labels (the declaration's, etichette.h) when it is
// linked; without it, or for a column it has no label for, the column's own name.
void setEtichettaDelleColonne(QString (*etichetta)(const QString &tabella, const QString &colonna));

class Recordset {
public:
    enum LockType { ReadOnly = 1, Optimistic = 3 };
    enum EditMode { EditNone = 0, EditInProgress = 1, EditAdd = 2 };
    using Bookmark = int; // stable index of a row in the snapshot; -1 = none

    Recordset() = default;
    // A moved-from recordset is left closed; the target keeps rows, position, filter,
    // sort and any pending edit.
    Recordset(Recordset &&o) noexcept;
    Recordset &operator=(Recordset &&o) noexcept;

    // Read-only snapshot of any query.
    bool open(Connection &cn, const QString &sql, const Params &params = {});
    // Updatable snapshot: the query must select from `table` and include `keyColumn`
    // (an autonumber key is filled in after an insert). A table of the program's schema
    // short of one of its columns in the file (dropped by another program) is not read:
    // false, with the error that names what it lacks (strutturaMancante); and Update
    // refuses so too when one went after the rows were read.
    bool openTable(Connection &cn, const QString &sql, const Params &params,
                   const QString &table, const QString &keyColumn);
    void close();
    bool isOpen() const { return open_; }
    const DbError &lastError() const { return err_; }

    // Navigation over the visible rows (after Filter/Sort).
    int RecordCount() const { return int(view_.size()); }
    bool EOF_() const { return pos_ >= int(view_.size()) || view_.empty(); }
    bool BOF() const { return pos_ < 0 || view_.empty(); }
    bool atEnd() const { return EOF_(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int n);
    int AbsolutePosition() const { return currentStorage() < 0 ? -1 : pos_ + 1; } // 1-based; -1 when outside
    void setAbsolutePosition(int p);

    // Fields of the current row. Unknown names give Null (and report in debug builds).
    int fieldCount() const { return int(cols_.size()); }
    QString fieldName(int i) const { return cols_.at(size_t(i)).name; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    Value field(const QString &name) const;
    Value field(int i) const;
    Value operator[](const QString &name) const { return field(name); }
    // Setting a field starts an edit of the current row (or changes the row being added).
    // Update writes, of an existing row, only the fields set to a value other than the
    // one the snapshot holds (what the window read), so that a save never writes back
    // a column the user did not change over what another program stored meanwhile; a
    // quantity goes with its unit and a province with its municipality (qtaX/umiX,
    // msQtaNN/msUmiNN, prvIstat/comIstat with any prefix): one written, both written.
    // `sempre` writes the value whatever the snapshot holds (a deletion that clears
    // what another program may have stored since). The value the snapshot read, set back
    // as it was read (a field that keeps what it could not show: a date another tool stored
    // as "2026-03-01T10:30:00" or "2026-02-30", a number there), is that value, whatever the
    // column's kind would make of it: nothing is written for it.
    // False (see lastError) when there is no current row, when the value does not fit
    // the column's kind (text that is not a number or a date, unless it is the one read
    // there), or when the edit of another row is still pending because its save failed.
    bool setField(const QString &name, const Value &v, bool sempre = false);
    // The same for a value a window holds in its own form, not as it was read (the text of a
    // field trimmed, an empty text as Null, a code as a number): the value read is set back
    // as it was read when it says the same (a text of the same characters but for blanks
    // around them, '' and Null alike; a whole number of the same value, Null as 0), so that
    // the save writes only what the user changed. A new row takes `v`.
    bool setFieldSeDiverso(const QString &name, const Value &v);

    Bookmark bookmark() const;
    bool setBookmark(Bookmark b);   // false when the row is no longer visible

    // Find: from the current row (skipping it when skipCurrent), forward or backward, the
    // first row whose field compares equal (text without regard to case/accents).
    bool Find(const QString &field, const Value &v, bool forward = true, bool skipCurrent = false);
    bool Find(const std::function<bool(const Recordset &)> &pred, bool forward = true, bool skipCurrent = false);

    // Filter: keeps the rows for which pred holds; clearFilter shows all. Goes to the first row.
    void Filter(const std::function<bool(const Recordset &)> &pred);
    void Filter(const QString &field, const Value &v);
    void clearFilter();
    // Sort: "col1 [ASC|DESC], col2 ..." ; empty text restores the order of the query.
    void Sort(const QString &criteria);

    // Moves, Find, Filter, Sort, setBookmark and AddNew first save a pending edit, so
    // that leaving a row never drops what was set on it. When that save fails the move still happens (so loops
    // end), lastError() tells why, and the edit stays pending on its own row: it is
    // shown again when that row becomes current, saved by the next Update, and no
    // other row can be edited until it is saved or cancelled.
    void AddNew();
    bool Update();                  // false when nothing was written (lastError says why)
    void CancelUpdate();            // after AddNew: back to the row current before
    // Deletes the current row in the database and the snapshot. Until the next move
    // there is no current row: fields read Null, and a second Delete or an edit fails.
    bool Delete();
    EditMode editMode() const { return editMode_; }

    // Re-reads the current row from the table (updatable snapshots only).
    bool Resync();

private:
    struct Col { QString name; ColumnKind kind; };
    struct Row { std::vector<Value> values; bool deleted = false; };

    bool load(Connection &cn, const QString &sql, const Params &params);
    // Whether the table `table` of a file of the program has every column the program's
    // schema gives it, each of the type the program writes (`colonne` and `tipi`: its columns
    // and their declared types as just read; none: read now); false with the error of what it
    // lacks (strutturaMancante) or of the reading.
    bool tabellaIntera(Connection &cn, const QString &table, const QStringList *colonne = nullptr,
                       const QStringList *tipi = nullptr);
    bool rowMatches(int storageIndex, const std::function<bool(const Recordset &)> &pred);
    int currentStorage() const { return (deletedGap_ || BOF() || EOF_()) ? -1 : view_[size_t(pos_)]; }
    void saveBeforeMove();
    void place(int pos) { pos_ = pos; deletedGap_ = false; }
    Connection *liveConnection();
    bool resyncRow(int storageIndex);
    void rebuildView();
    bool fail(const QString &msg);

    Connection *cn_ = nullptr;
    std::weak_ptr<void> cnSession_; // the opening of cn_ the rows were read from
    bool open_ = false;
    std::vector<Col> cols_;
    QHash<QString, int> colIndex_;  // lower-case name → index
    std::vector<Row> rows_;
    std::vector<int> view_;         // visible rows, in order
    int pos_ = -1;
    std::function<bool(const Recordset &)> filter_;
    QString sort_;

    QString table_, key_;
    int keyCol_ = -1;
    EditMode editMode_ = EditNone;
    std::vector<Value> editBuf_;
    std::vector<bool> dirty_;
    int editRow_ = -1;              // storage index being edited or added
    int addFrom_ = -1;              // row current before AddNew (storage index), -1 none
    int addFromPos_ = -1;           // and its position
    int probeRow_ = -1;             // row seen by field() while evaluating a predicate
    bool deletedGap_ = false;       // the current row was just deleted
    DbError err_;
};
