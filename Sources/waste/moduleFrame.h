#pragma once
// The one frame of every module window docked below a sheet (RIF RT, DR, TE, MG, RE
// and, through their descriptors, the vehicle, RAEE and packaging modules).
//
// A family derives from moduleFrame, builds its controls inside `corpo` in its
// constructor and fills the hooks (the protected virtuals below). Its opener shows it
// and starts it with apriAgganciato(new modDR(&dock)) (tests without a sheet call
// avvia() themselves):
//
//   class modDR : public moduleFrame {
//     modDR(sheetDock *dock) : moduleFrame(descrittoreDR(), dock) { costruisci(); }
//     void mostraModulo(bool conFocus) override;   // fill the controls from rs()
//     void nuovoModulo(bool conFocus) override;    // clear them for a new module
//     bool controllaModulo() override;             // the checks, with their messages
//     bool scriviModulo(Recordset &rs, bool nuovo) override; // the module's columns
//   };
//
// What the frame does:
// - Window: the title band `sllTitolo` (descriptor's `titolo`), the body `corpo`, the
//   bottom bar with "Salva modulo", "Nuovo modulo", "Elimina modulo" and "Chiudi"
//   (spread with equal gaps; the body above them scrolls when the window is lower than
//   its fields need, and a field that takes the focus is scrolled into sight), and one
//   slxForm (through the record window) whose save
//   button is the changed flag. Esc, "Chiudi" and the close box ask "Attenzione,
//   scheda modificata, vuoi salvarla?" when the module has changes (not while the
//   forms are all being closed); Yes saves and a refused save keeps the window open.
// - Docking: placed below the sheet by the sheetDock (sheetDock::colloca); at unload
//   the recordset is closed, the sheet enabled again and formAttivo set to 0
//   (dock->figlioChiuso(true)). Without a dock (tests) the window keeps its own size.
// - The short layout: corta() is true when the height the window got is below the
//   descriptor's `altezzaCortaTwips`.
// - Paging, by the descriptor's `stile`:
//   * Navigatore: `nav` ("Modulo n di m") and the list button `btnLista` (listMod with
//     `titoloLista`; the save question comes after the choice). Opening shows the last
//     module (none: a new module, caption `captionNuovo`). New modules are appended at
//     the end.
//   * ListaSopra: the list `lv` above the body, the last item "[Nuovo]"; clicking an
//     item asks first (askSave) and shows it; the id shown last is remembered for the
//     run per family (idRicordato) and selected at the next opening. The list is a Tab
//     stop that shows its focus (the module shown marked in the highlight colours while
//     it has it, in grey while not); the arrows move the mark, Enter shows the module
//     marked as a click does, and on the module shown goes on to its first field.
// - askSave(): when changed, "Attenzione, scheda modificata, vuoi salvarla?" (Yes, No,
//   Cancel). Yes saves (true only when written); No clears the changed flag at once
//   and goes on; Cancel stays.
// - salvaModulo(): true = written. controllaModulo() first; then in ONE Transaction the
//   module row (scriviModulo), the operation rows and the register row
//   (scriviCollegati); any failure rolls all of it back, shows the error box, keeps the
//   changed flag and leaves the list, the navigator and idModulo() as they were. The
//   file in use by another program, at the start of the transaction or at its COMMIT, is
//   asked about there ("Riprova" goes on with the work kept, "Annulla" is such a failure).
// - eliminaModulo(): asks "Elimino <testoElimina>" / "sei sicuro?"; deletes the row
//   (the database cascades) and repositions: the last one deleted shows the previous,
//   any other the next one at the same position, none left a new module without any
//   question (pending changes of the deleted module are dropped, nothing written).
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include "moduleDescriptor.h"
#include "recordset.h"
#include "sheetDock.h"

class corpoScorrevole;
class QTreeWidget;
class QTreeWidgetItem;
class hNav;
class slxButton;
class slxForm;
class slxLabel;
class recordWindow;

class moduleFrame : public QWidget {
    Q_OBJECT
    friend class counterpart;   // the counterpart block moves between modules
public:
    moduleFrame(const ModuleDescriptor &descrittore, sheetDock *dock, QWidget *parent = nullptr);
    ~moduleFrame() override;

    // ---- what the window is made of ---------------------------------------------------
    const ModuleDescriptor &descrittore() const { return d_; }
    sheetDock *dock() const { return dock_; }
    recordWindow *record() const { return rw_; }
    slxForm *form() const;
    Recordset &rs();               // the modules of the sheet; its current row is shown

    slxLabel *sllTitolo = nullptr; // the title band
    QWidget *corpo = nullptr;      // the family's controls go here
    slxLabel *sllBottoni = nullptr;// the bottom bar
    slxButton *btnSalva = nullptr; // "Salva modulo" (the changed flag)
    slxButton *btnNuovo = nullptr; // "Nuovo modulo"
    slxButton *btnElimina = nullptr; // "Elimina modulo"
    slxButton *btnChiudi = nullptr;  // "Chiudi"
    // Navigatore: the navigator and the list button; created in `corpo`, the family
    // places them (it may reparent them into one of its panels).
    hNav *nav = nullptr;
    slxButton *btnLista = nullptr;
    // ListaSopra: the list of the modules, above `corpo`.
    QTreeWidget *lv = nullptr;
    // ListaSopra: `corpo` stands right above the bottom bar and the list takes the rest.
    // True: the body is as high as its fields need, so that it never scrolls while the
    // list has room; false: the two share the room.
    bool corpoAMisura = false;
    // The size a window without a sheet takes at avvia() when none was given (tests).
    static QSize dimensioneSenzaDock;

