// The roads of the counterpart block that asked where their answer could not do what it
// said, each a case (the model, tst_modello, walks them all together):
// - a code looked up, then another typed over it: nothing asked, nothing stored;
//   changed first, the question, and "Sì" stores the module of the first code while the
//   second starts a new one, open to a correction;
// - "Estero" then "Italia" on a new module takes its code away, and the same code typed
//   again brings its firm whole;
// - the file held by another program as a code is typed over a module's own: the box stands
//   over the module's own code;
// - "Annulla" at the file in use after "No" and "Esiste già…" keeps what the user typed,
//   and the module shown stays the one a save writes;
// - a carrier's quantity after another code's "No", as its family says;
// - the firms register closed without a choice gives back what the field showed.
#include <QtTest>
#include <memory>
#include <QRadioButton>
#include <QTreeWidget>
#include "ditteTest.h"
#include "Anagrafiche.h"
#include "comboCom.h"
#include "counterpart.h"
#include "fixture.h"
#include "hNav.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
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
const QString codiceB = QString::fromLatin1(codiceBonifiche);
const QString nomeB = QString::fromLatin1(nomeBonifiche);
} // namespace

class tst_stradeCodice : public Prova {
    Q_OBJECT

private slots:
    void codiceRidigitato_data() { righeFamiglie({"TE", "TE-RAEE", "TE-VEIC", "DR", "UO", "RT-IMB"}); }
    // A new module, the register's code typed (its firm brought), then another firm's code
    // typed over it: the first code's look-up is no change of the user's, nothing is asked,
    // nothing is stored; the second code's firm is shown on a new module (a carrier's
    // "[Nuovo]", its code and the register open, "Nuovo modulo" and "Elimina modulo" off).
    void codiceRidigitato()
    {
        QFETCH(QString, famiglia);
        ripristina();
        bonifiche();
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const bool te = carrier(famiglia);
        digitaCodice(cp, QString::fromLatin1(codiceRegistro));
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASPORTI SRL"));
        sopra(cp, codiceB);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QVERIFY(righe(w).isEmpty());
        QVERIFY(mostraNuovo(w));
        QCOMPARE(cp->codFiscMostrato, codiceB);
        QCOMPARE(cp->sltNome->Text(), nomeB);
        if (te) {
            QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
            QVERIFY(cp->sltCodFisc->isEnabled());
            QVERIFY(cp->btnDitte->isEnabled());
            QVERIFY(!w->btnElimina->isEnabled());
            QVERIFY(!w->btnNuovo->isEnabled());
        }
        famiglietest::chiudiSenzaDomande(w);
    }

