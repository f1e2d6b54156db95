// A database file another program holds past the wait, met where the program opens its files:
// at the start (the current year's file, last year's) and in the linking window ("Collega").
// Each time the box tells the file in use with "Riprova" and "Annulla" ("Annulla" the
// default); "Riprova", once the other program has let the file go, goes on from there as if
// the file had been free: last year's user proposed by the registration with the copy of
// its firms, the current file opened with its user and declaration, last year's file linked.
// "Annulla" goes on without the file, as the program did before.
#include <QtTest>
#include <QCheckBox>
#include <QDialog>
#include <memory>
#include "shellTest.h"
#include "fixture.h"
#include "appMain.h"
#include "mainForm.h"
#include "Logo.h"
#include "Connetti.h"
#include "Registra.h"
#include "importAnag.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "inifile.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "fileSicuri.h"
#include "sqldb.h"
#include "slxText.h"
#include "slxButton.h"
#include "../sonde/occupante.h"

using namespace shelltest;

class TestInUsoAvvio : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

private slots:
    void initTestCase() { shelltest::setUpCase(); }
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        old = shelltest::makeCurrent(dir.path(), QStringLiteral("VECCHIA SRL"), QStringLiteral("Qub2025.db"));
        aggiungiDitte(old, {{"BBB", "BETA SRL", 58, 91}, {"CCC", "GAMMA SRL", 58, 91}});
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        shelltest::tearDown();
    }

    // A current database without a user, last year's held when the program starts.
    // "Riprova": the registration proposes last year's user with the offer of its firms;
    // the user ticks the offer, registers and closes, and the firms are copied. "Annulla":
    // an empty registration without the offer, last year's file not linked for this run.
    void annoPrecedenteAllAvvio_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void annoPrecedenteAllAvvio()
    {
        QFETCH(int, risposta);
        const bool riprova = risposta == vbRetry;
        cur = shelltest::makeCurrent(dir.path());
        shelltest::writeIni(dir.path(), cur, old);
        ScriptedMessages msgs;
        auto altro = std::make_unique<Occupante>(old);
        QVERIFY(altro->preso());
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(old, risposta, [&] { altro.reset(); }, inUso, estranei);
        QString nome = QStringLiteral("-");
        bool offerta = false, registraAttivo = false;
        QStringList contatori;
        int importazioni = 0;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) {
                if (!mostra(r)) return 0;
                nome = r->slt[1]->Text();
                offerta = r->chkImport->isVisible();
                registraAttivo = r->slb[0]->isEnabled();
                if (offerta && registraAttivo) {
                    QTest::mouseClick(r->chkImport, Qt::LeftButton);
                    QTest::mouseClick(r->slb[0], Qt::LeftButton);   // "Registra"
                }
                QTest::mouseClick(r->slb[1], Qt::LeftButton);       // "Chiudi"
                (void)QTest::qWaitFor([r] { return !r->isVisible(); });
            } else if (auto *f = qobject_cast<importAnag *>(d)) {
                ++importazioni;
                if (!mostra(f)) return 0;
                QTest::mouseClick(f->slb[0], Qt::LeftButton);       // "Importa"
                (void)QTest::qWaitFor([f] { return f->slb[1]->Caption() == QLatin1String("Chiudi"); });
                for (slxText *t : f->slt) contatori << t->Text();
                QTest::mouseClick(f->slb[1], Qt::LeftButton);       // "Chiudi"
            }
            return 0;
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(inUso, 1);
        QCOMPARE(estranei, QStringList());
        Connection c;
        QVERIFY(c.open(cur, true));
        if (riprova) {
            QVERIFY(db->oldDbOpened());
            QCOMPARE(nome, QStringLiteral("VECCHIA SRL"));
            QVERIFY(offerta);
            QVERIFY(registraAttivo);
            QCOMPARE(importazioni, 1);
            QCOMPARE(contatori, (QStringList{"2", "2", "0"}));
            QCOMPARE(c.scalar("SELECT ragSoc FROM Setup").toString(), QStringLiteral("VECCHIA SRL"));
            QCOMPARE(c.scalar("SELECT group_concat(ragSoc, ',') FROM (SELECT ragSoc FROM Ditte ORDER BY codFisc)").toString(),
                     QStringLiteral("BETA SRL,GAMMA SRL"));
            QCOMPARE(qub->Utente, QStringLiteral("VECCHIA SRL"));
            QVERIFY(mainForm::instance()->voce(QStringLiteral("smI"), 10)->isEnabled());
        } else {
            QVERIFY(!db->oldDbOpened());
            QCOMPARE(nome, QString());
            QVERIFY(!offerta);
            QVERIFY(!registraAttivo);
            QCOMPARE(importazioni, 0);
            QCOMPARE(c.scalar("SELECT count(*) FROM Setup").toLong(), 0);
            QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 0);
            // The link stays in the settings for the next start.
            shelltest::quit();
            QCOMPARE(iniRead(shelltest::iniPath(dir.path()), "PATH", "Qub2024"), old);
        }
    }

    // The current database held when the program starts: at its opening, at the tables read
    // with it, at the list of its tables, at the reading of its user. "Riprova" opens it as if it had been free: its user
    // on the home page, the declaration of the settings current, no other window.
    // "Annulla" goes on without it, and offers no other file.
    void correnteAllAvvio_data()
    {
        QTest::addColumn<QByteArray>("quando");   // the statement at which it is taken; "": before the start
        QTest::addColumn<int>("risposta");
        QTest::newRow("opening, Riprova") << QByteArray() << int(vbRetry);
        QTest::newRow("the tables read with it, Riprova") << QByteArray("SELECT * FROM Setup") << int(vbRetry);
        QTest::newRow("the user, Riprova") << QByteArray("SELECT RagSoc FROM Setup") << int(vbRetry);
        QTest::newRow("the list of tables, Riprova") << QByteArray("SELECT m.name, p.name, p.type FROM sqlite_master AS m") << int(vbRetry);
        QTest::newRow("opening, Annulla") << QByteArray() << int(vbCancel);
        QTest::newRow("the user, Annulla") << QByteArray("SELECT RagSoc FROM Setup") << int(vbCancel);
    }
    void correnteAllAvvio()
    {
        QFETCH(QByteArray, quando);
        QFETCH(int, risposta);
        cur = shelltest::makeCurrent(dir.path(), QStringLiteral("ACME SRL"));
        const int saID = shelltest::addDeclaration(cur);
        shelltest::writeIni(dir.path(), cur, QString(), saID);
        ScriptedMessages msgs;
        auto altro = std::make_unique<Occupante>(cur, quando);
        int inUso = 0;
        QStringList estranei, finestre;
        fixture::rispondiInUso(cur, risposta, [&] { altro.reset(); }, inUso, estranei);
        setModalRunner([&](QDialog *d) {
            finestre << d->windowTitle();
            return int(QDialog::Rejected);
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(inUso, 1);
        QCOMPARE(estranei, QStringList());
        QCOMPARE(finestre, QStringList());   // no linking window, no registration
        if (risposta == vbRetry) {
            QVERIFY(db->qubDbOpened());
            QCOMPARE(qub->Utente, QStringLiteral("ACME SRL"));
            QCOMPARE(qub->Sa1ID, saID);
            QVERIFY2(mainForm::instance()->panelText(2).startsWith(QStringLiteral("ROSSI SPA - U. L.: ")),
                     qPrintable(mainForm::instance()->panelText(2)));
            QVERIFY(mainForm::instance()->voce(QStringLiteral("mmUtil"))->isEnabled());
        } else {
            QVERIFY(altro->preso());
            // Opened, its user unread: no registration offered over it (seen above), and
            // only closing and help for this run; not opened, no other file offered.
            QCOMPARE(db->qubDbOpened(), !quando.isEmpty());
            QCOMPARE(db->qubDbFilename, cur);
            QVERIFY(qub->Utente.isEmpty());
            mainForm *m = mainForm::instance();
            if (quando.isEmpty()) {
                // No file open: of the menus that read it none, and "Collega archivi", to take
                // it once it is free; the status bar and the home page say so.
                QVERIFY(m->voce(QStringLiteral("mmUtil"))->isEnabled());
                QVERIFY(m->voce(QStringLiteral("smu"), 21)->isEnabled());
                for (const char *v : {"smu0", "smu10", "smu11", "smu20", "mmPrint", "sms0"})
                    QVERIFY2(!m->voce(QLatin1String(v))->isEnabled(), v);
                QCOMPARE(m->panelText(2), QStringLiteral("Nessun archivio collegato"));
                QVERIFY(m->logo()->labArchivio->isVisibleTo(m->logo()));
            } else {
                QVERIFY(!m->voce(QStringLiteral("mmUtil"))->isEnabled());
                QVERIFY(!m->logo()->labArchivio->isVisibleTo(m->logo()));
            }
            altro.reset();
            Connection c;
            QVERIFY(c.open(cur, true));
            QCOMPARE(c.scalar("SELECT ragSoc FROM Setup").toString(), QStringLiteral("ACME SRL"));
        }
    }

    // A window's opening with the current file held by another program: the program waits
    // for it as a save does (three seconds), with the waiting pointer meanwhile, then asks
    // "File in uso"; the pointer is the normal one again once the box is up.
    void aperturaConAttesa()
    {
        cur = shelltest::makeCurrent(dir.path(), QStringLiteral("ACME SRL"));
        shelltest::writeIni(dir.path(), cur, QString(), shelltest::addDeclaration(cur));
        ScriptedMessages msgs;
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(!QGuiApplication::overrideCursor());
        Occupante altro(cur);
        QVERIFY(altro.preso());
        QElapsedTimer tempo;
        qint64 attesa = -1;
        bool clessidra = false;
        QStringList estranei;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (!fixture::boxInUso(b, cur)) {
                estranei << b.title + QLatin1Char('|') + b.text;
                return 0;
            }
            attesa = tempo.elapsed();
            const QCursor *c = QGuiApplication::overrideCursor();
            clessidra = c && c->shape() == Qt::WaitCursor;
            return int(vbCancel);
        });
        tempo.start();
        mainForm::instance()->voce(QStringLiteral("sms"), 0)->trigger();   // SA1
        QCOMPARE(estranei, QStringList());
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(clessidra);
        QVERIFY2(attesa >= 2900, qPrintable(QString::number(attesa)));
        QCoreApplication::sendPostedEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // "Collega archivi" with last year's file chosen and held by another program. "Riprova"
    // links it: the copy of its firms is offered by the menu, the settings name it.
    // "Annulla" keeps the window open with nothing linked; closed, nothing changed.
    void collegaAnnoPrecedente_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void collegaAnnoPrecedente()
    {
        QFETCH(int, risposta);
        cur = shelltest::makeCurrent(dir.path(), QStringLiteral("ACME SRL"));
        shelltest::writeIni(dir.path(), cur);
        ScriptedMessages msgs;
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(!db->oldDbOpened());
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(old, risposta, [&] { altro.reset(); }, inUso, estranei);
        bool apertaDopo = false, collegata = false;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !mostra(c)) return int(QDialog::Rejected);
            msgs.fileName(old);
            QTest::mouseClick(c->slb[1], Qt::LeftButton);   // "Sfoglia" of last year's file
            if (c->percorso(1) != old) return int(QDialog::Rejected);
            altro = std::make_unique<Occupante>(old);
            if (!altro->preso()) return int(QDialog::Rejected);
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            apertaDopo = c->isVisible();
            collegata = c->Status;
            if (apertaDopo) {
                QTest::mouseClick(c->slb[3], Qt::LeftButton);   // "Annulla"
                (void)QTest::qWaitFor([c] { return !c->isVisible(); });
            }
            return c->result();
        });
        mainForm::instance()->voce(QStringLiteral("smu"), 21)->trigger();
        QCOMPARE(inUso, 1);
        QCOMPARE(estranei, QStringList());
        const QString ini = shelltest::iniPath(dir.path());
        if (risposta == vbRetry) {
            QVERIFY(!apertaDopo);
            QVERIFY(collegata);
            QVERIFY(db->oldDbOpened());
            QCOMPARE(db->oldDbFilename, old);
            QCOMPARE(iniRead(ini, "PATH", "Qub2024"), old);
            QVERIFY(mainForm::instance()->voce(QStringLiteral("smI"), 10)->isEnabled());
        } else {
            QVERIFY(apertaDopo);
            QVERIFY(!collegata);
            QVERIFY(!db->oldDbOpened());
            QVERIFY(db->oldDbFilename.isEmpty());
            QCOMPARE(iniRead(ini, "PATH", "Qub2024"), QString());
            QVERIFY(!mainForm::instance()->voce(QStringLiteral("smI"), 10)->isEnabled());
        }
        QVERIFY(db->qubDbOpened());
        QCOMPARE(qub->Utente, QStringLiteral("ACME SRL"));
    }

    // "Registra utente" with the current file held as the menu entry takes it for reading
    // (before anything opens), and the registration window held as it reads the stored user
    // (its own reading, which another program may meet after a box the road asked).
    // "Riprova": the user shown, nothing to save. "Annulla" at the menu's road: no window.
    // "Annulla" at the window's own reading: nothing known of the user, so nothing proposed
    // and no field takes an entry; the window only closes.
    void registrazioneDalMenu_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("dalMenu");
        QTest::newRow("menu, Riprova") << int(vbRetry) << true;
        QTest::newRow("menu, Annulla") << int(vbCancel) << true;
        QTest::newRow("window, Riprova") << int(vbRetry) << false;
        QTest::newRow("window, Annulla") << int(vbCancel) << false;
    }
    void registrazioneDalMenu()
    {
        QFETCH(int, risposta);
        QFETCH(bool, dalMenu);
        cur = shelltest::makeCurrent(dir.path(), QStringLiteral("ACME SRL"));
        shelltest::writeIni(dir.path(), cur, old);
        ScriptedMessages msgs;
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        PauseSqlite pause(PauseSqlite::Saltate);   // the program's own wait, its pauses not slept
        auto altro = std::make_unique<Occupante>(cur, dalMenu ? "SELECT count(*) FROM sqlite_master" : "SELECT rowid, * FROM Setup");
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(cur, risposta, [&] { altro.reset(); }, inUso, estranei);
        QString nome = QStringLiteral("-");
        bool campiAttivi = false, registraAttivo = true, offerta = true, chiusa = false;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r || !mostra(r)) return 0;
            nome = r->slt[1]->Text();
            campiAttivi = r->slt[1]->isEnabled();
            registraAttivo = r->slb[0]->isEnabled();
            offerta = r->chkImport->isVisible();
            QTest::mouseClick(r->slb[1], Qt::LeftButton);   // "Chiudi"
            chiusa = QTest::qWaitFor([r] { return !r->isVisible(); });
            return 0;
        });
        if (dalMenu) {
            mainForm::instance()->voce(QStringLiteral("smu"), 20)->trigger();
        } else {
            Registra r(mainForm::instance());
            eseguiModale(&r);
        }
        QVERIFY(altro == nullptr || altro->preso());
        QCOMPARE(inUso, 1);
        QCOMPARE(pause.millisecondi(), qint64(3000));
        QCOMPARE(estranei, QStringList());
        if (dalMenu && risposta == vbCancel) {
            // The window never opened.
            QVERIFY(!chiusa);
            QCOMPARE(nome, QStringLiteral("-"));
            QCOMPARE(qub->Utente, QStringLiteral("ACME SRL"));
            return;
        }
        QVERIFY(chiusa);
        QVERIFY(!offerta);
        QVERIFY(!registraAttivo);
        if (risposta == vbRetry) {
            QCOMPARE(nome, QStringLiteral("ACME SRL"));
            QVERIFY(campiAttivi);
        } else {
            QCOMPARE(nome, QString());
            QVERIFY(!campiAttivi);
        }
        QCOMPARE(qub->Utente, QStringLiteral("ACME SRL"));
        altro.reset();
        Connection c;
        QVERIFY(c.open(cur, true));
        QCOMPARE(c.scalar("SELECT group_concat(ragSoc) FROM Setup").toString(), QStringLiteral("ACME SRL"));
    }
};

QTEST_MAIN(TestInUsoAvvio)
#include "tst_inUsoAvvio.moc"
