// The entry field's logic without a window: formats, key filtering, number
// and date editing, Match and the Modificato test.
#include <QtTest>
#include "slxTextEngine.h"

// Drives slxTextEngine directly, so that entry rules can be checked without a widget or real focus
// changes. A typical test sets the control type and its limits, gives a value, calls gotFocus to
// swap the display text for the editing text, and then feeds keys through typeText, keyPress or
// keyDown. The engine does not move the focus or beep itself: it collects request bits, which
// takeRequests hands over and clears. Match turns the edited text into the value and reports
// whether it changed. Value has to be a declared metatype because the data tables carry it as a
// column.
Q_DECLARE_METATYPE(Value)
#include "msgservice.h"

namespace {
// A field that has the focus, as after a tab into it (all text selected).
void focus(slxTextEngine &e) { e.gotFocus(); }
// A quantity field (Decimale, 7 integer digits and 3 decimals) that has the focus.
void quantita(slxTextEngine &e)
{
    // The type goes first because it decides whether setDecDigits is taken: types 2 and 4 keep a
    // count of their own. The focus comes last, once the limits are in place, and leaves the text
    // selected, so the first key typed replaces it.
    e.setControlType(3);
    e.setIntDigits(7);
    e.setDecDigits(3);
    focus(e);
}
}

