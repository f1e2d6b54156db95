#pragma once
// The standard sqlite3 command-line shell, run as a separate process on a database
// file: what a user, a backup script or another SQLite tool does with the file.
#include <QString>
#include <QStringList>

namespace sqliteshell {

// The shell's path: /usr/bin/sqlite3, else sqlite3 found on PATH; empty when missing.
QString binary();

struct Answer {
    bool started = false;   // the process ran to its end
    int exitCode = -1;
    QString out;            // standard output, UTF-8
    QString err;            // standard error
    bool ok() const { return started && exitCode == 0 && err.isEmpty(); }
    QStringList lines() const;  // out split into lines, without the last empty one
};

// Runs the shell in batch mode on `dbPath`, stopping at the first error (-bail),
// with `script` (SQL statements and dot commands) on its standard input.
Answer run(const QString &dbPath, const QString &script, const QStringList &options = {});

} // namespace sqliteshell
