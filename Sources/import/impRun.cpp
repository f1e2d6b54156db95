#include "impRun.h"
#include "arresto.h"
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>
#include "comChanged.h"
#include "codifica.h"
#include "lettore.h"
#include "decodifica.h"
#include "lettura.h"
#include <unordered_map>
#include <string>
#include "modFunz.h"
#include "dbbuild.h"

namespace importa {

using namespace lettura;
using namespace controllo;

QString msgTerminata() { return QStringLiteral("Operazione terminata"); }
QString msgInterrotta() { return QStringLiteral("Operazione interrotta"); }
QString msgErroreScrittura(int riga, const QString &errore)
{
    return QStringLiteral("Errore di scrittura nella banca dati alla riga n. %1: %2").arg(riga).arg(errore);
}

QString msgImportatePrima(int importate, int rigaDichiarazione)
{
    if (rigaDichiarazione <= 0) return QStringLiteral("Nessuna dichiarazione del file è stata importata.");
    const QString prima = importate == 0   ? QStringLiteral("Nessuna dichiarazione importata prima dell'errore")
                          : importate == 1 ? QStringLiteral("Una dichiarazione importata prima dell'errore")
                                           : QStringLiteral("%1 dichiarazioni importate prima dell'errore").arg(importate);
    return prima + QStringLiteral("; quella iniziata alla riga n. %1 e le successive non sono state importate.").arg(rigaDichiarazione);
}


namespace {

// The whole-file check of a file given to the run without one, with the cache's
// reference lists; true when it passed and the reader is back at its start.
bool verificaPrima(Connection &cn, Lettore &l, int anno, CacheImportazione &cache, const OsservatoreImportazione &oss,
                   EsitoImportazione &e)
{
    OsservatoreVerifica ov;
    ov.fermare = oss.fermare;
    const EsitoVerifica v = verificaLettore(cn, l, anno, cache, ov);
    if (!v.erroreRiferimenti.isEmpty()) {
        e.stato = StatoRun::ErroreDb;
        e.errore = {SQLITE_ERROR, v.erroreRiferimenti};
        e.messaggio = msgErroreRiferimenti(v.erroreRiferimenti) + QLatin1Char('\r') + msgImportatePrima(0, 0);
        l.chiudiFile();
        return false;
    }
    if (v.fermata) {
        e.stato = StatoRun::Interrotta;
        l.chiudiFile();
        return false;
    }
    if (!v.superato) {
        e.stato = StatoRun::FileRifiutato;
        e.verifica = v;
        e.messaggio = testoEsito(v);
        if (const QString d = testoDettaglio(v); !d.isEmpty()) e.messaggio += QLatin1Char('\r') + d;
        l.chiudiFile();
        return false;
    }
    if (!l.riavvolgi()) {
        e.stato = StatoRun::ErroreApertura;
        e.messaggio = l.motivo();
        l.chiudiFile();
        return false;
    }
    return true;
}

EsitoImportazione esegui(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss,
                         CacheImportazione &cache);

} // namespace

EsitoImportazione importaFile(Connection &cn, const QString &percorso, int anno, const EsitoVerifica *verifica,
                              const OsservatoreImportazione &oss, CacheImportazione *cache)
{
    EsitoImportazione e;
    if (verifica && !QFileInfo::exists(percorso)) {
        e.stato = StatoRun::ErroreApertura;
        return e;
    }
    if (verifica && !fileInvariato(percorso, *verifica)) {
        e.stato = StatoRun::FileModificato;
        return e;
    }
    if (verifica && !verifica->superato) {
        e.stato = StatoRun::FileRifiutato;
        e.verifica = *verifica;
        e.messaggio = testoEsito(*verifica);
        return e;
    }
    Lettore l;
    if (!l.apriFile(percorso)) {
        e.stato = StatoRun::ErroreApertura;
        e.messaggio = l.motivo();
        return e;
    }
    CacheImportazione propria;
    CacheImportazione &c = cache ? *cache : propria;
    if (!verifica && !verificaPrima(cn, l, anno, c, oss, e)) return e;
    return esegui(cn, l, anno, oss, c);
}

EsitoImportazione importaLettore(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss,
                                 CacheImportazione *cache)
{
    EsitoImportazione e;
    CacheImportazione propria;
    CacheImportazione &c = cache ? *cache : propria;
    if (!verificaPrima(cn, lettore, anno, c, oss, e)) return e;
    return esegui(cn, lettore, anno, oss, c);
}

namespace {

// Writes the rows of a declaration read from a file into the database, parents first,
// each table's rows in the order they were read (so the keys the database gives follow
// the file), then offers its counterparts to the firms register. Each statement is
// prepared once for the run.
class Inserimento {
public:
    explicit Inserimento(Connection &cn)
        : cn_(cn),
          duplicato_(cn, QStringLiteral("SELECT saID FROM SezAnag WHERE codFisc IS ? AND +prvIstat IS ? AND +comIstat IS ? "
                                        "AND ragSoc IS ? COLLATE ITA AND via IS ? COLLATE ITA "
                                        "AND civico IS ? COLLATE ITA LIMIT 1")),
          cercaDitta_(cn, QStringLiteral("SELECT 1 FROM Ditte WHERE codFisc = ?"))
    {
    }
    QString nonPronto() const
    {
        for (const Comando *c : {&duplicato_, &cercaDitta_})
            if (!c->pronto()) return c->errore().message;
        return {};
    }
    // Whether the declaration (its code, place, name and address) is in the database.
    bool esiste(const modello::Dichiarazione &d, bool *trovata, DbError *errore)
    {
        const modello::Tabella &a = d[modello::SezAnag];
        if (!duplicato_.eseguiUna({a.valore(0, "codFisc"), a.valore(0, "prvIstat"), a.valore(0, "comIstat"), a.valore(0, "ragSoc"),
                                   a.valore(0, "via"), a.valore(0, "civico")},
                                  trovata)) {
            *errore = duplicato_.errore();
            return false;
        }
        return true;
    }
    // The rows and the counterparts; on a refusal the line that gave what was refused in
    // *riga and the database's error in *errore. The new declaration's key in *saID.
    bool scrivi(const modello::Dichiarazione &d, const Origini &origini, const QList<Offerta> &offerte, qint64 *saID, int *riga,
                DbError *errore)
    {
        std::array<std::vector<qint64>, modello::NumeroTavole> chiavi;
        for (int t = 0; t < modello::NumeroTavole; ++t) {
            const modello::Tabella &tab = d[t];
            const modello::Schema &s = tab.schema();
            const int padre = modello::defTavola(t).tavolaPadre;
            chiavi[size_t(t)].reserve(size_t(tab.righe()));
            for (int r = 0; r < tab.righe(); ++r) {
                QByteArray sql = "INSERT INTO ";
                sql += modello::defTavola(t).nome;
                sql += " (";
                QByteArray segni;
                Params v;
                for (int c = 0; c < s.colonne(); ++c) {
                    if (c == s.chiave || !tab.impostata(r, c)) continue;
                    if (!v.isEmpty()) {
                        sql += ',';
                        segni += ',';
                    }
                    sql += s.nomi.at(c);
                    segni += '?';
                    Value x = tab.valore(r, c);
                    if (c == s.padre && padre >= 0) {
                        // The parent's key in the database.
                        const qint64 k = x.toLong();
                        const std::vector<qint64> &p = chiavi[size_t(padre)];
                        x = k >= 1 && size_t(k) <= p.size() ? Value(p[size_t(k - 1)]) : Value();
                    }
                    v << x;
                }
                sql += ") VALUES (" + segni + ')';
                Comando *c = comando(sql);
                if (!c->eseguiUna(v)) {
                    *errore = c->errore();
                    *riga = origini[size_t(t)].size() > size_t(r) ? origini[size_t(t)][size_t(r)] : 0;
                    return false;
                }
                chiavi[size_t(t)].push_back(cn_.lastInsertRowId());
            }
        }
        *saID = chiavi[modello::SezAnag].empty() ? 0 : chiavi[modello::SezAnag].front();
        for (const Offerta &o : offerte)
            if (!offri(o, errore)) {
                *riga = o.riga;
                return false;
            }
        return true;
    }

private:
    // A counterpart goes to the firms register add-only: nothing without code or name; a
    // carrier with code and name; any other with its address, and only with a province
    // and a municipality above 0.
    bool offri(const Offerta &o, DbError *errore)
    {
        const Ditta &d = o.ditta;
        if (d.codFisc.isNull() || d.ragSoc.isNull()) return true;
        const bool vettore = o.tipoModulo == 3;
        if (!vettore && !(d.prvIstat.toLong() > 0 && d.comIstat.toLong() > 0)) return true;
        bool esiste = false;
        if (!cercaDitta_.eseguiUna({d.codFisc}, &esiste)) {
            *errore = cercaDitta_.errore();
            return false;
        }
        if (esiste) return true;
        QByteArray sql = "INSERT INTO Ditte (codFisc,ragSoc";
        Params v = {d.codFisc, d.ragSoc};
        if (!vettore) {
            sql += ",prvIstat,comIstat,via,civico,cap) VALUES (?,?,?,?,?,?,?)";
            v << d.prvIstat << d.comIstat << d.via << d.civico << d.cap;
        } else {
            sql += ") VALUES (?,?)";
        }
        Comando *c = comando(sql);
        if (!c->eseguiUna(v)) {
            *errore = c->errore();
            return false;
        }
        return true;
    }
    Comando *comando(const QByteArray &sql)
    {
        const std::string k(sql.constData(), size_t(sql.size()));
        auto it = comandi_.find(k);
        if (it == comandi_.end()) it = comandi_.emplace(k, std::make_unique<Comando>(cn_, QString::fromUtf8(sql))).first;
        return it->second.get();
    }

