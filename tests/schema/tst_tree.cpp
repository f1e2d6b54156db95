// The declaration tree: keys, defaults of a new row, relations that refuse orphans
// and cascade a delete to exactly the rows below the deleted one.
#include <QtTest>
#include <QHash>
#include <sqlite3.h>
#include "schemadb.h"

namespace {
// One row in every table of the tree under a new declaration; returns table -> id.
QHash<QString, qint64> buildTree(SchemaDb &db, const QString &codFisc)
{
    // The map is also where a child finds its parent's id, so treeTables() must list a parent
    // before its children. If a child came first, ids.value() would yield 0 and the row would be
    // inserted under parent key 0.
    QHash<QString, qint64> ids;
    for (const TreeTable &t : treeTables()) {
        const QString table = QString::fromLatin1(t.table);
        qint64 id;
        // The root insert names SezAnag literally, so SezAnag has to be the one entry without a
        // parent. The other tables get nothing but their parent key, which leaves their remaining
        // columns to the defaults of the schema.
        if (!t.parent)
            id = db.insert(QStringLiteral("INSERT INTO SezAnag (codFisc, ragSoc) VALUES (?, ?)"),
                           {codFisc, QStringLiteral("Ditta ") + codFisc});
        else
            id = db.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, QLatin1String(t.parentKey)),
                           {ids.value(QString::fromLatin1(t.parent))});
        ids.insert(table, id);
    }
    return ids;
}

// SQLite binds values but not identifiers, so the table and key names are put into the text and
// only the id is bound.
bool exists(SchemaDb &db, const TreeTable &t, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(t.table), QLatin1String(t.key)),
                     {id}).toLongLong() == 1;
}

