#pragma once
// The registered user: the single row of table Setup, read and written by the
// registration window. The row has no key of its own and is addressed by its rowid;
// a second registration edits it, never adds another.
#include <QString>
#include "value.h"
#include "recordset.h"

class Connection;

struct DatiUtente {
    Value codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono, email;
};

// Reads the first row of Setup of a connection; false when there is none, or when the
// table could not be read (the reason then in `errore`: the file in use by another
// program past the wait is no file without a user).
bool leggiDatiUtente(Connection &cn, DatiUtente &out, DbError *errore = nullptr);

// Required-field messages, in the order they are checked.
inline QString msgCodFiscRichiesto() { return QStringLiteral("Attenzione, campo Codice fiscale richiesto."); }
inline QString msgRagSocRichiesta() { return QStringLiteral("Attenzione, campo Nome o Ragione sociale richiesto."); }
inline QString msgComuneRichiesto() { return QStringLiteral("Attenzione, campo Comune richiesto."); }
// The registration that could not be written: the permissions to check, or, for a file
// moved, replaced or in a folder that cannot be written, what happened to it.
QString msgErroreScritturaUtente(const DbError &e = DbError());
inline QString msgDatiCambiati() { return QStringLiteral("Attenzione dati cambiati, vuoi salvarli?"); }

// Which required field is missing first: 0 none, 1 fiscal code, 2 name, 3 municipality
// (a municipality code of 0 or Null counts as missing).
int campoMancante(const DatiUtente &d);

class registroUtente {
public:
    // Opens the Setup rows of the current database, updatable; false on error.
    bool apri(Connection &cn);
    // Why the last apri or salva failed.
    const DbError &errore() const { return rs_.lastError(); }
    void chiudi() { rs_.close(); }
    bool haRiga() const { return rs_.isOpen() && rs_.RecordCount() > 0; }
    DatiUtente dati() const;
    // Adds the row when there is none, else edits it; empty texts are stored as Null.
    // The file in use by another program is asked about ("Riprova" writes the same row,
    // once); after "Annulla" the pending change is discarded and false returned, nothing
    // else shown. On any other failure the pending change is discarded, the write-permission
    // message is shown (title: the settings object's caption) and false is returned. Either
    // way the row stays as stored, and a later call writes the same data again.
    bool salva(const DatiUtente &d);
private:
    Recordset rs_;
};
