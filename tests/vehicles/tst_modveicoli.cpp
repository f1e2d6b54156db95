// The vehicle modules RT-VEIC and DR-VEIC: the code band (pictures, remembered code,
// "Tutti i CER", the save question on a code change) and the modules of one code at a
// time; RT-VEIC's private module of a code.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTreeWidget>
#include "comboKgt.h"
#include "mgRecords.h"
#include "slxButton.h"
#include "vfuScheda.h"
#include "mainForm.h"
#include "slxForm.h"
#include <QTemporaryDir>
#include "vfuTest.h"
#include "modVfu.h"
#include "bandaCodici.h"
#include "codiciModulo.h"
#include "counterpart.h"
#include "hNav.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modFunz.h"
#include "gridCells.h"
#include "recordset.h"
#include "dbClass.h"
#include "slxGrid.h"
#include <QTabBar>

using namespace vfutest;

class tst_modveicoli : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int vfu_ = 0;

    qint64 n(const QString &sql, const QList<Value> &p = {}) { return scalar(db_, sql, p).toLong(); }
    template <class W> W *apriFinestra(W *w)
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

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        const int sa = addDeclaration(db_);
        QVERIFY(start(dir_.path(), db_, sa));
        exec(db_, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {Value(sa)});
        vfu_ = int(n("SELECT MAX(vfuID) FROM SezVfu"));
        for (const char *c : {"160104", "160807", "130113"})
            exec(db_, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)", {Value(QString::fromLatin1(c)), Value(QStringLiteral("desc ") + QString::fromLatin1(c))});
        exec(db_, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)", {Value(vfu_)});
        exec(db_, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 2, '160807', 10000, 1)", {Value(vfu_)});
        idScheda = vfu_;
        tipoScheda = 4;
    }
    void cleanupTestCase() { tearDown(); }
    void init() { bandaCodici::dimenticaChiavi(); }

    // The list, its pictures, and the modules of the chosen code only.
    void drCodiciEModuli()
    {
        exec(db_, "DELETE FROM ModVfu");
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '160807', 2, 'A', 'UNO', 91)", {Value(vfu_)});
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '160807', 2, 'B', 'DUE', 91)", {Value(vfu_)});
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '130113', 2, 'C', 'TRE', 91)", {Value(vfu_)});
        // A module of another kind is not DR's.
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '160104', 1, 'D', 'RT', 91)", {Value(vfu_)});
        bandaCodici::chiave(QStringLiteral("DR-VEIC")) = QStringLiteral("K160807");
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoDR(nullptr));
        QCOMPARE(w->banda->cmbRif->count(), 3);
        QCOMPARE(w->banda->cmbRif->itemText(0), QStringLiteral("130113"));
        QCOMPARE(immagini(w->banda), (QList<int>{21, 0, 20}));
        // The remembered code is chosen, showing its last module.
        QCOMPARE(w->banda->codice(), QStringLiteral("160807"));
        QCOMPARE(w->nav->Max(), 2);
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("DUE"));
        // Another code: its own modules.
        w->banda->cmbRif->setCurrentIndex(0);
        emit w->banda->cmbRif->activated(0);
        QCOMPARE(w->nav->Max(), 1);
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("TRE"));
        // A code without modules: a new module.
        w->banda->cmbRif->setCurrentIndex(1);
        emit w->banda->cmbRif->activated(1);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->nav->Max(), 0);
        // "Tutti i CER" lists the kind's codes without the ditto rows, the code kept.
        w->banda->chkAll->click();
        QCOMPARE(w->banda->codice(), QStringLiteral("160104"));
        QStringList codici;
        for (int i = 0; i < w->banda->cmbRif->count(); ++i) codici << w->banda->cmbRif->itemText(i);
        QCOMPARE(codici, (QStringList{"130113", "130208", "160104", "160122", "160807"}));
        w->close();
        delete w;
    }

    // A change pending: Cancel keeps the code and the change; "Tutti i CER" goes back.
    void drCancelSullaScelta()
    {
        exec(db_, "DELETE FROM ModVfu");
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoDR(nullptr));
        QCOMPARE(w->banda->codice(), QStringLiteral("160104"));
        w->segnaModifica();
        QVERIFY(w->modificato());
        ScriptedMessages msg;
        msg.answer(vbCancel);
        emit w->banda->cmbRif->activated(1);
        QCOMPARE(w->banda->codice(), QStringLiteral("160104"));
        QCOMPARE(w->banda->cmbRif->currentIndex(), 0);
        QVERIFY(w->modificato());
        msg.answer(vbCancel);
        w->banda->chkAll->click();
        QVERIFY(!w->banda->chkAll->isChecked());
        QCOMPARE(w->banda->cmbRif->count(), 2);
        // No: one question, the list refilled, the change dropped.
        msg.answer(vbNo);
        w->banda->chkAll->click();
        QVERIFY(w->banda->chkAll->isChecked());
        QCOMPARE(w->banda->cmbRif->count(), 5);
        QVERIFY(!w->modificato());
        w->close();
        delete w;
    }

    // An empty list: the text, the page disabled; "Tutti i CER" stays usable.
    void drListaVuota()
    {
        exec(db_, "DELETE FROM ModVfu");
        const int prima = idScheda;
        exec(db_, "INSERT INTO SezVfu (saID, vfuTipo) SELECT saID, 1 FROM SezVfu WHERE vfuID = ?", {Value(prima)});
        idScheda = int(n("SELECT MAX(vfuID) FROM SezVfu"));
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoDR(nullptr));
        QCOMPARE(w->banda->cmbRif->count(), 0);
        QCOMPARE(nullToStr(w->banda->sltRif->value()), codicimod::testoNessunRifiuto);
        QVERIFY(!w->pagina->isEnabled());
        QVERIFY(w->banda->chkAll->isEnabled());
        w->banda->chkAll->click();
        QVERIFY(w->banda->cmbRif->count() > 0);
        QVERIFY(w->pagina->isEnabled());
        w->close();
        delete w;
        idScheda = prima;
    }

    // DR-VEIC's operation pages: cells closed on a new module (a key typed there says the
    // module must be saved first), the grid rows above 0
    // stored by position, reused in stored order at the next save.
    void drOperazioni()
    {
        exec(db_, "DELETE FROM ModVfu");
        bandaCodici::chiave(QStringLiteral("DR-VEIC")) = QStringLiteral("K160807");
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoDR(nullptr));
        QCOMPARE(w->ts->count(), 3);
        QCOMPARE(w->ts->tabText(0), QStringLiteral("Destinazione del rifiuto"));
        QCOMPARE(w->ts->tabText(1), QStringLiteral("Operazioni di recupero"));
        QCOMPARE(w->ts->tabText(2), QStringLiteral("Operazioni di smaltimento"));
        slxGrid *rec = w->ops->griglie().at(0), *smal = w->ops->griglie().at(1);
        QCOMPARE(rec->Rows(), 13);
        QCOMPARE(smal->Rows(), 15);
        QCOMPARE(rec->ColumnHeader(1)->Caption, QStringLiteral("Operazioni di recupero"));
        // A new module: the cells refuse input, and say what comes first.
        QCOMPARE(w->idModulo(), 0);
        w->ts->setCurrentIndex(1);
        QVERIFY(rec->isVisible());
        QVERIFY(!w->cp->pannelloSoggetto->isVisible());
        {
            ScriptedMessages msg;
            QVERIFY(!gridcells::scriviCella(rec, gridcells::riga(rec, "R1"), 2, QStringLiteral("5"), false));
            QVERIFY(!msg.boxes().isEmpty());
            for (const auto &b : msg.boxes())
                QCOMPARE(b.text, QStringLiteral("Attenzione, le operazioni si inseriscono dopo aver salvato il modulo."));
        }
        QVERIFY(!w->modificato());
        w->close();
        delete w;

        // A stored (foreign) module: the cells open.
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, ragSoc, prvIstat, comIstat, nazID, qtaMod, umiMod) "
                  "VALUES (?, '160807', 2, 'ESTERO', 0, 0, (SELECT MIN(nazID) FROM Nazioni WHERE nazID > 0), 10000, 1)",
             {Value(vfu_)});
        const qint64 mv = n("SELECT MAX(mvID) FROM ModVfu");
        w = apriFinestra(moduliVeicoli::finestre.nuovoDR(nullptr));
        QCOMPARE(w->idModulo(), int(mv));
        QCOMPARE(w->paginaCorrente(), 0);
        rec = w->ops->griglie().at(0);
        smal = w->ops->griglie().at(1);
        w->ts->setCurrentIndex(1);
        QVERIFY(gridcells::scriviCella(rec, gridcells::riga(rec, "R1"), 2, QStringLiteral("5"), false));
        QVERIFY(w->modificato());
        QVERIFY(gridcells::scriviCella(rec, gridcells::riga(rec, "R13"), 2, QStringLiteral("3"), false));
        w->ts->setCurrentIndex(2);
        QVERIFY(smal->isVisible() && !rec->isVisible());
        QVERIFY(gridcells::scriviCella(smal, gridcells::riga(smal, "D15"), 2, QStringLiteral("2"), false));
        // The grid's last cell: Enter then leaves the grid.
        gridcells::scriviCella(smal, gridcells::riga(smal, "D15"), 3, QStringLiteral("t"), true);
        QCOMPARE(smal->cellText(gridcells::riga(smal, "D15"), 3), QStringLiteral("t"));
        ScriptedMessages msg;
        QVERIFY(w->salvaModulo());
        const auto righe = [&] {
            QStringList out;
            Recordset rs;
            rs.open(db->qubCnn, QStringLiteral("SELECT Posizione, Codice, qta, umi FROM RecModVfu WHERE mvID = ? ORDER BY rmvID"),
                    {Value(mv)});
            for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
                out << QStringLiteral("%1 %2 %3 %4").arg(nullToLng(rs.field(0))).arg(nullToStr(rs.field(1)))
                           .arg(nullToStr(rs.field(2))).arg(nullToLng(rs.field(3)));
            return out;
        };
        QCOMPARE(righe(), (QStringList{"1 R1 5 1", "1 R13 3 1", "2 D15 2 2"}));
        const qint64 primo = n("SELECT MIN(rmvID) FROM RecModVfu");
        // R13 back to 0: the first two stored rows are reused, the third deleted.
        w->ts->setCurrentIndex(1);
        QVERIFY(gridcells::scriviCella(rec, gridcells::riga(rec, "R13"), 2, QStringLiteral("0"), false));
        QVERIFY(w->salvaModulo());
        QCOMPARE(righe(), (QStringList{"1 R1 5 1", "2 D15 2 2"}));
        QCOMPARE(n("SELECT MIN(rmvID) FROM RecModVfu"), primo);
        QCOMPARE(n("SELECT MAX(rmvID) FROM RecModVfu"), primo + 1);
        // A failed write of the operation rows leaves everything as it was, Save enabled.
        exec(db_, "CREATE TRIGGER rifiuta BEFORE INSERT ON RecModVfu BEGIN SELECT RAISE(ABORT, 'no'); END");
        QVERIFY(gridcells::scriviCella(rec, gridcells::riga(rec, "R3"), 2, QStringLiteral("1"), false));
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(9)));
        QVERIFY(!w->salvaModulo());
        exec(db_, "DROP TRIGGER rifiuta");
        QVERIFY(w->modificato());
        QCOMPARE(righe(), (QStringList{"1 R1 5 1", "2 D15 2 2"}));
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu WHERE mvID = ? AND qtaMod = 10000", {Value(mv)}), 1);
        // Reopened: the stored rows in their cells, the first page in front.
        w->azzeraModifica();
        w->close();
        delete w;
        w = apriFinestra(moduliVeicoli::finestre.nuovoDR(nullptr));
        QCOMPARE(w->paginaCorrente(), 0);
        rec = w->ops->griglie().at(0);
        smal = w->ops->griglie().at(1);
        QCOMPARE(rec->cellText(gridcells::riga(rec, "R1"), 2), QStringLiteral("5,000"));
        QCOMPARE(rec->cellText(gridcells::riga(rec, "R13"), 2), QStringLiteral("0,000"));
        QCOMPARE(smal->cellText(gridcells::riga(smal, "D15"), 3), QStringLiteral("t"));
        // "Nuovo modulo" from an operations page brings the first page back.
        w->ts->setCurrentIndex(2);
        w->comandoNuovo();
        QCOMPARE(w->paginaCorrente(), 0);
        QCOMPARE(smal->cellText(gridcells::riga(smal, "D15"), 2), QStringLiteral("0,000"));
        w->close();
        delete w;
        exec(db_, "DELETE FROM ModVfu");
    }

    // RT-VEIC: a private module stores no counterpart, comes first, and "Privati" shows it
    // again instead of preparing a second one.
    void rtPrivati()
    {
        exec(db_, "DELETE FROM ModVfu");
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '160104', 1, 'A', 'UNO', 91)", {Value(vfu_)});
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoRT(nullptr));
        // Only the received codes.
        QCOMPARE(w->banda->cmbRif->count(), 1);
        QCOMPARE(immagini(w->banda), QList<int>{20});
        QCOMPARE(w->nav->Max(), 1);
        w->cp->optPrivati->click();
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(5)));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 1 AND Privati = -1 AND codFisc IS NULL AND ragSoc IS NULL "
                   "AND comIstat = 0 AND discDep = 0"), 1);
        QCOMPARE(w->nav->Max(), 2);
        QCOMPARE(w->nav->Value(), 1);
        QVERIFY(!w->cp->optItalia->isEnabled());
        // To the firm's module and back through "Privati".
        QVERIFY(w->sposta(3));
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("UNO"));
        QVERIFY(w->cp->optItalia->isEnabled());
        w->cp->optPrivati->click();
        QCOMPARE(w->nav->Value(), 1);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 1 AND Privati <> 0"), 1);
        w->close();
        delete w;
    }

    // TE-VEIC: the carriers of the code by name, the first shown, "[Nuovo]" last; a new
    // carrier is stored with its quantity under the chosen code.
    void teTrasportatori()
    {
        exec(db_, "DELETE FROM ModVfu");
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, qtaMod, umiMod) VALUES (?, '160807', 3, '02', 'ZETA', 10000, 1)", {Value(vfu_)});
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, qtaMod, umiMod) VALUES (?, '160807', 3, '01', 'ALFA', 20000, 2)", {Value(vfu_)});
        bandaCodici::chiave(QStringLiteral("TE-VEIC")) = QStringLiteral("K160807");
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoTE(nullptr));
        QVERIFY(w->banda->geometry().bottom() < w->lv->geometry().top());
        QCOMPARE(w->lv->topLevelItemCount(), 3);
        QCOMPARE(w->lv->topLevelItem(0)->text(1), QStringLiteral("ALFA"));
        QCOMPARE(w->lv->topLevelItem(2)->text(0), moduleFrame::testoNuovoElemento);
        QCOMPARE(nullToStr(w->cp->sltNome->value()), QStringLiteral("ALFA"));
        QCOMPARE(w->qta.campi.front().kgt->Value(), 2);
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        // The other code: no carrier, a new one.
        emit w->banda->cmbRif->activated(0);
        QCOMPARE(w->banda->codice(), QStringLiteral("160104"));
        QCOMPARE(w->lv->topLevelItemCount(), 1);
        QCOMPARE(w->idModulo(), 0);
        // Nothing but the name: the quantity is asked.
        w->cp->sltCodFisc->setValue(Value(QStringLiteral("01234567897")));
        w->cp->codFiscMostrato = QStringLiteral("01234567897");
        w->cp->sltNome->setValue(Value(QStringLiteral("VETTORE")));
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(!w->salvaModulo());
        QVERIFY(!msg.boxes().isEmpty());
        QCOMPARE(msg.boxes().last().text, controparte::msgQuantitaRichiesta);
        w->qta.campi.front().slt->setValue(Value(::Currency::fromInt(7)));
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 3 AND rifCod = '160104' AND codFisc = '01234567897' "
                   "AND ragSoc = 'VETTORE' AND qtaMod = 70000"), 1);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        w->close();
        delete w;
    }

    // MG-VEIC: one module per code over ModVfu / RecModVfu; the first save marks the
    // code, the delete unmarks it and shows the code without a module.
    void mgModulo()
    {
        exec(db_, "DELETE FROM ModVfu");
        bandaCodici::chiave(QStringLiteral("MG-VEIC")) = QStringLiteral("K160807");
        auto *w = apriFinestra(moduliVeicoli::finestre.nuovoMG(nullptr));
        QVERIFY(!w->btnNuovo->isVisible());
        QCOMPARE(w->banda->codice(), QStringLiteral("160807"));
        QCOMPARE(w->idModulo(), 0);
        // Nothing entered: refused.
        w->segnaModifica();
        ScriptedMessages msg;
        QVERIFY(!w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu"), 0);
        mgValori v = w->body->vuoti();
        v.qtaMod = ::Currency::fromInt(3);
        bool riga = false;
        for (auto &g : v.griglie)
            if (!riga && !g.righe.isEmpty()) {
                g.righe[0].qta = ::Currency::fromInt(2);
                riga = true;
            }
        w->body->imposta(v);
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 4 AND rifCod = '160807' AND vfuID = ? AND qtaMod = 30000 "
                   "AND umiDep = 2 AND umi191 = 2", {Value(vfu_)}), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM RecModVfu"), riga ? 1 : 0);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immaginePresente));
        // Another code and back: the module is read again.
        emit w->banda->cmbRif->activated(0);
        QCOMPARE(w->idModulo(), 0);
        emit w->banda->cmbRif->activated(1);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(w->body->valori().qtaMod, ::Currency::fromInt(3));
        msg.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(n("SELECT COUNT(*) FROM ModVfu"), 0);
        QCOMPARE(n("SELECT COUNT(*) FROM RecModVfu"), 0);
        QCOMPARE(w->banda->immagineCorrente(), int(codicimod::immagineNessuna));
        QCOMPARE(w->idModulo(), 0);
        w->close();
        delete w;
    }

    // The sheet's DR button opens the real window, docked, on the sheet's codes; closing
    // it gives the sheet back.
    void dalFoglio()
    {
        vfuScheda *s = apri(6);
        QVERIFY(s);
        if (s->schedaID() == 0) {
            s->segnaModifica();
            QVERIFY(!s->salvaScheda());
        }
        s->comando(4);
        DR_CODICE *w = mainForm::instance()->findChild<DR_CODICE *>();
        QVERIFY(w);
        QCOMPARE(idScheda, int(s->schedaID()));
        QCOMPARE(formAttivo, 22);
        QVERIFY(w->banda->cmbRif->count() > 0 || nullToStr(w->banda->sltRif->value()) == codicimod::testoNessunRifiuto);
        QVERIFY(w->chiudi());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(formAttivo, 0);
        ScriptedMessages msg;
        msg.answer(vbNo);
        s->form()->closeFromCode();
        idScheda = vfu_;
        tipoScheda = 4;
    }
};

QTEST_MAIN(tst_modveicoli)
#include "tst_modveicoli.moc"
