#pragma once
// `qubtool export --db FILE --out FILE [--id N ...] [--at YYYY-MM-DDThh:mm:ss]`: the
// export run on a database opened read-only, without log row or marks, for the ids
// given or for every declaration, always in CodFisc, saID order (--at fixes the clock,
// for round trips). Prints "dichiarazioni N", "record T" and one line per record type
// ("AA n" ... "AR n"); warnings on standard error. Exit 0 on success, 1 when the
// export is refused or fails while writing, 2 on bad usage, an unknown id or a
// database that does not open; nothing is written on 1 or 2.
#include "toolrun.h"

int esportaTool(tool::Invocation &inv);
