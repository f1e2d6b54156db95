#include "pickList.h"
#include "Anagrafiche.h"
#include "appMain.h"
#include "listAtt.h"
#include "listDic.h"
#include "listMod.h"
#include "listRegCE.h"
#include "mainForm.h"
#include "modalClass.h"

namespace {
// Each list is shown modally over the main window and answers through the
// coordinator's fields; a list whose rows could not be read is not shown (told already).
template <typename Lista>
modalClass::Opener apertura()
{
    return [](modalClass &mc) {
        Lista finestra(mc, mainForm::instance());
        if (finestra.letta()) eseguiModale(&finestra);
    };
}
} // namespace

void registraListeRegistry()
{
    modalClass::setOpener(modalClass::Dialog::Dichiarazioni, apertura<listDic>());
    modalClass::setOpener(modalClass::Dialog::AttEco, apertura<listAtt>());
    modalClass::setOpener(modalClass::Dialog::Ditte, apertura<Anagrafiche>());
    modalClass::setOpener(modalClass::Dialog::Moduli, apertura<listMod>());
    modalClass::setOpener(modalClass::Dialog::RegCE, apertura<listRegCE>());
}
