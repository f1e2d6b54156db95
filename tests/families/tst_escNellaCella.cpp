// Esc in a grid's cell being typed closes the cell alone, in every kind of grid (the
// quantity and the unit of an MG module's operations, the quantity of a sheet's code,
// the code of a "[nuovo]" row): no question, the window stays, the focus on the cells.
// The next Esc leaves the window, with its question only when something changed. A code
// refused on a "[nuovo]" row and then dropped with Esc leaves no change behind, also
// when the box that told the refusal took the focus (as on a screen) or a road was
// cancelled meanwhile; a change made meanwhile stays one.
#include <QtTest>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "sheetTest.h"
#include "grigliaCodici.h"
#include "raeeScheda.h"
#include "schedaBase.h"
#include "moduleFrame.h"
#include "mgBody.h"
#include "opGrids.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace famiglietest;

namespace {
const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

// Esc pressed where the focus is, with `risposta` ready for a question: the texts of the
// boxes it showed.
QStringList esc(int risposta)
{
    ScriptedMessages sm;
    sm.answer(risposta);
    tasto(Qt::Key_Escape);
    return testiBox();
}

// A box that takes the activation and the focus while it is up, as a box on a screen
// does (its button has the focus): the focus leaves the window for it and comes back
// when it is answered.
void boxCheTogliIlFuoco()
{
    MsgService::setAnswerHook([](const MsgRecord &) {
        QDialog box;
        auto *ok = new QPushButton(QStringLiteral("OK"), &box);
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box)) qWarning("the box did not become active");
        ok->setFocus();
        if (!QTest::qWaitFor([ok] { return ok->hasFocus(); }, 5000)) qWarning("the box's button has no focus");
        return 0;
    });
}

// `testo` typed into the grid's cell and confirmed with Enter; the window active again
// once the boxes the Enter showed are gone.
void confermaConInvio(slxGrid *g, const QString &testo)
{
    battitura::digita(testo, battitura::ConCiclo);
    QVERIFY(g->Editing());
    QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(g->window()));
    pompa();
}

// The "[nuovo]" row of the grid's first section.
int rigaNuovo(slxGrid *g)
{
    for (int r = 1; r <= g->Rows(); ++r)
        if (g->TextMatrix(r, 1).toString().trimmed() == griglia::testoNuovo) return r;
    return 0;
}
} // namespace

