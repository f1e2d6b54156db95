// An option clicked with the mouse takes the focus, in every module window with options:
// the side of the counterpart in every family, the subject strip of RT-RAEE, the SI/NO
// answers of the waste RT.
//
// - After the click the option clicked has the focus and is chosen, nothing asked; Space on
//   it changes nothing; Tab leaves the group for the next field read on screen. So from the
//   side chosen reached with the keyboard, and from a field being typed.
// - "Privati" clicked over a module with something typed asks the module's question: "Sì"
//   saves it and the new private module has the focus on the option clicked, as "No"
//   leaves it; "Annulla" keeps the side and gives the focus back to the field the click
//   left, with what was typed there.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "comboCom.h"
#include "counterpart.h"
#include "modCodice.h"
#include "modRT.h"
#include "moduleFrame.h"
#include "moduleDescriptor.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxLabel.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"

using Lato = controparte::Lato;
using famiglietest::batti;
using famiglietest::pompa;
using famiglietest::tasto;
using sheettest::scalar;

namespace {
const QString domandaModulo = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

// A click on an option's round mark, as a hand gives it.
void clic(QRadioButton *r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}
using famiglietest::clic;

QWidget *fuoco() { return QApplication::focusWidget(); }
QWidget *w(QRadioButton *r) { return r; }

} // namespace

class tst_opzioneCliccata : public famiglietest::ProvaModuli {
    Q_OBJECT

