#pragma once
// The find bar of the list windows: a search field between first/previous
// and next/last buttons. A button raises RequestFind(modo) (0 first,
// 1 previous, 2 next, 3 last); the window's handler calls findListView or
// findTreeView with it. A search finds the item whose text contains the
// trimmed search text, ignoring case and accents, selects it, scrolls it into
// view and gives the list the focus; nothing found returns false and leaves
// the list as it was.
#include "slxText.h"
#include "tbButton.h"
#include <QStringList>
#include <QWidget>
#include <vector>

class QTreeWidget;

class fndBar : public QWidget {
    Q_OBJECT
public:
    explicit fndBar(QWidget *parent = nullptr);

    int Appearance() const { return appearance_; }
    void setAppearance(int a);
    bool ButtonsFlat() const { return tbn[0]->Flat(); }
    void setButtonsFlat(bool f) { for (auto *b : tbn) b->setFlat(f); }
    void setBackColor(const QColor &c);
    int TextAppearance() const { return slt->Appearance(); }
    void setTextAppearance(int a) { slt->setAppearance(a); }
    QString Text() const { return slt->Text(); }
    void setText(const QString &t) { slt->setValue(::Value(t)); }
    int border() const { return border_; }
    void press(int i) { int modo = i; emit RequestFind(modo); }

    // A list view (QTreeWidget used flat): fndDove 0 the item text, n > 0 column n.
    bool findListView(QTreeWidget *lv, int fndDove, int &fndMode);
    // A tree: the nodes in the order of a depth-first walk.
    bool findTreeView(QTreeWidget *tv, int &modo);

    // The search over item texts: current is the 1-based selected position
    // (0 none); returns the 1-based position to select, 0 for none.
    static int findPosition(const QStringList &texts, int current, const QString &search, int mode);

    std::vector<tbButton *> tbn;
    slxText *slt = nullptr;

signals:
    void RequestFind(int &modo);

protected:
    void changeEvent(QEvent *) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void relayout();
    int appearance_ = 0;
    int edgeKind_ = 0;
    int border_ = 0;
};
