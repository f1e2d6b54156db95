// The waste catalogue tree: the nodes built from the catalogue rows and the rule that
// enables "Seleziona" (no window), then the window docked below the waste sheet:
// preselection, the lower frame, choosing, searching and closing.
#include <QtTest>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include "rifTest.h"
#include "rifTree.h"
#include "SezRif.h"
#include "sheetDock.h"
#include "fndBar.h"
#include "hNav.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace riftest;

// Gives a message text a single form of line break, so an expected text can be written with a
// plain \n.
static QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }

namespace {
// A small catalogue held in memory: two chapters, two sub-chapters and three codes, two of them
// marked "P". The rows must stay in this order, because a node takes its parent from the groups
// added before it: 160213 has to come after 160200, and 160200 after 160000.
QList<rigaCatalogo> righe()
{
    return {{"150000", "", "RIFIUTI DI IMBALLAGGIO"},
            {"150100", "", "imballaggi"},
            {"150101", "", "imballaggi di carta e cartone"},
            {"150110", "P", "imballaggi contaminati"},
            {"160000", "", "RIFIUTI NON SPECIFICATI ALTRIMENTI"},
            {"160200", "", "scarti elettrici"},
            {"160213", "P", "apparecchiature pericolose"}};
}

// Finds a node by its key and returns null when the key is missing. The pointer refers to an
// element of the caller's list, so that list has to stay alive and unchanged while the result is
// used.
const nodoCatalogo *trova(const QList<nodoCatalogo> &nodi, const QString &chiave)
{
    for (const nodoCatalogo &n : nodi)
        if (n.chiave == chiave) return &n;
    return nullptr;
}
} // namespace

// Each test builds its own state: init() and cleanup() run around every test function and, for
// data-driven ones, around every row. The tests that need no window come first, then those that
// open the tree from a waste sheet; these look at the result through the sheet, the docked tree
// and the database.
class TestRifTree : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Refilled by the tests that open a sheet. The ids follow the order of the codes passed to
    // apriConSchede, and the sheet opens on the last of them: with 150101 and 150102 the current
    // sheet is ids[1], "2 di 2".
    Ambiente amb_;

    // Null when nothing is docked below the sheet, or when what is docked is not a rifTree. The
    // tests use that null as the sign that the tree has closed.
    rifTree *albero(SezRif *s) { return qobject_cast<rifTree *>(s->dock()->figlio()); }
    // Opens the tree from the sheet's tree button.
    rifTree *apriAlbero(SezRif *s)
    {
        // Runs the sheet's command directly instead of clicking the button. The result may be
        // null, so callers check it before using the tree.
        s->comando(1);
        return albero(s);
    }
    // Selects a node by making it the current item, with no mouse event; the lower frame reacts to
    // the change of current item. A failed check here returns from this helper alone: the test is
    // recorded as failed but goes on with its next line.
    static void clic(rifTree *t, const QString &chiave)
    {
        QTreeWidgetItem *it = t->nodo(chiave);
        QVERIFY2(it, qPrintable(chiave));
        t->tv->setCurrentItem(it);
    }

