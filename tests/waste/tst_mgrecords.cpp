// The records of the MG module without windows: landfill classes, the check, the
// placement of stored operation rows in the grids, and the save of a module with its
// operation rows in one transaction.
#include <QtTest>
#include "mgRecords.h"
#include "mgTest.h"
#include "rifTest.h"
#include "sqldb.h"

// QTest::addColumn and QFETCH handle the three ticks through Qt's meta-type system, which needs
// this declaration for a type of the program. It has to stand outside any namespace.
Q_DECLARE_METATYPE(mgClassi)

namespace {
using oprows::Griglia;
using oprows::Operazione;
using oprows::Riga;

::Currency q(double d) { return ::Currency::fromDouble(d); }

// The grids of the fixture database: R1 R2 R3 R13 | D1 D10 D15 | D1 D10 D15.
QList<Griglia> griglie()
{
    const QStringList recupero{"R1", "R2", "R3", "R13"}, smaltimento{"D1", "D10", "D15"};
    // Position 1 is recovery, 2 disposal and 3 art. 191. The last two list the same codes, so an
    // operation is identified by position and code together, never by the code alone.
    QList<Griglia> g{{1, {}}, {2, {}}, {3, {}}};
    for (const QString &c : recupero) g[0].righe << Riga{c, ::Currency(), 1};
    for (const QString &c : smaltimento) {
        g[1].righe << Riga{c, ::Currency(), 1};
        g[2].righe << Riga{c, ::Currency(), 1};
    }
    return g;
}

// The position counts from 1, as in the stored rows, and the list from 0: position 3 with "D10"
// fills g[2].righe[1]. This works only while the grids are listed in order of position.
void metti(QList<Griglia> &g, int posizione, const QString &codice, double qta, int umi = 1)
{
    for (Riga &r : g[posizione - 1].righe)
        if (r.codice == codice) {
            r.qta = q(qta);
            r.umi = umi;
            return;
        }
    // A code missing from the grid ends the program at once, so a mistyped code cannot leave a
    // test running on empty values.
    qFatal("no row %s", qPrintable(codice));
}

// Fields not set by a test keep the defaults of mgValori. The saves below show what they are for
// the units: 2 for the two landfill quantities, 1 for qtaSmalt.
mgValori vuoti()
{
    mgValori v;
    v.griglie = griglie();
    return v;
}

// Works on a copy, because replace() changes the string it is called on. With "|" for the carriage
// return, the expected messages can be written on one line and a failure prints legibly.
QString norm(const QString &t) { return QString(t).replace(QLatin1Char('\r'), QLatin1Char('|')); }
} // namespace

// Tests the module's rules on plain values first and then its save on a database file. vuoti() and
// metti() build the input, controllaMG() and the oprows functions are checked in memory, and
// salvaMG() is checked by reading the written rows back through the mgtest helpers. The save tests
// call nuovoDb() first, since it sets db_ and rif_, and most open their own Connection after it.
class TestMgRecords : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int rif_ = 0;

    // A fresh database with one declaration and one sheet.
    void nuovoDb()
    {
        // Each call takes a directory of its own, so the databases made by several tests in one
        // run do not meet. The object has to outlive the test's use of the file, because its
        // destructor removes the directory.
        QTemporaryDir *d = new QTemporaryDir;
        d->setAutoRemove(true);
        dirs_.append(d);
        db_ = mgtest::makeDb(d->path());
        const int sa = riftest::addDeclaration(db_);
        rif_ = riftest::addSheet(db_, sa, QStringLiteral("170504"));
    }
    // Owns the directories made by nuovoDb() until cleanupTestCase() deletes them.
    QList<QTemporaryDir *> dirs_;

