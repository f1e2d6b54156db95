#pragma once
// What a control bound to a database column offers the form: the column name
// (`Field`), the value to load and save, and the commit of the typed entry
// (`Match`). The entry field, the combos and the unit box implement it; the
// form walks its children and uses the ones with a non-empty Field.
#include "value.h"
#include <QString>

class slxBindable {
public:
    virtual ~slxBindable() = default;
    // Name of the bound column; empty when the control is not bound.
    virtual QString boundField() const = 0;
    // The value written to the column on save: the value as it was loaded, whatever it is
    // (one the control cannot show as its own shown as stored and marked: valoreLetto.h),
    // until the user types or chooses another: a save of other fields writes nothing for
    // it (Recordset::setField).
    virtual Value boundValue() const = 0;
    // Loads the column's value (Null included); also resets the changed test.
    virtual void setBoundValue(const Value &v) = 0;
    // The value of a blank record: Null for text and dates, 0 for numbers.
    virtual void clearBoundValue() = 0;
    // Commits the typed entry; modificato tells whether the value changed
    // since the last commit. False refuses to let the focus leave.
    virtual bool matchEntry(bool &modificato) = 0;
    // The validation refused the entry and the focus is going back: the
    // control shows again what was typed (text and selection), not the value.
    virtual void cancelFocusLoss() {}
    // A road that left the control (a button clicked, a question asked) was cancelled and
    // the focus is going back: the control shows again what it showed when it was left,
    // its text, caret and selection, not what entering a field shows (the whole text
    // selected, so that the next key would replace it).
    virtual void riprendiComeLasciato() {}
    // Why the last matchEntry refused, when it refused without a message of its own
    // (empty otherwise): what a window tells the user whose "Sì" could not save.
    virtual QString motivoRifiuto() const { return {}; }
    // Something typed into the control and not yet taken in by matchEntry (which would
    // change the value, or refuse what was typed).
    virtual bool entryPending() { return false; }
    // The window's check has accepted the control as the focus left it (or as a road or a
    // save took in what it held): what it shows is taken in, nothing is pending there.
    virtual void accolto() {}

    // Whether what the control holds is the user's: typed or chosen there since the window
    // last wrote the control itself (a record shown, the control emptied, a value filled in
    // for the user), taken in or still pending. A control left empty holds nothing of his.
    virtual bool digitato() { return false; }
    // What the window has just written there is the user's: his own copy of another field,
    // his pick from a list the window opened for him. The window fills nothing over it by
    // itself (riempi) until it shows another record or empties the control.
    virtual void segnaDellUtente() {}
    // The one rule of a value a window puts into a control by itself (the firms register,
    // a look-up, a side switched): written only where the user has not typed or chosen
    // what the control holds (digitato), which stays as he left it. True when written.
    // With `ancheDigitato`, over what the user typed too: a record the window starts afresh
    // (another module for a code, a new declaration of a firm), after its question about the
    // one shown.
    bool riempi(const Value &v, bool ancheDigitato = false)
    {
        if (!ancheDigitato && digitato()) return false;
        scriviPerUtente(v);
        return true;
    }

    // What the control holds before the window checks what was typed: the value, the
    // value of the last commit, and the count of the writes of the value.
    struct Tenuto {
        Value valore;
        Value vecchio;
        int scritture = -1;
        Value letto;            // the value as it was loaded
        bool comeLetto = false; // ... still handed back (nothing of the user's taken in)
    };
    virtual Tenuto tenuto() const { return {}; }
    // The window's check refused what matchEntry took in: the control holds again what
    // it held before (unless the window wrote another value meanwhile), and what was
    // typed stays on screen, a change not yet taken in that the next check sees again.
    virtual void rifiutato(const Tenuto &) {}

    // While the window checks the control as the focus goes back up the window (Shift+Tab,
    // a click on a field above it: slxForm), an empty entry is not asked for: what was typed
    // is checked as always, and the check before saving asks for every required field.
    void setRichiestoSospeso(bool on) { richiestoSospeso_ = on; }
    bool richiestoSospeso() const { return richiestoSospeso_; }

protected:
    // How the control takes a value a window fills in for the user (riempi): as its value,
    // unless the control judges it first as a typed one (slxText::setRegola).
    virtual void scriviPerUtente(const Value &v) { setBoundValue(v); }

private:
    bool richiestoSospeso_ = false;
};
