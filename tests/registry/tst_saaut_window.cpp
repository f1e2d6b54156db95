// The window "Scheda SA-AUT" opened from its menu entry over a fixture database: what
// it shows, what it writes, its checks, deleting, the sheet remembered for the run,
// closing, and the writes that fail.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTabBar>
#include "autTest.h"
#include "SA_AUT18.h"
#include "legameColonna.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "recordWindow.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"

using namespace auttest;

namespace {
// The ticks of a row of boxes as "0"/"1".
QString spunte(const std::vector<QCheckBox *> &caselle)
{
    // The text follows the order of the vector, so it can be compared directly with the stored
    // form of a row: box 0 is the first character.
    QString s;
    for (const QCheckBox *c : caselle) s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Fills a sheet with every required item and nothing that warns.
void compila(SA_AUT18 *w, const QString &estremi = QStringLiteral("AUT 1"))
{
    // The values go in through cambia. A test calls this first and then spoils one item, so that
    // the message it gets comes from that item alone.
    cambia(w->slt[0], Value(estremi));
    cambia(w->slt[1], Value(QDate(2025, 2, 1)));
    cambia(w->slt[2], Value(QDate(2030, 1, 31)));
    w->cmb[0]->setCurrentIndex(1);
    // Indexes above 0 are real choices, since entry 0 of both lists is empty and would count as
    // not filled in.
    w->cmb[1]->setCurrentIndex(2);
    // One recovery operation is enough for the check. R1 is set and not clicked, so the result
    // does not depend on the earlier state of the box.
    w->chkr[0]->setChecked(true);
}

// Kept in one place because the rows of datiMancanti begin with this heading.
const QString msgObbligatori = QStringLiteral("Attenzione i seguenti dati sono obbligatori:");
} // namespace

// A test usually adds its rows to the fixture database, calls avvia, opens the window with apriAut
// and then works its controls as a user would. Results are read back from the database with conta
// and colonna, so a test sees what was really stored and not just what the window shows.
class TestSaAutWindow : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;
    // The database that makeDb creates in the temporary folder; the queries of the tests are
    // addressed to it.
    QString cur;
    // The id of the declaration that avvia writes to the settings. Sheets belong to a declaration
    // through their saID column.
    int sa = 0;

    // Kept out of init so that a test can add its rows first. The settings have to be written
    // before start, which is given nothing but the folder.
    bool avvia()
    {
        writeIni(dir->path(), cur, sa);
        return start(dir->path());
    }
    // The default condition "1" is true for each row and so counts the whole table. The condition
    // is pasted into the SQL, while values can be bound through params.
    qint64 conta(const QString &where = QStringLiteral("1"), const QList<Value> &params = {})
    {
        return scalar(cur, QStringLiteral("SELECT COUNT(*) FROM SaAut WHERE ") + where, params).toLong();
    }
    // A column name cannot be bound as an SQL parameter, so it is put into the text; the id is
    // bound.
    Value colonna(const QString &col, qint64 id)
    {
        return scalar(cur, QStringLiteral("SELECT %1 FROM SaAut WHERE suID = ?").arg(col), {Value(id)});
    }

private slots:
    // QtTest runs this before each test and also before each row of a table, so the rows start
    // from a new folder, a new database and one declaration without sheets.
    void init()
    {
        setUpCase();
        dir.reset(new QTemporaryDir);
        cur = makeDb(dir->path());
        sa = addDeclaration(cur);
    }
    // tearDown comes before the folder is dropped: QTemporaryDir deletes its files when destroyed,
    // and the program should be finished with them by then.
    void cleanup()
    {
        tearDown();
        dir.reset();
    }

