/*
 * Checks an MG module held as mgValori and stores it, with no window involved. The table and
 * column names of an mgTabelle are spliced into the SQL text, while the values travel as bound
 * parameters, so names and values must be listed in the same order. controllaMG stops at the first
 * broken rule; salvaMG does not call it, so the caller has to check first. salvaMG takes its
 * columns from colonneMG, writes the module row, then the operation rows under that row's key, and
 * commits last.
 */
#include "mgRecords.h"
#include "regoleFinestre.h"
#include "modFunz.h"

// ------------------------------------------------------------------- table set

mgTabelle mgTabelle::rif()
{
    // Only the names that differ between families are set here; the quantity, unit and class
    // columns keep the defaults of the struct.
    mgTabelle t;
    t.tabellaModulo = QStringLiteral("ModRif");
    t.chiaveModulo = QStringLiteral("mrID");
    t.colonneGenitore = {QStringLiteral("RifID")};
    t.tipoModulo = 4;
    t.righe.tabella = QStringLiteral("RecRif");
    t.righe.chiave = QStringLiteral("rrID");
    t.righe.colonnaModulo = QStringLiteral("mrID");
    return t;
}

// For rif() the list starts mrID, RifID, tipoMod and goes on with the ten value columns.
// MG_SP::descrittoreMG looks up colonnaTipo in it to place a column of its own, so that name has
// to stay in the list.
QStringList mgTabelle::colonneModulo() const
{
    QStringList c{chiaveModulo};
    c << colonneGenitore << colonnaTipo << qtaMod << umiMod << qtaSmalt << umiSmalt << qtaDep << umiDep << discDep
      << qta191 << umi191 << disc191;
    return c;
}

QString mgTabelle::sqlModuli(const QStringList &altre, const QString &ordine) const
{
    QStringList colonne = colonneModulo();
    // A further column already in the list is skipped whatever its case, so no column is read
    // twice.
    for (const QString &a : altre)
        if (!colonne.contains(a, Qt::CaseInsensitive)) colonne << a;
    QStringList filtro;
    // One placeholder per parent column, then one for the kind: rif() gives "RifID = ? AND tipoMod
    // = ?". parametriModuli binds in this same order, so the two change together.
    for (const QString &g : colonneGenitore) filtro << QStringLiteral("%1 = ?").arg(g);
    filtro << QStringLiteral("%1 = ?").arg(colonnaTipo);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                      .arg(colonne.join(QStringLiteral(", ")), tabellaModulo, filtro.join(QStringLiteral(" AND ")));
    if (!ordine.isEmpty()) sql += QLatin1Char(' ') + ordine;
    return sql;
}

Params mgTabelle::parametriModuli(const Params &genitore) const
{
    Params p = genitore;
    p << Value(tipoModulo);
    return p;
}

// ------------------------------------------------------------------ landfill classes

int tipoDiscarica(const mgClassi &caselle)
{
    // The lowest ticked box wins: {false, true, true} gives 7, and no box gives 0.
    for (int k = 0; k < 3; ++k)
        if (caselle[size_t(k)]) return 6 + k;
    return 0;
}

mgClassi caselleDiscarica(qint64 classe)
{
    mgClassi c{};
    // At most one box comes out ticked: class 7 gives {false, true, false}. A class outside 6 to 8
    // gives three empty boxes, which tipoDiscarica would turn back into 0; mgValori::discDep and
    // disc191 exist to carry such a value through a save.
    for (int k = 0; k < 3; ++k) c[size_t(k)] = classe == 6 + k;
    return c;
}

// ------------------------------------------------------------------------ check

namespace mgTesti {
const QString attenzione = QStringLiteral("Attenzione,\r");
// The texts of the windows' rules (regoleFinestre.h), the same for the MG module of
// every sheet.
using regole::Prova;
const QString senzaClasse = regole::messaggio(regole::Tabella::ModRif, "qtaDep", Prova::ClasseDiscarica);
const QString senzaClasse191 = regole::messaggio(regole::Tabella::ModRif, "qta191", Prova::ClasseDiscarica);
const QString senzaQuantita = regole::messaggio(regole::Tabella::ModRif, "discDep", Prova::QuantitaDiscarica);
QString nessunaQuantita(bool memorizzato)
{
    return memorizzato ? regole::messaggio(regole::Tabella::ModRif, "qtaMod", Prova::Gestione) : regole::gestioneNuovo();
}
} // namespace mgTesti

