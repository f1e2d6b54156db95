#include <QtTest>
#include <limits>
#include <sqlite3.h>
#include "comando.h"
#include "sqldb.h"

Q_DECLARE_METATYPE(Value)

// The prepared statement of the long runs: what a failure leaves for the user, the
// statement used again after one, a statement that is not ready, and the column
// look-up by name.
class TestComando : public QObject {
    Q_OBJECT
    Connection cn;

    static Params valori(const QVariantList &l)
    {
        Params p;
        for (const QVariant &v : l) {
            if (v.isNull()) p << Value();
            else if (v.typeId() == QMetaType::QString) p << Value(v.toString());
            else p << Value(qint64(v.toLongLong()));
        }
        return p;
    }

private slots:
    void init()
    {
        QVERIFY(cn.open(QStringLiteral(":memory:"), false, true));
        QVERIFY(cn.execScript(QStringLiteral(
            "CREATE TABLE T (id INTEGER PRIMARY KEY, cod TEXT NOT NULL UNIQUE, n INTEGER CHECK (n >= 0));"
            "CREATE TRIGGER riservato BEFORE INSERT ON T WHEN NEW.cod = 'X' BEGIN SELECT RAISE(ABORT, 'codice riservato'); END;"
            "INSERT INTO T (cod, n) VALUES ('A', 1), ('B', 2);")));
    }
    void cleanup() { cn.close(); }

