/*
 * Hooks the sheet's opener into the main form, then registers its modules.
 */
#include "packagingInit.h"
#include "modImb.h"
#include "mainForm.h"
#include "sezImb.h"

void registraFinestreImballaggi()
{
    mainForm::registraForm(11, [] { sezImb::apri(); });
    registraModuliImballaggi();
}
