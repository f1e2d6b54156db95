#pragma once
// The sweep of every window that saves a record: the controls that hold a value of the
// record are found by walking the window's form (its bound controls, its grids, its
// check boxes and options), never listed by hand, so that a control added later is swept
// too. For each one a change is made by keyboard with the focus left in it, then a road
// out of the record or the window is taken with the mouse or the key, and the window's
// one question is answered: "Sì" stores the change (read back from the control's own
// column in the row the window shows: its record, or for a grid's cell the row of the
// record's table of rows that the grid's row shows), "No" lets the road go on with
// nothing stored, "Annulla" keeps the window with the change, its field and caret, and
// the window's "Salva" then stores it. Every box the sweep does not expect fails the case
// with its text: one question per road; a refusal the window's row names keeps the
// window showing the value typed, with nothing stored.
// The same walk follows each window's Tab order and names every stop on a box that takes
// no entry (locked, read-only or disabled) and on a focus stopper (a box of a few pixels
// that holds no data): every Tab stop is a control the user sees and can type into.
//
// Real input events only: keys to the widget that has the focus, as the keyboard sends
// them; clicks on the control's own point (tabs at their centre, menus on their entries);
// the questions answered through the message service's script.
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTabBar;
struct DbError;
class QWidget;
class slxForm;

