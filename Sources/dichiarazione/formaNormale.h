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
//   - the export's own zero row line (rigaVuota) is left out: the export writes one just
//     before the modules of a code that has no row there, and the import drops it, so a
//     file without it is the same file. Every other row line of zero quantity is a row of
//     its sheet, which the import keeps and the export writes back where the rows of its
//     code go (one after its code's modules, where the export writes it before them, is
//     not a normal form).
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
// So a zero row line just before a module line of its code is the export's own, unless a
// line of its sheet makes it a row: another row line of its code (of the group's position,
// before packaging RT modules), or an RT module line of its code before it (before the
// other packaging modules). Every other zero row line is a row of its sheet, which the
// import keeps and the export writes back in its place. A stored row of zero quantity the
// export would write as that line is written as the export's own (the file cannot carry
// it): it comes back as none; every other stored zero row comes back as stored.

// The text of the position field of the export's own zero row line of record `tipo`
// (IB, RB, VD) for waste code `codice` on a sheet of kind `genereScheda` (srTipo,
// vfuTipo; 0 for packaging), before modules of origin group `gruppo` (packaging: 1 and 2
// the RT modules of public and private surface, any other the other kinds); empty where
// the line has none (a CR sheet).
QByteArray posizioneRigaVuota(int tipo, qint64 genereScheda, QByteArrayView codice, qint64 gruppo, const Riferimenti &rif);

// Whether `riga`, a row line of zero quantity, stands where the export writes its own:
// just before the module line `modulo` of its sheet and code; and which other lines of its
// sheet make it a row instead: the rows of its code at `posizione` (the stored position, 1
// or 2, of the RT modules' origin group; 0: of any position), and with `rtPrima` an RT
// module line of its code before it.
struct RigaVuota {
    bool propria = false;
    QByteArray codice;
    qint64 posizione = 0;
    bool rtPrima = false;
};
RigaVuota rigaVuota(QByteArrayView riga, QByteArrayView modulo);
// Whether a line is a module line whose kind is RT.
bool moduloRT(QByteArrayView riga);

} // namespace tracciato
