#pragma once
// A connection to one database file of the program, over the SQLite C API.
// Every connection turns foreign keys on and registers the ITA collation, which
// compares text without regard to case or Italian accents, and a LIKE that does the
// same. Both live on the connection only: the database files name neither (any
// SQLite tool opens them), and a statement that needs the Italian comparison names
// it ("ORDER BY comDesc COLLATE ITA").
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>
#include "value.h"
#include "dataMemorizzata.h"

struct sqlite3;
struct sqlite3_stmt;

struct DbError {
    DbError() = default;
    DbError(int c, const QString &m, const QString &s = QString()) : code(c), message(m), sqlite(s) {}
    int code = 0;          // SQLite extended result code; 0 = no error
    QString message;       // what the user is told
    QString sqlite;        // SQLite's own text when `message` is ours (for the help desk)
    // `message` is SQLite's own text: an error of the database the program does not tell
    // in its words (erroreArchivio). Every other message is the program's, in Italian.
    bool testoSqlite = false;
    bool isError() const { return code != 0; }
};

// The error of the last call on the connection `h`, as the user is told it. A failure
// of the file itself (damaged or not a database, full disk, read-only, in use, a disk
// error, not openable) and a row the schema refuses become an Italian sentence that
// names the file, SQLite's own text kept in `sqlite`; any other keeps SQLite's text
// (a trigger's own message, a programming error).
DbError erroreDi(sqlite3 *h);
// The same from an extended result code and SQLite's text, about the file `percorso`.
DbError erroreArchivio(int codice, const QString &testoSqlite, const QString &percorso);
// True when the error is a failure of the file itself (damaged or not a database, a disk
// error, in use, full, read-only, not openable, out of memory), not of the statement (a
// missing table or column, a refused row).
bool guastoDelFile(const DbError &e);
// The file of a connection moved, deleted or replaced by another while the connection had it
// open (SQLITE_READONLY_DBMOVED): told as what happened, "spostato o eliminato" when nothing
// is at its path now, "sostituito da un altro file" when another file is.
bool archivioCambiato(const DbError &e);
// Of those, another file is at its path now (code archivioSostituitoCodice).
bool archivioSostituito(const DbError &e);
// What the user is told of such a file: `sostituito`, another file is at its path now.
DbError erroreArchivioCambiato(const QString &percorso, bool sostituito);
// The write the program refuses at the file `percorso` before SQLite is asked: its permission
// bits, or those of its folder (where the journal is made, and a file saved beside is renamed),
// by one rule for every user: "(sola lettura)", "la cartella ... non può essere scritta". No
// error when it may be written (a file not there yet: its folder alone). `nome` names the file
// in the message (default `percorso`).
DbError scritturaVietata(const QString &percorso, const QString &nome = QString());
// The code of a file replaced by another: SQLite's read-only family, as the file moved.
constexpr int archivioSostituitoCodice = 8 | (64 << 8);
// A statement that names a table or a column the file does not have (a table dropped by
// another program, a file of an older build): told in Italian as a file that is not a
// whole database of the program, naming what it lacks. A fault of the file's structure,
// not of its pages (guastoDelFile is false): SQLite's error family, with a code of its own.
constexpr int strutturaMancanteCodice = 1 | (64 << 8);
bool strutturaMancante(const DbError &e);
// That error, one wording wherever it is met (a statement SQLite refused, a window's table
// judged short of a column): the file, what it lacks (`manca`, the end of a sentence:
// "manca la colonna C della tabella T", "mancano ..."), and the way on.
DbError erroreStrutturaMancante(const QString &percorso, const QString &manca);

