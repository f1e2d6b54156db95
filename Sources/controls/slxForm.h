#pragma once
// The small form framework every data-entry window uses. One slxForm is
// attached to a window (QWidget or QDialog) and gives it:
//
// - Binding: loadRecord / saveRecord / blankRecord walk the window's
//   controls that implement slxBindable and have a Field, copying Value to
//   and from the column named by Field.
// - Validation before the focus leaves a control: when the focus moves from a
//   control of the window to another control of the same window whose
//   causesValidation is true, the window's validate handler runs for the
//   control being left; on cancel the focus goes back. A control with
//   causesValidation false (set through setCausesValidation) does not trigger
//   it: the control left keeps what was typed into it, on screen and pending,
//   and the form counts as changed. Without a handler of its own, the default
//   commits bound controls with Match, cancels when Match refuses, and on a
//   change calls fieldChanged and marks the form modified.
// - Leaving the record or the window (primaDiLasciare): whatever road leaves
//   it, an entry typed and not yet taken in is a change like any other, and
//   the window's question comes before any check of it.
// - Enter in a single-line control moves to the next control (the entry
//   field does it itself); Esc closes the window (reason FromCode).
// - The close reasons that decide whether "Attenzione, scheda modificata,
//   vuoi salvarla?" is asked, and the save button that doubles as the
//   changed flag.
//
// Dynamic properties read on controls (and their parents up to the window):
//   "causesValidation" (bool, default true)
//   "qubNoEnterTab"    (bool) Enter is left to the control
//   "qubNoEscClose"    (bool) Esc is left to the control (e.g. an in-place editor)
//   "qubChiave"        (bool) the control names the record to show (a sheet's code, the
//                      code box of a module window):
//                      typing another one is a move, not a change of the record
//                      shown, so an entry not yet confirmed there is dropped by a
//                      road that leaves, without a question; and the field never
//                      moves on by itself when its entry is complete (AutoTab): the
//                      code is confirmed with Enter or Tab, and only then checked
//
// A check that refuses what was typed (the window's validate cancelling) leaves the
// control holding the value it held before: the text typed stays on screen, a change
// not yet taken in, asked about on every road and checked again by every Yes.
//
// When a window shown inside another (a child of the work area, a module docked below
// its sheet) is shown the first time, the focus goes to its first field (the first
// control of the tab order that takes an entry), unless the window's own code has
// placed it inside the window already.
//
// A tab strip over panels (seguiSchede): leaving a panel by its tab is leaving the field
// being typed there, checked before the panel goes.
#include "value.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QTabBar;
class Recordset;
class slxBindable;
class slxGrid;
class slxText;

class slxForm : public QObject {
    Q_OBJECT
public:
    // Why a window closes; only CloseBox and FromCode ask to save, and only
    // when the form switcher is not closing every form (chiusuraForms).
    enum CloseReason { CloseBox = 0, FromCode = 1, SystemClose = 2, MainWindowClosing = 4 };

    static const QString defaultSavePrompt; // "Attenzione, scheda modificata, vuoi salvarla?"

    explicit slxForm(QWidget *window);
    ~slxForm() override;
    QWidget *window() const { return window_; }

    // ---- CausesValidation --------------------------------------------------
    static void setCausesValidation(QWidget *control, bool on);
    static bool causesValidation(const QWidget *control);
    // Whether the focus arriving at `ricevente` runs the check of the control it leaves:
    // neither it nor a parent of it has causesValidation off.
    static bool controllaUscita(const QWidget *ricevente);

    // ---- binding -------------------------------------------------------------
    // Bound controls (slxBindable with a non-empty Field) among the window's
    // descendants, in creation order.
    QList<slxBindable *> boundControls() const;
    // The control (the slxBindable widget) that owns w, or nullptr.
    static QWidget *bindableOwner(QWidget *w, QWidget *stopAt = nullptr);
    // Each bound control gets the value of its column; a missing column gives Null.
    void loadRecord(const std::function<Value(const QString &field)> &column);
    void loadRecord(const Recordset &rs);
    // Each bound control gets Null (text, date) or 0 (numbers).
    void blankRecord();
    // Each bound control's value is written to its column.
    void saveRecord(const std::function<void(const QString &field, const Value &v)> &setColumn);
    bool saveRecord(Recordset &rs); // setField for each; false when a column is missing

