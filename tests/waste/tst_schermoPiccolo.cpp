// A 1024 x 600 screen: "Scheda riepilogativa" fits it, its buttons in sight and its list
// scrolling; the MAT sheet fits the work area of the main window maximised there, its rows
// in one column that scrolls, every field brought into sight by Tab, its buttons in sight.
// The screen is a 1024 x 600 one when the windows are drawn offscreen (main below); on a
// real display, the display's.
#include <QtTest>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include "rifTest.h"
#include "SA2.h"
#include "SezMat.h"
#include "SezRif.h"
#include "qubClass.h"
#include "corpoScorrevole.h"
#include "slxButton.h"
#include "slxText.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "modMain.h"
#include "msgservice.h"
#include "inVista.h"

using namespace riftest;

namespace {
void pompa()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}
} // namespace

class TstSchermoPiccolo : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0;

    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void initTestCase()
    {
        setUpCase();
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        writeIni(dir_.path(), db_, sa1_, 0);
        QVERIFY(start(dir_.path()));
        mainForm *m = mainForm::instance();
        m->show();
        // Maximised on the screen: less the desktop's task bar (40 pixels) and its own title
        // bar (30).
        m->setGeometry(QRect(area().topLeft(), QSize(area().width(), area().height() - 40 - 30)));
        QVERIFY(attiva());
        pompa();
    }
    void cleanupTestCase() { tearDown(); }

    // The summary of the declaration: the window's frame inside the screen's work area,
    // both buttons wholly in sight, the list lower than its 48 rows and scrolling.
    void riepilogo()
    {
        QVERIFY2(area().height() < 760, "a screen lower than the window's whole list is needed");
        datiStampaRiepilogo intestazione;
        SA2 w(intestazione, mainForm::instance());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        pompa();
        const QRect cornice = w.frameGeometry();
        QVERIFY2(area().contains(cornice), qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                                          .arg(cornice.x()).arg(cornice.y()).arg(cornice.width())
                                                          .arg(cornice.height()).arg(area().width()).arg(area().height())));
        for (slxButton *b : w.slb) {
            QVERIFY2(w.rect().contains(b->geometry()), qPrintable(invista::descrivi(b)));
            QVERIFY2(b->isVisible(), qPrintable(invista::descrivi(b)));
        }
        QCOMPARE(w.lv->topLevelItemCount(), 48);
        QVERIFY(w.lv->verticalScrollBar()->maximum() > 0);
        QVERIFY(w.rect().contains(w.lv->geometry()));
    }

    // MAT in the work area: the frame inside it, the buttons in sight, the body scrolling up
    // and down only; Tab from the first quantity through every field of the 24 rows brings
    // each wholly into sight.
    void mat()
    {
        mainForm *m = mainForm::instance();
        QVERIFY(attiva());
        m->voce(QStringLiteral("smMat"))->trigger();
        pompa();
        SA_MAT *s = nullptr;
        for (QWidget *w : m->formCaricati())
            if (auto *x = qobject_cast<SA_MAT *>(w)) s = x;
        QVERIFY(s);
        auto *sub = qobject_cast<QMdiSubWindow *>(s->parentWidget());
        QVERIFY(sub);
        QVERIFY2(sub->mdiArea()->viewport()->rect().contains(sub->geometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                                .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                                .arg(sub->mdiArea()->viewport()->width()).arg(sub->mdiArea()->viewport()->height())));
        for (slxButton *b : s->slb) QVERIFY2(invista::nascosto(b).isEmpty(), qPrintable(invista::descrivi(b)));
        auto *corpo = s->findChild<QScrollArea *>(QStringLiteral("scorrimentoCorpo"));
        QVERIFY(corpo);
        QCOMPARE(corpo->horizontalScrollBar()->maximum(), 0);
        QVERIFY(corpo->verticalScrollBar()->maximum() > 0);
        ScriptedMessages sm;
        QTest::mouseClick(s->slt[0]->Testo(), Qt::LeftButton);
        pompa();
        QCOMPARE(QApplication::focusWidget(), s->slt[0]->Testo());
        QSet<QWidget *> raggiunti;
        for (int i = 0; i < 60; ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            QWidget *c = invista::controllo(f);
            if (!corpo->widget()->isAncestorOf(c)) break;
            QVERIFY2(invista::nascosto(c).isEmpty(), qPrintable(invista::descrivi(c)));
            raggiunti.insert(c);
            QTest::keyClick(f, Qt::Key_Tab);
            pompa();
        }
        for (int i = 0; i < int(s->slt.size()); ++i) {
            QVERIFY2(raggiunti.contains(s->slt[size_t(i)]), qPrintable(invista::descrivi(s->slt[size_t(i)])));
            QVERIFY2(raggiunti.contains(s->kgt[size_t(i)]), qPrintable(invista::descrivi(s->kgt[size_t(i)])));
        }
        QVERIFY(sm.boxes().isEmpty());
        s->form()->closeFromCode();
        pompa();
    }

    // RIF, higher than the work area, stands in a work area that scrolls: Tab from its code
    // through every control of the sheet, down to its buttons at the bottom, brings each
    // wholly into sight in the work area as it takes the focus; Shift+Tab back up to the
    // code the same. The main window lower than the screen, so that much of the sheet is
    // out of sight.
    void rif()
    {
        mainForm *m = mainForm::instance();
        const QRect prima = m->geometry();
        m->setGeometry(QRect(prima.topLeft(), QSize(prima.width(), 400)));
        QVERIFY(attiva());
        pompa();
        qub->RifID = addSheet(db_, sa1_, QStringLiteral("170504"));
        m->voce(QStringLiteral("smRIF"))->trigger();
        pompa();
        SezRif *s = nullptr;
        for (QWidget *w : m->formCaricati())
            if (auto *x = qobject_cast<SezRif *>(w)) s = x;
        QVERIFY(s);
        auto *sub = qobject_cast<QMdiSubWindow *>(s->parentWidget());
        QVERIFY(sub);
        QMdiArea *area = sub->mdiArea();
        QWidget *vista = area->viewport();
        QVERIFY2(sub->height() > vista->height() + 100,
                 qPrintable(QStringLiteral("the sheet (%1) fits the work area (%2)").arg(sub->height()).arg(vista->height())));
        // Wholly in the work area's view, as far as scrolling goes (the sheet's own layout
        // aside).
        const auto inVista = [vista](QWidget *c) {
            return vista->rect().contains(QRect(c->mapTo(vista, QPoint(0, 0)), c->size()));
        };
        const auto descrivi = [vista](QWidget *c) {
            const QRect r(c->mapTo(vista, QPoint(0, 0)), c->size());
            return QStringLiteral("%1 at %2,%3 %4x%5 in a view of %6x%7")
                .arg(invista::descrivi(c)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(vista->width()).arg(vista->height());
        };
        ScriptedMessages sm;
        QTest::mouseClick(s->slt[0]->Testo(), Qt::LeftButton);
        pompa();
        QCOMPARE(QApplication::focusWidget(), s->slt[0]->Testo());
        // Each way, the controls reached, and how many of them were out of sight before the
        // key that brought the focus to them.
        const auto giro = [&](Qt::Key tasto, Qt::KeyboardModifiers mod, int &fuoriVista) {
            QList<QWidget *> raggiunti;
            for (int i = 0; i < 80; ++i) {
                QWidget *f = QApplication::focusWidget();
                QVERIFY(f);
                QWidget *c = invista::controllo(f);
                QVERIFY2(s->isAncestorOf(c), qPrintable(invista::descrivi(c)));
                QVERIFY2(inVista(c), qPrintable(descrivi(c)));
                if (raggiunti.contains(c)) break;
                raggiunti << c;
                QSet<QWidget *> nascosti;
                for (QWidget *x : s->findChildren<QWidget *>())
                    if (x->isVisible() && !inVista(x)) nascosti.insert(x);
                QTest::keyClick(f, tasto, mod);
                pompa();
                if (nascosti.contains(invista::controllo(QApplication::focusWidget()))) ++fuoriVista;
            }
        };
        int inGiu = 0, inSu = 0;
        giro(Qt::Key_Tab, Qt::NoModifier, inGiu);
        QCOMPARE(QApplication::focusWidget(), s->slt[0]->Testo());
        giro(Qt::Key_Backtab, Qt::ShiftModifier, inSu);
        QCOMPARE(QApplication::focusWidget(), s->slt[0]->Testo());
        // Both ways, controls out of sight were brought into it.
        QVERIFY2(inGiu >= 3 && inSu >= 3, qPrintable(QStringLiteral("%1 down, %2 up").arg(inGiu).arg(inSu)));
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        s->form()->closeFromCode();
        pompa();
        m->setGeometry(prima);
        pompa();
    }
};

int main(int argc, char **argv)
{
    // Drawn offscreen, the windows stand on a screen of 1024 x 600.
    QTemporaryDir cartella;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && cartella.isValid()) {
        const QString file = cartella.filePath(QStringLiteral("schermo.json"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "piccolo", "x": 0, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstSchermoPiccolo t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_schermoPiccolo.moc"
