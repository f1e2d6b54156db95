// The program's outputs never destroy the user's files and its inputs never hang: which
// paths may be written or read, the temporary file renamed over its target only when
// complete, the system's reasons in Italian, and a database locked by another program.
#include <QtTest>
#include <csignal>
#include <QElapsedTimer>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "fixture.h"
#include "modMain.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "qubClass.h"

using namespace fileSicuri;

namespace {
QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void scrivi(const QString &p, const QByteArray &b)
{
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}
} // namespace

class TestFileSicuri : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, dbPath, vecchio, fifo;
    std::unique_ptr<qubClass> settings;
    std::unique_ptr<dbClass> data;

private slots:
    void initTestCase()
    {
        dir = tmp.path();
        dbPath = fixture::makeDb(dir);
        QDir().mkpath(dir + "/anno2024");
        vecchio = fixture::makeDb(dir + "/anno2024", "Qub2024.db");
        QDir().mkpath(dir + "/sotto");
        QVERIFY(QFile::link(dbPath, dir + "/collegamento.db"));
        fifo = dir + "/coda";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // An earlier output marked read-only (also for the administrator), one that is not,
        // and a link to the first.
        scrivi(dir + "/solaLettura.000", "VECCHIO");
        QCOMPARE(::chmod(QFile::encodeName(dir + "/solaLettura.000").constData(), 0444), 0);
        scrivi(dir + "/scrivibile.000", "VECCHIO");
        QVERIFY(QFile::link(dir + "/solaLettura.000", dir + "/versoSolaLettura.000"));
        settings = std::make_unique<qubClass>(dir);
        settings->setWriteOnRelease(false);
        data = std::make_unique<dbClass>(*settings);
        data->qubDbFilename = dbPath;
        data->oldDbFilename = vecchio;
        QVERIFY(data->openQubDb());
        db = data.get();
        qub = settings.get();
    }
    void cleanupTestCase()
    {
        qub = nullptr;
        db = nullptr;
        data.reset();
    }

    // Every spelling of the databases, their journals and the settings file, a folder, a
    // pipe, a device and a file marked read-only are refused with their reason; new and
    // ordinary files are not.
    void uscite_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("motivo");   // a part of the reason; "" = allowed
        const QString d = tmp.path();
        QTest::newRow("database") << d + "/Qub2026.db" << "è l'archivio del programma";
        QTest::newRow("symlink") << d + "/collegamento.db" << "è l'archivio del programma";
        QTest::newRow("dot dot") << d + "/sotto/../Qub2026.db" << "è l'archivio del programma";
        // Another case of the name is another file where the file system tells cases apart.
        QTest::newRow("other case") << d + "/QUB2026.DB" << "";
        QTest::newRow("other case of the journal") << d + "/QUB2026.DB-JOURNAL" << "";
        QTest::newRow("settings file") << d + "/qub2026.ini" << "è il file delle impostazioni del programma";
        QTest::newRow("settings file through dot dot") << d + "/sotto/../qub2026.ini"
                                                       << "è il file delle impostazioni del programma";
        QTest::newRow("settings file's journal name") << d + "/qub2026.ini-journal" << "";
        QTest::newRow("previous year") << d + "/anno2024/Qub2024.db" << "è l'archivio dell'anno precedente";
        QTest::newRow("journal") << d + "/Qub2026.db-journal" << "è un file di lavoro dell'archivio del programma";
        QTest::newRow("wal of previous") << d + "/sotto/../anno2024/Qub2024.db-wal"
                                         << "è un file di lavoro dell'archivio dell'anno precedente";
        QTest::newRow("folder") << d + "/sotto" << "è una cartella";
        QTest::newRow("fifo") << d + "/coda" << "non è un file ordinario";
        QTest::newRow("device") << "/dev/null" << "non è un file ordinario";
        QTest::newRow("read-only file") << d + "/solaLettura.000" << "è di sola lettura";
        QTest::newRow("link to a read-only file") << d + "/versoSolaLettura.000" << "è di sola lettura";
        QTest::newRow("writable file") << d + "/scrivibile.000" << "";
        QTest::newRow("new file") << d + "/Qub2025.000" << "";
        QTest::newRow("new file beside previous") << d + "/anno2024/Qub2024.000" << "";
    }
    void uscite()
    {
        QFETCH(QString, percorso);
        QFETCH(QString, motivo);
        const QString m = motivoUscitaVietata(percorso);
        if (motivo.isEmpty()) {
            QVERIFY2(m.isEmpty(), qPrintable(m));
        } else {
            QVERIFY2(m.contains(motivo), qPrintable(m));
            // The path as given, without "." and ".." steps.
            QVERIFY2(m.contains(QDir::toNativeSeparators(QDir::cleanPath(percorso))), qPrintable(m));
            QVERIFY2(!m.contains(QStringLiteral("/../")), qPrintable(m));
        }
    }

    // An input that is not a regular file is refused at once, never waited on.
    void ingressi_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("fifo") << fifo << "non è un file ordinario";
        QTest::newRow("zero") << "/dev/zero" << "non è un file ordinario";
        QTest::newRow("folder") << dir << "è una cartella";
        QTest::newRow("missing") << dir + "/manca.000" << "non esiste";
        QTest::newRow("database") << dbPath << "";
    }
    void ingressi()
    {
        QFETCH(QString, percorso);
        QFETCH(QString, motivo);
        QElapsedTimer t;
        t.start();
        QFile f;
        QString m;
        const bool aperto = apriIngresso(f, percorso, &m);
        // An opening that waits on the input (a pipe without a writer) would never end:
        // a hang, not a measure.
        QVERIFY(t.elapsed() < 30000);
        QCOMPARE(aperto, motivo.isEmpty());
        QVERIFY2(m.contains(motivo), qPrintable(m));
        if (aperto) QVERIFY(f.read(16).startsWith("SQLite format 3"));
    }

    void motivi()
    {
        QCOMPARE(motivoDiSistema(ENOSPC), QStringLiteral("spazio su disco esaurito"));
        QCOMPARE(motivoDiSistema(EACCES), QStringLiteral("accesso negato"));
        QVERIFY(!motivoDiSistema(EXDEV).isEmpty());
    }

    // Written beside the target: an unconfirmed write leaves the earlier file byte for
    // byte and nothing beside it; a confirmed one replaces it whole.
    void temporaneo()
    {
        const QString bersaglio = dir + "/uscita.pdf";
        scrivi(bersaglio, "precedente");
        {
            FileTemporaneo t(bersaglio);
            QVERIFY(t.crea());
            QCOMPARE(QFileInfo(t.percorso()).absolutePath(), QFileInfo(bersaglio).absolutePath());
            scrivi(t.percorso(), "a metà");
            QCOMPARE(leggi(bersaglio), QByteArray("precedente"));
        }
        QCOMPARE(leggi(bersaglio), QByteArray("precedente"));
        QCOMPARE(QDir(dir).entryList({"*uscita*"}, QDir::Files | QDir::Hidden), QStringList{"uscita.pdf"});
        FileTemporaneo t(bersaglio);
        QVERIFY(t.crea());
        scrivi(t.percorso(), "nuovo");
        QVERIFY(t.conferma());
        QCOMPARE(leggi(bersaglio), QByteArray("nuovo"));
        QCOMPARE(QDir(dir).entryList({"*uscita*"}, QDir::Files | QDir::Hidden), QStringList{"uscita.pdf"});
    }

    // A job with a second half that may still fail (the export's commit): the new file
    // takes the target's place while the earlier one is kept aside, locked, so that
    // another job in the folder does not take it for a leftover; put back byte for byte
    // when the job fails (or is abandoned), dropped when it succeeds; without an earlier
    // file, a failure leaves no file at all.
    void confermaConRitorno_data()
    {
        QTest::addColumn<bool>("precedente");
        QTest::addColumn<QString>("esito");   // "definitivo", "ripristina", "abbandonato"
        for (bool p : {true, false})
            for (const char *e : {"definitivo", "ripristina", "abbandonato"})
                QTest::addRow("%s, %s", p ? "earlier file" : "no earlier file", e) << p << QString::fromLatin1(e);
    }
    void confermaConRitorno()
    {
        QFETCH(bool, precedente);
        QFETCH(QString, esito);
        const QString cartella = dir + "/ritorno-" + QString::number(precedente) + esito;
        QVERIFY(QDir().mkpath(cartella));
        const QString bersaglio = cartella + "/invio.000";
        if (precedente) {
            scrivi(bersaglio, "precedente");
            QVERIFY(::chmod(QFile::encodeName(bersaglio).constData(), 0640) == 0);
            // Old enough to be taken for a leftover by its name alone.
            QFile f(bersaglio);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        {
            FileTemporaneo t(bersaglio);
            QVERIFY(t.crea());
            scrivi(t.percorso(), "nuovo");
            QVERIFY(t.confermaConRitorno());
            QCOMPARE(leggi(bersaglio), QByteArray("nuovo"));
            // Another job starting in the folder meanwhile.
            FileTemporaneo altro(cartella + "/altro.pdf");
            QVERIFY(altro.crea());
            altro.scarta();
            if (esito == "definitivo") t.definitivo();
            else if (esito == "ripristina") QVERIFY(t.ripristina());
        }
        const bool nuovo = esito == "definitivo";
        QCOMPARE(QFileInfo::exists(bersaglio), nuovo || precedente);
        if (QFileInfo::exists(bersaglio)) QCOMPARE(leggi(bersaglio), nuovo ? QByteArray("nuovo") : QByteArray("precedente"));
        if (!nuovo && precedente) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(bersaglio).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0640));   // the earlier file itself, not a copy
        }
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden),
                 QFileInfo::exists(bersaglio) ? QStringList{"invio.000"} : QStringList{});
    }

    // The file of a killed job (no lock held) is removed by the next job in the folder;
    // the file of a job still running (locked) is left, and so is an earlier file kept
    // aside by a job killed before its second half: it may be the only copy.
    void avanziDiUnLavoroUcciso()
    {
        const QString cartella = dir + "/avanzi";
        QDir().mkpath(cartella);
        const QString morto = cartella + "/.~qub-a.pdf-morto", vivo = cartella + "/.~qub-b.pdf-vivo";
        const QString daParte = cartella + "/invio.000.precedente-k3";
        scrivi(morto, "x");
        scrivi(vivo, "y");
        scrivi(daParte, "precedente");
        const int fd = ::open(QFile::encodeName(vivo).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        // Written a while ago (a file of the last second may be a job's just started).
        for (const QString &p : {morto, vivo, daParte}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        }
        FileTemporaneo t(cartella + "/c.pdf");
        QVERIFY(t.crea());
        QVERIFY(!QFileInfo::exists(morto));
        QVERIFY(QFileInfo::exists(vivo));
        QCOMPARE(leggi(daParte), QByteArray("precedente"));
        ::close(fd);
    }

    // A request to end the process that comes during a step that must be whole waits
    // for the end of the step, then takes effect.
    void interruzioneRinviata()
    {
        static volatile sig_atomic_t ricevuto = 0;
        struct sigaction nuova {}, prima {};
        nuova.sa_handler = [](int) { ricevuto = 1; };
        sigemptyset(&nuova.sa_mask);
        QCOMPARE(::sigaction(SIGTERM, &nuova, &prima), 0);
        {
            fileSicuri::InterruzioniRinviate passo;
            ::raise(SIGTERM);
            QCOMPARE(int(ricevuto), 0);
        }
        QCOMPARE(int(ricevuto), 1);
        ::sigaction(SIGTERM, &prima, nullptr);
    }

    // Confirming re-checks the target: a target that became a folder is refused and the
    // temporary file removed.
    void confermaRifiutata()
    {
        const QString bersaglio = dir + "/diventa";
        FileTemporaneo t(bersaglio);
        QVERIFY(t.crea());
        const QString p = t.percorso();
        QVERIFY(QDir().mkdir(bersaglio));
        QString m;
        QVERIFY(!t.conferma(&m));
        QVERIFY2(m.contains("è una cartella"), qPrintable(m));
        QVERIFY(!QFileInfo::exists(p));
        QVERIFY(QFileInfo(bersaglio).isDir());
    }

    // A long write (an export's marks on thousands of declarations) beside another program
    // that reads the database: the changed pages wait in memory, no statement asks for the
    // reader's lock (each such ask waited the busy timeout, the run never ended); the lock is
    // asked once before the COMMIT and told as in use, and nothing is written.
    void lungaScritturaAccantoAUnLettore()
    {
        const QString p = dir + "/lungo.db";
        QFile::remove(p);
        {
            Connection cn;
            QVERIFY(cn.open(p, false, true));
            QVERIFY(cn.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)")));
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO t (v) VALUES ('primo')")));
        }
        sqlite3 *lettore = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(p).constData(), &lettore), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(lettore, "SELECT v FROM t", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);   // its shared lock held while the statement is open

        Connection cn;
        QVERIFY(cn.open(p, false));
        // Every ask for the lock is counted: the connection's own wait, its pauses not slept.
        PauseSqlite pause(PauseSqlite::Saltate);
        QVERIFY(cn.exec(QStringLiteral("PRAGMA cache_size=10")));   // a few pages: the memory fills at once
        QVERIFY(cn.begin());
        const QString riga(400, QLatin1Char('x'));
        for (int i = 0; i < 500; ++i)
            QVERIFY2(cn.exec(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {Value(riga)}), qPrintable(cn.lastError().message));
        QCOMPARE(pause.volte(), 0);
        QVERIFY(!cn.bloccaPerCommit());
        QCOMPARE(pause.millisecondi(), qint64(3000));   // the one ask, waited for as always
        QVERIFY(fileSicuri::fileInUso(cn.lastError()));
        QVERIFY2(cn.lastError().message.contains("è in uso da un altro programma"), qPrintable(cn.lastError().message));
        cn.rollback();

        sqlite3_finalize(st);
        sqlite3_close(lettore);
        QVERIFY(cn.begin());
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO t (v) VALUES ('dopo')")));
        QVERIFY(cn.bloccaPerCommit());
        QVERIFY(cn.commit());
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), qint64(2));
    }

    // Another program holds a write lock past the wait: the open says the file is in use,
    // and so does the program's start-up box.
    void archivioInUso()
    {
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(dbPath).constData(), &altro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        Connection cn;
        QVERIFY(!cn.open(dbPath, true));
        QVERIFY(fileSicuri::fileInUso(cn.lastError()));
        QVERIFY2(cn.lastError().message.contains("è in uso da un altro programma"), qPrintable(cn.lastError().message));
        {
            ScriptedMessages msgs;
            qubClass q(dir);
            q.setWriteOnRelease(false);
            dbClass d(q);
            d.qubDbFilename = dbPath;
            d.oldDbFilename.clear();
            QVERIFY(!d.openQubDb());
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.lastText().contains("è in uso da un altro programma"), qPrintable(msgs.lastText()));
            QCOMPARE(msgs.boxes().first().title, QStringLiteral("File in uso"));
        }
        sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
        QVERIFY(cn.open(dbPath, true));
    }
};

QTEST_MAIN(TestFileSicuri)
#include "tst_fileSicuri.moc"
