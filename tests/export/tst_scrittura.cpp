// The writer and the run: the records of a small declaration field by field, the
// header, the order and counts of several declarations, the refusals, the stop, the
// log row and the marks, the statement executions.
#include <QtTest>
#include "scrittore.h"
#include "expRun.h"
#include "expTest.h"
#include "sqldb.h"

Q_DECLARE_METATYPE(Value)

using namespace esporta;
using namespace scrittura;
using et::q;

namespace {
const QDateTime Ora(QDate(2026, 3, 7), QTime(14, 5, 9));

QByteArray leggi(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Field at a 1-based position.
QByteArray campo(const QByteArray &riga, int pos, int larghezza) { return riga.mid(pos - 1, larghezza); }
} // namespace

class TestScrittura : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int contatore = 0;

    QString nuovoDb() { return et::makeDb(dir.path(), QStringLiteral("db%1.db").arg(++contatore)); }

    EsitoEsportazione esporta(Connection &cn, const QString &file, QList<qint64> ids = {}, bool registra = false,
                              const std::function<bool()> &fermare = {})
    {
        RichiestaEsportazione rq;
        rq.file = file;
        rq.ora = Ora;
        rq.ids = ids.isEmpty() ? dichiarazioniDaEsportare(cn, false) : ids;
        rq.registra = registra;
        rq.expSaID = registra && ids.size() == 1 ? ids.first() : 0;
        rq.expProv = 58;
        return esegui(cn, rq, {}, fermare);
    }

    // One small declaration with every record of the waste communication.
    qint64 esempio(et::Db &d)
    {
        const qint64 sa = d.dichiarazione(QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("ROSSI SPA"),
                                          {{"saDataComp", QDate(2026, 2, 1)}, {"msQta08", q(5)}, {"msUmi08", 2},
                                           {"msQta07", q(1)}, {"msQta16", q(2)}, {"Mesi", Value()}});
        d.insert("SaAut", {{"saID", sa}, {"suEstremi", "AUT 1"}, {"suRecupero", "0010000000001"}, {"incQta", 1200}});
        d.insert("SaAut", {{"saID", sa}, {"suSmaltimento", "111111111111111"}});
        d.insert("SezRic", {{"saID", sa}, {"scFraz", 3}, {"scR3", -1}, {"scRuQta01", q(10)}});
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "150101"}, {"sfSolidoNP", -1}, {"qtaProd", q(100)}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 1}, {"Privati", 0}, {"codFisc", "01234567897"}, {"ragSoc", "DITTA SRL"},
                            {"prvIstat", 90}, {"comIstat", 1}, {"qtaMod", q(3)}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "ROMA (RM)"}, {"prvIstat", 58}, {"comIstat", 91}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"codFisc", "X"}, {"nazID", 250}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 3}, {"codFisc", "TRASP"}, {"ragSoc", "TRASPORTI"}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 5}, {"prvIstat", 58}, {"comIstat", 91}, {"Privati", 2}, {"qtaMod", q(1)}});
        const qint64 mg1 = d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}, {"qtaDep", q(2)}, {"umiDep", 2}, {"discDep", 7}});
        d.insert("RecRif", {{"mrID", mg1}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(4)}, {"umi", 1}});
        const qint64 mg2 = d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}, {"qta191", q(1)}, {"umi191", 2}, {"disc191", 8}});
        Q_UNUSED(mg2);
        const qint64 in = d.insert("SezInt", {{"saID", sa}, {"rifCod", "170101"}, {"intQta", q(9)}});
        d.insert("ModInt", {{"IntID", in}, {"tipoMod", 2}, {"codFisc", "B"}, {"qtaMod", q(1)}});
        d.insert("ModInt", {{"IntID", in}, {"tipoMod", 1}, {"codFisc", "A"}, {"qtaMod", q(1)}});
        d.insert("ModInt", {{"IntID", in}, {"tipoMod", 2}, {"codFisc", "C"}, {"qtaMod", q(1)}});
        return sa;
    }

