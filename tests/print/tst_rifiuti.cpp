// The RIF sheets with their modules RT, TE, MG, DR, RE and the INT sheets with UO and
// UD, from fixture declarations.
#include <QtTest>
#include "printTest.h"
#include "printSections.h"
#include "stampeRifiuti.h"
#include "msgservice.h"
#include "dbClass.h"
#include "testPaths.h"

using namespace printtest;

namespace {

// The raw value counts ten-thousandths, so 12.5 becomes 125000. Rounding is needed because a
// product such as 9999999.999 * 10000 may fall just under the whole number, and cutting it off
// would lose a unit.
Value qta(double v) { return Value(::Currency::fromRaw(qRound64(v * 10000))); }

// The place of the 1 in the string chooses the sheet: the fourth is RIF, the sixth INT. Tests that
// also want the SA1 page put a 1 in front, as in "100101".
const QString soloRif = QStringLiteral("0001");
const QString soloInt = QStringLiteral("000001");

// Prints with the given options and returns the path, or an empty string when the job did not
// print or the PDF fails its check. The parameter pagine hides the helper of the same name inside
// this function.
QString stampa(Sessione &s, int id, const QString &selezione, const PrintOptions &o = {}, int *pagine = nullptr)
{
    // The counter outlives the call, so each print gets its own file. Several tests print the same
    // selection more than once in a session and still compare the earlier PDF afterwards.
    static int n = 0;
    const QString pdf = s.percorso(QStringLiteral("w%1.pdf").arg(++n));
    ScriptedMessages msgs;
    const EsitoStampa e = stampaDichiarazione(id, QStringLiteral("RSSMRA80A01H501U"), selezione, o,
                                              PrintOutput::file(pdf), pagine);
    // The outcome is logged as a number beside the last message, since the caller sees nothing but
    // the empty string.
    if (e != EsitoStampa::Stampata) {
        qWarning() << "esito" << int(e) << msgs.lastText();
        return QString();
    }
    QString d;
    if (!qpdfCheck(pdf, &d)) {
        qWarning() << d;
        return QString();
    }
    return pdf;
}

// The foot label of a page: the words below y 2.
QString piede(const QString &pdf, int pagina)
{
    // Only words that lie wholly below y 2 are taken, which needs the body of the page to stay
    // above that line. They are joined in the order parole returns them.
    QStringList w;
    for (const Parola &p : parole(pdf, pagina))
        if (p.y1 < 2.0) w << p.testo;
    return w.join(QLatin1Char(' '));
}
QStringList piedi(const QString &pdf)
{
    // One label per page, in page order. Comparing this list with the expected one checks the
    // number of pages, their kinds and their order at once, so many tests below need no separate
    // page count.
    QStringList l;
    const int n = pagine(pdf);
    for (int i = 1; i <= n; ++i) l << piede(pdf, i);
    return l;
}

// Tells whether a word starts at x and stands on the line y. The left edge has a tolerance; for
// the height, y must lie inside the box, with 0.02 of slack for a word whose lower edge is just on
// the line.
bool su(const Parola &p, double x, double y, double tol = 0.06)
{
    return qAbs(p.x0 - x) < tol && p.y0 < y + 0.02 && p.y1 > y;
}

} // namespace

