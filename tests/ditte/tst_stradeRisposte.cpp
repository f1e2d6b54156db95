// The roads of the counterpart block where a box, or its answer, left the user with what he
// should not see, each a case over the families it touched (the model, tst_modello, walks
// them all together; the real X server, schermo.tst_controparte_tastiera):
// - a saved carrier's code is closed in every carriers' module: no second carrier;
// - a "Sì" the module's checks refuse leaves the focus on the field refused, also when the
//   firm came from the register's "Seleziona": the next key lands there, the code as it was;
// - no question "Sì" cannot answer: a module that only its code's look-up filled, one
//   emptied by "Estero" and "Italia", one whose own code was typed back, "Privati" after a
//   code's look-up;
// - "Annulla" leaves everything as it stood: the code typed back with its caret, after the
//   file in use and after the register's "Seleziona"; no second "File in uso" after it;
// - no box over another firm: SA1's question, "File in uso" at a carrier of the list, the
//   list of the modules, each over the own code; "Privati" shown only once answered, the
//   file asked about before the question;
// - the focus after a box: "Annulla" at the file in use at a way out gives it back to the
//   field, the register closed without a choice leaves the code's caret where it was;
//   "Annulla" at the file in use of "Privati", or of the register opened from the carriers'
//   list, gives it back to the code typed, "Salva modulo" as it was.
#include <QtTest>
#include <QDialog>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>
#include "ditteTest.h"
#include "SezAnag.h"
#include "comboCom.h"
#include "counterpart.h"
#include "fixture.h"
#include "hNav.h"
#include "modFunz.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "tbButton.h"
#include "../sonde/occupante.h"

using namespace dittetest;

namespace {
const QString codiceB = QString::fromLatin1(codiceBonifiche);
const QString nomeB = QString::fromLatin1(nomeBonifiche);
const QString codiceT = QString::fromLatin1(codiceRegistro);
const QString quantitaRichiesta = QStringLiteral("Attenzione, quantità richiesta.");

bool nelCodice(counterpart *cp) { return cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()); }

// The field of the widget with the focus (an entry field's inner box: the field).
slxText *campoColFuoco()
{
    QWidget *f = QApplication::focusWidget();
    return f ? qobject_cast<slxText *>(f->parentWidget()) : nullptr;
}

// The module's quantity field (a carrier's beside its name).
slxText *quantita(moduleFrame *w, counterpart *cp)
{
    if (auto *q = qobject_cast<slxText *>(cp->campoQuantita)) return q;
    return w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
}

// The option of private persons: the side's, or the subject's of the RAEE RT.
QRadioButton *opzionePrivati(moduleFrame *w, counterpart *cp)
{
    if (cp->optPrivati && cp->optPrivati->isVisible()) return cp->optPrivati;
    return w->findChild<QRadioButton *>(QStringLiteral("opt1"));
}
QRadioButton *opzioneImpresa(moduleFrame *w, counterpart *cp)
{
    if (cp->optPrivati && cp->optPrivati->isVisible()) return cp->optItalia;
    return w->findChild<QRadioButton *>(QStringLiteral("opt0"));
}
} // namespace

class tst_stradeRisposte : public Prova {
    Q_OBJECT

