// The MG module printer of every family: the page plan, the reading of the operation
// rows and the pages of RIF, vehicle and RAEE modules.
#include <QtTest>
#include "printTest.h"
#include "printSections.h"
#include "stampaModMG.h"
#include "msgservice.h"

using namespace printtest;

// Checks the MG printer in two layers: pianificaMG and OperazioniMG are called directly with plain
// values, and whole modules are printed to PDF and read back as words with positions. A printing
// test opens a Sessione, inserts the sheet, module and operation rows, builds a ModuloMG key and
// passes it to stampaMG, then measures the pages with the helpers below. Positions are in
// centimetres from the bottom left corner, so a small y is near the foot. Value has to be a
// registered metatype because unaLettura_data uses it as a column type.
Q_DECLARE_METATYPE(Value)

namespace {

// Currency keeps four decimals in a whole number, so 1.5 becomes raw 15000. Rounding rather than
// truncating keeps a double that falls just under its decimal value from losing a unit.
Value qta(double v) { return Value(::Currency::fromRaw(qRound64(v * 10000))); }

// Runs the printer on one module into a file; "" on failure.
QString stampaMG(Sessione &s, const ModuloMG &m)
{
    // The counter gives each call its own file name, so a second print in the same session never
    // overwrites the first.
    static int n = 0;
    const QString pdf = s.percorso(QStringLiteral("mg%1.pdf").arg(++n));
    // Has to be alive before the print starts: the text of a refusal is read back from it for the
    // warning below.
    ScriptedMessages msgs;
    ImpostazioniStampa imp;
    imp.uscita = PrintOutput::file(pdf);
    // The job's prnSaID is fixed at 1 further down, so the declaration under test has to be the
    // first one of its session; veicoli asserts this before it prints.
    imp.saID = m.famiglia == FamigliaMG::Rif ? 0 : 1;
    imp.codFisc = QStringLiteral("RSSMRA80A01H501U");
    const EsitoStampa e = eseguiStampa(imp, [&](PrintJob &job) {
        job.prnSaID = 1;
        stampaModMG(job, m);
    });
    if (e != EsitoStampa::Stampata) {
        qWarning() << int(e) << msgs.lastText();
        return QString();
    }
    QString d;
    // A print reported as done still counts as a failure when qpdf rejects the file, so callers
    // that get a path can rely on a well-formed PDF.
    if (!qpdfCheck(pdf, &d)) {
        qWarning() << d;
        return QString();
    }
    return pdf;
}

// The foot line of a page: the words whose top edge is under 1.9, joined with single blanks, such
// as "Modulo MG 1/2". The body has to stay above 2.0, which the page tests check separately,
// otherwise its words would end up in this string.
QString piede(const QString &pdf, int pagina)
{
    QStringList w;
    for (const Parola &p : parole(pdf, pagina))
        if (p.y1 < 1.9) w << p.testo;
    return w.join(QLatin1Char(' '));
}
// One foot per page in page order, so comparing the list with the expected one checks the number
// of pages and their numbering together.
QStringList piedi(const QString &pdf)
{
    QStringList l;
    for (int i = 1; i <= pagine(pdf); ++i) l << piede(pdf, i);
    return l;
}

// A RIF sheet with one MG module, the module's key for the printer.
ModuloMG moduloRifMG(int saID, const Colonne &colonne = {}, int tipoImpianto = 0)
{
    // The sheet comes first because the module row needs its key. The plant type is written to the
    // module's Privati column and repeated in the key, so both agree; callers pass it as the
    // argument and not among the columns.
    const int r = schedaRif(saID, QStringLiteral("150101"));
    Colonne c = colonne;
    c << qMakePair(QStringLiteral("Privati"), Value(tipoImpianto));
    ModuloMG m;
    m.famiglia = FamigliaMG::Rif;
    m.numero = 1;
    m.rifCod = QStringLiteral("150101");
    m.idScheda = r;
    m.idModulo = moduloRif(r, 4, c);
    m.tipoImpianto = tipoImpianto;
    m.ordinale = 1;
    return m;
}

// Inserts a vehicle sheet of type 1 with one MG module (tipoMod 4) and returns the module's key,
// which opVeicolo needs. The rifCod is the one chiaveVeicolo asks for: the two have to stay equal,
// or the printer is given a key that matches no row.
int moduloVeicolo(int saID, const Colonne &colonne = {})
{
    const int v = int(riga(QStringLiteral("SezVfu"), {{QStringLiteral("saID"), saID}, {QStringLiteral("vfuTipo"), 1}}));
    Colonne c = {{QStringLiteral("vfuID"), v}, {QStringLiteral("tipoMod"), 4}, {QStringLiteral("rifCod"), QStringLiteral("160104")}};
    c << colonne;
    return int(riga(QStringLiteral("ModVfu"), c));
}
// The quantity is always 1 with unit 2 (t), because the vehicle tests look at which blocks and
// pages appear and not at the amounts.
void opVeicolo(int mvID, int pos, const char *codice)
{
    riga(QStringLiteral("RecModVfu"), {{QStringLiteral("mvID"), mvID}, {QStringLiteral("Posizione"), pos},
                                       {QStringLiteral("Codice"), QString::fromLatin1(codice)},
                                       {QStringLiteral("qta"), qta(1)}, {QStringLiteral("umi"), 2}});
}
// Carries no row keys, unlike the RIF key: the module is identified by its code and family within
// the declaration set on the job.
ModuloMG chiaveVeicolo()
{
    ModuloMG m;
    m.famiglia = FamigliaMG::VeicoliImballaggi;
    m.numero = 1;
    m.rifCod = QStringLiteral("160104");
    m.veicImb = FamigliaVeicImb::Aut;
    return m;
}

// The number ends at 17.5 and the unit begins at 18.5 on the same line.
bool suRiga(const QString &pdf, int pagina, const QString &numero, const QString &unita)
{
    // The number has to occur exactly once on the page, so tests give each row a distinct
    // quantity. Its right edge is checked because quantities are right-aligned: "3,000" and
    // "12,000" begin at different places but both end at 17.5.
    const auto n = trova(pdf, pagina, numero);
    if (n.size() != 1 || qAbs(n.first().x1 - 17.5) > 0.06) return false;
    // The same unit is printed on other rows too, so it counts only when its baseline is within
    // 0.05 of the number's.
    for (const Parola &u : trova(pdf, pagina, unita))
        if (qAbs(u.y0 - n.first().y0) < 0.05 && u.x0 > 18.5 && u.x0 < 18.9) return true;
    return false;
}

// The search resumes one character after each match, so overlapping occurrences would be counted
// as well.
int conta(const QString &testo, const QString &parte)
{
    int n = 0;
    for (int i = testo.indexOf(parte); i >= 0; i = testo.indexOf(parte, i + 1)) ++n;
    return n;
}

} // namespace

