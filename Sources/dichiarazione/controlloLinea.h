#pragma once
// The check of one line of the declaration file: every field holds a text its layout
// allows (tracciato.h), a ";" follows each, and no control character stands in it (the
// header's fields too); the sentence that names a refused field.
#include <QByteArray>
#include <QString>
#include "giudice.h"

namespace tracciato {

// A field of a line that its list does not allow.
struct DifettoCampo {
    int numero = 0;        // the field's ordinal
    int posizione = 0;
    int larghezza = 0;
    QByteArray testo;      // the field's characters as found
    QString motivo;        // why, in Italian
    QString nome;          // what the field holds
    bool vuoto = false;    // a field required and blank: told as every value required and missing
};
// Checks every field of a line of record type `tipo` (the whole line, its length
// already checked) against campi(tipo); false with the first field refused.
bool rigaAmmessa(int tipo, const QByteArray &riga, const Riferimenti &rif, DifettoCampo *d);
// Checks the header's fields (its length and start already checked) against the rule of
// the file's texts (tracciato.h: no control character), the sender's fields it cannot go
// without against their emptiness (mittenteMancante) and the sender's fiscal code against
// the rule of every fiscal code (codiceFiscaleMittente); false with the first field
// refused.
bool testataAmmessa(const QByteArray &testata, DifettoCampo *d);
// Whether a field of the sender the header cannot go without (Campo::richiesto: the
// fiscal code and the name, which the registration requires) is missing: a stored value
// Null, empty or of blanks alone, or its field in a header of blanks alone (all the file
// would carry of it). *motivo then says why, in the words of every value required and
// missing (etichette.h: "il dato è richiesto").
bool mittenteMancante(const Campo &c, QStringView testo, QString *motivo);
// Whether the sender's fiscal code (a stored value, or the text of its field in a header)
// has the form of every fiscal code: 11 digits or the 16 characters of a person's, read
// without the blanks on its right and in capitals (regoleFinestre.h, codiceFiscaleInForma:
// the rule the windows and the verification judge every fiscal code by), or is empty
// (which mittenteMancante refuses first).
// Its check character is not judged: the windows accept a wrong one after a question. On
// refusal *motivo says why ("un codice fiscale è composto da 11 cifre o da 16 caratteri").
bool codiceFiscaleMittente(const QString &codice, QString *motivo);
// The record type a refusal of the header names (descriviDifetto: "Record XX").
constexpr int TipoTestata = -1;
// The characters of a file as a message quotes them: Windows-1252, a control character
// written as its code ("\x1B"), never raw.
QString leggibile(QByteArrayView testo);
// The sentence that names a refused field: "record BB, campo n. 16 (posizione 193,
// quantità del modulo): testo "X007216,756": non è una quantità ...".
QString descriviDifetto(int tipo, const DifettoCampo &d);

} // namespace tracciato
