#pragma once
// The light toolbar button of the list windows, the navigator and the find
// bar: picture and caption, a thin raised edge (none at rest when Flat, then
// an optional Underline), sunk by one pixel while pressed. It takes no focus.
// Click when the left button is released over it, and at the access key: Alt and
// the letter the caption underlines ("&Nuova dic."), or the one a button showing a
// picture alone is given (setTastoAccesso, shown underlined beside the picture), clicks
// it as the mouse does, the focus staying where it is (the field being typed keeps it,
// unchecked); a key held down clicks once.
#include "pointerTipProps.h"
#include "slxModule.h"
#include <QColor>
#include <QPixmap>
#include <QWidget>

class tbButton : public QWidget, public PointerTipProps<tbButton> {
    Q_OBJECT
public:
    explicit tbButton(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    // The access key a window gives a button whose caption marks none, shown as the
    // command button shows it (slxButton::setTastoAccesso): the letter underlined in the
    // caption, or beside the picture of a button that shows a picture alone, its tool tip
    // shown naming it.
    void setTastoAccesso(const QString &tasto, int posizione = -1);
    // The caption as it is drawn: "&" before the letter of its access key.
    QString testoMostrato() const;
    QString accessKey() const { return accessKey_; }
    // Its access key pressed: clicked where the focus is, when it is on
    // (slxForm::premiComando).
    void premiConTasto();
    bool Flat() const { return flat_; }
    void setFlat(bool f) { flat_ = f; edge_ = f ? EdgeNone : BdrRaisedInner; update(); }
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor &c) { foreColor_ = c; textColor_ = c; update(); }
    QColor ForeOver() const { return foreOver_; }
    void setForeOver(const QColor &c) { foreOver_ = c; }
    int PicPosition() const { return picPosition_; }
    void setPicPosition(int p) { picPosition_ = p; relayout(); }
    // MousePointer, MouseIcon, ToolTipText, CausesValidation: see PointerTipProps.
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap &p) { picture_ = p; relayout(); }
    int Spacing() const { return spacing_; }
    void setSpacing(int s) { spacing_ = s; relayout(); }
    bool Underline() const { return underline_; }
    void setUnderline(bool b) { underline_ = b; }
    QColor UnderlineColor() const { return underlineColor_; }
    void setUnderlineColor(const QColor &c) { underlineColor_ = c; }
    void setBackColor(const QColor &c);

    // State (for tests).
    int edge() const { return edge_; }
    int shift() const { return shift_; }
    QColor textColor() const { return textColor_; }
    ButtonBoxes boxes() const { return boxes_; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    bool event(QEvent *) override;

private:
    void relayout();
    bool tracks() const { return flat_ || foreColor_ != foreOver_; }
    bool inside(const QPoint &p) const { return p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height(); }

    QString caption_, accessKey_;
    QString tasto_;              // the key given by the window (setTastoAccesso)
    int posizioneTasto_ = -1;
    int shortcutId_ = 0;
    bool flat_ = false;
    QColor foreColor_, foreOver_, textColor_, underlineColor_;
    int picPosition_ = 0;
    QPixmap picture_;
    int spacing_ = 5;
    bool underline_ = false;
    int edge_ = BdrRaisedInner;
    int shift_ = 0;
    ButtonBoxes boxes_;
};
