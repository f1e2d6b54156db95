// A file of several declarations holding every record type: the rows of each
// declaration, a second import that discards them all, the look-ups read once for
// several runs, and a refused write in any table: the declaration rolled back whole,
// the run ended with the line, the declarations before it kept.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "cacheImportazione.h"
#include "lettore.h"
#include "impRighe.h"
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

namespace {
const QStringList Tabelle = {"SezAnag", "SezRif", "ModRif", "RecRif", "SezInt", "ModInt", "SezImb", "RecImb", "ModImb",
                             "RecModImb", "SezRaee", "RecRaee", "ModRaee", "RecModRaee", "SezVfu", "RecVfu", "ModVfu",
                             "RecModVfu"};

QString conteggi(Connection &cn, const QStringList &tabelle = Tabelle)
{
    QStringList r;
    for (const QString &t : tabelle) r << QStringLiteral("%1:%2").arg(t).arg(ir::conta(cn, "SELECT COUNT(*) FROM " + t));
    return r.join(u'\n');
}
} // namespace

class TestScritture : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QByteArray file;            // two declarations (RIF sheet, DR module) plus every type
    QList<QByteArray> righe;
    int n_ = 0;

    QString dbVuoto()
    {
        const QString d = tmp.filePath(QStringLiteral("db%1").arg(++n_));
        QDir().mkpath(d);
        return et::makeDb(d, QStringLiteral("Qub2025.db"));
    }

    EsitoImportazione importa(Connection &cn, CacheImportazione *cache = nullptr)
    {
        Lettore l;
        l.apriDati(file);
        return importaLettore(cn, l, 2025, {}, cache);
    }

