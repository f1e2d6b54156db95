#include "esportaTool.h"
#include "dbClass.h"
#include "expRun.h"
#include "qubClass.h"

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
    DbError err;
    rq.ids = dichiarazioniDaEsportare(inv.data->qubCnn, false, richiesti, &err);
    if (err.isError()) {
        inv.message(QStringLiteral("Esportazione non eseguita: ") + err.message);
        return tool::Faults;
    }
    const EsitoEsportazione e = esegui(inv.data->qubCnn, rq);
    for (const QString &a : e.avvisi) inv.message(a);
    if (e.stato != Stato::Completata) {
        inv.message(e.messaggio);
        return tool::Faults;
    }
    inv.out << QStringLiteral("dichiarazioni %1").arg(e.scritte.size()) << Qt::endl;
    inv.out << QStringLiteral("record %1").arg(e.totale) << Qt::endl;
    for (int i = 0; i < NumeroTipi; ++i)
        inv.out << QString::fromLatin1(nomeTipo(i)) << ' ' << e.conteggi[size_t(i)] << Qt::endl;
    return tool::Ok;
}
