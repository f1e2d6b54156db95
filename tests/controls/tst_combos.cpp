/*
 * Exercises three combo controls, comboKgt, slxCombo and comboCom, with key, mouse and focus
 * events, and checks the value, text, messages and focus that result. Most cases follow one path:
 * a control is filled or written to, the user's input is played, and leaving the box or calling
 * Match directly runs the commit that is then judged. The Host template supplies the window in
 * which leaving the box commits, and ScriptedMessages records the boxes raised. The slots share
 * one database, opened and extended before the first of them and closed after the last, so
 * expected counts and sort orders depend on the rows added there.
 */
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <memory>
#include "fixture.h"
#include "dbClass.h"
#include "qubClass.h"
#include "modMain.h"
#include "msgservice.h"
#include "comboKgt.h"
#include "slxText.h"
#include "comboCom.h"
#include "slxCombo.h"
#include "tastiera.h"
#include "battitura.h"
#include "puntatore.h"
#include "ospite.h"

// A window holding one combo and a line edit after it. Leaving the combo runs
// its commit, as a data-entry window does in its validation; a refused commit
// keeps the focus in the combo.
template <class C>
struct Host : QWidget {
    // Both widgets are children of the window and are deleted with it, so the tests never free
    // them.
    C *box;
    QLineEdit *next;
    int commits = 0;
    bool lastResult = true;
    // Filled by the box during the commit. It tells whether that commit found a new value,
    // separately from whether it was accepted.
    bool lastModified = false;
    Host()
    {
        box = new C(this);
        next = new QLineEdit(this);
        box->setGeometry(0, 0, 200, 24);
        next->setGeometry(0, 40, 100, 24);
        // The handler runs while focus is leaving the box, so a test can read lastResult and
        // lastModified straight after the Tab key or setFocus call. The returned value decides
        // whether the focus may go.
        commitInUscita(this, box, [this] {
            ++commits;
            lastResult = box->matchEntry(lastModified);
            return lastResult;
        });
        show();
        // Only the active window has a focus widget, and activation may arrive later through the
        // event loop. That is why the tests poll with QTRY_VERIFY for hasFocus before sending
        // keys.
        activateWindow();
    }
};

// Qt Test creates one object of this class and calls its private slots in the order declared. A
// slot ending in _data fills the table of rows for the slot of the same name, which then runs once
// per row on fresh controls but on the same database.
class TstCombos : public QObject {
    Q_OBJECT
    DbDeiControlli base_;

private slots:
    // Runs once before the other slots. A failed QVERIFY here makes Qt Test skip them all, so none
    // runs without the database or with the extra rows absent.
    void initTestCase()
    {
        QVERIFY(base_.apri());
        // Rows used below: a Null text and names that sort differently by case.
        QVERIFY(base_.db().qubCnn.exec("INSERT INTO Nazioni (nazID, nazDesc) VALUES (?, ?)", {Value(999), Value()}));
        // Lower case on purpose. Ignoring case it sorts before FRANCIA, while by character code it
        // would come after every capital; the prefix "f" and the sorted list both rely on this
        // row.
        QVERIFY(base_.db().qubCnn.exec("INSERT INTO Nazioni (nazID, nazDesc) VALUES (?, ?)", {Value(246), Value("finlandia")}));
    }
    // Qt Test calls this after the last slot, even when initTestCase failed.
    void cleanupTestCase() { base_.chiudi(); }