private slots:
    // Runs once, ahead of the first init(), so the flag is already set when the first test
    // prepares its database.
    void initTestCase() { catalogoRidotto = true; }
    void init()
    {
        // A failure here makes QtTest skip the test function, so nothing runs without its
        // directory.
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    // Runs after a failed test too. Several tests end with the tree still open and leave the
    // closing to this step.
    void cleanup() { tearDown(); }

    // ---- the nodes, without a window ------------------------------------------------

    void nodesFromTheCatalogue()
    {
        const QList<nodoCatalogo> nodi = nodiCatalogo(righe(), QString());
        // One node for each row, plus the root that no row describes.
        QCOMPARE(nodi.size(), righe().size() + 1);
        const nodoCatalogo &root = nodi.first();
        QCOMPARE(root.chiave, QStringLiteral("ROOT"));
        QCOMPARE(root.testo, QStringLiteral("Tabella rifiuti"));
        QVERIFY(root.padre.isEmpty());
        QCOMPARE(root.immagine, 5);
        QCOMPARE(root.colore, QColor(0x00, 0x40, 0x40));
        QVERIFY(root.grassetto && root.espanso);

        // The first letter of a key tells the level: F for a chapter, G for a sub-chapter, K for a
        // waste code. The text starts with the two digits of that level, so 150000 gives "15 - ",
        // 150100 gives "01 - " and 150101 also gives "01 - ".
        const nodoCatalogo *cap = trova(nodi, QStringLiteral("F150000"));
        QVERIFY(cap);
        QCOMPARE(cap->testo, QStringLiteral("15 - RIFIUTI DI IMBALLAGGIO"));
        QCOMPARE(cap->padre, QStringLiteral("ROOT"));
        QCOMPARE(cap->immagine, 1);
        QCOMPARE(cap->immagineSelezionata, 2);
        QCOMPARE(cap->colore, QColor(0x00, 0x00, 0x80));
        QVERIFY(!cap->grassetto);

        const nodoCatalogo *sub = trova(nodi, QStringLiteral("G150100"));
        QVERIFY(sub);
        QCOMPARE(sub->testo, QStringLiteral("01 - imballaggi"));
        QCOMPARE(sub->padre, QStringLiteral("F150000"));
        QCOMPARE(sub->immagineSelezionata, 2);
        QCOMPARE(sub->colore, QColor(0x00, 0x00, 0x40));

        const nodoCatalogo *cod = trova(nodi, QStringLiteral("K150101"));
        QVERIFY(cod);
        QCOMPARE(cod->testo, QStringLiteral("01 - imballaggi di carta e cartone"));
        QCOMPARE(cod->padre, QStringLiteral("G150100"));
        QCOMPARE(cod->immagine, 4);
        QCOMPARE(cod->immagineSelezionata, 0);
        // An invalid colour means that the node asks for none of its own, unlike the root and the
        // two group levels.
        QVERIFY(!cod->colore.isValid());
        // The "P" in the row changes the image from 4 to 3; the key and the parent follow the same
        // rule as for other codes.
        QCOMPARE(trova(nodi, QStringLiteral("K150110"))->immagine, 3);
        QCOMPARE(trova(nodi, QStringLiteral("K160213"))->padre, QStringLiteral("G160200"));
        QCOMPARE(trova(nodi, QStringLiteral("G160200"))->padre, QStringLiteral("F160000"));
    }

    // Rows hang under the group added last, whatever their digits say.
    void nodeHangsUnderTheGroupAddedLast()
    {
        // After 160000 the last group is F160000, so 150102 goes there and not under G150100: a
        // new chapter also ends the sub-chapter before it. 170500 is a sub-chapter and goes under
        // the last chapter, still F160000. It then becomes the last group, and 150103 hangs under
        // G170500.
        const QList<rigaCatalogo> fuoriOrdine{{"150000", "", "A"}, {"150100", "", "B"}, {"160000", "", "C"},
                                              {"150102", "", "D"}, {"170500", "", "E"}, {"150103", "", "F"}};
        const QList<nodoCatalogo> nodi = nodiCatalogo(fuoriOrdine, QString());
        QCOMPARE(trova(nodi, QStringLiteral("K150102"))->padre, QStringLiteral("F160000"));
        QCOMPARE(trova(nodi, QStringLiteral("G170500"))->padre, QStringLiteral("F160000"));
        QCOMPARE(trova(nodi, QStringLiteral("K150103"))->padre, QStringLiteral("G170500"));
    }

    void preselection_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("chiave");
        // Chapters and sub-chapters exist in the catalogue but give an empty key, exactly like an
        // unknown code: a preselection has to be a K node.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("unknown") << "999999" << "";
        QTest::newRow("chapter") << "150000" << "";
        QTest::newRow("sub-chapter") << "150100" << "";
        QTest::newRow("waste code") << "150101" << "K150101";
        QTest::newRow("hazardous code") << "160213" << "K160213";
    }
    void preselection()
    {
        QFETCH(QString, codice);
        QFETCH(QString, chiave);
        // The starting "x" shows that the result is written even when there is nothing to
        // preselect. With an empty string here, the rows that expect "" would pass although the
        // function had left the variable alone.
        QString pre = QStringLiteral("x");
        nodiCatalogo(righe(), codice, &pre);
        QCOMPARE(pre, chiave);
    }

    void lowerFrameTexts()
    {
        // The code is the key without its first letter, and the root has no code at all. The
        // description is the node text without the number and dash in front.
        QCOMPARE(codiceNodo(QStringLiteral("ROOT")), QString());
        QCOMPARE(codiceNodo(QStringLiteral("K150101")), QStringLiteral("150101"));
        QCOMPARE(codiceNodo(QStringLiteral("F150000")), QStringLiteral("150000"));
        QCOMPARE(descrizioneNodo(QStringLiteral("01 - imballaggi di carta e cartone")),
                 QStringLiteral("imballaggi di carta e cartone"));
    }

    void selectableNode_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("capitolo");
        QTest::addColumn<bool>("sottocapitolo");
        QTest::addColumn<bool>("codice");
        // The filter widens what may be chosen: 0 allows codes alone, 1 and 2 add the
        // sub-chapters, 4 adds the chapters as well. The root and an empty key are refused under
        // each of these values.
        QTest::newRow("filter 0") << 0 << false << false << true;
        QTest::newRow("filter 1") << 1 << false << true << true;
        QTest::newRow("filter 2") << 2 << false << true << true;
        QTest::newRow("filter 4") << 4 << true << true << true;
    }
    void selectableNode()
    {
        QFETCH(int, filtro);
        QFETCH(bool, capitolo);
        QFETCH(bool, sottocapitolo);
        QFETCH(bool, codice);
        // nodoSelezionabile takes just the key; the filter reaches it through this global, which
        // must therefore be set before the calls.
        filtroRifiuto = filtro;
        ScriptedMessages msg;   // asked silently: no message
        QCOMPARE(nodoSelezionabile(QStringLiteral("F150000")), capitolo);
        QCOMPARE(nodoSelezionabile(QStringLiteral("G150100")), sottocapitolo);
        QCOMPARE(nodoSelezionabile(QStringLiteral("K150101")), codice);
        QVERIFY(!nodoSelezionabile(QStringLiteral("ROOT")));
        QVERIFY(!nodoSelezionabile(QString()));
        QVERIFY(msg.boxes().isEmpty());
    }

    // ---- the window ---------------------------------------------------------------------

    void opensDockedWithTheRoot()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101")}, amb_);
        QVERIFY(s);
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        // 90 marks the tree as the active form while it is open. The tests that close it expect 0
        // afterwards.
        QCOMPARE(formAttivo, 90);
        QCOMPARE(t->windowTitle(), QStringLiteral("Tabella rifiuti speciali"));
        QTreeWidgetItem *root = t->tv->topLevelItem(0);
        QCOMPARE(t->tv->topLevelItemCount(), 1);
        QCOMPARE(root->text(0), QStringLiteral("Tabella rifiuti"));
        QVERIFY(root->isExpanded());
        QVERIFY(root->font(0).bold());
        QCOMPARE(root->foreground(0).color(), QColor(0x00, 0x40, 0x40));
        // Just the number and the dash are compared, so the wording of the chapter in the database
        // does not matter here.
        QCOMPARE(root->child(0)->text(0).left(5), QStringLiteral("15 - "));
        QCOMPARE(root->child(0)->foreground(0).color(), QColor(0x00, 0x00, 0x80));
        // Docked below the shrunk sheet, the rest of the work area.
        auto *sub = qobject_cast<QMdiSubWindow *>(t->parentWidget());
        // The tree sits inside an MDI subwindow, so position and height are read from that parent
        // and not from the tree. The shrunk sheet frame and this subwindow together fill the
        // height of the viewport.
        QVERIFY(sub);
        QWidget *c = s->dock()->cornice();
        QCOMPARE(c->height(), s->dock()->altezzaTestata());
        QCOMPARE(sub->y(), c->y() + c->height());
        QCOMPARE(sub->height(), mainForm::instance()->area()->viewport()->height() - c->height());
        // The sheet waits disabled; its frame keeps the close box, which closes both.
        QVERIFY(!s->isEnabled());
        QVERIFY(c->isEnabled());
        // The sheet's code is preselected and shown in the lower frame.
        QCOMPARE(t->codiceIniziale(), QStringLiteral("150101"));
        QCOMPARE(t->tv->currentItem(), t->nodo(QStringLiteral("K150101")));
        QCOMPARE(t->slt[0]->Text(), QStringLiteral("150101"));
        QCOMPARE(t->slt[1]->Text(), QStringLiteral("imballaggi di carta e cartone"));
        QVERIFY(t->tbb[0]->isEnabled());
        // The sheet is held back by being disabled; the modal status stays clear while the tree is
        // open.
        QVERIFY(!modal->Status);
    }

    void noPreselection_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << "999999";
        QTest::newRow("chapter") << "150000";
        QTest::newRow("sub-chapter") << "150100";
    }
    // Uses a tree with no sheet behind it, so the code can be passed straight to Visualizza,
    // including codes for which a sheet would be an odd start.
    void noPreselection()
    {
        QFETCH(QString, codice);
        amb_.db = makeDb(dir_.path());
        amb_.sa1 = addDeclaration(amb_.db);
        // The ini file names the database and the declaration, so both have to exist before it is
        // written, and it has to be written before start().
        writeIni(dir_.path(), amb_.db, amb_.sa1);
        QVERIFY(start(dir_.path()));
        // A local object without a parent: it is destroyed when the test function returns, before
        // cleanup() runs.
        rifTree t(nullptr);
        t.show();
        t.Visualizza(codice);
        QVERIFY(!t.tv->currentItem());
        QVERIFY(t.slt[0]->Text().isEmpty());
        QVERIFY(t.slt[1]->Text().isEmpty());
        QVERIFY(!t.tbb[0]->isEnabled());
        // isHidden() tells whether the label itself was hidden; isVisible() would also be false
        // because of a hidden parent.
        QVERIFY(t.labPer->isHidden());
    }

    void lowerFrameFollowsTheNode_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("pericoloso");
        QTest::addColumn<bool>("seleziona");
        // The root is the one node with an empty code. In the rows below, the same chapter or
        // sub-chapter appears under different filters: the code shown stays the same and just the
        // button changes.
        QTest::newRow("root") << 0 << "ROOT" << "" << false << false;
        QTest::newRow("chapter, filter 0") << 0 << "F150000" << "150000" << false << false;
        QTest::newRow("sub-chapter, filter 0") << 0 << "G150100" << "150100" << false << false;
        QTest::newRow("code, filter 0") << 0 << "K150101" << "150101" << false << true;
        QTest::newRow("hazardous code") << 0 << "K150110" << "150110" << true << true;
        QTest::newRow("chapter, filter 2") << 2 << "F150000" << "150000" << false << false;
        QTest::newRow("sub-chapter, filter 2") << 2 << "G150100" << "150100" << false << true;
        QTest::newRow("chapter, filter 4") << 4 << "F150000" << "150000" << false << true;
        QTest::newRow("sub-chapter, filter 4") << 4 << "G150100" << "150100" << false << true;
    }
    void lowerFrameFollowsTheNode()
    {
        QFETCH(int, filtro);
        QFETCH(QString, chiave);
        QFETCH(QString, codice);
        QFETCH(bool, pericoloso);
        QFETCH(bool, seleziona);
        // The sheet holds a code that no row clicks, so every clic() moves to a node other than
        // the preselected one.
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("200121")}, amb_);
        QVERIFY(s);
        // Set before the tree opens, so the preselected node is already judged under this filter.
        filtroRifiuto = filtro;
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        ScriptedMessages msg;
        clic(t, chiave);
        QCOMPARE(t->slt[0]->Text(), codice);
        QCOMPARE(t->labPer->isVisible(), pericoloso);
        QCOMPARE(t->tbb[0]->isEnabled(), seleziona);
        QVERIFY(msg.boxes().isEmpty());
        // A node that may not be chosen: "Seleziona", double click and Enter do nothing.
        if (!seleziona) {
            // The three ways of choosing are tried one after the other on the same node. The
            // signal is emitted by hand, and pump() then lets pending events run, so a tree that
            // was about to close would be gone before the check.
            t->scegli();
            QTest::keyClick(t->tv, Qt::Key_Return);
            emit t->tv->itemDoubleClicked(t->tv->currentItem(), 0);
            pump();
            QVERIFY(albero(s));
            QCOMPARE(formAttivo, 90);
        }
    }

    // Choosing the code the sheet already shows is no choice: the sheet stays as it was.
    void choosingThePreselectedCodeChangesNothing()
    {
        // The sheet opens on 150102, which the tree then preselects; scegli() is called with no
        // node clicked first. Although 150102 already has a sheet, the duplicate question must not
        // appear.
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101"), QStringLiteral("150102")}, amb_);
        QVERIFY(s);
        QCOMPARE(s->idRifCorrente(), amb_.ids[1]);
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        ScriptedMessages msg;
        t->scegli();
        pump();
        QVERIFY(!albero(s));
        QVERIFY(!modal->Status);
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(s->idRifCorrente(), amb_.ids[1]);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 2 di 2"));
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->isEnabled());
        QVERIFY(!s->slb[7]->isEnabled());
    }

    // Another code: the sheet of that code (after the duplicate question) or a new one.
    void choosingAnotherCode_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("risposta");     // 0: no question expected
        QTest::addColumn<int>("scheda");       // index of the sheet shown, -1 a new one
        // With "No" the saved sheet of 150101 is shown, which is index 0 of the ids. With "Yes",
        // or with a code that has no sheet, a new one opens.
        QTest::newRow("existing sheet, No") << "K150101" << int(vbNo) << 0;
        QTest::newRow("existing sheet, Yes") << "K150101" << int(vbYes) << -1;
        QTest::newRow("code without a sheet") << "K150110" << 0 << -1;
    }
    void choosingAnotherCode()
    {
        QFETCH(QString, chiave);
        QFETCH(int, risposta);
        QFETCH(int, scheda);
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101"), QStringLiteral("200121")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        clic(t, chiave);
        // Read now because the tree closes with the choice, and the new sheet must show this same
        // description.
        const QString descrizione = t->slt[1]->Text();
        ScriptedMessages msg;
        // The answer has to be queued before the key is sent, since the question opens while the
        // key is being handled. A row with 0 queues nothing and then checks that no box was
        // opened.
        if (risposta) msg.answer(risposta);
        QTest::keyClick(t->tv, Qt::Key_Return);   // Enter chooses
        pump();
        QVERIFY(!albero(s));
        if (risposta) {
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(norm(msg.boxes().first().text),
                     QStringLiteral("Attenzione, scheda rifiuto già presente,\nvuoi inserirne una nuova?"));
        } else {
            QVERIFY(msg.boxes().isEmpty());
        }
        if (scheda >= 0) {
            QCOMPARE(s->idRifCorrente(), amb_.ids[scheda]);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 1 di 2"));
        } else {
            // A new sheet has id 0 until it is saved. mid(1) drops the level letter, so K150110 is
            // compared as 150110.
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(s->codRifCorrente(), chiave.mid(1));
            QCOMPARE(s->slt[0]->Text(), chiave.mid(1));
            QCOMPARE(s->slt[1]->Text(), descrizione);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda RIF"));
            QCOMPARE(s->nav->Value(), 2);
        }
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        // Holds for all the rows: a new sheet exists on screen alone, and the table keeps its two
        // records.
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT COUNT(*) FROM SezRif")).toLong(), 2);
    }

    // Return held down (its press opened the tree from the sheet's button), repeated as an X
    // server repeats it: the repeats choose nothing, the tree stays on its node; a Return
    // pressed again chooses.
    void invioTenutoNonSceglie()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("200121")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        // A QPointer turns null when the tree is deleted, so the check after the repeats can tell
        // a closed tree without touching a dangling pointer.
        QPointer<rifTree> t = apriAlbero(s);
        QVERIFY(t);
        clic(t, QStringLiteral("K150110"));
        ScriptedMessages msg;
        // The press has to be later than any time already in use, so it takes the larger of the
        // two clocks and adds 1000. With 5000 and 7000 the press is at 8000, and the next line
        // moves the clock on to 18000.
        const quint32 premuto = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        battitura::orologio() = premuto + 10000;
        battitura::tenutoDaPrima({Qt::Key_Return, {}}, QStringLiteral("\r"), premuto, 12, t->tv);
        pump();
        QVERIFY2(t && albero(s) == t, "the repeats chose a code: the tree is gone");
        QCOMPARE(t->tv->currentItem(), t->nodo(QStringLiteral("K150110")));
        QCOMPARE(s->codRifCorrente(), QStringLiteral("200121"));
        // The same key on the same node now chooses, which shows that the node could be chosen all
        // along and that the earlier Returns were ignored for being repeats.
        QTest::keyClick(t->tv, Qt::Key_Return);
        pump();
        QVERIFY(!albero(s));
        QCOMPARE(s->codRifCorrente(), QStringLiteral("150110"));
        QVERIFY(msg.boxes().isEmpty());
    }

    // The choice over a sheet with pending changes asks to save; Cancel drops it.
    void choiceOverAChangedSheet_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Cancel drops the choice") << int(vbCancel);
        QTest::newRow("No drops the changes") << int(vbNo);
    }
    void choiceOverAChangedSheet()
    {
        QFETCH(int, risposta);
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101")}, amb_);
        QVERIFY(s);
        // Ticking a state is enough to enable the save button, which is what makes the sheet count
        // as changed. This box is the one stored in sfFangoso, read at the end.
        s->chk[2]->setChecked(true);
        QVERIFY(s->slb[7]->isEnabled());
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        clic(t, QStringLiteral("K150102"));
        // Created after the tree has opened, so the count below covers the choice alone. One
        // answer is enough: 150102 has no sheet, and the duplicate question does not follow the
        // one about saving.
        ScriptedMessages msg;
        msg.answer(risposta);
        t->scegli();
        pump();
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        if (risposta == vbCancel) {
            QCOMPARE(s->idRifCorrente(), amb_.ids[0]);
            QCOMPARE(s->codRifCorrente(), QStringLiteral("150101"));
            QVERIFY(s->chk[2]->isChecked());
            QVERIFY(s->slb[7]->isEnabled());
        } else {
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(s->codRifCorrente(), QStringLiteral("150102"));
            QVERIFY(!s->chk[2]->isChecked());
        }
        // The tick does not reach the database with either answer: Cancel keeps it on the screen
        // as an unsaved change, No throws it away. There is one sheet, so the query needs no
        // condition.
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT sfFangoso FROM SezRif")).toLong(), 0);
        QCOMPARE(formAttivo, 0);
    }

    void searchFindingNothingChangesNothing()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101")}, amb_);
        QVERIFY(s);
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        // The item itself is kept and compared later, so a search that moved the selection in any
        // of the four modes would be noticed.
        QTreeWidgetItem *prima = t->tv->currentItem();
        t->fb->setText(QStringLiteral("zzzz nessuno"));
        for (int modo = 0; modo < 4; ++modo) t->trova(modo);
        QCOMPARE(t->tv->currentItem(), prima);
        QCOMPARE(t->slt[0]->Text(), QStringLiteral("150101"));
        QVERIFY(t->tbb[0]->isEnabled());
    }

    // A search selects the node found and the lower frame follows; the text typed in the
    // find bar stays for the next press, though the focus went to the tree.
    void searchFollowsTheFindText()
    {
        // No sheets, hence no code to preselect: the search does not start from a waste code
        // already selected.
        SezRif *s = apriConSchede(dir_.path(), {}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        t->fb->slt->setFocus();
        QTest::keyClicks(t->fb->slt->Testo(), QStringLiteral("apparecchiature"));
        // The presses walk along the matches: 0 lands on 160200, 2 goes forward to 160213 and then
        // to 160214, and 1 goes back to 160213. The hazard label and the button are checked on the
        // way because they must follow a search as they follow a click.
        t->fb->press(0);
        QCOMPARE(t->slt[0]->Text(), QStringLiteral("160200"));   // "scarti ... da apparecchiature ..."
        QVERIFY(t->labPer->isHidden());
        QVERIFY(!t->tbb[0]->isEnabled());
        QVERIFY(t->tv->hasFocus());
        QCOMPARE(t->fb->Text(), QStringLiteral("apparecchiature"));
        t->fb->press(2);
        QCOMPARE(t->slt[0]->Text(), QStringLiteral("160213"));
        QVERIFY(t->labPer->isVisible());
        QVERIFY(t->tbb[0]->isEnabled());
        t->fb->press(2);
        QCOMPARE(t->slt[0]->Text(), QStringLiteral("160214"));
        QVERIFY(t->labPer->isHidden());
        t->fb->press(1);
        QCOMPARE(t->slt[0]->Text(), QStringLiteral("160213"));
    }

    // "Annulla", Esc or the close box: no choice, the sheet back at full height with its
    // data, the focus on the code field.
    void closingWithoutAChoice_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("Annulla") << "annulla";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "chiusura";
    }
    void closingWithoutAChoice()
    {
        QFETCH(QString, come);
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        QWidget *c = s->dock()->cornice();
        // Taken before the tree opens, because opening it shrinks this frame; closing must bring
        // back exactly this height.
        const int piena = c->height();
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        // Moves away from the sheet's own code, so a closing that wrongly counted as a choice
        // would show up as 150102 in the checks below.
        clic(t, QStringLiteral("K150102"));
        ScriptedMessages msg;
        if (come == QLatin1String("annulla")) emit t->tbb[1]->Click();
        else if (come == QLatin1String("esc")) QTest::keyClick(t->tv, Qt::Key_Escape);
        else qobject_cast<QMdiSubWindow *>(t->parentWidget())->close();
        pump();
        QVERIFY(!albero(s));
        QVERIFY(!modal->Status);
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(c->height(), piena);
        QVERIFY(c->isEnabled());
        QVERIFY(s->sllBottoni->isVisible());
        QVERIFY(s->slb[0]->isEnabled() && s->slb[1]->isEnabled() && s->nav->isEnabled());
        QCOMPARE(s->idRifCorrente(), amb_.ids[0]);
        QCOMPARE(s->codRifCorrente(), QStringLiteral("150101"));
        // Opening and closing the tree must not mark the sheet as changed.
        QVERIFY(!s->slb[7]->isEnabled());
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QCOMPARE(formAttivo, 0);
    }

    // The tree is built again at every opening: a code added to the catalogue meanwhile
    // is there the next time.
    void rebuiltAtEveryOpening()
    {
        SezRif *s = apriConSchede(dir_.path(), {}, amb_);
        QVERIFY(s);
        rifTree *t = apriAlbero(s);
        QVERIFY(t);
        // The code has to be absent at first, otherwise finding it later would prove nothing about
        // the rebuilding.
        QVERIFY(!t->nodo(QStringLiteral("K150103")));
        // Closes the first tree without a choice. The old pointer is not used again: t is assigned
        // anew from the second opening.
        t->annulla();
        pump();
        exec(amb_.db, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('150103', 'imballaggi in legno')"));
        t = apriAlbero(s);
        QVERIFY(t);
        QTreeWidgetItem *it = t->nodo(QStringLiteral("K150103"));
        QVERIFY(it);
        // The added row falls into its place in the catalogue, under 150100, although it was
        // inserted last.
        QCOMPARE(it->parent(), t->nodo(QStringLiteral("G150100")));
        // The shared record set must be closed again once the tree has been built.
        QVERIFY(!db->listRs.isOpen());
    }
};

// The test class is declared in this .cpp, so its moc output has to be included below it; without
// that include the program does not link.
QTEST_MAIN(TestRifTree)
#include "tst_riftree.moc"
