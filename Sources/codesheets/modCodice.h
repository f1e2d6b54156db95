#pragma once
// The module windows docked below a sheet whose modules hang on a waste code: RT
// (waste received from third parties), DR (delivered to third parties), TE (carriers)
// and MG (the local unit's own operations). One set of classes serves the vehicle
// sheets (RT-, DR-, TE-, MG-VEIC over ModVfu), the RAEE sheets (-RAEE over ModRaee)
// and the packaging sheet (-IMB over ModImb): a family (codicimod::Famiglia: tables,
// code-list rules, palette) plus a descriptor per window, which starts from the
// window's own (RT_CODICE::descrittore, ...) and adds the family's texts. The modules of one waste
// code are shown at a time: the code band (bandaCodici) chooses the code (and, in the
// packaging RT, its group), which is part of the modules' parent filter (sheet key,
// rifCod[, mbFlag]), and a new code reloads the modules (moduleFrame::ricarica).
#include "moduloControparte.h"
#include "mgWindow.h"
#include "opGrids.h"
#include "codiciModulo.h"
#include <QPointer>

class QAbstractButton;
class QTabBar;
class QRadioButton;

class bandaCodici;
class slxText;
class slxGrid;

class modCodice : public moduleFrame {
    Q_OBJECT
public:
    modCodice(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, bool ricevuti, QWidget *parent);

    // The descriptor every module of a family starts from: the family's module table and
    // key, parent (sheet key, rifCod) from idScheda and the window's chosen code (with
    // the group column too when the family keeps one and `conGruppo`), the caption
    // "Modulo <nome>". RT and DR add their list's title "Lista dei moduli <nome>", MG the
    // delete question's "modulo <nome>".
    static ModuleDescriptor base(const codicimod::Famiglia &famiglia, const QString &nome, int tipoMod, bool conGruppo = false);

    const codicimod::Famiglia &famiglia() const { return famiglia_; }
    // Gives the family's grid colours to operation grids, their description cells too
    // (also those of rows already there).
    void coloraGriglie(griglieOperazioni *ops) const;

    // Starts the window (avvia) and fills its code list, which chooses a code.
    void avviaConCodici();
    // Shows the window below the dock's sheet (apriAgganciato: its codes and modules read
    // first, its code list filled last); nullptr when they could not be read (told).
    static QWidget *apriConCodici(modCodice *finestra);

    bandaCodici *banda = nullptr;
    QWidget *pagina = nullptr;   // the family's controls, below the code band

protected:
    // The codes of the band, then the modules.
    bool leggiAllApertura() override;
    // The code list filled: the modules of its code shown.
    bool completaApertura() override;
    void disponiCorpo(const QSize &size) override;
    virtual void disponiPagina(const QSize &size) = 0;
    // The controls that follow the code list being empty or not; an empty list also
    // clears the edit area (a new, unchanged module), so nothing stale can be saved.
    virtual void abilitaLista(bool piena);

private:
    void applicaPalette();
    const codicimod::Famiglia &famiglia_;
};

// The counterpart module windows RT and DR: the counterpart block, the
// quantity of the year with its unit (qta: qtaMod), the navigator.
class modControparteCodice : public moduloControparte<modCodice> {
    Q_OBJECT
public:
    modControparteCodice(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, bool ricevuti,
                          QWidget *parent);

    slxLabel *sllQuantita = nullptr;   // sll(6)

protected:
    void disponiPagina(const QSize &size) override;

    // The top of the counterpart panels in `pagina` (DR: below its tab strip).
    int yControparte = 0;
};

// "Modulo RT-...": the sheet's received codes only; origins "Privati" (one module per
// code, quantity only, shown first), "Italia", "Estero" (with the treatment type).
//
// With the descriptor's `soggetti` (RT-RAEE) a subject strip stands above the origins:
// "Impresa o ente" (Privati 0), "Privati" (-1) and "Distributori" (2); the origin
// strip then offers "Italia" and "Estero" only.
class RT_CODICE : public modControparteCodice {
    Q_OBJECT
public:
    RT_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent = nullptr);
    // The window's descriptor on a family, named `nome`; the family adds its child code,
    // caption, titles and help.
    static ModuleDescriptor descrittore(const codicimod::Famiglia &famiglia, const QString &nome, bool conGruppo = false);

    // "Privati" clicked by the user: the code's private module when it has one, else a
    // new private module (nothing asked about the module that was shown).
    void sceltaPrivati();

    // The subject strip (with `soggetti`): 0 "Impresa o ente", 1 "Privati", 2
    // "Distributori".
    slxLabel *sllSoggetto = nullptr;
    QRadioButton *optSoggetto[3] = {nullptr, nullptr, nullptr};
    int soggetto() const { return soggetto_; }
    // A click on a subject, as the user's.
    void sceltaSoggetto(int indice);

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    void dopoSalvataggio(bool nuovo) override;
    void disponiPagina(const QSize &size) override;

