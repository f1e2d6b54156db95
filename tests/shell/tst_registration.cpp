// User registration: one Setup row whatever the number of saves, the required fields,
// the message of a database that cannot be written, the previous year's user proposed.
#include <QtTest>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include "shellTest.h"
#include "fixture.h"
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
#include <QLabel>

class TestRegistration : public QObject {
    Q_OBJECT

    static void fill(Registra *r, const QString &cf, const QString &name)
    {
        r->slt[0]->setText(cf);
        r->slt[1]->setText(name);
        r->selezionaComune(58, 91);
        r->segnaModifica();
    }

private slots:
    void initTestCase()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        setModalRunner([](QDialog *) { return 0; });
    }
    void cleanup() { shelltest::quit(); }

    void twoSavesLeaveOneRow()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path());
        Connection cn;
        QVERIFY(cn.open(path, false));
        DatiUtente d;
        d.codFisc = "01234567890";
        d.ragSoc = "PRIMA SRL";
        d.prvIstat = 58;
        d.comIstat = 91;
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
        DatiUtente d;
        d.codFisc = "01234567890";
        d.ragSoc = "PRIMA SRL";
        d.comIstat = 91;
        d.prvIstat = 58;
        QVERIFY(!r.salva(d));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione,\rerrore in aggiornamento della base dati.\r\r"
                                                      "Verificare se si dispone dei permessi di scrittura."));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(!r.haRiga());   // the pending row is discarded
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
        r.slt[0]->setText(cf);
        r.slt[1]->setText(name);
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
            r->slt[1]->setText("NUOVA & C. SRL");
            r->slt[5]->clear();
            r->cmbCom->setCurrentIndex(r->cmbCom->findData(66 * 1000 + 49));   // L'AQUILA chosen by the user
            province = r->slt[2]->text();
            cap = r->slt[5]->text();
            r->slb[0]->click();
            r->slb[1]->click();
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
        const QString cur = shelltest::makeCurrent(dir.path());
        const QString old = shelltest::makeCurrent(dir.path(), "VECCHIA SRL", "Qub2025.db");
        shelltest::writeIni(dir.path(), cur, old);
        int imports = 0;
        bool offered = false, enabled = false;
        QString name;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) {
                offered = !r->chkImport->isHidden();
                enabled = r->slb[0]->isEnabled();
                name = r->slt[1]->text();
                r->chkImport->setChecked(true);
                msgs.answer(vbYes);   // "Attenzione dati cambiati, vuoi salvarli?"
                r->slb[1]->click();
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

    void importNotOfferedWithoutSave()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path());
        const QString old = shelltest::makeCurrent(dir.path(), "VECCHIA SRL", "Qub2025.db");
        shelltest::writeIni(dir.path(), cur, old);
        int imports = 0;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) {
                r->chkImport->setChecked(true);
                msgs.answer(vbNo);
                r->slb[1]->click();
            } else {
                ++imports;
            }
            return 0;
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(imports, 0);
        QVERIFY(qub->Utente.isEmpty());
    }
};

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
