// The scrolling body of a window: it scrolls only when a field lies beyond its room, a
// control that stretches to its foot (a grid) never makes it scroll, a click in such a
// control leaves the body where it is, and a body of fixed fields is given the height
// they need with a margin below the last one.
#include <QtTest>
#include <QScrollBar>
#include <QTableView>
#include "corpoScorrevole.h"
#include "slxGrid.h"
#include "slxText.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// A window of `altezza` pixels whose body lays out a panel of fields at the top, `sotto`
// pixels high with a field at its top and one at its foot, and, with `griglia`, a grid
// that takes the rest of the room below it.
struct Finestra {
    QWidget w;
    corpoScorrevole *s = new corpoScorrevole(&w);
    QWidget *pannello = new QWidget(s->corpo());
    slxText *campo = new slxText(pannello);
    slxText *ultimo = new slxText(pannello);
    slxGrid *g = nullptr;
    int sotto;
    Finestra(int altezza, int sotto_, bool griglia) : sotto(sotto_)
    {
        campo->setGeometry(10, 10, 200, 22);
        ultimo->setGeometry(10, sotto - 24, 200, 22);
        if (griglia) {
            g = new slxGrid(s->corpo());
            g->ColumnHeader(1)->Editable = true;
            g->setRows(20);
        }
        s->disponi = [this](const QSize &size) {
            pannello->setGeometry(0, 0, size.width(), sotto);
            if (g) g->setGeometry(0, sotto + 4, size.width(), qMax(0, size.height() - sotto - 4));
        };
        w.resize(400, altezza);
        s->setGeometry(0, 0, 400, altezza);
        s->ridisponi();
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
        settle();
        // Laid out again once shown, as a window is when the work area gives it its size.
        s->ridisponi();
        settle();
    }
    bool scorre() const { return s->verticalScrollBar()->maximum() > 0; }
};

} // namespace

class TstCorpoScorrevole : public QObject {
    Q_OBJECT
private slots:
    void scorreSoloPerUnCampoFuori_data()
    {
        QTest::addColumn<int>("altezza");
        QTest::addColumn<int>("sotto");     // the panel's height
        QTest::addColumn<bool>("griglia");
        QTest::addColumn<bool>("scorre");
        QTest::newRow("panel in the room") << 200 << 150 << false << false;
        QTest::newRow("panel ending in the margin") << 200 << 197 << false << false;
        QTest::newRow("panel cut") << 200 << 230 << false << true;
        for (int h : {160, 300, 600})
            QTest::addRow("grid to the foot, %d", h) << h << 40 << true << false;
        QTest::newRow("grid under a panel cut") << 200 << 230 << true << true;
    }
    void scorreSoloPerUnCampoFuori()
    {
        QFETCH(int, altezza);
        QFETCH(int, sotto);
        QFETCH(bool, griglia);
        QFETCH(bool, scorre);
        Finestra f(altezza, sotto, griglia);
        QCOMPARE(f.scorre(), scorre);
        if (scorre) {
            // Scrolled to its foot, the whole panel shows, with a margin below it.
            QVERIFY(f.s->corpo()->height() >= sotto + 4);
        }
        if (!griglia || scorre) return;
        // A click on a cell, and a second one that opens it: the body stays where it is.
        QTableView *v = f.g->cellArea();
        const QPoint cella = v->visualRect(v->model()->index(1, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cella);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cella);
        settle();
        QVERIFY(f.g->Editing());
        QCOMPARE(f.s->verticalScrollBar()->value(), 0);
        QCOMPARE(f.g->mapTo(&f.w, QPoint(0, 0)).y(), sotto + 4);
    }

    // The height a body of fixed fields needs, whatever room it has now: its fields and
    // the margin below them; given that height, it does not scroll.
    void altezzaPerIlCorpo()
    {
        for (int altezza : {80, 200}) {
            Finestra f(altezza, 120, false);
            const int serve = f.s->altezzaPer(400);
            QVERIFY(serve > 120);
            QVERIFY(serve <= 130);
            f.s->setGeometry(0, 0, 400, serve);
            f.s->ridisponi();
            settle();
            QVERIFY(!f.scorre());
            QCOMPARE(f.pannello->height(), 120);
        }
    }
};

QTEST_MAIN(TstCorpoScorrevole)
#include "tst_corpoScorrevole.moc"
