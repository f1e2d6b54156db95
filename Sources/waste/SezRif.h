#pragma once
// "Scheda RIF - Rifiuti" (form id 4): the waste sheets of the current declaration, one
// SezRif row per waste code, shown one at a time in code order (rifCod, rifID) with the
// navigator ("Scheda RIF n di m", "Nuova scheda RIF"). A sheet holds its waste code
// (slt[0], with the catalogue description in slt[1]), the seven physical states in
// "STATO FISICO" (chk[0..6], Yes/No columns written -1/0) and nine quantities with
// their units (slt[2..10], kgt[0..8]) in four bands.
//
// Buttons (slb, by index): 0 list of the sheets, 1 waste catalogue tree, 2 "Chiudi",
// 3 "Moduli RT", 4 "Moduli TE", 5 "Moduli DR", 6 "Modulo MG", 7 "Salva scheda" (the
// changed flag), 8 "Nuova scheda", 9 "Elimina scheda", 10 "Moduli RE". The module
// buttons and "Salva scheda" check the field being left first; the others do not.
//
// Built on schedaCodice (code entry, states, recordset, navigator, save questions,
// delete, closing, what it shares with the intermediation sheet INT) and sheetDock
// (modules, list and tree docked below the sheet, child codes 1-5, 80, 90).
// The module windows register their openers with sheetDock::registraModulo("RIF", ...).
#include <QString>
#include <vector>
#include "schedaCodice.h"

class comboKgt;

class SezRif : public schedaCodice {
    Q_OBJECT
public:
    explicit SezRif(QWidget *parent = nullptr);
    ~SezRif() override;

    // Opens the sheet in the work area (the opener of form id 4) on the sheets of the
    // current declaration.
    static SezRif *apri();
    static Tipo tipoRif();

    static const QString titolo;         // "Scheda RIF - Rifiuti"
    int HelpContextID = 4;
    static const QString msgNuova;       // "Nuova scheda RIF"
    static const QString titoloLista;    // "Lista delle schede RIF inserite"
    // The stock heading with "aaaa" replaced by the declaration year.
    static QString intestazioneGiacenza(int anno);
    // The notice shown before module MG ("" for codes that need none).
    static QString avvisoImballaggiRaee(const QString &codice);

    std::vector<slxLabel *> bande;       // origin, transport, destination, operations
    slxLabel *sllBottoni = nullptr;      // the bottom band: save, new, delete, close
    slxLabel *lblGiacenza = nullptr;     // the stock heading
    std::vector<comboKgt *> kgt;         // 0 .. 8

    int idRifCorrente() const { return idCorrente_; }
    QString codRifCorrente() const { return codCorrente_; }

    // What the buttons do, callable as their clicks (index of slb).
    void comando(int index);
    // Opens the child with this code (1-5 modules, 80 list, 90 tree); false when
    // nothing opened.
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
    void pubblica();
};
