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
// Built on recordWindow (recordset, navigator, save questions, delete, closing) and
// sheetDock (modules, list and tree docked below the sheet, child codes 1-5, 80, 90).
// The module windows register their openers with sheetDock::registraModulo("RIF", ...).
#include <QWidget>
#include <QString>
#include <vector>

class QCheckBox;
class slxText;
class slxLabel;
class slxButton;
class comboKgt;
class hNav;
class slxForm;
class recordWindow;
class sheetDock;

class SezRif : public QWidget {
    Q_OBJECT
public:
    explicit SezRif(QWidget *parent = nullptr);
    ~SezRif() override;

    // Opens the sheet in the work area (the opener of form id 4) on the sheets of the
    // current declaration.
    static SezRif *apri();

    static const QString titolo;         // "Scheda RIF - Rifiuti"
    int HelpContextID = 4;
    static const QString msgNuova;       // "Nuova scheda RIF"
    static const QString msgCodice;      // "Attenzione, codice rifiuto obbligatorio."
    static const QString titoloLista;    // "Lista delle schede RIF inserite"
    // The stock heading with "aaaa" replaced by the declaration year.
    static QString intestazioneGiacenza(int anno);
    // The notice shown before module MG ("" for codes that need none).
    static QString avvisoImballaggiRaee(const QString &codice);

    slxLabel *sllTestata = nullptr;      // the header: code, description, list, tree, navigator
    slxLabel *sllStato = nullptr;        // "STATO FISICO" (the first band below the header)
    std::vector<slxLabel *> bande;       // origin, transport, destination, operations
    slxLabel *sllBottoni = nullptr;      // the bottom band: save, new, delete, close
    slxLabel *lblGiacenza = nullptr;     // the stock heading
    hNav *nav = nullptr;
    std::vector<slxText *> slt;          // 0 .. 10
    std::vector<QCheckBox *> chk;        // 0 .. 6
    std::vector<comboKgt *> kgt;         // 0 .. 8
    std::vector<slxButton *> slb;        // 0 .. 10

    recordWindow *scheda() const { return rw_; }
    sheetDock *dock() const { return dock_; }
    slxForm *form() const;
    bool modificata() const;
    int idRifCorrente() const { return idRifCorrente_; }
    QString codRifCorrente() const { return codRifCorrente_; }
    QString sqlLista() const { return sqlLista_; }

    // What the buttons do, callable as their clicks (index of slb).
    void comando(int index);
    // The exit check of the code field (its Validate); false when it keeps the focus.
    bool validaCodice();
    // Opens the child with this code (1-5 modules, 80 list, 90 tree); false when
    // nothing opened.
    bool apriModulo(int code);

    enum class Esito { Salvata, Rifiutata, Fallita };
    Esito salvaScheda();
    bool askSave();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void costruisci();
    void disponi();
    void carica();
    void mostraScheda();
    void nuovaScheda(int modo);
    void cercaScheda();
    void posizionaScheda();
    bool controllaScheda();
    void eliminaScheda();
    void segnaModifica();
    void abilitaModuli(bool on);
    void dopoSelettore(int code);
    void pubblica();

    recordWindow *rw_ = nullptr;
    sheetDock *dock_ = nullptr;
    int idRifCorrente_ = 0;
    QString codRifCorrente_;
    QString sqlLista_;
    bool caricamento_ = false;
};
