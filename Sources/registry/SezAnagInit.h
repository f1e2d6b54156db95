#pragma once
// Registers how the registry section SA1 is opened: form id 1 ("&SA1 - Sezione
// anagrafica") with mainForm::registraForm. The summary sheet "Scheda riepilogativa"
// has no menu entry and no form id: only SA1's "Riepilogo" button opens it.
void registraFinestreSA1();
