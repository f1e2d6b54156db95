// Esc in an open unit cell of an MG module's operation grids, in every family: as in the
// other grids, the first Esc takes the unit chosen into its cell and leaves the focus on the
// grid; the second leaves the module, with its question.
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "bandaCodici.h"
#include "comboKgt.h"
#include "mgBody.h"
#include "moduleFrame.h"
#include "slxGrid.h"
#include "slxForm.h"
#include "msgservice.h"

using namespace modimbtest;

namespace {
void pompa()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
} // namespace

class TestEscUnita : public famiglietest::ProvaModuli {
    Q_OBJECT

private slots:
    void escNellaCellaUnita_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : {"MG", "MG-VEIC", "MG-RAEE", "MG-IMB"}) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void escNellaCellaUnita()
    {
        QFETCH(QString, famiglia);
        QPointer<moduleFrame> w = famiglietest::apriModulo(famiglia, schede_);
        QVERIFY(w);
        auto *b = w->findChild<mgBody *>();
        QVERIFY(b);
        slxGrid *g = b->slg[0];
        ScriptedMessages sm;
        // The unit cell of the first recovery row, opened by typing its letter.
        g->setRow(1);
        g->setCol(3);
        g->cellArea()->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        QTest::keyClick(g->cellArea(), 't');
        pompa();
        QVERIFY(g->Editing());
        QCOMPARE(QApplication::focusWidget(), g->comboEditor()->comboBox());
        // The first Esc: the unit is taken in, the module stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pompa();
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(w && w->isVisible());
        QVERIFY(!g->Editing());
        QCOMPARE(QApplication::focusWidget(), g->cellArea());
        QCOMPARE(g->cellText(1, 3), QStringLiteral("t"));
        // The second: the module's question; No leaves it, nothing stored.
        sm.answer(vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pompa();
        QCOMPARE(sm.boxes().size(), 1);
        QTRY_VERIFY(!w || !w->isVisible());
    }
};

QTEST_MAIN(TestEscUnita)
#include "tst_escunita.moc"
