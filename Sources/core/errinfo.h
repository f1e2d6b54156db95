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
    // The error is a database file in use by another program (setErrFromDb).
    bool inUso = false;
    // The error is a database file moved, deleted or replaced while the program had it open
    // (setErrFromDb, archivioCambiato).
    bool archivioCambiato = false;
    bool archivioSostituito = false;   // of those, another file is at its path now
    void Clear() { Raise(0, QString(), QString()); }
    void Raise(qint64 n, const QString &desc, const QString &src = QStringLiteral("Qub2026"))
    { Number = n; Description = desc; Source = src; inUso = false; archivioCambiato = archivioSostituito = false; }
};

ErrObject &Err();
// Stores a database error as the current error (the SQLite extended code as number). An
// error the program tells in its own words (a failure of the file, a refused row: erroreDi;
// a message of the program's own) is told in Italian alone; one it does not recognise keeps
// SQLite's text (DbError::testoSqlite), `source` on the line below it.
void setErrFromDb(const DbError &e, const QString &source = QStringLiteral("SQLite"));

// The title of every box that tells a database file in use by another program.
QString titoloFileInUso();
// The title of a box that tells a database file moved, deleted or replaced while the program
// had it open, where no work of the user's names it.
QString titoloArchivioCambiato();
// The title of a box that tells a table or a column the file lacks (strutturaMancante), where
// no work of the user's names it.
QString titoloArchivioIncompleto();

// The way on from a file moved, deleted or replaced under the program: the program with
// windows registers whether the linking window can be offered at the moment of the box (no
// modal window in the way) and how it is opened (after the box, from the event loop). The
// box of such a file then says where to go and asks whether to open it now ("Sì"); without
// it (no windows) the box says what happened alone.
void setViaArchivioCambiato(std::function<bool()> offribile, std::function<void()> apri);

// A work of the user's on the database that an error stopped: the box says that it
// failed, in its title, and why, in its text.
enum class Lavoro {
    Salvataggio,   // "Salvataggio non riuscito": a sheet, a module, a firm saved
    Eliminazione,  // "Eliminazione non riuscita": a sheet, a module, a declaration, a firm deleted
};
// The title of a box that tells the work failed: "Salvataggio non riuscito", "Eliminazione non
// riuscita".
QString titoloLavoro(Lavoro lavoro);
// Where an error box is shown, which gives its title: an operation the caller names (the
// title is the operation and the error's number: "Connessione database QUB (E)"; none:
// "Errore codice: E"), or a work of the user's, named alone (its number tells the user
// nothing; the text says why it failed). A file in use by another program is titled
// titoloFileInUso() wherever it is met; a file moved or replaced, titoloArchivioCambiato(),
// and a table or a column missing, titoloArchivioIncompleto(), where no work names it.
class ContestoErrore {
public:
    ContestoErrore(const QString &operazione = QString()) : operazione_(operazione) {}
    ContestoErrore(Lavoro lavoro);
    // The title of a box of the current error (Err()).
    QString titolo() const;

private:
    QString operazione_;
    QString lavoro_;
};

// The error box: beep, then a box with OK and the error icon, titled by its context. Text:
// description, a carriage return, source (the description alone when there is no source).
// A file moved, deleted or replaced says the way on below (setViaArchivioCambiato): put the
// file back, or link it anew or another one, with the question whether to open the linking
// window now ("Sì" and "No", "No" the default).
void showErr(const ContestoErrore &context);
// The box of a current error that may pass by itself, with "Riprova" and "Annulla",
// "Annulla" the default (a key typed on never retries without end): the file in use by
// another program, the only such error. True for "Riprova".
bool riprovaErrore(const ContestoErrore &context);
// A database error `e` made the current error and shown: a file in use by another program
// with "Riprova" and "Annulla" (true for "Riprova"), any other error with OK (false).
bool riprovaSeInUso(const DbError &e, const ContestoErrore &context);
// Runs `tentativo` (which answers its failure, or no error when it succeeded) again for as
// long as it fails with the file in use by another program and the user answers "Riprova"
// (riprovaSeInUso); any other failure is shown with OK. True once it succeeded; false after
// "Annulla" or another failure, the last failure then in `errore` when given.
//
//   if (!ripetiSeInUso([&] { return cn.exec(sql) ? DbError() : cn.lastError(); }, titolo)) return;
bool ripetiSeInUso(const std::function<DbError()> &tentativo, const ContestoErrore &context, DbError *errore = nullptr);
// The same for a whole write, in one transaction of its own, that answers false with its
// failure in the error it is given (a write left with nothing done when it fails).
//
//   if (!ripetiSeInUso([&](DbError *e) { return salva(db->qubCnn, ..., e); }, titolo)) return;
bool ripetiSeInUso(const std::function<bool(DbError *)> &scrittura, const ContestoErrore &context);
// The same for a caller that tells any other failure in its own words: only the file in
// use is asked about. Returns no error once `tentativo` succeeded; the error of the file in
// use after "Annulla" (fileSicuri::fileInUso of it is true); any other failure, not shown.
DbError ripetiMentreInUso(const std::function<DbError()> &tentativo);
// A window whose rows could not be read (another program held the file, a damaged page)
// has nothing to write them over: what its save or its delete says.
DbError erroreDatiNonLetti();
// Hexadecimal as the error box shows it: upper case, no leading zeros, a negative
// number as its 8-digit two's complement.
QString errHex(qint64 n);
