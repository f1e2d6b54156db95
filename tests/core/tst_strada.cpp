// The reading of a road (strada.h): the file taken for reading at the road's start, asked
// about with "Riprova" and "Annulla" when another program holds it; nothing it holds while
// the user answers a box or works in a modal window; writes never held inside it; roads
// nested. "Another program" is a second connection of the test's own: it commits while
// the road lets the file go, and cannot while the road reads.
#include <QtTest>
#include "fixture.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "sqldb.h"
#include "strada.h"
#include "errinfo.h"
#include "../sonde/occupante.h"
#include <memory>
#include <sqlite3.h>

namespace {

// Another program's write, committed at once: false when the file is held (no wait).
bool scriveAltro(const QString &path, const QString &nome)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    const QByteArray sql = "INSERT INTO prova (nome) VALUES ('" + nome.toUtf8() + "')";
    const bool ok = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// What another program reads of the table.
int righeAltro(const QString &path)
{
    sqlite3 *h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM prova", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return n;
}

} // namespace

class TestStrada : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Connection> cn;
    // The connection's own waits, their pauses counted and not slept: the lock found taken at once.
    std::unique_ptr<PauseSqlite> pause;

    int righe()
    {
        return int(cn->scalar(QStringLiteral("SELECT count(*) FROM prova")).toLong());
    }

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("strada%1.db").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
        QFile::remove(path);
        cn = std::make_unique<Connection>();
        QVERIFY(cn->open(path, false, true));
        QVERIFY(cn->exec(QStringLiteral("CREATE TABLE prova (id INTEGER PRIMARY KEY, nome TEXT)")));
        pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
    }
    void cleanup()
    {
        pause.reset();
        cn.reset();
    }

    // The file held by another program as the road starts: the box, then the answer.
    void fileInUsoAllInizio_data()
    {
        QTest::addColumn<bool>("riprova");
        QTest::newRow("Riprova") << true;
        QTest::newRow("Annulla") << false;
    }
    void fileInUsoAllInizio()
    {
        QFETCH(bool, riprova);
        ScriptedMessages sm;
        auto altro = std::make_unique<Occupante>(path);
        QVERIFY(altro->preso());
        int domande = 0;
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            ++domande;
            if (r.title != titoloFileInUso() || r.buttons != vbRetryCancel) return vbOK;   // a box not expected: fails below
            if (!riprova) return vbCancel;
            altro.reset();   // the other program lets the file go
            return vbRetry;
        });
        {
            const Strada strada(*cn);
            QCOMPARE(bool(strada), riprova);
            QCOMPARE(domande, 1);
            QCOMPARE(pause->millisecondi(), qint64(3000));
            const MsgRecord box = sm.boxes().value(0);
            QCOMPARE(box.title, titoloFileInUso());
            QVERIFY2(box.text.contains(QStringLiteral("è in uso da un altro programma")), qPrintable(box.text));
            QCOMPARE(box.defaultButton, vbDefaultButton2);   // "Annulla"
            // "Riprova": the road reads, and holds the file while it lives.
            QCOMPARE(cn->inLettura(), riprova);
            if (riprova) QVERIFY(!scriveAltro(path, QStringLiteral("durante")));
        }
        QVERIFY(!cn->inLettura());
        altro.reset();
        QVERIFY(scriveAltro(path, QStringLiteral("dopo")));
        QCOMPARE(sm.boxes().size(), 1);
    }

    // A road whose start failed (the file in use, "Annulla") began no reading, and ends
    // none: the road outside it, whose reading a box had let go, takes the file again at its
    // next read and holds it until its own end.
    void stradaNonIniziataNonChiudeQuellaFuori()
    {
        ScriptedMessages sm;
        MsgService::setAnswerHook([](const MsgRecord &r) { return r.buttons == vbRetryCancel ? int(vbCancel) : int(vbOK); });
        {
            const Strada fuori(*cn);
            QVERIFY(fuori);
            QCOMPARE(righe(), 0);
            msgBox(QStringLiteral("Una domanda"));   // lets the file go while it is up
            QVERIFY(!cn->inLettura());
            {
                Occupante altro(path);
                QVERIFY(altro.preso());
                const Strada dentro(*cn);
                QVERIFY(!dentro);
                QCOMPARE(pause->millisecondi(), qint64(3000));
            }
            QCOMPARE(righe(), 0);
            QVERIFY(cn->inLettura());
            QVERIFY(!scriveAltro(path, QStringLiteral("durante la strada")));
        }
        QVERIFY(!cn->inLettura());
        QVERIFY(scriveAltro(path, QStringLiteral("dopo")));
        MsgService::setAnswerHook({});
        QCOMPARE(sm.boxes().size(), 2);
        QCOMPARE(sm.boxes().at(1).title, titoloFileInUso());
    }

    // One state read for the whole road: another program's commit waits until it ends.
    void unaLetturaPerStrada()
    {
        ScriptedMessages sm;
        {
            const Strada strada(*cn);
            QVERIFY(strada);
            QCOMPARE(righe(), 0);
            QVERIFY(!scriveAltro(path, QStringLiteral("a")));
            QCOMPARE(righe(), 0);
            {
                // A road inside it shares the reading, and ending leaves it held.
                const Strada dentro(*cn);
                QVERIFY(dentro);
            }
            QVERIFY(cn->inLettura());
            QVERIFY(!scriveAltro(path, QStringLiteral("b")));
        }
        QVERIFY(!cn->inLettura());
        QVERIFY(scriveAltro(path, QStringLiteral("c")));
        QCOMPARE(righe(), 1);
        QVERIFY(sm.boxes().isEmpty());
    }

    // A box or a modal window lets the file go while the user answers; the road's next
    // read takes it again. A road begun inside a modal window has a reading of its own,
    // and the one outside does not take the file again while the window is up.
    void attesaDellUtente()
    {
        ScriptedMessages sm;
        bool scrittoDurante = false;
        MsgService::setAnswerHook([&](const MsgRecord &) {
            scrittoDurante = scriveAltro(path, QStringLiteral("durante il box"));
            return vbOK;
        });
        const Strada strada(*cn);
        QVERIFY(strada);
        QCOMPARE(righe(), 0);
        msgBox(QStringLiteral("Una domanda"));
        QVERIFY(scrittoDurante);
        QVERIFY(!cn->inLettura());
        QCOMPARE(righe(), 1);
        QVERIFY(cn->inLettura());
        {
            const AttesaUtente finestra;
            QVERIFY(!cn->inLettura());
            QCOMPARE(righe(), 1);
            QVERIFY(!cn->inLettura());
            QVERIFY(scriveAltro(path, QStringLiteral("nella finestra")));
            {
                const Strada lista(*cn);
                QVERIFY(lista);
                QVERIFY(cn->inLettura());
                QVERIFY(!scriveAltro(path, QStringLiteral("durante la lista")));
            }
            QVERIFY(!cn->inLettura());
            QVERIFY(scriveAltro(path, QStringLiteral("dopo la lista")));
        }
        QCOMPARE(righe(), 3);
        QVERIFY(cn->inLettura());
    }

    // A write inside a road is committed as it would be without one, by itself or in a
    // transaction of the program; the road then reads on.
    void scrittureNellaStrada()
    {
        ScriptedMessages sm;
        const Strada strada(*cn);
        QVERIFY(strada);
        QCOMPARE(righe(), 0);
        QVERIFY(!cn->inTransaction());
        QVERIFY(cn->exec(QStringLiteral("INSERT INTO prova (nome) VALUES (?)"), {Value(QStringLiteral("sola"))}));
        QCOMPARE(righeAltro(path), 1);
        QCOMPARE(righe(), 1);
        QVERIFY(cn->inLettura());
        {
            Transaction tr(*cn);
            QVERIFY(tr.active());
            QVERIFY(cn->inTransaction());
            QVERIFY(cn->exec(QStringLiteral("INSERT INTO prova (nome) VALUES ('in transazione')")));
            QCOMPARE(righe(), 2);
            QVERIFY(tr.commit());
        }
        QCOMPARE(righeAltro(path), 2);
        QCOMPARE(righe(), 2);
        QVERIFY(cn->inLettura());
        // A transaction begun by its own statement too.
        QVERIFY(cn->exec(QStringLiteral("BEGIN")));
        QVERIFY(cn->exec(QStringLiteral("INSERT INTO prova (nome) VALUES ('begin')")));
        QVERIFY(cn->exec(QStringLiteral("COMMIT")));
        QCOMPARE(righeAltro(path), 3);
        QVERIFY(sm.boxes().isEmpty());
    }
};

QTEST_MAIN(TestStrada)
#include "tst_strada.moc"
