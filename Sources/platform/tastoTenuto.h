#pragma once
// A key held down acts once: the presses the window system repeats while a key is held are
// told apart from the presses of the user, and a repeat is nobody's key unless it can only
// do again, in the same control, what its first press did there.
//
// How the keyboard repeats a key held down: Windows sends its press again, marked as a
// repeat. An X server sends, every 40 ms after the first 0.66 s, a release and a press of the
// key at one same time; Qt marks the pair as a repeat only when the press had already come
// in when it read the release, which is now and then, not always. So a press repeats the
// key held down when
// - Qt marks it so (isAutoRepeat), or
// - the key event before it was the release of the same key at the same time: that release
//   was no release, the key is still held, as it is until its real release (a release not
//   followed by such a press).
//
// Whose a repeat is (`diNessuno`): the program's one filter of every event (filtriProgramma)
// drops, before any filter or control sees it, every repeat but those of a key that types,
// erases or moves inside the control that took its first press, while the keyboard is still
// there:
// - a character (a letter, a digit, a sign, the blank; Shift or AltGr with it), Backspace,
//   Delete, the arrows, Page Up and Page Down: held in one field they type, erase, move the
//   caret or the selection again, as in every program (a list's or a grid's mark goes on
//   row after row); they repeat until the focus moves to another control or another window
//   takes the keyboard (a field that moves on by itself, a Down that sends the field's Tab,
//   a box, a list that opens), and from then on, until the key is let go, they are nobody's,
//   also when the focus comes back;
// - every other key (Enter, Tab, Esc, Insert, Home, End, the function keys, any key with
//   Ctrl, Alt or Meta) is a command: it acts once, at its first press, and its repeats are
//   nobody's wherever they come. Enter held on a button that opens a window, on a list that
//   picks, in a field that moves on, presses, picks, moves once; Esc held closes one cell,
//   one window.
// A press that opens a control to go on with what it began there (a character typed on a
// grid's closed cell opens the cell's editor, which takes the character and the focus) hands
// the key on to that control (`prosegueIn`): its repeats type there, as in the control it was
// pressed in. That control only, and only if the keyboard has gone nowhere else since the
// press: a box or a window the press brought up keeps the key nobody's.
// So no key held from another window, from another field or from before a box or a list
// appeared ever acts where it lands, whatever the time it is held. A press without a time
// (one the program or a test sends itself) is judged by its own mark: a marked repeat of a
// command is nobody's, of a key that repeats in place is taken.
//
// The key guard of the boxes (GuardiaTasti, msgservice.h) still sees the repeats dropped, to
// tell them with its one beep; a control that keeps its own count of a key held in place
// (Space on a button is pressed once, at its release; the about box) asks `ripetuto`.
class QEvent;
class QKeyEvent;
class QObject;

namespace tastoTenuto {

// Whether the press `e` (a KeyPress or its ShortcutOverride) repeats a key held down.
// A release or any other event: false.
bool ripetuto(const QKeyEvent *e);

// Whether the press `e` is nobody's key: a repeat that acts nowhere (above). A release or
// a first press: false.
bool diNessuno(const QKeyEvent *e);

// The press `e`, being handled now, has opened `controllo` to go on there with what it began
// (a grid's cell editor, given the character typed on the cell), and is about to give it the
// focus: the key held counts from now on as pressed there, and repeats there as it would have
// where it was pressed. Nothing when the press is not the last key event that came (another
// key, or a box the press brought up, came between), when its repeats are nobody's already
// (the keyboard went elsewhere, a command key), or when it was not noted (no time).
void prosegueIn(const QKeyEvent *e, const QObject *controllo);

// Notes a key event as it comes into the program, at `ricevente` (the same event handed on
// to each parent of its receiver is noted once, where it came first), and the focus moving
// to a control. Called for every event by the program's one filter of the application
// (filtriProgramma); other events are passed over.
void segna(const QObject *ricevente, const QEvent *e);

} // namespace tastoTenuto
