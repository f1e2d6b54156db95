// The record navigator: buttons and label by Value and Max, cancelled moves.
#include <QtTest>
#include "hNav.h"

namespace {
QList<bool> enabledStates(const hNav &n)
{
    QList<bool> s;
    for (auto *b : n.tbn) s << b->isEnabled();
    return s;
}
}

class TstHNav : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowValue_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QString>("label");
        QTest::newRow("1 of 5") << 5 << 1 << QList<bool>{false, false, true, true} << "Record 1 di 5";
        QTest::newRow("5 of 5") << 5 << 5 << QList<bool>{true, true, false, false} << "Record 5 di 5";
        QTest::newRow("1 of 1") << 1 << 1 << QList<bool>{false, false, false, false} << "Record 1 di 1";
        QTest::newRow("none") << 0 << 0 << QList<bool>{false, false, false, false} << "Nuovo modulo";
        QTest::newRow("out of range shown") << 3 << 5 << QList<bool>{true, true, false, false} << "Record 5 di 3";
    }
    void buttonsFollowValue()
    {
        QFETCH(int, max); QFETCH(int, value); QFETCH(QList<bool>, enabled); QFETCH(QString, label);
        hNav n;
        n.setCaption("Nuovo modulo");
        n.setMax(max);
        n.setValue(value);
        QCOMPARE(enabledStates(n), enabled);
        QCOMPARE(n.labelText(), label);
    }

    void clicksMove()
    {
        hNav n;
        n.resize(300, 30);
        n.show();
        n.setMax(5);
        n.setValue(1);
        QList<int> asked;
        connect(&n, &hNav::RequestMove, [&](int &b, bool &) { asked << b; });
        QTest::mouseClick(n.tbn[3], Qt::LeftButton);
        QCOMPARE(n.Value(), 5);
        QTest::mouseClick(n.tbn[1], Qt::LeftButton);
        QCOMPARE(n.Value(), 4);
        QTest::mouseClick(n.tbn[0], Qt::LeftButton);
        QCOMPARE(n.Value(), 1);
        QCOMPARE(asked, (QList<int>{3, 1, 0}));
        QCOMPARE(n.labelText(), QStringLiteral("Record 1 di 5"));
    }

    void cancelledMoveChangesNothing()
    {
        hNav n;
        n.setText("Modulo");
        n.setMax(5);
        n.setValue(2);
        connect(&n, &hNav::RequestMove, [](int &, bool &cancel) { cancel = true; });
        const auto before = enabledStates(n);
        n.press(2);
        QCOMPARE(n.Value(), 2);
        QCOMPARE(enabledStates(n), before);
        QCOMPARE(n.labelText(), QStringLiteral("Modulo 2 di 5"));
    }

    void handlerChangesTheMove()
    {
        hNav n;
        n.setMax(5);
        n.setValue(2);
        connect(&n, &hNav::RequestMove, [](int &b, bool &) { b = 3; });
        n.press(2);
        QCOMPARE(n.Value(), 5);
    }

    void maxAloneChangesNothing()
    {
        hNav n;
        n.setMax(5);
        n.setValue(5);
        n.setMax(8);
        QCOMPARE(n.labelText(), QStringLiteral("Record 5 di 5"));
        QVERIFY(!n.tbn[2]->isEnabled());
        n.refreshBarra("Nuovo modulo");
        QCOMPARE(n.labelText(), QStringLiteral("Nuovo modulo"));
        QVERIFY(n.tbn[2]->isEnabled());
    }

    void disableRestoresCaption()
    {
        hNav n;
        n.setMax(3);
        n.setValue(2);
        n.setEnabled(false);
        for (auto *b : n.tbn) QVERIFY(!b->isEnabled());
        n.setText("Scheda");
        n.setEnabled(true);
        QCOMPARE(n.labelText(), QStringLiteral("Record 2 di 3"));
        QVERIFY(n.tbn[0]->isEnabled());
    }

    void edgeAndLayout()
    {
        hNav n;
        n.show();
        n.setAppearance(11);
        QCOMPARE(n.Appearance(), 0);
        n.setAppearance(5);
        QCOMPARE(n.border(), 2);
        n.resize(40, 100);
        QCOMPARE(n.height(), 25 + 4);
        QCOMPARE(n.width(), 4 + 5 * 25);
        n.resize(300, 29);
        QCOMPARE(n.slNav->geometry(), QRect(2 + 50, 2, 300 - 100 - 4, 25));
        QCOMPARE(n.tbn[3]->x(), 52 + 196 + 25);
    }
};

QTEST_MAIN(TstHNav)
#include "tst_hNav.moc"