namespace {
mgEsitoControllo rifiuto(const QString &testo, int scheda, int campo)
{
    return mgEsitoControllo{false, mgTesti::attenzione + testo, scheda, campo};
}
} // namespace

namespace {
// A quantity as the window holds it: none (0, Null), above 0, or a value held as read that
// is no quantity (neither, for the window's rules: the verification tells it).
enum class Stato { Zero, Positiva, Altro };
// Failure to convert is tested before the amount, because q means nothing when ok is false.
// Whatever converts but is not above zero, a negative amount included, counts as Zero.
Stato stato(const Value &v)
{
    bool ok = true;
    const ::Currency q = nullToCur(v, &ok);
    if (!ok) return Stato::Altro;
    return q > ::Currency() ? Stato::Positiva : Stato::Zero;
}
// A class held as read (not one of the boxes') is no missing class.
bool classe(const mgClassi &caselle, const std::optional<Value> &letta)
{
    // A ticked box settles it, and the value held as read is looked at only when no box is ticked.
    if (tipoDiscarica(caselle) != 0) return true;
    qint64 n = 0;
    // With no box ticked, Null and an exact 0 mean no class. A held 9, or a value that is no whole
    // number, counts as a class.
    return letta && !letta->isNull() && !(interoEsatto(*letta, &n) && n == 0);
}
} // namespace

mgEsitoControllo controllaMG(const mgValori &v, bool memorizzato)
{
    bool quantita = false;
    // Landfill in the year and its class.
    const Stato dep = stato(v.qtaDep);
    const bool classeDep = classe(v.classiDep, v.discDep);
    // Example: 5 t with no box ticked is refused here, with tab 1 and field 0. A quantity in state
    // Altro passes both this test and the next, since neither rule can judge it.
    if (dep == Stato::Positiva && !classeDep) return rifiuto(mgTesti::senzaClasse, 1, 0);
    if (dep == Stato::Zero && classeDep) return rifiuto(mgTesti::senzaQuantita, 1, 0);
    // A quantity that gets this far is either positive with its class or a value held as read, and
    // both satisfy the last rule.
    if (dep != Stato::Zero) quantita = true;
    // The same under article 191.
    const Stato d191 = stato(v.qta191);
    const bool classe191 = classe(v.classi191, v.disc191);
    if (d191 == Stato::Positiva && !classe191) return rifiuto(mgTesti::senzaClasse191, 2, 1);
    if (d191 == Stato::Zero && classe191) return rifiuto(mgTesti::senzaQuantita, 2, 1);
    if (d191 != Stato::Zero) quantita = true;
    // At least one quantity: landfill, stock, or an operation (a value held as read is one).
    if (quantita || stato(v.qtaMod) != Stato::Zero || stato(v.qtaSmalt) != Stato::Zero || !v.altre.isEmpty()) return {};
    // The grids are searched only when nothing else counted; the first row whose quantity is not
    // Zero is enough.
    for (const oprows::Griglia &g : v.griglie)
        for (const oprows::Riga &r : g.righe)
            if (stato(r.qta) != Stato::Zero) return {};
    // No single field is at fault here, so neither a tab nor a field is named.
    return rifiuto(mgTesti::nessunaQuantita(memorizzato), -1, -1);
}

// ------------------------------------------------------------------------- save

QList<QPair<QString, Value>> colonneMG(const mgTabelle &t, const mgValori &v)
{
    // Each column stands beside its value, so the order of the pairs is free. A value held as read
    // takes precedence over the default unit 2 and over the boxes, so a class the boxes cannot
    // show is written back unchanged.
    return {
        {t.qtaDep, v.qtaDep},     {t.umiDep, v.umiDep.value_or(Value(2))}, {t.discDep, v.discDep.value_or(Value(tipoDiscarica(v.classiDep)))},
        {t.qta191, v.qta191},     {t.umi191, v.umi191.value_or(Value(2))}, {t.disc191, v.disc191.value_or(Value(tipoDiscarica(v.classi191)))},
        {t.qtaMod, v.qtaMod},     {t.umiMod, v.umiMod},
        {t.qtaSmalt, v.qtaSmalt}, {t.umiSmalt, v.umiSmalt},
    };
}

