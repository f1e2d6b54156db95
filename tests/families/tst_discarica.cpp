// The landfill's operations in the grids of the MG modules (the waste sheet's, and the
// vehicle, RAEE and packaging ones): the file writes D1, D5 and D12 as the landfill
// quantity of the tab, "Quantità depositata in discarica nell'anno", never as operation
// rows, so their rows in the disposal grid and in the article 191 grid take no quantity.
// A quantity typed there, key by key, is refused with a message naming that field as
// the window shows it, and the cell keeps its value: typed over the row at once, or
// after Enter opened the cell (the cell then stays open with the text, as any value
// refused, until the user writes 0). Their quantity and unit cells look locked, and a
// unit typed there is refused the same way. The
// other rows of the same grids, and the DR modules' grids, which list the same
// operations, take every quantity.
#include <QtTest>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "moduleFrame.h"
#include "opGrids.h"
#include "bandaCodici.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxText.h"
#include "msgservice.h"
#include "modFunz.h"

using namespace modimbtest;

namespace {
QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }

// The tab captioned `testo`, clicked with the mouse; false when the window shows none.
bool scegliScheda(QWidget *w, const QString &testo)
{
    for (QTabBar *t : w->findChildren<QTabBar *>()) {
        if (!t->isVisible()) continue;
        for (int i = 0; i < t->count(); ++i) {
            if (t->tabText(i) != testo) continue;
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
            QCoreApplication::processEvents();
            return t->currentIndex() == i;
        }
    }
    return false;
}

// The operation grid `indice` of the window (MG: 0 recovery, 1 disposal, 2 art. 191;
// DR: 0 recovery, 1 disposal).
slxGrid *griglia(QWidget *w, int indice)
{
    auto *ops = w->findChild<griglieOperazioni *>();
    return ops && indice < ops->griglie().size() ? ops->griglie().at(indice) : nullptr;
}

// A click on cell (riga, colonna): it becomes the current cell, the grid takes the focus.
bool clicCella(slxGrid *g, int riga, int colonna)
{
    QTableView *v = g->cellArea();
    const QRect r = v->visualRect(v->model()->index(riga - 1, colonna - 1));
    if (!r.isValid() || !v->viewport()->rect().contains(r.center())) return false;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    return g->Row() == riga && g->Col() == colonna && v->hasFocus();
}

::Currency quantita(slxGrid *g, int riga) { return nullToCur(g->TextMatrix(riga, 2)); }

// Keys typed as the keyboard sends them: each to the widget with the focus.
void digita(const QString &testo)
{
    for (const QChar c : testo) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// The grid row of operation `codice` (0 when none).
int rigaDi(slxGrid *g, const QString &codice)
{
    for (int r = 1; r <= g->Rows(); ++r)
        if (g->TextMatrix(r, 0).toString() == codice) return r;
    return 0;
}

// The window's caption of the landfill quantity below grid `indice` (1 or 2), without ":".
QString etichettaDiscarica(QWidget *w, int indice)
{
    auto *l = w->findChild<slxLabel *>(QStringLiteral("lblQtaDep%1").arg(indice - 1));
    if (!l || !l->isVisible()) return QString();
    QString t = l->Caption();
    if (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t;
}
} // namespace

class tst_discarica : public famiglietest::ProvaModuli {
    Q_OBJECT
public:
    // The fixture's disposal list holds D1 and D15: the other two landfill operations.
    tst_discarica()
        : ProvaModuli([](const QString &db) {
              exec(db, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES "
                                      "(2, 5, 'D5', 'Messa in discarica specialmente allestita'), "
                                      "(2, 12, 'D12', 'Deposito permanente')"));
          })
    {
    }

private:
    static void chiudi(moduleFrame *w)
    {
        w->azzeraModifica();
        w->close();
        delete w;
        QCoreApplication::processEvents();
    }
    static void righeMG(const QStringList &codici)
    {
        for (const char *f : {"MG", "MG-VEIC", "MG-RAEE", "MG-IMB"})
            for (int g : {1, 2})
                for (const QString &c : codici)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f), g == 1 ? QStringLiteral("Smaltimento")
                                                                                                     : QStringLiteral("art. 191"),
                                                                            c)))
                        << QString::fromLatin1(f) << g << c;
    }

