#pragma once
// A process a test starts (a built program, qpdf, a tool), waited for until it ends, with a
// bound on the work it does rather than on the time of the clock: on a machine that other
// work keeps busy a program has a smaller share of a processor and takes longer, but does
// the same work. Header only: every test folder reads it, pdf and platform included.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace fixture {

// The processor time the process `pid` has used so far, in milliseconds (user and system,
// from /proc); -1 when it is gone.
inline qint64 tempoDiLavoro(qint64 pid)
{
    QFile st(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !st.open(QIODevice::ReadOnly)) return -1;
    const QByteArray t = st.readAll();
    // The fields after the name (which may hold blanks), from the state on: utime and stime
    // are the 12th and 13th.
    const qsizetype chiusa = t.lastIndexOf(')');
    if (chiusa < 0) return -1;
    const QList<QByteArray> campi = t.mid(chiusa + 2).split(' ');
    if (campi.size() < 13) return -1;
    const qint64 scatti = campi.at(11).toLongLong() + campi.at(12).toLongLong();
    const long alSecondo = sysconf(_SC_CLK_TCK);
    return alSecondo > 0 ? scatti * 1000 / alSecondo : -1;
}

// The processor time `lavoroMs` a process is allowed before it is taken for one that runs
// away, when a test names none: far above what any program of the suite uses.
inline constexpr qint64 lavoroMassimo = 600000;
// The time of the clock a process may go without using the processor at all before it is
// taken for one that waits for something that will not come: a process that has work gets
// a share of a processor within a second however busy the machine is, and the programs'
// own waits (a database busy for three seconds) are far shorter.
inline constexpr qint64 fermoMassimo = 120000;

// Waits until `p` has ended, however long a busy machine makes it take. False, the process
// killed, when it has used more than `lavoroMs` of processor time, or none for `fermoMs` of
// the clock, and when it could not be started. True when it has ended (by itself, or by a
// signal: the caller reads how).
inline bool attendiFine(QProcess &p, qint64 lavoroMs = lavoroMassimo, qint64 fermoMs = fermoMassimo)
{
    if (p.state() == QProcess::Starting) p.waitForStarted(-1);
    if (p.error() == QProcess::FailedToStart) return false;
    const qint64 pid = p.processId();
    qint64 ultimo = -1;
    QElapsedTimer senzaLavoro;
    senzaLavoro.start();
    while (p.state() != QProcess::NotRunning) {
        // A look at its work between two waits for its end (the wait returns at the end).
        if (p.waitForFinished(200)) break;
        if (p.state() == QProcess::NotRunning) break;
        const qint64 lavoro = tempoDiLavoro(pid);
        if (lavoro > ultimo) {
            ultimo = lavoro;
            senzaLavoro.restart();
        }
        if (lavoro > lavoroMs || senzaLavoro.elapsed() > fermoMs) {
            p.kill();
            p.waitForFinished(-1);
            return false;
        }
    }
    return true;
}

} // namespace fixture
