#pragma once
// The printouts of the vehicle, packaging and RAEE communications: the vehicle sheets
// AUT, ROT and FRA, the packaging sheet IMB, the RAEE sheets TRA and CR (one per
// category), each followed at once by its modules RT, DR, TE and MG.
//
// The modules of the three communications are printed by ONE printer per module kind,
// fed by a family descriptor (tables and keys, sheet filter, title bands, labels, foot
// labels, the reference row, the origin line, the TE capacity): moduliComunicazioni.cpp.
// The MG pages are drawn by stampaModMG, the TE carriers by stampaElencoVettori, the
// module counts by disegnaConteggio of the waste printouts.
//
// The four ways the sheets place their waste rows against an official code list stay
// apart (AUT groups, ROT/FRA parts, TRA/CR runs, the IMB list); they share only the
// waste-row loader and the formatter (prn::GrigliaCodici).
#include "PrintMod.h"
#include "stampaModMG.h"

#include <QString>
#include <array>
#include <vector>

// ---- which sheet's modules -----------------------------------------------------------
// A vehicle sheet or the packaging sheet (FamigliaVeicImb), or one RAEE sheet (its
// kind and category).
struct SchedaModuli {
    enum Tipo { VeicImb, Raee };
    Tipo tipo = VeicImb;
    FamigliaVeicImb famiglia = FamigliaVeicImb::Aut;
    SchedaRaee raee;
    SchedaModuli(FamigliaVeicImb f) : tipo(VeicImb), famiglia(f) {}
    SchedaModuli(SchedaRaee r) : tipo(Raee), raee(r) {}
};

// ---- the module printers ----------------------------------------------------------------
// One page per RT module, by waste code (vehicles and RAEE: private persons first),
// numbered from "00001" on every call.
void stampaModRT(PrintJob &job, const SchedaModuli &s);
// One page per DR module in module-id order; each operation row on the row of its
// code, in its own column.
void stampaModDR(PrintJob &job, const SchedaModuli &s);
// The carriers, 7 to a page (RAEE 9), a new page for each waste code.
void stampaModTE(PrintJob &job, const SchedaModuli &s);
// Each MG module (by waste code, then id) through stampaModMG, read by its own key.
void stampaModuliMG(PrintJob &job, const SchedaModuli &s);
// The four in order: RT and DR unless "no modules", then TE and MG.
void stampaModuliScheda(PrintJob &job, const SchedaModuli &s);

inline void stampaModRtVeicImb(PrintJob &job, FamigliaVeicImb f) { stampaModRT(job, f); }
inline void stampaModDrVeicImb(PrintJob &job, FamigliaVeicImb f) { stampaModDR(job, f); }
inline void stampaModTeVeicImb(PrintJob &job, FamigliaVeicImb f) { stampaModTE(job, f); }
inline void stampaModMgVeicImb(PrintJob &job, FamigliaVeicImb f) { stampaModuliMG(job, f); }
inline void stampaModRtRaee(PrintJob &job, SchedaRaee r) { stampaModRT(job, r); }
inline void stampaModDrRaee(PrintJob &job, SchedaRaee r) { stampaModDR(job, r); }
inline void stampaModTeRaee(PrintJob &job, SchedaRaee r) { stampaModTE(job, r); }
inline void stampaModMgRaee(PrintJob &job, SchedaRaee r) { stampaModuliMG(job, r); }

// ---- the DR operation list ----------------------------------------------------------------
// Entries 1 to 13 the recovery operations of list 11 (by codNumb), 14 to 28 the disposal
// operations of list 12 (codNumb + 13); entry 0 and entries without a code stay empty.
// Rows are taken in the order codNumb, then code descending; a later row of the same
// entry replaces the earlier one; a number outside the list's range is left out.
using CodiciDestinazione = std::array<QString, 29>;
CodiciDestinazione codiciDestinazione(const std::vector<PrintJob::Codice> &lista11,
                                      const std::vector<PrintJob::Codice> &lista12);
// Where an operation row of a DR module prints: the column (1 recovery, 2 disposal) and
// the row of the list (1 to 13, 1 to 15). A code in neither list, or whose position does
// not match its code's column, has no place: colonna 0.
struct PostoOperazione {
    int colonna = 0;
    int riga = 0;
};
PostoOperazione postoOperazione(const CodiciDestinazione &codici, const Value &posizione, const Value &codice);

// ---- the secondary-materials block ---------------------------------------------------------
enum class ListaMateriali { Aut, Rot, Fra, TraRaee };
// One material of a list: its label and the sheet columns it shows.
struct Materiale {
    const char *etichetta;
    const char *colonnaQta;
    const char *colonnaUmi;
};
const std::vector<Materiale> &materiali(ListaMateriali lista);
// One printed row: the label, the quantity text (formattaNumero ".000") and the unit
// text (unitaMisura).
struct RigaMateriale {
    QString etichetta;
    QString qta;
    QString umi;
};
// The rows of a list from the current record of `rs`, read by column name.
std::vector<RigaMateriale> righeMateriali(const Recordset &rs, ListaMateriali lista);
struct BloccoMateriali {
    int rigaTitolo = 0;     // the row of the heading: the caller's row + 1
    float yChiusura = 0;    // the y of the closing rule
};
// The heading on row `riga` + 1 (y = base - passo * row), a rule 0.1 under it, one
// row per material (label at 1.6, quantity ending at xQta, unit from xUmi) and the
// closing rule base - (passo * (heading row + n + 1) - 0.3).
BloccoMateriali stampaMatSecondari(PrintJob &job, int riga, float base, float passo,
                                   const std::vector<RigaMateriale> &righe, float xQta, float xUmi);

// ---- the waste rows of a sheet ---------------------------------------------------------------
struct RigaRifiuto {
    Value rifCod, posizione, allAcc, qta, umi;
};
// The waste rows of one sheet (`tabella` RecVfu, RecRaee, RecImb; `chiave` its parent
// column) ordered by position, code, then row id.
std::vector<RigaRifiuto> caricaRigheRifiuto(PrintJob &job, const char *tabella, const char *chiave, int idScheda);
// The same rows as a code grid (code, position, quantity and unit texts, flag).
prn::GrigliaCodici grigliaRifiuti(const std::vector<RigaRifiuto> &righe);

// ---- the packaging list ---------------------------------------------------------------------------
// One entry of the IMB code grid: the code as printed and matched ("150104-A" aluminium
// and "150104-C" steel under positions 3 and 4), its origin position, the quantity and
// unit declared (Null when none).
struct recImbClass {
    QString CER;
    int pos = 0;
    Value qta;
    Value umi;
};
// List 31 in codNumb order (position = codNumb div 100; a row without a code is left
// out), each sheet row put on every entry of its code and position, a row no entry
// takes appended (in the sheet's order, that is by code); rows without a code or a
// position are left out.
std::vector<recImbClass> listaImballaggi(const std::vector<PrintJob::Codice> &lista31,
                                         const std::vector<RigaRifiuto> &righe);

// ---- the sheets -----------------------------------------------------------------------------------
void stampaAut(PrintJob &job);
void stampaRot(PrintJob &job);
void stampaFra(PrintJob &job);
void stampaImb(PrintJob &job);
// Every TRA (CR) sheet of the declaration, categories in ascending srRAEE.
void stampaTraRaee(PrintJob &job);
void stampaCrRaee(PrintJob &job);
void stampaSchedaTraRaee(PrintJob &job, int categoria);
void stampaSchedaCrRaee(PrintJob &job, int categoria);
