#include "comando.h"
#include <cmath>
#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace {
inline char minuscola(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// FNV-1a over the name lowered as it is read (column names are ASCII).
inline std::uint32_t impronta(const char *nome, size_t *lunghezza)
{
    std::uint32_t h = 2166136261u;
    size_t n = 0;
    for (; nome[n]; ++n) h = (h ^ std::uint8_t(minuscola(nome[n]))) * 16777619u;
    *lunghezza = n;
    return h;
}
} // namespace

// The column names of the statement, lowered, in an open-addressing table, and the
// names asked last by the place of their text: an export asks every field of every row
// by name, the same names row after row. A memo hit is checked against the text asked
// then, since the place may hold another name by now (a name built at run time).
struct Comando::Indice {
    std::vector<QByteArray> nomi;
    std::vector<std::uint32_t> impronte;
    std::vector<int> posti;   // column + 1, 0 free
    struct Memo {
        const char *nome = nullptr;
        int colonna = -1;
        char testo[24] = {};
    };
    std::array<Memo, 256> memo{};

    explicit Indice(sqlite3_stmt *st)
    {
        const int n = st ? sqlite3_column_count(st) : 0;
        for (int i = 0; i < n; ++i) {
            nomi.push_back(QByteArray(sqlite3_column_name(st, i)).toLower());
            size_t l;
            impronte.push_back(impronta(nomi.back().constData(), &l));
        }
        // At most half full, so a probe ends soon at a free place.
        size_t dim = 8;
        while (dim < size_t(n) * 2) dim *= 2;
        posti.assign(dim, 0);
        for (int i = 0; i < n; ++i) {
            if (cerca(nomi[size_t(i)].constData()) >= 0) continue;   // the first of equal names stays
            size_t k = impronte[size_t(i)] & (dim - 1);
            while (posti[k]) k = (k + 1) & (dim - 1);
            posti[k] = i + 1;
        }
    }

    int cerca(const char *nome) const
    {
        size_t l;
        const std::uint32_t h = impronta(nome, &l);
        const size_t maschera = posti.size() - 1;
        for (size_t k = h & maschera; posti[k]; k = (k + 1) & maschera) {
            const int c = posti[k] - 1;
            if (impronte[size_t(c)] != h) continue;
            const QByteArray &s = nomi[size_t(c)];
            if (size_t(s.size()) != l) continue;
            bool uguale = true;
            for (size_t j = 0; j < l && uguale; ++j) uguale = s.at(qsizetype(j)) == minuscola(nome[j]);
            if (uguale) return c;
        }
        return -1;
    }

    int colonna(const char *nome)
    {
        const quintptr p = reinterpret_cast<quintptr>(nome);
        Memo &m = memo[(p ^ (p >> 8)) & (memo.size() - 1)];
        if (m.nome == nome && std::strcmp(nome, m.testo) == 0) return m.colonna;
        const int c = cerca(nome);
        if (std::strlen(nome) < sizeof m.testo) {
            m.nome = nome;
            m.colonna = c;
            std::strcpy(m.testo, nome);
        }
        return c;
    }
};

Comando::Comando() = default;

Comando::Comando(Connection &cn, const QString &sql) { prepara(cn, sql); }

Comando::~Comando()
{
    if (st_) sqlite3_finalize(st_);
}

bool Comando::prepara(Connection &cn, const QString &sql)
{
    const bool pronto = prepara(cn.handle(), sql);
    cn_ = &cn;
    return pronto;
}

bool Comando::prepara(sqlite3 *db, const QString &sql)
{
    if (st_) sqlite3_finalize(st_);
    st_ = nullptr;
    db_ = db;
    cn_ = nullptr;
    tipi_.clear();
    indice_.reset();
    dataLetta_.clear();
    err_ = {};
    if (!db) {
        err_ = erroreDi(nullptr);
        return false;
    }
    const QByteArray q = sql.toUtf8();
    if (sqlite3_prepare_v2(db, q.constData(), int(q.size()), &st_, nullptr) != SQLITE_OK) {
        err_ = erroreDi(db);
        if (st_) sqlite3_finalize(st_);
        st_ = nullptr;
        return false;
    }
    if (!st_) {
        err_ = {SQLITE_MISUSE, QStringLiteral("comando vuoto")};
        return false;
    }
    const int n = sqlite3_column_count(st_);
    tipi_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) tipi_.push_back(columnKindFromDecl(sqlite3_column_decltype(st_, i)));
    return true;
}

bool Comando::esegui(const Params &valori)
{
    if (!st_) {
        // A failed preparation keeps its own reason.
        if (!err_.isError()) err_ = {SQLITE_MISUSE, QStringLiteral("comando non preparato")};
        return false;
    }
    err_ = {};
    sqlite3_reset(st_);
    // Outside a transaction each execution is a reading (or a write) of its own: never of a
    // file no longer at the connection's path, nor of another put there since it was opened
    // (the statements of a transaction were judged where it began).
    if (cn_ && cn_->handle() == db_ && sqlite3_get_autocommit(db_) && !cn_->controllaArchivio(!sqlite3_stmt_readonly(st_))) {
        err_ = cn_->lastError();
        return false;
    }
    sqlite3_clear_bindings(st_);
    if (sqlite3_bind_parameter_count(st_) != valori.size()) {
        err_ = {SQLITE_RANGE, QStringLiteral("numero di parametri errato")};
        return false;
    }
    for (int i = 0; i < valori.size(); ++i) bindValue(st_, i + 1, valori[i]);
    ++esecuzioni_;
    return true;
}

