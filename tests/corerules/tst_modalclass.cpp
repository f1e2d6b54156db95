// The dialog coordinator: firms register, waste catalogue, pick lists and tool
// dialogs through registered openers.
#include <QtTest>
#include "modalClass.h"
#include "msgservice.h"
#include "errinfo.h"
#include "env.h"
#include "pauseSqlite.h"
#include <sqlite3.h>

Q_DECLARE_METATYPE(Value)

class TestModalClass : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    // The column name is joined to the text because SQL cannot bind a name, so pass literals here;
    // the code is bound and may hold quotes. Reading straight from the register keeps the checks
    // independent of modalClass.
    Value col(const QString &code, const QString &column)
    {
        return db->qubCnn.scalar("SELECT " + column + " FROM Ditte WHERE codFisc = ?", {Value(code)});
    }
    int count(const QString &code)
    {
        return int(db->qubCnn.scalar("SELECT COUNT(*) FROM Ditte WHERE codFisc = ?", {Value(code)}).toLong());
    }
    // All nine fields are filled, so a column found Null after a save was left out by the level
    // and not by the data.
    static modalClass::Ditta fill(const QString &code)
    {
        return {Value(code),  Value("NOME"),    Value(66),    Value(49),     Value("VIA ROMA"),
                Value("1"),   Value("67100"),   Value("0862"), Value("123456")};
    }
    // The nine firm fields, in the order of the register's columns.
    static QList<Value> campi(const modalClass &m)
    {
        return {m.CodiceFiscale(), m.ragioneSociale(), m.istatProvincia(), m.istatComune(), m.via(),
                m.civico(),        m.cap(),            m.prefisso(),       m.telefono()};
    }
    static bool nessuna(const modalClass &m)
    {
        // Null is asked for, not just an empty text: a field holding "" would count as a firm
        // still held.
        for (const Value &v : campi(m))
            if (!v.isNull()) return false;
        return true;
    }
    static const QList<Value> &rossi()
    {
        static const QList<Value> r{Value("RSSMRA85T10A562S"), Value("ROSSI MARIO"), Value(58), Value(91), Value("VIA APPIA"),
                                    Value("3"), Value("00118"), Value(), Value()};
        return r;
    }
