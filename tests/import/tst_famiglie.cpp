// The readers of the packaging (IA-IF), RAEE (RA-RF) and vehicle (VC-VH) records: lines
// written by hand from the record layouts, imported, rows compared. The DR and MG
// lines of the three families go through the same blocks, so their cases are one
// table run over each family.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRighe.h"
#include "tracciato.h"

using ir::Linea;
using ir::Op;
using ir::Soggetto;

namespace {

// ---- Packaging ----
QByteArray IA() { return Linea("IA").q(3, '2').n(1, 5).n(1, 5).n(0, 5).n(1, 5).q(0.5, '1').fine(); }
QByteArray IB(const QString &cod, int allAcc, const QString &pos, double qta, char umi = '2')
{
    return Linea("IB").t(cod, 6).n(allAcc, 1).t(pos, 2).q(qta, umi).fine();
}
QByteArray IC(const QString &cod, const QString &tipo, const Soggetto &s, int flag = 0, int tratt = 0)
{
    return Linea("IC").t(cod, 6).t(tipo, 2).n(1, 5).soggetto(s).n(flag, 1).n(tratt, 1).fine();
}

// ---- RAEE ----
QByteArray RA(const QString &tipo, int cat = 21, bool ul = false)
{
    Linea l("RA");
    l.t(tipo, 3).n(cat, 2).f(true).n(9, 5).q(12, '2').n(9, 5).n(9, 5).f(ul).n(9, 5);
    l.q(1, '1').q(0, '0').q(2, '2').q(0, '0').q(3.5, '1');
    return l.fine();
}
QByteArray RB(const QString &cod, const QString &pos, double qta, char umi = '2', const QString &sez = QStringLiteral("TRA"))
{
    return Linea("RB").t(sez, 3).n(21, 2).t(cod, 6).t(pos, 2).q(qta, umi).fine();
}
QByteArray RC(const QString &cod, const QString &tipo, const Soggetto &s, int privati, int tratt = 0)
{
    return Linea("RC").t("TRA", 3).n(21, 2).t(cod, 6).t(tipo, 2).n(1, 5).soggetto(s).n(privati, 1).n(tratt, 1).fine();
}

// ---- Vehicles ----
QByteArray VC(const QString &tipo)
{
    Linea l("VC");
    l.t(tipo, 3).q(1, '2').n(1, 5).n(1, 5).n(1, 5).n(1, 5).n(0, 1);
    l.q(2, '2').q(3, '2').q(4, '2').q(5, '2').q(6, '2').q(7, '2').q(8, '2').q(9, '2').q(10, '2').q(11, '2');
    return l.fine();
}
QByteArray VD(const QString &orig, const QString &cod, double qta)
{
    return Linea("VD").t("AUT", 3).t(orig, 2).t(cod, 6).q(qta, '2').fine();
}
QByteArray VE(const QString &cod, const QString &tipo, const Soggetto &s, bool privati, int tratt = 0)
{
    return Linea("VE").t("AUT", 3).t(cod, 6).t(tipo, 2).n(1, 5).f(privati).soggetto(s).n(tratt, 1).fine();
}

// ---- The three families through one table ----
struct Fam {
    const char *nome;
    QByteArray foglio;     // the sheet line
    const char *dr, *smalt, *recup;
    QByteArray testa;      // fields between the key and the waste code
    const char *moduli, *chiave, *operazioni, *padre;
    bool alluminio;
};

QList<Fam> famiglie()
{
    return {{"IMB", IA(), "ID", "IE", "IF", "", "ModImb", "mbID", "RecModImb", "siID", true},
            {"RAEE", RA("TRA"), "RD", "RE", "RF", "TRA;21;", "ModRaee", "msrID", "RecModRaee", "srID", false},
            {"VFU", VC("AUT"), "VF", "VG", "VH", "AUT;", "ModVfu", "mvID", "RecModVfu", "vfuID", false}};
}

QByteArray DR(const Fam &f, const QString &cod, int numero, const ir::Ops &slot, const Soggetto &s = {})
{
    Linea l(f.dr);
    l.b += f.testa;
    l.t(cod, 6).n(numero, 5).soggetto(s, f.alluminio ? 1 : -1).operazioni(slot);
    return l.fine();
}
QByteArray MGd(const Fam &f, const QString &cod, bool art191, int classe, double dep, const ir::Ops &d = {})
{
    Linea l(f.smalt);
    l.b += f.testa;
    return l.t(cod, 6).n(1, 5).smaltimento(art191, classe, dep, d).fine();
}
QByteArray MGr(const Fam &f, const QString &cod, const ir::Ops &r, double giacRec = 0, double giacSmalt = 0)
{
    Linea l(f.recup);
    l.b += f.testa;
    return l.t(cod, 6).n(1, 5).recupero(r, giacRec, giacSmalt, giacRec ? '2' : '0', giacSmalt ? '2' : '0').fine();
}
// The number of a field of a record type: the `quale`-th (from 0) named `nome`.
int campo(const char *tipo, const char *nome, int quale = 0)
{
    for (const tracciato::Campo &c : tracciato::campi(tracciato::numeroRecord(tipo)))
        if (qstrcmp(c.nome, nome) == 0 && quale-- == 0) return c.numero;
    return -1;
}

// A line of another kind of the family, in between (a row of the sheet).
QByteArray altra(const Fam &f, const QString &cod)
{
    if (QByteArray(f.nome) == "IMB") return IB(cod, 0, "RC", 1);
    if (QByteArray(f.nome) == "RAEE") return RB(cod, "DR", 1);
    return VD("RT", cod, 1);
}

} // namespace

