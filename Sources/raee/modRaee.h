#pragma once
// The module windows docked below a RAEE sheet: RT-, DR-, TE- and MG-RAEE.

// Registers the openers of the RAEE modules with the sheet dock.
void registraModuliRaee();
