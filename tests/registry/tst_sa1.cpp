// The registry section SA1: opening, the prefill from the register of firms, saving
// and publishing the current declaration, the exit checks of the fields, the check
// before saving, the questions asked with pending changes, the export mark and the
// saves that fail.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QMdiSubWindow>
#include "sa1Test.h"
#include "SezAnag.h"
#include "recordWindow.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "modFunz.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "tbButton.h"
#include "comboCom.h"
#include "hNav.h"

using namespace sa1test;

class TestSA1 : public ProvaSA1 {
    Q_OBJECT

    QStringList testi(const ScriptedMessages &m, int from = 0)
    {
        QStringList out;
        const auto b = m.boxes();
        for (int i = from; i < b.size(); ++i) out << b[i].text;
        return out;
    }

    // The program started on `path` (in `folder`), whose register holds BETA SNC with the
    // postcode "201", which the check refuses; SA1 open and active (nullptr when not).
    static SezAnag *apriConCapDelRegistro(const QString &folder, const QString &path)
    {
        addDitta(path, cfBeta, "BETA SNC", 15, 146, "VIA DANTE", "4", "201", "02", "555111");
        return avviaSA1(folder, path);
    }

private slots:

    // An empty database: a new declaration with its defaults and nothing to save.
    void emptyDatabaseShowsNewDeclaration()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        writeIni(dir.path(), makeDb(dir.path()));
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(formCorrente, 1);
        QCOMPARE(s->windowTitle(), QStringLiteral("SA1 - Sezione anagrafica"));
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
        QCOMPARE(s->nav->Max(), 0);
        QCOMPARE(s->sll[1]->Caption(), QStringLiteral("Anno di dichiarazione: 2025"));
        QCOMPARE(s->slt[11]->value().toLong(), 12);
        QCOMPARE(s->slt[10]->value().toLong(), 0);
        QCOMPARE(s->slt[2]->value().toLong(), 0);
        QCOMPARE(s->slt[20]->value().toDate(), QDate::currentDate());
        QVERIFY(s->slt[0]->value().isNull());
        QVERIFY(!s->Salva->isEnabled());
        QVERIFY(!s->chk[0]->isChecked());
        QVERIFY(!s->chk[0]->isEnabled());
        QCOMPARE(s->chk[0]->text(), QStringLiteral("Esportata:"));
        QVERIFY(!s->tbb[1]->isEnabled());
        QVERIFY(!s->tbb[3]->isEnabled());
        QVERIFY(!s->tbb[4]->isEnabled());
        QVERIFY(!s->tbb[2]->isEnabled());   // no previous year's database
        QVERIFY(s->tbb[0]->isEnabled());
        QVERIFY(!s->labCopy->isHidden());
        // Each command with its access key: the letter underlined, or named in the tool tip.
        QCOMPARE(s->labCopy->Caption(), QStringLiteral("Copia &informazioni Unità locale"));
        QCOMPARE(mainForm::instance()->panelText(2), QString());
        QCOMPARE(msgs.boxes().size(), 0);
        const QStringList captions = {"&Nuova dic.", "Nuova U.&L.", "SA&1 anno prec.", "&Elimina U.L.", "&Riepilogo", "&Chiudi"};
        for (int i = 0; i < 6; ++i) QCOMPARE(s->tbb[size_t(i)]->Caption(), captions[i]);
        QCOMPARE(s->tbb[6]->ToolTipText(), QStringLiteral("Apre lista delle dichiarazioni inserite (Alt+D)"));
        QCOMPARE(s->tbb[7]->ToolTipText(), QStringLiteral("Apre lista delle anagrafiche (Alt+A)"));
        QCOMPARE(s->tbb[8]->ToolTipText(), QStringLiteral("Apre lista delle attività economiche (Alt+T)"));
        for (tbButton *b : s->tbb) QVERIFY(!b->CausesValidation());
    }

    // A code of the register of firms prefills the declarant, its registered office
    // and the same address for the local unit; "Salva" adds the row and publishes it.
    void prefillSaveAndPublish()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        addDitta(path, cfBeta, "BETA SNC", 15, 146, "VIA DANTE", "4", "20121", "02", "555111");
        writeIni(dir.path(), path);
        QVERIFY(start(dir.path()));
        mainForm *m = mainForm::instance();
        QVERIFY(!m->voce("sms", 4)->isEnabled());
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QVERIFY(attiva());
        digita(s->slt[0], cfBeta);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(s->codFiscMostrato(), QString(cfBeta));
        QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("BETA SNC"));
        QCOMPARE(s->cmbCom[1]->Text(), QStringLiteral("MILANO"));
        QCOMPARE(s->slt[12]->Text(), QStringLiteral("MI"));
        QCOMPARE(s->slt[13]->value().toString(), QStringLiteral("VIA DANTE"));
        QCOMPARE(s->slt[17]->value().toString(), QStringLiteral("555111"));
        QCOMPARE(s->cmbCom[0]->Value(), 15146);
        QCOMPARE(s->slt[3]->Text(), QStringLiteral("MI"));
        QCOMPARE(s->slt[4]->value().toString(), QStringLiteral("VIA DANTE"));
        QCOMPARE(s->slt[5]->value().toString(), QStringLiteral("4"));
        QCOMPARE(s->slt[6]->value().toString(), QStringLiteral("20121"));
        QCOMPARE(s->slt[7]->value().toString(), QStringLiteral("02"));
        QCOMPARE(s->slt[8]->value().toString(), QStringLiteral("555111"));
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
        QVERIFY(!s->Salva->isEnabled());   // a change of code is not a change to save

        digita(s->slt[9], "381100");
        digita(s->slt[10], "7");
        digita(s->slt[18], "BIANCHI");
        digita(s->slt[19], "LUCA");
        QCOMPARE(msgs.boxes().size(), 0);
        QVERIFY(s->Salva->isEnabled());
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        QVERIFY(!s->Salva->isEnabled());
        const int id = s->idMostrato();
        QVERIFY(id > 0);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);
        QCOMPARE(scalar(path, "SELECT saAnno FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 2025);
        QCOMPARE(scalar(path, "SELECT codFisc FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QString(cfBeta));
        QCOMPARE(scalar(path, "SELECT attIstat FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QStringLiteral("381100"));
        QCOMPARE(scalar(path, "SELECT saAnnulla FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 0);
        QCOMPARE(scalar(path, "SELECT Mesi FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 12);
        QCOMPARE(qub->Sa1ID, id);
        QCOMPARE(qub->CodiceFiscale, QString(cfBeta));
        QCOMPARE(qub->RifID, 0);
        QCOMPARE(qub->IntID, 0);
        QCOMPARE(m->panelText(2), QStringLiteral("BETA SNC - U. L.: VIA DANTE 4 MILANO (MI)"));
        QVERIFY(m->voce("sms", 4)->isEnabled());   // RIF, MAT and INT
        QVERIFY(m->voce("sms", 1)->isEnabled());
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 1 di 1"));
        QVERIFY(s->tbb[1]->isEnabled() && s->tbb[3]->isEnabled() && s->tbb[4]->isEnabled());
        QVERIFY(s->labCopy->isHidden());

        // A second save: codFisc and saAnno are never written again.
        exec(path, "UPDATE SezAnag SET saAnno = 2019, codFisc = 'ALTRO' WHERE saID = ?", {Value(id)});
        digita(s->slt[1], "BETA SNC DI BETA");
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(scalar(path, "SELECT saAnno FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 2019);
        QCOMPARE(scalar(path, "SELECT codFisc FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QStringLiteral("ALTRO"));
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QStringLiteral("BETA SNC DI BETA"));
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);
        // The status bar shows the name as saved, the current declaration unchanged.
        QCOMPARE(m->panelText(2), QStringLiteral("BETA SNC DI BETA - U. L.: VIA DANTE 4 MILANO (MI)"));
        QCOMPARE(qub->Sa1ID, id);
    }

    // A firm of the register whose C.A.P. has a form the fields refuse (written there by
    // another tool) prefills both postcodes of a new declaration. Neither is taken in:
    // each is judged as typed, so every road that would save ("Salva", the Yes of the
    // closing question by "Chiudi" or Esc) refuses the first of them still as the
    // register gave it, with the message and the focus on it, the second try as the
    // first, and nothing is written. Changed by the user, one after the other, the same
    // road saves what the user typed.
    void postcodeFromTheRegisterCheckedAtTheSave_data()
    {
        QTest::addColumn<QString>("strada");   // "salva", "chiudi" (Yes), "esc" (Yes)
        QTest::newRow("Salva") << "salva";
        QTest::newRow("Chiudi e Si") << "chiudi";
        QTest::newRow("Esc e Si") << "esc";
    }
    void postcodeFromTheRegisterCheckedAtTheSave()
    {
        QFETCH(QString, strada);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = apriConCapDelRegistro(dir.path(), path);
        QVERIFY(s);
        QPointer<SezAnag> guard(s);
        digita(s->slt[0], cfBeta);
        for (int campo : {6, 15}) {
            QCOMPARE(s->slt[size_t(campo)]->Text(), QStringLiteral("201"));
            QVERIFY(s->slt[size_t(campo)]->value().isNull());
        }
        digita(s->slt[9], "381100");
        digita(s->slt[10], "7");
        digita(s->slt[18], "BIANCHI");
        digita(s->slt[19], "LUCA");
        QCOMPARE(msgs.boxes().size(), 0);
        const QString cap = QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.");
        const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
        const bool chiede = strada != QLatin1String("salva");
        auto percorri = [&] {
            if (chiede) msgs.answer(vbYes);
            if (strada == QLatin1String("salva")) QTest::mouseClick(s->Salva, Qt::LeftButton);
            else if (strada == QLatin1String("chiudi")) QTest::mouseClick(s->tbb[5], Qt::LeftButton);
            else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        };
        const QStringList unGiro = chiede ? QStringList{domanda, cap} : QStringList{cap};
        QStringList attesi;
        for (int campo : {6, 15}) {
            for (int giro = 0; giro < 2; ++giro) {
                percorri();
                attesi << unGiro;
                QCOMPARE(testi(msgs), attesi);
                QVERIFY(guard);
                QVERIFY(s->slt[size_t(campo)]->Testo()->hasFocus());
                QCOMPARE(s->slt[size_t(campo)]->Text(), QStringLiteral("201"));
                QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
                QVERIFY(s->Salva->isEnabled());
            }
            digita(s->slt[size_t(campo)], campo == 6 ? "20121" : "20122");
            QCOMPARE(testi(msgs), attesi);
        }
        percorri();
        if (chiede) attesi << domanda;
        QCOMPARE(testi(msgs), attesi);
        QCOMPARE(scalar(path, "SELECT cap || '|' || slCap FROM SezAnag").toString(), QStringLiteral("20121|20122"));
        if (chiede) QTRY_VERIFY(!guard || !guard->isVisible());
    }

    // The same postcodes on the road of another fiscal code, which moves to that code's
    // declarations: what the register put in and the check refuses is a change not yet
    // taken in, so the question comes even on a declaration the user did not touch; Yes
    // refuses it with its message, the focus on the postcode refused (left as it is, refused
    // again), the code typed dropped, its own shown, nothing written; the code typed again,
    // No drops the postcode and moves.
    void postcodeFromTheRegisterOnAnotherCode()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = apriConCapDelRegistro(dir.path(), path);
        QVERIFY(s);
        digita(s->slt[0], cfBeta);
        QVERIFY(!s->Salva->isEnabled());
        const QString domanda = QStringLiteral("Attenzione dati cambiati, vuoi salvarli?");
        const QString cap = QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.");
        msgs.answer(vbYes);
        digita(s->slt[0], cfAcme);
        QCOMPARE(testi(msgs), (QStringList{domanda, cap}));
        QVERIFY(s->slt[6]->Testo()->hasFocus());
        QCOMPARE(s->slt[0]->Text(), QString(cfBeta));
        QCOMPARE(s->codFiscMostrato(), QString(cfBeta));
        QCOMPARE(s->slt[6]->Text(), QStringLiteral("201"));
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
        vai(s->slt[0]);
        QCOMPARE(testi(msgs), (QStringList{domanda, cap, cap}));
        QVERIFY(s->slt[6]->Testo()->hasFocus());
        // No: the new code's declaration, nothing written.
        msgs.answer(vbNo);
        digita(s->slt[6], "20121");
        digita(s->slt[0], cfAcme);
        QCOMPARE(testi(msgs), (QStringList{domanda, cap, cap, domanda}));
        QCOMPARE(s->codFiscMostrato(), QString(cfAcme));
        QVERIFY(s->slt[6]->Text().isEmpty());
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
    }

    // "Copia informazioni Unità locale" copies the local unit's postcode as the field
    // holds it: one of the register that its check refuses stays refused in its copy,
    // one the user typed is the copy's value.
    void copyOfAPostcodeFromTheRegister()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = apriConCapDelRegistro(dir.path(), path);
        QVERIFY(s);
        digita(s->slt[0], cfBeta);
        digita(s->slt[15], "20122");
        QCOMPARE(nullToStr(s->slt[15]->value()), QStringLiteral("20122"));
        QTest::mouseClick(s->labCopy, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("201"));
        QVERIFY(s->slt[15]->value().isNull());
        QVERIFY(s->slt[15]->entryPending());
        digita(s->slt[6], "20121");
        QTest::mouseClick(s->labCopy, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(nullToStr(s->slt[15]->value()), QStringLiteral("20121"));
        QVERIFY(!s->slt[15]->entryPending());
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The exit checks of the fields, step by step: what is typed ("<tab>": the field
    // left again unchanged), the message of each step ("" none), the answer to a
    // question and whether the focus stays in the field.
    void fieldChecks_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QStringList>("passi");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<QList<bool>>("resta");
        const QString mesi = "Attenzione, mesi di attività errati.";
        const QString addetti = "Attenzione, verificare numero addetti.";
        const QString data = "Attenzione, verificare la data della dichiarazione.";
        const QString cap = "Attenzione, C.A.P. digitato formalmente errato.";
        const QString att = "Attenzione, codice Istat Attività errato.";
        QTest::newRow("months 13, every exit") << 11 << QStringList{"13", "<tab>", "<tab>"} << QStringList{mesi, mesi, mesi}
                                               << QList<int>{} << QList<bool>{true, true, true};
        QTest::newRow("months 13 then 0, both refused") << 11 << QStringList{"13", "0"} << QStringList{mesi, mesi}
                                                        << QList<int>{} << QList<bool>{true, true};
        QTest::newRow("months 0 typed, every exit") << 11 << QStringList{"0", "<tab>"} << QStringList{mesi, mesi}
                                                    << QList<int>{} << QList<bool>{true, true};
        QTest::newRow("months 11") << 11 << QStringList{"11"} << QStringList{""} << QList<int>{} << QList<bool>{false};
        QTest::newRow("employees 99") << 10 << QStringList{"99"} << QStringList{""} << QList<int>{} << QList<bool>{false};
        QTest::newRow("employees 100, No accepts, asked once") << 10 << QStringList{"100", "<tab>"} << QStringList{addetti, ""}
                                                               << QList<int>{vbNo} << QList<bool>{false, false};
        QTest::newRow("employees 100, Yes stays, asked again") << 10 << QStringList{"100", "<tab>"}
                                                               << QStringList{addetti, addetti} << QList<int>{vbYes, vbNo}
                                                               << QList<bool>{true, false};
        QTest::newRow("date in the declaration year") << 20 << QStringList{"10022025", "<tab>"} << QStringList{data, ""}
                                                      << QList<int>{vbNo} << QList<bool>{false, false};
        QTest::newRow("date in the declaration year, Yes stays") << 20 << QStringList{"10022025"} << QStringList{data}
                                                                 << QList<int>{vbYes} << QList<bool>{true};
        QTest::newRow("date in the processing year") << 20 << QStringList{"10022026"} << QStringList{""}
                                                     << QList<int>{} << QList<bool>{false};
        QTest::newRow("postcode of four, every exit") << 6 << QStringList{"1234", "<tab>"} << QStringList{cap, cap}
                                                      << QList<int>{} << QList<bool>{true, true};
        QTest::newRow("postcode of the office, every exit") << 15 << QStringList{"123", "<tab>"} << QStringList{cap, cap}
                                                            << QList<int>{} << QList<bool>{true, true};
        QTest::newRow("postcode of five") << 6 << QStringList{"00100"} << QStringList{""} << QList<int>{} << QList<bool>{false};
        QTest::newRow("activity unknown, every exit") << 9 << QStringList{"999999", "<tab>"} << QStringList{att, att}
                                                      << QList<int>{} << QList<bool>{true, true};
        QTest::newRow("activity known") << 9 << QStringList{"382100"} << QStringList{""} << QList<int>{} << QList<bool>{false};
        QTest::newRow("activity with a quote, every exit") << 9 << QStringList{"<paste>01'11", "<tab>"} << QStringList{att, att}
                                                           << QList<int>{} << QList<bool>{true, true};
    }
    void fieldChecks()
    {
        QFETCH(int, campo);
        QFETCH(QStringList, passi);
        QFETCH(QStringList, messaggi);
        QFETCH(QList<int>, risposte);
        QFETCH(QList<bool>, resta);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int id = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        for (int a : risposte) msgs.answer(a);
        slxText *t = s->slt[size_t(campo)];
        for (int i = 0; i < passi.size(); ++i) {
            const int prima = msgs.boxes().size();
            QString passo = passi[i];
            if (!t->Testo()->hasFocus()) vai(t);
            QVERIFY(t->Testo()->hasFocus());
            if (passo == "<tab>") {
                QTest::keyClick(t->Testo(), Qt::Key_Tab);
            } else if (passo.startsWith("<paste>")) {
                QApplication::clipboard()->setText(passo.mid(7));
                t->SelectAll();
                QTest::keyClick(t->Testo(), Qt::Key_V, Qt::ControlModifier);
                QTest::keyClick(t->Testo(), Qt::Key_Tab);
            } else {
                t->SelectAll();
                QTest::keyClicks(t->Testo(), passo);
                // A field typed full moves on by itself: that is its exit.
                QCoreApplication::processEvents();
                if (t->Testo()->hasFocus() && msgs.boxes().size() == prima) QTest::keyClick(t->Testo(), Qt::Key_Tab);
            }
            QCoreApplication::processEvents();
            const QStringList shown = testi(msgs, prima);
            QCOMPARE(shown, messaggi[i].isEmpty() ? QStringList{} : QStringList{messaggi[i]});
            QCOMPARE(t->Testo()->hasFocus(), resta[i]);
        }
        // Whatever was refused or accepted, the database is untouched until a save.
        QCOMPARE(scalar(path, "SELECT Mesi FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 12);
        QCOMPARE(scalar(path, "SELECT attIstat FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QStringLiteral("381100"));
    }

    // Months refused are never held: 13 and then 0 are refused, the window is unchanged
    // and holds the stored months; 11 passes, marks the window changed and is saved.
    void monthsRefusedNeverHeld()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int id = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        digita(s->slt[11], "13");
        QVERIFY(s->slt[11]->Testo()->hasFocus());
        digita(s->slt[11], "0");
        QVERIFY(s->slt[11]->Testo()->hasFocus());
        QCOMPARE(s->slt[11]->value().toLong(), 12);
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(testi(msgs), (QStringList{"Attenzione, mesi di attività errati.", "Attenzione, mesi di attività errati."}));
        digita(s->slt[11], "11");
        QVERIFY(!s->slt[11]->Testo()->hasFocus());
        QVERIFY(s->Salva->isEnabled());
        QCOMPARE(scalar(path, "SELECT Mesi FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 12);
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(testi(msgs).size(), 2);
        QCOMPARE(scalar(path, "SELECT Mesi FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 11);
    }

    // The check before saving: the first empty control in the order of the window
    // stops the save with its message and gets the focus.
    void checkBeforeSaving_data()
    {
        QTest::addColumn<QString>("vuoto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("name") << "slt1" << "Attenzione, nome o ragione sociale richiesto.";
        QTest::newRow("municipality") << "cmbCom0" << "Attenzione, comune unità locale richiesto.";
        QTest::newRow("street") << "slt4" << "Attenzione, campo indirizzo dell'unità locale richiesto.";
        QTest::newRow("activity") << "slt9" << "Attenzione codice attività economica richiesto.";
        QTest::newRow("employees") << "slt10" << "Attenzione, campo numero addetti richiesto.";
        QTest::newRow("months") << "slt11" << "Attenzione, campo richiesto!";
        QTest::newRow("office municipality") << "cmbCom1" << "Attenzione, comune sede legale richiesto.";
        QTest::newRow("office street") << "slt13" << "Attenzione, campo indirizzo della sede legale richiesto.";
        QTest::newRow("surname") << "slt18" << "Attenzione, campo cognome legale rappresentante richiesto.";
        QTest::newRow("first name") << "slt19" << "Attenzione, campo nome rappresentante legale richiesto.";
        QTest::newRow("date") << "slt20" << "Attenzione, data di compilazione richiesta.";
        QTest::newRow("name before street") << "slt1,slt4" << "Attenzione, nome o ragione sociale richiesto.";
        QTest::newRow("activity before surname") << "slt18,slt9" << "Attenzione codice attività economica richiesto.";
    }
    void checkBeforeSaving()
    {
        QFETCH(QString, vuoto);
        QFETCH(QString, messaggio);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        writeIni(dir.path(), makeDb(dir.path()));
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        scrivi(s->slt[0], Value(cfRossi));
        compila(s);
        QWidget *primo = nullptr;
        for (const QString &n : vuoto.split(',')) {
            QWidget *w = s->findChild<QWidget *>(n);
            QVERIFY2(w, qPrintable(n));
            if (!primo) primo = w;
            if (auto *c = qobject_cast<comboCom *>(w)) c->setValue(Value(0));
            else if (auto *t = qobject_cast<slxText *>(w)) t->setValue(t->ControlType() == 2 ? Value(0) : Value());
        }
        premi(s->Salva);
        QCOMPARE(testi(msgs), QStringList{messaggio});
        QCOMPARE(msgs.boxes().first().icon, vbInformation);
        QVERIFY(s->Salva->isEnabled());
        QCOMPARE(s->idMostrato(), 0);
        QCOMPARE(scalar(db->qubDbFilename, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
    }

    // "Annulla e sostituisce la precedente del:": the annulment date is required and
    // may not follow the compilation date; an equal date saves with saAnnulla -1.
    void annulment_data()
    {
        QTest::addColumn<int>("giorni");   // annulment date - compilation date; 99: empty
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("empty") << 99 << "Attenzione, data precedente dichiarazione da annullare richiesta.";
        QTest::newRow("one day after") << 1 << "Attenzione, data precedente dichiarazione > data dichiarazione.";
        QTest::newRow("same day") << 0 << "";
        QTest::newRow("day before") << -1 << "";
    }
    void annulment()
    {
        QFETCH(int, giorni);
        QFETCH(QString, messaggio);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int id = addDeclaration(path);
        writeIni(dir.path(), path, QString(), id);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        s->chk[1]->click();
        QVERIFY(s->Salva->isEnabled());
        QVERIFY(s->slt[21]->isEnabled());
        const QDate comp(2026, 1, 15);
        QCOMPARE(s->slt[20]->value().toDate(), comp);
        if (giorni != 99) scrivi(s->slt[21], Value(comp.addDays(giorni)));
        premi(s->Salva);
        if (messaggio.isEmpty()) {
            QCOMPARE(msgs.boxes().size(), 0);
            QVERIFY(!s->Salva->isEnabled());
            QCOMPARE(scalar(path, "SELECT saAnnulla FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), -1);
            QCOMPARE(scalar(path, "SELECT saDataPrec FROM SezAnag WHERE saID = ?", {Value(id)}).toDate(), comp.addDays(giorni));
        } else {
            QCOMPARE(testi(msgs), QStringList{messaggio});
            QVERIFY(s->Salva->isEnabled());
            QCOMPARE(scalar(path, "SELECT saAnnulla FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 0);
        }
        // Unticked again: the date is emptied and the field disabled; saved as 0.
        s->chk[1]->click();
        QVERIFY(s->slt[21]->value().isNull());
        QVERIFY(!s->slt[21]->isEnabled());
        premi(s->Salva);
        QCOMPARE(scalar(path, "SELECT saAnnulla FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 0);
        QVERIFY(scalar(path, "SELECT saDataPrec FROM SezAnag WHERE saID = ?", {Value(id)}).isNull());
    }

    // The annulment date takes an entry only while "Annulla e sostituisce la precedente del:"
    // is ticked: on a saved declaration that annuls none and on a new one it is disabled (no
    // Tab stop, a click and keys change nothing, nothing stored); ticked, it takes the date.
    void annulmentDateOnlyWhenTicked_data()
    {
        QTest::addColumn<bool>("nuova");
        QTest::newRow("saved declaration") << false;
        QTest::newRow("new declaration") << true;
    }
    void annulmentDateOnlyWhenTicked()
    {
        QFETCH(bool, nuova);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int id = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        if (nuova) {
            premi(s->tbb[0]);
            QCOMPARE(s->idMostrato(), 0);
        }
        QVERIFY(!s->chk[1]->isChecked());
        QVERIFY(!s->slt[21]->isEnabled());
        QTest::mouseClick(s->slt[21]->Testo(), Qt::LeftButton);
        QVERIFY(QApplication::focusWidget() != s->slt[21]->Testo());
        if (nuova) return;
        QTest::mouseClick(s->chk[1], Qt::LeftButton);
        QVERIFY(s->chk[1]->isChecked());
        QVERIFY(s->slt[21]->isEnabled());
        QTest::mouseClick(s->chk[1], Qt::LeftButton);
        QVERIFY(!s->slt[21]->isEnabled());
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        premi(s->Salva);
        QVERIFY(scalar(path, "SELECT saDataPrec FROM SezAnag WHERE saID = ?", {Value(id)}).isNull());
        QCOMPARE(scalar(path, "SELECT saAnnulla FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 0);
    }

    // "Esportata:": a declaration never exported cannot be marked; taking the mark off
    // an exported one writes ExpID 0; saving with the mark leaves the export run.
    void exportMark_data()
    {
        QTest::addColumn<int>("expID");
        QTest::addColumn<bool>("togli");
        QTest::addColumn<int>("dopo");
        QTest::newRow("exported, mark kept") << 7 << false << 7;
        QTest::newRow("exported, mark taken off") << 7 << true << 0;
        QTest::newRow("never exported") << 0 << false << 0;
    }
    void exportMark()
    {
        QFETCH(int, expID);
        QFETCH(bool, togli);
        QFETCH(int, dopo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        Dichiarazione d;
        d.expID = expID;
        const int id = addDeclaration(path, d);
        writeIni(dir.path(), path, QString(), id);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->chk[0]->isChecked(), expID != 0);
        QCOMPARE(s->chk[0]->isEnabled(), expID != 0);
        if (togli) s->chk[0]->click();
        else scrivi(s->slt[1], Value("ALTRO NOME")), s->form()->setModified(true);
        QVERIFY(s->Salva->isEnabled());
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(scalar(path, "SELECT ExpID FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), dopo);
    }

    // "Esportata:" taken off with the mouse and saved with "Salva": the box shows at
    // once what the row now holds, unticked and closed, so a second click can neither
    // tick it nor light "Salva" over a mark the table does not hold. A save that could
    // not be written keeps the box open: the mark is still stored, and ticking it back
    // leaves it as it is.
    void exportMarkClearedShowsAtOnce_data()
    {
        QTest::addColumn<bool>("scrivibile");
        QTest::newRow("saved") << true;
        QTest::newRow("write refused") << false;
    }
    void exportMarkClearedShowsAtOnce()
    {
        QFETCH(bool, scrivibile);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        Dichiarazione d;
        d.expID = 7;
        const int id = addDeclaration(path, d);
        writeIni(dir.path(), path, QString(), id);
        QVERIFY(start(dir.path()));
        QVERIFY(attiva());
        SezAnag *s = apriSA1();
        QVERIFY(s);
        auto expID = [&] { return scalar(path, "SELECT ExpID FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(); };
        // The box stands after its caption (right to left).
        auto clicCasella = [s] {
            QTest::mouseClick(s->chk[0], Qt::LeftButton, {}, QPoint(s->chk[0]->width() - 6, s->chk[0]->height() / 2));
            QCoreApplication::processEvents();
        };
        QVERIFY(s->chk[0]->isChecked() && s->chk[0]->isEnabled());
        clicCasella();
        QVERIFY(!s->chk[0]->isChecked());
        QVERIFY(s->Salva->isEnabled());
        if (!scrivibile) QVERIFY(db->qubCnn.exec("PRAGMA query_only = ON"));
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!scrivibile) {
            QCOMPARE(msgs.boxes().size(), 1);
            QCOMPARE(expID(), 7);
            QVERIFY(!s->chk[0]->isChecked());
            QVERIFY(s->chk[0]->isEnabled());
            QVERIFY(db->qubCnn.exec("PRAGMA query_only = OFF"));
            // Ticked back: the stored mark is left as it is.
            clicCasella();
            QVERIFY(s->chk[0]->isChecked());
            QTest::mouseClick(s->Salva, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(msgs.boxes().size(), 1);
            QCOMPARE(expID(), 7);
            QVERIFY(s->chk[0]->isChecked() && s->chk[0]->isEnabled());
            QVERIFY(!s->Salva->isEnabled());
            return;
        }
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(expID(), 0);
        QVERIFY(!s->Salva->isEnabled());
        QVERIFY(!s->chk[0]->isChecked());
        QVERIFY(!s->chk[0]->isEnabled());
        // A click on it changes nothing.
        clicCasella();
        QVERIFY(!s->chk[0]->isChecked());
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(expID(), 0);
    }

    // Another program writes the row while SA1 shows it (an export run marks it
    // exported, a script changes the phone number): a save writes what the user changed
    // in the window and nothing else, twice in a row as well; unticking "Esportata"
    // still takes the mark off.
    void rowWrittenByAnotherProgram_data()
    {
        QTest::addColumn<int>("expID");       // when SA1 read it
        QTest::addColumn<int>("altroExpID");  // set meanwhile by another connection
        QTest::addColumn<bool>("togli");      // the user unticks "Esportata"
        QTest::addColumn<int>("dopo");
        QTest::newRow("never exported, exported meanwhile") << 0 << 1 << false << 1;
        QTest::newRow("exported, exported again meanwhile") << 7 << 9 << false << 9;
        QTest::newRow("exported, exported again, mark taken off") << 7 << 9 << true << 0;
    }
    void rowWrittenByAnotherProgram()
    {
        QFETCH(int, expID);
        QFETCH(int, altroExpID);
        QFETCH(bool, togli);
        QFETCH(int, dopo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        Dichiarazione d;
        d.expID = expID;
        const int id = addDeclaration(path, d);
        writeIni(dir.path(), path, QString(), id);
        QVERIFY(start(dir.path()));
        QVERIFY(attiva());
        SezAnag *s = apriSA1();
        QVERIFY(s);
        exec(path, "UPDATE SezAnag SET ExpID = ?, REA = 4321 WHERE saID = ?", {Value(altroExpID), Value(id)});
        auto stored = [&](const char *col) {
            return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(QLatin1String(col)), {Value(id)});
        };
        digita(s->slt[8], QStringLiteral("7654321"));
        if (togli) {
            QVERIFY(s->chk[0]->isEnabled());
            // The box stands after its caption (right to left).
            QTest::mouseClick(s->chk[0], Qt::LeftButton, {}, QPoint(s->chk[0]->width() - 6, s->chk[0]->height() / 2));
            QVERIFY(!s->chk[0]->isChecked());
        }
        QVERIFY(s->Salva->isEnabled());
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(stored("telefono").toString(), QStringLiteral("7654321"));
        QCOMPARE(stored("ExpID").toLong(), dopo);
        QCOMPARE(stored("REA").toLong(), 4321);   // not shown as changed: not written
        // A second save compares with what the window shows, not with the row as stored.
        digita(s->slt[7], QStringLiteral("068"));
        premi(s->Salva);
        QCOMPARE(stored("prefTel").toString(), QStringLiteral("068"));
        QCOMPARE(stored("ExpID").toLong(), dopo);
        QCOMPARE(stored("REA").toLong(), 4321);
    }

    // A date another tool stored otherwise than the program stores it (its time of day in any
    // form, text after the day): SA1 shows it as it is stored, in the colour of a value it
    // keeps, and its save, another field changed, leaves it as it is stored, with no
    // question; a day stored as the program stores it is shown as the day and stays too.
    void dataDiUnAltroProgramma_data()
    {
        QTest::addColumn<QString>("memorizzata");
        QTest::addColumn<QString>("mostrata");
        for (const char *d : {"2026-03-01T10:30:00", "2026-03-01 10:30", "2026-03-01 10:30:00.5", "2026-03-01T10:30:00Z",
                              "2026-03-01 00:00:00", "2026-03-01 10:30:00", "2026-03-01x"})
            QTest::newRow(d) << QString::fromLatin1(d) << QString::fromLatin1(d);
        QTest::newRow("2026-03-01") << QStringLiteral("2026-03-01") << QStringLiteral("01/03/2026");
    }
    void dataDiUnAltroProgramma()
    {
        QFETCH(QString, memorizzata);
        QFETCH(QString, mostrata);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int id = addDeclaration(path);
        exec(path, "UPDATE SezAnag SET saDataComp = ? WHERE saID = ?", {Value(memorizzata), Value(id)});
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        QCOMPARE(s->slt[20]->Text(), mostrata);
        const bool tenuta = mostrata == memorizzata;
        QCOMPARE(s->slt[20]->Testo()->palette().color(QPalette::Active, QPalette::Text) == slxText::coloreTenuto(), tenuta);
        QCOMPARE(s->slt[20]->toolTip().isEmpty(), !tenuta);
        digita(s->slt[8], QStringLiteral("7654321"));
        QVERIFY(s->Salva->isEnabled());
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(scalar(path, "SELECT typeof(saDataComp) || ':' || saDataComp FROM SezAnag WHERE saID = ?", {Value(id)}).toString(),
                 QStringLiteral("text:") + memorizzata);
        QCOMPARE(scalar(path, "SELECT telefono FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QStringLiteral("7654321"));
        QCOMPARE(s->slt[20]->Text(), mostrata);
    }

    // A save that cannot be written is refused: the error box, the entry still shown
    // with "Salva" enabled, nothing in the table. New rows and changed rows alike.
    void failedWriteIsARefusedSave_data()
    {
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<bool>("riaperta");   // the connection reopened since the rows were read
        QTest::newRow("read-only, changed row") << false << false;
        QTest::newRow("read-only, new declaration") << true << false;
        QTest::newRow("reopened connection, changed row") << false << true;
        QTest::newRow("reopened connection, new declaration") << true << true;
    }
    void failedWriteIsARefusedSave()
    {
        QFETCH(bool, nuova);
        QFETCH(bool, riaperta);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int id = addDeclaration(path);
        writeIni(dir.path(), path, QString(), id);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        if (nuova) {
            premi(s->tbb[1]);   // a new local unit of the same code
            compila(s);
        } else {
            scrivi(s->slt[1], Value("NOME NUOVO"));
            s->form()->setModified(true);
        }
        if (riaperta) {
            // Linked again (here: the same file): the rows read before are not written.
            db->qubCnn.close();
            QVERIFY(db->qubCnn.open(path, false));
        } else {
            QVERIFY(db->qubCnn.exec("PRAGMA query_only = ON"));
        }
        const QString label = s->nav->labelText();
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(s->Salva->isEnabled());
        QCOMPARE(s->nav->labelText(), label);
        QCOMPARE(s->idMostrato(), nuova ? 0 : id);
        QCOMPARE(s->slt[1]->value().toString(), nuova ? QStringLiteral("NUOVA SRL") : QStringLiteral("NOME NUOVO"));
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QStringLiteral("ROSSI SPA"));
        QCOMPARE(qub->Sa1ID, id);
        // Writable again: the user's next save writes the entry once.
        if (!riaperta) QVERIFY(db->qubCnn.exec("PRAGMA query_only = OFF"));
        if (riaperta) {
            // The window reads its rows again when another entry is shown.
            return;
        }
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), nuova ? 2 : 1);
    }

    // Moving with changes asks "Attenzione, anagrafica modificata, vuoi salvarla?":
    // Cancel stays on the row, No moves dropping the change, Yes saves and moves, a
    // refused save stays.
    void navigatorAsksToSave_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("svuota");      // the name emptied: the save is refused
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<QString>("salvato");  // name of the second row in the table
        QTest::newRow("Cancel") << int(vbCancel) << false << "Unità locale 2 di 2" << "SECONDA";
        QTest::newRow("No") << int(vbNo) << false << "Unità locale 1 di 2" << "SECONDA";
        QTest::newRow("Yes") << int(vbYes) << false << "Unità locale 1 di 2" << "CAMBIATA";
        QTest::newRow("Yes, refused") << int(vbYes) << true << "Unità locale 2 di 2" << "SECONDA";
    }
    void navigatorAsksToSave()
    {
        QFETCH(int, risposta);
        QFETCH(bool, svuota);
        QFETCH(QString, etichetta);
        QFETCH(QString, salvato);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        Dichiarazione d;
        const int primo = addDeclaration(path, d);
        d.ragSoc = "SECONDA";
        const int secondo = addDeclaration(path, d);
        writeIni(dir.path(), path, QString(), secondo);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 2"));
        scrivi(s->slt[1], svuota ? Value() : Value("CAMBIATA"));
        s->form()->setModified(true);
        msgs.answer(risposta);
        s->nav->press(0);
        QVERIFY(msgs.boxes().size() >= 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione, anagrafica modificata, vuoi salvarla?"));
        QCOMPARE(msgs.boxes()[0].buttons, vbYesNoCancel);
        if (svuota) QCOMPARE(msgs.boxes().value(1).text, QStringLiteral("Attenzione, nome o ragione sociale richiesto."));
        QCOMPARE(s->nav->labelText(), etichetta);
        const bool mosso = etichetta.contains("1 di");
        QCOMPARE(s->idMostrato(), mosso ? primo : secondo);
        QCOMPARE(s->Salva->isEnabled(), !mosso);
        QCOMPARE(qub->Sa1ID, mosso ? primo : secondo);
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(secondo)}).toString(), salvato);
        // Without changes the navigator moves at once.
        if (mosso) {
            const int prima = msgs.boxes().size();
            s->nav->press(3);
            QCOMPARE(msgs.boxes().size(), prima);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 2"));
            QCOMPARE(s->slt[1]->value().toString(), salvato);
        }
    }

    // A new fiscal code typed over a changed entry asks "Attenzione dati cambiati,
    // vuoi salvarli?"; Cancel stays in the field (and asks again at the next exit), No
    // shows the new code's last local unit, a code without rows starts its declaration.
    void newFiscalCodeAsks_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("conRighe");   // the new code has local units
        QTest::newRow("Cancel") << int(vbCancel) << true;
        QTest::newRow("No, code with units") << int(vbNo) << true;
        QTest::newRow("No, code without units") << int(vbNo) << false;
        QTest::newRow("Yes, code with units") << int(vbYes) << true;
    }
    void newFiscalCodeAsks()
    {
        QFETCH(int, risposta);
        QFETCH(bool, conRighe);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int rossi = addDeclaration(path);
        Dichiarazione b;
        b.codFisc = cfBeta;
        b.ragSoc = "BETA UNO";
        if (conRighe) addDeclaration(path, b);
        b.ragSoc = "BETA DUE";
        const int ultimaBeta = conRighe ? addDeclaration(path, b) : 0;
        SezAnag *s = avviaSA1(dir.path(), path, rossi);
        QVERIFY(s);
        digita(s->slt[1], "ROSSI MODIFICATA");
        QVERIFY(s->Salva->isEnabled());
        msgs.answer(risposta);
        const int prima = msgs.boxes().size();
        digita(s->slt[0], cfBeta);
        QCOMPARE(testi(msgs, prima), QStringList{"Attenzione dati cambiati, vuoi salvarli?"});
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(rossi)}).toString(),
                 risposta == vbYes ? QStringLiteral("ROSSI MODIFICATA") : QStringLiteral("ROSSI SPA"));
        if (risposta == vbCancel) {
            QVERIFY(s->slt[0]->Testo()->hasFocus());
            QCOMPARE(s->codFiscMostrato(), QString(cfRossi));
            QCOMPARE(s->idMostrato(), rossi);
            QVERIFY(s->Salva->isEnabled());
            // Left again: asked again, the typed code not yet taken.
            msgs.answer(vbCancel);
            QTest::keyClick(s->slt[0]->Testo(), Qt::Key_Tab);
            QCOMPARE(msgs.boxes().size(), prima + 2);
            QCOMPARE(s->codFiscMostrato(), QString(cfRossi));
            return;
        }
        QCOMPARE(s->codFiscMostrato(), QString(cfBeta));
        QVERIFY(!s->Salva->isEnabled());
        if (conRighe) {
            QCOMPARE(s->idMostrato(), ultimaBeta);
            QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("BETA DUE"));
            QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 2"));
            QCOMPARE(qub->Sa1ID, ultimaBeta);
            QCOMPARE(qub->CodiceFiscale, QString(cfBeta));
        } else {
            QCOMPARE(s->idMostrato(), 0);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
            QVERIFY(s->slt[1]->value().isNull());
            QCOMPARE(qub->Sa1ID, rossi);   // unchanged until the new entry is saved
        }
    }

    // A changed new declaration whose fiscal code is changed, answered Yes: the question stands
    // over the declaration's own code, the row is added under it (the code typed over it is
    // the move, never the saved row's code), then the new code's last local unit is shown.
    void changedNewEntryYesSavesUnderItsOwnCode()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        Dichiarazione b;
        b.codFisc = cfBeta;
        const int beta = addDeclaration(path, b);
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        digita(s->slt[0], cfRossi);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
        compila(s);
        msgs.answer(vbYes);
        digita(s->slt[0], cfBeta);
        QCOMPARE(testi(msgs), QStringList{"Attenzione dati cambiati, vuoi salvarli?"});
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag WHERE codFisc = ?", {Value(cfBeta)}).toLong(), 1);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag WHERE codFisc = ?", {Value(cfRossi)}).toLong(), 1);
        const int nuovo = int(scalar(path, "SELECT MAX(saID) FROM SezAnag").toLong());
        QVERIFY(nuovo > beta);
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(nuovo)}).toString(), QStringLiteral("NUOVA SRL"));
        QCOMPARE(s->idMostrato(), beta);
        QCOMPARE(s->slt[0]->Text(), QString(cfBeta));
    }

    // A remembered declaration that no longer exists: the last local unit of its code.
    void rememberedIdGoneShowsLastUnit()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        const int b = addDeclaration(path);
        const int c = addDeclaration(path);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        QCOMPARE(qub->Sa1ID, a);
        exec(path, "DELETE FROM SezAnag WHERE saID = ?", {Value(a)});
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), c);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 2"));
        QCOMPARE(qub->Sa1ID, c);
        Q_UNUSED(b);
    }

    // The remembered declaration in the middle of its code's units is shown at its place.
    void rememberedIdShownAtItsPosition()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        addDeclaration(path);
        Dichiarazione d;
        d.ragSoc = "SECONDA";
        const int b = addDeclaration(path, d);
        addDeclaration(path);
        writeIni(dir.path(), path, QString(), b);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 3"));
        QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("SECONDA"));
        QVERIFY(s->nav->tbn[0]->isEnabled() && s->nav->tbn[3]->isEnabled());
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The navigator first runs the exit check of the field being left; the toolbar
    // does not (the typed text is dropped).
    void navigatorChecksTheFieldFirst_data()
    {
        QTest::addColumn<bool>("navigatore");
        QTest::newRow("navigator") << true;
        QTest::newRow("toolbar") << false;
    }
    void navigatorChecksTheFieldFirst()
    {
        QFETCH(bool, navigatore);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        addDeclaration(path);
        const int b = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, b);
        QVERIFY(s);
        vai(s->slt[10]);
        s->slt[10]->SelectAll();
        QTest::keyClicks(s->slt[10]->Testo(), "100");
        // The navigator checks the field first ("verificare numero addetti": Yes stays);
        // the toolbar asks its question first (No drops what was typed).
        msgs.answer(navigatore ? vbYes : vbNo);
        if (navigatore) s->nav->press(0);
        else premi(s->tbb[1]);
        if (navigatore) {
            QCOMPARE(testi(msgs), QStringList{"Attenzione, verificare numero addetti."});
            QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 2"));
            QCOMPARE(s->idMostrato(), b);
        } else {
            QCOMPARE(msgs.boxes().size(), 1);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova unità locale"));
            QCOMPARE(s->slt[10]->value().toLong(), 0);
        }
        QCOMPARE(scalar(path, "SELECT Addetti FROM SezAnag WHERE saID = ?", {Value(b)}).toLong(), 5);
    }

    // "Nuova U.L.": a new local unit of the declarant shown; its save is the last one.
    void newLocalUnit()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        addDeclaration(path);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 1 di 2"));
        premi(s->tbb[1]);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova unità locale"));
        QCOMPARE(s->idMostrato(), 0);
        QCOMPARE(s->codFiscMostrato(), QString(cfRossi));
        QCOMPARE(s->slt[0]->value().toString(), QString(cfRossi));
        QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("ROSSI SPA"));
        QCOMPARE(s->cmbCom[1]->Text(), QStringLiteral("MILANO"));
        QCOMPARE(s->slt[18]->value().toString(), QStringLiteral("ROSSI"));
        QCOMPARE(s->slt[20]->value().toDate(), QDate(2026, 1, 15));
        QCOMPARE(s->cmbCom[0]->Value(), 0);
        QVERIFY(s->slt[4]->value().isNull());
        QVERIFY(s->slt[9]->value().isNull());
        QCOMPARE(s->slt[11]->value().toLong(), 12);
        QVERIFY(!s->Salva->isEnabled());
        QVERIFY(!s->tbb[1]->isEnabled() && !s->tbb[3]->isEnabled() && !s->tbb[4]->isEnabled());
        QVERIFY(!s->chk[0]->isEnabled());
        QVERIFY(s->labCopy->isHidden());
        QCOMPARE(qub->Sa1ID, a);   // the current declaration stays until the save
        compila(s);
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 3 di 3"));
        const int nuovo = s->idMostrato();
        QCOMPARE(scalar(path, "SELECT codFisc FROM SezAnag WHERE saID = ?", {Value(nuovo)}).toString(), QString(cfRossi));
        QCOMPARE(qub->Sa1ID, nuovo);
        QVERIFY(s->tbb[1]->isEnabled() && s->tbb[3]->isEnabled() && s->tbb[4]->isEnabled());
        // Back and forth: the added row stays at the end.
        s->nav->press(0);
        QCOMPARE(s->idMostrato(), a);
        s->nav->press(3);
        QCOMPARE(s->idMostrato(), nuovo);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 3 di 3"));
    }

    // The toolbar runs no exit check: text typed and not committed is a change all the
    // same, asked about first; No drops it.
    void toolbarAsksAboutUncommittedText()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, a);
        QVERIFY(s);
        vai(s->slt[1]);
        QTest::keyClicks(s->slt[1]->Testo(), "XYZ");
        msgs.answer(vbNo);
        premi(s->tbb[0]);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
        for (tbButton *b : s->nav->tbn) QVERIFY(!b->isEnabled());
        QVERIFY(s->slt[0]->value().isNull());
        QVERIFY(s->slt[1]->value().isNull());
        QCOMPARE(s->codFiscMostrato(), QString());
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(a)}).toString(), QStringLiteral("ROSSI SPA"));
        QCOMPARE(qub->Sa1ID, a);
    }

    // Closing with changes: the close box, "Chiudi" and Esc ask "Attenzione, scheda
    // modificata, vuoi salvarla?"; Yes with an empty required field shows its message
    // and keeps the window; No closes and brings the home page back.
    void closingAsks_data()
    {
        QTest::addColumn<QString>("come");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("svuota");
        QTest::addColumn<bool>("aperta");
        QTest::addColumn<QString>("salvato");
        QTest::newRow("close box, Yes, name empty") << "box" << int(vbYes) << true << true << "ROSSI SPA";
        QTest::newRow("close box, Yes") << "box" << int(vbYes) << false << false << "CAMBIATA";
        QTest::newRow("close box, No") << "box" << int(vbNo) << false << false << "ROSSI SPA";
        QTest::newRow("close box, Cancel") << "box" << int(vbCancel) << false << true << "ROSSI SPA";
        QTest::newRow("Chiudi, Cancel") << "chiudi" << int(vbCancel) << false << true << "ROSSI SPA";
        QTest::newRow("Chiudi, No") << "chiudi" << int(vbNo) << false << false << "ROSSI SPA";
        QTest::newRow("Esc, Yes") << "esc" << int(vbYes) << false << false << "CAMBIATA";
    }
    void closingAsks()
    {
        QFETCH(QString, come);
        QFETCH(int, risposta);
        QFETCH(bool, svuota);
        QFETCH(bool, aperta);
        QFETCH(QString, salvato);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, a);
        QVERIFY(s);
        QPointer<SezAnag> guard(s);
        QPointer<QMdiSubWindow> sub(qobject_cast<QMdiSubWindow *>(s->parentWidget()));
        QVERIFY(sub);
        scrivi(s->slt[1], svuota ? Value() : Value("CAMBIATA"));
        s->form()->setModified(true);
        msgs.answer(risposta);
        if (come == "box") sub->close();
        else if (come == "chiudi") premi(s->tbb[5]);
        else {
            vai(s->slt[4]);
            QTest::keyClick(s->slt[4]->Testo(), Qt::Key_Escape);
        }
        QTRY_VERIFY(msgs.boxes().size() >= 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        if (svuota) QCOMPARE(msgs.boxes().value(1).text, QStringLiteral("Attenzione, nome o ragione sociale richiesto."));
        QCOMPARE(!guard.isNull() && !sub.isNull() && sub->isVisible(), aperta);
        QCOMPARE(formCorrente, aperta ? 1 : 100);
        QCOMPARE(mainForm::instance()->logo() != nullptr, !aperta);
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(a)}).toString(), salvato);
    }

    // Without changes the window closes at once; a switch from the menu asks first, and
    // No drops the changes.
    void closingWithoutQuestion_data()
    {
        QTest::addColumn<bool>("modificata");
        QTest::newRow("unchanged, Chiudi") << false;
        QTest::newRow("changed, menu switch, No") << true;
    }
    void closingWithoutQuestion()
    {
        QFETCH(bool, modificata);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QPointer<SezAnag> guard(s);
        if (modificata) {
            scrivi(s->slt[1], Value("CAMBIATA"));
            s->form()->setModified(true);
            msgs.answer(vbNo);
            QVERIFY(cambiaForm(4));
        } else {
            premi(s->tbb[5]);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(guard.isNull());
        QCOMPARE(msgs.boxes().size(), modificata ? 1 : 0);
        // Leaving the window asks its close question, not the one of moving to another record.
        if (modificata) QCOMPARE(msgs.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(mainForm::instance()->formCaricati().size(), modificata ? 0 : 1);   // the home page after Chiudi
        QCOMPARE(scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(a)}).toString(), QStringLiteral("ROSSI SPA"));
        QCOMPARE(chiusuraForms, 0);
    }
};

QTEST_MAIN(TestSA1)
#include "tst_sa1.moc"
