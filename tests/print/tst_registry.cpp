// The registry printouts SA1, SA-AUT, SA-RIC and MAT, from fixture declarations.
#include <QtTest>
#include "printTest.h"
#include "printSections.h"
#include "msgservice.h"

using namespace printtest;

namespace {

// Prints the sections of `selezione` of declaration `id` into a file of the session.
QString stampa(Sessione &s, int id, const QString &selezione, int *pagine = nullptr)
{
    // The file is named after the selection, so two prints of the same selection in one session
    // would write to the same path; each test here prints a selection through this helper just
    // once.
    const QString pdf = s.percorso(QStringLiteral("r%1.pdf").arg(selezione));
    // Stands ready before the print, so that lastText can tell in the log why a job did not end as
    // Stampata.
    ScriptedMessages msgs;
    const EsitoStampa e = stampaDichiarazione(id, QStringLiteral("RSSMRA80A01H501U"), selezione, {},
                                              PrintOutput::file(pdf), pagine);
    // Every failure becomes an empty string with its cause in the log, so callers must test
    // isEmpty before they look into the pages. An outcome of Vuota also ends here, which is why
    // senzaRighe calls stampaDichiarazione itself for the missing declaration.
    if (e != EsitoStampa::Stampata) {
        qWarning() << msgs.lastText();
        return QString();
    }
    QString d;
    // A job reported as printed still has to pass the structural check of the PDF; d receives the
    // message that goes to the log.
    if (!qpdfCheck(pdf, &d)) {
        qWarning() << d;
        return QString();
    }
    return pdf;
}

// The selection is positional: a 1 in place 1 asks for SA1, place 2 SA-AUT, place 3 RIC and place
// 5 MAT. A shorter string leaves the later sheets out, so "01" prints SA-AUT alone and "111" asks
// for the first three.
const QString soloSA1 = QStringLiteral("1");
const QString soloAut = QStringLiteral("01");
const QString soloRic = QStringLiteral("001");
const QString soloMat = QStringLiteral("00001");

} // namespace

