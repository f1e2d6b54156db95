/*
 * Hands over two callbacks that open the export windows, rather than opening either here.
 */
#include "exportInit.h"
#include "appMain.h"
#include "expForm.h"
#include "expList.h"
#include "mainForm.h"
#include "modalClass.h"

void registraFinestreEsportazione()
{
    modalClass::setOpener(modalClass::Dialog::Export, [](modalClass &mc) {
        // Lives on the stack, so each call starts with a fresh form, destroyed on return.
        expForm finestra(mc, mainForm::instance());
        eseguiModale(&finestra);
    });
    mainForm::registraForm(12, [] { expList::apri(); });
}
