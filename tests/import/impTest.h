#pragma once
// Helpers of the import tests: declaration files written by the export over the
// export tests' fixture database, and small edits of their lines.
#include <QByteArray>
#include <QList>
#include <QString>
#include "expTest.h"
#include "controlloFile.h"
#include "tracciato.h"
#include "giudice.h"

namespace it {

// A fixture database (path) in `dir`, holding two declarations with a RIF sheet and
// one module each, so the file has AA, AB, BA and BB lines.
QString dbConDueDichiarazioni(const QString &dir, const QString &nome = QStringLiteral("Qub2025.db"));
// The export of every declaration of the database to `file` (fixed clock); the bytes.
QByteArray esporta(const QString &db, const QString &file);

// The reference lists of the whole-file check, read from the database at `db` (the one
// the file goes into); those of a fixture database when none is named.
tracciato::Riferimenti riferimenti(const QString &db);
const tracciato::Riferimenti &riferimenti();

// The whole-file check of `file` against the database at `db` (the one the file goes
// into; a fixture database when none is named).
controllo::EsitoVerifica verifica(const QString &file, const QString &db = {}, const controllo::OsservatoreVerifica &o = {});
// The path of that fixture database (made once for the test program).
QString dbFisso();

QByteArray leggi(const QString &file);
bool scrivi(const QString &file, const QByteArray &dati);

// The file as lines (CR LF split) and back.
QList<QByteArray> righe(const QByteArray &file);
QByteArray unisci(const QList<QByteArray> &righe, const QByteArray &fine = "\r\n");
// The header with a count (slot) or the total changed, the check value rewritten.
QByteArray conConteggio(QByteArray testata, int slot, int valore, bool ricalcola = true);
QByteArray conTotale(QByteArray testata, int valore, bool ricalcola = true);
QByteArray ricalcola(QByteArray testata);

} // namespace it
