#pragma once
// The checks of one declaration, over the declaration read into memory
// (verificaDati.h): no SQL here. They share the run state of ContestoVerifica (the
// declaration flags, the materials arrays, the code lists) and write every finding
// through the report writer, whose severity decides the declaration's outcome.
//
// verificaDichiarazione runs the steps in their fixed order: the activity code, the
// RIF sheets (each with its modules), MAT, INT, the packaging, vehicle and RAEE
// sections, then either the registry-only error or SA-AUT, SA-RIC and the materials
// cross warnings, and last the values the windows refuse and those the declaration file
// cannot hold. A flag is read only by checks called after the ones that set it.
#include <QString>
#include <QStringList>
#include <array>
#include "currency.h"
#include "verificaDati.h"
#include "verificaRapporto.h"

namespace verifica {

// Declaration flags: all false before each declaration, only ever set to true.
struct FlagDichiarazione {
    bool mgPresente = false;         // an MG module in any section
    bool mgR1D10 = false;            // an MG module with R1 or D10
    bool mgRecuperoMateria = false;  // an MG row of a RIF sheet with recovery other than R1, R10
    bool mgDiscarica = false;        // an MG module with landfill quantities
    bool mgRecupero = false;         // an MG recovery row with a quantity
    bool mgSmaltimento = false;      // an MG disposal row with a quantity
    bool ricicloUrbanoRif = false;   // RIF MG recovery R3/4/5/9/12/13 on an urban-fraction code
    bool ricicloUrbanoImb = false;   // the same on the IMB sheet
    bool autRiciclo = false;         // an SA-AUT sheet authorises R3/4/5/9/12/13
    bool avvisoComuni = false;       // a municipality declaring mixed municipal waste
};

// The run state the checks share.
struct ContestoVerifica {
    explicit ContestoVerifica(RapportoVerifica &r) : rapporto(r) {}
    RapportoVerifica &rapporto;
    // For the whole run.
    QStringList codiciVeicolo;       // vehicle codes beginning with "1601"
    QString sitoComuni;              // the address named by the municipal reminder
    int annoDichiarazione = 2025;    // the year the declarations refer to
    // For the declaration under examination.
    FlagDichiarazione flag;
    std::array<::Currency, 24> matQta{};
    std::array<::Currency, 7> imbQta{};
    std::array<::Currency, 7> traQta{};
    bool gestioneUL = false;         // the RIF sheet records recovery or disposal in the unit
    int progressivoScheda = 0;       // ordinal of the RIF or INT sheet being examined
    // Flags and arrays back to their state before a declaration.
    void azzera();
};

// Totals of the modules of one RIF sheet, in kg.
struct TotaliModuliRif {
    ::Currency sommaRT, sommaDR, sommaRE, sommaRecuperoMG, sommaSmaltimentoMG, giacenzaMG, sommaR13D15;
    int numeroMG = 0;
};

// The 31 waste codes of the urban recycling fractions, in their fixed order.
const QStringList &codiciUrbani();
// True when the operation is R3, R4, R5, R9, R12 or R13 and the code is one of
// codiciUrbani (exact comparison).
bool codiceUrbanoAmmesso(const QString &codice, const QString &operazione);

// The steps of one declaration whose local unit is known.
void verificaDichiarazione(const Dichiarazione &d, ContestoVerifica &c);
// A declaration whose local unit is in no known municipality or province: one error,
// nothing checked.
void segnalaLuogoSconosciuto(ContestoVerifica &c);

// The single checks, in the order the run calls them.
void controllaAttivita(const Dichiarazione &d, ContestoVerifica &c);
bool controllaRif(const Dichiarazione &d, ContestoVerifica &c);
TotaliModuliRif controllaModuliRif(const SchedaRif &s, const QString &titoloScheda, ContestoVerifica &c);
void controllaMat(const Dichiarazione &d, ContestoVerifica &c);
bool controllaInt(const Dichiarazione &d, ContestoVerifica &c);
// The packaging sheet IMB: true when the declaration has one. Fills imbQta(1..6) with
// its materials box and raises mgPresente, mgDiscarica, mgRecupero, mgSmaltimento,
// mgR1D10 and ricicloUrbanoImb for its MG-IMB modules.
bool controllaImb(const Dichiarazione &d, ContestoVerifica &c);

// The vehicle sheets AUT, ROT and FRA, each with its modules: true when the
// declaration has one (vfuPresente). Raises the MG flags for the MG-VEIC modules.
bool controllaVfu(const Dichiarazione &d, ContestoVerifica &c);
// The module checks of one vehicle sheet, in the order the sheet check calls them.
// `tipo` is "AUT", "ROT" or "FRA"; quantities in kg.
// Received quantities against the RT-VEIC modules per code; returns the sum of all the
// sheet's rows. `veicoli` (qtaPre80 + qtaPost80) is read for AUT only.
::Currency controllaModuliVfu(const SchedaVfu &s, const QString &tipo, ::Currency veicoli, ContestoVerifica &c);
struct TotaliDrVeic {
    ::Currency smaltimentoDR, recuperoMateriaDR, recuperoEnergiaDR, sommaDRVeic;
};
// Each DR-VEIC module against its destination rows; the totals of its rows and modules.
TotaliDrVeic controllaDrVeic(const SchedaVfu &s, const QString &tipo, ContestoVerifica &c);
// The MG-VEIC modules: the fixed warnings and the flags; returns their stocks, landfill
// and operation rows above 0. `titolo` is the sheet's title ("Scheda AUT").
::Currency controllaMgVeic(const SchedaVfu &s, const QString &titolo, ContestoVerifica &c);

// The RAEE sheets, TRA then CR, and the codes present in both kinds: true when the
// declaration has a RAEE sheet of either kind. Sets traPresente for a TRA sheet (never
// clears it), adds the TRA materials boxes to traQta and raises the MG flags.
bool controllaRaee(const Dichiarazione &d, bool &traPresente, ContestoVerifica &c);
void controllaSoloAnagrafica(ContestoVerifica &c);
int controllaSaAut(const Dichiarazione &d, bool vfuPresente, bool traPresente, ContestoVerifica &c);
void controllaSaRic(const Dichiarazione &d, ContestoVerifica &c);
// MAT against the materials boxes of the TRA-RAEE and IMB sheets (matQta, traQta, imbQta).
void controllaIncroci(ContestoVerifica &c);
// Then, whatever the sections: an error for every stored value the windows refuse
// (verificaRegole.h; the loader lists them).
void controllaRifiutati(const Dichiarazione &d, ContestoVerifica &c);
// Last, whatever the sections: an error for every stored value the declaration file
// cannot hold (the loader lists them), so the declaration is not marked exportable.
void controllaFuoriMisura(const Dichiarazione &d, ContestoVerifica &c);

} // namespace verifica
