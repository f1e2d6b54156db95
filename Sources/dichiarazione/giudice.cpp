#include "giudice.h"
#include "giudizioTenuto.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <cmath>
#include <algorithm>
#include <charconv>
#include <cstring>
#include "comando.h"
#include "cp1252.h"
#include "itformat.h"
#include "lookups.h"
#include "modello.h"
#include "sqldb.h"

namespace tracciato {

// ---- Reference lists ----------------------------------------------------------------------

bool Riferimenti::carica(Connection &cn, DbError *errore)
{
    caricati = false;
    comuniCaricati = false;
    esecuzioni = 0;
    rifiuti.clear();
    rifiutiNumerici.clear();
    nomiComuni.clear();
    nazioni.clear();
    idNazioni.clear();
    nomiNazioni.clear();
    auto leggi = [&](const char *sql, auto riga) {
        ++esecuzioni;
        Comando c;
        if (c.prepara(cn, QString::fromLatin1(sql)) && c.perOgniRiga({}, riga)) return true;
        if (errore) *errore = c.errore();
        return false;
    };
    if (!leggi("SELECT rifCod FROM Rifiuti", [&](const Comando &r) {
            const QString c = r.valore(0).toString();
            rifiuti.insert(c);
            bool numero = c.size() == 6;
            for (const QChar k : c) numero = numero && k >= QLatin1Char('0') && k <= QLatin1Char('9');
            if (numero) rifiutiNumerici.insert(c.toInt());
        }))
        return false;
    // The first of equal names in name order, as the import finds a country by its name.
    if (!leggi("SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc, nazID", [&](const Comando &r) {
            const qint64 id = r.valore(0).toLong();
            idNazioni.insert(id);
            nomiNazioni.insert(id, r.valore(1).toString().trimmed());
            const QString n = r.valore(1).toString().trimmed().toUpper();
            if (!n.isEmpty() && !nazioni.contains(n)) nazioni.insert(n, id);
        }))
        return false;
    // The classes of the RAEE and vehicle lists, the first row of each list and code kept.
    classi.clear();
    if (!leggi("SELECT codType, codAlfa, codNumb FROM Codici WHERE (codType = 21 OR codType = 22) AND NOT codAlfa IS NULL "
               "ORDER BY codType, codNumb",
               [&](const Comando &r) {
                   classi.aggiungi(int(r.valore(0).toLong()), r.valore(1).toString().toUtf8(), classeRaee(r.valore(2).toLong()));
               }) ||
        !leggi("SELECT codType, codAlfa, codNumb FROM Codici WHERE codType > 3 AND codType < 7 AND codAlfa <> '\"' "
               "ORDER BY codType, codNumb DESC",
               [&](const Comando &r) {
                   classi.aggiungi(int(r.valore(0).toLong()), r.valore(1).toString().toUtf8(), classeVeicolo(r.valore(2).toLong()));
               }))
        return false;
    caricati = true;
    return true;
}

bool Riferimenti::caricaComuni(Connection &cn, DbError *errore)
{
    if (comuniCaricati) return true;
    QHash<qint64, QString> nomi;
    nomi.reserve(8192);
    Comando c;
    ++esecuzioni;
    if (!c.prepara(cn, QStringLiteral("SELECT Comuni.prvIstat * 1000 + Comuni.comIstat, Comuni.comDesc || ' (' || Province.prvSigla "
                                      "|| ')' FROM Comuni INNER JOIN Province ON Comuni.prvIstat = Province.prvIstat")) ||
        !c.perOgniRiga({}, [&](const Comando &r) { nomi.insert(r.valore(0).toLong(), r.valore(1).toString()); })) {
        if (errore) *errore = c.errore();
        return false;
    }
    nomiComuni = std::move(nomi);
    comuniCaricati = true;
    return true;
}

bool nomiComuniNecessari(const modello::Dichiarazione &d)
{
    const modello::Tabella &m = d[modello::ModRif];
    if (m.righe() == 0) return false;
    const int genere = m.colonna(modello::defTavola(modello::ModRif).genere), privati = m.colonna("Privati");
    for (int i = 0; i < m.righe(); ++i) {
        qint64 k = 0;
        if (interoEsatto(m.valore(i, genere), &k) && k == 1 && daPrivati(m.valore(i, privati))) return true;
    }
    return false;
}

// ---- Code classes ----------------------------------------------------------------------------

void ClassiCodici::aggiungi(int lista, const QByteArray &codice, const QByteArray &classe)
{
    auto &l = liste_[lista];
    if (!l.contains(codice)) l.insert(codice, classe);
}

QByteArray ClassiCodici::classe(int lista, QByteArrayView codice, const QByteArray &seManca) const
{
    const auto it = liste_.constFind(lista);
    if (it == liste_.constEnd()) return seManca;
    return it->value(codice.toByteArray(), seManca);
}

bool ClassiCodici::contiene(int lista, QByteArrayView codice) const
{
    const auto it = liste_.constFind(lista);
    return it != liste_.constEnd() && it->contains(codice.toByteArray());
}

int ClassiCodici::count() const
{
    int n = 0;
    for (const auto &l : liste_) n += int(l.size());
    return n;
}

QByteArray classeRaee(qint64 codNumb) { return codNumb > 300 ? "PP" : codNumb > 200 ? "PR" : "DR"; }
QByteArray classeVeicolo(qint64 codNumb) { return codNumb > 200 ? "PP" : "RT"; }

// ---- Values -------------------------------------------------------------------------------

namespace {

QString comeTesto(const Value &v, Forma forma)
{
    switch (v.type()) {
    case Value::Type::Null: return QStringLiteral("(vuoto)");
    case Value::Type::Currency: {
        // As the sheets show it: a quantity with three decimals (four when it has them),
        // a number without any.
        const Currency c = v.toCurrency();
        if (forma == Forma::Quantita) return itfmt::fixed(c, c.raw % 10 ? 4 : 3);
        return itfmt::fixed(c, c.raw % Currency::Scale ? 4 : 0, false);
    }
    case Value::Type::Double: return QString::number(v.toDouble(), 'g', 15);   // as SQLite writes it
    case Value::Type::Date: return testoDellaData(v.toDateTime());   // as the program stores it
    default: return testoCitabile(v.toString());
    }
}

bool rifiuta(Difetto *d, const Value &v, const QString &motivo, Forma forma = Forma::Testo)
{
    if (d) {
        d->testo = v.isText();
        d->valore = comeTesto(v, forma);
        d->motivo = motivo;
    }
    return false;
}

// Whether whole number `x` is one of the values "a|b|c", as written or with zeros on
// the left up to `larghezza` digits ("01").
bool traIntero(const char *valori, qint64 x, int larghezza)
{
    char testo[32];
    const auto fine = std::to_chars(testo, testo + 20, x).ptr;
    const int n = int(fine - testo);
    if (tra(valori, QByteArrayView(testo, n))) return true;
    if (n >= larghezza || larghezza > 31) return false;
    std::memmove(testo + (larghezza - n), testo, size_t(n));
    std::memset(testo, '0', size_t(larghezza - n));
    return tra(valori, QByteArrayView(testo, larghezza));
}

// A waste code of six digits as a number; -1 when `t` is not six digits.
int seiCifre(const QString &t)
{
    if (t.size() != 6) return -1;
    int n = 0;
    for (const QChar k : t) {
        if (k < QLatin1Char('0') || k > QLatin1Char('9')) return -1;
        n = n * 10 + (k.unicode() - '0');
    }
    return n;
}

} // namespace

QString motivoCarattereDiControllo(int codice)
{
    // A line end inside a text would end the file's line; any other control character is
    // nothing a field of the file holds. The windows never store one, and leaving it out
    // would write another name.
    if (codice == '\r' || codice == '\n') return QStringLiteral("contiene un ritorno a capo, che il campo del file non può contenere");
    return QStringLiteral("contiene un carattere di controllo (codice %1), che nessun campo ammette").arg(codice);
}

QString testoCitabile(const QString &t)
{
    if (primoCarattereDiControllo(QStringView(t)) < 0) return t;
    QString s;
    s.reserve(t.size() + 8);
    for (const QChar c : t) {
        if (carattereDiControllo(c.unicode()))
            s += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            s += c;
    }
    return s;
}

bool testoScrivibile(const QString &s, int larghezza, bool codice, QString *motivo)
{
    // Plain ASCII without control characters within its width: most names and codes
    // (looked over whole, without a branch a character).
    if (s.size() <= larghezza) {
        char16_t alti = 0;
        bool controllo = false;
        const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
        for (qsizetype i = 0, n = s.size(); i < n; ++i) {
            alti |= p[i];
            controllo |= (p[i] < 0x20) | (p[i] == 0x7F);
        }
        if (alti < 0x80 && !controllo) return true;
    }
    if (const int k = primoCarattereDiControllo(QStringView(s)); k >= 0) {
        *motivo = motivoCarattereDiControllo(k);
        return false;
    }
    if (caratteri(s) > larghezza) {
        *motivo = QStringLiteral("il campo vi ha %1 caratteri e %2 non può essere accorciato")
                      .arg(larghezza)
                      .arg(codice ? QStringLiteral("un codice") : QStringLiteral("il testo"));
        return false;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.unicode() < 0x80) continue;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) cp = QChar::surrogateToUcs4(c, s.at(++i));
        if (unicodeToCp1252(cp) < 0) {
            // A letter with a mark that composes into one of the code page is fine.
            const QString composto = s.normalized(QString::NormalizationForm_C);
            bool ok = true;
            for (const QChar k : composto)
                if (k.unicode() >= 0x80 && unicodeToCp1252(k.unicode()) < 0) ok = false;
            if (ok) return true;
            *motivo = QStringLiteral("contiene il carattere \"%1\", che il file non può rappresentare").arg(QString::fromUcs4(&cp, 1));
            return false;
        }
    }
    return true;
}

