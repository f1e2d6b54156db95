#pragma once
// The unit box beside every quantity: a list-only combo with "Kg" (unit 1)
// and "t" (unit 2). Value is the unit code of the unit columns. A unit read that is
// neither (3, Null, a text) is held as it was read (valoreLetto.h): shown as stored, as a
// third entry in dark red with a tool tip that says why, handed back as it is until the
// user chooses "Kg" or "t", which takes its place. Also the in-place editor of the grid's
// unit columns.
#include "slxBindable.h"
#include "valoreLetto.h"
#include "value.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class slxText;

class comboKgt : public QWidget, public slxBindable {
    Q_OBJECT
public:
    explicit comboKgt(QWidget *parent = nullptr);

    // 1 "Kg", 2 "t"; 0 while nothing is selected or a unit held as read is shown.
    int Value() const;
    // 1 selects "Kg" and 2 "t" (a whole number, as interoEsatto reads it); anything else is
    // held as it is (shown as stored, marked). The value is the one handed back until the
    // user chooses a unit.
    void setValue(const ::Value &v);
    // What the box hands back: the unit as it was read, until the user chose one; then Value().
    ::Value valore() const;
    // The box shows a unit held as read that is neither "Kg" nor "t".
    bool mostraTenuto() const { return lettura_.tenuto(); }
    // The quantity field the unit is of: the tool tip of a unit held says that the
    // verification tells it only beside a quantity other than 0 (segnalatoDallaVerifica),
    // judged again whenever the field shows another value.
    void setQuantita(slxText *quantita);
    // The box hands back the unit as it was given (none chosen since).
    bool comeLetto() const { return lettura_.comeLetto(); }
    // The selected entry's text.
    QString Text() const;
    // True when the selection differs from the one it had when the box last
    // got the focus, or from the one the window wrote since (setValue).
    bool Changed() const;

    QString Field() const { return field_; }
    void setField(const QString &f) { field_ = f; }
    bool Enabled() const { return isEnabled(); }
    void setEnabledState(bool on) { setEnabled(on); }
    bool Locked() const { return locked_; }
    void setLocked(bool on);

    // "t" for 2, "Kg" for 1, "" otherwise.
    static QString Text4Value(const ::Value &v);
    // 2 for "t", 1 for "Kg", 0 otherwise (exact, case significant).
    static int Value4Text(const QString &t);

    // Raised for every character typed in the box, before Enter is turned
    // into Tab; setting the code to 0 drops the key.
    std::function<void(int &keyAscii)> onKeyPress;

    // The entry a character typed chooses: the unit whose name begins with it ("k" Kg,
    // "t" t), -1 for any other (a digit chooses none: refused, with a beep).
    int sceltaDa(int keyAscii) const;
    // A character refused by a unit box, or by a grid's unit cell (`zona` of `dove`, the
    // whole of it when empty): heard, with the beep of every refused key, and seen, the
    // units it takes and their keys shown at once below it (suggerimentoUnita), as a tool
    // tip, until the focus moves, a click or a few seconds.
    static void rifiutaCarattere(QWidget *dove, const QRect &zona = QRect());
    static const QString suggerimentoUnita;

    // Opens the drop-down list (what Alt+Down does).
    void dropDown();
    QComboBox *comboBox() const { return cmb_; }

    // slxBindable
    QString boundField() const override { return field_; }
    ::Value boundValue() const override { return valore(); }
    void setBoundValue(const ::Value &v) override { setValue(v); }
    // A blank record's unit: "Kg".
    void clearBoundValue() override { setBoundValue(::Value(1)); }
    bool matchEntry(bool &modificato) override { modificato = Changed(); return true; }
    // A unit chosen (by key, list or wheel) and not yet taken in by the window's check:
    // a change every road out asks about and the save takes in, as a field being typed.
    bool entryPending() override;
    void accolto() override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    int currentIndex() const;
    // The entry of a unit held as read goes, and with it its mark.
    void togliTenuto();
    void segna();
    QComboBox *cmb_;
    ValoreLetto lettura_;
    QPointer<slxText> quantita_;
    bool scrivendo_ = false;   // the window writes the box (setValue): no choice of the user
    QString field_;
    int entryIndex_ = 0;
    int preso_ = 0;        // the selection the window holds: written by it, or taken in
    bool locked_ = false;
};
