#include "codifica.h"
#include "cp1252.h"
#include "itformat.h"
#include "tracciato.h"
#include <algorithm>
#include <cstring>

namespace scrittura {

using tracciato::quantitaMemorizzata;

const QByteArray &nomeTipo(int tipo)
{
    // Made once and shared: every line of a file starts with one.
    static const std::array<QByteArray, NumeroTipi> nomi = [] {
        std::array<QByteArray, NumeroTipi> n;
        for (int i = 0; i < NumeroTipi; ++i) n[size_t(i)] = QByteArray(tracciato::nomeRecord(i));
        return n;
    }();
    static const QByteArray nessuno;
    return tipo >= 0 && tipo < NumeroTipi ? nomi[size_t(tipo)] : nessuno;
}

// ---- Renumbered municipalities --------------------------------------------------------

void ComuniRinnovati::aggiungi(qint64 prv, qint64 com, const QString &newComIstat)
{
    const QString t = newComIstat.trimmed();
    if (t.size() != 6) return;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return;
    const QPair<qint64, qint64> vecchio(prv, com);
    if (mappa_.contains(vecchio)) return;   // the first entry of a pair wins
    mappa_.insert(vecchio, {t.left(3).toLongLong(), t.right(3).toLongLong()});
}

QPair<qint64, qint64> ComuniRinnovati::rinnova(qint64 prv, qint64 com) const
{
    // A successor that was renumbered again is followed to the place of today, so that
    // the file never names a place the export itself would renumber (a loop in the list
    // stops where it started over).
    QPair<qint64, qint64> luogo(prv, com);
    for (qsizetype passi = 0; passi <= mappa_.size(); ++passi) {
        const auto it = mappa_.constFind(luogo);
        if (it == mappa_.cend() || *it == luogo) break;
        luogo = *it;
    }
    return luogo;
}

// ---- Encoders ---------------------------------------------------------------------------

namespace {
// Appends `v` as `n` Windows-1252 characters, blanks on the right, then `dopo` when given;
// false when it cannot be written exactly (the field then holds what could be written, the
// line is refused).
bool aggiungiTesto(QByteArray &out, const Value &v, int n, char dopo = 0)
{
    const qsizetype inizio = out.size();
    const qsizetype fine = inizio + n;
    bool esatto = true;
    if (v.isNull()) {
        out.resize(fine + (dopo ? 1 : 0));
        std::memset(out.data() + inizio, ' ', size_t(n));
        if (dopo) out.data()[fine] = dopo;
        return true;
    }
    {
        // A text is read where it is stored; anything else through its text.
        QString copia;
        const QString *testo = std::get_if<QString>(&v.storage());
        if (!testo) {
            copia = v.toString();
            testo = &copia;
        }
        const QString &s = *testo;
        // Latin-1 text without control characters (ASCII and the accented letters of Italian names)
        // is already composed, since only marks from U+0300 on compose, and maps to the
        // same bytes: most names, codes and streets of a file take this way, without a copy.
        const qsizetype k = std::min<qsizetype>(s.size(), n);
        out.resize(fine + (dopo ? 1 : 0));   // the whole field at once
        char *d = out.data() + inizio;
        const QChar *c = s.constData();
        bool semplice = true;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t u = c[i].unicode();
            if (u > 0xFF || (u >= 0x80 && u < 0xA0) || tracciato::carattereDiControllo(u)) {
                semplice = false;
                break;
            }
            if (i < k) d[i] = char(u);
        }
        if (semplice) {
            std::memset(d + k, ' ', size_t(n - k));
            if (dopo) d[n] = dopo;
            return s.size() <= n;
        }
        out.resize(inizio);
        // Anything else: composed, then mapped one character at a time.
        const QString t = s.normalized(QString::NormalizationForm_C);
        for (qsizetype i = 0; i < t.size(); ++i) {
            char32_t cp = t.at(i).unicode();
            if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(t.at(i), t.at(i + 1));
                ++i;
            }
            // A control character is never written (tracciato.h: what a text may hold).
            const int byte = tracciato::carattereDiControllo(cp) ? -1 : unicodeToCp1252(cp);
            if (byte < 0 || out.size() >= fine) esatto = false;
            if (byte >= 0 && out.size() < fine) out += char(byte);
        }
    }
    if (out.size() < fine) out.append(fine - out.size(), ' ');
    if (dopo) out += dopo;
    return esatto;
}

