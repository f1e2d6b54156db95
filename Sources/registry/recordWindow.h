#pragma once
// The record window: what every sheet and module that pages through rows of one table
// repeats, written once. A window (a QWidget shown in the work area, or docked below a
// sheet) creates one recordWindow with its navigator; the recordWindow creates the
// window's slxForm and owns the updatable recordset of the rows shown.
//
//   auto *rw = new recordWindow(this, nav);
//   rw->mostra = [this] { ...fill the controls from rw->rs... };
//   rw->nuova  = [this] { ...start a new entry (no rows)... };
//   rw->form()->save = [this] { return !salvaScheda(); };   // true = written
//   rw->carica(db->qubCnn, "SELECT * FROM T WHERE (x = ?) ORDER BY id", {x}, "T", "id", idRicordato);
//
// What it does:
// - Opening: the rows are read into `rs` (openTable: bound parameters, updatable by
//   the key). carica() shows the row whose key is the remembered id, else the last
//   row; with no rows it calls `nuova`. The navigator reads "<Text> n di m".
// - Navigator: a move first runs the exit check of the field being left (when
//   `navigatorValida`), then the save question (askSave); Yes saves and moves only
//   when the save wrote the row, No moves dropping the changes, Cancel stays. The
//   recordset moves from the row it is on after the question (a save may have added
//   one), never beyond the first or the last row; the navigator's position is set
//   from the recordset, and `mostra` runs, then `dopoSpostamento`.
// - Saving: scrivi() adds (nuovo) or updates the current row with the columns the
//   window sets, re-reads it and gives its key. A write that fails (a database error,
//   a file that cannot be written, a connection closed or reopened on another file
//   since the rows were read) shows the error box ("Salvataggio non riuscito", with the
//   reason in Italian) and changes nothing: the window
//   keeps its values and its changed flag, the recordset stays on the row shown, and
//   nothing is ever written again behind the user's back. The file in use by another
//   program is asked about where the save stands ("Riprova" writes the same row, once;
//   "Annulla" is such a failure, told by that box alone). aggiunta() puts an added
//   row at the end of the navigator (rows added stay at the end until the next
//   opening).
// - Deleting: elimina() deletes the current row with one statement (the database
//   cascades to its children) and places the recordset on the row to show next: the
//   previous one when the last was deleted, else the next one at the same position.
//   The file in use by another program is asked about ("Riprova" deletes the row once,
//   "Annulla" deletes nothing); a delete that fails otherwise shows the error box
//   ("Eliminazione non riuscita", with the reason); either leaves the row in the table
//   and on screen.
// - The changed flag is the form's save button (slxForm::setSaveButton); the
//   questions are the form's: askSave() before a move (with `movePrompt` when the
//   window asks its own text there), the close question of slxForm::queryUnload.
// - Closing: "Chiudi" calls chiudi() (close reason FromCode), Esc and the close box
//   close as slxForm says. When the close is accepted the recordset is closed, the
//   frame of the work area that holds the window closes with it, and `scarica` runs
//   (a sheet calls showLogo there, a module enables its sheet again).
// - fuocoSenzaControllo(): after the window has filled its controls itself, the focus
//   goes where the window wants it without the exit check of the control left.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>
#include "recordset.h"
#include "hNav.h"
#include "errinfo.h"

class slxForm;
class slxLabel;
class slxButton;
class corpoScorrevole;

class recordWindow : public QObject {
    Q_OBJECT
public:
    recordWindow(QWidget *window, hNav *nav);
    ~recordWindow() override;

    QWidget *window() const { return window_; }
    hNav *nav() const { return nav_; }
    slxForm *form() const { return form_; }

    // The rows of the window; its current row is the one shown (also while a new
    // entry is typed: the recordset stays on the row shown before it).
    Recordset rs;
    QString tabella() const { return table_; }
    QString colonnaChiave() const { return key_; }

    // ---- hooks of the window ------------------------------------------------------
    std::function<void()> mostra;          // fill the controls from the current row
    std::function<void()> nuova;           // start a new entry (no rows to show)
    std::function<void()> dopoSpostamento; // after a move of the navigator (focus ...)
    std::function<void()> scarica;         // the window's unload work

    // The text of the save question before a move; empty: the form's savePrompt.
    QString movePrompt;
    // Whether the navigator runs the exit check of the field being left.
    bool navigatorValida = true;

