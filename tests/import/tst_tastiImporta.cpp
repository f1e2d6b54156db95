// "Importazione dati" with the keyboard and after the database was in use: once a file is
// chosen and passes the check, the focus is on "Avvia importazione", so Enter imports it (it
// never closes the window); a run the database in use by another program stopped midway
// ("... chiudere l'altro programma e riprovare") leaves "Avvia importazione" on, with the
// focus, for the same file: pressed again once the other program let the database go, it
// imports the declarations not yet imported, the others counted as present. The database
// held from the window's start: the check of the file chosen asks about the file in use.
#include <QtTest>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include "../sonde/occupante.h"
#include "domande.h"
#include "Importa.h"
#include "impTest.h"
#include "finestraImporta.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "fileSicuri.h"
#include "fixture.h"
#include "dbClass.h"
#include "modMain.h"
#include "slxButton.h"
#include "slxText.h"

class TestTastiImporta : public finestraimporta::Prova {
    Q_OBJECT
public:
    // The window shown and active, as the user has it: the keys go where its focus is.
    TestTastiImporta() : Prova(true) {}

private:
    // Enter where the keyboard sends it: the control with the focus.
    static void invio()
    {
        QWidget *w = QApplication::focusWidget();
        QVERIFY2(w, "no control has the focus");
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private slots:
    // The file chosen with the browse button: the check passes, the focus is on "Avvia
    // importazione", and Enter imports both declarations; the window stays.
    void invioImporta()
    {
        const QString file = dir + "/scelto.000";
        QVERIFY(QFile::copy(sorgenteFile, file));
        bool aperta = true;
        QWidget *fuoco = nullptr;
        qint64 importate = -1;
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            finestraimporta::scegli(f, msgs, file);
            QVERIFY(f->slb[1]->isEnabled());
            fuoco = QApplication::focusWidget();
            QCOMPARE(fuoco, static_cast<QWidget *>(f->slb[1]));
            invio();
            aperta = f->isVisible();
            importate = f->slt[2]->value().toLong();
            QCOMPARE(f->labFine->text(), QStringLiteral("Operazione terminata"));
            QCOMPARE(msgs.boxes().size(), 0);
        });
        QVERIFY(aperta);
        QCOMPARE(importate, 2);
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 2);
    }

    // A file the check refuses: the focus on the browse button, where Enter chooses another.
    void rifiutatoFuocoSulloSfoglia()
    {
        const QString file = dir + "/vuoto.000";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("non una dichiarazione\r\n");
        }
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            finestraimporta::scegli(f, msgs, file);
            QVERIFY(!f->slb[1]->isEnabled());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->slb[0]));
            // Enter there opens the file dialog again, proposing the file refused.
            msgs.fileName(QString());
            invio();
            QCOMPARE(msgs.log().last().kind, MsgRecord::OpenFile);
            QCOMPARE(msgs.log().last().dir, file);
            QVERIFY(f->isVisible());
        });
    }

    // The database taken by another program before the run (its first line) or right after
    // the first declaration was written: the run stops telling the file in use, with its
    // counts; "Avvia importazione" stays on, with the focus. The other program gone, Enter
    // imports what is not yet in, the declarations already written counted as present.
    void inUsoRiprova_data()
    {
        QTest::addColumn<int>("dopo");          // declarations written before the file is taken
        QTest::addColumn<int>("poiImportate");
        QTest::addColumn<int>("poiScartate");
        QTest::newRow("prima della prima") << 0 << 2 << 0;
        QTest::newRow("dopo la prima") << 1 << 1 << 1;
    }
    void inUsoRiprova()
    {
        QFETCH(int, dopo);
        QFETCH(int, poiImportate);
        QFETCH(int, poiScartate);
        const QString file = dir + "/scelto.000";
        QVERIFY(QFile::copy(sorgenteFile, file));
        QString dettaglio, fine, fuoco;
        qint64 primaImportate = -1, primaScartate = -1, importate = -1, scartate = -1;
        bool avviaAttivo = false;
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            finestraimporta::scegli(f, msgs, file);
            QVERIFY(f->slb[1]->isEnabled());
            // The other program takes the database now, or once the counter of the imported
            // declarations reads 1, before the next declaration is looked for.
            std::unique_ptr<Occupante> altro;
            if (dopo == 0) altro = std::make_unique<Occupante>(path);
            auto *contatore = qobject_cast<QLineEdit *>(f->slt[2]->Testo());
            QVERIFY(contatore);
            auto c = connect(contatore, &QLineEdit::textChanged, [&](const QString &t) {
                if (t == QString::number(dopo) && !altro) altro = std::make_unique<Occupante>(path);
            });
            invio();
            disconnect(c);
            QVERIFY(altro && altro->preso());
            primaImportate = f->slt[2]->value().toLong();
            primaScartate = f->slt[3]->value().toLong();
            dettaglio = f->labVer2->text();
            fine = f->labFine->text();
            avviaAttivo = f->slb[1]->isEnabled();
            fuoco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            altro.reset();
            // Again, with Enter where the focus is.
            invio();
            importate = f->slt[2]->value().toLong();
            scartate = f->slt[3]->value().toLong();
            QCOMPARE(f->labFine->text(), QStringLiteral("Operazione terminata"));
            // The fault of the run before is gone with it.
            QCOMPARE(f->labVer2->text(), QString());
            QVERIFY(!f->slb[1]->isEnabled());
            QCOMPARE(msgs.boxes().size(), 0);
        });
        QVERIFY2(dettaglio.contains(fileSicuri::messaggioFileInUso(path)), qPrintable(dettaglio));
        // Stopped before its first line, the run says the file in use, as it is: no line's fault.
        if (dopo == 0)
            QCOMPARE(dettaglio, fileSicuri::messaggioFileInUso(path) + QStringLiteral("\nNessuna dichiarazione del file è stata importata."));
        QCOMPARE(fine, QStringLiteral("Operazione interrotta"));
        QCOMPARE(primaImportate, qint64(dopo));
        QCOMPARE(primaScartate, 0);
        QVERIFY(avviaAttivo);
        QCOMPARE(fuoco, QStringLiteral("slb1"));
        QCOMPARE(importate, qint64(poiImportate));
        QCOMPARE(scartate, qint64(poiScartate));
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 2);
    }

    // The database held by another program once the window is open (the menu asks about a file
    // held before it opens anything): choosing the file, its check cannot read the database's
    // look-ups, and the box tells the file in use, titled
    // "File in uso", with "Riprova" and "Annulla". "Riprova", once the file is free, checks
    // the file, and Enter imports it. "Annulla" leaves the file not checked, saying that the
    // database is in use, "Avvia importazione" off; the file chosen again once the database
    // is free passes, and Enter imports it. No other box.
    void verificaConArchivioInUso_data() { fixture::righeRisposteInUso(); }
    void verificaConArchivioInUso()
    {
        QFETCH(int, risposta);
        const QString file = dir + "/scelto.000";
        QVERIFY(QFile::copy(sorgenteFile, file));
        std::unique_ptr<Occupante> altro;
        bool preso = false;
        QString esito, dettaglio, esitoPoi;
        bool avviaDopo = true;
        int inUso = 0;
        QStringList estranei;
        qint64 importate = -1;
        qint64 attesa = -1;
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            // The program's own wait, its pauses not slept: the other program's lock met at once.
            PauseSqlite pause(PauseSqlite::Saltate);
            altro = std::make_unique<Occupante>(path);
            preso = altro->preso();
            fixture::rispondiInUso(path, risposta, [&] { altro.reset(); }, inUso, estranei);
            finestraimporta::scegli(f, msgs, file);
            esito = f->labVer->text();
            dettaglio = f->labVer2->text();
            avviaDopo = f->slb[1]->isEnabled();
            if (risposta == vbCancel) {
                altro.reset();   // the other program closed later
                finestraimporta::scegli(f, msgs, file);
            }
            esitoPoi = f->labVer->text();
            invio();
            importate = f->slt[2]->value().toLong();
            MsgService::setAnswerHook({});
            attesa = pause.millisecondi();
        });
        QVERIFY(preso);
        QCOMPARE(inUso, 1);
        QCOMPARE(attesa, qint64(3000));
        QCOMPARE(estranei, QStringList());
        if (risposta == vbRetry) {
            QCOMPARE(esito, QStringLiteral("Il file selezionato è un'esportazione QUB."));
            QVERIFY(avviaDopo);
        } else {
            QCOMPARE(esito, QStringLiteral("Il file non può essere verificato."));
            QVERIFY2(dettaglio.endsWith(fileSicuri::messaggioFileInUso(path)), qPrintable(dettaglio));
            QVERIFY(!avviaDopo);
        }
        QCOMPARE(esitoPoi, QStringLiteral("Il file selezionato è un'esportazione QUB."));
        QCOMPARE(importate, 2);
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 2);
    }
};

QTEST_MAIN(TestTastiImporta)
#include "tst_tastiImporta.moc"
