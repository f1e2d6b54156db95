// Enter on the button that has the focus (tastoInvio.h), on small windows of their own: each
// kind of button, in a dialog whose default button is another one and in a plain window,
// reached with Tab and pressed with Return or the keypad's Enter, as the keyboard sends them.
#include <QtTest>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include "msgservice.h"
#include "slxButton.h"
#include "../controls/battitura.h"

namespace {

enum Genere { PushSenzaDefault, PushAutoDefault, PushInFinestra, Strumento, Programma, Casella };

// A window with an entry field, the button under test and, in a dialog, a default button
// after it ("OK"), each press counted.
struct Banco {
    QWidget *finestra = nullptr;
    QLineEdit *campo = nullptr;
    QWidget *pulsante = nullptr;
    QPushButton *predefinito = nullptr;
    int premuto = 0;
    int predefinitoPremuto = 0;

    explicit Banco(Genere g)
    {
        const bool dialogo = g != PushInFinestra;
        finestra = dialogo ? new QDialog : new QWidget;
        auto *l = new QVBoxLayout(finestra);
        campo = new QLineEdit(finestra);
        l->addWidget(campo);
        switch (g) {
        case PushSenzaDefault:
        case PushAutoDefault:
        case PushInFinestra: {
            auto *b = new QPushButton(QStringLiteral("Procedi"), finestra);
            if (g == PushSenzaDefault) b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, [this] { ++premuto; });
            pulsante = b;
            break;
        }
        case Strumento: {
            auto *b = new QToolButton(finestra);
            b->setText(QStringLiteral("Lista"));
            b->setFocusPolicy(Qt::StrongFocus);
            QObject::connect(b, &QToolButton::clicked, [this] { ++premuto; });
            pulsante = b;
            break;
        }
        case Programma: {
            auto *b = new slxButton(QStringLiteral("Salva"), finestra);
            b->setMinimumSize(100, 30);
            QObject::connect(b, &slxButton::Click, [this] { ++premuto; });
            pulsante = b;
            break;
        }
        case Casella: {
            auto *b = new QCheckBox(QStringLiteral("Esportata"), finestra);
            QObject::connect(b, &QCheckBox::clicked, [this] { ++premuto; });
            pulsante = b;
            break;
        }
        }
        l->addWidget(pulsante);
        if (dialogo) {
            predefinito = new QPushButton(QStringLiteral("OK"), finestra);
            predefinito->setDefault(true);
            QObject::connect(predefinito, &QPushButton::clicked, [this] { ++predefinitoPremuto; });
            l->addWidget(predefinito);
        }
        finestra->show();
        finestra->activateWindow();
    }
    ~Banco() { delete finestra; }

    // The focus on the button as the user gives it: a click in the field, then Tab.
    bool raggiungi()
    {
        if (!QTest::qWaitForWindowActive(finestra)) return false;
        QTest::mouseClick(campo, Qt::LeftButton);
        for (int i = 0; i < 5 && QApplication::focusWidget() != pulsante; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == pulsante;
    }
};

// A key as the keyboard sends it: the press and the release to the widget with the focus,
// `ripetizioni` presses repeated by the key held down between them.
void premi(Qt::Key k, Qt::KeyboardModifiers m, int ripetizioni = 0)
{
    QWidget *w = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Press, w, k, QStringLiteral("\r"), m);
    for (int i = 0; i < ripetizioni; ++i) {
        QKeyEvent ripetuto(QEvent::KeyPress, k, m, QStringLiteral("\r"), true);
        QApplication::sendEvent(QApplication::focusWidget(), &ripetuto);
    }
    if (QWidget *v = QApplication::focusWidget()) QTest::sendKeyEvent(QTest::Release, v, k, QStringLiteral("\r"), m);
}

// A key held down on an X server (battitura.h), on times of each row's own, after the ones
// of the rows before.
void tieni(Qt::Key k, Qt::KeyboardModifiers m, const QString &testo, int ripetizioni)
{
    static quint32 base = 1000000;
    base += 100000;
    battitura::tieni({k, m}, testo, base, ripetizioni);
}

} // namespace