    // ---- state ---------------------------------------------------------------------------
    int idModulo() const { return idModulo_; }   // 0 while a new module is entered
    bool caricamento() const { return caricamento_; }
    bool modificato() const;
    void segnaModifica();          // enables "Salva modulo" (unless `caricamento`)
    void azzeraModifica();         // disables it: the changes are dropped
    bool corta() const { return corta_; }
    bool avviata() const { return avviata_; }
    int altezzaTwips() const { return altezzaTwips_; }

    // ---- lifecycle -------------------------------------------------------------------------
    // Reads what the window shows (leggiAllApertura), then shows it in the main window's
    // work area (a sub-window with a fixed frame; without a main window on its own), starts
    // it (avvia) and completes its opening (completaApertura). Returns it; nullptr when a
    // read failed (told in place, once, its own construction's reads included): no window
    // is shown, or the one shown is closed before this returns, asking nothing, and the
    // window is gone; never closed under its own opening by a later box.
    static moduleFrame *apriAgganciato(moduleFrame *window);
    // Places the window, opens the modules and shows the first one to show. Called by the
    // family's constructor once its controls exist.
    void avvia();
    // Opens the modules again with the descriptor's current parent values (a family whose
    // parent includes a choice of its own, such as the waste code of the vehicle
    // modules): the modules added in the session are forgotten, the list (ListaSopra) or
    // the navigator (Navigatore) is reloaded and the remembered or last module is shown,
    // a new one when there is none. The caller asks the save question first. False when
    // the modules could not be read (told in place): those shown before stay.
    bool ricarica();
    // The pending-change question before leaving the module shown: true to go on.
    bool askSave();
    // Saves the module shown; true when it was written.
    bool salvaModulo();
    // "Nuovo modulo": askSave, then a new module (with the focus).
    void comandoNuovo();
    // "Elimina modulo".
    void eliminaModulo();
    // "Chiudi": closes with the close question; true when the window closed.
    bool chiudi();
    // The window just opened takes the keyboard: the first field of its body gets the
    // focus (slxForm::primoCampo), unless one of its fields has it already; with no field to
    // type in (a code module of a sheet without codes), "Chiudi" has it.
    void fuocoAllApertura();
    // A read of what the window shows (its modules, the rows of the module shown, the
    // codes of its grids) failed, and was told: the window never shows the module without
    // them, nor lets a save store it so. It closes once the event under way is over,
    // without a question (the module's changes were asked about before the read); while it
    // opens, the one that opens it closes it once the opening is over (apriAgganciato, or
    // the end of avvia).
    void letturaFallita();

    // ---- paging ------------------------------------------------------------------------------
    // Navigatore: moves as navigator button `bottone` (0 first, 1 previous, 2 next, 3
    // last), asking first; false when it stayed.
    bool sposta(int bottone);
    // Shows the module at `posizione` (1-based, in the recordset's order); with `chiedi`
    // the save question comes first (false: it stayed). Used by the list choices.
    bool vaiAPosizione(int posizione, bool chiedi);
    // Navigatore: the module list (listMod); the family may replace it (MG's panel).
    virtual void apriLista();
    // A way out that reads the file before its question (a module of the list, the list of
    // the modules): the form's first step before it asks (slxForm::primaDellaDomanda: a code
    // typed over the module's own given back), so that every box of the road, "File in uso"
    // first, stands over the module as the question does; false: the road goes no further.
    // When the road stops before its question, restaDopoStrada puts back what it changed.
    // The navigator's road and the list's begin before this step (slxForm::Giro): where the
    // user was is recorded as he left it, not as the step shows it.
    bool primaDellaStrada();
    void restaDopoStrada();
    // ListaSopra: shows the item (asking first, unless `chiedi` is false: a road that has
    // asked already, or that drops what the module held); false when it stayed.
    bool mostraElemento(QTreeWidgetItem *item, bool chiedi = true);
    QTreeWidgetItem *elementoNuovo() const;      // "[Nuovo]"
    QTreeWidgetItem *elementoCorrente() const;   // the item shown
    QTreeWidgetItem *elementoDi(int id) const;   // the item of module `id`
    // ListaSopra: "[Nuovo]" becomes the current item without emptying the controls
    // (TE: a typed code that no listed module holds).
    void selezionaNuovoSenzaSvuotare();
    // Refreshes the texts of the item of the module shown (after a save).
    void aggiornaElemento();

    // The id shown last by a family (ListaSopra), for the run; tests reset it.
    static int idRicordato(const QString &nome);
    static void ricordaId(const QString &nome, int id);
    static void dimenticaIdRicordati();

