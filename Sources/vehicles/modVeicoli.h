#pragma once
// The module windows docked below a vehicle sheet (AUT, ROT, FRA): RT-VEIC (waste
// received from third parties, child code 21), DR-VEIC (waste delivered to third
// parties, 22). Each is a family of the one module mechanism over ModVfu, with the
// modules of one waste code at a time: the code band (bandaCodici) chooses the code,
// which is part of the modules' parent filter (vfuID, rifCod), and a new code reloads
// the modules (moduleFrame::ricarica).
#include "moduleFrame.h"
#include "counterpart.h"
#include "mgBody.h"
#include "opGrids.h"

class QTabBar;

class bandaCodici;
class slxText;

class modVeicolo : public moduleFrame {
    Q_OBJECT
public:
    modVeicolo(const ModuleDescriptor &d, sheetDock *dock, bool ricevuti, QWidget *parent);

    // The descriptor every vehicle module starts from: ModVfu, key mvID, parent (vfuID,
    // rifCod) from idScheda and the window's chosen code.
    static ModuleDescriptor base(const QString &nome, int tipoMod);

    // Starts the window (avvia) and fills its code list, which chooses a code.
    void avviaConCodici();

    bandaCodici *banda = nullptr;
    QWidget *pagina = nullptr;   // the family's controls, below the code band

protected:
    void disponiCorpo(const QSize &size) override;
    virtual void disponiPagina(const QSize &size) = 0;
    // The controls that follow the code list being empty or not.
    virtual void abilitaLista(bool piena);
};

// The counterpart module windows RT-VEIC and DR-VEIC: the counterpart block, the
// quantity of the year with its unit, the navigator.
class modControparteVeicolo : public modVeicolo {
    Q_OBJECT
public:
    modControparteVeicolo(const ModuleDescriptor &d, sheetDock *dock, bool ricevuti, QWidget *parent);

    counterpart *cp = nullptr;
    slxLabel *sllQuantita = nullptr;   // sll(6)
    campiQuantita qta;                 // qtaMod

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool controllaModulo() override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    bool scriviCollegati(int id, bool nuovo) override;
    void dopoSalvataggio(bool nuovo) override;
    void salvataggioAnnullato(bool nuovo) override;
    void disponiPagina(const QSize &size) override;
    void abilitaLista(bool piena) override;

    void valida(QWidget *c, bool &cancel);

    // The top of the counterpart panels in `pagina` (DR: below its tab strip).
    int yControparte = 0;
};

// "Modulo RT-VEIC": the sheet's received codes only; origins "Privati" (one module per
// code, quantity only, shown first), "Italia", "Estero" (with the treatment type).
class RT_VEIC : public modControparteVeicolo {
    Q_OBJECT
public:
    explicit RT_VEIC(sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore();
    static RT_VEIC *apri(sheetDock *dock);

    // "Privati" clicked by the user: the code's private module when it has one, else a
    // new private module (nothing asked about the module that was shown).
    void sceltaPrivati();

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    void dopoSalvataggio(bool nuovo) override;

private:
    void bloccaLati();
};

// "Modulo DR-VEIC": recipients in Italy or abroad, on three pages: "Destinazione del
// rifiuto" (the counterpart block and the quantity), "Operazioni di recupero" and
// "Operazioni di smaltimento" (the operation grids of the descriptor's lists, stored in
// its operation table; their cells open once the module has been saved).
class DR_VEIC : public modControparteVeicolo {
    Q_OBJECT
public:
    explicit DR_VEIC(sheetDock *dock, QWidget *parent = nullptr);
    DR_VEIC(const ModuleDescriptor &d, sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore();
    static DR_VEIC *apri(sheetDock *dock);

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

// "Modulo TE-VEIC": the carriers of the code, listed above (by name, "[Nuovo]" last), each
// a fiscal code, a name and the quantity transported.
class TE_VEIC : public modVeicolo {
    Q_OBJECT
public:
    explicit TE_VEIC(sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore();
    static TE_VEIC *apri(sheetDock *dock);

    counterpart *cp = nullptr;
    campiQuantita qta;        // qtaMod
    slxText *tappo = nullptr;

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool controllaModulo() override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    bool scriviCollegati(int id, bool nuovo) override;
    void dopoSalvataggio(bool nuovo) override;
    void salvataggioAnnullato(bool nuovo) override;
    QStringList testiElemento(const Recordset &rs) override;
    void disponiPagina(const QSize &size) override;

private:
    void valida(QWidget *c, bool &cancel);
    void abilitaCodice(bool on);
};

// "Modulo MG-VEIC": the local unit's own recovery and disposal of the code, one module
// per code: the MG body over ModVfu / RecModVfu. No navigator and no "Nuovo modulo": a
// code without a module shows an empty one, saved on the first "Salva modulo".
class MG_VEIC : public modVeicolo {
    Q_OBJECT
public:
    explicit MG_VEIC(sheetDock *dock, QWidget *parent = nullptr);
    static ModuleDescriptor descrittore();
    static mgTabelle tabelle();
    static MG_VEIC *apri(sheetDock *dock);

    mgBody *body = nullptr;

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool controllaModulo() override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    bool scriviCollegati(int id, bool nuovo) override;
    void disponiPagina(const QSize &size) override;
};

// Registers the openers of the vehicle modules with the sheet dock (kind "VFU").
void registraModuliVeicoli();
