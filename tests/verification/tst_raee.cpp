// The checks of the RAEE sheets TRA and CR: per code (received against RT-RAEE, origin,
// management), their modules (foreign origin, DR destinations, MG warnings and flags),
// the sheet (origin and destination, delivered against DR-RAEE, materials box) and the
// codes present in both kinds, through rows written into a fixture database.
#include <QtTest>
#include "cp1252.h"
#include "verificaTest.h"

using namespace verifica;
using Colonne = QList<QPair<QString, Value>>;
using Operazioni = QList<QPair<QString, double>>;   // operation code, kg

using vt::attenzione, vt::errore, vt::vuota, vt::contiene, vt::titoli, vt::tutte;

// Exercises the RAEE checks from two sides. Most tests write sheets, code rows and modules through
// vt::Db, run the whole check with findings() and compare the lines reported for one declaration.
// The tests that must see flags, totals or the return value read the declaration with vt::leggi
// and call controllaRaee directly with the context of a vt::Chiamata. Rows must be written before
// either step, since both work on what the database holds at that moment. In the fixtures unit 2
// means tonnes, and quantities without a unit are kilograms.
class TestRaee : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Set by init() and used both by the vt::Db that writes the rows and by the run that reads
    // them, so the two always work on the same database.
    QString path;
    // Runs the complete check again on each call and keeps only the lines of ROSSI SPA. Findings
    // of other checks, such as the SA-AUT reminder, are therefore in the list too, and a test that
    // compares the whole list must allow for them.
    QStringList findings()
    {
        return vt::findingsOf(vt::run(path, tutte()).lines(), QStringLiteral("ROSSI SPA"));
    }
