#pragma once
// "Anagrafiche": the register of firms (table Ditte), the address book of declarants
// and counterparts by fiscal code. A pick list of the firms by name, from which the
// user chooses one ("Seleziona" or a double click, at once: no timer), corrects a
// firm's name, address and telephone in the edit panel "Modifica anagrafica ditta"
// ("Modifica" or F2) or deletes a firm ("Elimina"). New firms never come in here. Every
// command has its access key, from the one table of the commands' keys (tastiComandi.h):
// the bar's Alt+I "Seleziona", Alt+M "Modifica", Alt+E "Elimina", Alt+C "Chiudi"; the
// panel's Alt+V "Salva" (what is being typed taken in first: its first change turns
// "Salva" on, and the same key saves it) and Alt+H "Chiudi" (it leaves the panel).
//
// Input of the coordinator: Key a fiscal code to preselect. Answer: Key the chosen
// firm's fiscal code (the coordinator then loads its row).
//
// An edit or a delete forgets the firm the coordinator holds (all its fields) when it is
// that firm. The panel's fields refuse what SA1 and
// the module windows refuse in the same values: a postcode of the wrong form
// (controllaCap) when the field is left with it, and so at "Salva" and at the Yes of
// a question, which take in the field being typed first. The firm being edited is the
// window's changed record: the panel's "Chiudi", Esc, the window's "Chiudi" and its
// close box ask "Attenzione dati cambiati, vuoi salvarli?" first, before any check of
// what is being typed (a postcode refused included): Yes checks and saves, and a save
// refused (a postcode refused, empty name, failed write) keeps the panel open with what
// was typed; No leaves the panel (or closes the window) writing nothing; Cancel keeps
// everything.
#include "pickList.h"
#include "recordset.h"

class comboCom;
class slxButton;
class slxText;

class Anagrafiche : public pickList {
    Q_OBJECT
public:
    explicit Anagrafiche(modalClass &mc, QWidget *parent = nullptr);
    ~Anagrafiche() override;

    static const QString sqlLista;

    // Edit panel: slt(0) fiscal code (read only), (1) name, (2) via, (3) civico,
    // (4) province abbreviation (read only), (5) telephone prefix, (6) number, (7) CAP;
    // slb(0) "Salva", slb(1) "Chiudi".
    slxLabel *sllEdit = nullptr;
    std::vector<slxText *> slt;
    comboCom *cmbCom = nullptr;
    std::vector<slxButton *> slb;
    std::vector<slxLabel *> etichette;

    bool pannelloAperto() const;
    // "Modifica" / F2: the selected firm in the edit panel.
    void modificaDitta();
    // "Salva" of the panel; true when the row was written.
    bool salvaModificaDitta();
    // The panel's "Chiudi": asks to save a change (Cancel stays), then back to the list.
    void chiudiModifica();
    // "Elimina": asks, deletes the row of Ditte and removes it from the list.
    void eliminaDitta();
    // "Seleziona", "Modifica", "Elimina" and the find bar enabled when the list has rows.
    void abilitaToolbar();
    // Validation of a panel control the focus is leaving (cancel keeps the focus).
    void validaCampo(QWidget *control, bool &cancel);

    void doppioClic() override;

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 1; }
    void comando(int index) override;
    void scarica() override;
    void disponi(int larghezza, int altezzaLista) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // Tab and Shift+Tab in the order a user reads the window (ordineTab): the Tab from the
    // panel's last field that turned "Salva" on lands on it.
    bool focusNextPrevChild(bool avanti) override;

private:
    void carica();
    void creaPannello();
    void dimenticaDitta(const QString &codFisc);

    Recordset editRs_;
};
