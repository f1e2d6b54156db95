#include "impRun.h"
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>
#include "comChanged.h"
#include "expFormato.h"
#include "impLettore.h"
#include "modFunz.h"

namespace importa {

namespace {

// One prepared statement, reused: bind, step, reset.
class Comando {
public:
    Comando(Connection &cn, const QString &sql) : cn_(cn)
    {
        const QByteArray q = sql.toUtf8();
        if (sqlite3_prepare_v2(cn.handle(), q.constData(), int(q.size()), &st_, nullptr) != SQLITE_OK) {
            errore_ = QString::fromUtf8(sqlite3_errmsg(cn.handle()));
            if (st_) sqlite3_finalize(st_);
            st_ = nullptr;
        }
    }
    ~Comando() { if (st_) sqlite3_finalize(st_); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    bool pronto() const { return st_ != nullptr; }
    const QString &errore() const { return errore_; }

    // Runs it with the values; `riga` receives the first column of the first row.
    bool esegui(const Params &valori, Value *riga = nullptr, bool *trovata = nullptr)
    {
        if (!st_) return false;
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        for (int i = 0; i < valori.size(); ++i) bindValue(st_, i + 1, valori[i]);
        const int rc = sqlite3_step(st_);
        bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (trovata) *trovata = rc == SQLITE_ROW;
        if (riga && rc == SQLITE_ROW) *riga = columnValue(st_, 0, ColumnKind::Long);
        if (!ok) errore_ = QString::fromUtf8(sqlite3_errmsg(cn_.handle()));
        sqlite3_reset(st_);
        return ok;
    }

private:
    Connection &cn_;
    sqlite3_stmt *st_ = nullptr;
    QString errore_;
};

QString inserimento(const QString &tabella, const QStringList &colonne)
{
    QStringList segni;
    for (int i = 0; i < colonne.size(); ++i) segni << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, colonne.join(u','), segni.join(u','));
}

const QStringList ColonneAnag = {
    "saAnno", "codFisc", "ragSoc", "REA", "prvIstat", "comIstat", "cap", "via", "civico", "attIstat", "Addetti",
    "prefTel", "telefono", "slPrvIstat", "slComIstat", "slVia", "slCivico", "slCap", "slPrefTel", "slTelefono",
    "saCognome", "saNome", "saDataComp", "Mesi", "saAnnulla", "saDataPrec"};
const QStringList ColonneAut = {
    "saID", "suEstremi", "suDataRil", "suDataScad", "suEnte", "suTipo", "suRinnovo", "suRecupero", "suSmaltimento",
    "suVFU", "suRAEE", "suEoW", "Incenerimento", "incQta", "incRifP", "incRifNP", "Coincenerimento", "conQta",
    "conRifP", "conRifNP", "crClass1", "crQta1", "crClass2", "crQta2", "crClass3", "crQta3", "emasData", "emasNumb",
    "iso14000"};
QStringList colonneRic()
{
    QStringList c = {"saID", "scFraz", "scR3", "scR4", "scR5", "scR9", "scR12", "scR13"};
    for (const char *p : {"scRu", "scRi"})
        for (int i = 1; i <= 5; ++i)
            c << QStringLiteral("%1Qta%2").arg(QLatin1String(p)).arg(i, 2, 10, QLatin1Char('0'))
              << QStringLiteral("%1Umi%2").arg(QLatin1String(p)).arg(i, 2, 10, QLatin1Char('0'));
    return c;
}

Value intero(Currency c) { return Value(Value(c).toLong()); }

} // namespace

QString msgTerminata() { return QStringLiteral("Operazione terminata"); }
QString msgInterrotta() { return QStringLiteral("Operazione interrotta"); }
QString msgErroreScrittura(int riga, const QString &errore)
{
    return QStringLiteral("Errore di scrittura nella banca dati alla riga n. %1: %2").arg(riga).arg(errore);
}

QString operazioniDaElenco(const QString &elenco, QChar tipo)
{
    const int n = tipo == u'R' ? 13 : 15;
    QString r(n, u'0');
    if (elenco.isEmpty()) return r;
    for (const QString &voce : elenco.split(u',')) {
        const QString v = voce.trimmed();
        if (v.isEmpty() || v.at(0) != tipo) continue;
        const auto k = leggiIntero(v.mid(1).toLatin1());
        if (!k) continue;
        if (*k >= 1 && *k <= n) r[*k - 1] = u'1';
    }
    return r;
}

// The working values of one run, shared by every record reader.
class StatoImportazione {
public:
    StatoImportazione(Connection &cn, int anno, Lettore &l)
        : cn(cn), anno(anno), l(l), comuni(cn),
          duplicato(cn, QStringLiteral("SELECT saID FROM SezAnag WHERE codFisc IS ? AND +prvIstat IS ? AND +comIstat IS ? "
                                       "AND ragSoc IS ? COLLATE ITA AND via IS ? COLLATE ITA "
                                       "AND civico IS ? COLLATE ITA LIMIT 1")),
          insAnag(cn, inserimento(QStringLiteral("SezAnag"), ColonneAnag)),
          insAut(cn, inserimento(QStringLiteral("SaAut"), ColonneAut)),
          insRic(cn, inserimento(QStringLiteral("SezRic"), colonneRic()))
    {
    }

