// The origin of a new module, chosen with the mouse right after "Nuovo modulo", in one
// module of every family that has the counterpart block: the waste RT and DR, the
// intermediation UO and UD, the vehicle, RAEE and packaging RT and DR. The focus sits in
// the empty fiscal code, which an Italian module requires: the click on "Estero" (or
// "Privati") must not run that field's exit check, the side changes at once without a
// message, and a foreign module saves without a fiscal code.
//
// In the module windows of a waste code (vehicles, RAEE, packaging) also: a side (or
// subject) that closes the field holding the focus leaves it on the option clicked, so
// the next click shows no message of a field the user never entered; a window
// opened again never goes back by itself to a code the sheet no longer receives; a code
// typed on a new module is taken at once, what was typed kept; "Privati" over a module
// with typed values asks the module's question first, over one left unchanged it starts
// a private module with nothing to save until its quantity is typed; and a carrier just
// added keeps its code field open.
//
// In every family's counterpart block: an address typed with Tab after the municipality
// lands in its fields (the province box beside the municipality is no Tab stop), and Tab
// round a module's window never stops in a box that takes no key.
#include <QtTest>
#include "slxForm.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include "famiglieTest.h"
#include "recordWindow.h"
#include "modImbTest.h"
#include "modImb.h"
#include "modRaee.h"
#include "modCodice.h"
#include "modVfu.h"
#include "modRT.h"
#include "modDR.h"
#include "modUOUD.h"
#include "bandaCodici.h"
#include "codiciModulo.h"
#include "comboCom.h"
#include "counterpart.h"
#include "hNav.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modalClass.h"
#include "modFunz.h"
#include "qubClass.h"

using namespace modimbtest;
using Lato = controparte::Lato;

class tst_origine : public famiglietest::ProvaModuli {
    Q_OBJECT

    moduleFrame *apri(const QString &nome) { return famiglietest::apriModulo(nome, schede_); }

    // One Italian module of the window's sheet (and code), shown: "Nuovo modulo" is then
    // enabled.
    void unModulo(moduleFrame *w) { famiglietest::aggiungiModulo(db_, w, QStringLiteral("01234567897"), QStringLiteral("ACME SRL")); }

    static void chiudi(moduleFrame *w)
    {
        w->azzeraModifica();
        w->close();
        delete w;
    }

    // One row per family, named "<family> <suffix>": the family, then `resto`.
    template <typename... T> static void righeFamiglie(const QString &suffisso, const T &...resto)
    {
        for (const char *f : {"RT", "DR", "UO", "UD", "RT-VEIC", "DR-VEIC", "RT-RAEE", "DR-RAEE", "RT-IMB", "DR-IMB"}) {
            QTestData &riga = QTest::newRow(qPrintable(QLatin1String(f) + QLatin1Char(' ') + suffisso)) << QString::fromLatin1(f);
            ((riga << resto), ...);
        }
    }

    // A click on an option's round mark (beyond its text the option does not answer).
    static void clic(QRadioButton *r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); }
    // Keys as the keyboard sends them, each to the control holding the focus ("\t" Tab).
    static void batti(const QString &testo)
    {
        for (QChar c : testo) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f, "no control has the focus");
            if (c == QLatin1Char('\t')) QTest::keyClick(f, Qt::Key_Tab);
            else QTest::keyClick(f, c.toLatin1());
            QCoreApplication::processEvents();
        }
    }
    // A control that shows a value and takes no key: a locked entry field's box, a
    // read-only line.
    static bool bloccata(QWidget *w)
    {
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly()) return true;
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *t = qobject_cast<slxText *>(p)) return t->Locked();
        return false;
    }
    // The name of a control for a message: the entry field or box a widget belongs to.
    static QString nome(QWidget *w)
    {
        QWidget *c = w;
        while (c->parentWidget() && (c->objectName().isEmpty() || c->objectName() == QLatin1String("Testo") ||
                                     c->objectName() == QLatin1String("cmb")))
            c = c->parentWidget();
        return c->objectName();
    }
    // A click into an entry field.
    static void clic(slxText *t) { QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(8, t->Testo()->height() / 2)); }
    // Closed with its "Chiudi", nothing pending.
    static void chiudiConChiudi(moduleFrame *w)
    {
        QPointer<moduleFrame> p = w;
        w->azzeraModifica();
        QTest::mouseClick(w->btnChiudi, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
    }

    // The rows of the window's table.
    int righe(moduleFrame *w)
    {
        return int(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(w->descrittore().tabella)).toLong());
    }