private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        QVERIFY(env->ok);
        // Shared by the tests below, which look it up again and again: a test may try to change
        // this firm but must leave it as it is. Tests that need other data use codes of their own.
        QVERIFY(db->qubCnn.exec("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
                                "VALUES ('RSSMRA85T10A562S', 'ROSSI MARIO', 58, 91, 'VIA APPIA', '3', '00118', NULL, NULL)"));
    }
    void cleanupTestCase() { env.reset(); }
    // Openers belong to the class and not to an object, and those set below capture locals of
    // their test by reference. Left in place, they could be called by a later test with variables
    // that no longer exist.
    void cleanup() { modalClass::clearOpeners(); }

    void getDittaEmpty()
    {
        modalClass m;
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        // No code is no firm: the firm held before is forgotten.
        QCOMPARE(m.getDitta(Value("")), modalClass::Ricerca::Assente);
        QVERIFY(nessuna(m));
        // Held again before the Null code is tried: with nothing held, the check after it would
        // pass without getDitta forgetting anything.
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        QCOMPARE(m.getDitta(Value()), modalClass::Ricerca::Assente);
        QVERIFY(nessuna(m));
    }

    void getDittaReads()
    {
        modalClass m;
        QVERIFY(nessuna(m));
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        QCOMPARE(campi(m), rossi());
        QCOMPARE(m.ditta().codFisc, Value("RSSMRA85T10A562S"));
        // An unknown code, the register read whole: the firm held before is forgotten.
        QCOMPARE(m.getDitta(Value("XXXXXX00X00X000X")), modalClass::Ricerca::Assente);
        QVERIFY(nessuna(m));
    }

    // Another program holding the database while a firm or a waste code is looked up: the
    // box says the file is in use (Riprova, Annulla), never that the code is missing.
    // "Riprova" once it has let go finds it; "Annulla" is a look-up that read nothing (no
    // firm held, the waste code's fields as they were, and nothing said missing).
    void ricercaArchivioInUso_data()
    {
        QTest::addColumn<bool>("ditta");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("esito");
        for (bool ditta : {true, false}) {
            const char *nome = ditta ? "firm" : "waste code";
            QTest::addRow("%s, Riprova", nome) << ditta << int(vbRetry) << int(modalClass::Ricerca::Trovata);
            QTest::addRow("%s, Annulla", nome) << ditta << int(vbCancel) << int(modalClass::Ricerca::NonLetta);
        }
    }
    void ricercaArchivioInUso()
    {
        QFETCH(bool, ditta);
        QFETCH(int, risposta);
        QFETCH(int, esito);
        ScriptedMessages sm;
        modalClass m;
        // Both are read before the file is locked, so that afterwards there is a firm to be
        // forgotten and a waste code to be kept.
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        QCOMPARE(m.getRifiuto(Value("150101")), modalClass::Ricerca::Trovata);
        sqlite3 *altro = nullptr;
        // A second connection made directly with SQLite plays the other program; BEGIN EXCLUSIVE
        // below takes its lock at once, without waiting for a write.
        QCOMPARE(sqlite3_open(QFile::encodeName(db->qubCnn.path()).constData(), &altro), SQLITE_OK);
        // Called from the answer hook and again by the scope guard, so it does nothing the second
        // time. Setting `altro` to null also serves as the sign, checked below, that a box was
        // shown.
        const auto lascia = [&] {
            if (!altro) return;
            sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(altro);
            altro = nullptr;
        };
        // A failed check returns at once; the guard then still gives up the lock, which would
        // otherwise block the tests that follow.
        const auto fine = qScopeGuard(lascia);
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The lock is let go before either answer is given. "Riprova" therefore finds the file
        // free, and with "Annulla" a result of NonLetta can only mean that no further try was
        // made.
        MsgService::setAnswerHook([&](const MsgRecord &) {
            if (!altro) return 0;
            lascia();
            return risposta;
        });
        modalClass::Ricerca r = modalClass::Ricerca::Assente;   // never the answer here
        {
            // The program's own wait, its pauses not slept: the lock found taken at once.
            PauseSqlite pause(PauseSqlite::Saltate);
            // 150110 and not the 150101 held: a code already held is answered without a read and
            // would not meet the lock. The firm can be the same one, as getDitta reads each time.
            r = ditta ? m.getDitta(Value("RSSMRA85T10A562S")) : m.getRifiuto(Value("150110"));
            // The skipped pauses are still added up: the program waits 3000 ms in all before it
            // asks. The sum is the same with "Riprova", as the second try finds the file free.
            QCOMPARE(pause.millisecondi(), qint64(3000));
        }
        QVERIFY2(!altro, "no box for the file in use");
        QCOMPARE(int(r), esito);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.boxes()[0].title, titoloFileInUso());
        QVERIFY2(sm.boxes()[0].text.contains("è in uso da un altro programma"), qPrintable(sm.boxes()[0].text));
        QCOMPARE(sm.boxes()[0].buttons, vbRetryCancel);
        if (ditta) {
            if (r == modalClass::Ricerca::Trovata) QCOMPARE(campi(m), rossi());
            else QVERIFY(nessuna(m));
        } else {
            QCOMPARE(m.codiceRifiuto, r == modalClass::Ricerca::Trovata ? QStringLiteral("150110") : QStringLiteral("150101"));
        }
        // The register's look-up closes the shared list; the catalogue's leaves a found row.
        if (ditta || r == modalClass::Ricerca::NonLetta) QVERIFY(!db->listRs.isOpen());
    }

    // Every look-up reads the register of the database open now, the firm held or not:
    // a firm changed there since it was read comes as it is now, and a firm no longer
    // there is not found.
    void getDittaAlwaysReadsTheRegister()
    {
        QVERIFY(db->qubCnn.exec("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, prefTel, telefono) "
                                "VALUES ('CAMBIATA', 'PRIMA SRL', 15, 146, 'VIA PRIMA', '02', '111')"));
        auto togli = qScopeGuard([] { db->qubCnn.exec("DELETE FROM Ditte WHERE codFisc = 'CAMBIATA'"); });
        modalClass m;
        QCOMPARE(m.getDitta(Value("CAMBIATA")), modalClass::Ricerca::Trovata);
        QCOMPARE(m.ragioneSociale(), Value("PRIMA SRL"));
        // Changed through the connection, without telling the object: a firm answered from the
        // fields held would still show PRIMA SRL and 111.
        QVERIFY(db->qubCnn.exec("UPDATE Ditte SET ragSoc = 'DOPO SRL', via = NULL, telefono = '222' WHERE codFisc = 'CAMBIATA'"));
        QCOMPARE(m.getDitta(Value("CAMBIATA")), modalClass::Ricerca::Trovata);
        QCOMPARE(campi(m), (QList<Value>{Value("CAMBIATA"), Value("DOPO SRL"), Value(15), Value(146), Value(), Value(),
                                         Value(), Value("02"), Value("222")}));
        QVERIFY(db->qubCnn.exec("DELETE FROM Ditte WHERE codFisc = 'CAMBIATA'"));
        QCOMPARE(m.getDitta(Value("CAMBIATA")), modalClass::Ricerca::Assente);
    }

    void dimenticaDitta()
    {
        modalClass m;
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        m.dimenticaDitta();
        QVERIFY(nessuna(m));
        // Forgotten is no firm: the next look-up reads it again.
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        QCOMPARE(campi(m), rossi());
    }

    void salvaDitta_data()
    {
        // The levels add up: 0 writes code and name, 1 the address too, from `prvIstat` to `cap`,
        // and 2 also the two telephone fields.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("phone");
        QTest::newRow("0") << 0 << false << false;
        QTest::newRow("1") << 1 << true << false;
        QTest::newRow("2") << 2 << true << true;
    }
    void salvaDitta()
    {
        QFETCH(int, level);
        QFETCH(bool, address);
        QFETCH(bool, phone);
        // A code for each level, LIVELLO0 to LIVELLO2: salvaDitta leaves a firm already in the
        // register alone, so with one shared code the second row would find what the first wrote.
        const QString code = QStringLiteral("LIVELLO%1").arg(level);
        modalClass m;
        // Whatever firm was held before.
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        QVERIFY(m.salvaDitta(fill(code), level));
        QCOMPARE(count(code), 1);
        QCOMPARE(col(code, "ragSoc"), Value("NOME"));
        QCOMPARE(col(code, "prvIstat").isNull(), !address);
        QCOMPARE(col(code, "comIstat").isNull(), !address);
        QCOMPARE(col(code, "via").isNull(), !address);
        QCOMPARE(col(code, "civico").isNull(), !address);
        QCOMPARE(col(code, "cap").isNull(), !address);
        QCOMPARE(col(code, "prefTel").isNull(), !phone);
        QCOMPARE(col(code, "telefono").isNull(), !phone);
        if (address) QCOMPARE(col(code, "comIstat").toLong(), 49);
        if (phone) QCOMPARE(col(code, "telefono"), Value("123456"));
        // The fields hold the firm as the register now has it: what was not written is
        // Null there, and so here (never the telephone or address passed, nor the firm
        // held before).
        const Value n;
        QCOMPARE(campi(m), (QList<Value>{Value(code), Value("NOME"), address ? Value(66) : n, address ? Value(49) : n,
                                         address ? Value("VIA ROMA") : n, address ? Value("1") : n,
                                         address ? Value("67100") : n, phone ? Value("0862") : n,
                                         phone ? Value("123456") : n}));
    }

    void salvaDittaNeverUpdates()
    {
        modalClass m;
        modalClass::Ditta altra = fill("RSSMRA85T10A562S");
        altra.ragSoc = Value("ALTRO NOME");
        // True although nothing is written: a code already in the register counts as saved. Not
        // even the empty telephone is filled from the firm passed.
        QVERIFY(m.salvaDitta(altra, 2));
        QCOMPARE(count("RSSMRA85T10A562S"), 1);
        QCOMPARE(col("RSSMRA85T10A562S", "ragSoc"), Value("ROSSI MARIO"));
        QCOMPARE(col("RSSMRA85T10A562S", "via"), Value("VIA APPIA"));
        QVERIFY(col("RSSMRA85T10A562S", "telefono").isNull());
        // The firm held is the register's, not the one passed.
        QCOMPARE(campi(m), rossi());
    }

    // A firm read with Null columns is written back with Null columns, never empty texts.
    void nullReadWrittenBackAsNull()
    {
        modalClass m;
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        modalClass::Ditta copia = m.ditta();
        copia.codFisc = Value("COPIANULL");
        QVERIFY(m.salvaDitta(copia, 2));
        auto togli = qScopeGuard([] { db->qubCnn.exec("DELETE FROM Ditte WHERE codFisc = 'COPIANULL'"); });
        // typeof() tells a Null from an empty text beyond doubt: two Nulls give "nullnull", two
        // empty texts "texttext".
        QCOMPARE(db->qubCnn.scalar("SELECT typeof(prefTel) || typeof(telefono) FROM Ditte WHERE codFisc = 'COPIANULL'"),
                 Value("nullnull"));
        QVERIFY(m.prefisso().isNull());
        QVERIFY(m.telefono().isNull());
    }

    // A write the database refuses is reported and leaves no firm held: not the one
    // passed (the register does not have it), nor the one held before.
    void salvaDittaRefusedForgets()
    {
        // The trigger makes a true refusal by the database. Being TEMP it belongs to this
        // connection, and the guard drops it so that later tests can insert into Ditte again.
        QVERIFY(db->qubCnn.exec("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON Ditte BEGIN SELECT RAISE(ABORT, 'no'); END"));
        auto togli = qScopeGuard([] { db->qubCnn.exec("DROP TRIGGER temp.rifiuta"); });
        modalClass m;
        QCOMPARE(m.getDitta(Value("RSSMRA85T10A562S")), modalClass::Ricerca::Trovata);
        // Emptied first, so that the number checked after the call can come from this refusal
        // alone.
        Err().Clear();
        QVERIFY(!m.salvaDitta(fill("RIFIUTATA"), 1));
        QVERIFY(Err().Number != 0);
        QCOMPARE(count("RIFIUTATA"), 0);
        QVERIFY(nessuna(m));
        Err().Clear();
    }

    void codesWithQuotes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("apostrophe") << "AB'CD";
        QTest::newRow("quote") << "AB\"CD";
        QTest::newRow("percent") << "%";
        // Joined into the SQL text, this would make the condition codFisc = '' OR '1'='1', true
        // for each row. Bound as a value it is a code like the others.
        QTest::newRow("injection") << "' OR '1'='1";
    }
    void codesWithQuotes()
    {
        QFETCH(QString, code);
        modalClass w;
        modalClass::Ditta d = fill(code);
        d.ragSoc = Value("DITTA " + code);
        QVERIFY(w.salvaDitta(d, 0));
        QCOMPARE(count(code), 1);
        // A second object, which has held nothing: what it gives can only come from the register,
        // not from the fields left by the save.
        modalClass r;
        QCOMPARE(r.getDitta(Value(code)), modalClass::Ricerca::Trovata);
        QCOMPARE(r.CodiceFiscale(), Value(code));
        QCOMPARE(r.ragioneSociale(), Value("DITTA " + code));
        // Stored once, and nothing else was touched.
        QVERIFY(w.salvaDitta(d, 0));
        QCOMPARE(count(code), 1);
        QCOMPARE(col("RSSMRA85T10A562S", "ragSoc"), Value("ROSSI MARIO"));
    }

    // A firm without a fiscal code cannot be stored: reported, not taken as saved.
    void salvaDittaWithoutCode()
    {
        modalClass m;
        const int before = int(db->qubCnn.scalar("SELECT COUNT(*) FROM Ditte").toLong());
        // An empty code and a Null one are both refused, and the count taken before shows that no
        // row slipped in with either.
        QVERIFY(!m.salvaDitta(fill(""), 1));
        modalClass::Ditta senza = fill("");
        senza.codFisc = Value();
        QVERIFY(!m.salvaDitta(senza, 1));
        QCOMPARE(int(db->qubCnn.scalar("SELECT COUNT(*) FROM Ditte").toLong()), before);
    }

    void getRifiuto()
    {
        modalClass m;
        QCOMPARE(m.getRifiuto(Value("150110")), modalClass::Ricerca::Trovata);
        QCOMPARE(m.codiceRifiuto, QStringLiteral("150110"));
        QVERIFY(m.descRifiuto.startsWith("imballaggi contenenti"));
        QVERIFY(m.Pericoloso);
        // A code that is not dangerous after one that is: the flag must go back to false and not
        // stay from the first.
        QCOMPARE(m.getRifiuto(Value("150101")), modalClass::Ricerca::Trovata);
        QVERIFY(!m.Pericoloso);
        QCOMPARE(m.descRifiuto, QStringLiteral("imballaggi di carta e cartone"));
        // Unknown codes, quotes included, leave the fields as they were.
        for (const char *c : {"999999", "15'01", "%"}) {
            QVERIFY2(m.getRifiuto(Value(c)) == modalClass::Ricerca::Assente, c);
            QCOMPARE(m.codiceRifiuto, QStringLiteral("150101"));
            QCOMPARE(m.descRifiuto, QStringLiteral("imballaggi di carta e cartone"));
        }
        QCOMPARE(m.getRifiuto(Value()), modalClass::Ricerca::Assente);
        QCOMPARE(m.getRifiuto(Value("")), modalClass::Ricerca::Assente);
        // The cached code answers without a read, whatever the fields hold.
        m.descRifiuto = QStringLiteral("da una finestra");
        // Unlike getDitta, which reads at each call, getRifiuto goes by the code it holds. The
        // fields are public, so a window can set its own description and not have it replaced by
        // the next look-up of the same code.
        QCOMPARE(m.getRifiuto(Value("150101")), modalClass::Ricerca::Trovata);
        QCOMPARE(m.descRifiuto, QStringLiteral("da una finestra"));
    }

    void showModuliOneRow()
    {
        modalClass m;
        // Set to true so that the false found afterwards must have been written by showModuli. The
        // same is done before several calls in placeholders.
        m.Status = true;
        bool opened = false;
        modalClass::setOpener(modalClass::Dialog::Moduli, [&](modalClass &) { opened = true; });
        Recordset rs;
        // The recordset holds a single row, and this is what makes showModuli answer with the
        // message instead of the window; the next test gives it two or more.
        QVERIFY(rs.open(db->qubCnn, "SELECT * FROM Ditte WHERE codFisc = 'RSSMRA85T10A562S'"));
        ScriptedMessages sm;
        QVERIFY(!m.showModuli("Lista dei moduli RT", rs, Value(true)));
        QVERIFY(!m.Status);
        QVERIFY(!opened);
        QVERIFY(m.Cursore == nullptr);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.boxes()[0].text, QStringLiteral("Lista non disponibile."));
        QCOMPARE(sm.boxes()[0].style, vbInformation);
        QCOMPARE(sm.boxes()[0].title, qub->Caption());
    }

    void showModuliOpensList()
    {
        modalClass m;
        Recordset rs;
        QVERIFY(rs.open(db->qubCnn, "SELECT * FROM Ditte ORDER BY codFisc"));
        QVERIFY(rs.RecordCount() >= 2);
        rs.MoveNext();
        const auto bm = rs.bookmark();
        Recordset::Bookmark chosen = -1;
        // The opener runs inside showModuli, so a failed check here ends the lambda and not the
        // test.
        modalClass::setOpener(modalClass::Dialog::Moduli, [&](modalClass &mc) {
            QCOMPARE(mc.Codice, Value("Lista dei moduli DR"));
            QVERIFY(mc.Cursore == &rs);
            QCOMPARE(mc.cursorBookMark, double(bm));
            QVERIFY(mc.showModuliRT_SP);
            mc.Cursore->MoveFirst();
            chosen = mc.Cursore->bookmark();
            // cursorBookMark still holds the position at opening, so the caller's recordset is put
            // back there first; after that the same field is used again, to carry the choice out.
            // Swapping the two steps would leave the recordset on the chosen row.
            mc.Cursore->setBookmark(Recordset::Bookmark(mc.cursorBookMark));
            mc.Status = true;
            mc.Key = Value(1);
            mc.cursorBookMark = chosen;
        });
        ScriptedMessages sm;
        QVERIFY(m.showModuli("Lista dei moduli DR", rs, Value(-1)));
        // The pointer to the caller's recordset is dropped on return, so the object does not keep
        // it once `rs` is gone.
        QVERIFY(m.Cursore == nullptr);
        QCOMPARE(m.cursorBookMark, double(chosen));
        QCOMPARE(rs.bookmark(), bm);
        QCOMPARE(sm.boxes().size(), 0);
    }

    // With no window registered a show member opens nothing and answers False.
    void placeholders()
    {
        modalClass m;
        QStringList forms;
        // The switch is asked for though no window is registered. Export, Verifica and Registra
        // give 104, 101 and 103 in the list checked at the end; the four pick lists before them
        // ask for none.
        modalClass::setCambiaForm([&](int id) { forms << QString::number(id); return true; });
        m.Status = true;
        QVERIFY(!m.showDitte(Value("X")));
        m.Status = true;
        QVERIFY(!m.showDichiarazioni(5, "Y"));
        QCOMPARE(m.Key, Value(5));
        QCOMPARE(m.Codice, Value("Y"));
        m.Status = true;
        QVERIFY(!m.showRegCE("B1010"));
        QCOMPARE(m.Key, Value("B1010"));
        m.Status = true;
        QVERIFY(!m.showAttEco("3811"));
        m.Status = true;
        m.showExport();
        QVERIFY(!m.Status);
        m.showVerifica(2, 7, true);
        QVERIFY(!m.Status);
        m.showRegistra();
        QVERIFY(!m.Status);
        QCOMPARE(forms, QStringList({"104", "101", "103"}));
        QVERIFY(!modalClass::hasOpener(modalClass::Dialog::Verifica));
    }

    // The user cancelled the form switch (a window kept its unsaved changes): the
    // tool does not open.
    void cancelledSwitchOpensNothing()
    {
        modalClass m;
        QList<int> opened;
        for (auto d : {modalClass::Dialog::Export, modalClass::Dialog::Verifica, modalClass::Dialog::Registra,
                       modalClass::Dialog::Connect})
            modalClass::setOpener(d, [&opened, d](modalClass &mc) { opened << int(d); mc.Status = true; });
        modalClass::setCambiaForm([](int) { return false; });
        m.showExport();
        m.showVerifica(-1, 0, false);
        m.showRegistra();
        m.showConnect();
        QVERIFY(opened.isEmpty());
        QVERIFY(!m.Status);
        // The counter-check: with the switch granted the same opener runs, so the empty list above
        // was due to the refusal and not to openers badly set.
        modalClass::setCambiaForm([](int) { return true; });
        m.showExport();
        QCOMPARE(opened, QList<int>({int(modalClass::Dialog::Export)}));
    }

    void showDitte()
    {
        modalClass m;
        QString seen;
        QString pick = QStringLiteral("RSSMRA85T10A562S");
        modalClass::setOpener(modalClass::Dialog::Ditte, [&](modalClass &mc) {
            // Key travels both ways: on opening it holds the text passed to showDitte, and on
            // closing the code chosen. showDitte then looks this code up in the register, which is
            // why the window need not fill in the firm.
            seen = mc.Key.toString();
            QVERIFY(!mc.Status);
            mc.Status = true;
            mc.Key = Value(pick);
        });
        QVERIFY(m.showDitte(Value("RSS")));
        QCOMPARE(seen, QStringLiteral("RSS"));
        QCOMPARE(campi(m), rossi());
        // A choice that cannot be read back from the register answers False, and holds no
        // firm (none other than the one chosen).
        pick = QStringLiteral("SPARITO");
        QVERIFY(!m.showDitte(Value("")));
        QVERIFY(!m.Status);
        QVERIFY(nessuna(m));
    }

    void showVerificaOrder()
    {
        modalClass m;
        m.checkMode = 9;
        int modeAtSwitch = -99;
        int modeAtLoad = -99, codeAtLoad = -99;
        bool expAtLoad = false;
        // The mode is read from inside the switch itself: 9 there and 1 in the opener fix the
        // moment between the two at which it is set.
        modalClass::setCambiaForm([&](int id) { if (id == 101) modeAtSwitch = m.checkMode; return true; });
        modalClass::setOpener(modalClass::Dialog::Verifica, [&](modalClass &mc) {
            modeAtLoad = mc.checkMode;
            codeAtLoad = mc.checkCode;
            expAtLoad = mc.checkExp;
            mc.Status = true;
            mc.checkOk = 3;
            mc.checkKo = 1;
        });
        m.showVerifica(1, 72, true);
        QCOMPARE(modeAtSwitch, 9);              // set after the form switch...
        QCOMPARE(modeAtLoad, 1);                // ...and in place when the window loads
        QCOMPARE(codeAtLoad, 72);
        QVERIFY(expAtLoad);
        QVERIFY(m.Status);
        QCOMPARE(m.checkOk, 3);
        QCOMPARE(m.checkKo, 1);
    }

    void showRegistraThenImport()
    {
        modalClass m;
        int imports = 0;
        bool registered = true;
        // `registered` is read through the reference at each call, so one opener serves both
        // cases: the import follows a registration that left Status true, and not one that left it
        // false.
        modalClass::setOpener(modalClass::Dialog::Registra, [&](modalClass &mc) { mc.Status = registered; });
        modalClass::setOpener(modalClass::Dialog::ImportAnag, [&](modalClass &) { ++imports; });
        QStringList forms;
        modalClass::setCambiaForm([&](int id) { forms << QString::number(id); return true; });
        m.showRegistra();
        QCOMPARE(imports, 1);
        registered = false;
        m.showRegistra();
        QCOMPARE(imports, 1);
        QCOMPARE(forms, QStringList({"103", "103"}));   // the import switches no form
    }

    void showConnect_data()
    {
        QTest::addColumn<bool>("relinked");
        QTest::addColumn<QString>("userBefore");
        QTest::addColumn<QString>("setup");      // "" = no Setup row
        QTest::addColumn<QString>("label");      // "" = label not written
        QTest::addColumn<int>("registrations");
        // The label doubles the & because Qt takes a single one as the mark of a shortcut key; the
        // name kept in qub->Utente stays as stored.
        QTest::newRow("new database with user") << true << "" << "A & B SRL" << "A && B SRL" << 0;
        QTest::newRow("new database without user") << true << "" << "" << "" << 1;
        // A user already known is kept even though Setup names another: no label is written and no
        // registration asked.
        QTest::newRow("same database") << true << "VECCHIO" << "A & B SRL" << "" << 0;
        QTest::newRow("cancelled") << false << "" << "A & B SRL" << "" << 0;
    }
    void showConnect()
    {
        QFETCH(bool, relinked);
        QFETCH(QString, userBefore);
        QFETCH(QString, setup);
        QFETCH(QString, label);
        QFETCH(int, registrations);
        // The rows share one database, so what the row before put in Setup has to go first.
        QVERIFY(db->qubCnn.exec("DELETE FROM Setup"));
        if (!setup.isEmpty()) QVERIFY(db->qubCnn.exec("INSERT INTO Setup (ragSoc) VALUES (?)", {Value(setup)}));
        qub->Utente = userBefore;
        modalClass m;
        QString written;
        int regs = 0, menus = 0;
        QStringList forms;
        modalClass::setCambiaForm([&](int id) { forms << QString::number(id); return true; });
        modalClass::setOpener(modalClass::Dialog::Connect, [&](modalClass &mc) { mc.Status = relinked; });
        modalClass::setOpener(modalClass::Dialog::Registra, [&](modalClass &) { ++regs; });
        modalClass::setMostraUtente([&](const QString &t) { written = t; });
        modalClass::setAbilitaMenu([&] { ++menus; });
        m.showConnect();
        QCOMPARE(written, label);
        QCOMPARE(regs, registrations);
        // Once in each row, the cancelled one included.
        QCOMPARE(menus, 1);
        // Just the first switch is checked, since the row that goes on to register can ask for
        // another. value(0) gives an empty text, and a plain failure, if there was none.
        QCOMPARE(forms.value(0), QStringLiteral("102"));
        if (relinked && userBefore.isEmpty()) QCOMPARE(qub->Utente, setup);
        else QCOMPARE(qub->Utente, userBefore);
        qub->Utente.clear();
    }
};

QTEST_MAIN(TestModalClass)
#include "tst_modalclass.moc"