// Appends the digits of a fixed-point value to `decimali` places (the places below them
// dropped: such a value is refused before it is written): at least `cifre` integer
// digits, a minus sign for a value below zero. Straight integer arithmetic. `dopo`, when
// given, is the separator that follows.
void aggiungiCifre(QByteArray &out, Currency c, int cifre, int decimali, char dopo = 0)
{
    const bool negativo = c.raw < 0;
    const quint64 assoluto = negativo ? quint64(0) - quint64(c.raw) : quint64(c.raw);
    const quint64 unita = assoluto / quint64(Currency::Scale / qint64(tracciato::dieciAlla(decimali)));
    const quint64 scala = tracciato::dieciAlla(decimali);
    const quint64 intero = unita / scala;
    char buffer[48];
    int n = 0;
    if (negativo) buffer[n++] = '-';
    char cifreIntere[24];
    int k = 0;
    quint64 x = intero;
    do {
        cifreIntere[k++] = char('0' + x % 10u);
        x /= 10u;
    } while (x != 0);
    for (int z = k; z < cifre && n < 40; ++z) buffer[n++] = '0';
    while (k > 0) buffer[n++] = cifreIntere[--k];
    if (decimali > 0) {
        quint64 frazione = unita % scala;
        buffer[n++] = ',';
        for (int i = decimali - 1; i >= 0; --i) {
            buffer[n + i] = char('0' + frazione % 10u);
            frazione /= 10u;
        }
        n += decimali;
    }
    if (dopo) buffer[n++] = dopo;
    const qsizetype inizio = out.size();
    out.resize(inizio + n);
    std::memcpy(out.data() + inizio, buffer, size_t(n));
}

// The unit's one character: "0" for a zero or Null quantity or a missing unit.
void aggiungiUnita(QByteArray &out, Currency q, const Value &u)
{
    if (q.isZero() || u.isNull()) {
        out += '0';
        return;
    }
    if (u.isNumeric()) {
        const qint64 x = u.toLong();
        if (x >= 0 && x <= 9 && double(x) == u.toDouble()) {
            out += char('0' + x);
            return;
        }
    }
    const QString t = u.toString();
    if (t.isEmpty()) out += '0';
    else out += toCp1252(t.left(1));
}
} // namespace

QByteArray codificaTesto(const Value &v, int n)
{
    QByteArray out;
    out.reserve(n);
    aggiungiTesto(out, v, n);
    return out;
}

QByteArray codificaNumero(const Value &v, int n)
{
    QByteArray out;
    aggiungiCifre(out, quantitaMemorizzata(v), n, 0);
    return out;
}

QByteArray codificaQuantita(const Value &q)
{
    QByteArray out;
    aggiungiCifre(out, quantitaMemorizzata(q), tracciato::CifreQuantita, tracciato::DecimaliQuantita);
    return out;
}

QByteArray codificaUnita(const Value &q, const Value &u)
{
    QByteArray out;
    aggiungiUnita(out, quantitaMemorizzata(q), u);
    return out;
}

Riga::Riga(int tipo, const QByteArray &prefisso, int campiPrefisso) : tipo_(tipo), lista_(&tracciato::campi(tipo))
{
    b.reserve(lunghezzaTipo(tipo) + 8);
    const QByteArray &nome = nomeTipo(tipo);
    // The type and the prefix copied in at once.
    b.resize(nome.size() + prefisso.size());
    std::memcpy(b.data(), nome.constData(), size_t(nome.size()));
    std::memcpy(b.data() + nome.size(), prefisso.constData(), size_t(prefisso.size()));
    campi_ = campiPrefisso < 0 ? int(prefisso.count(';')) : campiPrefisso;
}

