#include "expRun.h"
#include "scrittore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <map>
#include <optional>
#include "arresto.h"
#include "fileSicuri.h"
#include "dbbuild.h"

namespace esporta {

using namespace scrittura;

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

// ---- The run, declaration by declaration ------------------------------------------------

struct CorsaEsportazione::Dati {
    Dati(Connection &c, const RichiestaEsportazione &r) : cn(c), rq(r), w(c, r.annoDichiarazione) {}
    ~Dati()
    {
        // Leaving any way but the commit rolls the run's transaction back.
        if (aperta) cn.rollback();
    }
    QDateTime adesso() const { return rq.ora.isValid() ? rq.ora : QDateTime::currentDateTime(); }
    // The run fails: nothing more is written, the file is dropped.
    bool fallisci(const QString &messaggio)
    {
        esito.stato = Stato::Errore;
        esito.messaggio = messaggio;
        if (f) f->annulla();
        stato = Fallita;
        return false;
    }
    // A refusal of the writer: as a failure, and nothing is said to be written.
    bool rifiuta(const Rifiuto &r)
    {
        fallisci(r.messaggio);
        esito.errore = w.erroreDb();
        esito.scritte.clear();
        esito.esecuzioni = w.esecuzioni();
        return false;
    }

    // One declaration's lines, waiting for the declarations before it in the file.
    struct Blocco {
        qint64 id = 0;
        bool scritta = false;          // false: left out
        QList<QByteArray> righe;
        std::optional<Rifiuto> rifiutata;   // a value its field cannot hold
    };
    int posto(qint64 id)
    {
        const auto it = rango.constFind(id);
        if (it != rango.constEnd()) return it.value();
        const int p = int(rango.size());   // not in the file's order: after the others
        rango.insert(id, p);
        return p;
    }
    // The lines of declaration `id` that `scrivi(righe)` writes, put in their place. A
    // value its field cannot hold is kept with the block; any other refusal ends the run.
    template <class Scrivi>
    bool consegna(qint64 id, Scrivi scrivi)
    {
        Blocco b;
        b.id = id;
        b.scritta = true;
        if (!scrivi(b.righe)) {
            if (!w.rifiuto().valore) return rifiuta(w.rifiuto());
            b.rifiutata = w.rifiuto();
        }
        return metti(posto(id), std::move(b));
    }
    // Puts a declaration in its place and writes every block whose turn has come.
    bool metti(int p, Blocco b)
    {
        attesa[p] = std::move(b);
        while (!attesa.empty() && attesa.begin()->first == prossimo) {
            Blocco x = std::move(attesa.begin()->second);
            attesa.erase(attesa.begin());
            ++prossimo;
            if (!emetti(x)) return false;
        }
        return true;
    }
    // Writes what waits, in the file's order, whatever is missing before it.
    bool svuota()
    {
        while (!attesa.empty()) {
            Blocco x = std::move(attesa.begin()->second);
            prossimo = attesa.begin()->first + 1;
            attesa.erase(attesa.begin());
            if (!emetti(x)) return false;
        }
        return true;
    }
    bool emetti(Blocco &b)
    {
        if (!b.scritta) return true;
        // Declarations holding values their fields cannot hold: once one is met nothing
        // more is written, but the others are still read, so that the refusal names them all.
        if (b.rifiutata) nonScrivibili << *b.rifiutata;
        if (!nonScrivibili.isEmpty()) b.righe.clear();
        // One buffer for every declaration's block, sized once per block: no temporary
        // per line and no memory handed back and asked again each time.
        qsizetype lunghezza = 0;
        for (const QByteArray &r : b.righe) lunghezza += r.size() + 2;
        blocco.resize(0);
        blocco.reserve(lunghezza);
        for (const QByteArray &r : b.righe) {
            blocco += r;
            blocco += "\r\n";
        }
        if (!f->scrivi(blocco)) {
            esito.messaggio = erroreScrittura(rq.file, f->motivo);
            f->annulla();
            stato = Fallita;
            return false;
        }
        if (!b.righe.isEmpty()) esito.scritte << b.id;
        return true;
    }