// Whether table a is table b or lies below it in the tree.
bool isAtOrBelow(const QString &a, const QString &b)
{
    // Climbs from a towards the root, one parent per turn. In a chain R > S > M, asking whether M
    // is below R visits M, S, R and returns true. Asking whether R is below M finds no parent for
    // R, leaves `up` empty and returns false. A name not in the list ends the same way. The climb
    // ends only because the parent links form no cycle.
    QString cur = a;
    while (!cur.isEmpty()) {
        if (cur == b) return true;
        QString up;
        for (const TreeTable &t : treeTables())
            if (cur == QLatin1String(t.table) && t.parent) up = QString::fromLatin1(t.parent);
        cur = up;
    }
    return false;
}
} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row.
class TestTree : public QObject {
    Q_OBJECT
private slots:
    void newKeysArePositiveAndKeyZeroFindsNothing()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto ids = buildTree(db, QStringLiteral("RSSMRA80A01H501U"));
        for (const TreeTable &t : treeTables()) {
            // value() gives 0 for a table missing from the map, so this also fails when buildTree
            // recorded nothing for it.
            QVERIFY2(ids.value(QLatin1String(t.table)) > 0, t.table);
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE (%2 = 0)")
                                   .arg(QLatin1String(t.table), QLatin1String(t.key))).toLongLong(), qint64(0));
        }
        // An autonumber is never reused after the last row was deleted.
        const qint64 last = ids.value(QStringLiteral("SezAnag"));
        // This leaves SezAnag empty. A plain SQLite rowid would then start again at 1, so with
        // last = 1 the next insert would get 1 again and fail the strict comparison below.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM SezAnag WHERE saID = ?"), {last}));
        QVERIFY(db.insert(QStringLiteral("INSERT INTO SezAnag (codFisc) VALUES ('X')")) > last);
    }

    void deletingDeclarationEmptiesWholeTree()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto a = buildTree(db, QStringLiteral("01234567890"));
        // Proves that each table held a row before the delete. Without it, the zero counts
        // afterwards would also pass on a tree that was never built.
        for (const TreeTable &t : treeTables()) QCOMPARE(db.count(QLatin1String(t.table)), qint64(1));
        QVERIFY2(db.exec(QStringLiteral("DELETE FROM SezAnag WHERE (saID = ?)"), {a.value(QStringLiteral("SezAnag"))}),
                 qPrintable(db.error()));
        for (const TreeTable &t : treeTables())
            QVERIFY2(db.count(QLatin1String(t.table)) == 0, t.table);
    }

    // Deleting any one row removes exactly the rows below it: its siblings, its
    // parents and a second declaration are untouched.
    void deleteCascadesToSubtreeOnly_data()
    {
        QTest::addColumn<QString>("table");
        // One data row per table, tagged with its name, so a failing cascade is reported for the
        // table where the delete started.
        for (const TreeTable &t : treeTables()) QTest::newRow(t.table) << QString::fromLatin1(t.table);
    }
    void deleteCascadesToSubtreeOnly()
    {
        QFETCH(QString, table);
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto a = buildTree(db, QStringLiteral("01234567890"));
        // The second tree is the control: its rows sit in the same tables under another root, so a
        // delete that reaches too far shows up there.
        const auto b = buildTree(db, QStringLiteral("09876543210"));
        const char *key = nullptr;
        // The table name comes from the same list, so a key is always found and the null start
        // value is never used.
        for (const TreeTable &t : treeTables()) if (table == QLatin1String(t.table)) key = t.key;
        QVERIFY(db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, QLatin1String(key)), {a.value(table)}));
        for (const TreeTable &t : treeTables()) {
            const QString name = QString::fromLatin1(t.table);
            const bool gone = isAtOrBelow(name, table);
            // Checks both directions at once: a row at or below the deleted one must be gone, and
            // any other row of the same declaration must remain. Starting at a leaf, only that
            // leaf's row may disappear; starting at the root, the whole first tree must.
            QVERIFY2(exists(db, t, a.value(name)) == !gone, qPrintable(name + (gone ? " survived" : " was deleted")));
            QVERIFY2(exists(db, t, b.value(name)), qPrintable(name + " of the other declaration was deleted"));
        }
    }

    void orphanRowsAreRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("parentKey");
        for (const TreeTable &t : treeTables())
            if (t.parent) QTest::newRow(t.table) << QString::fromLatin1(t.table) << QString::fromLatin1(t.parentKey);
    }
    void orphanRowsAreRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, parentKey);
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        QVERIFY(!db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, parentKey), {987654}));
        // This is an extended result code. The primary code SQLITE_CONSTRAINT would not tell a
        // broken relation from, say, a uniqueness or NOT NULL failure.
        QCOMPARE(db.lastCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
        // In SQL a NULL child key satisfies a foreign key, so the relation alone would let this
        // row in. The refusal has to come from another constraint, which is why the foreign key
        // code is not expected here.
        QVERIFY(!db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL)").arg(table, parentKey)));
        QCOMPARE(db.count(table), qint64(0));
        // Moving an existing child under a missing parent is refused as well.
        buildTree(db, QStringLiteral("01234567890"));
        // The update below has no WHERE and needs a row to act on: on an empty table it would
        // succeed without changing anything.
        QCOMPARE(db.count(table), qint64(1));
        QVERIFY(!db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, parentKey), {987654}));
        QCOMPARE(db.lastCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }

    // Codes kept in the tree refer to reference tables without a relation: a code
    // missing there (typed, imported, or a module for a code without a sheet row) is kept.
    void referenceCodesAreNotEnforced()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto ids = buildTree(db, QStringLiteral("01234567890"));
        QVERIFY2(db.exec(QStringLiteral("UPDATE SezAnag SET attIstat = '999999', prvIstat = 999, comIstat = 999 WHERE saID = ?"),
                         {ids.value(QStringLiteral("SezAnag"))}), qPrintable(db.error()));
        QVERIFY(db.insert(QStringLiteral("INSERT INTO ModVfu (vfuID, rifCod, tipoMod, nazID, regCE) VALUES (?, '160104', 2, 77, 'ZZ99')"),
                          {ids.value(QStringLiteral("SezVfu"))}) > 0);
        QVERIFY(db.insert(QStringLiteral("INSERT INTO ModRaee (srID, rifCod) VALUES (?, '200135')"), {ids.value(QStringLiteral("SezRaee"))}) > 0);
        QVERIFY(db.insert(QStringLiteral("INSERT INTO ModImb (siID, rifCod) VALUES (?, '150104')"), {ids.value(QStringLiteral("SezImb"))}) > 0);
        // No RecVfu row carries this code, so the ModVfu row counted next is a module without a
        // matching sheet row. The WHERE clause travels inside the table argument of count().
        QCOMPARE(db.count(QStringLiteral("RecVfu WHERE rifCod = '160104'")), qint64(0));
        QCOMPARE(db.count(QStringLiteral("ModVfu WHERE rifCod = '160104'")), qint64(1));
    }

    // The import inserts declarations without ExpID and, for some sheets, without the
    // materials; the verification selects ExpID = 0 and the MAT sheet reads numbers.
    void newDeclarationDefaults()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const qint64 id = db.insert(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc) VALUES (2025, 'RSSMRA80A01H501U', 'Rossi')"));
        QVERIFY(id > 0);
        // typeof() is read as well because a NULL also converts to 0 through toLongLong(); the
        // number alone would not prove a stored integer.
        const auto r = db.rows(QStringLiteral("SELECT ExpID, typeof(ExpID), saExp, saAnnulla FROM SezAnag WHERE saID = ?"), {id});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toLongLong(), qint64(0));
        QCOMPARE(r[0][1].toString(), QStringLiteral("integer"));
        QCOMPARE(r[0][2].toLongLong(), qint64(0));
        QCOMPARE(r[0][3].toLongLong(), qint64(0));
        for (int i = 1; i <= 24; ++i) {
            // Pads to two digits, so i = 7 gives "07" and the columns msQta07 and msUmi07. The
            // single arg() call below fills all three %1 places.
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            const auto m = db.rows(QStringLiteral("SELECT msQta%1, typeof(msQta%1), msUmi%1 FROM SezAnag WHERE saID = ?").arg(n), {id});
            QCOMPARE(m.size(), 1);
            QVERIFY2(m[0][1].toString() == QLatin1String("integer") && m[0][0].toLongLong() == 0, qPrintable("msQta" + n));
            QVERIFY2(m[0][2].toLongLong() == 1, qPrintable("msUmi" + n));
        }
        // A NULL ExpID would not match this comparison, so the count of 1 depends on the default
        // being a real 0.
        QCOMPARE(db.count(QStringLiteral("SezAnag WHERE (ExpID = 0)")), qint64(1));
        QCOMPARE(db.count(QStringLiteral("SezAnag WHERE (saExp <> 0)")), qint64(0));
    }

    // A carrier module stores only code and name; the export writes its place as
    // numbers and its quantities as numbers.
    void moduleDefaultsReadAsZero()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto ids = buildTree(db, QStringLiteral("01234567890"));
        const qint64 mr = db.insert(QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, codFisc, ragSoc) VALUES (?, 3, '01234567890', 'Trasporti')"),
                                    {ids.value(QStringLiteral("SezRif"))});
        const auto r = db.rows(QStringLiteral("SELECT prvIstat, comIstat, nazID, Privati, discDep, disc191, qtaMod, qtaSmalt, qtaDep, qta191, qtaInc, qtaDisc "
                                              "FROM ModRif WHERE mrID = ?"), {mr});
        QCOMPARE(r.size(), 1);
        // isNull() is tested separately since a NULL would convert to 0 too. The message is the
        // position in the SELECT list, so "2" points to nazID.
        for (int i = 0; i < r[0].size(); ++i) QVERIFY2(!r[0][i].isNull() && r[0][i].toLongLong() == 0, qPrintable(QString::number(i)));
        // A vehicle sheet of one kind leaves the columns of the other kinds at zero.
        const qint64 v = db.insert(QStringLiteral("INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 2)"), {ids.value(QStringLiteral("SezAnag"))});
        QCOMPARE(db.scalar(QStringLiteral("SELECT qtaPre80 + qtaPost80 + qta104 + msQta09 FROM SezVfu WHERE vfuID = ?"), {v}).toLongLong(), qint64(0));
    }

    void flagsAreNeverNull()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A default applies only when the column is left out. An explicit NULL bypasses it, so
        // both inserts test the column's own constraint.
        QVERIFY(!db.exec(QStringLiteral("INSERT INTO SezAnag (codFisc, saExp) VALUES ('X', NULL)")));
        QVERIFY(!db.exec(QStringLiteral("INSERT INTO SezAnag (codFisc, ExpID) VALUES ('X', NULL)")));
        QCOMPARE(db.count(QStringLiteral("SezAnag")), qint64(0));
    }

    // The log of exports is not related to the declarations.
    void exportLogIsIndependent()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Any nonzero saExp marks the row for the update below, which selects on saExp <> 0.
        const qint64 sa = db.insert(QStringLiteral("INSERT INTO SezAnag (codFisc, saExp) VALUES ('X', -1)"));
        const qint64 ex = db.insert(QStringLiteral("INSERT INTO expTab (expData, expSaID, expDic) VALUES ('2026-03-01 10:20:30', ?, 1)"), {sa});
        QVERIFY(ex > 0);
        QVERIFY(db.exec(QStringLiteral("UPDATE SezAnag SET ExpID = ? WHERE (saExp <> 0)"), {ex}));
        QVERIFY(db.exec(QStringLiteral("DELETE FROM expTab WHERE (expID = ?)"), {ex}));
        // ExpID still holds the id of the deleted log row. A relation would have refused that
        // delete, or cleared or removed what refers to it.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ExpID FROM SezAnag WHERE saID = ?"), {sa}).toLongLong(), ex);
        const qint64 ex2 = db.insert(QStringLiteral("INSERT INTO expTab (expData, expSaID, expDic) VALUES ('2026-03-02 10:20:30', ?, 1)"), {sa});
        // The opposite direction: the log row keeps its expSaID although the declaration it names
        // is gone.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM SezAnag WHERE saID = ?"), {sa}));
        QCOMPARE(db.count(QStringLiteral("expTab WHERE expID = ") + QString::number(ex2)), qint64(1));
    }
};

// This macro creates no application object. The generated .moc is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestTree)
#include "tst_tree.moc"
