/*
 * Builds the list of waste codes a module window offers, in two stages: queries fill plain lists
 * of codes, then functions without database access merge them and give each item its picture.
 * leggiCodici and leggiModuli supply the two inputs of unisci, and leggiRicevuti the first input
 * of listaRicevuti; daSelezionare then finds the item to show. The query functions share one
 * reader, empty their list first and return false when the query cannot be opened.
 */
#include "codiciModulo.h"
#include "recordset.h"
#include "modFunz.h"
#include <QStringList>

namespace codicimod {

const QString testoNessunRifiuto = QStringLiteral("Nessun rifiuto trovato.");
const QString testoNonTrovato = QStringLiteral("*** Rifiuto non trovato o con quantità a zero nella scheda padre ***");

// Walks both lists once with an index each, taking the smaller code at every step, so both must be
// sorted in the order QString::compare uses. With codes A, B and modules B (sum Null), C the
// result is A with picture 0, B with 21 and C with 21.
QList<Voce> unisci(const QList<Codice> &codici, const QList<ConModuli> &moduli, Regola regola)
{
    QList<Voce> voci;
    int i = 0, j = 0;
    while (i < codici.size() || j < moduli.size()) {
        if (i >= codici.size()) {
            voci.append({moduli.at(j).codice, moduli.at(j).descrizione, immagineMancante});
            ++j;
        } else if (j >= moduli.size()) {
            voci.append({codici.at(i).codice, codici.at(i).descrizione, immagineNessuna});
            ++i;
        } else if (QString::compare(codici.at(i).codice, moduli.at(j).codice) <= 0) {
            Voce v{codici.at(i).codice, codici.at(i).descrizione, immagineNessuna};
            if (codici.at(i).codice == moduli.at(j).codice) {
                const Value &s = moduli.at(j).somma;
                // A sum of 0 is where the rules part: Veicoli gives 20 because the sheet has a
                // sum, Raee gives 21. A Null sum gives 21 under both.
                if (regola == Regola::Veicoli)
                    v.immagine = s.isNull() ? immagineMancante : immaginePresente;
                else
                    v.immagine = nullToCur(s).isZero() ? immagineMancante : immaginePresente;
                ++j;
            }
            voci.append(v);
            ++i;
        } else {
            voci.append({moduli.at(j).codice, moduli.at(j).descrizione, immagineMancante});
            ++j;
        }
    }
    // A code listed twice gives one item (the first description).
    QList<Voce> uniche;
    // Keeping the first occurrence also keeps the right picture: when a code is repeated in one
    // list, its first row is the one matched with the other list, and the repeats come after it
    // with a picture of their own.
    for (const Voce &v : voci) {
        bool gia = false;
        for (const Voce &u : uniche) gia = gia || u.codice == v.codice;
        if (!gia) uniche.append(v);
    }
    return uniche;
}

QList<Voce> listaRicevuti(const QList<Codice> &ricevuti, const QStringList &codiciConModuli)
{
    QList<Voce> voci;
    for (const Codice &c : ricevuti) voci.append({c.codice, c.descrizione, immagineNessuna});
    for (const QString &m : codiciConModuli) {
        bool trovato = false;
        // The search does not stop at the first match, so a received code listed twice is marked
        // on both items.
        for (Voce &v : voci)
            if (v.codice == m) {
                v.immagine = immaginePresente;
                trovato = true;
            }
        if (!trovato) voci.append({m, testoNonTrovato, immagineMancante});
    }
    return voci;
}

int daSelezionare(const QList<Voce> &voci, const QString &chiave)
{
    if (voci.isEmpty()) return -1;
    for (int i = 0; i < voci.size(); ++i)
        if (voci.at(i).chiave() == chiave) return i;
    return 0;
}

namespace {
// Runs one query and hands each record to riga, which must copy what it needs before the recordset
// moves on. A query without rows is a success: true with riga not called.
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

bool leggiCodici(Connection &cn, int vfuID, int codType, bool tutti, QList<Codice> &righe, DbError *errore)
{
    righe.clear();
    const auto prendi = [&](const Recordset &rs) { righe.append({nullToStr(rs.field(0)), nullToStr(rs.field(1))}); };
    if (tutti)
        return leggi(cn, QStringLiteral("SELECT DISTINCT codAlfa, codDesc FROM Codici WHERE codType = ? AND codAlfa <> ? "
                                        "AND codAlfa IS NOT NULL AND codAlfa <> '' ORDER BY codAlfa"),
                     {Value(codType), Value(QStringLiteral("\""))}, prendi, errore);
    // The inner join leaves out sheet codes that have no row in Rifiuti. This branch does not use
    // codType, just as the catalogue branch does not use vfuID.
    return leggi(cn, QStringLiteral("SELECT DISTINCT RecVfu.rifCod, Rifiuti.rifDesc FROM RecVfu INNER JOIN Rifiuti ON "
                                    "RecVfu.rifCod = Rifiuti.rifCod WHERE RecVfu.vfuID = ? ORDER BY RecVfu.rifCod"),
                 {Value(vfuID)}, prendi, errore);
}

// The grouping turns several modules of one code into one row, and the left join keeps a code that
// Rifiuti lacks. The sum is passed on as a raw Value because unisci must tell Null, no quantity on
// the sheet, from zero.
bool leggiModuli(Connection &cn, int vfuID, int tipoMod, QList<ConModuli> &righe, DbError *errore)
{
    righe.clear();
    return leggi(cn,
                 QStringLiteral("SELECT ModVfu.rifCod, Rifiuti.rifDesc, (SELECT SUM(RecVfu.qta) FROM RecVfu WHERE RecVfu.vfuID = "
                                "ModVfu.vfuID AND RecVfu.rifCod = ModVfu.rifCod) AS totQta FROM ModVfu LEFT JOIN Rifiuti ON "
                                "ModVfu.rifCod = Rifiuti.rifCod WHERE ModVfu.vfuID = ? AND ModVfu.tipoMod = ? "
                                "GROUP BY ModVfu.rifCod, Rifiuti.rifDesc ORDER BY ModVfu.rifCod"),
                 {Value(vfuID), Value(tipoMod)},
                 [&](const Recordset &rs) { righe.append({nullToStr(rs.field(0)), nullToStr(rs.field(1)), rs.field(2)}); }, errore);
}

bool leggiRicevuti(Connection &cn, int vfuID, QList<Codice> &righe, DbError *errore)
{
    righe.clear();
    return leggi(cn, QStringLiteral("SELECT DISTINCT RecVfu.rifCod, Rifiuti.rifDesc FROM RecVfu INNER JOIN Rifiuti ON "
                                    "RecVfu.rifCod = Rifiuti.rifCod WHERE RecVfu.vfuID = ? AND RecVfu.Posizione = 1 "
                                    "ORDER BY RecVfu.rifCod"),
                 {Value(vfuID)}, [&](const Recordset &rs) { righe.append({nullToStr(rs.field(0)), nullToStr(rs.field(1))}); },
                 errore);
}

} // namespace codicimod
