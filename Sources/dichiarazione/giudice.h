#pragma once
// The one judge of a stored value: whether the declaration file can hold it exactly in the
// field the layout writes it into (tracciato.h), and why not. The verification and the
// writer judge every stored value of a declaration with it.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <vector>
#include "tracciato.h"

class Connection;
struct DbError;
namespace modello {
class Dichiarazione;
}

namespace tracciato {

// The class of a waste code in a Codici list, one class per list and code: what the export
// writes on the zero row line of a code that has modules and no row (scritturaSezioni.h).
class ClassiCodici {
public:
    // Keeps the first class met for each list and code: the caller orders the rows.
    void aggiungi(int lista, const QByteArray &codice, const QByteArray &classe);
    QByteArray classe(int lista, QByteArrayView codice, const QByteArray &seManca) const;
    // Whether the list holds the code (exact text comparison).
    bool contiene(int lista, QByteArrayView codice) const;
    int count() const;
    void clear() { liste_.clear(); }
private:
    QHash<int, QHash<QByteArray, QByteArray>> liste_;
};
// The class of a row of the RAEE lists (21 TRA, 22 CR): "PP" above 300, "PR" above 200,
// else "DR"; of the vehicle lists (4 AUT, 5 ROT, 6 FRA): "PP" above 200, else "RT".
QByteArray classeRaee(qint64 codNumb);
QByteArray classeVeicolo(qint64 codNumb);

// The reference lists a value is checked against, read once per run.
struct Riferimenti {
    QSet<QString> rifiuti;            // the waste catalogue
    QSet<int> rifiutiNumerici;        // its codes of six digits, as numbers (the quick look-up)
    QHash<QString, qint64> nazioni;   // country names (upper case) → nazID
    QSet<qint64> idNazioni;
    QHash<qint64, QString> nomiNazioni; // nazID → its name as the file writes it
    // The classes of the RAEE lists (each code with the class of its row of lowest number)
    // and of the vehicle lists (of its row of highest number).
    ClassiCodici classi;
    bool caricati = false;
    int esecuzioni = 0;   // the statements the last carica executed
    // The year of the declarations the file is written for, which every line carries
    // (Dominio::AnnoDichiarazione): set by the owner (the writer, the verification), kept
    // by carica; 0 when none is known, and the year is then not judged.
    int anno = 0;
    // Reads them; false with the reason in *errore.
    bool carica(Connection &cn, DbError *errore);

    // The municipalities by province × 1000 + municipality, each with the name a module of
    // private persons takes from it: "<comDesc> (<prvSigla>)" ("LECCO (LC)"). Read apart, once,
    // by the first that needs them (a declaration with such a module: nomiComuniNecessari),
    // as they are many and most declarations need none.
    QHash<qint64, QString> nomiComuni;
    bool comuniCaricati = false;
    // Reads them unless read already (one statement, counted in `esecuzioni`); false with
    // the reason in *errore.
    bool caricaComuni(Connection &cn, DbError *errore);
    // That name of a municipality; nullptr when the list has none.
    const QString *nomeComune(qint64 prv, qint64 com) const
    {
        const auto it = nomiComuni.constFind(prv * 1000 + com);
        return it == nomiComuni.constEnd() ? nullptr : &*it;
    }
};

// Why a value cannot be written or read exactly: the value as found (a text for the
// messages) and the reason, in Italian ("non è una data valida").
struct Difetto {
    QString valore;
    QString motivo;
    bool testo = false;   // the value is a text (the messages quote it)
};

// Whether `v`, stored in column `c`, can be written exactly in its field; `collegato` is
// the value of `c.collegata` in the same row. On refusal *d tells why. Each rule takes the
// commonest values (a quantity, a whole number, an ASCII text, a code of a list) without
// making a text or a list of them.
// Gives the controls this judge for the values they hold as read (giudizioTenuto.h); done as
// the program starts, for a program that links the judge.
void registraGiudiceTenuto();
bool valoreAmmesso(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d);
// The name `nome` of a module whose `collegata` (its private origin) is `privati`, in the
// place `provincia`, `comune` (a descriptor of Dominio::NomePrivati, which valoreAmmesso
// alone lets through): a module of private persons comes back from the file named after
// its municipality, or without a name when the list of municipalities has none for its
// place, so its name must be that one. The place as stored: a municipality the file
// carries renumbered comes back with its successor's codes and name, as any place does.
bool nomePrivatiAmmesso(const Colonna &c, const Value &nome, const Value &privati, const Value &provincia, const Value &comune,
                        const Riferimenti &rif, Difetto *d);
// Whether judging declaration `d` needs the municipalities' names (Riferimenti::caricaComuni):
// it holds an RT module of private persons of the waste sheet.
bool nomiComuniNecessari(const modello::Dichiarazione &d);

// The stored values of one table's rows, checked against colonne(): the table's columns
// the layout writes are found once, by name; each row then costs one look at each value
// the export writes for its kind.
class ControlloRighe {
public:
    // Finds the list's columns of `tabella` with `colonna(nome)` (-1 when missing).
    void prepara(const std::function<int(const char *)> &colonna, const char *tabella);
    // The list's columns that `colonna` did not find ("ModRif.umiDep").
    const QStringList &mancanti() const { return mancanti_; }

    // Checks the current row: `valore(i)` gives column i, `tipo` the row's kind (a
    // module's tipoMod, a sheet's vfuTipo or srTipo; 0 when the table has none). False
    // with the first value refused: its descriptor in *colonna and why in *d.
    template <class Valore>
    bool controlla(const Valore &valore, qint64 tipo, const Riferimenti &rif, const Colonna **colonna, Difetto *d) const
    {
        for (const Voce &v : perTipo(tipo)) {
            if (ammessa(v, valore, rif, d)) continue;
            if (colonna) *colonna = v.c;
            return false;
        }
        return true;
    }

    // Every value of the current row refused, handed to `rifiutato(colonna, difetto)` in
    // the list's order.
    template <class Valore, class Rifiutato>
    void rifiutati(const Valore &valore, qint64 tipo, const Riferimenti &rif, Rifiutato rifiutato) const
    {
        for (const Voce &v : perTipo(tipo)) {
            Difetto d;
            if (!ammessa(v, valore, rif, &d)) rifiutato(*v.c, d);
        }
    }

private:
    struct Voce {
        const Colonna *c;
        int indice;
        int collegata;
        int provincia = -1, comune = -1;   // Dominio::NomePrivati: the place the line carries
    };
    template <class Valore>
    static bool ammessa(const Voce &v, const Valore &valore, const Riferimenti &rif, Difetto *d)
    {
        static const Value nullo;
        const Value &collegato = v.collegata >= 0 ? valore(v.collegata) : nullo;
        if (v.provincia >= 0) return nomePrivatiAmmesso(*v.c, valore(v.indice), collegato, valore(v.provincia), valore(v.comune), rif, d);
        return valoreAmmesso(*v.c, valore(v.indice), collegato, rif, d);
    }
    // [0]: the rows without a kind of their own (and the kinds beyond the list's)
    const std::vector<Voce> &perTipo(qint64 tipo) const { return perTipo_[tipo > 0 && tipo < 16 ? size_t(tipo) : 0]; }
    std::array<std::vector<Voce>, 16> perTipo_;
    QStringList mancanti_;
};

} // namespace tracciato
