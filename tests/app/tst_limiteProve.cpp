// Every test program is stopped by its own bound alone: Qt Test's limit of one test function
// (five minutes unless QTEST_FUNCTION_TIMEOUT says otherwise), which a long sweep on a busy
// machine would reach first, is set by each program a minute past the bound ctest gives it,
// and the runs outside ctest (tools/tests-anywhere.sh) read the same bound.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QtTest>
#include "testPaths.h"

class tst_limiteProve : public QObject {
    Q_OBJECT
private slots:
    void ogniProgrammaHaIlSuoLimite()
    {
        QFile elenco(fixture::programDir() + QStringLiteral("/../limiti-prove.txt"));
        QVERIFY2(elenco.open(QIODevice::ReadOnly), qPrintable(elenco.fileName()));
        QHash<QString, qint64> limiti;
        for (const QByteArray &riga : elenco.readAll().split('\n')) {
            const QList<QByteArray> campi = riga.simplified().split(' ');
            if (campi.size() == 2) limiti.insert(QString::fromLatin1(campi[0]), campi[1].toLongLong());
        }
        const QStringList programmi = QDir(fixture::programDir()).entryList({QStringLiteral("*_tst_*")}, QDir::Files | QDir::Executable);
        QVERIFY(programmi.size() > 100);
        for (const QString &p : programmi) {
            QVERIFY2(limiti.contains(p), qPrintable(p + QStringLiteral(" manca da limiti-prove.txt")));
            QVERIFY2(limiti.value(p) >= 300, qPrintable(p));
            QFile f(fixture::programPath(p));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray corpo = f.readAll();
            const QByteArray atteso = QByteArray::number((limiti.value(p) + 60) * 1000);
            QVERIFY2(corpo.contains(QByteArrayLiteral("QTEST_FUNCTION_TIMEOUT\0")) && corpo.contains('\0' + atteso + '\0'),
                     qPrintable(p + QStringLiteral(": il limite di Qt Test non segue il suo (%1 s)").arg(limiti.value(p))));
        }
    }
};

QTEST_GUILESS_MAIN(tst_limiteProve)
#include "tst_limiteProve.moc"
