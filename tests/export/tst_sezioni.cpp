// The packaging, RAEE and vehicle records: every field of a full declaration at its
// position, the merge of rows and modules by code in each family, bad data that must
// neither loop nor be lost, the refusals of a too long line, whole files through the
// import's check and the statement executions.
#include <QtTest>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include "scrittore.h"
#include "expRun.h"
#include "scritturaSezioni.h"
#include "expTest.h"
#include "sqldb.h"

using namespace esporta;
using namespace scrittura;
using et::q;

namespace {
const QDateTime Ora(QDate(2026, 3, 7), QTime(14, 5, 9));
const char *const CF = "RSSMRA80A01H501U";

QByteArray leggi(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray campo(const QByteArray &riga, int pos, int larghezza) { return riga.mid(pos - 1, larghezza); }

// The code lists the merges read: 160216 in list 21 (206: "PR"), 999001 twice in list 21
// (the lowest number wins: "PR"), the vehicle codes of list 4 with the rows of a lone
// double quote, 999002 twice in list 4 (the highest wins: "PP").
void codici(et::Db &d)
{
    const QList<std::tuple<int, int, const char *>> righe = {
        {21, 206, "160216"}, {21, 101, "200121"}, {21, 350, "200123"}, {21, 250, "200123"}, {22, 206, "160216"},
        {4, 101, "160104"},  {4, 102, "\""},      {4, 103, "\""},      {4, 250, "160807"}, {4, 150, "200136"},
        {4, 250, "200136"},  {5, 101, "160106"},  {6, 201, "191001"}};
    for (const auto &[t, n, a] : righe) d.insert("Codici", {{"codType", t}, {"codNumb", n}, {"codAlfa", a}});
}
} // namespace

class TestSezioni : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int contatore = 0;

    QString nuovoDb() { return et::makeDb(dir.path(), QStringLiteral("s%1.db").arg(++contatore)); }

    EsitoEsportazione esporta(Connection &cn, const QString &file, const QList<qint64> &ids, bool registra = false)
    {
        RichiestaEsportazione rq;
        rq.file = file;
        rq.ora = Ora;
        rq.ids = ids;
        rq.registra = registra;
        rq.expSaID = registra && ids.size() == 1 ? ids.first() : 0;
        rq.expProv = 58;
        return esegui(cn, rq);
    }

    // The export of declaration `sa` refused: what its message says of the value, from its
    // record on ("" when it is not refused, or a file is written).
    QString rifiuto(et::Db &d, qint64 sa)
    {
        const QString file = dir.filePath(QStringLiteral("r%1.000").arg(++contatore));
        const EsitoEsportazione e = esporta(d.cn, file, {sa});
        if (e.stato != Stato::Errore || QFile::exists(file)) return QString();
        const qsizetype da = e.messaggio.indexOf(QStringLiteral("record ")), a = e.messaggio.indexOf(QStringLiteral(".\r\r"));
        return da < 0 || a < da ? e.messaggio : e.messaggio.mid(da, a - da);
    }

    // The lines of one exported declaration, the header left out.
    QList<QByteArray> righeDi(et::Db &d, qint64 sa)
    {
        const QString file = dir.filePath(QStringLiteral("f%1.000").arg(++contatore));
        const EsitoEsportazione e = esporta(d.cn, file, {sa});
        if (e.stato != Stato::Completata) {
            qWarning("%s", qPrintable(e.messaggio));
            return {};
        }
        const QByteArray b = leggi(file);
        const QString fault = et::controllaFile(b);
        if (!fault.isEmpty()) qWarning("controllo: %s", qPrintable(fault));
        QList<QByteArray> l = et::righe(b);
        if (!l.isEmpty()) l.removeFirst();
        return fault.isEmpty() ? l : QList<QByteArray>{};
    }

