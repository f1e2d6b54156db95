#include "slxTextEngine.h"
#include <utility>
#include "cp1252.h"
#include "dataMemorizzata.h"
#include "itformat.h"
#include "msgservice.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include "vb.h"

#include <cmath>
#include <limits>

const QString slxTextEngine::emptyDateMask = QStringLiteral("  /  /    ");
const QString slxTextEngine::defaultMsgRequired = QStringLiteral("Attenzione, campo richiesto!");

namespace {

int kindOf(int controlType)
{
    if (controlType > 4) return slxTextEngine::Decimale;
    if (controlType < 0) return slxTextEngine::Testo;
    return controlType;
}

bool isNumberKind(int k) { return k >= slxTextEngine::Intero; }

// A number typed or pasted into a number field, "," or "." as the decimal
// point: an optional sign, digits, at most one point; the reading stops at
// the first other character (the second point included).
QString pointNotationPrefix(const QString &t)
{
    QString s = t;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    QString out;
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) out += s[i++];
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) out += c;
        else if (c == QLatin1Char('.') && !point) { point = true; out += c; }
        else break;
    }
    return out;
}

// Loose test of "numeric" for a number field's text under the Italian
// settings: a sign, digits, "," and "." in any order, at least one digit.
bool looksNumeric(const QString &t)
{
    bool digit = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) digit = true;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.')) continue;
        else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0) continue;
        else return false;
    }
    return digit;
}

// Reads the point-notation prefix exactly (Currency) or as a double.
Currency readCurrency(const QString &t)
{
    QString p = pointNotationPrefix(t);
    p.replace(QLatin1Char('.'), QLatin1Char(','));
    if (p.endsWith(QLatin1Char(','))) p.chop(1);
    if (p.isEmpty() || p == QLatin1String("-") || p == QLatin1String("+")) return {};
    if (p.startsWith(QLatin1Char(',')) || p.startsWith(QLatin1String("-,")) || p.startsWith(QLatin1String("+,")))
        p.insert(p.indexOf(QLatin1Char(',')), QLatin1Char('0'));
    const auto c = itfmt::parseCurrency(p, false);
    return c ? *c : Currency{};
}

double readDouble(const QString &t)
{
    const QString p = pointNotationPrefix(t);
    bool ok = false;
    const double d = p.toDouble(&ok); // point notation, C locale
    if (ok) return d;
    QString q = p;
    if (q.endsWith(QLatin1Char('.'))) q.chop(1);
    const double d2 = q.toDouble(&ok);
    return ok ? d2 : 0.0;
}

// Value comparison for the changed test: numbers by value whatever their kind
// (an integer 5 equals the currency 5), dates by date, texts exactly.
bool sameValue(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isNumeric() && b.isNumeric()) {
        if (a.type() == Value::Type::Double || b.type() == Value::Type::Double)
            return a.toDouble() == b.toDouble();
        return a.toCurrency() == b.toCurrency();
    }
    if (a.type() == Value::Type::Date && b.type() == Value::Type::Date) return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString() && a.type() == b.type();
}

// A multi-line box knows one line break: CR LF and a lone CR become LF.
QString oneBreak(const QString &t)
{
    if (!t.contains(QLatin1Char('\r'))) return t;
    QString r = t;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return r;
}

} // namespace

slxTextEngine::slxTextEngine()
{
    currencyChar_ = itfmt::euroSymbol;
    // Information box titled with the program's caption; the focus goes back
    // to the control that had it.
    showRequiredMessage = [](const QString &msg) { showMsg(msg, vbOKOnly + vbInformation); };
    computeFormats();
}

// ---------------------------------------------------------------- properties

void slxTextEngine::setControlType(int k)
{
    controlType_ = k;
    // The kind's own blank value, no value given.
    lettura_.sostituisci();
    switch (kindOf(k)) {
    case Data: value_ = Value(); break;
    case Intero: decDigits_ = 0; value_ = Value(0); break;
    case Valuta: decDigits_ = 2; value_ = Value(Currency{}); break;
    case Decimale: value_ = Value(0.0); break;
    default: value_ = Value(); break;
    }
    computeFormats();
    oldValue = value_;
}

void slxTextEngine::setIntDigits(int n)
{
    intDigits_ = n;
    computeFormats();
    if (isNumberKind(kindOf(controlType_)) && !hasFocus_) { settingValue_ = true; setText(displayText()); settingValue_ = false; }
}

