#include "sqldb.h"
#include "arresto.h"
#include "fileSicuri.h"
#include "vb.h"
#include "msgservice.h"
#include <sqlite3.h>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cctype>
#include <mutex>
#include <sys/stat.h>

ColumnKind columnKindFromDecl(const char *d)
{
    if (!d) return ColumnKind::Auto;
    const QByteArray t = QByteArray(d).toUpper();
    if (t.startsWith("CURRENCY")) return ColumnKind::Currency;
    if (t.startsWith("YESNO")) return ColumnKind::YesNo;
    if (t.startsWith("DATE")) return ColumnKind::Date;
    if (t.contains("INT")) return ColumnKind::Long;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB")) return ColumnKind::Text;
    if (t.contains("REAL") || t.contains("DOUB") || t.contains("FLOA")) return ColumnKind::Double;
    return ColumnKind::Auto;
}

namespace {
int itaCompare(void *, int n1, const void *p1, int n2, const void *p2)
{
    const QString a = QString::fromUtf8(static_cast<const char *>(p1), n1);
    const QString b = QString::fromUtf8(static_cast<const char *>(p2), n2);
    return compareText(a, b);
}
// LIKE with '%' and '_' (and an optional escape character) over folded text, so that
// "aglie%" finds "AGLIÈ": searches ignore case and accents, as users type them.
bool likeMatch(const QString &p, int pi, const QString &t, int ti, QChar esc)
{
    while (pi < p.size()) {
        const QChar c = p[pi];
        if (!esc.isNull() && c == esc && pi + 1 < p.size()) {
            if (ti >= t.size() || t[ti] != p[pi + 1]) return false;
            pi += 2; ++ti;
            continue;
        }
        if (c == QLatin1Char('%')) {
            while (pi < p.size() && p[pi] == QLatin1Char('%')) ++pi;
            if (pi == p.size()) return true;
            for (int k = ti; k <= t.size(); ++k)
                if (likeMatch(p, pi, t, k, esc)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        if (c != QLatin1Char('_') && c != t[ti]) return false;
        ++pi; ++ti;
    }
    return ti == t.size();
}

void foldedLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = foldText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))));
    const QString text = foldText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1]))));
    QChar esc;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])));
        if (e.size() != 1) { sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1); return; }
        esc = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(pattern, 0, text, 0, esc) ? 1 : 0);
}
} // namespace

namespace {
// The depth of the user's waits (boxes, modal windows) now, and the connections with a road
// open (their readings let go at every wait).
int profonditaAttesa = 0;
QList<Connection *> &letture()
{
    static QList<Connection *> l;
    return l;
}
} // namespace

void registerItaCollation(sqlite3 *db)
{
    sqlite3_create_collation(db, "ITA", SQLITE_UTF8, nullptr, itaCompare);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldedLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldedLike, nullptr, nullptr);
}

Connection::~Connection()
{
    close();
    letture().removeAll(this);
}