// The plan and reading tests need no database. Each printing test opens a Sessione of its own, so
// keys start again from 1 and no test depends on the rows or the order of another.
class TestModMG : public QObject {
    Q_OBJECT
private slots:
    void piano_data()
    {
        QTest::addColumn<float>("primo");
        QTest::addColumn<bool>("smalt");
        QTest::addColumn<bool>("a191");
        // One digit per block: "112333" puts two blocks on page 1, one on page 2 and three on page
        // 3. Reading a digit as a page works only while plans stay under ten pages.
        QTest::addColumn<QString>("attese");   // the page of each block, in order
        // RIF blocks start at 18, vehicle blocks at 22. With neither flag there are four blocks,
        // and disposal together with art. 191 makes six. Art. 191 alone still gives the plan of
        // four, so that flag adds blocks only when there is disposal too.
        QTest::newRow("RIF nessuna operazione") << 18.f << false << false << "1122";
        QTest::newRow("RIF smaltimento e 191") << 18.f << true << true << "112333";
        QTest::newRow("RIF solo 191") << 18.f << false << true << "1122";
        QTest::newRow("veicoli nessuna operazione") << 22.f << false << false << "1111";
        QTest::newRow("veicoli smaltimento e 191") << 22.f << true << true << "111222";
        QTest::newRow("veicoli solo 191") << 22.f << false << true << "1111";
    }
    void piano()
    {
        QFETCH(float, primo);
        QFETCH(bool, smalt);
        QFETCH(bool, a191);
        QFETCH(QString, attese);
        // 22 is the height at which a later page opens; 13 and 15 match the R1 to R13 and D1 to
        // D15 rows that rifSenzaOperazioni finds in the printed grids.
        const PianoMG p = pianificaMG(primo, 22, 13, 15, smalt, a191);
        QString pagine;
        for (const auto &x : p.posti) {
            pagine += QString::number(x.pagina);
            // The thousandth of tolerance absorbs float error from the repeated subtractions that
            // place the blocks.
            QVERIFY(x.fondo >= limiteInferiore - 0.001f);
            QVERIFY(x.top <= 22.001f);
        }
        QCOMPARE(pagine, attese);
        // Blocks are placed in page order, so the last digit is also the total: "112333" means 3
        // pages.
        QCOMPARE(p.pagine, attese.right(1).toInt());
        // A block opening a later page starts at 22; the others 0.6 below the one before.
        for (size_t i = 1; i < p.posti.size(); ++i) {
            if (p.posti[i].pagina != p.posti[i - 1].pagina) QCOMPARE(p.posti[i].top, 22.f);
            else QVERIFY(qAbs(p.posti[i].top - (p.posti[i - 1].fondo - 0.6f)) < 0.001f);
        }
    }

