// The secondary-materials sheet MAT: the 24 rows, the empty sheet, the close question,
// the save of all 24 pairs (tonnes unchanged), "Elimina", failed writes.
#include <QtTest>
#include <QFile>
#include "rifTest.h"
#include "puntatore.h"
#include "SezMat.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "recordset.h"
#include "lookups.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiSubWindow>

using namespace riftest;

// Drives the secondary-materials sheet inside the running main window and checks the outcome in
// the database. apri() makes the database with one declaration, starts the program and opens the
// sheet from its menu entry; a test then types, clicks or calls the sheet's methods and reads
// SezAnag back with col(). db_ and sa1_ are set by apri(), so col() and conta() have a meaning
// only after it. Answers to message boxes are queued in a ScriptedMessages before the action that
// asks, and the recorded texts are compared afterwards.
class TestMat : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0;

    // The callback runs once the declaration exists, because its statements use sa1_, and before
    // start(), so the sheet already finds the seeded values when it loads. The result is null if
    // the start fails or the sheet is not found. Callers test it with QVERIFY, which cannot be
    // used in here because it expands to a return without a value.
    SA_MAT *apri(const std::function<void()> &prima = {})
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        if (prima) prima();
        writeIni(dir_.path(), db_, sa1_, 0);
        if (!start(dir_.path())) return nullptr;
        return trova();
    }
    // No events are processed between the trigger and the search, so the sheet must be among the
    // loaded forms by the time trigger() returns.
    SA_MAT *trova()
    {
        mainForm *m = mainForm::instance();
        m->voce(QStringLiteral("smMat"))->trigger();
        for (QWidget *w : m->formCaricati())
            if (auto *s = qobject_cast<SA_MAT *>(w)) return s;
        return nullptr;
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text: pass only fixed
    // names or those built by colonnaQta() and colonnaUmi(). The declaration's id is bound.
    Value col(const QString &c)
    {
        return scalar(db_, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(c), {Value(sa1_)});
    }
    // Types into a quantity as the user does and leaves it.
    static void digitaQta(SA_MAT *s, int i, const QString &testo)
    {
        s->slt[size_t(i)]->setFocus();
        QCoreApplication::processEvents();
        // With the whole text selected, the typed characters replace the shown quantity instead of
        // joining it.
        s->slt[size_t(i)]->SelectAll();
        QTest::keyClicks(s->slt[size_t(i)]->Testo(), testo);
        // Moving to the unit box takes the focus from the quantity, so whatever the field does
        // when it is left has happened before the caller looks at the sheet.
        s->kgt[size_t(i)]->setFocus();
        QCoreApplication::processEvents();
    }
    // The list grows during a test: eliminaClearsAndCloses finds one text after its first question
    // and two after the second. Line breaks are normalised so that an expected text can be written
    // with a plain \n.
    static QStringList messaggi()
    {
        QStringList out;
        for (const MsgRecord &r : MsgService::boxes()) out << msgstyle::normalizeLineBreaks(r.text);
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    // QtTest calls this after each test function and data row, also when a failed check has left
    // the function early.
    void cleanup() { tearDown(); }

    void emptySheet()
    {
        SA_MAT *s = apri();
        QVERIFY(s);
        QVERIFY(attiva());
        QCOMPARE(formCorrente, 3);
        QCOMPARE(s->windowTitle(), QStringLiteral("Scheda MAT"));
        QCOMPARE(s->sllTitolo->Caption(), QStringLiteral("Scheda Materiali Secondari"));
        QCOMPARE(int(s->etichette.size()), 24);
        // The order matters beyond the captions: index 0 belongs to msQta01 and msUmi01, index 23
        // to msQta24 and msUmi24.
        const QStringList attese = {"Ammendante compostato verde", "Ammendante compostato misto",
                                    "Ammendante compostato con fanghi", "Altri ammendanti", "Digestato",
                                    "Aggregati recuperati", "Rottami di alluminio", "Rottami di vetro",
                                    "Rottami di ferro e acciaio", "Rottami di rame", "Carta e cartone", "Plastica",
                                    "Legno e sughero", "CSS - combustibile", "Tessile", "Gomma", "Cuoio",
                                    "Materiali ceramici", "Correttivi da fanghi", "Altri fertilizzanti",
                                    "Granulato di conglomerato bituminoso",
                                    "Mat. derivanti da recupero di prodotti assorbenti per la persona",
                                    "Gomma vulcanizzata da PFU", "Altro"};
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(s->etichette[size_t(i)]->Caption(), attese[i]);
            QCOMPARE(nullToCur(s->slt[size_t(i)]->value()), ::Currency());
        }
        // Nothing has been changed and nothing is stored, so there is nothing to save or to
        // delete.
        QVERIFY(!s->slb[0]->isEnabled());
        QVERIFY(!s->slb[1]->isEnabled());
        QCOMPARE(s->slb[0]->Caption(), QStringLiteral("Salva"));
        QCOMPARE(s->slb[1]->Caption(), QStringLiteral("Elimina"));
        QCOMPARE(s->slb[2]->Caption(), QStringLiteral("Chiudi"));
    }

    void loadedQuantityEnablesElimina()
    {
        SA_MAT *s = apri([this] {
            // The quantity is bound as a Currency, so no scaling is written here. Column numbers
            // start at 1 and the control arrays at 0: msQta05 is shown by slt[4].
            exec(db_, QStringLiteral("UPDATE SezAnag SET msQta05 = ?, msUmi05 = 2 WHERE saID = ?"),
                 {Value(::Currency::fromDouble(0.001)), Value(sa1_)});
        });
        QVERIFY(s);
        QVERIFY(s->slb[1]->isEnabled());
        QCOMPARE(nullToCur(s->slt[4]->value()), ::Currency::fromDouble(0.001));
        QCOMPARE(s->kgt[4]->Value(), 2);
    }

    void escAsks_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Cancel stays") << int(vbCancel);
        QTest::newRow("No closes unsaved") << int(vbNo);
        QTest::newRow("Yes saves all 24") << int(vbYes);
    }
    void escAsks()
    {
        QFETCH(int, risposta);
        SA_MAT *s = apri([this] {
            // Pair 10 is never touched by the test. It is there to show that a save started by a
            // change in pair 1 writes it back with the same quantity and unit.
            exec(db_, QStringLiteral("UPDATE SezAnag SET msQta10 = ?, msUmi10 = 2 WHERE saID = ?"),
                 {Value(::Currency::fromDouble(2.5)), Value(sa1_)});
        });
        QVERIFY(s);
        QVERIFY(attiva());
        // Becomes null when the sheet is destroyed. After a close, s must not be used any more, so
        // the checks go through p and the database.
        QPointer<SA_MAT> p(s);
        digitaQta(s, 0, QStringLiteral("12,5"));
        QVERIFY(s->slb[0]->isEnabled());
        ScriptedMessages sm;
        sm.answer(risposta);
        QTest::keyClick(s->kgt[0], Qt::Key_Escape);
        QCoreApplication::processEvents();
        // processEvents() does not carry out DeferredDelete events, so a sheet closed with
        // deleteLater() would still exist at the checks below without this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        if (risposta == vbCancel) {
            QVERIFY(!p.isNull());
            QVERIFY(s->slb[0]->isEnabled());
            QCOMPARE(col("msQta01").toDouble(), 0.0);
            return;
        }
        QVERIFY(p.isNull());
        if (risposta == vbNo) {
            QCOMPARE(col("msQta01").toDouble(), 0.0);
        } else {
            QCOMPARE(col("msQta01").toDouble(), 12.5);
            // Only the quantity was typed; the unit left alone is stored as 1.
            QCOMPARE(col("msUmi01").toLong(), 1);
            // The tonne value stays as typed, unit 2.
            QCOMPARE(col("msQta10").toDouble(), 2.5);
            QCOMPARE(col("msUmi10").toLong(), 2);
            for (int i = 1; i <= 24; ++i) QVERIFY(!col(materiali::colonnaUmi(i)).isNull());
        }
    }

    void saveWritesAllPairsAndKeepsWindowOpen()
    {
        SA_MAT *s = apri();
        QVERIFY(s);
        // Done with the sheet already open, so the Nulls can only disappear if the save writes
        // pair 3 from the controls.
        exec(db_, QStringLiteral("UPDATE SezAnag SET msQta03 = NULL, msUmi03 = NULL WHERE saID = ?"), {Value(sa1_)});
        for (int i = 0; i < 24; ++i) {
            s->slt[size_t(i)]->setValue(Value(::Currency::fromInt(i + 1)));
            s->kgt[size_t(i)]->setValue(Value(i % 2 ? 2 : 1));
        }
        // The values were set by code, not typed, so the test marks the form as modified itself.
        s->form()->setModified(true);
        QVERIFY(s->salvaScheda());
        for (int i = 1; i <= 24; ++i) {
            QCOMPARE(col(materiali::colonnaQta(i)).toDouble(), double(i));
            // The loop counts columns from 1, the one above controls from 0, hence i - 1. Column
            // 02 was filled from index 1, so it holds quantity 2 and unit 2; column 03 holds 3 and
            // unit 1.
            QCOMPARE(col(materiali::colonnaUmi(i)).toLong(), (i - 1) % 2 ? 2 : 1);
        }
        QVERIFY(!s->slb[0]->isEnabled());
        QVERIFY(s->slb[1]->isEnabled());
        QVERIFY(s->isVisible());
    }

    void allZeroSaveEnablesElimina()
    {
        SA_MAT *s = apri();
        QVERIFY(s);
        s->form()->setModified(true);
        QVERIFY(s->salvaScheda());
        // After a save the button no longer depends on the quantities: 24 zeros enable it, while
        // the sheet just opened with zeros in emptySheet has it disabled.
        QVERIFY(s->slb[1]->isEnabled());
    }

    void eliminaClearsAndCloses()
    {
        SA_MAT *s = apri([this] {
            // Literals go in as stored, in ten-thousandths: 70000 reads back as 7.0 and 10000 as
            // 1.0. The first and the last pair are filled so that both ends of the clearing are
            // covered.
            exec(db_, QStringLiteral("UPDATE SezAnag SET msQta01 = 70000, msUmi01 = 2, msQta24 = 10000, msUmi24 = 2 WHERE saID = ?"),
                 {Value(sa1_)});
        });
        QVERIFY(s);
        QPointer<SA_MAT> p(s);
        ScriptedMessages sm;
        sm.answer(vbNo);
        s->comando(1);
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Elimino scheda Materiali Secondari\nsei sicuro?")});
        QVERIFY(!p.isNull());
        QCOMPARE(col("msQta01").toDouble(), 7.0);
        sm.answer(vbYes);
        s->comando(1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());
        QCOMPARE(messaggi().size(), 2);
        // "Elimina" resets the 24 pairs to quantity 0 and unit 1 and leaves the SezAnag row in
        // place, since that row is the declaration itself; conta() below confirms it.
        for (int i = 1; i <= 24; ++i) {
            QCOMPARE(col(materiali::colonnaQta(i)).toDouble(), 0.0);
            QCOMPARE(col(materiali::colonnaUmi(i)).toLong(), 1);
        }
        QCOMPARE(conta(), 1);
        // The summary's count: no MAT sheet.
        Recordset rs;
        QVERIFY(rs.open(db->qubCnn, QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?"), {Value(sa1_)}));
        // The columns hold 0 and 1 here, not Null, and must still count as a sheet not filled in.
        QVERIFY(!matCompilata(rs));
    }

    void failedWriteKeepsSalva()
    {
        SA_MAT *s = apri();
        QVERIFY(s);
        // Each UPDATE of SezAnag now fails while reading still works, so the checks can go on
        // using col().
        exec(db_, QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON SezAnag BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
        s->slt[0]->setValue(Value(::Currency::fromInt(4)));
        s->form()->setModified(true);
        ScriptedMessages sm;
        QVERIFY(!s->salvaScheda());
        QCOMPARE(sm.boxes().size(), 1);
        QVERIFY(s->slb[0]->isEnabled());
        QCOMPARE(col("msQta01").toDouble(), 0.0);
        // "Elimina" that fails keeps the window with its values.
        QPointer<SA_MAT> p(s);
        sm.answer(vbYes);
        // No save has succeeded, so the button is enabled by hand to put the sheet in the state
        // from which a deletion starts.
        s->slb[1]->setEnabled(true);
        QVERIFY(!s->eliminaScheda());
        QCoreApplication::processEvents();
        QVERIFY(!p.isNull());
        QCOMPARE(nullToCur(s->slt[0]->value()), ::Currency::fromInt(4));
    }

    // The current declaration gone: the save is refused, saying that the declaration is
    // missing.
    void missingRowRefusesTheSave()
    {
        SA_MAT *s = apri();
        QVERIFY(s);
        // No declaration has this id. The sheet already open has loaded its row, so the test goes
        // to another form and opens the sheet again to make it look for the new id.
        qub->Sa1ID = 99999;
        mainForm::instance()->voce(QStringLiteral("smRIF"))->trigger();
        QCoreApplication::processEvents();
        s = trova();
        QVERIFY(s);
        // The sheet opens even without its row; the refusal comes only at the save.
        QVERIFY(!s->rigaTrovata());
        s->slt[0]->setValue(Value(::Currency::fromInt(4)));
        s->form()->setModified(true);
        ScriptedMessages sm;
        QVERIFY(!s->salvaScheda());
        QCOMPARE(sm.boxes().size(), 1);
        // Said in Italian alone, titled by the work that failed.
        QCOMPARE(sm.boxes().at(0).title, QStringLiteral("Salvataggio non riuscito"));
        QCOMPARE(sm.boxes().at(0).text, QStringLiteral("Dichiarazione non trovata: la scheda non può essere salvata."));
        QVERIFY(s->slb[0]->isEnabled());
    }

    // A switch from the menu asks the sheet's close question first; No drops the change.
    void switchOfFormAsksFirst()
    {
        SA_MAT *s = apri();
        QVERIFY(s);
        QPointer<SA_MAT> p(s);
        s->slt[0]->setValue(Value(::Currency::fromInt(4)));
        s->form()->setModified(true);
        ScriptedMessages sm;
        sm.answer(vbNo);
        mainForm::instance()->voce(QStringLiteral("smRIF"))->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(col("msQta01").toDouble(), 0.0);
    }

    // A unit changed alone, with the keyboard (Tab from its quantity, Down) or picked with
    // the mouse from its list, the focus left in its box: every road out asks; Yes stores
    // the unit, No drops it, Cancel keeps it with the focus in the box.
    void unitaDaSola_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<int>("risposta");
        // Four ways out, each with keyboard and mouse, give eight rows answered Yes; the two rows
        // after the loop cover No and Cancel once each. QtTest turns the const char * into the
        // QString the column expects.
        for (const char *v : {"Esc", "Chiudi", "menu", "riquadro"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 Si").arg(QLatin1String(v)))) << v << false << int(vbYes);
            QTest::newRow(qPrintable(QStringLiteral("%1 mouse Si").arg(QLatin1String(v)))) << v << true << int(vbYes);
        }
        QTest::newRow("Chiudi No") << "Chiudi" << false << int(vbNo);
        QTest::newRow("menu Annulla") << "menu" << true << int(vbCancel);
    }
    void unitaDaSola()
    {
        QFETCH(QString, via);
        QFETCH(bool, mouse);
        QFETCH(int, risposta);
        SA_MAT *s = apri([this] {
            exec(db_, QStringLiteral("UPDATE SezAnag SET msQta03 = ?, msUmi03 = 1 WHERE saID = ?"),
                 {Value(::Currency::fromInt(4)), Value(sa1_)});
        });
        QVERIFY(s);
        QVERIFY(attiva());
        QPointer<SA_MAT> p(s);
        QComboBox *cmb = s->kgt[2]->comboBox();
        if (mouse) {
            QTest::mouseClick(cmb, Qt::LeftButton);
            // The list may take a moment to appear, so the check is repeated until it is visible
            // or the time runs out.
            QTRY_VERIFY(cmb->view()->isVisible());
            // The pointer moved onto "t", then a click there.
            puntatore::scegli(cmb->view(), 1);
            QVERIFY(!cmb->view()->isVisible());
        } else {
            QTest::mouseClick(s->slt[2]->Testo(), Qt::LeftButton);
            QCoreApplication::processEvents();
            // The key goes to whichever widget has the focus, as a real one would, so the next
            // line also proves that the unit box follows its quantity in the tab order.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cmb));
            QTest::keyClick(cmb, Qt::Key_Down);
        }
        QCOMPARE(s->kgt[2]->Text(), QStringLiteral("t"));
        // (The list closed, the frame of the work area gives the focus to the control it
        // last saw with it: the box, or the field before it.)
        if (!mouse) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cmb));
        ScriptedMessages sm;
        sm.answer(risposta);
        if (via == QLatin1String("Esc")) QTest::keyClick(cmb, Qt::Key_Escape);
        else if (via == QLatin1String("Chiudi")) QTest::mouseClick(s->slb[2], Qt::LeftButton);
        else if (via == QLatin1String("menu")) mainForm::instance()->voce(QStringLiteral("smRIF"))->trigger();
        else qobject_cast<QMdiSubWindow *>(s->parentWidget())->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Comparing the whole list also catches a question asked twice on the same way out.
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        // "t" is unit 2. Only Yes has written it at this point; after No and Cancel the stored
        // unit is still 1.
        QCOMPARE(col("msUmi03").toLong(), risposta == vbYes ? 2 : 1);
        QCOMPARE(col("msQta03").toDouble(), 4.0);
        if (risposta == vbCancel) {
            QVERIFY(p);
            QCOMPARE(s->kgt[2]->Text(), QStringLiteral("t"));
            if (!mouse) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cmb));
            // The change still there: "Salva" takes it in.
            QVERIFY(s->slb[0]->isEnabled());
            QTest::mouseClick(s->slb[0], Qt::LeftButton);
            QCoreApplication::processEvents();
            // Still the one question from before: "Salva" writes without asking.
            QCOMPARE(messaggi().size(), 1);
            QCOMPARE(col("msUmi03").toLong(), 2);
            QVERIFY(!s->slb[0]->isEnabled());
        } else {
            QVERIFY(!p);
        }
    }

private:
    int conta() { return int(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezAnag WHERE saID = ?"), {Value(sa1_)}).toLong()); }
};

QTEST_MAIN(TestMat)
#include "tst_mat.moc"
