// `qubtool export` stopped by a signal, run as its own process over a file an earlier run
// wrote: stopped while its commit waits for another program's read lock (the earlier file
// stays, nothing logged or marked, nothing beside the database, the next run completes
// and removes the stopped run's temporary file); asked to end while it writes to the
// database (the same: its transaction rolled back before the process ends, no journal);
// killed between the rename and the commit (the new file in place, the
// earlier one kept aside and never removed by later runs, the database rolled back);
// asked to end between the rename and the commit (the whole run done first), also when
// another thread of the process is the one the system hands the signal to. And `--out -`,
// refused before anything is written or logged.
//
// The program with windows (its test build, tests/sonde) started the same way, its export
// wizard run from the menu onto the earlier file: asked to end (SIGTERM, SIGINT) during
// the rename and the commit, or while the commit waits for another program's lock, or
// while it waits for the user, it ends as its close would (exit 0, the settings written)
// after the step: with the earlier file and nothing marked, or with the whole run.
//
// The process is stopped at the rename from outside the program: the tests' probe
// (tests/sonde/sonda.c), preloaded into it, sends the signal when the call is made.
#include <QtTest>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include "expTest.h"
#include "inifile.h"
#include "processo.h"
#include "testPaths.h"
#include "fineProcesso.h"

namespace {

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }
QString finestrePath() { return fixture::programPath(QStringLiteral("qub2026prova")); }
QString sondaPath() { return fixture::programPath(QStringLiteral("libqubsonda.so")); }

// What the probe does in the process: its variables (sonda.c); none, not loaded.
using Sonda = QMap<QString, QString>;
Sonda segnaleDopoRinomina(const QString &file, int segnale, bool filo = false)
{
    Sonda s{{"SONDA_RINOMINA", file}, {"SONDA_RINOMINA_SEGNALE", QString::number(segnale)}};
    if (filo) s.insert("SONDA_FILO", "1");
    return s;
}

// The environment of a program started by a test: no display of the test's, no probe but
// the one given.
QProcessEnvironment ambiente(const Sonda &sonda)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &v : env.keys())
        if (v.startsWith(QLatin1String("SONDA_")) || v.startsWith(QLatin1String("PROVA_")) || v == QLatin1String("LD_PRELOAD")
            || v.startsWith(QLatin1String("QUB_")))
            env.remove(v);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!sonda.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), sondaPath());
        for (auto it = sonda.cbegin(); it != sonda.cend(); ++it) env.insert(it.key(), it.value());
    }
    return env;
}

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