// Qt Test runs the private slots in the order declared and calls a test once per row of the table
// filled by the slot of the same name ending in _data. Each test builds its own engine, so no
// state passes from one to the next.
class TstSlxTextEngine : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        slxTextEngine e;
        QCOMPARE(e.ControlType(), 0);
        QVERIFY(e.value().isNull());
        QVERIFY(e.oldValue.isNull());
        // 63 is the sum of the six low bits (1 to 32), so the bit that brings in the character
        // table, 64, is off by default.
        QCOMPARE(e.Characters(), 63);
        QCOMPARE(e.IntDigits(), 5);
        QCOMPARE(e.DecDigits(), 2);
        QVERIFY(e.AutoTab());
        QVERIFY(e.ShowThouSep());
        QVERIFY(e.ShowZero());
        QCOMPARE(e.CurrencyChar(), QStringLiteral("€ "));
    }

    void numberFormats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("intDigits");
        QTest::addColumn<int>("decDigits");
        QTest::addColumn<bool>("showZero");
        QTest::addColumn<int>("currencyPos");
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("edit");
        QTest::newRow("decimale 7/3") << 3 << 7 << 3 << true << 0 << Value(1234.5) << "1.234,500" << "1234,500";
        // ShowZero concerns the display text alone: the hidden zero comes back as 0,000 as soon as
        // the field is entered, so there is a number to edit.
        QTest::newRow("decimale zero hidden") << 3 << 7 << 3 << false << 0 << Value(0) << "" << "0,000";
        QTest::newRow("decimale zero shown") << 3 << 7 << 3 << true << 0 << Value(0) << "0,000" << "0,000";
        // CurrencyPos 1 puts the symbol before the number and 2 after it. The editing text drops
        // both the symbol and the thousands separators: € 1.234,50 becomes 1234,50.
        QTest::newRow("valuta before") << 4 << 7 << 2 << true << 1 << Value(Currency::fromDouble(1234.5)) << "€ 1.234,50" << "1234,50";
        QTest::newRow("valuta after") << 4 << 7 << 2 << true << 2 << Value(Currency::fromDouble(1234.5)) << "1.234,50 €" << "1234,50";
        QTest::newRow("intero") << 2 << 6 << 0 << true << 0 << Value(123456) << "123.456" << "123456";
        // What a number field cannot show as one of its own is shown as it is stored
        // (valoreLetto.h): a fraction in a whole number, a text however it reads.
        QTest::newRow("intero given a fraction") << 2 << 6 << 0 << true << 0 << Value(2.5) << "2.5" << "2.5";
        QTest::newRow("decimale given a text") << 3 << 7 << 3 << true << 0 << Value(QStringLiteral("1234,5")) << "1234,5" << "1234,5";
        QTest::newRow("intero given a text") << 2 << 6 << 0 << true << 0 << Value(QStringLiteral("12A")) << "12A" << "12A";
    }
    void numberFormats()
    {
        QFETCH(int, type); QFETCH(int, intDigits); QFETCH(int, decDigits); QFETCH(bool, showZero);
        QFETCH(int, currencyPos); QFETCH(Value, value); QFETCH(QString, display); QFETCH(QString, edit);
        slxTextEngine e;
        e.setControlType(type);
        e.setIntDigits(intDigits);
        e.setDecDigits(decDigits);
        e.setShowZero(showZero);
        e.setCurrencyPos(currencyPos);
        e.setValue(value);
        QCOMPARE(e.text(), display);
        e.gotFocus();
        QCOMPARE(e.text(), edit);
        // Leaving without a Match must rebuild the display text from the value, even where the two
        // forms differ, as with 1234,500 going back to 1.234,500.
        e.lostFocus();
        QCOMPARE(e.text(), display);
    }

    // Type 4 is held at two decimals and type 2 at none, whatever is asked for. The 2 left over
    // from type 4 does not survive the change to type 2 either.
    void decDigitsRefusedForValuta()
    {
        slxTextEngine e;
        e.setControlType(4);
        e.setDecDigits(3);
        QCOMPARE(e.DecDigits(), 2);
        e.setControlType(2);
        e.setDecDigits(3);
        QCOMPARE(e.DecDigits(), 0);
    }

    void valueConversions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Value>("in");
        QTest::addColumn<Value>("out");
        // An empty text becomes null, whereas a number field has no null: both a missing value and
        // an unreadable text give 0.
        QTest::newRow("text empty is null") << 0 << Value("") << Value();
        QTest::newRow("text number") << 0 << Value(12) << Value("12");
        QTest::newRow("decimale null") << 3 << Value() << Value(0.0);
        QTest::newRow("decimale abc") << 3 << Value("abc") << Value(0.0);
        QTest::newRow("date text") << 1 << Value("10/12/2025") << Value(QDate(2025, 12, 10));
        QTest::newRow("date bad text") << 1 << Value("abc") << Value();
        // Currency holds ten-thousandths, so 1234,5678 is raw 12345678. The value keeps all four
        // decimals although the type shows two.
        QTest::newRow("valuta exact") << 4 << Value("1234,5678") << Value(Currency::fromRaw(12345678));
    }
    void valueConversions()
    {
        QFETCH(int, type); QFETCH(Value, in); QFETCH(Value, out);
        slxTextEngine e;
        e.setControlType(type);
        e.setValue(in);
        QCOMPARE(e.value(), out);
        // setValue stores the converted value as oldValue too, so a value just loaded does not
        // count as modified only because its type was changed.
        QCOMPARE(e.oldValue, out);
    }

    void displayMask()
    {
        slxTextEngine e;
        // The mask shapes the display text only: 123456 shows as 12.34.56, and entering the field
        // brings back the bare characters.
        e.setDisplayMask("!@@.@@.@@");
        e.setValue(Value("123456"));
        QCOMPARE(e.text(), QStringLiteral("12.34.56"));
        e.gotFocus();
        QCOMPARE(e.text(), QStringLiteral("123456"));
    }

    // Emptiness depends on the type. A number field holding 0 is empty, while a text field holding
    // the character 0 is not.
    void isEmpty()
    {
        slxTextEngine d; d.setControlType(3);
        QVERIFY(d.isEmpty());
        slxTextEngine t; t.setValue(Value("0"));
        QVERIFY(!t.isEmpty());
    }

    // ---- key filtering of text fields
    void characters_data()
    {
        QTest::addColumn<int>("chars");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // 58 is 2+8+16+32. With the capitals bit 2 set and the small letters bit 4 clear, a small
        // letter is converted rather than refused.
        QTest::newRow("58 upper-cases") << 58 << "a-b.c 1" << "A-B.C 1";
        QTest::newRow("58 refuses e grave") << 58 << QString::fromUtf8("è") << "";
        QTest::newRow("10 refuses blanks") << 10 << "x 1" << "X1";
        QTest::newRow("4 lower-cases") << 4 << "AbC" << "abc";
        QTest::newRow("8 digits only") << 8 << "a1-2" << "12";
        // The table adds its own characters to those the other bits allow: the slash is listed and
        // gets in, the hyphen is not and is dropped.
        QTest::newRow("64 char table") << (2 + 64) << "A/B-C" << "A/BC";
        QTest::newRow("high needs bit 1") << (1 + 4) << QString::fromUtf8("àé") << QString::fromUtf8("àé");
        QTest::newRow("223 is other") << (1 + 2 + 4) << QString::fromUtf8("ß") << "";
        // Being treated as a letter, 247 is upper-cased like its neighbours by subtracting 32,
        // which gives 215, the multiplication sign.
        QTest::newRow("247 counts as a letter") << (1 + 2) << QString::fromUtf8("÷") << QString::fromUtf8("×");
        QTest::newRow("63 refuses what Windows-1252 lacks")
            << 63 << QString::fromUtf8("ał€😀Šb") << QString::fromUtf8("a€Šb");
        // These characters come in through bit 32 and not as letters, so the small š keeps its
        // case even though bit 4 is clear.
        QTest::newRow("Windows row is other") << (1 + 2 + 32) << QString::fromUtf8("€š") << QString::fromUtf8("€š");
    }
    void characters()
    {
        QFETCH(int, chars); QFETCH(QString, typed); QFETCH(QString, result);
        slxTextEngine e;
        e.setCharacters(chars);
        e.setCharTable("/");
        focus(e);
        e.typeText(typed);
        QCOMPARE(e.text(), result);
    }

    void pasteBypassesFilter()
    {
        slxTextEngine e;
        e.setCharacters(58);
        e.clipboardText = [] { return QStringLiteral("abc"); };
        focus(e);
        // 22 is Ctrl+V. Typed, abc would become ABC under 58; pasted, it goes in as it stands.
        e.keyPress(22);
        QCOMPARE(e.text(), QStringLiteral("abc"));
    }

    void textAutoTabAtLimit()
    {
        slxTextEngine e;
        e.setMaxLength(3);
        focus(e);
        e.typeText("ab");
        QCOMPARE(e.takeRequests(), 0);
        // The c reaches the limit of 3 and raises the tab request; the d is then refused and must
        // not take that request away.
        e.typeText("cd");
        QCOMPARE(e.text(), QStringLiteral("abc"));
        QVERIFY(e.takeRequests() & slxTextEngine::ReqTab);
    }

    void enterAndArrows()
    {
        slxTextEngine e;
        focus(e);
        e.keyPress(13);
        QCOMPARE(e.takeRequests(), int(slxTextEngine::ReqTab));
        // A false return means that the engine has used the key up, here as a move to the previous
        // field. With MultiLine 1 Down returns true and raises no request, which leaves the key to
        // move the caret between lines.
        QVERIFY(!e.keyDown(slxTextEngine::vbKeyUp));
        QCOMPARE(e.takeRequests(), int(slxTextEngine::ReqBackTab));
        e.setMultiLine(1);
        QVERIFY(e.keyDown(slxTextEngine::vbKeyDown));
        QCOMPARE(e.takeRequests(), 0);
        e.setMultiLine(2);
        e.keyPress(13);
        QCOMPARE(e.takeRequests(), 0);
        QVERIFY(e.text().contains('\n'));
    }

    void keyPressHookCancels()
    {
        slxTextEngine e;
        // The hook gets the key by reference and runs before the engine acts on it, so setting it
        // to 0 stops both the tab request of Enter and the insertion of a character.
        e.onKeyPress = [](int &k) { k = 0; };
        focus(e);
        e.keyPress(13);
        e.typeText("x");
        QCOMPARE(e.takeRequests(), 0);
        QCOMPARE(e.text(), QString());
    }

    // ---- number editing
    void decimalTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tab");
        // Seven integer digits fill the integer part, but a comma and decimals may still follow,
        // so the entry is not complete.
        QTest::newRow("seven digits") << "1234567" << "1234567" << false;
        QTest::newRow("eighth digit refused") << "12345678" << "1234567" << false;
        QTest::newRow("full entry tabs") << "1234567,123" << "1234567,123" << true;
        QTest::newRow("fourth decimal refused") << "1,1234" << "1,123" << true;
        // The second comma is dropped and the 3 becomes the second decimal. One of the three is
        // still open, hence no tab.
        QTest::newRow("second separator refused") << "1,2,3" << "1,23" << false;
        QTest::newRow("point accepted") << "1.5" << "1.5" << false;
        QTest::newRow("minus refused") << "-1" << "1" << false;
        QTest::newRow("letter refused") << "1a2" << "12" << false;
        // The code point 0x10032 cut down to 16 bits would be 0x32, the digit 2, so the test for a
        // digit has to look at the whole code point.
        QTest::newRow("no digit beyond 16 bits") << QString::fromUcs4(U"1\U00010032") << "1" << false;
    }
    void decimalTyping()
    {
        QFETCH(QString, typed); QFETCH(QString, text); QFETCH(bool, tab);
        slxTextEngine e;
        quantita(e);
        e.typeText(typed);
        QCOMPARE(e.text(), text);
        QCOMPARE(bool(e.takeRequests() & slxTextEngine::ReqTab), tab);
    }

    // A digit typed over part of a number, or with the caret inside it, replaces that part
    // alone: the digits left after it are none the user typed, so the entry is not
    // complete and the field does not move on, whatever number of decimals it shows. Only
    // the last digit typed at the end of the text completes it.
    void cifraSuUnaParte_data()
    {
        QTest::addColumn<QString>("testo");   // what the field shows
        QTest::addColumn<int>("inizio");      // the selection, or the caret with lunghezza 0
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tab");
        QTest::newRow("over the integer digits") << "999,000" << 0 << 3 << "7" << "7,000" << false;
        QTest::newRow("three digits over them") << "999,000" << 0 << 3 << "777" << "777,000" << false;
        // With the comma replaced the text is the plain integer 14000, five digits, which is
        // within the limit of seven.
        QTest::newRow("over the comma") << "1,000" << 1 << 1 << "4" << "14000" << false;
        // The 3 brings the decimals to three, the full number, but the caret stands before 45 and
        // not at the end, so there is no tab.
        QTest::newRow("caret before the decimals") << "12,45" << 3 << 0 << "3" << "12,345" << false;
        QTest::newRow("over the decimals, to the end") << "999,000" << 4 << 3 << "123" << "999,123" << true;
        QTest::newRow("the whole number") << "999,000" << 0 << 7 << "1,125" << "1,125" << true;
        QTest::newRow("the caret at the end") << "12,34" << 5 << 0 << "5" << "12,345" << true;
    }
    void cifraSuUnaParte()
    {
        QFETCH(QString, testo); QFETCH(int, inizio); QFETCH(int, lunghezza);
        QFETCH(QString, typed); QFETCH(QString, text); QFETCH(bool, tab);
        slxTextEngine e;
        quantita(e);
        // Sets text, selection start and length in one go, in place of the selected text left by
        // the focus. The value is not touched.
        e.setTextState(testo, inizio, lunghezza);
        e.typeText(typed);
        QCOMPARE(e.text(), text);
        QCOMPARE(bool(e.takeRequests() & slxTextEngine::ReqTab), tab);
    }

    void integerTyping()
    {
        slxTextEngine e;
        e.setControlType(2);
        e.setIntDigits(6);
        e.clipboardText = [] { return QStringLiteral("12,5"); };
        focus(e);
        // Both separators are refused in a whole number and raise no request. Five of the six
        // digits are in, so the tab comes only with the next one.
        e.typeText("12,.345");
        QCOMPARE(e.text(), QStringLiteral("12345"));
        QCOMPARE(e.takeRequests(), 0);
        e.typeText("6");
        QVERIFY(e.takeRequests() & slxTextEngine::ReqTab);
        e.selectAll();
        // A paste into a number field is checked, unlike one into a text field: 12,5 is no whole
        // number, so it is refused as a whole and the selected text stays.
        e.keyPress(22);
        QCOMPARE(e.text(), QStringLiteral("123456"));
    }

    void negativeShownRefusesDigits()
    {
        slxTextEngine e;
        e.setControlType(3);
        e.setValue(Value(-5.0));
        focus(e);
        // The caret goes to the end with nothing selected, because a digit typed over the
        // selection left by the focus would replace the negative number instead of adding to it.
        e.setSelection(int(e.text().size()), 0);
        const QString before = e.text();
        e.typeText("1");
        QCOMPARE(e.text(), before);
    }

    void numberBackspace()
    {
        slxTextEngine e;
        e.setControlType(3);
        e.setIntDigits(7);
        e.setDecDigits(3);
        focus(e);
        e.typeText("12,34");
        e.keyPress(8);
        QCOMPARE(e.text(), QStringLiteral("12,3"));
    }

    // ---- date editing
    void dateTyping()
    {
        slxTextEngine e;
        e.setControlType(1);
        focus(e);
        QCOMPARE(e.text(), slxTextEngine::emptyDateMask);
        QCOMPARE(e.selLength(), 10);
        // Digits fill the blanks of the mask and step over the slashes. Seven leave the last place
        // of the year open, so only the eighth raises the tab request.
        e.typeText("1012202");
        QCOMPARE(e.takeRequests(), 0);
        e.typeText("5");
        QCOMPARE(e.text(), QStringLiteral("10/12/2025"));
        QVERIFY(e.takeRequests() & slxTextEngine::ReqTab);
        bool mod = false;
        // Typing changes the text alone; the date becomes the value here.
        QVERIFY(e.Match(mod));
        QVERIFY(mod);
        QCOMPARE(e.value(), Value(QDate(2025, 12, 10)));
    }

    void dateEditingKeys()
    {
        slxTextEngine e;
        e.setControlType(1);
        e.setValue(Value(QDate(2025, 12, 10)));
        focus(e);
        // Position 3 is the first digit of the month. The slash at position 2 is no place to edit,
        // so backspace and the arrows jump between 1 and 3.
        e.setSelection(3, 1);
        e.keyPress(8); // backspace on position 3 blanks position 1
        QCOMPARE(e.text(), QStringLiteral("1 /12/2025"));
        QCOMPARE(e.selStart(), 1);
        QCOMPARE(e.selLength(), 1);
        e.keyDown(slxTextEngine::vbKeyRight);
        QCOMPARE(e.selStart(), 3);
        e.keyDown(slxTextEngine::vbKeyLeft);
        QCOMPARE(e.selStart(), 1);
        e.keyDown(slxTextEngine::vbKeyDelete);
        QCOMPARE(e.text(), QStringLiteral("1 /12/2025"));
        QString clip;
        e.setClipboardText = [&](const QString &s) { clip = s; };
        e.setSelection(0, 2);
        // 24 is Ctrl+X. Only the two selected characters reach the clipboard, yet the whole date
        // is cleared back to the empty mask.
        e.keyPress(24);
        QCOMPARE(clip, QStringLiteral("1 "));
        QCOMPARE(e.text(), slxTextEngine::emptyDateMask);
    }

    void dateNoAutoTabAtEnd()
    {
        slxTextEngine e;
        e.setControlType(1);
        e.setAutoTab(false);
        e.setValue(Value(QDate(2025, 12, 10)));
        focus(e);
        // Position 10 lies behind the last digit. With no tab to make, the extra digit has nowhere
        // to go and must leave the date as it is.
        e.setSelection(10, 0);
        e.typeText("7");
        QCOMPARE(e.text(), QStringLiteral("10/12/2025"));
    }

    // ---- Match
    void matchDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<Value>("value");
        QTest::newRow("valid") << "10/12/2025" << true << Value(QDate(2025, 12, 10));
        // A date that does not exist is refused and the former value stays, which is why the test
        // starts from a date found in no typed text.
        QTest::newRow("31 february") << "31/02/2025" << false << Value(QDate(2024, 1, 1));
        // An untouched mask is a valid entry and clears the value to null.
        QTest::newRow("empty mask") << "  /  /    " << true << Value();
    }
    void matchDates()
    {
        QFETCH(QString, text); QFETCH(bool, ok); QFETCH(Value, value);
        slxTextEngine e;
        e.setControlType(1);
        e.setValue(Value(QDate(2024, 1, 1)));
        focus(e);
        e.setTextState(text, 0, 0);
        bool mod = false;
        QCOMPARE(e.Match(mod), ok);
        QCOMPARE(e.value(), value);
        if (!ok) {
            QVERIFY(e.takeRequests() & slxTextEngine::ReqBeep);
            // The text was set with nothing selected, so the length of 10 shows that Match itself
            // selects the refused date, ready to be typed over.
            QCOMPARE(e.selLength(), 10);
            QVERIFY(!mod);
        }
    }

    void matchModificato_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Value>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("modified");
        QTest::newRow("decimal typed") << 3 << Value(0.0) << "1234,5" << Value(1234.5) << true;
        QTest::newRow("decimal point") << 3 << Value(0.0) << "1.5" << Value(1.5) << true;
        QTest::newRow("null to abc") << 0 << Value() << "abc" << Value("abc") << true;
        // The blanks around the text are trimmed before the comparison, so they do not count as a
        // change.
        QTest::newRow("abc to abc") << 0 << Value("abc") << "  abc  " << Value("abc") << false;
        QTest::newRow("null to null") << 0 << Value() << "  " << Value() << false;
        // With MultiLine at 0 a line break is taken out and the two parts are joined.
        QTest::newRow("line break removed") << 0 << Value() << "ab\ncd" << Value("abcd") << true;
        QTest::newRow("0 to 0") << 2 << Value(0) << "" << Value(0) << false;
        QTest::newRow("int to empty") << 2 << Value(5) << "" << Value(0) << true;
        // setValue has already turned the whole 0 into the decimal 0.0, so the same zero typed
        // again is no change.
        QTest::newRow("old set as long 0 on decimal") << 3 << Value(0) << "0" << Value(0.0) << false;
        // Raw 10500 is 1,05 in ten-thousandths, reached without the rounding of a double.
        QTest::newRow("valuta exact") << 4 << Value(Currency{}) << "1,05" << Value(Currency::fromRaw(10500)) << true;
    }
    void matchModificato()
    {
        QFETCH(int, type); QFETCH(Value, old); QFETCH(QString, typed); QFETCH(Value, value); QFETCH(bool, modified);
        slxTextEngine e;
        e.setControlType(type);
        e.setValue(old);
        focus(e);
        e.setTextState(typed, 0, 0);
        // Starts as the opposite of the expected result, so the test fails if Match leaves the
        // flag unwritten.
        bool mod = !modified;
        QVERIFY(e.Match(mod));
        QCOMPARE(e.value(), value);
        QCOMPARE(mod, modified);
        QCOMPARE(e.oldValue, value);
    }

    void required()
    {
        ScriptedMessages sm;
        slxTextEngine e;
        e.setRequired(1);
        e.setValue(Value());
        focus(e);
        bool mod = false;
        QVERIFY(!e.Match(mod));
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.lastText(), QStringLiteral("Attenzione, campo richiesto!"));
        QCOMPARE(sm.boxes().first().icon, vbInformation);
        // Required 1 warns once and lets the second attempt through with the field still empty. A
        // setValue arms the warning again, even if it writes null; Required 2 refuses at both
        // attempts.
        QVERIFY(e.Match(mod)); // once only
        e.setValue(Value());
        QVERIFY(!e.Match(mod)); // re-armed by the write
        e.setRequired(2);
        e.setMsgRequired("Attenzione, manca il nome!");
        QVERIFY(!e.Match(mod));
        QVERIFY(!e.Match(mod));
        QCOMPARE(sm.lastText(), QStringLiteral("Attenzione, manca il nome!"));
    }

    void undoRestoresCommitted()
    {
        slxTextEngine e;
        e.setControlType(3);
        e.setDecDigits(3);
        e.setIntDigits(7);
        e.setValue(Value(12.5));
        focus(e);
        e.typeText("99");
        QCOMPARE(e.text(), QStringLiteral("99"));
        // 26 is Ctrl+Z. It rebuilds the editing text from the committed value, 12,500 with its
        // three decimals, rather than undoing one key at a time.
        e.keyPress(26);
        QCOMPARE(e.text(), QStringLiteral("12,500"));
    }

    void keepEditTextWhenWindowLosesFocus()
    {
        slxTextEngine e;
        focus(e);
        e.typeText("abc");
        // The argument true keeps the uncommitted text. On return the caret stands after it, at 3,
        // with no select-all, since the next key would otherwise wipe out what was typed.
        e.lostFocus(true);
        QCOMPARE(e.text(), QStringLiteral("abc"));
        e.gotFocus();
        QCOMPARE(e.text(), QStringLiteral("abc"));
        QCOMPARE(e.selStart(), 3);
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a .cpp file
// needs its meta-object code compiled in the same unit.
QTEST_MAIN(TstSlxTextEngine)
#include "tst_slxTextEngine.moc"
