#pragma once
// What `qubtool`, the program without windows, shares with the libraries whose long
// runs it drives: the subcommand descriptor, the reading of the command line, the
// opening of the database given with --db and the exit codes.
//
//   qubtool SOTTOCOMANDO --db FILE [opzioni] [operandi]
//
// The database always comes first, as --db FILE; the other options follow in any
// order, mixed with the operands. No window is opened and no message box shown: the
// message service hands every text to standard error and takes the default answer.
// Results go to standard output.
//
// A library adds a subcommand with one function `int nome(tool::Invocation &)` and
// one line in the dispatch table of Sources/app/qubtool.cpp.
#include <QString>
#include <QStringList>
#include <QList>
#include <QMap>
#include <QTextStream>
#include <QDateTime>
#include <functional>
#include <memory>

struct DbError;
class qubClass;
class dbClass;
class modalClass;

namespace tool {

// Exit codes, the same for every subcommand.
enum Exit {
    Ok = 0,      // success
    Faults = 1,  // the run took place and ended with faults or a refusal, or the database
                 // was in use by another program (at the opening or later in the run)
    Usage = 2    // usage error, unknown declaration, missing or unreadable input,
                 // a database without the program's tables
};

// How a subcommand uses the --db file.
enum class DbUse {
    ReadOnly,   // opened read-only; must exist and hold the program's tables
    ReadWrite,  // opened for writing; the same checks
    Build       // the subcommand builds the file itself: nothing is opened
};

// The kind of value an option takes.
enum class Arg {
    Flag,       // no value
    Integer,    // a whole number greater than 0 ("--id 12")
    Text,       // any text, e.g. a file name
    DateTime    // YYYY-MM-DDThh:mm:ss
};

struct Option {
    QString name;          // without the dashes: "id"
    Arg arg = Arg::Flag;
    bool repeatable = false;
};

class Invocation;

struct Command {
    QString name;          // "verify"
    QString usage;         // "verify --db FILE [--id N | --all]"
    QList<Option> options;
    int minOperands = 0;
    int maxOperands = 0;
    DbUse db = DbUse::ReadOnly;
    // Empty while the subcommand is not part of this build.
    std::function<int(Invocation &)> run;
};

// One run of a subcommand: what the command line said, the open database and the
// two output streams.
class Invocation {
public:
    Invocation(const Command &cmd, QTextStream &out, QTextStream &err);
    ~Invocation();

    const Command &command() const { return cmd_; }
    QString dbPath;
    QStringList operands;

    bool has(const QString &option) const { return values_.contains(option); }
    // The value of an option given once ("" when absent); every value of a
    // repeatable one, in command-line order.
    QString value(const QString &option) const;
    QStringList values(const QString &option) const { return values_.value(option); }
    qint64 integer(const QString &option) const { return value(option).toLongLong(); }
    QList<qint64> integers(const QString &option) const;
    QDateTime dateTime(const QString &option) const;

    QTextStream &out;
    QTextStream &err;

    // A message of the program on standard error, as one or more lines: the line breaks
    // of the windows' texts (CR LF, a lone CR) become line feeds, and a line feed ends it.
    void message(const QString &text);

    // A usage error found by the subcommand itself (e.g. two options that exclude
    // each other): the reason and the usage line on standard error; returns Usage.
    int usageError(const QString &reason);
    // Returns Ok when every id is a declaration (a row of SezAnag) of the open
    // database, else reports the first unknown one on standard error and returns Usage;
    // the database in use by another program past the wait: said so, Faults.
    int requireDeclarations(const QList<qint64> &ids);
    // A read or a write of the open database that failed, at any moment of any
    // subcommand: the one report of its cause on standard error, and its one exit code
    // (esitoGuasto). The file in use by another program past the wait is said so, in
    // Italian alone; a damaged file, or one that is no database of the program, is said so
    // naming the file as the command line did; any other failure of the file in its Italian
    // sentence, and a failure of a statement the program does not recognise in SQLite's text.
    int databaseError(const DbError &e);

    // Filled by the opening: the settings object (program folder: the database's
    // folder; nothing is written back) and the data-access object on --db. They are
    // also published as the process-wide `qub`, `db` and `modal` for the run.
    std::unique_ptr<qubClass> settings;
    std::unique_ptr<dbClass> data;
    std::unique_ptr<modalClass> coordinator;

private:
    friend int run(const QList<Command> &, const QStringList &, QTextStream &, QTextStream &);
    const Command &cmd_;
    QMap<QString, QStringList> values_;
};

// The exit code of a failure of the database, the same at the opening and at any moment
// of a run: a file that is no usable database of the program (damaged, not a database,
// read-only where a subcommand writes, one that cannot be opened) is an unreadable input,
// Usage; the file in use by another program past the wait, a failure of the moment (a full
// disk, a disk not accessible) and any other failure are faults of the run, Faults.
int esitoGuasto(const DbError &e);

// The general usage line and one line per subcommand of `commands`.
QString usageText(const QList<Command> &commands);

// The command line of `qubtool` (argv without the program's name) as texts. An argument
// whose bytes no text gives back (a byte that is not UTF-8: a file name "\xE0.000" would be
// read as another name, "\xEF\xBF\xBD.000") cannot be used as given: *motivo then names
// it, in Italian, and the run must not start.
QStringList argomenti(int argc, const char *const *argv, QString *motivo);

// Reads `args` (without the program's name), opens the database as the subcommand
// asks, runs it and returns the exit code. Messages of the program go to `err`
// while it runs. "--help" (alone, or among a subcommand's options) prints the usage
// on `out` and returns Ok. What the run wrote on `out` that could not be written (a
// full disk) makes a successful run a fault (Faults), said on `err`.
int run(const QList<Command> &commands, const QStringList &args, QTextStream &out, QTextStream &err);

// The opening alone: `path` must name an existing, readable SQLite file holding the
// program's tables with every column of the program's schema, each of the type the program
// writes (giudicaSchema, dbbuild.h). On failure `reason` says why (in Italian, in the one
// sentence of a file short of a part of the schema, naming each table or column missing) and
// false is returned; `inUso` tells a file in use by another program past the
// wait (at any read of the opening: never taken for a file without the tables), its
// reason then in Italian alone. `esito`, when given,
// receives the exit code of the failure (esitoGuasto for a failure of the file, else
// Usage).
bool openDatabase(Invocation &inv, const QString &path, bool readOnly, QString *reason, bool *inUso = nullptr,
                  int *esito = nullptr);

} // namespace tool