    // ---- unit box ----------------------------------------------------------
    void kgtValue_data()
    {
        QTest::addColumn<Value>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("tenuto");
        QTest::newRow("2") << Value(2) << "t" << 2 << false;
        QTest::newRow("1") << Value(1) << "Kg" << 1 << false;
        // The numeric type does not matter: 2.0 selects the same unit as 2, yet boundValue must
        // still give back what was written.
        QTest::newRow("2.0 double") << Value(2.0) << "t" << 2 << false;
        // A unit neither "Kg" nor "t" is held as it was written: shown as stored, marked,
        // no unit of the box's own.
        QTest::newRow("null") << Value() << "" << 0 << true;
        QTest::newRow("0") << Value(0) << "0" << 0 << true;
        QTest::newRow("3") << Value(3) << "3" << 0 << true;
        // Looks like unit 2 on screen but is a held text, so Value() reads 0 and the mark is on.
        // Only the number selects a unit.
        QTest::newRow("text t") << Value("t") << "t" << 0 << true;
        QTest::newRow("text 2") << Value("2") << "2" << 0 << true;
    }
    // Writes one value over another and checks the views of it together: text, unit number, value
    // handed back, mark, colour, tooltip and list length.
    void kgtValue()
    {
        QFETCH(Value, written);
        QFETCH(QString, shown);
        QFETCH(int, read);
        QFETCH(bool, tenuto);
        comboKgt k;
        // Starts from "t" so that a write which fails to clear the old unit shows up. For the null
        // row the text must go from "t" to empty.
        k.setValue(Value(2));
        k.setValue(written);
        QCOMPARE(k.Text(), shown);
        QCOMPARE(k.Value(), read);
        // Handed back as it was written, whatever it is.
        QCOMPARE(k.boundValue(), written);
        QCOMPARE(k.mostraTenuto(), tenuto);
        // Compared with the flag rather than just verified, so an ordinary unit must also not
        // carry the held colour.
        QCOMPARE(k.comboBox()->palette().color(QPalette::Active, QPalette::Text) == slxText::coloreTenuto(), tenuto);
        QCOMPARE(k.toolTip().isEmpty(), !tenuto);
        // The two units alone in the list, and the value held after them.
        QCOMPARE(k.comboBox()->count(), tenuto ? 3 : 2);
    }
    void kgtTextConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::newRow("t") << "t" << 2;
        QTest::newRow("Kg") << "Kg" << 1;
        // The conversion is exact about case: "Kg" gives 1, while "KG" and "kg" both give 0,
        // meaning no unit.
        QTest::newRow("KG") << "KG" << 0;
        QTest::newRow("kg") << "kg" << 0;
        QTest::newRow("T") << "T" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void kgtTextConversions()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QCOMPARE(comboKgt::Value4Text(text), unit);
        // The way back is checked for real units only. Unit 0 has no text, so "KG" would give 0
        // and then an empty string, not "KG".
        if (unit) QCOMPARE(comboKgt::Text4Value(Value(unit)), text);
    }
    void kgtText4Value()
    {
        QCOMPARE(comboKgt::Text4Value(Value(0)), QString());
        QCOMPARE(comboKgt::Text4Value(Value()), QString());
        QCOMPARE(comboKgt::Text4Value(Value(3)), QString());
    }
    void kgtEnterMovesOnUnlessDropped()
    {
        Host<comboKgt> h;
        QList<int> seen;
        bool drop = false;
        // The handler gets the key code by reference, and setting it to 0 swallows the key. The
        // code is recorded first, so dropped keys are counted as well.
        h.box->onKeyPress = [&](int &k) { seen << k; if (drop) k = 0; };
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        drop = true;
        QTest::keyClick(h.box->comboBox(), Qt::Key_Return);
        QVERIFY(h.box->comboBox()->hasFocus());
        drop = false;
        QTest::keyClick(h.box->comboBox(), Qt::Key_Return);
        // 13 is the code of Return. Two entries show that the dropped press reached the handler
        // too, although it did not move the focus.
        QCOMPARE(seen, (QList<int>{13, 13}));
        QVERIFY(h.next->hasFocus());
    }
    // Changed compares the present unit with the one the box held on entry; it is not a flag that
    // stays set once a key is pressed. Going from 1 to 2 is a change, and back to 1 is none.
    void kgtChanged()
    {
        Host<comboKgt> h;
        h.box->setValue(Value(1));
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QVERIFY(!h.box->Changed());
        // The letter picks "t" from the list, and Up below returns to "Kg", the entry before it.
        QTest::keyClick(h.box->comboBox(), Qt::Key_T);
        QCOMPARE(h.box->Value(), 2);
        QVERIFY(h.box->Changed());
        QTest::keyClick(h.box->comboBox(), Qt::Key_Up);
        QCOMPARE(h.box->Value(), 1);
        QVERIFY(!h.box->Changed());
    }

    // A unit picked from the box's list with the mouse, then the box left with Tab: a
    // change (its list closing gives the focus back to the box, which was never left).
    void kgtPickedFromTheListIsChanged()
    {
        Host<comboKgt> h;
        QVERIFY(QTest::qWaitForWindowActive(&h));
        h.box->setValue(Value(1));
        QComboBox *cmb = h.box->comboBox();
        QTest::mouseClick(cmb, Qt::LeftButton);
        QTRY_VERIFY(cmb->view()->isVisible());
        // The pointer moved onto "t", then a click there.
        puntatore::scegli(cmb->view(), 1);
        QVERIFY(!cmb->view()->isVisible());
        QCOMPARE(h.box->Value(), 2);
        // Closing the list hands the focus back through the event loop, so the check is retried
        // instead of made once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cmb));
        QVERIFY(h.box->Changed());
        // The pick is still uncommitted here. The Tab that follows runs the commit, which reports
        // it through lastModified.
        QVERIFY(h.box->entryPending());
        QTest::keyClick(cmb, Qt::Key_Tab);
        QVERIFY(h.next->hasFocus());
        QVERIFY(h.lastModified);
    }

    // ---- query-filled combo --------------------------------------------------
    void comboMatch_data()
    {
        // With 1 the typed text may be the beginning of an entry; with 0 it must be the whole
        // entry. Case is ignored in both, as "fra" and "francia" finding FRANCIA show.
        QTest::addColumn<int>("matchEntry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("prefix fra") << 1 << "fra" << true << 250 << "FRANCIA";
        QTest::newRow("prefix FRB") << 1 << "FRB" << false << 0 << "FRB";
        // Both finlandia and FRANCIA begin with this letter. The first in list order wins, so the
        // key is 246 and not 250.
        QTest::newRow("prefix f: first in order") << 1 << "f" << true << 246 << "finlandia";
        QTest::newRow("whole francia") << 0 << "francia" << true << 250 << "FRANCIA";
        QTest::newRow("whole fra refused") << 0 << "fra" << false << 0 << "fra";
        // Blanks at both ends are ignored in the search: "  ger " is matched as "ger" and
        // completed to GERMANIA.
        QTest::newRow("blanks around") << 1 << "  ger " << true << 276 << "GERMANIA";
    }
    // Types into the box and leaves with Tab, so the match runs through the window's commit. An
    // accepted text is completed to the full entry; a refused one stays as typed, with key 0 and
    // one message.
    void comboMatch()
    {
        QFETCH(int, matchEntry);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, key);
        QFETCH(QString, text);
        // Declared before the window and so destroyed after it: it is still in place while the
        // window is torn down.
        ScriptedMessages msgs;
        Host<slxCombo> h;
        h.box->SqlString = "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc";
        h.box->setMatchEntry(matchEntry);
        h.box->Refresh();
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QTest::keyClicks(h.box->comboBox(), typed);
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QCOMPARE(h.lastResult, accepted);
        QCOMPARE(h.box->Value().toLong(), qint64(key));
        QCOMPARE(h.box->Text(), text);
        if (accepted) {
            QVERIFY(msgs.boxes().isEmpty());
            QVERIFY(h.lastModified);
            QVERIFY(h.next->hasFocus());
        } else {
            QCOMPARE(msgs.boxes().size(), 1);
            QCOMPARE(msgs.lastText(), QString("Attenzione, il testo digitato non corrisponde a nessuna voce in elenco!"));
            QCOMPARE(msgs.boxes().first().icon, vbInformation);
            QVERIFY(h.box->comboBox()->hasFocus());
        }
    }
    void comboRefreshSkipsNullAndSorts()
    {
        slxCombo c;
        // The query's order is not alphabetical; the list is, as Match walks it.
        c.SqlString = "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazID DESC";
        c.Refresh();
        // The table has five rows, but the one with the Null text, key 999, is left out of the
        // list.
        QCOMPARE(c.Count(), 4);
        QStringList items;
        for (int i = 0; i < c.Count(); ++i) items << c.List(i);
        QCOMPARE(items, (QStringList{"finlandia", "FRANCIA", "GERMANIA", "SVIZZERA"}));
        QCOMPARE(c.getText(Value(276)), QString("GERMANIA"));
        // The key exists in the table but not in the list, so the lookup gives an empty string.
        QCOMPARE(c.getText(Value(999)), QString());
    }
    void comboValueWrites_data()
    {
        QTest::addColumn<Value>("written");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("tenuto");
        QTest::newRow("key") << Value(276) << 276 << false;
        // Null and zero both mean no choice: the selection is cleared and nothing is marked as
        // held, unlike a key the list lacks.
        QTest::newRow("null selects nothing") << Value() << 0 << false;
        QTest::newRow("zero") << Value(0) << 0 << false;
        // A text that reads as a number is taken as that key here, whereas the unit box holds the
        // text "2" as no unit.
        QTest::newRow("text key") << Value("250") << 250 << false;
        // A key the list lacks selects nothing and is held as written: shown as stored,
        // marked.
        QTest::newRow("negative") << Value(-5) << 0 << true;
        QTest::newRow("unknown") << Value(12345) << 0 << true;
        QTest::newRow("not a number") << Value("abc") << 0 << true;
    }
    void comboValueWrites()
    {
        QFETCH(Value, written);
        QFETCH(int, key);
        QFETCH(bool, tenuto);
        slxCombo c;
        c.SqlString = "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc";
        c.Refresh();
        // Selects an entry first, so that rows expecting no selection prove the old one was
        // cleared.
        c.setValue(Value(756));
        c.setValue(written);
        QCOMPARE(c.Value().toLong(), qint64(key));
        QCOMPARE(c.ListIndex() >= 0, key != 0);
        // Three cases: a key found shows its description, a held value shows its stored form such
        // as "-5", and null or zero shows nothing.
        QCOMPARE(c.Text(), key ? c.getText(Value(key)) : tenuto ? written.toString() : QString());
        QCOMPARE(c.boundValue(), written);
        QCOMPARE(c.mostraTenuto(), tenuto);
        QCOMPARE(c.toolTip().isEmpty(), !tenuto);
        // Loaded so and left untouched, the value is no change and no entry to refuse.
        c.setBoundValue(written);
        // Starts as true so that Match has to write false itself; an untouched variable would fail
        // the next check.
        bool mod = true;
        QVERIFY(c.Match(mod));
        QVERIFY(!mod);
        QCOMPARE(c.boundValue(), written);
    }
    // With Required at 1 the first blank commit is refused with a message and the second is let
    // through. Setting Required to 2 afterwards makes the blank box refuse again.
    void comboRequiredOnce()
    {
        ScriptedMessages msgs;
        slxCombo c;
        c.SqlString = "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc";
        c.Refresh();
        c.Required = 1;
        c.MsgRequired = "Attenzione, Paese estero richiesto.";
        bool mod = false;
        QVERIFY(!c.Match(mod));
        QCOMPARE(msgs.lastText(), QString("Attenzione, Paese estero richiesto."));
        QVERIFY(c.Match(mod));
        c.Required = 2;
        // With no message of its own, the box falls back to its general text.
        c.MsgRequired.clear();
        QVERIFY(!c.Match(mod));
        QCOMPARE(msgs.lastText(), QString("Attenzione, campo richiesto!"));
        QCOMPARE(msgs.boxes().size(), 2);
    }
    // A refused commit, then the window shows another record (without the
    // field's validation) and the user comes back: entering the field starts
    // afresh from the value written, so leaving it untouched is no change.
    void valueWrittenAfterRefusalIsNoChange_data()
    {
        QTest::addColumn<bool>("municipality");
        QTest::newRow("slxCombo") << false;
        QTest::newRow("comboCom") << true;
    }
    void valueWrittenAfterRefusalIsNoChange()
    {
        QFETCH(bool, municipality);
        ScriptedMessages msgs;
        // A plain window and not a Host: with a commit on leaving, the refused "zzz" would keep
        // the focus in the box and the move to the other field below would not succeed.
        QWidget w;
        // Just one of these two is created, according to the row; the conditional expressions
        // below call Match on that one.
        slxCombo *sc = nullptr;
        comboCom *cc = nullptr;
        QWidget *box;
        QComboBox *inner;
        if (municipality) {
            cc = new comboCom(&w);
            box = cc;
            inner = cc->comboBox();
        } else {
            sc = new slxCombo(&w);
            sc->SqlString = "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc";
            sc->Refresh();
            box = sc;
            inner = sc->comboBox();
        }
        auto *other = new QLineEdit(&w);
        box->setGeometry(0, 0, 200, 24);
        other->setGeometry(0, 40, 100, 24);
        w.show();
        w.activateWindow();
        box->setFocus();
        QTRY_VERIFY(inner->hasFocus());
        QTest::keyClicks(inner, "zzz");
        bool mod = false;
        QVERIFY(municipality ? !cc->Match(mod) : !sc->Match(mod));
        QCOMPARE(msgs.boxes().size(), 1);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        if (municipality) {
            // The result joins the two codes as province * 1000 + municipality: 15 * 1000 + 146 =
            // 15146.
            QCOMPARE(cc->letValue(15, 146), 15146);
        } else {
            int key = 0;
            for (int i = 0; i < sc->Count(); ++i)
                if (sc->List(i) == "FRANCIA") key = inner->itemData(i).toInt();
            // Guards the lookup by name above: if FRANCIA were absent, key would stay 0 and the
            // write below would merely clear the box.
            QVERIFY(key > 0);
            sc->setValue(key);
        }
        box->setFocus();
        QTRY_VERIFY(inner->hasFocus());
        // Preset to the opposite of what is expected, so Match must clear it. The message count
        // then shows that the earlier refusal was not repeated.
        mod = true;
        QVERIFY(municipality ? cc->Match(mod) : sc->Match(mod));
        QVERIFY(!mod);
        QCOMPARE(msgs.boxes().size(), 1);
    }
    // With no entries there is nothing a text could match, so Match accepts and empties the field
    // instead of refusing "XYZ".
    void comboEmptyListWipesText()
    {
        slxCombo c;
        c.comboBox()->setEditText("XYZ");
        bool mod = true;
        QVERIFY(c.Match(mod));
        QCOMPARE(c.Text(), QString());
    }
    // AddItem inserts in alphabetical order whatever the order of the calls. Case is ignored, and
    // equal texts keep the order in which they were added, so "b" stays ahead of "B".
    void comboAddItemSorted()
    {
        slxCombo c;
        c.AddItem("A", Value(1));
        c.AddItem("C", Value(3));
        c.AddItem("b", Value(2));
        c.AddItem("B", Value(4));
        QStringList items;
        for (int i = 0; i < c.Count(); ++i) items << c.List(i);
        QCOMPARE(items, (QStringList{"A", "b", "B", "C"}));
        c.setValue(Value(4));
        // Key 4 belongs to "B", the third entry. Selection goes by key, so the equal-looking "b"
        // at index 1 is not taken.
        QCOMPARE(c.ListIndex(), 2);
    }
    // With text keys the lookup ignores case: "rm" selects ROMA, and Value() returns the key as
    // the list holds it, "RM". Clearing the box gives a null value.
    void comboTextKeys()
    {
        slxCombo c;
        c.setKeyString(true);
        c.SqlString = "SELECT prvSigla, prvDesc FROM Province ORDER BY prvDesc";
        c.Refresh();
        c.setValue(Value("rm"));
        QCOMPARE(c.Text(), QString("ROMA"));
        QCOMPARE(c.Value(), Value("RM"));
        QCOMPARE(c.getText(Value("aq")), QString("L'AQUILA"));
        c.setValue(Value());
        QVERIFY(c.Value().isNull());
    }

    // Typed text: every key of the keyboard reaches the combos (tastiera.h).
    void comboText_data()
    {
        // The typing route is an enum carried as an int in the table and cast back in the test.
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("municipality");
        // The query-filled combo changes nothing typed; the municipality
        // combo takes plain ASCII only, small letters as capitals.
        QTest::newRow("signs") << int(tastiera::Keys) << "a@b & (r)/2" << "a@b & (r)/2" << "A@B & (R)/2";
        // The two accented letters are dropped, not replaced by plain ones, and the blank between
        // them stays: "FORL" and one space.
        QTest::newRow("accented") << int(tastiera::Keys) << "forlì è" << "forlì è" << "FORL ";
        QTest::newRow("dead keys") << int(tastiera::DeadKeys) << "città" << "città" << "CITT";
        QTest::newRow("AltGr") << int(tastiera::Keys) << "#[x]€" << "#[x]€" << "#[X]";
        // Letters typed with Alt held enter no text, and the test also expects no key-press call
        // for them.
        QTest::newRow("Alt held") << int(tastiera::AltHeld) << "ab" << "" << "";
    }
    void comboText()
    {
        QFETCH(int, route);
        QFETCH(QString, typed);
        QFETCH(QString, query);
        QFETCH(QString, municipality);
        ScriptedMessages msgs; // the commit when a window closes finds nothing
        {
            Host<slxCombo> w;
            QList<int> pressed;
            w.box->onKeyPress = [&](int &k) { pressed << k; };
            w.box->setFocus();
            QTRY_VERIFY(w.box->comboBox()->hasFocus());
            tastiera::type(typed, tastiera::Route(route));
            QCOMPARE(w.box->Text(), query);
            QList<int> expectedCodes;
            // Codes are compared as whole Unicode code points, so "€" must arrive as the single
            // value 8364.
            for (const uint c : query.toUcs4()) expectedCodes << int(c);
            QCOMPARE(pressed, expectedCodes); // KeyPress for every character typed
        }
        {
            Host<comboCom> w;
            w.box->setFocus();
            QTRY_VERIFY(w.box->comboBox()->hasFocus());
            tastiera::type(typed, tastiera::Route(route));
            QCOMPARE(w.box->Text(), municipality);
        }
    }

    // ---- municipality combo ----------------------------------------------------
    void comSingleMatch_data()
    {
        QTest::addColumn<QString>("typed");
        // The code is province * 1000 + municipality, so 58091 is province 58, municipality 91.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("cap");
        QTest::newRow("roma") << "roma" << 58091 << "ROMA" << "RM" << "00118";
        // Typed text is searched as the beginning of a name, and the apostrophe has to reach the
        // search as an ordinary character.
        QTest::newRow("apostrophe") << "l'aq" << 66049 << "L'AQUILA" << "AQ" << "67100";
        // An underscore stands for any one character and, in the next row, a percent sign for any
        // run of them, as in an SQL LIKE pattern.
        QTest::newRow("wildcard") << "_oma" << 58091 << "ROMA" << "RM" << "00118";
        QTest::newRow("inner wildcard") << "%lano" << 15146 << "MILANO" << "MI" << "20121";
    }
    void comSingleMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, sigla);
        QFETCH(QString, cap);
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QTest::keyClicks(h.box->comboBox(), typed);
        QCOMPARE(h.box->Text(), typed.toUpper()); // letters are typed as capitals
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QVERIFY(h.lastResult);
        QVERIFY(h.lastModified);
        QVERIFY(h.next->hasFocus());
        QCOMPARE(h.box->Value(), code);
        QCOMPARE(h.box->Text(), name);
        QCOMPARE(h.box->Sigla(), sigla);
        QCOMPARE(h.box->cap(), cap);
        QCOMPARE(h.box->istatProvincia(), code / 1000);
        QCOMPARE(h.box->istatComune(), code % 1000);
        QVERIFY(msgs.boxes().isEmpty());
    }
    // Several matches refuse the commit without a message: the first match is selected, the focus
    // stays, and the list opens for a choice. Leaving again with an entry picked is accepted.
    void comSeveralMatchesOpenList()
    {
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->dropDownDelay = 0;
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QTest::keyClicks(h.box->comboBox(), "a");
        QTest::keyClick(h.box->comboBox(), Qt::Key_Return); // Enter works as Tab
        QVERIFY(!h.lastResult);
        QVERIFY(h.box->comboBox()->hasFocus());
        QCOMPARE(h.box->ListCount(), 4); // AFFILE, AGGIUS (two), ANDRIA
        QCOMPARE(h.box->Text(), QString("AFFILE"));
        QCOMPARE(h.box->Value(), 58001);
        QVERIFY(msgs.boxes().isEmpty());
        // The list opens after the commit has returned, so its appearance is waited for.
        QTRY_VERIFY(h.box->comboBox()->view()->isVisible());
        h.box->comboBox()->hidePopup();
        // Picking another entry and leaving is accepted.
        h.box->setListIndex(3);
        // Moving the focus runs the same commit as Tab.
        h.next->setFocus();
        QVERIFY(h.lastResult);
        QCOMPARE(h.box->Text(), QString("ANDRIA"));
        QCOMPARE(h.box->Sigla(), QString("BT"));
        QCOMPARE(h.box->CCIAA(), 72);
    }
    // The list of several places opens by itself after the Tab: the keys typed on for the
    // next fields (the street, Tab, the number), queued before it appeared, reach neither
    // the list nor the field; the first key pressed after a pause works the list.
    void comListTakesNoKeyTypedBefore_data()
    {
        QTest::addColumn<int>("ritardo");
        QTest::newRow("list at once") << 0;
        QTest::newRow("list after 100 ms") << 100;
    }
    void comListTakesNoKeyTypedBefore()
    {
        QFETCH(int, ritardo);
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->dropDownDelay = ritardo;
        QVERIFY(QTest::qWaitForWindowActive(&h));
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        // Queued as one run of keys: "a" and Tab start the search, and the rest is what a fast
        // typist enters before seeing the list.
        battitura::accoda({{QStringLiteral("a\tCORSO FRANCIA\t10\r")}});
        QTRY_VERIFY(h.box->comboBox()->view()->isVisible());
        QCOMPARE(h.box->ListCount(), 4);
        // Still on the first row with the list open: had the queued letters or the Enter got
        // through, the row would have moved or the list closed.
        QCOMPARE(h.box->comboBox()->view()->currentIndex().row(), 0);
        QCOMPARE(h.box->Text(), QStringLiteral("AFFILE"));
        QCOMPARE(h.next->text(), QString());
        // Seen, the list is worked: the next place, Enter, and Tab on.
        battitura::accoda({{QStringLiteral("\x2\r")}});
        QTRY_VERIFY(!h.box->comboBox()->view()->isVisible());
        QCOMPARE(h.box->Text(), QStringLiteral("AGGIUS"));
        battitura::accoda({{QStringLiteral("\tCORSO FRANCIA")}});
        QVERIFY(h.lastResult);
        // Two places are called AGGIUS, so the name cannot tell which was chosen; the code of row
        // 1 can.
        QCOMPARE(h.box->Value(), h.box->comboBox()->itemData(1).toInt());
        QCOMPARE(h.next->text(), QStringLiteral("CORSO FRANCIA"));
        QVERIFY(msgs.boxes().isEmpty());
    }
    void comNotFound()
    {
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QTest::keyClicks(h.box->comboBox(), "zzz");
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QVERIFY(!h.lastResult);
        QCOMPARE(msgs.lastText(), QString("Attenzione, Comune non trovato!"));
        QCOMPARE(msgs.boxes().first().icon, vbInformation);
        QCOMPARE(h.box->Text(), QString("ZZZ"));
        // The refused text is left selected, so the next key typed replaces it.
        QCOMPARE(h.box->comboBox()->lineEdit()->selectedText(), QString("ZZZ"));
        QCOMPARE(h.box->Value(), 0);
        // The same text again: no second search and no second message.
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        // Silent does not mean accepted: the repeated text is still refused, only without another
        // message.
        QVERIFY(!h.lastResult);
        QCOMPARE(msgs.boxes().size(), 1);
    }
    void comLetValue_data()
    {
        QTest::addColumn<Value>("prov");
        QTest::addColumn<Value>("com");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("milano") << Value(15) << Value(146) << 15146 << "MILANO";
        QTest::newRow("roma") << Value(58) << Value(91) << 58091 << "ROMA";
        // A place the list lacks is shown by its codes as stored (tst_comuneTenuto).
        QTest::newRow("null province") << Value() << Value(91) << 0 << "- 091";
        // Numeric codes are padded to three digits, so 58 is shown as "058"; a null code is shown
        // as a dash.
        QTest::newRow("unknown") << Value(58) << Value(999) << 0 << "058 999";
        // A text is no code, however it reads: for the box as for the verification.
        QTest::newRow("text codes") << Value("66") << Value("49") << 0 << "66 49";
        QTest::newRow("none") << Value(0) << Value(0) << 0 << "";
        QTest::newRow("nothing") << Value() << Value() << 0 << "";
    }
    void comLetValue()
    {
        QFETCH(Value, prov);
        QFETCH(Value, com);
        QFETCH(int, result);
        QFETCH(QString, text);
        comboCom c;
        // Loads a real place first, so that whatever a failed write leaves behind is noticed.
        c.letValue(Value(90), Value(64));
        QCOMPARE(c.letValue(prov, com), result);
        QCOMPARE(c.Value(), result);
        QCOMPARE(c.Text(), text);
        // When no place is found, the details derived from it must be emptied too, not only the
        // code.
        if (!result) {
            QCOMPARE(c.Sigla(), QString());
            QCOMPARE(c.cap(), QString());
            QCOMPARE(c.CCIAA(), 0);
            QCOMPARE(c.istatComune(), 0);
        }
    }
    // A place the window writes into a box that has not the focus shows the beginning of its
    // name, however long: the end of a name alone ("...ABRUZZO CITERIORE") says nothing.
    void comNomeLungoDallInizio()
    {
        Host<comboCom> h;
        h.box->setGeometry(0, 0, 120, 24);
        h.next->setFocus();
        QTRY_VERIFY(h.next->hasFocus());
        // The longest name of the list.
        Connection &cn = base_.db().qubCnn;
        // The shared tail makes each query pick the same row: among names of equal length the two
        // codes settle the order.
        const QString piu = QStringLiteral(" FROM Comuni ORDER BY length(comDesc) DESC, prvIstat, comIstat LIMIT 1");
        const Value prv = cn.scalar(QStringLiteral("SELECT prvIstat") + piu), com = cn.scalar(QStringLiteral("SELECT comIstat") + piu);
        QVERIFY(h.box->letValue(prv, com) != 0);
        QLineEdit *e = h.box->comboBox()->lineEdit();
        QCOMPARE(e->text(), cn.scalar(QStringLiteral("SELECT comDesc") + piu).toString());
        // Confirms that the name really overflows the field; with a name that fits, the caret
        // check below would prove nothing.
        QVERIFY(e->fontMetrics().horizontalAdvance(e->text()) > e->width());
        // The line shows its text from the caret's side: from its start.
        QCOMPARE(e->cursorPosition(), 0);
    }
    void comValueWrite()
    {
        comboCom c;
        c.setValue(Value(15 * 1000 + 146));
        QCOMPARE(c.Text(), QString("MILANO"));
        QCOMPARE(c.Provincia(), QString("MILANO"));
        QCOMPARE(c.CCIAA(), 15);
        // 146 alone splits into province 0 and municipality 146, which is no place. The box ends
        // up empty, where letValue shows the codes of an unknown pair.
        c.setValue(Value(146));
        QCOMPARE(c.Value(), 0);
        QCOMPARE(c.Text(), QString());
        // A single code written as text is converted, while letValue takes no text as a code.
        c.setValue(Value("113001"));
        QCOMPARE(c.Text(), QString("AGGIUS"));
        QCOMPARE(c.Sigla(), QString("OT"));
        c.setValue(Value("abc"));
        QCOMPARE(c.Value(), 0);
    }
    void comRequired()
    {
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->Required = 1;
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QVERIFY(!h.lastResult);
        QCOMPARE(msgs.lastText(), QString("Attenzione, campo Comune richiesto!"));
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QVERIFY(h.lastResult);
        // Still one message: the second blank commit passed silently.
        QCOMPARE(msgs.boxes().size(), 1);
        // A new record re-arms the message once.
        h.box->letValue(Value(0), Value(0));
        bool mod = false;
        QVERIFY(!h.box->Match(mod));
        QVERIFY(h.box->Match(mod));
        QCOMPARE(msgs.boxes().size(), 2);
    }
    // A place set by the program before entry is the starting value. Leaving it untouched
    // satisfies Required and is accepted without being reported as modified.
    void comUntouchedFieldIsAccepted()
    {
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->Required = 2;
        h.box->setValue(Value(58091));
        h.box->setFocus();
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QVERIFY(h.lastResult);
        QVERIFY(!h.lastModified);
        QCOMPARE(h.box->Value(), 58091);
    }
};

// Supplies main with the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstCombos)
#include "tst_combos.moc"
