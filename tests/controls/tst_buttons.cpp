// Command button, toolbar button and label: clicks, looks, access keys.
#include <QtTest>
#include <QProxyStyle>
#include <QStyleFactory>
#include "fndBar.h"
#include "hNav.h"
#include "iconeStile.h"
#include "slxForm.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"

namespace {
void settle() { for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(); }

// A style whose standard icons are a square of one colour, each of its own.
class StileTinta : public QProxyStyle {
public:
    explicit StileTinta(const QColor &tinta) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), tinta_(tinta) {}
    QIcon standardIcon(StandardPixmap, const QStyleOption * = nullptr, const QWidget * = nullptr) const override
    {
        QPixmap p(16, 16);
        p.fill(tinta_);
        return QIcon(p);
    }

private:
    QColor tinta_;
};

// The colour at the middle of a picture.
QColor centro(const QPixmap &p) { return p.toImage().pixelColor(p.width() / 2, p.height() / 2); }
}

class TstButtons : public QObject {
    Q_OBJECT
private slots:
    void spacePressRelease()
    {
        QWidget w;
        auto *b = new slxButton("Salva", &w);
        b->resize(80, 25);
        w.show();
        QApplication::setActiveWindow(&w);
        b->setFocus();
        int clicks = 0;
        connect(b, &slxButton::Click, [&] { ++clicks; });
        QTest::keyPress(b, Qt::Key_Space);
        QVERIFY(b->pressed());
        QCOMPARE(b->look(), slxButton::Down);
        QCOMPARE(clicks, 0);
        QTest::keyPress(b, Qt::Key_Space, Qt::NoModifier); // held
        QTest::keyRelease(b, Qt::Key_Space);
        QCOMPARE(clicks, 1);
        QVERIFY(!b->pressed());
        // Enter presses the button that has the focus, at once (tst_bottoneFuoco).
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(clicks, 2);
        QVERIFY(!b->pressed());
    }

    void disabledButtonWithPicturePaints()
    {
        // A disabled button with a picture used to crash the style while painting.
        QPixmap pic(16, 16);
        pic.fill(Qt::red);
        auto *b = new slxButton("Registra");
        b->setPicture(pic);
        b->resize(100, 30);
        b->setEnabled(false);
        const QImage img = b->grab().toImage();
        QVERIFY(!img.isNull());
        delete b;
    }

