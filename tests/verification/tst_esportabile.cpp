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
        const Colonne estero = {{"Privati", 0}, {"prvIstat", 0}, {"discDep", 0}, {"qtaMod", vt::q(5)}};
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
            db.modImb(si, "150101", 1, {{"prvIstat", 0}, {"discDep", 0}, {"mbFlag", 1}, {"qtaMod", vt::q(5)}});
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
