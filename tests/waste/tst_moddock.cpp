// The module windows opened by the waste sheet RIF: docked below the shrunk sheet,
// formAttivo set to the child code and back to 0 at unload, the sheet disabled and
// given back; the modules read the sheet the sheet published.
// With QUB_SCREENSHOTS set to a folder, each docked module is grabbed there.
#include <QtTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "modTest.h"
#include "sheetTest.h"
#include "SezRif.h"
#include "sheetDock.h"
#include "moduleFrame.h"
#include "modRT.h"
#include "modDR.h"
#include "modTE.h"
#include "modRE.h"
#include "hNav.h"
#include "slxText.h"
#include "slxButton.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"
#include "counterpart.h"
#include <QRadioButton>

using namespace modtest;

// Drives the docking from the main form. apriScheda writes the database, starts the program and
// opens the sheet from its menu entry. comando(n) on the sheet then opens a module, which figlio
// looks up among the loaded forms. The results are read from formAttivo, from the enabled state of
// the sheet, from the window geometry and, in the close box test, from the database.
class TestModDock : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Empty until apriScheda has run; the SQL checks after closing go through it.
    QString db_;
    // Ids returned by addDeclaration and addSheet; rif_ is what qub->RifID must equal once a
    // module is open.
    int sa1_ = 0, rif_ = 0;

    // Returns nullptr when the start fails, there is no main form or no sheet was loaded. QVERIFY
    // cannot be used in a function that returns a value, so callers have to verify the pointer.
    SezRif *apriScheda(const QString &codice, int qtaRec)
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        rif_ = addSheet(db_, sa1_, codice, qtaRec);
        // One row each for types 2, 3 and 5 and none for type 1: agganciati relies on this when it
        // expects one record for every code but 1.
        addModulo(db_, rif_, 2, {{"codFisc", Value(cfBeta)}, {"ragSoc", Value("BETA SRL")}, {"prvIstat", Value(15)},
                                 {"comIstat", Value(146)}, {"via", Value("VIA DANTE")}, {"civico", Value("7")},
                                 {"cap", Value("20121")}, {"qtaMod", Value(::Currency::fromInt(1500))}});
        addModulo(db_, rif_, 3, {{"codFisc", Value(cfGamma)}, {"ragSoc", Value("TRASPORTI GAMMA")}});
        addModulo(db_, rif_, 5, {{"prvIstat", Value(72)}, {"comIstat", Value(6)}, {"Privati", Value(2)},
                                 {"qtaMod", Value(::Currency::fromInt(40))}});
        if (!start(dir_.path(), db_, sa1_, rif_, codice)) return nullptr;
        mainForm *m = mainForm::instance();
        if (!m) return nullptr;
        // The docked geometry follows the work area, so the window gets a known size before
        // anything is opened in it.
        m->resize(1280, 860);
        m->show();
        // trigger() hands back no pointer to the window it opens, hence the search of the loaded
        // forms below.
        m->voce(QStringLiteral("smRIF"))->trigger();
        for (QWidget *w : m->formCaricati())
            if (auto *s = qobject_cast<SezRif *>(w)) return s;
        return nullptr;
    }
    // First loaded form of type T, or nullptr. The null result also serves as proof that a window
    // has gone. Call it only with a main form present, since the instance is not checked here.
    template <typename T> T *figlio()
    {
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *t = qobject_cast<T *>(w)) return t;
        return nullptr;
    }
    void foto(const QString &nome)
    {
        const QString cartella = qEnvironmentVariable("QUB_SCREENSHOTS");
        if (cartella.isEmpty()) return;
        pump();
        mainForm::instance()->grab().save(cartella + QStringLiteral("/") + nome + QStringLiteral(".png"));
    }

