#pragma once
// Builds a database file of the program from text: the schema (SQL) and the reference
// rows (one CSV file per table, named after the table).
//
// CSV format of the reference rows: UTF-8, lines starting with '#' before the header
// are comments (the source of the data), then a header line with the column names,
// then the rows; separator ';'; double quotes around fields that contain ';' or '"'
// (a quote inside is doubled); an empty field is Null.
#include <QString>
#include <QStringList>
#include <QList>
#include "sqldb.h"

struct CsvTable {
    QStringList comments;
    QStringList header;
    QList<QStringList> rows;
};
// Reads a CSV text as described above; false (with a message) on a malformed line.
bool parseCsv(const QByteArray &utf8, CsvTable *out, QString *error, QChar sep = QLatin1Char(';'));

// Creates `outPath` (replacing it) from the schema text and every <Table>.csv in refDir
// (refDir may be empty). The file is written whole or not at all, and only when any
// SQLite tool can read it (checkOpensInAnyTool).
bool buildDatabase(const QString &schemaFile, const QString &refDir, const QString &outPath, QString *error);

// What any SQLite tool does with a database file, on a bare connection that knows
// nothing of the program (no ITA collation, no LIKE of its own): PRAGMA
// integrity_check answers "ok", and every table and view can be counted and read
// sorted by all its columns. False, with the reason, when the schema needs
// something only the program defines or the file is damaged.
bool checkOpensInAnyTool(const QString &path, QString *error);
// Loads one CSV file into the table of the same name of an open connection.
bool loadCsvIntoTable(Connection &cn, const QString &table, const CsvTable &csv, QString *error);

// The schema the program builds its databases from (data/schema.sql, built into the
// program as a resource).
QString programSchema();
// The one judge of what a file of the program holds against that schema, for the current
// year's file (at the start-up, at the link, in qubtool) and last year's (at the link).
enum class Archivio {
    Corrente,    // every table and column of the schema
    Precedente   // the ten tables every file of the program holds (each copy from it names
                 // the columns it reads, and tells one missing itself)
};
struct GiudizioSchema {
    // The structure could not be read (the file in use by another program past the wait, a
    // damaged page): nothing was judged, and nothing is said to be missing.
    DbError errore;
    // What the file lacks, in the schema's order: "la tabella T" for a missing table, "la
    // colonna C della tabella T" for a missing column (more are allowed), and "la colonna C
    // della tabella T di tipo X (nel file è dichiarata Y)" ("nel file è senza tipo") for a
    // column whose declared type does not keep what the program writes there: another
    // affinity in SQLite's rules (a quantity declared TEXT would store the text typed), or
    // another kind of value as the program reads and binds it (columnKindFromDecl: a
    // quantity, a date, a Yes/No, an integer, a text). Such a column is none the program
    // knows.
    QStringList mancano;
    // It holds none of the tables judged: a file of another program, whose list of what
    // it lacks says nothing worth reading.
    bool estraneo = false;
    // The statements the judge executed on the connection: its own, and the one SQLite runs
    // to read each table's columns (pragma_table_info).
    int esecuzioni = 0;
    bool letto() const { return !errore.isError(); }
    bool completo() const { return letto() && mancano.isEmpty(); }
    // What a reader of the file `percorso` meets: the error of the reading, or what the file
    // lacks in the one sentence of a file short of a part of the schema
    // (erroreStrutturaMancante: the file, each table or column with its table, the way on);
    // no error when it is whole.
    DbError comeErrore(const QString &percorso) const;
};
GiudizioSchema giudicaSchema(Connection &cn, Archivio archivio);
// The same for the tables `tabelle` of the schema alone (any case; each once, in their order),
// each with every column, as a reader of them judges them when it reads (a table the schema
// does not hold: nothing).
GiudizioSchema giudicaTabelle(Connection &cn, const QStringList &tabelle);
// The same for one table, as a window reads it: what the table `tabella` of the file lacks of
// its columns in the program's schema (the table itself when it is not there); nothing for a
// table the schema does not hold.
GiudizioSchema giudicaTabella(Connection &cn, const QString &tabella);
// The judge's answer as a reader tells it (GiudizioSchema::comeErrore over the file of
// `cn`): the whole schema of the current year's file, as a run that reads every table of a
// declaration judges it when it starts (the verification, the export, the import, the
// printout); the tables `tabelle`, as a window that reads them.
DbError erroreDelloSchema(Connection &cn);
DbError erroreDelleTabelle(Connection &cn, const QStringList &tabelle);
// The same for a write that goes on only over whole tables (inside its transaction): true
// when they are, else false with the error in `errore`.
bool tabelleIntere(Connection &cn, const QStringList &tabelle, DbError *errore);
// The error `e` of a statement on the table `tabella` that met a column the file lacks
// (strutturaMancante: SQLite names no table for "UPDATE T SET C = ?"), told as the judge
// names what the table lacks ("la colonna C della tabella T"); any other error as it is.
DbError conLaTabella(Connection &cn, const QString &tabella, const DbError &e);
// What the columns `presenti` of the table `tabella` (as the file has them now) lack of its
// columns in the program's schema: "la colonna C della tabella T", or "la tabella T" when
// `presenti` is empty; nothing for a table the schema does not hold. With `tipi`, the
// declared type of each of `presenti`, a column of a type that does not keep what the
// program writes is named too; without, the names alone are judged.
QStringList colonneMancanti(const QString &tabella, const QStringList &presenti, const QStringList &tipi = {});
// The width in characters the program's schema gives the text column `colonna` of `tabella`
// (VARCHAR(n); any case), 0 when it gives none (TEXT, another kind, a column it does not hold).
// The program's limits are its own: a width another tool declared in a file is no limit of the
// program's (SQLite keeps a text whole whatever width is declared), neither at a save nor at
// the import, and the judge of the schema takes such a column for the program's.
int larghezzaDelloSchema(const QString &tabella, const QString &colonna);
// What `mancano` (a judge's list) names, as the end of a sentence: "manca la tabella T",
// "mancano la tabella T e la colonna C della tabella U"; past the first ten, "e altre N".
QString elencoMancanti(const QStringList &mancano);
