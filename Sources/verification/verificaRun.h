#pragma once
// The verification run without windows: the declarations of a scope are checked one
// by one, their findings written to the report, counted by outcome and, in the
// automatic run, marked exportable when they have no error.
//
// The window drives it with a progress callback (after each declaration; it repaints
// and lets pending events through) and a should-stop callback ("Annulla", Esc); the
// export wizard's automatic run and qubtool use the same loop.
//
// The automatic run clears the exportable mark of every declaration of the database
// and sets it on each declaration without errors, all in one transaction: a stop keeps
// the marks made so far, a failure (database or report) rolls every change back. Run
// inside a transaction of the caller, it writes the marks in that one and leaves the
// commit or the rollback to the caller.
#include <QString>
#include <functional>
#include "sqldb.h"
#include "verificaCaricatore.h"
#include "verificaRapporto.h"

namespace verifica {

struct ParametriVerifica {
    Ambito ambito;
    QList<qint64> solo;              // not empty: only these declarations of the scope
    bool aggiorna = false;           // the automatic run: writes the exportable marks
    bool sviluppo = false;           // development mode: the automatic run marks every declaration
    QString sitoComuni;              // the address of the municipal reminder
    int annoDichiarazione = 2025;
    // Told after each declaration checked, with the declaration in memory it was read
    // from (valid during the call) and its number of errors (0: exportable; the automatic
    // run has marked it so). A declaration without errors has had every stored value
    // judged against the layout's list: the writer may write it as it is
    // (scrittura::expClass::scrivi with `giudicata`).
    std::function<void(const Dichiarazione &, const modello::Dichiarazione &, int errori)> esito;
};

struct ContatoriVerifica {
    int elaborate = 0;      // declarations processed
    int corrette = 0;       // no finding
    int daControllare = 0;  // warnings only: exportable
    int errate = 0;         // at least one error: not exportable
    int massimo = 0;        // declarations of the scope
};

enum class EsitoVerifica {
    Completata,       // every declaration of the scope processed
    Interrotta,       // the should-stop callback ended the run after a declaration
    ErroreScrittura,  // the report could not be written; nothing marked
    ErroreDatabase    // a read or a mark failed; nothing marked (error in errore)
};

struct RisultatoVerifica {
    EsitoVerifica esito = EsitoVerifica::Completata;
    ContatoriVerifica contatori;
    // What the run leaves in the dialog coordinator: Status, checkOk and, when
    // aggiornaKo, checkKo (a run that did not reach its end leaves checkKo as it was).
    bool status = false;
    int checkOk = 0;
    int checkKo = 0;
    bool aggiornaKo = false;
    DbError errore;
    int esecuzioni = 0;     // statement executions of the run
};

RisultatoVerifica eseguiVerifica(Connection &cn, RapportoVerifica &rapporto, const ParametriVerifica &parametri,
                                 const std::function<void(const ContatoriVerifica &)> &progress = {},
                                 const std::function<bool()> &shouldStop = {});

// Texts of the messages of a run.
QString msgErroreAperturaRapporto();   // the report file cannot be created
QString msgErroreScritturaRapporto();  // writing it failed during the run

// The message of a run that ended by a failure (the report's critical box, or the
// database's error box); nothing for the other outcomes.
void mostraErroreVerifica(const RisultatoVerifica &r);

// The address written by the municipal reminder: SitoComuni of [Qub] in the settings
// file, "" when absent.
QString sitoComuniConfigurato();

} // namespace verifica
