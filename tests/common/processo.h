#pragma once
// A built program of the checkout run as a process, without a display: its exit code
// (-1 when it crashed or did not end in time) and what it wrote on standard output and
// standard error, as bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fixture {

struct Uscita {
    int rc = -1;
    QByteArray out, err;
};

// `uscitaSu`, when given, is the file its standard output goes to instead (then `out` is
// empty): "/dev/full" for an output whose writes fail.
Uscita esegui(const QString &programma, const QStringList &args, int attesaMs = 180000, const QString &uscitaSu = QString());

// Whether the process `pid` is stopped now (SIGSTOP, as the probe of tests/sonde stops a
// program at one call): its state in /proc is "T".
bool fermo(qint64 pid);

} // namespace fixture
