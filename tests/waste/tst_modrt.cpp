// Module RT of the waste sheet: opening and order, the three origins, the private
// modules per municipality, the panels by waste code, the foreign 5 % rule when the
// sheet records recovery or disposal, checks, save and the register.
#include <QtTest>
#include <QComboBox>
#include <QRadioButton>
#include "modTest.h"
#include "modRT.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"

using namespace modtest;

// Drives the RT_SP window over a scratch database and checks what it shows, asks and stores.
// prepara() writes the database, a declaration and a sheet with a waste code; modules that must
// exist at opening are added next, then parti() starts the program and apri<RT_SP>() gives the
// window. The ids and the code live in fields shared by these helpers, so prepara() has to come
// first. Tests that expect questions queue the answers in a ScriptedMessages before the action
// that asks, then compare the texts in messaggi(). Stored results are read back from ModRif with
// SQL, independently of the widgets.
class TestModRT : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Set by prepara() from makeDb() and passed to the helpers that add or query rows; empty
    // before that.
    QString db_;
    // Ids of the declaration and the sheet, 0 until prepara() fills them. Modules added before
    // that would hang on sheet 0 and would not be counted by moduli() afterwards.
    int sa1_ = 0, rif_ = 0;
    // Kept so that parti() starts the program with the same waste code the sheet was stored with.
    QString codice_;

    // The order matters: the declaration needs the database, and the sheet needs the declaration's
    // id.
    void prepara(const QString &codice = QStringLiteral("170504"))
    {
        codice_ = codice;
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        rif_ = addSheet(db_, sa1_, codice);
    }
    // A recup of 0 means the sheet records no recovery: the panels by waste code stay hidden and
    // the treatment quantities for a foreign origin stay disabled. Tests of those parts must pass
    // a positive value.
    bool parti(double recup = 0) { return start(dir_.path(), db_, sa1_, rif_, codice_, recup); }
    // Counts in the database, so a module typed but not saved is not included. The tipoMod 1 here
    // must match the type passed by addPrivati() and addItalia().
    int moduli() { return conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE rifID = ? AND tipoMod = 1"), {Value(rif_)}); }
    // Adds a private module as stored: no fiscal code, and "<comune> (<sigla>)" in ragSoc. The
    // flag defaults to -1, the value the window itself writes; a test can pass another one.
    int addPrivati(int prv, int com, const QString &nome, Value privati = Value(-1))
    {
        return addModulo(db_, rif_, 1,
                         {{"Privati", privati}, {"ragSoc", Value(nome)}, {"prvIstat", Value(prv)}, {"comIstat", Value(com)},
                          {"qtaMod", Value(::Currency::fromInt(100))}});
    }
    // Privati 0 makes this a firm instead of a private module. The municipality is fixed at 58/91,
    // Rome, the same one the tests give to addPrivati().
    int addItalia(const QString &cf, const QString &nome)
    {
        return addModulo(db_, rif_, 1,
                         {{"Privati", Value(0)}, {"codFisc", Value(cf)}, {"ragSoc", Value(nome)}, {"prvIstat", Value(58)},
                          {"comIstat", Value(91)}, {"via", Value("VIA ROMA")}, {"qtaMod", Value(::Currency::fromInt(100))}});
    }

private slots:
    // Runs before each data row as well as each plain test. A failed QVERIFY here makes Qt Test
    // skip the test function that follows.
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    // Qt Test calls this even when a check has returned early from the test, so the tests need no
    // closing steps of their own.
    void cleanup() { tearDown(); }

    void pannelli_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<double>("recup");
        QTest::addColumn<bool>("urbano");
        QTest::addColumn<bool>("pile");
        QTest::newRow("191204") << "191204" << 1.0 << true << false;
        QTest::newRow("190503") << "190503" << 1.0 << true << false;
        // Half a unit is enough to show the panel: the rule is "more than zero", and a recup cut
        // to a whole number would fail this row.
        QTest::newRow("190501") << "190501" << 0.5 << true << false;
        QTest::newRow("160601") << "160601" << 1.0 << false << true;
        QTest::newRow("200134") << "200134" << 1.0 << false << true;
        QTest::newRow("200133") << "200133" << 1.0 << false << true;
        // 160600 and 160606 lie close to the battery code 160601 and must show neither panel, so a
        // test on the first four digits alone would not do.
        QTest::newRow("160600") << "160600" << 1.0 << false << false;
        QTest::newRow("160606") << "160606" << 1.0 << false << false;
        // The codes that show a panel above show none once recup is 0: code and recovery are both
        // required.
        QTest::newRow("191204 senza recupero") << "191204" << 0.0 << false << false;
        QTest::newRow("160601 senza recupero") << "160601" << 0.0 << false << false;
    }
    void pannelli()
    {
        QFETCH(QString, codice);
        QFETCH(double, recup);
        QFETCH(bool, urbano);
        QFETCH(bool, pile);
        // The static rules are checked first, with no window, so a failure here points at the rule
        // and one further down at the window that applies it.
        QCOMPARE(RT_SP::pannelloUrbano(codice, ::Currency::fromDouble(recup)), urbano);
        QCOMPARE(RT_SP::pannelloPile(codice, ::Currency::fromDouble(recup)), pile);
        // And on screen.
        prepara(codice);
        QVERIFY(parti(recup));
        auto *w = apri<RT_SP>();
        // isVisible() is true only when the window itself is shown too, so the rows expecting true
        // also depend on apri() having shown it.
        QCOMPARE(w->sllUrbano->isVisible(), urbano);
        QCOMPARE(w->sllPile->isVisible(), pile);
    }

    void apreNuovoSuItalia()
    {
        prepara();
        QVERIFY(parti());
        auto *w = apri<RT_SP>();
        QCOMPARE(w->nav->labelText(), QStringLiteral("Nuovo modulo"));
        QVERIFY(w->cp->optItalia->isChecked());
        QVERIFY(w->cp->optPrivati->isEnabled() && w->cp->optEstero->isEnabled());
        // On an empty new module nothing is typed, so there is nothing to save, and nothing
        // stored, so there is nothing to delete.
        QVERIFY(!w->btnSalva->isEnabled() && !w->btnNuovo->isEnabled() && !w->btnElimina->isEnabled());
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo RT - Rifiuti ricevuti da terzi"));
    }

    // The layout of each origin, chosen with the mouse on a new module: which controls
    // take input, and which of the two site panels shows.
    void layoutDelleOrigini_data()
    {
        QTest::addColumn<QString>("origine");
        // Taking input: fiscal code, name, municipality, province, address, civic number,
        // postcode, Reg. (CE) code and its list, country, treatment quantities, firms
        // register, module list.
        QTest::addColumn<QList<bool>>("aperti");
        // The thirteen flags follow the order of the controlli list in the test and must change
        // together with it. Position 10, the treatment quantities, is also read on its own there.
        // For private origin only the municipality (2) and the module list (12) stay open.
        QTest::newRow("Privati") << "optPrivati"
                                 << QList<bool>{false, false, true, false, false, false, false, false, false, false, false, false, true};
        QTest::newRow("Estero") << "optEstero"
                                << QList<bool>{true, true, false, false, false, false, false, true, true, true, true, false, true};
        QTest::newRow("Italia") << "optItalia"
                                << QList<bool>{true, true, true, true, true, true, true, false, false, false, false, true, true};
    }
    void layoutDelleOrigini()
    {
        QFETCH(QString, origine);
        QFETCH(QList<bool>, aperti);
        prepara();
        // Recovery has to be positive, otherwise the treatment quantities would be disabled for
        // "Estero" too and its row would fail.
        QVERIFY(parti(1));
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        mostra(w);
        // "Italia" is the side the window opens on: it is reached from "Estero".
        if (origine == QLatin1String("optItalia")) {
            // The click lands near the left edge, on the round indicator, because a radio button
            // ignores clicks on the blank space to the right of its text. Going through "Estero"
            // makes the later click on "Italia" a real change; on a button already checked it
            // would toggle nothing.
            QTest::mouseClick(w->cp->optEstero, Qt::LeftButton, {}, QPoint(6, w->cp->optEstero->height() / 2));
            QVERIFY(w->cp->optEstero->isChecked());
        }
        // The data row holds the button's object name, so renaming the object breaks the lookup;
        // the check below stops the test before a null pointer is used.
        auto *opzione = w->findChild<QRadioButton *>(origine);
        QVERIFY(opzione);
        QTest::mouseClick(opzione, Qt::LeftButton, {}, QPoint(6, opzione->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(opzione->isChecked());
        QVERIFY(sm.boxes().isEmpty());
        const QList<QWidget *> controlli{w->cp->sltCodFisc, w->cp->sltNome, w->cp->cmbCom, w->cp->sltProvincia, w->cp->sltVia,
                                         w->cp->sltCivico, w->cp->sltCap, w->cp->sltRegCE, w->cp->btnRegCE, w->cp->cmbNaz,
                                         w->qta.campi[1].slt, w->cp->btnDitte, w->btnLista};
        // One flag per control, by position; the message names the control, since the index alone
        // would say little.
        for (int i = 0; i < controlli.size(); ++i)
            QVERIFY2(controlli[i]->isEnabled() == aperti[i], qPrintable(controlli[i]->objectName()));
        // Starts at 1 because field 0 is the quantity of the module itself, which is not a
        // treatment quantity. The list above samples only field 1; here the others must follow the
        // same flag.
        for (size_t i = 1; i < w->qta.campi.size(); ++i) QCOMPARE(w->qta.campi[i].slt->isEnabled(), aperti[10]);
        // The province shows, never typed.
        QVERIFY(w->cp->sltProvincia->Locked());
        const bool estero = origine == QLatin1String("optEstero");
        // Private and Italian origins share one panel, so only "Estero" swaps them.
        QCOMPARE(w->cp->pannelloItalia->isVisible(), !estero);
        QCOMPARE(w->cp->pannelloEstero->isVisible(), estero);
    }

    void apreSullUltimoPrivatiPrima_data()
    {
        QTest::addColumn<int>("privati");
        // Both -1 and 1 must be read as private, so the window may not compare the stored flag
        // with -1 alone.
        QTest::newRow("-1") << -1;
        QTest::newRow("1") << 1;
    }
    void apreSullUltimoPrivatiPrima()
    {
        QFETCH(int, privati);
        prepara();
        // The firm is inserted before the private module on purpose: in insertion order the
        // private one would be last, and the check on the module shown at opening would fail.
        const int italia = addItalia(cfBeta, "BETA SRL");
        const int roma = addPrivati(58, 91, "ROMA (RM)", Value(privati));
        QVERIFY(parti());
        auto *w = apri<RT_SP>();
        // Private modules first: the firm is the last one.
        QCOMPARE(w->idModulo(), italia);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 2 di 2"));
        // Positions count from 0, so this goes to what the label calls "Modulo 1 di 2".
        QVERIFY(w->sposta(0));
        QCOMPARE(w->idModulo(), roma);
        QVERIFY(w->cp->optPrivati->isChecked());
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("Privati"));
        // Only its own origin is enabled.
        QVERIFY(!w->cp->optItalia->isEnabled() && !w->cp->optEstero->isEnabled());
    }

    void privatiPerComune()
    {
        prepara();
        const int roma = addPrivati(58, 91, "ROMA (RM)");
        addItalia(cfBeta, "BETA SRL");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        mostra(w);
        premi(w->btnNuovo);
        w->cp->optPrivati->click();
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("Privati"));
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        // No: the municipality goes back.
        MsgService::clear();
        // Queued before the typing, because the question comes up while the municipality is being
        // entered.
        sm.answer(vbNo);
        digitaComune(w->cp->cmbCom, QStringLiteral("ROMA"));
        QCOMPARE(messaggi().value(0), QStringLiteral("Attenzione, esiste già un modulo \"Privati\" per il comune selezionato.\nVuoi modificarlo?"));
        // 0 is the value of an empty box, and idModulo() 0 means the module is still the new one:
        // answering No neither keeps Rome nor moves to the existing module.
        QCOMPARE(w->cp->cmbCom->Value(), 0);
        QCOMPARE(w->idModulo(), 0);
        // Another municipality is fine and saves "<comune> (<sigla>)", Privati -1.
        digitaComune(w->cp->cmbCom, QStringLiteral("MILANO"));
        QCOMPARE(w->cp->sltProvincia->Text(), QStringLiteral("MI"));
        digita(w->qta.campi[0].slt, QStringLiteral("250"));
        QVERIFY(w->salvaModulo());
        // In SQLite a NULL operand makes the whole || result NULL, so the fields expected to be
        // NULL go through IFNULL to stay readable. The filter on comIstat 146 picks the new Milan
        // row among the three.
        QCOMPARE(scalar(db_, "SELECT Privati || '|' || ragSoc || '|' || IFNULL(codFisc, 'NULL') || '|' || IFNULL(cap, 'NULL') "
                             "FROM ModRif WHERE comIstat = 146").toString(),
                 QStringLiteral("-1|MILANO (MI)|NULL|NULL"));
        QVERIFY(!w->cp->optItalia->isEnabled());
        // Yes: the existing module is shown.
        premi(w->btnNuovo);
        w->cp->optPrivati->click();
        sm.answer(vbYes);
        digitaComune(w->cp->cmbCom, QStringLiteral("ROMA"));
        QCOMPARE(w->idModulo(), roma);
        // Three modules now: the two private ones come before the firm, and Rome is the first.
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 3"));
        QVERIFY(!w->btnSalva->isEnabled());
    }

    void esteroCinquePerCento_data()
    {
        QTest::addColumn<double>("recup");
        QTest::addColumn<int>("seconda");
        QTest::addColumn<bool>("salva");
        // The received quantity is 1000 kg, so 5 % is 50 kg. 600 + 380 = 980 leaves 20 kg
        // unaccounted for and saves; 600 + 340 = 940 leaves 60 kg and is refused. Without recovery
        // the rule does not apply.
        QTest::newRow("980 kg") << 1.0 << 380 << true;
        QTest::newRow("940 kg") << 1.0 << 340 << false;
        QTest::newRow("senza recupero") << 0.0 << 340 << true;
    }
    void esteroCinquePerCento()
    {
        QFETCH(double, recup);
        QFETCH(int, seconda);
        QFETCH(bool, salva);
        prepara();
        QVERIFY(parti(recup));
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        mostra(w);
        w->cp->optEstero->click();
        QVERIFY(w->cp->pannelloEstero->isVisible());
        QVERIFY(!w->cp->pannelloItalia->isVisible());
        QCOMPARE(w->qta.campi[1].slt->isEnabled(), recup > 0);
        digita(w->cp->sltNome, QStringLiteral("SOCIETE ABC"));
        digitaPaese(w->cp->cmbNaz, QStringLiteral("SVIZZERA"));
        digita(w->qta.campi[0].slt, QStringLiteral("1"));
        // Unit 2 makes the 1 typed above count as 1000 kg against treatment quantities given in
        // kg; the limits in the data rows rest on this.
        scegliUnita(w->qta.campi[0].kgt, 2);
        // Without recovery these fields are disabled, so the 340 of the third row is never typed.
        if (recup > 0) {
            digita(w->qta.campi[1].slt, QStringLiteral("600"));
            digita(w->qta.campi[2].slt, QString::number(seconda));
        }
        QCOMPARE(w->salvaModulo(), salva);
        QCOMPARE(moduli(), salva ? 1 : 0);
        if (!salva) {
            QCOMPARE(messaggi().last(), RT_SP::messaggioEstero);
            // The refusal also takes the user to the first treatment quantity, where the
            // correction starts.
            QVERIFY(w->qta.campi[1].slt->Testo()->hasFocus());
        } else {
            // A foreign module is stored with Privati 0, as a firm in Italy is; what tells it
            // apart is the country id with province and municipality at 0.
            QCOMPARE(scalar(db_, "SELECT Privati || '|' || prvIstat || '|' || comIstat || '|' || nazID FROM ModRif").toString(),
                     QStringLiteral("0|0|0|756"));
        }
    }

    void opzioneRichiestaSuNuovo()
    {
        prepara(QStringLiteral("191204"));
        QVERIFY(parti(2));
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        digita(w->cp->sltNome, QStringLiteral("BETA SRL"));
        digitaComune(w->cp->cmbCom, QStringLiteral("ROMA"));
        digita(w->cp->sltVia, QStringLiteral("VIA ROMA"));
        digita(w->qta.campi[0].slt, QStringLiteral("10"));
        // Everything else is filled in, so the missing urban-origin answer is the only reason left
        // for the refusal.
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), RT_SP::msgOpzione);
        w->optUrbSi->click();
        QVERIFY(w->salvaModulo());
        QCOMPARE(scalar(db_, "SELECT discDep || '|' || disc191 FROM ModRif").toString(), QStringLiteral("1|0"));
        // The register got the firm, with the municipality's postcode.
        QCOMPARE(scalar(db_, "SELECT ragSoc || '|' || cap FROM Ditte WHERE codFisc = ?", {Value(cfBeta)}).toString(),
                 QStringLiteral("BETA SRL|00118"));
        // A saved module is never asked again, also with no option selected.
        w->optUrbNo->click();
        QVERIFY(w->salvaModulo());
    }

    // The urban-origin answer of a stored module: Tab from the unit of the quantity lands
    // on the answer chosen ("NO"), Space there changes nothing (the module is not
    // changed), an arrow chooses the other answer (a change).
    void rispostaUrbanaTabSpazio()
    {
        prepara(QStringLiteral("191204"));
        // discDep 0 is a stored "NO", different from no answer; it is what makes optUrbNo the
        // checked button when the window opens.
        addModulo(db_, rif_, 1, {{"Privati", Value(0)}, {"codFisc", Value(cfBeta)}, {"ragSoc", Value("B")}, {"prvIstat", Value(58)},
                                 {"comIstat", Value(91)}, {"via", Value("V")}, {"qtaMod", Value(::Currency::fromInt(1))},
                                 {"discDep", Value(0)}});
        QVERIFY(parti(1));
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        QVERIFY(w->optUrbNo->isChecked());
        QVERIFY(!w->btnSalva->isEnabled());
        QComboBox *unita = w->qta.campi[0].kgt->findChild<QComboBox *>();
        QVERIFY(unita);
        vai(unita);
        QTest::keyClick(unita, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->optUrbNo));
        // Space on a radio button already checked still emits clicked() though its state stays the
        // same, so a window that marked the module as changed on every click would enable "Salva
        // modulo" here.
        QTest::keyClick(w->optUrbNo, Qt::Key_Space);
        QVERIFY(w->optUrbNo->isChecked());
        QVERIFY(!w->btnSalva->isEnabled());
        // In a group of radio buttons an arrow key both moves the focus and checks the neighbour,
        // so this is a real change of answer.
        QTest::keyClick(w->optUrbNo, Qt::Key_Left);
        QVERIFY(w->optUrbSi->isChecked());
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(sm.boxes().size(), 0);
    }

    void valoriFuoriDominioNonSelezionano()
    {
        prepara(QStringLiteral("191204"));
        // discDep 7 is neither 0 nor 1 and must select neither button, not fall back to "NO".
        // disc191 is valid and is still loaded, although code 191204 does not show the battery
        // panel.
        addModulo(db_, rif_, 1, {{"Privati", Value(0)}, {"codFisc", Value(cfBeta)}, {"ragSoc", Value("B")}, {"prvIstat", Value(58)},
                                 {"comIstat", Value(91)}, {"via", Value("V")}, {"qtaMod", Value(::Currency::fromInt(1))},
                                 {"discDep", Value(7)}, {"disc191", Value(1)}});
        QVERIFY(parti(1));
        auto *w = apri<RT_SP>();
        QVERIFY(!w->optUrbSi->isChecked() && !w->optUrbNo->isChecked());
        QVERIFY(w->optPileSi->isChecked());
    }

    void eliminaEVuotoSalvaAbilitato()
    {
        prepara();
        addPrivati(58, 91, "ROMA (RM)");
        // Added as a firm, so it sorts after the private module and is the one shown at opening.
        const int b = addItalia(cfBeta, "BETA SRL");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        mostra(w);
        QCOMPARE(w->idModulo(), b);
        // An emptied code refuses the save and keeps "Salva modulo" enabled.
        digita(w->cp->sltNome, QStringLiteral("BETA DUE"));
        // Sets a null value directly, without keystrokes. The name typed just before is what has
        // already marked the module as changed.
        w->cp->sltCodFisc->setValue(Value());
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, Codice fiscale richiesto."));
        QVERIFY(w->btnSalva->isEnabled());
        // Deleting the last one shows the previous, the private module; nothing written.
        sm.answer(vbYes);
        // The name change is still unsaved at this point; the question checked below is the one
        // about deletion, and the single Yes queued answers it.
        w->eliminaModulo();
        QCOMPARE(messaggi().last(), QStringLiteral("Elimino modulo corrente,\nsei sicuro?"));
        QCOMPARE(moduli(), 1);
        QVERIFY(w->cp->optPrivati->isChecked());
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 1 di 1"));
        QVERIFY(!w->btnSalva->isEnabled());
    }

    void cambioOrigineSvuota()
    {
        prepara();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RT_SP>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        digita(w->cp->sltNome, QStringLiteral("BETA"));
        // "Estero" asks nothing and keeps the code and the name typed.
        w->cp->optEstero->click();
        QCOMPARE(sm.boxes().size(), 0);
        QCOMPARE(w->cp->lato(), counterpart::Lato::Estero);
        QCOMPARE(w->cp->sltCodFisc->Text(), QString::fromLatin1(cfBeta));
        // codFiscMostrato has to follow the box: it keeps the code when the box does and is
        // emptied when "Privati" clears it.
        QCOMPARE(w->cp->codFiscMostrato, QString::fromLatin1(cfBeta));
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("BETA"));
        QVERIFY(w->btnSalva->isEnabled());
        // "Privati" clears the counterpart: the module typed is asked about first, No
        // drops it.
        sm.answer(vbNo);
        w->cp->optPrivati->click();
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(w->cp->lato(), counterpart::Lato::Privati);
        QVERIFY(w->cp->sltCodFisc->Text().isEmpty());
        QVERIFY(w->cp->codFiscMostrato.isEmpty());
        // Nothing is left to save: no question about the cleared module.
        QVERIFY(!w->btnSalva->isEnabled());
        // Back abroad, the code is not tested.
        w->cp->optEstero->click();
        // "FR123" is not in the form of an Italian fiscal code, so the test on the code would
        // object if it were still active abroad.
        digita(w->cp->sltCodFisc, QStringLiteral("FR123"));
        QCOMPARE(w->cp->codFiscMostrato, QStringLiteral("FR123"));
        QCOMPARE(sm.boxes().size(), 1);   // the module's question above, nothing since
    }
};

// Creates the QApplication the widgets need and runs the private slots. The moc include after it
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestModRT)
#include "tst_modrt.moc"
