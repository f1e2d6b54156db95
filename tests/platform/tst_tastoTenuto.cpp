// The rule of the key held down (tastoTenuto.h), on the keys as the window systems send them:
// each press of a sequence judged a first press or a repeat, asked by the control that
// receives it, as the program's controls ask.
#include <QtTest>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include "tastoTenuto.h"

namespace {

// A control that asks of every press it receives whether it repeats a key held down.
struct Bersaglio : QWidget {
    QList<bool> giudizi;
    void keyPressEvent(QKeyEvent *e) override { giudizi << tastoTenuto::ripetuto(e); }
    void keyReleaseEvent(QKeyEvent *) override {}
};

// One key event of a sequence, written "P760" (a press at 760 ms), "R760" (a release),
// "A760" (a press Qt marked as a repeat), "S760" (a press preceded by its ShortcutOverride, as
// a window hands a key to its controls); a key other than Return after a slash: "P150/a".
struct Passo {
    QEvent::Type tipo = QEvent::KeyPress;
    bool marcato = false;
    bool scorciatoia = false;
    quint32 tempo = 0;
    int tasto = Qt::Key_Return;
};

QList<Passo> leggi(const QString &sequenza)
{
    QList<Passo> out;
    for (const QString &voce : sequenza.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Passo p;
        const QChar c = voce.at(0);
        p.tipo = c == QLatin1Char('R') ? QEvent::KeyRelease : QEvent::KeyPress;
        p.marcato = c == QLatin1Char('A');
        p.scorciatoia = c == QLatin1Char('S');
        const QString resto = voce.mid(1);
        p.tempo = resto.section(QLatin1Char('/'), 0, 0).toUInt();
        if (resto.contains(QLatin1Char('/'))) p.tasto = Qt::Key_A;
        out << p;
    }
    return out;
}

QString testo(int tasto) { return tasto == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("a"); }

// Sends the sequence to `w` as the window system hands it to the program (each event through
// the application, as every key comes), the times after `base`.
void manda(QWidget *w, const QList<Passo> &passi, quint32 base)
{
    for (const Passo &p : passi) {
        const quint32 t = p.tempo == 0 ? 0 : base + p.tempo;
        if (p.scorciatoia) {
            QKeyEvent s(QEvent::ShortcutOverride, p.tasto, Qt::NoModifier, testo(p.tasto));
            s.setTimestamp(t);
            QApplication::sendEvent(w, &s);
        }
        QKeyEvent e(p.tipo, p.tasto, Qt::NoModifier, testo(p.tasto), p.marcato);
        e.setTimestamp(t);
        QApplication::sendEvent(w, &e);
    }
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
private slots:
    // Each press of the sequence: "0" a press of the user, "1" a repeat of the key held.
    void giudica_data()
    {
        QTest::addColumn<QString>("sequenza");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("a press and its release") << "P100 R180" << "0";
        // X: held down, the key repeats every 40 ms after 0.66 s as a release and a press at
        // one time, unmarked; its real release comes at a time of its own.
        QTest::newRow("held on an X server") << "P100 R760 P760 R800 P800 R840 P840 R870" << "0111";
        // The same, Qt having marked a pair (it had read the press with the release).
        QTest::newRow("held, one pair marked by Qt") << "P100 R760 P760 R800 A800 R840 P840 R870" << "0111";
        // Windows: the press again, marked, and one release.
        QTest::newRow("held on Windows") << "P100 A760 A800 R830" << "011";
        // Pressed again after its release: a press of the user, however quick.
        QTest::newRow("pressed again") << "P100 R180 P300 R380 P381 R450" << "000";
        // The release of another key at the time of the press: no repeat of the key.
        QTest::newRow("another key released at that time") << "P100/a P150 R760/a P760 R900" << "000";
        // A key pressed between the release and the press of one time: the key was let go.
        QTest::newRow("another key between") << "P100 R760 P760/a P760 R900" << "000";
        // Its ShortcutOverride first, as a window hands a key on: judged once, the same.
        QTest::newRow("with its ShortcutOverride") << "S100 R760 S760 R800 S800 R830" << "011";
        // Keys without a time (sent by the program, or a test's own) are judged by their mark.
        QTest::newRow("without a time") << "P0 R0 P0 A0 R0" << "001";
    }
    void giudica()
    {
        QFETCH(QString, sequenza);
        QFETCH(QString, atteso);
        Bersaglio w;
        w.show();
        manda(&w, leggi(sequenza), base());
        QString visto;
        for (bool g : w.giudizi) visto += g ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(visto, atteso);
    }

    // A press is judged as it came also when asked again later, after other keys (each
    // parent it is handed on to asks; a box its press opened has run its own loop).
    void giudicatoComeVenne()
    {
        Bersaglio w;
        w.show();
        const quint32 b = base();
        QKeyEvent primo(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        primo.setTimestamp(b + 100);
        QApplication::sendEvent(&w, &primo);
        manda(&w, leggi(QStringLiteral("R760")), b);
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        ripetuto.setTimestamp(b + 760);
        QApplication::sendEvent(&w, &ripetuto);
        manda(&w, leggi(QStringLiteral("R800 P800 R900 P1300 R1400")), b);
        QVERIFY(!tastoTenuto::ripetuto(&primo));
        QVERIFY(tastoTenuto::ripetuto(&ripetuto));
        QCOMPARE(w.giudizi, (QList<bool>{false, true, true, false}));
    }

    // A release is no press: never a repeat.
    void unRilascioNonRipete()
    {
        Bersaglio w;
        w.show();
        const quint32 b = base();
        manda(&w, leggi(QStringLiteral("P100")), b);
        QKeyEvent r(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        r.setTimestamp(b + 760);
        QApplication::sendEvent(&w, &r);
        QVERIFY(!tastoTenuto::ripetuto(&r));
    }
};

QTEST_MAIN(tst_tastoTenuto)
#include "tst_tastoTenuto.moc"
