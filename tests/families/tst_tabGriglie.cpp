// The grids of every family typed by a user who presses Tab after every field: a quantity,
// Tab, "t", Tab, then the save clicked. The Tab after the quantity moves to the unit cell,
// where "t" opens the unit list on "t"; the unit is stored as 2 beside the quantity. Shift+Tab
// goes back to the unit. The code grids of the AUT, CR, TRA and IMB sheets and the recovery
// grid of the waste sheet's MG module, opened from the menu; keys queued with their times.
#include <QtTest>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "sheetTest.h"
#include "schedaBase.h"
#include "moduleFrame.h"
#include "mgBody.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace modimbtest;
using famiglietest::clicCella;
using famiglietest::grigliaDelCodice;
using famiglietest::rigaDi;

namespace {
// Shift+Tab pressed a moment after the last key, to whatever has the keyboard.
void indietro()
{
    quint32 &t = battitura::orologio();
    t = std::max<quint32>(t, quint32(QTest::lastMouseTimestamp)) + 600;
    battitura::consegna(tastiera::Stroke{Qt::Key_Backtab, Qt::ShiftModifier}, {}, t);
    QCoreApplication::processEvents();
}
} // namespace

class tst_tabGriglie : public famiglietest::ProvaDalMenu {
    Q_OBJECT
public:
    // The MG operations, and a CR sheet of category 21 receiving 160211 (list 22).
    tst_tabGriglie()
        : ProvaDalMenu([](const QString &db) {
              famiglietest::operazioniMG(db);
              exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (22, 101, '160211', 'apparecchiature')");
              exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE, srUL) VALUES ((SELECT MAX(saID) FROM SezAnag), 2, 21, -1)");
              exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) "
                       "VALUES ((SELECT MAX(srID) FROM SezRaee), '160211', 1, 100000, 1)");
              exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (22, 102, '160213', 'apparecchiature fuori uso')");
              exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) "
                       "VALUES ((SELECT MAX(srID) FROM SezRaee), '160213', 1, 200000, 1)");
          })
    {
    }

