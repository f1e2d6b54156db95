// The summary sheet of a declaration: the 48 rows counted without a window, and the
// window "Scheda riepilogativa" that lists them and hands them to the printout.
#include <QtTest>
#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>
#include "sa1Test.h"
#include "riepilogo.h"
#include "SA2.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "slxLabel.h"
#include "slxButton.h"

using namespace sa1test;

namespace {
using Conteggi = QMap<int, int>;   // row (1-based) -> count; rows not named count 0

// A sheet row under its parent; `n` modules of one kind under a sheet.
qint64 sheet(const QString &path, const QString &sql, const Value &parent)
{
    // The statement must hold exactly one placeholder, for the parent's key; other values are
    // written into the SQL. The result serves as the parent key for modules().
    return insert(path, sql, {parent});
}
void modules(const QString &path, const QString &table, const QString &parentCol, qint64 parent, int kind, int n)
{
    // The recursive part counts from 1 while i < n, so n = 3 yields 1, 2, 3 and inserts three
    // rows. The first row comes without a test, so n must be at least 1: 0 would still insert one
    // module. Values are bound in the order the placeholders appear in the text: n, then parent,
    // then kind. Table and column are names, which cannot be bound, so they go in through arg().
    exec(path,
         QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                        "INSERT INTO %1 (%2, tipoMod) SELECT ?, ? FROM k").arg(table, parentCol),
         {Value(n), Value(parent), Value(kind)});
}
}

// The tests write sheets and modules straight into the database at `path`, then read the summary
// back through riepilogoDichiarazione() or the SA2 window. The expected counts hold only if each
// test starts from a declaration saID without sheets, modules or quantities, since a leftover row
// would raise a count.
class TestRiepilogo : public ProvaDichiarazione {
    Q_OBJECT

private slots:
    // The rows in order, with their level, bold mark and label.
    void rowsOfTheSummary()
    {
        const auto r = riepilogoDichiarazione(saID);
        QCOMPARE(int(r.size()), 48);
        // Level 0 is a section heading, 1 a sheet, 2 a module under the sheet above it. Bold does
        // not follow from the level: the sheets of the first section are plain, those of the
        // communications bold.
        struct Atteso { int livello; bool grassetto; const char *etichetta; };
        // Position identifies a row, not its label: "Moduli RT-VEIC" stands under AUT, ROT and FRA
        // alike. Counting from 1, this order gives the row numbers used as keys in counts_data():
        // 6 is "Schede RIF", 12 "Scheda MAT", 17 "Scheda AUT", 44 "Scheda CR-RAEE".
        const QList<Atteso> attesi = {
            {0, true, "SEZIONE ANAGRAFICA"}, {1, false, "Scheda SA1"}, {1, false, "Scheda SA-AUT"}, {1, false, "Scheda SA-RIC"},
            {0, true, "COMUNICAZIONE RIFIUTI"}, {1, true, "Schede RIF"}, {2, false, "Moduli RT"}, {2, false, "Moduli DR"},
            {2, false, "Moduli TE"}, {2, false, "Moduli MG"}, {2, false, "Moduli RE"}, {1, true, "Scheda MAT"},
            {1, true, "Schede INT"}, {2, false, "Moduli UO"}, {2, false, "Moduli UD"},
            {0, true, "COMUNICAZIONE VEICOLI FUORI USO"},
            {1, true, "Scheda AUT"}, {2, false, "Moduli RT-VEIC"}, {2, false, "Moduli DR-VEIC"}, {2, false, "Moduli TE-VEIC"}, {2, false, "Moduli MG-VEIC"},
            {1, true, "Scheda ROT"}, {2, false, "Moduli RT-VEIC"}, {2, false, "Moduli DR-VEIC"}, {2, false, "Moduli TE-VEIC"}, {2, false, "Moduli MG-VEIC"},
            {1, true, "Scheda FRA"}, {2, false, "Moduli RT-VEIC"}, {2, false, "Moduli DR-VEIC"}, {2, false, "Moduli TE-VEIC"}, {2, false, "Moduli MG-VEIC"},
            {0, true, "COMUNICAZIONE IMBALLAGGI"},
            {1, true, "Scheda IMB"}, {2, false, "Moduli RT-IMB"}, {2, false, "Moduli DR-IMB"}, {2, false, "Moduli TE-IMB"}, {2, false, "Moduli MG-IMB"},
            {0, true, "COMUNICAZIONE RAEE"},
            {1, true, "Scheda TRA-RAEE"}, {2, false, "Moduli RT-RAEE"}, {2, false, "Moduli DR-RAEE"}, {2, false, "Moduli TE-RAEE"}, {2, false, "Moduli MG-RAEE"},
            {1, true, "Scheda CR-RAEE"}, {2, false, "Moduli RT-RAEE"}, {2, false, "Moduli DR-RAEE"}, {2, false, "Moduli TE-RAEE"}, {2, false, "Moduli MG-RAEE"},
        };
        // Checks the table itself: a row added or dropped here stops the test before the loop
        // indexes it.
        QCOMPARE(attesi.size(), 48);
        for (int i = 0; i < 48; ++i) {
            QCOMPARE(r[size_t(i)].etichetta, QString::fromLatin1(attesi[i].etichetta));
            QCOMPARE(r[size_t(i)].livello, attesi[i].livello);
            QCOMPARE(r[size_t(i)].grassetto, attesi[i].grassetto);
            QCOMPARE(r[size_t(i)].intestazione(), attesi[i].livello == 0);
            // The text the list and the printout read: 0, 2 or 4 blanks before the label.
            QCOMPARE(testoRiga(r[size_t(i)]), QString(2 * attesi[i].livello, ' ') + attesi[i].etichetta);
        }
        // A heading shows a single blank, neither 0 nor an empty text; the SA1 row shows its
        // count.
        QCOMPARE(testoConteggio(r[0]), QStringLiteral(" "));
        QCOMPARE(testoConteggio(r[1]), QStringLiteral("1"));
    }

