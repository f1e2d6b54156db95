#pragma once
// The logic of the typed entry field, without any window: the value by kind,
// the display form (without focus) and edit form (with focus), the key
// filtering and editing, Match and the Modificato test.
//
// The engine keeps its own copy of the inner text box: the text, the
// selection and the typing limit. The widget `slxText` copies the text box
// into the engine before each key and the engine's text back afterwards;
// tests drive the engine alone.
//
// Key handling follows the two-step model of the field: keyDown(keyCode,
// shift) for keys going down (Delete 46, arrows 37-40; 0 for a key without a
// code of its own, which raises no KeyDown and goes on to keyPress) and
// keyPress(code) for typed characters (8 Backspace, 13 Enter, 3 Ctrl+C,
// 22 Ctrl+V, 24 Ctrl+X, 26 Ctrl+Z, printable characters as their Unicode code
// point, which equals the Windows-1252 code for the Latin-1 letters; one that
// Windows-1252 cannot hold is refused in every field). Both return true when the text
// box should handle the key itself ("let through") for the keys that the
// engine does not model (caret moves, Home, End...); typed characters that are
// let through are applied by the engine itself (insertion with the typing
// limit, Backspace, Delete, cut, paste).
//
// Requests to the host are collected and taken with takeRequests(): send Tab,
// send Shift+Tab, beep. A Tab the field asks by itself because the entry is complete
// (AutoTab) carries ReqAutoTab as well, so that the host can tell it from Enter.
#include "value.h"
#include "valoreLetto.h"
#include <QString>
#include <functional>

class slxTextEngine {
public:
    enum ControlTypes { Testo = 0, Data = 1, Intero = 2, Decimale = 3, Valuta = 4 };
    enum KeyCodes { vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyDelete = 46 };
    enum ShiftBits { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
    // Requests raised while handling a key.
    enum Request { ReqNone = 0, ReqTab = 1, ReqBackTab = 2, ReqBeep = 4, ReqAutoTab = 8 };

    static const QString emptyDateMask; // "  /  /    "
    static const QString defaultMsgRequired; // "Attenzione, campo richiesto!"

    slxTextEngine();

    // ---- properties (defaults of a new field) -------------------------
    int ControlType() const { return controlType_; }
    void setControlType(int k);               // resets the value (Null or 0)
    int Characters() const { return characters_; }
    void setCharacters(int c) { characters_ = c; }
    QString CharTable() const { return charTable_; }
    void setCharTable(const QString &s) { charTable_ = s; }
    int IntDigits() const { return intDigits_; }
    void setIntDigits(int n);
    int DecDigits() const { return decDigits_; }
    void setDecDigits(int n);                 // ignored for Intero and Valuta
    bool NegativeNumbers() const { return negative_; }
    void setNegativeNumbers(bool b);
    bool ShowThouSep() const { return showThouSep_; }
    void setShowThouSep(bool b);
    bool ShowZero() const { return showZero_; }
    void setShowZero(bool b);
    QString CurrencyChar() const { return currencyChar_; }
    void setCurrencyChar(const QString &s) { currencyChar_ = s; }
    int CurrencyPos() const { return currencyPos_; }
    void setCurrencyPos(int p) { currencyPos_ = p; }
    int DateFormat() const { return dateFormat_; }
    void setDateFormat(int f);
    QString DisplayMask() const { return displayMask_; }
    void setDisplayMask(const QString &m) { displayMask_ = m; }
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    int MultiLine() const { return multiLine_; }
    void setMultiLine(int m) { multiLine_ = m; }
    int Required() const { return required_; }
    void setRequired(int r) { required_ = r; }
    QString MsgRequired() const { return msgRequired_; }
    void setMsgRequired(const QString &s) { msgRequired_ = s; }
    bool AutoTab() const { return autoTab_; }
    void setAutoTab(bool b) { autoTab_ = b; }
    bool Locked() const { return locked_; }
    void setLocked(bool b) { locked_ = b; }
    QString Field() const { return field_; }
    void setField(const QString &f) { field_ = f; }

    // Derived formats (for tests and the widget).
    QString displayFormat() const { return displayFormat_; }
    QString editFormat() const { return editFormat_; }
    int editLength() const { return editLength_; }

