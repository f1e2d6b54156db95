// A field that moves on by itself when its entry is complete (AutoTab), typed by a user
// who presses Tab after every field as in any other program: the Tab (or Enter, or Down)
// pressed right after the last character is the move the field has made, not one more;
// pressed after a pause, or after another key, it moves on. Keys queued with the times they
// were pressed.
#include <QtTest>
#include "msgservice.h"
#include "slxForm.h"
#include "slxText.h"
#include "battitura.h"

namespace {

enum Tipo { Quantita, Data, Cap, Istat, Via, Emas };

// The field under test, then three text fields after it, with the form's validation.
struct Finestra {
    QWidget w;
    slxForm form{&w};
    slxText *campo = new slxText(&w);
    slxText *f2 = new slxText(&w);
    slxText *f3 = new slxText(&w);
    slxText *f4 = new slxText(&w);
    explicit Finestra(Tipo tipo)
    {
        switch (tipo) {
        case Quantita:   // 2,350: seven integer digits, three decimals
            campo->setControlType(slxTextEngine::Decimale);
            campo->setIntDigits(7);
            campo->setDecDigits(3);
            break;
        case Data:
            campo->setControlType(slxTextEngine::Data);
            break;
        case Cap:
            campo->setMaxLength(5);
            campo->setCharacters(40);
            break;
        case Istat:
            campo->setMaxLength(6);
            campo->setCharacters(58);
            break;
        case Via:
            campo->setMaxLength(30);
            campo->setCharacters(58);
            break;
        case Emas:
            campo->setMaxLength(9);
            break;
        }
        int y = 10;
        for (slxText *t : {campo, f2, f3, f4}) {
            t->setGeometry(10, y, 300, 24);
            y += 30;
        }
        w.resize(320, 140);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
        campo->setFocus();
    }
};

} // namespace

class TstDopoAutoTab : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(!MsgService::testMode()); }

    void tastoDopoIlCampoCompleto_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("completo");   // the entry, whole: the field moves on
        QTest::addColumn<QString>("poi");        // the keys after it
        QTest::addColumn<int>("pausa");          // ms from the last character to them
        QTest::addColumn<QString>("in2");        // what the three fields after it hold
        QTest::addColumn<QString>("in3");
        QTest::addColumn<QString>("in4");
        const QString q = QStringLiteral("2,350");
        // Right after the last digit, at a typist's pace or a slower one's: the same move.
        QTest::newRow("Tab at 40 ms") << int(Quantita) << q << "\tab" << 40 << "ab" << "" << "";
        QTest::newRow("Tab at 300 ms") << int(Quantita) << q << "\tab" << 300 << "ab" << "" << "";
        QTest::newRow("Tab at 490 ms") << int(Quantita) << q << "\tab" << 490 << "ab" << "" << "";
        QTest::newRow("Enter at 40 ms") << int(Quantita) << q << "\rab" << 40 << "ab" << "" << "";
        QTest::newRow("Down at 40 ms") << int(Quantita) << q << "\x2" "ab" << 40 << "ab" << "" << "";
        // After a pause the user has seen where the focus is: the Tab is meant.
        QTest::newRow("Tab at 500 ms") << int(Quantita) << q << "\tab" << 500 << "" << "ab" << "";
        QTest::newRow("Tab after a second") << int(Quantita) << q << "\tab" << 1000 << "" << "ab" << "";
        // Only the first key: another before it, or a second Tab, moves on.
        QTest::newRow("a letter, then Tab") << int(Quantita) << q << "x\tab" << 40 << "x" << "ab" << "";
        QTest::newRow("Tab twice") << int(Quantita) << q << "\t\tab" << 40 << "" << "ab" << "";
        QTest::newRow("Tab, Enter") << int(Quantita) << q << "\t\rab" << 40 << "" << "ab" << "";
        // The fields of SA1, SA-AUT and the modules that move on by themselves.
        QTest::newRow("date") << int(Data) << "10122025" << "\tab" << 40 << "ab" << "" << "";
        QTest::newRow("C.A.P.") << int(Cap) << "25125" << "\t030" << 40 << "030" << "" << "";
        QTest::newRow("ISTAT code") << int(Istat) << "382120" << "\t12" << 40 << "12" << "" << "";
        QTest::newRow("street of 30 characters") << int(Via) << "VIA DEI MILLE CENTOVENTICINQUE" << "\t12" << 40 << "12"
                                                 << "" << "";
        QTest::newRow("EMAS number") << int(Emas) << "IT-001234" << "\tab" << 40 << "ab" << "" << "";
    }
    void tastoDopoIlCampoCompleto()
    {
        QFETCH(int, tipo);
        QFETCH(QString, completo);
        QFETCH(QString, poi);
        QFETCH(int, pausa);
        QFETCH(QString, in2);
        QFETCH(QString, in3);
        QFETCH(QString, in4);
        Finestra f{Tipo(tipo)};
        QTRY_VERIFY(f.campo->Testo()->hasFocus());
        battitura::accoda({{completo, 0, 40}, {poi, pausa, 40}});
        QCOMPARE(f.f2->Text(), in2);
        QCOMPARE(f.f3->Text(), in3);
        QCOMPARE(f.f4->Text(), in4);
        QCOMPARE(f.campo->Text(), completo == QStringLiteral("10122025") ? QStringLiteral("10/12/2025") : completo);
    }

    // Keys without a time (sent by the program, or a test) are not judged: each Tab moves.
    void tastiSenzaTempo()
    {
        Finestra f{Quantita};
        QTRY_VERIFY(f.campo->Testo()->hasFocus());
        battitura::digita(QStringLiteral("2,350\tab"), battitura::ConCiclo);
        QCOMPARE(f.f2->Text(), QString());
        QCOMPARE(f.f3->Text(), QStringLiteral("ab"));
    }

    // A click after the field moved on puts the focus where the user wants it: the Tab
    // that follows, however soon, moves on from there.
    void unClicFinisceLAttesa()
    {
        Finestra f{Quantita};
        QTRY_VERIFY(f.campo->Testo()->hasFocus());
        battitura::accoda({{QStringLiteral("2,350"), 0, 40}});
        QVERIFY(f.f2->Testo()->hasFocus());
        const quint32 ultimo = battitura::orologio() - 100;
        QTest::lastMouseTimestamp = int(ultimo + 10);
        QTest::mouseClick(f.f3->Testo(), Qt::LeftButton, {}, QPoint(5, 5), 20);
        QVERIFY(f.f3->Testo()->hasFocus());
        battitura::consegna({Qt::Key_Tab, {}}, QString(), ultimo + 100);
        QVERIFY(f.f4->Testo()->hasFocus());
    }

    // A field that names the record to show never moves on by itself: its Tab, however
    // soon, is the user's one move.
    void campoChiave()
    {
        Finestra f{Istat};
        f.campo->setProperty("qubChiave", true);
        QTRY_VERIFY(f.campo->Testo()->hasFocus());
        battitura::accoda({{QStringLiteral("150101"), 0, 40}, {QStringLiteral("\tab"), 40, 40}});
        QCOMPARE(f.f2->Text(), QStringLiteral("ab"));
        QCOMPARE(f.f3->Text(), QString());
    }
};

QTEST_MAIN(TstDopoAutoTab)
#include "tst_dopoAutoTab.moc"
