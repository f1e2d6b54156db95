// The side of a counterpart ("Italia", "Estero") and its group of options, in every
// module window with a counterpart: the waste RT and DR, the intermediation UO and UD, the
// vehicle, RAEE and packaging RT and DR.
//
// - A foreign fiscal code typed on a new module is refused while the side is "Italia";
//   a click on "Estero" then asks nothing and keeps it: the code is a foreign one from
//   then on, the module is saved with it as typed (read back from its column).
// - Back on "Italia" the code and the name typed stay, asked nothing, and the code is
//   judged as an Italian one: the save refuses it with the fiscal code's message until an
//   Italian code is typed, which the module then stores.
// - "Privati" on the waste RT clears the counterpart: the module's question first, each
//   answer as it says.
// - Tab from the name lands on the side chosen, never on another option; Space there
//   changes nothing (no question, nothing cleared); an arrow moves the choice.
#include <QtTest>
#include "slxForm.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "comboCom.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modFunz.h"

using Lato = controparte::Lato;
using sheettest::scalar;

namespace {
const QString msgFormaErrata = QStringLiteral("Attenzione, campo codice fiscale formalmente errato!");
const QString domandaModulo = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

void pompa() { famiglietest::pompa(); }

// A click on an option's round mark.
void clic(QRadioButton *r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); pompa(); }
using famiglietest::clic;   // an entry field on its text, any other widget at its centre

using famiglietest::batti;

// The line edit of a list that takes typing (the country, the municipality).
QLineEdit *riga(QWidget *w) { return w->findChild<QLineEdit *>(); }

// The families with a counterpart, one row each named after it.
void righeFamiglie()
{
    QTest::addColumn<QString>("famiglia");
    for (const char *f : famiglietest::famiglieConLati) QTest::newRow(f) << QString::fromLatin1(f);
}
} // namespace

class tst_latoControparte : public famiglietest::ProvaModuli {
    Q_OBJECT

    moduleFrame *nuovo(const QString &famiglia) { return famiglietest::moduloNuovo(famiglia, schede_, db_); }
    static void chiudi(moduleFrame *w) { famiglietest::chiudiSenzaDomande(w); }
    Value colonna(moduleFrame *w, const QString &c) { return famiglietest::colonnaModulo(db_, w, c); }
    int righe(moduleFrame *w) { return famiglietest::righeModuli(db_, w); }

    // What the foreign side asks besides the name: the country, the treatment type where
    // the list offers one, the quantity (all of it to the first foreign part where the
    // side splits it). Typed as a user types, each field clicked, in the order of the
    // screen.
    static void esteroCompleto(moduleFrame *w, counterpart *cp)
    {
        QList<famiglietest::DaRiempire> campi;
        campi << famiglietest::DaRiempire{cp->cmbNaz, [cp] {
            clic(riga(cp->cmbNaz));
            batti(QStringLiteral("FRANCIA\t"));
        }};
        if (cp->cmbTra) {   // a foreign module names a treatment type
            campi << famiglietest::DaRiempire{cp->cmbTra, [cp] {
                cp->cmbTra->setFocus(Qt::TabFocusReason);
                QTest::keyClick(cp->cmbTra, Qt::Key_Down);
                pompa();
            }};
        }
        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(quantita);
        campi << famiglietest::DaRiempire{quantita, [quantita] {
            clic(quantita);
            batti(QStringLiteral("5\t"));
        }};
        for (slxText *parte : w->findChildren<slxText *>(QRegularExpression(QStringLiteral("^slt_qta(?!Mod)")))) {
            if (!parte->isEnabled() || !parte->isVisible()) continue;
            campi << famiglietest::DaRiempire{parte, [parte] {
                clic(parte);
                batti(QStringLiteral("5\t"));
            }};
            break;
        }
        famiglietest::nellOrdineDelloSchermo(campi);
    }

private slots:
    // A foreign code typed while "Italia" is chosen: refused, held in the field; a click on
    // "Estero" asks nothing and keeps it; the module saved stores it as typed.
    void esteroTieneIlCodice_data() { righeFamiglie(); }
    void esteroTieneIlCodice()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = nuovo(famiglia);
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(cp->lato(), Lato::Italia);
        const int prima = righe(w);

