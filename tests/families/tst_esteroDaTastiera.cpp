// A foreign counterpart typed without the mouse, in every module window with a counterpart:
// the waste RT, DR and TE, the intermediation UO and UD, the vehicle, RAEE and packaging RT,
// DR and TE.
//
// - Where the module has sides, the side stands above the code: a foreign code typed, then
//   Shift+Tab reaches the side chosen without a word (the code is not judged on the way),
//   the arrow chooses "Estero", Tab goes back to the code and on: the code is taken as a
//   foreign one, the rest of the foreign side typed with Tab after every field, the module
//   saved from the keyboard; its row holds the code as typed, the country and no
//   municipality. Also after the Italian side has refused the code once.
// - The Italian side still refuses a code of the wrong form on every road: leaving the
//   field, leaving the side for another field, the save, the Yes of a road's question;
//   nothing stored.
// - The carriers have no side: the code of the wrong form is confirmed at the question
//   ("Sì") and stored as typed.
#include <QtTest>
#include <QRadioButton>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modFunz.h"

using Lato = controparte::Lato;
using famiglietest::batti;
using famiglietest::clic;
using famiglietest::pompa;
using famiglietest::tasto;

namespace {
const QString codiceEstero = QStringLiteral("DE811907980");
const QString msgFormaErrata = QStringLiteral("Attenzione, campo codice fiscale formalmente errato!");
const QString domandaModulo = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
const QString domandaTrasportatore = QStringLiteral("Attenzione, codice fiscale formalmente errato,\r\nconfermi codice digiato?");

// Shift+Tab as the keyboard sends it, to the control holding the focus.
void indietro() { tasto(Qt::Key_Backtab, Qt::ShiftModifier); }

} // namespace

class tst_esteroDaTastiera : public famiglietest::ProvaModuli {
    Q_OBJECT

    // The window of `famiglia` on a new module, with its counterpart block.
    moduleFrame *nuovo(const QString &famiglia, counterpart *&cp)
    {
        moduleFrame *w = famiglietest::moduloNuovo(famiglia, schede_, db_);
        cp = w ? w->findChild<counterpart *>() : nullptr;
        return cp ? w : nullptr;
    }
    Value colonna(moduleFrame *w, const QString &c) { return famiglietest::colonnaModulo(db_, w, c); }
    int righe(moduleFrame *w) { return famiglietest::righeModuli(db_, w); }
    static void chiudi(moduleFrame *w) { famiglietest::chiudiSenzaDomande(w); }

