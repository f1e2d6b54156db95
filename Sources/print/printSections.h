#pragma once
// The twelve sections of a declaration printout, in the order they are printed, and
// the printout of a declaration. One table, read by the print dialog (its check
// boxes and their enabling), by stampaDichiarazione (which printer draws position i)
// and by `qubtool print` (the section names of --what).
//
// Adding a printout: write `void stampaXxx(PrintJob &)` (see PrintMod.h) and put it
// in the `stampa` slot of its line in printSections.cpp.
#include "PrintMod.h"
#include <QString>
#include <array>
#include "sqldb.h"
#include <functional>

struct SezioneStampa {
    int posizione;              // 1 to 12: the character of the selection
    const char *nome;           // as `qubtool print --what` names it: "SA1", "SA-AUT" ...
    const char *didascalia;     // the check box of the print dialog
    // The enabling test: an SQL expression true when the declaration (parameter ?1)
    // holds data for the section; nullptr: always (SA1).
    const char *presenza;
    // The printout; nullptr while it is not part of this build.
    void (*stampa)(PrintJob &);
};

// The table, in printing order.
const std::array<SezioneStampa, 12> &sezioniStampa();
// The section of a --what name (case ignored), nullptr when none.
const SezioneStampa *sezionePerNome(const QString &nome);
// Which sections hold data for the declaration, from one query (index = position - 1).
// A declaration without its SezAnag row holds nothing but SA1 is still true. A query
// that fails (a damaged file) leaves `errore`, when given, with the database's error.
std::array<bool, 12> sezioniConDati(int saID, DbError *errore = nullptr);
// True when the section's printout exists (or a test replaced it).
bool sezioneStampabile(int posizione);

// Prints the selected sections of one declaration into one PDF file.
// `selezione`: one "0"/"1" per section, in position order; any other digit skips its
// section and positions beyond 12 select nothing. Not digits only (or empty):
// "Errore nell'inizializzazione della stampa!"; only zeros: "Nessuna sezione
// selezionata!" (both critical boxes titled with the program caption; no file made,
// none deleted): Rifiutata. Otherwise the job runs (eseguiStampa) and the sections
// draw in position order.
EsitoStampa stampaDichiarazione(int saID, const QString &codFisc, const QString &selezione,
                                const PrintOptions &opzioni = {},
                                const PrintOutput &uscita = PrintOutput::cartellaProgramma(), int *pagine = nullptr);

// Tests: replaces the printout of a position (an empty function restores the table's).
void sostituisciStampaSezione(int posizione, std::function<void(PrintJob &)> stampa);
