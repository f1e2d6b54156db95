// A table (or a column) a module window reads, dropped by another program while the program
// runs with the window's sheet open; then the module opened from its sheet with the mouse.
// Every box is answered as the real one is under a window system: a window of its own comes
// up and is made active, and meanwhile the program's events run (a window closed from inside
// a box, under its own opening, was deleted there and ended the program on a segmentation
// fault). One box, in Italian, titled "Archivio incompleto", naming the file and what it
// lacks (never SQLite's English text, nor a title of an error code); no module window (not
// even for a moment when what failed is read before the window shows; closed before the
// click is over when it is read once shown: the rows of the module shown), the sheet as
// before and taking input again; its button clicked again says the same once more.
//
// Each row runs in a process of its own (a fork of the test's, which waits for its end with a
// bound on its work): a program that ends on a signal fails its row, and the other rows still
// run.
#include <QtTest>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include "domande.h"
#include "famiglieTest.h"
#include "fineProcesso.h"
#include "modImbTest.h"
#include "sheetTest.h"
#include "bandaCodici.h"
#include "errinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "schedaBase.h"
#include "slxButton.h"

using namespace famiglietest;

namespace {

// Counts the module windows shown while it lives.
class ModuliMostrati : public QObject {
public:
    ModuliMostrati() { qApp->installEventFilter(this); }
    ~ModuliMostrati() override { qApp->removeEventFilter(this); }
    int quanti = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<moduleFrame *>(o)) ++quanti;
        return false;
    }
};

// Runs `riga` in a process of its own, a fork of this one, and waits for its end: its
// checks fail the row there (told on the same output); a signal that ended it fails it here.
void inUnProcessoProprio(const std::function<void()> &riga)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        riga();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    // Waited for with a bound on the work it does, not on the clock (fineProcesso.h).
    int stato = 0;
    qint64 ultimo = -1;
    QElapsedTimer senzaLavoro;
    senzaLavoro.start();
    while (::waitpid(pid, &stato, WNOHANG) == 0) {
        const qint64 lavoro = fixture::tempoDiLavoro(pid);
        if (lavoro > ultimo) {
            ultimo = lavoro;
            senzaLavoro.restart();
        }
        if (lavoro > fixture::lavoroMassimo || senzaLavoro.elapsed() > fixture::fermoMassimo) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &stato, 0);
            QFAIL("the row's process ran away");
        }
        ::usleep(20000);
    }
    QVERIFY2(!WIFSIGNALED(stato), qPrintable(QStringLiteral("the program ended on signal %1").arg(WTERMSIG(stato))));
    QVERIFY2(WIFEXITED(stato) && WEXITSTATUS(stato) == 0, "the row failed in its own process (see above)");
}

} // namespace

