#pragma once
// The text box of the property pages: selects its whole text when it gets the
// focus (also when the focus comes from a click). A numeric box takes only
// the digits 0 to 9, at most a given number of them; text holding anything
// else, typed or pasted, is refused whole and the box keeps its text. A
// numeric box left empty shows "0" when it loses the focus.
//
// A value read from a control that is longer than the box's limit is shown
// whole and written back unchanged unless the user edits it.
#include <QLineEdit>

class pageBox : public QLineEdit {
    Q_OBJECT
public:
    explicit pageBox(QWidget *parent = nullptr);

    // Makes the box numeric with at most maxChars digits (0: free text).
    void setDigits(int maxChars);
    int digits() const { return digits_; }
    // Shows a value read from a control (a numeric value longer than the
    // limit is shown and kept whole).
    void setValueText(const QString &text);
    // The whole number of a numeric box's text; a text that is not one (empty,
    // or anything but digits after an optional minus sign) gives 0.
    int number() const;
    static int wholeNumber(const QString &text);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int digits_ = 0;
    QString previous_;   // the text before the edit being validated
    bool selectOnMouseUp_ = false;
};
