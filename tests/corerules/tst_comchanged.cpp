// The in-memory municipality-change table.
#include <QtTest>
#include "comChanged.h"
#include "env.h"

Q_DECLARE_METATYPE(Value)

class TestComChanged : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
private slots:
    // Runs once, so the rows added here are shared by the slots that follow; a slot that removes
    // one has to put it back.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        QVERIFY(env->ok);
        // A chain (113/1 is itself renumbered) and two rows for the same old pair.
        QVERIFY(db->qubCnn.exec("INSERT INTO ComConv VALUES (113, 1, 113, 2, '07021')"));
        // Two successors for the same old pair, 58/5: the lookup must settle on municipality 7
        // with its postcode, not on 8.
        QVERIFY(db->qubCnn.exec("INSERT INTO ComConv VALUES (58, 5, 58, 7, '00100')"));
        QVERIFY(db->qubCnn.exec("INSERT INTO ComConv VALUES (58, 5, 58, 8, '00200')"));
    }
    void cleanupTestCase() { env.reset(); }

    void find_data()
    {
        QTest::addColumn<Value>("prv");
        QTest::addColumn<Value>("com");
        QTest::addColumn<Value>("cap");
        QTest::addColumn<Value>("rPrv");
        QTest::addColumn<Value>("rCom");
        QTest::addColumn<Value>("rCap");
        // The postcode passed in is replaced by the table's: 07000 goes in and 07020 comes out.
        QTest::newRow("listed") << Value(90) << Value(1) << Value("07000") << Value(113) << Value(1) << Value("07020");
        QTest::newRow("listed, null postcode") << Value(18) << Value(82) << Value() << Value(18) << Value(94) << Value("27040");
        // Changes are not followed along a chain: 90/1 above stops at 113/1, although 113/1 itself
        // leads to 113/2.
        QTest::newRow("one step only") << Value(113) << Value(1) << Value("x") << Value(113) << Value(2) << Value("07021");
        QTest::newRow("first of two rows") << Value(58) << Value(5) << Value() << Value(58) << Value(7) << Value("00100");
        QTest::newRow("unknown: place unchanged") << Value(58) << Value(91) << Value("00118") << Value(58) << Value(91) << Value("00118");
        QTest::newRow("unknown, postcode Null kept") << Value(58) << Value(4) << Value() << Value(58) << Value(4) << Value();
        QTest::newRow("below every province") << Value(1) << Value(1) << Value("10100") << Value(1) << Value(1) << Value("10100");
        QTest::newRow("above every province") << Value(200) << Value(1) << Value("1") << Value(200) << Value(1) << Value("1");
        QTest::newRow("text digits as numbers") << Value("090") << Value("1") << Value() << Value(113) << Value(1) << Value("07020");
        // An unlisted place is given back as numbers, so the text "091" is expected as 91.
        QTest::newRow("text digits, unknown") << Value("58") << Value("091") << Value("00118") << Value(58) << Value(91) << Value("00118");
        QTest::newRow("doubles") << Value(90.0) << Value(1.0) << Value() << Value(113) << Value(1) << Value("07020");
        // A Null in either key is not treated as an unknown place: the answer is 0, 0 and Null,
        // and the postcode passed in is dropped.
        QTest::newRow("null municipality") << Value(90) << Value() << Value("07020") << Value(0) << Value(0) << Value();
        QTest::newRow("null province") << Value() << Value(1) << Value("07020") << Value(0) << Value(0) << Value();
    }
    void find()
    {
        QFETCH(Value, prv);
        QFETCH(Value, com);
        QFETCH(Value, cap);
        QFETCH(Value, rPrv);
        QFETCH(Value, rCom);
        QFETCH(Value, rCap);
        comChanged cc;
        QVERIFY(cc.ok());
        // Three rows come from initTestCase and the other two from the fixture, so a row added to
        // either changes this number.
        QCOMPARE(cc.count(), 5);
        const auto r = cc.find(prv, com, cap);
        QCOMPARE(r[0], rPrv);
        QCOMPARE(r[1], rCom);
        QCOMPARE(r[2], rCap);
    }

    void loadedOnceAndKept()
    {
        // Has to be built before the DELETE, since the point is that it keeps the row it loaded.
        comChanged cc(db->qubCnn);
        QVERIFY(db->qubCnn.exec("DELETE FROM ComConv WHERE prvOld = 90"));
        // The object answers from what it loaded.
        QCOMPARE(cc.find(Value(90), Value(1), Value())[0], Value(113));
        comChanged fresh(db->qubCnn);
        // Loaded after the DELETE, this one no longer knows 90/1 and hands province 90 back
        // unchanged.
        QCOMPARE(fresh.find(Value(90), Value(1), Value("07000"))[0], Value(90));
        // Puts the fixture's row back, because the database is shared by the whole class.
        QVERIFY(db->qubCnn.exec("INSERT INTO ComConv VALUES (90, 1, 113, 1, '07020')"));
    }

    void emptyTable()
    {
        // A database of its own, so emptying the table does not touch the shared one. The folder
        // is declared before the connection and so is destroyed after it, once the file is closed.
        QTemporaryDir dir;
        Connection cn;
        QVERIFY(cn.open(fixture::makeDb(dir.path()), false));
        QVERIFY(cn.exec("DELETE FROM ComConv"));
        comChanged cc(cn);
        // An empty table is a successful load, unlike a missing one: ok() stays true and each
        // place counts as unknown.
        QVERIFY(cc.ok());
        QCOMPARE(cc.count(), 0);
        const auto r = cc.find(Value(90), Value(1), Value("07000"));
        QCOMPARE(r[0], Value(90));
        QCOMPARE(r[1], Value(1));
        QCOMPARE(r[2], Value("07000"));
    }

    void missingTableIsReported()
    {
        QTemporaryDir dir;
        Connection cn;
        QVERIFY(cn.open(fixture::makeDb(dir.path()), false));
        QVERIFY(cn.exec("DROP TABLE ComConv"));
        comChanged cc(cn);
        QVERIFY(!cc.ok());
        QVERIFY(cc.lastError().isError());
        // After a failed load find still answers with its inputs, as for an unknown place; only
        // ok() and lastError() tell the two apart.
        QCOMPARE(cc.find(Value(90), Value(1), Value())[0], Value(90));
    }
};

QTEST_MAIN(TestComChanged)
#include "tst_comchanged.moc"