    // The list marker.
    static const QString testoNuovoElemento;   // "[Nuovo]"

signals:
    // After a module was shown, a new one started, saved or deleted (tests, families).
    void moduloMostrato(int idModulo);
    void moduloSalvato(int idModulo, bool nuovo);
    void moduloEliminato(int idModulo);

protected:
    // ---- hooks of the family ---------------------------------------------------------------
    // What the window reads before it shows (apriAgganciato): its modules; a family adds
    // what it reads of its own (the codes of the code band). False: not read (told).
    virtual bool leggiAllApertura();
    // The last step of an opening by apriAgganciato, the window started (the code band
    // fills its list and shows the modules of its code). False: not read (told).
    virtual bool completaApertura();
    // Fill the controls from the current row of rs(); with conFocus the focus goes where
    // the family wants it. Called with caricamento() true.
    virtual void mostraModulo(bool conFocus) = 0;
    // Clear the controls for a new module. Called with caricamento() true.
    virtual void nuovoModulo(bool conFocus) = 0;
    // The checks before a save: on the first failure the message, the focus, false.
    virtual bool controllaModulo() = 0;
    // Sets the module's columns on the row being written (added when `nuovo`; the parent
    // and tipoMod columns are set by the frame). False: a value was refused.
    virtual bool scriviModulo(Recordset &rs, bool nuovo) = 0;
    // Inside the same transaction, after the module row was written and its key read:
    // the operation rows and the register row. False rolls the whole save back (the
    // family leaves the error in Err() or shows nothing: the frame shows the error box).
    virtual bool scriviCollegati(int id, bool nuovo);
    // After a committed save (the family's own state: dittaTrovata, the side fixed, the
    // focus ...).
    virtual void dopoSalvataggio(bool nuovo);
    // A save that failed after the family's columns were set (the transaction rolled
    // back): the family undoes what it prepared for after the commit.
    virtual void salvataggioAnnullato(bool nuovo);
    // After a committed delete, before the next module is shown.
    virtual void dopoEliminazione(int idEliminato);
    // ListaSopra: the texts of a module's item, one per header of `colonneLista` (the
    // number column is filled by the frame) and its tag (RE: the duplicate key).
    virtual QStringList testiElemento(const Recordset &rs);
    virtual QString etichettaElemento(const Recordset &rs);
    // Lays out the family's controls in `corpo` (its size in pixels). The frame calls it
    // with the room the body has; when the fields reach lower than that, again with the
    // body as high as they need (it then scrolls).
    virtual void disponiCorpo(const QSize &size);
    // Lays the body out again (the family's panels changed, a side shown or hidden):
    // through disponiCorpo, the body scrolling when its fields need more room.
    void ridisponi();
    // Whether the row at the recordset's current position is listed (ListaSopra); RE
    // lists every row.
    virtual bool elencabile(const Recordset &rs);

    // The frame's own steps, callable by the family.
    void mostraCorrente(bool conFocus);  // mostraModulo within caricamento, buttons set
    void iniziaNuovo(bool conFocus);     // nuovoModulo within caricamento, buttons set
    // A new module started by the family itself (a typed fiscal code): idModulo 0, the
    // navigator's caption, the buttons of a new module; the controls are the family's.
    void statoNuovo();
    void setCaricamento(bool on) { caricamento_ = on; }
    void setIdModulo(int id) { idModulo_ = id; }
    // Errors of the family's writes: the error box of the program.
    static void mostraErrore(const QString &testo);

    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Tab and Shift+Tab go through the fields in the order a user reads them, in every
    // layout the family takes (ordineTab), then the buttons of the bar.
    bool focusNextPrevChild(bool avanti) override;

private:
    void costruisci();
    void disponi();
    void caricaLista();
    void aggiungiNuovoElemento();
    void numera();
    void impostaBottoni();
    QString sqlSessione() const;
    // The modules of the descriptor's parent read (recordWindow::leggi); false when they
    // could not be (told), the rows read before kept.
    bool leggiModuli();
    bool ripristinaDopoErrore(const Value &chiavePrima, int navMax, int navValue, const QString &navCaption);
    void onUnload();

    corpoScorrevole *scorrimento_ = nullptr;   // around `corpo`
    ModuleDescriptor d_;
    QPointer<sheetDock> dock_;
    recordWindow *rw_ = nullptr;
    int idModulo_ = 0;
    bool caricamento_ = false;
    bool corta_ = false;
    int altezzaTwips_ = 0;
    bool avviata_ = false;
    // The window is being built and opened (construction, avvia, apriAgganciato): a read
    // that fails meanwhile only marks it (fallita_), for the one opening it to close it.
    int apertura_ = 1;
    bool fallita_ = false;
    bool moduliLetti_ = false;   // the modules read before the window showed
    void chiudiDopoLettura();
    void avviaModuli();
    QString chiaveCorrente_;       // ListaSopra: the key of the item shown
    bool richiestaSpostamento_ = false;   // the navigator asked for its move (its file was read)
    QList<int> aggiuntiSessione_;  // ids added since the window opened (kept at the end)
};