void slxTextEngine::setDecDigits(int n)
{
    const int k = kindOf(controlType_);
    if (k == Intero || k == Valuta) return;
    decDigits_ = n;
    computeFormats();
    if (isNumberKind(k) && !hasFocus_) { settingValue_ = true; setText(displayText()); settingValue_ = false; }
}

void slxTextEngine::setNegativeNumbers(bool b) { negative_ = b; computeFormats(); }

void slxTextEngine::setShowThouSep(bool b)
{
    showThouSep_ = b;
    computeFormats();
    if (isNumberKind(kindOf(controlType_)) && !hasFocus_) { settingValue_ = true; setText(displayText()); settingValue_ = false; }
}

void slxTextEngine::setShowZero(bool b)
{
    showZero_ = b;
    computeFormats();
    if (isNumberKind(kindOf(controlType_)) && !hasFocus_) { settingValue_ = true; setText(displayText()); settingValue_ = false; }
}

void slxTextEngine::setDateFormat(int f)
{
    dateFormat_ = f;
    computeFormats();
    if (kindOf(controlType_) == Data && !hasFocus_) { settingValue_ = true; setText(displayText()); settingValue_ = false; }
}

void slxTextEngine::computeFormats()
{
    const int k = kindOf(controlType_);
    if (k == Data) {
        displayFormat_ = dateFormat_ == 0 ? QStringLiteral("Short Date")
                       : dateFormat_ == 2 ? QStringLiteral("Long Date") : QStringLiteral("Medium Date");
        return;
    }
    if (!isNumberKind(k)) return;
    const QString intPattern = showThouSep_ ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decDigits_ <= 0) {
        displayFormat_ = intPattern;
        editFormat_ = QStringLiteral("0");
        editLength_ = intDigits_;
    } else {
        const QString zeros(decDigits_, QLatin1Char('0'));
        displayFormat_ = intPattern + QLatin1Char('.') + zeros;
        editFormat_ = QStringLiteral("0.") + zeros;
        editLength_ = intDigits_ + decDigits_ + 1;
    }
    if (negative_) ++editLength_;
}

// --------------------------------------------------------------------- value

void slxTextEngine::setValue(const Value &v)
{
    settingValue_ = true;
    const int k = kindOf(controlType_);
    bool ok = true;
    switch (k) {
    case Testo:
        if (v.isNull() || (v.isText() && v.toString().isEmpty())) value_ = Value();
        else value_ = Value(v.toString());
        break;
    case Data:
        if (v.type() == Value::Type::Date) value_ = Value(v.toDate());
        else if (v.isText()) {
            const QDate d = itfmt::parseDate(v.toString().trimmed());
            value_ = d.isValid() ? Value(d) : Value();
        } else value_ = Value();
        break;
    case Intero: {
        if (v.isNull() || v.type() == Value::Type::Date) { value_ = Value(0); break; }
        double d = v.toDouble(&ok);
        if (!ok || std::isnan(d)) { value_ = Value(0); break; }
        value_ = Value(int(vb::CLng(d)));
        break;
    }
    case Valuta: {
        if (v.isNull() || v.type() == Value::Type::Date) { value_ = Value(Currency{}); break; }
        const Currency c = v.toCurrency(&ok);
        value_ = ok ? Value(c) : Value(Currency{});
        break;
    }
    default: {
        if (v.isNull() || v.type() == Value::Type::Date) { value_ = Value(0.0); break; }
        const double d = v.toDouble(&ok);
        value_ = ok ? Value(d) : Value(0.0);
        break;
    }
    }
    tieni(v);
    if (hasFocus_) {
        setText(editText());
        selectAll();
    } else {
        setText(displayText());
    }
    oldValue = value_;
    requiredWarned_ = false;
    pendingValid_ = false;
    restorePending_ = false;
    ++scritture_;
    // A value written while the focus is in another window (a pick list) is edited in
    // its own edit form when the focus comes back, not in the text kept from before.
    if (!hasFocus_) keepEditText = false;
    settingValue_ = false;
}

void slxTextEngine::tieni(const Value &v)
{
    lettura_.leggi(v, motivoNonProprio(genere(), v, decDigits_));
}

