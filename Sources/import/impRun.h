#pragma once
// The import run without windows: the declarations of a file that passed the
// whole-file check are written into the current year's database.
//
// ONE TRANSACTION PER DECLARATION
//   Read whole, then written at the next AA line or at the end of the file: BEGIN
//   IMMEDIATE (the write lock, waited for as every save waits), the test that the
//   declaration is not in the database yet, the rows, COMMIT. The test and the write are
//   one step: two runs of one file at once (qubtool beside the import window) store each
//   declaration once, the second counting as discarded what the first committed. A
//   declaration found present at its AA line is skipped without being read. A stop request or a database error rolls back the
//   declaration in progress, so the database holds every declaration whole or not at
//   all, and a re-import adds the missing ones whole. Every write is checked; the first
//   failure ends the run with the line it was reading, the database's reason in Italian
//   (a full disk, a file in use or read-only, a refused row) and what was imported
//   before it. A database that cannot be written at the start (another program reading
//   it, a read-only file) is refused before the first line.
//
// THE STATE
//   StatoImportazione (lettura.h) holds the run's working values (reader, current
//   declaration and sheet, previous record type, the current row of each module table,
//   the municipality translator, the prepared statements) for every record reader; each
//   INSERT and UPDATE is prepared once and reused.
//
// THE RECORDS
//   Every record type of a declaration has its reader: AA, AU, AR here; the waste
//   (BA-BE), intermediation (DA, DB) and materials (MA) records in letturaRifiuti.cpp; the
//   packaging (IA-IF), RAEE (RA-RF) and vehicle (VC-VH) records in letturaFamiglie.cpp over
//   the shared blocks (counterpart, disposal, recovery, operation slots). AB, XX and
//   unknown types are skipped.
//   - A counterpart goes to the firms register (Ditte) add-only: nothing without code or
//     name; a carrier with code and name; any other with its address, and only with a
//     province and a municipality above 0. A refused firm is a failed write.
//   - An RT module of private persons is named "<municipality> (<province>)"; a place
//     missing from Comuni keeps the name as read (Null when blank).
//   - Countries, RAEE codes and municipality names come from CacheImportazione.
//
// THE FILE
//   Nothing is written from a file that has not passed the whole-file check: a run
//   given no check (or a reader) checks the file itself first, with the reference lists
//   of the cache, and refuses it whole (FileRifiutato) at its first fault. The run
//   refuses a file that vanished or changed (size or time) after its check and writes
//   nothing then.
#include <QString>
#include <functional>
#include <memory>
#include "lettore.h"
#include "controlloFile.h"
#include "sqldb.h"

namespace lettura {
class CacheImportazione;
} // namespace lettura

namespace importa {

using controllo::EsitoVerifica;
using lettura::CacheImportazione;
using lettura::Lettore;

enum class StatoRun { Terminata, Interrotta, ErroreDb, ErroreApertura, FileModificato, FileRifiutato };

struct EsitoImportazione {
    StatoRun stato = StatoRun::ErroreApertura;
    int importate = 0;              // declarations committed
    int scartate = 0;               // already present
    QString messaggio;              // ErroreDb: "Errore di scrittura nella banca dati alla riga n. ...: "
                                    // and the database's reason, then (after a CR) how many
                                    // declarations were imported before it and that the rest
                                    // were not; ErroreApertura: why the file could not be opened;
                                    // FileRifiutato: the check's outcome and, after a CR, its
                                    // fault
    int rigaErrore = 0;             // 0: refused before the first line (the database in use,
                                    // read-only)
    DbError errore;                 // ErroreDb: the database's error
    qint64 primaImportata = 0;      // saID of the first declaration committed (0: none)
    QString primoCodFisc, primaRagSoc;
    EsitoVerifica verifica;         // FileRifiutato: the check that refused the file
};

struct OsservatoreImportazione {
    std::function<void(int righe)> riga;                        // after each record line
    std::function<void(const QString &dichiarante)> dichiarante; // each AA line (labLoading)
    std::function<void(int importate, int scartate)> contatori;
    std::function<bool()> fermare;                              // asked after each line (a request to
                                                                // end the program stops it too: arresto.h)
    // The first declaration of the run, once committed (development mode makes it
    // the current one).
    std::function<void(qint64 saID, const QString &codFisc, const QString &ragSoc)> primaImportata;
};

// `verifica`, when given, is the check of the same file: a vanished or changed file is
// refused, and so is a file it did not pass; without it the file is checked first.
// `anno` is the program's declaration year (the rows' saAnno). `cache` holds the
// look-ups (reference lists, RAEE codes, municipality names) across runs, as the import
// window keeps them; without one the run loads its own.
EsitoImportazione importaFile(Connection &cn, const QString &percorso, int anno,
                              const EsitoVerifica *verifica = nullptr,
                              const OsservatoreImportazione &osservatore = {},
                              CacheImportazione *cache = nullptr);

// The run over a reader already open (the fuzzer feeds it any bytes): the whole-file
// check first, then, when it passed, the run over the same reader rewound; it closes it.
EsitoImportazione importaLettore(Connection &cn, Lettore &lettore, int anno,
                                 const OsservatoreImportazione &osservatore = {},
                                 CacheImportazione *cache = nullptr);

// Texts of the closing.
QString msgTerminata();     // "Operazione terminata"
QString msgInterrotta();    // "Operazione interrotta"
QString msgErroreScrittura(int riga, const QString &errore);
// What a failed run leaves: the declarations committed before the failure, and that the
// one begun at line `rigaDichiarazione` and those after it are not in the database.
QString msgImportatePrima(int importate, int rigaDichiarazione);

} // namespace importa
