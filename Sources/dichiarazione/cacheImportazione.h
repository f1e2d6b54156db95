#pragma once
// The lookups of the declaration import, each read from the database once and then
// searched in memory: the reference lists of the whole-file check and of the readers (the
// waste catalogue, the countries of Nazioni, the treatment list, the classes of the RAEE
// and vehicle code lists, the municipality names with their province abbreviation:
// tracciato::Riferimenti, the lists the writer's judge holds a stored value to, so that a
// module of private persons is named as the judge expects it). The import window keeps one
// for as long as it is open; a run without a window (qubtool) makes its own. Each list
// is loaded at its first use; a failed load is reported and tried again at the next use.
//
// The countries the run stores are looked up in the same list the check accepted them
// from, so a country name that passed the check is never stored as another.
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include "sqldb.h"
#include "tracciato.h"
#include "giudice.h"

namespace controllo {
class Giro;   // the check's reading and writing back of declarations (controlloFile.cpp)
} // namespace controllo

namespace lettura {

class CacheImportazione {
public:
    // The reference lists of the check; nullptr (errore set) when they cannot be read.
    const tracciato::Riferimenti *riferimenti(Connection &cn, DbError *errore);
    // Lists given outright instead of read (the fuzzer, which has no reference rows).
    void impostaRiferimenti(const tracciato::Riferimenti &r);
    // The key of a country name: 0 for "ITALIA" (any case), for a blank name and for a
    // name the list lacks (which the check refuses). Names are compared trimmed, in
    // upper case. False (errore set) when the list cannot be read.
    bool nazione(Connection &cn, const QString &nome, qint64 &nazID, DbError *errore);
    // "<comDesc> (<prvSigla>)" of a municipality (tracciato::Riferimenti::nomeComune);
    // nothing when it is not in Comuni. False (errore set) when the lists cannot be read.
    bool nomeComune(Connection &cn, qint64 prv, qint64 com, std::optional<QString> &nome, DbError *errore);

    // Forgets what was loaded (a new database).
    void svuota();

    // What the whole-file check prepares once for a database (its schemas, the reader of
    // a declaration, the export's writer), kept with the look-ups for the next check.
    std::shared_ptr<controllo::Giro> giro;
    const void *giroDi = nullptr;   // the SQLite handle it was prepared on
    int giroAnno = 0;
    // How many times a list was read from the database (for the tests).
    int letture() const { return letture_; }

private:
    tracciato::Riferimenti riferimenti_;
    int letture_ = 0;
};

} // namespace lettura
