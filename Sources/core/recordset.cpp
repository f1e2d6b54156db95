#include "recordset.h"
#include "vb.h"
#include <sqlite3.h>
#include <algorithm>
#include <QDebug>

namespace {

Value normalizeFor(ColumnKind kind, const Value &v)
{
    if (v.isNull()) return v;
    switch (kind) {
    case ColumnKind::Currency: return Value(v.toCurrency());
    case ColumnKind::YesNo: return Value(v.toBool());
    case ColumnKind::Long:
        if (v.type() == Value::Type::Long) return v;
        if (v.type() == Value::Type::Text && v.toString().trimmed().isEmpty()) return Value();
        return Value(v.toLong());
    case ColumnKind::Double: return Value(v.toDouble());
    case ColumnKind::Date: {
        QDateTime d = v.toDateTime();
        return d.isValid() ? Value(d) : Value();
    }
    case ColumnKind::Text:
        if (v.type() == Value::Type::Text) return v.toString().isEmpty() ? Value() : v;
        return Value(v.toString());
    case ColumnKind::Auto: break;
    }
    if (v.type() == Value::Type::Text && v.toString().isEmpty()) return Value();
    return v;
}

// Orders two values: Null first, numbers by value, texts without regard to case/accents.
int compareValues(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.type() == Value::Type::Currency && b.type() == Value::Type::Currency) {
        auto x = a.toCurrency().raw, y = b.toCurrency().raw;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type() == Value::Type::Date && b.type() == Value::Type::Date) {
        auto x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isNumeric() && b.isNumeric()) {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isNumeric() != b.isNumeric()) {
        // A number against a text: compare as numbers when the text is one.
        bool ok = false;
        double x = a.toDouble(&ok);
        bool ok2 = false;
        double y = b.toDouble(&ok2);
        if (ok && ok2) return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareText(a.toString(), b.toString());
}

} // namespace

bool Recordset::fail(const QString &msg)
{
    err_.code = SQLITE_MISUSE;
    err_.message = msg;
    return false;
}

bool Recordset::open(Connection &cn, const QString &sql, const Params &params)
{
    close();
    return load(cn, sql, params);
}

bool Recordset::openTable(Connection &cn, const QString &sql, const Params &params,
                          const QString &table, const QString &keyColumn)
{
    close();
    if (!load(cn, sql, params)) return false;
    table_ = table;
    key_ = keyColumn;
    keyCol_ = fieldIndex(keyColumn);
    if (keyCol_ < 0) {
        close();
        return fail(QStringLiteral("colonna chiave %1 assente").arg(keyColumn));
    }
    return true;
}

bool Recordset::load(Connection &cn, const QString &sql, const Params &params)
{
    err_ = {};
    sqlite3_stmt *st = cn.prepare(sql, params);
    if (!st) { err_ = cn.lastError(); return false; }
    const int n = sqlite3_column_count(st);
    cols_.clear();
    colIndex_.clear();
    for (int i = 0; i < n; ++i) {
        Col c{QString::fromUtf8(sqlite3_column_name(st, i)), columnKindFromDecl(sqlite3_column_decltype(st, i))};
        const QString low = c.name.toLower();
        if (!colIndex_.contains(low)) colIndex_.insert(low, i);
        cols_.push_back(c);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row r;
        r.values.reserve(size_t(n));
        for (int i = 0; i < n; ++i) r.values.push_back(columnValue(st, i, cols_[size_t(i)].kind));
        rows_.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        cn.recordError();
        err_ = cn.lastError();
        sqlite3_finalize(st);
        rows_.clear();
        return false;
    }
    sqlite3_finalize(st);
    cn_ = &cn;
    open_ = true;
    rebuildView();
    pos_ = 0;
    return true;
}

void Recordset::close()
{
    cn_ = nullptr;
    open_ = false;
    cols_.clear();
    colIndex_.clear();
    rows_.clear();
    view_.clear();
    pos_ = -1;
    filter_ = nullptr;
    sort_.clear();
    table_.clear();
    key_.clear();
    keyCol_ = -1;
    editMode_ = EditNone;
    editBuf_.clear();
    dirty_.clear();
    editRow_ = -1;
}

