#pragma once
// The MG module printout of every communication (RIF, vehicles, packaging, RAEE):
// ONE printer over a table set. The caller names the module by its keys and family;
// the module and its operation rows are read here with bound values. Both official
// lists of operations (lists 1 and 2 of Codici, read once per job) are printed whole
// with the module's quantity against each operation used, then the landfill block,
// the art. 191 blocks when the module has any, and the stock at 31/12.
//
// The page plan is made before drawing: the blocks go on a page while they end at or
// above the bottom limit (y 2.0); the art. 191 blocks begin a new page when the module
// has ordinary disposal too; a continuation page carries the frame and the header of
// a later page. A module of N > 1 pages ends its feet in " k/N".
#include "PrintMod.h"

#include <QString>
#include <vector>

// The three numberings of the families, each its own type.
// 1. Which header and table set the MG printer uses.
enum class FamigliaMG { Rif = 0, VeicoliImballaggi = 1, Raee = 2 };
// 2. The vehicle and packaging printers' family: the vehicle sheet's vfuTipo, or the
//    packaging sheet (any value from 100 up).
enum class FamigliaVeicImb { Aut = 1, Rot = 2, Fra = 3, Imballaggi = 101 };
bool imballaggi(FamigliaVeicImb f);
// 3. A RAEE sheet: its kind (srTipo 1 TRA, 2 CR) and its category (srRAEE 14, 21-26).
struct SchedaRaee {
    int tipo = 1;
    int categoria = 0;
};

// One MG module to print.
struct ModuloMG {
    FamigliaMG famiglia = FamigliaMG::Rif;
    int numero = 0;            // RIF: the sheet's ordinal; others: the MG ordinal
    QString rifCod;            // the waste code of the header (and of the module, outside RIF)
    // RIF: the sheet (RifID) and the module (mrID), the plant type and the ordinal of the
    // module within the sheet.
    int idScheda = 0;
    int idModulo = 0;
    int tipoImpianto = 0;
    int ordinale = 0;
    // vehicles and packaging: the family; RAEE: the sheet kind and category. The module
    // is read by its key idModulo (mvID, mbID, msrID) when given, else found by its
    // code in the declaration's sheet of that family.
    FamigliaVeicImb veicImb = FamigliaVeicImb::Aut;
    SchedaRaee raee;
};

// Prints the module: nothing when it does not exist.
void stampaModMG(PrintJob &job, const ModuloMG &m);

// ---- the window-free parts -------------------------------------------------------------

// The blocks of an MG module in printing order.
enum class BloccoMG { Recupero, Smaltimento, Discarica, Smaltimento191, Discarica191, Giacenza };
struct PianoMG {
    struct Posto {
        BloccoMG blocco;
        int pagina;      // from 1
        float top;       // y of the block's title band
        float fondo;     // lower edge of its box
    };
    std::vector<Posto> posti;
    int pagine = 1;
};
// Plans the pages: `primoTop` the first band of page 1 (18 RIF, 22 the others), `topSeguente`
// that of a later page (22), nR and nD the rows of lists 1 and 2.
PianoMG pianificaMG(float primoTop, float topSeguente, int nR, int nD, bool smaltimento, bool art191,
                    float limite = limiteInferiore);

// The operations of one module, read from its rows.
struct OperazioniMG {
    struct Cella {
        Value qta;
        int umi = 0;
    };
    std::array<Cella, 14> recupero{};
    std::array<Cella, 16> smaltimento{};
    std::array<Cella, 16> art191{};
    bool conSmaltimento = false;
    bool conArt191 = false;
    // One operation row: a Null code counts as "R0", a Null position as 0, a Null
    // quantity or unit as 0; a code is read by the layout's one reading of an operation
    // code (tracciato::operazioneDi: "R03", "r3", "R14" are none), and its letter must be
    // its position's side (R in position 1, D in 2 and 3): any other row is skipped, as is
    // a position that is not a whole number 1 to 3. A later row of the same position and
    // number replaces the earlier one. Returns false when the row was skipped.
    bool aggiungi(const Value &posizione, const Value &codice, const Value &qta, const Value &umi);
};
// The number of an operation code by the layout's one reading (tracciato::operazioneDi):
// "R3" 3, "D15" 15; -1 for any text that is no operation code ("R03", "R16").
int numeroOperazione(const QString &codice);
