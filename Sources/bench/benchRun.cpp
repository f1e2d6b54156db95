/*
 * Times the program's long runs on a synthetic season and sets them against raw SQLite baselines.
 * eseguiBench generates the season, then launches export, import, verification, print and start-up
 * as child processes through lancia, which returns exit code, wall time and peak memory. The
 * baselines are children too: qubtool started with --passo and the step names that passoBase tells
 * apart. Order matters: export writes the files that import reads, and the round trip exports the
 * first imported database again. Failures are gathered in one flag that decides the exit code,
 * while medians, ratios and costs per row go to a table and a JSON file.
 */
#include "benchRun.h"
#include "comando.h"
#include "stagione.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; lancia copies the inherited environment from it.
extern char **environ;

namespace bench {

namespace {

// The tables of the declarations, each with the ORDER BY of its scan (parent, then key).
struct TabellaScansione {
    // Both strings are pasted unquoted into the SELECT of passoBase, so they must stay plain SQL
    // identifiers and column lists.
    const char *nome;
    const char *ordine;
};
// A name or column the database lacks makes the prepare in passoBase fail and ends the whole scan
// with code 1, so this list has to follow the schema.
const TabellaScansione tabelle[] = {
    {"SezAnag", "saID"},         {"SaAut", "saID, suID"},        {"SezRic", "saID, scID"},
    {"SezRif", "saID, RifID"},   {"ModRif", "RifID, mrID"},      {"RecRif", "mrID, rrID"},
    {"SezInt", "saID, IntID"},   {"ModInt", "IntID, miID"},      {"SezVfu", "saID, vfuID"},
    {"RecVfu", "vfuID, rvID"},   {"ModVfu", "vfuID, mvID"},      {"RecModVfu", "mvID, rmvID"},
    {"SezRaee", "saID, srID"},   {"RecRaee", "srID, rsrID"},     {"ModRaee", "srID, msrID"},
    {"RecModRaee", "msrID, rmrID"}, {"SezImb", "saID, siID"},    {"RecImb", "siID, riID"},
    {"ModImb", "siID, mbID"},    {"RecModImb", "mbID, rmiID"},
};

// A child process's outcome: exit code (-1 when it did not end normally or timed out),
// wall time and peak resident memory.
struct Esito {
    int codice = -1;
    double secondi = 0;
    // Filled from ru_maxrss, which Linux gives in kilobytes.
    long memoriaKb = 0;
};

// Spawns the program, then polls until it ends or the limit passes. A child that cannot be started
// or waited for comes back as the default Esito, code -1 and zero seconds; one that ran too long
// has code -1 and the time it took.
Esito lancia(const QString &programma, const QStringList &argomenti, const QStringList &ambiente, const QString &uscita,
             const QString &errori, int limiteSecondi = 3600)
{
    Esito e;
    // The list owns the bytes that argv points into, so it must be complete before the pointers
    // are taken and must outlive the spawn.
    QList<QByteArray> a;
    a << QFile::encodeName(programma);
    for (const QString &s : argomenti) a << s.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &b : a) argv.push_back(b.data());
    argv.push_back(nullptr);