    // ---- validation ----------------------------------------------------------
    // The window's Validate: (control being left, cancel). Replaces the default.
    std::function<void(QWidget *control, bool &cancel)> validate;
    // Called by the default validation after Match reported a change; the
    // window's own checks of that field (cancel keeps the focus).
    std::function<void(QWidget *control, bool &cancel)> fieldChanged;
    // The default validation, callable from a window's own handler.
    void defaultValidate(QWidget *control, bool &cancel);
    // The window's validation of `control` (validate, else the default one), as the focus
    // leaving it would run it, wherever the focus stays; a refusal puts back what it held.
    // True when accepted.
    bool esegui(QWidget *control);
    // The form of the innermost window holding `w` (a module docked below a sheet before
    // the sheet), within w's own top-level window; nullptr when none.
    static slxForm *formaDi(const QWidget *w);
    // Runs the validation of the control that has the focus now, as if the
    // focus were leaving it, then of every other control holding an entry typed
    // and not yet taken in (used before saving from a button whose
    // causesValidation is false). True when not cancelled (the focus is then
    // back on the control refused).
    bool validateActive();
    bool validating() const { return inValidate_; }
    // The check or the save being run refuses, and has given the focus to the field it
    // refused itself, with its message (a save refused there, a code put back as the user
    // left it): the focus stays there, not taken back to the control being left, and the
    // road under way stays on that field (siRifiutato), its keys not given back elsewhere.
    // Told to the window's innermost road under way (Giro); nothing when none is.
    void fuocoAltrove();

    // ---- changed flag and saving ----------------------------------------------
    // The save button: enabled means "modified". The button's own state counts,
    // not its parents': a sheet disabled while a module is docked below it still
    // holds its changes.
    void setSaveButton(QWidget *button);
    QWidget *saveButton() const { return saveButton_; }
    bool modified() const;
    // The changes the window has counted so far (setModified(true)): a window that must
    // tell a change it made itself from the user's later ones compares two counts.
    int cambiContati() const { return cambi_; }
    // On: a change the window counts (every one, also while the flag is on already); off:
    // the record as stored.
    void setModified(bool on);
    QString savePrompt = defaultSavePrompt;
    // The window's save; returns true when the record was saved.
    std::function<bool()> save;
    // Before moving to another record (navigator, new record, a pick):
    // primaDiLasciare with the move's question. True: go on (saved or
    // discarded); false: stay.
    // `domanda`: the question's text, when not the form's savePrompt.
    bool askSaveBeforeMove(const QString &domanda = QString());

    // ---- leaving the record or the window ----------------------------------------
    enum class Uscita { Resta, Salvata, Scartata, Invariata };
    // Before every road that leaves the record shown or the window (navigator, new
    // record, a pick from a list, "Chiudi", Esc, the close box, a menu entry, the main
    // window's close):
    // 1. a cell being typed in a grid is committed (a value it refuses: Resta);
    // 2. an entry typed and not yet taken in counts as a change, unchecked;
    // 3. when the window holds changes, `domanda(changed, cancel)` asks its question
    //    (true: Yes). Yes checks the entries typed as leaving them would (a refusal
    //    shows its message and gives the focus back to the field: Resta), then
    //    saves through `save` (a refused save: Resta, the focus on the field its check
    //    refused, kept there also when the road started from the check of another field
    //    being left; refused by the file, or by nothing that names a field: Resta, the keys
    //    back where the user was, as for Cancel, restaQui); No: Scartata, the road drops
    //    the changes (it shows another record or closes); Cancel: Resta, nothing
    //    touched, and the keys go back where the user was when the road began (restaQui).
    //    Nothing changed: Invariata, without a question.
    // A grid's cell being typed is one of those entries: it is committed by the answer
    // Yes, with the grid's own check (a code refused shows its message and keeps the
    // cell), not before the question, so that a value the check refuses never holds the
    // user on the road.
    Uscita primaDiLasciare(const std::function<bool(bool changed, bool &cancel)> &domanda);
    // A window's own step before any road that leaves the record or the window asks
    // anything (primaDiLasciare, its first step), and its word on the question: Resta keeps
    // the record and the road goes no further (the step has shown why, or what the user
    // must see first); Chiedi goes on to the question, when the window holds changes;
    // Lascia goes on without it: what the window holds is nothing the user changed (what is
    // stored, or what the window filled in itself), which the road drops (Invariata). When
    // the road then stays after all, `restaDopo` is told why: `annullato` for Annulla (the
    // step puts back what it changed), false for a Yes whose check or save refused (the
    // focus is on the field refused).
    enum class Prima { Resta, Chiedi, Lascia };
    // The last road of primaDiLasciare stayed after "Sì" because a field's check refused (its
    // message shown, the focus on that field), not the file or nothing that names a field.
    // The window's save tells so with fuocoAltrove (also when the field had the focus
    // already: a click on it started the road).
    bool siRifiutato() const { return siRifiutato_; }
    std::function<Prima()> primaDellaDomanda;
    std::function<void(bool annullato)> restaDopo;
    // An entry typed into `campo` and left pending, put back there by the window: the save
    // button on for it, no change counted (as when the focus leaves it for a control that
    // does not check).
    void segnaDigitato(QWidget *campo) { segnaInSospeso({campo}); }
    // What the user left in an entry field: its text, caret and selection (with the focus,
    // as they are now; without it, as it lost the focus with them).
    struct Lasciato {
        QString testo;
        int inizio = 0, lunghezza = 0;
    };
    static Lasciato comeLasciato(const slxText *campo);
    // A text the user typed, put back in the field as he left it (its caret and selection
    // with it, where they come back with the focus): not taken in, his. A field that shows
    // it as it stood, taken in, only gets its caret back with the focus.
    static void rimettiComeLasciato(slxText *campo, const Lasciato &l);