private slots:
    void initTestCase()
    {
        const QString d = tmp.filePath("src");
        QDir().mkpath(d);
        file = ir::conOgniTipo(it::dbConDueDichiarazioni(d), tmp.filePath("src.000"));
        righe = it::righe(file);
        QVERIFY(righe.size() > 100);
        // The file passes the whole-file check.
        Lettore l;
        l.apriDati(file);
        Connection cn;
        QVERIFY(cn.open(it::dbFisso(), true));
        CacheImportazione cache;
        const EsitoVerifica v = verificaLettore(cn, l, 2025, cache);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + " " + testoCodice(v.codice)));
        QCOMPARE(v.dichiarazioni, 2);
    }

    void ogniTipo()
    {
        Connection cn;
        QVERIFY(cn.open(dbVuoto(), false));
        const EsitoImportazione e = importa(cn);
        QCOMPARE(e.stato, StatoRun::Terminata);
        QCOMPARE(e.importate, 2);
        // Each declaration: its RIF sheet with one DR module, and the rows of every type.
        QString atteso = QStringLiteral("SezAnag:2\n") + ir::righePerDichiarazione();
        for (const char *t : {"SezRif:", "ModRif:"}) {
            const int i = atteso.indexOf(QLatin1String(t)) + int(strlen(t));
            const int j = atteso.indexOf(u'\n', i);
            atteso.replace(i, j - i, QString::number(atteso.mid(i, j - i).toInt() + 1));
        }
        QStringList doppio;
        for (const QString &r : atteso.split(u'\n')) {
            const auto p = r.split(u':');
            doppio << (p[0] == QLatin1String("SezAnag") ? r : p[0] + u':' + QString::number(2 * p[1].toInt()));
        }
        QCOMPARE(conteggi(cn), doppio.join(u'\n'));
        // Every module row hangs from a sheet of its own declaration's key chain.
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM ModImb m JOIN SezImb s ON s.siID = m.siID"), 8);
        QCOMPARE(ir::riga(cn, "SELECT COUNT(*), SUM(srTipo = 1) FROM SezRaee"), QStringLiteral("4|2"));
        QCOMPARE(ir::riga(cn, "SELECT GROUP_CONCAT(vfuTipo) FROM (SELECT vfuTipo FROM SezVfu ORDER BY vfuID)"),
                 QStringLiteral("1,2,3,1,2,3"));
        // The materials went to each section's own row.
        QCOMPARE(ir::riga(cn, "SELECT COUNT(*) FROM SezAnag WHERE msQta01 = 10000 AND msUmi01 = 2"), QStringLiteral("2"));
        QCOMPARE(ir::riga(cn, "SELECT COUNT(*) FROM SezRaee WHERE msQta01 = 80000"), QStringLiteral("2"));   // TRA only
        QCOMPARE(ir::riga(cn, "SELECT COUNT(*) FROM SezVfu WHERE msQta01 = 80000"), QStringLiteral("6"));
        QCOMPARE(ir::riga(cn, "SELECT GROUP_CONCAT(msQta09) FROM SezVfu"), QStringLiteral("0,240000,240000,0,240000,240000"));
        // The firms: the RT firm with its address, the carrier with code and name, not the foreign one.
        QCOMPARE(ir::righe(cn, "SELECT codFisc, prvIstat FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|58\n11111111111|N"));

        // A second run discards both declarations and writes nothing.
        const QString prima = conteggi(cn, Tabelle + QStringList{"Ditte"});
        const EsitoImportazione e2 = importa(cn);
        QCOMPARE(e2.stato, StatoRun::Terminata);
        QCOMPARE(e2.importate, 0);
        QCOMPARE(e2.scartate, 2);
        QCOMPARE(conteggi(cn, Tabelle + QStringList{"Ditte"}), prima);
    }

    // The look-ups are read once for all the runs that share them (one window opening).
    void cacheCondivisa()
    {
        CacheImportazione cache;
        Connection a, b;
        QVERIFY(a.open(dbVuoto(), false));
        QVERIFY(b.open(dbVuoto(), false));
        QCOMPARE(importa(a, &cache).importate, 2);
        const int letture = cache.letture();
        QVERIFY(letture >= 2 && letture <= 3);
        QCOMPARE(importa(b, &cache).importate, 2);
        QCOMPARE(cache.letture(), letture);
        QCOMPARE(conteggi(a), conteggi(b));
    }

    void rifiuto_data()
    {
        QTest::addColumn<QString>("trigger");   // when the second declaration is being written
        QTest::addColumn<QString>("tipo");      // the record type of the line reported
        // Each row is one INSERT, refused here on a value a later line of the row gave: the
        // line named is the one that wrote the row last.
        auto ins = [&](const char *t, const char *quando = nullptr) {
            const QString seconda = QStringLiteral("(SELECT COUNT(*) FROM SezAnag) >= %1").arg(qstrcmp(t, "SezAnag") == 0 ? 1 : 2);
            return QStringLiteral("CREATE TRIGGER no BEFORE INSERT ON %1 WHEN %2%3 BEGIN SELECT RAISE(ABORT, 'vietato'); END")
                .arg(QLatin1String(t), seconda, quando ? QStringLiteral(" AND ") + QLatin1String(quando) : QString());
        };
        QTest::newRow("SezRif") << ins("SezRif") << "BA";
        QTest::newRow("ModRif") << ins("ModRif") << "BB";
        QTest::newRow("RecRif") << ins("RecRif") << "BD";
        // The RIF sheet's MG module: its stocks come with the recovery line.
        QTest::newRow("ModRif-MG") << ins("ModRif", "NEW.tipoMod = 4 AND NEW.qtaMod <> 0") << "BE";
        QTest::newRow("SezAnag-MA") << ins("SezAnag", "NEW.msQta01 <> 0") << "MA";
        QTest::newRow("SezInt") << ins("SezInt") << "DA";
        QTest::newRow("ModInt") << ins("ModInt") << "DB";
        // A sheet with materials is written last by its MA line; the CR sheet has none.
        QTest::newRow("SezImb") << ins("SezImb") << "MA";
        QTest::newRow("RecImb") << ins("RecImb") << "IB";
        QTest::newRow("ModImb") << ins("ModImb") << "IC";
        QTest::newRow("RecModImb") << ins("RecModImb") << "ID";
        // The packaging MG module has no stocks: its art. 191 line wrote it last.
        QTest::newRow("ModImb-MG") << ins("ModImb", "NEW.tipoMod = 4 AND NEW.qta191 <> 0") << "IE";
        QTest::newRow("SezImb-MA") << ins("SezImb", "NEW.msQta01 <> 0") << "MA";
        QTest::newRow("SezRaee") << ins("SezRaee") << "MA";
        QTest::newRow("SezRaee-CR") << ins("SezRaee", "NEW.srTipo = 2") << "RA";
        QTest::newRow("RecRaee") << ins("RecRaee") << "RB";
        QTest::newRow("ModRaee") << ins("ModRaee") << "RC";
        QTest::newRow("RecModRaee") << ins("RecModRaee") << "RD";
        QTest::newRow("ModRaee-MG") << ins("ModRaee", "NEW.tipoMod = 4 AND NEW.qtaSmalt <> 0") << "RF";
        QTest::newRow("SezRaee-MA") << ins("SezRaee", "NEW.msQta01 <> 0") << "MA";
        QTest::newRow("SezVfu") << ins("SezVfu") << "MA";
        QTest::newRow("RecVfu") << ins("RecVfu") << "VD";
        QTest::newRow("ModVfu") << ins("ModVfu") << "VE";
        QTest::newRow("RecModVfu") << ins("RecModVfu") << "VF";
        QTest::newRow("SezVfu-MA") << ins("SezVfu", "NEW.msQta01 <> 0") << "MA";
        // A firm refused: the firms register is written like any table.
        QTest::newRow("Ditte") << QStringLiteral("CREATE TRIGGER no BEFORE INSERT ON Ditte WHEN NEW.codFisc = '11111111111' "
                                                 "BEGIN SELECT RAISE(ABORT, 'vietato'); END")
                               << "BB";
    }
    void rifiuto()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, tipo);
        Connection intero;
        QVERIFY(intero.open(dbVuoto(), false));
        QCOMPARE(importa(intero).importate, 2);

        Connection cn;
        QVERIFY(cn.open(dbVuoto(), false));
        QVERIFY2(cn.exec(trigger), qPrintable(cn.lastError().message));
        const EsitoImportazione e = importa(cn);
        QCOMPARE(e.stato, StatoRun::ErroreDb);
        QVERIFY2(e.messaggio.contains(QStringLiteral(": vietato")), qPrintable(e.messaggio));
        QVERIFY(e.messaggio.startsWith(QStringLiteral("Errore di scrittura nella banca dati alla riga n. %1").arg(e.rigaErrore)));
        QVERIFY(e.rigaErrore >= 2 && e.rigaErrore <= righe.size());
        QCOMPARE(QString::fromLatin1(righe[e.rigaErrore - 1].left(2)), tipo);
        // The declarations before it whole, the one being written absent.
        const int dich = tipo == QLatin1String("BB") && trigger.contains("Ditte") ? 0 : 1;
        QCOMPARE(e.importate, dich);
        QStringList attese;
        for (const QString &r : conteggi(intero).split(u'\n')) {
            const auto p = r.split(u':');
            attese << p[0] + u':' + QString::number(p[1].toInt() * dich / 2);
        }
        QCOMPARE(conteggi(cn), attese.join(u'\n'));
        // Never a transaction left open.
        QVERIFY(cn.exec("BEGIN"));
        QVERIFY(cn.exec("ROLLBACK"));
    }
};

QTEST_MAIN(TestScritture)
#include "tst_scritture.moc"