private slots:
    void unaDichiarazioneCampoPerCampo()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 sa = esempio(d);
        const QString file = dir.filePath("uno.000");
        const EsitoEsportazione e = esporta(d.cn, file);
        QCOMPARE(e.messaggio, msgTerminata(file));
        const QByteArray bytes = leggi(file);
        QCOMPARE(et::controllaFile(bytes), QString());
        const QList<QByteArray> l = et::righe(bytes);
        QList<QByteArray> tipi;
        for (const auto &r : l) tipi << r.left(2);
        QCOMPARE(tipi, (QList<QByteArray>{"XX", "AA", "AB", "AU", "AU", "AR", "BA", "BB", "BB", "BB", "BB", "BC", "BD", "BE",
                                          "BD", "MA", "DA", "DB", "DB", "DB"}));
        const QByteArray key = l[1].mid(3, 37);
        for (int i = 2; i < l.size(); ++i) QCOMPARE(l[i].mid(3, 37), key);
        QCOMPARE(campo(l[1], 26, 15), idEsportazione(sa, Ora));
        QCOMPARE(campo(l[1], 4, 4), QByteArray("2025"));

        struct Caso { int riga; int pos; QByteArray atteso; };
        const QList<Caso> casi = {
            // AA
            {1, 42, "381100;"}, {1, 49, "000123456;"}, {1, 59, "00012;"}, {1, 126, "058;091;"}, {1, 316, "20260201;"},
            {1, 325, "00;"}, {1, 328, "0;"}, {1, 330, "        ;"},
            // AB: 1 RIF, 1 INT, ..., 2 AU, 1 AR
            {2, 42, "000001;000001;0;0;0;00;00;0;02;01;"},
            // AU
            {3, 42, "0001;"}, {3, 92, ("R3,R13" + QByteArray(44, ' ') + ";")}, {3, 202, "000001200;"},
            {4, 42, "0002;"}, {4, 143, "D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15;"},
            // AR
            {5, 47, "03;1;"}, {5, 62, "0000010,000;1;"},
            // BA: counts RT 2, RE 1, TE 1, DR 1
            {6, 42, "0001;150101;0;1;"}, {6, 68, "0000100,000;1;"}, {6, 96, "00002;"}, {6, 116, "00001;"}, {6, 136, "00001;"},
            {6, 156, "00001;"},
            // BB: private RT first with a blank name, then the firm, DR, TE
            {7, 54, "RT;00001;"}, {7, 80, QByteArray(60, ' ') + ";"}, {7, 235, "1;"},
            {8, 54, "RT;00002;"}, {8, 80, "DITTA SRL"}, {8, 141, "058;091;"}, {8, 235, "0;"},
            {9, 54, "DR;00001;"}, {9, 207, "FRANCIA"},
            {10, 54, "TE;00001;"}, {10, 141, "000;000;"}, {10, 235, "0;"},
            // BC
            {11, 42, "0001;150101;00001;058;091;2;0000001,000;1;"},
            // MG 1: landfill then recovery; MG 2: art. 191 only
            {12, 42, "0001;150101;0001;00;0;7;0000002,000;"}, {13, 42, "0001;150101;0001;"}, {13, 87, "0000004,000;1;"},
            {14, 42, "0002;00;1;8;0000001,000;"},
            // MA of the MAT sheet
            {15, 42, "RIF;00;"}, {15, 133, "0000005,000;2;"}, {15, 161, "0000001,000;1;"}, {15, 315, "0000000,000;0;"},
            {15, 329, "0000002,000;1;"},
            // INT
            {16, 42, "0001;170101;"}, {16, 82, "00001;00002;"}, {17, 54, "UO;00001;A"}, {18, 54, "UD;00001;B"},
            {19, 54, "UD;00002;C"},
        };
        for (const Caso &c : casi) {
            const QByteArray &r = l[c.riga];
            if (c.riga == 14) {
                QCOMPARE(campo(r, 42, 5), QByteArray("0001;"));
                QCOMPARE(campo(r, 54, 5), QByteArray("0002;"));
                QCOMPARE(campo(r, 59, 3), QByteArray("00;"));
                QCOMPARE(campo(r, 62, 16), QByteArray("1;8;0000001,000;"));
                continue;
            }
            QCOMPARE(campo(r, c.pos, c.atteso.size()), c.atteso);
        }
        // Header: counts equal the lines, total = lines - 1.
        const QByteArray &h = l[0];
        QCOMPARE(campo(h, 31, 9), QByteArray::number(l.size() - 1).rightJustified(8, '0') + ";");
        QCOMPARE(campo(h, 40 + 6 * 3, 6), QByteArray("00004;"));
    }

    void esportazioneVuota()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        const QString file = dir.filePath("vuota.000");
        const EsitoEsportazione e = esporta(d.cn, file, {});
        QCOMPARE(e.stato, Stato::Completata);
        const QByteArray b = leggi(file);
        QCOMPARE(b.size(), 490);
        const QByteArray h = b.left(488);
        QVERIFY(h.startsWith("XX;6.04/25;01;20260307;140509;00000000;"));
        for (int k = 0; k < 30; ++k) QCOMPARE(campo(h, 40 + 6 * k, 6), QByteArray("00000;"));
        QCOMPARE(campo(h, 220, 17), QByteArray("01234567897     ;"));
        QCOMPARE(campo(h, 237, 12), QByteArray("MITTENTE SRL"));
        QCOMPARE(campo(h, 346, 5), QByteArray("ROMA "));
        QCOMPARE(campo(h, 377, 3), QByteArray("RM;"));
        QCOMPARE(campo(h, 458, 4), QByteArray("0000"));
        QCOMPARE(campo(h, 462, 4).toInt(), valoreControllo(h));
        QCOMPARE(campo(h, 466, 23), QByteArray(22, ' ') + ";");
        QCOMPARE(et::controllaFile(b), QString());
    }

    void treDichiarazioni()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 c = d.dichiarazione("CCC", "TERZA");
        const qint64 a = d.dichiarazione("AAA", "PRIMA");
        const qint64 b = d.dichiarazione("BBB", "SECONDA");
        for (int i = 0; i < 3; ++i) d.insert("SezRif", {{"saID", a}, {"rifCod", "150101"}});
        d.insert("SezRif", {{"saID", c}, {"rifCod", "150102"}});
        const QString file = dir.filePath("tre.000");
        const EsitoEsportazione e = esporta(d.cn, file);
        QCOMPARE(e.scritte, (QList<qint64>{a, b, c}));
        const QByteArray bytes = leggi(file);
        QCOMPARE(et::controllaFile(bytes), QString());
        const QList<QByteArray> l = et::righe(bytes);
        QList<QByteArray> ab;
        QList<QByteArray> cf;
        for (const auto &r : l)
            if (r.startsWith("AB")) ab << campo(r, 42, 7);
            else if (r.startsWith("AA")) cf << campo(r, 9, 3);
        QCOMPARE(cf, (QList<QByteArray>{"AAA", "BBB", "CCC"}));
        QCOMPARE(ab, (QList<QByteArray>{"000003;", "000000;", "000001;"}));
        QByteArray h = l[0];
        QCOMPARE(campo(h, 31, 8).toInt(), l.size() - 1);
        QCOMPARE(campo(h, 40, 5).toInt(), 3);
        QCOMPARE(campo(h, 52, 5).toInt(), 4);
        // Changing one sender byte changes the check value.
        const int v = valoreControllo(h);
        h[240] = h[240] == 'X' ? 'Y' : 'X';
        QVERIFY(valoreControllo(h) != v);
    }

    void contiMG()
    {
        // All zero: no line, and the next module is numbered one higher.
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 sa = d.dichiarazione("AAA", "PRIMA");
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "150101"}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}, {"qtaDep", q(1)}, {"umiDep", 2}, {"qta191", q(1)}, {"umi191", 2}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}});
        const QString file = dir.filePath("mg.000");
        QCOMPARE(esporta(d.cn, file).stato, Stato::Completata);
        const QList<QByteArray> l = et::righe(leggi(file));
        QList<QByteArray> mg;
        for (const auto &r : l)
            if (r.startsWith("BD") || r.startsWith("BE")) mg << r.left(2) + campo(r, 54, 5) + campo(r, 62, 2);
        QCOMPARE(mg, (QList<QByteArray>{"BD0002;0;", "BD0002;1;"}));
    }

    void rifiuti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        const auto m = et::msgFuoriMisura;
        QTest::newRow("Mesi 123") << "mesi" << m("AA", 26, 325, et::etichetta("SezAnag", "Mesi"), "123", 2);
        QTest::newRow("qtaProd negativa") << "negativa" << m("BA", 14, 68, et::etichetta("SezRif", "qtaProd"), "-5,000", 0);
    }
    void rifiuti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 sa = d.dichiarazione("AAA", "PRIMA", {{"Mesi", caso == "mesi" ? 123 : 12}, {"ExpID", 5}});
        if (caso == "negativa") d.insert("SezRif", {{"saID", sa}, {"rifCod", "150101"}, {"qtaProd", q(-5)}});
        QDir sub(dir.filePath("rif_" + caso));
        sub.mkpath(".");
        const QString file = sub.filePath("Qub2025.000");
        { QFile f(file); f.open(QIODevice::WriteOnly); f.write("VECCHIO"); }
        const EsitoEsportazione e = esporta(d.cn, file, {sa}, true);
        QCOMPARE(e.stato, Stato::Errore);
        QCOMPARE(e.messaggio, messaggio.arg(sa));
        QCOMPARE(leggi(file), QByteArray("VECCHIO"));
        QCOMPARE(sub.entryList(QDir::Files | QDir::Hidden), QStringList{"Qub2025.000"});
        QCOMPARE(d.cn.scalar("SELECT COUNT(*) FROM expTab").toLong(), 0);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}).toLong(), 5);
    }

    void fermataDopoLaPrima()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        d.dichiarazione("AAA", "A");
        d.dichiarazione("BBB", "B");
        d.dichiarazione("CCC", "C");
        QDir sub(dir.filePath("stop"));
        sub.mkpath(".");
        const QString file = sub.filePath("Qub2025.000");
        { QFile f(file); f.open(QIODevice::WriteOnly); f.write("VECCHIO"); }
        int chiamate = 0;
        const EsitoEsportazione e = esporta(d.cn, file, dichiarazioniDaEsportare(d.cn, false), true, [&] { return ++chiamate == 1; });
        QCOMPARE(e.stato, Stato::Annullata);
        QCOMPARE(e.messaggio, QStringLiteral("Esportazione annullata dall'utente"));
        QCOMPARE(chiamate, 1);
        QCOMPARE(leggi(file), QByteArray("VECCHIO"));
        QCOMPARE(sub.entryList(QDir::Files | QDir::Hidden), QStringList{"Qub2025.000"});
        QCOMPARE(d.cn.scalar("SELECT COUNT(*) FROM expTab").toLong(), 0);
        QCOMPARE(d.cn.scalar("SELECT COUNT(*) FROM SezAnag WHERE ExpID <> 0").toLong(), 0);
    }

    void cartellaNonScrivibile()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        d.dichiarazione("AAA", "A");
        const QString file = dir.filePath("manca/Qub2025.000");
        const EsitoEsportazione e = esporta(d.cn, file);
        QCOMPARE(e.stato, Stato::Errore);
        QVERIFY2(e.messaggio.startsWith(QStringLiteral("Errore apertura file di esportazione: ") + QDir::toNativeSeparators(file) + "\r\n"),
                 qPrintable(e.messaggio));
        QVERIFY(e.messaggio.size() > QString(QStringLiteral("Errore apertura file di esportazione: ") + file + "\r\n").size());
        QVERIFY(!QFile::exists(file));
    }

    void senzaMittente()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        d.dichiarazione("AAA", "A");
        d.cn.exec("DELETE FROM Setup");
        const QString file = dir.filePath("nomitt.000");
        const EsitoEsportazione e = esporta(d.cn, file);
        QCOMPARE(e.stato, Stato::Errore);
        QVERIFY(e.messaggio.startsWith(QStringLiteral("Esportazione non eseguita: ")));
        QVERIFY(!QFile::exists(file));
    }

    // The sender's fiscal code and name are required, as the registration requires them:
    // stored Null, empty or blank (by another tool), the run writes no file, logs and marks
    // nothing, and says which field, in the words of every value required and missing.
    void mittenteVuoto_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<Value>("valore");
        QTest::addColumn<QString>("campo");
        for (const auto &[colonna, campo] : {std::pair{"codFisc", "Codice fiscale"}, std::pair{"ragSoc", "Nome o ragione sociale"}}) {
            QTest::addRow("%s Null", colonna) << colonna << Value() << campo;
            QTest::addRow("%s vuoto", colonna) << colonna << Value(QStringLiteral("")) << campo;
            QTest::addRow("%s di spazi", colonna) << colonna << Value(QStringLiteral("   ")) << campo;
        }
    }
    void mittenteVuoto()
    {
        QFETCH(QString, colonna);
        QFETCH(Value, valore);
        QFETCH(QString, campo);
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 sa = d.dichiarazione("AAA", "A", {{"ExpID", 5}});
        // An empty text is bound as Null: written as a literal.
        const bool vuoto = valore.isText() && valore.toString().isEmpty();
        QVERIFY(vuoto ? d.cn.exec(QStringLiteral("UPDATE Setup SET %1 = ''").arg(colonna))
                      : d.cn.exec(QStringLiteral("UPDATE Setup SET %1 = ?").arg(colonna), {valore}));
        QCOMPARE(d.cn.scalar(QStringLiteral("SELECT typeof(%1) FROM Setup").arg(colonna)).toString(),
                 valore.isNull() ? QStringLiteral("null") : QStringLiteral("text"));
        const QString file = dir.filePath(QStringLiteral("mittente-vuoto-%1.000").arg(contatore));
        const EsitoEsportazione e = esporta(d.cn, file, {sa}, true);
        QCOMPARE(e.stato, Stato::Errore);
        QCOMPARE(e.messaggio, QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente): il campo \"%1\" è vuoto: "
                                             "il dato è richiesto.\r\rCorreggere i dati dell'utente registrato e ripetere l'esportazione.")
                                  .arg(campo));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(d.cn.scalar("SELECT COUNT(*) FROM expTab").toLong(), 0);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}).toLong(), 5);
        // The writer alone refuses it as well, before any line.
        expClass w(d.cn, 2025);
        QString errore;
        QVERIFY(!w.prepara(&errore));
        QCOMPARE(QStringLiteral("Esportazione non eseguita: ") + errore, e.messaggio);
    }

    // A writer prepared without the sender (the import's check, which writes no header)
    // asked for a header all the same: refused, never written with the sender blank.
    void testataSenzaMittente()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 sa = d.dichiarazione("AAA", "A");
        expClass w(d.cn, 2025);
        QString errore;
        QVERIFY2(w.preparaSenzaMittente(&errore), qPrintable(errore));
        QList<QByteArray> righe;
        QVERIFY(w.dichiarazione(sa, Ora, righe));
        QVERIFY(!righe.isEmpty());
        QByteArray testata;
        QVERIFY2(!w.testata(Ora, &testata), testata.constData());
        QVERIFY(testata.isEmpty());
        QVERIFY2(w.rifiuto().messaggio.startsWith(QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente) ")),
                 qPrintable(w.rifiuto().messaggio));
        // Prepared with it, the same declaration has its header.
        expClass conMittente(d.cn, 2025);
        QVERIFY2(conMittente.prepara(&errore), qPrintable(errore));
        righe.clear();
        QVERIFY(conMittente.dichiarazione(sa, Ora, righe));
        QVERIFY(conMittente.testata(Ora, &testata));
        QCOMPARE(campo(testata, 220, 17), QByteArray("01234567897     ;"));
    }

    void completataConLogEMarche()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 a = d.dichiarazione("AAA", "A", {{"saExp", -1}});
        const qint64 b = d.dichiarazione("BBB", "B", {{"saExp", -1}});
        const qint64 c = d.dichiarazione("CCC", "C", {{"saExp", 0}});
        const QList<qint64> ids = dichiarazioniDaEsportare(d.cn, true);
        QCOMPARE(ids, (QList<qint64>{a, b}));
        const QString file = dir.filePath("log.000");
        RichiestaEsportazione rq;
        rq.file = file;
        rq.ora = Ora;
        rq.ids = ids;
        rq.registra = true;
        rq.expProv = 58;
        const EsitoEsportazione e = esegui(d.cn, rq);
        QCOMPARE(e.stato, Stato::Completata);
        QCOMPARE(e.messaggio, QStringLiteral("Esportazione terminata. Le dichiarazioni sono state esportate nel file:\r") +
                                  QDir::toNativeSeparators(file));
        QCOMPARE(d.cn.scalar("SELECT COUNT(*) FROM expTab").toLong(), 1);
        QCOMPARE(d.cn.scalar("SELECT expDic FROM expTab").toLong(), 2);
        QCOMPARE(d.cn.scalar("SELECT expProv FROM expTab").toLong(), 58);
        QVERIFY(d.cn.scalar("SELECT expSaID FROM expTab").isNull());
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {a}).toLong(), e.expID);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {b}).toLong(), e.expID);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {c}).toLong(), 0);
    }

    // A character the file's code page lacks would be written as another: the
    // declaration is refused, naming the field, and no file is written.
    void caratteriNonRappresentabili()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        const qint64 sa = d.dichiarazione("AAA", QStringLiteral("ROSSI \u0219 SPA"));
        const QString file = dir.filePath("car.000");
        const EsitoEsportazione e = esporta(d.cn, file);
        QCOMPARE(e.stato, Stato::Errore);
        QCOMPARE(e.messaggio, et::msgRifiuto("AA", 8, 65, et::etichetta("SezAnag", "ragSoc"), QStringLiteral("\"ROSSI \u0219 SPA\""),
                                            QStringLiteral("contiene il carattere \"\u0219\", che il file non può rappresentare"))
                                  .arg(sa));
        QVERIFY(!QFile::exists(file));
    }

    void stesseEsecuzioni()
    {
        const QString path = nuovoDb();
        et::Db d(path);
        // The small one has a row in each table the big one fills: a table whose parent has
        // no rows in the declaration is not read.
        const qint64 piccola = d.dichiarazione("AAA", "A");
        const qint64 rifPiccola = d.insert("SezRif", {{"saID", piccola}, {"rifCod", "150101"}, {"qtaProd", q(1)}});
        const qint64 mrPiccola = d.insert("ModRif", {{"RifID", rifPiccola}, {"tipoMod", 4}, {"qtaMod", q(1)}, {"qtaDep", q(1)}, {"umiDep", 2}});
        d.insert("RecRif", {{"mrID", mrPiccola}, {"Posizione", 1}, {"Codice", "R1"}, {"qta", q(1)}, {"umi", 1}});
        const qint64 grande = d.dichiarazione("BBB", "B");
        for (int s = 0; s < 30; ++s) {
            const qint64 rif = d.insert("SezRif", {{"saID", grande}, {"rifCod", "150101"}, {"qtaProd", q(1)}});
            for (int m = 1; m <= 5; ++m) {
                // Each kind of module with what the file carries of it: the operations of MG
                // alone, no landfill quantity on RE.
                const qint64 mr = d.insert("ModRif", m == 5 ? et::Campi{{"RifID", rif}, {"tipoMod", m}, {"qtaMod", q(1)}}
                                                            : et::Campi{{"RifID", rif}, {"tipoMod", m}, {"qtaMod", q(1)}, {"qtaDep", q(1)}, {"umiDep", 2}});
                if (m == 4) d.insert("RecRif", {{"mrID", mr}, {"Posizione", 1}, {"Codice", "R1"}, {"qta", q(1)}, {"umi", 1}});
            }
        }
        const EsitoEsportazione e1 = esporta(d.cn, dir.filePath("p.000"), {piccola});
        const EsitoEsportazione e2 = esporta(d.cn, dir.filePath("g.000"), {grande});
        QCOMPARE(e1.stato, Stato::Completata);
        QCOMPARE(e2.stato, Stato::Completata);
        QCOMPARE(e2.esecuzioni, e1.esecuzioni);
        QCOMPARE(et::controllaFile(leggi(dir.filePath("g.000"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestScrittura)
#include "tst_scrittura.moc"
