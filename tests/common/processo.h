#pragma once
// A built program of the checkout run as a process, without a display: its exit code
// (-1 when it crashed, or ran away: more than `lavoroMs` of processor time, or none for a
// long while, fineProcesso.h) and what it wrote on standard output and standard error, as
// bytes. It is waited for until it ends, however long a busy machine makes it take.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tool { struct Command; }

namespace fixture {

struct Uscita {
    int rc = -1;
    QByteArray out, err;
};

// `uscitaSu`, when given, is the file its standard output goes to instead (then `out` is
// empty): "/dev/full" for an output whose writes fail.
Uscita esegui(const QString &programma, const QStringList &args, int lavoroMs = 180000, const QString &uscitaSu = QString());

// The same run of qubtool's subcommands `comandi` in this process, through its shared runner
// (tool::run): the exit code and the two outputs as texts.
struct UscitaInProcesso {
    int rc = -1;
    QString out, err;
};
UscitaInProcesso inProcesso(const QList<tool::Command> &comandi, const QStringList &args);

// Whether the process `pid` is stopped now (SIGSTOP, as the probe of tests/sonde stops a
// program at one call): its state in /proc is "T".
bool fermo(qint64 pid);

} // namespace fixture
