// "Utilità" › "Verifica dati inseriti", "Verifica" with the database held by another program
// (BEGIN EXCLUSIVE): the box tells the file in use, titled "File in uso", in Italian alone,
// with "Riprova" and "Annulla", over the window where the run stood. "Riprova", once the
// file is free, runs the verification from the start: its counters, "Visualizza errori",
// the whole report. "Annulla" brings the window back as it was before "Verifica": its
// choices, "Verifica" and "Annulla", and "Verifica" runs once the file is free. The buttons
// clicked with the mouse; the report read from its file.
#include <QtTest>
#include <QRadioButton>
#include <memory>
#include <sqlite3.h>
#include "domande.h"
#include "appMain.h"
#include "appfolder.h"
#include "cp1252.h"
#include "dbClass.h"
#include "fixture.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "Verifica.h"
#include "verificaTest.h"
#include "verificationInit.h"
#include "../sonde/occupante.h"

namespace {
void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
}

// What the window shows: its title line, the panel shown, the two buttons, the counters.
QString stato(Verifica *f)
{
    QStringList s{f->sll[0]->Caption()};
    s << (!f->sll[1]->isHidden() && f->sll[2]->isHidden() ? "scelte" : !f->sll[2]->isHidden() ? "avanzamento" : "nessun pannello");
    s << (f->slb[0]->isHidden() ? QStringLiteral("-") : f->slb[0]->Caption()) << f->slb[1]->Caption();
    if (!f->sll[2]->isHidden())
        for (int i = 1; i <= 4; ++i) s << f->slt[size_t(i)]->Text();
    if (f->optVer[0]->isChecked() && f->optVer[0]->isEnabled()) s << "tutte";
    return s.join(QLatin1Char('|'));
}
} // namespace

class TestVerificaInUso : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, path;

private slots:
    void initTestCase()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreVerifica();
    }
    void init()
    {
        dir = tmp.path() + "/" + QString::number(QDateTime::currentMSecsSinceEpoch());
        QDir().mkpath(dir);
        path = vt::makeDb(dir);
        vt::Db db(path);
        QVERIFY(db.cn.exec("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567890', 'STUDIO ROSSI', 58, 91)"));
        db.dichiarazione("BIANCHI SRL", "01234567890", {{"attIstat", "XXXXXX"}});
        setProgramFolderOverride(dir);
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        domande::chiudiProgramma(mainForm::instance());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        formCorrente = 0;
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        setProgramFolderOverride(QString());
    }

    void verificaConArchivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void verificaConArchivioInUso()
    {
        QFETCH(int, risposta);
        ScriptedMessages msgs;
        const QString ini = dir + "/qub2026.ini";
        iniWrite(ini, "PATH", "Qub2025", path);
        QCOMPARE(Main({}, dir), -1);
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(path, risposta, [&] { altro.reset(); }, inUso, estranei);
        QString prima, dopo, ancora;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            f->show();
            if (!QTest::qWaitFor([f] { return QApplication::activeWindow() == f; })) return 0;
            // The lock of the other program met at once, not after the program's wait.
            sqlite3_busy_timeout(db->qubCnn.handle(), 0);
            prima = stato(f);
            altro = std::make_unique<Occupante>(path);
            if (!altro->preso()) return 0;
            clic(f->slb[0]);   // "Verifica"
            dopo = stato(f);
            if (risposta == vbCancel) {
                altro.reset();   // the other program closed later
                clic(f->slb[0]);
                ancora = stato(f);
            }
            clic(f->slb[1]);   // "Chiudi"
            return 0;
        });
        mainForm::instance()->voce("smu", 0)->trigger();
        QCOMPARE(inUso, 1);
        QCOMPARE(estranei, QStringList());
        QCOMPARE(prima, QStringLiteral("Verifica delle dichiarazioni inserite|scelte|Verifica|Annulla|tutte"));
        const QString fatta = QStringLiteral("Verifica della/e dichiarazioni terminata|avanzamento|Visualizza errori|Chiudi|1|0|0|1|tutte");
        if (risposta == vbRetry) {
            QCOMPARE(dopo, fatta);
        } else {
            QCOMPARE(dopo, prima);
            QCOMPARE(ancora, fatta);
        }
        QVERIFY(modal->Status);
        QCOMPARE(modal->checkKo, 1);
        QFile rep(dir + "/Qub2026Err.txt");
        QVERIFY(rep.open(QIODevice::ReadOnly));
        const QString report = fromCp1252(rep.readAll());
        QVERIFY2(report.contains(QStringLiteral("Nome o Ragione sociale: BIANCHI SRL\r\n")), qPrintable(report));
        QVERIFY2(!report.contains(QStringLiteral("INCOMPLETA")), qPrintable(report));
        QCOMPARE(formCorrente, 100);
    }
};

QTEST_MAIN(TestVerificaInUso)
#include "tst_verificaInUso.moc"
