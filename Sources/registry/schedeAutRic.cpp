/*
 * Decides what may be stored for two kinds of sheet and puts refusals and warnings into words. For
 * SA-AUT, controllaSchedaAut drives two stages: the broken rules of the shared table, read through
 * RigaAut, refuse the sheet, and only a sheet without them goes on to the warnings, which the user
 * may accept. For SA-RIC, controllaDatiRic names the first broken rule and messaggioSchedaRic
 * gives its text. The conversions between controls and stored values work on their arguments
 * alone, and the value lists are built once, with positions that several columns store as codes.
 */
#include "schedeAutRic.h"
#include "modFunz.h"
#include "msgservice.h"
#include "regoleFinestre.h"

#include <cmath>

namespace {
const QString cr = QStringLiteral("\r");
}

// ---------------------------------------------------------------- SA-AUT lists

const QStringList &enteRilascio()
{
    // The empty entry at 0 keeps position and stored code equal: "Provincia" is 1, "Regione" is 2.
    // An entry moved or inserted would change the meaning of rows already stored.
    static const QStringList lista = {
        QString(),
        QStringLiteral("Provincia"),
        QStringLiteral("Regione"),
        QStringLiteral("Ministero Ambiente "),
    };
    return lista;
}

const QStringList &tipoAutorizzazione()
{
    // The texts keep their own typography: the two blanks before "n.152/2006" (3), the
    // en dashes (5, 6), the curly quotes (6), the typographic apostrophe (7), the
    // straight quotes and "191del" (8).
    static const QStringList lista = {
        QString(),
        QStringLiteral("Aut. unica nuovi impianti di recup/smalt - Art. 208 del D. Lgs. n.152/2006 e s.m.i."),
        QStringLiteral("Aut. operazioni recup/smalt con impianti mobili - Art.208 c.15 del D.Lgs. n.152/2006"),
        QStringLiteral("Aut. tratt. rif. liquidi in impianti di tratt. acque reflue urbane - art. 110 c.2 con provv. "
                       "artt. 208 o 29-ter e 213 del D.Lgs.  n.152/2006 e s.m.i."),
        QStringLiteral("Aut. realiz. impianti ricerca e sperimentazione - Art. 211 del D.Lgs. n.152/2006 e s.m.i."),
        QStringLiteral("Aut. Integrata Ambientale \u2013 Artt. 29-ter e 213 del D.Lgs. n.152/2006 e s.m.i."),
        QStringLiteral("Oper. Recup. in Comunicaz. \u201CProcedura Semplificata\u201D - artt. 214/216 del D.lgs. "
                       "n.152/2006 s.m.i. e AUA \u2013 DPR n.59/2013"),
        QStringLiteral("Provv. che autorizzano operazioni di bonifica, comma 7 dell\u2019 art. 242 del D.lgs.152/2006"),
        QStringLiteral("Aut. \"straordinarie\" art. 191del D.lgs. n.152/2006 (attivit\u00E0 in regime ordinanza "
                       "contingibile e urgente)"),
        QStringLiteral("Comunicaz. tratt. rifiuti e materiali in impianti di tratt. acque reflue urbane - art. 110 c.3 "
                       "del D.Lgs. n.152/2006"),
    };
    return lista;
}

int indiceValido(const Value &valore, int massimo)
{
    if (valore.isNull()) return 0;
    bool ok = false;
    const double d = valore.toDouble(&ok);
    // Only whole numbers pass: 2.0 selects 2, 2.5 selects nothing.
    if (!ok || !std::isfinite(d) || d != std::floor(d)) return 0;
    // The range is tested on the double, before the cast, so a huge value such as 1e12 gives 0 and
    // never overflows int.
    if (d < 1 || d > massimo) return 0;
    return int(d);
}

// ----------------------------------------------------------- operation strings

