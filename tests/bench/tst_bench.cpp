// The season benchmark: the synthetic season (the same seed gives the same rows, about
// a hundred rows per declaration, every family present) and `qubtool bench` at a tiny N:
// every step completes and the season exported, imported into an empty database and
// exported again gives the same bytes. No time is checked here.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include "stagione.h"
#include "testPaths.h"
#include "fineProcesso.h"

namespace {
QString bin(const QString &nome) { return fixture::programPath(nome); }

QString copiaVuoto(const QString &dir, const QString &nome)
{
    const QString p = dir + QLatin1Char('/') + nome;
    QFile::copy(bin(QStringLiteral("Qub2026.db")), p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

// Every row of the declaration tables, keys included, in key order.
QByteArray contenuto(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QByteArray out;
    for (const char *t : {"SezAnag", "SaAut", "SezRic", "SezRif", "ModRif", "RecRif", "SezInt", "ModInt", "SezVfu", "RecVfu",
                          "ModVfu", "RecModVfu", "SezRaee", "RecRaee", "ModRaee", "RecModRaee", "SezImb", "RecImb", "ModImb",
                          "RecModImb"}) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + t + " ORDER BY 1").constData(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char *v = sqlite3_column_text(st, c);
                out += v ? reinterpret_cast<const char *>(v) : "<null>";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

qint64 conta(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}
} // namespace

class tst_bench : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void stagioneRiproducibile()
    {
        QVERIFY(dir_.isValid());
        const QString a = copiaVuoto(dir_.path(), QStringLiteral("a.db")), b = copiaVuoto(dir_.path(), QStringLiteral("b.db"));
        for (const QString &p : {a, b}) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(p).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const bench::EsitoStagione e = bench::generaStagione(db, 40, 7u);
            sqlite3_close(db);
            QVERIFY2(e.ok, qPrintable(e.errore));
            QCOMPARE(e.dichiarazioni, 40);
            // About a hundred rows per declaration.
            QVERIFY2(e.righe > 40 * 50 && e.righe < 40 * 200, qPrintable(QString::number(e.righe)));
        }
        QCOMPARE(contenuto(a), contenuto(b));
        // Every family is there, names with apostrophes and accents among them.
        for (const char *sql : {"SELECT COUNT(*) FROM SaAut", "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 5",
                                "SELECT COUNT(*) FROM RecRif", "SELECT COUNT(*) FROM ModInt", "SELECT COUNT(*) FROM ModVfu",
                                "SELECT COUNT(*) FROM RecModRaee", "SELECT COUNT(*) FROM ModImb",
                                "SELECT COUNT(*) FROM SezAnag WHERE ragSoc LIKE '%''%'"})
            QVERIFY2(conta(a, sql) > 0, sql);
    }

    // The start-up is timed on a build of its own (the program's body, ended once the home
    // page is up): the program users run reads no switch of the benchmark's, and the
    // start-up program ends by itself on the databases of its settings.
    void avvioMisuratoAParte()
    {
        QFile programma(bin(QStringLiteral("qub2026")));
        QVERIFY(programma.open(QIODevice::ReadOnly));
        QVERIFY(!programma.readAll().contains("QUB_MISURA_AVVIO"));
        const QString cartella = dir_.filePath(QStringLiteral("avvio"));
        QVERIFY(QDir().mkpath(cartella));
        const QString db = copiaVuoto(cartella, QStringLiteral("Qub2026.db"));
        {
            // A registered user: the start-up goes to the home page without a question.
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(h);
        }
        QFile ini(cartella + QStringLiteral("/qub2026.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[PATH]\r\nQub2025=%1\r\n").arg(db).toLatin1());
        ini.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUB_PROGRAM_FOLDER"), cartella);
        p.setProcessEnvironment(env);
        p.start(bin(QStringLiteral("qub2026avvio")), {});
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    // A tiny season: every step completes and the round trip holds.
    void benchPiccolo()
    {
        const QString db = dir_.filePath(QStringLiteral("stagione.db"));
        QProcess p;
        p.start(bin(QStringLiteral("qubtool")), {QStringLiteral("bench"), QStringLiteral("--db"), db, QStringLiteral("--n"),
                                                 QStringLiteral("20")});
        QVERIFY(fixture::attendiFine(p));
        const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
        const QString errori = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(uscita + errori));
        QVERIFY(uscita.contains(QStringLiteral("stessi byte")));
        QFile j(db + QStringLiteral(".json"));
        QVERIFY(j.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(j.readAll()).object();
        QCOMPARE(o.value(QStringLiteral("andata_ritorno")).toBool(), true);
        QCOMPARE(o.value(QStringLiteral("passi")).toArray().size(), 8);
        for (const auto &v : o.value(QStringLiteral("passi")).toArray())
            QVERIFY2(v.toObject().value(QStringLiteral("ok")).toBool(), qPrintable(v.toObject().value(QStringLiteral("nome")).toString()));
        // The work files are gone; the season stays.
        QVERIFY(QFileInfo::exists(db));
        QVERIFY(!QFileInfo::exists(db + QStringLiteral(".parziale")));
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("stagione.db.bench*")}, QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());

        // An existing file is refused and left as it was.
        const QByteArray prima = contenuto(db);
        QProcess q;
        q.start(bin(QStringLiteral("qubtool")), {QStringLiteral("bench"), QStringLiteral("--db"), db, QStringLiteral("--n"),
                                                 QStringLiteral("2")});
        QVERIFY(fixture::attendiFine(q));
        QCOMPARE(q.exitCode(), 2);
        QCOMPARE(contenuto(db), prima);
    }
};

QTEST_MAIN(tst_bench)
#include "tst_bench.moc"
