// The vehicle, packaging and RAEE sheets with their RT, DR, TE and MG modules, from
// fixture declarations with small synthetic code lists that keep the closing codes
// the printouts rely on.
#include <QtTest>
#include "comunicazioniTest.h"
#include "printSections.h"
#include "stampeComunicazioni.h"
#include "msgservice.h"
#include "dbClass.h"
#include "fixture.h"

using namespace printtest;
using namespace printtest::com;

namespace {

// A section selection has one character per section, with "1" asking for it: AUT is the seventh
// character, then ROT, FRA, IMB, TRA and CR up to the twelfth. A string may stop early, and what
// follows its end is not printed. The tests combine sections the same way: "0000001001" has ones
// in places 7 and 10, so it prints AUT and IMB.
const QString selAut = QStringLiteral("0000001");
const QString selRot = QStringLiteral("00000001");
const QString selFra = QStringLiteral("000000001");
const QString selImb = QStringLiteral("0000000001");
const QString selTra = QStringLiteral("00000000001");
const QString selCr = QStringLiteral("000000000001");

// Each communication has three tables: the waste rows of a sheet, its modules and the operation
// rows of a module. The helpers take the parent key column beside the table name, and the two must
// match: vfuID, siID and srID link rows and modules to the sheet, while mvID and mbID link
// operations to the vehicle and packaging modules.
const QString vfu = QStringLiteral("RecVfu"), modVfu = QStringLiteral("ModVfu"), opVfu = QStringLiteral("RecModVfu");
const QString imb = QStringLiteral("RecImb"), modImb = QStringLiteral("ModImb"), opImb = QStringLiteral("RecModImb");
const QString raee = QStringLiteral("RecRaee"), modRaee = QStringLiteral("ModRaee"), opRaee = QStringLiteral("RecModRaee");

// A default-constructed Value is the Null of the database, which is different from an empty text.
// The fixtures use it for list entries without a code and for columns left unset.
Value nul() { return Value(); }
// Converts from Latin-1, so it suits the plain codes used here. Texts with accents go through
// fromUtf8 or QStringLiteral instead.
Value t(const char *s) { return Value(QString::fromLatin1(s)); }

// The synthetic code lists.
void listeSintetiche()
{
    // List 4 feeds the AUT sheet. The entries without a code keep their numbers in the list. The
    // split over the pages matters to the tests: the codes up to 130113 come out on page 1, while
    // 130208 and 140601 come out on page 2.
    lista(4, {{101, t("160104")}, {102, nul()}, {103, nul()}, {110, t("160107")}, {150, t("160122")},
              {200, t("160601")}, {250, t("160807")}, {260, t("130113")}, {270, t("130208")}, {280, t("140601")}});
    // List 5 feeds the ROT sheet. Numbers from 101 hold received codes and numbers from 201
    // produced ones, so a waste row prints only if its position agrees with the group of its code:
    // 191001 prints under position 2, 191002 under position 1 does not.
    lista(5, {{101, t("160106")}, {150, t("160199")}, {201, t("191001")}, {202, t("191002")}});
    // List 6 feeds the FRA sheet. It differs from list 5 in its last code, 191004, which lets
    // rotFra see that page 3 used this list.
    lista(6, {{101, t("160106")}, {150, t("160199")}, {201, t("191001")}, {203, t("191004")}});
    // In list 21 the codes 200136 and 191212 close their groups on the TRA sheet. Codes added by
    // the user are placed after them, so traRaee needs both to be present.
    lista(21, {{100, nul()}, {101, t("200121")}, {104, t("200136")}, {199, nul()}, {200, nul()}, {201, t("160210")},
               {206, t("160216")}, {300, nul()}, {301, t("160215")}, {350, t("191212")}});
    lista(22, {{100, nul()}, {101, t("200121")}, {104, t("200136")}});
    // In list 31 the hundreds digit is the position on the packaging sheet. From position 3 on,
    // 150104 is split into 150104-A for aluminium and 150104-C for steel. Position 4 has just
    // 150101 here, so other codes entered there become added lines.
    lista(31, {{101, t("150101")}, {104, t("150104")}, {201, t("150101")}, {301, t("150102")}, {304, t("150104-A")},
               {305, t("150104-C")}, {401, t("150101")}});
    listeDestinazione();
}

// Compares positions in centimetres; the default tolerance is 0.6 mm. The comparison is strict, so
// a difference equal to the tolerance fails.
bool vicino(double a, double b, double tol = 0.06) { return qAbs(a - b) < tol; }

// True when no word of the page but the foot lies below y 2.0.
bool nienteSottoIlLimite(const QString &pdf, int pagina)
{
    // The foot's words end below 2.0 (and the feet are compared whole); any other word
    // reaching down past 1.85 has its baseline below the limit.
    for (const Parola &p : parole(pdf, pagina))
        if (p.y1 >= 2.0 && p.y0 < 1.85) return false;
    // A word from 1.9 to 2.2 passes, one from 1.8 to 2.1 fails, and one that ends below 2.0 is
    // taken for the foot. A page without words also gets here, so callers must check separately
    // that the expected text was printed.
    return true;
}

// Counts whole words, not substrings: looking for "0" does not count "00000" or "10,000". The cast
// gives an int, because QCOMPARE wants both sides of the same type.
int contaParola(const QString &pdf, int pagina, const QString &w) { return int(trova(pdf, pagina, w).size()); }

// A declaration with a RIF sheet and every vehicle, packaging and RAEE sheet (TRA and
// CR in categories 21 and 14), each with a waste row and one module of each kind.
int completa()
{
    // The declaration comes first because its key is the parent of every sheet below. The result
    // is 8 sheets besides the RIF one (3 vehicle, 1 packaging, 4 RAEE) with 4 modules each, 32
    // modules in all.
    const int id = dichiarazione();
    schedaRif(id, QStringLiteral("150101"));
    // Types 1, 2 and 3 are the AUT, ROT and FRA sheets, which share one table.
    for (int tipo : {1, 2, 3}) {
        const int v = schedaVfu(id, tipo);
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("160106"), 1, qta(1));
        // The module kinds have the same numbers in all three communications: 1 is RT, 2 is DR, 3
        // is TE and 4 is MG.
        for (int k : {1, 2, 3, 4}) modulo(modVfu, QStringLiteral("vfuID"), v, k, QStringLiteral("160106"));
    }
    const int si = schedaImb(id);
    rigaRifiuto(imb, QStringLiteral("siID"), si, QStringLiteral("150101"), 1, qta(2));
    for (int k : {1, 2, 3, 4}) modulo(modImb, QStringLiteral("siID"), si, k, QStringLiteral("150101"));
    // Type 1 is the TRA sheet and type 2 the CR one. Category 21 is printed as "1" and 14 as "PF",
    // and the two categories make each section print two sheets.
    for (int tipo : {1, 2})
        for (int cat : {21, 14}) {
            const int sr = schedaRaee(id, tipo, cat);
            rigaRifiuto(raee, QStringLiteral("srID"), sr, QStringLiteral("200121"), 1, qta(3));
            for (int k : {1, 2, 3, 4}) modulo(modRaee, QStringLiteral("srID"), sr, k, QStringLiteral("200121"));
        }
    return id;
}

} // namespace

