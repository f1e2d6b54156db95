#pragma once
// Helpers of the packaging module tests: a fixture database with the packaging list 31,
// the DR operation lists 11 and 12 and a declaration, the program started in this
// process with the packaging modules registered, and the sheet rows the modules read.
#include <QString>
#include <QList>
#include "value.h"
#include "sheetTest.h"

namespace modimbtest {
// exec, scalar, addDeclaration, setUpCase, tearDown and the typing helpers are the
// shared ones (sheetTest.h).
using namespace sheettest;
QString makeDb(const QString &dir);
// The SezImb sheet of the declaration.
int addSheet(const QString &path, int sa);
bool start(const QString &folder, const QString &db, int sa1);
}
