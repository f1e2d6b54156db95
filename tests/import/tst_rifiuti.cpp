// The readers of the waste sheet (BA-BE), intermediation (DA, DB) and materials (MA)
// records and the look-ups they share (countries, municipality names, the firms
// register): lines written by hand, imported, rows compared.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRighe.h"

using ir::Linea;
using ir::Op;
using ir::Soggetto;

namespace {

QByteArray BA(const QString &cod = QStringLiteral("170504"), int numero = 1)
{
    Linea l("BA");
    l.n(numero, 4).t(cod, 6);
    for (int i = 0; i < 7; ++i) l.f(i == 1);
    l.q(10, '2').q(0, '0').n(0, 5).q(0, '0').n(0, 5).q(0, '0').n(0, 5).q(10, '2').n(1, 5);
    l.q(1.5, '1').q(0, '0').q(0, '0').q(0, '0');
    return l.fine();
}

struct ModBB {
    QString tipo = QStringLiteral("RT");
    Soggetto s;
    int privati = 0;
    int risposta1 = 0, risposta2 = 0;
};

QByteArray BB(const ModBB &m, int numero = 1)
{
    Linea l("BB");
    l.n(numero, 4).t(QStringLiteral("170504"), 6).t(m.tipo, 2).n(1, 5).soggetto(m.s).n(m.privati, 1);
    l.q(1, '1').q(2, '2').q(3, '1').q(0, '0').q(0.125, '1');
    return l.n(m.risposta1, 1).n(m.risposta2, 1).fine();
}

QByteArray BC(int prv, int com, int attivita, double qta = 4)
{
    Linea l("BC");
    return l.n(1, 4).t(QStringLiteral("170504"), 6).n(1, 5).n(prv, 3).n(com, 3).n(attivita, 1).q(qta, '2').fine();
}

QByteArray BD(int mg, bool art191, int classe, double deposito, const ir::Ops &d = {}, int impianto = 21)
{
    Linea l("BD");
    return l.n(1, 4).t(QStringLiteral("170504"), 6).n(mg, 4).n(impianto, 2).smaltimento(art191, classe, deposito, d).fine();
}

QByteArray BE(int mg, const ir::Ops &r, double giacRec = 0, double giacSmalt = 0, char umi = '2')
{
    Linea l("BE");
    return l.n(1, 4).t(QStringLiteral("170504"), 6).n(mg, 4).recupero(r, giacRec, giacSmalt, umi, umi).fine();
}

QByteArray DA(const QString &cod)
{
    Linea l("DA");
    l.n(1, 4).t(cod, 6);
    for (int i = 0; i < 7; ++i) l.f(i == 0);
    return l.q(7.25, '2').n(1, 5).n(1, 5).fine();
}

QByteArray DB(const QString &tipo, const QString &cf, int prv, int com, const QString &nazione = QString(),
              const QString &nome = QStringLiteral("BETA SPA"))
{
    Linea l("DB");
    l.n(1, 4).t(QStringLiteral("170504"), 6).t(tipo, 2).n(1, 5).t(cf, 16).t(nome, 60).n(prv, 3).n(com, 3);
    return l.t(QStringLiteral("VIA VERDI"), 30).t(QStringLiteral("2B"), 6).t(nazione, 20).q(3, '2').fine();
}

QByteArray MA(const QString &sezione, double base, char umi = '2')
{
    Linea l("MA");
    // A TRA sheet's materials carry its category (the sheet lines here are of 21).
    l.t(sezione, 3).t(sezione == QLatin1String("TRA") ? QStringLiteral("21") : QStringLiteral("00"), 2);
    for (int k = 1; k <= 25; ++k) l.q(base == 0 ? 0 : base + k, base == 0 ? '0' : umi);
    return l.fine();
}

} // namespace

class TestRifiuti : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    int n_ = 0;
    std::unique_ptr<Connection> cn_;

    Connection &importa(const QList<QByteArray> &righe, const std::function<void(Connection &)> &prima = {})
    {
        const QString db = ir::destinazione(tmp.filePath(QString::number(++n_)));
        if (prima) {
            Connection c;
            c.open(db, false);
            prima(c);
        }
        const bool ok = ir::importa(db, righe);
        cn_ = std::make_unique<Connection>();
        cn_->open(db, false);
        if (!ok) qWarning("import failed");
        return *cn_;
    }
    // Lines whose last one the check refuses at `campo` (with `codice`): nothing written.
    QString rifiutata(const QList<QByteArray> &righe, int campo, int codice = importa::CampoNonAmmesso)
    {
        return ir::rifiutata(tmp.filePath(QString::number(++n_)), righe, campo, codice);
    }

