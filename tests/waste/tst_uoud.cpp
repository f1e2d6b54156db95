// The module window UO/UD of the intermediation sheet: the kind from formAttivo, the
// texts of each kind, the hidden postcode, the quantity asked at the save only, the
// foreign counterpart, the short layout, the list and the delete of the only module.
#include <QtTest>
#include <QRadioButton>
#include "modTest.h"
#include "modUOUD.h"
#include "counterpart.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "slxForm.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "msgservice.h"

using namespace modtest;

// Drives the window of the UO and UD modules through typing, clicks and direct calls, then reads
// the database to see what was really stored. Each test that opens a window first calls parti(),
// which builds the database, a declaration and one sheet, and sets the globals that tell the
// window its sheet and kind. Rows that must exist beforehand are inserted before apri(), because
// the window chooses its starting module when it opens. ScriptedMessages stands in for the user at
// the message boxes, and messaggi() gives back the texts shown. QtTest runs init() and cleanup()
// around each data row, so the rows don't share a window.
class TestUOUD : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Refilled by each parti() call along with the two keys below, so none of the three means
    // anything before it. The table helpers read db_ and int_ directly.
    QString db_;
    int sa1_ = 0, int_ = 0;

    // Returns a bool instead of checking by itself, because a failing QVERIFY leaves just the
    // function it stands in. The tests wrap the call in their own QVERIFY, so a failed start ends
    // the test before a window is opened.
    bool parti(int codice)
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        int_ = int(insert(db_, QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) "
                                              "VALUES (?, '170504', -1, 50000, 1)"),
                          {Value(sa1_)}));
        if (!start(dir_.path(), db_, sa1_, 0, QString())) return false;
        // These two globals are the window's input and must be set before apri(): IntID selects
        // the sheet whose modules are loaded, formAttivo the kind. With 12 the window works on
        // rows with tipoMod 2, with 11 on rows with tipoMod 1.
        qub->IntID = int_;
        formAttivo = codice;
        return true;
    }
    // Writes a module straight into the table, bypassing the window's checks and the register of
    // firms. It returns the new miID. The row is a complete Italian one, with nazID 0 and a
    // quantity above zero, so a test can change one field and save without first filling in the
    // others.
    int addMod(int tipo, const QString &cf, const QString &nome, double qta = 10)
    {
        return int(insert(db_, QStringLiteral("INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, "
                                              "cap, nazID, qtaMod, umiMod) VALUES (?, ?, ?, ?, 58, 91, 'VIA ROMA', '1', '00118', 0, ?, 1)"),
                       {Value(int_), Value(tipo), Value(cf), Value(nome), Value(::Currency::fromDouble(qta))}));
    }
    // Counts within the current sheet and one kind, so a row saved under the wrong kind or the
    // wrong sheet shows up as a missing one.
    int moduli(int tipo)
    {
        return conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModInt WHERE IntID = ? AND tipoMod = ?"), {Value(int_), Value(tipo)});
    }
    // The column name is put into the text of the query because SQL can't bind an identifier; the
    // id is bound as usual. The name must therefore be a literal written in the test.
    Value col(const QString &c, int id)
    {
        return scalar(db_, QStringLiteral("SELECT %1 FROM ModInt WHERE miID = ?").arg(c), {Value(id)});
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void kindFromFormAttivo_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("tipo");
        QTest::newRow("11 UO") << 11 << 1;
        QTest::newRow("12 UD") << 12 << 2;
        // Only 12 gives the UD kind. Codes that belong to neither kind, such as 0 and 81, fall
        // back to 1, so the function has an answer for whatever formAttivo holds.
        QTest::newRow("0 UO") << 0 << 1;
        QTest::newRow("81 UO") << 81 << 1;
    }
    void kindFromFormAttivo()
    {
        QFETCH(int, codice);
        QFETCH(int, tipo);
        QCOMPARE(UO_UD::tipoDaCodice(codice), tipo);
    }

    void texts_data()
    {
        // The order of the texts matters: texts() reads them by position, from the window title at
        // 0 to the title of the list at 7. A text added in the middle shifts the checks after it.
        QTest::addColumn<int>("codice");
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<int>("help");
        QTest::newRow("UO") << 11
                            << QStringList{"Modulo UO", "Modulo UO - Elenco Unità Locali di origine del rifiuto",
                                           "Unità locale di origine", "Indirizzo (se di origine nazionale)",
                                           "Paese estero (se di origine non nazionale)", "Origine del rifiuto:",
                                           "Quantità acquisita nell'anno:", "Lista dei moduli UO"}
                            << 17;
        QTest::newRow("UD") << 12
                            << QStringList{"Modulo UD", "Modulo UD - Elenco unità locali di destinazione del rifiuto",
                                           "Unità locale di destinazione", "Indirizzo (se di destinazione nazionale)",
                                           "Paese estero (se di destinazione non nazionale)", "Destinazione del rifiuto:",
                                           "Quantità ceduta nell'anno:", "Lista dei moduli UD"}
                            << 18;
    }
    // A sheet without modules opens a new module on "Italia" with the kind's texts; the
    // window lists only the rows of its kind.
    void texts()
    {
        QFETCH(int, codice);
        QFETCH(QStringList, testi);
        QFETCH(int, help);
        QVERIFY(parti(codice));
        // Rows of the other kind only: the window starts on a new module.
        addMod(codice == 12 ? 1 : 2, cfBeta, "ALTRO TIPO");
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        QCOMPARE(w->windowTitle(), testi[0]);
        QCOMPARE(w->sllTitolo->Caption(), testi[1]);
        QCOMPARE(w->cp->pannelloSoggetto->Caption(), testi[2]);
        QCOMPARE(w->cp->pannelloItalia->Caption(), testi[3]);
        QCOMPARE(w->cp->pannelloEstero->Caption(), testi[4]);
        QCOMPARE(w->cp->lblLati->Caption(), testi[5]);
        QCOMPARE(w->qta.campi[0].etichetta->Caption(), testi[6]);
        QCOMPARE(w->descrittore().titoloLista, testi[7]);
        QCOMPARE(w->HelpContextID, help);
        // An id of 0 marks a module not yet saved. The row of the other kind is in the same sheet,
        // so a window that forgot to filter by tipoMod would open on it and show its id here.
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        QVERIFY(w->cp->optItalia->isChecked());
        QVERIFY(w->cp->sltCodFisc->Text().isEmpty());
        // No Reg. (CE) code, a hidden and disabled postcode.
        QVERIFY(!w->cp->sltRegCE);
        // The pointer is checked first because QVERIFY returns on failure, which keeps the next
        // lines from using a null one. isHidden() looks at the field's own state, while a false
        // isVisible() could also come from a hidden parent.
        QVERIFY(w->cp->sltCap);
        QVERIFY(w->cp->sltCap->isHidden());
        QVERIFY(!w->cp->sltCap->isEnabled());
        QVERIFY(sm.boxes().isEmpty());
    }

    void lastModuleShownOfItsKind()
    {
        QVERIFY(parti(12));
        addMod(2, cfBeta, "PRIMO");
        const int ultimo = addMod(2, cfGamma, "SECONDO");
        // Inserted last and in the same sheet, but of the other kind. If the kind were ignored,
        // the window would open on this row and the label would count three modules instead of
        // two.
        addMod(1, cfAcme, "UO NON MOSTRATO");
        auto *w = apri<UO_UD>();
        QCOMPARE(w->idModulo(), ultimo);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("SECONDO"));
    }

    // A UD module typed as the user does: tipoMod 2, the sheet's IntID, the hidden
    // postcode of the municipality stored, the new firm added to the register.
    void savedItalianModule()
    {
        QVERIFY(parti(12));
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        digita(w->cp->sltNome, QStringLiteral("BETA SRL"));
        digitaComune(w->cp->cmbCom, QStringLiteral("MILANO"));
        const QString capMilano = w->cp->cmbCom->cap();
        // Without this check the comparison below would also pass with both postcodes empty, and
        // would prove nothing.
        QVERIFY(!capMilano.isEmpty());
        QCOMPARE(w->cp->sltCap->Text(), capMilano);
        digita(w->cp->sltVia, QStringLiteral("VIA DANTE"));
        digita(w->cp->sltCivico, QStringLiteral("7"));
        // Quantity 0 left: nothing said until the save.
        vai(w->qta.campi[0].slt);
        vai(w->cp->sltNome);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(messaggi().join('|')));
        // The save is refused as a whole: one message, the focus brought to the quantity, and no
        // row written. The zero was left in the field by the two focus moves above, which raised
        // no message.
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Attenzione, quantità richiesta.")});
        // Lets pending events run, so that a queued change of focus has taken place before it is
        // read.
        QCoreApplication::processEvents();
        // The focus may be on the field itself or on a widget inside it. isAncestorOf() is false
        // for the widget itself, hence the second comparison.
        QVERIFY(w->qta.campi[0].slt->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == w->qta.campi[0].slt);
        QCOMPARE(moduli(2), 0);
        digita(w->qta.campi[0].slt, QStringLiteral("250"));
        scegliUnita(w->qta.campi[0].kgt, 2);
        QVERIFY(w->salvaModulo());
        QCOMPARE(moduli(2), 1);
        const int id = w->idModulo();
        QVERIFY(id > 0);
        QCOMPARE(col("tipoMod", id).toLong(), 2);
        QCOMPARE(col("IntID", id).toLong(), int_);
        QCOMPARE(col("cap", id).toString(), capMilano);
        QCOMPARE(col("codFisc", id).toString(), QString::fromLatin1(cfBeta));
        QCOMPARE(col("qtaMod", id).toDouble(), 250.0);
        QCOMPARE(col("umiMod", id).toLong(), 2);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));
        // The register: one row with code, name, municipality, address, number, postcode.
        QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM Ditte WHERE codFisc = ? AND ragSoc = 'BETA SRL' AND via = 'VIA DANTE' "
                                           "AND civico = '7' AND cap = ? AND prvIstat = ? AND comIstat = ?"),
                       {Value(cfBeta), Value(capMilano), col("prvIstat", id), col("comIstat", id)}),
                 1);
    }

    // The hidden postcode is never typed: one of the register in a form the field
    // refuses gives way to the municipality's own; one of five is taken as it is.
    void hiddenPostcodeFromTheRegister_data()
    {
        QTest::addColumn<QString>("cap");
        QTest::addColumn<bool>("delComune");
        // "201" has three digits, so the municipality's postcode is stored in its place. "70100"
        // has five and is stored unchanged, even though it differs from the municipality's.
        QTest::newRow("201") << "201" << true;
        QTest::newRow("70100") << "70100" << false;
    }
    void hiddenPostcodeFromTheRegister()
    {
        QFETCH(QString, cap);
        QFETCH(bool, delComune);
        QVERIFY(parti(11));
        // The firm must be in the register before its code is typed: entering the code is what
        // fills in the name, address and municipality, and the test types none of them.
        exec(db_, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                 "VALUES (?, 'GAMMA SPA', 72, 6, 'VIA BARI', '3', ?)"),
             {Value(cfGamma), Value(cap)});
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfGamma));
        const QString capComune = w->cp->cmbCom->cap();
        // The two postcodes must differ, or the "70100" row couldn't tell which of them was
        // stored.
        QVERIFY(!capComune.isEmpty() && capComune != QStringLiteral("70100"));
        digita(w->qta.campi[0].slt, QStringLiteral("10"));
        // Saves through the button and not with salvaModulo(), so the typing must also have
        // enabled it: a click on a disabled button does nothing and the count below would stay 0.
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        pump();
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(messaggi().join('|')));
        QCOMPARE(moduli(1), 1);
        QCOMPARE(col("cap", w->idModulo()).toString(), delComune ? capComune : cap);
    }

    void foreignModuleStoresNameAndCountryOnly()
    {
        QVERIFY(parti(11));
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        mostra(w);
        w->cp->optEstero->click();
        QCoreApplication::processEvents();
        digita(w->cp->sltNome, QStringLiteral("SOCIETE ABC"));
        digitaPaese(w->cp->cmbNaz, QStringLiteral("FRANCIA"));
        digita(w->qta.campi[0].slt, QStringLiteral("3"));
        QVERIFY2(w->salvaModulo(), qPrintable(messaggi().join('|')));
        const int id = w->idModulo();
        // The missing code must be stored as NULL, not as an empty text. The checks on street and
        // postcode are looser and read the value as text.
        QVERIFY(col("codFisc", id).isNull());
        QCOMPARE(col("prvIstat", id).toLong(), 0);
        QCOMPARE(col("comIstat", id).toLong(), 0);
        QVERIFY(col("via", id).toString().isEmpty());
        QVERIFY(col("cap", id).toString().isEmpty());
        QVERIFY(col("nazID", id).toLong() > 0);
        QCOMPARE(col("tipoMod", id).toLong(), 1);
        // A foreign counterpart is not added to the register, unlike the Italian firm in
        // savedItalianModule().
        QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM Ditte WHERE ragSoc = 'SOCIETE ABC'")), 0);
    }

    void esteroOnSavedModule_data()
    {
        QTest::addColumn<int>("altezza");
        QTest::addColumn<bool>("corta");
        QTest::newRow("below 6060") << 380 << true;
        // The row names count fifteen units to a pixel: 404 x 15 = 6060, while 380 x 15 = 5700.
        // The limit itself already gets the full layout, and only a smaller height gets the short
        // one.
        QTest::newRow("at 6060") << 404 << false;
        QTest::newRow("tall") << 600 << false;
    }
    void esteroOnSavedModule()
    {
        QFETCH(int, altezza);
        QFETCH(bool, corta);
        QVERIFY(parti(11));
        addMod(1, cfBeta, "BETA");
        // A static member, so the height can be set before the window exists and is in force when
        // apri() lays it out.
        moduleFrame::dimensioneSenzaDock = QSize(1000, altezza);
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        QCOMPARE(w->corta(), corta);
        QVERIFY(w->cp->pannelloItalia->isVisible());
        // The full layout shows both panels at once. The short one has room for the panel of the
        // chosen option alone, so the click below swaps them.
        QCOMPARE(w->cp->pannelloEstero->isVisible(), !corta);
        QVERIFY(!w->btnSalva->isEnabled());
        w->cp->optEstero->click();
        QCoreApplication::processEvents();
        // Choosing the other option counts as a change to the saved module and enables the save.
        // It also empties the Italian address, so no street, postcode or municipality is left
        // behind in the foreign module.
        QVERIFY(w->btnSalva->isEnabled());
        QVERIFY(w->cp->sltVia->Text().isEmpty());
        QVERIFY(w->cp->sltCap->Text().isEmpty());
        QCOMPARE(w->cp->cmbCom->Value(), 0);
        QCOMPARE(w->cp->pannelloItalia->isVisible(), !corta);
        QVERIFY(w->cp->pannelloEstero->isVisible());
        // In the short layout the foreign panel takes the very place of the Italian one instead of
        // staying below a gap.
        if (corta) QCOMPARE(w->cp->pannelloEstero->y(), w->cp->pannelloItalia->y());
        // The quantity stays below what is shown.
        QVERIFY(w->sllQuantita->y() >= w->cp->pannelloEstero->y() + w->cp->pannelloEstero->height());
    }

    void oneModuleListAndDeleteWithPendingChanges()
    {
        QVERIFY(parti(12));
        const int id = addMod(2, cfBeta, "BETA");
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        mostra(w);
        w->apriLista();
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Lista non disponibile.")});
        digita(w->cp->sltNome, QStringLiteral("BETA CAMBIATA"));
        QVERIFY(w->btnSalva->isEnabled());
        // The answer has to be ready before the call, since the question is put and answered
        // inside eliminaModulo(). With No the row stays in the table.
        sm.answer(vbNo);
        w->eliminaModulo();
        QCOMPARE(messaggi().last(), QStringLiteral("Elimino modulo corrente,\nsei sicuro?"));
        QCOMPARE(moduli(2), 1);
        sm.answer(vbYes);
        // Taken just before the second delete, so the difference counts the boxes of that call
        // alone. A question about saving the changed name would make it two.
        const int prima = messaggi().size();
        w->eliminaModulo();
        // Only the delete question: nothing asked after it, nothing written back.
        QCOMPARE(messaggi().size(), prima + 1);
        QCOMPARE(moduli(2), 0);
        QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModInt WHERE miID = ?"), {Value(id)}), 0);
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(w->cp->optItalia->isChecked());
        QVERIFY(w->cp->sltCodFisc->Text().isEmpty());
        QVERIFY(!w->btnSalva->isEnabled());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        // Counts the whole table without a filter: a module written back under a new id, another
        // kind or another sheet would be found too.
        QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModInt")), 0);
    }

    void failedWriteIsARefusedSave()
    {
        QVERIFY(parti(11));
        addMod(1, cfBeta, "BETA");
        // The fault is set on UPDATE because the window opens on an existing row, and saving that
        // one updates it instead of inserting.
        guasto(db_, QStringLiteral("ModInt"), QStringLiteral("1"), QStringLiteral("UPDATE"));
        ScriptedMessages sm;
        auto *w = apri<UO_UD>();
        mostra(w);
        digita(w->cp->sltNome, QStringLiteral("BETA NUOVA"));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(sm.boxes().size(), 1);
        // The button stays enabled because the change is still unsaved; the user can try again
        // without retyping. The row keeps its old name.
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModInt WHERE ragSoc = 'BETA'")), 1);
        togliGuasto(db_);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestUOUD)
#include "tst_uoud.moc"
