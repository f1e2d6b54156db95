// A declaration file that this program did not write: data/manuale.000 was written by hand,
// field by field from the file's layout, as another program (or last year's) writes it. It
// holds what the import reads or translates rather than keeps as written. The checks here:
// the whole-file check passes it, the import stores what it translates, the export writes it
// back equal through the normal forms (and unequal byte by byte where it translates), a
// second import discards it, and the same file with one field changed is still refused.
//
// The file (Windows-1252, CR LF; every line of the declaration 01234567897 MANUALE SRL of
// 2025, export id 001250310093000):
//   1 XX  header: 21 lines, the count of each record type; the sender MANUALE SRL in Rome;
//         check value 0000 (another program's: the check warns, nothing more)
//   2 AA  local unit in 090 001 (Aggius before the Sardinian renumbering: today 113 001,
//         C.A.P. 07020) with C.A.P. 07020; registered office in 090 003 (Alghero, today
//         112 001, C.A.P. 07041) with C.A.P. 07040, which the import replaces
//   3 AB  the short form of 72 characters: the counts up to the authorisations (1 RIF,
//         1 INT, 1 AUT, 0 ROT, 0 FRA, 01 TRA, 01 CR, 1 packaging, 00 authorisations)
//   4 BA  RIF sheet 1, 170504, one RT and one RE module
//   5 BB  its RT module: TERRE SARDE SRL in 090 004 (Anela, today 112 002, 07010)
//   6 BC  its RE module: waste from 090 006 (Arzachena, today 113 004), activity 2
//   7 DA  INT sheet 1, 170405, one UO and one UD module
//   8 DB  UO: ROTTAMI GALLURA SRL in 090 009 (Berchidda, today 113 006; the line has no
//         C.A.P.: the import stores the successor's, 07022), country blank
//   9 DB  UD: ACCIAIERIE ROMANE SPA in Rome, country "ITALIA" (Italy: the export writes blanks)
//  10 IA  the packaging sheet, one RT module
//  11 IB  150101 of quantity 0 with position "PP", before the RT module of public surface
//         of its code (the export writes "RC" there)
//  12 IC  that RT module (origin group 1), country "Italia"
//  13 IB  150102 "P1", 120 kg
//  14 RA  TRA sheet of category 21, one RT module
//  15 RB  160214, 5 t, position blank (read as "DR")
//  16 RB  160216 of quantity 0 with class "PP", before its RT module (the code list gives
//         160216 the class "PR", which the export writes)
//  17 RC  that RT module: RICICLO SARDEGNA SRL in 090 002 (today 113 003, 07020)
//  18 RA  CR sheet of category 21
//  19 RB  200135, 2 t, position "DR" (the export writes a CR row's position blank)
//  20 VC  AUT sheet, one RT module
//  21 VD  160104 of quantity 0 with origin "PP", before its RT module (the code list gives
//         160104 the class "RT", which the export writes)
//  22 VE  that RT module: AUTODEMOLIZIONI PAVESI SRL in 018 082 (Lirio, merged into
//         Montalto Pavese 018 094, 27040)
// The places and classes are real rows of the shipped reference lists, so the destination is
// a copy of the database the build makes (with a sender, which the export needs).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include "comChanged.h"
#include "codifica.h"
#include "expRun.h"
#include "cacheImportazione.h"
#include "impRighe.h"
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"
#include "testPaths.h"
#include "tracciato.h"
#include "formaNormale.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

namespace {

constexpr int Righe = 21;   // record lines after the header

// The normal form of a file's lines.
QList<QByteArray> normale(const QList<QByteArray> &righe, const comChanged *comuni)
{
    QList<QByteArray> n;
    for (const tracciato::RigaNormale &r : tracciato::formaNormale(righe, comuni)) n << r.testo;
    return n;
}

// The index in `righe` of the `quale`-th line (from 0) of record type `tipo`; -1 when none.
int indice(const QList<QByteArray> &righe, const char *tipo, int quale = 0)
{
    for (int i = 1; i < righe.size(); ++i)
        if (righe[i].startsWith(tipo) && quale-- == 0) return i;
    return -1;
}

// Where the export writes another text than the file: the `quale`-th line (from 0) of
// record `tipo`, from position `posizione`.
struct Differenza {
    const char *nome;
    const char *tipo;
    int quale, posizione;
    const char *nelFile, *esportato;
};
const Differenza Differenze[] = {
    {"AA unità locale", "AA", 0, 126, "090;001;", "113;001;"},
    {"AA sede legale", "AA", 0, 195, "090;003;", "112;001;"},
    {"AA C.A.P. sede legale", "AA", 0, 241, "07040", "07041"},
    {"BB luogo", "BB", 0, 141, "090;004;", "112;002;"},
    {"BC luogo", "BC", 0, 60, "090;006;", "113;004;"},
    {"DB UO luogo", "DB", 0, 141, "090;009;", "113;006;"},
    {"DB UD paese ITALIA", "DB", 1, 187, "ITALIA              ", "                    "},
    {"IB a zero", "IB", 0, 51, "PP", "RC"},
    {"IC paese Italia", "IC", 0, 202, "Italia              ", "                    "},
    {"RB TRA senza posizione", "RB", 0, 56, "  ", "DR"},
    {"RB TRA a zero", "RB", 1, 56, "PP", "PR"},
    {"RC luogo", "RC", 0, 143, "090;002;", "113;003;"},
    {"RB CR DR", "RB", 2, 56, "DR", "  "},
    {"VD a zero", "VD", 0, 46, "PP", "RT"},
    {"VE luogo", "VE", 0, 142, "018;082;", "018;094;"},
};

} // namespace

