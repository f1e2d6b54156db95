#pragma once
// The current error of the program: number, description and source, kept until it is
// shown or cleared. Database failures are stored here before they are shown by showErr.
#include <QString>
#include <functional>
#include "sqldb.h"

struct ErrObject {
    qint64 Number = 0;
    QString Description;
    QString Source;
    void Clear() { Number = 0; Description.clear(); Source.clear(); }
    void Raise(qint64 n, const QString &desc, const QString &src = QStringLiteral("Qub2026"))
    { Number = n; Description = desc; Source = src; }
};

ErrObject &Err();
// Stores a database error as the current error (the SQLite extended code as number);
// SQLite's own text of an error described in Italian follows the source.
void setErrFromDb(const DbError &e, const QString &source = QStringLiteral("SQLite"));

// The error box: beep, then a box with OK and the error icon. Title: the context,
// " (", the number in upper-case hexadecimal, ")"; with no context "Errore codice: "
// and the number. Text: description, a carriage return, source.
void showErr(const QString &context);
// The same box for an error that may pass by itself (a file in use by another program:
// "... chiudere l'altro programma e riprovare"), with "Riprova" and "Annulla", "Annulla"
// the default (a key typed on never retries without end). True for "Riprova".
bool riprovaErrore(const QString &context);
// A database error `e` made the current error and shown: a file in use by another program
// with "Riprova" and "Annulla" (true for "Riprova"), any other error with OK (false).
bool riprovaSeInUso(const DbError &e, const QString &context);
// Runs `tentativo` (which answers its failure, or no error when it succeeded) again for as
// long as it fails with the file in use by another program and the user answers "Riprova"
// (riprovaSeInUso); any other failure is shown with OK. True once it succeeded; false after
// "Annulla" or another failure, the last failure then in `errore` when given.
//
//   if (!ripetiSeInUso([&] { return cn.exec(sql) ? DbError() : cn.lastError(); }, titolo)) return;
bool ripetiSeInUso(const std::function<DbError()> &tentativo, const QString &context, DbError *errore = nullptr);
// Hexadecimal as the error box shows it: upper case, no leading zeros, a negative
// number as its 8-digit two's complement.
QString errHex(qint64 n);
