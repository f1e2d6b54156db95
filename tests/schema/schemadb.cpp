#include "schemadb.h"
#include "sqldb.h"
#include "testPaths.h"
#include <sqlite3.h>
#include <QFile>
#include <QByteArray>

QString SchemaDb::schemaText()
{
    QFile f(fixture::sourceDir() + QStringLiteral("/data/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

SchemaDb::SchemaDb()
{
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) { err_ = QStringLiteral("open failed"); return; }
    sqlite3_extended_result_codes(db_, 1);
    // Registered before the schema runs, so that a statement naming ITA already finds it on this
    // connection.
    registerItaCollation(db_);
    const QString text = schemaText();
    if (text.isEmpty()) { err_ = QStringLiteral("schema.sql not found in the checkout"); return; }
    char *msg = nullptr;
    // Foreign key enforcement is a setting of the connection and cannot change inside a
    // transaction, so it is switched on before the schema text is executed.
    if (sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, &msg) != SQLITE_OK
        || sqlite3_exec(db_, text.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        err_ = QString::fromUtf8(msg ? msg : "exec failed");
        sqlite3_free(msg);
        return;
    }
    ok_ = true;
}

SchemaDb::~SchemaDb() { sqlite3_close(db_); }

namespace {
// SQLite numbers parameters from 1, so params[0] goes to parameter 1. Types other than null,
// double and string are bound as 64-bit integers: true becomes 1.
void bind(sqlite3_stmt *st, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        if (v.isNull() || !v.isValid()) sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(st, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed at the end of
            // this block, before the statement is stepped.
            sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else sqlite3_bind_int64(st, i + 1, v.toLongLong());
    }
}
// The type follows the value stored in this row, not the column's declaration, so one column can
// yield different QVariant types.
QVariant column(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    default: return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    }
}
} // namespace

// Only the first statement in sql is compiled. If a step fails midway, the rows read so far are
// still returned, so check lastCode().
QList<QVariantList> SchemaDb::rows(const QString &sql, const QVariantList &params)
{
    QList<QVariantList> out;
    sqlite3_stmt *st = nullptr;
    code_ = sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    if (code_ != SQLITE_OK) { err_ = QString::fromUtf8(sqlite3_errmsg(db_)); return out; }
    bind(st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList r;
        for (int i = 0; i < sqlite3_column_count(st); ++i) r << column(st, i);
        out << r;
    }
    // SQLITE_DONE is the normal end and is reported as SQLITE_OK. Code and message are read before
    // finalizing, while they still describe this statement.
    code_ = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    if (code_ != SQLITE_OK) err_ = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return out;
}

bool SchemaDb::exec(const QString &sql, const QVariantList &params)
{
    rows(sql, params);
    return code_ == SQLITE_OK;
}

qint64 SchemaDb::insert(const QString &sql, const QVariantList &params)
{
    return exec(sql, params) ? sqlite3_last_insert_rowid(db_) : -1;
}

QVariant SchemaDb::scalar(const QString &sql, const QVariantList &params)
{
    const auto r = rows(sql, params);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

qint64 SchemaDb::count(const QString &table)
{
    // A table name cannot be a bound parameter, hence the concatenation. A failed query also
    // yields 0.
    return scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

QStringList SchemaDb::tables() const
{
    QStringList out;
    sqlite3_stmt *st = nullptr;
    // The escaped underscore is literal, so sqlite_sequence is left out while a name such as
    // sqliteX would stay.
    sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

bool SchemaDb::prepares(const QString &sql, QString *why)
{
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK && why) *why = QString::fromUtf8(sqlite3_errmsg(db_));
    // Finalizing the null statement left by a failed compile is a harmless no-op.
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

// A caller inserting in list order already has the parent's key: SezAnag, SezRif, ModRif, then
// RecRif.
const QList<TreeTable> &treeTables()
{
    static const QList<TreeTable> t = {
        {"SezAnag", "saID", nullptr, nullptr},
        {"SaAut", "suID", "SezAnag", "saID"},
        {"SezRic", "scID", "SezAnag", "saID"},
        {"SezRif", "RifID", "SezAnag", "saID"},
        {"ModRif", "mrID", "SezRif", "RifID"},
        {"RecRif", "rrID", "ModRif", "mrID"},
        {"SezInt", "IntID", "SezAnag", "saID"},
        {"ModInt", "miID", "SezInt", "IntID"},
        {"SezVfu", "vfuID", "SezAnag", "saID"},
        {"RecVfu", "rvID", "SezVfu", "vfuID"},
        {"ModVfu", "mvID", "SezVfu", "vfuID"},
        {"RecModVfu", "rmvID", "ModVfu", "mvID"},
        {"SezRaee", "srID", "SezAnag", "saID"},
        {"RecRaee", "rsrID", "SezRaee", "srID"},
        {"ModRaee", "msrID", "SezRaee", "srID"},
        {"RecModRaee", "rmrID", "ModRaee", "msrID"},
        {"SezImb", "siID", "SezAnag", "saID"},
        {"RecImb", "riID", "SezImb", "siID"},
        {"ModImb", "mbID", "SezImb", "siID"},
        {"RecModImb", "rmiID", "ModImb", "mbID"},
    };
    return t;
}
