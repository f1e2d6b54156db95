// The find bar's search over a list and a tree.
#include <QtTest>
#include <QTreeWidget>
#include <QApplication>
#include "slxText.h"
#include "fndBar.h"

class TstFndBar : public QObject {
    Q_OBJECT
private slots:
    void positions_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        // matches at 2 and 7 (items "x" there)
        QTest::newRow("first") << 10 << 4 << "x" << 0 << 2;
        QTest::newRow("previous") << 10 << 4 << "x" << 1 << 2;
        QTest::newRow("next") << 10 << 4 << "x" << 2 << 7;
        QTest::newRow("last") << 10 << 4 << "x" << 3 << 7;
        QTest::newRow("next from the only match") << 10 << 7 << "x" << 2 << 0;
        QTest::newRow("previous from 2") << 10 << 2 << "x" << 1 << 0;
        QTest::newRow("first finds the selected") << 10 << 7 << "X" << 0 << 2;
        QTest::newRow("empty next") << 5 << 3 << "" << 2 << 4;
        QTest::newRow("empty last") << 5 << 3 << "" << 3 << 5;
        QTest::newRow("empty first on 1") << 5 << 1 << "" << 0 << 0;
        QTest::newRow("one item") << 1 << 1 << "" << 0 << 0;
        QTest::newRow("one item match") << 1 << 1 << "a" << 3 << 0;
    }
    void positions()
    {
        QFETCH(int, n); QFETCH(int, current); QFETCH(QString, search); QFETCH(int, mode); QFETCH(int, result);
        QStringList texts;
        for (int i = 1; i <= n; ++i) texts << ((i == 2 || i == 7) ? QStringLiteral("abc X def") : QStringLiteral("abc"));
        QCOMPARE(fndBar::findPosition(texts, current, search, mode), result);
    }

    // The text typed in the bar stays when the focus moves on (a search gives it to
    // the list): it is still shown and the next button looks for it again.
    void typedTextKeptWhenFocusLeaves()
    {
        QWidget w;
        auto *bar = new fndBar(&w);
        auto *list = new QTreeWidget(&w);
        list->setGeometry(0, 40, 200, 100);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bar->slt->Testo()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(bar->slt->Testo(), "carta");
        list->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(bar->Text(), QStringLiteral("carta"));
        bar->slt->Testo()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(bar->Text(), QStringLiteral("carta"));
    }

    void listViewSearch()
    {
        QWidget w;
        auto *bar = new fndBar(&w);
        auto *lv = new QTreeWidget(&w);
        lv->setColumnCount(2);
        lv->move(0, 40);
        for (int i = 1; i <= 10; ++i)
            lv->addTopLevelItem(new QTreeWidgetItem({QString("riga %1").arg(i), i == 2 || i == 7 ? "ROSSI MARIO" : "BIANCHI"}));
        w.show();
        lv->setCurrentItem(lv->topLevelItem(3));
        bar->setText("  rossi ");
        int modes[4] = {0, 1, 2, 3};
        int expected[4] = {2, 2, 7, 7};
        for (int k = 0; k < 4; ++k) {
            lv->setCurrentItem(lv->topLevelItem(3));
            QVERIFY(bar->findListView(lv, 1, modes[k]));
            QCOMPARE(lv->indexOfTopLevelItem(lv->currentItem()) + 1, expected[k]);
        }
        // the first column holds no match
        int m = 0;
        QVERIFY(!bar->findListView(lv, 0, m));
        // one item: always false
        QTreeWidget one;
        one.addTopLevelItem(new QTreeWidgetItem({"ROSSI"}));
        for (int k = 0; k < 4; ++k) QVERIFY(!bar->findListView(&one, 0, modes[k]));
    }

    void buttonsRaiseRequestFind()
    {
        fndBar bar;
        bar.show();
        QList<int> got;
        connect(&bar, &fndBar::RequestFind, [&](int &m) { got << m; });
        QTest::mouseClick(bar.tbn[2], Qt::LeftButton);
        QTest::mouseClick(bar.tbn[0], Qt::LeftButton);
        QCOMPARE(got, (QList<int>{2, 0}));
    }

    void treeSearchExpands()
    {
        fndBar bar;
        QTreeWidget tv;
        auto *a = new QTreeWidgetItem(&tv, {"150000 IMBALLAGGI"});
        new QTreeWidgetItem(a, {"150100 imballaggi"});
        auto *c = new QTreeWidgetItem(a, {"150101 carta"});
        new QTreeWidgetItem(&tv, {"160000 altro"});
        tv.setCurrentItem(a);
        bar.setText("CARTA");
        int m = 2;
        QVERIFY(bar.findTreeView(&tv, m));
        QCOMPARE(tv.currentItem(), c);
        QVERIFY(a->isExpanded());
    }

    void appearanceOutOfRange()
    {
        fndBar bar;
        bar.setAppearance(10);
        QCOMPARE(bar.Appearance(), 0);
    }
};

QTEST_MAIN(TstFndBar)
#include "tst_fndBar.moc"
