// A fiscal code changed on a stored module names another module: the check of the code, as
// the user leaves it with Tab, asks the module's question; answered "Annulla" (the box shown
// as the user sees it), the focus stays in the code, not in the field the Tab was going to,
// and what was typed elsewhere stays. In every module window with a counterpart (waste,
// vehicles, RAEE, packaging).
#include <QtTest>
#include <QPointer>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxText.h"
#include "modMain.h"
#include "../controls/battitura.h"

namespace {
const QString codiceGiusto = QStringLiteral("01234567897");

void pompa() { famiglietest::pompa(); }
using famiglietest::clic;

using famiglietest::batti;

void righeFamiglie()
{
    QTest::addColumn<QString>("famiglia");
    for (const char *f : {"RT", "DR", "RT-VEIC", "RT-RAEE", "DR-IMB"}) QTest::newRow(f) << QString::fromLatin1(f);
}
} // namespace

class tst_codiceCambiato : public famiglietest::ProvaModuli {
    Q_OBJECT

    // The window of the running row: closed after it, so that no window of an earlier row
    // stays up to take the keyboard back (a box's window asks to be active again for a
    // moment after the box: riattiva).
    QPointer<moduleFrame> finestra_;

    // The window of `famiglia` on a stored Italian module of `codiceGiusto`, "ROSSI SRL".
    moduleFrame *suModulo(const QString &famiglia, counterpart *&cp)
    {
        moduleFrame *w = famiglietest::apriModulo(famiglia, schede_);
        finestra_ = w;
        if (!w) return nullptr;
        famiglietest::svuotaScheda(db_, w);
        famiglietest::aggiungiModulo(db_, w, codiceGiusto, QStringLiteral("ROSSI SRL"));
        pompa();
        cp = w->findChild<counterpart *>();
        return cp && w->idModulo() != 0 ? w : nullptr;
    }

private slots:
    void cleanup()
    {
        if (!finestra_) return;
        finestra_->azzeraModifica();
        finestra_->close();
        delete finestra_.data();
        famiglietest::pompa();
    }

    // The name changed, then another fiscal code typed and Tab: the question of the module
    // it names; "Annulla": the focus stays in the code, the code typed back as the user left
    // it, its caret after it (the next key lands there), the name as typed.
    void codiceCambiatoAnnulla_data() { righeFamiglie(); }
    void codiceCambiatoAnnulla()
    {
        QFETCH(QString, famiglia);
        counterpart *cp = nullptr;
        moduleFrame *w = suModulo(famiglia, cp);
        QVERIFY(w);
        // The user types into the window in front: it has the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == w, 10000);
        clic(cp->sltNome);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cp->sltNome->Testo(), 10000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        batti(QStringLiteral(" AG"));
        clic(cp->sltCodFisc);
        cp->sltCodFisc->SelectAll();
        // The box shown as the user sees it, answered by Esc ("Annulla"), then one key.
        const battitura::Esito e = battitura::accodaConBox(
            {{QStringLiteral("12345678903\t"), 0, 40}, {QStringLiteral("\x1b"), 800}, {QStringLiteral("Q"), 800}});
        QVERIFY2(e.boxRimasti.isEmpty(), qPrintable(e.boxRimasti.join(QLatin1Char('|'))));
        // The focus is given back once the box's event is over: waited for, not assumed.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cp->sltCodFisc->Testo(), 10000);
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("ROSSI SRL AG"));
        QCOMPARE(cp->sltCodFisc->Text(), QStringLiteral("12345678903Q"));
        w->azzeraModifica();
    }
};

QTEST_MAIN(tst_codiceCambiato)
#include "tst_codiceCambiato.moc"
