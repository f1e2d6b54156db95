/*
 * Reads one declaration into memory with one prepared statement per table, each taking saID as its
 * single parameter however deep the table hangs. A prepara must have succeeded before carica,
 * which uses the statements without checking that they exist.
 */
#include "caricatore.h"
#include "comando.h"

namespace modello {

// ---- Caricatore -----------------------------------------------------------------------------

Caricatore::Caricatore() = default;
// Defined here because destroying the statements needs the complete Comando, which the header only
// declares.
Caricatore::~Caricatore() = default;

bool Caricatore::prepara(Connection &cn, const Schemi &s, QString *errore)
{
    DbError e;
    if (prepara(cn, s, &e)) return true;
    if (errore) *errore = e.message;
    return false;
}

bool Caricatore::prepara(Connection &cn, const Schemi &, DbError *errore)
{
    for (int t = 0; t < NumeroTavole; ++t) {
        const DefTavola &d = defTavola(t);
        const QString T = QLatin1String(d.nome);
        QString sql;
        if (d.tavolaPadre < 0) {
            sql = QStringLiteral("SELECT * FROM %1 WHERE saID = ?").arg(T);
        } else if (d.tavolaPadre == SezAnag) {
            sql = QStringLiteral("SELECT * FROM %1 WHERE saID = ?").arg(T);
        } else {
            // The rows of the sheets (or of the modules of the sheets) of the declaration.
            const DefTavola &p = defTavola(d.tavolaPadre);
            // Only the upper table has saID, so the row is joined to its parent by the parent's
            // key.
            QString da = QStringLiteral("%1 INNER JOIN %2 ON %1.%3 = %2.%4").arg(T, QLatin1String(p.nome), QLatin1String(d.padre),
                                                                                  QLatin1String(p.chiave));
            QString foglio = QLatin1String(p.nome);
            // One more level is climbed and no further: the table reached here must carry saID
            // itself.
            if (p.tavolaPadre != SezAnag) {
                const DefTavola &n = defTavola(p.tavolaPadre);
                da = QStringLiteral("(%1) INNER JOIN %2 ON %3.%4 = %2.%5")
                         .arg(da, QLatin1String(n.nome), QLatin1String(p.nome), QLatin1String(p.padre), QLatin1String(n.chiave));
                foglio = QLatin1String(n.nome);
            }
            // Only the table's own columns are selected; those of the joined parents would
            // otherwise end up in the row.
            sql = QStringLiteral("SELECT %1.* FROM %2 WHERE %3.saID = ?").arg(T, da, foglio);
        }
        c_[size_t(t)] = std::make_unique<Comando>();
        if (!c_[size_t(t)]->prepara(cn, sql)) {
            if (errore) *errore = c_[size_t(t)]->errore();
            return false;
        }
    }
    return true;
}

bool Caricatore::carica(qint64 saID, Dichiarazione &d, DbError *errore)
{
    // Nothing of an earlier declaration survives, but after a failure the tables read so far
    // remain.
    d.svuota();
    const Params p = {Value(saID)};
    for (int t = 0; t < NumeroTavole; ++t) {
        // A table's rows hang from its parent's rows of this declaration (the tables come
        // parent first): without them there are none to read.
        const int padre = defTavola(t).tavolaPadre;
        Q_ASSERT(padre < t);
        if (padre > SezAnag && d[padre].righe() == 0) continue;
        Comando &c = *c_[size_t(t)];
        if (!c.esegui(p)) {
            if (errore) *errore = c.errore();
            return false;
        }
        Tabella &tab = d[t];
        while (c.prossima()) tab.leggi(c);
        // The loop ends both at the last row and on a failure; only the error tells them apart.
        if (c.errore().isError()) {
            if (errore) *errore = c.errore();
            return false;
        }
        // This counts as success, so the caller recognises a missing declaration by SezAnag having
        // no rows.
        if (t == SezAnag && tab.righe() == 0) return true;   // no such declaration
    }
    return true;
}

int Caricatore::esecuzioni() const
{
    int n = 0;
    for (const auto &c : c_)
        if (c) n += c->esecuzioni();
    return n;
}

} // namespace modello