    // One reading of an operation code, the layout's: a row goes to the grid of its
    // position only when its code is an operation code whose letter is that side's (R in
    // position 1, D in 2 and 3); "R03", "r3", "D4" in position 1 and a position that is not
    // a whole number go nowhere.
    void unaLettura_data()
    {
        QTest::addColumn<Value>("posizione");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("presa");
        QTest::newRow("R3 in 1") << Value(1) << "R3" << true;
        QTest::newRow("R03 in 1") << Value(1) << "R03" << false;
        QTest::newRow("r3 in 1") << Value(1) << "r3" << false;
        QTest::newRow("R3 with a blank in 1") << Value(1) << "R3 " << false;
        QTest::newRow("D4 in 1") << Value(1) << "D4" << false;
        QTest::newRow("R4 in 2") << Value(2) << "R4" << false;
        QTest::newRow("R4 in 3") << Value(3) << "R4" << false;
        QTest::newRow("D4 in 2") << Value(2) << "D4" << true;
        QTest::newRow("D4 in 3") << Value(3) << "D4" << true;
        QTest::newRow("D4 in 2.5") << Value(2.5) << "D4" << false;
        QTest::newRow("R3 in 1.4") << Value(1.4) << "R3" << false;
        QTest::newRow("R3 in 1.0") << Value(1.0) << "R3" << true;
    }
    void unaLettura()
    {
        QFETCH(Value, posizione);
        QFETCH(QString, codice);
        QFETCH(bool, presa);
        OperazioniMG op;
        // The quantity passed has to be non-zero, since the count below recognises a stored row
        // only by its quantity.
        QCOMPARE(op.aggiungi(posizione, codice, qta(2), 2), presa);
        // Counting over all three grids shows more than the return value does: a refused row left
        // nothing behind anywhere, and an accepted one filled exactly one cell.
        int prese = 0;
        for (const auto &c : op.recupero) prese += prn::nonZero(c.qta) ? 1 : 0;
        for (const auto &c : op.smaltimento) prese += prn::nonZero(c.qta) ? 1 : 0;
        for (const auto &c : op.art191) prese += prn::nonZero(c.qta) ? 1 : 0;
        QCOMPARE(prese, presa ? 1 : 0);
        // numeroOperazione judges the code alone, without its position. R4 in position 2 is
        // therefore refused by aggiungi and still has a number, while "R03", "r3" and "R3 " have
        // none in any position.
        QCOMPARE(numeroOperazione(codice) > 0, codice == QLatin1String("R3") || codice == QLatin1String("D4") || codice == QLatin1String("R4"));
    }

