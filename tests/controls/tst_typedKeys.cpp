// Every key a keyboard sends reaches the character rules of the entry field
// and of the grid's text cells (the combos' typed text: tst_combos): the signs and the
// accented letters that have no key code of their own (@ & / ( ) è à ...),
// the signs of AltGr, the keypad, characters composed with a dead key.
// The keys are sent as an Italian keyboard under X sends them (the Qt key,
// the modifiers and the text), to the widget that has the focus.
#include <QtTest>
#include <QTableView>
#include "msgservice.h"
#include "slxText.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "tastiera.h"

namespace {

using namespace tastiera;

void settle() { for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(); }

// A field, a second one after it, with the form's validation.
struct FieldWindow {
    QWidget w;
    slxForm form{&w};
    slxText *a = new slxText(&w);
    slxText *b = new slxText(&w);
    FieldWindow()
    {
        a->setGeometry(10, 10, 300, 24);
        b->setGeometry(10, 40, 300, 24);
        w.resize(320, 80);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("field window not active");
    }
};

// A window with the grid: one editable text column of 40 characters.
struct GridWindow : QWidget {
    slxGrid *grid = new slxGrid(this);
    GridWindow()
    {
        grid->setGeometry(0, 0, 500, 200);
        grid->loadSettings({{"Cols", 2}, {"Rows", 0}, {"Col01Caption", "Ragione sociale"}, {"Col01Edit", true},
                            {"Col01Len", 40}, {"Col01Width", 4000}, {"Col02Caption", "Note"}});
        grid->addRow(0, {Value()});
        resize(520, 220);
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this)) qWarning("grid window not active");
    }
};

const QString mixed = QStringLiteral("a@b.it & (R)12/A perché èàòùì");

} // namespace

class TstTypedKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MsgService::setTestMode(true); }

    // ---- entry field ---------------------------------------------------------------------
    void textField_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("charTable");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // 63: everything as typed.
        QTest::newRow("63 all") << 63 << "" << int(Keys) << mixed << mixed;
        QTest::newRow("63 e-mail") << 63 << "" << int(Keys) << "mario.rossi@pec.it" << "mario.rossi@pec.it";
        QTest::newRow("63 AltGr signs") << 63 << "" << int(Keys) << "#[]€@" << "#[]€@";
        QTest::newRow("63 AltGr as Ctrl+Alt") << 63 << "" << int(WinAltGr) << "rossi@pec.it #1 €5"
                                              << "rossi@pec.it #1 €5";
        QTest::newRow("63 shifted signs") << 63 << "" << int(Keys) << "!\"£$%&/()=?^*°ç" << "!\"£$%&/()=?^*°ç";
        QTest::newRow("63 dead keys") << 63 << "" << int(DeadKeys) << "perché città" << "perché città";
        QTest::newRow("63 outside Windows-1252") << 63 << "" << int(Keys) << "ał😀bĳc" << "abc";
        QTest::newRow("63 Alt held types nothing") << 63 << "" << int(AltHeld) << "ab@" << "";
        // 58: capitals, digits, space, other signs below 128; small letters
        // become capitals; nothing above 127.
        QTest::newRow("58 all") << 58 << "" << int(Keys) << mixed << "A@B.IT & (R)12/A PERCH ";
        QTest::newRow("58 firm") << 58 << "" << int(Keys) << "Rossi & Figli" << "ROSSI & FIGLI";
        QTest::newRow("58 € refused") << 58 << "" << int(Keys) << "5€#" << "5#";
        QTest::newRow("58 keypad") << 58 << "" << int(Keypad) << "12/3*4-5+6.7" << "12/3*4-5+6.7";
        QTest::newRow("58 dead keys") << 58 << "" << int(DeadKeys) << "perché città" << "PERCH CITT";
        QTest::newRow("58 AltGr as Ctrl+Alt") << 58 << "" << int(WinAltGr) << "rossi@pec.it" << "ROSSI@PEC.IT";
        // 34: capitals and other signs: no digits, no space.
        QTest::newRow("34 all") << 34 << "" << int(Keys) << mixed << "A@B.IT&(R)/APERCH";
        // 95: both cases, digits, space, codes above 127, other signs of the list only.
        QTest::newRow("95 list @.&") << 95 << "@.&" << int(Keys) << mixed << "a@b.it & R12A perché èàòùì";
        QTest::newRow("95 list with €") << 95 << "€/" << int(Keys) << "5€ & 1/2" << "5€  1/2";
        QTest::newRow("95 dead keys") << 95 << "" << int(DeadKeys) << "città" << "città";
        // 94: the same without codes above 127.
        QTest::newRow("94 list @.&") << 94 << "@.&" << int(Keys) << mixed << "a@b.it & R12A perch ";
        QTest::newRow("94 list with €") << 94 << "€" << int(Keys) << "5€" << "5";
    }
    void textField()
    {
        QFETCH(int, characters);
        QFETCH(QString, charTable);
        QFETCH(int, route);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        FieldWindow win;
        win.a->setCharacters(characters);
        win.a->setCharTable(charTable);
        int changes = 0;
        connect(win.a, &slxText::Change, [&] { ++changes; });
        win.a->setFocus();
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        type(typed, Route(route));
        QCOMPARE(win.a->Text(), expected);
        QCOMPARE(win.a->SelStart(), int(expected.size()));
        QCOMPARE(changes > 0, !expected.isEmpty());
        // Leaving the field commits what was typed, blanks at the ends trimmed.
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        QVERIFY(win.b->Testo()->hasFocus());
        const QString committed = expected.trimmed();
        QCOMPARE(win.a->value(), committed.isEmpty() ? Value() : Value(committed));
    }

    // The window's KeyDown handler still cancels a key by setting its code to
    // 0; keys without a code of their own never reach it with 0, and a KeyPress
    // handler can drop them.
    void handlersStillCancel()
    {
        FieldWindow win;
        QList<int> downs;
        connect(win.a, &slxText::KeyDown, [&](int &code, int &) {
            downs << code;
            if (code == Qt::Key_X) code = 0;
        });
        connect(win.a, &slxText::KeyPress, [](int &ascii) {
            if (ascii == '#') ascii = 0;
        });
        win.a->setFocus();
        settle();
        type(QStringLiteral("ax@#è&x/b"), Keys);
        QCOMPARE(win.a->Text(), QStringLiteral("a@è&/b"));
        QVERIFY(!downs.contains(0));
        QVERIFY(downs.contains(Qt::Key_A));
        QVERIFY(downs.contains(16)); // Shift before "&" and "/"
        // Left and Delete keep their work.
        QTest::keyClick(win.a->Testo(), Qt::Key_Left);
        QTest::keyClick(win.a->Testo(), Qt::Key_Left);
        QTest::keyClick(win.a->Testo(), Qt::Key_Delete);
        QCOMPARE(win.a->Text(), QStringLiteral("a@è&b"));
        QVERIFY(downs.contains(46));
    }

    // ---- grid text cell ------------------------------------------------------------------
    void gridTextCell_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("opener");
        QTest::addColumn<QString>("cell");
        // The grid's editor takes capitals, digits, space and other signs below 128.
        QTest::newRow("mixed") << int(Keys) << mixed << int('a') << "A@B.IT & (R)12/A PERCH";
        QTest::newRow("opened by @") << int(Keys) << "@rossi" << int('@') << "@ROSSI";
        QTest::newRow("opened by /") << int(Keys) << "/12" << int('/') << "/12";
        QTest::newRow("opened by è") << int(Keys) << "èa&b" << 0xE8 << "A&B";
        QTest::newRow("opened by dead key") << int(DeadKeys) << "éa(b)" << 0xE9 << "A(B)";
        QTest::newRow("AltGr as Ctrl+Alt") << int(WinAltGr) << "#1@x" << int('#') << "#1@X";
    }
    void gridTextCell()
    {
        QFETCH(int, route);
        QFETCH(QString, typed);
        QFETCH(int, opener);
        QFETCH(QString, cell);
        GridWindow w;
        slxGrid *g = w.grid;
        QList<int> openedBy;
        g->onRequestEdit = [&](bool &, int &keyAscii, Value &) { openedBy << keyAscii; };
        g->setRow(1);
        g->setCol(1);
        g->setFocus();
        QTRY_VERIFY(g->cellArea()->hasFocus());
        type(typed, Route(route));
        QVERIFY(g->Editing());
        QCOMPARE(openedBy, QList<int>{opener});
        QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
        QTRY_VERIFY(!g->Editing());
        QCOMPARE(g->TextMatrix(1, 1), Value(cell));
    }
};

QTEST_MAIN(TstTypedKeys)
#include "tst_typedKeys.moc"
