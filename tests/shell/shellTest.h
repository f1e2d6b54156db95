#pragma once
// Helpers of the shell tests: databases with or without a user and a declaration, the
// settings file, and a start-up of the program in this process.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <functional>

class slxButton;
class slxText;
class slxForm;
class importAnag;

namespace shelltest {
// A fresh current-year database in `dir`; with a user when `user` is not empty.
QString makeCurrent(const QString &dir, const QString &user = QString(), const QString &fileName = QStringLiteral("Qub2026.db"));
// Adds a declaration of ROSSI SPA in Rome; returns its saID.
int addDeclaration(const QString &dbPath, const QVariant &civico = QVariant(QStringLiteral("12")));
// The settings file of the program folder: [PATH] keys and, when sa1 >= 0, [Qub] ids.
void writeIni(const QString &folder, const QString &cur, const QString &old = QString(), int sa1 = -1, int rif = 0, int intId = 0);
QString iniPath(const QString &folder);
// Runs Main in this process (nothing blocks: the modal dialogs go through the runner
// the test installed, the messages through the scripted service). Returns Main's result.
int start(const QStringList &args, const QString &folder);
// Presses a button of a window as a click does (nothing when it is disabled).
void premi(slxButton *b);
// Puts a value into an entry field as the window's code does (empty text: Null).
void scrivi(slxText *t, const QString &text);
// Shows a window and waits, with a bound, until it is the active one, as the user sees a
// modal window: false when it never became active.
bool mostra(QWidget *w);
// Firms (fiscal code, name, province, municipality) written into the register `Ditte` of a
// database.
void aggiungiDitte(const QString &dbPath, const QList<QVariantList> &ditte);
// The firms of the register of a database, in fiscal code order, each with its place
// ("AAA:58/91 BBB:15/146"), read by a connection of the test's own.
QString ditteConLuoghi(const QString &dbPath);
// What the import of last year's firms shows: the three counters, the second button's
// caption, whether "Importa" takes a click and has the focus.
QString statoImporta(importAnag *f);

// Closes the main window (the objects are released) and flushes deferred deletions.
void quit();
// Start of a test case: the Italian regional formats, and every modal dialog
// closed at once (answer 0, QDialog::Rejected) unless a test says otherwise.
void setUpCase();
// End of a test: quit(), and the dialog runner put back to closing at once
// (a runner of a test captures that test's locals: it must not outlive it).
void tearDown();

// A data-entry window as the sheets and modules build it: a form with its save button
// (the changed flag) and its save; a sheet (an id other than 0) stores its id and shows
// the home page when it unloads.
class Finestra : public QWidget {
public:
    Finestra(int id, const QString &domanda);
    slxForm *form = nullptr;
    bool salvabile = true;     // false: the save is refused
    int salvataggi = 0;
    static int scaricamenti;   // unloads of every such window
private:
    int id_;
};

// The questions of the sheet and of the module of ProvaSchedaConModulo.
inline const QString domandaScheda = QStringLiteral("scheda");
inline const QString domandaModulo = QStringLiteral("modulo");

// The test class of the tests of a sheet with a module docked below it: a current
// database with a user made in `dir` (`dbPath`) before the first test; after each test the
// main window closed, each question answered No.
class ProvaSchedaConModulo : public QObject {
    Q_OBJECT

protected:
    QTemporaryDir dir;
    QString dbPath;
    QPointer<Finestra> scheda, modulo;
    // A sheet (id 4) shown in the work area, then a module (id 0) docked below it, each
    // with a change or without.
    void apriSchedaConModulo(bool schedaCambiata = true, bool moduloCambiato = true);

private slots:
    void initTestCase();
    void cleanup();
};
}