GenereValore slxTextEngine::genere() const
{
    switch (kindOf(controlType_)) {
    case Testo: return GenereValore::Testo;
    case Data: return GenereValore::Data;
    case Intero: return GenereValore::Intero;
    default: return GenereValore::Quantita;
    }
}

QString slxTextEngine::spiegazioneTenuto() const
{
    if (!lettura_.tenuto()) return QString();
    return ::spiegazioneTenuto(lettura_.letto(), lettura_.motivo(), genere());
}

bool slxTextEngine::isEmpty() const
{
    const int k = kindOf(controlType_);
    // Held as given: empty only when it is no value at all (Null, blanks alone).
    if (lettura_.tenuto()) return lettura_.vuoto();
    if (k == Testo || k == Data) return value_.isNull();
    return value_.toCurrency().isZero() && value_.toDouble() == 0.0;
}

QString slxTextEngine::formatNumber(const QString &pattern) const
{
    const int k = kindOf(controlType_);
    if (k == Valuta) return itfmt::format(value_.toCurrency(), pattern);
    return itfmt::format(value_.toDouble(), pattern);
}

QString slxTextEngine::displayText() const
{
    if (lettura_.tenuto()) return lettura_.testo();
    const int k = kindOf(controlType_);
    if (k == Data) return value_.isNull() ? QString() : itfmt::formatDateNamed(value_.toDate(), dateFormat_ == 0 ? 0 : dateFormat_ == 2 ? 2 : 1);
    if (isNumberKind(k)) {
        if (!showZero_ && isEmpty()) return QString();
        const QString number = formatNumber(displayFormat_);
        if (currencyChar_.isEmpty() || currencyPos_ == 0) return number;
        if (currencyPos_ == 1) return currencyChar_ + number;
        return itfmt::withCurrencySymbol(number, currencyChar_, 2);
    }
    if (value_.isNull()) return QString();
    if (!displayMask_.isEmpty()) return itfmt::formatTextMask(value_.toString(), displayMask_);
    return multiLine_ != 0 ? oneBreak(value_.toString()) : value_.toString();
}

QString slxTextEngine::editText() const
{
    if (lettura_.tenuto()) return lettura_.testo();
    const int k = kindOf(controlType_);
    if (k == Data) return value_.isNull() ? emptyDateMask : itfmt::formatDate(value_.toDate());
    if (isNumberKind(k)) return formatNumber(editFormat_);
    if (value_.isNull()) return QString();
    return multiLine_ != 0 ? oneBreak(value_.toString()) : value_.toString();
}

bool slxTextEngine::convert(const QString &src, Value &out) const
{
    const QString t = vb::Trim(src);
    const int k = kindOf(controlType_);
    switch (k) {
    case Testo: {
        if (t.isEmpty()) { out = Value(); break; }
        // A field where Enter makes a new line keeps its line breaks (as LF);
        // every other control character (and, elsewhere, the breaks too) goes.
        const bool keepBreaks = multiLine_ == 2;
        QString clean;
        clean.reserve(t.size());
        for (QChar c : keepBreaks ? oneBreak(t) : t)
            if (c.unicode() >= 32 || (keepBreaks && c == QLatin1Char('\n'))) clean += c;
        if (keepBreaks && !clean.isEmpty() && !oldValue.isNull() && oldValue.type() == Value::Type::Text
            && oneBreak(oldValue.toString()) == clean) {
            // The same text with its breaks written CR LF: unchanged.
            out = oldValue;
            break;
        }
        out = clean.isEmpty() ? Value() : Value(clean);
        break;
    }
    case Data: {
        if (src == emptyDateMask || t.isEmpty()) { out = Value(); break; }
        const QDate d = itfmt::parseDate(t);
        if (!d.isValid()) return false;
        out = Value(d);
        break;
    }
    case Intero: {
        qint32 n = 0;
        if (!t.isEmpty() && looksNumeric(t)) {
            const auto p = itfmt::parseInt(t);
            if (p) n = *p;
            else {
                const double d = readDouble(t);
                n = vb::CLng(d);
            }
        }
        out = Value(int(n));
        break;
    }
    case Valuta:
        out = (!t.isEmpty() && looksNumeric(t)) ? Value(readCurrency(t)) : Value(Currency{});
        break;
    default:
        out = (!t.isEmpty() && looksNumeric(t)) ? Value(readDouble(t)) : Value(0.0);
        break;
    }
    return true;
}

