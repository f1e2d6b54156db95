// A stored kind, position, class or count that is no whole number is read by the one
// whole-number rule (interoEsatto) and never rounded into another meaning: a module of kind
// 4.5 is no MG module, a sheet of kind 1.5 neither TRA nor CR, an operation row at
// position 1.4 neither recovery nor disposal. Each such value in a declaration that is
// otherwise clean gives the errors that name the value (the layout's judge, and the
// windows' rule where a window refuses it) and nothing else: none of the findings of the
// kind, class or side it would round to.
#include <QtTest>
#include "verificaTest.h"

using namespace verifica;
using Colonne = QList<QPair<QString, Value>>;
using vt::errore, vt::vuota;

Q_DECLARE_METATYPE(Value)

namespace {

// Builds the case's rows in the declaration `sa`, `v` standing where the case puts it.
using Costruisci = std::function<void(vt::Db &, qint64 sa, const Value &v)>;

// The cases by name, filled once by initTestCase.
QHash<QString, Costruisci> &casi()
{
    static QHash<QString, Costruisci> c;
    return c;
}

// The finding of the layout's judge for a value that is no whole number.
QStringList nonIntero(const QString &titolo, const QString &valore, const QString &campo)
{
    return {errore, QStringLiteral("---------> ") + titolo,
            QStringLiteral("           il valore %1 del campo \"%2\" non può essere scritto nel file di esportazione:").arg(valore, campo),
            QStringLiteral("           non è un numero intero."), vuota};
}

} // namespace

