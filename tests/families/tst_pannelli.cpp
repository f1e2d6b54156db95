// The windows with tab panels, used as a user does: keys as the keyboard sends them to the
// control with the focus, the tabs and the buttons clicked with the pointer. Leaving a
// panel by its tab is leaving the field being typed there: a value typed, another tab
// clicked (the strip takes no focus), then "Salva" clicked: the value is stored, and it
// counted as a change as soon as its panel went; the focus goes to the first field of the
// panel shown, so that the keys typed next land there. A value the field's check refuses
// keeps its panel shown, saying why, with the text typed in the field. SA-AUT, the MG
// module of the waste sheet and of the vehicle, RAEE and packaging sheets, the DR modules
// of those sheets (a grid's cell being typed when the tab is clicked) and the sheets
// themselves.
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "SA_AUT18.h"
#include "SezRif.h"
#include "mgBody.h"
#include "mgWindow.h"
#include "bandaCodici.h"
#include <QComboBox>
#include "modCodice.h"
#include "moduleFrame.h"
#include "schedaBase.h"
#include "grigliaCodici.h"
#include "mainForm.h"
#include "modMain.h"
#include "modFunz.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"

using namespace modimbtest;
using namespace famiglietest;

namespace {

// Keys as the keyboard sends them, each to the widget that has the focus then.
void tasti(const QString &testo)
{
    for (QChar c : testo) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, c.toLatin1());
    }
    pompa();
}

// A click into the field, then the keys; the focus stays in it.
void scrivi(slxText *t, const QString &testo)
{
    clic(t->Testo());
    t->SelectAll();
    tasti(testo);
}

// A click on the cell (row, col) of the grid's cells.
void cella(slxGrid *g, int r, int c)
{
    QTableView *v = g->cellArea();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r - 1, c - 1)).center());
    pompa();
}

slxText *campo(QWidget *w, const QString &colonna)
{
    for (slxText *t : w->findChildren<slxText *>())
        if (t->Field() == colonna) return t;
    return nullptr;
}

qint64 grezzo(const Value &v) { return qint64(v.toCurrency().raw); }

} // namespace

