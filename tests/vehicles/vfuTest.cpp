/*
 * Builds on the shared sheettest helpers to prepare a database for the vehicle-sheet tests, start
 * the program on it and reach a sheet through its menu entry. The path makeDb returns is what
 * start takes as dbPath, and apri needs the program already started.
 */
#include "vfuTest.h"
#include "sheetTest.h"
#include "vehiclesInit.h"
#include "vfuScheda.h"

namespace vfutest {

QString makeDb(const QString &dir)
{
    const QString path = sheettest::makeBaseDb(dir);
    // The vehicle code lists as shipped (AUT's rows 102 and 103 carry the ditto mark).
    const QList<QList<Value>> righe = {
        {4, 101, "160104", "veicoli fuori uso"},
        {4, 102, "\"", "Anno di produzione precedente al 1980"},
        {4, 103, "\"", "Anno di produzione successivo al 1980"},
        {4, 150, "160122", "componenti non specificati altrimenti"},
        {4, 250, "160807", "catalizzatori esauriti contaminati da sostanze pericolose"},
        {4, 260, "130113", "altri oli per circuiti idraulici"},
        {4, 270, "130208", "altri oli per motori, ingranaggi e lubrificazione"},
        {5, 101, "160106", "veicoli fuori uso, non contenenti liquidi né altre componenti pericolose"},
        {5, 150, "160199", "rifiuti non specificati altrimenti"},
        {5, 201, "160106", "veicoli fuori uso, non contenenti liquidi né altre componenti pericolose"},
        {6, 101, "160106", "veicoli fuori uso, non contenenti liquidi né altre componenti pericolose"},
        {6, 150, "160199", "rifiuti non specificati altrimenti"},
        {6, 201, "191001", "rifiuti di ferro e acciaio"},
        {6, 202, "191002", "rifiuti di metalli non ferrosi"},
    };
    // Values bind in column order, and codNumb repeats across types: 101 appears under 4, 5 and 6,
    // so a row is told apart by codType and codNumb together.
    for (const auto &r : righe)
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)"), r);
    // The operations of the DR modules.
    sheettest::addOperazioni(path);
    return path;
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    // The registration function is handed over uncalled; startWith receives it with the other
    // arguments unchanged.
    return sheettest::startWith(folder, dbPath, sa1, registraFinestreVeicoli);
}

vfuScheda *apri(int formId)
{
    // Any id other than 6 or 7, not just 8, selects smFRA.
    const char *voce = formId == 6 ? "smAUT" : formId == 7 ? "smROT" : "smFRA";
    for (QWidget *w : sheettest::apriVoce(QString::fromLatin1(voce)))
        if (auto *s = qobject_cast<vfuScheda *>(w)) return s;
    // Null means no opened widget was a vfuScheda, so callers must check before using the result.
    return nullptr;
}

} // namespace vfutest
