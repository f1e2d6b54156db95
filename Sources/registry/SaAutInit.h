#pragma once
// Registers how the sheets SA-AUT (form id 2) and SA-RIC (form id 13) are opened from
// the menus of the main window (mainForm::registraForm).
void registraFinestreAutRic();
