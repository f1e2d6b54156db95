// The RAEE modules RT-, DR-, TE- and MG-RAEE: the vehicle module windows on the RAEE
// tables (ModRaee, RecModRaee, RecRaee) with the RAEE code-list rules and their own
// parts: RT's subjects, TE's carriers at quantity 0, MG's formAttivo.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "modRaeeTest.h"
#include "modRaee.h"
#include "bandaCodici.h"
#include "codiciModulo.h"
#include "counterpart.h"
#include "comboKgt.h"
#include "gridCells.h"
#include "hNav.h"
#include "mgRecords.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "recordset.h"
#include "dbClass.h"
#include "sheetDock.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxButton.h"
#include "raeeScheda.h"
#include "mainForm.h"

using namespace modraeetest;

class tst_modraee : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa_ = 0;
    int tra_ = 0;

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
    static void chiudi(moduleFrame *w)
    {
        w->azzeraModifica();
        w->close();
        delete w;
    }
    void riga(int sr, const char *codice, int posizione, qint64 qtaRaw)
    {
        exec(db_, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, ?, ?, ?, 1)",
             {Value(sr), Value(QString::fromLatin1(codice)), Value(posizione), Value(qtaRaw)});
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        sa_ = addDeclaration(db_);
        QVERIFY(start(dir_.path(), db_, sa_));
        tra_ = addSheet(db_, sa_, 1, 1);
        // Received 160211 (10 Kg) and 160213 (0 Kg), 200135 in both received groups,
        // 160214 produced only.
        riga(tra_, "160211", 1, 100000);
        riga(tra_, "160213", 1, 0);
        riga(tra_, "200135", 1, 50000);
        riga(tra_, "200135", 2, 50000);
        riga(tra_, "160214", 3, 70000);
        idScheda = tra_;
        tipoScheda = 21;
    }
    void cleanupTestCase() { tearDown(); }
    void init()
    {
        bandaCodici::dimenticaChiavi();
        exec(db_, "DELETE FROM ModRaee");
        idScheda = tra_;
        tipoScheda = 21;
    }

    // The openers registered with the dock, one per module button.
    void registrazione()
    {
        for (int code : {31, 32, 33, 34}) QVERIFY(sheetDock::modulo(QStringLiteral("RAEE"), code));
        QVERIFY(!sheetDock::modulo(QStringLiteral("RAEE"), 35));
    }

    // The code lists: the sheet's codes, the RAEE marks (20 only for a non-zero sum), an
    // orphan; "Tutti i CER" adds the list of the sheet's kind that the catalogue holds.
    void listaCodici()
    {
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, codFisc, ragSoc) VALUES (?, '160211', 3, 'A', 'UNO')", {Value(tra_)});
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, codFisc, ragSoc) VALUES (?, '160213', 3, 'B', 'DUE')", {Value(tra_)});
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, codFisc, ragSoc) VALUES (?, '200123', 3, 'C', 'TRE')", {Value(tra_)});
        auto *w = avvia(moduliRaee::finestre.nuovoTE(nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("Modulo TE-RAEE"));
        QCOMPARE(w->sllTitolo->Caption(),
                 QStringLiteral("Modulo TE-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche trasportati da terzi"));
        QCOMPARE(codici(w->banda), (QStringList{"160211", "160213", "160214", "200123", "200135"}));
        // 160213 sums to 0: 21 like the orphan 200123.
        QCOMPARE(immagini(w->banda), (QList<int>{20, 21, 0, 21, 0}));
        QCOMPARE(w->lv->topLevelItemCount(), 2);
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("UNO"));
        w->banda->chkAll->click();
        QCOMPARE(codici(w->banda), (QStringList{"160211", "160213", "160214", "200123", "200135"}));
        // CR's list instead.
        tipoScheda = 22;
        w->banda->chkAll->click();
        w->banda->chkAll->click();
        QVERIFY(codici(w->banda).contains(QStringLiteral("200136")));
        QCOMPARE(w->banda->codice(), QStringLiteral("160211"));
        chiudi(w);
    }

    // TE-RAEE: a carrier with quantity 0 is stored; the first carrier marks the code by
    // the first sheet row's quantity; a unit change alone marks the carrier changed; a
    // typed code not in the list keeps the quantity and unit typed.
    void teCarrier()
    {
        bandaCodici::chiave(QStringLiteral("TE-RAEE")) = QStringLiteral("K160213");
        auto *w = avvia(moduliRaee::finestre.nuovoTE(nullptr));
        QCOMPARE(w->banda->codice(), QStringLiteral("160213"));
        QCOMPARE(w->idModulo(), 0);
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(4)));
        w->qta.campi.front().kgt->setValue(Value(2));
        QVERIFY(w->cp->sltCodFisc->isEnabled());
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(w->cp->codFiscMostrato, QStringLiteral("01234567897"));
        QCOMPARE(nullToCur(w->qta.campi.front().slt->value()), ::Currency::fromInt(4));
        QCOMPARE(w->qta.campi.front().kgt->Value(), 2);
        w->cp->sltNome->setValue(Value(QStringLiteral("VETTORE")));
        w->qta.campi.front().slt->setValue(Value(0));
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE srID = ? AND tipoMod = 3 AND rifCod = '160213' AND codFisc = '01234567897' "
                   "AND qtaMod = 0",
                   {Value(tra_)}),
                 1);
        // The code's first sheet row has quantity 0.
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immagineMancante));
        QCOMPARE(w->lv->topLevelItemCount(), 2);
        // The unit alone.
        QVERIFY(!w->modificato());
        comboKgt *k = w->qta.campi.front().kgt;
        // The unit the box had when it got the focus, then another one chosen in the box (a
        // unit the window writes itself is no change).
        k->setBoundValue(k->boundValue());
        k->comboBox()->setCurrentIndex(k->Value() == 1 ? 1 : 0);
        bool cancel = false;
        w->form()->validate(k, cancel);
        QVERIFY(w->modificato());
        w->azzeraModifica();
        // A code with a positive first row: 20.
        const int i = w->banda->cmbRif->findData(QStringLiteral("K160211"));
        w->banda->cmbRif->setCurrentIndex(i);
        emit w->banda->cmbRif->activated(i);
        QCOMPARE(w->lv->topLevelItemCount(), 1);
        digita(w->cp->sltCodFisc, QStringLiteral("RSSMRA80A01H501U"));
        w->cp->sltNome->setValue(Value(QStringLiteral("ROSSI")));
        QVERIFY(w->salvaModulo());
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        chiudi(w);
    }

    // MG-RAEE: formAttivo 34 while open; the landfill and the "at least one quantity"
    // checks; stock alone is stored with the landfill units in tonnes; the delete.
    void mgModulo()
    {
        formAttivo = 0;
        bandaCodici::chiave(QStringLiteral("MG-RAEE")) = QStringLiteral("K160211");
        auto *w = avvia(moduliRaee::finestre.nuovoMG(nullptr));
        QCOMPARE(formAttivo, 34);
        QCOMPARE(w->sllTitolo->Caption(), QStringLiteral("Modulo MG-RAEE - Gestione rifiuti di apparecchiature elettriche ed elettroniche"));
        QCOMPARE(w->banda->codice(), QStringLiteral("160211"));
        ScriptedMessages msg;
        w->segnaModifica();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(msg.lastText(), QStringLiteral("Attenzione,\rinserire almeno una quantità."));
        // A landfill quantity without a class: the tab "Smaltimento".
        mgValori v = w->body->vuoti();
        v.qtaDep = ::Currency::fromInt(1);
        w->body->imposta(v);
        w->segnaModifica();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(msg.lastText(),
                 QStringLiteral("Attenzione,\rè stata inserita una quantità in discarica senza indicare la relativa classificazione."));
        QCOMPARE(w->body->pannello(), 1);
        QCOMPARE(w->body->ts->tabText(w->body->ts->currentIndex()), QStringLiteral("Smaltimento"));
        // Stock alone.
        v = w->body->vuoti();
        v.qtaMod = ::Currency::fromInt(10);
        w->body->imposta(v);
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE srID = ? AND tipoMod = 4 AND rifCod = '160211' AND qtaMod = 100000 "
                   "AND umiDep = 2 AND umi191 = 2",
                   {Value(tra_)}),
                 1);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        // Nothing entered on a stored module.
        w->body->imposta(w->body->vuoti());
        w->segnaModifica();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(msg.lastText(), QStringLiteral("Attenzione,\rinserire almeno una quantità o eliminare il modulo."));
        msg.answer(vbYes);
        w->eliminaModulo();
        QVERIFY(msg.lastText().startsWith(QStringLiteral("Elimino modulo MG-RAEE")));
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee"), 0);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immagineNessuna));
        QCOMPARE(formAttivo, 34);
        w->close();
        delete w;
        QCOMPARE(formAttivo, 0);
    }

    // RT-RAEE: only the received codes (a code in both groups once), orphans last with
    // 21 and their text; a private, a firm's and a distributor's module open on 3 of 3.
    void rtListaESoggetti()
    {
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, qtaMod) VALUES (?, '200135', 1, -1, 10000)", {Value(tra_)});
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, codFisc, ragSoc, comIstat, prvIstat, via, qtaMod) "
                  "VALUES (?, '200135', 1, 2, '01234567897', 'DISTRIBUTORE', 91, 58, 'VIA', 10000)",
             {Value(tra_)});
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, codFisc, ragSoc, comIstat, prvIstat, via, qtaMod) "
                  "VALUES (?, '200135', 1, 0, 'RSSMRA80A01H501U', 'IMPRESA', 91, 58, 'VIA', 10000)",
             {Value(tra_)});
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, qtaMod) VALUES (?, '160214', 1, -1, 10000)", {Value(tra_)});
        bandaCodici::chiave(QStringLiteral("RT-RAEE")) = QStringLiteral("K200135");
        auto *w = avvia(moduliRaee::finestre.nuovoRT(nullptr));
        QCOMPARE(codici(w->banda), (QStringList{"160211", "160213", "200135", "160214"}));
        QCOMPARE(immagini(w->banda), (QList<int>{0, 0, 20, 21}));
        QCOMPARE(w->banda->voci().last().descrizione, codicimod::testoNonTrovato);
        QVERIFY(w->banda->chkAll == nullptr);
        QCOMPARE(w->nav->Max(), 3);
        QCOMPARE(w->nav->Value(), 3);
        QCOMPARE(w->nav->labelText(), QStringLiteral("Modulo 3 di 3"));
        QCOMPARE(w->soggetto(), 2);
        QVERIFY(w->optSoggetto[2]->isChecked());
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("DISTRIBUTORE"));
        chiudi(w);
    }

    // RT-RAEE: with only a distributor's module "Privati" starts a private module,
    // stored with Privati -1; a firm's module keeps Privati 0 and a distributor 2.
    void rtPrivati()
    {
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, codFisc, ragSoc, comIstat, prvIstat, via, qtaMod) "
                  "VALUES (?, '160211', 1, 2, '01234567897', 'DISTRIBUTORE', 91, 58, 'VIA', 10000)",
             {Value(tra_)});
        auto *w = avvia(moduliRaee::finestre.nuovoRT(nullptr));
        QCOMPARE(w->banda->codice(), QStringLiteral("160211"));
        QCOMPARE(w->soggetto(), 2);
        QVERIFY(w->idModulo() != 0);
        w->optSoggetto[1]->click();
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->cp->lato(), counterpart::Lato::Privati);
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        // The subject decides: the origins are closed for private persons.
        QVERIFY(!w->cp->optItalia->isEnabled());
        QVERIFY(!w->cp->optEstero->isEnabled());
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(5)));
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE tipoMod = 1 AND rifCod = '160211' AND Privati = -1 AND codFisc IS NULL "
                   "AND ragSoc IS NULL AND qtaMod = 50000"),
                 1);
        QCOMPARE(w->nav->Max(), 2);
        QCOMPARE(w->nav->Value(), 1);
        // The distributor's module is still 2 after a save of its own.
        QVERIFY(w->sposta(3));
        QCOMPARE(w->soggetto(), 2);
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(6)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE tipoMod = 1 AND Privati = 2 AND qtaMod = 60000"), 1);
        // "Privati" with changes pending asks first; Cancel keeps the subject.
        w->segnaModifica();
        msg.answer(vbCancel);
        w->optSoggetto[1]->click();
        QCOMPARE(w->soggetto(), 2);
        QVERIFY(w->optSoggetto[2]->isChecked());
        QVERIFY(w->modificato());
        // No: the private module is shown.
        msg.answer(vbNo);
        w->optSoggetto[1]->click();
        QCOMPARE(w->nav->Value(), 1);
        QCOMPARE(w->soggetto(), 1);
        // "Nuovo modulo" from it: a firm or body in Italy, the origins open.
        w->comandoNuovo();
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->soggetto(), 0);
        QVERIFY(w->optSoggetto[0]->isChecked());
        QCOMPARE(w->cp->lato(), counterpart::Lato::Italia);
        QVERIFY(w->cp->optEstero->isEnabled());
        // A distributor chosen on a new module is stored with Privati 2.
        w->optSoggetto[2]->click();
        QCOMPARE(w->soggetto(), 2);
        QVERIFY(!w->modificato());
        chiudi(w);
    }

    // RT-RAEE checks before saving, in their order, one table.
    void rtControlli_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("paese") << "paese" << controparte::msgPaeseRichiesto;
        QTest::newRow("trattamento") << "trattamento" << controparte::msgTrattamento;
        QTest::newRow("quantita") << "quantita" << controparte::msgQuantitaRichiesta;
        QTest::newRow("cap") << "cap" << msgCapErrato;
        QTest::newRow("regce") << "regce" << controparte::msgRegCEErrato;
    }
    void rtControlli()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        auto *w = avvia(moduliRaee::finestre.nuovoRT(nullptr));
        QCOMPARE(w->idModulo(), 0);
        ScriptedMessages msg;
        if (caso == QLatin1String("cap")) {
            digita(w->cp->sltCap, QStringLiteral("1234"));
            QCOMPARE(msg.lastText(), messaggio);
            chiudi(w);
            return;
        }
        w->cp->optEstero->click();
        QCOMPARE(w->cp->lato(), counterpart::Lato::Estero);
        if (caso == QLatin1String("regce")) {
            digita(w->cp->sltRegCE, QStringLiteral("ZZ99"));
            QCOMPARE(msg.lastText(), messaggio);
            chiudi(w);
            return;
        }
        w->cp->sltNome->setValue(Value(QStringLiteral("SOCIETE")));
        if (caso != QLatin1String("paese")) w->cp->cmbNaz->setValue(Value(250));
        if (caso == QLatin1String("quantita")) w->cp->cmbTra->setCurrentIndex(1);
        w->segnaModifica();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(msg.lastText(), messaggio);
        QVERIFY(w->modificato());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee"), 0);
        // Complete: stored with the treatment's position.
        w->cp->cmbNaz->setValue(Value(250));
        w->cp->cmbTra->setCurrentIndex(2);
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(1)));
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE Privati = 0 AND nazID = 250 AND discDep = 2 AND comIstat = 0"), 1);
        chiudi(w);
    }

    // RT-RAEE: a code typed on a new module that holds what was typed before it (a refused
    // save without the Italian code keeps the flag) is the module's first: nothing is asked
    // ("Sì" could not have saved a module without its code), the register's firm comes whole
    // over the name typed, the quantity typed stays, and its save stores them. Another new
    // module of the code, the same code typed: the duplicate question alone ("No" shows the
    // module that holds it).
    void rtCodiceSuNuovo()
    {
        exec(db_, "DELETE FROM Ditte");
        exec(db_, "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                  "VALUES ('01234567897', 'DAL REGISTRO', 58, 91, 'VIA REGISTRO', '1', '00118')");
        auto *w = avvia(moduliRaee::finestre.nuovoRT(nullptr));
        QCOMPARE(w->idModulo(), 0);
        ScriptedMessages msg;
        // Without a code the save is refused and the flag stays.
        digita(w->cp->sltNome, QStringLiteral("DIGITATO"));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(2)));
        w->segnaModifica();
        QVERIFY(!w->salvaModulo());
        QCOMPARE(msg.lastText(), controparte::msgCodiceRichiesto);
        QVERIFY(w->modificato());
        const auto prima = msg.boxes().size();
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(msg.boxes().size(), prima);
        QCOMPARE(w->cp->codFiscMostrato, QStringLiteral("01234567897"));
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("DAL REGISTRO"));
        QCOMPARE(nullToStr(w->cp->sltVia->value()), QStringLiteral("VIA REGISTRO"));
        QCOMPARE(nullToCur(w->qta.campi.front().slt->value()), ::Currency::fromInt(2));
        QVERIFY(w->modificato());
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE tipoMod = 1 AND codFisc = '01234567897' AND ragSoc = 'DAL REGISTRO' "
                   "AND via = 'VIA REGISTRO' AND qtaMod = 20000"),
                 1);
        const int salvato = w->idModulo();
        // Another new module of the code, the same code typed: the duplicate question only.
        w->comandoNuovo();
        w->cp->sltNome->setValue(Value(QStringLiteral("ALTRO")));
        w->segnaModifica();
        msg.answer(vbNo);
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(msg.boxes().size(), prima + 1);
        QCOMPARE(w->idModulo(), salvato);
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("DAL REGISTRO"));
        chiudi(w);
    }

    // The code adopted on a new RT-RAEE module fills the empty fields from the register:
    // a C.A.P. there in a form the field refuses is judged as typed, refused at every save
    // (the message, the focus on the C.A.P., nothing written) until the user changes it;
    // one of five is saved.
    void rtCapDalRegistro_data()
    {
        QTest::addColumn<QString>("cap");
        QTest::newRow("201") << "201";
        QTest::newRow("00118") << "00118";
    }
    void rtCapDalRegistro()
    {
        QFETCH(QString, cap);
        exec(db_, "DELETE FROM Ditte");
        exec(db_, "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                  "VALUES ('01234567897', 'DAL REGISTRO', 58, 91, 'VIA REGISTRO', '1', ?)",
             {Value(cap)});
        auto *w = avvia(moduliRaee::finestre.nuovoRT(nullptr));
        QCOMPARE(w->idModulo(), 0);
        ScriptedMessages msg;
        digita(w->cp->sltCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(w->cp->sltCap->Text(), cap);
        digita(w->qta.campi.front().slt, QStringLiteral("2"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (cap.size() == 5) {
            QCOMPARE(msg.boxes().size(), 0);
            QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE codFisc = '01234567897' AND cap = ?", {Value(cap)}), 1);
        } else {
            for (int giro = 1; giro <= 2; ++giro) {
                if (giro == 2) {
                    QTest::mouseClick(w->btnSalva, Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
                QCOMPARE(msg.boxes().size(), giro);
                QCOMPARE(msg.lastText(), msgCapErrato);
                QCOMPARE(n("SELECT COUNT(*) FROM ModRaee"), 0);
                QVERIFY(w->cp->sltCap->Testo()->hasFocus());
                QVERIFY(w->modificato());
            }
            digita(w->cp->sltCap, QStringLiteral("00118"));
            QTest::mouseClick(w->btnSalva, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(msg.boxes().size(), 2);
            QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE codFisc = '01234567897' AND cap = '00118'"), 1);
        }
        chiudi(w);
    }

    // Stored data out of the ordinary: a treatment type beyond list 91 shows its number
    // and is kept; an emptied foreign code is stored Null.
    void rtDatiStrani()
    {
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, Privati, codFisc, ragSoc, nazID, discDep, qtaMod) "
                  "VALUES (?, '160211', 1, 0, 'FR123', 'SOCIETE', 250, 9, 10000)",
             {Value(tra_)});
        auto *w = avvia(moduliRaee::finestre.nuovoRT(nullptr));
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(w->cp->lato(), counterpart::Lato::Estero);
        QCOMPARE(w->cp->cmbTra->currentText(), QStringLiteral("tipologia n. 9"));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(3)));
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE discDep = 9 AND qtaMod = 30000 AND codFisc = 'FR123'"), 1);
        digita(w->cp->sltCodFisc, QString());
        QVERIFY(w->modificato());
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee WHERE ragSoc = 'SOCIETE' AND codFisc IS NULL"), 1);
        chiudi(w);
    }

    // DR-RAEE: cells closed before the first save, then R1 = 5 gives one row; the list
    // of modules needs two; deleting the only module with changes pending writes nothing.
    void drModulo()
    {
        bandaCodici::chiave(QStringLiteral("DR-RAEE")) = QStringLiteral("K160211");
        auto *w = avvia(moduliRaee::finestre.nuovoDR(nullptr));
        QCOMPARE(w->sllTitolo->Caption(),
                 QStringLiteral("Modulo DR-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche conferiti a terzi"));
        QCOMPARE(w->ts->count(), 3);
        slxGrid *rec = w->ops->griglie().at(0);
        w->ts->setCurrentIndex(1);
        QVERIFY(!gridcells::scriviCella(rec, gridcells::riga(rec, "R1"), 2, QStringLiteral("5"), false));
        w->ts->setCurrentIndex(0);
        w->cp->optEstero->click();
        w->cp->sltNome->setValue(Value(QStringLiteral("SOCIETE")));
        w->cp->cmbNaz->setValue(Value(250));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(8)));
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        const qint64 id = n("SELECT MAX(msrID) FROM ModRaee WHERE tipoMod = 2");
        QVERIFY(id > 0);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        w->ts->setCurrentIndex(1);
        QVERIFY(gridcells::scriviCella(rec, gridcells::riga(rec, "R1"), 2, QStringLiteral("5"), false));
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM RecModRaee WHERE msrID = ?", {Value(id)}), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM RecModRaee WHERE msrID = ? AND Posizione = 1 AND Codice = 'R1' AND qta = 50000",
                   {Value(id)}),
                 1);
        w->apriLista();
        QCOMPARE(msg.lastText(), QStringLiteral("Lista non disponibile."));
        // The only module, changed, deleted: a new module, nothing written.
        w->ts->setCurrentIndex(0);
        w->cp->sltNome->setValue(Value(QStringLiteral("ALTRO")));
        w->segnaModifica();
        msg.answer(vbYes);
        w->eliminaModulo();
        QVERIFY(msg.lastText().startsWith(QStringLiteral("Elimino modulo corrente,")));
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->Caption(), QStringLiteral("Nuovo modulo"));
        QCOMPARE(n("SELECT COUNT(*) FROM ModRaee"), 0);
        QCOMPARE(n("SELECT COUNT(*) FROM RecModRaee"), 0);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immagineNessuna));
        QVERIFY(!w->modificato());
        // A code whose first sheet row is 0: the first module marks 21.
        const int i = w->banda->cmbRif->findData(QStringLiteral("K160213"));
        emit w->banda->cmbRif->activated(i);
        QCOMPARE(w->banda->codice(), QStringLiteral("160213"));
        w->cp->optEstero->click();
        w->cp->sltNome->setValue(Value(QStringLiteral("SOCIETE")));
        w->cp->cmbNaz->setValue(Value(250));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(8)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immagineMancante));
        chiudi(w);
    }

    // An empty list clears and disables the edit area: nothing stale can be saved.
    void listaVuota()
    {
        const int vuota = addSheet(db_, sa_, 1, 2);
        exec(db_, "INSERT INTO ModRaee (srID, rifCod, tipoMod, qtaMod) VALUES (?, '160211', 4, 10000)", {Value(vuota)});
        idScheda = vuota;
        auto *w = avvia(moduliRaee::finestre.nuovoMG(nullptr));
        QCOMPARE(w->idModulo(), int(n("SELECT MAX(msrID) FROM ModRaee")));
        ScriptedMessages msg;
        msg.answer(vbYes);
        w->eliminaModulo();
        w->banda->chkAll->click();
        QVERIFY(w->banda->cmbRif->count() > 0);
        w->banda->chkAll->click();
        QCOMPARE(w->banda->cmbRif->count(), 0);
        QCOMPARE(nullToStr(w->banda->sltRif->value()), codicimod::testoNessunRifiuto);
        QVERIFY(!w->pagina->isEnabled());
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(!w->modificato());
        QVERIFY(!w->btnElimina->isEnabled());
        chiudi(w);
    }

    // From the TRA sheet: each module button docks its window below the sheet, on the
    // sheet's srID and kind; closing gives the sheet back.
    void dalFoglio()
    {
        raeeScheda *s = raeeScheda::apri(1);
        QVERIFY(s);
        // The main window with the keyboard, as the user has it.
        mainForm::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm::instance()));
        if (s->schedaID() == 0) {
            s->segnaModifica();
            QVERIFY(!s->salvaScheda());
        }
        QVERIFY(s->schedaID() != 0);
        const QString nomi[4] = {QStringLiteral("RT-RAEE"), QStringLiteral("DR-RAEE"), QStringLiteral("TE-RAEE"), QStringLiteral("MG-RAEE")};
        int vuote = 0;
        for (int b = 3; b <= 6; ++b) {
            QVERIFY(s->apriModulo(b));
            QCOMPARE(idScheda, int(s->schedaID()));
            QCOMPARE(tipoScheda, 21);
            modCodice *w = nullptr;
            for (modCodice *m : mainForm::instance()->findChildren<modCodice *>())
                if (m->isVisible()) w = m;
            QVERIFY(w);
            QVERIFY(std::find(std::begin(nomi), std::end(nomi), w->descrittore().nome) != std::end(nomi));
            if (w->descrittore().nome == QLatin1String("MG-RAEE")) QCOMPARE(formAttivo, 34);
            if (w->banda->vuota()) {
                // Nothing to choose: nothing to start or delete either. The keyboard on
                // "Chiudi", never on nothing: Esc leaves the window.
                ++vuote;
                QVERIFY(!w->btnNuovo->isEnabled());
                QVERIFY(!w->btnElimina->isEnabled());
                QVERIFY(!w->pagina->isEnabled());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->btnChiudi));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QTRY_COMPARE_WITH_TIMEOUT(formAttivo, 0, 5000);
            } else {
                QVERIFY(w->chiudi());
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(formAttivo, 0);
            QCoreApplication::processEvents();
        }
        QVERIFY(vuote > 0);
        ScriptedMessages msg;
        msg.answer(vbNo);
        s->form()->closeFromCode();
        QCoreApplication::processEvents();
        idScheda = tra_;
        tipoScheda = 21;
    }

    // A look at the windows (screenshots in /tmp).
    // The four modules docked below the TRA sheet of a category with waste rows, on a
    // screen of 1366 x 768 as the user has it: each body shows every field without
    // scrolling, and the code box shows the code chosen in one column with its tick,
    // its exclamation mark or no mark.
    void aspetto()
    {
        mainForm *m = mainForm::instance();
        m->show();
        schermo(QSize(1366, 768));
        int sr = int(n("SELECT srID FROM SezRaee WHERE saID = ? AND srTipo = 1 AND srRAEE = 21", {Value(sa_)}));
        if (sr == 0) sr = addSheet(db_, sa_, 1, 21);
        exec(db_, "DELETE FROM RecRaee WHERE srID = ?", {Value(sr)});
        riga(sr, "200121", 1, 10000);
        riga(sr, "160211", 3, 20000);
        raeeScheda *s = raeeScheda::apri(1);
        QVERIFY(s);
        QCOMPARE(s->schedaID(), qint64(sr));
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
        exec(db_, "DELETE FROM RecRaee WHERE srID = ?", {Value(sr)});
        idScheda = tra_;
        tipoScheda = 21;
    }
};

QTEST_MAIN(tst_modraee)
#include "tst_modraee.moc"
