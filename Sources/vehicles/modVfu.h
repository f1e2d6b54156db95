#pragma once
// The module windows docked below a vehicle sheet (AUT, ROT or FRA): RT-VEIC (waste
// received from third parties), DR-VEIC (delivered to third parties), TE-VEIC (carriers)
// and MG-VEIC (the local unit's own operations). They are the module windows of a waste
// code (modCodice.h) on the vehicle family (ModVfu, RecModVfu, RecVfu, catalogue Codici
// of codType = tipoScheda) with descriptors of their own:
//   RT-VEIC  origins "Privati" (one module per code, shown first), "Italia", "Estero";
//   DR-VEIC  operation lists 11 and 12, cells open once the module is stored;
//   TE-VEIC  quantity required, a code not in the list starts over at 0 "Kg";
//   MG-VEIC  one module per code, formAttivo 24 while open.
// The sheets publish idScheda (vfuID) and tipoScheda before opening one.
#include "modCodice.h"

namespace moduliVeicoli {
// The family's tables, code-list rules and palette.
const codicimod::Famiglia &famiglia();
// Its four windows with their descriptors: finestre.nuovoRT(dock), finestre.rt(), ...
extern const finestreCodice<> finestre;
} // namespace moduliVeicoli

// Registers the openers of the vehicle modules with the sheet dock: kind "VFU", codes
// 21 RT, 22 DR, 23 TE, 24 MG.
void registraModuliVeicoli();
