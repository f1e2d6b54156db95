#include "value.h"
#include <cmath>
#include "itformat.h"
#include "dataMemorizzata.h"

namespace {

bool parseItalianNumber(const QString &in, double *out)
{
    const auto d = itfmt::parseNumber(in);
    if (d && out) *out = *d;
    return d.has_value();
}

// The raw value counts ten-thousandths. The sign is taken off first, because a value such as raw
// -5000 has whole part 0 and would lose it: here it gives "-0,5".
QString currencyText(::Currency c)
{
    qint64 raw = c.raw;
    const bool neg = raw < 0;
    quint64 a = neg ? quint64(-raw) : quint64(raw);
    QString s = QString::number(a / 10000);
    quint64 frac = a % 10000;
    if (frac) {
        // The padding keeps zeros after the comma: raw 10500 leaves 500, padded to "0500" and
        // trimmed to "05", so the text is "1,05". A zero fraction never gets here.
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0')) f.chop(1);
        s += ',' + f;
    }
    return neg ? '-' + s : s;
}

QString doubleText(double d)
{
    // The bound keeps the cast within qint64. NaN and the infinities fail the test and take the
    // general path, as does a whole 1e15, which comes out as "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    QString s = QString::number(d, 'g', 15);
    s.replace('.', ',');
    return s;
}

} // namespace

qint64 Value::toLong(bool *ok) const
{
    if (ok) *ok = true;
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Type::Long: return std::get<qint64>(v_);
    // Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    case Type::Double: return qint64(std::nearbyint(std::get<double>(v_)));
    case Type::Currency: {
        qint64 raw = std::get<::Currency>(v_).raw;
        qint64 q = raw / 10000, r = raw % 10000;
        // Division truncates toward zero and the remainder carries the sign, so each side has its
        // own test. Raw 25000 gives q 2, r 5000 and stays 2; raw -35000 gives q -3, r -5000 and
        // becomes -4.
        if (r > 5000 || (r == 5000 && (q % 2) != 0)) ++q;
        else if (r < -5000 || (r == -5000 && (q % 2) != 0)) --q;
        return q;
    }
    case Type::Text: {
        double d = 0;
        if (!parseItalianNumber(std::get<QString>(v_), &d)) { if (ok) *ok = false; return 0; }
        return qint64(std::nearbyint(d));
    }
    // Days counted from 30 December 1899, so 1 January 1900 is 2; the time of day is dropped.
    case Type::Date: return std::get<QDateTime>(v_).date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    }
    return 0;
}

double Value::toDouble(bool *ok) const
{
    if (ok) *ok = true;
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Type::Long: return double(std::get<qint64>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::Currency: return std::get<::Currency>(v_).toDouble();
    case Type::Text: {
        double d = 0;
        if (!parseItalianNumber(std::get<QString>(v_), &d)) { if (ok) *ok = false; return 0; }
        return d;
    }
    case Type::Date: return double(toLong());
    }
    return 0;
}

::Currency Value::toCurrency(bool *ok) const
{
    if (ok) *ok = true;
    switch (type()) {
    case Type::Currency: return std::get<::Currency>(v_);
    case Type::Long: return ::Currency::fromInt(std::get<qint64>(v_));
    case Type::Bool: return ::Currency::fromInt(std::get<bool>(v_) ? -1 : 0);
    case Type::Null: return {};
    case Type::Text: {
        // Exact decimal parse, so "1234,567" is exactly 1234.567.
        const auto c = itfmt::parseCurrency(std::get<QString>(v_));
        if (!c) { if (ok) *ok = false; return {}; }
        return *c;
    }
    // Doubles and dates come here; a date counts as its whole number of days.
    default: return ::Currency::fromDouble(toDouble(ok));
    }
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Null: return false;
    case Type::Bool: return std::get<bool>(v_);
    case Type::Text: {
        const QString s = std::get<QString>(v_).trimmed();
        if (s.compare("true", Qt::CaseInsensitive) == 0 || s.compare("vero", Qt::CaseInsensitive) == 0) return true;
        // "-1" is true by its number; a text that is no number gives 0, hence false.
        return toDouble() != 0;
    }
    case Type::Currency: return std::get<::Currency>(v_).raw != 0;
    default: return toDouble() != 0;
    }
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return QString();
    case Type::Bool: return std::get<bool>(v_) ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case Type::Long: return QString::number(std::get<qint64>(v_));
    case Type::Double: return doubleText(std::get<double>(v_));
    case Type::Currency: return currencyText(std::get<::Currency>(v_));
    case Type::Text: return std::get<QString>(v_);
    case Type::Date: {
        const QDateTime &dt = std::get<QDateTime>(v_);
        // A plain day is stored at midnight, so a moment at exactly midnight is shown as a day
        // too.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    }
    return QString();
}