namespace {

// ---- The rollback journals as steps that must be whole ----------------------------------
// Every connection of the process opens its files through this layer over the system's
// own (unix): it tells arresto.h when a writer creates a database's rollback journal and
// when the journal is deleted at the end of its transaction, so that a request to end the
// process (Ctrl-C, SIGTERM, a closed terminal) never ends `qubtool` with a journal beside
// the database. A journal opened only to look at it (a read-only connection meeting a hot
// journal) is none of these. Everything else goes to the system's layer unchanged.
struct Giornale {
    QByteArray nome;
    bool passo = false;   // arresto::giornaleAperto began a step for it
};
std::mutex giornaliMutex;
QList<Giornale> giornali;   // the journals created and not deleted yet
sqlite3_vfs *vfsSistema = nullptr;
sqlite3_vfs vfsGiornali;

void giornaleCreato(const char *nome)
{
    std::lock_guard<std::mutex> l(giornaliMutex);
    for (const Giornale &g : giornali)
        if (g.nome == nome) return;
    giornali.append({QByteArray(nome), arresto::giornaleAperto()});
}

void giornaleFinito(const char *nome)
{
    bool passo = false;
    {
        std::lock_guard<std::mutex> l(giornaliMutex);
        for (qsizetype i = 0; i < giornali.size(); ++i) {
            if (giornali.at(i).nome != nome) continue;
            passo = giornali.at(i).passo;
            giornali.removeAt(i);
            break;
        }
    }
    // A request that came meanwhile acts here, the journal gone.
    if (passo) arresto::giornaleChiuso();
}

int vfsApri(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flags, int *esito)
{
    const bool giornale = nome && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_READWRITE);
    // The step begins before the file exists: a request that comes while it is made waits
    // for its deletion too.
    if (giornale) giornaleCreato(nome);
    const int rc = vfsSistema->xOpen(vfsSistema, nome, f, flags, esito);
    if (giornale && rc != SQLITE_OK) giornaleFinito(nome);
    return rc;
}
int vfsCancella(sqlite3_vfs *, const char *nome, int syncDir)
{
    const int rc = vfsSistema->xDelete(vfsSistema, nome, syncDir);
    if (nome) giornaleFinito(nome);
    return rc;
}
int vfsAccesso(sqlite3_vfs *, const char *nome, int flags, int *esito) { return vfsSistema->xAccess(vfsSistema, nome, flags, esito); }
int vfsPercorso(sqlite3_vfs *, const char *nome, int n, char *out) { return vfsSistema->xFullPathname(vfsSistema, nome, n, out); }
void *vfsDlOpen(sqlite3_vfs *, const char *nome) { return vfsSistema->xDlOpen(vfsSistema, nome); }
void vfsDlError(sqlite3_vfs *, int n, char *out) { vfsSistema->xDlError(vfsSistema, n, out); }
void (*vfsDlSym(sqlite3_vfs *, void *h, const char *simbolo))(void) { return vfsSistema->xDlSym(vfsSistema, h, simbolo); }
void vfsDlClose(sqlite3_vfs *, void *h) { vfsSistema->xDlClose(vfsSistema, h); }
int vfsCaso(sqlite3_vfs *, int n, char *out) { return vfsSistema->xRandomness(vfsSistema, n, out); }
int vfsDormi(sqlite3_vfs *, int micro) { return vfsSistema->xSleep(vfsSistema, micro); }
int vfsOra(sqlite3_vfs *, double *t) { return vfsSistema->xCurrentTime(vfsSistema, t); }
int vfsUltimoErrore(sqlite3_vfs *, int n, char *out) { return vfsSistema->xGetLastError(vfsSistema, n, out); }
int vfsOra64(sqlite3_vfs *, sqlite3_int64 *t) { return vfsSistema->xCurrentTimeInt64(vfsSistema, t); }
int vfsImpostaChiamata(sqlite3_vfs *, const char *nome, sqlite3_syscall_ptr p) { return vfsSistema->xSetSystemCall(vfsSistema, nome, p); }
sqlite3_syscall_ptr vfsChiamata(sqlite3_vfs *, const char *nome) { return vfsSistema->xGetSystemCall(vfsSistema, nome); }
const char *vfsProssimaChiamata(sqlite3_vfs *, const char *nome) { return vfsSistema->xNextSystemCall(vfsSistema, nome); }

// The layer, made the default once, before the first connection opens.
void registraGiornali()
{
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        sqlite3_initialize();
        vfsSistema = sqlite3_vfs_find(nullptr);
        if (!vfsSistema) return;
        vfsGiornali = *vfsSistema;
        vfsGiornali.zName = "qub-giornali";
        vfsGiornali.pNext = nullptr;
        vfsGiornali.pAppData = nullptr;
        vfsGiornali.xOpen = vfsApri;
        vfsGiornali.xDelete = vfsCancella;
        vfsGiornali.xAccess = vfsAccesso;
        vfsGiornali.xFullPathname = vfsPercorso;
        vfsGiornali.xDlOpen = vfsSistema->xDlOpen ? vfsDlOpen : nullptr;
        vfsGiornali.xDlError = vfsSistema->xDlError ? vfsDlError : nullptr;
        vfsGiornali.xDlSym = vfsSistema->xDlSym ? vfsDlSym : nullptr;
        vfsGiornali.xDlClose = vfsSistema->xDlClose ? vfsDlClose : nullptr;
        vfsGiornali.xRandomness = vfsCaso;
        vfsGiornali.xSleep = vfsDormi;
        vfsGiornali.xCurrentTime = vfsOra;
        vfsGiornali.xGetLastError = vfsSistema->xGetLastError ? vfsUltimoErrore : nullptr;
        if (vfsSistema->iVersion >= 2) vfsGiornali.xCurrentTimeInt64 = vfsSistema->xCurrentTimeInt64 ? vfsOra64 : nullptr;
        if (vfsSistema->iVersion >= 3) {
            vfsGiornali.xSetSystemCall = vfsSistema->xSetSystemCall ? vfsImpostaChiamata : nullptr;
            vfsGiornali.xGetSystemCall = vfsSistema->xGetSystemCall ? vfsChiamata : nullptr;
            vfsGiornali.xNextSystemCall = vfsSistema->xNextSystemCall ? vfsProssimaChiamata : nullptr;
        }
        if (sqlite3_vfs_register(&vfsGiornali, 1) != SQLITE_OK) vfsSistema = nullptr;
    });
}

} // namespace

