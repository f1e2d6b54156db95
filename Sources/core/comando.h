#pragma once
// One prepared statement of a long run (export, verification, import): prepared once,
// then executed again and again with new values, its rows read forward only.
//
//   Comando c;
//   if (!c.prepara(cn, "SELECT * FROM SezRif WHERE saID = ?")) ... c.errore()
//   for (id : ids) {
//       if (!c.esegui({Value(id)})) ... c.errore()
//       while (c.prossima()) ... c.valore(c.colonna("rifCod"))
//       if (c.errore().isError()) ...
//   }
//
// A write, or a look-up of one row, runs with eseguiUna. Values are bound as
// bindValue binds them and read by the declared type of their column (columnValue). A
// failure leaves its DbError (erroreDi: the Italian sentence for a failure of the file
// or a refused row) in errore() until the next execution; a statement that could not
// be prepared answers every execution with false, never with a crash.
#include <QString>
#include <memory>
#include <vector>
#include "sqldb.h"

struct sqlite3;
struct sqlite3_stmt;

class Comando {
public:
    Comando();
    // Prepares at once; pronto() and errore() tell how it went.
    Comando(Connection &cn, const QString &sql);
    ~Comando();
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    // Prepares `sql` (one statement) on the connection, dropping the statement held
    // before; false with the reason in errore(). An execution outside a transaction asks
    // first whether the file is still the one the connection opened
    // (Connection::controllaArchivio): a file moved, deleted or replaced is never read.
    bool prepara(Connection &cn, const QString &sql);
    // The same on an open SQLite handle (no such question).
    bool prepara(sqlite3 *db, const QString &sql);
    bool pronto() const { return st_ != nullptr; }

    // Starts an execution with these values, one for each parameter of the statement;
    // the rows follow with prossima(). False when the statement is not prepared (the
    // reason of its preparation stays in errore()), the values do not match, or the file
    // is no longer the one opened (archivioCambiato).
    bool esegui(const Params &valori);
    // Moves to the next row; false at the end or on an error (see errore()). Either way
    // the statement is reset, ready for the next execution.
    bool prossima();
    // Runs the statement with these values up to its first row and no further (a write,
    // or a look-up): `trovata` tells whether there was a row, `primo` receives its first
    // column. The statement is reset after it.
    bool eseguiUna(const Params &valori, bool *trovata = nullptr, Value *primo = nullptr);
    // Executes it with these values and hands every row to `riga` (which reads it from
    // this statement); false on an error (see errore()).
    template <class F>
    bool perOgniRiga(const Params &valori, F riga)
    {
        if (!esegui(valori)) return false;
        while (prossima()) riga(*this);
        return !err_.isError();
    }

    int colonne() const { return int(tipi_.size()); }
    // The column of a name, without regard to case (the first of equal names); -1 when
    // there is none. Fast enough for every field of every row: a hash of the names,
    // built at the first look-up, and a memo of the names asked last.
    int colonna(const char *nome) const;
    // The name of a column as the statement spells it.
    QString etichetta(int i) const;
    // Column i of the current row (Null out of range or without a row).
    Value valore(int i) const;
    // Column i as it is stored, for the checks of what the file can hold: valore(i), except
    // that a real in a fixed-point column that is no whole number of ten-thousandths
    // stays the real (valore rounds it), and a date column gives a date only for a day
    // stored as "yyyy-MM-dd", whatever else is there staying as it is (columnValue).
    Value memorizzato(int i) const;
    // The same into `v`, a text into the text `v` holds where it can (Value::impostaTestoUtf8):
    // the rows of a long run read into the same values.
    void memorizzatoIn(int i, Value &v) const;

    const DbError &errore() const { return err_; }
    // Executions started so far.
    int esecuzioni() const { return esecuzioni_; }

private:
    struct Indice;
    // The value of date column i of the current row (see dataLetta_), as stored
    // (columnValue's comeMemorizzato) or as read.
    const Value &data(int i, bool comeMemorizzato) const;

    sqlite3 *db_ = nullptr;
    Connection *cn_ = nullptr;   // prepared on a connection of the program's: its file checked
    sqlite3_stmt *st_ = nullptr;
    std::vector<ColumnKind> tipi_;
    mutable std::unique_ptr<Indice> indice_;
    // By date column, the stored text read last and the value it was read as. A date is a
    // calendar day (or a day and a time), and reading it as a local time of the machine
    // asks the system's time zone each time: the same text met again in the rows of this
    // statement is the value it was the first time, so that a long run reads each date of
    // its rows alike whatever happens to the zone meanwhile, and asks the zone once.
    struct DataLetta {
        int lunghezza = -1;   // -1: nothing kept
        bool comeMemorizzato = false;
        char testo[24] = {};
        Value valore;
    };
    mutable std::vector<DataLetta> dataLetta_;
    DbError err_;
    int esecuzioni_ = 0;
};
