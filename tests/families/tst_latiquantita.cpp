// The side of a module changed with the mouse ("Estero", then "Italia") in one module of
// every family that has the counterpart block: the waste RT and DR, the intermediation UO
// and UD, the vehicle, RAEE and packaging RT and DR. Each side clears what belongs to the
// side left and nothing else: "Estero" the municipality, province, address, civic number
// and postcode; "Italia" the country (and the foreign quantities of DR). Neither asks
// anything, and the fiscal code and the name typed stay (an Italian code is kept as one).
// The module's own quantity and its unit belong to both sides: typed before the switches,
// they are still there after them and are saved.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "bandaCodici.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "msgservice.h"
#include "modFunz.h"

using namespace modimbtest;
using Lato = controparte::Lato;

namespace {

void pompa()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A click on an option's round mark.
void clic(QRadioButton *r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}

// A click into an entry field, its text typed over what it held, then Tab.
void scrivi(slxText *t, const QString &testo)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(8, t->Testo()->height() / 2));
    pompa();
    QTest::keyClick(t->Testo(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t->Testo(), testo);
    pompa();
    if (t->Testo()->hasFocus()) QTest::keyClick(t->Testo(), Qt::Key_Tab);
    pompa();
}

// The start of a name typed into the edit box of a combo, then Tab.
void scriviNelBox(QWidget *combo, const QString &testo)
{
    auto *e = combo->findChild<QLineEdit *>();
    QVERIFY(e);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(8, e->height() / 2));
    pompa();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, testo);
    pompa();
    QTest::keyClick(e, Qt::Key_Tab);
    pompa();
}

// The quantity typed, then Tab to its unit box, "t" chosen with the keyboard, Tab.
void quantitaInTonnellate(slxText *q, comboKgt *k, const QString &testo)
{
    scrivi(q, testo);
    QVERIFY(k->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), 't');
    pompa();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    pompa();
}

} // namespace

class tst_latiquantita : public famiglietest::ProvaModuli {
    Q_OBJECT

