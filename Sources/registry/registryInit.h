#pragma once
// Registers how the windows of the registry side are opened: the sheets by form id
// (mainForm::registraForm) and the pick lists through modalClass::setOpener.
void registraFinestreRegistry();
