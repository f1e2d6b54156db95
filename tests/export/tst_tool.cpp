// `qubtool export`: counts equal the header, exit codes, nothing written on 1 or 2,
// round trip of the clock (the writer alone, --senza-verifica); the verification that
// decides what is written, with and without --id; the log row and the marks of the run,
// as the export window writes them; a run that cannot commit, leaving an earlier file
// as it was; a standard output that cannot be written; through the shared runner
// in-process and through the built program run as its own process.
#include <QtTest>
#include <QProcess>
#include "esportaTool.h"
#include "msgservice.h"
#include "expTest.h"
#include "toolrun.h"
#include "processo.h"
#include "verificaCaricatore.h"
#include "testPaths.h"
#include <dirent.h>

namespace {
QList<tool::Command> comandi()
{
    return {{QStringLiteral("export"), QStringLiteral("export --db FILE --out FILE [--id N ...] [--at YYYY-MM-DDThh:mm:ss] [--senza-verifica]"),
             {{QStringLiteral("out"), tool::Arg::Text}, {QStringLiteral("id"), tool::Arg::Integer, true},
              {QStringLiteral("at"), tool::Arg::DateTime}, {QStringLiteral("senza-verifica"), tool::Arg::Flag}},
             0, 0, tool::DbUse::ReadWrite, esportaTool}};
}

using Uscita = fixture::UscitaInProcesso;
Uscita esegui(const QStringList &args) { return fixture::inProcesso(comandi(), args); }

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

// The built program with its arguments given as bytes (a process's arguments are texts
// here): through the shell, each argument written as the octal codes of its bytes, which
// printf hands on as they are.
Processo programmaInByte(const QList<QByteArray> &args)
{
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray &a : args) {
        QString ottali;
        for (const char c : a) ottali += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(c)), 3, 8, QLatin1Char('0'));
        script += QStringLiteral(" \"$(printf '%1')\"").arg(ottali);
    }
    const fixture::Uscita u = fixture::esegui(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, qubtoolPath()}, 60000);
    return {u.rc, QString::fromUtf8(u.out), QString::fromUtf8(u.err)};
}

// The names in a folder, as the bytes the file system holds.
QList<QByteArray> nomiIn(const QString &cartella)
{
    QList<QByteArray> l;
    if (DIR *d = ::opendir(QFile::encodeName(cartella).constData())) {
        while (const dirent *e = ::readdir(d))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) l << QByteArray(e->d_name);
        ::closedir(d);
    }
    std::sort(l.begin(), l.end());
    return l;
}
} // namespace

