/*
 * Answers three kinds of lookup from in-memory tables, which are filled through one shared query
 * runner. A loaded flag, not the table's size, marks a list as ready, so an empty list is not
 * queried again. Once a list is loaded its lookup ignores the connection passed in, so switching
 * database needs svuota() first. The return value tells only whether the list could be read; "not
 * found" comes back through the output argument.
 */
#include "impCache.h"
#include <sqlite3.h>

namespace importa {

namespace {

// Runs a query without parameters and hands every row to `riga`.
template <typename F>
bool leggiTutto(Connection &cn, const char *sql, F riga, DbError *errore)
{
    sqlite3_stmt *st = nullptr;
    if (!cn.isOpen() || sqlite3_prepare_v2(cn.handle(), sql, -1, &st, nullptr) != SQLITE_OK || !st) {
        if (errore) *errore = erroreDi(cn.isOpen() ? cn.handle() : nullptr);
        if (st) sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) riga(st);
    const bool ok = rc == SQLITE_DONE;
    // Taken before finalizing, because later calls on the connection can replace its error state.
    if (!ok && errore) *errore = erroreDi(cn.handle());
    sqlite3_finalize(st);
    return ok;
}

QString testo(sqlite3_stmt *st, int i)
{
    // SQLite's pointer lasts only until the next step or finalize, so the text is copied; NULL
    // gives a null string.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    return t ? QString::fromUtf8(t) : QString();
}

// Unique while com stays within 0-999: (15, 146) gives 15146, but (15, 1146) would collide with
// (16, 146) at 16146.
qint64 chiaveComune(qint64 prv, qint64 com) { return prv * 1000 + com; }

} // namespace

// letture_ keeps counting across a reset.
void CacheImportazione::svuota()
{
    nazioniCaricate_ = codiciCaricati_ = comuniCaricati_ = false;
    nazioni_.clear();
    codici21_.clear();
    codici22_.clear();
    comuni_.clear();
}

bool CacheImportazione::nazione(Connection &cn, const QString &nome, qint64 &nazID, DbError *errore)
{
    nazID = 0;
    const QString n = nome.trimmed().toUpper();
    // Answered before any loading, so these names need no database access.
    if (n.isEmpty() || n == QLatin1String("ITALIA")) return true;
    if (!nazioniCaricate_) {
        QHash<QString, qint64> h;
        // Counted before the read, so failed attempts count too.
        ++letture_;
        // The first of equal names in name order wins.
        if (!leggiTutto(cn, "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc, nazID",
                        [&](sqlite3_stmt *st) {
                            const QString d = testo(st, 1).toUpper();
                            if (!h.contains(d)) h.insert(d, sqlite3_column_int64(st, 0));
                        },
                        errore))
            return false;
        // Filled locally and moved in only on success; a read that breaks off halfway leaves no
        // partial list.
        nazioni_ = std::move(h);
        nazioniCaricate_ = true;
    }
    nazID = nazioni_.value(n, 0);
    return true;
}

bool CacheImportazione::codiceRaee(Connection &cn, int tipoScheda, const QString &codice, bool &trovato, DbError *errore)
{
    trovato = false;
    if (!codiciCaricati_) {
        QSet<QString> a, b;
        ++letture_;
        // The filter admits only 21 and 22, so whatever is not 21 belongs to b.
        if (!leggiTutto(cn, "SELECT DISTINCT codType, codAlfa FROM Codici "
                            "WHERE (codType > 20 AND codType < 23 AND NOT codAlfa IS NULL) ORDER BY codType, codAlfa",
                        [&](sqlite3_stmt *st) { (sqlite3_column_int64(st, 0) == 21 ? a : b).insert(testo(st, 1)); },
                        errore))
            return false;
        codici21_ = std::move(a);
        codici22_ = std::move(b);
        codiciCaricati_ = true;
    }
    trovato = (tipoScheda == 1 ? codici21_ : codici22_).contains(codice);
    return true;
}

bool CacheImportazione::nomeComune(Connection &cn, qint64 prv, qint64 com, std::optional<QString> &nome, DbError *errore)
{
    nome.reset();
    if (!comuniCaricati_) {
        QHash<qint64, QString> h;
        ++letture_;
        // The inner join leaves out municipalities whose province has no row in Province; they
        // count as not found.
        if (!leggiTutto(cn, "SELECT Comuni.prvIstat, Comuni.comIstat, Comuni.comDesc, Province.prvSigla "
                            "FROM Comuni INNER JOIN Province ON Comuni.prvIstat = Province.prvIstat",
                        [&](sqlite3_stmt *st) {
                            h.insert(chiaveComune(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)),
                                     testo(st, 2) + QStringLiteral(" (") + testo(st, 3) + u')');
                        },
                        errore))
            return false;
        comuni_ = std::move(h);
        comuniCaricati_ = true;
    }
    const auto it = comuni_.constFind(chiaveComune(prv, com));
    if (it != comuni_.constEnd()) nome = *it;
    return true;
}

} // namespace importa
