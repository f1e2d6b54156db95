// The outputs of the built qubtool never destroy the user's files: an export or a
// printout aimed at the database (however spelled), the linked previous year's one,
// a journal, a folder, a pipe or a device is refused before anything is written; a full
// disk keeps the earlier file; a database locked by another program is said to be in use.
// A printout killed at any moment: tst_stampaUccisa.
#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>
#include <csignal>
#include "fixture.h"
#include "processo.h"
#include "inifile.h"
#include "sqldb.h"
#include "uscite.h"
#include "fineProcesso.h"

using namespace uscite;

class TestUscite : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, db, vecchio, lungo, molte;
    int id = 0, grande = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(qubtoolPath()));
        dir = tmp.path();
        db = fixture::makeDb(dir);
        id = dichiarazione(db, 2);
        QVERIFY(id > 0);
        QDir().mkpath(dir + "/anno2024");
        vecchio = fixture::makeDb(dir + "/anno2024", "Qub2024.db");
        // The previous year's database linked in the settings file beside the database.
        QVERIFY(iniWrite(dir + "/qub2026.ini", "PATH", "Qub2024", vecchio));
        QDir().mkpath(dir + "/sotto");
        QVERIFY(QFile::link(db, dir + "/collegamento.db"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir + "/coda").constData(), 0600), 0);
        lungo = fixture::makeDb(dir, "lungo.db");
        grande = dichiarazione(lungo, 3000);
        QVERIFY(grande > 0);
        molte = fixture::makeDb(dir, "molte.db");
        for (int i = 0; i < 300; ++i) QVERIFY(dichiarazione(molte, 0) > 0);
    }

    // Export and print, each bad target: exit 1, the reason on standard error, the
    // databases byte for byte as they were and whole, the target left as it was.
    void bersagliVietati_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("bersaglio");
        QTest::addColumn<QString>("motivo");
        const QString d = tmp.path();
        const struct {
            const char *nome;
            QString percorso;
            const char *motivo;
        } bersagli[] = {
            {"database", d + "/Qub2026.db", "è l'archivio del programma"},
            {"symlink", d + "/collegamento.db", "è l'archivio del programma"},
            {"dot dot", d + "/sotto/../Qub2026.db", "è l'archivio del programma"},
            {"previous year", d + "/anno2024/Qub2024.db", "è l'archivio dell'anno precedente"},
            {"journal", d + "/Qub2026.db-journal", "è un file di lavoro dell'archivio del programma"},
            {"settings file", d + "/qub2026.ini", "è il file delle impostazioni del programma"},
            {"settings file through dot dot", d + "/sotto/../qub2026.ini", "è il file delle impostazioni del programma"},
            {"folder", d + "/sotto", "è una cartella"},
            {"fifo", d + "/coda", "non è un file ordinario"},
            {"device", QStringLiteral("/dev/null"), "non è un file ordinario"},
        };
        for (const char *comando : {"export", "print"})
            for (const auto &b : bersagli)
                QTest::addRow("%s %s", comando, b.nome) << comando << b.percorso << QString::fromUtf8(b.motivo);
    }
    void bersagliVietati()
    {
        QFETCH(QString, comando);
        QFETCH(QString, bersaglio);
        QFETCH(QString, motivo);
        const QByteArray prima = leggi(db), primaVecchio = leggi(vecchio), primaIni = leggi(dir + "/qub2026.ini");
        QVERIFY(!primaIni.isEmpty());
        QStringList args{comando, "--db", db, "--out", bersaglio};
        if (comando == "print") args << "--id" << QString::number(id);
        // The writer's targets: its declarations are not whole ones (the export refuses a
        // bad target before its verification as well).
        if (comando == "export") args << "--senza-verifica";
        const Esito e = qubtool(args);
        QCOMPARE(e.rc, 1);
        QVERIFY2(e.err.contains(motivo), qPrintable(e.err));
        // Named without "." and ".." steps.
        QVERIFY2(e.err.contains(QDir::toNativeSeparators(QDir::cleanPath(bersaglio))), qPrintable(e.err));
        QVERIFY2(!e.err.contains("/../"), qPrintable(e.err));
        QVERIFY(leggi(db) == prima);
        QVERIFY(leggi(vecchio) == primaVecchio);
        QVERIFY(leggi(dir + "/qub2026.ini") == primaIni);
        QCOMPARE(integrita(db), QStringLiteral("ok"));
        QVERIFY(!QFileInfo::exists(db + "-journal"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir + "/coda").constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QVERIFY(QFileInfo(dir + "/sotto").isDir());
        QVERIFY(QFileInfo(dir + "/collegamento.db").isSymLink());
        // The same database as a good output: nothing was refused by mistake.
        QStringList buoni{comando, "--db", db, "--out", dir + "/buono." + (comando == "print" ? "pdf" : "000"), "--id", QString::number(id)};
        if (comando == "export") buoni << "--senza-verifica";
        const Esito buono = qubtool(buoni);
        QVERIFY2(buono.rc == 0, qPrintable(buono.err));
    }

    // On a file system that tells cases apart, another case of the database's name is
    // another file: a good output, the database untouched.
    void altroMaiuscolo_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("export") << "export";
        QTest::newRow("print") << "print";
    }
    void altroMaiuscolo()
    {
        QFETCH(QString, comando);
        const QString altro = dir + "/QUB2026.DB";
        QFile::remove(altro);
        const QByteArray prima = leggi(db);
        QStringList args{comando, "--db", db, "--out", altro, "--id", QString::number(id)};
        if (comando == "export") args << "--senza-verifica";
        const Esito e = qubtool(args);
        QVERIFY2(e.rc == 0, qPrintable(e.err));
        QVERIFY(QFileInfo(altro).size() > 0);
        QVERIFY(leggi(db) == prima);
        QCOMPARE(integrita(db), QStringLiteral("ok"));
        QFile::remove(altro);
    }

    // A full disk (a small memory file system, where one can be mounted): export and
    // print say so, keep the earlier file and leave nothing beside it.
    void discoPieno_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("export") << "export";
        QTest::newRow("print") << "print";
    }
    void discoPieno()
    {
        QFETCH(QString, comando);
        QTemporaryDir punto;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", punto.path()}) != 0)
            QSKIP("no small file system can be mounted here");
        struct Smonta {
            QString p;
            ~Smonta() { QProcess::execute("umount", {p}); }
        } smonta{punto.path()};
        const QString file = punto.path() + "/uscita";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("precedente");
        }
        // The export: many declarations; the printout: one of many pages.
        QStringList args{comando, "--db", lungo, "--out", file};
        if (comando == "print") {
            args << "--id" << QString::number(grande);
        } else {
            args[2] = molte;
            args << "--senza-verifica";
        }
        const Esito e = qubtool(args);
        QCOMPARE(e.rc, 1);
        QVERIFY2(e.err.contains("spazio su disco esaurito"), qPrintable(e.err));
        QCOMPARE(leggi(file), QByteArray("precedente"));
        QCOMPARE(QDir(punto.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"uscita"});
    }

    // Another program holds a write lock on the database: every subcommand waits a
    // moment, then says the file is in use (not damaged), in Italian alone (no English of
    // SQLite), exit 1 (a fault of the moment, as when the lock is met later in a run).
    void archivioInUso_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("verify") << "verify";
        QTest::newRow("export") << "export";
        QTest::newRow("print") << "print";
        QTest::newRow("import") << "import";
    }
    void archivioInUso()
    {
        QFETCH(QString, comando);
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(db).constData(), &altro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QStringList args{comando, "--db", db};
        if (comando == "export") args << "--out" << dir + "/occupato.000";
        if (comando == "print") args << "--out" << dir + "/occupato.pdf" << "--id" << QString::number(id);
        if (comando == "verify") args << "--all";
        if (comando == "import") {
            // Never read: the database is opened first.
            QVERIFY(fixture::scrivi(dir + "/ingresso.000", QByteArray("AA;\r\n")));
            args << dir + "/ingresso.000";
        }
        const Esito e = qubtool(args);
        sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
        QCOMPARE(e.rc, 1);
        QVERIFY2(e.err.contains(QStringLiteral("qubtool: il file %1 è in uso da un altro programma: chiudere l'altro programma e "
                                               "riprovare.\n")
                                    .arg(QDir::toNativeSeparators(db))),
                 qPrintable(e.err));
        QVERIFY2(!e.err.contains("SQLite") && !e.err.contains("locked"), qPrintable(e.err));
        QVERIFY(!e.err.contains("non è un database"));
        QVERIFY(!QFileInfo::exists(dir + "/occupato.000"));
        QVERIFY(!QFileInfo::exists(dir + "/occupato.pdf"));
    }

    // Held by another program after the opening, at the look-up of the province of a
    // list (`print --what elenco --id N`): the file in use, exit 1, never "provincia
    // inesistente". The probe stops the process (SIGSTOP) before that statement runs; the
    // lock is taken, then the process goes on.
    void provinciaConArchivioInUso()
    {
        QProcess p;
        QProcessEnvironment env = ambiente();
        env.insert("LD_PRELOAD", fixture::programPath(QStringLiteral("libqubsonda.so")));
        env.insert("SONDA_SQL", "SELECT 1 FROM Province");
        env.insert("SONDA_SQL_VOLTA", "1");
        env.insert("SONDA_SQL_QUANDO", "prima");
        env.insert("SONDA_SQL_SEGNALE", QString::number(SIGSTOP));
        p.setProcessEnvironment(env);
        const QString pdf = dir + "/elencoOccupato.pdf";
        p.start(qubtoolPath(), {"print", "--db", db, "--what", "elenco", "--id", "15", "--out", pdf});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(fixture::fermo(p.processId()), 60000);
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(db).constData(), &altro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ::kill(pid_t(p.processId()), SIGCONT);
        const bool finito = fixture::attendiFine(p);
        sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
        QVERIFY(finito);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("qubtool: il file %1 è in uso da un altro programma").arg(QDir::toNativeSeparators(db))),
                 qPrintable(err));
        QVERIFY2(!err.contains("inesistente"), qPrintable(err));
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // The database builder never replaces a database that holds the user's data, nor one it
    // cannot read now because another program holds it: it may hold data. Free again, it
    // sees the data and leaves the file as it is.
    void costruzioneSuUnArchivioInUso()
    {
        const QString conDati = dir + "/conDati.db";
        QVERIFY(QFile::copy(db, conDati));
        const QByteArray prima = leggi(conDati);
        const QStringList args{fixture::sourceDir() + "/data/schema.sql", fixture::sourceDir() + "/data/ref", conDati};
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(conDati).constData(), &altro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const fixture::Uscita u = fixture::esegui(fixture::programPath("qubmkdb"), args, 120000);
        sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.contains("non può essere letto ora e non viene sostituito"), u.err.constData());
        QVERIFY2(u.err.contains("è in uso da un altro programma"), u.err.constData());
        QCOMPARE(leggi(conDati), prima);
        const fixture::Uscita libero = fixture::esegui(fixture::programPath("qubmkdb"), args, 120000);
        QCOMPARE(libero.rc, 0);
        QVERIFY2(libero.err.contains("contiene dati inseriti: non viene sostituito"), libero.err.constData());
        QCOMPARE(leggi(conDati), prima);
    }
};

QTEST_MAIN(TestUscite)
#include "tst_uscite.moc"