Riga &Riga::operator<<(const Value &v)
{
    using tracciato::Forma;
    const tracciato::Campo *c = campo();
    Q_ASSERT(c);
    if (!c) return *this;
    switch (c->forma) {
    case Forma::Testo: testo(v, c->larghezza); break;
    case Forma::Codice: codice(v, c->larghezza); break;
    case Forma::Numero: numero(v, c->larghezza); break;
    case Forma::Flag: flag(v); break;
    case Forma::Data: data(v); break;
    case Forma::Quantita: quantita(v); break;
    case Forma::Unita:
        aggiungiUnita(b, ultima_, v);
        b += ';';
        ++campi_;
        break;
    case Forma::Fisso: grezzo(QByteArray(c->valori) + ';'); break;
    }
    return *this;
}

Riga &Riga::vuoto()
{
    using tracciato::Forma;
    const tracciato::Campo *c = campo();
    Q_ASSERT(c);
    if (!c) return *this;
    switch (c->forma) {
    case Forma::Quantita: return *this << Value(Currency());
    case Forma::Unita: return *this << Value(0);
    case Forma::Numero:
    case Forma::Flag: return *this << Value(0);
    default: return *this << Value();
    }
}

void Riga::testo(const Value &v, int n) { testoDi(v, n, false); }

void Riga::codice(const Value &v, int n) { testoDi(v, n, true); }

void Riga::testoDi(const Value &v, int n, bool comeCodice)
{
    const int posizione = int(b.size()) + 1;
    if (!aggiungiTesto(b, v, n, ';') && campoFuori == 0) {
        QString motivo;
        tracciato::testoScrivibile(v.toString(), n, comeCodice, &motivo);
        fuoriMisura(QLatin1Char('"') + tracciato::testoCitabile(v.toString()) + QLatin1Char('"'), motivo);
        posizioneFuori = posizione;
    }
    ++campi_;
}

void Riga::fuoriMisura(const QString &valore, const QString &motivo)
{
    if (campoFuori > 0) return;   // the first one is enough to name
    campoFuori = campi_ + 1;   // the type is field 1
    posizioneFuori = int(b.size()) + 1;
    valoreFuori = valore;
    motivoFuori = motivo;
}

namespace {
// Why a number or a quantity does not fit its field: a fraction, or too many digits or a sign.
QString motivoNumero(Currency c, int cifre, int decimali)
{
    if (c.raw >= 0 && c.raw % (Currency::Scale / qint64(tracciato::dieciAlla(decimali))) != 0)
        return decimali == 0 ? QStringLiteral("non è un numero intero") : QStringLiteral("una quantità vi ha al massimo tre decimali");
    if (decimali > 0) return QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(cifre);
    return cifre == 1 ? QStringLiteral("il campo vi ha una cifra e nessun segno") : QStringLiteral("il campo vi ha %1 cifre e nessun segno").arg(cifre);
}
} // namespace

void Riga::numero(const Value &v, int n)
{
    const Currency c = quantitaMemorizzata(v);
    if (!tracciato::numeroScrivibile(c, n)) {
        fuoriMisura(itfmt::fixed(c, c.raw % Currency::Scale ? 4 : 0), motivoNumero(c, n, 0));
        aggiungiCifre(b, c, n, 0, ';');
    } else {
        // A whole number within its digits (the commonest): its n digits, zeros on the left.
        char *d = spazio(n + 1);
        quint64 x = quint64(c.raw / Currency::Scale);
        for (int i = n - 1; i >= 0; --i) {
            d[i] = char('0' + x % 10u);
            x /= 10u;
        }
        d[n] = ';';
    }
    ++campi_;
}