// QTest runs each private slot as a test of its own. The slots that print create a local Sessione,
// so every one starts from a fresh database and the process-wide objects of one test are gone
// before the next begins. No test may count on rows or files left by another.
class TestComunicazioni : public QObject {
    Q_OBJECT
private slots:
    // ---- the secondary-materials block ----------------------------------------------------
    void bloccoMateriali()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("m.pdf"));
        ImpostazioniStampa imp;
        imp.uscita = PrintOutput::file(pdf);
        // Filled inside the print callback and checked after it, which works because the lambda
        // captures by reference and eseguiStampa has run it by the time it returns.
        BloccoMateriali a, b;
        ScriptedMessages msgs;
        // Nine materials, of which just the first has a quantity. The unit carries its own leading
        // blank, so the printed "Kg" starts a little to the right of the 10.0 passed as its
        // position.
        std::vector<RigaMateriale> nove;
        for (int i = 1; i <= 9; ++i)
            nove.push_back({QStringLiteral("Materiale%1").arg(i), i == 1 ? QStringLiteral("1,000") : QString(),
                            QStringLiteral(" Kg")});
        QCOMPARE(eseguiStampa(imp,
                              [&](PrintJob &job) {
                                  // Each page is bracketed by apriPagina and endPage. The block is
                                  // drawn twice, on two pages, so that the two line heights cannot
                                  // overlap.
                                  apriPagina(job, Cornice{nullptr, false, {}, QString()});
                                  job.topY = 26.6f;
                                  // The heading and the nine materials take ten steps down from
                                  // the top: 26.6 - 10 x 0.45 = 22.1 is the last baseline, and the
                                  // closing rule is expected 0.15 lower, at 21.95. With a step of
                                  // 0.4 the last baseline is 22.6 and the rule is expected at
                                  // 22.5.
                                  a = stampaMatSecondari(job, 0, job.topY, 0.45f, nove, 9.5f, 10.0f);
                                  job.endPage();
                                  apriPagina(job, Cornice{nullptr, false, {}, QString()});
                                  b = stampaMatSecondari(job, 0, 26.6f, 0.4f, nove, 9.5f, 10.0f);
                                  job.endPage();
                              }),
                 EsitoStampa::Stampata);
        // The heading takes the first line of the block, one step below the top. A 0.001 tolerance
        // is enough for the closing heights because they are the returned numbers, not positions
        // measured on the page.
        QCOMPARE(a.rigaTitolo, 1);
        QVERIFY(vicino(a.yChiusura, 21.95, 0.001));
        QVERIFY(vicino(b.yChiusura, 22.5, 0.001));
        const auto titolo = trova(pdf, 1, QStringLiteral("MATERIALI"));
        QVERIFY(!titolo.isEmpty());
        const auto m1 = trova(pdf, 1, QStringLiteral("Materiale1"));
        QVERIFY(!m1.isEmpty());
        // baselines: the heading at 26.15, the first material at 25.7 (descenders lie a little lower)
        QVERIFY2(vicino(titolo.first().y0, 26.15, 0.1), qPrintable(QString::number(titolo.first().y0)));
        QVERIFY2(vicino(m1.first().y0, 25.7, 0.1), qPrintable(QString::number(m1.first().y0)));
        const auto m2 = trova(pdf, 1, QStringLiteral("Materiale2"));
        // The difference between two lines cancels the depth of the descenders, so the step can be
        // checked to 0.01 while the single heights above need 0.1.
        QVERIFY(!m2.isEmpty() && vicino(m1.first().y0 - m2.first().y0, 0.45, 0.01));
        QVERIFY(vicino(m1.first().x0, 1.6));
        // the quantity ends at 9.5, the unit begins at 10 (after its blank)
        Parola q;
        // suRigaDi looks for the second text on the line of the first and hands back its box. The
        // box has meaning only after a true result, which QVERIFY ensures by leaving the test
        // otherwise.
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("Materiale1"), QStringLiteral("1,000"), &q));
        QVERIFY(vicino(q.x1, 9.5));
        // the rules: under the heading at 26.05 and the closing one at 21.95
        const QImage img = immagine(pdf, 1, 150);
        // The probe needs the same resolution the page was rendered at, or its centimetres land on
        // the wrong pixels. A square of 0.06 cm at 150 dpi is between 3 and 4 pixels wide, enough
        // to meet a thin rule without reaching the next line of text.
        QVERIFY(inchiostro(img, 5.0, 26.05, 0.06, 150));
        QVERIFY(inchiostro(img, 5.0, 21.95, 0.06, 150));
        // A blank spot 0.25 cm above the closing rule shows that the probe there met the rule
        // itself and not a filled area.
        QVERIFY(!inchiostro(img, 5.0, 22.2, 0.06, 150));
        // the lists are data: "Tessile" on AUT, "Tessili" and the PFU rubber on ROT
        QCOMPARE(::materiali(ListaMateriali::Aut).size(), size_t(8));
        QCOMPARE(QString::fromUtf8(::materiali(ListaMateriali::Aut)[6].etichetta), QStringLiteral("Tessile"));
        // The order of the rows and the number of the quantity column are independent: on ROT the
        // seventh row reads msQta09, and on FRA it is the eighth row that does. Deriving the
        // column from the row would print a quantity beside the wrong material; rotFra checks the
        // same pairing on paper.
        QCOMPARE(QString::fromUtf8(::materiali(ListaMateriali::Rot)[6].colonnaQta), QStringLiteral("msQta09"));
        QCOMPARE(QString::fromUtf8(::materiali(ListaMateriali::Fra)[7].colonnaQta), QStringLiteral("msQta09"));
        QCOMPARE(::materiali(ListaMateriali::TraRaee).size(), size_t(7));
        QCOMPARE(QString::fromUtf8(::materiali(ListaMateriali::TraRaee).back().etichetta), QStringLiteral("Altro"));
    }

    // ---- the DR operation list ------------------------------------------------------------------
    void codiciDR()
    {
        // The two lists are built by hand, so this test needs neither a session nor a PDF. The
        // first field of an entry is its number in the list, which decides its place.
        std::vector<PrintJob::Codice> l11, l12;
        for (int i = 1; i <= 13; ++i) l11.push_back({i, Value(QStringLiteral("R%1").arg(i)), QString()});
        for (int i = 1; i <= 15; ++i) l12.push_back({i, Value(QStringLiteral("D%1").arg(i)), QString()});
        l12.push_back({16, Value(QStringLiteral("D16")), QString()});   // beyond the list: no place
        l11.push_back({3, Value(QStringLiteral("R3bis")), QString()});  // same number: the lower code wins (codAlfa DESC)
        // The result is one array for both lists: place 0 stays empty, R1 to R13 take places 1 to
        // 13, and a D code takes 13 plus its number, so D1 is at 14 and D15 at 28. D16 would need
        // place 29 and is dropped.
        const CodiciDestinazione c = codiciDestinazione(l11, l12);
        QCOMPARE(c[0], QString());
        QCOMPARE(c[1], QStringLiteral("R1"));
        QCOMPARE(c[3], QStringLiteral("R3"));
        QCOMPARE(c[13], QStringLiteral("R13"));
        QCOMPARE(c[14], QStringLiteral("D1"));
        QCOMPARE(c[28], QStringLiteral("D15"));
        struct Caso {
            Value pos;
            const char *codice;
            int colonna, riga;
        };
        // Column 1 is recovery and column 2 disposal, and 0, 0 means that the operation is not
        // printed. R3 is at place 3, so row 3; D15 is at place 28, so row 28 - 13 = 15. A code
        // under the wrong position, an unknown code and a position that is Null or 3 have no
        // place. The empty code must not match the empty place 0.
        const Caso casi[] = {{1, "R3", 1, 3},  {2, "D15", 2, 15}, {2, "R3", 0, 0}, {1, "D1", 0, 0},
                             {1, "R14", 0, 0}, {Value(), "R3", 0, 0}, {3, "D1", 0, 0}, {1, "", 0, 0}};
        for (const Caso &k : casi) {
            const PostoOperazione p = postoOperazione(c, k.pos, Value(QString::fromLatin1(k.codice)));
            QVERIFY2(p.colonna == k.colonna && p.riga == k.riga, k.codice);
        }
    }

    // ---- the packaging list -----------------------------------------------------------------------
    void listaImb()
    {
        // Here 1xx, 2xx and 3xx stand for positions 1, 2 and 3. The entry 350 has no code and must
        // not produce a line.
        std::vector<PrintJob::Codice> l31 = {{101, t("150101"), {}}, {104, t("150104"), {}}, {201, t("150101"), {}},
                                             {304, t("150104-A"), {}}, {305, t("150104-C"), {}}, {350, nul(), {}}};
        // The fields are code, position, aluminium flag, quantity and unit. From position 3 on,
        // the flag selects the code of the list: -1 turns 150104 into 150104-A and 0 into
        // 150104-C. The last two rows lack a code or a position and have no line to go to.
        std::vector<RigaRifiuto> righe = {
            {t("150101"), 1, 0, qta(1), 1},  {t("150104"), 1, -1, qta(2), 2}, {t("150104"), 3, -1, qta(3), 1},
            {t("150104"), 4, 0, qta(4), 1},  {t("150110"), 2, 0, qta(5), 1},  {nul(), 1, 0, qta(6), 1},
            {t("150199"), nul(), 0, qta(7), 1}};
        const auto l = listaImballaggi(l31, righe);
        // Five lines come from the codes of the list, in list order, and two from waste rows that
        // match none of them. The latter are appended in the order of the rows, so position 4
        // comes before position 2 at the end.
        QCOMPARE(int(l.size()), 7);
        QCOMPARE(l[0].CER, QStringLiteral("150101"));
        QCOMPARE(l[0].qta.toCurrency().toDouble(), 1.0);
        QCOMPARE(l[1].CER, QStringLiteral("150104"));   // positions 1 and 2 keep the plain code
        QCOMPARE(l[1].qta.toCurrency().toDouble(), 2.0);
        QVERIFY(l[2].qta.isNull());                       // a list code without quantity
        QCOMPARE(l[3].CER, QStringLiteral("150104-A"));
        QCOMPARE(l[3].qta.toCurrency().toDouble(), 3.0);
        // This is 150104-C of position 3. The steel row was entered under position 4, so its
        // quantity must not appear here but on an added line of its own.
        QVERIFY(l[4].qta.isNull());
        QCOMPARE(l[5].CER, QStringLiteral("150104-C"));
        QCOMPARE(l[5].pos, 4);
        QCOMPARE(l[6].CER, QStringLiteral("150110"));
        QCOMPARE(l[6].pos, 2);
    }

    // ---- AUT ---------------------------------------------------------------------------------------
    void aut()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        // qtaPre80 is the quantity of the row "precedente al 1980" and msQta07 that of "Tessile";
        // different numbers show which column reached which row.
        const int v = schedaVfu(id, 1, {{QStringLiteral("qtaPre80"), qta(11)}, {QStringLiteral("msQta07"), qta(7)}});
        // Each waste row has a quantity of its own, so a number found on the page tells which row
        // was printed. Quantities print with a point for thousands and three decimals after a
        // comma: 1234.5 becomes "1.234,500".
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("160107"), 1, qta(1234.5));
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("160107"), 1, qta(99));      // same code: the first prints
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("160122"), 2, qta(55));      // group 1 under position 2
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("170101"), 1, qta(66));      // off the list
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("130208"), 2, qta(77));      // group 4, page 2
        for (int k : {1, 2, 3, 4}) modulo(modVfu, QStringLiteral("vfuID"), v, k, QStringLiteral("160104"));
        const QString pdf = stampaSelezione(s, id, selAut);
        // An empty path means that no PDF came out. Stopping here avoids a row of misleading
        // failures from the checks that read the file.
        QVERIFY(!pdf.isEmpty());
        // Comparing the feet of all pages at once fixes the number of pages, the order of the
        // sections and the kind of each module. The sheet takes two pages and its modules follow
        // in the order RT, DR, TE, MG.
        QCOMPARE(piedi(pdf), QStringList({"Scheda AUT", "Scheda AUT", "Scheda RT-VEIC", "Scheda DR-VEIC",
                                          "Scheda TE-VEIC", "Scheda MG-VEIC"}));
        const QString t12 = testo(pdf, 1) + QLatin1Char(' ') + testo(pdf, 2);
        for (const char *a : {"COMUNICAZIONE VEICOLI FUORI USO", "Scheda AUT - Autodemolitore", "RIFIUTO RICEVUTO DA TERZI",
                              "precedente al 1980", "successivo al 1980", "olio motore", "altri liquidi e fluidi",
                              "MATERIALI SECONDARI AI SENSI DELL'ART. 184-TER DEL D.LGS.N. 152/2006", "Tessile",
                              "n° Moduli RT-VEIC", "Quantità a recupero di enegria"})
            QVERIFY2(t12.contains(QString::fromUtf8(a)), a);
        // group 1, position 1: on the code's line, ending at x 8.0; only the first of the two
        Parola q;
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("160107"), QStringLiteral("1.234,500"), &q));
        QVERIFY(vicino(q.x1, 8.0));
        // Two rows with the same code are not added up: a sum would have printed 1.333,500, and
        // the check above wants 1.234,500.
        QCOMPARE(contaParola(pdf, 1, QStringLiteral("99,000")), 0);
        QCOMPARE(contaParola(pdf, 1, QStringLiteral("55,000")) + contaParola(pdf, 2, QStringLiteral("55,000")), 0);
        QCOMPARE(contaParola(pdf, 1, QStringLiteral("66,000")) + contaParola(pdf, 2, QStringLiteral("66,000")), 0);
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("130208"), QStringLiteral("77,000"), &q));
        QVERIFY(vicino(q.x1, 16.5));
        // the year row and the material "Tessile" (msQta07)
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("precedente"), QStringLiteral("11,000")));
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("Tessile"), QStringLiteral("7,000")));
        // one module of each kind: "00001" four times, beginning at 14.0
        const auto uno = trova(pdf, 1, QStringLiteral("00001"));
        // The count of RT modules is on page 1 and the other three are on page 2. first() below
        // needs the list not to be empty, which this comparison ensures.
        QCOMPARE(uno.size(), 1);
        QVERIFY(vicino(uno.first().x0, 14.0));
        QCOMPARE(contaParola(pdf, 2, QStringLiteral("00001")), 3);
    }

    void autSenzaModuli()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        schedaVfu(id, 1);
        const QString pdf = stampaSelezione(s, id, selAut);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pagine(pdf), 2);
        // Without modules the four counts are printed as zeros, not left blank.
        QCOMPARE(contaParola(pdf, 1, QStringLiteral("00000")) + contaParola(pdf, 2, QStringLiteral("00000")), 4);
        // the whole list prints with codes only
        for (const char *c : {"160104", "160107", "160122", "160601", "160807", "130113"})
            QVERIFY2(testo(pdf, 1).contains(QLatin1String(c)), c);
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("140601")));
        // no AUT sheet: nothing at all
        const int altra = dichiarazione(QStringLiteral("ALTRA"));
        schedaVfu(altra, 2);
        QVERIFY(!testo(stampaSelezione(s, altra, QStringLiteral("0000001111"))).contains(QStringLiteral("Scheda AUT")));
    }

    // ---- ROT and FRA -------------------------------------------------------------------------------
    void rotFra()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        // The two materials are given different quantities because on ROT the row order does not
        // follow the column numbers, and a swap would otherwise go unseen.
        const int r = schedaVfu(id, 2, {{QStringLiteral("msQta09"), qta(9)}, {QStringLiteral("msQta07"), qta(7)}});
        rigaRifiuto(vfu, QStringLiteral("vfuID"), r, QStringLiteral("160106"), 1, qta(10));
        rigaRifiuto(vfu, QStringLiteral("vfuID"), r, QStringLiteral("191001"), 2, qta(20));
        rigaRifiuto(vfu, QStringLiteral("vfuID"), r, QStringLiteral("191002"), 1, qta(30));   // produced code under received: nowhere
        const int f = schedaVfu(id, 3, {{QStringLiteral("qtaPost80"), qta(80)}, {QStringLiteral("qtaProprio"), qta(81)}});
        Q_UNUSED(f);
        const QString pdf = stampaSelezione(s, id, QStringLiteral("000000011"));
        QVERIFY(!pdf.isEmpty());
        // Each sheet takes two pages, so FRA begins on page 3, which the checks below rely on.
        QCOMPARE(piedi(pdf), QStringList({"Scheda ROT", "Scheda ROT", "Scheda FRA", "Scheda FRA"}));
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("Scheda ROT - Rottamatore")));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("Scheda FRA - Frantumatore")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("Tessili")));
        Parola q;
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("160106"), QStringLiteral("10,000"), &q));
        QVERIFY(vicino(q.x1, 8.0));
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("191001"), QStringLiteral("20,000")));
        QCOMPARE(contaParola(pdf, 1, QStringLiteral("30,000")), 0);
        // ROT: the PFU rubber shows msQta09, "Tessili" msQta07
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("PFU"), QStringLiteral("9,000")));
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("Tessili"), QStringLiteral("7,000")));
        // FRA page 1: the foot at y 1.3; without waste rows the whole list 6 prints
        const auto fra = trova(pdf, 3, QStringLiteral("FRA"));
        bool piede13 = false;
        // FRA also occurs higher up, in the title, so every occurrence is tried. The foot is the
        // one whose box spans y 1.3 and ends below 1.8.
        for (const Parola &w : fra) piede13 |= w.y0 < 1.3 && w.y1 > 1.3 && w.y1 < 1.8;
        QVERIFY(piede13);
        for (const char *c : {"160106", "160199", "191001", "191004"}) QVERIFY2(testo(pdf, 3).contains(QLatin1String(c)), c);
        // FRA: "Quantità a recupero di materia" right below "Attività svolta in proprio" shows qtaPost80 at 12.0
        const auto proprio = trova(pdf, 3, QStringLiteral("proprio"));
        // The position is taken from the first match, so each of the two words must occur once on
        // the page for the distance to mean anything.
        QCOMPARE(proprio.size(), 1);
        const auto ottanta = trova(pdf, 3, QStringLiteral("80,000"));
        QCOMPARE(ottanta.size(), 1);
        QVERIFY(vicino(ottanta.first().x1, 12.0));
        QVERIFY(vicino(proprio.first().y0 - ottanta.first().y0, 0.8, 0.08));   // two rows of 0.4 below
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("80,000"), QStringLiteral("materia")));
    }

    // ---- RT ------------------------------------------------------------------------------------------
    void moduliRT()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        const int r = schedaVfu(id, 2);
        // The company is entered before the private person, with the same waste code. The expected
        // numbers are the reverse: the private person becomes module 00001 and the company 00002.
        modulo(modVfu, QStringLiteral("vfuID"), r, 1, QStringLiteral("160106"),
               {{QStringLiteral("ragSoc"), QStringLiteral("DITTA")}, {QStringLiteral("discDep"), 7}});
        modulo(modVfu, QStringLiteral("vfuID"), r, 1, QStringLiteral("160106"),
               {{QStringLiteral("Privati"), -1}, {QStringLiteral("ragSoc"), QStringLiteral("PRIVATO")}});
        const int si = schedaImb(id);
        // The two values tick two boxes on the packaging module: the flag 2 marks the surface at x
        // 14.5, and treatment 4 marks "incenerimento".
        modulo(modImb, QStringLiteral("siID"), si, 1, QStringLiteral("150101"),
               {{QStringLiteral("mbFlag"), 2}, {QStringLiteral("discDep"), 4}});
        const int sr = schedaRaee(id, 1, 14);
        // The origin is printed as a number in brackets: -1 is shown as 1, while Null leaves the
        // brackets empty.
        modulo(modRaee, QStringLiteral("srID"), sr, 1, QStringLiteral("200136"), {{QStringLiteral("Privati"), -1}});
        const int sr2 = schedaRaee(id, 1, 21);
        modulo(modRaee, QStringLiteral("srID"), sr2, 1, QStringLiteral("200136"), {{QStringLiteral("Privati"), nul()}});
        PrintOptions o;
        const QString pdf = stampaSelezione(s, id, QStringLiteral("00000001011"));
        QVERIFY(!pdf.isEmpty());
        // The list of feet counts from 0 and the pages from 1, so p.at(6) belongs to page 7 and
        // p.at(10) to page 11.
        const QStringList p = piedi(pdf);
        // ROT: 2 sheet pages, 2 RT; IMB: 2 pages, 1 RT; TRA 14: 3 pages, 1 RT; TRA 21: 3 pages, 1 RT
        QCOMPARE(p.mid(2, 2), QStringList({"Scheda RT-VEIC", "Scheda RT-VEIC"}));
        QCOMPARE(p.at(6), QStringLiteral("Scheda RT-IMB"));
        QCOMPARE(p.at(10), QStringLiteral("Modulo RT-RAEE"));
        QCOMPARE(p.at(14), QStringLiteral("Modulo RT-RAEE"));
        const QString v1 = testo(pdf, 3);
        QVERIFY(v1.contains(QStringLiteral("Modulo RT-VEIC - Rifiuti da veicoli ricevuto da terzi")));
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("Riferimento"), QStringLiteral("ROT")));
        QVERIFY(v1.contains(QStringLiteral("PRIVATO")));    // private persons first
        QVERIFY(v1.contains(QStringLiteral("00001")));
        QVERIFY(testo(pdf, 4).contains(QStringLiteral("00002")) && testo(pdf, 4).contains(QStringLiteral("DITTA")));
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("Privati:"), QStringLiteral("[X]")));
        // a treatment type none of the five options names (7): its number, ticked, on the
        // options' second row; nothing else ticked
        QVERIFY(!testo(pdf, 3).contains(QStringLiteral("tipologia n.")));
        QVERIFY(testo(pdf, 4).contains(QStringLiteral("tipologia n. 7")));
        QVERIFY(suRigaDi(pdf, 4, QStringLiteral("discarica"), QStringLiteral("7")));
        QVERIFY(suRigaDi(pdf, 4, QStringLiteral("discarica"), QStringLiteral("[X]")));
        // A single cross on the page also proves that the box for private persons stays empty for
        // the company.
        QCOMPARE(trova(pdf, 4, QStringLiteral("[X]")).size(), 1);
        // packaging: the surfaces, mbFlag 2 ticks the box at 14.5; discDep 4 ticks "incenerimento" only
        const QString i1 = testo(pdf, 7);
        for (const char *a : {"Modulo RT-IMB - Rifiuti da imballaggi ricevuti da terzi", "Da superficie pubblica",
                              "Da superficie privata", "00001"})
            QVERIFY2(i1.contains(QString::fromUtf8(a)), a);
        QVERIFY(!i1.contains(QStringLiteral("Riferimento scheda")));
        const auto x = trova(pdf, 7, QStringLiteral("[X]"));
        // The order in which the tool returns words is not relied on, so either of the two crosses
        // may be the one at 14.5.
        QCOMPARE(x.size(), 2);
        QVERIFY(vicino(x[0].x0, 14.5) || vicino(x[1].x0, 14.5));
        QVERIFY(suRigaDi(pdf, 7, QStringLiteral("incenerimento"), QStringLiteral("[X]")));
        // RAEE: the origin code, "PF" for 14, an empty origin "[ ]"
        const QString r1 = testo(pdf, 11);
        QVERIFY(r1.contains(QStringLiteral("Soggetto che ha conferito il rifiuto:")));
        // The first pair of brackets holds the value of this module; what follows is the printed
        // legend of the possible values, the same on every module.
        QVERIFY(r1.contains(QStringLiteral("[1] [0] Impresa o Ente [1] Privati [2] Distributori")));
        QVERIFY(suRigaDi(pdf, 11, QStringLiteral("Categoria"), QStringLiteral("PF")));
        QVERIFY(testo(pdf, 15).contains(QStringLiteral("[ ] [0] Impresa o Ente")));
        QVERIFY(suRigaDi(pdf, 15, QStringLiteral("Categoria"), QStringLiteral("1")));
        // Numbering starts again with each sheet: this is the second TRA sheet, and its module is
        // 00001 once more.
        QVERIFY(testo(pdf, 15).contains(QStringLiteral("00001")));
    }

    // ---- DR ------------------------------------------------------------------------------------------
    void moduliDR()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        const int v = schedaVfu(id, 1);
        // DR modules print in the order they were entered, so 160122 is module 00001 although
        // 130113 is the smaller code. MG modules behave differently and are sorted by code, as
        // moduliMG checks.
        const int m1 = modulo(modVfu, QStringLiteral("vfuID"), v, 2, QStringLiteral("160122"));
        const int m2 = modulo(modVfu, QStringLiteral("vfuID"), v, 2, QStringLiteral("130113"));   // smaller code, later id
        // The arguments after the module key are position, code, quantity and unit. Position 1 is
        // recovery, whose quantities end at x 7.0, and position 2 disposal, whose quantities end
        // at x 15.5. Unit 1 prints "Kg".
        operazione(opVfu, QStringLiteral("mvID"), m1, 1, t("R3"), qta(1234.5), 1);
        operazione(opVfu, QStringLiteral("mvID"), m1, 2, t("D10"), qta(3), 2);
        operazione(opVfu, QStringLiteral("mvID"), m1, 1, t("R14"), qta(444), 1);    // in neither list
        operazione(opVfu, QStringLiteral("mvID"), m1, 2, t("R3"), qta(555), 1);     // recovery code under disposal
        operazione(opVfu, QStringLiteral("mvID"), m1, 1, t("D1"), qta(666), 1);     // disposal code under recovery
        Q_UNUSED(m2);
        const int si = schedaImb(id);
        // The flag takes the values 1, 0 and -1 on three modules, which come out on pages 7, 8 and
        // 9. Any value other than 0 among these ticks the box, so comparing with 1 alone would
        // lose the cross on page 9.
        modulo(modImb, QStringLiteral("siID"), si, 2, QStringLiteral("150101"), {{QStringLiteral("mbFlag"), 1}});
        modulo(modImb, QStringLiteral("siID"), si, 2, QStringLiteral("150102"), {{QStringLiteral("mbFlag"), 0}});
        // Yes stored as another tool stores it: marked, as the window shows it and the file writes it.
        modulo(modImb, QStringLiteral("siID"), si, 2, QStringLiteral("150103"), {{QStringLiteral("mbFlag"), -1}});
        const QString pdf = stampaSelezione(s, id, QStringLiteral("0000001001"));
        QVERIFY(!pdf.isEmpty());
        const QStringList p = piedi(pdf);
        QCOMPARE(p.mid(2, 2), QStringList({"Scheda DR-VEIC", "Scheda DR-VEIC"}));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("00001")) && testo(pdf, 3).contains(QStringLiteral("160122")));
        QVERIFY(testo(pdf, 4).contains(QStringLiteral("00002")) && testo(pdf, 4).contains(QStringLiteral("130113")));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("Quantità conferita nell'anno, ripartita per destinazione del rifiuto")));
        Parola q, kg;
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("R3"), QStringLiteral("1.234,500"), &q));
        QVERIFY(vicino(q.x1, 7.0));
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("R3"), QStringLiteral("Kg"), &kg));
        QVERIFY(kg.x0 > 7.5 && kg.x0 < 7.9);
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("D10"), QStringLiteral("3,000"), &q));
        QVERIFY(vicino(q.x1, 15.5));
        // The three operations without a place in the table of codes are left out altogether
        // instead of being moved to another line.
        for (const char *n : {"444,000", "555,000", "666,000"}) QVERIFY2(contaParola(pdf, 3, QLatin1String(n)) == 0, n);
        // every word of the page stays on it
        for (const Parola &w : parole(pdf, 3)) QVERIFY(w.y0 > 0.5 && w.x1 < 20.5);
        // packaging: the aluminium line on every page
        QCOMPARE(p.at(6), QStringLiteral("Scheda DR-IMB"));
        QVERIFY(testo(pdf, 7).contains(QStringLiteral("Se il codice è 150104, barrare se si tratta di Alluminio")));
        QVERIFY(suRigaDi(pdf, 7, QStringLiteral("Alluminio"), QStringLiteral("[X]")));
        QCOMPARE(p.at(7), QStringLiteral("Scheda DR-IMB"));
        // An empty box is read as separate words because of its blank, so the opening bracket
        // shows that the box is there, and the next check that it holds no cross.
        QVERIFY(suRigaDi(pdf, 8, QStringLiteral("Alluminio"), QStringLiteral("[")));
        QVERIFY(!suRigaDi(pdf, 8, QStringLiteral("Alluminio"), QStringLiteral("[X]")));
        QCOMPARE(p.at(8), QStringLiteral("Scheda DR-IMB"));
        QVERIFY(suRigaDi(pdf, 9, QStringLiteral("Alluminio"), QStringLiteral("[X]")));
    }

    // ---- TE ------------------------------------------------------------------------------------------
    void moduliTE()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        const int v = schedaVfu(id, 1);
        // Eight carriers for one code, because a TE-VEIC page holds seven: the eighth must go on
        // to a second page. The quantities run from 1 to 8, so "1,000" belongs to the first
        // carrier.
        for (int i = 0; i < 8; ++i)
            modulo(modVfu, QStringLiteral("vfuID"), v, 3, QStringLiteral("160104"),
                   {{QStringLiteral("ragSoc"), QStringLiteral("VETTORE %1").arg(i)}, {QStringLiteral("qtaMod"), qta(i + 1)}});
        modulo(modVfu, QStringLiteral("vfuID"), v, 3, QStringLiteral("160107"));
        // One module of each other kind gives the option below something to leave out and
        // something to keep.
        modulo(modVfu, QStringLiteral("vfuID"), v, 1, QStringLiteral("160104"));
        modulo(modVfu, QStringLiteral("vfuID"), v, 2, QStringLiteral("160104"));
        modulo(modVfu, QStringLiteral("vfuID"), v, 4, QStringLiteral("160104"));
        const int sr = schedaRaee(id, 2, 22);
        // A TE-RAEE page holds nine carriers, so ten modules give a full page and a second one
        // with a single entry.
        for (int i = 0; i < 10; ++i) modulo(modRaee, QStringLiteral("srID"), sr, 3, QStringLiteral("200136"));
        PrintOptions o;
        o.noModules = true;
        const QString pdf = stampaSelezione(s, id, QStringLiteral("000000100001"), o);
        QVERIFY(!pdf.isEmpty());
        // "no modules": RT and DR left out, TE and MG printed
        QCOMPARE(piedi(pdf), QStringList({"Scheda AUT", "Scheda AUT", "Scheda TE-VEIC", "Scheda TE-VEIC", "Scheda TE-VEIC",
                                          "Scheda MG-VEIC", "Scheda CR-RAEE", "Modulo TE-RAEE", "Modulo TE-RAEE"}));
        QCOMPARE(contaParola(pdf, 3, QStringLiteral("Trasportatore:")), 7);
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("00001")));
        QCOMPARE(contaParola(pdf, 4, QStringLiteral("Trasportatore:")), 1);
        QVERIFY(testo(pdf, 4).contains(QStringLiteral("00002")));
        QCOMPARE(contaParola(pdf, 5, QStringLiteral("Trasportatore:")), 1);   // a new code, a new page
        QVERIFY(testo(pdf, 5).contains(QStringLiteral("160107")));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("Quantità trasportata")));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("Elenco vettori utilizzati")));
        Parola q;
        QVERIFY(suRigaDi(pdf, 3, QStringLiteral("1,000"), QStringLiteral("Kg"), &q));
        const auto uno = trova(pdf, 3, QStringLiteral("1,000"));
        // The quantity is right-aligned, so its right edge is the stable measure, whatever the
        // number of digits.
        QVERIFY(vicino(uno.first().x1, 9.0));
        QCOMPARE(contaParola(pdf, 8, QStringLiteral("Trasportatore:")), 9);
        QCOMPARE(contaParola(pdf, 9, QStringLiteral("Trasportatore:")), 1);
        // A continuation page has a number of its own: the count goes by pages, not by carriers.
        QVERIFY(testo(pdf, 9).contains(QStringLiteral("00002")));
        QVERIFY(!testo(pdf, 8).contains(QStringLiteral("Elenco vettori")));
    }

    // ---- MG ------------------------------------------------------------------------------------------
    void moduliMG()
    {
        Sessione s;
        listeSintetiche();
        listeOperazioniSpedite();
        const int id = dichiarazione();
        const int v = schedaVfu(id, 1);
        // The codes are entered out of order on purpose. They print sorted, 130113, 160104 and
        // 160122, and the numbers 00001 to 00003 follow that order.
        for (const char *c : {"160122", "130113", "160104"})
            modulo(modVfu, QStringLiteral("vfuID"), v, 4, QString::fromLatin1(c));
        const int si = schedaImb(id);
        // The apostrophe would end a text literal in a statement put together by joining strings.
        // Two modules share the code, so their operations can be told apart only by the key of the
        // module.
        const int a = modulo(modImb, QStringLiteral("siID"), si, 4, QStringLiteral("15'01"));
        const int b = modulo(modImb, QStringLiteral("siID"), si, 4, QStringLiteral("15'01"));
        operazione(opImb, QStringLiteral("mbID"), a, 1, t("R3"), qta(111), 1);
        operazione(opImb, QStringLiteral("mbID"), b, 1, t("R4"), qta(222), 1);
        const QString pdf = stampaSelezione(s, id, QStringLiteral("0000001001"));
        QVERIFY(!pdf.isEmpty());
        const QStringList p = piedi(pdf);
        QCOMPARE(p.mid(2, 3), QStringList({"Scheda MG-VEIC", "Scheda MG-VEIC", "Scheda MG-VEIC"}));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("Modulo MG-VEIC - Attività di gestione dei rifiuti")));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("00001")) && testo(pdf, 3).contains(QStringLiteral("130113")));
        QVERIFY(testo(pdf, 4).contains(QStringLiteral("00002")) && testo(pdf, 4).contains(QStringLiteral("160104")));
        QVERIFY(testo(pdf, 5).contains(QStringLiteral("00003")) && testo(pdf, 5).contains(QStringLiteral("160122")));
        // packaging: two modules of one code, each with its own figures, the apostrophe harmless
        QCOMPARE(p.mid(7), QStringList({"Scheda MG-IMB", "Scheda MG-IMB"}));
        const QString m1 = testo(pdf, 8), m2 = testo(pdf, 9);
        QVERIFY(m1.contains(QStringLiteral("Modulo MG-IMB - Modulo Gestione Rifiuti di imballaggio")));
        QVERIFY(!m1.contains(QStringLiteral("Riferimento scheda")));
        QVERIFY(m1.contains(QStringLiteral("15'01")));
        // If the operations were read by waste code instead of by module, both pages would show
        // both quantities.
        QVERIFY(m1.contains(QStringLiteral("111,000")) && !m1.contains(QStringLiteral("222,000")));
        QVERIFY(m2.contains(QStringLiteral("222,000")) && !m2.contains(QStringLiteral("111,000")));
    }

    // ---- TRA-RAEE ------------------------------------------------------------------------------------
    void traRaee()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        // Category 21 is entered first but is expected after 14, so the sheets do not follow the
        // order of entry.
        const int s21 = schedaRaee(id, 1, 21, {{QStringLiteral("srStima"), -1}, {QStringLiteral("qtaAppInt"), qta(5)}});
        const int s14 = schedaRaee(id, 1, 14);
        rigaRifiuto(raee, QStringLiteral("srID"), s14, QStringLiteral("200121"), 1, qta(12));
        rigaRifiuto(raee, QStringLiteral("srID"), s14, QStringLiteral("200199"), 1, qta(13));   // user-added, position 1
        rigaRifiuto(raee, QStringLiteral("srID"), s14, QStringLiteral("191299"), 3, qta(14));   // past 191212
        // Three RT modules and one of each other kind make the counts distinguishable: "00003" can
        // only be the RT one.
        for (int i = 0; i < 3; ++i) modulo(modRaee, QStringLiteral("srID"), s14, 1, QStringLiteral("200121"));
        modulo(modRaee, QStringLiteral("srID"), s14, 2, QStringLiteral("200121"));
        modulo(modRaee, QStringLiteral("srID"), s14, 3, QStringLiteral("200121"));
        modulo(modRaee, QStringLiteral("srID"), s14, 4, QStringLiteral("200121"));
        Q_UNUSED(s21);
        const QString pdf = stampaSelezione(s, id, selTra);
        QVERIFY(!pdf.isEmpty());
        // Sheet 14 takes pages 1 to 3 and its six modules pages 4 to 9. Sheet 21, without modules,
        // takes pages 10 to 12. All modules of a sheet come before the next sheet.
        QCOMPARE(piedi(pdf), QStringList({"Scheda TRA-RAEE", "Scheda TRA-RAEE", "Scheda TRA-RAEE", "Modulo RT-RAEE",
                                          "Modulo RT-RAEE", "Modulo RT-RAEE", "Modulo DR-RAEE", "Modulo TE-RAEE",
                                          "Modulo MG-RAEE", "Scheda TRA-RAEE", "Scheda TRA-RAEE", "Scheda TRA-RAEE"}));
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("Categoria"), QStringLiteral("PF")));
        QVERIFY(suRigaDi(pdf, 10, QStringLiteral("Categoria"), QStringLiteral("1")));
        const QString t1 = testo(pdf, 1);
        for (const char *a : {"Scheda TRA-RAEE - Trattamento", "la suddivisione in categorie è stata effettuata mediante stima",
                              "RAEE Domestici", "RAEE Professionali"})
            QVERIFY2(t1.contains(QString::fromUtf8(a)), a);
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("Di cui quantità a preparazione per riutilizzo")));
        // the added code after "200136", with its quantity
        const auto chiusura = trova(pdf, 1, QStringLiteral("200136"));
        Parola agg;
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("200199"), QStringLiteral("13,000"), &agg));
        // The added code takes the very next line, one step of 0.45 below the closing code of the
        // list, and its quantity ends in the same column the other rows of that position use.
        QVERIFY(vicino(chiusura.first().y0 - agg.y0, 0.45, 0.05));
        QVERIFY(vicino(agg.x1, 16.5));
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("200121"), QStringLiteral("12,000")));
        // position 3 past "191212": page 2 only
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("191299"), QStringLiteral("14,000")));
        QVERIFY(!testo(pdf, 1).contains(QStringLiteral("191299")));
        // 3 RT modules beside their count label
        Parola n;
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("00003"), QStringLiteral("RT-RAEE"))); 
        n = trova(pdf, 1, QStringLiteral("00003")).first();
        QVERIFY(vicino(n.x0, 14.0));
        // srStima -1 on category 21
        QVERIFY(suRigaDi(pdf, 10, QStringLiteral("stima"), QStringLiteral("[X]")));
        // The blank inside an empty box can split it into two words, so the text of the whole page
        // is accepted as well.
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("stima"), QStringLiteral("[ ]")) || testo(pdf, 1).contains(QStringLiteral("stima [ ]")));
        QVERIFY(suRigaDi(pdf, 11, QStringLiteral("riutilizzo"), QStringLiteral("5,000")));
        QVERIFY(testo(pdf, 12).contains(QStringLiteral("MATERIALI SECONDARI")));
    }

    // ---- CR-RAEE -------------------------------------------------------------------------------------
    void crRaee()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        // Category 23 is printed by its last digit, "3". Category 14, entered afterwards, still
        // prints first, which is why this sheet is on page 2.
        const int c = schedaRaee(id, 2, 23, {{QStringLiteral("qtaRecMat"), qta(4)}});
        // The code 200123 is in neither synthetic RAEE list. It must print all the same, as a line
        // added by the user.
        rigaRifiuto(raee, QStringLiteral("srID"), c, QStringLiteral("200123"), 1, qta(21));
        rigaRifiuto(raee, QStringLiteral("srID"), c, QStringLiteral("200121"), 2, qta(22));   // position 2: not printed
        schedaRaee(id, 2, 14);
        const QString pdf = stampaSelezione(s, id, selCr);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(piedi(pdf), QStringList({"Scheda CR-RAEE", "Scheda CR-RAEE"}));
        const QString t1 = testo(pdf, 2);
        for (const char *a : {"Scheda CR-RAEE - Centri di raccolta", "Centro di raccolta",
                              "ai sensi del D.Lgs. 49/2014 art. 12 comma 1 lettera b)", "RIFIUTO RICEVUTO",
                              "Quantità a recupero presso l'unità locale"})
            QVERIFY2(t1.contains(QString::fromUtf8(a)), a);
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("200123"), QStringLiteral("21,000")));
        QCOMPARE(contaParola(pdf, 2, QStringLiteral("22,000")), 0);
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("Categoria"), QStringLiteral("3")));
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("Categoria"), QStringLiteral("PF")));
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("4,000"), QStringLiteral("recupero")));
    }

    // ---- IMB -----------------------------------------------------------------------------------------
    void imbSheet()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        const int si = schedaImb(id, {{QStringLiteral("msQta04"), qta(44)}});
        // The flag -1 marks aluminium and 0 steel. The same code 150104 is used for both rows, so
        // the flag and the position alone decide where each quantity lands.
        rigaRifiuto(imb, QStringLiteral("siID"), si, QStringLiteral("150104"), 3, qta(31), 1, {{QStringLiteral("allAcc"), -1}});
        rigaRifiuto(imb, QStringLiteral("siID"), si, QStringLiteral("150104"), 4, qta(41), 1, {{QStringLiteral("allAcc"), 0}});
        rigaRifiuto(imb, QStringLiteral("siID"), si, QStringLiteral("150110"), 1, qta(11), 2);   // missing from list 31
        rigaRifiuto(imb, QStringLiteral("siID"), si, QStringLiteral("150101"), 2, Value(), nul()); // Null quantity
        const QString pdf = stampaSelezione(s, id, selImb);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(piedi(pdf), QStringList({"Scheda IMB 1/2", "Scheda IMB 2/2"}));
        const QString t1 = testo(pdf, 1), t2 = testo(pdf, 2);
        for (const char *a : {"COMUNICAZIONE IMBALLAGGI", "Scheda IMB - Gestione rifiuti da imballaggio",
                              "Rifiuto prodotto nell'Unità Locale da trattamento imballaggi monomateriale"})
            QVERIFY2(t1.contains(QString::fromUtf8(a)), a);
        QVERIFY(t2.contains(QString::fromUtf8("DELL’ART.184-TER")));
        // 150104 under position 3, aluminium: the quantity on "imballaggi alluminio", below "150104"
        Parola q;
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("alluminio"), QStringLiteral("31,000"), &q));
        QVERIFY(vicino(q.x1, 14.0));
        const auto alluminio = trova(pdf, 1, QStringLiteral("alluminio"));
        bool sopra = false;
        // The code 150104 occurs several times on the page. One of its lines must lie exactly one
        // step of 0.4 above the aluminium line, which shows that the split lines follow their
        // code.
        for (const Parola &c : trova(pdf, 1, QStringLiteral("150104")))
            sopra |= vicino(c.y0 - alluminio.first().y0, 0.4, 0.05);
        QVERIFY(sopra);
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("acciaio"), QStringLiteral("41,000")));
        // the missing code gets a line after its position's codes
        const auto extra = trova(pdf, 1, QStringLiteral("150110"));
        QCOMPARE(extra.size(), 1);
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("150110"), QStringLiteral("11,000")));
        // Unit 2 prints as "t", where unit 1 prints as "Kg".
        QVERIFY(suRigaDi(pdf, 1, QStringLiteral("150110"), QStringLiteral("t")));
        const auto primo = trova(pdf, 1, QStringLiteral("150101")).first();
        QVERIFY(extra.first().y0 < primo.y0);
        // no modules: the three counts "0"
        QCOMPARE(contaParola(pdf, 2, QStringLiteral("0")), 3);
        QVERIFY(suRigaDi(pdf, 2, QStringLiteral("Carta"), QStringLiteral("44,000")));
        // the body frame ends at y 2.0
        const QImage img = immagine(pdf, 1, 150);
        QVERIFY(inchiostro(img, 10.0, 2.0, 0.06, 150));
        // The blank probe just above shows that the ink at 2.0 is the line of the frame and not
        // text or a shaded area.
        QVERIFY(!inchiostro(img, 10.0, 2.3, 0.06, 150));
    }

    // ---- long lists ----------------------------------------------------------------------------------
    void listeLunghe()
    {
        Sessione s;
        listeSintetiche();
        const int id = dichiarazione();
        const int si = schedaImb(id);
        // The width of two with a zero as filler gives the codes 150200 to 150244. None of them is
        // in list 31, so all 45 become added lines under position 4 and push the sheet to a third
        // page.
        for (int i = 0; i < 45; ++i)
            rigaRifiuto(imb, QStringLiteral("siID"), si, QStringLiteral("1502%1").arg(i, 2, 10, QLatin1Char('0')), 4, qta(1));
        const int sr = schedaRaee(id, 1, 22);
        // These are the codes 200200 to 200239, again absent from the list. The 40 lines make the
        // TRA sheet take four pages instead of three.
        for (int i = 0; i < 40; ++i)
            rigaRifiuto(raee, QStringLiteral("srID"), sr, QStringLiteral("2002%1").arg(i, 2, 10, QLatin1Char('0')), 1, qta(1));
        const QString pdf = stampaSelezione(s, id, QStringLiteral("00000000011"));
        QVERIFY(!pdf.isEmpty());
        const QStringList p = piedi(pdf);
        QCOMPARE(p.mid(0, 3), QStringList({"Scheda IMB 1/3", "Scheda IMB 2/3", "Scheda IMB 3/3"}));
        // Ensures that there are pages after the three of IMB; the next comparison then fixes them
        // to exactly four.
        QVERIFY(p.size() > 6);
        QCOMPARE(p.mid(3), QStringList({"Scheda TRA-RAEE", "Scheda TRA-RAEE", "Scheda TRA-RAEE", "Scheda TRA-RAEE"}));
        for (int i = 1; i <= p.size(); ++i) QVERIFY2(nienteSottoIlLimite(pdf, i), qPrintable(QString::number(i)));
        // every added code printed once
        const QString tutto = testo(pdf);
        // These are the last codes of the two runs, 150200 + 44 and 200200 + 39, the ones a list
        // cut short at the end of a page would lose first.
        QVERIFY(tutto.contains(QStringLiteral("150244")) && tutto.contains(QStringLiteral("200239")));

        // a vehicle list longer than the page: page 1 of AUT goes on over a further page
        QList<QPair<int, Value>> l4 = {{101, t("160104")}, {102, nul()}, {103, nul()}};
        // Fifty codes from 170010 to 170059, numbered 110 to 159. The code 160122 moves to number
        // 180, so that it still comes after them and closes the first group.
        for (int i = 0; i < 50; ++i) l4 << qMakePair(110 + i, Value(QStringLiteral("1700%1").arg(i + 10)));
        l4 << qMakePair(180, t("160122")) << qMakePair(250, t("160807")) << qMakePair(260, t("130113"))
           << qMakePair(270, t("130208"));
        lista(4, l4);
        const int v = schedaVfu(id, 1);
        // The quantity goes to the last of the fifty codes, which must be found on the
        // continuation page with its number beside it.
        rigaRifiuto(vfu, QStringLiteral("vfuID"), v, QStringLiteral("170059"), 1, qta(59));
        const QString aut = stampaSelezione(s, id, selAut);
        QVERIFY(!aut.isEmpty());
        // The list now takes one page more than in the test aut. What used to close page 1 is
        // expected at the end of page 2, and the former page 2 becomes page 3.
        QCOMPARE(piedi(aut), QStringList({"Scheda AUT", "Scheda AUT", "Scheda AUT"}));
        for (int i = 1; i <= 3; ++i) QVERIFY(nienteSottoIlLimite(aut, i));
        QVERIFY(suRigaDi(aut, 2, QStringLiteral("170059"), QStringLiteral("59,000")));
        QVERIFY(testo(aut, 2).contains(QStringLiteral("n° Moduli RT-VEIC")));
        QVERIFY(testo(aut, 3).contains(QStringLiteral("olio motore")));
    }

    // ---- end to end: qubtool print of a declaration with every section and module kind -----
    void qubtoolCompleto()
    {
        Sessione s;
        listeSintetiche();
        listeOperazioniSpedite();
        const int id = completa();
        const QString exe = fixture::programPath(QStringLiteral("qubtool"));
        QVERIFY(QFileInfo::exists(exe));
        const QString pdf = s.percorso(QStringLiteral("tutto.pdf"));
        // The program runs as a separate process and sees just what is stored in the database
        // file, so the fixture must be complete before this call.
        const Uscita u = esegui(exe, {QStringLiteral("print"), QStringLiteral("--db"), s.dbPath, QStringLiteral("--id"),
                                      QString::number(id), QStringLiteral("--out"), pdf});
        QVERIFY2(u.codice == 0, qPrintable(u.err));
        QVERIFY(qpdfCheck(pdf));
        const QStringList p = piedi(pdf);
        // the first page of each section in job order
        QStringList ordine;
        const QStringList sezioni = {"Scheda Rifiuti", "Scheda AUT", "Scheda ROT", "Scheda FRA", "Scheda IMB 1/2",
                                     "Scheda TRA-RAEE", "Scheda CR-RAEE"};
        // A foot is taken only where it differs from the one before, so a sheet of several pages
        // counts once. TRA and CR appear twice because the modules of the first sheet separate it
        // from the second. The test i == 0 keeps p[i - 1] inside the list.
        for (int i = 0; i < p.size(); ++i)
            if (sezioni.contains(p[i]) && (i == 0 || p[i - 1] != p[i])) ordine << p[i];
        QCOMPARE(ordine, QStringList({"Scheda Rifiuti", "Scheda AUT", "Scheda ROT", "Scheda FRA", "Scheda IMB 1/2",
                                      "Scheda TRA-RAEE", "Scheda TRA-RAEE", "Scheda CR-RAEE", "Scheda CR-RAEE"}));
        for (const char *m : {"Scheda RT-VEIC", "Scheda DR-VEIC", "Scheda TE-VEIC", "Scheda MG-VEIC", "Scheda RT-IMB",
                              "Scheda DR-IMB", "Scheda TE-IMB", "Scheda MG-IMB", "Modulo RT-RAEE", "Modulo DR-RAEE",
                              "Modulo TE-RAEE", "Modulo MG-RAEE"})
            QVERIFY2(p.contains(QString::fromLatin1(m)), m);
        // each sheet followed at once by its modules: AUT, its four modules, then ROT
        const int aut = int(p.indexOf(QStringLiteral("Scheda AUT")));
        QCOMPARE(p.mid(aut, 6), QStringList({"Scheda AUT", "Scheda AUT", "Scheda RT-VEIC", "Scheda DR-VEIC",
                                             "Scheda TE-VEIC", "Scheda MG-VEIC"}));
        QCOMPARE(p.at(aut + 6), QStringLiteral("Scheda ROT"));
        // every page renders; the IMB body frame at y 2.0
        for (int i = 1; i <= p.size(); ++i) QVERIFY(!immagine(pdf, i, 30).isNull());
        // Adds 1 because the list counts from 0 and the pages from 1. The order check above has
        // already shown that this foot exists.
        const int i1 = int(p.indexOf(QStringLiteral("Scheda IMB 1/2"))) + 1;
        QVERIFY(inchiostro(immagine(pdf, i1, 150), 10.0, 2.0, 0.06, 150));
    }

    // The code lists as shipped: every section prints.
    void listeSpedite()
    {
        Sessione s;
        // the code lists of the shipped database
        s.exec(QStringLiteral("ATTACH DATABASE ? AS spedito"), {Value(fixture::shippedDb())});
        s.exec(QStringLiteral("DELETE FROM Codici"));
        s.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) "
                              "SELECT codType, codNumb, codAlfa, codDesc FROM spedito.Codici"));
        s.exec(QStringLiteral("DETACH DATABASE spedito"));
        const int id = completa();
        const QString pdf = stampaSelezione(s, id, QStringLiteral("000000111111"));
        QVERIFY(!pdf.isEmpty());
        const QString t = testo(pdf);
        // None of these codes is in the waste rows or modules that completa enters, so they can
        // reach the paper only from the shipped lists.
        for (const char *c : {"160104", "160122", "130208", "160199", "191212", "200136", "150109"})
            QVERIFY2(t.contains(QLatin1String(c)), c);
        QVERIFY(t.contains(QStringLiteral("Scheda IMB 2/2")));
    }
};

// Supplies the main function that creates the application object and runs the slots of the class.
// The class with Q_OBJECT is declared in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestComunicazioni)
#include "tst_comunicazioni.moc"
