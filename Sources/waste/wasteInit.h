#pragma once
// Registers the windows of the waste communication with the main window: the waste
// sheet RIF (form id 4), which docks its list of sheets and the waste catalogue tree
// itself, and the openers of its module windows (sheetDock::registraModulo, through
// registraModuliRifiuti of wasteModules.h).
void registraFinestreRifiuti();