    // The counts of the rows for declarations holding different sheets and modules.
    void counts_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<Conteggi>("attesi");
        // Row 2, the SA1 sheet, counts 1 in every case, whatever else the declaration holds.
        QTest::newRow("SA1 alone") << "sa1" << Conteggi{{2, 1}};
        QTest::newRow("SA-AUT and SA-RIC") << "autric" << Conteggi{{2, 1}, {3, 2}, {4, 1}};
        // Modules are summed over all sheets of the kind: 2 under the first RIF and 3 under the
        // second give 5 on row 7.
        QTest::newRow("two RIF, 2+3 RT, 1 DR") << "rif" << Conteggi{{2, 1}, {6, 2}, {7, 5}, {8, 1}};
        // Kinds 1 to 5 belong to rows 7 to 11, so kind 5 lands on row 11. Kinds 9, 0 and -1 must
        // leave no trace, not even on the neighbouring rows: 6 + 0 would be the sheet's own row.
        QTest::newRow("RIF modules of kind 9 and 0 ignored") << "rif9" << Conteggi{{2, 1}, {6, 1}, {7, 1}, {11, 1}};
        QTest::newRow("MAT quantity above 0") << "mat" << Conteggi{{2, 1}, {12, 1}};
        QTest::newRow("MAT quantities 0") << "mat0" << Conteggi{{2, 1}};
        QTest::newRow("two INT, 1 UO, 2 UD") << "int" << Conteggi{{2, 1}, {13, 2}, {14, 1}, {15, 2}};
        QTest::newRow("ROT only, one DR-VEIC") << "rot" << Conteggi{{2, 1}, {22, 1}, {24, 1}};
        // vfuTipo picks the block of five rows and tipoMod the row in it: type 1 starts at row 17,
        // so its kind 4 is row 21; type 3 starts at row 27, so its kind 1 is row 28.
        QTest::newRow("AUT and FRA, a module of kind 0") << "autfra" << Conteggi{{2, 1}, {17, 1}, {21, 2}, {27, 1}, {28, 1}};
        QTest::newRow("IMB") << "imb" << Conteggi{{2, 1}, {33, 1}, {34, 2}, {37, 1}};
        QTest::newRow("three TRA") << "tra" << Conteggi{{2, 1}, {39, 3}, {40, 3}, {43, 1}};
        QTest::newRow("CR") << "cr" << Conteggi{{2, 1}, {44, 1}, {47, 4}};
        QTest::newRow("another declaration's sheets") << "altra" << Conteggi{{2, 1}};
        QTest::newRow("no SezAnag row") << "nessuna" << Conteggi{{2, 1}};
    }
    // Each case fills the declaration in its own branch, then all share the check at the end.
    // "sa1" matches no branch and so tests the declaration as it was set up.
    void counts()
    {
        QFETCH(QString, caso);
        QFETCH(Conteggi, attesi);
        const Value id(saID);
        // The declaration to ask for; only "nessuna" changes it.
        int chiesto = saID;
        if (caso == "autric") {
            // Two equal rows, so that row 3 must show how many there are and not just that one
            // exists.
            exec(path, "INSERT INTO SaAut (saID) VALUES (?)", {id});
            exec(path, "INSERT INTO SaAut (saID) VALUES (?)", {id});
            exec(path, "INSERT INTO SezRic (saID) VALUES (?)", {id});
        } else if (caso == "rif") {
            const qint64 a = sheet(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", id);
            const qint64 b = sheet(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150102')", id);
            modules(path, "ModRif", "RifID", a, 1, 2);
            modules(path, "ModRif", "RifID", b, 1, 3);
            modules(path, "ModRif", "RifID", a, 2, 1);
        } else if (caso == "rif9") {
            const qint64 a = sheet(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", id);
            modules(path, "ModRif", "RifID", a, 9, 1);
            modules(path, "ModRif", "RifID", a, 0, 1);
            modules(path, "ModRif", "RifID", a, 1, 1);
            modules(path, "ModRif", "RifID", a, 5, 1);
            modules(path, "ModRif", "RifID", a, -1, 2);
        } else if (caso == "mat") {
            // MAT has no table of its own here: its row depends on the quantity columns of
            // SezAnag. Filling one other than the first shows that msQta01 alone does not decide.
            exec(path, "UPDATE SezAnag SET msQta17 = 10 WHERE saID = ?", {id});   // 0,001
        } else if (caso == "mat0") {
            // Zero and NULL both mean no quantity, so row 12 stays at 0.
            exec(path, "UPDATE SezAnag SET msQta01 = 0, msQta24 = NULL WHERE saID = ?", {id});
        } else if (caso == "int") {
            const qint64 a = sheet(path, "INSERT INTO SezInt (saID, rifCod) VALUES (?, '150101')", id);
            const qint64 b = sheet(path, "INSERT INTO SezInt (saID, rifCod) VALUES (?, '150102')", id);
            modules(path, "ModInt", "IntID", a, 1, 1);
            modules(path, "ModInt", "IntID", b, 2, 2);
            modules(path, "ModInt", "IntID", b, 3, 4);   // no such kind under INT
        } else if (caso == "rot") {
            const qint64 r = sheet(path, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 2)", id);
            modules(path, "ModVfu", "vfuID", r, 2, 1);
        } else if (caso == "autfra") {
            const qint64 a = sheet(path, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", id);
            const qint64 f = sheet(path, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 3)", id);
            modules(path, "ModVfu", "vfuID", a, 4, 2);
            modules(path, "ModVfu", "vfuID", a, 0, 3);   // not a module kind: not counted, not a sheet
            modules(path, "ModVfu", "vfuID", f, 1, 1);
        } else if (caso == "imb") {
            const qint64 s = sheet(path, "INSERT INTO SezImb (saID) VALUES (?)", id);
            modules(path, "ModImb", "siID", s, 1, 2);
            modules(path, "ModImb", "siID", s, 4, 1);
        } else if (caso == "tra") {
            for (int c = 1; c <= 3; ++c) {
                // sheet() binds the parent only; here srRAEE varies too, so insert() is called
                // directly. The three sheets differ in srRAEE but share srTipo 1, and so add up on
                // row 39.
                const qint64 s = insert(path, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, ?)", {id, Value(c)});
                modules(path, "ModRaee", "srID", s, 1, 1);
                if (c == 2) modules(path, "ModRaee", "srID", s, 4, 1);
            }
        } else if (caso == "cr") {
            const qint64 s = insert(path, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 2, 1)", {id});
            modules(path, "ModRaee", "srID", s, 3, 4);
        } else if (caso == "altra") {
            // Everything goes under a second declaration, while chiesto stays saID: a count not
            // restricted to the declaration asked for would show up in rows 3, 6, 7, 12, 17 or 39.
            Dichiarazione d;
            d.codFisc = cfBeta;
            const Value altro(addDeclaration(path, d));
            const qint64 r = sheet(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", altro);
            modules(path, "ModRif", "RifID", r, 1, 2);
            exec(path, "INSERT INTO SaAut (saID) VALUES (?)", {altro});
            exec(path, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {altro});
            exec(path, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 1)", {altro});
            exec(path, "UPDATE SezAnag SET msQta01 = 5 WHERE saID = ?", {altro});
        } else if (caso == "nessuna") {
            // The quantity belongs to the existing declaration and must not reach the answer for
            // 999, an id with no SezAnag row. That answer still has 48 rows, with SA1 at 1.
            exec(path, "UPDATE SezAnag SET msQta01 = 5 WHERE saID = ?", {id});
            chiesto = 999;
        }
        const auto r = riepilogoDichiarazione(chiesto);
        QCOMPARE(int(r.size()), 48);
        for (int i = 1; i <= 48; ++i) {
            const rigaRiepilogo &x = r[size_t(i - 1)];
            // Headings carry -1 instead of a count, which keeps them apart from a sheet or module
            // row that counts 0.
            if (x.intestazione()) {
                QCOMPARE(x.conteggio, -1);
                continue;
            }
            // A row absent from the expected map must be 0, so a module counted on a wrong row
            // fails too. The message gives the row number because labels repeat.
            QVERIFY2(x.conteggio == attesi.value(i, 0),
                     qPrintable(QStringLiteral("row %1 %2: %3, expected %4").arg(i).arg(x.etichetta).arg(x.conteggio).arg(attesi.value(i, 0))));
        }
    }

    // Counts in the thousands are grouped with a dot.
    void thousandsAreGrouped()
    {
        // Kind 3 under RIF is row 9, thus index 8 below; checking the label first makes sure the
        // count read is that of "Moduli TE".
        const qint64 a = sheet(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", Value(saID));
        modules(path, "ModRif", "RifID", a, 3, 1234);
        const auto r = riepilogoDichiarazione(saID);
        QCOMPARE(r[8].etichetta, QStringLiteral("Moduli TE"));
        QCOMPARE(testoConteggio(r[8]), QStringLiteral("1.234"));
    }

    // The window: the columns, the texts and counts as the printout reads them, the
    // headings bold in #C04000, the communications' sheets bold.
    void summaryWindow()
    {
        ScriptedMessages msgs;
        // The data must be in place before the window is built: the list is read below without the
        // window being shown or refreshed.
        const qint64 a = sheet(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", Value(saID));
        modules(path, "ModRif", "RifID", a, 1, 1000);
        datiStampaRiepilogo intestazione;
        intestazione.ragioneSociale = "ROSSI SPA";
        SA2 w(intestazione, mainForm::instance());
        QCOMPARE(w.windowTitle(), QStringLiteral("Scheda riepilogativa"));
        QCOMPARE(w.sll->Caption(), QStringLiteral("Riepilogo delle schede e dei moduli inseriti"));
        QCOMPARE(w.lv->headerItem()->text(0), QStringLiteral("Scheda / modulo"));
        QCOMPARE(w.lv->headerItem()->text(1), QStringLiteral("Qta"));
        QCOMPARE(w.slb[0]->Caption(), QStringLiteral("Stampa scheda"));
        QCOMPARE(w.slb[1]->Caption(), QStringLiteral("Chiudi scheda"));
        // The list is flat: all rows are top-level items, and the indentation comes only from the
        // blanks in the text.
        QCOMPARE(w.lv->topLevelItemCount(), 48);
        const auto righe = riepilogoDichiarazione(saID);
        for (int i = 0; i < 48; ++i) {
            const QTreeWidgetItem *it = w.lv->topLevelItem(i);
            const rigaRiepilogo &r = righe[size_t(i)];
            QCOMPARE(it->text(0), testoRiga(r));
            QCOMPARE(it->text(1), testoConteggio(r));
            QCOMPARE(it->font(0).bold(), r.grassetto);
            // Compares two truth values, so it fails both for a heading without the colour and for
            // another row that has it.
            QCOMPARE(it->foreground(0).color() == SA2::coloreIntestazione, r.livello == 0);
        }
        // The loop compares the window with the functions it shares with the printout; these
        // literal values also catch an error common to both.
        QCOMPARE(w.lv->topLevelItem(0)->text(0), QStringLiteral("SEZIONE ANAGRAFICA"));
        QCOMPARE(w.lv->topLevelItem(0)->text(1), QStringLiteral(" "));
        QCOMPARE(w.lv->topLevelItem(0)->foreground(0).color(), QColor(0xC0, 0x40, 0x00));
        QCOMPARE(w.lv->topLevelItem(1)->text(0), QStringLiteral("  Scheda SA1"));
        QCOMPARE(w.lv->topLevelItem(6)->text(0), QStringLiteral("    Moduli RT"));
        QCOMPARE(w.lv->topLevelItem(6)->text(1), QStringLiteral("1.000"));
        QVERIFY(w.lv->topLevelItem(5)->font(0).bold());    // Schede RIF
        QVERIFY(!w.lv->topLevelItem(2)->font(0).bold());   // Scheda SA-AUT
        for (const char *h : {"SEZIONE ANAGRAFICA", "COMUNICAZIONE RIFIUTI", "COMUNICAZIONE VEICOLI FUORI USO",
                              "COMUNICAZIONE IMBALLAGGI", "COMUNICAZIONE RAEE"}) {
            const auto found = w.lv->findItems(QString::fromLatin1(h), Qt::MatchExactly, 0);
            // One exact match means that the heading occurs once and has no blanks before it.
            QCOMPARE(found.size(), 1);
            QVERIFY(found[0]->font(0).bold());
            QCOMPARE(found[0]->foreground(0).color(), QColor(192, 64, 0));
        }
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // "Stampa scheda" hands the header and the rows to the printout, leaving the window
    // open; with no printout it does nothing. "Chiudi scheda" and Esc close.
    void printAndClose_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::newRow("print") << "print";
        QTest::newRow("print, no printout") << "noprint";
        QTest::newRow("Chiudi scheda") << "close";
        QTest::newRow("Esc") << "esc";
    }
    void printAndClose()
    {
        QFETCH(QString, azione);
        ScriptedMessages msgs;
        datiStampaRiepilogo intestazione;
        intestazione.ragioneSociale = "ROSSI SPA";
        intestazione.comune = "ROMA";
        intestazione.sigla = "RM";
        intestazione.via = "VIA ROMA";
        intestazione.civico = "12";
        intestazione.cap = "00118";
        // The callback fills these two through references; stampe also reveals a printout called
        // twice.
        datiStampaRiepilogo ricevuto;
        int stampe = 0;
        if (azione == "print")
            setStampaRiepilogo([&](const datiStampaRiepilogo &d) {
                ricevuto = d;
                ++stampe;
            });
        else
            setStampaRiepilogo({});
        SA2 w(intestazione, mainForm::instance());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Esc is sent to the list and not to the window, so the key has to close the window from
        // the widget inside it.
        if (azione == "print" || azione == "noprint") premi(w.slb[0]);
        else if (azione == "close") premi(w.slb[1]);
        else QTest::keyClick(w.lv, Qt::Key_Escape);
        // Removes the callback before the checks, since it refers to local variables and a failed
        // check leaves the function at once.
        setStampaRiepilogo({});
        // "print" and "noprint" both contain "print", so the window must still be open for these
        // two and closed for "close" and "esc".
        QCOMPARE(w.isVisible(), azione.contains("print"));
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(stampe, azione == "print" ? 1 : 0);
        if (azione == "print") {
            QCOMPARE(ricevuto.ragioneSociale, QStringLiteral("ROSSI SPA"));
            QCOMPARE(ricevuto.comune, QStringLiteral("ROMA"));
            QCOMPARE(ricevuto.sigla, QStringLiteral("RM"));
            QCOMPARE(ricevuto.via, QStringLiteral("VIA ROMA"));
            QCOMPARE(ricevuto.civico, QStringLiteral("12"));
            QCOMPARE(ricevuto.cap, QStringLiteral("00118"));
            // The header passed to the window had no rows set here; the 48 received were added by
            // the window.
            QCOMPARE(int(ricevuto.righe.size()), 48);
            QCOMPARE(ricevuto.righe[1].etichetta, QStringLiteral("Scheda SA1"));
            QCOMPARE(ricevuto.righe[1].conteggio, 1);
        }
    }
};

QTEST_MAIN(TestRiepilogo)
#include "tst_riepilogo.moc"
