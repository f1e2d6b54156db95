/*
 * Builds the fixture database for the tests of the RAEE module windows, adds sheet rows to it and
 * starts the program on it. makeDb extends the shared base database with waste codes, code-list
 * rows and the DR operations, and returns the path that links the helpers. A test calls makeDb
 * first, adds a declaration, then passes its id to start and addSheet. A database error in
 * addSheet ends the process through qFatal, so no test goes on without its sheet.
 */
#include "modRaeeTest.h"
#include "sheetTest.h"
#include "sqldb.h"
#include "modRaee.h"
#include "raeeInit.h"

namespace modraeetest {

QString makeDb(const QString &dir)
{
    const QString path = sheettest::makeBaseDb(dir);
    // The waste codes the lists name.
    const QList<QList<Value>> rifiuti = {
        {"160211", "apparecchiature fuori uso contenenti clorofluorocarburi"},
        {"160213", "apparecchiature fuori uso contenenti componenti pericolosi"},
        {"160214", "apparecchiature fuori uso"},
        {"200123", "apparecchiature fuori uso contenenti clorofluorocarburi"},
        {"200135", "apparecchiature elettriche ed elettroniche fuori uso"},
        {"200136", "apparecchiature elettriche ed elettroniche fuori uso, diverse"},
    };
    // OR IGNORE leaves a code the base database may already hold as it is, with its own
    // description.
    for (const auto &r : rifiuti) exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)"), r);
    // Lists 21 (TRA) and 22 (CR): a title row, codes.
    const QList<QList<Value>> righe = {
        {21, 100, Value(), "RIFIUTI RICEVUTI"},
        {21, 101, "160211", "apparecchiature fuori uso contenenti clorofluorocarburi"},
        {21, 102, "160213", "apparecchiature fuori uso contenenti componenti pericolosi"},
        {21, 103, "200135", "apparecchiature elettriche ed elettroniche fuori uso"},
        {22, 101, "200123", "apparecchiature fuori uso contenenti clorofluorocarburi"},
        {22, 102, "200136", "apparecchiature elettriche ed elettroniche fuori uso, diverse"},
    };
    for (const auto &r : righe)
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)"), r);
    // The operations of the DR modules.
    sheettest::addOperazioni(path);
    return path;
}

int addSheet(const QString &path, int sa, int tipo, int categoria)
{
    Connection c;
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, ?, ?)"), {Value(sa), Value(tipo), Value(categoria)}))
        qFatal("sheet: %s", qPrintable(c.lastError().message));
    // Read on the connection that did the insert, because SQLite keeps the last row id per
    // connection.
    return int(c.lastInsertRowId());
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, registraFinestreRaee);
}

} // namespace modraeetest
