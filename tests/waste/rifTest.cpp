/*
 * Builds a database with a declaration and its waste sheets, starts the program on it and opens
 * the sheet window from the main window's menu action. apriConSchede runs the whole chain in
 * order: database, rows, ini file, start, window. Module windows are replaced by FakeModulo, which
 * records what the sheet handed over and docks like a real child. tearDown closes the program and
 * resets the shared globals, so each test can start it again.
 */
#include "domande.h"
#include "rifTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "sheetDock.h"
#include "SezRif.h"
#include "qubClass.h"
#include "wasteInit.h"
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiSubWindow>
#include <QtTest>

namespace riftest {

// Read by makeDb, so it must be set before the database is created. tearDown does not reset it: a
// test that sets it also affects later ones.
bool catalogoRidotto = false;

namespace {
// The fake deletes itself on closing; QPointer then turns null, so ultimoModulo never returns a
// dangling pointer.
QPointer<FakeModulo> ultimo;
int aperti = 0;
}

QString makeDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
    // The third text is the class, and an empty one is stored as null. Codes already in the
    // fixture keep their row.
    for (const auto &r : QList<QStringList>{{"170000", "RIFIUTI DELLE OPERAZIONI DI COSTRUZIONE E DEMOLIZIONE", ""},
                                            {"170500", "terra (compresa quella proveniente da siti contaminati)", ""},
                                            {"170504", "terra e rocce, diverse da quelle di cui alla voce 17 05 03", ""}})
        exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES (?, ?, ?)"),
             {Value(r[0]), Value(r[1]), r[2].isEmpty() ? Value() : Value(r[2])});
    // The codes kept include their parents, for example 170000 and 170500 above 170504, so the
    // reduced catalogue still forms complete branches. It runs after the inserts above, which is
    // why the added codes are listed too.
    if (catalogoRidotto)
        exec(path, QStringLiteral("DELETE FROM Rifiuti WHERE rifCod NOT IN ('150000', '150100', '150101', '150102', '150110', "
                                  "'160000', '160200', '160213', '160214', '200000', '200100', '200121', '170000', '170500', '170504')"));
    return path;
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

qint64 insert(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
    // The id belongs to this connection, so it is read before the connection goes out of scope.
    return c.lastInsertRowId();
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int addDeclaration(const QString &path, const QString &ragSoc)
{
    return int(insert(path,
                      QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                                     "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                                     "VALUES (2025, 'RSSMRA80A01H501U', ?, 123, '381100', 5, 12, 58, 91, 'VIA ROMA', '12', "
                                     "'00118', 'ROSSI', 'MARIO', '2026-01-15', 0, 0)"),
                      {Value(ragSoc)}));
}

int addSheet(const QString &path, int saID, const QString &code)
{
    return int(insert(path, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd) VALUES (?, ?, -1, 10000, 1)"),
                      {Value(saID), Value(code)}));
}

void writeIni(const QString &folder, const QString &dbPath, int sa1, int rifID)
{
    // Must run before start, which receives only the folder and finds the database and the current
    // keys through this file.
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("RifID"), QString::number(rifID));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("IntID"), QStringLiteral("0"));
}

bool start(const QString &folder)
{
    registraFinestreRifiuti();
    // The sheet's tests dock fake modules where they need one (registraModuliFinti).
    sheetDock::cancellaModuli();
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

SezRif *apriRIF()
{
    mainForm *m = mainForm::instance();
    if (!m) return nullptr;
    // Triggers the menu action as a user would, then looks for the sheet among the loaded forms;
    // the result is null if the action opened none.
    m->voce(QStringLiteral("smRIF"))->trigger();
    for (QWidget *w : m->formCaricati())
        if (auto *s = qobject_cast<SezRif *>(w)) return s;
    return nullptr;
}

SezRif *apriConSchede(const QString &dir, const QStringList &codici, Ambiente &a, int rifID)
{
    a.db = makeDb(dir);
    a.sa1 = addDeclaration(a.db);
    // Emptied so that an Ambiente can be reused; the ids then follow the order of codici. They
    // stay filled even when the program fails to start and null is returned.
    a.ids.clear();
    for (const QString &c : codici) a.ids.append(addSheet(a.db, a.sa1, c));
    writeIni(dir, a.db, a.sa1, rifID);
    if (!start(dir)) return nullptr;
    return apriRIF();
}

bool attiva()
{
    mainForm *m = mainForm::instance();
    if (!m) return false;
    m->activateWindow();
    // Waits until the window system reports the window active, and gives false when the wait times
    // out.
    return QTest::qWaitForWindowActive(m);
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    // Answers each dialog with Rejected, so the run does not stop waiting for a user.
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void pump()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void tearDown()
{
    domande::chiudiProgramma(mainForm::instance());
    // Deferred deletions need an explicit send, because processEvents outside an event loop leaves
    // them pending. They run before the globals are reset, so a destructor that touches those
    // globals cannot spoil the reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    formAttivo = 0;
    chiusuraForms = 0;
    filtroRifiuto = 0;
    sheetDock::cancellaModuli();
    aperti = 0;
}

FakeModulo::FakeModulo(sheetDock &d, int code) : dock(&d), codice(code)
{
    // Copies the values held by qub at the moment of opening, so a test can check what the sheet
    // passed even after qub changes. qub must therefore exist already.
    rifID = qub->RifID;
    rifCodice = qub->RifCodice;
    rifRecup = qub->RifRecup.toDouble();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Modulo %1").arg(code));
}

void FakeModulo::closeEvent(QCloseEvent *e)
{
    e->accept();
    // When docked in an MDI area the fake sits inside a QMdiSubWindow, which would remain as an
    // empty frame if only the inner widget closed. The dock is told last.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    if (dock) dock->figlioChiuso(true);
}

void registraModuliFinti()
{
    // The codes 1 to 5 share one factory, which receives the code as an argument. Call this after
    // start, since start clears the registered modules.
    for (int code = 1; code <= 5; ++code)
        sheetDock::registraModulo(QStringLiteral("RIF"), code, [](sheetDock &d, int c) -> QWidget * {
            auto *w = new FakeModulo(d, c);
            // The window is shown as a child of the main window before colloca places it in the
            // dock; interno keeps what colloca returned.
            if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
            w->interno = d.colloca(w);
            ultimo = w;
            ++aperti;
            return w;
        });
}

FakeModulo *ultimoModulo() { return ultimo; }
// Counts openings since the last tearDown, not windows still open: closing a fake does not lower
// it.
int moduliAperti() { return aperti; }

} // namespace riftest
