/*
 * Builds the list of waste codes a module window offers for one sheet, and writes or deletes that
 * sheet with its rows. The readers fill lists from SQL, then unisci joins leggiCodici with
 * leggiModuli, and unisciRicevuti joins leggiRicevuti with leggiConModuli; daSelezionare picks the
 * item to show from the result. The merging functions touch no database, and nothing is kept
 * between calls. Table and column names come from the Famiglia and are spliced into the SQL text,
 * while ids, codes and quantities are bound as parameters.
 */
#include "codiciModulo.h"
#include "dbbuild.h"
#include "recordset.h"
#include "modFunz.h"
#include <QStringList>

namespace codicimod {

const QString testoNessunRifiuto = QStringLiteral("Nessun rifiuto trovato.");
// Besides being shown, this text is the mark by which unisciRicevuti recognises an item it added
// itself, so no real description may equal it.
const QString testoNonTrovato = QStringLiteral("*** Rifiuto non trovato o con quantità a zero nella scheda padre ***");

// Merges two lists in one pass, so both must be sorted by code in ascending order, as the readers'
// ORDER BY gives them. With codes 150101, 170405 and modules for 150101 (sum 12) and 200301, the
// result is 150101 immaginePresente, 170405 immagineNessuna, 200301 immagineMancante.
QList<Voce> unisci(const QList<Codice> &codici, const QList<ConModuli> &moduli, Regola regola)
{
    QList<Voce> voci;
    int i = 0, j = 0;
    while (i < codici.size() || j < moduli.size()) {
        // The codes are used up: what is left in moduli has modules but no entry in the list, so
        // it is still shown, marked as missing.
        if (i >= codici.size()) {
            voci.append({moduli.at(j).codice, moduli.at(j).descrizione, immagineMancante});
            ++j;
        } else if (j >= moduli.size()) {
            voci.append({codici.at(i).codice, codici.at(i).descrizione, immagineNessuna});
            ++i;
        } else if (QString::compare(codici.at(i).codice, moduli.at(j).codice) <= 0) {
            // An equal code enters this branch too, and both indexes then advance, so a code with
            // modules gives one item and not two.
            Voce v{codici.at(i).codice, codici.at(i).descrizione, immagineNessuna};
            if (codici.at(i).codice == moduli.at(j).codice) {
                const Value &s = moduli.at(j).somma;
                // A SUM over no rows is null, not zero. Under Presenza a row with quantity 0
                // therefore still counts as present, while under the other rule the same 0 gives
                // immagineMancante.
                if (regola == Regola::Presenza)
                    v.immagine = s.isNull() ? immagineMancante : immaginePresente;
                else
                    v.immagine = nullToCur(s).isZero() ? immagineMancante : immaginePresente;
                ++j;
            }
            voci.append(v);
            ++i;
        } else {
            // The module's code sorts before the next listed code, so the list can no longer
            // contain it.
            voci.append({moduli.at(j).codice, moduli.at(j).descrizione, immagineMancante});
            ++j;
        }
    }
    // A code listed twice gives one item (the first description).
    QList<Voce> uniche;
    // Keeping the first of equal codes also keeps the right picture: in the merge the first one
    // met its modules, and a repeat after it was given immagineNessuna or immagineMancante.
    for (const Voce &v : voci) {
        bool gia = false;
        for (const Voce &u : uniche) gia = gia || u.codice == v.codice;
        if (!gia) uniche.append(v);
    }
    return uniche;
}

QString Voce::testo() const
{
    if (!conGruppo) return codice;
    // Group 1 is the public one; every other value, 0 included, reads as private.
    return codice + (gruppo == 1 ? QStringLiteral(" da sup. pubblica") : QStringLiteral(" da sup. privata"));
}

// Items are matched by chiave(), with the group set beforehand. Received 150101 and 170405 with
// modules for 170405 and 200301 give 150101 immagineNessuna, 170405 immaginePresente, and 200301
// appended last as an orphan with immagineMancante. The received codes keep their order; the
// orphans follow them, so the whole list need not be sorted.
QList<Voce> unisciRicevuti(const QList<Codice> &ricevuti, const QList<Codice> &conModuli)
{
    QList<Voce> voci;
    for (const Codice &c : ricevuti) {
        Voce v{c.codice, c.descrizione, immagineNessuna};
        v.conGruppo = c.conGruppo;
        v.gruppo = c.gruppo;
        bool doppia = false;
        for (const Voce &u : voci) doppia = doppia || u.chiave() == v.chiave();
        if (!doppia) voci.append(v);
    }
    for (const Codice &m : conModuli) {
        Voce cercata{m.codice, QString(), immagineNessuna};
        cercata.conGruppo = m.conGruppo;
        cercata.gruppo = m.gruppo;
        bool trovato = false;
        for (Voce &v : voci)
            if (v.chiave() == cercata.chiave()) {
                // An orphan added by an earlier turn of this loop can be met again if conModuli
                // repeats its key; it must keep immagineMancante.
                if (v.descrizione != testoNonTrovato) v.immagine = immaginePresente;
                trovato = true;
            }
        if (!trovato) {
            cercata.descrizione = testoNonTrovato;
            cercata.immagine = immagineMancante;
            // The flag keeps daSelezionare from choosing this item by its remembered key.
            cercata.orfana = true;
            voci.append(cercata);
        }
    }
    return voci;
}

// The same pairing by bare code, without groups. A received code given twice stays as two items,
// and both get the picture when the code has modules.
QList<Voce> listaRicevuti(const QList<Codice> &ricevuti, const QStringList &codiciConModuli)
{
    QList<Voce> voci;
    for (const Codice &c : ricevuti) voci.append({c.codice, c.descrizione, immagineNessuna});
    for (const QString &m : codiciConModuli) {
        bool trovato = false;
        for (Voce &v : voci)
            if (v.codice == m) {
                v.immagine = immaginePresente;
                trovato = true;
            }
        if (!trovato) {
            Voce v{m, testoNonTrovato, immagineMancante};
            v.orfana = true;
            voci.append(v);
        }
    }
    return voci;
}

// Returns -1 for an empty list, otherwise always a valid index. An orphan is never matched by key,
// but the fallback to item 0 can still land on one when the list holds nothing else.
int daSelezionare(const QList<Voce> &voci, const QString &chiave)
{
    if (voci.isEmpty()) return -1;
    for (int i = 0; i < voci.size(); ++i)
        if (!voci.at(i).orfana && voci.at(i).chiave() == chiave) return i;
    return 0;
}

namespace {
// Shared by the readers below: riga is called once for each row, with the recordset standing on
// it. A query that cannot be opened returns false with the reason in errore, so the caller can
// tell it from a query without rows, which returns true.
bool leggi(Connection &cn, const QString &sql, const Params &p, const std::function<void(const Recordset &)> &riga, DbError *errore)
{
    Recordset rs;
    if (!rs.open(cn, sql, p)) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) riga(rs);
    return true;
}
} // namespace

