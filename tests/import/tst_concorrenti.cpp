// Two imports of one declaration file into one database at the same time: two
// `qubtool import` processes, the second started while the first is writing, and the
// import window's run beside a `qubtool import`. Every declaration is stored once (as
// many rows in every table as one import alone writes, no two declarations with the same
// code, place, name and address); a run that waits for the other past the lock's time
// stops saying that the file is in use, and running it again completes the rest.
// Each meeting of the two runs is made to happen where the case says, whatever the
// machine's speed: the probe of tests/sonde stops a `qubtool import` (SIGSTOP) right after
// or right before the COMMIT of one of its declarations, the other run goes on meanwhile,
// then the stopped one goes on (SIGCONT); what each run writes, skips and says is then
// known exactly.
#include <csignal>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include "Importa.h"
#include "impRun.h"
#include "impTest.h"
#include "finestraImporta.h"
#include "importInit.h"
#include "localeinfo.h"
#include "msgservice.h"
#include "slxButton.h"
#include "slxText.h"
#include "stagioneTest.h"
#include "processo.h"
#include "testPaths.h"
#include "fineProcesso.h"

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

// The probe's variables that stop a `qubtool import` (SIGSTOP) at the COMMIT of its
// `n`-th declaration written: right after it (no lock held), or right before it (the
// declaration written, the write lock held, the transaction open).
QList<QPair<QString, QString>> fermoAlCommit(int n, bool prima)
{
    return {{QStringLiteral("LD_PRELOAD"), fixture::programPath(QStringLiteral("libqubsonda.so"))},
            {QStringLiteral("SONDA_SQL"), QStringLiteral("COMMIT")},
            {QStringLiteral("SONDA_SQL_VOLTA"), QString::number(n)},
            {QStringLiteral("SONDA_SQL_QUANDO"), prima ? QStringLiteral("prima") : QStringLiteral("dopo")},
            {QStringLiteral("SONDA_SQL_SEGNALE"), QString::number(SIGSTOP)}};
}

// The process started with fermoAlCommit stopped there (false: it ended first).
bool fermato(QProcess &p)
{
    return QTest::qWaitFor([&p] { return fixture::fermo(p.processId()) || p.state() == QProcess::NotRunning; }, 120000) &&
           p.state() != QProcess::NotRunning && fixture::fermo(p.processId());
}

void riprendi(QProcess &p) { ::kill(pid_t(p.processId()), SIGCONT); }

