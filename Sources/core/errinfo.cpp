#include "errinfo.h"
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

void showErr(const QString &context)
{
    beep();
    const QString hex = errHex(Err().Number);
    const QString title = context.isEmpty() ? QStringLiteral("Errore codice: ") + hex
                                            : context + QStringLiteral(" (") + hex + QStringLiteral(")");
    msgBox(Err().Description + QLatin1Char('\r') + Err().Source, vbOKOnly | vbCritical, title);
}