class tst_escNellaCella : public ProvaDalMenu {
    Q_OBJECT
public:
    // The MG operations, and the "[nuovo]" row of TRA's first section.
    tst_escNellaCella()
        : ProvaDalMenu([](const QString &db) {
              operazioniMG(db);
              sheettest::exec(db, QStringLiteral("INSERT INTO Codici (codType, codNumb) VALUES (21, 199)"));
          })
    {
    }

private:
    // The grid of the row's window and the window itself, the cell (riga, colonna) to type.
    struct Cella {
        QPointer<QWidget> finestra;
        slxGrid *g = nullptr;
        slxButton *salva = nullptr;
        int riga = 0, colonna = 0;
    };
    Cella apri(const QString &voce, const QString &bottone, const QString &codice, int colonna)
    {
        Cella c;
        c.colonna = colonna;
        if (bottone.isEmpty()) {
            schedaBase *s = nullptr;
            if (codice == griglia::testoNuovo) {
                s = qobject_cast<schedaBase *>(apriScheda(voce));
                if (!s) return c;
                pompa();
                c.g = s->slg[0];
                c.riga = rigaNuovo(c.g);
            } else {
                c.g = grigliaDelCodice(voce, codice, s, c.riga);
            }
            c.finestra = s;
            c.salva = s ? s->slb[0] : nullptr;
        } else {
            mgBody *corpo = nullptr;
            moduleFrame *w = apriMG(voce, bottone, corpo);
            if (!w) return c;
            c.finestra = w;
            c.g = corpo->slg[0];
            c.riga = rigaDi(c.g, 0, codice);
            c.salva = w->btnSalva;
        }
        return c;
    }

private slots:
    void escChiudeLaCella_data()
    {
        QTest::addColumn<QString>("voce");      // the menu entry of the sheet
        QTest::addColumn<QString>("bottone");   // its module's button ("": the sheet's own grid)
        QTest::addColumn<QString>("codice");    // the row (its code)
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("tasti");     // typed on the cell ("\r" opens it as it is)
        QTest::addColumn<QString>("testo");     // the cell after the first Esc
        QTest::addColumn<bool>("cambiata");
        QTest::newRow("MG, quantity") << "smRIF" << "Modulo MG" << "R1" << 2 << "77" << "77,000" << true;
        QTest::newRow("MG, quantity as it was") << "smRIF" << "Modulo MG" << "R1" << 2 << "\r" << "0,000" << false;
        QTest::newRow("MG, unit") << "smRIF" << "Modulo MG" << "R1" << 3 << "t" << "t" << true;
        QTest::newRow("IMB, quantity") << "sms10" << "" << "150101" << 3 << "25" << "25,000" << true;
        QTest::newRow("IMB, code of [nuovo]") << "sms10" << "" << griglia::testoNuovo << 1 << "15" << griglia::testoNuovo << false;
        QTest::newRow("TRA, quantity") << "smTRA" << "" << "160211" << 3 << "5" << "5,000" << true;
        QTest::newRow("AUT, quantity") << "smAUT" << "" << "160104" << 3 << "5" << "5,000" << true;
    }
    void escChiudeLaCella()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        QFETCH(QString, codice);
        QFETCH(int, colonna);
        QFETCH(QString, tasti);
        QFETCH(QString, testo);
        QFETCH(bool, cambiata);
        Cella c = apri(voce, bottone, codice, colonna);
        QVERIFY2(c.g && c.riga > 0, qPrintable(codice));
        QVERIFY(clicCella(c.g, c.riga, c.colonna));
        QVERIFY(!c.salva->isEnabled());
        battitura::digita(tasti, battitura::ConCiclo);
        pompa();
        QVERIFY2(c.g->Editing(), qPrintable(fuoco()));
        // The first Esc: the cell closes, nothing asked, the window stays.
        QCOMPARE(esc(vbCancel), QStringList());
        QVERIFY(c.finestra && c.finestra->isVisible());
        QVERIFY(!c.g->Editing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c.g->cellArea()));
        QCOMPARE(c.g->cellText(c.riga, c.colonna), testo);
        QCOMPARE(c.salva->isEnabled(), cambiata);
        if (cambiata) {
            // The second asks, and Annulla keeps everything.
            QCOMPARE(esc(vbCancel), QStringList{domanda});
            QVERIFY(c.finestra && c.finestra->isVisible());
            QCOMPARE(c.g->cellText(c.riga, c.colonna), testo);
        } else {
            // Nothing changed: the second leaves without a question.
            QCOMPARE(esc(vbCancel), QStringList());
            QTRY_VERIFY(!c.finestra || !c.finestra->isVisible());
        }
    }

    // A code not in the catalogue typed on "[nuovo]" and confirmed with Enter: refused with
    // its message, the cell kept. Then Esc drops it: "[nuovo]" again and the sheet as
    // stored, "Salva scheda" off, and the next Esc leaves without a question, nothing written.
    // The refusal's box takes the focus as on a screen; or, before the Esc, "Chiudi" is
    // clicked and its question cancelled.
    void codiceRifiutatoPoiEsc_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("tabella");   // the sheet's rows
        QTest::addColumn<bool>("boxColFuoco");
        QTest::addColumn<bool>("chiudiAnnulla");
        for (const auto &[voce, tabella] : {std::pair{"sms10", "RecImb"}, std::pair{"smTRA", "RecRaee"}}) {
            const QString nome = QLatin1String(voce == QLatin1String("sms10") ? "IMB" : "TRA");
            QTest::newRow(qPrintable(nome + QStringLiteral(", the box takes the focus")))
                << voce << tabella << true << false;
            QTest::newRow(qPrintable(nome + QStringLiteral(", \"Chiudi\" cancelled"))) << voce << tabella << false << true;
            QTest::newRow(qPrintable(nome + QStringLiteral(", both"))) << voce << tabella << true << true;
        }
    }
    void codiceRifiutatoPoiEsc()
    {
        QFETCH(QString, voce);
        QFETCH(QString, tabella);
        QFETCH(bool, boxColFuoco);
        QFETCH(bool, chiudiAnnulla);
        const QString righe = QStringLiteral("SELECT COUNT(*) FROM ") + tabella;
        const qint64 prima = sheettest::scalar(db_, righe).toLong();
        Cella c = apri(voce, QString(), griglia::testoNuovo, 1);
        QVERIFY(c.g && c.riga > 0);
        QVERIFY(clicCella(c.g, c.riga, 1));
        QVERIFY(!c.salva->isEnabled());
        {
            ScriptedMessages sm;
            if (boxColFuoco) boxCheTogliIlFuoco();
            confermaConInvio(c.g, QStringLiteral("999999"));
            MsgService::setAnswerHook({});
            QCOMPARE(testiBox(), QStringList{griglia::msgCodiceErrato});
        }
        QTRY_COMPARE(QApplication::focusWidget(), c.g->textEditor()->Testo());
        QVERIFY(c.g->Editing());
        QCOMPARE(c.g->textEditor()->Text(), QStringLiteral("999999"));
        if (chiudiAnnulla) {
            ScriptedMessages sm;
            sm.answer(vbCancel);
            clic(c.finestra->findChildren<slxButton *>(QStringLiteral("slb2")).value(0));
            QCOMPARE(testiBox(), QStringList{domanda});
            QTRY_COMPARE(QApplication::focusWidget(), c.g->textEditor()->Testo());
            QCOMPARE(c.g->textEditor()->Text(), QStringLiteral("999999"));
        }
        // Esc: the code typed goes, "[nuovo]" is back, nothing changed.
        QCOMPARE(esc(vbCancel), QStringList());
        QVERIFY(!c.g->Editing());
        QCOMPARE(c.g->TextMatrix(c.riga, 1).toString(), griglia::testoNuovo);
        QVERIFY(c.finestra && c.finestra->isVisible());
        QVERIFY(!c.salva->isEnabled());
        // The next Esc leaves, asking nothing.
        QCOMPARE(esc(vbYes), QStringList());
        QTRY_VERIFY(!c.finestra || !c.finestra->isVisible());
        QCOMPARE(sheettest::scalar(db_, righe).toLong(), prima);
    }

    // A value refused in a cell (its box taking the focus), then a change made while the
    // cell is open: a check box clicked (TRA's "la suddivisione in categorie è stata
    // effettuata mediante stima"; the MG module's first landfill class, beside D1, whose
    // quantity goes in the field below). The cell then closed as it was (TRA: Esc drops
    // the code; MG: 0 typed again, Enter); the change stays, and the next Esc asks.
    void cambioNelFrattempoResta_data()
    {
        QTest::addColumn<QString>("dove");
        QTest::newRow("TRA, a code") << "TRA";
        QTest::newRow("MG, a landfill quantity") << "MG";
    }
    void cambioNelFrattempoResta()
    {
        QFETCH(QString, dove);
        const bool tra = dove == QLatin1String("TRA");
        Cella c;
        QCheckBox *casella = nullptr;
        QString rifiuto;
        if (tra) {
            c = apri(QStringLiteral("smTRA"), QString(), griglia::testoNuovo, 1);
            auto *s = qobject_cast<raeeScheda *>(c.finestra.data());
            QVERIFY(s);
            casella = s->chkStima;
            rifiuto = griglia::msgCodiceErrato;
        } else {
            mgBody *corpo = nullptr;
            moduleFrame *w = apriMG(QStringLiteral("smRIF"), QStringLiteral("Modulo MG"), corpo);
            QVERIFY(w);
            tab(corpo->ts, 1);
            c.finestra = w;
            c.g = corpo->slg[1];
            c.riga = rigaDi(c.g, 0, QStringLiteral("D1"));
            c.colonna = 2;
            c.salva = w->btnSalva;
            casella = corpo->chkDisc[0];
            rifiuto = griglieOperazioni::msgDiscarica(QStringLiteral("D1"));
        }
        QVERIFY(c.g && c.riga > 0);
        QVERIFY(clicCella(c.g, c.riga, c.colonna));
        if (!tra) {
            // A landfill row opens with Enter alone.
            QTest::keyClick(c.g->cellArea(), Qt::Key_Return);
            pompa();
        }
        const QString iniziale = c.g->cellText(c.riga, c.colonna);
        {
            ScriptedMessages sm;
            boxCheTogliIlFuoco();
            confermaConInvio(c.g, tra ? QStringLiteral("999999") : QStringLiteral("5"));
            QCOMPARE(testiBox(), QStringList{rifiuto});
            QTRY_COMPARE(QApplication::focusWidget(), c.g->textEditor()->Testo());
            const bool spuntata = casella->isChecked();
            clic(casella);
            MsgService::setAnswerHook({});
            QVERIFY(casella->isChecked() != spuntata);
        }
        QVERIFY(c.salva->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), c.g->textEditor()->Testo());
        if (tra) {
            QCOMPARE(esc(vbCancel), QStringList());
        } else {
            ScriptedMessages sm;
            c.g->textEditor()->SelectAll();
            confermaConInvio(c.g, QStringLiteral("0"));
            QCOMPARE(testiBox(), QStringList());
        }
        QVERIFY(!c.g->Editing());
        QCOMPARE(c.g->cellText(c.riga, c.colonna), iniziale);
        QVERIFY(c.salva->isEnabled());
        if (!tra) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c.g->cellArea()));
        QCOMPARE(esc(vbCancel), QStringList{domanda});
        QVERIFY(c.finestra && c.finestra->isVisible());
    }
};

QTEST_MAIN(tst_escNellaCella)
#include "tst_escNellaCella.moc"
