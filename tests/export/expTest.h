#pragma once
// Helpers of the export tests: a fixture database with a sender and a chain of
// renumbered municipalities, rows written straight into the tables, and a checker of
// a whole declaration file as the import checks it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include "sqldb.h"

namespace et {

// The fixture database plus a Setup row (Rome) and the renumbering 90/1 → 113/1,
// 113/1 → 58/91 (so a pair is renumbered once only).
QString makeDb(const QString &dir, const QString &fileName = QStringLiteral("Qub2026.db"));

using Campi = QList<QPair<QString, Value>>;

struct Db {
    Connection cn;
    explicit Db(const QString &path);
    qint64 insert(const QString &table, const Campi &values);
    // A declaration in Rome; `extra` overrides columns.
    qint64 dichiarazione(const QString &codFisc, const QString &ragSoc, const Campi &extra = {});
};

Value q(double v);   // a quantity as a fixed-point value

// The lines of a file (CR LF split, the empty end dropped); empty when the file does
// not end with CR LF.
QList<QByteArray> righe(const QByteArray &file);

// The whole-file check of the import: header, type table, lengths, counts, year, keys,
// CR LF and nothing after the end. Returns the first fault ("" when the file passes).
QString controllaFile(const QByteArray &file, int anno = 2025);

// The refusal of a run that meets a stored value its field cannot hold, for declaration
// "AAA" (%1 the declaration's id): the record, the field and its position, the field's
// label, the value and why.
QString msgRifiuto(const char *tipo, int campo, int posizione, const QString &etichetta, const QString &valore,
                   const QString &motivo);
// The same for a number or quantity too wide: `cifre` 0 for a quantity, else the digits.
QString msgFuoriMisura(const char *tipo, int campo, int posizione, const QString &etichetta, const char *valore, int cifre);
// The label the refusal gives a stored value (a column of `tabella`, on a row of kind `tipo`).
QString etichetta(const char *tabella, const char *colonna, qint64 tipo = 0);

// The program a test started closed again as the tests leave it: the main window closed and
// deleted, no form current, the dialogs' runner rejecting, the program folder and the
// verification's start delay as they were.
void chiudiProgramma();

} // namespace et
