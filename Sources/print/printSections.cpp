/*
 * Drives the printout of a declaration from one table of twelve sections, each row carrying its
 * presence test and its drawing function. The presence tests are joined into a single query that
 * tells which sections hold data. Printing walks the selection string in table order and, for each
 * position marked "1", calls a replacement function if one is registered, otherwise the table's
 * own. The replacements sit in one map shared by the whole process, so they last until they are
 * removed. Positions count from 1, while array indexes are the position minus 1.
 */
#include "printSections.h"
#include "stampeRegistro.h"
#include "stampeRifiuti.h"
#include "stampeComunicazioni.h"

#include "dbClass.h"
#include "modFunz.h"
#include "modMain.h"
#include "msgservice.h"

#include <QRegularExpression>
#include <map>

namespace {

// The MAT sheet is filled when any of its 24 quantities is above 0.
#define QUB_MS(n) "msQta" #n " > 0"
// The macro turns its argument into text exactly as written, so QUB_MS(01) gives "msQta01 > 0"
// with its leading zero. A NULL quantity does not count as above 0.
constexpr const char *matPresente =
    "EXISTS(SELECT 1 FROM SezAnag WHERE saID = ?1 AND (" QUB_MS(01) " OR " QUB_MS(02) " OR " QUB_MS(03) " OR " QUB_MS(04)
    " OR " QUB_MS(05) " OR " QUB_MS(06) " OR " QUB_MS(07) " OR " QUB_MS(08) " OR " QUB_MS(09) " OR " QUB_MS(10)
    " OR " QUB_MS(11) " OR " QUB_MS(12) " OR " QUB_MS(13) " OR " QUB_MS(14) " OR " QUB_MS(15) " OR " QUB_MS(16)
    " OR " QUB_MS(17) " OR " QUB_MS(18) " OR " QUB_MS(19) " OR " QUB_MS(20) " OR " QUB_MS(21) " OR " QUB_MS(22)
    " OR " QUB_MS(23) " OR " QUB_MS(24) "))";
#undef QUB_MS

// Row k must hold position k + 1, because other code reaches a row as tabella[posizione - 1].
// Every presence test names its parameter ?1, so one bound value serves all of them once they are
// joined.
const std::array<SezioneStampa, 12> tabella = {{
    {1, "SA1", "Sezione anagrafica", nullptr, &stampaSA1},
    {2, "SA-AUT", "Schede SA-AUT", "EXISTS(SELECT 1 FROM SaAut WHERE saID = ?1)", &stampaSaAut},
    {3, "SA-RIC", "Schede SA-RIC", "EXISTS(SELECT 1 FROM SezRic WHERE saID = ?1)", &stampaSezRic},
    {4, "RIF", "Scheda RIF", "EXISTS(SELECT 1 FROM SezRif WHERE saID = ?1)", &stampaRif},
    {5, "MAT", "Scheda MAT", matPresente, &stampaMat},
    {6, "INT", "Schede INT", "EXISTS(SELECT 1 FROM SezInt WHERE saID = ?1)", &stampaInt},
    {7, "AUT", "Scheda AUT", "EXISTS(SELECT 1 FROM SezVfu WHERE saID = ?1 AND vfuTipo = 1)", &stampaAut},
    {8, "ROT", "Scheda ROT", "EXISTS(SELECT 1 FROM SezVfu WHERE saID = ?1 AND vfuTipo = 2)", &stampaRot},
    {9, "FRA", "Scheda FRA", "EXISTS(SELECT 1 FROM SezVfu WHERE saID = ?1 AND vfuTipo = 3)", &stampaFra},
    {10, "IMB", "Scheda IMB", "EXISTS(SELECT 1 FROM SezImb WHERE saID = ?1)", &stampaImb},
    {11, "TRA-RAEE", "Schede TRA-RAEE", "EXISTS(SELECT 1 FROM SezRaee WHERE saID = ?1 AND srTipo = 1)", &stampaTraRaee},
    {12, "CR-RAEE", "Schede CR-RAEE", "EXISTS(SELECT 1 FROM SezRaee WHERE saID = ?1 AND srTipo = 2)", &stampaCrRaee},
}};

std::map<int, std::function<void(PrintJob &)>> &sostituti()
{
    static std::map<int, std::function<void(PrintJob &)>> m;
    return m;
}

} // namespace

