/*
 * Counts the sheets and modules of one declaration and lays them out as labelled rows in a fixed
 * order. riepilogoDichiarazione runs its queries through small helpers and appends each row with
 * aggiungi. The helpers report failures through the shared pointer guasto, set only while a
 * summary is being made, so a failed read does not stop the work but empties the rows at the end.
 * The text functions turn a finished row into what a list shows, and the last two functions keep
 * the printout callback.
 */
#include "riepilogo.h"
#include "dbClass.h"
#include "lookups.h"
#include "modMain.h"
#include "itformat.h"
#include "value.h"

#include <array>
#include <QScopeGuard>

namespace {

// Module counts by kind; only the kinds 1 to `ultimo` are taken (the rows of the
// section), any other kind found in the table is left out. A kind is read by the one
// whole-number rule (interoEsatto), as the verification and the printouts read it: a
// module of kind 1.4 or 2.5 belongs to no row, never to the row of 1 or 2.
struct Conteggi {
    // Indexed by the kind itself, so slot 0 stays unused and 5 is the highest `ultimo` that fits.
    std::array<int, 6> n{};
};

// The first failure of a read of the summary being made (none: no summary being made).
DbError *guasto = nullptr;

// A read that failed: the first failure kept.
void annota(const DbError &e)
{
    if (guasto && e.isError() && !guasto->isError()) *guasto = e;
}

Conteggi contaModuli(const QString &sql, const Params &params, int ultimo)
{
    Conteggi c;
    if (!db) return c;
    Recordset rs;
    if (!rs.open(db->qubCnn, sql, params)) {
        annota(rs.lastError());
        return c;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        qint64 kind = 0;
        // The range test must come before the index: a kind of 6 or -1 would fall outside the
        // array.
        if (!interoEsatto(rs.field(0), &kind) || kind < 1 || kind > ultimo) continue;
        // Added, not assigned, so that two groups whose kinds read as the same whole number end in
        // one total: 3 and 2 modules give 5.
        c.n[size_t(kind)] += int(rs.field(1).toLong());
    }
    return c;
}

int conta(const QString &sql, const Params &params)
{
    if (!db) return 0;
    const int n = int(db->qubCnn.scalar(sql, params).toLong());
    // The error is taken from the connection straight after its query, before another query on the
    // same connection can replace it.
    annota(db->qubCnn.lastError());
    return n;
}

Value primo(const QString &sql, const Params &params)
{
    if (!db) return Value();
    const Value v = db->qubCnn.scalar(sql, params);
    annota(db->qubCnn.lastError());
    return v;
}

void aggiungi(std::vector<rigaRiepilogo> &out, int livello, const QString &etichetta, int conteggio, bool grassetto)
{
    rigaRiepilogo r;
    r.livello = livello;
    r.etichetta = etichetta;
    r.conteggio = conteggio;
    r.grassetto = conteggio < 0 || grassetto;
    out.push_back(r);
}

void intestazione(std::vector<rigaRiepilogo> &out, const QString &etichetta)
{
    aggiungi(out, 0, etichetta, -1, true);
}

} // namespace

