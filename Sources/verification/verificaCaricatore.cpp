#include "verificaCaricatore.h"
#include <array>
#include "lookups.h"
#include "modFunz.h"
#include <QHash>
#include <sqlite3.h>

namespace verifica {

// ---- Istruzione ------------------------------------------------------------------

Istruzione::~Istruzione()
{
    if (st_) sqlite3_finalize(st_);
}

bool Istruzione::prepara(Connection &cn, const QString &sql)
{
    cn_ = &cn;
    if (st_) {
        sqlite3_finalize(st_);
        st_ = nullptr;
    }
    err_ = {};
    if (!cn.isOpen()) {
        err_ = {SQLITE_MISUSE, QStringLiteral("connessione non aperta")};
        return false;
    }
    const QByteArray q = sql.toUtf8();
    if (sqlite3_prepare_v2(cn.handle(), q.constData(), int(q.size()), &st_, nullptr) != SQLITE_OK || !st_) {
        err_ = {sqlite3_extended_errcode(cn.handle()), QString::fromUtf8(sqlite3_errmsg(cn.handle()))};
        if (!err_.code) err_.code = SQLITE_ERROR;
        if (st_) sqlite3_finalize(st_);
        st_ = nullptr;
        return false;
    }
    const int n = sqlite3_column_count(st_);
    tipi_.assign(size_t(n), ColumnKind::Auto);
    nomi_.clear();
    for (int i = 0; i < n; ++i) {
        tipi_[size_t(i)] = columnKindFromDecl(sqlite3_column_decltype(st_, i));
        nomi_ << QString::fromUtf8(sqlite3_column_name(st_, i)).toLower();
    }
    return true;
}

bool Istruzione::esegui(const Params &valori)
{
    err_ = {};
    if (!st_) {
        err_ = {SQLITE_MISUSE, QStringLiteral("comando non preparato")};
        return false;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (sqlite3_bind_parameter_count(st_) != valori.size()) {
        err_ = {SQLITE_RANGE, QStringLiteral("numero di parametri errato")};
        return false;
    }
    for (int i = 0; i < valori.size(); ++i) bindValue(st_, i + 1, valori[i]);
    ++esecuzioni_;
    return true;
}

bool Istruzione::prossima()
{
    if (!st_) return false;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        err_ = {sqlite3_extended_errcode(cn_->handle()), QString::fromUtf8(sqlite3_errmsg(cn_->handle()))};
        if (!err_.code) err_.code = rc;
    }
    sqlite3_reset(st_);
    return false;
}

int Istruzione::colonna(const char *nome) const
{
    return int(nomi_.indexOf(QString::fromLatin1(nome).toLower()));
}

Value Istruzione::valore(int i) const
{
    if (!st_ || i < 0 || i >= int(tipi_.size())) return Value();
    return columnValue(st_, i, tipi_[size_t(i)]);
}

// ---- Reading helpers ----------------------------------------------------------------

namespace {

// Column indices of one statement, resolved once.
struct Colonne {
    const Istruzione &ist;
    QHash<QByteArray, int> indici;
    explicit Colonne(const Istruzione &i) : ist(i) {}
    int operator()(const char *nome)
    {
        auto it = indici.constFind(QByteArray(nome));
        if (it != indici.constEnd()) return it.value();
        const int i = ist.colonna(nome);
        indici.insert(QByteArray(nome), i);
        return i;
    }
};

QString testo(const Istruzione &i, int c) { return nullToStr(i.valore(c)); }
qint64 intero(const Istruzione &i, int c)
{
    const Value v = i.valore(c);
    return v.isNull() ? 0 : v.toLong();
}
::Currency comeMemorizzata(const Istruzione &i, int c) { return nullToCur(i.valore(c)); }
::Currency kg(const Istruzione &i, int q, int u) { return qtaKg(i.valore(q), i.valore(u)); }

// A date as eight digits, year, month and day; "" for an empty column.
QString dataAMG(const Value &v)
{
    if (v.isNull()) return QString();
    if (v.type() == Value::Type::Date) {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QString();
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : s;
}

} // namespace

// ---- CaricatoreVerifica ----------------------------------------------------------

CaricatoreVerifica::CaricatoreVerifica(Connection &cn) : cn_(cn) {}

CaricatoreVerifica::~CaricatoreVerifica()
{
    if (transazione_) cn_.rollback();
}

int CaricatoreVerifica::esecuzioni() const
{
    int n = esecuzioniExtra_;
    for (const auto *p : {&sezRif_, &modRif_, &recRif_, &sezInt_, &modInt_, &saAut_, &sezRic_, &sezImb_, &recImb_, &modImb_,
                          &recModImb_, &sezRaee_, &recRaee_, &modRaee_, &recModRaee_, &sezVfu_, &recVfu_, &modVfu_, &recModVfu_,
                          &azzera_, &marca_, &testata_})
        if (*p) n += (*p)->esecuzioni();
    return n;
}

bool CaricatoreVerifica::prepara(Istruzione &i, const QString &sql)
{
    if (i.prepara(cn_, sql)) return true;
    err_ = i.errore();
    return false;
}

bool CaricatoreVerifica::fallita(const Istruzione &i)
{
    if (!i.errore().isError()) return false;
    err_ = i.errore();
    return true;
}

namespace {
// The registry row of a declaration with its place and activity; `dove` narrows it.
QString sqlTestata(const QString &dove)
{
    return QStringLiteral(
               "SELECT SezAnag.*, Comuni.comDesc, Comuni.comCCIAA, Province.prvDesc, Attivita.attCod, "
               "(Comuni.comIstat IS NOT NULL AND Province.prvIstat IS NOT NULL) AS luogoNoto "
               "FROM ((SezAnag LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat)) "
               "LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat) "
               "LEFT JOIN Attivita ON SezAnag.attIstat = Attivita.attCod ")
           + dove;
}

// The WHERE and ORDER BY of a scope, and its values.
QString dove(const Ambito &ambito, Params &valori)
{
    QString sql;
    const QString fine = ambito.includiEsportate ? QStringLiteral(")") : QStringLiteral(" AND SezAnag.ExpID = 0)");
    if (ambito.modo == 1) {
        sql += QStringLiteral("WHERE (Comuni.comCCIAA = ?") + fine;
        valori << Value(ambito.codice);
    } else if (ambito.modo != 0) {
        sql += QStringLiteral("WHERE (SezAnag.saID = ?") + fine;
        valori << Value(ambito.codice);
    } else if (!ambito.includiEsportate) {
        sql += QStringLiteral("WHERE (SezAnag.ExpID = 0)");
    }
    return sql + QStringLiteral(" ORDER BY SezAnag.CodFisc, SezAnag.RagSoc, SezAnag.saID");
}

void leggiTestata(Istruzione &sel, Colonne &c, Dichiarazione &d)
{
    d.saID = intero(sel, c("saID"));
    d.codFisc = testo(sel, c("codFisc"));
    d.ragSoc = testo(sel, c("ragSoc"));
    d.via = testo(sel, c("via"));
    d.civico = testo(sel, c("civico"));
    d.rea = sel.valore(c("REA"));
    d.comDesc = testo(sel, c("comDesc"));
    d.prvDesc = testo(sel, c("prvDesc"));
    d.attCod = testo(sel, c("attCod"));
    d.luogoNoto = intero(sel, c("luogoNoto")) != 0;
    static const std::array<QByteArray, 24> mat = [] {
        std::array<QByteArray, 24> m;
        for (int i = 0; i < 24; ++i) m[size_t(i)] = QByteArrayLiteral("msQta") + QByteArray::number(i + 1).rightJustified(2, '0');
        return m;
    }();
    for (int i = 0; i < 24; ++i) d.matQta[size_t(i)] = comeMemorizzata(sel, c(mat[size_t(i)].constData()));
}
} // namespace

bool CaricatoreVerifica::elenco(const Ambito &ambito, QList<qint64> &ids)
{
    ids.clear();
    err_ = {};
    Params valori;
    const QString sql = dove(ambito, valori);
    Istruzione sel;
    if (!prepara(sel, QStringLiteral("SELECT SezAnag.saID FROM SezAnag LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) "
                                     "AND (SezAnag.prvIstat = Comuni.prvIstat) ")
                          + sql))
        return false;
    if (!sel.esegui(valori)) return !fallita(sel);
    ++esecuzioniExtra_;
    while (sel.prossima()) ids << intero(sel, 0);
    return !fallita(sel);
}

bool CaricatoreVerifica::testata(qint64 saID, Dichiarazione &d, bool *trovata)
{
    *trovata = false;
    err_ = {};
    if (!testata_) {
        testata_ = std::make_unique<Istruzione>();
        if (!prepara(*testata_, sqlTestata(QStringLiteral("WHERE SezAnag.saID = ?")))) {
            testata_.reset();
            return false;
        }
    }
    if (!testata_->esegui({Value(saID)})) return !fallita(*testata_);
    Colonne c(*testata_);
    if (testata_->prossima()) {
        leggiTestata(*testata_, c, d);
        *trovata = true;
        while (testata_->prossima()) {}
    }
    return !fallita(*testata_);
}

bool CaricatoreVerifica::codiciVeicolo(QStringList &out)
{
    out.clear();
    Istruzione i;
    if (!prepara(i, QStringLiteral("SELECT DISTINCT codAlfa FROM Codici WHERE (codType > 3 AND codType < 7 AND codAlfa LIKE ?) "
                                   "ORDER BY codAlfa")))
        return false;
    if (!i.esegui({Value(QStringLiteral("1601%"))})) return !fallita(i);
    ++esecuzioniExtra_;
    while (i.prossima()) out << testo(i, 0);
    return !fallita(i);
}

bool CaricatoreVerifica::carica(Dichiarazione &d)
{
    err_ = {};
    d.svuotaSezioni();
    return caricaRif(d) && caricaInt(d) && caricaAut(d) && caricaRic(d) && caricaImb(d) && caricaVfu(d) && caricaRaee(d);
}

bool CaricatoreVerifica::caricaRif(Dichiarazione &d)
{
    if (!sezRif_) {
        sezRif_ = std::make_unique<Istruzione>();
        modRif_ = std::make_unique<Istruzione>();
        recRif_ = std::make_unique<Istruzione>();
        if (!prepara(*sezRif_, QStringLiteral(
                "SELECT RifID, rifCod, qtaProd, umiProd, qtaTerzi, umiTerzi, qtaFuori, umiFuori, qtaTras, umiTras, "
                "qtaCons, umiCons, qtaGiacRec, umiGiacRec, qtaGiacSmalt, umiGiacSmalt, qtaRec, umiRec, qtaSmalt, umiSmalt "
                "FROM SezRif WHERE (saID = ?) ORDER BY rifCod, RifID"))
            || !prepara(*modRif_, QStringLiteral(
                "SELECT ModRif.mrID, ModRif.RifID, ModRif.tipoMod, ModRif.Privati, ModRif.prvIstat, "
                "ModRif.qtaMod, ModRif.umiMod, ModRif.qtaSmalt, ModRif.umiSmalt, ModRif.qtaDep, ModRif.umiDep, "
                "ModRif.qta191, ModRif.umi191, ModRif.qtaInc, ModRif.umiInc, ModRif.qtaDisc, ModRif.umiDisc "
                "FROM ModRif INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID "
                "WHERE (SezRif.saID = ?) ORDER BY ModRif.RifID, ModRif.mrID"))
            || !prepara(*recRif_, QStringLiteral(
                "SELECT RecRif.mrID, RecRif.Posizione, RecRif.Codice, RecRif.qta, RecRif.umi "
                "FROM (RecRif INNER JOIN ModRif ON RecRif.mrID = ModRif.mrID) INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID "
                "WHERE (SezRif.saID = ?) ORDER BY RecRif.mrID, RecRif.rrID"))) {
            sezRif_.reset();
            return false;
        }
    }
    const Params chiave{Value(d.saID)};

    Istruzione &s = *sezRif_;
    if (!s.esegui(chiave)) return !fallita(s);
    QHash<qint64, int> schede;
    while (s.prossima()) {
        SchedaRif r;
        r.rifID = intero(s, 0);
        r.rifCod = testo(s, 1);
        r.qtaProd = kg(s, 2, 3);
        r.qtaTerzi = kg(s, 4, 5);
        r.qtaFuori = kg(s, 6, 7);
        r.qtaTras = kg(s, 8, 9);
        r.qtaCons = kg(s, 10, 11);
        r.qtaGiacRec = kg(s, 12, 13);
        r.qtaGiacSmalt = kg(s, 14, 15);
        r.qtaRec = kg(s, 16, 17);
        r.qtaSmalt = kg(s, 18, 19);
        schede.insert(r.rifID, int(d.rif.size()));
        d.rif << r;
    }
    if (fallita(s)) return false;

    Istruzione &m = *modRif_;
    if (!m.esegui(chiave)) return !fallita(m);
    QHash<qint64, QPair<int, int>> moduli;
    while (m.prossima()) {
        const auto it = schede.constFind(intero(m, 1));
        if (it == schede.constEnd()) continue;
        ModuloRif mr;
        mr.mrID = intero(m, 0);
        mr.tipoMod = intero(m, 2);
        mr.privati = m.valore(3);
        mr.prvIstat = m.valore(4);
        mr.qtaMod = kg(m, 5, 6);
        mr.qtaSmalt = kg(m, 7, 8);
        mr.qtaDep = kg(m, 9, 10);
        mr.qta191 = kg(m, 11, 12);
        mr.qtaInc = kg(m, 13, 14);
        mr.qtaDisc = kg(m, 15, 16);
        QList<ModuloRif> &lista = d.rif[it.value()].moduli;
        moduli.insert(mr.mrID, {it.value(), int(lista.size())});
        lista << mr;
    }
    if (fallita(m)) return false;

    Istruzione &r = *recRif_;
    if (!r.esegui(chiave)) return !fallita(r);
    while (r.prossima()) {
        const auto it = moduli.constFind(intero(r, 0));
        if (it == moduli.constEnd()) continue;
        RigaOperazione op;
        op.posizione = r.valore(1);
        op.codice = testo(r, 2);
        op.qta = kg(r, 3, 4);
        op.grezza = comeMemorizzata(r, 3);
        d.rif[it.value().first].moduli[it.value().second].righe << op;
    }
    return !fallita(r);
}

bool CaricatoreVerifica::caricaInt(Dichiarazione &d)
{
    if (!sezInt_) {
        sezInt_ = std::make_unique<Istruzione>();
        modInt_ = std::make_unique<Istruzione>();
        if (!prepara(*sezInt_, QStringLiteral("SELECT IntID, rifCod, intQta, intUmi FROM SezInt WHERE (saID = ?) ORDER BY rifCod, IntID"))
            || !prepara(*modInt_, QStringLiteral(
                "SELECT ModInt.IntID, ModInt.tipoMod, ModInt.qtaMod, ModInt.umiMod "
                "FROM ModInt INNER JOIN SezInt ON ModInt.IntID = SezInt.IntID "
                "WHERE (SezInt.saID = ?) ORDER BY ModInt.IntID, ModInt.miID"))) {
            sezInt_.reset();
            return false;
        }
    }
    const Params chiave{Value(d.saID)};
    Istruzione &s = *sezInt_;
    if (!s.esegui(chiave)) return !fallita(s);
    QHash<qint64, int> schede;
    while (s.prossima()) {
        SchedaInt si;
        si.intID = intero(s, 0);
        si.rifCod = testo(s, 1);
        si.intQta = kg(s, 2, 3);
        schede.insert(si.intID, int(d.intermediazione.size()));
        d.intermediazione << si;
    }
    if (fallita(s)) return false;
    Istruzione &m = *modInt_;
    if (!m.esegui(chiave)) return !fallita(m);
    while (m.prossima()) {
        const auto it = schede.constFind(intero(m, 0));
        if (it == schede.constEnd()) continue;
        d.intermediazione[it.value()].moduli << ModuloInt{intero(m, 1), kg(m, 2, 3)};
    }
    return !fallita(m);
}

bool CaricatoreVerifica::caricaAut(Dichiarazione &d)
{
    if (!saAut_) {
        saAut_ = std::make_unique<Istruzione>();
        if (!prepara(*saAut_, QStringLiteral("SELECT * FROM SaAut WHERE (saID = ?) ORDER BY suID"))) {
            saAut_.reset();
            return false;
        }
    }
    Istruzione &s = *saAut_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    Colonne c(s);
    while (s.prossima()) {
        SchedaAut a;
        a.estremi = testo(s, c("suEstremi"));
        a.rilascio = dataAMG(s.valore(c("suDataRil")));
        a.scadenza = dataAMG(s.valore(c("suDataScad")));
        a.ente = intero(s, c("suEnte"));
        a.tipo = intero(s, c("suTipo"));
        a.recupero = testo(s, c("suRecupero"));
        a.smaltimento = testo(s, c("suSmaltimento"));
        a.vfu = s.valore(c("suVFU")).toBool();
        a.raee = s.valore(c("suRAEE")).toBool();
        a.eow = s.valore(c("suEoW")).toBool();
        a.incenerimento = s.valore(c("Incenerimento")).toBool();
        a.coincenerimento = s.valore(c("Coincenerimento")).toBool();
        a.incQta = s.valore(c("incQta"));
        a.conQta = s.valore(c("conQta"));
        for (int k = 0; k < 3; ++k) {
            a.crQta[k] = intero(s, c(QStringLiteral("crQta%1").arg(k + 1).toLatin1().constData()));
            a.crClass[k] = intero(s, c(QStringLiteral("crClass%1").arg(k + 1).toLatin1().constData()));
        }
        d.aut << a;
    }
    return !fallita(s);
}

bool CaricatoreVerifica::caricaRic(Dichiarazione &d)
{
    if (!sezRic_) {
        sezRic_ = std::make_unique<Istruzione>();
        if (!prepara(*sezRic_, QStringLiteral("SELECT * FROM SezRic WHERE (saID = ?) ORDER BY scID"))) {
            sezRic_.reset();
            return false;
        }
    }
    Istruzione &s = *sezRic_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    Colonne c(s);
    while (s.prossima()) {
        SchedaRic r;
        r.r3 = s.valore(c("scR3")).toBool();
        r.r4 = s.valore(c("scR4")).toBool();
        r.r5 = s.valore(c("scR5")).toBool();
        r.r9 = s.valore(c("scR9")).toBool();
        r.r12 = s.valore(c("scR12")).toBool();
        r.r13 = s.valore(c("scR13")).toBool();
        for (int k = 1; k <= 5; ++k) {
            r.totale += comeMemorizzata(s, c(QStringLiteral("scRuQta0%1").arg(k).toLatin1().constData()));
            r.totale += comeMemorizzata(s, c(QStringLiteral("scRiQta0%1").arg(k).toLatin1().constData()));
        }
        d.ric << r;
    }
    return !fallita(s);
}

// ---- Packaging, RAEE and vehicle sheets ------------------------------------------------

namespace {

// The tables of one of the three sections whose sheets share the shape: sheet, waste
// rows, modules, module rows.
struct TabelleSezione {
    const char *sez, *chiaveSez;      // SezImb, siID
    const char *rec, *chiaveRec;      // RecImb, riID
    const char *mod, *chiaveMod;      // ModImb, mbID
    const char *flag;                 // mbFlag or Privati
    const char *recMod, *chiaveRecMod;// RecModImb, rmiID
};

const TabelleSezione tabImb{"SezImb", "siID", "RecImb", "riID", "ModImb", "mbID", "mbFlag", "RecModImb", "rmiID"};
const TabelleSezione tabRaee{"SezRaee", "srID", "RecRaee", "rsrID", "ModRaee", "msrID", "Privati", "RecModRaee", "rmrID"};
const TabelleSezione tabVfu{"SezVfu", "vfuID", "RecVfu", "rvID", "ModVfu", "mvID", "Privati", "RecModVfu", "rmvID"};

QString sqlRighe(const TabelleSezione &t)
{
    return QStringLiteral("SELECT %1.%2, %1.rifCod, %1.Posizione, %1.qta, %1.umi FROM %1 INNER JOIN %3 ON %1.%2 = %3.%2 "
                          "WHERE (%3.saID = ?) ORDER BY %1.%2, %1.%4")
        .arg(QLatin1String(t.rec), QLatin1String(t.chiaveSez), QLatin1String(t.sez), QLatin1String(t.chiaveRec));
}

QString sqlModuli(const TabelleSezione &t)
{
    return QStringLiteral("SELECT %1.%2, %1.%3, %1.rifCod, %1.tipoMod, %1.%4, %1.prvIstat, %1.discDep, %1.qtaMod, %1.umiMod, "
                          "%1.qtaSmalt, %1.umiSmalt, %1.qtaDep, %1.umiDep, %1.qta191, %1.umi191 "
                          "FROM %1 INNER JOIN %5 ON %1.%3 = %5.%3 WHERE (%5.saID = ?) ORDER BY %1.%3, %1.%2")
        .arg(QLatin1String(t.mod), QLatin1String(t.chiaveMod), QLatin1String(t.chiaveSez), QLatin1String(t.flag),
             QLatin1String(t.sez));
}

QString sqlRigheModuli(const TabelleSezione &t)
{
    return QStringLiteral("SELECT %1.%2, %1.Posizione, %1.Codice, %1.qta, %1.umi "
                          "FROM (%1 INNER JOIN %3 ON %1.%2 = %3.%2) INNER JOIN %4 ON %3.%5 = %4.%5 "
                          "WHERE (%4.saID = ?) ORDER BY %1.%2, %1.%6")
        .arg(QLatin1String(t.recMod), QLatin1String(t.chiaveMod), QLatin1String(t.mod), QLatin1String(t.sez),
             QLatin1String(t.chiaveSez), QLatin1String(t.chiaveRecMod));
}

QString colonneMateriali(int n)
{
    QStringList c;
    for (int k = 1; k <= n; ++k) c << QStringLiteral("msQta%1").arg(k, 2, 10, QLatin1Char('0'));
    return c.join(QStringLiteral(", "));
}

} // namespace

struct CaricatoreVerifica::Figli {
    Istruzione *righe = nullptr, *moduli = nullptr, *righeModuli = nullptr;
    // Sheet id → where its rows and modules go.
    QHash<qint64, QPair<QList<RigaScheda> *, QList<ModuloSezione> *>> schede;
};

bool CaricatoreVerifica::caricaFigli(qint64 saID, Figli &f)
{
    const Params chiave{Value(saID)};

    Istruzione &r = *f.righe;
    if (!r.esegui(chiave)) return !fallita(r);
    while (r.prossima()) {
        const auto it = f.schede.constFind(intero(r, 0));
        if (it == f.schede.constEnd()) continue;
        RigaScheda rs;
        rs.rifCod = testo(r, 1);
        rs.posizione = r.valore(2);
        rs.qta = kg(r, 3, 4);
        rs.grezza = comeMemorizzata(r, 3);
        *it.value().first << rs;
    }
    if (fallita(r)) return false;

    Istruzione &m = *f.moduli;
    if (!m.esegui(chiave)) return !fallita(m);
    QHash<qint64, ModuloSezione *> moduli;
    while (m.prossima()) {
        const auto it = f.schede.constFind(intero(m, 1));
        if (it == f.schede.constEnd()) continue;
        ModuloSezione ms;
        ms.id = intero(m, 0);
        ms.rifCod = testo(m, 2);
        ms.tipoMod = intero(m, 3);
        ms.flag = m.valore(4);
        ms.prvIstat = m.valore(5);
        ms.discDep = m.valore(6);
        ms.qtaMod = kg(m, 7, 8);
        ms.qtaSmalt = kg(m, 9, 10);
        ms.qtaDep = kg(m, 11, 12);
        ms.qta191 = kg(m, 13, 14);
        *it.value().second << ms;
    }
    if (fallita(m)) return false;
    // Addresses taken once every list is whole.
    for (const auto &v : std::as_const(f.schede))
        for (ModuloSezione &ms : *v.second) moduli.insert(ms.id, &ms);

    Istruzione &o = *f.righeModuli;
    if (!o.esegui(chiave)) return !fallita(o);
    while (o.prossima()) {
        ModuloSezione *ms = moduli.value(intero(o, 0), nullptr);
        if (!ms) continue;
        RigaOperazione op;
        op.posizione = o.valore(1);
        op.codice = testo(o, 2);
        op.qta = kg(o, 3, 4);
        op.grezza = comeMemorizzata(o, 3);
        ms->righe << op;
    }
    return !fallita(o);
}

bool CaricatoreVerifica::caricaImb(Dichiarazione &d)
{
    if (!sezImb_) {
        sezImb_ = std::make_unique<Istruzione>();
        recImb_ = std::make_unique<Istruzione>();
        modImb_ = std::make_unique<Istruzione>();
        recModImb_ = std::make_unique<Istruzione>();
        if (!prepara(*sezImb_, QStringLiteral("SELECT siID, qtaTerzi, umiTerzi, qtaGiac, umiGiac, ") + colonneMateriali(7)
                                   + QStringLiteral(" FROM SezImb WHERE (saID = ?) ORDER BY siID"))
            || !prepara(*recImb_, sqlRighe(tabImb)) || !prepara(*modImb_, sqlModuli(tabImb))
            || !prepara(*recModImb_, sqlRigheModuli(tabImb))) {
            sezImb_.reset();
            return false;
        }
    }
    Istruzione &s = *sezImb_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    while (s.prossima()) {
        if (!d.imb.isEmpty()) continue; // only the first sheet counts
        SchedaImb si;
        si.siID = intero(s, 0);
        si.qtaTerzi = kg(s, 1, 2);
        si.qtaGiac = kg(s, 3, 4);
        for (int k = 0; k < 7; ++k) si.materiali[size_t(k)] = comeMemorizzata(s, 5 + k);
        d.imb << si;
    }
    if (fallita(s)) return false;
    Figli f{recImb_.get(), modImb_.get(), recModImb_.get(), {}};
    for (SchedaImb &si : d.imb) f.schede.insert(si.siID, {&si.righe, &si.moduli});
    return caricaFigli(d.saID, f);
}

bool CaricatoreVerifica::caricaRaee(Dichiarazione &d)
{
    if (!sezRaee_) {
        sezRaee_ = std::make_unique<Istruzione>();
        recRaee_ = std::make_unique<Istruzione>();
        modRaee_ = std::make_unique<Istruzione>();
        recModRaee_ = std::make_unique<Istruzione>();
        if (!prepara(*sezRaee_, QStringLiteral("SELECT srID, srTipo, srRAEE, srQta, srUmi, qtaGiac, umiGiac, ") + colonneMateriali(7)
                                    + QStringLiteral(" FROM SezRaee WHERE (saID = ?) ORDER BY srTipo, srRAEE, srID"))
            || !prepara(*recRaee_, sqlRighe(tabRaee)) || !prepara(*modRaee_, sqlModuli(tabRaee))
            || !prepara(*recModRaee_, sqlRigheModuli(tabRaee))) {
            sezRaee_.reset();
            return false;
        }
    }
    Istruzione &s = *sezRaee_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    while (s.prossima()) {
        SchedaRaee sr;
        sr.srID = intero(s, 0);
        sr.srTipo = s.valore(1);
        sr.srRAEE = intero(s, 2);
        sr.srQta = kg(s, 3, 4);
        sr.qtaGiac = kg(s, 5, 6);
        for (int k = 0; k < 7; ++k) sr.materiali[size_t(k)] = comeMemorizzata(s, 7 + k);
        d.raee << sr;
    }
    if (fallita(s)) return false;
    Figli f{recRaee_.get(), modRaee_.get(), recModRaee_.get(), {}};
    for (SchedaRaee &sr : d.raee) f.schede.insert(sr.srID, {&sr.righe, &sr.moduli});
    return caricaFigli(d.saID, f);
}

bool CaricatoreVerifica::caricaVfu(Dichiarazione &d)
{
    if (!sezVfu_) {
        sezVfu_ = std::make_unique<Istruzione>();
        recVfu_ = std::make_unique<Istruzione>();
        modVfu_ = std::make_unique<Istruzione>();
        recModVfu_ = std::make_unique<Istruzione>();
        if (!prepara(*sezVfu_, QStringLiteral("SELECT vfuID, vfuTipo, qtaTerzi, umiTerzi, qtaSmalt, umiSmalt, qtaRecMat, umiRecMat, "
                                              "qtaRecEner, umiRecEner, qtaProprio, umiProprio, qtaPost80, umiPost80, "
                                              "qtaPre80, umiPre80, qtaGiac, umiGiac, qta104, umi104, ")
                                   + colonneMateriali(9) + QStringLiteral(" FROM SezVfu WHERE (saID = ?) ORDER BY vfuTipo, vfuID"))
            || !prepara(*recVfu_, sqlRighe(tabVfu)) || !prepara(*modVfu_, sqlModuli(tabVfu))
            || !prepara(*recModVfu_, sqlRigheModuli(tabVfu))) {
            sezVfu_.reset();
            return false;
        }
    }
    Istruzione &s = *sezVfu_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    while (s.prossima()) {
        SchedaVfu sv;
        sv.vfuID = intero(s, 0);
        sv.vfuTipo = intero(s, 1);
        sv.qtaTerzi = kg(s, 2, 3);
        sv.qtaSmalt = kg(s, 4, 5);
        sv.qtaRecMat = kg(s, 6, 7);
        sv.qtaRecEner = kg(s, 8, 9);
        sv.qtaProprio = kg(s, 10, 11);
        sv.qtaPost80 = kg(s, 12, 13);
        sv.qtaPre80 = kg(s, 14, 15);
        sv.qtaGiac = kg(s, 16, 17);
        sv.qta104 = kg(s, 18, 19);
        for (int k = 0; k < 9; ++k) sv.materiali[size_t(k)] = s.valore(20 + k);
        d.vfu << sv;
    }
    if (fallita(s)) return false;
    Figli f{recVfu_.get(), modVfu_.get(), recModVfu_.get(), {}};
    for (SchedaVfu &sv : d.vfu) f.schede.insert(sv.vfuID, {&sv.righe, &sv.moduli});
    return caricaFigli(d.saID, f);
}

// ---- Marks --------------------------------------------------------------------------

bool CaricatoreVerifica::iniziaTransazione()
{
    err_ = {};
    if (transazione_) return true;
    if (!cn_.begin()) {
        err_ = cn_.lastError();
        if (!err_.isError()) err_ = {SQLITE_ERROR, QStringLiteral("transazione non iniziata")};
        return false;
    }
    transazione_ = true;
    return true;
}

bool CaricatoreVerifica::confermaTransazione()
{
    if (!transazione_) return true;
    transazione_ = false;
    if (cn_.commit()) return true;
    err_ = cn_.lastError();
    if (!err_.isError()) err_ = {SQLITE_ERROR, QStringLiteral("transazione non confermata")};
    cn_.rollback();
    return false;
}

void CaricatoreVerifica::annullaTransazione()
{
    if (!transazione_) return;
    transazione_ = false;
    cn_.rollback();
}

bool CaricatoreVerifica::azzeraMarche()
{
    if (!azzera_) {
        azzera_ = std::make_unique<Istruzione>();
        if (!prepara(*azzera_, QStringLiteral("UPDATE SezAnag SET saExp = 0"))) {
            azzera_.reset();
            return false;
        }
    }
    if (!azzera_->esegui({})) return !fallita(*azzera_);
    azzera_->prossima();
    return !fallita(*azzera_);
}

bool CaricatoreVerifica::marca(qint64 saID)
{
    if (!marca_) {
        marca_ = std::make_unique<Istruzione>();
        if (!prepara(*marca_, QStringLiteral("UPDATE SezAnag SET saExp = -1 WHERE (saID = ?)"))) {
            marca_.reset();
            return false;
        }
    }
    if (!marca_->esegui({Value(saID)})) return !fallita(*marca_);
    marca_->prossima();
    return !fallita(*marca_);
}

} // namespace verifica
