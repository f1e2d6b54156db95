#include "processo.h"
#include <QProcess>
#include <QProcessEnvironment>

namespace fixture {

Uscita esegui(const QString &programma, const QStringList &args, int attesaMs, const QString &uscitaSu)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    if (!uscitaSu.isEmpty()) p.setStandardOutputFile(uscitaSu, QIODevice::Append);
    p.start(programma, args);
    if (!p.waitForFinished(attesaMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace fixture