bool Recordset::rowMatches(int storageIndex, const std::function<bool(const Recordset &)> &pred)
{
    const int keep = probeRow_;
    probeRow_ = storageIndex;
    const bool ok = pred(*this);
    probeRow_ = keep;
    return ok;
}

void Recordset::rebuildView()
{
    view_.clear();
    for (int i = 0; i < int(rows_.size()); ++i) {
        if (rows_[size_t(i)].deleted) continue;
        if (filter_ && !rowMatches(i, filter_)) continue;
        view_.push_back(i);
    }
    if (!sort_.isEmpty()) {
        struct Key { int col; bool desc; };
        std::vector<Key> keys;
        for (const QString &part : sort_.split(',', Qt::SkipEmptyParts)) {
            const QStringList w = part.simplified().split(' ');
            int c = fieldIndex(w.value(0));
            if (c < 0) continue;
            keys.push_back({c, w.size() > 1 && w[1].compare("DESC", Qt::CaseInsensitive) == 0});
        }
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            for (const Key &k : keys) {
                int r = compareValues(rows_[size_t(a)].values[size_t(k.col)], rows_[size_t(b)].values[size_t(k.col)]);
                if (r) return k.desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
}

void Recordset::MoveFirst() { if (editMode_ != EditNone) Update(); deletedGap_ = false; pos_ = 0; }
void Recordset::MoveLast() { if (editMode_ != EditNone) Update(); deletedGap_ = false; pos_ = int(view_.size()) - 1; }
void Recordset::MoveNext()
{
    if (editMode_ != EditNone) Update();
    deletedGap_ = false;
    if (pos_ < int(view_.size())) ++pos_;
}
void Recordset::MovePrevious()
{
    if (editMode_ != EditNone) Update();
    if (deletedGap_) { deletedGap_ = false; return; }
    if (pos_ >= 0) --pos_;
}
void Recordset::Move(int n)
{
    if (editMode_ != EditNone) Update();
    if (deletedGap_ && n > 0) { deletedGap_ = false; pos_ = std::clamp(pos_ + n, -1, int(view_.size())); return; }
    if (deletedGap_ && n < 0) ++n;
    deletedGap_ = false;
    pos_ = std::clamp(pos_ + n, -1, int(view_.size()));
}
void Recordset::setAbsolutePosition(int p)
{
    if (editMode_ != EditNone) Update();
    deletedGap_ = false;
    if (p >= 1 && p <= int(view_.size())) pos_ = p - 1;
}

int Recordset::fieldIndex(const QString &name) const
{
    QString n = name.toLower();
    auto it = colIndex_.constFind(n);
    if (it != colIndex_.constEnd()) return *it;
    const int dot = n.lastIndexOf('.');
    if (dot >= 0) {
        it = colIndex_.constFind(n.mid(dot + 1));
        if (it != colIndex_.constEnd()) return *it;
    }
    return -1;
}

Value Recordset::field(int i) const
{
    if (i < 0 || i >= int(cols_.size())) return Value();
    if (probeRow_ >= 0) return rows_[size_t(probeRow_)].values[size_t(i)];
    const int r = currentStorage();
    if (r < 0) return Value();
    if (editMode_ != EditNone && r == editRow_) return editBuf_[size_t(i)];
    return rows_[size_t(r)].values[size_t(i)];
}

Value Recordset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        qWarning("Recordset: campo %s inesistente", qPrintable(name));
        return Value();
    }
    return field(i);
}

bool Recordset::setField(const QString &name, const Value &v)
{
    const int i = fieldIndex(name);
    if (i < 0) return fail(QStringLiteral("campo %1 inesistente").arg(name));
    const int r = currentStorage();
    if (r < 0) return fail(QStringLiteral("nessun record corrente"));
    if (editMode_ == EditNone) {
        editMode_ = EditInProgress;
        editRow_ = r;
        editBuf_ = rows_[size_t(r)].values;
        dirty_.assign(cols_.size(), false);
    }
    editBuf_[size_t(i)] = normalizeFor(cols_[size_t(i)].kind, v);
    dirty_[size_t(i)] = true;
    return true;
}

