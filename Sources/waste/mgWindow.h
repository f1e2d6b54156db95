#pragma once
// "Modulo MG" (MG_SP, child code 4 of the waste sheet RIF): the management operations
// that the declaring local unit carries out itself on the waste of one sheet. Any
// number of MG modules per sheet, each a ModRif row with tipoMod 4 under the sheet's
// RifID and its RecRif operation rows.
//
// Built on the module frame (docking, bottom bar, changed flag, save in one
// transaction, delete, close question) with the MG body (tabs, grids, landfill, stock,
// check) over the ModRif/RecRif table set. Its own: the plant type `Impianto` (stored
// in `Privati`), the navigator "Modulo MG" and the list panel "Elenco dei moduli MG"
// that replaces the module list of the other modules.
//
// The sheet opens it through sheetDock::registraModulo("RIF", 4, ...), which
// registraModuloMG() fills.
#include "moduleFrame.h"
#include "mgBody.h"

class QComboBox;
class QFrame;
class QTreeWidget;
class QTreeWidgetItem;

// Registers the opener of the MG module with the waste sheet RIF.
void registraModuloMG();

// The MG body of an MG window (the RIF one and those of a waste code) with the steps
// the frame's hooks run over it.
class parteMG {
public:
    mgBody *body = nullptr;

protected:
    parteMG() = default;
    ~parteMG() = default;

    // Takes `corpo` as the window's body: its changes mark the module changed, it gets
    // the window's help and its code lists; the form checks its fields first, the other
    // controls as the form says.
    void usaCorpoMG(moduleFrame *finestra, mgBody *corpo);
    void mostraMG();
    // The operation rows, inside the save's transaction once the module row was written
    // under `id`: false with the error left in Err(), for the frame to show.
    bool scriviRigheMG(int id);

private:
    moduleFrame *finestra_ = nullptr;
};

// An MG window on a frame: the module is the MG body (shown, new, check, columns,
// operation rows); the window adds what is its own.
template <class Cornice>
class moduloMG : public Cornice, public parteMG {
public:
    using Cornice::Cornice;

protected:
    void mostraModulo(bool) override { mostraMG(); }
    void nuovoModulo(bool) override { body->nuovoModulo(); }
    bool controllaModulo() override { return body->controlla(this->idModulo() != 0); }
    bool scriviModulo(Recordset &rs, bool) override { return body->scriviColonne(rs); }
    bool scriviCollegati(int id, bool) override { return scriviRigheMG(id); }
};

class MG_SP : public moduloMG<moduleFrame> {
    Q_OBJECT
public:
    explicit MG_SP(sheetDock *dock, QWidget *parent = nullptr);
    ~MG_SP() override;

    // The window docked below the sheet of `dock`, shown and started.
    static MG_SP *apri(sheetDock *dock);

    // The family: the waste sheet's MG modules.
    static ModuleDescriptor descrittoreMG();
    // Plant types `tipoImpianto`: code and text, in list order (the empty entry first).
    struct VoceImpianto { int codice; QString testo; };
    static const QList<VoceImpianto> &impianti();

    // ---- controls -----------------------------------------------------------------------
    slxLabel *lblImpianto = nullptr;
    QComboBox *Impianto = nullptr;
    QFrame *panList = nullptr;          // "Elenco dei moduli MG"
    QTreeWidget *lvMG = nullptr;        // its list: "Tipologia impianto", "Nr."
    slxButton *slbSeleziona = nullptr;  // "Seleziona"
    slxButton *slbChiudiLista = nullptr;// "Chiudi" of the list panel

    static const QString titoloPannello; // "Elenco dei moduli MG"

    // ---- plant types ----------------------------------------------------------------------
    void aggiungiImpianto(const QString &testo, int codice);
    int codiceImpianto() const;
    void selezionaImpianto(qint64 codice);
    QString descImpianto(qint64 codice) const;

    // ---- the list panel ---------------------------------------------------------------------
    // The list button: shows the panel (nothing without stored modules).
    void apriLista() override;
    // "Seleziona" (also a double click and Enter in the list).
    void seleziona();
    // "Chiudi" of the panel (also Esc in the list once the window's close was refused).
    void chiudiLista();
    bool listaAperta() const;

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    void dopoSalvataggio(bool nuovo) override;
    void dopoEliminazione(int idEliminato) override;
    void disponiCorpo(const QSize &size) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void costruisci();
    void riempiLista();
    void riabilitaForm();
    void disponiPannello();

    mgTabelle tabelle_;
    bool listaPronta_ = false;
    bool modificatoInLista_ = false;
};
