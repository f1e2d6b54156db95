// The checks of a declaration, through rows written into a fixture database and the
// interactive run: RIF sheets and modules, INT, SA-AUT, SA-RIC, MAT and the materials
// cross warnings; the urban recycling codes.
#include <QtTest>
#include <QBuffer>
#include "cp1252.h"
#include "verificaControlli.h"
#include "verificaTest.h"

using namespace verifica;

using Righe = QList<QPair<QString, double>>;
using Colonne = QList<QPair<QString, Value>>;

using vt::attenzione, vt::errore, vt::contiene, vt::tutte;

namespace {
// Counts whole-line matches, so a message fragment gives 0. The cast to int lets QCOMPARE compare
// it with the int expectations, since it needs the same type on both sides.
int quante(const QStringList &l, const QString &riga) { return int(l.count(riga)); }
} // namespace

// Most tests write rows through vt::Db into the database at path, run the verification on it and
// compare lines of the resulting report. urbanCodes and crossWarnings call the functions under
// test directly instead. Expected lines carry the report's own indentation of eleven spaces,
// because QStringList::contains compares entire lines; where only a fragment is known, the tests
// search the joined text.
class TestControlli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Shared by every test that uses a database. init() assigns it, so it must not be read before
    // that.
    QString path;
    // Runs the whole verification on the current database and keeps the lines of ROSSI SPA only. A
    // test that gives the declarant another name has to call vt::findingsOf itself, as
    // municipalReminder does. It can be called again after adding rows, which urbanRecycling and
    // sectionSlots rely on.
    QStringList findings(const ParametriVerifica &p = tutte())
    {
        const vt::Esito e = vt::run(path, p);
        return vt::findingsOf(e.lines(), QStringLiteral("ROSSI SPA"));
    }
