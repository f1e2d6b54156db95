// The checks of the packaging sheet IMB: per code (received against RT-IMB, origin,
// management), its modules (foreign origin, MG warnings and flags) and the sheet
// (delivered, multi-material treatment, materials box), through rows written into a
// fixture database.
#include <QtTest>
#include "cp1252.h"
#include "verificaTest.h"

using namespace verifica;
using Colonne = QList<QPair<QString, Value>>;
using Operazioni = QList<QPair<QString, double>>;   // operation code, kg
using Posizioni = QList<QPair<int, double>>;        // position, kg

using vt::attenzione, vt::errore, vt::vuota, vt::contiene, vt::tutte;

namespace {
// Gives the index of the first line equal to the whole of `riga`, or -1 when there is none. A
// comparison of two positions therefore says something about order only once both lines are known
// to be present.
int posizione(const QStringList &l, const QString &riga) { return int(l.indexOf(riga)); }
} // namespace

// The tests work at two levels. Most run the whole verification on the fixture file and read the
// report's lines, since titles, order and wording are what they check. The flag, no-sheet and
// materials tests read one declaration and call controllaImb on it directly, because flags and
// imbQta are not visible in the report.
class TestImballaggi : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The database of the running case. The test bodies write their rows through a vt::Db on it,
    // and the verification then opens the same path.
    QString path;
    // Runs the verification anew at each call, so it must come after the last row is written.
    // Tests that also need the counters, the outcome or the raw bytes call vt::run themselves and
    // keep its result.
    QStringList findings()
    {
        return vt::findingsOf(vt::run(path, tutte()).lines(), QStringLiteral("ROSSI SPA"));
    }
