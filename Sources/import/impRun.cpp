#include "impRun.h"
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>
#include "comChanged.h"
#include "expFormato.h"
#include "impLettore.h"
#include "impStato.h"
#include "modFunz.h"

namespace importa {

namespace {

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

QString msgImportatePrima(int importate, int rigaDichiarazione)
{
    if (rigaDichiarazione <= 0) return QStringLiteral("Nessuna dichiarazione del file è stata importata.");
    const QString prima = importate == 0   ? QStringLiteral("Nessuna dichiarazione importata prima dell'errore")
                          : importate == 1 ? QStringLiteral("Una dichiarazione importata prima dell'errore")
                                           : QStringLiteral("%1 dichiarazioni importate prima dell'errore").arg(importate);
    return prima + QStringLiteral("; quella iniziata alla riga n. %1 e le successive non sono state importate.").arg(rigaDichiarazione);
}

QString msgErroreRiferimenti(const QString &errore)
{
    return QStringLiteral("Impossibile leggere dalla banca dati il catalogo dei rifiuti e l'elenco dei paesi esteri "
                          "con cui si verifica il file: %1")
        .arg(errore);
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

// ---- The run's state ---------------------------------------------------------------------------

StatoImportazione::StatoImportazione(Connection &cn, int anno, Lettore &l, CacheImportazione &cache)
    : cn(cn), anno(anno), l(l), cache(cache), comuni(cn),
      duplicato(cn, QStringLiteral("SELECT saID FROM SezAnag WHERE codFisc IS ? AND +prvIstat IS ? AND +comIstat IS ? "
                                   "AND ragSoc IS ? COLLATE ITA AND via IS ? COLLATE ITA "
                                   "AND civico IS ? COLLATE ITA LIMIT 1")),
      insAnag(cn, inserimento(QStringLiteral("SezAnag"), ColonneAnag)),
      insAut(cn, inserimento(QStringLiteral("SaAut"), ColonneAut)),
      insRic(cn, inserimento(QStringLiteral("SezRic"), colonneRic())),
      cercaDitta(cn, QStringLiteral("SELECT 1 FROM Ditte WHERE codFisc = ?"))
{
}

QString StatoImportazione::nonPronto() const
{
    if (!comuni.ok()) return comuni.lastError().message;
    for (const Comando *c : {&duplicato, &insAnag, &insAut, &insRic, &cercaDitta})
        if (!c->pronto()) return c->errore().message;
    return {};
}

Comando *StatoImportazione::comando(const QByteArray &sql)
{
    const std::string k(sql.constData(), size_t(sql.size()));
    auto it = comandi_.find(k);
    if (it == comandi_.end()) it = comandi_.emplace(k, std::make_unique<Comando>(cn, QString::fromUtf8(sql))).first;
    return it->second.get();
}

bool StatoImportazione::inserisci(const Scrittura &s, qint64 *id)
{
    QByteArray sql = "INSERT INTO ";
    sql += s.tabella;
    sql += " (";
    for (int i = 0; i < s.colonne.size(); ++i) {
        if (i) sql += ',';
        sql += s.colonne[i];
    }
    sql += ") VALUES (";
    for (int i = 0; i < s.colonne.size(); ++i) sql += i ? ",?" : "?";
    sql += ')';
    Comando *c = comando(sql);
    if (!c->eseguiUna(s.valori)) return fallito(*c);
    if (id) *id = cn.lastInsertRowId();
    return true;
}

bool StatoImportazione::aggiorna(const Scrittura &s, const char *chiave, qint64 id)
{
    if (s.colonne.isEmpty()) return true;
    QByteArray sql = "UPDATE ";
    sql += s.tabella;
    sql += " SET ";
    for (int i = 0; i < s.colonne.size(); ++i) {
        if (i) sql += ',';
        sql += s.colonne[i];
        sql += "=?";
    }
    sql += " WHERE ";
    sql += chiave;
    sql += "=?";
    Comando *c = comando(sql);
    Params v = s.valori;
    v << Value(id);
    if (!c->eseguiUna(v)) return fallito(*c);
    return true;
}

QString StatoImportazione::leggiOperazioni(QChar tipo) { return operazioniDaElenco(l.leggiTesto(50), tipo); }

int StatoImportazione::leggiClasseDiscarica()
{
    const int c = l.leggiLong(1);
    return c == 6 || c == 7 || c == 8 ? c : 0;
}

bool StatoImportazione::importaRecord(const QByteArray &tipo)
{
    if (tipo.size() != 2) return true;
    switch (esporta::numeroTipo(tipo)) {
    case esporta::AU: return importaAU();
    case esporta::AR: return importaAR();
    case esporta::BA: return importaBA();
    case esporta::BB: return importaBB();
    case esporta::BC: return importaBC();
    case esporta::BD: return importaBD();
    case esporta::BE: return importaBE();
    case esporta::DA: return importaDA();
    case esporta::DB: return importaDB();
    case esporta::MA: return importaMA();
    case esporta::IA: return importaIA();
    case esporta::IB: return importaIB();
    case esporta::IC: return importaIC();
    case esporta::ID: return moduloDR(FamImballaggi);
    case esporta::IE: {
        qint64 id = 0;
        return cercaModulo(FamImballaggi, id) && bloccoSmaltimento(FamImballaggi, id);
    }
    case esporta::IF: {
        qint64 id = 0;
        return cercaModulo(FamImballaggi, id) && bloccoRecupero(FamImballaggi, id);
    }
    case esporta::RA: return importaRA();
    case esporta::RB: return importaRB();
    case esporta::RC: return importaRC();
    case esporta::RD: return moduloDR(FamRaee);
    case esporta::RE: {
        qint64 id = 0;
        return cercaModulo(FamRaee, id) && bloccoSmaltimento(FamRaee, id);
    }
    case esporta::RF: {
        qint64 id = 0;
        return cercaModulo(FamRaee, id) && bloccoRecupero(FamRaee, id);
    }
    case esporta::VC: return importaVC();
    case esporta::VD: return importaVD();
    case esporta::VE: return importaVE();
    case esporta::VF: return moduloDR(FamVeicoli);
    case esporta::VG: {
        qint64 id = 0;
        return cercaModulo(FamVeicoli, id) && bloccoSmaltimento(FamVeicoli, id);
    }
    case esporta::VH: {
        qint64 id = 0;
        return cercaModulo(FamVeicoli, id) && bloccoRecupero(FamVeicoli, id);
    }
    default: return true;   // AB, XX and any other type: skipped
    }
}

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

    bool esiste = false;
    if (!duplicato.eseguiUna({Value(cf), luogo[0], luogo[1], Value(rs), Value(via), Value(civico)}, &esiste))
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
    if (!insAnag.eseguiUna(v)) return fallito(insAnag), -1;
    codFisc = cf;
    ragSoc = rs;
    // Nothing of the declaration before is a parent of this one's rows.
    rifID = 0;
    sezImb = sezRaee = sezVfu = 0;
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
    return insAut.eseguiUna(v) || fallito(insAut);
}

bool StatoImportazione::importaAR()
{
    l.setPosizione(47);
    Params v = {Value(saID), Value(l.leggiLong(2))};
    for (int i = 0; i < 6; ++i) v << Value(l.leggiLong(1) != 0);
    for (int i = 0; i < 10; ++i) v << Value(l.leggiQta()) << Value(l.leggiUmi());
    return insRic.eseguiUna(v) || fallito(insRic);
}

namespace {

// The whole-file check of a file given to the run without one, with the cache's
// reference lists; true when it passed and the reader is back at its start.
bool verificaPrima(Connection &cn, Lettore &l, int anno, CacheImportazione &cache, const OsservatoreImportazione &oss,
                   EsitoImportazione &e)
{
    DbError err;
    const tracciato::Riferimenti *rif = cache.riferimenti(cn, &err);
    if (!rif) {
        e.stato = StatoRun::ErroreDb;
        e.errore = err;
        e.messaggio = msgErroreRiferimenti(err.message) + QLatin1Char('\r') + msgImportatePrima(0, 0);
        l.chiudiFile();
        return false;
    }
    OsservatoreVerifica ov;
    ov.fermare = oss.fermare;
    const EsitoVerifica v = verificaLettore(l, anno, *rif, ov);
    if (v.fermata) {
        e.stato = StatoRun::Interrotta;
        l.chiudiFile();
        return false;
    }
    if (!v.superato) {
        e.stato = StatoRun::FileRifiutato;
        e.verifica = v;
        e.messaggio = testoEsito(v);
        if (const QString d = testoDettaglio(v); !d.isEmpty()) e.messaggio += QLatin1Char('\r') + d;
        l.chiudiFile();
        return false;
    }
    if (!l.riavvolgi()) {
        e.stato = StatoRun::ErroreApertura;
        e.messaggio = l.motivo();
        l.chiudiFile();
        return false;
    }
    return true;
}

EsitoImportazione esegui(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss,
                         CacheImportazione &cache);

} // namespace

EsitoImportazione importaFile(Connection &cn, const QString &percorso, int anno, const EsitoVerifica *verifica,
                              const OsservatoreImportazione &oss, CacheImportazione *cache)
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
    if (verifica && !verifica->superato) {
        e.stato = StatoRun::FileRifiutato;
        e.verifica = *verifica;
        e.messaggio = testoEsito(*verifica);
        return e;
    }
    Lettore l;
    if (!l.apriFile(percorso)) {
        e.stato = StatoRun::ErroreApertura;
        e.messaggio = l.motivo();
        return e;
    }
    CacheImportazione propria;
    CacheImportazione &c = cache ? *cache : propria;
    if (!verifica && !verificaPrima(cn, l, anno, c, oss, e)) return e;
    return esegui(cn, l, anno, oss, c);
}

EsitoImportazione importaLettore(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss,
                                 CacheImportazione *cache)
{
    EsitoImportazione e;
    CacheImportazione propria;
    CacheImportazione &c = cache ? *cache : propria;
    if (!verificaPrima(cn, lettore, anno, c, oss, e)) return e;
    return esegui(cn, lettore, anno, oss, c);
}

namespace {

EsitoImportazione esegui(Connection &cn, Lettore &lettore, int anno, const OsservatoreImportazione &oss,
                         CacheImportazione &cache)
{
    EsitoImportazione e;
    StatoImportazione s(cn, anno, lettore, cache);
    if (const QString err = s.nonPronto(); !err.isEmpty()) {
        e.stato = StatoRun::ErroreDb;
        e.rigaErrore = 1;
        e.errore = {SQLITE_ERROR, err};
        e.messaggio = msgErroreScrittura(1, err) + QLatin1Char('\r') + msgImportatePrima(0, 0);
        s.l.chiudiFile();
        return e;
    }
    // A file that cannot be written now (another program reading it, read-only) is
    // refused before the first line, not after the first declaration has been read.
    if (!cn.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        e.stato = StatoRun::ErroreDb;
        e.errore = cn.lastError();
        e.messaggio = e.errore.message + QLatin1Char('\r') + msgImportatePrima(0, 0);
        s.l.chiudiFile();
        return e;
    }
    cn.exec(QStringLiteral("ROLLBACK"));

    std::optional<Transaction> tr;
    bool aperta = false;   // the declaration in the transaction was imported (counted)
    int rigaAA = 0;        // the AA line of the declaration in progress
    QString cfInCorso, rsInCorso;
    auto chiudi = [&]() -> bool {
        if (!tr) return true;
        const bool ok = tr->commit();
        tr.reset();
        if (!ok) {
            s.errore = cn.lastError();
            // A COMMIT refused (the file in use, a full disk) leaves the transaction open.
            cn.rollback();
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
        e.errore = s.errore.isError() ? s.errore : cn.lastError();
        e.messaggio = msgErroreScrittura(riga, e.errore.message) + QLatin1Char('\r') + msgImportatePrima(e.importate, rigaAA);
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
            rigaAA = s.l.numeroRiga();
            QString cf, rs, dichiarante;
            tr.emplace(cn);
            if (!tr->active()) {
                tr.reset();
                s.errore = cn.lastError();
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
            if (!s.importaRecord(tipo)) return errore();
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

} // namespace

} // namespace importa
