/*
 * Moves a module's operation rows between the database table and the grid rows, and tells which
 * disposal operations belong to the landfill. leggi gives a flat list, distribuisci lays it over
 * grids that azzera has emptied and returns what found no place, daSalvare joins both into one
 * list again, and scrivi brings the table into line with it. The stored key ties the steps
 * together: it travels with its row, and a key absent from the list given to scrivi is reused for
 * an added row or deleted.
 */
#include "opRows.h"
#include "tracciato.h"
#include "recordset.h"
#include "modFunz.h"
#include "vb.h"

namespace oprows {

namespace {
void imposta(DbError *errore, const DbError &e)
{
    if (errore) *errore = e;
}

DbError erroreDi(Connection &cn, const QString &riserva)
{
    DbError e = cn.lastError();
    if (!e.isError()) e = DbError{1, riserva};
    return e;
}
} // namespace

const QList<int> &operazioniDiscarica()
{
    // The D operations the layout's MG disposal block has no slot for.
    static const QList<int> n = [] {
        QList<int> v;
        for (int k = 1; k <= tracciato::UltimaOperazioneD; ++k)
            if (!tracciato::smaltimentoMG(k)) v << k;
        return v;
    }();
    return n;
}

bool operazioneDiscarica(const QString &codice)
{
    // A code as the file writes it (the layout's one reading of an operation code).
    char lettera = 0;
    // The number alone is not enough: "R5" and "D5" both give 5, so the letter is tested too, and
    // 0 means no operation was read.
    const int n = tracciato::operazioneDi(QStringView(codice), &lettera);
    return n != 0 && lettera == 'D' && !tracciato::smaltimentoMG(n);
}

bool rigaDellaDiscarica(int posizione, const QString &codice)
{
    return (posizione == 2 || posizione == 3) && operazioneDiscarica(codice);
}

void azzera(QList<Griglia> &griglie)
{
    for (Griglia &g : griglie)
        for (Riga &r : g.righe) {
            r.qta = Value(::Currency());
            r.umi = Value(1);
            // Key and flag go with the quantity: a key left from an earlier load would make
            // daSalvare send the row out under that old stored row.
            r.chiave = 0;
            r.letta = false;
        }
}

QList<Operazione> distribuisci(QList<Griglia> &griglie, const QList<Operazione> &memorizzate)
{
    QList<Operazione> nonMostrate;
    // Addresses identify the rows taken; they hold because the loops below neither add nor remove
    // grid rows. Two stored rows of one code thus fill two grid rows of that code, or the second
    // is kept unshown.
    QList<const Riga *> prese;   // the rows a stored row went into
    for (const Operazione &op : memorizzate) {
        const QString codice = nullToStr(op.codice);
        bool mostrata = false;
        for (Griglia &g : griglie) {
            if (g.posizione != op.posizione) continue;
            for (Riga &r : g.righe) {
                if (!prese.contains(&r) && compareText(r.codice, codice) == 0) {
                    prese << &r;
                    r.qta = op.qta;
                    r.umi = op.umi;
                    r.chiave = op.chiave;
                    r.letta = true;
                    mostrata = true;
                    break;
                }
            }
            break;
        }
        if (!mostrata) {
            Operazione tenuta = op;
            tenuta.comeLetta = true;
            nonMostrate.append(tenuta);
        }
    }
    return nonMostrate;
}

QList<Operazione> daSalvare(const QList<Griglia> &griglie, const QList<Operazione> &nonMostrate)
{
    QList<Operazione> out;
    for (const Griglia &g : griglie)
        for (const Riga &r : g.righe) {
            // A stored row left as it was read stays, whatever it holds; a row of the user's
            // is stored with a quantity above 0.
            const bool comeLetta = r.comeLetta();
            // A stored 0 left untouched goes out, marked as read; a 0 typed by the user does not,
            // and its key is then free in scrivi.
            if (comeLetta || nullToCur(r.qta) > ::Currency())
                out.append(Operazione{g.posizione, strToNull(r.codice), r.qta, r.umi, r.chiave, comeLetta});
        }
    out << nonMostrate;
    return out;
}

bool leggi(Connection &cn, const Tabella &t, qint64 idModulo, QList<Operazione> &righe, DbError *errore)
{
    righe.clear();
    Recordset rs;
    // The key closes the ordering so that rows of equal position and code always come in the same
    // order, and so reach the same grid rows.
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %8 FROM %5 WHERE (%6 = ?) ORDER BY %1, %2, %7")
                            .arg(t.posizione, t.codice, t.qta, t.umi, t.tabella, t.colonnaModulo, t.chiave, t.chiave);
    if (!rs.open(cn, sql, {Value(idModulo)})) {
        imposta(errore, rs.lastError());
        return false;
    }
    // As stored: a position that is no whole number is no grid's (the row is kept, not shown).
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        qint64 posizione = -1;
        if (!interoEsatto(rs.field(t.posizione), &posizione)) posizione = -1;
        righe.append(Operazione{int(posizione), rs.field(t.codice), rs.field(t.qta), rs.field(t.umi), rs.field(t.chiave).toLong()});
    }
    return true;
}

