#include "recordset.h"
#include "vb.h"
#include "dbbuild.h"
#include <sqlite3.h>
#include <algorithm>
#include <QDebug>

namespace {

// The value as the column keeps it; ok false when it cannot be converted (text that
// is not a number, an impossible date): storing 0 or Null instead would lose it.
Value normalizeFor(ColumnKind kind, const Value &v, bool *ok)
{
    *ok = true;
    if (v.isNull()) return v;
    const bool blankText = v.type() == Value::Type::Text && v.toString().trimmed().isEmpty();
    switch (kind) {
    case ColumnKind::Currency: {
        if (blankText) return Value();
        const ::Currency c = v.toCurrency(ok);
        return *ok ? Value(c) : Value();
    }
    case ColumnKind::YesNo: return Value(v.toBool());
    case ColumnKind::Long: {
        if (v.type() == Value::Type::Long) return v;
        if (blankText) return Value();
        const qint64 n = v.toLong(ok);
        return *ok ? Value(n) : Value();
    }
    case ColumnKind::Double: {
        if (blankText) return Value();
        const double d = v.toDouble(ok);
        return *ok ? Value(d) : Value();
    }
    case ColumnKind::Date: {
        if (blankText) return Value();
        QDateTime d = v.toDateTime();
        if (!d.isValid()) { *ok = false; return Value(); }
        return Value(d);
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

// The column that goes with `nome` (the unit of a quantity and the quantity of a unit:
// "qtaProd" and "umiProd", "msQta03" and "msUmi03"; the municipality of a province and
// the province of a municipality: "slPrvIstat" and "slComIstat"), or "".
QString compagna(const QString &nome)
{
    static const std::pair<QLatin1String, QLatin1String> coppie[] = {
        {QLatin1String("qta"), QLatin1String("umi")}, {QLatin1String("Qta"), QLatin1String("Umi")},
        {QLatin1String("prvIstat"), QLatin1String("comIstat")}, {QLatin1String("PrvIstat"), QLatin1String("ComIstat")}};
    for (const auto &[a, b] : coppie) {
        if (nome.contains(a)) return QString(nome).replace(a, b);
        if (nome.contains(b)) return QString(nome).replace(b, a);
    }
    return QString();
}

// The same value for a save: Null only as Null, a text only as the same text (case
// counts), numbers and dates by value.
bool stessoValore(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isText() || b.isText()) return a.isText() && b.isText() && a.toString() == b.toString();
    return a == b || compareValues(a, b) == 0;
}

} // namespace

Recordset::Recordset(Recordset &&o) noexcept { *this = std::move(o); }

Recordset &Recordset::operator=(Recordset &&o) noexcept
{
    if (this == &o) return *this;
    cn_ = o.cn_;
    cnSession_ = std::move(o.cnSession_);
    open_ = o.open_;
    cols_ = std::move(o.cols_);
    colIndex_ = std::move(o.colIndex_);
    rows_ = std::move(o.rows_);
    view_ = std::move(o.view_);
    pos_ = o.pos_;
    filter_ = std::move(o.filter_);
    sort_ = std::move(o.sort_);
    table_ = std::move(o.table_);
    key_ = std::move(o.key_);
    keyCol_ = o.keyCol_;
    editMode_ = o.editMode_;
    editBuf_ = std::move(o.editBuf_);
    dirty_ = std::move(o.dirty_);
    editRow_ = o.editRow_;
    addFrom_ = o.addFrom_;
    addFromPos_ = o.addFromPos_;
    probeRow_ = -1;
    deletedGap_ = o.deletedGap_;
    err_ = o.err_;
    o.close();
    o.err_ = {};
    return *this;
}

Connection *Recordset::liveConnection()
{
    if (!cn_ || cnSession_.expired()) {
        fail(QStringLiteral("connessione al database chiusa: riaprire i dati"));
        return nullptr;
    }
    return cn_;
}

bool Recordset::fail(const QString &msg)
{
    err_ = DbError(SQLITE_MISUSE, msg);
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
    // The rows of a table of the program, to be shown and written: the table must have every
    // column the program gives it, judged before the rows are read (a column another program
    // dropped would be shown empty, and a save would blame the values typed).
    if (!tabellaIntera(cn, table)) return false;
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

bool Recordset::tabellaIntera(Connection &cn, const QString &table, const QStringList *colonne, const QStringList *tipi)
{
    QStringList mancano;
    if (colonne) {
        mancano = colonneMancanti(table, *colonne, tipi ? *tipi : QStringList());
    } else {
        const GiudizioSchema g = giudicaTabella(cn, table);
        if (!g.letto()) {
            err_ = g.errore;
            return false;
        }
        mancano = g.mancano;
    }
    if (mancano.isEmpty()) return true;
    err_ = erroreStrutturaMancante(cn.path(), elencoMancanti(mancano));
    return false;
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
        for (int i = 0; i < n; ++i) {
            r.values.push_back(columnValue(st, i, cols_[size_t(i)].kind));
        }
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
    cnSession_ = cn.session();
    open_ = true;
    rebuildView();
    place(0);
    return true;
}

void Recordset::close()
{
    cn_ = nullptr;
    cnSession_.reset();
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
    addFrom_ = addFromPos_ = -1;
    probeRow_ = -1;
    deletedGap_ = false;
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
            QString name = part.simplified();
            bool desc = false;
            if (name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) { desc = true; name.chop(5); }
            else if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) name.chop(4);
            name = name.trimmed();
            if ((name.startsWith('[') && name.endsWith(']')) || (name.startsWith('"') && name.endsWith('"')))
                name = name.mid(1, name.size() - 2);
            const int c = fieldIndex(name);
            if (c < 0) { fail(QStringLiteral("ordinamento: campo %1 inesistente").arg(name)); continue; }
            keys.push_back({c, desc});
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

// A pending edit is saved before the cursor leaves its row. When the save fails the
// edit stays pending on its row (editRow_) and lastError() tells why.
void Recordset::saveBeforeMove()
{
    if (editMode_ != EditNone) Update();
}

void Recordset::MoveFirst() { saveBeforeMove(); place(0); }
void Recordset::MoveLast() { saveBeforeMove(); place(int(view_.size()) - 1); }
void Recordset::MoveNext()
{
    saveBeforeMove();
    place(pos_ < int(view_.size()) ? pos_ + 1 : pos_);
}
void Recordset::MovePrevious()
{
    saveBeforeMove();
    if (deletedGap_) { place(pos_); return; }
    place(pos_ >= 0 ? pos_ - 1 : pos_);
}
void Recordset::Move(int n)
{
    saveBeforeMove();
    if (deletedGap_ && n < 0) ++n;
    place(std::clamp(pos_ + n, -1, int(view_.size())));
}
void Recordset::setAbsolutePosition(int p)
{
    saveBeforeMove();
    if (p >= 1 && p <= int(view_.size())) place(p - 1);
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

bool Recordset::setField(const QString &name, const Value &v, bool sempre)
{
    const int i = fieldIndex(name);
    if (i < 0) return fail(QStringLiteral("campo %1 inesistente").arg(name));
    const int r = currentStorage();
    if (r < 0) return fail(deletedGap_ ? QStringLiteral("il record corrente è stato eliminato")
                                       : QStringLiteral("nessun record corrente"));
    // The value read there, set back as it was read: kept as it is (a window hands back what
    // it could not show, a date another tool stored otherwise than the program, a number in
    // a date column), never made over into the column's kind.
    const Value letto = rows_[size_t(r)].values[size_t(i)];
    const bool comeLetto = stessoValore(v, letto);
    bool ok = true;
    const Value nv = comeLetto ? letto : normalizeFor(cols_[size_t(i)].kind, v, &ok);
    if (!ok) return fail(QStringLiteral("Il valore \"%1\" non è valido per il campo %2.").arg(v.toString(), cols_[size_t(i)].name));
    if (editMode_ != EditNone && editRow_ != r) {
        // The edit of another row is still pending (its save failed when the cursor
        // left it): save it now, and never mix this row's changes into it.
        if (!Update()) {
            const QString why = err_.message;
            return fail(QStringLiteral("Le modifiche a un altro record non sono state salvate: %1").arg(why));
        }
    }
    if (editMode_ == EditNone) {
        editMode_ = EditInProgress;
        editRow_ = r;
        editBuf_ = rows_[size_t(r)].values;
        dirty_.assign(cols_.size(), false);
    }
    editBuf_[size_t(i)] = nv;
    // An edit writes only what differs from the row as this snapshot read it: a value
    // set again as it was read leaves the stored one (another program may have changed
    // it since) as it is. A new row writes every field set.
    dirty_[size_t(i)] = editMode_ == EditAdd || sempre || (!comeLetto && !stessoValore(nv, letto));
    return true;
}

bool Recordset::setFieldSeDiverso(const QString &name, const Value &v)
{
    if (editMode_ == EditAdd) return setField(name, v);
    const Value letto = field(name);
    bool uguale = false;
    qint64 a = 0, b = 0;
    const auto testo = [](const Value &x) { return x.isNull() ? QString() : x.toString().trimmed(); };
    if (v.isNull() || v.isText()) uguale = (letto.isNull() || letto.isText()) && testo(letto) == testo(v);
    else if (interoEsatto(v, &b)) uguale = interoONullo(letto, &a) && a == b;
    return setField(name, uguale ? letto : v);
}

Recordset::Bookmark Recordset::bookmark() const { return currentStorage(); }

bool Recordset::setBookmark(Bookmark b)
{
    if (b < 0) return false;
    saveBeforeMove();
    for (int i = 0; i < int(view_.size()); ++i)
        if (view_[size_t(i)] == b) { place(i); return true; }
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
    saveBeforeMove();
    const int n = int(view_.size());
    int start = pos_;
    // Just after a Delete the current row is the deleted one, between pos_ and pos_ + 1:
    // it is skipped whatever skipCurrent says.
    const bool gap = deletedGap_;
    if (forward) {
        if (gap) ++start;
        if (start < 0) start = 0;
        if (skipCurrent && !gap) ++start;
        for (int i = start; i < n; ++i)
            if (rowMatches(view_[size_t(i)], pred)) { place(i); return true; }
        place(n);
    } else {
        if (start >= n) start = n - 1;
        if (skipCurrent && !gap) --start;
        for (int i = start; i >= 0; --i)
            if (rowMatches(view_[size_t(i)], pred)) { place(i); return true; }
        place(-1);
    }
    return false;
}

void Recordset::Filter(const std::function<bool(const Recordset &)> &pred)
{
    saveBeforeMove();
    filter_ = pred;
    rebuildView();
    place(0);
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
    saveBeforeMove();
    filter_ = nullptr;
    rebuildView();
    place(0);
}

void Recordset::Sort(const QString &criteria)
{
    saveBeforeMove();
    sort_ = criteria.trimmed();
    rebuildView();
    place(0);
}

void Recordset::AddNew()
{
    if (editMode_ != EditNone && !Update()) return;
    addFrom_ = currentStorage();
    addFromPos_ = pos_;
    Row r;
    r.values.assign(cols_.size(), Value());
    rows_.push_back(r);
    editRow_ = int(rows_.size()) - 1;
    view_.push_back(editRow_);
    place(int(view_.size()) - 1);
    editMode_ = EditAdd;
    editBuf_ = r.values;
    dirty_.assign(cols_.size(), false);
}

namespace {
QString (*etichettaDelleColonne)(const QString &tabella, const QString &colonna) = nullptr;

// A column as a refusal names it: "<label>" of the table, else the column of the table.
QString nomeDellaColonna(const QString &tabella, const QString &colonna)
{
    const QString e = etichettaDelleColonne ? etichettaDelleColonne(tabella, colonna) : QString();
    if (e.isEmpty() || e == colonna) return QStringLiteral("%1 della tabella %2").arg(colonna, tabella);
    return QStringLiteral("\"%1\" (colonna %2 della tabella %3)").arg(e, colonna, tabella);
}

// A name as an SQL identifier, inner quotes doubled.
QString quoteId(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
}

void setEtichettaDelleColonne(QString (*etichetta)(const QString &tabella, const QString &colonna))
{
    etichettaDelleColonne = etichetta;
}

bool Recordset::Update()
{
    if (editMode_ == EditNone) return true;
    if (table_.isEmpty()) return fail(QStringLiteral("recordset di sola lettura"));
    Connection *cn = liveConnection();
    if (!cn) return false;
    if (cn->isReadOnly()) return fail(QStringLiteral("database aperto in sola lettura"));

    // Only the columns that belong to the table are written.
    QStringList tableCols, tableTypes;
    {
        Recordset info;
        if (!info.open(*cn, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {Value(table_)})) {
            err_ = info.lastError();
            return false;
        }
        for (info.MoveFirst(); !info.EOF_(); info.MoveNext()) {
            const QString n = info.field(0).toString().toLower();
            tableCols << n;
            tableTypes << info.field(1).toString();
        }
        // The program's table, or a column of it, dropped since the rows were read (by
        // another program), or declared of a type that no longer keeps what the program
        // writes: the file is short of it, whatever this save writes.
        if (!tabellaIntera(*cn, table_, &tableCols, &tableTypes)) return false;
        if (tableCols.isEmpty()) return fail(QStringLiteral("tabella %1 inesistente").arg(table_));
    }
    auto inTable = [&](int i) { return tableCols.contains(cols_[size_t(i)].name.toLower()); };
    // A quantity and its unit, a province and its municipality, are one value: a change
    // to one writes the other as the window holds it, never beside what another program
    // stored in the other meanwhile.
    if (editMode_ == EditInProgress) {
        std::vector<bool> gruppo = dirty_;
        for (int i = 0; i < int(cols_.size()); ++i) {
            if (!dirty_[size_t(i)]) continue;
            const int j = fieldIndex(compagna(cols_[size_t(i)].name));
            if (j >= 0) gruppo[size_t(j)] = true;
        }
        dirty_ = std::move(gruppo);
    }

    for (int i = 0; i < int(cols_.size()); ++i) {
        if (!dirty_[size_t(i)]) continue;
        const Value &v = editBuf_[size_t(i)];
        if (!inTable(i)) {
            // A column of the query that is not one of the table (an alias, an
            // expression, a joined table's column) cannot be written: a change to it
            // is refused rather than dropped. Re-setting the value it had is harmless.
            const Value &was = editMode_ == EditAdd ? Value() : rows_[size_t(editRow_)].values[size_t(i)];
            const bool same = v == was || (!(v.isText() && was.isText()) && compareValues(v, was) == 0);
            if (!same)
                return fail(QStringLiteral("Il campo %1 non appartiene alla tabella %2 e non può essere scritto.")
                                .arg(cols_[size_t(i)].name, table_));
            continue;
        }
        // Text longer than the program's width of its column is refused (SQLite would store
        // it) rather than stored beyond the width that the export and the printouts rely on.
        // The width is the program's own schema's: one another tool declared in the file
        // (SQLite keeps a text whole whatever it says) is no limit of the program's.
        const int w = larghezzaDelloSchema(table_, cols_[size_t(i)].name);
        if (w > 0 && v.isText() && v.toString().size() > w)
            return fail(QStringLiteral("Il valore del campo %1 supera la lunghezza massima di %2 caratteri.")
                            .arg(nomeDellaColonna(table_, cols_[size_t(i)].name))
                            .arg(w));
    }

    QStringList names;
    Params params;
    for (int i = 0; i < int(cols_.size()); ++i)
        if (dirty_[size_t(i)] && inTable(i)) {
            names << quoteId(cols_[size_t(i)].name);
            params << editBuf_[size_t(i)];
        }

    const QString qt = quoteId(table_);
    const QString qk = quoteId(key_);
    const int row = editRow_;
    if (editMode_ == EditAdd) {
        QString sql;
        if (names.isEmpty()) sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qt);
        else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qt, names.join(','), marks.join(','));
        }
        if (!cn->exec(sql, params)) { err_ = cn->lastError(); return false; }
        Value key = dirty_[size_t(keyCol_)] ? editBuf_[size_t(keyCol_)] : Value(cn->lastInsertRowId());
        editBuf_[size_t(keyCol_)] = key;
        rows_[size_t(row)].values = editBuf_;
        editMode_ = EditNone;
        editRow_ = -1;
        resyncRow(row); // defaults written by the database
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names) sets << n + QStringLiteral("=?");
            params << rows_[size_t(row)].values[size_t(keyCol_)];
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(qt, sets.join(','), qk);
            int changes = 0;
            if (!cn->exec(sql, params, &changes)) { err_ = cn->lastError(); return false; }
            if (changes == 0)
                return fail(QStringLiteral("Impossibile trovare la riga da aggiornare: è stata eliminata o modificata da altri."));
        }
        rows_[size_t(row)].values = editBuf_;
        editMode_ = EditNone;
        editRow_ = -1;
    }
    err_ = {};
    return true;
}

