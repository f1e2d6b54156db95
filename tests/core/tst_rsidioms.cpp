#include <QtTest>
#include <memory>
#include "fixture.h"
#include "recordset.h"
#include "sqldb.h"

// The ways the windows use a snapshot: edit then move, delete then move on, bookmarks,
// find after delete, a snapshot that outlives its connection. Each case guards a
// change that must land on the right row, or be refused with an error, never be
// written elsewhere or dropped in silence.
class TestRsIdioms : public QObject {
    Q_OBJECT
    QTemporaryDir tmpl;   // one fresh database, copied for every test
    QString tmplDb;
    std::unique_ptr<QTemporaryDir> dirp;
    Connection cn;

    QString dbPath() const { return dirp->path() + "/Qub2026.db"; }
    QString freshCopy(const QString &folder) const
    {
        const QString p = folder + "/Qub2026.db";
        QFile::remove(p);
        return QFile::copy(tmplDb, p) ? p : QString();
    }

    void threeFirms()
    {
        QVERIFY(cn.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES ('A', 'x'), ('B', 'y'), ('C', 'x')"));
    }
    QString ragSoc(const char *cf) { return cn.scalar("SELECT ragSoc FROM Ditte WHERE codFisc = ?", {Value(cf)}).toString(); }
    QString via(const char *cf) { return cn.scalar("SELECT via FROM Ditte WHERE codFisc = ?", {Value(cf)}).toString(); }

private slots:
    void initTestCase() { tmplDb = fixture::makeDb(tmpl.path()); }
    void init()
    {
        dirp = std::make_unique<QTemporaryDir>();
        QVERIFY(cn.open(freshCopy(dirp->path()), false));
    }
    void cleanup() { cn.close(); dirp.reset(); }

    // Changing the row by bookmark saves the edit first, as any other move does.
    void bookmarkMoveSavesPendingEdit()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        rs.MoveNext();
        const auto bmB = rs.bookmark();
        rs.MoveFirst();
        QVERIFY(rs.setField("ragSoc", "primo"));
        QVERIFY(rs.setBookmark(bmB));
        QCOMPARE(rs.editMode(), Recordset::EditNone);
        QCOMPARE(ragSoc("A"), QString("primo"));
        QVERIFY(rs.setField("ragSoc", "secondo"));
        QVERIFY(rs.Update());
        QCOMPARE(ragSoc("A"), QString("primo"));
        QCOMPARE(ragSoc("B"), QString("secondo"));
    }

