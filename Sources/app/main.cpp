// Qub 2026: the program. Creates the application, runs the start-up and then the event
// loop until the main window closes (programma.h).
#include "programma.h"

int main(int argc, char **argv) { return eseguiProgramma(argc, argv); }
