#pragma once
// Process-wide values shared by every window. They live for the whole run and start
// at 0, false or nothing.
class qubClass;
class dbClass;
class modalClass;

extern qubClass *qub;        // the settings object
extern dbClass *db;          // the data-access object
extern modalClass *modal;    // the dialog coordinator

extern bool sviluppo;        // development mode: the command line is exactly "Sviluppo"
extern int formCorrente;     // id of the form in the work area
extern int chiusuraForms;    // 2 while the form switcher closes every form, else 0
extern int formAttivo;       // code of the child window open below a sheet; 0 = none
extern int idScheda;         // key of the vehicle, RAEE or packaging sheet whose modules are open
extern int tipoScheda;       // kind of that sheet (4 AUT, 5 ROT, 6 FRA, 21 TRA, 22 CR)
extern int filtroRifiuto;    // 0, 2 or 4: which waste codes may be chosen