bool Recordset::Resync() { return resyncRow(currentStorage()); }

bool Recordset::resyncRow(int r)
{
    if (table_.isEmpty() || r < 0) return false;
    Connection *cn = liveConnection();
    if (!cn) return false;
    Recordset fresh;
    if (!fresh.open(*cn, QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(quoteId(table_), quoteId(key_)),
                    {rows_[size_t(r)].values[size_t(keyCol_)]}) || fresh.EOF_())
        return false;
    for (int i = 0; i < int(cols_.size()); ++i) {
        const int j = fresh.fieldIndex(cols_[size_t(i)].name);
        if (j < 0) continue;
        rows_[size_t(r)].values[size_t(i)] = fresh.field(j);
    }
    return true;
}

void Recordset::CancelUpdate()
{
    if (editMode_ == EditAdd) {
        const int cur = currentStorage();
        rows_[size_t(editRow_)].deleted = true;
        view_.erase(std::remove(view_.begin(), view_.end(), editRow_), view_.end());
        // Back to the row that was current before AddNew (when the cursor is still on
        // the added row); otherwise the cursor stays on its row.
        const int target = cur == editRow_ ? addFrom_ : cur;
        int p = -1;
        if (target >= 0) {
            auto it = std::find(view_.begin(), view_.end(), target);
            if (it != view_.end()) p = int(it - view_.begin());
        }
        if (p < 0) p = std::clamp(cur == editRow_ ? addFromPos_ : pos_, -1, int(view_.size()));
        place(p);
    }
    editMode_ = EditNone;
    editRow_ = -1;
    addFrom_ = addFromPos_ = -1;
}

