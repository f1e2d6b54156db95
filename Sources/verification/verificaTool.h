#pragma once
// `qubtool verify --db FILE [--id N | --all]`: the interactive kind of verification
// run (nothing is written to the database) over one declaration (--id, exported or
// not), every declaration (--all) or those not yet exported (neither); the report goes
// to standard output, the lines the report file would hold in UTF-8 ending with LF (as
// every message of qubtool), and no file is written. Exit 0 when no declaration examined has an error (warnings allowed), 1 when
// one has or a database error ends the run, 2 on bad usage or an unknown id.
#include "toolrun.h"

int verificaTool(tool::Invocation &inv);
