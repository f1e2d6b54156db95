// Every grid of codes or operations, over the lists the program ships, opens with its
// current cell on the quantity of the first row that takes one: the sheets with code
// grids (TRA, CR, IMB, AUT, ROT, FRA), each of their tabs clicked, and the MG module's
// operations. A tab clicked again, after the cell was moved, lands there again. A
// quantity typed at once goes into that row, and is stored under its code.
#include <QtTest>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "schedaBase.h"
#include "moduleFrame.h"
#include "mgBody.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace famiglietest;

class tst_primaRiga : public ProvaDalMenu {
    Q_OBJECT
public:
    tst_primaRiga() : ProvaDalMenu({}, Spedito) {}

private slots:
    void primaRiga_data()
    {
        QTest::addColumn<QString>("voce");      // the menu entry of the sheet
        QTest::addColumn<QString>("bottone");   // its module's button ("": the sheet's own grids)
        QTest::addColumn<int>("scheda");        // the tab clicked (0: as the window opens)
        QTest::addColumn<QString>("codice");    // the first row that takes a quantity
        QTest::addColumn<QString>("tabella");   // where the sheet stores it ("": not saved here)
        QTest::newRow("TRA, Rifiuto ricevuto") << "smTRA" << "" << 0 << "200121" << "RecRaee";
        QTest::newRow("TRA, Rifiuto prodotto") << "smTRA" << "" << 1 << "160215" << "RecRaee";
        QTest::newRow("CR") << "smCR" << "" << 0 << "200121" << "RecRaee";
        QTest::newRow("IMB, Rifiuto ricevuto") << "sms10" << "" << 0 << "150101" << "RecImb";
        QTest::newRow("IMB, Rifiuto prodotto") << "sms10" << "" << 1 << "150104-A" << "";
        QTest::newRow("AUT, Rifiuto ricevuto") << "smAUT" << "" << 0 << "160104" << "RecVfu";
        QTest::newRow("AUT, Rifiuto prodotto") << "smAUT" << "" << 1 << "160807" << "RecVfu";
        QTest::newRow("ROT") << "smROT" << "" << 0 << "160106" << "RecVfu";
        QTest::newRow("FRA, Rifiuto ricevuto") << "smFRA" << "" << 0 << "160106" << "RecVfu";
        QTest::newRow("FRA, Rifiuto prodotto") << "smFRA" << "" << 1 << "191001" << "RecVfu";
        QTest::newRow("MG, Recupero") << "smRIF" << "Modulo MG" << 0 << "R1" << "";
        QTest::newRow("MG, Smaltimento") << "smRIF" << "Modulo MG" << 1 << "D2" << "";
        QTest::newRow("MG, Smaltimento art. 191") << "smRIF" << "Modulo MG" << 2 << "D2" << "";
    }
    void primaRiga()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        QFETCH(int, scheda);
        QFETCH(QString, codice);
        QFETCH(QString, tabella);
        ScriptedMessages sm;
        QTabBar *ts = nullptr;
        slxGrid *g = nullptr;
        slxButton *salva = nullptr;
        int colCodice = 1, colQuantita = 3;
        std::function<slxGrid *()> griglia;
        if (bottone.isEmpty()) {
            auto *s = qobject_cast<schedaBase *>(apriScheda(voce));
            QVERIFY(s);
            ts = s->ts;
            salva = s->slb[0];
            griglia = [s] { return s->grigliaAttiva(); };
        } else {
            mgBody *corpo = nullptr;
            QVERIFY(apriMG(voce, bottone, corpo));
            ts = corpo->ts;
            colCodice = 0;
            colQuantita = 2;
            griglia = [corpo] { return corpo->slg[size_t(corpo->pannello())]; };
            // The module opens with the focus on its plant; each grid on its first row.
            slxGrid *x = corpo->slg[size_t(scheda)];
            QCOMPARE(x->TextMatrix(x->Row(), colCodice).toString(), codice);
            QCOMPARE(x->Col(), colQuantita);
        }
        pompa();
        if (scheda > 0 || !bottone.isEmpty()) tab(ts, scheda);
        QCOMPARE(ts->currentIndex(), scheda);
        g = griglia();
        QVERIFY(g && g->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->cellArea()));
        const int riga = g->Row();
        QCOMPARE(g->TextMatrix(riga, colCodice).toString().trimmed(), codice);
        QCOMPARE(g->Col(), colQuantita);
        // Moved down, another tab, this one clicked again: back on that row.
        QTest::keyClick(g->cellArea(), Qt::Key_Down);
        pompa();
        QVERIFY(g->Row() > riga);
        tab(ts, scheda == 0 ? 1 : 0);
        tab(ts, scheda);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->cellArea()));
        QCOMPARE(g->Row(), riga);
        QCOMPARE(g->Col(), colQuantita);
        // Typed at once: that row's quantity.
        battitura::digita(QStringLiteral("5\r"), battitura::ConCiclo);
        pompa();
        QCOMPARE(g->cellText(riga, colQuantita), QStringLiteral("5,000"));
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        if (tabella.isEmpty()) return;
        QVERIFY(salva && salva->isEnabled());
        clic(salva);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT qta FROM %1 WHERE rifCod = ?").arg(tabella), {Value(codice)}).toLong(),
                 5);
        sheettest::exec(db_, QStringLiteral("DELETE FROM %1").arg(tabella));
    }
};

QTEST_MAIN(tst_primaRiga)
#include "tst_primaRiga.moc"