    // ---- where the keys go back -----------------------------------------------------------
    // Where the user is typing: the control that takes an entry (a field's box, a grid's cells
    // or its editor, an option, a check box) and, in an entry field, its text, caret and
    // selection as he left them there.
    struct Posto {
        QPointer<QWidget> campo;
        Lasciato lasciato;   // an entry field's (testo null: none known)
    };
    // A road the user takes from the window, or the check of a field being left that may start
    // one: a way out (primaDiLasciare, and so every road that leaves the record or the
    // window), a command of its bar taken by its key (premiComando), the check of what is
    // typed (the field being left, a command's key, a save), a module's list and navigator
    // (which read the file, after the window's first step, before their question). For as long as the object
    // lives it is the window's road under way; the roads begun inside it are part of it.
    // - The first of them records where the user was as it began: the field with the keys (the
    //   field being left, for its check), else the last field used, as the focus left it (a
    //   click on a command took the keys first). When the road ends with the window staying
    //   after a box that named no field ("Annulla" at the question, "Annulla" at the file in
    //   use, also after the question's "Sì", a save refused without a field, a delete not
    //   done), the keys go back there (restaQui, dopoIlComando), as the user left them: the
    //   text, its caret and selection; a text the road took in (a quantity formatted, 67
    //   shown as 67,000) with the caret after what the user typed; a grid's cell opened again
    //   as it was (slxGrid::riprendiModifica). A box in the middle of the road gives them to
    //   the same field (dopoUnBox).
    // - A refusal that names a field (fuocoAltrove, a check that refused, a save that placed
    //   the keys on another field) keeps them on that field, what was refused selected: told
    //   to the road under way and to every road it runs inside, none of which gives the keys
    //   back elsewhere.
    class Giro {
    public:
        // `posto`: where the road began when the keys have already gone on (the field being
        // left, for its check); else where they are now.
        explicit Giro(slxForm *form, const Posto *posto = nullptr);
        ~Giro();
        Giro(const Giro &) = delete;
        Giro &operator=(const Giro &) = delete;
        // Where the user was as the window's first road under way began.
        const Posto &posto() const { return posto_; }
        // A refusal inside it placed the keys on the field it refused (fuocoAltrove).
        bool suCampo() const { return suCampo_; }