private:
    void bloccaLati();
    void mostraSoggetto(int indice);
    int soggetto_ = 0;
};

// "Modulo DR-...": recipients in Italy or abroad, on three pages: "Destinazione del
// rifiuto" (the counterpart block and the quantity), "Operazioni di recupero" and
// "Operazioni di smaltimento" (the operation grids of the descriptor's lists, stored in
// its operation table; their cells open once the module has been saved).
class DR_CODICE : public modControparteCodice {
    Q_OBJECT
public:
    DR_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore(const codicimod::Famiglia &famiglia, const QString &nome);

    QTabBar *ts = nullptr;
    griglieOperazioni *ops = nullptr;
    int paginaCorrente() const { return pagina_; } // 0 destination, 1 recovery, 2 disposal
    // Brings the first page forward unless it is shown.
    void mostraPrimoTab();
    static const QString testoTab[3];

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool scriviCollegati(int id, bool nuovo) override;
    void dopoSalvataggio(bool nuovo) override;
    void disponiPagina(const QSize &size) override;

private:
    void costruisciPagine();
    void mostraPagina(int indice);
    oprows::Tabella tabellaRighe() const;
    int pagina_ = 0;
};

// "Modulo TE-...": the carriers of the code, listed above (by name, "[Nuovo]" last), each
// a fiscal code, a name and the quantity transported (qta: qtaMod). A carrier just added
// keeps its code field open.
class TE_CODICE : public moduloControparte<modCodice> {
    Q_OBJECT
public:
    TE_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore(const codicimod::Famiglia &famiglia, const QString &nome);

protected:
    void disponiPagina(const QSize &size) override;
};

// "Modulo MG-...": the local unit's own recovery and disposal of the code, one module
// per code: the MG body over the family's modules and operation rows. No navigator and no "Nuovo modulo": a
// code without a module shows an empty one, saved on the first "Salva modulo".
class MG_CODICE : public moduloMG<modCodice> {
    Q_OBJECT
public:
    MG_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore(const codicimod::Famiglia &famiglia, const QString &nome);
    static mgTabelle tabelle(const codicimod::Famiglia &famiglia);

protected:
    void disponiCorpo(const QSize &size) override;
    void disponiPagina(const QSize &size) override;
};

// A family's four module windows: its table and the descriptor of each window, the DR
// window being the family's own where it has one. Each family publishes one, made of its
// functions (moduliVeicoli::finestre, ...), which both its registration and the tests
// build the windows with.
template <class DR = DR_CODICE>
struct finestreCodice {
    const codicimod::Famiglia &(*famiglia)();
    ModuleDescriptor (*rt)();
    ModuleDescriptor (*dr)();
    ModuleDescriptor (*te)();
    ModuleDescriptor (*mg)();

    // The windows, built and not yet started (tests start them with avviaConCodici).
    RT_CODICE *nuovoRT(sheetDock *dock, QWidget *parent = nullptr) const { return new RT_CODICE(famiglia(), rt(), dock, parent); }
    DR *nuovoDR(sheetDock *dock, QWidget *parent = nullptr) const { return new DR(famiglia(), dr(), dock, parent); }
    TE_CODICE *nuovoTE(sheetDock *dock, QWidget *parent = nullptr) const { return new TE_CODICE(famiglia(), te(), dock, parent); }
    MG_CODICE *nuovoMG(sheetDock *dock, QWidget *parent = nullptr) const { return new MG_CODICE(famiglia(), mg(), dock, parent); }
};

// Registers the four module windows of a family with the sheets' dock: RT, DR, TE and MG
// under the codes primo .. primo + 3, each shown below the sheet with its code list
// filled.
template <class DR>
void registraModuliCodice(const finestreCodice<DR> &f, int primo)
{
    const QString tipo = f.famiglia().tipoScheda;
    sheetDock::registraModulo(tipo, primo, [f](sheetDock &d, int) { return modCodice::apriConCodici(f.nuovoRT(&d)); });
    sheetDock::registraModulo(tipo, primo + 1, [f](sheetDock &d, int) { return modCodice::apriConCodici(f.nuovoDR(&d)); });
    sheetDock::registraModulo(tipo, primo + 2, [f](sheetDock &d, int) { return modCodice::apriConCodici(f.nuovoTE(&d)); });
    sheetDock::registraModulo(tipo, primo + 3, [f](sheetDock &d, int) { return modCodice::apriConCodici(f.nuovoMG(&d)); });
}
