#pragma once
// A key held down acts once: the presses the window system repeats while a key is held are
// told apart from the presses of the user, by one rule that every control asks (Enter and
// Space on a button, tastoInvio.h and slxButton; the key guard of the boxes and lists,
// GuardiaTasti in msgservice.h; Enter in a list that picks with it; the about box).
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
// A press that repeats does nothing a first press does: it presses no button, answers no
// question, picks nothing from a list; only in the entry fields may Enter held go on from
// field to field. A key held from before a box or a list appeared is thus never its answer,
// whatever the time it is held.
//
// The rule sees every key event of the program as it comes, before any filter or control
// can keep it (filtriProgramma notes each one here first). A key without a time (one the
// program or a test sends itself) is judged by its own mark alone.
class QEvent;
class QKeyEvent;

namespace tastoTenuto {

// Whether the press `e` (a KeyPress or its ShortcutOverride) repeats a key held down.
// A release or any other event: false.
bool ripetuto(const QKeyEvent *e);

// Notes a key event as it comes into the program (the same event handed on to each parent
// of its receiver is noted once). Called for every event by the program's one filter of the
// application (filtriProgramma); other events are passed over.
void segna(const QEvent *e);

} // namespace tastoTenuto
