#pragma once
// "Modulo DR" (DR_SP, child code 2 of the waste sheet RIF): the waste of the sheet that
// the local unit delivered to third parties, one ModRif row with tipoMod 2 per
// recipient. The recipient is entered with the counterpart block (Italia / Estero); a
// recipient abroad splits the delivered quantity by the activity at destination
// (other disposal, recovery of matter in qtaDep, energy recovery in qta191,
// incineration, landfill), whose sum may differ from it by at most 5 %.
//
// Below 8025 twips (535 pixels) of height the two address panels share one place and
// only the one of the chosen side is shown.
#include "moduloControparte.h"

class DR_SP : public moduloControparte<moduleFrame> {
    Q_OBJECT
public:
    explicit DR_SP(sheetDock *dock, QWidget *parent = nullptr);
    ~DR_SP() override;

    static ModuleDescriptor descrittore();
    // Shown below the sheet of `dock` and started.
    static DR_SP *apri(sheetDock *dock);

    static const QString messaggioEstero;

    slxLabel *sllQuantita = nullptr;     // "Quantità conferita nell'anno:"
    slxLabel *lblAttivita = nullptr;     // "Indicare l'attività svolta a destinazione"
    // qta: qtaMod, then the five foreign ones

protected:
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    void disponiCorpo(const QSize &size) override;

private:
    void costruisci();
};