bool Comando::prossima()
{
    if (!st_) return false;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) err_ = erroreDi(db_);
    sqlite3_reset(st_);
    return false;
}

bool Comando::eseguiUna(const Params &valori, bool *trovata, Value *primo)
{
    if (trovata) *trovata = false;
    if (!esegui(valori)) return false;
    if (prossima()) {
        if (trovata) *trovata = true;
        if (primo) *primo = valore(0);
        sqlite3_reset(st_);
    }
    return !err_.isError();
}

int Comando::colonna(const char *nome) const
{
    if (!st_ || !nome) return -1;
    if (!indice_) indice_ = std::make_unique<Indice>(st_);
    return indice_->colonna(nome);
}

QString Comando::etichetta(int i) const
{
    if (!st_ || i < 0 || i >= colonne()) return QString();
    return QString::fromUtf8(sqlite3_column_name(st_, i));
}

const Value &Comando::data(int i, bool comeMemorizzato) const
{
    if (dataLetta_.empty()) dataLetta_.resize(tipi_.size());
    DataLetta &m = dataLetta_[size_t(i)];
    sqlite3_value *x = sqlite3_column_value(st_, i);
    if (sqlite3_value_type(x) != SQLITE_TEXT) {
        m.lunghezza = -1;
        m.valore = columnValue(st_, i, ColumnKind::Date, comeMemorizzato);
        return m.valore;
    }
    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(x));
    const int n = sqlite3_value_bytes(x);
    if (n == m.lunghezza && m.comeMemorizzato == comeMemorizzato && std::memcmp(p, m.testo, size_t(n)) == 0) return m.valore;
    m.valore = columnValue(st_, i, ColumnKind::Date, comeMemorizzato);
    m.comeMemorizzato = comeMemorizzato;
    if (p && n < int(sizeof m.testo)) {
        std::memcpy(m.testo, p, size_t(n));
        m.lunghezza = n;
    } else {
        m.lunghezza = -1;
    }
    return m.valore;
}

Value Comando::valore(int i) const
{
    if (!st_ || i < 0 || i >= int(tipi_.size())) return Value();
    if (tipi_[size_t(i)] == ColumnKind::Date) return data(i, false);
    return columnValue(st_, i, tipi_[size_t(i)]);
}

Value Comando::memorizzato(int i) const
{
    if (!st_ || i < 0 || i >= int(tipi_.size())) return Value();
    if (tipi_[size_t(i)] == ColumnKind::Date) return data(i, true);
    return columnValue(st_, i, tipi_[size_t(i)], true);
}

void Comando::memorizzatoIn(int i, Value &v) const
{
    if (!st_ || i < 0 || i >= int(tipi_.size())) {
        v.svuota();
        return;
    }
    // Read as columnValue reads it as stored, into the value already there: a number into
    // the number it holds, a text into its text's room (Value::impostaTestoUtf8). What
    // takes more than a look (a real in a fixed-point column, a blob) goes through
    // columnValue itself.
    sqlite3_value *x = sqlite3_column_value(st_, i);
    const int t = sqlite3_value_type(x);
    if (t == SQLITE_NULL) {
        v.svuota();
        return;
    }
    switch (tipi_[size_t(i)]) {
    case ColumnKind::Currency:
        if (t == SQLITE_INTEGER) {
            v.imposta(Currency::fromRaw(sqlite3_value_int64(x)));
            return;
        }
        if (t == SQLITE_FLOAT) {
            v = columnValue(st_, i, ColumnKind::Currency, true);
            return;
        }
        break;
    case ColumnKind::YesNo:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            v.imposta(sqlite3_value_int64(x) != 0);
            return;
        }
        break;
    case ColumnKind::Date: v = data(i, true); return;
    case ColumnKind::Long:
        if (t == SQLITE_INTEGER) {
            v.imposta(qint64(sqlite3_value_int64(x)));
            return;
        }
        break;
    case ColumnKind::Double:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            v.imposta(sqlite3_value_double(x));
            return;
        }
        break;
    default: break;
    }
    switch (t) {
    case SQLITE_INTEGER: v.imposta(qint64(sqlite3_value_int64(x))); return;
    case SQLITE_FLOAT: v.imposta(sqlite3_value_double(x)); return;
    case SQLITE_TEXT: v.impostaTestoUtf8(reinterpret_cast<const char *>(sqlite3_value_text(x)), sqlite3_value_bytes(x)); return;
    default: v = columnValue(st_, i, tipi_[size_t(i)], true); return;
    }
}
