#pragma once
// Registers the export wizard with the dialog coordinator (modalClass::showExport,
// Dialog::Export) and the export log as form 12 of the main window.
void registraFinestreEsportazione();
