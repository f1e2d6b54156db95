// Export → import into an empty database → export of the packaging, RAEE and vehicle
// sections gives the same bytes: every sheet kind, RT (private and not), TE, a DR
// module whose slots hold both R and D (a continuation pair), MG modules with both
// disposal kinds and recovery, a zero RAEE row of a code outside the sheet's list, the
// materials of each section. An export that stops writing one of these sections fails.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

namespace {

// Lists 21 and 22, the values the sheets below store in srRAEE. Code 160213 is left out of both on
// purpose, because the zero row of the TRA sheet needs a code its list does not hold. The giro
// test fills source and destination with the same rows, so a difference between the two exports
// cannot come from the lists.
void liste(Connection &cn)
{
    cn.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES "
                           "(21, 101, '200121', 'a'), (21, 102, '200123', 'b'), (22, 1, '200135', 'c'), (22, 2, '200123', 'd')"));
}

// Adds one row per tuple under a parent module that must already exist. The key column is a
// parameter because each table names it differently: mbID, msrID or mvID. In the calls below, R
// codes go under Posizione 1 and D codes under 2 or 3.
void operazioni(et::Db &d, const char *tabella, const char *chiave, qint64 id,
                const QList<std::tuple<int, const char *, double, int>> &ops)
{
    for (const auto &[pos, cod, q, u] : ops)
        d.insert(QLatin1String(tabella), {{QLatin1String(chiave), id}, {"Posizione", pos}, {"Codice", cod}, {"qta", et::q(q)}, {"umi", u}});
}