    private:
        friend class slxForm;
        QPointer<slxForm> form_;
        Giro *fuori_ = nullptr;
        Posto posto_;
        bool suCampo_ = false;
    };
    // Where the user is typing: the road's place while one is under way, else the field with
    // the keys (the window's own focus while a box has them), else the last one used as the
    // focus left it.
    Posto postoAttuale() const;
    // The place of the control `w` (a field's box, a grid's cells or editor): its control, and
    // an entry field's text, caret and selection as the user left them.
    Posto postoDi(QWidget *w) const;
    // The caret and the selection of `p` put back in its entry field, now or as the focus
    // comes back (the field keeps its text and value).
    void cursoreComeLasciato(const Posto &p);
    // The user has typed in the field that has the keys since they came there or the window
    // last took it in (a key that writes or erases), whatever it shows now: he is typing there.
    bool scriveQui() const;
    // The road under way stays, after a box that named no field: the keys back at its place
    // as the user left it (see Giro), now and once more when the event is over (under X the
    // activation a box gives back comes a moment after it has gone), unless a field has them
    // by then. Nothing when a refusal placed them on a field.
    void restaQui();
    // The end of a command of the window's bar that left it open (a save written or refused,
    // a delete or a close not done): the keys a box left on a control that takes no entry (the
    // button, the list of the codes the save button handed them to as it went off) go back to
    // the place of the road under way (the command's key: premiComando), else where the user
    // was typing last, as restaQui gives them; after a save written (or a delete done: another
    // record shown), to the last field used (a grid: its cells, the cell closed as the save
    // left it: fuocoDalSalva); `altrimenti`, a
    // grid, when there is no place shown. A field that has them keeps them (a refusal placed
    // them there), that place's own field with its caret put back as the user left it.
    void dopoIlComando(bool salvata, slxGrid *altrimenti = nullptr);
    // Where the caret of `prima` at `posizione` goes in `ora`, the same text taken in (a
    // quantity in its own format, 67 shown as 67,000): after the same characters the user
    // had typed before it, the separators the format adds not counted (at its end when
    // they are not all there).
    static int dopoLoStesso(const QString &prima, int posizione, const QString &ora);
    // primaDiLasciare with the question of a move (`domanda`, else savePrompt): what
    // askSaveBeforeMove asks, with the way the road went (a window that must drop the
    // changes itself on Scartata). A cell left open is dropped when the road goes on.
    Uscita primaDiSpostare(const QString &domanda = QString());
    // The controls holding an entry typed and not yet taken in (the key control
    // excluded unless `ancheChiave`); a grid whose cell is open with a change, first.
    QList<QWidget *> entrateInSospeso(bool ancheChiave = false) const;
    // Whether the record holds a change besides an entry typed into `controllo` (or a
    // control inside it): a change the window counted, or an entry pending elsewhere.
    // False when the save button is on only for entries left pending (the focus went to
    // a control that does not check) and none of them but `controllo`'s is pending still.
    bool modificatoOltre(QWidget *controllo) const;

    // ---- the first field --------------------------------------------------------------
    // The one rule for "the first field" of a window, of a module's body or of a sheet's
    // panel (`dentro`, default the window): the first control of the tab order inside it
    // that takes an entry (a bound control, a grid or a list whose choice is a value of
    // the record; never a button, an option, or a code box that only chooses the record
    // shown: qubChiave), shown and enabled. Returns the widget that takes the focus
    // (a field's box, a grid's cells), or nullptr.
    QWidget *primoCampo(QWidget *dentro = nullptr) const;
    // Gives it the focus as Tab does (the next key replaces what it shows), without the
    // check of the control left: what the window has just shown. False when none.
    bool fuocoAlPrimoCampo(QWidget *dentro = nullptr);
    // A control of this window that takes an entry (a bound control, a grid, a list of
    // values of the record, or a part of them).
    bool campoDiImmissione(QWidget *w) const;
    // A control the focus goes back to when a road is cancelled: a field that takes an
    // entry, or an option or a check box of the record (not one that only chooses the
    // record shown).
    bool riprendeFuoco(QWidget *w) const;
    // A list of records that names the one shown ("qubChiave"): never where a road that stays
    // gives the keys back.
    bool listaDelRecord(QWidget *w) const;
    // Where a road cancelled from a control that takes no focus back (a list that chooses the
    // record shown) gives it: the last such control that had it, as the user left it.
    void fuocoAlCampoLasciato();

