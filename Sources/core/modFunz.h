#pragma once
// The free functions every window uses: null-safe conversions between database
// values and plain values, the hourglass pointer, centring a child window, Enter as
// Tab, the message and question boxes with their fixed texts, the column fitting of
// list views, the duplicate-module question and the checks of the values that more
// than one window stores (the fiscal code, the postcode).
//
// Every box goes through the message service (msgservice.h) and is titled with
// Caption() of the settings object (empty when there is none yet).
#include <QString>
#include <QPoint>
#include "value.h"
#include "recordset.h"
#include "currency.h"

class QWidget;
class QTreeView;

// ---- Conversions ---------------------------------------------------------------
// "" for Null, else the value as text (numbers with the Italian decimal comma).
QString nullToStr(const Value &v);
// The text without leading and trailing blanks; Null when nothing is left.
Value strToNull(const QString &s);
Value strToNull(const Value &v);              // Null stays Null
// 0 for Null, else the value as a 32-bit whole number, halves to the even number
// (2.5 -> 2, 3.5 -> 4). A value beyond the range saturates; a text that is no
// number gives 0 and sets *ok to false.
qint32 nullToLng(const Value &v, bool *ok = nullptr);
// 0 for Null; a quantity as the one rule of a stored quantity reads it (quantitaEsatta); a
// real (a number field's value) as a fixed-point quantity (4 decimals, ties to even); 0, and
// *ok false, for anything else: a text is never read into a quantity, however it is written.
::Currency nullToCur(const Value &v, bool *ok = nullptr);
// true only for the whole number 1.
bool flagToBool(const Value &v);
// 1 for a true value, 0 for false or Null.
int boolToFlag(const Value &v);

// ---- Pointer and windows ---------------------------------------------------------
// Hourglass on (true) or the default pointer (false); lets pending events run once.
// Returns whether the hourglass was already shown, so a caller can restore it later.
bool setClessidra(bool on);
// Centres a child window in the area of its parent (the work area of the main window
// for a child of the multiple-document frame); the size stays as it is.
void centraForm(QWidget *form);
// Where centraForm puts a window of size (w, h) in an area of size (areaW, areaH):
// each coordinate is half the free room, truncated toward zero (centraForm never
// places a window above or left of the area).
QPoint centraPos(int areaW, int areaH, int w, int h);
// Enter (13) is swallowed (key set to 0) and a Tab keystroke is delivered at once to the
// control that has the focus, which moves the focus to the next control before the next
// key is read. Other keys pass unchanged.
void enterToTab(int &keyAscii);

// ---- Messages ----------------------------------------------------------------------
// Box with the prompt and the VB style code, titled Caption(); gives the focus back to
// the control that had it; returns the answer code (0 when the box could not be shown).
int showMsg(const QString &prompt, int style);
// Information box with OK; always true.
bool msgInfo(const QString &prompt);
// "Elimino " + what, a line break, "sei sicuro?" (Yes/No, question icon, No the
// default), after a beep; true on Yes.
bool confermaElimina(const QString &what);
// Asked when a window is about to close: only when `modified` and
// unloadMode + chiusuraForms < 2. Yes/No/Cancel, question icon. Returns true on Yes
// (the window is to be saved); Cancel sets `cancel` (the window stays open). The box is
// titled Caption(), or `titolo` when given (a question of several windows in a row names
// the one that asks).
bool chiediSalvaUscita(bool &cancel, int unloadMode, bool modified, const QString &prompt,
                       const QString &titolo = QString());
// Asked before moving to another record when `modified`: as above, without the
// unload test.
bool chiediSalva(bool &cancel, bool modified, const QString &prompt);
// The recordset stands on an existing module with the fiscal code just typed: asks
// whether to insert another one. Returns true when the user answers No (show the
// existing module), false on Yes. A municipality missing from the reference tables
// shows an empty name and abbreviation.
bool chiediDuplicato(const Recordset &rs);

// ---- Column fitting of list views --------------------------------------------------
// Makes column `column` (1-based, as the list's column headers count) of a
// report-style list fill the width the other columns leave, keeping room for the
// vertical scroll bar only when the items do not fit. visibleRows 0 computes how many
// rows fit and always refits; otherwise the column is refitted only when the list has
// just reached visibleRows + 1 items (itemAdded true) or visibleRows items (false).
// numColumns 0 counts every column. Returns the number of rows that fit.
int adattaColonna(QTreeView *list, int column, int visibleRows, bool itemAdded, int numColumns = 0);
// The arithmetic of adattaColonna, in pixels.
int righeVisibili(int listHeight, int rowHeight, int frame, int headerHeight);
int larghezzaColonna(int listWidth, int otherColumnsWidth, int frame, bool scrollBar, int scrollBarWidth);

// ---- Fiscal code -------------------------------------------------------------------
// Checks an Italian fiscal code (11 digits or 16 characters), trimmed and upper-cased.
// allowEmpty: an empty value is accepted silently. lenient: a code of correct form is
// accepted without its check character, and a code of wrong form may be confirmed.
// Returns true when the code may be stored.
bool controllaCodFisc(const Value &value, bool allowEmpty, bool lenient);
// What controllaCodFisc would do with the value, without a word: the one judge of a code,
// which it tells and a window that must know beforehand (whether a code would be taken
// without a question) reads.
enum class GiudizioCodFisc {
    Valido,                 // taken without a word
    Vuoto,                  // empty (taken only where an empty code is allowed)
    FormaErrata,            // refused: not 11 digits nor the 16-character pattern (strict test)
    FormaDaConfermare,      // of the wrong form, taken when the user confirms it (lenient test)
    ControlloDaConfermare,  // a wrong check character, taken when the user confirms it (strict test)
};
GiudizioCodFisc giudicaCodFisc(const Value &value, bool lenient);
// The pure parts of the check, without messages.
bool codFiscFormaValida(const QString &normalized);     // 11 digits or the 16-character pattern
bool codFiscControlloValido(const QString &normalized); // check character right (form assumed valid)

// ---- Postcode (C.A.P.) ---------------------------------------------------------------
// The one rule of a postcode, for every field that stores one (SA1, the counterpart of
// the modules, the firms register) and for the verification of a stored one
// (regole::capInForma): empty, or exactly five digits, on the text as the declaration
// file carries it: the blanks on its right are the field's filling, a blank before or
// inside it is kept and refused. An entry field drops the blanks typed around its text
// before it asks (and stores it so); a value taken from the register is judged as it is.
// The fields whose keys let other characters through (SA1, the register) refuse them here.
extern const QString msgCapErrato;   // "Attenzione, C.A.P. digitato formalmente errato."
bool capFormaValida(const QString &cap);
// The check of a postcode field: a value of the wrong form shows msgCapErrato
// (information box) and gives false. The windows ask it when the field is left with a
// changed value, and on every road that takes in what is typed (a value they took from
// the firms register in the wrong form is held as typed: slxText::riempiComeDigitato).
bool controllaCap(const Value &cap);