// The counterpart columns as a form stores them.
et::Campi soggetto(const QString &cf, const QString &nome, double qta)
{
    return {{"codFisc", cf}, {"ragSoc", nome}, {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA ROMA"}, {"civico", "1"},
            {"cap", "00118"}, {"qtaMod", et::q(qta)}, {"umiMod", 2}};
}

// Takes the first list by value, so the appended columns never reach the caller's own list. The
// callers pass lists with no column in common; keep it so, since nothing here merges a name given
// twice.
et::Campi piu(et::Campi a, const et::Campi &b)
{
    a << b;
    return a;
}

// Fills one declaration with packaging, RAEE and vehicle sheets. Parents go in first, because the
// id each insert returns is the key of the rows below it: declaration, sheet, module, operations.
// The content is the same for every declarant, so the expectations in giro repeat once per
// declaration.
void dichiarazione(et::Db &d, const QString &cf, const QString &rs)
{
    const qint64 sa = d.dichiarazione(cf, rs);
    // Packaging.
    const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", et::q(3)}, {"umiTerzi", 2}, {"qtaGiac", et::q(0.5)},
                                          {"umiGiac", 1}, {"msQta01", et::q(1)}, {"msUmi01", 2}, {"msQta07", et::q(7)}, {"msUmi07", 1}});
    d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", et::q(2)}, {"umi", 2}});
    d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 4}, {"allAcc", 0}, {"qta", et::q(1)}, {"umi", 2}});
    d.insert("RecImb", {{"siID", si}, {"rifCod", "150104"}, {"Posizione", 2}, {"allAcc", 1}, {"qta", et::q(4)}, {"umi", 1}});
    d.insert("ModImb", piu(soggetto("01234567897", "ALFA SRL", 2), {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 2}}));
    const qint64 dr = d.insert("ModImb", piu(soggetto("02345678901", "BETA SRL", 1), {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 2}, {"mbFlag", 0}}));
    // Two R and two D operations, mixed in order, on one module: this is what makes the export
    // write a continuation pair of ID lines, counted in giro.
    operazioni(d, "RecModImb", "mbID", dr, {{1, "R13", 1, 2}, {2, "D13", 0.5, 1}, {2, "D15", 0.25, 2}, {1, "R3", 3, 2}});
    // The one carrier module that also has a foreign country and a registration, so these two
    // columns make the round trip as well.
    d.insert("ModImb", piu(soggetto("11111111111", "VETTORE SRL", 1), {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 3},
                                                                       {"nazID", 250}, {"regCE", "AB0102"}}));
    const qint64 mg = d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 4}, {"qtaDep", et::q(1)}, {"umiDep", 2},
                                          {"discDep", 6}, {"qta191", et::q(2)}, {"umi191", 2}, {"disc191", 7},
                                          {"qtaMod", et::q(1)}, {"umiMod", 2}, {"qtaSmalt", et::q(0.5)}, {"umiSmalt", 1}});
    // Each D row matches a quantity of the module: D10 under position 2 has the 1 of qtaDep, D9
    // under position 3 has the 2 of qta191. The RAEE module of this kind fills only qta191 and
    // uses position 3, the vehicle one only qtaDep and uses position 2.
    operazioni(d, "RecModImb", "mbID", mg, {{2, "D10", 1, 2}, {3, "D9", 2, 2}, {1, "R3", 1, 1}});

    // RAEE: a TRA sheet and a CR sheet.
    const qint64 tra = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srStima", -1}, {"srQta", et::q(12)},
                                            {"srUmi", 2}, {"qtaGiac", et::q(1)}, {"umiGiac", 1}, {"qtaRecMat", et::q(2)},
                                            {"umiRecMat", 2}, {"msQta03", et::q(3)}, {"msUmi03", 2}, {"msQta06", et::q(6)}, {"msUmi06", 1}});
    // Stored with unit 1, but giro expects the line to end in "0000000,000;0;": a zero quantity is
    // written with unit 0.
    d.insert("RecRaee", {{"srID", tra}, {"rifCod", "160213"}, {"Posizione", 2}, {"qta", et::q(0)}, {"umi", 1}});
    d.insert("RecRaee", {{"srID", tra}, {"rifCod", "200121"}, {"Posizione", 1}, {"qta", et::q(5)}, {"umi", 2}});
    d.insert("ModRaee", piu(soggetto("", "PRIVATI", 0.5), {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 1}, {"Privati", -1}, {"discDep", 1}}));
    d.insert("ModRaee", piu(soggetto("01234567897", "ALFA SRL", 1), {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 1}, {"Privati", 2}}));
    const qint64 rd = d.insert("ModRaee", piu(soggetto("02345678901", "BETA SRL", 1), {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 2}}));
    operazioni(d, "RecModRaee", "msrID", rd, {{1, "R4", 1, 2}, {2, "D4", 1, 2}});
    d.insert("ModRaee", piu(soggetto("11111111111", "VETTORE SRL", 1), {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 3}}));
    const qint64 rmg = d.insert("ModRaee", {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 4}, {"qta191", et::q(1)}, {"umi191", 2},
                                            {"disc191", 8}, {"qtaSmalt", et::q(1)}, {"umiSmalt", 2}});
    operazioni(d, "RecModRaee", "msrID", rmg, {{3, "D9", 1, 2}, {1, "R4", 1, 2}});
    // This sheet has no msQta columns, so it adds no MA line; that is why giro expects TRA;21 but
    // no entry for list 22.
    const qint64 cr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 2}, {"srRAEE", 22}, {"srUL", -1}, {"srQta", et::q(3)}, {"srUmi", 2}});
    d.insert("RecRaee", {{"srID", cr}, {"rifCod", "200135"}, {"Posizione", 1}, {"qta", et::q(3)}, {"umi", 2}});

    // Vehicles: one sheet of each kind.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        et::Campi f = {{"saID", sa}, {"vfuTipo", tipo}, {"qtaTerzi", et::q(1)}, {"umiTerzi", 2}, {"qtaProprio", et::q(2)},
                       {"umiProprio", 2}, {"qtaSmalt", et::q(3)}, {"umiSmalt", 2}, {"qtaGiac", et::q(4)}, {"umiGiac", 1},
                       {"msQta01", et::q(1)}, {"msUmi01", 2}, {"msQta08", et::q(8)}, {"msUmi08", 2}};
        // The columns differ by kind: kind 1 has the pre-80, post-80 and 104 quantities, kind 3
        // only the post-80 one, kind 2 none of them. Material 09 is set for kinds 2 and 3 only.
        if (tipo == 1) f << qMakePair(QString("qtaPre80"), et::q(5)) << qMakePair(QString("umiPre80"), Value(2))
                         << qMakePair(QString("qtaPost80"), et::q(6)) << qMakePair(QString("umiPost80"), Value(2))
                         << qMakePair(QString("qta104"), et::q(7)) << qMakePair(QString("umi104"), Value(1));
        if (tipo == 3) f << qMakePair(QString("qtaPost80"), et::q(6)) << qMakePair(QString("umiPost80"), Value(2));
        if (tipo != 1) f << qMakePair(QString("msQta09"), et::q(9)) << qMakePair(QString("msUmi09"), Value(1));
        const qint64 v = d.insert("SezVfu", f);
        d.insert("RecVfu", {{"vfuID", v}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", et::q(2)}, {"umi", 2}});
        d.insert("RecVfu", {{"vfuID", v}, {"rifCod", "160106"}, {"Posizione", 2}, {"qta", et::q(1)}, {"umi", 2}});
        d.insert("ModVfu", piu(soggetto("", "SIG. ROSSI", 1), {{"vfuID", v}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", -1}, {"discDep", 1}}));
        d.insert("ModVfu", piu(soggetto("01234567897", "ALFA SRL", 1), {{"vfuID", v}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", 0}}));
        const qint64 vd = d.insert("ModVfu", piu(soggetto("02345678901", "BETA SRL", 1), {{"vfuID", v}, {"rifCod", "160104"}, {"tipoMod", 2}}));
        operazioni(d, "RecModVfu", "mvID", vd, {{1, "R12", 1, 2}, {2, "D12", 0.5, 2}, {2, "D14", 1, 1}});
        d.insert("ModVfu", piu(soggetto("11111111111", "VETTORE SRL", 1), {{"vfuID", v}, {"rifCod", "160104"}, {"tipoMod", 3}}));
        const qint64 vmg = d.insert("ModVfu", {{"vfuID", v}, {"rifCod", "160104"}, {"tipoMod", 4}, {"qtaDep", et::q(1)}, {"umiDep", 2},
                                               {"discDep", 6}, {"qtaMod", et::q(1)}, {"umiMod", 2}});
        operazioni(d, "RecModVfu", "mvID", vmg, {{2, "D11", 1, 2}, {1, "R12", 1, 2}});
    }
}

} // namespace

// One test slot, which works on real files in a temporary folder removed when the object goes.
class TestGiroSezioni : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    // Runs in a fixed order: fill the source, export it, check the text, verify the file, import
    // it elsewhere, export again. The content checks come before the comparison because two
    // exports lacking the same section would still be equal.
    void giro()
    {
        const QString a = tmp.filePath("a"), b = tmp.filePath("b");
        QDir().mkpath(a);
        QDir().mkpath(b);
        const QString sorgente = et::makeDb(a, QStringLiteral("Qub2025.db"));
        {
            // The block ends the life of this database object before the export opens the same
            // file.
            et::Db d(sorgente);
            liste(d.cn);
            dichiarazione(d, "01234567897", "ALFA SRL");
            dichiarazione(d, "02345678901", "BETA SRL");
        }
        const QByteArray primo = it::esporta(sorgente, a + "/Qub2025.000");
        QVERIFY(!primo.isEmpty());
        // The packaging, RAEE and vehicle sections are written: their heads first.
        for (const char *t : {"IA;", "RA;", "VC;"})
            QVERIFY2(primo.contains(QByteArray("\r\n") + t), t);
        // The line break before each tag ties it to the start of a line, so the same letters
        // inside a field do not count.
        for (const char *t : {"IB;", "IC;", "ID;", "IE;", "IF;", "RB;", "RC;", "RD;", "RE;", "RF;", "VD;", "VE;", "VF;",
                              "VG;", "VH;"})
            QVERIFY2(primo.contains(QByteArray("\r\n") + t), t);
        QStringList materiali;
        // Skips the first 41 characters of the line and keeps six, the section and its list, as in
        // "TRA;21".
        for (const QByteArray &r : it::righe(primo))
            if (r.startsWith("MA")) materiali << QString::fromLatin1(r.mid(41, 6));
        // Five entries for each of the two declarations. A sheet gives one entry however many
        // materials it has: packaging fills 01 and 07 and still appears once.
        QCOMPARE(materiali.join(u' '), QStringLiteral("IMB;00 TRA;21 AUT;00 ROT;00 FRA;00 IMB;00 TRA;21 AUT;00 ROT;00 FRA;00"));
        // The zero row of a code outside the TRA list is written, and comes back.
        QVERIFY(primo.contains("TRA;21;160213;PR;0000000,000;0;"));
        // The DR modules come as continuation pairs.
        for (const char *t : {"ID", "RD", "VF"}) {
            int coppie = 0;
            const auto r = it::righe(primo);
            // Counts neighbouring lines with the same tag, from index 1 since each is compared
            // with the one before. One such module per declaration gives one pair, hence at least
            // 2 for ID and RD.
            for (int i = 1; i < r.size(); ++i) coppie += r[i].startsWith(t) && r[i - 1].startsWith(t) ? 1 : 0;
            QVERIFY2(coppie >= 2, t);
        }
        // Declared outside the import block because importaFile receives its address.
        const EsitoVerifica v = it::verifica(a + "/Qub2025.000", {});
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v)));

        const QString dest = et::makeDb(b, QStringLiteral("Qub2025.db"));
        {
            Connection cn;
            QVERIFY(cn.open(dest, false));
            liste(cn);
            const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025, &v);
            QCOMPARE(e.stato, StatoRun::Terminata);
            QCOMPARE(e.importate, 2);
        }
        const QByteArray secondo = it::esporta(dest, b + "/Qub2025.000");
        // Prints the differing lines before the final comparison, which leaves the function when
        // it fails. The loop stops at the shorter export, so a difference in length is reported
        // apart.
        if (primo != secondo) {
            const auto r1 = it::righe(primo), r2 = it::righe(secondo);
            for (int i = 0; i < qMin(r1.size(), r2.size()); ++i)
                if (r1[i] != r2[i]) qWarning("line %d:\n%s\n%s", i + 1, r1[i].constData(), r2[i].constData());
            if (r1.size() != r2.size()) qWarning("%d lines, then %d", int(r1.size()), int(r2.size()));
        }
        QCOMPARE(secondo, primo);
    }
};

QTEST_MAIN(TestGiroSezioni)
#include "tst_giroSezioni.moc"
