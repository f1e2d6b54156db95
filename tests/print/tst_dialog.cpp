// The two print dialogs: the declaration dialog (loading, enabling by the data held,
// the remembered selection, the development filters) and the list dialog (the
// chamber's question, the combo's check); then the program itself: the menu "Stampe"
// and the "Stampa scheda" button of the summary window opened from SA1.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include "printTest.h"
#include "prnDich.h"
#include "prnList.h"
#include "printInit.h"
#include "printSections.h"

#include "appMain.h"
#include "appfolder.h"
#include "shellOpen.h"
#include "sqldb.h"
#include "fixture.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "errinfo.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "qubClass.h"
#include "registryInit.h"
#include "SA2.h"
#include "SezAnag.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "tbButton.h"
#include "../controls/battitura.h"
#include "../controls/fuocoVisto.h"

using namespace printtest;

namespace {

// The boxes enabled, as a "0"/"1" text.
QString abilitate(const prnDich &d)
{
    QString s;
    for (const QCheckBox *c : d.chk) s += c->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// A declaration with only RIF and IMB rows.
int soloRifImb()
{
    const int id = dichiarazione(QStringLiteral("RIF E IMB SRL"));
    riga(QStringLiteral("SezRif"), {{QStringLiteral("saID"), id}, {QStringLiteral("rifCod"), "150101"}});
    riga(QStringLiteral("SezImb"), {{QStringLiteral("saID"), id}});
    return id;
}

// The list of declarations answers with `chiave` (0: cancelled).
void rispondiLista(int chiave)
{
    modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [chiave](modalClass &mc) {
        if (chiave == 0) return;
        mc.Status = true;
        mc.Key = Value(QString::number(chiave));
    });
}

// Keys, as a keyboard sends them to the window that has it.
void digita(const QString &testo) { battitura::digita(testo, battitura::ConCiclo); }
void invio() { battitura::tasto({Qt::Key_Return, {}}, QStringLiteral("\r")); }
void esc() { battitura::tasto({Qt::Key_Escape, {}}, QStringLiteral("\x1b")); }

} // namespace