namespace strade {

// The roads out of the record shown or of the window.
enum class Strada {
    Chiudi,       // the window's "Chiudi", clicked
    Esc,          // Esc where the focus is
    Navigatore,   // the navigator's next or previous record (or another module of the list)
    Nuovo,        // the window's button for a new record ("Nuova scheda", "Nuovo modulo", ...)
    Menu,         // an entry of the main window's menu "Schede", clicked
    MenuTastiera, // the same entry by keyboard: Alt+S, the arrows, Enter
    Chiusura,     // the close box of the window's frame
    Programma,    // the main window's close
    Pannello,     // the register of firms: the panel's own "Chiudi"
    Salva,        // Tab (the field left), then the window's save button: no question; the
                  // change stored, then changed back (another change of the same control)
                  // and stored again
    TastoSalva,   // the save button's access key (Alt+V) where the focus is, the field not
                  // left (the button off until a change is taken in): no question; the change
                  // stored, then changed back and stored again, as with "Salva"
};
QString nome(Strada s);

// The answer given to the road's question.
enum class Risposta {
    Si,        // stored, the road goes on
    No,        // nothing stored, the road goes on
    Annulla,   // the window stays as the user left it; then its "Salva", which stores
};
QString nome(Risposta r);

// Where a control's value is stored and how: the column it is bound to, or the one its
// window writes it to by name (the family names it, see Finestra::colonna), and what a
// choice stores for what it shows. The sweep reads each change back from that column
// alone, as the value the control shows: a text, a date, a number; the unit's code, the
// municipality's two codes (this column and the province's beside it), a list's code (its
// query's, or the family's table), an option's code, a check box's value or mark.
struct Colonna {
    QString nome;                     // the column; "" none known: a fault of the census
    int segno = -1;                   // a check box that is one mark of a text of marks: its place (0 first)
    QString spuntata = QStringLiteral("-1");   // what a ticked check box stores (a Yes/No column's -1,
                                               // or a code); unticked, 0 or nothing
    QHash<QString, QString> codici;   // an option's or a list's text as shown -> the code stored
};

// The columns every window writes alike by name: a grid's "Quantità" and "Umi" (qta and
// umi of its rows), a unit box named kgt_<column>, the municipality box of a counterpart,
// a firm or an activity (cmbCom, cmbComune: comIstat, with prvIstat beside it), a foreign
// counterpart's country (cmbNaz: nazID) and treatment type (cmbTra: discDep). Else none.
struct Controllo;
Colonna colonnaComune(const Controllo &c);
// A column with the codes of what the control shows.
Colonna colonnaDi(const QString &nome, const QHash<QString, QString> &codici = {});
// A check box's column with what it stores ticked (a code; a Yes/No column's -1).
Colonna casellaIn(const QString &nome, const QString &spuntata);
// A check box that is the mark `segno` (0 first) of the text of marks in `nome`.
Colonna segnoIn(const QString &nome, int segno);

// The record a window shows: its table and the value of its key column; a table of one
// row (the registered user) names no key.
struct Record {
    QString tavola;
    QString chiave;     // the key column ("rowid" the row's own number; "": the table's one row)
    QString valore;     // its value
    QString descrizione() const;
};

// A control that holds a value of the record.
struct Controllo {
    enum Genere { Campo, Unita, Comune, Elenco, Cella, Casella, Opzione };
    Genere genere = Campo;
    QString chiave;        // the bound column (else the object's name), a grid's column, a caption
    QString colonnaDb;     // the column it is bound to ("": one its window writes by name)
    Colonna scrittura;     // where its value is stored: the bound column or the family's
    QString didascalia;    // the caption beside it
    int ordine = 0;        // among the controls of the same genere and chiave
    int griglia = -1;      // Cella: the grid (among the window's grids) and its column
    int colonna = -1;
    int striscia = -1;     // the tab strip (among the window's) whose tab shows it, and the tab
    int scheda = -1;
    QPointer<QWidget> w;   // found in the window open now
    QString descrizione() const;
};

// The form of the window `finestra` (the one it carries), or nullptr.
slxForm *formDi(QWidget *finestra);

// The controls of `finestra` holding a value of its record: its entry fields, unit boxes,
// municipality boxes and lists (bound to a column or written by the window's code; not
// the box naming the record), the quantity and unit columns of its grids, its check boxes
// and its groups of options, each shown, enabled and not locked on one of its tabs: every
// tab of the window's strips is clicked in turn (the tab shown first comes back at the
// end). Controls of a window docked inside it are its own, not these.
// `escludi` leaves out what only chooses what is shown (its reason).
// `colonna` names the column of a control not bound to one (Finestra::colonna); each
// control's column is in its `scrittura` (its name "" when none is known).
QList<Controllo> censisci(QWidget *finestra,
                          const std::function<QString(const Controllo &)> &escludi = {},
                          const std::function<Colonna(const Controllo &)> &colonna = {});
// The focus stoppers of `finestra` that take the focus, on any of its tabs (each tab of its
// strips clicked in turn, the one shown first clicked again at the end): a box of a few
// pixels (or named "tappo") that holds no data, no field a user sees. Each described.
QStringList tappi(QWidget *finestra);
// The control `c` of the census in the window open now (its widget in c.w); false when
// the window has none.
bool ritrova(QWidget *finestra, Controllo &c);
// `w` is one of the window `finestra`'s own widgets: not of a form docked or shown inside it.
bool diQuesta(const QWidget *finestra, const QWidget *w);
// A control that shows a value and takes no entry: locked, or read-only.
bool bloccato(const QWidget *w);

// The focus into the control as the user gives it: its tab clicked when another is shown;
// an entry field, an editable list's field or a grid's cell clicked; any other reached
// with Tab from the field or grid before it (clicked), or with Shift+Tab from the one
// after it. False with the reason in `perche`.
bool raggiungi(QWidget *finestra, const Controllo &c, QString *perche);
// A change by keyboard, the focus left in the control: an entry field typed over, a unit
// chosen with Down, a list's next entry, another municipality typed, a grid's cell typed
// and left open, a check box's Space, the next option of a group with the arrow. What it
// showed and shows now in `prima` and `dopo`. False (with the reason) when the keys
// changed nothing.
// `testo`, when not empty, is what an entry field is typed over with (the whole text).
bool cambia(QWidget *finestra, const Controllo &c, QString *prima, QString *dopo, QString *perche,
            const QString &testo = QString());
// What the control shows now.
QString mostrato(const Controllo &c);

// The button of `finestra` (its own, shown) captioned `testo`, or nullptr.
QWidget *pulsante(QWidget *finestra, const QString &testo);

// Characters typed as the Italian keyboard types them, each to the widget with the focus.
void batti(const QString &testo);
// The access key of the window's save button pressed where the focus is (Alt and its letter).
// False (with the reason) when the window has no save button shown, or the button no key.
bool tastoDiSalva(QWidget *finestra, QString *perche);

// Takes the road with the mouse or the key. `voce`: the menu entry's text for Menu and
// MenuTastiera. False (with the reason) when the window has no such road.
bool prendi(QWidget *finestra, Strada s, const QString &voce, QString *perche);

// ---- the database as the checks read it -------------------------------------------------

// One value of the database that differs between two readings.
struct Differenza {
    QString tavola, colonna;
    QString tipo;            // the column's declared type (CURRENCY: the value x 10000)
    qint64 riga = 0;         // the row's rowid
    QString prima, dopo;     // as SQL quotes them (NULL, 12, 'testo'); "(nessuna riga)" for a
                             // row added or removed
    QString descrizione() const;
};
// Every value of every table of `db`, read by a connection of the sweep's own (the same
// reading again while nothing was committed since).
struct Fotografia {
    qint64 versione = -1;
    QHash<QString, QStringList> colonne;                  // table -> its columns
    QHash<QString, QStringList> tipi;                     // table -> their declared types
    QHash<QString, QHash<qint64, QStringList>> righe;     // table -> rowid -> values
    // The rows a table keeps of another's (its foreign keys): the column, the table it
    // points to and that table's column.
    struct Legame {
        QString colonna, padre, colonnaPadre;
    };
    QHash<QString, QList<Legame>> legami;                 // table -> its foreign keys
};
Fotografia fotografa(const QString &db);
QList<Differenza> differenze(const Fotografia &prima, const Fotografia &dopo);

// Tab pressed from the first field of the window (and of each panel, its tab clicked):
// each stop on a box that takes no entry (locked, read-only, disabled), described. The
// walk ends when the focus leaves the window or the panel, or comes back to a control
// met already. Then a click on each field of the panel that takes no entry: one that takes
// the focus is told too. `fermate` receives every stop, described.
QStringList fermateBloccate(QWidget *finestra, QStringList *fermate = nullptr);

// Lets the event loop run and deleted widgets go.
void pompa();
// A click of the left button on `w` at `p` (its centre when none), then pompa().
void clic(QWidget *w, QPoint p = QPoint());
// The program running with no window holding a change and no box or list open.
bool pulito();
// The text of every box the script answered, in order.
QStringList testiBox();

// ---- the program of a sweep --------------------------------------------------------------

// How a sweep program starts the program: in `cartella` on the case's database `db`
// (copied from `base` for each case) with the declaration `sa1` current, after
// `registra` (the windows of its libraries) and `dimentica` (what the windows remember
// for the rest of a run, forgotten before each start).
struct Programma {
    QString cartella, base, db;
    int sa1 = 0;
    std::function<void()> registra;
    std::function<void()> dimentica;
};
// Started, its main window shown (1280 x 900) and active as the user has it, each modal
// window opened meanwhile answered Cancel; nothing of the sweep is drawn.
bool avvia(const Programma &p);
// The program closed (every question answered No) and started again on the same database:
// after the main window's close and after a fault that left a window changed.
bool riavvia(const Programma &p);
// Each case from the same database and settings: the settings file removed, the database
// copied again from the base, the sheets' state reset, the program started. False when
// the copy or the start failed.
bool nuovoCaso(const Programma &p);
// The end of a case: hooks dropped, any question left answered No, every window closed.
void fineCaso();

// ---- the sweep of one window and one road ------------------------------------------------

struct Finestra {
    QString nome;
    // Opens the window as the user does (or finds it open) and runs `dentro` while it is
    // open: a modal window inside its run. False when it could not be opened.
    std::function<bool(const std::function<void(QWidget *)> &dentro)> usa;
    // The menu entry for the roads Menu and MenuTastiera (its text in "Schede", with its
    // access key): the lightest sheet to open.
    QString voce = QStringLiteral("SA-RIC - Riciclaggio");
    // What only chooses what is shown, not a value of the record: its reason, else "".
    std::function<QString(const Controllo &)> escludi;
    // What an entry field is typed over with when the sweep's own change would be refused
    // (a code that must be in a list): the whole text, "" for the sweep's own.
    std::function<QString(const Controllo &, const QString &mostrato)> valore;
    // The questions its save asks to confirm a value it would store (a part of their
    // text): after "Sì", or at "Salva", answered Sì and told; any other time a box the
    // sweep does not expect.
    QStringList conferme;
    // The column of each control the window writes by name (a check box, an option, a
    // list of its own code, a grid's column without a name), with how it stores it; a
    // control without a column named here or bound is a fault of the census.
    std::function<Colonna(const Controllo &)> colonna;
    // The record the window shows, as the window itself knows it; none given: the one of
    // the window's record window (recordWindow: its table, key column and current key).
    // Each change is read back from that row alone; a grid's cell from the row of a table
    // keeping rows of that record (a foreign key to it) that holds what the grid's row
    // shows (its code, its quantity and unit), which must be one.
    std::function<Record(QWidget *finestra)> record;
    // The window's own refusals to save (its rule and its message, shown with OK alone)
    // that a change of the sweep may meet: after "Sì" or at "Salva", a box of OK alone is
    // accepted only when a row names it for that control; any other is a fault.
    struct Rifiuto {
        QString controlli;   // a regular expression on the control's description
        QString regola;      // the window's rule, as the user reads it
        QString testo;       // the window's message (a part of it)
    };
    QList<Rifiuto> rifiuti;
    // The box of a save the file refused (`errore`, as the program reads it) when the window
    // tells it in its own words: its title and its text. None given: the box of every save,
    // titled "Salvataggio non riuscito", the reason alone.
    std::function<QStringList(const DbError &errore)> boxNonSalvato;
};

// Each control of the window's census, one after the other, the road taken and its
// question answered `r`; one window opened serves the controls as long as the road
// leaves it open and without changes (a move, "Annulla" then "Salva"). The faults found,
// one line each ("<control>: <what happened>"): a question missing, asked again or
// another box shown; after "Sì" the change not in its column of the row the window
// shows (nothing stored, another column, the column of another row or table, another
// value than the control shows); after "No" the database changed or the road not gone
// on; after "Annulla" the window, the change, the focus or the caret not as left, or
// "Salva" not storing it. A change that "Sì" or "Salva" cannot save because the window
// refuses it with its own message (a refusal the window's row names: Finestra::rifiuti)
// must keep the window showing the value typed, with nothing stored (it needs more than
// this control): it is told, and after "Sì" the road taken again answered "No" must go on
// with nothing stored. Any other box after "Sì" or at "Salva" is a fault. After a fault
// that leaves a window changed, or the program closed, the program starts again on the
// same database. `visti` receives the controls swept.
QStringList spazza(const Finestra &f, Strada s, Risposta r, const Programma &p, QStringList *visti = nullptr);

// The record the window `finestra` open now shows (Finestra::record, else its record
// window's), and its row in `f` (the table as `f` names it and the rowid); false when the
// record is in no row or in several.
Record recordDellaFinestra(const Finestra &f, QWidget *finestra);
bool rigaDelRecordIn(const Fotografia &f, const Record &r, QString *tavola, qint64 *id);

// The road after a refusal: the window's first date field typed with a date that does not
// exist, the road, "Sì": the question, then the field's refusal, the window kept with what
// was typed and the focus in the field; the road again, "No": one question, the road goes
// on, nothing stored. The faults found; "" in `campo` when the window has no date field.
QStringList dopoRifiuto(const Finestra &f, Strada s, const Programma &p, QString *campo = nullptr);

// The save button's key after a value the field refuses (TastoSalva): the window's first date
// field typed with a date that does not exist, else its first postcode typed with three
// digits; then the key of the save button where the focus is, the field not left: one box,
// the field's message (the date's own, or the postcode's), the focus still in the field with
// what was typed, nothing stored. The faults found; "" in `campo` when the window has no such
// field.
QStringList rifiutoDalTasto(const Finestra &f, const Programma &p, QString *campo = nullptr);

} // namespace strade
