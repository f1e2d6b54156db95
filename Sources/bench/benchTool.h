#pragma once
// `qubtool bench --db FILE --n N [--json FILE]`: builds a synthetic season of N
// declarations into FILE (which must not exist) and measures import, export,
// verification, one printout and the start-up beside raw SQLite on the same rows; the
// table on standard output, the figures as JSON (--json, else FILE.json). Exit 0 when
// every step completed and the round trip held, 1 otherwise, 2 on bad usage or an
// existing FILE. `--passo NOME` runs one baseline alone (used by the benchmark itself).
#include "toolrun.h"

int benchTool(tool::Invocation &inv);
