/*
 * The handler builds a fresh window on each run and shows it modally.
 */
#include "importInit.h"
#include "Importa.h"
#include "appMain.h"
#include "mainForm.h"

void registraFinestreImportazione()
{
    mainForm::registraForm(105, [] {
        Importa finestra(mainForm::instance());
        eseguiModale(&finestra);
    });
}
