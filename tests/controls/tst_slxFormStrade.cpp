// The form's roads out of a record with the entry fields: a field that names the record
// never moves on by itself; a value the window's check refuses is never held, and stays
// a change asked about and checked again, and so does one the window put in for the user
// that its rule refuses; the question's own box takes the focus and
// gives it back without losing the text typed; Cancel gives the focus back to the
// control that had it; a window that opens puts the focus on its first field.
#include <QtTest>
#include "domande.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "comboKgt.h"
#include "msgservice.h"
#include "modFunz.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

void domandeComeVere() { domande::comeVere(); }

// A record of two fields, a "Chiudi" button that leaves it (the button takes the focus
// without checking the field left) and a "Nuovo" button that leaves it for a new record
// (it takes the focus and checks the field left first), with the form's validation.
struct Finestra {
    QWidget w;
    slxForm form{&w};
    slxText *a = new slxText(&w);
    slxText *b = new slxText(&w);
    QPushButton *chiudi = new QPushButton(QStringLiteral("Chiudi"), &w);
    QPushButton *nuovo = new QPushButton(QStringLiteral("Nuovo"), &w);
    int salvataggi = 0;
    int uscite = 0;
    explicit Finestra(bool mostra = true)
    {
        a->setGeometry(10, 10, 200, 24);
        b->setGeometry(10, 40, 200, 24);
        chiudi->setGeometry(10, 70, 100, 24);
        nuovo->setGeometry(120, 70, 100, 24);
        slxForm::setCausesValidation(chiudi, false);
        form.save = [this] { ++salvataggi; form.setModified(false); return true; };
        QObject::connect(chiudi, &QPushButton::clicked, &w, [this] {
            if (form.primaDiLasciare([](bool changed, bool &cancel) {
                    return chiediSalva(cancel, changed, slxForm::defaultSavePrompt);
                }) != slxForm::Uscita::Resta)
                ++uscite;
        });
        QObject::connect(nuovo, &QPushButton::clicked, &w, [this] {
            if (form.askSaveBeforeMove()) ++uscite;
        });
        w.resize(240, 110);
        if (mostra) apri();
    }
    void apri()
    {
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
    void tasti(slxText *t, const QString &testo)
    {
        clic(t->Testo());
        QTest::keyClicks(t->Testo(), testo);
        settle();
    }
};

// A main window whose menu "Schede" holds "Altra scheda" (a road out of the record shown,
// with the form's question) over a record window: a number field, a text field, a grid of
// quantities.
struct ConMenu {
    QMainWindow mw;
    QWidget *w = new QWidget;
    slxForm form{w};
    slxText *numero = new slxText(w);
    slxText *testo = new slxText(w);
    slxGrid *g = new slxGrid(w);
    QMenu *schede = nullptr;
    QAction *altra = nullptr;
    int uscite = 0;
    ConMenu()
    {
        numero->setControlType(3);
        numero->setIntDigits(7);
        numero->setDecDigits(3);
        numero->setField(QStringLiteral("qta"));
        numero->setGeometry(10, 10, 120, 24);
        testo->setField(QStringLiteral("via"));
        testo->setGeometry(10, 40, 200, 24);
        g->loadSettings({{"Cols", 3}, {"Rows", 0}, {"Col01Caption", "Voce"}, {"Col02Caption", "Quantità"},
                         {"Col02Type", 3}, {"Col02Len", 7}, {"Col02Dec", 3}, {"Col02Mask", "#,##0.000"}, {"Col02Edit", true}});
        g->addRow(0, {Value("R1")});
        g->setGeometry(10, 70, 300, 80);
        form.save = [this] { form.setModified(false); return true; };
        schede = mw.menuBar()->addMenu(QStringLiteral("&Schede"));
        altra = schede->addAction(QStringLiteral("&Altra scheda"));
        QObject::connect(altra, &QAction::triggered, w, [this] {
            // As the main window asks its windows before it closes them all.
            if (slxForm::chiediPrimaDiChiudere(QList<slxForm *>{&form})) ++uscite;
        });
        mw.setCentralWidget(w);
        mw.resize(400, 240);
        mw.show();
        QApplication::setActiveWindow(&mw);
        if (!QTest::qWaitForWindowActive(&mw)) qWarning("window not active");
        settle();
    }
    static void tasto(int k, Qt::KeyboardModifiers m = {})
    {
        QWidget *f = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, Qt::Key(k), m);
        settle();
    }
};

} // namespace