// Three sources are possible: the catalogue alone, the catalogue joined with the sheet's own
// codes, or the sheet's codes alone. Each one is ordered by code because unisci depends on it.
bool leggiCodici(Connection &cn, const Famiglia &f, int idScheda, int codType, bool tutti, QList<Codice> &righe,
                 DbError *errore)
{
    righe.clear();
    const auto prendi = [&](const Recordset &rs) { righe.append({nullToStr(rs.field(0)), nullToStr(rs.field(1))}); };
    // Here the descriptions come from Codici itself and the sheet is not consulted, so idScheda
    // plays no part. Null and empty codes, and the one made of a lone double quote, are left out.
    if (tutti && !f.catalogoConRifiuti)
        return leggi(cn, QStringLiteral("SELECT DISTINCT codAlfa, codDesc FROM Codici WHERE codType = ? AND codAlfa <> ? "
                                        "AND codAlfa IS NOT NULL AND codAlfa <> '' ORDER BY codAlfa"),
                     {Value(codType), Value(QStringLiteral("\""))}, prendi, errore);
    // Has no ORDER BY of its own, since in a UNION the ordering can stand only once, at the end;
    // both uses below append it. The inner join drops codes that Rifiuti does not hold.
    const QString sheet = QStringLiteral("SELECT DISTINCT %1.rifCod AS Codice, Rifiuti.rifDesc FROM %1 INNER JOIN Rifiuti ON "
                                         "%1.rifCod = Rifiuti.rifCod WHERE %1.%2 = ?")
                              .arg(f.tabellaRighe, f.colonnaScheda);
    // UNION removes equal rows, so a code both in the catalogue and on the sheet comes once. The
    // parameters follow the order of the question marks: first the catalogue's type, then the
    // sheet.
    if (tutti)
        return leggi(cn, QStringLiteral("SELECT DISTINCT Codici.codAlfa AS Codice, Rifiuti.rifDesc FROM Codici INNER JOIN Rifiuti ON "
                                        "Codici.codAlfa = Rifiuti.rifCod WHERE Codici.codType = ? UNION ") +
                             sheet + QStringLiteral(" ORDER BY Codice"),
                     {Value(codType), Value(idScheda)}, prendi, errore);
    return leggi(cn, sheet + QStringLiteral(" ORDER BY Codice"), {Value(idScheda)}, prendi, errore);
}