    moduleFrame *nuovo(const QString &famiglia) { return famiglietest::moduloNuovo(famiglia, schede_, db_); }
    static void chiudi(moduleFrame *m) { famiglietest::chiudiSenzaDomande(m); }
    int righe(moduleFrame *m) { return famiglietest::righeModuli(db_, m); }

private slots:
    // The side: "Estero" clicked over "Italia", then "Italia" over "Estero", from the group
    // reached with Shift+Tab or from the name being typed.
    void clicSulLato_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("dalNome");
        for (const char *f : famiglietest::famiglieConLati) {
            QTest::newRow(qPrintable(QLatin1String(f) + QStringLiteral(", dal lato scelto"))) << QString::fromLatin1(f) << false;
            QTest::newRow(qPrintable(QLatin1String(f) + QStringLiteral(", dal nome"))) << QString::fromLatin1(f) << true;
        }
    }
    void clicSulLato()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, dalNome);
        moduleFrame *m = nuovo(famiglia);
        QVERIFY(m);
        auto *cp = m->findChild<counterpart *>();
        QVERIFY(cp);
        ScriptedMessages sm;
        clic(cp->sltCodFisc);
        batti(QStringLiteral("09012345675\tIOTA SRL"));
        QCOMPARE(fuoco(), cp->sltNome->Testo());

        struct Passo {
            QRadioButton *da, *a;
            Lato lato;
        };
        for (const Passo &p : {Passo{cp->optItalia, cp->optEstero, Lato::Estero}, Passo{cp->optEstero, cp->optItalia, Lato::Italia}}) {
            if (dalNome) {
                clic(cp->sltNome);
                QCOMPARE(fuoco(), cp->sltNome->Testo());
            } else {
                // Up from the name to the side chosen: its frame on it.
                if (fuoco() == cp->sltNome->Testo()) tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                QCOMPARE(fuoco(), w(p.da));
                QVERIFY(p.da->isChecked());
            }
            clic(p.a);
            QCOMPARE(famiglietest::testiBox(), QStringList());
            QVERIFY(p.a->isChecked());
            QVERIFY(!p.da->isChecked());
            QCOMPARE(cp->lato(), p.lato);
            QCOMPARE(fuoco(), w(p.a));
            // Space on the side chosen: nothing.
            tasto(Qt::Key_Space);
            QCOMPARE(famiglietest::testiBox(), QStringList());
            QVERIFY(p.a->isChecked());
            QCOMPARE(cp->lato(), p.lato);
            QCOMPARE(fuoco(), w(p.a));
            // "Italia" takes a new module's code away, to be typed and looked up again; the
            // name typed stays.
            QCOMPARE(cp->sltCodFisc->Text(), p.lato == Lato::Italia ? QString() : QStringLiteral("09012345675"));
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("IOTA SRL"));
            // Tab leaves the group for the code below it.
            tasto(Qt::Key_Tab);
            QCOMPARE(fuoco(), cp->sltCodFisc->Testo());
            QCOMPARE(famiglietest::testiBox(), QStringList());
        }
        chiudi(m);
    }

    // RT-RAEE's subject strip: "Distributori" clicked over "Impresa o ente", then back.
    void clicSulSoggetto()
    {
        moduleFrame *m = nuovo(QStringLiteral("RT-RAEE"));
        QVERIFY(m);
        auto *rt = qobject_cast<RT_CODICE *>(m);
        QVERIFY(rt && rt->optSoggetto[0]);
        auto *cp = m->findChild<counterpart *>();
        ScriptedMessages sm;
        clic(cp->sltCodFisc);
        batti(QStringLiteral("09012345675\tIOTA SRL"));
        for (int i : {2, 0}) {
            clic(rt->optSoggetto[i]);
            QCOMPARE(famiglietest::testiBox(), QStringList());
            QVERIFY(rt->optSoggetto[i]->isChecked());
            QCOMPARE(rt->soggetto(), i);
            QCOMPARE(fuoco(), w(rt->optSoggetto[i]));
            tasto(Qt::Key_Space);
            QCOMPARE(famiglietest::testiBox(), QStringList());
            QCOMPARE(rt->soggetto(), i);
            QCOMPARE(fuoco(), w(rt->optSoggetto[i]));
            // Tab leaves the strip for the side below it.
            tasto(Qt::Key_Tab);
            QCOMPARE(fuoco(), w(cp->optItalia));
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("IOTA SRL"));
        }
        chiudi(m);
    }

    // RT-RAEE's subject strip on a stored module: a subject clicked that shows the module
    // another way (the private layout and back), opens a new private module or shows the
    // stored one leaves the focus on the subject clicked, nothing asked (nothing was
    // typed); Space there changes nothing.
    void clicSulSoggettoDiUnModuloSalvato_data()
    {
        QTest::addColumn<int>("salvato");      // the subject of the module shown: 0, 1, 2
        QTest::addColumn<bool>("privatoSalvato"); // a private module stored beside it
        QTest::addColumn<int>("cliccato");
        QTest::newRow("Impresa o ente, Distributori") << 0 << false << 2;
        QTest::newRow("Distributori, Impresa o ente") << 2 << false << 0;
        QTest::newRow("Impresa o ente, Privati nuovo") << 0 << false << 1;
        QTest::newRow("Impresa o ente, Privati salvato") << 0 << true << 1;
        QTest::newRow("Distributori, Privati salvato") << 2 << true << 1;
        QTest::newRow("Privati, Impresa o ente") << 1 << false << 0;
        QTest::newRow("Privati, Distributori") << 1 << false << 2;
    }
    void clicSulSoggettoDiUnModuloSalvato()
    {
        QFETCH(int, salvato);
        QFETCH(bool, privatoSalvato);
        QFETCH(int, cliccato);
        moduleFrame *m = nuovo(QStringLiteral("RT-RAEE"));
        QVERIFY(m);
        auto *rt = qobject_cast<RT_CODICE *>(m);
        QVERIFY(rt && rt->optSoggetto[0]);
        const ModuleDescriptor &d = m->descrittore();
        // The modules stored: the one shown (an Italian firm, a distributor or the private
        // one) and, when asked, the private module beside it.
        const auto salva = [&](int soggetto) {
            const int id = famiglietest::aggiungiModulo(db_, m, QStringLiteral("09012345675"), QStringLiteral("IOTA SRL"));
            if (soggetto != 0)
                sheettest::exec(db_,
                                QStringLiteral("UPDATE %1 SET Privati = ?%2 WHERE %3 = ?")
                                    .arg(d.tabella, soggetto == 1 ? QStringLiteral(", codFisc = NULL, ragSoc = NULL") : QString(), d.chiave),
                                {Value(soggetto == 1 ? -1 : d.valoreDistributori), Value(id)});
            return id;
        };
        if (privatoSalvato) salva(1);
        const int id = salva(salvato);
        m->ricarica();
        if (m->idModulo() != id && m->lv)
            if (QTreeWidgetItem *it = m->elementoDi(id)) m->mostraElemento(it);
        pompa();
        QCOMPARE(m->idModulo(), id);
        QCOMPARE(rt->soggetto(), salvato);
        ScriptedMessages sm;
        clic(rt->optSoggetto[cliccato]);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QVERIFY(rt->optSoggetto[cliccato]->isChecked());
        QCOMPARE(rt->soggetto(), cliccato);
        QVERIFY2(fuoco() == w(rt->optSoggetto[cliccato]), qPrintable(famiglietest::fuoco()));
        tasto(Qt::Key_Space);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(rt->soggetto(), cliccato);
        QVERIFY2(fuoco() == w(rt->optSoggetto[cliccato]), qPrintable(famiglietest::fuoco()));
        chiudi(m);
    }

    // The waste RT of a code of urban origin, on a sheet with recovery: its SI/NO answer.
    void clicSuSiNo()
    {
        schede_.pubblica(QStringLiteral("RT"));
        qub->RifCodice = QStringLiteral("191204");
        qub->RifRecup = ::Currency::fromInt(5);
        auto *m = new RT_SP(nullptr);
        m->resize(1000, 640);
        m->show();
        m->avvia();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        famiglietest::svuotaScheda(db_, m);
        QVERIFY(m->sllUrbano->isVisible());
        ScriptedMessages sm;
        // A module typed up to its quantity, then the answers clicked.
        clic(m->cp->sltCodFisc);
        batti(QStringLiteral("09012345675\tIOTA SRL\t"));
        QVERIFY2(famiglietest::compilaConTab(m, m->cp, true), qPrintable(famiglietest::fuoco()));
        for (QRadioButton *r : {m->optUrbSi, m->optUrbNo}) {
            clic(r);
            QCOMPARE(famiglietest::testiBox(), QStringList());
            QVERIFY(r->isChecked());
            QCOMPARE(fuoco(), w(r));
            tasto(Qt::Key_Space);
            QVERIFY(r->isChecked());
            QCOMPARE(fuoco(), w(r));
            // The answer is the module's last field: Tab goes on to "Salva modulo".
            tasto(Qt::Key_Tab);
            QCOMPARE(fuoco(), static_cast<QWidget *>(m->btnSalva));
        }
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudi(m);
        qub->RifRecup = ::Currency();
    }

    // "Privati" clicked from the quantity of a module typed whole: the module's question.
    void privatiDopoDomanda_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("estero");
        QTest::addColumn<int>("risposta");
        const struct {
            const char *nome, *famiglia;
            bool estero;
        } righe[] = {{"RT Italia", "RT", false}, {"RT Estero", "RT", true}, {"RT-VEIC Italia", "RT-VEIC", false},
                     {"RT-VEIC Estero", "RT-VEIC", true}, {"RT-RAEE Italia", "RT-RAEE", false}};
        for (const auto &r : righe)
            for (const int risposta : {vbYes, vbNo, vbCancel})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(r.nome),
                                                                     risposta == vbYes ? QStringLiteral("Sì")
                                                                     : risposta == vbNo ? QStringLiteral("No")
                                                                                        : QStringLiteral("Annulla"))))
                    << QString::fromLatin1(r.famiglia) << r.estero << risposta;
    }
    void privatiDopoDomanda()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, estero);
        QFETCH(int, risposta);
        moduleFrame *m = nuovo(famiglia);
        QVERIFY(m);
        auto *cp = m->findChild<counterpart *>();
        auto *rt = qobject_cast<RT_CODICE *>(m);
        QRadioButton *privati = rt && rt->optSoggetto[1] ? rt->optSoggetto[1] : cp->optPrivati;
        QVERIFY(privati && privati->isVisible());
        const int prima = righe(m);
        ScriptedMessages sm;
        clic(cp->sltCodFisc);
        if (estero) {
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            tasto(Qt::Key_Right);
            QCOMPARE(cp->lato(), Lato::Estero);
            tasto(Qt::Key_Tab);
        }
        batti(QStringLiteral("09012345675\tIOTA SRL\t"));
        QVERIFY2(famiglietest::compilaConTab(m, cp, true), qPrintable(famiglietest::fuoco()));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QWidget *quantita = fuoco();
        const Lato latoPrima = cp->lato();

        sm.answer(risposta);
        clic(privati);
        QCOMPARE(famiglietest::testiBox(), QStringList{domandaModulo});
        if (risposta == vbCancel) {
            // The side kept, the focus back in the quantity, what was typed there.
            QCOMPARE(cp->lato(), latoPrima);
            QVERIFY(!privati->isChecked());
            QCOMPARE(fuoco(), quantita);
            QCOMPARE(qobject_cast<QLineEdit *>(quantita)->text(), QStringLiteral("5"));
            QCOMPARE(righe(m), prima);
            QVERIFY(m->modificato());
            chiudi(m);
            return;
        }
        QCOMPARE(righe(m), risposta == vbYes ? prima + 1 : prima);
        if (risposta == vbYes)
            QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codFisc = '09012345675'").arg(m->descrittore().tabella))
                         .toLong(),
                     1);
        // The private module with the focus on the option clicked.
        QCOMPARE(cp->lato(), Lato::Privati);
        QVERIFY(privati->isChecked());
        QCOMPARE(fuoco(), w(privati));
        // Space there: nothing.
        tasto(Qt::Key_Space);
        QCOMPARE(famiglietest::testiBox(), QStringList{domandaModulo});
        QCOMPARE(cp->lato(), Lato::Privati);
        QCOMPARE(fuoco(), w(privati));
        // Tab leaves the options for a field that takes what is typed.
        tasto(Qt::Key_Tab);
        QVERIFY2(fuoco() && !qobject_cast<QRadioButton *>(fuoco()) && fuoco()->isEnabled() && fuoco()->isVisible(),
                 qPrintable(famiglietest::fuoco()));
        QVERIFY2(qobject_cast<QLineEdit *>(fuoco()) || qobject_cast<QComboBox *>(fuoco()), qPrintable(famiglietest::fuoco()));
        QCOMPARE(famiglietest::testiBox(), QStringList{domandaModulo});
        chiudi(m);
    }
};

QTEST_MAIN(tst_opzioneCliccata)
#include "tst_opzioneCliccata.moc"
