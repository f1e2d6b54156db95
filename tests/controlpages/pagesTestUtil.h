#pragma once
// Helpers of the property-page tests: a shown, active window holding a page
// and the controls it edits, and typing into the page's boxes.
#include <QtTest>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include "propPage.h"

namespace pagesTest {

// The page on the left, the controls beside it; shown and active so that
// focus moves really happen.
struct PageHost : QWidget {
    QWidget *controls = nullptr;
    explicit PageHost(propPage *page)
    {
        auto *h = new QHBoxLayout(this);
        page->setParent(this);
        h->addWidget(page);
        controls = new QWidget(this);
        controls->setMinimumSize(400, 300);
        h->addWidget(controls);
    }
    void showActive()
    {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        if (!QTest::qWaitForWindowActive(this)) qWarning("page window not active");
    }
};

template <class T> T *named(const QWidget *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w) qWarning("no child %s", qPrintable(name));
    return w;
}

// Empties a box with the keyboard, then types text into it key by key
// (text beyond ASCII, which the test keyboard lacks, is inserted whole).
inline void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    bool ascii = true;
    for (const QChar ch : text) ascii = ascii && ch.unicode() < 128;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// Every caption the page shows: labels, frames, check boxes, option buttons, buttons.
inline QStringList captions(const QWidget *page)
{
    QStringList out;
    for (QLabel *l : page->findChildren<QLabel *>()) out << l->text();
    for (QGroupBox *g : page->findChildren<QGroupBox *>()) out << g->title();
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty()) out << b->text();
    return out;
}

inline QStringList items(const QComboBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

} // namespace pagesTest
