// The whole-file check on files written by the export: a valid file, then one change
// per fault code, a record of a sheet the file has not opened among them.
#include <QTemporaryDir>
#include <QtTest>
#include "codifica.h"
#include "controlloFile.h"
#include "impRighe.h"
#include "impTest.h"
#include "tracciato.h"
#include "giudice.h"
#include <algorithm>

using namespace lettura;
using namespace controllo;
using Righe = QList<QByteArray>;
using Modifica = std::function<QByteArray(Righe)>;
Q_DECLARE_METATYPE(Modifica)
using ir::Riempi;

class TestVerifica : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QByteArray valido;   // two declarations: AA AB BA BB each
    Righe r;
    int n_ = 0;

    QString file(const QByteArray &dati)
    {
        const QString p = tmp.filePath(QString::number(++n_) + ".000");
        it::scrivi(p, dati);
        return p;
    }
    int indice(const QByteArray &tipo, int quale = 0) const
    {
        for (int i = 1; i < r.size(); ++i)
            if (r[i].startsWith(tipo) && quale-- == 0) return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        const QString db = it::dbConDueDichiarazioni(tmp.path());
        valido = it::esporta(db, tmp.filePath("Qub2025.000"));
        r = it::righe(valido);
        QVERIFY(r.size() >= 9);
        QCOMPARE(indice("AA", 1), 5);   // AA AB BA BB, AA AB BA BB
        QCOMPARE(r[4].left(2), QByteArray("BB"));
    }

    void valido_()
    {
        int ultimo = 0, dich = 0;
        OsservatoreVerifica o;
        o.riga = [&](int n) { ultimo = n; };
        o.dichiarazione = [&](int n) { dich = n; };
        const EsitoVerifica e = it::verifica(file(valido), {}, o);
        QVERIFY(e.aperto);
        QVERIFY(e.superato);
        QVERIFY(!e.controlloDiverso);
        QCOMPARE(e.dichiarazioni, 2);
        QCOMPARE(dich, 2);
        QCOMPARE(ultimo, r.size() - 1);
        QCOMPARE(e.totale, r.size() - 1);
        QCOMPARE(testoEsito(e), QString::fromUtf8("Il file selezionato è un'esportazione QUB."));
        QVERIFY(e.dimensione == valido.size());

        // An altered check value: still passes, with the warning.
        Righe a = r;
        a[0].replace(461, 4, "9999");
        const EsitoVerifica e2 = it::verifica(file(it::unisci(a)), {});
        QVERIFY(e2.superato);
        QVERIFY(e2.controlloDiverso);
        // A later-line failure with an altered value: the failure, the difference known.
        a[indice("BB")][48] = 'X';
        const EsitoVerifica e3 = it::verifica(file(it::unisci(a)), {});
        QVERIFY(!e3.superato);
        QVERIFY(e3.controlloDiverso);
        QVERIFY(e3.testataLetta);

        // An empty line after the total passes; another record version passes.
        a = r;
        a[0].replace(11, 2, "07");
        a[0] = it::ricalcola(a[0]);
        QVERIFY(it::verifica(file(it::unisci(a) + "\r\n"), {}).superato);

        const EsitoVerifica mancante = it::verifica(tmp.filePath("manca.000"), {});
        QVERIFY(!mancante.aperto);
        QCOMPARE(testoEsito(mancante), QString("Errore apertura file."));
    }

    void guasti_data()
    {
        QTest::addColumn<Modifica>("modifica");
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("riga");   // file line; -1: the last line; -2: the last + 1
        auto con = [](std::function<void(Righe &)> f) {
            return Modifica([f](Righe a) { f(a); return it::unisci(a); });
        };
        QTest::newRow("testata-487") << con([](Righe &a) { a[0].chop(1); }) << 1 << 1;
        QTest::newRow("testata-489") << con([](Righe &a) { a[0] += ' '; }) << 1 << 1;
        QTest::newRow("formato") << con([](Righe &a) { a[0].replace(3, 7, "6.03/24"); }) << 2 << 1;
        QTest::newRow("fine-LF") << Modifica([](Righe a) { return it::unisci(a, "\n"); }) << 1 << 1;
        QTest::newRow("tipo-minuscolo") << con([](Righe &a) { a[1][0] = 'a'; a[1][1] = 'a'; }) << 4 << 2;
        QTest::newRow("BB-corto") << con([](Righe &a) { a[4].chop(1); }) << 5 << 5;
        // The short form of AB (72 characters) passes; any other length is refused.
        QTest::newRow("AB-72") << con([](Righe &a) {
            a[2] = a[2].left(72);
            a[6] = a[6].left(72);
        }) << -1 << 0;
        QTest::newRow("AB-73") << con([](Righe &a) { a[2] = a[2].left(73); }) << 5 << 3;
        QTest::newRow("conteggio-sotto") << con([](Righe &a) { a[0] = it::conConteggio(a[0], scrittura::BB, 1); }) << 6 << 9;
        QTest::newRow("anno") << con([](Righe &a) { a[5].replace(3, 4, "2024"); }) << 7 << 6;
        QTest::newRow("BB-rifiuto") << con([](Righe &a) { a[4][51] = '9'; }) << 8 << 5;
        QTest::newRow("primo-non-AA") << con([](Righe &a) {
            a.swapItemsAt(1, 2);
        }) << 8 << 2;
        QTest::newRow("conteggio-sopra") << con([](Righe &a) {
            a[0] = it::conConteggio(a[0], scrittura::BB, 3);
        }) << 9 << -1;
        QTest::newRow("righe-meno") << con([](Righe &a) { a.removeLast(); }) << 0 << -1;
        QTest::newRow("righe-piu") << con([](Righe &a) { a.append(a.last()); }) << 0 << -1;
        QTest::newRow("vuota-prima") << con([](Righe &a) { a.insert(3, QByteArray()); a.removeLast(); }) << 0 << 3;
        QTest::newRow("totale-negativo") << con([](Righe &a) { a[0] = it::conTotale(a[0], -1); }) << 0 << 2;
        // A BB line whose sheet line is gone, an intermediation sheet of the same number
        // and code in its place: keys and counts agree, the waste sheet is missing.
        auto inveceDiBA = [](const QByteArray &ba) {
            return "DA" + ba.mid(2, 51) + "0;0;0;0;0;0;0;0000001,000;1;00000;00000;";
        };
        QTest::newRow("BB-senza-BA") << con([inveceDiBA](Righe &a) {
            a[3] = inveceDiBA(a[3]);
            a[0] = it::conConteggio(it::conConteggio(a[0], scrittura::BA, 1, false), scrittura::DA, 1);
        }) << 10 << 5;
        // The same in the second declaration: the first one's sheet is not its own.
        QTest::newRow("BB-senza-BA-seconda") << con([inveceDiBA](Righe &a) {
            a[7] = inveceDiBA(a[7]);
            a[0] = it::conConteggio(it::conConteggio(a[0], scrittura::BA, 1, false), scrittura::DA, 1);
        }) << 10 << 9;
    }
    void guasti()
    {
        QFETCH(Modifica, modifica);
        QFETCH(int, codice);
        QFETCH(int, riga);
        const QByteArray dati = modifica(r);
        const EsitoVerifica e = it::verifica(file(dati), {});
        if (codice == -1) {
            QVERIFY2(e.superato, qPrintable(testoEsito(e)));
            return;
        }
        const int righe = int(it::righe(dati).size());
        if (riga == -1) riga = righe;
        QVERIFY(!e.superato);
        QCOMPARE(e.codice, codice);
        QCOMPARE(e.riga, riga);
        QCOMPARE(testoEsito(e), QStringLiteral("Il file selezionato NON è un'esportazione QUB (riga n. %1 codice %2)")
                                    .arg(riga).arg(codice));
        QCOMPARE(testoCodice(e.codice).isEmpty(), codice == 0);
        QCOMPARE(e.testataLetta, codice != 1 && codice != 2);
    }

    void testiCodici()
    {
        QCOMPARE(testoCodice(1), QString("Lunghezza primo record XX errata."));
        QCOMPARE(testoCodice(6), QString("Il conteggio del tipo record alla riga supera il valore specificato nel record XX."));
        QCOMPARE(testoCodice(9), QString("Il conteggio dei tipi rec. alla riga non corrisponde al valore specificato nel record XX."));
        QCOMPARE(testoCodice(8), QString("Chiave errata record figlio."));
        QCOMPARE(testoCodice(0), QString());
    }

    // A waste module line right after an intermediation sheet, its key made to match:
    // the run would write it under the wrong sheet, so the check refuses the file.
    void schedaDiAltroTipo()
    {
        Righe a = it::righe(ir::conOgniTipo(it::dbConDueDichiarazioni(tmp.path(), QStringLiteral("ogni.db")), tmp.filePath("ogni.000")));
        QVERIFY(it::verifica(file(it::unisci(a)), {}).superato);
        int da = -1, bb = -1;
        for (int i = 1; i < a.size() && da < 0; ++i)
            if (a[i].startsWith("DA")) da = i;
        for (int i = 1; i < da; ++i)
            if (a[i].startsWith("BB")) bb = i;
        QVERIFY(da > 0 && bb > 0);
        QByteArray estraneo = a[bb];
        estraneo.replace(41, 11, a[da].mid(41, 11));
        a.insert(da + 1, estraneo);
        a[0] = it::conTotale(it::conConteggio(a[0], scrittura::BB, int(std::count_if(a.begin() + 1, a.end(), [](const QByteArray &l) {
                                                 return l.startsWith("BB");
                                             }))),
                             int(a.size()) - 1);
        const EsitoVerifica e = it::verifica(file(it::unisci(a)), {});
        QCOMPARE(e.codice, int(SchedaMancante));
        QCOMPARE(e.riga, da + 2);
        QCOMPARE(testoCodice(e.codice), QString::fromUtf8("Il record alla riga appartiene a una scheda che il file non ha aperto."));
    }

    // Packaging and materials key rules, on the lines of exported declarations: a packaging
    // sheet (IA, a row, an RT module) or materials (of RIF, of IMB with its sheet), whole
    // or with a line left out, repeated or its section changed.
    void chiaviImballaggi_data()
    {
        QTest::addColumn<Riempi>("riempi");            // the rows of the declaration exported
        QTest::addColumn<QList<QByteArray>>("tipi");   // its lines after AA and AB; "MA:XXX" its materials line in section XXX
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("riga");
        const Riempi imballaggi = [](et::Db &d, qint64 sa) {
            const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", et::q(1)}, {"umiTerzi", 2}});
            d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"qta", et::q(2)}, {"umi", 2}});
            d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", 1}, {"codFisc", "01234567897"},
                                {"ragSoc", "ALFA SRL"}, {"prvIstat", 58}, {"comIstat", 91}, {"qtaMod", et::q(1)}, {"umiMod", 2}});
        };
        const Riempi materiali = [](et::Db &d, qint64 sa) {
            d.cn.exec(QStringLiteral("UPDATE SezAnag SET msQta01 = 10000, msUmi01 = 2 WHERE saID = %1").arg(sa));
        };
        const Riempi materialiImb = [](et::Db &d, qint64 sa) {
            d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", et::q(1)}, {"umiTerzi", 2}, {"msQta01", et::q(8)}, {"msUmi01", 2}});
        };
        QTest::newRow("IA-IB") << imballaggi << QList<QByteArray>{"IA", "IB", "IC"} << -1 << 0;
        QTest::newRow("IB-prima") << imballaggi << QList<QByteArray>{"IB"} << 8 << 4;
        QTest::newRow("IA-due") << imballaggi << QList<QByteArray>{"IA", "IA"} << 8 << 5;
        QTest::newRow("MA-RIF") << materiali << QList<QByteArray>{"MA:RIF"} << -1 << 0;
        QTest::newRow("MA-CRR") << materiali << QList<QByteArray>{"MA:CRR"} << 8 << 4;
        QTest::newRow("MA-IMB-senza") << materialiImb << QList<QByteArray>{"MA:IMB"} << 8 << 4;
        QTest::newRow("MA-IMB") << materialiImb << QList<QByteArray>{"IA", "MA:IMB"} << -1 << 0;
    }
    void chiaviImballaggi()
    {
        QFETCH(Riempi, riempi);
        QFETCH(QList<QByteArray>, tipi);
        QFETCH(int, codice);
        QFETCH(int, riga);
        const Righe esportate = ir::esportata(riempi);
        Righe a = esportate.mid(0, 3);
        QCOMPARE(a.last().left(2), QByteArray("AB"));
        for (const QByteArray &t : tipi) {
            const int i = ir::indice(esportate, t.left(2));
            QVERIFY2(i > 0, t.constData());
            QByteArray l = esportate[i];
            if (t.size() > 3) l.replace(41, 3, t.mid(3));
            // A second sheet line: another quantity (its first field), as a second sheet has.
            if (a.contains(l)) l.replace(41, 11, "0000009,000");
            a << l;
        }
        const EsitoVerifica e = it::verifica(file(ir::conTestata(a)), {});
        if (codice < 0) {
            QCOMPARE(a.size(), esportate.size());
            QVERIFY2(e.superato, qPrintable(testoEsito(e) + " " + testoDettaglio(e)));
        } else {
            QCOMPARE(e.codice, codice);
            QCOMPARE(e.riga, riga);
        }
    }
};

QTEST_MAIN(TestVerifica)
#include "tst_verifica.moc"
