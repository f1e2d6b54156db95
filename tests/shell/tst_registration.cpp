// User registration: one Setup row whatever the number of saves, the required fields,
// the message of a database that cannot be written, the previous year's user proposed.
#include <QtTest>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include "slxText.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "comboCom.h"
#include "shellTest.h"
#include "fixture.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "errinfo.h"
#include "registration.h"
#include "Registra.h"
#include "mainForm.h"
#include "Logo.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "sqldb.h"
#include "localeinfo.h"
#include "msgservice.h"
#include "modFunz.h"
#include "slxForm.h"
#include <QLabel>
#include "../controls/battitura.h"

class TestRegistration : public QObject {
    Q_OBJECT

    // Shows a window and waits until it is the active one, so that the focus moves
    // between its fields as the user moves it.
    static bool mostra(QWidget *w) { return shelltest::mostra(w); }
    // "Chiudi" clicked: true once the window has gone.
    static bool chiudi(Registra *r)
    {
        QTest::mouseClick(r->slb[1], Qt::LeftButton);
        return QTest::qWaitFor([r] { return !r->isVisible(); }, 5000);
    }
    // A program started on a database without a user (the registration shown at
    // start-up is left at once by the test runner).
    static void startWithoutUser(const QTemporaryDir &dir)
    {
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path()));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(qub->Utente.isEmpty());
    }

    // The user PRIMA SRL of Rome.
    static DatiUtente prima()
    {
        DatiUtente d;
        d.codFisc = "01234567890";
        d.ragSoc = "PRIMA SRL";
        d.prvIstat = 58;
        d.comIstat = 91;
        return d;
    }

    // A current database without a user and the previous year's of VECCHIA SRL,
    // both named in the settings file.
    static void withPreviousYear(const QTemporaryDir &dir)
    {
        const QString cur = shelltest::makeCurrent(dir.path());
        const QString old = shelltest::makeCurrent(dir.path(), "VECCHIA SRL", "Qub2025.db");
        shelltest::writeIni(dir.path(), cur, old);
    }

    static void fill(Registra *r, const QString &cf, const QString &name)
    {
        shelltest::scrivi(r->slt[0], cf);
        shelltest::scrivi(r->slt[1], name);
        r->selezionaComune(58, 91);
        r->segnaModifica();
    }

