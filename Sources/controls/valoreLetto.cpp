/*
 * Decides whether a control can show a stored value as its own, keeps the value as read until the
 * user replaces it, and words and paints the mark for one that does not fit. motivoNonProprio()
 * and motivoLuogo() give the reason, empty when the value fits; ValoreLetto keeps it beside the
 * value, the spiegazione functions build the tool tip from it, and segnaComeTenuto() puts that on
 * the widget, an empty text clearing the mark. The mark itself lives in properties of the widget.
 */
#include "valoreLetto.h"
#include "dataMemorizzata.h"
#include "giudizioTenuto.h"
#include "regoleFinestre.h"
#include "slxModule.h"
#include "slxText.h"
#include <QApplication>
#include <QWidget>
#include <cmath>

// The header's extern declaration gives this const external linkage; without that include it would
// be private to this file.
const QString motivoVuoto = QStringLiteral("non ha un valore");

QString motivoNonProprio(GenereValore genere, const Value &v, int decimali)
{
    switch (genere) {
    case GenereValore::Testo: return QString();
    case GenereValore::Data: {
        // A day of the program, or nothing; blanks alone are no date either.
        if (v.isNull()) return QString();
        const FormaData f = formaDellaData(v);
        if (f == FormaData::Giorno) return QString();
        return f == FormaData::Vuota ? QStringLiteral("non ha una data") : motivoDellaData(f);
    }
    default: break;
    }
    // Text and date have returned by now, the two kinds for which Null is a proper value; for the
    // others, Comune included, it is refused here.
    if (v.isNull()) return motivoVuoto;
    switch (genere) {
    case GenereValore::Intero: {
        qint64 n = 0;
        return interoEsatto(v, &n) ? QString() : QStringLiteral("non è un numero intero");
    }
    case GenereValore::Quantita: {
        ::Currency q;
        if (v.type() == Value::Type::Double) {
            // A number field's own value (a real, never a column's quantity: the one rule of a
            // stored quantity reads those as fixed point): one the field shows whole.
            const double x = v.toDouble();
            double scala = 1;
            for (int i = 0; i < qBound(0, decimali, 4); ++i) scala *= 10;
            const double s = x * scala;
            // NaN and infinity must stop here: in the next test their difference would be NaN,
            // which compares false with 1e-6 and would pass as a good quantity.
            if (!std::isfinite(x) || std::fabs(x) >= 1e14) return QStringLiteral("non è una quantità");
            // With 3 decimals 1.2345 becomes 1234.5, half away from a whole number, and is
            // refused; 1.234 becomes 1234 give or take binary rounding, which the 1e-6 absorbs.
            if (std::fabs(s - std::nearbyint(s)) > 1e-6) return QStringLiteral("ha più dei %1 decimali che il campo mostra").arg(decimali);
            return QString();
        }
        if (!quantitaEsatta(v, &q)) return QStringLiteral("non è una quantità");
        // raw counts ten-thousandths, and passo is the smallest step the field shows: 10 for 3
        // decimals, 10000 for none. With 3 decimals 1.2345 is raw 12345, leaves 5 and is refused;
        // 1.25 is 12500 and leaves 0. A negative raw leaves a negative remainder, hence the test
        // for "not 0".
        qint64 passo = 1;
        for (int i = qBound(0, decimali, 4); i < 4; ++i) passo *= 10;
        if (q.raw % passo != 0)
            return decimali == 0 ? QStringLiteral("ha decimali, che il campo non mostra")
                                 : QStringLiteral("ha più dei %1 decimali che il campo mostra").arg(decimali);
        return QString();
    }
    case GenereValore::Unita: {
        qint64 n = 0;
        if (interoEsatto(v, &n) && (n == 1 || n == 2)) return QString();
        return QStringLiteral("non è un'unità di misura dell'elenco (1 kg, 2 t)");
    }
    case GenereValore::SiNo: {
        qint64 n = 0;
        return interoEsatto(v, &n) ? QString() : QStringLiteral("non è un valore sì/no");
    }
    case GenereValore::Codice: {
        qint64 n = 0;
        if (v.isText() || interoEsatto(v, &n)) return QString();
        return QStringLiteral("non è una voce dell'elenco");
    }
    default: return QString();
    }
}

