#pragma once
// The requests to end the process: SIGTERM (a desktop sends it to every program at a
// logout or a shutdown), SIGINT (Ctrl-C), SIGHUP (a closed terminal), SIGQUIT. They are
// taken once for the whole process, by one handler, whatever thread the system hands
// them to (the program with windows runs threads of the toolkit and of the desktop bus,
// which must not die by them while the main thread is inside a step that must be whole).
//
// A step that must be whole (the rename of an output and the commit that goes with it:
// fileSicuri::InterruzioniRinviate) holds a request back until its end. Outside such a
// step a request acts at once, as the program chose when it installed the handler:
// - `Modo::Immediato` (qubtool): the process ends as the signal would end it; a request
//   that came during a step ends it right after the step.
// - `Modo::Chiusura` (the program with windows): the request is noted (`richiesta()`) and a
//   byte is written on `descrittore()`, which the main thread watches: the program then
//   ends as its close would, without questions. The long runs test `richiesta()` in their
//   stop check and stop as their own stop would stop them.
//
// A signal the process was started with ignored (nohup, a background job) stays ignored.
// Nothing of this reaches a child process: a handler is undone by exec, no signal is kept
// blocked, and the descriptor closes on exec; a request that reaches a child between its
// fork and its exec ends the child as the signal would.
class QByteArray;

namespace arresto {

enum class Modo { Immediato, Chiusura };

// Installs the handler of the four signals for the whole process; the first call counts.
// Called at the top of main(), before any thread is started.
void installa(Modo modo);

// An end was requested.
bool richiesta();

// With Modo::Chiusura: the end of a pipe that becomes readable at each request, to watch
// from the main thread's event loop; -1 otherwise. `svuota` reads what waits there.
int descrittore();
void svuota();

// A step that must be whole begins and ends (nested steps count). At its end a request
// that came meanwhile acts.
void inizioPasso();
void finePasso();

// A rollback journal of a database, from the moment a writer of this process creates it
// to its deletion at the end of the transaction (the connection tells both: sqldb.cpp).
// With `Modo::Immediato` that span is a step that must be whole: a request that comes
// meanwhile ends the process right after the journal's deletion, never with the journal
// beside the database (a half-made transaction whose journal the next opening finds, or
// a journal left with its header zeroed); the runs see `richiesta()` meanwhile and end
// their transaction as their own stop would. `giornaleAperto` returns whether it began a
// step, which `giornaleChiuso` then ends. With `Modo::Chiusura` nothing is held: the long
// runs stop at their own check, and the program closes its connection as it ends.
bool giornaleAperto();
void giornaleChiuso();

// A file to remove when a request ends the process at once (Modo::Immediato), where no
// destructor runs: an output's temporary file, which would otherwise stay beside the
// output. `ricordaFile` returns a ticket for `dimenticaFile` (-1 when none is kept: more
// than sixteen at once); the handler removes what is still remembered before the process
// ends. Safe against a request arriving at any moment.
int ricordaFile(const QByteArray &percorso);
void dimenticaFile(int biglietto);

} // namespace arresto