// Gives one row per code having modules of this tipoMod, with the total quantity of that code on
// the sheet. The LEFT JOIN keeps codes unknown to Rifiuti, whose modules would otherwise vanish
// from the list. The sum is passed on as a raw Value because unisci must tell null from zero.
bool leggiModuli(Connection &cn, const Famiglia &f, int idScheda, int tipoMod, QList<ConModuli> &righe, DbError *errore)
{
    righe.clear();
    const QString sql =
        QStringLiteral("SELECT M.rifCod, Rifiuti.rifDesc, (SELECT SUM(R.qta) FROM %2 R WHERE R.%3 = M.%3 AND R.rifCod = M.rifCod) "
                       "AS totQta FROM %1 M LEFT JOIN Rifiuti ON M.rifCod = Rifiuti.rifCod WHERE M.%3 = ? AND M.tipoMod = ? "
                       "GROUP BY M.rifCod, Rifiuti.rifDesc ORDER BY M.rifCod")
            .arg(f.tabellaModuli, f.tabellaRighe, f.colonnaScheda);
    return leggi(cn, sql, {Value(idScheda), Value(tipoMod)},
                 [&](const Recordset &rs) { righe.append({nullToStr(rs.field(0)), nullToStr(rs.field(1)), rs.field(2)}); }, errore);
}

bool leggiRicevuti(Connection &cn, const Famiglia &f, int idScheda, QList<Codice> &righe, DbError *errore)
{
    righe.clear();
    // With groups, Posizione is part of the DISTINCT, so a code received from both kinds of source
    // gives two entries, one per group.
    const bool gruppi = !f.colonnaGruppo.isEmpty();
    const QString sql = gruppi ? QStringLiteral("SELECT DISTINCT R.rifCod, Rifiuti.rifDesc, R.Posizione FROM %1 R INNER JOIN Rifiuti ON "
                                                "R.rifCod = Rifiuti.rifCod WHERE R.%2 = ?%3 ORDER BY R.rifCod, R.Posizione")
                               : QStringLiteral("SELECT DISTINCT R.rifCod, Rifiuti.rifDesc FROM %1 R INNER JOIN Rifiuti ON "
                                                "R.rifCod = Rifiuti.rifCod WHERE R.%2 = ?%3 ORDER BY R.rifCod");
    // The alias is put in front of the condition, so condizioneRicevuti has to begin with a column
    // name of the rows table.
    const QString ricevuti = f.condizioneRicevuti.isEmpty() ? QString() : QStringLiteral(" AND R.") + f.condizioneRicevuti;
    return leggi(cn, sql.arg(f.tabellaRighe, f.colonnaScheda, ricevuti), {Value(idScheda)},
                 [&](const Recordset &rs) {
                     Codice c{nullToStr(rs.field(0)), nullToStr(rs.field(1))};
                     if (gruppi) {
                         c.conGruppo = true;
                         c.gruppo = int(nullToLng(rs.field(2)));
                     }
                     righe.append(c);
                 },
                 errore);
}

// No description is read: unisciRicevuti uses only the code and group, and gives an unmatched code
// its own text. The group is read from the column colonnaGruppo of the modules table, whereas
// leggiRicevuti reads Posizione from the rows.
bool leggiConModuli(Connection &cn, const Famiglia &f, int idScheda, int tipoMod, QList<Codice> &righe, DbError *errore)
{
    righe.clear();
    const bool gruppi = !f.colonnaGruppo.isEmpty();
    const QString sql = gruppi ? QStringLiteral("SELECT rifCod, %3 FROM %1 WHERE %2 = ? AND tipoMod = ? GROUP BY rifCod, %3 "
                                                "ORDER BY rifCod, %3")
                                     .arg(f.tabellaModuli, f.colonnaScheda, f.colonnaGruppo)
                               : QStringLiteral("SELECT rifCod FROM %1 WHERE %2 = ? AND tipoMod = ? GROUP BY rifCod ORDER BY rifCod")
                                     .arg(f.tabellaModuli, f.colonnaScheda);
    return leggi(cn, sql, {Value(idScheda), Value(tipoMod)},
                 [&](const Recordset &rs) {
                     Codice c{nullToStr(rs.field(0)), QString()};
                     if (gruppi) {
                         c.conGruppo = true;
                         c.gruppo = int(nullToLng(rs.field(1)));
                     }
                     righe.append(c);
                 },
                 errore);
}

