#pragma once
// Registers the windows of the waste communication with the main window: the
// secondary-materials sheet MAT (form id 3), the waste sheet RIF (form id 4) and the
// intermediation sheet INT (form id 5), which dock their list of sheets and the waste
// catalogue tree themselves, and the openers of their module windows
// (sheetDock::registraModulo: RIF through registraModuliRifiuti of wasteModules.h, INT
// through UO_UD::registra).
void registraFinestreRifiuti();