    void textInAlignedFieldIsNotClipped()
    {
        QWidget w;
        auto *t = new slxText(&w);
        t->resize(120, 22);
        t->setAlignment(1);
        t->setValue(QString("RM"));
        w.show();
        settle();
        QVERIFY(t->lineBox());
        const int need = t->lineBox()->fontMetrics().horizontalAdvance("RM");
        QVERIFY2(t->lineBox()->width() >= need + 8, qPrintable(QString::number(t->lineBox()->width())));
        QCOMPARE(t->lineBox()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void dragOutGivesNoClick()
    {
        QWidget w;
        auto *b = new slxButton("Chiudi", &w);
        b->resize(80, 25);
        w.show();
        QApplication::setActiveWindow(&w);
        int clicks = 0;
        connect(b, &slxButton::Click, [&] { ++clicks; });
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(b->pressed());
        QMouseEvent out(QEvent::MouseMove, QPointF(200, 10), b->mapToGlobal(QPointF(200, 10)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &out);
        QVERIFY(!b->pressed());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(clicks, 0);
        // press, out, back in, release: one click
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        QApplication::sendEvent(b, &out);
        QMouseEvent in(QEvent::MouseMove, QPointF(10, 10), b->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &in);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, 1);
    }

    void toggleStateInsideClick()
    {
        QWidget w;
        auto *b = new slxButton("Filtro", &w);
        b->resize(80, 25);
        b->setToggle(true);
        w.show();
        QApplication::setActiveWindow(&w);
        int stateSeen = -1;
        connect(b, &slxButton::Click, [&] { stateSeen = b->State(); });
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(stateSeen, 1);
        QCOMPARE(b->look(), slxButton::Down);
        b->setState(5);
        QCOMPARE(b->look(), slxButton::Normal);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(stateSeen, 1);
    }

    void looksByStyle()
    {
        slxButton b;
        QCOMPARE(b.lookEdge(), int(BdrRaisedInner));
        b.setFlatOver(true);
        QCOMPARE(b.lookEdge(), int(EdgeNone));
        b.setStyle(0);
        b.setFlatOver(false);
        QCOMPARE(b.lookEdge(), int(EdgeRaised));
        QCOMPARE(b.borderWidth(), 2);
    }

    void accessKeyClicks()
    {
        QWidget w;
        auto *t = new slxText(&w);
        auto *b = new slxButton("&Salva", &w);
        b->move(0, 40);
        b->resize(80, 25);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t->setFocus();
        QCOMPARE(b->accessKey(), QStringLiteral("S"));
        int clicks = 0;
        connect(b, &slxButton::Click, [&] { ++clicks; });
        QTest::keyClick(t->Testo(), Qt::Key_S, Qt::AltModifier);
        settle();
        QCOMPARE(clicks, 1);
        QVERIFY(!b->pressed());
    }

    void labelAccessKey()
    {
        slxLabel l("&Schede");
        QCOMPARE(l.accessKey(), QStringLiteral("S"));
        slxLabel m("Salva");
        QCOMPARE(m.accessKey(), QString());
        l.setAppearance(10);
        QCOMPARE(l.edgeKind(), int(EdgeBump));
    }

    // The members the windows set at run time besides caption and picture: the
    // mouse pointer (a code, 99 the custom picture, which one button's may be
    // read and given to another), the tooltip and whether it validates.
    void pointerTooltipAndValidation_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("shape");
        QTest::newRow("default") << 0 << -1;
        QTest::newRow("hourglass") << 11 << int(Qt::WaitCursor);
        QTest::newRow("custom") << 99 << int(Qt::BitmapCursor);
    }
    void pointerTooltipAndValidation()
    {
        QFETCH(int, pointer);
        QFETCH(int, shape);
        QPixmap pic(16, 16);
        pic.fill(Qt::red);
        slxButton a("&Chiudi");
        a.setMouseIcon(pic);
        tbButton b;
        b.setMouseIcon(a.MouseIcon());
        for (QWidget *w : {static_cast<QWidget *>(&a), static_cast<QWidget *>(&b)}) {
            if (auto *x = qobject_cast<slxButton *>(w)) x->setMousePointer(pointer);
            if (auto *x = qobject_cast<tbButton *>(w)) x->setMousePointer(pointer);
            if (shape < 0) QVERIFY(!w->testAttribute(Qt::WA_SetCursor));
            else QCOMPARE(int(w->cursor().shape()), shape);
        }
        a.setToolTipText("Chiude la finestra");
        QCOMPARE(a.toolTip(), QString("Chiude la finestra"));
        QVERIFY(a.CausesValidation());
        a.setCausesValidation(false);
        QVERIFY(!slxForm::causesValidation(&a));
        b.setCausesValidation(false);
        QVERIFY(!b.CausesValidation());
    }

    // The arrows of a navigator and of a find bar made after a change of the program's
    // style are the new style's, also for an icon read before under the style replaced,
    // whether the style replaced is gone or still there (kept by its owner) and put back.
    void iconeDelloStileInUso()
    {
        QObject tenuti;   // the tinted styles outlive the change: owned here, not by the program
        const QString primo = QApplication::style()->name();
        const auto ripristina = qScopeGuard([primo] { QApplication::setStyle(QStyleFactory::create(primo)); });
        hNav prima;   // the arrows read under the style in use
        QVERIFY(!prima.tbn[0]->Picture().isNull());
        auto *rosso = new StileTinta(Qt::red);
        auto *verde = new StileTinta(Qt::green);
        for (StileTinta *stile : {rosso, verde, rosso}) {
            QApplication::setStyle(stile);
            stile->setParent(&tenuti);
            const QColor tinta = stile == rosso ? QColor(Qt::red) : QColor(Qt::green);
            hNav nav;
            fndBar barra;
            for (tbButton *b : nav.tbn) QCOMPARE(centro(b->Picture()), tinta);
            for (tbButton *b : barra.tbn) QCOMPARE(centro(b->Picture()), tinta);
            QCOMPARE(centro(iconaStile(QStyle::SP_DialogOkButton).pixmap(16, 16)), tinta);
        }
    }

    void toolbarButton()
    {
        QWidget w;
        auto *b = new tbButton(&w);
        b->resize(25, 25);
        b->setFlat(true);
        w.show();
        int clicks = 0;
        connect(b, &tbButton::Click, [&] { ++clicks; });
        QCOMPARE(b->edge(), 0);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(b->edge(), int(BdrSunkenOuter));
        QCOMPARE(b->shift(), 1);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(clicks, 0);
        QCOMPARE(b->edge(), 0);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks, 1);
        QCOMPARE(b->edge(), int(BdrRaisedInner));
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(TstButtons)
#include "tst_buttons.moc"
