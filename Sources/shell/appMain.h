#pragma once
// The program's start-up and shut-down.
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// The entry procedure. `argomenti`: the command line without the program name
// ("Sviluppo" alone switches development mode on); `cartella`: the program folder
// to use (empty: the real one, see appfolder.h).
// Returns -1 when the program goes on (the caller runs the event loop until the main
// window closes), or the exit code when the process is to end now (0 when another
// instance is running: it has been asked to show its window; nothing was written).
int Main(const QStringList &argomenti, const QString &cartella = QString());

// The program's life after the application exists: Main, then the event loop until the
// main window closes; the exit code. A request to end the process (arresto.h: SIGTERM at a
// logout, Ctrl-C, a closed terminal) ends it as its close would, without questions: every
// event loop open (a modal window, a question, the main one) returns, the long run in
// progress stops as its own stop would stop it (or finishes the step that must be whole),
// then the main window closes (settings written, connections closed) and the exit code
// is 0. `avviato`, when given, is called once the start-up is over; false ends the program
// there.
int eseguiFinoAllaChiusura(const QStringList &argomenti, const QString &cartella,
                           const std::function<bool()> &avviato = {});

// The standard dialogs and menus of the toolkit (file dialogs, the entry fields' menu)
// speak Italian like the rest of the program, whatever the machine's language: loads
// the toolkit's Italian translation when it is installed, and gives the toolkit an
// Italian locale for what it writes by it (the kinds of file in the file dialogs, whose
// sizes and dates follow the program's own rules). True when the translation is loaded.
bool traduciDialoghiStandard();

// Releases the process-wide objects: the data-access object (closing both
// connections), then the settings object (writing the current ids into the settings
// file), then the dialog coordinator. Called when the main window unloads.
void rilasciaOggetti();

// Every modal window of the core is run through here: by default QDialog::exec().
// Tests install a runner that drives the dialog and returns its result, so nothing
// blocks. Pass an empty function to restore the default.
using ModalRunner = std::function<int(QDialog *)>;
void setModalRunner(ModalRunner runner);
int eseguiModale(QDialog *dlg);

// The dialog coordinator's part for the core's tools, used by the menus and start-up:
// - showConnect: the linking window (after cambiaForm(102)); when the databases were
//   relinked and no user is known, the user is read again, else the registration
//   follows; the menus are set again in every case. Returns Status.
// - showRegistra: the registration window (after cambiaForm(103)); when it asks for
//   it, the import of firms follows.
// - showImportAnag: the import of firms (id 106).
bool shellShowConnect();
void shellShowRegistra();
void shellShowImportAnag();

// Registers the core's own openers (the import of firms, id 106) with the main window.
void registraFinestreCore();
