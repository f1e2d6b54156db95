#include "esportaTool.h"
#include "dbClass.h"
#include "expRun.h"
#include "comando.h"
#include "fileSicuri.h"
#include "qubClass.h"
#include "verificaRun.h"
#include <QIODevice>
#include <optional>

namespace {

// Where the report of the verification that decides what is written goes: nowhere
// (the declarations left out are named on standard error; qubtool verify lists
// their errors).
class Scarto : public QIODevice {
public:
    Scarto() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 n) override { return n; }
};

QString msgEsclusa(const verifica::Dichiarazione &d, int errori)
{
    const QString id = QString::number(d.saID);
    return QStringLiteral("Dichiarazione n. %1 (%2, codice fiscale %3) non esportata: ").arg(id, d.ragSoc, d.codFisc)
           + (errori == 1 ? QStringLiteral("1 errore della verifica (qubtool verify --id %1 lo elenca).").arg(id)
                          : QStringLiteral("%1 errori della verifica (qubtool verify --id %2 li elenca).").arg(errori).arg(id));
}

// What the log row names, as near as the export window's choices allow: the declaration
// of a run of one; the chamber of commerce when every declaration written belongs to
// one (the window's chamber run); else neither, the row giving the date and the count.
bool nominaEsecuzione(Connection &cn, esporta::RichiestaEsportazione &rq, DbError *errore)
{
    if (rq.ids.size() == 1) {
        rq.expSaID = rq.ids.first();
        return true;
    }
    Comando camera;
    if (!camera.prepara(cn, QStringLiteral("SELECT Comuni.comCCIAA FROM SezAnag INNER JOIN Comuni "
                                           "ON SezAnag.prvIstat = Comuni.prvIstat AND SezAnag.comIstat = Comuni.comIstat "
                                           "WHERE SezAnag.saID = ?"))) {
        *errore = camera.errore();
        return false;
    }
    qint64 comune = 0;
    for (qint64 id : rq.ids) {
        Value v;
        if (!camera.eseguiUna({Value(id)}, nullptr, &v)) {
            *errore = camera.errore();
            return false;
        }
        const qint64 c = v.isNull() ? 0 : v.toLong();
        if (c == 0 || (comune != 0 && c != comune)) return true;
        comune = c;
    }
    rq.expProv = comune;
    return true;
}

} // namespace

int esportaTool(tool::Invocation &inv)
{
    using namespace esporta;
    const QString out = inv.value(QStringLiteral("out"));
    if (out.isEmpty()) return inv.usageError(QStringLiteral("manca --out FILE"));
    QList<qint64> richiesti;
    if (inv.has(QStringLiteral("id"))) {
        richiesti = inv.integers(QStringLiteral("id"));
        if (const int rc = inv.requireDeclarations(richiesti); rc != tool::Ok) return rc;
    }
    RichiestaEsportazione rq;
    rq.file = out;
    rq.annoDichiarazione = inv.settings ? inv.settings->AnnoDichiarazione() : 2025;
    if (inv.has(QStringLiteral("at"))) rq.ora = inv.dateTime(QStringLiteral("at"));

    // As the export window: the automatic verification of the declarations asked for
    // (exported before or not) clears every exportable mark and sets it on each one
    // without errors; exactly the marked ones are written, the run logged in expTab and
    // each one written marked with its id (ExpID). The exportable marks, the log and
    // ExpID go with the file: one transaction, committed with it (expRun.h), so that an
    // export that fails leaves the database and an earlier file as they were.
    // --senza-verifica writes what is asked as it is stored and touches no mark and no log.
    const bool conVerifica = !inv.has(QStringLiteral("senza-verifica"));
    Connection &cn = inv.data->qubCnn;
    // A target that may not be an output is refused first, as the window refuses it
    // when it is chosen, before the verification.
    if (const QString m = fileSicuri::motivoUscitaVietata(out, {cn.path()}); !m.isEmpty()) {
        inv.message(QStringLiteral("Esportazione non eseguita: ") + m);
        return tool::Faults;
    }
    std::optional<Transaction> marche;
    bool esclusaRichiesta = false;
    if (conVerifica) {
        marche.emplace(cn);
        if (!marche->active()) {
            inv.message(QStringLiteral("Esportazione non eseguita: ") + cn.lastError().message);
            return tool::Faults;
        }
        verifica::ParametriVerifica p;
        p.ambito = {0, 0, true};
        p.solo = richiesti;
        p.aggiorna = true;
        p.sitoComuni = verifica::sitoComuniConfigurato();
        p.annoDichiarazione = rq.annoDichiarazione;
        p.esito = [&](const verifica::Dichiarazione &d, int errori) {
            if (errori == 0) return;
            inv.message(msgEsclusa(d, errori));
            if (richiesti.contains(d.saID)) esclusaRichiesta = true;
        };
        Scarto scarto;
        verifica::RapportoVerifica rapporto(&scarto);
        const verifica::RisultatoVerifica r = verifica::eseguiVerifica(cn, rapporto, p);
        if (r.esito != verifica::EsitoVerifica::Completata) {
            inv.message(QStringLiteral("Esportazione non eseguita: verifica non riuscita: ") + r.errore.message);
            return tool::Faults;
        }
    }

    DbError err;
    rq.ids = dichiarazioniDaEsportare(cn, conVerifica, richiesti, &err);
    if (err.isError()) {
        inv.message(QStringLiteral("Esportazione non eseguita: ") + err.message);
        return tool::Faults;
    }
    if (conVerifica && rq.ids.isEmpty()) {
        inv.message(QStringLiteral("Esportazione non eseguita: nessuna dichiarazione senza errori da esportare."));
        return tool::Faults;
    }
    rq.registra = conVerifica;
    if (rq.registra && !nominaEsecuzione(cn, rq, &err)) {
        inv.message(QStringLiteral("Esportazione non eseguita: ") + err.message);
        return tool::Faults;
    }
    // The run commits the verification's transaction with the file, or rolls it back.
    const EsitoEsportazione e = esegui(cn, rq);
    if (e.stato != Stato::Completata) {
        inv.message(e.messaggio);
        return tool::Faults;
    }
    inv.out << QStringLiteral("dichiarazioni %1").arg(e.scritte.size()) << Qt::endl;
    inv.out << QStringLiteral("record %1").arg(e.totale) << Qt::endl;
    for (int i = 0; i < NumeroTipi; ++i)
        inv.out << QString::fromLatin1(nomeTipo(i)) << ' ' << e.conteggi[size_t(i)] << Qt::endl;
    return esclusaRichiesta ? tool::Faults : tool::Ok;
}
