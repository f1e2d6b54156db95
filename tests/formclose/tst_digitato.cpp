// A value still being typed is never lost, whatever road leaves the record or the
// window: the navigator, "Nuova scheda"/"Nuovo modulo", "Chiudi", Esc, a menu entry,
// the main window's close. The keys are typed as the keyboard sends them and the road
// is taken at once, with the mouse on the real button (which takes the focus from the
// field without checking it) or with the key; the window's own question comes first:
// Yes saves what was typed, No drops it and the road goes on, Cancel keeps the window
// with the text still there. A sheet with a module docked below it asks about its own
// changes too, after the module.
// Here every road out of each sheet and module; the other cases in tst_digitatoCasi.
#include "digitato.h"

class TestDigitato : public Digitato {
    Q_OBJECT

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }

    // Every road out of a sheet or a module with a quantity still being typed.
    void strade_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("via");
        QTest::addColumn<int>("risposta");
        const struct { int r; const char *nome; } risposte[] = {{vbYes, "Si"}, {vbNo, "No"}, {vbCancel, "Annulla"}};
        for (const QString &f : finestreDelleStrade)
            for (Via v : {Navigatore, Nuovo, Chiudi, Esc, Menu, ChiusuraProgramma})
                for (const auto &r : risposte)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(f, nome(v), QLatin1String(r.nome))))
                        << f << int(v) << r.r;
    }
    void strade()
    {
        QFETCH(QString, finestra);
        QFETCH(int, via);
        QFETCH(int, risposta);
        QVERIFY(avvia());
        Finestra f = apri(finestra);
        QVERIFY(f.scheda);
        QVERIFY(f.campo);
        QVERIFY(f.id > 0);
        QWidget *finestraStrade = f.modulo ? static_cast<QWidget *>(f.modulo) : f.scheda.data();
        QPointer<QWidget> guardia(finestraStrade);
        const Value prima = salvato(f);
        const QString testo = QStringLiteral("7321");
        tasti(f.campo, testo);

        ScriptedMessages sm;
        sm.answer(risposta);
        QPointer<mainForm> m = mainForm::instance();
        QVERIFY(prendi(finestraStrade, Via(via), f.scheda));

        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        // The window's own question, once, and nothing else (a refusal, a required message).
        QCOMPARE(testi, QStringList{domanda});

        const Value dopo = salvato(f);
        const qint64 atteso = risposta == vbYes ? 7321LL * 10000 : qint64(prima.toCurrency().raw);
        QCOMPARE(qint64(dopo.toCurrency().raw), atteso);
        if (risposta == vbCancel) {
            // Nothing happened: the window with the text typed, nothing else opened.
            QVERIFY(guardia);
            // What was typed, still being typed or taken in by a button that checks it.
            QVERIFY2(f.campo->Text().remove(QLatin1Char('.')).startsWith(testo), qPrintable(f.campo->Text()));
            QVERIFY(dialoghi_.isEmpty());
            QVERIFY(m && m->isVisible());
            if (f.modulo) QCOMPARE(f.modulo->idModulo(), f.id);
            return;
        }
        // The road went on.
        switch (Via(via)) {
        case Navigatore:
            QVERIFY(guardia);
            if (f.modulo) QVERIFY(f.modulo->idModulo() != f.id);
            else QCOMPARE(rw(f.scheda)->nav()->Value(), 1);
            break;
        case Nuovo:
            QVERIFY(guardia);
            if (f.modulo) QCOMPARE(f.modulo->idModulo(), 0);
            else QVERIFY(qobject_cast<SezRif *>(f.scheda.data())->slt[0]->Text().isEmpty());
            break;
        case Chiudi:
        case Esc:
        case Riquadro:
            QVERIFY(!guardia);
            if (f.modulo) QVERIFY(f.scheda);
            break;
        case Menu:
            QVERIFY(!guardia);
            QCOMPARE(dialoghi_, QStringList{QStringLiteral("Estrazione delle dichiarazioni")});
            break;
        case ChiusuraProgramma:
            QVERIFY(!db && (!m || !m->isVisible()));
            break;
        }
    }
};

QTEST_MAIN(TestDigitato)
#include "tst_digitato.moc"
