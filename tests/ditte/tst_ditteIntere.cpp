// A code typed or chosen over a module's own brings its firm whole: the module's question
// first when the module holds changes, then the module of that code or a new one with the
// register's firm (name and place), nothing typed before the code left beside it; "Annulla"
// at any box of the road leaves the module as it stood, and while a box is up the module
// shows its own code beside its own firm. The same firm chosen again keeps what the user
// made (typed, picked, copied); only what the window filled itself takes the register's
// row, in the modules of every family and in SA1.
#include <QtTest>
#include <memory>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTreeWidget>
#include "ditteTest.h"
#include "SezAnag.h"
#include "comboCom.h"
#include "counterpart.h"
#include "dbClass.h"
#include "fixture.h"
#include "hNav.h"
#include "modFunz.h"
#include "modMain.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "../sonde/occupante.h"

using namespace dittetest;

namespace {
// A second firm of the register, in Bari.
const QString cfBonifiche = QString::fromLatin1(codiceBonifiche);
const QString ragBonifiche = QString::fromLatin1(nomeBonifiche);
const QString nomeAlpen = QStringLiteral("ALPEN RECYCLING GMBH");
} // namespace

class tst_ditteIntere : public Prova {
    Q_OBJECT

    // A module of the register's firm (TRASPORTI SRL as the fixture has it, 5 kg), stored
    // and shown: its key.
    int moduloDelRegistro(moduleFrame *w)
    {
        return famiglietest::aggiungiModulo(db_, w, {{"codFisc", QString::fromLatin1(codiceRegistro)}, {"ragSoc", "TRASPORTI SRL"},
                                                     {"prvIstat", 15}, {"comIstat", 146}, {"via", "VIA DEL PORTO"}, {"civico", "1"},
                                                     {"cap", "20121"}, {"qtaMod", ::Currency::fromInt(5)}});
    }
    // A row for each family with sides.
    static void righeConLati()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieConLati) QTest::newRow(f) << QString::fromLatin1(f);
    }
    // The field clicked and `testo` typed over what it holds (not left: the next click
    // goes where the user goes).
    static void scrivi(slxText *campo, const QString &testo)
    {
        famiglietest::clic(campo);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(testo);
    }

