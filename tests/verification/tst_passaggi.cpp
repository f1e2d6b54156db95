// What the packaging, RAEE and vehicle checks hand on, end to end through the run: the
// materials boxes to the MAT cross warnings, the MG flags and the section results to
// SA-AUT, SA-RIC and the registry-only error; nothing of one declaration reaches the next.
#include <QtTest>
#include "verificaTest.h"

using namespace verifica;
using Colonne = QList<QPair<QString, Value>>;

using vt::attenzione, vt::errore, vt::tutte;

namespace {
const QString x1 = QStringLiteral("---------> Scheda MAT e riquadro materiali secondari in scheda TRA-RAEE");
const QString x2 = QStringLiteral("---------> Scheda MAT e riquadro materiali secondari in scheda IMB");
const QString d2 = QStringLiteral("           La dichiarazione contiene solo la sezione anagrafica.");
const QString s1Vfu = QStringLiteral("           E' stata compilata la Comunicazione VFU, ma nella scheda SA-AUT");
const QString s2Tra = QStringLiteral("           E' stata compilata la scheda TRA-RAEE ma nella scheda SA-AUT");
const QString a11 = QStringLiteral("           Nella scheda SA-AUT è stato indicato un impianto di gestione di VFU");
const QString a12 = QStringLiteral("           Nella scheda SA-AUT è stato indicato un impianto di gestione di RAEE");
const QString r1 = QStringLiteral("           almeno un modulo MG nella sezione IMB con una tra le attività di recupero");
const QString r4 = QStringLiteral("           E' stata compilata la scheda SA-RIC e non è presente nessun modulo MG");
} // namespace

class TestPassaggi : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    QStringList findings(const QString &nome = QStringLiteral("ROSSI SPA"))
    {
        return vt::findingsOf(vt::run(path, tutte()).lines(), nome);
    }
