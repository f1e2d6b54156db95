#pragma once
// Tab in the order a user reads a window: its fields top to bottom and, along a row, left
// to right, then its buttons (those of the bar, those that open a module or a list) in the
// same order (but a button a window reads with its fields, conICampi), whatever the order the window built its controls in and whatever layout it
// has taken (a side chosen, a panel shown, a short room).
//
// - A stop is a control that Tab reaches (its focus policy takes Tab), shown and enabled,
//   taken whole: an entry field, a list, a unit box, a grid (Tab runs through the grid's own
//   parts as the grid says, and leaves it for the next stop), an option, a check box, a
//   button. A locked field is none (slxText::setLocked), nor is what only scrolls (a scroll
//   area, its view, the body it moves), whatever its focus policy.
// - A group of options is one stop, the option chosen (the first of the group when none
//   is): Tab into the group lands on the choice, the arrows move the choice, Space on it
//   changes nothing.
// - A row: a stop whose vertical centre lies below the bottom of the stop before it starts
//   a new row. A block is read whole at its place: a scrolling body (inside by the places
//   of its fields, not by how far it is scrolled), a frame (QGroupBox), the controls and
//   frames of one parent that a window puts in one column (inColonna, 1, 2, ...: a form of
//   two columns read one after the other). A column stands where all it holds stands, its
//   captions and the fields that take no Tab now included.
// - The save button of the window's form (slxForm::setSaveButton), while it is on, is the
//   first of the buttons: the Tab from the last field of a window holding changes lands on
//   it, whatever buttons stand before it on screen (a saved sheet's module buttons), so
//   the first Enter saves; the Tab after it goes on to the other buttons in reading order.
// - The Tab from the last field reaches the next control the user sees, a button: the
//   check of the field left runs as the focus leaves it, and when what it took in changes
//   the stops (the save button comes on), the focus goes on to the stop that follows the
//   field now: the save button, when the check turned it on.
//
// A window follows it by overriding QWidget::focusNextPrevChild:
//
//   bool focusNextPrevChild(bool avanti) override
//   {
//       return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
//   }
class QWidget;

namespace ordineTab {
// Tab (avanti) or Shift+Tab from the focus inside `finestra`: the focus to the next or
// previous stop, as Tab gives it. False when the focus is not in the window, or moves
// inside a stop made of parts (a grid's editor to its cells), which Qt's own chain does.
bool sposta(QWidget *finestra, bool avanti);
// Whether the stop holding `a` comes before the stop holding `b` in the Tab order of
// `finestra` (false when either is no stop of it): the focus going from `b` to `a` goes
// back up the window.
bool precede(QWidget *finestra, QWidget *a, QWidget *b);
// Puts a control or a frame in column `colonna` (1, 2, ...; 0 none) of its parent: the
// controls of one column are read one after the other (the property "qubColonna").
void inColonna(QWidget *w, int colonna);
// A button read among the fields, where it stands, not after them: one that serves the
// field beside it (the property "qubConICampi").
void conICampi(QWidget *bottone);
} // namespace ordineTab
