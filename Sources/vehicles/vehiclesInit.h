#pragma once
// Registers the vehicle sheets AUT (form id 6), ROT (7) and FRA (8) with the main window.
void registraFinestreVeicoli();
