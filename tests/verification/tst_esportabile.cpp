// What the verification passes, the export can write: the treatment type of a foreign
// RT module is asked only when the list of treatment types offers one (the same rule as
// the module windows), and every stored value that its field of the declaration file
// cannot hold (a number, a quantity, a place, a code) is an error of its own
// declaration, which then is not marked while the others are.
#include <QtTest>
#include "lookups.h"
#include "regoleFinestre.h"
#include "etichette.h"
#include "tracciato.h"
#include "verificaTest.h"
#include "scrittore.h"

using namespace verifica;
using Colonne = QList<QPair<QString, Value>>;
using vt::contiene, vt::errore, vt::titoli, vt::tutte, vt::vuota;

class TestEsportabile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

    // Marks of every declaration after an automatic run.
    static QList<qint64> marcate(vt::Db &db)
    {
        QList<qint64> l;
        Recordset rs;
        if (rs.open(db.cn, QStringLiteral("SELECT saID FROM SezAnag WHERE saExp <> 0 ORDER BY saID")))
            for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) l << rs.field(QStringLiteral("saID")).toLong();
        return l;
    }

    // ROSSI SPA with a registered office, postcodes, an SA-AUT sheet and every kind of
    // module the windows write, each row by a name: the registry row "sa"; the SA-AUT
    // sheet "aut"; the waste sheet "rif" and the intermediation sheet "int"; on the waste
    // sheet RT from an Italian firm, from private persons and
    // from abroad, DR to Italy and abroad, a carrier, an MG module holding a stock, RE; UO,
    // UD and a foreign UD on the intermediation sheet; RT, DR (Italy and abroad), TE and
    // MG of the packaging sheet; RT from a firm and from private persons, DR (Italy and
    // abroad), TE and MG of a RAEE sheet; RT, DR (Italy and abroad), TE and MG of a vehicle
    // sheet; the waste rows of the three sheets ("rigaImb", "rigaRaee", "rigaVfu"). No
    // error.
    // The rows of the complete declaration by name: table, kind, side, the title its
    // findings stand under.
    struct RigaFissa {
        const char *nome;
        regole::Tabella tabella;
        int tipo;
        regole::Lato lato;
        QString titolo;
    };
    static const QList<RigaFissa> &righeFisse()
    {
        using enum regole::Tabella;
        using regole::Italia, regole::Estero, regole::Privati, regole::Nessuno;
        static const QString rif = "Scheda RIF codice: 150101 progressivo: 1 modulo ";
        static const QString intm = "Scheda INT codice: 150101 progressivo: 1 modulo ";
        static const QString imb = "Scheda IMB codice rifiuto: 150101 modulo ";
        static const QString raee = "Scheda CR-RAEE categoria: 1 codice rifiuto: 200123 modulo ";
        static const QString vfu = "Scheda AUT codice rifiuto: 160104 modulo ";
        static const QList<RigaFissa> r = {
            {"sa", SezAnag, 0, Nessuno, "Scheda SA1"},
            {"aut", SaAut, 0, Nessuno, "Scheda SA-AUT n. 1"},
            {"rif", SezRif, 0, Nessuno, "Scheda RIF codice: 150101 progressivo: 1"},
            {"int", SezInt, 0, Nessuno, "Scheda INT codice: 150101 progressivo: 1"},
            {"rtItalia", ModRif, 1, Italia, rif + "RT n. 1"},
            {"rtPrivati", ModRif, 1, Privati, rif + "RT n. 2"},
            {"rtEstero", ModRif, 1, Estero, rif + "RT n. 3"},
            {"drItalia", ModRif, 2, Italia, rif + "DR n. 1"},
            {"drEstero", ModRif, 2, Estero, rif + "DR n. 2"},
            {"te", ModRif, 3, Nessuno, rif + "TE n. 1"},
            {"mg", ModRif, 4, Nessuno, rif + "MG n. 1"},
            {"re", ModRif, 5, Nessuno, rif + "RE n. 1"},
            {"uo", ModInt, 1, Italia, intm + "UO n. 1"},
            {"ud", ModInt, 2, Italia, intm + "UD n. 1"},
            {"udEstero", ModInt, 2, Estero, intm + "UD n. 2"},
            {"rtImb", ModImb, 1, Italia, imb + "RT-IMB n. 1"},
            {"drImb", ModImb, 2, Italia, imb + "DR-IMB n. 1"},
            {"drImbEstero", ModImb, 2, Estero, imb + "DR-IMB n. 2"},
            {"teImb", ModImb, 3, Nessuno, imb + "TE-IMB n. 1"},
            {"mgImb", ModImb, 4, Nessuno, imb + "MG-IMB n. 1"},
            {"rtRaee", ModRaee, 1, Italia, raee + "RT-RAEE n. 1"},
            {"privatiRaee", ModRaee, 1, Privati, raee + "RT-RAEE n. 2"},
            {"drRaee", ModRaee, 2, Italia, raee + "DR-RAEE n. 1"},
            {"drRaeeEstero", ModRaee, 2, Estero, raee + "DR-RAEE n. 2"},
            {"teRaee", ModRaee, 3, Nessuno, raee + "TE-RAEE n. 1"},
            {"mgRaee", ModRaee, 4, Nessuno, raee + "MG-RAEE n. 1"},
            {"rtVfu", ModVfu, 1, Italia, vfu + "RT-VEIC n. 1"},
            {"drVfu", ModVfu, 2, Italia, vfu + "DR-VEIC n. 1"},
            {"drVfuEstero", ModVfu, 2, Estero, vfu + "DR-VEIC n. 2"},
            {"teVfu", ModVfu, 3, Nessuno, vfu + "TE-VEIC n. 1"},
            {"mgVfu", ModVfu, 4, Nessuno, vfu + "MG-VEIC n. 1"},
        };
        return r;
    }
    static const RigaFissa *rigaFissa(const QString &nome)
    {
        for (const RigaFissa &f : righeFisse())
            if (nome == QLatin1String(f.nome)) return &f;
        return nullptr;
    }
    // The first row of the complete declaration a rule applies to.
    static const RigaFissa *rigaPer(const regole::Regola &r)
    {
        for (const RigaFissa &f : righeFisse()) {
            if (f.tabella != r.tabella || !(r.lati & f.lato)) continue;
            if (r.tipi != regole::ogniTipo && !(r.tipi & (1u << f.tipo))) continue;
            return &f;
        }
        return nullptr;
    }
    static QString chiave(const QString &tabella)
    {
        static const QHash<QString, QString> chiavi = {{"SezAnag", "saID"}, {"SaAut", "suID"}, {"SezRif", "RifID"},
                                                       {"SezInt", "IntID"},   {"ModRif", "mrID"},
                                                       {"ModInt", "miID"}, {"ModImb", "mbID"}, {"ModRaee", "msrID"},
                                                       {"ModVfu", "mvID"}, {"RecImb", "riID"}, {"RecRaee", "rsrID"},
                                                       {"RecVfu", "rvID"}};
        return chiavi.value(tabella);
    }
    // The values a rule refuses, as changes of its row: Null, an empty text, blanks, a
    // value of the wrong form, each where the rule refuses it.
    static QList<QPair<QString, QString>> valoriRifiutati(const regole::Regola &r)
    {
        using regole::Prova;
        const QString c = QString::fromLatin1(r.colonna);
        const QString a = r.altra ? QString::fromLatin1(r.altra) : QString();
        const QString prima = r.quando ? QString::fromLatin1(r.quando) + QStringLiteral(" = -1, ") : QString();
        auto tre = [&](const QString &colonna, const QString &sbagliato) {
            QList<QPair<QString, QString>> l = {{"Null", prima + colonna + " = NULL"}, {"empty text", prima + colonna + " = ''"}};
            if (!sbagliato.isEmpty()) l << qMakePair(QStringLiteral("wrong form ") + sbagliato, prima + colonna + " = " + sbagliato);
            return l;
        };
        switch (r.prova) {
        case Prova::Richiesto:
            return tre(c, c == QLatin1String("Addetti") || c == QLatin1String("qtaMod") ? QStringLiteral("0") : QStringLiteral("'   '"));
        case Prova::Data: return tre(c, QStringLiteral("'abc'"));
        case Prova::CodiceFiscale:
            return {{"3 digits", c + " = '123'"},
                    {"15 characters", c + " = 'RSSMRA80A01H501'"},
                    {"a letter O in a digit's place", c + " = 'RSSMRA80A01H5O1U'"},
                    {"10 digits", c + " = '1234567890'"},
                    {"11 digits after a blank", c + " = ' 01234567897'"},
                    {"16 characters after a blank", c + " = ' RSSMRA80A01H501U'"}};
        case Prova::Cap: return {{"letters", c + " = 'ABCDE'"}, {"4 digits", c + " = '2010'"}, {"tabs", c + " = char(9) || char(9)"}};
        case Prova::Mesi: return tre(c, QStringLiteral("13"));
        case Prova::Comune: return tre(c, QStringLiteral("999"));
        case Prova::Paese: return tre(c, QStringLiteral("0"));
        case Prova::Voce: return tre(c, QString::number(r.massimo + 1));
        case Prova::Operazioni:
            return {{"Null", c + " = NULL, " + a + " = NULL"},
                    {"empty text", c + " = '', " + a + " = ''"},
                    {"no box ticked", c + " = '0000000000000', " + a + " = '000000000000000'"}};
        case Prova::NonPrima: return {{"the day before", c + " = date(" + a + ", '-1 day')"}};
        case Prova::NonDopo: return {{"the day after", prima + c + " = date(" + a + ", '+1 day')"}};
        case Prova::ClasseDiscarica: {
            const QString q = c + " = 10000, " + QString(c).replace(QStringLiteral("qta"), QStringLiteral("umi")) + " = 2, ";
            return {{"class Null", q + a + " = NULL"}, {"class empty", q + a + " = ''"}, {"class 5", q + a + " = 5"}};
        }
        case Prova::QuantitaDiscarica:
            return {{"quantity Null", c + " = 6, " + a + " = NULL"}, {"quantity empty", c + " = 7, " + a + " = ''"},
                    {"quantity 0", c + " = 8, " + a + " = 0"}};
        case Prova::Gestione: return tre(c, QStringLiteral("0"));
        case Prova::StatoFisico: {
            QStringList caselle;
            for (const char *k : regole::colonneStatoFisico) caselle << QString::fromLatin1(k) + " = %1";
            const QString tutte = caselle.join(", ");
            // The boxes are never Null (NOT NULL in the schema).
            return {{"empty text", tutte.arg("''")}, {"none ticked", tutte.arg("0")}};
        }
        case Prova::UnaVoltaNellaScheda: break;
        }
        return {};
    }

    static QHash<QString, qint64> dichiarazioneCompleta(vt::Db &db)
    {
        QHash<QString, qint64> id;
        const Colonne ditta = {{"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}, {"via", "VIA APPIA"}, {"cap", "00118"}};
        const Colonne estero = {{"ragSoc", "DUPONT SA"}, {"prvIstat", 0}, {"comIstat", 0}, {"nazID", 250}};
        auto con = [](Colonne c, const Colonne &altre) { return c << altre; };
        const qint64 sa = id["sa"] = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", {{"cap", "00118"}, {"slCap", "00118"}});
        id["aut"] = db.saAutCompleta(sa);
        const qint64 rif = id["rif"] = db.rif(sa, "150101", {{"qtaTerzi", vt::q(30)}, {"qtaCons", vt::q(25)}, {"qtaFuori", vt::q(5)}});
        id["rtItalia"] = db.modRif(rif, 1, con(ditta, {{"qtaMod", vt::q(10)}}));
        id["rtPrivati"] = db.modRif(rif, 1, {{"Privati", -1}, {"prvIstat", 58}, {"comIstat", 1}, {"ragSoc", "AFFILE (RM)"}, {"qtaMod", vt::q(10)}});
        id["rtEstero"] = db.modRif(rif, 1, con(estero, {{"qtaMod", vt::q(10)}}));
        id["drItalia"] = db.modRif(rif, 2, con(ditta, {{"qtaMod", vt::q(15)}}));
        id["drEstero"] = db.modRif(rif, 2, con(estero, {{"qtaMod", vt::q(10)}, {"qtaDep", vt::q(10)}}));
        id["te"] = db.modRif(rif, 3, {{"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}});
        id["mg"] = db.modRif(rif, 4, {{"Privati", 27}, {"qtaMod", vt::q(1)}, {"umiMod", 1}});
        id["re"] = db.modRif(rif, 5, {{"Privati", 2}, {"qtaMod", vt::q(5)}});
        const qint64 in = id["int"] = db.intSheet(sa, "150101", 10);
        id["uo"] = db.modInt(in, 1, 10);
        id["ud"] = db.modInt(in, 2, 5);
        id["udEstero"] = db.modInt(in, 2, 5);
        db.cn.exec(QStringLiteral("UPDATE ModInt SET prvIstat = 0, comIstat = 0, via = NULL, codFisc = NULL, ragSoc = 'DUPONT SA', "
                                  "nazID = 250 WHERE miID = ?"),
                   {id["udEstero"]});
        const qint64 si = db.imb(sa, {{"qtaTerzi", vt::q(20)}});
        id["rigaImb"] = db.recImb(si, "150101", 1, 10);
        id["rtImb"] = db.modImb(si, "150101", 1, con(ditta, {{"mbFlag", 1}, {"qtaMod", vt::q(10)}}));
        id["drImb"] = db.modImb(si, "150101", 2, con(ditta, {{"qtaMod", vt::q(10)}}));
        id["drImbEstero"] = db.modImb(si, "150101", 2, con(estero, {{"qtaMod", vt::q(10)}}));
        id["teImb"] = db.modImb(si, "150101", 3, {{"qtaMod", vt::q(10)}});
        id["mgImb"] = db.modImb(si, "150101", 4, {{"qtaMod", vt::q(1)}, {"umiMod", 1}});
        const qint64 sr = db.raee(sa, 2, 21);
        id["rigaRaee"] = db.recRaee(sr, "200123", 1, 20);
        id["rtRaee"] = db.modRaee(sr, "200123", 1, con(ditta, {{"Privati", 0}, {"qtaMod", vt::q(10)}}));
        id["privatiRaee"] = db.modRaee(sr, "200123", 1, {{"Privati", -1}, {"prvIstat", 0}, {"comIstat", 0}, {"qtaMod", vt::q(10)}});
        id["drRaee"] = db.modRaee(sr, "200123", 2, con(ditta, {{"qtaMod", vt::q(10)}}));
        id["drRaeeEstero"] = db.modRaee(sr, "200123", 2, con(estero, {{"qtaMod", vt::q(10)}}));
        id["teRaee"] = db.modRaee(sr, "200123", 3, {});
        id["mgRaee"] = db.modRaee(sr, "200123", 4, {{"qtaMod", vt::q(1)}, {"umiMod", 1}});
        const qint64 v = db.vfu(sa, 1, {{"qtaPre80", vt::q(10)}, {"umiPre80", 1}});
        id["rigaVfu"] = db.recVfu(v, "160104", 1, 10);
        id["rtVfu"] = db.modVfu(v, "160104", 1, con(ditta, {{"Privati", 0}, {"qtaMod", vt::q(10)}}));
        id["drVfu"] = db.modVfu(v, "160104", 2, con(ditta, {{"qtaMod", vt::q(5)}}));
        id["drVfuEstero"] = db.modVfu(v, "160104", 2, con(estero, {{"qtaMod", vt::q(5)}}));
        id["teVfu"] = db.modVfu(v, "160104", 3, {{"qtaMod", vt::q(10)}});
        id["mgVfu"] = db.modVfu(v, "160104", 4, {{"qtaMod", vt::q(1)}, {"umiMod", 1}});
        return id;
    }

    // The complete declaration (its rows by name) and BIANCHI SRL beside it, a declaration
    // without errors (*buona).
    static QHash<QString, qint64> conUnaBuona(vt::Db &db, qint64 *buona)
    {
        const QHash<QString, qint64> righe = dichiarazioneCompleta(db);
        *buona = db.dichiarazione("BIANCHI SRL", "01234567897");
        db.modRif(db.rif(*buona, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        return righe;
    }

private slots:
    void init() { path = vt::makeDb(dir.path()); }

    // Every digit is a type, whatever the list holds; nothing else is.
    void regolaTrattamento()
    {
        for (int tipo = 0; tipo <= 9; ++tipo) QVERIFY(tipoTrattamentoAmmesso(tipo));
        QVERIFY(!tipoTrattamentoAmmesso(-1));
        QVERIFY(!tipoTrattamentoAmmesso(10));
    }

    // A foreign RT module in each family, by its treatment type. Without a type: an error,
    // whatever the list holds (the fixture's three rows, or its "none" row alone). A type
    // of the list (2), or one beyond it (7, as a file from another installation carries
    // it): nothing.
    void trattamento_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("soloNessuno");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("attesa");   // the finding's message, "" none
        const QString veic = "Scheda AUT codice rifiuto: 160104 modulo RT-VEIC n. 1";
        const QString raee = "Scheda CR-RAEE categoria: 1 codice rifiuto: 200123 modulo RT-RAEE n. 1";
        const QString imb = "Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1";
        const QString manca = "alcun tipo di trattamento";
        const struct {
            const char *nome, *famiglia;
            QString titolo;
        } famiglie[] = {{"RT-VEIC", "veicoli", veic}, {"RT-RAEE", "raee", raee}, {"RT-IMB", "imballaggi", imb}};
        for (const auto &f : famiglie) {
            auto riga = [&](const char *caso, bool soloNessuno, int tipo, const QString &attesa) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(f.nome), QLatin1String(caso))))
                    << QString::fromLatin1(f.famiglia) << soloNessuno << tipo << f.titolo << attesa;
            };
            riga("list of types", false, 0, manca);
            riga("none only", true, 0, manca);
            riga("list of types, type 2", false, 2, QString());
            riga("list of types, type 7", false, 7, QString());
            riga("none only, type 7", true, 7, QString());
        }
    }
    void trattamento()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, soloNessuno);
        QFETCH(int, tipo);
        QFETCH(QString, titolo);
        QFETCH(QString, attesa);
        vt::Db db(path);
        if (soloNessuno) QVERIFY(db.cn.exec(QStringLiteral("DELETE FROM Codici WHERE codType = 91 AND codNumb > 1")));
        const Colonne estero = {{"Privati", 0}, {"prvIstat", 0}, {"nazID", 250}, {"discDep", tipo}, {"qtaMod", vt::q(5)}};
        const qint64 sa = db.dichiarazione();
        if (famiglia == "veicoli") {
            const qint64 v = db.vfu(sa, 1);
            db.recVfu(v, "160104", 1, 5);
            db.modVfu(v, "160104", 1, estero);
        } else if (famiglia == "raee") {
            const qint64 sr = db.raee(sa, 2, 21);
            db.recRaee(sr, "200123", 1, 5);
            db.modRaee(sr, "200123", 1, estero);
        } else {
            const qint64 si = db.imb(sa, {{"qtaTerzi", vt::q(5)}});
            db.recImb(si, "150101", 1, 5);
            db.modImb(si, "150101", 1, {{"prvIstat", 0}, {"nazID", 250}, {"discDep", tipo}, {"mbFlag", 1}, {"qtaMod", vt::q(5)}});
        }
        const QStringList f = vt::findingsOf(vt::run(path, tutte()).lines(), "ROSSI SPA");
        // The module's finding, or none of either kind about its type.
        QCOMPARE(titoli(f).contains(titolo), !attesa.isEmpty());
        for (const QString &m : {QStringLiteral("alcun tipo di trattamento"), QStringLiteral("tipologia di trattamento")}) {
            bool trovato = false;
            for (const QString &l : f) trovato = trovato || l.contains(m);
            QCOMPARE(trovato, !attesa.isEmpty() && attesa.contains(m));
        }
    }

    // Values the file cannot hold, each in its own declaration: an error naming sheet,
    // module, the field by its label and the value; values at the edge of their fields
    // pass. Places have three digits and no sign; a code longer than its field would be
    // cut to another code.
    void fuoriMisura_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("attese");   // the finding, "" when none
        const QString rt = "---------> Scheda RIF codice: 150101 progressivo: 1 modulo RT n. 1";
        const QString sa1 = "---------> Scheda SA1";
        auto valore = [](const char *v, const char *campo) {
            return QString::fromUtf8("           il valore %1 del campo \"%2\" non può essere scritto nel file di esportazione:")
                .arg(QString::fromUtf8(v), QString::fromUtf8(campo));
        };
        auto codice = [](const char *v, const char *campo) {
            return QString::fromUtf8("           il codice \"%1\" del campo \"%2\" non può essere scritto nel file di esportazione:")
                .arg(QString::fromUtf8(v), QString::fromUtf8(campo));
        };
        const QString quantita = "           una quantità vi ha al massimo 7 cifre intere e nessun segno.";
        const QString luogo = "           il campo vi ha 3 cifre e nessun segno.";
        const QString catalogo = "           non è un codice del catalogo dei rifiuti.";
        auto caratteri = [](int n) {
            return QString::fromUtf8("           il campo vi ha %1 caratteri e un codice non può essere accorciato.").arg(n);
        };
        QTest::newRow("RT quantity of 99,999,000 kg")
            << "rt" << QStringList{errore, rt, valore("99.999.000,000", "Quantità ricevuta nell'anno"), quantita, vuota};
        QTest::newRow("RT quantity of 9,999,999.999 kg") << "rtLimite" << QStringList{};
        QTest::newRow("RT quantity of 99,999 t") << "rtTonnellate" << QStringList{};
        QTest::newRow("SA1, 123456 employees")
            << "addetti" << QStringList{errore, sa1, valore("123456", "Totale addetti unità locale"),
                                       "           il campo vi ha 5 cifre e nessun segno.", vuota};
        QTest::newRow("SA-AUT, negative incineration")
            << "aut" << QStringList{errore, "---------> Scheda SA-AUT n. 1",
                                   valore("-5", "Incenerimento: capacità complessiva autorizzata (t/anno)"),
                                   "           il campo vi ha 9 cifre e nessun segno.", vuota};
        QTest::newRow("MG operation row")
            << "operazione"
            << QStringList{errore, "---------> Scheda IMB codice rifiuto: 150101 modulo MG-IMB n. 1 operazione R13",
                           valore("12.345.678,000", "Quantità"), quantita, vuota};
        QTest::newRow("TRA-RAEE materials box")
            << "materiali"
            << QStringList{errore, "---------> Scheda TRA-RAEE categoria: 1", valore("10.000.000,000", "Rottami di vetro"),
                           quantita, vuota};
        QTest::newRow("TRA-RAEE to disposal")
            << "raeeSmalt"
            << QStringList{errore, "---------> Scheda TRA-RAEE categoria: 1", valore("10.000.000,000", "Quantità a smaltimento"),
                           quantita, vuota};
        QTest::newRow("SA1, office province 1234")
            << "sedeProvincia" << QStringList{errore, sa1, valore("1234", "Provincia della sede legale"), luogo, vuota};
        QTest::newRow("SA1, office municipality -5")
            << "sedeComune" << QStringList{errore, sa1, valore("-5", "Comune della sede legale"), luogo, vuota};
        QTest::newRow("SA1, office province 999") << "sedeLimite" << QStringList{};
        QTest::newRow("RT province 1234") << "rtProvincia" << QStringList{errore, rt, valore("1234", "Provincia"), luogo, vuota};
        QTest::newRow("RT province -99") << "rtNegativa" << QStringList{errore, rt, valore("-99", "Provincia"), luogo, vuota};
        QTest::newRow("RE municipality 1000")
            << "reComune"
            << QStringList{errore, "---------> Scheda RIF codice: 150101 progressivo: 1 modulo RE n. 1", valore("1000", "Comune di"),
                           luogo, vuota};
        QTest::newRow("UD province 1234")
            << "udProvincia"
            << QStringList{errore, "---------> Scheda INT codice: 150101 progressivo: 1 modulo UD n. 1", valore("1234", "Provincia"),
                           luogo, vuota};
        QTest::newRow("waste code of 7 characters")
            << "codiceRifiuto"
            << QStringList{errore, "---------> Scheda RIF codice: 1011170 progressivo: 1", codice("1011170", "Codice rifiuto"),
                           catalogo, vuota};
        QTest::newRow("fiscal code of 17 characters")
            << "codiceFiscale" << QStringList{errore, rt, codice("01234567897000000", "Codice fiscale"), caratteri(16), vuota};
        QTest::newRow("fiscal code of 16 characters") << "codiceFiscaleLimite" << QStringList{};
        QTest::newRow("Reg. CE code of 7 characters")
            << "regCE" << QStringList{errore, rt, codice("A1010XX", "Codice regolamento (CE) 1013/2006"), caratteri(6), vuota};
        QTest::newRow("country of 21 characters")
            << "nazione" << QStringList{errore, rt, codice("REPUBBLICA DOMINICANA", "Paese estero"), caratteri(20), vuota};
        QTest::newRow("activity code of 7 characters")
            << "attivita" << QStringList{errore, sa1, codice("3811000", "Codice ISTAT attività prevalente nell'unità locale"),
                                        caratteri(6), vuota};
        QTest::newRow("packaging row code")
            << "rigaImb"
            << QStringList{errore, "---------> Scheda IMB codice rifiuto: 1501010", codice("1501010", "Codice rifiuto"),
                           catalogo, vuota};
        QTest::newRow("vehicle module code")
            << "moduloVfu"
            << QStringList{errore, "---------> Scheda AUT codice rifiuto: 1601040 modulo RT-VEIC n. 1",
                           codice("1601040", "Codice rifiuto"), catalogo, vuota};
    }
    void fuoriMisura()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        const qint64 buona = db.dichiarazione("BIANCHI SRL", "01234567897");
        const qint64 rb = db.rif(buona, "150101", {{"qtaTerzi", vt::q(5)}, {"qtaRec", vt::q(5)}});
        db.modRif(rb, 1, {{"qtaMod", vt::q(5)}});
        Colonne sa1;
        if (caso == "addetti") sa1 = {{"Addetti", 123456}};
        if (caso == "sedeProvincia") sa1 = {{"slPrvIstat", 1234}, {"slComIstat", 91}};
        if (caso == "sedeComune") sa1 = {{"slPrvIstat", 58}, {"slComIstat", -5}};
        if (caso == "sedeLimite") sa1 = {{"slPrvIstat", 999}, {"slComIstat", 999}};
        if (caso == "attivita") sa1 = {{"attIstat", "3811000"}};
        const qint64 sa = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", sa1);
        const qint64 rif = db.rif(sa, caso == "codiceRifiuto" ? "1011170" : "150101", {{"qtaTerzi", vt::q(5)}, {"qtaRec", vt::q(5)}});
        Value qta = vt::q(5);
        Value umi = 1;
        if (caso == "rt") qta = vt::q(99999000);
        if (caso == "rtLimite") qta = vt::q(9999999.999);
        if (caso == "rtTonnellate") { qta = vt::q(99999); umi = 2; }
        Colonne rt = {{"qtaMod", qta}, {"umiMod", umi}, {"codFisc", "01234567897"}};
        if (caso == "rtProvincia") rt << qMakePair(QStringLiteral("prvIstat"), Value(1234)) << qMakePair(QStringLiteral("comIstat"), Value(91));
        if (caso == "rtNegativa") rt << qMakePair(QStringLiteral("prvIstat"), Value(-99)) << qMakePair(QStringLiteral("comIstat"), Value(91));
        if (caso == "codiceFiscale") rt[2].second = "01234567897000000";
        if (caso == "codiceFiscaleLimite") rt[2].second = "RSSMRA80A01H501U";
        if (caso == "regCE") rt << qMakePair(QStringLiteral("regCE"), Value("A1010XX"));
        if (caso == "nazione") {
            QVERIFY(db.cn.exec(QStringLiteral("UPDATE Nazioni SET nazDesc = 'REPUBBLICA DOMINICANA' WHERE nazID = 250")));
            rt << qMakePair(QStringLiteral("nazID"), Value(250));
        }
        db.modRif(rif, 1, rt);
        if (caso == "reComune") db.modRif(rif, 5, {{"prvIstat", 58}, {"comIstat", 1000}, {"Privati", 2}, {"qtaMod", vt::q(1)}});
        if (caso == "udProvincia") {
            const qint64 in = db.intSheet(sa, "150101", 5);
            db.insert("ModInt", {{"IntID", in}, {"tipoMod", 2}, {"prvIstat", 1234}, {"comIstat", 91}, {"qtaMod", vt::q(5)}, {"umiMod", 1}});
        }
        if (caso == "aut") db.saAutCompleta(sa, {{"Incenerimento", -1}, {"incQta", -5}});
        if (caso == "operazione") {
            const qint64 si = db.imb(sa);
            db.recImb(si, "150101", 3, 1);
            const qint64 mg = db.modImb(si, "150101", 4, {{"qtaMod", vt::q(1)}});
            db.recModImb(mg, 1, "R13", 12345678);
        }
        if (caso == "rigaImb") db.recImb(db.imb(sa), "1501010", 3, 1);
        if (caso == "materiali") db.raee(sa, 1, 21, {{"msQta03", vt::q(10000000)}, {"msUmi03", 1}});
        if (caso == "raeeSmalt") db.raee(sa, 1, 21, {{"qtaSmalt", vt::q(10000000)}, {"umiSmalt", 1}});
        if (caso == "moduloVfu") {
            const qint64 v = db.vfu(sa, 1);
            db.modVfu(v, "1601040", 1, {{"qtaMod", vt::q(1)}});
        }

        ParametriVerifica p = tutte();
        p.aggiorna = true;
        const vt::Esito e = vt::run(path, p);
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        bool fuori = false;
        for (const QString &l : f) fuori = fuori || l.contains("non può essere scritto nel file di esportazione");
        QCOMPARE(fuori, !attese.isEmpty());
        if (!attese.isEmpty()) {
            QVERIFY2(contiene(f, attese), qPrintable(f.join('\n')));
            // Not marked; the other declaration is.
            QCOMPARE(marcate(db), QList<qint64>{buona});
        }
        QVERIFY(marcate(db).contains(buona));
    }

    // The position of a DR module's operation row: the file carries the row by its code's
    // letter alone, and the import reads R back as 1, D as 2. A row stored without one is
    // that reading; a stored position that says otherwise, or is no whole number, is an
    // error naming the field and the value, the declaration is not marked, and the writer
    // refuses it without the verification too.
    void posizioneDR_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("posizione");   // an SQL literal
        QTest::addColumn<QString>("valore");      // as the finding quotes it
        QTest::addColumn<QString>("motivo");      // empty: no error
        const QString recupero = QStringLiteral("il file riporta l'operazione R4 come recupero, posizione 1");
        const QString smaltimento = QStringLiteral("il file riporta l'operazione D4 come smaltimento, posizione 2");
        const QString intero = QStringLiteral("non è un numero intero");
        for (const char *f : {"IMB", "RAEE", "VEIC"}) {
            auto riga = [&](const char *nome) { return QByteArray(f) + ' ' + nome; };
            QTest::newRow(riga("R4 NULL")) << f << "R4" << "NULL" << "" << "";
            QTest::newRow(riga("R4 1")) << f << "R4" << "1" << "" << "";
            QTest::newRow(riga("R4 2")) << f << "R4" << "2" << "2" << recupero;
            QTest::newRow(riga("R4 3")) << f << "R4" << "3" << "3" << recupero;
            QTest::newRow(riga("R4 0")) << f << "R4" << "0" << "0" << recupero;
            QTest::newRow(riga("R4 9")) << f << "R4" << "9" << "9" << recupero;
            QTest::newRow(riga("R4 1.5")) << f << "R4" << "1.5" << "1.5" << intero;
            QTest::newRow(riga("D4 NULL")) << f << "D4" << "NULL" << "" << "";
            QTest::newRow(riga("D4 2")) << f << "D4" << "2" << "" << "";
            QTest::newRow(riga("D4 1")) << f << "D4" << "1" << "1" << smaltimento;
            QTest::newRow(riga("D4 3")) << f << "D4" << "3" << "3" << smaltimento;
        }
    }
    void posizioneDR()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, codice);
        QFETCH(QString, posizione);
        QFETCH(QString, valore);
        QFETCH(QString, motivo);
        vt::Db db(path);
        const qint64 buona = db.dichiarazione("BIANCHI SRL", "01234567897");
        db.modRif(db.rif(buona, "150101", {{"qtaTerzi", vt::q(5)}, {"qtaRec", vt::q(5)}}), 1, {{"qtaMod", vt::q(5)}});
        const qint64 sa = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U");
        const Colonne dr{{"qtaMod", vt::q(5)}, {"umiMod", 1}, {"codFisc", "01234567897"}, {"prvIstat", 58}, {"comIstat", 91}};
        QString tabella;
        if (famiglia == "IMB") {
            const qint64 si = db.imb(sa, {{"qtaTerzi", vt::q(5)}, {"umiTerzi", 1}});
            db.recImb(si, "150101", 3, 5);
            db.recModImb(db.modImb(si, "150101", 2, dr), 1, codice, 5);
            tabella = QStringLiteral("RecModImb");
        } else if (famiglia == "RAEE") {
            const qint64 sr = db.raee(sa, 2, 21, {{"srQta", vt::q(5)}, {"srUmi", 1}});
            db.recRaee(sr, "200123", 1, 5);
            db.recModRaee(db.modRaee(sr, "200123", 2, dr), 1, codice, 5);
            tabella = QStringLiteral("RecModRaee");
        } else {
            const qint64 v = db.vfu(sa, 2, {{"qtaTerzi", vt::q(5)}, {"umiTerzi", 1}});
            db.recVfu(v, "160117", 2, 5);
            db.recModVfu(db.modVfu(v, "160117", 2, dr), 1, codice, 5);
            tabella = QStringLiteral("RecModVfu");
        }
        QVERIFY(db.cn.exec(QStringLiteral("UPDATE %1 SET Posizione = %2").arg(tabella, posizione)));
        ParametriVerifica p = tutte();
        p.aggiorna = true;
        const QStringList f = vt::findingsOf(vt::run(path, p).lines(), "ROSSI SPA");
        const QString campo = QStringLiteral("del campo \"Posizione dell'operazione\" non può essere scritto nel file di esportazione:");
        bool trovato = false;
        for (const QString &l : f) trovato = trovato || l.contains(campo);
        QCOMPARE(trovato, !motivo.isEmpty());
        if (!motivo.isEmpty()) QVERIFY(!marcate(db).contains(sa));
        QVERIFY(marcate(db).contains(buona));
        if (!motivo.isEmpty()) {
            const qsizetype i = f.indexOf(QStringLiteral("           il valore %1 ").arg(valore) + campo);
            QVERIFY2(i > 0, qPrintable(f.join('\n')));
            QVERIFY2(f.at(i - 1).contains(QStringLiteral(" modulo DR-%1 n. 1 operazione %2").arg(famiglia, codice)), qPrintable(f.join('\n')));
            QCOMPARE(f.value(i + 1), QStringLiteral("           ") + motivo + u'.');
        }
        // The writer without the verification: the same refusal.
        scrittura::expClass w(db.cn, 2025);
        QString errore;
        QVERIFY2(w.preparaSenzaMittente(&errore), qPrintable(errore));
        QList<QByteArray> righe;
        QCOMPARE(w.dichiarazione(sa, QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)), righe), motivo.isEmpty());
        if (!motivo.isEmpty()) QVERIFY2(w.rifiuto().messaggio.contains(motivo), qPrintable(w.rifiuto().messaggio));
    }

    // What the windows refuse, the verification refuses: each rule of a window (the
    // postcode, the months of activity, a municipality of the table, a country on the
    // foreign side) against each place that stores the value, written by SQL into one
    // row of a declaration that holds every kind of module: the change adds exactly one
    // error, which names the field by its label, and the declaration is no longer
    // marked. What the windows accept (a carrier or a private origin without a place, a
    // fiscal code answered "Sì", an empty postcode) adds nothing.
    void regoleFinestre_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("assegna");      // the SET of the change
        QTest::addColumn<QString>("riga");         // the row changed (fixture's name)
        QTest::addColumn<QStringList>("attese");   // title and detail lines; empty: no error
        const QString sa1 = "Scheda SA1";
        const QString rif = "Scheda RIF codice: 150101 progressivo: 1";
        const QString intm = "Scheda INT codice: 150101 progressivo: 1";
        const QString raee = "Scheda CR-RAEE categoria: 1 codice rifiuto: 200123";
        const QString vfu = "Scheda AUT codice rifiuto: 160104";
        auto cap = [](const QString &dove, const char *valore, const char *campo) {
            return QStringList{dove, QString::fromUtf8("il C.A.P. \"%1\" del campo \"%2\" è formalmente errato:").arg(valore, QString::fromUtf8(campo)),
                               QStringLiteral("un C.A.P. è composto da cinque cifre.")};
        };
        auto comune = [](const QString &dove, const char *campo, const char *prv, const char *com) {
            return QStringList{dove, QString::fromUtf8("Comune non presente in archivio nel campo \"%1\":").arg(QString::fromUtf8(campo)),
                               QStringLiteral("provincia %1, comune %2 (codici ISTAT).").arg(prv, com)};
        };
        auto senzaComune = [](const QString &dove, const char *campo) {
            return QStringList{dove, QString::fromUtf8("Comune non indicato nel campo \"%1\":").arg(QString::fromUtf8(campo)),
                               QString::fromUtf8("il comune è richiesto.")};
        };
        auto senzaPaese = [](const QString &dove) {
            return QStringList{dove, QStringLiteral("Paese estero non indicato nel campo \"Paese estero\":"),
                               QStringLiteral("va indicato il paese estero o, per un soggetto italiano, il comune.")};
        };
        auto mesi = [&](const char *primo) {
            return QStringList{sa1, QString::fromUtf8(primo), QString::fromUtf8("i mesi di attività nell'anno vanno da 1 a 12.")};
        };
        // The postcode: SA1's two, a counterpart's in every module table.
        QTest::newRow("SA1 C.A.P. ABCDE") << "SezAnag" << "cap = 'ABCDE'" << "sa" << cap(sa1, "ABCDE", "C.A.P. dell'unità locale");
        QTest::newRow("SA1 C.A.P. 2010") << "SezAnag" << "cap = '2010'" << "sa" << cap(sa1, "2010", "C.A.P. dell'unità locale");
        QTest::newRow("SA1 C.A.P. 20-10") << "SezAnag" << "cap = '20-10'" << "sa" << cap(sa1, "20-10", "C.A.P. dell'unità locale");
        QTest::newRow("registered office C.A.P. 2010")
            << "SezAnag" << "slCap = '2010'" << "sa" << cap(sa1, "2010", "C.A.P. della sede legale");
        QTest::newRow("SA1 C.A.P. empty") << "SezAnag" << "cap = NULL, slCap = ''" << "sa" << QStringList{};
        QTest::newRow("RIF DR C.A.P. ABCDE") << "ModRif" << "cap = 'ABCDE'" << "drItalia" << cap(rif + " modulo DR n. 1", "ABCDE", "C.A.P.");
        QTest::newRow("RIF RT C.A.P. 0O118") << "ModRif" << "cap = '0O118'" << "rtItalia" << cap(rif + " modulo RT n. 1", "0O118", "C.A.P.");
        QTest::newRow("INT UO C.A.P. 2010") << "ModInt" << "cap = '2010'" << "uo" << cap(intm + " modulo UO n. 1", "2010", "C.A.P.");
        QTest::newRow("IMB RT C.A.P. ABCDE")
            << "ModImb" << "cap = 'ABCDE'" << "rtImb" << cap("Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1", "ABCDE", "C.A.P.");
        QTest::newRow("RAEE DR C.A.P. 2010") << "ModRaee" << "cap = '2010'" << "drRaee" << cap(raee + " modulo DR-RAEE n. 1", "2010", "C.A.P.");
        QTest::newRow("VFU RT C.A.P. ABCDE") << "ModVfu" << "cap = 'ABCDE'" << "rtVfu" << cap(vfu + " modulo RT-VEIC n. 1", "ABCDE", "C.A.P.");
        // A fiscal code or a postcode is judged as the file would carry it: the file fills its
        // field with blanks on the right, so a blank there is none of its own; a blank before
        // or inside it, or any other character, the file carries and its reading drops or
        // keeps, so the code comes back changed or stays of the wrong form.
        auto codice = [](const QString &dove, const char *valore, const char *fine) {
            return QStringList{dove, QString::fromUtf8("il codice fiscale \"%1\" del campo \"Codice fiscale\" è formalmente errato:").arg(valore),
                               QString::fromUtf8("un codice fiscale è composto da 11 cifre o da 16 caratteri%1").arg(fine)};
        };
        const char *spazi = ", senza spazi.";
        QTest::newRow("SA1 fiscal code with a blank before it")
            << "SezAnag" << "codFisc = ' 02345678904'" << "sa" << codice(sa1, " 02345678904", spazi);
        QTest::newRow("SA1 fiscal code with a blank inside it")
            << "SezAnag" << "codFisc = '0234567 8904'" << "sa" << codice(sa1, "0234567 8904", spazi);
        QTest::newRow("SA1 fiscal code with a tab before it")
            << "SezAnag" << "codFisc = char(9) || '02345678904'" << "sa" << codice(sa1, "\t02345678904", ".");
        QTest::newRow("SA1 fiscal code with blanks after it") << "SezAnag" << "codFisc = '02345678904  '" << "sa" << QStringList{};
        QTest::newRow("RIF RT fiscal code with a blank before it")
            << "ModRif" << "codFisc = ' 01234567897'" << "rtItalia" << codice(rif + " modulo RT n. 1", " 01234567897", spazi);
        QTest::newRow("RIF DR fiscal code with a blank before it")
            << "ModRif" << "codFisc = ' 01234567897'" << "drItalia" << codice(rif + " modulo DR n. 1", " 01234567897", spazi);
        QTest::newRow("INT UO fiscal code with a blank before it")
            << "ModInt" << "codFisc = ' 01234567897'" << "uo" << codice(intm + " modulo UO n. 1", " 01234567897", spazi);
        QTest::newRow("IMB DR fiscal code with a blank before it")
            << "ModImb" << "codFisc = ' 01234567897'" << "drImb"
            << codice("Scheda IMB codice rifiuto: 150101 modulo DR-IMB n. 1", " 01234567897", spazi);
        QTest::newRow("RAEE RT fiscal code with a blank before it")
            << "ModRaee" << "codFisc = ' 01234567897'" << "rtRaee" << codice(raee + " modulo RT-RAEE n. 1", " 01234567897", spazi);
        QTest::newRow("VFU DR fiscal code with a blank before it")
            << "ModVfu" << "codFisc = ' 01234567897'" << "drVfu" << codice(vfu + " modulo DR-VEIC n. 1", " 01234567897", spazi);
        QTest::newRow("RIF DR fiscal code with a blank after it") << "ModRif" << "codFisc = '01234567897 '" << "drItalia" << QStringList{};
        QTest::newRow("SA1 C.A.P. of tabs")
            << "SezAnag" << "cap = char(9) || char(9)" << "sa"
            << QStringList{sa1, QString::fromUtf8("il C.A.P. \"\t\t\" del campo \"C.A.P. dell'unità locale\" è formalmente errato:"),
                           QStringLiteral("un C.A.P. è composto da cinque cifre.")};
        QTest::newRow("SA1 C.A.P. with a blank before it")
            << "SezAnag" << "cap = ' 0118'" << "sa"
            << QStringList{sa1, QString::fromUtf8("il C.A.P. \" 0118\" del campo \"C.A.P. dell'unità locale\" è formalmente errato:"),
                           QStringLiteral("un C.A.P. è composto da cinque cifre, senza spazi.")};
        QTest::newRow("RIF DR C.A.P. with a blank after it") << "ModRif" << "cap = '0118 '" << "drItalia"
                                                          << cap(rif + " modulo DR n. 1", "0118 ", "C.A.P.");
        QTest::newRow("SA1 C.A.P. of blanks") << "SezAnag" << "cap = '     '" << "sa" << QStringList{};
        // The months of activity.
        QTest::newRow("months 99") << "SezAnag" << "Mesi = 99" << "sa" << mesi("il valore 99 del campo \"Mesi di attività nell'anno\" è errato:");
        QTest::newRow("months 0") << "SezAnag" << "Mesi = 0" << "sa" << mesi("il valore 0 del campo \"Mesi di attività nell'anno\" è errato:");
        QTest::newRow("months empty") << "SezAnag" << "Mesi = NULL" << "sa" << mesi("il campo \"Mesi di attività nell'anno\" è vuoto:");
        QTest::newRow("months 1") << "SezAnag" << "Mesi = 1" << "sa" << QStringList{};
        // A municipality of the table where the window requires one.
        QTest::newRow("registered office 999/999")
            << "SezAnag" << "slPrvIstat = 999, slComIstat = 999" << "sa" << comune(sa1, "Comune della sede legale", "999", "999");
        QTest::newRow("registered office 0/0") << "SezAnag" << "slPrvIstat = 0, slComIstat = 0" << "sa"
                                               << senzaComune(sa1, "Comune della sede legale");
        QTest::newRow("registered office empty") << "SezAnag" << "slPrvIstat = NULL, slComIstat = NULL" << "sa"
                                                 << senzaComune(sa1, "Comune della sede legale");
        QTest::newRow("registered office 58/1 (another of the table)") << "SezAnag" << "slPrvIstat = 58, slComIstat = 1" << "sa" << QStringList{};
        QTest::newRow("RIF RT Italian at 1/999")
            << "ModRif" << "prvIstat = 1, comIstat = 999" << "rtItalia" << comune(rif + " modulo RT n. 1", "Comune", "1", "999");
        QTest::newRow("RIF RT private at 58/999")
            << "ModRif" << "comIstat = 999" << "rtPrivati" << comune(rif + " modulo RT n. 2", "Comune", "58", "999");
        QTest::newRow("RIF DR Italian at 58/0") << "ModRif" << "comIstat = 0" << "drItalia" << comune(rif + " modulo DR n. 1", "Comune", "58", "0");
        QTest::newRow("RIF RE at 58/999") << "ModRif" << "comIstat = 999" << "re" << comune(rif + " modulo RE n. 1", "Comune di", "58", "999");
        QTest::newRow("RIF RE at 0/0") << "ModRif" << "prvIstat = 0, comIstat = 0" << "re" << senzaComune(rif + " modulo RE n. 1", "Comune di");
        QTest::newRow("INT UD Italian at 0/0") << "ModInt" << "prvIstat = 0, comIstat = 0" << "ud" << senzaPaese(intm + " modulo UD n. 1");
        QTest::newRow("INT UO at 1/999") << "ModInt" << "prvIstat = 1, comIstat = 999" << "uo" << comune(intm + " modulo UO n. 1", "Comune", "1", "999");
        QTest::newRow("IMB DR at 1/999")
            << "ModImb" << "prvIstat = 1, comIstat = 999" << "drImb" << comune("Scheda IMB codice rifiuto: 150101 modulo DR-IMB n. 1", "Comune", "1", "999");
        QTest::newRow("RAEE RT at 1/999") << "ModRaee" << "prvIstat = 1, comIstat = 999" << "rtRaee"
                                          << comune(raee + " modulo RT-RAEE n. 1", "Comune", "1", "999");
        QTest::newRow("VFU DR at 58/999") << "ModVfu" << "comIstat = 999" << "drVfu" << comune(vfu + " modulo DR-VEIC n. 1", "Comune", "58", "999");
        // A country on the foreign side.
        QTest::newRow("RIF DR foreign without country") << "ModRif" << "nazID = 0" << "drEstero" << senzaPaese(rif + " modulo DR n. 2");
        QTest::newRow("RIF DR foreign, country empty") << "ModRif" << "nazID = NULL" << "drEstero" << senzaPaese(rif + " modulo DR n. 2");
        QTest::newRow("RAEE DR foreign without country") << "ModRaee" << "prvIstat = 0, comIstat = 0, cap = NULL" << "drRaee"
                                                         << senzaPaese(raee + " modulo DR-RAEE n. 1");
        QTest::newRow("VFU RT foreign without country") << "ModVfu" << "prvIstat = 0, comIstat = 0, cap = NULL, discDep = 2" << "rtVfu"
                                                        << senzaPaese(vfu + " modulo RT-VEIC n. 1");
        QTest::newRow("INT UD foreign with a country") << "ModInt" << "prvIstat = 0, comIstat = 0, nazID = 276" << "ud" << QStringList{};
        // What the windows let through.
        QTest::newRow("fiscal code with a wrong check character") << "ModRif" << "codFisc = 'RSSMRA80A01H501X'" << "rtItalia" << QStringList{};
        QTest::newRow("carrier without a place") << "ModRif" << "prvIstat = 0, comIstat = 0, nazID = 0" << "te" << QStringList{};
        QTest::newRow("RAEE private origin without a place") << "ModRaee" << "nazID = 0" << "privatiRaee" << QStringList{};
        QTest::newRow("RAEE private origin without a name") << "ModRaee" << "ragSoc = NULL, codFisc = NULL" << "privatiRaee" << QStringList{};
        QTest::newRow("carrier's fiscal code of the wrong form (confirmed)") << "ModRif" << "codFisc = '123'" << "te" << QStringList{};
        QTest::newRow("foreign counterpart without a fiscal code") << "ModRif" << "codFisc = NULL, via = NULL" << "drEstero" << QStringList{};
        QTest::newRow("foreign counterpart's fiscal code not tested") << "ModVfu" << "codFisc = '123'" << "drVfuEstero" << QStringList{};
        QTest::newRow("fiscal code in lower case") << "SezAnag" << "codFisc = 'rssmra80a01h501u'" << "sa" << QStringList{};
        QTest::newRow("RAEE carrier with quantity 0") << "ModRaee" << "qtaMod = 0" << "teRaee" << QStringList{};
        QTest::newRow("RIF carrier without quantity") << "ModRif" << "qtaMod = NULL" << "te" << QStringList{};
        QTest::newRow("no annulment, no previous date") << "SezAnag" << "saAnnulla = 0, saDataPrec = NULL" << "sa" << QStringList{};
        QTest::newRow("annulment on the day of compilation")
            << "SezAnag" << "saAnnulla = -1, saDataPrec = saDataComp" << "sa" << QStringList{};
        QTest::newRow("SA-AUT with disposal operations only")
            << "SaAut" << "suRecupero = NULL, suSmaltimento = '000000000000001'" << "aut" << QStringList{};
        QTest::newRow("SA-AUT expiring on its day of release") << "SaAut" << "suDataScad = suDataRil" << "aut" << QStringList{};
    }
    void regoleFinestre()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, assegna);
        QFETCH(QString, riga);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        qint64 buona = 0;
        const QHash<QString, qint64> righe = conUnaBuona(db, &buona);
        ParametriVerifica p = tutte();
        p.aggiorna = true;
        auto errori = [](const QStringList &f) { return f.count(errore); };

        const QStringList prima = vt::findingsOf(vt::run(path, p).lines(), "ROSSI SPA");
        QVERIFY2(errori(prima) == 0, qPrintable(prima.join('\n')));
        QCOMPARE(marcate(db), (QList<qint64>{righe["sa"], buona}));

        QVERIFY(righe.contains(riga));
        QVERIFY2(db.cn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabella, assegna, chiave(tabella)), {righe[riga]}),
                 qPrintable(db.cn.lastError().message));
        const QStringList dopo = vt::findingsOf(vt::run(path, p).lines(), "ROSSI SPA");
        if (attese.isEmpty()) {
            QVERIFY2(errori(dopo) == 0, qPrintable(dopo.join('\n')));
            QCOMPARE(marcate(db), (QList<qint64>{righe["sa"], buona}));
            return;
        }
        QStringList blocco{errore, "---------> " + attese.first()};
        for (const QString &l : attese.mid(1)) blocco << "           " + l;
        blocco << vuota;
        // A code stored with a blank before it is also one the file cannot give back: the
        // file's judge refuses it beside the window's rule.
        const bool spazioPrima = assegna.contains(QLatin1String("codFisc = ' ")) || assegna.contains(QLatin1String("cap = ' "));
        // One with a tab holds a control character, which no text of the file may hold:
        // refused by the file's judge too.
        const bool controllo = assegna.contains(QLatin1String("char(9)"));
        // A private persons' module moved to a place the list lacks keeps the name of the
        // one it had, which the file would not give back (it names the module after its
        // place): refused by the file's judge too.
        const bool nomePrivati = riga == QLatin1String("rtPrivati") && assegna.contains(QLatin1String("comIstat"));
        QCOMPARE(errori(dopo), spazioPrima || controllo || nomePrivati ? 2 : 1);
        QVERIFY2(contiene(dopo, blocco), qPrintable(dopo.join('\n')));
        if (spazioPrima)
            QVERIFY2(dopo.join('\n').contains(QStringLiteral("comincia con uno spazio, che il file non restituisce")), qPrintable(dopo.join('\n')));
        if (controllo)
            QVERIFY2(dopo.join('\n').contains(QStringLiteral("contiene un carattere di controllo (codice 9), che nessun campo ammette")),
                     qPrintable(dopo.join('\n')));
        if (nomePrivati)
            QVERIFY2(dopo.join('\n').contains(QStringLiteral("il file di esportazione non riporta il nome di un modulo RT di privati: "
                                                              "l'importazione lo lascia vuoto")),
                     qPrintable(dopo.join('\n')));
        QCOMPARE(marcate(db), QList<qint64>{buona});
    }

    // Every rule of the windows' table, each on a row of the complete declaration it
    // applies to (its table, kind of module and side), with each value it refuses: Null,
    // an empty text (blanks), a value of the wrong form, as another SQLite tool would
    // write them. The change is the one value the windows refuse in the declaration: an
    // error naming the field by its label under the row's title, and the declaration is
    // no longer marked while the other one is. The rules the verification's own checks
    // judge (the local unit's place, the activity code) give their error instead, and a
    // date that is there and no day the file's rule of a date (never "required").
    void tabellaRegole_data()
    {
        QTest::addColumn<int>("regola");        // index in regole::tabella()
        QTest::addColumn<QString>("riga");      // the fixture's row ("" when none applies)
        QTest::addColumn<QString>("assegna");   // the SET of the change
        const std::span<const regole::Regola> tabella = regole::tabella();
        for (int i = 0; i < int(tabella.size()); ++i) {
            const regole::Regola &r = tabella[size_t(i)];
            if (r.prova == regole::Prova::UnaVoltaNellaScheda) continue;   // codiceDueVolte
            const RigaFissa *f = rigaPer(r);
            static const char *const prove[] = {"required",     "date",           "fiscal code form", "postcode",
                                                "months",       "municipality",   "country",          "list entry",
                                                "operations",   "not before",     "not after",        "landfill class",
                                                "landfill quantity", "MG quantities", "physical state", "once in a sheet"};
            const QString nome = QStringLiteral("%1.%2 %3").arg(QLatin1String(regole::nome(r.tabella)), QLatin1String(r.colonna),
                                                                QLatin1String(prove[int(r.prova)]));
            if (!f) {
                QTest::newRow(qPrintable(nome)) << i << QString() << QString();
                continue;
            }
            for (const auto &[caso, assegna] : valoriRifiutati(r))
                QTest::newRow(qPrintable(nome + QStringLiteral(" in ") + QLatin1String(f->nome) + QStringLiteral(", ") + caso))
                    << i << QString::fromLatin1(f->nome) << assegna;
        }
    }
    void tabellaRegole()
    {
        QFETCH(int, regola);
        QFETCH(QString, riga);
        QFETCH(QString, assegna);
        const regole::Regola &r = regole::tabella()[size_t(regola)];
        QVERIFY2(!riga.isEmpty(), "the complete declaration has no row this rule applies to");
        const RigaFissa &f = *rigaFissa(riga);
        vt::Db db(path);
        qint64 buona = 0;
        const QHash<QString, qint64> righe = conUnaBuona(db, &buona);
        const QString tabella = QString::fromLatin1(regole::nome(r.tabella));
        QVERIFY2(db.cn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabella, assegna, chiave(tabella)), {righe[riga]}),
                 qPrintable(db.cn.lastError().message));

        // What the loader finds: this rule alone, under the row's title, naming the field.
        const Dichiarazione d = vt::leggi(db.cn, righe["sa"]);
        ParametriVerifica p = tutte();
        p.aggiorna = true;
        // The declaration's header names it as stored.
        const QString nome = r.tabella == regole::Tabella::SezAnag && QLatin1String(r.colonna) == QLatin1String("ragSoc")
                                 ? (assegna.contains(QLatin1String("'   '")) ? QStringLiteral("   ") : QString())
                                 : QStringLiteral("ROSSI SPA");
        const QStringList f2 = vt::findingsOf(vt::run(path, p).lines(), nome);
        if (r.prova == regole::Prova::Data && assegna.endsWith(QLatin1String("'abc'"))) {
            // A date that is there and no day: the file's rule of a date tells it, quoting
            // it as stored; the window's rule asks for an empty one alone.
            QVERIFY(d.rifiutati.isEmpty());
            QCOMPARE(d.fuoriMisura.size(), 1);
            const QString etichetta = etichettaCampo(campiDi(regole::nome(r.tabella), r.colonna), f.tipo, QString::fromLatin1(r.colonna));
            QCOMPARE(d.fuoriMisura.first().campo, etichetta);
            QCOMPARE(d.fuoriMisura.first().difetto.valore, QStringLiteral("abc"));
            QCOMPARE(d.fuoriMisura.first().difetto.motivo, QStringLiteral("non è una data"));
            const QStringList blocco{errore, "---------> " + f.titolo,
                                     QStringLiteral("           il valore \"abc\" del campo \"%1\" non può essere scritto nel file di "
                                                    "esportazione:").arg(etichetta),
                                     QStringLiteral("           non è una data."), vuota};
            QVERIFY2(contiene(f2, blocco), qPrintable(f2.join('\n')));
            QVERIFY2(!f2.join('\n').contains(QStringLiteral("richiesto")), qPrintable(f2.join('\n')));
        } else if (r.giudice == regole::Giudice::Verifica) {
            QVERIFY(d.rifiutati.isEmpty());
            const QString propria = QString::fromLatin1(r.colonna) == QLatin1String("comIstat")
                                        ? QStringLiteral("           Comune dell'unità locale non presente in archivio:")
                                        : QStringLiteral("           Codice ISTAT dell'attività prevalente nell'unità locale errato o mancante.");
            QVERIFY2(contiene(f2, {errore, "---------> Scheda SA1", propria}), qPrintable(f2.join('\n')));
        } else {
            QStringList trovati;
            for (const ValoreRifiutato &v : d.rifiutati) trovati << v.dove + QStringLiteral(": ") + v.righe.join(QLatin1Char(' '));
            QVERIFY2(d.rifiutati.size() == 1, qPrintable(trovati.join('\n')));
            const ValoreRifiutato &v = d.rifiutati.first();
            // A sheet's title names its code as stored.
            QString titolo = f.titolo;
            if (QLatin1String(r.colonna) == QLatin1String("rifCod"))
                titolo.replace(QStringLiteral("150101"), assegna.contains(QLatin1String("'   '")) ? QStringLiteral("   ") : QString());
            QCOMPARE(v.dove, titolo);
            QCOMPARE(v.righe.size(), 2);
            if (r.prova == regole::Prova::Gestione) {
                QCOMPARE(v.righe.first(), QStringLiteral("il modulo non indica alcuna quantità:"));
            } else if (r.prova == regole::Prova::StatoFisico) {
                QCOMPARE(v.righe.first(), QStringLiteral("nessuno dei campi \"Stato fisico\" è barrato:"));
            } else {
                const QString etichetta = etichettaCampo(campiDi(regole::nome(r.tabella), r.colonna), f.tipo, QString::fromLatin1(r.colonna));
                QVERIFY2(etichetta != QLatin1String(r.colonna), qPrintable(etichetta));
                QVERIFY2(v.righe.first().contains(QLatin1Char('"') + etichetta + QLatin1Char('"')), qPrintable(v.righe.first()));
            }
            // In the report, an error of its own.
            QStringList blocco{errore, "---------> " + titolo};
            for (const QString &l : v.righe) blocco << "           " + l;
            blocco << vuota;
            QVERIFY2(contiene(f2, blocco), qPrintable(f2.join('\n')));
        }
        QCOMPARE(marcate(db), QList<qint64>{buona});
    }

    // Values another tool stored that the file would carry otherwise, so that the import
    // would give back another (the export refuses them too): an answer of a DR or TE module
    // of the waste sheet other than 0 and 1 (the line says yes, read back 1), a landfill
    // class without its landfill quantity (the line says class 0), an operation row of
    // quantity 0 or none of a DR module of the packaging, RAEE and vehicle sheets or of an
    // MG module (an empty slot of its line, which the import reads as no row), a
    // declaration's year other than the program's or none (every line carries 2025). Each
    // is an error of its own declaration, under the title of its row, naming the field and
    // saying what the file would do; that declaration is not marked, the other one is. Their
    // neighbours the file carries as stored (the answers 0 and 1, a class with its
    // quantity, the year 2025) are no error.
    void rilettiAltrimenti_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("riga");        // the complete declaration's row
        QTest::addColumn<QString>("assegna");     // the SET of the change ("" none)
        QTest::addColumn<QString>("operazione");  // a row added below the module: "table|key|Posizione|code|quantity"
        QTest::addColumn<QStringList>("attese");  // the title and lines of the file's finding; none: no finding of the file
        QTest::addColumn<int>("errori");          // the declaration's errors (-1: not counted)
        const QString rif = "Scheda RIF codice: 150101 progressivo: 1 modulo ";
        const QString imb = "Scheda IMB codice rifiuto: 150101 modulo ";
        const QString raee = "Scheda CR-RAEE categoria: 1 codice rifiuto: 200123 modulo ";
        const QString vfu = "Scheda AUT codice rifiuto: 160104 modulo ";
        auto scritto = [](const QString &titolo, const QString &valore, const QString &campo, const QString &motivo) {
            return QStringList{titolo, QStringLiteral("il valore %1 del campo \"%2\" non può essere scritto nel file di esportazione:")
                                           .arg(valore, campo),
                               motivo + QLatin1Char('.')};
        };
        const QString risposta = QStringLiteral("il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo tornerebbe "
                                                "con il valore 1");
        const QString urbana = QStringLiteral("Rifiuti di origine urbana"), pile = QStringLiteral("Pile e accumulatori portatili");
        for (const int x : {9, 2, 6, 10, -1}) {
            QTest::newRow(qPrintable(QStringLiteral("RIF DR urban origin %1").arg(x)))
                << "ModRif" << "drItalia" << QStringLiteral("discDep = %1").arg(x) << QString()
                << scritto(rif + "DR n. 1", QString::number(x), urbana, risposta) << 1;
            QTest::newRow(qPrintable(QStringLiteral("RIF DR portable batteries %1").arg(x)))
                << "ModRif" << "drEstero" << QStringLiteral("disc191 = %1").arg(x) << QString()
                << scritto(rif + "DR n. 2", QString::number(x), pile, risposta) << 1;
        }
        QTest::newRow("RIF TE urban origin 9") << "ModRif" << "te" << "discDep = 9" << QString()
                                               << scritto(rif + "TE n. 1", "9", urbana, risposta) << 1;
        QTest::newRow("RIF DR answers 1") << "ModRif" << "drItalia" << "discDep = 1, disc191 = 1" << QString() << QStringList{} << 0;
        QTest::newRow("RIF DR answers empty") << "ModRif" << "drItalia" << "discDep = NULL, disc191 = NULL" << QString() << QStringList{}
                                              << 0;
        // A landfill class without its quantity: the window's own error, and the file's.
        const QString classe = QStringLiteral("il file riporta la classificazione solo accanto a una quantità in discarica: senza, vi "
                                              "scrive 0, che l'importazione rilegge al posto della classificazione");
        const QString discarica = QStringLiteral("Smaltimento: Classificazione della discarica (D.Lgs. 36/2003)");
        const QString discarica191 = QStringLiteral("Smaltimento art. 191: Classificazione della discarica (D.Lgs. 36/2003)");
        QTest::newRow("RIF MG class 7 without quantity") << "ModRif" << "mg" << "discDep = 7" << QString()
                                                         << scritto(rif + "MG n. 1", "7", discarica, classe) << 2;
        QTest::newRow("IMB MG art. 191 class 8, quantity 0") << "ModImb" << "mgImb" << "disc191 = 8, qta191 = 0" << QString()
                                                             << scritto(imb + "MG-IMB n. 1", "8", discarica191, classe) << 2;
        QTest::newRow("RAEE MG class 6, quantity empty") << "ModRaee" << "mgRaee" << "discDep = 6, qtaDep = NULL" << QString()
                                                         << scritto(raee + "MG-RAEE n. 1", "6", discarica, classe) << 2;
        QTest::newRow("VFU MG class 7 without quantity") << "ModVfu" << "mgVfu" << "discDep = 7" << QString()
                                                         << scritto(vfu + "MG-VEIC n. 1", "7", discarica, classe) << 2;
        // A landfill in the year asks the SA-AUT sheet for its class: an error of another kind.
        QTest::newRow("VFU MG class 7 with its quantity") << "ModVfu" << "mgVfu" << "discDep = 7, qtaDep = 10000, umiDep = 2" << QString()
                                                          << QStringList{} << -1;
        // An operation row of quantity 0: the module's rows as the file gives them back.
        const QString zero = QStringLiteral("il file riporta un'operazione solo con una quantità maggiore di zero: una riga di quantità "
                                            "zero vi lascia vuoto il suo campo, e l'importazione non la restituisce");
        QTest::newRow("IMB DR row of 0") << "ModImb" << "drImb" << QString() << "RecModImb|mbID|1|R3|0"
                                         << scritto(imb + "DR-IMB n. 1 operazione R3", "0,000", "Quantità", zero) << 1;
        QTest::newRow("RAEE DR row of none") << "ModRaee" << "drRaee" << QString() << "RecModRaee|msrID|2|D9|NULL"
                                             << scritto(raee + "DR-RAEE n. 1 operazione D9", "(vuoto)", "Quantità", zero) << 1;
        QTest::newRow("VFU DR row of 0") << "ModVfu" << "drVfu" << QString() << "RecModVfu|mvID|1|R4|0"
                                         << scritto(vfu + "DR-VEIC n. 1 operazione R4", "0,000", "Quantità", zero) << 1;
        QTest::newRow("VFU DR row of 1 kg") << "ModVfu" << "drVfu" << QString() << "RecModVfu|mvID|1|R4|10000" << QStringList{} << 0;
        QTest::newRow("RIF MG row of 0 beside a stock") << "ModRif" << "mg" << QString() << "RecRif|mrID|2|D10|0"
                                                        << scritto(rif + "MG n. 1 operazione D10", "0,000", "Quantità", zero) << 1;
        // An MG module whose only row is 0: the window's own error too.
        QTest::newRow("IMB MG whose only row is 0") << "ModImb" << "mgImb" << "qtaMod = 0" << "RecModImb|mbID|1|R13|0"
                                                    << scritto(imb + "MG-IMB n. 1 operazione R13", "0,000", "Quantità", zero) << 2;
        // The year of the declaration.
        const QString anno = QStringLiteral("il file vi scrive l'anno delle dichiarazioni di questo programma, 2025, che l'importazione "
                                            "rilegge al posto ");
        QTest::newRow("year 2024") << "SezAnag" << "sa" << "saAnno = 2024" << QString()
                                   << scritto("Scheda SA1", "2024", "Anno di dichiarazione", anno + "di questo") << 1;
        QTest::newRow("year empty") << "SezAnag" << "sa" << "saAnno = NULL" << QString()
                                    << scritto("Scheda SA1", "(vuoto)", "Anno di dichiarazione", anno + "del valore vuoto") << 1;
    }
    void rilettiAltrimenti()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, riga);
        QFETCH(QString, assegna);
        QFETCH(QString, operazione);
        QFETCH(QStringList, attese);
        QFETCH(int, errori);
        vt::Db db(path);
        qint64 buona = 0;
        const QHash<QString, qint64> righe = conUnaBuona(db, &buona);
        QVERIFY(righe.contains(riga));
        if (!assegna.isEmpty())
            QVERIFY2(db.cn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabella, assegna, chiave(tabella)), {righe[riga]}),
                     qPrintable(db.cn.lastError().message));
        if (!operazione.isEmpty()) {
            const QStringList o = operazione.split(u'|');
            QVERIFY2(db.cn.exec(QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice, qta, umi) VALUES (?, %3, '%4', %5, 1)")
                                    .arg(o[0], o[1], o[2], o[3], o[4]),
                                {righe[riga]}),
                     qPrintable(db.cn.lastError().message));
        }
        ParametriVerifica p = tutte();
        p.aggiorna = true;
        const QStringList f = vt::findingsOf(vt::run(path, p).lines(), "ROSSI SPA");
        if (errori >= 0) QVERIFY2(f.count(errore) == errori, qPrintable(f.join('\n')));
        if (attese.isEmpty()) {
            QVERIFY2(!f.join('\n').contains(QStringLiteral("non può essere scritto nel file di esportazione")), qPrintable(f.join('\n')));
            if (errori == 0) QCOMPARE(marcate(db), (QList<qint64>{righe["sa"], buona}));
            return;
        }
        QStringList blocco{errore, "---------> " + attese.first()};
        for (const QString &l : attese.mid(1)) blocco << "           " + l;
        blocco << vuota;
        QVERIFY2(contiene(f, blocco), qPrintable(f.join('\n')));
        QCOMPARE(marcate(db), QList<qint64>{buona});
    }

    // A sheet with code grids that holds one code twice in a section: an error of its
    // declaration, as the grids refuse it; the same code in another section, or the
    // metal packaging code of aluminium beside one of steel, is no repeat.
    void codiceDueVolte_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("riga");       // the fixture's row copied
        QTest::addColumn<QString>("cambia");     // the SET on the copy ("" none)
        QTest::addColumn<QString>("titolo");     // "" when no error
        QTest::newRow("RecImb 150101 twice") << "RecImb" << "rigaImb" << "" << "Scheda IMB codice rifiuto: 150101";
        QTest::newRow("RecRaee 200123 twice") << "RecRaee" << "rigaRaee" << "" << "Scheda CR-RAEE categoria: 1 codice rifiuto: 200123";
        QTest::newRow("RecVfu 160104 twice") << "RecVfu" << "rigaVfu" << "" << "Scheda AUT codice rifiuto: 160104";
        QTest::newRow("RecImb 150101 with a blank after it") << "RecImb" << "rigaImb" << "rifCod = '150101 '"
                                                           << "Scheda IMB codice rifiuto: 150101 ";
        QTest::newRow("RecImb 150101 in another section") << "RecImb" << "rigaImb" << "Posizione = 3" << "";
        QTest::newRow("RecVfu 160104 in another section") << "RecVfu" << "rigaVfu" << "Posizione = 2" << "";
        QTest::newRow("RecImb 150104 of aluminium and of steel")
            << "RecImb" << "rigaImb" << "rifCod = '150104', Posizione = 3, allAcc = -1" << "";
    }
    void codiceDueVolte()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, riga);
        QFETCH(QString, cambia);
        QFETCH(QString, titolo);
        vt::Db db(path);
        const QHash<QString, qint64> righe = dichiarazioneCompleta(db);
        const QString k = chiave(tabella);
        if (riga == "rigaImb" && cambia.contains("150104")) {
            // Its steel twin first.
            QVERIFY(db.cn.exec(QStringLiteral("INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) "
                                              "SELECT siID, '150104', 3, 0, qta, umi FROM RecImb WHERE riID = ?"),
                               {righe[riga]}));
        }
        QVERIFY(db.cn.exec(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM %1 WHERE %2 = ?").arg(tabella, k), {righe[riga]}));
        QVERIFY(db.cn.exec(QStringLiteral("UPDATE copia SET %1 = NULL").arg(k)));
        if (!cambia.isEmpty()) QVERIFY(db.cn.exec(QStringLiteral("UPDATE copia SET ") + cambia));
        QVERIFY(db.cn.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM copia").arg(tabella)));
        const Dichiarazione d = vt::leggi(db.cn, righe["sa"]);
        if (titolo.isEmpty()) {
            QVERIFY(d.rifiutati.isEmpty());
            return;
        }
        QCOMPARE(d.rifiutati.size(), 1);
        QCOMPARE(d.rifiutati.first().dove, titolo);
        QCOMPARE(d.rifiutati.first().righe,
                 (QStringList{QStringLiteral("il codice \"%1\" del campo \"Codice rifiuto\" è indicato più volte nella stessa sezione della scheda:")
                                  .arg(titolo.section(QLatin1Char(' '), -1).isEmpty() ? QStringLiteral("150101") : titolo.section(QLatin1Char(' '), -1)),
                              QStringLiteral("un codice rifiuto va indicato una volta sola in ogni sezione.")}));
        ParametriVerifica p = tutte();
        p.aggiorna = true;
        const QStringList f = vt::findingsOf(vt::run(path, p).lines(), "ROSSI SPA");
        QVERIFY2(contiene(f, {errore, "---------> " + titolo}), qPrintable(f.join('\n')));
        QVERIFY(marcate(db).isEmpty());
    }

    // An MG module whose only quantity is in an operation row: the windows store it.
    void gestioneConOperazioni()
    {
        vt::Db db(path);
        const QHash<QString, qint64> righe = dichiarazioneCompleta(db);
        for (const char *t : {"ModRif", "ModImb", "ModRaee", "ModVfu"}) {
            const QString nome = t == QByteArray("ModRif") ? "mg" : t == QByteArray("ModImb") ? "mgImb" : t == QByteArray("ModRaee") ? "mgRaee" : "mgVfu";
            QVERIFY(db.cn.exec(QStringLiteral("UPDATE %1 SET qtaMod = 0 WHERE %2 = ?").arg(QLatin1String(t), chiave(QLatin1String(t))), {righe[nome]}));
        }
        QCOMPARE(vt::leggi(db.cn, righe["sa"]).rifiutati.size(), 4);
        db.recRif(righe["mg"], 1, "R13", 1);
        db.recModImb(righe["mgImb"], 1, "R13", 1);
        db.recModRaee(righe["mgRaee"], 2, "D15", 1);
        db.recModVfu(righe["mgVfu"], 1, "R13", 1);
        const Dichiarazione d = vt::leggi(db.cn, righe["sa"]);
        QStringList trovati;
        for (const ValoreRifiutato &v : d.rifiutati) trovati << v.dove;
        QVERIFY2(d.rifiutati.isEmpty(), qPrintable(trovati.join('\n')));
    }

    // The test of what fits, at its edges: exactly, never by rounding.
    void misure()
    {
        using tracciato::numeroScrivibile, tracciato::quantitaScrivibile;
        QVERIFY(quantitaScrivibile(Currency::fromRaw(99999999990)));       // 9,999,999.999
        QVERIFY(!quantitaScrivibile(Currency::fromRaw(99999999994)));      // 9,999,999.9994: finer than the file
        QVERIFY(!quantitaScrivibile(Currency::fromRaw(99999999995)));
        QVERIFY(!quantitaScrivibile(Currency::fromInt(10000000)));
        QVERIFY(!quantitaScrivibile(Currency::fromRaw(-10)));              // -0.001
        QVERIFY(!quantitaScrivibile(Currency::fromRaw(-4)));               // -0.0004: never rounded to zero
        QVERIFY(quantitaScrivibile(Currency::fromRaw(0)));
        QVERIFY(numeroScrivibile(Currency::fromInt(99999), 5));
        QVERIFY(!numeroScrivibile(Currency::fromInt(100000), 5));
        QVERIFY(!numeroScrivibile(Currency::fromRaw(999995000), 5));       // 99,999.5: no whole number
        QVERIFY(!numeroScrivibile(Currency::fromRaw(5000), 5));            // 0.5
        QVERIFY(!numeroScrivibile(Currency::fromInt(-1), 9));
    }
};

QTEST_MAIN(TestEsportabile)
#include "tst_esportabile.moc"
