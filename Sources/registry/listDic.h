#pragma once
// The list of the declarations entered: one row per SezAnag row (one local unit of a
// declarant), by name and by saID within a name; with Key -1 the previous year's
// declarations, read from the previous year's file.
//
// Inputs of the coordinator: Key the saID to preselect (-1: the previous year's
// list), Codice a fiscal code whose first declaration is preselected when no row has
// that saID. Answer: Key the chosen saID (as text), Codice its fiscal code,
// ragioneSociale its name.
//
// A list that could not be read (the file in use by another program past the wait) is
// told in an error box as the opening of that file tells it, and the window is not
// shown (letta() false): the command that asked for it may be tried again.
#include "pickList.h"

class listDic : public pickList {
    Q_OBJECT
public:
    explicit listDic(modalClass &mc, QWidget *parent = nullptr);

    static const QString sqlLista;   // the query, current or previous year
    // The list was read (empty or not); false after a failed read, already told.
    bool letta() const { return letta_; }

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 0; }

private:
    void carica();
    bool letta_ = true;
};