private slots:
    void nomePrimaDelCodice_data()
    {
        righeFamiglieESi(QList<const char *>(std::begin(famiglie), std::end(famiglie)), "nelRegistro", QStringLiteral("ignoto"),
                         QStringLiteral("registro"));
    }
    // "Nuovo modulo", the name of a foreign firm typed first ("Estero" chosen for it, then
    // "Italia" again), then a code, Tab: the module's first code, nothing asked ("Sì" could
    // save nothing, the module has no code). A firm of the register comes whole, name and
    // place, nobody's change ("Salva modulo" lights at the next one), and is stored so; a code
    // the register does not hold keeps the name typed, a change to save.
    void nomePrimaDelCodice()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, nelRegistro);
        ripristina();
        const QString codice = nelRegistro ? QString::fromLatin1(codiceRegistro) : partitaIva(8642);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const bool te = carrier(famiglia);
        if (te) {
            // The list of carriers reached with Shift+Tab from the empty code.
            famiglietest::tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->lv));
        } else {
            QVERIFY(cp->optEstero);
            clicOpzione(cp->optEstero);
        }
        scrivi(cp->sltNome, nomeAlpen);
        if (!te) clicOpzione(cp->optItalia);
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::batti(codice + QLatin1Char('\t'));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QVERIFY(mostraNuovo(w));
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(cp->codFiscMostrato, codice);
        QVERIFY(!cp->sltCodFisc->entryPending());
        QCOMPARE(w->modificato(), !nelRegistro || te);
        if (!nelRegistro) {
            QCOMPARE(cp->sltNome->Text(), nomeAlpen);
            if (cp->cmbCom) QCOMPARE(cp->cmbCom->Value(), 0);
            famiglietest::chiudiSenzaDomande(w);
            return;
        }
        const QString r = registro(codice);
        QCOMPARE(mostrato(cp), comeMostrata(r, te, QStringLiteral("MILANO")));
        QVERIFY(salvaConTab(w, cp));
        QCOMPARE(salvato(db_, w), comeSalvata(r, te));
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("codFisc")).toString(), codice);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    void altroCodice_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("salvato");
        QTest::addColumn<bool>("dalRegistro");
        QTest::addColumn<int>("risposta");
        for (const char *f : famiglie)
            for (const int r : {int(vbNo), int(vbCancel)}) {
                const QString nome = QLatin1String(f) + QLatin1Char(' ') + nomeRisposta(r);
                QTest::newRow(qPrintable(nome + QStringLiteral(" nuovo digitato"))) << QString::fromLatin1(f) << false << false << r;
                QTest::newRow(qPrintable(nome + QStringLiteral(" nuovo dal registro"))) << QString::fromLatin1(f) << false << true << r;
                // A stored carrier's code is closed.
                if (!carrier(QString::fromLatin1(f)))
                    QTest::newRow(qPrintable(nome + QStringLiteral(" salvato digitato"))) << QString::fromLatin1(f) << true << false << r;
            }
    }
    // A module of the register's firm (new from its code, or stored), its name typed over,
    // then another firm's code typed over the code (or that firm chosen in the register by
    // Alt+A): the module's question, shown over the module as it stands (its code beside
    // the name typed). "No": a new module with the other firm whole (the name typed gone),
    // stored so; the module stands as stored. "Annulla": the module as it was (its code, the
    // name typed, a carrier's quantity typed), the code typed back in its field, nothing
    // stored.
    void altroCodice()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, salvato);
        QFETCH(bool, dalRegistro);
        QFETCH(int, risposta);
        ripristina();
        bonifiche();
        const QString codice = QString::fromLatin1(codiceRegistro);
        const bool te = carrier(famiglia);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        int id = 0;
        if (salvato) {
            id = moduloDelRegistro(w);
            QCOMPARE(w->idModulo(), id);
        } else {
            digitaCodice(cp, codice);
            QCOMPARE(mostrato(cp), comeMostrata(registro(codice), te, QStringLiteral("MILANO")));
        }
        const QString stava = salvato ? riga(w, id) : QString();
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("TRASP ALTRO"));
        QString quantita;
        if (te && cp->campoQuantita) {
            auto *q = qobject_cast<slxText *>(cp->campoQuantita);
            QVERIFY(q);
            famiglietest::sovrascrivi(q, QStringLiteral("7"));
            quantita = q->Text();
        }
        QVERIFY(w->modificato());
        m.answer(risposta);
        {
            CoppieAiBox coppie(cp);
            if (dalRegistro) {
                famiglietest::clic(cp->sltCodFisc);
                QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli,
                                          cfBonifiche));
            } else {
                famiglietest::clic(cp->sltCodFisc);
                famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
                famiglietest::batti(cfBonifiche + QLatin1Char('\t'));
            }
            QCOMPARE(coppie.viste, QStringList{codice + QStringLiteral("|TRASP ALTRO")});
        }
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(moduliDel(w, cfBonifiche), 0);
        if (risposta == vbCancel) {
            QCOMPARE(w->idModulo(), id);
            QCOMPARE(cp->sltCodFisc->Text(), dalRegistro ? codice : QString(cfBonifiche));
            QCOMPARE(cp->sltCodFisc->entryPending(), !dalRegistro);
            QCOMPARE(cp->codFiscMostrato, codice);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASP ALTRO"));
            if (!quantita.isEmpty()) QCOMPARE(qobject_cast<slxText *>(cp->campoQuantita)->Text(), quantita);
            QVERIFY(cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
            QVERIFY(w->modificato());
            if (salvato) QCOMPARE(riga(w, id), stava);
            else QCOMPARE(moduliDel(w, codice), 0);
            famiglietest::chiudiSenzaDomande(w);
            return;
        }
        QVERIFY(mostraNuovo(w));
        QCOMPARE(cp->sltCodFisc->Text(), cfBonifiche);
        const QString r = registro(cfBonifiche);
        QCOMPARE(mostrato(cp), comeMostrata(r, te, QStringLiteral("BARI")));
        QVERIFY(salvaConTab(w, cp));
        QCOMPARE(dittetest::salvato(db_, w), comeSalvata(r, te));
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("codFisc")).toString(), cfBonifiche);
        if (salvato) QCOMPARE(riga(w, id), stava);
        else QCOMPARE(moduliDel(w, codice), 0);
        famiglietest::chiudiSenzaDomande(w);
    }

    void duplicatoInUso_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<int>("risposta");
        for (const char *f : famiglietest::famiglieConLati)
            for (const int r : {int(vbYes), int(vbNo)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), nomeRisposta(r)))) << QString::fromLatin1(f) << r;
    }
    // A stored module, the code of another stored module of the sheet typed over its own,
    // Tab: "Esiste già un modulo con questo codice fiscale…", shown over the module as it
    // stands (its own code beside its firm). Answered ("Sì", a new module; "No", the other
    // module) while another program takes the file: "File in uso", "Annulla": the module as
    // it was, the code typed back in its field as the user left it, nothing stored.
    void duplicatoInUso()
    {
        QFETCH(QString, famiglia);
        QFETCH(int, risposta);
        ripristina();
        const QString proprio = partitaIva(5112233);
        const QString altro = partitaIva(7654321);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        famiglietest::aggiungiModulo(db_, w, altro, QStringLiteral("ALTRO MODULO S.R.L."));
        const int id = famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        QCOMPARE(w->idModulo(), id);
        const QString prima = mostrato(cp);
        const QString stava = riga(w, id);
        const int righe = famiglietest::righeModuli(db_, w);
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(altro);
        std::unique_ptr<Occupante> occupante;
        QStringList viste, estranei;
        int inUso = 0;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (b.text.startsWith(QStringLiteral("Esiste già un modulo"))) {
                viste << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text();
                occupante = std::make_unique<Occupante>(db_);
                return risposta;
            }
            if (fixture::boxInUso(b, db_)) {
                ++inUso;
                viste << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text();
                occupante.reset();
                return int(vbCancel);
            }
            estranei << b.title + QStringLiteral(": ") + b.text;
            return 0;
        });
        {
            // The program's own wait, its pauses not slept.
            PauseSqlite pause(PauseSqlite::Saltate);
            famiglietest::tasto(Qt::Key_Tab);
            QCOMPARE(pause.millisecondi(), 3000);
        }
        MsgService::setAnswerHook({});
        occupante.reset();
        QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
        QCOMPARE(inUso, 1);
        const QString coppia = proprio + QStringLiteral("|OLI ESAUSTI VENETO S.R.L.");
        QCOMPARE(viste, QStringList({coppia, coppia}));
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->sltCodFisc->Text(), altro);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        QCOMPARE(mostrato(cp), prima);
        QVERIFY(!w->modificato());
        QVERIFY(cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(riga(w, id), stava);
        QCOMPARE(famiglietest::righeModuli(db_, w), righe);
        // The same road with the file free.
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        m.answer(risposta);
        famiglietest::batti(altro + QLatin1Char('\t'));
        if (risposta == vbYes) {
            QVERIFY(mostraNuovo(w));
            QCOMPARE(cp->sltCodFisc->Text(), altro);
        } else {
            QVERIFY(w->idModulo() != id);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("ALTRO MODULO S.R.L."));
        }
        famiglietest::chiudiSenzaDomande(w);
    }

    void codiceProprioErrato_data() { righeConLati(); }
    // A stored module whose code has a wrong check character (stored by another tool, or
    // confirmed when typed): its name changed, the register's code typed over its own,
    // Tab, "Annulla" at the module's question: the code typed is back in its field. Its own
    // code typed again over it asks nothing: a click in the name asks nothing, and "Salva
    // modulo" stores the name under it.
    void codiceProprioErrato()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString proprio = QStringLiteral("00051122330");
        QVERIFY(codFiscFormaValida(proprio));
        QVERIFY(!codFiscControlloValido(proprio));
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const int id = famiglietest::aggiungiModulo(db_, w, {{"codFisc", proprio}, {"ragSoc", "CONTROLLO ERRATO SRL"}, {"prvIstat", 15},
                                                             {"comIstat", 146}, {"via", "VIA ERRATA"}, {"civico", "2"},
                                                             {"cap", "20121"}, {"qtaMod", ::Currency::fromInt(5)}});
        QCOMPARE(w->idModulo(), id);
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("NOME CAMBIATO"));
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        m.answer(vbCancel);
        famiglietest::batti(QString::fromLatin1(codiceRegistro) + QLatin1Char('\t'));
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(cp->sltCodFisc->Text(), QString::fromLatin1(codiceRegistro));
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(proprio);
        famiglietest::clic(cp->sltNome);
        QCOMPARE(cp->sltCodFisc->Text(), proprio);
        QVERIFY(!cp->sltCodFisc->entryPending());
        QVERIFY(cp->sltNome->isAncestorOf(QApplication::focusWidget()));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        famiglietest::pompa();
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QVERIFY(!w->modificato());
        QCOMPARE(riga(w, id).section(QLatin1Char('|'), 0, 1), proprio + QStringLiteral("|NOME CAMBIATO"));
        famiglietest::chiudiSenzaDomande(w);
    }

    void altroModulo_data() { righeConLati(); }
    // What the user typed in one module is his there only: a module with a street typed
    // and a municipality chosen, left by the navigator for the module of the register's
    // firm ("No" to the question), whose firm is then changed in the register (its name and
    // street corrected, moved to Bari) and chosen: that module, where nothing was typed,
    // shows the register's firm as it is now, and "Salva modulo" stores it.
    void altroModulo()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        QVERIFY(w->nav);
        const int suo = moduloDelRegistro(w);
        const int altro = famiglietest::aggiungiModulo(db_, w, partitaIva(5112233), QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        QCOMPARE(w->idModulo(), altro);
        famiglietest::clic(cp->cmbCom->comboBox()->lineEdit());
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(QStringLiteral("ROMA\t"));
        QCOMPARE(cp->cmbCom->Text(), QStringLiteral("ROMA"));
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA SCRITTA"));
        QVERIFY(w->modificato());
        m.answer(vbNo);
        QTest::mouseClick(w->nav->tbn[1], Qt::LeftButton);
        famiglietest::pompa();
        QCOMPARE(w->idModulo(), suo);
        QCOMPARE(mostrato(cp), QStringLiteral("TRASPORTI SRL|MILANO|VIA DEL PORTO|1"));
        sheettest::exec(db_, QStringLiteral("UPDATE Ditte SET prvIstat = 72, comIstat = 6 WHERE codFisc = ?"), {Value(codice)});
        QVERIFY(cambiaNelRegistro(cp->btnDitte, NelRegistro::CorreggiEScegli));
        QCOMPARE(mostrato(cp), QStringList({QString::fromLatin1(nomeCorrettoRegistro), QStringLiteral("BARI"), QString::fromLatin1(viaCorrettaRegistro),
                                            QStringLiteral("1")})
                                   .join(QLatin1Char('|')));
        QVERIFY(w->modificato());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        famiglietest::pompa();
        QVERIFY(!w->modificato());
        QCOMPARE(dittetest::salvato(db_, w), QString::fromLatin1(nomeCorrettoRegistro) + QStringLiteral("|72|6|") + QString::fromLatin1(viaCorrettaRegistro)
                                                 + QStringLiteral("|1"));
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        famiglietest::chiudiSenzaDomande(w);
        ripristina();
    }

    void comuneScelto_data() { righeConLati(); }
    // The register's firm in a module (its code typed), its municipality chosen from the
    // box's list with the pointer (the place the register gave, picked as it is); the firm
    // moved to Bari in the register and chosen there again: the place the user picked
    // stays, the name and street the window filled follow the register.
    void comuneScelto()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        digitaCodice(cp, codice);
        QCOMPARE(cp->cmbCom->Text(), QStringLiteral("MILANO"));
        QComboBox *box = cp->cmbCom->comboBox();
        famiglietest::clic(box->lineEdit());
        famiglietest::tasto(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 5000);
        QCOMPARE(box->view()->currentIndex().data().toString(), QStringLiteral("MILANO"));
        famiglietest::tasto(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!box->view()->isVisible(), 5000);
        sheettest::exec(db_, QStringLiteral("UPDATE Ditte SET prvIstat = 72, comIstat = 6 WHERE codFisc = ?"), {Value(codice)});
        QVERIFY(cambiaNelRegistro(cp->btnDitte, NelRegistro::CorreggiEScegli));
        QCOMPARE(mostrato(cp), QStringList({QString::fromLatin1(nomeCorrettoRegistro), QStringLiteral("MILANO"), QString::fromLatin1(viaCorrettaRegistro),
                                            QStringLiteral("1")})
                                   .join(QLatin1Char('|')));
        const bool salvatoConTab = salvaConTab(w, cp);
        QVERIFY2(salvatoConTab, qPrintable(famiglietest::fuoco() + QLatin1Char(' ') + famiglietest::testiBox().join(QLatin1Char('|'))));
        QCOMPARE(dittetest::salvato(db_, w), QString::fromLatin1(nomeCorrettoRegistro) + QStringLiteral("|15|146|") + QString::fromLatin1(viaCorrettaRegistro)
                                                 + QStringLiteral("|1"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
        ripristina();
    }

    void stessaDittaModulo_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("campo");
        for (const char *f : famiglie) {
            const QString famiglia = QString::fromLatin1(f);
            QStringList campi{QStringLiteral("nome"), QStringLiteral("nome incollato")};
            if (!carrier(famiglia)) campi << QStringLiteral("comune") << QStringLiteral("via") << QStringLiteral("civico");
            if (famiglia != QLatin1String("UO") && famiglia != QLatin1String("UD") && !carrier(famiglia)) campi << QStringLiteral("cap");
            campi << QString();
            for (const QString &c : campi)
                QTest::newRow(qPrintable(famiglia + QLatin1Char(' ') + (c.isEmpty() ? QStringLiteral("nulla") : c))) << famiglia << c;
        }
    }
    // A module of the register's firm (its code typed on a new module): one field of the
    // firm changed by the user (typed, pasted, a municipality chosen); the firm corrected in
    // the register (its name and street, moved to Bari) and chosen again there: what the user
    // changed stays, every other field shows the firm as corrected, nothing asked; "Salva
    // modulo" stores what is shown.
    void stessaDittaModulo()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, campo);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        const bool te = carrier(famiglia);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        digitaCodice(cp, codice);
        QCOMPARE(mostrato(cp), comeMostrata(registro(codice), te, QStringLiteral("MILANO")));
        QString nome = QString::fromLatin1(nomeCorrettoRegistro), comune = QStringLiteral("BARI"),
                via = QString::fromLatin1(viaCorrettaRegistro), civico = QStringLiteral("1");
        if (campo == QLatin1String("nome")) {
            scrivi(cp->sltNome, QStringLiteral("TRASPORTI SRL UNIPERSONALE"));
            nome = QStringLiteral("TRASPORTI SRL UNIPERSONALE");
        } else if (campo == QLatin1String("nome incollato")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("TRASPORTI INCOLLATI SRL"));
            famiglietest::clic(cp->sltNome);
            famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
            famiglietest::tasto(Qt::Key_V, Qt::ControlModifier);
            nome = QStringLiteral("TRASPORTI INCOLLATI SRL");
            QCOMPARE(cp->sltNome->Text(), nome);
        } else if (campo == QLatin1String("comune")) {
            famiglietest::clic(cp->cmbCom->comboBox()->lineEdit());
            famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
            famiglietest::batti(QStringLiteral("ROMA"));
            comune = QStringLiteral("ROMA");
        } else if (campo == QLatin1String("via")) {
            scrivi(cp->sltVia, QStringLiteral("VIA SCRITTA"));
            via = QStringLiteral("VIA SCRITTA");
        } else if (campo == QLatin1String("civico")) {
            scrivi(cp->sltCivico, QStringLiteral("9B"));
            civico = QStringLiteral("9B");
        } else if (campo == QLatin1String("cap")) {
            // Full, the postcode goes on to the quantity, which takes one.
            scrivi(cp->sltCap, QStringLiteral("20100"));
            QVERIFY(!cp->sltCap->isAncestorOf(QApplication::focusWidget()));
            famiglietest::batti(QStringLiteral("5"));
        }
        sheettest::exec(db_, QStringLiteral("UPDATE Ditte SET prvIstat = 72, comIstat = 6, cap = '70121' WHERE codFisc = ?"),
                        {Value(codice)});
        famiglietest::clic(cp->sltCodFisc);
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::CorreggiEScegli));
        QVERIFY2(famiglietest::testiBox().isEmpty(), qPrintable(famiglietest::testiBox().join(QLatin1Char('#'))));
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        const QString atteso = te ? nome : QStringList{nome, comune, via, civico}.join(QLatin1Char('|'));
        QCOMPARE(mostrato(cp), atteso);
        // The postcode follows its municipality, unless the user typed it.
        const QString cap = campo == QLatin1String("cap") ? QStringLiteral("20100")
                            : campo == QLatin1String("comune") ? QStringLiteral("00118") : QStringLiteral("70121");
        if (cp->sltCap && cp->sltCap->isVisible()) QCOMPARE(cp->sltCap->Text(), cap);
        QVERIFY(w->modificato());
        QVERIFY(salvaConTab(w, cp));
        const QString prv = comune == QLatin1String("BARI") ? QStringLiteral("72|6") : QStringLiteral("58|91");
        const QString salvataAttesa = te ? nome : QStringList{nome, prv, via, civico}.join(QLatin1Char('|'));
        QCOMPARE(dittetest::salvato(db_, w), salvataAttesa);
        if (cp->sltCap && cp->sltCap->isVisible()) QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("cap")).toString(), cap);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
        ripristina();
    }

    void sa1StessaDitta_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("lasciato");   // the field left with Tab (else the register opened from it)
        for (const char *c : {"nome", "unita comune", "unita via", "unita civico", "unita prefisso", "unita telefono", "sede comune",
                              "sede via", "sede civico", "sede prefisso", "sede telefono"})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        QTest::newRow("nome non lasciato") << QStringLiteral("nome") << false;
        QTest::newRow("sede via non lasciata") << QStringLiteral("sede via") << false;
        QTest::newRow("copia") << QStringLiteral("copia") << true;
        QTest::newRow("nome e copia") << QStringLiteral("nome e copia") << true;
        QTest::newRow("nulla") << QString() << true;
    }
    // SA1, "Nuova dic." with the register's code: one field of the declarant changed by the
    // user (typed, a municipality chosen, or the local unit copied to the registered office
    // by "Copia informazioni Unità locale"); the firm corrected in the register (its name and
    // street, moved to Bari) and chosen again there (Alt+A): what the user changed stays,
    // every other field shows the firm as corrected, nothing asked; "Salva" stores what is
    // shown.
    void sa1StessaDitta()
    {
        QFETCH(QString, campo);
        QFETCH(bool, lasciato);
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
        ripristina();
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice), QStringLiteral("TRASPORTI SRL|VIA DEL PORTO|02|7770002|VIA DEL PORTO|02|7770002"));
        // The declarant's fields: the name, then the local unit's and the registered office's
        // municipality, street, number, prefix and telephone (their entry fields, or -1 for the
        // municipality), with the columns they are stored in and what the firm as corrected
        // fills there.
        struct Campo {
            QString nome;
            int slt;
            QString colonna, corretto, digitato;
        };
        const QString molo = QString::fromLatin1(viaCorrettaRegistro);
        QList<Campo> campi{{QStringLiteral("nome"), 1, QStringLiteral("ragSoc"), QString::fromLatin1(nomeCorrettoRegistro),
                            QStringLiteral("TRASPORTI SRL UNIPERSONALE")}};
        for (const QString &blocco : {QStringLiteral("unita"), QStringLiteral("sede")}) {
            const int base = blocco == QLatin1String("unita") ? 4 : 13;
            const QString sl = blocco == QLatin1String("unita") ? QString() : QStringLiteral("sl");
            campi << Campo{blocco + QStringLiteral(" comune"), -1, QString(), QStringLiteral("BARI"), QStringLiteral("ROMA")}
                  << Campo{blocco + QStringLiteral(" via"), base, sl + QStringLiteral("Via"), molo, QStringLiteral("VIA SCRITTA")}
                  << Campo{blocco + QStringLiteral(" civico"), base + 1, sl + QStringLiteral("Civico"), QStringLiteral("1"), QStringLiteral("9B")}
                  << Campo{blocco + QStringLiteral(" prefisso"), base + 3, sl + QStringLiteral("PrefTel"), QStringLiteral("02"), QStringLiteral("06")}
                  << Campo{blocco + QStringLiteral(" telefono"), base + 4, sl + QStringLiteral("Telefono"), QStringLiteral("7770002"),
                           QStringLiteral("1112223")};
        }
        auto comune = [s](const QString &blocco) { return s->cmbCom[blocco.startsWith(QLatin1String("unita")) ? 0 : 1]; };
        auto mostrato = [&](const Campo &c) { return c.slt < 0 ? comune(c.nome)->Text() : s->slt[size_t(c.slt)]->Text(); };
        QHash<QString, QString> atteso;
        for (const Campo &c : campi) atteso.insert(c.nome, c.corretto);
        const auto scrivi = [&](const Campo &c) {
            QWidget *dove = c.slt < 0 ? static_cast<QWidget *>(comune(c.nome)->comboBox()->lineEdit()) : s->slt[size_t(c.slt)]->Testo();
            famiglietest::clic(dove);
            famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
            famiglietest::batti(c.digitato + (lasciato ? QStringLiteral("\t") : QString()));
            atteso[c.nome] = c.digitato;
        };
        for (const Campo &c : campi)
            if (c.nome == campo || (c.nome == QLatin1String("nome") && campo == QLatin1String("nome e copia"))) scrivi(c);
        if (campo.endsWith(QLatin1String("copia"))) {
            // The local unit's street typed, then copied with the rest of the local unit.
            scrivi(campi.at(2));
            famiglietest::tasto(Qt::Key_I, Qt::AltModifier);
            for (int i = 1; i <= 5; ++i) {
                QCOMPARE(mostrato(campi.at(i + 5)), mostrato(campi.at(i)));
                atteso[campi.at(i + 5).nome] = mostrato(campi.at(i));
            }
        }
        if (lasciato) QCOMPARE(s->modificata(), !campo.isEmpty());
        sheettest::exec(db_, QStringLiteral("UPDATE Ditte SET prvIstat = 72, comIstat = 6 WHERE codFisc = ?"), {Value(codice)});
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::CorreggiEScegli));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QStringList visti, attesi, colonne;
        for (const Campo &c : campi) {
            visti << c.nome + QLatin1Char('=') + mostrato(c);
            attesi << c.nome + QLatin1Char('=') + atteso.value(c.nome);
            colonne << (c.slt < 0 ? QStringLiteral("(SELECT c.ComDesc FROM Comuni c WHERE c.PrvIstat = SezAnag.%1PrvIstat AND c.ComIstat = SezAnag.%1ComIstat)")
                                        .arg(c.nome.startsWith(QLatin1String("unita")) ? QString() : QStringLiteral("sl"))
                                  : c.colonna);
        }
        QCOMPARE(visti, attesi);
        QVERIFY(s->modificata());
        QVERIFY(completaESalva(s));
        QStringList salvati = sheettest::scalar(db_, QStringLiteral("SELECT %1 FROM SezAnag WHERE codFisc = ?")
                                                         .arg(colonne.join(QStringLiteral(" || '|' || "))),
                                                {Value(codice)})
                                  .toString()
                                  .split(QLatin1Char('|'));
        for (int i = 0; i < salvati.size() && i < campi.size(); ++i) salvati[i] = campi.at(i).nome + QLatin1Char('=') + salvati.at(i);
        QCOMPARE(salvati, attesi);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudiSA1(s);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
        ripristina();
    }
};

QTEST_MAIN(tst_ditteIntere)
#include "tst_ditteIntere.moc"