private slots:
    // Runs before each data row. dir_ belongs to the test object, so all rows build their database
    // in the same folder.
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void agganciati_data()
    {
        // bottone goes to comando, codice is what formAttivo must become. The two numberings
        // differ: RT is button 3 but code 1, RE is button 10 but code 5.
        QTest::addColumn<int>("bottone");
        QTest::addColumn<int>("codice");
        QTest::newRow("RT") << 3 << 1;
        QTest::newRow("DR") << 5 << 2;
        QTest::newRow("TE") << 4 << 3;
        QTest::newRow("RE") << 10 << 5;
    }
    void agganciati()
    {
        QFETCH(int, bottone);
        QFETCH(int, codice);
        SezRif *s = apriScheda(QStringLiteral("191204"), 5);
        QVERIFY(s);
        ScriptedMessages sm;
        s->comando(bottone);
        pump();
        QCOMPARE(formAttivo, codice);
        QVERIFY(!s->isEnabled());
        moduleFrame *w = figlio<moduleFrame>();
        QVERIFY(w);
        QCOMPARE(w->descrittore().codiceFiglio, codice);
        // Below the shrunk sheet, as wide as the work area.
        QWidget *cornice = s->dock()->cornice();
        QWidget *sub = w->parentWidget();
        QVERIFY(qobject_cast<QMdiSubWindow *>(sub));
        // The module starts where the sheet's frame ends and reaches the bottom of the work area:
        // with a frame ending at 300 in an area 800 high, it would have to be 500 high.
        QCOMPARE(sub->y(), cornice->y() + cornice->height());
        QCOMPARE(sub->width(), sheetDock::areaLavoro().width());
        QCOMPARE(sub->y() + sub->height(), sheetDock::areaLavoro().height());
        // The modules of the sheet the sheet published.
        QCOMPARE(qub->RifID, rif_);
        // No type 1 row was stored, so RT is judged by its controls; the cast relies on the
        // descriptor's code compared above.
        if (codice == 1) {
            auto *rt = static_cast<RT_SP *>(w);
            QVERIFY(rt->urbanoDovuto());
            QVERIFY(rt->sllUrbano->isVisible());
        } else {
            QCOMPARE(w->rs().RecordCount(), 1);
        }
        foto(w->descrittore().nome);
        if (auto *rt = qobject_cast<RT_SP *>(w)) {
            premi(rt->btnNuovo);
            rt->cp->optEstero->click();
            foto(QStringLiteral("RT_estero"));
            QVERIFY(rt->qta.campi[1].slt->isEnabled());
        }
        // DR has had its side switched twice, so a No is kept ready for closing. This row returns
        // here and skips the checks below, among them the one that no box appeared.
        if (auto *dr = qobject_cast<DR_SP *>(w)) {
            dr->cp->optEstero->click();
            foto(QStringLiteral("DR_estero"));
            dr->cp->optItalia->click();
            ScriptedMessages no;
            no.answer(vbNo);
            QVERIFY(w->chiudi());
            pump();
            QCOMPARE(formAttivo, 0);
            return;
        }
        // QPointer turns null when the object is destroyed, so the check after pump() proves
        // deletion and not just hiding.
        QPointer<moduleFrame> p(w);
        QVERIFY(w->chiudi());
        pump();
        QVERIFY(!p);
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->isEnabled());
        QVERIFY(!s->dock()->ridotta());
        QCOMPARE(sm.boxes().size(), 0);
    }

    void escChiudeDaQualsiasiCampo()
    {
        SezRif *s = apriScheda(QStringLiteral("170504"), 0);
        QVERIFY(s);
        ScriptedMessages sm;
        s->comando(5);
        pump();
        auto *w = figlio<DR_SP>();
        QVERIFY(w);
        QPointer<DR_SP> p(w);
        mostra(mainForm::instance());
        // The key goes to the widget holding the focus inside the field, so Esc has to work its
        // way up from there to the module.
        vai(w->cp->sltVia);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QVERIFY(!p);
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->isEnabled());
    }

    // The sheet's close box while a module is docked below it: the module's question
    // first, then the sheet's, and both windows close (Cancel at either keeps both
    // open with what was typed).
    void closeBoxClosesSheetAndModule_data()
    {
        QTest::addColumn<bool>("schedaCambiata");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<bool>("chiuse");
        QTest::addColumn<QString>("nomeSalvato");
        QTest::addColumn<double>("qtaSalvata");
        // The last two columns are what the database must hold afterwards: the name gets an X
        // typed at its end, the sheet's quantity goes from 5 to 9.
        QTest::newRow("module Yes") << false << QList<int>{vbYes} << true << "BETA SRLX" << 5.0;
        QTest::newRow("module No") << false << QList<int>{vbNo} << true << "BETA SRL" << 5.0;
        QTest::newRow("module Cancel") << false << QList<int>{vbCancel} << false << "BETA SRL" << 5.0;
        QTest::newRow("both changed, No, Yes") << true << QList<int>{vbNo, vbYes} << true << "BETA SRL" << 9.0;
        // The module is already saved when the sheet's question is cancelled: the new name stays
        // in the database, the quantity stays 5 and both windows stay open.
        QTest::newRow("both changed, Yes, Cancel") << true << QList<int>{vbYes, vbCancel} << false << "BETA SRLX" << 5.0;
    }
    void closeBoxClosesSheetAndModule()
    {
        QFETCH(bool, schedaCambiata);
        QFETCH(QList<int>, risposte);
        QFETCH(bool, chiuse);
        QFETCH(QString, nomeSalvato);
        QFETCH(double, qtaSalvata);
        SezRif *s = apriScheda(QStringLiteral("191204"), 5);
        QVERIFY(s);
        // Focus changes and typed keys need an active window.
        mainForm::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm::instance()));
        ScriptedMessages sm;
        if (schedaCambiata) {
            s->slt[9]->setFocus();
            pump();
            // Selecting first makes the 9 replace the stored 5 instead of joining it; Tab then
            // leaves the field, and the enabled button shows that the change was noticed.
            s->slt[9]->SelectAll();
            QTest::keyClicks(s->slt[9]->Testo(), QStringLiteral("9"));
            QTest::keyClick(s->slt[9]->Testo(), Qt::Key_Tab);
            pump();
            QVERIFY(s->slb[7]->isEnabled());
        }
        s->comando(5);
        pump();
        moduleFrame *w = figlio<moduleFrame>();
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        QTest::mouseClick(cp->sltNome->Testo(), Qt::LeftButton);
        pump();
        QTest::keyClick(cp->sltNome->Testo(), Qt::Key_End);
        QTest::keyClicks(cp->sltNome->Testo(), QStringLiteral("X"));
        QVERIFY(sm.boxes().isEmpty());
        // Queued before the click, in the order of the questions, because the boxes come up while
        // the click is handled.
        for (int r : risposte) sm.answer(r);
        sheettest::clicChiusura(qobject_cast<QMdiSubWindow *>(s->dock()->cornice()));
        pump();
        // As many boxes as answers: none left over, no question too many.
        QCOMPARE(sm.boxes().size(), risposte.size());
        for (const MsgRecord &b : sm.boxes())
            QCOMPARE(b.text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(figlio<SezRif>() == nullptr, chiuse);
        QCOMPARE(figlio<moduleFrame>() == nullptr, chiuse);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT ragSoc FROM ModRif WHERE tipoMod = 2")).toString(), nomeSalvato);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT qtaRec FROM SezRif")).toDouble(), qtaSalvata);
        // cp may be used only here, where the module is still open.
        if (!chiuse) {
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("BETA SRLX"));
            QCOMPARE(formAttivo, 2);
        }
    }
};

// Supplies main() with a QApplication; the moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp.
QTEST_MAIN(TestModDock)
#include "tst_moddock.moc"
