#pragma once
// What one family of module windows is, told as data: which table and rows it shows,
// in which order, with which texts, how it pages (navigator or list above), how its
// counterpart is entered and stored, which quantities it has and which foreign rule it
// applies. The one module mechanism (moduleFrame, counterpart) reads a descriptor; a
// family adds to it only what is truly its own (RE's activities, RT's origins and
// panels, the MG body).
//
// The descriptors of the waste sheet RIF are given by wasteModules.h (moduliRifiuti*).
// A later family (vehicles, RAEE, packaging) fills its own descriptors; slots that no
// family uses yet keep their defaults.
//
// Stability: fields are only ever added, never renamed or removed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include "value.h"

// How the modules of a sheet are paged.
enum class StileLista {
    // One module at a time behind the navigator ("Modulo n di m"), new modules appended
    // at the end, a list button that opens the module list (listMod) or the family's
    // own list (MG).
    Navigatore,
    // The modules listed above the edit area, the last item "[Nuovo]" standing for a
    // module not yet saved; the module shown last is remembered for the run.
    ListaSopra,
};

// The test of the fiscal code typed in the counterpart block.
enum class TestCodice {
    Nessuno,    // not tested (a foreign side)
    Severo,     // controllaCodFisc(value, empty not allowed, full test)
    Tollerante, // controllaCodFisc(value, empty not allowed, form only): carriers
};

// The sides a counterpart may stand on (a bit set).
enum LatoControparte : int {
    LatoNessuno = 0,
    LatoItalia = 1,
    LatoEstero = 2,
    LatoPrivati = 4,
};

// The private side, when a family has one.
enum class TipoPrivati {
    Nessuno,
    // One module per municipality; the name is stored as "<comune> (<sigla>)" and the
    // window shows "Privati" (RIF RT).
    PerComune,
    // One module per code, quantity only; the subject kind is written in `Privati`
    // (-1; the RAEE and packaging families also 2).
    PerCodice,
};

// Which stored `Privati` values mark a private module.
enum class TestPrivati {
    DiversoDaZero, // Privati <> 0 (RIF RT: -1, or 1 in older files)
    MenoUno,       // Privati = -1 (where 2 means something else, RAEE "Distributori")
};

// The rule that ties the foreign quantities to the quantity of the module.
enum class RegolaEstero {
    Nessuna,
    // The received or delivered quantity and the sum of the foreign quantities may differ
    // by at most 5 % (diffOltre5 in kilograms); `messaggioEstero` otherwise.
    CinquePerCento,
    // A treatment type from the Codici list 91 (its position stored in
    // `colonnaTrattamento`); the list's first row ("none") refused with "Attenzione,
    // tipologia di trattamento richiesta.".
    TipoTrattamento,
};

// One quantity of a module with its unit.
struct CampoQuantita {
    QString colonna;        // "qtaMod"
    QString colonnaUnita;   // "umiMod"; empty: a fixed unit (`unitaFissa`)
    QString etichetta;      // the label shown beside it
    bool richiesta = false; // 0 refused with "Attenzione, quantità richiesta."
    bool estero = false;    // belongs to the foreign side (cleared on the Italian side)
    int unitaFissa = 0;     // with no unit column: the unit always written (2 = t)
};

// The counterpart block (fiscal code, name, Italian or foreign site, private side).
struct OpzioniControparte {
    bool presente = true;              // false: the family names no counterpart (MG, RE)
    int lati = LatoItalia | LatoEstero; // the sides offered (LatoControparte bits)
    bool latoFissoDopoSalvataggio = false; // a saved module keeps its side (RIF RT)
    bool soloCodiceENome = false;      // TE: a carrier is a fiscal code and a name
    bool regCE = true;                 // the Reg. (CE) 1013/2006 field and its list
    bool capVisibile = true;           // the postcode field is shown
    // The postcode field exists but stays hidden and disabled: it takes the postcode of
    // the municipality chosen or of the firms register and is stored (INT UO/UD).
    bool capNascosto = false;
    // The module table has a `regCE` column (ModInt has none: nothing is written to it).
    bool colonnaRegCE = true;
    TestCodice testItalia = TestCodice::Severo;
    TestCodice testEstero = TestCodice::Nessuno;
    bool domandaDuplicato = true;      // chiediDuplicato on a code already used
    int livelloRegistro = 1;           // salvaDitta level for a new counterpart; -1 none
    QString etichettaLati;             // "Destinazione del rifiuto:" / "Origine del rifiuto:"
    QString titoloSoggetto;            // panel of code and name
    QString titoloItalia;              // panel of the Italian site
    QString titoloEstero;              // panel of the foreign side
    // Carriers: after a pick from the firms register the focus goes to the quantity
    // (false: to the name).
    bool carrierFuocoQuantita = false;
    // With a treatment type (RegolaEstero::TipoTrattamento) the Reg. (CE) code is
    // offered too, the type on the line below (false: the type takes its place).
    bool regCEConTrattamento = false;
};