namespace {
QString nomeFile(const QString &percorso)
{
    return percorso.isEmpty() ? QStringLiteral("(in memoria)") : QDir::toNativeSeparators(percorso);
}

// The Italian sentence for a failure of the file or a refused row; "" for any other.
QString messaggioItaliano(int codice, const QString &percorso)
{
    const QString f = nomeFile(percorso);
    switch (codice) {
    case SQLITE_READONLY_DBMOVED:
        return erroreArchivioCambiato(percorso, false).message;
    case archivioSostituitoCodice:
        return erroreArchivioCambiato(percorso, true).message;
    case SQLITE_READONLY_DIRECTORY:
        return QStringLiteral("Il file %1 non può essere scritto: la cartella %2 non può essere scritta.")
            .arg(f, nomeFile(QFileInfo(percorso).absolutePath()));
    case SQLITE_READONLY_ROLLBACK:
        return QStringLiteral("Il file %1 è rimasto a metà di un salvataggio interrotto e non può essere ripristinato: "
                              "non può essere scritto (sola lettura).")
            .arg(f);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("Dati rifiutati dall'archivio %1: una riga è collegata a una scheda o a un modulo inesistente.").arg(f);
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("Dati rifiutati dall'archivio %1: manca un dato obbligatorio.").arg(f);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("Dati rifiutati dall'archivio %1: un dato che non può ripetersi è già presente.").arg(f);
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("Dati rifiutati dall'archivio %1: un valore non è ammesso.").arg(f);
    default: break;
    }
    switch (codice & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Il file %1 è danneggiato o non è un archivio del programma.").arg(f);
    case SQLITE_FULL:
        return QStringLiteral("Il file %1 non può essere scritto: spazio su disco esaurito.").arg(f);
    case SQLITE_READONLY:
        return QStringLiteral("Il file %1 non può essere scritto (sola lettura).").arg(f);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return fileSicuri::messaggioFileInUso(percorso);
    case SQLITE_IOERR:
        return QStringLiteral("Errore di lettura o di scrittura del file %1: il disco non è accessibile.").arg(f);
    case SQLITE_CANTOPEN:
        if (!percorso.isEmpty() && !QFileInfo::exists(percorso)) return QStringLiteral("Il file %1 non esiste.").arg(f);
        return QStringLiteral("Il file %1 non può essere aperto.").arg(f);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Accesso al file %1 negato.").arg(f);
    case SQLITE_NOMEM:
        return QStringLiteral("Memoria insufficiente per lavorare sul file %1.").arg(f);
    default: return QString();
    }
}

// A table or a column the statement named and the file lacks, from SQLite's text ("no such
// table: T", "no such column: C" or "T.C", "table T has no column named C"): what it lacks,
// as the judge of the schema names it ("la colonna C della tabella T"); "" for any other
// error.
QString mancaNelTesto(const QString &testoSqlite)
{
    static const QRegularExpression tabella(QStringLiteral("^no such table: (?:\\w+\\.)?(\\S+)$"));
    static const QRegularExpression colonna(QStringLiteral("^no such column: (\\S+)$"));
    static const QRegularExpression colonnaDi(QStringLiteral("^table (\\S+) has no column named (\\S+)$"));
    if (const auto m = tabella.match(testoSqlite); m.hasMatch()) return QStringLiteral("la tabella %1").arg(m.captured(1));
    if (const auto c = colonnaDi.match(testoSqlite); c.hasMatch())
        return QStringLiteral("la colonna %1 della tabella %2").arg(c.captured(2), c.captured(1));
    if (const auto k = colonna.match(testoSqlite); k.hasMatch()) {
        // A column named with its table ("SezAnag.REA") is that table's.
        const QString nome = k.captured(1);
        const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
        if (punto > 0) return QStringLiteral("la colonna %1 della tabella %2").arg(nome.mid(punto + 1), nome.left(punto));
        return QStringLiteral("la colonna %1").arg(nome);
    }
    return QString();
}
} // namespace

