#include "verificaTool.h"
#include "dbClass.h"
#include "qubClass.h"
#include "verificaRun.h"
#include <QBuffer>
#include <QFileDevice>

int verificaTool(tool::Invocation &inv)
{
    using namespace verifica;
    if (inv.has(QStringLiteral("id")) && inv.has(QStringLiteral("all")))
        return inv.usageError(QStringLiteral("--id e --all si escludono a vicenda"));
    ParametriVerifica p;
    if (inv.has(QStringLiteral("id"))) {
        const qint64 id = inv.integer(QStringLiteral("id"));
        if (const int rc = inv.requireDeclarations({id}); rc != tool::Ok) return rc;
        p.ambito = {2, id, true};
    } else {
        p.ambito = {0, 0, inv.has(QStringLiteral("all"))};
    }
    p.aggiorna = false;
    p.sitoComuni = sitoComuniConfigurato();
    p.annoDichiarazione = inv.settings ? inv.settings->AnnoDichiarazione() : 2025;

    // The report's lines in UTF-8 ending with LF, as every message of qubtool (the report
    // file of the window keeps its Windows-1252 and CR LF), go straight to standard
    // output when it is a file, so a season's report is never held in memory; otherwise
    // (a text stream without a device) through a buffer.
    inv.out.flush();
    QIODevice *uscita = inv.out.device();
    QBuffer buffer;
    if (!uscita) buffer.open(QIODevice::WriteOnly);
    RapportoVerifica rapporto(uscita ? uscita : static_cast<QIODevice *>(&buffer), FormatoRapporto::Terminale);
    rapporto.scriviBanner();
    // Nothing is written to the database here: one read transaction, one snapshot.
    const bool lettura = inv.data->qubCnn.exec(QStringLiteral("BEGIN"));
    const RisultatoVerifica r = eseguiVerifica(inv.data->qubCnn, rapporto, p);
    if (lettura) inv.data->qubCnn.rollback();
    // A failure of the database is told as every subcommand tells it, after the report.
    if (r.esito != EsitoVerifica::ErroreDatabase) mostraErroreVerifica(r);
    if (uscita) {
        if (auto *f = qobject_cast<QFileDevice *>(uscita)) f->flush();
    } else {
        inv.out << QString::fromUtf8(buffer.data());
    }
    if (r.esito == EsitoVerifica::ErroreDatabase) return inv.databaseError(r.errore);
    if (r.esito != EsitoVerifica::Completata) return tool::Faults;
    return r.contatori.errate > 0 ? tool::Faults : tool::Ok;
}
