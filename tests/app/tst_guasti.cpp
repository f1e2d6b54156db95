// Failures of the built qubtool, told in Italian and leaving nothing half done: a
// database left with a hot journal by a killed writer works with every subcommand; a
// damaged file is named as such; an import that cannot write (a full disk, a file in
// use or read-only, a record of a sheet the file never opened) says why, what it
// imported before and what not, and leaves whole declarations only; an output marked
// read-only is refused; no message holds a carriage return.
#include <QtTest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>
#include "fixture.h"
#include "processo.h"
#include "sqldb.h"

namespace {
QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

struct Esito : fixture::Uscita {
    QString testo() const { return QString::fromUtf8(out + err); }
    QString errore() const { return QString::fromUtf8(err); }
};

Esito qubtool(const QStringList &args) { return {fixture::esegui(qubtoolPath(), args)}; }

QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 conta(const QString &db, const QString &sql)
{
    Connection cn;
    return cn.open(db, true) ? cn.scalar(sql).toLong() : -1;
}

QString integrita(const QString &db)
{
    Connection cn;
    if (!cn.open(db, true)) return cn.lastError().message;
    return cn.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// The sender of an export and `quante` declarations named ROSSI 1, ROSSI 2, ..., each
// with `aut` SA-AUT sheets.
void dichiarazioni(const QString &db, int quante, int aut)
{
    Connection cn;
    QVERIFY(cn.open(db, false));
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono, email) "
                                   "VALUES ('01234567897', 'MITTENTE SRL', 58, 91, 'VIA ROMA', '12', '00118', '06', '1234567', 'a@b.it')")));
    Transaction t(cn);
    for (int i = 1; i <= quante; ++i) {
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, attIstat, REA, Addetti, Mesi, prvIstat, "
                                       "comIstat, via, civico, cap, slPrvIstat, slComIstat, slVia, saCognome, saNome) VALUES (2025, "
                                       "?, ?, '381100', 123456, 12, 12, 58, 91, 'VIA ROMA', '1', '00118', 58, 91, 'VIA MILANO', "
                                       "'ROSSI', 'MARIO')"),
                        {Value(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'))), Value(QStringLiteral("ROSSI %1").arg(i))}));
        const qint64 id = cn.lastInsertRowId();
        for (int k = 0; k < aut; ++k)
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO SaAut (saID, suEstremi, incQta) VALUES (?, ?, ?)"),
                            {Value(id), Value(QStringLiteral("AUTORIZZAZIONE %1").arg(k)), Value(k)}));
    }
    QVERIFY(t.commit());
}

// Each declaration whole: as many SA-AUT sheets as `aut` each.
bool intere(const QString &db, int aut)
{
    return conta(db, QStringLiteral("SELECT COUNT(*) FROM SezAnag WHERE (SELECT COUNT(*) FROM SaAut WHERE SaAut.saID = SezAnag.saID) <> ?")
                         .replace(QLatin1String("?"), QString::number(aut))) == 0;
}

// Mounts a small memory file system; false where the machine does not allow it.
bool monta(const QString &punto, qint64 byte)
{
    return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                       QStringLiteral("size=%1").arg(byte), QStringLiteral("tmpfs"), punto}) == 0;
}
void smonta(const QString &punto) { QProcess::execute(QStringLiteral("umount"), {punto}); }
} // namespace

