// Qub 2026's start-up alone, for the season benchmark: the program's own body (programma.h)
// from the command line to the home page on the databases of its settings, ended there.
#include "programma.h"

int main(int argc, char **argv) { return eseguiAvvio(argc, argv); }
