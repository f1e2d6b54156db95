#pragma once
// The names the report gives the fields of a finding: the label of the field on its
// sheet or module ("Totale addetti unità locale", "Quantità ricevuta nell'anno"),
// never the column that stores it. A column that shares its label with another of
// the same sheet carries the part of the sheet it stands in.
#include <QString>
#include "tracciato.h"

namespace etichette {

// The kinds of sheets and modules whose fields a finding can name.
enum class Campi {
    SA1,            // SezAnag: the registry section
    MAT,            // SezAnag: the secondary materials
    RIF,            // SezRif
    ModuloRif,      // ModRif (the module's kind tells RT, DR, TE, MG, RE apart)
    Operazione,     // an operation row of an MG module (RecRif, RecModImb, ...)
    INT,            // SezInt
    ModuloInt,      // ModInt (1 UO, any other UD)
    SaAut,          // SaAut
    SaRic,          // SezRic
    IMB,            // SezImb
    RAEE,           // SezRaee (the kind: 1 TRA, any other CR)
    VFU,            // SezVfu (the kind: 1 AUT, 2 ROT, any other FRA)
    RigaSezione,    // a waste row of a packaging, RAEE or vehicle sheet
    ModuloSezione,  // a module of a packaging, RAEE or vehicle sheet (its kind: 1 RT .. 4 MG)
};

// The label of `colonna` on a sheet of kind `campi`; `tipo` is the kind of module or
// sheet where it matters. A column without a label of its own is named as it is.
QString etichettaCampo(Campi campi, qint64 tipo, const QString &colonna);
// The sheet or module whose fields a table's rows hold.
Campi campiDi(const char *tabella, const char *colonna);
// The label of a stored value the export writes, on a row of kind `tipo`.
QString etichettaColonna(const tracciato::Colonna &c, qint64 tipo);

// The words of a finding of a value required and missing, whatever holds it (a module's
// field, the registered user's, a field of the file's header): "il campo "Codice fiscale"
// è vuoto" and why, "il dato è richiesto".
QString campoVuoto(const QString &etichetta);
QString datoRichiesto();

} // namespace etichette