    // ---- tab strips over panels ----------------------------------------------------------
    // A tab strip of the window whose tabs show panels of controls: `scheda(w)` is the tab
    // whose panel holds the control w, -1 for a control that every tab shows. A tab strip
    // takes no focus from a click, so the form does what leaving the field would:
    // - before a click on another tab (a double click, a turn of the wheel, an arrow key on
    //   the strip) shows another panel, the control with the focus on the panel shown and
    //   every entry typed and left pending there (a grid's cell too) are checked as
    //   leaving them would. A refusal keeps the panel, with the check's word (or the
    //   control's reason, slxBindable::motivoRifiuto) and the focus in the field, what was
    //   typed selected (a grid keeps its cell open); an accepted value is taken in and
    //   counts as a change.
    // - the focus then goes from the panel hidden to the first field of the panel shown
    //   (primoCampo's rule), unless the window's own code has placed it, never on down the
    //   Tab order to a button or a box that chooses the record; a grid there takes it at its
    //   first cell that takes an entry (slxGrid::primaCella). So it does from outside the
    //   panels (a button, the box that chooses the record, a list above the strip), with
    //   the check of the control left as a click on the field would run it, and from the
    //   strip itself (reached with Tab) when a tab is clicked; not from a field outside
    //   them holding an entry typed and not yet taken in (no tab hides it), nor from the
    //   strip for its arrow keys, which go through the tabs.
    // - a check refused on any other road (the save's validateActive, the Yes of a
    //   question) in a control of a panel not shown brings its tab forward, the focus in
    //   the control.
    // Register the strip after the window has connected its own handler of currentChanged.
    void seguiSchede(QTabBar *ts, const std::function<int(const QWidget *)> &scheda);
    // The same, tab i showing the panel pannelli[i] (and what lies inside it).
    template <class W>
    void seguiSchede(QTabBar *ts, const std::vector<W *> &pannelli)
    {
        std::vector<QPointer<QWidget>> p(pannelli.begin(), pannelli.end());
        seguiSchede(ts, [p](const QWidget *w) {
            for (size_t i = 0; i < p.size(); ++i)
                if (p[i] && (p[i] == w || p[i]->isAncestorOf(w))) return int(i);
            return -1;
        });
    }

    // ---- closing -------------------------------------------------------------
    // Closes the window from code ("Chiudi", Esc): reason FromCode. Returns
    // true when the window closed.
    bool closeFromCode();
    // Closes it with no question about changes: what it shows is not a record to keep (rows
    // that could not be read, a record just deleted).
    bool chiudiSenzaDomanda()
    {
        setModified(false);
        return closeFromCode();
    }
    // Decides a close: asks to save per reason and modified flag. Sets cancel.
    void queryUnload(int reason, bool &cancel);
    // Raised after a close was accepted (the window's Unload work).
    std::function<void()> unload;

    // ---- before a close that asks nothing --------------------------------------
    // The form switcher, the main window and the close box of a sheet with a window
    // docked below it close every window without the close question; they ask it of each
    // window first, in turn (the module docked below a sheet first), through this:
    // primaDiLasciare with the close question, in a box whose title names the window (the
    // program's caption, " - " and the window's title: "Qub 2026 - Modulo DR-VEIC"),
    // since several windows ask the same question one after the other. True when every
    // one lets the road go on: Yes with the record saved, No (the close drops the
    // changes) or nothing changed. A window answered No shows again what is stored
    // (ripristina) at once, before the next window asks: no box stands over a change it was
    // told is dropped (a sheet's question over the module docked below it), and none shows
    // one should the road stay. When one keeps everything (Annulla, a save refused, a window
    // that could not read what is stored: "Annulla" at the file in use), false: the road stays.
    // The windows stay open in any case.
    static bool chiediPrimaDiChiudere(const QList<slxForm *> &forms);
    // What the window does to show again what is stored of the record it shows (its row
    // read again, a new record blank), its changes dropped, when it answered No to the
    // question of a close of several windows (chiediPrimaDiChiudere). The window that pages
    // through rows sets it; without it the window keeps what it shows, still counted as
    // changed. False: what is stored could not be read (the file in use, "Annulla"), and the
    // window shows what it showed, its changes with it.
    std::function<bool()> ripristina;
    // The forms of the window `w` and of the windows inside it, the innermost
    // (a window docked below a sheet) first.
    static QList<slxForm *> formsOf(QWidget *w);

    // Whether w (or a parent of it) carries "qubChiave": it names the record to show.
    static bool chiave(const QWidget *w);

    // ---- keys -----------------------------------------------------------------
    bool enterToTab = true;
    bool escCloses = true;

