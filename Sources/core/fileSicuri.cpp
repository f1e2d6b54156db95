#include "fileSicuri.h"
#include "arresto.h"
#include "dbClass.h"
#include "sqldb.h"
#include <sqlite3.h>
#include "modMain.h"
#include "qubClass.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileSicuri {

namespace {

// What the temporary files of the program start with; nothing else in a folder is
// ever removed as a leftover.
const QString prefissoTemporaneo = QStringLiteral(".~qub-");
// What a file kept aside is called after its target's name; never removed as a leftover.
const QString suffissoPrecedente = QStringLiteral(".precedente-");

// A path as the messages show it: without "." and ".." steps.
QString nativo(const QString &p) { return QDir::toNativeSeparators(QDir::cleanPath(p)); }

bool statDi(const QString &p, struct stat &st) { return ::stat(QFile::encodeName(p).constData(), &st) == 0; }

bool stessoFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder and the name of a path, the folder as found on disk (a symlinked or
// ".." spelling gives the same identity).
struct Posto {
    bool cartellaTrovata = false;
    struct stat cartella {};
    QString nome;
};

Posto postoDi(const QString &p)
{
    Posto r;
    const QFileInfo fi(p);
    r.nome = fi.fileName();
    r.cartellaTrovata = statDi(fi.absolutePath(), r.cartella);
    return r;
}

// Whether the file system of `cartella` takes another case of a name for the same file:
// found on an entry of the folder, whose name in another case is looked up.
bool piegaMaiuscole(const QString &cartella)
{
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString nome = it.fileName();
        const QString altro = nome.toUpper() != nome ? nome.toUpper() : nome.toLower();
        if (altro == nome) continue;
        struct stat a {}, b {};
        if (!statDi(QDir(cartella).filePath(nome), a)) continue;
        return statDi(QDir(cartella).filePath(altro), b) && stessoFile(a, b);
    }
    return false;
}

// The same place: the same folder and the same name, in another case too where the file
// system takes it for the same file.
bool stessoPosto(const Posto &a, const Posto &b, const QString &cartella)
{
    if (!a.cartellaTrovata || !b.cartellaTrovata || !stessoFile(a.cartella, b.cartella)) return false;
    if (a.nome == b.nome) return true;
    return a.nome.compare(b.nome, Qt::CaseInsensitive) == 0 && piegaMaiuscole(cartella);
}

// A file of the program to protect and what it is called in the message.
struct Archivio {
    enum Tipo { Programma, Precedente, Impostazioni };
    QString percorso;
    Tipo tipo = Programma;
};

QList<Archivio> archiviProtetti(const QStringList &extra)
{
    QList<Archivio> r;
    auto aggiungi = [&r](const QString &p, Archivio::Tipo tipo) {
        if (p.isEmpty()) return;
        for (const Archivio &a : r)
            if (a.percorso == p) return;
        r.append({p, tipo});
    };
    for (const QString &p : extra) aggiungi(p, Archivio::Programma);
    if (db) {
        aggiungi(db->qubCnn.path(), Archivio::Programma);
        aggiungi(db->qubDbFilename, Archivio::Programma);
        aggiungi(db->oldCnn.path(), Archivio::Precedente);
        aggiungi(db->oldDbFilename, Archivio::Precedente);
    }
    // The settings file: it links the databases and keeps the current declaration.
    if (qub) aggiungi(qub->iniFileName(), Archivio::Impostazioni);
    return r;
}

QString motivoArchivio(const QString &percorso, const Archivio &a, bool giornale)
{
    if (a.tipo == Archivio::Impostazioni)
        return QStringLiteral("Il file %1 è il file delle impostazioni del programma: scegliere un altro nome.").arg(nativo(percorso));
    const QString quale = a.tipo == Archivio::Precedente ? QStringLiteral("l'archivio dell'anno precedente")
                                                         : QStringLiteral("l'archivio del programma");
    if (giornale)
        return QStringLiteral("Il file %1 è un file di lavoro del%2: scegliere un altro nome.")
            .arg(nativo(percorso), quale);
    return QStringLiteral("Il file %1 è %2: scegliere un altro nome.").arg(nativo(percorso), quale);
}

bool scrivibileDa(const struct stat &st)
{
    const uid_t utente = ::geteuid();
    if (utente == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (st.st_uid == utente) return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == ::getegid()) return (st.st_mode & S_IWGRP) != 0;
    gid_t gruppi[256];
    const int n = ::getgroups(256, gruppi);
    for (int i = 0; i < n; ++i)
        if (gruppi[i] == st.st_gid) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

QString motivoTipo(const QString &percorso, const struct stat &st, bool uscita)
{
    if (S_ISDIR(st.st_mode))
        return uscita ? QStringLiteral("%1 è una cartella: scegliere un nome di file.").arg(nativo(percorso))
                      : QStringLiteral("%1 è una cartella, non un file.").arg(nativo(percorso));
    if (!S_ISREG(st.st_mode))
        return uscita ? QStringLiteral("Il file %1 non è un file ordinario (è un dispositivo o una coda): "
                                       "scegliere un altro nome.")
                            .arg(nativo(percorso))
                      : QStringLiteral("Il file %1 non è un file ordinario (è un dispositivo o una coda): "
                                       "non può essere letto.")
                            .arg(nativo(percorso));
    if (uscita && !scrivibileDa(st))
        return QStringLiteral("Il file %1 è di sola lettura: scegliere un altro nome.").arg(nativo(percorso));
    return QString();
}

// Removes the temporary files of killed jobs in `cartella`: those no job holds the
// lock of, and not just created (a job locks its file right after creating it).
void rimuoviAvanzi(const QString &cartella)
{
    const QDir dir(cartella);
    const QFileInfoList avanzi = dir.entryInfoList({prefissoTemporaneo + QLatin1Char('*')},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (const QFileInfo &fi : avanzi) {
        if (!fi.isFile() || fi.isSymLink() || fi.lastModified().toUTC() > limite) continue;
        const QByteArray p = QFile::encodeName(fi.absoluteFilePath());
        const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(p.constData());
        ::close(fd);
    }
}

// A new entry beside `destinazione`, under a name of the program's temporary files,
// made by `crea` (0, or the system's error number; EEXIST tries another name). The
// path made, or "" with the error number in `errore`.
QString nomeAccanto(const QString &destinazione, int *errore, const std::function<int(const QByteArray &)> &crea,
                    bool precedente = false)
{
    const QFileInfo fi(destinazione);
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString caso = QString::number(QRandomGenerator::global()->generate(), 36);
        const QString nome = precedente ? fi.fileName() + suffissoPrecedente + caso
                                        : prefissoTemporaneo + fi.fileName() + QLatin1Char('-') + caso;
        const QString p = QDir(fi.absolutePath()).filePath(nome);
        const int e = crea(QFile::encodeName(p));
        if (e == 0) return p;
        if (e != EEXIST) {
            *errore = e;
            return QString();
        }
    }
    *errore = EEXIST;
    return QString();
}

QString motivoCreazione(int errore, const QString &destinazione)
{
    if (errore == EEXIST) return QStringLiteral("impossibile creare un file temporaneo (%1)").arg(nativo(destinazione));
    return motivoDiSistema(errore) + QStringLiteral(" (") + nativo(destinazione) + QLatin1Char(')');
}

// The bytes of the file `da` into the open descriptor `fd`, on the disk when it returns.
bool copiaFile(const QByteArray &da, int fd, int *errore)
{
    const int in = ::open(da.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *errore = errno;
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            *errore = errno;
            ::close(in);
            return false;
        }
        for (ssize_t fatto = 0; fatto < n;) {
            const ssize_t w = ::write(fd, buf + fatto, size_t(n - fatto));
            if (w < 0) {
                if (errno == EINTR) continue;
                *errore = errno;
                ::close(in);
                return false;
            }
            fatto += w;
        }
    }
    ::close(in);
    if (::fsync(fd) != 0 && errno != EINVAL) {
        *errore = errno;
        return false;
    }
    return true;
}

} // namespace

