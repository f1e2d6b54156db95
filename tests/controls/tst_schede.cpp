// A tab strip over panels, followed by the form: leaving a panel by its tab is leaving the
// field being typed there. A click on another tab (with the pointer, on the tab's middle:
// the strip takes no focus) first checks what is typed on the panel shown: accepted, it is
// taken in as a change and the focus goes to the first field of the panel shown; refused,
// the panel stays with the check's message and the text typed in the field. A grid's cell
// being typed there is committed by its grid's check; a turn of the wheel over the strip
// is a click. A value refused at the save, on a panel another road has hidden, brings its
// panel forward.
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QWheelEvent>
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "modFunz.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

const QString nonAmmesso = QStringLiteral("Valore non ammesso.");

// A field above the strip; tab 0 shows two number fields, tab 1 a number field and a grid
// of quantities. The window's check refuses 13 in any field, the grid 99 in a cell, each
// with its message; "Chiudi" checks nothing.
struct Finestra {
    QWidget w;
    slxForm form{&w};
    QPushButton *salva = new QPushButton(QStringLiteral("Salva"), &w);
    QPushButton *chiudi = new QPushButton(QStringLiteral("Chiudi"), &w);
    slxText *sopra = campo(&w, QStringLiteral("sopra"), 10);
    QTabBar *ts = new QTabBar(&w);
    std::vector<QWidget *> pannelli{new QWidget(&w), new QWidget(&w)};
    slxText *a = campo(pannelli[0], QStringLiteral("a"), 10);
    slxText *b = campo(pannelli[0], QStringLiteral("b"), 40);
    slxText *c = campo(pannelli[1], QStringLiteral("c"), 10);
    slxGrid *g = new slxGrid(pannelli[1]);
    int cambi = 0;   // the panels shown by the window's handler

    static slxText *campo(QWidget *p, const QString &colonna, int y)
    {
        auto *t = new slxText(p);
        t->setControlType(2);
        t->setIntDigits(6);
        t->setField(colonna);
        t->setGeometry(10, y, 120, 24);
        return t;
    }
    Finestra()
    {
        sopra->setGeometry(10, 10, 120, 24);
        ts->addTab(QStringLiteral("Primo"));
        ts->addTab(QStringLiteral("Secondo"));
        ts->setGeometry(10, 44, 300, 26);
        for (QWidget *p : pannelli) p->setGeometry(10, 70, 380, 150);
        pannelli[1]->hide();
        g->loadSettings({{"Cols", 3}, {"Rows", 0}, {"Col01Caption", "Voce"}, {"Col02Caption", "Quantità"},
                         {"Col02Type", 3}, {"Col02Len", 7}, {"Col02Dec", 3}, {"Col02Mask", "#,##0.000"}, {"Col02Edit", true}});
        g->addRow(0, {Value("R1")});
        g->addRow(0, {Value("R2")});
        g->setGeometry(10, 40, 360, 100);
        g->onValidateEdit = [](bool &cancel, Value &v) {
            if (nullToCur(v) == ::Currency::fromInt(99)) {
                msgInfo(nonAmmesso);
                cancel = true;
            }
        };
        salva->setGeometry(10, 230, 100, 26);
        chiudi->setGeometry(120, 230, 100, 26);
        slxForm::setCausesValidation(chiudi, false);
        form.setSaveButton(salva);
        form.setModified(false);
        form.save = [this] { form.setModified(false); return true; };
        form.fieldChanged = [](QWidget *campo, bool &cancel) {
            if (auto *t = qobject_cast<slxText *>(campo); t && t->value().toLong() == 13) {
                msgInfo(nonAmmesso);
                cancel = true;
            }
        };
        // The window's own handler: the panel of the tab chosen, the other hidden.
        QObject::connect(ts, &QTabBar::currentChanged, &w, [this](int i) {
            ++cambi;
            pannelli[size_t(1 - i)]->hide();
            pannelli[size_t(i)]->show();
        });
        form.seguiSchede(ts, pannelli);
        w.resize(400, 270);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
        settle();
    }
    void clic(QWidget *x)
    {
        QTest::mouseClick(x, Qt::LeftButton);
        settle();
    }
    void tab(int i)
    {
        QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(i).center());
        settle();
    }
    // Keys as the keyboard sends them, each to the widget that has the focus.
    static void tasti(const QString &testo)
    {
        for (QChar ch : testo) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            QTest::keyClick(f, ch.toLatin1());
        }
        settle();
    }
    void scrivi(slxText *t, const QString &testo)
    {
        clic(t->Testo());
        tasti(testo);
    }
    QWidget *fuoco() const { return QApplication::focusWidget(); }
};

} // namespace