class TestFormStrade : public QObject {
    Q_OBJECT
    // The window's check of field a, a postcode: counted in `controlli`, refused with a
    // message.
    static void controllaCap(Finestra &f, int &controlli)
    {
        f.form.fieldChanged = [&f, &controlli](QWidget *c, bool &cancel) {
            if (c != f.a) return;
            ++controlli;
            if (!capFormaValida(nullToStr(f.a->value()))) {
                msgInfo(QStringLiteral("rifiutato"));
                cancel = true;
            }
        };
    }

private slots:
    void init() { MsgService::setAnswerHook({}); }
    void cleanup() { MsgService::setAnswerHook({}); }

    // A full entry moves on by itself, except in a field that names the record to show:
    // there only Enter (or Tab) confirms it.
    void chiaveNonProsegueDaSola_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("chiave");
        for (bool chiave : {false, true}) {
            const char *n = chiave ? "key" : "plain";
            QTest::newRow(qPrintable(QStringLiteral("text %1").arg(QLatin1String(n)))) << 0 << "ABCDEF" << chiave;
            QTest::newRow(qPrintable(QStringLiteral("integer %1").arg(QLatin1String(n)))) << 2 << "123456" << chiave;
            QTest::newRow(qPrintable(QStringLiteral("date %1").arg(QLatin1String(n)))) << 1 << "01022025" << chiave;
        }
    }
    void chiaveNonProsegueDaSola()
    {
        QFETCH(int, tipo);
        QFETCH(QString, testo);
        QFETCH(bool, chiave);
        ScriptedMessages sm;
        Finestra f(false);
        f.a->setControlType(tipo);
        if (tipo == 0) f.a->setMaxLength(6);
        if (tipo == 2) f.a->setIntDigits(6);
        if (chiave) f.a->setProperty("qubChiave", true);
        f.apri();
        f.tasti(f.a, testo);
        QCOMPARE(f.a->Testo()->hasFocus(), chiave);
        if (!chiave) return;
        QTest::keyClick(f.a->Testo(), Qt::Key_Return);
        settle();
        QVERIFY(f.b->Testo()->hasFocus());
        QVERIFY(!f.a->value().isNull());
    }

    // The window's check refuses the text typed: the field keeps holding the value it
    // had, the text stays on screen as a change not yet taken in, and every later exit,
    // road and Yes checks it again; No drops it.
    void rifiutoNonTrattenuto_data()
    {
        QTest::addColumn<QString>("strada");   // "Tab" (leaving the field), "Chiudi"
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Chiudi") << "Chiudi";
    }
    void rifiutoNonTrattenuto()
    {
        QFETCH(QString, strada);
        ScriptedMessages sm;
        domandeComeVere();
        Finestra f;
        f.a->setValue(Value("00118"));
        int controlli = 0;
        controllaCap(f, controlli);
        f.tasti(f.a, QStringLiteral("99"));
        for (int giro = 1; giro <= 2; ++giro) {
            if (strada == QLatin1String("Tab")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
            } else {
                sm.answer(vbYes);
                f.clic(f.chiudi);
            }
            QCOMPARE(controlli, giro);
            QCOMPARE(f.a->value().toString(), QStringLiteral("00118"));
            QCOMPARE(f.a->Text(), QStringLiteral("99"));
            QVERIFY(f.a->Testo()->hasFocus());
            QVERIFY(f.a->entryPending());
            QCOMPARE(f.uscite, 0);
            QCOMPARE(f.salvataggi, 0);
        }
        // No drops it: the road goes on, nothing saved.
        sm.answer(vbNo);
        f.clic(f.chiudi);
        QCOMPARE(f.uscite, 1);
        QCOMPARE(f.salvataggi, 0);
        QCOMPARE(f.a->value().toString(), QStringLiteral("00118"));
    }

    // A value the window puts in for the user (from the firms register) is judged as a
    // typed one: one its rule accepts is the field's value, no change; one it refuses is
    // not taken in but held as typed, the blank value held, and refused by the window's
    // check, with its message, on every road, the second try as the first, until it is
    // changed; No drops it.
    void riempitoComeDigitato_data()
    {
        QTest::addColumn<QString>("valore");
        // "Chiudi" (Yes), "salva" (what a save button checks first), "campo" (entered and left)
        QTest::addColumn<QString>("strada");
        QTest::newRow("201, Chiudi") << "201" << "Chiudi";
        QTest::newRow("201, salva") << "201" << "salva";
        QTest::newRow("201, campo") << "201" << "campo";
        QTest::newRow("00118, Chiudi") << "00118" << "Chiudi";
    }
    void riempitoComeDigitato()
    {
        QFETCH(QString, valore);
        QFETCH(QString, strada);
        ScriptedMessages sm;
        domandeComeVere();
        Finestra f;
        f.a->setValue(Value("00100"));
        int controlli = 0;
        controllaCap(f, controlli);
        f.clic(f.b->Testo());
        f.a->riempiComeDigitato(Value(valore), capFormaValida);
        QCOMPARE(f.a->Text(), valore);
        if (capFormaValida(valore)) {
            QCOMPARE(f.a->value().toString(), valore);
            QVERIFY(!f.a->entryPending());
            f.clic(f.chiudi);
            QCOMPARE(sm.boxes().size(), 0);
            QCOMPARE(f.uscite, 1);
            return;
        }
        QVERIFY(f.a->value().isNull());
        QVERIFY(f.a->entryPending());
        QCOMPARE(sm.boxes().size(), 0);
        for (int giro = 1; giro <= 2; ++giro) {
            if (strada == QLatin1String("campo")) {
                if (giro == 1) f.clic(f.a->Testo());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
            } else if (strada == QLatin1String("salva")) {
                QVERIFY(!f.form.validateActive());
                settle();
            } else {
                sm.answer(vbYes);
                f.clic(f.chiudi);
            }
            QCOMPARE(controlli, giro);
            QCOMPARE(sm.lastText(), QStringLiteral("rifiutato"));
            QVERIFY(f.a->value().isNull());
            QCOMPARE(f.a->Text(), valore);
            QVERIFY(f.a->Testo()->hasFocus());
            QVERIFY(f.a->entryPending());
            QCOMPARE(f.uscite, 0);
            QCOMPARE(f.salvataggi, 0);
        }
        // Changed by the user: taken in, and the road saves it.
        f.a->SelectAll();
        QTest::keyClicks(f.a->Testo(), QStringLiteral("20121"));
        sm.answer(vbYes);
        f.clic(f.chiudi);
        QCOMPARE(controlli, 3);
        QCOMPARE(f.a->value().toString(), QStringLiteral("20121"));
        QCOMPARE(f.salvataggi, 1);
        QCOMPARE(f.uscite, 1);
    }

    // A date that is none, and the question's Yes: the text typed stays on screen,
    // selected, with the focus in the field, and counts as a change for the next road.
    void dataRifiutataResta()
    {
        ScriptedMessages sm;
        domandeComeVere();
        Finestra f;
        f.a->setControlType(slxTextEngine::Data);
        f.a->setValue(Value(QDate(2021, 3, 15)));
        f.tasti(f.a, QStringLiteral("31022021"));   // moves on by itself, refused
        QVERIFY(f.a->Testo()->hasFocus());
        QCOMPARE(f.a->Text(), QStringLiteral("31/02/2021"));
        sm.answer(vbYes);
        sm.answer(vbOK);
        f.clic(f.chiudi);
        // The Yes checks it: refused, and the user who asked to save is told why.
        QCOMPARE(sm.boxes().size(), 2);
        QCOMPARE(sm.boxes().last().text, slxText::msgDataNonValida);
        QCOMPARE(f.uscite, 0);
        QCOMPARE(f.a->Text(), QStringLiteral("31/02/2021"));
        QCOMPARE(f.a->SelLength(), 10);
        QVERIFY(f.a->Testo()->hasFocus());
        QCOMPARE(f.a->value().toDate(), QDate(2021, 3, 15));
        sm.answer(vbNo);
        f.clic(f.chiudi);
        QCOMPARE(sm.boxes().size(), 3);
        QCOMPARE(f.uscite, 1);
    }

    // Cancel gives the focus back to the field that had it, with its text: the next key
    // typed and Esc reach it.
    void annullaRestituisceIlFuoco()
    {
        ScriptedMessages sm;
        domandeComeVere();
        Finestra f;
        f.tasti(f.b, QStringLiteral("12"));
        sm.answer(vbCancel);
        f.clic(f.chiudi);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(QApplication::focusWidget(), f.b->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        settle();
        QCOMPARE(f.b->Text(), QStringLiteral("123"));
        sm.answer(vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        QCOMPARE(sm.boxes().size(), 2);
        QVERIFY(!f.w.isVisible());
    }

    // The menu bar taken with the keyboard (Alt+S opens "Schede") and left with Esc, Esc,
    // or a road chosen there and cancelled at its question: the field being typed gets the
    // focus back as it was left, its text, caret and selection (as with a menu opened by the
    // mouse), and the next key goes where the user left off; a grid's cell being typed
    // stays open with its text.
    void barraDeiMenu_data()
    {
        QTest::addColumn<QString>("campo");      // "numero", "testo", "cella"
        QTest::addColumn<bool>("strada");        // "Altra scheda" chosen, Annulla
        QTest::addColumn<QString>("atteso");
        for (bool strada : {false, true}) {
            const QString n = strada ? QStringLiteral(", road cancelled") : QStringLiteral(", Esc Esc");
            QTest::newRow(qPrintable(QStringLiteral("number, caret at the end") + n)) << "numero" << strada << "123";
            QTest::newRow(qPrintable(QStringLiteral("text, selection") + n)) << "testo" << strada << "VIA VERX 2";
            QTest::newRow(qPrintable(QStringLiteral("grid cell") + n)) << "cella" << strada << "123";
        }
    }
    void barraDeiMenu()
    {
        QFETCH(QString, campo);
        QFETCH(bool, strada);
        QFETCH(QString, atteso);
        ScriptedMessages sm;
        ConMenu f;
        QWidget *box = nullptr;
        if (campo == QLatin1String("numero")) {
            QTest::mouseClick(f.numero->Testo(), Qt::LeftButton);
            settle();
            QTest::keyClicks(f.numero->Testo(), "12");
            box = f.numero->Testo();
        } else if (campo == QLatin1String("testo")) {
            QTest::mouseClick(f.testo->Testo(), Qt::LeftButton);
            settle();
            QTest::keyClicks(f.testo->Testo(), "VIA VERDI 2");
            QTest::keyClick(f.testo->Testo(), Qt::Key_Home);
            for (int i = 0; i < 7; ++i) QTest::keyClick(f.testo->Testo(), Qt::Key_Right);
            for (int i = 0; i < 2; ++i) QTest::keyClick(f.testo->Testo(), Qt::Key_Right, Qt::ShiftModifier);
            QCOMPARE(f.testo->SelText(), QStringLiteral("DI"));
            box = f.testo->Testo();
        } else {
            QTableView *v = f.g->cellArea();
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
            settle();
            for (char c : {'1', '2'}) QTest::keyClick(QApplication::focusWidget(), c);
            settle();
            QVERIFY(f.g->Editing());
            box = f.g->textEditor()->Testo();
        }
        QCOMPARE(QApplication::focusWidget(), box);
        ConMenu::tasto(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(f.schede));
        if (strada) {
            sm.answer(vbCancel);
            QTest::mouseClick(f.schede, Qt::LeftButton, {}, f.schede->actionGeometry(f.altra).center());
            settle();
            QStringList testi;
            for (const auto &b : sm.boxes()) testi << b.text;
            QCOMPARE(testi, QStringList{slxForm::defaultSavePrompt});
            QCOMPARE(f.uscite, 0);
        } else {
            ConMenu::tasto(Qt::Key_Escape);
            ConMenu::tasto(Qt::Key_Escape);
            QVERIFY(sm.boxes().isEmpty());
        }
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, campo == QLatin1String("testo") ? "X" : "3");
        settle();
        if (campo == QLatin1String("numero")) QCOMPARE(f.numero->Text(), atteso);
        else if (campo == QLatin1String("testo")) QCOMPARE(f.testo->Text(), atteso);
        else {
            QVERIFY(f.g->Editing());
            QCOMPARE(f.g->textEditor()->Text(), atteso);
        }
    }

    // A unit chosen in its box ("t" with Down), the menu bar taken with the keyboard and left
    // with Esc, Esc, then Tab: the change counts (the box was never left), and a road asks.
    void unitaDopoLaBarraDeiMenu()
    {
        ScriptedMessages sm;
        ConMenu f;
        auto *u = new comboKgt(f.w);
        u->setField(QStringLiteral("umi"));
        u->setGeometry(140, 10, 60, 24);
        u->show();
        QWidget::setTabOrder(f.numero, u);
        QTest::mouseClick(f.numero->Testo(), Qt::LeftButton);
        settle();
        QTest::keyClick(f.numero->Testo(), Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(u->comboBox()));
        QTest::keyClick(u->comboBox(), Qt::Key_Down);
        QCOMPARE(u->Value(), 2);
        ConMenu::tasto(Qt::Key_S, Qt::AltModifier);
        QVERIFY(QApplication::activePopupWidget());
        ConMenu::tasto(Qt::Key_Escape);
        ConMenu::tasto(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(u->comboBox()));
        ConMenu::tasto(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != u->comboBox());
        QVERIFY(f.form.modified());
        sm.answer(vbCancel);
        f.altra->trigger();
        settle();
        QCOMPARE(sm.boxes().size(), 1);
    }

    // A text typed, the caret or a selection placed in it, then a road from a button
    // ("Chiudi", which leaves the field unchecked; "Nuovo", which checks it and takes it
    // in) and Annulla: the field has the focus with its text, caret and selection as
    // they were, whether the box gives the focus back at once or with the activation a
    // moment later; the next key goes where the user left off.
    void annullaDopoUnBottone_data()
    {
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<int>("sinistra");     // Left presses after typing
        QTest::addColumn<bool>("seleziona");   // with Shift: a selection
        QTest::addColumn<bool>("boxVero");
        QTest::addColumn<QString>("atteso");   // after one more key, 9
        for (const char *b : {"Chiudi", "Nuovo"})
            for (bool vero : {false, true}) {
                const QString n = QStringLiteral("%1, %2").arg(QLatin1String(b), vero ? QStringLiteral("box that takes the focus")
                                                                                     : QStringLiteral("scripted box"));
                QTest::newRow(qPrintable(n + QStringLiteral(", caret at the end"))) << b << 0 << false << vero << "123459";
                QTest::newRow(qPrintable(n + QStringLiteral(", caret inside"))) << b << 2 << false << vero << "123945";
                QTest::newRow(qPrintable(n + QStringLiteral(", selection"))) << b << 2 << true << vero << "1239";
            }
    }
    void annullaDopoUnBottone()
    {
        QFETCH(QString, bottone);
        QFETCH(int, sinistra);
        QFETCH(bool, seleziona);
        QFETCH(bool, boxVero);
        QFETCH(QString, atteso);
        ScriptedMessages sm;
        if (boxVero) domandeComeVere();
        Finestra f;
        f.tasti(f.b, QStringLiteral("12345"));
        for (int i = 0; i < sinistra; ++i)
            QTest::keyClick(f.b->Testo(), Qt::Key_Left, seleziona ? Qt::ShiftModifier : Qt::NoModifier);
        const int inizio = f.b->SelStart(), lunghezza = f.b->SelLength();
        QCOMPARE(lunghezza, seleziona ? sinistra : 0);
        sm.answer(vbCancel);
        f.clic(bottone == QLatin1String("Chiudi") ? f.chiudi : f.nuovo);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(f.uscite, 0);
        QCOMPARE(QApplication::focusWidget(), f.b->Testo());
        QCOMPARE(f.b->Text(), QStringLiteral("12345"));
        QCOMPARE(f.b->SelStart(), inizio);
        QCOMPARE(f.b->SelLength(), lunghezza);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
        settle();
        QCOMPARE(f.b->Text(), atteso);
    }

    // The question answered Annulla after the box has taken the activation and kept it,
    // or after the user has activated another window while the box was up: the window
    // that asked is active again and its field has the focus, with its text and caret as
    // the user left them; the next key reaches it.
    void annullaDopoAltraFinestra_data()
    {
        QTest::addColumn<bool>("boxTrattiene");   // the box takes the activation and keeps it
        QTest::addColumn<bool>("altraFinestra");  // another window activated meanwhile
        QTest::newRow("box that keeps the activation") << true << false;
        QTest::newRow("another window activated") << false << true;
        QTest::newRow("both") << true << true;
    }
    void annullaDopoAltraFinestra()
    {
        QFETCH(bool, boxTrattiene);
        QFETCH(bool, altraFinestra);
        ScriptedMessages sm;
        Finestra f;
        QWidget altra;
        auto *suAltra = new slxText(&altra);
        altra.resize(200, 40);
        MsgService::setAnswerHook([&](const MsgRecord &) {
            if (boxTrattiene) domande::finestraModale(false);
            if (altraFinestra) {
                altra.show();
                altra.activateWindow();
                if (!QTest::qWaitForWindowActive(&altra)) qWarning("other window not active");
                suAltra->Testo()->setFocus(Qt::MouseFocusReason);
            }
            return vbCancel;
        });
        f.tasti(f.b, QStringLiteral("12345"));
        QTest::keyClick(f.b->Testo(), Qt::Key_Left);
        f.clic(f.chiudi);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(f.uscite, 0);
        QTRY_COMPARE(QApplication::activeWindow(), &f.w);
        QCOMPARE(QApplication::focusWidget(), f.b->Testo());
        QCOMPARE(f.b->Text(), QStringLiteral("12345"));
        QCOMPARE(f.b->SelStart(), 4);
        QCOMPARE(f.b->SelLength(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
        settle();
        QCOMPARE(f.b->Text(), QStringLiteral("123495"));
    }

    // A window that opens inside another (a module below its sheet) puts the focus on
    // its first field, not on a button before it nor left on the other window.
    void primoCampoAllApertura()
    {
        QWidget scheda;
        auto *pulsante = new QPushButton(QStringLiteral("Modulo"), &scheda);
        pulsante->setGeometry(0, 0, 100, 24);
        scheda.resize(320, 200);
        scheda.show();
        QApplication::setActiveWindow(&scheda);
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        pulsante->setFocus();
        settle();
        auto *modulo = new QWidget(&scheda);
        modulo->setGeometry(0, 30, 320, 160);
        new slxForm(modulo);
        auto *elimina = new QPushButton(QStringLiteral("Elimina"), modulo);
        elimina->setGeometry(0, 0, 100, 24);
        auto *primo = new slxText(modulo);
        primo->setGeometry(0, 30, 200, 24);
        auto *secondo = new slxText(modulo);
        secondo->setGeometry(0, 60, 200, 24);
        modulo->show();
        settle();
        QCOMPARE(QApplication::focusWidget(), primo->Testo());
    }
};

QTEST_MAIN(TestFormStrade)
#include "tst_slxFormStrade.moc"