    // ---- opening -------------------------------------------------------------------
    // Reads the rows; the navigator gets their count. False (lastError of rs) when the
    // query fails.
    bool apri(Connection &cn, const QString &sql, const Params &params, const QString &table, const QString &keyColumn);
    // apri for a road of the user: the file in use by another program asked about in
    // place ("Riprova" reads again), any other failure told in the error box. False then,
    // and the rows read before stay as they were, the navigator too (a read that failed
    // is never a table without rows).
    bool leggi(Connection &cn, const QString &sql, const Params &params, const QString &table, const QString &keyColumn);
    // Places the recordset on the row whose key is `id` and the navigator on its
    // position; false, with nothing moved, when no row has it.
    bool vaiA(const Value &id);
    // apri + the row with key `id` (else the last one) shown by `mostra`; with no rows,
    // `nuova`. Returns the number of rows; -1 when they could not be read: the file in use
    // by another program asked about in place ("Riprova" reads again), any other failure
    // told in the error box, and then nothing is shown and the rows read before stay as
    // they were (a read that failed is never a table without rows: the window decides what
    // the user sees instead, the record shown before or the window closed).
    int carica(Connection &cn, const QString &sql, const Params &params, const QString &table,
               const QString &keyColumn, const Value &id);
    // The key of the current row (Null when none).
    Value chiave() const;

    // ---- moving ---------------------------------------------------------------------
    // The save question before leaving the entry shown: true to go on (saved or
    // dropped, or nothing to save), false to stay. `scartata`: set to whether the
    // answer No dropped changes (a window whose road keeps some of the values shown
    // puts back the stored ones).
    bool askSave(bool *scartata = nullptr);
    // The entry shown is a new one placed after the stored rows: the recordset goes past
    // the last row, so that the navigator's first and previous buttons lead back to the
    // rows (previous: the last row); next and last are off; its caption stays.
    void dopoLUltima();
    // Moves as navigator button `bottone` does (0 first, 1 previous, 2 next, 3 last):
    // exit check, askSave, move, `mostra`, `dopoSpostamento`. False when it stayed.
    bool sposta(int bottone);

    // Gives the focus to `w` after the window has filled its controls itself (a row
    // shown, a new entry started): the control left is not checked, since what it
    // held has just been replaced.
    static void fuocoSenzaControllo(QWidget *w);

    // ---- saving ---------------------------------------------------------------------
    // Writes the entry: with `nuovo` a row is added, else the current row is updated;
    // `imposta` sets the columns (false when a value was refused). True when written
    // (the row re-read, the recordset on it); false after the error box.
    bool scrivi(bool nuovo, const std::function<bool(Recordset &)> &imposta);
    // A row just added goes to the end of the navigator: Max + 1, shown at Max.
    void aggiunta();

    // ---- deleting --------------------------------------------------------------------
    enum class Eliminazione { Fallita, RigaSeguente, NessunaRiga };
    // Deletes the current row (no question: the window asks first). RigaSeguente: the
    // recordset is on the row to show now (call `mostra`); NessunaRiga: none is left,
    // the navigator stands at 0 (start a new entry); Fallita: the error box was shown,
    // or the file in use answered "Annulla", and nothing changed.
    Eliminazione elimina();

    // ---- closing ---------------------------------------------------------------------
    // Closes the window as "Chiudi" does (reason FromCode: the close question is
    // asked when the window has changes). True when it closed.
    bool chiudi();

private:
    void onRequestMove(int &bottone, bool &cancel);
    void onUnload();
    static void mostraErrore(const DbError &e, Lavoro lavoro);

    QPointer<QWidget> window_;
    QPointer<hNav> nav_;
    slxForm *form_ = nullptr;
    QString table_, key_;
    bool scaricato_ = false;
};

