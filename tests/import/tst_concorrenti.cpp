// Two imports of one declaration file into one database at the same time: two
// `qubtool import` processes, the second started while the first is writing, and the
// import window's run beside a `qubtool import`. Every declaration is stored once (as
// many rows in every table as one import alone writes, no two declarations with the same
// code, place, name and address); a run that waits for the other past the lock's time
// stops saying that the file is in use, and running it again completes the rest.
#include <csignal>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>
#include "Importa.h"
#include "appMain.h"
#include "appfolder.h"
#include "impRun.h"
#include "impTest.h"
#include "importInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "msgservice.h"
#include "slxButton.h"
#include "slxText.h"
#include "stagioneTest.h"
#include "processo.h"
#include "testPaths.h"

namespace {

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

const QString InUso = QStringLiteral("è in uso da un altro programma");

// `qubtool import --db db file` started, without a display, with these variables added.
void avvia(QProcess &p, const QString &db, const QString &file, const QList<QPair<QString, QString>> &piu = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const auto &[nome, valore] : piu) env.insert(nome, valore);
    p.setProcessEnvironment(env);
    p.start(qubtoolPath(), {QStringLiteral("import"), QStringLiteral("--db"), db, file});
}

struct Uscita {
    int rc = -1;   // -1: crashed or still running
    QString out, err;
    // Stopped because the other run held the database past the wait.
    bool inUso() const { return rc == 1 && err.contains(InUso); }
    int importate() const
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Dichiarazioni importate: (\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

Uscita attendi(QProcess &p)
{
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    Uscita u;
    if (p.exitStatus() == QProcess::NormalExit) u.rc = p.exitCode();
    u.out = QString::fromUtf8(p.readAllStandardOutput());
    u.err = QString::fromUtf8(p.readAllStandardError());
    return u;
}

Uscita importaUnaVolta(const QString &db, const QString &file)
{
    QProcess p;
    avvia(p, db, file);
    return attendi(p);
}

// The number of rows of every table of the database.
QMap<QString, qint64> righe(const QString &db)
{
    QMap<QString, qint64> n;
    Connection cn;
    if (!cn.open(db, true)) return n;
    QStringList tabelle;
    sqlite3_stmt *st = cn.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {});
    while (st && sqlite3_step(st) == SQLITE_ROW)
        tabelle << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    if (st) sqlite3_finalize(st);
    for (const QString &t : tabelle) n.insert(t, cn.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toLong());
    return n;
}

// The declarations stored more than once: groups of SezAnag rows with the same code,
// place, name and address.
qint64 doppie(const QString &db)
{
    Connection cn;
    if (!cn.open(db, true)) return -1;
    return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM SezAnag "
                                    "GROUP BY codFisc, prvIstat, comIstat, ragSoc, via, civico HAVING COUNT(*) > 1)"))
        .toLong();
}

QString testo(const Uscita &u) { return QStringLiteral("uscita %1\n%2%3").arg(u.rc).arg(u.out, u.err); }

} // namespace

