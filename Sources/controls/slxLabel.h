#pragma once
// The owner-drawn label: an optional edge (Appearance, the label's own edge
// mapping), a caption placed by margins, alignment and vertical position, on
// one line or word-wrapped, with "&" shown as an underlined access key. It
// also serves as a panel: controls placed on it hide and disable with it.
// The access key moves the focus to the next control after the label; a label that
// serves as a link (setAccessoComeClic) is clicked by it instead.
#include <QColor>
#include <QWidget>

class slxLabel : public QWidget {
    Q_OBJECT
public:
    explicit slxLabel(QWidget *parent = nullptr);
    explicit slxLabel(const QString &caption, QWidget *parent = nullptr);

    int Alignment() const { return alignment_; }
    void setAlignment(int a) { alignment_ = a; relayout(); }
    int Appearance() const { return appearance_; }
    void setAppearance(int a);
    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor &c) { foreColor_ = c; update(); }
    QColor BackColor() const { return palette().color(QPalette::Window); }
    void setBackColor(const QColor &c);
    int MarginX() const { return marginX_; }
    void setMarginX(int m) { marginX_ = m; relayout(); }
    int MarginY() const { return marginY_; }
    void setMarginY(int m) { marginY_ = m; relayout(); }
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool b) { multiLine_ = b; relayout(); }
    int Position() const { return position_; }
    void setPosition(int p) { position_ = p; relayout(); }
    void Refresh() { update(); }

    // The access key given to the container ("" when none) and the text rectangle.
    QString accessKey() const { return accessKey_; }
    QRect textRect() const { return textRect_; }
    // Where `quanti` characters of the caption from `inizio` are drawn, counted in the
    // caption as shown (without the access key's "&"), in the label's coordinates; on
    // a multi-line label, on the line the word wrap puts the first of them. A null
    // rectangle when the caption has no such characters.
    QRect rettangoloCaratteri(int inizio, int quanti) const;
    int edgeKind() const { return edgeKind_; }
    // A label clicked as a link: its access key raises Click, as a click does (a key held
    // down clicks once), instead of moving the focus on.
    void setAccessoComeClic(bool on) { accessoComeClic_ = on; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    bool event(QEvent *) override;

private:
    void relayout();
    QRect calcolaTextRect() const;
    int textFlags() const;

    int alignment_ = 0;
    int appearance_ = 0;
    int edgeKind_ = 0;
    QString caption_;
    QString accessKey_;
    QColor foreColor_;
    int marginX_ = 5;
    int marginY_ = 3;
    bool multiLine_ = false;
    int position_ = 0;
    QRect textRect_;
    int shortcutId_ = 0;
    bool accessoComeClic_ = false;
};
