// "Elimina" of the list of exports the same way: "Riprova" deletes the row once the file is
// free, "Annulla" keeps it in the list and in expTab.
//
// The export window's "Estrai" with the database held by another program: writing it before
// the run lists the declarations, writing it when the run logs itself, reading it when the run
// commits. The run exports nothing and the box tells the file in use with "Riprova" and
// "Annulla". "Riprova", once the file is free, exports the declarations the verification
// marked to the file chosen: the file written, the log row in expTab, the declaration marked
// with its id, no second verification. "Annulla" leaves the outcome beside "Estrai", on and
// focused, which exports them once the file is free, again without a verification.
#include <QtTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>
#include "Verifica.h"
#include "appMain.h"
#include "appfolder.h"
#include "dbClass.h"
#include "expForm.h"
#include "expList.h"
#include "expTest.h"
#include "exportInit.h"
#include "fileSicuri.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "slxButton.h"
#include "verificationInit.h"
#include <sqlite3.h>
#include "../sonde/occupante.h"

class TestEsportaInUso : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreVerifica();
        registraFinestreEsportazione();
    }
    void cleanup() { MsgService::setAnswerHook({}); }

    void estraiConArchivioInUso_data()
    {
        QTest::addColumn<int>("come");   // 0 written from before, 1 written at the log, 2 read at the commit
        QTest::addColumn<int>("risposta");
        QTest::newRow("written from before, Riprova") << 0 << int(vbRetry);
        QTest::newRow("written from before, Annulla") << 0 << int(vbCancel);
        QTest::newRow("written at the log, Riprova") << 1 << int(vbRetry);
        QTest::newRow("written at the log, Annulla") << 1 << int(vbCancel);
        QTest::newRow("read at the commit, Riprova") << 2 << int(vbRetry);
        QTest::newRow("read at the commit, Annulla") << 2 << int(vbCancel);
    }
    void estraiConArchivioInUso()
    {
        QFETCH(int, come);
        QFETCH(int, risposta);
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        const QString path = et::makeDb(dir, QStringLiteral("Qub2025.db"));
        QVERIFY(!path.isEmpty());
        const qint64 sa = [&] {
            et::Db d(path);
            const qint64 id = d.dichiarazione("01234567897", "ROSSI SRL");
            const qint64 rif = d.insert("SezRif", {{"saID", id}, {"rifCod", "170504"}, {"sfSolidoNP", -1},
                                                   {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
            d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"codFisc", "01234567897"},
                                {"ragSoc", "VERDI SRL"}, {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA APPIA"}});
            return id;
        }();
        Verifica::setRitardoAvvio(1);
        setProgramFolderOverride(dir);
        iniWrite(dir + "/qub2026.ini", "PATH", "Qub2025", path);
        struct Fine {
            ~Fine()
            {
                et::chiudiProgramma();
                modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {});
            }
        } fine;
        QCOMPARE(Main({}, dir), -1);
        QVERIFY(mainForm::instance());
        sqlite3_busy_timeout(db->qubCnn.handle(), 0);   // the lock found taken at once, not after the wait
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [&](modalClass &mc) {
            mc.Status = true;
            mc.Key = Value(sa);
            mc.Codice = Value("01234567897");
            mc.ragioneSociale = Value("ROSSI SRL");
        });
        ScriptedMessages msgs;
        const QString file = dir + "/Esportazioni/Qub2025.000";

        // The other program, and its end.
        std::unique_ptr<Occupante> scrive;
        Connection altro;
        const auto prendi = [&] {
            if (come == 0) {
                scrive = std::make_unique<Occupante>(path);
                return scrive->preso();
            }
            return altro.open(path, come == 2)
                   && (come == 1 ? altro.exec("BEGIN IMMEDIATE")
                                 : altro.exec("BEGIN") && !altro.scalar("SELECT count(*) FROM SezAnag").isNull());
        };
        const auto libera = [&] {
            scrive.reset();
            altro.close();
        };
        int inUso = 0;
        QStringList estranei;
        bool fileDurante = true;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (!(b.title.startsWith(QStringLiteral("Estrazione delle dichiarazioni (")) && b.buttons == vbRetryCancel
                  && b.defaultButton == vbDefaultButton2 && b.icon == vbCritical
                  && b.text.startsWith(fileSicuri::messaggioFileInUso(path) + QStringLiteral("\rSQLite: ")))) {
                estranei << b.title + QStringLiteral(": ") + b.text;
                return 0;
            }
            ++inUso;
            fileDurante = QFile::exists(file);
            if (risposta == vbRetry) libera();
            return risposta;
        });

        int verifiche = 0;
        bool aperta = false, preso = false, estraiDopo = false, fuocoDopo = false;
        QString esito, primo;
        setModalRunner([&](QDialog *dlg) {
            if (auto *v = qobject_cast<Verifica *>(dlg)) {
                ++verifiche;
                (void)QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 10000);
                return 0;
            }
            auto *f = qobject_cast<expForm *>(dlg);
            if (!f) return 0;
            aperta = true;
            f->show();
            if (!QTest::qWaitForWindowExposed(f)) return 0;
            QTest::mouseClick(f->slb[2], Qt::LeftButton);   // "Lista"
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Procedi"
            if (!f->slb[4]->isEnabled()) return 0;
            preso = prendi();
            if (!preso) return 0;
            msgs.fileName(file);
            QTest::mouseClick(f->slb[4], Qt::LeftButton);   // "Estrai"
            if (risposta == vbCancel) {
                primo = f->labStatus->text();
                estraiDopo = f->slb[4]->isEnabled();
                fuocoDopo = f->slb[4]->hasFocus();
                libera();                                   // the other program closed later
                msgs.fileName(file);
                QTest::mouseClick(f->slb[4], Qt::LeftButton);
            }
            esito = f->labStatus->text();
            f->hide();
            return 0;
        });
        mainForm::instance()->voce("sme", 2)->trigger();
        QVERIFY(aperta);
        QVERIFY(preso);
        QCOMPARE(inUso, 1);
        QCOMPARE(estranei, QStringList());
        QVERIFY(!fileDurante);
        QCOMPARE(verifiche, 1);
        if (risposta == vbCancel) {
            QVERIFY2(primo.startsWith(QStringLiteral("Esportazione non eseguita: ") + fileSicuri::messaggioFileInUso(path)),
                     qPrintable(primo));
            QVERIFY(estraiDopo);
            QVERIFY(fuocoDopo);
        }
        QCOMPARE(esito, QStringLiteral("Esportazione terminata. Le dichiarazioni sono state esportate nel file:\n") +
                            QDir::toNativeSeparators(file));
        QVERIFY(QFile::exists(file));
        QVERIFY(et::controllaFile([&] {
                    QFile f(file);
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                }()).isEmpty());
        et::Db d(path);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 1);
        QCOMPARE(d.cn.scalar("SELECT expSaID FROM expTab").toLong(), sa);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag").toLong(), d.cn.scalar("SELECT expID FROM expTab").toLong());
    }

    void eliminaConArchivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void eliminaConArchivioInUso()
    {
        QFETCH(int, risposta);
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        const QString path = et::makeDb(dir, QStringLiteral("Qub2025.db"));
        {
            et::Db d(path);
            d.insert("expTab", {{"expData", QDateTime(QDate(2026, 3, 7), QTime(14, 5))}, {"expProv", 58}, {"expDic", 3}});
        }
        setProgramFolderOverride(dir);
        iniWrite(dir + "/qub2026.ini", "PATH", "Qub2025", path);
        struct Fine {
            ~Fine() { et::chiudiProgramma(); }
        } fine;
        QCOMPARE(Main({}, dir), -1);
        sqlite3_busy_timeout(db->qubCnn.handle(), 0);   // the lock found taken at once, not after the wait
        ScriptedMessages msgs;
        mainForm::instance()->voce("sme", 0)->trigger();
        expList *l = nullptr;
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *e = qobject_cast<expList *>(w)) l = e;
        QVERIFY(l);
        QTRY_VERIFY(l->isVisible());
        QCOMPARE(l->lv->topLevelItemCount(), 1);
        auto altro = std::make_unique<Occupante>(path);
        QVERIFY(altro->preso());
        QStringList risposte;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (b.text.startsWith(QStringLiteral("Elimino l'esportazione selezionata"))) {
                risposte << QStringLiteral("Sì");
                return int(vbYes);
            }
            if (b.title.startsWith(QStringLiteral("Informazioni sulle esportazioni effettuate (")) && b.buttons == vbRetryCancel
                && b.defaultButton == vbDefaultButton2
                && b.text.startsWith(fileSicuri::messaggioFileInUso(path) + QStringLiteral("\rSQLite: "))) {
                risposte << QStringLiteral("in uso");
                if (risposta == vbRetry) altro.reset();
                return risposta;
            }
            risposte << b.title + QStringLiteral(": ") + b.text;
            return 0;
        });
        QTest::mouseClick(l->slb[0], Qt::LeftButton);   // "Elimina"
        QCOMPARE(risposte, (QStringList{"Sì", "in uso"}));
        altro.reset();
        et::Db d(path);
        const int resta = risposta == vbRetry ? 0 : 1;
        QCOMPARE(l->lv->topLevelItemCount(), resta);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), resta);
        QCOMPARE(l->slb[0]->isEnabled(), resta == 1);
    }
};

QTEST_MAIN(TestEsportaInUso)
#include "tst_esportaInUso.moc"