QDate Value::toDate() const { return toDateTime().date(); }

QDateTime Value::toDateTime() const
{
    if (type() == Type::Date) return std::get<QDateTime>(v_);
    if (type() == Type::Text) {
        // A day as it is typed, or the day of the program a stored date text names (with
        // its time or not), as the one reading of a stored date reads it.
        const QString s = std::get<QString>(v_).trimmed();
        const QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (giornoDelProgramma(d)) return QDateTime(d, QTime(0, 0));
        const DataLetta letta = leggiData(QStringView(s));
        switch (letta.forma) {
        case FormaData::Giorno:
        case FormaData::GiornoEOra:
        // The time in a text is dropped: "2026-03-01T10:30:00" gives midnight of that day, while a
        // value of kind Date keeps its time.
        case FormaData::ConOra: return QDateTime(letta.valore.date(), QTime(0, 0));
        default: return QDateTime();
        }
    }
    return QDateTime();
}

// The variant compares the kind first, so a Long 1 and a Currency 1 are different.
bool Value::operator==(const Value &o) const { return v_ == o.v_; }

void Value::impostaTestoUtf8(const char *p, qsizetype n)
{
    QString *s = std::get_if<QString>(&v_);
    // Writing into a shared text, or past its capacity, would allocate a new buffer, so both are
    // ruled out first.
    if (s && s->isDetached() && s->capacity() >= n) {
        // Plain ASCII, byte for character, into the text's own room.
        bool ascii = true;
        // A byte from 0x80 up belongs to a longer sequence and cannot become one character. The
        // scan finishes before anything is written, and such a text is decoded whole below.
        for (qsizetype i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
        if (ascii) {
            s->resize(n);
            QChar *d = s->data();
            for (qsizetype i = 0; i < n; ++i) d[i] = QChar(char16_t(static_cast<unsigned char>(p[i])));
            return;
        }
    }
    v_ = QString::fromUtf8(p, n);
}

bool interoEsatto(const Value &v, qint64 *n)
{
    switch (v.type()) {
    case Value::Type::Bool: *n = std::get<bool>(v.storage()) ? -1 : 0; return true;
    case Value::Type::Long: *n = std::get<qint64>(v.storage()); return true;
    case Value::Type::Currency: {
        const ::Currency c = std::get<::Currency>(v.storage());
        // Raw 125000 (12.5) leaves 5000 and is refused; raw 120000 gives 12.
        if (c.raw % ::Currency::Scale != 0) return false;
        *n = c.raw / ::Currency::Scale;
        return true;
    }
    case Value::Type::Double: {
        // Within the fixed-point values' range, where every whole real is exact.
        const double d = std::get<double>(v.storage());
        if (!std::isfinite(d) || std::fabs(d) > 9.0e14 || d != std::trunc(d)) return false;
        *n = qint64(d);
        return true;
    }
    default: return false;
    }
}

bool quantitaEsatta(const Value &v, ::Currency *q)
{
    switch (v.type()) {
    case Value::Type::Currency: *q = std::get<::Currency>(v.storage()); return true;
    case Value::Type::Long:
    case Value::Type::Bool: {
        qint64 n = 0;
        // The limit keeps the scaled value within qint64: 9e14 times 10000 is 9e18, just below its
        // maximum of about 9.22e18.
        if (!interoEsatto(v, &n) || n > 900000000000000LL || n < -900000000000000LL) return false;
        *q = ::Currency::fromInt(n);
        return true;
    }
    default: return false;
    }
}
