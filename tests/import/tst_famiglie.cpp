// The readers of the packaging (IA-IF), RAEE (RA-RF) and vehicle (VC-VH) records:
// declarations written by the export from fixture rows, imported, rows compared; a field
// or a line the export never writes, refused by the whole-file check with nothing
// written. The DR and MG lines of the three families go through the same blocks, so
// their cases are one table run over each family.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRighe.h"
#include "controlloFile.h"
#include "tracciato.h"

using et::q;
using ir::Riempi;

namespace {

// An operation row of a module: Posizione (0: none, a DR module's), Codice, qta, umi.
struct Op {
    int posizione;
    const char *codice;
    double qta;
    int umi;
};

// ---- The three families through one table ----
struct Fam {
    const char *nome;
    const char *foglio, *righe, *moduli, *operazioni;   // the tables
    const char *padre, *chiave;                         // the sheet's key in its children, the module's
    const char *dr, *smalt, *recup;                     // the record types of the DR and MG lines
    bool alluminio;                                     // the DR line has the aluminium flag
};

QList<Fam> famiglie()
{
    return {{"IMB", "SezImb", "RecImb", "ModImb", "RecModImb", "siID", "mbID", "ID", "IE", "IF", true},
            {"RAEE", "SezRaee", "RecRaee", "ModRaee", "RecModRaee", "srID", "msrID", "RD", "RE", "RF", false},
            {"VFU", "SezVfu", "RecVfu", "ModVfu", "RecModVfu", "vfuID", "mvID", "VF", "VG", "VH", false}};
}

// A sheet of the family: the packaging sheet, a TRA sheet of category 21 (`altro`: a CR
// sheet of 21), an AUT sheet (`altro`: ROT); its key.
qint64 scheda(et::Db &d, const Fam &f, qint64 sa, bool altro = false)
{
    const QByteArray n(f.nome);
    if (n == "IMB") return d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}});
    if (n == "RAEE")
        return d.insert("SezRaee", {{"saID", sa}, {"srTipo", altro ? 2 : 1}, {"srRAEE", 21}, {"srQta", q(3)}, {"srUmi", 2}});
    return d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", altro ? 2 : 1}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}});
}
// A row of the sheet for the code (1 t, the first position of its family).
void riga(et::Db &d, const Fam &f, qint64 foglio, const char *codice)
{
    d.insert(QString::fromLatin1(f.righe), {{f.padre, foglio}, {"rifCod", codice}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 2}});
}
// A module of the sheet with its operation rows; its key.
qint64 modulo(et::Db &d, const Fam &f, qint64 foglio, const char *codice, int tipo, const et::Campi &c = {},
              std::initializer_list<Op> ops = {})
{
    const qint64 m = d.insert(QString::fromLatin1(f.moduli), et::Campi{{f.padre, foglio}, {"rifCod", codice}, {"tipoMod", tipo}} + c);
    for (const Op &o : ops) {
        et::Campi r = {{f.chiave, m}, {"Codice", o.codice}, {"qta", q(o.qta)}, {"umi", o.umi}};
        if (o.posizione > 0) r << qMakePair(QStringLiteral("Posizione"), Value(o.posizione));
        d.insert(QString::fromLatin1(f.operazioni), r);
    }
    return m;
}

// The VC quantities by the sheet's kind: vfuTipo|qtaTerzi|qtaProprio|qtaPost80|qtaPre80|qta104|qtaSmalt|qtaGiac.
et::Campi quantitaVeicoli(int tipo)
{
    et::Campi c = {{"vfuTipo", tipo}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}, {"qtaSmalt", q(5)}, {"umiSmalt", 2}, {"qtaRecMat", q(6)},
                   {"umiRecMat", 2}, {"qtaRecEner", q(7)}, {"umiRecEner", 2}, {"qtaGiac", q(8)}, {"umiGiac", 2}};
    if (tipo == 3) return c + et::Campi{{"qtaProprio", q(2)}, {"umiProprio", 2}, {"qtaPost80", q(3)}, {"umiPost80", 2}};
    c += et::Campi{{"qtaProprio", q(4)}, {"umiProprio", 2}};
    if (tipo == 1) c += et::Campi{{"qtaPost80", q(10)}, {"umiPost80", 2}, {"qtaPre80", q(9)}, {"umiPre80", 2}, {"qta104", q(11)}, {"umi104", 2}};
    return c;
}

} // namespace

