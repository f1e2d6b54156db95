#pragma once
// `qubtool print`: a printout without windows, into an explicit file.
//
//   qubtool print --db FILE --id N --out FILE.pdf [--what NAME]
//
// NAME omitted or "dichiarazione": every section of declaration N that holds data;
// a comma list of SA1, SA-AUT, SA-RIC, RIF, MAT, INT, AUT, ROT, FRA, IMB, TRA-RAEE,
// CR-RAEE (printed in the order of the declaration, whatever the list's order);
// "riepilogo": the summary sheet; "elenco": the list of declarations, N being then
// the chamber's province (without --id: every declaration).
// The database is opened read-only; nothing is deleted and no viewer is opened.
// Exit 0: the file is written (its path and page count on standard output). 1: the
// run failed (nothing to print, a database or writer error); no file is left.
// 2: bad usage (a missing or unknown option or name), an unknown declaration or
// province, a database that does not open.
#include "toolrun.h"

int stampaTool(tool::Invocation &inv);
// The values of --what, for the usage text (the lines after the usage line, indented
// as the usage's own).
QString usoStampaCosa();