bool scrivi(Connection &cn, const Tabella &t, qint64 idModulo, const QList<Operazione> &righe, DbError *errore)
{
    // The stored rows, to be written where they change (Recordset::setField).
    Recordset rs;
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE (%2 = ?) ORDER BY %3, %4, %1")
                            .arg(t.chiave, t.colonnaModulo, t.posizione, t.codice, t.qta, t.umi, t.tabella);
    if (!rs.openTable(cn, sql, {Value(idModulo)}, t.tabella, t.chiave)) {
        imposta(errore, rs.lastError());
        return false;
    }
    QList<qint64> chiavi;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) chiavi.append(rs.field(t.chiave).toLong());
    // The stored rows no row to store names: their keys, in stored order, go to the rows
    // added, the rest are deleted.
    QList<qint64> libere = chiavi;
    // Rows left as read count here too: a stored row missing from `righe`, even one no grid shows,
    // would have its key reused or be deleted.
    for (const Operazione &op : righe)
        if (op.chiave != 0) libere.removeAll(op.chiave);
    const auto fallita = [&](const QString &riserva) {
        DbError e = rs.lastError();
        if (!e.isError()) e = erroreDi(cn, riserva);
        imposta(errore, e);
        return false;
    };
    const auto valori = [&](const Operazione &op) {
        return rs.setField(t.posizione, Value(op.posizione)) && rs.setField(t.codice, op.codice) && rs.setField(t.qta, op.qta)
               && rs.setField(t.umi, op.umi);
    };
    for (const Operazione &op : righe) {
        if (op.comeLetta) continue;
        qint64 chiave = op.chiave;
        // With stored keys 10, 11, 12 and a list naming only 11, the first added row overwrites
        // row 10, a second would take 12; with no second, 12 is deleted below.
        if (chiave == 0 && !libere.isEmpty()) chiave = libere.takeFirst();
        if (chiave != 0) {
            rs.MoveFirst();
            if (!rs.Find(t.chiave, Value(chiave))) {
                imposta(errore, DbError{1, QStringLiteral("Riga della tabella %1 non più presente.").arg(t.tabella)});
                return false;
            }
            if (!valori(op) || !rs.Update()) return fallita(QStringLiteral("Riga non aggiornata nella tabella %1.").arg(t.tabella));
            continue;
        }
        // Only an added row needs the module's id: the rows updated above were selected by it.
        rs.AddNew();
        if (!rs.setField(t.colonnaModulo, Value(idModulo)) || !valori(op) || !rs.Update())
            return fallita(QStringLiteral("Riga non aggiunta alla tabella %1.").arg(t.tabella));
    }
    for (const qint64 k : libere) {
        rs.MoveFirst();
        // A row already gone is what the deletion wanted, so it is passed over, whereas a missing
        // row to update is an error.
        if (!rs.Find(t.chiave, Value(k))) continue;
        if (!rs.Delete()) return fallita(QStringLiteral("Riga non eliminata dalla tabella %1.").arg(t.tabella));
    }
    return true;
}

} // namespace oprows
