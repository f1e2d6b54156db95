// A printout of the built qubtool killed at any moment leaves the earlier file or a
// complete one, and the temporary file of a killed job goes with the next job.
#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include "fixture.h"
#include "uscite.h"
#include "fineProcesso.h"

using namespace uscite;

class TestStampaUccisa : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, lungo;
    int grande = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(qubtoolPath()));
        dir = tmp.path();
        lungo = fixture::makeDb(dir, "lungo.db");
        grande = dichiarazione(lungo, 3000);
        QVERIFY(grande > 0);
    }

    // A printout killed at each moment of a long job: at the opening of the database,
    // with a quarter, half or all of its file written but not yet named, right after the
    // file takes its name. The target is the earlier file up to the rename and the
    // complete new one after it; the temporary file of a killed job goes with the next
    // job. The probe of tests/sonde kills the process (SIGKILL) at each of those calls,
    // whatever the machine's speed.
    void stampaUccisa()
    {
        const QString cartella = dir + "/stampe";
        QDir().mkpath(cartella);
        const QString pdf = cartella + "/dichiarazione.pdf";
        const QStringList args{"print", "--db", lungo, "--id", QString::number(grande), "--out", pdf};
        const Esito primo = qubtool(args);
        QVERIFY2(primo.rc == 0, qPrintable(primo.err));
        QVERIFY(qpdfBuono(pdf));
        const qint64 intero = QFileInfo(pdf).size();
        const QString uccidi = QString::number(SIGKILL);
        auto scritti = [&](qint64 byte) {
            return QList<QPair<QString, QString>>{{"SONDA_SCRITTURA", ".~qub-"},
                                                  {"SONDA_SCRITTURA_BYTE", QString::number(byte)},
                                                  {"SONDA_SCRITTURA_SEGNALE", uccidi}};
        };
        const struct {
            const char *nome;
            QList<QPair<QString, QString>> sonda;
            bool scritto, rinominato;
        } punti[] = {
            {"at the opening of the database",
             {{"SONDA_SQL", "SELECT"}, {"SONDA_SQL_VOLTA", "1"}, {"SONDA_SQL_QUANDO", "prima"}, {"SONDA_SQL_SEGNALE", uccidi}},
             false, false},
            {"a quarter written", scritti(intero / 4), true, false},
            {"half written", scritti(intero / 2), true, false},
            {"all written, not yet named", scritti(intero), true, false},
            {"right after the rename", {{"SONDA_RINOMINA", pdf}, {"SONDA_RINOMINA_SEGNALE", uccidi}}, false, true},
        };
        for (const auto &punto : punti) {
            const QByteArray precedente = leggi(pdf);
            QProcess p;
            QProcessEnvironment env = ambiente();
            env.insert("LD_PRELOAD", fixture::programPath(QStringLiteral("libqubsonda.so")));
            for (const auto &[nome, valore] : punto.sonda) env.insert(nome, valore);
            p.setProcessEnvironment(env);
            p.start(qubtoolPath(), args);
            QVERIFY(p.waitForStarted());
            QVERIFY(fixture::attendiFine(p));
            // Killed there, not ended by itself.
            QVERIFY2(p.exitStatus() == QProcess::CrashExit && p.exitCode() == SIGKILL,
                     qPrintable(QStringLiteral("%1: exit %2 %3").arg(punto.nome).arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()))));
            if (punto.rinominato) {
                QVERIFY2(qpdfBuono(pdf), punto.nome);
            } else {
                QVERIFY2(leggi(pdf) == precedente, punto.nome);
            }
            // The killed job's temporary file is there, beside the target.
            if (punto.scritto) QVERIFY2(!QDir(cartella).entryList({".~qub-*"}, QDir::Files | QDir::Hidden).isEmpty(), punto.nome);
        }
        // The temporary files the killed jobs left, as a while after they died (a file of
        // the last second may be a job's still running, which no job removes).
        const QFileInfoList avanzi = QDir(cartella).entryInfoList({".~qub-*"}, QDir::Files | QDir::Hidden);
        for (const QFileInfo &fi : avanzi) {
            QFile f(fi.absoluteFilePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        }
        const Esito ultimo = qubtool(args);
        QVERIFY2(ultimo.rc == 0, qPrintable(ultimo.err));
        QVERIFY(qpdfBuono(pdf));
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"dichiarazione.pdf"});
    }
};

QTEST_MAIN(TestStampaUccisa)
#include "tst_stampaUccisa.moc"
