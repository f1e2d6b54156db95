#pragma once
// The season benchmark: builds a synthetic season into a new database and measures the
// program's long runs on it beside raw SQLite doing the same rows.
//
// Every measured step runs as a child process (this program's own subcommands, or the
// program with its windows for the start-up), so each has its own peak memory; a time
// is the median of several runs. Files are made in the database's folder under names
// that begin with the database's and are removed at the end; the season database is
// built under a temporary name and takes its own name only when complete.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace bench {

struct OpzioniBench {
    QString db;           // the season database to build (must not exist)
    int n = 0;            // declarations
    QString json;         // figures as JSON; empty: beside the database
    QString qubtool;      // this program
    QString qub2026;      // the program's start-up alone (qub2026avvio: the program's body,
                          // ended once the home page is up); empty: not measured
    QString archivioVuoto;// the empty database of the year (shipped beside the programs)
    int ripetizioni = 3;  // runs per measured step (the median is reported)
    quint32 seme = 20251231u;
};

// Runs the whole benchmark; the table on `out`, faults on `err`. 0 when every step
// completed and the round trip held, 1 otherwise.
int eseguiBench(const OpzioniBench &o, QTextStream &out, QTextStream &err);

// The baselines, each run in its own child process by eseguiBench:
// "inserimento": the season's rows into `db` (an empty database of the year) with plain
// prepared statements, one transaction per declaration;
// "scansione": one ordered SELECT per table, rows read and dropped;
// "scansione-scrittura": the same SELECTs written as text to `uscita`.
int passoBase(const QString &passo, const QString &db, int n, quint32 seme, const QString &uscita, QTextStream &err);

} // namespace bench
