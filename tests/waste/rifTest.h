#pragma once
// Helpers of the waste-sheet tests: a fixture database with a user, a declaration and
// a few more catalogue codes, sheets written straight into it, the program started in
// this process with the waste windows registered, the sheet opened from its menu, and
// a fake module window docked below the sheet.
#include <QString>
#include <QList>
#include <QWidget>
#include <QPointer>
#include "value.h"

class SezRif;
class sheetDock;

namespace riftest {
QString makeDb(const QString &dir);
// When set, makeDb leaves in the catalogue only chapters 15, 16 (two codes each), 17 and 20
// (the rows the tree's tests count); the others keep the fixture's whole catalogue.
extern bool catalogoRidotto;
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
qint64 insert(const QString &path, const QString &sql, const QList<Value> &params = {});
Value scalar(const QString &path, const QString &sql, const QList<Value> &params = {});
int addDeclaration(const QString &path, const QString &ragSoc = QStringLiteral("ROSSI SPA"));
// A sheet with the first physical state ticked and qtaProd 1.
int addSheet(const QString &path, int saID, const QString &code);
void writeIni(const QString &folder, const QString &db, int sa1, int rifID = 0);
bool start(const QString &folder);
SezRif *apriRIF();
// A fresh database in `dir` with one declaration and a sheet per code (in this order),
// the program started over it with `rifID` as the remembered sheet, the sheet opened.
struct Ambiente {
    QString db;
    int sa1 = 0;
    QList<int> ids;     // the sheets, in the order of the codes
};
SezRif *apriConSchede(const QString &dir, const QStringList &codici, Ambiente &a, int rifID = 0);
// The main window active, so that the focus moves as for the user.
bool attiva();
void setUpCase();
void tearDown();
// Runs the queued work (the sheet's restore after a child closed).
void pump();

// A module window docked below the sheet as the module windows do: placed by the dock,
// sets formAttivo 0 and hands the sheet back when it closes.
class FakeModulo : public QWidget {
public:
    FakeModulo(sheetDock &dock, int code);
    QPointer<sheetDock> dock;
    int codice = 0;
    QSize interno;
    // What the sheet had published when the module loaded.
    int rifID = 0;
    QString rifCodice;
    double rifRecup = 0;
protected:
    void closeEvent(QCloseEvent *e) override;
};
// Registers FakeModulo as the opener of the RIF module codes 1-5; the last opened.
void registraModuliFinti();
FakeModulo *ultimoModulo();
int moduliAperti();
}
