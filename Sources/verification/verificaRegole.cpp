#include "verificaRegole.h"
#include <QHash>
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

bool mesiValidi(const Value &mesi)
{
    qint64 n = 0;
    return !mesi.isNull() && intero(mesi, &n) && n >= 1 && n <= 12;
}

bool luogoVuoto(const Value &prv, const Value &com)
{
    qint64 p = 0, c = 0;
    return intero(prv, &p) && intero(com, &c) && p == 0 && c == 0;
}

// The findings, each naming its field by the label.
ValoreRifiutato capErrato(const Value &cap, const QString &etichetta)
{
    return {QString(),
            {QStringLiteral("il C.A.P. \"") + nullToStr(cap) + QStringLiteral("\" del campo ") + campo(etichetta)
                 + QStringLiteral(" è formalmente errato:"),
             QStringLiteral("un C.A.P. è composto da cinque cifre.")}};
}

ValoreRifiutato mesiErrati(const Value &mesi, const QString &etichetta)
{
    const QString primo = mesi.isNull() ? QStringLiteral("il campo ") + campo(etichetta) + QStringLiteral(" è vuoto:")
                                        : QStringLiteral("il valore ") + citato(mesi) + QStringLiteral(" del campo ") + campo(etichetta)
                                              + QStringLiteral(" è errato:");
    return {QString(), {primo, QStringLiteral("i mesi di attività nell'anno vanno da 1 a 12.")}};
}

// A place where the window requires a municipality of the table, not one of it.
ValoreRifiutato comuneErrato(const Value &prv, const Value &com, const QString &etichetta)
{
    if (luogoVuoto(prv, com))
        return {QString(), {QStringLiteral("Comune non indicato nel campo ") + campo(etichetta) + QLatin1Char(':'),
                            QStringLiteral("il comune è richiesto.")}};
    return {QString(),
            {QStringLiteral("Comune non presente in archivio nel campo ") + campo(etichetta) + QLatin1Char(':'),
             QStringLiteral("provincia ") + citato(prv) + QStringLiteral(", comune ") + citato(com) + QStringLiteral(" (codici ISTAT).")}};
}

ValoreRifiutato paeseMancante(const QString &etichetta)
{
    return {QString(), {QStringLiteral("Paese estero non indicato nel campo ") + campo(etichetta) + QLatin1Char(':'),
                        QStringLiteral("va indicato il paese estero o, per un soggetto italiano, il comune.")}};
}

} // namespace

// ---- ComuniNoti ---------------------------------------------------------------------

