#pragma once
// Keys as an Italian keyboard under X sends them (the Qt key, the modifiers
// and the text), sent to the widget that has the focus: the signs and the
// accented letters that have no key code of their own, the signs of AltGr,
// the keypad, characters composed with a dead key, keys with Alt held.
#include <QtTest>
#include <QApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QWidget>

namespace tastiera {

// How the characters reach the program.
enum Route {
    Keys,       // the keys of the Italian layout; AltGr as X reports it
    WinAltGr,   // AltGr reported as Ctrl+Alt, as Windows does
    Keypad,     // digits and signs of the numeric keypad
    DeadKeys,   // every character outside ASCII composed by an input method
    AltHeld,    // every key with Alt held: shortcuts, never typed
};

struct Stroke {
    int key;
    Qt::KeyboardModifiers mods;
};

// The key and modifiers of the Italian layout that type `c`.
inline Stroke italianKey(char32_t c, Route route)
{
    const Qt::KeyboardModifiers altGr = route == WinAltGr ? Qt::ControlModifier | Qt::AltModifier
                                                          : Qt::GroupSwitchModifier;
    if (c >= 'a' && c <= 'z') return {Qt::Key_A + int(c - 'a'), {}};
    if (c >= 'A' && c <= 'Z') return {Qt::Key_A + int(c - 'A'), Qt::ShiftModifier};
    if (c >= '0' && c <= '9') return {Qt::Key_0 + int(c - '0'), {}};
    static const QHash<char32_t, Stroke> keys{
        {U' ', {Qt::Key_Space, {}}},
        {U'.', {Qt::Key_Period, {}}},
        {U',', {Qt::Key_Comma, {}}},
        {U'-', {Qt::Key_Minus, {}}},
        {U'+', {Qt::Key_Plus, {}}},
        {U'\'', {Qt::Key_Apostrophe, {}}},
        {U'<', {Qt::Key_Less, {}}},
        {U'\\', {Qt::Key_Backslash, {}}},
        {U'è', {Qt::Key_Egrave, {}}},
        {U'à', {Qt::Key_Agrave, {}}},
        {U'ò', {Qt::Key_Ograve, {}}},
        {U'ù', {Qt::Key_Ugrave, {}}},
        {U'ì', {Qt::Key_Igrave, {}}},
        {U'!', {Qt::Key_Exclam, Qt::ShiftModifier}},
        {U'"', {Qt::Key_QuoteDbl, Qt::ShiftModifier}},
        {U'£', {Qt::Key_sterling, Qt::ShiftModifier}},
        {U'$', {Qt::Key_Dollar, Qt::ShiftModifier}},
        {U'%', {Qt::Key_Percent, Qt::ShiftModifier}},
        {U'&', {Qt::Key_Ampersand, Qt::ShiftModifier}},
        {U'/', {Qt::Key_Slash, Qt::ShiftModifier}},
        {U'(', {Qt::Key_ParenLeft, Qt::ShiftModifier}},
        {U')', {Qt::Key_ParenRight, Qt::ShiftModifier}},
        {U'=', {Qt::Key_Equal, Qt::ShiftModifier}},
        {U'?', {Qt::Key_Question, Qt::ShiftModifier}},
        {U'*', {Qt::Key_Asterisk, Qt::ShiftModifier}},
        {U':', {Qt::Key_Colon, Qt::ShiftModifier}},
        {U';', {Qt::Key_Semicolon, Qt::ShiftModifier}},
        {U'_', {Qt::Key_Underscore, Qt::ShiftModifier}},
        {U'é', {Qt::Key_Eacute, Qt::ShiftModifier}},
        {U'°', {Qt::Key_degree, Qt::ShiftModifier}},
        {U'ç', {Qt::Key_Ccedilla, Qt::ShiftModifier}},
        {U'^', {Qt::Key_AsciiCircum, Qt::ShiftModifier}},
        {U'|', {Qt::Key_Bar, Qt::ShiftModifier}},
    };
    static const QHash<char32_t, int> altGrKeys{
        {U'@', Qt::Key_At}, {U'#', Qt::Key_NumberSign}, {U'[', Qt::Key_BracketLeft},
        {U']', Qt::Key_BracketRight}, {U'€', 0x20AC},
    };
    if (keys.contains(c)) return keys.value(c);
    if (altGrKeys.contains(c)) return {altGrKeys.value(c), altGr};
    // A character of another layout: X names the key after the character, or
    // not at all.
    return {c <= 0xFFFF ? int(QChar(char16_t(c)).toUpper().unicode()) : int(Qt::Key_unknown), {}};
}

inline Stroke keypadKey(char32_t c)
{
    static const QHash<char32_t, int> keys{{U'/', Qt::Key_Slash}, {U'*', Qt::Key_Asterisk}, {U'-', Qt::Key_Minus},
                                           {U'+', Qt::Key_Plus},  {U'.', Qt::Key_Period}};
    if (c >= '0' && c <= '9') return {Qt::Key_0 + int(c - '0'), Qt::KeypadModifier};
    return {keys.value(c, int(Qt::Key_unknown)), Qt::KeypadModifier};
}

// Presses and releases one key on the widget that has the focus, with the
// modifier keys going down first, as a keyboard does.
inline void press(const Stroke &s, const QString &text)
{
    auto send = [](QTest::KeyAction a, int key, Qt::KeyboardModifiers m, const QString &t) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY2(w, "no widget has the focus");
        QTest::sendKeyEvent(a, w, Qt::Key(key), t, m);
    };
    if (s.mods & Qt::ShiftModifier) send(QTest::Press, Qt::Key_Shift, Qt::ShiftModifier, {});
    if (s.mods & Qt::GroupSwitchModifier) send(QTest::Press, Qt::Key_AltGr, s.mods, {});
    if (s.mods & Qt::AltModifier) send(QTest::Press, Qt::Key_Alt, s.mods, {});
    send(QTest::Press, s.key, s.mods, text);
    send(QTest::Release, s.key, s.mods, text);
}

// Types `s` into whatever has the focus, character by character.
inline void type(const QString &s, Route route)
{
    for (const uint u : s.toUcs4()) {
        const char32_t c = u;
        const QString text = QString::fromUcs4(&c, 1);
        if (route == DeadKeys && c > 127) {
            // The dead key itself types nothing; the letter after it is
            // committed composed.
            QWidget *w = QApplication::focusWidget();
            QVERIFY(w);
            QInputMethodEvent ev;
            ev.setCommitString(text);
            QApplication::sendEvent(w, &ev);
            continue;
        }
        Stroke k = route == Keypad ? keypadKey(c) : italianKey(c, route);
        if (route == AltHeld) k.mods |= Qt::AltModifier;
        press(k, text);
    }
}

} // namespace tastiera
