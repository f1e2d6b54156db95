// The checks of the end-of-life vehicle sheets AUT, ROT and FRA and of their modules:
// received against RT-VEIC per code, DR-VEIC destinations, MG-VEIC warnings and flags,
// and the sheet's boxes (V1 to V11), through rows written into a fixture database.
#include <QtTest>
#include "cp1252.h"
#include "verificaTest.h"

using namespace verifica;
using Colonne = QList<QPair<QString, Value>>;
using Operazioni = QList<QPair<QString, double>>;   // operation code, kg

using vt::attenzione, vt::errore, vt::vuota, vt::contiene, vt::titoli, vt::tutte;

// Most tests write rows through vt::Db, run the whole verification on the file and look for blocks
// of lines among the findings. managementFlags() and the end of sheetsInKindOrder() call the check
// functions directly instead, because they need a return value, the flags or the raw output. The
// tests share only path, which init() sets again each time.
class TestVeicoli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    // Runs the verification over the whole database and keeps the findings under ROSSI SPA, the
    // name the tests expect for a declaration created without arguments. Rows must be written, and
    // any transaction committed, before this call.
    QStringList findings()
    {
        return vt::findingsOf(vt::run(path, tutte()).lines(), QStringLiteral("ROSSI SPA"));
    }
private slots:
    // Qt Test calls init() before each test function and again before each data row, so makeDb()
    // is called anew for every case.
    void init() { path = vt::makeDb(dir.path()); }

    // An empty AUT sheet: M2, V7, V10, in this order, then the SA-AUT reminder.
    void emptyAutSheet()
    {
        // The complete list is compared, not just searched: one finding more, one less or a
        // different order fails. Kind 1 is the AUT sheet, and vuota closes each finding.
        vt::Db db(path);
        db.vfu(db.dichiarazione(), 1);
        const QStringList f = findings();
        QCOMPARE(f, (QStringList{attenzione, "---------> Scheda AUT", "           Per il CER 160104 la quantità ricevuta è ZERO.", vuota,
                                 errore, "---------> Scheda AUT", "           La somma delle quantità in origine, destinazione,",
                                 "           riepilogo attività e dei moduli MG-VEIC è ZERO.", vuota,
                                 attenzione, "---------> Scheda AUT", "           La somma delle quantità in riepilogo attività",
                                 "           e dei moduli MG-VEIC è ZERO.", vuota,
                                 attenzione, "---------> Scheda SA1", "           E' stata compilata la Comunicazione VFU, ma nella scheda SA-AUT",
                                 "           non è stato indicato un impianto di gestione VFU.", vuota}));
    }

    // M3: the received 160104 against the vehicles before and after 1980.
    void vehiclesOfAut_data()
    {
        // The tolerance is 5 % of the received quantity, limits included: for 2000 kg it runs from
        // 1900 to 2100 kg. So 2.1 t passes and 2.101 t, which is 2101 kg, gives M3. Without a row
        // the received quantity counts as zero, so 2 t of vehicles give both M2 and M3.
        QTest::addColumn<double>("ricevuto");  // kg of 160104; < 0 no row
        QTest::addColumn<double>("veicoli");   // qtaPre80 in t
        QTest::addColumn<bool>("m2");
        QTest::addColumn<bool>("m3");
        QTest::newRow("nothing") << -1.0 << 0.0 << true << false;
        QTest::newRow("vehicles, no row") << -1.0 << 2.0 << true << true;
        QTest::newRow("equal") << 2000.0 << 2.0 << false << false;
        QTest::newRow("5 % off") << 2000.0 << 2.1 << false << false;
        QTest::newRow("more than 5 % off") << 2000.0 << 2.101 << false << true;
    }
    void vehiclesOfAut()
    {
        QFETCH(double, ricevuto);
        QFETCH(double, veicoli);
        QFETCH(bool, m2);
        QFETCH(bool, m3);
        vt::Db db(path);
        // The total is split in two halves with different units, tonnes for qtaPre80 and kilograms
        // for qtaPost80. For 2.1 that is 1.05 t and 1050 kg, which reach 2100 kg only if each is
        // converted before they are added.
        const qint64 v = db.vfu(db.dichiarazione(), 1, {{"qtaPre80", vt::q(veicoli / 2)}, {"umiPre80", 2},
                                                       {"qtaPost80", vt::q(veicoli / 2 * 1000)}, {"umiPost80", 1}});
        // A negative value means no received row at all, which is not the same case as a row of
        // zero. The RT-VEIC module carries the same quantity as the row, so M4 has nothing to
        // report.
        if (ricevuto >= 0) {
            db.recVfu(v, "160104", 1, ricevuto);
            db.modVfu(v, "160104", 1, {{"qtaMod", vt::q(ricevuto)}});
        }
        const QStringList f = findings();
        QCOMPARE(f.contains("           Per il CER 160104 la quantità ricevuta è ZERO."), m2);
        QCOMPARE(contiene(f, {errore, "---------> Scheda AUT codice rifiuto: 160104",
                              "           la quantità specificata è diversa dalla somma delle quantità",
                              "           indicate nei campi: precedente al 1980 e successivo al 1980.", vuota}),
                 m3);
    }

    // V1: delivered against the DR-VEIC modules, 5 % on the sheet's value.
    void deliveredAgainstDR_data()
    {
        // The sheet delivers 100 t, so the modules may add up to anything from 95,000 to 105,000
        // kg, limits included. The first row adds 50,000 and 44,999 and misses the lower limit by
        // 1 kg.
        QTest::addColumn<QList<double>>("dr");   // kg
        QTest::addColumn<QString>("confronto");
        // The comparison is printed in Kg when tonnes on the sheet meet modules in kilograms. In
        // the last row no module brings in another unit, and the text stays in t.
        QTest::newRow("94 999 kg") << QList<double>{50000, 44999} << "           Quantità consegnata: 100.000 Kg - Somma DR-VEIC: 94.999 Kg";
        QTest::newRow("95 000 kg") << QList<double>{95000} << "";
        QTest::newRow("105 000 kg") << QList<double>{100000, 5000} << "";
        QTest::newRow("none") << QList<double>{} << "           Quantità consegnata: 100 t - Somma DR-VEIC: 0 t";
    }
    void deliveredAgainstDR()
    {
        QFETCH(QList<double>, dr);
        QFETCH(QString, confronto);
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 2, {{"qtaTerzi", vt::q(100)}, {"umiTerzi", 2}});
        // A received row and an RT-VEIC module of the same 100 t give the sheet an origin and keep
        // M4 quiet.
        db.recVfu(v, "160117", 1, 100, 2);
        db.modVfu(v, "160117", 1, {{"qtaMod", vt::q(100)}, {"umiMod", 2}});
        for (double x : dr) {
            // Each module gets one D1 row of its own full quantity, so M6, which compares a module
            // with the sum of its rows, stays quiet.
            const qint64 m = db.modVfu(v, "160117", 2, {{"qtaMod", vt::q(x)}});
            db.recModVfu(m, 2, "D1", x);
        }
        const QStringList f = findings();
        const QStringList v1 = {attenzione, "---------> Scheda ROT", "           la quantità del rifiuto consegnato a terzi della scheda,",
                                "           dev'essere uguale alla somma delle quantità",
                                "           di tutti moduli DR-VEIC allegati alla stessa."};
        // A silent V1 is recognised by the absence of the last fixed line of its text; the line
        // with the figures changes from case to case and could not serve for this.
        if (confronto.isEmpty()) QVERIFY2(!f.contains("           di tutti moduli DR-VEIC allegati alla stessa."), qPrintable(f.join("\n")));
        else QVERIFY2(contiene(f, v1 + QStringList{confronto, ""}), qPrintable(f.join("\n")));
    }

    // V2 .. V4: the activities at third parties against the DR-VEIC destinations.
    void destinationsAgainstDR()
    {
        vt::Db db(path);
        // The three activities of 10 kg add up to the 30 kg delivered, and the module below also
        // holds 30. The total therefore agrees, and only the split among disposal, matter and
        // energy can be reported.
        const qint64 v = db.vfu(db.dichiarazione(), 2, {{"qtaTerzi", vt::q(30)}, {"qtaSmalt", vt::q(10)}, {"qtaRecMat", vt::q(10)},
                                                       {"qtaRecEner", vt::q(10)}, {"umiTerzi", 1}, {"umiSmalt", 1}, {"umiRecMat", 1},
                                                       {"umiRecEner", 1}});
        db.recVfu(v, "160117", 2, 30);
        const qint64 m = db.modVfu(v, "160117", 2, {{"qtaMod", vt::q(30)}});
        // The rows add up to 12 + 10 + 8 = 30, the quantity of the module. In recModVfu() the
        // second argument is the position: 1 for recovery, 2 for disposal.
        db.recModVfu(m, 2, "D9", 12);    // disposal 12 against 10: V2
        db.recModVfu(m, 1, "R4", 10);    // matter 10: nothing
        db.recModVfu(m, 1, "R1", 8);     // energy 8 against 10: V4
        const QStringList f = findings();
        QVERIFY(contiene(f, {attenzione, "---------> Scheda ROT", "           la quantità a smaltimento svolta presso terzi indicata in",
                             "           RIEPILOGO ATTIVITA' per la gestione è diversa dalla somma delle quantità",
                             "           di tutti i CER riportati nei moduli DR-VEIC allegati alla scheda,",
                             "           indicate come avviate a smaltimento (da D1 a D15).",
                             "           Quantità a smaltimento: 10 Kg - Somma DR-VEIC: 12 Kg", ""}));
        // The matter recovery agrees, 10 against 10, so the V3 line must be missing although its
        // neighbours V2 and V4 are both reported.
        QVERIFY(!f.contains("           indicate come avviate alle operazioni di recupero (da R2 a R13)."));
        QVERIFY(contiene(f, {"           indicate come avviate alle operazioni di recupero R1.",
                             "           Q.ta a recupero energia: 10 Kg - Somma DR-VEIC: 8 Kg", ""}));
    }

    // V2 .. V4 count each DR-VEIC destination as the file carries it, by its code's letter:
    // rows stored without a position are R recovery and D disposal, as the export writes
    // them and the import reads them back (one that says otherwise is an error of its own).
    void destinationsByLetter()
    {
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 2, {{"qtaTerzi", vt::q(30)}, {"qtaSmalt", vt::q(10)}, {"qtaRecMat", vt::q(10)},
                                                       {"qtaRecEner", vt::q(10)}, {"umiTerzi", 1}, {"umiSmalt", 1}, {"umiRecMat", 1},
                                                       {"umiRecEner", 1}});
        db.recVfu(v, "160117", 2, 30);
        const qint64 m = db.modVfu(v, "160117", 2, {{"qtaMod", vt::q(30)}});
        // Value() stores a null position, so only the code can tell what the row is. If such rows
        // were left out, each activity would stand at 10 kg against 0 and all three lines sought
        // below would appear.
        for (const char *codice : {"D9", "R4", "R1"})
            db.insert("RecModVfu", {{"mvID", m}, {"Posizione", Value()}, {"Codice", codice}, {"qta", vt::q(10)}, {"umi", 1}});
        const QStringList f = findings();
        for (const char *riga : {"           indicate come avviate a smaltimento (da D1 a D15).",
                                 "           indicate come avviate alle operazioni di recupero (da R2 a R13).",
                                 "           indicate come avviate alle operazioni di recupero R1."})
            QVERIFY2(!f.contains(QString::fromUtf8(riga)), qPrintable(f.join("\n")));
    }

    // V7 .. V10 by the kind of the sheet: qtaPost80 is a destination of FRA only.
    void originAndDestination_data()
    {
        // The column regole names the rules that must fire, and the rules not named must stay
        // silent. Kind 1 is AUT, 2 is ROT and 3 is FRA.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<Colonne>("scheda");
        QTest::addColumn<bool>("riga");        // a produced row of 10 kg
        QTest::addColumn<QStringList>("regole");
        QTest::newRow("FRA, only qtaPost80") << 3 << Colonne{{"qtaPost80", vt::q(10)}} << true << QStringList{};
        QTest::newRow("ROT, only qtaPost80") << 2 << Colonne{{"qtaPost80", vt::q(10)}} << true << QStringList{"V9", "V10"};
        QTest::newRow("ROT, rows without destination") << 2 << Colonne{} << true << QStringList{"V9", "V10"};
        // The stock qtaGiac counts in the sum checked by V10 but not as an activity for V9, so
        // only V9 remains of the two rules in the row above.
        QTest::newRow("ROT, stock only") << 2 << Colonne{{"qtaGiac", vt::q(10)}} << true << QStringList{"V9"};
        // A quantity delivered to third parties is a destination, so without an origin it gives
        // V8. It is not among the quantities V10 adds up, so V10 fires too. With qtaProprio in the
        // next row V10 is satisfied and V8 stands alone.
        QTest::newRow("ROT, delivered without origin") << 2 << Colonne{{"qtaTerzi", vt::q(10)}} << false << QStringList{"V8", "V10"};
        QTest::newRow("ROT, own reuse without origin") << 2 << Colonne{{"qtaProprio", vt::q(10)}} << false << QStringList{"V8"};
        QTest::newRow("ROT, empty") << 2 << Colonne{} << false << QStringList{"V7", "V10"};
        // On an AUT sheet qta104 alone is enough to silence V7 and V10, and it does not count as
        // an activity for V8. On a ROT sheet, in the next row, the same column is ignored and the
        // sheet counts as empty.
        QTest::newRow("AUT, stock of 160104 only") << 1 << Colonne{{"qta104", vt::q(10)}} << false << QStringList{};
        QTest::newRow("ROT, stock of 160104 only") << 2 << Colonne{{"qta104", vt::q(10)}} << false << QStringList{"V7", "V10"};
        QTest::newRow("kind 7 as FRA") << 7 << Colonne{{"qtaPost80", vt::q(10)}} << true << QStringList{};
    }
    void originAndDestination()
    {
        QFETCH(int, tipo);
        QFETCH(Colonne, scheda);
        QFETCH(bool, riga);
        QFETCH(QStringList, regole);
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), tipo, scheda);
        if (riga) db.recVfu(v, "160117", 2, 10);
        const QStringList f = findings();
        // Each rule is recognised by one line that belongs to it alone. V8 and V9 have nearly the
        // same wording and differ in the ending of the line, so the whole line is compared.
        const QMap<QString, QString> testi = {
            {"V7", "           La somma delle quantità in origine, destinazione,"},
            {"V8", "           attività svolta in proprio/presso terzi è DIVERSA DA ZERO."},
            {"V9", "           attività svolta in proprio/presso terzi è ZERO."},
            {"V10", "           La somma delle quantità in riepilogo attività"}};
        QStringList trovate;
        for (auto it = testi.cbegin(); it != testi.cend(); ++it)
            if (f.contains(it.value())) trovate << it.key();
        // The map yields its keys in text order, where V10 comes before V7. Sorting on the number
        // after the letter gives the order in which the data rows list the rules.
        std::sort(trovate.begin(), trovate.end(), [](const QString &a, const QString &b) { return a.mid(1).toInt() < b.mid(1).toInt(); });
        QCOMPARE(trovate, regole);
        // Kind 7 falls through to FRA here, as the checks are expected to treat it. Titles of the
        // SA1 sheet are allowed as well, since the reminder about the VFU communication is
        // reported under that sheet.
        const QString nome = tipo == 1 ? "AUT" : tipo == 2 ? "ROT" : "FRA";
        for (const QString &t : titoli(f))
            QVERIFY2(t.startsWith("Scheda " + nome) || t == "Scheda SA1", qPrintable(t));
    }

    // M1 and the numbering of the modules: RT-VEIC within each code, DR-VEIC across the
    // sheet, in code and module order whatever the order of insertion.
    void moduleNumbers()
    {
        vt::Db db(path);
        // The quantities are chosen to keep other rules quiet: three RT-VEIC modules of 1 kg for
        // the 3 kg of 160104, two for the 2 kg of 160106, and 3 kg of vehicles in qtaPre80.
        const qint64 v = db.vfu(db.dichiarazione(), 1, {{"qtaPre80", vt::q(3)}, {"umiPre80", 1}});
        db.recVfu(v, "160104", 1, 3);
        db.recVfu(v, "160106", 1, 2);
        // A foreign origin (nazID 250, no private persons) without any treatment given is the case
        // that M1 reports.
        const Colonne estero = {{"Privati", 0}, {"prvIstat", 0}, {"nazID", 250}, {"discDep", 0}, {"qtaMod", vt::q(1)}};
        db.modVfu(v, "160106", 1, estero);                                       // B RT n. 1
        db.modVfu(v, "160104", 1, estero);                                       // A RT n. 1
        db.modVfu(v, "160106", 2, {{"qtaMod", vt::q(1)}});                       // B DR n. 3
        // This module comes from private persons, so M1 does not report it, yet it still takes
        // number 2: the next module of the code must appear as n. 3.
        db.modVfu(v, "160104", 1, {{"Privati", -1}, {"prvIstat", 0}, {"discDep", 0}, {"qtaMod", vt::q(1)}}); // A RT n. 2, private persons
        db.modVfu(v, "160104", 2, {{"qtaMod", vt::q(1)}});                       // A DR n. 1
        db.modVfu(v, "160104", 1, estero);                                       // A RT n. 3
        db.modVfu(v, "160104", 2, {{"qtaMod", vt::q(1)}});                       // A DR n. 2
        db.modVfu(v, "160106", 1, estero);                                       // B RT n. 2
        const vt::Esito e = vt::run(path, tutte());
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        QStringList t;
        for (const QString &x : titoli(f))
            if (x.contains(" modulo ")) t << x;
        const QString a = "Scheda AUT codice rifiuto: 160104", b = "Scheda AUT codice rifiuto: 160106";
        // All RT-VEIC titles come before the DR-VEIC ones. The DR-VEIC module of 160106 was
        // written first but is number 3, because the two modules of the lower code 160104 are
        // counted before it.
        QCOMPARE(t, (QStringList{a + " modulo RT-VEIC n. 1", a + " modulo RT-VEIC n. 3", b + " modulo RT-VEIC n. 1",
                                 b + " modulo RT-VEIC n. 2", a + " modulo DR-VEIC n. 1", a + " modulo DR-VEIC n. 2",
                                 b + " modulo DR-VEIC n. 3"}));
        QVERIFY(contiene(f, {errore, "---------> " + a + " modulo RT-VEIC n. 1",
                             "           E’ stata indicata la provenienza estera del rifiuto e non è stato specificato",
                             "           alcun tipo di trattamento nel modulo RT-VEIC.", vuota}));
        // The raw report is checked as well as the decoded lines: the curly apostrophe must be the
        // single byte 92 and the accented letter the byte E8, as Windows-1252 has them.
        QVERIFY(e.report.contains("           E\x92 stata indicata la provenienza estera del rifiuto e non \xe8 stato specificato\r\n"));
        // A DR-VEIC module without rows: M6 against a row sum of 0.
        QVERIFY(contiene(f, {attenzione, "---------> " + a + " modulo DR-VEIC n. 1",
                             "           la quantità conferita nell'anno dev'essere uguale alla somma",
                             "           delle quantità conferite ripartite per destinazione del rifiuto.",
                             "           q.ta conferita: 1 Kg - Somma q.ta: 0 Kg", ""}));
    }

    // M4 with 5 % on the received quantity; M5 for received waste without management.
    void receivedAgainstRT_data()
    {
        // For 1000 kg received the modules may hold from 950 to 1050 kg, limits included, so 1.05
        // t and 0.95 t pass while 1.051 t and 0.949 t do not. The modules are in tonnes and the
        // row in kilograms: the text uses Kg for such a mix and t when only the modules are there.
        QTest::addColumn<double>("ricevuto");  // kg; < 0 no row
        QTest::addColumn<double>("rt");        // t
        QTest::addColumn<QString>("confronto");
        QTest::newRow("1.05 t") << 1000.0 << 1.05 << "";
        QTest::newRow("1.051 t") << 1000.0 << 1.051 << "           Ricevuta da terzi: 1.000 Kg - Somma RT-VEIC: 1.051 Kg";
        QTest::newRow("0.95 t") << 1000.0 << 0.95 << "";
        QTest::newRow("0.949 t") << 1000.0 << 0.949 << "           Ricevuta da terzi: 1.000 Kg - Somma RT-VEIC: 949 Kg";
        QTest::newRow("only modules") << -1.0 << 2.0 << "           Ricevuta da terzi: 0 t - Somma RT-VEIC: 2 t";
    }
    void receivedAgainstRT()
    {
        QFETCH(double, ricevuto);
        QFETCH(double, rt);
        QFETCH(QString, confronto);
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 3);
        // With a negative value no row is written and the code is known from its RT-VEIC module
        // alone. M4 then compares the module with zero.
        if (ricevuto >= 0) db.recVfu(v, "160117", 1, ricevuto);
        db.modVfu(v, "160117", 1, {{"qtaMod", vt::q(rt)}, {"umiMod", 2}});
        const QStringList f = findings();
        const QStringList m4 = {errore, "---------> Scheda FRA codice rifiuto: 160117", "           la quantità ricevuta da terzi dev'essere uguale",
                                "           alla somma delle quantità indicate nei moduli RT-VEIC."};
        if (confronto.isEmpty()) QVERIFY(!f.contains("           alla somma delle quantità indicate nei moduli RT-VEIC."));
        else QVERIFY2(contiene(f, m4 + QStringList{confronto, ""}), qPrintable(f.join("\n")));
        // No DR-VEIC and no MG-VEIC module: M5 after M4.
        QVERIFY(contiene(f, {errore, "---------> Scheda FRA codice rifiuto: 160117",
                             "           La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione",
                             "           (modulo MG-VEIC) e la quantità consegnata a terzi è ZERO (modulo DR-VEIC).", vuota}));
    }

    // M5 silenced by a DR-VEIC module with a quantity or by any MG-VEIC module; modules
    // of a code neither received nor in RT-VEIC are left out.
    void managementOfReceived_data()
    {
        // The value also chooses what is written: 2 and 5 both make a DR-VEIC module and differ
        // only in its quantity, 1 kg or zero. A DR-VEIC module of zero delivers nothing and leaves
        // M5 in place, while an MG-VEIC module silences it by being there, even empty.
        QTest::addColumn<int>("altro");   // 0 none, 2 DR of 1 kg, 4 an empty MG, 5 DR of 0 kg
        QTest::addColumn<bool>("m5");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("DR 1 kg") << 2 << false;
        QTest::newRow("DR 0 kg") << 5 << true;
        QTest::newRow("empty MG") << 4 << false;
    }
    void managementOfReceived()
    {
        QFETCH(int, altro);
        QFETCH(bool, m5);
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 2);
        // There is no received row on the sheet: the RT-VEIC module alone brings 160117 among the
        // codes checked.
        db.modVfu(v, "160117", 1, {{"qtaMod", vt::q(1)}});
        if (altro == 2 || altro == 5) db.modVfu(v, "160117", 2, {{"qtaMod", vt::q(altro == 2 ? 1 : 0)}});
        if (altro == 4) db.modVfu(v, "160117", 4, {});
        // A code met only in DR-VEIC and MG-VEIC modules: neither M4 nor M5.
        db.modVfu(v, "160118", 2, {{"qtaMod", vt::q(1)}});
        db.modVfu(v, "160118", 4, {});
        const QStringList f = findings();
        QCOMPARE(contiene(f, {errore, "---------> Scheda ROT codice rifiuto: 160117",
                              "           La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione"}),
                 m5);
        // The search uses only the heading and the title, so any error under 160118 would fail it,
        // whichever rule it came from.
        QVERIFY(!contiene(f, {errore, "---------> Scheda ROT codice rifiuto: 160118"}));
    }

    // The MG-VEIC warnings under "codice:", the rows of each module taken together
    // whatever the order in which they were written.
    void managementWarnings()
    {
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 1);
        db.recVfu(v, "160104", 1, 5);
        db.modVfu(v, "160104", 1, {{"qtaMod", vt::q(5)}});
        // The two stocks are equal, 2 t to recover (qtaMod) and 2 t to dispose of (qtaSmalt),
        // which is what the first warning looks for.
        const qint64 giac = db.modVfu(v, "160104", 4, {{"qtaMod", vt::q(2)}, {"umiMod", 2}, {"qtaSmalt", vt::q(2)}, {"umiSmalt", 2}});
        Q_UNUSED(giac);
        // The module of 160117 is created before that of 160106, so that module order and code
        // order differ and the list of codes at the end can tell them apart.
        const qint64 a = db.modVfu(v, "160117", 4, {});
        const qint64 b = db.modVfu(v, "160106", 4, {{"qtaDep", vt::q(5)}, {"umiDep", 2}});
        // The rows of the two modules are written alternately, so a check that relied on the rows
        // of a module lying together would add them up wrongly. Module a has R4 10 and R1 0
        // against R13 10, which is equal and gives a warning. Module b has R4 5 against R13 3 and
        // gives none.
        db.recModVfu(a, 1, "R4", 10);
        db.recModVfu(b, 1, "R4", 5);
        db.recModVfu(a, 1, "R13", 10);
        db.recModVfu(b, 1, "R13", 3);
        // Module b has no row from D1 to D14. Its D15 of 5 t matches the 5 t of qtaDep, so the
        // landfill quantity must be counted in the sum from D1 to D14 for the warning to appear.
        db.recModVfu(b, 2, "D15", 5, 2);
        db.recModVfu(a, 1, "R1", 0);
        const QStringList f = findings();
        const QString g = "---------> Scheda AUT codice: ";
        QVERIFY(contiene(f, {attenzione, g + "160104",
                             "           Nella scheda MG è stata indicata una quantità in giacenza da avviare a recupero",
                             "           uguale alla quantità in giacenza da avviare allo smaltimento.",
                             "           Verificare la correttezza del dato.", vuota}));
        QVERIFY(contiene(f, {attenzione, g + "160117", "           La quantità in R13 è uguale alla somma delle quantità da R1 a R12:"}));
        QVERIFY(contiene(f, {attenzione, g + "160106", "           La quantità in D15 è uguale alla somma delle quantità da D1 a D14:"}));
        QVERIFY(!contiene(f, {attenzione, g + "160106", "           La quantità in R13 è uguale alla somma delle quantità da R1 a R12:"}));
        // Module-id order: 160104, 160117, 160106.
        QStringList mg;
        // 19 is the length of the prefix tested just before, so mid() leaves the bare code. Each
        // code must appear once, which also excludes a second warning for any of the three
        // modules.
        for (const QString &t : titoli(f))
            if (t.startsWith("Scheda AUT codice: ")) mg << t.mid(19);
        QCOMPARE(mg, (QStringList{"160104", "160117", "160106"}));
    }

    // The flags of the MG-VEIC modules.
    void managementFlags_data()
    {
        QTest::addColumn<Colonne>("modulo");
        QTest::addColumn<Operazioni>("righe");
        QTest::addColumn<QString>("attesi");
        QTest::addColumn<double>("totale");  // totaleMG, kg
        // A row of zero shows that a module exists but sets neither the recovery flag nor the one
        // for R1 and D10.
        QTest::newRow("only R1 of 0") << Colonne{} << Operazioni{{"R1", 0}} << "P" << 0.0;
        QTest::newRow("landfill 1 t") << Colonne{{"qtaDep", vt::q(1)}, {"umiDep", 2}} << Operazioni{} << "PD" << 1000.0;
        QTest::newRow("R1 5") << Colonne{} << Operazioni{{"R1", 5}} << "PRI" << 5.0;
        QTest::newRow("D10 5, stocks") << Colonne{{"qtaMod", vt::q(1)}, {"qtaSmalt", vt::q(2)}} << Operazioni{{"D10", 5}} << "PSI" << 8.0;
        // A negative quantity sets no disposal flag and does not lower the total, which stays at
        // zero instead of -3.
        QTest::newRow("D1 -3") << Colonne{} << Operazioni{{"D1", -3}} << "P" << 0.0;
    }
    void managementFlags()
    {
        QFETCH(Colonne, modulo);
        QFETCH(Operazioni, righe);
        QFETCH(QString, attesi);
        QFETCH(double, totale);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 v = db.vfu(sa, 2);
        const qint64 mg = db.modVfu(v, "160117", 4, modulo);
        // The letter of the operation chooses the position, 1 for recovery and 2 for disposal, so
        // code and position agree.
        for (const auto &[op, x] : righe) db.recModVfu(mg, op.startsWith('R') ? 1 : 2, op, x);
        const Dichiarazione d = vt::leggi(db.cn, sa);
        vt::Chiamata k(d);
        // The total is the return value of the check and the flags are left in the context held by
        // k, so the function is called directly on the sheet read back from the database.
        QCOMPARE(controllaMgVeic(d.vfu.first(), "Scheda ROT", k.c()), ::Currency::fromDouble(totale));
        const FlagDichiarazione &f = k.c().flag;
        // The letters are added in a fixed order, so one comparison covers both the flags that
        // must be set and those that must not.
        QString presenti;
        if (f.mgPresente) presenti += 'P';
        if (f.mgDiscarica) presenti += 'D';
        if (f.mgRecupero) presenti += 'R';
        if (f.mgSmaltimento) presenti += 'S';
        if (f.mgR1D10) presenti += 'I';
        QCOMPARE(presenti, attesi);
    }

    // V5 and V6: codes delivered, carried or managed without sheet rows, in code order.
    void withoutOrigin()
    {
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 2);
        // The modules of 160118 are written before that of 160117, so the expected code order
        // cannot come from the order of insertion. The module of kind 3 is empty: its presence is
        // enough for the code to count as carried.
        db.modVfu(v, "160118", 3, {});
        db.modVfu(v, "160118", 2, {{"qtaMod", vt::q(1)}});
        // A second DR-VEIC module for the same code must not give a second finding: the delivered
        // quantities are taken per code.
        db.modVfu(v, "160118", 2, {{"qtaMod", vt::q(1)}});
        db.modVfu(v, "160117", 3, {});
        const qint64 mg = db.modVfu(v, "160106", 4, {});
        db.recModVfu(mg, 1, "R4", 3);
        // An operation of zero is no management, so 160107 must not be reported although it has an
        // MG-VEIC module.
        const qint64 mg0 = db.modVfu(v, "160107", 4, {});
        db.recModVfu(mg0, 1, "R4", 0);
        // A code with a sheet row of 0 kg counts as without origin; one of 1 kg does not.
        db.recVfu(v, "160119", 2, 0);
        db.modVfu(v, "160119", 3, {});
        db.recVfu(v, "160120", 2, 1);
        db.modVfu(v, "160120", 3, {});
        const QStringList f = findings();
        const QString r = "---------> Scheda ROT codice rifiuto: ";
        const QString orig = "           la quantità in origine (ricevuto + prodotto) è ZERO";
        const QString conf = "           mentre la quantità conferita è DIVERSA DA ZERO.";
        const QString tras = "           mentre la quantità trasportata è DIVERSA DA ZERO.";
        // For 160118 the delivered quantity is reported before the carried one. Code 160106 is the
        // lowest but comes last, because the managed codes (V6) follow all the delivered and
        // carried ones (V5).
        QVERIFY2(contiene(f, {attenzione, r + "160117", orig, tras, vuota, attenzione, r + "160118", orig, conf, vuota, attenzione,
                              r + "160118", orig, tras, vuota, attenzione, r + "160119", orig, tras, vuota, attenzione, r + "160106",
                              orig, "           mentre la somma delle attività di recupero o smaltimento",
                              "           svolte nell'unità locale è DIVERSA DA ZERO.", vuota}),
                 qPrintable(f.join("\n")));
        QVERIFY(!f.contains(r + "160120"));
        QVERIFY(!f.contains(r + "160107"));
    }

    // V11: only "Altro" (msQta08) filled, msQta09 0; an empty msQta09 does not satisfy it.
    void onlyOther_data()
    {
        QTest::addColumn<Colonne>("materiali");
        QTest::addColumn<bool>("v11");
        Colonne vuoti;
        // A default-constructed Value stores null in msQta01 to msQta07, which differs from
        // leaving the columns out and getting their defaults, as the row "08 with the defaults"
        // does.
        for (int k = 1; k <= 7; ++k) vuoti << qMakePair(QStringLiteral("msQta0%1").arg(k), Value());
        QTest::newRow("08 with 01-07 empty, 09 zero") << (vuoti + Colonne{{"msQta08", vt::q(5)}, {"msQta09", vt::q(0)}}) << true;
        Colonne con03 = vuoti;
        // The list starts at index 0, so index 2 is msQta03. One other material with a quantity is
        // enough to silence the rule.
        con03[2].second = vt::q(1);
        QTest::newRow("08 with 03 filled") << (con03 + Colonne{{"msQta08", vt::q(5)}, {"msQta09", vt::q(0)}}) << false;
        // Compare with the first data row: with msQta09 at zero the rule fires, with msQta09 null
        // it does not. Null and zero are not interchangeable in this column.
        QTest::newRow("08 with 09 empty") << (vuoti + Colonne{{"msQta08", vt::q(5)}, {"msQta09", Value()}}) << false;
        QTest::newRow("08 with 09 filled") << Colonne{{"msQta08", vt::q(5)}, {"msQta09", vt::q(2)}} << false;
        QTest::newRow("08 with the defaults") << Colonne{{"msQta08", vt::q(5)}} << true;
        QTest::newRow("nothing") << Colonne{} << false;
    }
    void onlyOther()
    {
        QFETCH(Colonne, materiali);
        QFETCH(bool, v11);
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 2, materiali);
        // A produced row gives the sheet an origin, so it is not an empty sheet with only
        // materials filled in.
        db.recVfu(v, "160117", 2, 1);
        const QStringList f = findings();
        QCOMPARE(contiene(f, {attenzione, "---------> Scheda ROT", "           Nella scheda MAT è stata indicata solo la voce Altro:",
                              "           verificare la presenza di un materiale più appropriato.", vuota}),
                 v11);
    }

    // A sheet of 150 distinct codes: every code is checked, the codes of the modules
    // after the received ones.
    void manyCodes()
    {
        vt::Db db(path);
        const qint64 v = db.vfu(db.dichiarazione(), 2);
        // One transaction holds all the inserts; otherwise SQLite would commit each statement on
        // its own, which is slow for 150 codes. The commit must come before findings(), which
        // reads the file by its path and would not see uncommitted rows.
        QVERIFY(db.cn.begin());
        for (int i = 0; i < 150; ++i) {
            const QString codice = QString::number(170000 + i);
            // Codes of this test's own catalogue: the file carries only catalogue codes.
            db.cn.exec(QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, 'prova')"), {Value(codice)});
            db.recVfu(v, codice, 1, 10);
            // The last code alone gets 20 kg in its module against 10 received, so M4 must reach
            // the very end of the list of received codes.
            db.modVfu(v, codice, 1, {{"qtaMod", vt::q(i == 149 ? 20 : 10)}});
        }
        db.cn.exec(QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('100000', 'prova')"));
        // This code has no received row and is the lowest of all: sorting by code would put it
        // first, but codes known only from modules must follow the received ones.
        db.modVfu(v, "100000", 1, {{"qtaMod", vt::q(1)}});
        QVERIFY(db.cn.commit());
        const QStringList f = findings();
        const QString m5 = "           La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione";
        // One M5 for each of the 150 received codes and one for 100000, because no code has a
        // DR-VEIC or MG-VEIC module.
        QCOMPARE(f.count(m5), 151);
        QVERIFY(contiene(f, {errore, "---------> Scheda ROT codice rifiuto: 170149", "           la quantità ricevuta da terzi dev'essere uguale",
                             "           alla somma delle quantità indicate nei moduli RT-VEIC.",
                             "           Ricevuta da terzi: 10 Kg - Somma RT-VEIC: 20 Kg", ""}));
        QVERIFY(contiene(f, {errore, "---------> Scheda ROT codice rifiuto: 100000", "           la quantità ricevuta da terzi dev'essere uguale"}));
        // The table order: received codes first (170000 .. 170149), then 100000.
        QStringList codici;
        // 27 is the length of the prefix. Codes 170149 and 100000 have two findings each, M4 and
        // M5, so a title equal to the one before it is skipped to leave each code once.
        for (const QString &t : titoli(f))
            if (t.startsWith("Scheda ROT codice rifiuto: ") && (codici.isEmpty() || codici.last() != t.mid(27))) codici << t.mid(27);
        QCOMPARE(codici.size(), 151);
        QCOMPARE(codici.first(), QStringLiteral("170000"));
        QCOMPARE(codici.at(149), QStringLiteral("170149"));
        QCOMPARE(codici.last(), QStringLiteral("100000"));
    }

    // The sheets in kind order; the result and nothing without sheets.
    void sheetsInKindOrder()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // Written as 3, 1, 2 so that the expected order AUT, ROT, FRA cannot be that of insertion.
        db.vfu(sa, 3);
        db.vfu(sa, 1);
        db.vfu(sa, 2);
        QStringList t;
        // Only neighbouring equal titles are merged, so findings of one sheet split by those of
        // another would show up as a repeated title.
        for (const QString &x : titoli(findings()))
            if (t.isEmpty() || t.last() != x) t << x;
        QCOMPARE(t, (QStringList{"Scheda AUT", "Scheda ROT", "Scheda FRA", "Scheda SA1"}));

        // A second declaration without vehicle sheets: the check must return false and write
        // nothing at all, although the same database holds three sheets of another declaration.
        const qint64 altra = db.dichiarazione("ALTRA", "BBBBBB80A01H501U");
        const Dichiarazione d = vt::leggi(db.cn, altra);
        vt::Chiamata k(d);
        QVERIFY(!controllaVfu(d, k.c()));
        QVERIFY(k.bytes().isEmpty());
    }
};

QTEST_MAIN(TestVeicoli)
#include "tst_veicoli.moc"