private slots:
    // "Nuovo modulo", then a click on the side: no message, the side taken, its fields
    // open; a foreign module filled in and saved with the mouse has no fiscal code.
    void latoDopoNuovoModulo_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<int>("lato");
        righeFamiglie(QStringLiteral("estero"), QStringLiteral("optEstero"), int(Lato::Estero));
        QTest::newRow("RT privati") << "RT" << "optPrivati" << int(Lato::Privati);
        QTest::newRow("RT-VEIC privati") << "RT-VEIC" << "optPrivati" << int(Lato::Privati);
        // RT-RAEE chooses private persons in its subject strip.
        QTest::newRow("RT-RAEE privati") << "RT-RAEE" << "opt1" << int(Lato::Privati);
    }
    void latoDopoNuovoModulo()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, opzione);
        QFETCH(int, lato);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        unModulo(w);
        QVERIFY(w->idModulo() != 0);
        QVERIFY(w->btnNuovo->isEnabled());

        ScriptedMessages m;
        QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QVERIFY(cp->sltCodFisc->isEmpty());

        auto *scelta = w->findChild<QRadioButton *>(opzione);
        QVERIFY(scelta && scelta->isVisible());
        clic(scelta);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(int(cp->lato()), lato);
        QVERIFY(scelta->isChecked());
        QCOMPARE(w->idModulo(), 0);
        if (lato != int(Lato::Estero)) {
            chiudi(w);
            return;
        }
        // The option clicked has the focus; the code, which the foreign side does not
        // require, was left empty without a word.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(scelta));
        QVERIFY(cp->cmbNaz->isEnabled());
        QVERIFY(!cp->sltVia->isEnabled());

        sheettest::digita(cp->sltNome, QStringLiteral("DUPONT SA"));
        // The rest in the order of the screen (DR reads its quantity before the foreign
        // side): the country, the treatment type, the quantity and its first part.
        QList<famiglietest::DaRiempire> campi;
        campi << famiglietest::DaRiempire{cp->cmbNaz, [cp] { sheettest::digitaPaese(cp->cmbNaz, QStringLiteral("FRANCIA")); }};
        if (cp->cmbTra) {
            // A foreign module names a treatment type: one is chosen, as with the keyboard.
            campi << famiglietest::DaRiempire{cp->cmbTra, [cp] {
                sheettest::vai(cp->cmbTra);
                QTest::keyClick(cp->cmbTra, Qt::Key_Down);
            }};
        }
        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(quantita);
        campi << famiglietest::DaRiempire{quantita, [quantita] { sheettest::digita(quantita, QStringLiteral("5")); }};
        // Where the foreign side splits the quantity (DR: by the activity at destination),
        // all of it goes to the first part open.
        for (slxText *parte : w->findChildren<slxText *>(QRegularExpression(QStringLiteral("^slt_qta(?!Mod)")))) {
            if (!parte->isEnabled()) continue;
            campi << famiglietest::DaRiempire{parte, [parte] { sheettest::digita(parte, QStringLiteral("5")); }};
            break;
        }
        famiglietest::nellOrdineDelloSchermo(campi);
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QCOMPARE(m.lastText(), QString());
        QVERIFY(w->idModulo() != 0);
        QVERIFY(!w->btnSalva->isEnabled());

        const ModuleDescriptor &d = w->descrittore();
        const QString sql = QStringLiteral("SELECT %3 FROM %1 WHERE %2 = ?").arg(d.tabella, d.chiave);
        auto colonna = [&](const QString &espressione) {
            return scalar(db_, sql.arg(espressione), {Value(w->idModulo())});
        };
        QCOMPARE(colonna("codFisc IS NULL").toLong(), 1);
        QCOMPARE(colonna("ragSoc").toString(), QStringLiteral("DUPONT SA"));
        QCOMPARE(colonna("prvIstat").toLong(), 0);
        QCOMPARE(colonna("comIstat").toLong(), 0);
        QCOMPARE(colonna("nazID").toLong(), 250);
        chiudi(w);
    }

    // Back to "Italia" on the new module: nothing asked; the fiscal code typed abroad goes,
    // to be typed and judged again as an Italian one, and the name typed stays; the save asks
    // for the code. An Italian code then typed is the module's first: nothing asked, the
    // register's firm whole, or (none) the name and the street typed stay.
    void ritornoInItalia_data()
    {
        QTest::addColumn<QString>("famiglia");
        righeFamiglie(QStringLiteral("italia"));
    }
    void ritornoInItalia()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        unModulo(w);
        const int prima = righe(w);
        ScriptedMessages m;
        QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
        clic(cp->optEstero);
        sheettest::digita(cp->sltCodFisc, QStringLiteral("FR123"));
        sheettest::digita(cp->sltNome, QStringLiteral("DUPONT SA"));
        clic(cp->optItalia);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(cp->lato(), Lato::Italia);
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        QCOMPARE(cp->codFiscMostrato, QString());
        QCOMPARE(nullToStr(cp->sltNome->value()), QStringLiteral("DUPONT SA"));

        sheettest::digita(cp->sltVia, QStringLiteral("VIA ROMA"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QCOMPARE(m.lastText(), controparte::msgCodiceRichiesto);
        QCOMPARE(righe(w), prima);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());

        const QString codice = QStringLiteral("12345678903");
        const QString registro =
            scalar(db_, QStringLiteral("SELECT IFNULL(ragSoc, '') || '|' || IFNULL(via, '') FROM Ditte WHERE codFisc = ?"), {Value(codice)})
                .toString();
        const qsizetype box = m.boxes().size();
        sheettest::digita(cp->sltCodFisc, codice);
        QCOMPARE(m.boxes().size(), box);
        QCOMPARE(cp->codFiscMostrato, codice);
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(nullToStr(cp->sltNome->value()) + QLatin1Char('|') + nullToStr(cp->sltVia->value()),
                 registro.isEmpty() ? QStringLiteral("DUPONT SA|VIA ROMA") : registro);
        QCOMPARE(w->idModulo(), 0);
        chiudi(w);
    }

    // A new module filled before its fiscal code (the window opened on a new module, the
    // name clicked and typed first), then the code: its first, nothing asked ("Sì" could
    // save nothing without a code): the register's firm whole, or the name typed when the
    // register holds none; leaving it then (Esc) asks, over the module as it stands, and "No"
    // closes it, nothing written.
    void codiceDopoIDati_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("codice");
        for (const char *f : {"RT-VEIC", "DR-VEIC", "RT-RAEE", "DR-RAEE", "RT-IMB", "DR-IMB"})
            for (const char *c : {"12345678903", "01234567897"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), QLatin1String(c))))
                    << QString::fromLatin1(f) << QString::fromLatin1(c);
    }
    void codiceDopoIDati()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, codice);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        QCOMPARE(w->idModulo(), 0);
        const int prima = righe(w);
        const QString registro = scalar(db_, QStringLiteral("SELECT IFNULL(ragSoc, '') FROM Ditte WHERE codFisc = ?"), {Value(codice)})
                                     .toString();
        ScriptedMessages m;
        clic(cp->sltNome);
        QCOMPARE(QApplication::focusWidget(), cp->sltNome->Testo());
        batti(QStringLiteral("ZETA SRL"));
        // Shift+Tab back to the code above it, the name taken in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QCOMPARE(m.lastText(), QString());
        QVERIFY(w->btnSalva->isEnabled());
        batti(codice + QLatin1Char('\t'));
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(righe(w), prima);
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(cp->codFiscMostrato, codice);
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(nullToStr(cp->sltNome->value()), registro.isEmpty() ? QStringLiteral("ZETA SRL") : registro);

        // Then a road that leaves the module (Esc): its question; No closes it, nothing
        // written.
        const QString tabella = w->descrittore().tabella;
        QPointer<moduleFrame> finestra = w;
        const QStringList testi = sheettest::esc(vbNo);
        QCOMPARE(testi, QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toLong(), qint64(prima));
        QVERIFY(!finestra || !finestra->isVisible());
        if (!finestra) return;
        chiudi(w);
    }

    // Starting from a new module (the focus in its empty fiscal code) or from a stored
    // Italian module (the focus in its street), a click on a side that closes that field
    // leaves the focus on the option clicked (not in the quantity, nor nowhere); a second
    // click (back to a firm, or abroad) keeps it there; a click into the name then moves
    // there without a message.
    void latoLasciaFuoco_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("salvato");      // a stored Italian module, the focus in the street
        QTest::addColumn<QString>("opzione");   // the side or subject clicked
        QTest::addColumn<QString>("poi");       // then clicked, when not empty
        QTest::newRow("RT-VEIC privati") << "RT-VEIC" << false << "optPrivati" << "optItalia";
        QTest::newRow("RT-VEIC privati, estero") << "RT-VEIC" << false << "optPrivati" << "optEstero";
        QTest::newRow("RT-RAEE privati") << "RT-RAEE" << false << "opt1" << "opt0";
        QTest::newRow("RT-RAEE privati, distributori") << "RT-RAEE" << false << "opt1" << "opt2";
        QTest::newRow("RT-VEIC estero") << "RT-VEIC" << true << "optEstero" << "";
        QTest::newRow("RT-RAEE estero") << "RT-RAEE" << true << "optEstero" << "";
        QTest::newRow("DR-VEIC estero") << "DR-VEIC" << true << "optEstero" << "";
        QTest::newRow("RT-IMB estero") << "RT-IMB" << true << "optEstero" << "";
    }
    void latoLasciaFuoco()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, salvato);
        QFETCH(QString, opzione);
        QFETCH(QString, poi);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        ScriptedMessages m;
        if (salvato) {
            unModulo(w);
            QVERIFY(w->idModulo() != 0);
            clic(cp->sltVia);
            QCOMPARE(QApplication::focusWidget(), cp->sltVia->Testo());
        } else {
            if (w->idModulo() != 0) QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
            QCOMPARE(w->idModulo(), 0);
            sheettest::vai(cp->sltCodFisc);
            QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        }
        QCOMPARE(m.boxes().size(), 0);

        auto *scelta = w->findChild<QRadioButton *>(opzione);
        QVERIFY(scelta && scelta->isVisible());
        clic(scelta);
        QVERIFY(scelta->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(scelta));
        if (!poi.isEmpty()) {
            auto *altra = w->findChild<QRadioButton *>(poi);
            QVERIFY(altra && altra->isEnabled());
            clic(altra);
            QVERIFY(altra->isChecked());
            QVERIFY(cp->lato() != Lato::Privati);
        }
        QVERIFY(cp->sltNome->isEnabled());
        clic(cp->sltNome);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(QApplication::focusWidget(), cp->sltNome->Testo());
        chiudiConChiudi(w);
    }

    // Two received codes, the second with RT modules, chosen and the window closed: it
    // opens on it again. Once the sheet no longer receives it (its quantity set to 0 and
    // the sheet saved drops its row), the code is still listed after the sheet's codes as
    // an orphan, but the window opens on the sheet's first code.
    void orfanaNonRicordata_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("tabella");   // the sheet's rows
        QTest::addColumn<QString>("riga");      // the sheet row of the second code
        QTest::addColumn<QString>("modulo");    // an RT module of the second code
        QTest::addColumn<QString>("orfana");    // the text of the second code's item
        QTest::newRow("RT-VEIC") << "RT-VEIC" << "RecVfu"
                                 << "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160807', 5000, 1)"
                                 << "INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '160807', 1, 'A', 'UNO', 91)"
                                 << "160807";
        QTest::newRow("RT-RAEE") << "RT-RAEE" << "RecRaee"
                                 << "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, '160214', 1, 5000, 1)"
                                 << "INSERT INTO ModRaee (srID, rifCod, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '160214', 1, 'A', 'UNO', 91)"
                                 << "160214";
        QTest::newRow("RT-IMB") << "RT-IMB" << "RecImb"
                                << "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '150102', 1, 0, 5000, 1)"
                                << "INSERT INTO ModImb (siID, rifCod, mbFlag, tipoMod, codFisc, ragSoc, comIstat) VALUES (?, '150102', 1, 1, 'A', 'UNO', 91)"
                                << "150102 da sup. pubblica";
    }
    void orfanaNonRicordata()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, tabella);
        QFETCH(QString, riga);
        QFETCH(QString, modulo);
        QFETCH(QString, orfana);
        exec(db_, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('160807', 'catalizzatori esauriti')");
        schede_.pubblica(famiglia);
        const Value scheda(idScheda);
        exec(db_, riga, {scheda});
        exec(db_, modulo, {scheda});
        exec(db_, modulo, {scheda});

        moduleFrame *w = apri(famiglia);
        QComboBox *cmb = static_cast<modCodice *>(w)->banda->cmbRif;
        QCOMPARE(cmb->count(), 2);
        const QString primo = cmb->itemText(0);
        QCOMPARE(cmb->currentIndex(), 0);
        // The second code, chosen with the keyboard.
        cmb->setFocus();
        QTest::keyClick(cmb, Qt::Key_Down);
        QCOMPARE(cmb->currentText(), orfana);
        QCOMPARE(w->nav->Max(), 2);
        chiudiConChiudi(w);

        w = apri(famiglia);
        QCOMPARE(static_cast<modCodice *>(w)->banda->cmbRif->currentText(), orfana);
        chiudiConChiudi(w);

        // The sheet saved with the code's quantity at 0 keeps no row for it.
        exec(db_, QStringLiteral("DELETE FROM %1 WHERE rifCod = ?").arg(tabella), {Value(orfana.left(6))});
        w = apri(famiglia);
        bandaCodici *banda = static_cast<modCodice *>(w)->banda;
        cmb = banda->cmbRif;
        QCOMPARE(cmb->count(), 2);
        QCOMPARE(cmb->itemText(1), orfana);
        QCOMPARE(banda->voci().at(1).descrizione, codicimod::testoNonTrovato);
        QCOMPARE(cmb->currentIndex(), 0);
        QCOMPARE(cmb->currentText(), primo);
        QCOMPARE(nullToStr(banda->sltRif->value()), banda->voci().at(0).descrizione);
        // Its modules are still there to be browsed.
        cmb->setFocus();
        QTest::keyClick(cmb, Qt::Key_Down);
        QCOMPARE(w->nav->Max(), 2);
        chiudiConChiudi(w);
        // The code's modules go, for the tests that follow.
        exec(db_, QStringLiteral("DELETE FROM %1 WHERE rifCod = ?").arg(modulo.section(' ', 2, 2)), {Value(orfana.left(6))});
    }

    // A code typed on a new module after its name, which the user typed there: the
    // module's first code, nothing asked; the name typed stays when the register holds no
    // firm of the code (its firm whole otherwise), the code the module's own, in every
    // window.
    void codiceSuNuovoModulo_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : {"RT-VEIC", "DR-VEIC", "RT-RAEE", "DR-RAEE", "RT-IMB", "DR-IMB"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void codiceSuNuovoModulo()
    {
        QFETCH(QString, famiglia);
        const QString codice = QStringLiteral("12345678903");
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        unModulo(w);
        const QString registro = scalar(db_, QStringLiteral("SELECT IFNULL(ragSoc, '') FROM Ditte WHERE codFisc = ?"), {Value(codice)})
                                     .toString();
        ScriptedMessages m;
        QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
        // The name typed first (the focus put there without the check of the empty code the
        // new module opens on), then the code.
        recordWindow::fuocoSenzaControllo(cp->sltNome);
        famiglietest::batti(QStringLiteral("DIGITATO"));
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::batti(codice + QLatin1Char('\t'));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(cp->codFiscMostrato, codice);
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QVERIFY(!cp->sltCodFisc->entryPending());
        QCOMPARE(cp->sltNome->Text(), registro.isEmpty() ? QStringLiteral("DIGITATO") : registro);
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(w->modificato());
        chiudi(w);
    }

    // "Privati" clicked with the mouse on a stored module whose name was typed (with Tab)
    // and whose quantity is still being typed (no Tab): the private module replaces the
    // one shown, so the module's question comes first. Yes saves what was typed, No drops
    // it (the private side shown), Cancel puts the option back with the typed values on
    // screen, still to be saved, and nothing written.
    void privatiSuModuloDigitato_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("privati");   // the option of private persons
        QTest::addColumn<QString>("prima");     // the option it replaces
        QTest::addColumn<int>("risposta");
        const struct {
            const char *famiglia, *privati, *prima;
        } finestre[] = {{"RT-VEIC", "optPrivati", "optItalia"}, {"RT-RAEE", "opt1", "opt0"}};
        const struct {
            const char *nome;
            int risposta;
        } risposte[] = {{"Si", vbYes}, {"No", vbNo}, {"Annulla", vbCancel}};
        for (const auto &f : finestre)
            for (const auto &r : risposte)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.famiglia), QLatin1String(r.nome))))
                    << QString::fromLatin1(f.famiglia) << QString::fromLatin1(f.privati) << QString::fromLatin1(f.prima)
                    << r.risposta;
    }
    void privatiSuModuloDigitato()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, privati);
        QFETCH(QString, prima);
        QFETCH(int, risposta);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        unModulo(w);
        const int id = w->idModulo();
        QVERIFY(id != 0);
        const int righePrima = righe(w);
        const ModuleDescriptor &d = w->descrittore();
        auto colonna = [&](const QString &c) {
            return scalar(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c, d.tabella, d.chiave), {Value(id)});
        };

        const ::Currency qtaPrima = nullToCur(colonna("qtaMod"));
        QVERIFY(qtaPrima != ::Currency::fromInt(7));
        ScriptedMessages m;
        clic(cp->sltNome);
        sheettest::digita(cp->sltNome, QStringLiteral("ZETA SRL"));
        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(quantita && quantita->isEnabled());
        clic(quantita);
        QCOMPARE(QApplication::focusWidget(), quantita->Testo());
        QTest::keyClicks(quantita->Testo(), QStringLiteral("7"));
        QCOMPARE(m.boxes().size(), 0);

        m.answer(risposta);
        auto *opzione = w->findChild<QRadioButton *>(privati);
        auto *precedente = w->findChild<QRadioButton *>(prima);
        QVERIFY(opzione && opzione->isVisible() && precedente);
        clic(opzione);
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.lastText(), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));

        if (risposta == vbCancel) {
            QVERIFY(precedente->isChecked());
            QVERIFY(!opzione->isChecked());
            QCOMPARE(cp->lato(), Lato::Italia);
            QCOMPARE(w->idModulo(), id);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("ZETA SRL"));
            QCOMPARE(quantita->Text(), QStringLiteral("7"));
            QVERIFY(w->btnSalva->isEnabled());
            QCOMPARE(colonna("ragSoc").toString(), QStringLiteral("ACME SRL"));
            QCOMPARE(nullToCur(colonna("qtaMod")), qtaPrima);
            QCOMPARE(righe(w), righePrima);
            chiudi(w);
            return;
        }
        // The private side is shown, the module left saved or untouched.
        QVERIFY(opzione->isChecked());
        QCOMPARE(cp->lato(), Lato::Privati);
        if (risposta == vbYes) {
            QCOMPARE(colonna("ragSoc").toString(), QStringLiteral("ZETA SRL"));
            QCOMPARE(nullToCur(colonna("qtaMod")), ::Currency::fromInt(7));
        } else {
            QCOMPARE(colonna("ragSoc").toString(), QStringLiteral("ACME SRL"));
            QCOMPARE(nullToCur(colonna("qtaMod")), qtaPrima);
        }
        QCOMPARE(righe(w), righePrima);
        QVERIFY(cp->sltNome->Text() != QStringLiteral("ZETA SRL"));
        QCOMPARE(m.boxes().size(), 1);
        chiudi(w);
    }

    // An Italian counterpart typed as a user types it, each key to the control holding
    // the focus: the fiscal code and the name, then a click into the municipality,
    // "MILANO", Tab, "VIA TIBURTINA", Tab, "1000". The province box beside the
    // municipality is filled by it and takes no key: Tab passes over it, the address
    // and the number land in their fields and are stored as typed.
    void indirizzoDopoComune_data()
    {
        QTest::addColumn<QString>("famiglia");
        righeFamiglie(QStringLiteral("indirizzo"));
    }
    void indirizzoDopoComune()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        QCOMPARE(w->idModulo(), 0);
        // A firm the register does not know (an earlier row stored it there).
        exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = '12345678903'"));
        const int prima = righe(w);
        ScriptedMessages m;
        clic(cp->sltCodFisc);
        batti(QStringLiteral("12345678903\tVERDI SRL\t"));
        QCOMPARE(m.lastText(), QString());
        QCOMPARE(cp->codFiscMostrato, QStringLiteral("12345678903"));
        QLineEdit *comune = cp->cmbCom->findChild<QLineEdit *>();
        QVERIFY(comune && comune->isVisible());
        QTest::mouseClick(comune, Qt::LeftButton, {}, QPoint(8, comune->height() / 2));
        QVERIFY(cp->cmbCom->isAncestorOf(QApplication::focusWidget()));
        batti(QStringLiteral("MILANO\t"));
        QCOMPARE(cp->sltProvincia->Text(), QStringLiteral("MI"));
        QCOMPARE(QApplication::focusWidget(), cp->sltVia->Testo());
        batti(QStringLiteral("VIA TIBURTINA\t1000\t"));
        QCOMPARE(m.lastText(), QString());
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA TIBURTINA"));
        QCOMPARE(cp->sltCivico->Text(), QStringLiteral("1000"));
        QCOMPARE(cp->sltProvincia->Text(), QStringLiteral("MI"));

        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(quantita && quantita->isEnabled());
        clic(quantita);
        batti(QStringLiteral("5\t"));
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QCOMPARE(m.lastText(), QString());
        QCOMPARE(righe(w), prima + 1);
        QVERIFY(w->idModulo() != 0);
        const ModuleDescriptor &d = w->descrittore();
        QCOMPARE(scalar(db_, QStringLiteral("SELECT via || '|' || civico || '|' || prvIstat || '|' || comIstat FROM %1 WHERE %2 = ?")
                                 .arg(d.tabella, d.chiave),
                        {Value(w->idModulo())})
                     .toString(),
                 QStringLiteral("VIA TIBURTINA|1000|15|146"));
        chiudi(w);
    }

    // Tab pressed from the first field of a stored module through the whole chain of its
    // window: every stop takes an entry or is a button or an option; none is a box that
    // shows and takes no key (the province beside the municipality).
    void tabSenzaCaselleBloccate_data()
    {
        QTest::addColumn<QString>("famiglia");
        righeFamiglie(QStringLiteral("tab"));
    }
    void tabSenzaCaselleBloccate()
    {
        QFETCH(QString, famiglia);
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        const int id = famiglietest::aggiungiModulo(db_, w, QStringLiteral("01234567897"), QStringLiteral("ACME SRL"));
        // Every field valid, the quantity too: no exit check holds the Tab.
        const ModuleDescriptor &d = w->descrittore();
        exec(db_, QStringLiteral("UPDATE %1 SET qtaMod = 10000, umiMod = 1 WHERE %2 = ?").arg(d.tabella, d.chiave), {Value(id)});
        w->ricarica();
        QCOMPARE(w->idModulo(), id);
        ScriptedMessages m;
        clic(cp->sltCodFisc);
        QWidget *primo = QApplication::focusWidget();
        QCOMPARE(primo, cp->sltCodFisc->Testo());
        QStringList fermate;
        bool via = false;
        QWidget *f = primo;
        for (int passo = 0; passo < 80; ++passo) {
            QVERIFY2(f && w->isAncestorOf(f), qPrintable(fermate.join(QStringLiteral(", "))));
            fermate << nome(f);
            QVERIFY2(!bloccata(f), qPrintable(QStringLiteral("a Tab stop takes no entry: ") + fermate.join(QStringLiteral(", "))));
            via = via || f == cp->sltVia->Testo();
            QTest::keyClick(f, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QVERIFY2(m.boxes().isEmpty(), qPrintable(m.lastText()));
            f = QApplication::focusWidget();
            if (f == primo) break;
        }
        QCOMPARE(f, primo);
        QVERIFY(via);
        chiudi(w);
    }

    // "Privati" clicked on a module left unchanged (a new one, or the stored module shown,
    // as the window opens on it): the private module it starts holds nothing typed yet
    // (0,000 Kg), so "Salva modulo" stays off and "Chiudi" closes with no question and
    // nothing written; once its quantity is typed "Salva modulo" comes on and stores it.
    void privatiSuModuloIntatto_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("privati");
        QTest::addColumn<bool>("nuovo");      // "Nuovo modulo" first; else the stored module
        QTest::addColumn<bool>("quantita");   // the quantity typed and saved; else "Chiudi"
        for (const auto &f : {std::pair{"RT-VEIC", "optPrivati"}, std::pair{"RT-RAEE", "opt1"}})
            for (bool nuovo : {false, true})
                for (bool quantita : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                                 .arg(QLatin1String(f.first), nuovo ? QStringLiteral("nuovo") : QStringLiteral("salvato"),
                                                      quantita ? QStringLiteral("quantità") : QStringLiteral("Chiudi"))))
                        << QString::fromLatin1(f.first) << QString::fromLatin1(f.second) << nuovo << quantita;
    }
    void privatiSuModuloIntatto()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, privati);
        QFETCH(bool, nuovo);
        QFETCH(bool, quantita);
        moduleFrame *w = apri(famiglia);
        famiglietest::svuotaScheda(db_, w);
        unModulo(w);
        QVERIFY(w->idModulo() != 0);
        QVERIFY(!w->btnSalva->isEnabled());
        ScriptedMessages m;
        if (nuovo) {
            QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
            QCOMPARE(w->idModulo(), 0);
            QVERIFY(!w->btnSalva->isEnabled());
        }
        const int righePrima = righe(w);
        clic(w->findChild<QRadioButton *>(privati));
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(w->findChild<counterpart *>()->lato(), Lato::Privati);
        QCOMPARE(w->idModulo(), 0);
        auto *qta = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(qta && qta->isEnabled());
        QCOMPARE(nullToCur(qta->value()), ::Currency());
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(!w->modificato());

        if (!quantita) {
            const QString tabella = w->descrittore().tabella;
            QPointer<moduleFrame> p = w;
            QTest::mouseClick(w->btnChiudi, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(m.boxes().size(), 0);
            QVERIFY(!p);
            QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toLong(), qint64(righePrima));
            return;
        }
        clic(qta);
        batti(QStringLiteral("3\t"));
        QCOMPARE(m.boxes().size(), 0);
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QCOMPARE(m.lastText(), QString());
        QCOMPARE(righe(w), righePrima + 1);
        QVERIFY(w->idModulo() != 0);
        const ModuleDescriptor &d = w->descrittore();
        QCOMPARE(scalar(db_, QStringLiteral("SELECT Privati || '|' || qtaMod FROM %1 WHERE %2 = ?").arg(d.tabella, d.chiave),
                        {Value(w->idModulo())})
                     .toString(),
                 QStringLiteral("-1|30000"));
        chiudi(w);
    }

    // A carrier of a waste code just added shows the code it was stored under, closed with
    // the register's button, as a carrier shown from the list: a correction is "Elimina
    // modulo" and a new carrier.
    void trasportatoreAggiunto_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : {"TE-VEIC", "TE-RAEE", "TE-IMB"}) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void trasportatoreAggiunto()
    {
        QFETCH(QString, famiglia);
        const QString codice = QStringLiteral("12345678903");
        moduleFrame *w = apri(famiglia);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(w->mostraElemento(w->elementoNuovo()));
        ScriptedMessages m;
        sheettest::digita(cp->sltCodFisc, codice);
        sheettest::digita(cp->sltNome, QStringLiteral("VETTORE"));
        sheettest::digita(w->findChild<slxText *>(QStringLiteral("slt_qtaMod")), QStringLiteral("1"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(m.boxes().size(), 0);
        QVERIFY(w->idModulo() != 0);
        QVERIFY(!cp->sltCodFisc->isEnabled());
        QVERIFY(!cp->btnDitte->isEnabled());
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        chiudi(w);
    }
};

QTEST_MAIN(tst_origine)
#include "tst_origine.moc"
