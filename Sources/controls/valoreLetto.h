#pragma once
// What a control bound to a column does with the value the window reads there: the one rule
// of every kind of control (an entry field of text, date, whole number or quantity, a unit
// box, a list of codes, a Yes/No check box or group of options, a grid's cell).
//
// The control keeps the value as it was read and hands it back as it is until the user types
// or chooses another: a save of the window's other fields writes nothing for it
// (Recordset::setField), whatever the column holds (an empty text and Null, blanks, a unit 3,
// a text where a number goes). A value the control cannot show as one of its own (a text in a
// quantity, a number with more decimals than the field shows, a unit or a code its list lacks,
// Null where it would show 0 or an entry, a Yes/No that is no number) is also shown as it is
// stored, marked as not understood (the colour of slxText::coloreTenuto and a tool tip that
// says why, spiegazione), and is no empty field for a required check (blanks alone and Null
// are). Null is shown empty. The tool tip says that the verification tells the value only
// where it does (segnalatoDallaVerifica).
#include "value.h"
#include <QString>

class QWidget;

// The kinds of value a control shows as its own.
enum class GenereValore {
    Testo,      // any text (a number or a date in a text column is shown as its text)
    Data,       // a day of the program (dataMemorizzata.h)
    Intero,     // a whole number (interoEsatto)
    Quantita,   // a quantity with no more decimals than the field shows (quantitaEsatta; a
                // real too, the number field's own value)
    Unita,      // 1 "Kg" or 2 "t"
    Codice,     // a code of the control's list (the control judges it)
    SiNo,       // a Yes/No: a whole number, any one but 0 a yes
    Comune,     // a place of the list of municipalities, by its province and municipality
                // codes (two columns: comboCom)
};

// Why a control of kind `genere` cannot show `v` as one of its own values; "" when it can.
// Null is the empty value of a text and a date; for the other kinds it is motivoVuoto.
// `decimali`: the decimals a quantity field shows. A code (Codice) is judged by its list:
// here only Null and a value that is no whole number or text are told.
QString motivoNonProprio(GenereValore genere, const Value &v, int decimali = 3);
// How a value held is shown: as the file stores it (testoComeMemorizzato), a quantity with
// all its decimals ("1,2345"); Null empty.
QString testoTenuto(const Value &v);
// The reason given for Null where the control would show 0 or an entry.
extern const QString motivoVuoto;
// What the user does to replace a value held, by kind: the end of the tool tip's sentence.
QString comeSostituire(GenereValore genere);
// Whether the verification tells a value held as read by a control of kind `genere`: the
// one judge of a stored value (giudice.h) refuses it, asked with the form the file gives
// the kind (a day, a whole number, a quantity, a yes/no; a unit beside the quantity
// `accanto`, which it judges only beside a quantity other than 0); a code no entry of the
// list has, and a place the list of municipalities lacks, are refused by the verification's
// lists and rules. Null is told only where the judge refuses it (a unit beside a quantity).
bool segnalatoDallaVerifica(GenereValore genere, const Value &letto, const Value &accanto = Value());
// The one tool tip of a value held as read: the value as stored (a text quoted), why it is not
// shown as the control's own, that a save leaves it, that the verification tells it where it
// does (segnalatoDallaVerifica, a unit beside the quantity `accanto`) and how to replace it.
QString spiegazioneTenuto(const Value &letto, const QString &motivo, GenereValore genere, const Value &accanto = Value());
// The same of a place of the municipality box held as read (its province and municipality
// codes as stored); `verificato`: the row is one the verification reads (a declaration's, the
// registered user's; not a firm of the register).
QString spiegazioneLuogo(const Value &prv, const Value &com, const QString &motivo, bool verificato);
// How a place held is shown in the box: each code as stored, a whole number from 0 to 999 in
// its three digits ("999 007"), Null as "-".
QString testoLuogo(const Value &prv, const Value &com);
// Why a place (its province and municipality codes as stored) is none of the list's, when the
// list has no row for it (`nellElenco` false); "" for a place of the list and for none
// (regole::luogoVuoto).
QString motivoLuogo(const Value &prv, const Value &com, bool nellElenco);
// The province and municipality codes of a place of the list: each a whole number from 1 to
// 999 (as the verification reads them); false for any other pair.
bool codiciLuogo(const Value &prv, const Value &com, qint64 *p, qint64 *c);

// The state a bound control keeps of the value the window gave it.
class ValoreLetto {
public:
    // The window wrote the control: `v` as it was read; `motivo` why the control cannot show
    // it as its own ("" when it can).
    void leggi(const Value &v, const QString &motivo);
    // The user's value (typed or chosen, and taken in) replaces it; so does the control's own
    // value of a kind set afresh.
    void sostituisci();
    // The control hands back the value as it was read.
    bool comeLetto() const { return comeLetto_; }
    // ... and it is none of the control's own: shown as stored, marked.
    bool tenuto() const { return comeLetto_ && !motivo_.isEmpty(); }
    const Value &letto() const { return letto_; }
    const QString &motivo() const { return motivo_; }
    // The value held as the control shows it: as stored (testoComeMemorizzato), Null empty.
    QString testo() const;
    // A value held that is no value: Null, or blanks alone.
    bool vuoto() const;

private:
    Value letto_;
    QString motivo_;
    bool comeLetto_ = false;
};

// Marks `w` (and its inner box `interno`, when given) as showing a value held as read, or
// takes the mark away: the text in slxText::coloreTenuto, the tool tip `spiegazione` ("":
// no mark, the control's own colour and no tool tip).
void segnaComeTenuto(QWidget *w, const QString &spiegazione, QWidget *interno = nullptr);
