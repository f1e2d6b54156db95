#pragma once
// What the sheets SA-AUT (authorisations) and SA-RIC (recycling) decide without a
// window: their value lists, the operation strings of SA-AUT, the landfill classes,
// the dates as yyyymmdd texts and the checks run before a sheet is written. The
// windows (SA_AUT18, SA_RIC) read their controls into the structs below and call
// these functions.
#include <QString>
#include <QStringList>
#include <vector>
#include "value.h"

// ---- SA-AUT: value lists ------------------------------------------------------------
// `enteRilascio` (suEnte = list index): "", "Provincia", "Regione", "Ministero Ambiente ".
const QStringList &enteRilascio();
// `tipoAutorizzazione` (suTipo = list index): "" and the nine kinds of authorisation.
const QStringList &tipoAutorizzazione();
// The index a stored value selects: the value when it lies between 1 and `massimo`,
// else 0 (the empty entry). Null, fractions and texts that are no number give 0.
int indiceValido(const Value &valore, int massimo);

// ---- SA-AUT: operations R1..R13 and D1..D15 -----------------------------------------
constexpr int numeroRecuperi = 13;     // suRecupero: 13 characters
constexpr int numeroSmaltimenti = 15;  // suSmaltimento: 15 characters
// The stored text of a row of boxes: character k is "1" when box k is ticked, else "0".
QString codificaOperazioni(const std::vector<bool> &caselle);
// The boxes a stored text ticks: box k only when character k is "1". Any other
// character, a text shorter than `quante` and Null leave the boxes unticked;
// characters beyond `quante` are ignored.
std::vector<bool> decodificaOperazioni(const Value &testo, int quante);

// ---- SA-AUT: landfill rows ------------------------------------------------------------
// Landfill class `tipoDiscarica`: 0 none, 6 hazardous, 7 non-hazardous, 8 inert waste.
// The class of a row of three boxes: 6 + the position (0, 1, 2) of the ticked box, the
// last ticked when several are; 0 when none is.
int classeDiscarica(const std::vector<bool> &riga);
// The box (0, 1, 2) a stored class ticks: 6, 7 and 8 only; -1 for any other value
// (0, Null, or a value the program never writes).
int posizioneDiscarica(const Value &classe);

// ---- SA-AUT: dates --------------------------------------------------------------------
// A date value as eight digits yyyymmdd ("" for Null or a value that is no date). Taken
// from the value itself, not from a text in a regional format.
QString dataAMG(const Value &data);

// ---- SA-AUT: check before writing ---------------------------------------------------
// The values of a sheet as its controls hold them.
struct datiSchedaAut {
    Value estremi;          // slt(0): Null when empty
    Value dataRilascio;     // slt(1)
    Value dataScadenza;     // slt(2)
    int ente = 0;           // cmb(0) list index
    int tipo = 0;           // cmb(1) list index
    bool operazioni = false; // any of the 28 operation boxes ticked
    bool incenerimento = false;
    bool coincenerimento = false;
    qint64 incQta = 0, incRifP = 0, incRifNP = 0;
    qint64 conQta = 0, conRifP = 0, conRifNP = 0;
    // A capacity held as read that is no number: the capacities are the verification's to
    // judge, not the window's warnings.
    bool capacitaTenute = false;
};

// The missing required items, in the order the message lists them.
QStringList datiMancantiAut(const datiSchedaAut &d);
// The first stage: the message that refuses the sheet (missing items, then the release
// and expiry dates in the wrong order); "" when the sheet may go on. Lines end with a
// carriage return.
QString erroriSchedaAut(const datiSchedaAut &d);
// The second stage: the warnings, in order, for the declaration year `anno`.
QStringList avvisiSchedaAut(const datiSchedaAut &d, int anno);
// The question that shows the warnings: "Attenzione,", the warnings one a line, a blank
// line and "Procedo con il salvataggio?".
QString domandaAvvisiAut(const QStringList &avvisi);
// Both stages with their boxes (information box for the first, Yes/No question for the
// second). True when the sheet may be written.
bool controllaSchedaAut(const datiSchedaAut &d, int anno);

// ---- SA-RIC ---------------------------------------------------------------------------
// `frazioneRic`: the eleven fractions; scFraz = list index + 1.
const QStringList &frazioneRic();
// The recovery operations of the six boxes and their columns.
const QStringList &operazioniRic();      // "R3", "R4", "R5", "R9", "R12", "R13"
const QStringList &colonneOperazioniRic(); // "scR3" ... "scR13"
// The five quantity lines (the same in both columns).
const QStringList &righeQuantitaRic();

struct datiSchedaRic {
    int frazione = -1;               // list index; -1 none
    std::vector<bool> operazioni;    // the six boxes
    std::vector<double> quantita;    // the ten quantities, urban first
};
enum class esitoSchedaRic { Ok, SenzaFrazione, SenzaOperazioni, SenzaQuantita };
// The first rule the sheet breaks (in the order fraction, operations, quantities).
esitoSchedaRic controllaDatiRic(const datiSchedaRic &d);
// The message of a refusal ("" for Ok).
QString messaggioSchedaRic(esitoSchedaRic esito);

// The help table of the fractions with their waste codes.
struct rigaHelpRic {
    QString chiave;
    QString frazione;
    QString codici;
};
const std::vector<rigaHelpRic> &righeHelpRic();
