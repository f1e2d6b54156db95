// The key guard of the message boxes, worked with keys queued with the times they were
// pressed: the typing going on when a box appeared answers nothing, a user who has seen it
// and presses the answer again is answered, and the box shows when it takes keys.
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include "msgservice.h"
#include "../controls/battitura.h"

namespace {
// A field whose check, when Tab leaves it, asks its question; then the focus goes on to the
// next field, as a window's does.
struct Domanda : QObject {
    int stile = vbYesNo | vbQuestion;
    int risposta = -1;
    int tasto = Qt::Key_Tab;     // the key that leaves the field (Return in a window where Enter moves on)
    QLineEdit *dopo = nullptr;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != tasto) return false;
        risposta = msgBox(QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digitato?"), stile,
                          QStringLiteral("T"));
        dopo->setFocus(Qt::TabFocusReason);
        return true;
    }
};

// A window with the field that asks and the field after it, active, the first one focused.
struct Finestra {
    QWidget w;
    QLineEdit *campo = new QLineEdit(QStringLiteral("RSSMRA80A01H501X"), &w);
    QLineEdit *dopo = new QLineEdit(&w);
    Domanda d;
    bool pronta()
    {
        dopo->move(0, 40);
        d.dopo = dopo;
        campo->installEventFilter(&d);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) return false;
        campo->setFocus();
        campo->end(false);
        return true;
    }
};

QPushButton *pulsante(QMessageBox *box, const QString &testo)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == testo) return qobject_cast<QPushButton *>(b);
    return nullptr;
}
} // namespace

