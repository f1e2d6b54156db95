// The rule of the key held down (tastoTenuto.h), on the keys as the window systems send them,
// each handed to the window that has the keyboard (its shortcuts first, then the press, which
// the window gives to its control with the focus), as every key comes into the program:
// - each press of a sequence judged a first press or a repeat, asked by the control that
//   receives it, as the program's controls ask;
// - a repeat that can only type, erase or move again in the control that took the first
//   press reaches it; every other repeat (a command's: Enter, Tab, Esc, a function key, a
//   key with Ctrl or Alt; any, once the focus has moved or another window has the keyboard;
//   one whose first press the program never saw) reaches nothing, no shortcut either;
// - a press that opens a control to go on there (a grid's cell opened by the character
//   typed on it, its editor taking the focus) and hands the key on to it: the repeats of a
//   character type there, as in the control it was pressed in; a command's still act once;
//   the control the press handed the key to alone, not one the focus moves to after it,
//   not a window that takes the keyboard.
#include <QtTest>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <utility>
#include "tastoTenuto.h"

namespace {

// What the controls of the test received: for each press, "0" a first press, "1" a repeat.
QString ricevuti;

// A control that takes the focus and asks of every press it receives whether it repeats a
// key held down. With `apre`, the first press it receives (a key of the user's) opens that
// control to go on there, handing the key on to it (`consegna`) or not, and gives it the
// focus, as a grid's cell gives it to its editor.
struct Bersaglio : QWidget {
    explicit Bersaglio(QWidget *parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QWidget *apre = nullptr;
    bool consegna = true;
    // Every press, Tab's too (taken here: it moves no focus).
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return QWidget::event(e);
        auto *k = static_cast<QKeyEvent *>(e);
        const bool ripete = tastoTenuto::ripetuto(k);
        ricevuti += ripete ? QLatin1Char('1') : QLatin1Char('0');
        if (apre && !ripete) {
            QWidget *altro = std::exchange(apre, nullptr);
            if (consegna) tastoTenuto::prosegueIn(k, altro);
            altro->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
};

// A window with two controls side by side, and a second window with one: the keys reach the
// one with the focus.
struct Finestre {
    QWidget w;
    Bersaglio *primo = new Bersaglio(&w);
    Bersaglio *secondo = new Bersaglio(&w);
    QWidget altra;
    Bersaglio *terzo = new Bersaglio(&altra);
    bool pronte()
    {
        primo->setGeometry(0, 0, 100, 30);
        secondo->setGeometry(0, 40, 100, 30);
        terzo->setGeometry(0, 0, 100, 30);
        // A shortcut of the window, as the main window's F3 opens a sheet.
        new QShortcut(QKeySequence(Qt::Key_F3), &w);
        altra.move(300, 0);
        altra.show();
        w.show();
        return attiva(&w, primo);
    }
    static bool attiva(QWidget *finestra, QWidget *fuoco)
    {
        QApplication::setActiveWindow(finestra);
        if (!QTest::qWaitForWindowActive(finestra)) return false;
        fuoco->setFocus(Qt::OtherFocusReason);
        return fuoco->hasFocus();
    }
};

// One step of a sequence, written "P760" (a press at 760 ms), "R760" (a release), "A760" (a
// press Qt marked as a repeat), "S760" (a press whose ShortcutOverride was sent to the
// control beforehand, as a window hands a key on); another key than the row's after a
// slash: "P150/b". "M" moves the focus to the window's second control, "B" back to the first,
// "W" makes the other window active; "O" has the first control open the second one with the
// next press it receives and hand the key on to it, "N" the same without handing it on.
struct Passo {
    QChar genere;
    quint32 tempo = 0;
    bool altroTasto = false;
};

QList<Passo> leggi(const QString &sequenza)
{
    QList<Passo> out;
    for (const QString &voce : sequenza.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Passo p;
        p.genere = voce.at(0);
        const QString resto = voce.mid(1);
        p.tempo = resto.section(QLatin1Char('/'), 0, 0).toUInt();
        p.altroTasto = resto.contains(QLatin1Char('/'));
        out << p;
    }
    return out;
}

// A key of a row: its code, modifiers and text, from a name ("Return", "a", "ctrl+c").
struct Tasto {
    int codice = 0;
    Qt::KeyboardModifiers modificatori;
    QString testo;
};

Tasto tasto(const QString &nome)
{
    static const QHash<QString, Tasto> tasti = {
        {QStringLiteral("Return"), {Qt::Key_Return, {}, QStringLiteral("\r")}},
        {QStringLiteral("KP_Enter"), {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, {}, QStringLiteral("\t")}},
        {QStringLiteral("shift+Tab"), {Qt::Key_Backtab, Qt::ShiftModifier, QString()}},
        {QStringLiteral("Escape"), {Qt::Key_Escape, {}, QString(QChar(27))}},
        {QStringLiteral("F3"), {Qt::Key_F3, {}, QString()}},
        {QStringLiteral("Home"), {Qt::Key_Home, {}, QString()}},
        {QStringLiteral("Insert"), {Qt::Key_Insert, {}, QString()}},
        {QStringLiteral("ctrl+c"), {Qt::Key_C, Qt::ControlModifier, QString(QChar(3))}},
        {QStringLiteral("alt+s"), {Qt::Key_S, Qt::AltModifier, QStringLiteral("s")}},
        {QStringLiteral("alt+Down"), {Qt::Key_Down, Qt::AltModifier, QString()}},
        {QStringLiteral("a"), {Qt::Key_A, {}, QStringLiteral("a")}},
        {QStringLiteral("b"), {Qt::Key_B, {}, QStringLiteral("b")}},
        {QStringLiteral("shift+a"), {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A")}},
        {QStringLiteral("agrave"), {Qt::Key_Agrave, {}, QStringLiteral("à")}},
        {QStringLiteral("space"), {Qt::Key_Space, {}, QStringLiteral(" ")}},
        {QStringLiteral("KP_5"), {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5")}},
        {QStringLiteral("Left"), {Qt::Key_Left, {}, QString()}},
        {QStringLiteral("shift+Right"), {Qt::Key_Right, Qt::ShiftModifier, QString()}},
        {QStringLiteral("ctrl+Left"), {Qt::Key_Left, Qt::ControlModifier, QString()}},
        {QStringLiteral("Down"), {Qt::Key_Down, {}, QString()}},
        {QStringLiteral("Next"), {Qt::Key_PageDown, {}, QString()}},
        {QStringLiteral("BackSpace"), {Qt::Key_Backspace, {}, QStringLiteral("\b")}},
        {QStringLiteral("Delete"), {Qt::Key_Delete, {}, QString(QChar(127))}},
    };
    return tasti.value(nome);
}

// Sends the sequence as the window system hands it to the program, each key event to the
// window that has the keyboard now (its shortcuts first for a press), the times after
// `base`. Returns, for each press, what the controls received: "0", "1", "S" a shortcut
// of the window took it, "-" nothing.
QString manda(Finestre &f, const QList<Passo> &passi, const Tasto &suo, quint32 base)
{
    QString visto;
    for (const Passo &p : passi) {
        if (p.genere == QLatin1Char('M') || p.genere == QLatin1Char('B')) {
            (p.genere == QLatin1Char('M') ? f.secondo : f.primo)->setFocus(Qt::OtherFocusReason);
            continue;
        }
        if (p.genere == QLatin1Char('O') || p.genere == QLatin1Char('N')) {
            f.primo->apre = f.secondo;
            f.primo->consegna = p.genere == QLatin1Char('O');
            continue;
        }
        if (p.genere == QLatin1Char('W')) {
            if (!Finestre::attiva(&f.altra, f.terzo)) qWarning("the other window is not active");
            continue;
        }
        const Tasto k = p.altroTasto ? tasto(QStringLiteral("b")) : suo;
        const quint32 t = p.tempo == 0 ? 0 : base + p.tempo;
        QWindow *finestra = QGuiApplication::focusWindow();
        if (!finestra) {
            qWarning("no window has the keyboard");
            return visto + QStringLiteral("?");
        }
        const bool rilascio = p.genere == QLatin1Char('R');
        const bool marcato = p.genere == QLatin1Char('A');
        if (p.genere == QLatin1Char('S')) {
            QKeyEvent s(QEvent::ShortcutOverride, k.codice, k.modificatori, k.testo);
            s.setTimestamp(t);
            QApplication::sendEvent(QApplication::focusWidget(), &s);
        }
        const int prima = int(ricevuti.size());
        if (!rilascio && qt_sendShortcutOverrideEvent(finestra, t, k.codice, k.modificatori, k.testo, marcato)) {
            visto += QLatin1Char('S');
            continue;
        }
        QKeyEvent e(rilascio ? QEvent::KeyRelease : QEvent::KeyPress, k.codice, k.modificatori, k.testo, marcato);
        e.setTimestamp(t);
        QApplication::sendEvent(finestra, &e);
        if (!rilascio) visto += ricevuti.size() > prima ? ricevuti.mid(prima) : QStringLiteral("-");
    }
    return visto;
}

quint32 base()
{
    // Each row on times of its own, later than the row before.
    static quint32 b = 100000;
    b += 100000;
    return b;
}

} // namespace

class tst_tastoTenuto : public QObject {
    Q_OBJECT

    void riga()
    {
        QFETCH(QString, tasto);
        QFETCH(QString, sequenza);
        QFETCH(QString, atteso);
        Finestre f;
        QVERIFY(f.pronte());
        ricevuti.clear();
        QCOMPARE(manda(f, leggi(sequenza), ::tasto(tasto), base()), atteso);
    }

private slots:
    // How each press of a key typed in a field is told: "0" a press of the user, "1" a repeat
    // of the key held (it reaches the field, which types it again).
    void giudica_data()
    {
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("sequenza");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("a press and its release") << "a" << "P100 R180" << "0";
        // X: held down, the key repeats every 40 ms after 0.66 s as a release and a press at
        // one time, unmarked; its real release comes at a time of its own.
        QTest::newRow("held on an X server") << "a" << "P100 R760 P760 R800 P800 R840 P840 R870" << "0111";
        // The same, Qt having marked a pair (it had read the press with the release).
        QTest::newRow("held, one pair marked by Qt") << "a" << "P100 R760 P760 R800 A800 R840 P840 R870" << "0111";
        // Windows: the press again, marked, and one release.
        QTest::newRow("held on Windows") << "a" << "P100 A760 A800 R830" << "011";
        // Pressed again after its release: a press of the user, however quick.
        QTest::newRow("pressed again") << "a" << "P100 R180 P300 R380 P381 R450" << "000";
        // The release of another key at the time of the press: no repeat of the key.
        QTest::newRow("another key released at that time") << "a" << "P100/b P150 R760/b P760 R900" << "000";
        // A key pressed between the release and the press of one time: the key was let go.
        QTest::newRow("another key between") << "a" << "P100 R760 P760/b P760 R900" << "000";
        // Its ShortcutOverride sent to the control beforehand too: judged once, the same.
        QTest::newRow("with its ShortcutOverride") << "a" << "S100 R760 S760 R800 S800 R830" << "011";
        // Keys without a time (sent by the program, or a test's own) are judged by their mark.
        QTest::newRow("without a time") << "a" << "P0 R0 P0 A0 R0" << "001";
    }
    void giudica() { riga(); }

    // Whose the repeats of a key held are: "-" nobody's, reaching no control and no shortcut.
    void diNessuno_data()
    {
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("sequenza");
        QTest::addColumn<QString>("atteso");
        const QString x = QStringLiteral("P100 R760 P760 R800 P800 R840 P840 R870");
        const QString windows = QStringLiteral("P100 A760 A800 R830");
        // A command acts once, at its first press, wherever it is held; a shortcut of the
        // window (F3) too.
        for (const char *comando : {"Return", "KP_Enter", "Tab", "shift+Tab", "Escape", "F3", "Home", "Insert", "ctrl+c", "alt+s", "alt+Down"}) {
            const QString primo = qstrcmp(comando, "F3") == 0 ? QStringLiteral("S") : QStringLiteral("0");
            QTest::newRow(qPrintable(QStringLiteral("%1 held on an X server").arg(QLatin1String(comando)))) << comando << x << primo + "---";
            QTest::newRow(qPrintable(QStringLiteral("%1 held on Windows").arg(QLatin1String(comando)))) << comando << windows << primo + "--";
        }
        QTest::newRow("Return without a time, marked") << "Return" << "P0 R0 P0 A0 R0" << "00-";
        // A key that types, erases or moves repeats in the control that took its press.
        for (const char *sulPosto : {"a", "shift+a", "agrave", "space", "KP_5", "Left", "shift+Right", "ctrl+Left", "Down", "Next",
                                     "BackSpace", "Delete"})
            QTest::newRow(qPrintable(QStringLiteral("%1 held in its field").arg(QLatin1String(sulPosto)))) << sulPosto << x << "0111";
        // Until the focus moves: then nobody's, also back in the field, until it is let go.
        QTest::newRow("a held, the focus moved") << "a" << "P100 R760 P760 M R800 P800 R840 P840 R870" << "01--";
        QTest::newRow("a held, the focus moved and back") << "a" << "P100 R760 P760 M B R800 P800 R840 P840 R870" << "01--";
        QTest::newRow("BackSpace held, another window active") << "BackSpace" << "P100 R760 P760 W R800 P800 R870" << "01-";
        QTest::newRow("Down held on Windows, the focus moved") << "Down" << "P100 A760 M A800 A840 R870" << "01--";
        QTest::newRow("a held, moved, let go, pressed again") << "a" << "P100 R760 P760 M R800 P800 R870 P1000 R1100" << "01-0";
        // Held from before the program saw it (pressed in another program, or before the
        // window it came from was there): its repeats are nobody's.
        QTest::newRow("a held from before") << "a" << "R760 P760 R800 P800 R870" << "--";
        // Held from before, its repeats marked and without a time: taken by their mark alone
        // as a key that repeats in place.
        QTest::newRow("a without a time, marked") << "a" << "A0 A0 R0" << "11";
    }
    void diNessuno() { riga(); }

    // A press that opens another control and hands the key on to it ("O"), or does not ("N").
    void prosegue_data()
    {
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("sequenza");
        QTest::addColumn<QString>("atteso");
        const QString x = QStringLiteral("O P100 R760 P760 R800 P800 R840 P840 R870");
        // A character, Backspace, an arrow: repeat in the control opened, as where pressed.
        for (const char *sulPosto : {"a", "shift+a", "KP_5", "BackSpace", "Left"})
            QTest::newRow(qPrintable(QStringLiteral("%1 held, its press opens a control").arg(QLatin1String(sulPosto)))) << sulPosto << x << "0111";
        QTest::newRow("a held on Windows, its press opens a control") << "a" << "O P100 A760 A800 R830" << "011";
        // The key not handed on: nobody's, as a field that moved on by itself.
        QTest::newRow("a held, its press opens a control without the key") << "a" << "N P100 R760 P760 R800 P800 R870" << "0--";
        // A command acts once, wherever its press leads.
        for (const char *comando : {"Return", "Tab", "Escape", "ctrl+c", "alt+s"})
            QTest::newRow(qPrintable(QStringLiteral("%1 held, its press opens a control").arg(QLatin1String(comando)))) << comando << x << "0---";
        // Only the control opened: once the focus moves on from it (back to the first one,
        // or to another window), the repeats are nobody's until the key is let go.
        QTest::newRow("a held, the focus moved on from the control opened") << "a" << "O P100 R760 P760 B R800 P800 R870" << "01-";
        QTest::newRow("a held, another window active") << "a" << "O P100 R760 P760 W R800 P800 R870" << "01-";
        // Once let go, a new press is a press of the user's again.
        QTest::newRow("a held, let go, pressed again") << "a" << "O P100 R760 P760 R800 P1000 R1100" << "010";
    }
    void prosegue() { riga(); }

    // The hand-on is for the press being handled only: a press handed on after another key
    // came, or a repeat nobody takes, changes nothing.
    void prosegueSoloLaPressioneInCorso()
    {
        Finestre f;
        QVERIFY(f.pronte());
        const quint32 b = base();
        const auto premi = [](QWidget *w, int tasto, const QString &testo, quint32 t) {
            QKeyEvent e(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
            e.setTimestamp(t);
            QApplication::sendEvent(w, &e);
        };
        const auto rilascia = [](QWidget *w, int tasto, const QString &testo, quint32 t) {
            QKeyEvent e(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
            e.setTimestamp(t);
            QApplication::sendEvent(w, &e);
        };
        // "a" pressed on the first control, then "b": handing "a" on now is too late.
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        a.setTimestamp(b + 100);
        QApplication::sendEvent(f.primo, &a);
        premi(f.primo, Qt::Key_B, QStringLiteral("b"), b + 150);
        rilascia(f.primo, Qt::Key_B, QStringLiteral("b"), b + 200);
        tastoTenuto::prosegueIn(&a, f.secondo);
        f.secondo->setFocus(Qt::OtherFocusReason);
        ricevuti.clear();
        rilascia(f.secondo, Qt::Key_A, QStringLiteral("a"), b + 760);
        premi(f.secondo, Qt::Key_A, QStringLiteral("a"), b + 760);
        QCOMPARE(ricevuti, QString());
    }

    // A press is judged as it came also when asked again later, after other keys (each
    // parent it is handed on to asks; a box its press opened has run its own loop).
    void giudicatoComeVenne()
    {
        Bersaglio w;
        w.show();
        const quint32 b = base();
        QKeyEvent primo(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        primo.setTimestamp(b + 100);
        QApplication::sendEvent(&w, &primo);
        QKeyEvent via(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        via.setTimestamp(b + 760);
        QApplication::sendEvent(&w, &via);
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        ripetuto.setTimestamp(b + 760);
        QApplication::sendEvent(&w, &ripetuto);
        for (quint32 t : {800u, 900u}) {
            QKeyEvent r(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            r.setTimestamp(b + t);
            QApplication::sendEvent(&w, &r);
        }
        QKeyEvent dopo(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        dopo.setTimestamp(b + 1300);
        QApplication::sendEvent(&w, &dopo);
        QVERIFY(!tastoTenuto::ripetuto(&primo));
        QVERIFY(tastoTenuto::ripetuto(&ripetuto));
        QVERIFY(!tastoTenuto::ripetuto(&dopo));
    }

    // A release is no press: never a repeat, nobody's never.
    void unRilascioNonRipete()
    {
        Bersaglio w;
        w.show();
        const quint32 b = base();
        QKeyEvent p(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        p.setTimestamp(b + 100);
        QApplication::sendEvent(&w, &p);
        QKeyEvent r(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        r.setTimestamp(b + 760);
        QApplication::sendEvent(&w, &r);
        QVERIFY(!tastoTenuto::ripetuto(&r));
        QVERIFY(!tastoTenuto::diNessuno(&r));
    }
};

QTEST_MAIN(tst_tastoTenuto)
#include "tst_tastoTenuto.moc"
