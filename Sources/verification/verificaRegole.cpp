/*
 * Checks the rows of a declaration held in memory against a table of rules and puts each breach
 * into words. RegoleFinestre::prepara() picks the rules of one table, giudica() runs them on a row
 * seen through RigaModello, and righe() words a rule that is not met. ComuniNoti tells whether a
 * pair of codes is a known municipality, and carica() must have filled it first. The
 * once-per-sheet rule is left to RigheRipetute, which has to remember earlier rows. valoreLetto()
 * and chiaveConfronto() bring values to one form, so that their storage type matters less.
 */
#include "verificaRegole.h"
#include <cmath>
#include "comando.h"
#include "modFunz.h"
#include "tracciato.h"
#include "etichette.h"

namespace verifica {

namespace {

using regole::Prova;

// A value as the messages quote it: a text between quotes, a number as the windows show
// it, "0" for an empty place.
QString citato(const Value &v)
{
    if (v.isText()) return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return v.isNull() ? QStringLiteral("0") : v.toString();
}

QString campo(const QString &etichetta) { return QStringLiteral("\"") + etichetta + QLatin1Char('"'); }

QString data(const Value &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : citato(v);
}

// The words of a value required and missing, the same wherever it is missing (etichette.h).
const QString richiesto = etichette::datoRichiesto() + QLatin1Char('.');
QString vuoto(const QString &etichetta) { return etichette::campoVuoto(etichetta) + QLatin1Char(':'); }

// The end of the sentence that tells the form of a code: the file carries a blank before
// or inside it as stored, so one there is named.
QString senzaSpazi(const Value &v)
{
    return regole::testoNelFile(v).contains(QLatin1Char(' ')) ? QStringLiteral(", senza spazi.") : QStringLiteral(".");
}

// The first line of a value the rule finds missing: empty, or present and not admitted.
QString mancante(const Value &v, const QString &etichetta)
{
    if (regole::vuoto(v)) return vuoto(etichetta);
    return QStringLiteral("il valore ") + citato(v) + QStringLiteral(" del campo ") + campo(etichetta) + QStringLiteral(" non è ammesso:");
}

// The accessor of a row of the declaration in memory, by the columns found once.
class RigaModello final : public regole::Riga {
public:
    // Holds references to the table and the columns, so it must not outlive them. `operazioni` is
    // an answer handed in ready, as it is not worked out from this row.
    RigaModello(const modello::Tabella &t, int riga, const RegoleFinestre::Colonne &colonne, bool operazioni)
        : t_(t), riga_(riga), colonne_(colonne), operazioni_(operazioni) {}
    Value valore(const char *colonna) const override { return valoreLetto(t_, riga_, colonne_.indice(t_, colonna)); }
    bool operazioneConQuantita() const override { return operazioni_; }

private:
    const modello::Tabella &t_;
    int riga_;
    const RegoleFinestre::Colonne &colonne_;
    bool operazioni_;
};

} // namespace

// ---- ComuniNoti ---------------------------------------------------------------------

QByteArray chiaveConfronto(const Value &v)
{
    // Numbers compare by value whatever their storage (1 equals 1.0), texts byte by byte.
    switch (v.type()) {
    // An empty key means no value; chiaveLuogo() then gives no key either, so a null matches
    // nothing.
    case Value::Type::Null: return {};
    // True counts as -1, so it shares the key of the whole number -1.
    case Value::Type::Bool: return v.toBool() ? "i-1" : "i0";
    case Value::Type::Long: return 'i' + QByteArray::number(v.toLong());
    case Value::Type::Currency: {
        const Currency c = v.toCurrency();
        // An amount without a fraction takes the key of a whole number: 12 gives "i12". With a
        // fraction it takes the key a Double would, so 12.5 gives "r12.5" from both.
        if (c.raw % Currency::Scale == 0) return 'i' + QByteArray::number(c.raw / Currency::Scale);
        return 'r' + QByteArray::number(double(c.raw) / Currency::Scale, 'g', 17);
    }
    case Value::Type::Double: {
        const double d = v.toDouble();
        // The bound lies just below 2^63, about 9.22e18, because converting a larger double to
        // qint64 is undefined. Bigger numbers and those not finite go to the 'r' key, where 17
        // digits tell different finite doubles apart.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return 'i' + QByteArray::number(qint64(d));
        return 'r' + QByteArray::number(d, 'g', 17);
    }
    // The 't' keeps texts apart from numbers: the text "1" gives "t1", the number 1 gives "i1".
    default: return 't' + v.toString().toUtf8();
    }
}

namespace {
QByteArray chiaveLuogo(const Value &prv, const Value &com)
{
    const QByteArray p = chiaveConfronto(prv), c = chiaveConfronto(com);
    if (p.isEmpty() || c.isEmpty()) return {};
    // The length of the first key makes the pair unambiguous. The texts "a" and "tb" give "ta" and
    // "ttb", the texts "at" and "b" give "tat" and "tb": joined, both read "tattb", but with the
    // length they are "2:tattb" and "3:tattb".
    return QByteArray::number(p.size()) + ':' + p + c;
}
} // namespace

bool ComuniNoti::carica(Connection &cn, DbError *errore)
{
    // One flag for each pair of three-digit codes, at province * 1000 + municipality: 12 and 34 go
    // to 12034, and the highest pair, 999 and 999, to 999999, the last place.
    chiavi_.assign(1000 * 1000, false);
    righe_.clear();
    // Set to true only at the very end, so a load that breaks off halfway does not pass for a
    // complete one.
    caricati_ = false;
    Comando c;
    if (!c.prepara(cn, QStringLiteral("SELECT prvIstat, comIstat, comDesc, comCCIAA FROM Comuni"))
        || !c.perOgniRiga({}, [&](const Comando &r) {
               const Value prv = r.valore(0), com = r.valore(1);
               qint64 p = 0, m = 0;
               // Codes outside 1 to 999 get no flag but can still enter righe_ below, so comune()
               // may find a row that contiene() denies.
               if (interoONullo(prv, &p) && interoONullo(com, &m) && p > 0 && m > 0 && p <= 999 && m <= 999)
                   chiavi_[size_t(p * 1000 + m)] = true;
               const QByteArray k = chiaveLuogo(prv, com);
               // The first row read for a pair is kept; later ones with the same key are ignored.
               if (!k.isEmpty() && !righe_.contains(k)) {
                   const Value camera = r.valore(3);
                   righe_.insert(k, Comune{nullToStr(r.valore(2)), camera.isNull() ? 0 : camera.toLong()});
               }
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
    if (!interoONullo(prv, &p) || !interoONullo(com, &c)) return false;
    // A code of three digits each: anything else is no row of the table.
    if (p <= 0 || c <= 0 || p > 999 || c > 999 || chiavi_.empty()) return false;
    // The range test above keeps the index inside chiavi_, and its empty() test covers a call made
    // before carica().
    return chiavi_[size_t(p * 1000 + c)];
}

// The pointer returned leads into righe_, so it must not be used after the next carica().
const ComuniNoti::Comune *ComuniNoti::comune(const Value &prv, const Value &com) const
{
    const QByteArray k = chiaveLuogo(prv, com);
    if (k.isEmpty()) return nullptr;
    const auto it = righe_.constFind(k);
    return it == righe_.constEnd() ? nullptr : &it.value();
}

Value valoreLetto(const modello::Tabella &t, int riga, int colonna)
{
    const Value &v = t.valore(riga, colonna);
    // The test on `colonna` must precede the look into the schema, where a -1 turned into size_t
    // would index far outside.
    if (v.type() != Value::Type::Double || colonna < 0 || t.schema().tipi[size_t(colonna)] != ColumnKind::Currency) return v;
    // As the database reads a real in a fixed-point column: rounded, half to even.
    const double d = std::nearbyint(v.toDouble());
    // The double is taken as raw units, already scaled, so 2.5 becomes raw 2 and 3.5 raw 4. When
    // it is not finite or would not fit a qint64, the value stays a Double.
    if (std::isfinite(d) && std::fabs(d) < 9.2e18) return Value(Currency::fromRaw(qint64(d)));
    return v;
}

QSet<qint64> moduliConQuantita(const modello::Tabella &righe)
{
    QSet<qint64> out;
    const int q = righe.colonna("qta");
    for (int i = 0; i < righe.righe(); ++i) {
        const Value &v = righe.valore(i, q);
        bool sopra = false;
        switch (v.type()) {
        case Value::Type::Null: break;
        case Value::Type::Currency: sopra = v.toCurrency().raw > 0; break;
        case Value::Type::Long: sopra = v.toLong() > 0; break;
        // True is -1 and false 0, so neither is above 0.
        case Value::Type::Bool: sopra = false; break;
        case Value::Type::Double: sopra = v.toDouble() > 0; break;
        default: sopra = true; break;   // a text is above every number
        }
        if (sopra) out.insert(righe.padre(i));
    }
    return out;
}

// ---- RegoleFinestre -----------------------------------------------------------------

bool RegoleFinestre::prepara(const modello::Schema &s, const char *tabella, QStringList *mancanti)
{
    *this = RegoleFinestre();
    // Gathers everything missing instead of stopping at the first, so one call tells the caller
    // the whole of it. The object is ready for giudica() only if the list ends up empty.
    QStringList manca;
    if (!regole::tabellaDi(tabella, &tabella_)) {
        manca << QString::fromLatin1(tabella);
    } else {
        for (const regole::Regola &r : regole::tabella()) {
            // Rules with another judge are left out, and so is the once-per-sheet rule, which
            // cannot be decided from a single row.
            if (r.tabella != tabella_ || r.giudice != regole::Giudice::Tabella || r.prova == Prova::UnaVoltaNellaScheda) continue;
            // Only addresses are kept, so the entries of regole::tabella() must stay in place
            // while this object is in use.
            regole_.push_back(&r);
        }
        for (const QString &nome : regole::colonneLette(tabella_)) {
            const int i = s.colonna(nome.toLatin1().constData());
            if (i < 0) {
                manca << QString::fromLatin1(tabella) + QLatin1Char('.') + nome;
                continue;
            }
            if (colonne_.lette.size() <= size_t(i)) colonne_.lette.resize(size_t(i) + 1);
            colonne_.lette[size_t(i)] = true;
        }
    }
    if (mancanti) *mancanti = manca;
    return manca.isEmpty();
}

// Does not test the rule again: it assumes the row breaks it and only picks the words, first what
// was found, then what is required. For rules on two columns, r.altra names the second.
QStringList RegoleFinestre::righe(const regole::Regola &r, const regole::Riga &riga, qint64 tipo)
{
    const char *tabella = regole::nome(r.tabella);
    auto etichetta = [&](const char *colonna) {
        return etichettaCampo(campiDi(tabella, colonna), tipo, QString::fromLatin1(colonna));
    };
    const QString e = etichetta(r.colonna);
    const Value v = riga.valore(r.colonna);
    switch (r.prova) {
    case Prova::Richiesto:
    // A date shares the words of a required value because giudica() lets only an empty date get
    // here.
    case Prova::Data: return {mancante(v, e), richiesto};
    case Prova::CodiceFiscale:
        return {QStringLiteral("il codice fiscale \"") + nullToStr(v) + QStringLiteral("\" del campo ") + campo(e)
                    + QStringLiteral(" è formalmente errato:"),
                regole::motivoCodiceFiscale(v) + QLatin1Char('.')};
    case Prova::Cap:
        return {QStringLiteral("il C.A.P. \"") + nullToStr(v) + QStringLiteral("\" del campo ") + campo(e)
                    + QStringLiteral(" è formalmente errato:"),
                QStringLiteral("un C.A.P. è composto da cinque cifre") + senzaSpazi(v)};
    case Prova::Mesi:
        return {regole::vuoto(v) ? vuoto(e)
                                 : QStringLiteral("il valore ") + citato(v) + QStringLiteral(" del campo ") + campo(e)
                                       + QStringLiteral(" è errato:"),
                QStringLiteral("i mesi di attività nell'anno vanno da 1 a 12.")};
    case Prova::Comune: {
        const Value prv = riga.valore(r.altra);
        if (regole::luogoVuoto(prv, v))
            return {QStringLiteral("Comune non indicato nel campo ") + campo(e) + QLatin1Char(':'), QStringLiteral("il comune è richiesto.")};
        return {QStringLiteral("Comune non presente in archivio nel campo ") + campo(e) + QLatin1Char(':'),
                QStringLiteral("provincia ") + citato(prv) + QStringLiteral(", comune ") + citato(v) + QStringLiteral(" (codici ISTAT).")};
    }
    case Prova::Paese:
        return {QStringLiteral("Paese estero non indicato nel campo ") + campo(e) + QLatin1Char(':'),
                QStringLiteral("va indicato il paese estero o, per un soggetto italiano, il comune.")};
    case Prova::Voce: {
        qint64 n = 0;
        // A 0 counts as no choice made. With r.massimo at 5, a 0 gives the words for an empty
        // field, while a 7 is quoted and the range 1 to 5 shown.
        if (regole::vuoto(v) || (interoONullo(v, &n) && n == 0)) return {vuoto(e), richiesto};
        return {QStringLiteral("il valore ") + citato(v) + QStringLiteral(" del campo ") + campo(e) + QStringLiteral(" non è una voce dell'elenco:"),
                QStringLiteral("va scelta una delle voci da 1 a %1.").arg(r.massimo)};
    }
    case Prova::Operazioni:
        return {QStringLiteral("nessuna operazione è indicata nei campi ") + campo(e) + QStringLiteral(" e ") + campo(etichetta(r.altra))
                    + QLatin1Char(':'),
                richiesto};
    case Prova::NonPrima:
    case Prova::NonDopo:
        return {QStringLiteral("la data ") + data(v) + QStringLiteral(" del campo ") + campo(e)
                    + (r.prova == Prova::NonPrima ? QStringLiteral(" è precedente alla data ") : QStringLiteral(" è successiva alla data "))
                    + data(riga.valore(r.altra)) + QStringLiteral(" del campo ") + campo(etichetta(r.altra)) + QLatin1Char(':'),
                QStringLiteral("le due date sono incongruenti.")};
    case Prova::ClasseDiscarica:
        // Here r.colonna is the quantity and r.altra the classification; in QuantitaDiscarica
        // below they are the other way round.
        return {QStringLiteral("nel campo ") + campo(e) + QStringLiteral(" è indicata una quantità, ma non la classificazione del campo ")
                    + campo(etichetta(r.altra)) + QLatin1Char(':'),
                QStringLiteral("una quantità depositata in discarica va classificata.")};
    case Prova::QuantitaDiscarica:
        return {QStringLiteral("nel campo ") + campo(e) + QStringLiteral(" è indicata la classificazione, ma non la quantità del campo ")
                    + campo(etichetta(r.altra)) + QLatin1Char(':'),
                QStringLiteral("va indicata la quantità depositata.")};
    case Prova::Gestione:
        return {QStringLiteral("il modulo non indica alcuna quantità:"),
                QStringLiteral("va indicata una quantità in discarica, in giacenza al 31/12 o in un'operazione.")};
    case Prova::StatoFisico:
        return {QStringLiteral("nessuno dei campi \"Stato fisico\" è barrato:"), QStringLiteral("va indicato almeno uno stato fisico del rifiuto.")};
    // prepara() keeps this rule out and RigheRipetute::righe() has its words, so here it ends in
    // the empty list.
    case Prova::UnaVoltaNellaScheda: break;
    }
    return {};
}

void RegoleFinestre::giudica(const modello::Tabella &t, int r, qint64 tipo, bool conOperazioni, const ComuniNoti &comuni,
                             QList<ValoreRifiutato> &out) const
{
    const RigaModello riga(t, r, colonne_, conOperazioni);
    const regole::Lato lato = regole::lato(tabella_, tipo, riga);
    const regole::ComuneNoto noto = [&comuni](const Value &prv, const Value &com) { return comuni.contiene(prv, com); };
    // Within the loop `r` is the rule and hides the row number of the same name; the row is
    // reached through `riga`. Findings are added to `out` in the order of the rules, after those
    // already there.
    for (const regole::Regola *r : regole_) {
        if (!regole::siApplica(*r, tipo, lato, riga)) continue;
        // Private persons of an RT module whose province is 0 have their own error
        // already (the province and municipality of origin missing: controllaModuliRif).
        if (r->prova == Prova::Comune && lato == regole::Privati && tabella_ == regole::Tabella::ModRif) {
            qint64 p = 0;
            if (interoEsatto(riga.valore(r->altra), &p) && p == 0) continue;
        }
        // A date that is there and no day is the file's rule of a date, told once by the
        // judge of what the file can hold (quoting it as stored): the window's rule asks
        // for an empty one alone.
        if (r->prova == Prova::Data && !regole::vuoto(riga.valore(r->colonna))) continue;
        if (regole::rispettata(*r, riga, noto)) continue;
        out << ValoreRifiutato{QString(), righe(*r, riga, tipo)};
    }
}

// ---- RigheRipetute ------------------------------------------------------------------

bool RigheRipetute::prepara(const modello::Schema &s, const char *tabella, QStringList *mancanti)
{
    *this = RigheRipetute();
    // Starting from a new object also forgets the keys seen so far, so prepara() belongs before
    // the first ripetuta() of a run.
    QStringList manca;
    if (!regole::tabellaDi(tabella, &tabella_)) {
        manca << QString::fromLatin1(tabella);
    } else {
        for (const regole::Regola &r : regole::tabella())
            if (r.tabella == tabella_ && r.prova == Prova::UnaVoltaNellaScheda) regola_ = &r;
        // A table without such a rule is reported as missing, the same as an unknown one.
        if (!regola_) manca << QString::fromLatin1(tabella);
        auto trova = [&](int &i, const char *nome) {
            i = s.colonna(nome);
            if (i < 0) manca << QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(nome);
        };
        trova(rifCod_, "rifCod");
        trova(posizione_, "Posizione");
        if (tabella_ == regole::Tabella::RecImb) trova(allAcc_, "allAcc");
    }
    if (mancanti) *mancanti = manca;
    return manca.isEmpty();
}

// Answers and records in one step, so it is to be called once per row: keys A, B, A give false,
// false, true, and asking again about the same row gives true. The first of the equal rows is not
// reported.
bool RigheRipetute::ripetuta(const modello::Tabella &t, int riga, qint64 scheda)
{
    if (!regola_) return false;
    const QString chiave = tracciato::chiaveRigaScheda(regole::nome(tabella_), valoreLetto(t, riga, rifCod_), valoreLetto(t, riga, posizione_),
                                                       allAcc_ >= 0 ? valoreLetto(t, riga, allAcc_) : Value());
    // Each sheet has its own set, created at its first row, so the same key in two sheets is no
    // repetition.
    QSet<QString> &viste = viste_[scheda];
    if (!viste.contains(chiave)) {
        viste.insert(chiave);
        return false;
    }
    return true;
}

// Records nothing and does not check that the row is repeated; it is meant for a row on which
// ripetuta() gave true.
QStringList RigheRipetute::righe(const modello::Tabella &t, int riga) const
{
    const QString e = etichettaCampo(Campi::RigaSezione, 0, QStringLiteral("rifCod"));
    return {QStringLiteral("il codice \"") + nullToStr(valoreLetto(t, riga, rifCod_)).trimmed() + QStringLiteral("\" del campo ") + campo(e)
                + QStringLiteral(" è indicato più volte nella stessa sezione della scheda:"),
            QStringLiteral("un codice rifiuto va indicato una volta sola in ogni sezione.")};
}

} // namespace verifica
