#pragma once
// The properties the two buttons share, kept once: the mouse pointer code
// with its custom picture, the tooltip text, and whether taking the focus
// first runs the validation of the field left. A QWidget subclass W takes
// them as `class W : public QWidget, public PointerTipProps<W>`.
#include "slxForm.h"
#include "slxModule.h"
#include <QPixmap>
#include <QWidget>

template <class W>
class PointerTipProps {
public:
    // Mouse pointer code and custom picture (see applyMousePointer).
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int p) { mousePointer_ = p; applyMousePointer(self(), p, mouseIcon_); }
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap &p) { mouseIcon_ = p; applyMousePointer(self(), mousePointer_, p); }
    QString ToolTipText() const { return self()->toolTip(); }
    void setToolTipText(const QString &t) { self()->setToolTip(t); }
    // Whether taking the focus first runs the validation of the field left.
    bool CausesValidation() const { return slxForm::causesValidation(self()); }
    void setCausesValidation(bool on) { slxForm::setCausesValidation(self(), on); }

private:
    W *self() { return static_cast<W *>(this); }
    const W *self() const { return static_cast<const W *>(this); }

    int mousePointer_ = 0;
    QPixmap mouseIcon_;
};
