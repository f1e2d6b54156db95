#pragma once
// The sweep of every window that saves a record: the controls that hold a value of the
// record are found by walking the window's form (its bound controls, its grids, its
// check boxes and options), never listed by hand, so that a control added later is swept
// too. For each one a change is made by keyboard with the focus left in it, then a road
// out of the record or the window is taken with the mouse or the key; the window's
// question must come, and "Sì" must store the change (read back from the database).
// The same walk follows each window's Tab order and names every stop on a box that takes
// no entry (locked, read-only or disabled).
//
// Real input events only: keys to the widget that has the focus, as the keyboard sends
// them; clicks on the control's own point (tabs at their centre, menus on their entries);
// the questions answered through the message service's script.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTabBar;
class QWidget;
class slxForm;

namespace strade {

// The roads out of the record shown or of the window.
enum class Strada {
    Chiudi,       // the window's "Chiudi", clicked
    Esc,          // Esc where the focus is
    Navigatore,   // the navigator's next or previous record (or another module of the list)
    Menu,         // an entry of the main window's menu "Schede", clicked
    Chiusura,     // the close box of the window's frame
    Programma,    // the main window's close (one control of each kind: it asks through the
                  // menu entry's step, and every control would start the program again)
    Pannello,     // the register of firms: the panel's own "Chiudi"
    Salva,        // Tab (the field left), then the window's save button: no question; the
                  // change stored, then changed back (another change of the same control)
                  // and stored again
};
QString nome(Strada s);

// A control that holds a value of the record.
struct Controllo {
    enum Genere { Campo, Unita, Comune, Elenco, Cella, Casella, Opzione };
    Genere genere = Campo;
    QString chiave;        // the bound column (else the object's name), a grid's column, a caption
    QString colonnaDb;     // the column it is stored in, when it names it ("": the whole database is compared)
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
// and its groups of options, each shown, enabled and not locked on one of its tabs: every tab of the window's strips is clicked in turn (the
// tab shown first comes back at the end), of each series of alike controls the first and
// the last (serie). Controls of a window docked inside it are its own, not these.
// `escludi` leaves out what only chooses what is shown (its reason).
QList<Controllo> censisci(QWidget *finestra,
                          const std::function<QString(const Controllo &)> &escludi = {});
// Of each series of alike controls (one per column of a numbered family, or one per row
// under one caption) the first and the last member; the others left out.
QList<Controllo> serie(const QList<Controllo> &controlli);
// The control `c` of the census in the window open now (its widget in c.w); false when
// the window has none.
bool ritrova(QWidget *finestra, Controllo &c);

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

// Takes the road with the mouse or the key. `voce`: the menu entry's text for Menu.
// False (with the reason) when the window has no such road.
bool prendi(QWidget *finestra, Strada s, const QString &voce, QString *perche);

// A number that changes each time another connection commits to the database `db`.
qint64 versione(const QString &db);
// The database as the check reads it: every value of the columns named `colonna` in any
// table ("" : every value of every table), in one text.
QString istantanea(const QString &db, const QString &colonna);

// Tab pressed from the first field of the window (and of each panel, its tab clicked):
// each stop on a box that takes no entry (locked, read-only, disabled), described. The
// walk ends when the focus leaves the window or the panel, or comes back to a control
// met already. `fermate` receives every stop, described.
QStringList fermateBloccate(QWidget *finestra, QStringList *fermate = nullptr);

// Lets the event loop run and deleted widgets go.
void pompa();
// The program running with no window holding a change and no box or list open.
bool pulito();
// The text of every box the script answered, in order.
QStringList testiBox();

// Each case from the same database and settings: the settings file removed, `db` copied
// again from `base`, the sheets' state reset. False when the copy failed.
bool nuovoCaso(const QString &cartella, const QString &base, const QString &db);
// The end of a case: hooks dropped, any question left answered No, every window closed.
void fineCaso();

// ---- the sweep of one window and one road ------------------------------------------------

struct Finestra {
    QString nome;
    // Opens the window as the user does (or finds it open) and runs `dentro` while it is
    // open: a modal window inside its run. False when it could not be opened.
    std::function<bool(const std::function<void(QWidget *)> &dentro)> usa;
    // The menu entry for the road Menu (its text in "Schede"): the lightest sheet to open.
    QString voce = QStringLiteral("SA-RIC - Riciclaggio");
    // What only chooses what is shown, not a value of the record: its reason, else "".
    std::function<QString(const Controllo &)> escludi;
    // What an entry field is typed over with when the sweep's own change would be refused
    // (a code that must be in a list): the whole text, "" for the sweep's own.
    std::function<QString(const Controllo &, const QString &mostrato)> valore;
};

struct Ambiente {
    QString db;
    // The program closed (every question answered No) and started again on the same
    // database, the main window shown: after the main window's close and after a failure.
    std::function<bool()> riavvia;
};

// Each control of the window's census, one after the other: the window opened (again)
// as the user does, the change, the road, "Sì" to the question. The faults found, one
// line each ("<control>: <what happened>"): a change lost without a question, saved
// without one, or not stored by "Sì". A change that "Sì" cannot save because the window
// refuses it with its own message, keeping the window and the change on screen (it needs
// more than this control), loses nothing: it is told, not counted. After a fault that
// leaves a window changed, or the program closed, the program starts again on the same
// database. `visti` receives the controls swept.
QStringList spazza(const Finestra &f, Strada s, const Ambiente &a, QStringList *visti = nullptr);

} // namespace strade
