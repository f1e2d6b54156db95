#include "modello.h"
#include <algorithm>
#include <QDateTime>
#include <QMutex>
#include <cmath>
#include <sqlite3.h>
#include "comando.h"

namespace modello {

namespace {

constexpr DefTavola Tavole[NumeroTavole] = {
    {"SezAnag", "saID", nullptr, -1, nullptr},        {"SaAut", "suID", "saID", SezAnag, nullptr},
    {"SezRic", "scID", "saID", SezAnag, nullptr},      {"SezRif", "RifID", "saID", SezAnag, nullptr},
    {"ModRif", "mrID", "RifID", SezRif, "tipoMod"},    {"RecRif", "rrID", "mrID", ModRif, nullptr},
    {"SezInt", "IntID", "saID", SezAnag, nullptr},     {"ModInt", "miID", "IntID", SezInt, "tipoMod"},
    {"SezImb", "siID", "saID", SezAnag, nullptr},      {"RecImb", "riID", "siID", SezImb, nullptr},
    {"ModImb", "mbID", "siID", SezImb, "tipoMod"},     {"RecModImb", "rmiID", "mbID", ModImb, nullptr},
    {"SezRaee", "srID", "saID", SezAnag, "srTipo"},    {"RecRaee", "rsrID", "srID", SezRaee, nullptr},
    {"ModRaee", "msrID", "srID", SezRaee, "tipoMod"},  {"RecModRaee", "rmrID", "msrID", ModRaee, nullptr},
    {"SezVfu", "vfuID", "saID", SezAnag, "vfuTipo"},   {"RecVfu", "rvID", "vfuID", SezVfu, nullptr},
    {"ModVfu", "mvID", "vfuID", SezVfu, "tipoMod"},    {"RecModVfu", "rmvID", "mvID", ModVfu, nullptr}};

// SQLite's affinity of a declared kind (the program's kinds name no BLOB).
enum class Affinita { Intera, Testo, Reale, Numerica };
Affinita affinita(ColumnKind k)
{
    switch (k) {
    case ColumnKind::Long: return Affinita::Intera;
    case ColumnKind::Text: return Affinita::Testo;
    case ColumnKind::Double: return Affinita::Reale;
    default: return Affinita::Numerica;
    }
}

// A text SQLite takes for a number under a numeric affinity: a whole number that fits
// 64 bits, or a real.
bool numeroSql(const QString &t, qint64 *intero, double *reale, bool *eIntero)
{
    const QString s = t.trimmed();
    if (s.isEmpty()) return false;
    bool ok = false;
    const qint64 i = s.toLongLong(&ok);
    if (ok) {
        *intero = i;
        *eIntero = true;
        return true;
    }
    // A real: digits with an optional point and exponent, as SQLite reads one.
    for (const QChar c : s)
        if (!(c.isDigit() || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-')) return false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    *reale = d;
    *eIntero = false;
    return true;
}

} // namespace

const DefTavola &defTavola(int t) { return Tavole[t]; }

int tavolaDi(const char *nome)
{
    for (int i = 0; i < NumeroTavole; ++i)
        if (qstricmp(Tavole[i].nome, nome) == 0) return i;
    return -1;
}

int Schema::cerca(const char *nome) const
{
    const int i = indice_.value(QByteArray(nome).toLower(), -1);
    // The newest name of a pair first, the one before it second.
    const size_t k = posto(nome);
    if (memo_[k].nome) memo_[k ^ 1] = std::move(memo_[k]);
    Memo &m = memo_[k];
    m.nome = nome;
    m.copia = QByteArray(nome);
    m.colonna = i;
    return i;
}

Value comeLetto(const Value &v, ColumnKind k)
{
    // As bound (bindValue): the storage class and its content.
    enum { Nulla, Intera, Reale, Testo } classe = Nulla;
    qint64 i = 0;
    double d = 0;
    QString t;
    switch (v.type()) {
    case Value::Type::Null: break;
    case Value::Type::Bool: classe = Intera; i = v.toBool() ? -1 : 0; break;
    case Value::Type::Long: classe = Intera; i = v.toLong(); break;
    case Value::Type::Double: classe = Reale; d = v.toDouble(); break;
    case Value::Type::Currency: classe = Intera; i = v.toCurrency().raw; break;
    case Value::Type::Text:
        t = v.toString();
        classe = t.isEmpty() ? Nulla : Testo;
        break;
    case Value::Type::Date:
        t = testoDellaData(v.toDateTime());
        classe = Testo;
        break;
    }
    // As the column's affinity keeps it.
    switch (affinita(k)) {
    case Affinita::Intera:
    case Affinita::Numerica:
        if (classe == Testo) {
            bool eIntero = false;
            if (numeroSql(t, &i, &d, &eIntero)) classe = eIntero ? Intera : Reale;
        }
        if (classe == Reale && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
            classe = Intera;
            i = qint64(d);
        }
        break;
    case Affinita::Reale:
        if (classe == Intera) {
            classe = Reale;
            d = double(i);
        } else if (classe == Testo) {
            bool eIntero = false;
            qint64 x = 0;
            if (numeroSql(t, &x, &d, &eIntero)) {
                classe = Reale;
                if (eIntero) d = double(x);
            }
        }
        break;
    case Affinita::Testo:
        if (classe == Intera) {
            classe = Testo;
            t = QString::number(i);
        } else if (classe == Reale) {
            // As SQLite writes a real: 15 significant digits, ".0" on a whole number.
            classe = Testo;
            t = QString::number(d, 'g', 15);
            if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'n')) t += QStringLiteral(".0");
        }
        break;
    }
    // As read by the declared kind (columnValue).
    if (classe == Nulla) return Value();
    switch (k) {
    case ColumnKind::Currency:
        if (classe == Intera) return Value(Currency::fromRaw(i));
        // A real that is no whole number of ten-thousandths stays as stored (Comando::memorizzato).
        if (classe == Reale) return Value(d);
        return Value(t);
    case ColumnKind::YesNo:
        if (classe == Intera) return Value(i != 0);
        if (classe == Reale) return Value(qint64(d) != 0);
        return Value(t);
    case ColumnKind::Date: {
        // As stored: the day alone ("yyyy-MM-dd") is a date, anything else what it is.
        if (classe == Intera) return Value(i);
        if (classe == Reale) return Value(d);
        return valoreDellaData(QByteArrayView(t.toUtf8()), true);
    }
    case ColumnKind::Double:
        if (classe == Intera) return Value(double(i));
        if (classe == Reale) return Value(d);
        return Value(t);
    default:
        if (classe == Intera) return Value(i);
        if (classe == Reale) return Value(d);
        return Value(t);
    }
}

bool Schemi::carica(Connection &cn, QString *errore)
{
    DbError e;
    if (carica(cn, &e)) return true;
    if (errore) *errore = e.message;
    return false;
}

namespace {
// The definitions of the tables a table's name finds, the temporary ones before the file's
// own: the columns of a table, their kinds and their defaults are read from its definition,
// so that two equal texts give equal schemas. A table altered has its text changed.
bool firmaTavole(Connection &cn, QByteArray *firma, DbError *errore)
{
    Comando c;
    if (!c.prepara(cn, QStringLiteral("SELECT 0, name, sql FROM temp.sqlite_master WHERE type = 'table' "
                                      "UNION ALL SELECT 1, name, sql FROM main.sqlite_master WHERE type = 'table' "
                                      "ORDER BY 1, 2")) ||
        !c.esegui({})) {
        if (errore) *errore = c.errore();
        return false;
    }
    firma->clear();
    while (c.prossima())
        for (int i = 0; i < 3; ++i) {
            const QByteArray v = c.valore(i).toString().toUtf8();
            *firma += QByteArray::number(v.size()) + ':' + v;
        }
    if (c.errore().isError()) {
        if (errore) *errore = c.errore();
        return false;
    }
    return true;
}

// The schemas read last, with the definitions they were read from: a run on a file whose
// tables are defined as they were reads its schemas from here (every verification, export
// and import reads them; the twenty reads were most of a short run).
struct SchemiLetti {
    QMutex mutex;
    QByteArray firma;
    std::array<Schema, NumeroTavole> schemi;
};
SchemiLetti &schemiLetti()
{
    static SchemiLetti l;
    return l;
}
} // namespace

bool Schemi::carica(Connection &cn, DbError *errore)
{
    caricati_ = false;
    esecuzioni_ = 1;
    QByteArray firma;
    if (!firmaTavole(cn, &firma, errore)) return false;
    {
        SchemiLetti &l = schemiLetti();
        QMutexLocker lock(&l.mutex);
        if (!l.firma.isEmpty() && l.firma == firma) {
            s_ = l.schemi;
            caricati_ = true;
            return true;
        }
    }
    for (int t = 0; t < NumeroTavole; ++t) {
        Schema &s = s_[size_t(t)];
        s = Schema();
        esecuzioni_ += 2;
        Comando c;
        if (!c.prepara(cn, QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info('%1') ORDER BY cid")
                                .arg(QLatin1String(Tavole[t].nome))) ||
            !c.esegui({})) {
            if (errore) *errore = c.errore();
            return false;
        }
        while (c.prossima()) {
            const QByteArray nome = c.valore(0).toString().toLatin1();
            const ColumnKind k = columnKindFromDecl(c.valore(1).toString().toLatin1().constData());
            const Value d = c.valore(2);
            Value predefinito;
            if (!d.isNull()) {
                QString testo = d.toString().trimmed();
                if (testo.size() >= 2 && testo.startsWith(u'\'') && testo.endsWith(u'\'')) testo = testo.mid(1, testo.size() - 2);
                else if (testo.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) testo.clear();
                if (!testo.isEmpty()) predefinito = comeLetto(Value(testo), k);
            }
            s.indice_.insert(nome.toLower(), int(s.nomi.size()));
            s.nomi << nome;
            s.tipi.push_back(k);
            s.predefiniti.push_back(predefinito);
        }
        if (c.errore().isError()) {
            if (errore) *errore = c.errore();
            return false;
        }
        s.chiave = s.colonna(Tavole[t].chiave);
        s.padre = s.colonna(Tavole[t].padre);
        if (s.chiave < 0 || (Tavole[t].padre && s.padre < 0)) {
            if (errore) *errore = {SQLITE_ERROR, QStringLiteral("la tabella %1 non ha le colonne del programma").arg(QLatin1String(Tavole[t].nome))};
            return false;
        }
    }
    caricati_ = true;
    // Kept for the next run only if no table was defined again while they were read.
    QByteArray dopo;
    ++esecuzioni_;
    if (firmaTavole(cn, &dopo, nullptr) && dopo == firma) {
        SchemiLetti &l = schemiLetti();
        QMutexLocker lock(&l.mutex);
        l.firma = firma;
        l.schemi = s_;
    }
    return true;
}

// ---- Tabella ---------------------------------------------------------------------------------

const Value Tabella::nullo_;

void Tabella::imposta(const Schema &s)
{
    s_ = &s;
    n_ = s.colonne();
    parole_ = (n_ + 63) / 64;
    svuota();
}

void Tabella::svuota()
{
    // The values stay, to be read over (leggi, aggiungi).
    righe_ = 0;
    prossima_ = 1;
    dati_.clear();
}

qint64 Tabella::chiave(int riga) const { return valore(riga, s_->chiave).toLong(); }
qint64 Tabella::padre(int riga) const { return valore(riga, s_->padre).toLong(); }

int Tabella::aggiungi()
{
    const size_t inizio = size_t(righe_) * size_t(n_);
    if (v_.size() >= inizio + size_t(n_)) std::copy(s_->predefiniti.begin(), s_->predefiniti.end(), v_.begin() + qsizetype(inizio));
    else {
        v_.resize(inizio);
        v_.insert(v_.end(), s_->predefiniti.begin(), s_->predefiniti.end());
    }
    dati_.insert(dati_.end(), size_t(parole_), 0);
    const int r = righe_++;
    v_[size_t(r) * size_t(n_) + size_t(s_->chiave)] = Value(prossima_++);
    return r;
}

void Tabella::togliUltima()
{
    if (righe_ == 0) return;
    --righe_;
    --prossima_;
    dati_.resize(size_t(righe_) * size_t(parole_));
}

void Tabella::scrivi(int riga, int colonna, const Value &v)
{
    if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= n_) return;
    v_[size_t(riga) * size_t(n_) + size_t(colonna)] = comeLetto(v, s_->tipi[size_t(colonna)]);
    dati_[size_t(riga) * size_t(parole_) + size_t(colonna / 64)] |= quint64(1) << (colonna % 64);
}

bool Tabella::impostata(int riga, int colonna) const
{
    if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= n_) return false;
    return (dati_[size_t(riga) * size_t(parole_) + size_t(colonna / 64)] >> (colonna % 64)) & 1u;
}

void Tabella::leggi(const Comando &c)
{
    // As stored: what the file cannot hold exactly is refused, never rounded first.
    const size_t inizio = size_t(righe_) * size_t(n_);
    if (v_.size() >= inizio + size_t(n_)) {
        Value *riga = v_.data() + inizio;
        for (int i = 0; i < n_; ++i) c.memorizzatoIn(i, riga[i]);
    } else {
        v_.resize(inizio);
        for (int i = 0; i < n_; ++i) v_.push_back(c.memorizzato(i));
    }
    dati_.insert(dati_.end(), size_t(parole_), 0);
    ++righe_;
    prossima_ = std::max(prossima_, chiave(righe_ - 1) + 1);
}

void Dichiarazione::imposta(const Schemi &s)
{
    for (int t = 0; t < NumeroTavole; ++t) t_[size_t(t)].imposta(s[t]);
}

void Dichiarazione::svuota()
{
    for (Tabella &t : t_) t.svuota();
}

} // namespace modello
