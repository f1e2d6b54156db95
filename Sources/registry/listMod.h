#pragma once
// The module navigator list: the modules of a sheet as the module window's own
// recordset holds them, to jump to another one.
//
// Inputs of the coordinator: Codice the heading (the caption), Cursore the caller's
// recordset standing on the module shown, cursorBookMark its bookmark and
// showModuliRT_SP the layout of the waste RT module (private origin shown as
// "*** Privati ***" under "Codice fiscale"). The recordset is walked to fill the list
// and put back on the module it stood on.
// Answer, only when another module than the one shown is chosen: Status true, Key
// its position (from 1) in the recordset, cursorBookMark its Recordset::Bookmark.
#include "pickList.h"

class listMod : public pickList {
    Q_OBJECT
public:
    explicit listMod(modalClass &mc, QWidget *parent = nullptr);

    static const QString privati;   // "*** Privati ***"

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 1; }
    // The list always has two rows at least: a double click does not test "Seleziona".
    bool doppioClicControllaSeleziona() const override { return false; }

private:
    void carica();
};