bool slxTextEngine::dataNonValida() const
{
    if (controlType_ != Data) return false;
    const QString src = !hasFocus_ && pendingValid_ ? pendingText_ : text_;
    if (lettura_.tenuto() && src == lettura_.testo()) return false;
    Value v;
    return !convert(src, v);
}

bool slxTextEngine::Match(bool &modificato)
{
    // After the focus left, the typed text is the one kept at that moment.
    const bool afterLoss = !hasFocus_ && pendingValid_;
    const QString src = afterLoss ? pendingText_ : text_;
    // Nothing typed over the value as given (its own text, with the focus or without): it
    // stays as it is, handed back as given, no change.
    const bool nullaDigitato = lettura_.comeLetto()
                               && (lettura_.tenuto() ? src == lettura_.testo() : (src == editText() || src == displayText()));
    if (nullaDigitato) {
        if (afterLoss) restorePending_ = false;
        modificato = false;
    } else {
        Value v;
        if (!convert(src, v)) {
            // Only a date can be refused: a beep and the whole text selected.
            request(ReqBeep);
            if (afterLoss) { pendingSelStart_ = 0; pendingSelLength_ = int(src.size()); }
            else selectAll();
            return false;
        }
        // Typed over a value held as given: it is replaced, a change whatever was typed.
        const bool eraTenuto = lettura_.tenuto();
        value_ = v;
        // The text kept at the loss is taken in: the field shows the value from now on.
        if (afterLoss) restorePending_ = false;
        if (eraTenuto) modificato = true;
        else if (value_.isNull()) modificato = !oldValue.isNull();
        else if (oldValue.isNull()) modificato = true;
        else modificato = !sameValue(value_, oldValue);
        // The user's value from now on; the same value typed again leaves the one given.
        if (modificato) {
            oldValue = value_;
            lettura_.sostituisci();
        }
    }

    if (required_ <= 0) return true;
    if (!isEmpty()) return true;
    if (required_ != 2 && requiredWarned_) return true;
    requiredWarned_ = true;
    if (showRequiredMessage) showRequiredMessage(msgRequired_.isEmpty() ? defaultMsgRequired : msgRequired_);
    return false;
}

// --------------------------------------------------------------------- focus

void slxTextEngine::gotFocus()
{
    hasFocus_ = true;
    if (std::exchange(selezionaAlRitorno_, false)) {
        if (keepEditText) keepEditText = false;
        else gotFocusCome();
        selectAll();
        return;
    }
    gotFocusCome();
}

void slxTextEngine::gotFocusCome()
{
    if (keepEditText) { keepEditText = false; return; }
    const int k = kindOf(controlType_);
    if (restorePending_ && pendingValid_) setText(pendingText_);
    else setText(editText());
    if (k == Data) limit_ = 10;
    else if (isNumberKind(k)) limit_ = editLength_;
    else limit_ = maxLength_;
    if (restorePending_ && pendingValid_) {
        restorePending_ = pendingValid_ = false;
        setSelection(pendingSelStart_, pendingSelLength_);
        return;
    }
    restorePending_ = pendingValid_ = false;
    selectOnMouseUp = true;
    if (selStart_ == 0 && multiLine_ == 0) selectAll();
}

void slxTextEngine::lostFocus(bool windowStillActiveControl)
{
    hasFocus_ = false;
    if (windowStillActiveControl) { keepEditText = true; return; }
    pendingText_ = text_;
    pendingSelStart_ = selStart_;
    pendingSelLength_ = selLength_;
    pendingValid_ = true;
    setSelection(0, 0);
    limit_ = 0;
    // Losing the focus throws nothing away: a text typed and not yet taken in stays on
    // screen, and comes back to be edited with the focus, until the window takes it in
    // (Match) or writes another value.
    if (entryPending()) restorePending_ = true;
    else setText(displayText());
}

void slxTextEngine::riprendiValore(const Value &valore, const Value &vecchio, const Value &letto, bool comeLetto)
{
    value_ = valore;
    oldValue = vecchio;
    if (comeLetto) tieni(letto);
    else lettura_.sostituisci();
}

void slxTextEngine::mostraComeDigitato(const QString &testo)
{
    // Back with the focus, selected.
    mostraComeDigitato(testo, 0, int(testo.size()));
}