DbError erroreArchivio(int codice, const QString &testoSqlite, const QString &percorso)
{
    DbError e;
    e.code = codice ? codice : SQLITE_ERROR;
    // SQLite says moved: another file at its path is a file replaced.
    if (e.code == SQLITE_READONLY_DBMOVED && !percorso.isEmpty() && QFileInfo::exists(percorso)) e.code = archivioSostituitoCodice;
    e.message = messaggioItaliano(e.code, percorso);
    if (e.message.isEmpty() && e.code == SQLITE_ERROR) {
        if (const QString manca = mancaNelTesto(testoSqlite); !manca.isEmpty()) {
            DbError m = erroreStrutturaMancante(percorso, QStringLiteral("manca ") + manca);
            m.sqlite = testoSqlite;
            return m;
        }
    }
    if (e.message.isEmpty()) {
        e.message = testoSqlite;
        e.testoSqlite = true;
    } else {
        e.sqlite = testoSqlite;
    }
    return e;
}

bool guastoDelFile(const DbError &e)
{
    switch (e.code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOMEM: return true;
    default: return false;
    }
}

bool archivioCambiato(const DbError &e) { return e.code == SQLITE_READONLY_DBMOVED || e.code == archivioSostituitoCodice; }
bool archivioSostituito(const DbError &e) { return e.code == archivioSostituitoCodice; }
bool strutturaMancante(const DbError &e) { return e.code == strutturaMancanteCodice; }

DbError erroreStrutturaMancante(const QString &percorso, const QString &manca)
{
    return DbError(strutturaMancanteCodice,
                   QStringLiteral("Il file %1 non è un archivio completo del programma: %2. Collegare un archivio completo "
                                  "(menu \"Utilità\", \"Collega archivi\").")
                       .arg(nomeFile(percorso), manca));
}

DbError erroreArchivioCambiato(const QString &percorso, bool sostituito)
{
    const QString f = nomeFile(percorso);
    return DbError(sostituito ? archivioSostituitoCodice : SQLITE_READONLY_DBMOVED,
                   sostituito ? QStringLiteral("Il file %1 è stato sostituito da un altro file mentre il programma lo usava: il "
                                               "programma non legge e non scrive il file che ora è in quel percorso prima di averlo "
                                               "aperto.")
                                    .arg(f)
                              : QStringLiteral("Il file %1 è stato spostato o eliminato mentre il programma lo usava: non è più in "
                                               "quel percorso, e il programma non lo legge e non lo scrive più.")
                                    .arg(f));
}

DbError erroreDi(sqlite3 *h)
{
    if (!h) return {SQLITE_MISUSE, QStringLiteral("connessione non aperta")};
    const char *file = sqlite3_db_filename(h, "main");
    return erroreArchivio(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)),
                          file ? QString::fromUtf8(file) : QString());
}

namespace {
std::function<void()> &inizioAttesa()
{
    static std::function<void()> f;
    return f;
}

// Another program holding the file: waited for up to three seconds, in the growing pauses of
// SQLite's own wait, the program's waiting pointer shown from the first one.
int attesaOccupato(void *, int volte)
{
    static const int pause[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int prima[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int n = int(sizeof pause / sizeof *pause);
    constexpr int limite = 3000;
    int pausa = pause[n - 1];
    int attesa = prima[n - 1] + pausa * (volte - (n - 1));
    if (volte < n) {
        pausa = pause[volte];
        attesa = prima[volte];
    }
    if (attesa + pausa > limite) pausa = limite - attesa;
    if (pausa <= 0) return 0;
    if (volte == 0 && inizioAttesa()) inizioAttesa()();
    sqlite3_sleep(pausa);
    return 1;
}
} // namespace

void Connection::setInizioAttesa(std::function<void()> segnale) { inizioAttesa() = std::move(segnale); }

bool Connection::open(const QString &path, bool readOnly, bool create)
{
    close();
    clearError();
    // A file whose permission bits mark it read-only is never written, whoever opens it:
    // the administrator, whom the system would let write, is refused what any other user
    // is refused. A hot journal beside such a file (a writer killed inside a transaction)
    // is not rolled back: a read-only opening meets it at its first read and stops there,
    // leaving the file and the journal as they are; a read-write opening asks the same
    // first. Without a journal the file opens as asked.
    const bool protetto = QFileInfo(path).isFile() && !fileSicuri::scrivibile(path);
    if (protetto) {
        if (!apri(path, true, false)) return false;
        if (readOnly) return true;
        close();
    }
    if (apri(path, readOnly, create)) return true;
    // A hot journal: a read-only connection cannot roll it back. A read-write opening
    // does so at its first read; then the file is read as it was last committed.
    if (readOnly && !protetto && err_.code == SQLITE_READONLY_ROLLBACK) {
        const bool ripristinato = apri(path, false, false);
        const DbError e = err_;
        close();
        if (ripristinato) return apri(path, true, false);
        err_ = e;
    }
    return false;
}

bool Connection::apri(const QString &path, bool readOnly, bool create)
{
    close();
    clearError();
    registraGiornali();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly) flags |= SQLITE_OPEN_CREATE;
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        err_ = erroreArchivio(h ? sqlite3_extended_errcode(h) : rc,
                              h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc)), path);
        sqlite3_close(h);
        return false;
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_handler(h, &attesaOccupato, nullptr);
    registerItaCollation(h);
    db_ = h;
    session_ = std::make_shared<int>(0);
    readOnly_ = readOnly;
    path_ = path;
    // The file as it was opened: another one later at its path is not this one.
    const char *nome = sqlite3_db_filename(h, "main");
    struct stat st {};
    identita_ = nome && *nome && ::stat(nome, &st) == 0;
    assoluto_ = identita_ ? QFile::decodeName(nome) : QString();
    dispositivo_ = identita_ ? quint64(st.st_dev) : 0;
    inode_ = identita_ ? quint64(st.st_ino) : 0;
    // A file that is not a database only shows itself on the first read.
    // Changed pages stay in memory until the COMMIT: written into the file earlier (a cache
    // spill) they would need the lock that another program's reads hold, and each of them
    // would wait the busy timeout and go on, so that a long run beside a reader never ended.
    // The lock is asked once, before the COMMIT (bloccaPerCommit), and told as in use there.
    // (A number of pages no run comes near; "OFF" would keep bloccaPerCommit from writing
    // them too, and is not taken inside a transaction.)
    if (!exec(QStringLiteral("PRAGMA foreign_keys=ON")) || (!readOnly && !exec(QStringLiteral("PRAGMA cache_spill=1000000"))) || scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isNull()) {
        const DbError e = err_;
        sqlite3_close(db_);
        db_ = nullptr;
        session_.reset();
        path_.clear();
        identita_ = false;
        // Named as the caller named it; another program holding a lock on the file past
        // the wait is said to be in use, which is no damage.
        err_ = e.isError() ? erroreArchivio(e.code, e.sqlite.isEmpty() ? e.message : e.sqlite, path)
                           : erroreArchivio(SQLITE_NOTADB, QStringLiteral("file is not a database"), path);
        return false;
    }
    return true;
}