private slots:
    // Qt Test calls this before each test function and, for the data-driven ones, before each data
    // row, so `path` is set again before any body opens it.
    void init() { path = vt::makeDb(dir.path()); }

    // C5: public-surface receipts against the RT-IMB modules of that surface, 5 % on
    // the sheet's value; C6 the same for private surface.
    void receivedAgainstRT_data()
    {
        QTest::addColumn<double>("ricevuto");      // RecImb position 1, kg; < 0 no row
        QTest::addColumn<QList<double>>("rt");     // RT-IMB modules, kg
        QTest::addColumn<int>("mbFlag");
        QTest::addColumn<QStringList>("attese");   // blocks expected, in order ("" none)
        // This block stops before the line with the two quantities, which differ from row to row
        // and are appended by each. The private-surface block below is complete, as only the last
        // row uses it.
        const QStringList c5 = {errore, "---------> Scheda IMB codice rifiuto: 150101",
                                "           La quantità ricevuta da terzi da superficie pubblica dev'essere uguale",
                                "           alla somma delle quantità indicate nei corrispondenti moduli RT-IMB."};
        const QStringList c6 = {errore, "---------> Scheda IMB codice rifiuto: 150101",
                                "           La quantità ricevuta da terzi da superficie privata dev'essere uguale",
                                "           alla somma delle quantità indicate nei corrispondenti moduli RT-IMB.",
                                "           Ricevuta da terzi: 0 Kg - Somma RT-IMB: 100 Kg", ""};
        // The tolerance is 5 % of the 100 kg received, that is 5 kg. 94 kg is 6 kg short and is
        // reported, while the next row's 95 kg is exactly 5 kg short and passes: the limit itself
        // is allowed.
        QTest::newRow("94 kg") << 100.0 << QList<double>{94} << 1
                               << (c5 + QStringList{"           Ricevuta da terzi: 100 Kg - Somma RT-IMB: 94 Kg", ""});
        QTest::newRow("95 kg") << 100.0 << QList<double>{95} << 1 << QStringList{};
        // The modules are summed before they are compared: 50 + 55 = 105 kg, again exactly at the
        // limit, this time from above. Compared one by one, each would be far from 100.
        QTest::newRow("105 kg in two") << 100.0 << QList<double>{50, 55} << 1 << QStringList{};
        // 5.1 kg over the received amount is outside the tolerance. The expected text also fixes
        // the number format: whole kilograms print without decimals, others with a comma and three
        // digits.
        QTest::newRow("105.1 kg") << 100.0 << QList<double>{105.1} << 1
                                  << (c5 + QStringList{"           Ricevuta da terzi: 100 Kg - Somma RT-IMB: 105,100 Kg", ""});
        // The negative amount makes the test write no received row at all. The sheet's side then
        // counts as 0 kg, 5 % of which leaves no tolerance, so the 10 kg of the module are an
        // error.
        QTest::newRow("no position-1 row") << -1.0 << QList<double>{10} << 1
                                           << (c5 + QStringList{"           Ricevuta da terzi: 0 Kg - Somma RT-IMB: 10 Kg", ""});
        // The row is received from public surface but the module carries mbFlag 2, so both sides
        // fail: public 100 against 0, private 0 against 100. The joined list expects the public
        // block before the private one.
        QTest::newRow("private modules") << 100.0 << QList<double>{100} << 2
                                         << (c5 + QStringList{"           Ricevuta da terzi: 100 Kg - Somma RT-IMB: 0 Kg", ""} + c6);
    }
    void receivedAgainstRT()
    {
        QFETCH(double, ricevuto);
        QFETCH(QList<double>, rt);
        QFETCH(int, mbFlag);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        // The 100 kg delivered equal the DR-IMB module added below, which keeps the
        // delivered-against-DR rule silent. The rows that expect no finding compare the entire
        // report, so one unrelated warning would fail them.
        const qint64 si = db.imb(db.dichiarazione(), {{"qtaTerzi", vt::q(100)}});
        // Zero would still write a row; only a negative amount leaves it out.
        if (ricevuto >= 0) db.recImb(si, "150101", 1, ricevuto);
        for (double x : rt) db.modImb(si, "150101", 1, {{"mbFlag", mbFlag}, {"qtaMod", vt::q(x)}});
        // Besides balancing the sheet, this module gives the received waste a destination. Without
        // it and without an MG-IMB module, the received code would raise the error about missing
        // management.
        const qint64 dr = db.modImb(si, "150101", 2, {{"qtaMod", vt::q(100)}});
        Q_UNUSED(dr);
        const vt::Esito e = vt::run(path, tutte());
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        if (attese.isEmpty()) {
            // Nothing at all: the declaration is not even headed.
            QCOMPARE(e.lines(), vt::banner());
            QCOMPARE(e.r.contatori.corrette, 1);
        } else {
            // Only the expected block is looked for, since a faulty row can raise other findings
            // too: with no received row, the 100 kg delivered have no origin.
            QVERIFY2(contiene(f, attese), qPrintable(f.join("\n")));
            QCOMPARE(e.r.contatori.errate, 1);
        }
    }

    // M1: a foreign RT-IMB module without treatment type, numbered within its code in
    // module order whatever the order of insertion; the typographic apostrophe is byte
    // 0x92 of the report.
    void foreignModules()
    {
        vt::Db db(path);
        // The quantities are chosen to balance, so that the titles compared below come from the
        // modules alone. For 150101 the RT-IMB modules give 50 + 40 + 50 + 10 = 150 kg, for 150102
        // 10 kg, and 160 kg is what the sheet delivers.
        const qint64 si = db.imb(db.dichiarazione(), {{"qtaTerzi", vt::q(160)}});
        db.recImb(si, "150101", 1, 150);
        db.recImb(si, "150102", 2, 10);
        // Province 0 marks the foreign origin and discDep 0 the absent treatment; the finding
        // needs both. Each variant below changes one of these two.
        const Colonne estero = {{"prvIstat", 0}, {"nazID", 250}, {"discDep", 0}, {"mbFlag", 1}, {"qtaMod", vt::q(50)}};
        db.modImb(si, "150101", 1, estero);                                                         // A n. 1
        // Inserted between the first and second module of 150101, it must not use up a number of
        // that code. Its mbFlag is 2 because the 10 kg of 150102 were received at position 2,
        // private surface.
        db.modImb(si, "150102", 1, {{"prvIstat", 0}, {"nazID", 250}, {"discDep", 0}, {"mbFlag", 2}, {"qtaMod", vt::q(10)}}); // B n. 1
        // With discDep 2 this module has no finding, yet it still takes number 2, so the next one
        // is reported as n. 3 and not as n. 2.
        db.modImb(si, "150101", 1, {{"prvIstat", 0}, {"nazID", 250}, {"discDep", 2}, {"mbFlag", 1}, {"qtaMod", vt::q(40)}}); // A n. 2, treated
        db.modImb(si, "150101", 1, estero);                                                         // A n. 3
        db.modImb(si, "150101", 1, {{"prvIstat", Value()}, {"nazID", 250}, {"discDep", 0}, {"mbFlag", 1}, {"qtaMod", vt::q(10)}}); // A n. 4, no place
        // The two DR-IMB modules, 150 and 10 kg, add up to the sheet's 160 kg delivered.
        db.modImb(si, "150101", 2, {{"qtaMod", vt::q(150)}});
        db.modImb(si, "150102", 2, {{"qtaMod", vt::q(10)}});
        const vt::Esito e = vt::run(path, tutte());
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        const QStringList corpo = {"           E’ stata indicata la provenienza estera del rifiuto",
                                   "           e non è stato specificato alcun tipo di trattamento nel modulo RT-IMB.", vuota};
        // Collects the titles in report order; 11 is the length of the arrow and the space before
        // each title. The expected list shows two passes: the sheet's own findings sorted by code,
        // then the finding about the value that cannot be written, which is why 150101 n. 4 stands
        // after 150102.
        QStringList titoli;
        for (const QString &l : f)
            if (l.startsWith("---------> ")) titoli << l.mid(11);
        // The module without a place has no M1, but the file would carry its province as 0,
        // which M1 reads otherwise: the value is an error of its own.
        QCOMPARE(titoli, (QStringList{"Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1", "Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 3",
                                      "Scheda IMB codice rifiuto: 150102 modulo RT-IMB n. 1", "Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 4"}));
        // Modules 1 and 3 of 150101 and module 1 of 150102. The treated module and the one with an
        // empty province must not add to the count.
        QCOMPARE(f.count(corpo.first()), 3);
        QVERIFY(contiene(f, {errore, "---------> Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 4",
                             "           il valore (vuoto) del campo \"Provincia\" non può essere scritto nel file di esportazione:"}));
        QVERIFY(contiene(f, QStringList{errore, "---------> Scheda IMB codice rifiuto: 150101 modulo RT-IMB n. 1"} + corpo));
        QVERIFY(e.report.contains("           E\x92 stata indicata la provenienza estera del rifiuto\r\n"));
    }

    // The three fixed warnings of an MG-IMB module, under the code's title.
    void managementWarnings_data()
    {
        QTest::addColumn<Colonne>("modulo");
        QTest::addColumn<Operazioni>("righe");  // operation, kg
        QTest::addColumn<QString>("attesa");                       // first detail line, "" none
        const QString giacenze = "Nella scheda MG è stata indicata una quantità in giacenza da avviare a recupero";
        const QString r13 = "La quantità in R13 è uguale alla somma delle quantità da R1 a R12:";
        const QString d15 = "La quantità in D15 è uguale alla somma delle quantità da D1 a D14:";
        using R = Operazioni;
        // Both stocks are brought to one unit before they are compared: 2 with unit 2 is 2 t, or
        // 2000 kg, and equals the 2000 kg of the other. Compared as stored, 2 and 2000 would
        // differ and the warning would be lost.
        QTest::newRow("stocks 2 t and 2000 kg") << Colonne{{"qtaMod", vt::q(2)}, {"umiMod", 2}, {"qtaSmalt", vt::q(2000)}, {"umiSmalt", 1}}
                                                << R{} << giacenze;
        // One kilogram of difference silences the warning: it asks for equality and has no 5 %
        // tolerance.
        QTest::newRow("stocks 2 t and 2001 kg") << Colonne{{"qtaMod", vt::q(2)}, {"umiMod", 2}, {"qtaSmalt", vt::q(2001)}, {"umiSmalt", 1}}
                                                << R{} << "";
        // The landfill quantity counts on the disposal side, so 500 kg in qtaDep equal the 500 kg
        // of D15 although no other D operation has a row.
        QTest::newRow("landfill 500 kg, D15 500 kg") << Colonne{{"qtaDep", vt::q(500)}} << R{{"D15", 500}} << d15;
        QTest::newRow("D13 500 kg, D15 500 kg") << Colonne{} << R{{"D13", 500}, {"D15", 500}} << d15;
        // The other disposals sum to 0, which is not 500, so D15 by itself is no finding.
        QTest::newRow("D15 alone") << Colonne{} << R{{"D15", 500}} << "";
        // 400 + 600 = 1000 kg, equal to R13. Neither row matches R13 alone, so the case passes
        // only if the operations are summed.
        QTest::newRow("R1 400, R4 600, R13 1 t") << Colonne{} << R{{"R1", 400}, {"R4", 600}, {"R13", 1000}} << r13;
        // Here both sides are 0 and therefore equal, but an equality of zeros must not warn.
        QTest::newRow("R13 and a zero R4") << Colonne{} << R{{"R4", 0}, {"R13", 0}} << "";
    }
    void managementWarnings()
    {
        QFETCH(Colonne, modulo);
        QFETCH(Operazioni, righe);
        QFETCH(QString, attesa);
        vt::Db db(path);
        const qint64 si = db.imb(db.dichiarazione());
        // Position 3 is waste produced. It gives the code an origin, without which the operations
        // below would raise the zero-origin warning under the very title that the silent rows
        // require to be absent.
        db.recImb(si, "150101", 3, 10);
        const qint64 mg = db.modImb(si, "150101", 4, modulo);
        // The first letter of the operation selects the position of its row: 1 for recovery, 2 for
        // disposal. The flag test uses the same rule.
        for (const auto &[op, x] : righe) db.recModImb(mg, op.startsWith('R') ? 1 : 2, op, x);
        const QStringList f = findings();
        if (attesa.isEmpty()) {
            // Stricter than looking for the one warning: no finding of any kind may carry the
            // code's title.
            QVERIFY2(!f.contains("---------> Scheda IMB codice rifiuto: 150101"), qPrintable(f.join("\n")));
        } else {
            QVERIFY2(contiene(f, {attenzione, "---------> Scheda IMB codice rifiuto: 150101", "           " + attesa}), qPrintable(f.join("\n")));
        }
    }

    // The declaration flags of the MG-IMB modules.
    void managementFlags_data()
    {
        QTest::addColumn<Colonne>("modulo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<Operazioni>("righe");
        QTest::addColumn<QString>("attesi");  // letters: P presente, D discarica, R recupero, S smaltimento, I R1/D10, U urbano
        using R = Operazioni;
        // A module with no quantity at all still counts as present. Every row below therefore
        // begins with P.
        QTest::newRow("empty module") << Colonne{} << "150101" << R{} << "P";
        // A landfill quantity sets its own flag and not the disposal one, which takes an operation
        // row such as D10.
        QTest::newRow("landfill 1 kg") << Colonne{{"qtaDep", vt::q(1)}} << "150101" << R{} << "PD";
        QTest::newRow("landfill art. 191") << Colonne{{"qta191", vt::q(1)}} << "150101" << R{} << "PD";
        // The urban flag depends on both operation and code. This row and the two after it change
        // one at a time: R10 on the same code and R3 on 170101 each give plain recovery.
        QTest::newRow("R3 on an urban code") << Colonne{} << "150101" << R{{"R3", 5}} << "PRU";
        QTest::newRow("R10 on an urban code") << Colonne{} << "150101" << R{{"R10", 5}} << "PR";
        QTest::newRow("R3 on another code") << Colonne{} << "170101" << R{{"R3", 5}} << "PR";
        QTest::newRow("R1") << Colonne{} << "150101" << R{{"R1", 5}} << "PRI";
        QTest::newRow("D10") << Colonne{} << "150101" << R{{"D10", 5}} << "PSI";
        // An operation row of 0 kg sets neither the recovery nor the R1/D10 flag: the quantity
        // decides, not the presence of the row.
        QTest::newRow("R1 of 0 kg") << Colonne{} << "150101" << R{{"R1", 0}} << "P";
    }
    void managementFlags()
    {
        QFETCH(Colonne, modulo);
        QFETCH(QString, codice);
        QFETCH(Operazioni, righe);
        QFETCH(QString, attesi);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 si = db.imb(sa);
        const qint64 mg = db.modImb(si, codice, 4, modulo);
        for (const auto &[op, x] : righe) db.recModImb(mg, op.startsWith('R') ? 1 : 2, op, x);
        const Dichiarazione d = vt::leggi(db.cn, sa);
        // The flags are read back through the same `k` after the check, so it has to outlive the
        // call.
        vt::Chiamata k(d);
        QVERIFY(controllaImb(d, k.c()));
        const FlagDichiarazione &f = k.c().flag;
        // The letters are appended in the fixed order P, D, R, S, I, U, and the strings of the
        // data rows must be written in that order to compare equal.
        QString presenti;
        if (f.mgPresente) presenti += 'P';
        if (f.mgDiscarica) presenti += 'D';
        if (f.mgRecupero) presenti += 'R';
        if (f.mgSmaltimento) presenti += 'S';
        if (f.mgR1D10) presenti += 'I';
        if (f.ricicloUrbanoImb) presenti += 'U';
        QCOMPARE(presenti, attesi);
        // These flags must stay unset in every row, including R3 on an urban code, where the
        // similar flag of the packaging sheet is set.
        QVERIFY(!f.ricicloUrbanoRif && !f.mgRecuperoMateria && !f.autRiciclo);
    }

    // No SezImb row: false, nothing written, no flag, imbQta as handed over.
    void noSheet()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const Dichiarazione d = vt::leggi(db.cn, sa);
        vt::Chiamata k(d);
        // The values 1 to 7 make any write visible. Had the array been left at zero, a check that
        // cleared it would go unnoticed.
        for (int i = 0; i < 7; ++i) k.c().imbQta[size_t(i)] = ::Currency::fromInt(i + 1);
        QVERIFY(!controllaImb(d, k.c()));
        QVERIFY(k.bytes().isEmpty());
        const FlagDichiarazione &f = k.c().flag;
        QVERIFY(!f.mgPresente && !f.mgDiscarica && !f.mgRecupero && !f.mgSmaltimento && !f.mgR1D10 && !f.ricicloUrbanoImb);
        for (int i = 0; i < 7; ++i) QCOMPARE(k.c().imbQta[size_t(i)], ::Currency::fromInt(i + 1));
    }

    // The materials box: 1 .. 6 handed on as stored, "Altro" never; an empty value is 0.
    void materialsBox()
    {
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // Quantity 2 has unit 2 but is expected back as 2, not as 2000: the value is handed on
        // without conversion. The null in the first material tests the empty case.
        db.imb(sa, {{"msQta01", Value()}, {"msQta02", vt::q(2)}, {"msUmi02", 2}, {"msQta03", vt::q(3)}, {"msQta04", vt::q(4)},
                    {"msQta05", vt::q(5)}, {"msQta06", vt::q(6.5)}, {"msQta07", vt::q(7)}, {"qtaGiac", vt::q(1)}});
        const Dichiarazione d = vt::leggi(db.cn, sa);
        vt::Chiamata k(d);
        // The last slot would belong to the seventh material. It starts at 99 so that the 7 stored
        // in the sheet shows up if it is ever copied there.
        k.c().imbQta[6] = ::Currency::fromInt(99);
        // The result is true because the sheet exists; it does not say whether there were
        // findings.
        QVERIFY(controllaImb(d, k.c()));
        const std::array<double, 7> attesi = {0, 2, 3, 4, 5, 6.5, 99};
        for (int i = 0; i < 7; ++i) QCOMPARE(k.c().imbQta[size_t(i)], ::Currency::fromDouble(attesi[size_t(i)]));
    }

    // The sheet rules: multi-material treatment (S3, S4), only "Altro" (S5), nothing
    // at all (S2), delivered against DR-IMB (S1); an empty material does not stop the run.
    void sheetRules_data()
    {
        QTest::addColumn<Colonne>("scheda");
        QTest::addColumn<Posizioni>("righe150106"); // position, kg
        QTest::addColumn<QStringList>("attese");
        QTest::addColumn<QStringList>("assenti");
        using R = Posizioni;
        const QString s3 = "           E’ stata indicata un’attività di trattamento imballaggi multimateriale,";
        const QString s4 = "           Non è stata indicata un’attività di trattamento imballaggi multimateriale,";
        const QString s5 = "           Nella scheda MAT è stata indicata solo la voce Altro:";
        const QString s2 = "           Dev'essere indicata almeno una tra le attività di origine e destinazione del rifiuto,";
        const QString s1 = "           alla somma delle quantità di tutti i moduli DR-IMB allegati alla stessa.";
        // One characteristic line for each of the five rules. Inside this function the name hides
        // vt::tutte, which the test body below calls.
        const QStringList tutte = {s1, s2, s3, s4, s5};
        // Gives the lines of all rules but the ones named, so that a row expecting one finding
        // also requires the other four rules to be silent.
        auto tranne = [&](const QStringList &x) {
            QStringList l = tutte;
            for (const QString &s : x) l.removeAll(s);
            return l;
        };
        // Position 1 is waste received and position 4 waste that comes out of the multi-material
        // treatment. Something went in and nothing came out; the next row is the reverse.
        QTest::newRow("received 150106, no position 4")
            << Colonne{} << R{{1, 10}} << QStringList{attenzione, "---------> Scheda IMB", s3,
                                                      "           ma non è presente alcun rifiuto prodotto da tale attività nello specifico riquadro.",
                                                      "           Attenzione: per i soggetti che effettuano solo attività di stoccaggio il messaggio non è significativo.",
                                                      vuota}
            << tranne({s3});
        QTest::newRow("position 4, nothing received")
            << Colonne{} << R{{4, 10}} << QStringList{attenzione, "---------> Scheda IMB", s4,
                                                      "           ma sono presenti rifiuti prodotti da tale attività nello specifico riquadro.", vuota}
            << tranne({s4});
        QTest::newRow("both") << Colonne{} << R{{2, 10}, {4, 10}} << QStringList{} << tutte;
        // A received row of 0 kg is no receipt, so no treatment output is asked for. The 1 kg at
        // position 3 keeps the sheet from counting as empty, and does the same in the rows about
        // the materials.
        QTest::newRow("received 0 kg") << Colonne{} << R{{1, 0}, {3, 1}} << QStringList{} << tutte;
        QTest::newRow("only Altro") << Colonne{{"msQta07", vt::q(3)}} << R{{3, 1}}
                                    << QStringList{attenzione, "---------> Scheda IMB", s5,
                                                   "           verificare la presenza di un materiale più appropriato.", vuota}
                                    << tranne({s5});
        QTest::newRow("Altro with glass") << Colonne{{"msQta02", vt::q(1)}, {"msQta07", vt::q(3)}} << R{{3, 1}} << QStringList{} << tutte;
        // Null materials must be read as 0. If they made the test for other materials unknown, the
        // warning about the single entry would disappear.
        QTest::newRow("only Altro, the others empty")
            << Colonne{{"msQta01", Value()}, {"msQta02", Value()}, {"msQta03", Value()}, {"msQta04", Value()}, {"msQta05", Value()},
                       {"msQta06", Value()}, {"msQta07", vt::q(3)}}
            << R{{3, 1}} << QStringList{"---------> Scheda IMB", s5} << tranne({s5});
        // The counterpart: when the "Altro" quantity is itself null, it is not an entry and there
        // is nothing to warn about.
        QTest::newRow("every material empty") << Colonne{{"msQta01", Value()}, {"msQta07", Value()}} << R{{3, 1}} << QStringList{} << tutte;
        QTest::newRow("empty sheet") << Colonne{} << R{} << QStringList{errore, "---------> Scheda IMB", s2,
                                                                         "           oppure compilare un modulo MG-IMB.", vuota}
                                     << tranne({s2});
        QTest::newRow("stock only") << Colonne{{"qtaGiac", vt::q(1)}} << R{} << QStringList{} << tutte;
        // The quantity must not be rounded to whole kilograms before the test for an empty sheet:
        // 0.4 would become 0 and raise the error.
        QTest::newRow("produced 0.4 kg") << Colonne{} << R{{3, 0.4}} << QStringList{} << tutte;
        // The waste is produced, not received, so the test body adds no DR-IMB module and leaves
        // this delivered quantity as it is: 100 kg against 0.
        QTest::newRow("delivered 100 kg, no DR-IMB")
            << Colonne{{"qtaTerzi", vt::q(100)}} << R{{3, 100}}
            << QStringList{attenzione, "---------> Scheda IMB",
                           "           La quantità del rifiuto consegnato a terzi della scheda dev'essere uguale", s1,
                           "           Quantità consegnata: 100 Kg - Somma DR-IMB: 0 Kg", ""}
            << tranne({s1});
    }
    void sheetRules()
    {
        QFETCH(Colonne, scheda);
        QFETCH(Posizioni, righe150106);
        QFETCH(QStringList, attese);
        QFETCH(QStringList, assenti);
        vt::Db db(path);
        const qint64 si = db.imb(db.dichiarazione(), scheda);
        // Sums positions 1 and 2, the two received ones. Positions 3 and 4 need no destination
        // here.
        double ricevuto = 0;
        for (const auto &[pos, x] : righe150106) {
            db.recImb(si, "150106", pos, x);
            if (pos <= 2) ricevuto += x;
        }
        // A receipt needs modules that go with it. The DR-IMB module and the delivered quantity of
        // the sheet are set to the same amount, or the delivered rule would speak in rows that
        // require it to be silent. The update replaces any delivered quantity from the data row,
        // so a row with a receipt cannot set its own.
        if (ricevuto > 0) {
            db.modImb(si, "150106", 1, {{"mbFlag", 1}, {"qtaMod", vt::q(ricevuto)}});
            db.modImb(si, "150106", 2, {{"qtaMod", vt::q(ricevuto)}});
            QVERIFY(db.cn.exec("UPDATE SezImb SET qtaTerzi = ?, umiTerzi = 1 WHERE siID = ?", {vt::q(ricevuto), si}));
        }
        const vt::Esito e = vt::run(path, tutte());
        QCOMPARE(e.r.esito, EsitoVerifica::Completata);
        const QStringList f = vt::findingsOf(e.lines(), "ROSSI SPA");
        if (!attese.isEmpty()) QVERIFY2(contiene(f, attese), qPrintable(f.join("\n")));
        // The comparison is with whole lines, so the strings of the data rows must keep the
        // report's indentation; a shortened text would be "absent" without proving anything.
        for (const QString &a : assenti) QVERIFY2(!f.contains(a), qPrintable(a));
        // Only the row with the other materials empty lists its title first, without a severity
        // line, so this picks out that row. Byte 0xE8 is the accented e in Windows-1252.
        if (attese.size() > 1 && attese.first() == QLatin1String("---------> Scheda IMB")) {
            // S5 of a box whose other materials are empty: the raw bytes carry no surprise.
            QVERIFY(e.report.contains("Nella scheda MAT \xe8 stata indicata solo la voce Altro:\r\n"));
        }
        // Selects the row with a receipt and no treatment output. The byte literal is split after
        // \x92 because a hexadecimal escape takes in every hex digit that follows, and the "a" of
        // the next word would become part of it.
        if (attese.contains("           E’ stata indicata un’attività di trattamento imballaggi multimateriale,"))
            QVERIFY(e.report.contains("           E\x92 stata indicata un\x92""attivit\xe0 di trattamento imballaggi multimateriale,\r\n"));
    }

    // C1 .. C4, C7 and the order of the findings: the modules first, then the codes in
    // ascending order whatever the order of insertion, then the sheet.
    void codeRulesAndOrder()
    {
        // The codes are inserted from the highest to the lowest, so findings in order of insertion
        // would come out reversed and fail the comparison of titles.
        vt::Db db(path);
        // Delivered 40 kg against DR-IMB modules of 30 kg: S1 closes the findings of the sheet.
        const qint64 si = db.imb(db.dichiarazione(), {{"qtaTerzi", vt::q(40)}});
        // 180101: produced only, chapter not admitted.
        db.recImb(si, "180101", 3, 5);
        // 160101: received from private surface, chapter not admitted; no management (C7).
        db.recImb(si, "160101", 2, 10);
        // Matches the 10 kg received from private surface, so the only findings left for this code
        // are the chapter and the missing management.
        db.modImb(si, "160101", 1, {{"mbFlag", 2}, {"qtaMod", vt::q(10)}});
        // 150103: no origin, but delivered, managed and carried (C2, C3, C4).
        db.modImb(si, "150103", 2, {{"qtaMod", vt::q(30)}});
        // The module itself has no quantities; the 4 kg of R3 in its row are what makes the
        // management differ from zero.
        const qint64 mg = db.modImb(si, "150103", 4, {});
        db.recModImb(mg, 1, "R3", 4);
        // The module of kind 3 is what makes the carried quantity non-zero, for the third of the
        // zero-origin warnings.
        db.modImb(si, "150103", 3, {});
        // 150101: a foreign RT-IMB module, a finding of the module pass.
        db.recImb(si, "150101", 1, 7);
        // Its 7 kg equal those received from public surface, which leaves the foreign origin as
        // the one finding tied to this code.
        db.modImb(si, "150101", 1, {{"prvIstat", 0}, {"discDep", 0}, {"mbFlag", 1}, {"qtaMod", vt::q(7)}});
        const qint64 mg2 = db.modImb(si, "150101", 4, {{"qtaMod", vt::q(7)}});
        Q_UNUSED(mg2);

        const QStringList f = findings();
        QStringList titoli;
        for (const QString &l : f)
            if (l.startsWith("---------> Scheda")) titoli << l.mid(11);
        const QString imb = "Scheda IMB codice rifiuto: ";
        // Only the first eight titles are compared, which leaves room for findings after those of
        // the sheet. A title repeats once per finding: three for 150103, two for 160101.
        QCOMPARE(titoli.mid(0, 8), (QStringList{imb + "150101 modulo RT-IMB n. 1", imb + "150103", imb + "150103", imb + "150103",
                                                imb + "160101", imb + "160101", imb + "180101", "Scheda IMB"}));
        // Expects the three zero-origin warnings one after the other: delivered, then managed,
        // then carried.
        QVERIFY(contiene(f, {attenzione, "---------> " + imb + "150103",
                             "           La quantità in origine (ricevuto + prodotto) è ZERO,",
                             "           mentre la quantità conferita è DIVERSA DA ZERO.", vuota, attenzione, "---------> " + imb + "150103",
                             "           La quantità in origine (ricevuto + prodotto) è ZERO,",
                             "           mentre la somma delle attività di recupero o smaltimento",
                             "           svolte nell'unità locale è DIVERSA DA ZERO.", vuota, attenzione, "---------> " + imb + "150103",
                             "           La quantità in origine (ricevuto + prodotto) è ZERO,",
                             "           la quantità trasportata è DIVERSA DA ZERO.", vuota}));
        // Within a code the warning about its chapter comes before the error about the missing
        // management, so the order does not follow severity.
        QVERIFY(contiene(f, {attenzione, "---------> " + imb + "160101",
                             "           E' stato indicato un rifiuto ricevuto con codice non compatibile con gli imballaggi.",
                             "           Verificare la correttezza del codice.", vuota, errore, "---------> " + imb + "160101",
                             "           La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione",
                             "           (modulo MG-IMB) e la quantità consegnata a terzi è ZERO (modulo DR-IMB).", vuota}));
        // Waste that is only produced has its own wording and no management error, since nothing
        // was received.
        QVERIFY(contiene(f, {attenzione, "---------> " + imb + "180101",
                             "           E' stato indicato un rifiuto prodotto con codice non compatibile",
                             "           con i rifiuti derivanti dalla gestione degli imballaggi.",
                             "           Verificare la correttezza del codice.", vuota}));
        // The stock of the MG-IMB module of 150101 is a management: no C7 there.
        QCOMPARE(f.count("---------> " + imb + "150101"), 0);
        // Both titles are known to be in the list from the comparison above, so neither index is
        // -1 and the test really compares order.
        QVERIFY(posizione(f, "---------> " + imb + "150101 modulo RT-IMB n. 1") < posizione(f, "---------> " + imb + "150103"));
    }
};

// The class is declared in this source file, so its meta-object code has to be included after it;
// without that include the Q_OBJECT members would have no definition and the program would not
// link.
QTEST_MAIN(TestImballaggi)
#include "tst_imballaggi.moc"
