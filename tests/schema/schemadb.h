#pragma once
// A fresh in-memory database built from data/schema.sql, over the raw SQLite API,
// opened the way every connection of the program is opened (the ITA collation and
// LIKE of the program registered, foreign keys on). Small helpers keep the tests
// short; values are always bound.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>

struct sqlite3;

class SchemaDb {
public:
    SchemaDb();
    ~SchemaDb();
    SchemaDb(const SchemaDb &) = delete;
    SchemaDb &operator=(const SchemaDb &) = delete;

    bool ok() const { return ok_; }
    QString error() const { return err_; }
    sqlite3 *handle() const { return db_; }

    // Runs one statement with bound values; false on error (error() tells why).
    bool exec(const QString &sql, const QVariantList &params = {});
    // Result code of the last exec (extended).
    int lastCode() const { return code_; }
    // INSERT and return the new autonumber, or -1 on failure.
    qint64 insert(const QString &sql, const QVariantList &params = {});
    // All rows of a query, each a list of column values.
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});
    // First column of the first row (invalid QVariant when none).
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 count(const QString &table);

    QStringList tables() const;                       // user tables in name order
    // Whether the statement compiles against the schema (unknown table/column, ambiguity).
    bool prepares(const QString &sql, QString *why = nullptr);

    static QString schemaText();

private:
    sqlite3 *db_ = nullptr;
    bool ok_ = false;
    int code_ = 0;
    QString err_;
};

// One table of the declaration tree: its key, and its parent with the column that
// holds the parent's key (same name as the parent's key). SezAnag has no parent.
struct TreeTable {
    const char *table;
    const char *key;
    const char *parent;      // nullptr for SezAnag
    const char *parentKey;   // column in this table and key of the parent
};
const QList<TreeTable> &treeTables();   // parents before children
