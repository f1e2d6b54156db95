// Declaration files from another installation whose foreign RT modules of the vehicle, RAEE
// and packaging sheets name their treatment type, imported, verified, exported, shown in the
// module windows RT-VEIC, RT-RAEE and RT-IMB and printed.
//
// data/esteri.000 was written by hand, field by field from the file's layout (Windows-1252,
// CR LF; the declaration 01234567897 ESTERI SRL of 2025, export id 001260310093000, written on
// 10/03/2026 at 09:30):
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
// It names types of the list the program ships: imported as it is, verified without an
// error, exported back byte for byte; whatever list 91 holds, the file passes the check.
//
// data/tipi.000, written the same way, is the same declaration with every digit a file can
// carry as a type, on foreign RT lines of the three families (25 lines):
//    1 XX  header: 25 lines (IC 4, RC 4, VE 6), its check value
//  2-3 AA, AB as above
//  4-5 IA (4 RT modules), IB 150101 from a public surface, 5 t
//  6-9 IC  RT modules of DE811128135, Germany: VERPACKUNG RECYCLING GMBH 2 t type 0,
//          KUNSTSTOFF KREISLAUF GMBH 1 t type 1, ENERGIE AUS ABFALL GMBH 1 t type 2,
//          SONDERVERFAHREN GMBH 1 t type 7
//   10 ID  as above
// 11-12 RA (4 RT modules), RB 160214 received, 4 t
// 13-16 RC  RT modules of DE122268496, Germany, companies, 1 t each: ELEKTRO SCHROTT AG type 0,
//          DEPONIE NORD AG type 3, VERBRENNUNG SUED AG type 4, ELEKTRO SONDERWEG AG type 7
//   17 RD  as above
// 18-19 VC (6 RT modules), VD 160104 received, 3 t
// 20-25 VE  RT modules of DE129273398, Germany, 0,5 t each: AUTOVERWERTUNG MUELLER GMBH
//          type 0, ALTAUTO ENTSORGUNG GMBH 5, AUTORECYCLING SECHS GMBH 6, AUTORECYCLING
//          SIEBEN GMBH 7, AUTORECYCLING ACHT GMBH 8, AUTORECYCLING NEUN GMBH 9
//   26 VF  as above
// Imported with every type as read; the verification reports the three modules without a
// type (one of each family), and nothing of the others (a digit the list does not name is a
// type chosen); the export writes the file back byte for byte. The module windows show each
// type as the printout of the declaration names it, keep a type the list does not name
// (7) when "Salva modulo" stores a change of the quantity, and refuse to save a module
// without a type.
// The seed of the fuzzer's corpus, which names types too, passes the check.
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "cacheImportazione.h"
#include "controlloFile.h"
#include "counterpart.h"
#include "cp1252.h"
#include "expRun.h"
#include "famiglieTest.h"
#include "fixture.h"
#include "hNav.h"
#include "impRun.h"
#include "impTest.h"
#include "lookups.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "printTest.h"
#include "processo.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxText.h"
#include "tbButton.h"
#include "testPaths.h"
#include "verificaRun.h"

using namespace importa;
using namespace controllo;

namespace {
// The RT modules of tipi.000 by family: the window's name, the name of each module's firm
// and its type, in the file's (and the window's) order.
struct ModuloFile {
    const char *nome;
    int tipo;
};
struct FamigliaFile {
    const char *finestra, *tabella, *chiave;
    QList<ModuloFile> moduli;
};
const QList<FamigliaFile> &famiglieFile()
{
    static const QList<FamigliaFile> f = {
        {"RT-IMB", "ModImb", "mbID",
         {{"VERPACKUNG RECYCLING GMBH", 0}, {"KUNSTSTOFF KREISLAUF GMBH", 1}, {"ENERGIE AUS ABFALL GMBH", 2}, {"SONDERVERFAHREN GMBH", 7}}},
        {"RT-RAEE", "ModRaee", "msrID",
         {{"ELEKTRO SCHROTT AG", 0}, {"DEPONIE NORD AG", 3}, {"VERBRENNUNG SUED AG", 4}, {"ELEKTRO SONDERWEG AG", 7}}},
        {"RT-VEIC", "ModVfu", "mvID",
         {{"AUTOVERWERTUNG MUELLER GMBH", 0},
          {"ALTAUTO ENTSORGUNG GMBH", 5},
          {"AUTORECYCLING SECHS GMBH", 6},
          {"AUTORECYCLING SIEBEN GMBH", 7},
          {"AUTORECYCLING ACHT GMBH", 8},
          {"AUTORECYCLING NEUN GMBH", 9}}},
    };
    return f;
}
} // namespace