class tst_pannelli : public ProvaDalMenu {
    Q_OBJECT
public:
    tst_pannelli() : ProvaDalMenu(operazioniMG) {}

private:
    // A stored SA-AUT sheet with what its check requires (and `incQta`), the only one of the
    // declaration, shown first: its key.
    qint64 schedaAut(int incQta)
    {
        exec(db_, "DELETE FROM SaAut");
        exec(db_, "INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, suSmaltimento, "
                  "incQta) VALUES (?, 'AUT 1', ?, ?, 1, 2, '1000000000000', '000000000000000', ?)",
             {Value(sa_), Value(QDate(2025, 2, 1)), Value(QDate(2030, 1, 31)), Value(incQta)});
        SA_AUT18::azzeraIdRicordato();
        return scalar(db_, "SELECT MAX(suID) FROM SaAut").toLong();
    }
    Value colonnaAut(const QString &colonna, qint64 id)
    {
        return scalar(db_, QStringLiteral("SELECT %1 FROM SaAut WHERE suID = ?").arg(colonna), {Value(id)});
    }

private slots:
    // SA-AUT: the three capacities typed, the last one still being typed when another
    // tab is clicked, a value typed there, "Salva": all stored.
    void saAut_data()
    {
        QTest::addColumn<int>("scheda");
        QTest::addColumn<int>("indice");      // the field of that panel
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("salvato");
        QTest::newRow("Capacità residua della discarica") << 1 << 9 << "300" << "crQta1" << "300";
        QTest::newRow("Certificazioni") << 2 << 13 << "AB123" << "emasnumb" << "AB123";
    }
    void saAut()
    {
        QFETCH(int, scheda);
        QFETCH(int, indice);
        QFETCH(QString, testo);
        QFETCH(QString, colonna);
        QFETCH(QString, salvato);
        const qint64 id = schedaAut(0);
        QPointer<SA_AUT18> w = SA_AUT18::apri();
        QVERIFY(w);
        pompa();
        ScriptedMessages sm;
        scrivi(w->slt[3], "5000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tasti("1000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tasti("4000");
        QCOMPARE(QApplication::focusWidget(), w->slt[5]->Testo());

        tab(w->ts, scheda);
        QCOMPARE(w->pannelloVisibile(), scheda);
        // Left with its panel: taken in, a change.
        QCOMPARE(w->slt[5]->value().toLong(), 4000);
        QCOMPARE(w->slt[5]->Text(), QStringLiteral("4.000"));
        QVERIFY(w->slb[0]->isEnabled());
        QVERIFY(w->form()->entrateInSospeso().isEmpty());
        // The panel shown takes the keys.
        QVERIFY2(w->slPan[size_t(scheda)]->isAncestorOf(QApplication::focusWidget()), qPrintable(fuoco()));
        scrivi(w->slt[size_t(indice)], testo);
        clic(w->slb[0]);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(!w->slb[0]->isEnabled());
        QCOMPARE(colonnaAut("incQta", id).toLong(), 5000);
        QCOMPARE(colonnaAut("incRifP", id).toLong(), 1000);
        QCOMPARE(colonnaAut("incRifNP", id).toLong(), 4000);
        QCOMPARE(colonnaAut(colonna, id).toString(), salvato);
        // Nothing left to ask about.
        clic(w->slb[3]);
        QVERIFY(sm.boxes().isEmpty());
        QVERIFY(!w);
    }

    // SA-AUT: "Salva" takes in what is typed wherever it stands: a capacity left for
    // "Elimina" (which checks nothing), the delete refused, is stored.
    void saAutSalva()
    {
        const qint64 id = schedaAut(5000);
        QPointer<SA_AUT18> w = SA_AUT18::apri();
        QVERIFY(w);
        pompa();
        ScriptedMessages sm;
        sm.answer(vbNo);
        scrivi(w->slt[5], "4000");
        clic(w->slb[2]);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(w->slt[5]->Text(), QStringLiteral("4000"));
        QVERIFY(w->slb[0]->isEnabled());
        clic(w->slb[0]);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(colonnaAut("incRifNP", id).toLong(), 4000);
        // The keyboard back in the field the user typed last, showing what was stored.
        QVERIFY2(w->slt[5]->isAncestorOf(QApplication::focusWidget()), qPrintable(fuoco()));
        QCOMPARE(w->slt[5]->Text(), QStringLiteral("4000"));
        QCOMPARE(w->slt[5]->value().toLong(), 4000);
        QVERIFY(!w->slb[0]->isEnabled());
    }

    // SA-AUT: a date the field refuses keeps its panel, with the beep of the field's
    // check and what was typed selected.
    void saAutRifiutata()
    {
        exec(db_, "DELETE FROM SaAut");
        SA_AUT18::azzeraIdRicordato();
        QPointer<SA_AUT18> w = SA_AUT18::apri();
        QVERIFY(w);
        pompa();
        tab(w->ts, 2);
        ScriptedMessages sm;
        scrivi(w->slt[12], "31022025");
        const QString typed = w->slt[12]->Text();
        const int beep = sm.beeps();
        tab(w->ts, 0);
        QCOMPARE(sm.beeps(), beep + 1);
        QCOMPARE(w->ts->currentIndex(), 2);
        QCOMPARE(w->pannelloVisibile(), 2);
        QVERIFY(w->slPan[2]->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->slt[12]->Testo());
        QCOMPARE(w->slt[12]->Text(), typed);
        QCOMPARE(w->slt[12]->SelLength(), typed.size());
        QVERIFY(w->slt[12]->value().isNull());
        // Put right, the tab goes.
        tasti("28022025");
        tab(w->ts, 0);
        QCOMPARE(w->ts->currentIndex(), 0);
        QCOMPARE(w->slt[12]->value().toDate(), QDate(2025, 2, 28));
        QVERIFY(w->slb[0]->isEnabled());
    }

    // The MG modules: a stock typed on "Giacenza al 31/12", then "Recupero" clicked: a change
    // at once, and the recovery grid takes the keys; a quantity typed into its cell, still
    // being typed when "Smaltimento" is clicked; "Salva modulo": both stored.
    void mg_data() { righeMG(); }
    void mg()
    {
        mgBody *b = nullptr;
        moduleFrame *w = apriMGDellaRiga(b);
        QVERIFY(w);
        ScriptedMessages sm;
        tab(b->ts, 3);
        scrivi(b->slt[2], "5");
        QVERIFY(!w->btnSalva->isEnabled());
        tab(b->ts, 0);
        QCOMPARE(b->pannello(), 0);
        QCOMPARE(nullToCur(b->slt[2]->value()), ::Currency::fromInt(5));
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(QApplication::focusWidget(), b->slg[0]->cellArea());
        // Typed at once: into the recovery grid's current cell (the first quantity).
        tasti("7");
        QVERIFY(b->slg[0]->Editing());
        tab(b->ts, 1);
        QVERIFY(!b->slg[0]->Editing());
        QCOMPARE(b->slg[0]->cellText(1, 2), QStringLiteral("7,000"));
        QCOMPARE(QApplication::focusWidget(), b->slg[1]->cellArea());
        clic(w->btnSalva);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(!w->btnSalva->isEnabled());
        const mgTabelle &t = b->tabelle();
        const int id = w->idModulo();
        QVERIFY(id > 0);
        QCOMPARE(grezzo(scalar(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.qtaMod, t.tabellaModulo, t.chiaveModulo),
                               {Value(id)})),
                 50000);
        QCOMPARE(grezzo(scalar(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 1 AND %5 = 'R1'")
                                        .arg(t.righe.qta, t.righe.tabella, t.righe.colonnaModulo, t.righe.posizione, t.righe.codice),
                               {Value(id)})),
                 70000);
    }