    // ---- value ----------------------------------------------------------
    // The value of the field's kind (Null, a day, a number, a text).
    Value value() const { return value_; }
    // Converts v to the field's kind, shows it (edit form with focus,
    // display form without), copies it to oldValue, re-arms the required
    // warning. Raises no change.
    // The field keeps `v` as it was given and hands it back as it is (valore) until the user
    // types another value over it (valoreLetto.h): a save of other fields writes nothing
    // for it, whatever the column holds. A value the field cannot show as its kind (in a
    // date field anything but a day of the program, such as "2026-03-01T10:30:00",
    // "2026-02-30", " 2026-03-01 " or a number; in a number field Null, a text or a
    // fraction; in a quantity more decimals than it shows) is shown as it is stored and is
    // no empty field (blanks alone and Null are), until the user types over it; what is
    // typed then replaces it as any value. value() is meanwhile the kind's conversion of it.
    void setValue(const Value &v);
    Value oldValue;                           // the value at the last commit
    bool isEmpty() const;
    // What the field holds: the value as it was given, while the user has typed none over
    // it, or value().
    Value valore() const { return lettura_.comeLetto() ? lettura_.letto() : value_; }
    // The value as it was given, handed back (Null: none; see comeLetto).
    Value letto() const { return lettura_.comeLetto() ? lettura_.letto() : Value(); }
    // The field hands back the value as it was given.
    bool comeLetto() const { return lettura_.comeLetto(); }
    // The field holds a value it cannot show as its kind (shown as stored, marked).
    bool tenuto() const { return lettura_.tenuto(); }
    // The field shows the value it holds as given (not a text typed over it).
    bool mostraTenuto() const { return lettura_.tenuto() && text_ == lettura_.testo(); }
    // Why the value held is not shown as the field's kind, for the user ("" when none).
    QString spiegazioneTenuto() const;
    // The kind of value the field shows as its own.
    GenereValore genere() const;

    // Texts of the current value.
    QString displayText() const;              // shown without the focus
    QString editText() const;                 // shown with the focus

    // Match: commits the text, sets modificato, enforces Required. When it
    // refuses an empty required field it calls the message function (by
    // default msgBox with vbInformation) and returns false. A date that does
    // not read as one: beep request, all text selected, false.
    bool Match(bool &modificato);
    // A text typed and not yet taken in: Match would change the value, or refuse the
    // text (a date that is none). The value's own edit or display text is not one.
    bool entryPending() const;
    // A date field whose text typed reads as no date: what Match refuses with a beep alone.
    bool dataNonValida() const;
    // The window's check refused what Match took in: the value and the value of the last
    // commit go back to `valore` and `vecchio`, and the value as given to `letto` when it
    // was still handed back (`comeLetto`), the text stays as typed (a change not yet taken
    // in, checked again by the next Match).
    void riprendiValore(const Value &valore, const Value &vecchio, const Value &letto = Value(), bool comeLetto = false);
    // A text the window puts in for the user that is not taken in (a value of the firms
    // register that the field's check refuses): shown as if the user had typed it and
    // left the field, the value held as it is; an entry pending, that the next Match
    // takes in and the window's check judges, as a typed one. With the focus it is the
    // text being typed, whole selected.
    void mostraComeDigitato(const QString &testo);
    // The same, with the caret and the selection the user left there (`selStart`,
    // `selLength`), where they come back with the focus.
    void mostraComeDigitato(const QString &testo, int selStart, int selLength);
    // Grows at every write of the value (setValue).
    int scritture() const { return scritture_; }
    // Without the focus: shows the display form of the value (after a
    // validation that ran once the focus had left).
    void showDisplay() { if (!hasFocus_) { settingValue_ = true; setText(displayText()); settingValue_ = false; } }
    // Shows the required message; replaceable (tests, windows).
    std::function<void(const QString &)> showRequiredMessage;

    // ---- focus ----------------------------------------------------------
    bool hasFocus() const { return hasFocus_; }
    void gotFocus();                          // edit form, typing limit, select all
    // The next gotFocus selects the whole text, whatever it would restore (a refusal told
    // in a box: back in the field, what was typed is there to be replaced).
    void selezionaAlRitorno() { selezionaAlRitorno_ = true; }
    // Shows the display form of the value, unless a text typed and not yet taken
    // in is there: it stays, and comes back with the focus.
    // windowStillActiveControl: the focus went to another window while the
    // field stayed its window's active control: text and selection kept.
    void lostFocus(bool windowStillActiveControl = false);
    // The validation after a focus loss refused the entry: the next
    // gotFocus shows again the text the field had.
    // The text comes back whole selected, so that what is typed next replaces it.
    void restoreEditOnFocus()
    {
        restorePending_ = true;
        pendingSelStart_ = 0;
        pendingSelLength_ = int(pendingText_.size());
    }
    // The focus comes back after a road that left the field was cancelled: the next
    // gotFocus shows the text, caret and selection the field had when it lost the focus
    // (also after the window took that text in meanwhile).
    void riprendiComeLasciato()
    {
        if (!hasFocus_ && !keepEditText && pendingValid_) restorePending_ = true;
    }
    // What the field holds as the user left it: with the focus, the text, caret and
    // selection now; without it, those it lost the focus with (the text typed, kept).
    void comeLasciato(QString &testo, int &selStart, int &selLength) const
    {
        const bool kept = !hasFocus_ && !keepEditText && pendingValid_;
        testo = kept ? pendingText_ : text_;
        selStart = kept ? pendingSelStart_ : selStart_;
        selLength = kept ? pendingSelLength_ : selLength_;
    }
    bool selectOnMouseUp = false;             // first mouse release selects all
    bool keepEditText = false;