// Declared column types of the schema and how their values are converted.
enum class ColumnKind { Auto, Long, Double, Currency, YesNo, Date, Text };
ColumnKind columnKindFromDecl(const char *decltype_);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file (never creates one unless create is true). A read-only
    // opening of a file left with a hot journal (a writer killed inside a transaction)
    // lets a read-write opening roll the journal back first, as any writer would, and
    // then reads the committed state. A file whose permission bits mark it read-only is
    // refused with a hot journal beside it, by every opening and for every user (the
    // administrator too), and the file and its journal are left untouched: the error is
    // SQLITE_READONLY_ROLLBACK, told as a save left half done that cannot be undone.
    bool open(const QString &path, bool readOnly, bool create = false);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return readOnly_; }
    QString path() const { return path_; }
    sqlite3 *handle() const { return db_; }
    // Expires when this opening of the file ends (close, a new open, destruction):
    // a snapshot keeps it to know that its connection is still the one it read from.
    std::weak_ptr<void> session() const { return session_; }
    // Takes over the opening of `altra`, which is left closed: the file this connection had
    // is closed first (its snapshots expire); the roads open on it stay, and read the new
    // file as they come. So a file is tried on a connection of its own and takes the place
    // of the one in use only once it has opened.
    void subentra(Connection &altra);

    // Is the file at the connection's path still the one it opened (its device and inode)?
    // Before a write (`scrittura`, a connection that writes), may it be written: the
    // permission bits of the file and of its folder (where a save makes its journal), read
    // from the bits alone, so that a file or a folder marked read-only is written by nobody,
    // the administrator included. False, with lastError() saying what happened in Italian:
    // the file moved or deleted, or another one put in its place (archivioCambiato); the
    // folder that cannot be written (SQLITE_READONLY_DIRECTORY); the file read-only
    // (SQLITE_READONLY). Every statement that begins a reading or a write of the file asks
    // it (a statement outside a transaction, a write, a COMMIT, a road's start, a script):
    // a save never goes into a file no longer at its path (SQLite would go on writing the
    // file removed), no list is read from it, and nothing is read from or written to the
    // file put in its place before it has been opened.
    bool controllaArchivio(bool scrittura);
    // The same, answering what happened (no error: the file may be read, or written).
    DbError statoArchivio(bool scrittura) const;
    // The start of a wait for a file another program holds (up to three seconds): the
    // program with windows shows its waiting pointer meanwhile. Called at the first pause
    // of each wait, from inside SQLite: it must not process events.
    static void setInizioAttesa(std::function<void()> segnale);

    // Runs one statement (or, with no parameters, a script of several) with bound
    // parameters; changes receives the number of rows touched.
    bool exec(const QString &sql, const Params &params = {}, int *changes = nullptr);
    // Runs a script of several statements, no parameters.
    bool execScript(const QString &sql);
    // First column of the first row, Null when there is none or on error.
    Value scalar(const QString &sql, const Params &params = {});
    qint64 lastInsertRowId() const;

    // The user tables, in name order. A list that could not be read (the file in use by
    // another program past the wait, a damaged page) is no list: empty, with the reason in
    // `errore` (never to be taken for a file without the program's tables).
    QStringList tableNames(DbError *errore = nullptr) const;
    bool hasTable(const QString &name, DbError *errore = nullptr) const;

    bool begin();
    bool commit();
    // In a write transaction: takes now the lock its COMMIT needs (the other
    // connections' reads end first, waited for up to the busy timeout), so that the
    // COMMIT that follows waits for nobody. False (lastError says why: the file in use)
    // when it could not be taken; the transaction is then still open, to be rolled back.
    bool bloccaPerCommit();
    void rollback();
    // A transaction of the program is open on the connection (BEGIN without its COMMIT or
    // ROLLBACK yet); the reading of a road (below) is none.
    bool inTransaction() const;

    // ---- The reading of a road of the windows (strada.h) -----------------------------
    // A road the user takes (a window, a list or a module opened, another record shown)
    // reads one state of the file: its reads go into one read transaction, which holds
    // the file for reading (another program may read it too, but commits nothing meanwhile)
    // until the road ends. Roads nest and share it.
    // - iniziaLettura: the road's start. The file taken for reading now (a deferred BEGIN
    //   and one read); false, with nothing started and lastError saying why (the file in
    //   use by another program past the wait), when it could not be read. Inside a write
    //   transaction of the program its reads are that transaction's.
    // - fineLettura: the road's end (each start one end); the last one ends the reading.
    // - A write (a statement that is not a read, a BEGIN of a write transaction, a script)
    //   ends the reading first: a write is never held inside it, and is committed as it
    //   would be without a road. The road's later reads take the file again as they come.
    // - While the user answers a box or works in a modal window (attesaUtente, told by
    //   the message service), no reading holds the file: a road begun before the wait
    //   reads again only once the wait is over; one begun inside it has its own.
    bool iniziaLettura();
    void fineLettura();
    // The reading of a road holds the file for reading now.
    bool inLettura() const;
    // The user's wait begins (true) or ends (false), for every connection.
    static void attesaUtente(bool inizio);

    const DbError &lastError() const { return err_; }
    void setError(int code, const QString &msg) { err_ = DbError(code, msg); }
    void clearError() { err_ = {}; }

    // Prepares a statement and binds the parameters; the caller finalizes it.
    sqlite3_stmt *prepare(const QString &sql, const Params &params);
    void recordError();