// Gives the picture for a code that has just received its first module, without rebuilding the
// list. Presenza asks only whether the sheet has a row for the code; otherwise a quantity above
// zero is required, and a missing row or a failed read both give immagineMancante.
int immaginePrimoModulo(Connection &cn, const Famiglia &f, int idScheda, const QString &codice)
{
    if (f.regolaPrimo == RegolaPrimo::Presenza) {
        const Value n = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND rifCod = ?").arg(f.tabellaRighe, f.colonnaScheda),
                                  {Value(idScheda), Value(codice)});
        return nullToLng(n) > 0 ? immaginePresente : immagineMancante;
    }
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT qta FROM %1 WHERE %2 = ? AND rifCod = ?").arg(f.tabellaRighe, f.colonnaScheda),
                 {Value(idScheda), Value(codice)}) ||
        rs.EOF_())
        return immagineMancante;
    return nullToCur(rs.field(0)) > ::Currency() ? immaginePresente : immagineMancante;
}

qint64 contaModuli(Connection &cn, const Famiglia &f, int idScheda, int tipoMod, const Voce &voce)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND tipoMod = ? AND rifCod = ?").arg(f.tabellaModuli, f.colonnaScheda);
    Params p{Value(idScheda), Value(tipoMod), Value(voce.codice)};
    // Without the group, modules of the same code in the other group would be counted too, and the
    // item would keep its picture after its own last module was deleted.
    if (voce.conGruppo && !f.colonnaGruppo.isEmpty()) {
        sql += QStringLiteral(" AND ") + f.colonnaGruppo + QStringLiteral(" = ?");
        p << Value(voce.gruppo);
    }
    return nullToLng(cn.scalar(sql, p));
}

// Compares as currency when both values convert, so an integer 2 equals a double 2.0; if either
// does not convert, the values are compared as they are.
bool stessaQuantita(const Value &a, const Value &b)
{
    bool okA = true, okB = true;
    const ::Currency x = nullToCur(a, &okA), y = nullToCur(b, &okB);
    if (okA && okB) return x == y;
    return a == b;
}

// Only a double is turned into currency; null, text and the other types pass unchanged.
Value quantitaDaScrivere(const Value &q) { return q.type() == Value::Type::Double ? Value(nullToCur(q)) : q; }

// An idScheda of 0 inserts a new sheet and receives its id; any other value updates that sheet.
// The columns in fisse are written only on insert, those in colonne in both cases. No transaction
// is opened here, so grouping this with other writes is up to the caller.
bool scriviScheda(Connection &cn, const Famiglia &f, const QString &nome, const ColonneScheda &fisse,
                  const ColonneScheda &colonne, qint64 &idScheda, DbError *errore)
{
    // A column of the sheet the file lacks (dropped by another program) is named with its table.
    auto rifiutata = [&] {
        if (errore) *errore = conLaTabella(cn, f.tabellaSchede, cn.lastError());
        return false;
    };
    if (idScheda == 0) {
        const QStringList nomi = fisse.nomi + colonne.nomi;
        const QStringList segni(nomi.size(), QStringLiteral("?"));
        if (!cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(f.tabellaSchede, nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                     fisse.valori + colonne.valori))
            return rifiutata();
        // Must be read before any other insert on this connection, which would replace the value.
        idScheda = cn.lastInsertRowId();
        return true;
    }
    int trovate = 0;
    // With no columns to write there is still a check that the sheet exists, so a save on a
    // deleted sheet does not pass as done.
    if (colonne.nomi.isEmpty()) {
        const Value n = cn.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(f.tabellaSchede, f.colonnaScheda),
                                  {Value(idScheda)});
        // Checked before the count is used, or a failed query could be reported as a sheet that no
        // longer exists.
        if (cn.lastError().isError()) return rifiutata();
        trovate = int(n.toLong());
    } else {
        // Only the columns whose value differs from the stored one are written
        // (Recordset::setField): a value handed back as it was read leaves its column as it is.
        Recordset rs;
        if (!rs.openTable(cn, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(f.colonnaScheda, colonne.nomi.join(QStringLiteral(", ")), f.tabellaSchede),
                          {Value(idScheda)}, f.tabellaSchede, f.colonnaScheda)) {
            if (errore) *errore = conLaTabella(cn, f.tabellaSchede, rs.lastError());
            return false;
        }
        trovate = rs.RecordCount();
        if (trovate > 0) {
            bool ok = true;
            // Stops at the first refused column, and Update is then not called, so no part of the
            // row is written.
            for (int i = 0; i < colonne.nomi.size() && ok; ++i) ok = rs.setField(colonne.nomi.at(i), colonne.valori.value(i));
            if (!ok || !rs.Update()) {
                if (errore) *errore = conLaTabella(cn, f.tabellaSchede, rs.lastError());
                return false;
            }
        }
    }
    if (trovate == 0) {
        if (errore) {
            errore->code = 1;
            errore->message = QStringLiteral("La scheda %1 non esiste più nell'archivio.").arg(nome);
        }
        return false;
    }
    return true;
}

