#pragma once
// The logic of the database-linking window: testing a chosen file, recording the
// choice in the settings file and reopening the connections.
//
// Both chosen files are tested and opened before anything is changed: when either fails
// (or the user declines to go on with a previous-year file that is not a database
// of the program), the settings object, the settings file, the connections and the
// status bar stay exactly as they were.
#include <QString>
#include <QStringList>

class qubClass;
class dbClass;
class Connection;
struct DbError;
struct GiudizioSchema;

// The file offered by default for the current (0) or previous (1) year: "Qub" +
// year + ".db".
QString nomeArchivioProposto(const qubClass &q, int file);
// Open-file dialog filter for file 0 or 1.
QString filtroArchivio(const qubClass &q, int file);

// Why a file chosen in the window's file dialog cannot be taken, in Italian ("" it can):
// missing, a folder or a device, or a file whose permission bits do not let the program
// write it (judged by the bits for every user, the administrator too, as every write of
// the program is: a file marked read-only is never one the program works on).
QString motivoArchivioRifiutato(const QString &path);

// Tests one file: it must open as a database and hold, for the current year, every table
// and column of the program's schema, for the previous year the ten tables every file of
// the program holds (giudicaSchema, the one judge of the start-up, the link and qubtool: a
// window never meets a table or a column missing halfway; each copy from last year's file
// names the columns it reads). Shows the messages:
// - a file that does not open, or whose structure cannot be read (in use by another
//   program past the wait, damaged): the error box "Connessione database QUB" and false;
// - file 0 short of a table or a column: testoNonDatabaseQub (what it lacks named) and
//   false;
// - file 1 short of tables: the question ending "Procedo lo stesso?", naming the tables
//   it lacks (unless it holds none of them); Yes empties `path` and returns true (the link
//   to the previous year is dropped), No false.
// `inUso`, when given, is set when the file, held by another program, was given up
// ("Annulla"): no fault of the file's.
bool verificaArchivio(const qubClass &q, int file, QString &path, bool *inUso = nullptr);

// The box of a current-year file short of tables or columns of the program (`schema`, the
// judge's answer): "Attenzione, il file selezionato non è un database QUB 2026." and, for a
// file that holds some of the program's tables, on the line below the one sentence of a file
// short of a part of the schema (GiudizioSchema::comeErrore: the file, what it lacks, the
// way on).
QString testoNonDatabaseQub(const qubClass &q, const QString &path, const GiudizioSchema &schema);
void avvisaNonDatabaseQub(const qubClass &q, const QString &path, const GiudizioSchema &schema);

struct EsitoCollegamento {
    bool collegato = false;         // true: the choice was recorded and the databases reopened
    bool correnteCambiato = false;  // the current file changed (user and declaration cleared)
    bool dbAperto = false;          // result of reopening (the dialog coordinator's Status)
    // The file (0 the current year's, 1 last year's) the link refused as a file the program
    // cannot take (missing, not a database of the program, short of a table or a column,
    // damaged, or last year's declined at "Procedo lo stesso?"), -1 none: the window shows
    // the file in use again. A link not made for a reason outside the file (held by another
    // program and "Annulla", a settings file that cannot be written) keeps what was chosen,
    // for "Collega" again.
    int rifiutato = -1;
};

// "Collega": `corrente` and `precedente` are the two fields of the window.
// `precedente` may be emptied by the test of file 1 (Yes to the question).
// A file is tested when it differs from the one in use (ignoring case), is not open, or is
// no longer the file open at its path (moved, or replaced by another). Then the files are
// opened on connections of their own: both (dbClass::apri), when the current file changed
// or nothing did; last year's alone (dbClass::apriPrecedente) when only it changed or was
// removed, the current file left open as it is (never asked about again). Only when
// every test passed and both files opened: they take the place of the files in use, the
// current file name is recorded when it changed (user and current ids cleared, [PATH]
// Qub2025 and [Qub] Sa1ID=0 written), the previous one recorded or removed ([PATH]
// Qub2024), and the firm the dialog coordinator held forgotten (it was read from the file
// open before). Any failure (a file missing, of another program, held by another program and
// "Annulla", damaged) is no link made (`collegato` false): the program stays on the files it
// had, settings, ids and connections as they were, and the window open for "Collega" again.
EsitoCollegamento collegaArchivi(qubClass &q, dbClass &d, const QString &corrente, QString &precedente);

// Removes the previous-year link: empty name and empty settings key.
void rimuoviCollegamento(qubClass &q, dbClass &d);
