/*
 * Supplies the packaging module tests with a database, a program started in-process and simulated
 * keyboard input. The usual path is makeDb, then addDeclaration, whose row id goes to addSheet and
 * start, then the typing helpers, and finally tearDown. The database helpers each open their own
 * connection from the path and end the process through qFatal on failure, whereas start reports
 * failure through its result.
 */
#include "modImbTest.h"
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
#include "modImb.h"
#include "packagingInit.h"
#include <QDialog>
#include <QLineEdit>
#include "slxText.h"
#include "slxCombo.h"
#include "msgservice.h"
#include <QtTest>

namespace modimbtest {

QString makeDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
    // The waste codes the list names.
    const QList<QList<Value>> rifiuti = {
        {"150101", "imballaggi di carta e cartone"},
        {"150102", "imballaggi di plastica"},
        {"150104", "imballaggi metallici"},
        {"150106", "imballaggi in materiali misti"},
        {"160214", "apparecchiature fuori uso"},
        {"191203", "metalli non ferrosi"},
    };
    for (const auto &r : rifiuti) exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)"), r);
    // Row 100 has a null code, and 150104-A and 150104-C carry a suffix while the waste code
    // inserted above is plain 150104.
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
    // The operations of the DR modules: recovery R1-R13 (list 11), disposal D1-D15 (12).
    for (int i = 1; i <= 15; ++i) {
        // Recovery stops at 13 while disposal runs to 15: i = 13 adds both R13 and D13, i = 14
        // only D14, giving 28 rows in all.
        if (i <= 13)
            exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (11, ?, ?, ?)"),
                 {Value(i), Value(QStringLiteral("R%1").arg(i)), Value(QStringLiteral("Recupero R%1").arg(i))});
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (12, ?, ?, ?)"),
             {Value(i), Value(QStringLiteral("D%1").arg(i)), Value(QStringLiteral("Smaltimento D%1").arg(i))});
    }
    return path;
}

// qFatal aborts the whole run, so a test never goes on with a half-filled database.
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
    // The row id belongs to the connection that made the insert, so it is read before c goes out
    // of scope.
    return int(c.lastInsertRowId());
}

// Sets saID alone and leaves the other columns to their defaults; sa is the id of an existing
// declaration, as addDeclaration returns it.
int addSheet(const QString &path, int sa)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(QStringLiteral("INSERT INTO SezImb (saID) VALUES (?)"), {Value(sa)}))
        qFatal("sheet: %s", qPrintable(c.lastError().message));
    return int(c.lastInsertRowId());
}

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    // Main is handed only the folder, so the database path and the declaration id must be in the
    // ini file before it is called.
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    registraFinestreImballaggi();
    // The order matters: Main runs first and must give -1, and db is tested for null before it is
    // dereferenced.
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    // Answers each modal dialog with Rejected at once; a dialog really executed would wait for a
    // user and hang the test.
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    if (mainForm *m = mainForm::instance()) m->close();
    // Objects queued with deleteLater are destroyed here explicitly, since processEvents alone
    // does not handle DeferredDelete events when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // These globals outlive the main form, so they are zeroed for the next start in the same
    // process.
    formCorrente = 0;
    formAttivo = 0;
    chiusuraForms = 0;
    sheetDock::cancellaModuli();
}

void vai(QWidget *w)
{
    if (QWidget *top = w->window()) {
        // Keyboard focus takes effect only in the active window, hence the activation and the wait
        // before setFocus.
        if (!top->isActiveWindow()) {
            top->activateWindow();
            (void)QTest::qWaitForWindowActive(top);
        }
    }
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void digita(slxText *t, const QString &testo)
{
    if (!t->Testo()->hasFocus()) vai(t);
    QWidget *box = t->Testo();
    // The count of message boxes before typing shows later whether the input itself raised one.
    const auto prima = MsgService::boxes().size();
    t->SelectAll();
    // Typing an empty string would send no key at all, so the selected text is cleared with
    // Delete.
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, testo);
    QCoreApplication::processEvents();
    // Tab leaves the field only if it still has focus and no message appeared: with 2 boxes before
    // and 3 now, it is not sent.
    if (box->hasFocus() && MsgService::boxes().size() == prima) QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void digitaPaese(slxCombo *c, const QString &testo)
{
    vai(c);
    // Keys go to the combo's inner line edit, where the selected old text is replaced by the
    // typing and Tab then leaves the field.
    QLineEdit *e = c->findChild<QLineEdit *>();
    if (!e) qFatal("slxCombo without an editor");
    e->selectAll();
    QTest::keyClicks(e, testo);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

} // namespace modimbtest
