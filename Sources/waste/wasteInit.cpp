#include "wasteInit.h"
#include "SezRif.h"
#include "mainForm.h"
#include "wasteModules.h"

void registraFinestreRifiuti()
{
    mainForm::registraForm(4, [] { SezRif::apri(); });
    // The module windows docked below the sheet (child codes 1 to 5).
    registraModuliRifiuti();
}
