// A sheet and the module docked below it, both changed, closed together (the main window's
// close, a tool from the menu, the close box of the sheet's frame): each asks the same
// question, one after the other, so each box names the window that asks in its title.
// A module answered "No" shows again what is stored, its "Salva modulo" off, before the
// sheet asks: the sheet's box never stands over the value refused (read while the box is
// up); the road that then stays ("Annulla" at the sheet) finds the module so, and the
// sheet keeps what was typed. Every value is read back from its column.
#include "digitato.h"
#include "vfuScheda.h"
#include "bandaCodici.h"
#include "mgWindow.h"
#include "mgBody.h"

namespace {
// The tab of the strip `ts` clicked with the pointer.
void clicScheda(QTabBar *ts, int i)
{
    QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(i).center());
    QCoreApplication::processEvents();
}

qint64 grezzo(const Value &v) { return v.isNull() ? -1 : qint64(v.toCurrency().raw); }
} // namespace

class TestDomandeNominate : public Digitato {
    Q_OBJECT

    // The sheet (its field that takes the typing) and the module docked below it (its
    // field), opened as the user opens them; the sheet's field typed before the module
    // is opened, the module's after.
    struct Coppia {
        Finestra scheda, modulo;
        QString titoloScheda, titoloModulo;
    };

    Coppia apriCoppia(const QString &nome)
    {
        Coppia c;
        if (nome == QLatin1String("AUT+DR-VEIC")) {
            // A stored DR-VEIC module of the code the sheet receives.
            exec(db_, QStringLiteral("INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, "
                                     "qtaMod, umiMod) VALUES (?, '160104', 2, '12345678903', 'DR SRL', 58, 91, 'VIA ROMA', ?, 1)"),
                 {Value(vfu_), Value(::Currency::fromInt(9))});
            bandaCodici::chiave(QStringLiteral("DR-VEIC")) = QStringLiteral("K160104");
            apriVoce(QStringLiteral("smAUT"));
            auto *s = aperto<vfuScheda>();
            if (!s) return c;
            c.scheda.scheda = s;
            // "Destinazione del rifiuto": the quantity sent to others.
            clicScheda(s->ts, 2);
            c.scheda.campo = s->slt[0];
            c.scheda.tabella = QStringLiteral("SezVfu");
            c.scheda.chiave = QStringLiteral("vfuID");
            c.scheda.colonna = s->slt[0]->Field();
            c.scheda.id = vfu_;
            tasti(c.scheda.campo, QStringLiteral("123"));
            clic(s->slb[4]);   // "Moduli DR-VEIC"
            c.titoloScheda = QStringLiteral("Scheda AUT");
            c.titoloModulo = QStringLiteral("Modulo DR-VEIC");
        } else {
            const bool mg = nome == QLatin1String("RIF+MG");
            // A stored MG module of the sheet shown.
            if (mg)
                exec(db_, QStringLiteral("INSERT INTO ModRif (rifID, tipoMod, Privati, qtaMod, umiMod) VALUES (?, 4, 21, ?, 1)"),
                     {Value(rif2_), Value(::Currency::fromInt(9))});
            c.scheda = apri(QStringLiteral("RIF"));
            auto *s = qobject_cast<SezRif *>(c.scheda.scheda.data());
            if (!s || !c.scheda.campo) return c;
            tasti(c.scheda.campo, QStringLiteral("123"));
            clic(s->slb[mg ? 6 : 5]);   // "Modulo MG", "Moduli DR"
            c.titoloScheda = QStringLiteral("Scheda RIF - Rifiuti");
            c.titoloModulo = mg ? QStringLiteral("Modulo MG") : QStringLiteral("Modulo DR");
        }
        c.modulo = nelModulo(c.scheda.scheda);
        // The MG module's quantity (qtaMod, its stock to recovery) has no column of its
        // own: it stands on the body's tab "Giacenza", clicked.
        if (auto *mg = qobject_cast<MG_SP *>(c.modulo.modulo.data())) {
            clicScheda(mg->body->ts, 3);
            c.modulo.campo = mg->body->slt[2];
        }
        return c;
    }

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }

    // {the two pairs} x {the main window's close, a tool from the menu, the sheet's close
    // box} x the answers of the module and of the sheet.
    void moduloPoiScheda_data()
    {
        QTest::addColumn<QString>("coppia");
        QTest::addColumn<int>("via");
        QTest::addColumn<QList<int>>("risposte");
        const struct { QList<int> r; const char *nome; } risposte[] = {
            {{vbNo, vbCancel}, "No, Annulla"}, {{vbNo, vbNo}, "No, No"}, {{vbYes, vbCancel}, "Si, Annulla"}};
        for (const char *coppia : {"AUT+DR-VEIC", "RIF+DR", "RIF+MG"})
            for (Via v : {ChiusuraProgramma, Menu, Riquadro})
                for (const auto &r : risposte)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(coppia), nome(v), QLatin1String(r.nome))))
                        << QString::fromLatin1(coppia) << int(v) << r.r;
    }
    void moduloPoiScheda()
    {
        QFETCH(QString, coppia);
        QFETCH(int, via);
        QFETCH(QList<int>, risposte);
        QVERIFY(avvia());
        Coppia c = apriCoppia(coppia);
        QVERIFY(c.scheda.scheda && c.modulo.modulo && c.scheda.campo && c.modulo.campo);
        QVERIFY(c.modulo.modulo->idModulo() > 0);
        const Value moduloPrima = salvato(c.modulo), schedaPrima = salvato(c.scheda);
        const int idModulo = c.modulo.id;
        QCOMPARE(grezzo(c.scheda.campo->value()), 123LL * 10000);
        // Typed, and Tab after it, as a typist goes on: taken in, "Salva modulo" on.
        tasti(c.modulo.campo, QStringLiteral("7321"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(grezzo(c.modulo.campo->value()), 7321LL * 10000);
        QVERIFY(c.modulo.modulo->btnSalva->isEnabled());

        ScriptedMessages sm;
        for (int r : risposte) sm.answer(r);
        // What the module shows while each box is up: its quantity, and whether it holds a
        // change still.
        QList<qint64> mostrati;
        QList<bool> cambiati;
        MsgService::setAnswerHook([&c, &mostrati, &cambiati](const MsgRecord &) {
            mostrati << (c.modulo.campo ? grezzo(c.modulo.campo->value()) : -2);
            cambiati << (c.modulo.modulo && c.modulo.modulo->modificato());
            return 0;
        });
        QPointer<mainForm> m = mainForm::instance();
        QVERIFY(prendi(c.modulo.modulo, Via(via), c.scheda.scheda));
        MsgService::setAnswerHook({});

        // Two boxes with the same question, each titled with the window that asks it: the
        // module first, then the sheet.
        QCOMPARE(sm.boxes().size(), 2);
        const QString programma = qub ? qub->Caption() : QStringLiteral("Qub 2026");
        QCOMPARE(programma, QStringLiteral("Qub 2026"));
        QCOMPARE(sm.boxes()[0].text, domanda);
        QCOMPARE(sm.boxes()[1].text, domanda);
        QCOMPARE(sm.boxes()[0].title, QStringLiteral("Qub 2026 - ") + c.titoloModulo);
        QCOMPARE(sm.boxes()[1].title, QStringLiteral("Qub 2026 - ") + c.titoloScheda);
        QCOMPARE(MsgService::pendingAnswers(), 0);
        // The module's box over the value typed; the sheet's over the module as it stands
        // after its answer: saved ("Sì"), or what is stored, nothing left to save ("No").
        QCOMPARE(mostrati.size(), 2);
        QCOMPARE(mostrati[0], 7321LL * 10000);
        QVERIFY(cambiati[0]);
        QCOMPARE(mostrati[1], risposte.first() == vbYes ? 7321LL * 10000 : grezzo(moduloPrima));
        QVERIFY(!cambiati[1]);

        if (risposte.last() != vbCancel) {
            // Both closed, nothing written.
            QVERIFY(!c.scheda.scheda && !c.modulo.modulo);
            QCOMPARE(grezzo(salvato(c.modulo)), grezzo(moduloPrima));
            QCOMPARE(grezzo(salvato(c.scheda)), grezzo(schedaPrima));
            return;
        }
        // The road stayed: both windows there.
        QVERIFY(c.scheda.scheda && c.modulo.modulo);
        QVERIFY(m && m->isVisible());
        QCOMPARE(c.modulo.modulo->idModulo(), idModulo);
        // The sheet as the user left it: the value typed, still a change, nothing written.
        QCOMPARE(grezzo(c.scheda.campo->value()), 123LL * 10000);
        QCOMPARE(grezzo(salvato(c.scheda)), grezzo(schedaPrima));
        if (risposte.first() == vbYes) {
            // The module was saved: its column holds what was typed, nothing left to save.
            QCOMPARE(grezzo(salvato(c.modulo)), 7321LL * 10000);
            QVERIFY(!c.modulo.modulo->btnSalva->isEnabled());
            return;
        }
        // "No" for the module: it shows what is stored, not the value refused, and has
        // nothing to save.
        QCOMPARE(grezzo(salvato(c.modulo)), grezzo(moduloPrima));
        QCOMPARE(grezzo(c.modulo.campo->value()), grezzo(moduloPrima));
        QVERIFY2(!c.modulo.campo->Text().remove(QLatin1Char('.')).contains(QStringLiteral("7321")), qPrintable(c.modulo.campo->Text()));
        QVERIFY(c.modulo.modulo->form()->entrateInSospeso().isEmpty());
        QVERIFY(!c.modulo.modulo->btnSalva->isEnabled());
        QVERIFY(!c.modulo.modulo->modificato());
        // Closed again, only the sheet asks: the module holds nothing.
        ScriptedMessages ancora;
        ancora.answer(vbNo);
        QVERIFY(prendi(c.modulo.modulo, Via(via), c.scheda.scheda));
        QCOMPARE(ancora.boxes().size(), 1);
        QCOMPARE(ancora.boxes()[0].title, QStringLiteral("Qub 2026 - ") + c.titoloScheda);
        QVERIFY(!c.modulo.modulo);
        QCOMPARE(grezzo(salvato(c.scheda)), grezzo(schedaPrima));
    }

    // A new module typed and refused ("No"), the road then cancelled: the module is blank
    // again, a new module, nothing written. (The code typed is its first, taken in by Tab:
    // one that no module and no firm of the register holds, so that it brings nothing but
    // itself; the name typed after it is the change asked about.)
    void nuovoModuloRifiutato()
    {
        QVERIFY(avvia());
        Coppia c = apriCoppia(QStringLiteral("RIF+DR"));
        QVERIFY(c.scheda.scheda && c.modulo.modulo && c.modulo.campo);
        const int moduli = int(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif")).toLong());
        {
            ScriptedMessages sm;
            clic(c.modulo.modulo->btnNuovo);
            QCOMPARE(sm.boxes().size(), 0);
        }
        QCOMPARE(c.modulo.modulo->idModulo(), 0);
        // The keys go into the first field of the new module, where the focus is; the
        // field is not left.
        slxText *primo = qobject_cast<slxText *>(slxForm::bindableOwner(QApplication::focusWidget(), c.modulo.modulo));
        QVERIFY(primo);
        QVERIFY(primo->Text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("13579246805"));
        QCoreApplication::processEvents();
        QCOMPARE(primo->Text(), QStringLiteral("13579246805"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ROSSI"));
        QCoreApplication::processEvents();
        QVERIFY(!c.modulo.modulo->form()->entrateInSospeso().isEmpty());
        ScriptedMessages sm;
        sm.answer(vbNo).answer(vbCancel);
        QVERIFY(prendi(c.modulo.modulo, ChiusuraProgramma, c.scheda.scheda));
        QCOMPARE(sm.boxes().size(), 2);
        QVERIFY(c.modulo.modulo);
        QCOMPARE(c.modulo.modulo->idModulo(), 0);
        QVERIFY2(primo->Text().isEmpty(), qPrintable(primo->Text()));
        QVERIFY(c.modulo.modulo->form()->entrateInSospeso().isEmpty());
        QVERIFY(!c.modulo.modulo->btnSalva->isEnabled());
        QCOMPARE(int(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif")).toLong()), moduli);
    }
};

QTEST_MAIN(TestDomandeNominate)
#include "tst_domandeNominate.moc"
