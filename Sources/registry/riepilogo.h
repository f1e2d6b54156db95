#pragma once
// The summary sheet of a declaration, without a window: how many sheets and modules
// the declaration holds, section by section, as the 48 rows that the summary window
// lists and its printout draws. The counts come from COUNT ... GROUP BY queries on
// the current year's database (db->qubCnn), with bound parameters.
//
// Rows in order: the registry section (SA1 always 1, SA-AUT, SA-RIC), the waste
// communication (RIF sheets with their RT, DR, TE, MG, RE modules, MAT, INT sheets
// with UO and UD), the vehicles (AUT, ROT, FRA, each with RT-VEIC ... MG-VEIC), the
// packaging (IMB with RT-IMB ... MG-IMB) and RAEE (TRA-RAEE, CR-RAEE, each with
// RT-RAEE ... MG-RAEE). A module whose kind is not one the rows show is not counted,
// nor one whose kind is not a whole number (1.4 is no RT module).
#include <QString>
#include <functional>
#include <vector>

struct DbError;

struct rigaRiepilogo {
    int livello = 0;        // 0 heading, 1 sheet, 2 module
    QString etichetta;
    int conteggio = -1;     // -1 for a heading (no count)
    bool grassetto = false; // headings and the sheets of the communications
    bool intestazione() const { return conteggio < 0; }
};

// The 48 rows of the declaration `saID`. A declaration without its SezAnag row gives
// 1, 0, 0 in the registry rows and 0 for MAT; the other sections are counted as usual.
// A count that could not be read is no count of 0: the first such failure in `errore`
// (the rows then stop there, not to be shown or printed).
std::vector<rigaRiepilogo> riepilogoDichiarazione(int saID, DbError *errore = nullptr);

// The texts the list shows: the label after twice-level blanks (0, 2 or 4), and the
// count in the format "#,##0", one blank for a heading.
QString testoRiga(const rigaRiepilogo &r);
QString testoConteggio(const rigaRiepilogo &r);

// What "Stampa scheda" hands to the printout: the declarant's fields as SA1 shows
// them (saved or not) and the rows of the summary window.
struct datiStampaRiepilogo {
    QString ragioneSociale;
    QString comune;
    QString sigla;
    QString via;
    QString civico;
    QString cap;
    std::vector<rigaRiepilogo> righe;
};

// The printout of the summary sheet, set by the print engine; empty until it exists,
// and then "Stampa scheda" does nothing.
using StampaRiepilogo = std::function<void(const datiStampaRiepilogo &)>;
void setStampaRiepilogo(StampaRiepilogo fn);
const StampaRiepilogo &stampaRiepilogo();
