// Export → import into an empty database → export of the waste, intermediation and
// materials sections gives the same bytes (same clock, sender and declaration ids):
// every module kind of the waste sheet, MG modules of each line kind (their landfill
// classes 6, 7 and 8 beside their quantities), a sheet with an MG module only, the answers
// 1 and 0 of an RT and a DR module, an RT module whose origin is empty (written as none,
// in the place of one), intermediation modules at home (with the postcode
// the window stores, which the file does not carry) and abroad, the MAT columns.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include "impRun.h"
#include "impTest.h"
#include "controlloFile.h"

using namespace importa;
using namespace lettura;
using namespace controllo;

class TestGiro : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    static void dichiarazione(et::Db &d, const QString &cf, const QString &rs)
    {
        const qint64 sa = d.dichiarazione(cf, rs, {{"msQta01", et::q(1.5)}, {"msUmi01", 2}, {"msQta07", et::q(7)},
                                                    {"msUmi07", 1}, {"msQta16", et::q(0.016)}, {"msUmi16", 2},
                                                    {"msQta24", et::q(24)}, {"msUmi24", 2}});
        const qint64 a = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"sfFangoso", -1},
                                             {"qtaProd", et::q(100)}, {"umiProd", 2}, {"qtaTerzi", et::q(3)}, {"umiTerzi", 2},
                                             {"qtaFuori", et::q(0.5)}, {"umiFuori", 1}, {"qtaGiacRec", et::q(1)},
                                             {"umiGiacRec", 2}, {"qtaSmalt", et::q(4)}, {"umiSmalt", 2}});
        const et::Campi ditta = {{"codFisc", "01234567897"}, {"ragSoc", "ALFA SRL"}, {"prvIstat", 58}, {"comIstat", 91},
                                 {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", "00118"}};
        auto modulo = [&](qint64 rif, const et::Campi &c) {
            et::Campi v = {{"RifID", rif}};
            v << c;
            return d.insert("ModRif", v);
        };
        // RT from a firm, with its answers; RT from private persons; DR abroad; TE; RE.
        et::Campi rt = ditta;
        rt << qMakePair(QString("tipoMod"), Value(1)) << qMakePair(QString("qtaMod"), et::q(12)) << qMakePair(QString("umiMod"), Value(2))
           << qMakePair(QString("qtaSmalt"), et::q(1)) << qMakePair(QString("umiSmalt"), Value(1))
           << qMakePair(QString("qtaDep"), et::q(2)) << qMakePair(QString("umiDep"), Value(2))
           << qMakePair(QString("qtaDisc"), et::q(0.125)) << qMakePair(QString("umiDisc"), Value(1))
           << qMakePair(QString("discDep"), Value(1)) << qMakePair(QString("regCE"), Value("AA0101"));
        modulo(a, rt);
        modulo(a, {{"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "ROMA (RM)"}, {"prvIstat", 58}, {"comIstat", 91},
                   {"qtaMod", et::q(0.3)}, {"umiMod", 1}, {"disc191", 1}});
        modulo(a, {{"tipoMod", 2}, {"codFisc", "FR0001"}, {"ragSoc", "SOCIETE SA"}, {"nazID", 250}, {"via", "RUE X"},
                   {"qtaMod", et::q(5)}, {"umiMod", 2}, {"qtaInc", et::q(5)}, {"umiInc", 2}});
        // An RT module of a firm whose origin another tool left empty: written, and sorted,
        // as one of no private persons (0), which the import gives back.
        et::Campi senzaOrigine = ditta;
        senzaOrigine << qMakePair(QString("tipoMod"), Value(1)) << qMakePair(QString("Privati"), Value())
                     << qMakePair(QString("qtaMod"), et::q(2)) << qMakePair(QString("umiMod"), Value(1));
        modulo(a, senzaOrigine);
        // A DR module with its answers 1 and 0, as the file carries them.
        et::Campi dr = ditta;
        dr << qMakePair(QString("tipoMod"), Value(2)) << qMakePair(QString("qtaMod"), et::q(1)) << qMakePair(QString("umiMod"), Value(2))
           << qMakePair(QString("discDep"), Value(1)) << qMakePair(QString("disc191"), Value(0));
        modulo(a, dr);
        modulo(a, {{"tipoMod", 3}, {"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"}});
        modulo(a, {{"tipoMod", 5}, {"Privati", 4}, {"prvIstat", 66}, {"comIstat", 49}, {"qtaMod", et::q(2)}, {"umiMod", 2}});
        // MG: landfill, art. 191 and recovery with stocks; then recovery alone.
        const qint64 mg = modulo(a, {{"tipoMod", 4}, {"Privati", 23}, {"qtaDep", et::q(2.5)}, {"umiDep", 2}, {"discDep", 7},
                                     {"qta191", et::q(1)}, {"umi191", 2}, {"disc191", 6}, {"qtaMod", et::q(1)}, {"umiMod", 2},
                                     {"qtaSmalt", et::q(0.5)}, {"umiSmalt", 1}});
        for (const auto &[pos, cod, q, u] : {std::tuple{2, "D10", 3.0, 2}, std::tuple{3, "D15", 1.25, 1},
                                            std::tuple{1, "R4", 2.0, 2}, std::tuple{1, "R13", 0.5, 1}})
            d.insert("RecRif", {{"mrID", mg}, {"Posizione", pos}, {"Codice", cod}, {"qta", et::q(q)}, {"umi", u}});
        const qint64 mg2 = modulo(a, {{"tipoMod", 4}});
        d.insert("RecRif", {{"mrID", mg2}, {"Posizione", 1}, {"Codice", "R1"}, {"qta", et::q(9)}, {"umi", 2}});
        // A sheet with one MG module of art. 191 only.
        const qint64 b = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170601"}, {"qtaCons", et::q(1)}, {"umiCons", 2}});
        const qint64 mg3 = modulo(b, {{"tipoMod", 4}, {"Privati", 31}, {"qta191", et::q(4)}, {"umi191", 2}, {"disc191", 8}});
        d.insert("RecRif", {{"mrID", mg3}, {"Posizione", 3}, {"Codice", "D9"}, {"qta", et::q(4)}, {"umi", 2}});
        // Intermediation.
        const qint64 i = d.insert("SezInt", {{"saID", sa}, {"rifCod", "170504"}, {"sfLiquido", -1}, {"intQta", et::q(6)}, {"intUmi", 2}});
        d.insert("ModInt", {{"IntID", i}, {"tipoMod", 1}, {"codFisc", "01234567897"}, {"ragSoc", "ALFA SRL"}, {"prvIstat", 58},
                            {"comIstat", 91}, {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", "00118"}, {"qtaMod", et::q(6)},
                            {"umiMod", 2}});
        d.insert("ModInt", {{"IntID", i}, {"tipoMod", 2}, {"codFisc", "DE0001"}, {"ragSoc", "GMBH"}, {"nazID", 276},
                            {"qtaMod", et::q(6)}, {"umiMod", 2}});
    }

private slots:
    void giro()
    {
        const QString a = tmp.filePath("a"), b = tmp.filePath("b");
        QDir().mkpath(a);
        QDir().mkpath(b);
        const QString sorgente = et::makeDb(a, QStringLiteral("Qub2025.db"));
        {
            et::Db d(sorgente);
            dichiarazione(d, "01234567897", "ALFA SRL");
            dichiarazione(d, "02345678901", "BETA SRL");
        }
        const QByteArray primo = it::esporta(sorgente, a + "/Qub2025.000");
        QVERIFY(!primo.isEmpty());
        for (const char *t : {"BB;", "BC;", "BD;", "BE;", "DB;", "MA;"}) QVERIFY2(primo.contains(QByteArray("\r\n") + t), t);
        const EsitoVerifica v = it::verifica(a + "/Qub2025.000", {});
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v)));

        const QString dest = et::makeDb(b, QStringLiteral("Qub2025.db"));
        {
            Connection cn;
            QVERIFY(cn.open(dest, false));
            const EsitoImportazione e = importaFile(cn, a + "/Qub2025.000", 2025, &v);
            QCOMPARE(e.stato, StatoRun::Terminata);
            QCOMPARE(e.importate, 2);
            // The private origin named after its place.
            QCOMPARE(cn.scalar("SELECT COUNT(*) FROM ModRif WHERE Privati = -1 AND ragSoc = 'ROMA (RM)'").toLong(), 2);
            // The answers of the RT and DR modules as they were; the classes beside their
            // quantities.
            QCOMPARE(cn.scalar("SELECT COUNT(*) FROM ModRif WHERE tipoMod = 2 AND discDep = 1 AND disc191 = 0").toLong(), 2);
            QCOMPARE(cn.scalar("SELECT COUNT(*) FROM ModRif WHERE tipoMod = 1 AND discDep = 1 AND disc191 = 0").toLong(), 2);
            QCOMPARE(cn.scalar("SELECT COUNT(*) FROM ModRif WHERE tipoMod = 4 AND discDep = 7 AND disc191 = 6 AND qtaDep > 0").toLong(), 2);
            QCOMPARE(cn.scalar("SELECT COUNT(*) FROM ModRif WHERE tipoMod = 4 AND disc191 = 8 AND qta191 > 0").toLong(), 2);
        }
        const QByteArray secondo = it::esporta(dest, b + "/Qub2025.000");
        if (primo != secondo) {
            const auto r1 = it::righe(primo), r2 = it::righe(secondo);
            for (int i = 0; i < qMin(r1.size(), r2.size()); ++i)
                if (r1[i] != r2[i]) qWarning("line %d:\n%s\n%s", i + 1, r1[i].constData(), r2[i].constData());
        }
        QCOMPARE(secondo, primo);
    }
};

QTEST_MAIN(TestGiro)
#include "tst_giro.moc"
