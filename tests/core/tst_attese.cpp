// The program's wait for a file another program holds, and its check that the file it reads
// or writes is still the one it opened.
// - The wait: three seconds from its start (the program's own, Connection::setInizioAttesa)
//   to the box of the file in use, never less, and the box within five seconds of the work
//   asked for, whatever meets the lock (a save, a road's start, a COMMIT).
// - The check: a file moved away, or another put at its path, is never read by a statement
//   outside a transaction or a road, nor written by a COMMIT or a write whose file changed
//   after its transaction began; it is told as what happened, the file replaced never as a
//   file moved.
#include <QtTest>
#include <QElapsedTimer>
#include "comando.h"
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "fixture.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "qubClass.h"
#include "recordset.h"
#include "sqldb.h"
#include "strada.h"
#include "../sonde/occupante.h"
#include <memory>

namespace {
QByteArray contenuto(const QString &f)
{
    QFile x(f);
    return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
}
} // namespace

class TestAttese : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int cartelle = 0;   // a folder for each case

    // The program's data-access object on a fresh database holding one declaration, ROSSI.
    std::unique_ptr<dbClass> apri(const QString &cartella, std::unique_ptr<qubClass> &q, QString &path)
    {
        QDir().mkpath(cartella);
        path = fixture::makeDb(cartella);
        {
            Connection c;
            if (!c.open(path, false) || !c.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('01234567897', 'ROSSI')"))
                return nullptr;
        }
        q = std::make_unique<qubClass>(cartella);
        q->setWriteOnRelease(false);
        q->writeIniFile("PATH", "Qub2025", path);
        q->writeIniFile("PATH", "Qub2024", QString());
        auto d = std::make_unique<dbClass>(*q);
        if (!d->openQubDb()) return nullptr;
        return d;
    }

    // A save as a window makes it: one row changed in a transaction of its own, the file in
    // use asked about with "Riprova" and "Annulla".
    static bool salva(Connection &cn)
    {
        return ripetiSeInUso(
            [&](DbError *e) {
                Transaction tr(cn);
                if (!tr.active() || !cn.exec("UPDATE SezAnag SET ragSoc = 'NUOVA'") || !tr.commit()) {
                    *e = cn.lastError();
                    return false;
                }
                return true;
            },
            ContestoErrore(Lavoro::Salvataggio));
    }

private slots:
    void cleanup()
    {
        Connection::setInizioAttesa({});
        MsgService::setAnswerHook({});
    }

    // Another program holds the file, as it saves (the program's save waits for the lock to
    // write), whole (a road's first read waits) or reading (the save's COMMIT waits). The
    // program waits three seconds from the start of its own wait, not less, then asks once,
    // "File in uso". The box comes within five seconds of the work asked for: the three of
    // the wait and two for the pauses' late wake-ups on a loaded machine; a wait of six
    // misses it by a whole second, however fast the machine. The pauses the wait asks for
    // add up to three seconds. "Annulla": nothing written.
    void attesaInUso_data()
    {
        QTest::addColumn<int>("presa");
        QTest::addColumn<bool>("strada");   // a road's start; else a save
        QTest::newRow("save, the file held by a save") << int(Occupante::Presa::Scrittura) << false;
        QTest::newRow("save, the file held by a reader: its COMMIT") << int(Occupante::Presa::Lettura) << false;
        QTest::newRow("road, the file held whole") << int(Occupante::Presa::Esclusiva) << true;
    }
    void attesaInUso()
    {
        QFETCH(int, presa);
        QFETCH(bool, strada);
        std::unique_ptr<qubClass> q;
        QString path;
        auto d = apri(dir.filePath(QStringLiteral("attesa%1").arg(++cartelle)), q, path);
        QVERIFY(d);
        const QByteArray prima = contenuto(path);
        ScriptedMessages msgs;
        QElapsedTimer orologio;
        QList<qint64> inizi;   // the program's own starts of its waits
        Connection::setInizioAttesa([&] { inizi << orologio.nsecsElapsed(); });
        qint64 box = -1;
        QStringList estranei;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (!fixture::boxInUso(b, path)) {
                estranei << b.title + QStringLiteral(": ") + b.text;
                return 0;
            }
            if (box < 0) box = orologio.nsecsElapsed();
            return int(vbCancel);
        });
        auto altro = std::make_unique<Occupante>(path, QByteArray(), Occupante::Presa(presa));
        QVERIFY(altro->preso());
        PauseSqlite pause(PauseSqlite::Dormite);
        orologio.start();
        if (strada) {
            const Strada s(d->qubCnn);
            QVERIFY(!s);
        } else {
            QVERIFY(!salva(d->qubCnn));
        }
        const qint64 fine = orologio.nsecsElapsed();
        QCOMPARE(estranei, QStringList());
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(inizi.size(), 1);
        QVERIFY(box >= 0);
        const auto ms = [](qint64 ns) { return QString::number(ns / 1000000); };
        // Never before the wait: SQLite sleeps at least what it is asked.
        QVERIFY2(box - inizi.first() >= 2950 * qint64(1000000), qPrintable(ms(box - inizi.first())));
        QVERIFY2(fine < 5000 * qint64(1000000), qPrintable(ms(fine)));
        QCOMPARE(pause.millisecondi(), qint64(3000));

        altro.reset();
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QCOMPARE(contenuto(path), prima);
        QCOMPARE(d->qubCnn.scalar("SELECT group_concat(ragSoc) FROM SezAnag").toString(), QStringLiteral("ROSSI"));
    }

    // The file opened moved away (renamed) or replaced (another file renamed onto its path)
    // while the program holds it, at each place a reading or a write begins without a road:
    // a query outside a transaction (a value, a recordset, the list of tables, a long run's
    // statement prepared before the change and executed after it), the first write
    // of a transaction begun before the change (SQLite's own check, told the same way), a
    // COMMIT of what was written before the change. Nothing read from either file, nothing
    // written into either, no journal left; the error says what happened, a file replaced as
    // replaced. The file moved put back, the same work reads or writes it.
    void fileCambiato_data()
    {
        QTest::addColumn<QString>("dove");
        QTest::addColumn<bool>("sostituito");
        for (const char *dove : {"value", "recordset", "tables", "prepared", "write", "commit"})
            for (bool sostituito : {false, true})
                QTest::addRow("%s, %s", dove, sostituito ? "replaced" : "moved") << QString::fromLatin1(dove) << sostituito;
    }
    void fileCambiato()
    {
        QFETCH(QString, dove);
        QFETCH(bool, sostituito);
        const QString cartella = dir.filePath(QStringLiteral("cambiato%1").arg(++cartelle));
        std::unique_ptr<qubClass> q;
        QString path;
        auto d = apri(cartella, q, path);
        QVERIFY(d);
        Connection &cn = d->qubCnn;
        // The file opened, read through a descriptor of its own whatever becomes of its name.
        QFile aperto(path);
        QVERIFY(aperto.open(QIODevice::ReadOnly));
        const QByteArray primaAperto = aperto.readAll();
        const QString altrove = QDir(cartella).filePath(QStringLiteral("altrove.db"));
        // Another file of the program, with another declaration.
        const QString altro = QDir(cartella).filePath(QStringLiteral("altro.db"));
        QVERIFY(fixture::copia(path, altro));
        {
            Connection c;
            QVERIFY(c.open(altro, false));
            QVERIFY(c.exec("UPDATE SezAnag SET ragSoc = 'ALTRA'"));
        }
        const auto cambia = [&] {
            if (sostituito) return QFile::remove(path) && QFile::rename(altro, path);
            return QFile::rename(path, altrove);
        };
        // A long run's statement, prepared before the change and executed after it.
        Comando preparato(cn, QStringLiteral("SELECT ragSoc FROM SezAnag"));
        QVERIFY(preparato.pronto());
        const auto leggi = [&](DbError &e) {
            e = {};
            if (dove == QLatin1String("prepared")) {
                QStringList r;
                if (preparato.esegui({}))
                    while (preparato.prossima()) r << preparato.valore(0).toString();
                e = preparato.errore();
                return r.join(QLatin1Char(','));
            }
            if (dove == QLatin1String("value")) {
                const Value v = cn.scalar("SELECT group_concat(ragSoc) FROM SezAnag");
                e = cn.lastError();
                return v.isNull() ? QString() : v.toString();
            }
            if (dove == QLatin1String("recordset")) {
                Recordset rs;
                if (!rs.open(cn, "SELECT ragSoc FROM SezAnag")) {
                    e = rs.lastError();
                    return QString();
                }
                QStringList r;
                for (; !rs.EOF_(); rs.MoveNext()) r << rs.field(0).toString();
                return r.join(QLatin1Char(','));
            }
            return cn.hasTable(QStringLiteral("SezAnag"), &e) ? QStringLiteral("SezAnag") : QString();
        };
        const bool scrive = dove == QLatin1String("write") || dove == QLatin1String("commit");
        QString letto;
        DbError e;
        if (dove == QLatin1String("write")) {
            // Begun (the lock to write taken) before the change; its first write after it.
            Transaction tr(cn);
            QVERIFY(tr.active());
            QVERIFY(cambia());
            QVERIFY(!cn.exec("UPDATE SezAnag SET ragSoc = 'NUOVA'"));
            e = cn.lastError();
        } else if (dove == QLatin1String("commit")) {
            // Written before the change, committed after it.
            Transaction tr(cn);
            QVERIFY(tr.active());
            QVERIFY(cn.exec("UPDATE SezAnag SET ragSoc = 'NUOVA'"));
            QVERIFY(cambia());
            QVERIFY(!tr.commit());
            e = cn.lastError();
        } else {
            QVERIFY(cambia());
            letto = leggi(e);
        }
        QCOMPARE(letto, QString());
        QVERIFY2(archivioCambiato(e), qPrintable(QString::number(e.code) + QLatin1Char(' ') + e.message));
        QCOMPARE(archivioSostituito(e), sostituito);
        QCOMPARE(e.message, erroreArchivioCambiato(path, sostituito).message);
        QVERIFY(!cn.inTransaction());
        aperto.seek(0);
        QCOMPARE(aperto.readAll(), primaAperto);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        if (sostituito) {
            Connection c;
            QVERIFY(c.open(path, true));
            QCOMPARE(c.scalar("SELECT group_concat(codFisc || ragSoc) FROM SezAnag").toString(), QStringLiteral("01234567897ALTRA"));
            return;
        }
        QCOMPARE(contenuto(altrove), primaAperto);

        // Put back: the file the program opened is at its path again, and is worked on.
        QVERIFY(QFile::rename(altrove, path));
        if (scrive) {
            Transaction tr(cn);
            QVERIFY(tr.active());
            QVERIFY(cn.exec("UPDATE SezAnag SET ragSoc = 'NUOVA'"));
            QVERIFY(tr.commit());
            QCOMPARE(cn.scalar("SELECT group_concat(ragSoc) FROM SezAnag").toString(), QStringLiteral("NUOVA"));
        } else {
            QCOMPARE(leggi(e), dove == QLatin1String("tables") ? QStringLiteral("SezAnag") : QStringLiteral("ROSSI"));
            QVERIFY(!e.isError());
        }
    }
};

QTEST_MAIN(TestAttese)
#include "tst_attese.moc"