void Connection::close()
{
    // The reading goes with the opening (its roads, still open, read the next one as they come).
    letturaNostra_ = false;
    session_.reset();
    if (db_) {
        // A journal the connection leaves behind (a transaction ended by a failure of the
        // disk) is the next opening's to roll back: this one's step ends with it. A
        // connection that still has statements closes when the last is finalized, and
        // rolls its transaction back then (its journal's deletion ends the step).
        const char *file = sqlite3_db_filename(db_, "main");
        const QByteArray giornale =
            file && *file && !sqlite3_next_stmt(db_, nullptr) ? QByteArray(sqlite3_filename_journal(file)) : QByteArray();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!giornale.isEmpty()) giornaleFinito(giornale.constData());
    }
    path_.clear();
    identita_ = false;
    assoluto_.clear();
}

void Connection::subentra(Connection &altra)
{
    if (&altra == this) return;
    close();
    db_ = altra.db_;
    altra.db_ = nullptr;
    session_ = std::move(altra.session_);
    altra.session_.reset();
    readOnly_ = altra.readOnly_;
    path_ = altra.path_;
    assoluto_ = altra.assoluto_;
    dispositivo_ = altra.dispositivo_;
    inode_ = altra.inode_;
    identita_ = altra.identita_;
    err_ = altra.err_;
    altra.close();
}

bool Connection::controllaArchivio(bool scrittura)
{
    const DbError e = statoArchivio(scrittura);
    if (!e.isError()) return true;
    err_ = e;
    return false;
}

DbError Connection::statoArchivio(bool scrittura) const
{
    if (!db_ || !identita_) return {};
    const QByteArray nome = QFile::encodeName(assoluto_);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0) {
        // Nothing at its path: moved or deleted. Any other failure (a folder that cannot be
        // searched) says nothing of the file, and is SQLite's to meet.
        if (errno != ENOENT && errno != ENOTDIR) return {};
        return erroreArchivioCambiato(path_, false);
    }
    if (quint64(st.st_dev) != dispositivo_ || quint64(st.st_ino) != inode_) return erroreArchivioCambiato(path_, true);
    if (!scrittura || readOnly_) return {};
    return scritturaVietata(assoluto_, path_);
}

