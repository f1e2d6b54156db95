// The tool tip of a value held as read says that the verification tells it only where the
// verification does: one rule (segnalatoDallaVerifica, the judge of a stored value asked with
// the form of the field's kind), a table of every kind; a unit is judged beside its quantity,
// a unit box beside its quantity field and a grid's unit beside its row's quantity, judged
// again as the quantity changes (typed by the user too).
#include <QtTest>
#include <QLineEdit>
#include "comboKgt.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "valoreLetto.h"
#include "giudice.h"

Q_DECLARE_METATYPE(Value)

namespace {
const QString detto = QStringLiteral("la verifica lo segnala");
}

class TestSegnalato : public QObject {
    Q_OBJECT
private slots:
    // The verification's judge, as the program has it (the controls alone do not link it).
    void initTestCase() { tracciato::registraGiudiceTenuto(); }

    void regola_data()
    {
        QTest::addColumn<int>("genere");
        QTest::addColumn<Value>("letto");
        QTest::addColumn<Value>("accanto");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<bool>("segnalato");
        const int data = int(GenereValore::Data), intero = int(GenereValore::Intero), qta = int(GenereValore::Quantita),
                  unita = int(GenereValore::Unita), sino = int(GenereValore::SiNo), codice = int(GenereValore::Codice);
        QTest::newRow("data, un giorno che non c'è") << data << Value("2026-02-30") << Value() << 3 << true;
        QTest::newRow("data, con l'ora") << data << Value("2025-03-15T08:00:00") << Value() << 3 << true;
        QTest::newRow("data, spazi") << data << Value("   ") << Value() << 3 << false;
        QTest::newRow("intero, un testo") << intero << Value("abc") << Value() << 0 << true;
        QTest::newRow("intero, una frazione") << intero << Value(12.5) << Value() << 0 << true;
        QTest::newRow("intero, nulla") << intero << Value() << Value() << 0 << false;
        QTest::newRow("quantità, un testo") << qta << Value("12600,25") << Value() << 3 << true;
        QTest::newRow("quantità, quattro decimali") << qta << Value(Currency::fromRaw(12345)) << Value() << 3 << true;
        QTest::newRow("quantità, decimali che il campo non mostra") << qta << Value(Currency::fromRaw(15000)) << Value() << 0 << false;
        QTest::newRow("quantità, nulla") << qta << Value() << Value() << 3 << false;
        QTest::newRow("unità 3 accanto a 0") << unita << Value(3) << Value(Currency()) << 3 << false;
        QTest::newRow("unità 3 accanto a nulla") << unita << Value(3) << Value() << 3 << false;
        QTest::newRow("unità 3 accanto a 5") << unita << Value(3) << Value(Currency::fromInt(5)) << 3 << true;
        QTest::newRow("unità 3 accanto a un testo") << unita << Value(3) << Value("abc") << 3 << true;
        QTest::newRow("unità nulla accanto a 5") << unita << Value() << Value(Currency::fromInt(5)) << 3 << true;
        QTest::newRow("unità di testo accanto a 0") << unita << Value("abc") << Value(qint64(0)) << 3 << false;
        QTest::newRow("sì/no, un testo") << sino << Value("x") << Value() << 0 << true;
        QTest::newRow("sì/no, uno spazio") << sino << Value(" ") << Value() << 0 << true;
        QTest::newRow("sì/no, nulla") << sino << Value() << Value() << 0 << false;
        QTest::newRow("codice assente") << codice << Value(99) << Value() << 0 << true;
        QTest::newRow("codice nullo") << codice << Value() << Value() << 0 << false;
    }
    void regola()
    {
        QFETCH(int, genere);
        QFETCH(Value, letto);
        QFETCH(Value, accanto);
        QFETCH(int, decimali);
        QFETCH(bool, segnalato);
        const GenereValore g = GenereValore(genere);
        QCOMPARE(segnalatoDallaVerifica(g, letto, accanto), segnalato);
        // The one tool tip says so, and only so.
        const QString motivo = motivoNonProprio(g, letto, decimali);
        QVERIFY2(!motivo.isEmpty() || g == GenereValore::Codice, "a value the field shows as its own");
        const QString s = spiegazioneTenuto(letto, motivo.isEmpty() ? QStringLiteral("non è una voce dell'elenco") : motivo, g, accanto);
        QVERIFY2(s.contains(detto) == segnalato, qPrintable(s));
    }