class TestTipiTrattamento : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    int n_ = 0;
    // The database tipi.000 went into (tipiDaZeroANove), for the windows and the printout.
    QString dbTipi_;

    // A copy of the shipped database with the sender of the file's header; list 91 with
    // its first `righe91` rows (0: as shipped).
    QString destinazione(int righe91 = 0)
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
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 91")).toLong() != 1 + TipiTrattamentoNominati) return {};
        if (righe91 > 0
            && !c.exec(QStringLiteral("DELETE FROM Codici WHERE codType = 91 AND codNumb NOT IN "
                                      "(SELECT codNumb FROM Codici WHERE codType = 91 ORDER BY codNumb LIMIT ?)"),
                       {Value(righe91)}))
            return {};
        return f;
    }

    static QString file(const char *nome) { return fixture::testData(QString::fromLatin1(nome)); }

    // The file checked and imported into `db`: the declaration's id, 0 when it did not go in.
    static qint64 importa(Connection &cn, const QString &f)
    {
        CacheImportazione cache;
        const EsitoVerifica v = verificaFile(cn, f, 2025, cache);
        if (!v.superato || v.controlloDiverso) {
            qWarning("%s", qPrintable(testoEsito(v) + QLatin1Char('\n') + testoDettaglio(v)));
            return 0;
        }
        const EsitoImportazione e = importaFile(cn, f, 2025, &v, {}, &cache);
        if (e.stato != StatoRun::Terminata || e.importate != 1) {
            qWarning("%s", qPrintable(e.messaggio));
            return 0;
        }
        return cn.scalar(QStringLiteral("SELECT MAX(saID) FROM SezAnag")).toLong();
    }

    // The verification of every declaration, as the export runs it: its report (UTF-8).
    static QString verifica(Connection &cn, verifica::RisultatoVerifica *esito)
    {
        QByteArray testo;
        QBuffer buf(&testo);
        if (!buf.open(QIODevice::WriteOnly)) return {};
        {
            verifica::RapportoVerifica rapporto(&buf);
            verifica::ParametriVerifica p;
            p.ambito = {0, 0, false};
            p.aggiorna = true;
            *esito = verifica::eseguiVerifica(cn, rapporto, p);
        }
        return fromCp1252(testo);
    }

    // The declarations `ids` exported at the file's own time; the bytes written.
    QByteArray esporta(Connection &cn, const QList<qint64> &ids)
    {
        esporta::RichiestaEsportazione r;
        r.file = tmp.filePath(QStringLiteral("ritorno%1.000").arg(++n_));
        r.ids = ids;
        r.ora = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
        const esporta::EsitoEsportazione x = esporta::esegui(cn, r);
        if (x.stato != esporta::Stato::Completata) {
            qWarning("%s", qPrintable(x.messaggio));
            return {};
        }
        return it::leggi(r.file);
    }

    // Two files compared line by line, then whole.
    static bool uguali(const QByteArray &a, const QByteArray &b)
    {
        const QList<QByteArray> x = it::righe(a), y = it::righe(b);
        for (int i = 0; i < qMax(x.size(), y.size()); ++i)
            if (x.value(i) != y.value(i)) {
                qWarning("riga %d:\n%s\n%s", i + 1, x.value(i).constData(), y.value(i).constData());
                return false;
            }
        return a == b;
    }

    // The treatment option ticked on each RT page of the printout, by the name of the
    // module's firm on the page ("" when none is).
    static QHash<QString, QString> spuntati(const QString &pdf, const QStringList &nomi)
    {
        QHash<QString, QString> out;
        for (int p = 1; p <= printtest::pagine(pdf); ++p) {
            const QList<printtest::Parola> parole = printtest::parole(pdf, p);
            // The firm whose every word the page holds (the names differ in a word at least).
            QSet<QString> sullaPagina;
            for (const printtest::Parola &x : parole) sullaPagina.insert(x.testo);
            QString nome;
            for (const QString &n : nomi) {
                const QStringList w = n.split(QLatin1Char(' '));
                if (QSet<QString>(w.begin(), w.end()).subtract(sullaPagina).isEmpty() && n.size() > nome.size()) nome = n;
            }
            if (nome.isEmpty()) continue;
            QString etichetta;
            for (const printtest::Parola &x : parole) {
                // A mark ticked in the box of the treatment types (its rows at 12.0 and 11.5).
                if (x.testo != QLatin1String("[X]") || x.y1 < 11.2 || x.y0 > 12.4) continue;
                // The words of its row before it, back to the mark before them.
                QList<printtest::Parola> riga;
                for (const printtest::Parola &w : parole)
                    if (qAbs((w.y0 + w.y1) - (x.y0 + x.y1)) < 0.1 && w.x1 <= x.x0) riga << w;
                std::sort(riga.begin(), riga.end(), [](const auto &a, const auto &b) { return a.x0 > b.x0; });
                QStringList t;
                for (const printtest::Parola &w : riga) {
                    if (w.testo.endsWith(QLatin1Char(']'))) break;
                    t.prepend(w.testo);
                }
                etichetta = t.join(QLatin1Char(' '));
            }
            out.insert(nome, etichetta);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        sheettest::setUpCase();
    }
    void cleanupTestCase() { sheettest::tearDown(); }

    // Types of the list as shipped: checked, imported with the types as read, verified
    // without errors (and so marked exportable), exported back the same bytes.
    void tornaComeLetto()
    {
        const QByteArray dati = it::leggi(file("esteri.000"));
        QCOMPARE(it::righe(dati).size(), 15);
        const QString db = destinazione();
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        QVERIFY(importa(cn, file("esteri.000")) > 0);

        // Each RT module of a German firm with the type of its line.
        QCOMPARE(cn.scalar("SELECT group_concat(v, ' ') FROM (SELECT 'IMB:' || rifCod || ':' || nazID || ':' || discDep AS v "
                           "FROM ModImb WHERE tipoMod = 1 UNION ALL SELECT 'RAEE:' || rifCod || ':' || nazID || ':' || Privati "
                           "|| ':' || discDep FROM ModRaee WHERE tipoMod = 1 UNION ALL SELECT 'VEIC:' || rifCod || ':' || nazID "
                           "|| ':' || Privati || ':' || discDep FROM ModVfu WHERE tipoMod = 1)")
                     .toString(),
                 QStringLiteral("IMB:150101:276:2 RAEE:160214:276:0:3 VEIC:160104:276:0:1"));

        verifica::RisultatoVerifica r;
        const QString rapporto = verifica(cn, &r);
        QCOMPARE(r.esito, verifica::EsitoVerifica::Completata);
        QCOMPARE(r.contatori.elaborate, 1);
        QCOMPARE(r.contatori.errate, 0);
        QVERIFY2(!rapporto.contains(QStringLiteral("ERRORE")), qPrintable(rapporto));
        QVERIFY(!rapporto.contains(QStringLiteral("tipo di trattamento")));
        QVERIFY(cn.scalar("SELECT saExp FROM SezAnag").toLong() != 0);

        // The marked declaration exported at the file's own time: the file again.
        const QList<qint64> marcate = esporta::dichiarazioniDaEsportare(cn, true);
        QCOMPARE(marcate.size(), 1);
        QVERIFY(uguali(esporta(cn, marcate), dati));
    }

    // Whatever list 91 holds (its "none" row alone, one type, every type), every digit the
    // file carries is a type: the file passes the check and its types come in as read.
    void elencoDeiTipi_data()
    {
        QTest::addColumn<int>("righe91");
        QTest::newRow("none alone") << 1;
        QTest::newRow("none and one type") << 2;
        QTest::newRow("as shipped") << 0;
    }
    void elencoDeiTipi()
    {
        QFETCH(int, righe91);
        const QString db = destinazione(righe91);
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 91")).toLong(),
                 righe91 > 0 ? righe91 : 1 + TipiTrattamentoNominati);
        QVERIFY(importa(cn, file("tipi.000")) > 0);
        for (const FamigliaFile &f : famiglieFile()) {
            QString attesi;
            for (const ModuloFile &m : f.moduli) attesi += QString::number(m.tipo);
            QCOMPARE(cn.scalar(QStringLiteral("SELECT group_concat(discDep, '') FROM (SELECT discDep FROM %1 WHERE tipoMod = 1 "
                                              "ORDER BY %2)")
                                   .arg(QLatin1String(f.tabella), QLatin1String(f.chiave)))
                         .toString(),
                     attesi);
        }
    }

    // Every digit on foreign RT lines: imported as read; the verification reports M1 for
    // the module of each family without a type, and nothing for the others; the export
    // writes the file back byte for byte.
    void tipiDaZeroANove()
    {
        const QByteArray dati = it::leggi(file("tipi.000"));
        QCOMPARE(it::righe(dati).size(), 26);
        dbTipi_ = destinazione();
        QVERIFY(!dbTipi_.isEmpty());
        Connection cn;
        QVERIFY(cn.open(dbTipi_, false));
        const qint64 id = importa(cn, file("tipi.000"));
        QVERIFY(id > 0);
        for (const FamigliaFile &f : famiglieFile()) {
            QStringList attesi;
            for (const ModuloFile &m : f.moduli) attesi << QStringLiteral("%1:276:0:0:%2").arg(QLatin1String(m.nome)).arg(m.tipo);
            QCOMPARE(cn.scalar(QStringLiteral("SELECT group_concat(v, '|') FROM (SELECT ragSoc || ':' || nazID || ':' || prvIstat || ':' "
                                              "|| comIstat || ':' || discDep AS v FROM %1 WHERE tipoMod = 1 ORDER BY %2)")
                                   .arg(QLatin1String(f.tabella), QLatin1String(f.chiave)))
                         .toString(),
                     attesi.join(QLatin1Char('|')));
        }

        verifica::RisultatoVerifica r;
        const QString rapporto = verifica(cn, &r);
        QCOMPARE(r.esito, verifica::EsitoVerifica::Completata);
        QCOMPARE(r.contatori.elaborate, 1);
        QCOMPARE(r.contatori.errate, 1);
        // One finding of each family, on its first module (the one of type 0), nothing else.
        QCOMPARE(rapporto.count(QStringLiteral("ERRORE")), 3);
        QCOMPARE(rapporto.count(QStringLiteral("alcun tipo di trattamento nel modulo RT-")), 3);
        for (const FamigliaFile &f : famiglieFile())
            for (int n = 1; n <= f.moduli.size(); ++n) {
                const QString titolo = QStringLiteral("modulo %1 n. %2").arg(QLatin1String(f.finestra)).arg(n);
                QVERIFY2(rapporto.contains(titolo) == (f.moduli.at(n - 1).tipo == 0), qPrintable(titolo + QLatin1Char('\n') + rapporto));
            }
        QVERIFY(!rapporto.contains(QStringLiteral("non può essere scritto")));
        QCOMPARE(cn.scalar("SELECT saExp FROM SezAnag").toLong(), 0);

        // Written as stored: the file again.
        QVERIFY(uguali(esporta(cn, {id}), dati));
    }

    // The imported modules in their windows, worked with the navigator's buttons: each shows
    // its type as the printout of the declaration ticks it ("tipologia n. 7" for a digit the
    // list does not name, nothing for none). The module of type 7, its quantity typed over,
    // is saved with its type; the module without a type is refused, the focus on the box.
    void nelleFinestre()
    {
        QVERIFY2(!dbTipi_.isEmpty(), "tipiDaZeroANove first");
        const qint64 sa = sheettest::scalar(dbTipi_, QStringLiteral("SELECT MAX(saID) FROM SezAnag")).toLong();
        QStringList nomi;
        for (const FamigliaFile &f : famiglieFile())
            for (const ModuloFile &m : f.moduli) nomi << QString::fromLatin1(m.nome);

        // The printout of the three sheets with their modules, by qubtool.
        const QString pdf = tmp.filePath(QStringLiteral("tipi.pdf"));
        const fixture::Uscita u = fixture::esegui(fixture::programPath(QStringLiteral("qubtool")),
                                                  {QStringLiteral("print"), QStringLiteral("--db"), dbTipi_, QStringLiteral("--id"),
                                                   QString::number(sa), QStringLiteral("--what"), QStringLiteral("IMB,TRA-RAEE,AUT"),
                                                   QStringLiteral("--out"), pdf});
        QVERIFY2(u.rc == 0, u.err.constData());
        const QHash<QString, QString> stampati = spuntati(pdf, nomi);
        QCOMPARE(stampati.size(), nomi.size());

        moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
        QVERIFY(famiglietest::start(tmp.path(), dbTipi_, int(sa)));
        famiglietest::Schede schede;
        schede.imb = int(sheettest::scalar(dbTipi_, QStringLiteral("SELECT siID FROM SezImb")).toLong());
        schede.raee = int(sheettest::scalar(dbTipi_, QStringLiteral("SELECT srID FROM SezRaee")).toLong());
        schede.vfu = int(sheettest::scalar(dbTipi_, QStringLiteral("SELECT vfuID FROM SezVfu")).toLong());
        for (const FamigliaFile &f : famiglieFile()) {
            const QString famiglia = QString::fromLatin1(f.finestra);
            ScriptedMessages m;
            moduleFrame *w = famiglietest::apriModulo(famiglia, schede);
            QVERIFY(w && w->nav);
            auto *cp = w->findChild<counterpart *>();
            QVERIFY(cp && cp->cmbTra);
            QCOMPARE(w->nav->Max(), int(f.moduli.size()));
            QTest::mouseClick(w->nav->tbn[0], Qt::LeftButton);
            famiglietest::pompa();
            for (int i = 0; i < f.moduli.size(); ++i) {
                if (i > 0) {
                    QTest::mouseClick(w->nav->tbn[2], Qt::LeftButton);
                    famiglietest::pompa();
                }
                const ModuloFile &atteso = f.moduli.at(i);
                const QString nome = QString::fromLatin1(atteso.nome);
                QCOMPARE(w->nav->Value(), i + 1);
                QCOMPARE(cp->sltNome->Text(), nome);
                QCOMPARE(cp->lato(), controparte::Lato::Estero);
                // The window and the printout name the stored type alike.
                QCOMPARE(cp->cmbTra->currentText(), atteso.tipo == 0 ? QString() : testoTipoTrattamento(atteso.tipo));
                QCOMPARE(cp->cmbTra->currentText(), stampati.value(nome));
                QVERIFY(!w->modificato());
            }
            QCOMPARE(m.boxes().size(), 0);

            // The module of type 7 (the last but for the vehicles), its quantity typed over.
            int posizione = 0;
            for (int i = 0; i < f.moduli.size(); ++i)
                if (f.moduli.at(i).tipo == 7) posizione = i + 1;
            QTest::mouseClick(w->nav->tbn[0], Qt::LeftButton);
            famiglietest::pompa();
            for (int i = 1; i < posizione; ++i) {
                QTest::mouseClick(w->nav->tbn[2], Qt::LeftButton);
                famiglietest::pompa();
            }
            QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("tipologia n. 7"));
            auto *q = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
            QVERIFY(q);
            famiglietest::sovrascrivi(q, QStringLiteral("2"));
            QVERIFY(w->modificato());
            QTest::mouseClick(w->btnSalva, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
            QCOMPARE(m.boxes().size(), 0);
            QCOMPARE(famiglietest::colonnaModulo(dbTipi_, w, QStringLiteral("discDep || ':' || qtaMod || ':' || umiMod")).toString(),
                     QStringLiteral("7:20000:2"));

            // The first module, without a type, its quantity typed over: refused.
            QTest::mouseClick(w->nav->tbn[0], Qt::LeftButton);
            famiglietest::pompa();
            QCOMPARE(cp->cmbTra->currentIndex(), 0);
            const QString memorizzato =
                famiglietest::colonnaModulo(dbTipi_, w, QStringLiteral("qtaMod || ':' || discDep")).toString();
            QVERIFY(memorizzato.endsWith(QLatin1String(":0")));
            famiglietest::sovrascrivi(q, QStringLiteral("3"));
            QVERIFY(w->modificato());
            QCOMPARE(famiglietest::salvaRifiutato(w), QStringList{controparte::msgTrattamento});
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->cmbTra));
            QVERIFY(w->modificato());
            QCOMPARE(famiglietest::colonnaModulo(dbTipi_, w, QStringLiteral("qtaMod || ':' || discDep")).toString(), memorizzato);
            famiglietest::chiudiSenzaDomande(w);
        }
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

    // The verification judges a module as the writer writes it. esteri.000's declaration,
    // with a waste sheet of private persons of Lecco and a firm abroad, each value below
    // stored by another tool: a value the file would carry otherwise than stored (a foreign
    // module's treatment type, origin or province left empty, which the file writes 0 and
    // the check of a foreign module reads otherwise; a firm's name, or none, on a module of
    // private persons, which the import names after its municipality; an answer of -1, which
    // the RT window shows as none) is an error naming the module and the field, the
    // declaration is not marked exportable and the writer refuses it without the
    // verification. The others are written, and the file imported into another database
    // gives back every module as stored.
    void comeLoScrive_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("titolo");   // "" written and given back
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");   // as the finding quotes it
        QTest::addColumn<QString>("motivo");
        const QString zero = QStringLiteral("il file di esportazione vi scrive 0, che l'importazione rilegge al posto del valore vuoto, e la "
                                            "verifica non tratta i due valori allo stesso modo");
        const QString rif = QStringLiteral("Scheda RIF codice: 200307 progressivo: 1 modulo ");
        const QString vuoto = QStringLiteral("il valore (vuoto)");
        QTest::newRow("RT-IMB estero senza tipologia")
            << "UPDATE ModImb SET discDep = NULL WHERE tipoMod = 1" << "Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1"
            << "Tipologia trattamento" << vuoto << zero;
        QTest::newRow("RT-RAEE estero senza tipologia")
            << "UPDATE ModRaee SET discDep = NULL WHERE tipoMod = 1" << "Scheda TRA-RAEE categoria: 1 codice rifiuto: 160214 modulo RT-RAEE n. 1"
            << "Tipologia trattamento" << vuoto << zero;
        QTest::newRow("RT-VEIC estero senza tipologia")
            << "UPDATE ModVfu SET discDep = NULL WHERE tipoMod = 1" << "Scheda AUT codice rifiuto: 160104 modulo RT-VEIC n. 1"
            << "Tipologia trattamento" << vuoto << zero;
        QTest::newRow("RT-RAEE estero senza soggetto")
            << "UPDATE ModRaee SET Privati = NULL WHERE tipoMod = 1" << "Scheda TRA-RAEE categoria: 1 codice rifiuto: 160214 modulo RT-RAEE n. 1"
            << "Soggetto che ha conferito il rifiuto" << vuoto << zero;
        QTest::newRow("RT-VEIC estero senza provenienza")
            << "UPDATE ModVfu SET Privati = NULL WHERE tipoMod = 1" << "Scheda AUT codice rifiuto: 160104 modulo RT-VEIC n. 1"
            << "Soggetto che ha conferito il rifiuto" << vuoto << zero;
        QTest::newRow("RT-IMB estero senza provincia")
            << "UPDATE ModImb SET prvIstat = NULL WHERE tipoMod = 1" << "Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1" << "Provincia"
            << vuoto << zero;
        QTest::newRow("DR estero senza provincia") << "UPDATE ModRif SET prvIstat = NULL WHERE tipoMod = 2" << rif + "DR n. 1" << "Provincia"
                                                   << vuoto << zero;
        QTest::newRow("RT di privati con una ditta")
            << "UPDATE ModRif SET codFisc = '03987654328', ragSoc = 'RECUPERI METALLI NORD S.P.A.' WHERE tipoMod = 1" << rif + "RT n. 1"
            << "Nome o ragione sociale" << "il testo \"RECUPERI METALLI NORD S.P.A.\""
            << "il file di esportazione non riporta il nome di un modulo RT di privati: l'importazione gli dà quello del suo comune, "
               "\"LECCO (LC)\"";
        QTest::newRow("RT di privati senza nome")
            << "UPDATE ModRif SET ragSoc = NULL WHERE tipoMod = 1" << rif + "RT n. 1" << "Nome o ragione sociale" << vuoto
            << "il file di esportazione non riporta il nome di un modulo RT di privati: l'importazione gli dà quello del suo comune, "
               "\"LECCO (LC)\"";
        QTest::newRow("RT di privati urbano -1")
            << "UPDATE ModRif SET discDep = -1 WHERE tipoMod = 1" << rif + "RT n. 1"
            << "Specificare se la quantità indicata nel modulo è relativa a rifiuti di origine urbana"
            << "il valore -1"
            << "il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo, che ora non mostra alcuna risposta, "
               "tornerebbe con la risposta \"SI\"";
        QTest::newRow("come memorizzata") << "" << "" << "" << "" << "";
        QTest::newRow("RT di privati con un codice") << "UPDATE ModRif SET codFisc = '03987654328' WHERE tipoMod = 1" << "" << "" << ""
                                                     << "";
        QTest::newRow("RT-VEIC estero di tipologia 0") << "UPDATE ModVfu SET discDep = 0 WHERE tipoMod = 1" << "" << "" << "" << "";
    }
    void comeLoScrive()
    {
        QFETCH(QString, sql);
        QFETCH(QString, titolo);
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, motivo);
        const QString db = destinazione();
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        const qint64 id = importa(cn, file("esteri.000"));
        QVERIFY(id > 0);
        // The waste sheet: 2 t received from private persons of Lecco, 1 t delivered abroad.
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaTerzi, umiTerzi, qtaCons, umiCons) "
                                       "VALUES (?, '200307', -1, 20000, 2, 10000, 2)"),
                        {Value(id)}));
        const qint64 rifID = cn.lastInsertRowId();
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, nazID, qtaMod, "
                                       "umiMod, discDep, disc191) VALUES (?, 1, -1, NULL, 'LECCO (LC)', 97, 42, 0, 20000, 2, 1, 0)"),
                        {Value(rifID)}));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, nazID, "
                                       "qtaMod, umiMod, qtaInc, umiInc) VALUES (?, 2, 0, 'FR12345678901', 'DUPONT SA', 0, 0, "
                                       "'RUE DE LA PAIX', 250, 10000, 2, 10000, 2)"),
                        {Value(rifID)}));
        if (!sql.isEmpty()) QVERIFY2(cn.exec(sql), qPrintable(cn.lastError().message));

        verifica::RisultatoVerifica r;
        const QString rapporto = verifica(cn, &r).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(r.esito, verifica::EsitoVerifica::Completata);
        esporta::RichiestaEsportazione rq;
        rq.file = tmp.filePath(QStringLiteral("scritta%1.000").arg(++n_));
        rq.ids = {id};
        rq.ora = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
        const esporta::EsitoEsportazione x = esporta::esegui(cn, rq);
        if (!titolo.isEmpty()) {
            QVERIFY2(rapporto.contains(QStringLiteral("---------> ") + titolo + QStringLiteral("\n           ") + valore +
                                       QStringLiteral(" del campo \"") + campo +
                                       QStringLiteral("\" non può essere scritto nel file di esportazione:\n           ") + motivo +
                                       QStringLiteral(".\n")),
                     qPrintable(rapporto));
            QCOMPARE(cn.scalar(QStringLiteral("SELECT saExp FROM SezAnag WHERE saID = ?"), {Value(id)}).toLong(), 0);
            // The writer alone refuses it, naming the field and saying why.
            QCOMPARE(x.stato, esporta::Stato::Errore);
            QVERIFY2(x.messaggio.contains(QStringLiteral("\"") + campo + QStringLiteral("\": ")) && x.messaggio.contains(motivo),
                     qPrintable(x.messaggio));
            QVERIFY(!QFile::exists(rq.file));
            return;
        }
        QVERIFY2(!rapporto.contains(QStringLiteral("non può essere scritto")), qPrintable(rapporto));
        QVERIFY2(x.stato == esporta::Stato::Completata, qPrintable(x.messaggio));

        // Imported into another database: every module as stored.
        const QString altro = destinazione();
        QVERIFY(!altro.isEmpty());
        Connection c2;
        QVERIFY(c2.open(altro, false));
        QVERIFY(importa(c2, rq.file) > 0);
        for (const auto &[tabella, segno] : {std::pair{"ModRif", "Privati"}, std::pair{"ModImb", "mbFlag"}, std::pair{"ModRaee", "Privati"},
                                             std::pair{"ModVfu", "Privati"}}) {
            const QString colonne = QStringLiteral("quote(%1) || ':' || quote(%2) || ':' || quote(codFisc) || ':' || quote(ragSoc) || ':' || "
                                                   "quote(prvIstat) || ':' || quote(comIstat) || ':' || quote(via) || ':' || quote(civico) || "
                                                   "':' || quote(cap) || ':' || quote(nazID) || ':' || quote(regCE) || ':' || quote(qtaMod) || "
                                                   "':' || quote(umiMod) || ':' || quote(discDep) || ':' || quote(disc191)")
                                        .arg(QLatin1String("tipoMod"), QLatin1String(segno));
            const QString q = QStringLiteral("SELECT group_concat(v, ' | ') FROM (SELECT %1 AS v FROM %2 ORDER BY 1)").arg(colonne, QLatin1String(tabella));
            const QString memorizzati = cn.scalar(q).toString();
            QVERIFY(!memorizzati.isEmpty());
            QCOMPARE(c2.scalar(q).toString(), memorizzati);
        }
    }
};

QTEST_MAIN(TestTipiTrattamento)
#include "tst_tipiTrattamento.moc"