    // The access key of the command `comando` (a button of a window) pressed: what is being
    // typed is taken in first, as a click on the command takes it in. A command that takes
    // the focus and checks the field it leaves (causesValidation) has the window's check of
    // the control being typed run, with the focus still there: refused, the focus stays,
    // what was typed selected, the check's word shown (else the control's reason,
    // slxBindable::motivoRifiuto), and the command is not pressed; accepted, the value is
    // taken in (a change turns the save button on). Then the command, when it is on (now),
    // is pressed as a click presses it: `clic`, after the focus has come to the command when
    // it takes the focus (a command that takes none is pressed where the focus is, nothing
    // checked, as the mouse presses it). So the save button's key saves what was just typed,
    // its first change turning it on. A command that is off does nothing by its key, as it
    // takes no click: nothing is checked, no box comes; but the save button, which what is
    // typed and not yet taken in turns on (a change like any other), acts for it. The
    // buttons call it for their keys (slxButton, tbButton); the form calls it for the key of
    // a command that is off (whose shortcut the toolkit does not take), when no command of
    // the window that is on has that key.
    static void premiComando(QWidget *comando, const std::function<void()> &clic);
    // A road begun by a command that takes no focus and checks nothing (the firms register
    // opened by its button or its key) over a field being typed: what is typed there and not
    // yet taken in is taken in first, as leaving the field would take it (its check; a change
    // turns the save button on), so that the road neither drops it nor leaves it behind
    // unasked. Refused: the check's word (else the control's reason), the keys stay there,
    // what was typed selected, and the road does not begin. `tranne`: a control whose text the
    // road reads as typed (the code the register opens on), left as it is.
    enum class Presa { Nulla, Presa, Rifiutata };
    Presa prendiDigitato(QWidget *comando, QWidget *tranne = nullptr);
    // The command whose key premiComando is taking in what is being typed for (the check of
    // the control being typed runs with the focus still there), else nullptr: a check that
    // depends on where the user is going reads it, as it reads the focus for a click.
    static QWidget *comandoInCorso();

    // Sends Tab (or Shift+Tab) to the focus widget of the application at once, as part
    // of the key being handled: the focus moves with validation, as if pressed.
    static void sendTab(bool forward = true);

    // Where the keyboard goes back after a box that came over `fuoco` (the message
    // service's one hook, setRitornoFuoco): a field, an option or a check box of a form's
    // window, itself; a command of such a window (its "Salva" clicked or taken by its key,
    // "Chiudi"), the place of the window's road (postoAttuale), as the user left it: never
    // onto a button the next Enter would press, nor one the next digit would be lost on. A
    // grid's cell is given back by the road's end (the road may go on after the box: a save
    // written at "Riprova" leaves the cell closed).
    static QWidget *dopoUnBox(QWidget *fuoco);

signals:
    void modifiedChanged(bool modified);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    // The save button turned on for the entries `sospese`, typed and not yet taken in (a
    // control that does not check took the focus, a box came over them, a road was
    // cancelled): no change the window counted. When they are grids' cells alone and
    // nothing was changed before, the mark is withdrawn as the last of them closes as it
    // was with nothing else changed meanwhile (a code refused, then dropped with Esc):
    // a cell left and closed unchanged leaves no change behind.
    void segnaInSospeso(const QList<QWidget *> &sospese);
    void cellaChiusa(slxGrid *griglia, bool cambiata);
    void accendi(bool on);   // the button and the flag, without counting a change
    int cambi_ = 0;          // the changes the window counted (setModified(true))
    int cambiAlSegno_ = -1;  // cambi_ when entries left pending turned the button on; -1: none did
    struct SegnoCelle {
        QList<QPointer<slxGrid>> griglie;   // still open; empty: no mark to withdraw
        int cambi = 0;                      // cambi_ when the mark was made
    } segnoCelle_;
    QList<QPointer<slxGrid>> griglieSeguite_;   // the grids whose closed edits the form hears

