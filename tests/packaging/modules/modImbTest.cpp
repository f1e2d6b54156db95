/*
 * Prepares the database and the program start for the module tests. makeDb takes the shared base
 * database, adds waste codes, list 31 and the DR operations, and returns the path that the other
 * helpers work on. addSheet needs that file and a declaration's saID; start hands the same path to
 * the shared starter, with the function that registers the packaging modules.
 */
#include "modImbTest.h"
#include "sheetTest.h"
#include "sqldb.h"
#include "modImb.h"
#include "packagingInit.h"

namespace modimbtest {

QString makeDb(const QString &dir)
{
    const QString path = sheettest::makeBaseDb(dir);
    // The waste codes the list names.
    const QList<QList<Value>> rifiuti = {
        {"150101", "imballaggi di carta e cartone"},
        {"150102", "imballaggi di plastica"},
        {"150104", "imballaggi metallici"},
        {"150106", "imballaggi in materiali misti"},
        {"160214", "apparecchiature fuori uso"},
        {"191203", "metalli non ferrosi"},
    };
    // OR IGNORE skips a row that breaks a uniqueness constraint, so a code already in the base
    // database does not stop the fixture.
    for (const auto &r : rifiuti) exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)"), r);
    const QList<QList<Value>> righe = {
        {31, 100, Value(), "Rifiuto ricevuto da superficie pubblica"},
        {31, 101, "150101", "imballaggi di carta e cartone"},
        {31, 102, "150102", "imballaggi di plastica"},
        {31, 201, "150101", "imballaggi di carta e cartone"},
        {31, 301, "150104-A", "imballaggi metallici (alluminio)"},
        {31, 302, "150104-C", "imballaggi metallici (acciaio)"},
        {31, 401, "150106", "imballaggi in materiali misti"},
    };
    for (const auto &r : righe)
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)"), r);
    // The operations of the DR modules.
    sheettest::addOperazioni(path);
    return path;
}

int addSheet(const QString &path, int sa)
{
    // The insert needs its own connection: the last row id read below belongs to the connection
    // that inserted the row.
    Connection c;
    if (!c.open(path, false) || !c.exec(QStringLiteral("INSERT INTO SezImb (saID) VALUES (?)"), {Value(sa)}))
        qFatal("sheet: %s", qPrintable(c.lastError().message));
    return int(c.lastInsertRowId());
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, registraFinestreImballaggi);
}

} // namespace modimbtest
