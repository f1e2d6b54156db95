/*
 * Gives mainForm one callback per form id, each calling its window's static apri.
 */
#include "SaAutInit.h"
#include "SA_AUT18.h"
#include "SA_RIC.h"
#include "mainForm.h"

void registraFinestreAutRic()
{
    mainForm::registraForm(2, [] { SA_AUT18::apri(); });
    mainForm::registraForm(13, [] { SA_RIC::apri(); });
}