    // A tab strip followed (seguiSchede).
    struct Schede {
        QPointer<QTabBar> ts;
        std::function<int(const QWidget *)> scheda;
        bool daPosare = false;   // the focus was taken off the panel left: to the panel shown
        QPointer<QWidget> daFuori; // or it stood outside the panels, on this control
    };
    Schede *schedeDi(const QObject *o) const;
    // The tab whose panel holds w (-1: every tab shows it, or the strip itself).
    static int schedaDi(const Schede &s, const QWidget *w);
    // Whether `ev` on the strip would show another tab.
    static bool cambiaScheda(const Schede &s, QEvent *ev);
    // Checks what is typed on the panel shown, as leaving it would; true when the panel
    // may go (the focus is then off it, on the strip, when it was there). `clic`: a tab
    // chosen with the pointer, which takes the focus into the panel it shows also from
    // the strip itself.
    bool lasciaPannello(Schede &s, bool clic);
    // After the strip showed tab `indice`: the focus off the panel left goes to its first field.
    void posaFuoco(QTabBar *ts, int indice);
    // The close question of chiediPrimaDiChiudere, with the way it went.
    Uscita domandaDiChiusura();
    // The title of its box (the program's caption, " - ", the window's title).
    QString titoloDomanda() const;
    // After a No of a close of several windows: the record as stored (ripristina), unchanged.
    // False when it could not be read: nothing changed.
    bool mostraRegistrato();
    // A control refused while its panel is not shown: its tab comes forward.
    void mostraPannelloDi(QWidget *control);
    // The first control of the window's tab order that takes an entry and `dove` accepts.
    QWidget *primoCampoDove(QWidget *da, const std::function<bool(const QWidget *)> &dove) const;
    // Runs the validation of `control` as if the focus left it; on a refusal the
    // focus goes back to it showing what was typed. True when accepted.
    bool convalida(QWidget *control);
    void restituisciFuoco(QWidget *fuoco);
    // Where the keys are now (the window's own focus), else the last field used.
    Posto postoQui() const;
    // The keys at `p` as the user left it: an entry field's caret and selection put back in
    // the text it shows (after what the user typed, when the road took it in), a grid's cell
    // opened again; without the check of the control they leave.
    void restituisciPosto(const Posto &p);
    // Whether the widgets `a` and `b` belong to one control (a grid's cells and editor, a
    // field's box).
    bool stessoControllo(QWidget *a, QWidget *b) const;
    // The control of this window that has the focus, or that gets it when the window is
    // active again (a box has just closed over it and the activation it gave back has not
    // come yet): where the last setFocus in it went. Nullptr when none.
    QWidget *fuocoDellaFinestra() const;
    // A press of the mouse on `w` whose control did not get the keys from it (the check of
    // the field being left refused, its road put them elsewhere): not a command.
    bool clicSenzaFuoco(QWidget *w) const;
    // Whether the focus going from `lasciato` to `verso` goes back up the window: Shift+Tab,
    // or a click (any road but Tab) on a control before it in the Tab order.
    bool risale(QWidget *lasciato, QWidget *verso) const;
    // The save button, which had the focus, going off with the record saved: the focus to
    // where the user was typing (the last field used), else the window's first field.
    void fuocoDalSalva();
    // The window just shown: the focus on its first field unless its code placed it.
    void primoCampoAllApertura();
    // The grid of this window that holds `w` (its cells or its editor), or nullptr.
    slxGrid *grigliaDi(QWidget *w) const;
    // Every cell left open in the window's grids closes unchecked (the road drops it).
    void scartaCelle();
    // After a check refused at the answer Yes: the control's reason, when its own check
    // said nothing.
    void spiegaRifiuto(QWidget *control);
    // What a check refused, selected in its field for the next keys to replace.
    void selezionaRifiutato(QWidget *control);
    // The control being typed (`campo`) checked for `comando` (premiComando, prendiDigitato),
    // within the command's road `giro`: false when refused, the user told why.
    bool controllaPer(QWidget *comando, QWidget *campo, const Giro &giro);
    // The command of this window that is off (shown, its bar on) whose access key is the
    // key `k`, when no command of the window that is on has it; nullptr otherwise.
    QWidget *comandoSpento(const QKeyEvent *k) const;
    bool inWindow(const QWidget *w) const;
    static bool propertyUpChain(const QWidget *w, const QWidget *stop, const char *name);

    QPointer<QWidget> window_;
    QPointer<QWidget> saveButton_;
    bool inValidate_ = false;
    Giro *giro_ = nullptr;        // the window's innermost road under way
    bool siRifiutato_ = false;    // see siRifiutato()
    bool closingFromCode_ = false;
    int nextReason_ = CloseBox;
    bool modifiedNoButton_ = false;
    bool lasciando_ = false;
    bool mostrata_ = false;
    bool chiusa_ = false;     // its close accepted (the question answered): asked no more until shown again
    Posto listaLasciata_;             // the list's box the focus last left, as it left it (postoDi)
    Posto ultimo_;                    // the last control the focus goes back to (riprendeFuoco) that had
                                      // it, as the focus left it
    Qt::FocusReason motivoFuoco_ = Qt::OtherFocusReason;   // how the focus came to the control that has it
    struct {
        QPointer<QWidget> campo;      // the field with the keys (none: a command has them)
        bool scritto = false;         // typed in since they came there
    } scrive_;
    std::vector<std::unique_ptr<Schede>> schede_;
};
