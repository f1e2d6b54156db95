// The packaging sheet window: opening, typed and picked codes, Del, the save and its
// failure, the questions when closing and deleting, the modules and the tree docked
// below it.
#include <QtTest>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QPointer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include "imbTest.h"
#include "imbCore.h"
#include "sezImb.h"
#include "grigliaCodici.h"
#include "regoleFinestre.h"
#include "rifTree.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "msgservice.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "sheetDock.h"
#include "mainForm.h"

using namespace imbtest;

// Drives the packaging sheet window as a user would, with keys, clicks and scripted answers to its
// message boxes, then checks both the grids and the rows in a SQLite database. The tests share one
// database file and one running main window, and they keep apart by opening the sheet on a newly
// added declaration. Small helpers find a grid row by group and code, type into its editor and
// press Enter, so edits take the same path as real input. Expected questions must be scripted
// before the action that raises them. Whatever sheet a test leaves open is closed without saving
// before the next one starts.
class tst_sezimb : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Path of the one database that lives as long as the test object. Rows left by earlier tests
    // stay in it, so counts must be narrowed by saID or siID, or by a join that is empty whatever
    // the other tests stored.
    QString db_;

    // Reads the first value of a query as a whole number. It opens its own view of the file
    // through db_, so it sees what the sheet has really stored and not what its grids show.
    qint64 n(const QString &sql, const QList<Value> &p = {}) { return scalar(db_, sql, p).toLong(); }

    // A fresh declaration made current, and its sheet opened from the menu.
    sezImb *apriNuova()
    {
        // The declaration must be current before the sheet opens, because the sheet is found
        // through it. Tests also read qub->Sa1ID afterwards to look up the SezImb row that belongs
        // to this sheet.
        qub->Sa1ID = addDeclaration(db_);
        return apriStessa();
    }
    // Opens the sheet of whatever declaration is current, so after a close it shows what was
    // stored. The main window is activated because the key and focus tests need an active window;
    // the result of the wait is dropped, so a slow activation does not fail here. The pointer is
    // passed on unchecked.
    sezImb *apriStessa()
    {
        sezImb *s = apri();
        if (mainForm *m = mainForm::instance()) {
            m->activateWindow();
            (void)QTest::qWaitForWindowActive(m);
        }
        return s;
    }
    // Closes the sheet and drops its changes. An unchanged sheet asks nothing and the scripted No
    // is simply not used. The pointer must not be used after the call, since the window is
    // destroyed before it returns.
    static void chiudiSenzaSalvare(sezImb *s)
    {
        ScriptedMessages msg;
        msg.answer(vbNo);
        s->form()->closeFromCode();
        // Closing only queues the deletion of the window. Qt leaves such deferred deletions
        // waiting while no event loop returns, so they are delivered here by hand; otherwise the
        // old sheet would still exist when the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Finds the row of a code within one group; rows count from 1 and -1 means not found. Both the
    // group in rowID and the text in column 1 must match, because a code can stand in two groups
    // of the same grid: 150101 is listed in groups 1 and 2 of grid 0.
    static int riga(sezImb *s, int g, int gruppo, const QString &codice)
    {
        slxGrid *grid = s->slg[size_t(g)];
        for (int r = 1; r <= grid->Rows(); ++r)
            if (grid->rowID(r) == gruppo && grid->TextMatrix(r, 1).toString() == codice) return r;
        return -1;
    }
    // The row that takes a new code is found by its "[nuovo]" text. Its number moves down by one
    // with each code added above it, so ask again after an addition and do not keep the old
    // number.
    static int nuovo(sezImb *s, int gruppo) { return riga(s, imb::grigliaDi(gruppo), gruppo, griglia::testoNuovo); }
    // Types `testo` into the code cell of row r and presses Enter.
    static void digita(sezImb *s, int g, int r, const QString &testo)
    {
        slxGrid *grid = s->slg[size_t(g)];
        grid->setFocus();
        grid->setRow(r);
        grid->setCol(1);
        grid->setEditing(true);
        // A failed check inside a helper leaves only the helper, and the calling test runs on. The
        // test is still reported as failed, but checks that follow in the caller may then fail
        // only as a consequence.
        QVERIFY(grid->Editing());
        // The editor has to open empty although the cell shows "[nuovo]". If that text were
        // loaded, the typed code would be mixed with it and refused.
        QCOMPARE(qobject_cast<QLineEdit *>(grid->textEditor()->Testo())->text(), QString());
        QTest::keyClicks(grid->textEditor()->Testo(), testo);
        QTest::keyClick(grid->textEditor()->Testo(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Adds a code to a group (accepted without question).
    static void aggiungi(sezImb *s, int gruppo, const QString &codice)
    {
        // The Yes serves codes that raise the question about compatibility with packaging. For a
        // code accepted at once the answer stays unused, so callers need not know which kind they
        // add.
        ScriptedMessages msg;
        msg.answer(vbYes);
        digita(s, imb::grigliaDi(gruppo), nuovo(s, gruppo), codice);
        // The row is searched again after the entry, which proves that the code was taken into
        // this very group. The code is the failure text, because many tests call this helper.
        QVERIFY2(riga(s, imb::grigliaDi(gruppo), gruppo, codice) > 0, qPrintable(codice));
    }
    // Enters a quantity in row r through the cell editor.
    static void quantita(sezImb *s, int g, int r, const QString &q)
    {
        slxGrid *grid = s->slg[size_t(g)];
        grid->setFocus();
        grid->setRow(r);
        grid->setCol(3);
        grid->setEditing(true);
        QVERIFY(grid->Editing());
        // The cell already holds a number such as 0,000, so the old text is selected first and the
        // typed digits replace it. Quantities are typed with a decimal comma: "7,5" is read back
        // as 7.5.
        qobject_cast<QLineEdit *>(grid->textEditor()->Testo())->selectAll();
        QTest::keyClicks(grid->textEditor()->Testo(), q);
        QTest::keyClick(grid->textEditor()->Testo(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!grid->Editing());
    }
    // Presses Del on a cell of grid g, by default in the code column, the only one where an added
    // row can be removed. The tab is switched first so that the grid is the one shown. A caller
    // that expects the question must have scripted its answer.
    static void del(sezImb *s, int g, int r, int c = 1)
    {
        s->ts->setCurrentIndex(g);
        slxGrid *grid = s->slg[size_t(g)];
        grid->setRow(r);
        grid->setCol(c);
        QTest::keyClick(grid->cellArea(), Qt::Key_Delete);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        QVERIFY(start(dir_.path(), db_, addDeclaration(db_)));
        // One counter row, raised by triggers on inserts and updates of RecImb, shows how many
        // rows a save really wrote. Deletions are not counted. The triggers run for all the tests,
        // so a test that reads the counter must set it to 0 first.
        exec(db_, "CREATE TABLE conta (n INTEGER)");
        exec(db_, "INSERT INTO conta VALUES (0)");
        exec(db_, "CREATE TRIGGER contaAgg AFTER UPDATE ON RecImb BEGIN UPDATE conta SET n = n + 1; END");
        exec(db_, "CREATE TRIGGER contaIns AFTER INSERT ON RecImb BEGIN UPDATE conta SET n = n + 1; END");
    }
    void cleanupTestCase() { tearDown(); }
    // Runs after each test and each data row, also after a failed check that left the test early.
    // Without it a sheet still open would be found by the next opening, and its unsaved changes
    // would raise a question nobody had scripted.
    void cleanup()
    {
        // Whatever a test left open goes without questions.
        if (mainForm *m = mainForm::instance())
            for (QWidget *w : m->formCaricati())
                if (auto *s = qobject_cast<sezImb *>(w)) chiudiSenzaSalvare(s);
        // A test that stops while a module or the catalogue is docked leaves its code here, and
        // later tests compare this value with 0.
        formAttivo = 0;
    }

    // ---- opening -------------------------------------------------------------------------------
    void apertura()
    {
        sezImb *s = apriNuova();
        QVERIFY(s);
        QCOMPARE(formCorrente, 11);
        QCOMPARE(s->windowTitle(), QStringLiteral("Scheda IMB"));
        QCOMPARE(s->sll[0]->Caption(), QStringLiteral("Scheda IMB - Gestione rifiuti da imballaggio"));
        QCOMPARE(s->ts->count(), 4);
        const QStringList tabs{"Rifiuto ricevuto", "Rifiuto prodotto", "Destinazione del rifiuto", "Riepilogo attività"};
        for (int i = 0; i < 4; ++i) QCOMPARE(s->ts->tabText(i), tabs.at(i));
        slxGrid *g0 = s->slg[0];
        QCOMPARE(g0->TextMatrix(1, 2).toString(), QStringLiteral("Rifiuto ricevuto da superficie pubblica"));
        QCOMPARE(g0->rowID(1), 0);
        int titolo2 = -1;
        // Both groups share grid 0, so the second title is searched by its text from row 2 on. It
        // divides the grid: the row just above it must be the new-code row of group 1, and the
        // last row of the grid that of group 2.
        for (int r = 2; r <= g0->Rows(); ++r)
            if (g0->TextMatrix(r, 2).toString() == QStringLiteral("Rifiuto ricevuto da superficie privata")) titolo2 = r;
        QVERIFY(titolo2 > 0);
        QCOMPARE(g0->TextMatrix(titolo2 - 1, 1).toString(), griglia::testoNuovo);
        QCOMPARE(g0->TextMatrix(g0->Rows(), 1).toString(), griglia::testoNuovo);
        QCOMPARE(g0->rowID(titolo2 - 1), 1);
        // rowID carries the group a row belongs to, 1 or 2 in this grid, and 0 on a title. The
        // helpers rely on it to tell apart rows with the same text.
        QCOMPARE(g0->rowID(g0->Rows()), 2);
        // Listed rows at 0 Kg; the row without code shows no quantity.
        const int r = riga(s, 0, 1, "150102");
        QCOMPARE(g0->cellText(r, 3), QStringLiteral("0,000"));
        QCOMPARE(g0->cellText(r, 4), QStringLiteral("Kg"));
        QCOMPARE(g0->TextMatrix(5, 2).toString(), QStringLiteral("Altri imballaggi"));
        QCOMPARE(g0->cellText(5, 3), QString());
        // The title: bold, brown.
        g0->setRow(1);
        g0->setCol(2);
        QVERIFY(g0->cellFontBold());
        // The colour has red in its lowest byte: 0x004080 is red 0x80, green 0x40, blue 0, hence
        // brown. Read in the usual RGB order it would be a blue. The yellow 0x80FFFF below follows
        // the same order.
        QCOMPARE(g0->cellForeColor(), quint32(0x004080));
        // The new-code cell: yellow.
        g0->setRow(nuovo(s, 1));
        g0->setCol(1);
        QCOMPARE(g0->cellBackColor(), quint32(0x80FFFF));
        QCOMPARE(s->slg[1]->TextMatrix(riga(s, 1, 3, "150104-A"), 2).toString(), QStringLiteral("imballaggi metallici in alluminio"));
        // The current cell: the quantity of the first listed row.
        QCOMPARE(s->slg[1]->Row(), 2);
        QCOMPARE(s->slg[1]->Col(), 3);
        // Before the first save there is nothing stored to delete and no siID for modules to hang
        // on, and nothing has been changed yet, so only button 2 is usable.
        for (int b : {0, 1, 3, 4, 5, 6}) QVERIFY2(!s->slb[size_t(b)]->isEnabled(), qPrintable(QString::number(b)));
        QVERIFY(s->slb[2]->isEnabled());
        // "Moduli RT-IMB" on the first tab only.
        QVERIFY(!s->slb[3]->isHidden());
        for (int t : {1, 2, 3}) {
            s->ts->setCurrentIndex(t);
            QCOMPARE(s->tabCorrente(), t);
            QVERIFY(s->slb[3]->isHidden());
            QVERIFY(s->sllPan[size_t(t)]->isVisible());
        }
        s->ts->setCurrentIndex(0);
        QVERIFY(!s->slb[3]->isHidden());
        QVERIFY(!s->modificata());
    }

    // Opened from its menu and at each tab, the sheet has the focus on the first field of
    // the panel shown, never on "Elimina scheda" (a Space there asks nothing).
    void fuocoSulPrimoCampo()
    {
        sezImb *s = apriNuova();
        QVERIFY(s);
        ScriptedMessages msg;
        fuocoNeiPannelli(s, s->ts, s->sllPan);
        // The checks of the shared helper return only from the helper, so a failure in it has to
        // be asked for here to stop this test as well.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(msg.boxes().size(), 0);
    }

    // A value being typed (an entry field, a grid cell), then the sheet's close box and
    // Cancel: the focus is back where the user typed, and the next key goes on from
    // what was typed.
    void annullaRidaIlFuoco_data()
    {
        QTest::addColumn<bool>("cella");
        QTest::newRow("field") << false;
        QTest::newRow("grid cell") << true;
    }
    void annullaRidaIlFuoco()
    {
        QFETCH(bool, cella);
        sezImb *s = apriNuova();
        QVERIFY(s);
        QLineEdit *editor = nullptr;
        if (cella) {
            slxGrid *g = s->slg[0];
            g->setRow(riga(s, 0, 1, "150101"));
            g->setCol(3);
            g->cellArea()->setFocus();
            QVERIFY(QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 1000));
            // The key goes to the cells and not to an editor: the grid opens the editor itself and
            // must pass on the key that opened it, so the editor already holds "1".
            QTest::keyClick(g->cellArea(), '1');
            QVERIFY(g->Editing());
            editor = qobject_cast<QLineEdit *>(g->textEditor()->Testo());
        } else {
            QTest::mouseClick(s->ts, Qt::LeftButton, {}, s->ts->tabRect(2).center());
            editor = qobject_cast<QLineEdit *>(s->slt[0]->Testo());
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(8, editor->height() / 2));
            QTest::keyClicks(editor, "1");
        }
        QVERIFY(editor);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QCOMPARE(editor->text(), QStringLiteral("1"));
        ScriptedMessages msg;
        msg.answer(vbCancel);
        // A guarded pointer becomes null if the window is destroyed. If Cancel closed the sheet
        // after all, the check below would fail cleanly instead of touching freed memory.
        QPointer<sezImb> p(s);
        clicChiusura(qobject_cast<QMdiSubWindow *>(s->dock()->cornice()));
        if (QTest::currentTestFailed()) return;
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(msg.lastText(), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QVERIFY(p);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QCOMPARE(editor->text(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), '2');
        // "12" proves that the caret is still behind the "1". Had the focus come back with the
        // whole text selected, the key would have replaced it and left "2".
        QCOMPARE(editor->text(), QStringLiteral("12"));
        QCOMPARE(n("SELECT count(*) FROM SezImb WHERE saID = ?", {qub->Sa1ID}), 0);
    }

    // Opened from the menu, the sheet takes what the user types into its highlighted
    // cell at once.
    void digitaAllApertura()
    {
        sezImb *s = apriNuova();
        QVERIFY(s);
        slxGrid *g0 = s->slg[0];
        const int r0 = g0->Row();
        QCOMPARE(g0->TextMatrix(r0, 1).toString(), QStringLiteral("150101"));
        QCOMPARE(g0->Col(), 3);
        // A single digit typed right after the opening, with no click before it, must land in the
        // quantity of 150101. The grid shows it with three decimals, so 4 becomes "4,000".
        QCOMPARE(tastieraNellaCella(g0, QStringLiteral("4")), QStringLiteral("4,000"));
        QVERIFY(s->slb[0]->isEnabled());
        // Esc on the cells asks as "Chiudi" does; Annulla keeps the sheet and the value.
        QCOMPARE(esc(vbCancel), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        QVERIFY(s->isVisible());
        QCOMPARE(g0->cellText(r0, 3), QStringLiteral("4,000"));
    }

    // ---- saving ----------------------------------------------------------------------------------
    void salvaSenzaQuantita()
    {
        sezImb *s = apriNuova();
        s->segnaModifica();
        // salvaScheda returns true when the save failed, so the negated check means success. Here
        // the sheet row is written and gets its siID, while listed rows at 0 are not stored in
        // RecImb.
        QVERIFY(!s->salvaScheda());
        QVERIFY(s->siID() > 0);
        QCOMPARE(n("SELECT count(*) FROM SezImb WHERE saID = ?", {qub->Sa1ID}), 1);
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ?", {s->siID()}), 0);
        QVERIFY(!s->slb[0]->isEnabled());
        // With a siID in place the delete button and the four module buttons open up. The save
        // button goes back to disabled, as nothing is pending.
        for (int b : {1, 3, 4, 5, 6}) QVERIFY(s->slb[size_t(b)]->isEnabled());
    }

    // A full round trip: five quantities and a total are saved, read back through a newly opened
    // sheet, then changed one at a time. The steps build on each other, because later counts start
    // from the five rows stored first.
    void salvaRileggi()
    {
        sezImb *s = apriNuova();
        quantita(s, 0, riga(s, 0, 1, "150101"), "1");
        QVERIFY(s->modificata());
        quantita(s, 0, riga(s, 0, 1, "150102"), "2");
        quantita(s, 1, riga(s, 1, 3, "150104-A"), "5");
        quantita(s, 1, riga(s, 1, 3, "150104-C"), "6");
        aggiungi(s, 4, "170405");
        quantita(s, 1, riga(s, 1, 4, "170405"), "7,5");
        s->slt[0]->setValue(Value(::Currency::fromInt(4)));
        s->kgt[0]->setValue(Value(2));
        QVERIFY(!s->salvaScheda());
        const qint64 id = s->siID();
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ?", {id}), 5);
        // A stored quantity is the amount times 10000, so 5 becomes 50000. The suffix shown in the
        // grid is not part of the code: "150104-A" is stored as 150104 with allAcc 1, and
        // "150104-C" as the same code with allAcc 0.
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ? AND rifCod = '150104' AND allAcc = 1 AND Posizione = 3 AND qta = 50000", {id}), 1);
        QCOMPARE(n("SELECT umiTerzi FROM SezImb WHERE siID = ?", {id}), 2);
        chiudiSenzaSalvare(s);

        s = apriStessa();
        QCOMPARE(s->siID(), id);
        QCOMPARE(s->slg[1]->TextMatrix(riga(s, 1, 3, "150104-A"), 3).toCurrency(), ::Currency::fromInt(5));
        QCOMPARE(s->slg[1]->TextMatrix(riga(s, 1, 3, "150104-C"), 3).toCurrency(), ::Currency::fromInt(6));
        const int r170 = riga(s, 1, 4, "170405");
        // A "1" in column 0 marks a row added by the user, as opposed to one the sheet lists by
        // itself. Reloading must set it again, for it is what remains to show that the row can be
        // removed.
        QCOMPARE(s->slg[1]->TextMatrix(r170, 0).toString(), QStringLiteral("1"));
        QCOMPARE(s->slg[1]->TextMatrix(r170, 3).toCurrency(), ::Currency::fromDouble(7.5));
        QCOMPARE(s->slt[0]->value().toCurrency(), ::Currency::fromInt(4));
        QCOMPARE(s->kgt[0]->Value(), 2);
        // Unchanged: nothing written; the third stored row changed: one write.
        exec(db_, "UPDATE conta SET n = 0");
        // The sheet is marked as changed although no value differs, so the save runs in full. The
        // counter staying at 0 shows that stored rows are compared before writing.
        s->segnaModifica();
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT n FROM conta"), 0);
        quantita(s, 1, riga(s, 1, 3, "150104-A"), "8");
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT n FROM conta"), 1);
        // Rows set to 0: the listed one shows 0 again, the added one is gone.
        quantita(s, 0, riga(s, 0, 1, "150101"), "0");
        quantita(s, 1, riga(s, 1, 4, "170405"), "0");
        QVERIFY(!s->salvaScheda());
        // Of the five rows, 150101 and 170405 were set to 0 and their records deleted. The three
        // left are 150102 and the two rows of 150104.
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ?", {id}), 3);
        chiudiSenzaSalvare(s);
        s = apriStessa();
        QCOMPARE(s->slg[0]->TextMatrix(riga(s, 0, 1, "150101"), 3).toCurrency(), ::Currency());
        QCOMPARE(riga(s, 1, 4, "170405"), -1);
        // allAcc 0 reloads into "150104-C".
        exec(db_, "UPDATE RecImb SET allAcc = 0 WHERE siID = ? AND rifCod = '150104'", {id});
        chiudiSenzaSalvare(s);
        s = apriStessa();
        QCOMPARE(s->slg[1]->TextMatrix(riga(s, 1, 3, "150104-A"), 3).toCurrency(), ::Currency());
        // After the update both stored rows of 150104 have allAcc 0 and fall on the same grid row.
        // The value expected is the 8 of the former aluminium row, neither the 6 of the other row
        // nor their sum, 14.
        QCOMPARE(s->slg[1]->TextMatrix(riga(s, 1, 3, "150104-C"), 3).toCurrency(), ::Currency::fromInt(8));
    }

    // A row whose code is missing from the catalogue shows as an added row without
    // description and survives the save.
    void rigaNascosta()
    {
        qub->Sa1ID = addDeclaration(db_);
        exec(db_, "INSERT INTO SezImb (saID) VALUES (?)", {qub->Sa1ID});
        const qint64 id = n("SELECT max(siID) FROM SezImb");
        // Written straight into the table, because typing a code that the catalogue lacks would be
        // refused. Group 2 belongs to grid 0, and 40000 stands for a quantity of 4.
        exec(db_, "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '123456', 2, 0, 40000, 1)", {id});
        sezImb *s = apriStessa();
        const int r = riga(s, 0, 2, "123456");
        QVERIFY(r > 0);
        QCOMPARE(s->slg[0]->TextMatrix(r, 0).toString(), QStringLiteral("1"));
        QCOMPARE(s->slg[0]->TextMatrix(r, 2).toString(), QString());
        QCOMPARE(s->slg[0]->TextMatrix(r + 1, 1).toString(), griglia::testoNuovo);
        // Another row is changed so that the save has real work to do. The unknown code must come
        // through it with its quantity untouched.
        quantita(s, 0, riga(s, 0, 2, "150101"), "3");
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ? AND rifCod = '123456' AND qta = 40000", {id}), 1);
    }

    // ---- typed codes -------------------------------------------------------------------------------
    void codiciDigitati_data()
    {
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("accettato");
        const QString errato = QStringLiteral("Attenzione, codice rifiuto errato.");
        const QString presente = QStringLiteral("Attenzione, codice rifiuto già presente nella sezione.");
        // The message of the windows' rule the verification judges too (regoleFinestre.h).
        QCOMPARE(regole::messaggio(regole::Tabella::RecImb, "rifCod", regole::Prova::UnaVoltaNellaScheda), presente);
        const QString dom0 = QStringLiteral("Attenzione, è stato indicato un codice rifiuto ricevuto non compatibile con gli "
                                            "imballaggi.\r\rConfermi codice digitato?");
        const QString dom1 = QStringLiteral("Attenzione, è stato indicato un rifiuto prodotto con codice non compatibile\rcon i "
                                            "rifiuti derivanti dalla gestione degli imballaggi.\r\rConfermi codice digitato?");
        QTest::newRow("sconosciuto") << 1 << "999999" << 0 << errato << false;
        QTest::newRow("apice") << 2 << "15'01" << 0 << errato << false;
        // The plain code is refused in all four groups. In group 3 the grid shows only the
        // variants 150104-A and 150104-C, so the check cannot rest on comparing the typed text
        // with the text of the cells.
        for (int g = 1; g <= 4; ++g) QTest::addRow("150104 gruppo %d", g) << g << "150104" << 0 << presente << false;
        QTest::newRow("sopra la riga senza codice") << 1 << "150101" << 0 << presente << false;
        // These two cases go together. The test first adds 200101 to group 2, so typing it there
        // again is a duplicate, while group 1 of the same grid must still accept it: a code has to
        // be unique within its group only.
        QTest::newRow("aggiunto nel gruppo") << 2 << "200101" << 0 << presente << false;
        QTest::newRow("nell'altro gruppo") << 1 << "200101" << 0 << "" << true;
        // Code 160214 is known but raises a question, whose wording depends on the grid: groups 1
        // and 2 give the text on received waste, groups 3 and 4 the one on produced waste. No must
        // act as a refusal and Yes as an acceptance.
        QTest::newRow("griglia 0, No") << 1 << "160214" << int(vbNo) << dom0 << false;
        QTest::newRow("griglia 0, Sì") << 1 << "160214" << int(vbYes) << dom0 << true;
        QTest::newRow("griglia 1, No") << 4 << "160214" << int(vbNo) << dom1 << false;
        QTest::newRow("griglia 1, Sì") << 3 << "160214" << int(vbYes) << dom1 << true;
    }
    void codiciDigitati()
    {
        QFETCH(int, gruppo);
        QFETCH(QString, codice);
        QFETCH(int, risposta);
        QFETCH(QString, messaggio);
        QFETCH(bool, accettato);
        sezImb *s = apriNuova();
        aggiungi(s, 2, "200101");
        // Adding 200101 has marked the sheet as changed. The mark is cleared so that the checks
        // below tell only what the typed code did.
        s->form()->setModified(false);
        const int g = imb::grigliaDi(gruppo);
        slxGrid *grid = s->slg[size_t(g)];
        const int r = nuovo(s, gruppo);
        const int righe = grid->Rows();
        {
            ScriptedMessages msg;
            if (risposta) msg.answer(risposta);
            digita(s, g, r, codice);
            const QList<MsgRecord> box = msg.boxes();
            // (Without a real box the editor keeps the focus while the refusal is shown,
            // so the grid may check the refused text once more.)
            QCOMPARE(box.isEmpty(), messaggio.isEmpty());
            for (const MsgRecord &b : box) {
                QCOMPARE(b.text, messaggio);
                if (risposta) QCOMPARE(b.style, 292);
            }
        }
        if (accettato) {
            QVERIFY(!grid->Editing());
            QCOMPARE(grid->TextMatrix(r, 1).toString(), codice);
            QCOMPARE(grid->TextMatrix(r, 0).toString(), QStringLiteral("1"));
            QVERIFY(!grid->TextMatrix(r, 2).toString().isEmpty());
            QCOMPARE(grid->cellText(r, 3), QStringLiteral("0,000"));
            QCOMPARE(grid->cellText(r, 4), QStringLiteral("Kg"));
            // The code takes over the "[nuovo]" row itself, and a new one of the same group is
            // inserted right below. The grid therefore grows by exactly one row, and the cursor
            // stays on row r, moved on to the quantity.
            QCOMPARE(grid->TextMatrix(r + 1, 1).toString(), griglia::testoNuovo);
            QCOMPARE(grid->rowID(r + 1), gruppo);
            QCOMPARE(grid->Rows(), righe + 1);
            QCOMPARE(grid->Row(), r);
            QCOMPARE(grid->Col(), 3);
            QVERIFY(s->modificata());
            grid->setCol(1);
            QCOMPARE(grid->cellBackColor(), grid->BackColor());
        } else {
            // Refused: the row is still being edited, nothing changed.
            QVERIFY(grid->Editing());
            QCOMPARE(grid->Rows(), righe);
            QCOMPARE(grid->TextMatrix(r, 0).toString(), QString());
            QVERIFY(!s->modificata());
            // A refused code keeps the editor open. Emptying it and pressing Enter is the way out,
            // and it must close the editor whatever the reason of the refusal was.
            grid->textEditor()->setValue(Value());
            QTest::keyClick(grid->textEditor()->Testo(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(!grid->Editing());
        }
    }

    // An empty entry puts "[nuovo]" back with the INS hint.
    void codiceVuoto()
    {
        sezImb *s = apriNuova();
        const int r = nuovo(s, 1);
        {
            ScriptedMessages msg;
            digita(s, 0, r, QString());
            QVERIFY(msg.boxes().isEmpty());
        }
        QTRY_VERIFY(!s->slg[0]->Editing());
        QCOMPARE(s->slg[0]->TextMatrix(r, 1).toString(), griglia::testoNuovo);
        QTRY_COMPARE(s->sllRT->Caption(), QStringLiteral("Inserire codice rifiuto o tasto <INS> per lista rifiuti"));
        QCOMPARE(s->slg[0]->Row(), r);
        QCOMPARE(s->slg[0]->Col(), 1);
        QVERIFY(!s->modificata());
    }

    // Esc while a code is being typed on a "[nuovo]" row drops it, whatever it is: no
    // message, the editor closed, "[nuovo]" and the INS hint back, nothing changed; the
    // sheet saved stores no row of it.
    void escNelCodice_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::newRow("incompleto") << "17040";
        QTest::newRow("valido") << "150103";
    }
    void escNelCodice()
    {
        QFETCH(QString, codice);
        sezImb *s = apriNuova();
        slxGrid *g = s->slg[0];
        const int r = nuovo(s, 1);
        const int righe = g->Rows();
        s->activateWindow();
        g->setRow(r);
        g->setCol(1);
        g->cellArea()->setFocus();
        QVERIFY(QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 1000));
        ScriptedMessages msg;
        // The first key opens the editor, the others go into it.
        QTest::keyClick(g->cellArea(), codice.at(0).toLatin1());
        QVERIFY(g->Editing());
        // The first character has already gone in through the grid, so only the rest is typed: for
        // "17040" the grid gets "1" and the editor "7040".
        QTest::keyClicks(g->textEditor()->Testo(), codice.mid(1));
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(msg.boxes().size(), 0);
        QVERIFY(!g->Editing());
        QCOMPARE(g->Rows(), righe);
        QCOMPARE(g->TextMatrix(r, 1).toString(), griglia::testoNuovo);
        QCOMPARE(s->sllRT->Caption(), griglia::suggerimentoIns);
        QVERIFY(!s->modificata());
        // Marks the sheet as changed by hand so that the save button has something to do. The
        // SezImb row counted below proves that the save took place, which gives the absence of
        // RecImb rows its meaning.
        s->segnaModifica();
        QTest::mouseClick(s->slb[0], Qt::LeftButton);
        QVERIFY(!s->modificata());
        QCOMPARE(n("SELECT COUNT(*) FROM RecImb WHERE siID = (SELECT siID FROM SezImb WHERE saID = ?)", {Value(qub->Sa1ID)}), 0);
        QCOMPARE(n("SELECT COUNT(*) FROM SezImb WHERE saID = ?", {Value(qub->Sa1ID)}), 1);
    }

    // The hint follows the current cell: the INS hint on "[nuovo]", the removal hint on the code
    // of an added row, and nothing on a quantity or on a listed code. Moving only the column must
    // refresh it as well as moving the row.
    void suggerimenti()
    {
        sezImb *s = apriNuova();
        aggiungi(s, 1, "200101");
        slxGrid *g = s->slg[0];
        g->setRow(nuovo(s, 1));
        g->setCol(1);
        QCOMPARE(s->sllRT->Caption(), griglia::suggerimentoIns);
        g->setRow(riga(s, 0, 1, "200101"));
        QCOMPARE(s->sllRT->Caption(), QStringLiteral("Premere il tasto <CANC> per eliminare il rifiuto"));
        g->setCol(3);
        QCOMPARE(s->sllRT->Caption(), QString());
        g->setCol(1);
        g->setRow(riga(s, 0, 1, "150101"));
        QCOMPARE(s->sllRT->Caption(), QString());
    }

    // ---- removing ------------------------------------------------------------------------------------
    void rimozione()
    {
        sezImb *s = apriNuova();
        aggiungi(s, 1, "200101");
        slxGrid *g = s->slg[0];
        // Clears the mark left by the addition, so that modificata() can show the difference
        // between No, which changes nothing, and Yes.
        s->form()->setModified(false);
        const int righe = g->Rows();
        // Del elsewhere does nothing: a title, a listed row, a new-code row, another
        // column of an added row.
        {
            ScriptedMessages msg;
            del(s, 0, 1);
            del(s, 0, riga(s, 0, 1, "150101"));
            del(s, 0, nuovo(s, 1));
            del(s, 0, riga(s, 0, 1, "200101"), 3);
            QVERIFY(msg.boxes().isEmpty());
            QCOMPARE(g->Rows(), righe);
        }
        // No keeps the row; Yes removes it.
        {
            ScriptedMessages msg;
            msg.answer(vbNo);
            del(s, 0, riga(s, 0, 1, "200101"));
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Elimino rifiuto selezionato ed i relativi moduli,\r\nsei sicuro?"));
            QCOMPARE(g->Rows(), righe);
            QVERIFY(!s->modificata());
        }
        {
            ScriptedMessages msg;
            msg.answer(vbYes);
            del(s, 0, riga(s, 0, 1, "200101"));
            QCOMPARE(g->Rows(), righe - 1);
            QCOMPARE(riga(s, 0, 1, "200101"), -1);
            QVERIFY(s->modificata());
            // The removal touches only the grid for now. The code is remembered so that the next
            // save can delete its modules too.
            QCOMPARE(s->codiciRimossi(), QStringList{"200101"});
        }
    }

    // After a save the removed code's modules go, unless the code stands in another
    // group or was entered again; closing without saving deletes nothing.
    void rimozioneModuli()
    {
        sezImb *s = apriNuova();
        aggiungi(s, 1, "200101");
        aggiungi(s, 2, "200101");
        aggiungi(s, 1, "170405");
        aggiungi(s, 3, "150103");   // listed in group 4 only
        quantita(s, 0, riga(s, 0, 1, "200101"), "1");
        quantita(s, 0, riga(s, 0, 2, "200101"), "2");
        quantita(s, 0, riga(s, 0, 1, "170405"), "3");
        quantita(s, 1, riga(s, 1, 3, "150103"), "4");
        QVERIFY(!s->salvaScheda());
        const qint64 id = s->siID();
        for (const char *c : {"200101", "170405", "150103"}) {
            // Modules are written directly, one for each code, with a detail row each. The detail
            // rows let the test see later whether a deleted module takes its own rows along.
            exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod) VALUES (?, ?, 1)", {id, Value(c)});
            exec(db_, "INSERT INTO RecModImb (mbID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R13', 10000, 1)",
                 {n("SELECT max(mbID) FROM ModImb")});
        }
        auto moduli = [&](const char *c) { return n("SELECT count(*) FROM ModImb WHERE siID = ? AND rifCod = ?", {id, Value(c)}); };
        ScriptedMessages msg;
        msg.answer(vbYes).answer(vbYes).answer(vbYes);
        del(s, 0, riga(s, 0, 1, "200101"));    // still in group 2
        del(s, 0, riga(s, 0, 1, "170405"));    // entered again below
        del(s, 1, riga(s, 1, 3, "150103"));    // gone
        aggiungi(s, 1, "170405");
        // The row has left the grid but no save has run, so its module must still be there.
        // Deleting modules at the moment of the removal would make closing without saving
        // impossible to undo.
        QCOMPARE(moduli("150103"), 1);
        // Closing without saving deletes nothing.
        chiudiSenzaSalvare(s);
        QCOMPARE(moduli("150103"), 1);
        s = apriStessa();
        {
            ScriptedMessages m2;
            m2.answer(vbYes).answer(vbYes).answer(vbYes);
            del(s, 0, riga(s, 0, 1, "200101"));
            del(s, 0, riga(s, 0, 1, "170405"));
            del(s, 1, riga(s, 1, 3, "150103"));
        }
        aggiungi(s, 1, "170405");
        QVERIFY(!s->salvaScheda());
        // 200101 keeps its module because group 2 still holds it with a quantity, and 170405
        // because it was entered again before the save. 150103 loses its module although group 4
        // lists it, since a listed row at 0 does not count as holding the code.
        QCOMPARE(moduli("200101"), 1);
        QCOMPARE(moduli("170405"), 1);
        QCOMPARE(moduli("150103"), 0);
        // Looks over the whole table, not just this sheet: a detail row without its module would
        // be unreachable.
        QCOMPARE(n("SELECT count(*) FROM RecModImb WHERE mbID NOT IN (SELECT mbID FROM ModImb)"), 0);
        QVERIFY(s->codiciRimossi().isEmpty());
    }

    // ---- a failed save -----------------------------------------------------------------------------
    void salvaFallita()
    {
        sezImb *s = apriNuova();
        aggiungi(s, 1, "170405");
        quantita(s, 0, riga(s, 0, 1, "170405"), "2");
        QVERIFY(!s->salvaScheda());
        const qint64 id = s->siID();
        exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod) VALUES (?, '170405', 1)", {id});
        {
            ScriptedMessages msg;
            msg.answer(vbYes);
            del(s, 0, riga(s, 0, 1, "170405"));
        }
        quantita(s, 0, riga(s, 0, 1, "150101"), "3");
        // Makes the database refuse the deletion of modules, so the save breaks at a step that
        // only a removed code with a module reaches. By then the sheet has other changes to write,
        // which is what the test needs.
        exec(db_, "CREATE TRIGGER nega BEFORE DELETE ON ModImb BEGIN SELECT RAISE(ABORT, 'negato'); END");
        {
            ScriptedMessages msg;
            QVERIFY(s->salvaScheda());
            QCOMPARE(msg.boxes().size(), 1);   // the error box
            QCOMPARE(msg.boxes().at(0).icon, int(vbCritical));
        }
        QVERIFY(s->slb[0]->isEnabled());
        QCOMPARE(s->siID(), id);
        // The removed code must stay remembered after the failure. If the list were emptied, a
        // later successful save would delete the row and leave its module behind.
        QCOMPARE(s->codiciRimossi(), QStringList{"170405"});
        // One row, still 170405: the new quantity of 150101 was not stored and the removed row was
        // not deleted. A failed save must leave the tables as they were, all or nothing.
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ?", {id}), 1);
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ? AND rifCod = '170405'", {id}), 1);
        // The closing question: Yes and a refused save keep the window open.
        {
            ScriptedMessages msg;
            msg.answer(vbYes);
            QVERIFY(!s->form()->closeFromCode());
            // Two boxes, the closing question and then the error of the refused save.
            // closeFromCode returns false because the window stayed open.
            QCOMPARE(msg.boxes().size(), 2);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        }
        // With the trigger gone the same sheet can save without any new input, which shows that
        // the pending changes outlived both failures. The trigger also has to go because the tests
        // after this one use the same database.
        exec(db_, "DROP TRIGGER nega");
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT count(*) FROM ModImb WHERE siID = ?", {id}), 0);
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = ? AND rifCod = '170405'", {id}), 0);
    }

    // A failed read shows the error box, and the sheet does not open: never shown without
    // its rows, which a save would then store so. Readable again, it opens as stored.
    void letturaFallita()
    {
        qub->Sa1ID = addDeclaration(db_);
        exec(db_, "INSERT INTO SezImb (saID) VALUES (?)", {qub->Sa1ID});
        // Renaming the table makes the read of the rows fail while the SezImb row is still found.
        // The name has to be restored before any other sheet is opened, as the database is shared.
        exec(db_, "ALTER TABLE RecImb RENAME TO RecImbX");
        sezImb *s = nullptr;
        {
            ScriptedMessages msg;
            s = apriStessa();
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).icon, int(vbCritical));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The deferred deletion has to be delivered first, otherwise a window already given up
        // could still be among the loaded forms. No sheet may remain there, not even a hidden one.
        for (QWidget *w : mainForm::instance()->formCaricati()) QVERIFY(!qobject_cast<sezImb *>(w));
        exec(db_, "ALTER TABLE RecImbX RENAME TO RecImb");
        s = apriStessa();
        QVERIFY(s);
        QVERIFY(s->siID() > 0);
    }

    // ---- closing and deleting ------------------------------------------------------------------------
    void chiusura()
    {
        sezImb *s = apriNuova();
        // Unchanged: no question.
        {
            ScriptedMessages msg;
            QVERIFY(s->form()->closeFromCode());
            QVERIFY(msg.boxes().isEmpty());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A quantity typed and not yet committed: the question comes; Cancel keeps the
        // window, No closes without saving.
        s = apriNuova();
        s->ts->setCurrentIndex(2);
        QVERIFY(QTest::qWaitFor([s] { return s->slt[0]->Testo()->hasFocus(); }, 2000));
        QTest::keyClicks(s->slt[0]->Testo(), "12");
        // The text is still only in the field and has not reached the sheet, so a closing check
        // based on this flag alone would lose it. Closing must first take in what is being typed,
        // which is why the flag is set after Cancel.
        QVERIFY(!s->modificata());
        {
            ScriptedMessages msg;
            msg.answer(vbCancel);
            QVERIFY(!s->form()->closeFromCode());
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        }
        QVERIFY(s->modificata());
        // Yes saves and closes.
        {
            ScriptedMessages msg;
            msg.answer(vbYes);
            QVERIFY(s->form()->closeFromCode());
        }
        // Read through n the total comes back as 12, whereas conditions written inside the SQL on
        // RecImb.qta compare the scaled number, such as 50000 for 5.
        QCOMPARE(n("SELECT qtaTerzi FROM SezImb WHERE saID = ?", {qub->Sa1ID}), 12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A code typed in a grid and not committed: the question comes too.
        s = apriStessa();
        slxGrid *g = s->slg[0];
        g->setFocus();
        g->setRow(nuovo(s, 1));
        g->setCol(1);
        g->setEditing(true);
        QTest::keyClicks(g->textEditor()->Testo(), "200101");
        {
            ScriptedMessages msg;
            msg.answer(vbNo);
            QVERIFY(s->form()->closeFromCode());
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(n("SELECT count(*) FROM RecImb WHERE siID = (SELECT siID FROM SezImb WHERE saID = ?)", {qub->Sa1ID}), 0);
        // A wrong code in the editor: the question first; Yes checks it (its message, the
        // window stays with the cell being typed); No closes the window.
        s = apriStessa();
        QPointer<sezImb> p(s);
        g = s->slg[0];
        g->setFocus();
        g->setRow(nuovo(s, 1));
        g->setCol(1);
        g->setEditing(true);
        QTest::keyClicks(g->textEditor()->Testo(), "999999");
        {
            ScriptedMessages msg;
            // The Yes answers the closing question and the OK the message on the wrong code. The
            // save is abandoned there, so the cell is still being edited and the sheet can be
            // closed again with No, scripted just below.
            msg.answer(vbYes).answer(vbOK);
            QVERIFY(!s->form()->closeFromCode());
            QCOMPARE(msg.boxes().size(), 2);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
            QCOMPARE(msg.boxes().at(1).text, QStringLiteral("Attenzione, codice rifiuto errato."));
            QVERIFY(p);
            QVERIFY(g->Editing());
            msg.answer(vbNo);
            QVERIFY(s->form()->closeFromCode());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
    }

    // Deleting the sheet must also remove its rows, its modules and their details. The test stores
    // one of each, leaves a change pending and tries No before Yes, as No must keep the window.
    void eliminaScheda()
    {
        sezImb *s = apriNuova();
        quantita(s, 0, riga(s, 0, 1, "150101"), "1");
        QVERIFY(!s->salvaScheda());
        const qint64 id = s->siID();
        exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod) VALUES (?, '150101', 4)", {id});
        exec(db_, "INSERT INTO RecModImb (mbID, Posizione, Codice) VALUES (?, 1, 'R13')", {n("SELECT max(mbID) FROM ModImb")});
        quantita(s, 0, riga(s, 0, 1, "150102"), "2");   // pending: no question after the delete
        QPointer<sezImb> p(s);
        {
            ScriptedMessages msg;
            msg.answer(vbNo);
            s->comando(1);
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Elimino Scheda IMB e relativi moduli\r\nsei sicuro?"));
            QVERIFY(p);
        }
        {
            ScriptedMessages msg;
            msg.answer(vbYes);
            s->comando(1);
            // One box only: the quantity of 150102 is still unsaved, but asking to save a sheet
            // that has just been deleted would make no sense and could store it again.
            QCOMPARE(msg.boxes().size(), 1);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
        // A table name cannot be bound as a parameter, so it is put into the text, while the siID
        // is still passed as a value.
        for (const char *t : {"SezImb", "RecImb", "ModImb"})
            QCOMPARE(n(QStringLiteral("SELECT count(*) FROM %1 WHERE siID = ?").arg(QLatin1String(t)), {id}), 0);
        QCOMPARE(n("SELECT count(*) FROM RecModImb WHERE mbID NOT IN (SELECT mbID FROM ModImb)"), 0);
    }

    // ---- modules and tree ----------------------------------------------------------------------------
    void moduli_data()
    {
        QTest::addColumn<int>("bottone");
        QTest::addColumn<int>("codice");
        QTest::newRow("RT") << 3 << 41;
        QTest::newRow("DR") << 4 << 42;
        QTest::newRow("TE") << 5 << 43;
        QTest::newRow("MG") << 6 << 44;
    }
    void moduli()
    {
        QFETCH(int, bottone);
        QFETCH(int, codice);
        // Static, so that the function registered below can write to them without capturing
        // anything. It records the globals at the moment the module is created, which is when a
        // module would read them.
        static int visto[3];
        // It outlives a single data row, so the check that no module has opened yet also needs the
        // widget of the row before to be destroyed. The guarded pointer turns null by itself when
        // that happens.
        static QPointer<QWidget> figlio;
        // The same function is registered under all four codes, so the code recorded by it tells
        // which module the button asked for, and a wrong button would still open something and be
        // noticed.
        for (int c = 41; c <= 44; ++c)
            sheetDock::registraModulo(QStringLiteral("IMB"), c, [](sheetDock &d, int) -> QWidget * {
                visto[0] = formAttivo;
                visto[1] = idScheda;
                visto[2] = tipoScheda;
                auto *w = new QWidget;
                w->setAttribute(Qt::WA_DeleteOnClose);
                if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
                d.colloca(w);
                figlio = w;
                return w;
            });
        // A value the sheet has no reason to set. Finding it unchanged when the module opens shows
        // that the sheet leaves this global alone.
        tipoScheda = 77;
        sezImb *s = apriNuova();
        s->comando(bottone);
        QVERIFY(!figlio);     // disabled until the first save
        s->segnaModifica();
        QVERIFY(!s->salvaScheda());
        quantita(s, 0, riga(s, 0, 1, "150101"), "3");   // unsaved: kept while the module is open
        const int alta = s->dock()->cornice()->height();
        s->comando(bottone);
        QVERIFY(figlio);
        QCOMPARE(visto[0], codice);
        QCOMPARE(visto[1], int(s->siID()));
        QCOMPARE(visto[2], 77);     // the sheet publishes no kind
        QCOMPARE(formAttivo, codice);
        QVERIFY(s->dock()->ridotta());
        QVERIFY(s->dock()->cornice()->height() < alta);
        QVERIFY(!s->isEnabled());
        // The plain widget has no code to report its closing, so the test tells the dock itself
        // that the child is gone and then has the sheet put back to its full size.
        figlio->close();
        s->dock()->figlioChiuso(true);
        s->dock()->ripristina();
        QCoreApplication::processEvents();
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->dock()->cornice()->isEnabled());
        QVERIFY(!s->dock()->ridotta());
        QVERIFY(s->slb[0]->isEnabled());
        // The 3 was typed before the module opened and never saved. Shrinking, disabling and
        // restoring the sheet must not reload its grids.
        QCOMPARE(s->slg[0]->TextMatrix(riga(s, 0, 1, "150101"), 3).toCurrency(), ::Currency::fromInt(3));
        // The registrations are global. Left in place, they would make later tests open these
        // plain widgets as modules.
        sheetDock::cancellaModuli();
        chiudiSenzaSalvare(s);
    }

    // Ins on "[nuovo]" opens the catalogue (90); a pick goes through the checks at once.
    void albero()
    {
        sezImb *s = apriNuova();
        slxGrid *g = s->slg[0];
        // Ins elsewhere does nothing.
        g->setFocus();
        g->setRow(riga(s, 0, 1, "150101"));
        g->setCol(1);
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        QCOMPARE(formAttivo, 0);
        const int r = nuovo(s, 2);
        g->setRow(r);
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        QCOMPARE(formAttivo, 90);
        QVERIFY(s->dock()->ridotta());
        rifTree *t = qobject_cast<rifTree *>(s->dock()->figlio());
        QVERIFY(t);
        // Catalogue nodes are found by "K" followed by the code. Selecting the node, clicking it
        // and choosing it are the steps a user would take, and the choice then goes through the
        // same checks as a typed code.
        t->tv->setCurrentItem(t->nodo(QStringLiteral("K200101")));
        t->nodoClic(t->tv->currentItem());
        t->scegli();
        QCoreApplication::processEvents();
        // The catalogue may take a few turns of the event loop to close and hand back the pick, so
        // the condition is polled until it holds and not tested once.
        QTRY_COMPARE(formAttivo, 0);
        QCOMPARE(g->TextMatrix(r, 1).toString(), QStringLiteral("200101"));
        QCOMPARE(g->TextMatrix(r, 0).toString(), QStringLiteral("1"));
        QCOMPARE(g->TextMatrix(r + 1, 1).toString(), griglia::testoNuovo);
        QVERIFY(s->modificata());
        // A pick refused by the checks (already in the group) leaves the row being edited.
        const int r2 = nuovo(s, 2);
        g->setRow(r2);
        g->setCol(1);
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        QCOMPARE(formAttivo, 90);
        t = qobject_cast<rifTree *>(s->dock()->figlio());
        QVERIFY(t);
        t->tv->setCurrentItem(t->nodo(QStringLiteral("K200101")));
        t->nodoClic(t->tv->currentItem());
        {
            ScriptedMessages msg;
            t->scegli();
            QCoreApplication::processEvents();
            QTRY_COMPARE(formAttivo, 0);
            // Exactly one message: the pick is checked when it is handed over and must not be
            // checked a second time when the editor opens on the refused row.
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, codice rifiuto già presente nella sezione."));
        }
        QVERIFY(g->Editing());
        QCOMPARE(g->TextMatrix(r2, 1).toString(), griglia::testoNuovo);
        g->textEditor()->setValue(Value());
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QTRY_COMPARE(s->suggerimento(), griglia::suggerimentoIns);
        // Closing the catalogue without a choice leaves the row as it was.
        g->setRow(r2);
        g->setCol(1);
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        t = qobject_cast<rifTree *>(s->dock()->figlio());
        QVERIFY(t);
        // Leaving without a choice must not open the editor, in contrast to the refused pick
        // above.
        t->annulla();
        QCoreApplication::processEvents();
        QTRY_COMPARE(formAttivo, 0);
        QCOMPARE(g->TextMatrix(r2, 1).toString(), griglia::testoNuovo);
        QVERIFY(!g->Editing());
    }

    // What the user sees: the first two tabs grabbed to /tmp.
    void aspetto()
    {
        sezImb *s = apriNuova();
        aggiungi(s, 1, "200101");
        quantita(s, 0, riga(s, 0, 1, "200101"), "1234,5");
        s->slg[0]->setRow(nuovo(s, 2));
        s->slg[0]->setCol(1);
        QWidget *w = s->dock()->cornice();
        // The frame is grabbed and not the sheet alone, so the picture includes the border and
        // title. save returns false when the file cannot be written, which fails the test; an
        // earlier picture of the same name is overwritten.
        QVERIFY(w->grab().save(QStringLiteral("/tmp/imbsheet-tab1.png")));
        s->ts->setCurrentIndex(1);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/imbsheet-tab2.png")));
        s->ts->setCurrentIndex(2);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/imbsheet-tab3.png")));
        s->ts->setCurrentIndex(3);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/imbsheet-tab4.png")));
    }
};

// Supplies the main function with an application object and runs the private slots in the order
// they are declared. The moc file has to be included below it because the class with Q_OBJECT is
// defined in this source and not in a header.
QTEST_MAIN(tst_sezimb)
#include "tst_sezimb.moc"