QString motivoDiSistema(int numero)
{
    switch (numero) {
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato");
    case ENOENT: return QStringLiteral("percorso inesistente");
    case ENOTDIR: return QStringLiteral("percorso non valido");
    case EISDIR: return QStringLiteral("il percorso indica una cartella");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("spazio su disco esaurito");
    case EROFS: return QStringLiteral("disco di sola lettura");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case ENAMETOOLONG: return QStringLiteral("nome del file troppo lungo");
    case EFBIG: return QStringLiteral("file troppo grande");
    case EIO: return QStringLiteral("errore di scrittura");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("file in uso");
    default: return QString::fromLocal8Bit(std::strerror(numero));
    }
}

bool scrivibile(const QString &percorso)
{
    struct stat st {};
    return statDi(percorso, st) && scrivibileDa(st);
}

bool fileInUso(const DbError &e) { return (e.code & 0xff) == SQLITE_BUSY || (e.code & 0xff) == SQLITE_LOCKED; }

QString messaggioFileInUso(const QString &percorso)
{
    return QStringLiteral("Il file %1 è in uso da un altro programma: chiudere l'altro programma e riprovare.")
        .arg(nativo(percorso));
}

QString motivoUscitaVietata(const QString &percorso, const QStringList &archivi)
{
    if (percorso.trimmed().isEmpty()) return QStringLiteral("Nome del file mancante: scegliere un nome.");
    const QString assoluto = QFileInfo(percorso).absoluteFilePath();
    struct stat bersaglio {};
    const bool esiste = statDi(assoluto, bersaglio);
    // The places the path names: itself, and the end of its symlink chain.
    QList<Posto> posti{postoDi(assoluto)};
    const QFileInfo fi(assoluto);
    if (fi.isSymLink()) {
        const QString fine = fi.canonicalFilePath().isEmpty() ? fi.symLinkTarget() : fi.canonicalFilePath();
        if (!fine.isEmpty()) posti.append(postoDi(fine));
    }
    static const char *const suffissi[] = {"", "-journal", "-wal", "-shm"};
    for (const Archivio &a : archiviProtetti(archivi)) {
        // A settings file has no journals.
        for (const char *s : suffissi) {
            if (*s && a.tipo == Archivio::Impostazioni) break;
            const QString file = QFileInfo(a.percorso + QLatin1String(s)).absoluteFilePath();
            const bool giornale = *s != '\0';
            struct stat st {};
            if (esiste && statDi(file, st) && stessoFile(st, bersaglio)) return motivoArchivio(percorso, a, giornale);
            const Posto suo = postoDi(file);
            for (const Posto &p : posti)
                if (stessoPosto(p, suo, QFileInfo(file).absolutePath())) return motivoArchivio(percorso, a, giornale);
        }
    }
    if (esiste) return motivoTipo(percorso, bersaglio, true);
    return QString();
}

