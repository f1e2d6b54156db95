#pragma once
// Helpers of the packaging-sheet tests: a fixture database whose list 31 has rows in
// all four groups (the two faces of 150104 in group 3, one row without code inside
// group 1), the waste codes it names, the operations of the DR modules (lists 11 and
// 12), the registered firm and a declaration; the program started in this process
// with the packaging windows registered; the sheet opened from its menu entry.
#include <QString>
#include <QList>
#include "value.h"
#include "sheetTest.h"

class sezImb;

namespace imbtest {
// exec, scalar, addDeclaration, setUpCase, tearDown and the typing helpers are the
// shared ones (sheetTest.h).
using namespace sheettest;
// The fixture's list 31, in codNumb order: {codNumb, codAlfa (Null on the row without
// code), codDesc}.
QList<QList<Value>> lista31();
QString makeDb(const QString &dir);
bool start(const QString &folder, const QString &db, int sa1);
// Opens the sheet from the menu entry "Comunicazione &Imballaggi".
sezImb *apri();
}
