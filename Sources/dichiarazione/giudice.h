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
#include "comando.h"
#include "tracciato.h"

class Connection;
struct DbError;

namespace tracciato {

// The reference lists a value is checked against, read once per run.
struct Riferimenti {
    QSet<QString> rifiuti;            // the waste catalogue
    QSet<int> rifiutiNumerici;        // its codes of six digits, as numbers (the quick look-up)
    QHash<QString, qint64> nazioni;   // country names (upper case) → nazID
    QSet<qint64> idNazioni;
    QHash<qint64, QString> nomiNazioni; // nazID → its name as the file writes it
    int trattamenti = 1;              // rows of list 91 (at least its first, "none")
    bool caricati = false;
    // Reads them; false with the reason in *errore.
    bool carica(Connection &cn, DbError *errore);
};

// Why a value cannot be written or read exactly: the value as found (a text for the
// messages) and the reason, in Italian ("non è una data valida").
struct Difetto {
    QString valore;
    QString motivo;
    bool testo = false;   // the value is a text (the messages quote it)
};

// Whether `v`, stored in column `c`, can be written exactly in its field; `collegato` is
// the value of `c.collegata` in the same row. On refusal *d tells why.
bool valoreAmmesso(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d);
// The same without the quick look of giudizio: every value judged the long way.
bool esamina(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d);

// ---- One judge of a stored value -------------------------------------------------------
//
// valoreAmmesso decides and says why. Before it, `giudizio` looks at the commonest values
// on their own (a quantity, its unit, a whole number, a yes/no, an ASCII text within its
// width, a code of a list): true when the value is surely written exactly, false when it
// is not sure and valoreAmmesso decides. It never says a bad value is good (the tests hold
// it to valoreAmmesso on every column of the list). It sees a stored value through
// Osservato, made from the Value read or from the bytes of the statement's row alike.

// A stored value as the quick judgement sees it: its kind, a whole number (a fixed-point
// quantity in ten-thousandths), or the characters of a text.
struct Osservato {
    enum Classe { Nulla, Intera, Testuale, Altra } classe = Altra;
    qint64 intero = 0;
    bool scalata = false;            // a quantity in ten-thousandths
    const char *byte = nullptr;      // a text, as UTF-8 bytes ...
    const QChar *car = nullptr;      // ... or as characters
    int n = 0;
    int at(int i) const { return byte ? static_cast<unsigned char>(byte[i]) : car[i].unicode(); }
};

inline Osservato osservato(const Comando::Grezzo &g)
{
    Osservato v;
    switch (g.classe) {
    case 5: v.classe = Osservato::Nulla; break;
    case 1:
        v.classe = Osservato::Intera;
        v.intero = g.intero;
        v.scalata = g.tipo == ColumnKind::Currency;
        break;
    case 3:
        v.classe = Osservato::Testuale;
        v.byte = g.testo;
        v.n = g.byte;
        break;
    default: break;
    }
    return v;
}

inline Osservato osservato(const Value &x)
{
    Osservato v;
    const auto &s = x.storage();
    switch (s.index()) {
    case 0: v.classe = Osservato::Nulla; break;
    case 1: v.classe = Osservato::Intera; v.intero = std::get<bool>(s) ? 1 : 0; break;
    case 2: v.classe = Osservato::Intera; v.intero = std::get<qint64>(s); break;
    case 4:
        v.classe = Osservato::Intera;
        v.intero = std::get<Currency>(s).raw;
        v.scalata = true;
        break;
    case 5:
        v.classe = Osservato::Testuale;
        v.car = std::get<QString>(s).constData();
        v.n = int(std::get<QString>(s).size());
        break;
    default: break;
    }
    return v;
}

namespace giudice {
// A whole number of the kind its column stores (a quantity's ten-thousandths must make
// a whole number): false when it is not one.
inline bool intera(const Osservato &v, qint64 *x)
{
    if (v.classe != Osservato::Intera) return false;
    if (!v.scalata) {
        *x = v.intero;
        return true;
    }
    if (v.intero % Currency::Scale != 0) return false;
    *x = v.intero / Currency::Scale;
    return true;
}
inline bool zero(const Osservato &v) { return v.classe == Osservato::Nulla || (v.classe == Osservato::Intera && v.intero == 0); }
// A text of plain ASCII without line ends of at most `n` characters.
inline bool asciiEntro(const Osservato &v, int n)
{
    if (v.classe != Osservato::Testuale || v.n > n) return false;
    for (int i = 0; i < v.n; ++i) {
        const int b = v.at(i);
        if (b >= 0x80 || b == '\r' || b == '\n') return false;
    }
    return true;
}
// An operation code "R1".."R13", "D1".."D15": its letter and number, 0 when it is not one.
inline int operazione(const Osservato &v, char *lettera)
{
    if (v.classe != Osservato::Testuale || v.n < 2 || v.n > 3) return 0;
    *lettera = char(v.at(0));
    if (*lettera != 'R' && *lettera != 'D') return 0;
    int n = 0;
    for (int i = 1; i < v.n; ++i) {
        const int b = v.at(i);
        if (b < '0' || b > '9' || (i == 1 && b == '0')) return 0;
        n = n * 10 + (b - '0');
    }
    return n;
}
} // namespace giudice

inline bool giudizio(const Colonna &c, const Osservato &v, const Osservato &collegato, const Riferimenti &rif)
{
    using namespace giudice;
    switch (c.dominio) {
    case Dominio::Valori: {
        qint64 x = 0;
        if (!c.piccoli || (v.classe != Osservato::Nulla && !intera(v, &x))) return false;   // Null counts as 0
        return x >= -1 && x <= 62 && (c.piccoli >> (x + 1)) & 1;
    }
    case Dominio::Nazione: return zero(v);
    case Dominio::Trattamento: {
        qint64 x = 0;
        return (v.classe == Osservato::Nulla || intera(v, &x)) && x >= 0 && x < rif.trattamenti;
    }
    case Dominio::CategoriaRaee: {
        qint64 x = 0;
        return intera(v, &x) && (x == 14 || (x >= 21 && x <= 26));
    }
    case Dominio::CodiceRifiuto: {
        if (v.classe != Osservato::Testuale || v.n != 6) return false;
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            const int b = v.at(i);
            if (b < '0' || b > '9') return false;
            n = n * 10 + (b - '0');
        }
        return rif.rifiutiNumerici.contains(n);
    }
    case Dominio::OperazioneDR: {
        char l = 0;
        const int n = operazione(v, &l);
        return n >= 1 && n <= (l == 'R' ? UltimaOperazioneR : UltimaOperazioneD);
    }
    case Dominio::OperazioneMG: {
        char l = 0;
        const int n = operazione(v, &l);
        qint64 p = 0;
        if (!intera(collegato, &p)) return false;
        if (p == 1) return l == 'R' && n >= 1 && n <= UltimaOperazioneR;
        if (p == 2 || p == 3) return l == 'D' && smaltimentoMG(n);
        return false;
    }
    case Dominio::OperazioniR:
    case Dominio::OperazioniD: {
        if (v.classe == Osservato::Nulla) return true;
        if (v.classe != Osservato::Testuale || v.n > (c.dominio == Dominio::OperazioniR ? UltimaOperazioneR : UltimaOperazioneD))
            return false;
        for (int i = 0; i < v.n; ++i)
            if (v.at(i) != '0' && v.at(i) != '1') return false;
        return true;
    }
    case Dominio::Tonnellate: {
        qint64 u = 0;
        return zero(collegato) || (intera(v, &u) && u == 2);
    }
    default: break;
    }
    switch (c.forma) {
    case Forma::Unita: {
        qint64 u = 0;
        return zero(collegato) || (intera(v, &u) && (u == 1 || u == 2));
    }
    case Forma::Quantita: {
        if (v.classe == Osservato::Nulla) return true;
        if (v.classe != Osservato::Intera || !v.scalata) return false;
        return v.intero >= 0 && v.intero < qint64(dieciAlla(CifreQuantita + 4)) && v.intero % 10 == 0;
    }
    case Forma::Numero: {
        if (v.classe == Osservato::Nulla) return true;
        qint64 x = 0;
        return intera(v, &x) && x >= 0 && x < qint64(dieciAlla(c.larghezza));
    }
    case Forma::Flag: return v.classe == Osservato::Nulla || v.classe == Osservato::Intera;
    case Forma::Testo:
    case Forma::Codice: return v.classe == Osservato::Nulla || giudice::asciiEntro(v, c.larghezza);
    case Forma::Data: return v.classe == Osservato::Nulla;
    default: return false;
    }
}