    void righe()
    {
        // One object collects all the rows, so the order of the checks matters: conSmaltimento is
        // tested after the refused D16 and before any accepted disposal row, which shows that a
        // refused row does not raise the flag.
        OperazioniMG op;
        QVERIFY(op.aggiungi(1, QStringLiteral("R3"), qta(1.5), 2));
        QVERIFY(op.aggiungi(1, QStringLiteral("R3"), qta(2), 2));   // the later one wins
        // The grids are indexed by operation number, so R3 is cell 3 and cell 0 is left for the
        // Null code read as R0.
        QCOMPARE(op.recupero[3].qta.toDouble(), 2.0);
        QVERIFY(!op.aggiungi(1, QStringLiteral("R14"), qta(1), 1));
        QVERIFY(!op.aggiungi(2, QStringLiteral("D16"), qta(1), 1));
        QVERIFY(!op.conSmaltimento);
        QVERIFY(!op.aggiungi(1, QStringLiteral("Rx"), qta(1), 1));
        QVERIFY(!op.aggiungi(Value(), QStringLiteral("R1"), qta(1), 1));   // Null position: 0
        QVERIFY(op.aggiungi(1, Value(), qta(4), 1));                       // Null code: R0
        QCOMPARE(op.recupero[0].qta.toDouble(), 4.0);
        // A row without quantity or unit is still accepted and still turns the art. 191 flag on;
        // only its cell reads as zero.
        QVERIFY(op.aggiungi(3, QStringLiteral("D15"), Value(), Value()));  // Null qta, umi: 0
        QVERIFY(op.conArt191);
        QCOMPARE(op.art191[15].umi, 0);
        QVERIFY(!prn::nonZero(op.art191[15].qta));
        QCOMPARE(numeroOperazione(QStringLiteral("D15")), 15);
        QCOMPARE(numeroOperazione(QStringLiteral("R")), -1);
        QCOMPARE(numeroOperazione(QStringLiteral("R-1")), -1);
    }

