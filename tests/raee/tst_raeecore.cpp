// The window-free part of the RAEE sheets: grids from the code lists, stored rows,
// the save plan and the save and delete transactions, on the fixture database.
#include <QtTest>
#include <QTemporaryDir>
#include "raeeCore.h"
#include "raeeTest.h"
#include "sqldb.h"

using namespace raee;

namespace {
// Builds the grids of one sheet kind from the code list that its codType selects, before any
// stored row is placed. A failed read ends the whole run through qFatal, because QVERIFY returns
// without a value and can't be used in a function that returns one.
Griglie griglieDi(Connection &cn, const Tipo &t)
{
    QList<VoceCodici> voci;
    if (!leggiCodici(cn, t.codType, voci)) qFatal("codici");
    return costruisci(t, voci);
}
// Puts the grid first in the argument order. The result counts from 1 and 0 means not found, so
// callers index with the result minus 1.
int rigaCodice(const Griglia &g, const QString &cod, int sez) { return cercaRiga(g, sez, cod); }
// Runs a query that yields one number. Besides COUNT(*), it also serves to read a single integer
// column, as with srTipo in salvataggio().
int conta(Connection &cn, const QString &sql, const Params &p = {}) { return int(cn.scalar(sql, p).toLong()); }
} // namespace

// Each test slot starts from a new database with one declaration, builds grids through
// griglieDi(), and then checks both the grids in memory and the tables behind them. Fixture rows
// are written by the raeetest helpers, which take the file path, while the code under test works
// on cn.
class tst_raeecore : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Database file of the current test, handed to the raeetest helpers, which don't use cn.
    QString path;
    // Declaration that the sheets of the current test belong to; init() sets it again for every
    // test.
    int sa = 0;
    Connection cn;

