/*
 * Builds a test database for the packaging sheet on top of the shared sheettest fixture, then
 * starts the program on it and fetches the opened sheet. makeDb has to run before start, which
 * takes the database path, and apri is meant for a program already started.
 */
#include "imbTest.h"
#include "sheetTest.h"
#include "packagingInit.h"
#include "sezImb.h"

namespace imbtest {

QList<QList<Value>> lista31()
{
    // The same code recurs under different numbers, e.g. 150101 at 101, 201 and 301, so only
    // codNumb tells these rows apart.
    return {
        {101, "150101", "imballaggi di carta e cartone"},
        {102, "150102", "imballaggi di plastica"},
        {103, "150104", "imballaggi metallici"},
        {150, Value(), "Altri imballaggi"},
        {151, "150106", "imballaggi in materiali misti"},
        {201, "150101", "imballaggi di carta e cartone"},
        {202, "150102", "imballaggi di plastica"},
        {203, "150104", "imballaggi metallici"},
        {301, "150101", "imballaggi di carta e cartone"},
        {302, "150104-A", "imballaggi metallici in alluminio"},
        {303, "150104-C", "imballaggi metallici in acciaio"},
        {304, "150107", "imballaggi di vetro"},
        {401, "191202", "metalli ferrosi"},
        {402, "191204", "plastica e gomma"},
    };
}

QString makeDb(const QString &dir)
{
    // The base database comes first because each later insert goes to the path it returns.
    const QString path = sheettest::makeBaseDb(dir);
    for (const auto &r : lista31())
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (31, ?, ?, ?)"), r);
    // The operations of the DR modules.
    sheettest::addOperazioni(path);
    const QList<QList<Value>> rifiuti = {
        {"150103", "imballaggi in legno", ""},
        {"150104", "imballaggi metallici", ""},
        {"150105", "imballaggi in materiali compositi", ""},
        {"150106", "imballaggi in materiali misti", ""},
        {"150107", "imballaggi di vetro", ""},
        {"170405", "ferro e acciaio", ""},
        {"191202", "metalli ferrosi", ""},
        {"191204", "plastica e gomma", ""},
        {"200101", "carta e cartone", ""},
    };
    // OR IGNORE skips a row that would break a unique constraint instead of failing.
    for (const auto &r : rifiuti)
        exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES (?, ?, ?)"), r);
    return path;
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, registraFinestreImballaggi);
}

// Returns the first sezImb among the widgets the menu entry yields, or null when there is none, so
// callers must check.
sezImb *apri()
{
    for (QWidget *w : sheettest::apriVoce(QStringLiteral("sms10")))
        if (auto *s = qobject_cast<sezImb *>(w)) return s;
    return nullptr;
}

} // namespace imbtest
