// A database whose permission bits mark it read-only (mode 444), left with a hot journal
// by a writer killed inside a transaction: every opening refuses it in Italian and leaves
// the file and its journal byte for byte as they were, for the administrator too (whom
// the system would let write the file): qubtool verify, export, print and import, the
// program's opening of the current and of the previous year's file, and the test of the
// linking window. Without the journal the same file opens as before.
#include <QtTest>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>
#include "fixture.h"
#include "processo.h"
#include "dbClass.h"
#include "qubClass.h"
#include "linking.h"
#include "msgservice.h"
#include "sqldb.h"

namespace {
QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool segnaSolaLettura(const QString &p) { return ::chmod(QFile::encodeName(p).constData(), 0444) == 0; }

// What a read-only opening says of such a file, and what the import says of any file it
// may not write.
QString interrotto(const QString &p)
{
    return QString::fromUtf8("Il file %1 è rimasto a metà di un salvataggio interrotto e non può essere ripristinato: "
                             "non può essere scritto (sola lettura).")
        .arg(QDir::toNativeSeparators(p));
}
QString solaLettura(const QString &p)
{
    return QString::fromUtf8("Il file %1 non può essere scritto (sola lettura).").arg(QDir::toNativeSeparators(p));
}
QString inFrase(const QString &s) { return s.left(1).toLower() + s.mid(1); }

void scriviPercorsi(qubClass &q, const QString &corrente, const QString &precedente = QString())
{
    q.writeIniFile("PATH", "Qub2025", corrente);
    q.writeIniFile("PATH", "Qub2024", precedente);
}
} // namespace

