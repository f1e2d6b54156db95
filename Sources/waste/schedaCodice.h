#pragma once
// What the waste sheet RIF and the intermediation sheet INT share, written once: a
// sheet per waste code of the current declaration, shown one at a time in code order
// behind the navigator, with
// - the code panel `sllTestata`: the code field slt[0] (digits, 6 characters,
//   required), the list of the sheets slb[0] and the waste catalogue tree slb[1], the
//   navigator and the catalogue description slt[1];
// - the physical states `sllStato` ("STATO FISICO", chk[0..6], Yes/No columns written
//   -1/0 and read `<> 0`);
// - the code entry: a code typed is looked up in the catalogue and tested by the
//   waste-code filter; a changed sheet asks its question first (Cancel puts the
//   accepted code back); an accepted code leads to the sheet that has it (after the
//   duplicate question) or to a new sheet with it;
// - the record window (recordset, navigator, save question, delete, closing) and the
//   dock (modules, list and tree docked below the sheet).
//
// A new sheet stores the accepted code (codCorrente), never the text of the field: a
// sheet without an accepted code is refused with the code field's message.
//
// The kind of sheet gives its texts and codes in a Tipo; the derived window adds its
// own controls (quantities, module buttons, bottom bar) and fills the hooks.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>
#include "recordset.h"

class QCheckBox;
class slxText;
class slxLabel;
class slxButton;
class hNav;
class slxForm;
class recordWindow;
class sheetDock;

class schedaCodice : public QWidget {
    Q_OBJECT
public:
    // What tells one kind of sheet from the other.
    struct Tipo {
        QString sigla;             // "RIF", "INT": the module openers of sheetDock
        int formId = 0;            // 4, 5
        QString tabella;           // "SezRif", "SezInt"
        QString chiave;            // "RifID", "IntID"
        QString testoNav;          // "Scheda RIF"
        QString msgNuova;          // "Nuova scheda RIF"
        QString titoloLista;       // "Lista delle schede RIF inserite"
        QString suggerimentoLista; // "Apre lista delle schede RIF inserite"
        QString msgPresente;       // the duplicate question
        QString testoElimina;      // after "Elimino "
        int codiceLista = 80;      // child codes of the list and the tree
        int codiceAlbero = 90;
        int immagineLista = 4;
    };

    static const QString msgCodice;      // "Attenzione, codice rifiuto obbligatorio."
    static const QString msgStato;       // "Attenzione, selezionare almeno uno "STATO FISICO""

    schedaCodice(const Tipo &tipo, QWidget *parent = nullptr);
    ~schedaCodice() override;

    const Tipo &tipo() const { return tipo_; }

    slxLabel *sllTestata = nullptr;      // code, description, list, tree, navigator
    slxLabel *sllStato = nullptr;        // "STATO FISICO"
    hNav *nav = nullptr;
    std::vector<slxText *> slt;          // 0 code, 1 description, then the window's
    std::vector<QCheckBox *> chk;        // 0 .. 6
    std::vector<slxButton *> slb;        // 0 list, 1 tree, then the window's

    recordWindow *scheda() const { return rw_; }
    sheetDock *dock() const { return dock_; }
    slxForm *form() const;
    bool modificata() const;
    int idCorrente() const { return idCorrente_; }
    QString codCorrente() const { return codCorrente_; }
    QString sqlLista() const { return sqlLista_; }

    // The exit check of the code field (its Validate); false when it keeps the focus.
    bool validaCodice();

    enum class Esito { Salvata, Rifiutata, Fallita };
    Esito salvaScheda();
    bool askSave();

protected:
    // Tab and Shift+Tab go through the fields in the order a user reads them
    // (ordineTab), then the buttons.
    bool focusNextPrevChild(bool avanti) override;
    // ---- hooks of the window ----------------------------------------------------------
    // The window's checks in their order (message, focus); false refuses the save.
    virtual bool controllaScheda() = 0;
    // The window's own columns of the row being written (the states and, for a new
    // row, saID and rifCod are set here). False: a value was refused.
    virtual bool scriviAltro(Recordset &rs);
    // After the common part of showing a row / starting a new sheet.
    virtual void mostraAltro() {}
    virtual void nuovaAltro() {}
    // The module buttons (and "Elimina scheda") of a saved sheet.
    virtual void abilitaModuli(bool on) = 0;
    // The sheet shown or saved is the current one of its kind (qubClass).
    virtual void pubblicaId() = 0;

    // ---- the shared steps ---------------------------------------------------------------
    // Builds the code panel and the states (call first in the window's constructor),
    // then the record window and the dock (call once the window's controls exist).
    void costruisciTestata();
    void costruisciScheda();
    // Places the code panel at `y` for width `w`; returns its height.
    int disponiTestata(int y, int w);
    // Places the states at `y` for width `w`; returns their height.
    int disponiStato(int y, int w);
    // Places the bottom bar `barra` at `y` for width `w`: the first button (the save) at
    // the left margin, `chiudi` at the same margin from the right, the other two at equal
    // gaps between them; the buttons all have the first one's size.
    void disponiBottoni(QWidget *barra, int y, int w, int altezza, QWidget *primo, QWidget *secondo,
                        QWidget *terzo, QWidget *chiudi);
    // Shows the window in the main window's work area with its own picture, sized to its
    // dock, then opens the sheets of the current declaration on `ricordato`. False when
    // they could not be read (told, or "Annulla" at the file in use): the window has
    // closed again, never showing a stored sheet as a new one.
    bool mostraNelFrame(int ricordato);
    // Opens the sheets of the current declaration, the remembered one shown; false when
    // they could not be read (told in place), nothing shown.
    bool caricaSchede(int ricordato);
    void mostraScheda();
    void nuovaScheda(int modo);
    void cercaScheda();
    void posizionaScheda();
    bool controllaCodice();   // the code check of controllaScheda
    bool controllaStato();    // the states check of controllaScheda
    void eliminaScheda();
    void segnaModifica();
    // The list (codiceLista), the tree (codiceAlbero) or a module registered for the
    // kind; false when nothing opened.
    bool apriFiglio(int code);
    void dopoSelettore(int code);
    void setCaricamento(bool on) { caricamento_ = on; }
    bool caricamento() const { return caricamento_; }

    bool eventFilter(QObject *o, QEvent *e) override;

    recordWindow *rw_ = nullptr;
    sheetDock *dock_ = nullptr;
    int idCorrente_ = 0;
    QString codCorrente_;
    QString sqlLista_;

private:
    Tipo tipo_;
    bool caricamento_ = false;
    QPointer<QWidget> fuocoAlSelettore_;   // the control typed when a list or the table opened
};
