// The register of firms: the list, the edit panel, the delete, and what the dialog
// coordinator reads after them.
#include <QtTest>
#include <QComboBox>
#include <QTreeWidget>
#include "pickTest.h"
#include "pickList.h"
#include "Anagrafiche.h"
#include "comboCom.h"
#include "fndBar.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "modalClass.h"
#include "modMain.h"
#include "dbClass.h"
#include "sqldb.h"
#include "msgservice.h"
#include "fixture.h"
#include "../sonde/occupante.h"
#include <memory>

namespace {
// These texts are compared whole with what the window shows, so a change of wording in the program
// must be made here too.
const QString msgRagSoc = QStringLiteral("Attenzione, campo Ragione sociale richiesto.");
const QString msgCambiati = QStringLiteral("Attenzione dati cambiati, vuoi salvarli?");
const QString msgCap = QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.");

// Gives the texts of the recorded boxes in the order they appeared. Comparing the whole list
// checks number, order and wording at once, so one box too many fails like a wrong one.
QStringList testiBox(const ScriptedMessages &msgs)
{
    QStringList out;
    for (const MsgRecord &r : msgs.boxes()) out << msgstyle::normalizeLineBreaks(r.text);
    return out;
}

// Types into a field without leaving it.
void scrivi(slxText *t, const QString &testo)
{
    // Select-all and Delete clear whatever the field held, so an empty testo leaves it empty. No
    // Tab follows: the caller chooses how the field is left, which matters where the exit check is
    // the thing under test.
    t->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(t->Testo(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t->Testo(), Qt::Key_Delete);
    if (!testo.isEmpty()) QTest::keyClicks(t->Testo(), testo);
}

// Chooses a municipality by typing the beginning of its name and leaving the box.
void scegliComune(comboCom *c, const QString &nome)
{
    // The keys go to the inner combo box, and the select-all makes the first typed letter replace
    // the name already there.
    c->comboBox()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c->comboBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c->comboBox(), nome);
    QTest::keyClick(c->comboBox(), Qt::Key_Tab);
}
} // namespace

// The tests share one pattern. quandoAperta stores a lambda, showDitte opens the window and runs
// the lambda on it, and the lambda copies widget states into locals that are checked once
// showDitte has returned. A QVERIFY that fails inside the lambda is recorded but leaves only the
// lambda, so the rest of the test still runs. Values in the table are read through the program's
// own connection.
class TestAnagrafiche : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;
    // Path of the current database, needed by tests that change or hold the file from outside the
    // program.
    QString cur;

    // Reads one column of one firm. The column name is spliced into the SQL because names cannot
    // be bound, while the code is bound, so D'ANGELO needs no escaping. A null result stands for
    // an empty column and for a missing row alike; the delete test relies on the second.
    Value colonna(const QString &cf, const QString &col)
    {
        return db->qubCnn.scalar(QStringLiteral("SELECT %1 FROM Ditte WHERE codFisc = ?").arg(col), {Value(cf)});
    }
    qint64 conta() { return db->qubCnn.scalar("SELECT count(*) FROM Ditte").toLong(); }