    // Inherited variables that `ambiente` sets again are left out, so the child sees one value for
    // each of them. The comparison includes the equals sign: QT_QPA_PLATFORM=offscreen drops an
    // inherited QT_QPA_PLATFORM=xcb but keeps a variable whose name is merely longer.
    QList<QByteArray> env;
    for (char **p = environ; *p; ++p) {
        const QByteArray v(*p);
        bool sostituita = false;
        for (const QString &x : ambiente)
            if (v.startsWith(x.section(QLatin1Char('='), 0, 0).toLocal8Bit() + '=')) sostituita = true;
        if (!sostituita) env << v;
    }
    for (const QString &x : ambiente) env << x.toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &b : env) envp.push_back(b.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // An empty path sends the stream to /dev/null, so output nobody reads neither fills the
    // terminal nor mixes with the table.
    const QByteArray fo = QFile::encodeName(uscita.isEmpty() ? QStringLiteral("/dev/null") : uscita);
    const QByteArray fe = QFile::encodeName(errori.isEmpty() ? QStringLiteral("/dev/null") : errori);
    // O_TRUNC empties the file at each launch: an error file shared by several children holds the
    // messages of the last one alone.
    posix_spawn_file_actions_addopen(&fa, 1, fo.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, fe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A child that reads its standard input meets the end of file at once instead of waiting on
    // the terminal.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);

    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH. It returns the error number
    // itself, zero on success, rather than setting errno.
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return e;
    int stato = 0;
    rusage ru{};
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs, which leaves room to check
        // the time limit; a blocking wait could not be given up. wait4 is used because it also
        // hands back the resource usage of this one child.
        const pid_t r = wait4(pid, &stato, WNOHANG, &ru);
        if (r == pid) break;
        if (r < 0) return e;
        if (t.elapsed() > qint64(limiteSecondi) * 1000) {
            // The second, blocking wait collects the killed child so that it does not stay behind
            // as a zombie. The code keeps its initial -1, which callers read as a failure.
            kill(pid, SIGKILL);
            wait4(pid, &stato, 0, &ru);
            e.secondi = double(t.nsecsElapsed()) / 1e9;
            return e;
        }
        // The pause between polls limits the precision: a child's end is noticed half a
        // millisecond late or a little more, which counts only for very short runs.
        QThread::usleep(500);
    }
    e.secondi = double(t.nsecsElapsed()) / 1e9;
    e.memoriaKb = ru.ru_maxrss;
    // A child ended by a signal has no exit status of its own and is given -1.
    e.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return e;
}

// Takes the list by value because it sorts it, leaving the caller's times in the order of the
// runs. With an even count the two middle values are averaged: 1, 2, 4 and 9 give (2 + 4) / 2 = 3.
// An empty list gives 0, which callers must not take for a measured time.
double mediana(QList<double> v)
{
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const int m = int(v.size()) / 2;
    return v.size() % 2 ? v.at(m) : (v.at(m - 1) + v.at(m)) / 2;
}

bool copia(const QString &da, const QString &a)
{
    // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
    QFile::remove(a);
    // The copy takes over the permissions of its source; a model database that is read-only would
    // otherwise give a copy that cannot be opened for writing.
    return QFile::copy(da, a) && QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// An empty database of the year with the sender registered.
bool archivioVuoto(const QString &modello, const QString &path, QString &errore)
{
    if (!copia(modello, path)) {
        errore = QStringLiteral("impossibile copiare %1 in %2").arg(modello, path);
        return false;
    }
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && scriviMittente(db, &errore);
    // SQLite may hand out a handle even when the open fails, so it is closed on both paths;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return ok;
}

// One measured step: its runs and the median.
struct Passo {
    QString nome;
    // Seconds of each run that succeeded, in order of execution; a failed run adds nothing.
    QList<double> tempi;
    // The highest peak among all the child processes of the step, not a median.
    long memoriaKb = 0;
    bool ok = true;
    QString errore;
    // The qualified name is needed: inside the struct the member hides the free function.
    double mediana() const { return bench::mediana(tempi); }
};

// Gives the start of a child's error output, at most 400 characters so that a long log does not
// flood the report; an unreadable file gives an empty string.
QString leggiErrori(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).trimmed().left(400);
}

} // namespace

// Runs one baseline inside the current process. "inserimento" generates the season into the
// database, "scansione-scrittura" reads every listed table and writes the rows as text, and any
// other name reads them without writing. Returns 2 when the database or the output file cannot be
// opened, 1 when the work itself fails, 0 otherwise.
int passoBase(const QString &passo, const QString &db, int n, quint32 seme, const QString &uscita, QTextStream &err)
{
    sqlite3 *h = nullptr;
    // Only the insertion opens the database for writing; the scans leave it untouched.
    const bool scrittura = passo == QLatin1String("inserimento");
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &h, scrittura ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        err << "qubtool bench: impossibile aprire " << db << Qt::endl;
        sqlite3_close(h);
        return 2;
    }
    int rc = 0;
    if (scrittura) {
        const EsitoStagione e = generaStagione(h, n, seme);
        if (!e.ok) {
            err << "qubtool bench: " << e.errore << Qt::endl;
            rc = 1;
        }
    } else {
        QFile f(uscita);
        const bool scrivi = passo == QLatin1String("scansione-scrittura");
        // The file is opened only for the writing scan, so the plain scan needs no output name.
        if (scrivi && !f.open(QIODevice::WriteOnly)) {
            err << "qubtool bench: impossibile scrivere " << uscita << Qt::endl;
            sqlite3_close(h);
            return 2;
        }
        QByteArray riga;
        QByteArray buffer;
        for (const TabellaScansione &t : tabelle) {
            const QByteArray sql = QByteArray("SELECT * FROM ") + t.nome + " ORDER BY " + t.ordine;
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                err << "qubtool bench: " << sqlite3_errmsg(h) << Qt::endl;
                rc = 1;
                break;
            }
            const int colonne = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                riga.clear();
                for (int c = 0; c < colonne; ++c) {
                    // The text is asked for even when nothing is written, so that the plain scan
                    // too pays for fetching each value and turning it into text.
                    const unsigned char *v = sqlite3_column_text(st, c);
                    if (scrivi) {
                        if (c) riga += ';';
                        // SQL NULL comes back as a null pointer and becomes an empty field; the
                        // separator is already there, so the columns keep their places.
                        if (v) riga += reinterpret_cast<const char *>(v);
                    }
                }
                if (scrivi) {
                    buffer += riga;
                    buffer += "\r\n";
                    // Rows are gathered and written in blocks of just over 65,536 bytes, to keep
                    // the cost of many small writes out of the baseline.
                    if (buffer.size() > (1 << 16)) {
                        f.write(buffer);
                        buffer.clear();
                    }
                }
            }
            sqlite3_finalize(st);
        }
        // Writes what stayed below the block size; without it the last rows would be lost.
        if (scrivi) f.write(buffer);
    }
    sqlite3_close(h);
    return rc;
}

