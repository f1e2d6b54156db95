// A window whose close has been accepted asks nothing more: Esc pressed twice, the
// second before the window has taken the first (the keys come together, as from a user
// who presses it twice quickly), gives one road out, so one question. "Sì" stores the
// change and "No" drops it, and the window goes without asking again for the second Esc;
// "Annulla" keeps the window, where the second Esc is a road of its own: its question
// again. SA1, SA-AUT and the RT module docked below the waste sheet.
#include <QtTest>
#include "sheetTest.h"
#include "mainForm.h"
#include "msgservice.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "SA_AUT18.h"
#include "SezAnag.h"
#include "SezRif.h"
#include "modRT.h"
#include "moduleFrame.h"
#include "counterpart.h"
#include "slxText.h"
#include "slxButton.h"

using namespace sheettest;

namespace {

const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

template <typename T> T *aperto()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

QStringList testi(const ScriptedMessages &m)
{
    QStringList l;
    for (const MsgRecord &b : m.boxes()) l << b.text;
    return l;
}

} // namespace

class TestUnaChiusura : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int giro_ = 0;

    bool avvia()
    {
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(++giro_);
        QDir().mkpath(cartella);
        db_ = makeBaseDb(cartella);
        const int sa1 = addDeclaration(db_);
        exec(db_, QStringLiteral("UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', "
                                 "slCap = '00118' WHERE saID = ?"),
             {Value(sa1)});
        exec(db_, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('170504', 'terra e rocce')"));
        exec(db_, QStringLiteral("INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, "
                                 "suSmaltimento) VALUES (?, 'AUT 1', ?, ?, 1, 2, '1000000000000', '000000000000000')"),
             {Value(sa1), Value(QDate(2025, 2, 1)), Value(QDate(2030, 1, 31))});
        exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) "
                                 "VALUES (?, '170504', -1, 10000, 1, 0, 1)"),
             {Value(sa1)});
        const int rif = scalar(db_, QStringLiteral("SELECT MAX(rifID) FROM SezRif")).toLong();
        exec(db_, QStringLiteral("INSERT INTO ModRif (rifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, qtaMod) "
                                 "VALUES (?, 1, 0, '12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', ?)"),
             {Value(rif), Value(::Currency::fromInt(100))});
        return startMostrato(cartella, db_, sa1, [] {
            registraFinestreRegistry();
            registraFinestreRifiuti();
            registraModuliRifiuti();
        });
    }

    // The window and the field the change is typed into: SA1's street, SA-AUT's reference,
    // the RT module's name.
    QWidget *apri(const QString &finestra, slxText **campo)
    {
        if (finestra == QLatin1String("SA1")) {
            apriVoce(QStringLiteral("sms0"));
            SezAnag *w = aperto<SezAnag>();
            *campo = w ? w->slt[4] : nullptr;
            return w;
        }
        if (finestra == QLatin1String("SA-AUT")) {
            apriVoce(QStringLiteral("sms1"));
            SA_AUT18 *w = aperto<SA_AUT18>();
            *campo = w ? w->slt[0] : nullptr;
            return w;
        }
        apriVoce(QStringLiteral("smRIF"));
        SezRif *s = aperto<SezRif>();
        if (!s) return nullptr;
        QTest::mouseClick(s->slb[3], Qt::LeftButton);
        QCoreApplication::processEvents();
        RT_SP *rt = aperto<RT_SP>();
        *campo = rt ? rt->cp->sltNome : nullptr;
        return rt;
    }
    QString salvato(const QString &finestra)
    {
        if (finestra == QLatin1String("SA1")) return scalar(db_, QStringLiteral("SELECT via FROM SezAnag")).toString();
        return finestra == QLatin1String("SA-AUT")
                   ? scalar(db_, QStringLiteral("SELECT suEstremi FROM SaAut")).toString()
                   : scalar(db_, QStringLiteral("SELECT ragSoc FROM ModRif")).toString();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
        moduleFrame::dimenticaIdRicordati();
        SA_AUT18::azzeraIdRicordato();
    }
    void cleanup()
    {
        ScriptedMessages no;
        for (int i = 0; i < 6; ++i) no.answer(vbNo);
        tearDown();
    }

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
        slxText *campo = nullptr;
        QPointer<QWidget> w = apri(finestra, &campo);
        QVERIFY(w && campo);
        const QString prima = salvato(finestra);
        const QString valore = QStringLiteral("NUOVO VALORE");
        QVERIFY(prima != valore);
        // The value typed, the focus left in the field.
        vai(campo);
        campo->SelectAll();
        for (QChar c : valore) QTest::keyClick(campo->Testo(), c.toLatin1(), Qt::NoModifier);
        QCoreApplication::processEvents();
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