    void codiceDopoUnCambio_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<int>("risposta");
        for (const char *f : {"TE", "TE-RAEE", "TE-IMB", "DR"})
            for (const int r : {int(vbYes), int(vbNo), int(vbCancel)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), nomeRisposta(r)))) << QString::fromLatin1(f) << r;
    }
    // The same, the name of the first firm typed over before the second code: the question,
    // over the module of the first code. "Sì" stores it under that code (a carrier with its
    // name), then the second code's module starts, open to a correction; "No" drops it (a
    // carrier's quantity typed too goes as its family says); "Annulla" keeps it all, the
    // second code typed back in its field, still to be taken in.
    void codiceDopoUnCambio()
    {
        QFETCH(QString, famiglia);
        QFETCH(int, risposta);
        ripristina();
        bonifiche();
        const QString codiceT = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const bool te = carrier(famiglia);
        digitaCodice(cp, codiceT);
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("TRASPORTI RINOMINATI"));
        slxText *quantita = qobject_cast<slxText *>(cp->campoQuantita);
        if (!quantita) quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        if (quantita) famiglietest::sovrascrivi(quantita, QStringLiteral("7"));
        m.answer(risposta);
        {
            CoppieAiBox coppie(cp);
            sopra(cp, codiceB);
            QCOMPARE(coppie.viste, QStringList{codiceT + QStringLiteral("|TRASPORTI RINOMINATI")});
        }
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        if (risposta == vbCancel) {
            QCOMPARE(cp->sltCodFisc->Text(), codiceB);
            QVERIFY(cp->sltCodFisc->entryPending());
            QCOMPARE(cp->codFiscMostrato, codiceT);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASPORTI RINOMINATI"));
            if (quantita) QCOMPARE(nullToCur(quantita->value()), ::Currency::fromInt(7));
            QVERIFY(righe(w).isEmpty());
            famiglietest::chiudiSenzaDomande(w);
            return;
        }
        QCOMPARE(righe(w), risposta == vbYes ? QStringList{codiceT + QStringLiteral("|TRASPORTI RINOMINATI")} : QStringList());
        QVERIFY(mostraNuovo(w));
        QCOMPARE(cp->codFiscMostrato, codiceB);
        QCOMPARE(cp->sltNome->Text(), nomeB);
        // A carrier's quantity afresh in every family: never the first carrier's again.
        if (te && quantita) QCOMPARE(nullToCur(quantita->value()), ::Currency());
        if (te) {
            QVERIFY(cp->sltCodFisc->isEnabled());
            QVERIFY(cp->btnDitte->isEnabled());
            // A slip corrected: another code typed, nothing asked.
            sopra(cp, partitaIva(3141));
            QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
            QCOMPARE(cp->codFiscMostrato, partitaIva(3141));
        }
        famiglietest::chiudiSenzaDomande(w);
    }

    void esteroEItalia_data() { righeFamiglie({"UO", "DR", "RT-RAEE"}); }
    // A new module started by a code (the firm in Bari), "Estero", "Italia": the code goes
    // (nothing of the register's beside an emptied place), the same code typed again brings
    // the firm whole, and Alt+V stores it so.
    void esteroEItalia()
    {
        QFETCH(QString, famiglia);
        bonifiche();
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        digitaCodice(cp, codiceB);
        QCOMPARE(mostrato(cp), nomeB + QStringLiteral("|BARI|VIA STALINGRADO|12"));
        clicOpzione(cp->optEstero);
        clicOpzione(cp->optItalia);
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        QCOMPARE(cp->codFiscMostrato, QString());
        QCOMPARE(cp->cmbCom->Value(), 0);
        QCOMPARE(cp->sltVia->Text(), QString());
        digitaCodice(cp, codiceB);
        QCOMPARE(mostrato(cp), nomeB + QStringLiteral("|BARI|VIA STALINGRADO|12"));
        QVERIFY(salvaConTab(w, cp));
        QCOMPARE(salvato(db_, w), nomeB + QStringLiteral("|72|6|VIA STALINGRADO|12"));
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("codFisc")).toString(), codiceB);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    void inUsoSulProprio_data()
    {
        righeFamiglieESi({"DR", "UO", "RT-VEIC"}, "dalRegistro", QStringLiteral("digitato"), QStringLiteral("Alt+A"));
    }
    // A stored module, the file held by another program, another firm's code typed over its
    // own (left by Tab, or typed and the register opened by Alt+A): "File in uso" stands over
    // the module's own code beside its firm; "Annulla": the module as it was, the code typed
    // back in its field as the user left it, still to be taken in.
    void inUsoSulProprio()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, dalRegistro);
        ripristina();
        bonifiche();
        const QString proprio = partitaIva(5112233);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const int id = famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        QCOMPARE(w->idModulo(), id);
        const QString prima = mostrato(cp);
        sopra(cp, codiceB, false);
        QStringList viste, estranei;
        std::unique_ptr<Occupante> altro = std::make_unique<Occupante>(db_);
        QVERIFY(altro->preso());
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (fixture::boxInUso(b, db_)) {
                viste << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text();
                altro.reset();
                return int(vbCancel);
            }
            estranei << b.text;
            return 0;
        });
        {
            PauseSqlite pause(PauseSqlite::Saltate);
            if (dalRegistro) {
                Regia r;
                r.quando(QStringLiteral("Anagrafiche"), [&estranei](QDialog *) {
                    estranei << QStringLiteral("il registro aperto col file in uso");
                    return int(QDialog::Rejected);
                });
                famiglietest::tasto(Qt::Key_A, Qt::AltModifier);
                famiglietest::pompa();
            } else {
                famiglietest::tasto(Qt::Key_Tab);
            }
        }
        MsgService::setAnswerHook({});
        altro.reset();
        QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
        QCOMPARE(viste, QStringList{proprio + QStringLiteral("|OLI ESAUSTI VENETO S.R.L.")});
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(mostrato(cp), prima);
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        QCOMPARE(riga(w, id).section(QLatin1Char('|'), 0, 0), proprio);
        famiglietest::chiudiSenzaDomande(w);
    }

    void annullaDopoDuplicato_data() { righeFamiglie({"RT-IMB", "DR", "UO"}); }
    // A stored module with its street typed over; the code of another stored module of the
    // sheet typed over its own: "No" at the module's question, "Sì" at "Esiste già…" (a new
    // module), the file then held by another program: "File in uso", "Annulla". The module
    // stays as the user left it, the street typed still there and still a change, the code
    // typed back in its field; its own code typed again, its save writes that module, the
    // other untouched.
    void annullaDopoDuplicato()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString proprio = partitaIva(5112233);
        const QString altro = partitaIva(7654321);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        auto modulo = [&](const QString &codice, const char *nome) {
            return famiglietest::aggiungiModulo(db_, w, {{"codFisc", codice}, {"ragSoc", nome}, {"prvIstat", 58}, {"comIstat", 91},
                                                         {"via", "VIA ROMA"}, {"qtaMod", ::Currency::fromInt(5)}});
        };
        const int idAltro = modulo(altro, "ALTRO MODULO S.R.L.");
        const int id = modulo(proprio, "OLI ESAUSTI VENETO S.R.L.");
        QCOMPARE(w->idModulo(), id);
        const QString rigaAltro = riga(w, idAltro);
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA RIDIGITATA"));
        QVERIFY(w->modificato());
        sopra(cp, altro, false);
        std::unique_ptr<Occupante> occupante;
        QStringList testi, viste;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            testi << b.text.section(QLatin1Char('\n'), 0, 0);
            viste << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltVia->Text();
            if (b.text == slxForm::defaultSavePrompt) return int(vbNo);
            if (b.text.startsWith(QStringLiteral("Esiste già un modulo"))) {
                occupante = std::make_unique<Occupante>(db_);
                return int(vbYes);
            }
            if (fixture::boxInUso(b, db_)) {
                occupante.reset();
                return int(vbCancel);
            }
            return 0;
        });
        {
            PauseSqlite pause(PauseSqlite::Saltate);
            famiglietest::tasto(Qt::Key_Tab);
        }
        MsgService::setAnswerHook({});
        occupante.reset();
        QCOMPARE(testi.size(), 3);
        QCOMPARE(testi.at(0), slxForm::defaultSavePrompt);
        QVERIFY(testi.at(1).startsWith(QStringLiteral("Esiste già un modulo")));
        const QString coppia = proprio + QStringLiteral("|VIA RIDIGITATA");
        QCOMPARE(viste, QStringList({coppia, coppia, coppia}));
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->sltCodFisc->Text(), altro);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA RIDIGITATA"));
        QVERIFY(w->modificato());
        // Its own code typed again, its save writes it, the other module untouched.
        sopra(cp, proprio, false);
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        famiglietest::pompa();
        QVERIFY(!w->modificato());
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("codFisc || '|' || via")).toString(), coppia);
        QCOMPARE(riga(w, idAltro), rigaAltro);
        famiglietest::chiudiSenzaDomande(w);
    }

    void registroSenzaScelta_data()
    {
        // A stored carrier's code is closed.
        righeFamiglieESi({"DR", "TE", "RT-RAEE"}, "salvato", QStringLiteral("nuovo"), QStringLiteral("salvato"),
                         [](const QString &f, bool salvato) { return salvato && carrier(f); });
    }
    // A code typed (not left), the register opened by Alt+A and closed without a choice: the
    // field shows what it showed, the code typed, still to be taken in; nothing asked.
    void registroSenzaScelta()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, salvato);
        ripristina();
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        if (salvato) famiglietest::aggiungiModulo(db_, w, partitaIva(5112233), QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        const QString digitato = partitaIva(2718);
        sopra(cp, digitato, false);
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli, QStringLiteral("NESSUNO")));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(cp->sltCodFisc->Text(), digitato);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, salvato ? partitaIva(5112233) : QString());
        famiglietest::chiudiSenzaDomande(w);
    }

    void registroSceltaInUso_data() { righeFamiglie({"DR", "UO"}); }
    // A new module beside a stored one of the register's firm, a code typed (not left), the
    // register opened by Alt+A and that firm chosen there: "Esiste già…", "Sì", the file then
    // held by another program: "File in uso", "Annulla": the field shows what it showed when
    // the register opened, the code typed, not taken.
    void registroSceltaInUso()
    {
        QFETCH(QString, famiglia);
        ripristina();
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        famiglietest::aggiungiModulo(db_, w, QString::fromLatin1(codiceRegistro), QStringLiteral("TRASPORTI SRL"));
        famiglietest::clic(w->btnNuovo);
        QVERIFY(mostraNuovo(w));
        const QString digitato = partitaIva(2718);
        sopra(cp, digitato, false);
        std::unique_ptr<Occupante> occupante;
        QStringList testi, estranei;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            testi << b.text.section(QLatin1Char('\n'), 0, 0);
            if (b.text.startsWith(QStringLiteral("Esiste già un modulo"))) {
                occupante = std::make_unique<Occupante>(db_);
                return int(vbYes);
            }
            if (fixture::boxInUso(b, db_)) {
                occupante.reset();
                return int(vbCancel);
            }
            estranei << b.text;
            return 0;
        });
        {
            PauseSqlite pause(PauseSqlite::Saltate);
            QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli));
        }
        MsgService::setAnswerHook({});
        occupante.reset();
        QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
        QCOMPARE(testi.size(), 2);
        QCOMPARE(cp->sltCodFisc->Text(), digitato);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, QString());
        QCOMPARE(cp->sltNome->Text(), QString());
        QVERIFY(mostraNuovo(w));
        famiglietest::chiudiSenzaDomande(w);
    }

    void annullaRiprendeIlCodice_data()
    {
        righeFamiglieESi({"DR", "UO", "RT-IMB"}, "colBottone", QStringLiteral("Esc"), QStringLiteral("Nuovo modulo"));
    }
    // A stored module with its street typed over, another code typed over its own (not left),
    // then a way out (Esc, or "Nuovo modulo" clicked): the question over the module's own
    // code, "Annulla": the code typed is back in its field as the user left it, with the
    // focus, and the next key lands after it, not over it.
    void annullaRiprendeIlCodice()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, colBottone);
        ripristina();
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        famiglietest::aggiungiModulo(db_, w, partitaIva(5112233), QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA RIDIGITATA"));
        sopra(cp, codiceB, false);
        m.answer(vbCancel);
        QStringList viste;
        {
            CoppieAiBox coppie(cp);
            if (colBottone) famiglietest::clic(w->btnNuovo);
            else famiglietest::tasto(Qt::Key_Escape);
            viste = coppie.viste;
        }
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(viste, QStringList{partitaIva(5112233) + QStringLiteral("|OLI ESAUSTI VENETO S.R.L.")});
        QTRY_VERIFY(cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), codiceB + QStringLiteral("7"));
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA RIDIGITATA"));
        famiglietest::chiudiSenzaDomande(w);
    }
};

QTEST_MAIN(tst_stradeCodice)
#include "tst_stradeCodice.moc"
