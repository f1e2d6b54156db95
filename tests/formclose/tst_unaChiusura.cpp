// A window whose close has been accepted asks nothing more: Esc pressed twice, the
// second before the window has taken the first (the keys come together, as from a user
// who presses it twice quickly), gives one road out, so one question. "Sì" stores the
// change and "No" drops it, and the window goes without asking again for the second Esc;
// "Annulla" keeps the window, where the second Esc is a road of its own: its question
// again. SA1, SA-AUT and the RT module docked below the waste sheet.
#include "treFinestre.h"

namespace {

const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

QStringList testi(const ScriptedMessages &m)
{
    QStringList l;
    for (const MsgRecord &b : m.boxes()) l << b.text;
    return l;
}

} // namespace

class TestUnaChiusura : public TreFinestre {
    Q_OBJECT

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }

    void dueEsc_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("risposta");
        for (const char *f : {"SA1", "SA-AUT", "RT"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 Sì").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbYes);
            QTest::newRow(qPrintable(QStringLiteral("%1 No").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbNo);
            QTest::newRow(qPrintable(QStringLiteral("%1 Annulla").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbCancel);
        }
    }
    void dueEsc()
    {
        QFETCH(QString, finestra);
        QFETCH(int, risposta);
        QVERIFY(avvia());
        QWidget *aperta = nullptr;
        slxText *campo = apri(finestra, &aperta);
        QPointer<QWidget> w = aperta;
        QVERIFY(w && campo);
        const QString prima = salvato(finestra);
        const QString valore = QStringLiteral("NUOVO VALORE");
        QVERIFY(prima != valore);
        // The value typed, the focus left in the field.
        tasti(campo, valore);
        QCOMPARE(campo->Text(), valore);

        ScriptedMessages sm;
        sm.answer(risposta).answer(risposta);
        // Esc twice, the second before the window has handled the first.
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QTest::keyClick(fuoco, Qt::Key_Escape);
        if (fuoco) QTest::keyClick(fuoco, Qt::Key_Escape);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (risposta == vbCancel) {
            // Each Esc a road of its own: the window stays, asked twice, nothing stored.
            QCOMPARE(testi(sm), (QStringList{domanda, domanda}));
            QVERIFY(w && w->isVisible());
            QCOMPARE(campo->Text(), valore);
            QCOMPARE(salvato(finestra), prima);
            return;
        }
        // One road out: one question, the window gone.
        QCOMPARE(testi(sm), QStringList{domanda});
        QVERIFY(!w || !w->isVisible());
        QCOMPARE(salvato(finestra), risposta == vbYes ? valore : prima);
    }
};

QTEST_MAIN(TestUnaChiusura)
#include "tst_unaChiusura.moc"
