#pragma once
// The printouts of the registry section: the sheets SA1, SA-AUT, SA-RIC and the
// secondary-materials sheet MAT (stored in the declaration's own SezAnag row). Each
// draws the pages of the declaration job.prnSaID; a declaration without rows for a
// sheet adds no page.
#include "PrintMod.h"

// One page: annulment, name, local unit, registered office, legal representative.
// Places missing from the reference tables print blank.
void stampaSA1(PrintJob &job);
// One page per SaAut row, in suID order, numbered 0001, 0002 ...
void stampaSaAut(PrintJob &job);
// One page per SezRic row, by fraction and then by scID, numbered 0001 ...
void stampaSezRic(PrintJob &job);
// One page: the 24 secondary materials with quantity and unit.
void stampaMat(PrintJob &job);
