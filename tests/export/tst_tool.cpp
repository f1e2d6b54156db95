// `qubtool export`: counts equal the header, exit codes, nothing written on 1 or 2,
// round trip of the clock; through the shared runner in-process and through the built
// program run as its own process.
#include <QtTest>
#include <QProcess>
#include "esportaTool.h"
#include "expTest.h"
#include "toolrun.h"
#include "processo.h"
#include "testPaths.h"

namespace {
QList<tool::Command> comandi()
{
    return {{QStringLiteral("export"), QStringLiteral("export --db FILE --out FILE [--id N ...] [--at YYYY-MM-DDThh:mm:ss]"),
             {{QStringLiteral("out"), tool::Arg::Text}, {QStringLiteral("id"), tool::Arg::Integer, true},
              {QStringLiteral("at"), tool::Arg::DateTime}},
             0, 0, tool::DbUse::ReadOnly, esportaTool}};
}

struct Uscita { int rc; QString out, err; };

Uscita esegui(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = tool::run(comandi(), args, o, e);
    o.flush();
    e.flush();
    return {rc, out, err};
}

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

struct Processo { int rc = -1; QString out, err; };

Processo programma(const QStringList &args)
{
    const fixture::Uscita u = fixture::esegui(qubtoolPath(), args, 60000);
    return {u.rc, QString::fromUtf8(u.out), QString::fromUtf8(u.err)};
}

QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestTool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString db, dbErrato;
    qint64 a = 0, b = 0;
private slots:
    void initTestCase()
    {
        db = et::makeDb(dir.path(), "buono.db");
        et::Db d(db);
        a = d.dichiarazione("BBB", "B");
        b = d.dichiarazione("AAA", "A");
        d.insert("SezRif", {{"saID", a}, {"rifCod", "150101"}});
        dbErrato = et::makeDb(dir.path(), "errato.db");
        et::Db e(dbErrato);
        e.dichiarazione("AAA", "A", {{"Mesi", 123}});
    }

    void casi_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<int>("rc");
        QTest::addColumn<bool>("file");
        QTest::newRow("tutte") << "tutte" << 0 << true;
        QTest::newRow("una") << "una" << 0 << true;
        QTest::newRow("senza --out") << "senzaOut" << 2 << false;
        QTest::newRow("id sconosciuto") << "ignoto" << 2 << false;
        QTest::newRow("db mancante") << "manca" << 2 << false;
        QTest::newRow("Mesi 123") << "errato" << 1 << false;
    }
    void casi()
    {
        QFETCH(QString, quale);
        QFETCH(int, rc);
        QFETCH(bool, file);
        const QString out = dir.filePath(quale + ".000");
        QStringList args{"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09"};
        if (quale == "una") args << "--id" << QString::number(a);
        if (quale == "senzaOut") args = QStringList{"export", "--db", db};
        if (quale == "ignoto") args << "--id" << "999";
        if (quale == "manca") args[2] = dir.filePath("nessuno.db");
        if (quale == "errato") args[2] = dbErrato;
        const Uscita u = esegui(args);
        QCOMPARE(u.rc, rc);
        QCOMPARE(QFile::exists(out), file);
        if (!file) return;
        const QByteArray bytes = leggi(out);
        QCOMPARE(et::controllaFile(bytes), QString());
        const QStringList righe = u.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(righe.size(), 32);
        QCOMPARE(righe[0], QStringLiteral("dichiarazioni %1").arg(quale == "una" ? 1 : 2));
        const QByteArray h = bytes.left(488);
        QCOMPARE(righe[1], QStringLiteral("record %1").arg(h.mid(30, 8).toInt()));
        static const char *tipi[] = {"AA", "AB", "BA"};
        for (int k = 0; k < 3; ++k)
            QCOMPARE(righe[2 + k], QStringLiteral("%1 %2").arg(tipi[k]).arg(h.mid(39 + 6 * k, 5).toInt()));
        QCOMPARE(righe[31], QStringLiteral("AR 0"));
        // Same clock, same bytes.
        const QString out2 = dir.filePath(quale + "-2.000");
        args[4] = out2;
        QCOMPARE(esegui(args).rc, 0);
        QCOMPARE(leggi(out2), bytes);
        if (quale == "tutte") QCOMPARE(bytes.mid(490 + 8, 3), QByteArray("AAA"));   // CodFisc order
    }

    // The built program: the same output and the same bytes as the runner in-process;
    // exit 1 and 2 write nothing; the file's lines carry the declaration and the clock.
    void programmaEsterno_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<int>("rc");
        QTest::newRow("tutte") << "tutte" << 0;
        QTest::newRow("Mesi 123") << "errato" << 1;
        QTest::newRow("id sconosciuto") << "ignoto" << 2;
        QTest::newRow("senza --out") << "senzaOut" << 2;
    }
    void programmaEsterno()
    {
        QFETCH(QString, quale);
        QFETCH(int, rc);
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        const QString out = dir.filePath("p-" + quale + ".000");
        QStringList args{"export", "--db", quale == "errato" ? dbErrato : db, "--out", out, "--at", "2026-03-07T14:05:09"};
        if (quale == "ignoto") args << "--id" << "999";
        if (quale == "senzaOut") args = QStringList{"export", "--db", db};
        const Processo p = programma(args);
        QCOMPARE(p.rc, rc);
        QCOMPARE(QFile::exists(out), rc == 0);
        QCOMPARE(QDir(dir.path()).entryList({"p-" + quale + "*", "*.tmp", ".*"}, QDir::Files | QDir::Hidden).size(), rc == 0 ? 1 : 0);
        if (rc != 0) {
            QVERIFY(!p.err.trimmed().isEmpty());
            if (quale == "errato") QVERIFY2(p.err.contains(QStringLiteral("Esportazione non eseguita: dichiarazione n. ")), qPrintable(p.err));
            return;
        }
        const QByteArray bytes = leggi(out);
        QCOMPARE(et::controllaFile(bytes), QString());
        // The same as in-process.
        const QString out2 = dir.filePath("i-" + quale + ".000");
        args[4] = out2;
        const Uscita u = esegui(args);
        QCOMPARE(u.rc, 0);
        QCOMPARE(p.out, u.out);
        QCOMPARE(leggi(out2), bytes);
        // Every line of a declaration carries its export id: saID, then the clock.
        const QList<QByteArray> righe = et::righe(bytes);
        int aa = 0;
        for (const QByteArray &r : righe.mid(1)) {
            if (!r.startsWith("AA;")) continue;
            ++aa;
            const qint64 id = r.mid(25, 3).toLongLong();
            QVERIFY(id == a || id == b);
            QCOMPARE(r.mid(25, 15), QByteArray::number(id).rightJustified(3, '0') + "260307140509");
        }
        QCOMPARE(aa, 2);
    }
};

QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
