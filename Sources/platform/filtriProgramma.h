#pragma once
// The program's filters of every event (keys, clicks, the close of any window), called from
// one place.
//
// Qt calls the application's event filters by walking its list by position. A filter
// installed while that walk is under way (a box opened from inside a filter installs its
// key guard; a window opened from a key handled by a filter installs its form's) goes to
// the front of the list and shifts the others: the filter being called is called once more
// with the same event (a window's close asked twice: "No", then the same question again),
// and a removal compacted meanwhile skips the next one. So the program installs one filter
// of its own on the application, once, and every filter of the program registers with it
// instead of with the application: one added while an event is being handled sees the
// events that come after, never the one under way, and none is asked twice.
//
// Before any filter, every key event is noted for the rule of the key held down
// (tastoTenuto.h), which must see the keys that a filter keeps; a press that rule finds
// nobody's goes no further: no filter, no shortcut, no control sees it, but a filter added
// to see them (a key guard telling a key refused with its beep), which cannot keep it.
//
// The order is the application's own: the filter added last is asked first, and the first
// one that keeps the event (returns true) ends the walk.
class QObject;

namespace filtriProgramma {
// Whether a filter sees also the presses nobody takes (tastoTenuto::diNessuno).
enum class Tasti { DiQualcuno, AncheDiNessuno };
// From the next event on, `filtro` sees every event of the program (its eventFilter is
// called with the receiver and the event), until it is removed or destroyed.
void aggiungi(QObject *filtro, Tasti tasti = Tasti::DiQualcuno);
// `filtro` sees no more events (also while an event is being handled).
void togli(QObject *filtro);
} // namespace filtriProgramma
