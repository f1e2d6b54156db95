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
    // Described in Italian (SQLite's own text kept apart): that sentence alone. Otherwise
    // the description is SQLite's text, with where it comes from.
    Err().Raise(e.code, e.message, e.sqlite.isEmpty() ? source : QString());
    Err().inUso = fileSicuri::fileInUso(e);
}

QString titoloFileInUso() { return QStringLiteral("File in uso"); }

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
    // A file in use has one title wherever it is met: it is no fault of the place.
    const QString title = Err().inUso ? titoloFileInUso()
                          : context.isEmpty() ? QStringLiteral("Errore codice: ") + hex
                                              : context + QStringLiteral(" (") + hex + QStringLiteral(")");
    const QString testo = Err().Source.isEmpty() ? Err().Description : Err().Description + QLatin1Char('\r') + Err().Source;
    return msgBox(testo, bottoni | vbCritical, title);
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

DbError ripetiMentreInUso(const std::function<DbError()> &tentativo)
{
    for (;;) {
        const DbError e = tentativo();
        if (!e.isError() || !fileSicuri::fileInUso(e)) return e;
        setErrFromDb(e);
        if (!riprovaErrore(QString())) return e;
    }
}

bool ripetiSeInUso(const std::function<DbError()> &tentativo, const QString &context, DbError *errore)
{
    const DbError e = ripetiMentreInUso(tentativo);
    if (errore) *errore = e;
    if (!e.isError()) return true;
    if (!fileSicuri::fileInUso(e)) {
        setErrFromDb(e);
        showErr(context);
    }
    return false;
}

bool ripetiSeInUso(const std::function<bool(DbError *)> &scrittura, const QString &context)
{
    return ripetiSeInUso(
        [&scrittura] {
            DbError e;
            if (scrittura(&e)) return DbError();
            return e.isError() ? e : DbError{1, QStringLiteral("Salvataggio non riuscito.")};
        },
        context);
}
