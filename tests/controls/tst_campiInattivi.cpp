// A control that takes no input looks so: every control of the form library, disabled, is
// drawn in the palette's disabled colours (as Qt draws a disabled line edit), whatever
// colours its window gave it; a locked field is drawn as a read-only box; and a click on
// a disabled control leaves the focus, the text and the caret where they were.
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include "comboCom.h"
#include "comboKgt.h"
#include "corpoScorrevole.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "tbButton.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

QColor colore(QPalette::ColorGroup g, QPalette::ColorRole r) { return QApplication::palette().color(g, r); }

const QColor giallo(255, 255, 128);
// A read-only box is drawn on the window's colour, as the desktop draws one.
QColor solaLettura() { return colore(QPalette::Active, QPalette::Window); }

// The colour of `w` as drawn at `p` (its own coordinates), its parents' drawing included.
QColor pixel(QWidget *w, QPoint p)
{
    const QImage img = w->window()->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const QPoint q = w->mapTo(w->window(), p);
    return img.pixelColor(int(q.x() * dpr), int(q.y() * dpr));
}

// The darkest grey level of what `w` draws in `r` (its own coordinates): the text.
int piuScuro(QWidget *w, QRect r)
{
    const QImage img = w->window()->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    r.translate(w->mapTo(w->window(), QPoint(0, 0)));
    int min = 255;
    for (int y = int(r.top() * dpr); y <= int(r.bottom() * dpr); ++y)
        for (int x = int(r.left() * dpr); x <= int(r.right() * dpr); ++x)
            min = qMin(min, qGray(img.pixel(x, y)));
    return min;
}

bool vicino(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// A text drawn in the disabled colour is no darker than that colour (antialiasing
// only lightens it); in the enabled one it is nearly black.
bool testoDisabilitato(int scuro, QPalette::ColorRole ruolo)
{
    return scuro >= qGray(colore(QPalette::Disabled, ruolo).rgb()) - 12;
}
constexpr int testoAbilitato = 80;

// A window whose body scrolls, as a module's: the field that has the focus and the
// control tried.
struct Finestra {
    QWidget w;
    slxForm form{&w};
    corpoScorrevole *corpo = new corpoScorrevole(&w);
    slxText *campo = new slxText(corpo->corpo());
    Finestra()
    {
        corpo->setGeometry(0, 0, 420, 220);
        campo->setGeometry(10, 10, 200, 22);
        w.resize(420, 220);
    }
    void mostra()
    {
        corpo->ridisponi();
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
        settle();
    }
};

} // namespace

