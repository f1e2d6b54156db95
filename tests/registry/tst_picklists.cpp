// The modal pick lists: declarations, activity codes, regulation (CE) codes and the
// module navigator list, opened through the dialog coordinator as the windows open them.
#include <QtTest>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTimer>
#include "pickTest.h"
#include "pickList.h"
#include "listDic.h"
#include "listAtt.h"
#include "listMod.h"
#include "listRegCE.h"
#include "Anagrafiche.h"
#include "fndBar.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "modalClass.h"
#include "modMain.h"
#include "dbClass.h"
#include "recordset.h"
#include "sqldb.h"
#include "msgservice.h"

namespace {
// The one fiscal code shared by three declarations, a1, a2 and a3: the tests need a code that
// alone does not tell which declaration is meant.
const QString cfRossi = QStringLiteral("RSSMRA80A01H501U");

// Adds one declaration and returns the id that the tests later compare with the Key of a pick. The
// province comes before the municipality in the arguments. Left at their defaults, expID 0 and a
// null date give empty "Exp." and "Data comp." cells.
qint64 dichiarazione(const QString &path, const QString &cf, const QString &nome, int prv, int com, const Value &via,
                     const Value &civico, int expID = 0, const Value &data = Value())
{
    // The values are bound in the order of the column list, while the year is written as 2025 in
    // the text itself, also for the rows that a test adds to the previous year's database.
    return picktest::insert(path,
                            QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, prvIstat, comIstat, via, civico, ExpID, saDataComp) "
                                           "VALUES (2025, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {Value(cf), Value(nome), Value(prv), Value(com), via, civico, Value(expID), data});
}

// Opens one of the lists through the coordinator, as the windows do.
void apri(const QString &lista)
{
    // Each branch passes an empty key, so the list opens with no row asked for. The result of the
    // show call is dropped: callers read modal->Status, Key and Codice afterwards. A name matching
    // no branch opens nothing.
    if (lista == QLatin1String("listDic")) modal->showDichiarazioni(0, QString());
    else if (lista == QLatin1String("listAtt")) modal->showAttEco(QString());
    else if (lista == QLatin1String("listRegCE")) modal->showRegCE(QString());
    else if (lista == QLatin1String("Anagrafiche")) modal->showDitte(Value());
    else if (lista == QLatin1String("listMod")) {
        // The module list refuses a recordset of one row and answers false when the row picked is
        // the one already shown. So the cursor is put on the second of the three modules: a pick
        // of the first or of the third then counts as a choice.
        Recordset rs = db->qubRs(QStringLiteral("SELECT * FROM ModRif ORDER BY Privati, mrID"));
        rs.MoveFirst();
        rs.MoveNext();
        // The recordset is local to this branch and outlives the list because the show call
        // returns after the window has closed. Value(true) asks for the RT layout.
        modal->showModuli(QStringLiteral("Lista dei moduli RT"), rs, Value(true));
    }
}
} // namespace