// A window in the work area that pages through the sheets of the current declaration
// kept in one table (saID = the declaration), one sheet at a time, on a recordWindow:
// the header band with the navigator, the bar "Salva", "Nuova", "Elimina", "Chiudi"
// ("Nuova" and "Elimina" on only while a stored sheet is shown; "Salva" takes in first what
// is typed wherever it stands, slxForm::validateActive), the navigator without
// the exit check of the field being left, the sheet shown last remembered for the next
// opening in this run. What a window differs in is its Descrittore and the virtuals:
//
//   SA_X::SA_X() : schedaDichiarazione(descrittore, idRicordato_) {
//       costruisciIntestazione(w);  ...its own controls in corpo()...  costruisciPulsanti(w, y);
//       avvia();
//   }
//   SA_X *SA_X::apri() { auto *w = new SA_X; return w->mostraECarica() ? w : nullptr; }
class schedaDichiarazione : public QWidget {
    Q_OBJECT
public:
    struct Descrittore {
        int formId = 0;
        QString titolo;          // the window's title
        QString intestazione;    // the text of the header band
        QString voceNavigatore;  // the navigator's "<Text> n di m"
        QString msgNuova;        // the navigator's caption on a new sheet
        QString cosaElimina;     // what the delete question names
        QString tabella;         // the sheets' table, with the column saID
        QString chiave;          // its key
        QString ordine;          // the order of the sheets (ORDER BY)
    };

    // The layout of these windows, in pixels: the margin of the window's edges, the
    // height of a field and of the header band.
    static constexpr int margine = 12;
    static constexpr int altezzaCampo = 22;
    static constexpr int altezzaIntestazione = 36;

    slxLabel *intestazione = nullptr;
    hNav *nav = nullptr;
    std::vector<slxButton *> slb;      // "Salva", "Nuova", "Elimina", "Chiudi"

    recordWindow *scheda() const { return rw_; }
    slxForm *form() const;
    bool modificata() const;
    // The size the fields need (the header, the whole body and the buttons).
    QSize sizeHint() const override;

protected:
    // idRicordato: the window's remembered sheet (0: none, or a new sheet).
    schedaDichiarazione(const Descrittore &d, int &idRicordato, QWidget *parent = nullptr);
    ~schedaDichiarazione() override;

    // The header band, `larghezza` wide, with the navigator at its right end, and below
    // it the body (corpo()), which scrolls when the work area is lower than the fields
    // need (corpoScorrevole): the window's fields are built in the body, at places
    // counted from its top.
    void costruisciIntestazione(int larghezza);
    QWidget *corpo() const;
    // The button bar below the body, whose fields reach `y`, to the right of
    // `larghezza`; the window takes the size the fields need, and the work area shows it
    // lower when it has less room (the header and the buttons stay in sight).
    void costruisciPulsanti(int larghezza, int y);
    void resizeEvent(QResizeEvent *e) override;
    // Tab and Shift+Tab go through the fields of the panel shown in the order a user reads
    // them (ordineTab; SA-AUT's incineration and co-incineration columns one after the
    // other), then the buttons: "Salva", once on, first.
    bool focusNextPrevChild(bool avanti) override;
    // After the controls: the record window over them, its hooks, the save button.
    void avvia();
    // Shows the window in the work area (or alone without a main window), centred, on
    // the remembered sheet of the current declaration (else the last; none: a new one).
    // False when the sheets could not be read (the user told why, or answered "Annulla"
    // at the file in use): the window has closed again, showing nothing.
    bool mostraECarica();

    // A caption of the window's layout (left-aligned, no margins).
    static slxLabel *etichetta(QWidget *parent, const QString &testo, int x, int y, int w, int h = altezzaCampo);

    // ---- the window's own parts -------------------------------------------------------
    // Fill the controls from scheda()->rs (a stored sheet) / blank them (a new sheet);
    // called with caricamento_ on, the changed flag is cleared afterwards.
    virtual void mostraScheda() = 0;
    virtual void nuovaScheda() = 0;
    // Where the focus goes after a move, "Nuova" and a delete.
    virtual void fuocoScheda() = 0;
    // The check and the write (through scrivi); true when written.
    virtual bool salvaScheda() = 0;

    // Writes the sheet shown (a new one: added with the current declaration's saID), the
    // columns set by `imposta`; then the sheet counts as saved. False when not written
    // (the record window showed why): the sheet stays changed.
    bool scrivi(const std::function<bool(Recordset &)> &imposta);
    // A control changed by the user (not while the window fills them itself).
    void segnaModifica();

    bool caricamento_ = false;   // the window is filling its controls itself

private:
    void mostra();
    void nuova();
    void eliminaScheda();
    void comando(int index);
    void abilitaPulsanti(bool schedaSalvata);

    void disponi();

    const Descrittore d_;
    int &idRicordato_;
    recordWindow *rw_ = nullptr;
    corpoScorrevole *corpo_ = nullptr;
    QSize naturale_;
};