namespace {

bool giudica(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d)
{
    // The unit of a quantity matters only beside a quantity that is not zero (a zero is
    // written with the unit "0").
    if (c.forma == Forma::Unita) {
        bool zero = collegato.isNull();
        if (!zero) {
            const Value::Type t = collegato.type();
            if (t == Value::Type::Currency) zero = collegato.toCurrency().isZero();
            else if (t == Value::Type::Long || t == Value::Type::Bool) zero = collegato.toLong() == 0;
        }
        if (zero) return true;
        qint64 u = 0;
        const bool numero = interoEsatto(v, &u);
        if (c.dominio == Dominio::Tonnellate) {
            if (numero && u == 2) return true;
            return rifiuta(d, v, QStringLiteral("la quantità è memorizzata in tonnellate e la sua unità deve essere 2 (t)"));
        }
        if (numero && (u == 1 || u == 2)) return true;
        return rifiuta(d, v, QStringLiteral("l'unità di misura di una quantità diversa da zero è 1 (kg) o 2 (t)"));
    }

    switch (c.dominio) {
    case Dominio::NonScritto: {
        // Where the line of this kind of row has no room: the value the import reads back.
        qint64 x = 0;
        if (c.valori) {
            if (interoEsatto(v, &x) && traIntero(c.valori, x, 0)) return true;
            return rifiuta(d, v, QStringLiteral("il file di esportazione non riporta questo dato per %1, che l'importazione "
                                                "rilegge %2: il valore andrebbe perso")
                                     .arg(oggettoNonScritto(c), testoValori(c.valori)),
                           c.forma);
        }
        bool vuoto = false;
        switch (v.type()) {
        case Value::Type::Null: vuoto = true; break;
        case Value::Type::Text: vuoto = v.toString().isEmpty(); break;
        case Value::Type::Currency: vuoto = v.toCurrency().isZero(); break;
        case Value::Type::Double: vuoto = v.toDouble() == 0; break;
        default: vuoto = interoEsatto(v, &x) && x == 0; break;
        }
        if (vuoto) return true;
        return rifiuta(d, v, QStringLiteral("il file di esportazione non riporta questo dato per %1: il valore andrebbe perso")
                                 .arg(oggettoNonScritto(c)),
                       c.forma);
    }
    case Dominio::Valori: {
        // A stored value of a list is a number (a module's kind, a position, a class).
        qint64 x = 0;
        if (!interoONullo(v, &x)) return rifiuta(d, v, QStringLiteral("non è un numero intero"));
        // A list of small numbers is a mask of them (the same values).
        if (c.piccoli ? x >= -1 && x <= 62 && ((c.piccoli >> (x + 1)) & 1) : traIntero(c.valori, x, c.larghezza)) return true;
        return rifiuta(d, v, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
    }
    case Dominio::Nazione: {
        qint64 id = 0;
        if (!interoONullo(v, &id)) return rifiuta(d, v, QStringLiteral("non è il numero di un paese"));
        if (id == 0) return true;
        const auto nome = rif.nomiNazioni.constFind(id);
        if (nome == rif.nomiNazioni.constEnd()) return rifiuta(d, v, QStringLiteral("non è un paese dell'elenco dei paesi esteri"));
        // The file carries the country's name from the list: it must fit its field.
        QString motivo;
        if (!testoScrivibile(*nome, c.larghezza, true, &motivo)) {
            if (d) {
                d->testo = true;
                d->valore = testoCitabile(*nome);
                d->motivo = motivo;
            }
            return false;
        }
        // ... and the import finds the country by that name: the first row of the list that
        // bears it, Italy for "ITALIA" or a blank one. Another row of the same name would
        // come back in its place.
        const QString chiave = nome->toUpper();
        const qint64 riletto = chiave.isEmpty() || chiave == QLatin1String("ITALIA") ? 0 : rif.nazioni.value(chiave, 0);
        if (riletto == id) return true;
        return rifiuta(d, v, riletto == 0 ? QStringLiteral("il file riporta il paese col suo nome, \"%1\", che l'importazione rilegge come l'Italia")
                                                .arg(testoCitabile(*nome))
                                          : QStringLiteral("il file riporta il paese col suo nome, \"%1\", che l'importazione rilegge come "
                                                           "il paese n. %2 dell'elenco, che ha lo stesso nome")
                                                .arg(testoCitabile(*nome))
                                                .arg(riletto));
    }
    case Dominio::NonVuoto:
        // The other rules of the value are its written descriptor's.
        if (!v.isNull()) return true;
        return rifiuta(d, v, QStringLiteral("il file di esportazione vi scrive 0, che l'importazione rilegge al posto del valore "
                                            "vuoto, e la verifica non tratta i due valori allo stesso modo"));
    case Dominio::ZeroOUno: {
        // The other rules of the value are its written descriptor's.
        qint64 x = 0;
        if (!interoONullo(v, &x) || x == 0 || x == 1) return true;
        // The RT window shows "SI" for a 1 alone; the DR and TE windows show no answer.
        if (c.tipi & (1u << 1))
            return rifiuta(d, v, QStringLiteral("il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo, che ora "
                                                "non mostra alcuna risposta, tornerebbe con la risposta \"SI\""));
        return rifiuta(d, v, QStringLiteral("il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo tornerebbe "
                                            "con il valore 1"));
    }
    case Dominio::ClasseDiscarica: {
        // The other rules of the value (a class of the list) are its written descriptor's.
        qint64 x = 0;
        // Beside a quantity as the one rule of a stored quantity reads it: a text is none.
        Currency q;
        if (!interoONullo(v, &x) || x == 0 || (quantitaONulla(collegato, &q) && q > Currency())) return true;
        return rifiuta(d, v, QStringLiteral("il file riporta la classificazione solo accanto a una quantità in discarica: senza, "
                                            "vi scrive 0, che l'importazione rilegge al posto della classificazione"));
    }
    case Dominio::QuantitaOperazione: {
        // A quantity below 0 or of another kind is refused by its written descriptor.
        bool zero = false;
        switch (v.type()) {
        case Value::Type::Null: zero = true; break;
        case Value::Type::Currency: zero = v.toCurrency().isZero(); break;
        case Value::Type::Long:
        case Value::Type::Bool: zero = v.toLong() == 0; break;
        case Value::Type::Double: zero = v.toDouble() == 0; break;
        default: break;
        }
        if (!zero) return true;
        return rifiuta(d, v, QStringLiteral("il file riporta un'operazione solo con una quantità maggiore di zero: una riga di "
                                            "quantità zero vi lascia vuoto il suo campo, e l'importazione non la restituisce"),
                       Forma::Quantita);
    }
    case Dominio::AnnoDichiarazione: {
        if (rif.anno == 0) return true;   // no year to judge by
        qint64 x = 0;
        if (interoEsatto(v, &x) && x == rif.anno) return true;
        return rifiuta(d, v, QStringLiteral("il file vi scrive l'anno delle dichiarazioni di questo programma, %1, che l'importazione "
                                            "rilegge al posto %2")
                                 .arg(rif.anno)
                                 .arg(v.isNull() ? QStringLiteral("del valore vuoto") : QStringLiteral("di questo")));
    }
    case Dominio::NomePrivati: return true;   // judged with its row (nomePrivatiAmmesso)
    case Dominio::CodiceRifiuto: {
        const QString t = v.isNull() ? QString() : v.toString();
        if (t.isEmpty()) return rifiuta(d, v, QStringLiteral("manca il codice del rifiuto"));
        const int n = seiCifre(t);
        if (n >= 0 ? rif.rifiutiNumerici.contains(n) : rif.rifiuti.contains(t)) return true;
        return rifiuta(d, v, QStringLiteral("non è un codice del catalogo dei rifiuti"));
    }
    case Dominio::OperazioniR:
    case Dominio::OperazioniD: {
        if (v.isNull()) return true;
        if (!v.isText()) return rifiuta(d, v, QStringLiteral("non è un elenco di operazioni"));
        const QString t = v.toString();
        const int quante = c.dominio == Dominio::OperazioniR ? UltimaOperazioneR : UltimaOperazioneD;
        for (const QChar k : t)
            if (k != QLatin1Char('0') && k != QLatin1Char('1'))
                return rifiuta(d, v, QStringLiteral("l'elenco delle operazioni autorizzate ammette solo 0 e 1"));
        if (t.size() > quante)
            return rifiuta(d, v, QStringLiteral("l'elenco ha più delle %1 operazioni previste").arg(quante));
        return true;
    }
    case Dominio::OperazioneDR:
    case Dominio::OperazioneMG: {
        if (!v.isText()) return rifiuta(d, v, QStringLiteral("non è un codice di operazione"));
        char l = 0;
        const int n = operazioneDi(QStringView(v.toString()), &l);
        if (c.dominio == Dominio::OperazioneDR) {
            if (n != 0) return true;
            return rifiuta(d, v, QStringLiteral("le operazioni ammesse sono R1-R13 e D1-D15"));
        }
        qint64 posizione = 0;
        if (!interoONullo(collegato, &posizione) || posizione < 1 || posizione > 3) return true;   // the Posizione is refused on its own
        if (n != 0 && (posizione == 1 ? l == 'R' : l == 'D' && smaltimentoMG(n))) return true;
        return rifiuta(d, v, posizione == 1 ? QStringLiteral("le operazioni di recupero ammesse sono R1-R13")
                                            : QStringLiteral("le operazioni di smaltimento ammesse sono D2, D3, D4, D6-D11, D13, D14 e "
                                                             "D15 (D1, D5 e D12 sono la quantità in discarica)"));
    }
    case Dominio::PosizioneDR: {
        // The file carries the row by its code's letter: a stored position that says
        // otherwise may be what another program meant, and is neither written nor read
        // past.
        if (v.isNull()) return true;
        qint64 p = 0;
        if (!interoEsatto(v, &p)) return rifiuta(d, v, QStringLiteral("non è un numero intero"));
        char l = 0;
        if (!collegato.isText() || operazioneDi(QStringView(collegato.toString()), &l) == 0) return true;   // the code is refused on its own
        if (p == (l == 'R' ? 1 : 2)) return true;
        return rifiuta(d, v, l == 'R' ? QStringLiteral("il file riporta l'operazione %1 come recupero, posizione 1").arg(collegato.toString())
                                      : QStringLiteral("il file riporta l'operazione %1 come smaltimento, posizione 2").arg(collegato.toString()));
    }
    default: break;
    }

    switch (c.forma) {
    case Forma::Testo:
    case Forma::Codice: {
        if (v.isNull()) return true;
        if (v.type() == Value::Type::Date || v.type() == Value::Type::Double) return rifiuta(d, v, QStringLiteral("non è un testo"));
        // A text read where it is stored; anything else through its text.
        const QString *testo = std::get_if<QString>(&v.storage());
        QString copia;
        if (!testo) {
            copia = v.toString();
            testo = &copia;
        }
        const QString &t = *testo;
        QString motivo;
        if (!testoScrivibile(t, c.larghezza, c.forma == Forma::Codice, &motivo)) return rifiuta(d, v, motivo);
        // What the reader gives back of the field must be the text as the field carries it
        // (its blanks on the right are the field's filling): one that starts with a blank
        // comes back another (a fiscal code shifted in the key of every line, a C.A.P.
        // " 2412" read as "2412").
        if (testoRiletto(QStringView(t)) != testoNelCampo(QStringView(t)))
            return rifiuta(d, v, c.forma == Forma::Codice
                                     ? QStringLiteral("comincia con uno spazio, che il file non restituisce: riletto, il codice sarebbe un altro")
                                     : QStringLiteral("comincia con uno spazio, che il file non restituisce: riletto, il testo sarebbe un altro"));
        return true;
    }
    case Forma::Flag: {
        qint64 x = 0;
        if (!interoONullo(v, &x)) return rifiuta(d, v, QStringLiteral("non è un valore sì/no"));
        return true;
    }
    case Forma::Data: {
        // The file carries a day alone, and the program stores it as "yyyy-MM-dd": that is
        // read as a date (Comando::memorizzato), and anything else stored there (by another
        // tool) is quoted as it is stored. A day with a time of day, in any form, would come
        // back as the day alone; a day outside the program's days is not read back; any
        // other value is no date at all (formaDellaData, motivoDellaData).
        const FormaData f = formaDellaData(v);
        switch (f) {
        case FormaData::Vuota:
        case FormaData::Giorno: return true;
        case FormaData::GiornoEOra:
        case FormaData::ConOra:
            return rifiuta(d, v, motivoDellaData(f) + QStringLiteral(", che il file non riporta: riletta, sarebbe il solo giorno"));
        default: return rifiuta(d, v, motivoDellaData(f));
        }
    }
    case Forma::Quantita: {
        // A quantity is what the one rule of a stored quantity reads as one (quantitaEsatta),
        // as the windows and the verification's sums read it; anything else is told why.
        Currency q;
        if (v.isNull()) return true;
        if (v.type() == Value::Type::Long || v.type() == Value::Type::Bool) {
            const qint64 x = v.toLong();
            if (x > 999999999999LL || x < -999999999999LL)
                return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(CifreQuantita));
        }
        if (!quantitaEsatta(v, &q)) {
            switch (v.type()) {
            case Value::Type::Double: {
                // A real no whole number of ten-thousandths: finer than the file's three
                // decimals, unless it is beyond the field.
                const double x = v.toDouble();
                if (std::isfinite(x) && x >= 0 && x < double(dieciAlla(CifreQuantita + 4)))
                    return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo tre decimali"));
                return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(CifreQuantita));
            }
            default: return rifiuta(d, v, QStringLiteral("non è una quantità"));
            }
        }
        if (q.raw >= 0 && q.raw % PassoQuantita != 0)
            return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo tre decimali"), Forma::Quantita);
        if (!quantitaScrivibile(q))
            return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(CifreQuantita),
                           Forma::Quantita);
        return true;
    }
    case Forma::Numero: {
        qint64 x = 0;
        if (!interoONullo(v, &x)) return rifiuta(d, v, QStringLiteral("non è un numero intero"));
        if (c.dominio == Dominio::Trattamento) {
            // Any digit is a type: one the list does not name is kept as read.
            if (tipoTrattamentoAmmesso(x)) return true;
            return rifiuta(d, v, QStringLiteral("il campo vi ha una cifra e nessun segno"), Forma::Numero);
        }
        if (c.dominio == Dominio::CategoriaRaee) {
            if (traIntero(CategorieRaee, x, 0)) return true;
            return rifiuta(d, v, QStringLiteral("non è una categoria RAEE"));
        }
        if (x < 0 || x >= qint64(dieciAlla(c.larghezza)))
            return rifiuta(d, v, c.larghezza == 1 ? QStringLiteral("il campo vi ha una cifra e nessun segno")
                                                  : QStringLiteral("il campo vi ha %1 cifre e nessun segno").arg(c.larghezza),
                           Forma::Numero);
        return true;
    }
    default: return true;
    }
}

} // namespace