QString motivoIngressoVietato(const QString &percorso)
{
    if (percorso.isEmpty()) return QStringLiteral("Nome del file mancante.");
    struct stat st {};
    if (!statDi(percorso, st)) return QStringLiteral("Il file %1 non esiste o non è accessibile: %2.")
                                          .arg(nativo(percorso), motivoDiSistema(errno));
    return motivoTipo(percorso, st, false);
}

bool apriIngresso(QFile &file, const QString &percorso, QString *motivo)
{
    auto rifiuta = [&](const QString &m) {
        if (motivo) *motivo = m;
        return false;
    };
    if (const QString m = motivoIngressoVietato(percorso); !m.isEmpty()) return rifiuta(m);
    // Opened without waiting (a pipe would wait for a writer), then looked at once more:
    // the path may have changed since the test above.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return rifiuta(QStringLiteral("Il file %1 non può essere aperto: %2.").arg(nativo(percorso), motivoDiSistema(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return rifiuta(motivoTipo(percorso, st, false));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return rifiuta(QStringLiteral("Il file %1 non può essere aperto: %2.").arg(nativo(percorso), file.errorString()));
    }
    return true;
}

// ===================================================================== InterruzioniRinviate

InterruzioniRinviate::InterruzioniRinviate()
{
    sigset_t insieme;
    sigemptyset(&insieme);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&insieme, s);
    // Held back in this thread (a request sent to it alone), and for the whole process
    // through the process-wide handler (a request the system hands to another thread).
    attiva_ = ::pthread_sigmask(SIG_BLOCK, &insieme, &prima_) == 0;
    arresto::inizioPasso();
}

InterruzioniRinviate::~InterruzioniRinviate()
{
    // A request that came meanwhile acts here.
    arresto::finePasso();
    if (attiva_) ::pthread_sigmask(SIG_SETMASK, &prima_, nullptr);
}

// ============================================================================ FileTemporaneo

FileTemporaneo::FileTemporaneo(const QString &destinazione)
{
    // A symlink to a file of the user is followed: the file it points to is replaced.
    const QFileInfo fi(destinazione);
    const QString reale = fi.isSymLink() ? fi.canonicalFilePath() : QString();
    destinazione_ = reale.isEmpty() ? fi.absoluteFilePath() : reale;
}

FileTemporaneo::~FileTemporaneo()
{
    scarta();
    ripristina();
}

