#pragma once
// One declaration in memory: the rows of its twenty tables, as the export reads them from
// the database and as the import makes them from the lines of a file.
//
//   modello::Schemi schemi;  schemi.carica(cn, &errore);   // the tables' columns, once a run
//   modello::Dichiarazione d(schemi);
//   modello::Caricatore c;  c.prepara(cn, schemi, &errore);  // caricatore.h
//   c.carica(saID, d, &errore);                              // the rows of one declaration
//
// A table of the model has every column of its table in the open database, with its
// declared kind and its default. A value written into the model (Tabella::scrivi) is kept
// as the database would give it back after an INSERT: a whole number in a quantity column
// is a quantity, a yes/no a Boolean, an empty text Null. So the writer of the file sees
// the same values whether a declaration comes from the database or from a file being
// checked, and the import writes exactly the columns the lines gave (Tabella::impostata).
//
// Keys: the rows of a declaration read from the database keep their keys; the rows made
// from a file are numbered 1, 2, ... per table in the order they were made, as the
// database numbers them when the import inserts them in that order. A child row names
// its parent through the parent's key (ModRif.RifID, RecRif.mrID ...).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <cstring>
#include <memory>
#include <vector>
#include "sqldb.h"

class Comando;

namespace modello {

enum Tavola : int {
    SezAnag = 0, SaAut, SezRic, SezRif, ModRif, RecRif, SezInt, ModInt,
    SezImb, RecImb, ModImb, RecModImb, SezRaee, RecRaee, ModRaee, RecModRaee,
    SezVfu, RecVfu, ModVfu, RecModVfu
};
constexpr int NumeroTavole = 20;

// Where a table stands in the declaration's tree.
struct DefTavola {
    const char *nome;      // "ModRif"
    const char *chiave;    // its key: "mrID"
    const char *padre;     // the column naming its parent: "RifID" (nullptr for SezAnag)
    int tavolaPadre;       // the parent's table (-1 for SezAnag)
    const char *genere;    // the column of its rows' kind (a module's "tipoMod", a sheet's
                           // "srTipo" or "vfuTipo"), which chooses what a row writes in the
                           // file; nullptr when its rows have no kind of their own (the rows
                           // of a module or sheet with kinds take their parent's)
};
const DefTavola &defTavola(int t);
int tavolaDi(const char *nome);   // -1 when not one of the twenty

// The columns of one table as the open database declares them.
class Schema {
public:
    QList<QByteArray> nomi;
    std::vector<ColumnKind> tipi;
    std::vector<Value> predefiniti;   // as the database gives them back
    int chiave = -1, padre = -1;      // the columns of the key and of the parent
    // The column of a name, without regard to case; -1 when the table has none. The
    // names a run asks again and again (the literals of the writer and the checks) are
    // answered from a memo kept by their address, each checked against its own copy of
    // the name, so a name in a buffer that was reused is never answered for another.
    int colonna(const char *nome) const
    {
        if (!nome) return -1;
        const size_t k = posto(nome);
        for (size_t j : {k, k ^ 1})
            if (const Memo &m = memo_[j]; m.nome == nome && std::strcmp(m.copia.constData(), nome) == 0) return m.colonna;
        return cerca(nome);
    }
    int colonne() const { return int(nomi.size()); }

private:
    friend class Schemi;
    int cerca(const char *nome) const;
    // A name's two places in the memo (k and k ^ 1).
    static size_t posto(const char *nome) { return size_t((quintptr(nome) * 0x9E3779B97F4A7C15ull) >> 56); }
    QHash<QByteArray, int> indice_;   // lower-case name → column
    struct Memo {
        const char *nome = nullptr;
        QByteArray copia;
        int colonna = -1;
    };
    mutable std::array<Memo, 256> memo_;
};

class Schemi {
public:
    // Reads the columns of the twenty tables; false with the reason in *errore: the
    // database's error as the other reads tell it (erroreDi: its code kept, a file in use
    // told as such), or a table without the program's key columns.
    bool carica(Connection &cn, DbError *errore);
    bool carica(Connection &cn, QString *errore);   // the same, its message alone
    const Schema &operator[](int t) const { return s_[size_t(t)]; }
    bool caricati() const { return caricati_; }
    // The statements the last carica executed: one that reads the tables' definitions and,
    // when they are not those read last, two a table (pragma_table_info runs the pragma as a
    // statement of its own) and the definitions read again.
    int esecuzioni() const { return esecuzioni_; }

private:
    std::array<Schema, NumeroTavole> s_;
    bool caricati_ = false;
    int esecuzioni_ = 0;
};

// The value the database gives back for `v` written into a column of kind `k` (as
// Comando binds it and reads it back with memorizzato, as the declaration's rows are read).
Value comeLetto(const Value &v, ColumnKind k);

// The rows of one table of a declaration.
class Tabella {
public:
    void imposta(const Schema &s);
    const Schema &schema() const { return *s_; }
    int righe() const { return righe_; }
    int colonne() const { return n_; }
    int colonna(const char *nome) const { return s_->colonna(nome); }
    Q_ALWAYS_INLINE const Value &valore(int riga, int colonna) const
    {
        if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= n_) return nullo_;
        return v_[size_t(riga) * size_t(n_) + size_t(colonna)];
    }
    const Value &valore(int riga, const char *nome) const { return valore(riga, colonna(nome)); }
    qint64 chiave(int riga) const;
    qint64 padre(int riga) const;

    // A new row holding the defaults of the table, its key the next one; its index.
    int aggiungi();
    // Takes back the last row added (its key is given again to the next).
    void togliUltima();
    // Writes a column of a row (as the database would keep it) and marks it as given.
    void scrivi(int riga, int colonna, const Value &v);
    void scrivi(int riga, const char *nome, const Value &v) { scrivi(riga, colonna(nome), v); }
    // Whether the column was written by scrivi (the import inserts those columns only).
    bool impostata(int riga, int colonna) const;
    // Appends a row read from a statement whose columns are the table's, in order.
    void leggi(const Comando &c);
    void svuota();

private:
    static const Value nullo_;   // what a row or column out of range holds
    const Schema *s_ = nullptr;
    int n_ = 0, righe_ = 0;
    qint64 prossima_ = 1;
    // The values of the rows, row by row; beyond righe_ rows, the values of rows emptied
    // before, kept so that the next rows are read into them (their texts' room reused).
    std::vector<Value> v_;
    std::vector<quint64> dati_;   // per row, (n_ + 63) / 64 words of the columns written
    int parole_ = 0;
};

// The rows of one declaration, table by table.
class Dichiarazione {
public:
    Dichiarazione() = default;
    explicit Dichiarazione(const Schemi &s) { imposta(s); }
    void imposta(const Schemi &s);
    Tabella &operator[](int t) { return t_[size_t(t)]; }
    const Tabella &operator[](int t) const { return t_[size_t(t)]; }
    void svuota();

private:
    std::array<Tabella, NumeroTavole> t_;
};

} // namespace modello