    // A unit box beside its quantity field: the unit held judged again whenever the field
    // shows another quantity, written by the window or typed by the user.
    void unitaAccantoAllaQuantita()
    {
        QWidget w;
        // Leaving the quantity takes it in, as a window's check does.
        slxForm form(&w);
        auto *qta = new slxText(&w);
        auto *altro = new QLineEdit(&w);
        qta->setControlType(3);
        qta->setIntDigits(7);
        qta->setDecDigits(3);
        qta->setGeometry(10, 10, 120, 24);
        auto *umi = new comboKgt(&w);
        umi->setGeometry(140, 10, 60, 24);
        altro->setGeometry(10, 40, 120, 24);
        umi->setQuantita(qta);
        w.resize(220, 80);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The unit read before its quantity, and after it.
        umi->setValue(Value(3));
        qta->setValue(Value(Currency()));
        QVERIFY(umi->mostraTenuto());
        QVERIFY2(!umi->toolTip().contains(detto), qPrintable(umi->toolTip()));
        qta->setValue(Value(Currency::fromInt(5)));
        QVERIFY2(umi->toolTip().contains(detto), qPrintable(umi->toolTip()));
        qta->setValue(Value());
        QVERIFY2(!umi->toolTip().contains(detto), qPrintable(umi->toolTip()));
        // The user types a quantity: the unit beside it is told.
        QTest::mouseClick(qta->Testo(), Qt::LeftButton);
        QTRY_VERIFY(qta->Testo()->hasFocus());
        QTest::keyClicks(qta->Testo(), QStringLiteral("7"));
        QTest::keyClick(qta->Testo(), Qt::Key_Tab);
        QTRY_VERIFY(!qta->Testo()->hasFocus());
        QCOMPARE(qta->value().toCurrency(), Currency::fromInt(7));
        QVERIFY2(umi->toolTip().contains(detto), qPrintable(umi->toolTip()));
        QVERIFY(umi->mostraTenuto());
    }

    // A grid's unit cell beside its row's quantity, judged again as the quantity is written.
    void cellaAccantoAllaQuantita()
    {
        slxGrid g;
        g.loadSettings({{"Cols", 4}, {"Rows", 0},
                        {"col01caption", "Codice"},
                        {"Col02Caption", "Quantità"}, {"Col02Type", 3}, {"Col02Len", 7}, {"Col02Dec", 3}, {"Col02Edit", true},
                        {"Col03Caption", "Umi"}, {"Col03Type", 5}, {"Col03Edit", true}});
        g.addRow(0, {Value(QStringLiteral("R13"))});
        const auto suggerimento = [&g] {
            return g.cellArea()->model()->data(g.cellArea()->model()->index(0, 2), Qt::ToolTipRole).toString();
        };
        g.setTextMatrix(1, 3, Value(3));
        g.setTextMatrix(1, 2, Value(Currency()));
        QVERIFY(g.cellaTenuta(1, 3));
        QVERIFY2(!suggerimento().contains(detto), qPrintable(suggerimento()));
        g.setTextMatrix(1, 2, Value(Currency::fromInt(5)));
        QVERIFY2(suggerimento().contains(detto), qPrintable(suggerimento()));
        g.setTextMatrix(1, 2, Value());
        QVERIFY(g.cellaTenuta(1, 3));
        QVERIFY2(!suggerimento().contains(detto), qPrintable(suggerimento()));
    }
};

QTEST_MAIN(TestSegnalato)
#include "tst_segnalato.moc"
