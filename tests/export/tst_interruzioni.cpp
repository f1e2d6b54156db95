// `qubtool export` stopped by a signal, run as its own process over a file an earlier run
// wrote: stopped while its commit waits for another program's read lock (the earlier file
// stays, nothing logged or marked, the next run completes and removes the stopped run's
// temporary file); killed between the rename and the commit (the new file in place, the
// earlier one kept aside and never removed by later runs, the database rolled back);
// asked to end between the rename and the commit (the whole run done first). And
// `--out -`, refused before anything is written or logged.
#include <QtTest>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include "expTest.h"
#include "processo.h"
#include "testPaths.h"

namespace {

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

const QString primaOra = QStringLiteral("2026-03-07T14:05:09");   // the earlier run's clock
const QString nuovaOra = QStringLiteral("2026-03-08T09:00:00");   // the later runs': other bytes

QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList voci(const QString &cartella)
{
    QStringList v = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
    v.sort();
    return v;
}

// The marks of every declaration and the log, read by a new opening of the file (which
// rolls back what a killed writer left half done).
QString stato(const QString &db)
{
    et::Db d(db);
    return d.cn.scalar("SELECT group_concat(x, ' ') FROM (SELECT saID || ':' || ifnull(saExp, '-') || ':' || "
                       "ifnull(ExpID, '-') AS x FROM SezAnag ORDER BY saID)").toString() +
           " / " + d.cn.scalar("SELECT group_concat(x, ' ') FROM (SELECT expID || '@' || expData || '#' || expDic AS x "
                               "FROM expTab ORDER BY expID)").toString();
}

qint64 righeLog(const QString &db)
{
    et::Db d(db);
    return d.cn.scalar("SELECT count(*) FROM expTab").toLong();
}

// qubtool export started on its own, with the signal it sends itself between the rename
// and the commit (0: none).
void avvia(QProcess &p, const QStringList &args, int segnaleDopoRinomina = 0)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QUB_EXPORT_SIGNAL_AFTER_RENAME"));
    if (segnaleDopoRinomina) env.insert(QStringLiteral("QUB_EXPORT_SIGNAL_AFTER_RENAME"), QString::number(segnaleDopoRinomina));
    p.setProcessEnvironment(env);
    p.start(qubtoolPath(), args);
}

// Does process `pid` hold the write lock on the database's pending byte? SQLite's
// writer takes it to announce its commit (no new reader may start) and keeps it while
// it waits for the readers to end. Asked of the system: a second connection in this
// process would share the locks of the test's own reader and never see it.
bool attendeIlCommit(int fd, qint64 pid)
{
    struct flock l {};
    l.l_type = F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0x40000000;   // SQLite's pending byte
    l.l_len = 1;
    return ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_WRLCK && l.l_pid == pid;
}

// A temporary file of a run is taken for a leftover only once it is more than a second
// old: waits until every one in `cartella` is.
void invecchiaTemporanei(const QString &cartella)
{
    for (const QFileInfo &fi : QDir(cartella).entryInfoList({QStringLiteral(".~qub-*")}, QDir::Files | QDir::Hidden))
        while (fi.lastModified().msecsTo(QDateTime::currentDateTime()) < 1500) QThread::msleep(50);
}

} // namespace

class TestInterruzioni : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int copie = 0;

    // A new database with one declaration that passes the verification, exported once
    // at `primaOra` to <cartella>/prev.000 (the earlier file, its bytes in `prima`).
    struct Caso {
        QString db, cartella, out;
        QByteArray prima;
        QString statoPrima;
        QStringList args(const QString &ora) const { return {"export", "--db", db, "--out", out, "--at", ora}; }
    };
    bool prepara(Caso &c)
    {
        ++copie;
        c.db = et::makeDb(dir.path(), QStringLiteral("qub-%1.db").arg(copie));
        {
            et::Db d(c.db);
            const qint64 sa = d.dichiarazione("RSSMRA80A01H501U", "BUONA");
            const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"qtaProd", et::q(10)},
                                                   {"umiProd", 1}, {"qtaCons", et::q(10)}, {"umiCons", 1}});
            d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}, {"prvIstat", 58},
                                {"comIstat", 91}, {"via", "VIA APPIA"}, {"qtaMod", et::q(10)}, {"umiMod", 1}});
        }
        c.cartella = dir.filePath(QStringLiteral("uscita-%1").arg(copie));
        if (!QDir().mkpath(c.cartella)) return false;
        c.out = c.cartella + "/prev.000";
        const fixture::Uscita u = fixture::esegui(qubtoolPath(), c.args(primaOra), 60000);
        if (u.rc != 0) {
            qWarning("earlier export: %d %s", u.rc, u.err.constData());
            return false;
        }
        c.prima = leggi(c.out);
        c.statoPrima = stato(c.db);
        return !c.prima.isEmpty() && et::controllaFile(c.prima).isEmpty() && righeLog(c.db) == 1;
    }

    // The next run, with no reader and nothing stopping it, completes over what the
    // stopped one left.
    void prossimaCorsa(const Caso &c, qint64 righeAttese)
    {
        const fixture::Uscita u = fixture::esegui(qubtoolPath(), c.args(nuovaOra), 60000);
        QVERIFY2(u.rc == 0, u.err.constData());
        const QByteArray dopo = leggi(c.out);
        QVERIFY(dopo != c.prima);
        QCOMPARE(et::controllaFile(dopo), QString());
        QCOMPARE(righeLog(c.db), righeAttese);
    }

