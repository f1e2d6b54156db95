#pragma once
// The lookups of the declaration import, each read from the database once and then
// searched in memory: the countries (Nazioni), the waste codes of the RAEE sheets
// (Codici lists 21 TRA and 22 CR) and the municipality names with their province
// abbreviation (Comuni joined to Province). The import window keeps one for as long as
// it is open; a run without a window (qubtool) makes its own. Each list is loaded at
// its first use; a failed load is reported and tried again at the next use.
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include "sqldb.h"

namespace importa {

class CacheImportazione {
public:
    // The key of a country name: 0 for "ITALIA" (any case), for a blank name and for a
    // name Nazioni lacks. Names are compared in upper case. False (errore set) when the
    // list cannot be read.
    bool nazione(Connection &cn, const QString &nome, qint64 &nazID, DbError *errore);
    // Whether `codice` is in the list of the sheet kind (1 TRA: list 21; any other: 22),
    // exact text comparison.
    bool codiceRaee(Connection &cn, int tipoScheda, const QString &codice, bool &trovato, DbError *errore);
    // "<comDesc> (<prvSigla>)" of a municipality; nothing when it is not in Comuni.
    bool nomeComune(Connection &cn, qint64 prv, qint64 com, std::optional<QString> &nome, DbError *errore);

    // Forgets what was loaded (a new database).
    void svuota();
    // How many times a list was read from the database (for the tests).
    int letture() const { return letture_; }

private:
    bool nazioniCaricate_ = false;
    QHash<QString, qint64> nazioni_;
    bool codiciCaricati_ = false;
    QSet<QString> codici21_, codici22_;
    bool comuniCaricati_ = false;
    QHash<qint64, QString> comuni_;
    int letture_ = 0;
};

} // namespace importa