    // ---- inner text box model -------------------------------------------
    QString text() const { return text_; }
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    QString selText() const { return text_.mid(selStart_, selLength_); }
    int typingLimit() const { return limit_; }   // 0 = none
    // Copies the text box state in (before a key) without raising changes.
    void setTextState(const QString &text, int selStart, int selLength);
    void setSelection(int start, int length);
    void selectAll() { setSelection(0, int(text_.size())); }
    // Text change counter: grows at every change of the text made while the
    // value is not being set (the widget raises Change for each).
    int changeCount() const { return changeCount_; }

    // ---- keys -------------------------------------------------------------
    // Handlers a window hooks (KeyDown / KeyPress events): setting the code
    // to 0 stops the field's own handling.
    std::function<void(int &keyCode, int &shift)> onKeyDown;
    std::function<void(int &keyAscii)> onKeyPress;
    bool keyDown(int keyCode, int shift = 0); // true: let the text box handle it
    bool keyPress(int keyAscii);              // true: let the text box handle it
    // Convenience for tests: keyPress for each character.
    void typeText(const QString &s);
    int takeRequests();                       // Request bits since the last call
    int pendingRequests() const { return requests_; }

    // Clipboard access (the widget plugs in the system clipboard).
    std::function<QString()> clipboardText;
    std::function<void(const QString &)> setClipboardText;

    // Character filter of a text field (code is Unicode; >255 counts as a
    // code above 127 of the "other characters" class). Returns the code to
    // insert, or 0 when refused.
    int filterChar(int code) const;
    // Tests a candidate number text; may request Tab when complete.
    bool checkNumber(const QString &candidate, bool autoTab);
    QString previewText(const QString &s) const;

private:
    // gotFocus as the field's state asks (the text kept, the one left pending, the edit form).
    void gotFocusCome();
    void computeFormats();
    // The value the text `src` commits to (Match's conversion); false for a date text
    // that reads as no date.
    bool convert(const QString &src, Value &out) const;
    void setText(const QString &t);           // raises a change unless settingValue
    void insertTyped(const QString &s);       // replaces the selection, honours the limit
    void afterTextChange();
    QString formatNumber(const QString &pattern) const;
    // The text of a date field in its ten-character form, before a key edits it.
    void formaDieci();
    bool dateKeyPress(int code);
    bool dateKeyDown(int keyCode);
    bool numberKeyPress(int code);
    bool numberKeyDown(int keyCode);
    void request(int r) { requests_ |= r; }

    int controlType_ = 0;
    int characters_ = 63;
    QString charTable_;
    int intDigits_ = 5;
    int decDigits_ = 2;
    bool negative_ = false;
    bool showThouSep_ = true;
    bool showZero_ = true;
    QString currencyChar_;
    int currencyPos_ = 0;
    int dateFormat_ = 0;
    QString displayMask_;
    int maxLength_ = 0;
    int multiLine_ = 0;
    int required_ = 0;
    QString msgRequired_;
    bool autoTab_ = true;
    bool locked_ = false;
    QString field_;

    QString displayFormat_;
    QString editFormat_;
    int editLength_ = 0;

    Value value_;
    bool hasFocus_ = false;
    bool selezionaAlRitorno_ = false;
    bool requiredWarned_ = false;
    bool settingValue_ = false;

    QString text_;
    int selStart_ = 0;
    int selLength_ = 0;
    int limit_ = 0;
    int changeCount_ = 0;
    int requests_ = 0;
    // What was typed when the focus left: Match commits it (the validation
    // runs after the focus moved), a refused entry shows it again.
    QString pendingText_;
    int pendingSelStart_ = 0;
    int pendingSelLength_ = 0;
    bool pendingValid_ = false;
    bool restorePending_ = false;
    int scritture_ = 0;
    // The value as given (setValue), handed back until the user types over it.
    ValoreLetto lettura_;
    void tieni(const Value &v);
};
