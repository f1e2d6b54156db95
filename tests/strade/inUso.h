#pragma once
// The save of each window of a sweep with the database held by another program as it saves
// (BEGIN IMMEDIATE, or as `presa` says): the first control of the window's census that the window's "Salva"
// stores is changed by keyboard as the sweep changes it, and "Salva" clicked. The box tells
// the file in use, titled "File in uso", in Italian alone, with "Riprova" and "Annulla":
// - "Riprova", once the other program has let the file go: stored once, exactly what the
//   same change and "Salva" store with the file free (read in a run of its own, from the
//   same database), and the window without changes;
// - "Annulla": nothing stored, the window as the user left it (the change shown in a
//   control that still takes an entry, the window counting the change); then, once the
//   other program has closed, "Salva" stores exactly that.
// Any other box, or the box asked more than once, is a fault.
#include "strade.h"
#include "../sonde/occupante.h"

namespace strade {

// The faults found (none: an empty list); `provato` receives the control used. `colonna`,
// when given, names the control to use (the column it is bound to); `presa`, how the other
// program holds the file: saving (the program's write meets it), holding it whole (its
// reads too), or reading (the program's COMMIT meets it).
QStringList salvaInUso(const Finestra &f, bool riprova, const Programma &p, QString *provato = nullptr,
                       const QString &colonna = QString(), Occupante::Presa presa = Occupante::Presa::Scrittura);

// How the program is kept from writing the database.
enum class NonScrivibile {
    Connessione,   // its connection made read-only: SQLite refuses every write
    Cartella,      // the database's folder without write permission for anyone (r-x)
    File,          // the database file without write permission for anyone (r--)
};
QString nome(NonScrivibile come);

// The same save with a file the program cannot write, as `come` says: one box, titled
// "Salvataggio non riuscito", the reason in Italian alone (no error code, no "SQLite"), OK
// and the error icon (or the window's own box, Finestra::boxNonSalvato); then nothing
// stored and the window as after "Annulla", its close asking its question ("Annulla"
// answered: the window stays as it was): once the file can be written, "Salva" stores
// exactly what it stores with the file free. The faults found.
QStringList salvaNonScritto(const Finestra &f, const Programma &p, QString *provato = nullptr,
                            NonScrivibile come = NonScrivibile::Connessione);

// The window's own delete button (its one shown button captioned "Elimina...": "Elimina
// scheda", "Elimina modulo", "Elimina U.L.", "Elimina"), or nullptr with the reason.
QWidget *pulsanteElimina(QWidget *finestra, QString *perche = nullptr);

// The window's delete button clicked, its question answered "Sì", with the database held by
// another program saving: the box tells the file in use, once; "Riprova", once the file is
// free, deletes exactly what the delete takes away with the file free; "Annulla" deletes
// nothing, the window stays open and its delete button on, and a click on it deletes that
// once the file is free. The faults found.
QStringList eliminaInUso(const Finestra &f, bool riprova, const Programma &p);
// The same delete with a file the program cannot write, as `come` says: one box, titled
// "Eliminazione non riuscita", the reason in Italian alone, OK and the error icon; then as
// after "Annulla".
QStringList eliminaNonScritta(const Finestra &f, const Programma &p, NonScrivibile come = NonScrivibile::Connessione);

} // namespace strade
