#include "controlloLinea.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include "cp1252.h"
#include "dataMemorizzata.h"
#include "etichette.h"
#include "lookups.h"
#include "regoleFinestre.h"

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

// Whether every character of a field is `k`.
bool tutti(Vista t, char k)
{
    for (const char c : t)
        if (c != k) return false;
    return true;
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

// A quantity as the file writes it: its integer digits, a comma, its decimals.
bool quantitaNelFile(Vista t)
{
    if (t.size() != LarghezzaQuantita) return false;
    const char *d = t.data();
    if (d[CifreQuantita] != ',') return false;
    for (int i = 0; i < LarghezzaQuantita; ++i)
        if (i != CifreQuantita && unsigned(d[i] - '0') > 9u) return false;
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
// fills its field, no blank in it), without a copy of it.
bool nelCatalogo(const QSet<QString> &rifiuti, Vista t)
{
    std::array<char16_t, std::numeric_limits<decltype(Campo::larghezza)>::max()> testo;
    if (size_t(t.size()) > testo.size()) return false;
    for (qsizetype i = 0; i < t.size(); ++i) testo[size_t(i)] = char16_t(static_cast<unsigned char>(t.at(i)));
    return rifiuti.contains(QString::fromRawData(reinterpret_cast<const QChar *>(testo.data()), t.size()));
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
        if (const int k = primoCarattereDiControllo(t); k >= 0) return rifiuto(c, motivoCarattereDiControllo(k));
        const qsizetype dopo = c.posizione - 1 + c.larghezza;
        if (dopo < riga.size() && riga.at(dopo) != Separatore) {
            if (d) {
                d->numero = c.numero;
                d->posizione = int(dopo) + 1;
                d->larghezza = int(sizeof(Separatore));
                d->testo = riga.sliced(dopo, sizeof(Separatore)).toByteArray();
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
    for (const Campo &c : lista) {
        if (c.ruolo == Ruolo::Tipo) continue;   // the record type was looked up already
        if (c.posizione - 1 + c.larghezza > riga.size()) break;   // a shorter record of its type (AB)
        const Vista t = riga.sliced(c.posizione - 1, c.larghezza);
        // The year and the key of the declaration: the year is checked on AA; the fiscal
        // code and the export's id are the key, compared line by line.
        if (c.ruolo == Ruolo::Anno) {
            if (!soloCifre(t)) return rifiuto(c, motivoForma(c));
            continue;
        }
        if (c.ruolo == Ruolo::Dichiarante || c.ruolo == Ruolo::Esportazione) continue;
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
                if (!tipoTrattamentoAmmesso(valoreCifre(t))) return rifiuto(c, motivoForma(c));
            } else if (c.dominio == Dominio::Valori) {
                if (!tra(c.valori, t))
                    return rifiuto(c, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
            }
            break;
        case Forma::Flag:
            if (!uguale(t, "0") && !uguale(t, "1")) return rifiuto(c, motivoForma(c));
            break;
        case Forma::Data: {
            if (tutti(t, ' ') || tutti(t, '0')) break;   // no date
            // A real day of the program's days (dataMemorizzata.h; the year of a date is
            // written with four digits).
            const QDate g = t.size() == LarghezzaData && soloCifre(t)
                                ? QDate(valoreCifre(t.first(CifreAnnoData)), valoreCifre(t.sliced(CifreAnnoData, CifreMeseData)),
                                        valoreCifre(t.sliced(CifreAnnoData + CifreMeseData, CifreGiornoData)))
                                : QDate();
            if (!g.isValid())
                return rifiuto(c, QStringLiteral("non è una data valida (anno, mese e giorno: aaaammgg, o spazi)"));
            if (!giornoDelProgramma(g)) return rifiuto(c, motivoDellaData(FormaData::FuoriPeriodo));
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
                const ElencoOperazioni e = leggiElencoOperazioni(elenco, r ? 'R' : 'D');
                if (!e.valido) {
                    if (!e.ripetuta.isEmpty())
                        return rifiuto(c, QStringLiteral("l'operazione %1 è ripetuta").arg(QString::fromLatin1(e.ripetuta)));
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

bool codiceFiscaleMittente(const QString &codice, QString *motivo)
{
    const Value v(codice);
    if (regole::codiceFiscaleInForma(v)) return true;
    if (motivo) *motivo = regole::motivoCodiceFiscale(v);
    return false;
}

bool mittenteMancante(const Campo &c, QStringView testo, QString *motivo)
{
    if (!c.richiesto || std::any_of(testo.begin(), testo.end(), [](QChar x) { return x != QLatin1Char(' '); })) return false;
    if (motivo) *motivo = etichette::datoRichiesto();
    return true;
}

bool testataAmmessa(const QByteArray &testata, DifettoCampo *d)
{
    // Its fields hold text the one rule of the file's texts allows: the format tag and the
    // counts are read and judged by the check itself; the sender's code and name are
    // required, as the writer requires them, and its fiscal code is judged as every fiscal
    // code is; the rest of the sender by nothing else.
    const Vista riga(testata);
    for (const Campo &c : campiTestata()) {
        const Vista t = testoCampo(riga, c);
        QString motivo;
        bool vuoto = false;
        if (const int k = primoCarattereDiControllo(t); k >= 0) {
            motivo = motivoCarattereDiControllo(k);
        } else if (c.ruolo == Ruolo::Mittente) {
            const QString testo = fromCp1252(t.toByteArray());
            vuoto = mittenteMancante(c, testo, &motivo);
            if (!vuoto && qstrcmp(c.colonna, "codFisc") == 0) codiceFiscaleMittente(testo, &motivo);
        }
        if (motivo.isEmpty()) continue;
        if (d) {
            d->vuoto = vuoto;
            d->numero = c.numero;
            d->posizione = c.posizione;
            d->larghezza = c.larghezza;
            d->testo = t.toByteArray();
            d->motivo = motivo;
            d->nome = QString::fromUtf8(c.nome);
        }
        return false;
    }
    return true;
}

QString leggibile(QByteArrayView testo) { return testoCitabile(fromCp1252(testo.toByteArray())); }

QString descriviDifetto(int tipo, const DifettoCampo &d)
{
    const QString record = tipo == TipoTestata ? QString::fromLatin1(campiTestata().first().valori) : QString::fromLatin1(nomeRecord(tipo));
    // A field required and blank in the words of every value required and missing.
    if (d.vuoto)
        return QStringLiteral("Record %1, campo n. %2 (posizione %3): %4: %5.")
            .arg(record)
            .arg(d.numero)
            .arg(d.posizione)
            .arg(etichette::campoVuoto(d.nome), d.motivo);
    return QStringLiteral("Record %1, campo n. %2 (posizione %3, %4): trovato \"%5\": %6.")
        .arg(record)
        .arg(d.numero)
        .arg(d.posizione)
        .arg(d.nome, leggibile(d.testo), d.motivo);
}

} // namespace tracciato
