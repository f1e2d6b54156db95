// The MG module window of the waste sheet: opening, the plant types, the landfill
// boxes, the check with its messages, saving the module and its operation rows, a
// failed save, the navigator and its question, the list panel "Elenco dei moduli MG",
// deleting and closing. The window is opened from the sheet's "Modulo MG" button in a
// program started in this process.
#include <QtTest>
#include "legameColonna.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include "mgTest.h"
#include "rifTest.h"
#include "mgWindow.h"
#include "mgBody.h"
#include "SezRif.h"
#include "sheetDock.h"
#include "hNav.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"
#include "../controls/battitura.h"
#include "modFunz.h"
#include "opGrids.h"

using namespace riftest;
using oprows::Operazione;

namespace {
// Brings a message to one form of line break, so that an expected text written with \n can be
// compared with what the box shows.
QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }
::Currency q(double d) { return ::Currency::fromDouble(d); }
// The question asked before a changed module is left, whether by moving, choosing, starting a new
// one or closing. Deleting a module does not ask it.
const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

// True when the focus is on w itself or on a widget inside it, so a composite control counts as
// focused when its inner editor is. With no focus widget at all the answer is false.
bool fuocoIn(QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}
} // namespace

// Tests run one after another on this single object, so whatever a test leaves in the fields would
// reach the next one; cleanup() resets those that matter. A test calls apri(), works on the
// returned window and reads the database directly to see what was written. In SQL a quantity is an
// integer ten thousand times its value, so 3 is stored as 30000; unit 1 is Kg and unit 2 is t.
class TestMgWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Filled in by apri() before `prepara` runs. A preparing lambda may therefore use db_ and
    // rif_, while code placed ahead of apri() would still see the values of the test before.
    QString db_;
    int sa1_ = 0;
    int rif_ = 0;
    // The sheet that opened the window; a test can open the MG window from it a second time. Null
    // until apri() gets that far, and again after cleanup().
    SezRif *sheet_ = nullptr;
    QSize dimensione_;   // the main window's size, when a test sets it

    // The program started on a declaration with one sheet "170504"; `prepara` writes
    // the sheet's modules first. Returns the MG window opened by the sheet.
    MG_SP *apri(const std::function<void()> &prepara = {})
    {
        // The folder is the same for the whole run. Tests that count the rows of ModRif from 0
        // depend on getting a database without modules here.
        db_ = mgtest::makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        rif_ = addSheet(db_, sa1_, QStringLiteral("170504"));
        // Runs when the sheet's key is known but the program has not started, so the window finds
        // these modules already stored when it opens.
        if (prepara) prepara();
        writeIni(dir_.path(), db_, sa1_, rif_);
        // A failed start gives a null window, which the caller's QVERIFY(w) turns into a failure
        // instead of a crash further on.
        if (!start(dir_.path())) return nullptr;
        // A default QSize is -1 by -1 and not valid, so the main window keeps its own size unless
        // a test asked for another. The resize comes before the sheet opens, because the MG window
        // is placed by the room left under the sheet.
        if (dimensione_.isValid()) mainForm::instance()->resize(dimensione_);
        registraModuloMG();
        sheet_ = apriRIF();
        if (!sheet_) return nullptr;
        MG_SP *w = mgtest::apriMG(sheet_);
        if (w) {
            // Qt gives keyboard focus only inside the active window, and many tests check
            // hasFocus() or send keys to focusWidget(). pump() lets the activation arrive before
            // the test goes on.
            w->window()->activateWindow();
            pump();
        }
        return w;
    }
    // Three modules: plant types 21, 23 and 28 (not a listed type).
    QList<int> treModuli()
    {
        // Braced values are evaluated from left to right, so the list has the modules in the order
        // they were added: ids[0] is "1 di 3" and ids.last() the one the window opens on. The last
        // argument is the stock quantity, 1, 2 and 3, which tells a test which module is on
        // screen.
        return {mgtest::addModulo(db_, rif_, 21, 1), mgtest::addModulo(db_, rif_, 23, 2), mgtest::addModulo(db_, rif_, 28, 3)};
    }
    // One text per row, the number first and then the plant type, as in "2:Inceneritore (D10)".
    // The number is column 1 of the tree and the type column 0. A type without a description
    // leaves nothing after the colon.
    static QStringList testiLista(MG_SP *w)
    {
        QStringList out;
        for (int i = 0; i < w->lvMG->topLevelItemCount(); ++i)
            out << w->lvMG->topLevelItem(i)->text(1) + QLatin1Char(':') + w->lvMG->topLevelItem(i)->text(0);
        return out;
    }
    // Emits the signal directly: no mouse event, no change of focus, and no regard to whether the
    // button is enabled. Where focus matters, as in annullaRidaLaCella(), a real mouse click is
    // used instead.
    static void premi(slxButton *b) { emit b->Click(); }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
        // A static call, so what it clears is not tied to one window. It keeps ids remembered in
        // one test from having a say in the next.
        moduleFrame::dimenticaIdRicordati();
    }
    // QtTest calls this after each test function and data row, also when the test has failed, so
    // the next one starts clean either way.
    void cleanup()
    {
        tearDown();
        sheet_ = nullptr;
        // Without this the size set by fotografie() would stay in force for whatever runs after it
        // on the same object.
        dimensione_ = QSize();
    }

    // ---- opening ---------------------------------------------------------------------------
    void moduliDellaScheda()
    {
        // The sheet's MG modules in the order of their keys, with the columns the window
        // reads; a new module gets the sheet's RifID and tipoMod 4.
        const ModuleDescriptor d = MG_SP::descrittoreMG();
        QCOMPARE(d.sqlModuli(), QStringLiteral("SELECT mrID, RifID, tipoMod, Privati, qtaMod, umiMod, qtaSmalt, umiSmalt, "
                                               "qtaDep, umiDep, discDep, qta191, umi191, disc191 FROM ModRif "
                                               "WHERE (RifID = ? AND tipoMod = ?) ORDER BY mrID"));
        // The same number that formAttivo holds while the window is open; it goes back to 0 when
        // the window has closed.
        QCOMPARE(d.codiceFiglio, 4);
        QCOMPARE(d.tipoMod, 4);
        // These words end up inside the delete question, "Elimino modulo MG" followed by "sei
        // sicuro?", so changing them changes that message too.
        QCOMPARE(d.testoElimina, QStringLiteral("modulo MG"));
        QCOMPARE(d.helpId, 9);
    }
    // With no stored module the window starts on a blank one. The test fixes what blank means: id
    // 0, plant type entry 0 with no text, all quantities 0, no class ticked, and neither saving
    // nor deleting possible.
    void senzaModuliApreUnNuovoModulo()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        QCOMPARE(formAttivo, 4);
        // The sheet is blocked while its module window is open; the closing tests check that it is
        // enabled again.
        QVERIFY(!sheet_->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Modulo MG"));
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo MG - Operazioni di gestione rifiuti svolte nell'unità locale"));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo MG"));
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->Impianto->currentIndex(), 0);
        QCOMPARE(w->Impianto->currentText(), QString());
        // The four fields in order are the landfill quantity (qtaDep), the art. 191 quantity
        // (qta191), the stock (qtaMod) and qtaSmalt. The unit boxes kgt use the same numbering,
        // which is why 2 and 3 are the ones beside the last two.
        for (int i = 0; i < 4; ++i) QCOMPARE(w->body->slt[size_t(i)]->value().toDouble(), 0.0);
        QCOMPARE(w->body->kgt[2]->Value(), 1);
        QCOMPARE(w->body->kgt[3]->Value(), 1);
        // Three boxes per group. Box i stands for the stored class 6 + i, and a group with no tick
        // is stored as 0.
        for (QCheckBox *c : w->body->chkDisc) QVERIFY(!c->isChecked());
        for (QCheckBox *c : w->body->chk191) QVERIFY(!c->isChecked());
        QCOMPARE(w->body->ts->currentIndex(), 0);
        QVERIFY(w->body->sllPan[0]->isVisible());
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(!w->btnElimina->isEnabled());
        QVERIFY(w->btnNuovo->isEnabled());
        // The grids: the two code lists, the disposal list twice, every row 0 "Kg".
        const QStringList attesi[3] = {{"R1", "R2", "R3", "R13"}, {"D1", "D10", "D15"}, {"D1", "D10", "D15"}};
        for (int g = 0; g < 3; ++g) {
            slxGrid *grid = w->body->slg[size_t(g)];
            QStringList codici;
            // Grid rows count from 1. The columns are 0 for the code, 1 for the description, 2 for
            // the quantity and 3 for the unit.
            for (int r = 1; r <= grid->Rows(); ++r) {
                codici << grid->TextMatrix(r, 0).toString();
                QCOMPARE(grid->cellText(r, 2), QStringLiteral("0,000"));
                QCOMPARE(grid->cellText(r, 3), QStringLiteral("Kg"));
            }
            QCOMPARE(codici, attesi[g]);
            // The first quantity that takes one: in the disposal grids past D1, whose
            // quantity goes to the landfill field below the grid.
            QCOMPARE(grid->Row(), g == 0 ? 1 : 2);
            QCOMPARE(grid->Col(), 2);
        }
        QCOMPARE(w->body->slg[0]->ColumnHeader(1)->Caption, QStringLiteral("Operazioni di recupero"));
        QCOMPARE(w->body->slg[1]->ColumnHeader(1)->Caption, QStringLiteral("Operazioni di smaltimento"));
        QCOMPARE(w->body->slg[2]->ColumnHeader(1)->Caption, QStringLiteral("Smaltimento art. 191"));
        QCOMPARE(w->body->slg[1]->TextMatrix(2, 1).toString(), QStringLiteral("Incenerimento a terra"));
        // Docked below the sheet, over the rest of the work area.
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        // The sheet's frame and the MG window share the height of the work area. With a frame at y
        // 0 and 300 high in a viewport of 700, the window has to stand at y 300 and be 400 high,
        // which brings its lower edge to the viewport's.
        QWidget *c = sheet_->dock()->cornice();
        QCOMPARE(sub->y(), c->y() + c->height());
        QCOMPARE(sub->height(), mainForm::instance()->area()->viewport()->height() - c->height());
        // The list button does nothing without stored modules.
        w->apriLista();
        QVERIFY(!w->listaAperta());
    }
    void tipologieImpianto()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        // Position and code are not the same thing, and the gap at 28 shifts the later ones: entry
        // 3 is 23 and entry 7 is 27, but entry 8 is 29 and entry 10 is 31. Other tests choose by
        // position and check the code, so a new entry in the middle of the list would break them.
        const QList<int> codici{0, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34};
        QCOMPARE(w->Impianto->count(), codici.size());
        for (int i = 0; i < codici.size(); ++i) QCOMPARE(w->Impianto->itemData(i).toInt(), codici[i]);
        QCOMPARE(w->Impianto->itemText(4),
                 QStringLiteral("Impianto di trattamento chimico-fisico, biologico e di miscelazione(D8,D9,D14)"));
        QCOMPARE(w->Impianto->itemText(8), QStringLiteral("Impianto che effettua una o più operazioni di smaltimento (D2,D4,D13)"));
        QCOMPARE(w->descImpianto(28), QString());
        // Choosing a plant type is a change.
        w->Impianto->setCurrentIndex(3);
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(w->codiceImpianto(), 23);
    }
    // Opens on the last stored module and checks how each stored field reaches its control. The
    // plant type 28 is in no list, and one operation row has a code that no grid shows, so values
    // the window cannot offer are covered as well.
    void conTreModuliApreSulTerzo()
    {
        int terzo = 0;
        MG_SP *w = apri([&] {
            terzo = treModuli().last();
            // As stored integers these are 12.5 in landfill, 2 under art. 191 and 1.5 for
            // qtaSmalt. Class 7 must tick the second landfill box and class 8 the third art. 191
            // box.
            riftest::exec(db_, QStringLiteral("UPDATE ModRif SET qtaDep = 125000, discDep = 7, qta191 = 20000, disc191 = 8, "
                                              "qtaSmalt = 15000, umiSmalt = 2 WHERE mrID = ?"),
                          {Value(terzo)});
            // The arguments after the module are the kind of operation, its code, the quantity and
            // the unit. Kind 1 goes to the recovery grid, 2 to the disposal grid and 3 to the art.
            // 191 grid, so the two D10 rows must not be mixed up.
            mgtest::addRiga(db_, terzo, 1, Value("R13"), 5, 2);
            mgtest::addRiga(db_, terzo, 2, Value("D10"), 2, 2);
            mgtest::addRiga(db_, terzo, 3, Value("D10"), 0.5, 1);
            mgtest::addRiga(db_, terzo, 1, Value("R9"), 4, 1);   // not in the fixture's lists
        });
        QVERIFY(w);
        QCOMPARE(w->idModulo(), terzo);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 3 di 3"));
        // The third text is empty because 28 has no description, although the plant type box shows
        // the bare number.
        QCOMPARE(testiLista(w), (QStringList{"1:Discarica (D1,D5,D12)", "2:Inceneritore (D10)", "3:"}));
        // The number is logical column 1, moved to the left in the header alone. Code that reads
        // an item still has to use index 1 for it.
        QCOMPARE(w->lvMG->header()->visualIndex(1), 0);   // "Nr." at the left
        // 28 is no listed plant type: held as read, shown as stored (valoreLetto.h).
        QCOMPARE(legame::sceltaElenco(w->Impianto), -1);
        QVERIFY(legame::tenuto(w->Impianto));
        QCOMPARE(w->Impianto->currentText(), QStringLiteral("28"));
        QCOMPARE(legame::valoreElenco(w->Impianto), Value(28));
        QCOMPARE(w->body->slt[0]->value().toDouble(), 12.5);
        QCOMPARE(w->body->slt[1]->value().toDouble(), 2.0);
        QCOMPARE(w->body->slt[2]->value().toDouble(), 3.0);
        QCOMPARE(w->body->slt[3]->value().toDouble(), 1.5);
        QCOMPARE(w->body->kgt[3]->Value(), 2);
        QVERIFY(w->body->chkDisc[1]->isChecked() && !w->body->chkDisc[0]->isChecked() && !w->body->chkDisc[2]->isChecked());
        QVERIFY(w->body->chk191[2]->isChecked() && !w->body->chk191[0]->isChecked() && !w->body->chk191[1]->isChecked());
        slxGrid *g0 = w->body->slg[0], *g1 = w->body->slg[1], *g2 = w->body->slg[2];
        QCOMPARE(g0->cellText(mgtest::riga(g0, "R13"), 2), QStringLiteral("5,000"));
        QCOMPARE(g0->cellText(mgtest::riga(g0, "R13"), 3), QStringLiteral("t"));
        QCOMPARE(g1->cellText(mgtest::riga(g1, "D10"), 2), QStringLiteral("2,000"));
        QCOMPARE(g2->cellText(mgtest::riga(g2, "D10"), 2), QStringLiteral("0,500"));
        QCOMPARE(g2->cellText(mgtest::riga(g2, "D10"), 3), QStringLiteral("Kg"));
        // Filling the controls from the database must not count as an edit; otherwise leaving an
        // untouched module would raise the question.
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(w->btnElimina->isEnabled());
    }

    // ---- landfill boxes ------------------------------------------------------------------------
    void caselleEsclusivePerGruppo()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        mgBody *b = w->body;
        b->selezionaTab(1);
        b->chkDisc[0]->click();
        QVERIFY(b->chkDisc[0]->isChecked());
        QVERIFY(w->btnSalva->isEnabled());
        b->selezionaTab(2);
        b->chk191[1]->click();
        b->selezionaTab(1);
        // The first box of this group was ticked, so this click has to move the tick. The art. 191
        // box ticked in between belongs to another group and must survive.
        b->chkDisc[2]->click();
        QVERIFY(!b->chkDisc[0]->isChecked());
        QVERIFY(!b->chkDisc[1]->isChecked());
        QVERIFY(b->chkDisc[2]->isChecked());
        QVERIFY(b->chk191[1]->isChecked());
        // A click on the ticked box clears it and leaves the group empty. An exclusive
        // QButtonGroup would not allow that, so the boxes cannot simply be put into one.
        b->chkDisc[2]->click();
        for (QCheckBox *c : b->chkDisc) QVERIFY(!c->isChecked());
        // The unticked box still counts as a change: a stored module shows it.
        w->azzeraModifica();
        // This box was ticked before the flag was reset, so the click unticks it. Removing a class
        // has to enable saving just as setting one does.
        b->chk191[1]->click();
        QVERIFY(w->btnSalva->isEnabled());
    }

    // Tells a rewrite from a real edit. Putting back "0" and "Kg" leaves saving disabled, while a
    // new unit or a new quantity enables it. The flag is reset in between, so that the quantity is
    // shown to set it by itself.
    void modificheDelleCelle()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        slxGrid *g = w->body->slg[0];
        // The same value written again is no change.
        QVERIFY(mgtest::scriviCella(g, 1, 2, QStringLiteral("0")));
        QVERIFY(mgtest::scriviCella(g, 1, 3, QStringLiteral("Kg")));
        QVERIFY(!w->btnSalva->isEnabled());
        // The quantity in this row is 0, and changing the unit alone is still a change.
        QVERIFY(mgtest::scriviCella(g, 2, 3, QStringLiteral("t")));
        QCOMPARE(g->cellText(2, 3), QStringLiteral("t"));
        QVERIFY(w->btnSalva->isEnabled());
        w->azzeraModifica();
        QVERIFY(mgtest::scriviCella(g, 1, 2, QStringLiteral("2,5")));
        QVERIFY(w->btnSalva->isEnabled());
        // The cell shows three decimals however the number was typed.
        QCOMPARE(g->cellText(1, 2), QStringLiteral("2,500"));
    }
    // Return in a class box moves to the next box and leaves the tick alone, so walking through
    // the form with Return changes nothing and saving stays disabled.
    void invioNelleCaselle()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        w->body->selezionaTab(1);
        w->body->chkDisc[0]->setFocus();
        QTRY_VERIFY(w->body->chkDisc[0]->hasFocus());
        QTest::keyClick(w->body->chkDisc[0], Qt::Key_Return);
        QTRY_VERIFY(w->body->chkDisc[1]->hasFocus());
        QVERIFY(!w->body->chkDisc[0]->isChecked());
        QVERIFY(!w->btnSalva->isEnabled());
    }

    // ---- the check -------------------------------------------------------------------------------
    void controlloConMessaggio_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("messaggio");
        // The panel that has to be in front once the message has been shown.
        QTest::addColumn<int>("scheda");
        // Index in slt of the field that must get the focus, or -1 when the message belongs to no
        // single field.
        QTest::addColumn<int>("campo");
        QTest::newRow("12,5 t in landfill without class")
            << 0 << "Attenzione,\nè stata inserita una quantità in discarica senza indicare la relativa classificazione." << 1 << 0;
        QTest::newRow("inert under art. 191 with quantity 0")
            << 1 << "Attenzione,\nè stata indicata la classificazione della discarica, ma non la quantità depositata." << 2 << 1;
        QTest::newRow("nothing entered") << 2 << "Attenzione,\ninserire almeno una quantità." << 0 << -1;
    }
    // Each case makes one change that the check refuses and then presses "Salva". One message must
    // come, the panel of the wrong field must be in front, and the database must stay empty.
    void controlloConMessaggio()
    {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        QFETCH(int, scheda);
        QFETCH(int, campo);
        MG_SP *w = apri();
        QVERIFY(w);
        mgBody *b = w->body;
        if (caso == 0) {
            QVERIFY(mgtest::digita(w, b->slt[0], QStringLiteral("12,5")));
        } else if (caso == 1) {
            b->selezionaTab(2);
            b->chk191[2]->click();
            // Goes back to the first panel, so that the later move to panel 2 can be seen to come
            // from the check.
            b->selezionaTab(0);
        } else {
            w->Impianto->setCurrentIndex(2);
        }
        QVERIFY(w->btnSalva->isEnabled());
        // The starting point for the panel comparison: in the first two cases the expected panel
        // is 1 or 2, so staying here would fail.
        QCOMPARE(b->pannello(), 0);
        ScriptedMessages msg;
        premi(w->btnSalva);
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), messaggio);
        QCOMPARE(msg.boxes().first().style, vbInformation);
        QCOMPARE(b->pannello(), scheda);
        QCOMPARE(b->ts->currentIndex(), scheda);
        // The focus may arrive through queued events, so it is waited for and not read once.
        if (campo >= 0) QTRY_VERIFY(fuocoIn(b->slt[size_t(campo)]));
        // Nothing written; the module stays as typed, still to be saved.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), 0);
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(w->idModulo(), 0);
    }
    // A stored module emptied of its last quantity is refused like a new one, but the message also
    // offers deleting it. The save returns false and the stored quantity stays 3.
    void moduloMemorizzatoSvuotato()
    {
        int id = 0;
        MG_SP *w = apri([&] { id = mgtest::addModulo(db_, rif_, 21, 3); });
        QVERIFY(w);
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("0")));
        QVERIFY(w->btnSalva->isEnabled());
        ScriptedMessages msg;
        QVERIFY(!w->salvaModulo());
        QCOMPARE(norm(msg.lastText()), QStringLiteral("Attenzione,\ninserire almeno una quantità o eliminare il modulo."));
        // scalar() gives the amount back as 3, while a condition written in SQL has to compare
        // with the stored 30000.
        QCOMPARE(riftest::scalar(db_, QStringLiteral("SELECT qtaMod FROM ModRif WHERE mrID = ?"), {Value(id)}).toCurrency(), q(3));
    }

    // ---- saving ----------------------------------------------------------------------------------
    void soloGiacenzaSenzaRighe()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        w->Impianto->setCurrentIndex(10);   // 31
        // Stock alone is enough to pass the check, with no operation and no landfill quantity.
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("3")));
        ScriptedMessages msg;
        premi(w->btnSalva);
        QVERIFY(msg.boxes().isEmpty());
        QVERIFY(w->idModulo() > 0);
        // One row must meet all the conditions at once. The 3 typed is stored as 30000 in Kg,
        // while the two landfill quantities, though 0, have their unit stored as 2, tonnes. The
        // classes are 0 because no box is ticked.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif WHERE mrID = ? AND RifID = ? AND tipoMod = 4 AND Privati = 31 "
                                    "AND qtaMod = 30000 AND umiMod = 1 AND umiDep = 2 AND umi191 = 2 AND discDep = 0 AND disc191 = 0",
                               {Value(w->idModulo()), Value(rif_)}),
                 1);
        // Grid lines left at 0 write no operation row.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif"), 0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 1 di 1"));
        QCOMPARE(testiLista(w), (QStringList{"1:Impianto per la messa in riserva (R13)"}));
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(w->btnElimina->isEnabled());
    }
    // A module saved after "Nuovo" goes to the end, as the modules are ordered by key and it gets
    // the highest one. The navigator and the list must both grow to four without the window being
    // opened again.
    void nuovoModuloInCoda()
    {
        MG_SP *w = apri([&] { treModuli(); });
        QVERIFY(w);
        premi(w->btnNuovo);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo MG"));
        QVERIFY(!w->btnElimina->isEnabled());
        w->Impianto->setCurrentIndex(1);
        QVERIFY(mgtest::digita(w, w->body->slt[3], QStringLiteral("7")));
        premi(w->btnSalva);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 4 di 4"));
        QCOMPARE(testiLista(w).size(), 4);
        QCOMPARE(testiLista(w).last(), QStringLiteral("4:Discarica (D1,D5,D12)"));
        QCOMPARE(mgtest::conta(db_, "SELECT MAX(mrID) FROM ModRif"), w->idModulo());
    }
    // R1 5 t and D10 2 t changed to R1 5 t and R3 1 t by the grids: exactly two rows,
    // both recovery; the row that held D10 holds R3.
    void righeDalleGriglie()
    {
        int id = 0, d10 = 0;
        MG_SP *w = apri([&] {
            id = mgtest::addModulo(db_, rif_, 27);
            mgtest::addRiga(db_, id, 1, Value("R1"), 5, 2);
            d10 = mgtest::addRiga(db_, id, 2, Value("D10"), 2, 2);
        });
        QVERIFY(w);
        slxGrid *g0 = w->body->slg[0], *g1 = w->body->slg[1];
        w->body->selezionaTab(1);
        QVERIFY(mgtest::scriviCella(g1, mgtest::riga(g1, "D10"), 2, QStringLiteral("0")));
        QVERIFY(w->btnSalva->isEnabled());
        w->body->selezionaTab(0);
        QVERIFY(mgtest::scriviCella(g0, mgtest::riga(g0, "R3"), 2, QStringLiteral("1")));
        QVERIFY(mgtest::scriviCella(g0, mgtest::riga(g0, "R3"), 3, QStringLiteral("t")));
        QCOMPARE(g0->cellText(mgtest::riga(g0, "R3"), 2), QStringLiteral("1,000"));
        QCOMPARE(g0->cellText(mgtest::riga(g0, "R3"), 3), QStringLiteral("t"));
        QVERIFY(w->salvaModulo());
        // An expected row is the kind, the code, the quantity and the unit. D10 is gone because
        // its quantity was set to 0.
        const QList<Operazione> attese{{1, Value("R1"), q(5), 2}, {1, Value("R3"), q(1), 2}};
        QCOMPARE(mgtest::righe(db_, id), attese);
        // conta() is used here to read a single number, the key of the R3 row. It equals the key
        // D10 had, so the save has written over the freed row instead of deleting it and adding
        // another.
        QCOMPARE(mgtest::conta(db_, "SELECT rrID FROM RecRif WHERE Codice = 'R3'"), d10);
        QVERIFY(!w->btnSalva->isEnabled());
    }
    // A stored row whose code no grid shows is not shown, and a re-save keeps it as it is;
    // the plant type is written over.
    void risalvataggio()
    {
        int id = 0;
        MG_SP *w = apri([&] {
            id = mgtest::addModulo(db_, rif_, 21, 1);
            mgtest::addRiga(db_, id, 1, Value("R1"), 1);
            mgtest::addRiga(db_, id, 1, Value("R9"), 4);
        });
        QVERIFY(w);
        w->Impianto->setCurrentIndex(2);
        QVERIFY(w->salvaModulo());
        // R9 appears in no grid, so its quantity cannot come from the screen; it has to be carried
        // over from what is stored. A save that rebuilt the rows from the grids alone would lose
        // it.
        const QList<Operazione> attese{{1, Value("R1"), q(1), 1}, {1, Value("R9"), q(4), 1}};
        QCOMPARE(mgtest::righe(db_, id), attese);
        QCOMPARE(mgtest::conta(db_, "SELECT Privati FROM ModRif WHERE mrID = ?", {Value(id)}), 22);
        QCOMPARE(testiLista(w), (QStringList{"1:Impianto di compostaggio (R3)"}));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 1 di 1"));
    }
    // One disposal operation in both disposal grids: stored twice, shown back in both.
    void stessaOperazioneNelleDueGriglie()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        slxGrid *g1 = w->body->slg[1], *g2 = w->body->slg[2];
        // Both disposal grids list the same codes in the same order, so one row number serves for
        // both.
        const int r = mgtest::riga(g1, "D10");
        w->body->selezionaTab(2);
        QVERIFY(mgtest::scriviCella(g2, r, 2, QStringLiteral("4")));
        // The art. 191 grid changes only itself.
        QCOMPARE(g1->cellText(r, 2), QStringLiteral("0,000"));
        w->body->selezionaTab(1);
        QVERIFY(mgtest::scriviCella(g1, r, 2, QStringLiteral("6")));
        QCOMPARE(g2->cellText(r, 2), QStringLiteral("4,000"));
        QVERIFY(w->salvaModulo());
        const int id = w->idModulo();
        // Code and quantity alone would not tell which grid a row belongs to; the kind does, 2 for
        // ordinary disposal and 3 for art. 191.
        const QList<Operazione> attese{{2, Value("D10"), q(6), 1}, {3, Value("D10"), q(4), 1}};
        QCOMPARE(mgtest::righe(db_, id), attese);
        // Shown back in both grids after a new start.
        QVERIFY(w->chiudi());
        // Lets the closing finish before the sheet is asked for the window again. The old pointer
        // must not be used after this; w takes the new window.
        pump();
        w = mgtest::apriMG(sheet_);
        QVERIFY(w);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(w->body->slg[1]->cellText(r, 2), QStringLiteral("6,000"));
        QCOMPARE(w->body->slg[2]->cellText(r, 2), QStringLiteral("4,000"));
    }
    // A landfill operation stored as a row (by another program, or an older file) shows
    // in its grid, locked: the user may keep it or clear it, never write another quantity
    // there; cleared and saved, the module has no such row left.
    void rigaDellaDiscaricaMemorizzata()
    {
        int id = 0;
        MG_SP *w = apri([&] {
            id = mgtest::addModulo(db_, rif_, 21, 1);
            mgtest::addRiga(db_, id, 2, Value("D1"), 2000);
            mgtest::addRiga(db_, id, 2, Value("D10"), 5);
        });
        QVERIFY(w);
        QCOMPARE(w->idModulo(), id);
        QTabBar *ts = w->body->ts;
        // This test goes through mouse and keyboard, because the lock on the cell shows itself in
        // the typing. A value set from code would not follow the user's path.
        QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(1).center());
        slxGrid *g = w->body->slg[1];
        QVERIFY(g->isVisible());
        const int r = mgtest::riga(g, "D1");
        QCOMPARE(g->cellText(r, 2), QStringLiteral("2.000,000"));
        QTableView *v = g->cellArea();
        // The view's model counts rows from 0 and the grid from 1, hence r - 1. The click lands on
        // the description, and the grid moves the current cell to the quantity beside it.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r - 1, 1)).center());
        QCOMPARE(g->Row(), r);
        QCOMPARE(g->Col(), 2);
        // Looks up the focus widget anew for each character: the first key can open the cell's
        // editor, which then takes the focus, and the rest have to go there.
        auto tasti = [](const QString &testo) {
            for (const QChar c : testo) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        ScriptedMessages msg;
        // Kept as it is: taken without a word.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The first Return opens the cell on the stored 2000 and the second confirms it unchanged.
        // That must close the cell with no message and no change recorded.
        QVERIFY(g->Editing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The cell may close a little after the key, so the test waits up to a second for it.
        QVERIFY(QTest::qWaitFor([g] { return !g->Editing(); }, 1000));
        QVERIFY(msg.boxes().isEmpty());
        QVERIFY(!w->btnSalva->isEnabled());
        // Another quantity: refused, the cell kept open over the value stored.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r - 1, 1)).center());
        tasti(QStringLiteral("3000"));
        QVERIFY(g->Editing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&msg] { return msg.boxes().size() == 1; }, 1000));
        QCOMPARE(norm(msg.lastText()), norm(griglieOperazioni::msgDiscarica(QStringLiteral("D1"))));
        QVERIFY(g->Editing());
        // The refused 3000 stays in the editor; the grid still holds the 2000 read from the
        // database.
        QCOMPARE(nullToCur(g->TextMatrix(r, 2)), q(2000));
        // Cleared: taken.
        tasti(QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([g] { return !g->Editing(); }, 1000));
        // Still the one message from the refused quantity: 0 is let through, since it clears the
        // row.
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(nullToCur(g->TextMatrix(r, 2)), ::Currency());
        QVERIFY(w->btnSalva->isEnabled());
        QVERIFY(w->salvaModulo());
        // With the quantity at 0 the D1 row is deleted by the save, and D10 keeps its 5 Kg.
        const QList<Operazione> attese{{2, Value("D10"), q(5), 1}};
        QCOMPARE(mgtest::righe(db_, id), attese);
    }
    // Follows both landfill fields down to the stored numbers: 12,5 with the third box becomes
    // 125000 and class 8, and 0,25 with the first art. 191 box becomes 2500 and class 6. Both are
    // stored in tonnes.
    void classiEQuantitaDiscarica()
    {
        MG_SP *w = apri();
        QVERIFY(w);
        mgBody *b = w->body;
        QVERIFY(mgtest::digita(w, b->slt[0], QStringLiteral("12,5")));
        b->chkDisc[2]->click();
        QVERIFY(mgtest::digita(w, b->slt[1], QStringLiteral("0,25")));
        b->chk191[0]->click();
        QVERIFY(w->salvaModulo());
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif WHERE qtaDep = 125000 AND umiDep = 2 AND discDep = 8 "
                                    "AND qta191 = 2500 AND umi191 = 2 AND disc191 = 6"),
                 1);
    }

    // ---- a failed save ------------------------------------------------------------------------------
    // The second operation row written fails: the error box, nothing written, the window
    // as it was with its changes still to be saved.
    void salvataggioFallito_data()
    {
        QTest::addColumn<bool>("nuovo");
        QTest::newRow("stored module") << false;
        QTest::newRow("new module") << true;
    }
    // Makes the database refuse the second operation row, when the module and a first row may
    // already have been written, so the save has to take everything back. Then the fault is
    // removed and the same window, untouched, must be able to save.
    void salvataggioFallito()
    {
        QFETCH(bool, nuovo);
        QList<int> ids;
        MG_SP *w = apri([&] {
            ids = treModuli();
            mgtest::addRiga(db_, ids.last(), 1, Value("R1"), 5, 2);
            // Holds the number of operation rows written since the triggers were created. The R1
            // row above is added before them, so it is not counted.
            riftest::exec(db_, QStringLiteral("CREATE TABLE conto (n INTEGER)"));
            riftest::exec(db_, QStringLiteral("INSERT INTO conto VALUES (0)"));
            // Either kind of write counts, since the save may add a row or reuse one. The first
            // write brings n to 1 and passes; the second brings it to 2 and is aborted with the
            // text that the test looks for in the message.
            for (const char *evento : {"INSERT", "UPDATE"})
                riftest::exec(db_, QStringLiteral("CREATE TRIGGER guasto_%1 BEFORE %1 ON RecRif BEGIN "
                                                  "UPDATE conto SET n = n + 1; "
                                                  "SELECT RAISE(ABORT, 'guasto simulato') WHERE (SELECT n FROM conto) >= 2; END")
                                      .arg(QLatin1String(evento)));
        });
        QVERIFY(w);
        if (nuovo) premi(w->btnNuovo);
        // What is stored and what is on screen is noted before the edits, so that after the
        // failure both can be compared with it.
        const QString primaModulo = mgtest::rigaModulo(db_, ids.last());
        const QList<Operazione> primaRighe = mgtest::righe(db_, ids.last());
        const int moduli = mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif");
        const QString etichetta = w->nav->labelText();
        const int idPrima = w->idModulo();
        const QStringList listaPrima = testiLista(w);
        w->Impianto->setCurrentIndex(5);
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("9")));
        slxGrid *g0 = w->body->slg[0];
        QVERIFY(mgtest::scriviCella(g0, mgtest::riga(g0, "R2"), 2, QStringLiteral("1")));
        // Two new operations are needed for the fault to strike in the new module: with R2 alone
        // there would be one write, n would stop at 1 and the save would succeed.
        QVERIFY(mgtest::scriviCella(g0, mgtest::riga(g0, "R3"), 2, QStringLiteral("2")));
        ScriptedMessages msg;
        premi(w->btnSalva);
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(msg.boxes().first().icon, vbCritical);
        QVERIFY2(msg.boxes().first().text.contains(QStringLiteral("guasto simulato")), qPrintable(msg.boxes().first().text));
        // Nothing half-written.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), moduli);
        QCOMPARE(mgtest::rigaModulo(db_, ids.last()), primaModulo);
        QCOMPARE(mgtest::righe(db_, ids.last()), primaRighe);
        // The window as it was, its changes kept.
        QVERIFY(w->btnSalva->isEnabled());
        // For a new module this is 0. If the window kept the id of the row that was taken back,
        // the next save would look for a module that does not exist.
        QCOMPARE(w->idModulo(), idPrima);
        QCOMPARE(w->nav->labelText(), etichetta);
        QCOMPARE(testiLista(w), listaPrima);
        QCOMPARE(w->body->slt[2]->value().toDouble(), 9.0);
        QCOMPARE(w->codiceImpianto(), 25);
        // The fault gone, the same save writes.
        riftest::exec(db_, QStringLiteral("DROP TRIGGER guasto_INSERT"));
        riftest::exec(db_, QStringLiteral("DROP TRIGGER guasto_UPDATE"));
        // No field is typed again before this call, so it also proves that the window still holds
        // the edits.
        QVERIFY(w->salvaModulo());
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), moduli + (nuovo ? 1 : 0));
        // R2 and R3, and R1 of the stored module.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif WHERE mrID = ?", {Value(w->idModulo())}), nuovo ? 2 : 3);
        QCOMPARE(w->nav->labelText(), nuovo ? QStringLiteral("Modulo MG 4 di 4") : QStringLiteral("Modulo MG 3 di 3"));
    }

    // ---- moving ------------------------------------------------------------------------------------
    void domandaPrimaDiSpostarsi_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("etichetta");
        // The quantity that the third module must have in the database afterwards. It was 3 and
        // the user has typed 8.
        QTest::addColumn<double>("memorizzata");
        // The cast gives the value the column's declared type; QtTest checks that the type of each
        // value matches its column.
        QTest::newRow("Cancel stays") << int(vbCancel) << "Modulo MG 3 di 3" << 3.0;
        QTest::newRow("No drops the changes") << int(vbNo) << "Modulo MG 2 di 3" << 3.0;
        QTest::newRow("Yes saves") << int(vbYes) << "Modulo MG 2 di 3" << 8.0;
    }
    // Types over the stock of the third module and presses the navigator's previous button. Cancel
    // must leave both position and edit, No must move on with 3 still stored, and Yes must store 8
    // and then move.
    void domandaPrimaDiSpostarsi()
    {
        QFETCH(int, risposta);
        QFETCH(QString, etichetta);
        QFETCH(double, memorizzata);
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("8")));
        ScriptedMessages msg;
        // The answer is set before the press, because the question is asked and answered while
        // press() is still running.
        msg.answer(risposta);
        w->nav->press(1);
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), domanda);
        QCOMPARE(w->nav->labelText(), etichetta);
        QCOMPARE(riftest::scalar(db_, QStringLiteral("SELECT qtaMod FROM ModRif WHERE mrID = ?"), {Value(ids.last())}).toCurrency(),
                 q(memorizzata));
        if (risposta == vbCancel) {
            QVERIFY(w->btnSalva->isEnabled());
            QCOMPARE(w->body->slt[2]->value().toDouble(), 8.0);
            QCOMPARE(w->idModulo(), ids.last());
        } else {
            // Module 2 is on screen with its own stock of 2, so neither the typed 8 nor the
            // changed flag has come along from the module left behind.
            QCOMPARE(w->idModulo(), ids[1]);
            QVERIFY(!w->btnSalva->isEnabled());
            QCOMPARE(w->body->slt[2]->value().toDouble(), 2.0);
        }
    }
    // A quantity being typed in a grid cell (no Enter), then the navigator's first button
    // clicked and Cancel answered: the cell's editor has the focus again with what was
    // typed, the next key goes on from there; Esc takes the cell in, and the next Esc asks.
    // 5 typed in an R cell, then a road: ◀◀ (takes no focus), "Nuovo modulo" (takes the
    // focus and checks the cell, which is taken in) or "Chiudi" (takes the focus without
    // checking: the cell stays open); Annulla: the cell is open again with "5", a typed
    // 0 lands after it; then Esc closes the cell with "50", asking nothing; Esc again asks,
    // Annulla keeps it, and No closes the window writing nothing.
    void annullaRidaLaCella_data()
    {
        QTest::addColumn<bool>("comeSottoX");
        QTest::addColumn<QString>("strada");
        // Three roads, each with and without a box that takes the focus, make six rows.
        for (const char *strada : {"navigatore", "Nuovo modulo", "Chiudi"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, box scriptato").arg(QLatin1String(strada))))
                << false << QString::fromLatin1(strada);
            // The box takes the activation, and the window gets it back only after the
            // answer, a moment later, as under X: the editor's focus then arrives with the
            // window's activation.
            QTest::newRow(qPrintable(QStringLiteral("%1, box che prende il fuoco").arg(QLatin1String(strada))))
                << true << QString::fromLatin1(strada);
        }
    }

    // Follows one cell from its first key to the closing of the window. Three questions come in
    // all: Cancel at the button, Cancel at the second Esc and No at the third. The Esc that closes
    // the cell asks nothing, so the number of boxes is checked after each step.
    void annullaRidaLaCella()
    {
        QFETCH(bool, comeSottoX);
        QFETCH(QString, strada);
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        const QString modulo = mgtest::rigaModulo(db_, ids.last());
        slxGrid *g = w->body->slg[0];
        const int r = mgtest::riga(g, QStringLiteral("R2"));
        QVERIFY(r > 0);
        g->setRow(r);
        g->setCol(2);
        g->cellArea()->setFocus();
        QVERIFY(QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 1000));
        // The key goes to the cell area, not to an editor: typing on a closed cell opens it and
        // puts the character in.
        QTest::keyClick(g->cellArea(), '5');
        QVERIFY(g->Editing());
        auto *editor = qobject_cast<QLineEdit *>(g->textEditor()->Testo());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("5"));

        ScriptedMessages msg;
        msg.answer(vbCancel);
        // Set only for the rows that imitate a box taking the focus. The hook returns 0, and the
        // Cancel prepared above is still the answer that counts.
        if (comeSottoX)
            MsgService::setAnswerHook([](const MsgRecord &) {
                // Guarded, because other events run while the box is up and the window could be
                // gone by the time it is to be activated again.
                QPointer<QWidget> attiva = QApplication::activeWindow();
                {
                    QDialog box;
                    box.show();
                    box.activateWindow();
                    // A warning and not a QVERIFY, which returns without a value and so cannot
                    // stand in a lambda that returns an int.
                    if (!QTest::qWaitForWindowActive(&box)) qWarning("box not active");
                }
                if (attiva) attiva->activateWindow();
                return 0;
            });
        // The three buttons have different types, and the conditional operator needs a common one,
        // hence the casts to QWidget.
        QWidget *bottone = strada == QLatin1String("navigatore") ? static_cast<QWidget *>(w->nav->tbn[0])
                           : strada == QLatin1String("Chiudi")    ? static_cast<QWidget *>(w->btnChiudi)
                                                                   : static_cast<QWidget *>(w->btnNuovo);
        // A real click, since the three roads differ in who takes the focus and when the cell is
        // checked. Emitting the signal would skip exactly that.
        QTest::mouseClick(bottone, Qt::LeftButton);
        pump();
        if (comeSottoX) {
            // The hook must go before the next question; otherwise the later boxes would change
            // the activation too.
            MsgService::setAnswerHook({});
            QVERIFY(QTest::qWaitForWindowActive(w->window()));
            pump();
        }
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.lastText()), domanda);
        QCOMPARE(w->idModulo(), ids.last());
        QVERIFY(g->Editing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        // The text is "5" as typed and not "5,000", so the editor is where the user left it and
        // has not been filled again from the cell.
        QCOMPARE(editor->text(), QStringLiteral("5"));

        QTest::keyClick(QApplication::focusWidget(), '0');
        // "50" also shows that the cursor is behind the 5 and the text is not selected; otherwise
        // the new key would have gone before it or replaced it.
        QCOMPARE(editor->text(), QStringLiteral("50"));

        // Esc closes the cell alone, with what was typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QCOMPARE(msg.boxes().size(), 1);
        QVERIFY(!g->Editing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->cellArea()));
        QCOMPARE(g->cellText(r, 2), QStringLiteral("50,000"));

        msg.answer(vbCancel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QCOMPARE(msg.boxes().size(), 2);
        QCOMPARE(norm(msg.lastText()), domanda);
        QVERIFY(fuocoIn(w));
        QCOMPARE(g->cellText(r, 2), QStringLiteral("50,000"));

        // The window is destroyed by the next Esc, so from then on w must not be used. The guarded
        // pointer turns null and can be tested.
        QPointer<MG_SP> aperta(w);
        msg.answer(vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QCOMPARE(msg.boxes().size(), 3);
        QVERIFY(!aperta);
        // Nothing written.
        QCOMPARE(mgtest::rigaModulo(db_, ids.last()), modulo);
        QVERIFY(mgtest::chiaviRighe(db_, ids.last()).isEmpty());
    }

    // "Nuovo" pressed with changes pending: Cancel stays on the module, No drops the edit and
    // gives a blank one.
    void nuovoModuloChiedePrima()
    {
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        // Moves away from the first panel, so that the return to it after "Nuovo" can be noticed.
        w->body->selezionaTab(3);
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("8")));
        ScriptedMessages msg;
        msg.answer(vbCancel);
        premi(w->btnNuovo);
        QCOMPARE(norm(msg.lastText()), domanda);
        QCOMPARE(w->idModulo(), ids.last());
        QVERIFY(w->btnSalva->isEnabled());
        msg.answer(vbNo);
        premi(w->btnNuovo);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo MG"));
        QCOMPARE(w->body->pannello(), 0);   // the first tab again
        QCOMPARE(w->body->slt[2]->value().toDouble(), 0.0);
        // The new module stands after the stored ones: the navigator's previous button
        // leads back to the last of them, asking nothing of a module left as it was.
        ScriptedMessages niente;
        QVERIFY(w->nav->tbn[1]->isEnabled());
        QVERIFY(!w->nav->tbn[2]->isEnabled());
        // From the new module one step back gives 3 di 3 and not 2 di 3: the new module counts as
        // a place after the last.
        w->nav->press(1);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 3 di 3"));
        QCOMPARE(w->idModulo(), ids.last());
        QVERIFY(niente.boxes().isEmpty());
    }

    // ---- the list panel ------------------------------------------------------------------------------
    void pannelloLista()
    {
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        premi(w->btnLista);
        QVERIFY(w->listaAperta());
        QCOMPARE(w->panList->findChild<slxLabel *>()->Caption(), QStringLiteral("Elenco dei moduli MG"));
        // The list opens on the module shown, the third here, so choosing straight away changes
        // nothing.
        QCOMPARE(w->lvMG->currentItem(), w->lvMG->topLevelItem(2));
        QCOMPARE(w->lvMG->headerItem()->text(0), QStringLiteral("Tipologia impianto"));
        QCOMPARE(w->lvMG->headerItem()->text(1), QStringLiteral("Nr."));
        // With the list open the rest of the window is blocked, so the module cannot be changed or
        // saved behind it. The same controls are checked again once the list has closed.
        for (QWidget *c : QList<QWidget *>{w->Impianto, w->btnLista, w->nav, w->body->ts, w->body->sllPan[0], w->sllBottoni})
            QVERIFY(!c->isEnabled());
        w->lvMG->setCurrentItem(w->lvMG->topLevelItem(0));
        premi(w->slbSeleziona);
        QVERIFY(!w->listaAperta());
        QCOMPARE(w->idModulo(), ids[0]);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 1 di 3"));
        for (QWidget *c : QList<QWidget *>{w->Impianto, w->btnLista, w->nav, w->body->ts, w->body->sllPan[0], w->sllBottoni})
            QVERIFY(c->isEnabled());
        // Enabling the bottom bar again must not enable "Salva" as well, since nothing has been
        // changed.
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(w->btnElimina->isEnabled());
        // Enter in the list chooses as well; the list's "Chiudi" changes nothing.
        premi(w->btnLista);
        w->lvMG->setCurrentItem(w->lvMG->topLevelItem(1));
        QTest::keyClick(w->lvMG, Qt::Key_Return);
        QCOMPARE(w->idModulo(), ids[1]);
        premi(w->btnLista);
        w->lvMG->setCurrentItem(w->lvMG->topLevelItem(2));
        // The third row is selected but not chosen, so closing the list has to leave the second
        // module on screen and give the focus back to the plant type.
        premi(w->slbChiudiLista);
        QVERIFY(!w->listaAperta());
        QCOMPARE(w->idModulo(), ids[1]);
        QTRY_VERIFY(fuocoIn(w->Impianto));
    }
    // Return held down (its press opened the list), repeated as an X server repeats it: the
    // repeats choose nothing, the list stays open on its row; Return pressed again chooses.
    void listaConInvioTenuto()
    {
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        premi(w->btnLista);
        QVERIFY(w->listaAperta());
        w->lvMG->setCurrentItem(w->lvMG->topLevelItem(0));
        // The press is dated later than both clocks, so that it cannot fall before an event
        // already sent. If the later one stands at 5000, the press is at 6000 and the clock is
        // then put at 16000.
        const quint32 premuto = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        battitura::orologio() = premuto + 10000;
        battitura::tenutoDaPrima({Qt::Key_Return, {}}, QStringLiteral("\r"), premuto, 12, w->lvMG);
        QVERIFY(w->listaAperta());
        // The third module is still shown although the first row is current and 12 repeats have
        // arrived. One fresh Return then chooses it.
        QCOMPARE(w->idModulo(), ids[2]);
        QTest::keyClick(w->lvMG, Qt::Key_Return);
        QVERIFY(!w->listaAperta());
        QCOMPARE(w->idModulo(), ids[0]);
    }
    // "Seleziona" with changes pending asks first: Cancel keeps the module and its
    // changes, No drops them, Yes saves them.
    void selezionaConModifiche_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Cancel") << int(vbCancel);
        QTest::newRow("No") << int(vbNo);
        QTest::newRow("Yes") << int(vbYes);
    }
    // The edit is on module 3 and the choice falls on module 1. The list closes whatever the
    // answer; the answer decides which module is shown then and whether 8 or 3 is stored.
    void selezionaConModifiche()
    {
        QFETCH(int, risposta);
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("8")));
        premi(w->btnLista);
        // The changed flag stays while the bottom bar is disabled.
        QVERIFY(w->modificato());
        w->lvMG->setCurrentItem(w->lvMG->topLevelItem(0));
        ScriptedMessages msg;
        msg.answer(risposta);
        premi(w->slbSeleziona);
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), domanda);
        QVERIFY(!w->listaAperta());
        const double memorizzata =
            riftest::scalar(db_, QStringLiteral("SELECT qtaMod FROM ModRif WHERE mrID = ?"), {Value(ids.last())}).toDouble();
        if (risposta == vbCancel) {
            QCOMPARE(w->idModulo(), ids.last());
            QVERIFY(w->btnSalva->isEnabled());
            QCOMPARE(w->body->slt[2]->value().toDouble(), 8.0);
            QCOMPARE(memorizzata, 3.0);
        } else {
            QCOMPARE(w->idModulo(), ids[0]);
            QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 1 di 3"));
            QVERIFY(!w->btnSalva->isEnabled());
            QCOMPARE(memorizzata, risposta == vbYes ? 8.0 : 3.0);
        }
    }
    void nuovoModuloEScelta()
    {
        // While a new module is entered, choosing the module the navigator stands on
        // shows that module.
        QList<int> ids;
        MG_SP *w = apri([&] { ids = treModuli(); });
        QVERIFY(w);
        premi(w->btnNuovo);
        premi(w->btnLista);
        // A new module has no row in the list, so the current row is the last stored one, where
        // the navigator still stands.
        QCOMPARE(w->lvMG->currentItem(), w->lvMG->topLevelItem(2));
        premi(w->slbSeleziona);
        QCOMPARE(w->idModulo(), ids.last());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo MG 3 di 3"));
    }
    void escNellaLista_data()
    {
        QTest::addColumn<bool>("modifiche");
        QTest::newRow("unchanged: the window closes") << false;
        QTest::newRow("changed, Cancel: the list closes") << true;
    }
    // Esc in the list acts on the whole window. With nothing changed the window closes without a
    // question. With changes the question comes, and Cancel keeps the window but still closes the
    // list and enables the bottom bar again.
    void escNellaLista()
    {
        QFETCH(bool, modifiche);
        MG_SP *w = apri([&] { treModuli(); });
        QVERIFY(w);
        QPointer<MG_SP> guardia(w);
        if (modifiche) QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("8")));
        premi(w->btnLista);
        ScriptedMessages msg;
        // Used only in the row with changes; in the other one no box may appear.
        msg.answer(vbCancel);
        QTest::keyClick(w->lvMG, Qt::Key_Escape);
        pump();
        if (!modifiche) {
            QVERIFY(msg.boxes().isEmpty());
            QTRY_VERIFY(guardia.isNull());
            QCOMPARE(formAttivo, 0);
            QVERIFY(sheet_->isEnabled());
        } else {
            QCOMPARE(norm(msg.lastText()), domanda);
            QVERIFY(guardia);
            QVERIFY(!w->listaAperta());
            QVERIFY(w->btnSalva->isEnabled());
            QVERIFY(w->sllBottoni->isEnabled());
            QCOMPARE(formAttivo, 4);
        }
    }

    // ---- deleting ----------------------------------------------------------------------------------------
    void elimina_data()
    {
        QTest::addColumn<int>("moduli");
        // Counts from 1 as the navigator does, so the module's key is ids[posizione - 1].
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<int>("mostrato");   // index of the module shown next, -1 new
        QTest::addColumn<QStringList>("lista");
        // The third module moves up into second place and is shown, index 2 of the ids noted
        // before the deletion. Its list text is just "2:" because its plant type 28 has no
        // description.
        QTest::newRow("the 2nd of 3") << 3 << 2 << "Modulo MG 2 di 2" << 2
                                      << QStringList{"1:Discarica (D1,D5,D12)", "2:"};
        // With no module after the deleted one, the one before it is shown.
        QTest::newRow("the 3rd of 3") << 3 << 3 << "Modulo MG 2 di 2" << 1
                                      << QStringList{"1:Discarica (D1,D5,D12)", "2:Inceneritore (D10)"};
        QTest::newRow("the only one") << 1 << 1 << "Nuovo modulo MG" << -1 << QStringList{};
    }
    // Deletes a module with an unsaved edit. The question is answered No first, which must leave
    // all the modules, then Yes. The module and its operation row go, the edit goes with them, and
    // a neighbour or a blank module takes the place.
    void elimina()
    {
        QFETCH(int, moduli);
        QFETCH(int, posizione);
        QFETCH(QString, etichetta);
        QFETCH(int, mostrato);
        QFETCH(QStringList, lista);
        QList<int> ids;
        MG_SP *w = apri([&] {
            ids = moduli == 3 ? treModuli() : QList<int>{mgtest::addModulo(db_, rif_, 21, 1)};
            // One operation row per module, so after the deletion the rows left must be as many as
            // the modules left. A row kept without its module would show in the count.
            for (int id : ids) mgtest::addRiga(db_, id, 1, Value("R1"), 1);
        });
        QVERIFY(w);
        // The window opens on the last module, so moving is needed only for an earlier one.
        if (posizione != moduli) w->vaiAPosizione(posizione, false);
        // Pending changes go with the deleted module, unasked.
        QVERIFY(mgtest::digita(w, w->body->slt[2], QStringLiteral("8")));
        ScriptedMessages msg;
        msg.answer(vbNo);
        premi(w->btnElimina);
        QCOMPARE(norm(msg.lastText()), QStringLiteral("Elimino modulo MG\nsei sicuro?"));
        // The default is the second button, so a hasty Enter does not confirm the deletion.
        QCOMPARE(msg.boxes().first().defaultButton, vbDefaultButton2);
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), moduli);
        msg.answer(vbYes);
        premi(w->btnElimina);
        // Two boxes, one per press of "Elimina": the pending 8 has not raised the question about
        // saving.
        QCOMPARE(msg.boxes().size(), 2);
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), moduli - 1);
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif WHERE mrID = ?", {Value(ids[posizione - 1])}), 0);
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif"), moduli - 1);
        QCOMPARE(w->nav->labelText(), etichetta);
        QCOMPARE(w->idModulo(), mostrato < 0 ? 0 : ids[mostrato]);
        QCOMPARE(testiLista(w), lista);
        QVERIFY(!w->btnSalva->isEnabled());
        QCOMPARE(w->btnElimina->isEnabled(), mostrato >= 0);
        // Nothing was written back for the deleted module.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif WHERE qtaMod = 80000"), 0);
    }

    // ---- closing ----------------------------------------------------------------------------------------
    void chiusura_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("resta");
        QTest::newRow("Yes with a failing check: stays") << int(vbYes) << true;
        QTest::newRow("No: closes without saving") << int(vbNo) << false;
        QTest::newRow("Cancel: stays") << int(vbCancel) << true;
    }
    // Esc on a changed module that cannot be saved. Answering Yes runs the save, whose check
    // refuses it, and that must keep the window open just as Cancel does. No closes it with
    // nothing written.
    void chiusura()
    {
        QFETCH(int, risposta);
        QFETCH(bool, resta);
        MG_SP *w = apri();
        QVERIFY(w);
        QPointer<MG_SP> guardia(w);
        w->Impianto->setCurrentIndex(4);   // a change, but no quantity
        ScriptedMessages msg;
        msg.answer(risposta);
        QTest::keyClick(w->Impianto, Qt::Key_Escape);
        pump();
        // With Yes two boxes appear, so the question is looked for in the first and the message of
        // the check in the last.
        QCOMPARE(norm(msg.boxes().first().text), domanda);
        if (risposta == vbYes) QCOMPARE(norm(msg.lastText()), QStringLiteral("Attenzione,\ninserire almeno una quantità."));
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), 0);
        if (resta) {
            QVERIFY(guardia);
            QCOMPARE(formAttivo, 4);
            QVERIFY(w->btnSalva->isEnabled());
        } else {
            QTRY_VERIFY(guardia.isNull());
            pump();
            QCOMPARE(formAttivo, 0);
            QVERIFY(sheet_->isEnabled());
            QVERIFY(sheet_->sllBottoni->isVisible());
        }
    }

    // ---- the window as a user sees it --------------------------------------------------------------------
    void fotografie_data()
    {
        QTest::addColumn<QSize>("dimensione");
        QTest::newRow("800") << QSize();
        QTest::newRow("1280") << QSize(1280, 900);
    }
    // Takes one picture of each of the four panels and one of the open list, in two sizes of the
    // main window. The module shown has a listed plant type, both landfill quantities and two
    // operations, so the panels are not empty.
    void fotografie()
    {
        QFETCH(QSize, dimensione);
        // Set before apri(), which reads it while the program starts.
        dimensione_ = dimensione;
        // Keeps the two sets of pictures apart: the third panel is mg_tab2 at the normal size and
        // mg_tab2_1280 at the larger one.
        const QString suffisso = dimensione.isValid() ? QStringLiteral("_%1").arg(dimensione.width()) : QString();
        MG_SP *w = apri([&] {
            const int id = treModuli().last();
            riftest::exec(db_, QStringLiteral("UPDATE ModRif SET Privati = 24, qtaDep = 125000, discDep = 7, qta191 = 20000, "
                                              "disc191 = 8, qtaSmalt = 15000, umiSmalt = 2 WHERE mrID = ?"),
                          {Value(id)});
            mgtest::addRiga(db_, id, 1, Value("R13"), 5, 2);
            mgtest::addRiga(db_, id, 2, Value("D10"), 2, 2);
        });
        QVERIFY(w);
        QWidget *area = mainForm::instance()->window();
        for (int t = 0; t < 4; ++t) {
            w->body->selezionaTab(t);
            pump();
            QVERIFY(mgtest::fotografa(area, QStringLiteral("mg_tab%1%2").arg(t).arg(suffisso)));
        }
        w->body->selezionaTab(0);
        premi(w->btnLista);
        pump();
        QVERIFY(mgtest::fotografa(area, QStringLiteral("mg_lista") + suffisso));
        premi(w->slbChiudiLista);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMgWindow)
#include "tst_mgwindow.moc"
