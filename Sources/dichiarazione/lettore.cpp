/*
 * Turns a byte stream into lines, and a line into typed values. An open or a rewind sets the
 * stream at its start; each leggiRiga then replaces the current line and puts the read position
 * after the record type, and the field readers move it on, so they must be called in the layout's
 * order unless setPosizione is used. They all go through campo, and numbers and dates then pass
 * through free functions that answer empty or Null on bad text, which the readers turn into zero,
 * false or a default unit.
 */
#include "lettore.h"
#include <QBuffer>
#include <QDate>
#include <QFile>
#include "fileSicuri.h"
#include "cp1252.h"
#include "dataMemorizzata.h"
#include "itformat.h"
#include "tracciato.h"
#include <algorithm>
#include <climits>
#include <cstring>

namespace lettura {

namespace {

QByteArray togliSpazi(const QByteArray &b)
{
    qsizetype i = 0, j = b.size();
    while (i < j && b.at(i) == ' ') ++i;
    while (j > i && b.at(j - 1) == ' ') --j;
    return b.mid(i, j - i);
}

// Optional sign, digits, at most one "." or "," (and at least one digit).
bool formaNumero(const QByteArray &t)
{
    // A sign or a separator alone is refused, as is an empty text, but "5," and ",5" pass: digits
    // may be missing on one side.
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == '+' || t.at(i) == '-')) ++i;
    int cifre = 0, separatori = 0;
    for (; i < t.size(); ++i) {
        const char c = t.at(i);
        if (c >= '0' && c <= '9') ++cifre;
        else if (c == '.' || c == ',') ++separatori;
        else return false;
    }
    return cifre > 0 && separatori <= 1;
}

QString perParser(const QByteArray &t)
{
    QByteArray b = t;
    // At most one separator is left once formaNumero has accepted the text, so this can only
    // change the decimal mark: "12.5" becomes "12,5".
    b.replace('.', ',');
    return QString::fromLatin1(b);
}

} // namespace

namespace {
// The file's own numbers ("0001234,500", "00042", "-5"): an optional minus, 1 to 14
// digits, then optionally a separator and 1 to 4 digits, read exactly without going
// through text. False for anything else, which the general reader takes.
bool numeroSemplice(const QByteArray &t, qint64 &intero, qint64 &frazione, int &cifreFrazione, bool &negativo)
{
    qsizetype i = 0;
    negativo = i < t.size() && t.at(i) == '-';
    if (negativo) ++i;
    intero = 0;
    frazione = 0;
    cifreFrazione = 0;
    int cifreIntere = 0;
    for (; i < t.size() && t.at(i) >= '0' && t.at(i) <= '9'; ++i, ++cifreIntere) intero = intero * 10 + (t.at(i) - '0');
    // 14 whole digits scaled by 10000 stay below 10^18, so leggiNumero's result fits a qint64.
    if (cifreIntere == 0 || cifreIntere > 14) return false;
    if (i == t.size()) return true;
    if (t.at(i) != ',' && t.at(i) != '.') return false;
    for (++i; i < t.size() && t.at(i) >= '0' && t.at(i) <= '9'; ++i, ++cifreFrazione)
        frazione = frazione * 10 + (t.at(i) - '0');
    // "5," ends here with no fraction digit and is left to the general reader, as is a fifth
    // decimal.
    return i == t.size() && cifreFrazione >= 1 && cifreFrazione <= 4;
}
} // namespace

std::optional<Currency> leggiNumero(const QByteArray &testo)
{
    const QByteArray t = togliSpazi(testo);
    qint64 intero, frazione;
    int cifre;
    bool negativo;
    if (numeroSemplice(t, intero, frazione, cifre, negativo)) {
        static constexpr qint64 scala[] = {10000, 1000, 100, 10, 1};
        // The scale brings the fraction to ten-thousandths: "1234,5" gives 12340000 + 5 × 1000 =
        // 12345000. Without a fraction, frazione is 0 and the factor has no effect.
        const qint64 raw = intero * 10000 + frazione * scala[cifre];
        return Currency::fromRaw(negativo ? -raw : raw);
    }
    if (!formaNumero(t)) return std::nullopt;
    return itfmt::parseCurrency(perParser(t), false);
}