bool Recordset::Delete()
{
    const int r = currentStorage();
    if (editMode_ == EditAdd && r == editRow_) { CancelUpdate(); return true; }
    if (r < 0) return fail(deletedGap_ ? QStringLiteral("il record corrente è già stato eliminato")
                                       : QStringLiteral("nessun record corrente"));
    if (table_.isEmpty()) return fail(QStringLiteral("recordset di sola lettura"));
    Connection *cn = liveConnection();
    if (!cn) return false;
    int changes = 0;
    if (!cn->exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoteId(table_), quoteId(key_)),
                  {rows_[size_t(r)].values[size_t(keyCol_)]}, &changes)) {
        err_ = cn->lastError();
        return false;
    }
    if (changes == 0)
        return fail(QStringLiteral("Impossibile trovare la riga da eliminare: è stata eliminata o modificata da altri."));
    // The pending edit of this row goes with it; one of another row stays.
    if (editMode_ == EditInProgress && editRow_ == r) {
        editMode_ = EditNone;
        editRow_ = -1;
    }
    rows_[size_t(r)].deleted = true;
    // The cursor stays between the neighbours: MoveNext reaches the following row,
    // MovePrevious the preceding one.
    view_.erase(view_.begin() + pos_);
    --pos_;
    if (pos_ < -1) pos_ = -1;
    deletedGap_ = true;
    err_ = {};
    return true;
}
