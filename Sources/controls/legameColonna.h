#pragma once
// The binding to a column of the plain controls a window binds by hand: a Yes/No check box,
// a group of buttons that stores the code of the one ticked (options, or check boxes of which
// one at most is ticked), a list whose entries stand for codes, check boxes that are the marks
// of one text. The rule of every bound control (valoreLetto.h): the value read is kept and
// handed back as it is until the user (or the window's own rule) changes what the controls
// show; a value they cannot show as one of their own (a Yes/No that is no number, a code no
// button or entry has, a text of marks that is none) is held: shown as stored where the
// control can (a list's entry of its own) and marked, dark red with a tool tip that says why.
// The state lives in an object the controls carry (their first one), so that the window's
// code stays one call to load and one to save.
#include "value.h"
#include <QList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QWidget;

namespace legame {

// A check box of a Yes/No column: ticked for a whole number other than 0, unticked for 0; Null
// and anything else unticked and held. Its value: -1 ticked, 0 not, or the value as read.
void caricaSiNo(QCheckBox *c, const Value &v);
Value valoreSiNo(QCheckBox *c);

// Buttons of which one at most is ticked, storing in one column the code of the one ticked
// (`codici`, beside them) and `nessuno` when none is; a value that is no code of theirs (nor
// `nessuno`) ticks none and is held.
void caricaScelta(const QList<QAbstractButton *> &bottoni, const QList<Value> &codici, const Value &nessuno, const Value &v);
Value valoreScelta(const QList<QAbstractButton *> &bottoni);
// A blank record: the buttons' codes, nothing read; their value is the code of the one
// ticked (`nessuno` with none).
void codiciScelta(const QList<QAbstractButton *> &bottoni, const QList<Value> &codici, const Value &nessuno);

// A list whose entry i stands for the code codici[i] (its index i when none are given); a code
// no entry has (Null too) is held, shown as an entry of its own after the list's, which goes
// when the user chooses another.
void caricaElenco(QComboBox *c, const Value &v, const QList<Value> &codici = {});
Value valoreElenco(QComboBox *c);
// A blank record: the list's codes (its indices when none are given), nothing read; its
// value is the code of the entry it shows.
void codiciElenco(QComboBox *c, const QList<Value> &codici = {});
// The index of the entry chosen, -1 while a code held as read is shown.
int sceltaElenco(QComboBox *c);

// Check boxes that are the marks of one text, one character each ("1" ticked, "0" or a blank
// not), at most as many characters as boxes; any other text is held (every box unticked).
// Their value: the text of the marks shown, or the value as read.
void caricaSegni(const QList<QAbstractButton *> &bottoni, const Value &v);
Value valoreSegni(const QList<QAbstractButton *> &bottoni);

// A blank record: the value read is forgotten, the controls (the first of a group) stand for
// what they show.
void dimentica(QWidget *primo);

// The control (the first of a group) still stands for the value read (nothing changed it).
bool comeLetto(QWidget *primo);

// The control (the first of a group) shows a value held as read that is none of its own.
bool tenuto(QWidget *w);

} // namespace legame
