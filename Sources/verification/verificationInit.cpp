/*
 * Hands modalClass a function that builds the window over mainForm::instance() and runs it through
 * eseguiModale.
 */
#include "verificationInit.h"
#include "Verifica.h"
#include "appMain.h"
#include "mainForm.h"
#include "modalClass.h"

void registraFinestreVerifica()
{
    modalClass::setOpener(modalClass::Dialog::Verifica, [](modalClass &mc) {
        Verifica finestra(mc, mainForm::instance());
        eseguiModale(&finestra);
    });
}
