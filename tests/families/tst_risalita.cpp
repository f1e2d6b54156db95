// Back up a new module with Shift+Tab, in every module window with a counterpart (the
// waste RT, DR and TE, the intermediation UO and UD, the vehicle, RAEE and packaging RT, DR
// and TE): a code typed, then from the name left empty back to the code, and from the
// field after the name (left empty: the municipality, a carrier's quantity) back up to the
// code: no box asks for a required field, as going back leaves nothing behind; the way on
// still asks (Tab from the empty code: its message).
// Keys as the keyboard sends them, to the control holding the focus.
#include <QtTest>
#include "famiglieTest.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"

using famiglietest::batti;
using famiglietest::clic;
using famiglietest::tasto;

class tst_risalita : public famiglietest::ProvaModuli {
    Q_OBJECT

private slots:
    void indietroSenzaRichiesti_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieConLati) QTest::newRow(f) << QString::fromLatin1(f);
        for (const char *f : famiglietest::famiglieTrasportatori) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void indietroSenzaRichiesti()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = famiglietest::moduloNuovo(famiglia, schede_, db_);
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        QCOMPARE(w->idModulo(), 0);
        QWidget *codice = cp->sltCodFisc->Testo(), *nome = cp->sltNome->Testo();
        clic(cp->sltCodFisc);
        QCOMPARE(QApplication::focusWidget(), codice);
        {
            // On the way on the code left empty is asked for, and keeps the focus.
            ScriptedMessages sm;
            tasto(Qt::Key_Tab);
            QCOMPARE(famiglietest::testiBox(), QStringList{controparte::msgCodiceRichiesto});
            QCOMPARE(QApplication::focusWidget(), codice);
        }
        ScriptedMessages sm;
        QStringList passi;
        auto passo = [&passi](Qt::Key k) {
            tasto(k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            passi << famiglietest::fuoco();
        };
        // A code the register does not hold: the module takes it, its name empty.
        batti(QStringLiteral("11111111115"));
        passo(Qt::Key_Tab);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QCOMPARE(QApplication::focusWidget(), nome);
        QVERIFY(cp->sltNome->Text().isEmpty());
        // Back from the empty name to the code.
        passo(Qt::Key_Backtab);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(QStringLiteral("\"%1\" after %2").arg(sm.lastText(), passi.join(QStringLiteral(", ")))));
        QCOMPARE(QApplication::focusWidget(), codice);
        // The name typed, on to the field after it (left empty), and back up to the code.
        passo(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), nome);
        batti(QStringLiteral("ROSSI SRL"));
        passo(Qt::Key_Tab);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QWidget *dopo = QApplication::focusWidget();
        QVERIFY(dopo != nome && w->isAncestorOf(dopo));
        passo(Qt::Key_Backtab);
        passo(Qt::Key_Backtab);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(QStringLiteral("\"%1\" after %2").arg(sm.lastText(), passi.join(QStringLiteral(", ")))));
        QCOMPARE(QApplication::focusWidget(), codice);
        QCOMPARE(famiglietest::righeModuli(db_, w), 0);
        famiglietest::chiudiSenzaDomande(w);
    }
};

QTEST_MAIN(tst_risalita)
#include "tst_risalita.moc"
