#pragma once
// "Lista delle schede RIF inserite" (and the intermediation sheets' own list): the
// sheets of the current declaration that carry a waste code, docked below the sheet
// that opens it (code 80 on the RIF sheet). A member of the pick lists: "Seleziona",
// the find bar after "Trova in descrizione rifiuto:" (no find text kept between
// openings) and "Chiudi"; double click through the 200 ms timer; Esc closes.
//
// Visualizza(caption, id, statement) fills it from the statement the sheet passes (the
// sheet's id first, then rifCod, rifDesc, rifClass) and preselects the sheet shown
// (id; 0 for an unsaved sheet: the first item is selected). Columns shown "Codice",
// "Descrizione rifiuto", "Pericoloso" ("si" for a hazardous code, else a blank).
// The answer in the dialog coordinator: Status true only for a sheet other than the
// preselected one, with Key (its id), codiceRifiuto and descRifiuto.
#include "pickList.h"
#include "recordset.h"
#include <QPointer>

class sheetDock;

class listRif : public pickList {
    Q_OBJECT
public:
    listRif(modalClass &mc, sheetDock *dock, QWidget *parent = nullptr);

    // False when the sheets could not be read (the file in use asked about in place, any
    // other failure told): the list then closes again, never shown empty.
    bool Visualizza(const QString &pCaption, int pKey, const QString &pSql, const Params &params = {});
    // Position (1-based) of the preselected item, 0 when none.
    int indicePreselezionato() const { return indicePreselezionato_; }

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 0; }
    void scarica() override;

private:
    QPointer<sheetDock> dock_;
    int indicePreselezionato_ = 0;
};
