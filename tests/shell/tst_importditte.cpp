// Import of firms from the previous year: the core loop and its window.
#include <QtTest>
#include <QDialog>
#include <functional>
#include "slxText.h"
#include "slxButton.h"
#include "slxLabel.h"
#include <QProgressBar>
#include "shellTest.h"
#include "fixture.h"
#include "importDitte.h"
#include "importAnag.h"
#include "arresto.h"
#include <csignal>
#include "comChanged.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "sqldb.h"
#include "localeinfo.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "fileSicuri.h"
#include "../sonde/occupante.h"

namespace {
// The previous year's register: 5 firms, one of them already in the current one, one
// with an empty code, one in a municipality renumbered since (90/1 -> 113/1).
void fillPrevious(const QString &old)
{
    Connection c;
    QVERIFY(c.open(old, false));
    const char *sql = "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) VALUES (?,?,?,?,?,?,?,?,?)";
    QVERIFY(c.exec(sql, {"AAA", "GIA PRESENTE OLD", 58, 91, "VIA A", "1", "00118", "06", "111"}));
    QVERIFY(c.exec(sql, {"BBB", "BETA SRL", 15, 146, "VIA B", Value(), "20121", Value(), Value()}));
    QVERIFY(c.exec(sql, {"CCC", "GAMMA SRL", 90, 1, "VIA C", "3", "07000", "079", "222"}));
    QVERIFY(c.exec(sql, {"D'ANGELO", "DELTA SNC", 66, 49, "VIA D", "4", "67100", Value(), Value()}));
    // An empty fiscal code as an old file may hold it (not Null: the column refuses Null).
    QVERIFY(c.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES ('', 'SENZA CODICE')"));
}
void fillCurrent(const QString &cur)
{
    Connection c;
    QVERIFY(c.open(cur, false));
    QVERIFY(c.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES (?, ?)", {"aaa", "GIA PRESENTE"}));
}
}

class TestImportDitte : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

    // The copy of the previous year's firms started with "Avvia" in its window, with
    // `durante` queued to run while the run lets events through; what the window shows
    // after it: the number of firms done and the caption of the second button.
    void copiaInterrotta(const std::function<void(importAnag *)> &durante, QString &done, QString &caption)
    {
        shelltest::writeIni(dir.path(), cur, old, 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f) return 0;
            QTimer::singleShot(0, f, [f, &durante] { durante(f); });
            shelltest::premi(f->slb[0]);
            done = f->slt[0]->Text();
            caption = f->slb[1]->Caption();
            return 0;
        });
        mainForm::instance()->voce("smI", 10)->trigger();
    }
