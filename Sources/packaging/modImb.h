#pragma once
// The module windows docked below the packaging sheet: RT-, DR-, TE- and MG-IMB.

// Registers the openers of the packaging modules with the sheet dock.
void registraModuliImballaggi();
