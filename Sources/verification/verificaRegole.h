#pragma once
#include <vector>
// What the windows never let be stored, judged on the stored rows. A value typed in a
// window passes the window's checks or is never saved; the same value written another
// way (another SQLite tool, an imported file) is an error of its declaration,
// named by the label of its field (verificaEtichette.h), so that the export never
// writes what no window would have saved.
//
// The rules are the windows' own, never a second version of them:
//   - a postcode (SezAnag.cap and slCap, a counterpart's cap) follows capFormaValida of
//     modFunz.h, the one rule of every postcode field;
//   - the months of activity of SA1 (SezAnag.Mesi) are 1 to 12, as SA1 asks when the
//     field is left and at its save;
//   - a place that a window takes from its municipality box names a municipality of
//     the table (Comuni), where the window requires one: the registered office of SA1,
//     an RT module of the waste sheet from private persons, an RE module, and every
//     counterpart shown on the Italian side (a place other than 0/0);
//   - a counterpart shown on the foreign side (place 0/0) names a country (nazID), as
//     the foreign side requires.
// What a window accepts after a question (a fiscal code whose check character is
// wrong, answered "Sì") is not refused here. The local unit's own municipality is the
// run's first test (an unknown one stops the checks of its declaration).
#include <QList>
#include <QSet>
#include <QString>
#include "comando.h"
#include "sqldb.h"
#include "value.h"
#include "verificaDati.h"

namespace verifica {

// The municipalities of the table, read once per run.
class ComuniNoti {
public:
    bool carica(Connection &cn, DbError *errore);
    bool caricati() const { return caricati_; }
    // Whether the stored province and municipality (Null counts 0) are a row of Comuni.
    bool contiene(const Value &prv, const Value &com) const;

private:
    std::vector<bool> chiavi_;   // by province × 1000 + municipality: one look per place
    bool caricati_ = false;
};

// What the window of a module asks of the module's place.
enum class LuogoRichiesto {
    Nessuno,        // no place: a carrier (TE), an MG module, private persons counted by code
    Comune,         // a municipality of the table: RIF RT from private persons, RE
    ComuneOPaese,   // a counterpart: on the Italian side a municipality of the table,
                    // on the foreign side (place 0/0) a country
};

// The windows' rules over the rows of one statement: SezAnag (the registry section) or
// a module table. The columns are found once, when the statement is prepared.
class RegoleFinestre {
public:
    // False, with the columns it lacks in *mancanti, when the statement does not return
    // the columns the rules of `tabella` read.
    bool prepara(const Comando &c, const char *tabella, QStringList *mancanti);

    // Every value of the current row of `c` that the windows refuse, added to `out`
    // under the title `dove()` (asked only when there is one); `tipo` is the module's
    // kind (0 for SezAnag).
    template <class Titolo>
    void controlla(const Comando &c, qint64 tipo, const ComuniNoti &comuni, Titolo dove, QList<ValoreRifiutato> &out) const
    {
        const qsizetype prima = out.size();
        giudica(c, tipo, comuni, out);
        if (out.size() == prima) return;
        const QString titolo = dove();
        for (qsizetype i = prima; i < out.size(); ++i) out[i].dove = titolo;
    }

private:
    enum class Tabella { SezAnag, ModRif, ModInt, ModImb, ModRaee, ModVfu };
    // For a module row of kind `tipoMod` with the stored `Privati` (ModRif, ModRaee,
    // ModVfu), as the module windows ask it.
    LuogoRichiesto luogoRichiesto(qint64 tipoMod, const Value &privati) const;
    void giudica(const Comando &c, qint64 tipo, const ComuniNoti &comuni, QList<ValoreRifiutato> &out) const;
    // The label of a column of the table, on a row of kind `tipo` (asked for a finding only).
    QString etichetta(const char *colonna, qint64 tipo) const;

    const char *nome_ = "";
    Tabella tabella_ = Tabella::SezAnag;
    // SezAnag: cap, slCap, Mesi, slPrvIstat, slComIstat. A module: cap, prvIstat,
    // comIstat, nazID, Privati (-1 where the table has none).
    int cap_ = -1, slCap_ = -1, mesi_ = -1, slPrv_ = -1, slCom_ = -1;
    int prv_ = -1, com_ = -1, naz_ = -1, privati_ = -1;
};

} // namespace verifica
