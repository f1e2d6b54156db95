// The window "Scheda SA-RIC" opened from its menu entry over a fixture database, and
// its help window: what they show, what the sheet writes, its check, moving, deleting,
// the sheet remembered for the run, closing, and the writes that fail.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include "autTest.h"
#include "SA_RIC.h"
#include "legameColonna.h"
#include "appMain.h"
#include "comboKgt.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "tbButton.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "puntatore.h"
#include <QLineEdit>
#include <QPointer>
#include <QMenu>

using namespace auttest;

namespace {
// One digit for each box in vector order, so a single comparison checks the whole row. With the
// boxes R3, R4, R5, R9, R12, R13, the string "100101" means R3, R9 and R13 are ticked.
QString spunte(const std::vector<QCheckBox *> &caselle)
{
    QString s;
    for (const QCheckBox *c : caselle) s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Column values for a row that has what the sheet's check asks for: a fraction, one recovery
// operation and one quantity. Quantities are stored as value x 10000, so the default 10 becomes
// 100000. Callers insert further columns into the map, and inserting a key already there replaces
// its value.
QMap<QString, Value> ricCompleta(int fraz, double qta = 10)
{
    return {{QStringLiteral("scFraz"), Value(fraz)}, {QStringLiteral("scR13"), Value(-1)},
            {QStringLiteral("scRuQta01"), Value(qint64(qta * 10000))}};
}

// The three refusals of the sheet's check. The tests compare the whole text, accents and full stop
// included.
const QString msgFrazione = QStringLiteral("Attenzione, indicare la frazione.");
const QString msgOperazione = QStringLiteral("Attenzione, selezionare almeno una operazione di recupero.");
const QString msgQuantita = QStringLiteral("Attenzione, inserire almeno una quantit\u00E0.");
} // namespace

// Each test adds its rows through the file path, starts the program with avvia(), opens the window
// with apriRic() and works its controls. Results are then read back from the database with conta()
// and colonna(), so a check on a write does not rely on what the window shows.
class TestSezRic : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;
    // Path of the fixture database, renewed by init() together with sa, the id of the declaration
    // that owns the sheets.
    QString cur;
    int sa = 0;

