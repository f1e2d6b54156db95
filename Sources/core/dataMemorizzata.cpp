#include "dataMemorizzata.h"
#include "value.h"

bool giornoDelProgramma(const QDate &giorno)
{
    return giorno.isValid() && giorno.year() >= PrimoAnnoDelleDate && giorno.year() <= UltimoAnnoDelleDate;
}

QString periodoDelleDate()
{
    return QStringLiteral("dal 01/01/%1 al 31/12/%2")
        .arg(PrimoAnnoDelleDate, 4, 10, QLatin1Char('0'))
        .arg(UltimoAnnoDelleDate, 4, 10, QLatin1Char('0'));
}

QString testoDellaData(const QDateTime &dt)
{
    const QDate g = dt.date();
    QString t = QStringLiteral("%1-%2-%3")
                    .arg(g.year(), 4, 10, QLatin1Char('0'))
                    .arg(g.month(), 2, 10, QLatin1Char('0'))
                    .arg(g.day(), 2, 10, QLatin1Char('0'));
    if (dt.time() != QTime(0, 0)) t += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    return t;
}

namespace {

// The reading over the characters of a text, whichever its encoding (the forms read are
// ASCII): `c(i)` is the code of character i, `n` the count.
template <class Car>
DataLetta leggi(int n, Car c)
{
    DataLetta d;
    auto cifre = [&](int da, int quante, int &x) {
        x = 0;
        for (int i = da; i < da + quante; ++i) {
            const int k = c(i);
            if (k < '0' || k > '9') return false;
            x = x * 10 + (k - '0');
        }
        return true;
    };
    bool vuota = true;
    for (int i = 0; i < n && vuota; ++i) {
        const int k = c(i);
        vuota = k == ' ' || (k >= '\t' && k <= '\r');
    }
    if (vuota) {
        d.forma = FormaData::Vuota;
        return d;
    }
    // A day of the calendar at the start: four digits of year, two of month, two of day.
    int a = 0, m = 0, g = 0;
    if (n < 10 || c(4) != '-' || c(7) != '-' || !cifre(0, 4, a) || !cifre(5, 2, m) || !cifre(8, 2, g)) return d;
    const QDate giorno(a, m, g);
    if (!giorno.isValid()) return d;
    const QDateTime mezzanotte(giorno, QTime(0, 0));
    // After the day, nothing; or a time of day: "T" or a blank, then a digit of the hours.
    const bool conOra = n >= 12 && (c(10) == 'T' || c(10) == ' ') && c(11) >= '0' && c(11) <= '9';
    if (n != 10 && !conOra) return d;
    d.valore = mezzanotte;
    if (!giornoDelProgramma(giorno)) {
        d.forma = FormaData::FuoriPeriodo;
        return d;
    }
    if (n == 10) {
        // Midnight of a day the machine's clock skips is no day of the program's form.
        d.forma = mezzanotte.isValid() && mezzanotte.time() == QTime(0, 0) && mezzanotte.date() == giorno ? FormaData::Giorno
                                                                                                          : FormaData::ConOra;
        return d;
    }
    d.forma = FormaData::ConOra;
    // The program's own moment: "yyyy-MM-dd HH:mm:ss", past midnight, as the clock has it.
    int h = 0, mi = 0, s = 0;
    if (n == 19 && c(10) == ' ' && c(13) == ':' && c(16) == ':' && cifre(11, 2, h) && cifre(14, 2, mi) && cifre(17, 2, s)) {
        const QTime ora(h, mi, s);
        if (ora.isValid() && ora != QTime(0, 0)) {
            const QDateTime momento(giorno, ora);
            if (momento.isValid() && momento.date() == giorno && momento.time() == ora) {
                d.forma = FormaData::GiornoEOra;
                d.valore = momento;
            }
        }
    }
    return d;
}

} // namespace

DataLetta leggiData(QByteArrayView utf8)
{
    return leggi(int(utf8.size()), [&](int i) { return int(static_cast<unsigned char>(utf8[i])); });
}

DataLetta leggiData(QStringView testo)
{
    return leggi(int(testo.size()), [&](int i) { return int(testo[i].unicode()); });
}

Value valoreDellaData(QByteArrayView utf8, bool comeMemorizzato)
{
    const DataLetta d = leggiData(utf8);
    if (d.forma == FormaData::Giorno || (!comeMemorizzato && d.forma == FormaData::GiornoEOra)) return Value(d.valore);
    return Value(QString::fromUtf8(utf8.data(), utf8.size()));
}

FormaData formaDellaData(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return FormaData::Vuota;
    case Value::Type::Text: {
        const FormaData f = leggiData(QStringView(v.toString())).forma;
        // A day of the program's moment form is a day with its time, as a day goes.
        return f == FormaData::GiornoEOra ? FormaData::ConOra : f;
    }
    case Value::Type::Date: {
        const QDateTime t = v.toDateTime();
        if (!giornoDelProgramma(t.date())) return t.date().isValid() ? FormaData::FuoriPeriodo : FormaData::NonData;
        return t.time() == QTime(0, 0) ? FormaData::Giorno : FormaData::ConOra;
    }
    default: return FormaData::NonData;
    }
}

QString motivoDellaData(FormaData forma)
{
    switch (forma) {
    case FormaData::Vuota:
    case FormaData::Giorno: return QString();
    case FormaData::GiornoEOra:
    case FormaData::ConOra: return QStringLiteral("ha un'ora del giorno");
    case FormaData::FuoriPeriodo:
        return QStringLiteral("è un giorno fuori dal periodo che il programma legge e scrive (%1)").arg(periodoDelleDate());
    case FormaData::NonData: break;
    }
    return QStringLiteral("non è una data");
}

QString testoComeMemorizzato(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Date: return testoDellaData(v.toDateTime());
    case Value::Type::Double: return QString::number(v.toDouble(), 'g', 15);
    case Value::Type::Bool: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case Value::Type::Currency: return QString::number(v.toCurrency().raw);
    default: return v.toString();
    }
}
