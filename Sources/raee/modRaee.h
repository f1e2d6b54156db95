#pragma once
// The module windows docked below a RAEE sheet (TRA or CR, one category): RT-RAEE
// (waste received from third parties), DR-RAEE (delivered to third parties), TE-RAEE
// (carriers) and MG-RAEE (the local unit's own operations). They are the module
// windows of a waste code (modCodice.h) on the RAEE family (ModRaee, RecModRaee, RecRaee,
// catalogue Codici of codType = tipoScheda) with descriptors of their own; what is truly
// theirs is told there:
//   RT-RAEE  the subject strip "Impresa o ente" / "Privati" / "Distributori"
//            (Privati 0, -1, 2; private is Privati = -1), received codes Posizione < 3;
//   DR-RAEE  the DR window as it is (operation lists 11 and 12, cells open once the
//            module is stored);
//   TE-RAEE  a carrier with quantity 0 is stored; a code not in the list keeps the
//            quantity and unit typed; a register pick focuses the name;
//   MG-RAEE  one module per code, formAttivo 34 while open.
// The sheets publish idScheda (srID) and tipoScheda (21 TRA, 22 CR) before opening one.
#include "modCodice.h"

namespace moduliRaee {
// The family's tables, code-list rules and palette.
const codicimod::Famiglia &famiglia();
// Its four windows with their descriptors: finestre.nuovoRT(dock), finestre.rt(), ...
extern const finestreCodice<> finestre;
} // namespace moduliRaee

// Registers the openers of the RAEE modules with the sheet dock: kind "RAEE", codes
// 31 RT, 32 DR, 33 TE, 34 MG.
void registraModuliRaee();