namespace {
// Falls back to the given text when the connection reports no error, so that a failed step still
// returns a reason.
DbError erroreDi(Connection &cn, const QString &riserva)
{
    DbError e = cn.lastError();
    if (!e.isError()) e = DbError{1, riserva};
    return e;
}
} // namespace

mgEsitoSalvataggio salvaMG(Connection &cn, const mgTabelle &t, qint64 idModulo, const Params &genitore,
                           const QList<QPair<QString, Value>> &altre, const mgValori &v)
{
    mgEsitoSalvataggio esito;
    // The result keeps the key passed in until the commit succeeds, so a failed insert still
    // returns id 0.
    esito.id = idModulo;
    if (!cn.isOpen()) {
        esito.errore = DbError{1, QStringLiteral("Nessun archivio aperto per il salvataggio.")};
        return esito;
    }
    // The parent values are needed only for an insert, where their number must match the parent
    // columns or the placeholders would not line up. An update finds its row by key alone.
    if (idModulo == 0 && genitore.size() != t.colonneGenitore.size()) {
        esito.errore = DbError{1, QStringLiteral("Scheda del modulo non indicata.")};
        return esito;
    }
    // The returns below that come before the commit leave the transaction uncommitted, which
    // undoes what was written so far.
    Transaction tr(cn);
    if (!tr.active()) {
        esito.errore = erroreDi(cn, QStringLiteral("Transazione non avviata."));
        return esito;
    }
    QList<QPair<QString, Value>> colonne = colonneMG(t, v);
    colonne << altre;
    QStringList nomi;
    Params valori;
    // Names and values are split into two lists that keep the same order; both statements below
    // rely on it.
    for (const auto &c : colonne) {
        nomi << c.first;
        valori << c.second;
    }
    qint64 id = idModulo;
    if (idModulo == 0) {
        // Names and parameters are put together in parallel: parents, kind, then the values. For
        // rif() with one extra column that makes 1 + 1 + 10 + 1 = 13 of each.
        QStringList tutte = t.colonneGenitore;
        tutte << t.colonnaTipo << nomi;
        Params tutti = genitore;
        tutti << Value(t.tipoModulo) << valori;
        QStringList segni;
        for (int i = 0; i < tutte.size(); ++i) segni << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(t.tabellaModulo, tutte.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
        if (!cn.exec(sql, tutti)) {
            esito.errore = erroreDi(cn, QStringLiteral("Modulo non aggiunto alla tabella %1.").arg(t.tabellaModulo));
            return esito;
        }
        // The new key is read straight after the insert, before the operation rows add keys of
        // their own.
        id = cn.lastInsertRowId();
    } else {
        QStringList assegna;
        for (const QString &n : nomi) assegna << QStringLiteral("%1 = ?").arg(n);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE (%3 = ?)")
                                .arg(t.tabellaModulo, assegna.join(QStringLiteral(", ")), t.chiaveModulo);
        Params p = valori;
        // The key is bound last because its placeholder, in the WHERE clause, follows those of the
        // SET list.
        p << Value(idModulo);
        int cambiate = 0;
        if (!cn.exec(sql, p, &cambiate)) {
            esito.errore = erroreDi(cn, QStringLiteral("Modulo non aggiornato nella tabella %1.").arg(t.tabellaModulo));
            return esito;
        }
        // An UPDATE that matches no row still succeeds as a statement, so the count is what shows
        // that the module has been deleted meanwhile.
        if (cambiate != 1) {
            esito.errore = DbError{1, QStringLiteral("Il modulo non è più presente nella tabella %1.").arg(t.tabellaModulo)};
            return esito;
        }
    }
    DbError e;
    // The operation rows come after the module row because they need its key, which for a new
    // module exists only now. The stored rows no grid shows are passed along with those of the
    // grids.
    if (!oprows::scrivi(cn, t.righe, id, oprows::daSalvare(v.griglie, v.altre), &e)) {
        esito.errore = e;
        return esito;
    }
    if (!tr.commit()) {
        esito.errore = erroreDi(cn, QStringLiteral("Salvataggio non confermato dall'archivio."));
        // A refused commit can leave the transaction open, so it is closed here explicitly, after
        // the error has been read.
        cn.rollback();
        return esito;
    }
    esito.scritto = true;
    esito.id = id;
    return esito;
}