    static void chiudi(moduleFrame *w)
    {
        w->azzeraModifica();
        w->close();
        delete w;
    }

private slots:
    void quantitaTraILati_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("salvato");   // a stored Italian module, else a new one
        for (const char *f : {"DR", "UO", "UD", "RT-VEIC", "DR-VEIC", "RT-RAEE", "DR-RAEE", "RT-IMB", "DR-IMB"})
            for (bool salvato : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), salvato ? "salvato" : "nuovo")))
                    << QString::fromLatin1(f) << salvato;
        // A saved waste RT keeps its origin: only a new one changes it.
        QTest::newRow("RT nuovo") << "RT" << false;
    }
    void quantitaTraILati()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, salvato);
        moduleFrame *w = famiglietest::apriModulo(famiglia, schede_);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        auto *q = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(q);
        comboKgt *k = w->findChild<comboKgt *>(QStringLiteral("kgt_umiMod"));
        QVERIFY(k);
        // The destination quantities of the waste DR: the foreign side's own.
        QList<slxText *> parti;
        for (slxText *t : w->findChildren<slxText *>(QRegularExpression(QStringLiteral("^slt_qta(?!Mod)"))))
            parti << t;

        ScriptedMessages m;
        int id = 0;
        if (salvato) {
            id = famiglietest::aggiungiModulo(db_, w, QStringLiteral("01234567897"), QStringLiteral("ACME SRL"));
            QCOMPARE(w->idModulo(), id);
        } else {
            if (w->idModulo() != 0) QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
            QCOMPARE(w->idModulo(), 0);
            scrivi(cp->sltCodFisc, QStringLiteral("12345678903"));
            scrivi(cp->sltNome, QStringLiteral("BETA SRL"));
            scriviNelBox(cp->cmbCom, QStringLiteral("MILANO"));
            QVERIFY(cp->cmbCom->Value() != 0);
            scrivi(cp->sltVia, QStringLiteral("VIA DANTE"));
        }
        scrivi(cp->sltCivico, QStringLiteral("7"));
        quantitaInTonnellate(q, k, QStringLiteral("2"));
        QCOMPARE(nullToCur(q->value()), ::Currency::fromInt(2));
        QCOMPARE(k->Value(), 2);
        QCOMPARE(m.boxes().size(), 0);
        QVERIFY(!cp->sltProvincia->Text().isEmpty());
        QVERIFY(!cp->sltCivico->Text().isEmpty());

        // "Estero": the Italian site goes.
        clic(cp->optEstero);
        QCOMPARE(cp->lato(), Lato::Estero);
        QCOMPARE(cp->cmbCom->Value(), 0);
        QVERIFY(cp->sltProvincia->Text().isEmpty());
        QVERIFY(cp->sltVia->Text().isEmpty());
        QVERIFY(cp->sltCivico->Text().isEmpty());
        if (cp->sltCap) QVERIFY(cp->sltCap->Text().isEmpty());
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(nullToCur(q->value()), ::Currency::fromInt(2));
        QCOMPARE(k->Value(), 2);
        QCOMPARE(cp->sltCodFisc->Text(), salvato ? QStringLiteral("01234567897") : QStringLiteral("12345678903"));
        QCOMPARE(nullToStr(cp->sltNome->value()), salvato ? QStringLiteral("ACME SRL") : QStringLiteral("BETA SRL"));
        QVERIFY(w->btnSalva->isEnabled());

        // Abroad: a country, and a destination quantity where the side has them.
        sheettest::digitaPaese(cp->cmbNaz, QStringLiteral("FRANCIA"));
        QVERIFY(cp->cmbNaz->Value() != 0);
        slxText *parte = nullptr;
        for (slxText *t : parti)
            if (t->isEnabled()) {
                parte = t;
                break;
            }
        if (parte) {
            scrivi(parte, QStringLiteral("2"));
            QCOMPARE(nullToCur(parte->value()), ::Currency::fromInt(2));
        }

        // "Italia": the country goes (and the destination quantities); the quantity stays.
        clic(cp->optItalia);
        QCOMPARE(cp->lato(), Lato::Italia);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(cp->cmbNaz->Value(), 0);
        for (slxText *t : parti) QCOMPARE(nullToCur(t->value()), ::Currency());
        QCOMPARE(nullToCur(q->value()), ::Currency::fromInt(2));
        QCOMPARE(q->Text(), QStringLiteral("2,000"));
        QCOMPARE(k->Value(), 2);
        QCOMPARE(k->Text(), QStringLiteral("t"));
        QVERIFY(w->btnSalva->isEnabled());
        if (!qEnvironmentVariableIsEmpty("QUB_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("QUB_SCREENSHOTS") +
                           QStringLiteral("/%1_%2_italia.png").arg(famiglia, salvato ? "salvato" : "nuovo"));
        // A saved module keeps the code it is stored under; a new one's code goes, to be
        // typed and looked up again (the name the user typed stays).
        QCOMPARE(cp->sltCodFisc->Text(), salvato ? QStringLiteral("01234567897") : QString());
        QCOMPARE(cp->codFiscMostrato, salvato ? QStringLiteral("01234567897") : QString());
        QCOMPARE(nullToStr(cp->sltNome->value()), salvato ? QStringLiteral("ACME SRL") : QStringLiteral("BETA SRL"));
        if (!salvato) {
            chiudi(w);
            return;
        }

        // The Italian site typed again and the module saved: the quantity in tonnes.
        scriviNelBox(cp->cmbCom, QStringLiteral("MILANO"));
        scrivi(cp->sltVia, QStringLiteral("VIA DANTE"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        pompa();
        QVERIFY2(m.boxes().isEmpty(), qPrintable(m.lastText()));
        QVERIFY(!w->btnSalva->isEnabled());
        const ModuleDescriptor &d = w->descrittore();
        const QString sql = QStringLiteral("SELECT %3 FROM %1 WHERE %2 = ?").arg(d.tabella, d.chiave);
        auto colonna = [&](const QString &c) { return sheettest::scalar(db_, sql.arg(c), {Value(id)}); };
        QCOMPARE(colonna("qtaMod").toDouble(), 2.0);
        QCOMPARE(colonna("umiMod").toLong(), 2);
        QCOMPARE(colonna("nazID").toLong(), 0);
        QVERIFY(colonna("comIstat").toLong() != 0);
        chiudi(w);
    }
};

QTEST_MAIN(tst_latiquantita)
#include "tst_latiquantita.moc"
