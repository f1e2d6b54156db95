#pragma once
// "Modulo RT" (RT_SP, child code 1 of the waste sheet RIF): the waste of the sheet's
// code received from third parties, one ModRif row with tipoMod 1 per conferring
// counterpart and the quantity received from it.
//
// Three origins ("Origine del rifiuto:"): "Privati" (private persons of one
// municipality, at most one such module per municipality; `Privati` written -1, the
// name stored "<comune> (<sigla>)"), "Italia" and "Estero" (country, Reg. (CE) code
// and, when the sheet records recovery or disposal, the split of the received
// quantity by planned treatment, within 5 %). The origin of a saved module is fixed.
// The modules are read with the private ones first ((Privati <> 0) DESC, mrID).
//
// When the sheet records recovery or disposal (qubClass::RifRecup > 0) a panel asks
// whether the quantity is waste of urban origin (codes of sub-chapter 1912, 190501,
// 190503; `discDep`) or portable batteries (160601 to 160605, 200133, 200134;
// `disc191`); a new module must answer it.
#include "moduloControparte.h"

class QLabel;
class QRadioButton;

class RT_SP : public moduloControparte<moduleFrame> {
    Q_OBJECT
public:
    explicit RT_SP(sheetDock *dock, QWidget *parent = nullptr);
    ~RT_SP() override;

    static ModuleDescriptor descrittore();
    static RT_SP *apri(sheetDock *dock);

    // Which extra panel a sheet's code shows (none when `recup` is not above 0).
    static bool pannelloUrbano(const QString &codice, ::Currency recup);
    static bool pannelloPile(const QString &codice, ::Currency recup);

    static const QString messaggioEstero;
    static const QString msgOpzione;      // "Attenzione, specificare almeno un'opzione nell'ultimo riquadro."

    slxLabel *sllQuantita = nullptr;      // sll(4): "Quantità ricevuta nell'anno:"
    slxLabel *sllUrbano = nullptr;        // sll(6)
    slxLabel *sllPile = nullptr;          // sll(7)
    QRadioButton *optUrbSi = nullptr, *optUrbNo = nullptr;
    QRadioButton *optPileSi = nullptr, *optPileNo = nullptr;
    // qta: qtaMod, then the five treatment quantities

    bool urbanoDovuto() const { return urbano_; }
    bool pileDovuto() const { return pile_; }

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool controllaModulo() override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    void disponiCorpo(const QSize &size) override;

private:
    void costruisci();
    void azzeraOpzioni();
    void lato(counterpart::Lato l);
    ::Currency recup() const;

    bool urbano_ = false;
    bool pile_ = false;
    QList<QLabel *> noteEstero_;
};
