// Lookups on the reference tables: existence tests, waste-code filter, competent
// chamber of commerce, successor of a municipality, counts, MAT sheet, combo fillers.
#include <QtTest>
#include <QComboBox>
#include "lookups.h"
#include "modFunz.h"
#include "msgservice.h"
#include "env.h"
#include "pauseSqlite.h"
#include <sqlite3.h>

Q_DECLARE_METATYPE(Value)

class TestLookups : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    // Adds a declaration and returns its key. The callers share one fiscal code, so rows are told
    // apart by this key alone; it must be read before another insert on the same connection
    // replaces it.
    int nuovaDichiarazione()
    {
        db->qubCnn.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('RSSMRA85T10A562S', 'ROSSI')");
        return int(db->qubCnn.lastInsertRowId());
    }
private slots:
    // One database for the class: the tests only add rows of their own.
    void initTestCase()
    {
        // The lookups take no connection: they work on the global db that TestEnv publishes, so it
        // has to live until cleanupTestCase.
        env = std::make_unique<TestEnv>();
        QVERIFY(env->ok);
    }
    void cleanupTestCase() { env.reset(); }
    // The filter is a global that outlives a test. QtTest calls init and cleanup around each data
    // row too, so no row inherits the filter of the one before.
    void init() { filtroRifiuto = 0; }
    void cleanup() { filtroRifiuto = 0; }

    void esiste()
    {
        QVERIFY(esisteAttivita("381100"));
        QVERIFY(!esisteAttivita("999999"));
        QVERIFY(esisteRegCE("B1010"));
        QVERIFY(!esisteRegCE("B1011"));
        // Both outcomes, found and not found, have run by now, and neither may leave the shared
        // recordset open.
        QVERIFY(!db->listRs.isOpen());
    }

    // Codes with an apostrophe, a quote or a percent sign are found as typed and
    // never match anything else.
    void esisteWithQuotes()
    {
        // The code is bound as a parameter, so the row holds its apostrophe and percent sign
        // exactly as written.
        QVERIFY(db->qubCnn.exec("INSERT INTO CodRegCE (crcCod, crcDesc) VALUES (?, 'x')", {Value("A'1%")}));
        QVERIFY(db->qubCnn.exec("INSERT INTO Attivita (attCod, attDesc) VALUES (?, 'x')", {Value("9\"'%")}));
        QVERIFY(esisteRegCE("A'1%"));
        // The stored code without its last character: the comparison must be of the whole code,
        // not of a beginning.
        QVERIFY(!esisteRegCE("A'1"));
        // Pasted between quotes into the SQL, this text would close the literal and add a
        // condition true for each row; it has to be compared as plain text.
        QVERIFY(!esisteRegCE("' OR '1'='1"));
        QVERIFY(esisteAttivita("9\"'%"));
        // As a LIKE pattern a lone percent sign would match each activity; as a code it matches
        // none.
        QVERIFY(!esisteAttivita("%"));
        QVERIFY(!esisteAttivita("') OR ('1'='1"));
    }

    void rifiutoSelezionabile_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ok");
        // With filter 0 a code ending in 00 is refused, which covers 150100 and 150000. The rule
        // looks at the ending, not the length: "00" is refused, while "0" is too short to end that
        // way.
        QTest::newRow("0 sub-chapter") << 0 << "150100" << false;
        QTest::newRow("0 chapter") << 0 << "150000" << false;
        QTest::newRow("0 code") << 0 << "150101" << true;
        QTest::newRow("0 short 00") << 0 << "00" << false;
        QTest::newRow("0 single 0") << 0 << "0" << true;
        QTest::newRow("-1 like 0") << -1 << "150100" << false;
        QTest::newRow("1 sub-chapter") << 1 << "150100" << true;
        // With filter 2 it takes four final zeros to be refused: 150100 ends in 0100 and passes,
        // 150000 ends in 0000 and does not. Likewise "0000" is refused and "000" passes.
        QTest::newRow("2 sub-chapter") << 2 << "150100" << true;
        QTest::newRow("2 chapter") << 2 << "150000" << false;
        QTest::newRow("2 short 0000") << 2 << "0000" << false;
        QTest::newRow("2 short 000") << 2 << "000" << true;
        // Filter 4 accepts even the chapter that filter 2 refuses.
        QTest::newRow("4 chapter") << 4 << "150000" << true;
        QTest::newRow("4 sub-chapter") << 4 << "150100" << true;
    }
    void rifiutoSelezionabile()
    {
        QFETCH(int, filter);
        QFETCH(QString, code);
        QFETCH(bool, ok);
        filtroRifiuto = filter;
        {
            // Kept in an inner block so that this recorder is gone before the second one, for the
            // silent call, is created.
            ScriptedMessages sm;
            // The leading :: reaches the free function; without it the name would resolve to this
            // slot, which takes no arguments. The same holds for comuneConvertito and matCompilata
            // below.
            QCOMPARE(::rifiutoSelezionabile(code, false), ok);
            if (ok) {
                QCOMPARE(sm.boxes().size(), 0);
            } else {
                QCOMPARE(sm.boxes().size(), 1);
                QCOMPARE(sm.boxes()[0].text, QStringLiteral("Attenzione, codice rifiuto non selezionabile: ") + code);
                QCOMPARE(sm.boxes()[0].style, vbInformation);
                QCOMPARE(sm.boxes()[0].title, qub->Caption());
            }
        }
        ScriptedMessages silent;
        // The second argument only silences the box: the result must be the same as in the call
        // above.
        QCOMPARE(::rifiutoSelezionabile(code, true), ok);
        QCOMPARE(silent.boxes().size(), 0);
    }

    void cciaa_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("compSigla");
        QTest::addColumn<QString>("compNome");
        QTest::addColumn<QString>("note");    // exact text; "" = no box
        // For an unknown abbreviation the result is 0 and both output strings keep what the caller
        // had in them, here "old".
        QTest::newRow("unknown") << "ZZ" << 0 << "old" << "old"
                                 << "Attenzione, sigla provincia digitata errata!";
        // An apostrophe must end as an ordinary unknown abbreviation, not as a failed query.
        QTest::newRow("apostrophe") << "Z'" << 0 << "old" << "old"
                                    << "Attenzione, sigla provincia digitata errata!";
        QTest::newRow("own chamber") << "RM" << 58 << "RM" << "ROMA" << "";
        // Lower case finds the same chamber, 72, but the box stops after the first sentence; the
        // exceptions are added only for the abbreviation in capitals, as the next row shows.
        QTest::newRow("lower case: no exception note") << "bt" << 72 << "BA" << "BARI"
            << QStringLiteral("Attenzione, la CCIAA di competenza per BARLETTA-ANDRIA-TRANI è: BARI.");
        QTest::newRow("BT") << "BT" << 72 << "BA" << "BARI"
            << QStringLiteral("Attenzione, la CCIAA di competenza per BARLETTA-ANDRIA-TRANI è: BARI.\r"
                              "(ad eccezione di Margherita di Savoia, San Ferdinando di Puglia e Trinitapoli\r"
                              "per i quali la CCIAA di competenza è FOGGIA)");
        QTest::newRow("OT") << "OT" << 90 << "SS" << "SASSARI"
            << QStringLiteral("Attenzione, la CCIAA di competenza per GALLURA NORD-EST SARDEGNA è: SASSARI.\r"
                              "ad eccezione dei comuni di BUDONI e SAN TEODORO per i quali la CCIAA di competenza è NUORO.");
        // A box does not imply another chamber: OR keeps its own, 95, and the note only names the
        // municipalities that belong elsewhere.
        QTest::newRow("OR") << "OR" << 95 << "OR" << "ORISTANO"
            << QStringLiteral("Attenzione, la CCIAA di competenza per i comuni di BOSA, FLUSSIO, LACONI, MAGOMADAS, MODOLO, "
                              "MONTRESTA, SAGAMA, SUNI, TINNURA è NUORO.");
        // The texts are compared without normalizing line breaks, so the \r\n here, the lone \r of
        // the rows above and the blanks before each break are all part of what is expected.
        QTest::newRow("CA") << "CA" << 92 << "CA" << "CAGLIARI"
            << QStringLiteral("Attenzione, la CCIAA di competenza per i comuni di \r\n"
                              "ESCALAPLANO, ESCOLCA, ESTERZILI, GENONI, GERGEI, ISILI, \r\n"
                              "NURAGUS, NURALLAO, NURRI, ORROLI, SADALI, \r\n"
                              "SERRI, VILLANOVA TULO \r\n"
                              "è NUORO.");
    }
    void cciaa()
    {
        QFETCH(QString, sigla);
        QFETCH(int, result);
        QFETCH(QString, compSigla);
        QFETCH(QString, compNome);
        QFETCH(QString, note);
        ScriptedMessages sm;
        // Both start with a marker, so that an output left alone can be told from one that was
        // written.
        QString s = QStringLiteral("old"), n = QStringLiteral("old");
        QCOMPARE(cciaaDaSigla(Value(sigla), s, n), result);
        QCOMPARE(s, compSigla);
        QCOMPARE(n, compNome);
        if (note.isEmpty()) {
            QCOMPARE(sm.boxes().size(), 0);
        } else {
            QCOMPARE(sm.boxes().size(), 1);
            QCOMPARE(sm.boxes()[0].text, note);
            QCOMPARE(sm.boxes()[0].style, vbInformation);
        }
        QVERIFY(!db->listRs.isOpen());
    }

    // Another program writing the database while the abbreviation is looked up: the box
    // says the file is in use (Riprova, Annulla), never that the abbreviation is wrong;
    // "Riprova" once it has let go finds the chamber, "Annulla" gives 0 and nothing more.
    void cciaaArchivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("result");
        QTest::newRow("Riprova") << int(vbRetry) << 15;
        QTest::newRow("Annulla") << int(vbCancel) << 0;
    }
    void cciaaArchivioInUso()
    {
        QFETCH(int, risposta);
        QFETCH(int, result);
        ScriptedMessages sm;
        // A second, raw SQLite connection to the same file plays the other program; a lock taken
        // on the program's own connection would not block it.
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(db->qubCnn.path()).constData(), &altro), SQLITE_OK);
        // EXCLUSIVE takes the lock at once rather than at the first write, so the lookup already
        // meets a busy file when it reads.
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Runs when the box is shown and lets the lock go before giving the answer, so Riprova
        // finds the file free. It does so for Annulla too, which shows that the 0 there comes from
        // the answer and not from a lasting lock. Clearing altro keeps a second call from closing
        // the handle twice.
        MsgService::setAnswerHook([&](const MsgRecord &) {
            if (!altro) return 0;
            sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(altro);
            altro = nullptr;
            return risposta;
        });
        QString s, n;
        // Neither row expects -1, so a value left over from here cannot pass as a result.
        int trovata = -1;
        {
            // The program's own wait, its pauses not slept: the lock found taken at once.
            PauseSqlite pause(PauseSqlite::Saltate);
            trovata = cciaaDaSigla(Value("MI"), s, n);
            // The total is the same for both answers: the 3000 ms are used up before the box, and
            // the second attempt after Riprova adds no pause.
            QCOMPARE(pause.millisecondi(), qint64(3000));
        }
        QCOMPARE(trovata, result);
        // One box in all: no wrong-abbreviation message follows Annulla, and Riprova succeeds
        // without asking again.
        QCOMPARE(sm.boxes().size(), 1);
        QVERIFY2(sm.boxes()[0].text.contains("è in uso da un altro programma"), qPrintable(sm.boxes()[0].text));
        QCOMPARE(sm.boxes()[0].buttons, vbRetryCancel);
        QVERIFY(!db->listRs.isOpen());
        // Null only if the hook ran, so the lock was released and the handle closed.
        QVERIFY(!altro);
    }

    void comuneConvertito_data()
    {
        QTest::addColumn<Value>("prv");
        QTest::addColumn<Value>("com");
        QTest::addColumn<Value>("cap");
        QTest::addColumn<Value>("rPrv");
        QTest::addColumn<Value>("rCom");
        QTest::addColumn<Value>("rCap");
        QTest::newRow("listed") << Value(90) << Value(1) << Value("07000") << Value(113) << Value(1) << Value("07020");
        QTest::newRow("listed, no postcode") << Value(18) << Value(82) << Value() << Value(18) << Value(94) << Value("27040");
        // An unlisted place keeps its inputs as they came, the text "58" and the double 91.0,
        // where the rows for comChanged::find expect plain numbers.
        QTest::newRow("not listed: inputs as they are") << Value("58") << Value(91.0) << Value("00199")
                                                        << Value("58") << Value(91.0) << Value("00199");
        QTest::newRow("text digits compared as numbers") << Value("90") << Value("1") << Value() << Value(113) << Value(1) << Value("07020");
        // A Null key gives 0, 0 and Null instead of the inputs, and the postcode passed in is
        // lost, as in comChanged::find.
        QTest::newRow("null municipality") << Value(90) << Value() << Value("07020") << Value(0) << Value(0) << Value();
        QTest::newRow("null province") << Value() << Value(1) << Value("07020") << Value(0) << Value(0) << Value();
    }
    void comuneConvertito()
    {
        QFETCH(Value, prv);
        QFETCH(Value, com);
        QFETCH(Value, cap);
        QFETCH(Value, rPrv);
        QFETCH(Value, rCom);
        QFETCH(Value, rCap);
        const auto r = ::comuneConvertito(prv, com, cap);
        QCOMPARE(r[0], rPrv);
        QCOMPARE(r[1], rCom);
        QCOMPARE(r[2], rCap);
    }

    void counts()
    {
        const int a = nuovaDichiarazione();
        // The second declaration shows that the counts go by saID: its single authorization must
        // not be added to the two of the first.
        const int b = nuovaDichiarazione();
        QCOMPARE(contaAut(a), 0);
        QCOMPARE(contaRic(a), 0);
        QVERIFY(db->qubCnn.exec("INSERT INTO SaAut (saID) VALUES (?)", {Value(a)}));
        QVERIFY(db->qubCnn.exec("INSERT INTO SaAut (saID) VALUES (?)", {Value(a)}));
        QVERIFY(db->qubCnn.exec("INSERT INTO SaAut (saID) VALUES (?)", {Value(b)}));
        QVERIFY(db->qubCnn.exec("INSERT INTO SezRic (saID) VALUES (?)", {Value(a)}));
        QCOMPARE(contaAut(a), 2);
        QCOMPARE(contaAut(b), 1);
        QCOMPARE(contaRic(a), 1);
        QCOMPARE(contaRic(b), 0);
        // A key without rows counts as 0, not as an error.
        QCOMPARE(contaAut(9999), 0);
    }

    void matCompilata()
    {
        const int id = nuovaDichiarazione();
        // Opens a new recordset at each call, so each check sees the row as the latest UPDATE left
        // it.
        auto leggi = [&] {
            Recordset rs;
            rs.open(db->qubCnn, "SELECT * FROM SezAnag WHERE saID = ?", {Value(id)});
            return ::matCompilata(rs);
        };
        QVERIFY(!leggi());                                   // defaults 0
        QStringList nulls;
        // The number is padded to two digits, so 7 gives "msQta07 = NULL"; the loop covers the
        // columns 01 to 24.
        for (int n = 1; n <= 24; ++n) nulls << QStringLiteral("msQta%1 = NULL").arg(n, 2, 10, QLatin1Char('0'));
        QVERIFY(db->qubCnn.exec("UPDATE SezAnag SET " + nulls.join(", ")));
        QVERIFY(!leggi());                                   // all Null
        // Raw -10 is -0,001. The other 23 columns are still Null, so the outcome hangs on this one
        // alone.
        QVERIFY(db->qubCnn.exec("UPDATE SezAnag SET msQta24 = ?", {Value(Currency::fromRaw(-10))}));
        QVERIFY(!leggi());                                   // negative is not above 0
        // The smallest positive amount in the last column: it fails if the scan stops early or the
        // quantity is rounded to a whole number.
        QVERIFY(db->qubCnn.exec("UPDATE SezAnag SET msQta24 = ?", {Value(Currency::fromRaw(1))}));
        QVERIFY(leggi());                                    // 0,0001 in the last column
    }

    void trattamenti()
    {
        QComboBox cb;
        // An entry already there must survive, since the filler appends to the list and does not
        // clear it.
        cb.addItem("già presente");
        riempiTrattamenti(&cb);
        QStringList items;
        for (int i = 0; i < cb.count(); ++i) items << cb.itemText(i);
        QCOMPARE(items, QStringList({"già presente", "Nessun trattamento", "Trattamento A", "Trattamento B"}));
    }

    void catRaeeCombo()
    {
        QComboBox cb;
        riempiCatRaee(&cb);
        QCOMPARE(cb.count(), 7);
        QCOMPARE(cb.itemText(4), QStringLiteral("PF"));
        // The text shown and the key behind it differ: the entry PF carries K14 as its item data,
        // so code that needs the key has to read the data, not the text.
        QCOMPARE(cb.itemData(4).toString(), QStringLiteral("K14"));
        QCOMPARE(cb.itemText(6), QStringLiteral("06"));
        QCOMPARE(cb.itemData(6).toString(), QStringLiteral("K26"));
    }
};

// The combo tests create widgets, which need an application object; QTEST_MAIN makes one, while
// the appless variant would not.
QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