class TestSchede : public QObject {
    Q_OBJECT

private slots:
    // The field being typed on the panel left, accepted or refused.
    void campoDelPannello_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("accettato");
        QTest::newRow("accettato") << "4000" << true;
        QTest::newRow("rifiutato") << "13" << false;
    }
    void campoDelPannello()
    {
        QFETCH(QString, testo);
        QFETCH(bool, accettato);
        Finestra f;
        f.scrivi(f.a, testo);
        QVERIFY(f.a->Testo()->hasFocus());
        QVERIFY(!f.form.modified());
        ScriptedMessages sm;
        f.tab(1);
        if (accettato) {
            QVERIFY(sm.boxes().isEmpty());
            QCOMPARE(f.a->value().toLong(), testo.toLong());
            QCOMPARE(f.a->Text(), QStringLiteral("4.000"));
            QVERIFY(f.form.modified());
            QVERIFY(f.form.entrateInSospeso().isEmpty());
            QCOMPARE(f.ts->currentIndex(), 1);
            QVERIFY(f.pannelli[1]->isVisible() && !f.pannelli[0]->isVisible());
            // The first field of the panel shown, ready for the next keys.
            QCOMPARE(f.fuoco(), f.c->Testo());
            Finestra::tasti(QStringLiteral("7"));
            QCOMPARE(f.c->Text(), QStringLiteral("7"));
        } else {
            QCOMPARE(sm.boxes().size(), 1);
            QCOMPARE(sm.lastText(), nonAmmesso);
            QCOMPARE(f.ts->currentIndex(), 0);
            QCOMPARE(f.cambi, 0);
            QVERIFY(f.pannelli[0]->isVisible() && !f.pannelli[1]->isVisible());
            QCOMPARE(f.fuoco(), f.a->Testo());
            QCOMPARE(f.a->Text(), testo);
            QCOMPARE(f.a->value().toLong(), 0);
            QVERIFY(!f.form.modified());
            QCOMPARE(f.a->SelLength(), f.a->Text().size());
            // Put right, the tab goes.
            Finestra::tasti(QStringLiteral("14"));
            f.tab(1);
            QCOMPARE(f.ts->currentIndex(), 1);
            QCOMPARE(f.a->value().toLong(), 14);
            QVERIFY(f.form.modified());
        }
    }

    // A turn of the wheel over the strip changes the tab as a click does: only once what
    // is typed on the panel shown is taken in.
    void rotella()
    {
        Finestra f;
        f.scrivi(f.a, QStringLiteral("13"));
        auto gira = [&f] {
            const QPoint p = f.ts->tabRect(0).center();
            QWheelEvent e(p, f.ts->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
            QApplication::sendEvent(f.ts, &e);
            settle();
        };
        ScriptedMessages sm;
        gira();
        QCOMPARE(sm.lastText(), nonAmmesso);
        QCOMPARE(f.ts->currentIndex(), 0);
        QCOMPARE(f.fuoco(), f.a->Testo());
        Finestra::tasti(QStringLiteral("14"));
        gira();
        QCOMPARE(f.ts->currentIndex(), 1);
        QCOMPARE(f.a->value().toLong(), 14);
        QCOMPARE(f.fuoco(), f.c->Testo());
    }

    // An entry left typed for a control that does not check it, on the panel left: the
    // tab checks it as well; the field above the strip, which no tab hides, is not left.
    void altreEntrate()
    {
        Finestra f;
        f.scrivi(f.b, QStringLiteral("13"));
        f.clic(f.chiudi);
        QCOMPARE(f.form.entrateInSospeso(), QList<QWidget *>{f.b});
        ScriptedMessages sm;
        f.tab(1);
        QCOMPARE(sm.lastText(), nonAmmesso);
        QCOMPARE(f.ts->currentIndex(), 0);
        QCOMPARE(f.fuoco(), f.b->Testo());
        Finestra::tasti(QStringLiteral("5"));
        f.scrivi(f.sopra, QStringLiteral("13"));
        f.tab(1);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(f.ts->currentIndex(), 1);
        QCOMPARE(f.fuoco(), f.sopra->Testo());
        QCOMPARE(f.sopra->Text(), QStringLiteral("13"));
        QCOMPARE(f.b->value().toLong(), 5);
    }

    // A grid's cell being typed when the tab is clicked: committed by the grid's check,
    // or kept open with the grid's message, its panel shown.
    void cellaDellaGriglia_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("accettato");
        QTest::newRow("accettata") << "12" << true;
        QTest::newRow("rifiutata") << "99" << false;
    }
    void cellaDellaGriglia()
    {
        QFETCH(QString, testo);
        QFETCH(bool, accettato);
        Finestra f;
        f.tab(1);
        // The quantity of the first row clicked, then typed.
        QTableView *celle = f.g->cellArea();
        QTest::mouseClick(celle->viewport(), Qt::LeftButton, {}, celle->visualRect(celle->model()->index(0, 1)).center());
        settle();
        QCOMPARE(f.fuoco(), celle);
        QCOMPARE(f.g->Col(), 2);
        Finestra::tasti(testo);
        QVERIFY(f.g->Editing());
        ScriptedMessages sm;
        f.tab(0);
        if (accettato) {
            QVERIFY(sm.boxes().isEmpty());
            QVERIFY(!f.g->Editing());
            QCOMPARE(f.g->cellText(1, 2), QStringLiteral("12,000"));
            QCOMPARE(f.ts->currentIndex(), 0);
            QCOMPARE(f.fuoco(), f.a->Testo());
        } else {
            QCOMPARE(sm.lastText(), nonAmmesso);
            QCOMPARE(f.ts->currentIndex(), 1);
            QVERIFY(f.pannelli[1]->isVisible());
            QVERIFY(f.g->Editing());
            QCOMPARE(f.g->textEditor()->Text(), testo);
            QCOMPARE(f.fuoco(), f.g->textEditor()->Testo());
            QCOMPARE(f.g->cellText(1, 2), QString());
        }
    }

    // The save takes in what was typed wherever it stands: a value refused on a panel the
    // window's own code has hidden brings that panel forward, with the focus in the field.
    void salvaSuPannelloNascosto()
    {
        Finestra f;
        f.scrivi(f.b, QStringLiteral("13"));
        f.clic(f.chiudi);
        // The window shows the other panel by itself (a record shown, a check's message).
        f.ts->setCurrentIndex(1);
        settle();
        QVERIFY(!f.b->isVisible());
        ScriptedMessages sm;
        QVERIFY(!f.form.validateActive());
        QCOMPARE(sm.lastText(), nonAmmesso);
        QCOMPARE(f.ts->currentIndex(), 0);
        QVERIFY(f.b->isVisible());
        QCOMPARE(f.fuoco(), f.b->Testo());
        QCOMPARE(f.b->Text(), QStringLiteral("13"));
    }
};

QTEST_MAIN(TestSchede)
#include "tst_schede.moc"
