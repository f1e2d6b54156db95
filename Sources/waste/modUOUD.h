#pragma once
// "Modulo UO" / "Modulo UD" (UO_UD, child codes 11 and 12 of the intermediation sheet
// INT): the local units of origin (tipoMod 1, with the quantity acquired from each) or
// of destination (tipoMod 2, with the quantity transferred to each) of the sheet whose
// id qubClass::IntID holds, one ModInt row per counterpart. One window, two
// descriptors: the kind is read from formAttivo when the window is created (12 gives
// UD, anything else UO).
//
// The counterpart block without Reg. (CE) code, destination quantities or 5 % rule;
// its postcode field is hidden and disabled, filled from the municipality or the
// firms register. The quantity is required only at the save. Below 6060 twips (404
// pixels) of height the address and foreign panels share one place, only the one of
// the chosen side shown, the quantity panel right below.
#include "moduloControparte.h"

class UO_UD : public moduloControparte<moduleFrame> {
    Q_OBJECT
public:
    explicit UO_UD(sheetDock *dock, QWidget *parent = nullptr);
    ~UO_UD() override;

    // The descriptor of a kind: 1 UO, 2 UD.
    static ModuleDescriptor descrittoreTipo(int tipo);
    // The kind for a child code (formAttivo): 12 gives 2 (UD), anything else 1 (UO).
    static int tipoDaCodice(int codice);
    // Shown below the sheet of `dock` and started.
    static UO_UD *apri(sheetDock *dock);
    // Registers the openers with the INT sheet's dock (codes 11 and 12).
    static void registra();

    int tipo() const { return descrittore().tipoMod; }
    int HelpContextID = 17;

    slxLabel *sllQuantita = nullptr;     // "Quantità acquisita/ceduta nell'anno:"
    // qta: qtaMod, umiMod

protected:
    void disponiCorpo(const QSize &size) override;

private:
    void costruisci();
};
