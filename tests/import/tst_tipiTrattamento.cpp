// A declaration file from another installation whose foreign RT modules of the vehicle,
// RAEE and packaging sheets name their treatment type. data/esteri.000 was written by hand,
// field by field from the file's layout (Windows-1252, CR LF; the declaration 01234567897
// ESTERI SRL of 2025, export id 001260310093000, written on 10/03/2026 at 09:30):
//    1 XX  header: 14 lines, the sender ESTERI SRL in Rome, its check value
//    2 AA  the local unit in Rome
//    3 AB  one AUT, one TRA and the packaging sheet
//    4 IA  the packaging sheet: 5 t delivered to third parties
//    5 IB  150101 received from a public surface, 5 t
//    6 IC  its RT module: VERPACKUNG RECYCLING GMBH, Germany, treatment type 2 (position 232)
//    7 ID  its DR module: ACCIAIERIE ROMANE SPA, 5 t to R4
//    8 RA  TRA sheet of category 21: 4 t delivered, 4 t to recovery of matter
//    9 RB  160214 received, 4 t
//   10 RC  its RT module: ELEKTRO SCHROTT AG, Germany, a company, treatment type 3 (position 239)
//   11 RD  its DR module: 4 t to R4
//   12 VC  AUT sheet: 3 t delivered, to recovery of matter, vehicles registered from 1980
//   13 VD  160104 received, 3 t
//   14 VE  its RT module: AUTOVERWERTUNG MUELLER GMBH, Germany, treatment type 1 (position 236)
//   15 VF  its DR module: 3 t to R4
// The program ships the list of treatment types with its "none" row alone: the file is
// imported as it is, the verification finds no error in it, and the export writes it back
// byte for byte. Over a list that holds the types, a type beyond it is refused as before.
// The seed of the fuzzer's corpus, which names types too, passes the check.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "cacheImportazione.h"
#include "controlloFile.h"
#include "cp1252.h"
#include "expRun.h"
#include "impRun.h"
#include "impTest.h"
#include "testPaths.h"
#include "verificaRun.h"

using namespace importa;
using namespace controllo;