bool ComuniNoti::carica(Connection &cn, DbError *errore)
{
    chiavi_.assign(1000 * 1000, false);
    caricati_ = false;
    Comando c;
    if (!c.prepara(cn, QStringLiteral("SELECT prvIstat, comIstat FROM Comuni"))
        || !c.perOgniRiga({}, [&](const Comando &r) {
               qint64 p = 0, m = 0;
               if (intero(r.valore(0), &p) && intero(r.valore(1), &m) && p > 0 && m > 0 && p <= 999 && m <= 999)
                   chiavi_[size_t(p * 1000 + m)] = true;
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
    if (p <= 0 || c <= 0 || p > 999 || c > 999 || chiavi_.empty()) return false;
    return chiavi_[size_t(p * 1000 + c)];
}

// ---- RegoleFinestre -----------------------------------------------------------------

LuogoRichiesto RegoleFinestre::luogoRichiesto(qint64 tipoMod, const Value &privati) const
{
    const qint64 p = nullToLng(privati);
    switch (tabella_) {
    case Tabella::SezAnag: return LuogoRichiesto::Nessuno;
    case Tabella::ModRif:
        // RT: from private persons (Privati <> 0) one module per municipality, else a
        // counterpart; DR a counterpart; RE the municipality the waste comes from; TE a
        // carrier (code and name) and MG no counterpart.
        if (tipoMod == 1) return p != 0 ? LuogoRichiesto::Comune : LuogoRichiesto::ComuneOPaese;
        if (tipoMod == 2) return LuogoRichiesto::ComuneOPaese;
        if (tipoMod == 5) return LuogoRichiesto::Comune;
        return LuogoRichiesto::Nessuno;
    case Tabella::ModInt: return tipoMod == 1 || tipoMod == 2 ? LuogoRichiesto::ComuneOPaese : LuogoRichiesto::Nessuno;
    case Tabella::ModImb:
    case Tabella::ModRaee:
    case Tabella::ModVfu:
        // The modules of a waste code: RT and DR a counterpart, TE a carrier, MG none. An
        // RT module from private persons holds a quantity only: RAEE marks it with
        // Privati -1 (2 is a distributor, a firm), the vehicles with any Privati but 0;
        // the packaging RT has no private side.
        if (tipoMod == 2) return LuogoRichiesto::ComuneOPaese;
        if (tipoMod != 1) return LuogoRichiesto::Nessuno;
        if (tabella_ == Tabella::ModRaee && p == -1) return LuogoRichiesto::Nessuno;
        if (tabella_ == Tabella::ModVfu && p != 0) return LuogoRichiesto::Nessuno;
        return LuogoRichiesto::ComuneOPaese;
    }
    return LuogoRichiesto::Nessuno;
}

bool RegoleFinestre::prepara(const Comando &c, const char *tabella, QStringList *mancanti)
{
    *this = RegoleFinestre();
    nome_ = tabella;
    static const QHash<QByteArray, Tabella> tabelle = {{"SezAnag", Tabella::SezAnag}, {"ModRif", Tabella::ModRif},
                                                       {"ModInt", Tabella::ModInt},   {"ModImb", Tabella::ModImb},
                                                       {"ModRaee", Tabella::ModRaee}, {"ModVfu", Tabella::ModVfu}};
    QStringList manca;
    const auto t = tabelle.constFind(QByteArray(tabella));
    if (t == tabelle.constEnd()) manca << QString::fromLatin1(tabella);
    else tabella_ = t.value();
    auto trova = [&](int &indice, const char *nome) {
        indice = c.colonna(nome);
        if (indice < 0) manca << QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(nome);
    };
    trova(cap_, "cap");
    if (tabella_ == Tabella::SezAnag) {
        trova(slCap_, "slCap");
        trova(mesi_, "Mesi");
        trova(slPrv_, "slPrvIstat");
        trova(slCom_, "slComIstat");
    } else {
        trova(prv_, "prvIstat");
        trova(com_, "comIstat");
        trova(naz_, "nazID");
        if (tabella_ == Tabella::ModRif || tabella_ == Tabella::ModRaee || tabella_ == Tabella::ModVfu) trova(privati_, "Privati");
    }
    if (mancanti) *mancanti = manca;
    return manca.isEmpty();
}

QString RegoleFinestre::etichetta(const char *colonna, qint64 tipo) const
{
    return etichettaCampo(campiDi(nome_, colonna), tipo, QString::fromLatin1(colonna));
}

void RegoleFinestre::giudica(const Comando &c, qint64 tipo, const ComuniNoti &comuni, QList<ValoreRifiutato> &out) const
{
    const Value cap = c.valore(cap_);
    if (tabella_ == Tabella::SezAnag) {
        if (!capFormaValida(nullToStr(cap))) out << capErrato(cap, etichetta("cap", tipo));
        if (const Value mesi = c.valore(mesi_); !mesiValidi(mesi)) out << mesiErrati(mesi, etichetta("Mesi", tipo));
        const Value prv = c.valore(slPrv_), com = c.valore(slCom_);
        if (!comuni.contiene(prv, com)) out << comuneErrato(prv, com, etichetta("slComIstat", tipo));
        if (const Value slCap = c.valore(slCap_); !capFormaValida(nullToStr(slCap))) out << capErrato(slCap, etichetta("slCap", tipo));
        return;
    }
    const Value prv = c.valore(prv_), com = c.valore(com_);
    switch (luogoRichiesto(tipo, privati_ >= 0 ? c.valore(privati_) : Value())) {
    case LuogoRichiesto::Nessuno: break;
    case LuogoRichiesto::Comune:
        // An RT module of private persons whose province is 0 has its own error already
        // (the province and municipality of origin missing: controllaModuliRif).
        if (tabella_ == Tabella::ModRif && tipo == 1 && !prv.isNull() && prv.toLong() == 0) break;
        if (!comuni.contiene(prv, com)) out << comuneErrato(prv, com, etichetta("comIstat", tipo));
        break;
    case LuogoRichiesto::ComuneOPaese:
        if (!luogoVuoto(prv, com)) {
            if (!comuni.contiene(prv, com)) out << comuneErrato(prv, com, etichetta("comIstat", tipo));
        } else if (nullToLng(c.valore(naz_)) == 0) {
            out << paeseMancante(etichetta("nazID", tipo));
        }
        break;
    }
    if (!capFormaValida(nullToStr(cap))) out << capErrato(cap, etichetta("cap", tipo));
}

} // namespace verifica