// The rows of operations that a module owns (MG: RecRif), written after the module row
// in the same transaction.
struct RigheOperazioni {
    QString tabella;                   // "RecRif"; empty: the family has none
    QString chiave;                    // "rrID"
    QString colonnaModulo;             // "mrID"
    QList<int> liste;                  // the Codici lists shown, one grid each (1, 2, 2)
    bool celleDopoPrimoSalvataggio = false; // cells open only once the module is saved
};

struct ModuleDescriptor {
    // ---- identity -------------------------------------------------------------------
    QString tipoScheda = QStringLiteral("RIF"); // the sheet kind for sheetDock
    QString nome;                 // "RT", "DR", ... (used for the remembered id)
    int codiceFiglio = 0;         // the child code (formAttivo): RT 1, DR 2, TE 3, MG 4, RE 5
    int tipoMod = 0;              // the `tipoMod` of the rows

    // ---- rows -----------------------------------------------------------------------
    QString tabella = QStringLiteral("ModRif");
    QString chiave = QStringLiteral("mrID");
    QString colonnaTipo = QStringLiteral("tipoMod");
    // The parent filter: columns and the values of the sheet whose modules are shown
    // (RIF: "RifID" with qubClass::RifID). A new row gets the same values.
    QStringList colonnePadre{QStringLiteral("RifID")};
    std::function<Params()> valoriPadre;
    QString colonne = QStringLiteral("*");       // the columns read
    QString ordine = QStringLiteral("mrID");      // ORDER BY of the modules
    QString ordineLista;                          // order of the module list; empty: `ordine`

    // ---- texts ----------------------------------------------------------------------
    QString caption;              // "Modulo DR"
    QString titolo;               // "Modulo DR - Rifiuti conferiti a terzi"
    QString testoNav = QStringLiteral("Modulo");
    QString captionNuovo = QStringLiteral("Nuovo modulo");
    QString titoloLista;          // "Lista dei moduli DR" (listMod)
    bool listaLayoutRT = false;   // the listMod layout of the waste RT module
    QString testoElimina = QStringLiteral("modulo corrente,"); // after "Elimino "
    int helpId = 0;

    // ---- paging ---------------------------------------------------------------------
    StileLista stile = StileLista::Navigatore;
    bool nuovoSempreAbilitato = false; // "Nuovo modulo" enabled also on a new module (MG)
    // List above: the headers of the list, the column of "N°" (shown first) and the
    // column fitted to the width (1-based, as adattaColonna counts).
    QStringList colonneLista;
    int colonnaNumero = -1;
    int colonnaAdattata = 1;

    // ---- counterpart ------------------------------------------------------------------
    OpzioniControparte controparte;
    TipoPrivati privati = TipoPrivati::Nessuno;
    TestPrivati testPrivati = TestPrivati::DiversoDaZero;
    int valorePrivati = -1;       // the value written for a private module

    // ---- quantities --------------------------------------------------------------------
    QList<CampoQuantita> quantita;
    RegolaEstero regolaEstero = RegolaEstero::Nessuna;
    QString messaggioEstero;      // the 5 % message
    QString colonnaTrattamento = QStringLiteral("discDep");

    // ---- operation rows ------------------------------------------------------------------
    RigheOperazioni righe;

    // ---- layout --------------------------------------------------------------------------
    // Below this height (twips) the window takes its short layout (DR: 8025, 535 px);
    // 0: never.
    int altezzaCortaTwips = 0;

    // ---- later options ---------------------------------------------------------------------
    // The save refuses a first quantity of 0 with "Attenzione, quantità richiesta."
    // (the RAEE carriers store a carrier with quantity 0).
    bool controllaQuantita = true;
    // RT of the RAEE sheets: the subject strip "Impresa o ente" / "Privati" /
    // "Distributori" above the origin (Italia / Estero); a distributor is a firm
    // stored with `Privati` = valoreDistributori.
    bool soggetti = false;
    int valoreDistributori = 2;

    // ---- helpers ---------------------------------------------------------------------------
    // Whether a stored `Privati` marks a private module.
    bool privato(const Value &privati) const;
    // The SQL of the modules: "SELECT <colonne> FROM <tabella> WHERE (<padre> = ? AND
    // <colonnaTipo> = ?) ORDER BY <ordine>" with its parameters.
    QString sqlModuli() const;
    Params parametriModuli() const;
};