// The show calls block while their window is open, so each test first hands quandoAperta what to
// do with the window, then opens it, and compares the gathered values after the return. A QVERIFY
// that fails inside such a lambda leaves the lambda alone, not the test; that is why flags such as
// chiusa are checked again outside.
class TestPickLists : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;
    // Paths of the current year's database and of the previous year's. Both lie in the temporary
    // directory and are made anew by init().
    QString cur, old;
    // Ids of the declarations, set by riempi(). A _data function runs before init(), so it can't
    // use them: data rows carry names such as "a2" or "beta", which the test turns into ids.
    qint64 a1 = 0, a2 = 0, a3 = 0, alfaBis = 0, alfaSnc = 0, beta = 0;
    // The waste sheet that owns the three modules; the module tests filter on it.
    qint64 rifID = 0;

    // Fills the current database alone, so cur must be set before. The order of the insertions
    // matters: units of the same name are listed by saID, hence a1, a2, a3, while alfa bis,
    // inserted last, comes first by name.
    void riempi()
    {
        // Three local units of one declarant, and three other declarants whose names
        // order only without regard to case and accents.
        a1 = dichiarazione(cur, cfRossi, "ROSSI SPA", 58, 91, "VIA ROMA", "12", 7, Value(QDate(2025, 3, 10)));
        // No compilation date and no ExpID here, against the 10/03/2025 and the 7 of a1: the two
        // rows show the filled and the empty form of the same columns.
        a2 = dichiarazione(cur, cfRossi, "ROSSI SPA", 15, 146, "VIA DANTE", "3");
        a3 = dichiarazione(cur, cfRossi, "ROSSI SPA", 58, 1, "VIA PO", "1");
        // ExpID 1 beside the 7 of a1: both must read "si", so the column tells whether there is an
        // export and not its number.
        beta = dichiarazione(cur, "33333333333", "BETA SRL", 72, 6, "VIA BARI", "5", 1);
        // The accented capital would sort after BETA and ROSSI by plain character code; second
        // place in the list proves the comparison ignores the accent. Province 99 is one the
        // lookup does not find.
        alfaSnc = dichiarazione(cur, "22222222222", QStringLiteral("ÀLFA SNC"), 99, 1, "VIA X", "9");
        // In small letters, to prove that case does not count in the order. Province 58 is known
        // (RM) but its municipality 999 is not, and the null street number leaves the address
        // without one.
        alfaBis = dichiarazione(cur, "11111111111", "alfa bis", 58, 999, "VIA Y", Value());
        // Activity codes: a division code of two characters and the sub-categories.
        picktest::exec(cur, "DELETE FROM Attivita");
        // The table was emptied just above, so these five are the whole list and their row numbers
        // are fixed: 01 is row 1, 011110 row 2, 011120 row 3, 011200 row 4, 381100 row 5.
        for (const auto &r : QList<QPair<const char *, const char *>>{{"01", "COLTIVAZIONI AGRICOLE"},
                                                                        {"011110", "Coltivazione di cereali"},
                                                                        {"011120", "Coltivazione di semi oleosi"},
                                                                        {"011200", "Coltivazione di riso"},
                                                                        {"381100", "Raccolta di rifiuti solidi non pericolosi"}})
            picktest::exec(cur, "INSERT INTO Attivita (attCod, attDesc) VALUES (?, ?)", {r.first, r.second});
        // Regulation (CE) codes beside the two of the fixture (B1010, GC010).
        picktest::exec(cur, "INSERT INTO CodRegCE (crcCod, crcDesc) VALUES (?, ?)",
                       {"A1010", "Rifiuti metallici e rifiuti contenenti METALLI e leghe"});
        // With the fixture's two, the codes sort as A1010, AB130, B1010, GC010, rows 1 to 4; the
        // expected row numbers of the tests rest on this.
        picktest::exec(cur, "INSERT INTO CodRegCE (crcCod, crcDesc) VALUES (?, ?)", {"AB130", "Scorie ceramiche"});
        // Three RT modules of one waste sheet: one of private origin.
        rifID = picktest::insert(cur, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", {a1});
        // Private origin is stored as -1, so ORDER BY Privati puts that module first although it
        // is inserted last. Positions are then: 1 the private one, 2 BETA SRL, 3 the module with a
        // fiscal code and no name.
        const char *mod = "INSERT INTO ModRif (RifID, tipoMod, Privati, codFisc, ragSoc, via, civico) VALUES (?, 1, ?, ?, ?, ?, ?)";
        picktest::exec(cur, mod, {rifID, 0, "11111111111", "BETA SRL", "VIA B", Value()});
        // The null name has two uses: it shows what the list writes for a missing name, and it
        // lets a filter on ragSoc leave a single row.
        picktest::exec(cur, mod, {rifID, 0, "22222222222", Value(), Value(), Value()});
        picktest::exec(cur, mod, {rifID, -1, Value(), "ROMA (RM)", "VIA A", "3"});
    }

private slots:
    // Done once for the whole class, before the first init().
    void initTestCase() { picktest::setUpCase(); }
    // Runs before every data row, so no row sees what another one changed. The program is not
    // started here: tests still add or delete rows in the database and then call picktest::start
    // themselves.
    void init()
    {
        dir.reset(new QTemporaryDir);
        // The order counts: riempi() writes into cur, and the settings file names both databases,
        // so they are made first.
        cur = picktest::makeDb(dir->path());
        old = picktest::makeDb(dir->path(), "Qub2025.db");
        riempi();
        picktest::writeIni(dir->path(), cur, old);
        // The remembered find texts belong to the class and outlive the windows. Without this, a
        // "BETA" typed in one data row would already stand in the find box of the next.
        pickList::azzeraRicerche();
    }
    // Qt Test calls this after a failed test too, so a test that returns early needs no closing of
    // its own.
    void cleanup() { picktest::tearDown(); }

    // ---- list of declarations ----------------------------------------------------

    void listDicShowsColumnsAndRows()
    {
        // Keeps the message boxes raised from here on; at the end their number must be zero.
        ScriptedMessages msgs;
        QVERIFY(picktest::start(dir->path()));
        QStringList titolo, colonne, nomi;
        QList<QStringList> righe;
        // Rows are counted from 1 in picktest::riga, unlike the items of the tree, which count
        // from 0. A find label that is missing gives an empty text, and the comparison of titolo
        // then fails instead of a null pointer being followed.
        picktest::quandoAperta<listDic>([&](listDic *w) {
            titolo << w->windowTitle();
            colonne = picktest::intestazioni(w->lv);
            for (int r = 1; r <= w->lv->topLevelItemCount(); ++r) righe << picktest::riga(w->lv, r);
            titolo << (w->lblTrova ? w->lblTrova->Caption() : QString());
        });
        // Blocks until the list is closed; the lambda above has filled the variables by the time
        // it returns.
        modal->showDichiarazioni(a1, cfRossi);
        QCOMPARE(titolo, (QStringList{"Lista delle dichiarazioni inserite", "Trova in Ragione sociale:"}));
        QCOMPARE(colonne, (QStringList{"N°", "Ragione sociale", "Ubicazione U.L.", "Data comp.", "Exp.", "Comune", "Prov."}));
        QCOMPARE(righe.size(), 6);
        for (const QStringList &r : righe) nomi << r[1];
        // By name without regard to case and accents, then by saID.
        QCOMPARE(nomi, (QStringList{"alfa bis", QStringLiteral("ÀLFA SNC"), "BETA SRL", "ROSSI SPA", "ROSSI SPA", "ROSSI SPA"}));
        // The number is the place in the list and not the saID: the first declaration inserted
        // shows 4. Street and street number are joined by a space, and the day is written day
        // first.
        QCOMPARE(righe[3], (QStringList{"4", "ROSSI SPA", "VIA ROMA 12", "10/03/2025", "si", "ROMA", "RM"}));
        QCOMPARE(righe[4], (QStringList{"5", "ROSSI SPA", "VIA DANTE 3", "", "", "MILANO", "MI"}));
        QCOMPARE(righe[2][4], QStringLiteral("si"));       // ExpID 1
        // A municipality not in Comuni: no name, the province still shown; neither known: both empty.
        QCOMPARE(righe[0].mid(5), (QStringList{"", "RM"}));
        QCOMPARE(righe[1].mid(5), (QStringList{"", ""}));
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The rows of the list, for reading the numbers below: 1 alfa bis, 2 ÀLFA SNC, 3 BETA SRL, 4
    // a1, 5 a2, 6 a3.
    void listDicPreselects_data()
    {
        QTest::addColumn<QString>("chiave");   // which declaration is passed
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("scelta");   // the declaration returned by "Seleziona"
        // Here the code alone would lead to row 4, so row 5 shows that the Key was used.
        QTest::newRow("second unit by Key") << "a2" << cfRossi << 5 << "a2";
        QTest::newRow("fiscal code alone: its first unit") << "none" << cfRossi << 4 << "a1";
        // Rows 4 and 5 carry the same code and come before a3: a search that stopped at the first
        // match of either Key or code would end on 4.
        QTest::newRow("Key wins over an earlier row of the code") << "a3" << cfRossi << 6 << "a3";
        // Key and code point to different declarants, BETA at row 3 and ROSSI at row 4; the Key
        // decides.
        QTest::newRow("Key of another declarant") << "beta" << cfRossi << 3 << "beta";
        QTest::newRow("a declaration no longer there, no code: first row") << "gone" << "" << 1 << "alfaBis";
        QTest::newRow("unknown code: first row") << "none" << "99999999999" << 1 << "alfaBis";
    }
    void listDicPreselects()
    {
        QFETCH(QString, chiave);
        QFETCH(QString, codice);
        QFETCH(int, riga);
        QFETCH(QString, scelta);
        // 0 stands for no declaration passed, 9999 for an id that none of the inserted rows has.
        const QHash<QString, qint64> id{{"a1", a1}, {"a2", a2}, {"a3", a3}, {"beta", beta}, {"alfaBis", alfaBis},
                                        {"none", 0}, {"gone", 9999}};
        QVERIFY(picktest::start(dir->path()));
        int selezionata = 0;
        // The selection is read before the button is pressed, since the press closes the list.
        // tbb[0] is "Seleziona" in these lists and the last button is "Chiudi".
        picktest::quandoAperta<listDic>([&](listDic *w) {
            selezionata = w->rigaSelezionata();
            picktest::premi(w->tbb[0]);
        });
        // True means that a row was picked; Key, Codice and ragioneSocialeScelta have a meaning
        // for the caller in that case.
        QVERIFY(modal->showDichiarazioni(int(id[chiave]), codice));
        QCOMPARE(selezionata, riga);
        QCOMPARE(modal->Key.toString(), QString::number(id[scelta]));
        // a1, a2 and a3 are the ROSSI units, and alfaBis must be set apart because its name begins
        // with the same letter. What is neither ROSSI nor beta falls to the code of alfa bis.
        const QString cfAtteso = scelta.startsWith('a') && scelta != "alfaBis" ? cfRossi
                                 : scelta == "beta"                            ? QStringLiteral("33333333333")
                                                                               : QStringLiteral("11111111111");
        QCOMPARE(modal->Codice.toString(), cfAtteso);
        QCOMPARE(modal->ragioneSocialeScelta,
                 scelta == "beta" ? QStringLiteral("BETA SRL") : scelta == "alfaBis" ? QStringLiteral("alfa bis") : QStringLiteral("ROSSI SPA"));
    }

    // The choice answers with the declaration's name in its own field: the firm the
    // coordinator holds for the look-ups (a counterpart looked up before) is left whole.
    void listDicLeavesTheFirmHeld()
    {
        // Inserted before the program starts, with a code that none of the declarations has, so
        // that a value coming from the wrong place shows at once.
        picktest::exec(cur, "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, prefTel, telefono) "
                            "VALUES ('00743110157', 'TRASPORTI SRL', 15, 146, 'VIA DEL PORTO', '02', '7770002')");
        QVERIFY(picktest::start(dir->path()));
        // Loads the firm into the coordinator. If it were not found there would be nothing to
        // preserve and the comparisons at the end would prove nothing.
        QCOMPARE(modal->getDitta(Value("00743110157")), modalClass::Ricerca::Trovata);
        // The row is sought by the name in text 0 of the tree item, while picktest::riga gives the
        // number at index 0 and the name at 1: the two indexes are not interchangeable.
        picktest::quandoAperta<listDic>([&](listDic *w) {
            QTreeWidgetItem *riga = nullptr;
            for (int i = 0; i < w->lv->topLevelItemCount() && !riga; ++i)
                if (w->lv->topLevelItem(i)->text(0) == QLatin1String("BETA SRL")) riga = w->lv->topLevelItem(i);
            // Must come before the click, which takes the rectangle of this item. The window must
            // also be on screen by then, or the rectangle would not match what the mouse hits.
            QVERIFY(riga);
            QVERIFY(picktest::mostra(w));
            // visualItemRect answers in the coordinates of the viewport, so the click is sent to
            // the viewport and not to the tree itself.
            QTest::mouseClick(w->lv->viewport(), Qt::LeftButton, {}, w->lv->visualItemRect(riga).center());
            picktest::premi(w->tbb[0]);
        });
        // Opened on a1, row 4, so the BETA row returned comes from the click and not from the
        // preselection.
        QVERIFY(modal->showDichiarazioni(int(a1), cfRossi));
        QCOMPARE(modal->Key.toString(), QString::number(beta));
        QCOMPARE(modal->Codice.toString(), QStringLiteral("33333333333"));
        QCOMPARE(modal->ragioneSocialeScelta, QStringLiteral("BETA SRL"));
        // From here on the firm looked up before: the getters must still give TRASPORTI SRL, while
        // the three fields above already speak of BETA SRL.
        QCOMPARE(modal->CodiceFiscale().toString(), QStringLiteral("00743110157"));
        QCOMPARE(modal->ragioneSociale().toString(), QStringLiteral("TRASPORTI SRL"));
        QCOMPARE(modal->via().toString(), QStringLiteral("VIA DEL PORTO"));
        QCOMPARE(modal->telefono().toString(), QStringLiteral("7770002"));
    }

    // The row number is written with a thousands separator, so the list needs at least a thousand
    // rows to show it.
    void listDicThousandthRow()
    {
        {
            // The inner block ends the transaction and then the connection, in the reverse order
            // of their declaration, before the program opens the same file.
            Connection c;
            QVERIFY(c.open(cur, false));
            QVERIFY(c.exec("DELETE FROM SezAnag"));
            // One transaction for the thousand insertions: SQLite would otherwise commit each of
            // them to disk by itself.
            Transaction t(c);
            // Zeros fill the name to four digits and the code to eleven, as in "DITTA 0007" and
            // "00000000007". The order by name is thus the order of i, and row 1000 is surely
            // "DITTA 1000".
            for (int i = 1; i <= 1000; ++i)
                QVERIFY(c.exec("INSERT INTO SezAnag (saAnno, codFisc, ragSoc) VALUES (2025, ?, ?)",
                               {Value(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'))),
                                Value(QStringLiteral("DITTA %1").arg(i, 4, 10, QLatin1Char('0')))}));
            QVERIFY(t.commit());
        }
        QVERIFY(picktest::start(dir->path()));
        QStringList numeri;
        picktest::quandoAperta<listDic>([&](listDic *w) {
            // 999 and 1000 stand on the two sides of the first separator.
            for (int r : {1, 999, 1000}) numeri << picktest::riga(w->lv, r).value(0);
            numeri << picktest::riga(w->lv, 1000).value(1);
        });
        modal->showDichiarazioni(0, QString());
        QCOMPARE(numeri, (QStringList{"1", "999", "1.000", "DITTA 1000"}));
    }

    // A Key of -1 asks for the declarations of the previous year, which are read from the other
    // database.
    void listDicPreviousYear()
    {
        // Sorts before ROSSI and takes row 1, so that the selected row 2 can't be mistaken for the
        // default first row.
        const qint64 p0 = dichiarazione(old, "44444444444", "AAA SRL", 58, 91, "VIA C", "1");
        // The first of the two ROSSI units added here: with the code alone, the list must stop on
        // this one and not on VIA NUOVA.
        const qint64 p1 = dichiarazione(old, cfRossi, "ROSSI SPA", 15, 146, "VIA VECCHIA", "2");
        dichiarazione(old, cfRossi, "ROSSI SPA", 58, 91, "VIA NUOVA", "4");
        Q_UNUSED(p0);
        QVERIFY(picktest::start(dir->path()));
        // Checked apart, so that a previous year's database left unopened is told as such and not
        // as a wrong list.
        QVERIFY(db->oldDbOpened());
        QString titolo;
        int righe = 0, selezionata = 0;
        picktest::quandoAperta<listDic>([&](listDic *w) {
            titolo = w->windowTitle();
            righe = w->lv->topLevelItemCount();
            selezionata = w->rigaSelezionata();
            picktest::premi(w->tbb[0]);
        });
        QVERIFY(modal->showDichiarazioni(-1, cfRossi));
        QCOMPARE(titolo, QStringLiteral("Lista delle dichiarazioni dell'anno precedente"));
        // The three rows added to the old database, against the six of the current one: together
        // with the title this tells which database was read, since ids may be equal in both.
        QCOMPARE(righe, 3);
        QCOMPARE(selezionata, 2);
        QCOMPARE(modal->Key.toString(), QString::number(p1));
        QCOMPARE(modal->Codice.toString(), cfRossi);
        QCOMPARE(modal->ragioneSocialeScelta, QStringLiteral("ROSSI SPA"));
    }

    // ---- empty lists ------------------------------------------------------------------

    void emptyListDisablesSeleziona_data()
    {
        // The name of the list goes to apri(); the table is the one emptied before the list opens.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("tabella");
        QTest::newRow("declarations") << "listDic" << "SezAnag";
        QTest::newRow("activity codes") << "listAtt" << "Attivita";
        QTest::newRow("regulation (CE) codes") << "listRegCE" << "CodRegCE";
    }
    void emptyListDisablesSeleziona()
    {
        QFETCH(QString, lista);
        QFETCH(QString, tabella);
        // The table name goes into the text because SQL can't bind the name of a table. This must
        // precede the start and the opening, so that the list finds no rows.
        picktest::exec(cur, QStringLiteral("DELETE FROM %1").arg(tabella));
        QVERIFY(picktest::start(dir->path()));
        // Each variable starts at the opposite of what is expected, or at -1: if the list never
        // opened, the test would fail and not pass by default.
        bool abilitato = true, chiusaDopo = true, timer = true;
        int righe = -1;
        picktest::quandoAperta<pickList>([&](pickList *w) {
            righe = w->lv->topLevelItemCount();
            abilitato = w->tbb[0]->isEnabled();
            // Three roads to a pick with no row: the button, its handler called directly, and a
            // double click. None may start the timer, close the list or set Status.
            picktest::premi(w->tbb[0]);
            w->premiBottone(0);
            w->doppioClic();
            timer = w->Timer1->isActive();
            chiusaDopo = w->chiusa();
        });
        modal->Key = Value("PRIMA");
        apri(lista);
        QCOMPARE(righe, 0);
        QVERIFY(!abilitato);
        QVERIFY(!timer);
        QVERIFY(!chiusaDopo);
        QVERIFY(!modal->Status);
    }

    // ---- activity codes -------------------------------------------------------------

    void listAttPreselectsByBeginning_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("conPunti");
        // "0111" is not a listed code: 011110 and 011120 both begin so, and the first in code
        // order, row 2, is taken.
        QTest::newRow("four characters: first code beginning so") << "0111" << 2 << "011110" << "01.11.10";
        QTest::newRow("a whole code") << "011120" << 3 << "011120" << "01.11.20";
        // The shown form has the pattern 00.00.00 with blanks for the characters missing, so the
        // two of "01" give "01.  .  " with its trailing blanks.
        QTest::newRow("empty: first row") << "" << 1 << "01" << "01.  .  ";
        QTest::newRow("no code begins so: first row") << "0113" << 1 << "01" << "01.  .  ";
        // The quote is a character of the key like the others: it must neither break the search
        // nor find anything, and the list falls back on row 1.
        QTest::newRow("a quote: first row") << "01'11" << 1 << "01" << "01.  .  ";
    }
    void listAttPreselectsByBeginning()
    {
        QFETCH(QString, chiave);
        QFETCH(int, riga);
        QFETCH(QString, codice);
        QFETCH(QString, conPunti);
        QVERIFY(picktest::start(dir->path()));
        QString titolo;
        QStringList colonne, mostrata;
        int selezionata = 0;
        // The row is read through the selection, so a wrong preselection shows both in the number
        // and in the code displayed.
        picktest::quandoAperta<listAtt>([&](listAtt *w) {
            titolo = w->windowTitle();
            colonne = picktest::intestazioni(w->lv);
            selezionata = w->rigaSelezionata();
            mostrata = picktest::riga(w->lv, selezionata);
            picktest::premi(w->tbb[0]);
        });
        QVERIFY(modal->showAttEco(chiave));
        QCOMPARE(titolo, QStringLiteral("Lista dei codici Istat delle attività economiche"));
        QCOMPARE(colonne, (QStringList{"Codice", "Descrizione"}));
        QCOMPARE(selezionata, riga);
        QCOMPARE(mostrata.value(0), conPunti);
        // A pick returns the code twice: Key has the stored digits, "011110", and Codice the form
        // with points, "01.11.10".
        QCOMPARE(modal->Key.toString(), codice);
        QCOMPARE(modal->Codice.toString(), conPunti);
    }

    // The word stands in one description, that of 011120, row 3. The search is called directly
    // through trova(0), without the button of the find bar.
    void listAttFindsInDescription()
    {
        QVERIFY(picktest::start(dir->path()));
        int trovata = 0;
        picktest::quandoAperta<listAtt>([&](listAtt *w) {
            w->fb->setText("oleosi");
            w->trova(0);
            trovata = w->rigaSelezionata();
        });
        modal->showAttEco(QString());
        QCOMPARE(trovata, 3);
    }

    // ---- regulation (CE) codes -----------------------------------------------------

    void listRegCEPreselectsAndReturns_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        QTest::newRow("a listed code") << "GC010" << 4 << "GC010" << "Assiemi elettrici costituiti unicamente da metalli o leghe";
        QTest::newRow("empty: first in code order") << "" << 1 << "A1010" << "Rifiuti metallici e rifiuti contenenti METALLI e leghe";
        // GC010 begins with "GC01", yet the first row is selected: this list wants the whole code,
        // where the list of activity codes accepts a beginning.
        QTest::newRow("not a listed code") << "GC01" << 1 << "A1010" << "Rifiuti metallici e rifiuti contenenti METALLI e leghe";
    }
    void listRegCEPreselectsAndReturns()
    {
        QFETCH(QString, chiave);
        QFETCH(int, riga);
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        QVERIFY(picktest::start(dir->path()));
        QString titolo;
        QStringList colonne, prima;
        int selezionata = 0;
        picktest::quandoAperta<listRegCE>([&](listRegCE *w) {
            titolo = w->windowTitle();
            colonne = picktest::intestazioni(w->lv);
            prima = picktest::riga(w->lv, 1);
            selezionata = w->rigaSelezionata();
            picktest::premi(w->tbb[0]);
        });
        QVERIFY(modal->showRegCE(chiave));
        QCOMPARE(titolo, QStringLiteral("Tabella codici regolamento (CE) 1013/2006"));
        QCOMPARE(colonne, (QStringList{"Codice", "Descrizione"}));
        QCOMPARE(prima, (QStringList{"A1010", "Rifiuti metallici e rifiuti contenenti METALLI e leghe"}));
        QCOMPARE(selezionata, riga);
        QCOMPARE(modal->Key.toString(), codice);
        // Here Codice carries the description, while in the list of activity codes it carries the
        // code with points: callers can't treat the two alike.
        QCOMPARE(modal->Codice.toString(), descrizione);
    }

    void listRegCEFindsPartOfDescription_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("codice");
        // The descriptions of A1010, B1010 and GC010 all contain these letters, in A1010 already
        // within "metallici"; the first in code order wins.
        QTest::newRow("small letters, first of two in code order") << "metalli" << "A1010";
        // "leghe metalliche" stands in small letters in B1010: capitals typed must find it all the
        // same.
        QTest::newRow("capitals") << "LEGHE METALLICHE" << "B1010";
        QTest::newRow("mixed case, last code") << "Assiemi ELETTRICI" << "GC010";
    }
    void listRegCEFindsPartOfDescription()
    {
        QFETCH(QString, testo);
        QFETCH(QString, codice);
        QVERIFY(picktest::start(dir->path()));
        // The empty key preselects A1010, which is also the answer expected for "metalli": without
        // leaving row 1, a search that did nothing would pass for that text.
        picktest::quandoAperta<listRegCE>([&](listRegCE *w) {
            // Start from another row: the first occurrence is searched from the top.
            w->lv->setCurrentItem(w->lv->topLevelItem(3));
            w->fb->setText(testo);
            // The search goes through the button of the find bar, and the pick then returns the
            // row found, so the Key tells where the search ended.
            w->fb->press(0);
            picktest::premi(w->tbb[0]);
        });
        QVERIFY(modal->showRegCE(QString()));
        QCOMPARE(modal->Key.toString(), codice);
    }

    // ---- module navigator list -------------------------------------------------------

    void listModRefusesOneRow()
    {
        ScriptedMessages msgs;
        QVERIFY(picktest::start(dir->path()));
        bool aperta = false;
        // The lambda does no more than record an opening; the flag must still be false at the end.
        picktest::quandoAperta<listMod>([&](listMod *) { aperta = true; });
        // Of the two modules not of private origin, one has no name, so the filter leaves BETA SRL
        // alone.
        Recordset rs = db->qubRs("SELECT * FROM ModRif WHERE (RifID = ? AND Privati = 0 AND ragSoc IS NOT NULL)", {rifID});
        QCOMPARE(rs.RecordCount(), 1);
        QVERIFY(!modal->showModuli("Lista dei moduli DR", rs, Value(false)));
        QVERIFY(!aperta);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("Lista non disponibile."));
    }

    void listModLayouts_data()
    {
        QTest::addColumn<bool>("rt");
        QTest::addColumn<QStringList>("riga1");
        QTest::addColumn<QStringList>("riga3");
        // In the RT layout the marker takes the fiscal code column of the private module, and a
        // missing name stays empty, as in row 3.
        QTest::newRow("waste RT module") << true << QStringList{"1", "*** Privati ***", "ROMA (RM)", "VIA A, 3"}
                                         << QStringList{"3", "22222222222", "", ""};
        // In the other layout the marker fills a missing name, so it moves to row 3, although that
        // module is not stored as private; row 1 just has an empty fiscal code.
        QTest::newRow("other modules") << false << QStringList{"1", "", "ROMA (RM)", "VIA A, 3"}
                                       << QStringList{"3", "22222222222", "*** Privati ***", ""};
    }
    // Row 2 is the same in both layouts and shows the address without a street number: "VIA B"
    // with no comma, against "VIA A, 3".
    void listModLayouts()
    {
        QFETCH(bool, rt);
        QFETCH(QStringList, riga1);
        QFETCH(QStringList, riga3);
        QVERIFY(picktest::start(dir->path()));
        QString titolo, etichetta;
        QStringList colonne, r1, r2, r3;
        picktest::quandoAperta<listMod>([&](listMod *w) {
            titolo = w->windowTitle();
            etichetta = w->lblTrova ? w->lblTrova->Caption() : QString();
            colonne = picktest::intestazioni(w->lv);
            r1 = picktest::riga(w->lv, 1);
            r2 = picktest::riga(w->lv, 2);
            r3 = picktest::riga(w->lv, 3);
        });
        Recordset rs = db->qubRs("SELECT * FROM ModRif WHERE (RifID = ? AND tipoMod = 1) ORDER BY Privati, mrID", {rifID});
        // False because nothing is picked: the lambda reads the window and presses no button.
        QVERIFY(!modal->showModuli("Lista dei moduli RT", rs, Value(rt)));
        QCOMPARE(titolo, QStringLiteral("Lista dei moduli RT"));
        QCOMPARE(etichetta, QStringLiteral("Trova in Ragione sociale:"));
        QCOMPARE(colonne, (QStringList{"N°", "Codice fiscale", "Ragione sociale", "Indirizzo"}));
        QCOMPARE(r1, riga1);
        QCOMPARE(r2, (QStringList{"2", "11111111111", "BETA SRL", "VIA B"}));
        QCOMPARE(r3, riga3);
    }

    void listModPositions_data()
    {
        // The list opens on position 2, so picking row 2 changes nothing for the caller and
        // answers as if the list had been closed.
        QTest::addColumn<int>("scelta");     // row chosen; 0 closes with "Chiudi"
        QTest::addColumn<bool>("status");
        QTest::addColumn<int>("chiave");
        QTest::newRow("the third") << 3 << true << 3;
        QTest::newRow("the first") << 1 << true << 1;
        QTest::newRow("the one shown") << 2 << false << -1;
        QTest::newRow("closed") << 0 << false << -1;
    }
    void listModPositions()
    {
        QFETCH(int, scelta);
        QFETCH(bool, status);
        QFETCH(int, chiave);
        QVERIFY(picktest::start(dir->path()));
        Recordset rs = db->qubRs("SELECT * FROM ModRif WHERE (RifID = ? AND tipoMod = 1) ORDER BY Privati, mrID", {rifID});
        // Bookmarks in the order of the list: segni[0] is position 1, so the row chosen, counted
        // from 1, is found at scelta - 1.
        QList<Recordset::Bookmark> segni;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) segni << rs.bookmark();
        // The loop has left the recordset past its last row, so it must be put back on a module;
        // positions count from 1.
        rs.setAbsolutePosition(2);
        const Value secondo = rs.field("mrID");
        int selezionata = 0, posizioneDurante = 0;
        picktest::quandoAperta<listMod>([&](listMod *w) {
            selezionata = w->rigaSelezionata();
            // Read while the list is open: filling the rows must not move the recordset that the
            // caller is showing.
            posizioneDurante = rs.AbsolutePosition();
            if (scelta) {
                w->lv->setCurrentItem(w->lv->topLevelItem(scelta - 1));
                picktest::premi(w->tbb[0]);
            } else {
                picktest::premi(w->tbb[1]);
            }
        });
        // A mark that no position can equal: where no choice is made, Key must still be -1 after
        // the return.
        modal->Key = Value(-1);
        QCOMPARE(modal->showModuli("Lista dei moduli RT", rs, Value(true)), status);
        QCOMPARE(selezionata, 2);
        QCOMPARE(posizioneDurante, 2);
        // Key is the position in the recordset and not the mrID: the private module, inserted
        // last, answers 1.
        QCOMPARE(int(modal->Key.toLong()), chiave);
        // With row 3 chosen the bookmark is segni[2]; with no choice it is segni[1], the module
        // shown. The caller moves to it by itself.
        QCOMPARE(Recordset::Bookmark(modal->cursorBookMark), status ? segni[scelta - 1] : segni[1]);
        // The caller's recordset stays on the module it shows.
        QCOMPARE(rs.AbsolutePosition(), 2);
        QCOMPARE(rs.field("mrID"), secondo);
        // The recordset is a local variable of the caller, so a pointer kept after the closing
        // would outlive it.
        QVERIFY(modal->Cursore == nullptr);
    }

    // ---- what every list shares ----------------------------------------------------

    // The find text comes back at the same list's next opening only, however the list
    // was closed.
    void findTextRemembered_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("altra");
        QTest::addColumn<QString>("chiusura");
        // Each of the five lists is paired with the next one, the last with the first, and closed
        // in four ways: twenty rows.
        const QStringList liste{"listDic", "listAtt", "listRegCE", "listMod", "Anagrafiche"};
        for (int i = 0; i < int(liste.size()); ++i)
            for (const char *modo : {"Chiudi", "Esc", "close box", "pick"})
                QTest::newRow(qPrintable(liste[i] + " " + modo)) << liste[i] << liste[(i + 1) % liste.size()] << QString(modo);
    }
    void findTextRemembered()
    {
        QFETCH(QString, lista);
        QFETCH(QString, altra);
        QFETCH(QString, chiusura);
        // The register of firms needs rows of its own, or the "pick" closing would have nothing to
        // take there.
        picktest::exec(cur, "INSERT INTO Ditte (codFisc, ragSoc) VALUES ('11111111111', 'BETA SRL'), ('22222222222', 'GAMMA SRL')");
        QVERIFY(picktest::start(dir->path()));
        QStringList testi;
        bool chiusa = false;
        // The same lambda runs at each of the three openings, whichever list it is, because it
        // asks for the base type. The size of testi tells the first opening, where the text is
        // typed, from the two that merely read the box.
        picktest::quandoAperta<pickList>([&](pickList *w) {
            testi << w->fb->Text();
            if (testi.size() > 1) return;
            QVERIFY(picktest::mostra(w));
            w->fb->slt->setFocus();
            QTest::keyClicks(w->fb->slt->Testo(), "BETA");
            // The closing button is taken as the last one and not by a fixed index, so that the
            // line serves all five lists.
            if (chiusura == "Chiudi") picktest::premi(w->tbb.back());
            else if (chiusura == "Esc") QTest::keyClick(w->lv, Qt::Key_Escape);
            else if (chiusura == "close box") w->close();
            else {
                // The first row is never the module shown, which apri() puts at position 2, so
                // this is a true choice in the module list as well.
                w->lv->setCurrentItem(w->lv->topLevelItem(0));
                picktest::premi(w->tbb[0]);
            }
            // Waits for both, since the closing may need turns of the event loop before the window
            // is hidden.
            chiusa = QTest::qWaitFor([w] { return w->chiusa() && !w->isVisible(); });
        });
        apri(lista);
        QVERIFY(chiusa);
        // The other list is opened in between: it must show an empty box and must not make the
        // first list forget its text.
        apri(altra);
        apri(lista);
        QCOMPARE(testi, (QStringList{"", "", "BETA"}));
        QCOMPARE(pickList::testoRicordato(lista), QStringLiteral("BETA"));
        QCOMPARE(pickList::testoRicordato(altra), QString());
    }

    // Esc, "Chiudi" and the close box return nothing: Status false, Key and Codice as
    // the caller left them.
    void closingReturnsNothing_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("chiusura");
        // Five lists by three ways of closing, fifteen rows.
        for (const char *l : {"listDic", "listAtt", "listRegCE", "listMod", "Anagrafiche"})
            for (const char *modo : {"Chiudi", "Esc", "close box"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(l, modo))) << QString(l) << QString(modo);
    }
    void closingReturnsNothing()
    {
        QFETCH(QString, lista);
        QFETCH(QString, chiusura);
        picktest::exec(cur, "INSERT INTO Ditte (codFisc, ragSoc) VALUES ('11111111111', 'BETA SRL')");
        QVERIFY(picktest::start(dir->path()));
        bool chiusa = false;
        Value keyDurante, codiceDurante;
        picktest::quandoAperta<pickList>([&](pickList *w) {
            QVERIFY(picktest::mostra(w));
            // Taken while the window is open, so that the comparison at the end concerns what the
            // closing does and not what the opening may have put in them.
            keyDurante = modal->Key;
            codiceDurante = modal->Codice;
            if (chiusura == "Chiudi") picktest::premi(w->tbb.back());
            else if (chiusura == "Esc") QTest::keyClick(w->lv, Qt::Key_Escape);
            else w->close();
            chiusa = QTest::qWaitFor([w] { return w->chiusa() && !w->isVisible(); });
        });
        // A recognisable text, so that a Codice emptied by the closing would be noticed.
        modal->Codice = Value("CODICE DEL CHIAMANTE");
        apri(lista);
        QVERIFY(chiusa);
        QVERIFY(!modal->Status);
        QCOMPARE(modal->Key, keyDurante);
        QCOMPARE(modal->Codice, codiceDurante);
    }

    // Two quick double clicks give one pick: the window is gone after it, and nothing
    // picks again.
    void doubleClickPicksOnce_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("declarations") << "listDic" << 3 << "beta";
        QTest::newRow("activity codes") << "listAtt" << 2 << "011110";
        QTest::newRow("regulation (CE) codes") << "listRegCE" << 3 << "B1010";
        // The module list returns the position, hence "3" for the third row.
        QTest::newRow("modules") << "listMod" << 3 << "3";
        QTest::newRow("firms register") << "Anagrafiche" << 2 << "22222222222";
    }
    void doubleClickPicksOnce()
    {
        QFETCH(QString, lista);
        QFETCH(int, riga);
        QFETCH(QString, chiave);
        // The data row can't know the id, which exists after init(); it is put in place of the
        // name here.
        if (chiave == "beta") chiave = QString::number(beta);
        picktest::exec(cur, "INSERT INTO Ditte (codFisc, ragSoc) VALUES ('11111111111', 'BETA SRL'), ('22222222222', 'GAMMA SRL')");
        QVERIFY(picktest::start(dir->path()));
        // The starting values are the opposite of those expected, so a lambda that never ran fails
        // the test.
        bool chiusa = false, timerDopo = true, statusPick = false, statusDopo = true;
        Value keyPick, keyDopo;
        picktest::quandoAperta<pickList>([&](pickList *w) {
            QVERIFY(picktest::mostra(w));
            // A double click does not pick by itself: it starts Timer1, and the tick picks. The
            // second one is sent right after the first, to see that the pair still ends in one
            // pick.
            picktest::doppioClic(w->lv, riga);
            picktest::doppioClic(w->lv, riga);
            chiusa = QTest::qWaitFor([w] { return w->chiusa(); });
            // Saved now, because the lines below overwrite both to watch for a second pick.
            statusPick = modal->Status;
            keyPick = modal->Key;
            // Another double click or a late tick on the closed window picks nothing.
            modal->Status = false;
            // With Status false and this text in Key, a second pick would change at least one of
            // them.
            modal->Key = Value("NESSUNA");
            w->doppioClic();
            timerDopo = w->Timer1->isActive();
            // Calls the tick by hand, as a timeout already queued when the window closed would do;
            // the wait of 0 ms then lets pending events run.
            w->tickTimer();
            QTest::qWait(0);
            statusDopo = modal->Status;
            keyDopo = modal->Key;
        });
        apri(lista);
        QVERIFY(chiusa);
        QVERIFY(statusPick);
        QCOMPARE(keyPick.toString(), chiave);
        QVERIFY(!timerDopo);
        QVERIFY(!statusDopo);
        QCOMPARE(keyDopo.toString(), QStringLiteral("NESSUNA"));
    }

    // The pick itself of a double click: the row under the mouse, after the timer.
    void doubleClickReturnsTheRow_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("codice");
        // Row 3 is not the one preselected with an empty key, so the values returned come from the
        // double click.
        QTest::newRow("declarations") << "listDic" << 3 << "beta" << "33333333333";
        QTest::newRow("activity codes") << "listAtt" << 2 << "011110" << "01.11.10";
        QTest::newRow("regulation (CE) codes") << "listRegCE" << 3 << "B1010"
                                               << "Rifiuti di metalli e di leghe metalliche in forma metallica non disperdibile";
    }
    void doubleClickReturnsTheRow()
    {
        QFETCH(QString, lista);
        QFETCH(int, riga);
        QFETCH(QString, chiave);
        QFETCH(QString, codice);
        if (chiave == "beta") chiave = QString::number(beta);
        QVERIFY(picktest::start(dir->path()));
        bool timerPartito = false;
        picktest::quandoAperta<pickList>([&](pickList *w) {
            QVERIFY(picktest::mostra(w));
            picktest::doppioClic(w->lv, riga);
            // Right after the double click the timer must be running and the list still open: the
            // pick belongs to the tick and not to the click.
            timerPartito = w->Timer1->isActive() && !w->chiusa();
            QVERIFY(QTest::qWaitFor([w] { return w->chiusa(); }));
        });
        apri(lista);
        QVERIFY(timerPartito);
        QVERIFY(modal->Status);
        QCOMPARE(modal->Key.toString(), chiave);
        QCOMPARE(modal->Codice.toString(), codice);
    }

    // The five lists register with the coordinator; without them nothing opens.
    void registration()
    {
        // The openers are kept by the class and not by an instance. They are emptied first, or
        // those registered earlier would satisfy the check whatever registraListeRegistry() did.
        for (auto d : {modalClass::Dialog::Dichiarazioni, modalClass::Dialog::AttEco, modalClass::Dialog::Ditte,
                       modalClass::Dialog::Moduli, modalClass::Dialog::RegCE})
            modalClass::setOpener(d, {});
        registraListeRegistry();
        // The same five dialogs as above: a list added to the registration must be added to both
        // loops to be covered.
        for (auto d : {modalClass::Dialog::Dichiarazioni, modalClass::Dialog::AttEco, modalClass::Dialog::Ditte,
                       modalClass::Dialog::Moduli, modalClass::Dialog::RegCE})
            QVERIFY(modalClass::hasOpener(d));
    }
};

// Supplies main() with the application object that the windows need; the include after it brings
// in the meta-object code of a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestPickLists)
#include "tst_picklists.moc"