void slxTextEngine::mostraComeDigitato(const QString &testo, int selStart, int selLength)
{
    settingValue_ = true;
    setText(testo);
    settingValue_ = false;
    selStart = qBound(0, selStart, int(testo.size()));
    selLength = qBound(0, selLength, int(testo.size()) - selStart);
    if (hasFocus_ || keepEditText) {
        setSelection(selStart, selLength);
        return;
    }
    // As a focus loss leaves what was typed: kept, and back with the focus as it was.
    pendingText_ = testo;
    pendingSelStart_ = selStart;
    pendingSelLength_ = selLength;
    pendingValid_ = true;
    restorePending_ = true;
}

bool slxTextEngine::entryPending() const
{
    QString src;
    // With the focus, or while another window (a question, a pick list) has it for a
    // moment: the text on screen is the one being typed.
    if (hasFocus_ || keepEditText) src = text_;
    else if (pendingValid_) src = pendingText_;
    else return false;
    // The value's own text is nothing typed (it may hold more decimals than it shows).
    if (src == editText() || (!hasFocus_ && !keepEditText && src == displayText())) return false;
    // Anything else over a value held as given replaces it.
    if (lettura_.tenuto()) return true;
    Value v;
    if (!convert(src, v)) return true;
    if (v.isNull()) return !value_.isNull();
    if (value_.isNull()) return true;
    return !sameValue(v, value_);
}


// ------------------------------------------------------------ text box model

void slxTextEngine::setTextState(const QString &text, int selStart, int selLength)
{
    text_ = text;
    setSelection(selStart, selLength);
}

void slxTextEngine::setSelection(int start, int length)
{
    const int n = int(text_.size());
    selStart_ = qBound(0, start, n);
    selLength_ = qBound(0, length, n - selStart_);
}

void slxTextEngine::setText(const QString &t)
{
    if (t == text_) { setSelection(0, 0); return; }
    text_ = t;
    setSelection(0, 0);
    if (!settingValue_) ++changeCount_;
}

QString slxTextEngine::previewText(const QString &s) const
{
    return text_.left(selStart_) + s + text_.mid(selStart_ + selLength_);
}

void slxTextEngine::insertTyped(const QString &in)
{
    if (locked_) return;
    QString s = in;
    if (limit_ > 0) {
        const int room = limit_ - (int(text_.size()) - selLength_);
        if (room <= 0 && selLength_ == 0 && !s.isEmpty()) return;
        if (int(s.size()) > room) s = s.left(qMax(0, room));
        if (s.isEmpty() && selLength_ == 0) return;
    }
    const int caret = selStart_ + int(s.size());
    const QString t = previewText(s);
    if (t != text_) {
        text_ = t;
        if (!settingValue_) ++changeCount_;
    }
    setSelection(caret, 0);
    afterTextChange();
}

void slxTextEngine::afterTextChange()
{
    if (kindOf(controlType_) != Testo) return;
    if (!settingValue_ && autoTab_ && limit_ > 0 && selStart_ == limit_) request(ReqTab | ReqAutoTab);
}

int slxTextEngine::takeRequests()
{
    const int r = requests_;
    requests_ = 0;
    return r;
}

// ---------------------------------------------------------------------- keys

int slxTextEngine::filterChar(int c) const
{
    if (characters_ == 63) return c;
    if (c > 127 && !(characters_ & 1)) return 0;
    const bool lower = (c >= 97 && c <= 122) || (c >= 224 && c <= 254);
    const bool upper = (c >= 65 && c <= 90) || (c >= 192 && c <= 222);
    if (lower) {
        if (characters_ & 4) return c;
        if (characters_ & 2) return c - 32;
        return 0;
    }
    if (upper) {
        if (characters_ & 2) return c;
        if (characters_ & 4) return c + 32;
        return 0;
    }
    if (c >= 48 && c <= 57) return (characters_ & 8) ? c : 0;
    if (c == 32) return (characters_ & 16) ? c : 0;
    if (characters_ & 32) return c;
    if ((characters_ & 64) && charTable_.contains(QChar(c))) return c;
    return 0;
}

