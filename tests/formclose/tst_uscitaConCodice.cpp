// A stored module whose street was typed over, then another firm's code typed over its own
// and left for the side (Shift+Tab, or a click on "Italia"), then a road out of the module
// or of the program: the code typed is a move to another module, which the way out drops;
// the one question is about the module as it stands, its own code beside its own firm, and
// "Sì" stores the street under its own code, the window (or the program) then closing. The
// modules of the waste (DR), intermediation (UO) and vehicle (RT-VEIC) sheets, docked below
// their sheets as the user opens them.
#include "digitato.h"
#include <QRadioButton>

class TestUscitaConCodice : public Digitato {
    Q_OBJECT

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }

    void siSalvaLaVia_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("via");
        QTest::addColumn<bool>("clicLato");
        for (const char *f : {"DR", "INT+UO", "AUT+RT-VEIC"})
            for (Via v : {Esc, Chiudi, Riquadro, ChiusuraProgramma})
                for (const bool clicLato : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f), nome(v),
                                                                             clicLato ? QStringLiteral("clic su Italia") : QStringLiteral("Shift+Tab"))))
                        << QString::fromLatin1(f) << int(v) << clicLato;
    }
    void siSalvaLaVia()
    {
        QFETCH(QString, finestra);
        QFETCH(int, via);
        QFETCH(bool, clicLato);
        QVERIFY(avvia());
        Finestra f = apri(finestra);
        QVERIFY(f.scheda && f.modulo);
        auto *cp = f.modulo->findChild<counterpart *>();
        QVERIFY(cp);
        const int id = f.modulo->idModulo();
        QVERIFY(id != 0);
        const QString proprio = cp->codFiscMostrato;
        const QString nome = cp->sltNome->Text();
        ScriptedMessages sm;
        // The street typed over.
        clic(cp->sltVia->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VIA CHIUSURA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Another firm's code over the module's own, left for the side.
        clic(cp->sltCodFisc->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("04111222339"));
        if (clicLato) {
            QTest::mouseClick(cp->optItalia, Qt::LeftButton, {}, QPoint(6, cp->optItalia->height() / 2));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optItalia));
        QCOMPARE(cp->sltCodFisc->Text(), QStringLiteral("04111222339"));
        QVERIFY(sm.boxes().isEmpty());

        // The way out: the module's question over the module as it stands.
        QStringList viste;
        MsgService::setAnswerHook([&](const MsgRecord &) {
            viste << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text() + QLatin1Char('|') + cp->sltVia->Text();
            return int(vbYes);
        });
        QVERIFY(prendi(f.modulo, Via(via), f.scheda));
        MsgService::setAnswerHook({});
        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        QCOMPARE(testi, QStringList{domanda});
        QCOMPARE(viste, QStringList{proprio + QLatin1Char('|') + nome + QStringLiteral("|VIA CHIUSURA")});
        QCOMPARE(scalar(db_, QStringLiteral("SELECT codFisc || '|' || ragSoc || '|' || via FROM %1 WHERE %2 = ?").arg(f.tabella, f.chiave),
                        {Value(id)})
                     .toString(),
                 proprio + QLatin1Char('|') + nome + QStringLiteral("|VIA CHIUSURA"));
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codFisc = '04111222339'").arg(f.tabella)).toLong(), 0);
        QVERIFY(!f.modulo);
        if (via == ChiusuraProgramma) QVERIFY(!db);
    }
};

QTEST_MAIN(TestUscitaConCodice)
#include "tst_uscitaConCodice.moc"