private:
    bool apri(const QString &path, bool readOnly, bool create);
    // Each statement prepared: a read begins the reading a road wants, anything else ends it.
    void regolaLettura(sqlite3_stmt *st);
    void lasciaLettura();
    bool letturaVoluta() const;
    // The statement `st` may run on the file: controllaArchivio as its kind asks.
    bool controllaPer(sqlite3_stmt *st);
    std::vector<int> strade_;       // the roads open, each with the depth of the waits at its start
    bool letturaNostra_ = false;    // the open transaction is a road's reading
    sqlite3 *db_ = nullptr;
    std::shared_ptr<int> session_;
    bool readOnly_ = false;
    QString path_;
    // The file opened: its absolute path, device and inode (none for a file in memory).
    QString assoluto_;
    quint64 dispositivo_ = 0;
    quint64 inode_ = 0;
    bool identita_ = false;
    bool scritturaControllata_ = false;   // the write transaction open was judged at its first write
    DbError err_;
};

// Binds one value; Currency as its raw scaled integer, Yes/No as -1/0, dates as ISO text
// (testoDellaData, dataMemorizzata.h), empty text as Null.
void bindValue(sqlite3_stmt *st, int index, const Value &v);
// Reads column i of the current row, converted by the declared type of the column. A date
// column gives a date only for what the program stores there (valoreDellaData: a day, and a
// moment of its own form), whatever else is there as it is stored: the text, the number.
// With `comeMemorizzato`, a real in a fixed-point column that is no whole number of
// ten-thousandths stays the real, and a date column gives a date only for a day (the checks
// of what the file can hold see it as stored).
Value columnValue(sqlite3_stmt *st, int i, ColumnKind kind, bool comeMemorizzato = false);

// Scoped write transaction (BEGIN IMMEDIATE): rolls back unless committed. A COMMIT that
// failed (the file in use by another program past the wait) leaves it open, with its
// work: it may be committed again, and is rolled back when the object ends.
class Transaction {
public:
    explicit Transaction(Connection &c, bool avvia = true) : c_(c) { if (avvia) begin(); }
    ~Transaction() { if (active_) c_.rollback(); }
    // Starts it when it is not open (again after a start that failed); false (the
    // connection's lastError says why) when it could not be started.
    bool begin() { if (!active_) active_ = c_.begin(); return active_; }
    // A COMMIT the database refuses (a deferred constraint, the file in use) leaves the
    // transaction open: it may be committed again, or is rolled back with this object,
    // the COMMIT's error kept.
    bool commit() { if (!active_ || !c_.commit()) return false; active_ = false; return true; }
    bool active() const { return active_; }
    Connection &connection() const { return c_; }
private:
    Connection &c_;
    bool active_ = false;
};

// Registers on one connection the ITA collation and a LIKE that ignore case and
// Italian accents (the comparison of compareText).
void registerItaCollation(sqlite3 *db);