class TestTipiTrattamento : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    int n_ = 0;

    // A copy of the shipped database with the sender of the file's header; `righe91` rows
    // in list 91 (1: as shipped).
    QString destinazione(int righe91 = 1)
    {
        const QString f = tmp.filePath(QStringLiteral("destinazione%1.db").arg(++n_));
        if (!QFile::copy(fixture::shippedDb(), f)) return {};
        QFile(f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Connection c;
        if (!c.open(f, false)
            || !c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, "
                                      "telefono, email) VALUES ('01234567897', 'ESTERI SRL', 58, 91, 'VIA DEL PORTO', '4', "
                                      "'00118', '06', '123456', 'posta@esteri.it')")))
            return {};
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 91")).toLong() != 1) return {};
        for (int n = 2; n <= righe91; ++n)
            if (!c.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (91, ?, NULL, ?)"),
                        {Value(n), Value(QStringLiteral("Tipologia %1").arg(n - 1))}))
                return {};
        return f;
    }

    static QString fileEsteri() { return fixture::testData(QStringLiteral("esteri.000")); }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    // With the list as shipped: checked, imported with the types as read, verified
    // without errors (and so marked exportable), exported back the same bytes.
    void tornaComeLetto()
    {
        const QByteArray dati = it::leggi(fileEsteri());
        QCOMPARE(it::righe(dati).size(), 15);
        const QString db = destinazione();
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        CacheImportazione cache;
        const EsitoVerifica v = verificaFile(cn, fileEsteri(), 2025, cache);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + QLatin1Char('\n') + testoDettaglio(v)));
        QVERIFY(!v.controlloDiverso);
        const EsitoImportazione e = importaFile(cn, fileEsteri(), 2025, &v, {}, &cache);
        QVERIFY2(e.stato == StatoRun::Terminata, qPrintable(e.messaggio));
        QCOMPARE(e.importate, 1);

        // Each RT module of a German firm with the type of its line.
        QCOMPARE(cn.scalar("SELECT group_concat(v, ' ') FROM (SELECT 'IMB:' || rifCod || ':' || nazID || ':' || discDep AS v "
                           "FROM ModImb WHERE tipoMod = 1 UNION ALL SELECT 'RAEE:' || rifCod || ':' || nazID || ':' || Privati "
                           "|| ':' || discDep FROM ModRaee WHERE tipoMod = 1 UNION ALL SELECT 'VEIC:' || rifCod || ':' || nazID "
                           "|| ':' || Privati || ':' || discDep FROM ModVfu WHERE tipoMod = 1)")
                     .toString(),
                 QStringLiteral("IMB:150101:276:2 RAEE:160214:276:0:3 VEIC:160104:276:0:1"));

        // The verification, as the export runs it: no error, the declaration marked.
        QByteArray testo;
        QBuffer buf(&testo);
        QVERIFY(buf.open(QIODevice::WriteOnly));
        {
            verifica::RapportoVerifica rapporto(&buf);
            verifica::ParametriVerifica p;
            p.ambito = {0, 0, false};
            p.aggiorna = true;
            const verifica::RisultatoVerifica r = verifica::eseguiVerifica(cn, rapporto, p);
            QCOMPARE(r.esito, verifica::EsitoVerifica::Completata);
            QCOMPARE(r.contatori.elaborate, 1);
            QCOMPARE(r.contatori.errate, 0);
        }
        QVERIFY2(!testo.contains("ERRORE"), testo.constData());
        QVERIFY(!fromCp1252(testo).contains(QStringLiteral("tipologia di trattamento")));
        QVERIFY(cn.scalar("SELECT saExp FROM SezAnag").toLong() != 0);

        // The marked declaration exported at the file's own time: the file again.
        esporta::RichiestaEsportazione r;
        r.file = tmp.filePath(QStringLiteral("ritorno.000"));
        r.ids = esporta::dichiarazioniDaEsportare(cn, true);
        QCOMPARE(r.ids.size(), 1);
        r.ora = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
        const esporta::EsitoEsportazione x = esporta::esegui(cn, r);
        QVERIFY2(x.stato == esporta::Stato::Completata, qPrintable(x.messaggio));
        const QByteArray ritorno = it::leggi(r.file);
        if (ritorno != dati) {
            const QList<QByteArray> a = it::righe(dati), b = it::righe(ritorno);
            for (int i = 0; i < qMax(a.size(), b.size()); ++i)
                QVERIFY2(a.value(i) == b.value(i), qPrintable(QStringLiteral("riga %1:\n%2\n%3")
                                                                  .arg(i + 1)
                                                                  .arg(QString::fromLatin1(a.value(i)), QString::fromLatin1(b.value(i)))));
        }
        QCOMPARE(ritorno, dati);
    }

    // Once list 91 holds the types, a type beyond it is not one: the file is refused at
    // the first line that carries one, naming its field, and nothing is written. A list
    // that holds every type of the file lets it through.
    void elencoDeiTipi_data()
    {
        QTest::addColumn<int>("righe91");
        QTest::addColumn<int>("riga");       // the line refused, 0 none
        QTest::addColumn<QString>("dettaglio");
        const QString fuori = QStringLiteral(": non è una tipologia di trattamento dell'elenco.");
        QTest::newRow("none and one type") << 2 << 6
                                           << "Record IC, campo n. 20 (posizione 232, tipologia di trattamento): trovato \"2\"" + fuori;
        QTest::newRow("none and two types") << 3 << 10
                                            << "Record RC, campo n. 22 (posizione 239, tipologia di trattamento): trovato \"3\"" + fuori;
        QTest::newRow("none and three types") << 4 << 0 << QString();
    }
    void elencoDeiTipi()
    {
        QFETCH(int, righe91);
        QFETCH(int, riga);
        QFETCH(QString, dettaglio);
        const QString db = destinazione(righe91);
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        CacheImportazione cache;
        const EsitoVerifica v = verificaFile(cn, fileEsteri(), 2025, cache);
        QVERIFY(v.erroreRiferimenti.isEmpty());
        if (riga == 0) {
            QVERIFY2(v.superato, qPrintable(testoDettaglio(v)));
            return;
        }
        QVERIFY(!v.superato);
        QCOMPARE(v.codice, int(CampoNonAmmesso));
        QCOMPARE(v.riga, riga);
        QCOMPARE(testoDettaglio(v), dettaglio);
        const EsitoImportazione e = importaFile(cn, fileEsteri(), 2025, nullptr, {}, &cache);
        QCOMPARE(e.stato, StatoRun::FileRifiutato);
        QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SezAnag").toLong(), 0);
    }

    // The seed of the fuzzer's corpus (its RT modules of each family name a type) passes
    // the check over the program's own database.
    void semeDelFuzzer()
    {
        const QString seme = fixture::sourceDir() + QStringLiteral("/Sources/import/fuzz/corpus/ogniTipo.000");
        QVERIFY(QFile::exists(seme));
        Connection cn;
        QVERIFY(cn.open(fixture::shippedDb(), true));
        CacheImportazione cache;
        const EsitoVerifica v = verificaFile(cn, seme, 2025, cache);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + QLatin1Char('\n') + testoDettaglio(v)));
        QVERIFY(v.dichiarazioni > 0);
    }
};

QTEST_MAIN(TestTipiTrattamento)
#include "tst_tipiTrattamento.moc"