class TestDialoghi : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        prnDich::dimentica();
        sviluppo = false;
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {});
    }

    // The first opening: the declaration of the settings object, every box with data
    // enabled and ticked, the others disabled and unticked; the six fields shown.
    void primaApertura()
    {
        Sessione s;
        const int id = soloRifImb();
        qub->Sa1ID = id;
        prnDich d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Stampa delle dichiarazioni"));
        QCOMPARE(abilitate(d), QStringLiteral("100100000100"));
        QCOMPARE(d.selezioneCorrente(), QStringLiteral("100100000100"));
        QCOMPARE(d.slt[0]->Text(), QStringLiteral("RIF E IMB SRL"));
        QCOMPARE(d.slt[1]->Text(), QStringLiteral("ROMA"));
        QCOMPARE(d.slt[2]->Text(), QStringLiteral("RM"));
        QCOMPARE(d.slt[3]->Text(), QStringLiteral("VIA ROMA"));
        QCOMPARE(d.slt[4]->Text(), QStringLiteral("12"));
        QCOMPARE(d.slt[5]->Text(), QStringLiteral("00118"));
        QVERIFY(d.slb[1]->isEnabled());
        QCOMPARE(d.chk[0]->text(), QStringLiteral("Sezione anagrafica"));
        QCOMPARE(d.chk[11]->text(), QStringLiteral("Schede CR-RAEE"));
        QVERIFY(!d.Check1->isVisibleTo(&d));
        QVERIFY(!d.txtCER->isVisibleTo(&d));

        // "Stampa": the selection is saved, the file printed and shown, the dialog stays.
        ScriptedMessages msgs;
        d.slbClick(1);
        QCOMPARE(prnDich::selezioneRicordata(), QStringLiteral("100100000100"));
        QCOMPARE(s.aperti.size(), 1);
        QVERIFY(testo(s.aperti.first(), 1).contains(QStringLiteral("Scheda SA 1 - Anagrafica")));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The captions of the twelve boxes, each at its place: column after column, three rows
    // each ("Schede INT" under "Scheda MAT", in the plural of the sheets one declaration may
    // hold several of).
    void didascalie_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("didascalia");
        const char *testi[12] = {"Sezione anagrafica", "Schede SA-AUT", "Schede SA-RIC", "Scheda RIF",
                                 "Scheda MAT",         "Schede INT",    "Scheda AUT",    "Scheda ROT",
                                 "Scheda FRA",         "Scheda IMB",    "Schede TRA-RAEE", "Schede CR-RAEE"};
        for (int i = 0; i < 12; ++i) QTest::newRow(testi[i]) << i << QString::fromUtf8(testi[i]);
    }
    void didascalie()
    {
        QFETCH(int, box);
        QFETCH(QString, didascalia);
        Sessione s;
        prnDich d;
        QCOMPARE(d.chk[size_t(box)]->text(), didascalia);
        // Column box / 3, row box % 3: below the one before it, or at the top of the next column.
        if (box % 3 != 0) {
            QCOMPARE(d.chk[size_t(box)]->x(), d.chk[size_t(box - 1)]->x());
            QVERIFY(d.chk[size_t(box)]->y() > d.chk[size_t(box - 1)]->y());
        } else if (box > 0) {
            QVERIFY(d.chk[size_t(box)]->x() > d.chk[size_t(box - 1)]->x());
        }
    }

    void selezionaEDeseleziona()
    {
        Sessione s;
        qub->Sa1ID = soloRifImb();
        prnDich d;
        d.slbClick(4);
        QCOMPARE(d.selezioneCorrente(), QStringLiteral("000000000000"));
        d.slbClick(3);
        QCOMPARE(d.selezioneCorrente(), QStringLiteral("100100000100"));
        // With nothing ticked "Stampa" says so and prints nothing.
        d.slbClick(4);
        ScriptedMessages msgs;
        d.slbClick(1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Nessuna sezione selezionata!"));
        QVERIFY(s.aperti.isEmpty());
    }

    // Esc closes and keeps the selection; the next opening shows it again. A section
    // printed with "0" stays unticked for a declaration that has it.
    void selezioneRicordata()
    {
        Sessione s;
        const int id = soloRifImb();
        const int altra = dichiarazione(QStringLiteral("CON AUT"));
        riga(QStringLiteral("SaAut"), {{QStringLiteral("saID"), altra}});
        riga(QStringLiteral("SezRif"), {{QStringLiteral("saID"), altra}, {QStringLiteral("rifCod"), "150101"}});
        qub->Sa1ID = id;
        {
            prnDich d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            d.chk[3]->setChecked(false);
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        }
        QCOMPARE(prnDich::selezioneRicordata(), QStringLiteral("100000000100"));
        {
            prnDich d;
            QCOMPARE(d.selezioneCorrente(), QStringLiteral("100000000100"));
            // Another declaration: SA-AUT enabled but not ticked (recorded "0"), RIF too.
            rispondiLista(altra);
            d.slbClick(0);
            QCOMPARE(d.saID(), altra);
            QCOMPARE(d.slt[0]->Text(), QStringLiteral("CON AUT"));
            QCOMPARE(abilitate(d), QStringLiteral("110100000000"));
            QCOMPARE(d.selezioneCorrente(), QStringLiteral("100000000000"));
            d.slbClick(3);
            QCOMPARE(d.selezioneCorrente(), QStringLiteral("110100000000"));
            // A cancelled list leaves the declaration shown.
            rispondiLista(0);
            d.slbClick(0);
            QCOMPARE(d.saID(), altra);
            d.slbClick(2);
        }
        QCOMPARE(prnDich::selezioneRicordata(), QStringLiteral("110100000000"));
    }

    // No current declaration: empty fields, "Stampa" disabled until one is chosen; an
    // unknown place still loads.
    void senzaDichiarazione()
    {
        Sessione s;
        const int id = dichiarazione(QStringLiteral("LUOGO IGNOTO"), {{QStringLiteral("prvIstat"), 999}, {QStringLiteral("comIstat"), 5}});
        qub->Sa1ID = 0;
        prnDich d;
        QVERIFY(!d.slb[1]->isEnabled());
        for (slxText *t : d.slt) QVERIFY(t->Text().isEmpty());
        rispondiLista(id);
        d.slbClick(0);
        QVERIFY(d.slb[1]->isEnabled());
        QCOMPARE(d.slt[0]->Text(), QStringLiteral("LUOGO IGNOTO"));
        QVERIFY(d.slt[1]->Text().isEmpty());
        QCOMPARE(d.codFisc(), QStringLiteral("RSSMRA80A01H501U"));
        // A declaration that no longer exists empties the fields again.
        d.caricaDichiarazione(id + 100);
        QVERIFY(!d.slb[1]->isEnabled());
        QVERIFY(d.slt[0]->Text().isEmpty());
        QCOMPARE(abilitate(d), QStringLiteral("100000000000"));
    }

    // A declaration chosen after another tool dropped a column the dialog reads (the MAT
    // sheet's quantities, asked whether the sheet holds data): one box, titled "Archivio
    // incompleto", names the file, the column with its table and the way on; the dialog shows
    // no declaration and "Stampa" stays off.
    void colonnaTolta()
    {
        Sessione s;
        const int id = dichiarazione(QStringLiteral("COLONNA TOLTA SRL"));
        qub->Sa1ID = 0;
        prnDich d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QString perche;
        QVERIFY2(altroStrumento::togliColonna(s.dbPath, QStringLiteral("SezAnag"), QStringLiteral("msQta05"), &perche), qPrintable(perche));
        rispondiLista(id);
        ScriptedMessages msgs;
        QTest::mouseClick(d.slb[0], Qt::LeftButton, {}, QPoint(d.slb[0]->width() / 2, d.slb[0]->height() / 2));
        QCOMPARE(archivioIncompleto::boxVisti(),
                 QStringList{archivioIncompleto::box(s.dbPath, {QStringLiteral("la colonna msQta05 della tabella SezAnag")})});
        QVERIFY(!d.slb[1]->isEnabled());
        for (slxText *t : d.slt) QVERIFY(t->Text().isEmpty());
        QVERIFY(s.aperti.isEmpty());
    }

    // Development mode: "no mod" and "CER:" shown and handed to the printers.
    void filtriDiSviluppo()
    {
        Sessione s;
        qub->Sa1ID = soloRifImb();
        sviluppo = true;
        prnDich d;
        QVERIFY(d.Check1->isVisibleTo(&d));
        QVERIFY(d.txtCER->isVisibleTo(&d));
        QCOMPARE(d.txtCER->maxLength(), 6);
        d.Check1->setChecked(true);
        d.txtCER->setText(QStringLiteral("150101"));
        PrintOptions ricevute;
        sostituisciStampaSezione(1, [&](PrintJob &job) {
            ricevute = job.opzioni;
            Cornice c;
            apriPagina(job, c);
            chiudiPagina(job, c);
        });
        ScriptedMessages msgs;
        d.slbClick(1);
        sostituisciStampaSezione(1, {});
        sviluppo = false;
        QVERIFY(ricevute.noModules);
        QCOMPARE(ricevute.cerFilter, QStringLiteral("150101"));
    }

    // The list dialog: empty combo prints every declaration; province 104 asks and
    // No prints nothing; a text that is no province is refused.
    void dialogoElenco()
    {
        Sessione s;
        s.exec(QStringLiteral("INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (104, 'OLBIA-TEMPIO', 'OB', 90)"));
        dichiarazione(QStringLiteral("UNO"));
        dichiarazione(QStringLiteral("DUE"), {{QStringLiteral("prvIstat"), 90}, {QStringLiteral("comIstat"), 64}});
        prnList l;
        QCOMPARE(l.windowTitle(), QStringLiteral("Stampa elenco delle dichiarazioni"));
        QCOMPARE(l.slc->Count(), 13);
        {
            ScriptedMessages msgs;
            l.slbClick(0);
            QVERIFY(msgs.boxes().isEmpty());
            QCOMPARE(s.aperti.size(), 1);
            QVERIFY(testo(s.aperti.last(), 1).contains(QStringLiteral("UNO")));
        }
        {
            l.slc->setValue(Value(104));
            ScriptedMessages msgs;
            msgs.answer(vbNo);
            l.slbClick(0);
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY(msgs.lastText().contains(QStringLiteral("Budoni e San Teodoro")));
            QCOMPARE(s.aperti.size(), 1);
        }
        {
            ScriptedMessages msgs;
            msgs.answer(vbYes);
            l.slbClick(0);
            QCOMPARE(s.aperti.size(), 2);
            const QString t = testo(s.aperti.last(), 1);
            QVERIFY(t.contains(QStringLiteral("CCIAA: SASSARI")));
            QVERIFY(t.contains(QStringLiteral("DUE")));
            QVERIFY(!t.contains(QStringLiteral("UNO")));
        }
        {
            l.slc->setValue(Value());
            l.slc->comboBox()->setEditText(QStringLiteral("ZZZ"));
            ScriptedMessages msgs;
            l.slbClick(0);
            QVERIFY(!msgs.boxes().isEmpty());
            QCOMPARE(s.aperti.size(), 2);
        }
        // Leaving the combo as the user does: a wrong text keeps the focus; a right one
        // commits; closing never asks to save anything.
        l.show();
        QVERIFY(QTest::qWaitForWindowActive(&l));
        l.slc->comboBox()->setFocus();
        QVERIFY(l.slc->comboBox()->hasFocus());
        {
            ScriptedMessages msgs;
            l.slb[0]->setFocus();
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY(l.slc->comboBox()->hasFocus());
        }
        l.slc->setValue(Value(58));
        {
            ScriptedMessages msgs;
            l.slb[0]->setFocus();
            QVERIFY(msgs.boxes().isEmpty());
            QVERIFY(l.slb[0]->hasFocus());
            QCOMPARE(int(l.slc->Value().toLong()), 58);
            l.slbClick(1);
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
            QVERIFY(!l.isVisible());
        }
    }

    // After "Stampa", however pressed and whatever it asked on the way, the dialog keeps the
    // keyboard and one Esc closes it: the list's dialog, by Enter (Tab from the province to
    // "Stampa") or by a click, for every declaration or for a province whose chamber sits
    // elsewhere (the question answered Sì), with the viewer or without one (the box saying
    // where the file is, answered OK); the declaration's dialog, which opens on "Stampa",
    // by Enter.
    void unEscDopoStampa_data()
    {
        QTest::addColumn<bool>("elenco");
        QTest::addColumn<QString>("provincia");   // typed in the list's province
        QTest::addColumn<bool>("clic");
        QTest::addColumn<bool>("visualizzatore");
        QTest::addColumn<QStringList>("domande");  // the boxes expected, in order
        const QString nonAperto = QStringLiteral("Il file PDF è stato creato ma non è stato possibile aprirlo:");
        QTest::newRow("list, Enter") << true << QString() << false << true << QStringList();
        QTest::newRow("list, click") << true << QString() << true << true << QStringList();
        QTest::newRow("list, another chamber, Enter") << true << QStringLiteral("OLBIA-TEMPIO") << false << true
                                                      << QStringList{QStringLiteral("Attenzione, la CCIAA di competenza per OLBIA-TEMPIO")};
        QTest::newRow("list, no viewer") << true << QString() << false << false << QStringList{nonAperto};
        QTest::newRow("declaration, Enter") << false << QString() << false << true << QStringList();
        QTest::newRow("declaration, no viewer") << false << QString() << false << false << QStringList{nonAperto};
    }
    void unEscDopoStampa()
    {
        QFETCH(bool, elenco);
        QFETCH(QString, provincia);
        QFETCH(bool, clic);
        QFETCH(bool, visualizzatore);
        QFETCH(QStringList, domande);
        Sessione s;
        s.exec(QStringLiteral("INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (104, 'OLBIA-TEMPIO', 'OB', 90)"));
        qub->Sa1ID = dichiarazione(QStringLiteral("UNO"), {{QStringLiteral("prvIstat"), 90}, {QStringLiteral("comIstat"), 64}});
        if (!visualizzatore)
            setApriFileHook([&s](const QString &p) {
                s.aperti << p;
                return false;
            });
        DialogoStampa dialogo = dialogoStampa(elenco);
        QVERIFY(dialogo.attiva);
        QDialog *d = dialogo.finestra.get();
        QWidget *stampa = dialogo.stampa;
        ScriptedMessages msgs;
        for (int i = 0; i < domande.size(); ++i) msgs.answer(domande[i].startsWith(QLatin1String("Attenzione")) ? vbYes : vbOK);
        if (elenco) {
            // From the province, typed or left empty, on to "Stampa".
            QCOMPARE(QApplication::focusWidget(), static_cast<prnList *>(d)->slc->comboBox());
            digita(provincia + QLatin1Char('\t'));
        }
        QCOMPARE(QApplication::focusWidget(), stampa);
        if (clic) QTest::mouseClick(stampa, Qt::LeftButton);
        else invio();
        QCOMPARE(s.aperti.size(), 1);
        QCOMPARE(msgs.boxes().size(), domande.size());
        for (int i = 0; i < domande.size(); ++i)
            QVERIFY2(msgs.boxes()[i].text.startsWith(domande[i]), qPrintable(msgs.boxes()[i].text));
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_COMPARE(QApplication::activeWindow(), d);
        esc();
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(msgs.boxes().size(), domande.size());
        QCOMPARE(s.aperti.size(), 1);
    }

    // The declaration's dialog opens on "Stampa" when it shows a declaration, and shows the
    // focus there: Enter prints. Without one it opens on "Seleziona dichiarazione": Enter
    // opens the list, and the declaration chosen there puts the focus on "Stampa".
    void fuocoAllApertura()
    {
        Sessione s;
        const int id = dichiarazione(QStringLiteral("UNO"));
        qub->Sa1ID = 0;
        {
            DialogoStampa dialogo = dialogoStampa(false);
            QVERIFY(dialogo.attiva);
            auto *d = static_cast<prnDich *>(dialogo.finestra.get());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->slb[0]));
            QVERIFY(fuocoVisto::pixel(d->slb[0], d->slb[2]) >= fuocoVisto::pixelDelFuoco);
            rispondiLista(id);
            invio();
            QCOMPARE(d->saID(), id);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->slb[1]));
            ScriptedMessages msgs;
            invio();
            QCOMPARE(s.aperti.size(), 1);
            QVERIFY(msgs.boxes().isEmpty());
        }
        qub->Sa1ID = id;
        DialogoStampa dialogo = dialogoStampa(false);
        QVERIFY(dialogo.attiva);
        auto *d = static_cast<prnDich *>(dialogo.finestra.get());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->slb[1]));
        QVERIFY(fuocoVisto::pixel(d->slb[1], d->slb[2]) >= fuocoVisto::pixelDelFuoco);
        ScriptedMessages msgs;
        invio();
        QCOMPARE(s.aperti.size(), 2);
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The program: menu "Stampe", "Dichiarazione" opens the dialog over the home page;
    // "Stampa" writes the file of the program folder and hands it to the viewer. Then
    // SA1 with a name typed and not saved: "Riepilogo", "Stampa scheda".
    void programma()
    {
        QTemporaryDir dir;
        const QString folder = withTrailingSlash(dir.path());
        const QString dbPath = fixture::makeDb(dir.path());
        int id = 0;
        {
            Connection c;
            QVERIFY(c.open(dbPath, false));
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)")));
            QVERIFY(c.exec(QStringLiteral(
                "INSERT INTO SezAnag (saAnno, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, attIstat, saDataComp) "
                "VALUES (2025, 'RSSMRA80A01H501U', 'ROSSI SPA', 58, 91, 'VIA ROMA', '12', '00118', '381100', '2026-01-15')")));
            id = int(c.lastInsertRowId());
        }
        const QString ini = folder + QStringLiteral("qub2026.ini");
        iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
        iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(id));
        setRegionalFormatsOverride(italianRegionalFormats());
        setProgramFolderOverride(folder);
        QStringList aperti;
        setApriFileHook([&](const QString &p) {
            aperti << p;
            return true;
        });
        registraFinestreCore();
        registraFinestreRegistry();
        registraFinestreStampa();
        QString visto;
        setModalRunner([&](QDialog *dlg) {
            if (auto *p = qobject_cast<prnDich *>(dlg)) {
                visto = QStringLiteral("prnDich %1 %2").arg(p->slt[0]->Text(), p->selezioneCorrente());
                p->slbClick(1);
            } else if (auto *r = qobject_cast<SA2 *>(dlg)) {
                emit r->slb[0]->Click();
            }
            return int(QDialog::Rejected);
        });
        QCOMPARE(Main({}, folder), -1);
        mainForm *m = mainForm::instance();
        QVERIFY(m);
        QCOMPARE(qub->Sa1ID, id);
        {
            ScriptedMessages msgs;
            m->voce(QStringLiteral("smp"), 0)->trigger();
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        }
        QCOMPARE(visto, QStringLiteral("prnDich ROSSI SPA 100000000000"));
        QCOMPARE(aperti.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("/qub_2026_prn_[0-9A-F]+\\.pdf$")).match(aperti.first()).hasMatch());
        QVERIFY(qpdfCheck(aperti.first()));
        QCOMPARE(trova(aperti.first(), 1, QStringLiteral("ROSSI")).size(), 1);

        // SA1: a new name typed, not saved; the summary prints it.
        m->voce(QStringLiteral("sms"), 0)->trigger();
        SezAnag *sa1 = nullptr;
        for (QWidget *w : m->formCaricati())
            if (auto *x = qobject_cast<SezAnag *>(w)) sa1 = x;
        QVERIFY(sa1);
        sa1->slt[1]->setValue(Value(QStringLiteral("ROSSI NUOVA SPA")));
        {
            ScriptedMessages msgs;
            emit sa1->tbb[4]->Click();
        }
        QCOMPARE(aperti.size(), 2);
        QVERIFY(qpdfCheck(aperti.last()));
        const QString t = testo(aperti.last(), 1);
        QVERIFY(t.contains(QStringLiteral("SCHEDA RIEPILOGATIVA")));
        QVERIFY(t.contains(QStringLiteral("ROSSI NUOVA SPA")));
        QVERIFY(t.contains(QStringLiteral("RSSMRA80A01H501U")));
        // Only the summary's file is left: it deleted the declaration's.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("qub_2026_prn_*.pdf")}).size(), 1);

        {
            ScriptedMessages msgs;
            for (int i = 0; i < 4; ++i) msgs.answer(vbNo);
            m->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        setModalRunner({});
        setApriFileHook({});
        setProgramFolderOverride(QString());
        setStampaRiepilogo({});
        formCorrente = 0;
    }
};

QTEST_MAIN(TestDialoghi)
#include "tst_dialog.moc"