    // Packaging sheet, TRA and CR sheets, AUT and FRA sheets, each with rows and RT, DR,
    // TE and MG modules.
    qint64 completa(et::Db &d, const QString &cf = QString::fromLatin1(CF))
    {
        const qint64 sa = d.dichiarazione(cf, QStringLiteral("ROSSI SPA"));
        // Packaging.
        const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(10)}, {"umiTerzi", 2}, {"qtaGiac", q(3)}, {"umiGiac", 1},
                                              {"msQta01", q(1)}, {"msUmi01", 1}, {"msQta06", q(4)}, {"msUmi06", 2},
                                              {"msQta07", q(2)}, {"msUmi07", 1}});
        d.insert("RecImb", {{"siID", si}, {"rifCod", "150104"}, {"Posizione", 3}, {"allAcc", 1}, {"qta", q(1.5)}, {"umi", 2}});
        d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 3}, {"qta", q(2)}, {"umi", 1}});
        d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"qta", q(5)}, {"umi", 2}});
        const qint64 mg = d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 4}, {"qtaMod", q(2)}, {"umiMod", 1},
                                              {"qtaSmalt", q(1)}, {"umiSmalt", 2}, {"qtaDep", q(1)}, {"umiDep", 2}, {"qta191", q(0.5)},
                                              {"umi191", 2}, {"discDep", 7}, {"disc191", 8}});
        d.insert("RecModImb", {{"mbID", mg}, {"Posizione", 1}, {"Codice", "R13"}, {"qta", q(1)}, {"umi", 1}});
        d.insert("RecModImb", {{"mbID", mg}, {"Posizione", 2}, {"Codice", "D9"}, {"qta", q(0.25)}, {"umi", 2}});
        d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 3}, {"codFisc", "TRASP"}, {"ragSoc", "TRASPORTI"},
                            {"qtaMod", q(5)}, {"umiMod", 2}});
        const qint64 dr = d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 2}, {"mbFlag", 1}, {"codFisc", "DR1"},
                                              {"ragSoc", "RECUPERI"}, {"nazID", 250}, {"qtaMod", q(2)}, {"umiMod", 2}});
        d.insert("RecModImb", {{"mbID", dr}, {"Codice", "R3"}, {"qta", q(1.5)}, {"umi", 2}});
        d.insert("RecModImb", {{"mbID", dr}, {"Codice", "D14"}, {"qta", q(0.5)}, {"umi", 2}});
        d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", 1}, {"codFisc", "01234567897"},
                            {"ragSoc", "DITTA SRL"}, {"prvIstat", 90}, {"comIstat", 1}, {"via", "VIA PO"}, {"civico", "3"},
                            {"cap", "00100"}, {"qtaMod", q(5)}, {"umiMod", 2}, {"regCE", "AB12"}, {"discDep", 2}});
        // RAEE: the CR sheet first in the table, the TRA sheet first in the file.
        const qint64 cr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 2}, {"srRAEE", 23}, {"srUL", -1}});
        d.insert("RecRaee", {{"srID", cr}, {"rifCod", "200123"}, {"Posizione", 1}, {"qta", q(3)}, {"umi", 1}});
        d.insert("ModRaee", {{"srID", cr}, {"rifCod", "160216"}, {"tipoMod", 1}, {"codFisc", "Y"}});
        const qint64 tra = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srStima", -1}, {"srQta", q(7)},
                                                {"srUmi", 2}, {"qtaGiac", q(1)}, {"qtaSmalt", q(2)}, {"qtaRecMat", q(3)},
                                                {"qtaAppInt", q(4)}, {"qtaRecEner", q(5)}, {"msQta03", q(6)}, {"msUmi03", 2}});
        d.insert("RecRaee", {{"srID", tra}, {"rifCod", "200121"}, {"Posizione", 2}, {"qta", q(2)}, {"umi", 1}});
        d.insert("RecRaee", {{"srID", tra}, {"rifCod", "200121"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
        const qint64 rmg = d.insert("ModRaee", {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 4}, {"qta191", q(1)}, {"umi191", 2}, {"disc191", 6}});
        Q_UNUSED(rmg);
        d.insert("ModRaee", {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 3}, {"codFisc", "TR"}});
        const qint64 rdr = d.insert("ModRaee", {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 2}, {"codFisc", "DR2"}});
        d.insert("RecModRaee", {{"msrID", rdr}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 2}});
        d.insert("RecModRaee", {{"msrID", rdr}, {"Codice", "D3"}, {"qta", q(2)}, {"umi", 2}});
        d.insert("ModRaee", {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "PRIVATI"}, {"discDep", 2}});
        d.insert("ModRaee", {{"srID", tra}, {"rifCod", "160216"}, {"tipoMod", 1}, {"codFisc", "X"}});
        // Vehicles: FRA stored first, AUT first in the file.
        const qint64 fra = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 3}, {"qtaProprio", q(2)}, {"umiProprio", 1},
                                               {"qtaPost80", q(3)}, {"umiPost80", 1},
                                               {"msQta09", q(1)}, {"msUmi09", 2}, {"msQta08", q(2)}, {"msUmi08", 1}});
        d.insert("RecVfu", {{"vfuID", fra}, {"rifCod", "191001"}, {"Posizione", 2}, {"qta", q(4)}, {"umi", 2}});
        d.insert("ModVfu", {{"vfuID", fra}, {"rifCod", "191001"}, {"tipoMod", 4}, {"qtaMod", q(1)}, {"umiMod", 1}, {"qtaDep", q(1)},
                            {"umiDep", 2}, {"discDep", 6}, {"qta191", q(2)}, {"umi191", 2}, {"disc191", 7}});
        const qint64 aut = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}, {"qtaProprio", q(2)},
                                               {"umiProprio", 2}, {"qtaPre80", q(3)}, {"umiPre80", 2}, {"qtaPost80", q(4)},
                                               {"umiPost80", 2}, {"qta104", q(5)}, {"umi104", 2}, {"qtaSmalt", q(6)},
                                               {"qtaRecMat", q(7)}, {"qtaRecEner", q(8)}, {"qtaGiac", q(9)}});
        d.insert("RecVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"Posizione", 2}, {"qta", q(1)}, {"umi", 2}});
        d.insert("RecVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", q(10)}, {"umi", 2}});
        d.insert("ModVfu", {{"vfuID", aut}, {"rifCod", "160807"}, {"tipoMod", 1}, {"codFisc", "BBB"}});
        d.insert("ModVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"tipoMod", 4}});
        const qint64 vmg = d.insert("ModVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"tipoMod", 4}, {"qtaMod", q(2)}, {"umiMod", 2}});
        d.insert("RecModVfu", {{"mvID", vmg}, {"Posizione", 1}, {"Codice", "R4"}, {"qta", q(1)}, {"umi", 2}});
        d.insert("ModVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"tipoMod", 3}, {"codFisc", "TRV"}});
        const qint64 vdr = d.insert("ModVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"tipoMod", 2}, {"codFisc", "DRV"}});
        d.insert("RecModVfu", {{"mvID", vdr}, {"Codice", "R4"}, {"qta", q(3)}, {"umi", 2}});
        d.insert("ModVfu", {{"vfuID", aut}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", -1}, {"codFisc", "AAA"}, {"discDep", 1}});
        return sa;
    }

private slots:
    void classi()
    {
        QCOMPARE(classeRaee(200), QByteArray("DR"));
        QCOMPARE(classeRaee(201), QByteArray("PR"));
        QCOMPARE(classeRaee(300), QByteArray("PR"));
        QCOMPARE(classeRaee(301), QByteArray("PP"));
        QCOMPARE(classeVeicolo(200), QByteArray("RT"));
        QCOMPARE(classeVeicolo(201), QByteArray("PP"));
        ClassiCodici c;
        c.aggiungi(21, "160216", "PR");
        c.aggiungi(21, "160216", "PP");   // a later row of the same code is not taken
        QCOMPARE(c.classe(21, "160216", "DR"), QByteArray("PR"));
        QCOMPARE(c.classe(22, "160216", "DR"), QByteArray("DR"));
        QCOMPARE(c.classe(21, "160217", "DR"), QByteArray("DR"));
    }

    void campoPerCampo()
    {
        et::Db d(nuovoDb());
        codici(d);
        const qint64 sa = completa(d);
        const QList<QByteArray> l = righeDi(d, sa);
        QVERIFY(!l.isEmpty());
        QList<QByteArray> tipi;
        for (const auto &r : l) tipi << r.left(2);
        QCOMPARE(tipi, (QList<QByteArray>{"AA", "AB",
                                          "IA", "IB", "IC", "IB", "ID", "IC", "IE", "IE", "IF", "IB", "MA",
                                          "RA", "RB", "RC", "RB", "RC", "RD", "RD", "RC", "RE", "RB", "MA",
                                          "RA", "RB", "RC", "RB",
                                          "VC", "VD", "VE", "VF", "VE", "VH", "VD", "VD", "VE",
                                          "VC", "VD", "VG", "VG", "VH", "MA"}));
        for (const auto &r : l) QCOMPARE(campo(r, 4, 37), campo(l[0], 4, 37));

        const QByteArray z = "0000000,000;0;";
        struct Caso { int riga; int pos; QByteArray atteso; };
        const QList<Caso> casi = {
            // AB: no RIF, no INT, 1 AUT, 0 ROT, 1 FRA, 1 TRA, 1 CR, the packaging sheet.
            {1, 42, "000000;000000;1;0;1;01;01;1;00;00;"},
            // IA
            {2, 42, "0000010,000;2;"}, {2, 56, "00001;"}, {2, 62, "00001;"}, {2, 68, "00001;"}, {2, 74, "00001;"},
            {2, 80, "0000003,000;1;"},
            // IB of position 1, the RT module of public surface, IB of position 3
            {3, 42, "150101;"}, {3, 49, "0;"}, {3, 51, "RC;"}, {3, 54, "0000005,000;2;"},
            {4, 42, "150101;"}, {4, 49, "RT;"}, {4, 52, "00001;"}, {4, 58, "01234567897     ;"},
            {4, 75, "DITTA SRL" + QByteArray(51, ' ') + ";"}, {4, 136, "058;091;"}, {4, 144, "VIA PO" + QByteArray(24, ' ') + ";"},
            {4, 175, "3     ;"}, {4, 182, "00100;"}, {4, 188, "0000005,000;2;"}, {4, 202, QByteArray(20, ' ') + ";"},
            {4, 223, "AB12  ;"}, {4, 230, "1;"}, {4, 232, "2;"},
            {5, 42, "150101;0;P1;0000002,000;1;"},
            // ID: the counterpart with the aluminium flag, the operations
            {6, 42, "150101;"}, {6, 49, "00001;"}, {6, 55, "DR1             ;"}, {6, 72, "1;"}, {6, 74, "RECUPERI"},
            {6, 135, "000;000;"}, {6, 187, "0000002,000;2;"}, {6, 201, "FRANCIA"}, {6, 229, "0000000,000;0; ;"},
            {6, 261, "0000001,500;2;R;"}, {6, 437, "0000000,500;2;"}, {6, 451, z},
            // IC of the carrier
            {7, 42, "150101;TE;00001;TRASP"}, {7, 75, "TRASPORTI"}, {7, 230, "0;0;"},
            // IE landfill (class 7, qtaDep, D9 in the 7th slot), IE art. 191, IF
            {8, 42, "150101;00001;"}, {8, 55, "0;7;0000001,000;"}, {8, 71, z}, {8, 155, "0000000,250;2;"}, {8, 225, z},
            {9, 42, "150101;00001;"}, {9, 55, "1;8;0000000,500;"}, {9, 155, z},
            {10, 42, "150101;00001;"}, {10, 55, z}, {10, 223, "0000001,000;1;"}, {10, 237, "0000002,000;1;"},
            {10, 251, "0000001,000;2;"},
            // IB of 150104, aluminium
            {11, 42, "150104;1;P1;0000001,500;2;"},
            // MA of the packaging sheet
            {12, 42, "IMB;00;"}, {12, 133, z}, {12, 147, "0000001,000;1;"}, {12, 315, "0000004,000;2;"},
            {12, 385, "0000002,000;1;"},
            // RA of the TRA sheet
            {13, 42, "TRA;21;"}, {13, 49, "1;"}, {13, 51, "00002;"}, {13, 57, "0000007,000;2;"}, {13, 71, "00001;"},
            {13, 77, "00001;"}, {13, 83, "0;"}, {13, 85, "00001;"}, {13, 91, "0000001,000;1;"}, {13, 105, "0000002,000;1;"},
            {13, 119, "0000003,000;1;"}, {13, 133, "0000004,000;1;"}, {13, 147, "0000005,000;1;"},
            // zero RB of 160216 ("PR" from list 21), its RT module
            {14, 42, "TRA;21;160216;PR;0000000,000;0;"},
            {15, 42, "TRA;21;160216;RT;00001;X"}, {15, 237, "0;"}, {15, 239, "0;"},
            // 200121: RB "DR", RT of private persons, two RD, TE, RE art. 191, RB "PR"
            {16, 42, "TRA;21;200121;DR;0000001,000;1;"},
            {17, 49, "200121;RT;00002;"}, {17, 82, "PRIVATI"}, {17, 237, "1;"}, {17, 239, "2;"},
            {18, 49, "200121;00001;DR2"}, {18, 234, "0000000,000;0; ;"}, {18, 266, "0000001,000;2;R;"},
            {19, 49, "200121;00001;DR2"}, {19, 266, "0000002,000;2;D;"}, {19, 234, "0000000,000;0; ;"},
            {20, 49, "200121;TE;00001;TR"}, {20, 237, "0;0;"},
            {21, 49, "200121;00001;"}, {21, 62, "1;6;0000001,000;"}, {21, 78, z},
            {22, 42, "TRA;21;200121;PR;0000002,000;1;"},
            // MA of the TRA sheet
            {23, 42, "TRA;21;"}, {23, 133, "0000006,000;2;"}, {23, 147, z},
            // CR sheet: no materials line (the file has none for it: nonScritte)
            {24, 42, "CRR;23;0;00001;"}, {24, 83, "1;00000;"},
            {25, 42, "CRR;23;160216;  ;0000000,000;0;"}, {26, 42, "CRR;23;160216;RT;00001;Y"},
            {27, 42, "CRR;23;200123;  ;0000003,000;1;"},
            // VC of the AUT sheet
            {28, 42, "AUT;"}, {28, 46, "0000001,000;2;"}, {28, 60, "00002;"}, {28, 66, "00001;"}, {28, 72, "00001;"},
            {28, 78, "00001;"}, {28, 84, "0;"}, {28, 86, z}, {28, 100, z}, {28, 114, "0000002,000;2;"},
            {28, 128, "0000006,000;1;"}, {28, 142, "0000007,000;1;"}, {28, 156, "0000008,000;1;"}, {28, 170, "0000009,000;1;"},
            {28, 184, "0000003,000;2;"}, {28, 198, "0000004,000;2;"}, {28, 212, "0000005,000;2;"},
            // 160104: VD RT, VE RT, VF, VE TE, VH of the second MG (the first is all zero), VD PP
            {29, 42, "AUT;RT;160104;0000010,000;2;"},
            {30, 42, "AUT;160104;RT;00001;1;AAA"}, {30, 236, "1;"},
            {31, 42, "AUT;160104;00001;DRV"}, {31, 231, "0000000,000;0; ;"}, {31, 279, "0000003,000;2;R;"},
            {32, 42, "AUT;160104;TE;00001;0;TRV"}, {32, 236, "0;"},
            {33, 42, "AUT;160104;00001;"}, {33, 101, "0000001,000;2;"}, {33, 241, "0000002,000;2;"}, {33, 255, z},
            {34, 42, "AUT;PP;160104;0000001,000;2;"},
            // 160807 only in a module: zero VD with its class of list 4
            {35, 42, "AUT;PP;160807;0000000,000;0;"}, {36, 42, "AUT;160807;RT;00002;0;BBB"},
            // VC of the FRA sheet: the FRA layout
            {37, 42, "FRA;"}, {37, 60, "00000;00000;00000;00001;0;"}, {37, 86, "0000002,000;1;"}, {37, 100, "0000003,000;1;"},
            {37, 114, z}, {37, 184, z}, {37, 198, z}, {37, 212, z},
            {38, 42, "FRA;PP;191001;0000004,000;2;"},
            {39, 42, "FRA;191001;00001;0;6;0000001,000;"}, {40, 42, "FRA;191001;00001;1;7;0000002,000;"},
            {41, 42, "FRA;191001;00001;"}, {41, 241, "0000001,000;1;"},
            // MA of the FRA sheet: slot 24 (msQta09) and 25 (msQta08)
            {42, 42, "FRA;00;"}, {42, 371, "0000001,000;2;"}, {42, 385, "0000002,000;1;"}, {42, 357, z},
        };
        for (const Caso &c : casi) {
            const QByteArray &r = l[c.riga];
            QVERIFY2(campo(r, c.pos, c.atteso.size()) == c.atteso,
                     qPrintable(QStringLiteral("riga %1 (%2) posizione %3: \"%4\" invece di \"%5\"")
                                    .arg(c.riga)
                                    .arg(QString::fromLatin1(r.left(2)))
                                    .arg(c.pos)
                                    .arg(QString::fromLatin1(campo(r, c.pos, c.atteso.size())), QString::fromLatin1(c.atteso))));
        }
        // The counterpart block where each record puts it: codFisc, place, quantity,
        // country and the ";" that closes regCE.
        struct Blocco { int riga; int inizio; QByteArray codFisc; QByteArray qta; };
        const QList<Blocco> blocchi = {{4, 58, "01234567897", "0000005,000;2;"}, {7, 58, "TRASP", "0000005,000;2;"},
                                       {15, 65, "X", z}, {17, 65, "", z}, {18, 62, "DR2", z}, {20, 65, "TR", z},
                                       {30, 64, "AAA", z}, {31, 59, "DRV", z}, {32, 64, "TRV", z}};
        for (const Blocco &b : blocchi) {
            const QByteArray &r = l[b.riga];
            QCOMPARE(campo(r, b.inizio, 17), b.codFisc.leftJustified(16, ' ') + ";");
            if (b.riga != 4) QCOMPARE(campo(r, b.inizio + 78, 8), QByteArray("000;000;"));
            QCOMPARE(campo(r, b.inizio + 130, 14), b.qta);
            QCOMPARE(campo(r, b.inizio + 144, 21), QByteArray(20, ' ') + ";");
            QCOMPARE(campo(r, b.inizio + 171, 1), QByteArray(";"));
        }
        // The 25 slots of the three MA lines.
        struct Materiali { int riga; QMap<int, QByteArray> pieni; };
        const QList<Materiali> ma = {{12, {{8, "0000001,000;1;"}, {20, "0000004,000;2;"}, {25, "0000002,000;1;"}}},
                                     {23, {{7, "0000006,000;2;"}}},
                                     {42, {{24, "0000001,000;2;"}, {25, "0000002,000;1;"}}}};
        for (const Materiali &m : ma)
            for (int k = 1; k <= 25; ++k) QCOMPARE(campo(l[m.riga], 49 + 14 * (k - 1), 14), m.pieni.value(k, z));
        // Every line of the TRA sheet carries its text at 42-48.
        for (int i = 13; i <= 23; ++i) QCOMPARE(campo(l[i], 42, 7), QByteArray("TRA;21;"));
        for (int i = 28; i <= 36; ++i) QCOMPARE(campo(l[i], 42, 4), QByteArray("AUT;"));
    }

    void imballaggi()
    {
        struct Caso {
            const char *nome;
            std::function<void(et::Db &, qint64)> prepara;
            QList<QByteArray> atteso;
        };
        auto mod = [](et::Db &d, qint64 si, const char *cod, int tipo, const Value &flag, const et::Campi &extra = {}) {
            et::Campi c = {{"siID", si}, {"rifCod", cod}, {"tipoMod", tipo}, {"mbFlag", flag}};
            return d.insert("ModImb", c + extra);
        };
        auto riga = [](et::Db &d, qint64 si, const char *cod, int pos, int acc = 0) {
            d.insert("RecImb", {{"siID", si}, {"rifCod", cod}, {"Posizione", pos}, {"allAcc", acc}, {"qta", q(1)}, {"umi", 1}});
        };
        const QList<Caso> casi = {
            {"righe 1 e 3, RT pubblico, DR",
             [&](et::Db &d, qint64 si) {
                 riga(d, si, "150101", 3);
                 riga(d, si, "150101", 1);
                 mod(d, si, "150101", 2, 1);
                 mod(d, si, "150101", 1, 1);
             },
             {"IA 00001;00001;00000;00000;", "IB 150101;0;RC;0000001,000;1;", "IC 150101;RT;00001;|1;0;",
              "IB 150101;0;P1;0000001,000;1;", "ID 150101;00001;"}},
            {"solo RT di superficie privata",
             [&](et::Db &d, qint64 si) { mod(d, si, "150102", 1, 2); },
             {"IA 00001;00000;00000;00000;", "IB 150102;0;RX;0000000,000;0;", "IC 150102;RT;00001;|2;0;"}},
            {"solo TE",
             [&](et::Db &d, qint64 si) { mod(d, si, "150103", 3, 0); },
             {"IA 00000;00000;00001;00000;", "IB 150103;0;PP;0000000,000;0;", "IC 150103;TE;00001;|0;0;"}},
            {"RT pubblico e MG senza righe",
             [&](et::Db &d, qint64 si) {
                 mod(d, si, "150104", 4, 0, {{"qtaDep", q(1)}, {"umiDep", 2}});
                 mod(d, si, "150104", 1, 1);
             },
             {"IA 00001;00000;00000;00001;", "IB 150104;0;RC;0000000,000;0;", "IC 150104;RT;00001;|1;0;", "IE 150104;00001;0;"}},
            {"RT pubblico e privato senza righe, poi DR",
             [&](et::Db &d, qint64 si) {
                 mod(d, si, "150105", 2, 0);
                 mod(d, si, "150105", 1, 2);
                 mod(d, si, "150105", 1, 1);
             },
             {"IA 00002;00001;00000;00000;", "IB 150105;0;RC;0000000,000;0;", "IC 150105;RT;00001;|1;0;",
              "IB 150105;0;RX;0000000,000;0;", "IC 150105;RT;00002;|2;0;", "ID 150105;00001;"}},
            {"riga in posizione 2 e RT privato e pubblico",
             [&](et::Db &d, qint64 si) {
                 riga(d, si, "150106", 2);
                 mod(d, si, "150106", 1, 2);
                 mod(d, si, "150106", 1, 1);
             },
             {"IA 00002;00000;00000;00000;", "IB 150106;0;RC;0000000,000;0;", "IC 150106;RT;00001;|1;0;",
              "IB 150106;0;RX;0000001,000;1;", "IC 150106;RT;00002;|2;0;"}},
            {"riga di alluminio",
             [&](et::Db &d, qint64 si) {
                 riga(d, si, "150104", 3, 1);
                 riga(d, si, "150104", 3, 0);
             },
             {"IA 00000;00000;00000;00000;", "IB 150104;1;P1;0000001,000;1;", "IB 150104;0;P1;0000001,000;1;"}},
            {"RT di due codici numerati di seguito",
             [&](et::Db &d, qint64 si) {
                 mod(d, si, "150102", 1, 1);
                 mod(d, si, "150101", 1, 2);
                 mod(d, si, "150101", 1, 1);
             },
             {"IA 00003;00000;00000;00000;", "IB 150101;0;RC;0000000,000;0;", "IC 150101;RT;00001;|1;0;",
              "IB 150101;0;RX;0000000,000;0;", "IC 150101;RT;00002;|2;0;", "IB 150102;0;RC;0000000,000;0;",
              "IC 150102;RT;00003;|1;0;"}},
            {"MG con discarica, art. 191 e recupero",
             [&](et::Db &d, qint64 si) {
                 riga(d, si, "150107", 3);
                 const qint64 m = mod(d, si, "150107", 4, 0, {{"qtaDep", q(1)}, {"umiDep", 2}, {"qta191", q(1)}, {"umi191", 2}});
                 d.insert("RecModImb", {{"mbID", m}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 1}});
             },
             {"IA 00000;00000;00000;00001;", "IB 150107;0;P1;0000001,000;1;", "IE 150107;00001;0;", "IE 150107;00001;1;",
              "IF 150107;00001;"}},
            {"MG tutto zero",
             [&](et::Db &d, qint64 si) {
                 riga(d, si, "150109", 4);
                 mod(d, si, "150109", 4, 0);
                 mod(d, si, "150109", 4, 0, {{"qtaSmalt", q(1)}});
             },
             {"IA 00000;00000;00000;00001;", "IB 150109;0;PP;0000001,000;1;", "IF 150109;00001;"}},
        };
        for (const Caso &c : casi) {
            et::Db d(nuovoDb());
            const qint64 sa = d.dichiarazione("AAA", "A");
            const qint64 si = d.insert("SezImb", {{"saID", sa}});
            c.prepara(d, si);
            QList<QByteArray> s;
            for (const QByteArray &r : righeDi(d, sa)) {
                const QByteArray t = r.left(2);
                if (t == "IA") s << "IA " + campo(r, 56, 24);
                else if (t == "IB") s << "IB " + campo(r, 42, 26);
                else if (t == "IC") s << "IC " + campo(r, 42, 16) + "|" + r.right(4);
                else if (t == "ID" || t == "IF") s << t + " " + campo(r, 42, 13);
                else if (t == "IE") s << "IE " + campo(r, 42, 15);
            }
            QVERIFY2(s == c.atteso, qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(c.nome), QString::fromLatin1(s.join('\n')))));
        }
    }

    void imballaggiDatiErrati()
    {
        // A row of position 5 and RT modules of mbFlag 0 and Null on one code: no group
        // would meet a position. The run ends at once, refusing the declaration with the
        // first of them, and writes no file.
        et::Db d(nuovoDb());
        const qint64 sa = d.dichiarazione("AAA", "A");
        const qint64 si = d.insert("SezImb", {{"saID", sa}});
        d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 5}, {"qta", q(1)}, {"umi", 1}});
        d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", Value()}, {"codFisc", "NULLO"}});
        d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", 0}, {"codFisc", "ZERO"}});
        d.insert("RecImb", {{"siID", si}, {"rifCod", "150102"}, {"Posizione", 1}, {"qta", q(2)}, {"umi", 1}});
        const QString file = dir.filePath("errati.000");
        auto fatto = std::make_shared<std::promise<EsitoEsportazione>>();
        auto futuro = fatto->get_future();
        std::thread([this, &d, file, sa, fatto] { fatto->set_value(esporta(d.cn, file, {sa})); }).detach();
        if (futuro.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            qCritical("l'esportazione non termina");
            std::_Exit(1);
        }
        const EsitoEsportazione e = futuro.get();
        QCOMPARE(e.stato, Stato::Errore);
        QCOMPARE(e.messaggio, et::msgRifiuto("IB", 7, 51, et::etichetta("RecImb", "Posizione"), QStringLiteral("5"),
                                            QStringLiteral("non è tra i valori ammessi (1, 2, 3, 4)"))
                                  .arg(sa));
        QVERIFY(!QFile::exists(file));
        // Without the row, the module of mbFlag 0 is the first refused.
        d.cn.exec("DELETE FROM RecImb WHERE Posizione = 5");
        const EsitoEsportazione e2 = esporta(d.cn, file, {sa});
        QCOMPARE(e2.stato, Stato::Errore);
        QVERIFY2(e2.messaggio.contains(QStringLiteral("record IC, campo n. 19")), qPrintable(e2.messaggio));
    }

    void raee()
    {
        struct Caso {
            const char *nome;
            int srTipo;
            std::function<void(et::Db &, qint64)> prepara;
            QList<QByteArray> atteso;
        };
        auto mod = [](et::Db &d, qint64 sr, const char *cod, int tipo, const et::Campi &extra = {}) {
            et::Campi c = {{"srID", sr}, {"rifCod", cod}, {"tipoMod", tipo}};
            return d.insert("ModRaee", c + extra);
        };
        auto riga = [](et::Db &d, qint64 sr, const char *cod, int pos) {
            d.insert("RecRaee", {{"srID", sr}, {"rifCod", cod}, {"Posizione", pos}, {"qta", q(1)}, {"umi", 1}});
        };
        const QList<Caso> casi = {
            {"160216 solo in un RT", 1, [&](et::Db &d, qint64 sr) { mod(d, sr, "160216", 1); },
             {"RB 160216;PR;0000000,000;0;", "RC 160216;RT;00001;|0;0;"}},
            {"160216 solo in un RT, CR", 2, [&](et::Db &d, qint64 sr) { mod(d, sr, "160216", 1); },
             {"RB 160216;  ;0000000,000;0;", "RC 160216;RT;00001;|0;0;"}},
            {"codice doppio nell'elenco e codice fuori elenco", 1,
             [&](et::Db &d, qint64 sr) {
                 mod(d, sr, "200123", 3);
                 mod(d, sr, "200301", 3);
             },
             {"RB 200123;PR;0000000,000;0;", "RC 200123;TE;00001;|0;0;", "RB 200301;DR;0000000,000;0;",
              "RC 200301;TE;00002;|0;0;"}},
            {"righe 1 e 2 e un DR", 1,
             [&](et::Db &d, qint64 sr) {
                 riga(d, sr, "200121", 2);
                 riga(d, sr, "200121", 1);
                 mod(d, sr, "200121", 2);
             },
             {"RB 200121;DR;0000001,000;1;", "RD 200121;00001;|0000000,000;0; ;", "RB 200121;PR;0000001,000;1;"}},
            {"riga di un codice, moduli di un altro", 1,
             [&](et::Db &d, qint64 sr) {
                 riga(d, sr, "200121", 3);
                 mod(d, sr, "200133", 3);
             },
             {"RB 200121;PP;0000001,000;1;", "RB 200133;DR;0000000,000;0;", "RC 200133;TE;00001;|0;0;"}},
            {"RT di privati", 1, [&](et::Db &d, qint64 sr) { mod(d, sr, "200121", 1, {{"Privati", -1}, {"discDep", 2}}); },
             {"RB 200121;DR;0000000,000;0;", "RC 200121;RT;00001;|1;2;"}},
            {"RT di distributori", 1, [&](et::Db &d, qint64 sr) { mod(d, sr, "200121", 1, {{"Privati", 2}}); },
             {"RB 200121;DR;0000000,000;0;", "RC 200121;RT;00001;|2;0;"}},
            {"DR con R3 e D3", 1,
             [&](et::Db &d, qint64 sr) {
                 riga(d, sr, "200121", 1);
                 const qint64 m = mod(d, sr, "200121", 2);
                 d.insert("RecModRaee", {{"msrID", m}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 1}});
                 d.insert("RecModRaee", {{"msrID", m}, {"Codice", "D3"}, {"qta", q(2)}, {"umi", 1}});
                 mod(d, sr, "200121", 2);
             },
             {"RB 200121;DR;0000001,000;1;", "RD 200121;00001;|0000001,000;1;R;", "RD 200121;00001;|0000002,000;1;D;",
              "RD 200121;00002;|0000000,000;0; ;"}},
            {"MG con il solo art. 191, MG tutto zero, MG con giacenza", 1,
             [&](et::Db &d, qint64 sr) {
                 riga(d, sr, "200121", 1);
                 mod(d, sr, "200121", 4, {{"qta191", q(1)}, {"umi191", 2}, {"disc191", 6}});
                 mod(d, sr, "200121", 4);
                 mod(d, sr, "200121", 4, {{"qtaMod", q(1)}});
             },
             {"RB 200121;DR;0000001,000;1;", "RE 200121;00001;|1;6;", "RF 200121;00002;"}},
        };
        for (const Caso &c : casi) {
            et::Db d(nuovoDb());
            codici(d);
            const qint64 sa = d.dichiarazione("AAA", "A");
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", c.srTipo}, {"srRAEE", 21}});
            c.prepara(d, sr);
            const QByteArray chiave = c.srTipo == 1 ? "TRA;21;" : "CRR;21;";
            QList<QByteArray> s;
            for (const QByteArray &r : righeDi(d, sa)) {
                const QByteArray t = r.left(2);
                if (t == "AA" || t == "AB") continue;
                QCOMPARE(campo(r, 42, 7), chiave);
                if (t == "RB") s << "RB " + campo(r, 49, 24);
                else if (t == "RC") s << "RC " + campo(r, 49, 16) + "|" + r.right(4);
                else if (t == "RD") s << "RD " + campo(r, 49, 13) + "|" + campo(r, 266, 16);
                else if (t == "RE") s << "RE " + campo(r, 49, 13) + "|" + campo(r, 62, 4);
                else if (t == "RF") s << "RF " + campo(r, 49, 13);
                else if (t != "RA") s << t;
            }
            QVERIFY2(s == c.atteso, qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(c.nome), QString::fromLatin1(s.join('\n')))));
        }
    }

    void raeeMateriali()
    {
        // A TRA sheet writes its materials, a CR sheet never (no box on its form): one that
        // holds materials (another tool wrote them) is refused, naming the field.
        et::Db d(nuovoDb());
        const qint64 sa = d.dichiarazione("AAA", "A");
        const qint64 cr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 2}, {"srRAEE", 14}});
        d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 23}, {"msQta07", q(1)}, {"msUmi07", 2}});
        QList<QByteArray> s;
        for (const QByteArray &r : righeDi(d, sa))
            if (r.startsWith("RA") || r.startsWith("MA")) s << r.left(2) + campo(r, 42, 7);
        QCOMPARE(s, (QList<QByteArray>{"RATRA;23;", "MATRA;23;", "RACRR;14;"}));
        QVERIFY(d.cn.exec("UPDATE SezRaee SET msQta01 = 50000 WHERE srID = ?", {Value(cr)}));
        QCOMPARE(rifiuto(d, sa), QStringLiteral("record MA, campo n. 21 (posizione 147), \"Rottami di ferro e acciaio\": il valore 5,000 non "
                                                "può essere scritto nel file di esportazione (il file di esportazione non riporta questo "
                                                "dato per una scheda CR: il valore andrebbe perso)"));
    }

    void veicoli()
    {
        struct Caso {
            const char *nome;
            int vfuTipo;
            std::function<void(et::Db &, qint64)> prepara;
            QList<QByteArray> atteso;
        };
        auto mod = [](et::Db &d, qint64 v, const char *cod, int tipo, const et::Campi &extra = {}) {
            et::Campi c = {{"vfuID", v}, {"rifCod", cod}, {"tipoMod", tipo}};
            return d.insert("ModVfu", c + extra);
        };
        auto riga = [](et::Db &d, qint64 v, const char *cod, int pos) {
            d.insert("RecVfu", {{"vfuID", v}, {"rifCod", cod}, {"Posizione", pos}, {"qta", q(1)}, {"umi", 1}});
        };
        const QList<Caso> casi = {
            {"classi della riga a zero", 1,
             [&](et::Db &d, qint64 v) {
                 mod(d, v, "160104", 3);
                 mod(d, v, "160807", 3);
                 mod(d, v, "170101", 3);
                 mod(d, v, "200136", 3);
             },
             {"VC 00000;00000;00004;00000;", "VD 160104;RT;", "VE 160104;TE;00001;", "VD 160807;PP;", "VE 160807;TE;00002;",
              "VD 170101;PP;", "VE 170101;TE;00003;", "VD 200136;PP;", "VE 200136;TE;00004;"}},
            {"classe dall'elenco della scheda", 3, [&](et::Db &d, qint64 v) { mod(d, v, "160104", 3); },
             {"VC 00000;00000;00001;00000;", "VD 160104;PP;", "VE 160104;TE;00001;"}},
            {"righe RT e PP con un RT", 1,
             [&](et::Db &d, qint64 v) {
                 riga(d, v, "160104", 2);
                 riga(d, v, "160104", 1);
                 mod(d, v, "160104", 1, {{"Privati", -1}, {"discDep", 2}});
             },
             {"VC 00001;00000;00000;00000;", "VD 160104;RT;0000001,000;1;", "VE 160104;RT;00001;1;|2;",
              "VD 160104;PP;0000001,000;1;"}},
            {"due MG, il primo tutto zero", 2,
             [&](et::Db &d, qint64 v) {
                 riga(d, v, "160106", 1);
                 mod(d, v, "160106", 4);
                 const qint64 m = mod(d, v, "160106", 4);
                 d.insert("RecModVfu", {{"mvID", m}, {"Posizione", 2}, {"Codice", "D9"}, {"qta", q(1)}, {"umi", 1}});
             },
             {"VC 00000;00000;00000;00001;", "VD 160106;RT;0000001,000;1;", "VG 160106;00001;0;"}},
            {"DR con R e D nello stesso slot", 1,
             [&](et::Db &d, qint64 v) {
                 const qint64 m = mod(d, v, "160104", 2);
                 d.insert("RecModVfu", {{"mvID", m}, {"Codice", "R4"}, {"qta", q(1)}, {"umi", 1}});
                 d.insert("RecModVfu", {{"mvID", m}, {"Codice", "D4"}, {"qta", q(2)}, {"umi", 1}});
             },
             {"VC 00000;00001;00000;00000;", "VD 160104;RT;", "VF 160104;00001;|0000001,000;1;R;", "VF 160104;00001;|0000002,000;1;D;"}},
        };
        for (const Caso &c : casi) {
            et::Db d(nuovoDb());
            codici(d);
            const qint64 sa = d.dichiarazione("AAA", "A");
            const qint64 v = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", c.vfuTipo}});
            c.prepara(d, v);
            QList<QByteArray> s;
            for (const QByteArray &r : righeDi(d, sa)) {
                const QByteArray t = r.left(2);
                if (t == "VC") s << "VC " + campo(r, 60, 24);
                else if (t == "VD") s << "VD " + campo(r, 49, 7) + campo(r, 46, 3) + (campo(r, 56, 14) == "0000000,000;0;" ? "" : campo(r, 56, 14));
                else if (t == "VE") s << "VE " + campo(r, 46, 16) + (campo(r, 53, 2) == "RT" ? campo(r, 62, 2) + "|" + r.right(2) : "");
                else if (t == "VF") s << "VF " + campo(r, 46, 13) + "|" + campo(r, 279, 16);
                else if (t == "VG") s << "VG " + campo(r, 46, 15);
                else if (t == "VH") s << "VH " + campo(r, 46, 13);
            }
            QVERIFY2(s == c.atteso, qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(c.nome), QString::fromLatin1(s.join('\n')))));
        }
    }

    void veicoliMateriali()
    {
        // msQta09 alone: slot 24 on ROT and FRA; an AUT sheet has no room for it, and holding
        // one it is refused (below).
        et::Db d(nuovoDb());
        const qint64 sa = d.dichiarazione("AAA", "A");
        for (int tipo : {1, 2, 3})
            d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", tipo}, {"msQta09", q(tipo == 1 ? 0 : 1)}, {"msUmi09", 2}, {"qtaProprio", q(2)},
                                {"umiProprio", 1}});
        QList<QByteArray> s;
        const QList<QByteArray> l = righeDi(d, sa);
        for (const QByteArray &r : l)
            if (r.startsWith("VC")) s << "VC" + campo(r, 42, 4);
            else if (r.startsWith("MA")) s << "MA" + campo(r, 42, 7) + campo(r, 371, 14);
        QCOMPARE(s, (QList<QByteArray>{"VCAUT;", "VCROT;", "MAROT;00;0000001,000;2;", "VCFRA;", "MAFRA;00;0000001,000;2;"}));
        QCOMPARE(l[1].mid(41, 34), QByteArray("000000;000000;1;1;1;00;00;0;00;00;"));
        // qtaProprio: at 114 on AUT and ROT, at 86 on FRA.
        QList<QByteArray> proprio;
        for (const QByteArray &r : l)
            if (r.startsWith("VC")) proprio << campo(r, 42, 4) + campo(r, 86, 14) + campo(r, 114, 14);
        QCOMPARE(proprio, (QList<QByteArray>{"AUT;0000000,000;0;0000002,000;1;", "ROT;0000000,000;0;0000002,000;1;",
                                             "FRA;0000002,000;1;0000000,000;0;"}));
        // The AUT sheet holding one: refused, naming the field, no file.
        QVERIFY(d.cn.exec("UPDATE SezVfu SET msQta09 = 10000 WHERE vfuTipo = 1"));
        QCOMPARE(rifiuto(d, sa), QStringLiteral("record MA, campo n. 53 (posizione 371), \"Gomma vulcanizzata da PFU\": il valore 1,000 "
                                                "non può essere scritto nel file di esportazione (il file di esportazione non riporta "
                                                "questo dato per una scheda AUT: il valore andrebbe perso)"));
    }

    void codiciOltreLaFine()
    {
        // Codes that are no code of the catalogue (some sorting after "ZZZZZZ" in byte
        // order), in rows and modules of every family: each refused with its record and
        // field, the run ends and writes no file.
        struct Caso {
            const char *tabella;
            const char *codice;
            const char *record;
        };
        const QList<Caso> casi = {{"RecImb", "zz0001", "IB"}, {"ModImb", "ZZZZZZ", "IC"}, {"RecRaee", "zz0001", "RB"},
                                  {"ModRaee", "\xc3\xa9", "RC"}, {"RecVfu", "ZZZZZZ", "VD"}, {"ModVfu", "zz0001", "VE"}};
        for (const Caso &c : casi) {
            et::Db d(nuovoDb());
            const qint64 sa = d.dichiarazione("AAA", "A");
            const qint64 si = d.insert("SezImb", {{"saID", sa}});
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}});
            const qint64 v = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 2}});
            const QString t = QString::fromLatin1(c.tabella);
            const Value codice(QString::fromUtf8(c.codice));
            if (t == "RecImb") d.insert(t, {{"siID", si}, {"rifCod", codice}, {"Posizione", 3}, {"qta", q(1)}, {"umi", 1}});
            if (t == "ModImb") d.insert(t, {{"siID", si}, {"rifCod", codice}, {"tipoMod", 3}});
            if (t == "RecRaee") d.insert(t, {{"srID", sr}, {"rifCod", codice}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
            if (t == "ModRaee") d.insert(t, {{"srID", sr}, {"rifCod", codice}, {"tipoMod", 3}});
            if (t == "RecVfu") d.insert(t, {{"vfuID", v}, {"rifCod", codice}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
            if (t == "ModVfu") d.insert(t, {{"vfuID", v}, {"rifCod", codice}, {"tipoMod", 3}});
            const QString file = dir.filePath(QStringLiteral("oltre%1.000").arg(++contatore));
            const EsitoEsportazione e = esporta(d.cn, file, {sa});
            QCOMPARE(e.stato, Stato::Errore);
            QVERIFY2(e.messaggio.contains(QStringLiteral("record %1, campo n. ").arg(QLatin1String(c.record)))
                         && e.messaggio.contains(QStringLiteral("il valore \"%1\"").arg(codice.toString()))
                         && e.messaggio.contains(QStringLiteral("non è un codice del catalogo dei rifiuti")),
                     qPrintable(e.messaggio));
            QVERIFY(!QFile::exists(file));
        }
    }

    void rifiuti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        const auto m = et::msgFuoriMisura;
        const auto r = et::msgRifiuto;
        // Any digit is a type; more than one is none.
        const QString trattamento = QStringLiteral("il campo vi ha una cifra e nessun segno");
        QTest::newRow("RT-IMB discDep 12") << "imbDisc" << r("IC", 20, 232, et::etichetta("ModImb", "discDep", 1), "12", trattamento);
        QTest::newRow("RT-IMB mbFlag 10") << "imbFlag" << r("IC", 19, 230, et::etichetta("ModImb", "mbFlag", 1), "10",
                                                            QStringLiteral("non è tra i valori ammessi (1, 2)"));
        QTest::newRow("RT-RAEE Privati -10") << "raeePriv" << r("RC", 21, 237, et::etichetta("ModRaee", "Privati", 1), "-10",
                                                                QStringLiteral("non è tra i valori ammessi (0, -1, 2)"));
        QTest::newRow("RT-VEIC discDep 10") << "vfuDisc" << r("VE", 21, 236, et::etichetta("ModVfu", "discDep", 1), "10", trattamento);
        QTest::newRow("RA srQta 10.000.000") << "raQta" << m("RA", 9, 57, et::etichetta("SezRaee", "srQta", 1), "10.000.000,000", 0);
        QTest::newRow("VC qtaGiac negativa") << "vcQta" << m("VC", 25, 170, et::etichetta("SezVfu", "qtaGiac", 1), "-1,000", 0);
        QTest::newRow("IA qtaGiac 10.000.000") << "iaQta" << m("IA", 11, 80, et::etichetta("SezImb", "qtaGiac"), "10.000.000,000", 0);
    }
    void rifiuti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        et::Db d(nuovoDb());
        const qint64 sa = d.dichiarazione("AAA", "A", {{"ExpID", 5}});
        const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaGiac", caso == "iaQta" ? q(10000000) : q(0)}});
        d.insert("ModImb", {{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", caso == "imbFlag" ? 10 : 1},
                            {"discDep", caso == "imbDisc" ? 12 : 1}});
        const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", caso == "raQta" ? q(10000000) : q(1)}});
        d.insert("ModRaee", {{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", 1}, {"Privati", caso == "raeePriv" ? -10 : -1}});
        const qint64 v = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}, {"qtaGiac", caso == "vcQta" ? q(-1) : q(1)}});
        d.insert("ModVfu", {{"vfuID", v}, {"rifCod", "160104"}, {"tipoMod", 1}, {"discDep", caso == "vfuDisc" ? 10 : 1}});
        QDir sub(dir.filePath("rif_" + caso));
        sub.mkpath(".");
        const QString file = sub.filePath("Qub2025.000");
        const EsitoEsportazione e = esporta(d.cn, file, {sa}, true);
        QCOMPARE(e.stato, Stato::Errore);
        QCOMPARE(e.messaggio, messaggio.arg(sa));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(sub.entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(d.cn.scalar("SELECT COUNT(*) FROM expTab").toLong(), 0);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}).toLong(), 5);
    }

    void fileCompleti()
    {
        // Three full declarations in one file (and a ROT sheet in the second) pass the
        // import's check; AB counts each declaration's own sheets.
        et::Db d(nuovoDb());
        codici(d);
        const qint64 a = completa(d, "AAA");
        const qint64 b = completa(d, "BBB");
        const qint64 c = completa(d, "CCC");
        // The first one with every other section too.
        d.cn.exec("UPDATE SezAnag SET msQta05 = 10000 WHERE saID = ?", {a});   // 1, stored times 10000
        d.insert("SaAut", {{"saID", a}, {"suEstremi", "AUT 1"}});
        d.insert("SezRic", {{"saID", a}, {"scFraz", 3}});
        const qint64 rif = d.insert("SezRif", {{"saID", a}, {"rifCod", "150101"}, {"qtaProd", q(1)}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 1}, {"Privati", 0}, {"codFisc", "X"}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 5}, {"qtaMod", q(1)}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}, {"qtaMod", q(1)}, {"qtaDep", q(1)}, {"umiDep", 2}});
        const qint64 tra = d.cn.scalar("SELECT srID FROM SezRaee WHERE saID = ? AND srTipo = 1", {a}).toLong();
        d.insert("ModRaee", {{"srID", tra}, {"rifCod", "200121"}, {"tipoMod", 4}, {"qtaSmalt", q(1)}});
        const qint64 in = d.insert("SezInt", {{"saID", a}, {"rifCod", "170101"}, {"intQta", q(1)}});
        d.insert("ModInt", {{"IntID", in}, {"tipoMod", 1}, {"codFisc", "A"}});
        d.insert("SezVfu", {{"saID", b}, {"vfuTipo", 2}, {"msQta09", q(1)}});
        d.insert("SezRaee", {{"saID", c}, {"srTipo", 1}, {"srRAEE", 25}});
        const QString file = dir.filePath("tre.000");
        const EsitoEsportazione e = esporta(d.cn, file, {a, b, c});
        QVERIFY2(e.stato == Stato::Completata, qPrintable(e.messaggio));
        const QByteArray bytes = leggi(file);
        QCOMPARE(et::controllaFile(bytes), QString());
        const QList<QByteArray> l = et::righe(bytes);
        QList<QByteArray> ab;
        int ia = 0;
        for (int i = 1; i < l.size(); ++i) {
            const QByteArray t = l[i].left(2);
            if (t == "AA") ia = 0;
            if (t == "AB") ab << campo(l[i], 56, 20);
            if (t == "IA") ++ia;
            if (t.startsWith('I')) QCOMPARE(ia, 1);
            if (t == "MA" && campo(l[i], 42, 7) == "IMB;00;") {
                QCOMPARE(ia, 1);
                QVERIFY(l[i - 1].startsWith('I'));
            }
        }
        QCOMPARE(ab, (QList<QByteArray>{"1;0;1;01;01;1;01;01;", "1;1;1;01;01;1;00;00;", "1;0;1;02;01;1;00;00;"}));
        QList<QByteArray> tipi;
        for (const auto &r : l)
            if (!tipi.contains(r.left(2))) tipi << r.left(2);
        QCOMPARE(tipi.size(), NumeroTipi + 1);   // every record type, and the header
        QCOMPARE(campo(l[0], 31, 8).toInt(), l.size() - 1);
        for (int k = 0; k < NumeroTipi; ++k) {
            int n = 0;
            for (int i = 1; i < l.size(); ++i) n += l[i].left(2) == nomeTipo(k);
            QCOMPARE(campo(l[0], 40 + 6 * k, 5).toInt(), n);
        }
    }

    void stesseEsecuzioni()
    {
        et::Db d(nuovoDb());
        codici(d);
        // The small one holds every record type once: a table whose parent has no rows in
        // the declaration is not read, the rows of the others by one statement each.
        const qint64 piccola = completa(d, "AAA");
        const qint64 grande = completa(d, "BBB");
        // Every family's sheets full of modules with operation rows.
        const qint64 si = d.cn.scalar("SELECT siID FROM SezImb WHERE saID = ?", {grande}).toLong();
        for (int cat = 1; cat <= 6; ++cat) {
            const qint64 sr = d.insert("SezRaee", {{"saID", grande}, {"srTipo", 2}, {"srRAEE", 20 + cat}});
            for (int m = 1; m <= 4; ++m) {
                const qint64 id = d.insert("ModRaee", {{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", m}, {"qtaMod", q(1)}});
                if (m % 2 == 0) d.insert("RecModRaee", {{"msrID", id}, {"Posizione", 1}, {"Codice", "R4"}, {"qta", q(1)}, {"umi", 1}});
                d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200123"}, {"Posizione", 1}});
            }
        }
        for (int k = 0; k < 20; ++k) {
            static const char *const codici[] = {"150101", "150102", "150103", "150104", "150105",
                                                 "150106", "150107", "150109", "150110"};
            // The surface of RT, the aluminium of DR, the operations of DR and MG.
            const int tipo = 1 + k % 4;
            const qint64 id = d.insert("ModImb", {{"siID", si}, {"rifCod", codici[k % 9]},
                                                  {"tipoMod", tipo}, {"mbFlag", tipo == 1 ? 1 + k % 2 : tipo == 2 ? k % 2 : 0}, {"qtaMod", q(1)}});
            if (tipo % 2 == 0) d.insert("RecModImb", {{"mbID", id}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 1}});
        }
        const qint64 rot = d.insert("SezVfu", {{"saID", grande}, {"vfuTipo", 2}});
        for (int m = 1; m <= 8; ++m) {
            const qint64 id = d.insert("ModVfu", {{"vfuID", rot}, {"rifCod", "160106"}, {"tipoMod", 1 + m % 4}, {"qtaMod", q(1)}});
            if (m % 2 == 1) d.insert("RecModVfu", {{"mvID", id}, {"Posizione", 1}, {"Codice", "R4"}, {"qta", q(1)}, {"umi", 1}});
        }
        const EsitoEsportazione e1 = esporta(d.cn, dir.filePath("p.000"), {piccola});
        const EsitoEsportazione e2 = esporta(d.cn, dir.filePath("g.000"), {grande});
        QCOMPARE(e1.stato, Stato::Completata);
        QCOMPARE(e2.stato, Stato::Completata);
        QVERIFY(e2.totale > 100);
        QCOMPARE(e2.esecuzioni, e1.esecuzioni);
        QCOMPARE(et::controllaFile(leggi(dir.filePath("g.000"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestSezioni)
#include "tst_sezioni.moc"
