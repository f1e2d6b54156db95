#include "importaTool.h"
#include "dbClass.h"
#include "cacheImportazione.h"
#include "impRun.h"
#include "controlloFile.h"
#include "qubClass.h"
#include "toolrun.h"
#include "fileSicuri.h"

int importaTool(tool::Invocation &inv)
{
    using namespace importa;
using namespace lettura;
using namespace controllo;
    const QString file = inv.operands.value(0);
    const int anno = inv.settings ? inv.settings->AnnoDichiarazione() : 2025;
    // The reference lists the fields are checked against, read once; the run looks its
    // countries up in the same lists.
    CacheImportazione cache;
    // Read first, so that a database that cannot be read is told as every subcommand
    // tells it.
    DbError lettura;
    if (!cache.riferimenti(inv.data->qubCnn, &lettura)) return inv.databaseError(lettura);
    const EsitoVerifica v = verificaFile(inv.data->qubCnn, file, anno, cache);
    if (!v.erroreRiferimenti.isEmpty()) {
        inv.message(msgErroreRiferimenti(v.erroreRiferimenti));
        return tool::Faults;
    }
    if (!v.aperto) {
        inv.message(msgErroreApertura() + u' ' + file);
        if (!v.motivo.isEmpty()) inv.message(v.motivo);
        return tool::Usage;
    }
    inv.out << testoEsito(v) << Qt::endl;
    if (!v.superato) {
        if (const QString d = testoDettaglio(v); !d.isEmpty()) inv.out << d << Qt::endl;
        if (v.controlloDiverso) inv.out << msgNonGenerato() << Qt::endl;
        return tool::Faults;
    }
    inv.out << QStringLiteral("Dichiarazioni contenute nel file da importare: %1").arg(v.dichiarazioni) << Qt::endl;
    if (v.controlloDiverso) inv.out << msgNonGenerato() << Qt::endl;
    if (inv.has(QStringLiteral("check-only"))) return tool::Ok;

    const EsitoImportazione e = importaFile(inv.data->qubCnn, file, anno, &v, {}, &cache);
    switch (e.stato) {
    case StatoRun::Terminata:
        inv.out << QStringLiteral("Dichiarazioni importate: %1").arg(e.importate) << Qt::endl;
        inv.out << QStringLiteral("Dichiarazioni scartate perché già presenti: %1").arg(e.scartate) << Qt::endl;
        return tool::Ok;
    case StatoRun::ErroreDb:
        if (fileSicuri::fileInUso(e.errore)) {
            // The database in use by another program, told as every subcommand tells it; then,
            // when the run had begun reading the file, what it imported before.
            const int rc = inv.databaseError(e.errore);
            if (e.rigaErrore > 0) inv.message(e.messaggio.section(QLatin1Char('\r'), 1));
            return rc;
        }
        // The run's own report (the line, what was imported before it), the exit code the
        // cause's, as everywhere.
        inv.message(e.messaggio);
        return e.errore.isError() ? tool::esitoGuasto(e.errore) : int(tool::Faults);
    case StatoRun::FileRifiutato:
        inv.message(e.messaggio);
        return tool::Faults;
    case StatoRun::FileModificato:
        inv.message(msgModificato());
        return tool::Faults;
    case StatoRun::ErroreApertura:
        inv.message(msgErroreApertura() + u' ' + file);
        if (!e.messaggio.isEmpty()) inv.message(e.messaggio);
        return tool::Usage;
    case StatoRun::Interrotta:
        inv.message(msgInterrotta());
        return tool::Faults;
    }
    return tool::Faults;
}