class TestGuardiaTasti : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MsgService::setShowOffscreen(false); }

    // The Tab that opens the question, the keys typed on at their pace, then the keys
    // pressed after a pause: which of them, if any, answers.
    void chiRisponde_data()
    {
        QTest::addColumn<QString>("digitati");   // the Tab, and what was typed on
        QTest::addColumn<int>("passo");           // ms between them
        QTest::addColumn<QString>("poi");         // pressed next
        QTest::addColumn<int>("pausa");           // before the first of them
        QTest::addColumn<int>("passoPoi");        // between them
        QTest::addColumn<int>("risposta");        // 0: the box still up after the keys
        QTest::addColumn<QString>("nelCampo");    // what reached the next field
        // Return at 0.3, 0.65: the second is the user pressing again. Where the next field
        // is named, it is typed at 1.0 s: it reaches the field, so the box was gone at once
        // (up, it would have dropped it).
        QTest::newRow("Return again, at 0.3 and 0.65 s") << "\t" << 30 << "\r\r" << 300 << 350 << int(vbYes) << "x";
        QTest::newRow("Return five times, every 0.35 s") << "\t" << 30 << "\r\r\r\r\r" << 300 << 350 << int(vbYes) << "";
        QTest::newRow("Space again") << "\t" << 30 << "  " << 300 << 300 << int(vbYes) << "";
        QTest::newRow("N again") << "\t" << 30 << "nn" << 250 << 400 << int(vbNo) << "";
        // Typing going on, at a typist's pace and at a slow one's: never an answer.
        QTest::newRow("VERDI LUIGI SNC at 40 ms") << "\tVERDI LUIGI SNC" << 40 << "" << 0 << 0 << 0 << "";
        QTest::newRow("VERDI LUIGI SNC at 300 ms") << "\tVERDI LUIGI SNC" << 300 << "" << 0 << 0 << 0 << "";
        QTest::newRow("ROSSI at 300 ms, its double S") << "\tROSSI" << 300 << "" << 0 << 0 << 0 << "";
        QTest::newRow("SSS at 40 ms") << "\tSSS" << 40 << "" << 0 << 0 << 0 << "";
        QTest::newRow("Enter Enter at 150 ms") << "\t\r\r" << 150 << "" << 0 << 0 << 0 << "";
        QTest::newRow("Return again too soon") << "\t" << 30 << "\r\r" << 300 << 150 << 0 << "";
        // Typed on, then the answer: twice is still the typing, three times the user.
        QTest::newRow("NERI, then N twice") << "\tNERI" << 40 << "nn" << 300 << 300 << 0 << "";
        QTest::newRow("NERI, then N three times") << "\tNERI" << 40 << "nnn" << 300 << 300 << int(vbNo) << "";
        // Typed on, then a pause: the first key after it answers.
        QTest::newRow("NERI, a pause, S") << "\tNERI" << 40 << "s" << 800 << 0 << int(vbYes) << "";
        QTest::newRow("a pause too short") << "\tNERI" << 40 << "s" << 300 << 0 << 0 << "";
    }
    void chiRisponde()
    {
        QFETCH(QString, digitati);
        QFETCH(int, passo);
        QFETCH(QString, poi);
        QFETCH(int, pausa);
        QFETCH(int, passoPoi);
        QFETCH(int, risposta);
        QFETCH(QString, nelCampo);
        Finestra f;
        QVERIFY(f.pronta());
        MsgService::setShowOffscreen(true);
        QList<battitura::Tratto> tratti{{digitati, 0, passo}};
        if (!poi.isEmpty()) tratti << battitura::Tratto{poi, pausa, passoPoi};
        if (!nelCampo.isEmpty()) tratti << battitura::Tratto{nelCampo, passoPoi, 40};
        const battitura::Esito e = battitura::accoda(tratti);
        MsgService::setShowOffscreen(false);
        QCOMPARE(e.boxRimasti.size(), risposta ? 0 : 1);
        if (risposta) QCOMPARE(f.d.risposta, risposta);
        QCOMPARE(f.campo->text(), QStringLiteral("RSSMRA80A01H501X"));
        QCOMPARE(f.dopo->text(), nelCampo);
    }

    // The Return that opened the box held down, repeated on an X server as a release and a
    // press at one time from 0.66 s on (past the pause): the box answers none of its repeats,
    // it is up after the key is let go; a Return pressed once the user has read it answers.
    void tenutoDaPrima_data()
    {
        QTest::addColumn<int>("ripetizioni");
        QTest::addColumn<int>("poi");   // ms after the release, a Return pressed again; -1 none
        QTest::newRow("Return held 1 s") << 9 << -1;
        QTest::newRow("Return held 2 s") << 34 << -1;
        QTest::newRow("Return held, then pressed again after a pause") << 9 << 800;
    }
    void tenutoDaPrima()
    {
        QFETCH(int, ripetizioni);
        QFETCH(int, poi);
        Finestra f;
        f.d.tasto = Qt::Key_Return;
        QVERIFY(f.pronta());
        MsgService::setShowOffscreen(true);
        const quint32 t = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        const tastiera::Stroke invio{Qt::Key_Return, {}};
        const QString cr = QStringLiteral("\r");
        bool visto = false, suDopoIlRilascio = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            const auto chiudi = qScopeGuard([box] {
                if (box->isVisible()) box->reject();
            });
            // The keys reach it once it has the keyboard.
            QTRY_VERIFY(QGuiApplication::focusWindow() == box->windowHandle());
            visto = true;
            const quint32 rilascio = battitura::ripeti(invio, cr, t, ripetizioni) + 15;
            battitura::evento(QEvent::KeyRelease, invio, cr, rilascio);
            QCoreApplication::processEvents();
            suDopoIlRilascio = box->isVisible();
            if (poi < 0) return;
            battitura::evento(QEvent::KeyPress, invio, cr, rilascio + quint32(poi));
            battitura::evento(QEvent::KeyRelease, invio, cr, rilascio + quint32(poi) + 80);
        });
        battitura::evento(QEvent::KeyPress, invio, cr, t);
        battitura::orologio() = t + 100000;
        MsgService::setShowOffscreen(false);
        QVERIFY(visto);
        QVERIFY(suDopoIlRilascio);
        QCOMPARE(f.d.risposta, poi < 0 ? 0 : int(vbYes));
        QCOMPARE(f.campo->text(), QStringLiteral("RSSMRA80A01H501X"));
    }

    // Up while the typing goes on, the box shows no default button and no focus mark; once
    // a key would be taken its default button shows both, and Return presses it.
    void mostraQuandoPrendeITasti()
    {
        Finestra f;
        QVERIFY(f.pronta());
        MsgService::setShowOffscreen(true);
        const quint32 t = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        // The keys typed on carry the time they are pressed: the Tab's, and the time gone since.
        QElapsedTimer dalTab;
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            const auto chiudi = qScopeGuard([box] {
                if (box->isVisible()) box->reject();
            });
            QPushButton *si = pulsante(box, QStringLiteral("&Sì"));
            QPushButton *no = pulsante(box, QStringLiteral("&No"));
            QVERIFY(si && no);
            battitura::consegna({Qt::Key_A, {}}, QStringLiteral("a"), t + quint32(dalTab.elapsed()));
            QVERIFY(!si->isDefault() && !no->isDefault());
            QVERIFY(!box->testAttribute(Qt::WA_KeyboardFocusChange));
            QTRY_VERIFY(si->isDefault());
            QVERIFY(!no->isDefault());
            QVERIFY(box->testAttribute(Qt::WA_KeyboardFocusChange));
            QCOMPARE(box->focusWidget(), si);
            visto = true;
            battitura::consegna({Qt::Key_Return, {}}, QStringLiteral("\r"), t + 100000);
        });
        dalTab.start();
        battitura::consegna({Qt::Key_Tab, {}}, QString(), t);
        battitura::orologio() = t + 100100;
        MsgService::setShowOffscreen(false);
        QVERIFY(visto);
        QCOMPARE(f.d.risposta, int(vbYes));
        QCOMPARE(f.dopo->text(), QString());
    }

    // A letter held in a field that opened a list by itself (the guard watching the field
    // after it, which takes the focus): its repeats reach nothing, and the guard tells them
    // with its one beep, as any key it drops.
    void tenutoDaPrimaUnBeep()
    {
        ScriptedMessages sm;
        Finestra f;
        QVERIFY(f.pronta());
        const quint32 t = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        const tastiera::Stroke a{Qt::Key_A, {}};
        battitura::evento(QEvent::KeyPress, a, QStringLiteral("a"), t);
        QCOMPARE(f.campo->text(), QStringLiteral("RSSMRA80A01H501Xa"));
        GuardiaTasti guardia([&f](const QObject *o) { return o == f.dopo; });
        f.dopo->setFocus(Qt::OtherFocusReason);
        battitura::tenutoDaPrima(a, QStringLiteral("a"), t, 6);
        battitura::orologio() = t + 100000;
        QCOMPARE(f.dopo->text(), QString());
        QCOMPARE(f.campo->text(), QStringLiteral("RSSMRA80A01H501Xa"));
        QCOMPARE(sm.beeps(), 1);
    }

    // A click answers while the typing goes on: the pointer is aimed at what the user sees.
    void unClicRispondeSempre()
    {
        Finestra f;
        QVERIFY(f.pronta());
        MsgService::setShowOffscreen(true);
        quint32 t = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            const auto chiudi = qScopeGuard([box] {
                if (box->isVisible()) box->reject();
            });
            battitura::consegna({Qt::Key_A, {}}, QStringLiteral("a"), t + 40);
            QPushButton *no = pulsante(box, QStringLiteral("&No"));
            QVERIFY(no && !no->isDefault());
            QTest::mouseClick(no, Qt::LeftButton, {}, no->rect().center());
        });
        battitura::consegna({Qt::Key_Tab, {}}, QString(), t);
        battitura::orologio() = t + 1000;
        MsgService::setShowOffscreen(false);
        QCOMPARE(f.d.risposta, int(vbNo));
    }
};
QTEST_MAIN(TestGuardiaTasti)
#include "tst_guardiaTasti.moc"
