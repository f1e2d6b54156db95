#pragma once
// The copy of the previous year's firms register into the current one: every firm
// whose fiscal code the current register lacks is added, with its place brought up
// to date through the municipality changes; a firm already present is never changed.
// The loop takes a progress and a "should stop" callback, so the window that drives
// it can show the counters and let a stop button through; tests call it directly.
#include <QString>
#include <array>
#include <functional>
#include "sqldb.h"
#include "value.h"

class Connection;

// Province code, municipality code and postcode to store for a place read from the
// previous year (the successor's when the municipality changed since).
using TraduciComune = std::function<std::array<Value, 3>(const Value &prvIstat, const Value &comIstat, const Value &cap)>;

struct ImportDitteContatori {
    int elaborate = 0;   // rows of the previous register processed
    int importate = 0;   // firms added
    int massimo = 0;     // the progress bar's maximum
    int scartate() const { return elaborate - importate; }
};

enum class ImportDitteEsito {
    Completata,       // every row processed
    Interrotta,       // the stop callback ended the run; the firms added so far stay
    RegistroVuoto,    // the previous register has no row (or the file is not linked)
    ErroreLettura,    // the previous register could not be read (the file in use by another
                      // program past the wait, a damaged page): nothing was written, the
                      // reason in `errore`; the run may be tried again
    ErroreScrittura   // the firms could not be written (the reason in `errore` and in Err()):
                      // none of them was, the run may be tried again
};

struct ImportDitteRisultato {
    ImportDitteEsito esito = ImportDitteEsito::Completata;
    ImportDitteContatori contatori;
    DbError errore;   // ErroreLettura, ErroreScrittura: why the register could not be read
                      // or the firms written
};

// Message shown when the previous register is empty.
inline QString msgErroreAperturaAnagrafiche() { return QStringLiteral("Errore apertura database anagrafiche anno precedente"); }
// Question asked when the user asks to stop the run.
inline QString msgAnnulloImportazioneAnagrafiche() { return QStringLiteral("Annullo importazione delle anagrafiche, sei sicuro?"); }

// Runs the copy from `previous` (read only) into `current`, firm by firm in fiscal
// code order. The previous register is read once, whole, before the first firm is
// written. After each row `progress` gets the counters; then `shouldStop` is asked and a
// true answer ends the run, the firms added so far kept. An empty fiscal code is
// processed and not imported.
//
// The firms are written in one transaction: a run that fails on the way (a firm that
// cannot be written, the current file held by another program) adds none. Its two steps
// that may meet another program (the write lock at the start, the lock of the COMMIT at
// the end) ask `riprova` with the failure: true tries the step again, the run's work kept.
ImportDitteRisultato importaAnagrafiche(Connection &current, Connection &previous, const TraduciComune &traduci,
                                        const std::function<void(const ImportDitteContatori &)> &progress = {},
                                        const std::function<bool()> &shouldStop = {},
                                        const std::function<bool(const DbError &)> &riprova = {});
