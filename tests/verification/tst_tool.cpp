// `qubtool verify`: exit codes, scope, the report's lines on standard output in UTF-8
// with LF (as every message of qubtool) and no report file written; through the built
// program and through the shared runner.
#include <QtTest>
#include <QProcess>
#include "cp1252.h"
#include "toolrun.h"
#include "verificaTool.h"
#include "verificaTest.h"
#include "processo.h"
#include "testPaths.h"

namespace {
QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

// The rc of -1 is none of the exit codes expected here (0, 1, 2), so a result never filled in
// cannot pass for a real run. Standard output stays as bytes because encoding and line ends are
// compared exactly.
struct Uscita {
    int rc = -1;
    QByteArray out;
    QString err;
};

Uscita programma(const QStringList &args)
{
    const fixture::Uscita u = fixture::esegui(qubtoolPath(), args, 60000);
    return {u.rc, u.out, QString::fromUtf8(u.err)};
}

// The command table that inProcesso() hands to tool::run: one command, whose handler is
// verificaTool itself. With it the runner parses the same argument lists that programma() gives to
// the built program.
QList<tool::Command> comandi()
{
    return {{QStringLiteral("verify"), QStringLiteral("verify --db FILE [--id N | --all]"),
             {{QStringLiteral("id"), tool::Arg::Integer}, {QStringLiteral("all"), tool::Arg::Flag}}, 0, 0, tool::DbUse::ReadOnly,
             verificaTool}};
}

// Runs the command without a child process, with both streams writing into strings. The output is
// turned into UTF-8 bytes so that it can be compared byte for byte with what programma() returns.
Uscita inProcesso(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = tool::run(comandi(), args, o, e);
    o.flush();
    return {rc, out.toUtf8(), err};
}
} // namespace

