// The intermediation sheet INT: opening, the check order, the code entry shared with
// RIF (the accepted code stored, the save question over a changed sheet), the
// duplicate question, delete, the list and the tree, the modules UO/UD docked below.
#include <QtTest>
#include <QCheckBox>
#include <QMdiSubWindow>
#include "rifTest.h"
#include "SezInt.h"
#include "modUOUD.h"
#include "rifTree.h"
#include "counterpart.h"
#include "sheetDock.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "msgservice.h"
#include "shellIcons.h"
#include "twips.h"
#include "inifile.h"
#include "modFunz.h"

using namespace riftest;

// Drives the INT sheet inside the started program and judges it by what its controls show, which
// message boxes appeared and what the SezInt and ModInt tables hold afterwards. A test opens the
// sheet with apri(), changes it through its controls or with digita(), and then saves, deletes or
// opens a child window through the sheet's own commands. Answers are given to ScriptedMessages
// before the action that raises the question. When a child window closes, pump() has to run before
// the sheet is looked at again, because its restore is queued.
static QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }

class TestInt : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Set by apri() together with sa1_; addInt() and contaInt() depend on it, so they can be used
    // only after apri() has filled it.
    QString db_;
    int sa1_ = 0;

    // Writes a sheet by SQL, past the form and its checks, and returns the id of the new row. A
    // ticked state is stored as -1 and the unit is 1. The default quantity 5 is what several tests
    // look for later to prove that a change was not written.
    int addInt(const QString &code, int qta = 5)
    {
        return int(insert(db_, QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, ?, -1, ?, 1)"),
                          {Value(sa1_), Value(code), Value(::Currency::fromInt(qta))}));
    }
    // Returns the opened sheet, or nullptr when the program does not start or no INT window is
    // loaded, so callers test the pointer first. The ids are appended in the order of the codes:
    // ids[0] belongs to the first code given.
    SezInt *apri(const QStringList &codici = {}, QList<int> *ids = nullptr, int intID = 0)
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        for (const QString &c : codici) {
            const int id = addInt(c);
            if (ids) ids->append(id);
        }
        writeIni(dir_.path(), db_, sa1_, 0);
        // writeIni() takes just the RIF sheet's id, so the remembered INT sheet is added here,
        // before start(). With the default 0 and the codes 150101 and 170504, the sheet opens on
        // the second one, as duplicateQuestion() checks.
        iniWrite(dir_.path() + QStringLiteral("/qub2026.ini"), QStringLiteral("Qub"), QStringLiteral("IntID"),
                 QString::number(intID));
        if (!start(dir_.path())) return nullptr;
        UO_UD::registra();
        mainForm *m = mainForm::instance();
        m->voce(QStringLiteral("smINT"))->trigger();
        // Triggering the menu entry returns no window, so the sheet is found by its type among the
        // loaded ones.
        for (QWidget *w : m->formCaricati())
            if (auto *s = qobject_cast<SezInt *>(w)) return s;
        return nullptr;
    }
    // Sets the code and runs the validation directly, without keys or focus. The result is false
    // for an unknown code and also when the user cancels the save question, so false does not by
    // itself mean a wrong code.
    static bool digita(SezInt *s, const QString &code)
    {
        s->slt[0]->setValue(Value(code));
        return s->validaCodice();
    }
    int contaInt() { return int(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezInt")).toLong()); }

private slots:
    void init()
    {
        // One temporary directory lasts as long as the test object; apri() asks makeDb() for a
        // database in it again for each test.
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void declarationWithoutSheets()
    {
        ScriptedMessages msg;
        SezInt *s = apri();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Scheda INT"));
        QCOMPARE(s->sllTitolo->Caption(),
                 QStringLiteral("Scheda INT - Totale rifiuti commercializzati ed intermediati senza detenzione"));
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda INT"));
        QCOMPARE(formCorrente, 5);
        QCOMPARE(s->HelpContextID, 16);
        QVERIFY(s->slt[0]->Text().isEmpty());
        // "Nuova scheda INT" names no button: "Nuova scheda" stays enabled.
        QVERIFY(s->slb[4]->isEnabled());
        // The modules (6 and 7) and the deletion (5) need a stored sheet, and here there is none.
        // The index goes into the failure text because the loop checks all four buttons on one
        // line.
        for (int i : {6, 7, 3, 5}) QVERIFY2(!s->slb[size_t(i)]->isEnabled(), qPrintable(QString::number(i)));
        QCOMPARE(s->slb[6]->Caption(), QStringLiteral("Moduli UO"));
        QCOMPARE(s->slb[7]->Caption(), QStringLiteral("Moduli UD"));
        s->comando(0);
        QCOMPARE(formAttivo, 0);
        QVERIFY(!s->dock()->apertoFiglio());
        QVERIFY(msg.boxes().isEmpty());
    }

    // The limit is two sheets: with one the command leaves no child open, while
    // listMovesToTheChosenSheet() gets the list with two.
    void listButtonNeedsTwoSheets()
    {
        SezInt *s = apri({QStringLiteral("150101")});
        QVERIFY(s);
        s->comando(0);
        QCOMPARE(formAttivo, 0);
        QVERIFY(!s->dock()->apertoFiglio());
    }

    // The rows fix the order of the checks: code, quantity, physical state. A row that breaks
    // several rules names the message of the first one; "nothing, quantity first" lacks both
    // quantity and state and must complain of the quantity. The last column is the object name of
    // the control that must receive the focus.
    void checkOrder_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("stato");
        QTest::addColumn<int>("quantita");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("no code") << "" << true << 5 << "Attenzione, codice rifiuto obbligatorio." << "slt0";
        QTest::newRow("no code, nothing") << "" << false << 0 << "Attenzione, codice rifiuto obbligatorio." << "slt0";
        QTest::newRow("states, quantity 0") << "150101" << true << 0 << "Attenzione, quantità richiesta." << "slt2";
        QTest::newRow("nothing, quantity first") << "150101" << false << 0 << "Attenzione, quantità richiesta." << "slt2";
        QTest::newRow("quantity, no state") << "150101" << false << 5
                                            << "Attenzione, selezionare almeno uno \"STATO FISICO\"" << "chk0";
    }
    void checkOrder()
    {
        QFETCH(QString, codice);
        QFETCH(bool, stato);
        QFETCH(int, quantita);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        SezInt *s = apri();
        QVERIFY(s);
        QVERIFY(attiva());
        ScriptedMessages msg;
        // An empty code is not typed at all, so the save itself has to find the blank field of a
        // new sheet.
        if (!codice.isEmpty()) QVERIFY(digita(s, codice));
        s->chk[1]->setChecked(stato);
        s->slt[2]->setValue(Value(::Currency::fromInt(quantita)));
        // Marks the sheet as changed explicitly, so the test does not depend on whether values set
        // from code do so.
        s->form()->setModified(true);
        QCOMPARE(s->salvaScheda(), schedaCodice::Esito::Rifiutata);
        // One box even where several rules are broken: the save stops at the first check that
        // fails.
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), messaggio);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        QWidget *atteso = s->findChild<QWidget *>(fuoco);
        QVERIFY(atteso);
        // The focus may sit on an editor inside the named control, so a descendant of it is
        // accepted too.
        QVERIFY2(f == atteso || atteso->isAncestorOf(f), qPrintable(f->objectName()));
        // A refused save writes no row and leaves the sheet marked as changed, so what was entered
        // is still there to be corrected.
        QCOMPARE(contaInt(), 0);
        QVERIFY(s->modificata());
    }

    // The road of Part of the code entry: a changed new sheet of code A receives code B;
    // Yes stores the row with A (the accepted code), then a new sheet for B.
    // From the keyboard: a quantity typed, the code field clicked, a code typed to its
    // sixth digit. Nothing is asked while the code is typed; the Enter that confirms it
    // brings the save question, whose answer the database shows.
    void typedCodeAsksOnlyAfterEnter_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<double>("qtaSalvata");
        // The stored row starts with quantity 5 and 77 is typed over it: Yes must leave 77 in the
        // table, No must leave 5.
        QTest::newRow("Yes") << int(vbYes) << 77.0;
        QTest::newRow("No") << int(vbNo) << 5.0;
    }
    void typedCodeAsksOnlyAfterEnter()
    {
        QFETCH(int, risposta);
        QFETCH(double, qtaSalvata);
        SezInt *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        QVERIFY(attiva());
        ScriptedMessages msg;
        s->slt[2]->setFocus();
        QCoreApplication::processEvents();
        // The old quantity is selected so that the typed digits replace it instead of joining the
        // 5.
        s->slt[2]->SelectAll();
        QTest::keyClicks(s->slt[2]->Testo(), QStringLiteral("77"));
        QTest::mouseClick(s->slt[0]->Testo(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QVERIFY(s->modificata());
        s->slt[0]->SelectAll();
        QTest::keyClicks(s->slt[0]->Testo(), QStringLiteral("150101"));
        QCoreApplication::processEvents();
        QVERIFY(msg.boxes().isEmpty());
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        // The answer has to be ready before Enter, because the question is raised while that key
        // is being handled.
        msg.answer(risposta);
        QTest::keyClick(s->slt[0]->Testo(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        // The row is looked up by its old code, so this also shows that the code typed over it was
        // not written into the stored sheet.
        QCOMPARE(scalar(db_, QStringLiteral("SELECT intQta FROM SezInt WHERE rifCod = '170504'")).toDouble(), qtaSalvata);
        QCOMPARE(s->codIntCorrente(), QStringLiteral("150101"));
        // An id of 0 means a sheet not stored yet. No row has 150101, so the sheet goes on to a
        // new one without the duplicate question.
        QCOMPARE(s->idIntCorrente(), 0);
    }

    void changedNewSheetThenAnotherCodeStoresTheAcceptedOne()
    {
        SezInt *s = apri();
        QVERIFY(s);
        ScriptedMessages msg;
        QVERIFY(digita(s, QStringLiteral("150101")));
        s->chk[0]->setChecked(true);
        s->chk[3]->setChecked(true);
        s->slt[2]->setValue(Value(::Currency::fromDouble(12.5)));
        s->kgt->setValue(Value(2));
        QVERIFY(s->modificata());
        msg.answer(vbYes);
        QVERIFY(digita(s, QStringLiteral("170504")));
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(contaInt(), 1);
        // The code field already held 170504 when the question was answered, so a save that took
        // the code from the field would store the wrong one.
        QCOMPARE(scalar(db_, QStringLiteral("SELECT rifCod FROM SezInt")).toString(), QStringLiteral("150101"));
        // Boxes 0 and 3 were ticked, so their columns hold -1, while the state left unticked reads
        // as 0.
        QCOMPARE(scalar(db_, QStringLiteral("SELECT sfSolidoP FROM SezInt")).toLong(), -1);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT sfLiquido FROM SezInt")).toLong(), -1);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT sfSolidoNP FROM SezInt")).toLong(), 0);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT intUmi FROM SezInt")).toLong(), 2);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT intQta FROM SezInt")).toDouble(), 12.5);
        // Then a new sheet with B, not saved, not changed.
        QCOMPARE(s->idIntCorrente(), 0);
        QCOMPARE(s->codIntCorrente(), QStringLiteral("170504"));
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda INT"));
        QVERIFY(!s->modificata());
        for (QCheckBox *c : s->chk) QVERIFY(!c->isChecked());
        // The unit does not carry over: 2 was chosen for the sheet just stored, and the new one
        // starts from 1 again.
        QCOMPARE(s->kgt->Value(), 1);
    }

    void newSheetSavedIsPublishedAndOpensItsModules()
    {
        SezInt *s = apri();
        QVERIFY(s);
        ScriptedMessages msg;
        // Cleared first, so that the id found after the save can only have been published by the
        // program during this test.
        qub->IntID = 0;
        QVERIFY(digita(s, QStringLiteral("150101")));
        s->chk[1]->setChecked(true);
        s->slt[2]->setValue(Value(::Currency::fromInt(3)));
        QCOMPARE(s->salvaScheda(), schedaCodice::Esito::Salvata);
        const int id = s->idIntCorrente();
        QVERIFY(id > 0);
        QCOMPARE(qub->IntID, id);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda INT 1 di 1"));
        for (int i : {5, 6, 7}) QVERIFY(s->slb[size_t(i)]->isEnabled());
        QVERIFY(!s->slb[3]->isEnabled());
        // The focus stays where it was when a module closes.
        s->slt[2]->setFocus();
        QCoreApplication::processEvents();
        QWidget *prima = QApplication::focusWidget();
        // Kept for two comparisons: the frame must be lower than this while the module is open and
        // exactly this high once it has closed.
        const int hPiena = s->dock()->cornice()->height();
        s->comando(6);
        QCOMPARE(formAttivo, 11);
        auto *m = qobject_cast<UO_UD *>(s->dock()->figlio());
        QVERIFY(m);
        QCOMPARE(m->tipo(), 1);
        QCOMPARE(qub->IntID, id);   // nothing more published
        // Input to the sheet may be blocked on the sheet itself or on its frame; either one is
        // accepted.
        QVERIFY(!s->isEnabled() || !s->dock()->cornice()->isEnabled());
        QVERIFY(s->dock()->cornice()->height() < hPiena);
        m->close();
        // Without this the queued restore would not have run, and the height, the focus and the
        // button strip would still be those of the shrunk sheet.
        pump();
        QCOMPARE(formAttivo, 0);
        QCOMPARE(s->dock()->cornice()->height(), hPiena);
        QCOMPARE(QApplication::focusWidget(), prima);
        QVERIFY(s->sllBottoni->isVisible());
    }

    // "Moduli UO" / "Moduli UD" clicked: the module docked below the sheet has the focus
    // in its first field, the fiscal code, at once (on a new module and on a stored one);
    // a key typed goes there, and Esc asks (Cancel: the focus back there), then closes; on a
    // stored module a code typed over its own is a move that Esc drops, asking nothing.
    void moduleOpensWithFocusOnItsFirstField_data()
    {
        QTest::addColumn<int>("bottone");
        QTest::addColumn<bool>("conModulo");
        QTest::newRow("UO new") << 6 << false;
        QTest::newRow("UD new") << 7 << false;
        QTest::newRow("UO stored") << 6 << true;
        QTest::newRow("UD stored") << 7 << true;
    }
    void moduleOpensWithFocusOnItsFirstField()
    {
        QFETCH(int, bottone);
        QFETCH(bool, conModulo);
        QList<int> ids;
        SezInt *s = apri({QStringLiteral("150101")}, &ids);
        QVERIFY(s);
        // The stored module is written after the sheet has opened, so the module window must find
        // it when its button is clicked. Button 6 goes with tipoMod 1 and button 7 with tipoMod 2.
        if (conModulo)
            insert(db_, QStringLiteral("INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat) "
                                       "VALUES (?, ?, '01234567897', 'ACME SRL', 58, 91)"),
                   {Value(ids.first()), Value(bottone == 6 ? 1 : 2)});
        // Focus checks need an active window: without one QApplication::focusWidget() can be null
        // and the keys would have no target.
        mainForm::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm::instance()));
        QVERIFY(s->slb[size_t(bottone)]->isEnabled());
        ScriptedMessages msg;
        QTest::mouseClick(s->slb[size_t(bottone)], Qt::LeftButton);
        pump();
        auto *m = qobject_cast<UO_UD *>(s->dock()->figlio());
        QVERIFY(m);
        QCOMPARE(m->idModulo() != 0, conModulo);
        QWidget *campo = m->cp->sltCodFisc->Testo();
        QCOMPARE(QApplication::focusWidget(), campo);
        const QString prima = m->cp->sltCodFisc->Text();
        QTest::keyClick(QApplication::focusWidget(), '1');
        // The stored code 01234567897 already contains a 1, so the next check alone would prove
        // nothing there; the changed text is what shows that the key arrived.
        QVERIFY(m->cp->sltCodFisc->Text() != prima);
        QVERIFY(m->cp->sltCodFisc->Text().contains(QLatin1Char('1')));
        QCOMPARE(msg.boxes().size(), 0);

        // Becomes null when the module is deleted, which tells a closed module from one still open
        // without touching a dead pointer.
        QPointer<UO_UD> p(m);
        if (conModulo) {
            // A code typed over a stored module's own would move to another module: Esc drops
            // that move and finds nothing of the module changed, nothing to ask.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            pump();
            QCOMPARE(msg.boxes().size(), 0);
            QVERIFY(!p);
            QCOMPARE(formAttivo, 0);
            QCOMPARE(scalar(db_, QStringLiteral("SELECT codFisc FROM ModInt")).toString(), QStringLiteral("01234567897"));
            return;
        }
        // Cancel is tried before No: the module must survive the first Esc, and the second Esc
        // must ask again, taking the box count from 1 to 2.
        msg.answer(vbCancel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.lastText()), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QVERIFY(p);
        QCOMPARE(QApplication::focusWidget(), campo);
        msg.answer(vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QCOMPARE(msg.boxes().size(), 2);
        QVERIFY(!p);
        QCOMPARE(formAttivo, 0);
        // Only the rows with a new module come this far, so the table must be empty: No discarded
        // what was typed.
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ModInt")).toLong(), conModulo ? 1 : 0);
    }

    // The same 300 gives two results. The INT sheet's own dock has a minimum of 0 and returns it
    // unchanged, while the static altezzaPienaPixel() gives the pixels of 8355 twips.
    void restoredHeightHasNoMinimum()
    {
        SezInt *s = apri({QStringLiteral("150101")});
        QVERIFY(s);
        QCOMPARE(s->dock()->minimoTwips, 0);
        QCOMPARE(s->dock()->altezzaPiena(300), 300);
        QCOMPARE(sheetDock::altezzaPienaPixel(300), twips::twipsToPixels(8355));
    }

    void duplicateQuestion_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("No shows it") << int(vbNo);
        QTest::newRow("Yes a new one") << int(vbYes);
    }
    // A code that already has a sheet leaves the choice to the user: No moves to the existing
    // sheet and publishes its id, Yes starts another sheet with the same code, unsaved and with
    // the description filled in.
    void duplicateQuestion()
    {
        QFETCH(int, risposta);
        QList<int> ids;
        SezInt *s = apri({QStringLiteral("150101"), QStringLiteral("170504")}, &ids);
        QVERIFY(s);
        // The sheet opens on 170504, so typing 150101 leads away from it and meets the other
        // stored sheet.
        QCOMPARE(s->idIntCorrente(), ids[1]);
        ScriptedMessages msg;
        msg.answer(risposta);
        digita(s, QStringLiteral("150101"));
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, scheda INT già presente,\nvuoi inserirne una nuova?"));
        if (risposta == vbNo) {
            QCOMPARE(s->idIntCorrente(), ids[0]);
            QCOMPARE(qub->IntID, ids[0]);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda INT 1 di 2"));
        } else {
            QCOMPARE(s->idIntCorrente(), 0);
            QCOMPARE(s->nav->Value(), 2);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda INT"));
            QCOMPARE(s->slt[1]->Text(), QStringLiteral("imballaggi di carta e cartone"));
            QVERIFY(!s->slb[3]->isEnabled());
        }
    }

    // A code that is not found stays in its field, but the description is emptied and no code
    // counts as accepted any more. The sheet was unchanged, so the warning is the only box; the
    // next test covers a changed sheet.
    void unknownCode()
    {
        SezInt *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        ScriptedMessages msg;
        QVERIFY(!digita(s, QStringLiteral("999999")));
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, codice rifiuto non trovato: 999999"));
        QVERIFY(s->slt[1]->Text().isEmpty());
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("999999"));
        QCOMPARE(s->codIntCorrente(), QString());
    }

    // The second column says whether the code itself is refused with a warning. If so, two boxes
    // are expected, the warning and then the save question; a valid code brings the save question
    // alone.
    void unknownCodeOverChangedSheetAsksAndCancelKeeps_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("avviso");
        QTest::newRow("unknown") << "999999" << true;
        QTest::newRow("not selectable") << "150100" << true;
        QTest::newRow("valid") << "150102" << false;
    }
    void unknownCodeOverChangedSheetAsksAndCancelKeeps()
    {
        QFETCH(QString, codice);
        QFETCH(bool, avviso);
        QList<int> ids;
        SezInt *s = apri({QStringLiteral("170504")}, &ids);
        QVERIFY(s);
        s->slt[2]->setValue(Value(::Currency::fromInt(9)));
        s->form()->setModified(true);
        ScriptedMessages msg;
        // Answers are used in the order given, so the OK for the warning has to come before the
        // Cancel for the save question, and is added only when a warning is due.
        if (avviso) msg.answer(vbOK);
        msg.answer(vbCancel);
        QVERIFY(!digita(s, codice));
        QCOMPARE(messaggi().size(), avviso ? 2 : 1);
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(s->idIntCorrente(), ids[0]);
        QCOMPARE(s->codIntCorrente(), QStringLiteral("170504"));
        // Cancel undoes the typed code: the field shows 170504 again, while the quantity 9 stays
        // on the sheet as an unsaved change.
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("170504"));
        QVERIFY(s->modificata());
        QCOMPARE(nullToCur(s->slt[2]->value()), ::Currency::fromInt(9));
    }

    void listMovesToTheChosenSheet()
    {
        QList<int> ids;
        SezInt *s = apri({QStringLiteral("150101"), QStringLiteral("170504")}, &ids);
        QVERIFY(s);
        s->comando(0);
        QCOMPARE(formAttivo, 81);
        QVERIFY(s->dock()->apertoFiglio());
        QCOMPARE(s->dock()->figlio()->windowTitle().isEmpty(), false);
        // The test plays the list's part: it leaves a positive Status and the chosen id in the
        // shared modal object and then closes the window. Both must be set before the close, since
        // the sheet reads them afterwards.
        modal->Status = true;
        modal->Key = Value(ids[0]);
        s->dock()->figlio()->close();
        pump();
        QCOMPARE(formAttivo, 0);
        QCOMPARE(s->idIntCorrente(), ids[0]);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda INT 1 di 2"));
    }

    void treeCodeLeadsToItsSheetWithoutLookUp_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("No shows it") << int(vbNo);
        QTest::newRow("Yes a new one") << int(vbYes);
    }
    void treeCodeLeadsToItsSheetWithoutLookUp()
    {
        QFETCH(int, risposta);
        QList<int> ids;
        SezInt *s = apri({QStringLiteral("150101"), QStringLiteral("170504")}, &ids);
        QVERIFY(s);
        s->comando(1);
        QCOMPARE(formAttivo, 91);
        auto *t = qobject_cast<rifTree *>(s->dock()->figlio());
        QVERIFY(t);
        ScriptedMessages msg;
        msg.answer(risposta);
        // The tree's choice, with a description the catalogue would not give: no
        // look-up replaces it.
        t->slt[0]->setValue(Value(QStringLiteral("150101")));
        t->slt[1]->setValue(Value(QStringLiteral("descrizione dell'albero")));
        // Marks the closing as a choice, as with the list; the code and description are taken from
        // the tree's own two fields.
        modal->Status = true;
        t->close();
        pump();
        QCOMPARE(formAttivo, 0);
        // The whole list of messages is compared, so the duplicate question is the one box shown
        // and no warning about the code came with it.
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Attenzione, scheda INT già presente,\nvuoi inserirne una nuova?")});
        if (risposta == vbNo) {
            QCOMPARE(s->idIntCorrente(), ids[0]);
        } else {
            QCOMPARE(s->idIntCorrente(), 0);
            QCOMPARE(s->codIntCorrente(), QStringLiteral("150101"));
            QCOMPARE(s->slt[1]->Text(), QStringLiteral("descrizione dell'albero"));
            // Code and description filled in from the tree do not count as a change by the user,
            // so leaving this new sheet would have nothing to save.
            QVERIFY(!s->modificata());
        }
    }

    void deleteSheet_data()
    {
        QTest::addColumn<int>("schede");
        QTest::newRow("only sheet") << 1;
        QTest::newRow("last of two") << 2;
    }
    void deleteSheet()
    {
        QFETCH(int, schede);
        QList<int> ids;
        QStringList codici{QStringLiteral("150101"), QStringLiteral("170504")};
        SezInt *s = apri(codici.mid(0, schede), &ids);
        QVERIFY(s);
        // The sheet opens on the last one stored, so this is the id that the delete command will
        // act on.
        const int id = ids.last();
        // One module of each kind hangs on the sheet, so the deletion has to remove both rows and
        // not just one type.
        for (int tipo : {1, 2})
            insert(db_, QStringLiteral("INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat) "
                                       "VALUES (?, ?, '01234567897', 'ACME', 58, 91)"),
                   {Value(id), Value(tipo)});
        ScriptedMessages msg;
        msg.answer(vbNo);
        s->comando(5);
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Elimino scheda INT e relativi moduli\nsei sicuro?")});
        QCOMPARE(contaInt(), schede);
        msg.answer(vbYes);
        s->comando(5);
        QCOMPARE(contaInt(), schede - 1);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ModInt WHERE IntID = ?"), {Value(id)}).toLong(), 0);
        // After the only sheet is gone an empty new one is shown; otherwise the sheet left over is
        // shown and the count drops to 1 of 1.
        if (schede == 1) {
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda INT"));
            QVERIFY(s->slt[0]->Text().isEmpty());
            QCOMPARE(s->codIntCorrente(), QString());
        } else {
            QCOMPARE(s->idIntCorrente(), ids[0]);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda INT 1 di 1"));
        }
    }

    void failedWriteKeepsTheChanges()
    {
        QList<int> ids;
        SezInt *s = apri({QStringLiteral("170504")}, &ids);
        QVERIFY(s);
        // The trigger aborts an UPDATE on SezInt inside the database, so the write fails while
        // reading goes on working. It is created after apri(), when the sheet is already loaded.
        exec(db_, QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON SezInt BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
        s->slt[2]->setValue(Value(::Currency::fromInt(77)));
        s->form()->setModified(true);
        ScriptedMessages msg;
        // Fallita is a different outcome from Rifiutata: the checks passed and the write itself
        // failed. The sheet must stay marked as changed, with the row still at 5, so that 77 can
        // be saved later.
        QCOMPARE(s->salvaScheda(), schedaCodice::Esito::Fallita);
        QCOMPARE(msg.boxes().size(), 1);
        QVERIFY(s->modificata());
        QCOMPARE(scalar(db_, QStringLiteral("SELECT intQta FROM SezInt")).toDouble(), 5.0);
    }

    // A switch from the menu asks the sheet's close question first; No drops the change.
    void switchOfFormAsksFirst()
    {
        SezInt *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        QPointer<SezInt> p(s);
        s->slt[2]->setValue(Value(::Currency::fromInt(77)));
        s->form()->setModified(true);
        ScriptedMessages msg;
        msg.answer(vbNo);
        mainForm::instance()->voce(QStringLiteral("smRIF"))->trigger();
        pump();
        // Qt deletes an object passed to deleteLater() through a posted event that ordinary event
        // processing may leave waiting. Sending it here makes the QPointer check below reliable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(scalar(db_, QStringLiteral("SELECT intQta FROM SezInt")).toDouble(), 5.0);
    }

private:
    // Returns the texts of the recorded boxes in order, with line breaks normalized so that the
    // expected strings can use a plain newline. It reads the message service directly and needs no
    // ScriptedMessages object passed in.
    static QStringList messaggi()
    {
        QStringList out;
        for (const MsgRecord &r : MsgService::boxes()) out << msgstyle::normalizeLineBreaks(r.text);
        return out;
    }
};

QTEST_MAIN(TestInt)
#include "tst_int.moc"