// Each slot opens its own Sessione and fills it with its own declaration, so the tests share no
// rows or files and can run in any order or alone.
class TestRegistro : public QObject {
    Q_OBJECT
private slots:
    // Prints the fixture declaration without overrides. Texts are searched in the extracted page,
    // while positions are compared with word boxes whose y grows from the foot of the page
    // upwards.
    void sa1()
    {
        Sessione s;
        const int id = dichiarazione();
        int n = 0;
        const QString pdf = stampa(s, id, soloSA1, &n);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(n, 1);
        const QString t = testo(pdf, 1);
        for (const char *atteso :
             {"SEZIONE ANAGRAFICA", "Scheda SA 1 - Anagrafica", "annulla e sostituisce la precedente presentata in data",
              "SEDE UNITA' LOCALE a cui si riferisce la dichiarazione", "SEDE LEGALE",
              "LEGALE RAPPRESENTANTE O SUO DELEGATO", "ROMA", "MILANO", "VIA ROMA", "CORSO VENEZIA",
              "24.10.00", "05 / 03 / 2025", "123456", "Codice ISTAT attività prevalente nell'unità locale",
              "Mesi di attività nell'anno", "MARIO", "SA1"})
            QVERIFY2(t.contains(QString::fromUtf8(atteso)), atteso);
        // The telephones: prefix, three blanks, number, from x 14.
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("06")).first().x0 - 14) < 0.05);
        // The second telephone has its own prefix, 02, and starts at the same x as the first.
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("02")).first().x0 - 14) < 0.05);
        // Behind a prefix and the blanks the number starts beyond 15; sa1SenzaLuoghi relies on
        // this, where the same number without prefix stays below 15.
        QVERIFY(trova(pdf, 1, QStringLiteral("1234567")).first().x0 > 15);
        QCOMPARE(trova(pdf, 1, QStringLiteral("7654321")).size(), 1);
        // The name begins at 3.2 between the two label lines.
        const auto rossi = trova(pdf, 1, QStringLiteral("ROSSI"));
        QCOMPARE(rossi.size(), 2);   // the name and the surname
        QVERIFY(qAbs(rossi.first().x0 - 3.2) < 0.05);
        // The height is tested by asking that the word's box straddles the line at 22.9, so the
        // check does not depend on the exact height of the font. The same form of test returns
        // throughout these tests.
        QVERIFY(rossi.first().y0 < 22.9 && rossi.first().y1 > 22.9);
        // Tells the two hits of ROSSI apart: SPA belongs to the company name and so appears once,
        // while the surname has no such tail.
        QCOMPARE(trova(pdf, 1, QStringLiteral("SPA")).size(), 1);
        // The foot label at y 1.5, centred on 10.5.
        const auto piede = trova(pdf, 1, QStringLiteral("SA1"));
        QCOMPARE(piede.size(), 1);
        // The middle of the box is compared, not its left edge, so the check holds whatever the
        // width of the label.
        QVERIFY(qAbs((piede.first().x0 + piede.first().x1) / 2 - 10.5) < 0.05);
        // Addetti 0 prints 0 at x 8 on the row of "Totale addetti unità locale".
        const auto zero = trova(pdf, 1, QStringLiteral("0"));
        // The count of one depends on trova matching whole words: the zeros inside 05 and 2025 on
        // the same page are no hits.
        QCOMPARE(zero.size(), 1);
        QVERIFY(qAbs(zero.first().x0 - 8) < 0.05);
        // No annulment: no X where it would stand.
        QVERIFY(!inchiostro(immagine(pdf, 1), 1.62, 24.12, 0.16));
    }

    // The annulment mark and the date of the declaration replaced.
    void sa1Annullamento()
    {
        Sessione s;
        // Flags are stored as -1 for true, here and in the other overrides such as suVFU and scR5.
        const int id = dichiarazione(QStringLiteral("ANNULLA SRL"),
                                     {{QStringLiteral("saAnnulla"), -1}, {QStringLiteral("saDataPrec"), QDate(2024, 6, 30)}});
        const QString pdf = stampa(s, id, soloSA1);
        QVERIFY(!pdf.isEmpty());
        // The same point and radius that sa1 requires to be blank. The two tests belong together:
        // if the box moves on the page, both coordinates must move, or sa1 would go on passing
        // while looking at an empty spot.
        QVERIFY(inchiostro(immagine(pdf, 1), 1.62, 24.12, 0.16));
        const auto data = trova(pdf, 1, QStringLiteral("30/06/2024"));
        QCOMPARE(data.size(), 1);
        QVERIFY(qAbs(data.first().x0 - 16) < 0.05);
    }

    // Empty or unknown places, Null fields: the page is still printed, names blank.
    void sa1SenzaLuoghi()
    {
        Sessione s;
        // Two ways to have no place name: slPrvIstat and slComIstat are Null, while prvIstat 999
        // with comIstat 1 is a pair of codes without a match. The remaining overrides cover a zero
        // REA and a Null activity code and prefix.
        const int id = dichiarazione(QStringLiteral("SENZA LUOGO"),
                                     {{QStringLiteral("slPrvIstat"), Value()},
                                      {QStringLiteral("slComIstat"), Value()},
                                      {QStringLiteral("prvIstat"), 999},
                                      {QStringLiteral("comIstat"), 1},
                                      {QStringLiteral("REA"), 0},
                                      {QStringLiteral("attIstat"), Value()},
                                      {QStringLiteral("prefTel"), Value()}});
        int n = 0;
        const QString pdf = stampa(s, id, soloSA1, &n);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(n, 1);
        const QString t = testo(pdf, 1);
        // The name still prints, which shows that the missing places blank their own fields and do
        // not stop the rest of the page.
        QCOMPARE(trova(pdf, 1, QStringLiteral("LUOGO")).size(), 1);
        // No place names at x 4 (province and municipality, of both places).
        for (const Parola &w : parole(pdf, 1))
            QVERIFY2(!(qAbs(w.x0 - 4) < 0.05 && w.y0 > 15.9 && w.y1 < 21.4), qPrintable(w.testo));
        // MILANO can be looked for as text, but ROMA cannot, because the street VIA ROMA contains
        // it; the loop over the positions at x 4 covers that case.
        QVERIFY(!t.contains(QStringLiteral("MILANO")));
        // Whole-word matching matters here as well: the telephone 1234567 stays on the page and
        // must not count as a hit for 123456.
        QVERIFY(trova(pdf, 1, QStringLiteral("123456")).isEmpty());   // REA 0
        // Checks the place of the activity code instead of its text, so that any substitute
        // printed for Null, such as a zero, would be caught too.
        for (const Parola &w : parole(pdf, 1))
            QVERIFY2(!(qAbs(w.x0 - 14) < 0.3 && w.y0 < 18.8 && w.y1 > 18.8), qPrintable(w.testo));   // attIstat Null
        // The telephone without prefix: three blanks, then the number from x 14.
        const auto tel = trova(pdf, 1, QStringLiteral("1234567"));
        QCOMPARE(tel.size(), 1);
        // The blanks are kept although the prefix is missing, so the number starts a little to the
        // right of 14 and not at 14 itself.
        QVERIFY2(tel.first().x0 > 14.5 && tel.first().x0 < 15.0, qPrintable(QString::number(tel.first().x0)));
    }

    // Three authorisations of one declaration must give three pages. The first row fills the
    // fields, the second holds zeros and Nulls, and the third sets nothing but its reference, so
    // values left over from an earlier page would show.
    void saAut()
    {
        Sessione s;
        const int id = dichiarazione();
        // Inserted so that suID order differs from nothing else: three rows.
        riga(QStringLiteral("SaAut"),
             {{QStringLiteral("saID"), id},
              {QStringLiteral("suEstremi"), QStringLiteral("AUT-PRIMA")},
              {QStringLiteral("suRecupero"), QStringLiteral("1000000000001")},
              {QStringLiteral("suSmaltimento"), QStringLiteral("000000000000001")},
              {QStringLiteral("suEnte"), 0},
              {QStringLiteral("suTipo"), 5},
              {QStringLiteral("incQta"), 1500},
              {QStringLiteral("incRifP"), 0},
              {QStringLiteral("crClass2"), 7},
              {QStringLiteral("crQta2"), 25000},
              {QStringLiteral("crQta3"), 300},
              {QStringLiteral("suVFU"), -1},
              {QStringLiteral("emasData"), Value()},
              {QStringLiteral("suDataRil"), QDate(2020, 1, 15)}});
        // A string of thirteen zeros and a Null are the two forms of "no operation": the recovery
        // grid gets the first, the disposal grid the second.
        riga(QStringLiteral("SaAut"),
             {{QStringLiteral("saID"), id},
              {QStringLiteral("suEstremi"), QStringLiteral("AUT-SECONDA")},
              {QStringLiteral("suRecupero"), QStringLiteral("0000000000000")},
              {QStringLiteral("suSmaltimento"), Value()},
              {QStringLiteral("suEnte"), Value()},
              {QStringLiteral("suTipo"), Value()}});
        riga(QStringLiteral("SaAut"), {{QStringLiteral("saID"), id}, {QStringLiteral("suEstremi"), QStringLiteral("AUT-TERZA")}});
        int n = 0;
        const QString pdf = stampa(s, id, soloAut, &n);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(n, 3);
        const char *estremi[3] = {"AUT-PRIMA", "AUT-SECONDA", "AUT-TERZA"};
        // The pages come in the order of insertion, and the headings are repeated on each one.
        // Pages count from 1 and the array from 0, hence p - 1.
        for (int p = 1; p <= 3; ++p) {
            const QString t = testo(pdf, p);
            QVERIFY(t.contains(QStringLiteral("Scheda SA-AUT - Autorizzazioni e Certificazioni")));
            QVERIFY(t.contains(QStringLiteral("Operazioni di smaltimento autorizzate:")));
            QVERIFY(t.contains(QStringLiteral("SEZIONE ANAGRAFICA")));
            QVERIFY(t.contains(QStringLiteral("000%1").arg(p)));
            QVERIFY(t.contains(QString::fromLatin1(estremi[p - 1])));
            QVERIFY(testo(pdf, p).contains(QStringLiteral("SA-AUT")));
        }
        const QString p1 = testo(pdf, 1);
        // suRecupero is read one character per box: the 1 in places 1 and 13 of "1000000000001"
        // gives a mark in the first and last of thirteen boxes.
        QVERIFY2(p1.contains(QStringLiteral("[X][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][X]")), qPrintable(p1));
        // The disposal grid has fifteen boxes; the only 1 of suSmaltimento is its last character,
        // so fourteen empty boxes come before the mark.
        QVERIFY(p1.contains(QStringLiteral("[ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][X]")));
        // The kind 0 is a value and prints as 0 between the brackets; a Null leaves them empty.
        QVERIFY(p1.contains(QStringLiteral("[0]")));
        QVERIFY(p1.contains(QStringLiteral("[5]")));
        // These quantities print as whole numbers with a point for the thousands: 1500 becomes
        // 1.500, without the three decimals that RIC and MAT use.
        QVERIFY(p1.contains(QStringLiteral("1.500")));
        QVERIFY(p1.contains(QStringLiteral("25.000")));
        QVERIFY(p1.contains(QStringLiteral("15/01/2020")));
        QVERIFY(p1.contains(QStringLiteral("Data 1a registrazione")));
        // The next page's grids are blank again; Null kinds print empty brackets.
        const QString p2 = testo(pdf, 2);
        QVERIFY(p2.contains(QStringLiteral("[ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ]")));
        // Together with the next check this excludes a mark inside any grid: a marked box has
        // either an empty box after it or another box before it. A single box standing alone would
        // not be caught.
        QVERIFY(!p2.contains(QStringLiteral("[X][ ]")));
        QVERIFY(!p2.contains(QStringLiteral("][X]")));
        // Operation labels over the grid.
        const auto r10 = trova(pdf, 1, QStringLiteral("R10"));
        QCOMPARE(r10.size(), 1);
        QVERIFY2(qAbs(r10.first().x0 - 15.05) < 0.05, qPrintable(QString::number(r10.first().x0)));
        // R1 at 8.25 and R10 at 15.05 are nine boxes apart, which makes a step of about 0.76.
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("R1")).first().x0 - 8.25) < 0.05);
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("D15")).first().x0 - 18.85) < 0.05);
        // Landfill row 2 marks only the non-hazardous box (x 9.0, y 7.0); row 3 none.
        const auto segni = trova(pdf, 1, QStringLiteral("[X]"));
        // Without this flag the loop would also pass when row 2 had no mark at all.
        bool riga2 = false;
        for (const Parola &w : segni) {
            if (w.y0 < 7.0 && w.y1 > 7.0) {
                QVERIFY(qAbs(w.x0 - 9.0) < 0.05);
                riga2 = true;
            }
            // Row 3 sits at y 6.5, half a unit below row 2. It has a quantity but no class, so
            // neither of its boxes may be marked.
            QVERIFY(!(w.y0 < 6.5 && w.y1 > 6.5));
        }
        QVERIFY(riga2);
        QVERIFY(trova(pdf, 1, QStringLiteral("300")).size() == 1);   // crQta3 with crClass3 0
    }

    void sezRic()
    {
        Sessione s;
        const int id = dichiarazione();
        // Builds a RIC row whose quantities and units cover the cases checked below: a normal
        // value, a zero, a Null, and units 2, 1, 0 and Null. The fields in altre are added to
        // these, and scRuQta05 carries the length of the label, so "prima6" prints 6,000 and
        // "seconda6" 8,000.
        auto ric = [&](int fraz, const char *etichetta, const Colonne &altre = {}) {
            Colonne c = {{QStringLiteral("saID"), id},
                         {QStringLiteral("scFraz"), fraz},
                         {QStringLiteral("scRuQta01"), ::Currency::fromRaw(12345000)},
                         {QStringLiteral("scRuUmi01"), 2},
                         {QStringLiteral("scRuQta02"), ::Currency()},
                         {QStringLiteral("scRuUmi02"), 1},
                         {QStringLiteral("scRiQta01"), Value()},
                         {QStringLiteral("scRiUmi01"), Value()},
                         {QStringLiteral("scRiQta05"), ::Currency::fromInt(7)},
                         {QStringLiteral("scRiUmi05"), 0},
                         {QStringLiteral("scRiQta02"), ::Currency::fromInt(9)},
                         {QStringLiteral("scRiUmi02"), 2}};
            c << altre;
            // The length of the label, as a quantity that tells the pages apart.
            c << qMakePair(QStringLiteral("scRuQta05"), Value(::Currency::fromInt(qstrlen(etichetta))));
            return riga(QStringLiteral("SezRic"), c);
        };
        // The rows go in as fractions 6, 1, 6, so neither plain insertion order nor a sort that
        // ignores the key among equal fractions is certain to pass.
        ric(6, "prima6");
        ric(1, "f1", {{QStringLiteral("scR5"), -1}});
        ric(6, "seconda6");
        int n = 0;
        const QString pdf = stampa(s, id, soloRic, &n);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(n, 3);
        for (int p = 1; p <= 3; ++p) {
            const QString t = testo(pdf, p);
            QVERIFY(t.contains(QStringLiteral("Scheda RIC - Riciclaggio")));
            QVERIFY(t.contains(QStringLiteral("1) Vetro")));
            QVERIFY(t.contains(QStringLiteral("200102 - 150107 - 191205 - 150106")));
            QVERIFY(t.contains(QStringLiteral("11) Oli e grassi minerali")));
            QVERIFY(t.contains(QStringLiteral("Compilare una scheda RIC per ogni tipo di Frazione trattata")));
            // The number follows the printed order: 0001 is the sheet of fraction 1, although its
            // row was inserted second.
            QVERIFY(t.contains(QStringLiteral("000%1").arg(p)));
            QVERIFY(t.contains(QStringLiteral("Scheda RIC")));
        }
        // Fraction 1 first, then the two of fraction 6 in key order.
        auto frazione = [&](int p) {
            // The fraction is picked by its place on the page, since a bare 1 or 6 could stand
            // elsewhere too. If no word is there the result is empty and the comparison fails.
            for (const Parola &w : parole(pdf, p))
                if (w.y0 < 22.7 && w.y1 > 22.7 && qAbs(w.x0 - 10.0) < 0.05) return w.testo;
            return QString();
        };
        QCOMPARE(frazione(1), QStringLiteral("1"));
        QCOMPARE(frazione(2), QStringLiteral("6"));
        QCOMPARE(frazione(3), QStringLiteral("6"));
        QCOMPARE(trova(pdf, 3, QStringLiteral("8,000")).size(), 1);   // "seconda6" on page 3
        QCOMPARE(trova(pdf, 2, QStringLiteral("6,000")).size(), 1);   // "prima6" on page 2
        // Only R5 marked on the fraction 1 page, under its label.
        const auto x1 = trova(pdf, 1, QStringLiteral("[X]"));
        QCOMPARE(x1.size(), 1);
        QVERIFY(qAbs(x1.first().x0 - 9.9) < 0.05);
        // The mark on page 1 must not be carried over to the following sheet.
        QCOMPARE(trova(pdf, 2, QStringLiteral("[X]")).size(), 0);
        // Quantities end at 18, units begin at 18.5: 1.234,500 t; zero 0,000 kg; Null:
        // the unit alone; a unit 0 prints kg.
        const auto q = trova(pdf, 1, QStringLiteral("1.234,500"));
        QCOMPARE(q.size(), 1);
        // Quantities are aligned on their right edge, so x1 is compared here and not x0.
        QVERIFY(qAbs(q.first().x1 - 18.0) < 0.05);
        QVERIFY(q.first().y0 < 12.7 && q.first().y1 > 12.7);
        const auto zero = trova(pdf, 1, QStringLiteral("0,000"));
        QVERIFY(!zero.isEmpty());
        QVERIFY(zero.first().y0 < 12.2 && zero.first().y1 > 12.2);
        int kg = 0, t = 0;
        for (const Parola &w : parole(pdf, 1)) {
            // Only the unit column is counted; the same letters elsewhere on the page are passed
            // over.
            if (qAbs(w.x0 - 18.5) > 0.05) continue;
            if (w.testo == QLatin1String("kg")) ++kg;
            else if (w.testo == QLatin1String("t")) ++t;
        }
        // Ten lines: urban 01 t, the rest kg except packaging 02 t.
        QCOMPARE(kg + t, 10);
        // Five urban and five packaging lines make ten units. Only scRuUmi01 and scRiUmi02 hold 2,
        // which prints t; unit 1, 0 and Null and the five units not set here give the eight kg.
        QCOMPARE(t, 2);
        // Packaging 01: a Null quantity, its unit alone on the line at y 9.0.
        QStringList riga01;
        for (const Parola &w : parole(pdf, 1))
            if (w.y0 < 9.0 && w.y1 > 9.0 && w.x0 > 15) riga01 << w.testo;
        // Comparing the whole list, not just looking for kg, also proves that no number stands
        // beside the unit.
        QCOMPARE(riga01, QStringList{QStringLiteral("kg")});
    }

    void mat()
    {
        Sessione s;
        // Rows 1 to 4 hold a value, a zero, a Null and a second value, with units 2, 0, Null and
        // 1; rows 5 to 24 keep what the fixture gives them.
        const int id = dichiarazione(QStringLiteral("MAT SPA"),
                                     {{QStringLiteral("msQta01"), ::Currency::fromRaw(12345000)},
                                      {QStringLiteral("msUmi01"), 2},
                                      {QStringLiteral("msQta02"), ::Currency()},
                                      {QStringLiteral("msUmi02"), 0},
                                      {QStringLiteral("msQta03"), Value()},
                                      {QStringLiteral("msUmi03"), Value()},
                                      {QStringLiteral("msQta04"), ::Currency::fromInt(5)},
                                      {QStringLiteral("msUmi04"), 1}});
        int n = 0;
        const QString pdf = stampa(s, id, soloMat, &n);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(n, 1);
        const QString t = testo(pdf, 1);
        for (const char *atteso : {"COMUNICAZIONE RIFIUTI", "SCHEDA MATERIALI SECONDARI",
                                   "AI SENSI DELL'ART. 184-TER DEL D.LGS.N. 152/2006", "Materiali prodotti",
                                   "Ammendante compostato verde", "Gomma vulcanizzata da PFU", "Altro", "Scheda MAT",
                                   "Materiali secondari derivanti dal recupero di prodotti assorbenti per la persona"})
            QVERIFY2(t.contains(QString::fromUtf8(atteso)), atteso);
        QVERIFY(!t.contains(QStringLiteral("CODICE FISCALE ANNO")));
        // This sheet prints 1234.5 without a thousands separator, unlike RIC, where the same
        // amount is 1.234,500.
        const auto q = trova(pdf, 1, QStringLiteral("1234,500"));
        QCOMPARE(q.size(), 1);
        QVERIFY(qAbs(q.first().x1 - 16.5) < 0.05);
        QVERIFY(q.first().y0 < 21.3 && q.first().y1 > 21.3);
        // Units at 17.5 by row: 1 t (unit 2), 2 t (unit 0), 3 t (Null), 4 kg (unit 1).
        auto unita = [&](double y) {
            // Finds the unit of a row by its height. The rows are 0.5 apart from 21.3 down, so row
            // n is at 21.3 - 0.5 * (n - 1) and row 24 at 9.8.
            for (const Parola &w : parole(pdf, 1))
                if (qAbs(w.x0 - 17.5) < 0.05 && w.y0 < y && w.y1 > y) return w.testo;
            return QString();
        };
        QCOMPARE(unita(21.3), QStringLiteral("t"));
        // Unit 0 and Null fall back to t on this sheet, whereas on RIC they give kg; the two rules
        // must not be merged.
        QCOMPARE(unita(20.8), QStringLiteral("t"));
        QCOMPARE(unita(20.3), QStringLiteral("t"));
        QCOMPARE(unita(19.8), QStringLiteral("kg"));
        QCOMPARE(unita(9.8), QStringLiteral("kg"));   // row 24, the default unit 1
        QCOMPARE(trova(pdf, 1, QStringLiteral("5,000")).size(), 1);
        // Zero prints with its decimals; Null nothing.
        QCOMPARE(trova(pdf, 1, QStringLiteral("0,000")).size(), 21);
    }

    // A declaration without rows of a sheet adds no page; a missing declaration none.
    void senzaRighe()
    {
        Sessione s;
        const int id = dichiarazione();
        int n = 0;
        // Asks for SA1, SA-AUT and RIC of a declaration that has rows for neither of the last two,
        // so only the SA1 page remains.
        QVERIFY(!stampa(s, id, QStringLiteral("111"), &n).isEmpty());
        QCOMPARE(n, 1);
        ScriptedMessages msgs;
        // No declaration has this id, so the job ends as Vuota even though SA1 and MAT are both
        // selected.
        QCOMPARE(stampaDichiarazione(id + 50, QString(), QStringLiteral("10001"), {},
                                     PrintOutput::file(s.percorso(QStringLiteral("x.pdf")))),
                 EsitoStampa::Vuota);
        // An empty job must leave no file behind, not even one without pages.
        QVERIFY(!QFile::exists(s.percorso(QStringLiteral("x.pdf"))));
    }
};

// Supplies main and runs the private slots. The moc output is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRegistro)
#include "tst_registry.moc"
