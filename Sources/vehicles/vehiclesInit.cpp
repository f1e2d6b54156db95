/*
 * Ties form ids 6, 7 and 8 to vehicle kinds 1, 2 and 3, then registers their modules.
 */
#include "vehiclesInit.h"
#include "vfuScheda.h"
#include "mainForm.h"
#include "modVfu.h"

void registraFinestreVeicoli()
{
    mainForm::registraForm(6, [] { vfuScheda::apri(1); });
    mainForm::registraForm(7, [] { vfuScheda::apri(2); });
    mainForm::registraForm(8, [] { vfuScheda::apri(3); });
    registraModuliVeicoli();
}
