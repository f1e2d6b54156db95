#pragma once
// Helpers of the SA-AUT and SA-RIC tests: a fixture database with a registered user
// and declarations, sheets written straight into it, the program started in this
// process with the two sheets registered, the sheets opened from their menu entries,
// and what a box said line by line.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QList>
#include "value.h"

class SA_AUT18;
class SA_RIC;
class slxText;
class slxButton;
class tbButton;
class QWidget;

namespace auttest {
inline const char *cfRossi = "RSSMRA80A01H501U";

// A fresh fixture database in `dir` with the registered user ACME SRL.
QString makeDb(const QString &dir);
// Statements on a database file (bound parameters); a failure ends the test run.
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
qint64 insert(const QString &path, const QString &sql, const QList<Value> &params = {});
Value scalar(const QString &path, const QString &sql, const QList<Value> &params = {});

// A declaration of ROSSI SPA; returns its saID.
int addDeclaration(const QString &path, const QString &via = QStringLiteral("VIA ROMA"));
// A sheet SaAut / SezRic of the declaration with the given columns; returns its key.
qint64 addAut(const QString &path, int saID, const QMap<QString, Value> &colonne = {});
qint64 addRic(const QString &path, int saID, const QMap<QString, Value> &colonne = {});
// A complete SA-AUT row (reference, dates in the declaration year, issuing body, kind, R1).
QMap<QString, Value> autCompleta(const QString &estremi);

// The settings file: the current database and the current declaration.
void writeIni(const QString &folder, const QString &cur, int sa1);
// Starts the program over the folder with both sheets registered; true when it runs.
bool start(const QString &folder);
// Makes `saID` the current declaration (menus updated).
void dichiarazioneCorrente(int saID);
// Opens the sheet from its menu entry; nullptr when it did not open.
SA_AUT18 *apriAut();
SA_RIC *apriRic();
// The open sheet of that kind, nullptr when none.
SA_AUT18 *aut();
SA_RIC *ric();
// The main window active, so that the focus moves as for the user.
bool attiva();

void setUpCase();
void tearDown();

void premi(slxButton *b);
void premi(tbButton *b);
// A value committed in a field as a user's typing and leaving it does: the field
// shows it and the sheet counts as changed.
void cambia(slxText *t, const Value &v);
// Lines of a box's text (any line break).
QStringList righe(const QString &testo);
}
