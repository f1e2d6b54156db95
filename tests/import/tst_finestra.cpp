// "Importazione dati" as the user runs it from the menu: the first browse, the check
// of the chosen file, the notice, "Avvia importazione" with its counters and closing
// texts, a file changed or deleted after the check, Esc and the close box during a
// check or a run.
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>
#include <QElapsedTimer>
#include <sys/stat.h>
#include "domande.h"
#include "Importa.h"
#include "appMain.h"
#include "appfolder.h"
#include "impRighe.h"
#include "immagini.h"
#include "impTest.h"
#include "finestraImporta.h"
#include "importInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "msgservice.h"
#include "qubClass.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "sqldb.h"

class TestFinestra : public finestraimporta::Prova {
    Q_OBJECT

    static void sfoglia(Importa *f) { f->slb[0]->Click(); }

private slots:
    // A file whose declarations hold every record type, imported from the window: every
    // section's rows are written; the same file again discards both declarations.
    void ogniTipo()
    {
        const QString file = dir + "/ogni.000";
        QVERIFY(!ir::conOgniTipo(it::dbConDueDichiarazioni(dir, QStringLiteral("ogni.db")), file).isEmpty());
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            msgs.fileName(file);
            sfoglia(f);
            QCOMPARE(f->labVer->text(), QString::fromUtf8("Il file selezionato è un'esportazione QUB."));
            f->slb[1]->Click();
            QCOMPARE(f->labFine->text(), QString("Operazione terminata"));
            QCOMPARE(f->slt[2]->value().toLong(), 2);
            f->grab().save("/tmp/import-ogniTipo.png");
            // Again in the same opening: the look-ups already loaded, both discarded.
            msgs.fileName(file);
            sfoglia(f);
            f->slb[1]->Click();
            QCOMPARE(f->slt[2]->value().toLong(), 0);
            QCOMPARE(f->slt[3]->value().toLong(), 2);
        });
        for (const char *t : {"SezRif", "ModRif", "RecRif", "SezInt", "ModInt", "SezImb", "RecImb", "ModImb", "RecModImb",
                              "SezRaee", "RecRaee", "ModRaee", "RecModRaee", "SezVfu", "RecVfu", "ModVfu", "RecModVfu", "Ditte"})
            QVERIFY2(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))) > 0, t);
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 2);
        QCOMPARE(conta("SELECT COUNT(*) FROM ModVfu"), 24);
    }

    // The open dialog's default extension: "invio" finds invio.000. A pipe or a device
    // chosen as the file is refused at once with its reason, never waited on.
    void estensioneEFileNonOrdinari()
    {
        const QString file = dir + "/invio.000";
        QVERIFY(QFile::copy(sorgenteFile, file));
        const QString coda = dir + "/coda";
        QCOMPARE(::mkfifo(QFile::encodeName(coda).constData(), 0600), 0);
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            QVERIFY(QTest::qWaitForWindowExposed(f));
            msgs.fileName(dir + "/invio");
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(!msgs.log().isEmpty());
            QCOMPARE(msgs.log().last().defaultSuffix, QStringLiteral("000"));
            QCOMPARE(f->slt[0]->Text(), file);
            QCOMPARE(f->labVer->text(), QString::fromUtf8("Il file selezionato è un'esportazione QUB."));
            QVERIFY(f->slb[1]->isEnabled());
            for (const QString &p : {coda, QStringLiteral("/dev/zero")}) {
                QElapsedTimer t;
                t.start();
                msgs.fileName(p);
                QTest::mouseClick(f->slb[0], Qt::LeftButton);
                // An opening that waits on the input would never end: a hang, not a measure.
                QVERIFY(t.elapsed() < 30000);
                QCOMPARE(f->labVer->text(), QStringLiteral("Errore apertura file."));
                QVERIFY2(f->labVer2->text().contains(QStringLiteral("non è un file ordinario")), qPrintable(f->labVer2->text()));
                QVERIFY(!f->slb[1]->isEnabled());
            }
        });
    }

    void sceltaVerificaImportazione()
    {
        const QString file = dir + "/scelto.000";
        QVERIFY(QFile::copy(sorgenteFile, file));
        apri([&](Importa *f) {
            QCOMPARE(f->windowTitle(), QString("Importazione dati"));
            QCOMPARE(f->Frame1[0]->title(), QString("Selezione del file da importare (Qub2025.000)"));
            QVERIFY(QFileInfo(dir + "/Esportazioni").isDir());
            QVERIFY(!f->slb[1]->isEnabled());
            ScriptedMessages msgs;
            // Cancelled: no check.
            msgs.fileName(QString());
            sfoglia(f);
            MsgRecord r = msgs.log().last();
            QCOMPARE(r.kind, MsgRecord::OpenFile);
            QCOMPARE(r.title, QString("Apri file dichiarazioni Qub esportate"));
            QCOMPARE(QDir::cleanPath(r.dir), QDir::cleanPath(dir + "/Esportazioni/Qub2025.000"));
            QVERIFY(r.filter.contains("Tutti i files .000 (*.000)"));
            QCOMPARE(r.filterIndex, 2);   // that entry shown first
            QVERIFY(f->labVer->text().isEmpty());

            msgs.fileName(file);
            sfoglia(f);
            QCOMPARE(f->labVer->text(), QString::fromUtf8("Il file selezionato è un'esportazione QUB."));
            QCOMPARE(f->slt[0]->value().toString(), file);
            QCOMPARE(f->slt[1]->value().toLong(), 2);
            QVERIFY(f->slb[1]->isEnabled());
            QVERIFY(!f->labCheck->isVisible());
            QCOMPARE(msgs.boxes().size(), 0);

            f->slb[1]->Click();
            QCOMPARE(f->labFine->text(), QString("Operazione terminata"));
            QVERIFY(f->labFine->isVisible());
            QCOMPARE(f->slt[2]->value().toLong(), 2);
            QCOMPARE(f->slt[3]->value().toLong(), 0);
            QVERIFY(f->slxLabel1->isVisible());
            QVERIFY(!f->Frame1[4]->isVisible());
            QVERIFY(!f->slb[1]->isEnabled());
            QCOMPARE(f->slb[2]->Caption(), QString("Chiudi"));
            f->grab().save("/tmp/import-finestra.png");

            // The next browse proposes the file chosen before.
            msgs.fileName(QString());
            sfoglia(f);
            QCOMPARE(msgs.log().last().dir, file);
        });
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 2);
    }

    void avvisoControllo()
    {
        QList<QByteArray> r = it::righe(it::leggi(sorgenteFile));
        r[0].replace(461, 4, "9999");
        const QString file = dir + "/alterato.000";
        QVERIFY(it::scrivi(file, it::unisci(r)));
        QStringList avvisi;
        bool mostrato = false;
        bool avvertito = false, avviabile = false;
        setModalRunner([&](QDialog *d) -> int {
            if (auto *a = qobject_cast<ImportAlert *>(d)) {
                mostrato = true;
                avvisi << a->windowTitle() << a->Label1[0]->text();
                a->show();
                a->grab().save("/tmp/import-avviso.png");
                a->hide();
                return 0;
            }
            if (auto *f = qobject_cast<Importa *>(d)) {
                f->show();
                ScriptedMessages msgs;
                msgs.fileName(file);
                sfoglia(f);
                avvertito = f->labCheck->isVisible();
                avviabile = f->slb[1]->isEnabled();
                f->hide();
            }
            return 0;
        });
        mainForm::instance()->voce("smI0")->trigger();
        QVERIFY(mostrato);
        QVERIFY(avvertito);
        QVERIFY(avviabile);
        QCOMPARE(avvisi, QStringList({"Avviso", "ATTENZIONE:"}));
    }

    void fileCambiatoOCancellato()
    {
        const QString file = dir + "/scelto.000";
        QVERIFY(QFile::copy(sorgenteFile, file));
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            msgs.fileName(file);
            sfoglia(f);
            QVERIFY(f->slb[1]->isEnabled());
            it::scrivi(file, it::leggi(sorgenteFile) + "AA");
            f->slb[1]->Click();
            QCOMPARE(f->labVer->text(),
                     QString::fromUtf8("Il file selezionato è stato modificato dopo la verifica: ripetere la verifica."));
            QVERIFY(!f->slb[1]->isEnabled());

            QFile::remove(file);
            QVERIFY(QFile::copy(sorgenteFile, file));
            msgs.fileName(file);
            sfoglia(f);
            QVERIFY(f->slb[1]->isEnabled());
            QFile::remove(file);
            f->slb[1]->Click();
            QCOMPARE(f->labVer->text(), QString("Errore apertura file."));
            QVERIFY(!f->slb[1]->isEnabled());
        });
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 0);
    }

    // Esc during a run stops it and leaves the window open; browse is disabled meanwhile.
    void escDuranteImportazione()
    {
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            msgs.fileName(sorgenteFile);
            sfoglia(f);
            QVERIFY(f->slb[1]->isEnabled());
            bool sfogliaAttivo = true;
            QTimer::singleShot(0, f, [&] {
                sfogliaAttivo = f->slb[0]->isEnabled();
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(f, &esc);
            });
            f->slb[1]->Click();
            QVERIFY(!sfogliaAttivo);
            QCOMPARE(f->labFine->text(), QString("Operazione interrotta"));
            QVERIFY(f->isVisible());
            QVERIFY(!f->slxLabel1->isVisible());
            QCOMPARE(f->slt[2]->value().toLong(), 0);
            QVERIFY(f->slb[0]->isEnabled());
        });
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 0);
    }

    // Development mode: a drop checks the first file dropped (a folder starts nothing);
    // the first declaration imported becomes the current one once committed.
    void sviluppoRilascioEPrima()
    {
        sviluppo = true;
        apri([&](Importa *f) {
            f->rilascia({dir});
            QCOMPARE(f->slt[0]->value().toString(), dir);
            QVERIFY(f->labVer->text().isEmpty());
            f->rilascia({sorgenteFile, dir});
            QCOMPARE(f->labVer->text(), QString::fromUtf8("Il file selezionato è un'esportazione QUB."));
            f->slb[1]->Click();
            QCOMPARE(f->slt[2]->value().toLong(), 2);
        });
        sviluppo = false;
        QCOMPARE(qub->Sa1ID, 1);
        QCOMPARE(qub->CodiceFiscale, QString("01234567897"));
        QVERIFY(mainForm::instance()->panelText(2).startsWith("la prima dich importata ROSSI SRL  << "));
    }

    // The hint after an import names the yellow star of the list of declarations: the
    // star stands in the gap between the parentheses, wherever the hint's lines break.
    void stellaNelSuggerimento()
    {
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            msgs.fileName(sorgenteFile);
            sfoglia(f);
            f->slb[1]->Click();
            QVERIFY(f->slxLabel1->isVisible());
            QVERIFY(f->Image1->isVisible());
            const QRect stella = f->Image1->geometry();
            QVERIFY(stella.width() >= 8 && stella.height() >= 8);
            QVERIFY(fixture::quotaGialla(f->Image1->grab().toImage()) > 0.1);
            // The hint without the star: no stroke of its text where the star stands,
            // a stroke just left and just right of it (the two parentheses).
            f->Image1->hide();
            const QImage testo = f->slxLabel1->grab().toImage();
            f->Image1->show();
            const QColor inchiostro = f->slxLabel1->ForeColor();
            const auto tratti = [&](const QRect &r) {
                int n = 0;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        const QColor c = testo.pixelColor(x, y);
                        // The text's teal, also where its edges are smoothed.
                        if (c.green() - c.red() > 50 && c.blue() - c.red() > 50) ++n;
                    }
                return n;
            };
            QCOMPARE(inchiostro, QColor(0, 128, 128));
            QCOMPARE(tratti(stella), 0);
            QVERIFY(tratti(QRect(stella.left() - 6, stella.top(), 6, stella.height())) > 0);
            QVERIFY(tratti(QRect(stella.right() + 1, stella.top(), 6, stella.height())) > 0);
        });
    }

    // A run that imports nothing shows no hint, also after a run that imported: the
    // hint speaks of the run just ended.
    void suggerimentoSoloSeImportato()
    {
        apri([&](Importa *f) {
            QVERIFY(QTest::qWaitForWindowExposed(f));
            ScriptedMessages msgs;
            msgs.fileName(sorgenteFile);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(f->slb[1]->isEnabled());
            QTest::mouseClick(f->slb[1], Qt::LeftButton);
            QCOMPARE(f->slt[2]->value().toLong(), 2);
            QVERIFY(f->slxLabel1->isVisible());
            QVERIFY(!f->Frame1[4]->isVisible());

            // The same file again: every declaration already present.
            msgs.fileName(sorgenteFile);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(f->slb[1]->isEnabled());
            QTest::mouseClick(f->slb[1], Qt::LeftButton);
            QCOMPARE(f->labFine->text(), QString("Operazione terminata"));
            QCOMPARE(f->slt[2]->value().toLong(), 0);
            QCOMPARE(f->slt[3]->value().toLong(), 2);
            QVERIFY(!f->slxLabel1->isVisible());
            QVERIFY(f->Frame1[4]->isVisible());
            f->grab().save("/tmp/import-nessuna.png");
        });
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 2);
    }

    // A field the layout does not allow: the refusal with its line and code, and below
    // it the sentence that names the record, the field, the text and why, shown whole.
    void campoRifiutato()
    {
        QList<QByteArray> r = it::righe(it::leggi(sorgenteFile));
        int bb = -1;
        for (int i = 1; i < r.size() && bb < 0; ++i)
            if (r[i].startsWith("BB")) bb = i;
        QVERIFY(bb > 0);
        r[bb].replace(192, 11, "X007216,756");
        const QString file = dir + "/campo.000";
        QVERIFY(it::scrivi(file, it::unisci(r)));
        apri([&](Importa *f) {
            QVERIFY(QTest::qWaitForWindowExposed(f));
            ScriptedMessages msgs;
            msgs.fileName(file);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QCOMPARE(f->labVer->text(),
                     QString::fromUtf8("Il file selezionato NON è un'esportazione QUB (riga n. %1 codice 11)").arg(bb + 1));
            QCOMPARE(f->labVer2->text(),
                     QString::fromUtf8("Record BB, campo n. 16 (posizione 193, quantità del modulo): trovato \"X007216,756\": "
                                       "una quantità è scritta con sette cifre, la virgola e tre decimali."));
            QVERIFY(!f->slb[1]->isEnabled());
            QVERIFY(!f->labCheck->isVisible());
            // Every line of the sentence within the label, the label within its frame.
            QVERIFY(f->labVer2->heightForWidth(f->labVer2->width()) <= f->labVer2->height());
            QVERIFY(f->Frame1[3]->contentsRect().contains(f->labVer2->geometry()));
            f->grab().save("/tmp/import-campo.png");

            // The valid file next: one line again.
            msgs.fileName(sorgenteFile);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(f->slb[1]->isEnabled());
            QVERIFY(f->labVer2->text().isEmpty());
        });
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), 0);
    }

    // The run stopped by the database in use (another program writing it past the
    // wait): its message, which names the database's path and what was not imported, is
    // shown whole; the check's frame grows for it and the frames below it move down
    // within the window, the file's warning (a check value that does not match) below
    // the message. The next check of a file gives the window back its own size.
    void bloccoMostratoIntero_data()
    {
        QTest::addColumn<bool>("dopoLaPrima");   // the database taken once the first is in
        QTest::addColumn<bool>("alterato");      // the file's check value does not match
        QTest::newRow("after the first declaration") << true << false;
        QTest::newRow("from the start, check value altered") << false << true;
    }
    void bloccoMostratoIntero()
    {
        QFETCH(bool, dopoLaPrima);
        QFETCH(bool, alterato);
        QString file = sorgenteFile;
        if (alterato) {
            QList<QByteArray> r = it::righe(it::leggi(sorgenteFile));
            r[0].replace(461, 4, "9999");
            file = dir + "/alterato.000";
            QVERIFY(it::scrivi(file, it::unisci(r)));
        }
        apri([&](Importa *f) {
            QVERIFY(QTest::qWaitForWindowExposed(f));
            const QSize dimensione = f->size();
            ScriptedMessages msgs;
            msgs.fileName(file);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(f->slb[1]->isEnabled());
            QCOMPARE(f->labCheck->isVisible(), alterato);
            Connection altro;
            QVERIFY(altro.open(path, false));
            bool preso = false;
            auto prendi = [&] { preso = altro.exec("BEGIN IMMEDIATE"); };
            // Taken once the counter shows the first declaration imported: looked at each
            // time the run lets events through (once a line).
            QTimer guarda;
            if (dopoLaPrima) {
                connect(&guarda, &QTimer::timeout, f, [&] {
                    if (!preso && f->slt[2]->value().toLong() == 1) prendi();
                });
                guarda.start(0);
            } else {
                prendi();
            }
            const int y[3] = {f->Frame1[1]->y(), f->Frame1[4]->y(), f->Frame1[2]->y()};
            const int altezza = f->Frame1[3]->height();
            QTest::mouseClick(f->slb[1], Qt::LeftButton);
            guarda.stop();
            QVERIFY(preso);
            altro.rollback();
            QCOMPARE(f->labFine->text(), importa::msgInterrotta());
            QCOMPARE(f->slt[2]->value().toLong(), dopoLaPrima ? 1 : 0);
            const QString testo = f->labVer2->text();
            QVERIFY2(testo.contains(QString::fromUtf8("è in uso da un altro programma")) &&
                         testo.endsWith(dopoLaPrima ? QStringLiteral("e le successive non sono state importate.")
                                                    : QString::fromUtf8("Nessuna dichiarazione del file è stata importata.")),
                     qPrintable(testo));
            // Every line within the label, the label within its frame, the frames one
            // below the other within the window.
            QVERIFY(f->labVer2->heightForWidth(f->labVer2->width()) <= f->labVer2->height());
            QVERIFY(f->Frame1[3]->contentsRect().contains(f->labVer2->geometry()));
            QCOMPARE(f->labCheck->isVisible(), alterato);
            if (alterato) {
                QVERIFY(f->Frame1[3]->contentsRect().contains(f->labCheck->geometry()));
                QVERIFY(f->labCheck->y() >= f->labVer2->geometry().bottom());
            }
            QVERIFY(f->Frame1[3]->geometry().bottom() < f->Frame1[1]->y());
            const int crescita = f->Frame1[3]->height() - altezza;
            QCOMPARE(f->Frame1[1]->y(), y[0] + crescita);
            QCOMPARE(f->Frame1[4]->y(), y[1] + crescita);
            QCOMPARE(f->Frame1[2]->y(), y[2] + crescita);
            QCOMPARE(f->height(), dimensione.height() + crescita);
            QVERIFY(f->rect().contains(f->Frame1[2]->geometry()));
            f->grab().save("/tmp/import-blocco.png");

            // Checked again: the detail gone, the window as it opened.
            msgs.fileName(sorgenteFile);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(f->labVer2->text().isEmpty());
            QCOMPARE(f->size(), dimensione);
        });
        QCOMPARE(conta("SELECT COUNT(*) FROM SezAnag"), dopoLaPrima ? 1 : 0);
    }

    // Tab round the window: the boxes that show the file chosen and the counters take no
    // key and are no stop.
    void tabSenzaCaselleBloccate()
    {
        apri([&](Importa *f) {
            QVERIFY(QTest::qWaitForWindowExposed(f));
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            ScriptedMessages msgs;
            msgs.fileName(sorgenteFile);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY2(f->slb[1]->isEnabled(), qPrintable(f->labVer->text() + u' ' + f->labVer2->text()));
            QWidget *primo = QApplication::focusWidget();
            QVERIFY(primo && f->isAncestorOf(primo));
            QList<QWidget *> fermate;
            QWidget *w = primo;
            for (int passo = 0; passo < 30; ++passo) {
                QVERIFY(w && f->isAncestorOf(w));
                fermate << w;
                QTest::keyClick(w, Qt::Key_Tab);
                QCoreApplication::processEvents();
                w = QApplication::focusWidget();
                if (w == primo) break;
            }
            QCOMPARE(w, primo);
            for (slxText *t : f->slt) QVERIFY2(!fermate.contains(t->Testo()), qPrintable(t->objectName()));
            for (slxButton *b : f->slb) QVERIFY2(fermate.contains(b), qPrintable(b->objectName()));
        });
    }

    // The close box during a check: a stop request; the window closes when it ends.
    void chiusuraDuranteVerifica()
    {
        apri([&](Importa *f) {
            ScriptedMessages msgs;
            msgs.fileName(sorgenteFile);
            QTimer::singleShot(0, f, [&] { f->close(); });
            sfoglia(f);
            QVERIFY(!f->occupata());
            QVERIFY(!f->isVisible());
            QVERIFY(!f->slb[1]->isEnabled());
        });
    }
};

QTEST_MAIN(TestFinestra)
#include "tst_finestra.moc"