private slots:
    void init()
    {
        // The temporary directory lasts as long as the test object, so the database left by the
        // previous test has to go before a new one is made.
        QFile::remove(dir.filePath(QStringLiteral("Qub2026.db")));
        cn.close();
        path = raeetest::makeDb(dir.path());
        sa = raeetest::addDeclaration(path);
        QVERIFY(cn.open(path, false));
    }
    void cleanup() { cn.close(); }

    void tipi()
    {
        const Tipo *tra = tipo(1);
        const Tipo *cr = tipoDelForm(10);
        QVERIFY(tra && cr);
        QCOMPARE(tra->codType, 21);
        QCOMPARE(cr->codType, 22);
        QCOMPARE(tra->titolo, QStringLiteral("Scheda TRA-RAEE - Trattamento"));
        QCOMPARE(cr->titolo, QStringLiteral("Scheda CR-RAEE - Centri di raccolta"));
        QCOMPARE(tra->campi.size(), 13);
        QCOMPARE(cr->campi.size(), 5);
        QCOMPARE(tra->bottoneMG(), 6);
        QCOMPARE(cr->bottoneMG(), 5);
        QCOMPARE(cr->moduli[3], moduloRT);
    }

    // Qt Test pairs this table with generi() by name and runs that slot once per row. The enum
    // travels as int, so it needs no metatype registration.
    void generi_data()
    {
        QTest::addColumn<int>("rowID");
        QTest::addColumn<int>("genere");
        QTest::newRow("titolo") << 0 << int(Genere::Titolo);
        QTest::newRow("codice") << 101 << int(Genere::Codice);
        QTest::newRow("codice 131") << 131 << int(Genere::Codice);
        QTest::newRow("utente") << 190 << int(Genere::Utente);
        QTest::newRow("segnaposto") << 299 << int(Genere::Segnaposto);
    }
    void generi()
    {
        QFETCH(int, rowID);
        QFETCH(int, genere);
        // The raee:: qualifier is needed because QFETCH has just declared a local variable called
        // genere, which hides the function.
        QCOMPARE(int(raee::genere(rowID)), genere);
    }

    // 299 stays in the first grid, 300 goes to the second; sub-titles are titles.
    void costruzioneTRA()
    {
        const Griglie gr = griglieDi(cn, *tipo(1));
        QCOMPARE(gr.g[0].last().rowID, 299);
        QCOMPARE(gr.g[0].last().codice, griglia::testoNuovo);
        QCOMPARE(gr.g[1].first().rowID, 0);
        QCOMPARE(gr.g[1].first().descrizione, QString::fromUtf8("Rifiuto prodotto nell'unità locale"));
        QCOMPARE(gr.g[1].size(), 4);
        // Position counted from 1: one title (100), four codes (101 to 104), then the sub-title
        // 110, which makes 1 + 4 + 1 = 6 and index 5 in the list.
        const int sotto = 6;   // 100, 101-104, 110
        QVERIFY(gr.g[0].at(sotto - 1).titolo);
        QCOMPARE(gr.g[0].at(sotto - 1).descrizione, QStringLiteral("Altri RAEE domestici"));
        // the same code in two sections
        QVERIFY(rigaCodice(gr.g[0], QStringLiteral("160214"), 1) > 0);
        // A lookup is tied to its section: the same code gives a different row for section 2,
        // further down the same grid.
        QVERIFY(rigaCodice(gr.g[0], QStringLiteral("160214"), 2) > rigaCodice(gr.g[0], QStringLiteral("160214"), 1));
        QCOMPARE(rigaCodice(gr.g[0], QStringLiteral("160215"), 3), 0);
    }

    void costruzioneCR()
    {
        const Griglie gr = griglieDi(cn, *tipo(2));
        QVERIFY(gr.g[1].isEmpty());
        QVERIFY(gr.g[0].first().centrato);
        // the sub-title at 120 is not centred
        bool trovato = false;
        // The sub-title is looked for by its text. The flag makes the test fail if no row matches,
        // since the checks inside the loop would then never run.
        for (const Riga &r : gr.g[0])
            if (r.descrizione == QStringLiteral("Altri")) {
                trovato = true;
                QVERIFY(r.titolo && !r.centrato);
            }
        QVERIFY(trovato);
    }

    // A stored code missing from its section's list stands above that section's "[nuovo]";
    // one of a section without placeholder is not shown; one missing from Rifiuti is.
    void distribuzione()
    {
        const Tipo &t = *tipo(1);
        Griglie gr = griglieDi(cn, t);
        // The fields run: stored row id, section, code, quantity, unit, description. The ids 1 to
        // 5 let the checks below tell which record reached which row.
        QList<RigaRec> rec{
            {1, 1, "200121", ::Currency::fromInt(3), 2, "tubi"},
            {2, 1, "170405", ::Currency::fromInt(4), 1, "ferro e acciaio"},
            {3, 2, "999998", ::Currency::fromInt(5), 1, ""},
            {4, 3, "160215", ::Currency::fromInt(6), 1, "pericolosi"},
            {5, 4, "170405", ::Currency::fromInt(7), 1, "ferro"},
        };
        distribuisci(t, gr, rec);
        // 200121 is in the section's list, so the record fills the existing code row with its
        // quantity, unit and id.
        int r = cercaRiga(gr.g[0], 1, QStringLiteral("200121"));
        QCOMPARE(gr.g[0][r - 1].qta, ::Currency::fromInt(3));
        QCOMPARE(gr.g[0][r - 1].umi, 2);
        QCOMPARE(gr.g[0][r - 1].rsrID, qint64(1));
        r = cercaRiga(gr.g[0], 1, QStringLiteral("170405"));
        QCOMPARE(gr.g[0][r - 1].rowID, 190);
        // As r counts from 1, index r is the row after the one found: the inserted 190 stands
        // directly above the placeholder 199.
        QCOMPARE(gr.g[0][r].rowID, 199);
        r = cercaRiga(gr.g[0], 2, QStringLiteral("999998"));
        QVERIFY(r > 0);
        QCOMPARE(gr.g[0][r - 1].descrizione, QString());
        QCOMPARE(gr.g[0][r].rowID, 299);
        QVERIFY(cercaRiga(gr.g[1], 3, QStringLiteral("160215")) > 0);
        // Section 4 has no placeholder, so its record must be absent from both grids.
        QCOMPARE(cercaRiga(gr.g[1], 4, QStringLiteral("170405")), 0);
        QCOMPARE(cercaRiga(gr.g[0], 4, QStringLiteral("170405")), 0);
    }

    void categorie()
    {
        QList<SchedaCategoria> s;
        QVERIFY(leggiSchede(cn, sa, 1, s));
        // With no sheet stored yet, the starting category falls back to 21.
        QCOMPARE(categoriaIniziale(s), 21);
        raeetest::addScheda(path, sa, 1, 23);
        raeetest::addScheda(path, sa, 1, 14);
        raeetest::addScheda(path, sa, 1, 99);   // outside the seven categories
        raeetest::addScheda(path, sa, 2, 21);   // the other kind
        QVERIFY(leggiSchede(cn, sa, 1, s));
        // Of the four sheets added, 99 and the one of kind 2 are left out, which leaves 23 and 14.
        QCOMPARE(s.size(), 2);
        // 14 is chosen although 23 was stored before it, so insertion order doesn't decide.
        QCOMPARE(categoriaIniziale(s), 14);
    }

    // Save: a user row at 0 is stored with 0, a code row at 0 is not; unchanged rows are
    // not rewritten; a code row set to 0 loses its row and keeps its modules.
    void salvataggio()
    {
        const Tipo &t = *tipo(1);
        Griglie gr = griglieDi(cn, t);
        // This position stays good after the insertion below, because the user row goes in further
        // down, under the section's code rows.
        const int p = cercaRiga(gr.g[0], 1, QStringLiteral("200121"));
        gr.g[0][p - 1].qta = ::Currency::fromInt(12);
        const int u = inserisciRiga(gr.g[0], 1);
        gr.g[0][u - 1].codice = QStringLiteral("170405");
        Salvataggio s;
        s.saID = sa;
        s.srRAEE = 21;
        // The last column doesn't exist in the table. The save must still succeed and store the
        // other two.
        s.colonne = {{"srQta", Value(::Currency::fromDouble(1.5))}, {"srUmi", Value(2)}, {"nonEsiste", Value(1)}};
        // An id of 0 asks for a new sheet; salva() puts the new srID into this variable.
        qint64 id = 0;
        QVERIFY(salva(cn, t, id, s, gr));
        QVERIFY(id > 0);
        // Two rows: 200121 with 12 and the user row with 0. The other code rows, all at 0, leave
        // nothing in the table.
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee WHERE srID = ?", {Value(id)}), 2);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee WHERE srID = ? AND rifCod = '170405' AND qta = 0 AND Posizione = 1", {Value(id)}), 1);
        QCOMPARE(cn.scalar("SELECT srQta FROM SezRaee WHERE srID = ?", {Value(id)}).toCurrency(), ::Currency::fromDouble(1.5));
        QCOMPARE(conta(cn, "SELECT srTipo FROM SezRaee WHERE srID = ?", {Value(id)}), 1);
        // The new row ids are written back into the grid, so the same grid can be saved again
        // below.
        QVERIFY(gr.g[0][p - 1].rsrID > 0);
        QVERIFY(gr.g[0][u - 1].rsrID > 0);

        // Unchanged rows are not rewritten.
        QVERIFY(cn.exec("CREATE TEMP TABLE scritture (n INTEGER)"));
        // SQLite fires this once per updated row, even when the new values equal the old ones, so
        // an empty table proves that no UPDATE touched RecRaee. Being TEMP, table and trigger
        // vanish when cleanup() closes the connection.
        QVERIFY(cn.exec("CREATE TEMP TRIGGER conta AFTER UPDATE ON RecRaee BEGIN INSERT INTO scritture VALUES (1); END"));
        QVERIFY(salva(cn, t, id, s, gr));
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM scritture"), 0);

        // A code row at 0 loses its stored row, not its modules.
        raeetest::addModulo(path, id, QStringLiteral("200121"));
        gr.g[0][p - 1].qta = ::Currency();
        QStringList moduli;
        QVERIFY(salva(cn, t, id, s, gr, &moduli));
        // 200121 still stands on the sheet as a code row, so its module is not reported as
        // removed.
        QVERIFY(moduli.isEmpty());
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee WHERE srID = ? AND rifCod = '200121'", {Value(id)}), 0);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM ModRaee WHERE srID = ? AND rifCod = '200121'", {Value(id)}), 1);
        // The id goes back to 0 with the deleted row, so the grid no longer points at a record
        // that is gone.
        QCOMPARE(gr.g[0][p - 1].rsrID, qint64(0));
    }

    // A removed code loses its modules only when it stands on no row of the sheet.
    void moduliDeiRimossi()
    {
        const Tipo &t = *tipo(1);
        const qint64 id = raeetest::addScheda(path, sa, 1, 21);
        raeetest::addRiga(path, id, 1, QStringLiteral("170405"), 1);   // user row, section 1
        raeetest::addRiga(path, id, 2, QStringLiteral("170405"), 2);   // user row, section 2
        raeetest::addRiga(path, id, 1, QStringLiteral("150101"), 3);   // user row, section 1
        raeetest::addRiga(path, id, 3, QStringLiteral("160216"), 3);   // user row, section 3 (code row in 2)
        raeetest::addModulo(path, id, QStringLiteral("170405"));
        raeetest::addModulo(path, id, QStringLiteral("150101"));
        raeetest::addModulo(path, id, QStringLiteral("160216"));
        raeetest::addModulo(path, id, QStringLiteral("200136"));      // never listed: stays
        Griglie gr = griglieDi(cn, t);
        QList<RigaRec> rec;
        QVERIFY(leggiRecRaee(cn, id, rec));
        distribuisci(t, gr, rec);
        // the user removes 170405 of section 1, 150101 and 160216 of section 3
        gr.g[0].removeAt(cercaRiga(gr.g[0], 1, QStringLiteral("170405")) - 1);
        // Each position is looked up just before its removal, because the previous removal shifts
        // the rows below it.
        gr.g[0].removeAt(cercaRiga(gr.g[0], 1, QStringLiteral("150101")) - 1);
        gr.g[1].removeAt(cercaRiga(gr.g[1], 3, QStringLiteral("160216")) - 1);
        Salvataggio s;
        s.saID = sa;
        s.srRAEE = 21;
        // salva() takes the id by reference and may change it, so it gets a copy and the checks
        // keep the constant.
        qint64 sid = id;
        QStringList moduli;
        QVERIFY(salva(cn, t, sid, s, gr, &moduli));
        // 170405 remains in section 2 and 160216 is a code row there, so 150101 is the one removed
        // code left without a row.
        QCOMPARE(moduli, QStringList{QStringLiteral("150101")});
        // Four modules less the one of 150101. The module of 200136 stays because its code was not
        // among the removed rows.
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM ModRaee WHERE srID = ?", {Value(id)}), 3);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM ModRaee WHERE rifCod = '150101'"), 0);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecModRaee"), 3);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee WHERE srID = ?", {Value(id)}), 1);
    }

    // A stored row whose section has no placeholder (not shown) is left alone at save.
    void righeNascoste()
    {
        const Tipo &t = *tipo(2);
        const qint64 id = raeetest::addScheda(path, sa, 2, 21);
        raeetest::addRiga(path, id, 5, QStringLiteral("170405"), 1);
        raeetest::addModulo(path, id, QStringLiteral("170405"));
        Griglie gr = griglieDi(cn, t);
        QList<RigaRec> rec;
        QVERIFY(leggiRecRaee(cn, id, rec));
        // The section 5 record finds no place in the grids, so the save below must not take its
        // absence for a removal by the user.
        distribuisci(t, gr, rec);
        Salvataggio s;
        s.saID = sa;
        s.srRAEE = 21;
        qint64 sid = id;
        QVERIFY(salva(cn, t, sid, s, gr));
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee WHERE srID = ?", {Value(id)}), 1);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM ModRaee WHERE srID = ?", {Value(id)}), 1);
    }

    // A failing save writes nothing and changes nothing.
    void fallimento()
    {
        const Tipo &t = *tipo(1);
        Griglie gr = griglieDi(cn, t);
        const int u = inserisciRiga(gr.g[0], 1);
        gr.g[0][u - 1].codice = QStringLiteral("170405");
        const int p = cercaRiga(gr.g[0], 1, QStringLiteral("200121"));
        gr.g[0][p - 1].qta = ::Currency::fromInt(1);
        // Makes the insertion of the user row fail inside the save. ABORT undoes just the failing
        // statement, so the empty SezRaee checked below depends on salva() rolling back its whole
        // transaction.
        QVERIFY(cn.exec("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON RecRaee WHEN NEW.rifCod = '170405' "
                        "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
        // Copy taken before the save, to show that the failed attempt left no row id in the grid.
        const Griglie prima = gr;
        Salvataggio s;
        s.saID = sa;
        s.srRAEE = 21;
        qint64 id = 0;
        DbError e;
        QVERIFY(!salva(cn, t, id, s, gr, nullptr, &e));
        QVERIFY(e.isError());
        // The id must still be 0, or a retry would address a sheet that was never stored.
        QCOMPARE(id, qint64(0));
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRaee"), 0);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee"), 0);
        QCOMPARE(gr.g[0][p - 1].rsrID, prima.g[0][p - 1].rsrID);
        // a category outside the seven is never written
        s.srRAEE = 99;
        QVERIFY(!salva(cn, t, id, s, gr));
    }

    void eliminazione()
    {
        const qint64 id = raeetest::addScheda(path, sa, 1, 21);
        raeetest::addRiga(path, id, 1, QStringLiteral("200121"), 1);
        raeetest::addModulo(path, id, QStringLiteral("200121"));
        // One call has to clear the sheet, its rows, its modules and the modules' own rows. The
        // counts need no filter, since this is the one sheet in the new database.
        QVERIFY(elimina(cn, id));
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM SezRaee"), 0);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecRaee"), 0);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM ModRaee"), 0);
        QCOMPARE(conta(cn, "SELECT COUNT(*) FROM RecModRaee"), 0);
    }
};

// Generates main(), which runs the private slots. The moc include must follow because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(tst_raeecore)
#include "tst_raeecore.moc"