class tst_tabellaTolta : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sheettest::setUpCase(); }

    void moduloSenzaTabella_data()
    {
        QTest::addColumn<QString>("voce");      // the sheet's menu entry
        QTest::addColumn<QString>("bottone");   // its button that opens the module
        QTest::addColumn<QString>("prima");     // rows written before the program starts ("" none)
        QTest::addColumn<QString>("togli");     // what the other program drops
        QTest::addColumn<QString>("manca");     // what the box says the file lacks
        QTest::addColumn<bool>("primaDiMostrare");   // read before the window shows
        const QString rif = QStringLiteral("(SELECT MAX(RifID) FROM SezRif)");
        const QString imb = QStringLiteral("(SELECT MAX(siID) FROM SezImb)");
        // The module tables of every family, each window that reads them.
        for (const char *m : {"RT", "DR", "TE"})
            QTest::addRow("%s-IMB, ModImb", m) << "sms10" << QStringLiteral("Moduli %1-IMB").arg(QLatin1String(m)) << QString()
                                               << "DROP TABLE ModImb" << "la tabella ModImb" << true;
        QTest::newRow("MG-IMB, ModImb") << "sms10" << "Moduli MG-IMB" << QString() << "DROP TABLE ModImb" << "la tabella ModImb" << true;
        for (const char *m : {"RT", "DR", "TE", "MG"})
            QTest::addRow("%s-VEIC, ModVfu", m) << "smAUT" << QStringLiteral("Moduli %1-VEIC").arg(QLatin1String(m)) << QString()
                                                << "DROP TABLE ModVfu" << "la tabella ModVfu" << true;
        for (const char *m : {"RT", "DR", "TE", "MG"})
            QTest::addRow("%s-RAEE, ModRaee", m) << "smTRA" << QStringLiteral("Moduli %1-RAEE").arg(QLatin1String(m)) << QString()
                                                 << "DROP TABLE ModRaee" << "la tabella ModRaee" << true;
        for (const char *m : {"Moduli RT", "Moduli DR", "Moduli TE", "Moduli RE", "Modulo MG"})
            QTest::addRow("RIF %s, ModRif", m) << "smRIF" << QString::fromLatin1(m) << QString() << "DROP TABLE ModRif"
                                               << "la tabella ModRif" << true;
        for (const char *m : {"Moduli UO", "Moduli UD"})
            QTest::addRow("INT %s, ModInt", m) << "smINT" << QString::fromLatin1(m) << QString() << "DROP TABLE ModInt"
                                               << "la tabella ModInt" << true;
        // What a window reads besides its modules: the codes of the band before it shows,
        // the lists of its grids as it is built, the rows of the module it shows.
        QTest::newRow("RT-IMB, the sheet's rows") << "sms10" << "Moduli RT-IMB" << QString() << "DROP TABLE RecImb"
                                                  << "la tabella RecImb" << true;
        QTest::newRow("DR-IMB, the code lists") << "sms10" << "Moduli DR-IMB" << QString() << "DROP TABLE Codici"
                                                << "la tabella Codici" << true;
        QTest::newRow("DR-IMB, the operation rows")
            << "sms10" << "Moduli DR-IMB"
            << QStringLiteral("INSERT INTO ModImb (siID, rifCod, tipoMod, codFisc, ragSoc) VALUES (%1, '150101', 2, '12345678903', 'DEST SRL')")
                   .arg(imb)
            << "DROP TABLE RecModImb" << "la tabella RecModImb" << false;
        QTest::newRow("RIF MG, the operation rows") << "smRIF" << "Modulo MG"
                                                    << QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, Privati) VALUES (%1, 4, 0)").arg(rif)
                                                    << "DROP TABLE RecRif" << "la tabella RecRif" << false;
        // A column the module's reading names.
        QTest::newRow("RT-IMB, a column") << "sms10" << "Moduli RT-IMB" << QString()
                                          << "DROP INDEX ModImb_siID; ALTER TABLE ModImb DROP COLUMN mbFlag" << "la colonna mbFlag" << true;
        QTest::newRow("RIF DR, a column") << "smRIF" << "Moduli DR" << QString()
                                          << "DROP INDEX ModRif_RifID; ALTER TABLE ModRif DROP COLUMN tipoMod"
                                          << "la colonna tipoMod della tabella ModRif" << true;
    }
    void moduloSenzaTabella()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        QFETCH(QString, prima);
        QFETCH(QString, togli);
        QFETCH(QString, manca);
        QFETCH(bool, primaDiMostrare);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        inUnProcessoProprio([&] {
            // The program on a declaration with a sheet of every family, its main window
            // shown and active.
            const QString db = modimbtest::makeDb(dir.path());
            const int sa = modimbtest::addDeclaration(db);
            Schede schede;
            schede.scrivi(db, sa);
            if (!prima.isEmpty()) sheettest::exec(db, prima);
            QVERIFY(start(dir.path(), db, sa));
            mainForm *m = mainForm::instance();
            m->resize(1280, 900);
            m->show();
            m->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m));
            QWidget *s = sheettest::apriVoce(voce).value(0);
            QVERIFY(s);
            pompa();
            slxButton *b = famiglietest::bottone(s, bottone);
            QVERIFY2(b, qPrintable(bottone));
            if (auto *sb = qobject_cast<schedaBase *>(s))
                for (int t = 0; !b->isVisible() && t < sb->ts->count(); ++t) tab(sb->ts, t);
            QVERIFY(b->isVisible() && b->isEnabled());
            // Another program drops it.
            {
                Connection altro;
                QVERIFY(altro.open(db, false));
                QVERIFY(altro.exec("PRAGMA foreign_keys = OFF"));
                QVERIFY(altro.execScript(togli));
            }
            const QString testo = QStringLiteral("Il file %1 non è un archivio completo del programma: manca ").arg(QDir::toNativeSeparators(db));
            for (int volta = 1; volta <= 2; ++volta) {
                ScriptedMessages sm;
                ModuliMostrati mostrati;
                // Each box answered as the real one: a window of its own comes up and is made
                // active, the program's events running meanwhile.
                domande::comeVere();
                QTest::mouseClick(b, Qt::LeftButton);
                // Never shown without what it reads before it shows; closed, once the click
                // is over, without what it reads once shown.
                if (primaDiMostrare) QCOMPARE(mostrati.quanti, 0);
                for (moduleFrame *f : m->findChildren<moduleFrame *>()) QVERIFY(!f->isVisible());
                pompa();
                MsgService::setAnswerHook({});
                QStringList visti;
                for (const MsgRecord &r : sm.boxes()) visti << r.title + QStringLiteral(": ") + r.text;
                QVERIFY2(sm.boxes().size() == 1, qPrintable(visti.join(QStringLiteral(" | "))));
                const MsgRecord box = sm.boxes().first();
                QCOMPARE(box.title, titoloArchivioIncompleto());
                QCOMPARE(box.text, testo + manca + QStringLiteral(". Collegare un archivio completo (menu \"Utilità\", \"Collega archivi\")."));
                QCOMPARE(box.icon, vbCritical);
                // No module; the sheet as before, alone, taking input.
                QCOMPARE(modulo(), nullptr);
                QCOMPARE(m->formCaricati(), QList<QWidget *>{s});
                QVERIFY(s->isEnabled());
                QCOMPARE(formAttivo, 0);
                QVERIFY(b->isVisible() && b->isEnabled());
            }
        });
    }
};

QTEST_MAIN(tst_tabellaTolta)
#include "tst_tabellaTolta.moc"
