// The window "Informazioni sulle esportazioni effettuate", opened from the menu: the
// columns, the texts of each row, newest first, "Elimina" with its question, a delete
// the database refuses, Esc and "Chiudi".
#include <QtTest>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include "domande.h"
#include "appMain.h"
#include "appfolder.h"
#include "expList.h"
#include "expTest.h"
#include "exportInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "dbClass.h"
#include "modMain.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include <sqlite3.h>

// Drives the export log window through the running program, from the menu entry to the rows of
// expTab. Before each test function and each data row, init() makes a folder and a database, and
// cleanup() closes the program again. A test seeds the database, opens the window, acts on its
// list and buttons, then compares both the list and the table with what it expects. Message boxes
// are answered from the test, so an answer has to be in place before the click or trigger that
// raises the box.
class TestLista : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, path;

    // Writes the database path into the ini before Main() runs with the same folder, then looks
    // for the window among the loaded forms. It returns nullptr when Main() gives anything but -1
    // or when no such form is loaded, so callers check the pointer first. Rows meant to appear in
    // the list are inserted before this call.
    expList *apri()
    {
        const QString ini = dir + "/qub2026.ini";
        iniWrite(ini, "PATH", "Qub2025", path);
        if (Main({}, dir) != -1) return nullptr;
        mainForm::instance()->voce("sme", 0)->trigger();
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *l = qobject_cast<expList *>(w)) return l;
        return nullptr;
    }
    static QStringList riga(QTreeWidgetItem *it)
    {
        QStringList r;
        for (int c = 0; c < 5; ++c) r << it->text(c);
        return r;
    }
    // One string for each row, cells joined with '|', so that a single comparison covers texts,
    // order and number of rows.
    static QStringList righe(expList *l)
    {
        QStringList r;
        for (int i = 0; i < l->lv->topLevelItemCount(); ++i) r << riga(l->lv->topLevelItem(i)).join('|');
        return r;
    }