bool valoreAmmesso(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d)
{
    if (giudica(c, v, collegato, rif, d)) return true;
    // A text that holds a control character is refused by the one rule of the file's
    // texts, whatever else its field asks of it (a code of a list, an operation): the
    // reason names the character. Looked for only on a refusal.
    if (d && (c.forma == Forma::Testo || c.forma == Forma::Codice) && v.isText())
        if (const int k = primoCarattereDiControllo(QStringView(v.toString())); k >= 0) d->motivo = motivoCarattereDiControllo(k);
    return false;
}

namespace {
// The judge of a value a control holds as read, in the form of its kind (giudizioTenuto.h).
bool ammessoTenuto(FormaTenuta forma, const Value &letto, const Value &accanto)
{
    Colonna c;
    switch (forma) {
    case FormaTenuta::Data: c.forma = Forma::Data; break;
    case FormaTenuta::Numero:
        c.forma = Forma::Numero;
        c.larghezza = 18;
        break;
    case FormaTenuta::Quantita: c.forma = Forma::Quantita; break;
    case FormaTenuta::Unita: c.forma = Forma::Unita; break;
    case FormaTenuta::Flag: c.forma = Forma::Flag; break;
    }
    static const Riferimenti nessuno;
    return valoreAmmesso(c, letto, accanto, nessuno, nullptr);
}
const bool giudiceRegistrato = (setGiudiceTenuto(&ammessoTenuto), true);
} // namespace