    // A move whose implicit save fails keeps the edit of that row: the next row's
    // changes never go into it, and the edit is still there when the user comes back.
    void failedImplicitSaveStaysWithItsRow()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        const auto bmA = rs.bookmark();
        QVERIFY(rs.setField("via", QString(31, 'v'))); // wider than the column
        rs.MoveNext();
        QVERIFY(rs.lastError().isError());
        QCOMPARE(rs.field("codFisc").toString(), QString("B"));
        QCOMPARE(rs.field("via").toString(), QString()); // B shows its own values
        QVERIFY(!rs.setField("ragSoc", "nuovo"));         // refused while A's edit is pending
        rs.Update();
        QCOMPARE(ragSoc("A"), QString("x"));
        QCOMPARE(ragSoc("B"), QString("y"));
        QVERIFY(via("A").isEmpty());
        // Back on A the pending edit is still there and can be fixed and saved.
        rs.setBookmark(bmA);
        QCOMPARE(rs.field("codFisc").toString(), QString("A"));
        QCOMPARE(rs.field("via").toString(), QString(31, 'v'));
        QVERIFY(rs.setField("via", "Via Roma"));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(via("A"), QString("Via Roma"));
        QCOMPARE(ragSoc("B"), QString("y"));
    }

    // After Delete there is no current row until the next move: a second Delete or an
    // edit must not reach the neighbour.
    void deletedRowIsNotReplacedByItsNeighbour()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        rs.MoveNext();
        QVERIFY(rs.Delete());
        QVERIFY(rs.field("codFisc").isNull());
        QVERIFY(!rs.setField("ragSoc", "z"));
        QVERIFY(!rs.Delete());
        QCOMPARE(cn.scalar("SELECT group_concat(codFisc || ragSoc, ',') FROM (SELECT * FROM Ditte ORDER BY 1)").toString(),
                 QString("Ax,Cx"));
        rs.MoveNext();
        QCOMPARE(rs.field("codFisc").toString(), QString("C"));
    }

    // Find, Sort and Filter after a Delete start from where a VB programmer expects.
    void afterDeleteFindAndSortStartAfresh()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        rs.MoveNext();
        QVERIFY(rs.Delete());                       // B; A behind, C ahead
        QVERIFY(rs.Find("ragSoc", "x"));            // searches from the deleted row on
        QCOMPARE(rs.field("codFisc").toString(), QString("C"));
        rs.MoveFirst();
        rs.MoveNext();
        QVERIFY(rs.Delete());                       // C, the last row
        rs.Sort("codFisc DESC");
        QCOMPARE(rs.field("codFisc").toString(), QString("A"));
        rs.MovePrevious();
        QVERIFY(rs.BOF());
    }

    // Delete of the only row, then the usual loop test.
    void deleteOnlyRowThenLoopEnds()
    {
        QVERIFY(cn.exec("INSERT INTO Ditte (codFisc) VALUES ('A')"));
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte", {}, "Ditte", "codFisc"));
        QVERIFY(rs.Delete());
        rs.MoveNext();
        QVERIFY(rs.EOF_());
        QCOMPARE(rs.RecordCount(), 0);
        QVERIFY(!rs.Find("codFisc", "A"));
        QVERIFY(rs.EOF_());
    }

    // CancelUpdate of an AddNew goes back to the row that was current before.
    void cancelAddNewReturnsToPreviousRow()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        rs.MoveNext();
        const auto bm = rs.bookmark();
        rs.AddNew();
        const auto bmNew = rs.bookmark();
        rs.setField("codFisc", "D");
        rs.CancelUpdate();
        QCOMPARE(rs.field("codFisc").toString(), QString("B"));
        QCOMPARE(rs.RecordCount(), 3);
        QVERIFY(!rs.setBookmark(bmNew));
        QVERIFY(rs.setBookmark(bm));
        QCOMPARE(rs.AbsolutePosition(), 2);
        QCOMPARE(cn.scalar("SELECT count(*) FROM Ditte").toLong(), 3);
    }

    // A snapshot whose connection was closed, or closed and opened again on another
    // file, refuses to write; it never writes into the file opened afterwards.
    void snapshotOfClosedConnectionRefusesWrites_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("closed") << false;
        QTest::newRow("reopened on another file") << true;
    }
    void snapshotOfClosedConnectionRefusesWrites()
    {
        QFETCH(bool, reopen);
        threeFirms();
        QTemporaryDir other;
        const QString otherDb = freshCopy(other.path());
        {
            Connection c2;
            QVERIFY(c2.open(otherDb, false));
            QVERIFY(c2.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES ('A', 'altro'), ('B', 'altro')"));
        }
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        cn.close();
        if (reopen) QVERIFY(cn.open(otherDb, false));
        QVERIFY(rs.setField("ragSoc", "nuovo") || rs.lastError().isError());
        QVERIFY(!rs.Update());
        QVERIFY(rs.lastError().isError());
        rs.CancelUpdate();
        rs.MoveNext();
        QVERIFY(!rs.Delete());
        rs.AddNew();
        rs.setField("codFisc", "Z");
        QVERIFY(!rs.Update());
        rs.CancelUpdate();
        QCOMPARE(rs.RecordCount(), 3); // the snapshot is still readable
        if (reopen) {
            QCOMPARE(cn.scalar("SELECT group_concat(codFisc || ragSoc, ',') FROM (SELECT * FROM Ditte ORDER BY 1)").toString(),
                     QString("Aaltro,Baltro"));
        }
        cn.close();
        QVERIFY(cn.open(dbPath(), false));
        QCOMPARE(ragSoc("A"), QString("x"));
        QCOMPARE(cn.scalar("SELECT count(*) FROM Ditte").toLong(), 3);
    }

    void snapshotOutlivingItsConnectionDoesNotCrash()
    {
        threeFirms();
        auto c = std::make_unique<Connection>();
        QVERIFY(c->open(dbPath(), false));
        Recordset rs;
        QVERIFY(rs.openTable(*c, "SELECT * FROM Ditte", {}, "Ditte", "codFisc"));
        c.reset();
        rs.setField("ragSoc", "nuovo");
        QVERIFY(!rs.Update());
        QVERIFY(!rs.Delete());
        QVERIFY(!rs.Resync());
    }

    // An update that reaches no row (removed meanwhile) is an error, and the edit stays.
    void updateOfVanishedRowIsReported()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        QVERIFY(cn.exec("DELETE FROM Ditte WHERE codFisc = 'A'"));
        QVERIFY(rs.setField("ragSoc", "nuovo"));
        QVERIFY(!rs.Update());
        QVERIFY(rs.lastError().isError());
        QCOMPARE(rs.editMode(), Recordset::EditInProgress);
        QCOMPARE(rs.field("ragSoc").toString(), QString("nuovo"));
    }

    // A changed column that is not a column of the table (an alias, an expression) is
    // refused, not dropped.
    void changeOfColumnOutsideTheTableIsRefused()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT codFisc, ragSoc AS nome FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        QVERIFY(rs.setField("nome", "nuovo"));
        QVERIFY(!rs.Update());
        QVERIFY(rs.lastError().message.contains("nome"));
        QCOMPARE(ragSoc("A"), QString("x"));
    }

    // Values that do not fit the column's kind are refused; blank text is Null.
    void conversionsIntoTypedColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored"); // quote(column) after the update
        QTest::newRow("currency italian") << "msQta01" << "1.234,567" << true << "12345670";
        QTest::newRow("currency words") << "msQta01" << "abc" << false << "0";
        QTest::newRow("currency blank") << "msQta01" << "" << true << "NULL";
        QTest::newRow("integer words") << "ExpID" << "dodici" << false << "0";
        QTest::newRow("integer") << "ExpID" << "12" << true << "12";
        QTest::newRow("date impossible") << "saDataComp" << "31/02/2025" << false << "NULL";
        QTest::newRow("date") << "saDataComp" << "28/02/2025" << true << "'2025-02-28'";
        QTest::newRow("date blank") << "saDataComp" << "  " << true << "NULL";
    }
    void conversionsIntoTypedColumns()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc) VALUES ('A')"));
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM SezAnag", {}, "SezAnag", "saID"));
        QCOMPARE(rs.setField(column, Value(text)), accepted);
        if (!accepted) QVERIFY(rs.lastError().isError());
        rs.Update();
        QCOMPARE(cn.scalar(QString("SELECT quote(%1) FROM SezAnag").arg(column)).toString(), stored);
    }

    // A Currency column holding a non-whole scaled value (left by SQL arithmetic) is
    // still read as scaled, like the whole ones.
    void currencyReadAsScaledWhateverTheStorage()
    {
        QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc, msQta01) VALUES ('A', 12345670)"));
        QVERIFY(cn.exec("UPDATE SezAnag SET msQta01 = msQta01 / 4.0")); // 3086417.5
        QCOMPARE(cn.scalar("SELECT typeof(msQta01) FROM SezAnag").toString(), QString("real"));
        Recordset rs;
        QVERIFY(rs.open(cn, "SELECT msQta01 FROM SezAnag"));
        QCOMPARE(rs.field("msQta01").type(), Value::Type::Currency);
        QCOMPARE(rs.field("msQta01").toCurrency().raw, qint64(3086418)); // 308,6418 (half to even)
        QCOMPARE(cn.scalar("SELECT msQta01 FROM SezAnag").toCurrency().raw, qint64(3086418));
    }

    // A recordset moved elsewhere leaves a closed one behind; the moved one keeps its
    // filter, its position and its pending edit.
    void movedRecordsetKeepsFilterAndEdit()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        rs.Filter("ragSoc", "x");
        rs.MoveNext();
        QVERIFY(rs.setField("via", "Via C"));
        Recordset moved(std::move(rs));
        QVERIFY(!rs.isOpen());
        QVERIFY(rs.EOF_());
        QCOMPARE(rs.editMode(), Recordset::EditNone);
        QVERIFY(rs.field("codFisc").isNull());
        rs.Update();
        rs.MoveNext();
        QCOMPARE(moved.RecordCount(), 2);
        QCOMPARE(moved.field("codFisc").toString(), QString("C"));
        QVERIFY(moved.Update());
        QCOMPARE(via("C"), QString("Via C"));
        moved.clearFilter();
        QCOMPARE(moved.RecordCount(), 3);
        Recordset other;
        other = std::move(moved);
        QVERIFY(!moved.isOpen());
        QCOMPARE(other.RecordCount(), 3);
    }

    // Sort names may come bracketed as in the old sort strings.
    void sortAcceptsBracketedNames()
    {
        threeFirms();
        Recordset rs;
        QVERIFY(rs.open(cn, "SELECT * FROM Ditte ORDER BY codFisc"));
        rs.Sort("[ragSoc] DESC, [codFisc] DESC");
        QCOMPARE(rs.field("codFisc").toString(), QString("B"));
        rs.MoveNext();
        QCOMPARE(rs.field("codFisc").toString(), QString("C"));
        rs.Sort("nonEsiste");
        QVERIFY(rs.lastError().isError());
        QCOMPARE(rs.field("codFisc").toString(), QString("A")); // the query's order
    }

    // The autonumber and the defaults of an added row are read back even when the
    // add is saved while the cursor stands on another row.
    void addSavedFromAnotherRowReadsBackItsOwnRow()
    {
        QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc) VALUES ('A')"));
        QVERIFY(cn.exec("CREATE TEMP TRIGGER noB BEFORE INSERT ON SezAnag WHEN NEW.codFisc = 'B' "
                        "BEGIN SELECT RAISE(ABORT, 'non ora'); END"));
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM SezAnag", {}, "SezAnag", "saID"));
        const qint64 idA = rs.field("saID").toLong();
        rs.AddNew();
        const auto bmNew = rs.bookmark();
        QVERIFY(rs.setField("codFisc", "B"));
        rs.MoveFirst();                              // the save is refused by the trigger
        QVERIFY(rs.lastError().isError());
        QCOMPARE(rs.editMode(), Recordset::EditAdd);
        QVERIFY(cn.exec("DROP TRIGGER noB"));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message)); // cursor on A
        QCOMPARE(rs.field("saID").toLong(), idA);
        QCOMPARE(rs.field("codFisc").toString(), QString("A"));
        QVERIFY(rs.setBookmark(bmNew));
        QVERIFY(rs.field("saID").toLong() > idA);
        QCOMPARE(rs.field("codFisc").toString(), QString("B"));
        QCOMPARE(rs.field("ExpID").type(), Value::Type::Long); // the default, read back
    }
};

QTEST_MAIN(TestRsIdioms)
#include "tst_rsidioms.moc"
