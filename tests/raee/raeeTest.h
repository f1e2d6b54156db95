#pragma once
// Helpers of the RAEE tests: a fixture database with the lists 11, 12, 21 and 22, the
// waste codes they name, the registered firm and a declaration; the program started in
// this process with the RAEE windows registered; a sheet opened from its menu entry.
//
// List 21 (TRA): section 1 "RAEE domestici" (101-104, a sub-title at 110, 111 160214,
// placeholder 199), section 2 "RAEE professionali" (201-206, 205 160214 again,
// placeholder 299), section 3 "Rifiuto prodotto nell'unità locale" (301, 350,
// placeholder 399).
// List 22 (CR): section 1 (101-104, sub-title 120, 131 160214 a removable code row,
// placeholder 199), section 2 (201 160213, 202 160214, placeholder 299).
// Codes free to type: 170405, 150101, 160216 (TRA section 1), 200136 (CR section 2).
#include <QString>
#include <QList>
#include "value.h"
#include "sheetTest.h"

class raeeScheda;

namespace raeetest {
// exec, scalar, addDeclaration, setUpCase, tearDown and the typing helpers are the
// shared ones (sheetTest.h).
using namespace sheettest;
// The fixture database in `dir` (Setup holds the firm 01234567897).
QString makeDb(const QString &dir);
// A SezRaee row of kind srTipo (1 TRA, 2 CR) and category srRAEE; its srID.
qint64 addScheda(const QString &path, int saID, int srTipo, int srRAEE, bool srUL = false);
// A RecRaee row; its rsrID.
qint64 addRiga(const QString &path, qint64 srID, int posizione, const QString &rifCod, double qta, int umi = 1);
// A ModRaee row with one RecModRaee row; its msrID.
qint64 addModulo(const QString &path, qint64 srID, const QString &rifCod, int tipoMod = 1);
// Starts the program in this process on `db` with declaration sa1 current and the RAEE
// windows registered.
bool start(const QString &folder, const QString &db, int sa1);
// Opens the sheet of form id 9 (TRA) or 10 (CR) from its menu entry.
raeeScheda *apri(int formId);
} // namespace raeetest
