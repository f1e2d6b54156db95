// The entry field on a shown window, with the form framework: typing,
// Tab with validation, Required, causesValidation, Ctrl+Z, binding.
#include <QtTest>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include "slxText.h"
#include "slxForm.h"
#include "msgservice.h"
#include "battitura.h"
#include "puntatore.h"

namespace {
struct Window {
    QWidget w;
    slxForm form{&w};
    slxText *a = new slxText(&w);
    slxText *b = new slxText(&w);
    QPushButton *noValidate = new QPushButton("Chiudi", &w);
    QPushButton *save = new QPushButton("Salva", &w);
    Window()
    {
        a->setGeometry(10, 10, 150, 24);
        b->setGeometry(10, 40, 150, 24);
        noValidate->setGeometry(10, 70, 80, 24);
        save->setGeometry(100, 70, 80, 24);
        slxForm::setCausesValidation(noValidate, false);
        form.setSaveButton(save);
        form.setModified(false);
        w.resize(220, 110);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY_THROWS_NO_EXCEPTION((void)QTest::qWaitForWindowActive(&w));
    }
};
void settle() { for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(); }

}

class TstSlxText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MsgService::setTestMode(true); }

    // A field made lower than a line while hidden (the grid's editor, placed over a cell
    // before it is shown) grows to a line when shown, its box laid over its inside.
    void lowFieldShownGrowsWithItsBox()
    {
        QWidget w;
        w.resize(300, 100);
        w.show();
        auto *t = new slxText(&w);
        t->setAppearance(1);
        t->hide();
        t->setGeometry(10, 10, 120, 6);
        t->show();
        QCoreApplication::processEvents();
        const Insets m = t->margins();
        QVERIFY(t->height() > 6);
        QCOMPARE(t->Testo()->geometry(), QRect(m.left, m.top, t->width() - m.left - m.right, t->height() - m.top - m.bottom));
        QVERIFY(t->Testo()->height() >= t->Testo()->fontMetrics().height());
    }

    void typeDecimalAndTab()
    {
        Window win;
        win.a->setControlType(3);
        win.a->setIntDigits(7);
        win.a->setDecDigits(3);
        win.a->setField("qta");
        win.a->setValue(Value(0.0));
        int changes = 0;
        connect(win.a, &slxText::Change, [&] { ++changes; });
        QList<QWidget *> changed;
        win.form.fieldChanged = [&](QWidget *c, bool &) { changed << c; };
        win.a->setFocus();
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        QCOMPARE(win.a->Text(), QStringLiteral("0,000"));
        QTest::keyClicks(win.a->Testo(), "1234,5");
        QCOMPARE(win.a->Text(), QStringLiteral("1234,5"));
        QVERIFY(changes >= 6);
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.a->value(), Value(1234.5));
        QCOMPARE(win.a->Text(), QStringLiteral("1.234,500"));
        QCOMPARE(changed, QList<QWidget *>{win.a});
        QVERIFY(win.form.modified());
        QVERIFY(win.save->isEnabled());
    }

    // A click on the background of a sub-window gives it the focus, and it hands the
    // focus back to the field: the typed, uncommitted text is still there and is the
    // value taken when the field is left.
    void typedTextSurvivesFocusThroughContainer()
    {
        QMdiArea area;
        auto *inner = new QWidget;
        slxForm form{inner};
        auto *a = new slxText(inner);
        auto *b = new slxText(inner);
        a->setControlType(2);
        a->setGeometry(10, 10, 150, 24);
        b->setGeometry(10, 40, 150, 24);
        QMdiSubWindow *sub = area.addSubWindow(inner);
        area.resize(400, 300);
        area.show();
        QApplication::setActiveWindow(&area);
        QVERIFY(QTest::qWaitForWindowActive(&area));
        a->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        a->SelectAll();
        QTest::keyClicks(a->Testo(), "5");
        QCOMPARE(a->Text(), QStringLiteral("5"));
        sub->setFocus(Qt::MouseFocusReason);
        settle();
        QCOMPARE(QApplication::focusWidget(), a->Testo());
        QCOMPARE(a->Text(), QStringLiteral("5"));
        b->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(a->value().toLong(), 5);
    }

    void autoTabAfterLastDecimal()
    {
        Window win;
        win.a->setControlType(3);
        win.a->setIntDigits(7);
        win.a->setDecDigits(3);
        win.a->setFocus();
        settle();
        QTest::keyClicks(win.a->Testo(), "12,345");
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.a->value(), Value(12.345));
    }

    // A double click in a number selects the whole number, wherever it lands (its digits,
    // the comma): what is typed next is the number taken, never digits put in place of the
    // part under the pointer.
    void doppioClicSceglieIlNumero_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("mira");     // the character double-clicked
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("preso");
        QTest::newRow("999 on its digits") << 999.0 << "9" << "777" << 777.0;
        QTest::newRow("1456000 on its digits") << 1456000.0 << "6" << "25" << 25.0;
        QTest::newRow("1 on the comma") << 1.0 << "," << "456" << 456.0;
        QTest::newRow("80 on the comma") << 80.0 << "," << "85" << 85.0;
        QTest::newRow("on a decimal") << 12.5 << "5" << "3" << 3.0;
    }
    void doppioClicSceglieIlNumero()
    {
        QFETCH(double, valore);
        QFETCH(QString, mira);
        QFETCH(QString, typed);
        QFETCH(double, preso);
        Window win;
        win.a->setControlType(3);
        win.a->setIntDigits(7);
        win.a->setDecDigits(3);
        win.a->setValue(Value(valore));
        auto *box = qobject_cast<QLineEdit *>(win.a->Testo());
        QVERIFY(box);
        // Into the field with a click, then the double click on the number it edits.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        settle();
        QVERIFY(box->hasFocus());
        const QString testo = box->text();
        QVERIFY2(puntatore::doppioClic(box, mira.at(0)), qPrintable(testo));
        settle();
        QCOMPARE(win.a->SelStart(), 0);
        QCOMPARE(win.a->SelLength(), int(testo.size()));
        QTest::keyClicks(box, typed);
        settle();
        QCOMPARE(win.a->Text(), typed);
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.a->value().toDouble(), preso);
    }

    // Part of a number selected with the keyboard and typed over: the field stays while the
    // new number is typed, and takes it whole.
    void cifreSuUnaParteRestano()
    {
        Window win;
        win.a->setControlType(3);
        win.a->setIntDigits(7);
        win.a->setDecDigits(3);
        win.a->setValue(Value(999.0));
        win.a->setFocus();
        settle();
        QCOMPARE(win.a->Text(), QStringLiteral("999,000"));
        QTest::keyClick(win.a->Testo(), Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(win.a->Testo(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(win.a->SelText(), QStringLiteral("999"));
        QTest::keyClick(win.a->Testo(), '7');
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        QCOMPARE(win.a->Text(), QStringLiteral("7,000"));
        QTest::keyClicks(win.a->Testo(), "77");
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.a->value().toDouble(), 777.0);
    }

    // The field's own Tab (its entry complete, Enter, an arrow) moves the focus before the
    // next key is read: the keys typed on, however soon, land in the field it leads to,
    // and nothing moves the focus out of that field once everything has run.
    void keysAfterOwnTabLandInNextField_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tipo");          // ControlType of the first field
        QTest::addColumn<bool>("dalSecondo");   // typed from b back to a
        QTest::addColumn<QString>("primo");     // typed in the field the keys start in
        QTest::addColumn<QString>("passo");     // the key that moves on ("" the entry complete)
        QTest::addColumn<QString>("mostrato");  // what the field left shows
        const struct { const char *nome; int tipo; bool dalSecondo; const char *primo, *passo, *mostrato; } casi[] = {
            {"text full", 0, false, "12345", "", "12345"},
            {"date complete", 1, false, "10122025", "", "10/12/2025"},
            {"last decimal", 3, false, "12,345", "", "12,345"},
            {"Enter", 0, false, "ab", "\r", "ab"},
            {"Down", 0, false, "ab", "\x2", "ab"},
            {"Up", 0, true, "ab", "\x3", "ab"},
        };
        const struct { const char *nome; battitura::Modo modo; } modi[] = {
            {"at once", battitura::DiSeguito}, {"loop between keys", battitura::ConCiclo}, {"keys queued", battitura::InCoda}};
        for (const auto &m : modi)
            for (const auto &c : casi)
                QTest::addRow("%s, %s", c.nome, m.nome) << int(m.modo) << c.tipo << c.dalSecondo << c.primo << c.passo << c.mostrato;
    }
    void keysAfterOwnTabLandInNextField()
    {
        QFETCH(int, modo);
        QFETCH(int, tipo);
        QFETCH(bool, dalSecondo);
        QFETCH(QString, primo);
        QFETCH(QString, passo);
        QFETCH(QString, mostrato);
        ScriptedMessages sm;
        Window win;
        slxText *da = dalSecondo ? win.b : win.a;
        slxText *a = dalSecondo ? win.a : win.b;
        da->setControlType(tipo);
        if (tipo == 0) da->setMaxLength(5);
        if (tipo == 3) {
            da->setIntDigits(7);
            da->setDecDigits(3);
        }
        // Entered with its settings made (the typing limit is taken on entering).
        a->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        da->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        QVERIFY(da->Testo()->hasFocus());
        battitura::digita(primo + passo + "xy", battitura::Modo(modo));
        settle();
        QVERIFY(a->Testo()->hasFocus());
        QCOMPARE(a->Text(), QStringLiteral("xy"));
        QCOMPARE(da->Text(), mostrato);
        QCOMPARE(sm.boxes().size(), 0);
    }

    // A locked field shows a value and takes no entry: Tab passes over it (its box made
    // again for MultiLine included), a click on it leaves the focus where it was, and
    // unlocked it is a stop again.
    void lockedFieldIsNoTabStop_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("one line") << false;
        QTest::newRow("box made again for MultiLine") << true;
    }
    void lockedFieldIsNoTabStop()
    {
        QFETCH(bool, multiLine);
        ScriptedMessages sm;
        QWidget w;
        slxForm form(&w);
        auto *a = new slxText(&w);
        auto *chiuso = new slxText(&w);
        auto *c = new slxText(&w);
        a->setGeometry(10, 10, 150, 24);
        chiuso->setGeometry(10, 40, 150, 48);
        c->setGeometry(10, 100, 150, 24);
        chiuso->setValue(Value(QStringLiteral("BG")));
        chiuso->setLocked(true);
        if (multiLine) chiuso->setMultiLine(1);
        w.resize(220, 140);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        a->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        battitura::digita(QStringLiteral("ab\tcd"), battitura::DiSeguito);
        settle();
        QVERIFY(c->Testo()->hasFocus());
        QCOMPARE(c->Text(), QStringLiteral("cd"));
        QCOMPARE(chiuso->Text(), QStringLiteral("BG"));

        QTest::mouseClick(chiuso->Testo(), Qt::LeftButton, {}, QPoint(8, 8));
        settle();
        QVERIFY(c->Testo()->hasFocus());

        chiuso->setLocked(false);
        a->Testo()->setFocus(Qt::TabFocusReason);
        settle();
        battitura::digita(QStringLiteral("\tx"), battitura::DiSeguito);
        settle();
        QVERIFY(chiuso->Testo()->hasFocus());
        QVERIFY(chiuso->Text().contains(QLatin1Char('x')));
        QCOMPARE(sm.boxes().size(), 0);
    }

    void dateKeysMoveOn()
    {
        Window win;
        win.a->setControlType(1);
        win.a->setFocus();
        settle();
        QTest::keyClicks(win.a->Testo(), "10122025");
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.a->value(), Value(QDate(2025, 12, 10)));
        QCOMPARE(win.a->Text(), QStringLiteral("10/12/2025"));
    }

    void badDateKeepsFocusAndText()
    {
        ScriptedMessages sm;
        Window win;
        win.a->setControlType(1);
        win.a->setFocus();
        settle();
        QTest::keyClicks(win.a->Testo(), "3102202");
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        QCOMPARE(win.a->Text(), QStringLiteral("31/02/202 "));
        QCOMPARE(win.a->SelLength(), 10);
        QCOMPARE(sm.beeps(), 1);
        QVERIFY(win.a->value().isNull());
    }

    void requiredKeepsFocus()
    {
        ScriptedMessages sm;
        Window win;
        win.a->setRequired(1);
        win.a->setValue(Value());
        win.a->setFocus();
        settle();
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.lastText(), QStringLiteral("Attenzione, campo richiesto!"));
        // Required 1: the second attempt is let through.
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
    }

    void noValidationToggledButton()
    {
        ScriptedMessages sm;
        Window win;
        win.a->setRequired(2);
        win.a->setFocus();
        settle();
        QTest::keyClicks(win.a->Testo(), "x");
        QTest::mouseClick(win.noValidate, Qt::LeftButton);
        settle();
        QVERIFY(win.noValidate->hasFocus());
        QCOMPARE(sm.boxes().size(), 0);
        QVERIFY(win.a->value().isNull()); // nothing committed
        // A button that validates: the empty required field refuses.
        win.a->setFocus();
        settle();
        win.a->SelectAll();
        QTest::keyClick(win.a->Testo(), Qt::Key_Backspace);
        win.save->setEnabled(true);
        QTest::mouseClick(win.save, Qt::LeftButton);
        settle();
        QCOMPARE(sm.boxes().size(), 1);
        QVERIFY(win.a->Testo()->hasFocus());
    }

    void characterFilterOnWidget()
    {
        Window win;
        win.a->setCharacters(10);
        win.a->setFocus();
        settle();
        QTest::keyClicks(win.a->Testo(), "a b1");
        QCOMPARE(win.a->Text(), QStringLiteral("AB1"));
    }

    void ctrlZRestoresCommitted()
    {
        Window win;
        win.a->setValue(Value("abc"));
        win.a->setFocus();
        settle();
        QTest::keyClicks(win.a->Testo(), "zzz");
        QCOMPARE(win.a->Text(), QStringLiteral("zzz"));
        QTest::keyClick(win.a->Testo(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(win.a->Text(), QStringLiteral("abc"));
    }

    void enterMovesOnEscCloses()
    {
        ScriptedMessages sm;
        Window win;
        win.a->setFocus();
        settle();
        QTest::keyClick(win.a->Testo(), Qt::Key_Return);
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        win.form.setModified(true);
        sm.answer(vbCancel);
        QTest::keyClick(win.b->Testo(), Qt::Key_Escape);
        settle();
        QVERIFY(win.w.isVisible());
        QCOMPARE(sm.lastText(), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        sm.answer(vbNo);
        QTest::keyClick(win.b->Testo(), Qt::Key_Escape);
        settle();
        QVERIFY(!win.w.isVisible());
    }

    // Enter makes a new line in a MultiLine 2 field, the committed value keeps
    // it, and a stored value written with CR LF reads back unchanged.
    void multiLineEnterKeepsBreak()
    {
        Window win;
        win.a->setField("note");
        win.a->setMultiLine(2);
        win.a->setScrollBars(3);
        QVERIFY(win.a->multiLineBox());
        QVERIFY(!win.a->lineBox());
        QCOMPARE(win.a->multiLineBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(win.a->multiLineBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        win.a->resize(150, 80);
        win.a->setValue(Value());
        win.a->setFocus();
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        QTest::keyClicks(win.a->Testo(), "riga uno");
        QTest::keyClick(win.a->Testo(), Qt::Key_Return);
        QTest::keyClicks(win.a->Testo(), "riga due");
        settle();
        QVERIFY(win.a->Testo()->hasFocus());
        QCOMPARE(win.a->Text(), QStringLiteral("riga uno\nriga due"));
        QCOMPARE(win.a->multiLineBox()->document()->blockCount(), 2);
        QTest::keyClick(win.a->Testo(), Qt::Key_Tab);
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.a->value(), Value(QStringLiteral("riga uno\nriga due")));
        QVERIFY(win.form.modified());

        win.a->setValue(Value(QStringLiteral("x\r\ny")));
        QCOMPARE(win.a->Text(), QStringLiteral("x\ny"));
        QCOMPARE(win.a->multiLineBox()->document()->blockCount(), 2);
        bool mod = true;
        QVERIFY(win.a->Match(mod));
        QVERIFY(!mod);
        QCOMPARE(win.a->value(), Value(QStringLiteral("x\r\ny")));

        // Back to one line: a one-line box again, value kept.
        win.a->setMultiLine(0);
        QVERIFY(win.a->lineBox());
        QVERIFY(!win.a->multiLineBox());
        QCOMPARE(win.a->value(), Value(QStringLiteral("x\r\ny")));
    }

    // Enter, Up and Down by MultiLine, on the second of two fields.
    void multiLineKeys_data()
    {
        QTest::addColumn<int>("multiLine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");  // "a", "b" or "next"
        QTest::addColumn<int>("line");       // caret's line afterwards when "b", -1 unchecked
        QTest::addColumn<QString>("after");  // text afterwards when "b"

        QTest::newRow("0 Enter") << 0 << "uno" << 0 << int(Qt::Key_Return) << "next" << -1 << "";
        QTest::newRow("0 Down") << 0 << "uno" << 0 << int(Qt::Key_Down) << "next" << -1 << "";
        QTest::newRow("0 Up") << 0 << "uno" << 0 << int(Qt::Key_Up) << "a" << -1 << "";
        QTest::newRow("1 Enter") << 1 << "uno\ndue" << 0 << int(Qt::Key_Return) << "next" << -1 << "";
        QTest::newRow("1 Down") << 1 << "uno\ndue" << 0 << int(Qt::Key_Down) << "b" << 1 << "uno\ndue";
        QTest::newRow("1 Up") << 1 << "uno\ndue" << 7 << int(Qt::Key_Up) << "b" << 0 << "uno\ndue";
        QTest::newRow("2 Enter") << 2 << "uno\ndue" << 3 << int(Qt::Key_Return) << "b" << 1 << "uno\n\ndue";
        QTest::newRow("2 Down") << 2 << "uno\ndue" << 0 << int(Qt::Key_Down) << "b" << 1 << "uno\ndue";
        QTest::newRow("2 Up") << 2 << "uno\ndue" << 7 << int(Qt::Key_Up) << "b" << 0 << "uno\ndue";
    }
    void multiLineKeys()
    {
        QFETCH(int, multiLine);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(int, line);
        QFETCH(QString, after);
        Window win;
        win.b->setMultiLine(multiLine);
        QCOMPARE(win.b->multiLineBox() != nullptr, multiLine != 0);
        win.b->resize(150, 60);
        win.b->setValue(Value(text));
        win.b->setFocus();
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        win.b->setSelStart(caret);
        QCOMPARE(win.b->SelStart(), caret);
        QTest::keyClick(win.b->Testo(), Qt::Key(key));
        settle();
        if (focus == "a") {
            QVERIFY(win.a->Testo()->hasFocus());
        } else if (focus == "next") {
            QVERIFY(!win.b->Testo()->hasFocus());
            QVERIFY(!win.a->Testo()->hasFocus());
        } else {
            QVERIFY(win.b->Testo()->hasFocus());
            QCOMPARE(win.b->Text(), after);
            if (line >= 0) QCOMPARE(win.b->multiLineBox()->textCursor().blockNumber(), line);
        }
    }

    // The click that brings the focus into a multi-line box selects all its
    // text, as in a one-line box; the next click only places the caret.
    void multiLineClickSelectsAll()
    {
        Window win;
        win.b->setMultiLine(1);
        win.b->resize(150, 60);
        win.b->setValue(Value(QStringLiteral("uno\ndue")));
        QWidget *vp = win.b->multiLineBox()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        QVERIFY(win.b->Testo()->hasFocus());
        QCOMPARE(win.b->SelStart(), 0);
        QCOMPARE(win.b->SelLength(), 7);
        QCOMPARE(win.b->SelText(), QStringLiteral("uno\ndue"));
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        QCOMPARE(win.b->SelLength(), 0);
    }

    // Files dropped on a field with drop mode 1 reach the window through
    // OLEDragDrop, in the field's coordinates; the field takes no text itself.
    // Without the drop mode nothing is raised and nothing is inserted.
    void dropOfFiles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("multiLine");
        QTest::newRow("manual") << 1 << 0;
        QTest::newRow("manual multi-line") << 1 << 2;
        QTest::newRow("none") << 0 << 0;
    }
    void dropOfFiles()
    {
        QFETCH(int, mode);
        QFETCH(int, multiLine);
        Window win;
        win.a->setMultiLine(multiLine);
        win.a->setOleDropMode(mode);
        QCOMPARE(win.a->OleDropMode(), mode);
        int overs = 0, drops = 0;
        QStringList got;
        QPointF at;
        connect(win.a, &slxText::OLEDragOver,
                [&](const QMimeData *, int &, int &, int &, float &, float &, int &) { ++overs; });
        connect(win.a, &slxText::OLEDragDrop,
                [&](const QMimeData *d, int &effect, int &, int &, float &x, float &y) {
                    ++drops;
                    got = slxText::droppedFiles(d);
                    at = QPointF(x, y);
                    QCOMPARE(effect, 1);
                });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/uno.mdb"), QUrl::fromLocalFile("/tmp/due.mdb")});
        data.setText("/tmp/uno.mdb");
        QWidget *target = win.a->multiLineBox() ? win.a->multiLineBox()->viewport() : win.a->Testo();
        const QPoint p(5, 4);
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QCOMPARE(win.a->Text(), QString());
        if (mode == 0) {
            QCOMPARE(overs + drops, 0);
            return;
        }
        QCOMPARE(overs, 1);
        QCOMPARE(drops, 1);
        QCOMPARE(got, QStringList({"/tmp/uno.mdb", "/tmp/due.mdb"}));
        const QPoint origin = target->mapTo(win.a, QPoint(0, 0));
        QCOMPARE(at, QPointF(origin + p));
    }

    // Mouse events of Testo come in the field's coordinates; the release is
    // raised before the first click selects the whole text.
    void mouseEventsInFieldCoordinates()
    {
        Window win;
        win.a->setValue(Value(QStringLiteral("abc")));
        QList<QPointF> downs;
        QString selAtUp = QStringLiteral("unset");
        int upButton = 0;
        connect(win.a, &slxText::MouseDown, [&](int &, int &, float &x, float &y) { downs << QPointF(x, y); });
        connect(win.a, &slxText::MouseUp, [&](int &b, int &, float &, float &) {
            upButton = b;
            selAtUp = win.a->SelText();
        });
        win.b->setFocus();
        settle();
        const QPoint p(3, 2);
        QTest::mouseClick(win.a->Testo(), Qt::LeftButton, Qt::NoModifier, p);
        settle();
        QCOMPARE(downs.size(), 1);
        QCOMPARE(downs.first(), QPointF(win.a->Testo()->pos() + p));
        QCOMPARE(upButton, 1);
        QVERIFY(selAtUp != QStringLiteral("abc"));
        QCOMPARE(win.a->SelText(), QStringLiteral("abc"));
    }

    void bindingWalk()
    {
        Window win;
        win.a->setField("nome");
        win.b->setField("qta");
        win.b->setControlType(3);
        QHash<QString, Value> row{{"nome", Value("ROSSI")}, {"qta", Value(2.5)}};
        win.form.loadRecord([&](const QString &f) { return row.value(f); });
        QCOMPARE(win.a->value(), Value("ROSSI"));
        QCOMPARE(win.b->value(), Value(2.5));
        win.form.blankRecord();
        QVERIFY(win.a->value().isNull());
        QCOMPARE(win.b->value(), Value(0.0));
        win.b->setValue(Value(7.0));
        QHash<QString, Value> out;
        win.form.saveRecord([&](const QString &f, const Value &v) { out.insert(f, v); });
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.value("qta"), Value(7.0));
        QVERIFY(out.value("nome").isNull());
    }
};

QTEST_MAIN(TstSlxText)
#include "tst_slxText.moc"
