// The waste sheet used from the keyboard, as the user does: a code typed into the code
// field, the physical states ticked with the space bar, Enter to move on, quantities
// and units typed, the sheet saved.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include "rifTest.h"
#include "SezRif.h"
#include "comboKgt.h"
#include "hNav.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"

using namespace riftest;

class TestRifKeys : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    Ambiente amb_;

    static void premi(slxButton *b)
    {
        if (b->isEnabled()) emit b->Click();
    }
    static void digita(slxText *t, const QString &testo)
    {
        t->setFocus();
        QCoreApplication::processEvents();
        t->SelectAll();
        QTest::keyClicks(t->Testo(), testo);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void newSheetFromTheKeyboard()
    {
        SezRif *s = apriConSchede(dir_.path(), {}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        ScriptedMessages msg;
        // The full code waits for Enter, which checks it and moves on to the states.
        digita(s->slt[0], QStringLiteral("150101"));
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QTest::keyClick(s->slt[0]->Testo(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(s->chk[0]->hasFocus());
        QCOMPARE(s->codRifCorrente(), QStringLiteral("150101"));
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("imballaggi di carta e cartone"));
        QVERIFY(s->slb[6]->isEnabled());
        // Space ticks, Enter moves to the next box.
        QTest::keyClick(s->chk[0], Qt::Key_Space);
        QVERIFY(s->chk[0]->isChecked());
        QVERIFY(s->slb[7]->isEnabled());
        QTest::keyClick(s->chk[0], Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(s->chk[1]->hasFocus());
        QVERIFY(!s->chk[1]->isChecked());
        // A quantity and its unit.
        digita(s->slt[2], QStringLiteral("12,5"));
        QTest::keyClick(s->slt[2]->Testo(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(s->kgt[0]->isAncestorOf(QApplication::focusWidget()) || s->kgt[0]->hasFocus());
        s->kgt[0]->comboBox()->setCurrentIndex(s->kgt[0]->comboBox()->findText(QStringLiteral("t")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        premi(s->slb[7]);
        QVERIFY(msg.boxes().isEmpty());
        QVERIFY(s->idRifCorrente() > 0);
        QVERIFY(!s->slb[7]->isEnabled());
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 1 di 1"));
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT rifCod FROM SezRif")).toString(), QStringLiteral("150101"));
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT sfSolidoP FROM SezRif")).toLong(), -1);
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT sfSolidoNP FROM SezRif")).toLong(), 0);
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT qtaProd FROM SezRif")).toDouble(), 12.5);
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT umiProd FROM SezRif")).toLong(), 2);
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT saID FROM SezRif")).toLong(), qint64(amb_.sa1));
    }

    // Changing only a unit is a change of the sheet.
    void unitChangeMarksTheSheet()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        s->kgt[8]->setFocus();
        QCoreApplication::processEvents();
        s->kgt[8]->comboBox()->setCurrentIndex(s->kgt[8]->comboBox()->findText(QStringLiteral("t")));
        QVERIFY(!s->slb[7]->isEnabled());
        s->slt[2]->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(s->slb[7]->isEnabled());
        ScriptedMessages msg;
        premi(s->slb[7]);
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT umiSmalt FROM SezRif")).toLong(), 2);
    }

    // A quantity typed, then a code typed to its sixth digit: the code stays where it is
    // (it does not move on by itself into its check), so no question opens while the
    // user is still typing; the Enter that confirms the code brings the question, and
    // its answer decides what the database holds. A code that has its sheet then asks
    // its own question too.
    void codeWaitsForEnterBeforeAsking_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<double>("qtaSalvata");
        QTest::newRow("new code, Yes") << "150101" << int(vbYes) << 77.0;
        QTest::newRow("new code, No") << "150101" << int(vbNo) << 1.0;
        QTest::newRow("code with a sheet, Yes") << "150102" << int(vbYes) << 77.0;
        QTest::newRow("code with a sheet, No") << "150102" << int(vbNo) << 1.0;
    }
    void codeWaitsForEnterBeforeAsking()
    {
        QFETCH(QString, codice);
        QFETCH(int, risposta);
        QFETCH(double, qtaSalvata);
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150102"), QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        QCOMPARE(s->codRifCorrente(), QStringLiteral("170504"));
        ScriptedMessages msg;
        digita(s->slt[2], QStringLiteral("77"));
        QTest::mouseClick(s->slt[0]->Testo(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QVERIFY(s->slb[7]->isEnabled());
        s->slt[0]->SelectAll();
        QTest::keyClicks(s->slt[0]->Testo(), codice);
        QCoreApplication::processEvents();
        // Typed in full: nothing asked yet, the code still being typed.
        QVERIFY(msg.boxes().isEmpty());
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QCOMPARE(s->slt[0]->Text(), codice);

        const bool esiste = codice == QStringLiteral("150102");
        msg.answer(risposta);
        if (esiste) msg.answer(vbNo);   // no second sheet: the existing one is shown
        QTest::keyClick(s->slt[0]->Testo(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(msg.boxes().size(), esiste ? 2 : 1);
        QCOMPARE(msg.boxes().first().text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        if (esiste) QVERIFY(msg.boxes().at(1).text.contains(QStringLiteral("già presente")));
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT qtaProd FROM SezRif WHERE rifCod = '170504'")).toDouble(),
                 qtaSalvata);
        QCOMPARE(s->codRifCorrente(), codice);
        QCOMPARE(s->idRifCorrente(), esiste ? amb_.ids.first() : 0);
    }

    // An empty code cannot be left for a control that checks it.
    void emptyCodeIsRequired()
    {
        SezRif *s = apriConSchede(dir_.path(), {}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        s->slt[0]->setFocus();
        QCoreApplication::processEvents();
        ScriptedMessages msg;
        QTest::keyClick(s->slt[0]->Testo(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(msg.boxes().first().text, QStringLiteral("Attenzione, codice rifiuto obbligatorio."));
        QVERIFY(s->slt[0]->Testo()->hasFocus());
    }
};

QTEST_MAIN(TestRifKeys)
#include "tst_rifkeys.moc"
