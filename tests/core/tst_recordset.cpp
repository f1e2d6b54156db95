#include <QtTest>
#include "fixture.h"
#include "recordset.h"
#include "sqldb.h"

Q_DECLARE_METATYPE(Value)

// The snapshot that the windows use: every change is checked against the table.
class TestRecordset : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection cn;

private slots:
    void init()
    {
        QVERIFY(cn.open(fixture::makeDb(dir.path()), false));
    }
    void cleanup() { cn.close(); }

    void addNewReadsBackAutonumberAndDefaults()
    {
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM SezAnag WHERE saID = ?", {Value(-1)}, "SezAnag", "saID"));
        QCOMPARE(rs.RecordCount(), 0);
        rs.AddNew();
        QCOMPARE(rs.editMode(), Recordset::EditAdd);
        rs.setField("codFisc", "AB'CD");
        rs.setField("ragSoc", QString("O'Neil \"ß\" 100%"));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        const qint64 id = rs.field("saID").toLong();
        QVERIFY(id > 0);
        QCOMPARE(rs.field("ExpID").toLong(), 0);      // default of the column, read back
        QCOMPARE(rs.field("msQta01").toCurrency().raw, 0);
        QCOMPARE(cn.scalar("SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(id)}).toString(),
                 QString("O'Neil \"ß\" 100%"));
        QCOMPARE(cn.scalar("SELECT count(*) FROM SezAnag WHERE codFisc = ?", {Value("ab'cd")}).toLong(), 1);
    }

    void editUpdatesOnlyThatRowAndQuantitiesStayExact()
    {
        cn.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('A', 'uno'), ('B', 'due')");
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM SezAnag ORDER BY codFisc", {}, "SezAnag", "saID"));
        QCOMPARE(rs.RecordCount(), 2);
        rs.MoveLast();
        Currency q = Currency::fromRaw(12345670); // 1.234,567
        for (int i = 0; i < 5; ++i) {
            rs.setField("msQta01", Value(q));
            rs.setField("ragSoc", "due bis");
            QVERIFY(rs.Update());
        }
        QCOMPARE(cn.scalar("SELECT msQta01 FROM SezAnag WHERE codFisc='B'").toCurrency().raw, 12345670);
        QCOMPARE(cn.scalar("SELECT ragSoc FROM SezAnag WHERE codFisc='A'").toString(), QString("uno"));
        QCOMPARE(cn.scalar("SELECT sum(msQta01) FROM SezAnag").toLong(), 12345670); // raw scaled sum
        // Text typed empty is stored as Null.
        rs.setField("ragSoc", "");
        QVERIFY(rs.Update());
        QVERIFY(cn.scalar("SELECT ragSoc IS NULL FROM SezAnag WHERE codFisc='B'").toBool());
    }

    // An edit writes what differs from the row as the snapshot read it; what another
    // connection stored meanwhile in the other columns stays. A quantity goes with its
    // unit and a province with its municipality; `sempre` writes whatever was read.
    void editWritesWhatChanged_data()
    {
        QTest::addColumn<QString>("altro");     // the other connection's UPDATE (SET ...)
        QTest::addColumn<QStringList>("campi"); // col=value set on the snapshot ("!" first: sempre)
        QTest::addColumn<QString>("atteso");    // SELECT list compared after the Update
        QTest::addColumn<QString>("valori");
        QTest::newRow("another column stays")
            << "telefono = '999'" << QStringList{"ragSoc=NUOVA", "telefono=111"} << "ragSoc || '/' || telefono" << "NUOVA/999";
        QTest::newRow("set back as read: not written")
            << "ragSoc = 'ALTRA'" << QStringList{"ragSoc=VECCHIA"} << "ragSoc" << "ALTRA";
        QTest::newRow("case counts") << "ragSoc = 'ALTRA'" << QStringList{"ragSoc=Vecchia"} << "ragSoc" << "Vecchia";
        QTest::newRow("quantity with its unit")
            << "msQta01 = 50000, msUmi01 = 1" << QStringList{"msQta01=7"} << "msQta01 || '/' || msUmi01" << "70000/2";
        QTest::newRow("unit with its quantity")
            << "msQta01 = 50000" << QStringList{"msUmi01=1"} << "msQta01 || '/' || msUmi01" << "30000/1";
        QTest::newRow("province with its municipality")
            << "slComIstat = 146, slPrvIstat = 15" << QStringList{"slComIstat=92"} << "slPrvIstat || '/' || slComIstat" << "58/92";
        QTest::newRow("sempre") << "msQta02 = 50000" << QStringList{"!msQta02=0"} << "msQta02" << "0";
    }
    void editWritesWhatChanged()
    {
        QFETCH(QString, altro);
        QFETCH(QStringList, campi);
        QFETCH(QString, atteso);
        QFETCH(QString, valori);
        QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc, ragSoc, telefono, msQta01, msUmi01, slPrvIstat, slComIstat) "
                        "VALUES ('A', 'VECCHIA', '111', 30000, 2, 58, 91)"));
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM SezAnag", {}, "SezAnag", "saID"));
        Connection altra;
        QVERIFY(altra.open(cn.path(), false));
        QVERIFY(altra.exec("UPDATE SezAnag SET " + altro));
        for (QString c : campi) {
            const bool sempre = c.startsWith('!');
            if (sempre) c.remove(0, 1);
            const QString nome = c.section('=', 0, 0), v = c.section('=', 1);
            QVERIFY(rs.setField(nome, nome.contains("Qta") ? Value(Currency::fromInt(v.toInt())) : Value(v), sempre));
        }
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(cn.scalar("SELECT " + atteso + " FROM SezAnag").toString(), valori);
    }

    // What another tool stored where the program stores a date or a quantity (a time of day
    // in another form, a day that does not exist, a number in a date column, a text in a
    // quantity column), set back as the snapshot read it (a window hands back what it could
    // not show): nothing written for it, not even refused as no value of the column's kind,
    // while what another connection stored meanwhile stays; set with `sempre`, written back
    // as it was read. Another value in its place is written as the program writes it.
    void valueSetBackAsRead_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<Value>("memorizzato");
        QTest::addColumn<QString>("comeMemorizzato");   // typeof || ':' || quote
        QTest::newRow("time of day") << "saDataComp" << Value(QStringLiteral("2026-03-01T10:30:00"))
                                     << "text:'2026-03-01T10:30:00'";
        QTest::newRow("midnight written out") << "saDataComp" << Value(QStringLiteral("2026-03-01 00:00:00"))
                                              << "text:'2026-03-01 00:00:00'";
        QTest::newRow("no such day") << "saDataPrec" << Value(QStringLiteral("2026-02-30")) << "text:'2026-02-30'";
        QTest::newRow("blanks around a day") << "saDataPrec" << Value(QStringLiteral(" 2026-03-01 ")) << "text:' 2026-03-01 '";
        QTest::newRow("a day's number") << "saDataComp" << Value(2461100.5) << "real:2461100.5";
        QTest::newRow("before the program's days") << "saDataComp" << Value(QStringLiteral("0001-01-01")) << "text:'0001-01-01'";
        QTest::newRow("a text quantity") << "msQta01" << Value(QStringLiteral("12600,25")) << "text:'12600,25'";
    }
    void valueSetBackAsRead()
    {
        QFETCH(QString, colonna);
        QFETCH(Value, memorizzato);
        QFETCH(QString, comeMemorizzato);
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SezAnag (codFisc, ragSoc, %1) VALUES ('A', 'VECCHIA', ?)").arg(colonna), {memorizzato}));
        const QString leggi = QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM SezAnag").arg(colonna);
        QCOMPARE(cn.scalar(leggi).toString(), comeMemorizzato);
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM SezAnag", {}, "SezAnag", "saID"));
        QCOMPARE(rs.field(colonna), memorizzato);
        // Set back as read beside another change, while another connection changes it.
        Connection altra;
        QVERIFY(altra.open(cn.path(), false));
        QVERIFY2(rs.setField(colonna, rs.field(colonna)), qPrintable(rs.lastError().message));
        QVERIFY(rs.setField("ragSoc", Value(QStringLiteral("NUOVA"))));
        QVERIFY(altra.exec(QStringLiteral("UPDATE SezAnag SET %1 = 'ALTRO'").arg(colonna)));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(cn.scalar("SELECT ragSoc FROM SezAnag").toString(), QStringLiteral("NUOVA"));
        QCOMPARE(cn.scalar(leggi).toString(), QStringLiteral("text:'ALTRO'"));
        // With `sempre`: written back as it was read.
        QVERIFY2(rs.setField(colonna, memorizzato, true), qPrintable(rs.lastError().message));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(cn.scalar(leggi).toString(), comeMemorizzato);
        // A day in its place: stored as the program stores a day (a quantity as its value).
        const bool data = colonna.startsWith(QLatin1String("saData"));
        QVERIFY(rs.setField(colonna, data ? Value(QDate(2026, 3, 1)) : Value(Currency::fromInt(7))));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(cn.scalar(leggi).toString(), data ? QStringLiteral("text:'2026-03-01'") : QStringLiteral("integer:70000"));
    }

    void deleteKeepsCursorBetweenNeighbours()
    {
        cn.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES ('A','a'),('B','b'),('C','c')");
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte ORDER BY codFisc", {}, "Ditte", "codFisc"));
        rs.MoveNext();
        QCOMPARE(rs.field("codFisc").toString(), QString("B"));
        QVERIFY(rs.Delete());
        QCOMPARE(rs.RecordCount(), 2);
        rs.MoveNext();
        QCOMPARE(rs.field("codFisc").toString(), QString("C"));
        QCOMPARE(cn.scalar("SELECT group_concat(codFisc, '') FROM (SELECT codFisc FROM Ditte ORDER BY 1)").toString(), QString("AC"));
        rs.MoveFirst();
        QVERIFY(rs.Delete());
        rs.MovePrevious();
        QVERIFY(rs.BOF());
    }

    void bookmarksSurviveSortAndFilter()
    {
        cn.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES ('A','zeta'),('B','àlfa'),('C','Beta')");
        Recordset rs;
        QVERIFY(rs.open(cn, "SELECT * FROM Ditte ORDER BY codFisc"));
        rs.MoveLast();
        const auto bm = rs.bookmark();
        rs.Sort("ragSoc");
        QCOMPARE(rs.field("ragSoc").toString(), QString("àlfa")); // accents and case folded
        QVERIFY(rs.setBookmark(bm));
        QCOMPARE(rs.field("codFisc").toString(), QString("C"));
        QCOMPARE(rs.AbsolutePosition(), 2);
        rs.Sort("ragSoc DESC");
        QCOMPARE(rs.field("codFisc").toString(), QString("A"));
        rs.Filter("ragSoc", "ZETA");
        QCOMPARE(rs.RecordCount(), 1);
        QVERIFY(!rs.setBookmark(bm));
        rs.clearFilter();
        QCOMPARE(rs.RecordCount(), 3);
        QVERIFY(rs.setBookmark(bm));
    }

    void findForwardAndBackward()
    {
        cn.exec("INSERT INTO Ditte (codFisc, ragSoc, prvIstat) VALUES ('A','x',1),('B','y',2),('C','x',3)");
        Recordset rs;
        QVERIFY(rs.open(cn, "SELECT * FROM Ditte ORDER BY codFisc"));
        QVERIFY(rs.Find("ragSoc", "X"));
        QCOMPARE(rs.field("codFisc").toString(), QString("A"));
        QVERIFY(rs.Find("ragSoc", "x", true, true));
        QCOMPARE(rs.field("codFisc").toString(), QString("C"));
        QVERIFY(!rs.Find("ragSoc", "x", true, true));
        QVERIFY(rs.EOF_());
        rs.MoveLast();
        QVERIFY(rs.Find("prvIstat", 2, false));
        QCOMPARE(rs.field("codFisc").toString(), QString("B"));
        QVERIFY(!rs.Find("ragSoc", Value(), true)); // Null never matches
    }

    void failedInsertKeepsEditAndReportsError()
    {
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM ModRif WHERE 0", {}, "ModRif", "mrID"));
        rs.AddNew();
        rs.setField("RifID", 999999); // no such sheet: the relation refuses it
        QVERIFY(!rs.Update());
        QVERIFY(rs.lastError().isError());
        QCOMPARE(rs.editMode(), Recordset::EditAdd);
        rs.CancelUpdate();
        QCOMPARE(rs.RecordCount(), 0);
        QCOMPARE(cn.scalar("SELECT count(*) FROM ModRif").toLong(), 0);
    }

    // A COMMIT refused by a deferred constraint: the transaction is rolled back when it
    // goes, what it wrote is gone, the COMMIT's error is still told, and the next
    // transaction starts.
    void refusedCommitIsRolledBack()
    {
        QVERIFY(cn.exec("CREATE TEMP TABLE padre (id INTEGER PRIMARY KEY)"));
        QVERIFY(cn.exec("CREATE TEMP TABLE figlio (p INTEGER REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED)"));
        {
            Transaction t(cn);
            QVERIFY(t.active());
            QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('RIFIUTATA', 'x')"));
            QVERIFY(cn.exec("INSERT INTO figlio VALUES (1)"));
            QVERIFY(!t.commit());
            QVERIFY(cn.lastError().isError());
        }
        QVERIFY(!cn.inTransaction());
        QVERIFY(cn.lastError().sqlite.contains("FOREIGN KEY") || cn.lastError().message.contains("FOREIGN KEY"));
        QCOMPARE(cn.scalar("SELECT count(*) FROM SezAnag WHERE codFisc = 'RIFIUTATA'").toLong(), 0);
        Transaction dopo(cn);
        QVERIFY2(dopo.active(), qPrintable(cn.lastError().message));
        QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('ACCETTATA', 'x')"));
        QVERIFY(dopo.commit());
        QCOMPARE(cn.scalar("SELECT count(*) FROM SezAnag WHERE codFisc = 'ACCETTATA'").toLong(), 1);
    }

    void tooLongTextIsRefused()
    {
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT * FROM Ditte", {}, "Ditte", "codFisc"));
        rs.AddNew();
        rs.setField("codFisc", "12345678901234567"); // 17 characters in a 16-character column
        QVERIFY(!rs.Update());
        QVERIFY(rs.lastError().message.contains("codFisc"));
        rs.setField("codFisc", "1234567890123456");
        QVERIFY(rs.Update());
        QCOMPARE(cn.scalar("SELECT count(*) FROM Ditte").toLong(), 1);
    }

    void tableWithoutKeyIsAddressedByRowid()
    {
        Recordset rs;
        QVERIFY(rs.openTable(cn, "SELECT rowid, * FROM Setup", {}, "Setup", "rowid"));
        rs.AddNew();
        rs.setField("ragSoc", "Studio Rossi");
        QVERIFY(rs.Update());
        QVERIFY(rs.field("rowid").toLong() > 0);
        rs.setField("ragSoc", "Studio Rossi & C.");
        QVERIFY(rs.Update());
        QCOMPARE(cn.scalar("SELECT count(*) FROM Setup").toLong(), 1);
        QCOMPARE(cn.scalar("SELECT ragSoc FROM Setup").toString(), QString("Studio Rossi & C."));
    }

    void likeIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        QTest::newRow("prefix") << "l'aq%" << 1;
        QTest::newRow("accent typed plain") << "citta%" << 1;
        QTest::newRow("accent typed") << "CITTÀ%" << 1;
        QTest::newRow("underscore") << "rom_" << 1;
        QTest::newRow("percent inside") << "m%e%" << 1; // MONTALTO PAVESE
        QTest::newRow("none") << "zzz%" << 0;
    }
    void likeIgnoresCaseAndAccents()
    {
        QFETCH(QString, pattern);
        QFETCH(int, count);
        QVERIFY(cn.exec("INSERT INTO Comuni (prvIstat, comIstat, comDesc) VALUES (58, 999, 'CITTÀ DI PROVA')"));
        QCOMPARE(cn.scalar("SELECT count(*) FROM Comuni WHERE comDesc LIKE ?", {Value(pattern)}).toLong(), qint64(count));
    }

    void readOnlySnapshotRefusesChanges()
    {
        Recordset rs;
        QVERIFY(rs.open(cn, "SELECT * FROM Province"));
        rs.setField("prvDesc", "x");
        QVERIFY(!rs.Update());
        QCOMPARE(cn.scalar("SELECT count(*) FROM Province WHERE prvDesc = 'x'").toLong(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
