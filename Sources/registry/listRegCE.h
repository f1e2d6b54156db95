#pragma once
// The list of the codes of regulation (CE) 1013/2006 on transboundary shipments of
// waste (table CodRegCE), in code order, the code shown first.
// Input: Key the code to preselect. Answer: Key the chosen code, Codice its
// description. An empty list leaves "Seleziona" disabled.
#include "pickList.h"

class listRegCE : public pickList {
    Q_OBJECT
public:
    explicit listRegCE(modalClass &mc, QWidget *parent = nullptr);

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 0; }

private:
    void carica();
};
