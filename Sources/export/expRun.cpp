#include "expRun.h"
#include "scrittore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include "fileSicuri.h"

namespace esporta {

QString msgAnnullata() { return QStringLiteral("Esportazione annullata dall'utente"); }

QString msgTerminata(const QString &file)
{
    return QStringLiteral("Esportazione terminata. Le dichiarazioni sono state esportate nel file:") + QLatin1Char('\r') +
           QDir::toNativeSeparators(file);
}

QList<qint64> dichiarazioniDaEsportare(Connection &cn, bool soloMarcate, const QList<qint64> &solo, DbError *errore)
{
    QList<qint64> ids;
    const QString sql = soloMarcate ? QStringLiteral("SELECT saID FROM SezAnag WHERE saExp <> 0 ORDER BY CodFisc, saID")
                                    : QStringLiteral("SELECT saID FROM SezAnag ORDER BY CodFisc, saID");
    Comando c;
    if (!c.prepara(cn, sql) || !c.esegui({})) {
        if (errore) *errore = c.errore();
        return ids;
    }
    const QSet<qint64> filtro(solo.begin(), solo.end());
    while (c.prossima()) {
        const qint64 id = c.valore(0).toLong();
        if (filtro.isEmpty() || filtro.contains(id)) ids << id;
    }
    if (errore) *errore = c.errore();
    return ids;
}

namespace {
QString erroreScrittura(const QString &file, const QString &testo)
{
    return QStringLiteral("Errore scrittura file di esportazione: ") + QDir::toNativeSeparators(file) +
           QStringLiteral("\r\n") + testo;
}

// The output: written unbuffered into a temporary file beside the target, so that a
// failed write tells the system's reason (a full disk) at once.
struct Uscita {
    fileSicuri::FileTemporaneo tmp;
    QFile f;
    QString motivo;   // of the last failure
    explicit Uscita(const QString &file) : tmp(file) {}
    bool apri()
    {
        if (!tmp.crea(&motivo)) return false;
        f.setFileName(tmp.percorso());
        if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
        motivo = f.errorString();
        tmp.scarta();
        return false;
    }
    bool scrivi(const QByteArray &b)
    {
        errno = 0;
        if (f.write(b) == b.size()) return true;
        const int e = errno;
        motivo = e ? fileSicuri::motivoDiSistema(e) : f.errorString();
        return false;
    }
    bool vaiA(qint64 pos)
    {
        if (f.seek(pos)) return true;
        motivo = f.errorString();
        return false;
    }
    void annulla()
    {
        f.close();
        tmp.scarta();
    }
    bool conferma()
    {
        f.close();
        return tmp.conferma(&motivo);
    }
    // In the target's place, the earlier file kept aside until `tmp.definitivo()` or
    // `tmp.ripristina()`.
    bool confermaConRitorno()
    {
        f.close();
        return tmp.confermaConRitorno(&motivo);
    }
};
} // namespace

EsitoEsportazione esegui(Connection &cn, const RichiestaEsportazione &rq, const std::function<void(int)> &progresso,
                         const std::function<bool()> &fermare)
{
    EsitoEsportazione esito;
    const QDateTime oraFissa = rq.ora;
    auto adesso = [&] { return oraFissa.isValid() ? oraFissa : QDateTime::currentDateTime(); };

    // Never over the database or its journal, a folder or a device: refused before
    // anything is written.
    if (const QString m = fileSicuri::motivoUscitaVietata(rq.file, {cn.path()}); !m.isEmpty()) {
        esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + m;
        return esito;
    }

    expClass w(cn, rq.annoDichiarazione);
    {
        QString motivo;
        if (!w.prepara(&motivo)) {
            esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + motivo;
            return esito;
        }
    }

    Uscita f(rq.file);
    if (!f.apri()) {
        esito.messaggio = QStringLiteral("Errore apertura file di esportazione: ") + QDir::toNativeSeparators(rq.file) +
                          QStringLiteral("\r\n") + f.motivo;
        return esito;
    }
    // The header's line is reserved now and written last.
    if (!f.scrivi(QByteArray(tracciato::lunghezzaTestata(), ' ') + "\r\n")) {
        esito.messaggio = erroreScrittura(rq.file, f.motivo);
        f.annulla();
        return esito;
    }

    // One read transaction for the whole run: every declaration is read from one
    // snapshot, and SQLite takes its shared lock once instead of once per statement.
    // The log and the marks are written in the same transaction. A transaction the
    // caller left open (its writes go with the file) is that transaction. Leaving any
    // way but the commit rolls it back.
    const bool delChiamante = cn.inTransaction();
    bool aperta = delChiamante || cn.exec(QStringLiteral("BEGIN"));
    struct FineTransazione {
        Connection &cn;
        bool &aperta;
        ~FineTransazione()
        {
            if (aperta) cn.rollback();
        }
    } fineTransazione{cn, aperta};

    int n = 0;
    QByteArray blocco;
    // Declarations holding values their fields cannot hold: once one is met nothing more
    // is written, but the others are still read, so that the refusal names them all.
    QList<Rifiuto> nonScrivibili;
    // A refusal of the run: nothing written, nothing marked.
    auto rifiutata = [&](const QString &messaggio) {
        f.annulla();
        esito.stato = Stato::Errore;
        esito.messaggio = messaggio;
        esito.scritte.clear();
        esito.esecuzioni = w.esecuzioni();
        return esito;
    };
    {
        for (qint64 id : rq.ids) {
            QList<QByteArray> righe;
            if (!w.dichiarazione(id, adesso(), righe)) {
                if (!w.rifiuto().valore) return rifiutata(w.rifiuto().messaggio);
                nonScrivibili << w.rifiuto();
            }
            if (!nonScrivibili.isEmpty()) righe.clear();
            // One buffer for every declaration's block, sized once per block: no
            // temporary per line and no memory handed back and asked again each time.
            qsizetype lunghezza = 0;
            for (const QByteArray &r : righe) lunghezza += r.size() + 2;
            blocco.resize(0);
            blocco.reserve(lunghezza);
            for (const QByteArray &r : righe) {
                blocco += r;
                blocco += "\r\n";
            }
            if (!f.scrivi(blocco)) {
                esito.messaggio = erroreScrittura(rq.file, f.motivo);
                f.annulla();
                return esito;
            }
            if (!righe.isEmpty()) esito.scritte << id;
            ++n;
            if (progresso) progresso(n);
            if (fermare && fermare()) {
                f.annulla();
                esito.stato = Stato::Annullata;
                esito.messaggio = msgAnnullata();
                esito.scritte.clear();
                esito.esecuzioni = w.esecuzioni();
                return esito;
            }
        }
        if (!nonScrivibili.isEmpty()) return rifiutata(msgValoriNonScrivibili(nonScrivibili));
        const QDateTime fine = adesso();
        QByteArray testata;
        if (!w.testata(fine, &testata)) return rifiutata(w.rifiuto().messaggio);
        if (!f.vaiA(0) || !f.scrivi(testata)) {
            esito.messaggio = erroreScrittura(rq.file, f.motivo);
            f.annulla();
            return esito;
        }
        esito.conteggi = w.contatori();
        esito.totale = w.totale();
        esito.esecuzioni = w.esecuzioni();

        // Nothing to commit: the file alone.
        if (!rq.registra && !delChiamante) {
            if (aperta) {
                cn.rollback();
                aperta = false;
            }
            if (!f.conferma()) {
                esito.messaggio = erroreScrittura(rq.file, f.motivo);
                return esito;
            }
            esito.stato = Stato::Completata;
            esito.messaggio = msgTerminata(rq.file);
            return esito;
        }

        // The log row and the marks; the file in the target's place, the earlier file kept
        // aside; then COMMIT. A failed COMMIT (another program reading the database past
        // the wait) puts the earlier file back as it was.
        if (!aperta) {
            if (!cn.begin()) return rifiutata(QStringLiteral("Esportazione non eseguita: ") + cn.lastError().message);
            aperta = true;
        }
        qint64 expID = 0;
        if (rq.registra) {
            bool ok = cn.exec(QStringLiteral("INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES (?, ?, ?, ?)"),
                              {Value(fine), rq.expSaID ? Value(rq.expSaID) : Value(), rq.expProv ? Value(rq.expProv) : Value(),
                               Value(int(esito.scritte.size()))});
            expID = ok ? cn.lastInsertRowId() : 0;
            for (qint64 id : esito.scritte) {
                if (!ok) break;
                ok = cn.exec(QStringLiteral("UPDATE SezAnag SET ExpID = ? WHERE saID = ?"), {Value(expID), Value(id)});
            }
            if (!ok) return rifiutata(QStringLiteral("Esportazione non eseguita: ") + cn.lastError().message);
        }
        if (!f.confermaConRitorno()) {
            esito.messaggio = erroreScrittura(rq.file, f.motivo);
            return esito;
        }
        if (!cn.commit()) {
            esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + cn.lastError().message;
            cn.rollback();
            aperta = false;
            QString motivo;
            if (!f.tmp.ripristina(&motivo)) esito.messaggio += QStringLiteral("\r\n") + erroreScrittura(rq.file, motivo);
            esito.scritte.clear();
            return esito;
        }
        aperta = false;
        f.tmp.definitivo();
        esito.expID = expID;
        esito.stato = Stato::Completata;
        esito.messaggio = msgTerminata(rq.file);
        return esito;
    }
}

} // namespace esporta
