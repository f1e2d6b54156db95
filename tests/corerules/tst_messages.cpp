// Message and question boxes, the error box, the duplicate-module question and the
// small window helpers (hourglass, centring, Enter as Tab, column fitting).
#include <QtTest>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "modFunz.h"
#include "errinfo.h"
#include "sqldb.h"
#include "recordset.h"
#include "msgservice.h"
#include "env.h"

namespace {
// A window with two entry fields, one above the other.
struct TwoFields {
    // Declared before the two fields, because members are initialised in the order they are
    // declared and both fields take its address. They are its children, so its destructor deletes
    // them and nobody deletes `a` or `b`.
    QWidget w;
    QLineEdit *a = new QLineEdit(&w);
    QLineEdit *b = new QLineEdit(&w);
    // Shows the window and waits until it is the active one.
    bool showActive()
    {
        auto *lay = new QVBoxLayout(&w);
        lay->addWidget(a);
        lay->addWidget(b);
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
};
}

// Apart from the set-up and clean-up slots, each private slot is a test or, with _data at the end,
// the table its namesake runs over row by row. Several bear the name of the free function they
// check, so the function is called with a leading ::, as the plain name would find the slot
// itself.
class TestMessages : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    static QString nl(const QString &s) { return msgstyle::normalizeLineBreaks(s); }
    // The database error `e` told where `context` says, "Annulla" answered when it is asked
    // about: one box, with the beep, the error icon and what the row expects.
    static void boxDellErrore(const DbError &e, const ContestoErrore &context, const QString &title, const QString &text, int buttons)
    {
        // The checking macros return from the function they stand in, so a failure here ends this
        // helper and not the test that called it. Both callers have it as their last statement,
        // and should keep it so.
        ScriptedMessages sm;
        sm.answer(vbCancel);
        QVERIFY(!riprovaSeInUso(e, context));
        QCOMPARE(sm.boxes().size(), 1);
        const MsgRecord b = sm.boxes()[0];
        QCOMPARE(b.title, title);
        QCOMPARE(b.text, text);
        QCOMPARE(b.buttons, buttons);
        QCOMPARE(b.icon, vbCritical);
        if (buttons == vbRetryCancel) QCOMPARE(b.defaultButton, vbDefaultButton2);
        QCOMPARE(sm.beeps(), 1);
        Err().Clear();
    }
private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        QVERIFY(env->ok);
        // With an empty caption the title checks below would also pass for a box without a title,
        // so this is settled before the first test.
        QVERIFY(!qub->Caption().isEmpty());
    }
    void cleanupTestCase() { env.reset(); }
    // Run after each test and each row, even when a check failed halfway. A value left by
    // chiediSalvaUscita could silence the question for whatever runs next.
    void cleanup() { chiusuraForms = 0; }

    void showMsgTitleAndAnswer()
    {
        ScriptedMessages sm;
        sm.answer(vbNo);
        QCOMPARE(showMsg("testo", vbYesNo | vbQuestion), vbNo);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.boxes()[0].title, qub->Caption());
        QCOMPARE(sm.boxes()[0].style, 36);
        QVERIFY(msgInfo("info"));
        QCOMPARE(sm.boxes()[1].style, vbInformation);
        QCOMPARE(sm.boxes()[1].text, QStringLiteral("info"));
    }

    void showMsgGivesFocusBack()
    {
        TwoFields w;
        QVERIFY(w.showActive());
        QLineEdit *a = w.a, *b = w.b;
        b->setFocus();
        QCOMPARE(QApplication::focusWidget(), b);
        ScriptedMessages sm;
        // The hook runs while the box would be open and takes the focus away from `b`, as a real
        // dialog does. Without that move `b` would keep the focus throughout, and the last check
        // would pass even if showMsg restored nothing.
        MsgService::setAnswerHook([&](const MsgRecord &) { a->setFocus(); return vbOK; });
        showMsg("x", vbOKOnly);
        QCOMPARE(QApplication::focusWidget(), b);
    }

    void confermaElimina()
    {
        ScriptedMessages sm;                       // no answer: the default button
        QVERIFY(!::confermaElimina("modulo corrente,"));
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(nl(sm.boxes()[0].text), QStringLiteral("Elimino modulo corrente,\nsei sicuro?"));
        // 292 is 4 for Yes and No, 32 for the question icon and 256 for the second button as
        // default. The second button is No, which is why the unanswered call above returned false.
        QCOMPARE(sm.boxes()[0].style, 292);
        QCOMPARE(sm.boxes()[0].defaultButton, vbDefaultButton2);
        QCOMPARE(sm.boxes()[0].title, qub->Caption());
        QCOMPARE(sm.beeps(), 1);
        sm.answer(vbYes);
        QVERIFY(::confermaElimina("dichiarazione corrente"));
    }

    void chiediSalva_data()
    {
        // A save is due when `result` is true, which happens on Yes. No and Cancel both return
        // false, so a caller has to look at the `cancel` flag to tell "go on without saving" from
        // "stay here".
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("yes") << true << vbYes << true << true << false;
        QTest::newRow("no") << true << vbNo << true << false << false;
        QTest::newRow("cancel") << true << vbCancel << true << false << true;
        QTest::newRow("not modified") << false << 0 << false << false << false;
    }
    void chiediSalva()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, result);
        QFETCH(bool, cancel);
        ScriptedMessages sm;
        if (answer) sm.answer(answer);
        bool c = false;
        const QString prompt = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
        QCOMPARE(::chiediSalva(c, modified, prompt), result);
        QCOMPARE(c, cancel);
        QCOMPARE(sm.boxes().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(sm.boxes()[0].text, prompt);
            QCOMPARE(sm.boxes()[0].style, 35);
            QCOMPARE(sm.boxes()[0].title, qub->Caption());
        }
    }

    void chiediSalvaUscita_data()
    {
        // `mode` says why the window closes, as the row names tell. With a modified form and
        // `chiusura` at 0, modes 0 and 1 ask while 2 and 4 do not.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("chiusura");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("close box, yes") << 0 << 0 << true << vbYes << true << true << false;
        QTest::newRow("code, no") << 1 << 0 << true << vbNo << true << false << false;
        QTest::newRow("code, cancel") << 1 << 0 << true << vbCancel << true << false << true;
        QTest::newRow("not modified") << 0 << 0 << false << 0 << false << false << false;
        // With `chiusura` at 2 the question is skipped whether the mode is 0 or 1. Both results
        // stay false: nothing is saved, and nothing holds the window back either.
        QTest::newRow("closing all forms") << 1 << 2 << true << 0 << false << false << false;
        QTest::newRow("close box while closing all") << 0 << 2 << true << 0 << false << false << false;
        QTest::newRow("main window closing") << 4 << 0 << true << 0 << false << false << false;
        QTest::newRow("windows closing") << 2 << 0 << true << 0 << false << false << false;
    }
    void chiediSalvaUscita()
    {
        QFETCH(int, mode);
        QFETCH(int, chiusura);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, result);
        QFETCH(bool, cancel);
        chiusuraForms = chiusura;
        ScriptedMessages sm;
        if (answer) sm.answer(answer);
        bool c = false;
        QCOMPARE(::chiediSalvaUscita(c, mode, modified, "domanda"), result);
        QCOMPARE(c, cancel);
        QCOMPARE(sm.boxes().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(sm.boxes()[0].style, 35);
            QCOMPARE(sm.boxes()[0].title, qub->Caption());
        }
    }

    void showErr_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("title");
        // The code is shown in capital hexadecimal: 3706 is 14 * 256 + 7 * 16 + 10, thus E7A. With
        // a context the code goes in brackets after it; without one it follows "Errore codice:".
        QTest::newRow("no context") << "" << qint64(3706) << "Errore codice: E7A";
        QTest::newRow("context") << "Connessione database QUB" << qint64(3706) << "Connessione database QUB (E7A)";
        // Negative numbers are shown as 32 bits although the column is 64 bits wide: -2147467259
        // plus 4294967296 is 2147500037, or 80004005. Printed from the full width it would begin
        // with eight more F digits.
        QTest::newRow("negative") << "Connessione database QUB anno precedente" << qint64(-2147467259)
                                  << "Connessione database QUB anno precedente (80004005)";
        QTest::newRow("minus one") << "" << qint64(-1) << "Errore codice: FFFFFFFF";
    }
    void showErr()
    {
        QFETCH(QString, context);
        QFETCH(qint64, number);
        QFETCH(QString, title);
        ScriptedMessages sm;
        // showErr is given the context alone; number, description and source reach it through the
        // shared Err(), so they have to be raised first.
        Err().Raise(number, "Descrizione", "Origine");
        ::showErr(context);
        QCOMPARE(sm.beeps(), 1);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.boxes()[0].title, title);
        QCOMPARE(sm.boxes()[0].text, QStringLiteral("Descrizione\rOrigine"));
        QCOMPARE(sm.boxes()[0].style, vbOKOnly | vbCritical);
        Err().Clear();
    }

    // A database error in the box: told in the program's words alone when it recognises the
    // error (the file in use, damaged, full, read-only, a refused row, a table or a column
    // the file lacks); SQLite's own text only for one it does not (the description, with
    // where it comes from below it). A file in use has one title wherever it is met, and
    // "Riprova" and "Annulla"; a table or a column missing, "Archivio incompleto".
    void erroreDellArchivio_data()
    {
        // Apart from -1, these are SQLite's own result codes, and the extended ones carry the
        // basic code in the low byte. Where the title shows a number it is the whole code in
        // hexadecimal: 11 gives B and 13 gives D.
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        const QString inUso = QStringLiteral("Il file /dati/Qub2026.db è in uso da un altro programma: chiudere l'altro programma e riprovare.");
        QTest::newRow("in use") << 5 << "Ditte" << "File in uso" << inUso << int(vbRetryCancel);
        QTest::newRow("in use, no context") << 5 << "" << "File in uso" << inUso << int(vbRetryCancel);
        QTest::newRow("locked table") << 6 << "Connessione database QUB" << "File in uso" << inUso << int(vbRetryCancel);
        // 517 is 2 * 256 + 5, an extended form of code 5, and it must be treated exactly as plain
        // 5. A comparison with 5 that does not take the low byte first would miss it.
        QTest::newRow("in use, snapshot") << 517 << "" << "File in uso" << inUso << int(vbRetryCancel);
        QTest::newRow("damaged") << 11 << "Connessione database QUB" << "Connessione database QUB (B)"
                                 << "Il file /dati/Qub2026.db è danneggiato o non è un archivio del programma." << int(vbOKOnly);
        QTest::newRow("full disk") << 13 << "" << "Errore codice: D"
                                   << "Il file /dati/Qub2026.db non può essere scritto: spazio su disco esaurito." << int(vbOKOnly);
        // 2067 is 8 * 256 + 19: the low byte 19 is a refused constraint and the 8 narrows it to a
        // UNIQUE one, which is why the text can speak of a repeated value. The title keeps the
        // whole code, 813.
        QTest::newRow("refused row") << 2067 << "" << "Errore codice: 813"
                                     << "Dati rifiutati dall'archivio /dati/Qub2026.db: un dato che non può ripetersi è già presente."
                                     << int(vbOKOnly);
        QTest::newRow("not recognised") << 1 << "Ditte" << "Ditte (1)" << "near \"FRM\": syntax error\rSQLite" << int(vbOKOnly);
        // A table or a column the file lacks: the file's, whatever the place.
        const QString incompleto = QStringLiteral("Il file /dati/Qub2026.db non è un archivio completo del programma: manca la tabella "
                                                  "Ditte. Collegare un archivio completo (menu \"Utilità\", \"Collega archivi\").");
        QTest::newRow("missing table") << -1 << "Ditte" << "Archivio incompleto" << incompleto << int(vbOKOnly);
        // With the context empty, the table name in the text can come from SQLite's message alone,
        // so the program has to pick "Ditte" out of "no such table: Ditte".
        QTest::newRow("missing table, no context") << -1 << "" << "Archivio incompleto" << incompleto << int(vbOKOnly);
    }
    void erroreDellArchivio()
    {
        QFETCH(int, codice);
        QFETCH(QString, context);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        // -1: SQLite's error of a statement naming a table the file lacks.
        const QString sqlite = codice == -1 ? QStringLiteral("no such table: Ditte")
                               : codice == 1 ? QStringLiteral("near \"FRM\": syntax error")
                                             : QStringLiteral("database is locked");
        // -1 is just the table's mark for a missing table and becomes 1, the code SQLite gives for
        // it; the others pass unchanged, as 5 stays 5.
        boxDellErrore(erroreArchivio(qMax(codice, 1), sqlite, QStringLiteral("/dati/Qub2026.db")), context, title, text, buttons);
    }

    // A save or a delete of the user's that failed: the box says which work failed, in its
    // title, and why, in Italian: a message of the program's own (a window whose rows were
    // not read, a row another program deleted meanwhile) or a failure of the file alone,
    // with no error code and no "SQLite"; SQLite's own text, with "SQLite" below it, only
    // for an error the program does not recognise. The file in use is asked about as
    // everywhere.
    void lavoroNonRiuscito_data()
    {
        QTest::addColumn<int>("errore");   // 0 program's own, 1 row gone, 2 not recognised, 3 full disk, 4 in use,
                                           // 5 a column missing
        QTest::addColumn<int>("lavoro");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        const int salva = int(Lavoro::Salvataggio), elimina = int(Lavoro::Eliminazione);
        const QString nonRiuscito = QStringLiteral("Salvataggio non riuscito"), nonRiuscita = QStringLiteral("Eliminazione non riuscita");
        QTest::newRow("rows not read, save") << 0 << salva << nonRiuscito << erroreDatiNonLetti().message << int(vbOKOnly);
        QTest::newRow("row gone, delete") << 1 << elimina << nonRiuscita
                                          << "Impossibile trovare la riga da eliminare: è stata eliminata o modificata da altri."
                                          << int(vbOKOnly);
        QTest::newRow("not recognised, save") << 2 << salva << nonRiuscito << "near \"FRM\": syntax error\rSQLite" << int(vbOKOnly);
        // A column the file lacks: the file's, titled so at a save too (no fault of the values).
        QTest::newRow("missing column, save") << 5 << salva << titoloArchivioIncompleto()
                                              << "Il file /dati/Qub2026.db non è un archivio completo del programma: manca la colonna "
                                                 "qtaMod della tabella ModImb. Collegare un archivio completo (menu \"Utilità\", "
                                                 "\"Collega archivi\")."
                                              << int(vbOKOnly);
        QTest::newRow("full disk, delete") << 3 << elimina << nonRiuscita
                                           << "Il file /dati/Qub2026.db non può essere scritto: spazio su disco esaurito." << int(vbOKOnly);
        QTest::newRow("in use, save") << 4 << salva << titoloFileInUso()
                                      << "Il file /dati/Qub2026.db è in uso da un altro programma: chiudere l'altro programma e riprovare."
                                      << int(vbRetryCancel);
    }
    void lavoroNonRiuscito()
    {
        QFETCH(int, errore);
        QFETCH(int, lavoro);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        DbError e;
        // The order of these three matters at the end: they are destroyed in reverse, the
        // recordset and the connection before the directory that holds their file.
        QTemporaryDir dir;
        Connection cn;
        Recordset rs;
        switch (errore) {
        case 0: e = erroreDatiNonLetti(); break;
        case 1:
            // The row shown, deleted by another program before the user's delete.
            QVERIFY(cn.open(dir.filePath(QStringLiteral("t.db")), false, true));
            QVERIFY(cn.exec(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, x TEXT)")));
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO T (x) VALUES ('a')")));
            QVERIFY(rs.openTable(cn, QStringLiteral("SELECT * FROM T"), {}, QStringLiteral("T"), QStringLiteral("id")));
            // The recordset still stands on the row it read, while the row goes away through the
            // connection. rs.Delete() then finds nothing to remove, and has to fail with a message
            // instead of passing as done.
            QVERIFY(cn.exec(QStringLiteral("DELETE FROM T")));
            QVERIFY(!rs.Delete());
            e = rs.lastError();
            break;
        case 2: e = erroreArchivio(1, QStringLiteral("near \"FRM\": syntax error"), QStringLiteral("/dati/Qub2026.db")); break;
        case 5:
            e = erroreArchivio(1, QStringLiteral("table ModImb has no column named qtaMod"), QStringLiteral("/dati/Qub2026.db"));
            break;
        case 3: e = erroreArchivio(13, QStringLiteral("database or disk is full"), QStringLiteral("/dati/Qub2026.db")); break;
        default: e = erroreArchivio(5, QStringLiteral("database is locked"), QStringLiteral("/dati/Qub2026.db")); break;
        }
        boxDellErrore(e, Lavoro(lavoro), title, text, buttons);
    }

    // A write tried again for as long as the file is in use and the user answers
    // "Riprova": "Annulla" hands the error back; any other failure comes back at once, not
    // shown (the caller tells it in its own words); none after the write succeeded.
    void ripetiMentreInUso_data()
    {
        QTest::addColumn<QList<int>>("esiti");      // each try's result code, 0 success
        QTest::addColumn<QList<int>>("risposte");   // the answers to the boxes
        QTest::addColumn<int>("tentativi");
        QTest::addColumn<int>("finale");
        QTest::newRow("free at once") << QList<int>{0} << QList<int>{} << 1 << 0;
        QTest::newRow("Riprova, free") << QList<int>{5, 0} << QList<int>{int(vbRetry)} << 2 << 0;
        QTest::newRow("Riprova twice, free") << QList<int>{5, 5, 0} << QList<int>{int(vbRetry), int(vbRetry)} << 3 << 0;
        // The 0 after the 5 is there to expose a try too many: were the work repeated after
        // "Annulla", it would succeed, `n` would be 2 and the final code 0, instead of 1 and 5.
        QTest::newRow("Annulla") << QList<int>{5, 0} << QList<int>{int(vbCancel)} << 1 << 5;
        QTest::newRow("Riprova, then Annulla") << QList<int>{5, 5, 0} << QList<int>{int(vbRetry), int(vbCancel)} << 2 << 5;
        QTest::newRow("another failure") << QList<int>{13, 0} << QList<int>{} << 1 << 13;
        QTest::newRow("Riprova, another failure") << QList<int>{5, 13, 0} << QList<int>{int(vbRetry)} << 2 << 13;
    }
    void ripetiMentreInUso()
    {
        QFETCH(QList<int>, esiti);
        QFETCH(QList<int>, risposte);
        QFETCH(int, tentativi);
        QFETCH(int, finale);
        ScriptedMessages sm;
        for (int r : risposte) sm.answer(r);
        int n = 0;
        const DbError e = ::ripetiMentreInUso([&] {
            // value() gives 0 past the end of the list, so an unwanted extra try ends as a
            // success, and `n` exposes it, instead of reading out of range.
            const int c = esiti.value(n++);
            return c ? erroreArchivio(c, QStringLiteral("testo di SQLite"), QStringLiteral("/dati/Qub2026.db")) : DbError();
        });
        QCOMPARE(n, tentativi);
        QCOMPARE(e.code, finale);
        QCOMPARE(sm.boxes().size(), risposte.size());
        for (const MsgRecord &b : sm.boxes()) QCOMPARE(b.title, QStringLiteral("File in uso"));
        Err().Clear();
    }

    void chiediDuplicato_data()
    {
        // The result is the reverse of the answer: No gives true and Yes gives false. True thus
        // means that no new form is wanted.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        const QString tail = QStringLiteral("\nvuoi inserirne uno di nuovo?");
        QTest::newRow("italian, no") << "DUP1" << vbNo << true
            << "Esiste già un modulo con questo codice fiscale\na L'AQUILA (AQ)\nin VIA ROMA 12/A" + tail;
        QTest::newRow("italian, yes") << "DUP1" << vbYes << false
            << "Esiste già un modulo con questo codice fiscale\na L'AQUILA (AQ)\nin VIA ROMA 12/A" + tail;
        // Province and municipality are both 0 in this firm's row. The place and the street are
        // then left out of the question, although the row does have a street, "RUE X".
        QTest::newRow("foreign") << "DUP2" << vbNo << true
            << "Esiste già un modulo estero con questo codice fiscale," + tail;
        // Street and number are both Null here. They read as empty, and the space that parts them
        // stays, hence the two spaces after "in".
        QTest::newRow("no street") << "DUP3" << vbYes << false
            << "Esiste già un modulo con questo codice fiscale\na MILANO (MI)\nin  " + tail;
        QTest::newRow("municipality missing") << "DUP4" << vbNo << true
            << "Esiste già un modulo con questo codice fiscale\na  ()\nin VIA X 1" + tail;
    }
    void chiediDuplicato()
    {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, text);
        // The slot runs once for each row of the table, but the firms must go in just once: a
        // second round would try to add the same codes again.
        static bool filled = false;
        if (!filled) {
            const QString ins = QStringLiteral("INSERT INTO Ditte (codFisc, prvIstat, comIstat, via, civico) VALUES (?, ?, ?, ?, ?)");
            QVERIFY(db->qubCnn.exec(ins, {Value("DUP1"), Value(66), Value(49), Value("VIA ROMA"), Value("12/A")}));
            QVERIFY(db->qubCnn.exec(ins, {Value("DUP2"), Value(0), Value(0), Value("RUE X"), Value("3")}));
            QVERIFY(db->qubCnn.exec(ins, {Value("DUP3"), Value(15), Value(146), Value(), Value()}));
            QVERIFY(db->qubCnn.exec(ins, {Value("DUP4"), Value(58), Value(999), Value("VIA X"), Value("1")}));
            filled = true;
        }
        Recordset rs;
        QVERIFY(rs.open(db->qubCnn, "SELECT * FROM Ditte WHERE codFisc = ?", {Value(code)}));
        QVERIFY(!rs.EOF_());
        ScriptedMessages sm;
        sm.answer(answer);
        QCOMPARE(::chiediDuplicato(rs), result);
        QCOMPARE(sm.boxes().size(), 1);
        QCOMPARE(nl(sm.boxes()[0].text), text);
        QCOMPARE(sm.boxes()[0].style, 36);
        QCOMPARE(sm.boxes()[0].title, qub->Caption());
    }

    void clessidra()
    {
        // The return value is the state before the call, so a caller can put back what it found.
        QVERIFY(!setClessidra(true));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(setClessidra(true));               // already on: stays on
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // One switch-off is enough after two switch-ons. Qt stacks override cursors and takes off
        // one at a time, so setClessidra(true) must not push a second one when the hourglass is
        // already there.
        QVERIFY(setClessidra(false));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!setClessidra(false));
    }

    void centra()
    {
        // Half the room left over: (1000 - 300) / 2 is 350 and (800 - 201) / 2 is 299.5, cut to
        // 299.
        QCOMPARE(centraPos(1000, 800, 300, 201), QPoint(350, 299));
        QCOMPARE(centraPos(100, 100, 301, 100), QPoint(-100, 0));   // truncated toward zero
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        auto *child = new QWidget;
        QMdiSubWindow *sub = area.addSubWindow(child);
        sub->resize(300, 201);
        sub->show();
        // The inner widget is passed, but it is the subwindow around it that moves, with its size
        // unchanged. The room is measured on the viewport, which leaves out the area's frame.
        centraForm(child);
        const QSize vp = area.viewport()->size();
        QCOMPARE(sub->pos(), centraPos(vp.width(), vp.height(), 300, 201));
        QCOMPARE(sub->size(), QSize(300, 201));

        // Taller than the area: at the top, centred across.
        auto *tall = new QWidget;
        QMdiSubWindow *subTall = area.addSubWindow(tall);
        // Plain centring would give (h - (h + 200)) / 2, that is -100, and hide the title bar
        // above the edge; the window goes to 0 instead.
        subTall->resize(300, vp.height() + 200);
        subTall->show();
        centraForm(tall);
        QCOMPARE(subTall->pos(), QPoint(centraPos(vp.width(), vp.height(), 300, 0).x(), 0));
    }

    void enterToTab()
    {
        TwoFields w;
        QVERIFY(w.showActive());
        QLineEdit *a = w.a, *b = w.b;
        a->setFocus();
        int k = 65;
        ::enterToTab(k);
        QCOMPARE(k, 65);
        // A focus move may wait in the event queue. Letting pending events run first gives a wrong
        // move the chance to show before `a` is checked.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), a);
        k = 13;
        ::enterToTab(k);
        // The key is passed by reference and comes back as 0, so the caller sees no key left to
        // handle once Enter has moved the focus.
        QCOMPARE(k, 0);
        QTRY_COMPARE(QApplication::focusWidget(), b);
    }

    void columnArithmetic()
    {
        // 300 less 4 and 24 leaves 272, which holds 13 rows of 20 with 12 to spare; a part of a
        // row is not counted. With a height of 10 nothing is left, and the answer is 0, not a
        // negative number.
        QCOMPARE(righeVisibili(300, 20, 4, 24), 13);
        QCOMPARE(righeVisibili(10, 20, 4, 24), 0);
        QCOMPARE(larghezzaColonna(400, 150, 4, true, 17), 229);
        QCOMPARE(larghezzaColonna(400, 150, 4, false, 17), 246);
    }

    // 20 items with about 10 rows visible: the scroll bar's width is kept free; once
    // the items are down to the rows that fit, the column widens again.
    void adattaColonna()
    {
        QTreeWidget list;
        list.setColumnCount(3);
        list.setRootIsDecorated(false);
        list.resize(400, 10 * QFontMetrics(list.font()).height() + 60);
        list.setColumnWidth(0, 100);
        list.setColumnWidth(2, 50);
        for (int i = 0; i < 20; ++i) list.addTopLevelItem(new QTreeWidgetItem(QStringList{"a", "b", "c"}));
        const int frame = 2 * list.frameWidth();
        const int sb = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
        // The column is counted from 1 here, so 2 is the one Qt calls 1. The 0 says that no row
        // count is known yet, and the returned one is what later calls hand back.
        const int rows = ::adattaColonna(&list, 2, 0, false);
        QVERIFY(rows > 0 && rows < 20);
        QCOMPARE(list.columnWidth(1), 400 - 150 - frame - sb);

        // Not at the boundary: nothing refitted.
        list.setColumnWidth(1, 40);
        QCOMPARE(::adattaColonna(&list, 2, rows, false), rows);
        QCOMPARE(list.columnWidth(1), 40);

        while (list.topLevelItemCount() > rows) delete list.takeTopLevelItem(0);
        QCOMPARE(::adattaColonna(&list, 2, rows, false), rows);
        QCOMPARE(list.columnWidth(1), 400 - 150 - frame);

        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"x"}));
        QCOMPARE(::adattaColonna(&list, 2, rows, true), rows);
        QCOMPARE(list.columnWidth(1), 400 - 150 - frame - sb);

        // Only the first two columns counted.
        ::adattaColonna(&list, 2, 0, false, 2);
        QCOMPARE(list.columnWidth(1), 400 - 100 - frame - sb);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
