// qubtool stopped by Ctrl-C or SIGTERM while it writes an output (an export, a printout):
// the process ends as the signal ends it, and the hidden temporary file it was writing
// beside the output goes with it, at once, whatever its age; the earlier file of the
// name stays as it was. The probe (tests/sonde) sends the signal from inside the run, at
// a statement the run executes while the temporary file exists.
#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include "fixture.h"
#include "sqldb.h"
#include "testPaths.h"
#include "fineProcesso.h"

namespace {

// The sender of an export and `quante` whole declarations, each with an SA-AUT sheet.
void dichiarazioni(const QString &db, int quante)
{
    Connection cn;
    QVERIFY(cn.open(db, false));
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono, email) "
                                   "VALUES ('01234567897', 'MITTENTE SRL', 58, 91, 'VIA ROMA', '12', '00118', '06', '1234567', 'a@b.it')")));
    for (int i = 1; i <= quante; ++i) {
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, attIstat, REA, Addetti, Mesi, prvIstat, "
                                       "comIstat, via, civico, cap, slPrvIstat, slComIstat, slVia, saCognome, saNome) VALUES (2025, "
                                       "?, ?, '381100', 123456, 12, 12, 58, 91, 'VIA ROMA', '1', '00118', 58, 91, 'VIA MILANO', "
                                       "'ROSSI', 'MARIO')"),
                        {Value(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'))), Value(QStringLiteral("ROSSI %1").arg(i))}));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SaAut (saID, suEstremi) VALUES (?, 'AUTORIZZAZIONE')"), {Value(cn.lastInsertRowId())}));
    }
}

QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAvanzi : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString db;
    int n_ = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(fixture::programPath(QStringLiteral("qubtool"))));
        QVERIFY(QFileInfo::exists(fixture::programPath(QStringLiteral("libqubsonda.so"))));
        db = fixture::makeDb(tmp.path());
        dichiarazioni(db, 3);
    }

    void fermatoMentreScrive_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("segnale");
        for (const char *c : {"export", "print"})
            for (int s : {SIGINT, SIGTERM, SIGHUP}) QTest::addRow("%s, signal %d", c, s) << c << s;
    }
    void fermatoMentreScrive()
    {
        QFETCH(QString, comando);
        QFETCH(int, segnale);
        const QString cartella = tmp.filePath(QStringLiteral("c%1").arg(++n_));
        QVERIFY(QDir().mkpath(cartella));
        const QString uscita = cartella + (comando == QLatin1String("export") ? "/uscita.000" : "/uscita.pdf");
        {
            QFile f(uscita);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PRIMA");
        }
        QStringList args{comando, QStringLiteral("--db"), db, QStringLiteral("--out"), uscita};
        if (comando == QLatin1String("export")) args << QStringLiteral("--senza-verifica");
        else args << QStringLiteral("--id") << QStringLiteral("1") << QStringLiteral("--what") << QStringLiteral("SA1,SA-AUT");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), fixture::programPath(QStringLiteral("libqubsonda.so")));
        // The export reads the second declaration, the printout its SA-AUT sheets: the
        // temporary file is open and half written.
        env.insert(QStringLiteral("SONDA_SQL"), comando == QLatin1String("export") ? QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?")
                                                                                    : QStringLiteral("SELECT * FROM SaAut WHERE saID = ?"));
        env.insert(QStringLiteral("SONDA_SQL_VOLTA"), comando == QLatin1String("export") ? QStringLiteral("2") : QStringLiteral("1"));
        env.insert(QStringLiteral("SONDA_SQL_QUANDO"), QStringLiteral("prima"));
        env.insert(QStringLiteral("SONDA_SQL_SEGNALE"), QString::number(segnale));
        p.setProcessEnvironment(env);
        p.start(fixture::programPath(QStringLiteral("qubtool")), args);
        QVERIFY(fixture::attendiFine(p));
        // Ended by the signal, not by the run.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QFileInfo(uscita).fileName()});
        QCOMPARE(leggi(uscita), QByteArray("PRIMA"));
    }
};

QTEST_GUILESS_MAIN(TestAvanzi)
#include "tst_avanzi.moc"