    Connection &cn_;
    Comando duplicato_, cercaDitta_;
    std::unordered_map<std::string, std::unique_ptr<Comando>> comandi_;
};

EsitoImportazione esegui(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss,
                         CacheImportazione &cache)
{
    EsitoImportazione e;
    // A file that cannot be written now (another program holding it or reading it,
    // read-only) is refused first, told as it is, before anything is read of it or of the
    // declaration file: never as a fault of a line. The tables' layout and the run's
    // statements are then read under the same lock, so that nobody takes the file between.
    if (!cn.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        e.stato = StatoRun::ErroreDb;
        e.errore = cn.lastError();
        e.messaggio = e.errore.message + QLatin1Char('\r') + msgImportatePrima(0, 0);
        lettore.chiudiFile();
        return e;
    }
    auto rifiutoIniziale = [&](const QString &err) {
        cn.exec(QStringLiteral("ROLLBACK"));
        e.stato = StatoRun::ErroreDb;
        e.rigaErrore = 1;
        e.errore = {SQLITE_ERROR, err};
        e.messaggio = msgErroreScrittura(1, err) + QLatin1Char('\r') + msgImportatePrima(0, 0);
        lettore.chiudiFile();
        return e;
    };
    // Every table and column of the program, each of the type the program writes, judged
    // before a line is read: a column another program dropped or declared of another type
    // since the file was checked would leave the values the file gives it nowhere, and the
    // declaration reported as imported. Told as the file short of it, nothing imported.
    qint64 versioneGiudicata = -1;   // the schema's version the judge passed
    auto schemaIntero = [&](DbError *err) {
        const Value versione = cn.scalar(QStringLiteral("PRAGMA schema_version"));
        if (versione.isNull()) {
            *err = cn.lastError();
            return false;
        }
        if (versione.toLong() == versioneGiudicata) return true;
        *err = erroreDelloSchema(cn);
        if (err->isError()) return false;
        versioneGiudicata = versione.toLong();
        return true;
    };
    {
        DbError err;
        if (!schemaIntero(&err)) {
            cn.exec(QStringLiteral("ROLLBACK"));
            e.stato = StatoRun::ErroreDb;
            e.errore = err;
            e.messaggio = err.message + QLatin1Char('\r') + msgImportatePrima(0, 0);
            lettore.chiudiFile();
            return e;
        }
    }
    modello::Schemi schemi;
    {
        QString err;
        if (!schemi.carica(cn, &err)) return rifiutoIniziale(err);
    }
    Decodifica dec(cn, anno, cache, schemi);
    Inserimento ins(cn);
    if (QString err = dec.nonPronta(); !err.isEmpty()) return rifiutoIniziale(err);
    if (QString err = ins.nonPronto(); !err.isEmpty()) return rifiutoIniziale(err);
    cn.exec(QStringLiteral("ROLLBACK"));

    bool inCorso = false;   // a declaration is being read, to be written at its end
    int rigaAA = 0;         // the AA line of the declaration in progress
    QString cfInCorso, rsInCorso;
    auto errore = [&](int riga, const DbError &err) {
        lettore.chiudiFile();
        e.stato = StatoRun::ErroreDb;
        e.rigaErrore = riga;
        e.errore = err;
        // A file short of a table or a column is no fault of the line being written: the
        // file and what it lacks, in the one sentence that tells it.
        e.messaggio = (strutturaMancante(err) ? err.message : msgErroreScrittura(riga, err.message)) + QLatin1Char('\r')
                      + msgImportatePrima(e.importate, rigaAA);
        return e;
    };
    // The declaration read so far goes into the database in one transaction.
    auto chiudi = [&](int *riga, DbError *err) -> bool {
        if (!inCorso) return true;
        inCorso = false;
        // The write lock first (BEGIN IMMEDIATE), then the test that the declaration is not
        // in the database yet: another run on the same database (qubtool, the window of
        // another program) that read it meanwhile has committed it, or waits for this one.
        Transaction tr(cn);
        if (!tr.active()) {
            *riga = rigaAA;
            *err = cn.lastError();
            return false;
        }
        // Judged again, inside the transaction that stores, when another program changed
        // the tables since: what it lacks now is told, and the declaration rolled back.
        if (!schemaIntero(err)) {
            *riga = rigaAA;
            return false;
        }
        bool presente = false;
        if (!ins.esiste(dec.dichiarazione(), &presente, err)) {
            *riga = rigaAA;
            return false;
        }
        if (presente) {
            ++e.scartate;
            if (oss.contatori) oss.contatori(e.importate, e.scartate);
            return true;   // rolls back: nothing was written
        }
        qint64 saID = 0;
        if (!ins.scrivi(dec.dichiarazione(), dec.origini(), dec.offerte(), &saID, riga, err)) return false;   // rolls back
        if (!tr.commit()) {
            *riga = rigaAA;
            *err = cn.lastError();
            // A COMMIT refused (the file in use, a full disk) leaves the transaction open.
            cn.rollback();
            return false;
        }
        ++e.importate;
        if (oss.contatori) oss.contatori(e.importate, e.scartate);
        if (e.primaImportata == 0) {
            e.primaImportata = saID;
            e.primoCodFisc = cfInCorso;
            e.primaRagSoc = rsInCorso;
            if (oss.primaImportata) oss.primaImportata(saID, cfInCorso, rsInCorso);
        }
        return true;
    };

    lettore.leggiRiga();   // the header
    int righe = 0;
    bool scarta = true;    // the lines of a declaration already present are skipped
    for (;;) {
        const QByteArray tipo = lettore.leggiRiga();
        if (tipo.isEmpty()) break;
        ++righe;
        if (oss.riga) oss.riga(righe);
        if (tipo == "AA") {
            int riga = 0;
            DbError err;
            if (!chiudi(&riga, &err)) return errore(riga, err);
            rigaAA = lettore.numeroRiga();
            QString dichiarante;
            dec.inizia(lettore.riga(), lettore.numeroRiga(), &dichiarante);
            if (oss.dichiarante) oss.dichiarante(dichiarante);
            // Already present: its lines are skipped. Absent: read whole, and tested again
            // when it is written (chiudi).
            bool presente = false;
            if (!ins.esiste(dec.dichiarazione(), &presente, &err)) return errore(rigaAA, err);
            scarta = presente;
            if (presente) {
                ++e.scartate;
                if (oss.contatori) oss.contatori(e.importate, e.scartate);
            } else {
                inCorso = true;
                const modello::Tabella &a = dec.dichiarazione()[modello::SezAnag];
                cfInCorso = a.valore(0, "codFisc").toString();
                rsInCorso = a.valore(0, "ragSoc").toString();
            }
        } else if (!scarta) {
            if (!dec.riga(lettore.riga(), lettore.numeroRiga())) return errore(lettore.numeroRiga(), dec.errore());
        }
        // A request to end the program stops the run as its own stop does.
        if ((oss.fermare && oss.fermare()) || arresto::richiesta()) {
            lettore.chiudiFile();
            e.stato = StatoRun::Interrotta;
            return e;
        }
    }
    {
        int riga = 0;
        DbError err;
        if (!chiudi(&riga, &err)) return errore(riga, err);
    }
    lettore.chiudiFile();
    e.stato = StatoRun::Terminata;
    return e;
}

} // namespace

} // namespace importa