    // Not part of init(), because the tests put their rows into the database first and some add a
    // second declaration. The ini file has to name the database and the declaration before start()
    // reads the directory.
    bool avvia()
    {
        writeIni(dir->path(), cur, sa);
        return start(dir->path());
    }
    // The condition is joined to the statement as text, while its question marks are bound from
    // params. The default condition "1" is true for every row and so counts the whole table,
    // whichever declaration the rows belong to.
    qint64 conta(const QString &where = QStringLiteral("1"), const QList<Value> &params = {})
    {
        return scalar(cur, QStringLiteral("SELECT COUNT(*) FROM SezRic WHERE ") + where, params).toLong();
    }
    // The column name goes into the statement as text, so an SQL expression such as "scRiQta03 +
    // 0" works as well. Only the id is bound.
    Value colonna(const QString &col, qint64 id)
    {
        return scalar(cur, QStringLiteral("SELECT %1 FROM SezRic WHERE scID = ?").arg(col), {Value(id)});
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no sheet is
    // carried over from one case to the next. The order matters: the directory must exist before
    // makeDb(), and addDeclaration() needs the path makeDb() returns.
    void init()
    {
        setUpCase();
        dir.reset(new QTemporaryDir);
        cur = makeDb(dir->path());
        sa = addDeclaration(cur);
    }
    // Runs after a failed check too. The program is taken down first, because resetting the
    // pointer destroys the QTemporaryDir and with it the directory holding the database.
    void cleanup()
    {
        tearDown();
        dir.reset();
    }

    // With no row for the declaration the window opens on a new, empty sheet and shows no message.
    void dichiarazioneSenzaSchede()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        QCOMPARE(formCorrente, 13);
        QCOMPARE(w->windowTitle(), QStringLiteral("Scheda SA-RIC"));
        QCOMPARE(w->intestazione->Caption(), QStringLiteral("Scheda SA-RIC - Riciclaggio"));
        QCOMPARE(w->nav->Text(), QStringLiteral("Scheda"));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda RIC"));
        // Index -1 means no fraction is chosen. The list index is one less than the stored code:
        // scFraz 1 is index 0.
        QCOMPARE(w->cmbFraz->currentIndex(), -1);
        QCOMPARE(w->cmbFraz->count(), 11);
        for (int i = 0; i < 11; ++i) QCOMPARE(w->cmbFraz->itemText(i), frazioneRic().at(i));
        QStringList caselle;
        for (QCheckBox *c : w->chk) caselle << c->text();
        QCOMPARE(caselle, (QStringList{"R3", "R4", "R5", "R9", "R12", "R13"}));
        QCOMPARE(spunte(w->chk), QStringLiteral("000000"));
        // Entries 0 to 4 are the urban waste lines (scRu...01 to 05) and 5 to 9 the packaging
        // lines (scRi...01 to 05), with the same index in slt and kgt. Unit 1 reads "Kg" and unit
        // 2 reads "t".
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(w->slt[size_t(i)]->value().toDouble(), 0.0);
            QCOMPARE(w->kgt[size_t(i)]->Value(), 1);
            QCOMPARE(w->kgt[size_t(i)]->Text(), QStringLiteral("Kg"));
        }
        // The buttons by index: 0 saves, 1 starts a new sheet, 2 deletes, 3 closes. On an
        // untouched new sheet there is nothing to save, add or delete, so only closing is enabled.
        QVERIFY(!w->slb[0]->isEnabled());
        QVERIFY(!w->slb[1]->isEnabled());
        QVERIFY(!w->slb[2]->isEnabled());
        QVERIFY(w->slb[3]->isEnabled());
        QCOMPARE(w->tbb->ToolTipText(), QStringLiteral("Visualizza i codici rifiuto associati alle frazioni merceologiche"));
        // The two panels with their five lines each.
        const QStringList titoli{"Provenienza da Rifiuti Urbani", "Provenienza da Rifiuti di Imballaggio"};
        for (int p = 0; p < 2; ++p) {
            QStringList testi;
            // The captions are gathered from the child labels of each panel, so the check does not
            // depend on the order in which the labels were created.
            for (slxLabel *l : w->slPan[size_t(p)]->findChildren<slxLabel *>()) testi << l->Caption();
            QVERIFY(testi.contains(titoli.at(p)));
            for (const QString &r : righeQuantitaRic()) QVERIFY2(testi.contains(r), qPrintable(r));
        }
        QVERIFY(msgs.boxes().isEmpty());
    }

    // Ticks count as set for any non-zero value: scR3 holds 1 and scR9 holds -1, and both boxes
    // appear ticked. The packaging quantity 12345678 divided by 10000 must show as 1234.5678, with
    // no decimals lost.
    void schedaMostrata()
    {
        auto c = ricCompleta(3);
        c.insert("scR3", Value(1));          // an older row written 0/1
        c.insert("scR9", Value(-1));
        c.insert("scRiQta05", Value(qint64(12345678)));
        c.insert("scRiUmi05", Value(2));
        addRic(cur, sa, c);
        auto fuori = ricCompleta(12);
        addRic(cur, sa, fuori);
        QVERIFY(avvia());
        SA_RIC *w = apriRic();
        QVERIFY(w);
        // scFraz 12 is no fraction: none of the list is chosen, the code held as read and
        // shown as stored (valoreLetto.h).
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 2 di 2"));
        QCOMPARE(legame::sceltaElenco(w->cmbFraz), -1);
        QVERIFY(legame::tenuto(w->cmbFraz));
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("12"));
        // Loading a sheet must not count as a change, even when its code is not in the list.
        // Otherwise moving away would ask whether to save.
        QVERIFY(!w->modificata());
        w->nav->press(0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 2"));
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("Frazione organica"));
        QCOMPARE(spunte(w->chk), QStringLiteral("100101"));
        QCOMPARE(w->slt[0]->value().toDouble(), 10.0);
        QCOMPARE(w->slt[9]->value().toDouble(), 1234.5678);
        QCOMPARE(w->kgt[9]->Text(), QStringLiteral("t"));
        QCOMPARE(w->kgt[0]->Text(), QStringLiteral("Kg"));
        QVERIFY(!w->modificata());
        QVERIFY(w->slb[1]->isEnabled() && w->slb[2]->isEnabled());
    }

    // A stored quantity double-clicked, on its comma or on its digits, then digits typed:
    // the whole number is replaced, and the digits typed are the quantity stored.
    void doppioClicSullaQuantita_data()
    {
        QTest::addColumn<qint64>("memorizzata");   // scRuQta01 (x 10000), in t
        QTest::addColumn<QString>("mira");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<qint64>("attesa");      // read back
        QTest::newRow("80 t on the comma") << qint64(800000) << "," << "85" << qint64(85);
        QTest::newRow("80 t on its digits") << qint64(800000) << "8" << "85" << qint64(85);
    }
    void doppioClicSullaQuantita()
    {
        QFETCH(qint64, memorizzata);
        QFETCH(QString, mira);
        QFETCH(QString, tasti);
        QFETCH(qint64, attesa);
        auto c = ricCompleta(3);
        c.insert("scRuQta01", Value(memorizzata));
        c.insert("scRuUmi01", Value(2));
        // The id is kept so that the same row can be read back after the save.
        const qint64 id = addRic(cur, sa, c);
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        QVERIFY(attiva());
        QLineEdit *box = w->slt[0]->lineBox();
        // A plain click near the left edge gives the box the focus first. The text is read only
        // after that, so it is the text the double click is made on and must select whole.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTRY_VERIFY(box->hasFocus());
        const QString testo = box->text();
        QVERIFY2(puntatore::doppioClic(box, mira.at(0)), qPrintable(testo));
        QCOMPARE(box->selectedText(), testo);
        QTest::keyClicks(box, tasti);
        QCOMPARE(box->text(), tasti);
        // Tab leaves the box, so the typed number is taken over before the save button is looked
        // at.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(w->slb[0]->isEnabled());
        premi(w->slb[0]);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        // A plain column read gives the quantity in units, so 85 is expected here and not 850000.
        // The unit, never touched, must still be 2.
        QCOMPARE(colonna("scRuQta01", id).toLong(), attesa);
        QCOMPARE(colonna("scRuUmi01", id).toLong(), qint64(2));
    }

    // The check stops at the first thing missing, in the order fraction, operations, quantity: the
    // row "niente" lacks all three and gets only the fraction's message. The quantita column is
    // the index of the line that is filled, -1 for none, and an empty messaggio means the save
    // must succeed.
    void controllo_data()
    {
        QTest::addColumn<int>("frazione");
        QTest::addColumn<QString>("operazioni");
        QTest::addColumn<int>("quantita");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("niente") << -1 << "000000" << -1 << msgFrazione << "cmbFraz";
        QTest::newRow("senza frazione") << -1 << "010000" << 2 << msgFrazione << "cmbFraz";
        // The keys on the operations the message names, never on the fraction's list, which
        // the next key would change.
        QTest::newRow("senza operazioni") << 0 << "000000" << 2 << msgOperazione << "chk0";
        QTest::newRow("R13 e quantita 0") << 0 << "000001" << -1 << msgQuantita << "slt0";
        QTest::newRow("una quantita di imballaggi") << 5 << "000001" << 7 << "" << "";
    }
    void controllo()
    {
        QFETCH(int, frazione);
        QFETCH(QString, operazioni);
        QFETCH(int, quantita);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        QVERIFY(avvia());
        QVERIFY(attiva());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        w->cmbFraz->setCurrentIndex(frazione);
        for (int i = 0; i < 6; ++i) w->chk[size_t(i)]->setChecked(operazioni.at(i) == QLatin1Char('1'));
        // A very small quantity is enough to pass: 0.001 is stored as 10, which is not zero.
        if (quantita >= 0) cambia(w->slt[size_t(quantita)], Value(0.001));
        // In the row "niente" no control changes its value, so the form is marked as changed by
        // hand; an untouched new sheet has its save button disabled.
        w->form()->setModified(true);
        // The focus starts on a quantity that no row expects, so finding it on the expected
        // control at the end proves that the check moved it.
        w->slt[4]->setFocus();
        premi(w->slb[0]);
        if (messaggio.isEmpty()) {
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
            QCOMPARE(conta(), 1);
            QVERIFY(!w->modificata());
            QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 1"));
            return;
        }
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().at(0).text, messaggio);
        QCOMPARE(msgs.boxes().at(0).icon, vbInformation);
        QCOMPARE(conta(), 0);
        // A refused save leaves the sheet marked as changed, so closing or moving afterwards still
        // asks.
        QVERIFY(w->modificata());
        // QTRY_VERIFY keeps processing events until the condition holds or its time runs out, so
        // the focus may arrive after the message has closed.
        if (fuoco == "cmbFraz") QTRY_VERIFY(w->cmbFraz->hasFocus());
        else if (fuoco == "chk0") QTRY_VERIFY(w->chk[0]->hasFocus());
        else QTRY_VERIFY(w->slt[0]->Testo()->hasFocus());
    }

    void legno()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        // The index is looked up by name: "Legno" is at 4, so 5 is expected in scFraz below.
        w->cmbFraz->setCurrentIndex(frazioneRic().indexOf("Legno"));
        w->chk[0]->click();
        w->chk[5]->click();
        cambia(w->slt[7], Value(12.5));
        w->kgt[7]->setValue(Value(2));
        premi(w->slb[0]);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        const qint64 legno = scalar(cur, "SELECT scID FROM SezRic").toLong();
        QCOMPARE(colonna("scFraz", legno).toLong(), qint64(5));
        QCOMPARE(colonna("saID", legno).toLong(), qint64(sa));
        QCOMPARE(colonna("scR3", legno).toLong(), qint64(-1));
        QCOMPARE(colonna("scR13", legno).toLong(), qint64(-1));
        // A ticked operation is written as -1 and an unticked one as 0.
        for (const char *c : {"scR4", "scR5", "scR9", "scR12"}) QCOMPARE(colonna(c, legno).toLong(), qint64(0));
        QCOMPARE(conta("scR3 <> 0 AND scR13 <> 0 AND NOT scR4 <> 0"), 1);
        // 12,5 t of packaging waste, line 03: the quantity as value x 10000.
        QCOMPARE(colonna("scRiQta03 + 0", legno).toLong(), qint64(125000));
        QCOMPARE(colonna("scRiUmi03", legno).toLong(), qint64(2));
        // Lines left empty still get their unit written, here the default 1.
        QCOMPARE(colonna("scRuUmi01", legno).toLong(), qint64(1));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 1"));
        // Saving a new sheet makes it the remembered one, and the next opening starts from this
        // id.
        QCOMPARE(SA_RIC::idRicordato(), int(legno));

        // A glass sheet after it: the last of the navigator until the next opening.
        premi(w->slb[1]);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda RIC"));
        w->cmbFraz->setCurrentIndex(0);
        w->chk[1]->click();
        cambia(w->slt[0], Value(1.0));
        premi(w->slb[0]);
        QCOMPARE(conta(), 2);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 2 di 2"));
        premi(w->slb[3]);
        QVERIFY(!ric());

        // At the next opening the sheets come in fraction order: glass (the sheet shown
        // last) first, then wood.
        w = apriRic();
        QVERIFY(w);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 2"));
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("Vetro"));
        w->nav->press(2);
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("Legno"));
        QCOMPARE(spunte(w->chk), QStringLiteral("100001"));
        QCOMPARE(w->slt[7]->value().toDouble(), 12.5);
        QCOMPARE(w->kgt[7]->Text(), QStringLiteral("t"));
    }

    // The window opens on the last of the two sheets, "Plastica". Moving away from a changed sheet
    // asks first, and the move takes place only if the sheet is written or its changes are
    // dropped.
    void spostamento()
    {
        addRic(cur, sa, ricCompleta(1));
        addRic(cur, sa, ricCompleta(2));
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("Plastica"));
        // R13 is the only operation of this row, so this click unticks it and leaves a sheet the
        // check must refuse.
        w->chk[5]->click();
        QVERIFY(w->modificata());
        // Yes, and the check refuses: the move is cancelled, the changes stay.
        msgs.answer(vbYes);
        w->nav->press(0);
        // The first box is the question and the second the refusal from the check, which runs as
        // part of answering Yes.
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(msgs.boxes().at(1).text, msgOperazione);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 2 di 2"));
        QCOMPARE(spunte(w->chk), QStringLiteral("000000"));
        QVERIFY(w->modificata());
        // Both rows still have R13 in the database, so the refused save wrote nothing.
        QCOMPARE(conta("scR13 <> 0"), 2);
        // Yes with a complete sheet writes it and moves.
        w->chk[2]->click();
        msgs.answer(vbYes);
        w->nav->press(0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 2"));
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("Vetro"));
        QCOMPARE(conta("scFraz = 2 AND scR5 <> 0 AND NOT scR13 <> 0"), 1);
        // No drops the changes.
        w->cmbFraz->setCurrentIndex(3);
        msgs.answer(vbNo);
        w->nav->press(3);
        QCOMPARE(w->cmbFraz->currentText(), QStringLiteral("Plastica"));
        QCOMPARE(conta("scFraz = 4"), 0);
        QVERIFY(!w->modificata());
    }

    void help()
    {
        QVERIFY(avvia());
        SA_RIC *w = apriRic();
        QVERIFY(w);
        w->cmbFraz->setCurrentIndex(4);
        QStringList titolo, intestazioni, chiavi;
        QList<QStringList> righeLista;
        QWidget *proprietario = nullptr;
        int risultato = -1;
        bool visibile = false;
        // The runner stands in for the dialog's modal loop and works on the dialog while it is
        // open. It copies what it sees into locals for checking after the button press returns,
        // since QVERIFY and QCOMPARE leave the function with a plain return and cannot be used in
        // a lambda that returns an int.
        setModalRunner([&](QDialog *d) {
            auto *h = qobject_cast<SA_RIC_HELP *>(d);
            // Any other dialog is rejected unread, which leaves visibile false and fails the test.
            if (!h) return int(QDialog::Rejected);
            titolo << h->windowTitle();
            proprietario = h->parentWidget();
            for (int c = 0; c < h->lv->columnCount(); ++c) intestazioni << h->lv->headerItem()->text(c);
            for (int r = 0; r < h->lv->topLevelItemCount(); ++r) {
                const QTreeWidgetItem *it = h->lv->topLevelItem(r);
                righeLista << QStringList{it->text(0), it->text(1)};
                chiavi << it->data(0, Qt::UserRole).toString();
            }
            h->show();
            visibile = QTest::qWaitForWindowExposed(h);
            premi(h->slbClose);
            risultato = h->result();
            return h->result();
        });
        premi(w->tbb);
        QVERIFY(visibile);
        QCOMPARE(titolo, QStringList{"Help scheda riciclaggio"});
        QCOMPARE(proprietario, static_cast<QWidget *>(mainForm::instance()));
        QCOMPARE(intestazioni, (QStringList{"Frazioni oggetto della scheda Riciclaggio", "Codici Rifiuto"}));
        // The comparison is exact, separators included: some rows use a hyphen, some an en dash,
        // and "5) Legno" has both.
        const QList<QStringList> attese = {
            {"1) Vetro", "20.01.02 - 15.01.07 - 19.12.05 - 15.01.06"},
            {"2) Plastica", "20.01.39 - 15.01.02 - 19.12.04 - 15.01.05 - 15.01.06"},
            {"3) Frazione organica", "20.01.08 \u2013 20.02.01 \u2013 20.03.02"},
            {"4) Carta e cartone", "20.01.01 \u2013 15.01.01 \u2013 19.12.01 \u2013 15.01.05 \u2013 15.01.06"},
            {"5) Legno", "15.01.03 \u2013 20.01.38 \u2013 19.12.07 \u2013 20.01.37* - 19.12.06*"},
            {"6) Metalli", "20.01.40 \u2013 15.01.04 \u2013 19.12.02 \u2013 19.12.03 \u2013 15.01.06"},
            {"7) Prodotti tessili", "20.01.10 \u2013 20.01.11 \u2013 15.01.09 \u2013 19.12.08"},
            {"8) Ingombranti misti", "20.03.07"},
            {"9) Rifiuti da spazzamento stradale", "20.03.03"},
            {"10) Oli e grassi commestibili", "20.01.25"},
            {"11) Oli e grassi minerali", "20.01.26*"},
        };
        QCOMPARE(righeLista, attese);
        QCOMPARE(chiavi, (QStringList{"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "K10", "K11"}));
        QCOMPARE(risultato, int(QDialog::Rejected));
        // "Chiudi" returns to the sheet as it was.
        QCOMPARE(ric(), w);
        QCOMPARE(w->cmbFraz->currentIndex(), 4);
        // The fraction chosen before opening the help is still an unsaved change: the help neither
        // saves nor resets the sheet.
        QVERIFY(w->modificata());
    }

    // After a deletion the sheet that takes the same position is shown: deleting 1 of 3 leaves
    // fraction 2 as sheet 1 of 2. If the last one goes, the one before it is shown, and if none is
    // left, a new sheet.
    void elimina_data()
    {
        QTest::addColumn<int>("schede");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<int>("mostrata");   // fraction shown after, 0: a new sheet
        QTest::newRow("l'unica") << 1 << 1 << "Nuova scheda RIC" << 0;
        QTest::newRow("l'ultima di tre") << 3 << 3 << "Scheda 2 di 2" << 2;
        QTest::newRow("la prima di tre") << 3 << 1 << "Scheda 1 di 2" << 2;
    }
    void elimina()
    {
        QFETCH(int, schede);
        QFETCH(int, posizione);
        QFETCH(QString, etichetta);
        QFETCH(int, mostrata);
        // Fractions run from 1 to schede, so the sheet at position p shows list index p - 1.
        for (int i = 1; i <= schede; ++i) addRic(cur, sa, ricCompleta(i));
        QVERIFY(avvia());
        QVERIFY(attiva());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        // The window opens on the last sheet and press(1) steps back by one: from 3 to 1 takes two
        // presses.
        for (int i = schede; i > posizione; --i) w->nav->press(1);
        QCOMPARE(w->cmbFraz->currentIndex(), posizione - 1);
        // No must leave the row in place. The same button is pressed again with Yes afterwards.
        msgs.answer(vbNo);
        premi(w->slb[2]);
        QCOMPARE(conta(), qint64(schede));
        QCOMPARE(righe(msgs.boxes().at(0).text), (QStringList{"Elimino scheda RIC", "sei sicuro?"}));
        msgs.answer(vbYes);
        premi(w->slb[2]);
        QCOMPARE(conta(), qint64(schede - 1));
        QCOMPARE(conta("scFraz = ?", {Value(posizione)}), 0);
        QCOMPARE(w->nav->labelText(), etichetta);
        // For a new sheet mostrata is 0, which gives -1, the index for no choice.
        QCOMPARE(w->cmbFraz->currentIndex(), mostrata - 1);
        if (mostrata == 0) {
            QVERIFY(!w->slb[1]->isEnabled() && !w->slb[2]->isEnabled());
            QCOMPARE(spunte(w->chk), QStringLiteral("000000"));
        }
        QVERIFY(!w->modificata());
        QTRY_VERIFY(w->cmbFraz->hasFocus());
    }

    // Rows are inserted as 4 then 2 and must be shown as 2 then 4. A sheet left at closing is
    // shown again at the next opening, but only within its own declaration: the second one has no
    // such sheet and opens on its last, fraction 9 at index 8.
    void riapertura()
    {
        addRic(cur, sa, ricCompleta(4));
        addRic(cur, sa, ricCompleta(2));
        const int altra = addDeclaration(cur, QStringLiteral("VIA PO"));
        addRic(cur, altra, ricCompleta(9));
        addRic(cur, altra, ricCompleta(7));
        QVERIFY(avvia());
        SA_RIC *w = apriRic();
        QVERIFY(w);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 2 di 2"));
        QCOMPARE(w->cmbFraz->currentIndex(), 3);
        w->nav->press(0);
        premi(w->slb[3]);
        w = apriRic();
        QVERIFY(w);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 2"));
        QCOMPARE(w->cmbFraz->currentIndex(), 1);
        premi(w->slb[3]);
        // The current declaration is changed while the window is closed, so the next opening reads
        // the other one's sheets.
        dichiarazioneCorrente(altra);
        w = apriRic();
        QVERIFY(w);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 2 di 2"));
        QCOMPARE(w->cmbFraz->currentIndex(), 8);
    }

    // Closing with Yes runs the same check as saving. No operation is ticked at first, so the
    // window must stay open with its values as typed and nothing written.
    void chiusura()
    {
        QVERIFY(avvia());
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        w->cmbFraz->setCurrentIndex(6);
        cambia(w->slt[2], Value(3.25));
        msgs.answer(vbYes);
        premi(w->slb[3]);
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes().at(1).text, msgOperazione);
        QCOMPARE(ric(), w);
        QVERIFY(w->modificata());
        QCOMPARE(w->cmbFraz->currentIndex(), 6);
        QCOMPARE(w->slt[2]->value().toDouble(), 3.25);
        QCOMPARE(conta(), 0);
        // The close box asks the same.
        msgs.answer(vbYes);
        // QMdiSubWindow::close() returns false when the close event is ignored, which shows that
        // the window itself refused to close.
        QVERIFY(!qobject_cast<QMdiSubWindow *>(w->parentWidget())->close());
        QCOMPARE(ric(), w);
        // Complete: written, and the window closes.
        w->chk[3]->click();
        msgs.answer(vbYes);
        premi(w->slb[3]);
        QVERIFY(!ric());
        // The quantity 3.25 is compared in its stored form, 32500, because the condition is
        // evaluated by the database. Index 6 has become fraction 7 and box 3 is R9.
        QCOMPARE(conta("scFraz = 7 AND scR9 <> 0 AND scRuQta03 = 32500"), 1);
    }

    // A unit changed alone with the keyboard ("Kg" to "t" with Down), the focus left in its
    // box: every road out asks the sheet's question; Yes stores the unit, No drops it,
    // Cancel keeps it with the focus in the box.
    void unitaDaSola_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<int>("risposta");
        // Five ways of leaving, each answered Yes. "riquadro" is the close box of the subwindow.
        for (const char *v : {"menu", "Esc", "Chiudi", "navigatore", "riquadro"})
            QTest::newRow(qPrintable(QStringLiteral("%1 Si").arg(QLatin1String(v)))) << v << int(vbYes);
        QTest::newRow("menu No") << "menu" << int(vbNo);
        QTest::newRow("menu Annulla") << "menu" << int(vbCancel);
        QTest::newRow("Esc Annulla") << "Esc" << int(vbCancel);
    }
    void unitaDaSola()
    {
        QFETCH(QString, via);
        QFETCH(int, risposta);
        addRic(cur, sa, ricCompleta(2));
        const qint64 id = addRic(cur, sa, ricCompleta(3));
        QCOMPARE(colonna(QStringLiteral("scRuUmi01"), id).toLong(), 1);
        QVERIFY(avvia());
        SA_RIC *w = apriRic();
        QVERIFY(w);
        QVERIFY(attiva());
        // The pointer turns null when the window is destroyed, so the end of the test can tell
        // whether it is gone without touching w.
        QPointer<SA_RIC> guardia(w);
        QTest::mouseClick(w->slt[0]->Testo(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Tab from the quantity must lead to the unit of the same line. The quantity is left as it
        // was, so the unit is the only change.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->kgt[0]->comboBox()));
        QTest::keyClick(w->kgt[0]->comboBox(), Qt::Key_Down);
        QCOMPARE(w->kgt[0]->Text(), QStringLiteral("t"));
        ScriptedMessages sm;
        sm.answer(risposta);
        if (via == QLatin1String("menu")) mainForm::instance()->voce(QStringLiteral("sms0"))->trigger();
        else if (via == QLatin1String("Esc")) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (via == QLatin1String("Chiudi")) QTest::mouseClick(w->slb[3], Qt::LeftButton);
        else if (via == QLatin1String("navigatore")) QTest::mouseClick(w->nav->tbn[1], Qt::LeftButton);
        else qobject_cast<QMdiSubWindow *>(w->parentWidget())->close();
        // Processing events does not by itself destroy objects handed to deleteLater(), so the
        // deferred deletions are sent explicitly. Without this the guard could still be set after
        // the window has closed.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        // Exactly one question: none would lose the unit silently, and a second would mean that
        // one way out asks twice.
        QCOMPARE(testi, QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        QCOMPARE(colonna(QStringLiteral("scRuUmi01"), id).toLong(), risposta == vbYes ? 2 : 1);
        if (risposta == vbCancel) {
            QVERIFY(guardia);
            QCOMPARE(w->kgt[0]->Text(), QStringLiteral("t"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->kgt[0]->comboBox()));
        } else if (via == QLatin1String("navigatore")) {
            QVERIFY(guardia);
            QCOMPARE(w->nav->labelText(), QStringLiteral("Scheda 1 di 2"));
            // This is the unit of the sheet moved to, fraction 2, which was stored as Kg. It shows
            // that the "t" did not carry over.
            QCOMPARE(w->kgt[0]->Text(), QStringLiteral("Kg"));
        } else {
            QVERIFY(!guardia);
        }
    }

    // "Quantità totale preparata per il riutilizzo": a click, 12, the menu bar taken with
    // the keyboard (Alt+S) and left with Esc, Esc, then 3, Tab, "Salva": 123 is stored, the
    // caret having come back where it was left.
    void barraDeiMenuDaTastiera()
    {
        const qint64 id = addRic(cur, sa, ricCompleta(3));
        QVERIFY(avvia());
        SA_RIC *w = apriRic();
        QVERIFY(w);
        QVERIFY(attiva());
        slxText *qta = nullptr;
        // The line is found by its database field, so the test does not depend on the order of the
        // boxes.
        for (slxText *t : w->slt)
            if (t->Field() == QLatin1String("scRiQta05")) qta = t;
        QVERIFY(qta);
        ScriptedMessages sm;
        QVERIFY(qta->isVisible());
        QTest::mouseClick(qta->Testo(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::keyClicks(qta->Testo(), "12");
        QTest::keyClick(qta->Testo(), Qt::Key_S, Qt::AltModifier);
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        // The first Esc goes to the open menu and the second to whatever then has the focus. On
        // the sheet itself Esc is a way of closing the window, so neither key may get that far.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QTRY_COMPARE(QApplication::focusWidget(), qta->Testo());
        // If the returning focus selected the text, this 3 would replace the 12 and 3 would be
        // stored. Only a caret kept after the 2 gives 123.
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(qta->Text(), QStringLiteral("123,000"));
        QVERIFY(w->slb[0]->isEnabled());
        QTest::mouseClick(w->slb[0], Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QCOMPARE(colonna(QStringLiteral("scRiQta05"), id).toCurrency(), ::Currency::fromInt(123));
    }

    // Two ways to make a write fail while reads still work: the connection reopened as read-only,
    // and triggers that abort the statement.
    void scritturaFallita_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("file in sola lettura") << "solaLettura";
        QTest::newRow("scrittura rifiutata") << "trigger";
    }
    void scritturaFallita()
    {
        QFETCH(QString, come);
        const qint64 id = addRic(cur, sa, ricCompleta(1));
        QVERIFY(avvia());
        if (come == "solaLettura") {
            // The running program's own connection is closed and reopened on the same file, so the
            // window opened afterwards works through it.
            db->qubCnn.close();
            QVERIFY(db->qubCnn.open(cur, true));
        } else {
            // One trigger for each kind of write: the test first saves an existing sheet (UPDATE)
            // and then a new one (INSERT). They are created after the program has started.
            exec(cur, "CREATE TRIGGER noRic BEFORE UPDATE ON SezRic BEGIN SELECT RAISE(ABORT, 'scrittura impedita'); END");
            exec(cur, "CREATE TRIGGER noRicIns BEFORE INSERT ON SezRic BEGIN SELECT RAISE(ABORT, 'scrittura impedita'); END");
        }
        ScriptedMessages msgs;
        SA_RIC *w = apriRic();
        QVERIFY(w);
        w->cmbFraz->setCurrentIndex(2);
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().at(0).icon, vbCritical);
        // After a failed write the button stays enabled and the choice stays on screen, so the
        // save can be tried again. The row keeps its fraction 1.
        QVERIFY(w->slb[0]->isEnabled());
        QCOMPARE(w->cmbFraz->currentIndex(), 2);
        QCOMPARE(colonna("scFraz", id).toLong(), qint64(1));

        // This No answers the question about the unsaved fraction and lets the new sheet start.
        msgs.answer(vbNo);
        premi(w->slb[1]);
        w->cmbFraz->setCurrentIndex(5);
        w->chk[0]->click();
        cambia(w->slt[9], Value(1.0));
        premi(w->slb[0]);
        QCOMPARE(msgs.boxes().last().icon, vbCritical);
        QVERIFY(w->slb[0]->isEnabled());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuova scheda RIC"));
        // A failed insert must leave no id behind, or the next opening would look for a sheet that
        // does not exist.
        QCOMPARE(SA_RIC::idRicordato(), 0);
        QCOMPARE(conta(), 1);

        // Yes tries the write again, which fails again, and the window stays open. No is then the
        // way to close it without writing.
        msgs.answer(vbYes);
        premi(w->slb[3]);
        QCOMPARE(msgs.boxes().last().icon, vbCritical);
        QCOMPARE(ric(), w);
        msgs.answer(vbNo);
        premi(w->slb[3]);
        QVERIFY(!ric());
    }
};

// Creates the application object and runs the private slots as tests. The .moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSezRic)
#include "tst_sezric.moc"