private slots:
    // Qt Test calls this before each test function and before each data row. The tests count on
    // getting a database without rows from earlier ones: emptySheetOnlyS1, for instance, compares
    // the complete list of findings.
    void init() { path = vt::makeDb(dir.path()); }

    // S3: the 5 % tolerance on the quantity received, taken on the sheet's value.
    void rifReceivedAgainstRT_data()
    {
        // Each element becomes one RT module in kilograms; the sheet itself declares 100 t.
        QTest::addColumn<QList<double>>("rt");
        QTest::addColumn<bool>("s3");
        // 50,000 + 44,999 = 94,999 kg, one kilogram below the lower limit of 100,000 - 5,000.
        // Using two modules also proves that they are added up.
        QTest::newRow("94 999 kg") << QList<double>{50000, 44999} << true;
        // The limit itself is accepted. This row also shows which value the 5 % is taken on: on
        // the RT sum it would be 4,750 kg, and the difference of 5,000 kg would raise the error.
        QTest::newRow("95 000 kg") << QList<double>{95000} << false;
        QTest::newRow("104 999 kg") << QList<double>{104999} << false;
        QTest::newRow("105 000 kg") << QList<double>{100000, 5000} << false;
        // The mirror case: 5 % of the RT sum would be 5,250.05 kg and would hide this difference
        // of 5,001 kg, while 5 % of the sheet's 100,000 kg does not.
        QTest::newRow("105 001 kg") << QList<double>{105001} << true;
    }
    void rifReceivedAgainstRT()
    {
        QFETCH(QList<double>, rt);
        QFETCH(bool, s3);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // Unit 2 is tonnes and unit 1 kilograms, so the sheet and its modules are deliberately in
        // different units and the check has to convert before comparing.
        const qint64 rif = db.rif(sa, "170504", {{"qtaTerzi", vt::q(100)}, {"umiTerzi", 2}});
        for (double x : rt) db.modRif(rif, 1, {{"qtaMod", vt::q(x)}, {"umiMod", 1}});
        const QStringList f = findings();
        // Comparing the result of the search with s3 lets one statement cover both the rows that
        // expect the error and those that expect silence.
        QCOMPARE(contiene(f, {errore, "---------> Scheda RIF codice: 170504 progressivo: 1",
                              "           La quantità ricevuta da terzi dev'essere uguale",
                              "           alla somma delle quantità indicate nei moduli RT."}),
                 s3);
        // The literal totals fit only the first data row, the one with two modules and an error,
        // hence the double condition.
        if (s3 && rt.size() == 2)
            QVERIFY(f.contains("           Ricevuta da terzi: 100.000 Kg - Somma RT: 94.999 Kg"));
    }

    // A sheet with nothing: S1 and nothing else of the sheet.
    void emptySheetOnlyS1()
    {
        vt::Db db(path);
        db.rif(db.dichiarazione(), "170504");
        // Equality with the full list, not a search, is what makes any additional finding fail the
        // test. The last line of blanks closes the finding and belongs to the expected text.
        QCOMPARE(findings(), (QStringList{errore, "---------> Scheda RIF codice: 170504 progressivo: 1",
                                          "           Dev'essere indicata almeno una tra le attività di origine del rifiuto",
                                          "           oppure trasporto effettuato in proprio oppure rifiuto conferito a terzi",
                                          "           oppure operazioni di recupero o smaltimento svolte nella UL",
                                          "           oppure deve essere compilato un modulo MG.", "           "}));
    }

    // S11: origin below destination gets the long heading and "<"; above, the standard one and ">".
    void originAgainstDestination_data()
    {
        QTest::addColumn<double>("origine");
        QTest::addColumn<double>("destinazione");
        // Doubles as the expectation: an empty sign means that no finding on origin and
        // destination may appear.
        QTest::addColumn<QString>("segno");
        QTest::newRow("1000 < 1200") << 1000.0 << 1200.0 << "<";
        QTest::newRow("1200 > 1000") << 1200.0 << 1000.0 << ">";
        // The difference of 40 is 4 % of 1000 and must be tolerated. The row does not pin the
        // exact limit, only that a gap this small stays silent while 200 does not.
        QTest::newRow("1000 ~ 1040") << 1000.0 << 1040.0 << "";
    }
    void originAgainstDestination()
    {
        QFETCH(double, origine);
        QFETCH(double, destinazione);
        QFETCH(QString, segno);
        vt::Db db(path);
        // The produced quantity is the only origin and the delivered one the only destination, so
        // the two parameters meet directly in the rule.
        const qint64 rif = db.rif(db.dichiarazione(), "170504", {{"qtaProd", vt::q(origine)}, {"qtaCons", vt::q(destinazione)}});
        // Module type 2 is DR. It repeats the delivered quantity so that the sheet and its module
        // agree and the only imbalance is the one under test.
        db.modRif(rif, 2, {{"qtaMod", vt::q(destinazione)}});
        const QStringList f = findings();
        // These lines are the same for both directions apart from the sign; what changes is the
        // heading put in front of them.
        const QStringList corpo = {"---------> Scheda RIF codice: 170504 progressivo: 1",
                                   "           La quantità in origine è " + segno + " della quantità in destinazione/gestione.",
                                   "           Origine = rifiuto prodotto nell'unità locale + ricevuto da terzi + prodotto fuori dall'unità locale.",
                                   "           Destinazione/gestione = Rifiuto consegnato a terzi + giacenza complessiva presso il produttore",
                                   "             + qta avviata a recupero + qta avviata a smaltimento + giacenza complessiva modulo MG.",
                                   "           "};
        if (segno.isEmpty()) {
            QVERIFY(!f.join("\n").contains("La quantità in origine"));
        } else if (segno == "<") {
            // When origin is the smaller side this text takes the place of the standard heading,
            // because earlier stocks can explain the gap. With 1000 against 1200 the block starts
            // here and goes on with corpo.
            QStringList atteso = {"ATTENZIONE il messaggio non è significativo nei casi in cui sono presenti giacenze pregresse",
                                  "           oppure per i soggetti che effettuano solo attività di stoccaggio.",
                                  "           Diversamente, il dato va verificato al fine di essere sicuri della sua correttezza:"};
            QVERIFY2(contiene(f, atteso + corpo), qPrintable(f.join("\n")));
        } else {
            QVERIFY2(contiene(f, QStringList{attenzione} + corpo), qPrintable(f.join("\n")));
        }
    }

    // S24 raises the municipal flag that SA-AUT S4 turns into an error with the address.
    void municipalReminder_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<double>("prodotto");
        QTest::addColumn<bool>("atteso");
        // Mixed case here and capitals in the 50 t row: the name has to be recognised whatever its
        // case.
        QTest::newRow("Comune di X") << "Comune di X" << 60.0 << true;
        QTest::newRow("unione") << "Unione dei comuni della valle" << 60.0 << true;
        // "DI" is glued to the following letter, so this is not the wording "comune di" and must
        // not match, even though the quantity is high enough.
        QTest::newRow("COMUNE DIX") << "COMUNE DIX" << 60.0 << false;
        // This name would match, so the silence comes from the quantity alone: 60 t raises the
        // reminder and exactly 50 t does not.
        QTest::newRow("50 t exactly") << "COMUNE DI Y" << 50.0 << false;
    }
    void municipalReminder()
    {
        QFETCH(QString, nome);
        QFETCH(double, prodotto);
        QFETCH(bool, atteso);
        vt::Db db(path);
        // The ragSoc column overrides the name in the first argument, and the report is then
        // filtered by nome. The quantities are in tonnes, with produced and delivered equal so
        // that the sheet balances.
        const qint64 rif = db.rif(db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", {{"ragSoc", nome}}), "200301",
                                  {{"qtaProd", vt::q(prodotto)}, {"umiProd", 2}, {"qtaCons", vt::q(prodotto)}, {"umiCons", 2}});
        db.modRif(rif, 2, {{"qtaMod", vt::q(prodotto)}, {"umiMod", 2}});
        // The address passed to tutte() is the one the message must print back, which shows that
        // it comes from the parameters and not from a fixed text.
        const vt::Esito e = vt::run(path, tutte("https://comuni.example.it"));
        const QStringList f = vt::findingsOf(e.lines(), nome);
        const QStringList blocco = {errore, "---------> Scheda SA1",
                                    "           Si ricorda che la compilazione della dichiarazione relativa alla raccolta dei rifiuti urbani",
                                    "           va effettuata obbligatoriamente per via telematica tramite il sito https://comuni.example.it",
                                    "           "};
        QCOMPARE(contiene(f, blocco), atteso);
        // The run holds a single declaration, so the count of wrong ones is 1 or 0. In the silent
        // rows the 0 also excludes errors from the other rules.
        QCOMPARE(e.r.contatori.errate, atteso ? 1 : 0);
    }

    // MG1 on a landfill quantity with the wrong plant type; MG18 once for a repeated type;
    // a plant type outside the list is neither counted nor a crash.
    void managementModules()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // The 10 t sent for disposal equal the 5 t + 5 t of landfill in the two modules below.
        const qint64 rif = db.rif(sa, "170504", {{"qtaSmalt", vt::q(10)}, {"umiSmalt", 2}});
        // On an MG module, type 4, the Privati column holds the plant type, whereas on an RT
        // module it is a flag. The same type 27 is used twice on purpose: each module breaks MG1
        // and together they trigger MG18.
        db.modRif(rif, 4, {{"Privati", 27}, {"qtaDep", vt::q(5)}, {"umiDep", 2}});
        db.modRif(rif, 4, {{"Privati", 27}, {"qtaDep", vt::q(5)}, {"umiDep", 2}});
        const QStringList f = findings();
        QVERIFY2(contiene(f, {attenzione, "---------> Scheda RIF codice: 170504 progressivo: 1 modulo MG n. 1",
                              "           E' stata indicata un'attività di deposito in discarica, ma è stata scelta",
                              "           una tipologia di impianto diversa da \"Discarica\"", "           "}),
                 qPrintable(f.join("\n")));
        // MG1 is judged module by module, so the second one gets its own heading with its own
        // ordinal.
        QVERIFY(f.contains("---------> Scheda RIF codice: 170504 progressivo: 1 modulo MG n. 2"));
        // The repetition is a matter of the sheet, not of each module: two modules of type 27 give
        // one line, and its heading below carries no module number.
        QCOMPARE(quante(f, "           Sono state compilate più schede MG con la stessa tipologia impianto."), 1);
        QVERIFY(contiene(f, {attenzione, "---------> Scheda RIF codice: 170504 progressivo: 1",
                             "           Sono state compilate più schede MG con la stessa tipologia impianto."}));
    }

    void plantTypeOutsideTheList()
    {
        vt::Db db(path);
        const qint64 rif = db.rif(db.dichiarazione(), "170504", {{"qtaRec", vt::q(10)}});
        for (int i = 0; i < 2; ++i) {
            // Both modules get the same unknown type; if 99 were counted, this pair would raise
            // the warning on repeated types.
            const qint64 mg = db.modRif(rif, 4, {{"Privati", 99}});
            db.recRif(mg, 1, "R4", 5);
        }
        const vt::Esito e = vt::run(path, tutte());
        // Reaching Completata shows that the run went through to its end with the unknown type.
        // Without this check, an interrupted run could satisfy the negative test that follows.
        QCOMPARE(e.r.esito, EsitoVerifica::Completata);
        QVERIFY(!e.lines().join("\n").contains("Sono state compilate più schede MG"));
    }

    // The rules of one MG module: its rows, the plant type, the fixed warnings.
    void managementRows_data()
    {
        QTest::addColumn<int>("impianto");
        QTest::addColumn<Righe>("righe");
        QTest::addColumn<double>("qtaDep");
        // presenti and assenti hold message lines without their indentation. Findings named in
        // neither list are ignored, so a row states only what matters for its case.
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QStringList>("assenti");
        const QString mg1 = "E' stata indicata un'attività di deposito in discarica, ma è stata scelta";
        const QString mg2 = "E' stata scelta una tipologia di impianto \"Discarica\", ma non è presente la quantità di";
        const QString mg5 = "E' stata indicata un'attività da R2 a R9, ma è stata scelta una tipologia di impianto";
        const QString mg6 = "E' stata indicata un'attività R13, ma è stata scelta una tipologia di impianto";
        const QString mg7 = "Nella scheda MG non è stata valorizzata la tipologia impianto.";
        const QString mg8 = "E' stata indicata come unica attività R10 ed è presente la tipologia impianto nel modulo MG.";
        const QString mg11 = "La quantità in R13 è uguale alla somma delle quantità da R1 a R12:";
        const QString mg12 = "La quantità in D15 è uguale alla somma delle quantità da D1 a D14:";
        const QString mg14 = "E' stata scelta una tipologia di impianto \"Coinceneritore\",";
        QTest::newRow("landfill 21") << 21 << Righe{} << 5.0 << QStringList{} << QStringList{mg1, mg2};
        // D1 among the rows does not stand in for the landfill quantity: qtaDep is 0, so a
        // landfill plant still gets the warning.
        QTest::newRow("21 no landfill") << 21 << Righe{{"D1", 10}} << 0.0 << QStringList{mg2} << QStringList{mg1};
        // With R10 as the only activity, plant type 0 is the accepted choice, so not even the
        // warning about the empty type appears. The next row shows the opposite: R10 alone with a
        // plant type is what gets reported.
        QTest::newRow("only R10 plant 0") << 0 << Righe{{"R10", 100}} << 0.0 << QStringList{} << QStringList{mg7, mg8};
        QTest::newRow("only R10 plant 27") << 27 << Righe{{"R10", 100}} << 0.0 << QStringList{mg8} << QStringList{mg5};
        // 40 kg in R13 against 40 kg in R4 is reported as equal. Next to another recovery
        // activity, plant 27 does not raise the R13 warning.
        QTest::newRow("R13 = R4") << 27 << Righe{{"R13", 40}, {"R4", 40}} << 0.0 << QStringList{mg11} << QStringList{mg6};
        // With R13 alone the sum of the other activities is zero, so there is nothing to compare
        // it with; plant 31 is accepted for R13.
        QTest::newRow("R13 alone 31") << 31 << Righe{{"R13", 40}} << 0.0 << QStringList{} << QStringList{mg6, mg11};
        // Type 0 with R13 alone is reported through the R13 warning, and the general one about the
        // empty type must not be added.
        QTest::newRow("R13 alone 0") << 0 << Righe{{"R13", 40}} << 0.0 << QStringList{mg6} << QStringList{mg7};
        // The landfill quantity counts among the disposal activities and is in tonnes, while the
        // rows are in kilograms: 10 kg of D2 + 0.020 t, that is 20 kg, make the 30 kg of D15.
        QTest::newRow("D15 = D2 + landfill") << 30 << Righe{{"D15", 30}, {"D2", 10}} << 0.020 << QStringList{mg12} << QStringList{};
        // An R1 row of zero kilograms does not keep the plant 25 warning away.
        QTest::newRow("R1 zero kg") << 25 << Righe{{"R1", 0}, {"R4", 5}} << 0.0 << QStringList{mg14} << QStringList{};
    }
    void managementRows()
    {
        QFETCH(int, impianto);
        QFETCH(Righe, righe);
        QFETCH(double, qtaDep);
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, assenti);
        vt::Db db(path);
        const qint64 rif = db.rif(db.dichiarazione(), "170504", {{"qtaRec", vt::q(1)}, {"umiRec", 2}});
        const qint64 mg = db.modRif(rif, 4, {{"Privati", impianto}, {"qtaDep", vt::q(qtaDep)}, {"umiDep", 2}});
        // Recovery codes go into section 1 and disposal codes into section 2, chosen by the first
        // letter.
        for (const auto &[cod, x] : righe) db.recRif(mg, cod.startsWith('R') ? 1 : 2, cod, x);
        const QStringList f = findings();
        for (const QString &p : presenti) QVERIFY2(f.contains("           " + p), qPrintable(p + "\n" + f.join("\n")));
        for (const QString &a : assenti) QVERIFY2(!f.contains("           " + a), qPrintable(a + "\n" + f.join("\n")));
    }

    // RT ordinals count every RT module, examined or not.
    void receivedModuleOrdinals()
    {
        vt::Db db(path);
        // The 40 received equal the four modules of 10, so the sheet and its RT modules agree.
        const qint64 rif = db.rif(db.dichiarazione(), "170504", {{"qtaTerzi", vt::q(40)}});
        // On an RT module, Privati -1 marks waste from private persons; province and municipality
        // at 0 are what makes the origin incomplete.
        db.modRif(rif, 1, {{"Privati", -1}, {"prvIstat", 0}, {"comIstat", 0}, {"qtaMod", vt::q(10)}});
        db.modRif(rif, 1, {{"Privati", -1}, {"prvIstat", 0}, {"comIstat", 0}, {"qtaMod", vt::q(10)}});
        db.modRif(rif, 1, {{"qtaMod", vt::q(10)}}); // from Italy: counted, not examined
        // A foreign origin, with country 250 and no province or municipality, together with a
        // treatment quantity: the two facts the last error is about.
        db.modRif(rif, 1, {{"prvIstat", 0}, {"comIstat", 0}, {"nazID", 250}, {"qtaMod", vt::q(10)}, {"qtaSmalt", vt::q(10)}});
        const QStringList f = findings();
        QStringList titoli;
        // The ordinal is whatever follows the last space of the heading, so "... modulo RT n. 4"
        // gives "4".
        for (const QString &l : f)
            if (l.contains(" modulo RT n. ")) titoli << l.mid(l.lastIndexOf(' ') + 1);
        // The gap is the point: if only examined modules were counted, the fourth would appear as
        // 3. It also proves that the third has no finding and that each of the others has one
        // heading.
        QCOMPARE(titoli, (QStringList{"1", "2", "4"}));
        QVERIFY(contiene(f, {errore, "---------> Scheda RIF codice: 170504 progressivo: 1 modulo RT n. 1",
                             "           Nel modulo RT è stato indicato che i rifiuti provengono da Provati,",
                             "           ma non sono stati specificati correttamente Provincia e Comune di provenienza.", "           "}));
        QVERIFY(contiene(f, {errore, "---------> Scheda RIF codice: 170504 progressivo: 1 modulo RT n. 4",
                             "           E' stata indicata la provenienza estera del rifiuto e il tipo di trattamento nel modulo RT,"}));
    }

    // DR abroad: the comparison line; the typographic apostrophe of DR2 on disk.
    void deliveredAbroad()
    {
        vt::Db db(path);
        const qint64 rif = db.rif(db.dichiarazione(), "170504", {{"qtaProd", vt::q(2000)}, {"qtaCons", vt::q(2000)}});
        // Abroad, with no treatment quantities at all, which gives the expected comparison of 1 t
        // with 0 t.
        db.modRif(rif, 2, {{"prvIstat", 0}, {"comIstat", 0}, {"qtaMod", vt::q(1000)}});
        // This one balances, 600 + 400 = 1000, and still must have a heading of its own, because
        // the reminder on deliveries abroad does not depend on the sum.
        db.modRif(rif, 2, {{"prvIstat", 0}, {"comIstat", 0}, {"qtaMod", vt::q(1000)}, {"qtaInc", vt::q(600)}, {"qtaDisc", vt::q(400)}});
        const vt::Esito e = vt::run(path, tutte());
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        // The comparison here is printed in tonnes, 1000 kg becoming 1 t. A finding with a
        // comparison line ends with an empty line instead of the usual line of blanks.
        QVERIFY2(contiene(f, {errore, "---------> Scheda RIF codice: 170504 progressivo: 1 modulo DR n. 1",
                              "           La quantità conferita all'estero nell'anno dev'essere uguale alla somma",
                              "           delle quantità relative alle attività svolte a destinazione.",
                              "           Conferita: 1 t - Qta attività svolta a destinazione: 0 t", ""}),
                 qPrintable(f.join("\n")));
        QVERIFY(f.contains("---------> Scheda RIF codice: 170504 progressivo: 1 modulo DR n. 2"));
        // Checked on the raw bytes, since the encoding itself is under test: 0x92 is the
        // typographic apostrophe and 0xE0 the "à" of code page 1252. The literal is split because
        // the "e" of "estero" would otherwise be read as a further hexadecimal digit.
        QVERIFY(e.report.contains("           Si rammenta che laddove il rifiuto conferito all\x92" "estero sia destinato a diverse attivit\xE0\r\n"));
    }

    // INT: one error for either side, three totals on its comparison line.
    void intermediation_data()
    {
        QTest::addColumn<double>("uo");
        QTest::addColumn<double>("ud");
        QTest::addColumn<bool>("atteso");
        // UO matches the 10 t of the sheet exactly, so UD alone, 6 % above, has to be enough for
        // the error.
        QTest::newRow("UD 6 %") << 10.0 << 10.6 << true;
        // The two sides are 1 t apart, but each is only 0.5 t from the sheet's 10 t. The row would
        // fail if UO and UD were compared with each other.
        QTest::newRow("5 % each side") << 9.5 << 10.5 << false;
        QTest::newRow("equal") << 10.0 << 10.0 << false;
    }
    void intermediation()
    {
        QFETCH(double, uo);
        QFETCH(double, ud);
        QFETCH(bool, atteso);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 in = db.intSheet(sa, "170504", 10, 2);
        db.modInt(in, 1, uo, 2);
        // Type 1 is UO and type 2 is UD. The UD quantity is written in kilograms, 10.6 t becoming
        // 10,600, so the totals are right only if units are converted.
        db.modInt(in, 2, ud * 1000, 1);
        const QStringList f = findings();
        const QStringList blocco = {errore, "---------> Scheda INT codice: 170504 progressivo: 1",
                                    "           La quantità complessivamente intermediata deve essere uguale",
                                    "           alla somma delle quantità riportate nei moduli UO e",
                                    "           alla somma delle quantità riportate nei moduli UD.",
                                    "           q.ta commerc.: 10.000 Kg - Somma UO: 10.000 Kg - Somma UD: 10.600 Kg", ""};
        QCOMPARE(contiene(f, blocco), atteso);
        // The block above contains the totals of the first row, so its absence says little in the
        // other rows; this makes sure that no INT finding of any kind is there.
        if (!atteso) QVERIFY(!f.join("\n").contains("Scheda INT"));
    }

    // SA-AUT: S8 without sheets; A7; the expiry date against the reference year; A18's apostrophe.
    void authorisationWithoutSheet()
    {
        vt::Db db(path);
        const qint64 rif = db.rif(db.dichiarazione(), "170504", {{"qtaRec", vt::q(10)}});
        const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
        db.recRif(mg, 1, "R4", 10);
        const QStringList f = findings();
        QVERIFY(contiene(f, {errore, "---------> Scheda SA1",
                             "           Non è stata valorizzata alcuna scheda SA-AUT ed è stato compilato il modulo MG.", "           "}));
        // Without any SA-AUT sheet there must be just the error on its absence, not also the text
        // about the operations of the modules.
        QVERIFY(!f.join("\n").contains("Nei moduli di gestione compilati"));
    }

    void authorisationSheets_data()
    {
        // Columns that replace those of an otherwise complete SA-AUT sheet, so each row spoils one
        // aspect at a time. The first row, with no replacement, proves that the base sheet raises
        // none of these messages.
        QTest::addColumn<Colonne>("colonne");
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QStringList>("assenti");
        const QString a3 = "Nella scheda SA-AUT la data di scadenza è antecedente all'anno di riferimento.";
        const QString a4 = "Nella scheda SA-AUT la data di rilascio è successiva all'anno di riferimento.";
        const QString a7 = "Nella scheda SA-AUT sono state indicate tutte le operazioni di recupero e di smaltimento autorizzate.";
        const QString a9 = "art. 184-ter del D.lgs. 152/2006 ma non è stato selezionato nessuno dei tipi di";
        const QString a10 = "art. 184-ter del D.lgs. 152/2006 ma non è stata indicata alcuna attività di recupero.";
        const QString a18 = "Nella scheda SA-AUT è stata indicata l’attività R1 o D10 tra le operazioni autorizzate,";
        const QString a20 = "Nella scheda SA-AUT è stata indicata l’attività D1 o D5 o D12 tra le operazioni";
        QTest::newRow("complete") << Colonne{} << QStringList{} << QStringList{a3, a4, a7, a9, a10, a18, a20};
        // The operations are a string of flags read by position, the first character standing for
        // R1 or D1. Ticking everything therefore also triggers the warnings on R1 or D10 and on
        // D1, D5 or D12.
        QTest::newRow("all ticked") << Colonne{{"suRecupero", "1111111111111"}, {"suSmaltimento", "111111111111111"}}
                                    << QStringList{a7, a18, a20} << QStringList{};
        // The reference year is 2025: expiring on the last day of 2024 is too early, while the
        // first day of 2025 is accepted. The release date is tested from the other side, with the
        // first day of 2026.
        QTest::newRow("expired 31/12/2024") << Colonne{{"suDataScad", QDate(2024, 12, 31)}} << QStringList{a3} << QStringList{};
        QTest::newRow("expiry 01/01/2025") << Colonne{{"suDataScad", QDate(2025, 1, 1)}} << QStringList{} << QStringList{a3};
        QTest::newRow("released 01/01/2026") << Colonne{{"suDataRil", QDate(2026, 1, 1)}} << QStringList{a4} << QStringList{};
        // A string shorter than the list of operations is valid: "1" means R1 and nothing after
        // it.
        QTest::newRow("R1 without plant") << Colonne{{"suRecupero", "1"}} << QStringList{a18} << QStringList{};
        QTest::newRow("EoW kind 3") << Colonne{{"suEoW", -1}} << QStringList{a9} << QStringList{a10};
        // Here recovery is empty, and a disposal operation keeps the sheet from having no
        // operations at all. The message on recovery must come instead of the one on the
        // end-of-waste kind, not together with it.
        QTest::newRow("EoW no recovery") << Colonne{{"suEoW", -1}, {"suRecupero", Value()}, {"suSmaltimento", "1"}}
                                         << QStringList{a10} << QStringList{a9};
    }
    void authorisationSheets()
    {
        QFETCH(Colonne, colonne);
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, assenti);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}});
        db.saAutCompleta(sa, colonne);
        const vt::Esito e = vt::run(path, tutte());
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        for (const QString &p : presenti) {
            QVERIFY2(f.contains("           " + p), qPrintable(p + "\n" + f.join("\n")));
            const int i = int(f.indexOf("           " + p));
            // Looks only at the lines before the message, so the heading naming the sheet must
            // come first; finding it further down would not do.
            QVERIFY(f.mid(0, i).contains("---------> Scheda SA-AUT n. 1 Estremi: AUT-1"));
        }
        for (const QString &a : assenti) QVERIFY2(!f.contains("           " + a), qPrintable(a + "\n" + f.join("\n")));
        // The report is compared as bytes because the apostrophe of this message is the
        // typographic one, unlike the plain one used in most of the texts.
        if (presenti.contains("Nella scheda SA-AUT è stata indicata l’attività R1 o D10 tra le operazioni autorizzate,"))
            QVERIFY(e.report.contains("l\x92" "attivit\xE0 R1 o D10"));
    }

    // SA-RIC: R3 and R4 first, then R5 and R6 per sheet.
    void recyclingSheet()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}});
        // No column is given, so the sheet has neither an operation nor a section of origin, and
        // both checks on the single sheet fire.
        db.sezRic(sa);
        const QStringList f = findings();
        QVERIFY(contiene(f, {errore, "---------> Scheda SA-RIC",
                             "           E' stata compilata la scheda SA-RIC e non è presente nessuna scheda SA-AUT",
                             "           contenente almento una tra le attività di recupero R3, R4, R5, R9, R12, R13.", "           "}));
        QVERIFY(f.contains("           E' stata compilata la scheda SA-RIC e non è presente nessun modulo MG"));
        // Two findings in one block: the operation is expected before the origin, each repeating
        // the heading with the progressive number that the first two findings lack.
        QVERIFY(contiene(f, {errore, "---------> Scheda SA-RIC Progr.: 1",
                             "           Nella scheda SA-RIC deve essere indicata obbligatoriamente",
                             "           almeno un'operazione di recupero.", "           ", errore,
                             "---------> Scheda SA-RIC Progr.: 1",
                             "           Nella scheda SA-RIC deve essere compilata obbligatoriamente",
                             "           almeno una delle due sezioni di provenienza del rifiuto.", "           "}));
    }

    // An MG module doing R3 on an urban code: R2 without SA-RIC; with SA-RIC and an
    // SA-AUT authorising R3, none of R1 to R4.
    void urbanRecycling()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 rif = db.rif(sa, "150101", {{"qtaRec", vt::q(10)}});
        const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
        db.recRif(mg, 1, "R3", 10);
        QStringList f = findings();
        QVERIFY(f.contains("           Qualora il CER sia di origine urbana occorre compilare anche la scheda Riciclaggio."));
        // The third position stands for R3, the operation carried out by the MG module. The rows
        // are added to the same database, so the second run sees the earlier sheet completed
        // rather than a new one.
        db.saAutCompleta(sa, {{"suRecupero", "001"}});
        // The R3 flag gives the sheet its recovery operation and the quantity fills one of its
        // sections of origin.
        db.sezRic(sa, {{"scR3", -1}, {"scRuQta01", vt::q(10)}});
        f = findings();
        QVERIFY2(!f.join("\n").contains("SA-RIC"), qPrintable(f.join("\n")));
    }

    void urbanCodes_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("atteso");
        QTest::newRow("200101 R3") << "200101" << "R3" << true;
        // The same code is accepted with R3 and refused with R1: the answer depends on the pair,
        // not on the code alone.
        QTest::newRow("200101 R1") << "200101" << "R1" << false;
        QTest::newRow("200301 R4") << "200301" << "R4" << false;
        QTest::newRow("150106 R13") << "150106" << "R13" << true;
        QTest::newRow("150106 R10") << "150106" << "R10" << false;
        // The operation is matched exactly as written, so a caller must pass it in capitals.
        QTest::newRow("lower case op") << "200101" << "r3" << false;
    }
    void urbanCodes()
    {
        QFETCH(QString, codice);
        QFETCH(QString, op);
        QFETCH(bool, atteso);
        QCOMPARE(codiceUrbanoAmmesso(codice, op), atteso);
        // Pins the size of the table: adding or removing an urban code means changing this number
        // too.
        QCOMPARE(codiciUrbani().size(), 31);
    }

    // MAT with only "Altro" and no RIF recovery of matter: M1 and M2.
    void materialsSheet()
    {
        vt::Db db(path);
        // Column 24 is the item "Altro". Filling only that one, with no RIF sheet, breaks both
        // rules at once.
        db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", {{"msQta24", vt::q(5)}});
        const QStringList f = findings();
        QVERIFY(contiene(f, {errore, "---------> Scheda MAT",
                             "           E' stata compilata la scheda MAT, ma non è presente nessun modulo MG con attività",
                             "           di recupero: si ricorda che la scheda MAT può essere compilata solo da soggetti",
                             "           che svolgono attività di recupero di rifiuti.", "           ", attenzione,
                             "---------> Scheda MAT", "           Nella scheda MAT è stata indicata solo la voce Altro:",
                             "           verificare la presenza di un materiale più appropriato.", "           "}));
    }

    void materialsWithRecoveryOfMatter()
    {
        vt::Db db(path);
        // Item 11 next to item 24 ends the "only Altro" case, and the R4 row below provides the
        // recovery activity. With both conditions met, no heading of the MAT sheet may remain.
        const qint64 sa = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", {{"msQta24", vt::q(5)}, {"msQta11", vt::q(1)}});
        const qint64 rif = db.rif(sa, "170504", {{"qtaRec", vt::q(10)}});
        const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
        db.recRif(mg, 1, "R4", 10);
        const QStringList f = findings();
        QVERIFY(!f.contains("---------> Scheda MAT"));
    }

    // The packaging, vehicle and RAEE sections count as sections: no D2, and what the
    // SA-AUT checks read of them.
    void sectionSlots_data()
    {
        QTest::addColumn<QString>("tabella");
        // Selects the kind of sheet within a table, for RAEE 1 being TRA and 2 CR. The IMB branch
        // does not use it.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("IMB") << "SezImb" << 0 << "";
        QTest::newRow("AUT") << "SezVfu" << 1 << "           E' stata compilata la Comunicazione VFU, ma nella scheda SA-AUT";
        QTest::newRow("TRA") << "SezRaee" << 1 << "           E' stata compilata la scheda TRA-RAEE ma nella scheda SA-AUT";
        QTest::newRow("CR") << "SezRaee" << 2 << "";
    }
    void sectionSlots()
    {
        QFETCH(QString, tabella);
        QFETCH(int, tipo);
        QFETCH(QString, atteso);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // The IMB and RAEE sheets hold a stock (and the TRA sheet a produced row, the CR sheet,
        // whose rows have one section, a row received from private persons), so that their
        // own rules stay silent.
        if (tabella == "SezImb") db.insert(tabella, {{"saID", sa}, {"qtaGiac", vt::q(1)}});
        else if (tabella == "SezVfu") db.insert(tabella, {{"saID", sa}, {"vfuTipo", tipo}});
        else {
            const qint64 sr = db.insert(tabella, {{"saID", sa}, {"srTipo", tipo}, {"srRAEE", 21}, {"qtaGiac", vt::q(1)}});
            // The last argument but one of the choice is the section: 3 for the produced row of
            // TRA, 1 for the received row of CR, which then needs the module from private persons
            // added below.
            db.recRaee(sr, "200123", tipo == 1 ? 3 : 1, 1);
            if (tipo != 1) db.modRaee(sr, "200123", 1, {{"Privati", -1}, {"qtaMod", vt::q(1)}, {"umiMod", 1}});
        }
        const QStringList f = findings();
        QVERIFY(!f.contains("           La dichiarazione contiene solo la sezione anagrafica."));
        // With no expected message the whole list must be empty, which is why the inserted rows
        // have to satisfy the rules of their own sheets.
        if (atteso.isEmpty()) QVERIFY2(f.isEmpty(), qPrintable(f.join("\n")));
        else QVERIFY(contiene(f, {attenzione, "---------> Scheda SA1", atteso}));
        // An SA-AUT sheet ticking the plant silences it, and A11/A12 see the section.
        db.saAutCompleta(sa, {{"suVFU", -1}, {"suRAEE", -1}});
        const QStringList g = findings();
        QVERIFY(!g.contains("---------> Scheda SA1"));
        // With both plants ticked, the warning turns round: it is due wherever the matching
        // section is not there, so in every row except the VFU one.
        QCOMPARE(g.contains("           Nella scheda SA-AUT è stato indicato un impianto di gestione di VFU"), tabella != "SezVfu");
        // Only the TRA kind counts as the section matching a RAEE plant. The CR sheet is in the
        // same table and still leaves the warning on.
        QCOMPARE(g.contains("           Nella scheda SA-AUT è stato indicato un impianto di gestione di RAEE"),
                 !(tabella == "SezRaee" && tipo == 1));
    }

    // The cross warnings, from the arrays: at most once each, the right pairs only.
    void crossWarnings_data()
    {
        // The numbers in the three lists are item positions starting from 1, and x1 and x2 are how
        // many times the TRA and IMB warnings are expected.
        QTest::addColumn<QList<int>>("mat");
        QTest::addColumn<QList<int>>("tra");
        QTest::addColumn<QList<int>>("imb");
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::newRow("rubber") << QList<int>{16} << QList<int>{6} << QList<int>{} << 1 << 0;
        QTest::newRow("PFU rubber") << QList<int>{23} << QList<int>{6} << QList<int>{} << 0 << 0;
        QTest::newRow("wood") << QList<int>{13} << QList<int>{} << QList<int>{6} << 0 << 1;
        QTest::newRow("copper never IMB") << QList<int>{10} << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6, 7} << 0 << 0;
        // Four materials against four items on each side give several matching pairs, yet each
        // warning may appear only once.
        QTest::newRow("many pairs once") << QList<int>{7, 8, 9, 12} << QList<int>{1, 2, 3, 5} << QList<int>{1, 2, 3, 5} << 1 << 1;
        QTest::newRow("altro not compared") << QList<int>{24} << QList<int>{7} << QList<int>{7} << 0 << 0;
    }
    void crossWarnings()
    {
        QFETCH(QList<int>, mat);
        QFETCH(QList<int>, tra);
        QFETCH(QList<int>, imb);
        QFETCH(int, x1);
        QFETCH(int, x2);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        // The report is written into a memory buffer, so the rule is tested without a database and
        // without the rest of the run.
        RapportoVerifica r(&buf);
        Dichiarazione d;
        d.saID = 1;
        r.iniziaDichiarazione(d);
        ContestoVerifica c(r);
        // Items start from 1 and the arrays from 0, hence i - 1. The amounts only need to be above
        // zero for the item to count as present.
        for (int i : mat) c.matQta[size_t(i - 1)] = ::Currency::fromInt(1);
        for (int i : tra) c.traQta[size_t(i - 1)] = ::Currency::fromInt(1);
        for (int i : imb) c.imbQta[size_t(i - 1)] = ::Currency::fromInt(2);
        controllaIncroci(c);
        // Must come before the bytes are read, so that everything the report has received is in b.
        r.svuota();
        const QStringList l = fromCp1252(b).split("\r\n");
        QCOMPARE(quante(l, "---------> Scheda MAT e riquadro materiali secondari in scheda TRA-RAEE"), x1);
        QCOMPARE(quante(l, "---------> Scheda MAT e riquadro materiali secondari in scheda IMB"), x2);
        // Severity is a level and not a sum: when both warnings are raised it is still 1.
        QCOMPARE(r.gravita(), x1 + x2 > 0 ? 1 : 0);
    }
};

// Supplies main() and runs the private slots. The moc output is included after it because the
// Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestControlli)
#include "tst_controlli.moc"
