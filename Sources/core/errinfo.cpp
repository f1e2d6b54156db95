#include "errinfo.h"
#include "fileSicuri.h"
#include "msgservice.h"

ErrObject &Err()
{
    static ErrObject e;
    return e;
}

void setErrFromDb(const DbError &e, const QString &source)
{
    // SQLite's own text, when the description is ours, stays on the second line of the
    // box for the help desk.
    Err().Raise(e.code, e.message, e.sqlite.isEmpty() ? source : source + QStringLiteral(": ") + e.sqlite);
}

QString errHex(qint64 n)
{
    if (n < 0) return QString::number(quint32(qint32(n)), 16).toUpper();
    return QString::number(n, 16).toUpper();
}

namespace {
// The box of the current error with `bottoni`: its answer.
int boxErrore(const QString &context, int bottoni)
{
    beep();
    const QString hex = errHex(Err().Number);
    const QString title = context.isEmpty() ? QStringLiteral("Errore codice: ") + hex
                                            : context + QStringLiteral(" (") + hex + QStringLiteral(")");
    return msgBox(Err().Description + QLatin1Char('\r') + Err().Source, bottoni | vbCritical, title);
}
} // namespace

void showErr(const QString &context) { boxErrore(context, vbOKOnly); }

bool riprovaErrore(const QString &context) { return boxErrore(context, vbRetryCancel | vbDefaultButton2) == vbRetry; }

bool riprovaSeInUso(const DbError &e, const QString &context)
{
    setErrFromDb(e);
    if (fileSicuri::fileInUso(e)) return riprovaErrore(context);
    showErr(context);
    return false;
}

bool ripetiSeInUso(const std::function<DbError()> &tentativo, const QString &context, DbError *errore)
{
    for (;;) {
        const DbError e = tentativo();
        if (errore) *errore = e;
        if (!e.isError()) return true;
        if (!riprovaSeInUso(e, context)) return false;
    }
}
