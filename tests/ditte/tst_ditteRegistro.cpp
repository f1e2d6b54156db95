// A code looked up after the register of firms changed under it: the firm edited or deleted
// in the register window ("Anagrafiche", opened from the module's own button), and firms
// added by the import of a declaration file. A module of every family, and SA1, show and
// store the register's firm as it is now. The firm a module or SA1 shows, corrected in the
// register opened from it and then chosen there ("Seleziona"): shown as corrected, a change
// to save, stored so.
#include <QtTest>
#include <memory>
#include <QDir>
#include <QTreeWidget>
#include "ditteTest.h"
#include "Anagrafiche.h"
#include "Importa.h"
#include "SezAnag.h"
#include "counterpart.h"
#include "expTest.h"
#include "impTest.h"
#include "mainForm.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxText.h"
#include "tbButton.h"
#include <QLineEdit>
#include <QComboBox>
#include "regoleFinestre.h"
#include "modFunz.h"
#include "modMain.h"
#include "dbClass.h"
#include <QRadioButton>
#include "comboCom.h"
#include "hNav.h"
#include "slxForm.h"
#include "fixture.h"
#include "pauseSqlite.h"
#include "../sonde/occupante.h"

using namespace dittetest;

namespace {
const QString nomeNuovo = QString::fromLatin1(dittetest::nomeNuovoRegistro);
const QString nomeCorretto = QString::fromLatin1(dittetest::nomeCorrettoRegistro);
const QString viaCorretta = QString::fromLatin1(dittetest::viaCorrettaRegistro);
const QString codiceImportato = QStringLiteral("12345678903");
const QString dichiaranteImportato = QStringLiteral("02345678906");
// The families whose stored module changes side ("Italia", "Estero"): all but the waste RT,
// whose side is fixed by its first save.
const char *const famiglieLatoLibero[] = {"DR", "UO", "UD", "RT-VEIC", "DR-VEIC", "RT-RAEE", "DR-RAEE", "RT-IMB", "DR-IMB"};
} // namespace

class tst_ditteRegistro : public Prova {
    Q_OBJECT