void registraGiudiceTenuto()
{
    setGiudiceTenuto(&ammessoTenuto);
}

bool nomePrivatiAmmesso(const Colonna &c, const Value &nome, const Value &privati, const Value &provincia, const Value &comune,
                        const Riferimenti &rif, Difetto *d)
{
    Q_UNUSED(c);
    // A module of another origin writes its name; an origin or a place that is no whole
    // number is refused on its own.
    qint64 x = 0, prv = 0, com = 0;
    if (!daPrivati(privati) || !interoONullo(privati, &x) || !interoONullo(provincia, &prv) || !interoONullo(comune, &com)) return true;
    const QString testo = nome.isNull() ? QString() : nome.toString();
    // The blanks on the right are the field's filling, as in any text of the file.
    const QStringView scritto = testoNelCampo(QStringView(testo));
    const QString *atteso = rif.nomeComune(prv, com);
    if (atteso ? scritto == QStringView(*atteso) : scritto.isEmpty()) return true;
    return rifiuta(d, nome,
                   atteso ? QStringLiteral("il file di esportazione non riporta il nome di un modulo RT di privati: l'importazione gli dà "
                                           "quello del suo comune, \"%1\"")
                                .arg(*atteso)
                          : QStringLiteral("il file di esportazione non riporta il nome di un modulo RT di privati: l'importazione lo "
                                           "lascia vuoto, perché il comune del modulo non è nell'elenco dei comuni"));
}

