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
// Here only the reading: each table's columns found once, a row of the declaration in
// memory (modello.h) handed to the table through an accessor (regole::Riga), a finding
// written for every rule the row breaks. The rules whose rows a check of the verification's own refuses already
// (the local unit's place, the activity code) are left to it. Besides the table's rows
// one at a time, a row of a sheet with code grids that repeats a row of its sheet's
// section (tracciato::chiaveRigaScheda) is refused, as the grids refuse it.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include "modello.h"
#include "regoleFinestre.h"
#include "sqldb.h"
#include "value.h"
#include "verificaDati.h"

namespace verifica {

// A stored value as the database compares it with one of a column without a collation
// (`a = b` between two INTEGER columns): equal keys for equal values; empty for Null,
// which equals nothing.
QByteArray chiaveConfronto(const Value &v);

// The municipalities of the table with their names, read once per run.
class ComuniNoti {
public:
    struct Comune {
        QString nome;       // comDesc
        qint64 camera = 0;  // comCCIAA (Null 0)
    };
    bool carica(Connection &cn, DbError *errore);
    bool caricati() const { return caricati_; }
    // Whether the stored province and municipality (Null counts 0) are a row of Comuni.
    bool contiene(const Value &prv, const Value &com) const;
    // The row of Comuni the stored place joins (`prvIstat = ? AND comIstat = ?`), as a
    // join of the registry row finds it; nullptr when none.
    const Comune *comune(const Value &prv, const Value &com) const;

private:
    std::vector<bool> chiavi_;   // by province × 1000 + municipality: one look per place
    QHash<QByteArray, Comune> righe_;   // chiaveConfronto(prv) + '|' + chiaveConfronto(com)
    bool caricati_ = false;
};

// A value of a row of the declaration in memory as the verification reads it: as the
// database gives it back (Comando::valore), a real in a fixed-point column rounded to
// ten-thousandths (the judge of what the file can hold sees it unrounded).
Value valoreLetto(const modello::Tabella &t, int riga, int colonna);

// The MG rule on a module's operation rows: whether one of them holds a quantity above 0,
// as the database compares it (a text counts as above). The keys of such modules.
QSet<qint64> moduliConQuantita(const modello::Tabella &righe);

// The windows' rules over the rows of a table the windows write. The columns are found
// once, when the table's columns are known.
class RegoleFinestre {
public:
    // False, with the columns it lacks in *mancanti, when the table has not the columns
    // the rules of `tabella` read.
    bool prepara(const modello::Schema &s, const char *tabella, QStringList *mancanti);

    // Every rule the row `riga` of `t` breaks, added to `out` under the title `dove()`
    // (asked only when there is one); `tipo` is the module's kind (0 for a sheet);
    // `conOperazioni` tells an MG module with an operation row holding a quantity.
    template <class Titolo>
    void controlla(const modello::Tabella &t, int riga, qint64 tipo, bool conOperazioni, const ComuniNoti &comuni, Titolo dove,
                   QList<ValoreRifiutato> &out) const
    {
        const qsizetype prima = out.size();
        giudica(t, riga, tipo, conOperazioni, comuni, out);
        if (out.size() == prima) return;
        const QString titolo = dove();
        for (qsizetype i = prima; i < out.size(); ++i) out[i].dove = titolo;
    }

    // The lines of the finding of `r` broken by the row `riga` of kind `tipo`, naming its
    // field by the label.
    static QStringList righe(const regole::Regola &r, const regole::Riga &riga, qint64 tipo);

    // The columns the rules read, by name.
    struct Colonne {
        std::vector<bool> lette;   // by column of the table: read by the rules
        // The column of `colonna` in `t` (the rules' table), -1 when the rules read none.
        int indice(const modello::Tabella &t, const char *colonna) const
        {
            const int i = t.colonna(colonna);
            return i >= 0 && size_t(i) < lette.size() && lette[size_t(i)] ? i : -1;
        }
    };

private:
    void giudica(const modello::Tabella &t, int riga, qint64 tipo, bool conOperazioni, const ComuniNoti &comuni,
                 QList<ValoreRifiutato> &out) const;

    regole::Tabella tabella_ = regole::Tabella::SezAnag;
    std::vector<const regole::Regola *> regole_;   // those the verification writes
    Colonne colonne_;
};

// The rows of the sheets with code grids (RecImb, RecRaee, RecVfu) read one after the
// other: a row that repeats a row of its sheet's section is refused, as the grids refuse
// a code already present.
class RigheRipetute {
public:
    bool prepara(const modello::Schema &s, const char *tabella, QStringList *mancanti);
    // Before the rows of a declaration.
    void azzera() { viste_.clear(); }
    // The row `riga` of `t`, of the sheet `scheda`; its finding under `dove()`.
    template <class Titolo>
    void controlla(const modello::Tabella &t, int riga, qint64 scheda, Titolo dove, QList<ValoreRifiutato> &out)
    {
        if (!ripetuta(t, riga, scheda)) return;
        out << ValoreRifiutato{dove(), righe(t, riga)};
    }

private:
    bool ripetuta(const modello::Tabella &t, int riga, qint64 scheda);
    QStringList righe(const modello::Tabella &t, int riga) const;

    regole::Tabella tabella_ = regole::Tabella::RecImb;
    const regole::Regola *regola_ = nullptr;
    int rifCod_ = -1, posizione_ = -1, allAcc_ = -1;
    QHash<qint64, QSet<QString>> viste_;   // sheet → the rows seen
};

} // namespace verifica