std::vector<rigaRiepilogo> riepilogoDichiarazione(int saID, DbError *errore)
{
    DbError primoGuasto;
    guasto = &primoGuasto;
    // The guard runs on every way out, so guasto is never left pointing at the local primoGuasto.
    // It also writes `errore` when nothing failed, which replaces an old error the caller's
    // variable may still hold.
    const auto fine = qScopeGuard([&] {
        guasto = nullptr;
        if (errore) *errore = primoGuasto;
    });
    std::vector<rigaRiepilogo> out;
    // 4 registry rows, 11 for waste, 16 for vehicles, 6 for packaging and 11 for RAEE make 48.
    out.reserve(48);
    const Params id{Value(saID)};

    // Registry section.
    int nAut = 0, nRic = 0, nMat = 0;
    if (db) {
        Recordset sa;
        if (!sa.open(db->qubCnn, QStringLiteral("SELECT * FROM SezAnag WHERE (saID = ?)"), id)) {
            annota(sa.lastError());
        } else if (!sa.EOF_()) {
            // Both counts return plain numbers, so the failure of each is picked up from the
            // connection before the next call. Without a SezAnag row they are not run and stay 0.
            nAut = contaAut(saID);
            annota(db->qubCnn.lastError());
            nRic = contaRic(saID);
            annota(db->qubCnn.lastError());
            nMat = matCompilata(sa) ? 1 : 0;
        }
    }
    intestazione(out, QStringLiteral("SEZIONE ANAGRAFICA"));
    aggiungi(out, 1, QStringLiteral("Scheda SA1"), 1, false);
    aggiungi(out, 1, QStringLiteral("Scheda SA-AUT"), nAut, false);
    aggiungi(out, 1, QStringLiteral("Scheda SA-RIC"), nRic, false);

    // Waste communication.
    intestazione(out, QStringLiteral("COMUNICAZIONE RIFIUTI"));
    aggiungi(out, 1, QStringLiteral("Schede RIF"), conta(QStringLiteral("SELECT COUNT(RifID) FROM SezRif WHERE (saID = ?)"), id), true);
    {
        const Conteggi c = contaModuli(QStringLiteral("SELECT ModRif.tipoMod, COUNT(ModRif.mrID) AS Moduli FROM ModRif "
                                                      "INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID "
                                                      "WHERE (SezRif.saID = ?) GROUP BY ModRif.tipoMod"),
                                       id, 5);
        const char *nomi[] = {"Moduli RT", "Moduli DR", "Moduli TE", "Moduli MG", "Moduli RE"};
        // Label k - 1 belongs to kind k, so the order of nomi is fixed by the stored kinds: kind 3
        // is "Moduli TE".
        for (int k = 1; k <= 5; ++k) aggiungi(out, 2, QString::fromLatin1(nomi[k - 1]), c.n[size_t(k)], false);
    }
    aggiungi(out, 1, QStringLiteral("Scheda MAT"), nMat, true);
    aggiungi(out, 1, QStringLiteral("Schede INT"), conta(QStringLiteral("SELECT COUNT(IntID) FROM SezInt WHERE (saID = ?)"), id), true);
    {
        const Conteggi c = contaModuli(QStringLiteral("SELECT ModInt.tipoMod, COUNT(ModInt.miID) AS Moduli FROM ModInt "
                                                      "INNER JOIN SezInt ON ModInt.IntID = SezInt.IntID "
                                                      "WHERE (SezInt.saID = ?) GROUP BY ModInt.tipoMod"),
                                       id, 2);
        aggiungi(out, 2, QStringLiteral("Moduli UO"), c.n[1], false);
        aggiungi(out, 2, QStringLiteral("Moduli UD"), c.n[2], false);
    }

    const char *moduli4[] = {"Moduli RT-", "Moduli DR-", "Moduli TE-", "Moduli MG-"};
    // Five rows each time: the sheet, then its four module kinds. Its six calls give 30 of the 48
    // rows.
    auto blocco = [&](const QString &scheda, int schede, const Conteggi &c, const QString &suffisso) {
        aggiungi(out, 1, QStringLiteral("Scheda ") + scheda, schede, true);
        for (int k = 1; k <= 4; ++k) aggiungi(out, 2, QString::fromLatin1(moduli4[k - 1]) + suffisso, c.n[size_t(k)], false);
    };

    // Vehicles: one sheet per kind (the first, as the sheets allow no more).
    intestazione(out, QStringLiteral("COMUNICAZIONE VEICOLI FUORI USO"));
    const char *vfu[] = {"AUT", "ROT", "FRA"};
    for (int k = 1; k <= 3; ++k) {
        // MIN without GROUP BY gives one row even when no sheet matches, and its value is then
        // Null. That Null means no sheet: the block shows 0 and the module query is skipped.
        const Value sheet = primo(QStringLiteral("SELECT MIN(vfuID) FROM SezVfu WHERE (saID = ? AND vfuTipo = ?)"), {Value(saID), Value(k)});
        Conteggi c;
        if (!sheet.isNull())
            c = contaModuli(QStringLiteral("SELECT tipoMod, COUNT(mvID) AS Moduli FROM ModVfu WHERE (vfuID = ?) GROUP BY tipoMod"),
                            {sheet}, 4);
        blocco(QString::fromLatin1(vfu[k - 1]), sheet.isNull() ? 0 : 1, c, QStringLiteral("VEIC"));
    }

    // Packaging: one sheet per declaration.
    intestazione(out, QStringLiteral("COMUNICAZIONE IMBALLAGGI"));
    {
        const Value sheet = primo(QStringLiteral("SELECT MIN(siID) FROM SezImb WHERE (saID = ?)"), id);
        Conteggi c;
        if (!sheet.isNull())
            c = contaModuli(QStringLiteral("SELECT tipoMod, COUNT(mbID) AS Moduli FROM ModImb WHERE (siID = ?) GROUP BY tipoMod"),
                            {sheet}, 4);
        blocco(QStringLiteral("IMB"), sheet.isNull() ? 0 : 1, c, QStringLiteral("IMB"));
    }

    // RAEE: one sheet per category, TRA and CR.
    intestazione(out, QStringLiteral("COMUNICAZIONE RAEE"));
    const char *raee[] = {"TRA-RAEE", "CR-RAEE"};
    for (int k = 1; k <= 2; ++k) {
        const Params p{Value(saID), Value(k)};
        // Vehicles and packaging show 0 or 1; here the sheets are really counted, and the modules
        // are summed over all of them.
        const int schede = conta(QStringLiteral("SELECT COUNT(srID) FROM SezRaee WHERE (saID = ? AND srTipo = ?)"), p);
        const Conteggi c = contaModuli(QStringLiteral("SELECT ModRaee.tipoMod, COUNT(ModRaee.msrID) AS Moduli FROM ModRaee "
                                                      "INNER JOIN SezRaee ON ModRaee.srID = SezRaee.srID "
                                                      "WHERE (SezRaee.saID = ? AND SezRaee.srTipo = ?) GROUP BY ModRaee.tipoMod"),
                                       p, 4);
        blocco(QString::fromLatin1(raee[k - 1]), schede, c, QStringLiteral("RAEE"));
    }
    // One failed read discards the whole list, since a row of 0 could not be told from a count
    // that was not made.
    if (primoGuasto.isError()) out.clear();
    return out;
}

QString testoRiga(const rigaRiepilogo &r)
{
    return QString(2 * r.livello, QLatin1Char(' ')) + r.etichetta;
}

QString testoConteggio(const rigaRiepilogo &r)
{
    if (r.intestazione()) return QStringLiteral(" ");
    return itfmt::format(double(r.conteggio), QStringLiteral("#,##0"));
}

namespace {
StampaRiepilogo &hook()
{
    static StampaRiepilogo h;
    return h;
}
}

void setStampaRiepilogo(StampaRiepilogo fn) { hook() = std::move(fn); }
// Test the function before calling it: an empty std::function throws std::bad_function_call. The
// reference follows a later setStampaRiepilogo.
const StampaRiepilogo &stampaRiepilogo() { return hook(); }