// ---- The rows of a table ------------------------------------------------------------------

void ControlloRighe::prepara(const std::function<int(const char *)> &colonna, const char *tabella)
{
    for (auto &p : perTipo_) p.clear();
    mancanti_.clear();
    // The values written, then those a row's line has no room for, then those the file
    // carries otherwise than stored on some rows.
    QList<const Colonna *> lista;
    for (const QList<Colonna> *l : {&colonne(), &nonScritte(), &rilettiAltrimenti()})
        for (const Colonna &col : *l) lista << &col;
    auto manca = [&](const char *nome) {
        const QString n = QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(nome);
        if (!mancanti_.contains(n)) mancanti_ << n;
    };
    for (const Colonna *c : lista) {
        const Colonna &col = *c;
        if (qstricmp(col.tabella, tabella) != 0) continue;
        Voce v{&col, colonna(col.colonna), col.collegata ? colonna(col.collegata) : -1};
        if (v.indice < 0 || (col.collegata && v.collegata < 0)) {
            manca(v.indice < 0 ? col.colonna : col.collegata);
            continue;
        }
        if (col.dominio == Dominio::NomePrivati) {
            // The place its line carries: the province and municipality written into it.
            for (const Colonna &x : colonne()) {
                if (x.record != col.record || qstricmp(x.tabella, col.tabella) != 0) continue;
                if (x.dominio == Dominio::Provincia) v.provincia = colonna(x.colonna);
                else if (x.dominio == Dominio::Comune) v.comune = colonna(x.colonna);
            }
            if (v.provincia < 0 || v.comune < 0) {
                manca(v.provincia < 0 ? "prvIstat" : "comIstat");
                continue;
            }
        }
        for (int k = 0; k < 16; ++k)
            if (col.tipi == 0 || (k > 0 && (col.tipi & (1u << k)))) perTipo_[size_t(k)].push_back(v);
    }
}

} // namespace tracciato
