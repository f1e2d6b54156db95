#pragma once
// The module windows whose module is a counterpart: who received, delivered or carried
// the waste (RIF RT, DR and TE, INT UO/UD and the RT, DR and TE windows of a waste
// code). moduloControparte<Cornice> stands between the frame the window is built on
// (moduleFrame, or the code windows' modCodice) and the window, and fills the frame's
// hooks once for all of them over the counterpart block `cp` and the quantities `qta`:
//   shown     the block and the quantities from the row; with the focus, the first
//             field (the code; the quantity of a private module) with its text selected;
//   new       the block emptied ("Italia"), every quantity 0 "Kg", the focus on the code;
//   side      the foreign side left by the user: the foreign quantities 0 "Kg", the
//             module's own quantity and unit kept;
//   check     the block's checks, the first quantity (unless the descriptor's
//             `controllaQuantita` is off), the foreign 5 % rule
//             (RegolaEstero::CinquePerCento: `messaggioEstero`, the focus on the first
//             foreign quantity);
//   written   the counterpart columns and the quantities; in the same transaction the
//             register row of a new counterpart;
//   saved     the side fixed, the focus back on the first field; a save rolled back puts
//             the firm fields of the dialog coordinator back as they were;
//   validated the block's control, else a quantity field; a changed value marks the
//             module changed.
// Carriers (the descriptor's `soloCodiceENome`): listed by code and name; a carrier
// shown has its code closed, a new one its code open and counted as known to the
// register until a look-up fails; a saved carrier never rewrites its code, only its
// name; nothing takes the focus when a carrier is shown or saved; after the first save
// the field shows the code the carrier was stored under and closes, with the register's
// button, in every carriers' module.
//
// The window creates the block with creaControparte(this, where) in its constructor,
// adds its quantities to `qta` and overrides a hook only for what is truly its own,
// calling the base's step where it adds to it.
#include "moduleFrame.h"
#include "counterpart.h"

// The block and the quantities of a counterpart module, with the steps the hooks run.
class parteControparte {
public:
    counterpart *cp = nullptr;
    campiQuantita qta;

protected:
    parteControparte() = default;
    ~parteControparte() = default;

    // Creates the block in `dove` for `finestra`: the navigator and the module list move
    // onto the subject panel; the form's validation goes to the block and the quantities.
    void creaControparte(moduleFrame *finestra, QWidget *dove);

    void mostraControparte(bool conFocus);
    void nuovaControparte(bool conFocus);
    bool controllaControparte();
    bool scriviControparte(Recordset &rs, bool nuovo);
    void controparteSalvata(bool nuovo);

    // The foreign 5 % rule alone (RegolaEstero::CinquePerCento on the foreign side):
    // false after its message.
    bool controllaEstero();
    // The field that takes the focus on a module shown or saved: the quantity of a
    // private module, the code of any other.
    QWidget *campoIniziale() const;
    // Layout helpers for the window's disponiCorpo. The subject panel across a body
    // `larghezza` pixels wide from `y`; the y of what follows it.
    int disponiSoggetto(int y, int larghezza);
    // The Italian site and, below it, the foreign side from `y`, both shown; the y of
    // what follows them.
    int impilaSedi(int y, int larghezza, int altezzaItalia, int altezzaEstero);
    // Beside the code: the module list button and the navigator up to the right edge of
    // a subject panel `larghezza` pixels wide.
    void disponiNavigatore(int larghezza);
    bool trasportatori() const;
    // Carriers: the code field and the register's button closed (a carrier shown or saved).
    void chiudiCodice();

private:
    moduleFrame *finestra_ = nullptr;
};

template <class Cornice>
class moduloControparte : public Cornice, public parteControparte {
public:
    using Cornice::Cornice;

protected:
    void mostraModulo(bool conFocus) override { mostraControparte(conFocus); }
    void nuovoModulo(bool conFocus) override { nuovaControparte(conFocus); }
    bool controllaModulo() override { return controllaControparte(); }
    bool scriviModulo(Recordset &rs, bool nuovo) override { return scriviControparte(rs, nuovo); }
    bool scriviCollegati(int, bool nuovo) override { return cp->registro(nuovo); }
    void dopoSalvataggio(bool nuovo) override { controparteSalvata(nuovo); }
    void salvataggioAnnullato(bool) override { cp->annullato(); }
    QStringList testiElemento(const Recordset &rs) override
    {
        return trasportatori() ? counterpart::testiTrasportatore(rs) : Cornice::testiElemento(rs);
    }
};
