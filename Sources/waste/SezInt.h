#pragma once
// "Scheda INT" (SK_INT, form id 5, help id 16): the intermediation sheets of the current
// declaration, one SezInt row per waste code, holding the physical states and the one
// quantity traded or brokered in the year without holding the waste (intQta, intUmi).
// Built on schedaCodice, the code entry, states, navigator and docking it shares with
// the waste sheet RIF; its own: the heading, the quantity (required), the checks in the
// order code, quantity, physical state, and the module buttons "Moduli UO" (child
// code 11) and "Moduli UD" (12) that open the module window UO_UD docked below; the
// list of sheets is child 81, the waste catalogue tree 91.
//
// Buttons (slb, by index): 0 list of the sheets, 1 waste catalogue tree, 2 "Chiudi",
// 3 "Salva scheda" (the changed flag), 4 "Nuova scheda", 5 "Elimina scheda",
// 6 "Moduli UO", 7 "Moduli UD". "Chiudi", the list, the tree and the navigator do not
// check the field being left; the others do.
//
// The sheet shown or saved last is qubClass::IntID (the modules read it); opening a
// child publishes nothing more and closing the window writes nothing. The full height
// is the work area's, with no minimum.
#include "schedaCodice.h"

class comboKgt;

class SezInt : public schedaCodice {
    Q_OBJECT
public:
    explicit SezInt(QWidget *parent = nullptr);
    ~SezInt() override;

    // Opens the sheet in the work area (the opener of form id 5).
    static SezInt *apri();
    static Tipo tipoInt();

    static const QString titolo;         // "Scheda INT"
    static const QString intestazione;   // "Scheda INT - Totale rifiuti ..."
    static const QString msgNuova;       // "Nuova scheda INT"
    static const QString titoloLista;    // "Lista delle schede INT inserite"
    static const QString msgQuantita;    // "Attenzione, quantità richiesta."
    int HelpContextID = 16;

    slxLabel *sllTitolo = nullptr;       // the heading (sll(0))
    slxLabel *sllQuantita = nullptr;     // the quantity and the module buttons (sll(3))
    slxLabel *sllBottoni = nullptr;      // the bottom bar (sll(4))
    comboKgt *kgt = nullptr;             // unit of slt[2]

    int idIntCorrente() const { return idCorrente_; }
    QString codIntCorrente() const { return codCorrente_; }

    // What the buttons do, callable as their clicks (index of slb).
    void comando(int index);
    // Opens the child with this code (11, 12 modules, 81 list, 91 tree).
    bool apriModulo(int code);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool controllaScheda() override;
    void nuovaAltro() override;
    void abilitaModuli(bool on) override;
    void pubblicaId() override;

private:
    void costruisci();
    void disponi();
};