private slots:
    void initTestCase()
    {
        // Dates in the list are compared as text, such as 09/03/2026 08:00, so the formats must
        // not depend on the machine's settings.
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreEsportazione();
    }
    void init()
    {
        dir = tmp.path() + "/" + QString::number(QDateTime::currentMSecsSinceEpoch());
        QDir().mkpath(dir);
        path = et::makeDb(dir, "Qub2025.db");
        QVERIFY(!path.isEmpty());
        setProgramFolderOverride(dir);
    }
    void cleanup()
    {
        domande::chiudiProgramma(mainForm::instance());
        // No event loop is running between tests, and processEvents() alone would leave objects
        // passed to deleteLater() alive; the deferred deletes are therefore sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // This global outlives the windows, and righeEColonne() expects to find 12 in it after
        // opening the list; resetting it keeps one test's value out of the next.
        formCorrente = 0;
        setProgramFolderOverride(QString());
    }

    // Columns left to right, the texts of each kind of row, newest first, the key.
    void righeEColonne()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        // The three declarations cover the address cases: street with number, street alone, and a
        // number without a street, which must show no address at all.
        const qint64 conCivico = d.dichiarazione("01234567897", "ROSSI SRL", {{"Via", "VIA NAZIONALE"}, {"Civico", "10/A"}});
        const qint64 senzaCivico = d.dichiarazione("02345678901", "VERDI SRL", {{"Via", "VIA APPIA"}, {"Civico", Value()}});
        const qint64 senzaVia = d.dichiarazione("03456789012", "NERI SRL", {{"Via", Value()}, {"Civico", "3"}});
        // The dates go in as 7, 9, 8, 6 and 5 March, so neither insertion order nor its reverse
        // gives the expected newest-first list.
        d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))}, {"expSaID", conCivico}, {"expDic", 1}});
        d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 9), QTime(8, 0))}, {"expProv", 58}, {"expDic", 12}});
        d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 8), QTime(9, 30))}, {"expSaID", senzaCivico}, {"expDic", 1}});
        // No declaration has this saID: the export must still be listed, with name and address
        // blank, rather than drop out of the list.
        d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 6), QTime(23, 59))}, {"expSaID", 9999}, {"expDic", 1}});
        const qint64 ultimo =
            d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 5), QTime(7, 1))}, {"expSaID", senzaVia}, {"expDic", 1}});
        expList *l = apri();
        QVERIFY(l);
        QCOMPARE(formCorrente, 12);
        QCOMPARE(l->windowTitle(), QStringLiteral("Informazioni sulle esportazioni effettuate"));
        QStringList titoli;
        for (int c = 0; c < 5; ++c) titoli << l->lv->headerItem()->text(c);
        QCOMPARE(titoli, (QStringList{"Data", "Dich.", "Prov.", "Ragione sociale", "Via U.L."}));
        // A cell with nothing to show holds one space, not an empty string. Seconds are dropped:
        // 14:05:09 reads 14:05. Province 58 reads RM.
        QCOMPARE(righe(l), (QStringList{
                                "09/03/2026 08:00|12|RM| | ",
                                "08/03/2026 09:30|1| |VERDI SRL|VIA APPIA",
                                "07/03/2026 14:05|1| |ROSSI SRL|VIA NAZIONALE 10/A",
                                "06/03/2026 23:59|1| | | ",
                                "05/03/2026 07:01|1| |NERI SRL| ",
                            }));
        // The bottom row is the oldest export but the last one inserted, so its key can only match
        // if it is built from expID and not from the row's position.
        QCOMPARE(l->lv->topLevelItem(4)->data(0, Qt::UserRole).toString(), QStringLiteral("K%1").arg(ultimo));
        for (int c : {0, 1, 2}) QCOMPARE(Qt::Alignment(l->lv->topLevelItem(0)->textAlignment(c)), Qt::Alignment(Qt::AlignCenter));
        QVERIFY(l->slb[0]->isEnabled());
        QVERIFY(l->lv->currentItem());
        QVERIFY(!l->slb[0]->icon().isNull());
        QVERIFY(!l->slb[1]->icon().isNull());
        // The list fills the work area; name and address share the free width.
        QCoreApplication::processEvents();
        QCOMPARE(l->lv->columnWidth(3), l->lv->columnWidth(4));
        QVERIFY(l->lv->columnWidth(3) > 100);
        l->grab().save("/tmp/export2-log.png");
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // "Elimina": No leaves everything; Yes removes the selected row from the list and
    // the table, the declarations keep their ExpID; the last row disables the button.
    void elimina()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = d.dichiarazione("01234567897", "ROSSI SRL");
        const qint64 primo = d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 7), QTime(14, 5))}, {"expSaID", sa}, {"expDic", 1}});
        const qint64 secondo = d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 8), QTime(14, 5))}, {"expSaID", sa}, {"expDic", 1}});
        // The declaration points at the export about to be deleted, so the later check can show
        // that its ExpID survives the delete.
        QVERIFY(d.cn.exec("UPDATE SezAnag SET ExpID = ? WHERE saID = ?", {secondo, sa}));
        expList *l = apri();
        QVERIFY(l);
        QCOMPARE(l->lv->topLevelItemCount(), 2);
        // The top row is the newer export, secondo; primo has to survive the first delete.
        l->lv->setCurrentItem(l->lv->topLevelItem(0));

        msgs.answer(vbNo);
        l->slb[0]->click();
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord q = msgs.boxes().last();
        QCOMPARE(q.text, QStringLiteral("Elimino l'esportazione selezionata\r\nsei sicuro?"));
        QCOMPARE(q.buttons, vbYesNo);
        // The second button is No, so pressing Enter at the question deletes nothing.
        QCOMPARE(q.defaultButton, vbDefaultButton2);
        QCOMPARE(l->lv->topLevelItemCount(), 2);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 2);

        msgs.answer(vbYes);
        l->slb[0]->click();
        QCOMPARE(l->lv->topLevelItemCount(), 1);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab WHERE expID = ?", {secondo}).toLong(), 0);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab WHERE expID = ?", {primo}).toLong(), 1);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}).toLong(), secondo);
        // The remaining row must become current and selected by itself: the next click on the
        // button deletes it without the test selecting anything.
        QVERIFY(l->lv->currentItem());
        QVERIFY(l->lv->currentItem()->isSelected());
        QCOMPARE(l->lv->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("K%1").arg(primo));
        QVERIFY(l->slb[0]->isEnabled());

        msgs.answer(vbYes);
        l->slb[0]->click();
        QCOMPARE(l->lv->topLevelItemCount(), 0);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 0);
        QVERIFY(!l->slb[0]->isEnabled());
    }

    // The database refuses the delete: the error is shown and the row stays.
    void eliminaRifiutata()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 7), QTime(14, 5))}, {"expProv", 58}, {"expDic", 3}});
        // RAISE(ABORT) makes the DELETE statement fail with this text, which must reach the user
        // in the error box.
        QVERIFY(d.cn.exec("CREATE TRIGGER blocca BEFORE DELETE ON expTab BEGIN SELECT RAISE(ABORT, 'registro protetto'); END"));
        expList *l = apri();
        QVERIFY(l);
        msgs.answer(vbYes);
        l->slb[0]->click();
        // Two boxes: the question, answered Yes, and then the error.
        QCOMPARE(msgs.boxes().size(), 2);
        QVERIFY2(msgs.boxes().last().text.contains("registro protetto"), qPrintable(msgs.boxes().last().text));
        QCOMPARE(l->lv->topLevelItemCount(), 1);
        QVERIFY(l->slb[0]->isEnabled());
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 1);
    }

    // Another program writing the database when the list is opened: the box says the file
    // is in use, never an empty list; "Riprova" once it has let go shows the exports,
    // "Annulla" closes the window again.
    void archivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void archivioInUso()
    {
        QFETCH(int, risposta);
        ScriptedMessages msgs;
        {
            et::Db d(path);
            d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 7), QTime(14, 5))}, {"expProv", 58}, {"expDic", 3}});
        }
        // The steps of apri() are spelled out here because the lock has to be taken between them:
        // after Main() has started the program and before the menu entry reads the exports.
        iniWrite(dir + "/qub2026.ini", "PATH", "Qub2025", path);
        QCOMPARE(Main({}, dir), -1);
        PauseSqlite pause(PauseSqlite::Saltate);   // the program's own wait, its pauses not slept
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &altro), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the lock at once, without any write having to follow.
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Runs when the box asks for its answer. The lock is released before the answer is
        // returned, so a retry finds the database free; altro is then set to null so that a
        // further box would not close the connection twice.
        MsgService::setAnswerHook([&](const MsgRecord &) {
            if (altro) {
                sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(altro);
                altro = nullptr;
            }
            return risposta;
        });
        mainForm::instance()->voce("sme", 0)->trigger();
        // After "Annulla" the window may still be waiting for its deferred delete; it has to be
        // gone before the loaded forms are searched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 1);
        // The wait before the box adds up to three seconds, counted by pause instead of being
        // slept.
        QCOMPARE(pause.millisecondi(), qint64(3000));
        const MsgRecord box = msgs.boxes().first();
        QVERIFY2(box.text.contains("è in uso da un altro programma"), qPrintable(box.text));
        QCOMPARE(box.buttons, vbRetryCancel);
        QCOMPARE(box.title, QStringLiteral("File in uso"));
        expList *l = nullptr;
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *e = qobject_cast<expList *>(w)) l = e;
        if (risposta == vbRetry) {
            QVERIFY(l);
            QCOMPARE(righe(l), QStringList{"07/03/2026 14:05|3|RM| | "});
        } else {
            QVERIFY(!l);
            QVERIFY(mainForm::instance()->logo());
        }
    }

    // An empty log: an empty list, "Elimina" disabled; Esc and "Chiudi" close the
    // window and bring the home page back.
    void vuotaEChiusura_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Chiudi") << false;
        QTest::newRow("Esc") << true;
    }
    void vuotaEChiusura()
    {
        QFETCH(bool, esc);
        ScriptedMessages msgs;
        // QPointer turns null when the window is destroyed, so the check after closing tells a
        // deleted window from one merely hidden.
        QPointer<expList> l = apri();
        QVERIFY(l);
        QCOMPARE(l->lv->topLevelItemCount(), 0);
        QVERIFY(!l->slb[0]->isEnabled());
        if (esc) {
            // Sent straight to the window, so the test does not depend on which widget has the
            // keyboard focus.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(l, &k);
        } else {
            l->slb[1]->click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(l.isNull());
        QVERIFY(mainForm::instance()->logo());
        for (QWidget *w : mainForm::instance()->formCaricati()) QVERIFY(!qobject_cast<expList *>(w));
        // No empty frame stays behind in the work area.
        for (QMdiSubWindow *sub : mainForm::instance()->area()->subWindowList())
            QVERIFY(sub->windowTitle() != QStringLiteral("Informazioni sulle esportazioni effettuate"));
    }
};

// The windows need a QApplication, which QTEST_MAIN creates when Qt Widgets is in use.
QTEST_MAIN(TestLista)
#include "tst_lista.moc"