void Riga::flag(const Value &v)
{
    bool vero = false;
    if (!v.isNull()) vero = v.isNumeric() ? v.toDouble() != 0 : v.toBool();
    char *d = spazio(tracciato::LarghezzaFlag + 1);
    d[0] = vero ? '1' : '0';
    d[1] = ';';
    ++campi_;
}

void Riga::data(const Value &v)
{
    const QDateTime dt = v.isNull() ? QDateTime() : v.toDateTime();
    ++campi_;
    if (!dt.isValid()) {
        b.append(tracciato::LarghezzaData, ' ');
        b += ';';
        return;
    }
    b += itfmt::formatDateTime(dt, QStringLiteral("yyyymmdd")).toLatin1();
    b += ';';
}

namespace {
// "ddddddd,ddd;" of a quantity the field holds (0 to 9,999,999.999 in whole thousandths,
// as quantitaScrivibile lets through) into `d`: the commonest field of the file, written without a loop over
// its padding and appended once with what follows it.
void cifreQuantita(char *d, quint64 millesimi)
{
    using tracciato::CifreQuantita;
    for (int i = tracciato::LarghezzaQuantita - 1; i > CifreQuantita; --i) {
        d[i] = char('0' + millesimi % 10u);
        millesimi /= 10u;
    }
    d[CifreQuantita] = ',';
    for (int i = CifreQuantita - 1; i >= 0; --i) {
        d[i] = char('0' + millesimi % 10u);
        millesimi /= 10u;
    }
    d[tracciato::LarghezzaQuantita] = ';';
}
} // namespace

void Riga::quantita(const Value &q, const Value &u)
{
    const Currency c = quantitaMemorizzata(q);
    ultima_ = c;
    uint64_t millesimi = 0;
    const bool esatta = tracciato::millesimiDi(c, &millesimi);
    if (!esatta) fuoriMisuraQuantita(c);   // names this field: counted after
    campi_ += 2;
    if (!esatta) {
        aggiungiCifre(b, c, tracciato::CifreQuantita, tracciato::DecimaliQuantita, ';');
        aggiungiUnita(b, c, u);
        b += ';';
        return;
    }
    constexpr int n = tracciato::LarghezzaQuantita + 1 + tracciato::LarghezzaUnita + 1;
    char *d = spazio(n);
    cifreQuantita(d, millesimi);
    // The unit: "1" or "2" as stored, "0" beside a zero quantity or for none.
    const qint64 *unita = std::get_if<qint64>(&u.storage());
    if (c.isZero() || u.isNull()) {
        d[tracciato::LarghezzaQuantita + 1] = '0';
    } else if (unita && *unita >= 0 && *unita <= 9) {
        d[tracciato::LarghezzaQuantita + 1] = char('0' + *unita);
    } else {
        QByteArray u1;
        aggiungiUnita(u1, c, u);
        d[tracciato::LarghezzaQuantita + 1] = u1.at(0);
    }
    d[tracciato::LarghezzaQuantita + 2] = ';';
}

void Riga::quantita(const Value &q)
{
    const Currency c = quantitaMemorizzata(q);
    ultima_ = c;
    uint64_t millesimi = 0;
    const bool esatta = tracciato::millesimiDi(c, &millesimi);
    if (!esatta) fuoriMisuraQuantita(c);   // names this field: counted after
    ++campi_;
    if (!esatta) {
        aggiungiCifre(b, c, tracciato::CifreQuantita, tracciato::DecimaliQuantita, ';');
        return;
    }
    cifreQuantita(spazio(tracciato::LarghezzaQuantita + 1), millesimi);
}

void Riga::fuoriMisuraQuantita(Currency c)
{
    fuoriMisura(itfmt::fixed(c, c.raw % tracciato::PassoQuantita ? 4 : tracciato::DecimaliQuantita),
                motivoNumero(c, tracciato::CifreQuantita, tracciato::DecimaliQuantita));
}

