// The readers of the waste sheet (BA-BE), intermediation (DA, DB) and materials (MA)
// records and the look-ups they share (countries, municipality names, the firms
// register): declarations written by the export from fixture rows, imported, rows
// compared. A field or a line the export never writes (a name on a private RT line, a
// second recovery line of an MG module, "ITALIA" as a country ...) is refused by the
// whole-file check at its line, with nothing written.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRighe.h"
#include "controlloFile.h"
#include "tracciato.h"

using et::q;
using ir::Riempi;

Q_DECLARE_METATYPE(Value)

namespace {

// A RIF sheet (the first of the declaration unless its code comes later); its key.
qint64 foglio(et::Db &d, qint64 sa, const char *codice = "170504")
{
    return d.insert("SezRif", {{"saID", sa}, {"rifCod", codice}, {"sfSolidoNP", -1}, {"qtaProd", q(10)}, {"umiProd", 2},
                               {"qtaCons", q(10)}, {"umiCons", 2}, {"qtaGiacRec", q(1.5)}, {"umiGiacRec", 1}});
}
// A declaration with one RIF sheet holding these modules.
Riempi moduli(const QList<et::Campi> &m)
{
    return [m](et::Db &d, qint64 sa) {
        const qint64 rif = foglio(d, sa);
        for (const et::Campi &c : m) d.insert("ModRif", et::Campi{{"RifID", rif}} + c);
    };
}
// An MG module of the sheet `rif` with its operation rows (Posizione, Codice, qta, umi).
struct Op {
    int posizione;
    const char *codice;
    double qta;
    int umi;
};
void mg(et::Db &d, qint64 rif, const et::Campi &c, std::initializer_list<Op> ops = {})
{
    const qint64 m = d.insert("ModRif", et::Campi{{"RifID", rif}, {"tipoMod", 4}} + c);
    for (const Op &o : ops)
        d.insert("RecRif", {{"mrID", m}, {"Posizione", o.posizione}, {"Codice", o.codice}, {"qta", q(o.qta)}, {"umi", o.umi}});
}
// An intermediation sheet with one UO module of `naz`.
Riempi intermediazione(qint64 naz)
{
    return [naz](et::Db &d, qint64 sa) {
        const qint64 in = d.insert("SezInt", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoP", -1}, {"intQta", q(7.25)}, {"intUmi", 2}});
        d.insert("ModInt", {{"IntID", in}, {"tipoMod", 1}, {"codFisc", "01234567897"}, {"ragSoc", "BETA SPA"}, {"prvIstat", 58},
                            {"comIstat", 91}, {"via", "VIA VERDI"}, {"civico", "2B"}, {"nazID", naz}, {"qtaMod", q(3)}, {"umiMod", 2}});
    };
}

} // namespace

class TestRifiuti : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    int n_ = 0;
    std::unique_ptr<Connection> cn_;

    // The file imported into a fresh destination (`prima` run on it first).
    Connection &importa(const QList<QByteArray> &file, const std::function<void(Connection &)> &prima = {})
    {
        const QString db = ir::importata(tmp.filePath(QString::number(++n_)), file, prima);
        cn_ = std::make_unique<Connection>();
        cn_->open(db, false);
        return *cn_;
    }
    Connection &importa(const Riempi &riempi, const std::function<void(Connection &)> &prima = {})
    {
        return importa(ir::esportata(riempi), prima);
    }
    // A file the check refuses at line `riga` (0-based in `file`) with `codice`, naming
    // that field of its record when `campo` > 0: nothing written.
    QString rifiutata(const QList<QByteArray> &file, int riga, int codice, int campo = 0)
    {
        return ir::rifiutata(tmp.filePath(QString::number(++n_)), file, riga + 1, codice, campo);
    }

private slots:
    void initTestCase() { QCOMPARE(ir::base().size(), 3); }

    // ---- Look-ups ----

    void nazioni_data()
    {
        QTest::addColumn<qint64>("origine");   // the country of the module exported
        QTest::addColumn<QByteArray>("testo"); // then written in its field ("-": as exported)
        QTest::addColumn<qint64>("nazID");     // stored; -11, -13: refused with that code
        QTest::newRow("vuoto") << qint64(0) << QByteArray("-") << qint64(0);
        QTest::newRow("FRANCIA") << qint64(250) << QByteArray("-") << qint64(250);
        // The case of a foreign country's name is the file's own.
        QTest::newRow("francia") << qint64(250) << QByteArray("francia") << qint64(250);
        QTest::newRow("Svizzera") << qint64(756) << QByteArray("Svizzera") << qint64(756);
        // Italy's name, in any case, is Italy (written back as blanks).
        QTest::newRow("ITALIA") << qint64(0) << QByteArray("ITALIA") << qint64(0);
        QTest::newRow("italia") << qint64(0) << QByteArray("italia") << qint64(0);
        // A country the list lacks, never stored as Italy.
        QTest::newRow("sconosciuto") << qint64(0) << QByteArray("ATLANTIDE") << qint64(-11);
    }
    void nazioni()
    {
        QFETCH(qint64, origine);
        QFETCH(QByteArray, testo);
        QFETCH(qint64, nazID);
        QList<QByteArray> f = ir::esportata(::intermediazione(origine));
        const int i = ir::indice(f, "DB");
        const int campo = ir::campo("DB", "paese estero");
        if (testo != "-") f[i] = ir::conCampo(f[i], "DB", campo, testo);
        if (nazID < 0) {
            const QString r = rifiutata(f, i, int(-nazID), campo);
            QVERIFY2(r.isEmpty(), qPrintable(r));
            return;
        }
        Connection &cn = importa(f);
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM ModInt"), 1);
        QCOMPARE(ir::conta(cn, "SELECT nazID FROM ModInt"), nazID);
    }

