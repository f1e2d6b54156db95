// The code band of the module windows of a waste code (vehicles, RAEE, packaging): another
// code chosen in a new module nobody touched says nothing (there is nothing to check: no
// "Attenzione, Codice fiscale richiesto." for the fiscal code the focus leaves), and shows
// the modules of that code; in a module where something was typed, a click on the code box
// checks nothing either: what was typed stays, a change (the save button on) that the
// move's question asks about, over the box showing the code it asks about until answered.
#include <QtTest>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "bandaCodici.h"
#include "moduleFrame.h"
#include "schedaBase.h"
#include "mainForm.h"
#include "modMain.h"
#include "modFunz.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"

using namespace modimbtest;
using namespace famiglietest;

namespace {

// The code box opened with a click, the next code taken with Down and Enter in its list
// (the list closed with Esc when it holds one code).
void scegliAltro(QComboBox *c)
{
    clic(c);
    QAbstractItemView *lista = c->view();
    QTRY_VERIFY(lista->isVisible());
    if (c->count() > 1) {
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
    } else {
        QTest::keyClick(lista, Qt::Key_Escape);
    }
    pompa();
}

} // namespace

class tst_codiceIntatto : public ProvaDalMenu {
    Q_OBJECT

private slots:
    void init() { bandaCodici::dimenticaChiavi(); }

    void codice_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<bool>("digitato");   // a name typed first
        const struct { const char *voce, *famiglia; } schede[] = {{"smAUT", "VEIC"}, {"smTRA", "RAEE"}, {"sms10", "IMB"}};
        for (const auto &s : schede)
            for (const char *m : {"RT", "DR", "TE"})
                for (bool d : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1-%2%3").arg(QLatin1String(m), QLatin1String(s.famiglia),
                                                                          d ? QStringLiteral(", typed") : QString())))
                        << s.voce << QStringLiteral("Moduli %1-%2").arg(QLatin1String(m), QLatin1String(s.famiglia)) << d;
    }
    void codice()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        QFETCH(bool, digitato);
        moduleFrame *w = apriDallaScheda(voce, bottone);
        QVERIFY(w);
        pompa();
        auto *banda = w->findChild<bandaCodici *>();
        QVERIFY(banda);
        QVERIFY(!w->btnSalva->isEnabled());
        // The new module's first field has the focus: its fiscal code, or the carrier's.
        slxText *campo = qobject_cast<slxText *>(slxForm::bindableOwner(QApplication::focusWidget(), w));
        QVERIFY2(campo, qPrintable(fuoco()));
        ScriptedMessages sm;
        if (!digitato) {
            // "Tutti i CER", where the band has it: another list, more codes to choose from.
            if (banda->chkAll) clic(banda->chkAll);
            const QString codice = banda->codice();
            scegliAltro(banda->cmbRif);
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            if (banda->cmbRif->count() > 1) QVERIFY(banda->codice() != codice);
            QVERIFY(!w->btnSalva->isEnabled());
            return;
        }
        // Something typed, then the code box clicked: nothing checked on the way, what was
        // typed stays, a change the move's question will ask about.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        pompa();
        const QString testo = campo->Text();
        QVERIFY(!testo.isEmpty());
        clic(banda->cmbRif);
        QTRY_VERIFY(banda->cmbRif->view()->isVisible());
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QTest::keyClick(banda->cmbRif->view(), Qt::Key_Escape);
        pompa();
        QVERIFY(sm.boxes().isEmpty());
        QCOMPARE(campo->Text(), testo);
        QVERIFY(w->btnSalva->isEnabled());
    }

    // Something typed in a new module, then another code chosen in the code box (its list
    // worked with Down and Enter): the module's question stands over the box still showing
    // the code it asks about (read while it is up); "No" shows the code chosen, "Annulla"
    // keeps the code and what was typed.
    void sceltaConDomanda_data()
    {
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<int>("risposta");
        // The packaging modules offer every code ("Tutti i CER"): more than one to choose.
        for (const char *m : {"DR-IMB", "TE-IMB"})
            for (int r : {int(vbNo), int(vbCancel)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(m), r == vbNo ? QStringLiteral("No") : QStringLiteral("Annulla"))))
                    << QStringLiteral("Moduli %1").arg(QLatin1String(m)) << r;
    }
    void sceltaConDomanda()
    {
        QFETCH(QString, bottone);
        QFETCH(int, risposta);
        moduleFrame *w = apriDallaScheda(QStringLiteral("sms10"), bottone);
        QVERIFY(w);
        pompa();
        auto *banda = w->findChild<bandaCodici *>();
        QVERIFY(banda);
        slxText *campo = qobject_cast<slxText *>(slxForm::bindableOwner(QApplication::focusWidget(), w));
        QVERIFY2(campo, qPrintable(fuoco()));
        if (banda->chkAll) clic(banda->chkAll);
        QVERIFY2(banda->cmbRif->count() > 1, "one code to choose from");
        const QString prima = banda->cmbRif->currentText();
        clic(campo);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        pompa();
        const QString testo = campo->Text();
        ScriptedMessages sm;
        sm.answer(risposta);
        QStringList mostrati;
        MsgService::setAnswerHook([banda, &mostrati](const MsgRecord &) {
            mostrati << banda->cmbRif->currentText();
            return 0;
        });
        clic(banda->cmbRif);
        QAbstractItemView *lista = banda->cmbRif->view();
        QTRY_VERIFY(lista->isVisible());
        QTest::keyClick(lista, banda->cmbRif->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
        const QString scelto = lista->currentIndex().data().toString();
        QTest::keyClick(lista, Qt::Key_Return);
        pompa();
        MsgService::setAnswerHook({});
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(mostrati, QStringList{prima});
        if (risposta == vbCancel) {
            QCOMPARE(banda->cmbRif->currentText(), prima);
            QCOMPARE(campo->Text(), testo);
            QVERIFY(w->btnSalva->isEnabled());
            return;
        }
        QCOMPARE(banda->cmbRif->currentText(), scelto);
        QVERIFY(scelto != prima);
        QVERIFY(!w->btnSalva->isEnabled());
    }
};

QTEST_MAIN(tst_codiceIntatto)
#include "tst_codiceIntatto.moc"
