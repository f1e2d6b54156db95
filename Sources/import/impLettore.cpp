/*
 * Turns a stream of CR-terminated lines into typed fields. leggiRiga loads one line and returns
 * its two-byte type, leaving the position at column 4; each read method then takes a field of
 * fixed width through campo, which also steps over the separator. Positions count from 1, and the
 * order of the reads decides which column each one gets. A blank, malformed or absent field gives
 * an empty or default value, never an error.
 */
#include "impLettore.h"
#include <QBuffer>
#include <QDate>
#include <QFile>
#include "cp1252.h"
#include "itformat.h"

namespace importa {

namespace {

// Strips only the space character; a tab stays and makes a number malformed.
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

// Both separators become a comma, so "1.234" is one unit and 234 thousandths, not a thousand.
QString perParser(const QByteArray &t)
{
    QByteArray b = t;
    b.replace('.', ',');
    return QString::fromLatin1(b);
}

} // namespace

// Empty optional for blank or malformed text, which lets a caller tell it from a real zero.
std::optional<Currency> leggiNumero(const QByteArray &testo)
{
    const QByteArray t = togliSpazi(testo);
    if (!formaNumero(t)) return std::nullopt;
    return itfmt::parseCurrency(perParser(t), false);
}

std::optional<qint32> leggiIntero(const QByteArray &testo)
{
    const QByteArray t = togliSpazi(testo);
    if (!formaNumero(t)) return std::nullopt;
    return itfmt::parseInt(perParser(t), false);
}

Value dataDaTesto(const QByteArray &testo)
{
    const QByteArray t = togliSpazi(testo);
    if (t == "00000000" || t.size() != 8 || !formaNumero(t)) return Value();
    const auto a = leggiIntero(t.left(4)), m = leggiIntero(t.mid(4, 2)), g = leggiIntero(t.mid(6, 2));
    if (!a || !m || !g || *a < 100 || *a > 9999) return Value();
    // Carry-over: month 13 is January of the next year, day 0 the last of the month before.
    QDate d = QDate(*a, 1, 1).addMonths(*m - 1);
    if (!d.isValid()) return Value();
    // With "20240300" the first of March plus -1 days gives 29 February 2024. Month 00 works
    // likewise: "20240015" gives 15 December 2023. The year is tested again because the carry can
    // leave the range, as "99991301" does.
    d = d.addDays(*g - 1);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) return Value();
    return Value(d);
}

bool Lettore::apriFile(const QString &percorso)
{
    // Closing first means that a failed open leaves the reader closed, not on the old source.
    chiudiFile();
    if (percorso.isEmpty()) return false;
    auto f = std::make_unique<QFile>(percorso);
    if (!f->open(QIODevice::ReadOnly)) return false;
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

// Leaves numero_ and the last line as they are, so the line number can still be read after
// closing.
void Lettore::chiudiFile()
{
    if (dev_) dev_->close();
    dev_.reset();
    buffer_.clear();
    inBuffer_ = 0;
    fine_ = true;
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
    // The unsigned cast keeps byte 0xFF at 255, distinct from the -1 that marks the end.
    return static_cast<unsigned char>(buffer_.at(inBuffer_++));
}

// Returns an empty type both at the end of the data and for a line shorter than 4 bytes, though
// the latter is still counted in numero_. Bytes beyond LunghezzaMassima are counted in lunghezza_
// but not kept. A lone LF does not end a line.
QByteArray Lettore::leggiRiga()
{
    riga_.clear();
    lunghezza_ = 0;
    int c = prossimoByte();
    if (c < 0) return {};
    ++numero_;
    while (c >= 0 && c != '\r') {
        if (lunghezza_ < LunghezzaMassima) riga_.append(char(c));
        if (lunghezza_ < INT_MAX) ++lunghezza_;
        c = prossimoByte();
    }
    if (c == '\r') {
        // CR LF: the LF belongs to the terminator.
        if (inBuffer_ >= buffer_.size()) {
            // The CR was the last byte of the block, so the next block must be loaded to look for
            // the LF. Any other byte is the first of that new block and can be put back by
            // stepping the index down.
            const int n = prossimoByte();
            if (n >= 0 && n != '\n') --inBuffer_;
        } else if (buffer_.at(inBuffer_) == '\n') {
            ++inBuffer_;
        }
    }
    if (lunghezza_ < 4) return {};
    pos_ = 4;
    return riga_.left(2);
}

void Lettore::impostaRiga(const QByteArray &riga)
{
    riga_ = riga.left(LunghezzaMassima);
    lunghezza_ = int(qMin<qsizetype>(riga.size(), INT_MAX));
    pos_ = 4;
}

QByteArray Lettore::grezzo(int posizione, int larghezza) const
{
    if (posizione < 1 || larghezza <= 0 || posizione > riga_.size()) return {};
    return riga_.mid(posizione - 1, larghezza);
}

// Width 6 at position 42 takes columns 42 to 47 and moves to 49. The position advances even past
// the end of a short line, so later fields read as blank; the cap prevents overflow.
QByteArray Lettore::campo(int larghezza)
{
    const QByteArray b = grezzo(pos_, larghezza);
    const qint64 p = qint64(pos_) + qMax(larghezza, 0) + 1;
    pos_ = int(qMin<qint64>(p, INT_MAX / 2));
    return togliSpazi(b);
}

QString Lettore::leggiTesto(int larghezza) { return fromCp1252(campo(larghezza)); }

Value Lettore::leggiTestoNull(int larghezza)
{
    const QString t = leggiTesto(larghezza);
    return t.isEmpty() ? Value() : Value(t);
}

qint32 Lettore::leggiLong(int larghezza) { return leggiIntero(campo(larghezza)).value_or(0); }

Currency Lettore::leggiValuta(int larghezza) { return leggiNumero(campo(larghezza)).value_or(Currency()); }

// Any non-zero number counts as true, not only 1.
bool Lettore::leggiBool()
{
    const auto n = leggiNumero(campo(1));
    return n && n->raw != 0;
}

Value Lettore::leggiData() { return dataDaTesto(campo(8)); }

Currency Lettore::leggiQta() { return leggiNumero(campo(11)).value_or(Currency()); }

// Always 1 or 2: blank, malformed or other digits fall back to 1.
int Lettore::leggiUmi()
{
    const auto n = leggiIntero(campo(1));
    return n && *n == 2 ? 2 : 1;
}

} // namespace importa
