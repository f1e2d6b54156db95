#pragma once
// Where the keys go after a box that ends a road with the window staying (the windows of the
// three families of the sweep, strade.h), the boxes the real ones, each answered with Return
// as the user answers them:
// - a value typed into a control of a window and not left, another program holding the file,
//   a way out (Esc, "Chiudi", the close box, the main window's close, the window's
//   "Nuova"/"Nuovo", the register's own "Chiudi"), "Sì" at its question, "File in uso"
//   answered "Annulla" (or, for a command that asks nothing, its "File in uso" alone): the
//   window stays as the user left it, the keys in the control typed (a grid's cell open
//   again), the caret right after what was typed (in the text the answer took in: 67 shown as
//   67,000), nothing selected; the next key lands there; once the file is free, the save
//   button's key stores what the control shows, read back from its column;
// - a save SA-RIC refuses (a new sheet, its fraction chosen, a quantity typed, what its rule
//   asks for left out), by the save's key or by a way out's "Sì": its message answered, the
//   keys on the control the message names or where the user was typing, never on a list
//   that the next key changes; nothing stored.
// Keys and clicks as the user gives them; any other box is a fault.
#include "prove.h"
#include <QObject>
#include <QTemporaryDir>

namespace strade {

// What the user types into a control of a window before a road, and the key after the box.
struct Battuta {
    QString finestra;        // the window, by its family's name (Famiglia::Voce)
    Controllo::Genere genere = Controllo::Campo;
    QString controllo;       // the control: its bound column or its name (Controllo::chiave), or
                             // its caption
    QString testo;           // typed over what it shows (a grid's cell: typed into it, left open)
    QString tasto;           // typed once the box has gone
    QString mostrato;        // what the control shows then (what the road took in, the key after
                             // what was typed); the text as typed and the key are right too
    QString memorizzato;     // what the save stores in its column then, as SQL quotes it ("":
                             // the window stores nothing)
    QString comando;         // the road, when not a way out: a command of the window clicked
                             // (its caption), which asks nothing before the file in use and
                             // reads it first (the other program holds it whole)
};

// The cases, the windows of the three families.
QList<Battuta> battute();

// The road `s` (or the case's command) after `b`, as above. The faults found, none: empty.
QStringList tastiDopoInUso(const Finestra &f, const Battuta &b, Strada s, const Programma &p);

// SA-RIC's refusals: what the sheet is left without, and the road that saves it.
enum class Mancanza { Frazione, Operazioni, Quantita };
QStringList dopoIlRifiuto(const Finestra &f, Mancanza m, Strada s, const Programma &p);

// The test class of a program of the table: the rows of a family's windows (all when none is
// named; its base database prepared once, each row started from it), each case with each way
// out its window has, and SA-RIC's refusals when the family has the window. A program
// derives its own class from it, named after the program, and gives it its share.
class ProvaTasti : public QObject {
    Q_OBJECT
public:
    ProvaTasti(Famiglia (*famiglia)(const QString &cartella), const QStringList &finestre = {});

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uscite_data();
    void uscite();
    void rifiuti_data();
    void rifiuti();

private:
    QTemporaryDir dir_;
    Famiglia f_;
    QStringList finestre_;
};

} // namespace strade
