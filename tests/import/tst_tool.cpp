// `qubtool import`: outcomes and exit codes in-process (the database in use by another
// program said as every subcommand says it), then the built program killed
// inside the run: every declaration whole or absent, a new import completes the rest; and
// asked to end (SIGINT, SIGTERM, SIGHUP) inside the run: the declaration being written
// whole, nothing beside the database.
// The program is killed from outside: the tests' probe (tests/sonde/sonda.c), preloaded
// into it, kills it at a given execution of a statement (a row of a declaration, its
// COMMIT), before or after it runs.
#include <QDir>
#include <csignal>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include "impRighe.h"
#include "impTest.h"
#include "importaTool.h"
#include "toolrun.h"
#include "processo.h"
#include "testPaths.h"
#include "fineProcesso.h"
#include "../sonde/occupante.h"

namespace {
QList<tool::Command> comandi()
{
    return {{QStringLiteral("import"), QStringLiteral("import --db FILE [--check-only] FILE.000"),
             {{QStringLiteral("check-only"), tool::Arg::Flag}}, 1, 1, tool::DbUse::ReadWrite, importaTool}};
}

using Uscita = fixture::UscitaInProcesso;
Uscita esegui(const QStringList &args) { return fixture::inProcesso(comandi(), args); }

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

// The built qubtool importing `file` into `db`, sent signal `segnale` by the probe at the
// `volta`-th execution of a statement starting with `sql`, before it runs ("prima") or
// after ("dopo"). False when it did not end by that signal.
bool importaFermata(const QString &db, const QString &file, const QString &sql, int volta, const QString &quando, int segnale)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("LD_PRELOAD", fixture::programPath(QStringLiteral("libqubsonda.so")));
    env.insert("SONDA_SQL", sql);
    env.insert("SONDA_SQL_VOLTA", QString::number(volta));
    env.insert("SONDA_SQL_QUANDO", quando);
    env.insert("SONDA_SQL_SEGNALE", QString::number(segnale));
    p.setProcessEnvironment(env);
    p.start(qubtoolPath(), {"import", "--db", db, file});
    return fixture::attendiFine(p) && p.exitStatus() == QProcess::CrashExit && p.exitCode() == segnale;
}

// The same run killed there (SIGKILL). False when it was not killed.
bool importaUccisa(const QString &db, const QString &file, const QString &sql, int volta, const QString &quando)
{
    return importaFermata(db, file, sql, volta, quando, SIGKILL);
}

// The files of the database's folder (the database alone in it, but for what a run left).
QStringList cartellaDi(const QString &db)
{
    QStringList v = QFileInfo(db).dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    v.sort();
    return v;
}

// Every row of the import's tables but the keys, in key order.
QString contenuto(const QString &db)
{
    Connection cn;
    if (!cn.open(db, true)) return {};
    QString out;
    for (const char *t : {"SezAnag", "SaAut", "SezRic"}) {
        sqlite3_stmt *st = cn.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)), {});
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            out += QLatin1String(t) + u':';
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))) + u'|';
            out += u'\n';
        }
        if (st) sqlite3_finalize(st);
    }
    return out;
}
qint64 conta(const QString &db, const QString &sql)
{
    Connection cn;
    return cn.open(db, true) ? cn.scalar(sql).toLong() : -1;
}
} // namespace

class TestTool : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString file, sorgente;
    QList<QByteArray> righe;
    int n_ = 0;

    QString dbVuoto()
    {
        const QString d = tmp.filePath(QStringLiteral("db%1").arg(++n_));
        QDir().mkpath(d);
        return et::makeDb(d, QStringLiteral("Qub2025.db"));
    }

    // Whole or absent: the `presenti` declarations in `db` each with its AU and both AR
    // rows; a new import of the file completes the rest, the rows then those of one import
    // alone (`atteso`).
    void interePoiCompletate(const QString &db, int presenti, const QString &atteso)
    {
        const qint64 dich = conta(db, "SELECT COUNT(*) FROM SezAnag");
        QCOMPARE(dich, qint64(presenti));
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM SaAut"), dich);
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM SezRic"), 2 * dich);
        const Uscita u = esegui({"import", "--db", db, file});
        QCOMPARE(u.rc, 0);
        QVERIFY(u.out.contains(QStringLiteral("Dichiarazioni importate: %1").arg(3 - dich)));
        QCOMPARE(contenuto(db), atteso);
    }

