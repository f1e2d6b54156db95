#include "imbTest.h"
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
#include "packagingInit.h"
#include "sezImb.h"
#include <QAction>
#include <QDialog>
#include <QtTest>

namespace imbtest {

QList<QList<Value>> lista31()
{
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
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
    for (const auto &r : lista31())
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (31, ?, ?, ?)"), r);
    // The operations of the DR modules: recovery R1-R13 (list 11), disposal D1-D15 (12).
    for (int i = 1; i <= 15; ++i) {
        if (i <= 13)
            exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (11, ?, ?, ?)"),
                 {Value(i), Value(QStringLiteral("R%1").arg(i)), Value(QStringLiteral("Recupero R%1").arg(i))});
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (12, ?, ?, ?)"),
             {Value(i), Value(QStringLiteral("D%1").arg(i)), Value(QStringLiteral("Smaltimento D%1").arg(i))});
    }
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
    for (const auto &r : rifiuti)
        exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES (?, ?, ?)"), r);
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
    registraFinestreImballaggi();
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

sezImb *apri()
{
    mainForm *m = mainForm::instance();
    if (!m) return nullptr;
    m->voce(QStringLiteral("sms10"))->trigger();
    for (QWidget *w : m->formCaricati())
        if (auto *s = qobject_cast<sezImb *>(w)) return s;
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

} // namespace imbtest
