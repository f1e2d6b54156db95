/*
 * Registers the openers of form 9 (TRA) and form 10 (CR), then the docked module windows.
 */
#include "raeeInit.h"
#include "modRaee.h"
#include "raeeScheda.h"
#include "mainForm.h"

void registraFinestreRaee()
{
    mainForm::registraForm(9, [] { raeeScheda::apri(1); });
    mainForm::registraForm(10, [] { raeeScheda::apri(2); });
    registraModuliRaee();
}
