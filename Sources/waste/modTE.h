#pragma once
// "Modulo TE" (TE_SP, child code 3 of the waste sheet RIF): the carriers of the waste of
// one sheet, one ModRif row with tipoMod 3 per carrier holding its fiscal code and name
// only. The carriers are listed above the edit area ("N°", "Codice fiscale",
// "Ragione sociale"), the last item "[Nuovo]"; the carrier shown last is remembered for
// the run.
//
// The counterpart block in its reduced form: no sides; the code is tested in form only
// (a code of another form may be confirmed); a code already listed shows that carrier;
// another code makes "[Nuovo]" current with it, the name from the register for 11 or 16
// characters; a new carrier the register lacks is stored there with code and name.
// The code of a saved carrier cannot be changed. The carrier is stored under the code
// it was accepted with, whatever the field shows.
#include "moduloControparte.h"

class slxText;

class TE_SP : public moduloControparte<moduleFrame> {
    Q_OBJECT
public:
    explicit TE_SP(sheetDock *dock, QWidget *parent = nullptr);
    ~TE_SP() override;

    static ModuleDescriptor descrittore();
    // What every carriers' module shares: the list above ("Codice fiscale", "Ragione
    // sociale", "N°"), the reduced counterpart block titled "Trasportatore", the delete
    // question on "modulo selezionato".
    static void trasportatori(ModuleDescriptor &d);
    static TE_SP *apri(sheetDock *dock);

protected:
    void disponiCorpo(const QSize &size) override;
};