class tst_tastoInvio : public QObject {
    Q_OBJECT
    // Each kind of button, with Return and with the keypad's Enter.
    static void righe()
    {
        QTest::addColumn<int>("genere");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        const struct { const char *nome; Genere g; } generi[] = {
            {"push button without auto default, in a dialog with a default button", PushSenzaDefault},
            {"push button with auto default, in a dialog", PushAutoDefault},
            {"push button in a plain window", PushInFinestra},
            {"tool button", Strumento},
            {"the program's button, in a dialog with a default button", Programma},
        };
        for (const auto &g : generi) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Return").arg(QLatin1String(g.nome)))) << int(g.g) << int(Qt::Key_Return) << int(Qt::NoModifier);
            QTest::newRow(qPrintable(QStringLiteral("%1, keypad Enter").arg(QLatin1String(g.nome))))
                << int(g.g) << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
    }

private slots:
    void init() { QApplication::setActiveWindow(nullptr); }

    // Enter presses the focused button, once, and not the dialog's default button.
    void premeIlPulsanteConIlFuoco_data() { righe(); }
    void premeIlPulsanteConIlFuoco()
    {
        QFETCH(int, genere);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        Banco b{Genere(genere)};
        QVERIFY(b.raggiungi());
        premi(Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        QCOMPARE(b.premuto, 1);
        QCOMPARE(b.predefinitoPremuto, 0);
        QVERIFY(b.finestra->isVisible());
        QCOMPARE(QApplication::focusWidget(), b.pulsante);
    }

    // Enter held down: the key repeats, the button is pressed once.
    void unaPressioneSola_data() { righe(); }
    void unaPressioneSola()
    {
        QFETCH(int, genere);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        Banco b{Genere(genere)};
        QVERIFY(b.raggiungi());
        premi(Qt::Key(tasto), Qt::KeyboardModifiers(modificatori), 4);
        QCOMPARE(b.premuto, 1);
        QCOMPARE(b.predefinitoPremuto, 0);
    }

    // Enter held down on an X server, which repeats it as a release and a press at one time:
    // the button is pressed once, by the first press.
    void tenutoSuX_data() { righe(); }
    void tenutoSuX()
    {
        QFETCH(int, genere);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        Banco b{Genere(genere)};
        QVERIFY(b.raggiungi());
        tieni(Qt::Key(tasto), Qt::KeyboardModifiers(modificatori), QStringLiteral("\r"), 6);
        QCOMPARE(b.premuto, 1);
        QCOMPARE(b.predefinitoPremuto, 0);
        QCOMPARE(QApplication::focusWidget(), b.pulsante);
    }

    // Space held down, on an X server as on Windows: the button is pressed once.
    void spazioTenuto_data()
    {
        QTest::addColumn<int>("genere");
        QTest::addColumn<bool>("marcati");   // the repeats marked (Windows), or pairs at one time (X)
        const struct { const char *nome; Genere g; } generi[] = {
            {"push button", PushSenzaDefault}, {"tool button", Strumento}, {"the program's button", Programma}, {"check box", Casella}};
        for (const auto &g : generi) {
            QTest::newRow(qPrintable(QStringLiteral("%1, X").arg(QLatin1String(g.nome)))) << int(g.g) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, Windows").arg(QLatin1String(g.nome)))) << int(g.g) << true;
        }
    }
    void spazioTenuto()
    {
        QFETCH(int, genere);
        QFETCH(bool, marcati);
        Banco b{Genere(genere)};
        QVERIFY(b.raggiungi());
        if (marcati) {
            QTest::sendKeyEvent(QTest::Press, b.pulsante, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
            for (int i = 0; i < 6; ++i) {
                QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
                QApplication::sendEvent(b.pulsante, &ripetuto);
            }
            QTest::sendKeyEvent(QTest::Release, b.pulsante, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
        } else {
            tieni(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 6);
        }
        QCOMPARE(b.premuto, 1);
        QCOMPARE(b.predefinitoPremuto, 0);
    }

    // Enter with Ctrl, Shift or Alt is another command: the focused button is not pressed.
    void conModificatori_data()
    {
        QTest::addColumn<int>("genere");
        QTest::addColumn<int>("modificatori");
        for (const auto &[nome, g] : {qMakePair("push button without auto default", PushSenzaDefault), qMakePair("tool button", Strumento),
                                      qMakePair("the program's button", Programma)})
            for (const auto &[m, mod] : {qMakePair("Ctrl", Qt::ControlModifier), qMakePair("Shift", Qt::ShiftModifier),
                                         qMakePair("Alt", Qt::AltModifier)})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2+Return").arg(QLatin1String(nome), QLatin1String(m)))) << int(g) << int(mod);
    }
    void conModificatori()
    {
        QFETCH(int, genere);
        QFETCH(int, modificatori);
        Banco b{Genere(genere)};
        QVERIFY(b.raggiungi());
        premi(Qt::Key_Return, Qt::KeyboardModifiers(modificatori));
        QCOMPARE(b.premuto, 0);
    }

    // Held down by Space, the button is pressed when Space is released: Enter meanwhile
    // presses nothing more.
    void conLoSpazioGiu_data()
    {
        QTest::addColumn<int>("genere");
        QTest::newRow("push button without auto default") << int(PushSenzaDefault);
        QTest::newRow("tool button") << int(Strumento);
        QTest::newRow("the program's button") << int(Programma);
    }
    void conLoSpazioGiu()
    {
        QFETCH(int, genere);
        Banco b{Genere(genere)};
        QVERIFY(b.raggiungi());
        QTest::sendKeyEvent(QTest::Press, b.pulsante, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
        premi(Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(b.premuto, 0);
        QTest::sendKeyEvent(QTest::Release, b.pulsante, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
        QCOMPARE(b.premuto, 1);
    }

    // Enter elsewhere keeps its own meaning: a check box or an option is not ticked, and in a
    // dialog's field Enter presses the dialog's default button, as Qt's dialogs do.
    void altriControlli()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        auto *campo = new QLineEdit(&d);
        auto *casella = new QCheckBox(QStringLiteral("Esportata"), &d);
        auto *opzione = new QRadioButton(QStringLiteral("Multipla"), &d);
        auto *ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->setDefault(true);
        int premuto = 0;
        connect(ok, &QPushButton::clicked, [&] { ++premuto; });
        for (QWidget *w : std::initializer_list<QWidget *>{campo, casella, opzione, ok}) l->addWidget(w);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{casella, opzione}) {
            b->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), b);
            premi(Qt::Key_Return, Qt::NoModifier);
            QVERIFY2(!b->isChecked(), qPrintable(b->text()));
        }
        premuto = 0;
        QTest::mouseClick(campo, Qt::LeftButton);
        premi(Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(premuto, 1);
    }

    // A button whose press closes and deletes its window: pressed once, nothing left behind.
    void unPulsanteCheChiudeLaFinestra()
    {
        QPointer<QDialog> d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        auto *l = new QVBoxLayout(d);
        auto *campo = new QLineEdit(d);
        auto *chiudi = new QPushButton(QStringLiteral("Chiudi"), d);
        chiudi->setAutoDefault(false);
        int premuto = 0;
        connect(chiudi, &QPushButton::clicked, d, [&] {
            ++premuto;
            d->close();
        });
        l->addWidget(campo);
        l->addWidget(chiudi);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::mouseClick(campo, Qt::LeftButton);
        QTest::keyClick(campo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chiudi);
        premi(Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(premuto, 1);
        QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 5000);
    }
};

QTEST_MAIN(tst_tastoInvio)
#include "tst_tastoInvio.moc"