private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath())); }

    // Another program holds a read lock on the database, so the run's commit must wait;
    // stopped by a signal while it waits, the run leaves the earlier file under its name
    // byte for byte, no file kept aside, and the database as it was. The next run, the
    // reader gone, completes and removes the stopped run's temporary file.
    void fermataInAttesa_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void fermataInAttesa()
    {
        QFETCH(int, segnale);
        Caso c;
        QVERIFY(prepara(c));

        Connection lettore;
        QVERIFY(lettore.open(c.db, true));
        QVERIFY(lettore.exec("BEGIN"));
        QCOMPARE(lettore.scalar("SELECT count(*) FROM SezAnag").toLong(), 1);
        // Closed only once the reader is done: closing any descriptor of the file drops
        // the locks this process holds on it.
        const int fd = ::open(QFile::encodeName(c.db).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);

        QProcess p;
        avvia(p, c.args(nuovaOra));
        QVERIFY(p.waitForStarted());
        bool inAttesa = false;
        while (!(inAttesa = attendeIlCommit(fd, p.processId())))
            if (p.waitForFinished(5)) break;
        if (!inAttesa) ::close(fd);
        QVERIFY2(inAttesa, qPrintable("the run ended before waiting for the lock: " + QString::fromUtf8(p.readAllStandardError())));
        QCOMPARE(::kill(pid_t(p.processId()), segnale), 0);
        lettore.rollback();
        ::close(fd);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), segnale);

        QCOMPARE(leggi(c.out), c.prima);
        QCOMPARE(stato(c.db), c.statoPrima);
        const QStringList rimasti = voci(c.cartella);
        // Beside the target, only the stopped run's temporary file.
        const QStringList altri = rimasti.filter(QRegularExpression("^(?!prev\\.000$)"));
        QVERIFY2(rimasti.contains("prev.000") && altri.size() == 1 && altri.first().startsWith(".~qub-"),
                 qPrintable(rimasti.join(' ')));

        invecchiaTemporanei(c.cartella);
        prossimaCorsa(c, 2);
        QCOMPARE(voci(c.cartella), QStringList{"prev.000"});
    }

    // Killed (SIGKILL, which nothing defers) between the rename and the commit: the new
    // file is in the target's place and the earlier one, byte for byte, beside it as
    // "prev.000.precedente-…"; the database, opened again, shows the run undone (its
    // hot journal rolled back). Later runs never remove the file kept aside.
    void uccisaDopoRinomina()
    {
        Caso c;
        QVERIFY(prepara(c));
        QProcess p;
        avvia(p, c.args(nuovaOra), SIGKILL);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), int(SIGKILL));

        const QByteArray nuovo = leggi(c.out);
        QVERIFY(nuovo != c.prima);
        QCOMPARE(et::controllaFile(nuovo), QString());
        const QStringList rimasti = voci(c.cartella);
        QCOMPARE(rimasti.size(), 2);
        const QStringList daParte = rimasti.filter(QRegularExpression("^prev\\.000\\.precedente-[0-9a-z]+$"));
        QVERIFY2(daParte.size() == 1 && rimasti.contains("prev.000"), qPrintable(rimasti.join(' ')));
        const QString precedente = c.cartella + '/' + daParte.first();
        QCOMPARE(leggi(precedente), c.prima);

        // The log row and the marks were in the file, uncommitted.
        QVERIFY2(QFileInfo::exists(c.db + "-journal"), "the run was killed before it wrote to the database");
        QCOMPARE(stato(c.db), c.statoPrima);

        prossimaCorsa(c, 2);
        QCOMPARE(voci(c.cartella), (QStringList{"prev.000", daParte.first()}));
        QCOMPARE(leggi(precedente), c.prima);
    }

    // A request to end (Ctrl-C, SIGTERM, a closed terminal) between the rename and the
    // commit waits for the step: the process ends by the signal with the whole run done,
    // the new file in place, the run logged, the declaration marked with its id, nothing
    // kept aside.
    void richiestaDopoRinomina_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void richiestaDopoRinomina()
    {
        QFETCH(int, segnale);
        Caso c;
        QVERIFY(prepara(c));
        QProcess p;
        avvia(p, c.args(nuovaOra), segnale);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), segnale);

        const QByteArray nuovo = leggi(c.out);
        QVERIFY(nuovo != c.prima);
        QCOMPARE(et::controllaFile(nuovo), QString());
        QCOMPARE(voci(c.cartella), QStringList{"prev.000"});
        et::Db d(c.db);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 2);
        const qint64 expID = d.cn.scalar("SELECT max(expID) FROM expTab").toLong();
        QCOMPARE(d.cn.scalar("SELECT expData || '' FROM expTab WHERE expID = ?", {expID}).toString(),
                 QStringLiteral("2026-03-08 09:00:00"));
        QCOMPARE(d.cn.scalar("SELECT group_concat(ExpID) FROM SezAnag").toLong(), expID);
    }

    // "-" is no file name for the export: a usage error, nothing written in the working
    // folder (no file called "-"), nothing logged or marked.
    void uscitaTrattino()
    {
        Caso c;
        QVERIFY(prepara(c));
        const QString lavoro = dir.filePath("lavoro");
        QVERIFY(QDir().mkpath(lavoro));
        QProcess p;
        p.setWorkingDirectory(lavoro);
        avvia(p, {"export", "--db", c.db, "--out", "-", "--at", nuovaOra});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardError().trimmed().isEmpty());
        QCOMPARE(voci(lavoro), QStringList());
        QCOMPARE(stato(c.db), c.statoPrima);
        QCOMPARE(leggi(c.out), c.prima);
    }
};

QTEST_GUILESS_MAIN(TestInterruzioni)
#include "tst_interruzioni.moc"