private slots:
    void cleanupTestCase() { qDeleteAll(dirs_); }

    // ---- landfill classes ------------------------------------------------------------
    void classeDaiCaselle_data()
    {
        QTest::addColumn<mgClassi>("caselle");
        QTest::addColumn<int>("classe");
        QTest::newRow("none") << mgClassi{false, false, false} << 0;
        QTest::newRow("hazardous") << mgClassi{true, false, false} << 6;
        QTest::newRow("non-hazardous") << mgClassi{false, true, false} << 7;
        QTest::newRow("inert") << mgClassi{false, false, true} << 8;
        QTest::newRow("first ticked wins") << mgClassi{false, true, true} << 7;
        QTest::newRow("all ticked") << mgClassi{true, true, true} << 6;
    }
    // The three ticks become one number: 6, 7 or 8 in the order of the boxes, 0 for none. Only one
    // class can be stored, so with several ticks the first counts: {false, true, true} gives 7 and
    // the third tick is lost.
    void classeDaiCaselle()
    {
        QFETCH(mgClassi, caselle);
        QFETCH(int, classe);
        QCOMPARE(tipoDiscarica(caselle), classe);
    }
    void caselleDallaClasse_data()
    {
        QTest::addColumn<int>("classe");
        QTest::addColumn<mgClassi>("caselle");
        QTest::newRow("0") << 0 << mgClassi{false, false, false};
        QTest::newRow("6") << 6 << mgClassi{true, false, false};
        QTest::newRow("7") << 7 << mgClassi{false, true, false};
        QTest::newRow("8") << 8 << mgClassi{false, false, true};
        QTest::newRow("5 is no class") << 5 << mgClassi{false, false, false};
        QTest::newRow("9 is no class") << 9 << mgClassi{false, false, false};
        QTest::newRow("-1 is no class") << -1 << mgClassi{false, false, false};
    }
    // The way back from the stored number. It undoes tipoDiscarica() only for a single tick: all
    // three become 6, and 6 gives back just the first. A number outside 6 to 8 leaves the boxes
    // empty; 5 and 9 test the two edges of the range.
    void caselleDallaClasse()
    {
        QFETCH(int, classe);
        QFETCH(mgClassi, caselle);
        QCOMPARE(caselleDiscarica(classe), caselle);
    }

    // ---- the check ---------------------------------------------------------------------
    void controllo_data()
    {
        QTest::addColumn<double>("qtaDep");
        QTest::addColumn<mgClassi>("classiDep");
        QTest::addColumn<double>("qta191");
        QTest::addColumn<mgClassi>("classi191");
        QTest::addColumn<double>("giacenza");
        // Names the grid in which controllo() puts 0.5 into the last row.
        QTest::addColumn<int>("posizioneRiga");   // 0 none
        QTest::addColumn<bool>("memorizzato");
        QTest::addColumn<QString>("messaggio");   // "" passes; "\r" shown as "|"
        // Where the error is: 1 and 0 for the landfill fields, 2 and 1 for those of art. 191. Both
        // are -1 when the check passes or the message concerns the module as a whole.
        QTest::addColumn<int>("scheda");
        QTest::addColumn<int>("campo");
        const mgClassi no{false, false, false}, p{true, false, false}, i{false, false, true};
        const QString a = QStringLiteral("Attenzione,|");
        QTest::newRow("landfill 12,5 t without class")
            << 12.5 << no << 0.0 << no << 0.0 << 0 << false
            << a + "è stata inserita una quantità in discarica senza indicare la relativa classificazione." << 1 << 0;
        // The stock of 3 and the recovery row would be enough for a module, but they do not make
        // up for a class ticked without its quantity.
        QTest::newRow("landfill class without quantity")
            << 0.0 << p << 0.0 << no << 3.0 << 1 << false
            << a + "è stata indicata la classificazione della discarica, ma non la quantità depositata." << 1 << 0;
        QTest::newRow("art. 191 quantity without class")
            << 0.0 << no << 4.0 << no << 0.0 << 0 << false
            << a + "è stata inserita una quantità in discarica art. 191 senza indicare la relativa classificazione." << 2 << 1;
        QTest::newRow("art. 191 inert with quantity 0")
            << 0.0 << no << 0.0 << i << 0.0 << 2 << true
            << a + "è stata indicata la classificazione della discarica, ma non la quantità depositata." << 2 << 1;
        // Both pairs are wrong here; only the first one found is reported.
        QTest::newRow("landfill rule before art. 191")
            << 1.0 << no << 1.0 << no << 0.0 << 0 << false
            << a + "è stata inserita una quantità in discarica senza indicare la relativa classificazione." << 1 << 0;
        QTest::newRow("new module with nothing") << 0.0 << no << 0.0 << no << 0.0 << 0 << false
                                                 << a + "inserire almeno una quantità." << -1 << -1;
        // Same values as the row above. The stored flag changes only the message, which for a
        // stored module also offers deleting it.
        QTest::newRow("stored module with nothing")
            << 0.0 << no << 0.0 << no << 0.0 << 0 << true << a + "inserire almeno una quantità o eliminare il modulo." << -1 << -1;
        // The smallest quantity in the table, 0.001, already counts as one. This row and the four
        // after it each have a single kind of quantity, and each kind is enough by itself.
        QTest::newRow("landfill with class") << 0.001 << p << 0.0 << no << 0.0 << 0 << false << "" << -1 << -1;
        QTest::newRow("art. 191 with class") << 0.0 << no << 2.0 << i << 0.0 << 0 << false << "" << -1 << -1;
        QTest::newRow("stock only") << 0.0 << no << 0.0 << no << 3.0 << 0 << false << "" << -1 << -1;
        QTest::newRow("recovery row only") << 0.0 << no << 0.0 << no << 0.0 << 1 << false << "" << -1 << -1;
        QTest::newRow("art. 191 row only") << 0.0 << no << 0.0 << no << 0.0 << 3 << true << "" << -1 << -1;
    }
    void controllo()
    {
        QFETCH(double, qtaDep);
        QFETCH(mgClassi, classiDep);
        QFETCH(double, qta191);
        QFETCH(mgClassi, classi191);
        QFETCH(double, giacenza);
        QFETCH(int, posizioneRiga);
        QFETCH(bool, memorizzato);
        QFETCH(QString, messaggio);
        QFETCH(int, scheda);
        QFETCH(int, campo);
        mgValori v = vuoti();
        v.qtaDep = q(qtaDep);
        v.classiDep = classiDep;
        v.qta191 = q(qta191);
        v.classi191 = classi191;
        v.qtaSmalt = q(giacenza);
        // The last row is used (R13 or D15), so a check that stopped at the first rows of a grid
        // would be found out.
        if (posizioneRiga > 0) v.griglie[posizioneRiga - 1].righe.last().qta = q(0.5);
        const mgEsitoControllo e = controllaMG(v, memorizzato);
        QCOMPARE(e.ok, messaggio.isEmpty());
        QCOMPARE(norm(e.messaggio), messaggio);
        QCOMPARE(e.scheda, scheda);
        QCOMPARE(e.campo, campo);
    }

    // ---- rows into the grids and back ----------------------------------------------------
    void distribuzione()
    {
        QList<Griglia> g = griglie();
        const QList<Operazione> memorizzate{
            {1, Value("R3"), q(1), 2},
            {2, Value("D10"), q(2), 2},
            {3, Value("D10"), q(3), 1},      // the same operation in the art. 191 grid
            {2, Value("R1"), q(9), 2},       // a code its grid does not show: not shown, kept
            {4, Value("D1"), q(9), 2},       // no grid for this position: the same
            {1, Value("r13"), q(4), 1},      // codes compare without regard to case
        };
        // Fills the grids in place and returns the rows it could not put anywhere. The result has
        // to be kept until the save: rows not handed back to daSalvare() are missing from the list
        // to be written.
        const QList<Operazione> nonMostrate = oprows::distribuisci(g, memorizzate);
        const QList<Operazione> tenute{{2, Value("R1"), q(9), 2}, {4, Value("D1"), q(9), 2}};
        QCOMPARE(nonMostrate, tenute);
        QCOMPARE(g[0].righe[2].qta, q(1));
        QCOMPARE(g[0].righe[2].umi, 2);
        // This is R13, filled by the stored "r13".
        QCOMPARE(g[0].righe[3].qta, q(4));
        QCOMPARE(g[1].righe[1].qta, q(2));
        QCOMPARE(g[2].righe[1].qta, q(3));
        QCOMPARE(g[2].righe[1].umi, 1);
        // Nothing else moved.
        QCOMPARE(g[1].righe[0].qta, ::Currency());
        QCOMPARE(g[2].righe[0].qta, ::Currency());
        QCOMPARE(g[0].righe[0].qta, ::Currency());
        // Back: the rows above 0, grid by grid, then the stored rows not shown, kept.
        const QList<Operazione> attese{{1, Value("R3"), q(1), 2}, {1, Value("R13"), q(4), 1},
                                       {2, Value("D10"), q(2), 2}, {3, Value("D10"), q(3), 1}};
        // The order is that of the grids, not of the stored list: R13 was stored last and comes
        // second. The code is written as the grid has it, so "r13" returns as "R13".
        QCOMPARE(oprows::daSalvare(g), attese);
        // The rows not shown follow at the end, unchanged and in the order in which they were
        // stored.
        QCOMPARE(oprows::daSalvare(g, nonMostrate), attese + tenute);
    }
    void rigaSenzaCodice()
    {
        // A list entry without a code is a row like the others: stored with a Null code
        // and shown back in that row.
        QList<Griglia> g{{1, {Riga{"R1", {}, 1}, Riga{QString(), {}, 1}}}};
        g[0].righe[1].qta = q(7);
        const QList<Operazione> s = oprows::daSalvare(g);
        QCOMPARE(s.size(), 1);
        QVERIFY(s[0].codice.isNull());
        // Only the quantities are cleared. The rows and their codes stay, otherwise the next call
        // would find no place for the stored operation.
        oprows::azzera(g);
        QCOMPARE(g[0].righe[1].qta, ::Currency());
        oprows::distribuisci(g, s);
        QCOMPARE(g[0].righe[1].qta, q(7));
        // A Null code matches only the row without a code and does not fall into the first row.
        QCOMPARE(g[0].righe[0].qta, ::Currency());
    }

    // ---- save ------------------------------------------------------------------------------
    void nuovoModuloConRighe()
    {
        nuovoDb();
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        v.qtaDep = q(12.5);
        v.classiDep = {false, true, false};
        v.qtaMod = q(3);
        v.umiMod = 2;
        metti(v.griglie, 1, "R1", 5, 2);
        metti(v.griglie, 2, "D10", 2, 2);
        metti(v.griglie, 3, "D10", 1.25, 1);
        // Id 0 asks for a new module. The parent's key goes into the parent column, the pairs
        // after it into further columns of the same row, and the result carries the new id.
        const mgEsitoSalvataggio e = salvaMG(cn, mgTabelle::rif(), 0, {Value(rif_)}, {{QStringLiteral("Privati"), Value(23)}}, v);
        QVERIFY2(e.scritto, qPrintable(e.errore.message));
        QVERIFY(e.id > 0);
        cn.close();
        // Quantities are stored in ten-thousandths: 12.5 becomes 125000 and 3 becomes 30000. The
        // second tick becomes class 7. The fields left alone are written too, with quantity 0 and
        // their default units; tipoMod 4 comes from the table set.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif WHERE RifID = ? AND tipoMod = 4 AND Privati = 23 "
                                    "AND qtaDep = 125000 AND umiDep = 2 AND discDep = 7 AND qta191 = 0 AND umi191 = 2 "
                                    "AND disc191 = 0 AND qtaMod = 30000 AND umiMod = 2 AND qtaSmalt = 0 AND umiSmalt = 1",
                               {Value(rif_)}),
                 1);
        const QList<Operazione> attese{{1, Value("R1"), q(5), 2}, {2, Value("D10"), q(2), 2}, {3, Value("D10"), q(1.25), 1}};
        QCOMPARE(mgtest::righe(db_, int(e.id)), attese);
    }
    void soloGiacenzaSenzaRighe()
    {
        nuovoDb();
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        v.qtaMod = q(0.003);
        const mgEsitoSalvataggio e = salvaMG(cn, mgTabelle::rif(), 0, {Value(rif_)}, {}, v);
        QVERIFY(e.scritto);
        cn.close();
        // Rows whose quantity is 0 are not written, so the ten empty grid rows leave RecRif empty.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif"), 0);
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif WHERE qtaMod = 30 AND umiDep = 2 AND umi191 = 2 AND discDep = 0"), 1);
    }
    // R1 5 t + D10 2 t re-saved as R1 5 t + R3 1 t: exactly two rows, both recovery; the
    // row that held D10 now holds R3.
    void righeRiscritteInOrdine()
    {
        nuovoDb();
        const int mr = mgtest::addModulo(db_, rif_, 0);
        const int r1 = mgtest::addRiga(db_, mr, 1, Value("R1"), 5, 2);
        const int d10 = mgtest::addRiga(db_, mr, 2, Value("D10"), 2, 2);
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        metti(v.griglie, 1, "R1", 5, 2);
        metti(v.griglie, 1, "R3", 1, 2);
        // The module exists already, so neither parent key nor further columns are needed.
        QVERIFY(salvaMG(cn, mgTabelle::rif(), mr, {}, {}, v).scritto);
        cn.close();
        const QList<Operazione> attese{{1, Value("R1"), q(5), 2}, {1, Value("R3"), q(1), 2}};
        QCOMPARE(mgtest::righe(db_, mr), attese);
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif WHERE mrID = ? AND Posizione = 1", {Value(mr)}), 2);
        // The save goes through the stored rows in order and overwrites them, key included in what
        // is kept: the first takes R1, the second goes from D10 in position 2 to R3 in position 1.
        // Here conta() just returns the selected key.
        QCOMPARE(mgtest::conta(db_, "SELECT rrID FROM RecRif WHERE Codice = 'R1'"), r1);
        QCOMPARE(mgtest::conta(db_, "SELECT rrID FROM RecRif WHERE Codice = 'R3'"), d10);
    }
    void righeAvanzateEliminate()
    {
        nuovoDb();
        const int mr = mgtest::addModulo(db_, rif_, 0);
        // A second module of the same sheet, with an operation of its own, shows that the removal
        // of surplus rows is limited to the module being saved.
        const int altro = mgtest::addModulo(db_, rif_, 0);
        mgtest::addRiga(db_, mr, 1, Value("R1"), 1);
        mgtest::addRiga(db_, mr, 1, Value("R2"), 1);
        mgtest::addRiga(db_, mr, 2, Value("D1"), 1);
        mgtest::addRiga(db_, altro, 2, Value("D1"), 8);
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        // Grid 3 is filled before grid 2, yet the rows come out by position. Three rows are stored
        // and two are needed, so one is left over and has to go.
        metti(v.griglie, 3, "D15", 2);
        metti(v.griglie, 2, "D15", 3);
        QVERIFY(salvaMG(cn, mgTabelle::rif(), mr, {}, {}, v).scritto);
        const QList<Operazione> attese{{2, Value("D15"), q(3), 1}, {3, Value("D15"), q(2), 1}};
        QCOMPARE(mgtest::righe(db_, mr), attese);
        // The other module keeps its row.
        QCOMPARE(mgtest::righe(db_, altro).size(), 1);
        // All quantities 0 and a stock: no row is left.
        v = vuoti();
        // The stock keeps the module from being empty while its grids have nothing to write.
        v.qtaSmalt = q(1);
        QVERIFY(salvaMG(cn, mgTabelle::rif(), mr, {}, {}, v).scritto);
        QVERIFY(mgtest::righe(db_, mr).isEmpty());
    }

    // A failure after the first operation row leaves the stored module as it was: its
    // row and its operation rows; a new module leaves nothing.
    void guastoDopoLaPrimaRiga_data()
    {
        QTest::addColumn<bool>("nuovo");
        QTest::newRow("stored module") << false;
        QTest::newRow("new module") << true;
    }
    void guastoDopoLaPrimaRiga()
    {
        QFETCH(bool, nuovo);
        nuovoDb();
        int mr = 0;
        if (!nuovo) {
            mr = mgtest::addModulo(db_, rif_, 21, 4, 1, 2, 6);
            mgtest::addRiga(db_, mr, 1, Value("R1"), 5, 2);
        }
        // The second row written fails, whatever it is.
        riftest::exec(db_, QStringLiteral("CREATE TABLE conto (n INTEGER)"));
        // Each write to RecRif adds 1 to this counter. The first brings it to 1 and passes, the
        // second brings it to 2 and is aborted.
        riftest::exec(db_, QStringLiteral("INSERT INTO conto VALUES (0)"));
        // Both events are needed because a stored module first overwrites its R1 row and then
        // inserts the others, while a new one only inserts. ABORT undoes just the failing
        // statement and leaves the transaction open, so the module and the first row disappear
        // only if salvaMG() rolls back.
        for (const char *evento : {"INSERT", "UPDATE"})
            riftest::exec(db_, QStringLiteral("CREATE TRIGGER guasto_%1 BEFORE %1 ON RecRif BEGIN "
                                              "UPDATE conto SET n = n + 1; "
                                              "SELECT RAISE(ABORT, 'guasto simulato') WHERE (SELECT n FROM conto) >= 2; END")
                                  .arg(QLatin1String(evento)));
        // Taken before the save, so that the whole row and its operations can be compared
        // afterwards, not just counted.
        const QString primaModulo = mr ? mgtest::rigaModulo(db_, mr) : QString();
        const QList<Operazione> primaRighe = mr ? mgtest::righe(db_, mr) : QList<Operazione>();
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        v.qtaMod = q(9);
        metti(v.griglie, 1, "R2", 1);
        metti(v.griglie, 1, "R3", 1);
        metti(v.griglie, 2, "D1", 1);
        const mgEsitoSalvataggio e = salvaMG(cn, mgTabelle::rif(), mr, {Value(rif_)}, {{QStringLiteral("Privati"), Value(33)}}, v);
        QVERIFY(!e.scritto);
        QVERIFY(e.errore.isError());
        QVERIFY2(e.errore.message.contains(QStringLiteral("guasto simulato")), qPrintable(e.errore.message));
        // The id is the one passed in. For a new module that is 0, not the key of the insert that
        // was undone.
        QCOMPARE(e.id, qint64(mr));
        cn.close();
        if (nuovo) {
            QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModRif"), 0);
            QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif"), 0);
        } else {
            QCOMPARE(mgtest::rigaModulo(db_, mr), primaModulo);
            QCOMPARE(mgtest::righe(db_, mr), primaRighe);
        }
        // The connection is usable again: the next save (the fault gone) writes.
        riftest::exec(db_, QStringLiteral("DROP TRIGGER guasto_INSERT"));
        riftest::exec(db_, QStringLiteral("DROP TRIGGER guasto_UPDATE"));
        QVERIFY(cn.open(db_, false));
        // For the new module mr is still 0, so this save inserts it from the beginning with the
        // same values.
        QVERIFY(salvaMG(cn, mgTabelle::rif(), mr, {Value(rif_)}, {}, v).scritto);
    }
    void moduloScomparso()
    {
        // A module deleted meanwhile is not written again, and nothing is added for it.
        nuovoDb();
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        v.qtaMod = q(1);
        metti(v.griglie, 1, "R1", 1);
        // No module has id 999. An update that finds no row has to be reported as an error; taken
        // for a success, it would go on to add operations that belong to no module.
        const mgEsitoSalvataggio e = salvaMG(cn, mgTabelle::rif(), 999, {}, {}, v);
        QVERIFY(!e.scritto);
        QVERIFY(e.errore.isError());
        cn.close();
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecRif"), 0);
    }

    // ---- the table set ----------------------------------------------------------------------
    void insiemeDiTabelle()
    {
        // Another family's tables: the same body over ModVfu/RecModVfu, parent vfuID and code.
        mgTabelle t = mgTabelle::rif();
        t.tabellaModulo = QStringLiteral("ModVfu");
        t.chiaveModulo = QStringLiteral("mvID");
        // This parent has a key of two columns. Their order here is the order in which the parent
        // values must be given to parametriModuli() and salvaMG().
        t.colonneGenitore = {QStringLiteral("vfuID"), QStringLiteral("rifCod")};
        t.righe = {QStringLiteral("RecModVfu"), QStringLiteral("rmvID"), QStringLiteral("mvID")};
        QCOMPARE(t.sqlModuli({}, QStringLiteral("ORDER BY mvID")),
                 QStringLiteral("SELECT mvID, vfuID, rifCod, tipoMod, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, "
                                "discDep, qta191, umi191, disc191 FROM ModVfu WHERE (vfuID = ? AND rifCod = ? AND tipoMod = ?) "
                                "ORDER BY mvID"));
        // The parameters follow the question marks of the condition above: first the parent
        // values, then the module type 4, which the table set adds itself.
        QCOMPARE(t.parametriModuli({Value(5), Value("160104")}), (Params{Value(5), Value("160104"), Value(4)}));
        nuovoDb();
        const int sa = int(riftest::scalar(db_, QStringLiteral("SELECT saID FROM SezAnag")).toLong());
        // The parent row must exist before the module, whose vfuID takes this key.
        const int vfu = int(riftest::insert(db_, QStringLiteral("INSERT INTO SezVfu (saID) VALUES (?)"), {Value(sa)}));
        Connection cn;
        QVERIFY(cn.open(db_, false));
        mgValori v = vuoti();
        metti(v.griglie, 2, "D15", 2);
        const mgEsitoSalvataggio e = salvaMG(cn, t, 0, {Value(vfu), Value("160104")}, {}, v);
        QVERIFY2(e.scritto, qPrintable(e.errore.message));
        cn.close();
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM ModVfu WHERE vfuID = ? AND rifCod = '160104' AND tipoMod = 4", {Value(vfu)}), 1);
        // The operation is linked to the module through the id returned by the save, here in mvID
        // instead of mrID.
        QCOMPARE(mgtest::conta(db_, "SELECT COUNT(*) FROM RecModVfu WHERE mvID = ? AND Posizione = 2 AND Codice = 'D15'", {Value(e.id)}), 1);
    }
};

QTEST_MAIN(TestMgRecords)
#include "tst_mgrecords.moc"
