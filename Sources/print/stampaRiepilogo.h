#pragma once
// The summary sheet of a declaration: one A4 page with the declarant's identification
// and the list of the sheets and modules entered, with their counts, exactly as the
// summary window shows them (or as `qubtool print --what riepilogo` counts them). A
// declaration job's file ("_prn_").
#include "PrintMod.h"
#include <QString>
#include <vector>

struct RiepilogoStampa {
    int saID = 0;             // the declaration (the job's id)
    QString codiceFiscale;    // printed on row 1, ending at x 19
    // The declarant's fields as SA1 shows them, saved or not.
    QString ragioneSociale;
    QString comune;
    QString sigla;
    QString via;
    QString civico;
    QString cap;
    // The list's lines in display order: the item text (0 blanks for a heading, 2
    // for a sheet, 4 for a module, then the label) and its count text ("#,##0", or
    // one blank for a heading).
    struct Riga {
        QString testo;
        QString conteggio;
    };
    std::vector<Riga> righe;
};

// (The registry's stampaRiepilogo() without arguments is the hook through which the
// summary window reaches this printout; registraFinestreStampa sets it.)
EsitoStampa stampaRiepilogo(const RiepilogoStampa &r, const PrintOutput &uscita = PrintOutput::cartellaProgramma(),
                            int *pagine = nullptr);
