/*
 * Builds what a shell test starts from (a database, an ini file) and drives the program inside the
 * test process. A test makes the database, writes the ini file that points to it, calls start(),
 * works the windows, then closes with quit() or tearDown(). Main runs again and again in one
 * process, so the globals and the modal runner have to be put back between tests. A row that
 * cannot be written ends the run through qFatal.
 */
#include "domande.h"
#include "shellTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "inifile.h"
#include "localeinfo.h"
#include <QDialog>
#include "slxButton.h"
#include "slxText.h"
#include "slxForm.h"
#include "importAnag.h"
#include <QPushButton>
#include "msgservice.h"
#include <QtTest>

namespace shelltest {

QString makeCurrent(const QString &dir, const QString &user, const QString &fileName)
{
    const QString path = fixture::makeDb(dir, fileName);
    if (!user.isEmpty()) {
        Connection c;
        if (!c.open(path, false)
            || !c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, ?, ?, ?)"),
                       {Value("01234567890"), Value(user), Value(58), Value(91)}))
            qFatal("setup row");
    }
    return path;
}

// An invalid `civico` is stored as Null, while a valid but empty string goes in as text.
int addDeclaration(const QString &dbPath, const QVariant &civico)
{
    Connection c;
    if (!c.open(dbPath, false)
        || !c.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, prvIstat, comIstat, via, civico) VALUES (2025, ?, ?, ?, ?, ?, ?)"),
                   {Value("RSSMRA80A01H501U"), Value("ROSSI SPA"), Value(58), Value(91), Value("VIA ROMA"),
                    civico.isValid() ? Value(civico.toString()) : Value()}))
        qFatal("declaration row");
    return int(c.lastInsertRowId());
}

QString iniPath(const QString &folder) { return folder + QStringLiteral("/qub2026.ini"); }

void writeIni(const QString &folder, const QString &cur, const QString &old, int sa1, int rif, int intId)
{
    iniWrite(iniPath(folder), QStringLiteral("PATH"), QStringLiteral("Qub2025"), cur);
    iniWrite(iniPath(folder), QStringLiteral("PATH"), QStringLiteral("Qub2024"), old);
    // 0 counts as an id and is written; with a negative `sa1` the three keys are not touched, so
    // values already in the file stay.
    if (sa1 >= 0) {
        iniWrite(iniPath(folder), QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
        iniWrite(iniPath(folder), QStringLiteral("Qub"), QStringLiteral("RifID"), QString::number(rif));
        iniWrite(iniPath(folder), QStringLiteral("Qub"), QStringLiteral("IntID"), QString::number(intId));
    }
}

int start(const QStringList &args, const QString &folder)
{
    return Main(args, folder);
}

void premi(slxButton *b)
{
    // Emitting the signal by hand bypasses the widget's own enabled check, hence the test here.
    if (b && b->isEnabled()) emit b->Click();
}

void scrivi(slxText *t, const QString &text)
{
    t->setValue(text.isEmpty() ? Value() : Value(text));
}

bool mostra(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

void aggiungiDitte(const QString &dbPath, const QList<QVariantList> &ditte)
{
    Connection c;
    if (!c.open(dbPath, false)) qFatal("firms");
    for (const QVariantList &d : ditte)
        if (!c.exec(QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, ?, ?, ?)"),
                    {Value(d.value(0).toString()), Value(d.value(1).toString()), Value(d.value(2).toInt()), Value(d.value(3).toInt())}))
            qFatal("firm row");
}

QString ditteConLuoghi(const QString &dbPath)
{
    Connection c;
    // A failed open gives its own text, so that it is not mistaken for an empty register.
    if (!c.open(dbPath, true)) return QStringLiteral("(non aperto)");
    return c.scalar("SELECT group_concat(d, ' ') FROM (SELECT codFisc || ':' || prvIstat || '/' || comIstat AS d "
                    "FROM Ditte ORDER BY codFisc)").toString();
}

QString statoImporta(importAnag *f)
{
    QStringList s;
    for (slxText *t : f->slt) s << t->Text();
    s << f->slb[1]->Caption() << (f->slb[0]->isEnabled() ? "Importa attivo" : "Importa spento");
    if (f->slb[0]->hasFocus()) s << "fuoco su Importa";
    return s.join(QLatin1Char(' '));
}

void quit()
{
    domande::chiudiProgramma(mainForm::instance());
    // processEvents() alone does not deliver deferred deletions, so they are sent explicitly
    // before the globals are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    sviluppo = false;
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    // Closing may still call the test's own dialog runner, so tearDown() must run while the locals
    // it captured are alive.
    quit();
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

int Finestra::scaricamenti = 0;

Finestra::Finestra(int id, const QString &domanda) : id_(id)
{
    // Id 0 marks a module: formCorrente keeps the id of the sheet above it.
    if (id) formCorrente = id;
    form = new slxForm(this);
    form->savePrompt = domanda;
    auto *salva = new QPushButton(QStringLiteral("Salva"), this);
    salva->setEnabled(false);
    form->setSaveButton(salva);
    form->save = [this] {
        // Counts attempts, not successes: a refused save leaves `salvataggi` at 1 and the form
        // still modified.
        ++salvataggi;
        if (!salvabile) return false;
        form->setModified(false);
        return true;
    };
    form->unload = [this] {
        ++scaricamenti;
        if (id_) showLogo();
    };
}

void ProvaSchedaConModulo::apriSchedaConModulo(bool schedaCambiata, bool moduloCambiato)
{
    scheda = new Finestra(4, domandaScheda);
    mainForm::instance()->mostraFiglio(scheda);
    modulo = new Finestra(0, domandaModulo);
    mainForm::instance()->mostraFiglio(modulo);
    // The flags are set once both windows are up, so opening the module meets no unsaved sheet.
    scheda->form->setModified(schedaCambiata);
    modulo->form->setModified(moduloCambiato);
}

void ProvaSchedaConModulo::initTestCase()
{
    setUpCase();
    dbPath = makeCurrent(dir.path(), "ACME SRL");
}

void ProvaSchedaConModulo::cleanup()
{
    ScriptedMessages no;
    // One No for each window that can ask, module and sheet; `no` has to outlive quit(), which
    // raises the questions.
    no.answer(vbNo).answer(vbNo);
    quit();
}

} // namespace shelltest