// Runs the whole benchmark. A season that cannot be generated ends it at once with 1, before any
// work file is registered; a later failure is reported and noted in tuttoOk, and the remaining
// measures still go on. Returns 0 only when everything succeeded.
int eseguiBench(const OpzioniBench &o, QTextStream &out, QTextStream &err)
{
    const QFileInfo fi(o.db);
    const QString cartella = fi.absolutePath();
    const QString base = fi.absoluteFilePath();
    const QString tmp = base + QStringLiteral(".bench");   // prefix of the work files
    QStringList daTogliere;
    // Gives the path of a work file and registers it for the removal at the end. Every temporary
    // path has to come from here, or it stays on disk after the run.
    auto lavoro = [&](const QString &suffisso) {
        const QString p = tmp + suffisso;
        daTogliere << p;
        return p;
    };
    bool tuttoOk = true;
    QJsonObject json;
    json.insert(QStringLiteral("n"), o.n);
    json.insert(QStringLiteral("ripetizioni"), o.ripetizioni);

    // ---- the season, under a temporary name ----
    const QString parziale = base + QStringLiteral(".parziale");
    // Clears what an interrupted run may have left. The season takes its final name only once it
    // is complete, so a half-filled database is not found under that name.
    QFile::remove(parziale);
    QString errore;
    if (!archivioVuoto(o.archivioVuoto, parziale, errore)) {
        err << "qubtool bench: " << errore << Qt::endl;
        QFile::remove(parziale);
        return 1;
    }
    EsitoStagione stagione;
    {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(QFile::encodeName(parziale).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        QElapsedTimer t;
        t.start();
        stagione = generaStagione(h, o.n, o.seme);
        sqlite3_close(h);
        out << QStringLiteral("stagione: %1 dichiarazioni, %2 righe (%3 per dichiarazione) in %4 s")
                   .arg(stagione.dichiarazioni).arg(stagione.righe)
                   .arg(o.n > 0 ? double(stagione.righe) / o.n : 0.0, 0, 'f', 1)
                   .arg(double(t.nsecsElapsed()) / 1e9, 0, 'f', 2)
            << Qt::endl;
    }
    // QFile::rename does not overwrite: if a file with the final name already exists the run stops
    // here and that file stays as it was.
    if (!stagione.ok || !QFile::rename(parziale, base)) {
        err << "qubtool bench: stagione non generata: " << stagione.errore << Qt::endl;
        QFile::remove(parziale);
        return 1;
    }
    json.insert(QStringLiteral("righe"), double(stagione.righe));

    const QString n = QString::number(o.n);
    const QString seme = QString::number(o.seme);
    // One fixed moment for the --at of every export, so the first export and the one of the round
    // trip are asked for the same time and can be compared byte by byte.
    const QString ora = QStringLiteral("2026-02-15T10:00:00");
    // `qubtool export` of a database and file: the writer alone against raw SQLite. It
    // runs without its verification (--senza-verifica), which has its own line below and
    // would otherwise be measured twice, and which would leave out of the round trip any
    // declaration of the synthetic season with an error.
    auto comandoEsporta = [&](const QString &db, const QString &file) {
        return QStringList{QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--out"), file, QStringLiteral("--at"), ora,
                           QStringLiteral("--senza-verifica")};
    };
    // Shared by all the measured children. It is emptied at each launch, so it must be read right
    // after the failure it explains.
    const QString erroriFile = lavoro(QStringLiteral("-errori.txt"));

    // A step: each run is one or more child processes in a row (`argomenti` gives their
    // argument lists), timed together; `prepara` runs before each run, untimed.
    struct Misura {
        QString nome;
        QString programma;
        // Receives the number of the run, from 0, and is called after `prepara` of the same run:
        // it may rely on what that has just created.
        std::function<QList<QStringList>(int)> argomenti;
        // An empty function means there is nothing to prepare; returning false marks the step as
        // failed.
        std::function<bool(int)> prepara;
        QStringList ambiente = {};
        QString uscita = {};
        // The highest exit code still taken as success. Verification sets it to 1, because qubtool
        // returns 1 also when the run completes and finds faults.
        int okMassimo = 0;
    };
    // Runs the steps `ripetizioni` times each, taking turns (the first run of each, then
    // the second of each, ...), so that a step and its baseline meet the same moments of
    // a noisy machine.
    auto misuraInsieme = [&](const QList<Misura> &misure) {
        // passi and misure share their indexes: the result of the m-th step is the m-th element,
        // and callers pick their results by position.
        QList<Passo> passi(misure.size());
        for (int m = 0; m < misure.size(); ++m) passi[m].nome = misure.at(m).nome;
        for (int k = 0; k < o.ripetizioni; ++k) {
            for (int m = 0; m < misure.size(); ++m) {
                const Misura &d = misure.at(m);
                Passo &p = passi[m];
                // A step that failed once is not tried again, while the others go on with all
                // their runs.
                if (!p.ok) continue;
                if (d.prepara && !d.prepara(k)) {
                    p.ok = false;
                    p.errore = QStringLiteral("preparazione non riuscita");
                    continue;
                }
                double secondi = 0;
                for (const QStringList &a : d.argomenti(k)) {
                    const Esito e = lancia(d.programma, a, d.ambiente, d.uscita, erroriFile);
                    if (e.codice < 0 || e.codice > d.okMassimo) {
                        p.ok = false;
                        p.errore = QStringLiteral("uscita %1: %2").arg(e.codice).arg(leggiErrori(erroriFile));
                        // The remaining commands of the run are skipped, since they may depend on
                        // the one that failed.
                        break;
                    }
                    secondi += e.secondi;
                    p.memoriaKb = std::max(p.memoriaKb, e.memoriaKb);
                }
                // The time enters the list only when every command of the run succeeded, so that a
                // partial sum does not lower the median.
                if (p.ok) p.tempi << secondi;
            }
        }
        for (const Passo &p : passi) {
            if (p.ok) continue;
            tuttoOk = false;
            err << "qubtool bench: " << p.nome << ": " << p.errore << Qt::endl;
        }
        return passi;
    };
    // The same measure for a step that has no baseline to alternate with.
    auto misura = [&](const QString &nome, const QString &programma, const std::function<QList<QStringList>(int)> &argomenti,
                      const std::function<bool(int)> &prepara, const QStringList &ambiente = {},
                      const QString &uscita = {}, int okMassimo = 0) {
        return misuraInsieme({Misura{nome, programma, argomenti, prepara, ambiente, uscita, okMassimo}}).first();
    };
    auto uno = [](const QStringList &a) { return QList<QStringList>{a}; };

    // ---- the season in files ----
    // A declaration file counts each record type in five digits, so a season is written
    // in files of at most `perFile` declarations, as a consultant sends them a batch at a
    // time: about 115,000 lines each, the densest type (BB, some 47 lines a declaration)
    // well under its 99,999.
    constexpr int perFile = 1000;
    QList<QStringList> lotti;   // the --id options of each file, in saID order
    {
        Connection cn;
        Comando c;
        if (cn.open(base, true) && c.prepara(cn, QStringLiteral("SELECT saID FROM SezAnag ORDER BY saID")) && c.esegui({}))
            for (int i = 0; c.prossima(); ++i) {
                // Opens a new batch at declarations 0, 1000, 2000 and so on: 2,500 declarations
                // give three files, of 1,000, 1,000 and 500.
                if (i % perFile == 0) lotti.append(QStringList());
                lotti.last() << QStringLiteral("--id") << QString::number(c.valore(0).toLong());
            }
    }
    QStringList fileStagione;
    for (int f = 0; f < lotti.size(); ++f) fileStagione << lavoro(QStringLiteral("-%1.000").arg(f + 1));
    // The export of the declarations of `db`, file by file; the ids of the k-th file
    // are those of the k-th batch (an import gives ids in file order).
    auto esportazioni = [&](const QString &db, const QStringList &file) {
        QList<QStringList> comandi;
        // `file` must hold at least one path for each batch, as the two lists are read with the
        // same index.
        for (int f = 0; f < lotti.size(); ++f)
            comandi << (comandoEsporta(db, file.at(f)) + lotti.at(f));
        return comandi;
    };

    // ---- export and its baseline ----
    const QString testo = lavoro(QStringLiteral("-base.txt"));
    // The export starts one child per file and sums their times, while its baseline is a single
    // child for the whole season. Each run writes the same files again; those of the last run are
    // what the import reads.
    const QList<Passo> coppiaEsporta = misuraInsieme(
        {Misura{QStringLiteral("esportazione"), o.qubtool, [&](int) { return esportazioni(base, fileStagione); }, {}},
         Misura{QStringLiteral("base: lettura e scrittura"), o.qubtool, [&](int) {
                    return uno({QStringLiteral("bench"), QStringLiteral("--db"), base, QStringLiteral("--n"), n,
                                QStringLiteral("--passo"), QStringLiteral("scansione-scrittura"), QStringLiteral("--out"), testo});
                }, {}}});
    const Passo &esporta = coppiaEsporta.at(0), &baseScrittura = coppiaEsporta.at(1);

    // ---- import and its baseline ----
    QStringList importati, inseriti;
    // Must follow the export, whose files it reads. Each run of either step gets a new empty
    // database, so that no run meets the rows of the one before.
    const QList<Passo> coppiaImporta = misuraInsieme(
        {Misura{QStringLiteral("importazione"), o.qubtool, [&](int k) {
                    QList<QStringList> comandi;
                    for (const QString &f : fileStagione)
                        comandi << QStringList{QStringLiteral("import"), QStringLiteral("--db"), importati.at(k), f};
                    return comandi;
                }, [&](int k) {
                    // The path is added before anything can fail, so at(k) exists when the command
                    // list is built. Runs come in order from 0, which keeps the position in the
                    // list equal to k.
                    importati << lavoro(QStringLiteral("-import%1.db").arg(k));
                    // Without a successful export there are no complete files to import, and the
                    // step is marked failed instead of timing something else.
                    return esporta.ok && archivioVuoto(o.archivioVuoto, importati.at(k), errore);
                }},
         Misura{QStringLiteral("base: inserimento"), o.qubtool, [&](int k) {
                    return uno({QStringLiteral("bench"), QStringLiteral("--db"), inseriti.at(k), QStringLiteral("--n"), n,
                                QStringLiteral("--passo"), QStringLiteral("inserimento")});
                }, [&](int k) {
                    inseriti << lavoro(QStringLiteral("-base%1.db").arg(k));
                    return archivioVuoto(o.archivioVuoto, inseriti.at(k), errore);
                }}});
    const Passo &importa = coppiaImporta.at(0), &baseInserimento = coppiaImporta.at(1);

    // ---- the round trip: the imported season exported again gives the same bytes ----
    bool andataRitorno = false;
    // Uses the database of the first import run. When the import failed the flag stays false, and
    // the whole benchmark counts as failed.
    if (importa.ok && !importati.isEmpty()) {
        QStringList ritorno;
        for (int f = 0; f < lotti.size(); ++f) ritorno << lavoro(QStringLiteral("-ritorno%1.000").arg(f + 1));
        andataRitorno = true;
        for (const QStringList &c : esportazioni(importati.first(), ritorno)) {
            if (lancia(o.qubtool, c, {}, {}, erroriFile).codice != 0) {
                err << "qubtool bench: riesportazione non riuscita: " << leggiErrori(erroriFile) << Qt::endl;
                andataRitorno = false;
                break;
            }
        }
        for (int f = 0; andataRitorno && f < lotti.size(); ++f) {
            QFile a(fileStagione.at(f)), b(ritorno.at(f));
            if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
                andataRitorno = false;
                break;
            }
            qint64 riga = 1;
            // Goes on while either file still has data. When one is shorter its readLine gives an
            // empty array, which differs from the other's line, so a missing tail is found as
            // well.
            while (!a.atEnd() || !b.atEnd()) {
                const QByteArray la = a.readLine(), lb = b.readLine();
                if (la != lb) {
                    andataRitorno = false;
                    err << "qubtool bench: andata e ritorno diversi nel file " << f + 1 << " alla riga " << riga << ":\n  "
                        << la.trimmed().left(120) << "\n  " << lb.trimmed().left(120) << Qt::endl;
                    // Leaves the line loop at the first difference; the condition of the outer
                    // loop then stops the remaining files.
                    break;
                }
                ++riga;
            }
        }
    }
    if (!andataRitorno) tuttoOk = false;

    // ---- verification and its baseline ----
    const QString rapporto = lavoro(QStringLiteral("-verifica.txt"));
    // Verification writes its findings to a real file, emptied at each run, and may end with code
    // 1; the plain scan of the same database is its baseline.
    const QList<Passo> coppiaVerifica = misuraInsieme(
        {Misura{QStringLiteral("verifica"), o.qubtool, [&](int) {
                    return uno({QStringLiteral("verify"), QStringLiteral("--db"), base, QStringLiteral("--all")});
                }, {}, {}, rapporto, 1},
         Misura{QStringLiteral("base: lettura"), o.qubtool, [&](int) {
                    return uno({QStringLiteral("bench"), QStringLiteral("--db"), base, QStringLiteral("--n"), n,
                                QStringLiteral("--passo"), QStringLiteral("scansione")});
                }, {}}});
    const Passo &verifica = coppiaVerifica.at(0), &baseScansione = coppiaVerifica.at(1);

    // ---- the printout of the fullest declaration ----
    qint64 scelta = 0;
    {
        // Picks the declaration with the most kinds among SezVfu, SezRaee, SezImb and SezInt, then
        // the one with the most SezRif rows, then the lowest saID. Each EXISTS counts 0 or 1, so a
        // declaration with three kinds and one SezRif row comes before one with two kinds and
        // fifty rows.
        Connection cn;
        if (cn.open(base, true))
            scelta = cn.scalar(QStringLiteral(
                                   "SELECT a.saID FROM SezAnag a ORDER BY "
                                   "(EXISTS (SELECT 1 FROM SezVfu v WHERE v.saID = a.saID)) + (EXISTS (SELECT 1 FROM SezRaee r WHERE r.saID = a.saID)) "
                                   "+ (EXISTS (SELECT 1 FROM SezImb i WHERE i.saID = a.saID)) + (EXISTS (SELECT 1 FROM SezInt t WHERE t.saID = a.saID)) DESC, "
                                   "(SELECT COUNT(*) FROM SezRif f WHERE f.saID = a.saID) DESC, a.saID LIMIT 1"))
                         .toLong();
    }
    const QString pdf = lavoro(QStringLiteral("-stampa.pdf"));
    const Passo stampa = misura(QStringLiteral("stampa di una dichiarazione"), o.qubtool, [&](int) {
        return uno({QStringLiteral("print"), QStringLiteral("--db"), base, QStringLiteral("--id"), QString::number(scelta),
                     QStringLiteral("--out"), pdf});
    }, {});

    // ---- start-up to the home page on the season's database ----
    Passo avvio;
    avvio.nome = QStringLiteral("avvio");
    // Starts out as failed, so that the table shows the step as not done when the program is
    // missing.
    avvio.ok = false;
    if (!o.qub2026.isEmpty() && QFileInfo::exists(o.qub2026)) {
        // A folder of its own, given through QUB_PROGRAM_FOLDER, keeps the measured start-up away
        // from the settings and databases of a real installation.
        const QString dir = lavoro(QStringLiteral("-avvio"));
        QDir().mkpath(dir);
        QFile ini(dir + QStringLiteral("/qub2026.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(QStringLiteral("[PATH]\r\nQub2025=%1\r\n[Qub]\r\nSa1ID=1\r\n").arg(base).toLatin1());
            ini.close();
        }
        // The outer list holds one empty list, meaning one launch without arguments; an empty
        // outer list would launch nothing. The offscreen platform of Qt lets the program draw
        // without a display.
        avvio = misura(QStringLiteral("avvio"), o.qub2026, [&](int) { return QList<QStringList>{QStringList()}; }, {},
                       {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("QUB_PROGRAM_FOLDER=") + dir});
    } else {
        err << "qubtool bench: avvio non misurato: qub2026avvio non trovato accanto a qubtool" << Qt::endl;
        tuttoOk = false;
    }

    // ---- cost per row at a small N, 2N and 4N ----
    QJsonArray scala;
    // Keeps the smallest size between 1 and 100 whatever the season: 5,000 declarations give 100,
    // 200 and 400, while 30 give 30, 60 and 120. If the costs per row stay level across the three
    // sizes, the time grows in proportion to the rows.
    const int n0 = std::max(1, std::min(o.n, 100));
    struct Punto {
        int n;
        qint64 righe;
        // Medians in seconds; they are divided by the rows only when the table is printed.
        double esporta, importa, verifica;
    };
    QList<Punto> punti;
    for (int f : {1, 2, 4}) {
        const int nk = n0 * f;
        const QString dbk = lavoro(QStringLiteral("-scala%1.db").arg(nk));
        const QString filek = lavoro(QStringLiteral("-scala%1.000").arg(nk));
        Punto p{nk, 0, 0, 0, 0};
        if (!archivioVuoto(o.archivioVuoto, dbk, errore)) {
            tuttoOk = false;
            break;
        }
        sqlite3 *h = nullptr;
        sqlite3_open_v2(QFile::encodeName(dbk).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // The seed changes with the factor, so the three seasons are generated from different
        // seeds and not from the one of the main season.
        p.righe = generaStagione(h, nk, o.seme + quint32(f)).righe;
        sqlite3_close(h);
        // Each figure the median of the runs, as for the steps: short runs are the noisiest.
        QList<double> tEsporta, tImporta, tVerifica;
        bool riuscito = true;
        for (int k = 0; k < o.ripetizioni && riuscito; ++k) {
            const QString impk = lavoro(QStringLiteral("-scala%1-import%2.db").arg(nk).arg(k));
            if (!archivioVuoto(o.archivioVuoto, impk, errore)) {
                riuscito = false;
                break;
            }
            const Esito e1 = lancia(o.qubtool, comandoEsporta(dbk, filek), {}, {}, erroriFile);
            // After a failed export there is no good file to import: the second outcome repeats
            // the first, and the check below rejects both.
            const Esito e2 = e1.codice == 0 ? lancia(o.qubtool, {QStringLiteral("import"), QStringLiteral("--db"), impk, filek}, {}, {},
                                                     erroriFile)
                                            : e1;
            const Esito e3 = lancia(o.qubtool, {QStringLiteral("verify"), QStringLiteral("--db"), dbk, QStringLiteral("--all")}, {},
                                    {}, erroriFile);
            // Export and import must end with 0; verification may also end with 1, as in the main
            // measure.
            if (e1.codice != 0 || e2.codice != 0 || e3.codice < 0 || e3.codice > 1) {
                riuscito = false;
                break;
            }
            // The three times are added together only after all the checks, so the lists have the
            // same length.
            tEsporta << e1.secondi;
            tImporta << e2.secondi;
            tVerifica << e3.secondi;
        }
        if (!riuscito) {
            err << "qubtool bench: scala a " << nk << ": " << leggiErrori(erroriFile) << Qt::endl;
            tuttoOk = false;
            // Larger sizes are not tried after a failure, but the points already measured still
            // reach the table.
            break;
        }
        p.esporta = bench::mediana(tEsporta);
        p.importa = bench::mediana(tImporta);
        p.verifica = bench::mediana(tVerifica);
        punti << p;
    }

    // ---- the table ----
    auto cifra = [](double s) { return QString::number(s, 'f', 3).rightJustified(10); };
    auto mb = [](long kb) { return QString::number(double(kb) / 1024.0, 'f', 1).rightJustified(9); };
    out << Qt::endl
        << QStringLiteral("%1%2%3").arg(QStringLiteral("passo").leftJustified(30), QStringLiteral("mediana s").rightJustified(10),
                                        QStringLiteral("memoria MB").rightJustified(12))
        << Qt::endl;
    QJsonArray passi;
    // Pointers to the results held by the lists above, which must stay alive and unchanged until
    // the report is done. The order here is that of the table and of the JSON array.
    const QList<const Passo *> tutti = {&importa, &baseInserimento, &esporta, &baseScrittura, &verifica, &baseScansione, &stampa, &avvio};
    for (const Passo *p : tutti) {
        out << p->nome.leftJustified(30) << (p->ok ? cifra(p->mediana()) : QStringLiteral("non riuscito").rightJustified(10))
            << "  " << mb(p->memoriaKb) << Qt::endl;
        QJsonObject j;
        j.insert(QStringLiteral("nome"), p->nome);
        j.insert(QStringLiteral("ok"), p->ok);
        j.insert(QStringLiteral("mediana_s"), p->mediana());
        QJsonArray t;
        for (double x : p->tempi) t.append(x);
        j.insert(QStringLiteral("tempi_s"), t);
        j.insert(QStringLiteral("memoria_kb"), double(p->memoriaKb));
        if (!p->ok) j.insert(QStringLiteral("errore"), p->errore);
        passi.append(j);
    }
    json.insert(QStringLiteral("passi"), passi);

    out << Qt::endl << QStringLiteral("%1%2%3").arg(QStringLiteral("confronto").leftJustified(40),
                                                    QStringLiteral("rapporto").rightJustified(10), QStringLiteral("obiettivo").rightJustified(12))
        << Qt::endl;
    QJsonArray confronti;
    struct Confronto {
        QString nome;
        const Passo *programma;
        const Passo *base;
        double obiettivo;
    };
    const QList<Confronto> cc = {{QStringLiteral("importazione / inserimento"), &importa, &baseInserimento, 2.0},
                                 {QStringLiteral("esportazione / lettura e scrittura"), &esporta, &baseScrittura, 2.0},
                                 {QStringLiteral("verifica / lettura"), &verifica, &baseScansione, 3.0}};
    for (const Confronto &c : cc) {
        // A ratio needs both steps and a baseline above zero; otherwise the table shows a dash and
        // the JSON a ratio of 0. With medians of 1.5 s and 0.6 s the ratio is 2.50x.
        const bool ok = c.programma->ok && c.base->ok && c.base->mediana() > 0;
        const double r = ok ? c.programma->mediana() / c.base->mediana() : 0;
        // The target is printed beside the ratio for the reader; exceeding it does not change the
        // exit code.
        out << c.nome.leftJustified(40) << (ok ? QString::number(r, 'f', 2).rightJustified(9) + QLatin1Char('x') : QStringLiteral("-").rightJustified(10))
            << QStringLiteral("<= %1x").arg(c.obiettivo, 0, 'f', 0).rightJustified(12) << Qt::endl;
        QJsonObject j;
        j.insert(QStringLiteral("nome"), c.nome);
        j.insert(QStringLiteral("rapporto"), r);
        j.insert(QStringLiteral("obiettivo"), c.obiettivo);
        confronti.append(j);
    }
    out << QStringLiteral("stampa di una dichiarazione").leftJustified(40) << cifra(stampa.mediana()) << QStringLiteral("< 0,2 s").rightJustified(12)
        << Qt::endl;
    out << QStringLiteral("avvio").leftJustified(40) << cifra(avvio.mediana()) << QStringLiteral("< 0,5 s").rightJustified(12) << Qt::endl;
    json.insert(QStringLiteral("confronti"), confronti);
    json.insert(QStringLiteral("andata_ritorno"), andataRitorno);
    out << Qt::endl << "andata e ritorno (esporta, importa, esporta): " << (andataRitorno ? "stessi byte" : "DIVERSI") << Qt::endl;

    // Empty when already the smallest size failed; the section is then left out of the table and
    // the JSON holds an empty array.
    if (!punti.isEmpty()) {
        out << Qt::endl << QStringLiteral("costo per riga (microsecondi)") << Qt::endl
            << QStringLiteral("%1%2%3%4%5").arg(QStringLiteral("n").rightJustified(8), QStringLiteral("righe").rightJustified(10),
                                                QStringLiteral("esporta").rightJustified(10), QStringLiteral("importa").rightJustified(10),
                                                QStringLiteral("verifica").rightJustified(10))
            << Qt::endl;
        for (const Punto &p : punti) {
            // At least 1, so that a season without rows does not divide by zero. As an example,
            // 0.25 s over 5,000 rows gives 50.0 microseconds a row.
            const double r = std::max<qint64>(1, p.righe);
            out << QString::number(p.n).rightJustified(8) << QString::number(p.righe).rightJustified(10)
                << QString::number(p.esporta / r * 1e6, 'f', 1).rightJustified(10)
                << QString::number(p.importa / r * 1e6, 'f', 1).rightJustified(10)
                << QString::number(p.verifica / r * 1e6, 'f', 1).rightJustified(10) << Qt::endl;
            QJsonObject j;
            j.insert(QStringLiteral("n"), p.n);
            j.insert(QStringLiteral("righe"), double(p.righe));
            j.insert(QStringLiteral("esporta_s"), p.esporta);
            j.insert(QStringLiteral("importa_s"), p.importa);
            j.insert(QStringLiteral("verifica_s"), p.verifica);
            scala.append(j);
        }
    }
    json.insert(QStringLiteral("scala"), scala);
    // Fixed before the file is opened: a failure to write the JSON can appear only in the messages
    // and in the exit code.
    json.insert(QStringLiteral("esito"), tuttoOk ? QStringLiteral("completato") : QStringLiteral("non riuscito"));

    // Without a name of its own the report goes beside the season's database, whose full file name
    // it extends with .json.
    const QString jsonPath = o.json.isEmpty() ? base + QStringLiteral(".json") : o.json;
    QFile jf(jsonPath);
    if (jf.open(QIODevice::WriteOnly)) jf.write(QJsonDocument(json).toJson());
    else {
        err << "qubtool bench: impossibile scrivere " << jsonPath << Qt::endl;
        tuttoOk = false;
    }
    out << Qt::endl << "cifre in " << jsonPath << Qt::endl;

    // Removes the work files after failed steps too. The season's database and the JSON report
    // were not registered through `lavoro`, so they remain. The start-up folder needs the
    // recursive removal because it holds at least its settings file.
    for (const QString &p : daTogliere) {
        if (QFileInfo(p).isDir()) QDir(p).removeRecursively();
        else QFile::remove(p);
    }
    Q_UNUSED(cartella);
    return tuttoOk ? 0 : 1;
}

} // namespace bench