// The files beside database `db` that bear its name (its own, a journal left by a writer).
QStringList accanto(const QString &db)
{
    const QFileInfo fi(db);
    QStringList v = QDir(fi.absolutePath()).entryList({fi.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    v.sort();
    return v;
}

qint64 righeLog(const QString &db)
{
    et::Db d(db);
    return d.cn.scalar("SELECT count(*) FROM expTab").toLong();
}

// qubtool export started on its own, with the probe given.
void avvia(QProcess &p, const QStringList &args, const Sonda &sonda = {})
{
    p.setProcessEnvironment(ambiente(sonda));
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

    // ---- The program with windows --------------------------------------------------------

    // The program folder of a run of the program with windows: its settings file links the
    // case's database (whose user is registered); nothing else.
    QString cartellaProgramma(const Caso &c)
    {
        const QString cartella = dir.filePath(QStringLiteral("programma-%1").arg(copie));
        if (!QDir().mkpath(cartella)) return QString();
        iniWrite(cartella + "/qub2026.ini", "PATH", "Qub2025", c.db);
        return cartella;
    }
    // The program started on `cartella`; with `esporta`, its driver runs the export wizard
    // onto that file. The probe's own thread is always there (a program with windows has
    // threads other than its main one: the display's, the desktop bus's).
    // With `via`, the driver waits after the verification until that file exists.
    static void avviaFinestre(QProcess &p, const QString &cartella, const QString &esporta, Sonda sonda = {},
                              const QString &via = QString())
    {
        sonda.insert("SONDA_FILO", "1");
        QProcessEnvironment env = ambiente(sonda);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUB_PROGRAM_FOLDER"), cartella);
        if (!esporta.isEmpty()) env.insert(QStringLiteral("PROVA_ESPORTA"), esporta);
        if (!via.isEmpty()) env.insert(QStringLiteral("PROVA_VIA"), via);
        p.setProcessEnvironment(env);
        p.start(finestrePath(), {});
    }
    // Reads the program's standard output into `uscita` until it holds the line `riga`;
    // false when the program ended first.
    static bool attendiRiga(QProcess &p, QByteArray &uscita, const QByteArray &riga)
    {
        QDeadlineTimer limite(120000);   // a program that hangs, not a measure
        for (;;) {
            uscita += p.readAllStandardOutput();
            if (uscita.split('\n').contains(riga)) return true;
            if (p.state() == QProcess::NotRunning || limite.hasExpired()) return false;
            p.waitForReadyRead(200);
        }
    }
    // The threads of a running process.
    static int fili(qint64 pid)
    {
        return int(QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    }
    // The program ended as its close ends it: by itself, exit 0, the ids of the run written
    // into the settings file (which held none before).
    static void chiusoComeLaChiusura(QProcess &p, const QString &cartella)
    {
        QVERIFY(fixture::attendiFine(p));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1: ").arg(p.exitCode()) + QString::fromUtf8(p.readAllStandardError())));
        QCOMPARE(p.exitCode(), 0);
        const QString ini = cartella + "/qub2026.ini";
        QCOMPARE(iniRead(ini, "Qub", "Sa1ID", "-"), QStringLiteral("0"));
        QCOMPARE(iniRead(ini, "Qub", "RifID", "-"), QStringLiteral("0"));
        QCOMPARE(iniRead(ini, "Qub", "IntID", "-"), QStringLiteral("0"));
    }
    // The whole run of the wizard: the new file in place, a second log row naming the one
    // declaration, the declaration marked with it; nothing kept aside.
    static void corsaIntera(const Caso &c)
    {
        const QByteArray nuovo = leggi(c.out);
        QVERIFY(nuovo != c.prima);
        QCOMPARE(et::controllaFile(nuovo), QString());
        QCOMPARE(voci(c.cartella), QStringList{"prev.000"});
        et::Db d(c.db);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 2);
        const qint64 expID = d.cn.scalar("SELECT max(expID) FROM expTab").toLong();
        QCOMPARE(d.cn.scalar("SELECT expDic FROM expTab WHERE expID = ?", {expID}).toLong(), 1);
        QCOMPARE(d.cn.scalar("SELECT group_concat(ExpID) FROM SezAnag").toLong(), expID);
    }
    // Nothing of the run: the earlier file byte for byte, nothing logged or marked, nothing
    // beside the file.
    static void nienteDellaCorsa(const Caso &c)
    {
        QCOMPARE(leggi(c.out), c.prima);
        QCOMPARE(stato(c.db), c.statoPrima);
        QCOMPARE(voci(c.cartella), QStringList{"prev.000"});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        QVERIFY2(QFileInfo::exists(finestrePath()), qPrintable(finestrePath()));
        QVERIFY2(QFileInfo::exists(sondaPath()), qPrintable(sondaPath()));
    }

    // Another program holds a read lock on the database, so the run's commit must wait;
    // stopped by a signal while it waits, the run leaves the earlier file under its name
    // byte for byte, no file kept aside, its own temporary file removed, and the database
    // as it was. The next run, the reader gone, completes.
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
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), segnale);
        // Nothing beside the database: the run's transaction was rolled back, its journal
        // deleted, before the process ended.
        QCOMPARE(accanto(c.db), QStringList{QFileInfo(c.db).fileName()});

        QCOMPARE(leggi(c.out), c.prima);
        QCOMPARE(stato(c.db), c.statoPrima);
        // Nothing beside the target: the stopped run took its temporary file with it.
        QCOMPARE(voci(c.cartella), QStringList{"prev.000"});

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
        avvia(p, c.args(nuovaOra), segnaleDopoRinomina(c.out, SIGKILL));
        QVERIFY(fixture::attendiFine(p));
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
    // kept aside. The same when the process has another thread, to which the system may
    // hand the signal.
    void richiestaDopoRinomina_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::addColumn<bool>("filo");
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM, another thread") << int(SIGTERM) << true;
        QTest::newRow("SIGINT, another thread") << int(SIGINT) << true;
    }
    void richiestaDopoRinomina()
    {
        QFETCH(int, segnale);
        QFETCH(bool, filo);
        Caso c;
        QVERIFY(prepara(c));
        QProcess p;
        avvia(p, c.args(nuovaOra), segnaleDopoRinomina(c.out, segnale, filo));
        QVERIFY(fixture::attendiFine(p));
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

    // A request to end (Ctrl-C, SIGTERM, a closed terminal) while the run writes to the
    // database (the verification's exportable marks, the log row, the declaration's
    // export id): the run stops as its own stop would and the process ends by the signal
    // once its transaction is rolled back, leaving nothing beside the database (no journal)
    // and nothing of the run: the earlier file, nothing logged or marked. The probe sends
    // the signal right after the statement runs, its journal beside the database.
    void richiestaNelDatabase_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("segnale");
        QTest::addColumn<QString>("messaggio");   // on standard error: the verification stopped, or the run before its rename
        const QString verifica = QStringLiteral("Esportazione annullata dall'utente: nessun file scritto, nulla registrato.\n");
        const QString corsa = QStringLiteral("Esportazione annullata dall'utente\n");
        for (const auto &[sql, messaggio] : {std::pair{"UPDATE SezAnag SET saExp = 0", verifica}, std::pair{"UPDATE SezAnag SET saExp = -1", verifica},
                                             std::pair{"INSERT INTO expTab", corsa}, std::pair{"UPDATE SezAnag SET ExpID", corsa}})
            for (const int segnale : {SIGINT, SIGTERM, SIGHUP})
                QTest::addRow("%s, signal %d", sql, segnale) << QString::fromLatin1(sql) << segnale << messaggio;
    }
    void richiestaNelDatabase()
    {
        QFETCH(QString, sql);
        QFETCH(int, segnale);
        QFETCH(QString, messaggio);
        Caso c;
        QVERIFY(prepara(c));
        QProcess p;
        avvia(p, c.args(nuovaOra),
              {{"SONDA_SQL", sql}, {"SONDA_SQL_VOLTA", "1"}, {"SONDA_SQL_QUANDO", "dopo"}, {"SONDA_SQL_SEGNALE", QString::number(segnale)}});
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), segnale);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), messaggio);
        // Looked at before any opening of the file (which would roll a hot journal back).
        QCOMPARE(accanto(c.db), QStringList{QFileInfo(c.db).fileName()});
        nienteDellaCorsa(c);
        prossimaCorsa(c, 2);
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
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardError().trimmed().isEmpty());
        QCOMPARE(voci(lavoro), QStringList());
        QCOMPARE(stato(c.db), c.statoPrima);
        QCOMPARE(leggi(c.out), c.prima);
    }

    // The program with windows asked to end (a logout's SIGTERM, Ctrl-C) while its export
    // renames the file and commits: the step is done whole (the new file, the log row, the
    // mark), then the program ends as its close would. The signal goes to the process, and
    // the system may hand it to a thread other than the one in the step.
    void finestraRichiestaNelPasso_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void finestraRichiestaNelPasso()
    {
        QFETCH(int, segnale);
        Caso c;
        QVERIFY(prepara(c));
        const QString cartella = cartellaProgramma(c);
        QProcess p;
        avviaFinestre(p, cartella, c.out, segnaleDopoRinomina(c.out, segnale));
        QVERIFY(p.waitForStarted());
        chiusoComeLaChiusura(p, cartella);
        if (QTest::currentTestFailed()) return;
        const QByteArray uscita = p.readAllStandardOutput();
        QVERIFY2(uscita.contains("esito Esportazione terminata."), uscita.constData());
        corsaIntera(c);
    }

    // The program with windows asked to end while the export's commit waits for another
    // program's read lock: the run ends with the earlier file and nothing marked, or (the
    // reader gone meanwhile) whole, and the program ends as its close would.
    void finestraRichiestaInAttesa_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void finestraRichiestaInAttesa()
    {
        QFETCH(int, segnale);
        Caso c;
        QVERIFY(prepara(c));
        const QString cartella = cartellaProgramma(c);
        // The verification (which commits its marks on its own) first; the reader comes
        // before "Estrai".
        const QString via = cartella + "/via";
        QProcess p;
        avviaFinestre(p, cartella, c.out, {}, via);
        QVERIFY(p.waitForStarted());
        QByteArray uscita;
        QVERIFY2(attendiRiga(p, uscita, "verificata"), qPrintable(uscita + p.readAllStandardError()));

        Connection lettore;
        QVERIFY(lettore.open(c.db, true));
        QVERIFY(lettore.exec("BEGIN"));
        QCOMPARE(lettore.scalar("SELECT count(*) FROM SezAnag").toLong(), 1);
        const int fd = ::open(QFile::encodeName(c.db).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        {
            QFile f(via);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        bool inAttesa = false;
        while (!(inAttesa = attendeIlCommit(fd, p.processId())))
            if (p.waitForFinished(5)) break;
        if (!inAttesa) ::close(fd);
        QVERIFY2(inAttesa, qPrintable("the run ended before waiting for the lock: " + QString::fromUtf8(p.readAllStandardError())));
        QVERIFY(fili(p.processId()) > 1);
        QCOMPARE(::kill(pid_t(p.processId()), segnale), 0);
        lettore.rollback();
        ::close(fd);
        chiusoComeLaChiusura(p, cartella);
        if (QTest::currentTestFailed()) return;
        et::Db d(c.db);
        if (d.cn.scalar("SELECT count(*) FROM expTab").toLong() == 1) nienteDellaCorsa(c);
        else corsaIntera(c);
    }

    // The program with windows asked to end while it waits for the user, on its home page
    // or with the wizard open after an export: it ends as its close would, the modal
    // window closed without a question.
    void finestraRichiestaInattiva_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::addColumn<bool>("procedura");   // the wizard open after an export
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM, wizard open") << int(SIGTERM) << true;
    }
    void finestraRichiestaInattiva()
    {
        QFETCH(int, segnale);
        QFETCH(bool, procedura);
        Caso c;
        QVERIFY(prepara(c));
        const QString cartella = cartellaProgramma(c);
        QProcess p;
        avviaFinestre(p, cartella, procedura ? c.out : QString());
        QVERIFY(p.waitForStarted());
        QByteArray uscita;
        QVERIFY2(attendiRiga(p, uscita, "pronto"), qPrintable(uscita + p.readAllStandardError()));
        QVERIFY(fili(p.processId()) > 1);
        QCOMPARE(::kill(pid_t(p.processId()), segnale), 0);
        chiusoComeLaChiusura(p, cartella);
        if (QTest::currentTestFailed()) return;
        if (procedura) {
            QVERIFY2(uscita.contains("esito Esportazione terminata."), uscita.constData());
            corsaIntera(c);
        } else {
            nienteDellaCorsa(c);
        }
    }
};

QTEST_GUILESS_MAIN(TestInterruzioni)
#include "tst_interruzioni.moc"
