#include "vfuTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "sheetDock.h"
#include "vehiclesInit.h"
#include "vfuScheda.h"
#include <QAction>
#include <QDialog>
#include <QtTest>

namespace vfutest {

QString makeDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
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
    for (const auto &r : righe)
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)"), r);
    // The operations of the DR modules: recovery R1-R13 (list 11), disposal D1-D15 (12).
    for (int i = 1; i <= 15; ++i) {
        if (i <= 13)
            exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (11, ?, ?, ?)"),
                 {Value(i), Value(QStringLiteral("R%1").arg(i)), Value(QStringLiteral("Recupero R%1").arg(i))});
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (12, ?, ?, ?)"),
             {Value(i), Value(QStringLiteral("D%1").arg(i)), Value(QStringLiteral("Smaltimento D%1").arg(i))});
    }
    return path;
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int addDeclaration(const QString &path)
{
    Connection c;
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                               "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                               "VALUES (2025, 'RSSMRA80A01H501U', 'ROSSI SPA', 123, '381100', 5, 12, 58, 91, 'VIA ROMA', '12', "
                               "'00118', 'ROSSI', 'MARIO', '2026-01-15', 0, 0)")))
        qFatal("declaration: %s", qPrintable(c.lastError().message));
    return int(c.lastInsertRowId());
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    registraFinestreVeicoli();
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

vfuScheda *apri(int formId)
{
    mainForm *m = mainForm::instance();
    if (!m) return nullptr;
    const char *voce = formId == 6 ? "smAUT" : formId == 7 ? "smROT" : "smFRA";
    m->voce(QString::fromLatin1(voce))->trigger();
    for (QWidget *w : m->formCaricati())
        if (auto *s = qobject_cast<vfuScheda *>(w)) return s;
    return nullptr;
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    if (mainForm *m = mainForm::instance()) m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    formAttivo = 0;
    chiusuraForms = 0;
    sheetDock::cancellaModuli();
}

} // namespace vfutest
