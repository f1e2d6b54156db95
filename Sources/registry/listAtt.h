#pragma once
// The picker of the ISTAT economic-activity codes of table Attivita, in code order.
// Input: Key the code to preselect (the first code that begins with it). Answer: Key
// the code as stored (six characters without dots), Codice the code as shown
// ("01.11.10"). An empty list leaves "Seleziona" disabled.
#include "pickList.h"

class listAtt : public pickList {
    Q_OBJECT
public:
    explicit listAtt(modalClass &mc, QWidget *parent = nullptr);

    // The code as the list shows it: "011110" -> "01.11.10"; a shorter code leaves
    // blanks at the end.
    static QString codiceConPunti(const QString &codice);

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 1; }

private:
    void carica();
};