    void dichiarazioneSenzaSchede()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // Opening the sheet sets this to 2; riapertura checks that closing it leaves 100.
        QCOMPARE(formCorrente, 2);
        QCOMPARE(w->windowTitle(), QStringLiteral("Scheda SA-AUT"));
        QCOMPARE(w->intestazione->Caption(), QStringLiteral("Scheda SA-AUT - Autorizzazioni e Certificazioni"));
        QCOMPARE(w->nav->Text(), QStringLiteral("Modulo"));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda SA-AUT"));
        // Max counts the stored sheets. The new one on show is not in it, which is why it is 0
        // here.
        QCOMPARE(w->nav->Max(), 0);
        const QStringList bottoni{"Salva", "Nuova", "Elimina", "Chiudi"};
        // The order of the captions fixes the indexes used in the other tests: 0 saves, 1 starts a
        // new sheet, 2 deletes and 3 closes.
        for (int i = 0; i < 4; ++i) QCOMPARE(w->slb[size_t(i)]->Caption(), bottoni.at(i));
        // With no change there is nothing to save, and with no stored sheet nothing to delete or
        // to leave for a new one. Closing is the one action left.
        QVERIFY(!w->slb[0]->isEnabled());
        QVERIFY(!w->slb[1]->isEnabled());
        QVERIFY(!w->slb[2]->isEnabled());
        QVERIFY(w->slb[3]->isEnabled());
        // An empty sheet: texts and dates Null, numbers 0, lists on the empty entry.
        for (int i : {0, 1, 2, 12, 13, 14}) QVERIFY2(w->slt[size_t(i)]->value().isNull(), qPrintable(QString::number(i)));
        // Fields 3 to 11 are amounts, and on a new sheet they show 0 and not an empty value.
        for (int i = 3; i <= 11; ++i) QCOMPARE(w->slt[size_t(i)]->value().toLong(), 0);
        QCOMPARE(w->cmb[0]->currentIndex(), 0);
        QCOMPARE(w->cmb[1]->currentIndex(), 0);
        // The lengths of the three texts also check the number of boxes: 13 for recovery, 15 for
        // disposal and 9 for the landfill classes.
        QCOMPARE(spunte(w->chkr), QStringLiteral("0000000000000"));
        QCOMPARE(spunte(w->chkd), QStringLiteral("000000000000000"));
        QCOMPARE(spunte(w->ckc), QStringLiteral("000000000"));
        // The three co-incineration amounts stay locked until chk[1] is ticked.
        for (int i = 6; i <= 8; ++i) QVERIFY(!w->slt[size_t(i)]->isEnabled());
        // Three tabs, the first one shown.
        QCOMPARE(w->ts->count(), 3);
        QCOMPARE(w->ts->tabText(0), QStringLiteral("Quantit\u00E0 autorizzata complessiva"));
        QCOMPARE(w->ts->tabText(1), QStringLiteral("Capacit\u00E0 residua della discarica"));
        QCOMPARE(w->ts->tabText(2), QStringLiteral("Certificazioni"));
        QCOMPARE(w->pannelloVisibile(), 0);
        QVERIFY(w->slPan[0]->isVisible());
        QVERIFY(!w->slPan[1]->isVisible());
        QVERIFY(!w->slPan[2]->isVisible());
        // Every tab shows its panel and its fields can be reached.
        w->ts->setCurrentIndex(1);
        QVERIFY(w->slPan[1]->isVisible() && !w->slPan[0]->isVisible());
        // isVisible is true only if the parents are visible too, so these lines fail when the
        // panel of the tab is not the one on show.
        QVERIFY(w->slt[9]->isVisible() && w->ckc[8]->isVisible());
        w->ts->setCurrentIndex(2);
        QVERIFY(w->slPan[2]->isVisible() && !w->slPan[1]->isVisible());
        QVERIFY(w->slt[14]->isVisible());
        QCOMPARE(w->pannelloVisibile(), 2);
        // Walking through the tabs is not an edit, so it must not turn on saving or raise the
        // question on closing.
        QVERIFY(!w->modificata());
        QVERIFY(msgs.boxes().isEmpty());
    }

    void dueSchede()
    {
        auto a = autCompleta("PRIMA");
        // The renewal flag is set on the first sheet only, so the test can see the box change with
        // the move. Any value other than 0 counts as ticked, and -1 is what the window writes.
        a.insert("suRinnovo", Value(-1));
        addAut(cur, sa, a);
        addAut(cur, sa, autCompleta("SECONDA"));
        QVERIFY(avvia());
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // With no sheet remembered the window opens on the last one, not on the first.
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("SECONDA"));
        QVERIFY(!w->chk[2]->isChecked());
        QVERIFY(!w->slb[0]->isEnabled());
        QVERIFY(w->slb[1]->isEnabled() && w->slb[2]->isEnabled());
        // The third tab is chosen before the move, otherwise the check that the next sheet comes
        // up on the first tab would prove nothing.
        w->ts->setCurrentIndex(2);
        // Button 0 leads to the first sheet; in riapertura it goes from the third straight to it.
        w->nav->press(0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 2"));
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("PRIMA"));
        QVERIFY(w->chk[2]->isChecked());
        // Each sheet is shown on the first tab, unchanged.
        QCOMPARE(w->ts->currentIndex(), 0);
        QVERIFY(w->slPan[0]->isVisible() && !w->slPan[2]->isVisible());
        QVERIFY(!w->modificata());
    }

    void listeDellaScheda()
    {
        QVERIFY(avvia());
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        QCOMPARE(w->cmb[0]->count(), 4);
        for (int i = 0; i < 4; ++i) QCOMPARE(w->cmb[0]->itemText(i), enteRilascio().at(i));
        // The combo box must keep the blank at the end, as the list itself does.
        QCOMPARE(w->cmb[0]->itemText(3), QStringLiteral("Ministero Ambiente "));
        QCOMPARE(w->cmb[1]->count(), 10);
        for (int i = 0; i < 10; ++i) QCOMPARE(w->cmb[1]->itemText(i), tipoAutorizzazione().at(i));
        // Filling the lists while the window opens must not count as an edit. This is checked
        // before the choice below, which does count.
        QVERIFY(!w->modificata());
        w->cmb[1]->setCurrentIndex(8);
        // The label repeats the chosen entry in full, double quotes and accent included.
        QCOMPARE(w->labAut->Caption(),
                 QStringLiteral("Aut. \"straordinarie\" art. 191del D.lgs. n.152/2006 (attivit\u00E0 in regime ordinanza "
                                "contingibile e urgente)"));
        QVERIFY(w->modificata());
    }

    // Ente has codes up to 3 and tipo up to 9, so 4 and 10 are the first ones outside. The
    // expected index is -1 wherever the stored value matches no entry.
    void valoriFuoriIntervallo_data()
    {
        QTest::addColumn<Value>("ente");
        QTest::addColumn<Value>("tipo");
        QTest::addColumn<int>("indiceEnte");
        QTest::addColumn<int>("indiceTipo");
        QTest::newRow("nei limiti") << Value(3) << Value(9) << 3 << 9;
        // A code out of the list is held as read: shown as stored, in an entry of its own
        // after the list's (-1 here), marked (valoreLetto.h).
        QTest::newRow("oltre") << Value(4) << Value(10) << -1 << -1;
        QTest::newRow("negativi") << Value(-1) << Value(-3) << -1 << -1;
        // Null is held like a code outside the list and is not turned into the empty entry 0, so
        // opening the sheet does not alter what is stored.
        QTest::newRow("null") << Value() << Value() << -1 << -1;
    }
    void valoriFuoriIntervallo()
    {
        QFETCH(Value, ente);
        QFETCH(Value, tipo);
        QFETCH(int, indiceEnte);
        QFETCH(int, indiceTipo);
        auto c = autCompleta("X");
        c.insert("suEnte", ente);
        c.insert("suTipo", tipo);
        addAut(cur, sa, c);
        QVERIFY(avvia());
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // Works for both lists. A held value sits right after the regular entries: the issuing
        // bodies take indexes 0 to 3, so the extra entry is at 4, which equals the count passed in
        // as voci.
        const auto controlla = [](QComboBox *c, int indice, const Value &v, int voci) {
            QCOMPARE(legame::sceltaElenco(c), indice);
            QCOMPARE(legame::tenuto(c), indice < 0);
            if (indice < 0) {
                QCOMPARE(c->currentIndex(), voci);
                QCOMPARE(c->currentText(), v.isNull() ? QString() : v.toString());
                // Reading the list back must give the stored value itself, Null included, and not
                // a code made up from its position.
                QCOMPARE(legame::valoreElenco(c), v);
            } else {
                QCOMPARE(c->currentIndex(), indice);
            }
        };
        controlla(w->cmb[0], indiceEnte, ente, int(enteRilascio().size()));
        controlla(w->cmb[1], indiceTipo, tipo, int(tipoAutorizzazione().size()));
        QCOMPARE(w->labAut->Caption(), w->cmb[1]->currentText());
        // Holding an unknown value is not an edit: the sheet opens unchanged although an entry was
        // added to the list.
        QVERIFY(!w->modificata());
    }

    void tastiera()
    {
        addAut(cur, sa, autCompleta("A"));
        QVERIFY(avvia());
        // The hasFocus checks below depend on the window being active, so this has to succeed
        // before the keys are sent.
        QVERIFY(attiva());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // Enter in the last field of the capacities moves on like Tab, to the next control
        // the user sees: the save button, on since the value typed was taken in.
        QTest::mouseClick(w->chk[1], Qt::LeftButton, {}, QPoint(6, w->chk[1]->height() / 2));
        // Ticking the box unlocks field 8. QTRY_VERIFY lets the event loop run until that has
        // happened, because the next click needs an enabled field.
        QTRY_VERIFY(w->chk[1]->isChecked() && w->slt[8]->isEnabled());
        QTest::mouseClick(w->slt[8]->Testo(), Qt::LeftButton);
        QTRY_VERIFY(w->slt[8]->Testo()->hasFocus());
        QTest::keyClicks(w->slt[8]->Testo(), QStringLiteral("12"));
        QTest::keyClick(w->slt[8]->Testo(), Qt::Key_Return);
        // The save button was off before the digits were typed. It can take the focus only if the
        // value is taken in before the next control is looked for.
        QTRY_VERIFY(w->slb[0]->hasFocus());
        QVERIFY(w->slb[0]->isVisible() && w->slb[0]->isEnabled());
        QCOMPARE(w->slt[8]->value().toLong(), qint64(12));
        // Esc closes (asking first when the sheet changed).
        w->slt[0]->setFocus();
        // The field passes its focus on to the inner editor Testo(), so that is the widget to ask.
        QTRY_VERIFY(w->slt[0]->Testo()->hasFocus());
        QTest::keyClicks(w->slt[0]->Testo(), QStringLiteral("2"));
        // Leaving the field hands the typed text over to the sheet, which counts as changed from
        // then on.
        QTest::keyClick(w->slt[0]->Testo(), Qt::Key_Tab);
        QVERIFY(w->modificata());
        w->slt[0]->setFocus();
        // Cancel keeps the window open with the edit in it. The second Esc is answered No and
        // closes it without writing, so the stored text is still "A".
        msgs.answer(vbCancel);
        QTest::keyClick(w->slt[0]->Testo(), Qt::Key_Escape);
        QTRY_COMPARE(msgs.boxes().size(), 1);
        QCOMPARE(aut(), w);
        msgs.answer(vbNo);
        QTest::keyClick(w->slt[0]->Testo(), Qt::Key_Escape);
        QTRY_VERIFY(!aut());
        QCOMPARE(conta("suEstremi = 'A'"), 1);
    }

    // ---- operations

    void operazioniScritte()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        compila(w);
        w->chkr[0]->setChecked(true);
        // Box 12 is R13 and box 14 in the other row is D15, the last box of each row, where a
        // shift by one would show.
        w->chkr[12]->click();
        w->chkd[14]->click();
        for (int i = 2; i <= 5; ++i) w->chk[size_t(i)]->click();
        QVERIFY(w->slb[0]->isEnabled());
        premi(w->slb[0]);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(conta(), 1);
        // The table holds one row at this point, so the query needs no condition to find the new
        // sheet.
        const qint64 id = scalar(cur, "SELECT suID FROM SaAut").toLong();
        QCOMPARE(colonna("suRecupero", id).toString(), QStringLiteral("1000000000001"));
        QCOMPARE(colonna("suSmaltimento", id).toString(), QStringLiteral("000000000000001"));
        QCOMPARE(colonna("saID", id).toLong(), qint64(sa));
        // Ticked flags are stored -1 and read with <> 0.
        for (const char *c : {"suRinnovo", "suVFU", "suRAEE", "suEoW"}) QCOMPARE(colonna(c, id).toLong(), qint64(-1));
        // The two boxes that were not clicked are stored as 0 and not as Null.
        for (const char *c : {"Incenerimento", "Coincenerimento"}) QCOMPARE(colonna(c, id).toLong(), qint64(0));
        // In SQL, NOT binds more loosely than <>, so the last part reads as NOT (Coincenerimento
        // <> 0) and finds the unticked flag.
        QCOMPARE(conta("suRinnovo <> 0 AND suVFU <> 0 AND suRAEE <> 0 AND suEoW <> 0 AND NOT Coincenerimento <> 0"), 1);
        // The new sheet is the last of the navigator, saved and unchanged.
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));
        // A successful save also makes the new row the remembered sheet, so opening the window
        // again leads back to it.
        QCOMPARE(SA_AUT18::idRicordato(), int(id));
        QVERIFY(!w->slb[0]->isEnabled());
        QVERIFY(w->slb[1]->isEnabled() && w->slb[2]->isEnabled());
        // A second save of the same sheet updates it.
        w->chkr[12]->click();
        // The sheet now has an id, so saving again must change the same row. The count stays 1 and
        // just the last character of the recovery text turns to 0.
        premi(w->slb[0]);
        QCOMPARE(conta(), 1);
        QCOMPARE(colonna("suRecupero", id).toString(), QStringLiteral("1000000000000"));
    }

    // The window is stricter than decodificaOperazioni. That function reads "12" as R1 ticked,
    // while the window takes the text as something other than marks, ticks nothing and keeps the
    // value.
    void operazioniMostrate_data()
    {
        QTest::addColumn<Value>("recupero");
        QTest::addColumn<Value>("smaltimento");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("d");
        QTest::addColumn<bool>("tenutoR");
        QTest::addColumn<bool>("tenutoD");
        QTest::newRow("R1 R13 D15") << Value("1000000000001") << Value("000000000000001") << "1000000000001"
                                    << "000000000000001" << false << false;
        // A text shorter than the row is accepted as long as its characters are marks, and so is
        // an empty one. Missing places count as unticked.
        QTest::newRow("un solo 1") << Value("1") << Value("") << "1000000000000" << "000000000000000" << false << false;
        // A text of other marks (another digit, more marks than boxes) ticks none and is held
        // as read, marked (valoreLetto.h).
        QTest::newRow("12") << Value("12") << Value("0") << "0000000000000" << "000000000000000" << true << false;
        QTest::newRow("cifre diverse da 1") << Value("2913000000001") << Value("9999999999999991") << "0000000000000"
                                            << "000000000000000" << true << true;
        // Null simply means that no box is ticked and is not held, unlike a Null code in the two
        // lists.
        QTest::newRow("null") << Value() << Value() << "0000000000000" << "000000000000000" << false << false;
    }
    void operazioniMostrate()
    {
        QFETCH(Value, recupero);
        QFETCH(Value, smaltimento);
        QFETCH(QString, r);
        QFETCH(QString, d);
        auto c = autCompleta("X");
        c.insert("suRecupero", recupero);
        c.insert("suSmaltimento", smaltimento);
        addAut(cur, sa, c);
        QVERIFY(avvia());
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        QCOMPARE(spunte(w->chkr), r);
        QCOMPARE(spunte(w->chkd), d);
        QFETCH(bool, tenutoR);
        QFETCH(bool, tenutoD);
        // The first box of the row is the one asked whether the row is holding a text that could
        // not be read as marks.
        QCOMPARE(legame::tenuto(w->chkr.front()), tenutoR);
        QCOMPARE(legame::tenuto(w->chkd.front()), tenutoD);
        // The last box is checked too: the explanation must reach the whole row and not just the
        // box that holds the value.
        QCOMPARE(w->chkr.back()->toolTip().contains(QStringLiteral("non è un elenco di segni")), tenutoR);
        QVERIFY(!w->modificata());
    }

    // ---- landfill rows

    void discaricaMostrata_data()
    {
        // Nine boxes form three rows of three, and class 6, 7 or 8 picks the place in its row: the
        // index is 3 * row + class - 6, with rows from 0. The values 7, 8, 6 therefore tick boxes
        // 1, 5 and 6, which reads "010001100".
        QTest::addColumn<Value>("c1");
        QTest::addColumn<Value>("c2");
        QTest::addColumn<Value>("c3");
        QTest::addColumn<QString>("spuntate");
        QTest::newRow("6 0 0") << Value(6) << Value(0) << Value(0) << "100000000";
        QTest::newRow("0 7 0") << Value(0) << Value(7) << Value(0) << "000010000";
        QTest::newRow("0 0 8") << Value(0) << Value(0) << Value(8) << "000000001";
        QTest::newRow("7 8 6") << Value(7) << Value(8) << Value(6) << "010001100";
        // A class that has no box leaves its row empty, and the sheet still opens unchanged.
        QTest::newRow("riga 2 classe 3") << Value(0) << Value(3) << Value(0) << "000000000";
        QTest::newRow("fuori dai valori") << Value(9) << Value(5) << Value(2) << "000000000";
        QTest::newRow("null") << Value() << Value() << Value() << "000000000";
    }
    void discaricaMostrata()
    {
        QFETCH(Value, c1);
        QFETCH(Value, c2);
        QFETCH(Value, c3);
        QFETCH(QString, spuntate);
        auto c = autCompleta("X");
        c.insert("crClass1", c1);
        c.insert("crClass2", c2);
        c.insert("crClass3", c3);
        addAut(cur, sa, c);
        QVERIFY(avvia());
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        QCOMPARE(spunte(w->ckc), spuntate);
        QVERIFY(!w->modificata());
    }

    void discaricaEsclusiva()
    {
        auto c = autCompleta("X");
        c.insert("crClass1", Value(6));
        // Class 8 in the second row is box 3 + 2 = 5, so the row is already occupied when box 4 is
        // clicked.
        c.insert("crClass2", Value(8));
        const qint64 id = addAut(cur, sa, c);
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        w->ts->setCurrentIndex(1);
        QCOMPARE(w->ckc[4]->text(), QStringLiteral("Rifiuti non pericolosi"));
        QCOMPARE(spunte(w->ckc), QStringLiteral("100001000"));
        // Box 4 is class 7 of the second row. The click has to clear box 5 in the same row and
        // leave the first row alone.
        w->ckc[4]->click();
        // Row 2 only: its other two boxes go off, row 1 keeps its box.
        QCOMPARE(spunte(w->ckc), QStringLiteral("100010000"));
        QVERIFY(w->modificata());
        premi(w->slb[0]);
        // The three rows go to three columns. Reading them all shows that the change in the second
        // was not written to its neighbours.
        QCOMPARE(colonna("crClass1", id).toLong(), qint64(6));
        QCOMPARE(colonna("crClass2", id).toLong(), qint64(7));
        QCOMPARE(colonna("crClass3", id).toLong(), qint64(0));
        // These boxes are not radio buttons: clicking the ticked one clears it, and a row without
        // ticks is stored as 0.
        w->ckc[4]->click();
        QCOMPARE(spunte(w->ckc), QStringLiteral("100000000"));
        QVERIFY(w->modificata());
        premi(w->slb[0]);
        QCOMPARE(colonna("crClass2", id).toLong(), qint64(0));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // ---- capacities

    void coincenerimento()
    {
        const qint64 id = addAut(cur, sa, autCompleta("X"));
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // The label is broken over several lines for display. Turning the breaks into blanks keeps
        // the test independent of where they fall.
        QCOMPARE(w->chk[1]->text().replace('\n', ' '),
                 QStringLiteral("Se l'impianto svolge attivit\u00E0 di COINCENERIMENTO barrare la casella ed indicare la "
                                "capacit\u00E0 autorizzata solo nei campi seguenti"));
        w->chk[1]->click();
        for (int i = 6; i <= 8; ++i) QVERIFY(w->slt[size_t(i)]->isEnabled());
        // 40 + 30 stays below the total of 100, so the save raises no warning about the sum.
        cambia(w->slt[6], Value(100));
        cambia(w->slt[7], Value(40));
        cambia(w->slt[8], Value(30));
        w->chk[0]->click();
        // The incineration box has just been ticked, so an amount is needed here to avoid the
        // warning about a missing capacity and let the save pass without a question.
        cambia(w->slt[3], Value(10));
        premi(w->slb[0]);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(colonna("conQta", id).toLong(), qint64(100));
        QCOMPARE(colonna("conRifP", id).toLong(), qint64(40));
        QCOMPARE(colonna("conRifNP", id).toLong(), qint64(30));
        QCOMPARE(colonna("Coincenerimento", id).toLong(), qint64(-1));
        QCOMPARE(colonna("Incenerimento", id).toLong(), qint64(-1));
        QCOMPARE(colonna("incQta", id).toLong(), qint64(10));

        // Unticked: the capacities are written as 0 and shown as 0.
        w->chk[1]->click();
        // The fields are locked again at once, but the amounts are checked only after the save, in
        // the database and on the screen.
        for (int i = 6; i <= 8; ++i) QVERIFY(!w->slt[size_t(i)]->isEnabled());
        premi(w->slb[0]);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        for (const char *c : {"conQta", "conRifP", "conRifNP", "Coincenerimento"}) QCOMPARE(colonna(c, id).toLong(), qint64(0));
        // The window must show what was written. If the old amounts stayed in the locked fields,
        // the sheet would differ from its stored row.
        for (int i = 6; i <= 8; ++i) QCOMPARE(w->slt[size_t(i)]->value().toLong(), 0);
        QCOMPARE(w->slt[6]->Text(), QStringLiteral("0"));
        QCOMPARE(conta("Coincenerimento <> 0"), 0);
        // Clearing co-incineration must not touch the incineration flag next to it.
        QCOMPARE(conta("Incenerimento <> 0"), 1);
    }

    // ---- the check

    void datiMancanti_data()
    {
        // The letters mean the same as in the logic test. Here the whole way is covered, from the
        // emptied controls to the message and the table left without a row.
        QTest::addColumn<QString>("togli");
        QTest::addColumn<QStringList>("righe");
        const QString e = "Estremi dell'autorizzazione", r = "Data di rilascio", s = "Data di scadenza",
                      t = "Tipo di autorizzazione", o = "Operazioni di recupero/smaltimento contenute nell'autorizzazione";
        QTest::newRow("estremi") << "e" << QStringList{msgObbligatori, e};
        QTest::newRow("rilascio, tipo, operazioni") << "rto" << QStringList{msgObbligatori, r, t, o};
        QTest::newRow("scadenza") << "s" << QStringList{msgObbligatori, s};
        QTest::newRow("tutto") << "ersto" << QStringList{msgObbligatori, e, r, s, t, o};
    }
    void datiMancanti()
    {
        QFETCH(QString, togli);
        QFETCH(QStringList, righe);
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        compila(w);
        if (togli.contains('e')) cambia(w->slt[0], Value());
        if (togli.contains('r')) cambia(w->slt[1], Value());
        if (togli.contains('s')) cambia(w->slt[2], Value());
        if (togli.contains('t')) w->cmb[1]->setCurrentIndex(0);
        // R1 is the only operation set by compila, so unticking it leaves both rows empty.
        if (togli.contains('o')) w->chkr[0]->setChecked(false);
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().at(0).icon, vbInformation);
        // The prefix is needed because the local list righe hides the helper function of that
        // name. The empty string appended stands for the line break at the end of the message.
        QCOMPARE(auttest::righe(msgs.boxes().at(0).text), righe << QString());
        QCOMPARE(conta(), 0);
        // After a refusal the button stays on and the sheet stays new, so the user can fill in
        // what is missing and press again.
        QVERIFY(w->slb[0]->isEnabled());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda SA-AUT"));
    }

    void dateIncongruenti()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        compila(w);
        cambia(w->slt[1], Value(QDate(2025, 5, 10)));
        // The expiry lies one day before the release. The refusal must leave the table empty and
        // the edits in place.
        cambia(w->slt[2], Value(QDate(2025, 5, 9)));
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(auttest::righe(msgs.boxes().at(0).text),
                 (QStringList{"Attenzione,", "Data di rilascio e data di scadenza incongruenti.", ""}));
        QCOMPARE(conta(), 0);
        QVERIFY(w->modificata());
    }

    // One case per kind of warning, each with a single line expected between the heading and the
    // question.
    void avvisi_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("ente") << "ente" << "L'ente di rilascio non \u00E8 stato inserito.";
        QTest::newRow("scadenza 31/12/2024") << "scad" << "La data di scadenza \u00E8 antecedente all'anno di riferimento.";
        QTest::newRow("rilascio 01/01/2026") << "ril" << "La data di rilascio \u00E8 successiva all'anno di riferimento.";
        QTest::newRow("incenerimento") << "inc"
                                       << "Se l'impianto svolge attivit\u00E0 di incenerimento indicare la capacit\u00E0 "
                                          "autorizzata nei campi ad essa relativi.";
        QTest::newRow("coincenerimento") << "coinc"
                                         << "Se l'impianto svolge attivit\u00E0 di coincenerimento indicare la capacit\u00E0 "
                                            "autorizzata nei campi ad essa relativi.";
        QTest::newRow("100/60/50, anche il coincenerimento oltre")
            << "somma"
            << "La somma delle capacit\u00E0 autorizzate per rifiuti pericolosi e non pericolosi risulta superiore alla "
               "capacit\u00E0 complessiva.";
    }
    void avvisi()
    {
        QFETCH(QString, caso);
        QFETCH(QString, avviso);
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        compila(w);
        if (caso == "ente") w->cmb[0]->setCurrentIndex(0);
        if (caso == "scad") {
            // The release has to move back as well: compila puts it in February 2025, and with an
            // expiry in 2024 the dates would be refused before any warning was reached.
            cambia(w->slt[1], Value(QDate(2020, 1, 1)));
            cambia(w->slt[2], Value(QDate(2024, 12, 31)));
        }
        if (caso == "ril") cambia(w->slt[1], Value(QDate(2026, 1, 1)));
        if (caso == "inc") w->chk[0]->click();
        if (caso == "coinc") w->chk[1]->click();
        if (caso == "somma") {
            // 60 + 50 goes over 100 and, further down, 10 + 10 goes over 10. Both groups are at
            // fault but the message names the problem once.
            cambia(w->slt[3], Value(100));
            cambia(w->slt[4], Value(60));
            cambia(w->slt[5], Value(50));
            w->chk[1]->click();
            cambia(w->slt[6], Value(10));
            cambia(w->slt[7], Value(10));
            cambia(w->slt[8], Value(10));
        }
        // No means back to the sheet: nothing is written and the changes are still there.
        msgs.answer(vbNo);
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(auttest::righe(msgs.boxes().at(0).text),
                 (QStringList{"Attenzione,", avviso, "", "Procedo con il salvataggio?"}));
        QCOMPARE(msgs.boxes().at(0).buttons, vbYesNo);
        QCOMPARE(conta(), 0);
        QVERIFY(w->modificata());

        msgs.answer(vbYes);
        // The question is asked again on the second press, since an earlier No is not remembered.
        // The count of 2 covers both presses.
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(conta(), 1);
        QVERIFY(!w->modificata());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));
    }

    // The save's question ("L'ente di rilascio non è stato inserito. Procedo con il
    // salvataggio?") after a value typed and Alt+V: either answer gives the focus back to the
    // field typed in, as the user left it, never to a button the next key would be lost on
    // (the save button, or the next one as it goes off); the next digit lands in the field.
    void avvisoRidaIlFuoco_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("No") << int(vbNo);
        QTest::newRow("Sì") << int(vbYes);
    }
    void avvisoRidaIlFuoco()
    {
        QFETCH(int, risposta);
        QVERIFY(avvia());
        QVERIFY(attiva());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        compila(w);
        // The empty issuing body is what makes the save ask its question; the rest of the sheet is
        // complete.
        w->cmb[0]->setCurrentIndex(0);
        QTest::mouseClick(w->slt[3]->Testo(), Qt::LeftButton);
        QTRY_VERIFY(w->slt[3]->Testo()->hasFocus());
        QTest::keyClicks(w->slt[3]->Testo(), QStringLiteral("12"));
        msgs.answer(risposta);
        // The shortcut saves while the focus is still in the field, so the digits just typed have
        // to be taken in without leaving it first.
        QTest::keyClick(w->slt[3]->Testo(), Qt::Key_V, Qt::AltModifier);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 1);
        // The row must exist after Yes and not after No, so the focus is tested both after a save
        // and after a cancelled one.
        QCOMPARE(conta(), risposta == vbYes ? 1 : 0);
        QTRY_VERIFY(w->slt[3]->Testo()->hasFocus());
        // The key goes to whatever widget has the focus, not to the field by name, so a key lost
        // on a button would show up here.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        // Getting "123" and not "3" shows that the earlier digits were neither selected nor
        // replaced and that the cursor was still at their end.
        QCOMPARE(w->slt[3]->Text(), QStringLiteral("123"));
        QCOMPARE(msgs.boxes().size(), 1);
    }

    // ---- deleting

    void elimina_data()
    {
        // Positions count from 1, as in the navigator's label. After a deletion the next sheet
        // moves up into the place; if the last one went, the new last one is shown, and with none
        // left a new sheet.
        QTest::addColumn<int>("schede");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<QString>("mostrata");
        QTest::newRow("l'unica") << 1 << 1 << "Nuova scheda SA-AUT" << "";
        QTest::newRow("l'ultima di tre") << 3 << 3 << "Modulo 2 di 2" << "B";
        QTest::newRow("la prima di tre") << 3 << 1 << "Modulo 1 di 2" << "B";
        QTest::newRow("la seconda di tre") << 3 << 2 << "Modulo 2 di 2" << "C";
    }
    void elimina()
    {
        QFETCH(int, schede);
        QFETCH(int, posizione);
        QFETCH(QString, etichetta);
        QFETCH(QString, mostrata);
        // The sheets are called A, B, C in order of creation, so the letter at a position is 'A' +
        // position - 1.
        for (int i = 0; i < schede; ++i) addAut(cur, sa, autCompleta(QString(QChar('A' + i))));
        QVERIFY(avvia());
        QVERIFY(attiva());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // The window opens on the last sheet, and each press of button 1 goes back by one until
        // the wanted position is reached.
        for (int i = schede; i > posizione; --i) w->nav->press(1);
        QCOMPARE(w->slt[0]->value().toString(), QString(QChar('A' + posizione - 1)));
        // No: nothing is deleted.
        msgs.answer(vbNo);
        premi(w->slb[2]);
        QCOMPARE(conta(), qint64(schede));
        QCOMPARE(auttest::righe(msgs.boxes().at(0).text), (QStringList{"Elimino scheda SA-AUT", "sei sicuro?"}));
        // The second button is the default, so a hasty Enter answers No and deletes nothing.
        QCOMPARE(msgs.boxes().at(0).defaultButton, vbDefaultButton2);

        msgs.answer(vbYes);
        premi(w->slb[2]);
        QCOMPARE(conta(), qint64(schede - 1));
        // The count alone would also be right if a neighbour had been deleted; this makes sure
        // that the row shown was the one removed.
        QCOMPARE(conta("suEstremi = ?", {Value(QString(QChar('A' + posizione - 1)))}), 0);
        QCOMPARE(w->nav->labelText(), etichetta);
        // An empty "mostrata" marks the case where no sheet is left: the fields are empty, and
        // there is nothing to delete or to leave for a new one.
        if (mostrata.isEmpty()) {
            QVERIFY(w->slt[0]->value().isNull());
            QVERIFY(!w->slb[1]->isEnabled() && !w->slb[2]->isEnabled());
        } else {
            QCOMPARE(w->slt[0]->value().toString(), mostrata);
        }
        QVERIFY(!w->modificata());
        // The focus goes to the first field and not to the delete button, so the user can go on
        // typing.
        QTRY_VERIFY(w->slt[0]->Testo()->hasFocus());
    }

    // ---- the sheet remembered for the run

    void riapertura()
    {
        addAut(cur, sa, autCompleta("A"));
        addAut(cur, sa, autCompleta("B"));
        addAut(cur, sa, autCompleta("C"));
        // A second declaration with sheets of its own is needed to show that a remembered sheet is
        // not carried over from one declaration to another.
        const int altra = addDeclaration(cur, QStringLiteral("VIA PO"));
        addAut(cur, altra, autCompleta("X"));
        addAut(cur, altra, autCompleta("Y"));
        QVERIFY(avvia());
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("C"));
        w->nav->press(0);
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("A"));
        premi(w->slb[3]);
        QVERIFY(!aut());
        QCOMPARE(formCorrente, 100);

        w = apriAut();
        QVERIFY(w);
        // The window was closed on the first sheet and comes back to it, although without a memory
        // it would open on the third.
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 3"));
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("A"));
        w->nav->press(2);
        premi(w->slb[3]);

        // Another declaration: its last sheet.
        dichiarazioneCorrente(altra);
        // The remembered id belongs to the first declaration and is not found among these sheets,
        // so the window falls back to the last of them.
        w = apriAut();
        QVERIFY(w);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("Y"));
        premi(w->slb[3]);
        // And back: the sheet shown last belonged to the other declaration.
        dichiarazioneCorrente(sa);
        w = apriAut();
        QVERIFY(w);
        // There is one memory for the run and not one per declaration. Visiting the other
        // declaration replaced it, so this one opens on its last sheet again.
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("C"));
    }

    // ---- closing

    void chiusura()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        compila(w);
        cambia(w->slt[0], Value());
        // Field 13 is stored as emasNumb, as the last query of this test shows. It follows an edit
        // on another tab through the failed closings.
        cambia(w->slt[13], Value("12345"));
        // Yes with a required item missing: the message, and the window stays.
        msgs.answer(vbYes);
        premi(w->slb[3]);
        // The question about saving comes first and the refusal of the check second. A failed save
        // must stop the closing, or the edits would be lost.
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(auttest::righe(msgs.boxes().at(1).text).value(1), QStringLiteral("Estremi dell'autorizzazione"));
        QCOMPARE(aut(), w);
        QVERIFY(w->modificata());
        QCOMPARE(w->slt[13]->value().toString(), QStringLiteral("12345"));
        QCOMPARE(conta(), 0);

        // The close box asks the same.
        msgs.answer(vbYes);
        // The sheet sits inside a QMdiSubWindow, whose close() returns false when the closing is
        // refused. The close box must therefore take the same way as the button.
        QVERIFY(!qobject_cast<QMdiSubWindow *>(w->parentWidget())->close());
        QCOMPARE(aut(), w);
        // Another question and another refusal bring the total to four.
        QCOMPARE(msgs.boxes().size(), 4);

        // Complete: Yes writes it and the window closes.
        cambia(w->slt[0], Value("AUT 9"));
        msgs.answer(vbYes);
        premi(w->slb[3]);
        QVERIFY(!aut());
        // The condition joins the corrected field with the one typed before the refusals, so it
        // also shows that the earlier edit survived.
        QCOMPARE(conta("suEstremi = 'AUT 9' AND emasNumb = '12345'"), 1);
    }

    void chiusuraSenzaSalvare()
    {
        addAut(cur, sa, autCompleta("A"));
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        cambia(w->slt[0], Value("B"));
        // Cancel keeps the window and its edit, No drops the edit and closes. The query at the end
        // finds the stored text as it was before.
        msgs.answer(vbCancel);
        premi(w->slb[3]);
        QCOMPARE(aut(), w);
        msgs.answer(vbNo);
        premi(w->slb[3]);
        QVERIFY(!aut());
        QCOMPARE(conta("suEstremi = 'A'"), 1);
    }

    // ---- moving

    void spostamento()
    {
        addAut(cur, sa, autCompleta("A"));
        addAut(cur, sa, autCompleta("B"));
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        // Emptying a required field makes the sheet both changed and impossible to save, which is
        // what the first move needs.
        cambia(w->slt[0], Value());
        // Yes with a failing check: the move is cancelled, the changes stay.
        msgs.answer(vbYes);
        w->nav->press(0);
        // First the question whether to save, then the refusal. The move must depend on the result
        // of the save and not just on the answer Yes.
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        QVERIFY(w->slt[0]->value().isNull());
        QVERIFY(w->modificata());
        // Cancel stays too.
        msgs.answer(vbCancel);
        w->nav->press(0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        // Yes with a complete sheet writes it and moves.
        cambia(w->slt[0], Value("B2"));
        msgs.answer(vbYes);
        // The save has to finish before the next sheet is loaded. Otherwise the fields of "A"
        // would replace the edit before it was written.
        w->nav->press(0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 2"));
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("A"));
        QCOMPARE(conta("suEstremi = 'B2'"), 1);
        // No drops the changes.
        cambia(w->slt[0], Value("A2"));
        msgs.answer(vbNo);
        // Button 3 leads to the last sheet, which shows the text saved a moment ago and not the
        // one it was opened with.
        w->nav->press(3);
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("B2"));
        QCOMPARE(conta("suEstremi = 'A2'"), 0);
        QVERIFY(!w->modificata());
    }

    void nuovaSchedaDopoModifica()
    {
        addAut(cur, sa, autCompleta("A"));
        QVERIFY(avvia());
        QVERIFY(attiva());
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        cambia(w->slt[0], Value("A1"));
        // Cancel leaves the edited sheet on show; No drops the edit and brings up an empty one.
        msgs.answer(vbCancel);
        premi(w->slb[1]);
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("A1"));
        msgs.answer(vbNo);
        premi(w->slb[1]);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda SA-AUT"));
        QVERIFY(w->slt[0]->value().isNull());
        QTRY_VERIFY(w->slt[0]->Testo()->hasFocus());
        // Typing: small letters become capitals, and leaving the field marks the change.
        QTest::keyClicks(w->slt[0]->Testo(), QStringLiteral("aut 5-b"));
        QTest::keyClick(w->slt[0]->Testo(), Qt::Key_Tab);
        // The value is read after Tab, when the field has handed it over. Digits, blank and hyphen
        // pass unchanged.
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("AUT 5-B"));
        QVERIFY(w->modificata());
        // The new sheet was not saved and the edit to the old one was dropped, so the table still
        // holds the first text.
        QCOMPARE(conta("suEstremi = 'A'"), 1);
    }

    // ---- writes that fail

    void scritturaFallita_data()
    {
        // Two ways to make a write fail: the connection itself refuses it, or the database is
        // writable and rejects the single statement.
        QTest::addColumn<QString>("come");
        QTest::newRow("file in sola lettura") << "solaLettura";
        QTest::newRow("scrittura rifiutata") << "trigger";
    }
    void scritturaFallita()
    {
        QFETCH(QString, come);
        const qint64 id = addAut(cur, sa, autCompleta("A"));
        QVERIFY(avvia());
        if (come == "solaLettura") {
            // The connection opened by avvia can write, so it is closed and the same file opened
            // again with the flag for read-only.
            db->qubCnn.close();
            QVERIFY(db->qubCnn.open(cur, true));
        } else {
            // Both triggers are needed because the test first updates an existing sheet and later
            // inserts a new one. RAISE(ABORT) makes the statement fail and undoes it.
            exec(cur, "CREATE TRIGGER noAut BEFORE UPDATE ON SaAut BEGIN SELECT RAISE(ABORT, 'scrittura impedita'); END");
            exec(cur, "CREATE TRIGGER noAutIns BEFORE INSERT ON SaAut BEGIN SELECT RAISE(ABORT, 'scrittura impedita'); END");
        }
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("A"));
        cambia(w->slt[0], Value("B"));
        premi(w->slb[0]);
        // The sheet is complete, so the one box comes from the failed write. Its critical icon
        // tells it apart from the information box of the check.
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().at(0).icon, vbCritical);
        QVERIFY(w->slb[0]->isEnabled());
        // The window keeps the user's text and the database keeps the old one. The save button
        // stays on, so the edit is not lost and the save can be tried again.
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("B"));
        QCOMPARE(colonna("suEstremi", id).toString(), QStringLiteral("A"));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));

        // A new sheet that cannot be written stays new.
        msgs.answer(vbNo);
        // The failed edit is still pending, so starting a new sheet asks first; the answer No set
        // above drops it.
        premi(w->slb[1]);
        compila(w, "N");
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().last().icon, vbCritical);
        QVERIFY(w->slb[0]->isEnabled());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda SA-AUT"));
        // The navigator must not count a sheet whose insert failed: one is stored, and the one on
        // show is still new.
        QCOMPARE(w->nav->Max(), 1);
        // While a new sheet is shown the remembered id is 0. The failed insert must not leave an
        // id behind that matches no row.
        QCOMPARE(SA_AUT18::idRicordato(), 0);
        QCOMPARE(conta(), 1);

        // Closing with Yes: the save fails again and the window stays with the changes.
        msgs.answer(vbYes);
        premi(w->slb[3]);
        // The last box is read because the question about saving comes before the error message.
        QCOMPARE(msgs.boxes().last().icon, vbCritical);
        QCOMPARE(aut(), w);
        QCOMPARE(w->slt[0]->value().toString(), QStringLiteral("N"));
        // No is the way out when saving keeps failing: the window closes without another attempt
        // to write.
        msgs.answer(vbNo);
        premi(w->slb[3]);
        QVERIFY(!aut());
    }
};

// Supplies main with the application object that widgets need. As in the logic test, the moc file
// is included after the class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestSaAutWindow)
#include "tst_saaut_window.moc"