        ScriptedMessages m;
        clic(cp->sltCodFisc);
        batti(QStringLiteral("DE123456780\t"));
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.lastText(), msgFormaErrata);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());

        // The option clicked takes the focus, the code typed stays on screen unchecked.
        clic(cp->optEstero);
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(cp->lato(), Lato::Estero);
        QVERIFY(cp->optEstero->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optEstero));
        QCOMPARE(cp->sltCodFisc->Text(), QStringLiteral("DE123456780"));

        // Tab from the side to the code, then on: leaving the code takes it, a foreign code
        // is not tested.
        batti(QStringLiteral("\t"));
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        batti(QStringLiteral("\t"));
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(cp->codFiscMostrato, QStringLiteral("DE123456780"));
        QCOMPARE(QApplication::focusWidget(), cp->sltNome->Testo());
        clic(cp->sltNome);
        batti(QStringLiteral("DUPONT SA\t"));
        esteroCompleto(w, cp);
        QCOMPARE(m.boxes().size(), 1);
        QVERIFY(w->btnSalva->isEnabled());
        clic(w->btnSalva);
        QCOMPARE(m.boxes().size(), 1);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(righe(w), prima + 1);
        QCOMPARE(colonna(w, "codFisc").toString(), QStringLiteral("DE123456780"));
        QCOMPARE(colonna(w, "ragSoc").toString(), QStringLiteral("DUPONT SA"));
        QCOMPARE(colonna(w, "nazID").toLong(), 250);
        QCOMPARE(colonna(w, "comIstat").toLong(), 0);
        chiudi(w);
    }

    // The foreign code taken, the name typed, then "Italia": asked nothing; the code goes, to
    // be typed and judged again as an Italian one, the name typed stays, and the save asks
    // for the code. The Italian code typed then is the module's first: nothing asked, the
    // register's firm whole (none: the name typed stays), the quantity typed kept, stored
    // once completed.
    void italiaGiudicaIlCodice_data() { righeFamiglie(); }
    void italiaGiudicaIlCodice()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = nuovo(famiglia);
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        const int prima = righe(w);
        ScriptedMessages m;
        clic(cp->optEstero);
        clic(cp->sltCodFisc);
        batti(QStringLiteral("DE123456780\tDUPONT SA\t"));
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(cp->codFiscMostrato, QStringLiteral("DE123456780"));

        clic(cp->optItalia);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(cp->lato(), Lato::Italia);
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        QCOMPARE(cp->codFiscMostrato, QString());
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("DUPONT SA"));

        clic(riga(cp->cmbCom));
        batti(QStringLiteral("ROMA\t"));
        clic(cp->sltVia);
        batti(QStringLiteral("VIA ROMA\t"));
        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        clic(quantita);
        batti(QStringLiteral("5\t"));
        QCOMPARE(m.boxes().size(), 0);
        clic(w->btnSalva);
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.lastText(), controparte::msgCodiceRichiesto);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QCOMPARE(righe(w), prima);
        QCOMPARE(w->idModulo(), 0);

        batti(QStringLiteral("00743110157\t"));
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(cp->codFiscMostrato, QStringLiteral("00743110157"));
        // The register's firm (stored there by the first of these rows), or the name typed.
        const QString registro =
            sheettest::scalar(db_, QStringLiteral("SELECT IFNULL(MAX(ragSoc), '') FROM Ditte WHERE codFisc = '00743110157'")).toString();
        QCOMPARE(cp->sltNome->Text(), registro.isEmpty() ? QStringLiteral("DUPONT SA") : registro);
        QCOMPARE(nullToCur(quantita->value()), ::Currency::fromInt(5));
        clic(cp->sltNome);
        cp->sltNome->SelectAll();
        batti(QStringLiteral("ROSSI TRASPORTI\t"));
        QVERIFY(famiglietest::compilaConTab(w, cp));
        clic(w->btnSalva);
        QCOMPARE(m.boxes().size(), 1);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(righe(w), prima + 1);
        QCOMPARE(colonna(w, "codFisc").toString(), QStringLiteral("00743110157"));
        QCOMPARE(colonna(w, "ragSoc").toString(), QStringLiteral("ROSSI TRASPORTI"));
        QVERIFY(colonna(w, "comIstat").toLong() != 0);
        chiudi(w);
    }

    // The waste RT: "Privati" clears the counterpart typed, so the module's question comes
    // first where the user changed the module (its street typed over the register's). Sì
    // tries the save (refused here: the module is not complete) and keeps the side; No drops
    // what was typed, "Privati" shown; Annulla keeps side and code. The module as its code
    // brought it asks nothing.
    void privatiChiede_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Sì") << vbYes;
        QTest::newRow("No") << vbNo;
        QTest::newRow("Annulla") << vbCancel;
        QTest::newRow("nothing changed") << 0;
    }
    void privatiChiede()
    {
        QFETCH(int, risposta);
        moduleFrame *w = nuovo(QStringLiteral("RT"));
        auto *cp = w->findChild<counterpart *>();
        const int prima = righe(w);
        ScriptedMessages m;
        clic(cp->sltCodFisc);
        batti(QStringLiteral("00743110157\t"));
        QCOMPARE(m.boxes().size(), 0);
        if (risposta) {
            famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA NUOVA"));
            QVERIFY(w->modificato());
            m.answer(risposta);
        }
        clic(cp->optPrivati);
        QCOMPARE(m.boxes().isEmpty(), risposta == 0);
        if (risposta) QCOMPARE(m.boxes().first().text, domandaModulo);
        QCOMPARE(righe(w), prima);
        if (risposta == vbNo || risposta == 0) {
            QCOMPARE(m.boxes().size(), risposta == 0 ? 0 : 1);
            QCOMPARE(cp->lato(), Lato::Privati);
            QVERIFY(cp->optPrivati->isChecked());
            QCOMPARE(cp->sltCodFisc->Text(), QString());
            QCOMPARE(cp->codFiscMostrato, QString());
            QVERIFY(!w->modificato());
        } else {
            // Cancel, or a save its checks refused (with their message): the side stays.
            QCOMPARE(m.boxes().size(), risposta == vbYes ? 2 : 1);
            QCOMPARE(cp->lato(), Lato::Italia);
            QVERIFY(cp->optItalia->isChecked());
            QVERIFY(!cp->optPrivati->isChecked());
            QCOMPARE(cp->sltCodFisc->Text(), QStringLiteral("00743110157"));
            QCOMPARE(cp->codFiscMostrato, QStringLiteral("00743110157"));
            QVERIFY(w->modificato());
        }
        chiudi(w);
    }

    // The side stands above the code: Shift+Tab from the code into the group lands on the
    // side chosen; Space there changes nothing; an arrow chooses the next side, asked
    // nothing, the code and the name kept; Tab goes from the side to the code.
    void tabSulLatoScelto_data() { righeFamiglie(); }
    void tabSulLatoScelto()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = nuovo(famiglia);
        auto *cp = w->findChild<counterpart *>();
        ScriptedMessages m;
        clic(cp->sltCodFisc);
        batti(QStringLiteral("00743110157\tZETA SRL"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        pompa();
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        pompa();
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optItalia));
        QVERIFY(cp->optItalia->isChecked());

        QTest::keyClick(cp->optItalia, Qt::Key_Space);
        pompa();
        QCOMPARE(m.boxes().size(), 0);
        QVERIFY(cp->optItalia->isChecked());
        QCOMPARE(cp->lato(), Lato::Italia);
        QCOMPARE(cp->codFiscMostrato, QStringLiteral("00743110157"));
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("ZETA SRL"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optItalia));

        QTest::keyClick(cp->optItalia, Qt::Key_Right);
        pompa();
        QCOMPARE(m.boxes().size(), 0);
        QVERIFY(cp->optEstero->isChecked());
        QCOMPARE(cp->lato(), Lato::Estero);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optEstero));
        QCOMPARE(cp->sltCodFisc->Text(), QStringLiteral("00743110157"));
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("ZETA SRL"));

        // Tab goes on to the code, Shift+Tab back to the side now chosen.
        batti(QStringLiteral("\t"));
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        pompa();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optEstero));
        QCOMPARE(m.boxes().size(), 0);
        chiudi(w);
    }

    // The code modules' "Privati" (the vehicles' side, the RAEE subject) already chosen: Space on it keeps the private module and
    // the quantity typed on it.
    void spazioSuPrivati_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("privati");
        QTest::newRow("RT-VEIC") << "RT-VEIC" << "optPrivati";
        QTest::newRow("RT-RAEE") << "RT-RAEE" << "opt1";
    }
    void spazioSuPrivati()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, privati);
        moduleFrame *w = nuovo(famiglia);
        auto *cp = w->findChild<counterpart *>();
        auto *opzione = w->findChild<QRadioButton *>(privati);
        QVERIFY(opzione && opzione->isVisible());
        ScriptedMessages m;
        clic(opzione);
        QCOMPARE(cp->lato(), Lato::Privati);
        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        clic(quantita);
        batti(QStringLiteral("7\t"));
        QVERIFY(w->modificato());
        // Shift+Tab from the unit box and the quantity back to the subject chosen.
        QWidget *qui = QApplication::focusWidget();
        for (int i = 0; i < 6 && qui != opzione; ++i) {
            QTest::keyClick(qui, Qt::Key_Backtab, Qt::ShiftModifier);
            pompa();
            qui = QApplication::focusWidget();
        }
        QCOMPARE(qui, static_cast<QWidget *>(opzione));
        QTest::keyClick(opzione, Qt::Key_Space);
        pompa();
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(cp->lato(), Lato::Privati);
        QVERIFY(opzione->isChecked());
        QCOMPARE(nullToCur(quantita->value()), ::Currency::fromInt(7));
        QVERIFY(w->modificato());
        chiudi(w);
    }
};

QTEST_MAIN(tst_latoControparte)
#include "tst_latoControparte.moc"
