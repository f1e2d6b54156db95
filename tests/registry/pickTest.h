#pragma once
// Helpers of the pick-list and register tests: a fixture database with a user, the
// program started in this process over it, the windows driven through the dialog
// coordinator, and what a list shows in display order.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include "appMain.h"
#include "value.h"

class QTreeWidget;
class tbButton;
class slxButton;
class slxText;
class pickList;

namespace picktest {
// A fresh fixture database in `dir` with the registered user ACME SRL.
QString makeDb(const QString &dir, const QString &fileName = QStringLiteral("Qub2026.db"));
// Runs statements on a database file (bound parameters); fails the test on error.
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
qint64 insert(const QString &path, const QString &sql, const QList<Value> &params = {});
// The settings file of the program folder with the current and previous files.
void writeIni(const QString &folder, const QString &cur, const QString &old = QString());
// Starts the program in this process over the folder (the lists registered).
bool start(const QString &folder);
// Start of a test case and end of a test (see the shell tests).
void setUpCase();
void tearDown();

// While the window of type W is opened by the coordinator, `fn` runs on it; the
// window is then left to close (Rejected unless a pick closed it).
template <typename W>
void quandoAperta(std::function<void(W *)> fn)
{
    setModalRunner([fn](QDialog *d) {
        if (auto *w = qobject_cast<W *>(d)) fn(w);
        return int(QDialog::Rejected);
    });
}

// A click on a toolbar button or a button (nothing when disabled).
void premi(tbButton *b);
void premi(slxButton *b);
// The header texts and a row's texts in the order the user sees the columns.
QStringList intestazioni(const QTreeWidget *lv);
QStringList riga(const QTreeWidget *lv, int row);          // row 1-based
// Shows the window and waits until it is exposed and active.
bool mostra(QWidget *w);
// A real double click with the mouse on row `row` (1-based) of the list.
void doppioClic(QTreeWidget *lv, int row);
// Types into an entry field as the user does and leaves it (its validation runs).
void digita(slxText *t, const QString &testo);
}
