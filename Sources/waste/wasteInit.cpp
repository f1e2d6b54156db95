#include "wasteInit.h"
#include "SezRif.h"
#include "SezInt.h"
#include "SezMat.h"
#include "modUOUD.h"
#include "mainForm.h"
#include "wasteModules.h"

void registraFinestreRifiuti()
{
    mainForm::registraForm(3, [] { SA_MAT::apri(); });
    mainForm::registraForm(4, [] { SezRif::apri(); });
    mainForm::registraForm(5, [] { SezInt::apri(); });
    // The module windows docked below the sheets: RIF child codes 1 to 5, INT 11 and 12.
    registraModuliRifiuti();
    UO_UD::registra();
}
