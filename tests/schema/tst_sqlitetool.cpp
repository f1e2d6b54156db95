// Any SQLite tool opens the program's database files. The standard sqlite3 shell,
// run as its own process, checks the shipped database and one that the program has
// filled with a declaration, and counts and sorts every table of both.
#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>
#include "fixture.h"
#include "schemadb.h"
#include "sqliteShell.h"
#include "dbClass.h"
#include "qubClass.h"
#include "modMain.h"
#include "modalClass.h"
#include "recordset.h"

namespace {

// A text with what the Italian names hold: accents, apostrophes, "%".
const QString kSample = QStringLiteral("Èrba d'Àosta 100% più Ìsola è già");

// Fills every declared column of the row being added with a value of its kind.
void fillColumns(Recordset &rs, Connection &cn, const QString &table, const QSet<QString> &skip)
{
    Recordset info;
    QVERIFY(info.open(cn, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {Value(table)}));
    for (; !info.EOF_(); info.MoveNext()) {
        const QString name = info.field(0).toString();
        const QString type = info.field(1).toString().toUpper();
        if (skip.contains(name.toLower())) continue;
        Value v;
        if (type.startsWith(QLatin1String("VARCHAR"))) {
            const int width = type.mid(8).chopped(1).toInt();
            v = Value(kSample.left(width));
        } else if (type == QLatin1String("TEXT")) {
            v = Value(kSample);
        } else if (type == QLatin1String("CURRENCY")) {
            v = Value(Currency::fromRaw(12345670)); // 1.234,567
        } else if (type == QLatin1String("YESNO")) {
            v = Value(true);
        } else if (type == QLatin1String("DATETIME")) {
            v = Value(QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
        } else {
            continue; // whole numbers keep their defaults
        }
        QVERIFY2(rs.setField(name, v), qPrintable(table + "." + name + ": " + rs.lastError().message));
    }
}

} // namespace

class TstSqliteTool : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString shipped_, filled_;
    QHash<QString, qint64> filledKeys_;

    // The declaration written as the program writes it: the firm through the
    // register's writer, every table of the tree through updatable snapshots, one row
    // each, children under their parents, plus the registered user and an export run.
    void fillDeclaration()
    {
        qubClass q(dir_.path());
        q.setWriteOnRelease(false);
        dbClass d(q);
        d.qubDbFilename = filled_;
        QVERIFY(d.openQubDb());
        ::qub = &q;
        ::db = &d;
        auto unpublish = qScopeGuard([] { ::db = nullptr; ::qub = nullptr; });

        modalClass m;
        QVERIFY(m.salvaDitta({Value("RSSMRA85T10A562S"), Value("L'ÉTOILE DI ROSSI & C. S.R.L."), Value(58), Value(91),
                              Value("VIA DELL'ORSO"), Value("1"), Value("00118"), Value("06"), Value("123456")},
                             2));

        Transaction tr(d.qubCnn);
        QVERIFY(tr.active());
        for (const TreeTable &t : treeTables()) {
            const QString table = QString::fromLatin1(t.table), key = QString::fromLatin1(t.key);
            Recordset rs;
            QVERIFY2(rs.openTable(d.qubCnn, QStringLiteral("SELECT * FROM %1 WHERE (%2 = 0)").arg(table, key), {}, table, key),
                     qPrintable(rs.lastError().message));
            rs.AddNew();
            QSet<QString> skip{key.toLower()};
            if (t.parent) {
                const QString parentKey = QString::fromLatin1(t.parentKey);
                QVERIFY(rs.setField(parentKey, Value(filledKeys_.value(QString::fromLatin1(t.parent)))));
                skip << parentKey.toLower();
            }
            fillColumns(rs, d.qubCnn, table, skip);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(rs.Update(), qPrintable(table + ": " + rs.lastError().message));
            filledKeys_.insert(table, rs.field(key).toLong());
            QVERIFY(filledKeys_.value(table) > 0);
        }
        // The user's row (no key of its own: rowid) and an export run.
        for (const auto &[table, sql, key] : {std::tuple{"Setup", "SELECT rowid, * FROM Setup", "rowid"},
                                              std::tuple{"expTab", "SELECT * FROM expTab WHERE (expID = 0)", "expID"}}) {
            Recordset rs;
            QVERIFY2(rs.openTable(d.qubCnn, QString::fromLatin1(sql), {}, QString::fromLatin1(table), QString::fromLatin1(key)),
                     qPrintable(rs.lastError().message));
            rs.AddNew();
            fillColumns(rs, d.qubCnn, QString::fromLatin1(table), {QString::fromLatin1(key).toLower()});
            if (QTest::currentTestFailed()) return;
            QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        }
        QVERIFY(tr.commit());
    }

    static void addDatabases()
    {
        QTest::addColumn<QString>("db");
        QTest::newRow("shipped") << QStringLiteral("shipped");
        QTest::newRow("filled with a declaration") << QStringLiteral("filled");
    }
    QString pathOf(const QString &which) const { return which == QLatin1String("shipped") ? shipped_ : filled_; }