QString testoTenuto(const Value &v)
{
    if (v.isNull()) return QString();
    if (v.type() == Value::Type::Currency) return v.toString();
    return testoComeMemorizzato(v);
}

QString comeSostituire(GenereValore genere)
{
    switch (genere) {
    case GenereValore::Data: return QStringLiteral("scrivere la data come gg/mm/aaaa");
    case GenereValore::Intero: return QStringLiteral("scrivere un numero");
    case GenereValore::Quantita: return QStringLiteral("scrivere la quantità");
    case GenereValore::Unita: return QStringLiteral("scegliere \"Kg\" o \"t\"");
    case GenereValore::Codice: return QStringLiteral("scegliere una voce dell'elenco");
    case GenereValore::SiNo: return QStringLiteral("spuntare la casella, o spuntarla e togliere la spunta");
    case GenereValore::Comune: return QStringLiteral("scrivere il nome di un comune dell'elenco");
    case GenereValore::Testo: break;
    }
    return QStringLiteral("scrivere il testo");
}

bool segnalatoDallaVerifica(GenereValore genere, const Value &letto, const Value &accanto)
{
    FormaTenuta forma = FormaTenuta::Data;
    switch (genere) {
    case GenereValore::Testo: return false;
    case GenereValore::Codice:
    case GenereValore::Comune: return !letto.isNull();
    case GenereValore::Data: forma = FormaTenuta::Data; break;
    case GenereValore::Intero: forma = FormaTenuta::Numero; break;
    case GenereValore::Quantita: forma = FormaTenuta::Quantita; break;
    case GenereValore::Unita: forma = FormaTenuta::Unita; break;
    case GenereValore::SiNo: forma = FormaTenuta::Flag; break;
    }
    // Without the judge nothing can be said to be accepted: told as reported.
    const GiudiceTenuto giudice = giudiceTenuto();
    if (!giudice) return true;
    // A quantity field's own value is a real: judged as the column will store it.
    const Value quantita = accanto.type() == Value::Type::Double ? Value(accanto.toCurrency()) : accanto;
    // The judge answers true for a value it accepts, hence the negation. Null is put to it as
    // well.
    return !giudice(forma, letto, quantita);
}

namespace {
// The sentence of a value held: `citato` the value as stored ("" for Null).
QString frase(const QString &citato, bool nullo, const QString &motivo, GenereValore genere, bool segnalato)
{
    const QString verifica = segnalato ? QStringLiteral(" e la verifica lo segnala") : QString();
    if (nullo)
        return QStringLiteral("Nessun valore memorizzato: il campo lo mostra vuoto e il salvataggio lo lascia senza valore%1; "
                              "per darne uno %2.")
            .arg(verifica, comeSostituire(genere));
    // One arg() call fills all the places in a single pass, so a stored text such as "5%2" keeps
    // its own %2; chained calls would replace it with a later argument.
    return QStringLiteral("Valore memorizzato %1: %2.\nIl salvataggio lo lascia com'\u00E8%3; per sostituirlo %4.")
        .arg(citato, motivo, verifica, comeSostituire(genere));
}

QString citato(const Value &v)
{
    const QString stored = testoTenuto(v);
    // The quotes tell the text "12" from the number 12.
    return v.isText() ? QLatin1Char('"') + stored + QLatin1Char('"') : stored;
}
} // namespace

QString spiegazioneTenuto(const Value &letto, const QString &motivo, GenereValore genere, const Value &accanto)
{
    return frase(citato(letto), letto.isNull(), motivo, genere, segnalatoDallaVerifica(genere, letto, accanto));
}

QString spiegazioneLuogo(const Value &prv, const Value &com, const QString &motivo, bool verificato)
{
    const auto codice = [](const Value &v) { return v.isNull() ? QStringLiteral("senza valore") : citato(v); };
    const QString luogo = QStringLiteral("provincia %1 e comune %2 (codici ISTAT)").arg(codice(prv), codice(com));
    // The pair is quoted even when both codes are Null, so the sentence for a missing value is not
    // used for a place; the caller, not segnalatoDallaVerifica(), says whether it is reported.
    return frase(luogo, false, motivo, GenereValore::Comune, verificato);
}

