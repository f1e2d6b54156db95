// Row counts and key order of the reference tables shipped in Qub2026.db.
#include "refdb.h"

class TstRefCounts : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void keysAscendingAndUnique_data();
    void keysAscendingAndUnique();
};

void TstRefCounts::counts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("provinces") << "SELECT COUNT(*) FROM Province" << 110LL;
    QTest::newRow("municipalities") << "SELECT COUNT(*) FROM Comuni" << 7895LL;
    QTest::newRow("municipality changes") << "SELECT COUNT(*) FROM ComConv" << 378LL;
    QTest::newRow("countries") << "SELECT COUNT(*) FROM Nazioni" << 249LL;
    QTest::newRow("waste rows") << "SELECT COUNT(*) FROM Rifiuti" << 973LL;
    QTest::newRow("waste chapters") << "SELECT COUNT(*) FROM Rifiuti WHERE substr(rifCod, 3) = '0000'" << 20LL;
    QTest::newRow("waste sub-chapters")
        << "SELECT COUNT(*) FROM Rifiuti WHERE substr(rifCod, 5) = '00' AND substr(rifCod, 3) <> '0000'" << 111LL;
    QTest::newRow("waste entries") << "SELECT COUNT(*) FROM Rifiuti WHERE substr(rifCod, 5) <> '00'" << 842LL;
    QTest::newRow("hazardous entries") << "SELECT COUNT(*) FROM Rifiuti WHERE rifClass = 'P'" << 408LL;
    QTest::newRow("hazardous headings")
        << "SELECT COUNT(*) FROM Rifiuti WHERE rifClass IS NOT NULL AND substr(rifCod, 5) = '00'" << 0LL;
    QTest::newRow("class other than P or Null")
        << "SELECT COUNT(*) FROM Rifiuti WHERE rifClass IS NOT NULL AND rifClass <> 'P'" << 0LL;
    QTest::newRow("ATECO rows, levels 2-6") << "SELECT COUNT(*) FROM Attivita" << 3235LL;
    QTest::newRow("ATECO sub-categories") << "SELECT COUNT(*) FROM Attivita WHERE length(attCod) = 6" << 1290LL;
    QTest::newRow("ATECO divisions") << "SELECT COUNT(*) FROM Attivita WHERE length(attCod) = 2" << 87LL;
    QTest::newRow("ATECO codes not digits")
        << "SELECT COUNT(*) FROM Attivita WHERE attCod GLOB '*[^0-9]*' OR length(attCod) NOT BETWEEN 2 AND 6" << 0LL;
    QTest::newRow("ATECO code without parent")
        << "SELECT COUNT(*) FROM Attivita a WHERE length(a.attCod) > 2 AND NOT EXISTS "
           "(SELECT 1 FROM Attivita p WHERE p.attCod = substr(a.attCod, 1, length(a.attCod) - 1))" << 0LL;
    QTest::newRow("waste codes not 6 digits")
        << "SELECT COUNT(*) FROM Rifiuti WHERE length(rifCod) <> 6 OR rifCod GLOB '*[^0-9]*'" << 0LL;
}

void TstRefCounts::counts()
{
    QFETCH(QString, sql);
    QFETCH(qlonglong, expected);
    RefDb db;
    REQUIRE_DB(db);
    QCOMPARE(db.count(sql), expected);
}

void TstRefCounts::keysAscendingAndUnique_data()
{
    QTest::addColumn<QString>("sql"); // keys in the table's stored order, as text sort keys
    QTest::newRow("Province") << "SELECT printf('%03d', prvIstat) FROM Province ORDER BY rowid";
    QTest::newRow("Comuni") << "SELECT printf('%03d%03d', prvIstat, comIstat) FROM Comuni ORDER BY rowid";
    QTest::newRow("ComConv") << "SELECT printf('%03d%03d', prvOld, comOld) FROM ComConv ORDER BY rowid";
    QTest::newRow("Nazioni") << "SELECT printf('%03d', nazID) FROM Nazioni ORDER BY rowid";
    QTest::newRow("Rifiuti") << "SELECT rifCod FROM Rifiuti ORDER BY rowid";
    QTest::newRow("Attivita") << "SELECT attCod FROM Attivita ORDER BY rowid";
    QTest::newRow("Codici") << "SELECT printf('%03d%06d', codType, codNumb) FROM Codici ORDER BY rowid";
}

void TstRefCounts::keysAscendingAndUnique()
{
    QFETCH(QString, sql);
    RefDb db;
    REQUIRE_DB(db);
    const auto rows = db.rows(sql);
    QVERIFY(!rows.isEmpty());
    for (int i = 1; i < rows.size(); ++i) {
        const QString a = rows[i - 1][0].toString(), b = rows[i][0].toString();
        QVERIFY2(a < b, qPrintable(QStringLiteral("row %1: %2 then %3").arg(i).arg(a, b)));
    }
}

QTEST_GUILESS_MAIN(TstRefCounts)
#include "tst_refcounts.moc"
