/*
 * Prepares the data the RAEE sheet tests run on and opens the sheets. makeDb fills the shared base
 * database with the two code lists, the operations and the waste catalogue. addScheda, addRiga and
 * addModulo then add rows that hang on one another: the id returned by addScheda is the srID the
 * other two need. Each of the three opens its own connection and stops the process with qFatal on
 * a database error. start must have run before apri, which works through the menu of the running
 * program.
 */
#include "raeeTest.h"
#include "sheetTest.h"
#include "sqldb.h"
#include "raeeInit.h"
#include "raeeScheda.h"

namespace raeetest {

QString makeDb(const QString &dir)
{
    const QString path = sheettest::makeBaseDb(dir);
    // The hundreds of codNumb give the section and the rest the place in it, so 205 is row 5 of
    // section 2. A row with a description but a Null codAlfa is a title, and one with both Null
    // (199, 299, 399) closes its section. Keep new code rows below 99 within their hundred.
    // Several codes stand in both lists, so a look-up by codAlfa alone is ambiguous without
    // codType.
    const QList<QList<Value>> codici = {
        {21, 100, Value(), "RAEE domestici"},
        {21, 101, "200121", "tubi fluorescenti ed altri rifiuti contenenti mercurio"},
        {21, 102, "200123", "apparecchiature fuori uso contenenti clorofluorocarburi"},
        {21, 103, "200135", "apparecchiature elettriche ed elettroniche fuori uso, contenenti componenti pericolosi"},
        {21, 104, "200136", "apparecchiature elettriche ed elettroniche fuori uso"},
        {21, 110, Value(), "Altri RAEE domestici"},
        {21, 111, "160214", "apparecchiature fuori uso, diverse da quelle di cui alle voci da 16 02 09 a 16 02 13"},
        {21, 199, Value(), Value()},
        {21, 200, Value(), "RAEE professionali"},
        {21, 201, "160210", "apparecchiature fuori uso contenenti PCB"},
        {21, 202, "160211", "apparecchiature fuori uso, contenenti clorofluorocarburi, HCFC, HFC"},
        {21, 203, "160212", "apparecchiature fuori uso, contenenti amianto in fibre libere"},
        {21, 204, "160213", "apparecchiature fuori uso, contenenti componenti pericolosi"},
        {21, 205, "160214", "apparecchiature fuori uso, diverse da quelle di cui alle voci da 16 02 09 a 16 02 13"},
        {21, 206, "160216", "componenti rimossi da apparecchiature fuori uso"},
        {21, 299, Value(), Value()},
        {21, 300, Value(), "Rifiuto prodotto nell'unità locale"},
        {21, 301, "160215", "componenti pericolosi rimossi da apparecchiature fuori uso"},
        {21, 350, "191212", "altri rifiuti prodotti dal trattamento meccanico dei rifiuti"},
        {21, 399, Value(), Value()},
        {22, 100, Value(), "RAEE domestici"},
        {22, 101, "200121", "tubi fluorescenti ed altri rifiuti contenenti mercurio"},
        {22, 102, "200123", "apparecchiature fuori uso contenenti clorofluorocarburi"},
        {22, 103, "200135", "apparecchiature elettriche ed elettroniche fuori uso, contenenti componenti pericolosi"},
        {22, 104, "200136", "apparecchiature elettriche ed elettroniche fuori uso"},
        {22, 120, Value(), "Altri"},
        {22, 131, "160214", "apparecchiature fuori uso, diverse da quelle di cui alle voci da 16 02 09 a 16 02 13"},
        {22, 199, Value(), Value()},
        {22, 200, Value(), "RAEE professionali"},
        {22, 201, "160213", "apparecchiature fuori uso, contenenti componenti pericolosi"},
        {22, 202, "160214", "apparecchiature fuori uso, diverse da quelle di cui alle voci da 16 02 09 a 16 02 13"},
        {22, 299, Value(), Value()},
    };
    for (const auto &r : codici)
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)"), r);
    // The operations of the DR modules.
    sheettest::addOperazioni(path);
    // The third value is rifClass: "P" or Null, never an empty string. 170400 and 170405 are in
    // neither list above; they are there for codes typed by hand.
    const QList<QList<Value>> rifiuti = {
        {"160210", "apparecchiature fuori uso contenenti PCB o da essi contaminate", "P"},
        {"160211", "apparecchiature fuori uso, contenenti clorofluorocarburi, HCFC, HFC", "P"},
        {"160212", "apparecchiature fuori uso, contenenti amianto in fibre libere", "P"},
        {"160215", "componenti pericolosi rimossi da apparecchiature fuori uso", "P"},
        {"160216", "componenti rimossi da apparecchiature fuori uso, diversi da quelli di cui alla voce 16 02 15", Value()},
        {"170400", "metalli (incluse le loro leghe)", Value()},
        {"170405", "ferro e acciaio", Value()},
        {"191212", "altri rifiuti (compresi materiali misti) prodotti dal trattamento meccanico dei rifiuti", Value()},
        {"200123", "apparecchiature fuori uso contenenti clorofluorocarburi", "P"},
        {"200135", "apparecchiature elettriche ed elettroniche fuori uso, contenenti componenti pericolosi", "P"},
        {"200136", "apparecchiature elettriche ed elettroniche fuori uso", Value()},
    };
    // With OR IGNORE a code already in the base database keeps its old description and rifClass,
    // so changing a text here has no effect on such a row.
    for (const auto &r : rifiuti)
        exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES (?, ?, ?)"), r);
    return path;
}