    // The register's row of TRASPORTI SRL as the fixture has it.
    // A declaration file of GAMMA SRL with a DR module whose counterpart (12345678903,
    // IMPORTATA SRL in Bari) is in no register.
    QString fileDaImportare()
    {
        static QString file;
        if (!file.isEmpty()) return file;
        const QString cartella = dir_.filePath(QStringLiteral("file"));
        QDir().mkpath(cartella);
        const QString db = et::makeDb(cartella);
        {
            et::Db d(db);
            const qint64 id = d.dichiarazione(dichiaranteImportato, QStringLiteral("GAMMA SRL"));
            const qint64 rif = d.insert(QStringLiteral("SezRif"), {{"saID", id}, {"rifCod", "170504"}, {"sfSolidoNP", -1},
                                                                   {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
            d.insert(QStringLiteral("ModRif"), {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"codFisc", codiceImportato},
                                                {"ragSoc", "IMPORTATA SRL"}, {"prvIstat", 72}, {"comIstat", 6},
                                                {"via", "VIA IMPORTO"}, {"civico", "3"}, {"cap", "70121"}});
        }
        const QString f = cartella + QStringLiteral("/Qub2025.000");
        if (it::esporta(db, f).isEmpty()) return QString();
        file = f;
        return file;
    }

    // SA1 opened on "Nuova dic." with the register's code typed, the register's row as the
    // fixture has it and no declaration of the code: the window, nullptr when it did not
    // show the firm.
    SezAnag *sa1NuovaConDitta()
    {
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
        SezAnag *s = apriSA1();
        if (!s) return nullptr;
        const QString mostrata = nuovaDichiarazione(s, codice);
        if (mostrata == QLatin1String("TRASPORTI SRL|VIA DEL PORTO|02|7770002|VIA DEL PORTO|02|7770002")) return s;
        qWarning("%s", qPrintable(mostrata));
        return nullptr;
    }

    // "Utilità" › "Importazioni" › "Dichiarazioni QUB anno corrente", the file chosen with
    // the browse button, "Avvia importazione", "Chiudi": the declarations imported.
    static qint64 importa(const QString &file)
    {
        qint64 importate = -1;
        Regia r;
        r.quando(QStringLiteral("Importa"), [&](QDialog *d) {
            auto *f = static_cast<Importa *>(d);
            mostra(f);
            MsgService::pushFileName(file);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            famiglietest::pompa();
            if (!f->slb[1]->isEnabled()) return int(QDialog::Rejected);
            QTest::mouseClick(f->slb[1], Qt::LeftButton);
            famiglietest::pompa();
            importate = f->slt[2]->value().toLong();
            QTest::mouseClick(f->slb[2], Qt::LeftButton);
            return f->result();
        });
        mainForm::instance()->voce(QStringLiteral("smI0"))->trigger();
        famiglietest::pompa();
        return importate;
    }

private slots:
    void cambiata_data()
    {
        QTest::addColumn<bool>("elimina");
        QTest::addColumn<QString>("famiglia");
        for (const bool elimina : {false, true})
            for (const char *f : famiglie)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(elimina ? QLatin1String("eliminata") : QLatin1String("modificata"),
                                                                       QLatin1String(f))))
                    << elimina << QString::fromLatin1(f);
    }
    // The firm edited in the register: the module shows and stores the new name. Deleted
    // there: the code brings nothing; what the user types is stored and the register has
    // the firm again as typed (no telephone).
    void cambiata()
    {
        QFETCH(bool, elimina);
        QFETCH(QString, famiglia);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        const bool te = carrier(famiglia);
        ScriptedMessages m;
        QCOMPARE(mostratoInNuovo(famiglia, codice), comeMostrata(registro(codice), te, QStringLiteral("MILANO")));

        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        QVERIFY(cambiaNelRegistro(cp->btnDitte, elimina));
        if (!elimina) {
            famiglietest::chiudiSenzaDomande(w);
            const QString riga = registro(codice);
            QCOMPARE(riga, nomeNuovo + QStringLiteral("|15|146|VIA DEL PORTO|1|20121|02|8880003"));
            const Esito e = cercaESalva(famiglia, codice);
            QCOMPARE(e.mostrato, comeMostrata(riga, te, QStringLiteral("MILANO")));
            QCOMPARE(e.salvato, comeSalvata(riga, te));
            QCOMPARE(famiglietest::testiBox(), QStringList());
            return;
        }
        QCOMPARE(registro(codice), QString());
        digitaCodice(cp, codice);
        QCOMPARE(mostrato(cp), te ? QString() : QStringLiteral("|||"));
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(QStringLiteral("TRASPORTI RIFATTI SRL\t"));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(salvato(db_, w), te ? QStringLiteral("TRASPORTI RIFATTI SRL") : QStringLiteral("TRASPORTI RIFATTI SRL|58|91|VIA ROMA|"));
        QCOMPARE(registro(codice).section(QLatin1Char('|'), 0, 0), QStringLiteral("TRASPORTI RIFATTI SRL"));
        QVERIFY(registro(codice).endsWith(QStringLiteral("||")));
        const QStringList attesi{QStringLiteral("Elimino ditta: TRASPORTI SRL\r\nsei sicuro?")};
        QCOMPARE(famiglietest::testiBox(), attesi);
        famiglietest::chiudiSenzaDomande(w);
    }