private slots:
    void initTestCase() { QCOMPARE(ir::base().size(), 3); }

    // ---- Look-ups ----

    void nazioni_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<qint64>("nazID");
        QTest::newRow("italia") << "italia" << qint64(0);
        QTest::newRow("ITALIA") << "ITALIA" << qint64(0);
        QTest::newRow("vuoto") << "" << qint64(0);
        QTest::newRow("sconosciuto") << "ATLANTIDE" << qint64(-1);   // refused
        QTest::newRow("francia") << "francia" << qint64(250);
        QTest::newRow("Svizzera") << "Svizzera" << qint64(756);
    }
    void nazioni()
    {
        QFETCH(QString, nome);
        QFETCH(qint64, nazID);
        if (nazID < 0) {
            // A country the list lacks is refused, never stored as Italy.
            QVERIFY2(rifiutata({DA("170504"), DB("UO", "01234567897", 58, 91, nome)}, 15).isEmpty(), "");
            return;
        }
        Connection &cn = importa({DA("170504"), DB("UO", "01234567897", 58, 91, nome)});
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM ModInt"), 1);
        QCOMPARE(ir::conta(cn, "SELECT nazID FROM ModInt"), nazID);
    }

    void ditte()
    {
        // A carrier with a full address: code and name only.
        ModBB te;
        te.tipo = "TE";
        te.s.cf = "11111111111";
        te.s.nome = "VETTORE SRL";
        // A firm abroad (province 0): its module row, no firm.
        ModBB estero;
        estero.tipo = "DR";
        estero.s.cf = "FR123";
        estero.s.nome = "SOCIETE SA";
        estero.s.prv = 0;
        estero.s.com = 0;
        estero.s.nazione = "FRANCIA";
        // A firm already registered: never changed.
        ModBB nota;
        nota.s.cf = "02345678901";
        nota.s.nome = "NUOVO NOME";
        // A new firm with its address.
        ModBB nuova;
        nuova.tipo = "DR";
        nuova.s.cf = "03456789012";
        nuova.s.nome = "NUOVA SRL";
        nuova.s.prv = 90;   // renumbered: 90/1 → 113/1, postcode of the successor
        nuova.s.com = 1;
        nuova.s.cap = "";
        Connection &cn = importa({BA(), BB(te), BB(estero), BB(nota), BB(nuova)}, [](Connection &c) {
            c.exec("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via) VALUES ('02345678901', 'VECCHIO NOME', 15, 146, 'VIA A')");
        });
        QCOMPARE(ir::righe(cn, "SELECT codFisc, ragSoc, prvIstat, comIstat, via, civico, cap FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("02345678901|VECCHIO NOME|15|146|VIA A|N|N\n"
                                "03456789012|NUOVA SRL|113|1|VIA ROMA|1|07020\n"
                                "11111111111|VETTORE SRL|N|N|N|N|N"));
        QCOMPARE(ir::riga(cn, "SELECT prvIstat, comIstat, nazID, ragSoc FROM ModRif WHERE codFisc = 'FR123'"),
                 QStringLiteral("0|0|250|SOCIETE SA"));
        QCOMPARE(ir::riga(cn, "SELECT ragSoc, prvIstat, comIstat, cap FROM ModRif WHERE codFisc = '02345678901'"),
                 QStringLiteral("NUOVO NOME|58|91|00118"));
    }

    // ---- Waste sheet ----

    void foglio()
    {
        Connection &cn = importa({BA()});
        QCOMPARE(ir::riga(cn, "SELECT rifCod, sfSolidoP, sfSolidoNP, qtaProd, umiProd, qtaTerzi, umiTerzi, qtaCons, "
                              "umiCons, qtaGiacRec, umiGiacRec, qtaSmalt, umiSmalt FROM SezRif"),
                 QStringLiteral("170504|0|-1|100000|2|0|1|100000|2|15000|1|0|1"));
    }

    void moduloTE()
    {
        ModBB m;
        m.tipo = "TE";
        m.s.nazione = "FRANCIA";
        m.s.regCE = "AA0101";
        m.s.qta = 55;
        Connection &cn = importa({BA(), BB(m)});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, nazID, "
                              "regCE, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, qtaDisc, discDep, disc191, "
                              "RifID = (SELECT RifID FROM SezRif) FROM ModRif"),
                 QStringLiteral("3|0|01234567897|ALFA SRL|0|0|N|N|N|0|N|0|1|0|1|0|1|0|0|0|1"));
    }

    void moduloRT_data()
    {
        QTest::addColumn<int>("prv");
        QTest::addColumn<int>("com");
        QTest::addColumn<QString>("nome");        // the name field of the file
        QTest::addColumn<QString>("ragSoc");      // stored
        QTest::addColumn<QString>("ditta");       // the firm registered ("" none)
        QTest::newRow("roma-vuoto") << 58 << 91 << "" << "ROMA (RM)" << "";
        QTest::newRow("roma-nome") << 58 << 91 << "PIPPO" << "ROMA (RM)" << "PIPPO";
        QTest::newRow("rinumerato") << 90 << 1 << "" << "AGGIUS (OT)" << "";
        QTest::newRow("ignoto-vuoto") << 58 << 999 << "" << "N" << "";
        QTest::newRow("ignoto-nome") << 58 << 999 << "PLUTO" << "PLUTO" << "PLUTO";
    }
    void moduloRT()
    {
        QFETCH(int, prv);
        QFETCH(int, com);
        QFETCH(QString, nome);
        QFETCH(QString, ragSoc);
        QFETCH(QString, ditta);
        ModBB m;
        m.privati = 1;
        m.s.prv = prv;
        m.s.com = com;
        m.s.nome = nome;
        m.risposta1 = 1;
        Connection &cn = importa({BA(), BB(m)});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, ragSoc, qtaSmalt, umiSmalt, qtaDep, umiDep, qtaDisc, umiDisc, "
                              "discDep, disc191 FROM ModRif"),
                 QStringLiteral("1|-1|%1|10000|1|20000|2|1250|1|1|0").arg(ragSoc));
        QCOMPARE(ir::riga(cn, "SELECT COALESCE(MAX(ragSoc), '') FROM Ditte"), ditta);
    }

    void moduloRTSenzaPrivati()
    {
        ModBB m;
        Connection &cn = importa({BA(), BB(m)});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, ragSoc, via, civico, cap, qtaMod FROM ModRif"),
                 QStringLiteral("1|0|ALFA SRL|VIA ROMA|1|00118|10000"));
        QCOMPARE(ir::riga(cn, "SELECT codFisc, ragSoc, prvIstat, comIstat FROM Ditte"), QStringLiteral("01234567897|ALFA SRL|58|91"));
    }

    void moduloDR_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("DR") << "DR";
        QTest::newRow("rt") << "rt";
        QTest::newRow("XX") << "XX";
    }
    void moduloDR()
    {
        QFETCH(QString, tipo);
        ModBB m;
        m.tipo = tipo;
        m.privati = 1;
        m.risposta1 = m.risposta2 = 1;
        if (tipo != QLatin1String("DR")) {
            // A kind the layout does not list is refused, never read as DR.
            QVERIFY2(rifiutata({BA(), BB(m)}, 7).isEmpty(), "");
            return;
        }
        Connection &cn = importa({BA(), BB(m)});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, ragSoc, qtaDep, umiDep, discDep, disc191 FROM ModRif"),
                 QStringLiteral("2|0|ALFA SRL|20000|2|0|0"));
    }

    void moduloRE_data()
    {
        QTest::addColumn<int>("attivita");
        QTest::addColumn<int>("privati");
        for (int a = 0; a <= 9; ++a)
            QTest::newRow(qPrintable(QString::number(a))) << a << (a == 0 || a == 2 || a == 4 || a == 5 || a == 6 ? a : -1);
    }
    void moduloRE()
    {
        QFETCH(int, attivita);
        QFETCH(int, privati);
        if (privati < 0) {
            // An activity the layout does not list is refused, never stored as 0.
            QVERIFY2(rifiutata({BA(), BC(90, 1, attivita)}, 10).isEmpty(), "");
            return;
        }
        Connection &cn = importa({BA(), BC(90, 1, attivita)});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, Privati, prvIstat, comIstat, cap, codFisc, qtaMod, umiMod FROM ModRif"),
                 QStringLiteral("5|%1|113|1|N|N|40000|2").arg(privati));
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM Ditte"), 0);
    }

    void impiantoEClasse_data()
    {
        QTest::addColumn<int>("impianto");
        QTest::addColumn<int>("classe");
        QTest::addColumn<QString>("atteso");   // Privati|discDep
        QTest::newRow("21-6") << 21 << 6 << "21|6";
        QTest::newRow("27-8") << 27 << 8 << "27|8";
        // A plant type or a class the layout does not list: refused at its field, never
        // stored as 0.
        QTest::newRow("28-5") << 28 << 5 << "8";
        QTest::newRow("29-9") << 29 << 9 << "10";
        QTest::newRow("34-7") << 34 << 7 << "34|7";
        QTest::newRow("35-0") << 35 << 0 << "8";
        QTest::newRow("20") << 20 << 7 << "8";
        QTest::newRow("00-0") << 0 << 0 << "0|0";
    }
    void impiantoEClasse()
    {
        QFETCH(int, impianto);
        QFETCH(int, classe);
        QFETCH(QString, atteso);
        if (!atteso.contains(u'|')) {
            QVERIFY2(rifiutata({BA(), BD(1, false, classe, 0, {}, impianto)}, atteso.toInt()).isEmpty(), "");
            return;
        }
        Connection &cn = importa({BA(), BD(1, false, classe, 0, {}, impianto)});
        QCOMPARE(ir::riga(cn, "SELECT Privati, discDep FROM ModRif"), atteso);
    }

    void smaltimento191()
    {
        Connection &cn = importa({BA(), BD(1, true, 8, 3.5, {{10, Op{12.5, '2'}}, {15, Op{1, '1'}}, {2, Op{0, '2'}}})});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, qta191, umi191, disc191, qtaDep, umiDep, discDep FROM ModRif"),
                 QStringLiteral("4|35000|2|8|0|1|0"));
        QCOMPARE(ir::righe(cn, "SELECT Posizione, Codice, qta, umi FROM RecRif ORDER BY rrID"),
                 QStringLiteral("3|D10|125000|2\n3|D15|10000|1"));
    }

    void discaricaVuota()
    {
        Connection &cn = importa({BA(), BD(1, false, 7, 0)});
        QCOMPARE(ir::riga(cn, "SELECT tipoMod, qtaDep, umiDep, discDep FROM ModRif"), QStringLiteral("4|0|2|7"));
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM RecRif"), 0);
    }

    void giacenzeZero()
    {
        // The first BE writes the stocks; the second of the same module, with both 0,
        // leaves them while adding its R rows.
        Connection &cn = importa({BA(), BE(1, {{1, Op{2, '2'}}}, 5, 0.5), BE(1, {{13, Op{4, '1'}}}, 0, 0, '0')});
        QCOMPARE(ir::conta(cn, "SELECT COUNT(*) FROM ModRif"), 1);
        QCOMPARE(ir::riga(cn, "SELECT qtaMod, umiMod, qtaSmalt, umiSmalt FROM ModRif"), QStringLiteral("50000|2|5000|2"));
        QCOMPARE(ir::righe(cn, "SELECT Posizione, Codice, qta, umi FROM RecRif ORDER BY rrID"),
                 QStringLiteral("1|R1|20000|2\n1|R13|40000|1"));
        // Alone, with both 0: the defaults stay.
        Connection &c2 = importa({BA(), BE(1, {{3, Op{1, '1'}}}, 0, 0, '0')});
        QCOMPARE(ir::riga(c2, "SELECT qtaMod, umiMod, qtaSmalt, umiSmalt FROM ModRif"), QStringLiteral("0|1|0|1"));
        QCOMPARE(ir::conta(c2, "SELECT COUNT(*) FROM RecRif"), 1);
    }

    void moduliMG()
    {
        // The lines of the second sheet carry its number and code.
        auto seconda = [](QByteArray l) { return l.replace(41, 11, "0002;170601"); };
        Connection &cn = importa({BA(), BD(1, false, 6, 2, {{3, Op{1, '2'}}}), BD(1, true, 7, 3), BE(1, {{5, Op{4, '2'}}}, 1, 1),
                                  BD(2, false, 0, 1), BE(2, {{1, Op{1, '1'}}}),
                                  BA("170601", 2), seconda(BE(2, {{2, Op{1, '1'}}})), seconda(BD(1, false, 0, 1)),
                                  seconda(BD(1, false, 0, 2))});
        QCOMPARE(ir::righe(cn, "SELECT s.rifCod, m.tipoMod, m.qtaDep, m.discDep, m.qta191, m.disc191, m.qtaMod, m.qtaSmalt, "
                               "(SELECT GROUP_CONCAT(Codice) FROM RecRif r WHERE r.mrID = m.mrID) "
                               "FROM ModRif m JOIN SezRif s ON s.RifID = m.RifID ORDER BY m.mrID"),
                 QStringLiteral("170504|4|20000|6|30000|7|10000|10000|D3,R5\n"
                                "170504|4|10000|0|0|0|0|0|R1\n"
                                "170601|4|0|0|0|0|0|0|R2\n"
                                "170601|4|20000|0|0|0|0|0|N"));
    }

    void mgDopoAltroModulo()
    {
        // A module of another kind between two MG lines of one number: the current row
        // is no longer an MG module, so a new one is added.
        ModBB m;
        Connection &cn = importa({BA(), BD(1, false, 0, 1), BB(m), BE(1, {{1, Op{1, '1'}}})});
        QCOMPARE(ir::righe(cn, "SELECT tipoMod FROM ModRif ORDER BY mrID"), QStringLiteral("4\n1\n4"));
    }

    // ---- Intermediation ----

    void intermediazione()
    {
        // The second sheet's lines carry its number and code.
        auto seconda = [](QByteArray l) { return l.replace(41, 11, "0002;170601"); };
        Connection &cn = importa({DA("170504"), DB("UD", "01234567897", 58, 91), DB("UO", "02345678901", 90, 1),
                                  DB("UO", "03456789012", 0, 0, "GERMANIA"), seconda(DA("170601")), seconda(DB("UO", "", 58, 91))});
        QCOMPARE(ir::righe(cn, "SELECT rifCod, sfSolidoP, sfSolidoNP, intQta, intUmi FROM SezInt ORDER BY IntID"),
                 QStringLiteral("170504|-1|0|72500|2\n170601|-1|0|72500|2"));
        QCOMPARE(ir::righe(cn, "SELECT s.rifCod, m.tipoMod, m.codFisc, m.prvIstat, m.comIstat, m.via, m.civico, m.cap, m.nazID, "
                               "m.qtaMod, m.umiMod FROM ModInt m JOIN SezInt s ON s.IntID = m.IntID ORDER BY m.miID"),
                 QStringLiteral("170504|2|01234567897|58|91|VIA VERDI|2B|N|0|30000|2\n"
                                "170504|1|02345678901|113|1|VIA VERDI|2B|07020|0|30000|2\n"
                                "170504|1|03456789012|0|0|VIA VERDI|2B|N|276|30000|2\n"
                                "170601|1|N|58|91|VIA VERDI|2B|N|0|30000|2"));
        // UD and UO alike, with their address; abroad and without code nothing.
        QCOMPARE(ir::righe(cn, "SELECT codFisc, prvIstat, comIstat, cap FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|58|91|N\n02345678901|113|1|07020"));
        // A sheet without its code and a kind in lower case: refused, never stored as
        // Null or as UD.
        QVERIFY2(rifiutata({DA("")}, 6).isEmpty(), "DA");
        QVERIFY2(rifiutata({DA("170504"), DB("uo", "02345678901", 90, 1)}, 7).isEmpty(), "uo");
    }

    // ---- Materials ----

    void materiali_data()
    {
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QByteArray>("foglio");     // the sheet line before
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QList<int>>("mappa");      // column n ← slot mappa[n-1]
        const QByteArray vc = [] {
            Linea l("VC");
            l.t("AUT", 3).q(1).n(0, 5).n(0, 5).n(0, 5).n(0, 5).n(0, 1);
            for (int i = 0; i < 10; ++i) l.q(0, '0');
            return l.fine();
        }();
        QByteArray vcRot = vc, vcFra = vc;
        vcRot.replace(41, 3, "ROT");
        vcFra.replace(41, 3, "FRA");
        const QByteArray ia = Linea("IA").q(1).n(0, 5).n(0, 5).n(0, 5).n(0, 5).q(0, '0').fine();
        QByteArray ra;
        {
            Linea l("RA");
            l.t("TRA", 3).n(21, 2).f(false).n(0, 5).q(1).n(0, 5).n(0, 5).f(false).n(0, 5);
            for (int i = 0; i < 5; ++i) l.q(0, '0');
            ra = l.fine();
        }
        QTest::newRow("RIF") << "RIF" << QByteArray() << "SezAnag" << 24
                             << QList<int>{1, 2, 3, 4, 5, 6, 9, 7, 8, 10, 11, 12, 13, 14, 15, 21, 16, 17, 18, 19, 22, 23, 24, 25};
        QTest::newRow("IMB") << "IMB" << ia << "SezImb" << 7 << QList<int>{8, 7, 9, 11, 12, 20, 25};
        QTest::newRow("TRA") << "TRA" << ra << "SezRaee" << 7 << QList<int>{8, 9, 7, 10, 12, 21, 25};
        QTest::newRow("AUT") << "AUT" << vc << "SezVfu" << 9 << QList<int>{8, 9, 7, 10, 12, 21, 15, 25, 0};
        QTest::newRow("ROT") << "ROT" << vcRot << "SezVfu" << 9 << QList<int>{8, 9, 7, 10, 12, 21, 15, 25, 24};
        QTest::newRow("FRA") << "FRA" << vcFra << "SezVfu" << 9 << QList<int>{8, 9, 7, 10, 12, 21, 15, 25, 24};
    }
    void materiali()
    {
        QFETCH(QString, sezione);
        QFETCH(QByteArray, foglio);
        QFETCH(QString, tabella);
        QFETCH(int, colonne);
        QFETCH(QList<int>, mappa);
        QList<QByteArray> righe;
        if (!foglio.isEmpty()) righe << foglio;
        righe << MA(sezione, 100);
        Connection &cn = importa(righe);
        QStringList sel, atteso;
        for (int n = 1; n <= colonne; ++n) {
            sel << QStringLiteral("msQta%1, msUmi%1").arg(n, 2, 10, QLatin1Char('0'));
            const int slot = mappa[n - 1];
            atteso << (slot ? QStringLiteral("%1|2").arg((100 + slot) * 10000) : QStringLiteral("0|1"));
        }
        QCOMPARE(ir::riga(cn, QStringLiteral("SELECT %1 FROM %2").arg(sel.join(", "), tabella)), atteso.join(u'|'));

        // A second record of zeros overwrites every mapped column with 0 and unit 1.
        righe << MA(sezione, 0);
        Connection &c2 = importa(righe);
        atteso.clear();
        for (int n = 1; n <= colonne; ++n) atteso << QStringLiteral("0|1");
        QCOMPARE(ir::riga(c2, QStringLiteral("SELECT %1 FROM %2").arg(sel.join(", "), tabella)), atteso.join(u'|'));
    }

    // A materials line of a declaration without its own sheet never reaches the sheet of
    // the declaration before: the check refuses the file.
    void materialiDellaDichiarazione()
    {
        const QByteArray ia = Linea("IA").q(1).n(0, 5).n(0, 5).n(0, 5).n(0, 5).q(0, '0').fine();
        QByteArray aa2 = ir::base()[1];
        aa2.replace(64, 10, "ALTRA DITT");
        // The check refuses the file at that line (its key): nothing of it is written.
        QVERIFY2(rifiutata({ia, aa2, MA("IMB", 100)}, 0, importa::ChiaveFiglio).isEmpty(), "IMB");
    }

    void materialiSenzaSezione_data()
    {
        QTest::addColumn<QString>("sezione");
        QTest::newRow("CRR") << "CRR";
        QTest::newRow("vuota") << "";
        QTest::newRow("rif") << "rif";
    }
    void materialiSenzaSezione()
    {
        QFETCH(QString, sezione);
        Linea l("RA");
        l.t("CRR", 3).n(21, 2).f(false).n(0, 5).q(1).n(0, 5).n(0, 5).f(true).n(0, 5);
        for (int i = 0; i < 5; ++i) l.q(0, '0');
        // A materials line of no section of its own fails its key: the file is refused.
        QVERIFY2(rifiutata({l.fine(), MA(sezione, 100)}, 0, importa::ChiaveFiglio).isEmpty(), "");
    }
};

QTEST_MAIN(TestRifiuti)
#include "tst_rifiuti.moc"
