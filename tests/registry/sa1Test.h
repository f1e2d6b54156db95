#pragma once
// Helpers of the SA1, record-window and summary tests: a fixture database with a
// registered user, declarations and firms written straight into it, the program
// started in this process with SA1 registered, SA1 opened from its menu entry, fake
// pick lists answering through the dialog coordinator, and typing into a field as
// the user does.
#include <QObject>
#include <QString>
#include <QList>
#include <QTemporaryDir>
#include <functional>
#include "value.h"

class SezAnag;
class slxText;
class comboCom;
class tbButton;
class slxButton;
class QWidget;
struct MsgRecord;

namespace sa1test {
// Valid fiscal codes (check character right) used by the tests.
inline const char *cfRossi = "RSSMRA80A01H501U";
inline const char *cfAcme = "01234567897";
inline const char *cfBeta = "12345678903";

// A fresh fixture database in `dir` with the registered user ACME SRL.
QString makeDb(const QString &dir, const QString &fileName = QStringLiteral("Qub2026.db"));
// Runs a statement on a database file (bound parameters); fails the test on error.
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
qint64 insert(const QString &path, const QString &sql, const QList<Value> &params = {});
Value scalar(const QString &path, const QString &sql, const QList<Value> &params = {});

// A complete declaration (local unit in Rome, registered office in Milan); returns its saID.
struct Dichiarazione {
    QString codFisc = QString::fromLatin1(cfRossi);
    QString ragSoc = QStringLiteral("ROSSI SPA");
    QString via = QStringLiteral("VIA ROMA");
    QString civico = QStringLiteral("12");
    int prvIstat = 58, comIstat = 91;
    QString cap = QStringLiteral("00118");
    QString prefTel = QStringLiteral("06");
    QString telefono = QStringLiteral("1234567");
    int anno = 2025;
    int expID = 0;
    bool annulla = false;
    int mesi = 12;
};
int addDeclaration(const QString &path, const Dichiarazione &d = Dichiarazione());
// A firm of the register.
void addDitta(const QString &path, const QString &codFisc, const QString &ragSoc, int prv, int com,
              const QString &via, const QString &civico, const QString &cap, const QString &pref, const QString &tel);

// In `folder` (emptied first): a fresh current database (`cur`) and the previous year's
// (`old`, Qub2025.db), whose registered user is "UTENTE VECCHIO SRL".
void dueAnni(const QString &folder, QString &cur, QString &old);
// Whether `b` is the box that tells the previous year's file `old` in use, as the program
// tells it of any file: its one title, the Italian sentence alone, the critical icon.
bool boxAnnoPrecedenteInUso(const MsgRecord &b, const QString &old);
// The settings file: database paths and the current declaration.
void writeIni(const QString &folder, const QString &cur, const QString &old = QString(), int sa1 = 0);
// Starts the program over the folder with SA1 registered; true when it runs.
bool start(const QString &folder);
// Opens SA1 from its menu entry; nullptr when it did not open.
SezAnag *apriSA1();
// The settings naming `path` (in `folder`) and the declaration `sa1` (0: none), the
// program started, SA1 opened from its menu entry and the main window active: SA1, or
// nullptr (the step that failed told).
SezAnag *avviaSA1(const QString &folder, const QString &path, int sa1 = 0);
// The main window active, so that the focus moves between the fields as for the user.
bool attiva();

// Start of a test case (Italian formats, modal windows closed at once, fake lists
// removed) and end of a test (program closed, lists removed).
void setUpCase();
void tearDown();

// A fake pick list: `fn` runs in place of the window and answers in the coordinator.
void rispondiDichiarazioni(std::function<void(QVariant &key, QString &codice, bool &status)> fn);
void rispondiDitte(const QString &codFisc);          // picks this firm
void rispondiAttivita(const QString &code);          // picks this activity code
int aperture(const QString &lista);                   // times a fake list was opened

// A click on a toolbar button or a button (nothing when disabled).
void premi(tbButton *b);
void premi(slxButton *b);
// Puts a committed value into a field as the window's own code does.
void scrivi(slxText *t, const Value &v);
// Types into a field as the user does, then presses Tab (its exit check runs).
void digita(slxText *t, const QString &testo);
// Gives the focus to a field (the exit check of the field left runs).
void vai(QWidget *w);
// Fills every field that a save requires, as if typed, and marks the window changed.
void compila(SezAnag *s);

// The test class of the tests that start the program themselves: Italian formats before
// the first test (setUpCase), the program closed after each (tearDown).
class ProvaSA1 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
};

// The test class of the tests on one declaration of a fresh database: before each test the
// fixture database made in `dir` (`path`), a declaration added (`saID`), the settings
// naming both and the program started; after each, the program closed.
class ProvaDichiarazione : public ProvaSA1 {
    Q_OBJECT

protected:
    QTemporaryDir dir;
    QString path;
    int saID = 0;

private slots:
    void init();
};
}
