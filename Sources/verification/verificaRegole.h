#pragma once
#include <utility>
#include <vector>
// What the windows never let be stored, judged on the stored rows by the table of the
// windows' rules (regoleFinestre.h, in core, which the windows read too). A value typed
// in a window passes the window's checks or is never saved; the same value written
// another way (another SQLite tool, an imported file) is an error of its declaration,
// named by the label of its field (etichette.h), so that the export never
// writes what no window would have saved.
//
// Here only the reading: each statement's columns found once, a row's values handed to
// the table through an accessor (regole::Riga), a finding written for every rule the
// row breaks. The rules whose rows a check of the verification's own refuses already
// (the local unit's place, the activity code) are left to it. Besides the table's rows
// one at a time, a row of a sheet with code grids that repeats a row of its sheet's
// section (tracciato::chiaveRigaScheda) is refused, as the grids refuse it.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include "comando.h"
#include "regoleFinestre.h"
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

// The column a module statement adds for the MG rule on its operation rows: whether one
// of them holds a quantity above 0 (0 for the other kinds).
QString colonnaOperazioni(const char *tabellaModuli, const char *chiave, const char *tabellaRighe);

// The windows' rules over the rows of one statement of a table the windows write. The
// columns are found once, when the statement is prepared.
class RegoleFinestre {
public:
    // False, with the columns it lacks in *mancanti, when the statement does not return
    // the columns the rules of `tabella` read (an MG module's statement also the column of
    // colonnaOperazioni, named "conOperazioni").
    bool prepara(const Comando &c, const char *tabella, QStringList *mancanti);

    // Every rule the current row of `c` breaks, added to `out` under the title `dove()`
    // (asked only when there is one); `tipo` is the module's kind (0 for a sheet).
    template <class Titolo>
    void controlla(const Comando &c, qint64 tipo, const ComuniNoti &comuni, Titolo dove, QList<ValoreRifiutato> &out) const
    {
        const qsizetype prima = out.size();
        giudica(c, tipo, comuni, out);
        if (out.size() == prima) return;
        const QString titolo = dove();
        for (qsizetype i = prima; i < out.size(); ++i) out[i].dove = titolo;
    }

    // The lines of the finding of `r` broken by the row `riga` of kind `tipo`, naming its
    // field by the label.
    static QStringList righe(const regole::Regola &r, const regole::Riga &riga, qint64 tipo);

private:
    void giudica(const Comando &c, qint64 tipo, const ComuniNoti &comuni, QList<ValoreRifiutato> &out) const;

    regole::Tabella tabella_ = regole::Tabella::SezAnag;
    std::vector<const regole::Regola *> regole_;   // those the verification writes
    std::vector<std::pair<QByteArray, int>> colonne_;   // the columns the rules read → column of the statement
    int operazioni_ = -1;
};

// The rows of the sheets with code grids (RecImb, RecRaee, RecVfu) read one after the
// other: a row that repeats a row of its sheet's section is refused, as the grids refuse
// a code already present.
class RigheRipetute {
public:
    bool prepara(const Comando &c, const char *tabella, QStringList *mancanti);
    // Before the rows of a declaration.
    void azzera() { viste_.clear(); }
    // The current row of `c`, of the sheet `scheda`; its finding under `dove()`.
    template <class Titolo>
    void controlla(const Comando &c, qint64 scheda, Titolo dove, QList<ValoreRifiutato> &out)
    {
        if (!ripetuta(c, scheda)) return;
        out << ValoreRifiutato{dove(), righe(c)};
    }

private:
    bool ripetuta(const Comando &c, qint64 scheda);
    QStringList righe(const Comando &c) const;

    regole::Tabella tabella_ = regole::Tabella::RecImb;
    const regole::Regola *regola_ = nullptr;
    int rifCod_ = -1, posizione_ = -1, allAcc_ = -1;
    QHash<qint64, QSet<QString>> viste_;   // sheet → the rows seen
};

} // namespace verifica
