#include "errinfo.h"
#include "fileSicuri.h"
#include "msgservice.h"
#include <QCoreApplication>
#include <QMetaObject>
#include <sqlite3.h>

ErrObject &Err()
{
    static ErrObject e;
    return e;
}

void setErrFromDb(const DbError &e, const QString &source)
{
    // Described in Italian (SQLite's own text kept apart): that sentence alone. Otherwise
    // the description is SQLite's text, with where it comes from.
    Err().Raise(e.code, e.message, e.testoSqlite ? source : QString());
    Err().inUso = fileSicuri::fileInUso(e);
    Err().archivioCambiato = archivioCambiato(e);
    Err().archivioSostituito = archivioSostituito(e);
}

QString titoloFileInUso() { return QStringLiteral("File in uso"); }
QString titoloArchivioCambiato() { return QStringLiteral("File spostato o sostituito"); }
QString titoloArchivioIncompleto() { return QStringLiteral("Archivio incompleto"); }

namespace {
struct ViaArchivio {
    std::function<bool()> offribile;
    std::function<void()> apri;
    bool inCorso = false;   // the linking window asked for and not yet over
};
ViaArchivio &viaArchivio()
{
    static ViaArchivio v;
    return v;
}
} // namespace

void setViaArchivioCambiato(std::function<bool()> offribile, std::function<void()> apri)
{
    viaArchivio() = {std::move(offribile), std::move(apri), false};
}

QString titoloLavoro(Lavoro lavoro)
{
    return lavoro == Lavoro::Salvataggio ? QStringLiteral("Salvataggio non riuscito") : QStringLiteral("Eliminazione non riuscita");
}

ContestoErrore::ContestoErrore(Lavoro lavoro) : lavoro_(titoloLavoro(lavoro)) {}

QString ContestoErrore::titolo() const
{
    // A file in use has one title wherever it is met: it is no fault of the place.
    if (Err().inUso) return titoloFileInUso();
    // A table or a column the file lacks: told as the file's, whatever the place and the
    // work (a save is no fault of the values typed).
    if (Err().Number == strutturaMancanteCodice) return titoloArchivioIncompleto();
    if (!lavoro_.isEmpty()) return lavoro_;
    if (Err().archivioCambiato) return titoloArchivioCambiato();
    const QString hex = errHex(Err().Number);
    return operazione_.isEmpty() ? QStringLiteral("Errore codice: ") + hex : operazione_ + QStringLiteral(" (") + hex + QStringLiteral(")");
}

DbError erroreDatiNonLetti()
{
    return DbError(SQLITE_ERROR, QStringLiteral("I dati della finestra non sono stati letti dall'archivio: chiudere la finestra e "
                                                "aprirla di nuovo."));
}

QString errHex(qint64 n)
{
    if (n < 0) return QString::number(quint32(qint32(n)), 16).toUpper();
    return QString::number(n, 16).toUpper();
}

namespace {
// The box of the current error with `bottoni`: its answer.
int boxErrore(const ContestoErrore &context, int bottoni)
{
    beep();
    const QString title = context.titolo();
    QString testo = Err().Source.isEmpty() ? Err().Description : Err().Description + QLatin1Char('\r') + Err().Source;
    ViaArchivio &via = viaArchivio();
    if (Err().archivioCambiato && via.apri) {
        // The way on: the file put back at its path, or opened anew, or another one linked,
        // through the linking window; offered at once when nothing stands in its way.
        testo += Err().archivioSostituito
                     ? QStringLiteral("\r\rPer lavorare sul file che ora è in quel percorso, il programma deve aprirlo di nuovo; "
                                      "oppure si può collegare un altro archivio")
                     : QStringLiteral("\r\rRimetterlo al suo posto e ripetere l'operazione, oppure collegare un altro archivio");
        // Asked once: while the window asked for is on its way (its windows' questions, a save
        // that fails again), the boxes only say where it is.
        if (bottoni == vbOKOnly && !via.inCorso && QCoreApplication::instance() && (!via.offribile || via.offribile())) {
            testo += QStringLiteral(".\r\rAprire ora \"Collega archivi\"?");
            const int risposta = msgBox(testo, vbYesNo | vbDefaultButton2 | vbCritical, title);
            // Once the box and the work it stopped are over.
            if (risposta == vbYes) {
                via.inCorso = true;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [] {
                        ViaArchivio &v = viaArchivio();
                        if (v.apri) v.apri();
                        v.inCorso = false;
                    },
                    Qt::QueuedConnection);
            }
            return vbOK;
        }
        testo += QStringLiteral(" (menu \"Utilità\", \"Collega archivi\").");
    }
    return msgBox(testo, bottoni | vbCritical, title);
}
} // namespace

void showErr(const ContestoErrore &context) { boxErrore(context, vbOKOnly); }

bool riprovaErrore(const ContestoErrore &context) { return boxErrore(context, vbRetryCancel | vbDefaultButton2) == vbRetry; }

bool riprovaSeInUso(const DbError &e, const ContestoErrore &context)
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

bool ripetiSeInUso(const std::function<DbError()> &tentativo, const ContestoErrore &context, DbError *errore)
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

bool ripetiSeInUso(const std::function<bool(DbError *)> &scrittura, const ContestoErrore &context)
{
    return ripetiSeInUso(
        [&scrittura] {
            DbError e;
            if (scrittura(&e)) return DbError();
            return e.isError() ? e : DbError{1, QStringLiteral("Salvataggio non riuscito.")};
        },
        context);
}
