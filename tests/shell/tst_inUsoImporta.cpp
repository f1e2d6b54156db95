// "Importazione anagrafiche anno precedente" › "Importa" with a database file held by another
// program: last year's (its register read), or the current one (the copy's write lock at the
// start, the lock of its COMMIT at the end, taken by a program that reads the file while the
// firms are being copied). The box tells the file in use with "Riprova" and "Annulla";
// "Riprova", once the file is free, copies every firm (read back from Ditte, places
// renumbered); "Annulla" leaves the window as it was before the run, with no firm copied
// (the firms go together: none of a run that could not end), and "Importa" copies them once
// the file is free.
#include <QtTest>
#include <QDialog>
#include <memory>
#include "shellTest.h"
#include "fixture.h"
#include "appMain.h"
#include "mainForm.h"
#include "importAnag.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "fileSicuri.h"
#include "sqldb.h"
#include "slxText.h"
#include "slxButton.h"
#include "../sonde/occupante.h"

using namespace shelltest;

class TestInUsoImporta : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

    // The firms of the current register, in fiscal code order, with their places.
    QString ditte() const { return ditteConLuoghi(cur); }

private slots:
    void initTestCase() { shelltest::setUpCase(); }
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        cur = shelltest::makeCurrent(dir.path(), QStringLiteral("ACME SRL"));
        old = shelltest::makeCurrent(dir.path(), QStringLiteral("VECCHIA SRL"), QStringLiteral("Qub2025.db"));
        aggiungiDitte(old, {{"AAA", "GIA PRESENTE OLD", 58, 91},
                            {"BBB", "BETA SRL", 15, 146},
                            {"CCC", "GAMMA SRL", 90, 1},   // renumbered since: 113/1
                            {"DDD", "DELTA SRL", 66, 49}});
        aggiungiDitte(cur, {{"AAA", "GIA PRESENTE", 58, 91}});
        shelltest::writeIni(dir.path(), cur, old, 0);
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        shelltest::tearDown();
    }

    // Held: last year's file as "Importa" reads its register; the current file by a program
    // writing it when the copy starts, or by one that reads it from the moment the first firm
    // is copied (the COMMIT waits for its reads).
    void importaConArchivioInUso_data()
    {
        QTest::addColumn<int>("chi");   // 0 last year's, 1 the current one at the start, 2 at the end
        QTest::addColumn<int>("risposta");
        const char *nomi[] = {"last year's", "current, at the start", "current, at the end"};
        for (int chi : {0, 1, 2}) {
            QTest::addRow("%s, Riprova", nomi[chi]) << chi << int(vbRetry);
            QTest::addRow("%s, Annulla", nomi[chi]) << chi << int(vbCancel);
        }
    }
    void importaConArchivioInUso()
    {
        QFETCH(int, chi);
        QFETCH(int, risposta);
        ScriptedMessages msgs;
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(db->oldDbOpened());
        // The program's own waits, their pauses not slept: the lock found taken at once.
        PauseSqlite pause(PauseSqlite::Saltate);
        std::unique_ptr<Occupante> altro;
        Connection lettore;
        const auto libera = [&] {
            altro.reset();
            lettore.close();
        };
        int inUso = 0;
        QStringList estranei;
        if (chi == 0)
            fixture::rispondiInUso(old, risposta, libera, inUso, estranei);
        else
            fixture::rispondiInUso(cur, risposta, libera, inUso, estranei);
        QString dopo, subito, ancora, durante;
        bool letto = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f || !mostra(f)) return 0;
            // Another program that starts reading the file once the first firm is copied,
            // while the run lets events through.
            QTimer prende;
            prende.setInterval(0);
            QObject::connect(&prende, &QTimer::timeout, f, [&] {
                if (f->slt[1]->value().toLong() < 1) return;
                prende.stop();
                letto = lettore.open(cur, true) && lettore.exec("BEGIN") && !lettore.scalar("SELECT count(*) FROM Ditte").isNull();
                durante = ditte();
            });
            if (chi == 2) {
                prende.start();
            } else {
                altro = std::make_unique<Occupante>(chi == 0 ? old : cur);
                if (!altro->preso()) return 0;
            }
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Importa"
            dopo = statoImporta(f);
            if (risposta == vbCancel) {
                libera();                                   // the other program closed later
                subito = ditte();
                QTest::mouseClick(f->slb[0], Qt::LeftButton);
                ancora = statoImporta(f);
            }
            return 0;
        });
        mainForm::instance()->voce(QStringLiteral("smI"), 10)->trigger();
        QCOMPARE(inUso, 1);
        QCOMPARE(pause.millisecondi(), qint64(3000));
        QCOMPARE(estranei, QStringList());
        if (chi == 2) {
            QVERIFY(letto);
            QCOMPARE(durante, QStringLiteral("AAA:58/91"));   // nothing committed while the copy runs
        }
        if (risposta == vbRetry) {
            QCOMPARE(dopo, QStringLiteral("4 3 1 Chiudi Importa spento"));
        } else {
            QCOMPARE(dopo, QStringLiteral("0 0 0 Annulla Importa attivo fuoco su Importa"));
            QCOMPARE(subito, QStringLiteral("AAA:58/91"));   // not a firm copied
            QCOMPARE(ancora, QStringLiteral("4 3 1 Chiudi Importa spento"));
        }
        QCOMPARE(ditte(), QStringLiteral("AAA:58/91 BBB:15/146 CCC:113/1 DDD:66/49"));
    }
};

QTEST_MAIN(TestInUsoImporta)
#include "tst_inUsoImporta.moc"