    void ditte()
    {
        Connection &cn = importa(
            moduli({// A carrier: code and name only.
                    {{"tipoMod", 3}, {"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"}},
                    // A firm abroad (province 0): its module row, no firm.
                    {{"tipoMod", 2}, {"codFisc", "FR123"}, {"ragSoc", "SOCIETE SA"}, {"via", "RUE DE LA PAIX"}, {"nazID", 250}},
                    // A firm already registered: never changed.
                    ir::alfa({{"tipoMod", 1}, {"codFisc", "02345678901"}, {"ragSoc", "NUOVO NOME"}}),
                    // A new firm with its address.
                    ir::alfa({{"tipoMod", 2}, {"codFisc", "03456789012"}, {"ragSoc", "NUOVA SRL"}, {"prvIstat", 15}, {"comIstat", 146},
                              {"cap", "20121"}})}),
            [](Connection &c) {
                c.exec("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via) VALUES ('02345678901', 'VECCHIO NOME', 15, 146, 'VIA A')");
            });
        QCOMPARE(ir::righe(cn, "SELECT codFisc, ragSoc, prvIstat, comIstat, via, civico, cap FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("02345678901|VECCHIO NOME|15|146|VIA A|N|N\n"
                                "03456789012|NUOVA SRL|15|146|VIA ROMA|1|20121\n"
                                "11111111111|VETTORE SRL|N|N|N|N|N"));
        QCOMPARE(ir::riga(cn, "SELECT prvIstat, comIstat, nazID, ragSoc FROM ModRif WHERE codFisc = 'FR123'"),
                 QStringLiteral("0|0|250|SOCIETE SA"));
        QCOMPARE(ir::riga(cn, "SELECT ragSoc, prvIstat, comIstat, cap FROM ModRif WHERE codFisc = '02345678901'"),
                 QStringLiteral("NUOVO NOME|58|91|00118"));
    }