qint64 addScheda(const QString &path, int saID, int srTipo, int srRAEE, bool srUL)
{
    Connection c;
    // If the open fails, || skips the insert, and both failures end in the same qFatal. srStima is
    // fixed at 0; srUL is stored as -1 for true, so a query that tests srUL = 1 would not find the
    // row.
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO SezRaee (saID, srTipo, srRAEE, srStima, srUL) VALUES (?, ?, ?, 0, ?)"),
                {Value(saID), Value(srTipo), Value(srRAEE), Value(srUL ? -1 : 0)}))
        qFatal("SezRaee: %s", qPrintable(c.lastError().message));
    return c.lastInsertRowId();
}

// The parameters take the position before the code, while the INSERT names rifCod before
// Posizione; the value list below swaps them back. The quantity goes through Currency, which is
// stored in ten-thousandths: 2.5 becomes 25000, and a raw SQL check must compare with that number.
qint64 addRiga(const QString &path, qint64 srID, int posizione, const QString &rifCod, double qta, int umi)
{
    Connection c;
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, ?, ?, ?, ?)"),
                {Value(srID), Value(rifCod), Value(posizione), Value(Currency::fromDouble(qta)), Value(umi)}))
        qFatal("RecRaee: %s", qPrintable(c.lastError().message));
    return c.lastInsertRowId();
}

// Writes a module and its one operation row together. The subject is the same firm at every call,
// with Privati 0, so two modules of one sheet and code differ only by tipoMod and id.
qint64 addModulo(const QString &path, qint64 srID, const QString &rifCod, int tipoMod)
{
    Connection c;
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, codFisc, ragSoc) VALUES (?, ?, ?, 0, '01234567897', 'ACME SRL')"),
                {Value(srID), Value(rifCod), Value(tipoMod)}))
        qFatal("ModRaee: %s", qPrintable(c.lastError().message));
    // Taken before the second insert: afterwards lastInsertRowId would give the id of the
    // RecModRaee row, and both the link and the result would be wrong.
    const qint64 id = c.lastInsertRowId();
    // The operation is R4 at position 1 whatever tipoMod is, with quantity 5, stored as 50000, and
    // unit 1.
    if (!c.exec(QStringLiteral("INSERT INTO RecModRaee (msrID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R4', ?, 1)"),
                {Value(id), Value(Currency::fromInt(5))}))
        qFatal("RecModRaee: %s", qPrintable(c.lastError().message));
    return id;
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, registraFinestreRaee);
}

raeeScheda *apri(int formId)
{
    // Any formId other than 9 opens the CR entry. The menu entry may yield several widgets; the
    // first that is a raeeScheda is returned, and nullptr if there is none, so the caller has to
    // check the result.
    for (QWidget *w : sheettest::apriVoce(QString::fromLatin1(formId == 9 ? "smTRA" : "smCR")))
        if (auto *s = qobject_cast<raeeScheda *>(w)) return s;
    return nullptr;
}

} // namespace raeetest
