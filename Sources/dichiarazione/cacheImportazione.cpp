/*
 * Answers the import's look-ups from lists held in memory. Both nazione and nomeComune first go
 * through riferimenti, which reads the lists unless they are marked as loaded; the municipality
 * names have a mark of their own and are read only when one is asked for.
 */
#include "cacheImportazione.h"
#include "comando.h"

namespace lettura {

void CacheImportazione::svuota()
{
    // The count in letture_ is kept, so it runs on across databases.
    giro.reset();
    giroDi = nullptr;
    riferimenti_ = tracciato::Riferimenti();
}

const tracciato::Riferimenti *CacheImportazione::riferimenti(Connection &cn, DbError *errore)
{
    if (!riferimenti_.caricati) {
        // Counted before the attempt, so failed reads count too.
        ++letture_;
        if (!riferimenti_.carica(cn, errore)) return nullptr;
    }
    return &riferimenti_;
}

void CacheImportazione::impostaRiferimenti(const tracciato::Riferimenti &r)
{
    riferimenti_ = r;
    // Set whatever the given lists say, or the next look-up would read the database.
    riferimenti_.caricati = true;
}

bool CacheImportazione::nazione(Connection &cn, const QString &nome, qint64 &nazID, DbError *errore)
{
    nazID = 0;
    const QString n = nome.trimmed().toUpper();
    if (n.isEmpty() || n == QLatin1String("ITALIA")) return true;
    const tracciato::Riferimenti *r = riferimenti(cn, errore);
    if (!r) return false;
    nazID = r->nazioni.value(n, 0);
    return true;
}

bool CacheImportazione::nomeComune(Connection &cn, qint64 prv, qint64 com, std::optional<QString> &nome, DbError *errore)
{
    nome.reset();
    if (!riferimenti(cn, errore)) return false;
    if (!riferimenti_.comuniCaricati) {
        ++letture_;
        if (!riferimenti_.caricaComuni(cn, errore)) return false;
    }
    if (const QString *n = riferimenti_.nomeComune(prv, com)) nome = *n;
    return true;
}

} // namespace lettura