const std::array<SezioneStampa, 12> &sezioniStampa() { return tabella; }

// The pointer returned leads into the static table, so it stays valid for the whole run and must
// not be freed.
const SezioneStampa *sezionePerNome(const QString &nome)
{
    for (const SezioneStampa &s : tabella)
        if (nome.compare(QLatin1String(s.nome), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

std::array<bool, 12> sezioniConDati(int saID, DbError *errore)
{
    std::array<bool, 12> r{};
    r[0] = true;
    // Without an open database only SA1 is reported, and `errore` is left untouched.
    if (!db || !db->qubCnn.isOpen()) return r;
    QString sql = QStringLiteral("SELECT ");
    bool primo = true;
    for (const SezioneStampa &s : tabella) {
        if (!s.presenza) continue;
        if (!primo) sql += QStringLiteral(", ");
        sql += QString::fromLatin1(s.presenza);
        primo = false;
    }
    Recordset rs;
    if (!rs.open(db->qubCnn, sql, {Value(saID)})) {
        if (errore) *errore = rs.lastError();
        return r;
    }
    if (rs.EOF_()) return r;
    int c = 0;
    for (const SezioneStampa &s : tabella) {
        if (!s.presenza) continue;
        // The column counter moves only on rows that have a test, so this loop must skip the same
        // rows as the one that built the query. SA1 has none: column 0 belongs to SA-AUT, position
        // 2, and lands in r[1].
        r[size_t(s.posizione - 1)] = rs.field(c++).toLong() != 0;
    }
    return r;
}

bool sezioneStampabile(int posizione)
{
    if (posizione < 1 || posizione > 12) return false;
    auto it = sostituti().find(posizione);
    if (it != sostituti().end() && it->second) return true;
    return tabella[size_t(posizione - 1)].stampa != nullptr;
}

void sostituisciStampaSezione(int posizione, std::function<void(PrintJob &)> stampa)
{
    if (stampa) sostituti()[posizione] = std::move(stampa);
    else sostituti().erase(posizione);
}

EsitoStampa stampaDichiarazione(int saID, const QString &codFisc, const QString &selezione,
                                const PrintOptions &opzioni, const PrintOutput &uscita, int *pagine)
{
    if (pagine) *pagine = 0;
    // \A and \z tie the match to the whole string; with $ a trailing newline would get through.
    static const QRegularExpression cifre(QStringLiteral("\\A[0-9]+\\z"));
    if (!cifre.match(selezione).hasMatch()) {
        showMsg(QStringLiteral("Errore nell'inizializzazione della stampa!"), vbCritical);
        return EsitoStampa::Rifiutata;
    }
    // Any digit from 1 to 9 passes here, but only "1" draws: "20" starts the job and draws no
    // section.
    if (!selezione.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
        showMsg(QStringLiteral("Nessuna sezione selezionata!"), vbCritical);
        return EsitoStampa::Rifiutata;
    }
    ImpostazioniStampa imp;
    imp.tipo = PrintKind::Dichiarazione;
    imp.uscita = uscita;
    imp.opzioni = opzioni;
    imp.saID = saID;
    imp.codFisc = codFisc;
    const QString sel = selezione;   // taken once: the length does not change under the loop
    // The callback holds `sel` by reference, so it may be used only until this function returns.
    return eseguiStampa(
        imp,
        [&sel](PrintJob &job) {
            // Both ends are bounded: a selection of 3 characters visits positions 1 to 3, one of
            // 15 stops at 12.
            const int n = int(std::min<qsizetype>(sel.size(), 12));
            for (int i = 1; i <= n; ++i) {
                if (sel.at(i - 1) != QLatin1Char('1')) continue;
                auto it = sostituti().find(i);
                if (it != sostituti().end() && it->second) it->second(job);
                else if (auto fn = tabella[size_t(i - 1)].stampa) fn(job);
            }
        },
        pagine);
}
