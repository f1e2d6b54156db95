// Module DR of the waste sheet, and with it the frame and the counterpart block: opening,
// the counterpart by side and the firms register, the duplicate question, the checks,
// the 5 % rule, save and delete with repositioning, failed writes, closing, the short
// layout.
#include <QtTest>
#include <QRadioButton>
#include "modTest.h"
#include "modDR.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "modMain.h"
#include "modalClass.h"
#include "modFunz.h"
#include "qubClass.h"
#include "msgservice.h"
#include "appMain.h"

using namespace modtest;

// Each test works in the same order: avvia creates the database, addDR or addDitta add rows, parti
// starts the program on them and apri<DR_SP>() opens the module. Fields are then filled by typing,
// or by setValue where the checks made on leaving a field must be kept out of the way. Results are
// read from the controls, from the list of messages and from the database through moduli, ditte
// and scalar. Rows added while a module is open need a new start, as listaModuli shows.
class TestModDR : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Set by avvia; parti, the counters and the row helpers all need it, so avvia comes first.
    QString db_;
    // Ids of the declaration and of the sheet made by avvia; rif_ ties the added modules to the
    // sheet that parti opens.
    int sa1_ = 0, rif_ = 0;

    // Only writes the data, and leaves the start to parti so that a test can add rows in between.
    // The result is always true, which is why callers ignore it.
    bool avvia(const QString &codice = QStringLiteral("170504"))
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        rif_ = addSheet(db_, sa1_, codice);
        return true;
    }
    // The code is fixed here and equals the default of avvia; a test that passes another code to
    // avvia would start with one that differs from the stored sheet.
    bool parti() { return start(dir_.path(), db_, sa1_, rif_, QStringLiteral("170504")); }
    // Counts the type 2 rows of this sheet only, so 0 after a refused save means that nothing was
    // written for it.
    int moduli() { return conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE rifID = ? AND tipoMod = 2"), {Value(rif_)}); }
    // Counts the whole register, whatever the firm.
    int ditte() { return conta(db_, QStringLiteral("SELECT COUNT(*) FROM Ditte")); }
    // Writes the module straight into the database, past the form's checks and without touching
    // the register, so ditte() stays 0. The id returned is the one idModulo() shows when the
    // module is displayed.
    int addDR(const QString &cf, const QString &nome, int prv = 58, int com = 91, double qta = 1000)
    {
        return addModulo(db_, rif_, 2,
                         {{"codFisc", Value(cf)}, {"ragSoc", Value(nome)}, {"prvIstat", Value(prv)}, {"comIstat", Value(com)},
                          {"via", Value("VIA ROMA")}, {"civico", Value("1")}, {"cap", Value("00118")},
                          {"qtaMod", Value(::Currency::fromDouble(qta))}, {"umiMod", Value(1)}});
    }
    // A new Italian module typed as the user does.
    void compilaItalia(DR_SP *w, const QString &cf, const QString &nome = QStringLiteral("BETA SRL"))
    {
        // The C.A.P. is not typed here, yet nuovaDittaItalianaNelRegistro finds 20121 stored: the
        // module supplies it by itself. The quantity comes last, after the Italian side is
        // complete.
        digita(w->cp->sltCodFisc, cf);
        digita(w->cp->sltNome, nome);
        digitaComune(w->cp->cmbCom, QStringLiteral("MILANO"));
        digita(w->cp->sltVia, QStringLiteral("VIA DANTE"));
        digita(w->cp->sltCivico, QStringLiteral("7"));
        digita(w->qta.campi[0].slt, QStringLiteral("1500"));
    }

private slots:
    // Runs before each test and each data row, so nothing but the folder passes from one to the
    // next; a failed QVERIFY here skips the test.
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    // With no type 2 row the module opens on an entry not yet stored, which has id 0. Nothing has
    // changed, so there is nothing to save; it is new already, so New is off; there is no row to
    // delete. The country list belongs to the foreign side and is off while Italy is chosen.
    void apreNuovoSenzaModuli()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        QVERIFY(w->cp->optItalia->isChecked());
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(!w->btnNuovo->isEnabled());
        QVERIFY(!w->btnElimina->isEnabled());
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(!w->cp->cmbNaz->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Modulo DR"));
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo DR - Rifiuti conferiti a terzi"));
    }

    // With modules stored, the window opens on the last one added and not on a new entry. Delete
    // is on because the module has a row; Save waits for a change.
    void apreSullUltimo()
    {
        avvia();
        addDR(cfBeta, "BETA SRL");
        const int secondo = addDR(cfGamma, "GAMMA SPA");
        QVERIFY(parti());
        auto *w = apri<DR_SP>();
        QCOMPARE(w->idModulo(), secondo);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("GAMMA SPA"));
        QVERIFY(w->btnElimina->isEnabled());
        QVERIFY(!w->btnSalva->isEnabled());
    }

    // The list of the modules by its key (Alt+L, the letter shown beside its picture) with a
    // single module stored: "Lista non disponibile.", the module kept with the focus in its
    // code, as typed.
    void listaDiUnModuloDalTasto()
    {
        avvia();
        const int solo = addDR(cfBeta, "BETA SRL");
        QVERIFY(parti());
        auto *w = apri<DR_SP>();
        mostra(w);
        QCOMPARE(w->idModulo(), solo);
        QCOMPARE(w->btnLista->accessKey(), QStringLiteral("L"));
        vai(w->cp->sltCodFisc);
        QStringList finestre;
        // Any dialog run while this is set is noted by class name and rejected at once, so a list
        // opened by mistake could neither block the test nor pick a module. The empty list checked
        // below shows that none was run.
        setModalRunner([&finestre](QDialog *d) {
            finestre << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        ScriptedMessages sm;
        sm.answer(vbOK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        pump();
        // The runner holds a reference to the local finestre, so it has to be removed before the
        // test returns.
        setModalRunner({});
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.lastText(), QStringLiteral("Lista non disponibile."));
        QCOMPARE(finestre, QStringList());
        QCOMPARE(w->idModulo(), solo);
        // The focus sits on the editor inside the field, not on the field itself, hence the test
        // by ancestor.
        QVERIFY(w->cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
    }

    // Saving an Italian module whose code the register does not know writes two rows, the module
    // and the firm.
    void nuovaDittaItalianaNelRegistro()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        compilaItalia(w, QString::fromLatin1(cfBeta));
        QVERIFY(w->btnSalva->isEnabled());
        QVERIFY(w->salvaModulo());
        QCOMPARE(moduli(), 1);
        QCOMPARE(ditte(), 1);
        // In SQL a NULL joined with || makes the whole string NULL, so the two telephone columns,
        // left empty by this module, pass through IFNULL.
        QCOMPARE(scalar(db_, "SELECT ragSoc || '|' || prvIstat || '|' || comIstat || '|' || via || '|' || civico || '|' || cap || '|' || "
                             "IFNULL(prefTel, 'NULL') || '|' || IFNULL(telefono, 'NULL') FROM Ditte WHERE codFisc = ?",
                        {Value(cfBeta)}).toString(),
                 QStringLiteral("BETA SRL|15|146|VIA DANTE|7|20121|NULL|NULL"));
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));
        QVERIFY(!w->btnSalva->isEnabled());
        // A second save adds nothing.
        digita(w->cp->sltNome, QStringLiteral("BETA NUOVA SRL"));
        // The code is in the register by now: the save updates the module's name but leaves the
        // firm as first recorded, so the two tables differ on purpose from here on.
        QVERIFY(w->salvaModulo());
        QCOMPARE(ditte(), 1);
        QCOMPARE(scalar(db_, "SELECT ragSoc FROM Ditte").toString(), QStringLiteral("BETA SRL"));
        QCOMPARE(scalar(db_, "SELECT ragSoc FROM ModRif").toString(), QStringLiteral("BETA NUOVA SRL"));
        QCOMPARE(sm.boxes().size(), 0);
    }

    // Leaving the code field with a code known to the register fills the name, the municipality
    // and the address. Only the quantity is left to type, and saving adds no second firm.
    void dittaNotaPrecompila()
    {
        avvia();
        addDitta(db_, cfGamma, "GAMMA SPA", 72, 6, "VIA BARI", "3", "70121");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfGamma));
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("GAMMA SPA"));
        // The list's value joins province and municipality in one number: 72 * 1000 + 6 = 72006.
        QCOMPARE(w->cp->cmbCom->Value(), 72006);
        QCOMPARE(w->cp->sltProvincia->Text(), QStringLiteral("BA"));
        QCOMPARE(w->cp->sltVia->Text(), QStringLiteral("VIA BARI"));
        QCOMPARE(w->cp->sltCap->Text(), QStringLiteral("70121"));
        digita(w->qta.campi[0].slt, QStringLiteral("10"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(ditte(), 1);
        QCOMPARE(moduli(), 1);
    }

    // A firm of the register whose C.A.P. has a form the field refuses (written there by
    // another tool): the module filled from the register by its code judges it as typed.
    // It is not taken in: every road that would save (the button, the Yes of the closing
    // question by "Chiudi" or Esc) refuses it with the message and the focus on the
    // C.A.P., the second try as the first, and so does leaving the field; nothing is
    // written, never the C.A.P. refused. Changed to one of five, the same road saves it.
    // A C.A.P. of five from the register is saved at once.
    void capDalRegistro_data()
    {
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("strada");   // "salva", "chiudi" (Yes), "esc" (Yes)
        // Lengths of 3, 4 and 6 must be refused and 5 accepted; cap.size() == 5 is what selects
        // the expected outcome in the test.
        QTest::newRow("201, Salva modulo") << "201" << "salva";
        QTest::newRow("201, Chiudi e Si") << "201" << "chiudi";
        QTest::newRow("201, Esc e Si") << "201" << "esc";
        QTest::newRow("2012, Salva modulo") << "2012" << "salva";
        QTest::newRow("123456, Chiudi e Si") << "123456" << "chiudi";
        QTest::newRow("70121, Salva modulo") << "70121" << "salva";
        QTest::newRow("70121, Chiudi e Si") << "70121" << "chiudi";
        QTest::newRow("70121, Esc e Si") << "70121" << "esc";
    }
    void capDalRegistro()
    {
        QFETCH(QString, cap);
        QFETCH(QString, strada);
        const QString capErrato = QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.");
        const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
        avvia();
        exec(db_, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                 "VALUES (?, 'GAMMA SPA', 72, 6, 'VIA BARI', '3', ?)"),
             {Value(cfGamma), Value(cap)});
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        QPointer<DR_SP> p(w);
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfGamma));
        QCOMPARE(w->cp->sltCap->Text(), cap);
        digita(w->qta.campi[0].slt, QStringLiteral("10"));
        QCOMPARE(messaggi(), QStringList{});
        // Only closing puts a question first; the save button goes straight to the checks, so no
        // answer is queued for it.
        const bool chiede = strada != QLatin1String("salva");
        // One attempt along the chosen road. The Yes must be queued before the click or key, since
        // the question comes up while that is handled.
        auto percorri = [&] {
            if (chiede) sm.answer(vbYes);
            if (strada == QLatin1String("salva")) QTest::mouseClick(w->btnSalva, Qt::LeftButton);
            else if (strada == QLatin1String("chiudi")) QTest::mouseClick(w->btnChiudi, Qt::LeftButton);
            else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            pump();
        };
        // The boxes of one refused attempt: the question and then the error when closing, the
        // error alone when saving.
        const QStringList unGiro = chiede ? QStringList{domanda, capErrato} : QStringList{capErrato};
        percorri();
        // An accepted C.A.P. ends the test here. Closing destroys the window, which QTRY_VERIFY
        // waits for; the save button leaves it open.
        if (cap.size() == 5) {
            QCOMPARE(messaggi(), chiede ? QStringList{domanda} : QStringList{});
            QCOMPARE(moduli(), 1);
            QCOMPARE(scalar(db_, "SELECT cap FROM ModRif").toString(), cap);
            if (chiede) QTRY_VERIFY(!p);
            else QVERIFY(p);
            return;
        }
        // Holds every message so far and is compared whole, so a box too many fails as well. With
        // 201 and Chiudi the count goes 2, then 3 after Tab, 5 after the second attempt and 6
        // after the final question; with the save button it goes 1, 2, 3, 3.
        QStringList attesi = unGiro;
        QCOMPARE(messaggi(), attesi);
        // The same state is checked after the first refusal and after the second; the second pass
        // stops before it would try again.
        for (int giro = 0; giro < 2; ++giro) {
            QVERIFY(p);
            QVERIFY(w->isVisible());
            QVERIFY(w->btnSalva->isEnabled());
            QVERIFY(w->cp->sltCap->Testo()->hasFocus());
            QCOMPARE(w->cp->sltCap->Text(), cap);
            // The field still shows the refused text but gives a null value, so the wrong C.A.P.
            // cannot reach a row.
            QVERIFY(w->cp->sltCap->value().isNull());
            QCOMPARE(moduli(), 0);
            QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE cap = ?"), {Value(cap)}), 0);
            if (giro == 1) break;
            // Leaving the field refuses it, then the same road again.
            QTest::keyClick(w->cp->sltCap->Testo(), Qt::Key_Tab);
            pump();
            attesi << capErrato;
            QCOMPARE(messaggi(), attesi);
            QVERIFY(w->cp->sltCap->Testo()->hasFocus());
            percorri();
            attesi << unGiro;
            QCOMPARE(messaggi(), attesi);
        }
        // Changed by the user: the same road saves it.
        digita(w->cp->sltCap, QStringLiteral("70121"));
        QCOMPARE(messaggi(), attesi);
        // The typed C.A.P. is accepted, so this attempt adds at most the closing question and no
        // error.
        percorri();
        if (chiede) attesi << domanda;
        QCOMPARE(messaggi(), attesi);
        QCOMPARE(moduli(), 1);
        QCOMPARE(scalar(db_, "SELECT cap FROM ModRif").toString(), QStringLiteral("70121"));
        if (chiede) QTRY_VERIFY(!p);
        else QVERIFY(p);
        // The register keeps the firm as it was.
        QCOMPARE(scalar(db_, "SELECT cap FROM Ditte WHERE codFisc = ?", {Value(cfGamma)}).toString(), cap);
    }

    // A foreign module is saved without a code and without an address, and the firms register
    // stays empty.
    void esteroMaiNelRegistro()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        w->cp->optEstero->click();
        QVERIFY(w->cp->cmbNaz->isEnabled());
        QVERIFY(!w->cp->cmbCom->isEnabled());
        // In the order of the screen: the name, the quantity, the foreign side.
        digita(w->cp->sltNome, QStringLiteral("SOCIETE ABC"));
        digita(w->qta.campi[0].slt, QStringLiteral("1000"));
        digitaPaese(w->cp->cmbNaz, QStringLiteral("FRANCIA"));
        // The full 1000 delivered is accounted for on the foreign side; otherwise the 5 % rule
        // tried in cinquePerCento could refuse the save.
        digita(w->qta.campi[2].slt, QStringLiteral("1000"));
        QVERIFY(w->salvaModulo());
        // Province and municipality are stored as 0 and not as NULL, while the fields left empty
        // are NULL; the country chosen is stored as 250.
        QCOMPARE(scalar(db_, "SELECT IFNULL(codFisc, 'NULL') || '|' || prvIstat || '|' || comIstat || '|' || nazID || '|' || "
                             "IFNULL(via, 'NULL') || '|' || IFNULL(regCE, 'NULL') FROM ModRif").toString(),
                 QStringLiteral("NULL|0|0|250|NULL|NULL"));
        QCOMPARE(ditte(), 0);
    }

    void cinquePerCento_data()
    {
        // The five parts of the foreign side and the unit of each, 1 for kg and 2 for t. First
        // row: 3000 kg + 2 t + 1 t + 2000 kg + 1.5 t = 9500 kg, which is 95 % of 10 t and still
        // saves; with 1.499 t the sum is 9499 kg and it does not.
        QTest::addColumn<QList<double>>("parti");
        QTest::addColumn<QList<int>>("unita");
        QTest::addColumn<bool>("salva");
        // 10 t delivered.
        QTest::newRow("9500 kg") << QList<double>{3000, 2, 1, 2000, 1.5} << QList<int>{1, 2, 2, 1, 2} << true;
        QTest::newRow("9499 kg") << QList<double>{3000, 2, 1, 2000, 1.499} << QList<int>{1, 2, 2, 1, 2} << false;
        QTest::newRow("tutte 0") << QList<double>{0, 0, 0, 0, 0} << QList<int>{1, 1, 1, 1, 1} << false;
        QTest::newRow("10 t") << QList<double>{10, 0, 0, 0, 0} << QList<int>{2, 1, 1, 1, 1} << true;
    }
    void cinquePerCento()
    {
        QFETCH(QList<double>, parti);
        QFETCH(QList<int>, unita);
        QFETCH(bool, salva);
        avvia();
        // The fetched list is also called parti and hides the method, hence this->.
        QVERIFY(this->parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        w->cp->optEstero->click();
        digita(w->cp->sltNome, QStringLiteral("SOCIETE ABC"));
        digita(w->qta.campi[0].slt, QStringLiteral("10"));
        // The quantity was typed as 10, so choosing unit 2 makes it 10 t, or 10000 kg, the total
        // the parts are measured against.
        scegliUnita(w->qta.campi[0].kgt, 2);
        digitaPaese(w->cp->cmbNaz, QStringLiteral("GERMANIA"));
        for (int i = 0; i < 5; ++i) {
            // Field 0 is the total, so part i goes to field i + 1. The decimal point becomes a
            // comma, as the user types it: 1.499 is entered as 1,499.
            digita(w->qta.campi[size_t(i + 1)].slt, QString::number(parti[i]).replace('.', ','));
            scegliUnita(w->qta.campi[size_t(i + 1)].kgt, unita[i]);
        }
        QCOMPARE(w->salvaModulo(), salva);
        QCOMPARE(moduli(), salva ? 1 : 0);
        if (!salva) {
            // value(0) gives an empty string when there was no message, so a missing box fails the
            // comparison instead of reading past the end. Save staying enabled shows that the
            // refused entry is still pending.
            QCOMPARE(messaggi().value(0), DR_SP::messaggioEstero);
            QVERIFY(w->btnSalva->isEnabled());
        }
    }

    // Walks through the checks in their order: code, name, municipality, address, quantity. Each
    // step fills in what the last message asked for and expects the next message, so a change in
    // the order of the checks shows up here.
    void messaggiDiControllo()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        // Leaving the empty code is refused every time.
        digita(w->cp->sltCodFisc, QString());
        digita(w->cp->sltCodFisc, QString());
        QCOMPARE(messaggi(), QStringList(2, QStringLiteral("Attenzione, Codice fiscale richiesto.")));
        // Nothing but a quantity: the code is asked, and "Salva modulo" stays enabled.
        w->qta.campi[0].slt->setValue(Value(5));
        // setValue does not count as typing, so the change has to be reported by hand; without it
        // Save would not be expected to be enabled.
        w->segnaModifica();
        QVERIFY(w->btnSalva->isEnabled());
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, Codice fiscale richiesto."));
        QVERIFY(w->btnSalva->isEnabled());
        // A code typed then: the module's first, asked about by nothing ("Sì" could not have
        // saved a module without it); the quantity typed before it stays.
        const qsizetype prima = messaggi().size();
        // Only the messages after prima are looked at, since the list keeps those of the earlier
        // steps.
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        QCOMPARE(messaggi().mid(prima), QStringList{});
        QCOMPARE(w->cp->sltCodFisc->Text(), QString::fromLatin1(cfBeta));
        QCOMPARE(nullToCur(w->qta.campi[0].slt->value()), ::Currency::fromInt(5));
        w->qta.campi[0].slt->setValue(Value(5));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, campo nome o ragione sociale richiesto."));
        digita(w->cp->sltNome, QStringLiteral("BETA"));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, campo comune richiesto."));
        digitaComune(w->cp->cmbCom, QStringLiteral("ROMA"));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, campo indirizzo richiesto."));
        digita(w->cp->sltVia, QStringLiteral("VIA TEVERE"));
        // A quantity of 0 is treated like a missing one.
        w->qta.campi[0].slt->setValue(Value(0));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, quantità richiesta."));
        QCOMPARE(moduli(), 0);
        // Abroad: the country.
        w->cp->optEstero->click();
        digita(w->cp->sltNome, QStringLiteral("ABC"));
        w->qta.campi[0].slt->setValue(Value(5));
        // The code was not filled in again after the switch, and the message asks for the country:
        // abroad an empty code does not stop the save.
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, Paese estero richiesto."));
    }

    // A refused save must not lose the pending change. The code is emptied by setValue, which
    // avoids the refusal on leaving the field, so it is the save itself that finds it missing.
    void codiceVuotoLasciaSalvaAbilitato()
    {
        avvia();
        addDR(cfBeta, "BETA SRL");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        digita(w->cp->sltNome, QStringLiteral("BETA DUE"));
        QVERIFY(w->btnSalva->isEnabled());
        // The code emptied (the field refuses; the value is gone from the screen).
        w->cp->sltCodFisc->setValue(Value());
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, Codice fiscale richiesto."));
        QVERIFY(w->btnSalva->isEnabled());
        // Leaving still asks.
        sm.answer(vbCancel);
        // Cancel makes chiudi return false, and the question proves that the module still counts
        // as changed after the refused save.
        QVERIFY(!w->chiudi());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
    }

    // Two fields that are checked on leaving and keep the focus while their content is wrong. The
    // messages are counted, as looking at the last one could not tell a repeated refusal from an
    // old one.
    void capEQuotaRegCE()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        digita(w->cp->sltNome, QStringLiteral("BETA"));
        digitaComune(w->cp->cmbCom, QStringLiteral("ROMA"));
        digita(w->cp->sltVia, QStringLiteral("VIA ROMA"));
        digita(w->cp->sltCap, QStringLiteral("1234"));
        // Four digits: digita leaves the field once, which gives the first message; the Tab below
        // gives the second, and the correct C.A.P. adds none.
        QCOMPARE(messaggi().count(QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.")), 1);
        QVERIFY(w->cp->sltCap->Testo()->hasFocus());
        // Leaving again refuses it again: a refused value is never taken in.
        QTest::keyClick(w->cp->sltCap->Testo(), Qt::Key_Tab);
        pump();
        QCOMPARE(messaggi().count(QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.")), 2);
        QVERIFY(w->cp->sltCap->Testo()->hasFocus());
        // A right one goes on.
        digita(w->cp->sltCap, QStringLiteral("20121"));
        QCOMPARE(messaggi().count(QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.")), 2);
        QVERIFY(!w->cp->sltCap->Testo()->hasFocus());

        w->cp->optEstero->click();
        w->qta.campi[0].slt->setValue(Value(5));
        // One code that does not exist and one with an apostrophe, a character that ends a string
        // in SQL; both must be refused in the same way.
        for (const QString &codice : {QStringLiteral("ZZ999"), QStringLiteral("B1'0")}) {
            // Counted anew for each code: digita leaves the field once and Tab once more, so the
            // total goes from 0 to 2 and then from 2 to 4.
            const int prima = messaggi().count(QStringLiteral("Attenzione, Codice regolamento (CE) 1013/2006 errato."));
            digita(w->cp->sltRegCE, codice);
            QVERIFY(w->cp->sltRegCE->Testo()->hasFocus());
            QTest::keyClick(w->cp->sltRegCE->Testo(), Qt::Key_Tab);
            pump();
            // At every exit.
            QCOMPARE(messaggi().count(QStringLiteral("Attenzione, Codice regolamento (CE) 1013/2006 errato.")), prima + 2);
        }
        // A valid code lets the focus go, so the field does not hold the user after earlier
        // refusals.
        digita(w->cp->sltRegCE, QStringLiteral("B1010"));
        QVERIFY(!w->cp->sltRegCE->Testo()->hasFocus());
    }

    // Typing a code that another module of the sheet already has brings up a question. No drops
    // the typed code and goes to the module found, Yes starts a new one with that code. The window
    // opens on the GAMMA module, so BETA is the other one.
    void duplicato()
    {
        avvia();
        const int primo = addDR(cfBeta, "BETA SRL", 15, 146);
        addDR(cfGamma, "GAMMA SPA");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        // No: that module is shown.
        sm.answer(vbNo);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        // The text is built from the module found: 15/146 appears as MILANO (MI), and VIA ROMA 1
        // is the address addDR writes.
        QCOMPARE(messaggi().last(), QStringLiteral("Esiste già un modulo con questo codice fiscale\na MILANO (MI)\nin VIA ROMA 1\nvuoi inserirne uno di nuovo?"));
        QCOMPARE(w->idModulo(), primo);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 2"));
        // Yes: a new module with the same code.
        sm.answer(vbYes);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfGamma));
        // Id 0 means that the new module is not stored yet; the code typed is carried over to it.
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        QCOMPARE(w->cp->codFiscMostrato, QString::fromLatin1(cfGamma));
    }

    // The same question for a foreign module, with a wording of its own. Only the start and the
    // end of the text are compared; the lines between them are left open.
    void duplicatoEstero()
    {
        avvia();
        const int estero = addModulo(db_, rif_, 2, {{"codFisc", Value("FR77")}, {"ragSoc", Value("SOCIETE")}, {"nazID", Value(250)},
                                                    {"qtaMod", Value(::Currency::fromInt(5))}});
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        QVERIFY(w->cp->optEstero->isChecked());
        premi(w->btnNuovo);
        // A new module starts on the Italian side even after a foreign one, so the side has to be
        // chosen again before the code is typed.
        w->cp->optEstero->click();
        sm.answer(vbNo);
        digita(w->cp->sltCodFisc, QStringLiteral("FR77"));
        QVERIFY(messaggi().last().startsWith(QStringLiteral("Esiste già un modulo estero con questo codice fiscale,\n")));
        QVERIFY(messaggi().last().endsWith(QStringLiteral("\nvuoi inserirne uno di nuovo?")));
        QCOMPARE(w->idModulo(), estero);
        // The register is never read for a foreign code.
        QCOMPARE(ditte(), 0);
    }

    // Three modules are deleted one by one, to try the three cases of where the window goes next:
    // one follows, only a previous one is left, none is left.
    void eliminaRiposiziona()
    {
        avvia();
        const int a = addDR(cfBeta, "A");
        const int b = addDR(cfGamma, "B");
        const int c = addDR(cfAcme, "C");
        Q_UNUSED(a);
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        // The position counts from 0 while the label counts from 1, so 1 is the second module.
        QVERIFY(w->sposta(1));
        QCOMPARE(w->idModulo(), b);
        sm.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(messaggi().last(), QStringLiteral("Elimino modulo corrente,\nsei sicuro?"));
        // The one that followed, at the same position.
        QCOMPARE(w->idModulo(), c);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        // The last one: the previous.
        sm.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(w->idModulo(), a);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));
        // The only one, with pending changes: a new module, unasked, nothing written.
        digita(w->cp->sltNome, QStringLiteral("CAMBIATO"));
        QVERIFY(w->btnSalva->isEnabled());
        const int prima = sm.boxes().size();
        sm.answer(vbYes);
        w->eliminaModulo();
        // Exactly one more box, the request to confirm: the unsaved name is not asked about, as
        // its module is going away.
        QCOMPARE(sm.boxes().size(), prima + 1);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(w->cp->optItalia->isChecked());
        QCOMPARE(moduli(), 0);
    }

    // The table whose write is made to fail. A new Italian module writes to both, so the fault is
    // tried on each of the two.
    void scritturaFallitaNienteAMeta_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::newRow("modulo") << "ModRif";
        QTest::newRow("registro") << "Ditte";
    }
    // The module and its firm are saved together or not at all. With the fault on Ditte the
    // module's own row must not remain either, which is why the count stays at the one module that
    // was there before.
    void scritturaFallitaNienteAMeta()
    {
        QFETCH(QString, tabella);
        avvia();
        const int esistente = addDR(cfGamma, "GAMMA SPA");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        QCOMPARE(w->idModulo(), esistente);
        premi(w->btnNuovo);
        compilaItalia(w, QString::fromLatin1(cfBeta));
        // Set only after the form is filled in, so that the save is the first write to meet it.
        guasto(db_, tabella);
        QVERIFY(!w->salvaModulo());
        // The error box, the changed flag kept, nothing written, navigator and id as they were.
        QVERIFY(sm.boxes().last().icon == vbCritical);
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(moduli(), 1);
        QCOMPARE(ditte(), 0);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        QCOMPARE(w->nav->Max(), 1);
        // The records in memory are checked as well as the table: a row added there before the
        // failure would leave the navigator counting a module that does not exist.
        QCOMPARE(w->rs().RecordCount(), 1);
        // Once the fault is gone the same entry saves, and the register gets its row.
        togliGuasto(db_);
        QVERIFY(w->salvaModulo());
        QCOMPARE(moduli(), 2);
        QCOMPARE(ditte(), 1);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        // Going back to the first position shows that the failed attempt did not disturb the order
        // of the modules.
        QVERIFY(w->sposta(0));
        QCOMPARE(w->idModulo(), esistente);
    }

    // The same for a module already stored, which is saved by an UPDATE, so that is the statement
    // made to fail.
    void aggiornamentoFallito()
    {
        avvia();
        const int id = addDR(cfGamma, "GAMMA SPA");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        digita(w->cp->sltNome, QStringLiteral("GAMMA DUE"));
        guasto(db_, QStringLiteral("ModRif"), QStringLiteral("1"), QStringLiteral("UPDATE"));
        QVERIFY(!w->salvaModulo());
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(scalar(db_, "SELECT ragSoc FROM ModRif").toString(), QStringLiteral("GAMMA SPA"));
        // The record in memory must keep the old name too; otherwise the window would take the
        // change as saved while the database lacks it.
        QCOMPARE(w->rs().field("ragSoc").toString(), QStringLiteral("GAMMA SPA"));
    }

    // Yes to the closing question means closing only if the save succeeds. The municipality is
    // missing here, so the check refuses and the window stays open with the entry.
    void escConModificheSiControlloFallito()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        mostra(w);
        QPointer<DR_SP> p(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        digita(w->cp->sltNome, QStringLiteral("BETA"));
        digita(w->qta.campi[0].slt, QStringLiteral("5"));
        QVERIFY(w->btnSalva->isEnabled());
        sm.answer(vbYes);
        // Sent to the widget with the focus, as a user would press it, so the field has to let the
        // key through to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QVERIFY(p);
        QVERIFY(p->isVisible());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, campo comune richiesto."));
        // No closes without saving.
        sm.answer(vbNo);
        // After No the window closes although the entry is incomplete: the checks belong to saving
        // only.
        QVERIFY(w->chiudi());
        pump();
        QVERIFY(!p);
        QCOMPARE(moduli(), 0);
        QCOMPARE(formAttivo, 0);
    }

    // With one module there is nothing to choose from, so the list is refused; with three it opens
    // and the choice moves the window.
    void listaModuli()
    {
        avvia();
        addDR(cfBeta, "A");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        w->apriLista();
        QCOMPARE(messaggi().last(), QStringLiteral("Lista non disponibile."));
        const int b = addDR(cfGamma, "B");
        const int c = addDR(cfAcme, "C");
        // The open window has loaded its modules already, so the two rows just added need a new
        // start and a new window; w points to the old one until it is assigned again.
        tearDown();
        setUpCase();
        QVERIFY(parti());
        w = apri<DR_SP>();
        QCOMPARE(w->idModulo(), c);
        // The prepared choice of 2 lands on b, shown as "Modulo 2 di 3".
        rispondiModuli(2);
        digita(w->cp->sltNome, QStringLiteral("C2"));
        // The list first, then the question.
        sm.answer(vbNo);
        w->apriLista();
        QCOMPARE(aperture("Moduli"), 1);
        QCOMPARE(w->idModulo(), b);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 3"));
        // No dropped the name C2, so the move to the chosen module has written nothing.
        QCOMPARE(scalar(db_, "SELECT ragSoc FROM ModRif WHERE mrID = ?", {Value(c)}).toString(), QStringLiteral("C"));
    }

    // On a low window the two sides share one place and only the chosen one is shown; the
    // quantities move below the Italian panel or above the foreign one. A little more height and
    // both panels stay visible.
    void layoutCorto()
    {
        avvia();
        QVERIFY(parti());
        ScriptedMessages sm;
        // A static value read when the module is built without a dock, so it has to be set before
        // apri<DR_SP>(). At 520 the short layout is used, at 535 the full one.
        moduleFrame::dimensioneSenzaDock = QSize(1000, 520);
        auto *w = apri<DR_SP>();
        QVERIFY(w->corta());
        QVERIFY(w->cp->pannelloItalia->isVisible());
        QVERIFY(!w->cp->pannelloEstero->isVisible());
        QVERIFY(w->sllQuantita->y() > w->cp->pannelloItalia->y());
        w->cp->optEstero->click();
        QVERIFY(!w->cp->pannelloItalia->isVisible());
        QVERIFY(w->cp->pannelloEstero->isVisible());
        QVERIFY(w->sllQuantita->y() < w->cp->pannelloEstero->y());
        // Abroad, the quantities take the place the Italian panel had, so no gap is left where it
        // was hidden.
        QCOMPARE(w->sllQuantita->y(), w->cp->pannelloItalia->y());
        if (!qEnvironmentVariable("QUB_SCREENSHOTS").isEmpty())
            w->grab().save(qEnvironmentVariable("QUB_SCREENSHOTS") + QStringLiteral("/DR_corto.png"));
        tearDown();
        setUpCase();
        QVERIFY(parti());
        // Set again after the new setUpCase and before the window is opened, in the same order as
        // the first time.
        moduleFrame::dimensioneSenzaDock = QSize(1000, 535);
        w = apri<DR_SP>();
        QVERIFY(!w->corta());
        // In the full layout choosing the foreign side hides neither panel.
        w->cp->optEstero->click();
        QVERIFY(w->cp->pannelloItalia->isVisible());
        QVERIFY(w->cp->pannelloEstero->isVisible());
    }
};

// Each slot under "private slots" is run as a test, apart from init, cleanup and the _data
// functions, which QtTest calls around them.
QTEST_MAIN(TestModDR)
#include "tst_moddr.moc"
