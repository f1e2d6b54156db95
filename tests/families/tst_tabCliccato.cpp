// A tab clicked takes the keys typed next into the panel it shows, as a typist types them
// (keys queued with their times, the boxes shown as the user sees them, the tabs and the
// buttons clicked with the pointer):
// - the MG modules of the waste, vehicle, RAEE and packaging sheets: "Salva modulo", then
//   "Smaltimento" (or "Smaltimento art. 191") clicked, "2000": the quantity of the first
//   row that takes one (not the landfill's D1, which takes none) holds it, no message;
//   "Recupero" clicked again after a quantity closed with Enter (the grid's current cell
//   moved on to its unit), "55": into the first quantity, not the unit;
// - SA-AUT with the focus on its tab strip (Shift+Tab): "Capacità residua della
//   discarica" clicked, "33": into the panel's first field.
#include <QtTest>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "SA_AUT18.h"
#include "SezRif.h"
#include "mgBody.h"
#include "moduleFrame.h"
#include "opGrids.h"
#include "schedaBase.h"
#include "mainForm.h"
#include "modMain.h"
#include "modFunz.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace modimbtest;
using namespace famiglietest;

namespace {

// Keys typed as a typist types them, the boxes shown as the user sees them: the texts of
// the boxes the keys left up.
QStringList digita(const QList<battitura::Tratto> &tratti)
{
    const battitura::Esito e = battitura::accodaConBox(tratti);
    pompa();
    return e.boxRimasti;
}

// The first row of the grid that takes a quantity (past the landfill's).
int primaRigaConQuantita(const mgBody *b, int griglia)
{
    for (int r = 1; r <= b->slg[size_t(griglia)]->Rows(); ++r)
        if (!b->ops->senzaQuantita(griglia, r)) return r;
    return 0;
}

} // namespace

