#include "expRun.h"
#include "expClass.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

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

bool scrivi(QSaveFile &f, const QByteArray &b) { return f.write(b) == b.size(); }
} // namespace

EsitoEsportazione esegui(Connection &cn, const RichiestaEsportazione &rq, const std::function<void(int)> &progresso,
                         const std::function<bool()> &fermare)
{
    EsitoEsportazione esito;
    const QDateTime oraFissa = rq.ora;
    auto adesso = [&] { return oraFissa.isValid() ? oraFissa : QDateTime::currentDateTime(); };

    expClass w(cn, rq.annoDichiarazione);
    {
        QString motivo;
        if (!w.prepara(&motivo)) {
            esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + motivo;
            return esito;
        }
    }

    QSaveFile f(rq.file);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        esito.messaggio = QStringLiteral("Errore apertura file di esportazione: ") + QDir::toNativeSeparators(rq.file) +
                          QStringLiteral("\r\n") + f.errorString();
        return esito;
    }
    // The header's line is reserved now and written last.
    if (!scrivi(f, QByteArray(LunghezzaTestata, ' ') + "\r\n")) {
        esito.messaggio = erroreScrittura(rq.file, f.errorString());
        f.cancelWriting();
        return esito;
    }

    // One read transaction for the whole run: every declaration is read from one
    // snapshot, and SQLite takes its shared lock once instead of once per statement.
    // The marks are written in the same transaction; leaving any other way rolls it back.
    bool lettura = cn.exec(QStringLiteral("BEGIN"));
    struct FineLettura {
        Connection &cn;
        bool &attiva;
        ~FineLettura()
        {
            if (attiva) cn.rollback();
        }
    } fineLettura{cn, lettura};

    int n = 0;
    QByteArray blocco;
    try {
        for (qint64 id : rq.ids) {
            QList<QByteArray> righe;
            w.dichiarazione(id, adesso(), righe);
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
            if (!scrivi(f, blocco)) {
                esito.messaggio = erroreScrittura(rq.file, f.errorString());
                f.cancelWriting();
                return esito;
            }
            if (!righe.isEmpty()) esito.scritte << id;
            ++n;
            if (progresso) progresso(n);
            if (fermare && fermare()) {
                f.cancelWriting();
                esito.stato = Stato::Annullata;
                esito.messaggio = msgAnnullata();
                esito.scritte.clear();
                esito.esecuzioni = w.esecuzioni();
                return esito;
            }
        }
        const QDateTime fine = adesso();
        const QByteArray testata = w.testata(fine);
        if (!f.seek(0) || !scrivi(f, testata)) {
            esito.messaggio = erroreScrittura(rq.file, f.errorString());
            f.cancelWriting();
            return esito;
        }
        esito.conteggi = w.contatori();
        esito.totale = w.totale();
        esito.avvisi = w.avvisi();
        esito.esecuzioni = w.esecuzioni();

        if (!rq.registra) {
            if (lettura) {
                cn.rollback();
                lettura = false;
            }
            if (!f.commit()) {
                esito.messaggio = erroreScrittura(rq.file, f.errorString());
                return esito;
            }
            esito.stato = Stato::Completata;
            esito.messaggio = msgTerminata(rq.file);
            return esito;
        }

        // The log row and the marks, the rename, then COMMIT.
        if (!lettura && !cn.begin()) throw Rifiuto{QStringLiteral("Esportazione non eseguita: ") + cn.lastError().message};
        lettura = false;   // from here the writes below commit or roll back themselves
        bool ok = cn.exec(QStringLiteral("INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES (?, ?, ?, ?)"),
                          {Value(fine), rq.expSaID ? Value(rq.expSaID) : Value(), rq.expSaID ? Value() : Value(rq.expProv),
                           Value(int(esito.scritte.size()))});
        const qint64 expID = ok ? cn.lastInsertRowId() : 0;
        for (qint64 id : esito.scritte) {
            if (!ok) break;
            int cambiate = 0;
            ok = cn.exec(QStringLiteral("UPDATE SezAnag SET ExpID = ? WHERE saID = ?"), {Value(expID), Value(id)}, &cambiate);
        }
        if (!ok) {
            const QString m = cn.lastError().message;
            cn.rollback();
            f.cancelWriting();
            esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + m;
            return esito;
        }
        if (!f.commit()) {
            cn.rollback();
            esito.messaggio = erroreScrittura(rq.file, f.errorString());
            return esito;
        }
        if (!cn.commit()) {
            const QString m = cn.lastError().message;
            cn.rollback();
            QFile::remove(rq.file);
            esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + m;
            return esito;
        }
        esito.expID = expID;
        esito.stato = Stato::Completata;
        esito.messaggio = msgTerminata(rq.file);
        return esito;
    } catch (const Rifiuto &r) {
        f.cancelWriting();
        esito.stato = Stato::Errore;
        esito.messaggio = r.messaggio;
        esito.scritte.clear();
        esito.esecuzioni = w.esecuzioni();
        return esito;
    }
}

} // namespace esporta