bool slxTextEngine::checkNumber(const QString &candidate, bool autoTab)
{
    const int k = kindOf(controlType_);
    int intCount = 0, decCount = 0;
    bool sep = false;
    for (int i = 0; i < candidate.size(); ++i) {
        const QChar c = candidate[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            if (sep) ++decCount; else ++intCount;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (k == Intero || sep) return false;
            sep = true;
        } else if (c == QLatin1Char('-')) {
            if (i != 0 || !negative_) return false;
        } else {
            return false;
        }
    }
    if (intCount > intDigits_) return false;
    if (decCount > qMax(0, decDigits_)) return false;
    if (autoTab && ((decDigits_ > 0 && decCount == decDigits_) || (decDigits_ <= 0 && intCount == intDigits_)))
        request(ReqTab | ReqAutoTab);
    return true;
}

bool slxTextEngine::keyDown(int keyCode, int shift)
{
    // A key without a code of its own raises no KeyDown and goes on as the
    // character it types: a handler's 0 means "cancel", never "no code".
    if (keyCode == 0) return true;
    if (onKeyDown) {
        onKeyDown(keyCode, shift);
        if (keyCode == 0) return false;
    }
    const int k = kindOf(controlType_);
    const bool plain = (shift & (vbShiftMask | vbCtrlMask | vbAltMask)) == 0;
    switch (keyCode) {
    case vbKeyDelete:
        if (k == Data) return dateKeyDown(keyCode);
        if (isNumberKind(k)) return numberKeyDown(keyCode);
        if (locked_) return false;
        if (selLength_ == 0) {
            if (selStart_ >= text_.size()) return false;
            setSelection(selStart_, 1);
        }
        insertTyped(QString());
        return false;
    case vbKeyLeft:
    case vbKeyRight:
        if (k == Data && plain) return dateKeyDown(keyCode);
        return true;
    case vbKeyDown:
    case vbKeyUp:
        if (plain && multiLine_ == 0) {
            request(keyCode == vbKeyDown ? ReqTab : ReqBackTab);
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool slxTextEngine::numberKeyDown(int)
{
    if (locked_) return false;
    if (selLength_ == 0) {
        if (selStart_ >= text_.size()) return false;
        setSelection(selStart_, 1);
    }
    if (!checkNumber(previewText(QString()), autoTab_)) return false;
    insertTyped(QString());
    return false;
}

bool slxTextEngine::keyPress(int code)
{
    if (onKeyPress) onKeyPress(code);
    if (code == 0) return false;
    // A character that Windows-1252 cannot hold (ł, an emoji...) is refused
    // in every field: it could be neither stored nor written out as typed.
    if (code > 127 && unicodeToCp1252(char32_t(code)) < 0) return false;
    if (code == 3) {
        if (selLength_ > 0 && setClipboardText) setClipboardText(selText());
        return false;
    }
    if (code == 13) {
        if (multiLine_ == 2) { insertTyped(QStringLiteral("\n")); return false; }
        request(ReqTab);
        return false;
    }
    if (code == 26) {
        const bool keep = keepEditText;
        keepEditText = false;
        if (hasFocus_) gotFocus();
        else keepEditText = keep;
        return false;
    }
    const int k = kindOf(controlType_);
    if (k == Data) return dateKeyPress(code);
    if (isNumberKind(k)) return numberKeyPress(code);

    // Text field.
    if (code < 32) {
        if (locked_) return false;
        if (code == 8) {
            if (selLength_ == 0) {
                if (selStart_ == 0) return false;
                setSelection(selStart_ - 1, 1);
            }
            insertTyped(QString());
        } else if (code == 22) {
            if (clipboardText) insertTyped(clipboardText());
        } else if (code == 24) {
            if (selLength_ > 0) {
                if (setClipboardText) setClipboardText(selText());
                insertTyped(QString());
            }
        }
        return false;
    }
    const int c = filterChar(code);
    if (c == 0) return false;
    insertTyped(QString(QChar(c)));
    return false;
}

bool slxTextEngine::numberKeyPress(int code)
{
    if (code == 8) {
        if (locked_) return false;
        if (selLength_ == 0) {
            if (selStart_ == 0) return false;
            setSelection(selStart_ - 1, 1);
        }
        if (checkNumber(previewText(QString()), autoTab_)) insertTyped(QString());
        return false;
    }
    if (code == 22) {
        if (locked_ || !clipboardText) return false;
        const QString clip = clipboardText();
        if (checkNumber(clip, false)) {
            if (clip != text_) { text_ = clip; if (!settingValue_) ++changeCount_; }
            selectAll();
        }
        return false;
    }
    if (code == 24) {
        if (locked_) return false;
        if (checkNumber(previewText(QString()), false)) {
            if (selLength_ > 0 && setClipboardText) setClipboardText(selText());
            insertTyped(QString());
        }
        return false;
    }
    if (locked_) return false;
    const QString ch = QString(QChar(code));
    // The entry moves on by itself only when its last digit is typed at its end. A digit
    // typed over part of the number (a selection or the caret inside it) replaces that
    // part alone, and the digits left after it are none the user typed: "7" over the
    // "999" of "999,000" is the first digit of a new number, "7,000" for now, not an
    // entry complete.
    const bool allaFine = selStart_ + selLength_ >= int(text_.size());
    if (checkNumber(previewText(ch), autoTab_ && allaFine)) insertTyped(ch);
    return false;
}

void slxTextEngine::formaDieci()
{
    // A date field always edits the ten-character form (a value held as stored may be
    // longer or shorter).
    if (text_.size() == 10) return;
    QString t = text_.left(10);
    while (t.size() < 10) t += emptyDateMask[t.size()];
    text_ = t;
}

bool slxTextEngine::dateKeyPress(int code)
{
    if (locked_) return false;
    formaDieci();
    int s = selStart_;
    int n = selLength_;
    if (code >= '0' && code <= '9') {
        if (s >= 10) return false;
        if (n == 0) n = 1;
        if (s == 2 || s == 5) { ++s; --n; }
        if (n <= 0) return false;
        const QString t = text_.left(s) + QChar(code) + emptyDateMask.mid(s + 1, n - 1) + text_.mid(s + n);
        if (t != text_) { text_ = t; ++changeCount_; }
        if (s == 9 && autoTab_) {
            setSelection(10, 0);
            request(ReqTab | ReqAutoTab);
        } else {
            setSelection((s == 1 || s == 4) ? s + 2 : s + 1, 1);
        }
        return false;
    }
    if (code == 8) {
        if (n > 1) {
            QString t = text_;
            for (int i = s; i < s + n && i < 10; ++i) t[i] = emptyDateMask[i];
            if (t != text_) { text_ = t; ++changeCount_; }
            setSelection(s, 1);
        } else if (n == 1 && s > 0) {
            if (s == 2 || s == 5) {
                setSelection(s - 1, 1);
            } else {
                const int q = (s == 3 || s == 6) ? s - 1 : s;
                QString t = text_;
                t[q - 1] = QLatin1Char(' ');
                if (t != text_) { text_ = t; ++changeCount_; }
                setSelection(q - 1, 1);
            }
        }
        return false;
    }
    if (code == 22) {
        if (!clipboardText) return false;
        const QDate d = itfmt::parseDate(clipboardText().trimmed());
        if (d.isValid()) {
            const QString t = itfmt::formatDate(d);
            if (t != text_) { text_ = t; ++changeCount_; }
            selectAll();
        }
        return false;
    }
    if (code == 24) {
        if (setClipboardText) setClipboardText(selText());
        if (text_ != emptyDateMask) { text_ = emptyDateMask; ++changeCount_; }
        selectAll();
        return false;
    }
    return false;
}

bool slxTextEngine::dateKeyDown(int keyCode)
{
    int s = selStart_;
    if (keyCode == vbKeyDelete) {
        if (locked_ || s >= 10) return true;
        formaDieci();
        int n = selLength_ == 0 ? 1 : selLength_;
        if (s == 2 || s == 5) { ++s; --n; }
        if (n > 0) {
            QString t = text_;
            for (int i = s; i < s + n && i < t.size() && i < 10; ++i) t[i] = emptyDateMask[i];
            if (t != text_) { text_ = t; ++changeCount_; }
        }
        setSelection(s, 1);
        return false;
    }
    if (keyCode == vbKeyLeft) {
        if (s > 0) setSelection((s == 3 || s == 6) ? s - 2 : s - 1, 1);
        return false;
    }
    if (keyCode == vbKeyRight) {
        if (s < 10) setSelection((s == 1 || s == 4) ? s + 2 : s + 1, 1);
        return false;
    }
    return true;
}

void slxTextEngine::typeText(const QString &s)
{
    for (const uint c : s.toUcs4()) keyPress(int(c));
}
