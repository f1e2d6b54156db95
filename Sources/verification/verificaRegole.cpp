#include "verificaRegole.h"
#include <cmath>
#include "modFunz.h"
#include "verificaEtichette.h"

namespace verifica {

namespace {

// A stored whole number (Null counts 0); false for a text or a number with decimals.
bool intero(const Value &v, qint64 *n)
{
    switch (v.type()) {
    case Value::Type::Null: *n = 0; return true;
    case Value::Type::Bool:
    case Value::Type::Long: *n = v.toLong(); return true;
    case Value::Type::Double:
    case Value::Type::Currency: {
        const double x = v.toDouble();
        if (!std::isfinite(x) || x != std::floor(x) || std::fabs(x) > 1e15) return false;
        *n = qint64(x);
        return true;
    }
    default: return false;
    }
}

// A value as the messages quote it: a text between quotes, a number as the windows show
// it, "0" for an empty place.
QString citato(const Value &v)
{
    if (v.isText()) return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return v.isNull() ? QStringLiteral("0") : v.toString();
}

QString campo(const QString &etichetta) { return QStringLiteral("\"") + etichetta + QLatin1Char('"'); }

void capErrato(const Value &cap, const QString &etichetta, QList<ValoreRifiutato> &out)
{
    if (capFormaValida(nullToStr(cap))) return;
    out << ValoreRifiutato{QString(),
                           {QStringLiteral("il C.A.P. \"") + nullToStr(cap) + QStringLiteral("\" del campo ") + campo(etichetta)
                                + QStringLiteral(" è formalmente errato:"),
                            QStringLiteral("un C.A.P. è composto da cinque cifre.")}};
}

void mesiErrati(const Value &mesi, const QString &etichetta, QList<ValoreRifiutato> &out)
{
    qint64 n = 0;
    if (!mesi.isNull() && intero(mesi, &n) && n >= 1 && n <= 12) return;
    const QString primo = mesi.isNull() ? QStringLiteral("il campo ") + campo(etichetta) + QStringLiteral(" è vuoto:")
                                        : QStringLiteral("il valore ") + citato(mesi) + QStringLiteral(" del campo ") + campo(etichetta)
                                              + QStringLiteral(" è errato:");
    out << ValoreRifiutato{QString(), {primo, QStringLiteral("i mesi di attività nell'anno vanno da 1 a 12.")}};
}

bool luogoVuoto(const Value &prv, const Value &com)
{
    qint64 p = 0, c = 0;
    return intero(prv, &p) && intero(com, &c) && p == 0 && c == 0;
}

// A place where the window requires a municipality of the table.
void comuneRichiesto(const Value &prv, const Value &com, const QString &etichetta, const ComuniNoti &comuni,
                     QList<ValoreRifiutato> &out)
{
    if (comuni.contiene(prv, com)) return;
    if (luogoVuoto(prv, com)) {
        out << ValoreRifiutato{QString(), {QStringLiteral("Comune non indicato nel campo ") + campo(etichetta) + QLatin1Char(':'),
                                           QStringLiteral("il comune è richiesto.")}};
        return;
    }
    out << ValoreRifiutato{QString(),
                           {QStringLiteral("Comune non presente in archivio nel campo ") + campo(etichetta) + QLatin1Char(':'),
                            QStringLiteral("provincia ") + citato(prv) + QStringLiteral(", comune ") + citato(com)
                                + QStringLiteral(" (codici ISTAT).")}};
}

} // namespace

// ---- ComuniNoti ---------------------------------------------------------------------

bool ComuniNoti::carica(Connection &cn, DbError *errore)
{
    chiavi_.clear();
    caricati_ = false;
    Comando c;
    if (!c.prepara(cn, QStringLiteral("SELECT prvIstat, comIstat FROM Comuni"))
        || !c.perOgniRiga({}, [&](const Comando &r) {
               qint64 p = 0, m = 0;
               if (intero(r.valore(0), &p) && intero(r.valore(1), &m)) chiavi_.insert(p * 1000 + m);
           })) {
        if (errore) *errore = c.errore();
        return false;
    }
    caricati_ = true;
    return true;
}

bool ComuniNoti::contiene(const Value &prv, const Value &com) const
{
    qint64 p = 0, c = 0;
    if (!intero(prv, &p) || !intero(com, &c)) return false;
    // A code of three digits each: anything else is no row of the table.
    if (p <= 0 || c <= 0 || p > 999 || c > 999) return false;
    return chiavi_.contains(p * 1000 + c);
}

// ---- What a module's window asks of its place ----------------------------------------

LuogoRichiesto luogoRichiesto(const char *tabella, qint64 tipoMod, const Value &privati)
{
    const QByteArray t(tabella);
    const qint64 p = nullToLng(privati);
    if (t == "ModRif") {
        // RT: from private persons (Privati <> 0) one module per municipality, else a
        // counterpart; DR a counterpart; RE the municipality the waste comes from; TE a
        // carrier (code and name) and MG no counterpart.
        if (tipoMod == 1) return p != 0 ? LuogoRichiesto::Comune : LuogoRichiesto::ComuneOPaese;
        if (tipoMod == 2) return LuogoRichiesto::ComuneOPaese;
        if (tipoMod == 5) return LuogoRichiesto::Comune;
        return LuogoRichiesto::Nessuno;
    }
    if (t == "ModInt") return tipoMod == 1 || tipoMod == 2 ? LuogoRichiesto::ComuneOPaese : LuogoRichiesto::Nessuno;
    // The modules of a waste code: RT and DR a counterpart, TE a carrier, MG none. An RT
    // module from private persons holds a quantity only: RAEE marks it with Privati -1
    // (2 is a distributor, a firm), the vehicles with any Privati but 0; the packaging
    // RT has no private side.
    if (tipoMod == 2) return LuogoRichiesto::ComuneOPaese;
    if (tipoMod != 1) return LuogoRichiesto::Nessuno;
    if (t == "ModRaee" && p == -1) return LuogoRichiesto::Nessuno;
    if (t == "ModVfu" && p != 0) return LuogoRichiesto::Nessuno;
    return LuogoRichiesto::ComuneOPaese;
}

// ---- RegoleFinestre -----------------------------------------------------------------

bool RegoleFinestre::prepara(const Comando &c, const char *tabella, QStringList *mancanti)
{
    *this = RegoleFinestre();
    tabella_ = tabella;
    anagrafica_ = qstrcmp(tabella, "SezAnag") == 0;
    QStringList manca;
    auto trova = [&](int &indice, const char *nome) {
        indice = c.colonna(nome);
        if (indice < 0) manca << QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(nome);
    };
    trova(cap_, "cap");
    if (anagrafica_) {
        trova(slCap_, "slCap");
        trova(mesi_, "Mesi");
        trova(slPrv_, "slPrvIstat");
        trova(slCom_, "slComIstat");
    } else {
        trova(prv_, "prvIstat");
        trova(com_, "comIstat");
        trova(naz_, "nazID");
        if (qstrcmp(tabella, "ModRif") == 0 || qstrcmp(tabella, "ModRaee") == 0 || qstrcmp(tabella, "ModVfu") == 0)
            trova(privati_, "Privati");
    }
    if (mancanti) *mancanti = manca;
    return manca.isEmpty();
}

void RegoleFinestre::giudica(const Comando &c, qint64 tipo, const ComuniNoti &comuni, QList<ValoreRifiutato> &out) const
{
    const Campi campi = campiDi(tabella_, "cap");
    auto etichetta = [&](const char *colonna) { return etichettaCampo(campi, tipo, QString::fromLatin1(colonna)); };
    if (anagrafica_) {
        capErrato(c.valore(cap_), etichetta("cap"), out);
        mesiErrati(c.valore(mesi_), etichetta("Mesi"), out);
        comuneRichiesto(c.valore(slPrv_), c.valore(slCom_), etichetta("slComIstat"), comuni, out);
        capErrato(c.valore(slCap_), etichetta("slCap"), out);
        return;
    }
    const Value prv = c.valore(prv_), com = c.valore(com_);
    switch (luogoRichiesto(tabella_, tipo, privati_ >= 0 ? c.valore(privati_) : Value())) {
    case LuogoRichiesto::Nessuno: break;
    case LuogoRichiesto::Comune:
        // An RT module of private persons whose province is 0 has its own error already
        // (the province and municipality of origin missing: controllaModuliRif).
        if (qstrcmp(tabella_, "ModRif") == 0 && tipo == 1 && !prv.isNull() && prv.toLong() == 0) break;
        comuneRichiesto(prv, com, etichetta("comIstat"), comuni, out);
        break;
    case LuogoRichiesto::ComuneOPaese:
        if (!luogoVuoto(prv, com)) {
            comuneRichiesto(prv, com, etichetta("comIstat"), comuni, out);
        } else if (nullToLng(c.valore(naz_)) == 0) {
            out << ValoreRifiutato{QString(),
                                   {QStringLiteral("Paese estero non indicato nel campo ") + campo(etichetta("nazID")) + QLatin1Char(':'),
                                    QStringLiteral("va indicato il paese estero o, per un soggetto italiano, il comune.")}};
        }
        break;
    }
    capErrato(c.valore(cap_), etichetta("cap"), out);
}

} // namespace verifica
