/*
 * Keeps the windows' checks as one constant table of rules and evaluates them against a single
 * stored row. A caller finds the row's side with lato, asks siApplica whether a rule concerns that
 * row, then gets the verdict from rispettata. These read the row through the Riga accessor, so it
 * does not matter what holds it. colonneLette and messaggio scan the same table, so the columns to
 * fetch and the texts to show follow from the rules themselves. Nothing here keeps state between
 * calls.
 */
#include "regoleFinestre.h"
#include <QDate>
#include <cmath>
#include "modFunz.h"

namespace regole {

namespace {

// The messages of more than one row.
constexpr char codiceRichiesto[] = "Attenzione, Codice fiscale richiesto.";
constexpr char codiceErrato[] = "Attenzione, campo codice fiscale formalmente errato!";
constexpr char capErrato[] = "Attenzione, C.A.P. digitato formalmente errato.";
constexpr char nomeRichiesto[] = "Attenzione, campo nome o ragione sociale richiesto.";
constexpr char comuneRichiesto[] = "Attenzione, campo comune richiesto.";
constexpr char indirizzoRichiesto[] = "Attenzione, campo indirizzo richiesto.";
constexpr char paeseRichiesto[] = "Attenzione, Paese estero richiesto.";
constexpr char quantitaRichiesta[] = "Attenzione, quantità richiesta.";
constexpr char senzaClasse[] = "è stata inserita una quantità in discarica senza indicare la relativa classificazione.";
constexpr char senzaClasse191[] = "è stata inserita una quantità in discarica art. 191 senza indicare la relativa classificazione.";
constexpr char senzaQuantita[] = "è stata indicata la classificazione della discarica, ma non la quantità depositata.";
// A macro and not a constant, because it is joined to neighbouring literals at compile time: in
// gestione just below and in gestioneNuovo, which closes it with a full stop.
#define NESSUNA_QUANTITA "inserire almeno una quantità"
constexpr char gestione[] = NESSUNA_QUANTITA " o eliminare il modulo.";
constexpr char codicePresente[] = "Attenzione, codice rifiuto già presente nella sezione.";
constexpr char codiceRifiuto[] = "Attenzione, codice rifiuto obbligatorio.";
constexpr char statoFisico[] = "Attenzione, selezionare almeno uno \"STATO FISICO\"";

constexpr quint8 Sede = Italia | Estero;   // a counterpart in Italy or abroad
constexpr quint16 Controparte = RT | DR;   // the modules of a counterpart (INT: UO, UD)

using enum Tabella;
using enum Prova;

// The counterpart block of the modules RT and DR (INT: UO, UD) of table T, in the order it
// checks (`privatiComune`: private persons name a municipality, RIF RT), and the postcode
// of any row; the carriers (TE); the quantity of the year of the kinds `tipi`.
#define CONTROPARTE(T, privatiComune)                                                      \
    {T, Controparte, Italia, "codFisc", Richiesto, codiceRichiesto},                       \
    {T, Controparte, Italia, "codFisc", CodiceFiscale, codiceErrato},                      \
    {T, Controparte, Sede, "ragSoc", Richiesto, nomeRichiesto},                            \
    {T, Controparte, quint8(Italia | (privatiComune ? Privati : 0)), "comIstat", Comune,   \
     comuneRichiesto, "prvIstat"},                                                         \
    {T, Controparte, Italia, "via", Richiesto, indirizzoRichiesto},                        \
    {T, Controparte, Estero, "nazID", Paese, paeseRichiesto},                              \
    {T, ogniTipo, ogniLato, "cap", Cap, capErrato}
// The side is Nessuno because lato gives that for every kind other than 1 and 2. The code is only
// required here; no row judges its form for a carrier.
#define TRASPORTATORI(T)                                                                   \
    {T, TE, Nessuno, "codFisc", Richiesto, codiceRichiesto},                               \
    {T, TE, Nessuno, "ragSoc", Richiesto, nomeRichiesto}
// All sides are accepted, so the mask of kinds alone decides which rows need a quantity. A stored
// 0 fails like a missing value, since Richiesto refuses both.
#define QUANTITA(T, tipi) {T, tipi, ogniLato, "qtaMod", Richiesto, quantitaRichiesta}
// The MG module, the same on every sheet.
#define GESTIONE(T)                                                                        \
    {T, MG, Nessuno, "qtaDep", ClasseDiscarica, senzaClasse, "discDep"},                   \
    {T, MG, Nessuno, "discDep", QuantitaDiscarica, senzaQuantita, "qtaDep"},               \
    {T, MG, Nessuno, "qta191", ClasseDiscarica, senzaClasse191, "disc191"},                \
    {T, MG, Nessuno, "disc191", QuantitaDiscarica, senzaQuantita, "qta191"},               \
    {T, MG, Nessuno, "qtaMod", Gestione, gestione}

// The order of the rows is behaviour: messaggio returns the first one that matches. Where codFisc
// has two rules, Richiesto stands before CodiceFiscale, and the second accepts an empty code, so
// an empty field breaks one rule and not two.
constexpr Regola righe[] = {
    // SA1: the fiscal code when it is left, then the save's checks in their order.
    {SezAnag, ogniTipo, ogniLato, "codFisc", Richiesto, codiceRichiesto},
    {SezAnag, ogniTipo, ogniLato, "codFisc", CodiceFiscale, codiceErrato},
    {SezAnag, ogniTipo, ogniLato, "ragSoc", Richiesto, "Attenzione, nome o ragione sociale richiesto."},
    {SezAnag, ogniTipo, ogniLato, "comIstat", Comune, "Attenzione, comune unità locale richiesto.", "prvIstat", nullptr, 0,
     Giudice::Verifica},
    {SezAnag, ogniTipo, ogniLato, "via", Richiesto, "Attenzione, campo indirizzo dell'unità locale richiesto."},
    {SezAnag, ogniTipo, ogniLato, "cap", Cap, capErrato},
    {SezAnag, ogniTipo, ogniLato, "attIstat", Richiesto, "Attenzione codice attività economica richiesto.", nullptr, nullptr, 0,
     Giudice::Verifica},
    {SezAnag, ogniTipo, ogniLato, "Addetti", Richiesto, "Attenzione, campo numero addetti richiesto."},
    {SezAnag, ogniTipo, ogniLato, "Mesi", Mesi, "Attenzione, mesi di attività errati."},
    {SezAnag, ogniTipo, ogniLato, "slComIstat", Comune, "Attenzione, comune sede legale richiesto.", "slPrvIstat"},
    {SezAnag, ogniTipo, ogniLato, "slVia", Richiesto, "Attenzione, campo indirizzo della sede legale richiesto."},
    {SezAnag, ogniTipo, ogniLato, "slCap", Cap, capErrato},
    {SezAnag, ogniTipo, ogniLato, "saCognome", Richiesto, "Attenzione, campo cognome legale rappresentante richiesto."},
    {SezAnag, ogniTipo, ogniLato, "saNome", Richiesto, "Attenzione, campo nome rappresentante legale richiesto."},
    {SezAnag, ogniTipo, ogniLato, "saDataComp", Data, "Attenzione, data di compilazione richiesta."},
    {SezAnag, ogniTipo, ogniLato, "saDataPrec", Data, "Attenzione, data precedente dichiarazione da annullare richiesta.", nullptr,
     "saAnnulla"},
    {SezAnag, ogniTipo, ogniLato, "saDataPrec", NonDopo, "Attenzione, data precedente dichiarazione > data dichiarazione.",
     "saDataComp", "saAnnulla"},

    // SA-AUT: the missing data in the order its message lists them, then the dates.
    {SaAut, ogniTipo, ogniLato, "suEstremi", Richiesto, "Estremi dell'autorizzazione"},
    {SaAut, ogniTipo, ogniLato, "suDataRil", Data, "Data di rilascio"},
    {SaAut, ogniTipo, ogniLato, "suDataScad", Data, "Data di scadenza"},
    {SaAut, ogniTipo, ogniLato, "suTipo", Voce, "Tipo di autorizzazione", nullptr, nullptr, 9},
    {SaAut, ogniTipo, ogniLato, "suRecupero", Operazioni, "Operazioni di recupero/smaltimento contenute nell'autorizzazione",
     "suSmaltimento"},
    {SaAut, ogniTipo, ogniLato, "suDataScad", NonPrima, "Data di rilascio e data di scadenza incongruenti.", "suDataRil"},

    // The waste and intermediation sheets: the code, the quantity of INT, a physical state.
    {SezRif, ogniTipo, ogniLato, "rifCod", Richiesto, codiceRifiuto},
    {SezRif, ogniTipo, ogniLato, "sfSolidoP", StatoFisico, statoFisico},
    {SezInt, ogniTipo, ogniLato, "rifCod", Richiesto, codiceRifiuto},
    {SezInt, ogniTipo, ogniLato, "intQta", Richiesto, quantitaRichiesta},
    {SezInt, ogniTipo, ogniLato, "sfSolidoP", StatoFisico, statoFisico},

    // The waste sheet: RT (private persons by municipality), DR, TE, MG, RE.
    CONTROPARTE(ModRif, true),
    TRASPORTATORI(ModRif),
    {ModRif, RE, Nessuno, "comIstat", Comune, "Attenzione, comune di provenienza del rifiuto richiesto.", "prvIstat"},
    QUANTITA(ModRif, RT | DR | RE),
    GESTIONE(ModRif),

    // The intermediation sheet: UO and UD.
    CONTROPARTE(ModInt, false),
    QUANTITA(ModInt, UO | UD),

    // The sheets with code grids: RT (private persons by code), DR, TE, MG; each code once
    // in each section of a sheet's grids.
    CONTROPARTE(ModImb, false),
    TRASPORTATORI(ModImb),
    QUANTITA(ModImb, RT | DR | TE),
    GESTIONE(ModImb),
    CONTROPARTE(ModRaee, false),
    TRASPORTATORI(ModRaee),
    QUANTITA(ModRaee, RT | DR),   // a RAEE carrier is stored with quantity 0
    GESTIONE(ModRaee),
    CONTROPARTE(ModVfu, false),
    TRASPORTATORI(ModVfu),
    QUANTITA(ModVfu, RT | DR | TE),
    GESTIONE(ModVfu),
    {RecImb, ogniTipo, ogniLato, "rifCod", UnaVoltaNellaScheda, codicePresente},
    {RecRaee, ogniTipo, ogniLato, "rifCod", UnaVoltaNellaScheda, codicePresente},
    {RecVfu, ogniTipo, ogniLato, "rifCod", UnaVoltaNellaScheda, codicePresente},
};

#undef CONTROPARTE
#undef TRASPORTATORI
#undef QUANTITA
#undef GESTIONE

// Indexed by the numeric value of Tabella, so the names must stay in the order of that enum; a
// table added there needs its name at the same position here.
constexpr const char *nomi[] = {"SezAnag", "SaAut",  "SezRif", "SezInt",  "ModRif", "ModInt",
                                "ModImb",  "ModRaee", "ModVfu", "RecImb",  "RecRaee", "RecVfu"};

// A stored number other than 0 (a text is no number here).
bool nonZero(const Value &v)
{
    return v.isNumeric() && v.toDouble() != 0;
}

// As in nonZero, a text is not converted: it neither calls for a landfill class nor counts as a
// quantity.
bool positivo(const Value &v)
{
    if (v.isNumeric()) return v.toDouble() > 0;
    return false;
}

// A landfill class a window shows: 6, 7 or 8.
bool classe(const Value &v)
{
    qint64 n = 0;
    return interoEsatto(v, &n) && n >= 6 && n <= 8;
}

// Null gives an invalid date, which the two date comparisons in rispettata take as nothing to
// compare.
QDate data(const Value &v)
{
    if (v.isNull()) return QDate();
    return v.toDate();
}

// A "1" among the first `quanti` characters of a stored text of boxes.
bool casellaSpuntata(const Value &v, int quanti)
{
    if (v.isNull()) return false;
    // A text shorter than the limit is searched whole, and a 1 past the limit is ignored: with a
    // limit of 13, thirteen zeros followed by a 1 give false.
    return v.toString().left(quanti).contains(QLatin1Char('1'));
}

// A null on either side matches nothing, not even another null.
bool stessaColonna(const char *a, const char *b) { return a && b && qstricmp(a, b) == 0; }

} // namespace


const char *nome(Tabella t) { return nomi[int(t)]; }

bool tabellaDi(const char *n, Tabella *t)
{
    for (int i = 0; i < int(std::size(nomi)); ++i)
        if (qstricmp(n, nomi[i]) == 0) {
            *t = Tabella(i);
            // The output is written only on a match; after false the caller's variable holds what
            // it held before.
            return true;
        }
    return false;
}

// The StatoFisico rules name only the first of these as their column, but rispettata and
// colonneLette go through all seven, so a box added here is both read and judged.
const char *const colonneStatoFisico[7] = {"sfSolidoP", "sfSolidoNP", "sfFangoso", "sfLiquido",
                                           "sfAeriforme", "sfVischioso", "sfAltro"};

std::span<const Regola> tabella() { return righe; }

// A number is never empty here, not even 0. Richiesto and luogoMancante add their own test for 0.
bool vuoto(const Value &v)
{
    return v.isNull() || (v.isText() && v.toString().trimmed().isEmpty());
}

bool mesiValidi(const Value &mesi)
{
    qint64 n = 0;
    return interoEsatto(mesi, &n) && n >= 1 && n <= 12;
}

QString testoNelFile(const Value &v)
{
    if (v.isNull()) return QString();
    QString t = v.toString();
    // Only plain spaces on the right are cut: "AB C  " becomes "AB C", while " AB" stays as it is.
    // A text made of spaces alone ends up empty.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    t.truncate(n);
    return t;
}

bool codiceFiscaleInForma(const Value &cf)
{
    // An empty code is the business of the rule that requires one.
    if (vuoto(cf)) return true;
    return codFiscFormaValida(testoNelFile(cf).toUpper());
}

QString motivoCodiceFiscale(const Value &cf)
{
    // The search runs on the text with its right-hand spaces already cut, so the hint about spaces
    // appears only when one stands before or inside the code.
    return QStringLiteral("un codice fiscale è composto da 11 cifre o da 16 caratteri") +
           (testoNelFile(cf).contains(QLatin1Char(' ')) ? QStringLiteral(", senza spazi") : QString());
}

bool capInForma(const Value &cap)
{
    // The one rule of a postcode (modFunz.h), on the stored text.
    return capFormaValida(cap.isNull() ? QString() : cap.toString());
}

QString gestioneNuovo() { return QStringLiteral(NESSUNA_QUANTITA "."); }

Lato lato(Tabella t, qint64 tipo, const Riga &r)
{
    // Only kinds 1 and 2 have a counterpart; leaving here also keeps the place of an RE module
    // from being read as a side.
    if (tipo != 1 && tipo != 2) return Nessuno;
    switch (t) {
    case ModRif:
    case ModVfu:
        if (tipo == 1) {
            // Privati is looked at for kind 1 alone and before the place: a private RT row with
            // place 0/0 is Privati and not Estero, while a DR row is judged by its place whatever
            // this column holds.
            const Value p = r.valore("Privati");
            if (nonZero(p)) return Privati;
        }
        break;
    case ModRaee:
        if (tipo == 1) {
            qint64 p = 0;
            if (interoEsatto(r.valore("Privati"), &p) && p == -1) return Privati;
        }
        break;
    case ModInt:
    case ModImb: break;
    default: return Nessuno;
    }
    // Both halves must be Null or 0 to mean abroad: Null with 0 gives Estero, 15 with Null gives
    // Italia.
    return luogoVuoto(r.valore("prvIstat"), r.valore("comIstat")) ? Estero : Italia;
}

bool luogoMancante(const Value &prv, const Value &com)
{
    const auto nessuno = [](const Value &v) {
        qint64 n = 0;
        return vuoto(v) || (interoEsatto(v, &n) && n == 0);
    };
    // Each half must say nothing by itself. Null with 0 is missing; 0 with 58 is not, because one
    // code is enough to name something.
    return nessuno(prv) && nessuno(com);
}

bool luogoVuoto(const Value &prv, const Value &com)
{
    qint64 p = 0, c = 0;
    // The comparison with 0 comes after both reads have succeeded. A value that interoONullo
    // refuses makes the result false, so the pair counts as a place.
    return interoONullo(prv, &p) && interoONullo(com, &c) && p == 0 && c == 0;
}

bool siApplica(const Regola &r, qint64 tipo, Lato l, const Riga &riga)
{
    // The range test must come before the shift, which is undefined for a negative count, and the
    // mask has only 16 bits. For RT | DR the mask is 2 + 4 = 6: kind 2 shifts to 4 and matches,
    // kind 4 shifts to 16 and does not.
    if (r.tipi != ogniTipo && !(tipo >= 0 && tipo < 16 && (r.tipi & (1u << tipo)))) return false;
    // The row's side is one bit and the rule's sides are a mask: Italia | Privati is 10, so
    // Estero, 4, gives 0 and the rule is skipped.
    if (!(r.lati & l)) return false;
    if (r.quando && !nonZero(riga.valore(r.quando))) return false;
    return true;
}

bool rispettata(const Regola &r, const Riga &riga, const ComuneNoto &comuneNoto)
{
    const Value v = riga.valore(r.colonna);
    switch (r.prova) {
    case Richiesto:
        if (vuoto(v)) return false;
        // A numeric 0 fails although vuoto does not call it empty. The comparison is made for
        // numbers only, so the text "0" passes.
        return !v.isNumeric() || v.toDouble() != 0;
    // A date is there: what it is (a day, or what another tool stored) is the judge's of
    // what the file can hold, which quotes it as stored.
    case Data: return !vuoto(v);
    case CodiceFiscale: return codiceFiscaleInForma(v);
    case Cap: return capInForma(v);
    case Mesi: return mesiValidi(v);
    case Comune: {
        const Value prv = riga.valore(r.altra);
        // Without a look-up the rule passes, so a caller that gives none gets no judgement on the
        // municipality. The province goes first, the rule's own column second.
        return comuneNoto ? comuneNoto(prv, v) : true;
    }
    case Paese: return nonZero(v);
    case Voce: {
        qint64 n = 0;
        // With the limit of 9 that suTipo has, 1 and 9 pass while 0 and 10 fail.
        return interoEsatto(v, &n) && n >= 1 && n <= r.massimo;
    }
    case Operazioni: return casellaSpuntata(v, 13) || casellaSpuntata(riga.valore(r.altra), 15);
    case NonPrima:
    case NonDopo: {
        const QDate a = data(v), b = data(riga.valore(r.altra));
        // A missing or unreadable date passes here, since its presence is asked by the separate
        // Data rules; otherwise one empty field would be reported twice. Equal dates pass both
        // comparisons.
        if (!a.isValid() || !b.isValid()) return true;
        return r.prova == NonPrima ? a >= b : a <= b;
    }
    // This test and the next mirror each other. Quantity 12 with class 7 passes both, and so does
    // 0 with class 0; 12 with class 0 fails the first, 0 with class 7 fails the second.
    case ClasseDiscarica: return !positivo(v) || classe(riga.valore(r.altra));
    case QuantitaDiscarica: return !classe(v) || positivo(riga.valore(r.altra));
    case Gestione:
        // One quantity above 0 in any of these columns is enough, whichever column the rule names.
        // The operation rows are asked about only when all four give nothing.
        for (const char *c : {"qtaDep", "qta191", "qtaMod", "qtaSmalt"})
            if (positivo(riga.valore(c))) return true;
        return riga.operazioneConQuantita();
    case StatoFisico:
        for (const char *c : colonneStatoFisico)
            if (nonZero(riga.valore(c))) return true;
        return false;
    // A row by itself cannot show a repeat, so true here is no verdict on duplicates.
    case UnaVoltaNellaScheda: return true;
    }
    // Each Prova returns inside the switch; this is reached only by a value outside the enum.
    return true;
}

QStringList colonneLette(Tabella t)
{
    QStringList out;
    auto aggiungi = [&](const char *c) {
        // The second and third column of a rule may be null, so null is skipped. A name already
        // listed in another case is not added again, and the first spelling stays.
        if (c && !out.contains(QString::fromLatin1(c), Qt::CaseInsensitive)) out << QString::fromLatin1(c);
    };
    bool moduli = false;
    for (const Regola &r : righe) {
        if (r.tabella != t) continue;
        aggiungi(r.colonna);
        aggiungi(r.altra);
        aggiungi(r.quando);
        // Gestione and StatoFisico read columns that their table row does not name. These lists
        // must match the ones in rispettata, or a caller that fetches only the listed columns
        // would judge the row without a value it needs.
        if (r.prova == Gestione)
            for (const char *c : {"qtaDep", "qta191", "qtaMod", "qtaSmalt"}) aggiungi(c);
        if (r.prova == StatoFisico)
            for (const char *c : colonneStatoFisico) aggiungi(c);
        moduli = moduli || r.tipi != ogniTipo;
    }
    // When a rule is tied to kinds, the caller also needs the kind for siApplica and the place for
    // lato, even if no rule names them. Privati is added for the three tables where lato reads it,
    // so the two functions must change together.
    if (moduli) {
        aggiungi("tipoMod");
        aggiungi("prvIstat");
        aggiungi("comIstat");
        if (t == ModRif || t == ModRaee || t == ModVfu) aggiungi("Privati");
    }
    return out;
}

QString messaggio(Tabella t, const char *colonna, Prova prova, qint64 tipo)
{
    for (const Regola &r : righe) {
        if (r.tabella != t || r.prova != prova || !stessaColonna(r.colonna, colonna)) continue;
        // Kind 0 means no preference and takes the first match. For ModRif, comIstat and Comune,
        // kind 1 gives the counterpart's message; kind 5 shifts to 32, misses the mask 6 of that
        // row and goes on to the RE row with its own text.
        if (tipo != 0 && r.tipi != ogniTipo && !(tipo > 0 && tipo < 16 && (r.tipi & (1u << tipo)))) continue;
        // The messages hold accented letters, as in "quantità", so they are decoded as UTF-8,
        // unlike the plain column names above.
        return QString::fromUtf8(r.messaggio);
    }
    return QString();
}

} // namespace regole
