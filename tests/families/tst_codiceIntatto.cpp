// The code band of the module windows of a waste code (vehicles, RAEE, packaging): another
// code chosen in a new module nobody touched says nothing (there is nothing to check: no
// "Attenzione, Codice fiscale richiesto." for the fiscal code the focus leaves), and shows
// the modules of that code; in a module where something was typed, a click on the code box
// checks nothing either: what was typed stays, a change (the save button on) that the
// move's question asks about.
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
};

QTEST_MAIN(tst_codiceIntatto)
#include "tst_codiceIntatto.moc"
