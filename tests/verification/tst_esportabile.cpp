// What the verification passes, the export can write: the treatment type of a foreign
// RT module is asked only when the list of treatment types offers one (the same rule as
// the module windows), and every stored value that its field of the declaration file
// cannot hold (a number, a quantity, a place, a code) is an error of its own
// declaration, which then is not marked while the others are.
#include <QtTest>
#include "lookups.h"
#include "tracciato.h"
#include "verificaTest.h"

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

    // ROSSI SPA with a registered office, postcodes and every kind of module that stores
    // a place, each row by a name: the registry row "sa"; on the waste sheet RT from an
    // Italian firm and from private persons, DR to Italy and abroad, a carrier, RE; UO and
    // UD on the intermediation sheet; RT and DR of the packaging sheet; RT from a firm and
    // from private persons and DR of a RAEE sheet; RT and DR of a vehicle sheet. No error.
    static QHash<QString, qint64> dichiarazioneCompleta(vt::Db &db)
    {
        QHash<QString, qint64> id;
        const Colonne ditta = {{"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}, {"via", "VIA APPIA"}, {"cap", "00118"}};
        auto con = [](Colonne c, const Colonne &altre) { return c << altre; };
        const qint64 sa = id["sa"] = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", {{"cap", "00118"}, {"slCap", "00118"}});
        const qint64 rif = db.rif(sa, "150101", {{"qtaTerzi", vt::q(20)}, {"qtaCons", vt::q(25)}, {"qtaFuori", vt::q(5)}});
        id["rtItalia"] = db.modRif(rif, 1, con(ditta, {{"qtaMod", vt::q(10)}}));
        id["rtPrivati"] = db.modRif(rif, 1, {{"Privati", -1}, {"prvIstat", 58}, {"comIstat", 1}, {"ragSoc", "AFFILE (RM)"}, {"qtaMod", vt::q(10)}});
        id["drItalia"] = db.modRif(rif, 2, con(ditta, {{"qtaMod", vt::q(15)}}));
        id["drEstero"] = db.modRif(rif, 2, {{"ragSoc", "DUPONT SA"}, {"prvIstat", 0}, {"comIstat", 0}, {"nazID", 250},
                                            {"qtaMod", vt::q(10)}, {"qtaDep", vt::q(10)}});
        id["te"] = db.modRif(rif, 3, {{"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}});
        id["re"] = db.modRif(rif, 5, {{"Privati", 2}, {"qtaMod", vt::q(5)}});
        const qint64 in = db.intSheet(sa, "150101", 10);
        id["uo"] = db.modInt(in, 1, 10);
        id["ud"] = db.modInt(in, 2, 10);
        const qint64 si = db.imb(sa, {{"qtaTerzi", vt::q(10)}});
        db.recImb(si, "150101", 1, 10);
        id["rtImb"] = db.modImb(si, "150101", 1, con(ditta, {{"mbFlag", 1}, {"qtaMod", vt::q(10)}}));
        id["drImb"] = db.modImb(si, "150101", 2, con(ditta, {{"qtaMod", vt::q(10)}}));
        const qint64 sr = db.raee(sa, 2, 21);
        db.recRaee(sr, "200123", 1, 20);
        id["rtRaee"] = db.modRaee(sr, "200123", 1, con(ditta, {{"Privati", 0}, {"qtaMod", vt::q(10)}}));
        id["privatiRaee"] = db.modRaee(sr, "200123", 1, {{"Privati", -1}, {"prvIstat", 0}, {"comIstat", 0}, {"qtaMod", vt::q(10)}});
        id["drRaee"] = db.modRaee(sr, "200123", 2, con(ditta, {{"qtaMod", vt::q(20)}}));
        const qint64 v = db.vfu(sa, 1, {{"qtaPre80", vt::q(10)}, {"umiPre80", 1}});
        db.recVfu(v, "160104", 1, 10);
        id["rtVfu"] = db.modVfu(v, "160104", 1, con(ditta, {{"Privati", 0}, {"qtaMod", vt::q(10)}}));
        id["drVfu"] = db.modVfu(v, "160104", 2, con(ditta, {{"qtaMod", vt::q(10)}}));
        return id;
    }

private slots:
    void init() { path = vt::makeDb(dir.path()); }

    void regolaTrattamento()
    {
        QVERIFY(!trattamentoRichiesto(0));
        QVERIFY(!trattamentoRichiesto(1));   // only "none": nothing to choose
        QVERIFY(trattamentoRichiesto(2));
    }

    // A foreign RT module without a treatment type in each family: an error when the
    // list offers types (the fixture's three rows), nothing with the shipped list (its
    // "none" row alone).
    void trattamento_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("soloNessuno");
        QTest::addColumn<QString>("titolo");
        const QString veic = "Scheda AUT codice rifiuto: 160104 modulo RT-VEIC n. 1";
        const QString raee = "Scheda CR-RAEE categoria: 1 codice rifiuto: 200123 modulo RT-RAEE n. 1";
        const QString imb = "Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1";
        QTest::newRow("RT-VEIC, list of types") << "veicoli" << false << veic;
        QTest::newRow("RT-VEIC, none only") << "veicoli" << true << veic;
        QTest::newRow("RT-RAEE, list of types") << "raee" << false << raee;
        QTest::newRow("RT-RAEE, none only") << "raee" << true << raee;
        QTest::newRow("RT-IMB, list of types") << "imballaggi" << false << imb;
        QTest::newRow("RT-IMB, none only") << "imballaggi" << true << imb;
    }
    void trattamento()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, soloNessuno);
        QFETCH(QString, titolo);
        vt::Db db(path);
        if (soloNessuno) QVERIFY(db.cn.exec(QStringLiteral("DELETE FROM Codici WHERE codType = 91 AND codNumb > 1")));
        const Colonne estero = {{"Privati", 0}, {"prvIstat", 0}, {"nazID", 250}, {"discDep", 0}, {"qtaMod", vt::q(5)}};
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
            db.modImb(si, "150101", 1, {{"prvIstat", 0}, {"nazID", 250}, {"discDep", 0}, {"mbFlag", 1}, {"qtaMod", vt::q(5)}});
        }
        const QStringList f = vt::findingsOf(vt::run(path, tutte()).lines(), "ROSSI SPA");
        QCOMPARE(titoli(f).contains(titolo), !soloNessuno);
        bool messaggio = false;
        for (const QString &l : f) messaggio = messaggio || l.contains("alcun tipo di trattamento");
        QCOMPARE(messaggio, !soloNessuno);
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
    }
    void regoleFinestre()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, assegna);
        QFETCH(QString, riga);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        const QHash<QString, qint64> righe = dichiarazioneCompleta(db);
        const qint64 buona = db.dichiarazione("BIANCHI SRL", "01234567897");
        db.modRif(db.rif(buona, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        ParametriVerifica p = tutte();
        p.aggiorna = true;
        auto errori = [](const QStringList &f) { return f.count(errore); };

        const QStringList prima = vt::findingsOf(vt::run(path, p).lines(), "ROSSI SPA");
        QVERIFY2(errori(prima) == 0, qPrintable(prima.join('\n')));
        QCOMPARE(marcate(db), (QList<qint64>{righe["sa"], buona}));

        static const QHash<QString, QString> chiavi = {{"SezAnag", "saID"}, {"ModRif", "mrID"}, {"ModInt", "miID"},
                                                       {"ModImb", "mbID"},  {"ModRaee", "msrID"}, {"ModVfu", "mvID"}};
        QVERIFY(righe.contains(riga));
        QVERIFY2(db.cn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabella, assegna, chiavi[tabella]), {righe[riga]}),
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
        QCOMPARE(errori(dopo), 1);
        QVERIFY2(contiene(dopo, blocco), qPrintable(dopo.join('\n')));
        QCOMPARE(marcate(db), QList<qint64>{buona});
    }

    // The test of what fits, at its edges.
    void misure()
    {
        using tracciato::numeroScrivibile, tracciato::quantitaScrivibile;
        QVERIFY(quantitaScrivibile(Currency::fromRaw(99999999994)));       // 9,999,999.9994 rounds to 9,999,999.999
        QVERIFY(!quantitaScrivibile(Currency::fromRaw(99999999995)));      // 9,999,999.9995 rounds to 10,000,000
        QVERIFY(!quantitaScrivibile(Currency::fromInt(10000000)));
        QVERIFY(!quantitaScrivibile(Currency::fromRaw(-10)));              // -0.001
        QVERIFY(quantitaScrivibile(Currency::fromRaw(-4)));                // -0.0004 rounds to zero
        QVERIFY(numeroScrivibile(Currency::fromInt(99999), 5));
        QVERIFY(!numeroScrivibile(Currency::fromInt(100000), 5));
        QVERIFY(!numeroScrivibile(Currency::fromRaw(999995000), 5));       // 99,999.5 rounds to 100,000
        QVERIFY(!numeroScrivibile(Currency::fromInt(-1), 9));
    }
};

QTEST_MAIN(TestEsportabile)
#include "tst_esportabile.moc"
