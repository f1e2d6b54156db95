// `qubtool print`: in process through tool::run with the subcommand's own line, and
// through the built program. Exit codes, the file left (or not), the read-only
// database, and the time a full registry printout takes.
#include <QtTest>
#include <ctime>
#include "printTest.h"
#include "processo.h"
#include "stampaTool.h"
#include "printSections.h"
#include "msgservice.h"
#include "toolrun.h"
#include "modMain.h"
#include "dbClass.h"
#include "testPaths.h"

using namespace printtest;

namespace {

// The line of the subcommand, as the program declares it.
QList<tool::Command> comandi()
{
    return {{QStringLiteral("print"), QStringLiteral("print --db FILE --id N --out FILE.pdf [--what NAME]"),
             {{QStringLiteral("id"), tool::Arg::Integer}, {QStringLiteral("out"), tool::Arg::Text},
              {QStringLiteral("what"), tool::Arg::Text}},
             0, 0, tool::DbUse::ReadOnly, stampaTool}};
}

struct Esito {
    int codice = -1;
    QString out, err;
};

Esito esegui(const QStringList &args)
{
    QString o, e;
    QTextStream out(&o), err(&e);
    Esito r;
    r.codice = tool::run(comandi(), args, out, err);
    out.flush();
    err.flush();
    r.out = o;
    r.err = e;
    return r;
}

// A database file with declarations, written and closed before the runs.
struct Archivio {
    QTemporaryDir dir;
    QString db;
    int completa = 0;
    int soloSA1 = 0;
    Archivio()
    {
        Sessione s;   // builds the fixture and publishes it while the rows are written
        completa = dichiarazione(QStringLiteral("COMPLETA SPA"), {{QStringLiteral("msQta05"), ::Currency::fromInt(3)}});
        for (int i = 0; i < 3; ++i) riga(QStringLiteral("SaAut"), {{QStringLiteral("saID"), completa}});
        for (int f = 1; f <= 2; ++f)
            riga(QStringLiteral("SezRic"), {{QStringLiteral("saID"), completa}, {QStringLiteral("scFraz"), f}});
        soloSA1 = dichiarazione(QStringLiteral("SOLO SA1"), {{QStringLiteral("prvIstat"), 15}, {QStringLiteral("comIstat"), 146}});
        db = dir.filePath(QStringLiteral("q.db"));
        s.data->qubCnn.close();
        QFile::copy(s.dbPath, db);
    }
};

} // namespace

class TestTool : public QObject {
    Q_OBJECT
    std::unique_ptr<Archivio> a;

private slots:
    void initTestCase() { a = std::make_unique<Archivio>(); }

