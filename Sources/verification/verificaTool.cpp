#include "verificaTool.h"
#include "cp1252.h"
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

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RapportoVerifica rapporto(&buffer);
    rapporto.scriviBanner();
    const RisultatoVerifica r = eseguiVerifica(inv.data->qubCnn, rapporto, p);
    mostraErroreVerifica(r);

    // The report's own bytes (Windows-1252, CR LF) on standard output.
    inv.out.flush();
    if (QIODevice *dev = inv.out.device()) {
        dev->write(buffer.data());
        if (auto *f = qobject_cast<QFileDevice *>(dev)) f->flush();
    } else {
        inv.out << fromCp1252(buffer.data());
    }
    if (r.esito != EsitoVerifica::Completata) return tool::Faults;
    return r.contatori.errate > 0 ? tool::Faults : tool::Ok;
}
