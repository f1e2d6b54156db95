#pragma once
// Helpers of the module-window tests (RT, DR, TE, RE and the frame): a fixture database
// with a user, a declaration and a waste sheet, modules and firms written straight into
// it, the program started in this process, a module window opened for the sheet
// (without the sheet: the frame keeps its own size), typing as the user does, fake pick
// lists, and a fault injected into a table by a trigger.
#include <QString>
#include <QList>
#include <QMap>
#include <functional>
#include "value.h"

class QWidget;
class QComboBox;
class slxText;
class slxButton;
class comboCom;
class slxCombo;
class moduleFrame;

namespace modtest {
// Valid fiscal codes (check character right).
inline const char *cfRossi = "RSSMRA80A01H501U";
inline const char *cfAcme = "01234567897";
inline const char *cfBeta = "12345678903";
inline const char *cfGamma = "00743110157";

QString makeDb(const QString &dir);
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
qint64 insert(const QString &path, const QString &sql, const QList<Value> &params = {});
Value scalar(const QString &path, const QString &sql, const QList<Value> &params = {});
int conta(const QString &path, const QString &sql, const QList<Value> &params = {});

int addDeclaration(const QString &path);
// A sheet of the declaration; qtaRec/qtaSmalt set what RifRecup sums.
int addSheet(const QString &path, int saID, const QString &code, int qtaRec = 0);
// A module row with the given columns (rifID and tipoMod added).
int addModulo(const QString &path, int rifID, int tipoMod, const QMap<QString, Value> &col);
void addDitta(const QString &path, const QString &codFisc, const QString &ragSoc, int prv, int com,
              const QString &via, const QString &civico, const QString &cap);
// A trigger that makes every insert (or update) into `table` fail when `when` holds
// (an SQL condition on NEW); dropped by togliGuasto.
void guasto(const QString &path, const QString &table, const QString &when = QStringLiteral("1"),
            const QString &event = QStringLiteral("INSERT"));
void togliGuasto(const QString &path);

// Starts the program over `folder` with the database and declaration; the waste
// module openers are registered. qubClass::RifID, RifCodice and RifRecup are set to
// the sheet.
bool start(const QString &folder, const QString &db, int sa1, int rifID, const QString &codice,
           double recup = 0);
void setUpCase();
void tearDown();
void pump();
// The main window active, so that the focus moves as for the user.
bool attiva();

// A module window of type T for the sheet in qubClass, shown and started.
template <typename T> T *apri()
{
    auto *w = new T(nullptr);
    w->show();
    w->avvia();
    return w;
}
void mostra(QWidget *w);

// Gives the focus to a control (the exit check of the control left runs).
void vai(QWidget *w);
// Types into a field as the user does, then presses Tab (its exit check runs).
void digita(slxText *t, const QString &testo);
// Types a municipality (the start of its name) and leaves the box.
void digitaComune(comboCom *c, const QString &testo);
// Types a country and leaves the box.
void digitaPaese(slxCombo *c, const QString &testo);
// Sets a unit box as the user does (changed flag) and leaves it.
void scegliUnita(QWidget *kgt, int unita);
// A click on a button (nothing when disabled).
void premi(slxButton *b);

// Fake pick lists.
void rispondiDitte(const QString &codFisc);
void rispondiRegCE(const QString &codice);
void rispondiModuli(int posizione);   // picks the module at `posizione`
int aperture(const QString &lista);

// The texts of the message boxes shown so far, line breaks as "\n".
QStringList messaggi();
}