private slots:
    void quantitaTabUnita_data()
    {
        QTest::addColumn<QString>("voce");      // the menu entry of the sheet
        QTest::addColumn<QString>("bottone");   // the button of its module ("": the sheet's own grid)
        QTest::addColumn<QString>("codice");    // the row's code
        QTest::addColumn<QString>("lettura");   // quantity and unit of the row, from the database
        const QString rec = QStringLiteral("SELECT qta, umi FROM %1 WHERE rifCod = '%2' AND %3 = (SELECT MAX(%3) FROM %4)");
        QTest::newRow("AUT") << "smAUT" << "" << "160104" << rec.arg("RecVfu", "160104", "vfuID", "SezVfu");
        QTest::newRow("CR") << "smCR" << "" << "160211" << rec.arg("RecRaee", "160211", "srID", "SezRaee");
        QTest::newRow("TRA") << "smTRA" << "" << "160211"
                             << "SELECT qta, umi FROM RecRaee WHERE rifCod = '160211' AND srID = "
                                "(SELECT MIN(srID) FROM SezRaee WHERE srTipo = 1)";
        QTest::newRow("IMB") << "sms10" << "" << "150101" << rec.arg("RecImb", "150101", "siID", "SezImb");
        QTest::newRow("MG") << "smRIF" << "Modulo MG" << "R1" << "SELECT qta, umi FROM RecRif WHERE Codice = 'R1'";
    }
    void quantitaTabUnita()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        QFETCH(QString, codice);
        QFETCH(QString, lettura);
        ScriptedMessages msgs;
        slxGrid *g = nullptr;
        int riga = 0, colonna = 0;
        QWidget *salva = nullptr;
        if (bottone.isEmpty()) {
            schedaBase *s = nullptr;
            g = grigliaDelCodice(voce, codice, s, riga);
            QVERIFY2(g, qPrintable(codice));
            colonna = 3;
            salva = s->slb[0];
        } else {
            mgBody *corpo = nullptr;
            moduleFrame *w = famiglietest::apriMG(voce, bottone, corpo);
            QVERIFY(w);
            g = corpo->slg[0];
            riga = rigaDi(g, 0, codice);
            colonna = 2;
            salva = w->btnSalva;
        }
        QVERIFY(riga > 0);
        QVERIFY(g->isVisible());
        QVERIFY(clicCella(g, riga, colonna));
        battitura::accoda({{QStringLiteral("1000\tt\t"), 0, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(g->cellText(riga, colonna + 1), QStringLiteral("t"));
        QVERIFY(!g->Editing());
        QVERIFY(g->cellArea()->hasFocus() || !g->isAncestorOf(QApplication::focusWidget()));
        // Shift+Tab: back on the unit.
        if (g->cellArea()->hasFocus()) {
            indietro();
            QCOMPARE(g->Row(), riga);
            QCOMPARE(g->Col(), colonna + 1);
        }
        QVERIFY(salva->isEnabled());
        QTest::mouseClick(salva, Qt::LeftButton);
        famiglietest::pompa();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!salva->isEnabled());
        const QString db = db_;
        QCOMPARE(sheettest::scalar(db, lettura).toLong(), 1000);
        QCOMPARE(sheettest::scalar(db, lettura.replace(QLatin1String("qta, umi"), QLatin1String("umi"))).toLong(), 2);
    }

    // Tab after a unit goes on to the next row's quantity, past the cells that take nothing
    // typed (a chosen row's code, a group's heading): the next quantity typed lands there and
    // is stored under that row's code.
    void rigaSeguente_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("tabella");   // rows' table and the sheet's key
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("schede");
        QTest::newRow("IMB") << "sms10" << "150101" << "RecImb" << "siID" << "SezImb";
        QTest::newRow("CR") << "smCR" << "160211" << "RecRaee" << "srID" << "SezRaee";
    }
    void rigaSeguente()
    {
        QFETCH(QString, voce);
        QFETCH(QString, codice);
        QFETCH(QString, tabella);
        QFETCH(QString, chiave);
        QFETCH(QString, schede);
        ScriptedMessages msgs;
        schedaBase *s = nullptr;
        int riga = 0;
        slxGrid *g = grigliaDelCodice(voce, codice, s, riga);
        QVERIFY2(g, qPrintable(codice));
        QVERIFY(clicCella(g, riga, 3));
        battitura::accoda({{QStringLiteral("1000\tt\t500\t"), 0, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        // On the unit of a later row whose quantity took the 500.
        const int seguente = g->Row();
        QVERIFY2(seguente > riga, qPrintable(QStringLiteral("row %1 col %2").arg(g->Row()).arg(g->Col())));
        QCOMPARE(g->Col(), 4);
        QCOMPARE(g->cellText(seguente, 3), QStringLiteral("500,000"));
        const QString altro = g->TextMatrix(seguente, 1).toString().trimmed();
        QVERIFY2(altro.size() == 6 && altro != codice, qPrintable(altro));
        QTest::mouseClick(s->slb[0], Qt::LeftButton);
        famiglietest::pompa();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        const QString q = QStringLiteral("SELECT %5 FROM %1 WHERE rifCod = '%2' AND %3 = (SELECT MAX(%3) FROM %4)");
        QCOMPARE(sheettest::scalar(db_, q.arg(tabella, codice, chiave, schede, "qta")).toLong(), 1000);
        QCOMPARE(sheettest::scalar(db_, q.arg(tabella, codice, chiave, schede, "umi")).toLong(), 2);
        QCOMPARE(sheettest::scalar(db_, q.arg(tabella, altro, chiave, schede, "qta")).toLong(), 500);
    }
};

QTEST_MAIN(tst_tabGriglie)
#include "tst_tabGriglie.moc"
