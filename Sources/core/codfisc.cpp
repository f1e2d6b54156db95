// The check of an Italian fiscal code: 11 digits (the code of a business, with the
// check digit of the VAT number) or 16 characters (the code of a person, with its
// check letter). Digit places of a person's code may hold the letters that stand for
// digits in codes altered for homonymy (L M N P Q R S T U V; not O).
#include "modFunz.h"
#include "msgservice.h"
#include "regoleFinestre.h"
#include "vb.h"

namespace {

// Value added for a character in an odd place, indexed by its place in the alphabet
// (a digit shares the entry of the letter at the same place: "0" with "A").
constexpr int dispari[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                             20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isSostituto(QChar c) { return QStringLiteral("LMNPQRSTUV").contains(c); }

// L = letter, N = digit or substitution letter.
constexpr char schema[] = "LLLLLLNNLNNLNNNL";

QString normalizza(const Value &v)
{
    return vb::UCase(vb::Trim(v.isNull() ? QString() : v.toString()));
}

} // namespace

bool codFiscFormaValida(const QString &cf)
{
    if (cf.size() == 11) {
        for (QChar c : cf)
            if (!isDigit(c)) return false;
        return true;
    }
    if (cf.size() == 16) {
        for (int i = 0; i < 16; ++i) {
            const QChar c = cf.at(i);
            if (schema[i] == 'L') {
                if (!isLetter(c)) return false;
            } else if (!isDigit(c) && !isSostituto(c)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

bool codFiscControlloValido(const QString &cf)
{
    if (cf.size() == 11) {
        int s = 0;
        for (int pos = 1; pos <= 10; ++pos) {
            int d = cf.at(pos - 1).unicode() - '0';
            if (pos % 2 == 0) {
                d *= 2;
                if (d > 8) d -= 9;
            }
            s += d;
        }
        return cf.at(10).unicode() - '0' == (100 - s) % 10;
    }
    if (cf.size() == 16) {
        int s = 0;
        for (int pos = 1; pos <= 15; ++pos) {
            const QChar c = cf.at(pos - 1);
            const int v = isDigit(c) ? c.unicode() - '0' : c.unicode() - 'A';
            if (v < 0 || v > 25) return false;
            s += (pos % 2 == 0) ? v : dispari[v];
        }
        return cf.at(15) == QChar(QLatin1Char(char('A' + s % 26)));
    }
    return false;
}

GiudizioCodFisc giudicaCodFisc(const Value &value, bool lenient)
{
    const QString cf = normalizza(value);
    if (cf.isEmpty()) return GiudizioCodFisc::Vuoto;
    if (!codFiscFormaValida(cf)) return lenient ? GiudizioCodFisc::FormaDaConfermare : GiudizioCodFisc::FormaErrata;
    if (lenient || codFiscControlloValido(cf)) return GiudizioCodFisc::Valido;
    return GiudizioCodFisc::ControlloDaConfermare;
}

bool controllaCodFisc(const Value &value, bool allowEmpty, bool lenient)
{
    switch (giudicaCodFisc(value, lenient)) {
    case GiudizioCodFisc::Valido:
        return true;
    case GiudizioCodFisc::Vuoto:
        if (allowEmpty) return true;
        showMsg(QStringLiteral("Attenzione, campo codice fiscale richiesto!"), vbOKOnly | vbCritical);
        return false;
    case GiudizioCodFisc::FormaErrata:
        showMsg(regole::messaggio(regole::Tabella::SezAnag, "codFisc", regole::Prova::CodiceFiscale), vbOKOnly | vbCritical);
        return false;
    case GiudizioCodFisc::FormaDaConfermare:
        return showMsg(QStringLiteral("Attenzione, codice fiscale formalmente errato,\r\nconfermi codice digiato?"),
                       vbYesNo | vbQuestion) == vbYes;
    case GiudizioCodFisc::ControlloDaConfermare:
        beep();
        return showMsg(QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digiato?"),
                       vbYesNo | vbQuestion) == vbYes;
    }
    return false;
}