std::optional<qint32> leggiIntero(const QByteArray &testo)
{
    const QByteArray t = togliSpazi(testo);
    qint64 intero, frazione;
    int cifre;
    bool negativo;
    // Nine digits fit a qint32 whatever the sign; larger numbers and those with decimals go to the
    // parser below.
    if (numeroSemplice(t, intero, frazione, cifre, negativo) && cifre == 0 && intero <= 999999999)
        return qint32(negativo ? -intero : intero);
    if (!formaNumero(t)) return std::nullopt;
    return itfmt::parseInt(perParser(t), false);
}

Value dataDaTesto(const QByteArray &testo)
{
    const QByteArray t = togliSpazi(testo);
    if (t.size() != tracciato::LarghezzaData || t == QByteArray(tracciato::LarghezzaData, '0') || !formaNumero(t)) return Value();
    using tracciato::CifreAnnoData, tracciato::CifreMeseData, tracciato::CifreGiornoData;
    // The whole text has passed formaNumero, yet a part of it may still fail by itself, such as a
    // lone separator; each part is therefore tested again.
    const auto a = leggiIntero(t.left(CifreAnnoData)), m = leggiIntero(t.mid(CifreAnnoData, CifreMeseData)),
               g = leggiIntero(t.mid(CifreAnnoData + CifreMeseData, CifreGiornoData));
    if (!a || !m || !g || *a < PrimoAnnoDelleDate || *a > UltimoAnnoDelleDate) return Value();
    // Carry-over: month 13 is January of the next year, day 0 the last of the month before.
    QDate d = QDate(*a, 1, 1).addMonths(*m - 1);
    if (!d.isValid()) return Value();
    d = d.addDays(*g - 1);
    // Tested after the carry-over, which can move a day out of the year range already checked:
    // month 13 of the last year lands in the next.
    if (!giornoDelProgramma(d)) return Value();
    return Value(d);
}

bool Lettore::apriFile(const QString &percorso)
{
    chiudiFile();
    motivo_.clear();
    if (percorso.isEmpty()) return false;
    auto f = std::make_unique<QFile>();
    // The device becomes dev_ only once open, so a refusal leaves the reader closed, with the
    // reason in motivo_.
    if (!fileSicuri::apriIngresso(*f, percorso, &motivo_)) return false;
    dev_ = std::move(f);
    fine_ = false;
    numero_ = 0;
    return true;
}

bool Lettore::apriDati(const QByteArray &dati)
{
    chiudiFile();
    auto b = std::make_unique<QBuffer>();
    b->setData(dati);
    if (!b->open(QIODevice::ReadOnly)) return false;
    dev_ = std::move(b);
    fine_ = false;
    numero_ = 0;
    return true;
}

// The current line and its number are kept: only the stream is dropped.
void Lettore::chiudiFile()
{
    if (dev_) dev_->close();
    dev_.reset();
    buffer_.clear();
    inBuffer_ = 0;
    fine_ = true;
}

bool Lettore::riavvolgi()
{
    if (!dev_ || !dev_->isOpen() || !dev_->seek(0)) {
        motivo_ = dev_ ? dev_->errorString() : QString();
        return false;
    }
    // Bytes buffered before the seek would otherwise be served as the start of the file.
    buffer_.clear();
    inBuffer_ = 0;
    fine_ = false;
    riga_.clear();
    lunghezza_ = 0;
    numero_ = 0;
    pos_ = tracciato::posizioneDopoTipo();   // after the record type and its ";"
    return true;
}

int Lettore::prossimoByte()
{
    if (inBuffer_ >= buffer_.size()) {
        if (fine_ || !dev_ || !dev_->isOpen()) return -1;
        buffer_ = dev_->read(64 * 1024);
        inBuffer_ = 0;
        if (buffer_.isEmpty()) {
            fine_ = true;
            return -1;
        }
    }
    // The unsigned cast keeps byte 0xFF at 255, distinct from the -1 of the end.
    return static_cast<unsigned char>(buffer_.at(inBuffer_++));
}