class TestGuasti : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, db, file;
    int n_ = 0;

    QString cartella()
    {
        const QString d = dir + QStringLiteral("/c%1").arg(++n_);
        QDir().mkpath(d);
        return d;
    }
    // A fresh database without declarations, for an import.
    QString vuoto() { return fixture::makeDb(cartella()); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(qubtoolPath()));
        dir = tmp.path();
        db = fixture::makeDb(cartella());
        dichiarazioni(db, 2, 2);
        file = dir + "/Qub2025.000";
        // The writer alone: these declarations are not whole ones.
        const Esito e = qubtool({"export", "--db", db, "--out", file, "--senza-verifica"});
        QVERIFY2(e.rc == 0, e.err.constData());
    }

    // A writer killed inside a transaction leaves a hot journal: every subcommand rolls
    // it back (or lets SQLite do it) and works on the committed data.
    void giornaleCaldo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");   // the verification finds errors: it ends with 1
        QTest::newRow("verify") << QStringList{"verify", "--all"} << 1;
        QTest::newRow("export") << QStringList{"export", "--out", "@OUT@.000", "--senza-verifica"} << 0;
        QTest::newRow("print") << QStringList{"print", "--id", "1", "--out", "@OUT@.pdf"} << 0;
        QTest::newRow("import") << QStringList{"import", "@FILE@"} << 0;
        QTest::newRow("import --check-only") << QStringList{"import", "--check-only", "@FILE@"} << 0;
    }
    void giornaleCaldo()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        const QString d = cartella();
        const QString copia = d + "/Qub2026.db";
        QVERIFY(fixture::giornaleCaldo(db, copia));
        const qint64 ditte = conta(db, "SELECT COUNT(*) FROM Ditte");
        const QString out = d + "/uscita";
        args.replaceInStrings("@OUT@", out);
        args.replaceInStrings("@FILE@", file);
        args.insert(1, "--db");
        args.insert(2, copia);
        const Esito e = qubtool(args);
        QVERIFY2(e.rc == rc, qPrintable(e.testo()));
        QVERIFY(!e.testo().contains("leggibile"));
        QVERIFY(!e.testo().contains("NON CONFERMATA"));
        const QByteArray giornale = leggi(copia + "-journal");
        QVERIFY(!giornale.startsWith(QByteArray::fromHex("d9d505f9")));
        // What each one read was the committed state.
        if (args[0] == "verify") QVERIFY2(e.testo().contains("ROSSI 1"), qPrintable(e.testo()));
        if (args[0] == "export") {
            QVERIFY(leggi(out + ".000").contains("ROSSI 2"));
            QVERIFY(!leggi(out + ".000").contains("NON CONFERMATA"));
        }
        if (args[0] == "print") QVERIFY(QFileInfo(out + ".pdf").size() > 0);
        if (args.contains("import") && !args.contains("--check-only"))
            QVERIFY2(e.testo().contains(QString::fromUtf8("Dichiarazioni scartate perché già presenti: 2")), qPrintable(e.testo()));
        QCOMPARE(conta(copia, "SELECT COUNT(*) FROM Ditte"), ditte);
        QCOMPARE(conta(copia, "SELECT COUNT(*) FROM SezAnag WHERE ragSoc LIKE 'ROSSI %'"), 2);
        QCOMPARE(integrita(copia), QStringLiteral("ok"));
    }

    // A file that is not a database, and a database with a damaged page: said in
    // Italian, naming the file; never SQLite's English alone; a verification that stops
    // says in its report that it is incomplete and where. One cause, one exit code: a
    // damaged file is an unreadable input (2) whether the opening finds it or the run.
    void archivioDanneggiato_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("testo");   // a text file; else a damaged page of SaAut
        QTest::addColumn<int>("rc");
        for (const char *c : {"verify", "export", "print", "import"}) {
            QTest::addRow("%s, text file", c) << c << true << 2;
            QTest::addRow("%s, damaged page", c) << c << false << 2;
        }
    }
    void archivioDanneggiato()
    {
        QFETCH(QString, comando);
        QFETCH(bool, testo);
        QFETCH(int, rc);
        const QString d = cartella();
        QString guasto = d + "/Qub2026.db";
        if (testo) {
            QFile f(guasto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else {
            // The import writes SaAut rows into a file without those declarations.
            QVERIFY(QFile::copy(comando == "import" ? vuoto() : db, guasto));
            QVERIFY(fixture::danneggiaTabella(guasto, "SaAut"));
        }
        QStringList args{comando, "--db", guasto};
        if (comando == "import") args << file;
        if (comando == "verify") args << "--all";
        if (comando == "export") args << "--out" << d + "/uscita.000";
        if (comando == "print") args << "--id" << "1" << "--out" << d + "/uscita.pdf";
        const Esito e = qubtool(args);
        QCOMPARE(e.rc, rc);
        QVERIFY2(e.errore().contains(QString::fromUtf8("Il file %1 è danneggiato o non è un archivio del programma")
                                         .arg(QDir::toNativeSeparators(guasto)), Qt::CaseInsensitive),
                 qPrintable(e.testo()));
        // A failure the program recognises is told in Italian alone: no English of SQLite.
        QVERIFY2(!e.testo().contains("SQLite"), qPrintable(e.testo()));
        QVERIFY2(!e.testo().contains("not a database"), qPrintable(e.testo()));
        QVERIFY2(!e.testo().contains("malformed"), qPrintable(e.testo()));
        QVERIFY(!e.err.contains('\r'));
        if (comando == "verify" && !testo) {
            QVERIFY2(e.testo().contains("VERIFICA INCOMPLETA"), qPrintable(e.testo()));
            QVERIFY2(e.testo().contains("alla dichiarazione n. 1 (ROSSI 1, codice fiscale 00000000001)."), qPrintable(e.testo()));
            QVERIFY(e.testo().contains("Dichiarazioni verificate: 0 su 2; le altre non sono state verificate."));
        }
        QVERIFY(!QFileInfo::exists(d + "/uscita.000"));
        QVERIFY(!QFileInfo::exists(d + "/uscita.pdf"));
    }

    // The declarations asked for by id, on a file whose SezAnag meets a damaged page: the
    // file is said to be damaged, naming it as the command line did, not the declaration
    // unknown.
    void dichiarazioniIlleggibili_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("verify") << QStringList{"verify", "--id", "1"};
        QTest::newRow("export") << QStringList{"export", "--id", "2", "--id", "1", "--out", "@OUT@.000"};
        QTest::newRow("print") << QStringList{"print", "--id", "1", "--out", "@OUT@.pdf"};
    }
    void dichiarazioniIlleggibili()
    {
        QFETCH(QStringList, args);
        const QString d = cartella();
        const QString guasto = d + "/Qub2026.db";
        QVERIFY(QFile::copy(db, guasto));
        QVERIFY(fixture::danneggiaTabella(guasto, "SezAnag"));
        args.replaceInStrings("@OUT@", d + "/uscita");
        args.insert(1, "--db");
        args.insert(2, guasto);
        const Esito e = qubtool(args);
        QCOMPARE(e.rc, 2);
        QCOMPARE(e.errore(), QString::fromUtf8("qubtool: il file %1 è danneggiato o non è un archivio del programma.\n")
                                 .arg(QDir::toNativeSeparators(guasto)));
        QVERIFY(!QFileInfo::exists(d + "/uscita.000"));
        QVERIFY(!QFileInfo::exists(d + "/uscita.pdf"));
    }

    // The disk fills during the run: the declarations before stay whole, the message
    // names the file, says what was imported and that the rest was not.
    void importaDiscoPieno()
    {
        const QString sorgente = fixture::makeDb(cartella());
        dichiarazioni(sorgente, 1500, 6);
        const QString grande = dir + "/grande.000";
        const Esito esportato = qubtool({"export", "--db", sorgente, "--out", grande, "--senza-verifica"});
        QVERIFY2(esportato.rc == 0, esportato.err.constData());

        const QString punto = cartella();
        const QString modello = vuoto();
        if (!monta(punto, QFileInfo(modello).size() + 256 * 1024)) QSKIP("no small file system can be mounted here");
        struct Smonta {
            QString p;
            ~Smonta() { smonta(p); }
        } fine{punto};
        const QString pieno = punto + "/Qub2026.db";
        QVERIFY(QFile::copy(modello, pieno));
        const Esito e = qubtool({"import", "--db", pieno, grande});
        QCOMPARE(e.rc, 1);
        static const QRegularExpression forma(
            QString::fromUtf8("^Errore di scrittura nella banca dati alla riga n\\. (\\d+): Il file (.*) non può essere scritto: "
                              "spazio su disco esaurito\\.\\n(\\d+) dichiarazioni importate prima dell'errore; quella iniziata alla "
                              "riga n\\. (\\d+) e le successive non sono state importate\\.\\n$"));
        const QRegularExpressionMatch m = forma.match(e.errore());
        QVERIFY2(m.hasMatch(), qPrintable(e.errore()));
        QCOMPARE(m.captured(2), QDir::toNativeSeparators(pieno));
        const int importate = m.captured(3).toInt();
        QVERIFY(importate > 0 && importate < 1500);
        QVERIFY(m.captured(4).toInt() <= m.captured(1).toInt());
        QCOMPARE(integrita(pieno), QStringLiteral("ok"));
        QCOMPARE(conta(pieno, "SELECT COUNT(*) FROM SezAnag"), qint64(importate));
        QVERIFY(intere(pieno, 6));
    }

    // Another program reads the database (an open read transaction): the import is
    // refused before its first line, in the words every subcommand has for a file in use.
    void importaInUso()
    {
        const QString occupato = vuoto();
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(occupato).constData(), &altro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altro, "BEGIN; SELECT COUNT(*) FROM SezAnag;", nullptr, nullptr, nullptr), SQLITE_OK);
        const Esito e = qubtool({"import", "--db", occupato, file});
        sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
        QCOMPARE(e.rc, 1);
        QCOMPARE(e.errore(), QString::fromUtf8("qubtool: il file %1 è in uso da un altro programma: chiudere l'altro programma e "
                                               "riprovare.\n")
                                 .arg(QDir::toNativeSeparators(occupato)));
        QCOMPARE(conta(occupato, "SELECT COUNT(*) FROM SezAnag"), 0);
    }

    // A database that cannot be written, by its permissions (also for the
    // administrator) or by a read-only file system: refused before anything is read.
    void importaSolaLettura_data()
    {
        QTest::addColumn<bool>("montato");
        QTest::newRow("permissions") << false;
        QTest::newRow("read-only file system") << true;
    }
    void importaSolaLettura()
    {
        QFETCH(bool, montato);
        QString bloccato = vuoto();
        struct Smonta {
            QString p;
            ~Smonta()
            {
                if (!p.isEmpty()) smonta(p);
            }
        } fine;
        if (montato) {
            const QString punto = cartella();
            if (!monta(punto, 64 * 1024 * 1024)) QSKIP("no file system can be mounted here");
            fine.p = punto;
            QVERIFY(QFile::copy(bloccato, punto + "/Qub2026.db"));
            bloccato = punto + "/Qub2026.db";
            QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", punto}), 0);
        } else {
            QVERIFY(QFile::setPermissions(bloccato, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray prima = leggi(bloccato);
        const Esito e = qubtool({"import", "--db", bloccato, file});
        QCOMPARE(e.rc, 2);
        QCOMPARE(e.errore(), QString::fromUtf8("qubtool: il file %1 non può essere scritto (sola lettura).\n")
                                 .arg(QDir::toNativeSeparators(bloccato)));
        QVERIFY(leggi(bloccato) == prima);
    }

    // A child record after the declaration's AB line with no sheet of its own, keys and
    // counts right: the whole-file check refuses the file, nothing is written.
    void importaSchedaMancante()
    {
        const QString sorgente = fixture::makeDb(cartella());
        {
            Connection cn;
            QVERIFY(cn.open(sorgente, false));
            dichiarazioni(sorgente, 1, 0);
            QVERIFY(cn.exec("INSERT INTO SezRif (saID, rifCod, qtaTerzi, umiTerzi) VALUES (1, '150101', 50000, 1)"));
            QVERIFY(cn.exec("INSERT INTO ModRif (RifID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, qtaMod, umiMod) "
                            "VALUES (1, 1, '01234567897', 'DITTA', 58, 91, 50000, 1)"));
        }
        const QString f = dir + "/orfano.000";
        QCOMPARE(qubtool({"export", "--db", sorgente, "--out", f, "--senza-verifica"}).rc, 0);
        QList<QByteArray> r = leggi(f).split('\n');
        for (QByteArray &l : r) l.chop(1);
        r.removeLast();
        QCOMPARE(r.size(), 5);   // XX AA AB BA BB
        QVERIFY(r[3].startsWith("BA") && r[4].startsWith("BB"));
        // Without its BA line: an intermediation sheet of the same number and code in
        // its place, so that the BB line's key and the counts agree.
        r[3] = "DA" + r[3].mid(2, 51) + "0;0;0;0;0;0;0;0000001,000;1;00000;00000;";
        r[0].replace(39 + 6 * 2, 5, "00000");
        r[0].replace(39 + 6 * 7, 5, "00001");
        QFile out(f);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(r.join("\r\n") + "\r\n");
        out.close();
        const QString dest = vuoto();
        const Esito e = qubtool({"import", "--db", dest, f});
        QCOMPARE(e.rc, 1);
        QVERIFY2(e.testo().contains(QString::fromUtf8("Il file selezionato NON è un'esportazione QUB (riga n. 5 codice 10)")),
                 qPrintable(e.testo()));
        QVERIFY(e.testo().contains(QString::fromUtf8("Il record alla riga appartiene a una scheda che il file non ha aperto.")));
        QCOMPARE(conta(dest, "SELECT COUNT(*) FROM SezAnag"), 0);
        QCOMPARE(conta(dest, "SELECT COUNT(*) FROM ModRif"), 0);
    }

    // An existing output without write permission is refused, even for the
    // administrator: the file keeps its bytes and its permissions.
    void uscitaSolaLettura_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("export") << "export";
        QTest::newRow("print") << "print";
    }
    void uscitaSolaLettura()
    {
        QFETCH(QString, comando);
        const QString d = cartella();
        const QString bersaglio = d + (comando == "export" ? "/ro2.000" : "/ro2.pdf");
        {
            QFile f(bersaglio);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("VECCHIO");
        }
        QCOMPARE(::chmod(QFile::encodeName(bersaglio).constData(), 0444), 0);
        QStringList args{comando, "--db", db, "--out", bersaglio};
        if (comando == "print") args << "--id" << "1";
        if (comando == "export") args << "--senza-verifica";
        const Esito e = qubtool(args);
        QCOMPARE(e.rc, 1);
        QVERIFY2(e.errore().contains(QString::fromUtf8("Il file %1 è di sola lettura: scegliere un altro nome.")
                                         .arg(QDir::toNativeSeparators(bersaglio))),
                 qPrintable(e.errore()));
        QCOMPARE(leggi(bersaglio), QByteArray("VECCHIO"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(bersaglio).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0444);
        QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Messages end their lines with a line feed: an export refused for values of two
    // declarations names both, one a line, with no carriage return anywhere.
    void righeSenzaCR()
    {
        const QString d = cartella();
        const QString dati = fixture::makeDb(d);
        dichiarazioni(dati, 3, 1);
        {
            Connection cn;
            QVERIFY(cn.open(dati, false));
            QVERIFY(cn.exec("UPDATE SezAnag SET Mesi = 123 WHERE saID <> 2"));
        }
        const Esito e = qubtool({"export", "--db", dati, "--out", d + "/uscita.000", "--senza-verifica"});
        QCOMPARE(e.rc, 1);
        QVERIFY(!e.out.contains('\r'));
        QVERIFY2(!e.err.contains('\r'), e.err.constData());
        const QStringList righe = e.errore().split('\n');
        QVERIFY2(righe.size() >= 5, qPrintable(e.errore()));
        QCOMPARE(righe[0], QString::fromUtf8("Esportazione non eseguita: 2 dichiarazioni hanno valori che non possono essere "
                                             "scritti nel file di esportazione:"));
        for (int k : {1, 2})
            QVERIFY2(righe[k].startsWith(QStringLiteral("- dichiarazione n. %1 (0000000000%1), record AA, campo n. 26 (posizione 325), \"")
                                             .arg(2 * k - 1))
                         && righe[k].contains(QStringLiteral("\": il valore 123 (")),
                     qPrintable(righe[k]));
        QVERIFY(e.errore().endsWith("Correggere i dati e verificare le dichiarazioni prima di esportarle.\n"));
        QVERIFY(!QFileInfo::exists(d + "/uscita.000"));
    }
};

QTEST_GUILESS_MAIN(TestGuasti)
#include "tst_guasti.moc"
