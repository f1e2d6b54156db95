// The packaging modules RT-, DR-, TE- and MG-IMB: the vehicle module windows on the
// packaging tables (ModImb, RecModImb, RecImb, catalogue 31) with their own parts:
// RT's items per code and group, DR's aluminium box, TE as the vehicle carriers.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "modImbTest.h"
#include "modImb.h"
#include "bandaCodici.h"
#include "codiciModulo.h"
#include "counterpart.h"
#include "comboKgt.h"
#include "comboCom.h"
#include "hNav.h"
#include "mgBody.h"
#include "mgRecords.h"
#include "modFunz.h"
#include "modMain.h"
#include "msgservice.h"
#include "recordset.h"
#include "dbClass.h"
#include "sheetDock.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxButton.h"
#include "sezImb.h"
#include "mainForm.h"

using namespace modimbtest;

class tst_modimb : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa_ = 0;
    int si_ = 0;

    qint64 n(const QString &sql, const QList<Value> &p = {}) { return scalar(db_, sql, p).toLong(); }
    template <class W> W *avvia(W *w)
    {
        w->resize(1000, 640);
        w->show();
        w->avviaConCodici();
        return w;
    }
    static QList<int> immagini(bandaCodici *b)
    {
        QList<int> out;
        for (const auto &v : b->voci()) out << v.immagine;
        return out;
    }
    static QStringList codici(bandaCodici *b)
    {
        QStringList out;
        for (int i = 0; i < b->cmbRif->count(); ++i) out << b->cmbRif->itemText(i);
        return out;
    }
    static void scegli(bandaCodici *b, const QString &chiave)
    {
        const int i = b->cmbRif->findData(chiave);
        QVERIFY(i >= 0);
        b->cmbRif->setCurrentIndex(i);
        emit b->cmbRif->activated(i);
    }
    static void chiudi(moduleFrame *w)
    {
        w->azzeraModifica();
        w->close();
        delete w;
    }
    void riga(const char *codice, int posizione, int allAcc, qint64 qtaRaw)
    {
        exec(db_, "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, ?, ?, ?, ?, 1)",
             {Value(si_), Value(QString::fromLatin1(codice)), Value(posizione), Value(allAcc), Value(qtaRaw)});
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        sa_ = addDeclaration(db_);
        QVERIFY(start(dir_.path(), db_, sa_));
        si_ = addSheet(db_, sa_);
        // 150101 in both received groups, 150102 received (0 Kg), 150104 twice in group 3
        // (aluminium and steel), 150106 produced.
        riga("150101", 1, 0, 10000);
        riga("150101", 2, 0, 20000);
        riga("150102", 1, 0, 0);
        riga("150104", 3, 1, 50000);
        riga("150104", 3, 0, 30000);
        riga("150106", 4, 0, 10000);
        idScheda = si_;
        tipoScheda = 0;
    }
    void cleanupTestCase() { tearDown(); }
    void init()
    {
        bandaCodici::dimenticaChiavi();
        exec(db_, "DELETE FROM ModImb");
        idScheda = si_;
    }

    void registrazione()
    {
        for (int code : {41, 42, 43, 44}) QVERIFY(sheetDock::modulo(QStringLiteral("IMB"), code));
        QCOMPARE(moduliImballaggi::finestre.rt().titoloLista, QStringLiteral("Lista dei moduli RT-IMB"));
    }

    // RT-IMB: one item per code and group, the group in the modules' filter and in
    // mbFlag; a fiscal code under each group without the duplicate question; orphans
    // (also a group other than 1 and 2) last with 21.
    void rtGruppi()
    {
        exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod, mbFlag, ragSoc, nazID, qtaMod) VALUES (?, '150106', 1, 1, 'ORFANO', 250, 10000)",
             {Value(si_)});
        exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod, mbFlag, ragSoc, nazID, qtaMod) VALUES (?, '150102', 1, 7, 'STRANO', 250, 10000)",
             {Value(si_)});
        auto *w = avvia(moduliImballaggi::finestre.nuovoRT(nullptr));
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo RT-IMB - Rifiuti da imballaggi ricevuti da terzi"));
        QCOMPARE(codici(w->banda), (QStringList{"150101 da sup. pubblica", "150101 da sup. privata", "150102 da sup. pubblica",
                                                "150102 da sup. privata", "150106 da sup. pubblica"}));
        QCOMPARE(immagini(w->banda), (QList<int>{0, 0, 0, 21, 21}));
        QCOMPARE(w->banda->voci().at(3).chiave(), QStringLiteral("K7150102"));
        QCOMPARE(w->banda->voci().at(3).descrizione, codicimod::testoNonTrovato);
        QVERIFY(w->cp->optPrivati == nullptr);
        QVERIFY(w->sllSoggetto == nullptr);
        // The odd group lists its own module.
        scegli(w->banda, QStringLiteral("K7150102"));
        QCOMPARE(w->nav->Max(), 1);
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("STRANO"));
        // A module under the private surface: mbFlag 2, kept by a later save.
        scegli(w->banda, QStringLiteral("K2150101"));
        QCOMPARE(w->banda->gruppo(), 2);
        QCOMPARE(w->idModulo(), 0);
        ScriptedMessages msg;
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        w->cp->sltNome->setValue(Value(QStringLiteral("DITTA")));
        w->cp->cmbCom->letValue(Value(58), Value(91));
        w->cp->sltVia->setValue(Value(QStringLiteral("VIA ROMA")));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(3)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb WHERE tipoMod = 1 AND rifCod = '150101' AND mbFlag = 2 AND codFisc = '01234567897'"), 1);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(4)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb WHERE tipoMod = 1 AND rifCod = '150101' AND mbFlag = 2 AND qtaMod = 40000"), 1);
        // The same fiscal code under the public surface: no duplicate question.
        scegli(w->banda, QStringLiteral("K1150101"));
        QCOMPARE(w->idModulo(), 0);
        const auto prima = msg.boxes().size();
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(msg.boxes().size(), prima);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->cp->codFiscMostrato, QStringLiteral("01234567897"));
        // The register filled the rest.
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("DITTA"));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(1)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb WHERE tipoMod = 1 AND rifCod = '150101' AND mbFlag = 1"), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM Ditte WHERE codFisc = '01234567897'"), 1);
        chiudi(w);
    }

    // TE-IMB: the list, the lenient fiscal code, the quantity required, a code not in
    // the list starting over at 0 "Kg", the register row added once, the renumbering.
    void teCarrier()
    {
        bandaCodici::chiave(QStringLiteral("TE-IMB")) = QStringLiteral("K150101");
        auto *w = avvia(moduliImballaggi::finestre.nuovoTE(nullptr));
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo TE-IMB - Rifiuti di imballaggio trasportati da terzi"));
        QStringList titoli;
        for (int v = 0; v < w->lv->header()->count(); ++v) titoli << w->lv->headerItem()->text(w->lv->header()->logicalIndex(v));
        QCOMPARE(titoli, (QStringList{"N°", "Codice fiscale", "Ragione sociale"}));
        QCOMPARE(w->lv->topLevelItemCount(), 1);
        QCOMPARE(w->lv->topLevelItem(0)->text(0), QStringLiteral("[Nuovo]"));
        QCOMPARE(w->lv->topLevelItem(0)->text(2), QStringLiteral("*"));
        ScriptedMessages msg;
        // A form the lenient test does not know: the question; No refuses.
        msg.answer(vbNo);
        digita(w->cp->sltCodFisc, QStringLiteral("ABC"));
        QCOMPARE(msg.lastText(), QStringLiteral("Attenzione, codice fiscale formalmente errato,\r\nconfermi codice digiato?"));
        QVERIFY(w->cp->codFiscMostrato.isEmpty());
        // Quantity and unit typed before the first code stay: the code starts this carrier.
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(9)));
        w->qta.campi.front().kgt->setValue(Value(2));
        digita(w->cp->sltCodFisc, QStringLiteral("RSSMRA80A01H501Z"));
        QCOMPARE(w->cp->codFiscMostrato, QStringLiteral("RSSMRA80A01H501Z"));
        QCOMPARE(nullToCur(w->qta.campi.front().slt->value()), ::Currency::fromInt(9));
        QCOMPARE(w->qta.campi.front().kgt->Value(), 2);
        QVERIFY(w->modificato());
        w->qta.campi.front().slt->setValue(Value(::Currency()));
        w->cp->sltNome->setValue(Value(QStringLiteral("BIANCHI")));
        QVERIFY(!w->salvaModulo());
        QCOMPARE(msg.lastText(), controparte::msgQuantitaRichiesta);
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(2)));
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM Ditte WHERE codFisc = 'RSSMRA80A01H501Z'"), 1);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(3)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM Ditte WHERE codFisc = 'RSSMRA80A01H501Z'"), 1);
        // The just-saved carrier's code is closed, with the register's button: a correction
        // is "Elimina modulo" and a new carrier.
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        QVERIFY(!w->cp->btnDitte->isEnabled());
        QCOMPARE(w->cp->sltCodFisc->Text(), QStringLiteral("RSSMRA80A01H501Z"));
        w->close();
        delete w;

        // Three carriers: deleting the second renumbers the third.
        exec(db_, "DELETE FROM ModImb");
        for (const char *r : {"ALFA", "BETA", "GAMMA"})
            exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod, codFisc, ragSoc, qtaMod) VALUES (?, '150101', 3, ?, ?, 10000)",
                 {Value(si_), Value(QString::fromLatin1(r)), Value(QString::fromLatin1(r))});
        w = avvia(moduliImballaggi::finestre.nuovoTE(nullptr));
        QCOMPARE(w->lv->topLevelItemCount(), 4);
        w->mostraElemento(w->lv->topLevelItem(1));
        msg.answer(vbYes);
        w->eliminaModulo();
        QVERIFY(msg.lastText().startsWith(QStringLiteral("Elimino modulo selezionato")));
        QCOMPARE(w->lv->topLevelItemCount(), 3);
        QCOMPARE(w->lv->topLevelItem(1)->text(1), QStringLiteral("GAMMA"));
        QCOMPARE(w->lv->topLevelItem(1)->text(2), QStringLiteral("2"));
        // A code listed only through "Tutti i CER": its first carrier gets 21.
        w->banda->chkAll->click();
        QVERIFY(codici(w->banda).contains(QStringLiteral("150102")));
        const int i = w->banda->cmbRif->findData(QStringLiteral("K150104"));
        QVERIFY(i >= 0);
        exec(db_, "DELETE FROM RecImb WHERE rifCod = '150102'");
        scegli(w->banda, QStringLiteral("K150102"));
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        w->cp->sltNome->setValue(Value(QStringLiteral("DITTA")));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(1)));
        QVERIFY(w->salvaModulo());
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immagineMancante));
        riga("150102", 1, 0, 0);
        chiudi(w);
    }

    // DR-IMB: the aluminium box only for 150104, stored in mbFlag; a stored 1 on another
    // code survives; "Nuovo modulo" clears it unmarked; 150104 listed once; marks by rows.
    void drAlluminio()
    {
        exec(db_, "INSERT INTO ModImb (siID, rifCod, tipoMod, mbFlag, ragSoc, nazID, qtaMod) VALUES (?, '150102', 2, 1, 'IMPORT', 250, 10000)",
             {Value(si_)});
        auto *w = avvia(moduliImballaggi::finestre.nuovoDR(nullptr));
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo DR-IMB - Rifiuti da imballaggi conferiti a terzi"));
        QCOMPARE(codici(w->banda), (QStringList{"150101", "150102", "150104", "150106"}));
        // 150102's rows sum to 0: still 20.
        QCOMPARE(immagini(w->banda), (QList<int>{0, 20, 0, 0}));
        QCOMPARE(w->banda->codice(), QStringLiteral("150101"));
        QVERIFY(!w->Alluminio->isVisible());
        // The stored 1 of another code survives a save.
        scegli(w->banda, QStringLiteral("K150102"));
        QVERIFY(!w->Alluminio->isVisible());
        QVERIFY(w->Alluminio->isChecked());
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(2)));
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb WHERE rifCod = '150102' AND mbFlag = 1 AND qtaMod = 20000"), 1);
        // 150104: the box; ticking it marks the module changed.
        scegli(w->banda, QStringLiteral("K150104"));
        QVERIFY(w->Alluminio->isVisible());
        w->cp->optEstero->click();
        w->cp->sltNome->setValue(Value(QStringLiteral("SOCIETE")));
        w->cp->cmbNaz->setValue(Value(250));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(5)));
        QVERIFY(w->salvaModulo());
        QVERIFY(!w->modificato());
        w->Alluminio->click();
        QVERIFY(w->modificato());
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb WHERE rifCod = '150104' AND tipoMod = 2 AND mbFlag = 1"), 1);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        // "Nuovo modulo": cleared, not changed.
        w->comandoNuovo();
        QVERIFY(!w->Alluminio->isChecked());
        QVERIFY(!w->modificato());
        chiudi(w);
    }

    // MG-IMB: formAttivo as the sheet set it; 150104 once; Enter in the last unit box
    // moves on to the save button the user sees, the stock typed taken in, and Enter there
    // saves it; the delete question; "Tutti i CER" lists the packaging codes.
    void mgModulo()
    {
        formAttivo = 44;
        bandaCodici::chiave(QStringLiteral("MG-IMB")) = QStringLiteral("K150104");
        auto *w = avvia(moduliImballaggi::finestre.nuovoMG(nullptr));
        QCOMPARE(formAttivo, 44);
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo MG-IMB - Modulo Gestione Rifiuti di Imballagio"));
        QCOMPARE(codici(w->banda), (QStringList{"150101", "150102", "150104", "150106"}));
        QCOMPARE(w->banda->codice(), QStringLiteral("150104"));
        mgValori v = w->body->vuoti();
        v.qtaSmalt = ::Currency::fromInt(2);
        w->body->imposta(v);
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb WHERE tipoMod = 4 AND rifCod = '150104' AND qtaSmalt = 20000"), 1);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        // The stock to disposal typed, Tab to its unit, Enter there.
        w->body->selezionaTab(3);
        digita(w->body->slt[3], QStringLiteral("7"));
        QTRY_VERIFY(w->body->kgt[3]->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(w->btnSalva->hasFocus());
        QVERIFY(w->btnSalva->isVisible() && w->btnSalva->isEnabled());
        QTest::keyClick(w->btnSalva, Qt::Key_Return);
        QTRY_COMPARE(n("SELECT COUNT(*) FROM ModImb WHERE tipoMod = 4 AND rifCod = '150104' AND qtaSmalt = 70000"), qint64(1));
        QVERIFY(msg.boxes().isEmpty());
        msg.answer(vbYes);
        w->eliminaModulo();
        QVERIFY(msg.lastText().startsWith(QStringLiteral("Elimino modulo MG-IMB")));
        QCOMPARE(n("SELECT COUNT(*) FROM ModImb"), 0);
        w->banda->chkAll->click();
        QCOMPARE(codici(w->banda), (QStringList{"150101", "150102", "150104", "150106"}));
        QCOMPARE(formAttivo, 44);
        w->close();
        delete w;
        QCOMPARE(formAttivo, 0);
    }

    // From the packaging sheet: each module button docks its window with formAttivo
    // 41 to 44 (MG-IMB keeps it), on the sheet's siID; closing sets 0.
    void dalFoglio()
    {
        sezImb *s = sezImb::apri();
        QVERIFY(s);
        if (s->siID() == 0) {
            s->segnaModifica();
            QVERIFY(!s->salvaScheda());
        }
        QVERIFY(s->siID() != 0);
        for (int b = 3; b <= 6; ++b) {
            QVERIFY(s->apriModulo(b));
            QCOMPARE(idScheda, int(s->siID()));
            QCOMPARE(formAttivo, 38 + b);
            modCodice *w = nullptr;
            for (modCodice *m : mainForm::instance()->findChildren<modCodice *>())
                if (m->isVisible()) w = m;
            QVERIFY(w);
            QVERIFY(w->descrittore().nome.endsWith(QLatin1String("-IMB")));
            QVERIFY(w->chiudi());
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(formAttivo, 0);
            QCoreApplication::processEvents();
        }
        ScriptedMessages msg;
        msg.answer(vbNo);
        s->form()->closeFromCode();
        QCoreApplication::processEvents();
        idScheda = si_;
    }

    // The four modules docked below the packaging sheet, on a screen of 1366 x 768 as
    // the user has it: each body shows every field without scrolling, and the code box
    // shows the code chosen in one column with its tick, its exclamation mark or no mark.
    void aspetto()
    {
        mainForm *m = mainForm::instance();
        m->show();
        schermo(QSize(1366, 768));
        sezImb *s = sezImb::apri();
        QVERIFY(s);
        QCOMPARE(s->siID(), qint64(si_));
        for (int b = 3; b <= 6; ++b) {
            QVERIFY(s->apriModulo(b));
            modCodice *w = nullptr;
            for (modCodice *x : m->findChildren<modCodice *>())
                if (x->isVisible()) w = x;
            QVERIFY(w);
            QCoreApplication::processEvents();
            aspettoModulo(w, w->banda->cmbRif);
            if (QTest::currentTestFailed()) return;
            QVERIFY(w->chiudi());
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ScriptedMessages msg;
        msg.answer(vbNo);
        s->form()->closeFromCode();
        QCoreApplication::processEvents();
        idScheda = si_;
    }
};

QTEST_MAIN(tst_modimb)
#include "tst_modimb.moc"