private slots:
    void initTestCase()
    {
        shelltest::setUpCase();
    }
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        old = shelltest::makeCurrent(dir.path(), "VECCHIA SRL", "Qub2025.db");
        fillPrevious(old);
        fillCurrent(cur);
    }
    void cleanup()
    {
        shelltest::tearDown();
    }

    void coreLoopCountsAndTranslates()
    {
        Connection c, o;
        QVERIFY(c.open(cur, false));
        QVERIFY(o.open(old, true));
        comChanged cc(c);
        auto traduci = [&](const Value &p, const Value &m, const Value &cap) { return cc.find(p, m, cap); };
        QList<int> seen;
        ImportDitteRisultato r = importaAnagrafiche(c, o, traduci, [&](const ImportDitteContatori &k) { seen << k.elaborate; });
        QCOMPARE(r.esito, ImportDitteEsito::Completata);
        QCOMPARE(r.contatori.elaborate, 5);
        QCOMPARE(r.contatori.importate, 3);
        QCOMPARE(r.contatori.scartate(), 2);
        QCOMPARE(r.contatori.massimo, 5);
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5}));
        // The firm already present is left as it was.
        QCOMPARE(c.scalar("SELECT ragSoc FROM Ditte WHERE codFisc = 'AAA'").toString(), QStringLiteral("GIA PRESENTE"));
        // The renumbered municipality: new codes and postcode.
        QCOMPARE(c.scalar("SELECT prvIstat FROM Ditte WHERE codFisc = 'CCC'").toLong(), 113);
        QCOMPARE(c.scalar("SELECT comIstat FROM Ditte WHERE codFisc = 'CCC'").toLong(), 1);
        QCOMPARE(c.scalar("SELECT cap FROM Ditte WHERE codFisc = 'CCC'").toString(), QStringLiteral("07020"));
        QCOMPARE(c.scalar("SELECT telefono FROM Ditte WHERE codFisc = 'CCC'").toString(), QStringLiteral("222"));
        QCOMPARE(c.scalar("SELECT ragSoc FROM Ditte WHERE codFisc = ?", {"D'ANGELO"}).toString(), QStringLiteral("DELTA SNC"));
        // A second run imports nothing.
        r = importaAnagrafiche(c, o, traduci);
        QCOMPARE(r.contatori.elaborate, 5);
        QCOMPARE(r.contatori.importate, 0);
    }

    void stopKeepsWhatWasAdded()
    {
        Connection c, o;
        QVERIFY(c.open(cur, false));
        QVERIFY(o.open(old, true));
        int asked = 0;
        // Stop asked after the third row.
        ImportDitteRisultato r = importaAnagrafiche(c, o, {}, {}, [&] { return ++asked == 3; });
        QCOMPARE(r.esito, ImportDitteEsito::Interrotta);
        QCOMPARE(r.contatori.elaborate, 3);
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 1 + r.contatori.importate);
    }

    // A firm the database refuses ends the run with none of its firms written: the copy is
    // whole or nothing, the reason kept, no transaction left open.
    void aRefusedFirmLeavesNone()
    {
        Connection c, o;
        QVERIFY(c.open(cur, false));
        QVERIFY(o.open(old, true));
        QVERIFY(c.exec("CREATE TRIGGER blocca BEFORE INSERT ON Ditte WHEN NEW.codFisc = 'CCC' "
                       "BEGIN SELECT RAISE(ABORT, 'ditta rifiutata'); END"));
        const ImportDitteRisultato r = importaAnagrafiche(c, o, {});
        QCOMPARE(r.esito, ImportDitteEsito::ErroreScrittura);
        QVERIFY2((r.errore.message + r.errore.sqlite).contains("ditta rifiutata"), qPrintable(r.errore.message));
        QCOMPARE(r.contatori.importate, 0);
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.scalar("SELECT group_concat(codFisc) FROM Ditte").toString(), QStringLiteral("aaa"));
    }

    // Another program that reads the current file from the moment the first firm is copied
    // holds the lock the COMMIT needs: `riprova` is asked with the file in use, and its true,
    // once the reads are over, commits every firm of the run (the work kept, nothing read or
    // written twice).
    void commitInUseIsAskedAgain()
    {
        Connection c, o, lettore;
        QVERIFY(c.open(cur, false));
        QVERIFY(o.open(old, true));
        PauseSqlite pause(PauseSqlite::Saltate);   // the connection's own wait, its pauses not slept
        QList<int> elaborate;
        int domande = 0;
        const ImportDitteRisultato r = importaAnagrafiche(
            c, o, {},
            [&](const ImportDitteContatori &k) {
                elaborate << k.elaborate;
                if (k.importate == 1 && !lettore.isOpen()) {
                    QVERIFY(lettore.open(cur, true));
                    QVERIFY(lettore.exec("BEGIN"));
                    QCOMPARE(lettore.scalar("SELECT count(*) FROM Ditte").toLong(), 1);
                }
            },
            {},
            [&](const DbError &e) {
                ++domande;
                if (!fileSicuri::fileInUso(e)) return false;
                lettore.close();
                return true;
            });
        QCOMPARE(r.esito, ImportDitteEsito::Completata);
        QCOMPARE(domande, 1);
        QCOMPARE(pause.millisecondi(), qint64(3000));
        QCOMPARE(elaborate, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(r.contatori.importate, 3);
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 4);
        QVERIFY(!c.inTransaction());
    }

    void emptyPreviousRegister()
    {
        Connection c, o;
        QVERIFY(c.open(cur, false));
        QVERIFY(o.open(old, false));
        QVERIFY(o.exec("DELETE FROM Ditte"));
        const ImportDitteRisultato r = importaAnagrafiche(c, o, {});
        QCOMPARE(r.esito, ImportDitteEsito::RegistroVuoto);
        QCOMPARE(r.contatori.elaborate, 0);
    }

    // The previous register held by another program past the wait: a register that
    // could not be read, its reason kept (the file in use), nothing written; read again
    // once the file is free, the copy runs.
    void previousRegisterInUse()
    {
        Connection c, o;
        QVERIFY(c.open(cur, false));
        QVERIFY(o.open(old, true));
        {
            Occupante altro(old);
            QVERIFY(altro.preso());
            const ImportDitteRisultato r = importaAnagrafiche(c, o, {});
            QCOMPARE(r.esito, ImportDitteEsito::ErroreLettura);
            QVERIFY2(fileSicuri::fileInUso(r.errore), qPrintable(r.errore.message));
            QCOMPARE(r.errore.message, fileSicuri::messaggioFileInUso(old));
            QCOMPARE(r.contatori.elaborate, 0);
        }
        QCOMPARE(c.scalar("SELECT count(*) FROM Ditte").toLong(), 1);
        const ImportDitteRisultato r = importaAnagrafiche(c, o, {});
        QCOMPARE(r.esito, ImportDitteEsito::Completata);
        QCOMPARE(r.contatori.importate, 3);
    }

    void windowShowsCounters()
    {
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), cur, old, 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QVERIFY(m->voce("smI", 10)->isEnabled());
        QStringList texts, buttons;
        int maximum = 0, formId = 0;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f) return 0;
            formId = formCorrente;
            buttons << f->slb[1]->Caption();
            shelltest::premi(f->slb[0]);
            for (slxText *e : f->slt) texts << e->Text();
            maximum = f->pb->maximum();
            buttons << f->slb[1]->Caption();
            buttons << (f->slb[0]->isEnabled() ? "enabled" : "disabled");
            return 0;
        });
        m->voce("smI", 10)->trigger();
        QCOMPARE(formId, 106);
        QCOMPARE(texts, (QStringList{"5", "3", "2"}));
        QCOMPARE(maximum, 5);
        QCOMPARE(buttons, (QStringList{"Annulla", "Chiudi", "disabled"}));
        QCOMPARE(formCorrente, 100);
        QCOMPARE(db->qubCnn.scalar("SELECT prvIstat FROM Ditte WHERE codFisc = 'CCC'").toLong(), 113);
        QCOMPARE(msgs.boxes().size(), 0);
        // A second run copies nothing.
        texts.clear();
        buttons.clear();
        m->voce("smI", 10)->trigger();
        QCOMPARE(texts, (QStringList{"5", "0", "5"}));
    }

    // An empty previous register in the window: the message, then the done state.
    void windowWithEmptyPreviousRegister()
    {
        ScriptedMessages msgs;
        {
            Connection o;
            QVERIFY(o.open(old, false));
            QVERIFY(o.exec("DELETE FROM Ditte"));
        }
        shelltest::writeIni(dir.path(), cur, old, 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QStringList seen;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f) return 0;
            seen << f->windowTitle() << f->sll->Caption() << f->lbl[0]->Caption() << f->lbl[1]->Caption()
                 << f->lbl[2]->Caption() << f->slb[0]->Caption();
            shelltest::premi(f->slb[0]);
            seen << f->slb[1]->Caption() << (f->slb[0]->isEnabled() ? "enabled" : "disabled") << f->slt[0]->Text();
            return 0;
        });
        mainForm::instance()->voce("smI", 10)->trigger();
        QCOMPARE(seen, (QStringList{"Importazione anagrafiche anno precedente",
                                    "Questa procedura legge ed importa le anagrafiche delle ditte inserite durante il precedente esercizio",
                                    "Ditte elaborate:", "Ditte importate:", "Ditte scartate perché già presenti in archivio:",
                                    "Importa", "Chiudi", "disabled", "0"}));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Errore apertura database anagrafiche anno precedente"));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QCOMPARE(msgs.boxes()[0].title, qub->Caption());
        QCOMPARE(formCorrente, 100);
    }

    // Last year's file linked after "Procedo lo stesso?" or from the settings may lack what
    // the copy reads (a column of its register; the register itself): the run stops with
    // one box in Italian naming the file and what it lacks, nothing is copied, and the
    // program goes on.
    void previousRegisterShortOfWhatItReads_data()
    {
        QTest::addColumn<QString>("togli");
        QTest::addColumn<QString>("manca");
        QTest::newRow("a column") << "ALTER TABLE Ditte DROP COLUMN telefono" << "la colonna telefono della tabella Ditte";
        QTest::newRow("the register") << "DROP TABLE Ditte" << "la tabella Ditte";
    }
    void previousRegisterShortOfWhatItReads()
    {
        QFETCH(QString, togli);
        QFETCH(QString, manca);
        ScriptedMessages msgs;
        {
            Connection o;
            QVERIFY(o.open(old, false));
            QVERIFY(o.exec("PRAGMA foreign_keys = OFF"));
            QVERIFY(o.exec(togli));
        }
        shelltest::writeIni(dir.path(), cur, old, 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(db->oldDbOpened());
        bool aperta = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f) return 0;
            aperta = true;
            shelltest::premi(f->slb[0]);
            return 0;
        });
        mainForm::instance()->voce("smI", 10)->trigger();
        QVERIFY(aperta);
        QStringList testi;
        for (const MsgRecord &b : msgs.boxes()) testi << b.title + ": " + b.text;
        QVERIFY2(msgs.boxes().size() == 1, qPrintable(testi.join(" | ")));
        const QString testo = msgs.boxes()[0].text;
        QVERIFY2(testo.contains(QStringLiteral("Il file %1 non è un archivio completo del programma: manca %2.")
                                    .arg(QDir::toNativeSeparators(old), manca)),
                 qPrintable(testo));
        QVERIFY2(!testo.contains("SQLite") && !testo.contains("no such"), qPrintable(testo));
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Ditte").toLong(), 1);
        QCOMPARE(formCorrente, 100);
    }

    // Before a run Esc and "Annulla" close the window; nothing is copied.
    void closedBeforeARun_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Annulla") << false;
        QTest::newRow("Esc") << true;
    }
    void closedBeforeARun()
    {
        QFETCH(bool, byEsc);
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), cur, old, 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        bool closed = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f) return 0;
            f->show();
            if (byEsc) QTest::keyClick(f, Qt::Key_Escape);
            else shelltest::premi(f->slb[1]);
            closed = QTest::qWaitFor([f] { return !f->isVisible(); }, 2000);
            return 0;
        });
        mainForm::instance()->voce("smI", 10)->trigger();
        QVERIFY(closed);
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Ditte").toLong(), 1);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    void windowStopQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("processed");
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("yes stops") << vbYes << 1 << false;
        QTest::newRow("no goes on") << vbNo << 5 << false;
        QTest::newRow("esc, yes stops") << vbYes << 1 << true;
        QTest::newRow("esc, no goes on") << vbNo << 5 << true;
    }
    void windowStopQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, processed);
        QFETCH(bool, byEsc);
        ScriptedMessages msgs;
        msgs.answer(answer);
        QString done, caption;
        // "Interrompi" pressed, or Esc, while the run lets events through.
        copiaInterrotta([byEsc](importAnag *f) {
            if (byEsc) QTest::keyClick(f->slb[1], Qt::Key_Escape);
            else shelltest::premi(f->slb[1]);
        }, done, caption);
        QCOMPARE(done, QString::number(processed));
        QCOMPARE(caption, QStringLiteral("Chiudi"));   // the window stays open after the run
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Annullo importazione delle anagrafiche, sei sicuro?"));
        QCOMPARE(msgs.boxes()[0].style, vbYesNo + vbQuestion + vbDefaultButton2);
        QCOMPARE(msgs.beeps(), 1);
    }

    // Asked to end (the session closing: SIGTERM to the program) while the run goes on:
    // the run stops as "Interrompi" would, without a question, so that the program can
    // end as its close would. Last of the program: the request stays for the process.
    void askedToEndStopsWithoutAQuestion()
    {
        arresto::installa(arresto::Modo::Chiusura);
        ScriptedMessages msgs;
        QString done, caption;
        copiaInterrotta([](importAnag *) { ::raise(SIGTERM); }, done, caption);
        QVERIFY(arresto::richiesta());
        QCOMPARE(done, QStringLiteral("1"));
        QCOMPARE(caption, QStringLiteral("Chiudi"));
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(msgs.beeps(), 0);
    }
};

QTEST_MAIN(TestImportDitte)
#include "tst_importditte.moc"