    // A declaration the export writes comes back from the import as it was: the whole-file
    // check accepts it.
    void esportateTornano_data()
    {
        QTest::addColumn<Riempi>("riempi");
        QTest::newRow("RT di privati col nome del comune") << moduli({{{"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "ROMA (RM)"},
                                                                       {"prvIstat", 58}, {"comIstat", 91}}});
        QTest::newRow("discarica senza classe né quantità") << Riempi([](et::Db &d, qint64 sa) {
            mg(d, ::foglio(d, sa), {{"Privati", 21}, {"discDep", 0}}, {{2, "D10", 1, 2}});
        });
        QTest::newRow("classe con la sua discarica") << Riempi([](et::Db &d, qint64 sa) {
            mg(d, ::foglio(d, sa), {{"Privati", 21}, {"discDep", 7}, {"qtaDep", q(2)}, {"umiDep", 2}}, {{2, "D10", 1, 2}});
        });
        QTest::newRow("DR rinumerato due volte") << moduli({ir::alfa({{"tipoMod", 2}, {"prvIstat", 90}, {"comIstat", 1}})});
        QTest::newRow("DR con le risposte") << moduli({ir::alfa({{"tipoMod", 2}, {"discDep", 1}, {"disc191", 1}})});
        QTest::newRow("TE con l'indirizzo") << moduli({ir::alfa({{"tipoMod", 3}, {"nazID", 250}, {"regCE", "AA0101"}})});
    }
    void esportateTornano()
    {
        QFETCH(Riempi, riempi);
        const importa::EsitoImportazione e = ir::esitoEsportata(tmp.filePath(QString::number(++n_)), riempi);
        // A place renumbered twice is written as it is today; a DR module's answers and a
        // carrier's whole block are read as the export writes them.
        QVERIFY2(e.stato == importa::StatoRun::Terminata && e.importate == 1, qPrintable(e.messaggio));
    }

    // The name of a module's counterpart goes into the file but on an RT line of private
    // persons (Privati not 0), and comes back; a private persons' module comes back named
    // after its municipality, so a name of another kind there (a firm's, left by another
    // tool) is refused, naming it. Privati of a DR or TE module, which the file has no room
    // for, left by another tool to anything but empty is refused, naming it: the file would
    // lose it (and the module come back as none of private persons).
    void nomeNelFile_data()
    {
        QTest::addColumn<int>("tipoMod");
        QTest::addColumn<Value>("privati");
        QTest::addColumn<QString>("memorizzato");   // the name stored before the export ("" ALFA SRL)
        QTest::addColumn<QString>("ragSoc");   // stored after the round trip; "": refused
        QTest::newRow("DR, Privati vuoto") << 2 << Value() << "" << "ALFA SRL";
        QTest::newRow("DR, Privati -1") << 2 << Value(-1) << "" << "";
        QTest::newRow("TE, Privati vuoto") << 3 << Value() << "" << "ALFA SRL";
        QTest::newRow("TE, Privati 0") << 3 << Value(0) << "" << "ALFA SRL";
        QTest::newRow("TE, Privati -1") << 3 << Value(-1) << "" << "";
        QTest::newRow("RT, Privati vuoto") << 1 << Value() << "" << "ALFA SRL";
        QTest::newRow("RT, Privati 0") << 1 << Value(0) << "" << "ALFA SRL";
        QTest::newRow("RT di privati") << 1 << Value(-1) << "ROMA (RM)" << "ROMA (RM)";
        QTest::newRow("RT di privati, col nome di una ditta") << 1 << Value(-1) << "" << "";
    }
    void nomeNelFile()
    {
        QFETCH(int, tipoMod);
        QFETCH(Value, privati);
        QFETCH(QString, memorizzato);
        QFETCH(QString, ragSoc);
        const ir::Riempi riempi = moduli({ir::alfa({{"tipoMod", tipoMod}, {"Privati", privati},
                                                     {"ragSoc", memorizzato.isEmpty() ? QStringLiteral("ALFA SRL") : memorizzato}})});
        if (ragSoc.isEmpty() && tipoMod == 1) {
            QCOMPARE(ir::rifiutoEsportazione(riempi),
                     QStringLiteral("Esportazione non eseguita: dichiarazione n. 1 (01234567897), record BB, campo n. 10 (posizione 80), "
                                    "\"Nome o ragione sociale\": il valore \"ALFA SRL\" non può essere scritto nel file di esportazione "
                                    "(il file di esportazione non riporta il nome di un modulo RT di privati: l'importazione gli dà quello "
                                    "del suo comune, \"ROMA (RM)\").\r\r"
                                    "Correggere il dato e verificare la dichiarazione prima di esportarla."));
            return;
        }
        if (ragSoc.isEmpty()) {
            QCOMPARE(ir::rifiutoEsportazione(riempi),
                     QStringLiteral("Esportazione non eseguita: dichiarazione n. 1 (01234567897), record BB, campo n. 20 (posizione 235), "
                                    "\"Origine del rifiuto\": il valore -1 non può essere scritto nel file di esportazione (il file di "
                                    "esportazione non riporta questo dato per un modulo %1: il valore andrebbe perso).\r\r"
                                    "Correggere il dato e verificare la dichiarazione prima di esportarla.")
                         .arg(tipoMod == 2 ? QStringLiteral("DR") : QStringLiteral("TE")));
            return;
        }
        const QList<QByteArray> f = ir::esportata(riempi);
        const QByteArray nome = ragSoc == QLatin1String("ROMA (RM)") ? QByteArray() : ragSoc.toLatin1();
        const int campo = ir::campo("BB", "ragione sociale");
        QCOMPARE(ir::conCampo(f[ir::indice(f, "BB")], "BB", campo, nome), f[ir::indice(f, "BB")]);
        Connection &cn = importa(f);
        QCOMPARE(cn.scalar("SELECT ragSoc FROM ModRif").toString(), ragSoc);
    }

    // ---- Waste sheet ----

    void foglio()
    {
        Connection &cn = importa([](et::Db &d, qint64 sa) { ::foglio(d, sa); });
        QCOMPARE(ir::riga(cn, "SELECT rifCod, sfSolidoP, sfSolidoNP, qtaProd, umiProd, qtaTerzi, umiTerzi, qtaCons, "
                              "umiCons, qtaGiacRec, umiGiacRec, qtaSmalt, umiSmalt FROM SezRif"),
                 QStringLiteral("170504|0|-1|100000|2|0|1|100000|2|15000|1|0|1"));
    }

    void moduloTE()
    {
        Connection &cn = importa(moduli({{{"tipoMod", 3}, {"codFisc", "01234567897"}, {"ragSoc", "ALFA SRL"}}}));
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, nazID, "
                              "regCE, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, qtaDisc, discDep, disc191, "
                              "RifID = (SELECT RifID FROM SezRif) FROM ModRif"),
                 QStringLiteral("3|0|01234567897|ALFA SRL|0|0|N|N|N|0|N|0|1|0|1|0|1|0|0|0|1"));
    }

    void moduloRT_data()
    {
        QTest::addColumn<int>("prv");
        QTest::addColumn<int>("com");
        QTest::addColumn<QByteArray>("nome");     // written in the name field of the file
        QTest::addColumn<QString>("ragSoc");      // stored; "rifiutata": refused
        QTest::newRow("roma") << 58 << 91 << QByteArray() << "ROMA (RM)";
        QTest::newRow("aquila") << 66 << 49 << QByteArray() << "L'AQUILA (AQ)";
        QTest::newRow("ignoto") << 58 << 999 << QByteArray() << "N";
        // The export writes an RT line of private persons without a name: a name there
        // is refused, never stored nor registered as a firm (in a place the list knows the
        // import names the module after it, and the line written back differs; elsewhere
        // it would keep the name, which the export could not write).
        QTest::newRow("roma-nome") << 58 << 91 << QByteArray("PIPPO") << "rifiutata";
        QTest::newRow("ignoto-nome") << 58 << 999 << QByteArray("PLUTO") << "rifiutata";
    }
    void moduloRT()
    {
        QFETCH(int, prv);
        QFETCH(int, com);
        QFETCH(QByteArray, nome);
        QFETCH(QString, ragSoc);
        // Stored named after its municipality, as the window names it (none for a place the
        // list lacks).
        const Value comeComune = ragSoc == QLatin1String("rifiutata") ? Value(nome == "PIPPO" ? "ROMA (RM)" : QString())
                                 : ragSoc == QLatin1String("N")      ? Value()
                                                                     : Value(ragSoc);
        QList<QByteArray> f = ir::esportata(moduli({ir::alfa({{"tipoMod", 1}, {"Privati", -1}, {"ragSoc", comeComune},
                                                              {"prvIstat", prv}, {"comIstat", com},
                                                              {"qtaSmalt", q(1)}, {"umiSmalt", 1}, {"qtaDep", q(2)}, {"umiDep", 2},
                                                              {"qtaDisc", q(0.125)}, {"umiDisc", 1}, {"discDep", 1}})}));
        const int i = ir::indice(f, "BB");
        if (!nome.isEmpty()) f[i] = ir::conCampo(f[i], "BB", ir::campo("BB", "ragione sociale"), nome);
        if (ragSoc == QLatin1String("rifiutata")) {
            const QString r = rifiutata(f, i, com == 999 ? controllo::CampoNonAmmesso : controllo::NonRiscrivibile,
                                        ir::campo("BB", "ragione sociale"));
            QVERIFY2(r.isEmpty(), qPrintable(r));
            return;
        }
        Connection &cn = importa(f);
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, ragSoc, qtaSmalt, umiSmalt, qtaDep, umiDep, qtaDisc, umiDisc, "
                              "discDep, disc191 FROM ModRif"),
                 QStringLiteral("1|-1|%1|10000|1|20000|2|1250|1|1|0").arg(ragSoc));
        // Without a name in the file: no firm.
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM Ditte"), 0);
    }

    void moduloRTSenzaPrivati()
    {
        Connection &cn = importa(moduli({ir::alfa({{"tipoMod", 1}})}));
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, ragSoc, via, civico, cap, qtaMod FROM ModRif"),
                 QStringLiteral("1|0|ALFA SRL|VIA ROMA|1|00118|10000"));
        QCOMPARE(ir::riga(cn, "SELECT codFisc, ragSoc, prvIstat, comIstat FROM Ditte"), QStringLiteral("01234567897|ALFA SRL|58|91"));
    }

    void moduloDR_data()
    {
        QTest::addColumn<int>("campo");     // the field changed (0: none)
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<int>("codice");    // of the refusal (0: imported)
        QTest::newRow("DR") << 0 << QByteArray() << 0;
        // A kind the layout does not list is refused, never read as DR.
        QTest::newRow("rt") << ir::campo("BB", "tipo di modulo") << QByteArray("rt") << int(controllo::CampoNonAmmesso);
        QTest::newRow("XX") << ir::campo("BB", "tipo di modulo") << QByteArray("XX") << int(controllo::CampoNonAmmesso);
        // The private-origin flag of a DR line is always written 0.
        QTest::newRow("privati") << ir::campo("BB", "provenienza da privati") << QByteArray("1") << int(controllo::NonRiscrivibile);
    }
    void moduloDR()
    {
        QFETCH(int, campo);
        QFETCH(QByteArray, testo);
        QFETCH(int, codice);
        QList<QByteArray> f = ir::esportata(moduli({ir::alfa({{"tipoMod", 2}, {"qtaDep", q(2)}, {"umiDep", 2}})}));
        const int i = ir::indice(f, "BB");
        if (campo > 0) f[i] = ir::conCampo(f[i], "BB", campo, testo);
        if (codice) {
            const QString r = rifiutata(f, i, codice, campo);
            QVERIFY2(r.isEmpty(), qPrintable(r));
            return;
        }
        Connection &cn = importa(f);
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, ragSoc, qtaDep, umiDep, discDep, disc191 FROM ModRif"),
                 QStringLiteral("2|0|ALFA SRL|20000|2|0|0"));
    }

    void moduloRE_data()
    {
        QTest::addColumn<int>("attivita");
        QTest::addColumn<bool>("ammessa");
        for (int a = 0; a <= 9; ++a)
            QTest::newRow(qPrintable(QString::number(a))) << a << (a == 0 || a == 2 || a == 4 || a == 5 || a == 6);
    }
    void moduloRE()
    {
        QFETCH(int, attivita);
        QFETCH(bool, ammessa);
        const Riempi re = moduli({{{"tipoMod", 5}, {"prvIstat", 58}, {"comIstat", 91}, {"Privati", ammessa ? attivita : 0},
                                   {"qtaMod", q(4)}, {"umiMod", 2}}});
        if (!ammessa) {
            // An activity the layout does not list is refused, never stored as 0.
            QList<QByteArray> f = ir::esportata(re);
            const int i = ir::indice(f, "BC");
            f[i] = ir::conCampo(f[i], "BC", ir::campo("BC", "attività"), QByteArray::number(attivita));
            QVERIFY2(rifiutata(f, i, controllo::CampoNonAmmesso, ir::campo("BC", "attività")).isEmpty(), "");
            return;
        }
        Connection &cn = importa(re);
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, prvIstat, comIstat, cap, codFisc, qtaMod, umiMod FROM ModRif"),
                 QStringLiteral("5|%1|58|91|N|N|40000|2").arg(attivita));
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM Ditte"), 0);
    }

    void impiantoEClasse_data()
    {
        QTest::addColumn<int>("impianto");
        QTest::addColumn<int>("classe");
        QTest::addColumn<QString>("atteso");   // Privati|discDep, or the field refused
        QTest::newRow("21-6") << 21 << 6 << "21|6";
        QTest::newRow("27-8") << 27 << 8 << "27|8";
        QTest::newRow("34-7") << 34 << 7 << "34|7";
        QTest::newRow("00-0") << 0 << 0 << "0|0";
        // A plant type or a class the layout does not list: refused at its field, never
        // stored as 0.
        QTest::newRow("28-5") << 28 << 5 << "8";
        QTest::newRow("29-9") << 29 << 9 << "10";
        QTest::newRow("35-0") << 35 << 0 << "8";
        QTest::newRow("20") << 20 << 7 << "8";
    }
    void impiantoEClasse()
    {
        QFETCH(int, impianto);
        QFETCH(int, classe);
        QFETCH(QString, atteso);
        const bool ammesso = atteso.contains(u'|');
        QList<QByteArray> f = ir::esportata([&](et::Db &d, qint64 sa) {
            mg(d, ::foglio(d, sa), {{"Privati", ammesso ? impianto : 21}, {"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", ammesso ? classe : 6}});
        });
        if (!ammesso) {
            const int i = ir::indice(f, "BD");
            f[i] = ir::conCampo(ir::conCampo(f[i], "BD", 8, QByteArray::number(impianto).rightJustified(2, '0')), "BD", 10,
                                QByteArray::number(classe));
            QVERIFY2(rifiutata(f, i, controllo::CampoNonAmmesso, atteso.toInt()).isEmpty(), "");
            return;
        }
        Connection &cn = importa(f);
        QCOMPARE(ir::riga(cn, "SELECT Privati, discDep FROM ModRif"), atteso);
    }

    void smaltimento191()
    {
        Connection &cn = importa([](et::Db &d, qint64 sa) {
            mg(d, ::foglio(d, sa), {{"Privati", 21}, {"qta191", q(3.5)}, {"umi191", 2}, {"disc191", 8}},
               {{3, "D10", 12.5, 2}, {3, "D15", 1, 1}});
        });
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, qta191, umi191, disc191, qtaDep, umiDep, discDep FROM ModRif"),
                 QStringLiteral("4|35000|2|8|0|1|0"));
        QCOMPARE(ir::righe(cn, "SELECT Posizione, Codice, qta, umi FROM RecRif ORDER BY rrID"),
                 QStringLiteral("3|D10|125000|2\n3|D15|10000|1"));
    }

    // A landfill line without a landfill quantity has class 0: a class stored without its
    // quantity (another tool's) is refused by the export, which would write it 0; a file
    // that holds a class beside a zero landfill quantity is refused by the import.
    void discaricaVuota()
    {
        QCOMPARE(ir::rifiutoEsportazione([](et::Db &d, qint64 sa) {
                     mg(d, ::foglio(d, sa), {{"Privati", 21}, {"discDep", 7}}, {{2, "D10", 1, 2}});
                 }),
                 QStringLiteral("Esportazione non eseguita: dichiarazione n. 1 (01234567897), record BD, campo n. 10 (posizione 64), "
                                "\"Smaltimento: Classificazione della discarica (D.Lgs. 36/2003)\": il valore 7 non può essere scritto "
                                "nel file di esportazione (il file riporta la classificazione solo accanto a una quantità in discarica: "
                                "senza, vi scrive 0, che l'importazione rilegge al posto della classificazione).\r\r"
                                "Correggere il dato e verificare la dichiarazione prima di esportarla."));
        QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            mg(d, ::foglio(d, sa), {{"Privati", 21}, {"discDep", 0}}, {{2, "D10", 1, 2}});
        });
        const int i = ir::indice(f, "BD");
        QVERIFY(i > 0);
        const int classe = ir::campo("BD", "classe della discarica");
        QCOMPARE(f[i].mid(tracciato::campi(tracciato::BD).at(classe - 1).posizione - 1, 1), QByteArray("0"));
        Connection &cn = importa(f);
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, qtaDep, umiDep, discDep FROM ModRif"), QStringLiteral("4|0|2|0"));
        QCOMPARE(ir::righe(cn, "SELECT Posizione, Codice, qta, umi FROM RecRif"), QStringLiteral("2|D10|10000|2"));
        // A class beside a zero landfill quantity is refused at its field, saying why: the
        // export could not write it back.
        f[i] = ir::conCampo(f[i], "BD", classe, "7");
        const QString r = rifiutata(f, i, controllo::CampoNonAmmesso, classe);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    void giacenzeZero()
    {
        // A recovery line with both stocks 0: the module's defaults stay.
        Connection &c2 = importa([](et::Db &d, qint64 sa) { mg(d, ::foglio(d, sa), {}, {{1, "R3", 1, 1}}); });
        QCOMPARE(ir::riga(c2, "SELECT qtaMod, umiMod, qtaSmalt, umiSmalt FROM ModRif"), QStringLiteral("0|1|0|1"));
        QCOMPARE(ir::righe(c2, "SELECT Posizione, Codice, qta, umi FROM RecRif"), QStringLiteral("1|R3|10000|1"));
        // A second recovery line of the module (R13, both stocks 0) is one the export never
        // writes: refused at that line, whatever its stocks.
        QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            mg(d, ::foglio(d, sa), {{"qtaMod", q(5)}, {"umiMod", 2}, {"qtaSmalt", q(0.5)}, {"umiSmalt", 2}}, {{1, "R1", 2, 2}});
        });
        const int i = ir::indice(f, "BE");
        QByteArray seconda = f[i];
        for (int c = ir::campo("BE", "quantità R1"); c <= ir::campo("BE", "giacenza al 31/12 da avviare a smaltimento", 1); ++c)
            seconda = ir::conCampo(seconda, "BE", c, tracciato::campi(tracciato::BE).at(c - 1).forma == tracciato::Forma::Unita ? "0" : "0000000,000");
        seconda = ir::conCampo(ir::conCampo(seconda, "BE", ir::campo("BE", "quantità R13"), "0000004,000"), "BE",
                               ir::campo("BE", "quantità R13", 1), "1");
        f.insert(i + 1, seconda);
        QVERIFY2(rifiutata(f, i + 1, controllo::RigheDiscordanti).isEmpty(), "");
    }

    void moduliMG()
    {
        const QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            const qint64 a = ::foglio(d, sa);
            mg(d, a, {{"qtaDep", q(2)}, {"umiDep", 2}, {"discDep", 6}, {"qta191", q(3)}, {"umi191", 2}, {"disc191", 7},
                      {"qtaMod", q(1)}, {"umiMod", 2}, {"qtaSmalt", q(1)}, {"umiSmalt", 2}},
               {{2, "D3", 1, 2}, {1, "R5", 4, 2}});
            mg(d, a, {{"qtaDep", q(1)}, {"umiDep", 2}}, {{1, "R1", 1, 1}});
            const qint64 b = ::foglio(d, sa, "170601");
            mg(d, b, {}, {{1, "R2", 1, 1}});
            mg(d, b, {{"qtaDep", q(2)}, {"umiDep", 2}});
        });
        // The lines of each sheet carry its number and code, the MG lines their module's (a
        // RIF sheet's MG module always has its landfill line).
        QStringList mgLinee;
        for (const QByteArray &r : f)
            if (r.startsWith("BD") || r.startsWith("BE")) mgLinee << QString::fromLatin1(r.left(2) + r.mid(41, 16));
        QCOMPARE(mgLinee, (QStringList{"BD0001;170504;0001", "BD0001;170504;0001", "BE0001;170504;0001", "BD0001;170504;0002",
                                       "BE0001;170504;0002", "BD0002;170601;0001", "BE0002;170601;0001",
                                       "BD0002;170601;0002"}));
        Connection &cn = importa(f);
        QCOMPARE(ir::righe(cn, "SELECT s.rifCod, m.tipoMod, m.qtaDep, m.discDep, m.qta191, m.disc191, m.qtaMod, m.qtaSmalt, "
                               "(SELECT GROUP_CONCAT(Codice) FROM RecRif r WHERE r.mrID = m.mrID) "
                               "FROM ModRif m JOIN SezRif s ON s.RifID = m.RifID ORDER BY m.mrID"),
                 QStringLiteral("170504|4|20000|6|30000|7|10000|10000|D3,R5\n"
                                "170504|4|10000|0|0|0|0|0|R1\n"
                                "170601|4|0|0|0|0|0|0|R2\n"
                                "170601|4|20000|0|0|0|0|0|N"));
        // A second landfill line of one module (another quantity): refused at that line.
        QList<QByteArray> doppia = f;
        const int i = ir::indice(f, "BD", 3);
        doppia.insert(i + 1, ir::conCampo(f[i], "BD", ir::campo("BD", "quantità in discarica"), "0000001,000"));
        QVERIFY2(rifiutata(doppia, i + 1, controllo::RigheDiscordanti).isEmpty(), "");
    }

    // A module of another kind between two lines of one MG module: the export writes the
    // MG modules after every other of the sheet, so the file is refused at that line.
    void mgDopoAltroModulo()
    {
        QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            const qint64 rif = ::foglio(d, sa);
            d.insert("ModRif", ir::alfa({{"RifID", rif}, {"tipoMod", 1}}));
            mg(d, rif, {{"qtaDep", q(1)}, {"umiDep", 2}}, {{1, "R1", 1, 1}});
        });
        const int bb = ir::indice(f, "BB");
        QCOMPARE(f[bb + 1].left(2), QByteArray("BD"));
        f.move(bb, bb + 1);
        const QString r = rifiutata(f, bb + 1, controllo::RigheDiscordanti);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    // ---- Intermediation ----

    void intermediazione()
    {
        const QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            auto modulo = [&](qint64 in, int tipo, const et::Campi &c) {
                d.insert("ModInt", et::Campi{{"IntID", in}, {"tipoMod", tipo}, {"ragSoc", "BETA SPA"}, {"via", "VIA VERDI"}, {"civico", "2B"},
                                             {"qtaMod", q(3)}, {"umiMod", 2}} + c);
            };
            auto scheda = [&](const char *cod) {
                return d.insert("SezInt", {{"saID", sa}, {"rifCod", cod}, {"sfSolidoP", -1}, {"intQta", q(7.25)}, {"intUmi", 2}});
            };
            const qint64 a = scheda("170504");
            modulo(a, 2, {{"codFisc", "01234567897"}, {"prvIstat", 58}, {"comIstat", 91}});
            modulo(a, 1, {{"codFisc", "02345678901"}, {"prvIstat", 15}, {"comIstat", 146}});
            modulo(a, 1, {{"codFisc", "03456789012"}, {"nazID", 276}});
            modulo(scheda("170601"), 1, {{"prvIstat", 58}, {"comIstat", 91}});
        });
        Connection &cn = importa(f);
        QCOMPARE(ir::righe(cn, "SELECT rifCod, sfSolidoP, sfSolidoNP, intQta, intUmi FROM SezInt ORDER BY IntID"),
                 QStringLiteral("170504|-1|0|72500|2\n170601|-1|0|72500|2"));
        // The UO modules of a sheet before its UD ones, as the file has them.
        QCOMPARE(ir::righe(cn, "SELECT s.rifCod, m.tipoMod, m.codFisc, m.prvIstat, m.comIstat, m.via, m.civico, m.cap, m.nazID, "
                               "m.qtaMod, m.umiMod FROM ModInt m JOIN SezInt s ON s.IntID = m.IntID ORDER BY m.miID"),
                 QStringLiteral("170504|1|02345678901|15|146|VIA VERDI|2B|N|0|30000|2\n"
                                "170504|1|03456789012|0|0|VIA VERDI|2B|N|276|30000|2\n"
                                "170504|2|01234567897|58|91|VIA VERDI|2B|N|0|30000|2\n"
                                "170601|1|N|58|91|VIA VERDI|2B|N|0|30000|2"));
        // UD and UO alike, with their address; abroad and without code nothing.
        QCOMPARE(ir::righe(cn, "SELECT codFisc, prvIstat, comIstat, cap FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|58|91|N\n02345678901|15|146|N"));
        // A sheet without its code and a kind in lower case: refused, never stored as
        // Null or as UD.
        QList<QByteArray> g = f;
        const int da = ir::indice(g, "DA");
        g[da] = ir::conCampo(g[da], "DA", ir::campo("DA", "codice rifiuto"), "");
        QVERIFY2(rifiutata(g, da, controllo::CampoNonAmmesso, ir::campo("DA", "codice rifiuto")).isEmpty(), "DA");
        g = f;
        const int db = ir::indice(g, "DB");
        g[db] = ir::conCampo(g[db], "DB", ir::campo("DB", "tipo di modulo"), "uo");
        QVERIFY2(rifiutata(g, db, controllo::CampoNonAmmesso, ir::campo("DB", "tipo di modulo")).isEmpty(), "uo");
    }

    // ---- Materials ----

    void materiali_data()
    {
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("tipo");              // the sheet's kind (vfuTipo; 0: none)
        QTest::addColumn<QList<int>>("mappa");      // column n ← slot mappa[n-1] (0: none)
        QTest::addColumn<int>("libero");            // a slot the section's map leaves unused
        QTest::newRow("RIF") << "RIF" << "SezAnag" << 0
                             << QList<int>{1, 2, 3, 4, 5, 6, 9, 7, 8, 10, 11, 12, 13, 14, 15, 21, 16, 17, 18, 19, 22, 23, 24, 25} << 20;
        QTest::newRow("IMB") << "IMB" << "SezImb" << 0 << QList<int>{8, 7, 9, 11, 12, 20, 25} << 1;
        QTest::newRow("TRA") << "TRA" << "SezRaee" << 0 << QList<int>{8, 9, 7, 10, 12, 21, 25} << 1;
        QTest::newRow("AUT") << "AUT" << "SezVfu" << 1 << QList<int>{8, 9, 7, 10, 12, 21, 15, 25, 0} << 24;
        QTest::newRow("ROT") << "ROT" << "SezVfu" << 2 << QList<int>{8, 9, 7, 10, 12, 21, 15, 25, 24} << 1;
        QTest::newRow("FRA") << "FRA" << "SezVfu" << 3 << QList<int>{8, 9, 7, 10, 12, 21, 15, 25, 24} << 1;
    }
    void materiali()
    {
        QFETCH(QString, sezione);
        QFETCH(QString, tabella);
        QFETCH(int, tipo);
        QFETCH(QList<int>, mappa);
        QFETCH(int, libero);
        // Column n holds 100 + the slot it maps to, in tonnes; a column the section maps to no
        // slot (AUT's ninth) holds nothing, which the file has no room for.
        et::Campi colonne;
        for (int n = 1; n <= mappa.size(); ++n)
            colonne << qMakePair(QString::fromLatin1(tracciato::colonnaMateriale(true, n)), q(mappa[n - 1] ? 100 + mappa[n - 1] : 0))
                    << qMakePair(QString::fromLatin1(tracciato::colonnaMateriale(false, n)), Value(2));
        const QList<QByteArray> f = ir::esportata([&](et::Db &d, qint64 sa) {
            if (tabella == QLatin1String("SezAnag")) {
                QStringList s;
                Params v;
                for (const auto &c : colonne) {
                    s << c.first + QStringLiteral(" = ?");
                    v << c.second;
                }
                d.cn.exec(QStringLiteral("UPDATE SezAnag SET %1 WHERE saID = %2").arg(s.join(u','), QString::number(sa)), v);
            } else if (tabella == QLatin1String("SezImb")) {
                d.insert("SezImb", et::Campi{{"saID", sa}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}} + colonne);
            } else if (tabella == QLatin1String("SezRaee")) {
                d.insert("SezRaee", et::Campi{{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(1)}, {"srUmi", 2}} + colonne);
            } else {
                d.insert("SezVfu", et::Campi{{"saID", sa}, {"vfuTipo", tipo}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}} + colonne);
            }
        });
        // The file's slots: 100 + k in slot k where the section maps one, 0 elsewhere.
        const int ma = ir::indice(f, "MA");
        QVERIFY(ma > 0);
        QCOMPARE(f[ma].mid(41, 3), sezione.toLatin1());
        for (int k = 1; k <= 25; ++k) {
            const tracciato::Campo &c = tracciato::campi(tracciato::MA).at(4 + 2 * k);
            const bool mappata = mappa.contains(k) && !(sezione == QLatin1String("AUT") && k == 24);
            QCOMPARE(f[ma].mid(c.posizione - 1, 13),
                     mappata ? QByteArray::number(100 + k).rightJustified(7, '0') + ",000;2" : QByteArray("0000000,000;0"));
        }
        Connection &cn = importa(f);
        QStringList sel, atteso;
        for (int n = 1; n <= mappa.size(); ++n) {
            sel << QStringLiteral("msQta%1, msUmi%1").arg(n, 2, 10, QLatin1Char('0'));
            const int slot = mappa[n - 1];
            atteso << (slot ? QStringLiteral("%1|2").arg((100 + slot) * 10000) : QStringLiteral("0|1"));
        }
        QCOMPARE(ir::riga(cn, QStringLiteral("SELECT %1 FROM %2").arg(sel.join(", "), tabella)), atteso.join(u'|'));

        // A second record of the section (zeros) is one the export never writes: refused.
        QList<QByteArray> doppia = f;
        QByteArray zeri = f[ma];
        for (int k = 1; k <= 25; ++k) zeri.replace(tracciato::campi(tracciato::MA).at(4 + 2 * k).posizione - 1, 13, "0000000,000;0");
        doppia.insert(ma + 1, zeri);
        const QString d = rifiutata(doppia, ma, controllo::NonRiscrivibile);
        QVERIFY2(d.isEmpty(), qPrintable(d));
        // A quantity in a slot the section leaves unused: refused at its field, never lost.
        QList<QByteArray> fuori = f;
        fuori[ma] = ir::conCampo(fuori[ma], "MA", 5 + 2 * libero, "0000001,000");
        fuori[ma] = ir::conCampo(fuori[ma], "MA", 6 + 2 * libero, "2");
        const QString r = rifiutata(fuori, ma, controllo::NonRiscrivibile, 5 + 2 * libero);
        QVERIFY2(r.isEmpty(), qPrintable(r));
        // A category where the section has none (only a TRA sheet's materials carry one).
        if (sezione != QLatin1String("TRA")) {
            QList<QByteArray> categoria = f;
            categoria[ma] = ir::conCampo(categoria[ma], "MA", 6, "21");
            const QString c = rifiutata(categoria, ma, controllo::NonRiscrivibile, 6);
            QVERIFY2(c.isEmpty(), qPrintable(c));
        }
    }

    // A materials line of a declaration without its own sheet never reaches the sheet of
    // the declaration before: the check refuses the file at that line (its key).
    void materialiDellaDichiarazione()
    {
        const QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}, {"msQta01", q(108)}, {"msUmi01", 2}});
        });
        const int ia = ir::indice(f, "IA"), ma = ir::indice(f, "MA");
        QVERIFY(ia > 0 && ma == ia + 1);
        QByteArray aa2 = f[1];
        aa2.replace(64, 10, "ALTRA DITT");
        const QList<QByteArray> g = {f[0], f[1], f[2], f[ia], aa2, f[2], f[ma]};
        QVERIFY2(rifiutata(g, 6, controllo::ChiaveFiglio).isEmpty(), "IMB");
    }

    void materialiSenzaSezione_data()
    {
        QTest::addColumn<QByteArray>("sezione");
        QTest::newRow("CRR") << QByteArray("CRR");
        QTest::newRow("vuota") << QByteArray("   ");
        QTest::newRow("rif") << QByteArray("rif");
    }
    void materialiSenzaSezione()
    {
        QFETCH(QByteArray, sezione);
        // A CR sheet, and the RIF materials moved after it with another section.
        QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            d.cn.exec(QStringLiteral("UPDATE SezAnag SET msQta01 = 10000, msUmi01 = 2 WHERE saID = %1").arg(sa));
            d.insert("SezRaee", {{"saID", sa}, {"srTipo", 2}, {"srRAEE", 21}, {"srUL", -1}, {"srQta", q(1)}, {"srUmi", 2}});
        });
        const int ma = ir::indice(f, "MA");
        QVERIFY(ma > 0 && f.last().startsWith("RA"));
        QByteArray l = f.takeAt(ma);
        l.replace(41, 3, sezione);
        f << l;
        // A materials line of no section of its own fails its key: the file is refused.
        QVERIFY2(rifiutata(f, int(f.size()) - 1, controllo::ChiaveFiglio).isEmpty(), "");
    }
};

QTEST_MAIN(TestRifiuti)
#include "tst_rifiuti.moc"
