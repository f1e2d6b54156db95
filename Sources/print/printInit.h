#pragma once
// Registers the print windows with the main window: the declaration print dialog
// (menu id 107) and the list of declarations (108); and hands the summary window its
// printout ("Stampa scheda").
void registraFinestreStampa();
