#pragma once
// Small helpers shared by the entry field, the combo boxes and the grid: the information box
// titled with the program caption, the Tab keystroke sent to the focused
// widget, the long colour codes (&HBBGGRR), the Windows-style key codes and the
// set-up of a control built around one inner combo box.
#include <QColor>
#include <QString>
#include <Qt>

class QWidget;
class QKeyEvent;
class QInputMethodEvent;
class QComboBox;

namespace slxcombo {

// The characters of Enter and Esc as a key handler receives them (vbKeyAscii).
constexpr int asciiInvio = 13;
constexpr int asciiEsc = 27;

// Information box titled with the program caption; the focus goes back to
// the widget that had it.
void msgInfo(const QString &text);

// Sends a Tab (or Shift+Tab) keystroke to `w` now: the focus moves to the
// next control as if the key had been pressed.
void sendTab(QWidget *w, bool forward = true);

// Colour in the long form the designer properties use: &HBBGGRR, or a system colour &H800000nn.
QColor oleColor(quint32 c);

// Key code of a key event in the Windows virtual-key numbering (Enter 13, Esc 27, Del 46,
// Ins 45, F2 113, arrows 37-40, letters as upper-case codes); 0 when the key
// has no code of its own (@, &, /, the accented letters, a sign typed with
// AltGr...). Such a key raises no KeyDown: it goes on as the character it
// types. A KeyDown handler that sets the code to 0 cancels a key; a key
// without a code is never cancelled that way.
int vbKeyCode(const QKeyEvent *e);
int vbKeyCode(int qtKey);
// Shift state bits of a key event: 1 Shift, 2 Ctrl, 4 Alt.
int vbShift(const QKeyEvent *e);
int vbShift(Qt::KeyboardModifiers m);
// Character code of a key event (Enter 13, Esc 27, Backspace 8, Tab 9,
// other characters as typedChar); 0 when the key types nothing.
int vbKeyAscii(const QKeyEvent *e);
// The character a key event types, as a whole Unicode code point (control
// characters of Ctrl+letter included); 0 when it types none: no text, or Alt
// held without Ctrl (a shortcut). Ctrl+Alt is how some systems report AltGr:
// its character is typed.
int typedChar(const QKeyEvent *e);
// A key that carries a printable text and yet types nothing (Alt held without
// Ctrl): the control drops it, so that the inner box does not insert the text
// past the control's own rules.
bool shortcutText(const QKeyEvent *e);
// Text committed by an input method (a dead key and a letter, a composed
// character) is typed as keys: one key event per character, sent to the
// focused control (`target` when none has the focus), so that it passes the
// control's own key handling; the text still being composed goes on to
// `target`. False, with nothing done, when the event commits no text.
bool commitAsKeys(QWidget *target, QInputMethodEvent *e);

// An editable box that adds no typed entry to its list and completes nothing.
void makeEditable(QComboBox *cmb);
// Lays `inner` over the whole of `host` (no margins); `host` takes the focus
// by Tab and click and hands it on to `inner`, and keeps a fixed height.
void fillHost(QWidget *host, QWidget *inner);

} // namespace slxcombo
