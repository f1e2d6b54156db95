// qubtool: the command line, the opening of --db (a database lacking a table or a column
// of the program's schema refused, naming it), --help, the exit codes and the message
// sink, both through the built program and through the shared runner with commands of
// the test; tools/setup.sh refusing an unknown mode before it installs or builds, and the
// number of test programs its test command runs side by side.
#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>
#include "toolrun.h"
#include "dbClass.h"
#include "modMain.h"
#include "msgservice.h"
#include "fixture.h"
#include "altroStrumento.h"
#include "processo.h"
#include "testPaths.h"
#include "../sonde/occupante.h"
#include "fineProcesso.h"

namespace {
QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

struct Result {
    int rc = -1;
    QString out, err;
};

Result runProgram(const QStringList &args)
{
    const fixture::Uscita u = fixture::esegui(qubtoolPath(), args, 60000);
    return {u.rc, QString::fromUtf8(u.out), QString::fromUtf8(u.err)};
}

Result runInProcess(const QList<tool::Command> &cmds, const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = tool::run(cmds, args, o, e);
    return {rc, out, err};
}
} // namespace

class TestQubtool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString dbPath, textPath, emptyDbPath, noColumnPath;
    int saID = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(qubtoolPath()));
        dbPath = fixture::makeDb(dir.path());
        QVERIFY(!dbPath.isEmpty());
        {
            Connection cn;
            QVERIFY(cn.open(dbPath, false));
            QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('RSSMRA85T10A562S', 'ROSSI')"));
            saID = int(cn.lastInsertRowId());
        }
        textPath = dir.filePath("testo.txt");
        QFile t(textPath);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("questo non è un database\n");
        t.close();
        // A SQLite file without the program's tables.
        emptyDbPath = dir.filePath("vuoto.db");
        Connection cn;
        QVERIFY(cn.open(emptyDbPath, false, true));
        QVERIFY(cn.exec("CREATE TABLE Altro (x INTEGER)"));
        // The program's tables, one of them without a column (as another tool may leave it).
        noColumnPath = dir.filePath("senzaColonna.db");
        QVERIFY(QFile::copy(dbPath, noColumnPath));
        Connection nc;
        QVERIFY(nc.open(noColumnPath, false));
        QVERIFY2(nc.exec("ALTER TABLE SezRif DROP COLUMN qtaProd"), qPrintable(nc.lastError().message));
    }

    // The built program: usage errors and unusable databases end with 2 and say why.
    void program_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("no arguments") << QStringList() << 2 << "uso: qubtool SOTTOCOMANDO --db FILE";
        QTest::newRow("unknown subcommand") << QStringList{"frobnicate", "--db", "x.db"} << 2 << "sottocomando sconosciuto: frobnicate";
        QTest::newRow("missing --db") << QStringList{"verify", "--all"} << 2 << "uso: qubtool verify --db FILE";
        QTest::newRow("db not first") << QStringList{"verify", "--all", "--db", "x.db"} << 2 << "con --db FILE";
        QTest::newRow("missing file") << QStringList{"verify", "--db", "/nessuna/cartella/nessuno.db", "--all"} << 2 << "non esiste";
        QTest::newRow("text file") << QStringList{"verify", "--db", "@TEXT@", "--all"} << 2
                                   << "è danneggiato o non è un archivio del programma";
        QTest::newRow("no program tables") << QStringList{"print", "--db", "@EMPTY@", "--id", "1", "--out", "x.pdf"} << 2 << "mancano le tabelle";
        QTest::newRow("a column missing, verify") << QStringList{"verify", "--db", "@NOCOL@"} << 2
                                                  << "@NOCOL@ non è un archivio completo del programma: manca la colonna qtaProd della tabella SezRif. "
                                                     "Collegare un archivio completo (menu \"Utilità\", \"Collega archivi\").\n";
        QTest::newRow("a column missing, import") << QStringList{"import", "--db", "@NOCOL@", "--check-only", "@TEXT@"} << 2
                                                  << "@NOCOL@ non è un archivio completo del programma: manca la colonna qtaProd della tabella SezRif. "
                                                     "Collegare un archivio completo (menu \"Utilità\", \"Collega archivi\").\n";
        QTest::newRow("unknown option") << QStringList{"verify", "--db", "@DB@", "--tutto"} << 2 << "opzione sconosciuta: --tutto";
        QTest::newRow("bad id") << QStringList{"verify", "--db", "@DB@", "--id", "abc"} << 2 << "valore non valido per --id";
        QTest::newRow("id zero") << QStringList{"verify", "--db", "@DB@", "--id", "0"} << 2 << "valore non valido per --id";
        QTest::newRow("missing value") << QStringList{"export", "--db", "@DB@", "--out"} << 2 << "manca il valore di --out";
        QTest::newRow("bad date") << QStringList{"export", "--db", "@DB@", "--out", "x.000", "--at", "2026-13-01T10:00:00"} << 2 << "valore non valido per --at";
        QTest::newRow("missing operand") << QStringList{"import", "--db", "@DB@"} << 2 << "manca un operando";
        QTest::newRow("extra operand") << QStringList{"verify", "--db", "@DB@", "x"} << 2 << "operando di troppo: x";
    }
    void program()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, stderrHas);
        args.replaceInStrings("@TEXT@", textPath);
        args.replaceInStrings("@EMPTY@", emptyDbPath);
        args.replaceInStrings("@DB@", dbPath);
        args.replaceInStrings("@NOCOL@", noColumnPath);
        stderrHas.replace("@NOCOL@", noColumnPath);
        const Result r = runProgram(args);
        QCOMPARE(r.rc, rc);
        QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // A column another tool declared of another type (its migration: a quantity declared
    // TEXT would store the text typed): every subcommand that opens the file refuses it
    // with 2, naming the column, its table, the type the program writes and the type
    // declared, before anything is read or written.
    void colonnaRitipata_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("era");
        const struct {
            const char *sottocomando, *colonna, *tipo, *era;
        } righe[] = {{"verify", "SezRif.qtaProd", "TEXT", "CURRENCY"},        {"export", "SezRif.qtaProd", "VARCHAR(20)", "CURRENCY"},
                     {"print", "SezAnag.saDataComp", "TEXT", "DATETIME"},     {"verify", "SaAut.suRinnovo", "BOOLEAN", "YESNO"},
                     {"import", "RecRif.Posizione", "TEXT", "INTEGER"},       {"verify", "SezAnag.ragSoc", "INTEGER", "VARCHAR(60)"},
                     {"verify", "SezRif.qtaProd", "", "CURRENCY"}};
        for (const auto &r : righe) {
            QStringList args{QString::fromLatin1(r.sottocomando), "--db", "@DB@"};
            if (args.first() == "export") args << "--out" << dir.filePath("ritipata.000");
            if (args.first() == "print") args << "--id" << "1" << "--out" << dir.filePath("ritipata.pdf");
            if (args.first() == "import") args << "--check-only" << "@TEXT@";
            QTest::addRow("%s, %s %s", r.sottocomando, r.colonna, *r.tipo ? r.tipo : "without a type")
                << args << QString::fromLatin1(r.colonna) << QString::fromLatin1(r.tipo) << QString::fromLatin1(r.era);
        }
    }
    void colonnaRitipata()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, colonna);
        QFETCH(QString, tipo);
        QFETCH(QString, era);
        const QString tabella = colonna.section('.', 0, 0), nome = colonna.section('.', 1);
        const QString path = dir.filePath(QStringLiteral("ritipata.db"));
        QFile::remove(path);
        QVERIFY(QFile::copy(dbPath, path));
        QString perche;
        QVERIFY2(altroStrumento::ritipaColonna(path, tabella, nome, tipo, &perche), qPrintable(perche));
        const QByteArray prima = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        args.replaceInStrings("@DB@", path);
        args.replaceInStrings("@TEXT@", textPath);
        const Result r = runProgram(args);
        QCOMPARE(r.rc, 2);
        QCOMPARE(r.err, QStringLiteral("qubtool: il file %1 non è un archivio completo del programma: manca la colonna %2 della tabella %3 "
                                       "di tipo %4 (nel file è %5). Collegare un archivio completo (menu \"Utilità\", \"Collega "
                                       "archivi\").\n")
                            .arg(QDir::toNativeSeparators(path), nome, tabella, era,
                                 tipo.isEmpty() ? QStringLiteral("senza tipo") : QStringLiteral("dichiarata ") + tipo));
        QVERIFY(r.out.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
        QVERIFY(!QFileInfo::exists(dir.filePath("ritipata.000")));
        QVERIFY(!QFileInfo::exists(dir.filePath("ritipata.pdf")));
    }

    // --help, alone or among a subcommand's options: the usage on standard output and
    // exit 0, nothing opened; the usage says what --all of verify adds and the values of
    // print --what. The value of an option is no --help.
    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("outHas");
        const QStringList generale{"uso: qubtool SOTTOCOMANDO --db FILE [opzioni] [operandi]\n",
                                   "--all anche quelle già esportate",
                                   "SA1, SA-AUT, SA-RIC, RIF, MAT, INT, AUT, ROT, FRA, IMB, TRA-RAEE, CR-RAEE",
                                   "--what riepilogo", "--what elenco"};
        QTest::newRow("alone") << QStringList{"--help"} << generale;
        QTest::newRow("verify") << QStringList{"verify", "--help"}
                                << QStringList{"uso: qubtool verify --db FILE [--id N | --all]\n", "--all anche quelle già esportate"};
        QTest::newRow("print, after --db") << QStringList{"print", "--db", "/nessuna/cartella/x.db", "--id", "1", "--help"}
                                           << QStringList{"uso: qubtool print --db FILE", "--what dichiarazione (predefinito)", "CR-RAEE"};
        QTest::newRow("export") << QStringList{"export", "--help"} << QStringList{"uso: qubtool export --db FILE --out FILE"};
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, outHas);
        const Result r = runProgram(args);
        QCOMPARE(r.rc, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(outHas.first()), qPrintable(r.out));
        for (const QString &s : outHas) QVERIFY2(r.out.contains(s), qPrintable(s + "\n---\n" + r.out));

        // The value of an option is no --help: a database named so, here one that does not exist.
        const Result v = runProgram({"verify", "--db", "--help"});
        QCOMPARE(v.rc, 2);
        QVERIFY2(v.err.contains("il database --help non esiste"), qPrintable(v.err));
        QCOMPARE(v.out, QString());
    }

    // qubtool shows no window and loads none of the windowing libraries (a run of many small
    // exports pays their loading at each file), while the program with windows has the
    // windowing half of the message service. The dynamic loader lists what each program
    // loads (LD_TRACE_LOADED_OBJECTS: it lists and runs nothing).
    void noWindowingLibrary()
    {
        auto caricate = [](const QString &programma) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_TRACE_LOADED_OBJECTS", "1");
            p.setProcessEnvironment(env);
            p.start(programma, {});
            fixture::attendiFine(p);
            return QString::fromLocal8Bit(p.readAllStandardOutput());
        };
        const QString tool = caricate(qubtoolPath());
        QVERIFY2(tool.contains("libQt6Core"), qPrintable(tool));
        for (const char *l : {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libGL", "libfontconfig", "libxcb"})
            QVERIFY2(!tool.contains(QLatin1String(l)), qPrintable(QLatin1String(l) + "\n" + tool));
        const QString programma = caricate(fixture::programPath(QStringLiteral("qub2026")));
        QVERIFY2(programma.contains("libQt6Widgets"), qPrintable(programma));
    }

    // tools/setup.sh with a mode it does not know: its usage line and exit 2, before it
    // installs or builds anything (the installer and the build tools it would call are
    // stand-ins here that leave a mark).
    void setupRefusesUnknownMode()
    {
        QTemporaryDir finti;
        const QString segno = finti.filePath("chiamato");
        for (const char *nome : {"dpkg-query", "apt-get", "sudo", "cmake", "ninja"}) {
            QFile f(finti.filePath(QString::fromLatin1(nome)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho \"$0 $*\" >> '" + segno.toUtf8() + "'\nexit 0\n");
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", finti.path() + ":" + env.value("PATH"));
        env.insert("QUB_BUILD_DIR", finti.filePath("build"));
        p.setProcessEnvironment(env);
        p.start("bash", {fixture::sourceDir() + "/tools/setup.sh", "prova"});
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(p.readAllStandardError(), QByteArray("uso: tools/setup.sh run|test|bench [N]\n"));
        QVERIFY2(!QFileInfo::exists(segno), qPrintable(segno));
        QVERIFY(!QFileInfo::exists(finti.filePath("build")));
    }

    // The number of test programs run side by side (tools/programmi-di-prova.sh), from the
    // processors of ours (Cpus_allowed_list), two readings of /proc/stat a second apart and
    // the processors nproc counts: three for each one of ours found idle (its idle and iowait
    // time over its whole time), one for each busy one; with nothing measured, three for each
    // processor nproc counts.
    void programmiDiProva_data()
    {
        QTest::addColumn<QString>("nostri");     // Cpus_allowed_list, "" none
        QTest::addColumn<QString>("processori"); // each cpuN's time over the second: busy/idle/iowait
        QTest::addColumn<int>("nproc");
        QTest::addColumn<int>("atteso");
        QTest::newRow("four idle") << "0-3" << "0/100/0 0/100/0 0/100/0 0/100/0" << 4 << 12;
        QTest::newRow("four busy") << "0-3" << "100/0/0 100/0/0 100/0/0 100/0/0" << 4 << 4;
        QTest::newRow("two of four idle") << "0-3" << "0/100/0 100/0/0 0/100/0 100/0/0" << 4 << 8;
        QTest::newRow("four half idle") << "0-3" << "50/50/0 50/50/0 50/50/0 50/50/0" << 4 << 8;
        QTest::newRow("waiting for the disk is idle") << "0-3" << "0/0/100 100/0/0 100/0/0 100/0/0" << 4 << 6;
        QTest::newRow("a taskset of two idle, two busy not ours") << "0-1" << "0/100/0 0/100/0 100/0/0 100/0/0" << 2 << 6;
        QTest::newRow("ours 0,2-3 busy, 1 idle not ours") << "0,2-3" << "100/0/0 0/100/0 100/0/0 100/0/0" << 3 << 3;
        // Nothing measured: as on a quiet machine, three for each processor nproc counts.
        QTest::newRow("none of ours in /proc/stat") << "4-5" << "0/100/0 0/100/0 0/100/0 0/100/0" << 2 << 6;
        QTest::newRow("no list of ours") << "" << "0/100/0 0/100/0" << 2 << 6;
        QTest::newRow("no processor in /proc/stat") << "0-2" << "" << 3 << 9;
    }
    void programmiDiProva()
    {
        QFETCH(QString, nostri);
        QFETCH(QString, processori);
        QFETCH(int, nproc);
        QFETCH(int, atteso);
        QTemporaryDir d;
        auto scrivi = [&d](const QString &nome, const QString &testo) {
            QFile f(d.filePath(nome));
            return f.open(QIODevice::WriteOnly) && f.write(testo.toLatin1()) == testo.size();
        };
        QString stato = QStringLiteral("Name:\tbash\nState:\tR (running)\n");
        if (!nostri.isEmpty()) stato += QStringLiteral("Cpus_allowed:\tff\nCpus_allowed_list:\t%1\n").arg(nostri);
        stato += QStringLiteral("Mems_allowed_list:\t0\n");
        QVERIFY(scrivi("status", stato));
        // Each reading as /proc/stat has it: the sum of all first, then each processor's user,
        // nice, system, idle, iowait, irq, softirq, steal, guest, guest_nice.
        QString prima = QStringLiteral("cpu  4000 0 4000 40000 400 0 0 0 0 0\n"), dopo = QStringLiteral("cpu  4400 0 4400 40400 400 0 0 0 0 0\n");
        const QStringList tempi = processori.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < tempi.size(); ++i) {
            const QStringList t = tempi[i].split(QLatin1Char('/'));
            QCOMPARE(t.size(), 3);
            const int occupato = t[0].toInt(), ozio = t[1].toInt(), attesa = t[2].toInt();
            prima += QStringLiteral("cpu%1 1000 10 500 9000 100 0 20 0 0 0\n").arg(i);
            dopo += QStringLiteral("cpu%1 %2 10 %3 %4 %5 0 20 0 0 0\n").arg(i).arg(1000 + occupato / 2).arg(500 + occupato - occupato / 2).arg(9000 + ozio).arg(100 + attesa);
        }
        prima += QStringLiteral("intr 12345\nctxt 678\n");
        dopo += QStringLiteral("intr 12399\nctxt 699\n");
        QVERIFY(scrivi("prima", prima));
        QVERIFY(scrivi("dopo", dopo));
        QProcess p;
        p.start("bash", {fixture::sourceDir() + "/tools/programmi-di-prova.sh", d.filePath("status"), d.filePath("prima"),
                         d.filePath("dopo"), QString::number(nproc)});
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLatin1(p.readAllStandardError()), QString());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()), QString::number(atteso) + QLatin1Char('\n'));
    }

    // The runner with a subcommand of the test: options in any order after --db,
    // repeated options, operands, the database opened read-only and published as `db`,
    // every message on standard error with the default answer.
    void runnerRunsTheSubcommand()
    {
        QList<qint64> ids;
        QStringList operands;
        int answer = 0;
        bool readOnly = false;
        tool::Command c{"prova", "prova --db FILE [--id N ...] [--si] FILE",
                        {{"id", tool::Arg::Integer, true}, {"si", tool::Arg::Flag}}, 1, 1, tool::DbUse::ReadOnly,
                        [&](tool::Invocation &inv) {
                            ids = inv.integers("id");
                            operands = inv.operands;
                            readOnly = db && db->qubCnn.isOpen() && !db->qubCnn.exec("INSERT INTO Ditte (CodFisc, ragSoc) VALUES ('X', 'Y')");
                            answer = msgBox("Attenzione,\r\nprova.", vbYesNo + vbDefaultButton2);
                            inv.out << "fatto\n";
                            return inv.has("si") ? int(tool::Ok) : int(tool::Faults);
                        }};
        const Result r = runInProcess({c}, {"prova", "--db", dbPath, "--id", "3", "a.000", "--si", "--id", "5"});
        QCOMPARE(r.rc, 0);
        QCOMPARE(ids, (QList<qint64>{3, 5}));
        QCOMPARE(operands, QStringList{"a.000"});
        QVERIFY(readOnly);
        QCOMPARE(answer, vbNo);
        QCOMPARE(r.out, QStringLiteral("fatto\n"));
        QCOMPARE(r.err, QStringLiteral("Attenzione,\nprova.\n"));
        // After the run nothing of it is left published, and boxes are no longer sunk.
        QVERIFY(db == nullptr);
        QVERIFY(qub == nullptr);
        ScriptedMessages msgs;
        msgBox("dopo");
        QCOMPARE(msgs.boxes().size(), 1);

        QCOMPARE(runInProcess({c}, {"prova", "--db", dbPath, "b.000"}).rc, 1);
        QCOMPARE(runInProcess({c}, {"prova", "--db", dbPath, "b.000", "--si", "--si"}).rc, 2);
    }

    void unknownDeclarationIsAUsageError()
    {
        tool::Command c{"prova", "prova --db FILE --id N", {{"id", tool::Arg::Integer}}, 0, 0, tool::DbUse::ReadWrite,
                        [](tool::Invocation &inv) {
                            if (int rc = inv.requireDeclarations(inv.integers("id"))) return rc;
                            return int(tool::Ok);
                        }};
        QCOMPARE(runInProcess({c}, {"prova", "--db", dbPath, "--id", QString::number(saID)}).rc, 0);
        const Result r = runInProcess({c}, {"prova", "--db", dbPath, "--id", QString::number(saID + 100)});
        QCOMPARE(r.rc, 2);
        QVERIFY2(r.err.contains(QStringLiteral("dichiarazione %1 inesistente").arg(saID + 100)), qPrintable(r.err));
    }

    // The database held by another program past the wait, met at any read of the opening
    // or later in the run: said in use (the Italian sentence naming the file, alone: no
    // English of SQLite), exit 1; never a database without the program's tables, never an
    // unknown declaration. Free again, the same run succeeds.
    void databaseInUso_data()
    {
        QTest::addColumn<QByteArray>("quando");   // the statement at which it is taken; "": before
        QTest::newRow("from the start") << QByteArray();
        // The tables and their columns, judged in one statement.
        QTest::newRow("the tables and their columns") << QByteArray("SELECT m.name, p.name, p.type FROM sqlite_master AS m, pragma_table_info(");
        QTest::newRow("the declaration asked for") << QByteArray("SELECT count(*) FROM SezAnag WHERE saID = ?");
    }
    void databaseInUso()
    {
        QFETCH(QByteArray, quando);
        bool corsa = false;
        tool::Command c{"prova", "prova --db FILE --id N", {{"id", tool::Arg::Integer}}, 0, 0, tool::DbUse::ReadWrite,
                        [&](tool::Invocation &inv) {
                            if (int rc = inv.requireDeclarations(inv.integers("id"))) return rc;
                            corsa = true;
                            return int(tool::Ok);
                        }};
        const QStringList args{"prova", "--db", dbPath, "--id", QString::number(saID)};
        Result r;
        {
            Occupante altro(dbPath, quando);
            r = runInProcess({c}, args);
            QVERIFY(altro.preso());
        }
        QCOMPARE(r.rc, 1);
        QVERIFY(!corsa);
        QCOMPARE(r.err, QStringLiteral("qubtool: il file %1 è in uso da un altro programma: chiudere l'altro programma e "
                                       "riprovare.\n")
                            .arg(QDir::toNativeSeparators(dbPath)));
        QCOMPARE(runInProcess({c}, args).rc, 0);
        QVERIFY(corsa);
    }

    // A subcommand that builds its database gets no opening at all.
    void buildSubcommandOpensNothing()
    {
        bool called = false;
        tool::Command c{"crea", "crea --db FILE", {}, 0, 0, tool::DbUse::Build, [&](tool::Invocation &inv) {
                            called = inv.data == nullptr && inv.dbPath.endsWith("nuovo.db");
                            return int(tool::Ok);
                        }};
        QCOMPARE(runInProcess({c}, {"crea", "--db", dir.filePath("nuovo.db")}).rc, 0);
        QVERIFY(called);
    }

    // The command line read back into its bytes: an argument of UTF-8 (letters with accents
    // included) is taken as given; one whose bytes no text gives back (a lone byte above
    // 127, a sequence cut short, an overlong form, a surrogate's code) is named, with its
    // bytes and the option it is the value of, and nothing is taken.
    void argomentiInByte_data()
    {
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<QString>("letto");   // "" refused
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("ASCII") << QByteArray("/tmp/Qub2025.000") << "/tmp/Qub2025.000" << "";
        QTest::newRow("lettere accentate") << QByteArray("/tmp/citt\xC3\xA0 \xE2\x82\xAC.000") << QString::fromUtf8("/tmp/città €.000") << "";
        QTest::newRow("Latin-1") << QByteArray("/tmp/\xE0.000") << "" << "/tmp/\\xE0.000";
        QTest::newRow("sequenza troncata") << QByteArray("caf\xC3") << "" << "caf\\xC3";
        QTest::newRow("forma lunga") << QByteArray("a\xC0\xAF" "b") << "" << "a\\xC0\\xAFb";
        QTest::newRow("surrogato") << QByteArray("\xED\xA0\x80.db") << "" << "\\xED\\xA0\\x80.db";
        QTest::newRow("continuazione sola") << QByteArray("\xC3\xA0\x80") << "" << QString::fromUtf8("à\\x80");
    }
    void argomentiInByte()
    {
        QFETCH(QByteArray, nome);
        QFETCH(QString, letto);
        QFETCH(QString, mostrato);
        const char *argv[] = {"qubtool", "export", "--db", "a.db", "--out", nome.constData()};
        QString motivo;
        const QStringList args = tool::argomenti(6, argv, &motivo);
        if (!letto.isEmpty()) {
            QCOMPARE(motivo, QString());
            QCOMPARE(args, (QStringList{"export", "--db", "a.db", "--out", letto}));
            return;
        }
        QCOMPARE(args, QStringList());
        QCOMPARE(motivo, QStringLiteral("il nome \"%1\" dato a --out contiene byte che non sono testo UTF-8: il programma non può usarlo "
                                        "così come è dato (leggerebbe o scriverebbe un altro file). Nulla è stato letto, scritto o "
                                        "registrato.")
                             .arg(mostrato));
    }
};

QTEST_MAIN(TestQubtool)
#include "tst_qubtool.moc"
