#include "verificaRun.h"
#include <QSet>
#include "errinfo.h"
#include "lookups.h"
#include "modMain.h"
#include "msgservice.h"
#include "qubClass.h"
#include "verificaControlli.h"

namespace verifica {

QString msgErroreAperturaRapporto()
{
    return QStringLiteral("Attenzione, errore apertura file notifica errori.\rVerificare se si dispone dei permessi di scrittura.\r\r"
                          "Operazione annullata.");
}

QString msgErroreScritturaRapporto()
{
    return QStringLiteral("Attenzione, errore scrittura file notifica errori.\rVerificare lo spazio disponibile su disco.\r\r"
                          "Operazione annullata.");
}

void mostraErroreVerifica(const RisultatoVerifica &r)
{
    if (r.esito == EsitoVerifica::ErroreScrittura) {
        msgBox(msgErroreScritturaRapporto(), vbCritical, qub ? qub->Caption() : QString());
    } else if (r.esito == EsitoVerifica::ErroreDatabase) {
        setErrFromDb(r.errore);
        showErr(QString());
    }
}

QString sitoComuniConfigurato()
{
    return qub ? qub->getIniFile(QStringLiteral("Qub"), QStringLiteral("SitoComuni"), QString()) : QString();
}

RisultatoVerifica eseguiVerifica(Connection &cn, RapportoVerifica &rapporto, const ParametriVerifica &parametri,
                                 const std::function<void(const ContatoriVerifica &)> &progress,
                                 const std::function<bool()> &shouldStop)
{
    RisultatoVerifica r;
    CaricatoreVerifica caricatore(cn, parametri.annoDichiarazione);
    ContestoVerifica contesto(rapporto);
    contesto.sitoComuni = parametri.sitoComuni;
    contesto.annoDichiarazione = parametri.annoDichiarazione;

    // Where a database error stops the run: the declaration being read, and what it read.
    qint64 inCorso = 0;
    Dichiarazione d;
    auto fine = [&](EsitoVerifica esito) {
        r.esito = esito;
        if (esito == EsitoVerifica::ErroreDatabase || esito == EsitoVerifica::ErroreScrittura) {
            if (esito == EsitoVerifica::ErroreDatabase) {
                r.errore = caricatore.errore();
                // The report says it is incomplete and where it stopped.
                const ContatoriVerifica &n = r.contatori;
                rapporto.scriviInterruzione(r.errore.message, inCorso, &d, n.corrette + n.daControllare + n.errate, n.massimo);
                rapporto.svuota();
            }
            caricatore.annullaTransazione();
        } else if (parametri.aggiorna && !caricatore.confermaTransazione()) {
            r.esito = EsitoVerifica::ErroreDatabase;
            r.errore = caricatore.errore();
        }
        if (r.esito == EsitoVerifica::Completata) {
            r.status = true;
            r.checkOk = r.contatori.corrette + r.contatori.daControllare;
            r.checkKo = r.contatori.errate;
            r.aggiornaKo = true;
        } else {
            r.status = false;
            r.checkOk = 0;
        }
        r.esecuzioni = caricatore.esecuzioni();
        return r;
    };

    // The file's tables judged first, inside the transaction of the marks when the run
    // writes them.
    if (!parametri.aggiorna && !caricatore.schemaIntero()) return fine(EsitoVerifica::ErroreDatabase);
    // The vehicle codes are read by every run: a database linked since has its own.
    if (!caricatore.codiciVeicolo(contesto.codiciVeicolo)) return fine(EsitoVerifica::ErroreDatabase);

    if (parametri.aggiorna) {
        if (!caricatore.iniziaTransazione() || !caricatore.schemaIntero() || !caricatore.azzeraMarche())
            return fine(EsitoVerifica::ErroreDatabase);
    }

    QList<qint64> elenco;
    if (!caricatore.elenco(parametri.ambito, elenco)) return fine(EsitoVerifica::ErroreDatabase);
    if (!parametri.solo.isEmpty()) {
        const QSet<qint64> solo(parametri.solo.begin(), parametri.solo.end());
        elenco.removeIf([&](qint64 id) { return !solo.contains(id); });
    }
    r.contatori.massimo = int(elenco.size());
    if (progress) progress(r.contatori);

    // One declaration in memory at a time; the report keeps pointing at it for the run.
    for (const qint64 saID : elenco) {
        d = Dichiarazione();
        bool trovata = false;
        inCorso = saID;
        if (!caricatore.testata(saID, d, &trovata)) return fine(EsitoVerifica::ErroreDatabase);
        if (!trovata) continue;   // removed since the list was read
        ++r.contatori.elaborate;
        rapporto.iniziaDichiarazione(d);
        contesto.azzera();
        if (!d.luogoNoto) {
            // Neither checked nor marked: its place cannot be written in a declaration file.
            // The values of its registry section that the windows refuse or the file
            // cannot hold are named too.
            segnalaLuogoSconosciuto(contesto);
            controllaRifiutati(d, contesto);
            controllaFuoriMisura(d, contesto);
        } else {
            if (!caricatore.carica(d)) return fine(EsitoVerifica::ErroreDatabase);
            verificaDichiarazione(d, contesto);
            if (parametri.aggiorna) {
                if (parametri.sviluppo) rapporto.setGravita(0);
                if (rapporto.gravita() < 2 && !caricatore.marca(d.saID)) return fine(EsitoVerifica::ErroreDatabase);
            }
        }
        switch (rapporto.gravita()) {
        case 0: ++r.contatori.corrette; break;
        case 1: ++r.contatori.daControllare; break;
        default: ++r.contatori.errate; break;
        }
        if (parametri.esito) parametri.esito(d, caricatore.modello(), rapporto.gravita() < 2 ? 0 : rapporto.errori());
        // The sheets of a declaration are not needed any more.
        d.svuotaSezioni();
        inCorso = 0;
        if (!rapporto.svuota()) return fine(EsitoVerifica::ErroreScrittura);
        if (progress) progress(r.contatori);
        if (shouldStop && shouldStop()) return fine(EsitoVerifica::Interrotta);
    }
    if (!rapporto.svuota()) return fine(EsitoVerifica::ErroreScrittura);
    return fine(EsitoVerifica::Completata);
}

} // namespace verifica
