// Tab in a grid, pressed by a typist after every field: from a cell being typed it moves to
// the next cell that takes an entry, as Enter does, so the unit typed after a quantity
// opens the unit cell; Shift+Tab goes back; on the cells without an editor Tab walks the
// same way, past the last cell to the next control (Shift+Tab before the first to the
// previous one). The Tab a full quantity makes by itself lands where the typist's Tab
// would. Enter with AutoTab 2 goes down the column the same way. Tab from the control
// before the grid enters it at its first cell that takes an entry, Shift+Tab from the one
// after at its last, wherever it was left. Ctrl+Tab and Ctrl+Shift+Tab leave it for the
// next and the previous control, an open cell taken in first (a value refused keeps it
// open), also in a window of the main window's work area, which steps through its windows
// with the same keys. Keys queued with the times they were pressed.
#include <QtTest>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolTip>
#include "slxGrid.h"
#include "slxText.h"
#include "comboKgt.h"
#include "slxForm.h"
#include "msgservice.h"
#include "modFunz.h"
#include "battitura.h"

namespace {

// A window with a field, the grid and a field after it; three rows, columns 1 the
// operation (read only), 2 the quantity (7 integer digits, 3 decimals), 3 the unit.
struct Finestra : QWidget {
    slxForm form{this};
    QLineEdit *prima = new QLineEdit(this);
    slxGrid *g = new slxGrid(this);
    QLineEdit *dopo = new QLineEdit(this);
    // Shown as a window of its own, or (sola false) for a work area to show.
    explicit Finestra(bool sola = true)
    {
        prima->setObjectName(QStringLiteral("prima"));
        dopo->setObjectName(QStringLiteral("dopo"));
        prima->setGeometry(0, 0, 80, 22);
        g->setGeometry(0, 30, 500, 160);
        dopo->setGeometry(0, 200, 80, 22);
        g->loadSettings({{"Cols", 4}, {"Rows", 0},
                         {"Col01Caption", "Operazione"}, {"Col01Width", 1500},
                         {"Col02Caption", "Quantità"}, {"Col02Type", 3}, {"Col02Len", 7}, {"Col02Dec", 3},
                         {"Col02Mask", "#,##0.000"}, {"Col02Edit", true},
                         {"Col03Caption", "Umi"}, {"Col03Type", 5}, {"Col03Edit", true}});
        for (const char *r : {"R1", "R2", "R3"}) g->addRow(0, {Value(QString::fromLatin1(r)), Value(0), Value(1)});
        resize(520, 240);
        if (!sola) return;
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this)) qWarning("the window is not active");
    }
    // A click on cell (riga, colonna): it becomes the current cell, with the focus.
    bool clic(int riga, int colonna)
    {
        QTableView *v = g->cellArea();
        const QRect r = v->visualRect(v->model()->index(riga - 1, colonna - 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        return g->Row() == riga && g->Col() == colonna && v->hasFocus();
    }
    QString cella() const { return QStringLiteral("%1,%2").arg(g->Row()).arg(g->Col()); }
    // Where the focus is: the current cell while the cells have it, "editore" in an open
    // cell, else the control's name.
    QString fuoco() const
    {
        if (g->cellArea()->hasFocus()) return cella();
        if (g->Editing() && g->isAncestorOf(QApplication::focusWidget())) return QStringLiteral("editore");
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

// The window in the work area of a main window, beside another one: the work area steps
// through its windows with Ctrl+Tab.
struct InAreaDiLavoro {
    QMainWindow principale;
    QMdiArea *area = new QMdiArea(&principale);
    Finestra *f = new Finestra(false);
    InAreaDiLavoro()
    {
        principale.setCentralWidget(area);
        area->addSubWindow(new QWidget)->show();
        area->addSubWindow(f)->show();
        principale.resize(800, 600);
        principale.show();
        principale.activateWindow();
        if (!QTest::qWaitForWindowActive(&principale)) qWarning("the main window is not active");
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(f->parentWidget()));
    }
};

// One key with a modifier, pressed `pausa` ms after the last one, to whatever has the keyboard.
void tasto(int key, Qt::KeyboardModifiers mod, int pausa = 600)
{
    quint32 &t = battitura::orologio();
    t = std::max<quint32>(t, quint32(QTest::lastMouseTimestamp)) + quint32(pausa);
    battitura::consegna(tastiera::Stroke{key, mod}, {}, t);
    QCoreApplication::processEvents();
}

} // namespace

class TstTabGriglia : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(!MsgService::testMode()); }

    // A quantity, then Tab (or Enter), "t", Tab: the unit is in the unit cell, the current
    // cell the next row's quantity. Also when the quantity is full and the field has moved
    // on by itself just before the typist's Tab.
    void unitaDopoLaQuantita_data()
    {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("quantita");
        QTest::newRow("Tab") << "1000\tt\t" << "1.000,000";
        QTest::newRow("Enter") << "1000\rt\r" << "1.000,000";
        QTest::newRow("a full quantity, then Tab") << "1234567,890\tt\t" << "1.234.567,890";
        QTest::newRow("a full quantity, then the unit") << "1234567,890t\t" << "1.234.567,890";
    }
    void unitaDopoLaQuantita()
    {
        QFETCH(QString, tasti);
        QFETCH(QString, quantita);
        ScriptedMessages msgs;
        Finestra f;
        QVERIFY(f.clic(1, 2));
        battitura::accoda({{tasti, 0, 40}});
        QCOMPARE(f.g->cellText(1, 2), quantita);
        QCOMPARE(f.g->cellText(1, 3), QStringLiteral("t"));
        QCOMPARE(f.g->TextMatrix(1, 3), Value(2));
        QVERIFY(!f.g->Editing());
        QCOMPARE(f.cella(), QStringLiteral("2,2"));
        QVERIFY(f.g->cellArea()->hasFocus());
        QVERIFY(msgs.boxes().isEmpty());
    }

    // Tab on the cells walks the cells that take an entry, row by row; after the last it
    // leaves the grid. Shift+Tab walks back, and before the first goes to the field before.
    void tabSulleCelle()
    {
        ScriptedMessages msgs;
        Finestra f;
        QVERIFY(f.clic(1, 2));
        QStringList percorso;
        for (int i = 0; i < 6; ++i) {
            tasto(Qt::Key_Tab, Qt::NoModifier);
            percorso << (f.g->cellArea()->hasFocus() ? f.cella() : QApplication::focusWidget()->objectName());
        }
        QCOMPARE(percorso, (QStringList{"1,3", "2,2", "2,3", "3,2", "3,3", "dopo"}));
        QVERIFY(f.clic(2, 2));
        percorso.clear();
        for (int i = 0; i < 3; ++i) {
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            percorso << (f.g->cellArea()->hasFocus() ? f.cella() : QApplication::focusWidget()->objectName());
        }
        QCOMPARE(percorso, (QStringList{"1,3", "1,2", "prima"}));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // Shift+Tab from a cell being typed: the value is written and the cell before is current.
    void indietroDallaCellaAperta()
    {
        ScriptedMessages msgs;
        Finestra f;
        QVERIFY(f.clic(2, 2));
        battitura::accoda({{QStringLiteral("25"), 0, 40}});
        QVERIFY(f.g->Editing());
        tasto(Qt::Key_Backtab, Qt::ShiftModifier, 40);
        QVERIFY(!f.g->Editing());
        QCOMPARE(f.g->cellText(2, 2), QStringLiteral("25,000"));
        QCOMPARE(f.cella(), QStringLiteral("1,3"));
        QVERIFY(f.g->cellArea()->hasFocus());
        // The last cell being typed: Tab writes it and leaves the grid.
        QVERIFY(f.clic(3, 3));
        battitura::accoda({{QStringLiteral("t\t"), 0, 40}});
        QCOMPARE(f.g->cellText(3, 3), QStringLiteral("t"));
        QVERIFY(f.dopo->hasFocus());
        QVERIFY(msgs.boxes().isEmpty());
    }

    // A row that takes no entry (the window's rule) is passed over by Tab as by Enter.
    void rigaSenzaImmissione()
    {
        ScriptedMessages msgs;
        Finestra f;
        f.g->rigaSenzaImmissione = [](int riga) { return riga == 2; };
        QVERIFY(f.clic(1, 2));
        battitura::accoda({{QStringLiteral("7\tt\t"), 0, 40}});
        QCOMPARE(f.cella(), QStringLiteral("3,2"));
        // Enter the same: on the unit cell it opens the list, the next one chooses, the
        // last one closes the cell.
        QVERIFY(f.clic(1, 3));
        battitura::accoda({{QStringLiteral("\r\r\r"), 0, 40}});
        QCOMPARE(f.g->cellText(1, 3), QStringLiteral("t"));
        QVERIFY(!f.g->Editing());
        QCOMPARE(f.cella(), QStringLiteral("3,2"));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // A cell the window lets take no entry is passed over too, forward and back.
    void cellaSenzaImmissione()
    {
        ScriptedMessages msgs;
        Finestra f;
        f.g->cellaSenzaImmissione = [](int riga, int colonna) { return riga == 2 && colonna == 2; };
        QVERIFY(f.clic(1, 2));
        battitura::accoda({{QStringLiteral("7\tt\t"), 0, 40}});
        QCOMPARE(f.cella(), QStringLiteral("2,3"));
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.cella(), QStringLiteral("1,3"));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // With AutoTab 2 Enter goes down the column, and passes over the rows and the cells
    // that take no entry as Tab and AutoTab 1 do: below the last one that takes an entry,
    // on to the next control.
    void enterInColonna_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("senzaRiga");
        QTest::addColumn<int>("senzaCella");
        QTest::addColumn<QString>("dove");
        QTest::newRow("the row below") << 1 << 0 << 0 << "2,2";
        QTest::newRow("a row that takes no entry") << 1 << 2 << 0 << "3,2";
        QTest::newRow("a cell that takes no entry") << 1 << 0 << 2 << "3,2";
        QTest::newRow("none below takes one") << 2 << 3 << 0 << "dopo";
        QTest::newRow("the last row") << 3 << 0 << 0 << "dopo";
    }
    void enterInColonna()
    {
        QFETCH(int, riga);
        QFETCH(int, senzaRiga);
        QFETCH(int, senzaCella);
        QFETCH(QString, dove);
        ScriptedMessages msgs;
        Finestra f;
        f.g->AutoTab = 2;
        f.g->rigaSenzaImmissione = [senzaRiga](int r) { return r == senzaRiga; };
        f.g->cellaSenzaImmissione = [senzaCella](int r, int c) { return r == senzaCella && c == 2; };
        QVERIFY(f.clic(riga, 2));
        battitura::accoda({{QStringLiteral("7\r"), 0, 40}});
        QCOMPARE(f.g->cellText(riga, 2), QStringLiteral("7,000"));
        QVERIFY(!f.g->Editing());
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QCOMPARE(f.g->cellArea()->hasFocus() ? f.cella() : fuoco->objectName(), dove);
        QVERIFY(msgs.boxes().isEmpty());
    }

    // Tab from the control before the grid (Shift+Tab from the one after) enters it at its
    // first (last) cell that takes an entry, not on the cell it was left on; a quantity typed
    // then lands in the first quantity.
    void entrata_data()
    {
        QTest::addColumn<QString>("da");          // the control the key is pressed on
        QTest::addColumn<QString>("lasciata");    // the cell the grid was left on
        QTest::addColumn<int>("senzaRiga");       // a row that takes no entry (0 none)
        QTest::addColumn<QString>("attesa");
        QTest::newRow("Tab, the grid left on a unit") << "prima" << "2,3" << 0 << "1,2";
        QTest::newRow("Tab, the first row takes no entry") << "prima" << "3,3" << 1 << "2,2";
        QTest::newRow("Shift+Tab, the grid left on the first quantity") << "dopo" << "1,2" << 0 << "3,3";
        QTest::newRow("Shift+Tab, the last row takes no entry") << "dopo" << "1,2" << 3 << "2,3";
    }
    void entrata()
    {
        QFETCH(QString, da);
        QFETCH(QString, lasciata);
        QFETCH(int, senzaRiga);
        QFETCH(QString, attesa);
        ScriptedMessages msgs;
        Finestra f;
        f.g->rigaSenzaImmissione = [senzaRiga](int r) { return r == senzaRiga; };
        QVERIFY(f.clic(lasciata.section(QLatin1Char(','), 0, 0).toInt(), lasciata.section(QLatin1Char(','), 1).toInt()));
        QLineEdit *campo = da == QLatin1String("prima") ? f.prima : f.dopo;
        QTest::mouseClick(campo, Qt::LeftButton);
        QTRY_VERIFY(campo->hasFocus());
        if (campo == f.prima) tasto(Qt::Key_Tab, Qt::NoModifier);
        else tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.fuoco(), attesa);
        if (attesa.endsWith(QLatin1String(",2"))) {
            const int riga = attesa.section(QLatin1Char(','), 0, 0).toInt();
            battitura::accoda({{QStringLiteral("55\t"), 0, 40}});
            QCOMPARE(f.g->cellText(riga, 2), QStringLiteral("55,000"));
            QCOMPARE(f.g->TextMatrix(riga, 2), Value(55.0));
        }
        QVERIFY(msgs.boxes().isEmpty());
    }

    // Ctrl+Tab leaves the grid for the next control, Ctrl+Shift+Tab for the one before,
    // from the cells or from a cell being typed, which is taken in first; a value refused
    // keeps the cell open, with the focus. In the work area too.
    void ctrlTab_data()
    {
        QTest::addColumn<bool>("avanti");
        QTest::addColumn<QString>("scritto");   // typed in the cell first ("" none)
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<QString>("attesa");     // where the focus goes
        QTest::addColumn<QString>("cella");      // what the cell (2,2) shows then
        for (bool inArea : {false, true}) {
            const QString dove = inArea ? QStringLiteral(", in the work area") : QString();
            QTest::newRow(qPrintable(QStringLiteral("Ctrl+Tab on the cells") + dove)) << true << "" << inArea << "dopo" << "0,000";
            QTest::newRow(qPrintable(QStringLiteral("Ctrl+Shift+Tab on the cells") + dove)) << false << "" << inArea << "prima" << "0,000";
            QTest::newRow(qPrintable(QStringLiteral("Ctrl+Tab from an open cell") + dove)) << true << "12" << inArea << "dopo" << "12,000";
            QTest::newRow(qPrintable(QStringLiteral("Ctrl+Shift+Tab from an open cell") + dove)) << false << "12" << inArea << "prima" << "12,000";
            QTest::newRow(qPrintable(QStringLiteral("Ctrl+Tab, a value refused") + dove)) << true << "500" << inArea << "editore" << "0,000";
        }
    }
    void ctrlTab()
    {
        QFETCH(bool, avanti);
        QFETCH(QString, scritto);
        QFETCH(bool, inArea);
        QFETCH(QString, attesa);
        QFETCH(QString, cella);
        ScriptedMessages msgs;
        std::unique_ptr<Finestra> sola;
        std::unique_ptr<InAreaDiLavoro> area;
        if (inArea) area = std::make_unique<InAreaDiLavoro>();
        else sola = std::make_unique<Finestra>();
        Finestra &f = inArea ? *area->f : *sola;
        QMdiSubWindow *attiva = inArea ? area->area->activeSubWindow() : nullptr;
        // Refused above 100, with the window's word.
        f.g->onValidateEdit = [](bool &cancel, Value &v) {
            cancel = v.toDouble() > 100;
            if (cancel) msgInfo(QStringLiteral("Attenzione, quantità oltre 100."));
        };
        QVERIFY(f.clic(2, 2));
        if (!scritto.isEmpty()) {
            battitura::accoda({{scritto, 0, 40}});
            QVERIFY(f.g->Editing());
        }
        if (avanti) tasto(Qt::Key_Tab, Qt::ControlModifier);
        else tasto(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.fuoco(), attesa);
        QCOMPARE(f.g->cellText(2, 2), cella);
        QCOMPARE(f.g->Editing(), attesa == QLatin1String("editore"));
        if (attesa == QLatin1String("editore")) {
            QCOMPARE(msgs.boxes().size(), 1);
            QCOMPARE(msgs.boxes().first().text, QStringLiteral("Attenzione, quantità oltre 100."));
            QCOMPARE(f.g->textEditor()->Text(), scritto);
        } else {
            QVERIFY(msgs.boxes().isEmpty());
        }
        // The work area's own window stays the one shown.
        if (inArea) QCOMPARE(area->area->activeSubWindow(), attiva);
    }

    // The keys that go through the cells and out of the grid, named where a pointer resting
    // on the cells shows them.
    void tastiNominati()
    {
        Finestra f;
        QTableView *v = f.g->cellArea();
        const QPoint p = v->visualRect(v->model()->index(1, 1)).center();
        QHelpEvent e(QEvent::ToolTip, p, v->viewport()->mapToGlobal(p));
        QApplication::sendEvent(v->viewport(), &e);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Tab e Maiusc+Tab: cella successiva e precedente\n"
                                                  "Ctrl+Tab e Ctrl+Maiusc+Tab: esce dalla griglia verso il campo successivo e precedente"));
        QToolTip::hideText();
    }

    // A value the window refuses keeps the cell being typed on Tab: nothing moves.
    void tabSuUnValoreRifiutato()
    {
        ScriptedMessages msgs;
        Finestra f;
        f.g->onValidateEdit = [](bool &cancel, Value &v) { cancel = v.toDouble() > 100; };
        QVERIFY(f.clic(1, 2));
        battitura::accoda({{QStringLiteral("500\t"), 0, 40}});
        QVERIFY(f.g->Editing());
        QCOMPARE(QApplication::focusWidget(), f.g->textEditor()->Testo());
        QCOMPARE(f.g->cellText(1, 2), QStringLiteral("0,000"));
        battitura::accoda({{QStringLiteral("50\t"), 0, 40}});
        QVERIFY(!f.g->Editing());
        QCOMPARE(f.g->cellText(1, 2), QStringLiteral("50,000"));
        QCOMPARE(f.cella(), QStringLiteral("1,3"));
        QVERIFY(msgs.boxes().isEmpty());
    }
};

QTEST_MAIN(TstTabGriglia)
#include "tst_tabGriglia.moc"