class TestManuale : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString percorso;             // the fixture
    QByteArray dati;              // its bytes
    QList<QByteArray> righe;      // its lines, the header first
    QString db;                   // the destination
    Connection cn;
    EsitoVerifica verifica;
    EsitoImportazione prima;
    QList<QByteArray> esportate;  // the imported declaration exported again

    // A copy of the shipped database with the sender of the fixture's header.
    QString destinazione(const QString &nome)
    {
        const QString f = tmp.filePath(nome);
        if (!QFile::copy(fixture::shippedDb(), f)) return {};
        QFile(f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Connection c;
        if (!c.open(f, false)
            || !c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, "
                                      "telefono, email) VALUES ('01234567897', 'MANUALE SRL', 58, 91, 'VIA ROMA', '12', "
                                      "'00118', '06', '1234567', 'posta@manuale.it')")))
            return {};
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        percorso = fixture::testData(QStringLiteral("manuale.000"));
        dati = it::leggi(percorso);
        righe = it::righe(dati);
        QCOMPARE(righe.size(), Righe + 1);
        // CR LF after every line, nothing after the last one.
        QCOMPARE(dati.count("\r\n"), Righe + 1);
        QVERIFY(dati.endsWith("\r\n") && dati.count('\n') == Righe + 1 && dati.count('\r') == Righe + 1);

        db = destinazione(QStringLiteral("destinazione.db"));
        QVERIFY(!db.isEmpty());
        QVERIFY(cn.open(db, false));
        CacheImportazione cache;
        verifica = verificaFile(cn, percorso, 2025, cache);
        prima = importaFile(cn, percorso, 2025, &verifica, {}, &cache);

        esporta::RichiestaEsportazione r;
        r.file = tmp.filePath(QStringLiteral("ritorno.000"));
        r.ids = esporta::dichiarazioniDaEsportare(cn, false);
        r.ora = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
        const esporta::EsitoEsportazione x = esporta::esegui(cn, r);
        QVERIFY2(x.stato == esporta::Stato::Completata, qPrintable(x.messaggio));
        esportate = it::righe(it::leggi(r.file));
    }

    // The whole-file check passes it; the check value, not this program's, only warns.
    void verificaPassa()
    {
        QVERIFY2(verifica.erroreRiferimenti.isEmpty(), qPrintable(verifica.erroreRiferimenti));
        QVERIFY2(verifica.superato, qPrintable(testoEsito(verifica) + QLatin1Char('\n') + testoDettaglio(verifica)));
        QCOMPARE(verifica.codice, int(NessunErrore));
        QCOMPARE(verifica.righe, Righe);
        QCOMPARE(verifica.totale, Righe);
        QCOMPARE(verifica.dichiarazioni, 1);
        QCOMPARE(righe[0].mid(461, 4), QByteArray("0000"));
        QCOMPARE(verifica.controlloDiverso, scrittura::valoreControllo(righe[0]) != 0);
        QCOMPARE(testoEsito(verifica), msgFileSuperato());
    }

    // The run imports the one declaration.
    void importa()
    {
        QVERIFY2(prima.stato == StatoRun::Terminata, qPrintable(prima.messaggio));
        QCOMPARE(prima.importate, 1);
        QCOMPARE(prima.scartate, 0);
        QCOMPARE(prima.primoCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(prima.primaRagSoc, QStringLiteral("MANUALE SRL"));
    }

    // What the import stores: the successors' codes and C.A.P., Italy for "ITALIA", the
    // rows' positions; the zero row lines before a module of their code add no row.
    void memorizzate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("AA: unità locale e sede legale")
            << "SELECT prvIstat, comIstat, cap, slPrvIstat, slComIstat, slCap FROM SezAnag" << "113|1|07020|112|1|07041";
        QTest::newRow("BB: modulo RT") << "SELECT prvIstat, comIstat, cap, Privati, ragSoc FROM ModRif WHERE tipoMod = 1"
                                       << "112|2|07010|0|TERRE SARDE SRL";
        QTest::newRow("BC: modulo RE") << "SELECT prvIstat, comIstat, Privati, qtaMod FROM ModRif WHERE tipoMod = 5"
                                       << "113|4|2|15000";
        QTest::newRow("moduli RIF") << "SELECT COUNT(*) FROM ModRif" << "2";
        QTest::newRow("DB: UO, senza C.A.P. nel file")
            << "SELECT prvIstat, comIstat, cap, nazID FROM ModInt WHERE tipoMod = 1" << "113|6|07022|0";
        QTest::newRow("DB: UD, paese ITALIA") << "SELECT prvIstat, comIstat, cap, nazID FROM ModInt WHERE tipoMod = 2"
                                             << "58|91|N|0";
        QTest::newRow("IC: paese Italia") << "SELECT rifCod, tipoMod, mbFlag, nazID, cap FROM ModImb" << "150101|1|1|0|00118";
        QTest::newRow("moduli IMB") << "SELECT COUNT(*) FROM ModImb" << "1";
        QTest::newRow("IB: la riga a zero non c'è") << "SELECT rifCod, Posizione, allAcc, qta, umi FROM RecImb"
                                                   << "150102|3|0|1200000|1";
        QTest::newRow("righe IMB") << "SELECT COUNT(*) FROM RecImb" << "1";
        QTest::newRow("RC: modulo RT") << "SELECT rifCod, tipoMod, prvIstat, comIstat, cap FROM ModRaee"
                                       << "160216|1|113|3|07020";
        QTest::newRow("moduli RAEE") << "SELECT COUNT(*) FROM ModRaee" << "1";
        // The TRA row's blank position and the CR row's "DR" are position 1; the zero row of
        // 160216 is not there.
        QTest::newRow("RB: righe TRA e CR")
            << "SELECT group_concat(v, ' ') FROM (SELECT s.srTipo || ':' || r.rifCod || ':' || r.Posizione || ':' || r.qta "
               "|| ':' || r.umi AS v FROM RecRaee r JOIN SezRaee s ON s.srID = r.srID ORDER BY s.srTipo, r.rifCod)"
            << "1:160214:1:50000:2 2:200135:1:20000:2";
        QTest::newRow("RA: schede") << "SELECT group_concat(srTipo || ':' || srRAEE, ' ') FROM SezRaee" << "1:21 2:21";
        QTest::newRow("VE: modulo RT") << "SELECT rifCod, tipoMod, Privati, prvIstat, comIstat, cap FROM ModVfu"
                                       << "160104|1|0|18|94|27040";
        QTest::newRow("moduli VFU") << "SELECT COUNT(*) FROM ModVfu" << "1";
        QTest::newRow("VD: la riga a zero non c'è") << "SELECT COUNT(*) FROM RecVfu" << "0";
    }
    void memorizzate()
    {
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        QCOMPARE(ir::riga(cn, sql), atteso);
    }

    // The export writes the declaration back equal through the normal forms, read with
    // this database's table of renumbered municipalities; without it, not equal.
    void ritornoNormale()
    {
        QCOMPARE(esportate.size(), righe.size());
        const comChanged comuni(cn);
        QVERIFY(comuni.ok() && comuni.count() > 0);
        const QList<QByteArray> a = normale(righe, &comuni), b = normale(esportate, &comuni);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            QVERIFY2(a[i] == b[i], qPrintable(QStringLiteral("riga %1:\n  %2\n  %3")
                                                  .arg(i + 1)
                                                  .arg(QString::fromLatin1(a[i]), QString::fromLatin1(b[i]))));
        QVERIFY(normale(righe, nullptr) != normale(esportate, nullptr));
    }

    // Byte by byte, the export writes its own form exactly where the file holds another.
    void ritornoDiverso_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 0; n < int(std::size(Differenze)); ++n) QTest::newRow(Differenze[n].nome) << n;
    }
    void ritornoDiverso()
    {
        QFETCH(int, n);
        const Differenza &d = Differenze[n];
        const int i = indice(righe, d.tipo, d.quale), j = indice(esportate, d.tipo, d.quale);
        QVERIFY(i > 0 && j == i);
        const QByteArray nelFile(d.nelFile), esportato(d.esportato);
        QCOMPARE(righe[i].mid(d.posizione - 1, nelFile.size()), nelFile);
        QCOMPARE(esportate[j].mid(d.posizione - 1, esportato.size()), esportato);
    }
    // And the file's own bytes everywhere else: the file with those fields changed and the
    // whole AB line is what the export writes, the export id (and the header's time and
    // check value) aside.
    void ritornoAltrove()
    {
        QCOMPARE(esportate.size(), righe.size());
        QList<QByteArray> attese = righe;
        for (const Differenza &d : Differenze) {
            const int i = indice(attese, d.tipo, d.quale);
            QVERIFY(i > 0);
            attese[i].replace(d.posizione - 1, qstrlen(d.esportato), d.esportato);
        }
        // The count of recycling fractions and the filler of the AB line.
        const int ab = indice(attese, "AB");
        attese[ab] += "00;" + QByteArray(181, ' ') + ';';
        QCOMPARE(attese[ab].size(), 257);
        for (int i = 1; i < attese.size(); ++i) {
            QByteArray a = attese[i], b = esportate[i];
            a.replace(25, 15, QByteArray(15, '#'));   // the export id, positions 26-40
            b.replace(25, 15, QByteArray(15, '#'));
            QVERIFY2(a == b, qPrintable(QStringLiteral("riga %1:\n  %2\n  %3")
                                            .arg(i + 1)
                                            .arg(QString::fromLatin1(a), QString::fromLatin1(b))));
        }
        // The header: the same format tag, version, total, counts and sender.
        QCOMPARE(esportate[0].left(14), righe[0].left(14));
        QCOMPARE(esportate[0].mid(30, 457 - 30), righe[0].mid(30, 457 - 30));
    }

    // A second import of the same file discards the declaration as already present.
    void secondaImportazione()
    {
        const int cambi = sqlite3_total_changes(cn.handle());
        const EsitoImportazione e = importaFile(cn, percorso, 2025);
        QVERIFY2(e.stato == StatoRun::Terminata, qPrintable(e.messaggio));
        QCOMPARE(e.importate, 0);
        QCOMPARE(e.scartate, 1);
        QCOMPARE(sqlite3_total_changes(cn.handle()), cambi);
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM SezAnag")), qint64(1));
    }

    // The same file with one field changed: what no reader translates stays refused, at its
    // line (the header is line 1), with its code and, for code 11, its field; nothing written.
    void rifiutato_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("posizione");   // 0: a character added at the end
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<int>("codice");
        QTest::newRow("DB: paese non nell'elenco") << 9 << 187 << QByteArray("ITALIANA") << int(CampoNonAmmesso);
        QTest::newRow("IC: paese non nell'elenco") << 12 << 202 << QByteArray("Italy ") << int(CampoNonAmmesso);
        QTest::newRow("RB: posizione sconosciuta") << 15 << 56 << QByteArray("XX") << int(CampoNonAmmesso);
        QTest::newRow("AB di 73 caratteri") << 3 << 0 << QByteArray(" ") << int(LunghezzaRecord);
    }
    void rifiutato()
    {
        QFETCH(int, riga);
        QFETCH(int, posizione);
        QFETCH(QByteArray, testo);
        QFETCH(int, codice);
        QList<QByteArray> f = righe;
        if (posizione > 0) f[riga - 1].replace(posizione - 1, testo.size(), testo);
        else f[riga - 1] += testo;
        const QString file = tmp.filePath(QStringLiteral("rifiutato.000"));
        QVERIFY(it::scrivi(file, it::unisci(f)));
        const QString altro = destinazione(QStringLiteral("rifiuto%1.db").arg(riga));
        Connection c;
        QVERIFY(c.open(altro, false));
        const int cambi = sqlite3_total_changes(c.handle());
        const EsitoImportazione e = importaFile(c, file, 2025);
        QVERIFY2(e.stato == StatoRun::FileRifiutato, qPrintable(e.messaggio));
        QCOMPARE(e.verifica.codice, codice);
        QCOMPARE(e.verifica.riga, riga);
        QCOMPARE(sqlite3_total_changes(c.handle()), cambi);
        QCOMPARE(ir::conta(c, QStringLiteral("SELECT COUNT(*) FROM SezAnag")), qint64(0));
        if (codice == CampoNonAmmesso) {
            const QString d = testoDettaglio(e.verifica);
            const QString record = QStringLiteral("Record %1, campo n. ").arg(QString::fromLatin1(f[riga - 1].left(2)));
            QVERIFY2(d.startsWith(record) && d.contains(QStringLiteral("(posizione %1,").arg(posizione)), qPrintable(d));
        }
    }
};

QTEST_MAIN(TestManuale)
#include "tst_manuale.moc"