private slots:
    // Qt calls this before each test function and again before each data row, so path is assigned
    // anew before a row writes its sheets.
    void init() { path = vt::makeDb(dir.path()); }

    // C1: received (positions 1 and 2) against the RT-RAEE modules, 5 % on the sheet's value.
    void receivedAgainstRT_data()
    {
        // One RT-RAEE module is written per element, so a list of two proves that the modules are
        // summed.
        QTest::addColumn<QList<double>>("rt");   // kg
        QTest::addColumn<QString>("confronto");  // "" no C1
        // 50,000 + 44,999 = 94,999 kg is 5,001 kg short of the 100,000 received, one kilogram
        // beyond the 5,000 allowed.
        QTest::newRow("94 999 kg") << QList<double>{50000, 44999} << "           Ricevuta da terzi: 100.000 Kg - Somma RT-RAEE: 94.999 Kg";
        // A difference of exactly 5 % is still accepted. The base matters: 5 % of the RT sum would
        // be only 4,750 kg and would report this row.
        QTest::newRow("95 000 kg") << QList<double>{95000} << "";
        QTest::newRow("104 999 kg") << QList<double>{104999} << "";
        QTest::newRow("105 000 kg") << QList<double>{105000} << "";
        // The first value above the upper limit. Here too the base decides: 5 % of 105,001 would
        // be 5,250 kg and would let the difference of 5,001 pass.
        QTest::newRow("105 001 kg") << QList<double>{105001} << "           Ricevuta da terzi: 100.000 Kg - Somma RT-RAEE: 105.001 Kg";
        // With whole tonnes on both sides the comparison is printed in t. In the rows with an odd
        // kilogram both sides are printed in Kg, even the round 100 t.
        QTest::newRow("200 t") << QList<double>{200000} << "           Ricevuta da terzi: 100 t - Somma RT-RAEE: 200 t";
    }
    void receivedAgainstRT()
    {
        QFETCH(QList<double>, rt);
        QFETCH(QString, confronto);
        vt::Db db(path);
        // The 100 t delivered on the sheet match the DR-RAEE module below, so the comparison of
        // sheet and modules adds no finding.
        const qint64 sr = db.raee(db.dichiarazione(), 1, 21, {{"srQta", vt::q(100)}, {"srUmi", 2}});
        // The received total mixes positions and units on purpose: 60 t at position 1 plus 40,000
        // kg at position 2 make 100,000 kg.
        db.recRaee(sr, "160214", 1, 60, 2);
        db.recRaee(sr, "160214", 2, 40000, 1);
        for (double x : rt) db.modRaee(sr, "160214", 1, {{"qtaMod", vt::q(x)}});
        const qint64 dr = db.modRaee(sr, "160214", 2, {{"qtaMod", vt::q(100)}, {"umiMod", 2}});
        // The module's 100 t are fully covered by this destination row, otherwise M2 would add a
        // title and the exact check on titles below would fail.
        db.recModRaee(dr, 1, "R4", 100, 2);
        const QStringList f = findings();
        const QStringList c1 = {errore, "---------> Scheda TRA-RAEE categoria: 1 codice rifiuto: 160214",
                                "           La quantità ricevuta da terzi dev'essere uguale",
                                "           alla somma delle quantità indicate nei moduli RT-RAEE."};
        // An empty text means no C1. Checking the titles as well as the missing line proves that
        // nothing else was reported, so the fixture is consistent in every other respect.
        if (confronto.isEmpty()) {
            QVERIFY2(!f.contains("           alla somma delle quantità indicate nei moduli RT-RAEE."), qPrintable(f.join("\n")));
            // Only the SA-AUT reminder of a TRA sheet.
            QCOMPARE(titoli(f), QStringList{"Scheda SA1"});
        } else {
            QVERIFY2(contiene(f, c1 + QStringList{confronto, ""}), qPrintable(f.join("\n")));
        }
    }

    // C5 only on TRA sheets; C2 .. C4 for a code without origin, in this order.
    void codeRules_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("c5");
        QTest::newRow("TRA") << 1 << true;
        QTest::newRow("CR") << 2 << false;
    }
    void codeRules()
    {
        QFETCH(int, tipo);
        QFETCH(bool, c5);
        vt::Db db(path);
        // Category 22 is printed as 2. The 2 t delivered equal the single DR-RAEE module written
        // for 160216.
        const qint64 sr = db.raee(db.dichiarazione(), tipo, 22, {{"srQta", vt::q(2)}, {"srUmi", 2}});
        // 200123 has 1 t received and a matching RT-RAEE module, but neither MG nor DR, which is
        // exactly the case for C5.
        db.recRaee(sr, "200123", 1, 1, 2);
        db.modRaee(sr, "200123", 1, {{"qtaMod", vt::q(1)}, {"umiMod", 2}});
        // 160216: no row, but carried, delivered and managed.
        db.modRaee(sr, "160216", 3, {});
        // Module and destination row both hold 2 t, so M2 stays silent and does not come between
        // the expected warnings.
        const qint64 dr = db.modRaee(sr, "160216", 2, {{"qtaMod", vt::q(2)}, {"umiMod", 2}});
        db.recModRaee(dr, 2, "D1", 2, 2);
        // The module itself has no quantities; the 5 kg of its R3 row alone make the management of
        // the code different from zero.
        const qint64 mg = db.modRaee(sr, "160216", 4, {});
        db.recModRaee(mg, 1, "R3", 5);
        const QStringList f = findings();
        const QString cat = (tipo == 1 ? QStringLiteral("TRA") : QStringLiteral("CR")) + "-RAEE categoria: 2 codice rifiuto: ";
        const QStringList c5b = {errore, "---------> Scheda " + cat + "200123",
                                 "           La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione",
                                 "           (modulo MG-RAEE) e la quantità consegnata a terzi è ZERO (modulo DR-RAEE).", vuota};
        // Compares presence with the expected flag, so the CR row fails if C5 ever appears there,
        // just as the TRA row fails if it is missing.
        QCOMPARE(contiene(f, c5b), c5);
        QVERIFY2(contiene(f, {attenzione, "---------> Scheda " + cat + "160216",
                              "           la somma delle quantità in origine (ricevuto + prodotto) è ZERO",
                              "           e sono presenti moduli TE-RAEE.", vuota, attenzione, "---------> Scheda " + cat + "160216",
                              "           la somma delle quantità in origine (ricevuto + prodotto) è ZERO",
                              "           mentre la quantità conferita è DIVERSA DA ZERO.", vuota, attenzione,
                              "---------> Scheda " + cat + "160216", "           la quantità in origine (ricevuto + prodotto) è ZERO",
                              "           mentre la somma delle attività di recupero o smaltimento",
                              "           svolte nell'unità locale è DIVERSA DA ZERO.", vuota}),
                 qPrintable(f.join("\n")));
        // Codes in ascending order: 160216 before 200123.
        QVERIFY(f.indexOf("---------> Scheda " + cat + "160216") < (c5 ? f.indexOf("---------> Scheda " + cat + "200123") : f.size()));
    }

    // C5 silenced by any management of the code.
    void managedCode_data()
    {
        // An empty list writes no module at all, whereas a list with a zero quantity writes a
        // module that holds nothing. Both must leave C5 in place.
        QTest::addColumn<Colonne>("mg");       // an MG module of the code; empty list: none
        // The negative value stands for no module, because 0 is itself a case: a DR-RAEE module
        // that delivers nothing.
        QTest::addColumn<double>("dr");        // a DR module of this many kg; < 0 none
        QTest::addColumn<bool>("c5");
        QTest::newRow("nothing") << Colonne{} << -1.0 << true;
        QTest::newRow("a DR module of 1 t") << Colonne{} << 1000.0 << false;
        QTest::newRow("a DR module of 0 kg") << Colonne{} << 0.0 << true;
        // 1 kg against 1 t received is enough: C5 asks whether anything was managed, not whether
        // the amounts agree.
        QTest::newRow("MG stock to recovery") << Colonne{{"qtaMod", vt::q(1)}} << -1.0 << false;
        QTest::newRow("MG stock to disposal") << Colonne{{"qtaSmalt", vt::q(1)}} << -1.0 << false;
        QTest::newRow("MG landfill") << Colonne{{"qta191", vt::q(1)}} << -1.0 << false;
        QTest::newRow("MG empty") << Colonne{{"qtaMod", vt::q(0)}} << -1.0 << true;
    }
    void managedCode()
    {
        QFETCH(Colonne, mg);
        QFETCH(double, dr);
        QFETCH(bool, c5);
        vt::Db db(path);
        // The sheet is of kind TRA because C5 is not raised on CR sheets. Other findings may
        // appear, so only the last line of the C5 text is looked for.
        const qint64 sr = db.raee(db.dichiarazione(), 1, 21);
        db.recRaee(sr, "200123", 1, 1, 2);
        db.modRaee(sr, "200123", 1, {{"qtaMod", vt::q(1)}, {"umiMod", 2}});
        if (!mg.isEmpty()) db.modRaee(sr, "200123", 4, mg);
        if (dr >= 0) db.modRaee(sr, "200123", 2, {{"qtaMod", vt::q(dr)}});
        QCOMPARE(findings().contains("           (modulo MG-RAEE) e la quantità consegnata a terzi è ZERO (modulo DR-RAEE)."), c5);
    }

    // Category 14 is titled PF; an empty sheet gives S1.
    void categoryTitles_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("titolo");
        // 14 is the exception in the titles. The other categories used here print as the stored
        // number less 20, so 26 becomes 6.
        QTest::newRow("TRA 14") << 1 << 14 << "Scheda TRA-RAEE categoria: PF";
        QTest::newRow("TRA 26") << 1 << 26 << "Scheda TRA-RAEE categoria: 6";
        QTest::newRow("CR 21") << 2 << 21 << "Scheda CR-RAEE categoria: 1";
        // A kind other than 1 is not dropped: this sheet is checked and titled as CR.
        QTest::newRow("kind 3 as CR") << 3 << 23 << "Scheda CR-RAEE categoria: 3";
    }
    void categoryTitles()
    {
        QFETCH(int, tipo);
        QFETCH(int, categoria);
        QFETCH(QString, titolo);
        vt::Db db(path);
        // No rows, modules or quantities are written, so origin, destination and management are
        // all zero and S1 gives a finding whose title can be read.
        db.raee(db.dichiarazione(), tipo, categoria);
        QVERIFY(contiene(findings(), {errore, "---------> " + titolo,
                                      "           La somma delle quantità in origine, destinazione e dei moduli MG-RAEE è ZERO.", vuota}));
    }

    // M1: a foreign RT module without treatment type, whatever the sheet kind.
    void foreignModule_data()
    {
        // The first row holds the combination that raises M1, with all three columns at 0; each
        // later row changes one column and must silence it.
        QTest::addColumn<Colonne>("modulo");
        QTest::addColumn<bool>("m1");
        QTest::newRow("company from abroad") << Colonne{{"Privati", 0}, {"prvIstat", 0}, {"discDep", 0}} << true;
        QTest::newRow("distributors") << Colonne{{"Privati", 2}, {"prvIstat", 0}, {"discDep", 0}} << false;
        QTest::newRow("private persons") << Colonne{{"Privati", -1}, {"prvIstat", 0}, {"discDep", 0}} << false;
        QTest::newRow("treated") << Colonne{{"Privati", 0}, {"prvIstat", 0}, {"discDep", 4}} << false;
        QTest::newRow("Italian") << Colonne{{"Privati", 0}, {"prvIstat", 58}, {"discDep", 0}} << false;
        // A database null is not the same as 0. Reading the empty field as 0 would make this row
        // and the next one report M1.
        QTest::newRow("empty treatment") << Colonne{{"Privati", 0}, {"prvIstat", 0}, {"discDep", Value()}} << false;
        QTest::newRow("empty kind") << Colonne{{"Privati", Value()}, {"prvIstat", 0}, {"discDep", 0}} << false;
    }
    void foreignModule()
    {
        QFETCH(Colonne, modulo);
        QFETCH(bool, m1);
        vt::Db db(path);
        const qint64 sr = db.raee(db.dichiarazione(), 2, 21);
        // The 10 kg received equal the two RT-RAEE modules of 5 kg each, so C1 does not interfere.
        db.recRaee(sr, "200123", 1, 10);
        db.modRaee(sr, "200123", 1, {{"qtaMod", vt::q(5)}});            // n. 1, Italian
        // The quantity is appended to the fetched copy of the columns. As the second RT module of
        // the code it must be titled n. 2, which shows that the number follows the module and not
        // the count of findings.
        db.modRaee(sr, "200123", 1, modulo << qMakePair(QStringLiteral("qtaMod"), vt::q(5)));  // n. 2
        // The result is kept whole because the test needs both the decoded lines and the raw bytes
        // of the report.
        const vt::Esito e = vt::run(path, tutte());
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        QCOMPARE(contiene(f, {errore, "---------> Scheda CR-RAEE categoria: 1 codice rifiuto: 200123 modulo RT-RAEE n. 2",
                              "           E’ stata indicata la provenienza estera del rifiuto e non è stato specificato",
                              "           alcun tipo di trattamento nel modulo RT-RAEE.", vuota}),
                 m1);
        // Checks the encoding on the bytes themselves: in Windows-1252 the curly apostrophe is
        // 0x92 and è is 0xE8, and lines end in CR LF. A report in UTF-8 would fail here even if
        // its decoded lines looked right.
        QCOMPARE(e.report.contains("           E\x92 stata indicata la provenienza estera del rifiuto e non \xe8 stato specificato\r\n"), m1);
    }

    // M2: a DR module against its rows, any position; ordinals per code.
    void deliveryRows()
    {
        // The modules of the two codes are inserted alternately, so a number counted over the
        // whole sheet instead of per code would give wrong titles.
        vt::Db db(path);
        const qint64 sr = db.raee(db.dichiarazione(), 1, 21, {{"srQta", vt::q(4)}, {"srUmi", 2}});
        db.recRaee(sr, "160214", 1, 2, 2);
        db.recRaee(sr, "200123", 1, 2, 2);
        db.modRaee(sr, "160214", 1, {{"qtaMod", vt::q(2)}, {"umiMod", 2}});
        db.modRaee(sr, "200123", 1, {{"qtaMod", vt::q(2)}, {"umiMod", 2}});
        // 200123 n. 1: 1 t against 940 kg (6 %); 160214 n. 1: 1 t against 1 000 kg.
        const qint64 a = db.modRaee(sr, "200123", 2, {{"qtaMod", vt::q(1)}, {"umiMod", 2}});
        // 500 kg at position 1 and 440 kg at position 2 make 940 kg, 60 kg less than the module's
        // 1 t.
        db.recModRaee(a, 1, "R4", 500);
        db.recModRaee(a, 2, "D1", 440);
        const qint64 b = db.modRaee(sr, "160214", 2, {{"qtaMod", vt::q(1)}, {"umiMod", 2}});
        db.recModRaee(b, 1, "R4", 400);
        // 0.6 t must be converted before it is added: 400 + 600 = 1,000 kg, equal to the module,
        // so this one gives no M2.
        db.recModRaee(b, 3, "D1", 0.6, 2);
        // 200123 n. 2: no rows.
        db.modRaee(sr, "200123", 2, {{"qtaMod", vt::q(1)}, {"umiMod", 2}});
        // 160214 n. 2: nothing on both sides (no M2; the window would not store its
        // quantity 0, its own error).
        db.modRaee(sr, "160214", 2, {{"qtaMod", vt::q(0)}});
        const QStringList f = findings();
        const QString t = "Scheda TRA-RAEE categoria: 1 codice rifiuto: 200123 modulo DR-RAEE n. ";
        QStringList m2;
        // Collects the title of each DR module whose next line is the M2 text. The bound i + 1
        // keeps the look-ahead inside the list, and mid(11) drops the arrow and its space so that
        // the rest compares with t.
        for (int i = 0; i + 1 < f.size(); ++i)
            if (f[i].contains("DR-RAEE") && f[i + 1].contains("la quantità conferita nell'anno dev'essere uguale")) m2 << f[i].mid(11);
        // The full list is compared, which also proves that neither module of 160214 raised M2.
        QCOMPARE(m2, (QStringList{t + "1", t + "2"}));
        QVERIFY(contiene(f, {errore, "---------> Scheda TRA-RAEE categoria: 1 codice rifiuto: 160214 modulo DR-RAEE n. 2",
                             "           il valore 0 del campo \"Quantità conferita nell'anno\" non è ammesso:",
                             "           il dato è richiesto.", vuota}));
        QVERIFY(contiene(f, {attenzione, "---------> " + t + "1", "           la quantità conferita nell'anno dev'essere uguale alla somma",
                             "           delle quantità conferite ripartite per destinazione del rifiuto.",
                             "           q.ta conferita: 1.000 Kg - Somma q.ta: 940 Kg", ""}));
        // The list starts at the title, so this check does not fix the severity of the finding for
        // the module without rows. Its missing rows count as 0 t.
        QVERIFY(contiene(f, {"---------> " + t + "2", "           la quantità conferita nell'anno dev'essere uguale alla somma",
                             "           delle quantità conferite ripartite per destinazione del rifiuto.",
                             "           q.ta conferita: 1 t - Somma q.ta: 0 t", ""}));
    }

    // M3 .. M5 on TRA sheets only; the flags on both kinds.
    void managementModule_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<Colonne>("modulo");
        QTest::addColumn<Operazioni>("righe");
        // Only the first detail line is compared; an empty text means that the code must not be
        // titled at all.
        QTest::addColumn<QString>("avviso");   // first detail line, "" none
        // The letters must be in the order in which the test function appends them, since the two
        // strings are compared as they stand.
        QTest::addColumn<QString>("flag");     // P D R S I
        using R = Operazioni;
        const QString d15 = "La quantità in D15 è uguale alla somma delle quantità da D1 a D14:";
        const QString r13 = "La quantità in R13 è uguale alla somma delle quantità da R1 a R12:";
        const QString giac = "Nella scheda MG è stata indicata una quantità in giacenza da avviare a recupero";
        const Colonne dep = {{"qtaDep", vt::q(2)}, {"umiDep", 2}};
        // The landfill quantity counts among D1 to D14: 2,000 + 500 = 2,500 kg, the amount in D15.
        // Without it the sum would be 500 and no warning would come.
        QTest::newRow("TRA landfill 2 t, D13 500, D15 2 500") << 1 << dep << R{{"D13", 500}, {"D15", 2500}} << d15 << "PDS";
        QTest::newRow("CR landfill 2 t, D13 500, D15 2 500") << 2 << dep << R{{"D13", 500}, {"D15", 2500}} << "" << "PDS";
        QTest::newRow("TRA R3 500, R4 500, R13 1 000") << 1 << Colonne{} << R{{"R3", 500}, {"R4", 500}, {"R13", 1000}} << r13 << "PR";
        QTest::newRow("CR R3 500, R4 500, R13 1 000") << 2 << Colonne{} << R{{"R3", 500}, {"R4", 500}, {"R13", 1000}} << "" << "PR";
        // 1 t and 1,000 kg are the same stock in different units. Stocks alone mark the module as
        // present but set neither the recovery nor the disposal flag.
        QTest::newRow("TRA stocks 1 t each") << 1 << Colonne{{"qtaMod", vt::q(1)}, {"umiMod", 2}, {"qtaSmalt", vt::q(1000)}} << R{} << giac << "P";
        QTest::newRow("TRA R1 and D10") << 1 << Colonne{} << R{{"R1", 1}, {"D10", 1}} << "" << "PRSI";
        // A row with zero quantity sets no disposal and no R1/D10 flag; only the presence of the
        // module is recorded.
        QTest::newRow("CR D10 of 0 kg") << 2 << Colonne{} << R{{"D10", 0}} << "" << "P";
    }
    void managementModule()
    {
        QFETCH(int, tipo);
        QFETCH(Colonne, modulo);
        QFETCH(Operazioni, righe);
        QFETCH(QString, avviso);
        QFETCH(QString, flag);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 sr = db.raee(sa, tipo, 21);
        // Position 3 gives the code an origin without counting as received. With no origin C4
        // would title the code, and at position 1 or 2 the missing RT-RAEE modules would raise C1;
        // either would break the rows that expect no warning.
        db.recRaee(sr, "160214", 3, 5);
        const qint64 mg = db.modRaee(sr, "160214", 4, modulo);
        // The section of a row follows from its operation: 1 for the R codes, 2 for the D codes.
        for (const auto &[op, x] : righe) db.recModRaee(mg, op.startsWith('R') ? 1 : 2, op, x);
        // Reads the declaration only after every row has been written; later changes to the
        // database would not be seen by the direct call below.
        const Dichiarazione d = vt::leggi(db.cn, sa);
        vt::Chiamata k(d);
        bool tra = false;
        QVERIFY(controllaRaee(d, tra, k.c()));
        // The function returns true for either kind, but the output argument becomes true only for
        // a TRA sheet.
        QCOMPARE(tra, tipo == 1);
        const QStringList f = k.lines();
        const QString titolo = QStringLiteral("---------> Scheda %1-RAEE categoria: 1 codice rifiuto: 160214").arg(tipo == 1 ? "TRA" : "CR");
        if (avviso.isEmpty()) QVERIFY2(!f.contains(titolo), qPrintable(f.join("\n")));
        else QVERIFY2(contiene(f, {attenzione, titolo, "           " + avviso}), qPrintable(f.join("\n")));
        const FlagDichiarazione &g = k.c().flag;
        QString presenti;
        if (g.mgPresente) presenti += 'P';
        if (g.mgDiscarica) presenti += 'D';
        if (g.mgRecupero) presenti += 'R';
        if (g.mgSmaltimento) presenti += 'S';
        if (g.mgR1D10) presenti += 'I';
        QCOMPARE(presenti, flag);
        // These flags must stay false even in the rows with R3 and R4: recovery on RAEE sheets
        // does not count as recycling of urban waste or recovery of material.
        QVERIFY(!g.ricicloUrbanoImb && !g.ricicloUrbanoRif && !g.mgRecuperoMateria);
    }

    // A TRA sheet with nothing but 3 t delivered: S2, then S4 with its comparison and
    // one more blank detail line.
    void deliveredWithoutOrigin()
    {
        vt::Db db(path);
        // The sheet has no rows and no modules, so the 3 t contradict both the origin (S2) and the
        // DR-RAEE sum (S4), each of which is zero.
        db.raee(db.dichiarazione(), 1, 21, {{"srQta", vt::q(3)}, {"srUmi", 2}});
        const QStringList f = findings();
        const QStringList atteso = {attenzione, "---------> Scheda TRA-RAEE categoria: 1",
                                    "           La somma delle quantità in origine (ricevuto + prodotto) è ZERO,",
                                    "           mentre la somma delle quantità in destinazione e dei moduli",
                                    "           MG-RAEE associati è DIVERSA DA ZERO.", vuota, attenzione,
                                    "---------> Scheda TRA-RAEE categoria: 1",
                                    "           la quantità del rifiuto consegnato a terzi della scheda,",
                                    "           dev'essere uguale alla somma delle quantità",
                                    "           di tutti i moduli DR_RAEE allegati alla stessa.",
                                    "           Quantità consegnata: 3 t - Somma DR-RAEE: 0 t", "", vuota};
        // Only the head of the list is compared: S2 and S4 must come first and in this order,
        // whatever other checks add after them.
        QCOMPARE(f.mid(0, atteso.size()), atteso);
    }

    // S3: origin without any destination.
    void originWithoutDestination()
    {
        vt::Db db(path);
        // A CR sheet's rows have one section: received, here from private persons.
        const qint64 sr = db.raee(db.dichiarazione(), 2, 21);
        db.recRaee(sr, "200123", 1, 10);
        // The module covers the 10 kg received, so C1 is satisfied and S3 is left as the only
        // finding.
        db.modRaee(sr, "200123", 1, {{"Privati", -1}, {"qtaMod", vt::q(10)}, {"umiMod", 1}});
        const QStringList f = findings();
        // The whole list can be compared because a CR sheet raises neither C5 nor the SA-AUT
        // reminder that a TRA sheet would bring.
        QCOMPARE(f, (QStringList{attenzione, "---------> Scheda CR-RAEE categoria: 1",
                                 "           La somma delle quantità in origine (ricevuto + prodotto) è DIVERSA DA ZERO,",
                                 "           mentre la somma delle quantità in destinazione e dei moduli MG-RAEE associati è ZERO.", vuota}));
    }

    // The sheets TRA before CR, each by category, whatever the order of insertion; D1 once
    // per code in both kinds, after every sheet, in code order.
    void sheetOrderAndDuplicates()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // Inserted as CR 22, TRA 25, TRA 21, against the expected order TRA 1, TRA 5, CR 2, so
        // neither insertion order nor category alone can give the right result.
        const qint64 cr = db.raee(sa, 2, 22);
        db.recRaee(cr, "200123", 1, 1);
        db.recRaee(cr, "160213", 1, 1);
        db.recRaee(cr, "200135", 3, 1);
        const qint64 tra5 = db.raee(sa, 1, 25);
        db.recRaee(tra5, "200123", 3, 1);
        const qint64 tra1 = db.raee(sa, 1, 21);
        db.recRaee(tra1, "200123", 1, 1);
        // 160213 is at position 2 here and at position 1 on the CR sheet; D1 compares the codes
        // regardless of position.
        db.recRaee(tra1, "160213", 2, 1);
        db.modRaee(tra1, "200135", 1, {{"qtaMod", vt::q(1)}}); // modules are not looked at by D1
        // Each sheet has an origin but no destination, so each one gets a finding of its own and
        // its title shows where it was checked.
        const QStringList f = findings();
        QStringList t;
        // Keeps the titles of whole sheets and those of D1. Titles of single codes on a sheet and
        // the SA-AUT reminder are dropped, as they say nothing about the order tested here.
        for (const QString &x : titoli(f))
            if (!x.contains("codice rifiuto") && x != "Scheda SA1") t << x;
            else if (x.startsWith("Scheda RAEE")) t << x;
        QCOMPARE(t, (QStringList{"Scheda TRA-RAEE categoria: 1", "Scheda TRA-RAEE categoria: 5", "Scheda CR-RAEE categoria: 2",
                                 "Scheda RAEE codice rifiuto: 160213", "Scheda RAEE codice rifiuto: 200123"}));
        QVERIFY(contiene(f, {attenzione, "---------> Scheda RAEE codice rifiuto: 200123",
                             "           Il codice CER 200123 è presente sia nella scheda TRA che nella scheda CR.",
                             "           Verificare la correttezza del dato al fine di evitare duplicazioni.", vuota}));
        // 200123 is on two TRA sheets and one CR sheet, yet is reported once.
        QCOMPARE(f.count("---------> Scheda RAEE codice rifiuto: 200123"), 1);
    }

    // The materials boxes: TRA sheets summed into traQta, CR sheets never; S5 when the
    // first filled material is "Altro".
    void materialsBoxes()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 a = db.raee(sa, 1, 21, {{"msQta04", vt::q(1)}, {"msQta07", vt::q(2)}, {"srQta", vt::q(1)}});
        // The null in material 06 counts as not filled, so the first filled one is 07, "Altro",
        // and S5 applies. On the sheet of category 21 material 04 comes first and prevents it.
        const qint64 b = db.raee(sa, 1, 22, {{"msQta06", Value()}, {"msQta07", vt::q(3)}, {"srQta", vt::q(1)}});
        db.raee(sa, 2, 21, {{"msQta01", vt::q(50)}, {"msQta07", vt::q(50)}, {"srQta", vt::q(1)}});
        Q_UNUSED(a);
        Q_UNUSED(b);
        const Dichiarazione d = vt::leggi(db.cn, sa);
        vt::Chiamata k(d);
        k.c().traQta[0] = ::Currency::fromInt(10); // added to, never cleared
        bool tra = false;
        QVERIFY(controllaRaee(d, tra, k.c()));
        QVERIFY(tra);
        // Material n goes to index n - 1. Index 0 keeps its initial 10, index 3 gets the 1 of
        // material 04, and index 6 gets 2 + 3 = 5 from the two TRA sheets. The two 50s of the CR
        // sheet must not appear.
        const std::array<int, 7> attesi = {10, 0, 0, 1, 0, 0, 5};
        for (int i = 0; i < 7; ++i) QCOMPARE(k.c().traQta[size_t(i)], ::Currency::fromInt(attesi[size_t(i)]));
        const QStringList f = k.lines();
        QVERIFY(!contiene(f, {attenzione, "---------> Scheda TRA-RAEE categoria: 1", "           Nella scheda MAT è stata indicata solo la voce Altro:"}));
        QVERIFY(contiene(f, {attenzione, "---------> Scheda TRA-RAEE categoria: 2", "           Nella scheda MAT è stata indicata solo la voce Altro:",
                             "           verificare la presenza di un materiale più appropriato.", vuota}));
        QVERIFY(!f.join("\n").contains("CR-RAEE categoria: 1\n           Nella scheda MAT"));
    }

    // No RAEE sheet: false, nothing written, traPresente and traQta untouched.
    void noSheet()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const Dichiarazione d = vt::leggi(db.cn, sa);
        vt::Chiamata k(d);
        k.c().traQta[2] = ::Currency::fromInt(4);
        // Starts as true, the opposite of the other tests, so that a function which resets it
        // without finding a sheet would be caught. The 4 in traQta serves the same purpose.
        bool tra = true;
        QVERIFY(!controllaRaee(d, tra, k.c()));
        QVERIFY(tra);
        QVERIFY(k.bytes().isEmpty());
        QCOMPARE(k.c().traQta[2], ::Currency::fromInt(4));
        QVERIFY(!k.c().flag.mgPresente);
    }
};

// Defines main() for this test alone, so the file has to be built as its own program. The moc
// include after it is needed because a class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestRaee)
#include "tst_raee.moc"
