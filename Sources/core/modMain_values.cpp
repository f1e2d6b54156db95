/*
 * Defines the shared globals once, constant-initialised before any dynamic initialiser can read
 * them.
 */
#include "modMain.h"

qubClass *qub = nullptr;
dbClass *db = nullptr;
modalClass *modal = nullptr;

bool sviluppo = false;
int formCorrente = 0;
int chiusuraForms = 0;
int formAttivo = 0;
int idScheda = 0;
int tipoScheda = 0;
int filtroRifiuto = 0;
