#pragma once
// The list of the declarations of the current year's database, all of them or those
// whose local unit lies in a province served by one chamber of commerce (CCIAA):
// fifteen to an A4 page, two lines in a box each (name, province, abbreviation, fiscal
// code; address and export state). Its own file ("_lst_"), title "Elenco delle
// dichiarazioni"; boxes titled "Stampa elenco delle dichiarazioni".
#include "PrintMod.h"
#include <QString>

// The chamber whose list is printed when the user chose province `prvIstat` (shown
// as `testoProvincia`): 0 (all) when prvIstat is 0 or less; the province itself when
// its chamber sits there; otherwise the user is asked "Attenzione, la CCIAA di
// competenza per <provincia> è: <camera>" (with the line on Budoni and San Teodoro
// for province 104) "proseguo con la stampa?", Yes giving the chamber's province and
// No -1 (print nothing). A province missing from the table is returned as it is.
int cciaaDaStampare(int prvIstat, const QString &testoProvincia);

// Prints the list for the chamber province `cciaa` (0 for all). No declaration:
// "Nessuna dichiarazione estratta" (no file, no old list deleted), Rifiutata.
EsitoStampa stampaElenco(int cciaa, const PrintOutput &uscita = PrintOutput::cartellaProgramma(),
                         int *pagine = nullptr);

// The query of the list (counting and drawing), with one bound parameter when
// `cciaa` is not 0.
QString sqlElenco(int cciaa);