private slots:
    void init() { path = vt::makeDb(dir.path()); }

    // The MAT cross warnings: TRA "Gomma" (06) meets MAT "Gomma" (16), IMB "Legno" (06)
    // meets MAT "Legno e sughero" (13); a CR box never counts.
    void materials_data()
    {
        QTest::addColumn<Colonne>("mat");
        QTest::addColumn<int>("sezione");       // 1 TRA, 2 CR, 3 IMB
        QTest::addColumn<Colonne>("box");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("Gomma and TRA Gomma") << Colonne{{"msQta16", vt::q(1)}} << 1 << Colonne{{"msQta06", vt::q(1)}} << QStringList{x1};
        QTest::newRow("Gomma PFU and TRA Gomma") << Colonne{{"msQta23", vt::q(1)}} << 1 << Colonne{{"msQta06", vt::q(1)}} << QStringList{};
        QTest::newRow("Gomma and CR Gomma") << Colonne{{"msQta16", vt::q(1)}} << 2 << Colonne{{"msQta06", vt::q(1)}} << QStringList{};
        QTest::newRow("Legno e sughero and IMB Legno") << Colonne{{"msQta13", vt::q(1)}} << 3 << Colonne{{"msQta06", vt::q(1)}} << QStringList{x2};
        QTest::newRow("alluminio: TRA 02, IMB 03") << Colonne{{"msQta07", vt::q(1)}} << 3 << Colonne{{"msQta03", vt::q(1)}} << QStringList{x2};
        QTest::newRow("IMB Altro is not compared") << Colonne{{"msQta24", vt::q(1)}} << 3 << Colonne{{"msQta07", vt::q(1)}} << QStringList{};
    }
    void materials()
    {
        QFETCH(Colonne, mat);
        QFETCH(int, sezione);
        QFETCH(Colonne, box);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", mat);
        if (sezione == 3) db.imb(sa, box << qMakePair(QStringLiteral("qtaGiac"), vt::q(1)));
        else db.recRaee(db.raee(sa, sezione, 21, box), "200123", 3, 1);
        const QStringList f = findings();
        QCOMPARE(f.contains(x1), attese.contains(x1));
        QCOMPARE(f.contains(x2), attese.contains(x2));
    }

    // The materials of one declaration never reach the next one.
    void materialsDoNotLeak()
    {
        vt::Db db(path);
        const qint64 a = db.dichiarazione("A SPA", "AAAAAA80A01H501U");
        db.recRaee(db.raee(a, 1, 21, {{"msQta06", vt::q(1)}}), "200123", 3, 1);
        db.imb(a, {{"msQta06", vt::q(1)}, {"qtaGiac", vt::q(1)}});
        const qint64 b = db.dichiarazione("B SPA", "BBBBBB80A01H501U", {{"msQta16", vt::q(1)}, {"msQta13", vt::q(1)}});
        db.recRaee(db.raee(b, 2, 21), "200123", 3, 1);
        const vt::Esito e = vt::run(path, tutte());
        for (const QString &nome : {QStringLiteral("A SPA"), QStringLiteral("B SPA")}) {
            const QStringList f = vt::findingsOf(e.lines(), nome);
            QVERIFY(!f.isEmpty());
            QVERIFY2(!f.contains(x1) && !f.contains(x2), qPrintable(nome));
        }
    }

    // D2 only when no section at all: any RAEE, IMB or vehicle sheet is a section.
    void registryOnly_data()
    {
        QTest::addColumn<int>("sezione");  // 0 none, 1 TRA, 2 CR, 3 IMB, 4 FRA
        QTest::addColumn<bool>("soloAnagrafica");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("a TRA sheet") << 1 << false;
        QTest::newRow("a CR sheet") << 2 << false;
        QTest::newRow("an IMB sheet") << 3 << false;
        QTest::newRow("a FRA sheet") << 4 << false;
    }
    void registryOnly()
    {
        QFETCH(int, sezione);
        QFETCH(bool, soloAnagrafica);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        if (sezione == 1 || sezione == 2) db.raee(sa, sezione, 21);
        if (sezione == 3) db.imb(sa);
        if (sezione == 4) db.vfu(sa, 3);
        const QStringList f = findings();
        QCOMPARE(f.contains(d2), soloAnagrafica);
        QCOMPARE(f.contains(s2Tra), sezione == 1);
        QCOMPARE(f.contains(s1Vfu), sezione == 4);
    }

    // SA-AUT: the vehicle and TRA sheets against the plants ticked on the SA-AUT sheets.
    void authorisationPlants_data()
    {
        QTest::addColumn<int>("sezione");  // 1 TRA, 2 CR, 4 AUT
        QTest::addColumn<bool>("vfu");     // SA-AUT ticks VFU
        QTest::addColumn<bool>("raee");    // SA-AUT ticks RAEE
        QTest::addColumn<QStringList>("attese");
        const QStringList tutte = {s1Vfu, s2Tra, a11, a12};
        QTest::newRow("AUT, nothing ticked") << 4 << false << false << QStringList{s1Vfu};
        QTest::newRow("AUT, VFU ticked") << 4 << true << false << QStringList{};
        QTest::newRow("AUT, RAEE ticked") << 4 << false << true << QStringList{s1Vfu, a12};
        QTest::newRow("TRA, nothing ticked") << 1 << false << false << QStringList{s2Tra};
        QTest::newRow("TRA, RAEE ticked") << 1 << false << true << QStringList{};
        QTest::newRow("CR, RAEE ticked") << 2 << false << true << QStringList{a12};
        QTest::newRow("TRA, VFU ticked") << 1 << true << false << QStringList{s2Tra, a11};
    }
    void authorisationPlants()
    {
        QFETCH(int, sezione);
        QFETCH(bool, vfu);
        QFETCH(bool, raee);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        if (sezione == 4) db.recVfu(db.vfu(sa, 1), "160104", 2, 1);
        else db.recRaee(db.raee(sa, sezione, 21), "200123", 3, 1);
        db.saAutCompleta(sa, {{"suVFU", vfu ? -1 : 0}, {"suRAEE", raee ? -1 : 0}});
        const QStringList f = findings();
        for (const QString &t : {s1Vfu, s2Tra, a11, a12}) QVERIFY2(f.contains(t) == attese.contains(t), qPrintable(t));
    }

    // The MG flags of each section reach SA-AUT: an MG module with landfill and an R1
    // row, against an authorisation of R4 only.
    void managementFlagsReachAuthorisations_data()
    {
        QTest::addColumn<int>("sezione");  // 1 TRA, 2 CR, 3 IMB, 4 ROT
        QTest::newRow("TRA") << 1;
        QTest::newRow("CR") << 2;
        QTest::newRow("IMB") << 3;
        QTest::newRow("ROT") << 4;
    }
    void managementFlagsReachAuthorisations()
    {
        QFETCH(int, sezione);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const Colonne dep = {{"qtaDep", vt::q(10)}};
        qint64 mg = 0;
        if (sezione == 3) {
            mg = db.modImb(db.imb(sa), "150101", 4, dep);
            db.recModImb(mg, 1, "R1", 10);
        } else if (sezione == 4) {
            mg = db.modVfu(db.vfu(sa, 2), "160117", 4, dep);
            db.recModVfu(mg, 1, "R1", 10);
        } else {
            mg = db.modRaee(db.raee(sa, sezione, 21), "200123", 4, dep);
            db.recModRaee(mg, 1, "R1", 10);
        }
        QStringList f = findings();
        // Without SA-AUT: S8.
        QVERIFY2(f.contains("           Non è stata valorizzata alcuna scheda SA-AUT ed è stato compilato il modulo MG."), qPrintable(f.join("\n")));
        db.saAutCompleta(sa, {{"suVFU", -1}, {"suRAEE", -1}});
        f = findings();
        QVERIFY(!f.contains("           Non è stata valorizzata alcuna scheda SA-AUT ed è stato compilato il modulo MG."));
        QVERIFY(!f.contains("           E' stata valorizzata la scheda SA-AUT e non è stato compilato nessun modulo MG."));       // A15
        QVERIFY(f.contains("           al deposito definitivo in discarica, ma nella scheda SA-AUT non è indicata"));             // S3
        QVERIFY(f.contains("           Nei moduli di gestione compilati sono indicate attività di smaltimento da D1 a D15"));     // S6
        QVERIFY(f.contains("           Nel modulo di gestione MG è stata indicata l'attività di R1 o D10, ma nella"));            // S7
        QVERIFY(!f.contains("           Nei moduli di gestione compilati sono indicate attività di recupero da R1 a R13"));     // S5
    }

    // SA-RIC: an MG-IMB module with R3 on an urban code is the only recycling (R1 without
    // sheet, no R4 with one); the same on RAEE or vehicles counts nothing.
    void recyclingOfPackaging_data()
    {
        QTest::addColumn<int>("sezione");    // 3 IMB, 1 TRA, 4 ROT
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("riciclo");
        QTest::newRow("IMB 150101 R3") << 3 << "150101" << true;
        QTest::newRow("IMB 150110 R3") << 3 << "150110" << false;
        QTest::newRow("TRA 200123 R3") << 1 << "200123" << false;
        QTest::newRow("ROT 160117 R3") << 4 << "160117" << false;
    }
    void recyclingOfPackaging()
    {
        QFETCH(int, sezione);
        QFETCH(QString, codice);
        QFETCH(bool, riciclo);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        if (sezione == 3) db.recModImb(db.modImb(db.imb(sa), codice, 4, {}), 1, "R3", 10);
        else if (sezione == 4) db.recModVfu(db.modVfu(db.vfu(sa, 2), codice, 4, {}), 1, "R3", 10);
        else db.recModRaee(db.modRaee(db.raee(sa, 1, 21), codice, 4, {}), 1, "R3", 10);
        QStringList f = findings();
        QCOMPARE(f.contains(r1), riciclo);
        db.sezRic(sa, {{"scR3", -1}, {"scRuQta01", vt::q(1)}});
        f = findings();
        QVERIFY(!f.contains(r1));
        QCOMPARE(f.contains(r4), !riciclo);
    }
};

QTEST_MAIN(TestPassaggi)
#include "tst_passaggi.moc"
