// The navigator of a window that pages through its records (SA-AUT, SA-RIC, the MG module
// docked below the waste sheet), one record stored and its button for a new one clicked:
// the new record stands after the stored one, so the navigator's first and previous
// buttons are on and lead back to it (next and last off), asking about what was typed:
// nothing typed, no box and the stored record shown; "No", the stored record shown and
// nothing written; "Annulla", the new record as the user left it; "Sì", the new record
// stored, then the first one shown. Clicks and keys as the user gives them; the rows read
// back from the database.
#include "digitato.h"
#include "mgWindow.h"
#include "mgBody.h"

namespace {
// The tab of the strip `ts` clicked with the pointer.
void clicScheda(QTabBar *ts, int i)
{
    QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(i).center());
    QCoreApplication::processEvents();
}
} // namespace

class TestNavigatoreNuovo : public Digitato {
    Q_OBJECT

    // The window of `nome` opened over one stored record: the window, the field typed into
    // and the table that holds the records.
    struct Aperta {
        QPointer<QWidget> w;
        slxText *campo = nullptr;
        QString tabella, conta;   // the table and the condition counting the window's records
        QString nuova;            // the caption of the button for a new record
        std::function<void()> mostra = [] {};   // the field's tab brought forward, where it has one
    };
    Aperta apriCon(const QString &nome)
    {
        Aperta a;
        // The declaration's sheets: a stored row, the menu entry, the field typed into.
        const struct { const char *nome, *riga, *voce, *tabella, *campo; } schede[] = {
            {"SA-AUT", "INSERT INTO SaAut (saID, suEstremi) VALUES (?, 'AUT 1')", "sms1", "SaAut", "suEstremi"},
            {"SA-RIC", "INSERT INTO SezRic (saID, scFraz, scR13, scRuQta01) VALUES (?, 1, -1, 70000)", "sms2", "SezRic", "scRuQta01"},
        };
        for (const auto &d : schede) {
            if (nome != QLatin1String(d.nome)) continue;
            exec(db_, QString::fromLatin1(d.riga), {Value(sa1_)});
            apriVoce(QString::fromLatin1(d.voce));
            a.w = aperto<schedaDichiarazione>();
            a.tabella = QString::fromLatin1(d.tabella);
            a.conta = QStringLiteral("saID = %1").arg(sa1_);
            a.nuova = QStringLiteral("Nuova");
            if (a.w) a.campo = campo(a.w, QString::fromLatin1(d.campo));
            return a;
        }
        // The MG module docked below the waste sheet.
        exec(db_, QStringLiteral("INSERT INTO ModRif (rifID, tipoMod, Privati, qtaMod, umiMod) VALUES (?, 4, 21, 90000, 1)"),
             {Value(rif2_)});
        apriVoce(QStringLiteral("smRIF"));
        auto *s = aperto<SezRif>();
        if (!s) return a;
        clic(s->slb[6]);   // "Modulo MG"
        a.w = moduloAperto();
        a.tabella = QStringLiteral("ModRif");
        a.conta = QStringLiteral("rifID = %1 AND tipoMod = 4").arg(rif2_);
        a.nuova = QStringLiteral("Nuovo modulo");
        // Its stock to recovery (qtaMod), on the tab "Giacenza", clicked.
        if (auto *mg = qobject_cast<MG_SP *>(a.w.data())) {
            a.mostra = [mg] { clicScheda(mg->body->ts, 3); };
            a.campo = mg->body->slt[2];
        }
        return a;
    }
    int righe(const Aperta &a) { return id(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(a.tabella, a.conta)); }

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }

    void primoDopoNuova_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("risposta");   // 0: nothing typed, no question
        for (const char *f : {"SA-AUT", "SA-RIC", "MG"})
            for (int r : {0, int(vbNo), int(vbCancel)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), r == 0 ? QStringLiteral("niente digitato")
                                                                                      : r == vbNo ? QStringLiteral("No")
                                                                                                  : QStringLiteral("Annulla"))))
                    << QString::fromLatin1(f) << r;
        // A new MG module its quantity alone lets save.
        QTest::newRow("MG Sì") << QStringLiteral("MG") << int(vbYes);
    }
    void primoDopoNuova()
    {
        QFETCH(QString, finestra);
        QFETCH(int, risposta);
        QVERIFY(avvia());
        Aperta a = apriCon(finestra);
        QVERIFY(a.w && a.campo);
        a.mostra();
        auto *nav = a.w->findChild<hNav *>();
        QVERIFY(nav);
        const QString registrato = a.campo->Text();
        const QString primo = nav->labelText();
        QVERIFY2(primo.endsWith(QStringLiteral("1 di 1")), qPrintable(primo));
        QCOMPARE(righe(a), 1);
        slxButton *nuova = nullptr;
        for (slxButton *b : a.w->findChildren<slxButton *>())
            if (b->Caption().remove(QLatin1Char('&')) == a.nuova && b->isVisible()) nuova = b;
        QVERIFY(nuova && nuova->isEnabled());
        {
            ScriptedMessages sm;
            clic(nuova);
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        }
        const QString etichettaNuova = nav->labelText();
        QVERIFY(etichettaNuova != primo);
        // After the stored record: first and previous on, next and last off.
        QVERIFY(nav->tbn[0]->isEnabled());
        QVERIFY(nav->tbn[1]->isEnabled());
        QVERIFY(!nav->tbn[2]->isEnabled());
        QVERIFY(!nav->tbn[3]->isEnabled());
        a.mostra();
        if (risposta != 0) tasti(a.campo, QStringLiteral("5"));
        const QString digitato = a.campo->Text();
        ScriptedMessages sm;
        if (risposta != 0) sm.answer(risposta);
        clic(nav->tbn[0]);
        QCOMPARE(sm.boxes().size(), risposta == 0 ? 0 : 1);
        if (risposta != 0) QCOMPARE(sm.boxes().at(0).text, domanda);
        QCOMPARE(righe(a), risposta == vbYes ? 2 : 1);
        if (risposta == vbCancel) {
            // The new record as the user left it, the focus back in its field.
            QCOMPARE(nav->labelText(), etichettaNuova);
            QCOMPARE(a.campo->Text(), digitato);
            QVERIFY(a.campo->Testo()->hasFocus());
            return;
        }
        // The stored record shown, nothing left to save.
        QCOMPARE(nav->labelText(), risposta == vbYes ? primo.left(primo.size() - 6) + QStringLiteral("1 di 2") : primo);
        QCOMPARE(a.campo->Text(), registrato);
        QVERIFY(!nav->tbn[0]->isEnabled());
        QVERIFY(!modificata(a.w));
        if (risposta == vbYes)
            QCOMPARE(id(QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE %1 AND qtaMod = 50000").arg(a.conta)), 1);
    }

private:
    static bool modificata(QWidget *w)
    {
        slxForm *f = nullptr;
        for (slxForm *x : w->findChildren<slxForm *>())
            if (x->window() == w) f = x;
        return f && (f->modified() || !f->entrateInSospeso(true).isEmpty());
    }
};

QTEST_MAIN(TestNavigatoreNuovo)
#include "tst_navigatoreNuovo.moc"
