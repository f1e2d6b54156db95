// A child docked below the waste sheet: what the sheet publishes for it, how the sheet
// shrinks to its header and waits disabled, and how it comes back when the child goes.
#include <QtTest>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "rifTest.h"
#include "SezRif.h"
#include "sheetDock.h"
#include "comboKgt.h"
#include "hNav.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxText.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "msgservice.h"
#include "wasteInit.h"

using namespace riftest;

class TestSheetDock : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    Ambiente amb_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    // Every child gets the sheet shown, its code and the two totals as entered (units
    // not converted: 2 t and 500 kg give 502), the pickers too.
    void publishedForEveryChild_data()
    {
        QTest::addColumn<int>("bottone");
        QTest::addColumn<int>("codice");
        QTest::newRow("Moduli RT") << 3 << 1;
        QTest::newRow("Moduli DR") << 5 << 2;
        QTest::newRow("Moduli TE") << 4 << 3;
        QTest::newRow("Modulo MG") << 6 << 4;
        QTest::newRow("Moduli RE") << 10 << 5;
        QTest::newRow("list") << 0 << 80;
        QTest::newRow("tree") << 1 << 90;
    }
    void publishedForEveryChild()
    {
        QFETCH(int, bottone);
        QFETCH(int, codice);
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("150101"), QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        registraModuliFinti();
        qub->RifID = 0;
        qub->RifCodice.clear();
        qub->RifRecup = ::Currency();
        s->slt[9]->setValue(Value(2));
        s->kgt[7]->setValue(Value(2));     // 2 t to recovery
        s->slt[10]->setValue(Value(500));  // 500 kg to disposal
        ScriptedMessages msg;
        s->comando(bottone);
        QCOMPARE(formAttivo, codice);
        QCOMPARE(qub->RifID, amb_.ids[1]);
        QCOMPARE(qub->RifCodice, QStringLiteral("170504"));
        QCOMPARE(qub->RifRecup, ::Currency::fromInt(502));
        if (codice < 80) {
            FakeModulo *f = ultimoModulo();
            QVERIFY(f);
            QCOMPARE(f->codice, codice);
            QCOMPARE(f->rifID, amb_.ids[1]);
            QCOMPARE(f->rifRecup, 502.0);
        }
        QVERIFY(s->dock()->figlio());
    }

    // "Moduli DR": the sheet shrinks to its header (the band below it starts where the
    // frame ends), hides the bottom band and waits disabled; the module's close gives
    // the full height back without moving the focus.
    void moduleDocksAndCloses()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        registraModuliFinti();
        QWidget *c = s->dock()->cornice();
        const int piena = c->height();
        const int telaio = c->height() - s->height();
        s->slt[4]->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(s->slt[4]->Testo()->hasFocus());
        s->comando(5);
        QCOMPARE(formAttivo, 2);
        QCOMPARE(c->height(), s->sllStato->y() + telaio);
        QVERIFY(s->dock()->ridotta());
        QVERIFY(s->sllBottoni->isHidden());
        QVERIFY(!s->isEnabled());
        QVERIFY(c->isEnabled());           // the frame's close box closes both windows
        QVERIFY(!s->slb[0]->isEnabled() && !s->slb[1]->isEnabled() && !s->nav->isEnabled());
        FakeModulo *f = ultimoModulo();
        QVERIFY(f);
        auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->geometry(), QRect(0, c->height(), mainForm::instance()->area()->viewport()->width(),
                                        mainForm::instance()->area()->viewport()->height() - c->height()));
        QCOMPARE(f->interno, sub->contentsRect().size());
        f->close();
        pump();
        QCOMPARE(formAttivo, 0);
        QVERIFY(!s->dock()->ridotta());
        QCOMPARE(c->height(), piena);
        QVERIFY(c->isEnabled());
        QVERIFY(s->sllBottoni->isVisible());
        QVERIFY(s->slb[0]->isEnabled() && s->slb[1]->isEnabled() && s->nav->isEnabled());
        QVERIFY(s->slb[3]->isEnabled());
        // The module's close does not put the focus on the code field: the sheet is the
        // active window again with the focus where it was.
        QVERIFY(!s->slt[0]->Testo()->hasFocus());
        QCOMPARE(mainForm::instance()->area()->activeSubWindow(), c);
        QVERIFY(s->slt[4]->Testo()->hasFocus());
        // The sheet opens the next child as the first.
        s->comando(3);
        QCOMPARE(formAttivo, 1);
        QCOMPARE(moduliAperti(), 2);
    }

    // A module opener that gives no window: nothing shrinks, formAttivo as it was.
    void openerWithoutAWindowShrinksNothing()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        sheetDock::registraModulo(QStringLiteral("RIF"), 2, [](sheetDock &, int) -> QWidget * { return nullptr; });
        QWidget *c = s->dock()->cornice();
        const int piena = c->height();
        QVERIFY(!s->apriModulo(2));
        QCOMPARE(formAttivo, 0);
        QCOMPARE(c->height(), piena);
        QVERIFY(c->isEnabled());
        QVERIFY(s->sllBottoni->isVisible());
        QVERIFY(!s->dock()->ridotta());
    }

    // "Modulo MG" on a new sheet with a code saves it first: the module reads its id.
    void moduleMGReadsTheNewSheet()
    {
        SezRif *s = apriConSchede(dir_.path(), {}, amb_);
        QVERIFY(s);
        registraModuliFinti();
        s->slt[0]->setValue(Value(QStringLiteral("170504")));
        QVERIFY(s->validaCodice());
        s->chk[1]->setChecked(true);
        s->slt[9]->setValue(Value(3));
        ScriptedMessages msg;
        s->comando(6);
        QVERIFY(msg.boxes().isEmpty());
        FakeModulo *f = ultimoModulo();
        QVERIFY(f);
        QVERIFY(s->idRifCorrente() > 0);
        QCOMPARE(f->rifID, s->idRifCorrente());
        QCOMPARE(f->rifCodice, QStringLiteral("170504"));
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT COUNT(*) FROM SezRif WHERE sfSolidoNP <> 0")).toLong(), 1);
    }

    // A module button first checks the field being left: a new code typed there leads
    // to a new sheet, whose module buttons are off, and nothing opens.
    void moduleButtonChecksTheFieldLeft()
    {
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        QVERIFY(attiva());
        registraModuliFinti();
        s->slt[0]->setFocus();
        QCoreApplication::processEvents();
        // Typed, not yet checked: the focus is still in the field.
        s->slt[0]->lineBox()->setText(QStringLiteral("150101"));
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        ScriptedMessages msg;
        s->comando(5);
        QCOMPARE(formAttivo, 0);
        QCOMPARE(moduliAperti(), 0);
        QCOMPARE(s->codRifCorrente(), QStringLiteral("150101"));
        QCOMPARE(s->idRifCorrente(), 0);
    }

    // The program registers the sheet (form id 4) and an opener for each module code.
    void programRegistersSheetAndModules()
    {
        mainForm::cancellaRegistro();
        sheetDock::cancellaModuli();
        registraFinestreRifiuti();
        QVERIFY(mainForm::formRegistrata(4));
        for (int code = 1; code <= 5; ++code)
            QVERIFY2(bool(sheetDock::modulo(QStringLiteral("RIF"), code)), qPrintable(QString::number(code)));
        QVERIFY(!sheetDock::modulo(QStringLiteral("RIF"), 80));
        QVERIFY(!sheetDock::modulo(QStringLiteral("INT"), 1));
    }

    // A switch of forms closes the sheet with its child; the sheet's own change is asked
    // about even while the child is docked (it is disabled then), and No drops it.
    void formSwitchClosesSheetAndChild_data()
    {
        QTest::addColumn<int>("bottone");
        QTest::newRow("module") << 5;
        QTest::newRow("tree") << 1;
    }
    void formSwitchClosesSheetAndChild()
    {
        QFETCH(int, bottone);
        SezRif *s = apriConSchede(dir_.path(), {QStringLiteral("170504")}, amb_);
        QVERIFY(s);
        registraModuliFinti();
        s->chk[4]->setChecked(true);       // a pending change
        s->comando(bottone);
        QVERIFY(s->dock()->figlio());
        QPointer<SezRif> guard(s);
        ScriptedMessages msg;
        msg.answer(vbNo);
        QVERIFY(cambiaForm(1));
        pump();
        QVERIFY(!guard);
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QVERIFY(mainForm::instance()->formCaricati().isEmpty() || mainForm::instance()->logo());
        QCOMPARE(scalar(amb_.db, QStringLiteral("SELECT sfAeriforme FROM SezRif")).toLong(), 0);
    }
};

QTEST_MAIN(TestSheetDock)
#include "tst_sheetdock.moc"
