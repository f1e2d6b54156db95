#pragma once
// The normal forms of the declaration file: two files that the program reads into the same
// rows are one file to it.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include "tracciato.h"

class comChanged;

namespace tracciato {
struct Riferimenti;
}

namespace tracciato {

// ==== The normal forms of a declaration file ========================================
//
// Two files that differ only in what a file may hold either way are the same file to
// the program: the import reads them into the same rows, and the export writes those
// rows back in one way. formaNormale writes a file (or the lines of a declaration) that
// way, so that two files are compared through it:
//   - the header line: only its format tag, record version and sender stay (time
//     stamp, counts and check value are the export's own);
//   - the export id of every line (field 4) is blanked;
//   - a date of no day, "00000000", is written as blanks;
//   - a text or a code loses its leading blanks;
//   - a foreign country's name is in capitals;
//   - an operation list ("R13, R1") is in order, without blanks ("R1,R13");
//   - the unit beside a zero quantity is "0";
//   - the sheets of one kind and the modules of one kind within a sheet (each with the
//     lines it shares its number with) are in order of their text, and every running
//     number (AU, AR, sheets, modules of a kind, MG modules) counts from 1 in that order;
// and what the import itself translates, or never reads, is written as the export writes
// it back:
//   - a place the table of renumbered municipalities lists is its successor: province,
//     municipality and, where the line has one, the C.A.P. the table gives;
//   - the country "ITALIA" (any case) is blanks, as Italy is written;
//   - the AB line is what its short form holds (the import reads nothing from AB; its
//     counts are checked against the declaration's lines elsewhere);
//   - a RAEE row's position is "DR" when blank on a TRA sheet, and blanks on a CR sheet
//     (whose rows have none);
//   - the export's own zero row line (rigaVuotaPropria, below, whatever code list its
//     code is in) is left out: the export writes one just before the modules of a code
//     that has no row there, so a file without it is the same file, and comes back with
//     it. Every other row line of zero quantity is a row of its sheet, which the import
//     keeps and the export writes back where the rows of its code go (one among or after
//     its code's modules, where the export writes it before them, is not a normal form).
// Nothing else is changed: two files are the same when their normal forms are equal.
struct RigaNormale {
    QByteArray testo;
    int origine = -1;    // its index in the lines given (-1: none)
};
// The lines of a file, the header first (or of one declaration without it); `comuni`,
// when given, is the table of renumbered municipalities the import reads places through.
QList<RigaNormale> formaNormale(const QList<QByteArray> &righe, const comChanged *comuni = nullptr);
// One field's text in its normal form (the unit beside a zero quantity aside); `testo`
// is the field's characters.
QByteArray campoNormale(const Campo &c, QByteArrayView testo);
// Whether a line is a row line of a sheet (RB, IB, VD: a line of a sheet with a waste code
// and no number of its own) whose quantity is zero.
bool rigaDiQuantitaZero(QByteArrayView riga);

// ---- The export's own zero row line ------------------------------------------------------
// Before the modules of a waste code that has no row of its own there, the export writes a
// row line of zero quantity (RB, IB, VD), which the import drops: it reads nothing of it,
// whatever its position, class or aluminium flag say (a file written elsewhere may hold
// another). The export writes one
//   - packaging: before the RT modules of an origin group (public surface 1, private 2)
//     when the code has no row of that group's position ("RC", "RX"); before the other
//     kinds of module ("PP") when the code has no row and no RT module;
//   - RAEE and vehicles: before the modules of a code that has no row;
// with no aluminium and as its position the group's, the TRA class of the code in list 21
// ("DR" when not there; none on a CR sheet), the class of the code in the vehicle sheet's
// own list (4 AUT, 5 ROT, 6 FRA; "PP" when not there): posizioneRigaVuota.
//
// ONE RULE (rigaVuotaPropria) says which zero row line is the export's own, for the writer
// (a stored zero row it would write there is written as its own line: the file cannot
// carry it), the import (which drops it) and the normal forms (which leave it out): a zero
// row line is the export's own only where the export writes one, that is
//   - just before a module line of its code;
//   - with no module line of its code before it in its sheet (but, before the RT modules
//     of private surface, those of public surface, which the export writes first);
//   - with no other row line of its code in its sheet (before or after it; before
//     packaging RT modules, of the group's position);
//   - for the writer and the import, on a RAEE sheet, of a code of its kind's list (21
//     TRA, 22 CR): the RAEE reader keeps a zero row of any other code as a row of the
//     sheet, wherever it stands, and the writer writes such a stored row as a row (where
//     the export's own line stands, the same line). The normal forms leave the line out
//     whatever the list (`rif` nullptr): the file with it and the file without it come
//     back as the same file, the one with the line.
// Every other zero row line is a row of its sheet, which the import keeps and the export
// writes back where the rows of its code go. So a file without the export's own line is the
// same file, and comes back with it; a stored row of zero quantity the export would write
// as that line comes back as none; every other stored zero row comes back as stored.

// The text of the position field of the export's own zero row line of record `tipo`
// (IB, RB, VD) for waste code `codice` on a sheet of kind `genereScheda` (srTipo,
// vfuTipo; 0 for packaging), before modules of origin group `gruppo` (packaging: 1 and 2
// the RT modules of public and private surface, any other the other kinds); empty where
// the line has none (a CR sheet).
QByteArray posizioneRigaVuota(int tipo, qint64 genereScheda, QByteArrayView codice, qint64 gruppo, const Riferimenti &rif);

// One line of a packaging, RAEE or vehicle sheet as the rule reads it: a row line or a
// module line (any line of a module), its waste code, a row's stored position and whether
// its quantity is zero, a module's kind and (a packaging RT module) its origin group.
struct VoceScheda {
    bool modulo = false;
    QByteArray codice;        // without the blanks on its right
    qint64 posizione = 0;     // a row: its stored Posizione; a module: its origin group (mbFlag of an RT module)
    qint64 genere = 0;        // a module: its kind (tipoMod)
    bool zero = false;        // a row of quantity zero
};
// Whether row `i` of a sheet's lines `scheda` (in the file's order; rows of record `tipo`,
// on a sheet of kind `genereScheda`: srTipo, vfuTipo, 0 for packaging) is the export's own
// zero row line. `rif`: the code lists of the RAEE sheets (nullptr: a RAEE code counts as
// one of its kind's list). The lines after `i` matter only through their rows of its code:
// a reader that has read up to its next line asks again when one of them comes.
bool rigaVuotaPropria(const QList<VoceScheda> &scheda, qsizetype i, int tipo, qint64 genereScheda, const Riferimenti *rif);
// The group of modules the export's own line stands before (posizioneRigaVuota's `gruppo`):
// an RT module's origin group (1, 2), else 4.
qint64 gruppoRigaVuota(const VoceScheda &modulo);
// A line of a sheet of the families as the rule reads it; false when it is neither a row
// line nor a module line of such a sheet (a sheet's own line, a materials line).
bool voceDiRiga(QByteArrayView riga, VoceScheda *v);

} // namespace tracciato
