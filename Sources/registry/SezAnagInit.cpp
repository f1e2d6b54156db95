/*
 * Gives mainForm the opener of form id 1, ignoring the pointer returned.
 */
#include "SezAnagInit.h"
#include "SezAnag.h"
#include "mainForm.h"

void registraFinestreSA1()
{
    mainForm::registraForm(1, [] { SezAnag::apri(); });
}