    // The window of `famiglia` on a new module, the foreign code typed into its code
    // (clicked), not yet confirmed.
    moduleFrame *codiceDigitato(const QString &famiglia, counterpart *&cp)
    {
        moduleFrame *w = nuovo(famiglia, cp);
        if (!w) return nullptr;
        clic(cp->sltCodFisc);
        if (QApplication::focusWidget() != cp->sltCodFisc->Testo()) return nullptr;
        batti(codiceEstero);
        return w;
    }

private slots:
    // A foreign code typed, the side reached and chosen with the keyboard, the module
    // filled and saved with the keyboard: stored with the code as typed, abroad.
    void esteroSenzaMouse_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("rifiutatoPrima");
        for (const char *f : famiglietest::famiglieConLati) {
            QTest::newRow(qPrintable(QLatin1String(f) + QStringLiteral(", subito al lato"))) << QString::fromLatin1(f) << false;
            QTest::newRow(qPrintable(QLatin1String(f) + QStringLiteral(", dopo il rifiuto"))) << QString::fromLatin1(f) << true;
        }
    }
    void esteroSenzaMouse()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, rifiutatoPrima);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = codiceDigitato(famiglia, cp);
        QVERIFY(w);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(cp->lato(), Lato::Italia);
        const int prima = righe(w);
        QStringList attesi;
        if (rifiutatoPrima) {
            // Italy refuses it: the code stays, selected, with the focus.
            batti(QStringLiteral("\t"));
            attesi << msgFormaErrata;
            QCOMPARE(famiglietest::testiBox(), attesi);
            QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        }
        // Shift+Tab: up to the side chosen, asked nothing, the code left as typed.
        indietro();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optItalia));
        QCOMPARE(famiglietest::testiBox(), attesi);
        QCOMPARE(cp->sltCodFisc->Text(), codiceEstero);
        // The arrow chooses "Estero".
        tasto(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optEstero));
        QVERIFY(cp->optEstero->isChecked());
        QCOMPARE(cp->lato(), Lato::Estero);
        QCOMPARE(famiglietest::testiBox(), attesi);
        // Tab back to the code, Tab on: taken as a foreign code, not tested.
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        tasto(Qt::Key_Tab);
        QCOMPARE(famiglietest::testiBox(), attesi);
        QCOMPARE(QApplication::focusWidget(), cp->sltNome->Testo());
        QCOMPARE(cp->codFiscMostrato, codiceEstero);

        batti(QStringLiteral("DUPONT SA\t"));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        QCOMPARE(famiglietest::testiBox(), attesi);
        QVERIFY(w->btnSalva->isEnabled());
        // "Salva modulo" pressed with the keyboard.
        tasto(Qt::Key_Space);
        QCOMPARE(famiglietest::testiBox(), attesi);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(righe(w), prima + 1);
        QCOMPARE(colonna(w, "codFisc").toString(), codiceEstero);
        QCOMPARE(colonna(w, "ragSoc").toString(), QStringLiteral("DUPONT SA"));
        QCOMPARE(colonna(w, "nazID").toLong(), 250);
        QCOMPARE(colonna(w, "comIstat").toLong(), 0);
        QCOMPARE(colonna(w, "prvIstat").toLong(), 0);
        chiudi(w);
    }

    // On the Italian side a foreign code is refused on every road, nothing stored: leaving
    // the code with Tab; from the side reached with Shift+Tab (the code left unchecked
    // there), a click into the name, "Salva modulo", Esc answered "Sì".
    void italiaRifiuta_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("strada");
        for (const char *f : famiglietest::famiglieConLati)
            for (const char *s : {"Tab dal codice", "clic sul nome dal lato", "Salva dal lato", "Esc Sì dal lato"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(f), QLatin1String(s))))
                    << QString::fromLatin1(f) << QString::fromLatin1(s);
    }
    void italiaRifiuta()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, strada);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = codiceDigitato(famiglia, cp);
        QVERIFY(w);
        const int prima = righe(w);
        QStringList attesi;
        if (strada == QLatin1String("Tab dal codice")) {
            batti(QStringLiteral("\t"));
            attesi << msgFormaErrata;
        } else {
            indietro();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->optItalia));
            QCOMPARE(famiglietest::testiBox(), attesi);
            if (strada == QLatin1String("clic sul nome dal lato")) {
                clic(cp->sltNome);
                attesi << msgFormaErrata;
            } else if (strada == QLatin1String("Salva dal lato")) {
                // What is typed and not yet taken in counts as a change.
                QVERIFY(w->btnSalva->isEnabled());
                clic(w->btnSalva);
                attesi << msgFormaErrata;
            } else {
                QPointer<moduleFrame> finestra = w;
                m.answer(vbYes);
                tasto(Qt::Key_Escape);
                attesi << domandaModulo << msgFormaErrata;
                QVERIFY(finestra && finestra->isVisible());
            }
        }
        QCOMPARE(famiglietest::testiBox(), attesi);
        // The code refused keeps the focus, as typed, selected for the next keys.
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QCOMPARE(cp->sltCodFisc->Text(), codiceEstero);
        QCOMPARE(cp->sltCodFisc->Testo()->property("selectedText").toString(), codiceEstero);
        QVERIFY(cp->codFiscMostrato.isEmpty());
        QCOMPARE(righe(w), prima);
        QCOMPARE(w->idModulo(), 0);
        chiudi(w);
    }

    // The carriers: no side; a code of the wrong form is asked about and, confirmed, stored
    // as typed.
    void trasportatoreEstero_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieTrasportatori) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void trasportatoreEstero()
    {
        QFETCH(QString, famiglia);
        counterpart *cp = nullptr;
        moduleFrame *w = nuovo(famiglia, cp);
        QVERIFY(w);
        QCOMPARE(w->idModulo(), 0);
        const int prima = righe(w);
        ScriptedMessages m;
        clic(cp->sltCodFisc);
        m.answer(vbYes);
        batti(codiceEstero + QLatin1Char('\t'));
        QCOMPARE(famiglietest::testiBox(), QStringList{domandaTrasportatore});
        QCOMPARE(QApplication::focusWidget(), cp->sltNome->Testo());
        batti(QStringLiteral("DUPONT SA\t"));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        tasto(Qt::Key_Space);
        QCOMPARE(famiglietest::testiBox(), QStringList{domandaTrasportatore});
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(righe(w), prima + 1);
        QCOMPARE(colonna(w, "codFisc").toString(), codiceEstero);
        QCOMPARE(colonna(w, "ragSoc").toString(), QStringLiteral("DUPONT SA"));
        QCOMPARE(colonna(w, "IFNULL(nazID, 0)").toLong(), 0);
        QCOMPARE(colonna(w, "IFNULL(comIstat, 0)").toLong(), 0);
        chiudi(w);
    }
};

QTEST_MAIN(tst_esteroDaTastiera)
#include "tst_esteroDaTastiera.moc"