class TestFamiglie : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    int n_ = 0;
    std::unique_ptr<Connection> cn_;

    Connection &importa(const QList<QByteArray> &file)
    {
        const QString db = ir::importata(tmp.filePath(QString::number(++n_)), file);
        cn_ = std::make_unique<Connection>();
        cn_->open(db, false);
        return *cn_;
    }
    Connection &importa(const Riempi &riempi) { return importa(ir::esportata(riempi)); }
    // A file the check refuses at line `riga` (0-based in `file`) with `codice`, naming
    // that field of its record when `campo` > 0: nothing written.
    QString rifiutata(const QList<QByteArray> &file, int riga, int codice, int campo = 0)
    {
        return ir::rifiutata(tmp.filePath(QString::number(++n_)), file, riga + 1, codice, campo);
    }
    // `file` with field `campo` of its line `riga` holding `testo`, refused there with code 11.
    QString nonAmmesso(QList<QByteArray> file, int riga, int campo, const QByteArray &testo)
    {
        const QByteArray tipo = file[riga].left(2);
        file[riga] = ir::conCampo(file[riga], tipo.constData(), campo, testo);
        return rifiutata(file, riga, controllo::CampoNonAmmesso, campo);
    }

    static void tabellaFamiglie()
    {
        QTest::addColumn<int>("indice");
        const auto f = famiglie();
        for (int i = 0; i < f.size(); ++i) QTest::newRow(f[i].nome) << i;
    }