QByteArray Lettore::leggiRiga()
{
    riga_.clear();
    lunghezza_ = 0;
    int c = prossimoByte();
    if (c < 0) return {};
    // A line too short to have a type is counted too, while the end of the file is not, though
    // both return empty.
    ++numero_;
    --inBuffer_;   // the first byte is read again with its run
    for (;;) {
        if (inBuffer_ >= buffer_.size()) {
            c = prossimoByte();
            // The end of the file closes a last line that has no CR.
            if (c < 0) break;
            --inBuffer_;
        }
        // The run up to the CR, or to the end of what is buffered, at once.
        const char *inizio = buffer_.constData() + inBuffer_;
        const qsizetype resto = buffer_.size() - inBuffer_;
        const char *cr = static_cast<const char *>(std::memchr(inizio, '\r', size_t(resto)));
        const qsizetype n = cr ? cr - inizio : resto;
        // The kept part stops at the limit while the length goes on: with 500 bytes kept, a run of
        // 40 adds 12 and the length becomes 540.
        if (lunghezza_ < LunghezzaMassima) riga_.append(inizio, std::min<qsizetype>(n, LunghezzaMassima - lunghezza_));
        lunghezza_ = int(std::min<qint64>(qint64(lunghezza_) + n, INT_MAX));
        inBuffer_ += n;
        if (cr) {
            c = '\r';
            ++inBuffer_;
            break;
        }
    }
    if (c == '\r') {
        // CR LF: the LF belongs to the terminator.
        if (inBuffer_ >= buffer_.size()) {
            // The CR was the last byte buffered, so the next block must be read to see whether an
            // LF follows; any other byte is put back for the next line.
            const int n = prossimoByte();
            if (n >= 0 && n != '\n') --inBuffer_;
        } else if (buffer_.at(inBuffer_) == '\n') {
            ++inBuffer_;
        }
    }
    // The record type and its ";": the first field starts after them.
    if (lunghezza_ < tracciato::posizioneDopoTipo()) return {};
    pos_ = tracciato::posizioneDopoTipo();
    return riga_.left(tracciato::LarghezzaTipo);
}

void Lettore::impostaRiga(const QByteArray &riga)
{
    riga_ = riga.left(LunghezzaMassima);
    lunghezza_ = int(qMin<qsizetype>(riga.size(), INT_MAX));
    pos_ = tracciato::posizioneDopoTipo();   // after the record type and its ";"
}

QByteArray Lettore::grezzo(int posizione, int larghezza) const
{
    // Positions count from 1; a field running past the end of the kept line is cut short by mid.
    if (posizione < 1 || larghezza <= 0 || posizione > riga_.size()) return {};
    return riga_.mid(posizione - 1, larghezza);
}

QByteArray Lettore::campo(int larghezza)
{
    QByteArray b;
    if (pos_ >= 1 && larghezza > 0 && pos_ <= riga_.size()) {
        // Blanks on both sides dropped (the layout's rule of what a field gives back)
        // before the one copy.
        const qsizetype i = pos_ - 1, j = std::min<qsizetype>(riga_.size(), qsizetype(pos_) - 1 + larghezza);
        b = tracciato::testoRiletto(QByteArrayView(riga_.constData() + i, j - i)).toByteArray();
    }
    // The position advances even when nothing was there to read: from 4, a field of width 5 leaves
    // it at 10. The sum is made in 64 bits and capped, so it cannot overflow an int.
    const qint64 p = qint64(pos_) + qMax(larghezza, 0) + 1;
    pos_ = int(qMin<qint64>(p, INT_MAX / 2));
    return b;
}

QString Lettore::leggiTesto(int larghezza) { return fromCp1252(campo(larghezza)); }

Value Lettore::leggiTestoNull(int larghezza)
{
    const QString t = leggiTesto(larghezza);
    return t.isEmpty() ? Value() : Value(t);
}

// A blank or unreadable field gives 0, so callers cannot tell it from a written zero.
qint32 Lettore::leggiLong(int larghezza) { return leggiIntero(campo(larghezza)).value_or(0); }

Currency Lettore::leggiValuta(int larghezza) { return leggiNumero(campo(larghezza)).value_or(Currency()); }

bool Lettore::leggiBool()
{
    const auto n = leggiNumero(campo(tracciato::LarghezzaFlag));
    // Compared on the scaled value, so "0,5" is true as well.
    return n && n->raw != 0;
}

Value Lettore::leggiData() { return dataDaTesto(campo(tracciato::LarghezzaData)); }

Currency Lettore::leggiQta() { return leggiNumero(campo(tracciato::LarghezzaQuantita)).value_or(Currency()); }

int Lettore::leggiUmi()
{
    const auto n = leggiIntero(campo(tracciato::LarghezzaUnita));
    // Whatever is not 2, blanks included, is read as unit 1.
    return n && *n == 2 ? 2 : 1;
}

} // namespace lettura