    Connection &cn;
    RichiestaEsportazione rq;
    expClass w;
    std::optional<Uscita> f;
    EsitoEsportazione esito;
    enum { Nuova, Aperta, Fallita, Chiusa } stato = Nuova;
    bool delChiamante = false, aperta = false;
    QHash<qint64, int> rango;   // id → its place in the file
    int prossimo = 0;           // the place written next
    std::map<int, Blocco> attesa;
    QList<Rifiuto> nonScrivibili;
    QByteArray blocco;
};

CorsaEsportazione::CorsaEsportazione(Connection &cn, const RichiestaEsportazione &richiesta)
    : d_(std::make_unique<Dati>(cn, richiesta))
{
    for (qint64 id : richiesta.ids)
        if (!d_->rango.contains(id)) d_->rango.insert(id, int(d_->rango.size()));
}

CorsaEsportazione::~CorsaEsportazione()
{
    if (d_->f && d_->stato == Dati::Aperta) d_->f->annulla();
}

RichiestaEsportazione &CorsaEsportazione::richiesta() { return d_->rq; }
const EsitoEsportazione &CorsaEsportazione::esito() const { return d_->esito; }
bool CorsaEsportazione::iniziata() const { return d_->stato != Dati::Nuova; }

bool CorsaEsportazione::apri()
{
    Dati &d = *d_;
    if (d.stato != Dati::Nuova) return d.stato == Dati::Aperta;
    d.stato = Dati::Fallita;
    // Never over the database or its journal, a folder or a device: refused before
    // anything is written.
    if (const QString m = fileSicuri::motivoUscitaVietata(d.rq.file, {d.cn.path()}); !m.isEmpty()) {
        d.esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + m;
        return false;
    }
    // Every table and column the writer reads, each of the type the program writes, judged
    // as the run begins: a column another program dropped or declared of another type since
    // the verification is told as the file short of it, and nothing is written.
    if (const DbError e = erroreDelloSchema(d.cn); e.isError()) {
        d.esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + e.message;
        d.esito.errore = e;
        return false;
    }
    {
        QString motivo;
        if (!d.w.prepara(&motivo)) {
            d.esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + motivo;
            d.esito.errore = d.w.erroreDb();
            return false;
        }
    }
    d.f.emplace(d.rq.file);
    if (!d.f->apri()) {
        d.esito.messaggio = QStringLiteral("Errore apertura file di esportazione: ") + QDir::toNativeSeparators(d.rq.file) +
                            QStringLiteral("\r\n") + d.f->motivo;
        d.f.reset();
        return false;
    }
    // The header's line is reserved now and written last.
    if (!d.f->scrivi(QByteArray(tracciato::lunghezzaTestata(), ' ') + "\r\n")) {
        d.esito.messaggio = erroreScrittura(d.rq.file, d.f->motivo);
        d.f->annulla();
        return false;
    }
    // One read transaction for the whole run: every declaration is read from one
    // snapshot, and SQLite takes its shared lock once instead of once per statement.
    // The log and the marks are written in the same transaction. A transaction the
    // caller left open (its writes go with the file) is that transaction.
    d.delChiamante = d.cn.inTransaction();
    d.aperta = d.delChiamante || d.cn.exec(QStringLiteral("BEGIN"));
    d.stato = Dati::Aperta;
    return true;
}

bool CorsaEsportazione::scrivi(qint64 id)
{
    return apri() && d_->consegna(id, [&](QList<QByteArray> &righe) { return d_->w.dichiarazione(id, d_->adesso(), righe); });
}

bool CorsaEsportazione::scrivi(qint64 id, const modello::Dichiarazione &dichiarazione, bool giudicata)
{
    return apri() && d_->consegna(id, [&](QList<QByteArray> &righe) {
        return d_->w.scrivi(dichiarazione, id, d_->adesso(), righe, giudicata);
    });
}

void CorsaEsportazione::tralascia(qint64 id)
{
    Dati &d = *d_;
    if (d.stato == Dati::Fallita || d.stato == Dati::Chiusa) return;
    // Its place is passed over (before the file is open, every block waiting is one left out).
    d.metti(d.posto(id), Dati::Blocco{});
}

EsitoEsportazione CorsaEsportazione::annulla(Stato stato, const QString &messaggio)
{
    Dati &d = *d_;
    if (d.f && d.stato == Dati::Aperta) d.f->annulla();
    if (d.aperta) {
        d.cn.rollback();
        d.aperta = false;
    }
    d.stato = Dati::Chiusa;
    d.esito.stato = stato;
    d.esito.messaggio = messaggio;
    d.esito.scritte.clear();
    d.esito.esecuzioni = d.w.esecuzioni();
    return d.esito;
}

EsitoEsportazione CorsaEsportazione::chiudi()
{
    if (!apri()) return d_->esito;
    Dati &d = *d_;
    Connection &cn = d.cn;
    Uscita &f = *d.f;
    EsitoEsportazione &esito = d.esito;
    if (!d.svuota()) return esito;
    d.stato = Dati::Chiusa;
    // A refusal of the run: nothing written, nothing marked.
    auto rifiutata = [&](const QString &messaggio) {
        d.rifiuta(Rifiuto{messaggio});
        return esito;
    };
    // The same for a failure of the database, whose error the caller gets too.
    auto guasto = [&] {
        const DbError e = cn.lastError();
        d.rifiuta(Rifiuto{QStringLiteral("Esportazione non eseguita: ") + e.message});
        esito.errore = e;
        return esito;
    };
    {
        if (!d.nonScrivibili.isEmpty()) return rifiutata(msgValoriNonScrivibili(d.nonScrivibili));
        const QDateTime fine = d.adesso();
        QByteArray testata;
        if (!d.w.testata(fine, &testata)) return rifiutata(d.w.rifiuto().messaggio);
        if (!f.vaiA(0) || !f.scrivi(testata)) {
            esito.messaggio = erroreScrittura(d.rq.file, f.motivo);
            f.annulla();
            return esito;
        }
        esito.conteggi = d.w.contatori();
        esito.totale = d.w.totale();
        esito.esecuzioni = d.w.esecuzioni();

        // Nothing to commit: the file alone.
        if (!d.rq.registra && !d.delChiamante) {
            if (d.aperta) {
                cn.rollback();
                d.aperta = false;
            }
            if (!f.conferma()) {
                esito.messaggio = erroreScrittura(d.rq.file, f.motivo);
                return esito;
            }
            esito.stato = Stato::Completata;
            esito.messaggio = msgTerminata(d.rq.file);
            return esito;
        }

        // The log row and the marks; the file in the target's place, the earlier file kept
        // aside; then COMMIT. A failed COMMIT (another program reading the database past
        // the wait) puts the earlier file back as it was.
        if (!d.aperta) {
            if (!cn.begin()) return guasto();
            d.aperta = true;
        }
        qint64 expID = 0;
        if (d.rq.registra) {
            bool ok = cn.exec(QStringLiteral("INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES (?, ?, ?, ?)"),
                              {Value(fine), d.rq.expSaID ? Value(d.rq.expSaID) : Value(), d.rq.expProv ? Value(d.rq.expProv) : Value(),
                               Value(int(esito.scritte.size()))});
            expID = ok ? cn.lastInsertRowId() : 0;
            for (qint64 id : esito.scritte) {
                if (!ok) break;
                ok = cn.exec(QStringLiteral("UPDATE SezAnag SET ExpID = ? WHERE saID = ?"), {Value(expID), Value(id)});
            }
            if (!ok) return guasto();
        }
        // The lock the COMMIT needs, before the file takes its name: a run that waits for
        // another program's reads waits here, and stopped or failed here it leaves the
        // earlier file where it was and nothing marked.
        if (!cn.bloccaPerCommit())
            return guasto();
        // A request to end the program that came meanwhile (while the lock was awaited)
        // stops the run here, as its own stop would: nothing renamed, nothing committed.
        if (arresto::richiesta()) {
            f.annulla();
            if (d.aperta && !d.delChiamante) {
                cn.rollback();
                d.aperta = false;
            }
            esito.stato = Stato::Annullata;
            esito.messaggio = msgAnnullata();
            esito.scritte.clear();
            return esito;
        }
        {
            // The rename and the COMMIT are one step: a Ctrl-C or SIGTERM that comes
            // meanwhile ends the process after it.
            fileSicuri::InterruzioniRinviate rinvio;
            if (!f.confermaConRitorno()) {
                esito.messaggio = erroreScrittura(d.rq.file, f.motivo);
                return esito;
            }
            if (!cn.commit()) {
                esito.messaggio = QStringLiteral("Esportazione non eseguita: ") + cn.lastError().message;
                esito.errore = cn.lastError();
                cn.rollback();
                d.aperta = false;
                QString motivo;
                if (!f.tmp.ripristina(&motivo)) {
                    // Told with the earlier file's fate, which the database's error alone would not say.
                    esito.messaggio += QStringLiteral("\r\n") + erroreScrittura(d.rq.file, motivo);
                    esito.errore = {};
                }
                esito.scritte.clear();
                return esito;
            }
            d.aperta = false;
            f.tmp.definitivo();
        }
        esito.expID = expID;
        esito.stato = Stato::Completata;
        esito.messaggio = msgTerminata(d.rq.file);
        return esito;
    }
}

EsitoEsportazione esegui(Connection &cn, const RichiestaEsportazione &rq, const std::function<void(int)> &progresso,
                         const std::function<bool()> &fermare)
{
    // A request to end the program stops the run as its own stop does.
    auto ferma = [&fermare] { return (fermare && fermare()) || arresto::richiesta(); };
    CorsaEsportazione corsa(cn, rq);
    if (!corsa.apri()) return corsa.esito();
    int n = 0;
    for (qint64 id : rq.ids) {
        if (!corsa.scrivi(id)) return corsa.esito();
        ++n;
        if (progresso) progresso(n);
        if (ferma()) return corsa.annulla(Stato::Annullata, msgAnnullata());
    }
    return corsa.chiudi();
}

} // namespace esporta