Recordset::Bookmark Recordset::bookmark() const { return currentStorage(); }

bool Recordset::setBookmark(Bookmark b)
{
    deletedGap_ = false;
    for (int i = 0; i < int(view_.size()); ++i)
        if (view_[size_t(i)] == b) { pos_ = i; return true; }
    return false;
}

bool Recordset::Find(const QString &fieldName, const Value &v, bool forward, bool skipCurrent)
{
    const int c = fieldIndex(fieldName);
    if (c < 0) return false;
    return Find([&](const Recordset &rs) {
        const Value x = rs.field(c);
        return !x.isNull() && !v.isNull() && compareValues(x, v) == 0;
    }, forward, skipCurrent);
}

bool Recordset::Find(const std::function<bool(const Recordset &)> &pred, bool forward, bool skipCurrent)
{
    if (editMode_ != EditNone) Update();
    const int n = int(view_.size());
    int start = pos_;
    if (forward) {
        if (start < 0) start = 0;
        if (skipCurrent) ++start;
        for (int i = start; i < n; ++i)
            if (rowMatches(view_[size_t(i)], pred)) { pos_ = i; return true; }
        pos_ = n;
    } else {
        if (start >= n) start = n - 1;
        if (skipCurrent) --start;
        for (int i = start; i >= 0; --i)
            if (rowMatches(view_[size_t(i)], pred)) { pos_ = i; return true; }
        pos_ = -1;
    }
    return false;
}

void Recordset::Filter(const std::function<bool(const Recordset &)> &pred)
{
    if (editMode_ != EditNone) Update();
    filter_ = pred;
    rebuildView();
    pos_ = 0;
}

void Recordset::Filter(const QString &fieldName, const Value &v)
{
    const int c = fieldIndex(fieldName);
    Filter([c, v](const Recordset &rs) {
        const Value x = rs.field(c);
        return !x.isNull() && !v.isNull() && compareValues(x, v) == 0;
    });
}

void Recordset::clearFilter()
{
    if (editMode_ != EditNone) Update();
    filter_ = nullptr;
    rebuildView();
    pos_ = 0;
}

void Recordset::Sort(const QString &criteria)
{
    if (editMode_ != EditNone) Update();
    sort_ = criteria.trimmed();
    rebuildView();
    pos_ = 0;
}

void Recordset::AddNew()
{
    if (editMode_ != EditNone && !Update()) return;
    Row r;
    r.values.assign(cols_.size(), Value());
    rows_.push_back(r);
    editRow_ = int(rows_.size()) - 1;
    view_.push_back(editRow_);
    pos_ = int(view_.size()) - 1;
    editMode_ = EditAdd;
    editBuf_ = r.values;
    dirty_.assign(cols_.size(), false);
}

