// After a field refuses what was typed, the user is not held there: the text comes back
// selected, so that the next key replaces it; a code picked from a list is accepted
// whatever was refused before; the export wizard's "Procedi" checks a wrong abbreviation
// again each time; and a foreign module stores the fiscal code its field shows.
#include <QtTest>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include "sheetTest.h"
#include "aperto.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "exportInit.h"
#include "SezAnag.h"
#include "SezRif.h"
#include "Registra.h"
#include "expForm.h"
#include "moduleFrame.h"
#include "counterpart.h"
#include "slxText.h"
#include "slxCombo.h"
#include "slxButton.h"
#include "tbButton.h"
#include "modFunz.h"
#include "../controls/battitura.h"

using namespace sheettest;

namespace {
void clic(QWidget *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The keys, as the keyboard sends them, to the widget that has the focus.
void tasti(const QString &testo)
{
    for (QChar c : testo) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1(), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

bool mostra(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}
} // namespace

class TestDopoIlRifiuto : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0, giro_ = 0;

    bool avvia()
    {
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(++giro_);
        QDir().mkpath(cartella);
        db_ = makeBaseDb(cartella);
        sa1_ = addDeclaration(db_);
        exec(db_, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('170504', 'terra e rocce')"));
        exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd) VALUES (?, '170504', -1, 10000, 1)"),
             {Value(sa1_)});
        return startMostrato(cartella, db_, sa1_, [] {
            registraFinestreRegistry();
            registraFinestreRifiuti();
            registraModuliRifiuti();
            registraFinestreEsportazione();
        });
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
        moduleFrame::dimenticaIdRicordati();
    }
    void cleanup()
    {
        ScriptedMessages no;
        for (int i = 0; i < 4; ++i) no.answer(vbNo);
        tearDown();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    }

