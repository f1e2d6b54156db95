// A value the export would not write back (a negative or an over-wide quantity, a
// negative province): the import refuses a file that holds it (the field's text is not
// one the layout allows), and a database that holds it gets an error of the
// verification for its declaration, naming the field by its label, so that the
// declaration is not marked exportable; the export refuses it.
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include "cp1252.h"
#include "expRun.h"
#include "impRighe.h"
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"
#include "verificaRun.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

class TestScrivibili : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QList<QByteArray> righe;   // two declarations: AA AB BA BB each, then every record type
    int n_ = 0;

private slots:
    void initTestCase()
    {
        const QString db = it::dbConDueDichiarazioni(tmp.path());
        righe = it::righe(it::esporta(db, tmp.filePath("Qub2025.000")));
        QCOMPARE(righe.size(), 9);
        QVERIFY(righe[3].startsWith("BA") && righe[4].startsWith("BB"));
        righe = it::righe(ir::conOgniTipo(db, tmp.filePath("ogni.000")));
    }

    void valori_data()
    {
        QTest::addColumn<QByteArray>("tipo");     // the first line of this type is changed
        QTest::addColumn<int>("posizione");       // 1-based, in the line
        QTest::addColumn<QByteArray>("valore");
        QTest::addColumn<QString>("memorizzato"); // the same value stored, in the file imported without it
        QTest::addColumn<QStringList>("attese");  // the finding, its title first (its start)
        const QString ba = "---------> Scheda RIF codice: 170504 progressivo: 1";
        const QString quantita = "           una quantità vi ha al massimo 7 cifre intere e nessun segno.";
        QTest::newRow("negative quantity")
            << QByteArray("BA") << 68 << QByteArray("-000123,500")
            << "UPDATE SezRif SET qtaProd = -1235000 WHERE RifID = (SELECT MIN(RifID) FROM SezRif)"
            << QStringList{ba, QString::fromUtf8("           il valore -123,500 del campo \"Rifiuto prodotto nell'Unità Locale\" "
                                                 "non può essere scritto nel file di esportazione:"),
                           quantita};
        QTest::newRow("quantity of eleven digits")
            << QByteArray("BA") << 68 << QByteArray("99999999999")
            << "UPDATE SezRif SET qtaProd = 999999999990000 WHERE RifID = (SELECT MIN(RifID) FROM SezRif)"
            << QStringList{ba, QString::fromUtf8("           il valore 99.999.999.999,000 del campo \"Rifiuto prodotto nell'Unità "
                                                 "Locale\" non può essere scritto nel file di esportazione:"),
                           quantita};
        QTest::newRow("negative RAEE quantity to disposal")
            << QByteArray("RA") << 105 << QByteArray("-000123,500")
            << "UPDATE SezRaee SET qtaSmalt = -1235000 WHERE srID = (SELECT MIN(srID) FROM SezRaee)"
            << QStringList{"---------> Scheda TRA-RAEE categoria: ",
                           QString::fromUtf8("           il valore -123,500 del campo \"Quantità a smaltimento\" non può essere "
                                             "scritto nel file di esportazione:"),
                           quantita};
        QTest::newRow("province -99")
            << QByteArray("BB") << 141 << QByteArray("-99")
            << "UPDATE ModRif SET prvIstat = -99 WHERE mrID = (SELECT MIN(mrID) FROM ModRif)"
            << QStringList{ba + " modulo DR n. 1",
                           QString::fromUtf8("           il valore -99 del campo \"Provincia\" non può essere scritto nel file di "
                                             "esportazione:"),
                           "           il campo vi ha 3 cifre e nessun segno."};
    }
    void valori()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(int, posizione);
        QFETCH(QByteArray, valore);
        QFETCH(QString, memorizzato);
        QFETCH(QStringList, attese);
        QList<QByteArray> r = righe;
        int riga = 1;
        while (riga < r.size() && !r[riga].startsWith(tipo)) ++riga;
        QVERIFY(riga < r.size());
        r[riga].replace(posizione - 1, valore.size(), valore);
        const QString dir = tmp.filePath(QString::number(++n_));
        QDir().mkpath(dir);
        const QString file = dir + "/valori.000";
        QVERIFY(it::scrivi(file, it::unisci(r)));
        // The file: refused at that field, nothing written.
        Connection cn;
        QVERIFY(cn.open(et::makeDb(dir, "Qub2026.db"), false));
        const EsitoVerifica rifiutato = it::verifica(file, {});
        QCOMPARE(rifiutato.codice, int(CampoNonAmmesso));
        QCOMPARE(rifiutato.riga, riga + 1);
        QCOMPARE(rifiutato.difetto.posizione, posizione);
        const EsitoImportazione no = importaFile(cn, file, 2025);
        QCOMPARE(no.stato, StatoRun::FileRifiutato);
        QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SezAnag").toLong(), 0);

        // The file without it imported, the value then stored by hand.
        QVERIFY(it::scrivi(file, it::unisci(righe)));
        const EsitoVerifica v = it::verifica(file, {});
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v)));
        const EsitoImportazione e = importaFile(cn, file, 2025, &v);
        QCOMPARE(e.stato, StatoRun::Terminata);
        QCOMPARE(e.importate, 2);
        int cambiate = 0;
        QVERIFY(cn.exec(memorizzato, {}, &cambiate));
        QCOMPARE(cambiate, 1);

        // The verification: an error of the first declaration, which is not marked.
        QByteArray testo;
        QBuffer buf(&testo);
        QVERIFY(buf.open(QIODevice::WriteOnly));
        verifica::RapportoVerifica rapporto(&buf);
        verifica::ParametriVerifica p;
        p.ambito = {0, 0, true};
        p.aggiorna = true;
        const verifica::RisultatoVerifica esito = verifica::eseguiVerifica(cn, rapporto, p);
        QCOMPARE(esito.esito, verifica::EsitoVerifica::Completata);
        const QStringList report = fromCp1252(testo).split(QStringLiteral("\r\n"));
        const qsizetype i = report.indexOf(attese.at(1)) - 1;   // the title precedes the finding
        QVERIFY2(i > 0, qPrintable(report.join('\n')));
        QVERIFY2(report.at(i).startsWith(attese.first()), qPrintable(report.at(i)));
        QCOMPARE(report.mid(i + 1, attese.size() - 1), attese.mid(1));
        QVERIFY(report.mid(0, i).contains(QStringLiteral("Nome o Ragione sociale: ROSSI SRL")));
        QCOMPARE(cn.scalar("SELECT saExp FROM SezAnag WHERE ragSoc = 'ROSSI SRL'").toLong(), 0);

        // The export of both: refused, naming that declaration alone.
        esporta::RichiestaEsportazione rq;
        rq.file = dir + "/Qub2025.000";
        rq.ids = esporta::dichiarazioniDaEsportare(cn, false);
        const esporta::EsitoEsportazione x = esporta::esegui(cn, rq);
        QCOMPARE(x.stato, esporta::Stato::Errore);
        QVERIFY2(x.messaggio.contains("non può essere scritto nel file di esportazione"), qPrintable(x.messaggio));
        QVERIFY(x.messaggio.contains("(01234567897)"));
        QVERIFY(!x.messaggio.contains("(02345678901)"));
        QVERIFY(!QFileInfo::exists(rq.file));
    }
};

QTEST_MAIN(TestScrivibili)
#include "tst_scrivibili.moc"
