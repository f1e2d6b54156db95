#pragma once
// `qubtool import --db FILE [--check-only] FILE.000`: the whole-file check, then
// (unless --check-only) the import into the database, opened read-write.
//   refused file: the outcome and the text of its code, exit 1
//   passed: "Dichiarazioni importate: <n>", "Dichiarazioni scartate perché già
//           presenti: <m>", exit 0; a check-value mismatch adds the warning line
//   database error in the run: its message on standard error, exit 1
//   bad usage, database or FILE.000 missing or unreadable: exit 2
namespace tool { class Invocation; }
int importaTool(tool::Invocation &inv);