bool eliminaScheda(Connection &cn, const Famiglia &f, qint64 idScheda, DbError *errore)
{
    // Every table is emptied explicitly rather than left to the relations' cascade: a file
    // opened without the foreign keys (or made without them) keeps no orphan row.
    const QString &k = f.colonnaScheda;
    // The order matters: operation rows are found through the modules, so they must go while the
    // modules still exist, and the sheet goes last because the other tables refer to it. Each
    // statement has a single parameter, the sheet's id.
    const QStringList passi{
        QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %2 FROM %3 WHERE %4 = ?)")
            .arg(f.tabellaOperazioni, f.chiaveModuli, f.tabellaModuli, k),
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(f.tabellaModuli, k),
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(f.tabellaRighe, k),
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(f.tabellaSchede, k),
    };
    Transaction tr(cn);
    bool ok = tr.active();
    for (int i = 0; ok && i < passi.size(); ++i) ok = cn.exec(passi.at(i), {Value(idScheda)});
    // Success needs the commit as well as every step. An id without rows also returns true, since
    // deleting nothing is no error.
    if (ok && tr.commit()) return true;
    if (errore) *errore = cn.lastError();
    return false;
}

// Deletes the modules of one code on the sheet, whatever their tipoMod or group, with their
// operation rows; the sheet and its quantity rows stay.
bool eliminaModuliCodice(Connection &cn, const Famiglia &f, qint64 idScheda, const QString &rifCod, DbError *errore)
{
    // Explicit, as eliminaScheda: a file opened without the foreign keys keeps no orphan
    // operation row.
    const QString &k = f.colonnaScheda;
    const QStringList passi{
        QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %2 FROM %3 WHERE %4 = ? AND rifCod = ?)")
            .arg(f.tabellaOperazioni, f.chiaveModuli, f.tabellaModuli, k),
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND rifCod = ?").arg(f.tabellaModuli, k),
    };
    // Both statements take the sheet first and the code second, so one parameter list serves them.
    const Params valori{Value(idScheda), Value(rifCod)};
    // A savepoint nests in the save's transaction and is a transaction of its own
    // outside one: either way a refused step takes back the steps before it.
    const QString punto = QStringLiteral("moduliCodice");
    bool ok = cn.exec(QStringLiteral("SAVEPOINT ") + punto);
    for (int i = 0; ok && i < passi.size(); ++i) ok = cn.exec(passi.at(i), valori);
    // Outside a transaction this RELEASE is the commit and can itself fail; the code then falls
    // through to the rollback below.
    if (ok && cn.exec(QStringLiteral("RELEASE ") + punto)) return true;
    // Copied first because the two statements that follow run on the same connection and may
    // replace its last error.
    const DbError e = cn.lastError();
    cn.exec(QStringLiteral("ROLLBACK TO ") + punto);
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE closes it, so an
    // enclosing transaction can go on.
    cn.exec(QStringLiteral("RELEASE ") + punto);
    if (errore) *errore = e;
    return false;
}

} // namespace codicimod