struct Uscita {
    int rc = -1;   // -1: crashed or still running
    QString out, err;
    // Stopped because the other run held the database past the wait.
    bool inUso() const { return rc == 1 && err.contains(InUso); }
    int importate() const { return numero(QStringLiteral("Dichiarazioni importate: (\\d+)")); }
    int scartate() const { return numero(QStringLiteral("Dichiarazioni scartate perché già presenti: (\\d+)")); }
    int numero(const QString &re) const
    {
        const QRegularExpressionMatch m = QRegularExpression(re).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

Uscita attendi(QProcess &p)
{
    fixture::attendiFine(p);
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

    void cleanup() { finestraimporta::chiudiProgramma(); }

    // Two `qubtool import` of the file into one database, the second started while the
    // first is stopped at the COMMIT of its `primo`-th declaration: right after it, the
    // second imports the rest and skips those the first wrote, then the first goes on and
    // skips all that follow; right before it (the first holding the write lock), the
    // second waits past the lock's time and stops saying that the file is in use, having
    // written nothing, then the first imports the whole file, and the second repeated finds
    // everything there. With `secondo`, the second is itself stopped right after its own
    // `secondo`-th COMMIT, the first goes on meanwhile to the end, then the second does.
    void dueProcessi_data()
    {
        QTest::addColumn<int>("primo");
        QTest::addColumn<bool>("prima");
        QTest::addColumn<int>("secondo");
        QTest::newRow("between two declarations of the first") << 100 << false << 0;
        QTest::newRow("at the first's first declaration") << 1 << false << 0;
        QTest::newRow("while the first writes") << 100 << true << 0;
        QTest::newRow("each between two declarations of the other") << 100 << false << 100;
    }
    void dueProcessi()
    {
        QFETCH(int, primo);
        QFETCH(bool, prima);
        QFETCH(int, secondo);
        const QString db = nuovoDb();
        QProcess a, b;
        avvia(a, db, file, fermoAlCommit(primo, prima));
        QVERIFY(a.waitForStarted());
        if (!fermato(a)) QFAIL(qPrintable(testo(attendi(a))));
        QCOMPARE(righe(db).value(QStringLiteral("SezAnag")), qint64(prima ? primo - 1 : primo));
        if (prima) {
            // The first holds the write lock: the second waits, then stops, writing nothing.
            avvia(b, db, file);
            const Uscita u = attendi(b);
            QVERIFY2(u.inUso(), qPrintable(testo(u)));
            QCOMPARE(righe(db).value(QStringLiteral("SezAnag")), qint64(primo - 1));
            riprendi(a);
            const Uscita v = attendi(a);
            QVERIFY2(v.rc == 0, qPrintable(testo(v)));
            QCOMPARE(v.importate(), dichiarazioni);
            QCOMPARE(v.scartate(), 0);
            const Uscita c = importaUnaVolta(db, file);
            QVERIFY2(c.rc == 0, qPrintable(testo(c)));
            QCOMPARE(c.importate(), 0);
            QCOMPARE(c.scartate(), dichiarazioni);
            unaVolta(db);
            return;
        }
        avvia(b, db, file, secondo ? fermoAlCommit(secondo, false) : QList<QPair<QString, QString>>{});
        QVERIFY(b.waitForStarted());
        Uscita ub, ua;
        if (secondo) {
            if (!fermato(b)) QFAIL(qPrintable(testo(attendi(b))));
            QCOMPARE(righe(db).value(QStringLiteral("SezAnag")), qint64(primo + secondo));
            riprendi(a);
            ua = attendi(a);
            riprendi(b);
            ub = attendi(b);
        } else {
            ub = attendi(b);
            riprendi(a);
            ua = attendi(a);
        }
        QVERIFY2(ua.rc == 0, qPrintable(testo(ua)));
        QVERIFY2(ub.rc == 0, qPrintable(testo(ub)));
        // Each declaration written by one of them, skipped by the other.
        const int delSecondo = secondo ? secondo : dichiarazioni - primo;
        QCOMPARE(ub.importate(), delSecondo);
        QCOMPARE(ub.scartate(), dichiarazioni - delSecondo);
        QCOMPARE(ua.importate(), dichiarazioni - delSecondo);
        QCOMPARE(ua.scartate(), delSecondo);
        unaVolta(db);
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
        avvia(p, db, file, fermoAlCommit(presi, false));
        QVERIFY(p.waitForStarted());
        if (!fermato(p)) QFAIL(qPrintable(testo(attendi(p))));   // ended before the stop
        Connection scrittore;
        QVERIFY(scrittore.open(db, false));
        QVERIFY(scrittore.begin());   // between two of the run's declarations
        QCOMPARE(scrittore.scalar(QStringLiteral("SELECT COUNT(*) FROM SezAnag")).toLong(), qint64(presi));
        riprendi(p);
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
    // the file checked in the window, the process started and stopped at the COMMIT of
    // its `presi`-th declaration, then "Avvia importazione". Right after that COMMIT, the
    // window imports the rest and skips those the process wrote, then the process goes on
    // and skips all that follow; right before it (the process holding the write lock), the
    // window's run waits past the lock's time and stops saying that the file is in use,
    // having written nothing, then the process imports the whole file.
    void finestraEProcesso_data()
    {
        QTest::addColumn<int>("presi");
        QTest::addColumn<bool>("prima");
        QTest::newRow("between two declarations of the process") << 100 << false;
        QTest::newRow("while the process writes") << 100 << true;
    }
    void finestraEProcesso()
    {
        QFETCH(int, presi);
        QFETCH(bool, prima);
        QString dir;
        const QString db = nuovoDb(&dir);
        QVERIFY(finestraimporta::avviaProgramma(dir, db));

        QProcess processo;
        bool verificato = false, fermo = false;
        QString fine, dettaglio;
        qint64 importate = -1, scartate = -1;
        const bool aperta = finestraimporta::apri([&](Importa *f) {
            ScriptedMessages msgs;
            msgs.fileName(file);
            f->slb[0]->Click();   // browse: the check of the file
            verificato = f->slb[1]->isEnabled();
            if (verificato) {
                avvia(processo, db, file, fermoAlCommit(presi, prima));
                fermo = processo.waitForStarted() && fermato(processo);
                if (fermo) {
                    f->slb[1]->Click();   // "Avvia importazione"
                    if (f->labFine->isVisible()) fine = f->labFine->text();
                    dettaglio = f->labVer2->text();
                    importate = f->slt[2]->value().toLong();
                    scartate = f->slt[3]->value().toLong();
                }
            } else {
                dettaglio = f->labVer->text() + u' ' + f->labVer2->text();
            }
        }, false);
        QVERIFY(aperta);
        QVERIFY2(verificato, qPrintable(dettaglio));
        if (!fermo) QFAIL(qPrintable(testo(attendi(processo))));
        riprendi(processo);
        const Uscita u = attendi(processo);
        qInfo("window: \"%s\" imported %lld, discarded %lld; qubtool: exit %d, imported %d", qPrintable(fine), importate,
              scartate, u.rc, u.importate());
        QVERIFY2(u.rc == 0, qPrintable(testo(u)));
        if (prima) {
            // The window waited for the process's lock, then stopped, writing nothing.
            QCOMPARE(fine, importa::msgInterrotta());
            QVERIFY2(dettaglio.contains(InUso), qPrintable(dettaglio));
            QCOMPARE(importate, 0);
            QCOMPARE(u.importate(), dichiarazioni);
            QCOMPARE(u.scartate(), 0);
        } else {
            QCOMPARE(fine, importa::msgTerminata());
            QCOMPARE(importate, qint64(dichiarazioni - presi));
            QCOMPARE(scartate, qint64(presi));
            QCOMPARE(u.importate(), presi);
            QCOMPARE(u.scartate(), dichiarazioni - presi);
        }
        unaVolta(db);
    }
};

QTEST_MAIN(TestConcorrenti)
#include "tst_concorrenti.moc"