private slots:
    void initTestCase() { picktest::setUpCase(); }
    void init()
    {
        // Each test gets a new folder, and reset removes the one before it, which cleanup has
        // already made the program leave.
        dir.reset(new QTemporaryDir);
        cur = picktest::makeDb(dir->path());
        const char *sql = "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) VALUES (?,?,?,?,?,?,?,?,?)";
        // The four firms differ on purpose: this one has no civico, the second has a lower-case
        // name to test the sorting, the third has an apostrophe in its code to test the quoting,
        // and the last has no address and codes that show no municipality. Sorted by name they are
        // rows 1 to 4: alfa, BETA, DELTA, GAMMA. Many checks below count on these positions.
        picktest::exec(cur, sql, {"11111111111", "BETA SRL", 15, 146, "VIA B", Value(), "20121", "02", "123456"});
        picktest::exec(cur, sql, {"22222222222", "alfa snc", 58, 91, "VIA A", "1", "00118", Value(), Value()});
        picktest::exec(cur, sql, {"D'ANGELO", "DELTA SNC", 66, 49, "VIA D", "4", "67100", "0862", "99"});
        picktest::exec(cur, sql, {"33333333333", "GAMMA SRL", 99, 1, Value(), Value(), Value(), Value(), Value()});
        picktest::writeIni(dir->path(), cur);
        pickList::azzeraRicerche();
        // When init fails, QtTest does not run the test function, so the tests can use modal
        // without checking it.
        QVERIFY(picktest::start(dir->path()));
    }
    void cleanup() { picktest::tearDown(); }

    void listShowsTheRegister()
    {
        ScriptedMessages msgs;
        QString titolo;
        QStringList colonne, bottoni;
        QList<QStringList> righe;
        // The starting values are the opposite of what is expected, so the test also fails if the
        // lambda never runs. The tests below do the same.
        bool ricerca = false, pannello = true;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            titolo = w->windowTitle();
            colonne = picktest::intestazioni(w->lv);
            // The state is added to the caption, so one comparison covers the texts, the order and
            // the enabled state of the toolbar.
            for (tbButton *b : w->tbb) bottoni << b->testoMostrato() + (b->isEnabled() ? "" : " (off)");
            for (int r = 1; r <= w->lv->topLevelItemCount(); ++r) righe << picktest::riga(w->lv, r);
            ricerca = w->fb->isEnabled();
            pannello = w->pannelloAperto();
        });
        // Nothing is picked in the lambda, so the coordinator must report that no firm was chosen.
        QVERIFY(!modal->showDitte(Value()));
        QCOMPARE(titolo, QStringLiteral("Anagrafiche"));
        QCOMPARE(colonne, (QStringList{"Codice fiscale", "Ragione sociale", "Ubicazione", "Comune", "Prov."}));
        QCOMPARE(bottoni, (QStringList{"Selez&iona", "&Modifica", "&Elimina", "&Chiudi"}));
        QVERIFY(ricerca);
        QVERIFY(!pannello);
        // By name without regard to case.
        QCOMPARE(righe.size(), 4);
        // Ubicazione joins via and civico with a comma: "VIA A" and "1" give "VIA A, 1". The next
        // row has a null civico and must show "VIA B" with no comma left over.
        QCOMPARE(righe[0], (QStringList{"22222222222", "alfa snc", "VIA A, 1", "ROMA", "RM"}));
        QCOMPARE(righe[1], (QStringList{"11111111111", "BETA SRL", "VIA B", "MILANO", "MI"}));
        QCOMPARE(righe[2], (QStringList{"D'ANGELO", "DELTA SNC", "VIA D, 4", "L'AQUILA", "AQ"}));
        QCOMPARE(righe[3], (QStringList{"33333333333", "GAMMA SRL", "", "", ""}));
        QCOMPARE(msgs.boxes().size(), 0);
    }

    void openedWithACode_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("nome");
        // The expected row is the place in the name order, not the order of insertion.
        QTest::newRow("a registered code") << "D'ANGELO" << 3 << "DELTA SNC";
        QTest::newRow("the last firm") << "33333333333" << 4 << "GAMMA SRL";
        QTest::newRow("empty: first row") << "" << 1 << "alfa snc";
        QTest::newRow("unregistered: first row") << "44444444444" << 1 << "alfa snc";
    }
    void openedWithACode()
    {
        QFETCH(QString, codice);
        QFETCH(int, riga);
        QFETCH(QString, nome);
        int selezionata = 0;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            // The selection is read before the pick, since pressing the button closes the window.
            selezionata = w->rigaSelezionata();
            picktest::premi(w->tbb[0]);
        });
        // An empty code in the table above stands for a null Value, the way a caller opens the
        // list with no current firm.
        QVERIFY(modal->showDitte(codice.isEmpty() ? Value() : Value(codice)));
        QCOMPARE(selezionata, riga);
        // The coordinator loads the chosen firm.
        QCOMPARE(modal->ragioneSociale().toString(), nome);
    }

    void emptyRegisterDisablesEverythingButChiudi()
    {
        // The rows go after the program has started but before the window opens, so the list is
        // filled from an empty table.
        picktest::exec(cur, "DELETE FROM Ditte");
        QStringList stato;
        bool ricerca = true, pannello = true, chiusa = true;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            for (tbButton *b : w->tbb) stato << b->testoMostrato() + (b->isEnabled() ? " on" : " off");
            ricerca = w->fb->isEnabled();
            // F2 and doppioClic reach the window without passing through a toolbar button, so they
            // need a guard of their own against a list with no row.
            QTest::keyClick(w->lv, Qt::Key_F2);
            w->doppioClic();
            picktest::premi(w->tbb[0]);
            picktest::premi(w->tbb[1]);
            picktest::premi(w->tbb[2]);
            pannello = w->pannelloAperto();
            chiusa = w->chiusa();
        });
        QVERIFY(!modal->showDitte(Value()));
        QCOMPARE(stato, (QStringList{"Selez&iona off", "&Modifica off", "&Elimina off", "&Chiudi on"}));
        QVERIFY(!ricerca);
        QVERIFY(!pannello);
        // The window must still be open: a pick on an empty list would have closed it.
        QVERIFY(!chiusa);
    }

    void f2OpensTheEditPanel()
    {
        ScriptedMessages msgs;
        QString titolo;
        QStringList campi, stato;
        bool listaVisibile = true, salva = true, ricerca = true;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            w->lv->setFocus();
            QTest::keyClick(w->lv, Qt::Key_F2);
            QVERIFY(w->pannelloAperto());
            titolo = w->sllEdit->Caption();
            // The fields by index are 0 fiscal code, 1 name, 2 via, 3 civico, 4 province, 5
            // telephone prefix, 6 telephone and 7 C.A.P.; the municipality is in cmbCom. The other
            // tests address the fields by these numbers.
            for (int i = 0; i < 8; ++i) campi << w->slt[size_t(i)]->Text();
            campi << w->cmbCom->Text();
            listaVisibile = w->lv->isVisible();
            salva = w->slb[0]->isEnabled();
            // Selection, edit and delete are off while the panel is open. The fourth button,
            // "Chiudi", is left out because it keeps working, as closingTheWindowFromThePanel
            // shows.
            for (int i = 0; i < 3; ++i) stato << (w->tbb[size_t(i)]->isEnabled() ? "on" : "off");
            ricerca = w->fb->isEnabled();
            // The focus starts in the name, not in the fiscal code that comes before it.
            QVERIFY(w->slt[1]->Testo()->hasFocus());
        });
        modal->showDitte(Value("D'ANGELO"));
        QCOMPARE(titolo, QStringLiteral("Modifica anagrafica ditta"));
        QCOMPARE(campi, (QStringList{"D'ANGELO", "DELTA SNC", "VIA D", "4", "AQ", "0862", "99", "67100", "L'AQUILA"}));
        QVERIFY(!listaVisibile);
        // "Salva" stays off until something changes; opening the panel and filling its fields must
        // not count as a change.
        QVERIFY(!salva);
        QCOMPARE(stato, (QStringList{"off", "off", "off"}));
        QVERIFY(!ricerca);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // Small letters become capitals in name, via, civico and CAP; the telephone
    // fields take no letters.
    void panelFieldsTakeTheirCharacters()
    {
        QStringList testi;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            // The order puts the four fields that accept letters first and the two telephone
            // fields last. From "ab1" the first four keep "AB1" and the last two keep only the
            // "1".
            for (int i : {1, 2, 3, 7, 5, 6}) {
                scrivi(w->slt[size_t(i)], "ab1");
                testi << w->slt[size_t(i)]->Text();
            }
        });
        modal->showDitte(Value("11111111111"));
        QCOMPARE(testi, (QStringList{"AB1", "AB1", "AB1", "AB1", "1", "1"}));
    }

    // "Salva" writes the row (the fiscal code never) and shows the new values in the
    // list at the row's old position.
    void saveWritesAndRefreshesTheRow()
    {
        ScriptedMessages msgs;
        QStringList riga;
        int posizione = 0;
        bool salvaDopo = true, pannello = false;
        QString prov, cap;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[1], "beta nuova");
            picktest::digita(w->slt[2], "viale x");
            // A field emptied by the user must reach the table as NULL; civico and telefono are
            // both checked for it below.
            picktest::digita(w->slt[3], "");
            // Five digits pass the postcode rule, so leaving the field raises no message and the
            // typed value is there for the municipality to replace.
            scrivi(w->slt[7], "12345");
            QTest::keyClick(w->slt[7]->Testo(), Qt::Key_Tab);
            scegliComune(w->cmbCom, "ROMA");
            // Province and C.A.P. are read before saving, to show that choosing the municipality
            // fills them and not the save.
            prov = w->slt[4]->Text();
            cap = w->slt[7]->Text();
            picktest::digita(w->slt[6], "");
            picktest::premi(w->slb[0]);
            salvaDopo = w->slb[0]->isEnabled();
            pannello = w->pannelloAperto();
            // The edits are already saved, so closing the panel must ask nothing; the count of
            // zero boxes at the end proves it.
            picktest::premi(w->slb[1]);
            posizione = w->rigaSelezionata();
            riga = picktest::riga(w->lv, posizione);
        });
        modal->showDitte(Value("11111111111"));
        QCOMPARE(prov, QStringLiteral("RM"));
        QCOMPARE(cap, QStringLiteral("00118"));       // the municipality's CAP replaces the one typed
        QVERIFY(!salvaDopo);
        QVERIFY(pannello);                              // "Salva" alone leaves the panel open
        QCOMPARE(posizione, 2);
        QCOMPARE(riga, (QStringList{"11111111111", "BETA NUOVA", "VIALE X", "ROMA", "RM"}));
        QCOMPARE(colonna("11111111111", "ragSoc").toString(), QStringLiteral("BETA NUOVA"));
        QCOMPARE(colonna("11111111111", "via").toString(), QStringLiteral("VIALE X"));
        QVERIFY(colonna("11111111111", "civico").isNull());
        QVERIFY(colonna("11111111111", "telefono").isNull());
        // The prefix was not touched and must survive the save.
        QCOMPARE(colonna("11111111111", "prefTel").toString(), QStringLiteral("02"));
        QCOMPARE(colonna("11111111111", "prvIstat").toLong(), 58);
        QCOMPARE(colonna("11111111111", "comIstat").toLong(), 91);
        QCOMPARE(colonna("11111111111", "cap").toString(), QStringLiteral("00118"));
        // Still four rows: the save changed the existing firm and added none.
        QCOMPARE(conta(), 4);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The register's C.A.P. follows the rule of SA1 and the modules on every road that
    // takes it in: leaving the field, a click on "Salva", the Yes of the question that
    // Esc asks. Refused: the message, the focus back in the field, nothing written (the
    // name changed before is not written either); a C.A.P. of five is written.
    void postcodeRule_data()
    {
        QTest::addColumn<QString>("strada");
        QTest::addColumn<QString>("cap");
        // Three ways out of the field times three postcodes give nine rows. Two postcodes are too
        // short; 00100 has five digits and leading zeros, which must reach the table unchanged.
        for (const char *strada : {"Tab", "Salva", "Esc, Si"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, 201").arg(QLatin1String(strada)))) << strada << "201";
            QTest::newRow(qPrintable(QStringLiteral("%1, 2012").arg(QLatin1String(strada)))) << strada << "2012";
            QTest::newRow(qPrintable(QStringLiteral("%1, 00100").arg(QLatin1String(strada)))) << strada << "00100";
        }
    }
    void postcodeRule()
    {
        QFETCH(QString, strada);
        QFETCH(QString, cap);
        // Among the postcodes of this table the length alone separates the accepted one from the
        // refused ones.
        const bool valido = cap.size() == 5;
        ScriptedMessages msgs;
        // Only the Esc road raises the question, so only that road needs an answer ready.
        if (strada.startsWith("Esc")) msgs.answer(vbYes);
        bool nelCampo = false, pannello = false, chiusa = false;
        QString mostrato;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            QTest::keyClick(w->lv, Qt::Key_F2);
            QVERIFY(w->pannelloAperto());
            // The name is changed first, so that a refused postcode can be seen to hold back the
            // whole row and not just its own column.
            picktest::digita(w->slt[1], "beta nuova");
            scrivi(w->slt[7], cap);
            if (strada == "Tab") {
                QTest::keyClick(w->slt[7]->Testo(), Qt::Key_Tab);
                // A valid postcode lets the focus go on and writes nothing by itself, so the click
                // on "Salva" is still needed to store it. With a refused one the test stops at the
                // exit.
                if (valido) QTest::mouseClick(w->slb[0], Qt::LeftButton);
            } else if (strada == "Salva") {
                // A real mouse click, unlike premi, goes through the button's own mouse and focus
                // handling, as when a user clicks while still in the field.
                QTest::mouseClick(w->slb[0], Qt::LeftButton);
            } else {
                QTest::keyClick(w->slt[7]->Testo(), Qt::Key_Escape);
            }
            // Pending events are run first, so that the focus read next is where it finally
            // settles.
            QCoreApplication::processEvents();
            nelCampo = w->slt[7]->Testo()->hasFocus();
            mostrato = w->slt[7]->Text();
            pannello = w->pannelloAperto();
            chiusa = w->chiusa();
        });
        modal->showDitte(Value("11111111111"));
        // The expected boxes build up in order. "Esc, Si" with 201 gives the question and then the
        // postcode message, "Tab" with 201 only the message, and "Salva" with 00100 none.
        QStringList attesi;
        if (strada.startsWith("Esc")) attesi << msgCambiati;
        if (!valido) attesi << msgCap;
        QCOMPARE(testiBox(msgs), attesi);
        if (!valido) {
            QVERIFY(nelCampo);
            QCOMPARE(mostrato, cap);
            QVERIFY(pannello);
            QVERIFY(!chiusa);
            // Both columns still hold the values inserted by init.
            QCOMPARE(colonna("11111111111", "cap").toString(), QStringLiteral("20121"));
            QCOMPARE(colonna("11111111111", "ragSoc").toString(), QStringLiteral("BETA SRL"));
        } else {
            QCOMPARE(colonna("11111111111", "cap").toString(), cap);
            QCOMPARE(colonna("11111111111", "ragSoc").toString(), QStringLiteral("BETA NUOVA"));
        }
    }

    // As in SA1 and the modules, a postcode refused is refused again every time the field
    // is left, and the field keeps holding the stored one meanwhile.
    void postcodeRefusedEveryTime()
    {
        ScriptedMessages msgs;
        bool nelCampo = false;
        Value tenuto;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            QTest::keyClick(w->lv, Qt::Key_F2);
            // value() is the value the field holds as committed, while Text() is what is on
            // screen. The two part while a refused postcode stands in the field: "20121" held,
            // "1234" shown.
            tenuto = w->slt[7]->value();
            scrivi(w->slt[7], "1234");
            QTest::keyClick(w->slt[7]->Testo(), Qt::Key_Tab);
            QVERIFY(w->slt[7]->Testo()->hasFocus());
            // The second exit starts from the same refused text with nothing retyped, and must be
            // refused again; the two messages expected below come from these two Tabs.
            QTest::keyClick(w->slt[7]->Testo(), Qt::Key_Tab);
            nelCampo = w->slt[7]->Testo()->hasFocus() && w->slt[7]->Text() == QLatin1String("1234");
            // The comparison needs the open window, so its outcome is carried out of the lambda by
            // a marker no postcode can equal.
            if (w->slt[7]->value() != tenuto) tenuto = Value("changed");
        });
        modal->showDitte(Value("11111111111"));
        QCOMPARE(testiBox(msgs), (QStringList{msgCap, msgCap}));
        QVERIFY(nelCampo);
        QVERIFY(tenuto != Value("changed"));
    }

    // An empty name is refused at "Salva": nothing is written and the panel keeps
    // what was typed.
    void emptyNameWritesNothing()
    {
        ScriptedMessages msgs;
        bool pannello = false, salva = false;
        QString via, nome;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[2], "VIA NUOVA");
            // scrivi does not leave the field and premi does not move the focus, so the refusal
            // comes from "Salva" itself and a single box is expected.
            scrivi(w->slt[1], "");
            picktest::premi(w->slb[0]);
            pannello = w->pannelloAperto();
            salva = w->slb[0]->isEnabled();
            via = w->slt[2]->Text();
            nome = w->slt[1]->Text();
        });
        modal->showDitte(Value("D'ANGELO"));
        QCOMPARE(testiBox(msgs), (QStringList{msgRagSoc}));
        QCOMPARE(msgs.boxes().first().icon, vbInformation);
        QVERIFY(pannello);
        // The panel still has unsaved edits after the refusal, so "Salva" must remain available.
        QVERIFY(salva);
        QCOMPARE(via, QStringLiteral("VIA NUOVA"));
        QCOMPARE(nome, QString());
        QCOMPARE(colonna("D'ANGELO", "ragSoc").toString(), QStringLiteral("DELTA SNC"));
        QCOMPARE(colonna("D'ANGELO", "via").toString(), QStringLiteral("VIA D"));
    }

    // The panel's "Chiudi" after a change.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("nome");          // typed into the name field
        QTest::addColumn<QStringList>("box");
        QTest::addColumn<bool>("pannello");         // still open afterwards
        QTest::addColumn<QString>("scritto");       // ragSoc in the table
        QTest::addColumn<QString>("inLista");       // name shown at the row's position
        QTest::newRow("Cancel stays") << vbCancel << "NUOVO NOME" << QStringList{msgCambiati} << true << "DELTA SNC" << "DELTA SNC";
        QTest::newRow("No returns unsaved") << vbNo << "NUOVO NOME" << QStringList{msgCambiati} << false << "DELTA SNC" << "DELTA SNC";
        // With Yes the name changes in the table and in the list row alike; with Cancel and No
        // both keep the old one.
        QTest::newRow("Yes saves") << vbYes << "NUOVO NOME" << QStringList{msgCambiati} << false << "NUOVO NOME" << "NUOVO NOME";
        // The name left empty: refused when the field is first left, then the question;
        // Yes is refused again and the panel stays with its edits.
        QTest::newRow("Yes with an empty name") << vbYes << "" << QStringList{msgRagSoc, msgCambiati, msgRagSoc} << true
                                                << "DELTA SNC" << "DELTA SNC";
    }
    void closeQuestion()
    {
        QFETCH(int, risposta);
        QFETCH(QString, nome);
        QFETCH(QStringList, box);
        QFETCH(bool, pannello);
        QFETCH(QString, scritto);
        QFETCH(QString, inLista);
        ScriptedMessages msgs;
        // Answers are used in the order the boxes appear. With an empty name the first box is the
        // message on leaving the field, so its OK has to be queued before the answer to the
        // question.
        if (nome.isEmpty()) msgs.answer(vbOK);      // the required message on leaving the field
        msgs.answer(risposta);
        bool aperto = false, listaVisibile = false;
        QString nomeDopo, viaDopo, listaDopo;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[2], "VIA NUOVA");
            picktest::digita(w->slt[1], nome);
            // digita has already made the first exit, which was refused and kept the focus. This
            // Tab leaves the field, so that the panel's "Chiudi" is pressed from outside it.
            if (nome.isEmpty()) QTest::keyClick(w->slt[1]->Testo(), Qt::Key_Tab);   // the second exit passes
            picktest::premi(w->slb[1]);
            aperto = w->pannelloAperto();
            listaVisibile = w->lv->isVisible();
            nomeDopo = w->slt[1]->Text();
            viaDopo = w->slt[2]->Text();
            // Item 2 counts from zero and is the third row, D'ANGELO; column 1 is the name.
            listaDopo = w->lv->topLevelItem(2)->text(1);
        });
        // Closing the panel is not a pick, whatever the answer was, so no firm is returned.
        QVERIFY(!modal->showDitte(Value("D'ANGELO")));
        QCOMPARE(testiBox(msgs), box);
        QCOMPARE(aperto, pannello);
        // The list and the panel take each other's place: exactly one of them is visible.
        QCOMPARE(listaVisibile, !pannello);
        // What was typed has to survive only while the panel stays open, so the fields are not
        // checked in the other rows.
        if (pannello) {
            QCOMPARE(nomeDopo, nome);
            QCOMPARE(viaDopo, QStringLiteral("VIA NUOVA"));
        }
        QCOMPARE(colonna("D'ANGELO", "ragSoc").toString(), scritto);
        QCOMPARE(listaDopo, inLista);
    }

    void deleteAsksAndRemoves_data()
    {
        QTest::addColumn<int>("risposta");
        // With this set, a trigger makes the database refuse the delete, so the user's Yes is not
        // enough to remove the row.
        QTest::addColumn<bool>("guasto");         // the delete fails in the database
        QTest::addColumn<bool>("tolta");
        QTest::newRow("Yes") << vbYes << false << true;
        QTest::newRow("No") << vbNo << false << false;
        QTest::newRow("Yes, the delete fails") << vbYes << true << false;
    }
    void deleteAsksAndRemoves()
    {
        QFETCH(int, risposta);
        QFETCH(bool, guasto);
        QFETCH(bool, tolta);
        if (guasto)
            QVERIFY(db->qubCnn.exec("CREATE TRIGGER noDelete BEFORE DELETE ON Ditte BEGIN SELECT RAISE(ABORT, 'cancellazione rifiutata'); END"));
        ScriptedMessages msgs;
        // Only the confirmation gets a scripted answer; the error box of the failing row has none
        // queued.
        msgs.answer(risposta);
        QStringList codici;
        int selezionata = 0;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            // The window is never shown here, because the emitted signal needs neither exposure
            // nor focus.
            picktest::premi(w->tbb[2]);
            for (int r = 1; r <= w->lv->topLevelItemCount(); ++r) codici << w->lv->topLevelItem(r - 1)->text(0);
            selezionata = w->rigaSelezionata();
        });
        modal->showDitte(Value("D'ANGELO"));
        const QList<MsgRecord> box = msgs.boxes();
        QVERIFY(!box.isEmpty());
        QCOMPARE(msgstyle::normalizeLineBreaks(box[0].text), QStringLiteral("Elimino ditta: DELTA SNC\nsei sicuro?"));
        // The second button is the default, so Enter pressed without reading means No.
        QCOMPARE(box[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
        QCOMPARE(box.size(), guasto ? 2 : 1);            // the error box of a failed delete
        if (guasto) QCOMPARE(box[1].icon, vbCritical);
        // colonna gives null for a row that no longer exists, so null must go together with a
        // successful delete.
        QCOMPARE(colonna("D'ANGELO", "ragSoc").isNull(), tolta);
        QCOMPARE(codici.contains("D'ANGELO"), !tolta);
        QCOMPARE(codici.size(), tolta ? 3 : 4);
        // The row at the deleted one's place is the selected one.
        QCOMPARE(selezionata, 3);
        if (tolta) QCOMPARE(codici[2], QStringLiteral("33333333333"));
    }

    void deletingTheOnlyFirmDisablesTheButtons()
    {
        // Only BETA SRL is left, so the null code below opens the window with that firm selected.
        picktest::exec(cur, "DELETE FROM Ditte WHERE codFisc <> '11111111111'");
        ScriptedMessages msgs;
        msgs.answer(vbYes);
        QStringList stato;
        bool ricerca = true;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            picktest::premi(w->tbb[2]);
            for (tbButton *b : w->tbb) stato << (b->isEnabled() ? "on" : "off");
            ricerca = w->fb->isEnabled();
        });
        modal->showDitte(Value());
        QCOMPARE(conta(), 0);
        // Once its last row is gone the list must look as if it had been opened on an empty
        // register, with only "Chiudi" working.
        QCOMPARE(stato, (QStringList{"off", "off", "off", "on"}));
        QVERIFY(!ricerca);
    }

    // An edit or a delete of the firm the coordinator holds makes the next getDitta
    // read the table.
    void changesReachGetDitta_data()
    {
        QTest::addColumn<bool>("elimina");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }
    void changesReachGetDitta()
    {
        QFETCH(bool, elimina);
        ScriptedMessages msgs;
        // Loads the firm into the coordinator first; without this there would be no held copy that
        // the edit or the delete could make stale.
        QCOMPARE(modal->getDitta(Value("11111111111")), modalClass::Ricerca::Trovata);
        QCOMPARE(modal->ragioneSociale().toString(), QStringLiteral("BETA SRL"));
        // Only the delete asks something; saving with "Salva" raises no question.
        if (elimina) msgs.answer(vbYes);
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            if (elimina) {
                picktest::premi(w->tbb[2]);
                return;
            }
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[1], "BETA DUE");
            // A second field is changed besides the name, so that the later reading is checked on
            // more than one column.
            picktest::digita(w->slt[5], "06");
            picktest::premi(w->slb[0]);
        });
        modal->showDitte(Value("11111111111"));
        // The firm held is forgotten whole: no field of it is left to describe another.
        const modalClass::Ditta &d = modal->ditta();
        // All nine fields are checked, since one value left behind could be taken for data of the
        // next firm looked up.
        for (const Value *v : {&d.codFisc, &d.ragSoc, &d.prvIstat, &d.comIstat, &d.via, &d.civico, &d.cap, &d.prefTel, &d.telefono})
            QVERIFY(v->isNull());
        if (elimina) {
            // The deleted firm is reported as absent, which a copy still held in memory would have
            // hidden.
            QCOMPARE(modal->getDitta(Value("11111111111")), modalClass::Ricerca::Assente);
        } else {
            QCOMPARE(modal->getDitta(Value("11111111111")), modalClass::Ricerca::Trovata);
            QCOMPARE(modal->ragioneSociale().toString(), QStringLiteral("BETA DUE"));
            QCOMPARE(modal->prefisso().toString(), QStringLiteral("06"));
        }
    }

    // Choosing a firm after editing it returns its code, and the coordinator loads the
    // edited values.
    void pickAfterEdit()
    {
        ScriptedMessages msgs;
        msgs.answer(vbYes);
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[2], "PIAZZA NUOVA");
            picktest::premi(w->slb[1]);       // asks, Yes saves
            // The toolbar is off while the panel is open and premi ignores a disabled button. This
            // pick therefore works only if the Yes above has saved the edit and closed the panel.
            picktest::premi(w->tbb[0]);
        });
        QVERIFY(modal->showDitte(Value("22222222222")));
        QCOMPARE(modal->Key.toString(), QStringLiteral("22222222222"));
        QCOMPARE(modal->CodiceFiscale().toString(), QStringLiteral("22222222222"));
        // The coordinator must show the new street, not the one the list was first filled with.
        QCOMPARE(modal->via().toString(), QStringLiteral("PIAZZA NUOVA"));
        QCOMPARE(testiBox(msgs), (QStringList{msgCambiati}));
    }

    // Esc, and the window's "Chiudi", close the whole window while the panel is open:
    // the firm's question comes first, and No closes without writing.
    void closingTheWindowFromThePanel_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Esc") << true;
        QTest::newRow("Chiudi") << false;
    }
    void closingTheWindowFromThePanel()
    {
        QFETCH(bool, esc);
        ScriptedMessages msgs;
        // The answer is queued before the window opens, because the question appears while the
        // lambda is still running.
        msgs.answer(vbNo);   // the firm's question: the edit is dropped
        bool chiusa = false;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[1], "NON SCRITTO");
            // Makes sure the edit was taken as a change; without one there would be no question to
            // test.
            QVERIFY(w->slb[0]->isEnabled());
            // digita has already left the name with Tab, so Esc is sent to the field after it. The
            // other road uses the toolbar's "Chiudi", not the panel's own button.
            if (esc) QTest::keyClick(w->slt[2]->Testo(), Qt::Key_Escape);
            else picktest::premi(w->tbb[3]);
            // Waits with the event loop running, so a close that finishes through posted events is
            // seen too. Both conditions count: the window marked as closed and no longer on
            // screen.
            chiusa = QTest::qWaitFor([w] { return w->chiusa() && !w->isVisible(); });
        });
        // The window was closed, not used to pick, so no firm is returned.
        QVERIFY(!modal->showDitte(Value("D'ANGELO")));
        QVERIFY(chiusa);
        QCOMPARE(testiBox(msgs), QStringList{QStringLiteral("Attenzione dati cambiati, vuoi salvarli?")});
        QCOMPARE(colonna("D'ANGELO", "ragSoc").toString(), QStringLiteral("DELTA SNC"));
    }

    // A write the database refuses: the error box, and the panel keeps its edits with
    // "Salva" enabled.
    void failedWriteKeepsThePanel()
    {
        // The trigger aborts each update of the table, so the statement itself is refused. Its
        // text must come back in the error box, which shows that the database's own message
        // reaches the user.
        QVERIFY(db->qubCnn.exec("CREATE TRIGGER noUpdate BEFORE UPDATE ON Ditte BEGIN SELECT RAISE(ABORT, 'modifica rifiutata'); END"));
        ScriptedMessages msgs;
        bool pannello = false, salva = false;
        QString nome, inLista;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            picktest::premi(w->tbb[1]);
            picktest::digita(w->slt[1], "NUOVO NOME");
            picktest::premi(w->slb[0]);
            pannello = w->pannelloAperto();
            salva = w->slb[0]->isEnabled();
            nome = w->slt[1]->Text();
            // The list row must not run ahead of the table: it keeps the old name when the write
            // fails.
            inLista = w->lv->topLevelItem(2)->text(1);
        });
        modal->showDitte(Value("D'ANGELO"));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().first().icon, vbCritical);
        QVERIFY(msgs.boxes().first().text.contains("modifica rifiutata"));
        QVERIFY(pannello);
        QVERIFY(salva);
        QCOMPARE(nome, QStringLiteral("NUOVO NOME"));
        QCOMPARE(inLista, QStringLiteral("DELTA SNC"));
        QCOMPARE(colonna("D'ANGELO", "ragSoc").toString(), QStringLiteral("DELTA SNC"));
    }

    // "Modifica" with the firm held by another program: the firm is read before the panel
    // opens. "Riprova", once the file is free, opens it on the firm as stored; "Annulla"
    // leaves the list as it was, never a panel of empty fields whose "Salva" fails unsaid.
    void editWithTheFileInUse_data() { fixture::righeRisposteInUso(); }
    void editWithTheFileInUse()
    {
        QFETCH(int, risposta);
        ScriptedMessages msgs;
        // Holds the database file as another program would, for as long as the object lives.
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        bool pannello = true, listaVisibile = false, toolbar = false;
        QStringList campi;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            // The file is taken only after the window is open, so the list has loaded normally and
            // just the reading done by "Modifica" finds it in use.
            altro = std::make_unique<Occupante>(cur);
            QVERIFY(altro->preso());
            // Prepares the answer to the file-in-use box. The callback frees the file by
            // destroying altro; inUso counts these boxes, and estranei collects what should not
            // have appeared.
            fixture::rispondiInUso(cur, risposta, [&] { altro.reset(); }, inUso, estranei);
            picktest::premi(w->tbb[1]);
            pannello = w->pannelloAperto();
            listaVisibile = w->lv->isVisible();
            toolbar = w->tbb[0]->isEnabled();
            if (pannello) {
                // Index 4, the province, is left out here; the municipality is added after the
                // loop, so it comes last in the expected list.
                for (int i : {0, 1, 2, 3, 5, 6, 7}) campi << w->slt[size_t(i)]->Text();
                campi << w->cmbCom->Text();
            }
        });
        modal->showDitte(Value("D'ANGELO"));
        // When the answer was not "Riprova" the file may still be held, so it is let go before the
        // checks and before cleanup closes the program.
        altro.reset();
        QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('\n'))));
        // Exactly one box: after "Riprova" the reading succeeds at the first new attempt, and
        // "Annulla" must not bring the question back.
        QCOMPARE(inUso, 1);
        if (risposta == vbRetry) {
            QVERIFY(pannello);
            QCOMPARE(campi, (QStringList{"D'ANGELO", "DELTA SNC", "VIA D", "4", "0862", "99", "67100", "L'AQUILA"}));
        } else {
            QVERIFY(!pannello);
            QVERIFY(listaVisibile);
            // An enabled first button shows that the window went back fully to the list and was
            // not left half in edit mode.
            QVERIFY(toolbar);
        }
    }

    // A firm another program deleted since the list was read: said, and no panel opens.
    void editAFirmNoLongerThere()
    {
        ScriptedMessages msgs;
        msgs.answer(vbOK);
        bool pannello = true;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            // The delete runs behind the window's back, after the list was filled, so the row is
            // still shown and selected although the firm is gone. The doubled apostrophe is SQL's
            // way of writing D'ANGELO inside a literal.
            QVERIFY(db->qubCnn.exec("DELETE FROM Ditte WHERE codFisc = 'D''ANGELO'"));
            picktest::premi(w->tbb[1]);
            pannello = w->pannelloAperto();
        });
        modal->showDitte(Value("D'ANGELO"));
        QVERIFY(!pannello);
        QCOMPARE(testiBox(msgs), QStringList{QStringLiteral("La ditta D'ANGELO non è più in archivio.")});
    }

    // The find bar searches the names.
    void findsByName()
    {
        int trovata = 0;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            // Lower case on purpose: "gamma" has to find "GAMMA SRL", which is row 4 and not the
            // row selected at opening.
            w->fb->setText("gamma");
            w->fb->press(0);
            trovata = w->rigaSelezionata();
        });
        modal->showDitte(Value());
        QCOMPARE(trovata, 4);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be linked in.
QTEST_MAIN(TestAnagrafiche)
#include "tst_anagrafiche.moc"