bool Recordset::Update()
{
    if (editMode_ == EditNone) return true;
    if (!cn_ || table_.isEmpty()) return fail(QStringLiteral("recordset di sola lettura"));
    if (cn_->isReadOnly()) return fail(QStringLiteral("database aperto in sola lettura"));

    // Only the columns that belong to the table are written.
    QStringList tableCols;
    QHash<QString, int> widths; // declared VARCHAR(n) widths
    {
        Recordset info;
        if (info.open(*cn_, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {Value(table_)}))
            for (info.MoveFirst(); !info.EOF_(); info.MoveNext()) {
                const QString n = info.field(0).toString().toLower();
                tableCols << n;
                const QString t = info.field(1).toString().toUpper();
                const int open = t.indexOf(QLatin1Char('(')), close = t.indexOf(QLatin1Char(')'));
                if (t.startsWith(QLatin1String("VARCHAR")) && open > 0 && close > open)
                    widths.insert(n, t.mid(open + 1, close - open - 1).toInt());
            }
    }
    auto inTable = [&](int i) { return tableCols.contains(cols_[size_t(i)].name.toLower()); };

    // Text longer than its column is refused, as the old database engine did, rather
    // than stored beyond the width that the export and the printouts rely on.
    for (int i = 0; i < int(cols_.size()); ++i) {
        if (!dirty_[size_t(i)] || !inTable(i)) continue;
        const int w = widths.value(cols_[size_t(i)].name.toLower(), 0);
        const Value &v = editBuf_[size_t(i)];
        if (w > 0 && v.isText() && v.toString().size() > w)
            return fail(QStringLiteral("Il valore del campo %1 supera la lunghezza massima di %2 caratteri.")
                            .arg(cols_[size_t(i)].name).arg(w));
    }

    QStringList names;
    Params params;
    for (int i = 0; i < int(cols_.size()); ++i)
        if (dirty_[size_t(i)] && inTable(i)) {
            names << QLatin1Char('"') + cols_[size_t(i)].name + QLatin1Char('"');
            params << editBuf_[size_t(i)];
        }

    const QString qt = QLatin1Char('"') + table_ + QLatin1Char('"');
    const QString qk = QLatin1Char('"') + key_ + QLatin1Char('"');
    if (editMode_ == EditAdd) {
        QString sql;
        if (names.isEmpty()) sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qt);
        else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qt, names.join(','), marks.join(','));
        }
        if (!cn_->exec(sql, params)) { err_ = cn_->lastError(); return false; }
        Value key = dirty_[size_t(keyCol_)] ? editBuf_[size_t(keyCol_)] : Value(cn_->lastInsertRowId());
        editBuf_[size_t(keyCol_)] = key;
        rows_[size_t(editRow_)].values = editBuf_;
        editMode_ = EditNone;
        Resync(); // defaults written by the database
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names) sets << n + QStringLiteral("=?");
            params << rows_[size_t(editRow_)].values[size_t(keyCol_)];
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(qt, sets.join(','), qk);
            if (!cn_->exec(sql, params)) { err_ = cn_->lastError(); return false; }
        }
        rows_[size_t(editRow_)].values = editBuf_;
        editMode_ = EditNone;
    }
    editRow_ = -1;
    err_ = {};
    return true;
}

bool Recordset::Resync()
{
    const int r = currentStorage();
    if (!cn_ || table_.isEmpty() || r < 0) return false;
    Recordset fresh;
    if (!fresh.open(*cn_, QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\"=?").arg(table_, key_),
                    {rows_[size_t(r)].values[size_t(keyCol_)]}) || fresh.EOF_())
        return false;
    for (int i = 0; i < int(cols_.size()); ++i) {
        const int j = fresh.fieldIndex(cols_[size_t(i)].name);
        if (j >= 0) rows_[size_t(r)].values[size_t(i)] = fresh.field(j);
    }
    return true;
}

void Recordset::CancelUpdate()
{
    if (editMode_ == EditAdd) {
        rows_[size_t(editRow_)].deleted = true;
        view_.erase(std::remove(view_.begin(), view_.end(), editRow_), view_.end());
        if (pos_ >= int(view_.size())) pos_ = int(view_.size()) - 1;
    }
    editMode_ = EditNone;
    editRow_ = -1;
}

bool Recordset::Delete()
{
    if (editMode_ == EditAdd) { CancelUpdate(); return true; }
    editMode_ = EditNone;
    const int r = currentStorage();
    if (r < 0) return fail(QStringLiteral("nessun record corrente"));
    if (!cn_ || table_.isEmpty()) return fail(QStringLiteral("recordset di sola lettura"));
    if (!cn_->exec(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\"=?").arg(table_, key_),
                   {rows_[size_t(r)].values[size_t(keyCol_)]})) {
        err_ = cn_->lastError();
        return false;
    }
    rows_[size_t(r)].deleted = true;
    // The cursor stays between the neighbours: MoveNext reaches the following row,
    // MovePrevious the preceding one.
    view_.erase(view_.begin() + pos_);
    --pos_;
    if (pos_ < -1) pos_ = -1;
    deletedGap_ = true;
    return true;
}