// The stored values of one statement's rows, checked against colonne(): the columns of
// the tables it reads are found once, by name, when the statement is ready; each row
// then costs one look at each value the export writes.
class ControlloRighe {
public:
    // Adds a group: the list's columns of `tabella` that the statement returns, named as in
    // the table or with `prefisso` in front ("opCodice"); `chiave`, when given, is a
    // column whose Null tells a row without that table (the other side of a left join).
    // Returns the group's number.
    // Only the columns written for rows of the kinds in `tipi` (bit k: kind k) count: a
    // statement that selects one kind of module need not return the others' columns.
    // The same with the columns found by `colonna(nome)` (-1 when missing).
    int aggiungi(const std::function<int(const char *)> &colonna, const char *tabella, const char *prefisso = "",
                 const char *chiave = nullptr, quint16 tipi = 0xFFFF);
    int aggiungi(const Comando &c, const char *tabella, const char *prefisso = "", const char *chiave = nullptr,
                 quint16 tipi = 0xFFFF);
    // The list's columns of the groups that the statement does not return ("ModRif.umiDep").
    QStringList mancanti() const;
    bool vuoto() const { return gruppi_.empty(); }

    // Checks the current row: `valore(i)` gives column i of the statement, `tipo` the
    // row's kind (a module's tipoMod, a sheet's vfuTipo or srTipo; 0 when the table has
    // none). `gruppo` -1 checks every group. False with the first value refused: its
    // descriptor in *colonna and why in *d.
    template <class Valore>
    bool controlla(const Valore &valore, qint64 tipo, const Riferimenti &rif, const Colonna **colonna, Difetto *d,
                   int gruppo = -1) const
    {
        for (size_t g = 0; g < gruppi_.size(); ++g) {
            if (gruppo >= 0 && size_t(gruppo) != g) continue;
            const Gruppo &gr = gruppi_[g];
            if (gr.chiave >= 0 && valore(gr.chiave).isNull()) continue;
            for (const Voce &v : gr.perTipo[tipo > 0 && tipo < 16 ? size_t(tipo) : 0]) {
                static const Value nullo;
                const Value &x = valore(v.indice);
                const Value &k = v.collegata >= 0 ? valore(v.collegata) : nullo;
                if (giudizio(*v.c, osservato(x), osservato(k), rif) || valoreAmmesso(*v.c, x, k, rif, d)) continue;
                if (colonna) *colonna = v.c;
                return false;
            }
        }
        return true;
    }

