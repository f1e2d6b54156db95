#include "esportaTool.h"
#include "arresto.h"
#include "dbClass.h"
#include "expRun.h"
#include "scrittore.h"
#include "fileSicuri.h"
#include "qubClass.h"
#include "tracciato.h"
#include "verificaRun.h"
#include <QIODevice>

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
    return QStringLiteral("Dichiarazione n. %1 (%2, codice fiscale %3) non esportata: ")
               .arg(id, tracciato::testoCitabile(d.ragSoc), tracciato::testoCitabile(d.codFisc))
           + (errori == 1 ? QStringLiteral("1 errore della verifica (qubtool verify --id %1 lo elenca).").arg(id)
                          : QStringLiteral("%1 errori della verifica (qubtool verify --id %2 li elenca).").arg(errori).arg(id));
}

// What the log row names, as near as the export window's choices allow: the declaration
// of a run of one; the chamber of commerce when every declaration written belongs to
// one (the window's chamber run: `camere`, the chamber of each one's municipality, 0
// none); else neither, the row giving the date and the count.
void nominaEsecuzione(const QList<qint64> &ids, const QList<qint64> &camere, esporta::RichiestaEsportazione &rq)
{
    if (ids.size() == 1) {
        rq.expSaID = ids.first();
        return;
    }
    qint64 comune = 0;
    for (qint64 c : camere) {
        if (c == 0 || (comune != 0 && c != comune)) return;
        comune = c;
    }
    rq.expProv = comune;
}

} // namespace

int esportaTool(tool::Invocation &inv)
{
    using namespace esporta;
using namespace scrittura;
    const QString out = inv.value(QStringLiteral("out"));
    if (out.isEmpty()) return inv.usageError(QStringLiteral("manca --out FILE"));
    // The file is written beside its target and renamed: there is no standard output to
    // write it to, and "-" would be taken for a file of that name.
    if (out == QLatin1String("-"))
        return inv.usageError(QStringLiteral("--out - non è ammesso: il file di esportazione va indicato per nome"));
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
    // The sender of the file's header, as the writer reads and judges it: without it no file
    // can be written, whatever the verification finds, and the refusal names what is wrong
    // (the verification, which names it in every declaration, marks nothing).
    {
        Mittente m;
        DbError e;
        if (!leggiMittente(cn, &m, &e)) return inv.databaseError(e);
        if (const QList<MittenteRifiutato> r = mittenteRifiutato(m); !r.isEmpty()) {
            inv.message(QStringLiteral("Esportazione non eseguita: ") + msgMittenteRifiutato(r.first()));
            return tool::Faults;
        }
    }
    // The file's order: the declarations asked for, by fiscal code and id.
    // A failure of the database, told as every subcommand tells it.
    int esitoDb = tool::Ok;
    auto ordine = [&] {
        DbError err;
        rq.ids = dichiarazioniDaEsportare(cn, false, richiesti, &err);
        if (!err.isError()) return true;
        esitoDb = inv.databaseError(err);
        return false;
    };
    auto riporta = [&](const EsitoEsportazione &e) {
        if (e.stato != Stato::Completata) {
            // The run's own outcome (it says what was left as it was); its exit code the
            // cause's, as everywhere.
            inv.message(e.messaggio);
            if (e.errore.isError()) esitoDb = tool::esitoGuasto(e.errore);
            return false;
        }
        inv.out << QStringLiteral("dichiarazioni %1").arg(e.scritte.size()) << Qt::endl;
        inv.out << QStringLiteral("record %1").arg(e.totale) << Qt::endl;
        for (int i = 0; i < NumeroTipi; ++i)
            inv.out << QString::fromLatin1(nomeTipo(i)) << ' ' << e.conteggi[size_t(i)] << Qt::endl;
        return true;
    };
    auto fallita = [&] { return esitoDb != tool::Ok ? esitoDb : int(tool::Faults); };
    if (!conVerifica) {
        if (!ordine()) return fallita();
        return riporta(esegui(cn, rq)) ? tool::Ok : fallita();
    }

    Transaction marche(cn);
    if (!marche.active()) return inv.databaseError(cn.lastError());
    if (!ordine()) return fallita();
    // Each declaration is read once: the verification reads it into memory and, when it
    // finds no error, the writer writes it from there (its values judged already) in the
    // same pass; the run commits the verification's transaction with the file, or rolls
    // it back.
    rq.registra = true;
    CorsaEsportazione corsa(cn, rq);
    QList<qint64> esportabili, camere;
    bool esclusa = false;
    verifica::ParametriVerifica p;
    p.ambito = {0, 0, true};
    p.solo = richiesti;
    p.aggiorna = true;
    p.sitoComuni = verifica::sitoComuniConfigurato();
    p.annoDichiarazione = rq.annoDichiarazione;
    p.esito = [&](const verifica::Dichiarazione &d, const modello::Dichiarazione &m, int errori) {
        if (errori != 0) {
            inv.message(msgEsclusa(d, errori));
            esclusa = true;
            corsa.tralascia(d.saID);
            return;
        }
        esportabili << d.saID;
        camere << d.camera;
        corsa.scrivi(d.saID, m, true);
    };
    Scarto scarto;
    verifica::RapportoVerifica rapporto(&scarto);
    // A request to end the process (Ctrl-C, SIGTERM) stops the verification after the
    // declaration it is checking; its marks are rolled back with the run's transaction.
    const verifica::RisultatoVerifica r = verifica::eseguiVerifica(cn, rapporto, p, {}, [] { return arresto::richiesta(); });
    if (r.esito == verifica::EsitoVerifica::ErroreDatabase) return inv.databaseError(r.errore);
    if (r.esito == verifica::EsitoVerifica::Interrotta) {
        inv.message(msgAnnullata() + QStringLiteral(": nessun file scritto, nulla registrato."));
        return tool::Faults;
    }
    if (r.esito != verifica::EsitoVerifica::Completata) {
        inv.message(QStringLiteral("Esportazione non eseguita: verifica non riuscita: ") + r.errore.message);
        return tool::Faults;
    }
    if (esportabili.isEmpty()) {
        inv.message(QStringLiteral("Esportazione non eseguita: nessuna dichiarazione senza errori da esportare."));
        return tool::Faults;
    }
    nominaEsecuzione(esportabili, camere, corsa.richiesta());
    if (!riporta(corsa.chiudi())) return fallita();
    // One rule, whatever chose the declarations (--id or all): a run that leaves one out
    // writes the others and ends with 1, as the verification that finds errors does.
    return esclusa ? tool::Faults : tool::Ok;
}