class TestConcorrenti : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString file;                  // the season's declaration file
    QString modello;               // a database the file is to go into
    int dichiarazioni = 0;         // in the file
    QMap<QString, qint64> attese;  // rows of every table after one import of the file alone
    int n_ = 0;

    // A fresh copy of the target database, in a folder of its own.
    QString nuovoDb(QString *cartella = nullptr)
    {
        const QString d = tmp.filePath(QStringLiteral("db%1").arg(++n_));
        QDir().mkpath(d);
        const QString db = d + QStringLiteral("/Qub2025.db");
        if (!QFile::copy(modello, db)) return {};
        QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (cartella) *cartella = d;
        return db;
    }

    // Every declaration once: the rows one import alone writes, no declaration twice.
    void unaVolta(const QString &db)
    {
        QCOMPARE(doppie(db), 0);
        const QMap<QString, qint64> n = righe(db);
        QCOMPARE(n.value(QStringLiteral("SezAnag")), attese.value(QStringLiteral("SezAnag")));
        QCOMPARE(n, attese);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreImportazione();
        // A season of 300 declarations on the program's own reference rows, exported.
        const QString sorgente = tmp.filePath(QStringLiteral("stagione.db"));
        modello = tmp.filePath(QStringLiteral("modello.db"));
        for (const QString &f : {sorgente, modello}) {
            const QString errore = stagionetest::dbDelProgramma(f);
            QVERIFY2(errore.isEmpty(), qPrintable(errore));
        }
        const bench::EsitoStagione st = stagionetest::genera(sorgente, 300, 20261215);
        QVERIFY2(st.ok, qPrintable(st.errore));
        dichiarazioni = st.dichiarazioni;
        file = tmp.filePath(QStringLiteral("stagione.000"));
        QVERIFY(!it::esporta(sorgente, file).isEmpty());

        // One import alone: what every run below must leave.
        const QString db = nuovoDb();
        const Uscita u = importaUnaVolta(db, file);
        QVERIFY2(u.rc == 0, qPrintable(testo(u)));
        attese = righe(db);
        QCOMPARE(u.importate(), dichiarazioni);
        QCOMPARE(attese.value(QStringLiteral("SezAnag")), qint64(dichiarazioni));
        QCOMPARE(doppie(db), 0);
    }

    void cleanup()
    {
        if (mainForm *m = mainForm::instance()) m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        setProgramFolderOverride(QString());
    }

    // Two `qubtool import` of the file into one database, the second started this many
    // milliseconds after the first.
    void dueProcessi_data()
    {
        QTest::addColumn<int>("dopo");
        QTest::newRow("100 ms") << 100;
        QTest::newRow("300 ms") << 300;
        QTest::newRow("600 ms") << 600;
    }
    void dueProcessi()
    {
        QFETCH(int, dopo);
        const QString db = nuovoDb();
        QProcess primo, secondo;
        avvia(primo, db, file);
        QVERIFY(primo.waitForStarted());
        QThread::msleep(dopo);
        avvia(secondo, db, file);
        const Uscita a = attendi(primo), b = attendi(secondo);
        qInfo("exit codes %d %d, imported %d %d", a.rc, b.rc, a.importate(), b.importate());
        // Each ends well, or stops because the other held the database too long.
        for (const Uscita &u : {a, b}) QVERIFY2(u.rc == 0 || u.inUso(), qPrintable(testo(u)));
        // A run that stopped, repeated, imports what is missing.
        if (a.inUso() || b.inUso()) {
            const Uscita c = importaUnaVolta(db, file);
            QVERIFY2(c.rc == 0, qPrintable(testo(c)));
        }
        unaVolta(db);
        if (QTest::currentTestFailed()) return;
        // And each declaration was written by one of them.
        if (a.rc == 0 && b.rc == 0) QCOMPARE(a.importate() + b.importate(), dichiarazioni);
    }

    // Another program holding the write lock past the wait in the middle of a run: the
    // run stops between two declarations saying that the file is in use, keeps those it
    // committed, and the same command repeated imports the rest, each once. The probe
    // stops the process (SIGSTOP) right after its 100th declaration's COMMIT; the lock is
    // taken there, then the process goes on: the moment does not depend on how fast the
    // machine runs the import.
    void fermataDalBlocco()
    {
        const int presi = 100;
        const QString db = nuovoDb();
        QProcess p;
        avvia(p, db, file, {{QStringLiteral("LD_PRELOAD"), fixture::programPath(QStringLiteral("libqubsonda.so"))},
                            {QStringLiteral("SONDA_SQL"), QStringLiteral("COMMIT")},
                            {QStringLiteral("SONDA_SQL_VOLTA"), QString::number(presi)},
                            {QStringLiteral("SONDA_SQL_QUANDO"), QStringLiteral("dopo")},
                            {QStringLiteral("SONDA_SQL_SEGNALE"), QString::number(SIGSTOP)}});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(fixture::fermo(p.processId()) || p.state() == QProcess::NotRunning, 60000);
        if (p.state() == QProcess::NotRunning) QFAIL(qPrintable(testo(attendi(p))));   // ended before the stop
        Connection scrittore;
        QVERIFY(scrittore.open(db, false));
        QVERIFY(scrittore.begin());   // between two of the run's declarations
        QCOMPARE(scrittore.scalar(QStringLiteral("SELECT COUNT(*) FROM SezAnag")).toLong(), qint64(presi));
        ::kill(pid_t(p.processId()), SIGCONT);
        const Uscita u = attendi(p);
        scrittore.rollback();
        QVERIFY2(u.inUso(), qPrintable(testo(u)));
        QVERIFY2(u.err.contains(QStringLiteral("dichiarazioni importate prima dell'errore")), qPrintable(testo(u)));
        QCOMPARE(righe(db).value(QStringLiteral("SezAnag")), qint64(presi));
        const Uscita c = importaUnaVolta(db, file);
        QVERIFY2(c.rc == 0, qPrintable(testo(c)));
        QCOMPARE(c.importate(), dichiarazioni - presi);
        unaVolta(db);
    }

    // The window's run beside a `qubtool import` of the same file into the same database:
    // the file checked in the window, the process started, then "Avvia importazione" this
    // many milliseconds later.
    void finestraEProcesso_data()
    {
        QTest::addColumn<int>("dopo");
        QTest::newRow("subito") << 0;
        QTest::newRow("80 ms") << 80;
        QTest::newRow("160 ms") << 160;
    }
    void finestraEProcesso()
    {
        QFETCH(int, dopo);
        QString dir;
        const QString db = nuovoDb(&dir);
        iniWrite(dir + "/qub2026.ini", "PATH", "Qub2025", db);
        setProgramFolderOverride(dir);
        QCOMPARE(Main({}, dir), -1);
        QVERIFY(mainForm::instance());

        QProcess processo;
        bool aperta = false, verificato = false;
        QString fine, dettaglio;
        qint64 importate = -1, scartate = -1;
        setModalRunner([&](QDialog *d) {
            if (auto *f = qobject_cast<Importa *>(d)) {
                aperta = true;
                f->show();
                ScriptedMessages msgs;
                msgs.fileName(file);
                f->slb[0]->Click();   // browse: the check of the file
                verificato = f->slb[1]->isEnabled();
                if (verificato) {
                    avvia(processo, db, file);
                    processo.waitForStarted();
                    QThread::msleep(dopo);
                    f->slb[1]->Click();   // "Avvia importazione"
                    if (f->labFine->isVisible()) fine = f->labFine->text();
                    dettaglio = f->labVer2->text();
                    importate = f->slt[2]->value().toLong();
                    scartate = f->slt[3]->value().toLong();
                } else {
                    dettaglio = f->labVer->text() + u' ' + f->labVer2->text();
                }
                f->hide();
            }
            return 0;
        });
        mainForm::instance()->voce("smI0")->trigger();
        QVERIFY(aperta);
        QVERIFY2(verificato, qPrintable(dettaglio));
        const Uscita u = attendi(processo);
        qInfo("window: \"%s\" imported %lld, discarded %lld; qubtool: exit %d, imported %d", qPrintable(fine), importate,
              scartate, u.rc, u.importate());
        QVERIFY2(u.rc == 0 || u.inUso(), qPrintable(testo(u)));
        // The window ends its run, or stops saying that the file is in use.
        const bool finestraFermata = fine != importa::msgTerminata();
        if (finestraFermata) {
            QCOMPARE(fine, importa::msgInterrotta());
            QVERIFY2(dettaglio.contains(InUso), qPrintable(dettaglio));
        }
        if (finestraFermata || u.inUso()) {
            const Uscita c = importaUnaVolta(db, file);
            QVERIFY2(c.rc == 0, qPrintable(testo(c)));
        }
        unaVolta(db);
        if (QTest::currentTestFailed()) return;
        if (!finestraFermata && u.rc == 0) {
            QCOMPARE(importate + scartate, qint64(dichiarazioni));
            QCOMPARE(importate + u.importate(), dichiarazioni);
        }
    }
};

QTEST_MAIN(TestConcorrenti)
#include "tst_concorrenti.moc"