    // Every value of the current row of `c` refused, handed to `rifiutato(colonna,
    // difetto)`: the stored bytes are looked at first, and most values are judged
    // without making a Value.
    template <class Rifiutato>
    void controllaRiga(const Comando &c, qint64 tipo, const Riferimenti &rif, Rifiutato rifiutato) const
    {
        nuovaRiga();
        static const Value nullo;
        static const Comando::Grezzo nessuno;
        for (const Gruppo &gr : gruppi_) {
            if (gr.chiave >= 0 && letto(c, gr.chiave).classe == 5) continue;
            for (const Voce &v : gr.perTipo[tipo > 0 && tipo < 16 ? size_t(tipo) : 0]) {
                const Comando::Grezzo &g = letto(c, v.indice);
                const Comando::Grezzo &k = v.collegata >= 0 ? letto(c, v.collegata) : nessuno;
                if (giudizio(*v.c, osservato(g), osservato(k), rif)) continue;
                Difetto d;
                if (!valoreAmmesso(*v.c, c.memorizzato(v.indice), v.collegata >= 0 ? c.memorizzato(v.collegata) : nullo, rif, &d))
                    rifiutato(*v.c, d);
            }
        }
    }

private:
    struct Voce {
        const Colonna *c;
        int indice;
        int collegata;
    };
    struct Gruppo {
        int chiave = -1;
        std::array<std::vector<Voce>, 16> perTipo;   // [0]: the rows without a kind of their own
        QStringList mancanti;
    };
    int maxIndice_ = -1;   // the highest column a group reads
    // The columns of the row being checked, each read once: a column is read for this
    // row when its mark equals the row's.
    mutable std::vector<unsigned> segno_;
    mutable std::vector<Comando::Grezzo> letti_;
    mutable unsigned riga_ = 0;
    void nuovaRiga() const;
    const Comando::Grezzo &letto(const Comando &c, int i) const
    {
        if (segno_[size_t(i)] != riga_) {
            letti_[size_t(i)] = c.grezzo(i);
            segno_[size_t(i)] = riga_;
        }
        return letti_[size_t(i)];
    }
    std::vector<Gruppo> gruppi_;
};

} // namespace tracciato
