// The list of the entered sheets, docked below the waste sheet (and filled from the
// statement the sheet passes): columns, preselection, choosing and closing.
#include <QtTest>
#include <QCheckBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include "rifTest.h"
#include "listRif.h"
#include "SezRif.h"
#include "sheetDock.h"
#include "fndBar.h"
#include "hNav.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "msgservice.h"

using namespace riftest;

// Opens the list from a RIF sheet and checks what it shows, what it hands back and how the sheet
// takes up its work again. The result travels in the shared modal object: Status says whether a
// choice was made and Key holds the id of the chosen sheet. The sheet acts on them in queued work
// after the list has closed, so tests run pump() before looking at it. The list's own row numbers
// start from 1 and use 0 for no row, while the tree widget counts from 0.
static QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }

class TestListRif : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Filled again by the test that opens the program. Its ids follow the order in which the codes
    // were given, which can differ from the order shown: 150101, 160101, 150101 appear as ids[0],
    // ids[2], ids[1].
    Ambiente amb_;

    // Gives nullptr when nothing is docked or the child is some other window, so a false result
    // serves as "the list is closed".
    listRif *lista(SezRif *s) { return qobject_cast<listRif *>(s->dock()->figlio()); }
    listRif *apriLista(SezRif *s)
    {
        s->comando(0);
        return lista(s);
    }
    // Three sheets, the second one hazardous, shown on the middle one.
    SezRif *treSchede()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101"), QStringLiteral("150110"), QStringLiteral("200121")},
                                  amb_);
        if (!s) return nullptr;
        // The sheet opens on the last of the three; this button steps back by one, to "2 di 3",
        // which leaves a neighbour on both sides.
        s->nav->press(1);
        return s;
    }
    // Takes a row counted from 1, like rigaSelezionata(): row 2 is topLevelItem(1). It then
    // presses "Seleziona", which closes the list.
    static void seleziona(listRif *l, int riga)
    {
        l->lv->setCurrentItem(l->lv->topLevelItem(riga - 1));
        l->premiBottone(0);
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void listOfTheSheets()
    {
        SezRif *s = treSchede();
        QVERIFY(s);
        QCOMPARE(s->idRifCorrente(), amb_.ids[1]);
        listRif *l = apriLista(s);
        QVERIFY(l);
        QCOMPARE(formAttivo, 80);
        QCOMPARE(l->windowTitle(), QStringLiteral("Lista delle schede RIF inserite"));
        QCOMPARE(l->lblTrova->Caption(), QStringLiteral("Trova in descrizione rifiuto:"));
        // Columns as shown: code first.
        QHeaderView *h = l->lv->header();
        QStringList mostrate;
        // Visual positions are mapped to logical columns because the two orders differ: the code
        // is shown first, yet an item holds the description in text(0) and the code in text(1).
        for (int v = 0; v < h->count(); ++v) mostrate << l->lv->headerItem()->text(h->logicalIndex(v));
        QCOMPARE(mostrate, (QStringList{"Codice", "Descrizione rifiuto", "Pericoloso"}));
        QCOMPARE(l->lv->topLevelItemCount(), 3);
        QTreeWidgetItem *it = l->lv->topLevelItem(1);
        QCOMPARE(it->text(0), QStringLiteral("imballaggi contenenti residui di sostanze pericolose o contaminati da tali sostanze"));
        QCOMPARE(it->text(1), QStringLiteral("150110"));
        QCOMPARE(it->text(2), QStringLiteral("si"));
        // A sheet that is not hazardous carries a single blank in this column, not an empty text.
        QCOMPARE(l->lv->topLevelItem(0)->text(2), QStringLiteral(" "));
        QCOMPARE(pickList::chiave(it), QStringLiteral("K%1").arg(amb_.ids[1]));
        // The sheet shown is preselected.
        QCOMPARE(l->indicePreselezionato(), 2);
        QCOMPARE(l->rigaSelezionata(), 2);
        QVERIFY(l->tbb[0]->isEnabled());
        QVERIFY(l->fb->Text().isEmpty());
        // Docked below the shrunk sheet.
        auto *sub = qobject_cast<QMdiSubWindow *>(l->parentWidget());
        QVERIFY(sub);
        QWidget *c = s->dock()->cornice();
        QCOMPARE(sub->y(), c->y() + c->height());
        QCOMPARE(sub->width(), mainForm::instance()->area()->viewport()->width());
        // Frame and list fill the viewport together: the list begins where the frame ends and
        // takes all the height that is left.
        QCOMPARE(sub->height(), mainForm::instance()->area()->viewport()->height() - c->height());
        // The sheet waits disabled; its frame keeps the close box, which closes both.
        QVERIFY(!s->isEnabled());
        QVERIFY(c->isEnabled());
        QVERIFY(!modal->Status);
    }

    // Choosing the sheet already in view closes the list but leaves Status false, so the sheet has
    // nothing to move to and asks nothing.
    void choosingTheSheetShownChangesNothing()
    {
        SezRif *s = treSchede();
        QVERIFY(s);
        listRif *l = apriLista(s);
        QVERIFY(l);
        ScriptedMessages msg;
        seleziona(l, 2);
        pump();
        QVERIFY(!lista(s));
        QVERIFY(!modal->Status);
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(s->idRifCorrente(), amb_.ids[1]);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 2 di 3"));
        QCOMPARE(formAttivo, 0);
    }

    void choosingAnotherSheet_data()
    {
        QTest::addColumn<bool>("modificata");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("attesa");   // index of the sheet shown after
        QTest::newRow("unchanged sheet") << false << 0 << 2;
        QTest::newRow("changed, No") << true << int(vbNo) << 2;
        QTest::newRow("changed, Yes saves then moves") << true << int(vbYes) << 2;
        QTest::newRow("changed, Cancel drops the choice") << true << int(vbCancel) << 1;
    }
    void choosingAnotherSheet()
    {
        QFETCH(bool, modificata);
        QFETCH(int, risposta);
        QFETCH(int, attesa);
        SezRif *s = treSchede();
        QVERIFY(s);
        QVERIFY(attiva());
        // The change is made before the list opens, yet the one box expected belongs to the move:
        // a Cancel must still find the sheet in its changed state.
        if (modificata) s->chk[6]->setChecked(true);
        listRif *l = apriLista(s);
        QVERIFY(l);
        ScriptedMessages msg;
        // A value of 0 stands for a row where no question is expected, so no answer is prepared.
        if (risposta) msg.answer(risposta);
        // A double click chooses through the timer.
        l->lv->setCurrentItem(l->lv->topLevelItem(2));
        l->doppioClic();
        // The double click only starts the timer, so the check is repeated, with events running,
        // until the list has gone.
        QTRY_VERIFY(!lista(s));
        pump();
        QCOMPARE(msg.boxes().size(), modificata ? 1 : 0);
        if (modificata)
            QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(s->idRifCorrente(), amb_.ids[attesa]);
        // attesa counts from 0 and the label from 1: 2 gives "Scheda RIF 3 di 3", and 1, after
        // Cancel, gives "Scheda RIF 2 di 3".
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF %1 di 3").arg(attesa + 1));
        QCOMPARE(s->slt[0]->Text(), attesa == 2 ? QStringLiteral("200121") : QStringLiteral("150110"));
        QCOMPARE(s->slb[7]->isEnabled(), risposta == vbCancel);
        // Reads the sheet that was left, not the one now shown. Its tick is stored as -1 after
        // Yes; after No or Cancel the row still reads 0.
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT sfAltro FROM SezRif WHERE RifID = ?"), {Value(amb_.ids[1])}).toLong(),
                 risposta == vbYes ? -1 : 0);
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->slt[0]->Testo()->hasFocus());
    }

    // Opened from an unsaved sheet nothing is preselected: the first item is returned.
    void fromAnUnsavedSheetTheFirstIsReturned()
    {
        SezRif *s = treSchede();
        QVERIFY(s);
        s->comando(8);   // "Nuova scheda"
        QCOMPARE(s->idRifCorrente(), 0);
        listRif *l = apriLista(s);
        QVERIFY(l);
        QCOMPARE(l->indicePreselezionato(), 0);
        QCOMPARE(l->rigaSelezionata(), 1);
        l->premiBottone(0);
        // Checked before pump(), while modal still holds what the list returned and the sheet has
        // not yet acted on it.
        QVERIFY(modal->Status);
        QCOMPARE(modal->Key.toLong(), qint64(amb_.ids[0]));
        QCOMPARE(modal->codiceRifiuto, QStringLiteral("150101"));
        QCOMPARE(modal->descRifiuto, QStringLiteral("imballaggi di carta e cartone"));
        pump();
        QCOMPARE(s->idRifCorrente(), amb_.ids[0]);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 1 di 3"));
    }

    void closingWithoutAChoice_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("Chiudi") << "chiudi";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "chiusura";
    }
    void closingWithoutAChoice()
    {
        QFETCH(QString, come);
        SezRif *s = treSchede();
        QVERIFY(s);
        QVERIFY(attiva());
        QWidget *c = s->dock()->cornice();
        const int piena = c->height();
        listRif *l = apriLista(s);
        QVERIFY(l);
        // The selection is moved to another sheet first: if closing counted as a choice, the sheet
        // would end up on ids[0] instead of ids[1].
        l->lv->setCurrentItem(l->lv->topLevelItem(0));
        if (come == QLatin1String("chiudi")) l->premiBottone(1);
        else if (come == QLatin1String("esc")) QTest::keyClick(l->lv, Qt::Key_Escape);
        else qobject_cast<QMdiSubWindow *>(l->parentWidget())->close();
        pump();
        QVERIFY(!lista(s));
        QVERIFY(!modal->Status);
        QCOMPARE(s->idRifCorrente(), amb_.ids[1]);
        QCOMPARE(c->height(), piena);
        QVERIFY(c->isEnabled());
        QVERIFY(s->sllBottoni->isVisible());
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->slt[0]->Testo()->hasFocus());
    }

    // Sheets whose code is not in the catalogue are left out (the statement's join);
    // two sheets of one code are two items, each returning its own id.
    void itemsFollowTheStatement()
    {
        SezRif *s = apriConSchede(dir_.path(),
                                  {QStringLiteral("150101"), QStringLiteral("160101"), QStringLiteral("150101")}, amb_);
        QVERIFY(s);
        // In code order: 150101, 150101, 160101 (shown last); the second is shown.
        QCOMPARE(s->idRifCorrente(), amb_.ids[1]);
        s->nav->press(1);
        QCOMPARE(s->idRifCorrente(), amb_.ids[2]);
        listRif *l = apriLista(s);
        QVERIFY(l);
        QCOMPARE(l->lv->topLevelItemCount(), 2);
        QCOMPARE(l->lv->topLevelItem(0)->text(1), QStringLiteral("150101"));
        QCOMPARE(l->lv->topLevelItem(1)->text(1), QStringLiteral("150101"));
        // Both rows carry the same code, so the preselection has to go by id: ids[2] was inserted
        // last but is the second row here.
        QCOMPARE(l->indicePreselezionato(), 2);
        seleziona(l, 1);
        QVERIFY(modal->Status);
        QCOMPARE(modal->Key.toLong(), qint64(amb_.ids[0]));
        pump();
        QCOMPARE(s->idRifCorrente(), amb_.ids[0]);
    }

    // The statement of another sheet kind, with its parameters; an empty result leaves
    // "Seleziona" disabled and the double click does nothing.
    void ownStatementAndEmptyList()
    {
        amb_.db = makeDb(dir_.path());
        amb_.sa1 = addDeclaration(amb_.db);
        writeIni(dir_.path(), amb_.db, amb_.sa1);
        QVERIFY(start(dir_.path()));
        // Built directly on the modal object, with no parent and no sheet or dock around it, so
        // what it shows depends on the arguments of Visualizza() alone.
        listRif l(*modal, nullptr);
        l.show();
        l.Visualizza(QStringLiteral("Lista delle schede INT inserite"), 0,
                     QStringLiteral("SELECT rifCod AS id, rifCod, rifDesc, rifClass FROM Rifiuti WHERE rifCod IN (?, ?, ?) "
                                    "ORDER BY rifCod"),
                     {Value(QStringLiteral("150102")), Value(QStringLiteral("150110")), Value(QStringLiteral("160214"))});
        QCOMPARE(l.windowTitle(), QStringLiteral("Lista delle schede INT inserite"));
        QCOMPARE(l.lv->topLevelItemCount(), 3);
        QCOMPARE(l.lv->topLevelItem(1)->text(2), QStringLiteral("si"));
        QVERIFY(l.tbb[0]->isEnabled());
        // The condition 0 matches no row. Calling again on the same window also shows that the
        // three earlier items are cleared.
        l.Visualizza(QStringLiteral("Lista"), 0, QStringLiteral("SELECT 1 AS id, rifCod, rifDesc, rifClass FROM Rifiuti WHERE 0"));
        QCOMPARE(l.lv->topLevelItemCount(), 0);
        QVERIFY(!l.tbb[0]->isEnabled());
        l.doppioClic();
        // With no row to return, the double click must not start the timer and the button must not
        // report a choice.
        QVERIFY(!l.Timer1->isActive());
        l.premiBottone(0);
        QVERIFY(!modal->Status);
    }

    // The find text starts empty at every opening and is not lost when the search gives
    // the focus to the list.
    void findText()
    {
        SezRif *s = treSchede();
        QVERIFY(s);
        QVERIFY(attiva());
        listRif *l = apriLista(s);
        QVERIFY(l);
        l->fb->slt->setFocus();
        QTest::keyClicks(l->fb->slt->Testo(), QStringLiteral("imballaggi"));
        // Button 0 starts the search from the top and button 2 goes on to the next match; 150101
        // and 150110 both have descriptions that begin with this word.
        l->fb->press(0);
        QCOMPARE(l->rigaSelezionata(), 1);
        QCOMPARE(l->fb->Text(), QStringLiteral("imballaggi"));
        l->fb->press(2);
        QCOMPARE(l->rigaSelezionata(), 2);
        l->fb->press(2);   // no third one: the selection stays
        QCOMPARE(l->rigaSelezionata(), 2);
        l->premiBottone(1);
        pump();
        l = apriLista(s);
        QVERIFY(l);
        QVERIFY(l->fb->Text().isEmpty());
    }

    // The list opens only while the declaration has two sheets or more.
    void opensFromTwoSheets_data()
    {
        QTest::addColumn<int>("schede");
        QTest::addColumn<bool>("aperta");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
    }
    void opensFromTwoSheets()
    {
        QFETCH(int, schede);
        QFETCH(bool, aperta);
        const QStringList codici{QStringLiteral("150101"), QStringLiteral("150102")};
        SezRif *s = apriConSchede(dir_.path(), codici.mid(0, schede), amb_);
        QVERIFY(s);
        const int h = s->dock()->cornice()->height();
        s->comando(0);
        QCOMPARE(lista(s) != nullptr, aperta);
        QCOMPARE(formAttivo, aperta ? 80 : 0);
        if (!aperta) {
            // A command that opens nothing must not have shrunk or disabled the sheet either.
            QCOMPARE(s->dock()->cornice()->height(), h);
            QVERIFY(s->isEnabled());
        }
    }
};

QTEST_MAIN(TestListRif)
#include "tst_listrif.moc"