DbError scritturaVietata(const QString &percorso, const QString &nome)
{
    const QString detto = nome.isEmpty() ? percorso : nome;
    const QFileInfo fi(percorso);
    if (fi.exists() && !fileSicuri::scrivibile(percorso))
        return erroreArchivio(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database"), detto);
    if (!fileSicuri::scrivibile(fi.absolutePath()))
        return erroreArchivio(SQLITE_READONLY_DIRECTORY, QStringLiteral("attempt to write a readonly database"), detto);
    return {};
}

namespace {
// The first word of a statement's text, upper case.
QByteArray primaParola(sqlite3_stmt *st)
{
    const char *p = sqlite3_sql(st);
    if (!p) return {};
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '(') ++p;
    QByteArray w;
    while (std::isalpha(static_cast<unsigned char>(*p))) w += char(std::toupper(static_cast<unsigned char>(*p++)));
    return w;
}
} // namespace

bool Connection::controllaPer(sqlite3_stmt *st)
{
    if (!identita_) return true;
    const QByteArray parola = primaParola(st);
    // The connection's own settings, and the end of a transaction that undoes it: never refused.
    if (parola == "PRAGMA" || parola == "ROLLBACK" || parola == "RELEASE" || parola == "SAVEPOINT") return true;
    // A statement outside a transaction begins one; a road's reading ends before a write.
    const bool fuori = sqlite3_get_autocommit(db_) != 0;
    if (fuori || letturaNostra_) scritturaControllata_ = false;
    bool scrive = !sqlite3_stmt_readonly(st);
    if (parola == "BEGIN") {
        const QByteArray testo = QByteArray(sqlite3_sql(st)).toUpper();
        scrive = testo.contains("IMMEDIATE") || testo.contains("EXCLUSIVE");
    }
    if (scrive && !readOnly_) {
        // Once for each write transaction: its first write.
        if (scritturaControllata_) return true;
        if (!controllaArchivio(true)) return false;
        scritturaControllata_ = true;
        return true;
    }
    // The COMMIT of what the transaction wrote, and a read that begins one (the reads of a
    // transaction, or of a road's reading, were judged at its start).
    if (parola == "COMMIT" || parola == "END" || fuori) return controllaArchivio(false);
    return true;
}

void Connection::recordError()
{
    if (db_) err_ = erroreArchivio(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), path_);
}

void bindValue(sqlite3_stmt *st, int i, const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: sqlite3_bind_null(st, i); break;
    case Value::Type::Bool: sqlite3_bind_int64(st, i, v.toBool() ? -1 : 0); break;
    case Value::Type::Long: sqlite3_bind_int64(st, i, v.toLong()); break;
    case Value::Type::Double: sqlite3_bind_double(st, i, v.toDouble()); break;
    case Value::Type::Currency: sqlite3_bind_int64(st, i, v.toCurrency().raw); break;
    case Value::Type::Text: {
        const QString s = v.toString();
        if (s.isEmpty()) { sqlite3_bind_null(st, i); break; }
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    case Value::Type::Date: {
        const QByteArray b = testoDellaData(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

Value columnValue(sqlite3_stmt *st, int i, ColumnKind kind, bool comeMemorizzato)
{
    // One call into the statement, then the value itself: the statement's mutex is taken
    // once a column, not once for its type and again for its content. The value is read
    // at once, before the statement moves on (one thread per connection, as always).
    sqlite3_value *v = sqlite3_column_value(st, i);
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return Value();
    switch (kind) {
    case ColumnKind::Currency:
        if (t == SQLITE_INTEGER) return Value(Currency::fromRaw(sqlite3_value_int64(v)));
        if (t == SQLITE_FLOAT) {
            const double x = sqlite3_value_double(v);
            // As stored: a real that is no whole number of ten-thousandths stays the real.
            if (comeMemorizzato && (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) >= 9.2e18)) return Value(x);
            // Not a whole number of ten-thousandths (left by SQL arithmetic such as a
            // division): still the scaled value, rounded half to even. A value beyond the
            // range of the fixed point comes back as it is stored, never wrapped round.
            const double d = std::nearbyint(x);
            if (std::isfinite(d) && std::fabs(d) < 9.2e18) return Value(Currency::fromRaw(qint64(d)));
            return Value(x);
        }
        break;   // a text (another program's) stays a text: never read as 0
    case ColumnKind::YesNo:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Value(sqlite3_value_int64(v) != 0);
        break;
    case ColumnKind::Date:
        // A date is what the program stores as one (dataMemorizzata.h); a number stays the
        // number (no day of a calendar), a text what it is.
        if (t == SQLITE_TEXT) {
            const char *testo = reinterpret_cast<const char *>(sqlite3_value_text(v));
            return valoreDellaData(QByteArrayView(testo, sqlite3_value_bytes(v)), comeMemorizzato);
        }
        break;
    case ColumnKind::Long:
        if (t == SQLITE_INTEGER) return Value(qint64(sqlite3_value_int64(v)));
        break;
    case ColumnKind::Double:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Value(sqlite3_value_double(v));
        break;
    default: break;
    }
    switch (t) {
    case SQLITE_INTEGER: return Value(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    default: {
        const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return Value(QString::fromUtf8(p, sqlite3_value_bytes(v)));
    }
    }
}

sqlite3_stmt *Connection::prepare(const QString &sql, const Params &params)
{
    clearError();
    if (!db_) { setError(SQLITE_MISUSE, QStringLiteral("connessione non aperta")); return nullptr; }
    sqlite3_stmt *st = nullptr;
    const QByteArray q = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, q.constData(), q.size(), &st, nullptr) != SQLITE_OK) {
        recordError();
        return nullptr;
    }
    if (!st) { setError(SQLITE_MISUSE, QStringLiteral("comando vuoto")); return nullptr; }
    if (!controllaPer(st)) {
        sqlite3_finalize(st);
        return nullptr;
    }
    if (letturaNostra_ || !strade_.empty()) regolaLettura(st);
    if (sqlite3_bind_parameter_count(st) != params.size()) {
        setError(SQLITE_RANGE, QStringLiteral("numero di parametri errato"));
        sqlite3_finalize(st);
        return nullptr;
    }
    for (int i = 0; i < params.size(); ++i) bindValue(st, i + 1, params[i]);
    return st;
}

namespace {
// True when the text holds a statement after its first one (comments and blanks
// do not count).
bool hasFurtherStatements(sqlite3 *db, const QByteArray &q)
{
    sqlite3_stmt *first = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, q.constData(), int(q.size()), &first, &tail) != SQLITE_OK) return false;
    sqlite3_finalize(first);
    const int rest = tail ? int(q.size() - (tail - q.constData())) : 0;
    if (rest <= 0) return false;
    sqlite3_stmt *next = nullptr;
    // A later statement may not prepare before the first has run (it may use a table
    // the first creates): that still counts as a further statement.
    const int rc = sqlite3_prepare_v2(db, tail, rest, &next, nullptr);
    sqlite3_finalize(next);
    return rc != SQLITE_OK || next != nullptr;
}
} // namespace

