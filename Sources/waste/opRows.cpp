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
            r.qta = ::Currency();
            r.umi = 1;
        }
}

void distribuisci(QList<Griglia> &griglie, const QList<Operazione> &memorizzate)
{
    for (const Operazione &op : memorizzate) {
        const QString codice = nullToStr(op.codice);
        for (Griglia &g : griglie) {
            if (g.posizione != op.posizione) continue;
            for (Riga &r : g.righe) {
                if (compareText(r.codice, codice) == 0) {
                    r.qta = op.qta;
                    r.umi = op.umi;
                    break;
                }
            }
            break;
        }
    }
}

QList<Operazione> daSalvare(const QList<Griglia> &griglie)
{
    QList<Operazione> out;
    for (const Griglia &g : griglie)
        for (const Riga &r : g.righe)
            if (r.qta > ::Currency()) out.append(Operazione{g.posizione, strToNull(r.codice), r.qta, r.umi});
    return out;
}

bool leggi(Connection &cn, const Tabella &t, qint64 idModulo, QList<Operazione> &righe, DbError *errore)
{
    righe.clear();
    Recordset rs;
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE (%6 = ?) ORDER BY %1, %2, %7")
                            .arg(t.posizione, t.codice, t.qta, t.umi, t.tabella, t.colonnaModulo, t.chiave);
    if (!rs.open(cn, sql, {Value(idModulo)})) {
        imposta(errore, rs.lastError());
        return false;
    }
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        righe.append(Operazione{int(nullToLng(rs.field(t.posizione))), rs.field(t.codice), nullToCur(rs.field(t.qta)),
                                int(nullToLng(rs.field(t.umi)))});
    return true;
}

bool scrivi(Connection &cn, const Tabella &t, qint64 idModulo, const QList<Operazione> &righe, DbError *errore)
{
    // The stored rows in the order they are reused.
    QList<qint64> chiavi;
    {
        Recordset rs;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = ?) ORDER BY %4, %5, %1")
                                .arg(t.chiave, t.tabella, t.colonnaModulo, t.posizione, t.codice);
        if (!rs.open(cn, sql, {Value(idModulo)})) {
            imposta(errore, rs.lastError());
            return false;
        }
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) chiavi.append(rs.field(t.chiave).toLong());
    }
    const QString aggiorna = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE (%6 = ?)")
                                 .arg(t.tabella, t.posizione, t.codice, t.qta, t.umi, t.chiave);
    const QString aggiungi = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                                 .arg(t.tabella, t.colonnaModulo, t.posizione, t.codice, t.qta, t.umi);
    const QString elimina = QStringLiteral("DELETE FROM %1 WHERE (%2 = ?)").arg(t.tabella, t.chiave);
    int k = 0;
    for (const Operazione &op : righe) {
        if (k < chiavi.size()) {
            int cambiate = 0;
            if (!cn.exec(aggiorna, {Value(op.posizione), op.codice, Value(op.qta), Value(op.umi), Value(chiavi.at(k))},
                         &cambiate)) {
                imposta(errore, erroreDi(cn, QStringLiteral("Riga non aggiornata nella tabella %1.").arg(t.tabella)));
                return false;
            }
            if (cambiate != 1) {
                imposta(errore, DbError{1, QStringLiteral("Riga della tabella %1 non più presente.").arg(t.tabella)});
                return false;
            }
        } else if (!cn.exec(aggiungi, {Value(idModulo), Value(op.posizione), op.codice, Value(op.qta), Value(op.umi)})) {
            imposta(errore, erroreDi(cn, QStringLiteral("Riga non aggiunta alla tabella %1.").arg(t.tabella)));
            return false;
        }
        ++k;
    }
    for (; k < chiavi.size(); ++k) {
        if (!cn.exec(elimina, {Value(chiavi.at(k))})) {
            imposta(errore, erroreDi(cn, QStringLiteral("Riga non eliminata dalla tabella %1.").arg(t.tabella)));
            return false;
        }
    }
    return true;
}

} // namespace oprows