// Each slot makes its own session and declaration, then adds sheets and modules with schedaRif,
// moduloRif, schedaInt and moduloInt. A sheet's id is passed on to its modules, so the sheet has
// to be created first.
class TestRifiuti : public QObject {
    Q_OBJECT
private slots:
    void schedeRif()
    {
        Sessione s;
        const int id = dichiarazione();
        // Pairs a zero quantity with unit 2 and a real quantity with a Null unit, to show that
        // number and unit are decided apart from each other.
        schedaRif(id, QStringLiteral("150101"),
                  {{QStringLiteral("qtaProd"), qta(0)}, {QStringLiteral("umiProd"), 2},
                   {QStringLiteral("qtaTerzi"), qta(12.5)}, {QStringLiteral("umiTerzi"), Value()},
                   {QStringLiteral("sfLiquido"), -1}});
        schedaRif(id, QStringLiteral("150101"));
        schedaRif(id, QStringLiteral("080111"));   // a lower code comes first
        const QString pdf = stampa(s, id, soloRif);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pagine(pdf), 3);
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("080111")));
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("0001")));
        const QString t2 = testo(pdf, 2), t3 = testo(pdf, 3);
        // Two sheets share the code 150101. The filled one was inserted first and must come first,
        // which the mark on page 2 and its absence on page 3 confirm further down.
        QVERIFY(t2.contains(QStringLiteral("0002")) && t2.contains(QStringLiteral("150101")));
        QVERIFY(t3.contains(QStringLiteral("0003")));
        for (const char *a : {"Scheda RIF - Rifiuti", "STATO FISICO", "ORIGINE DEL RIFIUTO", "TRASPORTO DEL RIFIUTO",
                              "DESTINAZIONE DEL RIFIUTO", "OPERAZIONI DI RECUPERO O SMALTIMENTO", "n° Moduli RT",
                              "compilati ed allegati alla presente scheda"})
            QVERIFY2(t2.contains(QString::fromUtf8(a)), a);
        QCOMPARE(piedi(pdf), QStringList({"Scheda Rifiuti", "Scheda Rifiuti", "Scheda Rifiuti"}));
        // qtaProd 0 with unit 2: "t" at 12.5 on 19.4 and no number; qtaTerzi with Null unit: "t".
        const auto ts = trova(pdf, 2, QStringLiteral("t"));
        // Both flags have to be set: t is expected on two different lines, and a plain count of
        // hits would not tell which lines they are on.
        bool prod = false, terzi = false;
        for (const Parola &p : ts) {
            if (su(p, 12.5, 19.4)) prod = true;
            if (su(p, 12.5, 18.1)) terzi = true;
        }
        QVERIFY(prod && terzi);
        // 12.5 prints with a comma and three decimals, whatever the state of its unit.
        QCOMPARE(trova(pdf, 2, QStringLiteral("12,500")).size(), 1);
        // Looks at the stretch left of the unit at y 19.4, where the number would stand, and wants
        // it empty: a zero quantity leaves no digits there.
        for (const Parola &p : parole(pdf, 2)) QVERIFY(!(p.y0 < 19.4 && p.y1 > 19.4 && p.x1 < 12.1 && p.x0 > 8));
        // Without modules the four counts are 0, ending at x 12.
        const auto zeri = trova(pdf, 2, QStringLiteral("0"));
        // There are five kinds of module but only four counts on the sheet, and here a zero does
        // print, unlike a zero quantity.
        QCOMPARE(zeri.size(), 4);
        for (const Parola &z : zeri) QVERIFY(qAbs(z.x1 - 12) < 0.06);
        // sfLiquido -1: "[X]" just before "Liquido".
        const auto x = trova(pdf, 2, QStringLiteral("[X]"));
        QCOMPARE(x.size(), 1);
        QVERIFY(su(x.first(), 9, 21.6));
        QCOMPARE(trova(pdf, 3, QStringLiteral("[X]")).size(), 0);
    }

    // Checks the order of the module pages first, then what the "no modules" option and the code
    // filter leave of the same declaration.
    void ordineModuli()
    {
        Sessione s;
        const int id = dichiarazione();
        const int r1 = schedaRif(id, QStringLiteral("150101"));
        // Inserted from kind 5 down to 1. The pages come out as RT, TE, MG, DR, RE, that is kinds
        // 1, 3, 4, 2, 5, so neither insertion order nor a sort by the number of the kind gives the
        // expected result.
        for (int tipo : {5, 4, 3, 2, 1}) moduloRif(r1, tipo, {{QStringLiteral("codFisc"), QStringLiteral("01234567897")}});
        // A second sheet shows that all modules of the first are printed before the next sheet
        // starts.
        schedaRif(id, QStringLiteral("150102"));
        const QString pdf = stampa(s, id, soloRif);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(piedi(pdf), QStringList({"Scheda Rifiuti", "Modulo RT", "Modulo TE", "Modulo MG",
                                          "Modulo DR", "Modulo RE", "Scheda Rifiuti"}));
        // The counts of the first sheet: one of each kind, at x 12.
        QCOMPARE(trova(pdf, 1, QStringLiteral("1")).size(), 4);

        // "no modules": no RT and DR page, TE, MG, RE and the counts stay.
        PrintOptions o;
        // The option drops the pages of two kinds only. The sheet goes on counting the modules
        // whose pages are left out, so its counts must come from the data and not from the pages
        // printed.
        o.noModules = true;
        const QString p2 = stampa(s, id, soloRif, o);
        QCOMPARE(piedi(p2), QStringList({"Scheda Rifiuti", "Modulo TE", "Modulo MG", "Modulo RE",
                                         "Scheda Rifiuti"}));
        const QString tutto = testo(p2);
        // Searches the whole document for the titles, so a module page with a different foot label
        // would be noticed as well.
        QVERIFY(!tutto.contains(QStringLiteral("Modulo RT - Rifiuti ricevuti da terzi")));
        QVERIFY(!tutto.contains(QStringLiteral("Modulo DR - Rifiuti conferiti a terzi")));
        QCOMPARE(trova(p2, 1, QStringLiteral("1")).size(), 4);

        // The code filter, bound: a quote is no error and matches nothing.
        o = {};
        o.cerFilter = QStringLiteral("15'01");
        {
            // The block ends msgs before stampa, called below, makes its own.
            ScriptedMessages msgs;
            const QString p = s.percorso(QStringLiteral("filtro.pdf"));
            // SA1 is selected along with RIF and INT so that the job has a page to print. The
            // filter then shows as a missing RIF sheet in a successful job, and not as an empty
            // job.
            const EsitoStampa e = stampaDichiarazione(id, QString(), QStringLiteral("100101"), o, PrintOutput::file(p));
            QCOMPARE(e, EsitoStampa::Stampata);   // SA1 only
            QCOMPARE(pagine(p), 1);
            QVERIFY(!testo(p).contains(QStringLiteral("Scheda RIF")));
        }
        o.cerFilter = QStringLiteral("150102");
        const QString p3 = stampa(s, id, soloRif, o);
        QCOMPARE(pagine(p3), 1);
        QVERIFY(testo(p3).contains(QStringLiteral("150102")));
        // The numbers are given after filtering: the sheet for 150102 is the second in the full
        // print but becomes 0001 here.
        QVERIFY(testo(p3).contains(QStringLiteral("0001")));
    }

    // A module whose kind is no whole number (1.4) is a module of no kind, as the
    // verification reads it: the counts and the pages take it under none (the RT count
    // is the three RT modules', the RT pages theirs), never rounded to an RT module.
    void genereNonIntero()
    {
        Sessione s;
        const int id = dichiarazione();
        const int r1 = schedaRif(id, QStringLiteral("150101"));
        for (int k = 0; k < 3; ++k) moduloRif(r1, 1, {{QStringLiteral("codFisc"), QStringLiteral("01234567897")}});
        // Created as an ordinary RT module and changed afterwards, so it differs from the other
        // three in nothing but its kind.
        const int strano = moduloRif(r1, 1, {{QStringLiteral("codFisc"), QStringLiteral("01234567897")}});
        // Writes the fraction straight into the table with a bound key. With three true RT modules
        // beside it, rounding 1.4 to 1 would show as a count of 4 and a fifth page.
        s.exec(QStringLiteral("UPDATE ModRif SET tipoMod = 1.4 WHERE mrID = ?"), {Value(strano)});
        const QString pdf = stampa(s, id, soloRif);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(piedi(pdf), QStringList({"Scheda Rifiuti", "Modulo RT", "Modulo RT", "Modulo RT"}));
        // The four counts: RT 3, the others 0, at x 12.
        const auto tre = trova(pdf, 1, QStringLiteral("3"));
        QCOMPARE(tre.size(), 1);
        QVERIFY(qAbs(tre.first().x1 - 12) < 0.06);
        // With three zeros, the stray module is in none of the other counts either.
        QCOMPARE(trova(pdf, 1, QStringLiteral("0")).size(), 3);
        // Excludes a count of 1 in any of the four places; the sheet number 0001 is a word of its
        // own and does not match.
        QCOMPARE(trova(pdf, 1, QStringLiteral("1")).size(), 0);
    }

    void moduloRT()
    {
        Sessione s;
        const int id = dichiarazione();
        const int r = schedaRif(id, QStringLiteral("150101"));
        // The three quantities cover three cases: a value with unit 1, a zero with unit 1, and a
        // value with unit 3, which has no text of its own. The pair 58 and 146 joins a province
        // with a municipality code that belongs elsewhere.
        moduloRif(r, 1, {{QStringLiteral("codFisc"), QStringLiteral("01234567897")},
                         {QStringLiteral("ragSoc"), QStringLiteral("ALFA SRL")},
                         {QStringLiteral("prvIstat"), 58}, {QStringLiteral("comIstat"), 146},
                         {QStringLiteral("qtaMod"), qta(1250.5)}, {QStringLiteral("umiMod"), 1},
                         {QStringLiteral("qtaDep"), qta(0)}, {QStringLiteral("umiDep"), 1},
                         {QStringLiteral("qtaInc"), qta(7)}, {QStringLiteral("umiInc"), 3}});
        // Inserted second but expected first, because the private person goes before the others.
        // The name is there only to prove that it is held back.
        moduloRif(r, 1, {{QStringLiteral("Privati"), -1}, {QStringLiteral("codFisc"), QStringLiteral("RSSMRA80A01H501U")},
                         {QStringLiteral("ragSoc"), QStringLiteral("PRIVATISSIMO")},
                         {QStringLiteral("prvIstat"), 58}, {QStringLiteral("comIstat"), 91}});
        const QString pdf = stampa(s, id, soloRif);
        QCOMPARE(pagine(pdf), 3);
        const QString p2 = testo(pdf, 2), p3 = testo(pdf, 3);
        // The private person (-1, higher id) first as 00001, without name.
        QVERIFY(p2.contains(QStringLiteral("00001")));
        // The fiscal code of a private person does print; only the name is left out.
        QVERIFY(p2.contains(QStringLiteral("RSSMRA80A01H501U")));
        QVERIFY(!p2.contains(QStringLiteral("PRIVATISSIMO")));
        QVERIFY(p2.contains(QStringLiteral("ROMA")));
        QVERIFY(p2.contains(QString::fromUtf8("Barrare se il rifiuto è stato conferito da privati:")));
        QVERIFY(su(trova(pdf, 2, QStringLiteral("[X]")).first(), 12.4, 21.4));
        QVERIFY(p2.contains(QStringLiteral("SEZIONE RIFIUTI")));
        QVERIFY(p3.contains(QStringLiteral("00002")));
        // The name withheld on the page before must return here, so the rule has to be applied
        // afresh for each module.
        QCOMPARE(trova(pdf, 3, QStringLiteral("ALFA")).size(), 1);
        // Number and unit are found as one piece of text, 1250.5 with unit 1 giving "1.250,500
        // Kg".
        QVERIFY(p3.contains(QStringLiteral("1.250,500 Kg")));
        // A municipality of another province prints blank; the province prints.
        QVERIFY(p3.contains(QStringLiteral("ROMA")) && !p3.contains(QStringLiteral("MILANO")));
        // Treatment: 0 prints nothing, unit 3 the number alone at x 10.
        const auto sette = trova(pdf, 3, QStringLiteral("7,000"));
        QCOMPARE(sette.size(), 1);
        QVERIFY(qAbs(sette.first().x1 - 10) < 0.06);
        QVERIFY(!p3.contains(QStringLiteral("0,000")));
        // Takes the words on the same line as 7,000, by comparing their lower edges, and wants
        // neither unit among them.
        for (const Parola &w : parole(pdf, 3))
            if (qAbs(w.y0 - sette.first().y0) < 0.05) QVERIFY(w.testo != QLatin1String("Kg") && w.testo != QLatin1String("t"));
    }

    void moduloDR()
    {
        Sessione s;
        const int id = dichiarazione();
        const int r = schedaRif(id, QStringLiteral("150101"));
        // Three modules alike except for the name, so the order of the pages can only be read from
        // it. The country code 250 must come out as FRANCIA.
        for (const char *n : {"PRIMA", "SECONDA", "TERZA"})
            moduloRif(r, 2, {{QStringLiteral("ragSoc"), QString::fromLatin1(n)}, {QStringLiteral("qtaMod"), qta(0)},
                             {QStringLiteral("umiMod"), 1}, {QStringLiteral("nazID"), 250}});
        const QString pdf = stampa(s, id, soloRif);
        QCOMPARE(pagine(pdf), 4);
        const char *nomi[] = {"PRIMA", "SECONDA", "TERZA"};
        // The sheet is page 1, so module i, counted from 0, stands on page i + 2 and carries the
        // number i + 1 in five digits.
        for (int i = 0; i < 3; ++i) {
            const QString t = testo(pdf, i + 2);
            QVERIFY(t.contains(QStringLiteral("0000%1").arg(i + 1)));
            QVERIFY(t.contains(QLatin1String(nomi[i])));
            QVERIFY(t.contains(QStringLiteral("Modulo DR - Rifiuti conferiti a terzi")));
            QVERIFY(t.contains(QStringLiteral("Soggetto destinatario del rifiuto:")));
            QVERIFY(t.contains(QString::fromUtf8("Quantità conferita nell'anno")));
            QVERIFY(t.contains(QStringLiteral("FRANCIA")));
            QCOMPARE(piede(pdf, i + 2), QStringLiteral("Modulo DR"));
        }
        // Yearly 0 with unit 1: " Kg" from x 6, nothing at x 2.
        const auto kg = trova(pdf, 2, QStringLiteral("Kg"));
        QCOMPARE(kg.size(), 1);
        // The unit is printed with a blank in front, so its visible edge lies a little beyond 6;
        // the range up to 6.4 allows for that blank.
        QVERIFY(kg.first().x0 > 6 && kg.first().x0 < 6.4 && kg.first().y0 < 16.0 && kg.first().y1 > 16.0);
        // A zero quantity leaves the line empty to the left of the unit, as on the RIF sheet.
        for (const Parola &w : parole(pdf, 2)) QVERIFY(!(w.y0 < 16.0 && w.y1 > 16.0 && w.x0 < 5.5));
    }

    // The yearly quantity of a DR module begins at x 2, every digit on the page; its unit
    // begins at x 6.
    void moduloDRQuantitaDaX2_data()
    {
        // The values run from one thousandth to nearly ten million, so both a very short and a
        // very long number must start at the same x.
        QTest::addColumn<double>("quantita");
        QTest::addColumn<QString>("testo");
        QTest::newRow("2.350,500") << 2350.5 << QStringLiteral("2.350,500");
        QTest::newRow("12.000,000") << 12000.0 << QStringLiteral("12.000,000");
        QTest::newRow("9.999.999,999") << 9999999.999 << QStringLiteral("9.999.999,999");
        QTest::newRow("0,001") << 0.001 << QStringLiteral("0,001");
    }
    void moduloDRQuantitaDaX2()
    {
        QFETCH(double, quantita);
        // This variable hides the helper testo for the rest of the function, so the page is
        // searched with trova alone.
        QFETCH(QString, testo);
        Sessione s;
        const int id = dichiarazione();
        const int r = schedaRif(id, QStringLiteral("150101"));
        moduloRif(r, 2, {{QStringLiteral("qtaMod"), qta(quantita)}, {QStringLiteral("umiMod"), 2}});
        const QString pdf = stampa(s, id, soloRif);
        QCOMPARE(pagine(pdf), 2);
        const auto numero = trova(pdf, 2, testo);
        // The whole number must be found as a single word. If its first digits fell off the left
        // side of the page, the text would no longer match.
        QCOMPARE(numero.size(), 1);
        // The left edge is fixed at 2 for every length. Aligning on the right would push
        // 9.999.999,999 further left than 0,001 and fail here.
        QVERIFY2(qAbs(numero.first().x0 - 2) < 0.05, qPrintable(QString::number(numero.first().x0)));
        QVERIFY(numero.first().y0 < 16.0 && numero.first().y1 > 16.0);
        const auto t = trova(pdf, 2, QStringLiteral("t"));
        QCOMPARE(t.size(), 1);
        QVERIFY(t.first().x0 > 6 && t.first().x0 < 6.4);
    }

    void moduloRE_data()
    {
        // The column is a QVariant so that an invalid one can stand for Null, which an int could
        // not express.
        QTest::addColumn<QVariant>("privati");
        QTest::addColumn<int>("croci");
        QTest::newRow("5") << QVariant(5) << 1;
        // 3 has no box of its own on the form, so it gives no mark, the same as Null.
        QTest::newRow("3") << QVariant(3) << 0;
        QTest::newRow("Null") << QVariant() << 0;
        QTest::newRow("2") << QVariant(2) << 1;
    }
    void moduloRE()
    {
        QFETCH(QVariant, privati);
        QFETCH(int, croci);
        Sessione s;
        const int id = dichiarazione();
        const int r = schedaRif(id, QStringLiteral("150101"));
        // An invalid QVariant becomes a Null Value. Calling toInt on it would give 0 and test
        // another case.
        moduloRif(r, 5, {{QStringLiteral("Privati"), privati.isValid() ? Value(privati.toInt()) : Value()},
                         {QStringLiteral("prvIstat"), 58}, {QStringLiteral("comIstat"), 1}});
        const QString pdf = stampa(s, id, soloRif);
        QCOMPARE(pagine(pdf), 2);
        const QString t = testo(pdf, 2);
        QVERIFY(t.contains(QString::fromUtf8("Modulo RE - Rifiuti prodotti fuori dall'unità locale")));
        QVERIFY(t.contains(QStringLiteral("Area di provenienza del rifiuto")));
        QVERIFY(t.contains(QStringLiteral("AFFILE")));
        const auto x = trova(pdf, 2, QStringLiteral("[X]"));
        QCOMPARE(x.size(), croci);
        // The form has four boxes, marked or not: with one mark three opening brackets remain,
        // with none all four.
        QCOMPARE(trova(pdf, 2, QStringLiteral("[")).size(), 4 - croci);   // the empty boxes print as "[" "]"
        // Reached only if the count above was right, because a failed QCOMPARE returns from the
        // test; first() then has a word to give.
        if (privati == QVariant(5)) QVERIFY(su(x.first(), 11, 18.5));
        if (privati == QVariant(2)) QVERIFY(su(x.first(), 2, 18.0));
        QCOMPARE(piede(pdf, 2), QStringLiteral("Modulo RE"));
    }

    void moduloTE_data()
    {
        QTest::addColumn<int>("vettori");
        QTest::addColumn<int>("pagineTE");
        QTest::addColumn<int>("ultimaPagina");   // carriers on the last TE page
        // A TE page holds ten carriers. The rows stand on either side of that limit: 10 must fill
        // one page, 11 must open a second with one carrier, and 20 must fill two without adding an
        // empty third.
        QTest::newRow("10") << 10 << 1 << 10;
        QTest::newRow("11") << 11 << 2 << 1;
        QTest::newRow("20") << 20 << 2 << 10;
    }
    void moduloTE()
    {
        QFETCH(int, vettori);
        QFETCH(int, pagineTE);
        QFETCH(int, ultimaPagina);
        Sessione s;
        const int id = dichiarazione();
        const int r = schedaRif(id, QStringLiteral("150101"));
        // Every carrier is a module row of kind 3, but unlike RT or DR modules ten of them share a
        // page. The codes run from CF000 upwards.
        for (int i = 0; i < vettori; ++i)
            moduloRif(r, 3, {{QStringLiteral("codFisc"), QStringLiteral("CF%1").arg(i, 3, 10, QLatin1Char('0'))},
                             {QStringLiteral("ragSoc"), QStringLiteral("VETTORE")}});
        const QString pdf = stampa(s, id, soloRif);
        QCOMPARE(pagine(pdf), 1 + pagineTE);
        // The sheet counts carriers.
        bool conteggio = false;
        // The count is the number of carriers, not of pages: 11 carriers on two pages print 11.
        // The position is tested as well, because the same digits may occur elsewhere on the
        // sheet.
        for (const Parola &w : trova(pdf, 1, QString::number(vettori)))
            if (qAbs(w.x1 - 12) < 0.06 && w.y0 < 11.6 && w.y1 > 11.6) conteggio = true;
        QVERIFY(conteggio);
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("00001")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("Elenco vettori utilizzati")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("Modulo TE - Rifiuti trasportati da terzi")));
        // The five-digit number counts TE pages, not carriers, so the page with the eleventh
        // carrier is 00002.
        if (pagineTE == 2) QVERIFY(testo(pdf, 3).contains(QStringLiteral("00002")));
        QCOMPARE(trova(pdf, 1 + pagineTE, QStringLiteral("VETTORE")).size(), ultimaPagina);
        // The first carrier of the last page sits at the top.
        const auto v = trova(pdf, 1 + pagineTE, QStringLiteral("VETTORE"));
        // Takes the highest of the hits, so the check does not depend on the order in which trova
        // returns them.
        double alto = 0;
        for (const Parola &w : v) alto = qMax(alto, w.y1);
        // The list must start again at the top of the second page; going on from the height where
        // the first page stopped would fail here.
        QVERIFY(alto > 20.6 && alto < 21.0);
        // Only with exactly ten carriers is page 2 full and also the last TE page. Half way across
        // it there is ink at 6.9 and none at 6.6, which fixes the lower end of the list.
        if (vettori == 10) {
            const QImage img = immagine(pdf, 2);
            QVERIFY(inchiostro(img, 10.5, 6.9));
            QVERIFY(!inchiostro(img, 10.5, 6.6));
        }
        QCOMPARE(piede(pdf, 2), QStringLiteral("Modulo TE"));
    }

    void schedeInt()
    {
        Sessione s;
        const int id = dichiarazione();
        const int i1 = schedaInt(id, QStringLiteral("150101"), {{QStringLiteral("intQta"), qta(0)}});
        // Five places of origin against four to a page, so the second UO page holds just the last
        // one.
        for (int k = 0; k < 5; ++k)
            moduloInt(i1, 1, {{QStringLiteral("ragSoc"), QStringLiteral("ORIGINE%1").arg(k)},
                              {QStringLiteral("prvIstat"), 58}, {QStringLiteral("comIstat"), 91},
                              {QStringLiteral("qtaMod"), qta(3)}, {QStringLiteral("umiMod"), 2}});
        const int i2 = schedaInt(id, QStringLiteral("160101"), {{QStringLiteral("intQta"), qta(4)}});
        moduloInt(i2, 2, {{QStringLiteral("ragSoc"), QStringLiteral("DESTINO")}, {QStringLiteral("nazID"), 276}});
        const QString pdf = stampa(s, id, soloInt);
        QVERIFY(!pdf.isEmpty());
        // The modules follow their own sheet, as with RIF: both UO pages of the first sheet come
        // before the second sheet.
        QCOMPARE(piedi(pdf), QStringList({"Scheda INT", "Scheda UO", "Scheda UO", "Scheda INT", "Modulo UD"}));
        const QString t1 = testo(pdf, 1);
        for (const char *a : {"Scheda INT - Totale rifiuti commercializzati e intermediati senza detenzione",
                              "Quantità complessivamente intermediata", "n° Moduli UO allegati"})
            QVERIFY2(t1.contains(QString::fromUtf8(a)), a);
        // "5" at y 17.7 ending at x 14; nothing on the UD line; intQta 0 no number.
        const auto cinque = trova(pdf, 1, QStringLiteral("5"));
        QCOMPARE(cinque.size(), 1);
        QVERIFY(qAbs(cinque.first().x1 - 14) < 0.06 && cinque.first().y0 < 17.7 && cinque.first().y1 > 17.7);
        // Here a count of zero prints nothing, whereas the RIF sheet shows 0. The second check
        // leaves out the unit by its right edge, because the unit stays even without a number.
        for (const Parola &w : parole(pdf, 1)) {
            QVERIFY(!(w.y0 < 17.1 && w.y1 > 17.1 && w.x0 > 12));
            QVERIFY(!(w.y0 < 18.9 && w.y1 > 18.9 && w.x0 > 10 && w.x1 < 12.1));   // the unit alone stays
        }
        const QString uo1 = testo(pdf, 2), uo2 = testo(pdf, 3);
        for (const char *a : {"COMUNICAZONE RIFIUTI", "Modulo UO - Elenco Unità Locali di origine del rifiuto",
                              "Quantità acquisita nell'anno:", "00001", "ORIGINE0", "ORIGINE3", "ROMA", "RM", "3,000 t"})
            QVERIFY2(uo1.contains(QString::fromUtf8(a)), a);
        // ORIGINE4 is the fifth entry, since the names count from 0, and must wait for the next
        // page.
        QVERIFY(!uo1.contains(QStringLiteral("ORIGINE4")));
        QVERIFY(uo2.contains(QStringLiteral("00002")) && uo2.contains(QStringLiteral("ORIGINE4")));
        // One label for one entry: the three unused places on the page must not print theirs.
        QCOMPARE(trova(pdf, 3, QStringLiteral("Cod.")).size(), 1);
        const QString t4 = testo(pdf, 4), ud = testo(pdf, 5);
        QVERIFY(t4.contains(QStringLiteral("0002")));
        const auto quattro = trova(pdf, 4, QStringLiteral("4,000"));
        QCOMPARE(quattro.size(), 1);
        QVERIFY(qAbs(quattro.first().x1 - 12) < 0.06 && quattro.first().y0 < 18.9 && quattro.first().y1 > 18.9);
        for (const char *a : {"Modulo UD - Elenco Unità Locali di destinazione del rifiuto", "Quantità ceduta nell'anno:",
                              "GERMANIA", "DESTINO", "COMUNICAZIONE RIFIUTI"})
            QVERIFY2(ud.contains(QString::fromUtf8(a)), a);

        PrintOptions o;
        // For INT the option removes the pages of both kinds, UO and UD; for RIF only RT and DR
        // go.
        o.noModules = true;
        QCOMPARE(piedi(stampa(s, id, soloInt, o)), QStringList({"Scheda INT", "Scheda INT"}));
        o = {};
        o.cerFilter = QStringLiteral("160101");
        const QString f = stampa(s, id, soloInt, o);
        QCOMPARE(piedi(f), QStringList({"Scheda INT", "Modulo UD"}));
        // As with RIF, the numbering starts again from the sheets that pass the filter.
        QVERIFY(testo(f, 1).contains(QStringLiteral("0001")));
        // The quote must not break the query of this sheet either; with SA1 selected too, the job
        // still prints its one page.
        o.cerFilter = QStringLiteral("15'01");
        {
            ScriptedMessages msgs;
            const QString p = s.percorso(QStringLiteral("int.pdf"));
            QCOMPARE(stampaDichiarazione(id, QString(), QStringLiteral("100001"), o, PrintOutput::file(p)),
                     EsitoStampa::Stampata);
            QCOMPARE(pagine(p), 1);
        }
    }

    void conteggi()
    {
        // The three forms of a count: plain, where zero prints as 0, padded to five digits as for
        // the module numbers, and grouped with a point for thousands.
        QCOMPARE(testoConteggio(7, FormatoConteggio::Semplice), QStringLiteral("7"));
        QCOMPARE(testoConteggio(0, FormatoConteggio::Semplice), QStringLiteral("0"));
        QCOMPARE(testoConteggio(7, FormatoConteggio::CinqueCifre), QStringLiteral("00007"));
        QCOMPARE(testoConteggio(1234, FormatoConteggio::Migliaia), QStringLiteral("1.234"));
    }

    // Runs the same printout through the command-line program, in a process of its own, and
    // expects the order of pages known from the tests above.
    void qubtoolRifInt()
    {
        Sessione s;
        const int id = dichiarazione();
        const int r = schedaRif(id, QStringLiteral("150101"));
        moduloRif(r, 1);
        moduloRif(r, 4);
        const int i = schedaInt(id, QStringLiteral("150101"));
        moduloInt(i, 1);
        // Closed before the program is started, because that process opens the same database file
        // by its path.
        s.data->qubCnn.close();
        const QString out = s.percorso(QStringLiteral("tool.pdf"));
        const QString exe = fixture::programPath(QStringLiteral("qubtool"));
        // Where the program has not been built the test is skipped and not failed.
        if (!QFileInfo::exists(exe)) QSKIP("qubtool non compilato");
        // On the command line the sheets are chosen by name, RIF,INT, and not by the positional
        // string used elsewhere here.
        const Uscita u = esegui(exe, {QStringLiteral("print"), QStringLiteral("--db"), s.dbPath, QStringLiteral("--id"),
                                      QString::number(id), QStringLiteral("--out"), out, QStringLiteral("--what"),
                                      QStringLiteral("RIF,INT")});
        // On a non-zero exit code the error output of the program becomes the message of the
        // failure.
        QVERIFY2(u.codice == 0, qPrintable(u.err));
        QVERIFY(qpdfCheck(out));
        QCOMPARE(piedi(out), QStringList({"Scheda Rifiuti", "Modulo RT", "Modulo MG", "Scheda INT",
                                          "Scheda UO"}));
    }
};

// Runs the slots, and each one that has a partner ending in _data once per row of it. The moc
// output must follow, since the class is declared in this source file.
QTEST_MAIN(TestRifiuti)
#include "tst_rifiuti.moc"
