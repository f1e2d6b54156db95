#pragma once
// Small helpers shared by the entry field, the combo boxes and the grid: the information box
// titled with the program caption, the Tab keystroke sent to the focused
// widget, the old long colour codes, the Windows-style key codes and the
// set-up of a control built around one inner combo box.
#include <QColor>
#include <QString>
#include <Qt>

class QWidget;
class QKeyEvent;
class QComboBox;

namespace slxcombo {

// Information box titled with the program caption; the focus goes back to
// the widget that had it.
void msgInfo(const QString &text);

// Sends a Tab (or Shift+Tab) keystroke to `w` now: the focus moves to the
// next control as if the key had been pressed.
void sendTab(QWidget *w, bool forward = true);

// Colour in the old long form: &HBBGGRR, or a system colour &H800000nn.
QColor oleColor(quint32 c);

// Key code of a key event in the old numbering (Enter 13, Esc 27, Del 46,
// Ins 45, F2 113, arrows 37-40, letters as upper-case codes); 0 when none.
int vbKeyCode(const QKeyEvent *e);
int vbKeyCode(int qtKey);
// Shift state bits of a key event: 1 Shift, 2 Ctrl, 4 Alt.
int vbShift(const QKeyEvent *e);
int vbShift(Qt::KeyboardModifiers m);
// Character code of a key event (Enter 13, Esc 27, Backspace 8, Tab 9,
// printable characters as their code); 0 when the key types nothing.
int vbKeyAscii(const QKeyEvent *e);

// An editable box that adds no typed entry to its list and completes nothing.
void makeEditable(QComboBox *cmb);
// Lays `inner` over the whole of `host` (no margins); `host` takes the focus
// by Tab and click and hands it on to `inner`, and keeps a fixed height.
void fillHost(QWidget *host, QWidget *inner);

} // namespace slxcombo