    // The tables of a file as the shell lists them from sqlite_master.
    static QStringList shellTables(const QString &path)
    {
        const auto a = sqliteshell::run(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"));
        return a.ok() ? a.lines() : QStringList();
    }

private slots:
    void initTestCase()
    {
        if (sqliteshell::binary().isEmpty()) QSKIP("the sqlite3 shell is not installed");
        QVERIFY(dir_.isValid());
        // A copy: the build's file stays as the build made it.
        shipped_ = dir_.filePath(QStringLiteral("shipped.db"));
        QVERIFY2(QFile::copy(fixture::shippedDb(), shipped_), qPrintable(fixture::shippedDb()));
        filled_ = fixture::makeDb(dir_.path(), QStringLiteral("filled.db"));
        fillDeclaration();
        QVERIFY(!QTest::currentTestFailed());
    }

    void integrityCheckAnswersOk_data() { addDatabases(); }
    void integrityCheckAnswersOk()
    {
        QFETCH(QString, db);
        const auto a = sqliteshell::run(pathOf(db), QStringLiteral("PRAGMA integrity_check;\nPRAGMA foreign_key_check;"));
        QVERIFY2(a.ok(), qPrintable(a.err));
        QCOMPARE(a.lines(), QStringList{QStringLiteral("ok")});
    }

    // The shell sees the same tables as the program: the 32 of the year (and SQLite's
    // own sqlite_sequence, which keeps the autonumbers).
    void shellListsTheTablesOfTheYear_data() { addDatabases(); }
    void shellListsTheTablesOfTheYear()
    {
        QFETCH(QString, db);
        QStringList tables = shellTables(pathOf(db));
        QVERIFY(tables.removeOne(QStringLiteral("sqlite_sequence")));
        Connection cn;
        QVERIFY(cn.open(pathOf(db), true));
        QCOMPARE(tables, cn.tableNames());
        QCOMPARE(tables.size(), 32);
    }

    // Every table of sqlite_master: a count, and a select of all its rows sorted by
    // every column (each column's declared collation is then used), both as the
    // program counts them.
    void everyTableCountsAndSorts_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("table");
        if (sqliteshell::binary().isEmpty()) return;
        for (const QString &db : {QStringLiteral("shipped"), QStringLiteral("filled")})
            for (const QString &t : shellTables(pathOf(db)))
                QTest::newRow(qPrintable(db + " " + t)) << db << t;
    }
    void everyTableCountsAndSorts()
    {
        QFETCH(QString, db);
        QFETCH(QString, table);
        const QString path = pathOf(db);
        const auto cols = sqliteshell::run(path, QStringLiteral("SELECT count(*) FROM pragma_table_info('%1');").arg(table));
        QVERIFY2(cols.ok(), qPrintable(cols.err));
        const int n = cols.lines().value(0).toInt();
        QVERIFY(n > 0);
        QStringList order;
        for (int c = 1; c <= n; ++c) order << QString::number(c);
        const auto a = sqliteshell::run(path, QStringLiteral("SELECT count(*) FROM \"%1\";\n.mode json\nSELECT * FROM \"%1\" ORDER BY %2;")
                                                  .arg(table, order.join(QLatin1Char(','))));
        QVERIFY2(a.ok(), qPrintable(a.err));
        const QStringList lines = a.lines();
        QVERIFY(!lines.isEmpty());
        const qint64 count = lines.first().toLongLong();
        const QJsonDocument rows = QJsonDocument::fromJson(lines.mid(1).join(QLatin1Char('\n')).toUtf8());
        QCOMPARE(qint64(rows.array().size()), count);
        Connection cn;
        QVERIFY(cn.open(path, true));
        QCOMPARE(count, cn.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLong());
        if (db == QLatin1String("filled") && (filledKeys_.contains(table) || table == QLatin1String("Ditte")))
            QCOMPARE(count, qint64(1));
    }

    // What the program wrote reads back in the shell as the conventions of the file
    // say: the tree hangs together, texts as typed, quantities × 10000, flags -1,
    // ISO dates.
    void shellReadsTheDeclarationAsWritten()
    {
        const auto a = sqliteshell::run(filled_, QStringLiteral(
            ".mode list\n"
            "SELECT s.ragSoc, s.msQta01, s.saExp, s.saDataComp, f.rifCod, m.codFisc, r.Codice, r.qta "
            "FROM SezAnag s JOIN SezRif f ON f.saID = s.saID JOIN ModRif m ON m.RifID = f.RifID "
            "JOIN RecRif r ON r.mrID = m.mrID;\n"
            "SELECT codFisc, ragSoc, prvIstat, via FROM Ditte;"));
        QVERIFY2(a.ok(), qPrintable(a.err));
        QCOMPARE(a.lines(), (QStringList{
            kSample.left(60) + QStringLiteral("|12345670|-1|2025-03-31|") + kSample.left(6) + QLatin1Char('|')
                + kSample.left(16) + QLatin1Char('|') + kSample.left(3) + QStringLiteral("|12345670"),
            QStringLiteral("RSSMRA85T10A562S|L'ÉTOILE DI ROSSI & C. S.R.L.|58|VIA DELL'ORSO")}));
    }
};

QTEST_GUILESS_MAIN(TstSqliteTool)
#include "tst_sqlitetool.moc"