QString codificaOperazioni(const std::vector<bool> &caselle)
{
    // The text is as long as the vector, so the caller must pass 13 or 15 boxes for the column to
    // have its full length. Boxes ticked, clear, ticked give "101".
    QString s;
    s.reserve(int(caselle.size()));
    for (bool b : caselle) s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

std::vector<bool> decodificaOperazioni(const Value &testo, int quante)
{
    std::vector<bool> out(size_t(std::max(quante, 0)), false);
    const QString s = testo.isNull() ? QString() : testo.toString();
    // The loop ends with the shorter of the two: "101" read for 5 boxes ticks 0 and 2 and leaves 3
    // and 4 clear.
    for (int k = 0; k < quante && k < s.size(); ++k) out[size_t(k)] = s.at(k) == QLatin1Char('1');
    return out;
}

// -------------------------------------------------------------- landfill rows

int classeDiscarica(const std::vector<bool> &riga)
{
    int classe = 0;
    // The loop does not stop at the first ticked box, so a later one overwrites it: first and
    // third ticked give 6, then 8. Boxes past the third are not looked at.
    for (size_t k = 0; k < riga.size() && k < 3; ++k)
        if (riga[k]) classe = 6 + int(k);
    return classe;
}

int posizioneDiscarica(const Value &classe)
{
    if (classe.isNull()) return -1;
    bool ok = false;
    const double d = classe.toDouble(&ok);
    if (!ok) return -1;
    // The inverse of classeDiscarica: 7 gives position 1, and 6 + 1 is 7 again. The comparison is
    // exact, so 6.5 is no class.
    if (d == 6) return 0;
    if (d == 7) return 1;
    if (d == 8) return 2;
    return -1;
}

// ----------------------------------------------------------------------- dates

QString dataAMG(const Value &data)
{
    if (data.isNull()) return QString();
    const QDate d = data.toDateTime().date();
    if (!d.isValid()) return QString();
    // Year first and fixed width, so that comparing two such texts as strings compares the dates;
    // avvisiSchedaAut relies on it. 5 March 2024 gives "20240305".
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// ------------------------------------------------------------------ SA-AUT check

namespace {
// The values of a sheet as the windows' rules read them: the columns the controls write.
class RigaAut final : public regole::Riga {
public:
    // Keeps a reference, not a copy: the sheet's values must outlive this object.
    explicit RigaAut(const datiSchedaAut &d) : d_(d) {}
    Value valore(const char *colonna) const override
    {
        // Lower-cased so that the case of a column name in the rule table does not matter; the
        // names compared below must therefore be all lower case.
        const QByteArray c = QByteArray(colonna).toLower();
        if (c == "suestremi") return d_.estremi;
        if (c == "sudataril") return d_.dataRilascio;
        if (c == "sudatascad") return d_.dataScadenza;
        if (c == "sutipo") return Value(d_.tipo);
        if (c == "suente") return Value(d_.ente);
        // The boxes of the operations: one ticked or none.
        if (c == "surecupero") return d_.operazioni ? Value(QStringLiteral("1")) : Value();
        // Any other column reads as Null, so a new SA-AUT rule on another column sees it as empty
        // until that column is added above.
        return Value();
    }

private:
    const datiSchedaAut &d_;
};

// The rules of SA-AUT that `d` breaks, in the table's order.
QList<const regole::Regola *> regoleRotte(const datiSchedaAut &d)
{
    // Holds pointers into the table, not copies, so they are good only while the table's entries
    // stay where they are.
    QList<const regole::Regola *> l;
    const RigaAut riga(d);
    for (const regole::Regola &r : regole::tabella())
        if (r.tabella == regole::Tabella::SaAut && !regole::rispettata(r, riga)) l << &r;
    return l;
}
} // namespace

QStringList datiMancantiAut(const datiSchedaAut &d)
{
    QStringList l;
    // NonPrima is left out because it concerns the order of dates, not a missing item;
    // erroriSchedaAut adds those messages itself.
    for (const regole::Regola *r : regoleRotte(d))
        if (r->prova != regole::Prova::NonPrima) l << QString::fromUtf8(r->messaggio);
    return l;
}

QString erroriSchedaAut(const datiSchedaAut &d)
{
    QString m;
    const QStringList mancanti = datiMancantiAut(d);
    if (!mancanti.isEmpty()) {
        m = QStringLiteral("Attenzione i seguenti dati sono obbligatori:") + cr;
        for (const QString &s : mancanti) m += s + cr;
    }
    for (const regole::Regola *r : regoleRotte(d)) {
        if (r->prova != regole::Prova::NonPrima) continue;
        if (m.isEmpty()) m = QStringLiteral("Attenzione,");
        // The leading carriage return ends the "Attenzione," line when nothing is missing, and
        // otherwise leaves a blank line after the list of missing items.
        m += cr + QString::fromUtf8(r->messaggio) + cr;
    }
    return m;
}

// Each test stands alone, so several warnings can come back together. The check of the sums is not
// tied to the plant flags: with a total of 100, partial capacities of 60 and 50 warn and 60 and 40
// do not, even for a plant that is not ticked.
QStringList avvisiSchedaAut(const datiSchedaAut &d, int anno)
{
    QStringList w;
    const QString y = QString::number(anno);
    const QString r = dataAMG(d.dataRilascio), s = dataAMG(d.dataScadenza);
    if (d.ente < 1) w << QStringLiteral("L'ente di rilascio non \u00E8 stato inserito.");
    // The empty test is needed, as an empty text sorts before any date. For 2024 the limit is
    // "20240101": an expiry of "20231231" warns, one of "20240101" does not.
    if (!s.isEmpty() && s < y + QStringLiteral("0101"))
        w << QStringLiteral("La data di scadenza \u00E8 antecedente all'anno di riferimento.");
    if (!r.isEmpty() && r > y + QStringLiteral("1231"))
        w << QStringLiteral("La data di rilascio \u00E8 successiva all'anno di riferimento.");
    if (d.incenerimento && !d.capacitaTenute && d.incQta + d.incRifP + d.incRifNP == 0)
        w << QStringLiteral("Se l'impianto svolge attivit\u00E0 di incenerimento indicare la capacit\u00E0 autorizzata nei "
                            "campi ad essa relativi.");
    if (d.coincenerimento && !d.capacitaTenute && d.conQta + d.conRifP + d.conRifNP == 0)
        w << QStringLiteral("Se l'impianto svolge attivit\u00E0 di coincenerimento indicare la capacit\u00E0 autorizzata "
                            "nei campi ad essa relativi.");
    // Once, whichever of the two plants exceeds (the co-incineration values as the
    // fields hold them).
    if (!d.capacitaTenute && (d.incRifP + d.incRifNP > d.incQta || d.conRifP + d.conRifNP > d.conQta))
        w << QStringLiteral("La somma delle capacit\u00E0 autorizzate per rifiuti pericolosi e non pericolosi risulta "
                            "superiore alla capacit\u00E0 complessiva.");
    return w;
}

QString domandaAvvisiAut(const QStringList &avvisi)
{
    QString q = QStringLiteral("Attenzione,") + cr;
    for (const QString &a : avvisi) q += a + cr;
    return q + cr + QStringLiteral("Procedo con il salvataggio?");
}

bool controllaSchedaAut(const datiSchedaAut &d, int anno)
{
    const QString errori = erroriSchedaAut(d);
    if (!errori.isEmpty()) {
        msgInfo(errori);
        return false;
    }
    const QStringList avvisi = avvisiSchedaAut(d, anno);
    if (avvisi.isEmpty()) return true;
    // Only an explicit Yes lets the sheet be written; every other answer counts as a refusal.
    return showMsg(domandaAvvisiAut(avvisi), vbYesNo | vbQuestion) == vbYes;
}

// ------------------------------------------------------------------------ SA-RIC

const QStringList &frazioneRic()
{
    // No empty entry here, so the stored code is the index plus one: "Carta e cartone" is at 3 and
    // is stored as 4, the number righeHelpRic shows before it.
    static const QStringList lista = {
        QStringLiteral("Vetro"),
        QStringLiteral("Plastica"),
        QStringLiteral("Frazione organica"),
        QStringLiteral("Carta e cartone"),
        QStringLiteral("Legno"),
        QStringLiteral("Metalli"),
        QStringLiteral("Prodotti tessili"),
        QStringLiteral("Ingombranti misti"),
        QStringLiteral("Rifiuti da spazzamento stradale"),
        QStringLiteral("Oli e grassi commestibili"),
        QStringLiteral("Oli e grassi minerali"),
    };
    return lista;
}

const QStringList &operazioniRic()
{
    // Runs in parallel with colonneOperazioniRic: position 5 is R13 here and scR13 there, so both
    // lists must change together.
    static const QStringList lista = {QStringLiteral("R3"), QStringLiteral("R4"), QStringLiteral("R5"),
                                      QStringLiteral("R9"), QStringLiteral("R12"), QStringLiteral("R13")};
    return lista;
}

const QStringList &colonneOperazioniRic()
{
    static const QStringList lista = {QStringLiteral("scR3"), QStringLiteral("scR4"), QStringLiteral("scR5"),
                                      QStringLiteral("scR9"), QStringLiteral("scR12"), QStringLiteral("scR13")};
    return lista;
}

const QStringList &righeQuantitaRic()
{
    static const QStringList lista = {
        QStringLiteral("Quantit\u00E0 totale di rifiuto trattata nell'anno"),
        QStringLiteral("Quantit\u00E0 di scarti generati da trattamenti preliminari all'operazione finale di riciclaggio"),
        QStringLiteral("Quantit\u00E0 totale trattata nell'operazione finale di riciclaggio"),
        QStringLiteral("Quantit\u00E0 di scarti generati dall'operazione finale di riciclaggio"),
        QStringLiteral("Quantit\u00E0 totale preparata per il riutilizzo"),
    };
    return lista;
}

esitoSchedaRic controllaDatiRic(const datiSchedaRic &d)
{
    if (d.frazione < 0) return esitoSchedaRic::SenzaFrazione;
    bool operazione = false;
    for (bool b : d.operazioni) operazione = operazione || b;
    if (!operazione) return esitoSchedaRic::SenzaOperazioni;
    bool quantita = false;
    // One quantity above 0, anywhere in the vector, is enough; zeros and negative values do not
    // count.
    for (double q : d.quantita) quantita = quantita || q > 0;
    if (!quantita) return esitoSchedaRic::SenzaQuantita;
    return esitoSchedaRic::Ok;
}

QString messaggioSchedaRic(esitoSchedaRic esito)
{
    switch (esito) {
    case esitoSchedaRic::SenzaFrazione: return QStringLiteral("Attenzione, indicare la frazione.");
    case esitoSchedaRic::SenzaOperazioni: return QStringLiteral("Attenzione, selezionare almeno una operazione di recupero.");
    case esitoSchedaRic::SenzaQuantita: return QStringLiteral("Attenzione, inserire almeno una quantit\u00E0.");
    case esitoSchedaRic::Ok: break;
    }
    return QString();
}

// Same order as frazioneRic, so row i explains the fraction stored as i + 1; the number is written
// into the text and has to follow any change.
const std::vector<rigaHelpRic> &righeHelpRic()
{
    // Rows 1 and 2 separate the codes with a hyphen, 3, 4, 6 and 7 with an en dash, 5
    // with en dashes and a hyphen before its last code.
    static const std::vector<rigaHelpRic> righe = {
        {QStringLiteral("K1"), QStringLiteral("1) Vetro"), QStringLiteral("20.01.02 - 15.01.07 - 19.12.05 - 15.01.06")},
        {QStringLiteral("K2"), QStringLiteral("2) Plastica"),
         QStringLiteral("20.01.39 - 15.01.02 - 19.12.04 - 15.01.05 - 15.01.06")},
        {QStringLiteral("K3"), QStringLiteral("3) Frazione organica"),
         QStringLiteral("20.01.08 \u2013 20.02.01 \u2013 20.03.02")},
        {QStringLiteral("K4"), QStringLiteral("4) Carta e cartone"),
         QStringLiteral("20.01.01 \u2013 15.01.01 \u2013 19.12.01 \u2013 15.01.05 \u2013 15.01.06")},
        {QStringLiteral("K5"), QStringLiteral("5) Legno"),
         QStringLiteral("15.01.03 \u2013 20.01.38 \u2013 19.12.07 \u2013 20.01.37* - 19.12.06*")},
        {QStringLiteral("K6"), QStringLiteral("6) Metalli"),
         QStringLiteral("20.01.40 \u2013 15.01.04 \u2013 19.12.02 \u2013 19.12.03 \u2013 15.01.06")},
        {QStringLiteral("K7"), QStringLiteral("7) Prodotti tessili"),
         QStringLiteral("20.01.10 \u2013 20.01.11 \u2013 15.01.09 \u2013 19.12.08")},
        {QStringLiteral("K8"), QStringLiteral("8) Ingombranti misti"), QStringLiteral("20.03.07")},
        {QStringLiteral("K9"), QStringLiteral("9) Rifiuti da spazzamento stradale"), QStringLiteral("20.03.03")},
        {QStringLiteral("K10"), QStringLiteral("10) Oli e grassi commestibili"), QStringLiteral("20.01.25")},
        {QStringLiteral("K11"), QStringLiteral("11) Oli e grassi minerali"), QStringLiteral("20.01.26*")},
    };
    return righe;
}