private slots:
    void initTestCase()
    {
        const QString d = tmp.filePath("src");
        QDir().mkpath(d);
        sorgente = et::makeDb(d, QStringLiteral("Qub2025.db"));
        et::Db db(sorgente);
        for (const auto &[cf, rs] : {std::pair{"01234567897", "L'ALFA SRL"}, std::pair{"02345678901", "BETA SRL"},
                                     std::pair{"03456789012", "GAMMA SRL"}}) {
            const qint64 s = db.dichiarazione(cf, rs);
            db.insert("SaAut", {{"saID", s}, {"suEstremi", "A1"}, {"suRecupero", "1000000000000"}});
            db.insert("SezRic", {{"saID", s}, {"scFraz", 1}});
            db.insert("SezRic", {{"saID", s}, {"scFraz", 2}});
        }
        file = tmp.filePath("Qub2025.000");
        righe = it::righe(it::esporta(sorgente, file));
        QCOMPARE(righe.size(), 1 + 3 * 5);   // AA AB AU AR AR, three times
    }

    void uscite()
    {
        const QString db = dbVuoto();
        Uscita u = esegui({"import", "--db", db, "--check-only", file});
        QCOMPARE(u.rc, 0);
        QVERIFY(u.out.contains(QString::fromUtf8("Il file selezionato è un'esportazione QUB.")));
        QVERIFY(u.out.contains("Dichiarazioni contenute nel file da importare: 3"));
        QVERIFY(!u.out.contains("importate:"));
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM SezAnag"), 0);

        u = esegui({"import", "--db", db, file});
        QCOMPARE(u.rc, 0);
        QVERIFY2(u.out.contains("Dichiarazioni importate: 3"), qPrintable(u.out + u.err));
        QVERIFY(u.out.contains(QString::fromUtf8("Dichiarazioni scartate perché già presenti: 0")));
        QVERIFY(!u.out.contains("NON"));
        u = esegui({"import", "--db", db, file});
        QVERIFY(u.out.contains("Dichiarazioni importate: 0"));
        QVERIFY(u.out.contains(QString::fromUtf8("Dichiarazioni scartate perché già presenti: 3")));

        // A changed check value: the warning, still 0.
        QList<QByteArray> r = righe;
        r[0].replace(461, 4, "9999");
        const QString alterato = tmp.filePath("alterato.000");
        it::scrivi(alterato, it::unisci(r));
        u = esegui({"import", "--db", dbVuoto(), alterato});
        QCOMPARE(u.rc, 0);
        QVERIFY(u.out.contains(QString::fromUtf8("Attenzione, il file NON è stato generato da questa procedura.")));
        QVERIFY(u.out.contains("Dichiarazioni importate: 3"));

        // Refused: the outcome and the code's text, exit 1, nothing written.
        r = righe;
        r[6].replace(3, 4, "2024");
        const QString rifiutato = tmp.filePath("rifiutato.000");
        it::scrivi(rifiutato, it::unisci(r));
        const QString db2 = dbVuoto();
        u = esegui({"import", "--db", db2, rifiutato});
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.out.contains(QString::fromUtf8("Il file selezionato NON è un'esportazione QUB (riga n. 7 codice 7)")), qPrintable(u.out));
        QVERIFY(u.out.contains("Anno dichiarazione errato."));
        QCOMPARE(conta(db2, "SELECT COUNT(*) FROM SezAnag"), 0);

        // A field the layout does not allow (a day that does not exist): the outcome and
        // the sentence that names the field, exit 1, nothing written.
        r = righe;
        QVERIFY(r[4].startsWith("AR"));
        r[1].replace(315, 8, "20251345");
        const QString campo = tmp.filePath("campo.000");
        it::scrivi(campo, it::unisci(r));
        u = esegui({"import", "--db", db2, campo});
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.out.contains(QString::fromUtf8("Il file selezionato NON è un'esportazione QUB (riga n. 2 codice 11)")), qPrintable(u.out));
        QVERIFY2(u.out.contains(QString::fromUtf8("Record AA, campo n. 25 (posizione 316, data di compilazione): trovato \"20251345\": "
                                                  "non è una data valida")),
                 qPrintable(u.out));
        QCOMPARE(conta(db2, "SELECT COUNT(*) FROM SezAnag"), 0);

        // A database error in the run: its message on standard error, exit 1.
        const QString db3 = dbVuoto();
        {
            Connection cn;
            QVERIFY(cn.open(db3, false));
            QVERIFY(cn.exec("CREATE TRIGGER no BEFORE INSERT ON SaAut WHEN NEW.saID = 2 BEGIN SELECT RAISE(ABORT, 'vietato'); END"));
        }
        u = esegui({"import", "--db", db3, file});
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.contains("Errore di scrittura nella banca dati alla riga n. 9: vietato"), qPrintable(u.err));
        QCOMPARE(conta(db3, "SELECT COUNT(*) FROM SezAnag"), 1);

        // Usage and missing files: 2.
        QCOMPARE(esegui({"import", "--db", db}).rc, 2);
        QCOMPARE(esegui({"import", "--db", db, tmp.filePath("manca.000")}).rc, 2);
        QCOMPARE(esegui({"import", "--db", tmp.filePath("manca.db"), file}).rc, 2);
        QCOMPARE(esegui({"import", "--db", db, file, file}).rc, 2);
    }

    // The database read by another program from the first declaration's look-up on (its
    // COMMIT refused past the wait; refused before the run's first line: tst_guasti). Said in
    // use as every subcommand says it ("qubtool: il file ... è in uso ..."), exit 1, then what
    // the run imported before it; nothing imported. Free again, the same import imports the
    // whole file.
    void databaseInUso()
    {
        const QString poi = QStringLiteral("Nessuna dichiarazione importata prima dell'errore; quella iniziata alla riga n. 2 e le "
                                           "successive non sono state importate.\n");
        const QString db = dbVuoto();
        Uscita u;
        {
            Occupante altro(db, "SELECT saID FROM SezAnag WHERE codFisc IS ?", Occupante::Presa::Lettura);
            u = esegui({"import", "--db", db, file});
            QVERIFY(altro.preso());
        }
        QCOMPARE(u.rc, 1);
        QCOMPARE(u.err, QStringLiteral("qubtool: il file %1 è in uso da un altro programma: chiudere l'altro programma e riprovare.\n")
                                .arg(QDir::toNativeSeparators(db)) + poi);
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM SezAnag"), 0);
        u = esegui({"import", "--db", db, file});
        QCOMPARE(u.rc, 0);
        QVERIFY2(u.out.contains("Dichiarazioni importate: 3"), qPrintable(u.out + u.err));
    }

    // The built program with a standard output whose writes fail (a full disk): the
    // check's outcome is lost, so --check-only ends with 1 and says so on standard error.
    void uscitaPiena()
    {
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        const fixture::Uscita u = fixture::esegui(qubtoolPath(), {"import", "--db", dbVuoto(), "--check-only", file}, 60000,
                                                  "/dev/full");
        QCOMPARE(u.rc, 1);
        QCOMPARE(u.err, QByteArray("qubtool: scrittura sullo standard output non riuscita: "
                                   "i risultati sono andati persi in tutto o in parte\n"));
    }

    // The program killed inside a declaration (at one of its rows, before the row is
    // written: the declaration's transaction left half done), right after a declaration's
    // COMMIT, and before the last declaration's COMMIT: each declaration whole or absent;
    // a new import completes the rest.
    void uccisione_data()
    {
        QTest::addColumn<QString>("sql");      // the statement at which the process dies
        QTest::addColumn<int>("volta");        // its execution
        QTest::addColumn<QString>("quando");   // before it runs, or after
        QTest::addColumn<int>("presenti");     // declarations in the database then
        QTest::newRow("dentro") << "INSERT INTO SezRic (" << 4 << "prima" << 1;   // the second AR row of the second
        QTest::newRow("dopo-COMMIT") << "COMMIT" << 2 << "dopo" << 2;
        QTest::newRow("ultima") << "COMMIT" << 3 << "prima" << 2;
    }
    void uccisione()
    {
        QFETCH(QString, sql);
        QFETCH(int, volta);
        QFETCH(QString, quando);
        QFETCH(int, presenti);
        if (!QFile::exists(qubtoolPath())) QSKIP("qubtool not built");
        const QString intero = dbVuoto();
        QCOMPARE(esegui({"import", "--db", intero, file}).rc, 0);
        const QString atteso = contenuto(intero);

        const QString db = dbVuoto();
        QVERIFY(importaUccisa(db, file, sql, volta, quando));
        // Killed inside a declaration's transaction, the journal of the half-written
        // declaration is left beside the file (the next opening rolls it back).
        QCOMPARE(QFileInfo::exists(db + "-journal"), quando == "prima");

        interePoiCompletate(db, presenti, atteso);
    }

    // The program asked to end (Ctrl-C, SIGTERM, a closed terminal) inside a declaration's
    // transaction (after its first row, at a later row, before its COMMIT) or right after
    // the last COMMIT: the declaration being written is written whole, then the process
    // ends by the signal, leaving nothing beside the database (no journal); a new import
    // completes the rest.
    void fermata_data()
    {
        QTest::addColumn<QString>("sql");      // the statement at which the signal comes
        QTest::addColumn<int>("volta");        // its execution
        QTest::addColumn<QString>("quando");   // before it runs, or after
        QTest::addColumn<int>("segnale");
        QTest::addColumn<int>("presenti");     // declarations in the database then
        struct Momento {
            const char *nome, *sql;
            int volta;
            const char *quando;
            int presenti;
        };
        const Momento momenti[] = {{"prima riga", "INSERT INTO SezAnag (", 1, "dopo", 1},
                                   {"dentro", "INSERT INTO SezRic (", 4, "prima", 2},
                                   {"prima del COMMIT", "COMMIT", 2, "prima", 2},
                                   {"dopo l'ultimo COMMIT", "COMMIT", 3, "dopo", 3}};
        for (const Momento &m : momenti)
            for (const int segnale : {SIGINT, SIGTERM, SIGHUP})
                QTest::addRow("%s, signal %d", m.nome, segnale) << m.sql << m.volta << m.quando << segnale << m.presenti;
    }
    void fermata()
    {
        QFETCH(QString, sql);
        QFETCH(int, volta);
        QFETCH(QString, quando);
        QFETCH(int, segnale);
        QFETCH(int, presenti);
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        const QString intero = dbVuoto();
        QCOMPARE(esegui({"import", "--db", intero, file}).rc, 0);
        const QString atteso = contenuto(intero);

        const QString db = dbVuoto();
        QVERIFY(importaFermata(db, file, sql, volta, quando, segnale));
        // Looked at before any opening of the file (which would roll a hot journal back).
        QCOMPARE(cartellaDi(db), QStringList{QFileInfo(db).fileName()});
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
        interePoiCompletate(db, presenti, atteso);
    }

    // The same on a file whose declarations hold every record type, killed inside the
    // packaging, the RAEE and the vehicle rows of the second declaration, right after the
    // second declaration's COMMIT and before the last one's.
    void uccisioneOgniTipo_data()
    {
        QTest::addColumn<QString>("sql");          // the statement at which the process dies
        QTest::addColumn<int>("dichiarazione");    // in the run of this declaration (a row: its first)
        QTest::addColumn<QString>("quando");
        QTest::addColumn<int>("presenti");
        QTest::newRow("packaging") << "INSERT INTO ModImb (" << 2 << "prima" << 1;
        QTest::newRow("RAEE") << "INSERT INTO ModRaee (" << 2 << "prima" << 1;
        QTest::newRow("vehicles") << "INSERT INTO ModVfu (" << 2 << "prima" << 1;
        QTest::newRow("dopo-COMMIT") << "COMMIT" << 2 << "dopo" << 2;
        QTest::newRow("ultima") << "COMMIT" << 3 << "prima" << 2;
    }
    void uccisioneOgniTipo()
    {
        QFETCH(QString, sql);
        QFETCH(int, dichiarazione);
        QFETCH(QString, quando);
        QFETCH(int, presenti);
        if (!QFile::exists(qubtoolPath())) QSKIP("qubtool not built");
        const QString f = tmp.filePath("ogniTipo.000");
        const QString ogni = tmp.filePath("ogniTipo.db");
        QFile::remove(ogni);
        QVERIFY(QFile::copy(sorgente, ogni));
        ir::conOgniTipo(ogni, f);
        const QStringList tabelle = {"SezAnag", "SaAut", "SezRic", "SezRif", "ModRif", "RecRif", "SezInt", "ModInt",
                                     "SezImb", "RecImb", "ModImb", "RecModImb", "SezRaee", "RecRaee", "ModRaee",
                                     "RecModRaee", "SezVfu", "RecVfu", "ModVfu", "RecModVfu"};
        auto conteggi = [&](const QString &db) {
            QList<qint64> n;
            for (const QString &t : tabelle) n << conta(db, "SELECT COUNT(*) FROM " + t);
            return n;
        };
        const QString intero = dbVuoto();
        QCOMPARE(esegui({"import", "--db", intero, f}).rc, 0);
        const QList<qint64> tutti = conteggi(intero);
        QCOMPARE(tutti[0], 3);
        for (int i = 0; i < tabelle.size(); ++i) QVERIFY2(tutti[i] > 0, qPrintable(tabelle[i]));
        // A row: the first of the declaration (the three hold as many rows of each table).
        int volta = dichiarazione;
        if (sql.startsWith("INSERT INTO ")) {
            const qint64 perDichiarazione = tutti[tabelle.indexOf(sql.mid(12).section(' ', 0, 0))] / 3;
            volta = int(perDichiarazione * (dichiarazione - 1) + 1);
        }

        const QString db = dbVuoto();
        QVERIFY(importaUccisa(db, f, sql, volta, quando));
        QCOMPARE(QFileInfo::exists(db + "-journal"), quando == "prima");
        // Whole or absent: every table holds the rows of the declarations present.
        const QList<qint64> n = conteggi(db);
        const qint64 dich = n[0];
        QCOMPARE(dich, qint64(presenti));
        for (int i = 1; i < tabelle.size(); ++i) QCOMPARE(n[i] * 3, tutti[i] * dich);
        const Uscita u = esegui({"import", "--db", db, f});
        QCOMPARE(u.rc, 0);
        QVERIFY(u.out.contains(QStringLiteral("Dichiarazioni importate: %1").arg(3 - dich)));
        QCOMPARE(conteggi(db), tutti);
    }
};

QTEST_MAIN(TestTool)
#include "tst_tool.moc"