class TestGiornaleProtetto : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString modello;
    int n_ = 0;

    QString cartella()
    {
        const QString d = tmp.filePath(QStringLiteral("c%1").arg(++n_));
        QDir().mkpath(d);
        return d;
    }

    // A copy of the model in a folder of its own, with the hot journal a killed writer
    // leaves (or, without it, as last committed), the copy marked read-only; its bytes and
    // its journal's as they are now.
    struct Protetto {
        QString db;
        QByteArray file, giornale;
        bool intatto() const
        {
            return leggi(db) == file && leggi(db + QStringLiteral("-journal")) == giornale
                && (QFileInfo(db).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) == 0;
        }
    };
    bool protetto(Protetto &p, bool conGiornale = true)
    {
        p.db = cartella() + QStringLiteral("/Qub2026.db");
        if (conGiornale ? !fixture::giornaleCaldo(modello, p.db) : !QFile::copy(modello, p.db)) return false;
        if (!segnaSolaLettura(p.db)) return false;
        p.file = leggi(p.db);
        p.giornale = leggi(p.db + QStringLiteral("-journal"));
        return !p.file.isEmpty() && (conGiornale == p.giornale.startsWith(QByteArray::fromHex("d9d505f9")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(fixture::programPath(QStringLiteral("qubtool"))));
        modello = fixture::makeDb(cartella());
        Connection cn;
        QVERIFY(cn.open(modello, false));
        QVERIFY(cn.exec("INSERT INTO SezAnag (saAnno, codFisc, ragSoc) VALUES (2025, '01234567897', 'ROSSI')"));
        if (::geteuid() != 0)
            qInfo("not run by the administrator: SQLite itself refuses to roll the journal back here");
    }

    void qubtool_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("scrive");   // the subcommand writes the database
        QTest::newRow("verify") << QStringList{"verify", "--all"} << false;
        // Its verification writes the exportable marks.
        QTest::newRow("export") << QStringList{"export", "--out", "@OUT@.000"} << true;
        QTest::newRow("print") << QStringList{"print", "--id", "1", "--out", "@OUT@.pdf"} << false;
        QTest::newRow("import") << QStringList{"import", "@FILE@"} << true;
        QTest::newRow("import --check-only") << QStringList{"import", "--check-only", "@FILE@"} << true;
    }
    void qubtool()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, scrive);
        Protetto p;
        QVERIFY(protetto(p));
        const QString d = QFileInfo(p.db).absolutePath();
        const QString dichiarazioni = d + "/Qub2025.000";
        {
            QFile f(dichiarazioni);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        args.replaceInStrings("@OUT@", d + "/uscita");
        args.replaceInStrings("@FILE@", dichiarazioni);
        args.insert(1, "--db");
        args.insert(2, p.db);
        const fixture::Uscita e = fixture::esegui(fixture::programPath(QStringLiteral("qubtool")), args);
        QCOMPARE(e.rc, 2);
        QCOMPARE(QString::fromUtf8(e.err),
                 QStringLiteral("qubtool: ") + inFrase(scrive ? solaLettura(p.db) : interrotto(p.db)) + QLatin1Char('\n'));
        QVERIFY(e.out.isEmpty());
        QVERIFY(p.intatto());
        QVERIFY(!QFileInfo::exists(d + "/uscita.000"));
        QVERIFY(!QFileInfo::exists(d + "/uscita.pdf"));
    }

    // The program's opening: the current file is refused with the box of a file that does
    // not open (the linking window follows at start); a previous year's file so is not
    // linked, the current one works.
    void programma_data()
    {
        QTest::addColumn<bool>("corrente");
        QTest::newRow("current year") << true;
        QTest::newRow("previous year") << false;
    }
    void programma()
    {
        QFETCH(bool, corrente);
        Protetto p;
        QVERIFY(protetto(p));
        const QString d = cartella();
        qubClass q(d);
        q.setWriteOnRelease(false);
        if (corrente) scriviPercorsi(q, p.db);
        else scriviPercorsi(q, fixture::makeDb(d), p.db);
        ScriptedMessages msgs;
        {
            dbClass data(q);
            QCOMPARE(data.openQubDb(), !corrente);
            QCOMPARE(data.qubDbOpened(), !corrente);
            QVERIFY(!data.oldDbOpened());
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.boxes()[0].title.startsWith(corrente ? QStringLiteral("Connessione database QUB (")
                                                              : QStringLiteral("Connessione database QUB anno precedente (")),
                     qPrintable(msgs.boxes()[0].title));
            // Told in Italian alone: no English of SQLite below it.
            QCOMPARE(msgs.boxes()[0].text, interrotto(p.db));
        }
        QVERIFY(p.intatto());
    }

    // The linking window tests a chosen file before anything changes: refused the same way.
    void collegamento_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("current year") << 0;
        QTest::newRow("previous year") << 1;
    }
    void collegamento()
    {
        QFETCH(int, file);
        Protetto p;
        QVERIFY(protetto(p));
        qubClass q(cartella());
        q.setWriteOnRelease(false);
        ScriptedMessages msgs;
        QString percorso = p.db;
        QVERIFY(!verificaArchivio(q, file, percorso));
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes()[0].text.startsWith(interrotto(p.db)));
        // The test of the tables never gets as far: the file does not open.
        Connection cn;
        QVERIFY(!cn.open(p.db, true));
        QCOMPARE(cn.lastError().code, SQLITE_READONLY_ROLLBACK);
        QVERIFY(p.intatto());
    }

    // Without a journal a read-only file opens as it always did: read-only openings (the
    // previous year's file, the tools that only read) and the program's own.
    void senzaGiornale()
    {
        Protetto p;
        QVERIFY(protetto(p, false));
        Connection cn;
        QVERIFY2(cn.open(p.db, true), qPrintable(cn.lastError().message));
        QCOMPARE(cn.scalar("SELECT group_concat(ragSoc) FROM SezAnag").toString(), QStringLiteral("ROSSI"));
        cn.close();
        const QString d = cartella();
        qubClass q(d);
        q.setWriteOnRelease(false);
        scriviPercorsi(q, fixture::makeDb(d), p.db);
        ScriptedMessages msgs;
        {
            dbClass data(q);
            QVERIFY(data.openQubDb());
            QVERIFY(data.oldDbOpened());
            QCOMPARE(msgs.boxes().size(), 0);
        }
        const fixture::Uscita e = fixture::esegui(fixture::programPath(QStringLiteral("qubtool")), {"verify", "--db", p.db, "--all"});
        QVERIFY2(e.rc == 0 || e.rc == 1, e.err.constData());
        QVERIFY2(QString::fromUtf8(e.out + e.err).contains("ROSSI"), (e.out + e.err).constData());
        QVERIFY(leggi(p.db) == p.file);
    }
};

QTEST_MAIN(TestGiornaleProtetto)
#include "tst_giornaleprotetto.moc"