private slots:
    // D1, D5 and D12 in the two disposal grids of every MG window.
    void rigaDellaDiscarica_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("codice");
        righeMG({"D1", "D5", "D12"});
    }
    void rigaDellaDiscarica()
    {
        QFETCH(QString, finestra);
        QFETCH(int, indice);
        QFETCH(QString, codice);
        moduleFrame *w = famiglietest::apriModulo(finestra, schede_);
        QVERIFY(w);
        QVERIFY(scegliScheda(w, indice == 1 ? QStringLiteral("Smaltimento") : QStringLiteral("Smaltimento art. 191")));
        slxGrid *g = griglia(w, indice);
        QVERIFY(g && g->isVisible());
        const int r = rigaDi(g, codice);
        QVERIFY(r > 0);
        // The field the message sends the user to stands on the same tab.
        const QString campo = etichettaDiscarica(w, indice);
        QCOMPARE(campo, QStringLiteral("Quantità depositata in discarica nell'anno"));
        // Locked: the quantity and the unit painted as the code column, unlike a row that
        // takes a quantity.
        const int altra = rigaDi(g, QStringLiteral("D15"));
        QVERIFY(altra > 0);
        for (int c : {2, 3}) {
            g->setRow(r);
            g->setCol(c);
            QCOMPARE(g->cellBackColor(), g->BackColorFixed());
            g->setRow(altra);
            g->setCol(c);
            QCOMPARE(g->cellBackColor(), g->BackColor());
        }
        const QString atteso = norm(griglieOperazioni::msgDiscarica(codice));
        QVERIFY2(atteso.contains(QLatin1Char('"') + campo + QLatin1Char('"')), qPrintable(atteso));
        QVERIFY(atteso.contains(codice));

        ScriptedMessages msg;
        // Typed over the row: every digit refused before the cell opens.
        QVERIFY(clicCella(g, r, 2));
        digita(QStringLiteral("2000"));
        QVERIFY(!g->Editing());
        QCOMPARE(msg.boxes().size(), 4);
        for (const MsgRecord &b : msg.boxes()) QCOMPARE(norm(b.text), atteso);
        QCOMPARE(quantita(g, r), ::Currency());
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(g->cellArea()->hasFocus());

        // Enter opens the cell (the keys that move through the grid pass over the row);
        // a quantity written there is refused when the cell closes, which stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(g->Editing());
        digita(QStringLiteral("2000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // (Enter closes the cell once the key's event is over.)
        QVERIFY(QTest::qWaitFor([&msg] { return msg.boxes().size() == 5; }, 1000));
        QCOMPARE(norm(msg.lastText()), atteso);
        QVERIFY(g->Editing());
        QCOMPARE(quantita(g, r), ::Currency());
        // 0 is taken, and the cell closes.
        digita(QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([g] { return !g->Editing(); }, 1000));
        QCOMPARE(msg.boxes().size(), 5);
        QCOMPARE(quantita(g, r), ::Currency());
        // The unit of the row, locked as well.
        QVERIFY(clicCella(g, r, 3));
        digita(QStringLiteral("t"));
        QVERIFY(!g->Editing());
        QCOMPARE(msg.boxes().size(), 6);
        QCOMPARE(norm(msg.lastText()), atteso);
        QCOMPARE(g->TextMatrix(r, 3).toLong(), 1);
        QVERIFY(!w->btnSalva->isEnabled());
        chiudi(w);
    }

    // The rows that the file has a slot for take their quantity in the same grids.
    void altreRighe_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("codice");
        righeMG({"D15"});
    }
    void altreRighe()
    {
        QFETCH(QString, finestra);
        QFETCH(int, indice);
        QFETCH(QString, codice);
        moduleFrame *w = famiglietest::apriModulo(finestra, schede_);
        QVERIFY(w);
        QVERIFY(scegliScheda(w, indice == 1 ? QStringLiteral("Smaltimento") : QStringLiteral("Smaltimento art. 191")));
        slxGrid *g = griglia(w, indice);
        QVERIFY(g);
        const int r = rigaDi(g, codice);
        QVERIFY(r > 0);
        ScriptedMessages msg;
        QVERIFY(clicCella(g, r, 2));
        digita(QStringLiteral("2000"));
        QVERIFY(g->Editing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([g] { return !g->Editing(); }, 1000));
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(quantita(g, r), ::Currency::fromDouble(2000));
        QVERIFY(w->btnSalva->isEnabled());
        chiudi(w);
    }

    // The DR modules' disposal grid lists the same operations, and the file writes each:
    // D1, D5 and D12 take their quantity there.
    void grigliaDR_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("codice");
        for (const char *f : {"DR-VEIC", "DR-RAEE", "DR-IMB"})
            for (const char *c : {"D1", "D5", "D12"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), QLatin1String(c))))
                    << QString::fromLatin1(f) << QString::fromLatin1(c);
    }
    void grigliaDR()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, codice);
        moduleFrame *w = famiglietest::apriModulo(finestra, schede_);
        QVERIFY(w);
        // The operations of a DR module are entered once it is stored.
        famiglietest::aggiungiModulo(db_, w, QStringLiteral("01234567897"), QStringLiteral("ACME SRL"));
        QVERIFY(w->idModulo() != 0);
        QVERIFY(scegliScheda(w, QStringLiteral("Operazioni di smaltimento")));
        slxGrid *g = griglia(w, 1);
        QVERIFY(g && g->isVisible());
        const int r = rigaDi(g, codice);
        QVERIFY(r > 0);
        g->setRow(r);
        g->setCol(2);
        QCOMPARE(g->cellBackColor(), g->BackColor());
        ScriptedMessages msg;
        QVERIFY(clicCella(g, r, 2));
        digita(QStringLiteral("2000"));
        QVERIFY(g->Editing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([g] { return !g->Editing(); }, 1000));
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(quantita(g, r), ::Currency::fromDouble(2000));
        QVERIFY(w->btnSalva->isEnabled());
        chiudi(w);
    }
};

QTEST_MAIN(tst_discarica)
#include "tst_discarica.moc"
