#include <QtTest>
#include "fixture.h"
#include "dbbuild.h"
#include "sqldb.h"
#include "comando.h"
#include "altroStrumento.h"

// The database builder writes its file whole or not at all; commands run as written.
class TestDbBuild : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    // A failed build leaves neither a half-written file nor its temporary beside it,
    // and a file that was there before stays as it was.
    void failedBuildLeavesNothingHalfWritten_data()
    {
        QTest::addColumn<bool>("existingBefore");
        QTest::newRow("no file before") << false;
        QTest::newRow("previous file kept") << true;
    }
    void failedBuildLeavesNothingHalfWritten()
    {
        QFETCH(bool, existingBefore);
        QTemporaryDir dir;
        const QString ref = dir.filePath("ref");
        QVERIFY(QDir().mkpath(ref));
        writeFile(ref + "/Province.csv", "prvIstat;prvSigla;prvDesc\n58;RM;ROMA\nxx;MI;MILANO\n");
        const QString out = dir.filePath("Qub2026.db");
        if (existingBefore) {
            fixture::makeDb(dir.path());
            Connection c;
            QVERIFY(c.open(out, false));
            QVERIFY(c.exec("INSERT INTO Ditte (codFisc) VALUES ('KEEP')"));
        }
        QString err;
        QVERIFY(!buildDatabase(fixture::schemaFile(), ref, out, &err));
        QVERIFY(err.contains("Province"));
        QCOMPARE(QDir(dir.path()).entryList({"Qub2026.db*"}, QDir::Files),
                 existingBefore ? QStringList{"Qub2026.db"} : QStringList{});
        if (existingBefore) {
            Connection c;
            QVERIFY(c.open(out, true));
            QCOMPARE(c.scalar("SELECT count(*) FROM Ditte WHERE codFisc = 'KEEP'").toLong(), 1);
        }
    }

    void successfulBuildReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString out = fixture::makeDb(dir.path());
        {
            Connection c;
            QVERIFY(c.open(out, false));
            QVERIFY(c.exec("INSERT INTO Ditte (codFisc) VALUES ('OLD')"));
        }
        QString err;
        QVERIFY2(buildDatabase(fixture::schemaFile(), QString(), out, &err), qPrintable(err));
        QCOMPARE(QDir(dir.path()).entryList({"Qub2026.db*"}, QDir::Files), QStringList{"Qub2026.db"});
        Connection c;
        QVERIFY(c.open(out, true));
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 0);
    }

    // Without parameters every statement of the text runs; with parameters only one
    // statement is accepted, never the first alone.
    void execRunsEveryStatementOrRefuses()
    {
        QTemporaryDir dir;
        Connection c;
        QVERIFY(c.open(fixture::makeDb(dir.path()), false));
        QVERIFY(c.exec("INSERT INTO Ditte (codFisc) VALUES ('A'); INSERT INTO Ditte (codFisc) VALUES ('B');"));
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 2);
        QVERIFY(!c.exec("UPDATE Ditte SET via = ? WHERE codFisc = 'A'; DELETE FROM Ditte", {Value("x")}));
        QVERIFY(c.lastError().isError());
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 2);
        QVERIFY(!c.exec("DELETE FROM Ditte WHERE codFisc = 'A'; DELETE FROM NonEsiste"));
        QVERIFY(c.lastError().message.contains("NonEsiste", Qt::CaseInsensitive));
        int changes = -1;
        QVERIFY(c.exec("UPDATE Ditte SET via = 'v' -- a comment after the statement\n", {}, &changes));
        QCOMPARE(changes, c.scalar("SELECT count(*) FROM Ditte").toLong());
    }

    // The builder makes only files that any SQLite tool reads: a schema that needs the
    // program's collation or LIKE (on a column, an index or a view) is refused, the
    // reason names it, and no file is left; SQLite's own collations are welcome.
    void buildRefusesWhatOnlyTheProgramDefines_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<QString>("reason");   // empty: the build succeeds
        QTest::newRow("column") << QByteArray("CREATE TABLE T (a VARCHAR(5) COLLATE ITA);") << "ITA";
        QTest::newRow("index") << QByteArray("CREATE TABLE T (a TEXT); CREATE INDEX T_a ON T (a COLLATE ITA);") << "ITA";
        QTest::newRow("view") << QByteArray("CREATE TABLE T (a TEXT); CREATE VIEW V AS SELECT a FROM T ORDER BY a COLLATE ITA;")
                              << "ITA";
        QTest::newRow("NOCASE and RTRIM") << QByteArray("CREATE TABLE T (a VARCHAR(5) COLLATE NOCASE UNIQUE, b TEXT COLLATE RTRIM);"
                                                        "CREATE INDEX T_b ON T (b);")
                                          << "";
    }
    void buildRefusesWhatOnlyTheProgramDefines()
    {
        QFETCH(QByteArray, schema);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeFile(dir.filePath("schema.sql"), schema);
        const QString out = dir.filePath("Qub2026.db");
        QString err;
        QCOMPARE(buildDatabase(dir.filePath("schema.sql"), QString(), out, &err), reason.isEmpty());
        if (reason.isEmpty()) {
            QVERIFY2(checkOpensInAnyTool(out, &err), qPrintable(err));
            return;
        }
        QVERIFY2(err.contains(reason), qPrintable(err));
        QCOMPARE(QDir(dir.path()).entryList({"Qub2026.db*"}, QDir::Files), QStringList{});
    }

    // The file of the build, a fixture and one the program has written to all pass the
    // check that the builder applies.
    // The check of a database against the program's schema knows every table and every
    // column the schema creates, in its order: a database where one table keeps only its
    // first column is told the name of each other column of it, and nothing else.
    void schemaCheckNamesEachColumn_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QStringList>("colonne");
        QTest::addColumn<QString>("primoTipo");
        Connection mem;
        QVERIFY(mem.open(QStringLiteral(":memory:"), false, true));
        QVERIFY(mem.execScript(programSchema()));
        for (const QString &t : mem.tableNames()) {
            QStringList c, tipi;
            Comando q(mem, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
            QVERIFY(q.esegui({Value(t)}));
            while (q.prossima()) {
                c << q.valore(0).toString();
                tipi << q.valore(1).toString();
            }
            QTest::newRow(qPrintable(t)) << t << c << tipi.first();
        }
        QVERIFY(mem.tableNames().size() >= 30);
    }
    void schemaCheckNamesEachColumn()
    {
        QFETCH(QString, tabella);
        QFETCH(QStringList, colonne);
        QFETCH(QString, primoTipo);
        Connection cn;
        QVERIFY(cn.open(QStringLiteral(":memory:"), false, true));
        QVERIFY(cn.execScript(programSchema()));
        QVERIFY(giudicaSchema(cn, Archivio::Corrente).completo());
        QVERIFY(cn.exec(QStringLiteral("PRAGMA foreign_keys=OFF")));
        QVERIFY(cn.exec(QStringLiteral("DROP TABLE %1").arg(tabella)));
        QCOMPARE(giudicaSchema(cn, Archivio::Corrente).mancano, QStringList{QStringLiteral("la tabella %1").arg(tabella)});
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE %1 (%2 %3)").arg(tabella, colonne.first(), primoTipo)));
        QStringList attese;
        for (const QString &c : colonne.mid(1)) attese << QStringLiteral("la colonna %1 della tabella %2").arg(c, tabella);
        const GiudizioSchema g = giudicaSchema(cn, Archivio::Corrente);
        QCOMPARE(g.mancano, attese);
        QVERIFY(g.letto());
    }

    // A column another tool declared with another type (its migration): a type whose
    // affinity in SQLite's rules, or whose kind of value as the program reads and binds it,
    // is not the schema's is told by the judge as a column the file lacks, naming the
    // column, its table, the type the program writes and the type declared; a type that
    // keeps both (another spelling, another size) is the program's column. The whole file's
    // judge, the table's and the tables' say the same, and so does the one sentence a reader
    // tells.
    void schemaCheckTellsARetypedColumn_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tipo");       // declared by the other tool
        QTest::addColumn<QString>("atteso");     // the schema's type when told, "" when kept
        const struct {
            const char *tabella, *colonna, *tipo, *atteso;
        } righe[] = {
            // a quantity
            {"SezRif", "qtaProd", "TEXT", "CURRENCY"},
            {"SezRif", "qtaProd", "VARCHAR(20)", "CURRENCY"},
            {"SezRif", "qtaProd", "", "CURRENCY"},
            {"SezRif", "qtaProd", "REAL", "CURRENCY"},
            {"SezRif", "qtaProd", "DECIMAL(18,4)", "CURRENCY"},
            {"SezRif", "qtaProd", "INTEGER", "CURRENCY"},
            {"SezRif", "qtaProd", "currency", ""},
            {"SezRif", "qtaProd", "CURRENCY(19,4)", ""},
            // a date
            {"SezAnag", "saDataComp", "TEXT", "DATETIME"},
            {"SezAnag", "saDataComp", "TIMESTAMP", "DATETIME"},
            {"SezAnag", "saDataComp", "DATE", ""},
            {"SaAut", "suDataScad", "REAL", "DATETIME"},
            // a Yes/No
            {"SezAnag", "saAnnulla", "BOOLEAN", "YESNO"},
            {"SezAnag", "saAnnulla", "INTEGER", "YESNO"},
            {"SezAnag", "saAnnulla", "yesno", ""},
            // an integer
            {"SezRif", "umiProd", "TEXT", "INTEGER"},
            {"SezRif", "umiProd", "NUMERIC", "INTEGER"},
            {"SezRif", "umiProd", "BIGINT", ""},
            {"SezRif", "umiProd", "INT", ""},
            // a text
            {"Ditte", "ragSoc", "INTEGER", "VARCHAR(60)"},
            {"Ditte", "ragSoc", "", "VARCHAR(60)"},
            {"Ditte", "ragSoc", "BLOB", "VARCHAR(60)"},
            {"Ditte", "ragSoc", "TEXT", ""},
            {"Ditte", "ragSoc", "NVARCHAR(100)", ""},
        };
        for (const auto &r : righe)
            QTest::addRow("%s.%s %s", r.tabella, r.colonna, *r.tipo ? r.tipo : "senza tipo")
                << QString::fromLatin1(r.tabella) << QString::fromLatin1(r.colonna) << QString::fromLatin1(r.tipo)
                << QString::fromLatin1(r.atteso);
    }
    void schemaCheckTellsARetypedColumn()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, tipo);
        QFETCH(QString, atteso);
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        Connection cn;
        QVERIFY(cn.open(path, false));
        QVERIFY(giudicaSchema(cn, Archivio::Corrente).completo());
        QString perche;
        QVERIFY2(altroStrumento::ritipaColonna(path, tabella, colonna, tipo, &perche), qPrintable(perche));
        // The other tool's declaration, as any connection reads it now.
        QCOMPARE(cn.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"), {Value(tabella), Value(colonna)})
                     .toString(),
                 tipo);
        QStringList mancano;
        if (!atteso.isEmpty())
            mancano << QStringLiteral("la colonna %1 della tabella %2 di tipo %3 (nel file è %4)")
                           .arg(colonna, tabella, atteso, tipo.isEmpty() ? QStringLiteral("senza tipo") : QStringLiteral("dichiarata ") + tipo);
        const GiudizioSchema g = giudicaSchema(cn, Archivio::Corrente);
        QVERIFY(g.letto());
        QCOMPARE(g.mancano, mancano);
        QCOMPARE(giudicaTabella(cn, tabella).mancano, mancano);
        QCOMPARE(giudicaTabelle(cn, {tabella, QStringLiteral("Ditte"), QStringLiteral("Setup")}).mancano, mancano);
        // Last year's file is judged by its tables alone.
        QVERIFY(giudicaSchema(cn, Archivio::Precedente).completo());
        const DbError e = erroreDelloSchema(cn);
        QCOMPARE(e.isError(), !atteso.isEmpty());
        if (!atteso.isEmpty()) {
            QVERIFY(strutturaMancante(e));
            QCOMPARE(e.message, erroreStrutturaMancante(path, QStringLiteral("manca ") + mancano.first()).message);
            QCOMPARE(e.message, QStringLiteral("Il file %1 non è un archivio completo del programma: manca %2. Collegare un "
                                               "archivio completo (menu \"Utilità\", \"Collega archivi\").")
                                    .arg(QDir::toNativeSeparators(path), mancano.first()));
        }
        QCOMPARE(erroreDelleTabelle(cn, {tabella}).message, e.message);
        // A list of names alone (the columns a statement met) judges the names.
        QStringList nomi;
        for (const QString &n : cn.scalar(QStringLiteral("SELECT group_concat(name, '|') FROM pragma_table_info(?)"), {Value(tabella)})
                                    .toString()
                                    .split(QLatin1Char('|')))
            nomi << n;
        QCOMPARE(colonneMancanti(tabella, nomi), QStringList());
    }

    // A virtual table of another program, whose module this program does not have, is
    // none of the program's tables: the check reads the others and finds nothing missing.
    void schemaCheckPassesOverAVirtualTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("v.db");
        {
            Connection cn;
            QVERIFY(cn.open(path, false, true));
            QVERIFY(cn.execScript(programSchema()));
            QVERIFY(cn.exec(QStringLiteral("PRAGMA writable_schema=ON")));
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
                                           "('table', 'altrui', 'altrui', 0, 'CREATE VIRTUAL TABLE altrui USING modulo_altrui(x)')")));
        }
        Connection cn;
        QVERIFY(cn.open(path, true));
        const GiudizioSchema g = giudicaSchema(cn, Archivio::Corrente);
        QVERIFY2(g.letto(), qPrintable(g.errore.message));
        QCOMPARE(g.mancano, QStringList());
        QVERIFY(cn.tableNames().contains(QStringLiteral("altrui")));
    }

    void programFilesPassTheCheck()
    {
        QTemporaryDir dir;
        QString err;
        QVERIFY2(checkOpensInAnyTool(fixture::shippedDb(), &err), qPrintable(err));
        const QString path = fixture::makeDb(dir.path());
        {
            Connection c;
            QVERIFY(c.open(path, false));
            QVERIFY(c.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES (?, ?)", {Value("rssmra85t10a562s"), Value("Èrba d'Àosta")}));
            QVERIFY(c.exec("INSERT INTO SezAnag (codFisc, ragSoc, saExp) VALUES (?, ?, ?)",
                           {Value("RSSMRA85T10A562S"), Value("ÈRBA"), Value(true)}));
        }
        QVERIFY2(checkOpensInAnyTool(path, &err), qPrintable(err));
        QVERIFY(!checkOpensInAnyTool(dir.filePath("missing.db"), &err));
    }
};

QTEST_GUILESS_MAIN(TestDbBuild)
#include "tst_dbbuild.moc"
