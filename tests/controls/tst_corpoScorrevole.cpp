// The scrolling body of a window: it scrolls only when a field lies beyond its room, a
// control that stretches to its foot (a grid) never makes it scroll, a click in such a
// control leaves the body where it is, and a body of fixed fields is given the height
// they need with a margin below the last one. A field reached with Tab is brought wholly
// into sight by one rule, in a scrolling body as in a work area that scrolls around a
// window higher than it.
#include <QtTest>
#include <QMdiArea>
#include <QMdiSubWindow>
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

    // Tab from a field at the top of a window higher than its room to a field at its foot,
    // and Shift+Tab back: each time the field reached shows whole, with a few pixels
    // around it, and the view moved no further than that; a field higher than the view
    // shows its top. In a scrolling body, and in a work area that scrolls around a window
    // (what a sheet higher than the work area stands in): one rule.
    void campoInVista_data()
    {
        QTest::addColumn<bool>("areaDiLavoro");
        QTest::addColumn<int>("altezzaUltimo");   // the field at the foot
        QTest::newRow("corpo") << false << 22;
        QTest::newRow("area di lavoro") << true << 22;
        QTest::newRow("corpo, campo più alto della vista") << false << 260;
        QTest::newRow("area di lavoro, campo più alto della vista") << true << 260;
    }
    void campoInVista()
    {
        QFETCH(bool, areaDiLavoro);
        QFETCH(int, altezzaUltimo);
        constexpr int alta = 700, vistaAlta = 200, margine = 4;
        QWidget finestra;
        finestra.resize(400, vistaAlta);
        QAbstractScrollArea *area = nullptr;
        QWidget *dentro = nullptr;
        if (areaDiLavoro) {
            auto *mdi = new QMdiArea(&finestra);
            mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            dentro = new QWidget;
            dentro->setMinimumSize(360, alta);
            QMdiSubWindow *sub = mdi->addSubWindow(dentro, Qt::FramelessWindowHint);
            sub->setGeometry(0, 0, 360, alta);
            mdi->setGeometry(0, 0, 400, vistaAlta);
            area = mdi;
            // As the work area's sheet follows the focus.
            connect(qApp, &QApplication::focusChanged, mdi, [mdi, dentro](QWidget *, QWidget *ora) {
                if (ora && dentro->isAncestorOf(ora)) corpoScorrevole::mostraIntero(mdi, ora, dentro);
            });
        } else {
            auto *corpo = new corpoScorrevole(&finestra);
            dentro = corpo->corpo();
            corpo->setGeometry(0, 0, 400, vistaAlta);
            area = corpo;
        }
        auto *primo = new slxText(dentro);
        primo->setGeometry(10, 10, 200, 22);
        auto *ultimo = new slxText(dentro);
        ultimo->setGeometry(10, alta - altezzaUltimo - 30, 200, altezzaUltimo);
        if (auto *corpo = qobject_cast<corpoScorrevole *>(area)) corpo->ridisponi();
        finestra.show();
        QApplication::setActiveWindow(&finestra);
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        settle();
        QWidget *vista = area->viewport();
        auto inVista = [vista](QWidget *c) { return QRect(c->mapTo(vista, QPoint(0, 0)), c->size()); };
        primo->lineBox()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(primo->lineBox()->hasFocus());
        QCOMPARE(area->verticalScrollBar()->value(), 0);

        QTest::keyClick(primo->lineBox(), Qt::Key_Tab);
        QTRY_VERIFY(ultimo->lineBox()->hasFocus());
        const QRect r = inVista(ultimo);
        if (altezzaUltimo + 2 * margine <= vista->height()) {
            // Whole, its foot a margin above the view's foot: scrolled no further.
            QCOMPARE(r.bottom() + 1 + margine, vista->height());
        } else {
            // Higher than the view: its top a margin below the view's top.
            QCOMPARE(r.top(), margine);
        }

        QTest::keyClick(ultimo->lineBox(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(primo->lineBox()->hasFocus());
        // Back as far as its top a margin below the view's top.
        QCOMPARE(inVista(primo).top(), margine);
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