bool FileTemporaneo::crea(QString *motivo)
{
    scarta();
    rimuoviAvanzi(QFileInfo(destinazione_).absolutePath());
    int fd = -1;
    int errore = 0;
    const QString p = nomeAccanto(destinazione_, &errore, [&fd](const QByteArray &c) {
        fd = ::open(c.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd < 0 ? errno : 0;
    });
    if (p.isEmpty()) {
        if (motivo) *motivo = motivoCreazione(errore, destinazione_);
        return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    blocco_ = fd;
    temporaneo_ = p;
    // Removed also when Ctrl-C or SIGTERM ends qubtool at once, before any destructor.
    biglietto_ = arresto::ricordaFile(QFile::encodeName(p));
    return true;
}

bool FileTemporaneo::conferma(QString *motivo) { return rinomina(motivo, false); }

bool FileTemporaneo::confermaConRitorno(QString *motivo) { return rinomina(motivo, true); }

bool FileTemporaneo::rinomina(QString *motivo, bool conRitorno)
{
    if (temporaneo_.isEmpty()) {
        if (motivo) *motivo = QStringLiteral("nessun file da salvare");
        return false;
    }
    if (const QString m = motivoUscitaVietata(destinazione_); !m.isEmpty()) {
        if (motivo) *motivo = m;
        scarta();
        return false;
    }
    // The content on the disk before the name changes, so that the name never shows
    // an incomplete file.
    if (::fsync(blocco_) != 0 && errno != EINVAL) {
        const int e = errno;
        if (motivo) *motivo = motivoDiSistema(e) + QStringLiteral(" (") + nativo(destinazione_) + QLatin1Char(')');
        scarta();
        return false;
    }
    if (conRitorno && !tieniDaParte(motivo)) {
        scarta();
        return false;
    }
    if (std::rename(QFile::encodeName(temporaneo_).constData(), QFile::encodeName(destinazione_).constData()) != 0) {
        const int e = errno;
        if (motivo) *motivo = motivoDiSistema(e) + QStringLiteral(" (") + nativo(destinazione_) + QLatin1Char(')');
        if (conRitorno) definitivo();   // the target was never replaced: nothing to keep aside
        scarta();
        return false;
    }
    temporaneo_.clear();
    arresto::dimenticaFile(biglietto_);
    biglietto_ = -1;
    ::close(blocco_);
    blocco_ = -1;
    inAttesa_ = conRitorno;
    return true;
}

bool FileTemporaneo::tieniDaParte(QString *motivo)
{
    const QByteArray dest = QFile::encodeName(destinazione_);
    struct stat st {};
    if (::stat(dest.constData(), &st) != 0) {
        if (errno == ENOENT) return true;   // no earlier file: the new one is simply removed on return
        if (motivo) *motivo = motivoDiSistema(errno) + QStringLiteral(" (") + nativo(destinazione_) + QLatin1Char(')');
        return false;
    }
    // A second name for the earlier file (the same bytes, nothing copied); a copy where
    // the file system has no such names.
    int errore = 0;
    int fd = -1;
    QString p = nomeAccanto(
        destinazione_, &errore, [&dest](const QByteArray &c) { return ::link(dest.constData(), c.constData()) == 0 ? 0 : errno; },
        true);
    if (!p.isEmpty()) {
        fd = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    } else {
        p = nomeAccanto(
            destinazione_, &errore,
            [&fd, &st](const QByteArray &c) {
                fd = ::open(c.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
                return fd < 0 ? errno : 0;
            },
            true);
        if (!p.isEmpty() && !copiaFile(dest, fd, &errore)) {
            ::close(fd);
            ::unlink(QFile::encodeName(p).constData());
            p.clear();
        }
        if (p.isEmpty()) {
            if (motivo) *motivo = motivoCreazione(errore, destinazione_);
            return false;
        }
    }
    // Locked, so that no other job in the folder takes it for a leftover.
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    precedente_ = p;
    bloccoPrecedente_ = fd;
    return true;
}

void FileTemporaneo::lasciaDaParte()
{
    if (bloccoPrecedente_ >= 0) ::close(bloccoPrecedente_);
    bloccoPrecedente_ = -1;
    precedente_.clear();
    inAttesa_ = false;
}

void FileTemporaneo::definitivo()
{
    if (!precedente_.isEmpty()) ::unlink(QFile::encodeName(precedente_).constData());
    lasciaDaParte();
}

bool FileTemporaneo::ripristina(QString *motivo)
{
    if (!inAttesa_) return true;
    const QByteArray dest = QFile::encodeName(destinazione_);
    const int esito = precedente_.isEmpty() ? ::unlink(dest.constData())
                                            : std::rename(QFile::encodeName(precedente_).constData(), dest.constData());
    if (esito != 0 && !(precedente_.isEmpty() && errno == ENOENT)) {
        if (motivo) *motivo = motivoDiSistema(errno) + QStringLiteral(" (") + nativo(destinazione_) + QLatin1Char(')');
        // The earlier file stays under its other name, which the message gives.
        if (motivo && !precedente_.isEmpty())
            *motivo += QStringLiteral("; il file precedente è in %1").arg(nativo(precedente_));
        lasciaDaParte();
        return false;
    }
    lasciaDaParte();
    return true;
}

void FileTemporaneo::scarta()
{
    if (!temporaneo_.isEmpty()) ::unlink(QFile::encodeName(temporaneo_).constData());
    temporaneo_.clear();
    arresto::dimenticaFile(biglietto_);
    biglietto_ = -1;
    if (blocco_ >= 0) ::close(blocco_);
    blocco_ = -1;
}

} // namespace fileSicuri