QString testoLuogo(const Value &prv, const Value &com)
{
    const auto codice = [](const Value &v) {
        qint64 n = 0;
        if (v.isNull()) return QStringLiteral("-");
        // 7 becomes "007"; 1000 or a negative number falls outside and is shown as stored.
        if (interoEsatto(v, &n) && n >= 0 && n <= 999) return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        return testoTenuto(v);
    };
    return codice(prv) + QLatin1Char(' ') + codice(com);
}

bool codiciLuogo(const Value &prv, const Value &com, qint64 *p, qint64 *c)
{
    // Both pointers are dereferenced, so neither may be null. They can be written even when the
    // answer is false: 1000 and 5 convert, then fail the range.
    return interoEsatto(prv, p) && interoEsatto(com, c) && *p >= 1 && *p <= 999 && *c >= 1 && *c <= 999;
}

QString motivoLuogo(const Value &prv, const Value &com, bool nellElenco)
{
    if (nellElenco || regole::luogoVuoto(prv, com)) return QString();
    qint64 p = 0, c = 0;
    if (codiciLuogo(prv, com, &p, &c)) return QStringLiteral("non è un comune dell'elenco dei comuni");
    return QStringLiteral("non sono i codici di un comune (due numeri interi da 1 a 999)");
}

void ValoreLetto::leggi(const Value &v, const QString &motivo)
{
    letto_ = v;
    motivo_ = motivo;
    // Set also for a value the control can show: comeLetto() then holds while tenuto() does not.
    comeLetto_ = true;
}

void ValoreLetto::sostituisci()
{
    // From here on letto(), testo() and vuoto() say nothing of what the user entered; ask
    // comeLetto() first.
    letto_ = Value();
    motivo_.clear();
    comeLetto_ = false;
}

QString ValoreLetto::testo() const { return testoTenuto(letto_); }

bool ValoreLetto::vuoto() const { return letto_.isNull() || (letto_.isText() && letto_.toString().trimmed().isEmpty()); }

namespace {
void colora(QWidget *w, bool segnato)
{
    QPalette p = w->palette();
    // Entry fields draw their text with Text, labels and check boxes with WindowText, buttons with
    // ButtonText: setting the three serves them all.
    for (QPalette::ColorRole ruolo : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        coloreAbilitato(p, ruolo, segnato ? slxText::coloreTenuto() : QApplication::palette(w).color(QPalette::Active, ruolo), w);
    w->setPalette(p);
}
} // namespace

void segnaComeTenuto(QWidget *w, const QString &spiegazione, QWidget *interno)
{
    if (!w) return;
    const bool segnato = !spiegazione.isEmpty();
    // The colours and the tool tip change only when the mark comes or goes: a control never
    // marked keeps whatever its window gave it, and gets it back when the mark goes.
    const auto suggerimento = [segnato, &spiegazione](QWidget *x) {
        if (segnato) {
            // Saved only at the first marking: a second explanation would otherwise store the
            // first as the window's own tip and bring that back later. A widget never marked lacks
            // the property, which reads as false.
            if (!x->property("qubTenuto").toBool()) x->setProperty("qubSuggerimento", x->toolTip());
            if (x->toolTip() != spiegazione) x->setToolTip(spiegazione);
        } else if (x->property("qubTenuto").toBool()) {
            x->setToolTip(x->property("qubSuggerimento").toString());
        }
    };
    // This must come before qubTenuto is written below: the lambda reads it to learn whether the
    // tip now on the widget is still the window's.
    suggerimento(w);
    if (interno) suggerimento(interno);
    if (w->property("qubTenuto").toBool() != segnato) {
        colora(w, segnato);
        w->setProperty("qubTenuto", segnato);
    }
    if (interno && interno->property("qubTenuto").toBool() != segnato) {
        colora(interno, segnato);
        interno->setProperty("qubTenuto", segnato);
    }
}
