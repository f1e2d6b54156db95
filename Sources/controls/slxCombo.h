#pragma once
// A combo box filled from a query: each row gives an entry, its text from the
// second column and its key from the first. The user picks an entry or types
// its text (with MatchEntry, the beginning of it); Match commits the typed
// text. Value is the key of the selected entry.
//
// The list is kept sorted by the program's text comparison (compareText), the
// same comparison Match uses, so the first entry that matches a typed prefix
// is the first in alphabetical order whatever order the query gave.
#include "slxBindable.h"
#include "valoreLetto.h"
#include "value.h"
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;

class slxCombo : public QWidget, public slxBindable {
    Q_OBJECT
public:
    static const QString msgNoMatch;        // "Attenzione, il testo digitato non corrisponde a nessuna voce in elenco!"
    static const QString defaultMsgRequired; // "Attenzione, campo richiesto!"

    explicit slxCombo(QWidget *parent = nullptr);

    // Public fields.
    QString SqlString;   // column 0 the key, column 1 the text
    QString MsgRequired;
    int Required = 0;    // 0 none, 1 message once in the control's life, 2 every time
    QString Field;       // bound column (only stored)

    int Count() const;
    QString List(int indice) const;
    int ListIndex() const { return sel_; }
    void setListIndex(int i);
    QString Text() const;
    bool KeyString() const { return keyString_; }
    void setKeyString(bool on);
    int MatchEntry() const { return matchEntry_; }
    void setMatchEntry(int m) { matchEntry_ = m; }
    bool Locked() const { return locked_; }
    void setLocked(bool on);

    // Numeric keys: the selected entry's key, 0 when none. Text keys: the key
    // text, Null when none.
    ::Value Value() const;
    // Numeric keys: a value below 1, Null, a value that is not a number or a
    // key not in the list selects nothing. Text keys: Null selects nothing,
    // else the first entry whose key equals the text (case ignored).
    // The value is kept as it was given and handed back (boundValue) until the user picks
    // or types another entry (valoreLetto.h); a key the list lacks is shown as stored, in
    // dark red with a tool tip that says why, and no empty field.
    void setValue(const ::Value &v);
    // The combo shows a key held as given that its list lacks.
    bool mostraTenuto() const { return lettura_.tenuto(); }

    // Inserts an entry in its sorted place (after equal texts).
    void AddItem(const QString &testo, const std::optional<::Value> &valore = std::nullopt);
    void Clear();
    QString getText(const ::Value &codice) const;
    // Commits the typed text; false keeps the focus in the field.
    bool Match(bool &modificato);
    // Refills the list from SqlString on the current database (rows with a
    // Null text are skipped). Nothing happens when SqlString is empty. False when the
    // list could not be read (the file in use asked about in place, any other failure
    // told): the entries it had stay.
    bool Refresh();

    // Events.
    std::function<void()> onChange;
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(int &keyCode, int &shift)> onKeyDown;
    std::function<void(int &keyAscii)> onKeyPress;
    std::function<void(int &keyCode, int &shift)> onKeyUp;

    QComboBox *comboBox() const { return cmb_; }

    // slxBindable
    QString boundField() const override { return Field; }
    ::Value boundValue() const override { return lettura_.comeLetto() ? lettura_.letto() : Value(); }
    void setBoundValue(const ::Value &v) override;
    void clearBoundValue() override { setBoundValue(keyString_ ? ::Value() : ::Value(0)); }
    bool matchEntry(bool &modificato) override { return Match(modificato); }
    bool entryPending() override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    bool commit(bool &modificato);
    void selectIndex(int i);
    QString keyOf(int i) const;
    int itemData(int i) const;

    QComboBox *cmb_;
    int sel_ = -1;
    int entryIndex_ = -1;
    bool warned_ = false;
    bool refused_ = false;
    bool typed_ = false;      // typed or picked since the value was set or taken in
    bool keyString_ = false;
    int matchEntry_ = 0;
    bool locked_ = false;
    QStringList keys_;
    ValoreLetto lettura_;
    // The user's entry: the value given goes, and with it its mark.
    void sostituito();
    void segna();
};
