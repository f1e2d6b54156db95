#pragma once
// The normal forms of the declaration file: two files that the program reads into the same
// rows are one file to it.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include "tracciato.h"

class comChanged;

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
//   - a row line of zero quantity directly followed by a module line of its code is left
//     out: the export writes one there for a code that has modules but no row of its own
//     (its class, position and aluminium flag from the code lists), and the import drops
//     it, so a file without it is the same file. A row line of zero quantity anywhere else
//     is a row of its sheet: the import keeps it, and the export writes it back where the
//     rows of its code go, before the code's modules (one after them is not a normal form).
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

} // namespace tracciato
