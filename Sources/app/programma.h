#pragma once
// The program with windows, from the command line to its end: what `qub2026` runs in its
// main(). A test build of the program calls it too, with a driver of its own started once
// the start-up is over, so that the code path it tests is the program's.
#include <functional>

// Takes the requests to end the process (arresto.h) before anything else, creates the
// application, registers every window the program is built with, runs the start-up and
// the event loop until the main window closes, or until a request to end closes it as its
// close would. `avviato`, when given, is called once the start-up is over. Returns the
// exit code.
int eseguiProgramma(int argc, char **argv, const std::function<void()> &avviato = {});
// The same start-up, ended once the home page is up: the program the season benchmark
// times (qub2026avvio), so that the program users run needs no switch for it.
int eseguiAvvio(int argc, char **argv);
// Every window the program is built with registers how it is opened (the forms of the
// main window, the dialogs of the coordinator, the modules of the sheets).
void registraFinestre();
