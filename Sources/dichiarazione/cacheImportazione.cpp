#include "cacheImportazione.h"
#include "comando.h"

namespace lettura {

namespace {

// Runs a query without parameters and hands every row to `riga`.
template <typename F>
bool leggiTutto(Connection &cn, const char *sql, F riga, DbError *errore)
{
    Comando c;
    if (c.prepara(cn, QString::fromUtf8(sql)) && c.perOgniRiga({}, riga)) return true;
    if (errore) *errore = c.errore();
    return false;
}

qint64 chiaveComune(qint64 prv, qint64 com) { return prv * 1000 + com; }

} // namespace

void CacheImportazione::svuota()
{
    comuniCaricati_ = false;
    giro.reset();
    giroDi = nullptr;
    riferimenti_ = tracciato::Riferimenti();
    comuni_.clear();
}

const tracciato::Riferimenti *CacheImportazione::riferimenti(Connection &cn, DbError *errore)
{
    if (!riferimenti_.caricati) {
        ++letture_;
        if (!riferimenti_.carica(cn, errore)) return nullptr;
    }
    return &riferimenti_;
}

void CacheImportazione::impostaRiferimenti(const tracciato::Riferimenti &r)
{
    riferimenti_ = r;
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
    if (!comuniCaricati_) {
        QHash<qint64, QString> h;
        ++letture_;
        if (!leggiTutto(cn, "SELECT Comuni.prvIstat, Comuni.comIstat, Comuni.comDesc, Province.prvSigla "
                            "FROM Comuni INNER JOIN Province ON Comuni.prvIstat = Province.prvIstat",
                        [&](const Comando &r) {
                            h.insert(chiaveComune(r.valore(0).toLong(), r.valore(1).toLong()),
                                     r.valore(2).toString() + QStringLiteral(" (") + r.valore(3).toString() + u')');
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

} // namespace lettura