void Riga::luogo(const Value &prv, const Value &com, const ComuniRinnovati *rinnovati)
{
    // A place by the one whole-number rule (Null 0); one that is not whole is refused by
    // the number's encoder, never renumbered as another.
    qint64 p = 0, c = 0;
    if (!interoONullo(prv, &p) || !interoONullo(com, &c)) {
        numero(prv, 3);
        numero(com, 3);
        return;
    }
    if (rinnovati) {
        const auto nuovo = rinnovati->rinnova(p, c);
        p = nuovo.first;
        c = nuovo.second;
    }
    numero(Value(p), 3);
    numero(Value(c), 3);
}

QByteArray idEsportazione(qint64 saID, const QDateTime &ora)
{
    const int n = tracciato::campoDi(tracciato::AA, tracciato::Ruolo::Esportazione)->larghezza;
    QByteArray s = QByteArray::number(saID) + itfmt::formatDateTime(ora, QStringLiteral("yymmddhhnnss")).toLatin1();
    if (s.size() < n) s.prepend(QByteArray(n - s.size(), '0'));
    return s.left(n);
}

int valoreControllo(const QByteArray &testata)
{
    // The bytes before the check field.
    int somma = 0;
    const int fine = int(qMin<qsizetype>(tracciato::campoTestata(tracciato::Ruolo::Controllo)->posizione - 1, testata.size()));
    for (int i = 0; i < fine; ++i) somma = (somma + static_cast<unsigned char>(testata.at(i))) % 10000;
    return somma;
}

QString elencoOperazioni(const Value &memorizzato, QChar lettera, int quante)
{
    const QString t = (memorizzato.isNull() ? QString() : memorizzato.toString()) + QStringLiteral("000000000000000");
    QString elenco;
    for (int n = 1; n <= quante; ++n) {
        if (t.at(n - 1) != QLatin1Char('1')) continue;
        if (!elenco.isEmpty()) elenco += QLatin1Char(',');
        elenco += lettera + QString::number(n);
    }
    return elenco;
}

// ---- Management block --------------------------------------------------------------------

void Gestione::azzera(const Value &qtaMod, const Value &umiMod, const Value &qtaDep, const Value &qtaSmalt,
                      const Value &umiSmalt, const Value &qta191)
{
    for (auto &r : qta_) r.fill(Currency());
    for (auto &r : umi_) r.fill(Value(0));
    for (auto &r : preso_) r.fill(false);
    ripetuta_.clear();
    qta_[0][0] = quantitaMemorizzata(qtaMod);
    umi_[0][0] = umiMod;
    qta_[1][0] = quantitaMemorizzata(qtaDep);
    qta_[2][0] = quantitaMemorizzata(qta191);
    giacSmalt_ = quantitaMemorizzata(qtaSmalt);
    umiGiacSmalt_ = umiSmalt;
    tot_[0] = qta_[0][0] + giacSmalt_;
    tot_[1] = qta_[1][0];
    tot_[2] = qta_[2][0];
}

bool Gestione::operazione(const Value &posizione, const Value &codice, const Value &qta, const Value &umi)
{
    // A position by the one whole-number rule: one that is not whole is none.
    qint64 pos = 0;
    if (!interoEsatto(posizione, &pos) || !codice.isText()) return false;
    if (pos < 1 || pos > 3) return false;
    const int riga = int(pos - 1);
    const QString cod = codice.toString();
    // The operations the block has a slot for: R1..R13 to recovery, the MG disposal's D
    // operations (not the landfill's) to disposal.
    char lettera = 0;
    const int n = tracciato::operazioneDi(QStringView(cod), &lettera);
    const bool slot = n != 0 && (riga == 0 ? lettera == 'R' : lettera == 'D' && tracciato::smaltimentoMG(n));
    if (!slot) return false;
    if (preso_[size_t(riga)][size_t(n)]) {
        if (ripetuta_.isEmpty()) ripetuta_ = cod;
        return false;
    }
    preso_[size_t(riga)][size_t(n)] = true;
    const Currency q = quantitaMemorizzata(qta);
    qta_[size_t(riga)][size_t(n)] = q;
    umi_[size_t(riga)][size_t(n)] = umi;
    tot_[size_t(riga)] += q;
    return true;
}

