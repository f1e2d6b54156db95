#pragma once
// The owner-drawn command button: picture and caption arranged by
// PicPosition and Spacing, a 3-D edge by Style and state (normal, pointer
// over, pressed, latched down with Toggle), colours and pictures by state,
// focus rectangle and focus border. Clicks come from the left mouse button
// released over it, the space bar, Enter while it has the focus (the program's
// one rule of Enter on a button, tastoInvio.h), and the access key (Alt+letter): the
// one its caption marks ("&Chiudi"), or the one a window gives it (setTastoAccesso).
// The access key takes in what is being typed first, as a click does (the check of the
// field left, when the button checks it), then takes the focus to the button and clicks
// it, unless the button takes no focus: then the field being typed keeps it, unchecked,
// as after a click. A button that is off does nothing by its key, as it takes no click:
// nothing checked, no box; but a window's "Salva", which what is typed and not yet taken
// in turns on, takes it in and saves (slxForm::premiComando).
// A key held down presses it once, whatever the window system repeats
// (tastoTenuto.h). Arrow keys move the focus (Up/Left back,
// Down/Right on); Esc is not its key. A button that has the focus always shows
// it: the dotted rectangle in the caption's colour, or the black border alone
// when FocusRect is off and BorderFocus on. Hover uses enter/leave events
// instead of a polling timer.
// A press whose focus change is refused by the window's validation (the
// focus stays in the field) does not press the button.
#include "pointerTipProps.h"
#include "slxModule.h"
#include <QColor>
#include <QPixmap>
#include <QWidget>

class slxButton : public QWidget, public PointerTipProps<slxButton> {
    Q_OBJECT
public:
    explicit slxButton(QWidget *parent = nullptr);
    explicit slxButton(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    // The access key a window gives a button whose caption marks none (the keys of the
    // module and sheet windows are one table, tastiComandi.h): Alt and `tasto` click it, as
    // a caption's own key does. The caption stays the command's name; the key is shown
    // where the user sees the button: the letter at `posizione` of the caption underlined
    // (at its first place when `posizione` holds another letter), or, on a button that shows
    // a picture alone, the letter underlined beside the picture, the tool tip shown naming
    // it too ("Apre lista delle anagrafiche (Alt+A)"): a keyboard user reads it without
    // pointing at the button.
    void setTastoAccesso(const QString &tasto, int posizione = -1);
    // The caption as it is drawn: "&" before the letter of its access key.
    QString testoMostrato() const;
    // Its access key pressed: what is being typed is taken in first, as a click takes it in
    // (the check of the field left, when the button checks it), then it is clicked; a button
    // that is off does nothing, but a "Salva" that what is typed turns on
    // (slxForm::premiComando). The form presses so a button that is off.
    void premiConTasto();
    // The caption `caption` drawn with the access key `tasto` at `posizione` (see
    // setTastoAccesso); a caption that marks a key of its own is drawn as it is.
    static QString testoConTasto(const QString &caption, const QString &tasto, int posizione);
    // A tool tip that names the access key: "<testo> (Alt+<tasto>)" (as it is when it does).
    static QString suggerimentoConTasto(const QString &testo, const QString &tasto);
    bool BorderFocus() const { return borderFocus_; }
    void setBorderFocus(bool b) { borderFocus_ = b; }
    bool FlatOver() const { return flatOver_; }
    void setFlatOver(bool b) { flatOver_ = b; relayout(); }
    bool FocusRect() const { return focusRect_; }
    void setFocusRect(bool b) { focusRect_ = b; }
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor &c) { foreColor_ = c; update(); }
    QColor ForeDown() const { return foreDown_; }
    void setForeDown(const QColor &c) { foreDown_ = c; }
    QColor ForeOver() const { return foreOver_; }
    void setForeOver(const QColor &c) { foreOver_ = c; }
    int PicPosition() const { return picPosition_; }
    void setPicPosition(int p) { picPosition_ = p; relayout(); }
    // MousePointer, MouseIcon, ToolTipText, CausesValidation: see PointerTipProps.
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap &p) { picture_ = p; relayout(); }
    void setPictureDown(const QPixmap &p) { pictureDown_ = p; update(); }
    void setPictureOver(const QPixmap &p) { pictureOver_ = p; }
    int Spacing() const { return spacing_; }
    void setSpacing(int s) { spacing_ = s; relayout(); }
    int State() const { return state_; }
    void setState(int s) { state_ = s; update(); }
    int Style() const { return style_; }
    void setStyle(int s);
    bool Toggle() const { return toggle_; }
    void setToggle(bool b) { toggle_ = b; update(); }
    void Refresh() { update(); }

    // State and look (for tests).
    enum Look { Normal, Over, Down };
    bool pressed() const { return pressed_; }
    bool pointerOver() const { return over_; }
    Look look() const;
    int lookEdge() const;        // the edge kind of the current look
    int borderWidth() const { return style_ == 1 ? 1 : 2; }
    ButtonBoxes boxes() const { return boxes_; }
    QString accessKey() const { return accessKey_; }
    // The focus mark: whether the dotted rectangle is drawn now, and where.
    bool mostraRettangoloFuoco() const;
    QRect rettangoloFuoco() const;

signals:
    void Click();
    void MouseIn();
    void MouseOut();

protected:
    bool event(QEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void keyReleaseEvent(QKeyEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    void relayout();
    void click();
    bool inside(const QPoint &p) const;

    QString caption_, accessKey_;
    QString tasto_;              // the key given by the window (setTastoAccesso)
    int posizioneTasto_ = -1;
    bool borderFocus_ = false, flatOver_ = false, focusRect_ = true;
    QColor foreColor_, foreDown_, foreOver_;
    int picPosition_ = 0;
    QPixmap picture_, pictureDown_, pictureOver_;
    int spacing_ = 5;
    int state_ = 0;
    int style_ = 1;
    bool toggle_ = false;
    bool pressed_ = false, over_ = false;
    int shortcutId_ = 0;
    ButtonBoxes boxes_;
};
