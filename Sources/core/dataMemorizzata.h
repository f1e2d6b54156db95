#pragma once
// A date as the program's files keep it: the days the program reads and writes, the one
// writing of a date into a column, and the one reading of what a date column holds, which
// every reader asks (the recordsets and the statements of the long runs through columnValue,
// the declaration's model, the judge of what the file can hold, the windows' fields).
//
// The program stores a day as "yyyy-MM-dd" and a moment (the log of the exports) as
// "yyyy-MM-dd HH:mm:ss". Anything else a date column holds was stored by another tool: a day
// with a time of day in another form ("2026-03-01T10:30:00", "2026-03-01 00:00:00"), a day
// that does not exist, blanks around a day, a number. Read as it is stored, it is never
// taken for a day, so that what shows it or writes it back keeps it as it is.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QByteArrayView>
#include "itformat.h"

class Value;

// The days the program reads, shows, writes into its file and imports back: from 01/01 of
// itfmt::primoAnnoDelleDate to 31/12 of itfmt::ultimoAnnoDelleDate (a day typed in a window,
// a day of the file, a day stored), the one statement of them. A calendar day outside them is
// kept as it is stored and told as such.
constexpr int PrimoAnnoDelleDate = itfmt::primoAnnoDelleDate;
constexpr int UltimoAnnoDelleDate = itfmt::ultimoAnnoDelleDate;
bool giornoDelProgramma(const QDate &giorno);
// "dal 01/01/0100 al 31/12/9999": the days above, as a finding names them.
QString periodoDelleDate();

// A date as the program stores it: "yyyy-MM-dd" for a day (midnight), "yyyy-MM-dd HH:mm:ss"
// for a moment.
QString testoDellaData(const QDateTime &dt);

// What a stored date text is.
enum class FormaData {
    Vuota,          // nothing, or blanks alone: no date
    Giorno,         // "yyyy-MM-dd", a day of the program: the program's own form of a day
    GiornoEOra,     // "yyyy-MM-dd HH:mm:ss", a time of day other than midnight: the program's
                    // own form of a moment
    ConOra,         // a day of the program followed by a time of day in any other form ("T",
                    // midnight written out, fractions of a second, a zone)
    FuoriPeriodo,   // a day of the calendar outside the program's days ("0001-01-01"), with or
                    // without a time
    NonData,        // anything else: a day that does not exist, text around a day, a number
};

struct DataLetta {
    FormaData forma = FormaData::NonData;
    // Giorno: the day at midnight; GiornoEOra: the moment; ConOra and FuoriPeriodo: the day
    // it names, at midnight; otherwise invalid.
    QDateTime valore;
};

// The one reading of a stored date text (UTF-8, or a text): what it is, and the day it names.
// A day and a moment of the program's own forms are read only when they come back as the
// same text (testoDellaData), so that a value read as a date is written back as it was.
DataLetta leggiData(QByteArrayView utf8);
DataLetta leggiData(QStringView testo);

// The value a date column gives for the stored text `utf8`: a day of the program as a date;
// anything else as the text it is. `comeMemorizzato`: as the checks of what the file can hold
// see it, a day alone (the file carries no time of day); otherwise, as the windows and the
// long runs read it, a moment of the program's own form too.
Value valoreDellaData(QByteArrayView utf8, bool comeMemorizzato);

// What any value is as a day of a date column (a date, a text, a number): Giorno only for a
// day of the program at midnight (a date, or the text of one); a date with a time of day
// is ConOra, a date outside the program's days FuoriPeriodo, a number NonData, Null Vuota.
FormaData formaDellaData(const Value &v);

// Why a value of a date column is no day of the program, the end of a sentence about it:
// "non è una data", "ha un'ora del giorno", "è un giorno fuori dal periodo ..."; empty for
// a day of the program and for no date.
QString motivoDellaData(FormaData forma);

// The value as the database keeps it, written out: a text as it is, a date as
// testoDellaData, a real with 15 significant digits, a whole number as its digits.
QString testoComeMemorizzato(const Value &v);