class TestTool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString db, dbErrato;
    qint64 a = 0, b = 0;
    int copie = 0;

    // A new database with a declaration that passes the verification (BUONA) and one
    // whose two errors the writer could write (ERRATA: a postcode of letters, 99 months
    // of activity), left marked exportable by an earlier run; ERRATA comes first in the
    // file (CodFisc order).
    QString misto(qint64 *buona, qint64 *errata)
    {
        const QString p = et::makeDb(dir.path(), QStringLiteral("misto-%1.db").arg(++copie));
        et::Db d(p);
        auto dichiarazione = [&](const QString &codFisc, const QString &nome, const et::Campi &extra) {
            const qint64 sa = d.dichiarazione(codFisc, nome, extra);
            const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"qtaProd", et::q(10)}, {"umiProd", 1},
                                                   {"qtaCons", et::q(10)}, {"umiCons", 1}});
            d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}, {"prvIstat", 58},
                                {"comIstat", 91}, {"via", "VIA APPIA"}, {"qtaMod", et::q(10)}, {"umiMod", 1}});
            return sa;
        };
        *buona = dichiarazione("RSSMRA80A01H501U", "BUONA", {});
        *errata = dichiarazione("01234567897", "ERRATA", {{"cap", "ABCDE"}, {"Mesi", 99}, {"saExp", -1}});
        return p;
    }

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
        // The writer on declarations that are not whole (no sheet, no activity): without
        // the verification.
        QStringList args{"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09", "--senza-verifica"};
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

    // The verification decides what is written, as in the export window: the
    // declarations asked for (all, or those of --id) are verified, the exportable marks
    // set on those without errors (the others' cleared) together with the file, only
    // those written; each one left out is named with its number of errors. Exit 1, the
    // others written, when one is left out, whether --id chose it or not; exit 1, no file
    // and the marks as they were when nothing is left. --senza-verifica writes what is
    // asked and leaves the marks alone. The built program says and writes the same as the runner
    // in-process.
    void verificaDecide_data()
    {
        QTest::addColumn<QString>("chieste");        // the --id given: "", "buona", "errata", "entrambe"
        QTest::addColumn<bool>("senzaVerifica");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("scritte");        // the declarations in the file; "" no file
        QTest::newRow("all") << "" << false << 1 << "buona";
        QTest::newRow("--id of the good one") << "buona" << false << 0 << "buona";
        QTest::newRow("--id of the one with errors") << "errata" << false << 1 << "";
        QTest::newRow("--id of both") << "entrambe" << false << 1 << "buona";
        QTest::newRow("all, --senza-verifica") << "" << true << 0 << "entrambe";
        QTest::newRow("--id of the one with errors, --senza-verifica") << "errata" << true << 0 << "errata";
    }
    void verificaDecide()
    {
        QFETCH(QString, chieste);
        QFETCH(bool, senzaVerifica);
        QFETCH(int, rc);
        QFETCH(QString, scritte);
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        qint64 buona = 0, errata = 0;
        const QString inProc = misto(&buona, &errata), esterno = misto(&buona, &errata);
        auto argomenti = [&](const QString &dbFile, const QString &out) {
            QStringList args{"export", "--db", dbFile, "--out", out, "--at", "2026-03-07T14:05:09"};
            if (chieste == "buona" || chieste == "entrambe") args << "--id" << QString::number(buona);
            if (chieste == "errata" || chieste == "entrambe") args << "--id" << QString::number(errata);
            if (senzaVerifica) args << "--senza-verifica";
            return args;
        };
        const QString out = dir.filePath(QStringLiteral("misto-%1.000").arg(copie));
        const Uscita u = esegui(argomenti(inProc, out));
        QCOMPARE(u.rc, rc);

        // The file and what standard output says of it.
        QList<qint64> attese;
        if (scritte == "errata" || scritte == "entrambe") attese << errata;
        if (scritte == "buona" || scritte == "entrambe") attese << buona;
        QCOMPARE(QFile::exists(out), !attese.isEmpty());
        QList<qint64> nelFile;
        const QByteArray bytes = leggi(out);
        for (const QByteArray &r : et::righe(bytes))
            if (r.startsWith("AA;")) nelFile << r.mid(25, 3).toLongLong();
        QCOMPARE(nelFile, attese);
        if (!attese.isEmpty()) {
            QCOMPARE(et::controllaFile(bytes), QString());
            QVERIFY(u.out.startsWith(QStringLiteral("dichiarazioni %1\n").arg(attese.size())));
        } else {
            QCOMPARE(u.out, QString());
        }

        // Standard error names the one left out, with its errors.
        const bool esclusa = !senzaVerifica && chieste != "buona";
        QString err;
        if (esclusa)
            err = QStringLiteral("Dichiarazione n. %1 (ERRATA, codice fiscale 01234567897) non esportata: "
                                 "2 errori della verifica (qubtool verify --id %1 li elenca).\n").arg(errata);
        if (attese.isEmpty()) err += QStringLiteral("Esportazione non eseguita: nessuna dichiarazione senza errori da esportare.\n");
        QCOMPARE(u.err, err);

        // The marks, with the file: those the verification passed, every other one
        // cleared; as they were when nothing is written, and without the verification.
        // The run logged and the declaration written marked with its id, as the export
        // window does; neither without the verification or when nothing is written.
        et::Db d(inProc);
        auto marcata = [&](qint64 id) { return d.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {id}).toLong() != 0; };
        const bool marche = !senzaVerifica && !attese.isEmpty();
        QCOMPARE(marcata(errata), !marche);
        QCOMPARE(marcata(buona), marche);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), marche ? 1 : 0);
        const qint64 expID = marche ? d.cn.scalar("SELECT expID FROM expTab").toLong() : 0;
        auto esportata = [&](qint64 id) { return d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {id}).toLong(); };
        QCOMPARE(esportata(buona), expID);
        QCOMPARE(esportata(errata), 0);

        // The built program: the same exit, messages and bytes.
        const QString outEsterno = dir.filePath(QStringLiteral("misto-%1-p.000").arg(copie));
        const Processo p = programma(argomenti(esterno, outEsterno));
        QCOMPARE(p.rc, rc);
        QCOMPARE(p.out, u.out);
        QCOMPARE(p.err, u.err);
        QCOMPARE(leggi(outEsterno), bytes);
    }

    // --senza-verifica writes what is asked as it is stored, and still refuses a value the
    // file would give back otherwise, as the tool's other refusals: its message naming the
    // declaration, the line and the field, exit 1, nothing written (an earlier file of the
    // name as it was): a landfill class without its quantity (the line says class 0), an MG
    // module whose only row is 0 (an empty slot of the line: no row, no module in the
    // file), an answer of a DR module other than 0 and 1 (the line says yes), a year other
    // than the program's (every line says 2025). What it writes as the file can carry it
    // (README): an empty municipality as 0, which every reader takes as the empty one; the
    // postcode of a UO module, which the file does not carry, whatever its form; an MG
    // module without any quantity, which the file has no line for (each an error of the
    // verification, as the windows refuse it). The built program says and does the same.
    void senzaVerifica_data()
    {
        QTest::addColumn<QString>("sql");         // the change of the BUONA declaration
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("messaggio");   // standard error; "" when written
        const QString fine = QStringLiteral(").\r\rCorreggere il dato e verificare la dichiarazione prima di esportarla.\n");
        auto rifiuto = [&](const QString &dove, const QString &valore, const QString &motivo) {
            return QStringLiteral("Esportazione non eseguita: dichiarazione n. @ID@ (RSSMRA80A01H501U), record %1: il valore %2 non può "
                                  "essere scritto nel file di esportazione (%3")
                       .arg(dove, valore, motivo) +
                   fine;
        };
        QTest::newRow("MG landfill class without quantity")
            << "INSERT INTO ModRif (RifID, tipoMod, Privati, discDep, qtaMod, umiMod) VALUES (@RIF@, 4, 21, 7, 10000, 1)" << 1
            << rifiuto("BD, campo n. 10 (posizione 64), \"Smaltimento: Classificazione della discarica (D.Lgs. 36/2003)\"", "7",
                       "il file riporta la classificazione solo accanto a una quantità in discarica: senza, vi scrive 0, che "
                       "l'importazione rilegge al posto della classificazione");
        QTest::newRow("MG whose only row is 0")
            << "INSERT INTO ModRif (RifID, tipoMod, Privati) VALUES (@RIF@, 4, 23); "
               "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (last_insert_rowid(), 2, 'D10', 0, 2)"
            << 1
            << rifiuto("BD, \"Quantità\"", "0,000",
                       "il file riporta un'operazione solo con una quantità maggiore di zero: una riga di quantità zero vi lascia "
                       "vuoto il suo campo, e l'importazione non la restituisce");
        QTest::newRow("DR answer 9") << "UPDATE ModRif SET discDep = 9 WHERE RifID = @RIF@" << 1
                                     << rifiuto("BB, campo n. 31 (posizione 307), \"Rifiuti di origine urbana\"", "9",
                                                "il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo "
                                                "tornerebbe con il valore 1");
        for (const auto &[anno, valore, posto] : {std::tuple{"2024", "2024", "di questo"}, std::tuple{"NULL", "(vuoto)", "del valore vuoto"}})
            QTest::newRow(qPrintable(QStringLiteral("year %1").arg(QLatin1String(anno))))
                << QStringLiteral("UPDATE SezAnag SET saAnno = %1 WHERE saID = @SA@").arg(QLatin1String(anno)) << 1
                << rifiuto("AA, campo n. 2 (posizione 4), \"Anno di dichiarazione\"", QString::fromLatin1(valore),
                           QStringLiteral("il file vi scrive l'anno delle dichiarazioni di questo programma, 2025, che l'importazione "
                                          "rilegge al posto ") + QString::fromUtf8(posto));
        QTest::newRow("DR municipality empty, written 0") << "UPDATE ModRif SET comIstat = NULL WHERE RifID = @RIF@" << 0 << QString();
        QTest::newRow("UO postcode of four digits, not in the file")
            << "INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (@SA@, '170504', -1, 10000, 1); "
               "INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, cap, qtaMod, umiMod) "
               "VALUES (last_insert_rowid(), 1, '01234567897', 'VERDI SRL', 58, 91, 'VIA APPIA', '2412', 10000, 1)"
            << 0 << QString();
        QTest::newRow("MG without any quantity, no line")
            << "INSERT INTO ModRif (RifID, tipoMod, Privati) VALUES (@RIF@, 4, 23)" << 0 << QString();
    }
    void senzaVerifica()
    {
        QFETCH(QString, sql);   // statements separated by "; ", @SA@ and @RIF@ the declaration's and its sheet's keys
        QFETCH(int, rc);
        QFETCH(QString, messaggio);
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        qint64 buona = 0, errata = 0;
        const QString inProc = misto(&buona, &errata), esterno = misto(&buona, &errata);
        for (const QString &p : {inProc, esterno}) {
            et::Db d(p);
            const qint64 rif = d.cn.scalar("SELECT RifID FROM SezRif WHERE saID = ?", {buona}).toLong();
            const QString istruzioni = QString(sql).replace("@RIF@", QString::number(rif)).replace("@SA@", QString::number(buona));
            for (const QString &istruzione : istruzioni.split("; ")) QVERIFY2(d.cn.exec(istruzione), qPrintable(d.cn.lastError().message));
        }
        const QString out = dir.filePath(QStringLiteral("senza-%1.000").arg(copie)), outEsterno = out + QStringLiteral(".p");
        // An earlier file of the name.
        for (const QString &f : {out, outEsterno}) {
            QFile x(f);
            QVERIFY(x.open(QIODevice::WriteOnly));
            x.write("PRIMA");
        }
        auto argomenti = [&](const QString &dbFile, const QString &file) {
            return QStringList{"export", "--db", dbFile, "--out", file, "--at", "2026-03-07T14:05:09", "--id", QString::number(buona),
                               "--senza-verifica"};
        };
        const Uscita u = esegui(argomenti(inProc, out));
        QCOMPARE(u.rc, rc);
        if (rc != 0) {
            // As every message of the tool, its line breaks those of standard error.
            QCOMPARE(u.err, msgstyle::normalizeLineBreaks(QString(messaggio).replace("@ID@", QString::number(buona))));
            QCOMPARE(u.out, QString());
            QCOMPARE(leggi(out), QByteArray("PRIMA"));
        } else {
            QCOMPARE(u.err, QString());
            QCOMPARE(et::controllaFile(leggi(out)), QString());
        }
        const Processo p = programma(argomenti(esterno, outEsterno));
        QCOMPARE(p.rc, rc);
        QCOMPARE(p.err, u.err);
        QCOMPARE(leggi(outEsterno), leggi(out));
    }

    // The run logged as the export window logs it: one expTab row per completed run with
    // the clock, the count and what the run was (the declaration of a run of one; the
    // chamber of commerce when all it wrote belong to one; neither for a set the window
    // cannot choose), and ExpID of every declaration written; so the list of exports
    // shows it and the next verification passes them over unless asked. The one with
    // errors, left out, is not marked. --senza-verifica logs and marks nothing.
    void registraComeLaFinestra_data()
    {
        QTest::addColumn<QStringList>("chieste");    // the --id given: names of the season
        QTest::addColumn<bool>("senzaVerifica");
        QTest::addColumn<QStringList>("scritte");
        QTest::addColumn<QString>("saID");           // expSaID: the name of the declaration, "" empty
        QTest::addColumn<int>("prov");               // expProv: 0 empty
        QTest::newRow("--id of one") << QStringList{"ROMA1"} << false << QStringList{"ROMA1"} << "ROMA1" << 0;
        QTest::newRow("--id of two of Rome's chamber") << QStringList{"ROMA1", "ROMA2"} << false
                                                       << QStringList{"ROMA1", "ROMA2"} << "" << 58;
        QTest::newRow("--id of two chambers") << QStringList{"ROMA1", "MILANO"} << false
                                              << QStringList{"ROMA1", "MILANO"} << "" << 0;
        QTest::newRow("all, two chambers") << QStringList{} << false << QStringList{"ROMA1", "ROMA2", "MILANO"} << "" << 0;
        QTest::newRow("--id of one, --senza-verifica") << QStringList{"ROMA1"} << true << QStringList{} << "" << 0;
    }
    void registraComeLaFinestra()
    {
        QFETCH(QStringList, chieste);
        QFETCH(bool, senzaVerifica);
        QFETCH(QStringList, scritte);
        QFETCH(QString, saID);
        QFETCH(int, prov);
        const QString p = et::makeDb(dir.path(), QStringLiteral("stagione-%1.db").arg(++copie));
        et::Db d(p);
        QMap<QString, qint64> id;
        auto dichiarazione = [&](const QString &nome, const QString &codFisc, const et::Campi &extra) {
            const qint64 sa = d.dichiarazione(codFisc, nome, extra);
            const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"qtaProd", et::q(10)}, {"umiProd", 1},
                                                   {"qtaCons", et::q(10)}, {"umiCons", 1}});
            d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"},
                                {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA APPIA"}, {"qtaMod", et::q(10)}, {"umiMod", 1}});
            id[nome] = sa;
        };
        dichiarazione("ROMA1", "RSSMRA80A01H501U", {});
        dichiarazione("ROMA2", "VRDGNN80A01H501U", {});
        dichiarazione("MILANO", "BNCLRA80A41F205X", {{"prvIstat", 15}, {"comIstat", 146}, {"cap", "20121"},
                                                   {"slPrvIstat", 15}, {"slComIstat", 146}});
        dichiarazione("ERRATA", "01234567897", {{"Mesi", 99}});
        QStringList args{"export", "--db", p, "--out", dir.filePath(QStringLiteral("stagione-%1.000").arg(copie)), "--at",
                         "2026-03-07T14:05:09"};
        for (const QString &n : chieste) args << "--id" << QString::number(id[n]);
        if (senzaVerifica) args << "--senza-verifica";
        const Uscita u = esegui(args);
        // Every declaration (no --id) takes in ERRATA, which is left out: the run ends
        // with 1, the others written.
        QVERIFY2(u.rc == (chieste.isEmpty() && !senzaVerifica ? 1 : 0), qPrintable(u.err));

        const bool registrata = !senzaVerifica;
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), registrata ? 1 : 0);
        qint64 expID = 0;
        if (registrata) {
            expID = d.cn.scalar("SELECT expID FROM expTab").toLong();
            QCOMPARE(d.cn.scalar("SELECT expData || '' FROM expTab").toString(), QStringLiteral("2026-03-07 14:05:09"));
            QCOMPARE(d.cn.scalar("SELECT expDic FROM expTab").toLong(), scritte.size());
            const Value s = d.cn.scalar("SELECT expSaID FROM expTab"), v = d.cn.scalar("SELECT expProv FROM expTab");
            QCOMPARE(s.isNull() ? QString() : id.key(s.toLong()), saID);
            QCOMPARE(v.isNull() ? 0 : int(v.toLong()), prov);
        }
        QList<qint64> nonEsportate;
        for (auto it = id.constBegin(); it != id.constEnd(); ++it) {
            const qint64 atteso = scritte.contains(it.key()) ? expID : 0;
            QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {it.value()}).toLong(), atteso);
            if (!atteso) nonEsportate << it.value();
        }
        // The next verification of the declarations not yet exported sees only the others.
        verifica::CaricatoreVerifica caricatore(d.cn, 2025);
        QList<qint64> daVerificare;
        QVERIFY(caricatore.elenco({0, 0, false}, daVerificare));
        std::sort(daVerificare.begin(), daVerificare.end());
        std::sort(nonEsportate.begin(), nonEsportate.end());
        QCOMPARE(daVerificare, nonEsportate);
    }

    // A run that cannot commit (another program holds a read lock on the database past
    // the wait) leaves the file an earlier run wrote to the same name byte for byte, and
    // the database as it was: no log row, no ExpID, the exportable marks unchanged, no
    // temporary file beside it. Once the reader is gone the same command completes.
    void commitNonRiuscito()
    {
        qint64 buona = 0, errata = 0;
        const QString p = misto(&buona, &errata);
        const QString cartella = dir.filePath("prev");
        QVERIFY(QDir().mkpath(cartella));
        const QString out = cartella + "/prev.000";
        QStringList args{"export", "--db", p, "--out", out, "--at", "2026-03-07T14:05:09"};
        QCOMPARE(esegui(args).rc, 1);   // ERRATA left out, BUONA written
        const QByteArray prima = leggi(out);
        QVERIFY(!prima.isEmpty());
        et::Db d(p);
        auto stato = [&] {
            return d.cn.scalar("SELECT group_concat(x, ' ') FROM (SELECT saID || ':' || saExp || ':' || ExpID AS x "
                               "FROM SezAnag ORDER BY saID)").toString() +
                   " / " + d.cn.scalar("SELECT group_concat(expID) FROM expTab").toString();
        };
        const QString statoPrima = stato();

        Connection lettore;
        QVERIFY(lettore.open(p, true));
        QVERIFY(lettore.exec("BEGIN"));
        QCOMPARE(lettore.scalar("SELECT count(*) FROM SezAnag").toLong(), 2);
        args[6] = "2026-03-08T09:00:00";   // another clock: other bytes
        const Uscita u = esegui(args);
        lettore.rollback();
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.contains(QStringLiteral("Esportazione non eseguita: Il file ")) &&
                     u.err.contains(QStringLiteral("è in uso da un altro programma")),
                 qPrintable(u.err));
        QCOMPARE(u.out, QString());
        QCOMPARE(leggi(out), prima);
        QCOMPARE(stato(), statoPrima);
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"prev.000"});

        const Uscita v = esegui(args);
        QCOMPARE(v.rc, 1);
        QVERIFY(leggi(out) != prima);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 2);
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"prev.000"});
    }

    // The built program with a standard output whose writes fail (a full disk): the
    // summary is lost, so the run ends with 1 and says so; the file and the log are
    // written all the same.
    void uscitaPiena()
    {
        QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath()));
        qint64 buona = 0, errata = 0;
        const QString p = misto(&buona, &errata);
        const QString out = dir.filePath("pieno.000");
        const fixture::Uscita u =
            fixture::esegui(qubtoolPath(), {"export", "--db", p, "--out", out, "--id", QString::number(buona)}, 60000, "/dev/full");
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.endsWith("qubtool: scrittura sullo standard output non riuscita: "
                                "i risultati sono andati persi in tutto o in parte\n"),
                 u.err.constData());
        QCOMPARE(et::controllaFile(leggi(out)), QString());
        et::Db d(p);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 1);
    }

    // The marks go with the file: an export that fails after its verification (a folder
    // that is not there, met when the file is opened) leaves them as they were; a sender
    // the header cannot carry (no registered user) and a target that may not be an output
    // are refused before the verification.
    void marcheConIlFile()
    {
        qint64 buona = 0, errata = 0;
        const QString p = misto(&buona, &errata);
        et::Db d(p);
        auto marche = [&] {
            return QList<qint64>{d.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {errata}).toLong(),
                                 d.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {buona}).toLong()};
        };
        const QString out = dir.filePath("manca/senza-cartella.000");
        Uscita u = esegui({"export", "--db", p, "--out", out});
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.startsWith(QStringLiteral("Dichiarazione n. %1 (ERRATA").arg(errata)), qPrintable(u.err));
        QVERIFY2(u.err.contains(QStringLiteral("\nErrore apertura file di esportazione: ")), qPrintable(u.err));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(marche(), (QList<qint64>{-1, 0}));

        QVERIFY(d.cn.exec("DELETE FROM Setup"));
        const QString senza = dir.filePath("senza-mittente.000");
        u = esegui({"export", "--db", p, "--out", senza});
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.startsWith(QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente): nessun utente è "
                                                 "registrato")) && !u.err.contains("ERRATA"),
                 qPrintable(u.err));
        QVERIFY(!QFileInfo::exists(senza));
        QCOMPARE(marche(), (QList<qint64>{-1, 0}));

        const QString cartella = dir.filePath("cartella.000");
        QVERIFY(QDir().mkpath(cartella));
        u = esegui({"export", "--db", p, "--out", cartella});
        QCOMPARE(u.rc, 1);
        QVERIFY2(u.err.startsWith(QStringLiteral("Esportazione non eseguita: ")) && !u.err.contains("ERRATA"), qPrintable(u.err));
        QCOMPARE(marche(), (QList<qint64>{-1, 0}));
        QVERIFY(QFileInfo(cartella).isDir());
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
        QStringList args{"export", "--db", quale == "errato" ? dbErrato : db, "--out", out, "--at", "2026-03-07T14:05:09", "--senza-verifica"};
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

    // A file name given in bytes that are not UTF-8 ("\xE0.000"): the program would read it
    // as another name ("\xEF\xBF\xBD.000") and write, mark and log an export of a file that
    // is not the one named (and a second such name would replace it). Refused before
    // anything is read, written or marked, naming the bytes; so for the database, for the
    // file to import and for a printout. An ordinary name of letters with accents is taken
    // as given.
    void nomiInByte()
    {
        qint64 buona = 0, errata = 0;
        const QString p = misto(&buona, &errata);
        const QString cartella = dir.filePath(QStringLiteral("byte"));
        QVERIFY(QDir().mkpath(cartella));
        const QByteArray c = QFile::encodeName(cartella) + '/';
        auto stato = [&] {
            et::Db d(p);
            return d.cn.scalar("SELECT group_concat(saID || ':' || saExp || ':' || ExpID, ' ') FROM SezAnag").toString() + u'/' +
                   d.cn.scalar("SELECT count(*) FROM expTab").toString();
        };
        const QString prima = stato();
        const QByteArray db = QFile::encodeName(p);
        const QString rifiuto = QStringLiteral("qubtool: il nome \"%1\" %2 contiene byte che non sono testo UTF-8: il programma non può "
                                               "usarlo così come è dato (leggerebbe o scriverebbe un altro file). Nulla è stato letto, "
                                               "scritto o registrato.\n");
        const struct {
            QList<QByteArray> args;
            QString nome, dove;
        } casi[] = {
            {{"export", "--db", db, "--out", c + "\xE0.000"}, cartella + QStringLiteral("/\\xE0.000"), QStringLiteral("dato a --out")},
            {{"export", "--db", db, "--out", c + "\xE1.000", "--senza-verifica"}, cartella + QStringLiteral("/\\xE1.000"),
             QStringLiteral("dato a --out")},
            {{"export", "--db", c + "caff\xE8.db", "--out", c + "x.000"}, cartella + QStringLiteral("/caff\\xE8.db"), QStringLiteral("dato a --db")},
            {{"print", "--db", db, "--id", QByteArray::number(buona), "--out", c + "stampa\xFF.pdf"},
             cartella + QStringLiteral("/stampa\\xFF.pdf"), QStringLiteral("dato a --out")},
            {{"import", "--db", db, c + "\xC3.000"}, cartella + QStringLiteral("/\\xC3.000"), QStringLiteral("(argomento n. 4)")},
        };
        for (const auto &k : casi) {
            const Processo u = programmaInByte(k.args);
            QCOMPARE(u.rc, 2);
            QCOMPARE(u.err, rifiuto.arg(k.nome, k.dove));
            QCOMPARE(u.out, QString());
            QCOMPARE(nomiIn(cartella), QList<QByteArray>());
            QCOMPARE(stato(), prima);
        }

        // A name of UTF-8 letters: the export written under it, logged and marked.
        const Processo u = programmaInByte({"export", "--db", db, "--out", c + "esportazione-citt\xC3\xA0.000"});
        QCOMPARE(u.rc, 1);   // ERRATA left out
        QVERIFY2(u.err.startsWith(QStringLiteral("Dichiarazione n. %1 (ERRATA").arg(errata)), qPrintable(u.err));
        QCOMPARE(nomiIn(cartella), QList<QByteArray>{"esportazione-citt\xC3\xA0.000"});
        QVERIFY(leggi(cartella + QStringLiteral("/esportazione-città.000")).startsWith("XX;"));
        et::Db d(p);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 1);
        QVERIFY(d.cn.scalar("SELECT ExpID FROM SezAnag WHERE saID = ?", {Value(buona)}).toLong() > 0);
    }
};

QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