private slots:
    void initTestCase()
    {
        shelltest::setUpCase();
    }
    void cleanup()
    {
        shelltest::tearDown();
    }

    void twoSavesLeaveOneRow()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path());
        Connection cn;
        QVERIFY(cn.open(path, false));
        DatiUtente d = prima();
        d.via = "";
        {
            registroUtente r;
            QVERIFY(r.apri(cn));
            QVERIFY(!r.haRiga());
            QVERIFY(r.salva(d));
            d.ragSoc = "SECONDA SRL";
            QVERIFY(r.salva(d));
        }
        {
            registroUtente r;
            QVERIFY(r.apri(cn));
            d.ragSoc = "TERZA SRL";
            QVERIFY(r.salva(d));
        }
        QCOMPARE(cn.scalar("SELECT count(*) FROM Setup").toLong(), 1);
        QCOMPARE(cn.scalar("SELECT ragSoc FROM Setup").toString(), QStringLiteral("TERZA SRL"));
        QVERIFY(cn.scalar("SELECT via FROM Setup").isNull());   // empty text stored as Null
        QCOMPARE(msgs.boxes().size(), 0);
    }

    void readOnlyDatabaseGivesWriteMessage()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path());
        Connection cn;
        QVERIFY(cn.open(path, true));
        registroUtente r;
        QVERIFY(r.apri(cn));
        DatiUtente d = prima();
        QVERIFY(!r.salva(d));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione,\rerrore in aggiornamento della base dati.\r\r"
                                                      "Verificare se si dispone dei permessi di scrittura."));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(!r.haRiga());   // the pending row is discarded
    }

    // A file moved away, or a folder that takes no journal, while the registration is open:
    // said as what happened, not as permissions to check.
    void movedOrUnwritableSaysWhat_data()
    {
        QTest::addColumn<bool>("spostato");
        QTest::addColumn<QString>("parola");
        QTest::newRow("spostato") << true << QStringLiteral("spostato o eliminato");
        QTest::newRow("cartella") << false << QStringLiteral("la cartella");
    }
    void movedOrUnwritableSaysWhat()
    {
        QFETCH(bool, spostato);
        QFETCH(QString, parola);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path());
        Connection cn;
        QVERIFY(cn.open(path, false));
        registroUtente r;
        QVERIFY(r.apri(cn));
        const auto permessi = QFile(dir.path()).permissions();
        if (spostato) QVERIFY(QFile::rename(path, path + QStringLiteral(".altrove")));
        else QVERIFY(QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        DatiUtente d = prima();
        const bool ok = r.salva(d);
        QFile(dir.path()).setPermissions(permessi);
        QVERIFY(!ok);
        QCOMPARE(msgs.boxes().size(), 1);
        const QString t = msgs.boxes()[0].text;
        QVERIFY2(t.startsWith(QStringLiteral("Attenzione,\rerrore in aggiornamento della base dati.\r\r")), qPrintable(t));
        QVERIFY2(t.contains(parola), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("permessi")), qPrintable(t));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
    }

    // "Registra" with a database the program cannot write (its folder or the file itself
    // without write permission for anyone: judged by the bits, the administrator included):
    // the box says why, nothing is stored and the window stays as it was before the click:
    // what was typed shown in fields that take an entry, "Registra" on, "Chiudi" asking
    // ("Annulla" keeps it). Once the file can be written again, "Registra" stores it. A user
    // registered before (the e-mail changed) and a first registration (typed whole). Typed
    // and clicked as the user does; the user read back from Setup.
    void saveRefusedKeepsTheWindowAndIsRetried_data()
    {
        QTest::addColumn<bool>("cartella");   // the folder unwritable, else the file read-only
        QTest::addColumn<bool>("registrato");  // a user registered before
        for (bool cartella : {true, false})
            for (bool registrato : {true, false})
                QTest::addRow("%s, %s", cartella ? "folder unwritable" : "file read-only", registrato ? "e-mail changed" : "first user")
                    << cartella << registrato;
    }
    void saveRefusedKeepsTheWindowAndIsRetried()
    {
        QFETCH(bool, cartella);
        QFETCH(bool, registrato);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path(), registrato ? QStringLiteral("ACME SRL") : QString());
        if (registrato) {
            Connection c;
            QVERIFY(c.open(path, false));
            QVERIFY(c.exec(QStringLiteral("UPDATE Setup SET email = 'utente@prova.it'")));
        }
        shelltest::writeIni(dir.path(), path);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        const auto clic = [](QWidget *w) {
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            QCoreApplication::processEvents();
        };
        const auto digita = [&clic](slxText *t, const QString &testo) {
            clic(t->Testo());
            // Over what the field holds: all of it selected by keyboard.
            QTest::keyClick(t->Testo(), Qt::Key_End);
            QTest::keyClick(t->Testo(), Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(t->Testo(), testo);
            QTest::keyClick(t->Testo(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        };
        // What the window shows: each field's text, whether they take an entry, "Registra".
        const auto stato = [](Registra &r) {
            QStringList s;
            for (slxText *t : r.slt) s << t->Text();
            s << r.cmbCom->Text();
            bool attivi = r.cmbCom->isEnabled();
            for (int i : {0, 1, 3, 4, 5, 6, 7, 8}) attivi = attivi && r.slt[size_t(i)]->isEnabled();
            s << (attivi ? "campi attivi" : "campi spenti") << (r.slb[0]->isEnabled() ? "Registra attivo" : "Registra spento");
            return s.join(QLatin1Char('|'));
        };
        const auto setup = [&path] {
            Connection c;
            if (!c.open(path, true)) return QStringLiteral("(non aperto)");
            return c.scalar("SELECT count(*) || ':' || coalesce(group_concat(codFisc || ' ' || ragSoc || ' ' || comIstat || ' ' || "
                            "coalesce(email, '-'), ';'), '') FROM Setup")
                .toString();
        };
        const QString prima = setup();

        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        if (!registrato) {
            digita(r.slt[0], QStringLiteral("01234567897"));
            digita(r.slt[1], QStringLiteral("PRIMA SRL"));
            clic(r.cmbCom->comboBox()->lineEdit());
            QTest::keyClicks(r.cmbCom->comboBox(), QStringLiteral("l'aq"));
            QTest::keyClick(r.cmbCom->comboBox(), Qt::Key_Tab);
        }
        digita(r.slt[8], QStringLiteral("terzo@prova.it"));
        const QString scritta = stato(r);
        QCOMPARE(scritta, registrato ? QStringLiteral("01234567890|ACME SRL|RM||||||terzo@prova.it|ROMA|campi attivi|Registra attivo")
                                     : QStringLiteral("01234567897|PRIMA SRL|AQ|||67100|||terzo@prova.it|L'AQUILA|campi attivi|Registra attivo"));

        fixture::SenzaScrittura sola(cartella ? dir.path() : path);
        QVERIFY(sola.fatto());
        const qsizetype box = msgs.boxes().size();
        clic(r.slb[0]);   // "Registra"
        QCOMPARE(msgs.boxes().size(), box + 1);
        const QString perche = cartella ? QStringLiteral("Il file %1 non può essere scritto: la cartella %2 non può essere scritta.")
                                              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(dir.path()))
                                        : QStringLiteral("Verificare se si dispone dei permessi di scrittura.");
        QCOMPARE(msgs.boxes().last().text, QStringLiteral("Attenzione,\rerrore in aggiornamento della base dati.\r\r") + perche);
        QCOMPARE(msgs.boxes().last().icon, vbCritical);
        QCOMPARE(msgs.boxes().last().buttons, vbOKOnly);
        QCOMPARE(setup(), prima);   // nothing stored
        // As before the click: what was typed, in fields that take an entry, "Registra" on.
        QCOMPARE(stato(r), scritta);
        QVERIFY(r.isVisible());
        // "Chiudi" asks; "Annulla" keeps the window as it was.
        msgs.answer(vbCancel);
        clic(r.slb[1]);
        QCOMPARE(msgs.boxes().size(), box + 2);
        QCOMPARE(msgs.boxes().last().text, QStringLiteral("Attenzione dati cambiati, vuoi salvarli?"));
        QCOMPARE(msgs.boxes().last().buttons, vbYesNoCancel);
        QVERIFY(r.isVisible());
        QCOMPARE(stato(r), scritta);
        QCOMPARE(setup(), prima);

        // The file writable again: "Registra" stores what was typed.
        sola.rimetti();
        clic(r.slb[0]);
        QCOMPARE(msgs.boxes().size(), box + 2);
        QCOMPARE(setup(), registrato ? QStringLiteral("1:01234567890 ACME SRL 91 terzo@prova.it")
                                     : QStringLiteral("1:01234567897 PRIMA SRL 49 terzo@prova.it"));
        QString salvata = scritta;
        QCOMPARE(stato(r), salvata.replace(QStringLiteral("Registra attivo"), QStringLiteral("Registra spento")));
        QCOMPARE(qub->Utente, registrato ? QStringLiteral("ACME SRL") : QStringLiteral("PRIMA SRL"));
        QCOMPARE(mainForm::instance()->logo()->labUser->text(), qub->Utente);
        // Nothing left to save: "Chiudi" closes without a question.
        clic(r.slb[1]);
        QTRY_VERIFY(!r.isVisible());
        QCOMPARE(msgs.boxes().size(), box + 2);
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("cf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("comune");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "X" << true << "Attenzione, campo Codice fiscale richiesto.";
        QTest::newRow("no name") << "01234567890" << "" << true << "Attenzione, campo Nome o Ragione sociale richiesto.";
        QTest::newRow("no place") << "01234567890" << "X" << false << "Attenzione, campo Comune richiesto.";
    }
    void requiredFields()
    {
        QFETCH(QString, cf);
        QFETCH(QString, name);
        QFETCH(bool, comune);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        Registra r(mainForm::instance());
        shelltest::scrivi(r.slt[0], cf);
        shelltest::scrivi(r.slt[1], name);
        if (comune) r.selezionaComune(58, 91);
        else r.selezionaComune(Value(), Value());
        QVERIFY(r.salvaScheda());   // stays open
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.boxes().last().icon, vbInformation);
        QCOMPARE(db->qubCnn.scalar("SELECT ragSoc FROM Setup").toString(), QStringLiteral("ACME SRL"));
    }

    void registrationFromMenuUpdatesUserAndHome()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QString province, cap;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r) return 0;
            shelltest::scrivi(r->slt[1], "NUOVA & C. SRL");
            shelltest::scrivi(r->slt[5], QString());
            // L'AQUILA chosen by the user: typed in the municipality box, then Tab.
            r->show();
            r->raise();
            r->activateWindow();
            if (!QTest::qWaitFor([r] { return QApplication::activeWindow() == r; })) return 0;
            r->cmbCom->setFocus();
            r->cmbCom->comboBox()->lineEdit()->selectAll();
            QTest::keyClicks(r->cmbCom->comboBox(), "l'aq");
            QTest::keyClick(r->cmbCom->comboBox(), Qt::Key_Tab);
            province = r->slt[2]->Text();
            cap = r->slt[5]->Text();
            shelltest::premi(r->slb[0]);
            shelltest::premi(r->slb[1]);
            return 0;
        });
        mainForm::instance()->voce("smu", 20)->trigger();
        QCOMPARE(province, QStringLiteral("AQ"));
        QCOMPARE(cap, QStringLiteral("67100"));
        QCOMPARE(qub->Utente, QStringLiteral("NUOVA & C. SRL"));
        QCOMPARE(mainForm::instance()->logo()->labUser->text(), QStringLiteral("NUOVA & C. SRL"));
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Setup").toLong(), 1);
        QCOMPARE(db->qubCnn.scalar("SELECT comIstat FROM Setup").toLong(), 49);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(formCorrente, 100);
    }

    void previousYearUserProposedAndImportOffered()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        withPreviousYear(dir);
        int imports = 0;
        bool offered = false, enabled = false;
        QString name;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) {
                offered = !r->chkImport->isHidden();
                enabled = r->slb[0]->isEnabled();
                name = r->slt[1]->Text();
                r->chkImport->setChecked(true);
                msgs.answer(vbYes);   // "Attenzione dati cambiati, vuoi salvarli?"
                shelltest::premi(r->slb[1]);
            } else if (d->windowTitle() == QStringLiteral("Importazione anagrafiche anno precedente")) {
                ++imports;
            }
            return 0;
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(offered);
        QVERIFY(enabled);
        QCOMPARE(name, QStringLiteral("VECCHIA SRL"));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione dati cambiati, vuoi salvarli?"));
        QCOMPARE(imports, 1);
        QCOMPARE(qub->Utente, QStringLiteral("VECCHIA SRL"));
        QVERIFY(mainForm::instance()->voce("sms", 0)->isEnabled());
    }

    // Last year's user whose place the list of municipalities lacks: the proposal is a copy,
    // not this year's row, so the place is none there (the box empty, unmarked), never held
    // into this year's file nor stored as 0/0 without a word: "Registra" says the
    // municipality is required and stores nothing; a municipality typed, the user is stored
    // with its codes.
    void previousYearPlaceTheListLacks_data()
    {
        QTest::addColumn<QString>("luogo");   // what another tool left in last year's Setup
        QTest::newRow("a province of no row") << "prvIstat = 999, comIstat = 7";
        QTest::newRow("a municipality of no row") << "prvIstat = 58, comIstat = 999";
        QTest::newRow("Null beside a code") << "prvIstat = 58, comIstat = NULL";
        QTest::newRow("a text") << "prvIstat = 'abc', comIstat = 7";
    }
    void previousYearPlaceTheListLacks()
    {
        QFETCH(QString, luogo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        withPreviousYear(dir);
        {
            Connection c;
            QVERIFY(c.open(dir.filePath("Qub2025.db"), false));
            QVERIFY(c.exec(QStringLiteral("UPDATE Setup SET ") + luogo));
        }
        bool aperta = false, vuota = false, marcata = true, richiesto = false, salvata = false, chiusa = false;
        int righeDopoIlRifiuto = -1;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r) return 0;
            aperta = true;
            if (!mostra(r)) return 0;
            vuota = r->cmbCom->Value() == 0 && r->cmbCom->Text().isEmpty() && r->cmbCom->senzaComune() && r->slt[2]->Text().isEmpty();
            marcata = r->cmbCom->luogoTenuto() || !r->cmbCom->toolTip().isEmpty();
            QTest::mouseClick(r->slb[0], Qt::LeftButton);   // "Registra"
            richiesto = msgs.boxes().size() == 1 && msgs.lastText() == QStringLiteral("Attenzione, campo Comune richiesto.");
            righeDopoIlRifiuto = int(db->qubCnn.scalar("SELECT count(*) FROM Setup").toLong());
            r->cmbCom->setFocus();
            if (!QTest::qWaitFor([r] { return r->cmbCom->comboBox()->hasFocus(); }, 5000)) return 0;
            QTest::keyClicks(r->cmbCom->comboBox(), "MILANO");
            QTest::keyClick(r->cmbCom->comboBox(), Qt::Key_Tab);
            QTest::mouseClick(r->slb[0], Qt::LeftButton);
            salvata = !r->form()->modified();
            chiusa = chiudi(r);
            return 0;
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(aperta);
        QVERIFY(vuota);
        QVERIFY(!marcata);
        QVERIFY2(richiesto, qPrintable(msgs.lastText()));
        QCOMPARE(righeDopoIlRifiuto, 0);
        QVERIFY(salvata);
        QVERIFY(chiusa);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(db->qubCnn.scalar("SELECT quote(prvIstat) || ' ' || quote(comIstat) FROM Setup").toString(), QStringLiteral("15 146"));
        QCOMPARE(qub->Utente, QStringLiteral("VECCHIA SRL"));
    }

    // Last year's user proposed from a file whose user table lacks a column it copies
    // (dropped by another tool) or holds one declared of another type: one box, titled
    // "Archivio incompleto", names last year's file, the column and its table and the way
    // on; nothing is proposed (every field empty, "Registra" off), and "Chiudi", clicked,
    // closes without a question: no user is stored, never one without the column.
    void previousYearShortOfAColumnProposesNothing_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tipo");   // "": dropped; else declared so
        QTest::addColumn<QString>("manca");
        for (const char *c : {"codFisc", "ragSoc", "prvIstat", "comIstat", "via", "civico", "cap", "prefTel", "telefono", "email"})
            QTest::addRow("%s dropped", c) << QString::fromLatin1(c) << QString()
                                           << QStringLiteral("la colonna %1 della tabella Setup").arg(QLatin1String(c));
        QTest::newRow("email declared INTEGER") << "email" << "INTEGER"
                                                << "la colonna email della tabella Setup di tipo VARCHAR(60) (nel file è dichiarata INTEGER)";
        QTest::newRow("comIstat declared TEXT") << "comIstat" << "TEXT"
                                                << "la colonna comIstat della tabella Setup di tipo INTEGER (nel file è dichiarata TEXT)";
    }
    void previousYearShortOfAColumnProposesNothing()
    {
        QFETCH(QString, colonna);
        QFETCH(QString, tipo);
        QFETCH(QString, manca);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        withPreviousYear(dir);
        const QString old = dir.filePath("Qub2025.db");
        QString perche;
        QVERIFY2(tipo.isEmpty() ? altroStrumento::togliColonna(old, "Setup", colonna, &perche)
                                : altroStrumento::ritipaColonna(old, "Setup", colonna, tipo, &perche),
                 qPrintable(perche));
        bool aperta = false, vuota = true, spento = false, chiusa = false;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r) return 0;
            aperta = true;
            for (slxText *t : r->slt) vuota = vuota && t->Text().isEmpty();
            vuota = vuota && r->cmbCom->Value() == 0;
            spento = !r->slb[0]->isEnabled();
            if (!mostra(r)) return 0;
            chiusa = chiudi(r);
            return 0;
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QVERIFY(aperta);
        QVERIFY(vuota);
        QVERIFY(spento);
        QVERIFY(chiusa);
        QCOMPARE(archivioIncompleto::boxVisti(), QStringList{archivioIncompleto::box(old, {manca})});
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Setup").toLong(), 0);
        QVERIFY(qub->Utente.isEmpty());
    }

    // Yes to the close question with the name missing: the name's own message, the
    // window stays open and nothing is written.
    void closeQuestionYesWithNameMissing()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QStringList captions;
        for (slxLabel *l : r.lbl) captions << l->Caption();
        QCOMPARE(captions, (QStringList{"Codice fiscale:", "Nome o ragione sociale:", "Comune:", "Prov.:", "Via:", "Civico:",
                                        "C.A.P.:", "Prefisso e N° telefonico:", "E-Mail:"}));
        QCOMPARE(r.chkImport->text(), QStringLiteral("Importa anagrafiche anno precedente"));
        QVERIFY(r.chkImport->isHidden());
        QVERIFY(!r.chkImport->isChecked());
        QVERIFY(mostra(&r));
        fill(&r, "01234567890", QString());
        msgs.answer(vbYes);
        shelltest::premi(r.slb[1]);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione dati cambiati, vuoi salvarli?"));
        QCOMPARE(msgs.boxes()[1].text, QStringLiteral("Attenzione, campo Nome o Ragione sociale richiesto."));
        QCOMPARE(msgs.boxes()[1].icon, vbInformation);
        QVERIFY(r.isVisible());
        QVERIFY(!r.Status);
        QCOMPARE(formCorrente, 103);
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Setup").toLong(), 0);
        QVERIFY(qub->Utente.isEmpty());
    }

    void importNotOfferedWithoutSave()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        withPreviousYear(dir);
        int imports = 0;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) {
                r->chkImport->setChecked(true);
                msgs.answer(vbNo);
                shelltest::premi(r->slb[1]);
            } else {
                ++imports;
            }
            return 0;
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(imports, 0);
        QVERIFY(qub->Utente.isEmpty());
    }

    // The fiscal code field takes capitals and digits: small letters typed become capitals.
    void fiscalCodeTypedInLowerCaseBecomesUpperCase()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->setFocus();
        QVERIFY(!r.slb[0]->isEnabled());
        const int before = msgs.boxes().size();
        QTest::keyClicks(r.slt[0]->Testo(), "rssmra80a01h5");
        QTest::keyClicks(r.slt[0]->Testo(), "-");   // not a capital or a digit: refused
        QCOMPARE(r.slt[0]->Text(), QStringLiteral("RSSMRA80A01H5"));
        QTest::keyClicks(r.slt[0]->Testo(), "01u");
        QCOMPARE(r.slt[0]->Text(), QStringLiteral("RSSMRA80A01H501U"));
        // Full, the field stays until the user confirms the code with Tab.
        QCoreApplication::processEvents();
        QVERIFY(r.slt[0]->Testo()->hasFocus());
        QVERIFY(!r.slb[0]->isEnabled());
        QTest::keyClick(r.slt[0]->Testo(), Qt::Key_Tab);
        QVERIFY(r.slt[1]->Testo()->hasFocus());
        QCOMPARE(r.slt[0]->value().toString(), QStringLiteral("RSSMRA80A01H501U"));
        QVERIFY(r.slb[0]->isEnabled());   // a change enables "Registra"
        QCOMPARE(msgs.boxes().size(), before);
    }

    // A code with a wrong check character is asked about every time the field is
    // left until the user confirms it, and the focus stays in the field meanwhile.
    void wrongFiscalCodeAskedUntilConfirmed()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->setFocus();
        const int before = msgs.boxes().size();
        // The 16th character fills the field, which waits for Tab before the check.
        msgs.answer(vbNo);
        QTest::keyClicks(r.slt[0]->Testo(), "RSSMRA80A01H501X");
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), before);
        QTest::keyClick(r.slt[0]->Testo(), Qt::Key_Tab);
        QCOMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digiato?"));
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        QTRY_COMPARE(r.slt[0]->SelText(), QStringLiteral("RSSMRA80A01H501X"));
        // Typed and changed: the window has something to save even before the code
        // is confirmed.
        QVERIFY(r.slb[0]->isEnabled());
        msgs.answer(vbNo);
        QTest::keyClick(r.slt[0]->Testo(), Qt::Key_Tab);
        QCOMPARE(msgs.boxes().size(), before + 2);
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        QTRY_COMPARE(r.slt[0]->SelText(), QStringLiteral("RSSMRA80A01H501X"));
        msgs.answer(vbYes);
        QTest::keyClick(r.slt[0]->Testo(), Qt::Key_Tab);
        QCOMPARE(msgs.boxes().size(), before + 3);
        QTRY_VERIFY(r.slt[1]->Testo()->hasFocus());
        QVERIFY(r.slb[0]->isEnabled());
    }

    // The fiscal code is confirmed with Tab: the keys that follow, however soon, all land
    // in the name field, and the code has been checked and taken in.
    void keysAfterFiscalCodeLandInName_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("codice");
        QTest::newRow("person, at once") << int(battitura::DiSeguito) << "rssmra80a01h501u";
        QTest::newRow("person, loop between keys") << int(battitura::ConCiclo) << "rssmra80a01h501u";
        QTest::newRow("person, keys queued") << int(battitura::InCoda) << "rssmra80a01h501u";
        QTest::newRow("firm, at once") << int(battitura::DiSeguito) << "01234567897";
        QTest::newRow("firm, keys queued") << int(battitura::InCoda) << "01234567897";
    }
    void keysAfterFiscalCodeLandInName()
    {
        QFETCH(int, modo);
        QFETCH(QString, codice);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        const int before = msgs.boxes().size();
        battitura::digita(codice + "\tmario rossi consulenze ambientali", battitura::Modo(modo));
        // Whatever was left to run once the keys were in runs now.
        QCoreApplication::processEvents();
        QCOMPARE(r.slt[1]->Text(), QStringLiteral("MARIO ROSSI CONSULENZE AMBIENTALI"));
        QVERIFY(r.slt[1]->Testo()->hasFocus());
        QVERIFY(r.cmbCom->comboBox()->currentText().isEmpty());
        QCOMPARE(r.slt[0]->value().toString(), codice.toUpper());
        QCOMPARE(msgs.boxes().size(), before);
        QVERIFY(r.slb[0]->isEnabled());
        // The name is taken in as the user goes on.
        battitura::digita(QStringLiteral("\t"), battitura::DiSeguito);
        QCOMPARE(r.slt[1]->value().toString(), QStringLiteral("MARIO ROSSI CONSULENZE AMBIENTALI"));
        QVERIFY(r.cmbCom->comboBox()->hasFocus());
    }

    // A code with a wrong check character, Tab, and the name typed on at once (the keys
    // queued while the question opened; a real box, shown): no key typed before it appeared
    // answers it ("N" would say No, a blank the default "Sì") nor reaches a field; the key
    // pressed after a pause answers. An empty code and a blank typed on: the required
    // message stays up.
    void keysTypedBeforeTheBoxAnswerNothing_data()
    {
        QTest::addColumn<QString>("digitati");
        QTest::addColumn<QString>("risposta");     // pressed after a pause; "" none
        QTest::addColumn<bool>("accolto");
        QTest::addColumn<QString>("rimasta");      // the box still up after the keys
        QTest::newRow("N typed on, No") << "rssmra80a01h501x\tneri luigi" << "n" << false << "";
        QTest::newRow("blank typed on, No") << "rssmra80a01h501x\tverdi luigi snc" << "n" << false << "";
        QTest::newRow("blank typed on, Si") << "rssmra80a01h501x\tverdi luigi snc" << "s" << true << "";
        QTest::newRow("no code, blank typed on") << "\tluigi rossi" << "" << false << "Attenzione, campo Codice fiscale richiesto.";
    }
    void keysTypedBeforeTheBoxAnswerNothing()
    {
        QFETCH(QString, digitati);
        QFETCH(QString, risposta);
        QFETCH(bool, accolto);
        QFETCH(QString, rimasta);
        QTemporaryDir dir;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        QList<battitura::Tratto> tratti{{digitati}};
        if (!risposta.isEmpty()) tratti << battitura::Tratto{risposta, 2000};
        const battitura::Esito e = battitura::accodaConBox(tratti);
        QCoreApplication::processEvents();
        QCOMPARE(e.boxRimasti, rimasta.isEmpty() ? QStringList() : QStringList{rimasta});
        QCOMPARE(r.slt[0]->Text(), digitati.section(QLatin1Char('\t'), 0, 0).toUpper());
        QCOMPARE(r.slt[1]->Text(), QString());
        QCOMPARE(r.slt[0]->value().isNull(), !accolto);
        QTRY_VERIFY((accolto ? r.slt[1] : r.slt[0])->Testo()->hasFocus());
        ScriptedMessages nessuna;
        r.close();
    }

    // A code with a wrong check character is refused by the answer No: the focus stays,
    // the code whole selected, and a correction typed at once is kept as typed, also
    // once the event loop has run.
    void wrongFiscalCodeCorrectedAtOnce_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("at once") << int(battitura::DiSeguito);
        QTest::newRow("loop between keys") << int(battitura::ConCiclo);
        QTest::newRow("keys queued") << int(battitura::InCoda);
    }
    void wrongFiscalCodeCorrectedAtOnce()
    {
        QFETCH(int, modo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        const int before = msgs.boxes().size();
        msgs.answer(vbNo);
        battitura::digita(QStringLiteral("rssmra80a01h501x\t"), battitura::Modo(modo));
        QCOMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digiato?"));
        QVERIFY(r.slt[0]->Testo()->hasFocus());
        QCOMPARE(r.slt[0]->SelText(), QStringLiteral("RSSMRA80A01H501X"));
        QVERIFY(r.slt[0]->value().isNull());
        // End and Backspace sent at once, then the loop runs, then the right character.
        battitura::digita(QStringLiteral("\x1\b"), battitura::DiSeguito);
        QCoreApplication::processEvents();
        QCOMPARE(r.slt[0]->Text(), QStringLiteral("RSSMRA80A01H501"));
        QCOMPARE(r.slt[0]->SelLength(), 0);
        battitura::digita(QStringLiteral("u\tprima srl"), battitura::Modo(modo));
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(r.slt[0]->value().toString(), QStringLiteral("RSSMRA80A01H501U"));
        QVERIFY(r.slt[1]->Testo()->hasFocus());
        QCOMPARE(r.slt[1]->Text(), QStringLiteral("PRIMA SRL"));
    }

    // The close question's Yes checks the code typed where it stands: refused, the focus
    // stays in the field with the code whole selected, and the window stays open.
    void wrongFiscalCodeRefusedByTheCloseQuestion()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->Testo()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        const int before = msgs.boxes().size();
        battitura::digita(QStringLiteral("rssmra80a01h501x"), battitura::DiSeguito);
        msgs.answer(vbYes);   // "Attenzione dati cambiati, vuoi salvarli?"
        msgs.answer(vbNo);    // the wrong code is not confirmed
        QTest::keyClick(r.slt[0]->Testo(), Qt::Key_Escape);
        QTRY_COMPARE(msgs.boxes().size(), before + 2);
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digiato?"));
        QCoreApplication::processEvents();
        QVERIFY(r.isVisible());
        QVERIFY(r.slt[0]->Testo()->hasFocus());
        QCOMPARE(r.slt[0]->SelText(), QStringLiteral("RSSMRA80A01H501X"));
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Setup").toLong(), 0);
    }

    // Opened while the start-up shows the hourglass: the normal pointer while the
    // window is open, the hourglass again when it closes without an import following.
    void pointerDuringRegistration_data()
    {
        QTest::addColumn<bool>("hourglass");
        QTest::newRow("start-up") << true;
        QTest::newRow("menu") << false;
    }
    void pointerDuringRegistration()
    {
        QFETCH(bool, hourglass);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        setClessidra(hourglass);
        {
            Registra r(mainForm::instance());
            QCOMPARE(formCorrente, 103);
            QVERIFY(!QApplication::overrideCursor());
            r.form()->closeFromCode();
            QCOMPARE(formCorrente, 100);
            QCOMPARE(QApplication::overrideCursor() != nullptr, hourglass);
            if (hourglass) QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        setClessidra(false);
    }

    void unknownMunicipalityKeepsTheFocus()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        shelltest::scrivi(r.slt[0], "01234567890");
        shelltest::scrivi(r.slt[1], "ACME SRL");
        r.cmbCom->setFocus();
        QTRY_VERIFY(r.cmbCom->comboBox()->hasFocus());
        const int before = msgs.boxes().size();
        QTest::keyClicks(r.cmbCom->comboBox(), "zzz");
        QTest::keyClick(r.cmbCom->comboBox(), Qt::Key_Tab);
        QCOMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, Comune non trovato!"));
        QCOMPARE(msgs.boxes().last().icon, vbInformation);
        QTRY_VERIFY(r.cmbCom->comboBox()->hasFocus());
        QCOMPARE(r.cmbCom->Value(), 0);
        QVERIFY(r.slt[2]->isEmpty());
        QVERIFY(!r.slb[0]->isEnabled());
        // A known one: province always, postcode because it was empty.
        r.cmbCom->comboBox()->lineEdit()->selectAll();
        QTest::keyClicks(r.cmbCom->comboBox(), "MILANO");
        QTest::keyClick(r.cmbCom->comboBox(), Qt::Key_Tab);
        QCOMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(r.cmbCom->Value(), 15146);
        QCOMPARE(r.slt[2]->Text(), QStringLiteral("MI"));
        QCOMPARE(r.slt[5]->Text(), QStringLiteral("20121"));
        QVERIFY(r.slb[0]->isEnabled());
        // Another municipality: the province follows, the postcode typed stays.
        shelltest::scrivi(r.slt[5], "00100");
        r.cmbCom->setFocus();
        QTRY_VERIFY(r.cmbCom->comboBox()->hasFocus());
        r.cmbCom->comboBox()->lineEdit()->selectAll();
        QTest::keyClicks(r.cmbCom->comboBox(), "ROMA");
        QTest::keyClick(r.cmbCom->comboBox(), Qt::Key_Tab);
        QCOMPARE(r.slt[2]->Text(), QStringLiteral("RM"));
        QCOMPARE(r.slt[5]->Text(), QStringLiteral("00100"));
    }

    // Leaving a required field empty warns once with the field's own message.
    void requiredOnLeaving_data()
    {
        QTest::addColumn<int>("field");   // 0 fiscal code, 1 name, 2 municipality
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << 0 << "Attenzione, campo Codice fiscale richiesto.";
        QTest::newRow("name") << 1 << "Attenzione, campo Nome o Ragione sociale richiesto.";
        QTest::newRow("place") << 2 << "Attenzione, campo Comune richiesto.";
    }
    void requiredOnLeaving()
    {
        QFETCH(int, field);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        if (field > 0) shelltest::scrivi(r.slt[0], "01234567890");
        if (field > 1) shelltest::scrivi(r.slt[1], "ACME SRL");
        QWidget *target = field == 2 ? static_cast<QWidget *>(r.cmbCom->comboBox()) : r.slt[size_t(field)]->Testo();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        const int before = msgs.boxes().size();
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.boxes().last().icon, vbInformation);
        QTRY_VERIFY(target->hasFocus());
        // Once: the second Tab lets the user go on.
        QTest::keyClick(target, Qt::Key_Tab);
        QTRY_VERIFY(!target->hasFocus());
        QCOMPARE(msgs.boxes().size(), before + 1);
    }

    // Enter moves to the next field; Esc closes asking to save what changed.
    void enterMovesOnEscAsksToSave()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        shelltest::scrivi(r.slt[0], "01234567890");
        r.slt[1]->setFocus();
        QTRY_VERIFY(r.slt[1]->Testo()->hasFocus());
        QTest::keyClicks(r.slt[1]->Testo(), "acme srl");
        QTest::keyClick(r.slt[1]->Testo(), Qt::Key_Return);
        QTRY_VERIFY(r.cmbCom->comboBox()->hasFocus());
        QCOMPARE(r.slt[1]->value().toString(), QStringLiteral("ACME SRL"));
        QVERIFY(r.slb[0]->isEnabled());
        const int before = msgs.boxes().size();
        msgs.answer(vbCancel);
        QTest::keyClick(r.cmbCom->comboBox(), Qt::Key_Escape);
        QTRY_COMPARE(msgs.boxes().size(), before + 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione dati cambiati, vuoi salvarli?"));
        QCOMPARE(msgs.boxes().last().style, vbYesNoCancel + vbQuestion);
        QVERIFY(r.isVisible());   // Cancel keeps it open
        msgs.answer(vbNo);
        QTest::keyClick(r.cmbCom->comboBox(), Qt::Key_Escape);
        QTRY_VERIFY(!r.isVisible());
        QCOMPARE(msgs.boxes().size(), before + 2);
        QCOMPARE(db->qubCnn.scalar("SELECT count(*) FROM Setup").toLong(), 0);
    }

    // "Chiudi" does not check the field being left: an empty required field gives no
    // message and the window closes.
    void closeButtonDoesNotValidate()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        startWithoutUser(dir);
        Registra r(mainForm::instance());
        QVERIFY(mostra(&r));
        r.slt[0]->setFocus();
        QTRY_VERIFY(r.slt[0]->Testo()->hasFocus());
        const int before = msgs.boxes().size();
        QTest::mouseClick(r.slb[1], Qt::LeftButton);
        QTRY_VERIFY(!r.isVisible());
        QCOMPARE(msgs.boxes().size(), before);
        QCOMPARE(formCorrente, 100);
    }
};

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
