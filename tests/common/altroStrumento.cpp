/*
 * Changes a database file through a raw SQLite connection that lives for one call: each function
 * builds an Altro, runs its SQL and lets the destructor close it. The first error stays in
 * perche_, and from then on Altro refuses further statements apart from the ROLLBACK of annulla.
 * Dropping a column is one plain statement, while retyping one edits the stored table definition
 * inside a transaction.
 */
#include "altroStrumento.h"
#include <QRegularExpression>
#include <sqlite3.h>

namespace altroStrumento {

namespace {
// A bare connection, as another tool opens the file: none of the program's settings.
class Altro {
public:
    explicit Altro(const QString &db)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
        if (sqlite3_open_v2(db.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fallito();
        else sqlite3_busy_timeout(h_, 3000);
    }
    ~Altro() { sqlite3_close(h_); }
    bool aperto() const { return perche_.isEmpty(); }
    bool esegui(const QString &sql)
    {
        if (!perche_.isEmpty()) return false;
        return sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK || fallito();
    }
    // The first column of the first row of `sql`, with `testo` bound to its one parameter.
    QString valore(const QString &sql, const QString &testo = QString())
    {
        QString r;
        sqlite3_stmt *st = nullptr;
        if (!perche_.isEmpty() || sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            fallito();
            return r;
        }
        const QByteArray t = testo.toUtf8();
        if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        // No row at all gives an empty string and records no failure.
        if (rc == SQLITE_ROW) r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE) fallito();
        sqlite3_finalize(st);
        return r;
    }
    // What was begun, undone (whatever failed before).
    void annulla()
    {
        if (h_) sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    QString perche() const { return perche_; }

private:
    bool fallito()
    {
        // Only the first reason is kept, since sqlite3_errmsg tells of the latest call.
        if (perche_.isEmpty()) perche_ = h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QStringLiteral("apertura non riuscita");
        return false;
    }
    sqlite3 *h_ = nullptr;
    QString perche_;
};

bool esito(bool ok, const Altro &a, QString *perche)
{
    if (!ok && perche) *perche = a.perche();
    return ok;
}
} // namespace

bool esegui(const QString &db, const QString &sql, QString *perche)
{
    Altro a(db);
    return esito(a.esegui(sql), a, perche);
}

bool togliColonna(const QString &db, const QString &tabella, const QString &colonna, QString *perche)
{
    // The names go in unquoted, so they must be valid SQL identifiers as written.
    return esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabella, colonna), perche);
}

bool ritipaColonna(const QString &db, const QString &tabella, const QString &colonna, const QString &tipo, QString *perche)
{
    Altro a(db);
    // The write lock is taken before the definition is read, so no other connection can change it
    // before the UPDATE.
    if (!a.esegui(QStringLiteral("BEGIN IMMEDIATE"))) return esito(false, a, perche);
    const QString sql = a.valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), tabella);
    // The column's definition: its name after "(" or ",", then its type (words, with a size
    // in brackets), if any, up to its constraints or its end.
    const QRegularExpression definizione(
        QStringLiteral("([(,]\\s*%1)(\\s+(?!(?:NOT|NULL|DEFAULT|PRIMARY|COLLATE|CHECK|REFERENCES|UNIQUE|CONSTRAINT|GENERATED)\\b)"
                       "[A-Za-z_]+(?:\\s*\\([^)]*\\))?)?(?=[\\s,)])")
            .arg(QRegularExpression::escape(colonna)),
        QRegularExpression::CaseInsensitiveOption);
    // With column b and type INTEGER, ", b TEXT(10) NOT NULL" matches as ", b TEXT(10)" and
    // becomes ", b INTEGER NOT NULL". An unknown table gives an empty definition, which ends in
    // the no-match branch.
    const QRegularExpressionMatch m = definizione.match(sql);
    if (!m.hasMatch()) {
        a.annulla();
        if (perche) *perche = QStringLiteral("la colonna %1 non è nella definizione di %2: %3").arg(colonna, tabella, sql);
        return false;
    }
    QString nuova = sql;
    nuova.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + (tipo.isEmpty() ? QString() : QLatin1Char(' ') + tipo));
    const QString versione = a.valore(QStringLiteral("PRAGMA schema_version"));
    // Both texts go inside SQL string literals, so DEFAULT 'x' must become DEFAULT ''x''.
    QString letterale = nuova;
    letterale.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString nome = tabella;
    nome.replace(QLatin1Char('\''), QStringLiteral("''"));
    // SQLite refuses the UPDATE of sqlite_master until writable_schema is on. The version goes up
    // by one, say 7 to 8, in the same transaction as the new text. A failed read of the version
    // has already set perche_, so nothing here runs.
    const bool ok = a.esegui(QStringLiteral("PRAGMA writable_schema = ON"))
                    && a.esegui(QStringLiteral("UPDATE sqlite_master SET sql = '%1' WHERE type = 'table' AND name = '%2'").arg(letterale, nome))
                    && a.esegui(QStringLiteral("PRAGMA schema_version = %1").arg(versione.toLongLong() + 1))
                    && a.esegui(QStringLiteral("PRAGMA writable_schema = OFF")) && a.esegui(QStringLiteral("COMMIT"));
    if (!ok) {
        a.annulla();
        if (perche) *perche = a.perche();
    }
    return ok;
}

} // namespace altroStrumento
