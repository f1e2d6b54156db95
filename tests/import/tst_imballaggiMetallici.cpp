// Metal packaging declared as produced waste, along the whole road with the shipped
// list 31: the sheet shows "150104-A" and "150104-C" under positions 3 and 4 and stores
// them as 150104 with the aluminium flag; the export writes them as IB lines "P1" and
// "PP" with the flag; the import reads them back to the same rows, which the sheet
// places again on their faces; export, import, export gives the same bytes.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "fixture.h"
#include "imbCore.h"
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

namespace {
// The fixture database with the shipped list 31 in place of its own.
QString dbConLista31(const QString &dir)
{
    const QString path = et::makeDb(dir, QStringLiteral("Qub2025.db"));
    Connection cn;
    if (!cn.open(path, false)) qFatal("open");
    if (!cn.exec(QStringLiteral("DELETE FROM Codici WHERE codType = 31"))
        || !cn.exec(QStringLiteral("ATTACH DATABASE ? AS spedito"), {Value(fixture::shippedDb())})
        || !cn.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) "
                                   "SELECT codType, codNumb, codAlfa, codDesc FROM spedito.Codici WHERE codType = 31 ORDER BY codNumb"))
        || !cn.exec(QStringLiteral("DETACH DATABASE spedito")))
        qFatal("list 31: %s", qPrintable(cn.lastError().message));
    return path;
}

QList<imb::RigaImb> memorizzate(Connection &cn, qint64 siID)
{
    QList<imb::RigaImb> r;
    if (!imb::leggiRecImb(cn, siID, r)) qWarning("leggiRecImb");
    return r;
}

imb::Riga *cella(imb::Griglie &gr, int gruppo, const QString &codice)
{
    for (imb::Riga &r : gr.righe[imb::grigliaDi(gruppo)])
        if (r.gruppo == gruppo && r.codice == codice && r.memorizzabile()) return &r;
    return nullptr;
}
} // namespace

class TestImballaggiMetallici : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void tuttaLaStrada()
    {
        QDir().mkpath(tmp.filePath("a"));
        QDir().mkpath(tmp.filePath("b"));
        const QString db1 = dbConLista31(tmp.filePath("a"));
        qint64 siID = 0;
        {
            et::Db d(db1);
            const qint64 sa = d.dichiarazione("RSSMRA80A01H501U", "ROSSI SPA");
            QList<imb::VoceCodici> voci;
            QVERIFY(imb::leggiCodici(d.cn, voci));
            imb::Griglie gr = imb::costruisciGruppi(voci);
            // The faces of 150104 in the produced groups, aluminium first.
            for (int g : {3, 4}) {
                QStringList codici;
                for (const imb::Riga &r : gr.righe[1])
                    if (r.gruppo == g && r.memorizzabile()) codici << r.codice;
                QCOMPARE(codici, (QStringList{"150104-A", "150104-C"}));
            }
            QCOMPARE(cella(gr, 3, "150104-A")->descrizione, QStringLiteral("imballaggi metallici - alluminio"));
            cella(gr, 3, "150104-A")->qta = Currency::fromRaw(15000);   // 1.5 t
            cella(gr, 3, "150104-A")->umi = 2;
            cella(gr, 3, "150104-C")->qta = Currency::fromInt(2);
            cella(gr, 4, "150104-A")->qta = Currency::fromInt(3);
            DbError err;
            QVERIFY2(imb::salva(d.cn, int(sa), siID, {{"qtaTerzi", Value(Currency::fromInt(1))}, {"umiTerzi", 1}}, gr, {}, &err),
                     qPrintable(err.message));
            const QList<imb::RigaImb> r = memorizzate(d.cn, siID);
            QCOMPARE(r.size(), 3);
            QList<QList<int>> chiavi;
            for (const imb::RigaImb &x : r) {
                QCOMPARE(x.rifCod, QStringLiteral("150104"));
                chiavi << QList<int>{x.posizione, x.allAcc};
            }
            QCOMPARE(chiavi, (QList<QList<int>>{{3, 1}, {3, 0}, {4, 1}}));
        }

        const QByteArray file1 = it::esporta(db1, tmp.filePath("a/Qub2025.000"));
        QVERIFY(!file1.isEmpty());
        QStringList ib;
        for (const QByteArray &l : it::righe(file1))
            if (l.startsWith("IB;")) ib << QString::fromLatin1(l.mid(41));
        QCOMPARE(ib, (QStringList{"150104;1;P1;0000001,500;2;", "150104;0;P1;0000002,000;1;", "150104;1;PP;0000003,000;1;"}));

        const EsitoVerifica v = it::verifica(tmp.filePath("a/Qub2025.000"), {});
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v)));
        const QString db2 = et::makeDb(tmp.filePath("b"), QStringLiteral("Qub2025.db"));
        {
            Connection cn;
            QVERIFY(cn.open(db2, false));
            const EsitoImportazione e = importaFile(cn, tmp.filePath("a/Qub2025.000"), 2025, &v);
            QCOMPARE(e.importate, 1);
            const qint64 nuovo = cn.scalar(QStringLiteral("SELECT siID FROM SezImb")).toLong();
            const QList<imb::RigaImb> r = memorizzate(cn, nuovo);
            QCOMPARE(r.size(), 3);
            // A stored 150104 of group 3 with the flag fills the row "150104-A".
            QList<imb::VoceCodici> voci;
            Connection lista;
            QVERIFY(lista.open(db1, true));
            QVERIFY(imb::leggiCodici(lista, voci));
            imb::Griglie gr = imb::costruisciGruppi(voci);
            imb::colloca(gr, r);
            QCOMPARE(cella(gr, 3, "150104-A")->qta, Currency::fromRaw(15000));
            QCOMPARE(cella(gr, 3, "150104-A")->umi, 2);
            QCOMPARE(cella(gr, 3, "150104-C")->qta, Currency::fromInt(2));
            QCOMPARE(cella(gr, 4, "150104-A")->qta, Currency::fromInt(3));
            QCOMPARE(cella(gr, 4, "150104-C")->qta, Currency());
        }
        const QByteArray file2 = it::esporta(db2, tmp.filePath("b/Qub2025.000"));
        QCOMPARE(file2, file1);
    }
};

QTEST_MAIN(TestImballaggiMetallici)
#include "tst_imballaggiMetallici.moc"