private slots:
    void initTestCase() { QCOMPARE(ir::base().size(), 3); }

    // A declaration the export writes comes back from the import as it was: the
    // whole-file check accepts it.
    void esportateTornano_data()
    {
        QTest::addColumn<Riempi>("riempi");
        const QList<Fam> f = famiglie();
        for (const Fam &x : f) {
            // A carrier with its whole block: the families read it all.
            QTest::newRow(qPrintable(QStringLiteral("%1 TE con l'indirizzo").arg(QLatin1String(x.nome))))
                << Riempi([x](et::Db &d, qint64 sa) {
                       const qint64 s = scheda(d, x, sa);
                       riga(d, x, s, "160601");
                       modulo(d, x, s, "160601", 3, ir::alfa({{"codFisc", "11111111111"}, {"nazID", 276}, {"regCE", "AB0102"}}));
                   });
            // A row of a zero quantity (a code of the TRA list for RAEE).
            QTest::newRow(qPrintable(QStringLiteral("%1 riga zero").arg(QLatin1String(x.nome))))
                << Riempi([x](et::Db &d, qint64 sa) {
                       const qint64 s = scheda(d, x, sa);
                       d.insert(QString::fromLatin1(x.righe), {{x.padre, s}, {"rifCod", QByteArray(x.nome) == "RAEE" ? "200121" : "160601"},
                                                               {"Posizione", 1}, {"qta", q(0)}});
                   });
            // Two MG modules of one code.
            QTest::newRow(qPrintable(QStringLiteral("%1 due moduli MG di un codice").arg(QLatin1String(x.nome))))
                << Riempi([x](et::Db &d, qint64 sa) {
                       const qint64 s = scheda(d, x, sa);
                       riga(d, x, s, "160601");
                       modulo(d, x, s, "160601", 4, {{"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 6}});
                       modulo(d, x, s, "160601", 4, {{"qtaDep", q(2)}, {"umiDep", 2}, {"discDep", 7}});
                   });
        }
    }
    void esportateTornano()
    {
        QFETCH(Riempi, riempi);
        const importa::EsitoImportazione e = ir::esitoEsportata(tmp.filePath(QString::number(++n_)), riempi);
        // A row of a zero quantity is the sheet's own unless a module of its code follows
        // it (the export writes one there for a code without rows); two MG modules of one
        // code are two, told apart by their numbers.
        QVERIFY2(e.stato == importa::StatoRun::Terminata && e.importate == 1, qPrintable(e.messaggio));
    }

    // ---- Packaging ----

    void imballaggi()
    {
        const QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}, {"qtaGiac", q(0.5)}, {"umiGiac", 1}});
            auto riga = [&](const char *cod, int pos, int allAcc, double qta, int umi) {
                d.insert("RecImb", {{"siID", si}, {"rifCod", cod}, {"Posizione", pos}, {"allAcc", allAcc}, {"qta", q(qta)}, {"umi", umi}});
            };
            riga("150101", 4, 0, 1.5, 2);
            riga("150104", 2, 1, 2, 1);
            riga("150105", 3, 1, 1, 2);
            riga("150106", 4, 0, 1, 2);
            d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 3}, {"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"},
                                         {"nazID", 276}, {"regCE", "AB0102"}, {"qtaMod", q(2.5)}, {"umiMod", 2}}));
            // An RT module of a code without rows: its row empty, at the module's group.
            d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 1}, {"prvIstat", 15}, {"comIstat", 146},
                                         {"cap", "20121"}, {"mbFlag", 2}, {"discDep", 2}}));
        });
        Connection &cn = importa(f);
        QCOMPARE(ir::riga(cn, "SELECT saID = (SELECT saID FROM SezAnag), qtaTerzi, umiTerzi, qtaGiac, umiGiac FROM SezImb"),
                 QStringLiteral("1|30000|2|5000|1"));
        QCOMPARE(ir::righe(cn, "SELECT rifCod, Posizione, allAcc, qta, umi, siID = (SELECT siID FROM SezImb) FROM RecImb ORDER BY riID"),
                 QStringLiteral("150101|4|0|15000|2|1\n150104|2|1|20000|1|1\n150105|3|1|10000|2|1\n150106|4|0|10000|2|1"));
        QCOMPARE(ir::righe(cn, "SELECT rifCod, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, cap, qtaMod, umiMod, nazID, "
                               "regCE, mbFlag, discDep FROM ModImb ORDER BY mbID"),
                 QStringLiteral("150101|3|11111111111|VETTORE SRL|58|91|VIA ROMA|00118|25000|2|276|AB0102|0|0\n"
                                "150102|1|01234567897|ALFA SRL|15|146|VIA ROMA|20121|10000|1|0|N|2|2"));
        // The carrier with code and name only; the RT firm with its address.
        QCOMPARE(ir::righe(cn, "SELECT codFisc, ragSoc, prvIstat, comIstat, cap FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|ALFA SRL|15|146|20121\n11111111111|VETTORE SRL|N|N|N"));
        // What the layout does not allow is refused, never stored as another value: an
        // aluminium flag 7, a position "ZZ", a module kind "XY", a treatment that is no
        // digit, an RT module without its surface.
        const int ib = ir::indice(f, "IB", 3), te = ir::indice(f, "IC"), rt = ir::indice(f, "IC", 1);
        QCOMPARE(f[te].mid(48, 2), QByteArray("TE"));
        QCOMPARE(f[rt].mid(48, 2), QByteArray("RT"));
        QVERIFY2(nonAmmesso(f, ib, 6, "7").isEmpty(), "IB 7");
        QVERIFY2(nonAmmesso(f, ib, 7, "ZZ").isEmpty(), "IB ZZ");
        QVERIFY2(nonAmmesso(f, te, 6, "XY").isEmpty(), "IC XY");
        QVERIFY2(nonAmmesso(f, rt, 20, "T").isEmpty(), "IC T");
        const QString senzaSuperficie = nonAmmesso(f, rt, 19, "0");
        QVERIFY2(senzaSuperficie.isEmpty(), qPrintable(senzaSuperficie));
    }

    // ---- RAEE ----

    void raeeFoglio()
    {
        const QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            for (const auto &[tipo, cat, ul] : {std::tuple{2, 14, -1}, std::tuple{1, 23, 0}})
                d.insert("SezRaee", {{"saID", sa}, {"srTipo", tipo}, {"srRAEE", cat}, {"srStima", -1}, {"srUL", ul}, {"srQta", q(12)},
                                     {"srUmi", 2}, {"qtaGiac", q(1)}, {"umiGiac", 1}, {"qtaRecMat", q(2)}, {"umiRecMat", 2},
                                     {"qtaRecEner", q(3.5)}, {"umiRecEner", 1}});
        });
        Connection &cn = importa(f);
        // The TRA sheet before the CR one, as the file has them.
        QCOMPARE(ir::righe(cn, "SELECT srTipo, srRAEE, srStima, srUL, srQta, srUmi, qtaGiac, umiGiac, qtaSmalt, umiSmalt, "
                               "qtaRecMat, umiRecMat, qtaAppInt, umiAppInt, qtaRecEner, umiRecEner FROM SezRaee ORDER BY srID"),
                 QStringLiteral("1|23|-1|0|120000|2|10000|1|0|1|20000|2|0|1|35000|1\n"
                                "2|14|-1|-1|120000|2|10000|1|0|1|20000|2|0|1|35000|1"));
        // A section the layout does not list is refused, never read as CR.
        QVERIFY2(nonAmmesso(f, ir::indice(f, "RA"), 5, "xyz").isEmpty(), "xyz");
    }

    void raeeRighe_data()
    {
        QTest::addColumn<int>("tipo");          // 1 TRA, 2 CR
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("posizione");     // the row stored (0: none, an RT module of the code only)
        QTest::addColumn<double>("qta");
        QTest::addColumn<QString>("atteso");    // Posizione|qta|umi or "" for no row
        // A code with modules and no row is written with a row of zero: dropped for a code
        // of the kind's list, kept (unit 1) for another.
        QTest::newRow("TRA-21") << 1 << "200121" << 0 << 0.0 << "";
        QTest::newRow("TRA-22") << 1 << "200135" << 0 << 0.0 << "1|0|1";
        QTest::newRow("TRA-entrambe") << 1 << "200123" << 0 << 0.0 << "";
        QTest::newRow("CR-21") << 2 << "200121" << 0 << 0.0 << "1|0|1";
        QTest::newRow("CR-22") << 2 << "200135" << 0 << 0.0 << "";
        QTest::newRow("CR-entrambe") << 2 << "200123" << 0 << 0.0 << "";
        // A row of zero of a code outside the lists: kept.
        QTest::newRow("TRA-altro") << 1 << "160213" << 3 << 0.0 << "3|0|1";
        // Positions.
        QTest::newRow("DR") << 1 << "200121" << 1 << 2.0 << "1|20000|2";
        QTest::newRow("vuota") << 2 << "200135" << 1 << 2.0 << "1|20000|2";
        QTest::newRow("PR") << 1 << "200121" << 2 << 2.0 << "2|20000|2";
        QTest::newRow("PP") << 1 << "200121" << 3 << 2.0 << "3|20000|2";
        // A position the layout does not list: refused, never read as PP.
        QTest::newRow("dr") << 1 << "200121" << 1 << 2.0 << "rifiutata";
    }
    void raeeRighe()
    {
        QFETCH(int, tipo);
        QFETCH(QString, codice);
        QFETCH(int, posizione);
        QFETCH(double, qta);
        QFETCH(QString, atteso);
        const QList<QByteArray> f = ir::esportata([&](et::Db &d, qint64 sa) {
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", tipo}, {"srRAEE", 21}, {"srQta", q(3)}, {"srUmi", 2}});
            if (posizione)
                d.insert("RecRaee", {{"srID", sr}, {"rifCod", codice}, {"Posizione", posizione}, {"qta", q(qta)}, {"umi", qta == 0 ? 1 : 2}});
            else
                d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", codice}, {"tipoMod", 1}}));
        });
        const int rb = ir::indice(f, "RB");
        QVERIFY(rb > 0);
        if (atteso == QLatin1String("rifiutata")) {
            QVERIFY2(nonAmmesso(f, rb, 8, "dr").isEmpty(), "");
            return;
        }
        Connection &cn = importa(f);
        QCOMPARE(ir::righe(cn, "SELECT Posizione, qta, umi FROM RecRaee"), atteso);
        if (!atteso.isEmpty())
            QCOMPARE(ir::riga(cn, "SELECT rifCod, srID = (SELECT srID FROM SezRaee) FROM RecRaee"), codice + "|1");
    }

    void raeeModuli()
    {
        QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(3)}, {"srUmi", 2}});
            d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200121"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 2}});
            auto modulo = [&](const et::Campi &c) { d.insert("ModRaee", ir::alfa(et::Campi{{"srID", sr}, {"rifCod", "200121"}} + c)); };
            modulo({{"tipoMod", 1}, {"codFisc", Value()}, {"ragSoc", "PRIVATI DI ROMA"}, {"Privati", -1}, {"discDep", 2}});
            modulo({{"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}});
            modulo({{"tipoMod", 1}, {"Privati", 0}});
            modulo({{"tipoMod", 3}, {"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"}, {"nazID", 250}, {"regCE", "AB0102"}});
        });
        // The carrier's country in lower case: the case of a foreign country is the file's own.
        const int te = ir::indice(f, "RC", 3);
        QCOMPARE(f[te].mid(55, 2), QByteArray("TE"));
        f[te] = ir::conCampo(f[te], "RC", ir::campo("RC", "paese estero"), "francia");
        Connection &cn = importa(f);
        QCOMPARE(ir::righe(cn, "SELECT rifCod, tipoMod, Privati, discDep, codFisc, ragSoc, prvIstat, qtaMod, nazID, regCE "
                               "FROM ModRaee ORDER BY msrID"),
                 QStringLiteral("200121|1|-1|2|N|PRIVATI DI ROMA|58|10000|0|N\n"
                                "200121|1|2|1|01234567897|ALFA SRL|58|10000|0|N\n"
                                "200121|1|0|0|01234567897|ALFA SRL|58|10000|0|N\n"
                                "200121|3|0|0|11111111111|VETTORE SRL|58|10000|250|AB0102"));
        QCOMPARE(ir::righe(cn, "SELECT codFisc, prvIstat FROM Ditte ORDER BY codFisc"),
                 QStringLiteral("01234567897|58\n11111111111|N"));
        // A treatment that is no digit, an origin beyond 0-2.
        const int priv = ir::indice(f, "RC");
        QVERIFY2(nonAmmesso(f, priv, 22, "T").isEmpty(), "trattamento T");
        QVERIFY2(nonAmmesso(f, priv, 21, "3").isEmpty(), "provenienza 3");
    }

    // ---- Vehicles ----

    void veicoliFoglio_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<int>("fuori");   // a quantity field the kind never writes
        // vfuTipo|qtaTerzi|qtaProprio|qtaPost80|qtaPre80|qta104|qtaSmalt|qtaGiac
        QTest::newRow("AUT") << 1 << "1|10000|40000|100000|90000|110000|50000|80000" << 13;
        QTest::newRow("ROT") << 2 << "2|10000|40000|0|0|0|50000|80000" << 27;
        QTest::newRow("FRA") << 3 << "3|10000|20000|30000|0|0|50000|80000" << 17;
    }
    void veicoliFoglio()
    {
        QFETCH(int, tipo);
        QFETCH(QString, atteso);
        QFETCH(int, fuori);
        const QList<QByteArray> f =
            ir::esportata([&](et::Db &d, qint64 sa) { d.insert("SezVfu", et::Campi{{"saID", sa}} + quantitaVeicoli(tipo)); });
        Connection &cn = importa(f);
        QCOMPARE(ir::riga(cn, "SELECT vfuTipo, qtaTerzi, qtaProprio, qtaPost80, qtaPre80, qta104, qtaSmalt, qtaGiac FROM SezVfu"),
                 atteso);
        QCOMPARE(ir::riga(cn, "SELECT qtaRecMat, qtaRecEner FROM SezVfu"), QStringLiteral("60000|70000"));
        const int vc = ir::indice(f, "VC");
        // A section the layout does not list: refused, never read as FRA.
        QVERIFY2(nonAmmesso(f, vc, 5, "aut").isEmpty(), "aut");
        // A quantity where the sheet's kind writes zero: refused, never lost.
        QList<QByteArray> g = f;
        g[vc] = ir::conCampo(ir::conCampo(g[vc], "VC", fuori, "0000007,000"), "VC", fuori + 1, "2");
        const QString r = rifiutata(g, vc, controllo::NonRiscrivibile, fuori);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    void veicoliRigheEModuli()
    {
        const QList<QByteArray> f = ir::esportata([](et::Db &d, qint64 sa) {
            const qint64 v = d.insert("SezVfu", et::Campi{{"saID", sa}} + quantitaVeicoli(1));
            auto riga = [&](const char *cod, int pos, double qta) {
                d.insert("RecVfu", {{"vfuID", v}, {"rifCod", cod}, {"Posizione", pos}, {"qta", q(qta)}, {"umi", 2}});
            };
            riga("160104", 1, 1.5);
            riga("160106", 2, 2);
            riga("160108", 2, 1);
            auto modulo = [&](const et::Campi &c) { d.insert("ModVfu", ir::alfa(et::Campi{{"vfuID", v}, {"rifCod", "160104"}} + c)); };
            modulo({{"tipoMod", 3}, {"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"}, {"nazID", 756}});
            modulo({{"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "SIG. ROSSI"}, {"discDep", 2}});
            modulo({{"tipoMod", 1}});
            // A code with a module and no row: its row of zero, never stored.
            modulo({{"tipoMod", 1}, {"rifCod", "160107"}});
        });
        Connection &cn = importa(f);
        QCOMPARE(ir::righe(cn, "SELECT rifCod, Posizione, qta, umi FROM RecVfu ORDER BY rvID"),
                 QStringLiteral("160104|1|15000|2\n160106|2|20000|2\n160108|2|10000|2"));
        // The modules of a code by kind (RT before TE), as the file has them.
        QCOMPARE(ir::righe(cn, "SELECT rifCod, tipoMod, Privati, discDep, ragSoc, prvIstat, via, qtaMod, nazID FROM ModVfu ORDER BY mvID"),
                 QStringLiteral("160104|1|-1|2|SIG. ROSSI|58|VIA ROMA|10000|0\n"
                                "160104|1|0|0|ALFA SRL|58|VIA ROMA|10000|0\n"
                                "160104|3|0|0|VETTORE SRL|58|VIA ROMA|10000|756\n"
                                "160107|1|0|0|ALFA SRL|58|VIA ROMA|10000|0"));
        // An origin the layout does not list: refused, never read as PP.
        QVERIFY2(nonAmmesso(f, ir::indice(f, "VD"), 6, "XX").isEmpty(), "XX");
    }

    // ---- DR modules: one table over the three families ----

    void continuazione_data() { tabellaFamiglie(); }
    void continuazione()
    {
        QFETCH(int, indice);
        const Fam f = famiglie()[indice];
        const QList<QByteArray> file = ir::esportata([f](et::Db &d, qint64 sa) {
            const qint64 s = scheda(d, f, sa);
            riga(d, f, s, "160601");
            riga(d, f, s, "160602");
            const et::Campi dr = f.alluminio ? ir::alfa({{"mbFlag", 1}}) : ir::alfa();
            const std::initializer_list<Op> r13 = {{0, "R1", 1, 1}, {0, "R13", 2, 2}};
            const std::initializer_list<Op> d13 = {{0, "D13", 3, 1}, {0, "D15", 4, 2}};
            // Slot 13 with R and D: one module of two lines.
            modulo(d, f, s, "160601", 2, dr, {{0, "R1", 1, 1}, {0, "R13", 2, 2}, {0, "D13", 3, 1}, {0, "D15", 4, 2}});
            modulo(d, f, s, "160601", 2, dr, r13);
            modulo(d, f, s, "160601", 2, dr, d13);
            modulo(d, f, s, "160602", 2, dr, d13);
        });
        // One DR line of each module, two of the first.
        QStringList linee;
        for (const QByteArray &r : file)
            if (r.startsWith(f.dr)) linee << QString::fromLatin1(r.mid(41, 40)).remove(QLatin1Char(' '));
        QCOMPARE(linee.size(), 5);
        QCOMPARE(linee[0], linee[1]);
        Connection &cn = importa(file);
        // The operations in the order of the lines: D13 is on the second.
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT m.rifCod, m.tipoMod, m.codFisc, (SELECT GROUP_CONCAT(Posizione || Codice || ':' || qta || ':' || umi) "
                                              "FROM %1 o WHERE o.%2 = m.%2) FROM %3 m WHERE m.tipoMod = 2 ORDER BY m.%2")
                                   .arg(f.operazioni, f.chiave, f.moduli)),
                 QStringLiteral("160601|2|01234567897|1R1:10000:1,1R13:20000:2,2D15:40000:2,2D13:30000:1\n"
                                "160601|2|01234567897|1R1:10000:1,1R13:20000:2\n"
                                "160601|2|01234567897|2D13:30000:1,2D15:40000:2\n"
                                "160602|2|01234567897|2D13:30000:1,2D15:40000:2"));
        QCOMPARE(ir::righe(cn, "SELECT codFisc FROM Ditte"), QStringLiteral("01234567897"));
        if (f.alluminio) QCOMPARE(ir::righe(cn, "SELECT DISTINCT mbFlag FROM ModImb WHERE tipoMod = 2"), QStringLiteral("1"));
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT DISTINCT %2 discDep, disc191 FROM %1 WHERE tipoMod = 2")
                                   .arg(f.moduli, f.alluminio ? "0," : "Privati,")),
                 QStringLiteral("0|0|0"));
        // The second line with another counterpart: refused at that line, never a second
        // firm nor one of the two silently.
        const int prima = ir::indice(file, f.dr);
        QList<QByteArray> altra = file;
        altra[prima + 1] = ir::conCampo(altra[prima + 1], f.dr, ir::campo(f.dr, "codice fiscale"), "09999999999");
        QVERIFY2(rifiutata(altra, prima + 1, controllo::RigheDiscordanti).isEmpty(), "controparte");
        // A quantity without its letter, a letter other than R and D: refused, never
        // dropped.
        const int lettera2 = ir::campo(f.dr, "lettera dell'operazione", 1);
        QVERIFY(lettera2 > 0);
        const int sola = prima + 2;   // the second module, R1 and R13
        for (const QByteArray &lettera : {QByteArray(" "), QByteArray("X")}) {
            QList<QByteArray> g = file;
            g[sola] = ir::conCampo(ir::conCampo(ir::conCampo(g[sola], f.dr, lettera2 - 2, "0000005,000"), f.dr, lettera2 - 1, "1"), f.dr,
                                   lettera2, lettera);
            const QString r = rifiutata(g, sola, controllo::CampoNonAmmesso, lettera2);
            QVERIFY2(r.isEmpty(), qPrintable(QString::fromLatin1(lettera) + QStringLiteral(": ") + r));
        }
    }

    // ---- MG modules: one table over the three families ----

    void moduloMG_data() { tabellaFamiglie(); }
    void moduloMG()
    {
        QFETCH(int, indice);
        const Fam f = famiglie()[indice];
        const QList<QByteArray> file = ir::esportata([f](et::Db &d, qint64 sa) {
            const qint64 s = scheda(d, f, sa);
            for (const char *c : {"160601", "160602", "160603"}) riga(d, f, s, c);
            // One module: landfill, art. 191, recovery with both stocks.
            modulo(d, f, s, "160601", 4,
                   {{"qtaDep", q(2.5)}, {"umiDep", 2}, {"discDep", 6}, {"qta191", q(3)}, {"umi191", 2}, {"disc191", 0}, {"qtaMod", q(1)},
                    {"umiMod", 2}, {"qtaSmalt", q(2)}, {"umiSmalt", 2}},
                   {{2, "D10", 1, 1}, {3, "D15", 2, 2}, {1, "R4", 3, 2}});
            // A DR module, then an MG module of its code: a new module.
            modulo(d, f, s, "160602", 2, ir::alfa(), {{0, "R1", 1, 1}});
            modulo(d, f, s, "160602", 4, {}, {{1, "R1", 1, 1}});
            // Landfill and recovery, stocks 0.
            modulo(d, f, s, "160603", 4, {{"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 7}}, {{1, "R2", 1, 1}});
        });
        QCOMPARE(ir::indice(file, f.smalt, 2) > 0 && ir::indice(file, f.recup, 2) > 0 && ir::indice(file, f.smalt, 3) < 0, true);
        Connection &cn = importa(file);
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT m.rifCod, m.qtaDep, m.umiDep, m.discDep, m.qta191, m.umi191, m.disc191, m.qtaMod, "
                                              "m.umiMod, m.qtaSmalt, m.umiSmalt, m.codFisc, "
                                              "(SELECT GROUP_CONCAT(Posizione || Codice || ':' || qta || ':' || umi) FROM %1 o WHERE o.%2 = m.%2) "
                                              "FROM %3 m WHERE m.tipoMod = 4 ORDER BY m.%2")
                                   .arg(f.operazioni, f.chiave, f.moduli)),
                 QStringLiteral("160601|25000|2|6|30000|2|0|10000|2|20000|2|N|2D10:10000:1,3D15:20000:2,1R4:30000:2\n"
                                "160602|0|1|0|0|1|0|0|1|0|1|N|1R1:10000:1\n"
                                "160603|10000|2|7|0|1|0|0|1|0|1|N|1R2:10000:1"));
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> (SELECT MAX(%2) FROM %3)").arg(f.moduli, f.padre, f.foglio)),
                 0);
        // A landfill class beyond 0, 6, 7, 8 and a blank code: refused, never stored as 0
        // or as Null.
        const int mg = ir::indice(file, f.smalt);
        QVERIFY2(nonAmmesso(file, mg, ir::campo(f.smalt, "classe della discarica"), "9").isEmpty(), "9");
        QVERIFY2(nonAmmesso(file, mg, ir::campo(f.smalt, "codice rifiuto"), "").isEmpty(), "vuoto");
    }

    // The lines of an MG module follow each other, after the other modules of its code: a
    // module whose landfill line comes before the other modules of the code is refused
    // where its lines start again.
    void imballaggiMGDopoModulo()
    {
        const Fam f = famiglie()[0];
        const QList<QByteArray> file = ir::esportata([f](et::Db &d, qint64 sa) {
            const qint64 s = scheda(d, f, sa);
            modulo(d, f, s, "150101", 1, ir::alfa({{"mbFlag", 1}}));
            modulo(d, f, s, "150101", 2, ir::alfa({{"mbFlag", 1}}), {{0, "R1", 1, 1}});
            modulo(d, f, s, "150101", 4, {{"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 6}, {"qta191", q(1)}, {"umi191", 2}, {"disc191", 7}},
                   {{1, "R1", 1, 1}});
        });
        Connection &cn = importa(file);
        QCOMPARE(ir::righe(cn, "SELECT tipoMod, qtaDep, qta191 FROM ModImb ORDER BY mbID"), QStringLiteral("1|0|0\n2|0|0\n4|10000|10000"));
        const int ic = ir::indice(file, "IC"), ie = ir::indice(file, "IE");
        QVERIFY(ic > 0 && ie > ic);
        QList<QByteArray> g = file;
        g.move(ie, ic);
        const QString r = rifiutata(g, ie + 1, controllo::RigheDiscordanti, ir::campo("IE", "numero del modulo MG"));
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    // An MG line in the next sheet of the family starts a new module even for the same code.
    void mgFoglioSuccessivo_data() { tabellaFamiglie(); }
    void mgFoglioSuccessivo()
    {
        QFETCH(int, indice);
        const Fam f = famiglie()[indice];
        if (QByteArray(f.nome) == "IMB") {
            // A declaration has one packaging sheet: a second one is refused (its key).
            QList<QByteArray> file = ir::esportata([f](et::Db &d, qint64 sa) {
                const qint64 s = scheda(d, f, sa);
                modulo(d, f, s, "160601", 4, {{"qtaDep", q(1)}, {"umiDep", 2}});
            });
            QByteArray seconda = file[ir::indice(file, "IA")];
            seconda.replace(41, 11, "0000009,000");
            file << seconda;
            QVERIFY2(rifiutata(file, int(file.size()) - 1, controllo::ChiaveFiglio).isEmpty(), "IA IA");
            return;
        }
        Connection &cn = importa([f](et::Db &d, qint64 sa) {
            for (bool altro : {false, true}) {
                const qint64 s = scheda(d, f, sa, altro);
                riga(d, f, s, "160601");
                modulo(d, f, s, "160601", 4, {{"qtaDep", q(1)}, {"umiDep", 2}}, {{1, "R1", 1, 1}});
            }
        });
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE tipoMod = 4").arg(f.padre, f.moduli)), 2);
    }
};

QTEST_MAIN(TestFamiglie)
#include "tst_famiglie.moc"