class TestGeneri : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The findings of ROSSI SPA after the rows of `caso` are built with `v`.
    QStringList findings(const QString &caso, const Value &v)
    {
        static int n = 0;
        const QString path = vt::makeDb(dir.path(), QStringLiteral("generi-%1.db").arg(++n));
        {
            vt::Db db(path);
            casi().value(caso)(db, db.dichiarazione(), v);
        }
        return vt::findingsOf(vt::run(path, vt::tutte()).lines(), QStringLiteral("ROSSI SPA"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A waste sheet with an MG module of the kind `v` after a complete one.
        casi().insert("rif", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}});
            const qint64 rif = db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaRec", vt::q(10)}});
            const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
            db.recRif(mg, 1, "R13", 10);
            db.modRif(rif, 4, {{"tipoMod", v}, {"Privati", 0}});
        });
        // An MG module whose only row, R13, stands at position `v`, beside a DR module.
        casi().insert("posizione", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}});
            const qint64 rif = db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}});
            db.modRif(rif, 2, {{"qtaMod", vt::q(10)}});
            const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
            db.insert("RecRif", {{"mrID", mg}, {"Posizione", v}, {"Codice", "R13"}, {"qta", vt::q(10)}, {"umi", 1}});
        });
        // An MG module of plant type `v`.
        casi().insert("impianto", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}});
            const qint64 rif = db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaRec", vt::q(10)}});
            const qint64 mg = db.modRif(rif, 4, {{"Privati", v}});
            db.recRif(mg, 1, "R13", 10);
        });
        // An intermediation sheet: UO and UD of 10 kg, and a module of kind `v`.
        casi().insert("int", [](vt::Db &db, qint64 sa, const Value &v) {
            const qint64 in = db.intSheet(sa, "150101", 10);
            db.modInt(in, 1, 10);
            db.modInt(in, 2, 10);
            const qint64 x = db.modInt(in, 1, 10);
            db.cn.exec(QStringLiteral("UPDATE ModInt SET tipoMod = ? WHERE miID = ?"), {v, x});
        });
        // The packaging sheet: a row received, its RT and MG modules, and a module of kind `v`.
        casi().insert("imb", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}});
            const qint64 si = db.imb(sa);
            db.recImb(si, "150110", 1, 10);
            db.modImb(si, "150110", 1, {{"mbFlag", 1}, {"qtaMod", vt::q(10)}});
            db.recModImb(db.modImb(si, "150110", 4, {}), 1, "R13", 10);
            db.modImb(si, "150110", 4, {{"tipoMod", v}});
        });
        // A TRA-RAEE sheet: a row received, its RT and MG modules, and a module of kind `v`.
        casi().insert("raee", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}, {"suRAEE", -1}});
            const qint64 sr = db.raee(sa, 1, 21);
            db.recRaee(sr, "200123", 1, 10);
            db.modRaee(sr, "200123", 1, {{"Privati", 0}, {"qtaMod", vt::q(10)}});
            db.recModRaee(db.modRaee(sr, "200123", 4, {}), 1, "R13", 10);
            db.modRaee(sr, "200123", 4, {{"tipoMod", v}});
        });
        // An AUT vehicle sheet: a row received, its RT and MG modules, and a module of kind `v`.
        casi().insert("vfu", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}, {"suVFU", -1}});
            const qint64 s = db.vfu(sa, 1, {{"qtaPre80", vt::q(10)}, {"umiPre80", 1}, {"qtaProprio", vt::q(10)}, {"umiProprio", 1}});
            db.recVfu(s, "160104", 1, 10);
            db.modVfu(s, "160104", 1, {{"Privati", 0}, {"qtaMod", vt::q(10)}});
            db.recModVfu(db.modVfu(s, "160104", 4, {}), 1, "R13", 10);
            db.modVfu(s, "160104", 4, {{"tipoMod", v}});
        });
        // A RAEE sheet of kind `v`: a row received, its RT module, a DR module.
        casi().insert("schedaRaee", [](vt::Db &db, qint64 sa, const Value &v) {
            const qint64 sr = db.insert("SezRaee", {{"saID", sa}, {"srTipo", v}, {"srRAEE", 21}});
            db.recRaee(sr, "200123", 1, 10);
            db.modRaee(sr, "200123", 1, {{"Privati", 0}, {"qtaMod", vt::q(10)}});
            db.modRaee(sr, "200123", 2, {{"qtaMod", vt::q(10)}});
        });
        // A vehicle sheet of kind `v`: a row received, its RT module, a DR module.
        casi().insert("schedaVfu", [](vt::Db &db, qint64 sa, const Value &v) {
            db.saAutCompleta(sa, {{"suRecupero", "0000000000001"}, {"suVFU", -1}});
            const qint64 rif = db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaRec", vt::q(10)}});
            db.recRif(db.modRif(rif, 4, {{"Privati", 27}}), 1, "R13", 10);
            const qint64 s = db.insert("SezVfu", {{"saID", sa}, {"vfuTipo", v}, {"qtaPre80", vt::q(10)}, {"umiPre80", 1},
                                                  {"qtaTerzi", vt::q(10)}, {"umiTerzi", 1}});
            db.recVfu(s, "160104", 1, 10);
            db.modVfu(s, "160104", 1, {{"Privati", 0}, {"qtaMod", vt::q(10)}});
            db.modVfu(s, "160104", 2, {{"qtaMod", vt::q(10)}});
        });
        // SA-AUT: the kind of authorisation, the authority, a landfill class.
        auto aut = [](const char *colonna, Colonne altre) {
            return [colonna, altre](vt::Db &db, qint64 sa, const Value &v) {
                Colonne c = altre;
                c << qMakePair(QString::fromLatin1(colonna), v);
                db.saAutCompleta(sa, c);
                const qint64 rif = db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaRec", vt::q(10)}});
                db.recRif(db.modRif(rif, 4, {{"Privati", 27}}), 1, "R13", 10);
            };
        };
        casi().insert("autTipo", aut("suTipo", {{"suRecupero", "0000000000001"}}));
        casi().insert("autEnte", aut("suEnte", {{"suRecupero", "0000000000001"}}));
        casi().insert("autClasse", aut("crClass1", {{"suRecupero", "0000000000001"}, {"suSmaltimento", "1"}}));
    }

    // Each case: the value that is no whole number and the whole number it rounds to; the
    // report's lines of the declaration with the value, exactly; with the whole number the
    // same fixture gives findings of that kind (so the fixture reaches its checks).
    void generi_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<Value>("valore");
        QTest::addColumn<qint64>("arrotondato");
        QTest::addColumn<QStringList>("attese");
        const QString rif = "Scheda RIF codice: 170504 progressivo: 1";
        const QString modulo = "Tipo di modulo";
        QTest::newRow("RIF module of kind 4.5 after an MG module (MG n. 2)")
            << "rif" << Value(4.5) << qint64(4) << nonIntero(rif + " modulo 4.5 n. 1", "4.5", modulo);
        QTest::newRow("INT module of kind 1.4 (UO)")
            << "int" << Value(1.4) << qint64(1)
            << nonIntero("Scheda INT codice: 150101 progressivo: 1 modulo 1.4 n. 1", "1.4", modulo);
        QTest::newRow("IMB module of kind 4.5")
            << "imb" << Value(4.5) << qint64(4) << nonIntero("Scheda IMB codice rifiuto: 150110 modulo 4.5-IMB n. 1", "4.5", modulo);
        QTest::newRow("RAEE module of kind 4.5")
            << "raee" << Value(4.5) << qint64(4)
            << nonIntero("Scheda TRA-RAEE categoria: 1 codice rifiuto: 200123 modulo 4.5-RAEE n. 1", "4.5", modulo);
        QTest::newRow("vehicle module of kind 4.5")
            << "vfu" << Value(4.5) << qint64(4) << nonIntero("Scheda AUT codice rifiuto: 160104 modulo 4.5-VEIC n. 1", "4.5", modulo);
        QTest::newRow("RAEE sheet of kind 1.5 (CR)")
            << "schedaRaee" << Value(1.5) << qint64(2) << nonIntero("Scheda RAEE categoria: 1", "1.5", "Tipo di scheda");
        QTest::newRow("RAEE sheet of kind 1.4 (TRA)")
            << "schedaRaee" << Value(1.4) << qint64(1) << nonIntero("Scheda RAEE categoria: 1", "1.4", "Tipo di scheda");
        QTest::newRow("vehicle sheet of kind 1.5 (ROT)")
            << "schedaVfu" << Value(1.5) << qint64(2) << nonIntero("Scheda VFU", "1.5", "Tipo di scheda");
        QTest::newRow("MG operation row at position 1.4 (recovery)")
            << "posizione" << Value(1.4) << qint64(1)
            << nonIntero(rif + " modulo MG n. 1 operazione R13", "1.4", "Posizione dell'operazione");
        QTest::newRow("MG operation row at position 2.5 (disposal)")
            << "posizione" << Value(2.5) << qint64(2)
            << nonIntero(rif + " modulo MG n. 1 operazione R13", "2.5", "Posizione dell'operazione");
        QTest::newRow("MG plant type 21.4 (landfill)")
            << "impianto" << Value(21.4) << qint64(21) << nonIntero(rif + " modulo MG n. 1", "21.4", "Tipologia impianto");
        QTest::newRow("MG plant type 0.4 (none)")
            << "impianto" << Value(0.4) << qint64(0) << nonIntero(rif + " modulo MG n. 1", "0.4", "Tipologia impianto");
        QTest::newRow("SA-AUT authority 0.4 (none)")
            << "autEnte" << Value(0.4) << qint64(0)
            << nonIntero("Scheda SA-AUT n. 1", "0.4", "Ente che ha rilasciato l'autorizzazione");
        QTest::newRow("SA-AUT landfill class 0.4 (none)")
            << "autClasse" << Value(0.4) << qint64(0)
            << nonIntero("Scheda SA-AUT n. 1", "0.4", "Capacità residua della discarica, riga 1: rifiuti pericolosi, non pericolosi o inerti");
        // The kind of authorisation is a list entry of the window too: its rule names the
        // value as well.
        QTest::newRow("SA-AUT kind 4.5")
            << "autTipo" << Value(4.5) << qint64(4)
            << (QStringList{errore, "---------> Scheda SA-AUT n. 1",
                            "           il valore 4,5 del campo \"Tipo autorizzazione\" non è una voce dell'elenco:",
                            "           va scelta una delle voci da 1 a 9.", vuota}
                + nonIntero("Scheda SA-AUT n. 1", "4.5", "Tipo autorizzazione"));
    }
    void generi()
    {
        QFETCH(QString, caso);
        QFETCH(Value, valore);
        QFETCH(qint64, arrotondato);
        QFETCH(QStringList, attese);
        const QStringList f = findings(caso, valore);
        QVERIFY2(f == attese, qPrintable(QStringLiteral("\n") + f.join(QLatin1Char('\n'))));
        // The same rows with the whole number: the kind's own findings.
        const QStringList intero = findings(caso, Value(arrotondato));
        QVERIFY2(!intero.isEmpty() && !intero.contains(attese.at(2)), qPrintable(intero.join(QLatin1Char('\n'))));
    }

    // A module's kind is titled by the layout's name of the kind in its table, else by the
    // kind as stored: an intermediation module of kind 3 is no UD module.
    void genereSenzaNome()
    {
        const QStringList f = findings(QStringLiteral("int"), Value(3));
        bool titolo = false;
        for (const QString &l : f) {
            QVERIFY2(!l.contains(QStringLiteral("modulo UD n. 2")), qPrintable(f.join(QLatin1Char('\n'))));
            titolo = titolo || l.contains(QStringLiteral("Scheda INT codice: 150101 progressivo: 1 modulo 3 n. 1"));
        }
        QVERIFY2(titolo, qPrintable(f.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestGeneri)
#include "tst_generi.moc"
