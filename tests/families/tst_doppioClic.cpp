// A double click in a stored quantity selects the whole number, on its digits as on its
// comma, and the digits typed then are the quantity stored: the carrier's quantity of
// TE-VEIC, IMB's "Quantità consegnata a terzi", and the quantity cell of IMB's grid. The
// quantity is read back from its column after "Salva".
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "schedaBase.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "puntatore.h"

using namespace famiglietest;

namespace {
// The shown entry field of `w` bound to column `colonna`.
slxText *campo(QWidget *w, const QString &colonna)
{
    // Returns the first match that is not hidden inside `w`, or null. A field on a page that is
    // hidden is passed over, so its tab has to be chosen before the call.
    for (slxText *t : w->findChildren<slxText *>())
        if (t->Field() == colonna && t->isVisibleTo(w)) return t;
    return nullptr;
}
} // namespace

class tst_doppioClic : public ProvaDalMenu {
    Q_OBJECT

private slots:
    void doppioClic_data()
    {
        QTest::addColumn<QString>("dove");      // "TE-VEIC", "IMB", "IMB griglia"
        // Scaled by 10000, so 999 is bound as 9990000. The row for 1456000 needs 14560000000,
        // which does not fit in 32 bits, hence qint64.
        QTest::addColumn<qint64>("memorizzata");// the quantity stored (x 10000)
        QTest::addColumn<QString>("mira");      // the character double-clicked
        QTest::addColumn<QString>("tasti");
        // In whole units, unlike the stored value: it is the number typed, so "777" is expected
        // back as 777.
        QTest::addColumn<qint64>("attesa");     // the quantity read back after
        QTest::newRow("TE-VEIC, 999 on its digits") << "TE-VEIC" << qint64(9990000) << "9" << "777" << qint64(777);
        QTest::newRow("TE-VEIC, 1 on the comma") << "TE-VEIC" << qint64(10000) << "," << "456" << qint64(456);
        QTest::newRow("IMB, 1456000 on its digits") << "IMB" << qint64(14560000000) << "6" << "25" << qint64(25);
        QTest::newRow("IMB, 1 on the comma") << "IMB" << qint64(10000) << "," << "456" << qint64(456);
        QTest::newRow("IMB's grid, 999 on its digits") << "IMB griglia" << qint64(9990000) << "9" << "777" << qint64(777);
        QTest::newRow("IMB's grid, 1 on the comma") << "IMB griglia" << qint64(10000) << "," << "456" << qint64(456);
    }
    // Each branch stores the quantity, brings its editor up and leaves three things for the shared
    // steps below: the line box to double-click, the save button and the query that reads the
    // column back.
    void doppioClic()
    {
        QFETCH(QString, dove);
        QFETCH(qint64, memorizzata);
        QFETCH(QString, mira);
        QFETCH(QString, tasti);
        QFETCH(qint64, attesa);
        ScriptedMessages sm;
        QString lettura;
        QWidget *salva = nullptr;
        QLineEdit *box = nullptr;
        slxGrid *g = nullptr;
        if (dove == QLatin1String("TE-VEIC")) {
            moduleFrame *w = apriDallaScheda(QStringLiteral("smAUT"), QStringLiteral("Moduli TE-VEIC"));
            QVERIFY(w);
            const int id = aggiungiModulo(db_, w, QStringLiteral("01234567897"), QStringLiteral("ACME SRL"));
            sheettest::exec(db_, QStringLiteral("UPDATE ModVfu SET qtaMod = ?, umiMod = 2 WHERE mvID = ?"),
                            {Value(memorizzata), Value(id)});
            // The UPDATE went to the database behind the open window, so the module is loaded
            // again to show the new quantity. The id check confirms that the same module is still
            // the current one.
            w->ricarica();
            pompa();
            QCOMPARE(w->idModulo(), id);
            slxText *t = campo(w, QStringLiteral("qtaMod"));
            QVERIFY(t);
            clic(t);
            box = t->lineBox();
            salva = w->btnSalva;
            lettura = QStringLiteral("SELECT qtaMod FROM ModVfu WHERE mvID = %1").arg(id);
        } else {
            // The sheet with the highest key, used both to write the quantity and to read it back.
            // The write comes before the sheet is opened, so no reload is needed here.
            const QString imb = QStringLiteral("(SELECT MAX(siID) FROM SezImb)");
            if (dove == QLatin1String("IMB"))
                sheettest::exec(db_, QStringLiteral("UPDATE SezImb SET qtaTerzi = ? WHERE siID = ") + imb, {Value(memorizzata)});
            else
                sheettest::exec(db_, QStringLiteral("UPDATE RecImb SET qta = ? WHERE rifCod = '150101' AND siID = ") + imb,
                                {Value(memorizzata)});
            schedaBase *s = nullptr;
            int riga = 0;
            g = grigliaDelCodice(QStringLiteral("sms10"), QStringLiteral("150101"), s, riga);
            QVERIFY(g);
            salva = s->slb[0];
            if (dove == QLatin1String("IMB")) {
                tab(s->ts, 2);
                slxText *t = campo(s, QStringLiteral("qtaTerzi"));
                QVERIFY(t);
                clic(t);
                box = t->lineBox();
                // From here on a null `g` means a plain field; it decides which key ends the entry
                // below.
                g = nullptr;
                lettura = QStringLiteral("SELECT qtaTerzi FROM SezImb WHERE siID = ") + imb;
            } else {
                QVERIFY(clicCella(g, riga, 3));
                // Return opens the cell, and only then is the grid's text editor the box to
                // double-click.
                QTest::keyClick(g->cellArea(), Qt::Key_Return);
                pompa();
                QVERIFY(g->Editing());
                box = g->textEditor()->lineBox();
                lettura = QStringLiteral("SELECT qta FROM RecImb WHERE rifCod = '150101' AND siID = ") + imb;
            }
        }
        QVERIFY(box);
        QTRY_VERIFY(box->hasFocus());
        // Taken before the double click, as the whole text that the selection has to equal.
        const QString testo = box->text();
        QVERIFY2(puntatore::doppioClic(box, mira.at(0)), qPrintable(testo));
        pompa();
        QCOMPARE(box->selectedText(), testo);
        QTest::keyClicks(box, tasti);
        // Had only part of the number been selected, the remaining characters would still stand
        // beside the typed digits and this comparison would fail.
        QCOMPARE(box->text(), tasti);
        // Return closes the grid's cell and Tab leaves the field, so the entry is finished before
        // the save button is checked.
        QTest::keyClick(box, g ? Qt::Key_Return : Qt::Key_Tab);
        pompa();
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(salva->isEnabled());
        clic(salva);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QCOMPARE(sheettest::scalar(db_, lettura).toLong(), attesa);
    }
};

QTEST_MAIN(tst_doppioClic)
#include "tst_doppioClic.moc"
