#pragma once
// Helpers of the vehicle-sheet tests: a fixture database with the vehicle code lists
// and a declaration, the program started in this process with the vehicle windows
// registered, a sheet opened from its menu entry.
#include <QString>
#include <QList>
#include "value.h"
#include "sheetTest.h"

class vfuScheda;

namespace vfutest {
// exec, scalar, addDeclaration, setUpCase, tearDown and the typing helpers are the
// shared ones (sheetTest.h).
using namespace sheettest;
QString makeDb(const QString &dir);
bool start(const QString &folder, const QString &db, int sa1);
// Opens the sheet of form id 6, 7 or 8 from the menu.
vfuScheda *apri(int formId);
}
