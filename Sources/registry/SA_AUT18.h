#pragma once
// "Scheda SA-AUT" (form id 2): the authorisations and certifications of the current
// declaration, one SaAut row per sheet, shown one at a time in suID order with the
// navigator ("Modulo n di m"). Each sheet holds the reference, dates, issuing body and
// kind of the authorisation, the recovery operations R1..R13 and disposal operations
// D1..D15 it allows (suRecupero, suSmaltimento: one "0"/"1" character per box), the
// kinds of plant, and on three tabs the authorised capacities (incineration and
// co-incineration), the residual capacity of up to three landfill rows and the EMAS /
// ISO 14000 certifications.
//
// Built on schedaDichiarazione (recordWindow.h): the rows in its recordset, the navigator
// (which does not run the exit check of the field being left), the save question before
// a move and at the close ("Attenzione, scheda modificata, vuoi salvarla?"), the "Salva"
// button that is the changed flag. The checks and the encodings are the window-free
// functions of schedeAutRic.h.
//
// Controls (indices as the sheet's layout numbers them):
//   slt(0) reference, (1) release date, (2) expiry date, (3)..(5) incineration
//   capacities, (6)..(8) co-incineration capacities (enabled only while chk(1) is
//   ticked), (9)..(11) landfill residual capacities, (12) EMAS date, (13) EMAS number,
//   (14) ISO 14000 date; cmb(0) issuing body, cmb(1) kind (its text repeated in full
//   by labAut); chk(0) incineration, (1) co-incineration, (2) renewal, (3) VFU,
//   (4) RAEE, (5) end of waste; chkr(k-1) = Rk, chkd(k-1) = Dk; ckc(3r)..ckc(3r+2) the
//   three exclusive boxes of landfill row r+1; ts the tab strip over the panels
//   slPan(0..2); slb(0) "Salva", (1) "Nuova", (2) "Elimina", (3) "Chiudi".
#include <vector>
#include "recordWindow.h"
#include "schedeAutRic.h"

class QCheckBox;
class QComboBox;
class QAbstractButton;
class QTabBar;
class slxText;

class SA_AUT18 : public schedaDichiarazione {
    Q_OBJECT
public:
    explicit SA_AUT18(QWidget *parent = nullptr);

    // Opens the window in the work area of the main window (the opener of form id 2)
    // on the sheets of the current declaration.
    static SA_AUT18 *apri();

    // The sheet shown last in this run (0: none, or a new sheet); the next opening
    // starts on it when it belongs to the current declaration.
    static int idRicordato();
    static void azzeraIdRicordato();   // tests

    std::vector<slxText *> slt;        // 0 .. 14
    std::vector<QComboBox *> cmb;      // 0 issuing body, 1 kind
    slxLabel *labAut = nullptr;
    std::vector<QCheckBox *> chk;      // 0 .. 5
    std::vector<QCheckBox *> chkr;     // R1 .. R13
    std::vector<QCheckBox *> chkd;     // D1 .. D15
    std::vector<QCheckBox *> ckc;      // 0 .. 8
    QTabBar *ts = nullptr;
    std::vector<slxLabel *> slPan;     // 0 .. 2

    // The index of the visible panel.
    int pannelloVisibile() const { return pannello_; }
    // The values of the sheet as the controls hold them (what the check reads).
    datiSchedaAut datiScheda() const;

    static const QString titolo;        // "Scheda SA-AUT"
    static const QString msgNuova;      // "Nuova scheda SA-AUT"

protected:
    void mostraScheda() override;
    void nuovaScheda() override;
    void fuocoScheda() override;   // the reference, its text selected
    bool salvaScheda() override;

private:
    void costruisci();
    bool controllaScheda();
    void mostraPannello(int index);
    void coincenerimentoCambiato(bool ticked);
    void discaricaCambiata(int index, bool ticked);
    // The boxes of a group (the operations) and of a landfill row, as buttons.
    static QList<QAbstractButton *> caselle(const std::vector<QCheckBox *> &v);
    QList<QAbstractButton *> rigaDiscarica(int r) const;

    int pannello_ = 0;
    static int idRicordato_;
};