    // The MG modules, the focus outside the panels: on the button or the code box where the
    // save leaves it, or on the plant type of a new waste module chosen with the keyboard.
    // A tab clicked takes it to the first field of the panel it shows: the keys typed next
    // land there (a grid's first quantity, the stock).
    void mgDaFuori_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<QString>("partenza");   // "bottone", "codice", "impianto"
        QTest::addColumn<int>("scheda");
        for (const ModuloMG &m : moduliMG)
            // The waste module from "Nuovo modulo", the others from the box of their code.
            for (int t : {0, 1, 2}) {
                const char *partenza = QLatin1String(m.nome) == QLatin1String("MG") ? "bottone" : "codice";
                QTest::newRow(qPrintable(QStringLiteral("%1 %2, tab %3").arg(QLatin1String(m.nome), QLatin1String(partenza)).arg(t)))
                    << m.voce << m.bottone << partenza << t;
            }
        QTest::newRow("MG impianto, tab 1") << "smRIF" << "Modulo MG" << "impianto" << 1;
        QTest::newRow("MG impianto, tab 3") << "smRIF" << "Modulo MG" << "impianto" << 3;
    }
    void mgDaFuori()
    {
        QFETCH(QString, partenza);
        QFETCH(int, scheda);
        mgBody *b = nullptr;
        moduleFrame *w = apriMGDellaRiga(b);
        QVERIFY(w);
        ScriptedMessages sm;
        if (partenza != QLatin1String("impianto")) {
            // A stock typed and saved, then the focus taken with Tab to "Nuovo modulo" or to
            // the box of the waste code, where the user leaves it after a save.
            tab(b->ts, 3);
            scrivi(b->slt[2], "5");
            clic(w->btnSalva);
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            QVERIFY(!w->btnSalva->isEnabled());
            QWidget *meta = w->btnNuovo;
            if (partenza == QLatin1String("codice")) {
                auto *banda = w->findChild<bandaCodici *>();
                QVERIFY(banda);
                meta = banda->cmbRif;
            }
            for (int i = 0; i < 40 && QApplication::focusWidget() != meta; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                pompa();
            }
            QCOMPARE(QApplication::focusWidget(), meta);
        } else {
            auto *mg = qobject_cast<MG_SP *>(w);
            QVERIFY(mg);
            clic(w->btnNuovo);
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mg->Impianto));
            QTest::keyClick(mg->Impianto, Qt::Key_Down);
            pompa();
            QCOMPARE(mg->Impianto->currentIndex(), 1);
        }
        QWidget *prima = QApplication::focusWidget();
        QVERIFY(prima);
        for (QWidget *p : b->sllPan) QVERIFY2(!p->isAncestorOf(prima), qPrintable(fuoco()));
        QVERIFY(prima != b->ts);
        tab(b->ts, scheda);
        QCOMPARE(b->pannello(), scheda);
        QVERIFY2(b->sllPan[size_t(scheda)]->isAncestorOf(QApplication::focusWidget()), qPrintable(fuoco()));
        // The grid's current cell is the first quantity that takes one: on the disposal
        // panels past the rows of D1, which takes its landfill quantity below the grid.
        int riga = 1;
        if (scheda < 3) {
            slxGrid *g = b->slg[size_t(scheda)];
            while (riga < g->Rows() && g->TextMatrix(riga, 0).toString() == QLatin1String("D1")) ++riga;
            QCOMPARE(QApplication::focusWidget(), g->cellArea());
            QCOMPARE(g->Row(), riga);
            QCOMPARE(g->Col(), 2);
        }
        tasti(scheda == 3 ? "4" : "2000");
        QVERIFY2(b->sllPan[size_t(scheda)]->isAncestorOf(QApplication::focusWidget()), qPrintable(fuoco()));
        if (scheda == 3) {
            QCOMPARE(b->slt[2]->Text(), QStringLiteral("4"));
        } else {
            QVERIFY2(b->slg[size_t(scheda)]->Editing(), qPrintable(fuoco()));
            QCOMPARE(b->slg[size_t(scheda)]->textEditor()->Text(), QStringLiteral("2000"));
            QCOMPARE(b->slg[size_t(scheda)]->Row(), riga);
        }
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
    }

    // The DR modules: the quantity typed on "Destinazione del rifiuto", then "Operazioni di
    // recupero" clicked: a change at once, and the grid takes the keys; a quantity typed
    // into R1, still being typed when "Operazioni di smaltimento" is clicked; back on the
    // first page the focus is on a field of it; "Salva modulo": both stored.
    void dr_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("bottone");
        QTest::newRow("DR-VEIC") << "smAUT" << "Moduli DR-VEIC";
        QTest::newRow("DR-RAEE") << "smTRA" << "Moduli DR-RAEE";
        QTest::newRow("DR-IMB") << "sms10" << "Moduli DR-IMB";
    }
    void dr()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        auto *w = qobject_cast<DR_CODICE *>(apriDallaScheda(voce, bottone));
        QVERIFY(w);
        const int id = famiglietest::aggiungiModulo(db_, w, QStringLiteral("12345678903"), QStringLiteral("ALFA SRL"));
        QCOMPARE(w->idModulo(), id);
        pompa();
        slxText *qta = campo(w, QStringLiteral("qtaMod"));
        QVERIFY(qta);
        ScriptedMessages sm;
        scrivi(qta, "9");
        tab(w->ts, 1);
        QCOMPARE(w->paginaCorrente(), 1);
        QCOMPARE(nullToCur(qta->value()), ::Currency::fromInt(9));
        QVERIFY(w->btnSalva->isEnabled());
        slxGrid *r = w->ops->griglie().at(0);
        QCOMPARE(QApplication::focusWidget(), r->cellArea());
        tasti("12");
        QVERIFY(r->Editing());
        tab(w->ts, 2);
        QVERIFY(!r->Editing());
        QCOMPARE(r->cellText(1, 2), QStringLiteral("12,000"));
        QCOMPARE(QApplication::focusWidget(), w->ops->griglie().at(1)->cellArea());
        tab(w->ts, 0);
        QWidget *f = QApplication::focusWidget();
        QVERIFY2(f && w->pagina->isAncestorOf(f) && w->form()->campoDiImmissione(f), qPrintable(fuoco()));
        clic(w->btnSalva);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(!w->btnSalva->isEnabled());
        const ModuleDescriptor &d = static_cast<moduleFrame *>(w)->descrittore();
        QCOMPARE(grezzo(scalar(db_, QStringLiteral("SELECT qtaMod FROM %1 WHERE %2 = ?").arg(d.tabella, d.chiave), {Value(id)})),
                 90000);
        QCOMPARE(grezzo(scalar(db_, QStringLiteral("SELECT qta FROM %1 WHERE %2 = ? AND Posizione = 1 AND Codice = 'R1'")
                                        .arg(d.righe.tabella, d.righe.colonnaModulo),
                               {Value(id)})),
                 120000);
    }

    // The sheets with code grids: a quantity typed on its panel, another tab clicked: a
    // change at once, the focus on the panel shown; "Salva scheda" stores it.
    void schede_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("tabella");
        QTest::newRow("AUT") << "smAUT" << "SezVfu";
        QTest::newRow("TRA") << "smTRA" << "SezRaee";
        QTest::newRow("IMB") << "sms10" << "SezImb";
    }
    void schede()
    {
        QFETCH(QString, voce);
        QFETCH(QString, tabella);
        auto *s = qobject_cast<schedaBase *>(apriScheda(voce));
        QVERIFY(s);
        pompa();
        slxText *q = s->slt.front();
        int suo = -1;
        for (int t = 0; t < s->ts->count() && !q->isVisible(); ++t) {
            tab(s->ts, t);
            suo = t;
        }
        QVERIFY(q->isVisible() && suo > 0);
        ScriptedMessages sm;
        scrivi(q, "6");
        QVERIFY(!s->slb[0]->isEnabled());
        tab(s->ts, 0);
        QCOMPARE(s->ts->currentIndex(), 0);
        QCOMPARE(nullToCur(q->value()), ::Currency::fromInt(6));
        QVERIFY(s->slb[0]->isEnabled());
        QVERIFY2(s->slg[0]->isAncestorOf(QApplication::focusWidget()), qPrintable(fuoco()));
        clic(s->slb[0]);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(!s->slb[0]->isEnabled());
        QCOMPARE(grezzo(scalar(db_, QStringLiteral("SELECT %1 FROM %2").arg(q->Field(), tabella))), 60000);
    }

    // A code refused in a code grid (the packaging sheet's), still being typed when another
    // tab is clicked: its panel stays with the message, the cell open with what was typed.
    void codiceRifiutato()
    {
        auto *s = qobject_cast<schedaBase *>(apriScheda(QStringLiteral("sms10")));
        QVERIFY(s);
        pompa();
        slxGrid *g = s->slg[0];
        int nuovo = 0;
        for (int r = 1; r <= g->Rows() && !nuovo; ++r)
            if (g->TextMatrix(r, 1).toString() == griglia::testoNuovo) nuovo = r;
        QVERIFY(nuovo > 0);
        cella(g, nuovo, 1);
        QCOMPARE(g->Row(), nuovo);
        QCOMPARE(g->Col(), 1);
        tasti("999999");
        QVERIFY(g->Editing());
        ScriptedMessages sm;
        tab(s->ts, s->ts->count() - 1);
        QCOMPARE(sm.lastText(), QStringLiteral("Attenzione, codice rifiuto errato."));
        QCOMPARE(s->ts->currentIndex(), 0);
        QVERIFY(g->isVisible());
        QVERIFY(g->Editing());
        QCOMPARE(g->textEditor()->Text(), QStringLiteral("999999"));
        QCOMPARE(QApplication::focusWidget(), g->textEditor()->Testo());
    }
};

QTEST_MAIN(tst_pannelli)
#include "tst_pannelli.moc"
