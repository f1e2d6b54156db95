/*
 * Runs the sqlite3 shell as a child process, feeds it a script on standard input and collects exit
 * state and both output streams, blocking without a time limit.
 */
#include "sqliteShell.h"
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sqliteshell {

QString binary()
{
    const QString standard = QStringLiteral("/usr/bin/sqlite3");
    if (QFileInfo(standard).isExecutable()) return standard;
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

QStringList Answer::lines() const
{
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped; empty output gives an
    // empty list.
    QStringList l = out.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

Answer run(const QString &dbPath, const QString &script, const QStringList &options)
{
    Answer a;
    QProcess p;
    p.setProgram(binary());
    p.setArguments(QStringList{QStringLiteral("-batch"), QStringLiteral("-bail")} + options + QStringList{dbPath});
    p.start();
    if (!p.waitForStarted(-1)) return a;
    p.write(script.toUtf8());
    if (!script.endsWith(QLatin1Char('\n'))) p.write("\n");
    // End of input is what makes the shell exit; without it the wait below would never return.
    p.closeWriteChannel();
    if (!p.waitForFinished(-1)) return a;
    a.started = p.exitStatus() == QProcess::NormalExit;
    a.exitCode = p.exitCode();
    a.out = QString::fromUtf8(p.readAllStandardOutput());
    a.err = QString::fromUtf8(p.readAllStandardError());
    return a;
}

} // namespace sqliteshell