    // A failed execution, read row by row or run to its first row, says why in the
    // user's words; the same statement then runs with other values as if nothing had
    // happened.
    void errori_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("cattivi");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QVariantList>("buoni");
        const QString ins = QStringLiteral("INSERT INTO T (cod, n) VALUES (?, ?)");
        QTest::newRow("dato obbligatorio") << ins << QVariantList{QVariant(), 1} << SQLITE_CONSTRAINT_NOTNULL
                                           << QStringLiteral("Dati rifiutati dall'archivio (in memoria): manca un dato obbligatorio.")
                                           << QVariantList{QStringLiteral("C"), 1};
        QTest::newRow("dato ripetuto") << ins << QVariantList{QStringLiteral("A"), 1} << SQLITE_CONSTRAINT_UNIQUE
                                       << QStringLiteral("Dati rifiutati dall'archivio (in memoria): un dato che non può ripetersi è già presente.")
                                       << QVariantList{QStringLiteral("C"), 1};
        QTest::newRow("valore non ammesso") << ins << QVariantList{QStringLiteral("C"), -1} << SQLITE_CONSTRAINT_CHECK
                                            << QStringLiteral("Dati rifiutati dall'archivio (in memoria): un valore non è ammesso.")
                                            << QVariantList{QStringLiteral("C"), 0};
        QTest::newRow("testo di un trigger") << ins << QVariantList{QStringLiteral("X"), 1} << SQLITE_CONSTRAINT_TRIGGER
                                             << QStringLiteral("codice riservato") << QVariantList{QStringLiteral("Y"), 1};
        QTest::newRow("errore nel calcolo di una riga")
            << QStringLiteral("SELECT cod, abs(? - n) FROM T ORDER BY id")
            << QVariantList{std::numeric_limits<qint64>::min() + 1} << SQLITE_ERROR << QStringLiteral("integer overflow")
            << QVariantList{3};
        QTest::newRow("valori in meno") << ins << QVariantList{QStringLiteral("C")} << SQLITE_RANGE
                                        << QStringLiteral("numero di parametri errato") << QVariantList{QStringLiteral("C"), 1};
    }
    void errori()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, cattivi);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        QFETCH(QVariantList, buoni);
        Comando c;
        QVERIFY2(c.prepara(cn, sql), qPrintable(c.errore().message));
        auto esegui = [&c](const Params &v, bool primaRiga) {
            if (primaRiga) return c.eseguiUna(v);
            if (!c.esegui(v)) return false;
            while (c.prossima()) {}
            return !c.errore().isError();
        };
        for (const bool primaRiga : {false, true, false}) {
            QVERIFY(!esegui(valori(cattivi), primaRiga));
            QCOMPARE(c.errore().code, codice);
            QCOMPARE(c.errore().message, messaggio);
            QVERIFY2(esegui(valori(buoni), primaRiga), qPrintable(c.errore().message));
            QVERIFY(!c.errore().isError());
            QVERIFY(cn.exec(QStringLiteral("DELETE FROM T WHERE id > 2")));
        }
    }

    // A statement that is not ready refuses every execution with a reason (its own
    // preparation's, when there was one) and reads nothing, without a crash.
    void nonPronto_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("mai preparato") << QString() << false << SQLITE_MISUSE << QStringLiteral("comando non preparato");
        QTest::newRow("tabella mancante") << QStringLiteral("SELECT * FROM Manca") << false << strutturaMancanteCodice
                                          << QStringLiteral("Il file (in memoria) non è un archivio completo del programma: manca la tabella "
                                                            "Manca. Collegare un archivio completo (menu \"Utilità\", "
                                                            "\"Collega archivi\").");
        QTest::newRow("testo vuoto") << QStringLiteral("  ") << false << SQLITE_MISUSE << QStringLiteral("comando vuoto");
        QTest::newRow("connessione chiusa") << QStringLiteral("SELECT * FROM T") << true << SQLITE_MISUSE << QStringLiteral("connessione non aperta");
    }
    void nonPronto()
    {
        QFETCH(QString, sql);
        QFETCH(bool, chiusa);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        if (chiusa) cn.close();
        Comando c;
        if (!sql.isNull()) QVERIFY(!c.prepara(cn, sql));
        QVERIFY(!c.pronto());
        for (int giro = 0; giro < 2; ++giro) {
            QVERIFY(!c.esegui({}));
            QCOMPARE(c.errore().code, codice);
            QCOMPARE(c.errore().message, messaggio);
            QVERIFY(!c.prossima());
            bool trovata = true;
            QVERIFY(!c.eseguiUna({}, &trovata));
            QVERIFY(!trovata);
            QCOMPARE(c.errore().message, messaggio);
        }
        QCOMPARE(c.colonne(), 0);
        QCOMPARE(c.colonna("cod"), -1);
        QVERIFY(c.valore(0).isNull());
        QCOMPARE(c.esecuzioni(), 0);
    }

    // A column is found by name without regard to case, in the statement prepared last:
    // what was asked of the one before is forgotten.
    void colonne_data()
    {
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<int>("prima");
        QTest::addColumn<int>("dopo");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<QString>("valore");
        QTest::newRow("stesso caso") << QByteArray("cod") << 0 << 2 << QStringLiteral("cod") << QStringLiteral("A");
        QTest::newRow("altro caso") << QByteArray("COD") << 0 << 2 << QStringLiteral("cod") << QStringLiteral("A");
        QTest::newRow("alias") << QByteArray("numero") << 1 << 0 << QStringLiteral("Numero") << QStringLiteral("4");
        QTest::newRow("il primo di due uguali") << QByteArray("ID") << -1 << 1 << QStringLiteral("id") << QStringLiteral("1");
        QTest::newRow("nome lungo") << QByteArray("una_colonna_dal_nome_molto_lungo") << -1 << 3
                                    << QStringLiteral("Una_Colonna_Dal_Nome_Molto_Lungo") << QStringLiteral("7");
        QTest::newRow("non più") << QByteArray("solo_prima") << 2 << -1 << QString() << QString();
    }
    void colonne()
    {
        QFETCH(QByteArray, nome);
        QFETCH(int, prima);
        QFETCH(int, dopo);
        QFETCH(QString, etichetta);
        QFETCH(QString, valore);
        const char *testo = nome.constData();
        Comando c;
        QVERIFY(c.prepara(cn, QStringLiteral("SELECT cod, n AS Numero, 1 AS solo_prima FROM T")));
        QCOMPARE(c.colonna(testo), prima);
        QCOMPARE(c.colonna(testo), prima);
        QVERIFY(c.prepara(cn, QStringLiteral("SELECT n + 3 AS Numero, id, cod, 7 AS Una_Colonna_Dal_Nome_Molto_Lungo, cod AS ID FROM T "
                                             "ORDER BY id")));
        QCOMPARE(c.colonna(testo), dopo);
        QCOMPARE(c.colonna(nome.toUpper().constData()), dopo);
        QCOMPARE(c.etichetta(dopo), etichetta);
        QVERIFY(c.esegui({}));
        QVERIFY(c.prossima());
        QCOMPARE(c.valore(c.colonna(testo)).toString(), valore);
    }

    // A look-up run to its first row gives the row and leaves the statement done with:
    // the table it read can be dropped at once.
    // A date column gives a date only for what the program stores there: a day
    // ("yyyy-MM-dd", from 0100 to 9999) and a moment of its own form ("yyyy-MM-dd HH:mm:ss",
    // past midnight, a moment the machine's clock has). Anything else another tool stored
    // comes back as the text it is (a time of day in another form, midnight written out, a
    // day that does not exist, a day outside the program's days, blanks around a day), a
    // number as the number. As stored (the checks of what the file can hold), the day alone
    // is a date.
    void date_data()
    {
        QTest::addColumn<Value>("memorizzata");
        QTest::addColumn<int>("attesa");   // 0 the text or number as stored, 1 a day, 2 a moment
        QTest::addColumn<Value>("tenuta");   // as SQLite keeps it (the column's numeric affinity)
        const struct {
            const char *testo;
            int attesa;
        } casi[] = {{"2025-03-14 10:20:30", 2}, {"2024-02-29 00:00:00", 0}, {"2025-02-29 00:00:00", 0},
                    {"2025-12-31 23:59:59", 2}, {"2025-12-31 24:00:00", 0}, {"2025-13-01 00:00:00", 0},
                    {"2025-03-30 02:30:00", 2}, {"2025-10-26 02:30:00", 2}, {"0000-01-01 00:00:00", 0},
                    {"2025-1-01 00:00:00x", 0}, {"2025-01-01T00:00:00", 0}, {"2025-01-01T10:20:30", 0},
                    {"2025-01-01", 1},          {"2025/01/01 00:00:00", 0}, {"2025-01-01 0a:00:00", 0},
                    {"0100-01-01", 1},          {"9999-12-31", 1},
                    {"0099-12-31", 0},          {"0001-01-01", 0},          {" 2025-01-01 ", 0},
                    {"2025-01-01x", 0},         {"2025-02-29", 0},          {"2025-01-01 10:20", 0}};
        for (const auto &c : casi)
            QTest::newRow(c.testo) << Value(QString::fromLatin1(c.testo)) << c.attesa << Value(QString::fromLatin1(c.testo));
        QTest::newRow("20250101") << Value(QStringLiteral("20250101")) << 0 << Value(qint64(20250101));
        QTest::newRow("a day's number") << Value(2461100.5) << 0 << Value(2461100.5);
        QTest::newRow("a whole number") << Value(qint64(46082)) << 0 << Value(qint64(46082));
    }
    void date()
    {
        QFETCH(Value, memorizzata);
        QFETCH(int, attesa);
        QFETCH(Value, tenuta);
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE D (d DATETIME)")));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO D (d) VALUES (?)"), {memorizzata}));
        Comando c;
        QVERIFY(c.prepara(cn, QStringLiteral("SELECT d FROM D")) && c.esegui({}) && c.prossima());
        const QString testo = memorizzata.toString();
        QDateTime atteso;
        if (attesa == 1) atteso = QDateTime(QDate::fromString(testo, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (attesa == 2) {
            // A moment the clock of this machine skips (a change to summer time) is none.
            atteso = QDateTime::fromString(testo, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (atteso.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) != testo) atteso = QDateTime();
        }
        const Value v = c.valore(0);
        if (atteso.isValid()) {
            QCOMPARE(v.type(), Value::Type::Date);
            QCOMPARE(v.toDateTime(), atteso);
            QCOMPARE(v.toDateTime().timeSpec(), atteso.timeSpec());
            // Written back, the same text.
            QCOMPARE(testoDellaData(v.toDateTime()), testo);
        } else {
            QCOMPARE(v, tenuta);
        }
        // As stored: a date only for a day alone; anything else as it is stored, a text its
        // whole text (a time of day never dropped), a number its number.
        const Value m = c.memorizzato(0);
        if (attesa == 1) {
            QCOMPARE(m.type(), Value::Type::Date);
            QCOMPARE(m.toDateTime(), atteso);
        } else {
            QCOMPARE(m, tenuta);
        }
    }

    // The rows of a long run are read into the same values (memorizzatoIn): each row must
    // come back exactly as a statement that reads that row alone gives it, whatever the
    // row before held in the same column (another kind of value, a longer or a non-ASCII
    // text, Null), and a date column gives each row its own date, the same text met again
    // included (a date read once is kept by its text, never for another text).
    void righeNegliStessiValori()
    {
        QVERIFY(cn.execScript(QStringLiteral(
            "CREATE TABLE R (k INTEGER PRIMARY KEY, c CURRENCY, s YESNO, d DATETIME, n INTEGER, r REAL, t TEXT, a);")));
        // k, c, s, d, n, r, t, a: one row a line, the same column changing its kind of
        // value from row to row.
        const char *righe[] = {
            "1, 12345, -1, '2025-03-14', 7, 1.5, 'abc', 5",
            "2, 1.25, 0, '2025-03-15', 'x', 2, NULL, 'testo'",
            "3, NULL, NULL, '2025-03-15', NULL, NULL, 'àèì', 2.5",
            "4, 'q', 'sì', '2025-03-14 10:20:30', -3, 'r', 'a', NULL",
            "5, 7, 1, '2025-03-14', 9, 0.0, 'un testo più lungo di prima', X'4142'",
            "6, 2.5e30, 2.7, '2025-02-30', 4.5, -1, '', 'z'",
            "7, -50000, 0, NULL, 9223372036854775807, 1e300, 'abc', 12",
            "8, 0, -1, '2025-03-14', 0, 0, 'ab', 'àè'",
            "9, 3, 0, 'non è una data', 1, 1, 'b', 1",
            "10, 3, 0, '2025-03-16', 1, 1, 'b', 1",
            "11, 3, 0, '2025-03-14 10:20:30', 1, 1, 'b', 1",
            "12, 3, 0, '2024-02-29', 1, 1, 'b', 1",
        };
        for (const char *r : righe)
            QVERIFY2(cn.exec(QStringLiteral("INSERT INTO R VALUES (%1)").arg(QString::fromUtf8(r))), r);
        const QString sql = QStringLiteral("SELECT c, s, d, n, r, t, a FROM R");
        Comando tutte(cn, sql + QStringLiteral(" ORDER BY k"));
        QVERIFY(tutte.esegui({}));
        std::vector<Value> letti(7);
        int k = 0;
        while (tutte.prossima()) {
            ++k;
            Comando sola(cn, sql + QStringLiteral(" WHERE k = ?"));
            QVERIFY(sola.esegui({Value(k)}) && sola.prossima());
            for (int i = 0; i < 7; ++i) {
                tutte.memorizzatoIn(i, letti[size_t(i)]);
                const Value atteso = sola.memorizzato(i);
                const QByteArray dove = QStringLiteral("riga %1, colonna %2: %3 invece di %4")
                                            .arg(k)
                                            .arg(tutte.etichetta(i), letti[size_t(i)].toString(), atteso.toString())
                                            .toUtf8();
                QVERIFY2(letti[size_t(i)].type() == atteso.type() && letti[size_t(i)] == atteso, dove.constData());
                // Read again by memorizzato, as the first row of a table is.
                QVERIFY2(tutte.memorizzato(i) == atteso, dove.constData());
            }
            // A date alone is midnight of its day, read as every date is.
            const Value &d = letti[2];
            if (d.type() == Value::Type::Date) {
                QDateTime atteso = QDateTime::fromString(d.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                QCOMPARE(d.toDateTime(), atteso);
                QCOMPARE(d.toDateTime().timeSpec(), Qt::LocalTime);
            }
        }
        QVERIFY(!tutte.errore().isError());
        QCOMPARE(k, int(std::size(righe)));
        // The dates the rows hold, in order: each its own.
        Comando date(cn, QStringLiteral("SELECT d FROM R ORDER BY k"));
        QVERIFY(date.esegui({}));
        QStringList viste;
        Value d;
        while (date.prossima()) {
            date.memorizzatoIn(0, d);
            viste << (d.type() == Value::Type::Date ? d.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                   : d.isNull() ? QStringLiteral("(null)") : QStringLiteral("testo ") + d.toString());
        }
        QCOMPARE(viste, QStringList({"2025-03-14 00:00:00", "2025-03-15 00:00:00", "2025-03-15 00:00:00", "testo 2025-03-14 10:20:30",
                                     "2025-03-14 00:00:00", "testo 2025-02-30", "(null)", "2025-03-14 00:00:00",
                                     "testo non è una data", "2025-03-16 00:00:00", "testo 2025-03-14 10:20:30", "2024-02-29 00:00:00"}));
    }

    void rigaUnica_data()
    {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<bool>("trovata");
        QTest::addColumn<qint64>("id");
        QTest::newRow("trovata") << QStringLiteral("B") << true << qint64(2);
        QTest::newRow("assente") << QStringLiteral("Q") << false << qint64(-5);
    }
    void rigaUnica()
    {
        QFETCH(QString, cod);
        QFETCH(bool, trovata);
        QFETCH(qint64, id);
        Comando c(cn, QStringLiteral("SELECT id FROM T WHERE cod = ? OR ? = 'tutte' ORDER BY id"));
        QVERIFY(c.pronto());
        bool t = !trovata;
        Value primo(qint64(-5));
        QVERIFY(c.eseguiUna({Value(cod), Value(cod)}, &t, &primo));
        QCOMPARE(t, trovata);
        QCOMPARE(primo.toLong(), id);
        // Many rows: the first only.
        QVERIFY(c.eseguiUna({Value(cod), Value(QStringLiteral("tutte"))}, &t, &primo));
        QVERIFY(t);
        QCOMPARE(primo.toLong(), qint64(1));
        QCOMPARE(c.esecuzioni(), 2);
        QVERIFY2(cn.exec(QStringLiteral("DROP TABLE T")), qPrintable(cn.lastError().message));
    }
};

QTEST_MAIN(TestComando)
#include "tst_comando.moc"