// The three databases are built once in initTestCase() and shared by the tests, so a test must
// leave them as it found them; ogniTabellaMancante() drops its tables in copies.
class TestTool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pulito, conErrore, guasto;
    // Ids are known only after the insertion; exitCodes() puts esportata in place of @ESPORTATA@.
    qint64 esportata = 0, errata = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(qubtoolPath()));
        // One folder for each database; exitCodes() later looks in all three for a report file.
        QDir().mkpath(dir.filePath("a"));
        QDir().mkpath(dir.filePath("b"));
        QDir().mkpath(dir.filePath("c"));
        pulito = vt::makeDb(dir.filePath("a"));
        {
            // The inner block ends the life of db, so this connection is gone before the tests
            // open the file.
            vt::Db db(pulito);
            const qint64 sa = db.dichiarazione();
            // Produced 10, delivered 10 and a module of 10 agree, so this declaration gives no
            // error. The one for VERDI SRL adds only qtaGiacRec 10 to the same rows.
            db.modRif(db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
            // A warning only: still exit 0.
            const qint64 w = db.dichiarazione("VERDI SRL", "VRDGNN80A01H501U");
            db.modRif(db.rif(w, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}, {"qtaGiacRec", vt::q(10)}}), 2,
                      {{"qtaMod", vt::q(10)}});
        }
        conErrore = vt::makeDb(dir.filePath("b"));
        {
            vt::Db db(conErrore);
            const qint64 sa = db.dichiarazione();
            db.modRif(db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
            // Exported before, with an error: only --all and --id see it.
            esportata = db.dichiarazione("NERI SPA", "NREGNN80A01H501U", {{"ExpID", 1}, {"attIstat", "XXXXXX"}});
            // Not exported, so the default scope meets its invalid attIstat and the run exits with
            // 1 even without --all.
            errata = db.dichiarazione("BIANCHI SRL", "01234567890", {{"attIstat", "XXXXXX"}});
        }
        // A database without a table of the tree: refused when it is opened, naming the table.
        guasto = vt::makeDb(dir.filePath("c"));
        {
            vt::Db db(guasto);
            db.dichiarazione();
            QVERIFY(db.cn.exec("DROP TABLE SezRic"));
        }
    }

    void exitCodes_data()
    {
        // Words between @ signs are placeholders filled in by exitCodes(). An empty stderrHas is
        // contained in any text, so those rows make no demand on standard error.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("clean, not exported") << QStringList{"verify", "--db", "@PULITO@"} << 0 << "";
        QTest::newRow("clean, all") << QStringList{"verify", "--db", "@PULITO@", "--all"} << 0 << "";
        QTest::newRow("an error") << QStringList{"verify", "--db", "@ERRORE@"} << 1 << "";
        QTest::newRow("exported with an error, --all") << QStringList{"verify", "--db", "@ERRORE@", "--all"} << 1 << "";
        // Id 1 is the first declaration written into this database, the one without errors: exit 0
        // shows that the errors of the other two stay out of scope.
        QTest::newRow("one clean declaration") << QStringList{"verify", "--db", "@ERRORE@", "--id", "1"} << 0 << "";
        QTest::newRow("the exported one by id") << QStringList{"verify", "--db", "@ERRORE@", "--id", "@ESPORTATA@"} << 1 << "";
        QTest::newRow("a table missing") << QStringList{"verify", "--db", "@GUASTO@"} << 2
                                         << "non è un archivio completo del programma: manca la tabella SezRic.";
        QTest::newRow("missing database") << QStringList{"verify", "--db", "@DIR@/nessuno.db"} << 2 << "non esiste";
        QTest::newRow("unknown id") << QStringList{"verify", "--db", "@PULITO@", "--id", "999"} << 2 << "dichiarazione 999 inesistente";
        QTest::newRow("--id and --all") << QStringList{"verify", "--db", "@PULITO@", "--id", "1", "--all"} << 2 << "--id e --all";
        QTest::newRow("operand") << QStringList{"verify", "--db", "@PULITO@", "x"} << 2 << "operando di troppo";
        // Zero is refused as a value, whereas 999 above is a valid value that matches no
        // declaration; the two messages differ.
        QTest::newRow("id zero") << QStringList{"verify", "--db", "@PULITO@", "--id", "0"} << 2 << "valore non valido per --id";
    }
    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, stderrHas);
        // replaceInStrings works on parts of a string, so @DIR@/nessuno.db becomes a full path
        // too.
        args.replaceInStrings("@PULITO@", pulito);
        args.replaceInStrings("@ERRORE@", conErrore);
        args.replaceInStrings("@GUASTO@", guasto);
        args.replaceInStrings("@ESPORTATA@", QString::number(esportata));
        args.replaceInStrings("@DIR@", dir.path());
        const Uscita p = programma(args);
        QCOMPARE(p.rc, rc);
        QVERIFY2(p.err.contains(stderrHas), qPrintable(p.err));
        // A refused run leaves standard output empty. A completed one starts with the heading even
        // when it exits with 0.
        if (rc == 2) QVERIFY(p.out.isEmpty());
        else QVERIFY(p.out.startsWith("******************* ATTENZIONE *******************\n"));
        const Uscita i = inProcesso(args);
        QCOMPARE(i.rc, rc);
        QCOMPARE(i.out, p.out);
        // No report file anywhere near the database.
        for (const char *d : {"a", "b", "c"}) QVERIFY(!QFileInfo::exists(dir.filePath(QString::fromLatin1(d) + "/Qub2026Err.txt")));
    }

    // A database short of any one table of the program's schema (every table of a fresh
    // database, dropped by another program): refused at the opening with exit 2, naming the
    // table it lacks, as the windows name it; nothing on standard output.
    void ogniTabellaMancante_data()
    {
        QTest::addColumn<QString>("tabella");
        Connection cn;
        QVERIFY(cn.open(pulito, true));
        Recordset rs;
        // The pattern leaves out SQLite's own tables, such as sqlite_sequence, which cannot be
        // dropped.
        QVERIFY(rs.open(cn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")));
        int n = 0;
        for (; !rs.EOF_(); rs.MoveNext(), ++n) {
            const QString t = rs.field(0).toString();
            QTest::newRow(qPrintable(t)) << t;
        }
        // Guards the data itself: a query that returned few or no names would otherwise let the
        // test pass with little tested.
        QVERIFY(n > 30);
    }
    void ogniTabellaMancante()
    {
        QFETCH(QString, tabella);
        // Each table is dropped from its own copy, so pulito stays whole for the next row.
        const QString db = dir.filePath(QStringLiteral("senza%1.db").arg(tabella));
        QVERIFY(QFile::copy(pulito, db));
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            // With foreign keys enforced, SQLite deletes the rows of a table before dropping it,
            // which can fail or change the tables that refer to it. Off, only the named table
            // goes.
            QVERIFY(cn.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
            QVERIFY(cn.exec(QStringLiteral("DROP TABLE %1").arg(tabella)));
        }
        const Uscita u = inProcesso({"verify", "--db", db});
        QCOMPARE(u.rc, 2);
        QVERIFY(u.out.isEmpty());
        const QString atteso = QStringLiteral("qubtool: il file %1 non è un archivio completo del programma: manca la tabella %2. Collegare "
                                              "un archivio completo (menu \"Utilità\", \"Collega archivi\").\n")
                                   .arg(db, tabella);
        QVERIFY2(u.err.startsWith(atteso), qPrintable(u.err));
        QFile::remove(db);
    }

    // Standard output holds the report's lines: those of a run into the report file,
    // in UTF-8 ending with LF instead of Windows-1252 ending with CR LF.
    void outputIsTheReport()
    {
        const Uscita p = programma({"verify", "--db", conErrore, "--all"});
        verifica::ParametriVerifica par;
        // The true in the scope is the counterpart of --all on the command line above.
        par.ambito = {0, 0, true};
        const vt::Esito e = vt::run(conErrore, par);
        // Checks the expected side first: the report must really hold a Windows-1252 accent (E0)
        // and a CR LF, or the conversion compared below would prove nothing. In UTF-8 the same
        // letter is C3 A0.
        QVERIFY(e.report.contains("Unit\xE0 locale sita in:\r\n"));
        QCOMPARE(p.out, fromCp1252(e.report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
        QVERIFY(p.out.contains("Unit\xC3\xA0 locale sita in:\n"));
        QVERIFY(!p.out.contains('\r'));
        const QStringList l = e.lines();
        QVERIFY(l.contains("Nome o Ragione sociale: NERI SPA"));
        QVERIFY(l.contains("Nome o Ragione sociale: BIANCHI SRL"));
        // The database was opened read-only: nothing changed.
        vt::Db db(conErrore);
        // saExp is not the ExpID that initTestCase() set to 1 for NERI SPA; it must still be 0 in
        // every row after the runs.
        QCOMPARE(db.cn.scalar("SELECT count(*) FROM SezAnag WHERE saExp <> 0").toLong(), 0);
    }
};

QTEST_MAIN(TestTool)
#include "tst_tool.moc"
