#pragma once
// A synthetic season of declarations for the benchmark: N declarations with a seeded,
// realistic mix of sections, written with plain prepared SQLite statements, one
// transaction per declaration (which is also the benchmark's baseline insert).
//
// Each declaration: the registry section (SA1) with a valid VAT number and an Italian
// name with apostrophes and accents; authorisations (SA-AUT) and recycling rows
// (SA-RIC) for a fifth; 1 to 8 waste sheets, each with 1 to 6 modules of every kind
// (RT, DR, TE, MG with operation rows, RE); intermediation (INT with UO and UD) and
// secondary materials for a quarter; vehicle, RAEE and packaging sheets, with their
// modules, for a tenth each. About a hundred rows per declaration. The counterparts are
// firms of a register of N/2 firms (at least 50), each entered in Ditte the first time it
// is met, as the module windows and the import do.
#include <QString>
#include <functional>

struct sqlite3;

namespace bench {

struct EsitoStagione {
    bool ok = false;
    QString errore;
    qint64 righe = 0;          // rows written, every table
    int dichiarazioni = 0;
};

// Writes the season into the open database `db` (which holds the program's tables and
// reference rows). The same `n` and `seme` always give the same rows. `avanzamento`
// (may be empty) is called after each declaration; returning false stops the run.
EsitoStagione generaStagione(sqlite3 *db, int n, quint32 seme,
                             const std::function<bool(int fatte, int totale)> &avanzamento = {});

// The sender of the declaration files (Setup), as a user registers it.
bool scriviMittente(sqlite3 *db, QString *errore = nullptr);

} // namespace bench
