#pragma once
// A database value as the windows see it: Null is a value of its own, distinct from
// the empty text. Numbers keep their kind: whole numbers, doubles and exact
// fixed-point quantities (Currency, 4 decimals).
#include <QString>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <type_traits>
#include <variant>
#include "currency.h"

class Value {
public:
    enum class Type { Null, Bool, Long, Double, Currency, Text, Date };

    Value() = default;                       // Null
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(qint64(i)) {}
    Value(long i) : v_(qint64(i)) {}
    Value(long long i) : v_(qint64(i)) {}
    Value(unsigned i) : v_(qint64(i)) {}
    Value(double d) : v_(d) {}
    Value(::Currency c) : v_(c) {}
    Value(const QString &s) : v_(s) {}
    Value(const char *s) : v_(QString::fromUtf8(s)) {}
    Value(const QDate &d) : v_(d.isValid() ? Storage(QDateTime(d, QTime(0, 0))) : Storage()) {}
    Value(const QDateTime &d) : v_(d.isValid() ? Storage(d) : Storage()) {}

    static Value null() { return Value(); }

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    bool isNumeric() const { auto t = type(); return t == Type::Bool || t == Type::Long || t == Type::Double || t == Type::Currency; }
    bool isText() const { return type() == Type::Text; }

    // Conversions, with the rules the program applies everywhere:
    // toLong rounds half to even (CLng); Null gives 0; text is parsed as an Italian number
    // ("1.234,5") and gives 0 when it is not one (check with toLongOk).
    qint64 toLong(bool *ok = nullptr) const;
    double toDouble(bool *ok = nullptr) const;
    ::Currency toCurrency(bool *ok = nullptr) const;
    bool toBool() const;                     // any non-zero number is true; "True"/"-1" texts too
    QString toString() const;                // Null → ""; numbers with Italian decimal comma, no grouping; dates dd/mm/yyyy
    // A date's day; of a text, the day of the program typed as dd/mm/yyyy or named by a
    // stored date text (leggiData, dataMemorizzata.h: "2026-03-01", "2026-03-01T10:30:00");
    // else invalid.
    QDate toDate() const;
    QDateTime toDateTime() const;

    // Becomes the text of `n` bytes of UTF-8 at `p`, into the text it holds when it holds
    // one of its own (no other value shares it) of room enough: a long run that reads row
    // after row into the same values allocates nothing for a plain text.
    void impostaTestoUtf8(const char *p, qsizetype n);
    // Becomes Null, or the number `x` (a yes/no, a whole number, a real, a quantity), in
    // place when it holds a number of the same kind already: the same long runs.
    void svuota()
    {
        if (v_.index() != 0) v_.template emplace<std::monostate>();
    }
    template <class T>
    void imposta(T x)
    {
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, qint64> || std::is_same_v<T, double> ||
                      std::is_same_v<T, ::Currency>);
        if (T *p = std::get_if<T>(&v_)) *p = x;
        else v_.template emplace<T>(x);
    }

    // Same type and same content (Null equals Null here; this is not SQL's comparison).
    bool operator==(const Value &o) const;
    bool operator!=(const Value &o) const { return !(*this == o); }

private:
    using Storage = std::variant<std::monostate, bool, qint64, double, ::Currency, QString, QDateTime>;
    Storage v_;
    template <typename T> friend const T *valueGet(const Value &);
public:
    const Storage &storage() const { return v_; }
};

using Params = QList<Value>;

// The one rule of a stored whole number, exact: a whole number, a yes/no (-1 for yes, as
// stored), a fixed-point value without a fraction, or a real that is exactly whole within
// the range of the fixed-point values; false (and *n untouched) for Null, a text, a date or
// a number with a fraction. A value is never rounded into a whole number: 4.5 is no kind
// of module and 12.5 no count of months.
bool interoEsatto(const Value &v, qint64 *n);
// The same with Null counting as 0 (a column the file writes as 0 when empty).
inline bool interoONullo(const Value &v, qint64 *n)
{
    if (v.isNull()) {
        *n = 0;
        return true;
    }
    return interoEsatto(v, n);
}

// The one rule of a stored quantity, exact, which every reader of a quantity column asks (the
// windows' fields and cells, the verification's sums, the judge of what the file can hold, the
// writer): a fixed-point value, as the program stores a quantity, or a whole number (a yes/no
// as interoEsatto reads it); false (and *q untouched) for Null, a real, a date and any text,
// however it is written ("12600,25", " 12,5", "abc"). A text is never read into a quantity:
// another tool's text is a value of its own, the same for all of them, kept as it is stored.
bool quantitaEsatta(const Value &v, ::Currency *q);
// The same with Null counting as 0 (no quantity stored).
inline bool quantitaONulla(const Value &v, ::Currency *q)
{
    if (v.isNull()) {
        *q = {};
        return true;
    }
    return quantitaEsatta(v, q);
}

// Null-safe helpers used everywhere.
inline bool isNull(const Value &v) { return v.isNull(); }
