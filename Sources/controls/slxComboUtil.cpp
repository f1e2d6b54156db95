/*
 * Gives the controls one reading of keys and colours, whatever form Qt delivers them in. A key
 * press can be read two ways, by vbKeyCode as a key and by vbKeyAscii as the character it types,
 * and either may be 0. Text from an input method is turned by commitAsKeys into key events with no
 * key code, so that it takes the character path alone. The rest sends a Tab, shows a message and
 * sets up an inner box in its host.
 */
#include "slxComboUtil.h"
#include "msgservice.h"
#include "modMain.h"
#include "qubClass.h"
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace slxcombo {

void msgInfo(const QString &text)
{
    msgBox(text, vbInformation, qub ? qub->Caption() : QString());
}

void sendTab(QWidget *w, bool forward)
{
    if (!w) return;
    // sendEvent returns after the event has been handled, so it can live on the stack, and the
    // focus has moved, if it moves at all, when the caller goes on.
    QKeyEvent ev(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                 forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(w, &ev);
}

QColor oleColor(quint32 c)
{
    // The top bit marks a system colour and the low byte picks it: 0x8000000F gives the button
    // colour of the palette.
    if (c & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFFu) {
        case 0x03: return pal.color(QPalette::Inactive, QPalette::Highlight);   // inactive title bar
        case 0x05: return pal.color(QPalette::Base);                            // window background
        case 0x08: return pal.color(QPalette::Text);                            // window text
        case 0x0D: return pal.color(QPalette::Active, QPalette::Highlight);     // highlight
        case 0x0E: return pal.color(QPalette::Active, QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);                          // button face
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x13: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is in the low byte: 0x00FF8000 is red 0, green 128, blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int vbKeyCode(int k)
{
    // Qt numbers digits and capital letters as ASCII does, and so do the virtual-key codes.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Punctuation keys of the Italian keyboard, by their Windows virtual-key codes.
    case Qt::Key_Plus: case Qt::Key_Asterisk: return 187;
    // Each pair is one key without and with Shift; Qt reports the sign, so both lead to the same
    // code.
    case Qt::Key_Comma: case Qt::Key_Semicolon: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Colon: return 190;
    case Qt::Key_Apostrophe: case Qt::Key_Question: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    default: return 0;
    }
}

int vbKeyCode(const QKeyEvent *e) { return vbKeyCode(e->key()); }

int vbShift(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

int vbShift(const QKeyEvent *e) { return vbShift(e->modifiers()); }

int vbKeyAscii(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return asciiInvio;
    case Qt::Key_Escape: return asciiEsc;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    return typedChar(e);
}

namespace {
bool altShortcut(Qt::KeyboardModifiers m) { return (m & Qt::AltModifier) && !(m & Qt::ControlModifier); }
}

int typedChar(const QKeyEvent *e)
{
    const QString t = e->text();
    if (t.isEmpty() || altShortcut(e->modifiers())) return 0;
    // U+1F600 fills two QChars in the text; toUcs4 joins them, so that it comes back whole.
    const QList<uint> cp = t.toUcs4();
    return cp.isEmpty() ? 0 : int(cp.first());
}

bool shortcutText(const QKeyEvent *e)
{
    const QString t = e->text();
    // Alt+Enter carries a control character, not a printable one, and is let through.
    return altShortcut(e->modifiers()) && !t.isEmpty() && t.at(0).isPrint();
}

bool commitAsKeys(QWidget *target, QInputMethodEvent *e)
{
    const QString commit = e->commitString();
    if (commit.isEmpty()) return false;
    QPointer<QWidget> guard(target);
    for (const uint cp : commit.toUcs4()) {
        // Looked up for each character, as a handler run by the one before may move the focus or
        // delete target, which guard then shows as null.
        QWidget *to = QApplication::focusWidget();
        if (!to) to = guard;
        if (!to) break;
        const char32_t c = cp;
        const QString t = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, t);
        QApplication::sendEvent(to, &release);
    }
    // What is still being composed (nothing, as a rule: the empty event also
    // clears what the box showed of the composition).
    if (guard) {
        // Without a commit string: a filter that calls commitAsKeys again gets false and the box
        // takes the event, so there is no loop.
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        QApplication::sendEvent(guard, &rest);
    }
    e->accept();
    return true;
}

void makeEditable(QComboBox *cmb)
{
    cmb->setEditable(true);
    cmb->setInsertPolicy(QComboBox::NoInsert);
    // After setEditable, which creates the line edit and its default completer.
    cmb->setCompleter(nullptr);
}

void fillHost(QWidget *host, QWidget *inner)
{
    auto *lay = new QHBoxLayout(host);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(inner);
    // The proxy comes before the policy, as Qt passes a policy on to a proxy already set.
    host->setFocusProxy(inner);
    host->setFocusPolicy(Qt::StrongFocus);
    host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace slxcombo
