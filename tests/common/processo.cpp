/*
 * Runs commands for the tests, in a child process or through the tool's runner in this one, and
 * reads from /proc whether a process is stopped.
 */
#include "processo.h"
#include "fineProcesso.h"
#include "toolrun.h"
#include <QTextStream>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace fixture {

Uscita esegui(const QString &programma, const QStringList &args, int lavoroMs, const QString &uscitaSu)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    if (!uscitaSu.isEmpty()) p.setStandardOutputFile(uscitaSu, QIODevice::Append);
    p.start(programma, args);
    // A run given up yields the default Uscita: rc -1 and both outputs empty, even if something
    // had been written.
    if (!attendiFine(p, lavoroMs)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

UscitaInProcesso inProcesso(const QList<tool::Command> &comandi, const QStringList &args)
{
    UscitaInProcesso u;
    QTextStream o(&u.out), e(&u.err);
    u.rc = tool::run(comandi, args, o, e);
    o.flush();
    e.flush();
    return u;
}

bool fermo(qint64 pid)
{
    QFile st(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!st.open(QIODevice::ReadOnly)) return false;
    const QByteArray t = st.readAll();
    // The name in parentheses may itself hold a ')', so the last one counts: "12 (a) b) T 1" gives
    // T.
    const qsizetype chiusa = t.lastIndexOf(')');
    return chiusa > 0 && t.mid(chiusa + 2, 1) == "T";
}

} // namespace fixture
