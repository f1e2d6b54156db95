// The command button that has the focus: Enter presses it, as on every desktop (the form's
// Enter that moves on leaves it alone), once for a key held down; and it shows the focus,
// whatever its settings and colours: the dotted rectangle in the caption's colour (the link
// buttons of the print dialog, which clear FocusRect; the coloured buttons of the import
// window), or the black border alone when it stands for the rectangle.
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "battitura.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

bool mostra(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// How many pixels of the row `y` of the button, between its focus rectangle's sides, are
// drawn in `c`.
int puntiDi(slxButton *b, int y, const QColor &c)
{
    const QImage img = b->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const QRect r = b->rettangoloFuoco();
    int n = 0;
    for (int x = r.left(); x < r.right(); ++x)
        if (img.pixelColor(int(x * dpr), int(y * dpr)) == c) ++n;
    return n;
}

// A window as the data-entry windows are: an entry field, then "Registra" and "Chiudi".
struct Finestra {
    QWidget w;
    slxForm form{&w};
    slxText *campo = new slxText(&w);
    slxButton *registra = new slxButton(QStringLiteral("Registra"), &w);
    slxButton *chiudi = new slxButton(QStringLiteral("Chiudi"), &w);
    int registrati = 0, chiusi = 0;
    Finestra()
    {
        campo->setGeometry(10, 10, 200, 22);
        registra->setGeometry(10, 50, 110, 30);
        chiudi->setGeometry(130, 50, 110, 30);
        w.resize(260, 100);
        QObject::connect(registra, &slxButton::Click, &w, [this] { ++registrati; });
        QObject::connect(chiudi, &slxButton::Click, &w, [this] { ++chiusi; });
    }
};

} // namespace

class TstBottoneFuoco : public QObject {
    Q_OBJECT
private slots:
    // Tab to "Registra", Enter: registered at once, the focus staying on the button (not
    // handed to "Chiudi" as a Tab); keys queued at a typist's pace. The Enter that closes the
    // field moves on to the button without pressing it.
    void invioPremeIlBottone()
    {
        Finestra f;
        QVERIFY(mostra(&f.w));
        f.campo->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        battitura::accoda({{QStringLiteral("abc\t")}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.registra));
        battitura::accoda({{QStringLiteral("\r"), 800}});
        QCOMPARE(f.registrati, 1);
        QCOMPARE(f.chiusi, 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.registra));
        // Enter in the field moves on to the button, and presses nothing.
        f.campo->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        battitura::accoda({{QStringLiteral("d\r")}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.registra));
        QCOMPARE(f.registrati, 1);
    }

    // Enter held down: the keyboard repeats the press, the button is pressed once; the
    // keypad's Enter presses it too; Enter with Ctrl is no press.
    void invioTenuto()
    {
        Finestra f;
        QVERIFY(mostra(&f.w));
        f.registra->setFocus(Qt::TabFocusReason);
        settle();
        QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(f.registra, &giu);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(f.registra, &ripetuto);
        }
        QCOMPARE(f.registrati, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.registra));
        QTest::keyClick(f.registra, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.registrati, 2);
        QTest::keyClick(f.registra, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(f.registrati, 2);
    }

    // Every button that takes the focus shows it, reached with Tab as a typist reaches it:
    // the dotted rectangle, one pixel on and one off, in the caption's colour; none without
    // the focus. The link buttons of the print dialog ("Seleziona tutte", "Deseleziona
    // tutte": underlined, flat, FocusRect cleared) and the white-on-blue buttons of the
    // import window ("Chiudi") included; with BorderFocus and FocusRect cleared, the black
    // border alone.
    void segnoDelFuoco_data()
    {
        QTest::addColumn<QString>("stile");
        QTest::newRow("default") << "default";
        QTest::newRow("link (print dialog)") << "link";
        QTest::newRow("white on blue (import window)") << "colorato";
        QTest::newRow("border instead") << "bordo";
    }
    void segnoDelFuoco()
    {
        QFETCH(QString, stile);
        QWidget w;
        slxForm form(&w);
        auto *campo = new QLineEdit(&w);
        campo->setGeometry(10, 10, 120, 22);
        auto *b = new slxButton(QStringLiteral("Deseleziona tutte"), &w);
        b->setGeometry(10, 50, 160, 30);
        QColor attesa = b->ForeColor();
        if (stile == QLatin1String("link")) {
            QFont f = b->font();
            f.setUnderline(true);
            b->setFont(f);
            b->setFlatOver(true);
            b->setForeColor(QColor(0, 0, 128));
            b->setFocusRect(false);
            attesa = QColor(0, 0, 128);
        } else if (stile == QLatin1String("colorato")) {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, QColor(0, 0x67, 0x85));
            p.setColor(QPalette::Window, QColor(0, 0x67, 0x85));
            b->setPalette(p);
            b->setForeColor(Qt::white);
            b->setForeOver(QColor(255, 255, 128));
            attesa = Qt::white;
        } else if (stile == QLatin1String("bordo")) {
            b->setBorderFocus(true);
            b->setFocusRect(false);
        }
        w.resize(200, 100);
        QVERIFY(mostra(&w));
        campo->setFocus(Qt::TabFocusReason);
        settle();
        const int riga = b->rettangoloFuoco().top();
        QCOMPARE(puntiDi(b, riga, attesa), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b));
        const int punti = puntiDi(b, riga, attesa);
        if (stile == QLatin1String("bordo")) {
            QVERIFY(!b->mostraRettangoloFuoco());
            QCOMPARE(punti, 0);
            QCOMPARE(b->grab().toImage().pixelColor(0, b->height() / 2), QColor(Qt::black));
        } else {
            QVERIFY(b->mostraRettangoloFuoco());
            const int larghezza = b->rettangoloFuoco().width();
            // Every other pixel along the side.
            QVERIFY2(punti >= larghezza / 2 - 2 && punti <= larghezza / 2 + 2, qPrintable(QString::number(punti)));
        }
        // Gone with the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(campo));
        QCOMPARE(puntiDi(b, riga, attesa), 0);
    }
};

QTEST_MAIN(TstBottoneFuoco)
#include "tst_bottoneFuoco.moc"
