#include <QtTest>
#include "errinfo.h"
#include "fixture.h"
#include "dbClass.h"
#include "qubClass.h"
#include "inifile.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "modMain.h"
#include "sqldb.h"
#include "strada.h"
#include "dbbuild.h"
#include "fileSicuri.h"
#include "../sonde/occupante.h"
#include <memory>

namespace {
// The judge of the schema as the link asks it: every table and column for the current
// year's file, the ten tables for last year's; false with the reason in `err` when the
// structure could not be read.
bool hasRequiredTables(Connection &cn, bool currentYear, DbError *err = nullptr)
{
    const GiudizioSchema g = giudicaSchema(cn, currentYear ? Archivio::Corrente : Archivio::Precedente);
    if (err) *err = g.errore;
    return g.completo();
}
// The tables of a file by name: opened read-only for the test and closed again; a file
// that does not open answers false with the reason in `err`.
bool fileHasRequiredTables(const QString &path, bool currentYear, DbError *err = nullptr)
{
    Connection cn;
    if (!cn.open(path, true)) {
        if (err) *err = cn.lastError();
        return false;
    }
    return hasRequiredTables(cn, currentYear, err);
}
} // namespace

class TestDbClass : public QObject {
    Q_OBJECT

    // A program folder with an ini naming `cur` (and `old`) as databases.
    static void writePaths(qubClass &q, const QString &cur, const QString &old = QString())
    {
        q.writeIniFile("PATH", "Qub2025", cur);
        q.writeIniFile("PATH", "Qub2024", old);
    }

private slots:
    void versionStamp_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("inMemory");
        QTest::newRow("older") << QVariant("2.00.05") << "2.01.00" << "2.01.00";
        QTest::newRow("same") << QVariant("2.01.00") << "2.01.00" << "2.01.00";
        QTest::newRow("newer") << QVariant("2.02.00") << "2.02.00" << "2.02.00";
        QTest::newRow("null") << QVariant() << "2.01.00" << "2.01.00";
        QTest::newRow("ten is lower") << QVariant("10.00.00") << "2.01.00" << "2.01.00";
    }
    void versionStamp()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, after);
        QFETCH(QString, inMemory);
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        {
            Connection c;
            QVERIFY(c.open(path, false));
            QVERIFY(c.exec("UPDATE Config SET CnfDbVer = ?", {stored.isValid() ? Value(stored.toString()) : Value()}));
        }
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, path);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QCOMPARE(d.qubDbVersion, inMemory);
        QCOMPARE(d.qubCnn.scalar("SELECT CnfDbVer FROM Config").toString(), after);
    }

    void emptyConfigIsNotStamped()
    {
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        { Connection c; QVERIFY(c.open(path, false)); QVERIFY(c.exec("DELETE FROM Config")); }
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, path);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QCOMPARE(d.qubDbVersion, QString("2.01.00"));
        QCOMPARE(d.qubCnn.scalar("SELECT count(*) FROM Config").toLong(), 0);
    }

    // Config as the file holds it: the columns it has set the values, a missing
    // column leaves the value as it was before the open.
    void configColumns_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("type");
        QTest::newRow("both") << "CREATE TABLE Config (CnfDbVer TEXT, CnfType INTEGER); INSERT INTO Config VALUES ('2.02.00', 3)"
                              << "2.02.00" << 3;
        QTest::newRow("no CnfType") << "CREATE TABLE Config (CnfDbVer TEXT); INSERT INTO Config VALUES ('2.02.00')"
                                    << "2.02.00" << 7;
        QTest::newRow("no CnfDbVer") << "CREATE TABLE Config (CnfType INTEGER); INSERT INTO Config VALUES (5)"
                                     << "2.01.00" << 5;
        QTest::newRow("no table") << "" << "2.01.00" << 7;
    }
    void configColumns()
    {
        QFETCH(QString, create);
        QFETCH(QString, version);
        QFETCH(int, type);
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        {
            Connection c;
            QVERIFY(c.open(path, false));
            QVERIFY(c.exec("DROP TABLE Config"));
            if (!create.isEmpty()) QVERIFY(c.exec(create));
        }
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        q.qubType = 7;
        writePaths(q, path);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QCOMPARE(d.qubDbVersion, version);
        QCOMPARE(q.qubType, type);
    }

    void previousYearIsReadOnly()
    {
        QTemporaryDir dir;
        const QString cur = fixture::makeDb(dir.path());
        const QString old = fixture::makeDb(dir.path(), "Qub2025.db");
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, cur, old);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QVERIFY(d.oldDbOpened());
        QVERIFY(!d.oldCnn.exec("INSERT INTO Ditte (codFisc) VALUES ('X')"));
        QVERIFY(d.oldRsOpen("SELECT * FROM Province WHERE prvSigla = ?", {Value("RM")}));
        QCOMPARE(d.listRs.field("prvDesc").toString(), QString("ROMA"));
        QVERIFY(d.listRsOpen("SELECT * FROM Province WHERE prvSigla = ?", {Value("zz")}) == false);
        QVERIFY(d.listRs.isOpen());
    }

    void missingFilesShowTheirBoxes()
    {
        ScriptedMessages msgs;
        QTemporaryDir dir;
        const QString cur = fixture::makeDb(dir.path());
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, cur, dir.filePath("manca.db"));
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QVERIFY(!d.oldDbOpened());
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes()[0].title.startsWith("Connessione database QUB anno precedente ("));

        dbClass d2(q);
        d2.qubDbFilename = dir.filePath("nonc'è.db");
        QVERIFY(!d2.openQubDb());
        QVERIFY(msgs.boxes().last().title.startsWith("Connessione database QUB ("));

        dbClass d3(q);
        d3.qubDbFilename.clear();
        const int before = msgs.boxes().size();
        QVERIFY(!d3.openQubDb());
        QCOMPARE(msgs.boxes().size(), before);
    }

    // Each open starts by closing both files and the list; no current path leaves
    // everything as it was; a current file that fails to open leaves both as they were.
    void reopenClosesFirst()
    {
        ScriptedMessages msgs;
        QTemporaryDir dir;
        const QString cur = fixture::makeDb(dir.path());
        const QString old = fixture::makeDb(dir.path(), "Qub2025.db");
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, cur, old);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QVERIFY(d.qubDbOpened() && d.oldDbOpened());
        QVERIFY(d.listRsOpen("SELECT * FROM Province"));

        QVERIFY(d.openQubDb());                       // same paths: reopened
        QVERIFY(d.qubDbOpened() && d.oldDbOpened());
        QVERIFY(!d.listRs.isOpen());

        QVERIFY(d.listRsOpen("SELECT * FROM Province"));
        d.qubDbFilename.clear();
        QVERIFY(!d.openQubDb());                      // nothing closed, nothing shown
        QVERIFY(d.qubDbOpened() && d.oldDbOpened());
        QVERIFY(d.listRs.isOpen());
        QCOMPARE(msgs.boxes().size(), 0);

        // A file that does not open changes nothing: the files open before stay open, the
        // list recordset too; the previous year's file is not opened anew either.
        d.qubDbFilename = dir.filePath("manca.db");
        QVERIFY(!d.openQubDb());
        QVERIFY(d.qubDbOpened() && d.oldDbOpened());
        QCOMPARE(d.qubCnn.path(), cur);
        QCOMPARE(d.oldCnn.path(), old);
        QVERIFY(d.listRs.isOpen());
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(!QFile::exists(dir.filePath("manca.db")));
    }

    // The box at start names the file in Italian, and says no more: SQLite's own text is
    // kept for an error the program does not recognise.
    void notADatabaseIsRefused()
    {
        ScriptedMessages msgs;
        QTemporaryDir dir;
        QFile f(dir.filePath("testo.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("questo non è un database, solo testo qualsiasi ripetuto più volte.\n");
        f.close();
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, f.fileName());
        dbClass d(q);
        QVERIFY(!d.openQubDb());
        QVERIFY(!d.qubDbOpened());
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].title, QStringLiteral("Connessione database QUB (1A)"));
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Il file %1 è danneggiato o non è un archivio del programma.")
                                           .arg(QDir::toNativeSeparators(f.fileName())));
    }

    // What SQLite says of a file that is not a database, of a damaged page, of a full
    // disk, a read-only file, a file in use and a refused row: an Italian sentence that
    // names the file, SQLite's text kept apart; a trigger's own words stay as they are.
    void erroriInItaliano_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("atteso");   // %1: the file
        QTest::newRow("not a database") << 26 << "Il file %1 è danneggiato o non è un archivio del programma.";
        QTest::newRow("damaged page") << 11 << "Il file %1 è danneggiato o non è un archivio del programma.";
        QTest::newRow("full disk") << 13 << "Il file %1 non può essere scritto: spazio su disco esaurito.";
        QTest::newRow("read-only") << 8 << "Il file %1 non può essere scritto (sola lettura).";
        QTest::newRow("folder read-only") << 1544 << "Il file %1 non può essere scritto: la cartella /dati non può essere scritta.";
        QTest::newRow("moved or deleted") << 1032
            << "Il file %1 è stato spostato o eliminato mentre il programma lo usava: non è più in quel percorso, e il "
               "programma non lo legge e non lo scrive più.";
        QTest::newRow("replaced") << archivioSostituitoCodice
            << "Il file %1 è stato sostituito da un altro file mentre il programma lo usava: il programma non legge e non "
               "scrive il file che ora è in quel percorso prima di averlo aperto.";
        QTest::newRow("in use") << 5 << "Il file %1 è in uso da un altro programma: chiudere l'altro programma e riprovare.";
        QTest::newRow("journal of a read-only file") << 776
            << "Il file %1 è rimasto a metà di un salvataggio interrotto e non può essere ripristinato: "
               "non può essere scritto (sola lettura).";
        QTest::newRow("foreign key") << 787
            << "Dati rifiutati dall'archivio %1: una riga è collegata a una scheda o a un modulo inesistente.";
        QTest::newRow("trigger") << 1811 << "";
    }
    void erroriInItaliano()
    {
        QFETCH(int, codice);
        QFETCH(QString, atteso);
        const DbError e = erroreArchivio(codice, QStringLiteral("testo di SQLite"), QStringLiteral("/dati/Qub2026.db"));
        QCOMPARE(e.code, codice);
        if (atteso.isEmpty()) {
            QCOMPARE(e.message, QStringLiteral("testo di SQLite"));
            QVERIFY(e.sqlite.isEmpty());
        } else {
            QCOMPARE(e.message, atteso.arg(QStringLiteral("/dati/Qub2026.db")));
            QCOMPARE(e.sqlite, QStringLiteral("testo di SQLite"));
        }
    }

    // A damaged page met by a query: the connection's error is the Italian sentence.
    void paginaDanneggiata()
    {
        QTemporaryDir dir;
        const QString cur = fixture::makeDb(dir.path());
        QVERIFY(fixture::danneggiaTabella(cur, "Province"));
        Connection cn;
        QVERIFY(cn.open(cur, true));
        QVERIFY(cn.scalar("SELECT group_concat(prvSigla || prvDesc) FROM Province").isNull());
        QCOMPARE(cn.lastError().code & 0xff, 11);
        QCOMPARE(cn.lastError().message,
                 QStringLiteral("Il file %1 è danneggiato o non è un archivio del programma.").arg(QDir::toNativeSeparators(cur)));
        QCOMPARE(cn.lastError().sqlite, QStringLiteral("database disk image is malformed"));
    }

    // A writer killed inside a transaction left a hot journal: a read-only opening rolls
    // it back first and reads the committed state, as a read-write one does.
    void giornaleCaldo_data()
    {
        QTest::addColumn<bool>("solaLettura");
        QTest::newRow("read-only") << true;
        QTest::newRow("read-write") << false;
    }
    void giornaleCaldo()
    {
        QFETCH(bool, solaLettura);
        QTemporaryDir dir;
        const QString cur = fixture::makeDb(dir.path());
        {
            Connection cn;
            QVERIFY(cn.open(cur, false));
            QVERIFY(cn.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('01234567897', 'ROSSI')"));
        }
        const QString copia = dir.filePath("copia.db");
        QVERIFY(fixture::giornaleCaldo(cur, copia));
        Connection cn;
        QVERIFY2(cn.open(copia, solaLettura), qPrintable(cn.lastError().message));
        QVERIFY(cn.isReadOnly() == solaLettura);
        QCOMPARE(cn.scalar("SELECT group_concat(ragSoc) FROM SezAnag").toString(), QStringLiteral("ROSSI"));
        QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Ditte WHERE codFisc LIKE 'NC%'").toLong(), 0);
        QCOMPARE(cn.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QFile j(copia + "-journal");
        QVERIFY(!j.open(QIODevice::ReadOnly) || !j.read(4).startsWith(QByteArray::fromHex("d9d505f9")));
    }

    // The file under the program changed while it was open: renamed, deleted and a copy put
    // back at its path, its folder or itself made unwritable (by the permission bits, which
    // bind the administrator too). A save (a row written in a transaction of its own, as a
    // window writes it) is refused with one box titled by the work, saying what happened,
    // and writes nothing into either file; once the file is back, opened anew or writable
    // again, the same save stores the row there. A list read at a road's start is refused
    // with one box where the file is no longer the one opened (never read from it), and is
    // read as always from a file that only cannot be written.
    void archivioCambiato_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("salva");   // a save; else a list
        for (const char *c : {"renamed", "deleted and put back", "folder read-only", "file read-only"})
            for (bool salva : {true, false})
                QTest::addRow("%s, %s", c, salva ? "save" : "list") << QString::fromLatin1(c) << salva;
    }
    void archivioCambiato()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, salva);
        QTemporaryDir dir;
        const QString cartella = dir.filePath(QStringLiteral("archivi"));
        QVERIFY(QDir().mkpath(cartella));
        const QString path = fixture::makeDb(cartella);
        {
            Connection c;
            QVERIFY(c.open(path, false));
            QVERIFY(c.exec("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('01234567897', 'ROSSI')"));
        }
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, path);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        // The file opened, read through a descriptor of its own whatever becomes of its name.
        QFile aperto(path);
        QVERIFY(aperto.open(QIODevice::ReadOnly));
        const QByteArray primaAperto = aperto.readAll();
        const QString altrove = dir.filePath(QStringLiteral("altrove.db"));
        const QString nativo = QDir::toNativeSeparators(path);
        const auto permessi = QFile(path).permissions();
        const auto permessiCartella = QFile(cartella).permissions();
        auto rimetti = qScopeGuard([&] {
            QFile(cartella).setPermissions(permessiCartella);
            QFile(path).setPermissions(permessi);
        });
        QString messaggio;
        bool cambiato = true;   // the file at the path is not the one opened
        if (cambio == QLatin1String("renamed")) {
            QVERIFY(QFile::rename(path, altrove));
            messaggio = QStringLiteral("Il file %1 è stato spostato o eliminato mentre il programma lo usava: non è più in "
                                       "quel percorso, e il programma non lo legge e non lo scrive più.").arg(nativo);
        } else if (cambio == QLatin1String("deleted and put back")) {
            QVERIFY(fixture::copia(path, altrove));
            QVERIFY(QFile::remove(path));
            QVERIFY(fixture::copia(altrove, path));
            messaggio = QStringLiteral("Il file %1 è stato sostituito da un altro file mentre il programma lo usava: il "
                                       "programma non legge e non scrive il file che ora è in quel percorso prima di averlo "
                                       "aperto.").arg(nativo);
        } else if (cambio == QLatin1String("folder read-only")) {
            QVERIFY(QFile(cartella).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
            messaggio = QStringLiteral("Il file %1 non può essere scritto: la cartella %2 non può essere scritta.")
                            .arg(nativo, QDir::toNativeSeparators(cartella));
            cambiato = false;
        } else {
            QVERIFY(QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            messaggio = QStringLiteral("Il file %1 non può essere scritto (sola lettura).").arg(nativo);
            cambiato = false;
        }
        // What each file holds now, by name: the one at the path and the one moved away.
        const auto contenuto = [](const QString &f) {
            QFile x(f);
            return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
        };
        const QByteArray primaAlPosto = contenuto(path);
        const QByteArray primaAltrove = contenuto(altrove);
        const auto salvataggio = [&] {
            return ripetiSeInUso(
                [&](DbError *e) {
                    Transaction tr(d.qubCnn);
                    if (!tr.active() || !d.qubCnn.exec("UPDATE SezAnag SET ragSoc = 'NUOVA'") || !tr.commit()) {
                        *e = d.qubCnn.lastError();
                        return false;
                    }
                    return true;
                },
                ContestoErrore(Lavoro::Salvataggio));
        };
        ScriptedMessages msgs;
        if (salva) {
            QVERIFY(!salvataggio());
        } else {
            QStringList righe;
            {
                const Strada strada(d.qubCnn);
                QCOMPARE(bool(strada), !cambiato);
                Recordset rs;
                if (strada && rs.open(d.qubCnn, "SELECT ragSoc FROM SezAnag"))
                    for (; !rs.EOF_(); rs.MoveNext()) righe << rs.field(0).toString();
            }
            QCOMPARE(righe, cambiato ? QStringList() : QStringList{"ROSSI"});
        }
        if (salva || cambiato) {
            QCOMPARE(msgs.boxes().size(), 1);
            const MsgRecord b = msgs.boxes().first();
            QCOMPARE(b.title, salva ? QStringLiteral("Salvataggio non riuscito") : titoloArchivioCambiato());
            QCOMPARE(b.text, messaggio);
            QCOMPARE(b.icon, vbCritical);
            QCOMPARE(b.buttons, vbOKOnly);
        } else {
            QCOMPARE(msgs.boxes().size(), 0);
        }
        // Nothing written into either file, no journal left beside them.
        aperto.seek(0);
        QCOMPARE(aperto.readAll(), primaAperto);
        QCOMPARE(contenuto(path), primaAlPosto);
        QCOMPARE(contenuto(altrove), primaAltrove);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        if (!salva) return;

        // The way on: the file put back, opened anew, made writable again; the same save
        // then stores the row in the file at the path.
        if (cambio == QLatin1String("renamed")) QVERIFY(QFile::rename(altrove, path));
        else if (cambio == QLatin1String("deleted and put back")) QVERIFY(d.openQubDb());
        rimetti.dismiss();
        QFile(cartella).setPermissions(permessiCartella);
        QFile(path).setPermissions(permessi);
        QVERIFY(salvataggio());
        QCOMPARE(msgs.boxes().size(), 1);
        d.closeAll();
        Connection c;
        QVERIFY(c.open(path, true));
        QCOMPARE(c.scalar("SELECT group_concat(ragSoc) FROM SezAnag").toString(), QStringLiteral("NUOVA"));
        aperto.seek(0);
        if (cambio == QLatin1String("deleted and put back")) QCOMPARE(aperto.readAll(), primaAperto);
    }

    // A statement that names a table or a column the file does not have (dropped by another
    // program, a file of an older build): told in Italian as the file's, naming what it
    // lacks and the way on, in a box titled "Archivio incompleto"; never SQLite's English
    // text, nor a box titled by an error code. No fault of the file's pages.
    void tabellaOColonnaMancante_data()
    {
        QTest::addColumn<QString>("prima");   // run on the file first
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("manca");
        QTest::newRow("table") << "DROP TABLE ModImb" << "DELETE FROM ModImb WHERE mbID = 1" << "la tabella ModImb";
        QTest::newRow("column read") << "ALTER TABLE ModVfu DROP COLUMN ragSoc" << "UPDATE ModVfu SET qtaMod = 1 WHERE ragSoc = 'X'"
                                     << "la colonna ragSoc";
        QTest::newRow("column written") << "ALTER TABLE ModRif DROP COLUMN via" << "INSERT INTO ModRif (RifID, tipoMod, via) VALUES (1, 1, 'X')"
                                        << "la colonna via della tabella ModRif";
    }
    void tabellaOColonnaMancante()
    {
        QFETCH(QString, prima);
        QFETCH(QString, sql);
        QFETCH(QString, manca);
        ScriptedMessages msgs;
        QTemporaryDir dir;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        const QString path = fixture::makeDb(dir.path());
        writePaths(q, path);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QVERIFY(d.qubCnn.exec("PRAGMA foreign_keys = OFF"));
        QVERIFY(d.qubCnn.exec(prima));
        QVERIFY(!d.qubCnn.exec(sql));
        const DbError e = d.qubCnn.lastError();
        QVERIFY(strutturaMancante(e));
        QVERIFY(!guastoDelFile(e));
        const QString testo = QStringLiteral("Il file %1 non è un archivio completo del programma: manca %2. Collegare un archivio completo "
                                             "(menu \"Utilità\", \"Collega archivi\").")
                                  .arg(QDir::toNativeSeparators(path), manca);
        QCOMPARE(e.message, testo);
        QVERIFY(!e.testoSqlite);
        QVERIFY(!d.Execute(sql));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].title, titoloArchivioIncompleto());
        QCOMPARE(msgs.boxes()[0].text, testo);
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
    }

    void executeShowsErrorInHex()
    {
        ScriptedMessages msgs;
        QTemporaryDir dir;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, fixture::makeDb(dir.path()));
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QVERIFY(!d.Execute("DELETE FRM Province"));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].title, QString("Errore codice: 1"));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QCOMPARE(msgs.beeps(), 1);
        QVERIFY(d.Execute("UPDATE Province SET prvDesc = ? WHERE prvSigla = ?", {Value("L'AQUILA \"bis\""), Value("aq")}));
        QCOMPARE(d.qubCnn.scalar("SELECT prvDesc FROM Province WHERE prvIstat = 66").toString(), QString("L'AQUILA \"bis\""));
    }

    // A command the file held by another program: the box with "Riprova" and "Annulla"
    // ("Annulla" the default), titled as the caller asks. "Riprova", once the other program
    // has let the file go, runs it; "Annulla" leaves the row as it was.
    void executeInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void executeInUso()
    {
        QFETCH(int, risposta);
        ScriptedMessages msgs;
        QTemporaryDir dir;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        const QString path = fixture::makeDb(dir.path());
        writePaths(q, path);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        QVERIFY(d.qubCnn.exec("INSERT INTO Ditte (codFisc, ragSoc) VALUES ('AAA', 'ALFA')"));
        PauseSqlite pause(PauseSqlite::Saltate);   // the program's own wait, its pauses not slept
        auto altro = std::make_unique<Occupante>(path);
        QVERIFY(altro->preso());
        MsgService::setAnswerHook([&](const MsgRecord &) {
            if (risposta == vbRetry) altro.reset();
            return risposta;
        });
        QCOMPARE(d.Execute("DELETE FROM Ditte WHERE codFisc = ?", {Value("AAA")}, QStringLiteral("Ditte")), risposta == vbRetry);
        altro.reset();
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(pause.millisecondi(), qint64(3000));
        const MsgRecord b = msgs.boxes()[0];
        QCOMPARE(b.title, titoloFileInUso());
        QCOMPARE(b.text, fileSicuri::messaggioFileInUso(path));
        QCOMPARE(b.buttons, vbRetryCancel);
        QCOMPARE(b.defaultButton, vbDefaultButton2);
        QCOMPARE(d.qubCnn.scalar("SELECT count(*) FROM Ditte").toLong(), risposta == vbRetry ? 0 : 1);
    }

    void comuneDaIstat()
    {
        QTemporaryDir dir;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        writePaths(q, fixture::makeDb(dir.path()));
        dbClass d(q);
        QVERIFY(d.openQubDb());
        auto r = d.comuneDaIstat(58, 91);
        QVERIFY(r.has_value());
        QCOMPARE((*r)[0], QString("ROMA"));
        QCOMPARE((*r)[1], QString("00118"));
        QCOMPARE((*r)[2], QString("ROMA"));
        QCOMPARE((*r)[3], QString("RM"));
        QVERIFY(!d.comuneDaIstat(15, 91).has_value()); // the code exists, but in another province
        QVERIFY(!d.comuneDaIstat(Value(), 91).has_value());
        // listRs is left alone.
        QVERIFY(d.listRsOpen("SELECT * FROM Nazioni ORDER BY nazID"));
        d.comuneDaIstat(66, 49);
        QCOMPARE(d.listRs.field("nazDesc").toString(), QString("FRANCIA"));
    }

    void requiredTables()
    {
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        QVERIFY(fileHasRequiredTables(path, true));
        { Connection c; QVERIFY(c.open(path, false)); QVERIFY(c.exec("DROP TABLE SezImb")); QVERIFY(c.exec("CREATE VIEW SezImb AS SELECT 1")); }
        QVERIFY(!fileHasRequiredTables(path, true));  // a view does not count
        QVERIFY(fileHasRequiredTables(path, false));
        QVERIFY(!fileHasRequiredTables(dir.filePath("manca.db"), false));
    }

    // Another program holds the file past the wait (a write transaction) after it was
    // opened: the list of tables cannot be read, and every reading of the structure says
    // the file is in use, with SQLite's own text; none takes it for a file short of tables.
    // Read again once the other program is done, the file is whole.
    void tabelleDiUnFileInUso()
    {
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        Connection cn;
        QVERIFY(cn.open(path, true));
        auto inUso = [&path](const DbError &e) {
            return fileSicuri::fileInUso(e) && e.message == fileSicuri::messaggioFileInUso(path) && !e.sqlite.isEmpty();
        };
        {
            Occupante altro(path);
            QVERIFY(altro.preso());
            DbError e;
            QVERIFY(cn.tableNames(&e).isEmpty());
            QVERIFY2(inUso(e), qPrintable(e.message));
            e = {};
            QVERIFY(!cn.hasTable("Config", &e));
            QVERIFY2(inUso(e), qPrintable(e.message));
            for (bool corrente : {true, false}) {
                e = {};
                QVERIFY(!hasRequiredTables(cn, corrente, &e));
                QVERIFY2(inUso(e), qPrintable(e.message));
                e = {};
                QVERIFY(!fileHasRequiredTables(path, corrente, &e));
                QVERIFY2(fileSicuri::fileInUso(e), qPrintable(e.message));
            }
            const GiudizioSchema g = giudicaSchema(cn, Archivio::Corrente);
            QCOMPARE(g.mancano, QStringList());
            QVERIFY2(inUso(g.errore), qPrintable(g.errore.message));
        }
        DbError e;
        QVERIFY(cn.tableNames(&e).contains("SezAnag"));
        QVERIFY(!e.isError());
        QVERIFY(hasRequiredTables(cn, true, &e));
        QVERIFY(!e.isError());
        QCOMPARE(giudicaSchema(cn, Archivio::Corrente).mancano, QStringList());
        // Short of a table, read whole: no error, and the table named.
        { Connection c; QVERIFY(c.open(path, false)); QVERIFY(c.exec("PRAGMA foreign_keys=OFF")); QVERIFY(c.exec("DROP TABLE SezImb")); }
        QVERIFY(!hasRequiredTables(cn, true, &e));
        QVERIFY(!e.isError());
        const GiudizioSchema g = giudicaSchema(cn, Archivio::Corrente);
        QCOMPARE(g.mancano, QStringList{"la tabella SezImb"});
        QVERIFY(g.letto());
    }
};

QTEST_GUILESS_MAIN(TestDbClass)
#include "tst_dbclass.moc"