class TstCampiInattivi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The palette tells the three looks apart: otherwise nothing here shows a fault.
        QVERIFY(colore(QPalette::Disabled, QPalette::Base) != colore(QPalette::Active, QPalette::Base));
        QVERIFY(colore(QPalette::Active, QPalette::Window) != colore(QPalette::Active, QPalette::Base));
        QVERIFY(qGray(colore(QPalette::Disabled, QPalette::Text).rgb()) > testoAbilitato + 40);
        QVERIFY(qGray(colore(QPalette::Disabled, QPalette::ButtonText).rgb()) > testoAbilitato + 40);
    }

    // The entry field: its background and its text, enabled, disabled and locked, with
    // the system's background or one the window chose.
    void campo_data()
    {
        QTest::addColumn<QString>("stato");
        QTest::addColumn<bool>("sfondoProprio");
        for (const char *s : {"abilitato", "disabilitato", "bloccato", "bloccato e disabilitato"})
            for (bool proprio : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(s), proprio ? ", giallo" : "")))
                    << QString::fromLatin1(s) << proprio;
    }
    void campo()
    {
        QFETCH(QString, stato);
        QFETCH(bool, sfondoProprio);
        Finestra f;
        auto *t = new slxText(f.corpo->corpo());
        t->setGeometry(10, 60, 200, 22);
        if (sfondoProprio) t->setBackColor(giallo);
        t->setValue(Value(QStringLiteral("MMMM")));
        if (stato.startsWith(QLatin1String("bloccato"))) t->setLocked(true);
        f.mostra();
        // Disabled after it was shown (as a window does when the side changes), and back.
        for (int giro = 0; giro < 2; ++giro) {
            t->setEnabled(!stato.endsWith(QLatin1String("disabilitato")));
            settle();
            const QColor sfondo = pixel(t, QPoint(t->width() - 4, t->height() / 2));
            const int scuro = piuScuro(t, QRect(0, 0, t->width() / 2, t->height()));
            if (stato.endsWith(QLatin1String("disabilitato"))) {
                QVERIFY2(vicino(sfondo, colore(QPalette::Disabled, QPalette::Base)), qPrintable(sfondo.name()));
                QVERIFY2(testoDisabilitato(scuro, QPalette::Text), qPrintable(QString::number(scuro)));
            } else {
                const QColor atteso = stato == QLatin1String("bloccato") ? solaLettura()
                                      : sfondoProprio                     ? giallo
                                                                          : colore(QPalette::Active, QPalette::Base);
                QVERIFY2(vicino(sfondo, atteso), qPrintable(sfondo.name()));
                QVERIFY2(scuro < testoAbilitato, qPrintable(QString::number(scuro)));
            }
            t->setEnabled(true);
        }
    }

    // A field left with its text selected (entered by Tab), then disabled and written by the
    // window (a side's quantities put back to 0): no selection shows over its value.
    void disabilitatoSenzaSelezione()
    {
        Finestra f;
        auto *t = new slxText(f.corpo->corpo());
        t->setGeometry(10, 60, 200, 22);
        t->setValue(Value(QStringLiteral("MMMM")));
        f.mostra();
        f.campo->setFocus();
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QVERIFY(t->isAncestorOf(QApplication::focusWidget()));
        auto *box = t->findChild<QLineEdit *>();
        QVERIFY(box && box->hasSelectedText());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        settle();
        t->setEnabled(false);
        QVERIFY(!box->hasSelectedText());
        t->setValue(Value(QStringLiteral("WWWW")));
        settle();
        QVERIFY(!box->hasSelectedText());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        settle();
        QVERIFY(!box->hasSelectedText());
        t->setEnabled(true);
        QCOMPARE(t->Text(), QStringLiteral("WWWW"));
    }

    // The combos with an edit box (query and municipality): the box's inside, disabled
    // and locked.
    void combo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("stato");
        for (const char *t : {"slxCombo", "comboCom", "comboCom giallo"})
            for (const char *s : {"abilitato", "disabilitato", "bloccato"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(t), QLatin1String(s))))
                    << QString::fromLatin1(t) << QString::fromLatin1(s);
    }
    void combo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, stato);
        Finestra f;
        QWidget *c = nullptr;
        QComboBox *cmb = nullptr;
        bool giallo_ = false;
        if (tipo == QLatin1String("slxCombo")) {
            auto *s = new slxCombo(f.corpo->corpo());
            if (stato == QLatin1String("bloccato")) s->setLocked(true);
            c = s;
            cmb = s->comboBox();
        } else {
            auto *m = new comboCom(f.corpo->corpo());
            giallo_ = tipo.endsWith(QLatin1String("giallo"));
            if (giallo_) m->setBackColor(giallo);
            if (stato == QLatin1String("bloccato")) m->setLocked(true);
            c = m;
            cmb = m->comboBox();
        }
        c->setGeometry(10, 60, 200, c->sizeHint().height());
        f.mostra();
        c->setEnabled(stato != QLatin1String("disabilitato"));
        settle();
        QLineEdit *box = cmb->lineEdit();
        const QColor sfondo = pixel(box, QPoint(box->width() - 4, box->height() / 2));
        const QColor atteso = stato == QLatin1String("disabilitato") ? colore(QPalette::Disabled, QPalette::Base)
                              : stato == QLatin1String("bloccato")   ? solaLettura()
                              : giallo_                              ? giallo
                                                                     : colore(QPalette::Active, QPalette::Base);
        QVERIFY2(vicino(sfondo, atteso), qPrintable(sfondo.name() + QLatin1Char(' ') + atteso.name()));
    }

    // The unit box and the buttons: their text in the disabled colour.
    void testoDeiControlli_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("abilitato");
        for (const char *t : {"comboKgt", "slxButton", "tbButton"})
            for (bool on : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(t), on ? "abilitato" : "disabilitato")))
                    << QString::fromLatin1(t) << on;
    }
    void testoDeiControlli()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, abilitato);
        Finestra f;
        QWidget *c = nullptr;
        QPalette::ColorRole ruolo = QPalette::ButtonText;
        QRect testo;
        if (tipo == QLatin1String("comboKgt")) {
            auto *k = new comboKgt(f.corpo->corpo());
            k->setGeometry(10, 60, 80, k->sizeHint().height());
            c = k;
            testo = QRect(5, 4, 30, k->height() - 8);
        } else if (tipo == QLatin1String("slxButton")) {
            auto *b = new slxButton(QStringLiteral("Salva"), f.corpo->corpo());
            b->setGeometry(10, 60, 100, 28);
            c = b;
            testo = QRect(4, 4, 92, 20);
        } else {
            auto *b = new tbButton(f.corpo->corpo());
            b->setCaption(QStringLiteral("Nuovo"));
            b->setGeometry(10, 60, 100, 28);
            c = b;
            testo = QRect(2, 2, 96, 24);
        }
        f.mostra();
        c->setEnabled(abilitato);
        // The mouse over it lights up an enabled button, never a disabled one.
        QTest::mouseMove(c, QPoint(5, 5));
        settle();
        const int scuro = piuScuro(c, testo);
        if (abilitato) QVERIFY2(scuro < testoAbilitato, qPrintable(QString::number(scuro)));
        else QVERIFY2(testoDisabilitato(scuro, ruolo), qPrintable(QString::number(scuro)));
    }

    // The grid: its cells, with the window's background and a cell's own colour, and its
    // text, enabled and disabled.
    void griglia_data()
    {
        QTest::addColumn<bool>("abilitata");
        QTest::newRow("abilitata") << true;
        QTest::newRow("disabilitata") << false;
    }
    void griglia()
    {
        QFETCH(bool, abilitata);
        Finestra f;
        auto *g = new slxGrid(f.corpo->corpo());
        g->setGeometry(10, 60, 360, 120);
        g->AddColumn(QStringLiteral("Quantità"), 1500);
        g->setRows(3);
        g->setBackColor(0x0080FFFFu);   // the yellow of a placeholder (BGR)
        g->setTextMatrix(1, 1, Value(QStringLiteral("MMMM")));
        g->setRow(2);
        g->setCol(2);
        g->setCellBackColor(0x008080FFu); // a cell of its own colour (pink)
        f.mostra();
        g->setEnabled(abilitata);
        settle();
        QTableView *v = g->cellArea();
        const QRect cella = v->visualRect(v->model()->index(2, 1));
        const QRect propria = v->visualRect(v->model()->index(1, 1));
        const QRect conTesto = v->visualRect(v->model()->index(0, 0));
        QWidget *vp = v->viewport();
        const QColor sfondo = pixel(vp, cella.center());
        const QColor suPropria = pixel(vp, propria.center());
        const int scuro = piuScuro(vp, conTesto.adjusted(2, 2, -2, -2));
        if (abilitata) {
            QVERIFY2(vicino(sfondo, QColor(255, 255, 128)), qPrintable(sfondo.name()));
            QVERIFY2(vicino(suPropria, QColor(255, 128, 128)), qPrintable(suPropria.name()));
            QVERIFY2(scuro < testoAbilitato, qPrintable(QString::number(scuro)));
        } else {
            QVERIFY2(vicino(sfondo, colore(QPalette::Disabled, QPalette::Base)), qPrintable(sfondo.name()));
            QVERIFY2(vicino(suPropria, colore(QPalette::Disabled, QPalette::Base)), qPrintable(suPropria.name()));
            QVERIFY2(testoDisabilitato(scuro, QPalette::Text), qPrintable(QString::number(scuro)));
        }
    }

    // A click on a disabled control leaves the focus in the field that had it, with its
    // text and caret as they were: the next key goes on there.
    void clicSuDisabilitato_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char *t : {"slxText", "slxCombo", "comboCom", "comboKgt", "slxGrid", "slxButton", "tbButton"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void clicSuDisabilitato()
    {
        QFETCH(QString, tipo);
        Finestra f;
        QWidget *c = nullptr;    // the control
        QWidget *dove = nullptr; // what the mouse falls on
        QWidget *corpo = f.corpo->corpo();
        if (tipo == QLatin1String("slxText")) {
            auto *t = new slxText(corpo);
            dove = t->Testo();
            c = t;
        } else if (tipo == QLatin1String("slxCombo")) {
            auto *s = new slxCombo(corpo);
            dove = s->comboBox()->lineEdit();
            c = s;
        } else if (tipo == QLatin1String("comboCom")) {
            auto *m = new comboCom(corpo);
            dove = m->comboBox()->lineEdit();
            c = m;
        } else if (tipo == QLatin1String("comboKgt")) {
            auto *k = new comboKgt(corpo);
            dove = k->comboBox();
            c = k;
        } else if (tipo == QLatin1String("slxGrid")) {
            auto *g = new slxGrid(corpo);
            g->AddColumn(QStringLiteral("Quantità"), 1500);
            dove = g->cellArea()->viewport();
            c = g;
        } else if (tipo == QLatin1String("slxButton")) {
            c = dove = new slxButton(QStringLiteral("Salva"), corpo);
        } else {
            auto *b = new tbButton(corpo);
            b->setCaption(QStringLiteral("Nuovo"));
            c = dove = b;
        }
        c->setGeometry(10, 60, 300, tipo == QLatin1String("slxGrid") ? 120 : 26);
        f.mostra();
        QTest::mouseClick(f.campo->Testo(), Qt::LeftButton);
        QTest::keyClicks(f.campo->Testo(), QStringLiteral("ABC"));
        QTest::keyClick(f.campo->Testo(), Qt::Key_Left);
        settle();
        c->setEnabled(false);
        settle();
        QTest::mouseClick(dove, Qt::LeftButton, Qt::NoModifier, QPoint(dove->width() / 2, dove->height() / 2));
        settle();
        QCOMPARE(QApplication::focusWidget(), f.campo->Testo());
        QCOMPARE(f.campo->Text(), QStringLiteral("ABC"));
        QCOMPARE(f.campo->SelStart(), 2);
        QCOMPARE(f.campo->SelLength(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
        settle();
        QCOMPARE(f.campo->Text(), QStringLiteral("AB9C"));
    }
};

QTEST_MAIN(TstCampiInattivi)
#include "tst_campiInattivi.moc"