bool Gestione::haQuantita() const { return (tot_[0] + tot_[1] + tot_[2]) > Currency(); }

void Gestione::smaltimento(Riga &r, int tipo, const Value &classe) const
{
    const size_t riga = tipo == 1 ? 1 : 2;
    // The kind of disposal (the first of its values the landfill, the second art. 191),
    // the landfill's class and quantity (its class 0 without one), then the slots.
    r << Value(QString::fromLatin1(tracciato::voce(r.campo()->valori, int(riga) - 1)));
    const bool deposito = qta_[riga][0] > Currency();
    r << (deposito ? classe : Value(0)) << Value(deposito ? qta_[riga][0] : Currency());
    // A slot is a quantity and its unit, written together.
    for (const tracciato::Campo *q : tracciato::slotOperazioni(r.tipo()))
        if (q->lettera == 'D') r.quantita(Value(qta_[riga][q->operazione]), umi_[riga][q->operazione]);
}

void Gestione::recupero(Riga &r) const
{
    for (const tracciato::Campo *q : tracciato::slotOperazioni(r.tipo()))
        if (q->lettera == 'R') r.quantita(Value(qta_[0][q->operazione]), umi_[0][q->operazione]);
    r.quantita(Value(qta_[0][0]), umi_[0][0]);
    r.quantita(Value(giacSmalt_), umiGiacSmalt_);
}

// ---- Operations block ----------------------------------------------------------------------

void Destinazione::azzera()
{
    for (auto &r : qta_) r.fill(Currency());
    for (auto &r : umi_) r.fill(Value(0));
    for (auto &r : preso_) r.fill(false);
    ripetuta_.clear();
}

bool Destinazione::operazione(const Value &codice, const Value &qta, const Value &umi)
{
    if (!codice.isText()) return false;
    // The code as stored, by the layout's one reading (the judge refuses any other).
    const QString cod = codice.toString();
    char lettera = 0;
    const int n = tracciato::operazioneDi(QStringView(cod), &lettera);
    if (n == 0) return false;
    const int riga = lettera == 'R' ? 0 : 1;
    if (preso_[size_t(riga)][size_t(n)]) {
        if (ripetuta_.isEmpty()) ripetuta_ = cod;
        return false;
    }
    preso_[size_t(riga)][size_t(n)] = true;
    qta_[size_t(riga)][size_t(n)] = quantitaMemorizzata(qta);
    umi_[size_t(riga)][size_t(n)] = umi;
    return true;
}

bool Destinazione::scrivi(Riga &r)
{
    bool ancora = false;
    for (const tracciato::Campo *q : tracciato::slotOperazioni(r.tipo())) {
        const size_t s = q->operazione;
        const bool conLettera = tracciato::letteraDelSlot(r.tipo(), *q) != nullptr;
        // A slot is a quantity and its unit, then (but the last two) its letter.
        if (!qta_[0][s].isZero()) {
            r.quantita(Value(qta_[0][s]), umi_[0][s]);
            r.grezzo("R;");
            qta_[0][s] = Currency();
            if (qta_[1][s] > Currency()) ancora = true;
        } else if (!qta_[1][s].isZero()) {
            r.quantita(Value(qta_[1][s]), umi_[1][s]);
            if (conLettera) r.grezzo("D;");
            qta_[1][s] = Currency();
        } else {
            r.quantita(Value(Currency()), Value(0));
            if (conLettera) r.vuoto();
        }
    }
    return ancora;
}

} // namespace scrittura