    void esiti_data()
    {
        QTest::addColumn<QStringList>("argomenti");   // after --db FILE; "@OUT@" the output file
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("pagine");              // of a written file; -1 no file
        QTest::addColumn<QString>("errore");          // part of standard error
        const QString id = QString::number(a->completa), sa1 = QString::number(a->soloSA1);
        QTest::newRow("every section with data") << QStringList{"--id", id, "--out", "@OUT@"} << 0 << 7 << "";
        QTest::newRow("dichiarazione") << QStringList{"--what", "dichiarazione", "--id", id, "--out", "@OUT@"} << 0 << 7 << "";
        QTest::newRow("a list, any order") << QStringList{"--id", id, "--what", "MAT,SA1", "--out", "@OUT@"} << 0 << 2 << "";
        QTest::newRow("names ignore case") << QStringList{"--id", id, "--what", "sa-aut", "--out", "@OUT@"} << 0 << 3 << "";
        QTest::newRow("riepilogo") << QStringList{"--id", id, "--what", "riepilogo", "--out", "@OUT@"} << 0 << 1 << "";
        QTest::newRow("elenco, all") << QStringList{"--what", "elenco", "--out", "@OUT@"} << 0 << 1 << "";
        QTest::newRow("elenco of a chamber") << QStringList{"--what", "elenco", "--id", "15", "--out", "@OUT@"} << 0 << 1 << "";
        QTest::newRow("elenco, no declaration") << QStringList{"--what", "elenco", "--id", "92", "--out", "@OUT@"} << 1 << -1
                                                << "Nessuna dichiarazione estratta";
        QTest::newRow("AUT without an AUT sheet") << QStringList{"--id", id, "--what", "AUT", "--out", "@OUT@"} << 1 << -1
                                                  << "niente da stampare";
        QTest::newRow("SA-AUT without rows") << QStringList{"--id", sa1, "--what", "SA-AUT", "--out", "@OUT@"} << 1 << -1
                                             << "non ha dati per SA-AUT";
        QTest::newRow("unknown id") << QStringList{"--id", "9999", "--out", "@OUT@"} << 2 << -1 << "dichiarazione 9999 inesistente";
        QTest::newRow("no --out") << QStringList{"--id", id} << 2 << -1 << "manca --out";
        QTest::newRow("no --id") << QStringList{"--out", "@OUT@"} << 2 << -1 << "manca --id";
        QTest::newRow("--what XYZ") << QStringList{"--id", id, "--what", "XYZ", "--out", "@OUT@"} << 2 << -1
                                    << "sezione sconosciuta: \"XYZ\"";
        QTest::newRow("a bad name in a list") << QStringList{"--id", id, "--what", "SA1,,MAT", "--out", "@OUT@"} << 2 << -1
                                              << "sezione sconosciuta";
        QTest::newRow("unknown province") << QStringList{"--what", "elenco", "--id", "999", "--out", "@OUT@"} << 2 << -1
                                          << "provincia 999 inesistente";
        QTest::newRow("unknown option") << QStringList{"--id", id, "--out", "@OUT@", "--tutto"} << 2 << -1 << "opzione sconosciuta";
    }
    void esiti()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(int, pagine);
        QFETCH(QString, errore);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("s.pdf"));
        argomenti.replaceInStrings(QStringLiteral("@OUT@"), pdf);
        const Esito r = esegui(QStringList{"print", "--db", a->db} + argomenti);
        QVERIFY2(r.codice == codice, qPrintable(QStringLiteral("%1: %2").arg(r.codice).arg(r.err)));
        if (!errore.isEmpty()) QVERIFY2(r.err.contains(errore), qPrintable(r.err));
        if (pagine < 0) {
            QVERIFY(!QFile::exists(pdf));
            QVERIFY(r.out.isEmpty());
            return;
        }
        QVERIFY(QFile::exists(pdf));
        QString d;
        QVERIFY2(qpdfCheck(pdf, &d), qPrintable(d));
        QCOMPARE(printtest::pagine(pdf), pagine);
        QVERIFY2(r.out.contains(QStringLiteral("\t%1 pagin").arg(pagine)), qPrintable(r.out));
        // The process-wide objects are given back after the run.
        QVERIFY(!db);
    }

    // The order of a list is the declaration's; a file nobody could write: 1, no file.
    void ordineEFile()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("o.pdf"));
        const Esito r = esegui({"print", "--db", a->db, "--id", QString::number(a->completa), "--what", "MAT,SA1", "--out", pdf});
        QCOMPARE(r.codice, 0);
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("Scheda SA 1 - Anagrafica")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("SCHEDA MATERIALI SECONDARI")));
        const Esito r2 = esegui({"print", "--db", a->db, "--id", QString::number(a->completa), "--out",
                                 out.filePath(QStringLiteral("manca/o.pdf"))});
        QCOMPARE(r2.codice, 1);
        QVERIFY(r2.err.contains(QStringLiteral("Errore inizializzazione file PDF:")));
    }

    // The built program: the same exit codes, the database untouched; a lost summary is a fault.
    void programma()
    {
        const QString exe = fixture::programPath(QStringLiteral("qubtool"));
        QVERIFY(QFileInfo::exists(exe));
        const QByteArray prima = [&] {
            QFile f(a->db);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("p.pdf"));
        Uscita u = printtest::esegui(exe, {"print", "--db", a->db, "--id", QString::number(a->completa), "--out", pdf});
        QVERIFY2(u.codice == 0, qPrintable(u.err));
        QVERIFY(qpdfCheck(pdf));
        QCOMPARE(printtest::pagine(pdf), 7);
        u = printtest::esegui(exe, {"print", "--db", a->db, "--id", QString::number(a->completa), "--what", "AUT", "--out",
                                    out.filePath(QStringLiteral("n.pdf"))});
        QCOMPARE(u.codice, 1);
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("n.pdf"))));
        u = printtest::esegui(exe, {"print", "--db", a->db, "--id", "9999", "--out", pdf});
        QCOMPARE(u.codice, 2);
        // A standard output whose writes fail (a full disk): the file is written, but its
        // path and page count are lost: exit 1, said on standard error.
        const QString pieno = out.filePath(QStringLiteral("pieno.pdf"));
        const fixture::Uscita piena = fixture::esegui(
            exe, {"print", "--db", a->db, "--id", QString::number(a->completa), "--what", "SA1", "--out", pieno}, 120000,
            "/dev/full");
        QCOMPARE(piena.rc, 1);
        QCOMPARE(piena.err, QByteArray("qubtool: scrittura sullo standard output non riuscita: "
                                   "i risultati sono andati persi in tutto o in parte\n"));
        QVERIFY(qpdfCheck(pieno));
        QFile f(a->db);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
    }

    // From opening the job to the closed file, through the entry point of the tool: the
    // processor's time the process spends on it (not the time on the clock, which a
    // machine busy with other work stretches, nor the waits on the disk).
    void tempi()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("t.pdf"));
        esegui({"print", "--db", a->db, "--id", QString::number(a->completa), "--out", pdf});   // warm-up
        auto cpu = [] {
            timespec t {};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
        };
        const qint64 inizio = cpu();
        const int giri = 5;
        for (int i = 0; i < giri; ++i)
            QCOMPARE(esegui({"print", "--db", a->db, "--id", QString::number(a->completa), "--out", pdf}).codice, 0);
        const qint64 ms = (cpu() - inizio) / giri;
        qInfo("qubtool print of the registry sections: %lld ms of processor a run", ms);
        QVERIFY2(ms < 200, qPrintable(QString::number(ms)));
    }
};

QTEST_MAIN(TestTool)
#include "tst_tool.moc"
