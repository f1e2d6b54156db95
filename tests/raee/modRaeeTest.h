#pragma once
// Helpers of the RAEE module tests: a fixture database with the RAEE code lists 21 and
// 22, the DR operation lists 11 and 12 and a declaration, the program started in this
// process with the RAEE modules registered, and the sheet rows the modules read.
#include <QString>
#include <QList>
#include "value.h"
#include "sheetTest.h"

namespace modraeetest {
// exec, scalar, addDeclaration, setUpCase, tearDown and the typing helpers are the
// shared ones (sheetTest.h).
using namespace sheettest;
QString makeDb(const QString &dir);
// A SezRaee sheet of the declaration (srTipo 1 TRA, 2 CR; category srRAEE).
int addSheet(const QString &path, int sa, int tipo, int categoria);
bool start(const QString &folder, const QString &db, int sa1);
}