bool Connection::exec(const QString &sql, const Params &params, int *changes)
{
    if (db_ && hasFurtherStatements(db_, sql.toUtf8())) {
        // Several statements: a script, which takes no parameters (they could not be
        // told apart between the statements).
        if (!params.isEmpty()) {
            setError(SQLITE_MISUSE, QStringLiteral("più comandi in un testo con parametri"));
            return false;
        }
        if (!execScript(sql)) return false;
        if (changes) *changes = sqlite3_changes(db_);
        return true;
    }
    sqlite3_stmt *st = prepare(sql, params);
    if (!st) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        recordError();
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    if (changes) *changes = sqlite3_changes(db_);
    return true;
}

bool Connection::execScript(const QString &sql)
{
    clearError();
    if (!db_) { setError(SQLITE_MISUSE, QStringLiteral("connessione non aperta")); return false; }
    // A script may write: never inside a road's reading, never into a file no longer at
    // its path.
    lasciaLettura();
    scritturaControllata_ = false;
    if (!controllaArchivio(true)) return false;
    char *msg = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        err_ = erroreArchivio(sqlite3_extended_errcode(db_), QString::fromUtf8(msg ? msg : sqlite3_errmsg(db_)), path_);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

Value Connection::scalar(const QString &sql, const Params &params)
{
    sqlite3_stmt *st = prepare(sql, params);
    if (!st) return Value();
    Value v;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) v = columnValue(st, 0, columnKindFromDecl(sqlite3_column_decltype(st, 0)));
    else if (rc != SQLITE_DONE) recordError();
    sqlite3_finalize(st);
    return v;
}

qint64 Connection::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

QStringList Connection::tableNames(DbError *errore) const
{
    QStringList out;
    if (errore) *errore = {};
    if (!db_) {
        if (errore) *errore = {SQLITE_MISUSE, QStringLiteral("connessione non aperta")};
        return out;
    }
    // Read as every statement is: another program's lock is waited for (the busy
    // timeout), and one still held then is told as such; never from a file that is no
    // longer at its path.
    if (sqlite3_get_autocommit(db_)) {
        const DbError e = statoArchivio(false);
        if (e.isError()) {
            if (errore) *errore = e;
            return out;
        }
    }
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        if (errore) *errore = erroreArchivio(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), path_);
        out.clear();
    }
    sqlite3_finalize(st);
    return out;
}

