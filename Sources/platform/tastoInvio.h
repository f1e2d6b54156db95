#pragma once
// Enter presses the button that has the focus, in every window and dialog of the program,
// as Space does: Return, or the keypad's Enter, with no modifier but the keypad's own.
//
// The rule is one, `giudica`; two kinds of button follow it. The program's own command
// button (slxButton) asks it in its key handler. Qt's push and tool buttons are pressed by
// one filter of every event of the program (`installa`, registered with filtriProgramma
// by the windowing half of the platform as the program starts), whatever their window
// says: a dialog's button whose "auto default" is off, which Qt leaves deaf to Enter
// (Qt then presses the dialog's default button, or nothing), is pressed like any other.
//
// A press is one press: a key held down repeats nothing (its repeats are nobody's, by the
// rule of the key held down, tastoTenuto.h, which the program's filter applies before this
// one), and the button pressed is the one with the focus, never the dialog's default one
// instead. Space held on a Qt button (push, tool, check box, option) presses it once too: the
// filter keeps the presses it repeats there, which that rule lets through (a blank held in a
// field types blanks). The filter takes Enter only from a focused, enabled, shown push
// or tool button: an entry field, a check box or an option keep their own Enter (a field
// moves on), and the message boxes keep their own (their key guard first, then Qt's Enter
// on their focused answer).
class QKeyEvent;

namespace tastoInvio {

enum class Invio {
    Nessuno,    // not an Enter that presses a button (another key, a modifier held)
    Premi,      // the button is pressed, now
};

// What the key press `e` asks of a button with the focus.
Invio giudica(const QKeyEvent *e);

// From now on Enter on a focused push or tool button presses it (once per program).
void installa();

} // namespace tastoInvio
