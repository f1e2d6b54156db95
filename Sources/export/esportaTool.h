#pragma once
// `qubtool export --db FILE --out FILE [--id N ...] [--at YYYY-MM-DDThh:mm:ss]
// [--senza-verifica]`: the ids given or every declaration, always in CodFisc, saID
// order (--at fixes the clock, for round trips), without log row. As the export window,
// the automatic verification runs first on the declarations asked for: it clears every
// exportable mark and sets it on each one without errors, and only those are written;
// each one left out is named on standard error with its number of errors. The marks are
// committed with the file, in one transaction: an export that writes nothing leaves
// them as they were. A target that may not be an output is refused before anything. --senza-verifica writes what is asked as it is stored (a value its field
// cannot hold exactly is still refused), to check the writer on rows that are not whole
// declarations. Prints "dichiarazioni N", "record T" and one line per record type
// ("AA n" ... "AR n"); warnings on standard error. Exit 0 on success, 1 when a
// declaration given with --id was left out (the others are written), when nothing is
// left to write, when the export is refused or fails while writing, 2 on bad usage, an
// unknown id or a database that does not open; no file is written on 2 or when
// nothing is left to write or the export fails.
#include "toolrun.h"

int esportaTool(tool::Invocation &inv);