    void rifSenzaOperazioni()
    {
        Sessione s;
        // The page plan depends on how many rows the grids have, so the shipped lists are loaded
        // before printing; the row checks below expect all 13 R and 15 D codes.
        listeOperazioniSpedite();
        const int id = dichiarazione();
        const ModuloMG m = moduloRifMG(id, {{QStringLiteral("qtaMod"), qta(3)}, {QStringLiteral("umiMod"), 2},
                                            {QStringLiteral("discDep"), 7}},
                                       24);
        const QString pdf = stampaMG(s, m);
        QVERIFY(!pdf.isEmpty());
        // Two pages agree with the plan "1122" for a RIF module without operations: the two grids
        // on page 1, the deposit and stock blocks on page 2.
        QCOMPARE(piedi(pdf), QStringList({"Modulo MG 1/2", "Modulo MG 2/2"}));
        const QString t = testo(pdf);
        for (const char *a : {"Modulo MG - Operazioni di gestione rifiuti svolte nell'unità locale", "TIPOLOGIA IMPIANTO",
                              "Operazioni di recupero", "Operazioni di smaltimento",
                              "Deposito Definitivo effettuato nell'Unità Locale (operazioni D1, D5, D12)",
                              "Giacenza al 31/12", "Quantità in giacenza al 31/12 da avviare a recupero", "SEZIONE RIFIUTI"})
            QVERIFY2(t.contains(QString::fromUtf8(a)), a);
        // Every code of both lists in the code column; no description runs past "quantità".
        auto colonnaCodici = [&](const QString &c) {
            int n = 0;
            // Filtering by the left edge at 1.6 keeps out a code that is only mentioned in a
            // heading or a description.
            for (const Parola &w : trova(pdf, 1, c)) n += qAbs(w.x0 - 1.6) < 0.06;
            return n;
        };
        for (int i = 1; i <= 13; ++i) QCOMPARE(colonnaCodici(QStringLiteral("R%1").arg(i)), 1);
        for (int i = 1; i <= 15; ++i) QCOMPARE(colonnaCodici(QStringLiteral("D%1").arg(i)), 1);
        const QList<Parola> tutte = parole(pdf, 1);
        for (const Parola &c : tutte) {
            // Only words at the code column's left edge and under 18, where the first RIF block
            // starts, open an operation row; headings above that height are skipped.
            if (qAbs(c.x0 - 1.6) > 0.06 || c.y1 > 18) continue;
            for (const Parola &w : tutte)
                if (qAbs(w.y0 - c.y0) < 0.05 && w.x0 > 2.4 && w.x0 < 10.9) QVERIFY2(w.x1 < 11.0, qPrintable(w.testo));
        }
        // Nothing below y 2.0 but the foot, on either page.
        for (int p = 1; p <= 2; ++p)
            for (const Parola &w : parole(pdf, p))
                if (w.y0 < 2.0) QVERIFY2(w.y1 < 1.9, qPrintable(w.testo));
        // Plant type 24: one "[X]", at 10.5, page 1 only; page 2 without the plant block.
        const auto x = trova(pdf, 1, QStringLiteral("[X]"));
        // One tick in total rules out a second plant type being marked as well, which checking the
        // position alone would let pass.
        QCOMPARE(x.size(), 1);
        QVERIFY(qAbs(x.first().x0 - 10.5) < 0.06);
        QVERIFY(!testo(pdf, 2).contains(QStringLiteral("TIPOLOGIA IMPIANTO")));
        QVERIFY(suRiga(pdf, 2, QStringLiteral("3,000"), QStringLiteral("t")));
        // The landfill block moved to page 2, class 7: "X" at 7.5.
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("Classificazione della discarica")));
        const auto croce = trova(pdf, 2, QStringLiteral("X"));
        QCOMPARE(croce.size(), 1);
        QVERIFY(qAbs(croce.first().x0 - 7.5) < 0.06);
        // The second page's first band at 22.
        const auto dep = trova(pdf, 2, QStringLiteral("Deposito"));
        QVERIFY(!dep.isEmpty() && dep.first().y0 > 21.9 && dep.first().y0 < 22.3);
    }

    void rifTipoImpiantoNessuno()
    {
        Sessione s;
        const int id = dichiarazione();
        // Plant type 28 ticks no box. The shipped operation lists are not loaded here and the
        // module fits on one page, in which case the foot carries no "1/2" numbering.
        const QString pdf = stampaMG(s, moduloRifMG(id, {}, 28));
        QCOMPARE(trova(pdf, 1, QStringLiteral("[X]")).size(), 0);
        QCOMPARE(piedi(pdf), QStringList({"Modulo MG"}));
    }

    void rifSmaltimentoE191()
    {
        Sessione s;
        listeOperazioniSpedite();
        const int id = dichiarazione();
        const ModuloMG m = moduloRifMG(id);
        // Position 2 is disposal and position 3 is art. 191. One row in each gives the six-block
        // plan "112333": the deposit block stands alone on page 2 and the art. 191 grid opens page
        // 3.
        operazioneRif(m.idModulo, 2, QStringLiteral("D1"), qta(5), 2);
        operazioneRif(m.idModulo, 3, QStringLiteral("D15"), qta(6), 1);
        const QString pdf = stampaMG(s, m);
        QCOMPARE(piedi(pdf), QStringList({"Modulo MG 1/3", "Modulo MG 2/3", "Modulo MG 3/3"}));
        QVERIFY(testo(pdf, 2).contains(QString::fromUtf8("Deposito Definitivo effettuato nell'Unità Locale (operazioni D1, D5, D12)")));
        QVERIFY(!testo(pdf, 2).contains(QStringLiteral("art. 191")));
        const auto a191 = trova(pdf, 3, QStringLiteral("191"));
        QVERIFY(!a191.isEmpty());
        QVERIFY(a191.first().y0 > 21.9 && a191.first().y0 < 22.3);   // the art. 191 grid opens page 3
        // Units 2 and 1 print as "t" and "Kg". The two rows use different quantities and units, so
        // a row printed in the other grid would be noticed.
        QVERIFY(suRiga(pdf, 1, QStringLiteral("5,000"), QStringLiteral("t")));
        QVERIFY(suRiga(pdf, 3, QStringLiteral("6,000"), QStringLiteral("Kg")));
    }

    void veicoli_data()
    {
        QTest::addColumn<QString>("operazioni");
        QTest::addColumn<double>("qtaDep");
        QTest::addColumn<int>("pagine");
        QTest::newRow("nessuna") << "" << 0.0 << 1;
        QTest::newRow("smaltimento e 191") << "D1 191" << 0.0 << 2;
        QTest::newRow("solo 191") << "191" << 0.0 << 1;
        // Same operations as the row above, but a deposit quantity of 2 is enough to give the
        // module a second page holding the art. 191 grid, as a disposal operation would.
        QTest::newRow("solo 191 e qtaDep") << "191" << 2.0 << 2;
    }
    void veicoli()
    {
        QFETCH(QString, operazioni);
        QFETCH(double, qtaDep);
        QFETCH(int, pagine);
        Sessione s;
        listeOperazioniSpedite();
        const int id = dichiarazione();
        // stampaMG and the vehicle key find the module through declaration 1, so any other key
        // here would make the print come out empty for the wrong reason.
        QCOMPARE(id, 1);
        const int mv = moduloVeicolo(id, {{QStringLiteral("qtaDep"), qta(qtaDep)}});
        // The tokens of the column select the rows: "D1 191" inserts D1 in position 2 and D10 in
        // position 3, while "191" inserts only D10.
        if (operazioni.contains(QStringLiteral("D1"))) opVeicolo(mv, 2, "D1");
        if (operazioni.contains(QStringLiteral("191"))) opVeicolo(mv, 3, "D10");
        const QString pdf = stampaMG(s, chiaveVeicolo());
        QVERIFY(!pdf.isEmpty());
        if (pagine == 1) QCOMPARE(piedi(pdf), QStringList({"Scheda MG-VEIC"}));
        else QCOMPARE(piedi(pdf), QStringList({"Scheda MG-VEIC 1/2", "Scheda MG-VEIC 2/2"}));
        const QString t = testo(pdf);
        QVERIFY(t.contains(QStringLiteral("Modulo MG-VEIC - Attività di gestione dei rifiuti").replace(QStringLiteral("à"), QString::fromUtf8("à"))));
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("AUT")));
        // The art. 191 heading also contains these words, so a count of 1 means that only one of
        // the two disposal grids was printed; two grids would give 2.
        if (operazioni == QLatin1String("191") && pagine == 1)
            QCOMPARE(conta(t, QStringLiteral("Operazioni di smaltimento")), 1);
        if (pagine == 2) QVERIFY(testo(pdf, 2).contains(QStringLiteral("Operazioni di smaltimento art. 191")));
        for (int p = 1; p <= pagine; ++p)
            for (const Parola &w : parole(pdf, p))
                if (w.y0 < 2.0) QVERIFY2(w.y1 < 1.9, qPrintable(w.testo));
    }

    void righeStampate()
    {
        Sessione s;
        listeOperazioniSpedite();
        const int id = dichiarazione();
        const ModuloMG m = moduloRifMG(id);
        // Each case has a quantity of its own, so a number found on the page tells which row it
        // came from: 1,5 and 2 for the repeated R3, 7 for R3 under disposal, 6 for D3, 9 for R4.
        // The rows that must vanish share 8, and one search covers them all.
        operazioneRif(m.idModulo, 1, QStringLiteral("R3"), qta(1.5), 2);
        operazioneRif(m.idModulo, 1, QStringLiteral("R3"), qta(2), 2);
        operazioneRif(m.idModulo, 2, QStringLiteral("R3"), qta(7), 1);
        operazioneRif(m.idModulo, 2, QStringLiteral("D3"), qta(6), 1);
        // rows the printer skips or reads as 0
        operazioneRif(m.idModulo, 1, QStringLiteral("R14"), qta(8), 1);
        operazioneRif(m.idModulo, 2, QStringLiteral("D16"), qta(8), 1);
        operazioneRif(m.idModulo, 1, QStringLiteral("Rx"), qta(8), 1);
        operazioneRif(m.idModulo, Value(), QStringLiteral("R5"), qta(8), 1);
        operazioneRif(m.idModulo, 1, QStringLiteral("R9"), Value(), Value());
        operazioneRif(m.idModulo, 1, QStringLiteral("R4"), qta(9), Value());
        const QString pdf = stampaMG(s, m);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(trova(pdf, 1, QStringLiteral("2,000")).size(), 1);
        QCOMPARE(trova(pdf, 1, QStringLiteral("1,500")).size(), 0);
        // Searches the text of the whole document, so a skipped row that turned up on a later page
        // would be caught too.
        QVERIFY(testo(pdf).indexOf(QStringLiteral("8,000")) < 0);
        // R3 under disposal is no disposal operation (one reading of a code, its letter
        // included: the window shows it on no row, the verification refuses it): printed on
        // no row, not on D3's.
        const auto d3 = trova(pdf, 1, QStringLiteral("D3"));
        // D3 is a valid disposal row next to the refused R3 with the same number: finding 6,000 on
        // its line shows that the refused row did not overwrite cell 3.
        const auto sei = trova(pdf, 1, QStringLiteral("6,000"));
        QCOMPARE(d3.size(), 1);
        QCOMPARE(sei.size(), 1);
        QVERIFY(qAbs(d3.first().y0 - sei.first().y0) < 0.1);
        QVERIFY(qAbs(sei.first().x1 - 17.5) < 0.06);
        QCOMPARE(trova(pdf, 1, QStringLiteral("7,000")).size(), 0);
        // R4 with a Null unit: the number, no unit.
        const auto nove = trova(pdf, 1, QStringLiteral("9,000"));
        QCOMPARE(nove.size(), 1);
        for (const Parola &w : parole(pdf, 1))
            if (qAbs(w.y0 - nove.first().y0) < 0.05) QVERIFY(w.testo != QLatin1String("Kg") && w.testo != QLatin1String("t"));
    }

    void raee()
    {
        Sessione s;
        const int id = dichiarazione();
        // The sheet's type and category, 1 and 14, have to match the pair in m.raee below, because
        // the key carries no row keys.
        const int sr = int(riga(QStringLiteral("SezRaee"),
                                {{QStringLiteral("saID"), id}, {QStringLiteral("srTipo"), 1}, {QStringLiteral("srRAEE"), 14}}));
        riga(QStringLiteral("ModRaee"), {{QStringLiteral("srID"), sr}, {QStringLiteral("tipoMod"), 4},
                                         {QStringLiteral("rifCod"), QStringLiteral("200136")}});
        ModuloMG m;
        m.famiglia = FamigliaMG::Raee;
        m.numero = 2;
        m.rifCod = QStringLiteral("200136");
        m.raee = {1, 14};
        const QString pdf = stampaMG(s, m);
        QVERIFY(!pdf.isEmpty());
        const QString t = testo(pdf);
        QVERIFY(t.contains(QStringLiteral("Modulo MG-RAEE - Modulo Gestione Rifiuti di apparecchiature elettriche ed elettroniche")));
        // The module number 2 is printed padded to five digits.
        QVERIFY(t.contains(QStringLiteral("00002")));
        const auto cat = trova(pdf, 1, QStringLiteral("RAEE"));
        const auto pf = trova(pdf, 1, QStringLiteral("PF"));
        QCOMPARE(pf.size(), 1);
        QVERIFY(qAbs(pf.first().x0 - 15.5) < 0.06);
        bool accanto = false;
        // "RAEE" can occur several times on the page, so it is enough that one occurrence shares
        // the line of "PF".
        for (const Parola &c : cat) accanto |= qAbs(c.y0 - pf.first().y0) < 0.1;
        QVERIFY(accanto);
        QCOMPARE(piedi(pdf), QStringList({"Modulo MG-RAEE"}));
        // Another category of the same sheet kind finds nothing: no page.
        m.raee = {1, 21};
        ScriptedMessages msgs;
        ImpostazioniStampa imp;
        imp.uscita = PrintOutput::file(s.percorso(QStringLiteral("vuoto.pdf")));
        // Runs the job directly because stampaMG returns the same empty string for every failure,
        // while here the outcome has to be exactly Vuota: a key that finds no module is an empty
        // print and not an error.
        QCOMPARE(eseguiStampa(imp, [&](PrintJob &job) { job.prnSaID = id; stampaModMG(job, m); }), EsitoStampa::Vuota);
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object would be missing at link time.
QTEST_MAIN(TestModMG)
#include "tst_modmg.moc"
