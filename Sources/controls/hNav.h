#pragma once
// The record navigator: first / previous buttons, a label with the position
// ("Record 3 di 10"), next / last buttons. It does not know the records: the
// window keeps Max and Value and answers RequestMove(bottone, cancel), where
// it asks to save, moves its recordset and loads the record; setting cancel
// refuses the move and nothing changes. Bottone 0 first, 1 previous, 2 next,
// 3 last; a handler that changes it changes the move.
#include "slxLabel.h"
#include "tbButton.h"
#include <QWidget>
#include <vector>

class hNav : public QWidget {
    Q_OBJECT
public:
    explicit hNav(QWidget *parent = nullptr);

    int Appearance() const { return appearance_; }
    void setAppearance(int a);
    QColor BackColor() const { return slNav->BackColor(); }
    void setBackColor(const QColor &c);
    bool ButtonsFlat() const { return tbn[0]->Flat(); }
    void setButtonsFlat(bool f) { for (auto *b : tbn) b->setFlat(f); }
    QString Caption() const { return caption_; }
    void setCaption(const QString &c) { caption_ = c; slNav->setCaption(c); }
    QColor ForeColor() const { return slNav->ForeColor(); }
    void setForeColor(const QColor &c) { slNav->setForeColor(c); }
    int LabelAppearance() const { return slNav->Appearance(); }
    void setLabelAppearance(int a) { slNav->setAppearance(a); }
    int Max() const { return max_; }
    void setMax(int m) { max_ = m; }
    QString Text() const { return text_; }
    void setText(const QString &t) { text_ = t; }
    int Value() const { return value_; }
    void setValue(int v) { value_ = v; refreshBarra(); }
    void refreshBarra(const QString &pCaption = QString());
    // The label's text now.
    QString labelText() const { return slNav->Caption(); }
    int border() const { return border_; }
    // Presses button i as a click would (for tests and keyboard shortcuts).
    void press(int i) { onButton(i); }

    std::vector<tbButton *> tbn;
    slxLabel *slNav = nullptr;

signals:
    void RequestMove(int &bottone, bool &cancel);

protected:
    void changeEvent(QEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void onButton(int i);
    void relayout();

    int appearance_ = 0;
    int edgeKind_ = 0;
    int border_ = 0;
    QString caption_;
    QString text_ = QStringLiteral("Record");
    int max_ = 0;
    int value_ = 0;
    QString savedCaption_;
};
