#include "controlloLinea.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <cmath>
#include <algorithm>
#include <cstring>
#include "cp1252.h"

namespace tracciato {

// ---- Lines --------------------------------------------------------------------------------
//
// The import's whole-file check reads every line through here once: the fields are
// looked at where they stand in the line (views, no copies), and a text is made only
// for a refusal, for a country name that is not blank and for the operation lists.

namespace {

using Vista = QByteArrayView;

// Whether a field holds exactly the text `s` (compared without measuring the literal
// again: this runs for most fields of every line).
template <size_t N>
bool uguale(Vista t, const char (&s)[N])
{
    return t.size() == qsizetype(N - 1) && std::memcmp(t.data(), s, N - 1) == 0;
}

bool soloCifre(Vista t)
{
    if (t.isEmpty()) return false;
    for (const char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a text of digits (soloCifre).
int valoreCifre(Vista t)
{
    int v = 0;
    for (const char c : t) v = v * 10 + (c - '0');
    return v;
}

bool quantitaNelFile(Vista t)
{
    if (t.size() != 11) return false;
    const char *d = t.data();
    if (d[7] != ',') return false;
    for (int i = 0; i < 11; ++i)
        if (i != 7 && unsigned(d[i] - '0') > 9u) return false;
    return true;
}

bool zeroNelFile(Vista t) { return t == quantitaZero(); }

Vista senzaSpazi(Vista t)
{
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == ' ') ++i;
    while (j > i && t.at(j - 1) == ' ') --j;
    return t.sliced(i, j - i);
}

// Whether a code is in the waste catalogue, the field compared as it stands (a code
// is six characters, none of them blank), without a copy of it.
bool nelCatalogo(const QSet<QString> &rifiuti, Vista t)
{
    constexpr int larghezza = 6;   // a waste code
    if (t.size() > larghezza) return false;
    char16_t testo[larghezza];
    for (qsizetype i = 0; i < t.size(); ++i) testo[i] = char16_t(static_cast<unsigned char>(t.at(i)));
    return rifiuti.contains(QString::fromRawData(reinterpret_cast<const QChar *>(testo), t.size()));
}

// Whether a list of operations ("R1,R3,R13": the letter, then 1 to `ultima` without
// zeros on the left, separated by commas) is well formed; on refusal *ripetuta names
// an operation given twice (empty when the list is malformed).
bool elencoOperazioni(Vista elenco, char lettera, int ultima, QByteArray *ripetuta)
{
    quint32 viste = 0;
    qsizetype i = 0;
    for (;;) {
        const qsizetype inizio = i;
        while (i < elenco.size() && elenco.at(i) != ',') ++i;
        // Blanks around an item are read as none.
        const Vista op = senzaSpazi(elenco.sliced(inizio, i - inizio));
        if (op.size() < 2 || op.size() > 3 || op.at(0) != lettera || op.at(1) == '0' || !soloCifre(op.sliced(1))) return false;
        const int n = valoreCifre(op.sliced(1));
        if (n < 1 || n > ultima) return false;
        if (viste & (1u << n)) {
            *ripetuta = op.toByteArray();
            return false;
        }
        viste |= 1u << n;
        if (i == elenco.size()) return true;
        ++i;   // the comma
    }
}

QString motivoForma(const Campo &c)
{
    switch (c.forma) {
    case Forma::Numero:
        return c.larghezza == 1 ? QStringLiteral("non è una cifra") : QStringLiteral("non è un numero di %1 cifre").arg(c.larghezza);
    case Forma::Flag: return QStringLiteral("un valore sì/no è 1 o 0");
    case Forma::Quantita: return QStringLiteral("una quantità è scritta con sette cifre, la virgola e tre decimali");
    default: return QString();
    }
}

} // namespace

bool rigaAmmessa(int tipo, const QByteArray &rigaIntera, const Riferimenti &rif, DifettoCampo *d)
{
    const QList<Campo> &lista = campi(tipo);
    const Vista riga(rigaIntera);
    auto testoDi = [&](const Campo &c) {
        const qsizetype inizio = qMin<qsizetype>(c.posizione - 1, riga.size());
        return riga.sliced(inizio, qMin<qsizetype>(c.larghezza, riga.size() - inizio));
    };
    auto rifiuto = [&](const Campo &c, const QString &motivo) {
        if (d) {
            d->numero = c.numero;
            d->posizione = c.posizione;
            d->larghezza = c.larghezza;
            d->testo = testoDi(c).toByteArray();
            d->motivo = motivo;
            d->nome = QString::fromUtf8(c.nome);
        }
        return false;
    };
    if (lista.isEmpty()) return true;
    // Every field holds text, and a ";" follows it.
    for (const Campo &c : lista) {
        if (c.posizione - 1 + c.larghezza > riga.size()) break;
        const Vista t = riga.sliced(c.posizione - 1, c.larghezza);
        for (const char k : t) {
            const auto b = static_cast<unsigned char>(k);
            if (b < 32 || b == 127)
                return rifiuto(c, QStringLiteral("contiene un carattere di controllo (codice %1), che nessun campo ammette").arg(int(b)));
        }
        const qsizetype dopo = c.posizione - 1 + c.larghezza;
        if (dopo < riga.size() && riga.at(dopo) != ';') {
            if (d) {
                d->numero = c.numero;
                d->posizione = int(dopo) + 1;
                d->larghezza = 1;
                d->testo = riga.sliced(dopo, 1).toByteArray();
                d->motivo = QStringLiteral("dopo ogni campo il tracciato vuole il separatore \";\"");
                d->nome = QStringLiteral("separatore dopo il campo: ") + QString::fromUtf8(c.nome);
            }
            return false;
        }
    }
    // What a field may hold on this line beyond its own list (a module of another kind
    // writing zeros there, another section's category, an empty slot's letter) is not
    // judged here: the line comes back from the export's writer exactly as the import reads
    // it, or the check refuses the declaration naming the field (controlloFile.h).
    Vista quantita;   // the quantity before a unit
    for (int i = 1; i < lista.size(); ++i) {   // the type was looked up already
        const Campo &c = lista.at(i);
        if (c.posizione - 1 + c.larghezza > riga.size()) break;   // a shorter record of its type (AB)
        const Vista t = riga.sliced(c.posizione - 1, c.larghezza);
        if (i < 4) {
            // The year and the key of the declaration: the year is checked on AA; the
            // fiscal code and the export's id are the key, compared line by line.
            if (i == 1 && !soloCifre(t)) return rifiuto(c, motivoForma(c));
            continue;
        }
        switch (c.forma) {
        case Forma::Fisso:
            if (t != Vista(c.valori)) return rifiuto(c, QStringLiteral("il campo vale sempre \"%1\"").arg(QString::fromLatin1(c.valori)));
            break;
        case Forma::Testo: break;
        case Forma::Numero:
            if (!soloCifre(t)) return rifiuto(c, motivoForma(c));
            if (c.dominio == Dominio::CategoriaRaee) {
                if (!tra(CategorieRaee, t)) return rifiuto(c, QStringLiteral("non è una categoria RAEE"));
            } else if (c.dominio == Dominio::Trattamento) {
                if (valoreCifre(t) >= rif.trattamenti)
                    return rifiuto(c, QStringLiteral("non è una tipologia di trattamento dell'elenco"));
            } else if (c.dominio == Dominio::Valori) {
                if (!tra(c.valori, t))
                    return rifiuto(c, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
            }
            break;
        case Forma::Flag:
            if (!uguale(t, "0") && !uguale(t, "1")) return rifiuto(c, motivoForma(c));
            break;
        case Forma::Data: {
            if (uguale(t, "        ") || uguale(t, "00000000")) break;
            // A real day of the years the import reads (100-9999; the year of a date is
            // written with four digits).
            const QDate g = soloCifre(t) ? QDate(valoreCifre(t.first(4)), valoreCifre(t.sliced(4, 2)), valoreCifre(t.sliced(6, 2)))
                                         : QDate();
            if (!g.isValid() || g.year() < 100)
                return rifiuto(c, QStringLiteral("non è una data valida (anno, mese e giorno: aaaammgg, o spazi)"));
            break;
        }
        case Forma::Quantita:
            if (!quantitaNelFile(t)) return rifiuto(c, motivoForma(c));
            quantita = t;
            break;
        case Forma::Unita:
            if (!uguale(t, "0") && !uguale(t, "1") && !uguale(t, "2"))
                return rifiuto(c, QStringLiteral("l'unità di misura è 1 (kg), 2 (t) o 0 accanto a una quantità zero"));
            if (uguale(t, "0") && !zeroNelFile(quantita))
                return rifiuto(c, QStringLiteral("una quantità diversa da zero ha l'unità 1 (kg) o 2 (t)"));
            break;
        case Forma::Codice:
            switch (c.dominio) {
            case Dominio::CodiceRifiuto:
                if (!nelCatalogo(rif.rifiuti, t)) {
                    return rifiuto(c, senzaSpazi(t).isEmpty() ? QStringLiteral("manca il codice del rifiuto")
                                                              : QStringLiteral("non è un codice del catalogo dei rifiuti"));
                }
                break;
            case Dominio::Nazione: {
                const Vista nome = senzaSpazi(t);
                if (nome.isEmpty()) break;   // Italy
                const QString n = fromCp1252(nome.toByteArray()).toUpper();
                if (n == QLatin1String("ITALIA") || rif.nazioni.contains(n)) break;
                return rifiuto(c, QStringLiteral("non è un paese dell'elenco dei paesi esteri"));
            }
            case Dominio::OperazioniR:
            case Dominio::OperazioniD: {
                const Vista elenco = senzaSpazi(t);
                if (elenco.isEmpty()) break;
                const bool r = c.dominio == Dominio::OperazioniR;
                QByteArray ripetuta;
                if (!elencoOperazioni(elenco, r ? 'R' : 'D', r ? UltimaOperazioneR : UltimaOperazioneD, &ripetuta)) {
                    if (!ripetuta.isEmpty())
                        return rifiuto(c, QStringLiteral("l'operazione %1 è ripetuta").arg(QString::fromLatin1(ripetuta)));
                    return rifiuto(c, r ? QStringLiteral("le operazioni di recupero sono R1-R13, separate da virgole")
                                        : QStringLiteral("le operazioni di smaltimento sono D1-D15, separate da virgole"));
                }
                break;
            }
            case Dominio::Valori:
                if (!tra(c.valori, t))
                    return rifiuto(c, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
                break;
            default: break;
            }
            break;
        }
    }
    return true;
}

QString leggibile(QByteArrayView testo)
{
    const QString t = fromCp1252(testo.toByteArray());
    QString s;
    s.reserve(t.size());
    for (const QChar c : t) {
        if (c.unicode() < 32 || c.unicode() == 127)
            s += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            s += c;
    }
    return s;
}

QString descriviDifetto(int tipo, const DifettoCampo &d)
{
    return QStringLiteral("Record %1, campo n. %2 (posizione %3, %4): trovato \"%5\": %6.")
        .arg(QString::fromLatin1(nomeRecord(tipo)))
        .arg(d.numero)
        .arg(d.posizione)
        .arg(d.nome, leggibile(d.testo), d.motivo);
}

} // namespace tracciato