class TestFamiglie : public QObject {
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
        if (!ir::importa(db, righe)) qWarning("import failed");
        cn_ = std::make_unique<Connection>();
        cn_->open(db, false);
        return *cn_;
    }
    // Lines whose last one the check refuses at `campo`: nothing written.
    QString rifiutata(const QList<QByteArray> &righe, int campo)
    {
        return ir::rifiutata(tmp.filePath(QString::number(++n_)), righe, campo);
    }

    static void tabellaFamiglie()
    {
        QTest::addColumn<int>("indice");
        const auto f = famiglie();
        for (int i = 0; i < f.size(); ++i) QTest::newRow(f[i].nome) << i;
    }

private slots:
    void initTestCase() { QCOMPARE(ir::base().size(), 3); }

    // ---- Packaging ----

    void imballaggi()
    {
        Soggetto te;
        te.cf = "11111111111";
        te.nome = "VETTORE SRL";
        te.nazione = "GERMANIA";
        te.regCE = "AB0102";
        te.qta = 2.5;
        te.umi = '2';
        Soggetto rt;
        rt.prv = 90;
        rt.com = 1;
        rt.cap = "";
        Connection &cn = importa({IA(), IB("150101", 0, "PP", 1.5), IB("150102", 0, "RC", 0), IB("150104", 1, "RX", 2, '1'),
                                  IB("150105", 1, "P1", 1), IB("150106", 0, "PP", 1),
                                  IC("150101", "TE", te), IC("150102", "RT", rt, 2, 2)});
        QCOMPARE(ir::riga(cn, "SELECT saID = (SELECT saID FROM SezAnag), qtaTerzi, umiTerzi, qtaGiac, umiGiac FROM SezImb"),
                 QStringLiteral("1|30000|2|5000|1"));
        QCOMPARE(ir::righe(cn, "SELECT rifCod, Posizione, allAcc, qta, umi, siID = (SELECT siID FROM SezImb) FROM RecImb ORDER BY riID"),
                 QStringLiteral("150101|4|0|15000|2|1\n150104|2|1|20000|1|1\n150105|3|1|10000|2|1\n150106|4|0|10000|2|1"));
        QCOMPARE(ir::righe(cn, "SELECT rifCod, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, cap, qtaMod, umiMod, nazID, "
                               "regCE, mbFlag, discDep FROM ModImb ORDER BY mbID"),
                 QStringLiteral("150101|3|11111111111|VETTORE SRL|58|91|VIA ROMA|00118|25000|2|276|AB0102|0|0\n"
                                "150102|1|01234567897|ALFA SRL|113|1|VIA ROMA|07020|10000|1|0|N|2|2"));
        // The carrier with code and name only; the RT firm
        // with its address.
        QCOMPARE(ir::righe(cn, "SELECT codFisc, ragSoc, prvIstat, comIstat, cap FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|ALFA SRL|113|1|07020\n11111111111|VETTORE SRL|N|N|N"));
        // What the layout does not allow is refused, never stored as another value: an
        // aluminium flag 7, a position "ZZ", a module kind "XY", a treatment beyond the
        // list, an RT module without its surface.
        QVERIFY2(rifiutata({IA(), IB("150105", 7, "P1", 1)}, 6).isEmpty(), "IB 7");
        QVERIFY2(rifiutata({IA(), IB("150106", 0, "ZZ", 1)}, 7).isEmpty(), "IB ZZ");
        QVERIFY2(rifiutata({IA(), IC("150102", "XY", te)}, 6).isEmpty(), "IC XY");
        QVERIFY2(rifiutata({IA(), IC("150102", "RT", rt, 2, 3)}, 20).isEmpty(), "IC 3");
        QVERIFY2(rifiutata({IA(), IC("150102", "RT", rt, 0, 0)}, 19).isEmpty(), "IC RT 0");
    }

    // ---- RAEE ----

    void raeeFoglio()
    {
        Connection &cn = importa({RA("CRR", 14, true), RA("TRA", 23, false)});
        QCOMPARE(ir::righe(cn, "SELECT srTipo, srRAEE, srStima, srUL, srQta, srUmi, qtaGiac, umiGiac, qtaSmalt, umiSmalt, "
                               "qtaRecMat, umiRecMat, qtaAppInt, umiAppInt, qtaRecEner, umiRecEner FROM SezRaee ORDER BY srID"),
                 QStringLiteral("2|14|-1|-1|120000|2|10000|1|0|1|20000|2|0|1|35000|1\n"
                                "1|23|-1|0|120000|2|10000|1|0|1|20000|2|0|1|35000|1"));
        // A section the layout does not list is refused, never read as CR.
        QVERIFY2(rifiutata({RA("xyz", 22, true)}, 5).isEmpty(), "xyz");
    }

    void raeeRighe_data()
    {
        QTest::addColumn<QString>("tipo");     // sheet kind
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<double>("qta");
        QTest::addColumn<QString>("atteso");   // Posizione|qta|umi or "" for no row
        // Zero rows: dropped for a code of the kind's list, kept (unit 1) for another.
        QTest::newRow("TRA-21") << "TRA" << "200121" << "DR" << 0.0 << "";
        QTest::newRow("TRA-22") << "TRA" << "200135" << "DR" << 0.0 << "1|0|1";
        QTest::newRow("TRA-entrambe") << "TRA" << "200123" << "DR" << 0.0 << "";
        QTest::newRow("CR-21") << "CRR" << "200121" << "" << 0.0 << "1|0|1";
        QTest::newRow("CR-22") << "CRR" << "200135" << "" << 0.0 << "";
        QTest::newRow("CR-entrambe") << "CRR" << "200123" << "" << 0.0 << "";
        QTest::newRow("TRA-altro") << "TRA" << "160213" << "PP" << 0.0 << "3|0|1";
        // Positions.
        QTest::newRow("DR") << "TRA" << "200121" << "DR" << 2.0 << "1|20000|2";
        QTest::newRow("vuota") << "CRR" << "200135" << "" << 2.0 << "1|20000|2";
        QTest::newRow("PR") << "TRA" << "200121" << "PR" << 2.0 << "2|20000|2";
        QTest::newRow("PP") << "TRA" << "200121" << "PP" << 2.0 << "3|20000|2";
        // A position the layout does not list: refused, never read as PP.
        QTest::newRow("dr") << "TRA" << "200121" << "dr" << 2.0 << "rifiutata";
    }
    void raeeRighe()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, codice);
        QFETCH(QString, pos);
        QFETCH(double, qta);
        QFETCH(QString, atteso);
        if (atteso == QLatin1String("rifiutata")) {
            QVERIFY2(rifiutata({RA(tipo), RB(codice, pos, qta, qta == 0 ? '0' : '2', tipo)}, 8).isEmpty(), "");
            return;
        }
        Connection &cn = importa({RA(tipo), RB(codice, pos, qta, qta == 0 ? '0' : '2', tipo)});
        QCOMPARE(ir::righe(cn, "SELECT Posizione, qta, umi FROM RecRaee"), atteso);
        if (!atteso.isEmpty())
            QCOMPARE(ir::riga(cn, "SELECT rifCod, srID = (SELECT srID FROM SezRaee) FROM RecRaee"), codice + "|1");
    }

    void raeeModuli()
    {
        Soggetto te;
        te.cf = "11111111111";
        te.nome = "VETTORE SRL";
        te.nazione = "francia";
        te.regCE = "AB0102";
        Soggetto priv;
        priv.cf = "";
        priv.nome = "PRIVATI DI ROMA";
        Connection &cn = importa({RA("TRA"), RC("200121", "RT", priv, 1, 2), RC("200121", "RT", Soggetto{}, 2, 1),
                                  RC("200121", "RT", Soggetto{}, 0), RC("200121", "TE", te, 0)});
        QCOMPARE(ir::righe(cn, "SELECT rifCod, tipoMod, Privati, discDep, codFisc, ragSoc, prvIstat, qtaMod, nazID, regCE "
                               "FROM ModRaee ORDER BY msrID"),
                 QStringLiteral("200121|1|-1|2|N|PRIVATI DI ROMA|58|10000|0|N\n"
                                "200121|1|2|1|01234567897|ALFA SRL|58|10000|0|N\n"
                                "200121|1|0|0|01234567897|ALFA SRL|58|10000|0|N\n"
                                "200121|3|0|0|11111111111|VETTORE SRL|58|10000|250|AB0102"));
        QCOMPARE(ir::righe(cn, "SELECT codFisc, prvIstat FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|58\n11111111111|N"));
        // A treatment beyond the list (the fixture's has three rows), an origin beyond 0-2.
        QVERIFY2(rifiutata({RA("TRA"), RC("200121", "RT", priv, 1, 3)}, 22).isEmpty(), "trattamento 3");
        QVERIFY2(rifiutata({RA("TRA"), RC("200121", "RT", priv, 3, 0)}, 21).isEmpty(), "provenienza 3");
    }

    // ---- Vehicles ----

    void veicoliFoglio_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("atteso");
        // vfuTipo|qtaTerzi|qtaProprio|qtaPost80|qtaPre80|qta104|qtaSmalt|qtaGiac
        QTest::newRow("AUT") << "AUT" << "1|10000|40000|100000|90000|110000|50000|80000";
        QTest::newRow("ROT") << "ROT" << "2|10000|40000|0|0|0|50000|80000";
        QTest::newRow("FRA") << "FRA" << "3|10000|20000|30000|0|0|50000|80000";
        // A section the layout does not list: refused, never read as FRA.
        QTest::newRow("altro") << "aut" << "rifiutata";
    }
    void veicoliFoglio()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, atteso);
        if (atteso == QLatin1String("rifiutata")) {
            QVERIFY2(rifiutata({VC(tipo)}, 5).isEmpty(), "");
            return;
        }
        Connection &cn = importa({VC(tipo)});
        QCOMPARE(ir::riga(cn, "SELECT vfuTipo, qtaTerzi, qtaProprio, qtaPost80, qtaPre80, qta104, qtaSmalt, qtaGiac FROM SezVfu"),
                 atteso);
        QCOMPARE(ir::riga(cn, "SELECT qtaRecMat, qtaRecEner FROM SezVfu"), QStringLiteral("60000|70000"));
    }

    void veicoliRigheEModuli()
    {
        Soggetto te;
        te.cf = "11111111111";
        te.nome = "VETTORE SRL";
        te.nazione = "SVIZZERA";
        Soggetto priv;
        priv.nome = "SIG. ROSSI";
        Connection &cn = importa({VC("AUT"), VD("RT", "160104", 1.5), VD("PP", "160106", 2), VD("RT", "160107", 0),
                                  VD("PP", "160108", 1), VE("160104", "TE", te, false), VE("160104", "RT", priv, true, 2),
                                  VE("160104", "RT", Soggetto{}, false)});
        QCOMPARE(ir::righe(cn, "SELECT rifCod, Posizione, qta, umi FROM RecVfu ORDER BY rvID"),
                 QStringLiteral("160104|1|15000|2\n160106|2|20000|2\n160108|2|10000|2"));
        QCOMPARE(ir::righe(cn, "SELECT tipoMod, Privati, discDep, ragSoc, prvIstat, via, qtaMod, nazID FROM ModVfu ORDER BY mvID"),
                 QStringLiteral("3|0|0|VETTORE SRL|58|VIA ROMA|10000|756\n"
                                "1|-1|2|SIG. ROSSI|58|VIA ROMA|10000|0\n"
                                "1|0|0|ALFA SRL|58|VIA ROMA|10000|0"));
        // An origin the layout does not list: refused, never read as PP.
        QVERIFY2(rifiutata({VC("AUT"), VD("XX", "160108", 1)}, 6).isEmpty(), "XX");
    }

    // ---- DR modules: one table over the three families ----

    void continuazione_data() { tabellaFamiglie(); }
    void continuazione()
    {
        QFETCH(int, indice);
        const Fam f = famiglie()[indice];
        Soggetto altro;
        altro.cf = "09999999999";
        altro.nome = "ALTRA SRL";
        const ir::Ops r13{{13, Op{2, '2', 'R'}}, {1, Op{1, '1', 'R'}}};
        const ir::Ops d13{{13, Op{3, '1', 'D'}}, {15, Op{4, '2'}}, {14, Op{0, '1'}}, {4, Op{0, '1', 'D'}}};
        Connection &cn = importa({f.foglio, DR(f, "160601", 1, r13), DR(f, "160601", 1, d13, altro),   // one module
                                  altra(f, "160601"), DR(f, "160601", 1, r13), DR(f, "160601", 2, d13),  // two
                                  DR(f, "160602", 2, d13)});                                            // another code
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT m.rifCod, m.tipoMod, m.codFisc, (SELECT GROUP_CONCAT(Posizione || Codice || ':' || qta || ':' || umi) "
                                              "FROM %1 o WHERE o.%2 = m.%2) FROM %3 m WHERE m.tipoMod = 2 ORDER BY m.%2")
                                   .arg(f.operazioni, f.chiave, f.moduli)),
                 QStringLiteral("160601|2|01234567897|1R1:10000:1,1R13:20000:2,2D13:30000:1,2D15:40000:2\n"
                                "160601|2|01234567897|1R1:10000:1,1R13:20000:2\n"
                                "160601|2|01234567897|2D13:30000:1,2D15:40000:2\n"
                                "160602|2|01234567897|2D13:30000:1,2D15:40000:2"));
        // The second line's counterpart is not read: offered once, the other firm never.
        QCOMPARE(ir::righe(cn, "SELECT codFisc FROM Ditte"), QStringLiteral("01234567897"));
        if (f.alluminio) QCOMPARE(ir::righe(cn, "SELECT DISTINCT mbFlag FROM ModImb WHERE tipoMod = 2"), QStringLiteral("1"));
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT DISTINCT %2 discDep, disc191 FROM %1 WHERE tipoMod = 2")
                                   .arg(f.moduli, f.alluminio ? "0," : "Privati,")),
                 QStringLiteral("0|0|0"));
        // A quantity without its letter, a letter other than R and D: refused, never
        // dropped.
        const int lettera2 = campo(f.dr, "lettera dell'operazione", 1);
        QVERIFY(lettera2 > 0);
        QVERIFY2(rifiutata({f.foglio, DR(f, "160601", 1, {{2, Op{5, '1', ' '}}})}, lettera2).isEmpty(), "senza lettera");
        QVERIFY2(rifiutata({f.foglio, DR(f, "160601", 1, {{2, Op{6, '1', 'X'}}})}, lettera2).isEmpty(), "X");
    }

    // ---- MG modules: one table over the three families ----

    void moduloMG_data() { tabellaFamiglie(); }
    void moduloMG()
    {
        QFETCH(int, indice);
        const Fam f = famiglie()[indice];
        Connection &cn = importa({f.foglio,
                                  // one module: landfill, art. 191, recovery
                                  MGd(f, "160601", false, 6, 2.5, {{10, Op{1, '1'}}}), MGd(f, "160601", true, 0, 3, {{15, Op{2, '2'}}}),
                                  MGr(f, "160601", {{4, Op{3, '2'}}}, 1, 2),
                                  // another code: another module
                                  MGr(f, "160602", {{1, Op{1, '1'}}}),
                                  // the same code after another kind of line: a new module
                                  DR(f, "160602", 1, {{1, Op{1, '1', 'R'}}}), MGd(f, "160602", false, 7, 1),
                                  // recovery alone, stocks 0
                                  MGr(f, "160603", {{2, Op{1, '1'}}})});
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT m.rifCod, m.qtaDep, m.umiDep, m.discDep, m.qta191, m.umi191, m.disc191, m.qtaMod, "
                                              "m.umiMod, m.qtaSmalt, m.umiSmalt, m.codFisc, "
                                              "(SELECT GROUP_CONCAT(Posizione || Codice || ':' || qta || ':' || umi) FROM %1 o WHERE o.%2 = m.%2) "
                                              "FROM %3 m WHERE m.tipoMod = 4 ORDER BY m.%2")
                                   .arg(f.operazioni, f.chiave, f.moduli)),
                 QStringLiteral("160601|25000|2|6|30000|2|0|10000|2|20000|2|N|2D10:10000:1,3D15:20000:2,1R4:30000:2\n"
                                "160602|0|1|0|0|1|0|0|1|0|1|N|1R1:10000:1\n"
                                "160602|10000|2|7|0|1|0|0|1|0|1|N|N\n"
                                "160603|0|1|0|0|1|0|0|1|0|1|N|1R2:10000:1"));
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> (SELECT MAX(%2) FROM %3)")
                                   .arg(f.moduli, f.padre, QByteArray(f.nome) == "IMB" ? "SezImb" : QByteArray(f.nome) == "RAEE" ? "SezRaee" : "SezVfu")),
                 0);
        // A landfill class beyond 0, 6, 7, 8 and a blank code: refused, never stored as 0
        // or as Null.
        QVERIFY2(rifiutata({f.foglio, MGd(f, "160601", true, 9, 3)}, campo(f.smalt, "classe della discarica")).isEmpty(), "9");
        QVERIFY2(rifiutata({f.foglio, MGd(f, "", false, 0, 1)}, campo(f.smalt, "codice rifiuto")).isEmpty(), "vuoto");
    }

    // An IE after an IC or an ID of the same code starts a new MG module.
    void imballaggiMGDopoModulo()
    {
        const Fam f = famiglie()[0];
        Connection &cn = importa({IA(), MGd(f, "150101", false, 6, 1), IC("150101", "RT", Soggetto{}, 1),
                                  MGd(f, "150101", true, 7, 1), DR(f, "150101", 1, {{1, Op{1, '1', 'R'}}}),
                                  MGr(f, "150101", {{1, Op{1, '1'}}})});
        QCOMPARE(ir::righe(cn, "SELECT tipoMod, qtaDep, qta191 FROM ModImb ORDER BY mbID"),
                 QStringLiteral("4|10000|0\n1|0|0\n4|0|10000\n2|0|0\n4|0|0"));
    }

    // An MG line in the next sheet of the family starts a new module even for the same code.
    void mgFoglioSuccessivo_data() { tabellaFamiglie(); }
    void mgFoglioSuccessivo()
    {
        QFETCH(int, indice);
        const Fam f = famiglie()[indice];
        if (QByteArray(f.nome) == "IMB") {
            // A declaration has one packaging sheet: a second one is refused (its key).
            QVERIFY2(ir::rifiutata(tmp.filePath(QString::number(++n_)), {f.foglio, MGd(f, "160601", false, 0, 1), f.foglio}, 0,
                                   importa::ChiaveFiglio)
                         .isEmpty(),
                     "IA IA");
            return;
        }
        Connection &cn = importa({f.foglio, MGd(f, "160601", false, 0, 1), f.foglio, MGr(f, "160601", {{1, Op{1, '1'}}})});
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE tipoMod = 4").arg(f.padre, f.moduli)), 2);
    }
};

QTEST_MAIN(TestFamiglie)
#include "tst_famiglie.moc"
