// The declaration in memory holds a value as the database gives it back: a value written
// into a column of each declared kind and read again is what modello::comeLetto says.
#include <QtTest>
#include "comando.h"
#include "modello.h"
#include "sqldb.h"

// Stores one value in six columns of different declared types in an in-memory database, reads the
// row back and compares each stored value with what modello::comeLetto predicts for that column
// kind. SQLite may convert a value as it stores it, depending on the column's declared type, and
// the prediction has to follow each such conversion. Each data row gets its own connection and
// table.
class TestModello : public QObject {
    Q_OBJECT

private slots:
    void comeLetto_data()
    {
        QTest::addColumn<Value>("valore");
        // The values sit where SQLite's conversions differ: the text "007" becomes the number 7 in
        // an INTEGER column but stays "007" in a VARCHAR one, and 4.0 becomes the integer 4 in an
        // INTEGER column while 2.5 stays a real.
        const QList<QPair<const char *, Value>> valori = {
            {"Null", Value()},
            {"testo vuoto", Value(QString())},
            {"0", Value(0)},
            {"-1", Value(-1)},
            {"vero", Value(true)},
            {"falso", Value(false)},
            {"quantità", Value(Currency::fromRaw(12345))},
            {"quantità intera", Value(Currency::fromInt(7))},
            {"reale", Value(2.5)},
            {"reale intero", Value(4.0)},
            {"testo", Value(QStringLiteral("ROSSI SRL"))},
            {"testo di cifre", Value(QStringLiteral("007"))},
            {"testo numero", Value(QStringLiteral("12"))},
            {"testo reale", Value(QStringLiteral("1.5"))},
            {"data", Value(QDate(2025, 3, 7))},
            {"data e ora", Value(QDateTime(QDate(2025, 3, 7), QTime(10, 5, 2)))},
        };
        for (const auto &v : valori) QTest::newRow(v.first) << v.second;
    }
    void comeLetto()
    {
        QFETCH(Value, valore);
        Connection cn;
        QVERIFY(cn.open(QStringLiteral(":memory:"), false, true));
        // SQLite has no types named CURRENCY, YESNO or DATETIME and gives such columns numeric
        // affinity; VARCHAR gets text affinity.
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE T (i INTEGER, c CURRENCY, y YESNO, d DATETIME, v VARCHAR(10), r REAL)")));
        Comando ins;
        QVERIFY(ins.prepara(cn, QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?)")));
        QVERIFY(ins.eseguiUna({valore, valore, valore, valore, valore, valore}));
        Comando sel;
        QVERIFY(sel.prepara(cn, QStringLiteral("SELECT i, c, y, d, v, r FROM T")));
        QVERIFY(sel.esegui({}));
        QVERIFY(sel.prossima());
        // Same order as the SELECT list, since i indexes both the column read and its kind.
        const ColumnKind tipi[] = {ColumnKind::Long, ColumnKind::Currency, ColumnKind::YesNo, ColumnKind::Date, ColumnKind::Text,
                                   ColumnKind::Double};
        for (int i = 0; i < 6; ++i) {
            // As the declaration's rows read it: the stored value (a real in a fixed-point
            // column stays the real).
            const Value letto = sel.memorizzato(i);
            const Value atteso = modello::comeLetto(valore, tipi[i]);
            QVERIFY2(letto == atteso, qPrintable(QStringLiteral("colonna %1: letto %2 (tipo %3), atteso %4 (tipo %5)")
                                                     .arg(i)
                                                     .arg(letto.toString())
                                                     .arg(int(letto.type()))
                                                     .arg(atteso.toString())
                                                     .arg(int(atteso.type()))));
        }
    }
};

QTEST_GUILESS_MAIN(TestModello)
#include "tst_modello.moc"
