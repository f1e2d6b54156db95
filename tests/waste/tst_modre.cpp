// Module RE of the waste sheet: the list with "[Nuovo]", the activities, the duplicate
// key, the required municipality and quantity, a municipality missing from the
// reference tables, delete and renumbering; what is typed with Tab after the
// municipality, and the window's Tab order.
#include <QtTest>
#include <QCheckBox>
#include <QTreeWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include "modTest.h"
#include "modRE.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"

using namespace modtest;

class TestModRE : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0, rif_ = 0;

    void prepara()
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        rif_ = addSheet(db_, sa1_, QStringLiteral("170504"));
    }
    bool parti() { return start(dir_.path(), db_, sa1_, rif_, QStringLiteral("170504")); }
    // The program started on a sheet without RE modules, the window shown on "[Nuovo]".
    RE_SP *apriRE()
    {
        prepara();
        if (!parti()) return nullptr;
        auto *w = apri<RE_SP>();
        mostra(w);
        return w;
    }
    int moduli() { return conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE rifID = ? AND tipoMod = 5"), {Value(rif_)}); }
    int addRE(int prv, int com, int att, int qta = 10)
    {
        return addModulo(db_, rif_, 5, {{"prvIstat", Value(prv)}, {"comIstat", Value(com)}, {"Privati", Value(att)},
                                        {"qtaMod", Value(::Currency::fromInt(qta))}, {"umiMod", Value(1)}});
    }
    static QStringList colonna(QTreeWidget *lv, int c)
    {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(c);
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void attivita_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("testo");
        QTest::newRow("4") << 4 << "Bonifica amianto";
        QTest::newRow("2") << 2 << "Manutenzioni";
        QTest::newRow("5") << 5 << "Assistenza sanitaria";
        QTest::newRow("6") << 6 << "Cantieri temporanei e mobili";
        QTest::newRow("0") << 0 << " ";
        QTest::newRow("3") << 3 << " ";
    }
    void attivita()
    {
        QFETCH(int, codice);
        QFETCH(QString, testo);
        QCOMPARE(RE_SP::descAttivita(codice), testo);
    }

    void apreSuNuovo()
    {
        prepara();
        QVERIFY(parti());
        auto *w = apri<RE_SP>();
        QCOMPARE(colonna(w->lv, 0), QStringList{"[Nuovo]"});
        QCOMPARE(w->cmbComune->Value(), 0);
        QVERIFY(!w->chk[0]->isChecked() && !w->chk[1]->isChecked() && !w->chk[2]->isChecked() && !w->chk[3]->isChecked());
        QCOMPARE(nullToCur(w->qta.campi[0].slt->value()), ::Currency());
        QCOMPARE(w->qta.campi[0].kgt->Value(), 1);
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo RE - Rifiuti prodotti fuori dall'unità locale"));
    }

    void salvaManutenzioni()
    {
        prepara();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RE_SP>();
        mostra(w);
        // Without a municipality.
        w->qta.campi[0].slt->setValue(Value(5));
        w->segnaModifica();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, comune di provenienza del rifiuto richiesto."));
        digitaComune(w->cmbComune, QStringLiteral("BARI"));
        QCOMPARE(w->sltProvincia->Text(), QStringLiteral("BARI"));
        // Ticking a box clears the others.
        w->chk[0]->click();
        w->chk[1]->click();
        QVERIFY(!w->chk[0]->isChecked() && w->chk[1]->isChecked());
        QVERIFY(w->salvaModulo());
        QCOMPARE(scalar(db_, "SELECT Privati || '|' || prvIstat || '|' || comIstat || '|' || qtaMod FROM ModRif").toString(),
                 QStringLiteral("2|72|6|50000"));
        QCOMPARE(colonna(w->lv, 3).first(), QStringLiteral("Manutenzioni"));
        QCOMPARE(colonna(w->lv, 0), (QStringList{"BARI", "[Nuovo]"}));
        QCOMPARE(colonna(w->lv, 2), (QStringList{"1", "*"}));
        // Only the quantity changed: no collision with its own item.
        digita(w->qta.campi[0].slt, QStringLiteral("7"));
        QVERIFY(w->salvaModulo());
    }

    void duplicatoEQuantita()
    {
        prepara();
        addRE(72, 6, 2);
        addRE(72, 6, 0);
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RE_SP>();
        mostra(w);
        digitaComune(w->cmbComune, QStringLiteral("BARI"));
        digita(w->qta.campi[0].slt, QStringLiteral("3"));
        // The same municipality with no activity ("none" counts too).
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, comune ed attività già presente nella lista"));
        w->chk[1]->click();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, comune ed attività già presente nella lista"));
        w->chk[2]->click();
        w->qta.campi[0].slt->setValue(Value(0));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, quantità richiesta."));
        w->qta.campi[0].slt->setValue(Value(3));
        QVERIFY(w->salvaModulo());
        QCOMPARE(moduli(), 3);
    }

    void comuneMancanteElencato()
    {
        prepara();
        addRE(72, 6, 0);
        const int orfano = addRE(999, 1, 4);
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RE_SP>();
        mostra(w);
        QCOMPARE(colonna(w->lv, 0), (QStringList{"BARI", "", "[Nuovo]"}));
        QCOMPARE(colonna(w->lv, 2), (QStringList{"1", "2", "*"}));
        QCOMPARE(colonna(w->lv, 3).at(1), QStringLiteral("Bonifica amianto"));
        // It can be shown and deleted.
        QVERIFY(w->mostraElemento(w->elementoDi(orfano)));
        QCOMPARE(w->idModulo(), orfano);
        sm.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(messaggi().last(), QStringLiteral("Elimino modulo selezionato\nsei sicuro?"));
        QCOMPARE(moduli(), 1);
        QCOMPARE(colonna(w->lv, 0), (QStringList{"BARI", "[Nuovo]"}));
    }

    void duplicatoTrovaComuneMancante()
    {
        prepara();
        addRE(999, 1, 4);
        QVERIFY(parti());
        auto *w = apri<RE_SP>();
        QCOMPARE(w->lv->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), RE_SP::chiaveDuplicato(999, 1, 4));
    }

    // Two modules of a place the list lacks (999/1, held as read by the box): the same
    // activity is a duplicate for the save of either, as the list names them; another
    // activity saves, the place as stored.
    void duplicatoConComuneTenuto()
    {
        prepara();
        addRE(999, 1, 4);
        const int secondo = addRE(999, 1, 2);
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RE_SP>();
        mostra(w);
        QVERIFY(w->mostraElemento(w->elementoDi(secondo)));
        QVERIFY(w->cmbComune->luogoTenuto());
        QTest::mouseClick(w->chk[0], Qt::LeftButton, {}, QPoint(8, w->chk[0]->height() / 2));
        QVERIFY(w->chk[0]->isChecked() && !w->chk[1]->isChecked());
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, comune ed attività già presente nella lista"));
        QTest::mouseClick(w->chk[2], Qt::LeftButton, {}, QPoint(8, w->chk[2]->height() / 2));
        QVERIFY(w->chk[2]->isChecked() && !w->chk[0]->isChecked());
        QVERIFY(w->salvaModulo());
        QCOMPARE(conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE mrID = ? AND prvIstat = 999 AND comIstat = 1 AND Privati = 5"),
                       {Value(secondo)}),
                 1);
    }

    void eliminaERinumera()
    {
        prepara();
        addRE(72, 6, 0);
        const int b = addRE(58, 91, 0);
        addRE(15, 146, 0);
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<RE_SP>();
        QVERIFY(w->mostraElemento(w->elementoDi(b)));
        sm.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(colonna(w->lv, 0), (QStringList{"BARI", "MILANO", "[Nuovo]"}));
        QCOMPARE(colonna(w->lv, 2), (QStringList{"1", "2", "*"}));
        QCOMPARE(w->lv->currentItem()->text(0), QStringLiteral("MILANO"));
    }

    // A municipality typed that begins several names ("AGG": AGGIUS of two provinces),
    // not picked from the list, then Esc and Sì: the save cannot go on and says why; the
    // window stays, nothing stored, and the list of the names opens for the pick once the
    // box has gone.
    void comuneDaScegliereAlSi()
    {
        QPointer<RE_SP> w = apriRE();
        QVERIFY(w);
        ScriptedMessages sm;
        QLineEdit *testo = w->cmbComune->comboBox()->lineEdit();
        QTest::mouseClick(testo, Qt::LeftButton);
        pump();
        QTest::keyClicks(testo, QStringLiteral("AGG"));
        pump();
        sm.answer(vbYes).answer(vbOK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pump();
        QCOMPARE(messaggi(), (QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"), comboCom::msgPiuComuni}));
        QVERIFY(w);
        QCOMPARE(moduli(), 0);
        QTRY_VERIFY(w->cmbComune->comboBox()->view()->isVisible());
        QCOMPARE(w->cmbComune->comboBox()->count(), 2);
    }

    // The municipality typed and left with Tab as a user does, each key to the control
    // holding the focus: "Provincia di:" beside it is filled by it and takes no key, so
    // Tab passes over it to the first activity (Space ticks it) and on to the quantity;
    // all stored as typed. Then Tab from the municipality round the whole window never
    // stops in a box that takes no key.
    void digitatoDopoComune()
    {
        QPointer<RE_SP> w = apriRE();
        QVERIFY(w);
        ScriptedMessages sm;
        auto batti = [](const QString &testo) {
            for (QChar c : testo) {
                QWidget *f = QApplication::focusWidget();
                QVERIFY(f);
                if (c == QLatin1Char('\t')) QTest::keyClick(f, Qt::Key_Tab);
                else QTest::keyClick(f, c.toLatin1());
                pump();
            }
        };
        QLineEdit *comune = w->cmbComune->comboBox()->lineEdit();
        QTest::mouseClick(comune, Qt::LeftButton, {}, QPoint(8, comune->height() / 2));
        pump();
        QVERIFY(w->cmbComune->isAncestorOf(QApplication::focusWidget()));
        batti(QStringLiteral("BARI\t"));
        QCOMPARE(w->sltProvincia->Text(), QStringLiteral("BARI"));
        QCOMPARE(QApplication::focusWidget(), w->chk[0]);
        batti(QStringLiteral(" \t\t\t\t5\t"));
        QVERIFY(sm.boxes().isEmpty());
        QVERIFY(w->chk[0]->isChecked());
        QCOMPARE(nullToCur(w->qta.campi[0].slt->value()), ::Currency::fromInt(5));
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        pump();
        QVERIFY(sm.boxes().isEmpty());
        QCOMPARE(scalar(db_, "SELECT Privati || '|' || prvIstat || '|' || comIstat || '|' || qtaMod FROM ModRif").toString(),
                 QStringLiteral("4|72|6|50000"));

        QVERIFY(w->idModulo() != 0);
        QTest::mouseClick(comune, Qt::LeftButton, {}, QPoint(8, comune->height() / 2));
        pump();
        QWidget *primo = QApplication::focusWidget();
        QWidget *f = primo;
        for (int passo = 0; passo < 60; ++passo) {
            QVERIFY(f && w->isAncestorOf(f));
            auto *t = qobject_cast<slxText *>(f->parentWidget());
            if (t && t->Locked()) QFAIL(qPrintable(QStringLiteral("Tab stops in ") + t->objectName()));
            QTest::keyClick(f, Qt::Key_Tab);
            pump();
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            f = QApplication::focusWidget();
            if (f == primo) break;
        }
        QCOMPARE(f, primo);
    }

    void chiusuraConComuneMancante()
    {
        ScriptedMessages sm;
        auto *w = apriRE();
        QVERIFY(w);
        QPointer<RE_SP> p(w);
        w->chk[3]->click();
        QVERIFY(w->btnSalva->isEnabled());
        sm.answer(vbYes);
        QVERIFY(!w->chiudi());
        QVERIFY(p);
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, comune di provenienza del rifiuto richiesto."));
    }
};

QTEST_MAIN(TestModRE)
#include "tst_modre.moc"