bool Connection::hasTable(const QString &name, DbError *errore) const
{
    for (const QString &t : tableNames(errore))
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool Connection::begin() { return exec(QStringLiteral("BEGIN IMMEDIATE")); }
bool Connection::commit() { return exec(QStringLiteral("COMMIT")); }
bool Connection::bloccaPerCommit()
{
    if (!inTransaction()) return true;
    if (!controllaArchivio(false)) return false;
    // Writing the changed pages into the file asks SQLite for the lock the COMMIT would
    // ask, waiting as the busy timeout allows; once a page is written the lock is held
    // until the transaction ends.
    const int rc = sqlite3_db_cacheflush(db_);
    if (rc == SQLITE_OK) return true;
    err_ = erroreArchivio(rc, QString::fromUtf8(sqlite3_errstr(rc)), path_);
    return false;
}

bool Connection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_) && !letturaNostra_; }
void Connection::rollback()
{
    if (letturaNostra_) {
        // A road's reading: nothing of the program's to roll back.
        lasciaLettura();
        return;
    }
    if (db_ && !sqlite3_get_autocommit(db_)) {
        DbError keep = err_;
        exec(QStringLiteral("ROLLBACK"));
        err_ = keep;
    }
}

// ---- The reading of a road ---------------------------------------------------------------

namespace {
// A statement that only reads rows (a query), not a write, a transaction's control or a
// pragma: the first word of its text.
bool soloLettura(sqlite3_stmt *st)
{
    if (!sqlite3_stmt_readonly(st)) return false;
    const char *p = sqlite3_sql(st);
    if (!p) return false;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '(') ++p;
    for (const char *parola : {"SELECT", "WITH", "VALUES"}) {
        const size_t n = std::strlen(parola);
        if (sqlite3_strnicmp(p, parola, int(n)) == 0 && !std::isalnum(static_cast<unsigned char>(p[n])) && p[n] != '_')
            return true;
    }
    return false;
}

// Takes the file for reading inside the open transaction: one read of its first page.
int leggiPrimaPagina(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(st);
    return rc;
}
} // namespace

bool Connection::letturaVoluta() const
{
    return !strade_.empty() && strade_.back() == profonditaAttesa;
}

void Connection::lasciaLettura()
{
    if (!letturaNostra_) return;
    letturaNostra_ = false;
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    // A transaction that only read: its end loses nothing, and lets the file go.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::regolaLettura(sqlite3_stmt *st)
{
    // Ended by a COMMIT or ROLLBACK run by another statement.
    if (letturaNostra_ && sqlite3_get_autocommit(db_)) letturaNostra_ = false;
    if (!soloLettura(st)) {
        lasciaLettura();
        return;
    }
    if (!letturaNostra_ && letturaVoluta() && sqlite3_get_autocommit(db_)
        && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
        letturaNostra_ = true;
}

bool Connection::iniziaLettura()
{
    static const bool registrata = [] {
        setAttesaUtente([](bool inizio) { Connection::attesaUtente(inizio); });
        return true;
    }();
    (void)registrata;
    clearError();
    if (db_) {
        if (letturaNostra_ && sqlite3_get_autocommit(db_)) letturaNostra_ = false;
        // Inside a write transaction of the program the road reads in it.
        if (letturaNostra_ || sqlite3_get_autocommit(db_)) {
            const bool nuova = !letturaNostra_;
            // A reading of the file the connection opened, never of another one at its path.
            if (nuova && !controllaArchivio(false)) return false;
            if (nuova && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
                recordError();
                return false;
            }
            letturaNostra_ = true;
            // Held already (a road inside another), the read costs nothing; the reading of
            // a road begun before a wait takes the file again here.
            if (leggiPrimaPagina(db_) != SQLITE_OK) {
                recordError();
                const DbError e = err_;
                lasciaLettura();
                err_ = e;
                return false;
            }
        }
    }
    strade_.push_back(profonditaAttesa);
    if (!letture().contains(this)) letture().append(this);
    return true;
}

void Connection::fineLettura()
{
    if (strade_.empty()) return;
    strade_.pop_back();
    // The road outside this one began before a wait still going on, or none is left.
    if (!letturaVoluta()) lasciaLettura();
    if (strade_.empty()) letture().removeAll(this);
}

bool Connection::inLettura() const
{
    return letturaNostra_ && db_ && !sqlite3_get_autocommit(db_);
}

void Connection::attesaUtente(bool inizio)
{
    profonditaAttesa += inizio ? 1 : -1;
    if (profonditaAttesa < 0) profonditaAttesa = 0;
    if (inizio)
        for (Connection *c : letture()) c->lasciaLettura();
}