    // The first statement that could not be prepared ("" when all are ready).
    QString nonPronto() const
    {
        if (!comuni.ok()) return comuni.lastError().message;
        for (const Comando *c : {&duplicato, &insAnag, &insAut, &insRic})
            if (!c->pronto()) return c->errore();
        return {};
    }

    Connection &cn;
    const int anno;
    Lettore &l;
    comChanged comuni;
    Comando duplicato, insAnag, insAut, insRic;
    qint64 saID = 0;          // current declaration (0: being discarded)
    qint64 rifID = 0;         // current sheet
    QByteArray tipoPrecedente;
    QString errore;           // the database's text of the first failed write

    bool fallito(const Comando &c)
    {
        errore = c.errore();
        return false;
    }

    // AA: the new saID, 0 when already present, -1 on a database error.
    qint64 importaDichiarazione(QString &codFisc, QString &ragSoc, QString &dichiarante);
    bool importaAU();
    bool importaAR();
    QString leggiOperazioni(QChar tipo) { return operazioniDaElenco(l.leggiTesto(50), tipo); }
    int leggiClasseDiscarica()
    {
        const int c = l.leggiLong(1);
        return c == 6 || c == 7 || c == 8 ? c : 0;
    }
};

qint64 StatoImportazione::importaDichiarazione(QString &codFisc, QString &ragSoc, QString &dichiarante)
{
    codFisc.clear();
    ragSoc.clear();
    l.setPosizione(4);
    l.leggiTesto(4);
    const QString cf = l.leggiTesto(16);
    l.leggiTesto(15);
    const QString att = l.leggiTesto(6);
    const qint32 rea = l.leggiLong(9);
    const qint32 addetti = l.leggiLong(5);
    const QString rs = l.leggiTesto(60);
    const qint32 prv = l.leggiLong(3);
    const qint32 com = l.leggiLong(3);
    const QString via = l.leggiTesto(30);
    const QString civico = l.leggiTesto(6);
    const Value cap = l.leggiTestoNull(5);
    const auto luogo = comuni.find(Value(prv), Value(com), cap);
    dichiarante = rs + u' ' + via + u' ' + civico;

    Value trovato;
    bool esiste = false;
    if (!duplicato.esegui({Value(cf), luogo[0], luogo[1], Value(rs), Value(via), Value(civico)}, &trovato, &esiste))
        return fallito(duplicato), -1;
    if (esiste) return 0;

    Params v = {Value(anno), Value(cf), Value(rs), Value(rea), luogo[0], luogo[1], luogo[2], Value(via),
                strToNull(civico), strToNull(att), Value(addetti)};
    v << l.leggiTestoNull(5) << l.leggiTestoNull(10);
    const qint32 slPrv = l.leggiLong(3);
    const qint32 slCom = l.leggiLong(3);
    const Value slVia = l.leggiTestoNull(30);
    const Value slCivico = l.leggiTestoNull(6);
    const Value slCap = l.leggiTestoNull(5);
    const auto sede = comuni.find(Value(slPrv), Value(slCom), slCap);
    v << sede[0] << sede[1] << slVia << slCivico << sede[2];
    v << l.leggiTestoNull(5) << l.leggiTestoNull(10) << l.leggiTestoNull(25) << l.leggiTestoNull(25);
    v << l.leggiData() << Value(l.leggiLong(2)) << Value(l.leggiBool()) << l.leggiData();
    if (!insAnag.esegui(v)) return fallito(insAnag), -1;
    codFisc = cf;
    ragSoc = rs;
    rifID = 0;
    return cn.lastInsertRowId();
}

bool StatoImportazione::importaAU()
{
    l.setPosizione(47);
    Params v = {Value(saID), l.leggiTestoNull(20), l.leggiData(), l.leggiData(), Value(l.leggiLong(1)),
                Value(l.leggiLong(1)), Value(l.leggiBool())};
    v << Value(leggiOperazioni(u'R')) << Value(leggiOperazioni(u'D'));
    for (int i = 0; i < 4; ++i) v << Value(l.leggiBool());
    v << intero(l.leggiValuta(9)) << intero(l.leggiValuta(9)) << intero(l.leggiValuta(9));
    v << Value(l.leggiBool());
    v << intero(l.leggiValuta(9)) << intero(l.leggiValuta(9)) << intero(l.leggiValuta(9));
    for (int i = 0; i < 3; ++i) {
        v << Value(leggiClasseDiscarica());
        v << intero(l.leggiValuta(9));
    }
    v << l.leggiData() << l.leggiTestoNull(9) << l.leggiData();
    return insAut.esegui(v) || fallito(insAut);
}

bool StatoImportazione::importaAR()
{
    l.setPosizione(47);
    Params v = {Value(saID), Value(l.leggiLong(2))};
    for (int i = 0; i < 6; ++i) v << Value(l.leggiLong(1) != 0);
    for (int i = 0; i < 10; ++i) v << Value(l.leggiQta()) << Value(l.leggiUmi());
    return insRic.esegui(v) || fallito(insRic);
}

EsitoImportazione importaFile(Connection &cn, const QString &percorso, int anno, const EsitoVerifica *verifica,
                              const OsservatoreImportazione &oss)
{
    EsitoImportazione e;
    if (verifica && !QFileInfo::exists(percorso)) {
        e.stato = StatoRun::ErroreApertura;
        return e;
    }
    if (verifica && !fileInvariato(percorso, *verifica)) {
        e.stato = StatoRun::FileModificato;
        return e;
    }
    Lettore l;
    if (!l.apriFile(percorso)) {
        e.stato = StatoRun::ErroreApertura;
        return e;
    }
    return importaLettore(cn, l, anno, oss);
}

EsitoImportazione importaLettore(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss)
{
    EsitoImportazione e;
    StatoImportazione s(cn, anno, lettore);
    if (const QString err = s.nonPronto(); !err.isEmpty()) {
        e.stato = StatoRun::ErroreDb;
        e.rigaErrore = 1;
        e.messaggio = msgErroreScrittura(1, err);
        s.l.chiudiFile();
        return e;
    }

    std::optional<Transaction> tr;
    bool aperta = false;   // the declaration in the transaction was imported (counted)
    QString cfInCorso, rsInCorso;
    auto chiudi = [&]() -> bool {
        if (!tr) return true;
        const bool ok = tr->commit();
        tr.reset();
        if (!ok) {
            s.errore = cn.lastError().message;
            return false;
        }
        if (aperta && e.primaImportata == 0) {
            e.primaImportata = s.saID;
            e.primoCodFisc = cfInCorso;
            e.primaRagSoc = rsInCorso;
            if (oss.primaImportata) oss.primaImportata(s.saID, cfInCorso, rsInCorso);
        }
        aperta = false;
        return true;
    };
    auto annulla = [&]() {
        tr.reset();   // rolls back
        if (aperta) {
            --e.importate;
            aperta = false;
            if (oss.contatori) oss.contatori(e.importate, e.scartate);
        }
    };
    auto errore = [&]() {
        const int riga = s.l.numeroRiga();
        annulla();
        s.l.chiudiFile();
        e.stato = StatoRun::ErroreDb;
        e.rigaErrore = riga;
        e.messaggio = msgErroreScrittura(riga, s.errore.isEmpty() ? cn.lastError().message : s.errore);
        return e;
    };

    s.l.leggiRiga();   // the header
    int righe = 0;
    for (;;) {
        const QByteArray tipo = s.l.leggiRiga();
        if (tipo.isEmpty()) break;
        ++righe;
        if (oss.riga) oss.riga(righe);
        if (tipo == "AA") {
            if (!chiudi()) return errore();
            QString cf, rs, dichiarante;
            tr.emplace(cn);
            if (!tr->active()) {
                tr.reset();
                s.errore = cn.lastError().message;
                return errore();
            }
            const qint64 id = s.importaDichiarazione(cf, rs, dichiarante);
            if (oss.dichiarante) oss.dichiarante(dichiarante);
            if (id < 0) return errore();
            s.saID = id;
            if (id > 0) {
                ++e.importate;
                aperta = true;
                cfInCorso = cf;
                rsInCorso = rs;
            } else {
                ++e.scartate;
                tr.reset();   // nothing written
            }
            if (oss.contatori) oss.contatori(e.importate, e.scartate);
        } else if (s.saID != 0) {
            bool ok = true;
            if (tipo == "AU") ok = s.importaAU();
            else if (tipo == "AR") ok = s.importaAR();
            if (!ok) return errore();
        }
        if (oss.fermare && oss.fermare()) {
            annulla();
            s.l.chiudiFile();
            e.stato = StatoRun::Interrotta;
            return e;
        }
        s.tipoPrecedente = tipo;
    }
    if (!chiudi()) return errore();
    s.l.chiudiFile();
    e.stato = StatoRun::Terminata;
    return e;
}

} // namespace importa
