#pragma once
// The module windows docked below the packaging sheet IMB: RT-IMB (waste received from
// third parties), DR-IMB (delivered to third parties), TE-IMB (carriers) and MG-IMB
// (the local unit's own operations). They are the module windows of a waste
// code (modCodice.h) on the packaging family (ModImb, RecModImb, RecImb, catalogue Codici
// 31 always) with descriptors of their own; what is truly theirs:
//   RT-IMB  no subjects (a firm or body, "Italia" or "Estero"); one item per code and
//           group of the sheet ("<code> da sup. pubblica" / "<code> da sup. privata"),
//           the group being part of the modules' filter and stored in mbFlag at insert;
//   DR-IMB  the box "Barrare se si tratta di Alluminio" (DR_IMB below);
//   TE-IMB  the carriers as the vehicle TE has them (quantity required, a code not in
//           the list starts over at 0 "Kg", a register pick focuses the quantity);
//   MG-IMB  one module per code; formAttivo stays as the sheet set it (44).
// The sheet publishes idScheda (siID) before opening one; tipoScheda is not read.
#include "modCodice.h"

class QCheckBox;

// "Modulo DR-IMB": DR with the aluminium box in the quantity band, shown only while
// the code 150104 is chosen; every save writes it to mbFlag (a module of another code
// keeps the value it was shown with).
class DR_IMB : public DR_CODICE {
    Q_OBJECT
public:
    DR_IMB(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent = nullptr);

    QCheckBox *Alluminio = nullptr;
    static const QString codiceAlluminio;   // "150104"

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    void disponiPagina(const QSize &size) override;
    void abilitaLista(bool piena) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aggiornaAlluminio();
};

namespace moduliImballaggi {
// The family's tables, code-list rules and palette.
const codicimod::Famiglia &famiglia();
// Its four windows with their descriptors: finestre.nuovoRT(dock), finestre.rt(), ...
extern const finestreCodice<DR_IMB> finestre;
} // namespace moduliImballaggi

// Registers the openers of the packaging modules with the sheet dock: kind "IMB",
// codes 41 RT, 42 DR, 43 TE, 44 MG.
void registraModuliImballaggi();