    // A value refused with a message, then one more key: it replaces the text refused.
    void rifiutoPoiTasto_data()
    {
        QTest::addColumn<int>("campo");      // SA1's field
        QTest::addColumn<QString>("rifiutato");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("C.A.P.") << 6 << "201" << "Attenzione, C.A.P. digitato formalmente errato.";
        QTest::newRow("codice attivita") << 9 << "4567" << "Attenzione, codice Istat Attività errato.";
        QTest::newRow("mesi") << 11 << "13" << "Attenzione, mesi di attività errati.";
    }
    void rifiutoPoiTasto()
    {
        QFETCH(int, campo);
        QFETCH(QString, rifiutato);
        QFETCH(QString, messaggio);
        QVERIFY(avvia());
        apriVoce(QStringLiteral("sms0"));
        SezAnag *s = aperto<SezAnag>();
        QVERIFY(s);
        slxText *t = s->slt[size_t(campo)];
        QTest::mouseClick(t->Testo(), Qt::LeftButton);
        ScriptedMessages sm;
        tasti(rifiutato);
        // A full field moves on by itself; else Tab.
        if (sm.boxes().isEmpty()) QTest::keyClick(t->Testo(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(sm.lastText(), messaggio);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(QApplication::focusWidget(), t->Testo());
        tasti(QStringLiteral("9"));
        QCOMPARE(t->Text(), QStringLiteral("9"));
    }

    // The same refusal, then the road out (Esc) answered "Sì" with the boxes shown as the user
    // sees them: the check refuses again, and once its box is answered the text is selected
    // in the field, so that the next key replaces it (a C.A.P. "1234" then "5" is no "51234").
    void siPoiTasto_data() { rifiutoPoiTasto_data(); }
    void siPoiTasto()
    {
        QFETCH(int, campo);
        QFETCH(QString, rifiutato);
        QVERIFY(avvia());
        apriVoce(QStringLiteral("sms0"));
        SezAnag *s = aperto<SezAnag>();
        QVERIFY(s);
        QVERIFY(mostra(mainForm::instance()));
        slxText *t = s->slt[size_t(campo)];
        QTest::mouseClick(t->Testo(), Qt::LeftButton);
        t->SelectAll();
        // The refused value (a full field moves on by itself, its Tab then dropped as its
        // twin), its box's OK, Esc, "Sì" (the default), the box of the check again, its OK,
        // then one key.
        const battitura::Esito e = battitura::accodaConBox(
            {{rifiutato + QStringLiteral("\t"), 0, 40}, {QStringLiteral("\r"), 800}, {QStringLiteral("\x1b"), 800},
             {QStringLiteral("\r"), 800}, {QStringLiteral("\r"), 800}, {QStringLiteral("9"), 800}});
        QVERIFY2(e.boxRimasti.isEmpty(), qPrintable(e.boxRimasti.join(QLatin1Char('|'))));
        QVERIFY(aperto<SezAnag>() == s);
        QCOMPARE(QApplication::focusWidget(), t->Testo());
        QCOMPARE(t->Text(), QStringLiteral("9"));
    }

    // The registration: a fiscal code refused, then the next key replaces it.
    void registrazioneRifiutoPoiTasto()
    {
        QVERIFY(avvia());
        QString dopo;
        QStringList testi;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r || !mostra(r)) return int(QDialog::Rejected);
            ScriptedMessages sm;
            QTest::mouseClick(r->slt[0]->Testo(), Qt::LeftButton);
            r->slt[0]->SelectAll();
            tasti(QStringLiteral("ABC"));
            QTest::keyClick(r->slt[0]->Testo(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            for (const auto &b : sm.boxes()) testi << b.text;
            tasti(QStringLiteral("0"));
            dopo = r->slt[0]->Text();
            sm.answer(vbNo);
            r->close();
            return int(QDialog::Rejected);
        });
        mainForm::instance()->voce(QStringLiteral("smu20"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(testi.size(), 1);
        QCOMPARE(dopo, QStringLiteral("0"));
    }

    // SA1: an activity code refused, then one picked from the list: the field takes it.
    void sceltaDopoRifiuto()
    {
        QVERIFY(avvia());
        apriVoce(QStringLiteral("sms0"));
        SezAnag *s = aperto<SezAnag>();
        QVERIFY(s);
        slxText *t = s->slt[9];
        QTest::mouseClick(t->Testo(), Qt::LeftButton);
        ScriptedMessages sm;
        t->SelectAll();
        tasti(QStringLiteral("382199"));   // six digits: the field moves on by itself
        QCoreApplication::processEvents();
        QCOMPARE(sm.lastText(), QStringLiteral("Attenzione, codice Istat Attività errato."));
        // The list, shown as the user sees it: the focus goes to it, then a code is picked.
        setModalRunner([](QDialog *d) {
            mostra(d);
            modal->Key = Value(QStringLiteral("381100"));
            modal->Status = true;
            d->hide();
            return int(QDialog::Accepted);
        });
        clic(s->tbb[8]);
        mostra(mainForm::instance());
        QCOMPARE(t->Text().remove(QLatin1Char('.')), QStringLiteral("381100"));
        QCOMPARE(nullToStr(t->value()), QStringLiteral("381100"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QStringList t2;
        for (const auto &b : sm.boxes()) t2 << b.text;
        QVERIFY2(t2.size() == 1, qPrintable(t2.join(QLatin1Char('|'))));
        QCOMPARE(t->Text(), QStringLiteral("38.11.00"));
        QCOMPARE(nullToStr(t->value()), QStringLiteral("381100"));
    }

    // The export wizard, "Multipla": a wrong abbreviation refused when left, then
    // "Procedi" gives the message again with the focus on the field, every time, also
    // after "Singola" and back; a right one goes on.
    void procediDopoRifiuto()
    {
        QVERIFY(avvia());
        QStringList testi;
        QStringList dialoghi, dopoGiusta;
        bool fuocoSullaSigla = true;
        setModalRunner([&](QDialog *d) {
            dialoghi << d->windowTitle();
            auto *w = qobject_cast<expForm *>(d);
            if (!w || !mostra(w)) return int(QDialog::Rejected);
            ScriptedMessages sm;
            clic(w->optExp[1]);
            QTest::mouseClick(w->slt[1]->Testo(), Qt::LeftButton);
            tasti(QStringLiteral("xx"));
            // After each refusal the focus comes back to the abbreviation: waited for, with a
            // bound.
            QWidget *sigla = w->slt[1]->Testo();
            auto suSigla = [sigla] { return QTest::qWaitFor([sigla] { return QApplication::focusWidget() == sigla; }, 10000); };
            QTest::keyClick(sigla, Qt::Key_Tab);
            QCoreApplication::processEvents();
            fuocoSullaSigla = suSigla();
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
                fuocoSullaSigla = suSigla() && fuocoSullaSigla;
                clic(w->slb[0]);
                fuocoSullaSigla = suSigla() && fuocoSullaSigla;
            }
            clic(w->optExp[0]);
            clic(w->optExp[1]);
            clic(w->slb[0]);
            fuocoSullaSigla = suSigla() && fuocoSullaSigla;
            for (const auto &b : sm.boxes()) testi << b.text;
            // A right one: the click goes on to the verification.
            QTest::mouseClick(w->slt[1]->Testo(), Qt::LeftButton);
            w->slt[1]->SelectAll();
            tasti(QStringLiteral("rm"));
            clic(w->slb[0]);
            // The verification's box, when it comes.
            (void)QTest::qWaitFor([&] { return sm.boxes().size() > testi.size(); }, 60000);
            for (int i = int(testi.size()); i < int(sm.boxes().size()); ++i) dopoGiusta << sm.boxes().at(i).text;
            QCoreApplication::processEvents();
            return int(QDialog::Rejected);
        });
        mainForm::instance()->voce(QStringLiteral("sme2"))->trigger();
        QCoreApplication::processEvents();
        const QString errata = QStringLiteral("Attenzione, sigla provincia digitata errata!");
        QVERIFY2(testi.count(errata) >= 3, qPrintable(testi.join(QLatin1Char('|'))));
        QVERIFY(fuocoSullaSigla);
        // Every click on "Procedi" with the wrong one said something.
        QStringList attesi(5, errata);
        attesi << QStringLiteral("Attenzione, inserire sigla della provincia");
        QCOMPARE(testi, attesi);
        // The right one goes on to the verification (here cancelled at once by the test).
        QCOMPARE(dopoGiusta, QStringList{QStringLiteral("Operazione annullata dall'utente.")});
    }

    // RIF, "Moduli RT", "Nuovo modulo", "Estero": a fiscal code typed, then emptied: the
    // module is stored without one, as the field shows.
    void esteroSvuotato()
    {
        QVERIFY(avvia());
        exec(db_, QStringLiteral("INSERT INTO Nazioni (nazID, nazDesc) SELECT 56, 'BELGIO' WHERE NOT EXISTS "
                                 "(SELECT 1 FROM Nazioni WHERE nazID = 56)"));
        apriVoce(QStringLiteral("smRIF"));
        SezRif *s = aperto<SezRif>();
        QVERIFY(s);
        clic(s->slb[3]);
        moduleFrame *w = nullptr;
        for (QWidget *x : QApplication::allWidgets())
            if (auto *m = qobject_cast<moduleFrame *>(x); m && m->isVisible()) w = m;
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        ScriptedMessages sm;
        clic(w->btnNuovo);
        clic(cp->optEstero);
        // Code, name and country in the order of the screen (the Tab after the name goes on
        // to the country, which leaving empty would refuse as any required field), then the
        // code emptied.
        digita(cp->sltCodFisc, QStringLiteral("xy123"));
        digita(cp->sltNome, QStringLiteral("DUPONT SA"));
        digitaPaese(cp->cmbNaz, QStringLiteral("BELGIO"));
        digita(cp->sltCodFisc, QString());
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        for (slxText *t : w->findChildren<slxText *>())
            if (t->Field() == QLatin1String("qtaMod")) digita(t, QStringLiteral("5"));
        clic(w->btnSalva);
        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        QVERIFY2(testi.isEmpty(), qPrintable(testi.join(QLatin1Char('|'))));
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE ragSoc = 'DUPONT SA'")).toLong(), 1);
        QVERIFY(scalar(db_, QStringLiteral("SELECT codFisc FROM ModRif WHERE ragSoc = 'DUPONT SA'")).isNull());
        // Away and back: still none.
        QCOMPARE(cp->sltCodFisc->Text(), QString());
    }
};

QTEST_MAIN(TestDopoIlRifiuto)
#include "tst_dopoilrifiuto.moc"
