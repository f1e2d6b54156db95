// The RAEE sheet windows TRA and CR: opening, typing and removing codes, saving,
// the change of category, deleting, the modules and the waste tree.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "raeeTest.h"
#include "raeeScheda.h"
#include "raeeCore.h"
#include "grigliaCodici.h"
#include "rifTree.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "gridCells.h"
#include "msgservice.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "sheetDock.h"
#include "modFunz.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "puntatore.h"

using namespace raeetest;

namespace {
// The exact text of the save question. The tests compare it to the character, so a change of
// wording in the sheet has to be repeated here.
const QString domandaSalva = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
// Whether category item `i` carries the mark of a category that has its sheet.
bool segnata(raeeScheda *s, int i) { return s->cmbCat->itemIcon(i).cacheKey() == segnoElenco(20).cacheKey(); }
}

// Drives the real window with keys, mouse clicks and direct calls, then reads the result back from
// the widgets and with SQL from the database. The database is made once in initTestCase() and
// shared, so init() clears the sheets before each test; a test that needs stored data adds it with
// addScheda(), addRiga() and addModulo() before apriScheda(), because the window reads it on
// opening. As the tests see them, slb[0] is enabled while there is a change to save, and
// schedaID() is 0 while the category shown has no stored sheet.
class tst_raeescheda : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Names the database for the SQL helpers. It is set in initTestCase(), after dir_ is known to
    // be valid, and sa1_ is the declaration that the stored test sheets belong to.
    QString db_;
    int sa1_ = 0;
    // A guarded pointer: it turns null by itself when the window is destroyed. chiudi() relies on
    // this to do nothing for a window already gone, and a test can check !s_ to prove that the
    // sheet really closed.
    QPointer<raeeScheda> s_;

    // Runs a query and returns its single value as a number. Quantities come back in their stored
    // form, an integer of ten-thousandths, so 8 typed in a cell is looked for as 80000.
    qint64 n(const QString &sql, const QList<Value> &p = {}) { return scalar(db_, sql, p).toLong(); }

    raeeScheda *apriScheda(int formId)
    {
        // The previous sheet goes first, so a test that opens TRA and then CR never has two of
        // them open through s_.
        chiudi();
        s_ = apri(formId);
        return s_;
    }
    void chiudi()
    {
        if (!s_) return;
        // The scripted "No" answers the save question if the sheet was left changed, so the close
        // is not held up and nothing from the finished test is stored.
        ScriptedMessages m;
        m.answer(vbNo);
        s_->form()->closeFromCode();
        // processEvents() alone may leave a deleteLater() pending when it was posted outside a
        // running event loop. Sending the DeferredDelete events by hand destroys the window now,
        // before the next one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The placeholder row of a section in grid g.
    static int nuovo(raeeScheda *s, int g, int sezione)
    {
        // Row ids are section * 100 plus a kind, and 99 is the kind of the placeholder: section 2
        // has its "[nuovo]" row at id 299. Grid rows count from 1, so 0 can stand for "not found".
        slxGrid *grid = s->slg[size_t(g)];
        for (int r = 1; r <= grid->Rows(); ++r)
            if (grid->rowID(r) == sezione * 100 + 99) return r;
        return 0;
    }
    // Finds a code within one section, since the same code may stand in several. The integer
    // division drops the kind of row: id 290 gives section 2, whether the code was typed or
    // loaded. Returns 0 when the section doesn't hold the code. Look the row up again after an
    // insertion or a removal, as the rows below it move.
    static int rigaCodice(raeeScheda *s, int g, int sezione, const QString &cod)
    {
        slxGrid *grid = s->slg[size_t(g)];
        for (int r = 1; r <= grid->Rows(); ++r)
            if (grid->rowID(r) / 100 == sezione && grid->TextMatrix(r, 1).toString() == cod) return r;
        return 0;
    }
    // Brings the cell to the point where simulated keys reach it: its tab in front, the window
    // active, the cell current and the focus really in the cell area. A QVERIFY that fails here
    // marks the test as failed but returns from this helper alone, so the caller still runs on.
    static void vaiA(raeeScheda *s, int g, int r, int c)
    {
        if (s->ts->currentIndex() != g) s->ts->setCurrentIndex(g);
        slxGrid *grid = s->slg[size_t(g)];
        s->activateWindow();
        grid->setRow(r);
        grid->setCol(c);
        grid->cellArea()->setFocus();
        QVERIFY(QTest::qWaitFor([grid] { return grid->cellArea()->hasFocus(); }));
    }
    // Types a code on the placeholder of a section; true when the cell accepted it.
    static bool digita(raeeScheda *s, int g, int sezione, const QString &cod)
    {
        const int r = nuovo(s, g, sezione);
        if (r == 0) return false;
        vaiA(s, g, r, 1);
        slxGrid *grid = s->slg[size_t(g)];
        // The first key goes to the cell area, because it is what opens the editor; the remaining
        // characters must go to the editor's own field. With "170405" the grid gets "1" and the
        // editor "70405". An empty code opens the editor with Return, leaving nothing typed.
        if (cod.isEmpty()) QTest::keyClick(grid->cellArea(), Qt::Key_Return);
        else QTest::keyClick(grid->cellArea(), cod.at(0).toLatin1());
        if (!grid->Editing()) return false;
        if (cod.size() > 1) QTest::keyClicks(grid->textEditor()->Testo(), cod.mid(1));
        // The number of boxes before Return is the reference for the wait below: a refusal leaves
        // the cell open, so a new box is the sign that the answer has come.
        const qsizetype boxPrima = MsgService::boxes().size();
        QTest::keyClick(grid->textEditor()->Testo(), Qt::Key_Return);
        // The cell closed on the code taken, or a box said why it was refused.
        if (!QTest::qWaitFor([grid, boxPrima] { return !grid->Editing() || MsgService::boxes().size() > boxPrima; }))
            return false;
        if (grid->Editing()) {
            // Refused: the cell left with Esc.
            QTest::keyClick(grid->textEditor()->Testo(), Qt::Key_Escape);
            (void)QTest::qWaitFor([grid] { return !grid->Editing(); });
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        QVERIFY(start(dir_.path(), db_, sa1_));
        // A counter kept by the database itself: the trigger adds 1 for each RecRaee row updated.
        // salvataggio() sets it to 0 and saves again to see whether unchanged rows are rewritten,
        // which the row values alone couldn't show.
        exec(db_, QStringLiteral("CREATE TABLE conta (n INTEGER)"));
        exec(db_, QStringLiteral("INSERT INTO conta VALUES (0)"));
        exec(db_, QStringLiteral("CREATE TRIGGER contaAgg AFTER UPDATE ON RecRaee BEGIN UPDATE conta SET n = n + 1; END"));
    }
    void cleanupTestCase()
    {
        // The window must be gone before tearDown() takes away what start() set up.
        chiudi();
        tearDown();
    }
    // Runs before each test. The window is closed before the rows are deleted, so it can't act on
    // a sheet that is no longer stored. The two globals are reset because a filter or a code left
    // by one test would change what the next can select. Tests that count the whole of RecRaee or
    // ModRaee also need no detail rows left behind once SezRaee is emptied.
    void init()
    {
        chiudi();
        exec(db_, QStringLiteral("DELETE FROM SezRaee"));
        filtroRifiuto = 0;
        if (modal) modal->codiceRifiuto.clear();
    }

    // ---- opening -------------------------------------------------------------------------
    void apertura_data()
    {
        QTest::addColumn<int>("formId");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("TRA") << 9 << "Scheda TRA-RAEE - Trattamento";
        QTest::newRow("CR") << 10 << "Scheda CR-RAEE - Centri di raccolta";
    }
    void apertura()
    {
        QFETCH(int, formId);
        QFETCH(QString, titolo);
        raeeScheda *s = apriScheda(formId);
        QVERIFY(s);
        QCOMPARE(formCorrente, formId);
        QCOMPARE(s->sll[0]->Caption(), titolo);
        QStringList voci;
        // With no sheet stored, no category may carry the mark. The position of each item matters
        // to the other tests, which pass segnata() an index: 0 is "01", 2 is "03" and 4 is "PF".
        for (int i = 0; i < s->cmbCat->count(); ++i) {
            voci << s->cmbCat->itemText(i);
            QVERIFY(!segnata(s, i));
        }
        QCOMPARE(voci, (QStringList{"01", "02", "03", "04", "PF", "05", "06"}));
        QCOMPARE(s->cmbCat->currentText(), QStringLiteral("01"));
        QVERIFY(!s->cmbCat->isEditable());
        for (slxText *t : s->slt) QCOMPARE(nullToCur(t->value()), ::Currency());
        for (comboKgt *k : s->kgt) QCOMPARE(k->Value(), 1);
        QVERIFY(!s->chkStima->isChecked());
        QVERIFY(!s->slb[0]->isEnabled());
        for (int b : {1, 3, 4, 5, 6}) QVERIFY(!s->slb[size_t(b)]->isEnabled());
        QCOMPARE(s->schedaID(), qint64(0));
        // What the user types at once goes into the highlighted cell; Esc anywhere in the
        // window, the cells included, asks as "Chiudi" does.
        QCOMPARE(s->slg[0]->Col(), 3);
        // Typing without first choosing a cell must land in column 3, the quantity, and "4" is
        // shown with three decimals as "4,000". The entry also enables the save button, which the
        // Esc check below needs in order to get a question.
        QCOMPARE(tastieraNellaCella(s->slg[0], QStringLiteral("4")), QStringLiteral("4,000"));
        QVERIFY(s->slb[0]->isEnabled());
        // "Annulla" is the answer used, so the window has to stay open after the question.
        QCOMPARE(esc(vbCancel), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        QVERIFY(s->isVisible());
    }

    // Opened from its menu and at each tab, the sheet has the focus on the first field of
    // the panel shown, never on "Elimina scheda" (a Space there asks nothing).
    void fuocoSulPrimoCampo()
    {
        raeeScheda *s = apriScheda(9);
        QVERIFY(s);
        mainForm::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm::instance()));
        ScriptedMessages msg;
        fuocoNeiPannelli(s, s->ts, s->pannello);
        // A check that fails inside fuocoNeiPannelli() ends that helper and not this test, so the
        // failure has to be looked for here before going on.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(msg.boxes().size(), 0);
    }

    // With sheets stored for 23 and 14 the window opens on 14, shown as "PF", although 23 was
    // added first and its item "03" comes earlier in the list. Both items are marked and "01",
    // with no sheet, is not.
    void aperturaPF()
    {
        addScheda(db_, sa1_, 1, 23);
        addScheda(db_, sa1_, 1, 14);
        addScheda(db_, sa1_, 1, 77);   // outside the categories: never shown
        raeeScheda *s = apriScheda(9);
        QVERIFY(s);
        QCOMPARE(s->cmbCat->currentText(), QStringLiteral("PF"));
        QCOMPARE(s->categoriaCorrente(), 14);
        QVERIFY(segnata(s, 2));
        QVERIFY(segnata(s, 4));
        QVERIFY(!segnata(s, 0));
        QVERIFY(s->slb[1]->isEnabled());
        QVERIFY(s->slb[3]->isEnabled());
    }

    // Checks how stored rows are spread over the two grids: sections 1 and 2 go to grid 0, section
    // 3 to grid 1. A stored quantity for a code the sheet already lists fills that row, while
    // other codes get rows of their own before the placeholder of their section.
    void righeMostrate()
    {
        const qint64 id = addScheda(db_, sa1_, 1, 21);
        addRiga(db_, id, 1, QStringLiteral("200121"), 2.5, 2);
        addRiga(db_, id, 2, QStringLiteral("170405"), 4);
        addRiga(db_, id, 3, QStringLiteral("160215"), 1);
        addRiga(db_, id, 2, QStringLiteral("999998"), 3);   // missing from Rifiuti
        raeeScheda *s = apriScheda(9);
        QVERIFY(s);
        slxGrid *g0 = s->slg[0];
        slxGrid *g1 = s->slg[1];
        // The last row of grid 0 is the placeholder of section 2, 2 * 100 + 99, so section 3 adds
        // nothing to this grid.
        QCOMPARE(g0->rowID(g0->Rows()), 299);
        QCOMPARE(g1->rowID(1), 0);
        QCOMPARE(g1->TextMatrix(1, 2).toString(), QString::fromUtf8("Rifiuto prodotto nell'unità locale"));
        const int r = rigaCodice(s, 0, 1, QStringLiteral("200121"));
        QCOMPARE(g0->TextMatrix(r, 3).toCurrency(), ::Currency::fromDouble(2.5));
        QCOMPARE(nullToLng(g0->TextMatrix(r, 4)), 2);
        const int u = rigaCodice(s, 0, 2, QStringLiteral("170405"));
        QVERIFY(u > 0);
        // Kind 90 marks a code row that is not part of the sheet's fixed list: 2 * 100 + 90 for
        // section 2.
        QCOMPARE(g0->rowID(u), 290);
        // stored order (Posizione, rifCod): 170405 then 999998, then the placeholder
        QCOMPARE(g0->rowID(u + 1), 290);
        QCOMPARE(g0->rowID(u + 2), 299);
        QCOMPARE(g0->TextMatrix(u + 2, 1).toString(), griglia::testoNuovo);
        QVERIFY(rigaCodice(s, 1, 3, QStringLiteral("160215")) > 0);
        const int x = rigaCodice(s, 0, 2, QStringLiteral("999998"));
        QVERIFY(x > 0);
        // A code missing from Rifiuti has no description to show, but its row and quantity must
        // still appear. Otherwise the user wouldn't see it, and the save checked at the end could
        // lose it.
        QCOMPARE(g0->TextMatrix(x, 2).toString(), QString());
        QCOMPARE(g0->TextMatrix(x, 3).toCurrency(), ::Currency::fromInt(3));
        QVERIFY(!s->slb[0]->isEnabled());
        // A unit changed alone marks the sheet changed, and is stored.
        QVERIFY(gridcells::scriviCella(g0, u, 4, QStringLiteral("t"), true));
        QVERIFY(s->slb[0]->isEnabled());
        // salvaScheda() returns false when the save went through, hence the negation wherever a
        // successful save is expected. "t" is stored as unit 2, and the code unknown to Rifiuti
        // survives the save.
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT umi FROM RecRaee WHERE srID = ? AND rifCod = '170405'", {Value(id)}), 2);
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ? AND rifCod = '999998'", {Value(id)}), 1);
    }

    // ---- grid entry ------------------------------------------------------------------------
    void suggerimenti()
    {
        // The hint follows the current cell in column 1: the placeholder offers the list, a fixed
        // code has no hint because it can't be removed, and a code the user added offers its
        // removal. Each vaiA() moves the cell, which is what refreshes the caption.
        raeeScheda *s = apriScheda(9);
        vaiA(s, 0, nuovo(s, 0, 1), 1);
        QCOMPARE(s->sllMess[0]->Caption(), QStringLiteral("Inserire codice rifiuto o tasto <INS> per lista rifiuti"));
        vaiA(s, 0, rigaCodice(s, 0, 1, QStringLiteral("200121")), 1);
        QCOMPARE(s->sllMess[0]->Caption(), QString());
        QVERIFY(digita(s, 0, 1, QStringLiteral("170405")));
        vaiA(s, 0, rigaCodice(s, 0, 1, QStringLiteral("170405")), 1);
        QCOMPARE(s->sllMess[0]->Caption(), QStringLiteral("Premere il tasto <CANC> per eliminare il rifiuto"));
    }

    // An empty message means that the code must be accepted. 200121 and 160214 are both fixed rows
    // of section 1, one above and one below its subtitle, so the two cases prove that the search
    // for duplicates doesn't stop at the subtitle. 200121 typed in section 2 is accepted, since a
    // code has to be unique within its section and not in the whole grid.
    void codiceDigitato_data()
    {
        QTest::addColumn<int>("sezione");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("valido") << 1 << "170405" << QString();
        QTest::newRow("inesistente") << 1 << "999999" << "Attenzione, codice rifiuto errato.";
        QTest::newRow("apice") << 1 << "17'405" << "Attenzione, codice rifiuto errato.";
        QTest::newRow("sopra il sottotitolo") << 1 << "200121"
                                              << QString::fromUtf8("Attenzione, codice rifiuto già presente nella sezione.");
        QTest::newRow("sotto il sottotitolo") << 1 << "160214"
                                              << QString::fromUtf8("Attenzione, codice rifiuto già presente nella sezione.");
        QTest::newRow("altra sezione") << 2 << "200121" << QString();
        QTest::newRow("filtro") << 1 << "170400" << "Attenzione, codice rifiuto non selezionabile: 170400";
    }
    // An accepted code takes over the placeholder's row and a new placeholder follows it. In
    // section 1, row r goes from id 199 to 190 and row r + 1 becomes 199, so the grid grows by
    // one. A refused code must leave the row count, the placeholder and the save button as they
    // were.
    void codiceDigitato()
    {
        QFETCH(int, sezione);
        QFETCH(QString, codice);
        QFETCH(QString, messaggio);
        raeeScheda *s = apriScheda(9);
        slxGrid *g = s->slg[0];
        const int righe = g->Rows();
        // Read before typing, because afterwards nuovo() would return the new placeholder one row
        // further down.
        const int r = nuovo(s, 0, sezione);
        ScriptedMessages m;
        const bool ok = digita(s, 0, sezione, codice);
        QCOMPARE(ok, messaggio.isEmpty());
        if (messaggio.isEmpty()) {
            QCOMPARE(m.boxes().size(), 0);
            QCOMPARE(g->Rows(), righe + 1);
            QCOMPARE(g->TextMatrix(r, 1).toString(), codice);
            QCOMPARE(g->rowID(r), sezione * 100 + 90);
            // A new row starts with quantity 0 and unit Kg, and its description is filled in from
            // the code.
            QCOMPARE(g->TextMatrix(r, 3).toCurrency(), ::Currency());
            QCOMPARE(g->cellText(r, 4), QStringLiteral("Kg"));
            QVERIFY(!g->TextMatrix(r, 2).toString().isEmpty());
            QCOMPARE(g->TextMatrix(r + 1, 1).toString(), griglia::testoNuovo);
            QCOMPARE(g->rowID(r + 1), sezione * 100 + 99);
            QVERIFY(s->slb[0]->isEnabled());
        } else {
            QVERIFY(m.boxes().size() >= 1);
            QCOMPARE(m.boxes().at(0).text, messaggio);
            QCOMPARE(g->Rows(), righe);
            QCOMPARE(g->TextMatrix(r, 1).toString(), griglia::testoNuovo);
            QVERIFY(!s->slb[0]->isEnabled());
        }
    }

    // Confirming "[nuovo]" with nothing typed counts as leaving the cell. digita() returns true
    // because the editor closes without a box, yet no row is added and the sheet is not changed.
    void voceVuota()
    {
        raeeScheda *s = apriScheda(9);
        const int r = nuovo(s, 0, 1);
        const int righe = s->slg[0]->Rows();
        QVERIFY(digita(s, 0, 1, QString()));
        QCOMPARE(s->slg[0]->TextMatrix(r, 1).toString(), griglia::testoNuovo);
        QCOMPARE(s->slg[0]->Rows(), righe);
        QVERIFY(!s->slb[0]->isEnabled());
        QVERIFY(!s->slg[0]->Editing());
    }

    // ---- saving ----------------------------------------------------------------------------
    void salvataggio()
    {
        raeeScheda *s = apriScheda(9);
        QVERIFY(digita(s, 0, 1, QStringLiteral("170405")));
        const int p = rigaCodice(s, 0, 1, QStringLiteral("200121"));
        // p is looked up after digita(), which has inserted a row and may have moved the ones
        // below it.
        QVERIFY(gridcells::scriviCella(s->slg[0], p, 3, QStringLiteral("7"), false));
        QVERIFY(s->slb[0]->isEnabled());
        QVERIFY(!s->salvaScheda());
        const qint64 id = s->schedaID();
        QVERIFY(id > 0);
        // Two rows are stored, although the section lists more codes: 200121 because it has a
        // quantity, and 170405 because the user added it, even at 0. Fixed codes left at 0 get no
        // row.
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ?", {Value(id)}), 2);
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ? AND rifCod = '170405' AND qta = 0", {Value(id)}), 1);
        QCOMPARE(n("SELECT srRAEE FROM SezRaee WHERE srID = ?", {Value(id)}), 21);
        QVERIFY(!s->slb[0]->isEnabled());
        // The buttons that need a stored sheet open after the first save, and the category gets
        // its mark at the same moment.
        for (int b : {1, 3, 4, 5, 6}) QVERIFY(s->slb[size_t(b)]->isEnabled());
        QVERIFY(segnata(s, 0));
        // Saving again rewrites nothing.
        exec(db_, QStringLiteral("UPDATE conta SET n = 0"));
        // Marks the sheet changed with no change in its data, so that the save really runs and the
        // counter can show that it updated no row.
        s->segnaModifica();
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT n FROM conta"), 0);
        // A code row back at 0 loses its row, not its modules.
        addModulo(db_, id, QStringLiteral("200121"));
        // Clearing the quantity of a fixed code deletes its record, but the code itself is still
        // on the sheet, so its modules stay. Removing a row with Canc is different: see canc().
        QVERIFY(gridcells::scriviCella(s->slg[0], p, 3, QStringLiteral("0"), false));
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ? AND rifCod = '200121'", {Value(id)}), 0);
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE srID = ? AND rifCod = '200121'", {Value(id)}), 1);
    }

    // On CR, optAtt[0] is "No" and optAtt[1] is "Si". The three quantities can be typed with "Si"
    // alone, and button 5 needs both "Si" and a stored sheet, so it stays disabled until the save.
    void salvataggioCR()
    {
        raeeScheda *s = apriScheda(10);
        QVERIFY(s->optAtt[0]->isChecked());
        QVERIFY(!s->slt[2]->isEnabled());
        s->optAtt[1]->click();
        QVERIFY(s->slt[2]->isEnabled());
        QVERIFY(s->slb[0]->isEnabled());
        QVERIFY(!s->slb[5]->isEnabled());   // not saved yet
        s->slt[2]->setValue(Value(::Currency::fromInt(9)));
        s->kgt[2]->setValue(Value(2));
        QVERIFY(!s->salvaScheda());
        const qint64 id = s->schedaID();
        // "Si" is stored as -1 and "No" as 0. srTipo 2 marks a CR sheet, where the TRA sheets
        // added by the other tests have 1.
        QCOMPARE(n("SELECT srUL FROM SezRaee WHERE srID = ?", {Value(id)}), -1);
        QCOMPARE(n("SELECT srTipo FROM SezRaee WHERE srID = ?", {Value(id)}), 2);
        QVERIFY(s->slb[5]->isEnabled());
        QVERIFY(s->slb[6]->isEnabled());
        // "No": the three quantities are stored as 0 Kg and MG is disabled.
        s->optAtt[0]->click();
        // Button 5 closes at the click, before the save. Button 6 doesn't depend on the answer and
        // stays enabled on the stored sheet.
        QVERIFY(!s->slb[5]->isEnabled());
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT srUL FROM SezRaee WHERE srID = ?", {Value(id)}), 0);
        // The 9 and unit 2 entered under "Si" must not remain behind the disabled fields: going
        // back to "No" stores quantity 0 with unit 1, which is Kg.
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee WHERE srID = ? AND qtaSmalt = 0 AND umiSmalt = 1", {Value(id)}), 1);
        QVERIFY(!s->slb[5]->isEnabled());
        QVERIFY(s->slb[6]->isEnabled());
    }

    // "Attività di recupero e smaltimento svolte nell'Unità locale": Tab from the unit of
    // the quantity delivered lands on the answer chosen ("No"), Space there changes
    // nothing (the sheet is not changed), an arrow chooses "Si" (the three quantities
    // open, the sheet changed), and Tab goes on to the stock's quantity below.
    void attivitaTabSpazio()
    {
        raeeScheda *s = apriScheda(10);
        ScriptedMessages m;
        // The tab is clicked as a user would, so that the page is really visible; a hidden widget
        // can't take the focus and the Tab checks would mean nothing.
        QTest::mouseClick(s->ts, Qt::LeftButton, {}, s->ts->tabRect(1).center());
        QVERIFY(s->optAtt[0]->isVisible());
        QVERIFY(s->optAtt[0]->isChecked());
        QVERIFY(!s->slb[0]->isEnabled());
        // comboKgt wraps an ordinary combo box, and the keys have to go to that inner widget, the
        // one that holds the focus.
        QComboBox *unita = s->kgt[0]->findChild<QComboBox *>();
        QVERIFY(unita);
        unita->setFocus(Qt::TabFocusReason);
        QTest::keyClick(unita, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->optAtt[0]));
        QTest::keyClick(s->optAtt[0], Qt::Key_Space);
        QVERIFY(s->optAtt[0]->isChecked());
        QVERIFY(!s->slt[2]->isEnabled());
        QVERIFY(!s->slb[0]->isEnabled());
        // The arrow moves both the choice and the focus within the group, so Tab must then be sent
        // to optAtt[1]. It leaves for the stock's quantity, slt[1], even though slt[2] has just
        // been enabled.
        QTest::keyClick(s->optAtt[0], Qt::Key_Left);
        QVERIFY(s->optAtt[1]->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->optAtt[1]));
        QVERIFY(s->slt[2]->isEnabled());
        QVERIFY(s->slb[0]->isEnabled());
        QTest::keyClick(s->optAtt[1], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->slt[1]->Testo());
        QCOMPARE(m.boxes().size(), 0);
    }

    // The same answers clicked with the mouse from the quantity being typed: the answer
    // clicked is chosen and has the focus, nothing asked; Space there changes nothing; Tab
    // leaves the group for the stock's quantity below; and back to "No" the same way.
    void attivitaClic()
    {
        raeeScheda *s = apriScheda(10);
        ScriptedMessages m;
        QTest::mouseClick(s->ts, Qt::LeftButton, {}, s->ts->tabRect(1).center());
        QVERIFY(s->optAtt[0]->isChecked());
        QTest::mouseClick(s->slt[0]->Testo(), Qt::LeftButton, {}, QPoint(8, s->slt[0]->Testo()->height() / 2));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        // "Si" first, then "No". The first click comes from slt[0] with its "7" still being typed,
        // the second from slt[1], where the Tab at the end of the first pass left the focus.
        for (int i : {1, 0}) {
            QRadioButton *r = s->optAtt[size_t(i)];
            // Clicks near the left edge, on the round mark, since the middle of a wide radio
            // button can lie outside the part that reacts to the mouse.
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
            QVERIFY(r->isChecked());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(r));
            QCOMPARE(s->slt[2]->isEnabled(), i == 1);
            QTest::keyClick(r, Qt::Key_Space);
            QVERIFY(r->isChecked());
            QCOMPARE(s->slt[2]->isEnabled(), i == 1);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(r));
            QTest::keyClick(r, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), s->slt[1]->Testo());
        }
        // The quantity being typed at the first click was taken into the field and not lost when
        // the focus left it.
        QCOMPARE(nullToCur(s->slt[0]->value()), ::Currency::fromInt(7));
        QCOMPARE(m.boxes().size(), 0);
    }

    // ---- CANC -------------------------------------------------------------------------------
    void canc()
    {
        // 170405 is stored in both sections and 150101 in one, each with a module. Removing 150101
        // must take its modules along, while those of 170405 must stay, because after the removal
        // from section 1 the code is still used in section 2.
        const qint64 id = addScheda(db_, sa1_, 1, 21);
        addRiga(db_, id, 1, QStringLiteral("170405"), 1);
        addRiga(db_, id, 2, QStringLiteral("150101"), 1);
        addRiga(db_, id, 2, QStringLiteral("170405"), 1);
        addModulo(db_, id, QStringLiteral("170405"));
        addModulo(db_, id, QStringLiteral("150101"));
        raeeScheda *s = apriScheda(9);
        slxGrid *g = s->slg[0];
        // Del on a code row asks nothing.
        {
            ScriptedMessages m;
            vaiA(s, 0, rigaCodice(s, 0, 1, QStringLiteral("200121")), 1);
            QTest::keyClick(g->cellArea(), Qt::Key_Delete);
            QCOMPARE(m.boxes().size(), 0);
        }
        const int righe = g->Rows();
        {
            ScriptedMessages m;
            m.answer(vbNo);
            vaiA(s, 0, rigaCodice(s, 0, 2, QStringLiteral("150101")), 1);
            QTest::keyClick(g->cellArea(), Qt::Key_Delete);
            QCOMPARE(m.boxes().size(), 1);
            QCOMPARE(m.boxes().at(0).text, QStringLiteral("Elimino rifiuto selezionato ed i relativi moduli,\r\nsei sicuro?"));
            // After "No" the row is still there and still current, so the next Del acts on it
            // without another vaiA().
            QCOMPARE(g->Rows(), righe);
            m.answer(vbYes);
            QTest::keyClick(g->cellArea(), Qt::Key_Delete);
            QCOMPARE(g->Rows(), righe - 1);
            m.answer(vbYes);
            // The row is searched for again, as the removal above has changed the grid.
            vaiA(s, 0, rigaCodice(s, 0, 1, QStringLiteral("170405")), 1);
            QTest::keyClick(g->cellArea(), Qt::Key_Delete);
            QCOMPARE(g->Rows(), righe - 2);
        }
        QVERIFY(s->slb[0]->isEnabled());
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ?", {Value(id)}), 3);   // not until the save
        QVERIFY(!s->salvaScheda());
        // Of the three stored rows just one is left, 170405 in section 2. The removals made in the
        // grid reach the database with this save.
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ?", {Value(id)}), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE rifCod = '150101'"), 0);
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE rifCod = '170405'"), 1);   // still in section 2
    }

    // Whether a row of the fixed list can be removed depends on the sheet and not on the code
    // alone: 160214 in section 1 can go on CR but not on TRA.
    void cancRigheCodice_data()
    {
        QTest::addColumn<int>("formId");
        QTest::addColumn<int>("sezione");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("eliminabile");
        QTest::newRow("CR 131") << 10 << 1 << "160214" << true;
        QTest::newRow("CR 101") << 10 << 1 << "200121" << false;
        QTest::newRow("TRA 111") << 9 << 1 << "160214" << false;
        QTest::newRow("TRA 350") << 9 << 3 << "191212" << false;
    }
    void cancRigheCodice()
    {
        QFETCH(int, formId);
        QFETCH(int, sezione);
        QFETCH(QString, codice);
        QFETCH(bool, eliminabile);
        raeeScheda *s = apriScheda(formId);
        // Section 3 is on the second grid, the other sections on the first.
        const int g = sezione == 3 ? 1 : 0;
        slxGrid *grid = s->slg[size_t(g)];
        const int righe = grid->Rows();
        ScriptedMessages m;
        m.answer(vbYes);
        vaiA(s, g, rigaCodice(s, g, sezione, codice), 1);
        QTest::keyClick(grid->cellArea(), Qt::Key_Delete);
        QCOMPARE(grid->Rows(), eliminabile ? righe - 1 : righe);
        // A row that can't be removed must not even raise the question. The scripted "Sì" would
        // remove it if one came up.
        QCOMPARE(m.boxes().size(), eliminabile ? 1 : 0);
    }

    // ---- change of category ---------------------------------------------------------------------
    void cambioCategoria()
    {
        // scegliCategoria() returns true when the new category is shown and false when the old one
        // stays. With changes pending it asks first: "Annulla" keeps category 01 and its unsaved
        // change, "Sì" saves and moves on.
        raeeScheda *s = apriScheda(9);
        s->chkStima->click();
        QVERIFY(s->slb[0]->isEnabled());
        {
            ScriptedMessages m;
            m.answer(vbCancel);
            QVERIFY(!s->scegliCategoria(23));
            QCOMPARE(m.boxes().at(0).text, domandaSalva);
            QCOMPARE(s->cmbCat->currentText(), QStringLiteral("01"));
            QVERIFY(s->slb[0]->isEnabled());
        }
        {
            ScriptedMessages m;
            m.answer(vbYes);
            QVERIFY(s->scegliCategoria(23));
            QCOMPARE(s->cmbCat->currentText(), QStringLiteral("03"));
        }
        // The save must go to the category being left, 21, and not to the one chosen, 23. Merely
        // showing 23 stores nothing, so its sheet has id 0 and its item no mark.
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee WHERE srRAEE = 21 AND srStima <> 0"), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee WHERE srRAEE = 23"), 0);
        QVERIFY(segnata(s, 0));
        QVERIFY(!segnata(s, 2));
        QCOMPARE(s->schedaID(), qint64(0));
        QVERIFY(!s->slb[0]->isEnabled());
        // No question when unchanged; back on 01 the sheet is shown.
        ScriptedMessages m;
        QVERIFY(s->scegliCategoria(21));
        QCOMPARE(m.boxes().size(), 0);
        QVERIFY(s->schedaID() > 0);
        QVERIFY(s->chkStima->isChecked());
    }

    // A failed save keeps everything as it was and stops the change of category.
    void salvataggioFallito()
    {
        // Makes the database refuse the detail row of 170405. The insert fails in the middle of
        // the save, after which not even the header may remain in SezRaee, or the category would
        // seem to have a sheet.
        exec(db_, QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON RecRaee WHEN NEW.rifCod = '170405' "
                                 "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
        raeeScheda *s = apriScheda(9);
        QVERIFY(digita(s, 0, 1, QStringLiteral("170405")));
        ScriptedMessages m;
        m.answer(vbYes);
        QVERIFY(!s->scegliCategoria(22));
        QVERIFY(m.boxes().size() >= 2);   // the question, then the error box
        QCOMPARE(s->cmbCat->currentText(), QStringLiteral("01"));
        QCOMPARE(s->schedaID(), qint64(0));
        QVERIFY(s->slb[0]->isEnabled());
        QVERIFY(!segnata(s, 0));
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee"), 0);
        // The trigger lives in the shared database and would go on refusing 170405 in the tests
        // that follow.
        exec(db_, QStringLiteral("DROP TRIGGER rifiuta"));
    }

    // ---- deleting ---------------------------------------------------------------------------------
    void eliminazione()
    {
        const qint64 id = addScheda(db_, sa1_, 1, 21);
        addRiga(db_, id, 1, QStringLiteral("200121"), 1);
        addModulo(db_, id, QStringLiteral("200121"));
        raeeScheda *s = apriScheda(9);
        {
            ScriptedMessages m;
            m.answer(vbNo);
            // Command 1 is "Elimina scheda". The question names the sheet and the category as
            // shown, "01", and "No" leaves the sheet stored.
            s->comando(1);
            QCOMPARE(m.boxes().at(0).text, QStringLiteral("Elimino Scheda TRA-RAEE categoria RAEE: 01\r\nsei sicuro?"));
            QCOMPARE(n("SELECT COUNT(*) FROM SezRaee"), 1);
        }
        ScriptedMessages m;
        m.answer(vbYes);
        s->comando(1);
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee"), 0);
        // The details and modules must go with the header. No filter on the id is needed, as this
        // test stored the one sheet there is.
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee"), 0);
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee"), 0);
        QVERIFY(!segnata(s, 0));
        QCOMPARE(s->schedaID(), qint64(0));
        QVERIFY(!s->slb[1]->isEnabled());
        QVERIFY(!s->slb[5]->isEnabled());
        // The window stays open on an empty sheet: the fixed row 200121 is still listed, with its
        // quantity back at 0.
        QCOMPARE(s->slg[0]->TextMatrix(rigaCodice(s, 0, 1, QStringLiteral("200121")), 3).toCurrency(), ::Currency());
    }

    // ---- closing ------------------------------------------------------------------------------------
    void chiusuraDopoDigitazione()
    {
        raeeScheda *s = apriScheda(9);
        s->ts->setCurrentIndex(2);
        s->activateWindow();
        s->slt[0]->Testo()->setFocus();
        QVERIFY(QTest::qWaitFor([s] { return s->slt[0]->Testo()->hasFocus(); }));
        QTest::keyClicks(s->slt[0]->Testo(), QStringLiteral("12"));
        // While the field is being typed in, its text isn't yet a change and the save button is
        // still off. The close has to take the text in before it decides whether to ask; judging
        // by the button alone it would lose the 12.
        QVERIFY(!s->slb[0]->isEnabled());
        ScriptedMessages m;
        m.answer(vbCancel);
        // closeFromCode() returns false when "Annulla" stops the close. The typed 12 must survive
        // it, as the second close saves it, stored as 12 * 10000 = 120000.
        QVERIFY(!s->form()->closeFromCode());
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.boxes().at(0).text, domandaSalva);
        m.answer(vbYes);
        QVERIFY(s->form()->closeFromCode());
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee WHERE srQta = 120000"), 1);
    }

    // A quantity still in the grid's editor counts when the window closes.
    void chiusuraConCellaAperta()
    {
        raeeScheda *s = apriScheda(9);
        slxGrid *g = s->slg[0];
        // 200123 is a fixed row at 0 on a new sheet, so a RecRaee row for it can come from nothing
        // but the 8 typed here.
        const int r = rigaCodice(s, 0, 1, QStringLiteral("200123"));
        vaiA(s, 0, r, 3);
        QTest::keyClick(g->cellArea(), '8');
        QVERIFY(g->Editing());
        ScriptedMessages m;
        m.answer(vbYes);
        QVERIFY(s->form()->closeFromCode());
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.boxes().at(0).text, domandaSalva);
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE rifCod = '200123' AND qta = 80000"), 1);
    }

    // A quantity still in the grid's editor when another sheet is chosen from the menu
    // is a change: the sheet asks first. Yes stores it and the other sheet opens;
    // Cancel keeps the sheet, with the quantity still in the open cell, and opens nothing.
    void cambioDaMenuConCellaAperta_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Sì") << int(vbYes);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void cambioDaMenuConCellaAperta()
    {
        QFETCH(int, risposta);
        raeeScheda *s = apriScheda(9);
        slxGrid *g = s->slg[0];
        const int r = rigaCodice(s, 0, 1, QStringLiteral("200123"));
        vaiA(s, 0, r, 3);
        QTest::keyClick(g->cellArea(), '8');
        QVERIFY(g->Editing());
        QVERIFY(!s->slb[0]->isEnabled());
        ScriptedMessages m;
        m.answer(risposta);
        // Goes through the menu entry of the CR sheet and returns the windows it opened, where the
        // "Sì" case looks for the new sheet.
        const QList<QWidget *> aperti = sheettest::apriVoce(QStringLiteral("smCR"));
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.boxes().at(0).text, domandaSalva);
        // Finishes the deletion of the sheet that was closed, so that s_ is null by the time it is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (risposta == vbYes) {
            QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE rifCod = '200123' AND qta = 80000"), 1);
            QVERIFY(!s_);
            raeeScheda *cr = nullptr;
            for (QWidget *w : aperti)
                if (auto *x = qobject_cast<raeeScheda *>(w)) cr = x;
            QVERIFY(cr);
            // The new CR sheet is handed to s_ so that the next chiudi() closes it; otherwise it
            // would stay open into the following tests.
            s_ = cr;
        } else {
            QVERIFY(s_);
            QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE qta = 80000"), 0);
            // The quantity in the open cell now counts as a change, so the save button is on
            // although nothing was stored and the cell is still being edited.
            QVERIFY(s->slb[0]->isEnabled());
            QVERIFY(g->Editing());
            QCOMPARE(g->textEditor()->Text(), QStringLiteral("8"));
        }
    }

    // A quantity still in the grid's editor of category 02's sheet, then "04" chosen in the
    // list of "Categoria RAEE" with the pointer: the question about 02's sheet stands over
    // the box still showing 02 (read while the question is up); then "Sì" (stored in 02's
    // sheet) and "No" show 04, "Annulla" keeps 02 with the cell open as typed.
    void sceltaCategoriaConDomanda_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Sì") << int(vbYes);
        QTest::newRow("No") << int(vbNo);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void sceltaCategoriaConDomanda()
    {
        QFETCH(int, risposta);
        const qint64 id = addScheda(db_, sa1_, 1, 22);
        raeeScheda *s = apriScheda(9);
        QVERIFY(s);
        QCOMPARE(s->cmbCat->currentText(), QStringLiteral("02"));
        QCOMPARE(s->schedaID(), id);
        slxGrid *g = s->slg[0];
        const int r = rigaCodice(s, 0, 1, QStringLiteral("200123"));
        QVERIFY(r > 0);
        vaiA(s, 0, r, 3);
        QTest::keyClick(g->cellArea(), '8');
        QVERIFY(g->Editing());
        ScriptedMessages m;
        m.answer(risposta);
        QStringList mostrate;
        // The hook runs while the question is up, the one moment when the category shown behind it
        // can be read. It returns 0 and leaves the choice to the scripted answer. A single "02" in
        // the list proves both that the box had not yet moved to 04 and that the question came
        // once.
        MsgService::setAnswerHook([s, &mostrate](const MsgRecord &) {
            mostrate << s->cmbCat->currentText();
            return 0;
        });
        // A real click opens the list, and the choice waits until the list is visible, because the
        // pointer needs an item on screen to land on.
        QTest::mouseClick(s->cmbCat, Qt::LeftButton);
        QTRY_VERIFY(s->cmbCat->view()->isVisible());
        puntatore::scegli(s->cmbCat->view(), s->cmbCat->findText(QStringLiteral("04")));
        // The hook holds a reference to the local list, so it must be removed before this test
        // returns.
        MsgService::setAnswerHook({});
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.boxes().at(0).text, domandaSalva);
        QCOMPARE(mostrate, QStringList{QStringLiteral("02")});
        // The 8 goes to the sheet of category 02, found by its id, and after "Sì" alone; "No"
        // discards it and "Annulla" leaves it in the editor.
        QCOMPARE(n("SELECT COUNT(*) FROM RecRaee WHERE srID = ? AND rifCod = '200123' AND qta = 80000", {Value(id)}),
                 risposta == vbYes ? 1 : 0);
        if (risposta == vbCancel) {
            QCOMPARE(s->cmbCat->currentText(), QStringLiteral("02"));
            QCOMPARE(s->schedaID(), id);
            QVERIFY(g->Editing());
            QCOMPARE(g->textEditor()->Text(), QStringLiteral("8"));
            return;
        }
        QCOMPARE(s->cmbCat->currentText(), QStringLiteral("04"));
        QCOMPARE(s->schedaID(), qint64(0));
        QCOMPARE(n("SELECT COUNT(*) FROM SezRaee WHERE srRAEE = 24"), 0);
    }

    // ---- modules and the tree -------------------------------------------------------------------------
    void moduli()
    {
        // Static, because the function registered below captures nothing and can reach just these.
        // It stands in for the real module windows and notes the globals and the code it is opened
        // with.
        static QPointer<QWidget> figlio;
        static int visto[3];
        for (int c = 31; c <= 34; ++c)
            sheetDock::registraModulo(QStringLiteral("RAEE"), c, [](sheetDock &d, int codice) -> QWidget * {
                visto[0] = idScheda;
                visto[1] = tipoScheda;
                visto[2] = codice;
                auto *w = new QWidget;
                w->setAttribute(Qt::WA_DeleteOnClose);
                if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
                d.colloca(w);
                figlio = w;
                return w;
            });
        const qint64 id = addScheda(db_, sa1_, 1, 21);
        raeeScheda *s = apriScheda(9);
        // The height before a module opens, to compare with the reduced one.
        const int alta = s->dock()->cornice()->height();
        s->comando(5);   // "Moduli TE-RAEE"
        QVERIFY(figlio);
        QCOMPARE(s->slb[5]->Caption(), QStringLiteral("Moduli TE-RAEE"));
        QCOMPARE(visto[0], int(id));
        QCOMPARE(visto[1], 21);
        // On TRA button 5 opens module 33 with tipoScheda 21; on CR, further down, button 6 opens
        // module 31 with tipoScheda 22. idScheda carries the id of the stored sheet.
        QCOMPARE(visto[2], 33);
        QCOMPARE(s->sll[0]->Caption(), QStringLiteral("Scheda TRA-RAEE - Trattamento - Categoria RAEE = 01"));
        QVERIFY(s->dock()->ridotta());
        QVERIFY(s->dock()->cornice()->height() < alta);
        QVERIFY(!s->isEnabled());
        // The order matters: the module window closes, the dock is told that its child has gone,
        // and then the sheet is restored to full size with its short title and enabled again.
        figlio->close();
        s->dock()->figlioChiuso(true);
        s->dock()->ripristina();
        QCoreApplication::processEvents();
        QCOMPARE(s->sll[0]->Caption(), QStringLiteral("Scheda TRA-RAEE - Trattamento"));
        QVERIFY(s->dock()->cornice()->isEnabled());
        QCOMPARE(formAttivo, 0);
        // CR: button 6 opens RT
        raeeScheda *c = apriScheda(10);
        // Nothing was entered on this CR sheet, so it is marked changed to get it stored before
        // its modules are opened.
        c->segnaModifica();
        QVERIFY(!c->salvaScheda());
        c->comando(6);
        QCOMPARE(visto[1], 22);
        QCOMPARE(visto[2], 31);
        figlio->close();
        c->dock()->figlioChiuso(true);
        c->dock()->ripristina();
        sheetDock::cancellaModuli();
    }

    // Ins on the placeholder opens the waste tree in place of most of the sheet. The code chosen
    // there comes back into the open editor as if typed, and it still has to be confirmed with
    // Return, so it passes through the same entry as a typed code.
    void alberoIns()
    {
        raeeScheda *s = apriScheda(9);
        slxGrid *g = s->slg[0];
        const int r = nuovo(s, 0, 1);
        vaiA(s, 0, r, 1);
        QTest::keyClick(g->cellArea(), Qt::Key_Insert);
        QCOMPARE(formAttivo, 90);
        auto *t = qobject_cast<rifTree *>(s->dock()->figlio());
        QVERIFY(t);
        QVERIFY(s->dock()->ridotta());
        // Nodes are found by "K" followed by the code.
        QTreeWidgetItem *it = t->nodo(QStringLiteral("K170405"));
        QVERIFY(it);
        t->tv->setCurrentItem(it);
        t->nodoClic(it);
        t->scegli();
        // The sheet comes back some time after scegli() returns, so the test waits for it instead
        // of checking at once.
        QVERIFY(QTest::qWaitFor([s] { return !s->dock()->ridotta(); }));
        QCoreApplication::processEvents();
        QCOMPARE(formAttivo, 0);
        // The code waits in the open "[nuovo]" editor; nothing is committed yet.
        QVERIFY(g->Editing());
        QCOMPARE(g->textEditor()->value().toString(), QStringLiteral("170405"));
        QCOMPARE(g->TextMatrix(r, 1).toString(), griglia::testoNuovo);
        QVERIFY(!s->slb[0]->isEnabled());
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
        QTRY_COMPARE(g->TextMatrix(r, 1).toString(), QStringLiteral("170405"));
        // The placeholder's row, 199, has become the row of an added code, 190, just as with a
        // typed code.
        QCOMPARE(g->rowID(r), 190);
        QVERIFY(s->slb[0]->isEnabled());
    }
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_raeescheda)
#include "tst_raeescheda.moc"
