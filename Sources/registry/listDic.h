#pragma once
// The list of the declarations entered: one row per SezAnag row (one local unit of a
// declarant), by name and by saID within a name; with Key -1 the previous year's
// declarations, read from the previous year's file.
//
// Inputs of the coordinator: Key the saID to preselect (-1: the previous year's
// list), Codice a fiscal code whose first declaration is preselected when no row has
// that saID. Answer: Key the chosen saID (as text), Codice its fiscal code,
// ragioneSocialeScelta its name as the list shows it (the firm the coordinator holds for
// the look-ups is left alone).
//
// A list that could not be read is told in an error box as the opening of that file
// tells it; a file in use by another program (past the wait) with "Riprova" and "Annulla":
// "Riprova" reads it again and shows the list, "Annulla" shows no window (letta() false),
// and the command that asked for it may be pressed again.
//
// The previous year's list reads the declaration chosen before it closes (its caller, SA1,
// copies it): a file in use there is told the same way with the list still open on the row
// chosen; "Riprova" reads it again and the choice goes on, "Annulla" leaves the list as it
// was, nothing chosen. The row read is handed to the caller (prendiLetta).
#include "pickList.h"
#include "value.h"
#include <QHash>

class listDic : public pickList {
    Q_OBJECT
public:
    explicit listDic(modalClass &mc, QWidget *parent = nullptr);

    static const QString sqlLista;   // the query, current or previous year
    // The list was read (empty or not); false after a failed read, already told.

    // The columns of a declaration of the previous year's file that SA1's "SA1 anno prec."
    // copies, read by name: a file without one of them is told, naming it, and nothing is
    // copied (never a column missing taken for an empty one).
    static const QStringList colonneCopiate;
    // A declaration of the previous year's file read by its saID: the columns copied.
    struct RigaPrecedente {
        enum Esito { Letta, Assente, Annullata };
        Esito esito = Annullata;   // Annullata: the read failed, told, and was given up
        QHash<QString, Value> colonne;   // by column name in lower case
        // One of colonneCopiate.
        Value colonna(const QString &nome) const
        {
            Q_ASSERT(colonne.isEmpty() || colonne.contains(nome.toLower()));
            return colonne.value(nome.toLower());
        }
    };
    // Reads it (colonneCopiate of its SezAnag row on the previous year's file). A file in
    // use by another program is told with "Riprova" and "Annulla", and read again after
    // "Riprova"; any other failure (a column copied that the file lacks: "Archivio
    // incompleto", naming it) is told with OK. Assente: no such row.
    static RigaPrecedente leggiPrecedente(qint64 saID);
    // The row the previous year's list read for the choice it has just returned: true, with
    // the row, when that choice was `saID`; taken once.
    static bool prendiLetta(qint64 saID, RigaPrecedente &riga);

protected:
    void seleziona() override;
    int colonnaRicerca() const override { return 0; }

private:
    void carica();
    bool precedente_ = false;
};
