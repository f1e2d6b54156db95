#pragma once
// Helpers of the packaging module tests: a fixture database with the packaging list 31,
// the DR operation lists 11 and 12 and a declaration, the program started in this
// process with the packaging modules registered, and the sheet rows the modules read.
#include <QString>
#include <QList>
#include "value.h"

class QWidget;
class slxText;
class slxCombo;

namespace modimbtest {
QString makeDb(const QString &dir);
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
Value scalar(const QString &path, const QString &sql, const QList<Value> &params = {});
int addDeclaration(const QString &path);
// The SezImb sheet of the declaration.
int addSheet(const QString &path, int sa);
bool start(const QString &folder, const QString &db, int sa1);
void setUpCase();
void tearDown();
// Typing as the user does: the focus into the control, the keys, Tab out.
void vai(QWidget *w);
void digita(slxText *t, const QString &testo);
void digitaPaese(slxCombo *c, const QString &testo);
}