    // What a road `azione` met while another program held the file: the boxes "File in uso",
    // each answered "Annulla" (counted), what `vista` read at every box, and the other boxes'
    // texts, answered by `altro` (0: the script's answer; each counted a stranger then).
    struct InUso {
        int volte = 0;
        QStringList viste, estranei;
    };
    InUso conFileTenuto(const std::function<void()> &azione, const std::function<QString()> &vista,
                        const std::function<int(const MsgRecord &)> &altro = {})
    {
        InUso r;
        PauseSqlite pause(PauseSqlite::Saltate);
        Occupante occupante(db_);
        if (!occupante.preso()) {
            r.estranei << QStringLiteral("the other program did not take the file");
            return r;
        }
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (vista) r.viste << vista();
            if (fixture::boxInUso(b, db_)) {
                ++r.volte;
                return int(vbCancel);
            }
            const int risposta = altro ? altro(b) : 0;
            if (!risposta) r.estranei << b.text;
            return risposta;
        });
        azione();
        MsgService::setAnswerHook({});
        return r;
    }

    // The module window of the running row's family on a new module, its block in `cp`; the
    // register's two firms as the fixture has them.
    moduleFrame *modulo(counterpart *&cp)
    {
        QFETCH(QString, famiglia);
        ripristina();
        bonifiche();
        return nuovoModulo(famiglia, schede_, db_, cp);
    }

    // The same window on a stored module of its own code (proprioOli), `id` its key.
    struct Salvato {
        moduleFrame *w = nullptr;
        counterpart *cp = nullptr;
        int id = 0;
    };
    Salvato moduloSalvato()
    {
        Salvato r;
        r.w = modulo(r.cp);
        if (r.w) r.id = famiglietest::aggiungiModulo(db_, r.w, proprioOli(), QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        return r;
    }
    static QString proprioOli() { return partitaIva(5112233); }

    // A new carrier of the register's second firm saved by Alt+V (its quantity 3 where it
    // has one): the window stands on it.
    void carrierSalvato(moduleFrame *w, counterpart *cp)
    {
        digitaCodice(cp, codiceB);
        QCOMPARE(cp->sltNome->Text(), nomeB);
        if (slxText *q = quantita(w, cp)) famiglietest::sovrascrivi(q, QStringLiteral("3"));
        famiglietest::tasto(Qt::Key_V, Qt::AltModifier);
        QVERIFY(w->idModulo() != 0);
    }

private slots:
    // ---- a saved carrier ----------------------------------------------------------------------

    void trasportatoreChiuso_data() { righeFamiglie({"TE", "TE-VEIC", "TE-RAEE", "TE-IMB"}); }
    // A new carrier, its code looked up, its quantity, Alt+V: one carrier, its code field and
    // the register's button closed; the focus stays where it was, a click on the code and the
    // register's key change nothing, and the next save writes the same carrier.
    void trasportatoreChiuso()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        carrierSalvato(w, cp);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(righe(w), QStringList{codiceB + QLatin1Char('|') + nomeB});
        QVERIFY(!cp->sltCodFisc->isEnabled());
        QVERIFY(!cp->btnDitte->isEnabled());
        QVERIFY(!nelCodice(cp));
        QWidget *prima = QApplication::focusWidget();
        QVERIFY(prima);
        famiglietest::clic(cp->sltCodFisc);
        QCOMPARE(QApplication::focusWidget(), prima);
        {
            Regia r;
            famiglietest::tasto(Qt::Key_A, Qt::AltModifier);
            QVERIFY2(r.altri.isEmpty(), qPrintable(r.altri.join(QLatin1Char(','))));
        }
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("BONIFICHE CORRETTE"));
        famiglietest::tasto(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(righe(w), QStringList{codiceB + QStringLiteral("|BONIFICHE CORRETTE")});
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    // ---- a "Sì" refused -------------------------------------------------------------------------

    void siRifiutato_data()
    {
        righeFamiglieESi({"DR", "RT", "UO", "UD", "DR-RAEE", "DR-VEIC", "RT-IMB"}, "dalRegistro", QStringLiteral("digitato"),
                         QStringLiteral("Seleziona"));
    }
    // A new module started by a firm's code, its street typed over, then another firm's code
    // typed over its own and Tab (or that firm chosen in the register by Alt+A, "Seleziona"):
    // the question, "Sì", the save refused by the module's checks (the quantity, or a field
    // the register left empty): the module as it was, its own code; the focus on the field
    // refused, not on the code, and the next key lands there.
    void siRifiutato()
    {
        QFETCH(bool, dalRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        digitaCodice(cp, codiceB);
        QCOMPARE(cp->sltNome->Text(), nomeB);
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA NUOVA"));
        m.answer(vbYes);
        if (dalRegistro) {
            famiglietest::clic(cp->sltCodFisc);
            QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli));
        } else {
            sopra(cp, codiceT);
        }
        const QStringList boxes = famiglietest::testiBox();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first(), slxForm::defaultSavePrompt);
        QVERIFY2(boxes.last().contains(QStringLiteral("richiest")), qPrintable(boxes.last()));
        QVERIFY(righe(w).isEmpty());
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        QVERIFY(!cp->sltCodFisc->entryPending());
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA NUOVA"));
        QVERIFY2(!nelCodice(cp), qPrintable(famiglietest::fuoco()));
        slxText *rifiutato = campoColFuoco();
        if (boxes.last() == quantitaRichiesta) QCOMPARE(rifiutato, quantita(w, cp));
        if (rifiutato) {
            famiglietest::batti(QStringLiteral("3"));
            QVERIFY2(rifiutato->Text().contains(QLatin1Char('3')), qPrintable(rifiutato->Text()));
        }
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        QCOMPARE(famiglietest::testiBox().size(), 2);
        famiglietest::chiudiSenzaDomande(w);
    }

    // ---- questions "Sì" could not answer ---------------------------------------------------------

    void privatiDopoIlCodice_data() { righeFamiglie({"RT", "RT-VEIC", "RT-RAEE"}); }
    // A new module started by a firm's code, nothing else typed, "Privati": nothing of the
    // user's to save, no question; the private side.
    void privatiDopoIlCodice()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        digitaCodice(cp, codiceT);
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASPORTI SRL"));
        QRadioButton *privati = opzionePrivati(w, cp);
        QVERIFY(privati);
        clicOpzione(privati);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QVERIFY(privati->isChecked());
        QCOMPARE(cp->lato(), counterpart::Lato::Privati);
        QVERIFY(righe(w).isEmpty());
        famiglietest::chiudiSenzaDomande(w);
    }

    void emptiedByTheSide_data() { righeFamiglie({"DR", "RT", "UO"}); }
    // A new module started by a firm's code, "Estero", "Italia": the code and the firm gone,
    // "Salva modulo" off; "Chiudi" asks nothing and closes.
    void emptiedByTheSide()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        QPointer<moduleFrame> w = modulo(cp);
        QVERIFY(w);
        digitaCodice(cp, codiceB);
        clicOpzione(cp->optEstero);
        clicOpzione(cp->optItalia);
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        QCOMPARE(cp->sltNome->Text(), QString());
        QVERIFY(!w->btnSalva->isEnabled());
        famiglietest::clic(w->btnChiudi);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QTRY_VERIFY(!w);
    }

    void firmaDelCodice_data() { righeFamiglie({"DR", "UO", "RT-VEIC", "DR-IMB"}); }
    // A new module, a firm's code typed and not left, Esc: the code taken in, the firm it
    // brought nobody's change: no question, the window closes.
    void firmaDelCodice()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        QPointer<moduleFrame> w = modulo(cp);
        QVERIFY(w);
        sopra(cp, codiceT, false);
        famiglietest::tasto(Qt::Key_Escape);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QTRY_VERIFY(!w);
    }

    void codiceProprioRidigitato_data() { righeFamiglie({"DR", "UO", "UD", "RT-VEIC", "DR-RAEE"}); }
    // A stored module, a code nobody has typed over its own and left by Shift+Tab (not taken),
    // then its own code typed back, Tab: the module is as stored; Esc asks nothing and closes,
    // the row untouched.
    void codiceProprioRidigitato()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        QPointer<moduleFrame> w = modulo(cp);
        QVERIFY(w);
        const QString proprio = partitaIva(5112233);
        const int id = famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        const ModuleDescriptor d = w->descrittore();
        const auto comeOra = [&] {
            return sheettest::scalar(db_, QStringLiteral("SELECT IFNULL(codFisc,'') || '|' || IFNULL(ragSoc,'') || '|' || comIstat FROM %1 "
                                                         "WHERE %2 = ?")
                                              .arg(d.tabella, d.chiave),
                                     {Value(id)})
                .toString();
        };
        const QString stava = comeOra();
        sopra(cp, partitaIva(8080), false);
        famiglietest::tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!nelCodice(cp));
        sopra(cp, proprio);
        QCOMPARE(cp->sltCodFisc->Text(), proprio);
        QVERIFY(!w->btnSalva->isEnabled());
        famiglietest::tasto(Qt::Key_Escape);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QTRY_VERIFY(!w);
        QCOMPARE(comeOra(), stava);
    }

    // ---- "Annulla" leaves everything as it stood --------------------------------------------------

    void annullaInUso_data() { righeFamiglie({"DR", "UO", "RT-VEIC", "DR-RAEE"}); }
    // A stored module, another firm's code typed over its own, the caret moved back two
    // places, Tab while another program holds the file: "File in uso" over the module's own
    // code, "Annulla": the code typed back in its field, the focus there with its caret where
    // the user left it (the next key lands there), nothing stored.
    void annullaInUso()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        const QString proprio = partitaIva(5112233);
        const int id = famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        const QString stava = riga(w, id);
        sopra(cp, codiceB, false);
        famiglietest::tasto(Qt::Key_Left);
        famiglietest::tasto(Qt::Key_Left);
        const InUso u = conFileTenuto([] { famiglietest::tasto(Qt::Key_Tab); }, [cp] { return cp->sltCodFisc->Text(); });
        QVERIFY2(u.estranei.isEmpty(), qPrintable(u.estranei.join(QLatin1Char('|'))));
        QCOMPARE(u.volte, 1);
        QCOMPARE(u.viste, QStringList{proprio});
        QVERIFY(nelCodice(cp));
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        QVERIFY(cp->sltCodFisc->entryPending());
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), codiceB.left(codiceB.size() - 2) + QLatin1Char('7') + codiceB.right(2));
        QCOMPARE(riga(w, id), stava);
        QCOMPARE(w->idModulo(), id);
        famiglietest::chiudiSenzaDomande(w);
    }

    void annullaDopoSeleziona_data() { righeFamiglie({"DR", "UO", "RT-IMB"}); }
    // A stored module with its street typed over, another code typed over its own (not left),
    // Alt+A, another firm chosen ("Seleziona"): the question, over the module's own code;
    // "Annulla": the code typed back as the user left it, the street typed, the focus in the
    // code with its caret after the text typed.
    void annullaDopoSeleziona()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        const QString proprio = partitaIva(5112233);
        famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA RIDIGITATA"));
        const QString digitato = partitaIva(2718);
        sopra(cp, digitato, false);
        m.answer(vbCancel);
        QStringList viste;
        {
            CoppieAiBox coppie(cp);
            QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli));
            viste = coppie.viste;
        }
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(viste, QStringList{proprio + QStringLiteral("|OLI ESAUSTI VENETO S.R.L.")});
        QCOMPARE(cp->sltCodFisc->Text(), digitato);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA RIDIGITATA"));
        QVERIFY(w->modificato());
        QTRY_VERIFY(nelCodice(cp));
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), digitato + QLatin1Char('7'));
        famiglietest::chiudiSenzaDomande(w);
    }

    void annullaDopoSelezionaSulProprio_data() { righeFamiglie({"DR", "RT-RAEE"}); }
    // A stored module with its street typed over, its own code typed again over itself (not
    // left), the caret moved back two places, Alt+A, another firm chosen: the question,
    // "Annulla": the code as the user left it, the next key lands at the caret (not over the
    // whole code selected).
    void annullaDopoSelezionaSulProprio()
    {
        ScriptedMessages m;
        const auto [w, cp, id] = moduloSalvato();
        QVERIFY(w);
        const QString proprio = proprioOli();
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA RIDIGITATA"));
        sopra(cp, proprio, false);
        famiglietest::tasto(Qt::Key_Left);
        famiglietest::tasto(Qt::Key_Left);
        m.answer(vbCancel);
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli));
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(cp->sltCodFisc->Text(), proprio);
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA RIDIGITATA"));
        QTRY_VERIFY(nelCodice(cp));
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), proprio.left(proprio.size() - 2) + QLatin1Char('7') + proprio.right(2));
        famiglietest::chiudiSenzaDomande(w);
    }

    void salvaInUso_data() { fixture::righeRisposteInUso(); }
    // A new DR module, "Estero", a name typed, "Italia", the register's code typed and left by
    // a click on "Italia", Alt+V while another program holds the file: "File in uso", once.
    // "Annulla": nothing more asked, nothing stored, the code typed still in its field.
    // "Riprova" once the file is free: the code taken, its firm whole over the name typed; the
    // module is then what its code brought, nothing of the user's to save: nothing more asked,
    // "Salva modulo" off until the next change, the keys not on a button.
    void salvaInUso()
    {
        QFETCH(int, risposta);
        ripristina();
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(QStringLiteral("DR"), schede_, db_, cp);
        QVERIFY(w);
        clicOpzione(cp->optEstero);
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("ALPEN GMBH"));
        clicOpzione(cp->optItalia);
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::batti(codiceT);
        clicOpzione(cp->optItalia);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        int inUso = 0;
        QStringList estranei;
        {
            PauseSqlite pause(PauseSqlite::Saltate);
            std::unique_ptr<Occupante> occupante = std::make_unique<Occupante>(db_);
            QVERIFY(occupante->preso());
            fixture::rispondiInUso(db_, risposta, [&occupante] { occupante.reset(); }, inUso, estranei);
            famiglietest::tasto(Qt::Key_V, Qt::AltModifier);
            MsgService::setAnswerHook({});
        }
        QCOMPARE(inUso, 1);
        QVERIFY(righe(w).isEmpty());
        if (risposta == vbCancel) {
            QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
            QCOMPARE(cp->sltCodFisc->Text(), codiceT);
            QVERIFY(cp->sltCodFisc->entryPending());
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("ALPEN GMBH"));
        } else {
            QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
            QCOMPARE(cp->codFiscMostrato, codiceT);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASPORTI SRL"));
            QVERIFY(!w->btnSalva->isEnabled());
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f && !qobject_cast<slxButton *>(f) && !qobject_cast<tbButton *>(f), qPrintable(famiglietest::fuoco()));
        }
        famiglietest::chiudiSenzaDomande(w);
    }

    // ---- no box over another firm ------------------------------------------------------------------

    void sa1_data()
    {
        QTest::addColumn<bool>("chiudi");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("completa");
        for (const bool c : {false, true}) {
            const QString via = c ? QStringLiteral("Chiudi") : QStringLiteral("Esc");
            QTest::newRow(qPrintable(via + QStringLiteral(" Si"))) << c << int(vbYes) << true;
            QTest::newRow(qPrintable(via + QStringLiteral(" Si refused"))) << c << int(vbYes) << false;
            QTest::newRow(qPrintable(via + QStringLiteral(" Annulla"))) << c << int(vbCancel) << true;
        }
    }
    // SA1 on a stored declaration, "Cognome" typed over, another firm's code typed over the
    // fiscal code (not left), then "Chiudi" or Esc: the question stands over the
    // declaration's own code beside its own name. "Sì" stores the surname under the
    // declaration's own code and closes (its save refused, a required field missing: its
    // message, SA1 open with its own code, the focus on the field refused); "Annulla" keeps
    // SA1 with the code typed back as the user left it, the next key after it.
    void sa1()
    {
        QFETCH(bool, chiudi);
        QFETCH(int, risposta);
        QFETCH(bool, completa);
        const QString proprio = QStringLiteral("RSSMRA80A01H501U");
        // The registered office the declaration needs to be saved, or none.
        sheettest::exec(db_, QStringLiteral("UPDATE SezAnag SET slPrvIstat = ?, slComIstat = ?, slVia = ? WHERE saID = ?"),
                        {completa ? Value(58) : Value(0), completa ? Value(91) : Value(0),
                         completa ? Value(QStringLiteral("VIA ROMA")) : Value(), Value(sa_)});
        const QString cognome = sheettest::scalar(db_, QStringLiteral("SELECT saCognome FROM SezAnag WHERE saID = ?"), {Value(sa_)}).toString();
        ScriptedMessages m;
        QPointer<SezAnag> s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->codFiscMostrato(), proprio);
        const QString nome = s->slt[1]->Text();
        famiglietest::sovrascrivi(s->slt[18], QStringLiteral("VERDI"));
        famiglietest::clic(s->slt[0]);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(codiceT);
        QStringList viste;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            viste << s->slt[0]->Text() + QLatin1Char('|') + s->slt[1]->Text();
            return b.text == slxForm::defaultSavePrompt ? risposta : 0;
        });
        if (chiudi) famiglietest::clic(s->tbb[5]);
        else famiglietest::tasto(Qt::Key_Escape);
        MsgService::setAnswerHook({});
        const QStringList boxes = famiglietest::testiBox();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.first(), slxForm::defaultSavePrompt);
        QCOMPARE(viste.first(), proprio + QLatin1Char('|') + nome);
        const auto salvato = [&] {
            return sheettest::scalar(db_, QStringLiteral("SELECT codFisc || '|' || saCognome FROM SezAnag WHERE saID = ?"), {Value(sa_)})
                .toString();
        };
        if (risposta == vbYes && completa) {
            QCOMPARE(boxes.size(), 1);
            QTRY_VERIFY(!s);
            QCOMPARE(salvato(), proprio + QStringLiteral("|VERDI"));
            sheettest::exec(db_, QStringLiteral("UPDATE SezAnag SET saCognome = ? WHERE saID = ?"), {Value(cognome), Value(sa_)});
            return;
        }
        QVERIFY(s);
        QCOMPARE(s->slt[18]->Text(), QStringLiteral("VERDI"));
        QCOMPARE(salvato(), proprio + QLatin1Char('|') + cognome);
        if (risposta == vbYes) {
            // Refused: its message, the declaration's own code, the focus on the field refused.
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(s->slt[0]->Text(), proprio);
            QTRY_VERIFY2(s->cmbCom[1]->isAncestorOf(QApplication::focusWidget()), qPrintable(famiglietest::fuoco()));
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(s->slt[0]->Text(), codiceT);
            QTRY_VERIFY(s->slt[0]->isAncestorOf(QApplication::focusWidget()));
            famiglietest::batti(QStringLiteral("7"));
            QCOMPARE(s->slt[0]->Text(), codiceT + QLatin1Char('7'));
        }
        chiudiSA1(s);
    }

    void trasportatoreDellaListaInUso_data() { righeFamiglie({"TE", "TE-VEIC", "TE-RAEE", "TE-IMB"}); }
    // A stored carrier; a new one's code looked up (its firm shown), the stored carrier's
    // code typed over it (not left), then, while another program holds the file, a click on
    // the stored carrier in the list: "File in uso" over the new carrier's own code beside
    // its firm; "Annulla": the new carrier as it stood, the code typed back in its field.
    void trasportatoreDellaListaInUso()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        carrierSalvato(w, cp);
        QTreeWidgetItem *salvato = w->elementoCorrente();
        QVERIFY(salvato);
        QVERIFY(w->mostraElemento(w->elementoNuovo()));
        digitaCodice(cp, codiceT);
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASPORTI SRL"));
        sopra(cp, codiceB, false);
        const InUso u = conFileTenuto(
            [w, salvato] {
                QTest::mouseClick(w->lv->viewport(), Qt::LeftButton, {}, w->lv->visualItemRect(salvato).center());
                famiglietest::pompa();
            },
            [cp] { return cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text(); });
        QVERIFY2(u.estranei.isEmpty(), qPrintable(u.estranei.join(QLatin1Char('|'))));
        QCOMPARE(u.volte, 1);
        QCOMPARE(u.viste, QStringList{codiceT + QStringLiteral("|TRASPORTI SRL")});
        QVERIFY(mostraNuovo(w));
        QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
        QCOMPARE(cp->sltCodFisc->Text(), codiceB);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, codiceT);
        QCOMPARE(righe(w).size(), 1);
        famiglietest::chiudiSenzaDomande(w);
    }

    void listaDeiModuli_data()
    {
        righeFamiglieESi({"DR", "UO", "RT-VEIC"}, "due", QStringLiteral("Lista non disponibile"), QStringLiteral("la lista"));
    }
    // A stored module (one, or two), another firm's code typed over its own (not left), the
    // list of the modules: "Lista non disponibile.", or the list closed without a choice,
    // stands over the module's own code; then the code typed is back as the user left it.
    void listaDeiModuli()
    {
        QFETCH(bool, due);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        if (due) famiglietest::aggiungiModulo(db_, w, partitaIva(7654321), QStringLiteral("ALTRO MODULO S.R.L."));
        const QString proprio = partitaIva(5112233);
        famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        sopra(cp, codiceT, false);
        QStringList viste;
        MsgService::setAnswerHook([&](const MsgRecord &) {
            viste << cp->sltCodFisc->Text();
            return 0;
        });
        {
            Regia r;
            r.quando(QStringLiteral("listMod"), [&](QDialog *) {
                viste << cp->sltCodFisc->Text();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(w->btnLista, Qt::LeftButton);
            famiglietest::pompa();
            QVERIFY2(r.altri.isEmpty(), qPrintable(r.altri.join(QLatin1Char(','))));
        }
        MsgService::setAnswerHook({});
        QCOMPARE(famiglietest::testiBox(), due ? QStringList() : QStringList{QStringLiteral("Lista non disponibile.")});
        QCOMPARE(viste, QStringList{proprio});
        QCOMPARE(cp->sltCodFisc->Text(), codiceT);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        famiglietest::chiudiSenzaDomande(w);
    }

    void privatiMentreChiede_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("inUso");
        for (const char *f : {"RT-VEIC", "RT-RAEE"}) {
            for (const int r : {int(vbNo), int(vbCancel)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), nomeRisposta(r)))) << QString::fromLatin1(f) << r << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 File in uso").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbCancel) << true;
        }
    }
    // A new module of a firm of the register, its street typed over, "Privati": the question
    // about the firm's module while the firm's option stays chosen, "Privati" chosen only once
    // answered "No"; "Annulla" keeps the firm's option. With the file held by another program,
    // "File in uso" first, "Annulla" there: no question, nothing changed.
    void privatiMentreChiede()
    {
        QFETCH(int, risposta);
        QFETCH(bool, inUso);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        digitaCodice(cp, codiceT);
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA NUOVA"));
        QRadioButton *privati = opzionePrivati(w, cp);
        QRadioButton *impresa = opzioneImpresa(w, cp);
        QVERIFY(privati && impresa);
        QStringList viste;
        std::unique_ptr<Occupante> occupante;
        if (inUso) {
            occupante = std::make_unique<Occupante>(db_);
            QVERIFY(occupante->preso());
        }
        {
            PauseSqlite pause(PauseSqlite::Saltate);
            MsgService::setAnswerHook([&](const MsgRecord &b) {
                const QString scelta = privati->isChecked() ? QStringLiteral("Privati") : impresa->isChecked() ? QStringLiteral("impresa") : QString();
                viste << (fixture::boxInUso(b, db_) ? QStringLiteral("in uso") : b.text) + QLatin1Char('|') + scelta;
                return risposta;
            });
            clicOpzione(privati);
            MsgService::setAnswerHook({});
        }
        occupante.reset();
        QCOMPARE(viste, QStringList{(inUso ? QStringLiteral("in uso") : slxForm::defaultSavePrompt) + QStringLiteral("|impresa")});
        QCOMPARE(privati->isChecked(), risposta == vbNo);
        QCOMPARE(impresa->isChecked(), risposta != vbNo);
        if (risposta == vbCancel) {
            QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA NUOVA"));
            QCOMPARE(cp->codFiscMostrato, codiceT);
        }
        famiglietest::chiudiSenzaDomande(w);
    }

    void privatiInUsoDopoAnnulla_data() { righeFamiglie({"RT-VEIC", "RT-RAEE"}); }
    // A stored module, another code typed over its own and left by a click on the name while
    // another program holds the file: "File in uso", "Annulla" (the code typed back, the focus
    // in it); then "Privati" clicked: "File in uso" again, "Annulla": the code still typed,
    // "Salva modulo" off as it was, the focus back in the code (not in the name the first
    // click went for), the next key after the code.
    void privatiInUsoDopoAnnulla()
    {
        ScriptedMessages m;
        const auto [w, cp, id] = moduloSalvato();
        QVERIFY(w);
        const QString proprio = proprioOli();
        const QString stava = riga(w, id);
        const QString digitato = partitaIva(2718);
        sopra(cp, digitato, false);
        const InUso u = conFileTenuto(
            [cp = cp, w = w] {
                famiglietest::clic(cp->sltNome);
                QTRY_VERIFY(nelCodice(cp));
                QVERIFY(!w->btnSalva->isEnabled());
                clicOpzione(opzionePrivati(w, cp));
            },
            [cp = cp] { return cp->sltCodFisc->Text(); });
        QVERIFY2(u.estranei.isEmpty(), qPrintable(u.estranei.join(QLatin1Char('|'))));
        QCOMPARE(u.volte, 2);
        QCOMPARE(u.viste, (QStringList{proprio, proprio}));
        QCOMPARE(cp->sltCodFisc->Text(), digitato);
        QVERIFY(cp->sltCodFisc->entryPending());
        QVERIFY(!opzionePrivati(w, cp)->isChecked());
        QVERIFY(!w->btnSalva->isEnabled());
        QTRY_VERIFY2(nelCodice(cp), qPrintable(famiglietest::fuoco()));
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), digitato + QLatin1Char('7'));
        QCOMPARE(riga(w, id), stava);
        famiglietest::chiudiSenzaDomande(w);
    }

    void registroDallaListaInUso_data() { righeFamiglie({"TE", "TE-RAEE"}); }
    // A new carrier, a code typed and left by Shift+Tab for the list of carriers above, Alt+A
    // while another program holds the file: "File in uso", "Annulla": the code typed still
    // there, the focus back in it (not on the list, where a key would choose another carrier),
    // the next key after the code.
    void registroDallaListaInUso()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        QVERIFY(mostraNuovo(w));
        sopra(cp, codiceT, false);
        famiglietest::tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!nelCodice(cp));
        const InUso u = conFileTenuto([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, {});
        QVERIFY2(u.estranei.isEmpty(), qPrintable(u.estranei.join(QLatin1Char('|'))));
        QCOMPARE(u.volte, 1);
        QCOMPARE(cp->sltCodFisc->Text(), codiceT);
        QTRY_VERIFY2(nelCodice(cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_End);
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), codiceT + QLatin1Char('7'));
        QVERIFY(mostraNuovo(w));
        famiglietest::chiudiSenzaDomande(w);
    }

    // ---- the focus after a box -------------------------------------------------------------------

    void annullaInUsoAllUscita_data() { righeFamiglie({"DR", "UO", "RT-VEIC"}); }
    // A stored module with its street typed over, "Chiudi" clicked while another program
    // holds the file: the question, "Sì", "File in uso", "Annulla": the window stays, the
    // street typed still there, the focus back where the user was (never on "Chiudi", which
    // the next Enter would press).
    void annullaInUsoAllUscita()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        QPointer<moduleFrame> w = modulo(cp);
        QVERIFY(w);
        famiglietest::aggiungiModulo(db_, w, {{"codFisc", partitaIva(5112233)}, {"ragSoc", "OLI ESAUSTI VENETO S.R.L."}, {"prvIstat", 58},
                                              {"comIstat", 91}, {"via", "VIA ROMA"}, {"qtaMod", ::Currency::fromInt(5)}});
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA RIDIGITATA"));
        QWidget *dove = QApplication::focusWidget();
        QVERIFY(dove);
        const InUso u = conFileTenuto([w] { famiglietest::clic(w->btnChiudi); }, {},
                                      [](const MsgRecord &b) { return b.text == slxForm::defaultSavePrompt ? int(vbYes) : 0; });
        QVERIFY2(u.estranei.isEmpty(), qPrintable(u.estranei.join(QLatin1Char('|'))));
        QCOMPARE(u.volte, 1);
        QVERIFY(w);
        QCOMPARE(cp->sltVia->Text(), QStringLiteral("VIA RIDIGITATA"));
        QTRY_VERIFY2(QApplication::focusWidget() == dove, qPrintable(famiglietest::fuoco()));
        famiglietest::chiudiSenzaDomande(w);
    }

    void primoCodiceDopoAnnulla_data() { righeFamiglie({"DR", "RT-RAEE"}); }
    // A new module with a name typed, the code of a stored module typed and not left, Esc:
    // the code taken in first (the duplicate question, "Sì"), the question, "Annulla": the
    // code typed back; Esc again takes it in again (the duplicate question first, not the
    // question over a module without its code, whose "Sì" could only say the code is missing).
    void primoCodiceDopoAnnulla()
    {
        ScriptedMessages m;
        const auto [w, cp, id] = moduloSalvato();
        QVERIFY(w);
        const QString proprio = proprioOli();
        famiglietest::clic(w->btnNuovo);
        QVERIFY(mostraNuovo(w));
        clicOpzione(cp->optEstero);
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("DITTA DIGITATA"));
        clicOpzione(cp->optItalia);
        sopra(cp, proprio, false);
        QStringList testi;
        MsgService::setAnswerHook([&testi](const MsgRecord &b) {
            const bool duplicato = b.text.startsWith(QStringLiteral("Esiste già un modulo"));
            testi << (duplicato ? QStringLiteral("duplicato") : b.text);
            return duplicato ? int(vbYes) : b.text == slxForm::defaultSavePrompt ? int(vbCancel) : 0;
        });
        famiglietest::tasto(Qt::Key_Escape);
        QCOMPARE(testi, (QStringList{QStringLiteral("duplicato"), slxForm::defaultSavePrompt}));
        QVERIFY(w);
        QCOMPARE(cp->sltCodFisc->Text(), proprio);
        QVERIFY(cp->sltCodFisc->entryPending());
        testi.clear();
        QTRY_VERIFY2(nelCodice(cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Escape);
        MsgService::setAnswerHook({});
        QCOMPARE(testi, (QStringList{QStringLiteral("duplicato"), slxForm::defaultSavePrompt}));
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("DITTA DIGITATA"));
        famiglietest::chiudiSenzaDomande(w);
    }

    void registroSenzaSceltaCaret_data() { righeFamiglie({"DR", "TE", "UO"}); }
    // A code typed, the caret moved back two places, the register opened by Alt+A and closed
    // without a choice: the code as the user left it, "Salva modulo" off as it was, the next
    // key lands at the caret (not over a whole selected text).
    void registroSenzaSceltaCaret()
    {
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = modulo(cp);
        QVERIFY(w);
        const QString digitato = partitaIva(2718);
        sopra(cp, digitato, false);
        famiglietest::tasto(Qt::Key_Left);
        famiglietest::tasto(Qt::Key_Left);
        QVERIFY(!w->btnSalva->isEnabled());
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli, QStringLiteral("NESSUNO")));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QTRY_VERIFY(nelCodice(cp));
        // Nothing was changed: "Salva modulo" off as it was (the register's window taking the
        // keyboard from the code being typed is no change).
        QVERIFY(!w->btnSalva->isEnabled());
        famiglietest::batti(QStringLiteral("7"));
        QCOMPARE(cp->sltCodFisc->Text(), digitato.left(digitato.size() - 2) + QLatin1Char('7') + digitato.right(2));
        famiglietest::chiudiSenzaDomande(w);
    }
};

QTEST_MAIN(tst_stradeRisposte)
#include "tst_stradeRisposte.moc"
