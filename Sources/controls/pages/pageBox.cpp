#include "pageBox.h"
#include <QFocusEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Digits only (and the sign of a negative value read); no edit makes the text longer than the limit, or than the text
// already was when a longer value was read into the box.
class digitsValidator : public QValidator {
public:
    digitsValidator(int limit, const QString *previous, QObject *parent)
        : QValidator(parent), limit_(limit), previous_(previous) {}
    State validate(QString &input, int &) const override
    {
        // A minus sign only where a negative value was read, and can only go.
        const bool sign = input.startsWith(u'-') && previous_->startsWith(u'-');
        for (qsizetype i = sign ? 1 : 0; i < input.size(); ++i)
            if (input[i] < u'0' || input[i] > u'9') return Invalid;
        return input.size() <= qMax<qsizetype>(limit_, previous_->size()) ? Acceptable : Invalid;
    }

private:
    int limit_;
    const QString *previous_;
};

} // namespace

pageBox::pageBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) { previous_ = t; });
}

void pageBox::setDigits(int maxChars)
{
    digits_ = qMax(0, maxChars);
    if (digits_ == 0) {
        setValidator(nullptr);
        return;
    }
    // No maxLength: it would cut a longer value read from a control.
    previous_ = text();
    setValidator(new digitsValidator(digits_, &previous_, this));
}

int pageBox::wholeNumber(const QString &text)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!digitsOnly.match(text).hasMatch()) return 0;
    return text.toInt();
}

void pageBox::setValueText(const QString &text)
{
    previous_ = text; // the validator then takes the value as it is
    setText(text);
}

int pageBox::number() const { return wholeNumber(text()); }

void pageBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    selectAll();
    // The press that gave the focus places the caret: select again on release.
    selectOnMouseUp_ = e->reason() == Qt::MouseFocusReason;
}

void pageBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    selectOnMouseUp_ = false;
    if (digits_ > 0 && text().isEmpty()) setText(QStringLiteral("0"));
}

void pageBox::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (selectOnMouseUp_) {
        selectOnMouseUp_ = false;
        selectAll();
    }
}
