#pragma once
// Test databases: a small fixture made fresh from the schema and a few rows, and the
// shipped database built by the build.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include "testPaths.h"

struct MsgRecord;

namespace fixture {
QString schemaFile();                // data/schema.sql
// A copy of the file `da` at `a` (replacing it), and `dati` written at `percorso`, without
// waiting for the disk (QFile::copy syncs the copy).
bool copia(const QString &da, const QString &a);
bool scrivi(const QString &percorso, const QByteArray &dati);

// Builds a fresh small database in `dir` from the schema and tests/common/fixture/*.csv:
// provinces RM MI AQ PV FG BA BT OR CA NU SS OT, a dozen municipalities (one with an
// apostrophe, one renumbered), three countries, lists 1, 2 and 91, a few waste codes.
QString makeDb(const QString &dir, const QString &fileName = QStringLiteral("Qub2026.db"));

// What a writer killed inside a transaction leaves: `copia` and its hot journal are
// copies of `db` and its journal taken while a transaction is open that adds many firms
// (so that changed pages reach the file) and renames every declaration "NON
// CONFERMATA"; the transaction is then rolled back. The committed state of `copia` is
// that of `db`. False when no hot journal came of it.
bool giornaleCaldo(const QString &db, const QString &copia);

// Overwrites the first page of the b-tree of `tabella` in the closed database `db`, so
// that reading that table meets a damaged page. False on failure.
bool danneggiaTabella(const QString &db, const QString &tabella);

// A database file held by another program (tests/sonde/occupante.h): the box that tells
// the file `percorso` in use, as every place tells it: titled "File in uso", the Italian
// sentence alone, "Riprova" and "Annulla", "Annulla" the default.
bool boxInUso(const MsgRecord &b, const QString &percorso);
// The other program's side of such a box: the first box that tells the file `percorso` in use
// is answered `risposta`, the other program letting the file go first (`libera`) before a
// "Riprova"; a box asked again is answered "Annulla" (a test that expects one sees the count).
// The boxes answered are counted in `quante`; any other box is put in `estranei` (title and
// text) and answered from the script. Until the test's ScriptedMessages ends.
void rispondiInUso(const QString &percorso, int risposta, const std::function<void()> &libera, int &quante,
                   QStringList &estranei);
// The rows of a test's table that answers such a box each way: the column "risposta" (an
// int), "Riprova" and "Annulla".
void righeRisposteInUso();

// A folder or a file whose permission bits take every write away (reading left to every
// user, and searching a folder): the program judges the bits for every user, so the file or
// the folder cannot be written by the program, run by the administrator too. `rimetti`, or
// the guard going, puts the permissions back as they were.
class SenzaScrittura {
public:
    explicit SenzaScrittura(const QString &percorso);
    ~SenzaScrittura() { rimetti(); }
    SenzaScrittura(const SenzaScrittura &) = delete;
    SenzaScrittura &operator=(const SenzaScrittura &) = delete;
    bool fatto() const { return fatto_; }   // the permissions were changed
    void rimetti();

private:
    QString percorso_;
    QFileDevice::Permissions prima_;
    bool fatto_ = false;
};
}
