#pragma once
// Registers the verification window with the dialog coordinator
// (modalClass::showVerifica, Dialog::Verifica).
void registraFinestreVerifica();