    void sa1_data()
    {
        QTest::addColumn<bool>("elimina");
        QTest::newRow("modificata") << false;
        QTest::newRow("eliminata") << true;
    }
    // The same from SA1's own register button: "Nuova dic." with the code shows the firm
    // as the register now has it (or nothing), telephone included.
    void sa1()
    {
        QFETCH(bool, elimina);
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        SezAnag *s = sa1NuovaConDitta();
        QVERIFY(s);
        QVERIFY(cambiaNelRegistro(s->tbb[7], elimina));
        chiudiSA1(s);
        s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice),
                 elimina ? QStringLiteral("||||||") : nomeNuovo + QStringLiteral("|VIA DEL PORTO|02|8880003|VIA DEL PORTO|02|8880003"));
        QVERIFY(completaESalva(s));
        QCOMPARE(telefoniSalvati(db_, codice), elimina ? QStringLiteral("|||") : QStringLiteral("02|8880003|02|8880003"));
        chiudiSA1(s);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
    }

    void corretta_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("modulo");
        for (const char *f : famiglietest::famiglieConLati)
            for (const char *modulo : {"nuovo", "salvato", "senza codice", "salvato invariato"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), QLatin1String(modulo))))
                    << QString::fromLatin1(f) << QString::fromLatin1(modulo);
    }
    // The firm of a module (the code typed on a new module, or a module saved with it)
    // corrected in the register opened from the module, then chosen: the module shows the
    // corrected name and street, "Salva modulo" is on, and the save stores them. The same on
    // a new module with no code, whose name was typed first, with no question (the firm is
    // its first code): the firm chosen comes whole, the name typed goes, and the module is
    // what its code brought, nobody's change ("Salva modulo" lights at the next one). A saved
    // module whose firm is chosen unchanged is left unchanged.
    void corretta()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, modulo);
        const bool salvato = modulo.startsWith(QLatin1String("salvato"));
        const bool invariato = modulo.endsWith(QLatin1String("invariato"));
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        if (modulo == QLatin1String("senza codice")) {
            famiglietest::clic(cp->sltNome);
            famiglietest::batti(QStringLiteral("DITTA SCRITTA A MANO\t"));
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("DITTA SCRITTA A MANO"));
        } else {
            digitaCodice(cp, codice);
            QCOMPARE(mostrato(cp), comeMostrata(registro(codice), false, QStringLiteral("MILANO")));
        }
        if (salvato) {
            QVERIFY(salvaConTab(w, cp));
            QCOMPARE(dittetest::salvato(db_, w), comeSalvata(registro(codice), false));
            QVERIFY(!w->modificato());
        }
        const int id = w->idModulo();
        if (invariato) {
            const QString prima = mostrato(cp);
            QVERIFY(cambiaNelRegistro(cp->btnDitte, NelRegistro::Scegli));
            QCOMPARE(mostrato(cp), prima);
            QCOMPARE(w->idModulo(), id);
            QVERIFY(!w->modificato());
            QCOMPARE(famiglietest::testiBox(), QStringList());
            famiglietest::chiudiSenzaDomande(w);
            return;
        }

        QVERIFY(cambiaNelRegistro(cp->btnDitte, NelRegistro::CorreggiEScegli));
        const QString riga = registro(codice);
        QCOMPARE(riga, nomeCorretto + QStringLiteral("|15|146|") + viaCorretta + QStringLiteral("|1|20121|02|7770002"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(mostrato(cp), comeMostrata(riga, false, QStringLiteral("MILANO")));
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(w->modificato(), modulo != QLatin1String("senza codice"));
        if (salvato) {
            QTest::mouseClick(w->btnSalva, Qt::LeftButton);
            famiglietest::pompa();
            QVERIFY(!w->modificato());
        } else {
            QVERIFY(salvaConTab(w, cp));
        }
        QCOMPARE(dittetest::salvato(db_, w), comeSalvata(riga, false));
        // One module of the firm: the one shown.
        const ModuleDescriptor &d = w->descrittore();
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND codFisc = ?").arg(d.tabella, d.colonnaTipo),
                                   {Value(d.tipoMod), Value(codice)})
                     .toLong(),
                 1);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    void sa1Corretta_data()
    {
        QTest::addColumn<bool>("salvata");
        QTest::addColumn<bool>("corretta");
        QTest::newRow("nuova") << false << true;
        QTest::newRow("salvata") << true << true;
        QTest::newRow("salvata invariata") << true << false;
    }
    // The same from SA1's own register button: "Nuova dic." with the code, the firm corrected
    // and chosen, shows the corrected name, and the street in the registered office and in
    // the local unit the firm filled; on a declaration saved, the name and the registered
    // office (its local unit is its own). "Salva" is on and stores them. A declaration saved
    // whose firm is chosen unchanged is left unchanged.
    void sa1Corretta()
    {
        QFETCH(bool, salvata);
        QFETCH(bool, corretta);
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        SezAnag *s = sa1NuovaConDitta();
        QVERIFY(s);
        if (salvata) {
            QVERIFY(completaESalva(s));
            QVERIFY(!s->modificata());
        }
        const int id = s->idMostrato();
        if (!corretta) {
            QVERIFY(cambiaNelRegistro(s->tbb[7], NelRegistro::Scegli));
            QCOMPARE(s->idMostrato(), id);
            QCOMPARE(s->slt[1]->Text(), QStringLiteral("TRASPORTI SRL"));
            QVERIFY(!s->modificata());
            QCOMPARE(famiglietest::testiBox(), QStringList());
            chiudiSA1(s);
            return;
        }
        QVERIFY(cambiaNelRegistro(s->tbb[7], NelRegistro::CorreggiEScegli));
        auto t = [s](int i) { return s->slt[size_t(i)]->Text(); };
        QCOMPARE(t(0), codice);
        QCOMPARE(s->idMostrato(), id);
        QCOMPARE(QStringList({t(1), t(4), t(13)}),
                 QStringList({nomeCorretto, salvata ? QStringLiteral("VIA DEL PORTO") : viaCorretta, viaCorretta}));
        QVERIFY(s->modificata());
        if (salvata) {
            QTest::mouseClick(s->Salva, Qt::LeftButton);
            famiglietest::pompa();
            QVERIFY(!s->modificata());
        } else {
            QVERIFY(completaESalva(s));
        }
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT ragSoc || '|' || via || '|' || slVia FROM SezAnag WHERE codFisc = ?"),
                                   {Value(codice)})
                     .toString(),
                 QStringList({nomeCorretto, salvata ? QStringLiteral("VIA DEL PORTO") : viaCorretta, viaCorretta}).join(QLatin1Char('|')));
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezAnag WHERE codFisc = ?"), {Value(codice)}).toLong(), 1);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudiSA1(s);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
    }

    void codiceSuModuloEstero_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<int>("risposta");
        for (const char *f : famiglieLatoLibero) {
            QTest::newRow(qPrintable(QStringLiteral("%1 No").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbNo);
            QTest::newRow(qPrintable(QStringLiteral("%1 Annulla").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbCancel);
            QTest::newRow(qPrintable(QStringLiteral("%1 Si").arg(QLatin1String(f)))) << QString::fromLatin1(f) << int(vbYes);
        }
    }
    // A stored foreign module (a German firm, Germany), "Italia" clicked, the code of a firm
    // of the register typed over its own, Tab: another firm, so the module's question (the
    // side changed it). "No": a new module ("Nuovo modulo") for the code with the firm the
    // register holds, its name and place, saved as a new row; the foreign module stays as
    // stored. "Annulla": the code typed back in its field, the module as it was, nothing
    // stored. "Sì": the module's save refuses its German code, which no Italian module may
    // hold (the message of a code of the wrong form, the German code shown, selected, the
    // code typed dropped). While the question is up the module shows its own code.
    void codiceSuModuloEstero()
    {
        QFETCH(QString, famiglia);
        QFETCH(int, risposta);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        const QString estero = QStringLiteral("DE123456789");
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const int id = famiglietest::aggiungiModulo(db_, w, {{"codFisc", estero}, {"ragSoc", "ALTOEL ENTSORGUNG GMBH"},
                                                             {"prvIstat", 0}, {"comIstat", 0}, {"nazID", 276},
                                                             {"qtaMod", ::Currency::fromInt(5)}});
        // A family whose stored module changes side.
        QVERIFY(!w->descrittore().controparte.latoFissoDopoSalvataggio);
        const QString comeStava = estero + QStringLiteral("|ALTOEL ENTSORGUNG GMBH|0|276");
        QCOMPARE(riga(w, id), comeStava);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->lato(), counterpart::Lato::Estero);
        clicOpzione(cp->optItalia);
        QVERIFY(cp->optItalia->isChecked());
        QVERIFY(w->modificato());

        if (risposta == vbYes) {
            // The Italian site typed first: all the module lacks is an Italian code.
            famiglietest::clic(cp->cmbCom->comboBox()->lineEdit());
            famiglietest::batti(QStringLiteral("ROMA\t"));
            famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA ROMA"));
            QCOMPARE(cp->cmbCom->Text(), QStringLiteral("ROMA"));
        }
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        // While each box is up, the module shows the pair it holds: its own code beside its
        // firm, never the code typed beside the foreign name.
        QStringList coppie;
        MsgService::setAnswerHook([&](const MsgRecord &) {
            coppie << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text();
            return 0;
        });
        struct Sgancia {
            ~Sgancia() { MsgService::setAnswerHook({}); }
        } sgancia;
        m.answer(risposta);
        famiglietest::batti(codice + QLatin1Char('\t'));
        const QString coppia = estero + QStringLiteral("|ALTOEL ENTSORGUNG GMBH");
        const QStringList coppieAttese = risposta == vbYes ? QStringList{coppia, coppia} : QStringList{coppia};
        QCOMPARE(coppie, coppieAttese);
        QStringList attesi{slxForm::defaultSavePrompt};
        if (risposta == vbYes) attesi << regole::messaggio(regole::Tabella::SezAnag, "codFisc", regole::Prova::CodiceFiscale);
        QCOMPARE(famiglietest::testiBox(), attesi);
        if (risposta != vbNo) {
            QCOMPARE(w->idModulo(), id);
            QCOMPARE(cp->sltCodFisc->Text(), risposta == vbYes ? estero : codice);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("ALTOEL ENTSORGUNG GMBH"));
            QCOMPARE(cp->cmbCom->Text(), risposta == vbYes ? QStringLiteral("ROMA") : QString());
            QCOMPARE(cp->codFiscMostrato, estero);
            QVERIFY(cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
            // Refused: what was refused selected, for the next key to replace; "Annulla": the
            // caret where the user left it, after the code typed.
            QCOMPARE(cp->sltCodFisc->SelText(), risposta == vbYes ? estero : QString());
            if (risposta == vbCancel) QCOMPARE(cp->sltCodFisc->SelStart(), int(codice.size()));
            QVERIFY(w->modificato());
            QCOMPARE(riga(w, id), comeStava);
            QCOMPARE(moduliDel(w, codice), 0);
            famiglietest::chiudiSenzaDomande(w);
            return;
        }
        // Another module, the firm of the code whole.
        QVERIFY(mostraNuovo(w));
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(cp->lato(), counterpart::Lato::Italia);
        const QString r = registro(codice);
        QCOMPARE(mostrato(cp), comeMostrata(r, false, QStringLiteral("MILANO")));
        QVERIFY(salvaConTab(w, cp));
        QVERIFY(w->idModulo() != id);
        QCOMPARE(salvato(db_, w), comeSalvata(r, false));
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("codFisc")).toString(), codice);
        QCOMPARE(riga(w, id), comeStava);
        QCOMPARE(moduliDel(w, codice), 1);
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        famiglietest::chiudiSenzaDomande(w);
    }

    void annullaInUso_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieConLati) QTest::newRow(f) << QString::fromLatin1(f);
    }
    // A stored module, another code typed over its own while another program holds the
    // file: "File in uso" (over the module's own code, not the code typed beside the
    // module's firm), "Annulla": the code typed back in its field as the user left it, the
    // module's own held, nothing else changed, nothing stored; the code taken again with the
    // file free starts its module.
    void annullaInUso()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString proprio = partitaIva(5112233);
        const QString altro = partitaIva(7654321);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const int id = famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        QCOMPARE(w->idModulo(), id);
        const QString prima = mostrato(cp);
        const QString stava = riga(w, id);
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(altro);
        int inUso = 0;
        QStringList estranei;
        {
            // The program's own wait, its pauses not slept: the lock found taken at once.
            PauseSqlite pause(PauseSqlite::Saltate);
            Occupante occupante(db_);
            QVERIFY(occupante.preso());
            fixture::rispondiInUso(db_, vbCancel, [] {}, inUso, estranei);
            famiglietest::tasto(Qt::Key_Tab);
            MsgService::setAnswerHook({});
            QCOMPARE(pause.millisecondi(), qint64(3000));
        }
        QCOMPARE(inUso, 1);
        QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
        QCOMPARE(cp->sltCodFisc->Text(), altro);
        QCOMPARE(nullToStr(cp->sltCodFisc->value()), proprio);
        QVERIFY(cp->sltCodFisc->entryPending());
        QVERIFY(cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(mostrato(cp), prima);
        QCOMPARE(w->idModulo(), id);
        QVERIFY(!w->modificato());
        QCOMPARE(riga(w, id), stava);
        QCOMPARE(moduliDel(w, altro), 0);
        // With the file free: the other firm's module, new.
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(altro + QLatin1Char('\t'));
        QVERIFY(mostraNuovo(w));
        QCOMPARE(cp->sltCodFisc->Text(), altro);
        QCOMPARE(cp->sltNome->Text(), QString());
        QCOMPARE(riga(w, id), stava);
        QCOMPARE(famiglietest::testiBox().size(), 1);
        famiglietest::chiudiSenzaDomande(w);
    }

    void registroDopoDomanda_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieConLati) QTest::newRow(f) << QString::fromLatin1(f);
    }
    // A stored module with its name changed, the register's code typed over its own: the
    // module's question answered "No" (its changes to go with the road), and another program
    // takes the file while it is up; the look-up of the code then meets the file in use,
    // "Annulla" (the other program done by then): the module as it stood before the code,
    // the name changed still there and still a change, the code typed back in its field over
    // its own, nothing stored.
    void registroDopoDomanda()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString proprio = partitaIva(5112233);
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const int id = famiglietest::aggiungiModulo(db_, w, proprio, QStringLiteral("OLI ESAUSTI VENETO S.R.L."));
        QCOMPARE(w->idModulo(), id);
        const QString prima = mostrato(cp);
        const QString stava = riga(w, id);
        famiglietest::sovrascrivi(cp->sltNome, QStringLiteral("NOME CAMBIATO"));
        QVERIFY(w->modificato());
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(codice);
        std::unique_ptr<Occupante> altro;
        bool preso = false;
        int inUso = 0;
        QStringList estranei;
        // The program's own wait, its pauses not slept: the lock found taken at once.
        auto pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (b.text == slxForm::defaultSavePrompt && !altro) {
                altro = std::make_unique<Occupante>(db_);
                return int(vbNo);
            }
            if (fixture::boxInUso(b, db_)) {
                // The other program done meanwhile: the user cancels all the same.
                if (++inUso == 1) preso = altro && altro->preso();
                altro.reset();
                return int(vbCancel);
            }
            estranei << b.title + QStringLiteral(": ") + b.text;
            return 0;
        });
        famiglietest::tasto(Qt::Key_Tab);
        MsgService::setAnswerHook({});
        altro.reset();
        QCOMPARE(pause->millisecondi(), qint64(3000));
        pause.reset();
        QVERIFY(preso);
        QCOMPARE(inUso, 1);
        QVERIFY2(estranei.isEmpty(), qPrintable(estranei.join(QLatin1Char('|'))));
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(mostrato(cp), QStringLiteral("NOME CAMBIATO") + prima.mid(prima.indexOf(QLatin1Char('|'))));
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QVERIFY(cp->sltCodFisc->entryPending());
        QCOMPARE(cp->codFiscMostrato, proprio);
        QVERIFY(w->modificato());
        QCOMPARE(riga(w, id), stava);
        QCOMPARE(moduliDel(w, codice), 0);
        famiglietest::chiudiSenzaDomande(w);
    }

    void trasportatoreDigitato_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieTrasportatori) QTest::newRow(f) << QString::fromLatin1(f);
    }
    // A new carrier whose name is typed first (the list of carriers reached with Shift+Tab
    // from the empty code, then the name clicked), then a firm of the register chosen by
    // Alt+A: the carrier's first code, nothing asked ("Sì" could save no carrier without its
    // code); the firm whole, the name typed gone, and the focus goes on past the code;
    // "Salva modulo" stores the register's pair.
    void trasportatoreDigitato()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        QVERIFY(w->lv);
        QVERIFY(cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
        famiglietest::tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->lv));
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(QStringLiteral("VETTORE A MANO"));
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("TRASPORTI SRL"));
        QVERIFY(!cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(salvaConTab(w, cp));
        QCOMPARE(dittetest::salvato(db_, w), QStringLiteral("TRASPORTI SRL"));
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("codFisc")).toString(), codice);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    void registroSulDigitato_data()
    {
        righeFamiglieESi(QList<const char *>(std::begin(famiglietest::famiglieConLati), std::end(famiglietest::famiglieConLati)),
                         "salvato", QStringLiteral("nuovo"), QStringLiteral("salvato"));
    }
    // The firm of a module (its code typed on a new module, or that module saved), its street
    // typed over, then the firm corrected in the register and chosen there: the name, which
    // the user did not type, is the register's corrected one; the street typed stays; "Salva
    // modulo" stores them so.
    void registroSulDigitato()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, salvato);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        digitaCodice(cp, codice);
        QCOMPARE(mostrato(cp), comeMostrata(registro(codice), false, QStringLiteral("MILANO")));
        if (salvato) QVERIFY(salvaConTab(w, cp));
        const int id = w->idModulo();
        famiglietest::sovrascrivi(cp->sltVia, QStringLiteral("VIA SCRITTA"));
        QVERIFY(cambiaNelRegistro(cp->btnDitte, NelRegistro::CorreggiEScegli));
        QCOMPARE(registro(codice).section(QLatin1Char('|'), 0, 3), nomeCorretto + QStringLiteral("|15|146|") + viaCorretta);
        QCOMPARE(mostrato(cp), nomeCorretto + QStringLiteral("|MILANO|VIA SCRITTA|1"));
        QCOMPARE(w->idModulo(), id);
        QVERIFY(w->modificato());
        if (salvato) {
            QTest::mouseClick(w->btnSalva, Qt::LeftButton);
            famiglietest::pompa();
            QVERIFY(!w->modificato());
        } else {
            QVERIFY(salvaConTab(w, cp));
        }
        QCOMPARE(dittetest::salvato(db_, w), nomeCorretto + QStringLiteral("|15|146|VIA SCRITTA|1"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    void sa1Digitato_data()
    {
        QTest::addColumn<bool>("corretta");
        QTest::newRow("scelta") << false;
        QTest::newRow("corretta e scelta") << true;
    }
    // A new declaration of the register's firm: its local unit's street and telephone typed
    // over; the register by its access key (Alt+A), the firm (corrected there) chosen: no
    // question; what was typed stays, the rest shows the register's firm; "Salva" stores it.
    void sa1Digitato()
    {
        QFETCH(bool, corretta);
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        SezAnag *s = sa1NuovaConDitta();
        QVERIFY(s);
        famiglietest::sovrascrivi(s->slt[4], QStringLiteral("VIA STABILIMENTO"));
        famiglietest::sovrascrivi(s->slt[8], QStringLiteral("5550001"));
        QVERIFY(s->modificata());
        QVERIFY(cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); },
                                  corretta ? NelRegistro::CorreggiEScegli : NelRegistro::Scegli));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        auto t = [s](int i) { return s->slt[size_t(i)]->Text(); };
        const QString nome = corretta ? nomeCorretto : QStringLiteral("TRASPORTI SRL");
        const QString sede = corretta ? viaCorretta : QStringLiteral("VIA DEL PORTO");
        QCOMPARE(QStringList({t(0), t(1), t(4), t(5), t(7), t(8), t(13), t(16), t(17)}),
                 QStringList({codice, nome, QStringLiteral("VIA STABILIMENTO"), QStringLiteral("1"), QStringLiteral("02"),
                              QStringLiteral("5550001"), sede, QStringLiteral("02"), QStringLiteral("7770002")}));
        QCOMPARE(s->cmbCom[0]->Text(), QStringLiteral("MILANO"));
        QVERIFY(s->modificata());
        QVERIFY(completaESalva(s));
        QCOMPARE(sheettest::scalar(db_,
                                   QStringLiteral("SELECT ragSoc || '|' || via || '|' || civico || '|' || telefono || '|' || slVia "
                                                  "|| '|' || slTelefono FROM SezAnag WHERE codFisc = ?"),
                                   {Value(codice)})
                     .toString(),
                 QStringList({nome, QStringLiteral("VIA STABILIMENTO"), QStringLiteral("1"), QStringLiteral("5550001"), sede,
                              QStringLiteral("7770002")})
                     .join(QLatin1Char('|')));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudiSA1(s);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
        ripristina();
    }

    void propriaDopoLato_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("dalRegistro");
        for (const char *f : famiglieLatoLibero)
            for (const bool r : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), r ? QLatin1String("registro") : QLatin1String("digitato"))))
                    << QString::fromLatin1(f) << r;
    }
    // A stored module of the register's firm, another module of the same firm before it:
    // "Estero", its code emptied, "Italia", then its own code typed again or its firm chosen
    // in the register: the module's own code, no question about inserting another module
    // of it (a module is never its own twin), the module shown the same one; "Salva modulo"
    // stores it under its code, the other module untouched.
    void propriaDopoLato()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, dalRegistro);
        ripristina();
        const QString codice = QString::fromLatin1(codiceRegistro);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        const int gemello = famiglietest::aggiungiModulo(db_, w, codice, QStringLiteral("TRASPORTI SRL"));
        const int id = famiglietest::aggiungiModulo(db_, w, codice, QStringLiteral("TRASPORTI SRL"));
        QVERIFY(gemello != id);
        QCOMPARE(w->idModulo(), id);
        const QString gemelloStava = riga(w, gemello);
        clicOpzione(cp->optEstero);
        famiglietest::sovrascrivi(cp->sltCodFisc, QString());
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        clicOpzione(cp->optItalia);
        QVERIFY(cp->optItalia->isChecked());
        if (dalRegistro) {
            QVERIFY(cambiaNelRegistro(cp->btnDitte, NelRegistro::Scegli));
        } else {
            famiglietest::sovrascrivi(cp->sltCodFisc, codice);
        }
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(cp->codFiscMostrato, codice);
        QVERIFY(w->modificato());
        // The site, which "Estero" cleared, typed again; saved.
        famiglietest::clic(cp->sltNome);
        famiglietest::tasto(Qt::Key_Tab);
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QVERIFY(!w->modificato());
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(riga(w, id).section(QLatin1Char('|'), 0, 0), codice);
        QCOMPARE(riga(w, gemello), gemelloStava);
        QCOMPARE(moduliDel(w, codice), 2);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }

    void importata_data() { righeFamiglie(); }
    // A firm the import added: the module shows and stores it as the file gave it.
    void importata()
    {
        QFETCH(QString, famiglia);
        ripristina();
        const QString file = fileDaImportare();
        QVERIFY(!file.isEmpty());
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(dichiaranteImportato)});
        sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = ?"), {Value(codiceImportato)});
        const bool te = carrier(famiglia);
        ScriptedMessages m;
        // The code before the import: nothing; then the firm of the register looked up.
        QCOMPARE(mostratoInNuovo(famiglia, codiceImportato), te ? QString() : QStringLiteral("|||"));
        mostratoInNuovo(famiglia, QString::fromLatin1(codiceRegistro));

        QCOMPARE(importa(file), 1);
        const QString riga = registro(codiceImportato);
        QCOMPARE(riga, QStringLiteral("IMPORTATA SRL|72|6|VIA IMPORTO|3|70121||"));
        const Esito e = cercaESalva(famiglia, codiceImportato);
        QCOMPARE(e.mostrato, comeMostrata(riga, te, QStringLiteral("BARI")));
        QCOMPARE(e.salvato, comeSalvata(riga, te));
        QCOMPARE(famiglietest::testiBox(), QStringList());
    }
};

QTEST_MAIN(tst_ditteRegistro)
#include "tst_ditteRegistro.moc"