class tst_tabCliccato : public ProvaDalMenu {
    Q_OBJECT
public:
    tst_tabCliccato() : ProvaDalMenu(operazioniMG) {}

private:
    // A module with a stock, saved with "Salva modulo" clicked: the focus on the button.
    bool salvato(moduleFrame *w, mgBody *b)
    {
        ScriptedMessages sm;
        tab(b->ts, 3);
        clic(b->slt[2]->Testo());
        b->slt[2]->SelectAll();
        for (QChar c : QStringLiteral("5")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        clic(w->btnSalva);
        return sm.boxes().isEmpty() && !w->btnSalva->isEnabled();
    }

private slots:
    // "Salva modulo", a disposal tab clicked, "2000" typed at once: into the quantity of
    // the first row that takes one, without a message.
    void smaltimento_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<int>("scheda");
        for (const ModuloMG &m : moduliMG)
            for (int t : {1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(m.nome), mgBody::testoTab[t])))
                    << m.voce << m.bottone << t;
    }
    void smaltimento()
    {
        QFETCH(int, scheda);
        mgBody *b = nullptr;
        moduleFrame *w = apriMGDellaRiga(b);
        QVERIFY(w);
        QVERIFY(salvato(w, b));
        tab(b->ts, scheda);
        QCOMPARE(b->pannello(), scheda);
        slxGrid *g = b->slg[size_t(scheda)];
        const int riga = primaRigaConQuantita(b, scheda);
        QVERIFY(riga > 1);   // D1 comes first
        QCOMPARE(QApplication::focusWidget(), g->cellArea());
        QCOMPARE(g->Row(), riga);
        QCOMPARE(g->Col(), 2);
        QCOMPARE(digita({{QStringLiteral("2000")}}), QStringList());
        QVERIFY2(g->Editing(), qPrintable(fuoco()));
        QCOMPARE(g->textEditor()->Text(), QStringLiteral("2000"));
        QCOMPARE(g->Row(), riga);
        // Taken in with Enter, and counted as a change.
        QCOMPARE(digita({{QStringLiteral("\r")}}), QStringList());
        QCOMPARE(g->cellText(riga, 2), QStringLiteral("2.000,000"));
        QVERIFY(w->btnSalva->isEnabled());
    }

    // A quantity closed with Enter moves the grid on to its unit; "Recupero" clicked again
    // from another tab: "55" goes into the first quantity.
    void recupero_data() { righeMG(); }
    void recupero()
    {
        mgBody *b = nullptr;
        moduleFrame *w = apriMGDellaRiga(b);
        QVERIFY(w);
        QVERIFY(salvato(w, b));
        tab(b->ts, 0);
        slxGrid *g = b->slg[0];
        QCOMPARE(QApplication::focusWidget(), g->cellArea());
        QCOMPARE(digita({{QStringLiteral("7\r")}}), QStringList());
        QCOMPARE(g->cellText(1, 2), QStringLiteral("7,000"));
        QCOMPARE(g->Col(), 3);   // on to the unit
        tab(b->ts, 3);
        tab(b->ts, 0);
        QCOMPARE(QApplication::focusWidget(), g->cellArea());
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 2);
        QCOMPARE(digita({{QStringLiteral("55"), 1000}}), QStringList());
        QVERIFY2(g->Editing(), qPrintable(fuoco()));
        QCOMPARE(g->textEditor()->Text(), QStringLiteral("55"));
        QCOMPARE(digita({{QStringLiteral("\r")}}), QStringList());
        QCOMPARE(g->cellText(1, 2), QStringLiteral("55,000"));
    }

    // The module just opened (the waste's MG with the focus on the box that chooses the
    // plant): the tab of the panel shown ("Recupero") clicked, "88": into the first
    // quantity, not into that box.
    void schedaMostrata_data() { righeMG(); }
    void schedaMostrata()
    {
        mgBody *b = nullptr;
        moduleFrame *w = apriMGDellaRiga(b);
        QVERIFY(w);
        QCOMPARE(b->pannello(), 0);
        slxGrid *g = b->slg[0];
        tab(b->ts, 0);
        QCOMPARE(QApplication::focusWidget(), g->cellArea());
        QCOMPARE(digita({{QStringLiteral("88")}}), QStringList());
        QVERIFY2(g->Editing(), qPrintable(fuoco()));
        QCOMPARE(g->textEditor()->Text(), QStringLiteral("88"));
        QCOMPARE(digita({{QStringLiteral("\r")}}), QStringList());
        QCOMPARE(g->cellText(1, 2), QStringLiteral("88,000"));
        QVERIFY(w->btnSalva->isEnabled());
    }

    // SA-AUT: the focus taken back to the tab strip with Shift+Tab, another tab clicked:
    // the keys typed next land in the first field of the panel shown. The strip's own arrow
    // keys keep the focus on it.
    void saAutDallaStriscia()
    {
        exec(db_, "DELETE FROM SaAut");
        SA_AUT18::azzeraIdRicordato();
        QPointer<SA_AUT18> w = SA_AUT18::apri();
        QVERIFY(w);
        pompa();
        ScriptedMessages sm;
        QWidget *primo = w->form()->primoCampo(w->slPan[0]);
        QVERIFY(primo);
        primo->setFocus(Qt::TabFocusReason);
        pompa();
        for (int i = 0; i < 10 && QApplication::focusWidget() != w->ts; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            pompa();
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ts));
        // An arrow goes through the tabs, the focus staying on the strip.
        QTest::keyClick(w->ts, Qt::Key_Right);
        pompa();
        QCOMPARE(w->pannelloVisibile(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ts));
        QTest::keyClick(w->ts, Qt::Key_Left);
        pompa();
        QCOMPARE(w->pannelloVisibile(), 0);
        tab(w->ts, 1);
        QCOMPARE(w->pannelloVisibile(), 1);
        QWidget *campo = w->form()->primoCampo(w->slPan[1]);
        QVERIFY(campo);
        QCOMPARE(QApplication::focusWidget(), campo);
        QCOMPARE(digita({{QStringLiteral("33")}}), QStringList());
        slxText *t = nullptr;
        for (slxText *x : w->slt)
            if (x->Testo() == campo) t = x;
        QVERIFY(t);
        QCOMPARE(t->Text(), QStringLiteral("33"));
        QVERIFY(sm.boxes().isEmpty());
        ScriptedMessages no;
        no.answer(vbNo);
        w->form()->closeFromCode();
        pompa();
        QVERIFY(!w);
    }
};

QTEST_MAIN(tst_tabCliccato)
#include "tst_tabCliccato.moc"
