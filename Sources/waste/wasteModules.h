#pragma once
// The module windows of the waste sheet RIF: RT (child code 1), DR (2), TE (3), MG (4)
// and RE (5), each a family of the one module mechanism (moduleFrame, counterpart)
// with its descriptor. registraModuliRifiuti() registers their openers with the
// sheet's dock (sheetDock::registraModulo("RIF", code, ...)).
#include "moduleDescriptor.h"

void registraModuliRifiuti();

namespace moduliRifiuti {
// The parent filter of every RIF module: the sheet whose id qubClass::RifID holds.
Params padre();
// The descriptor every RIF module starts from (table ModRif, key mrID, parent RifID).
ModuleDescriptor base();
}
