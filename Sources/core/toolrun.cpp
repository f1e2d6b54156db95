#include "toolrun.h"
#include "dbClass.h"
#include "qubClass.h"
#include "modalClass.h"
#include "modMain.h"
#include "msgservice.h"
#include "fileSicuri.h"
#include "comando.h"
#include "dbbuild.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <sqlite3.h>
#include <QRegularExpression>

namespace tool {

namespace {

const Option *findOption(const Command &cmd, const QString &name)
{
    for (const Option &o : cmd.options)
        if (o.name == name) return &o;
    return nullptr;
}

bool validValue(Arg arg, const QString &v)
{
    switch (arg) {
    case Arg::Flag: return true;
    case Arg::Text: return !v.isEmpty();
    case Arg::Integer: {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
        return digits.match(v).hasMatch() && v.toLongLong() > 0;
    }
    case Arg::DateTime: {
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"));
        return form.match(v).hasMatch() && QDateTime::fromString(v, Qt::ISODate).isValid();
    }
    }
    return false;
}

// A sentence of the program after "qubtool: ": its first letter in lower case.
QString inFrase(const QString &s) { return s.isEmpty() ? s : s.left(1).toLower() + s.mid(1); }

// The database in use by another program past the wait, said in Italian alone, naming the
// file as the command line did; "" for any other error.
QString motivoInUso(const DbError &e, const QString &path)
{
    if (!fileSicuri::fileInUso(e)) return QString();
    return inFrase(fileSicuri::messaggioFileInUso(path));
}

QString valueName(Arg arg)
{
    switch (arg) {
    case Arg::Integer: return QStringLiteral("un numero intero maggiore di 0");
    case Arg::DateTime: return QStringLiteral("una data e ora AAAA-MM-GGThh:mm:ss");
    default: return QStringLiteral("un valore");
    }
}

// Publishes the run's objects as the process-wide ones and takes them back.
struct Globals {
    explicit Globals(Invocation &inv)
    {
        qub = inv.settings.get();
        db = inv.data.get();
        modal = inv.coordinator.get();
    }
    ~Globals()
    {
        modal = nullptr;
        db = nullptr;
        qub = nullptr;
    }
};

// Does the command line ask for the usage (--help among the options of `cmd`, before
// "--")? Read as the options are read, so that the value of an option is no --help.
bool chiedeAiuto(const Command &cmd, const QStringList &args)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--")) return false;
        if (a == QLatin1String("--help")) return true;
        if (a == QLatin1String("--db")) {
            ++i;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) continue;
        if (const Option *o = findOption(cmd, a.mid(2)); o && o->arg != Arg::Flag) ++i;
    }
    return false;
}

// What the run printed has reached standard output: a write error there (a full disk)
// is a fault of the run, said on standard error, since its results are lost.
int conUscitaScritta(QTextStream &out, QTextStream &err, int rc)
{
    out.flush();
    err.flush();
    bool guasto = out.status() != QTextStream::Ok;
    if (auto *f = qobject_cast<QFileDevice *>(out.device())) guasto = !f->flush() || f->error() != QFileDevice::NoError || guasto;
    if (!guasto) return rc;
    err << "qubtool: scrittura sullo standard output non riuscita: i risultati sono andati persi in tutto o in parte\n";
    err.flush();
    return rc == Ok ? int(Faults) : rc;
}

// The bytes of an argument as a message shows them: the characters they are, any byte that
// is none written as its code ("\xE0").
QString comeScritto(QByteArrayView b)
{
    QString s;
    for (qsizetype i = 0; i < b.size();) {
        const auto c = static_cast<unsigned char>(b.at(i));
        const qsizetype n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n > 0 && i + n <= b.size() && !(n == 1 && (c < 0x20 || c == 0x7F))) {
            const QByteArrayView seq = b.sliced(i, n);
            const QString d = QString::fromUtf8(seq);
            if (d.toUtf8() == seq) {
                s += d;
                i += n;
                continue;
            }
        }
        s += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return s;
}

} // namespace

QStringList argomenti(int argc, const char *const *argv, QString *motivo)
{
    QStringList args;
    motivo->clear();
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView b(argv[i]);
        // As the program reads it, and as it would name a file with it.
        const QString a = QString::fromLocal8Bit(b);
        if (QFile::encodeName(a) != b) {
            const QString prima = i > 1 ? QString::fromLocal8Bit(argv[i - 1]) : QString();
            const QString dove = prima.startsWith(QLatin1String("--")) && i > 2 ? QStringLiteral(" dato a ") + prima
                                                                                 : QStringLiteral(" (argomento n. %1)").arg(i);
            *motivo = QStringLiteral("il nome \"%1\"%2 contiene byte che non sono testo UTF-8: il programma non può usarlo così "
                                     "come è dato (leggerebbe o scriverebbe un altro file). Nulla è stato letto, scritto o "
                                     "registrato.")
                          .arg(comeScritto(b), dove);
            return {};
        }
        args << a;
    }
    return args;
}

Invocation::Invocation(const Command &cmd, QTextStream &o, QTextStream &e) : out(o), err(e), cmd_(cmd) {}

Invocation::~Invocation()
{
    if (db == data.get()) db = nullptr;
    if (qub == settings.get()) qub = nullptr;
    if (modal == coordinator.get()) modal = nullptr;
    coordinator.reset();
    data.reset();
    settings.reset();
}

QString Invocation::value(const QString &option) const
{
    const QStringList v = values_.value(option);
    return v.isEmpty() ? QString() : v.first();
}

QList<qint64> Invocation::integers(const QString &option) const
{
    QList<qint64> r;
    for (const QString &v : values_.value(option)) r << v.toLongLong();
    return r;
}

QDateTime Invocation::dateTime(const QString &option) const
{
    return QDateTime::fromString(value(option), Qt::ISODate);
}

void Invocation::message(const QString &text)
{
    err << msgstyle::normalizeLineBreaks(text) << "\n";
    err.flush();
}

int Invocation::usageError(const QString &reason)
{
    err << "qubtool: " << reason << "\n" << "uso: qubtool " << cmd_.usage << "\n";
    err.flush();
    return Usage;
}

int esitoGuasto(const DbError &e)
{
    switch (e.code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Usage;
    default: return Faults;
    }
}

int Invocation::databaseError(const DbError &e)
{
    if (const QString m = motivoInUso(e, dbPath); !m.isEmpty()) {
        err << "qubtool: " << m << "\n";
    } else if (const DbError d = erroreArchivio(e.code, QString(), dbPath); !d.message.isEmpty()) {
        // A failure of the file: said in Italian, naming the file as the command line did.
        err << "qubtool: " << inFrase(d.message) << "\n";
    } else {
        err << "qubtool: " << (e.sqlite.isEmpty() ? e.message : e.sqlite) << "\n";
    }
    err.flush();
    return esitoGuasto(e);
}

int Invocation::requireDeclarations(const QList<qint64> &ids)
{
    if (ids.isEmpty()) return Ok;
    // One statement for the whole list, executed once per id: a batch of a thousand
    // declarations costs one preparation, not a thousand.
    Comando conta;
    if (data) conta.prepara(data->qubCnn, QStringLiteral("SELECT count(*) FROM SezAnag WHERE saID = ?"));
    // In one read transaction of its own (unless one is open): SQLite takes its shared lock
    // and looks for a journal once, not once per id.
    struct Lettura {
        Connection *cn = nullptr;
        ~Lettura()
        {
            if (cn) cn->rollback();
        }
    } lettura;
    if (data && data->qubCnn.isOpen() && !data->qubCnn.inTransaction() && data->qubCnn.exec(QStringLiteral("BEGIN")))
        lettura.cn = &data->qubCnn;
    for (qint64 id : ids) {
        Value quante;
        // A read that failed is no unknown declaration.
        if (!conta.eseguiUna({Value(id)}, nullptr, &quante) && conta.errore().isError()) return databaseError(conta.errore());
        if (quante.toLong() <= 0) {
            err << "qubtool: dichiarazione " << id << " inesistente in " << dbPath << "\n";
            err.flush();
            return Usage;
        }
    }
    return Ok;
}

QString usageText(const QList<Command> &commands)
{
    QString s = QStringLiteral("uso: qubtool SOTTOCOMANDO --db FILE [opzioni] [operandi]\n"
                               "       qubtool [SOTTOCOMANDO] --help\n");
    for (const Command &c : commands) s += QStringLiteral("       qubtool ") + c.usage + QLatin1Char('\n');
    return s;
}

bool openDatabase(Invocation &inv, const QString &path, bool readOnly, QString *reason, bool *inUso, int *esito)
{
    if (inUso) *inUso = false;
    if (esito) *esito = Usage;
    // The file in use by another program, met at any read of the opening.
    auto occupato = [&](const DbError &e) {
        if (esito && e.isError()) *esito = esitoGuasto(e);
        const QString m = motivoInUso(e, path);
        if (m.isEmpty()) return false;
        *reason = m;
        if (inUso) *inUso = true;
        inv.data.reset();
        return true;
    };
    const QFileInfo fi(path);
    if (!fi.exists()) {
        *reason = QStringLiteral("il database %1 non esiste").arg(path);
        return false;
    }
    if (!fi.isFile() || !fi.isReadable()) {
        *reason = QStringLiteral("il database %1 non è leggibile").arg(path);
        return false;
    }
    // A subcommand that writes needs a file it may write: decided by the file's
    // permissions (the same answer whoever runs it), and by how SQLite could open it.
    const QString solaLettura = inFrase(erroreArchivio(SQLITE_READONLY, QString(), path).message);
    if (!readOnly && !fileSicuri::scrivibile(path)) {
        *reason = solaLettura;
        return false;
    }
    // The settings object works in the database's folder and never writes there.
    inv.settings = std::make_unique<qubClass>(fi.absolutePath());
    inv.settings->setWriteOnRelease(false);
    inv.data = std::make_unique<dbClass>(*inv.settings);
    // The previous year's database linked in the settings file is never opened here,
    // but stays known: no output of a run may be written over it.
    inv.data->qubDbFilename = fi.absoluteFilePath();
    if (!inv.data->qubCnn.open(fi.absoluteFilePath(), readOnly)) {
        if (occupato(inv.data->qubCnn.lastError())) return false;
        // Said in Italian and naming the file: in use, damaged or not a database, a
        // journal left by a killed writer that cannot be rolled back.
        const QString m = erroreArchivio(inv.data->qubCnn.lastError().code, QString(), path).message;
        *reason = m.isEmpty() ? QStringLiteral("il file %1 non è un database leggibile").arg(path) : inFrase(m);
        inv.data.reset();
        return false;
    }
    if (!readOnly && sqlite3_db_readonly(inv.data->qubCnn.handle(), "main") == 1) {
        *reason = solaLettura;
        inv.data.reset();
        return false;
    }
    // Every table and column of the program's schema, judged once here as at the program's
    // start-up and link: a run never meets a missing column halfway and blames what it was
    // doing then. A structure that could not be read is no missing table: in use or damaged.
    const GiudizioSchema schema = giudicaSchema(inv.data->qubCnn, Archivio::Corrente);
    if (!schema.letto()) {
        const DbError &guasto = schema.errore;
        if (occupato(guasto)) return false;
        const QString m = erroreArchivio(guasto.code, guasto.sqlite.isEmpty() ? guasto.message : guasto.sqlite, path).message;
        *reason = m.isEmpty() ? guasto.message : inFrase(m);
        inv.data.reset();
        return false;
    }
    if (!schema.mancano.isEmpty()) {
        // A file of another program holds none of them: nothing worth listing.
        *reason = schema.estraneo
                      ? QStringLiteral("il file %1 non è un database QUB 2026 (mancano le tabelle del programma)").arg(path)
                      : inFrase(schema.comeErrore(path).message);
        inv.data.reset();
        return false;
    }
    inv.coordinator = std::make_unique<modalClass>();
    return true;
}

int run(const QList<Command> &commands, const QStringList &args, QTextStream &out, QTextStream &err)
{
    return conUscitaScritta(out, err, [&]() -> int {
        auto usage = [&](const QString &reason) {
            if (!reason.isEmpty()) err << "qubtool: " << reason << "\n";
            err << usageText(commands);
            err.flush();
            return int(Usage);
        };
        if (args.isEmpty()) return usage(QStringLiteral("manca il sottocomando"));
        // The usage asked for: on standard output, exit 0.
        if (args.first() == QLatin1String("--help")) {
            out << usageText(commands);
            return Ok;
        }
        const Command *cmd = nullptr;
        for (const Command &c : commands)
            if (c.name == args.first()) cmd = &c;
        if (!cmd) return usage(QStringLiteral("sottocomando sconosciuto: %1").arg(args.first()));
        if (chiedeAiuto(*cmd, args)) {
            out << "uso: qubtool " << cmd->usage << "\n";
            return Ok;
        }

        Invocation inv(*cmd, out, err);
        if (args.size() < 3 || args.at(1) != QLatin1String("--db") || args.at(2).isEmpty())
            return inv.usageError(QStringLiteral("il database va indicato per primo, con --db FILE"));
        inv.dbPath = args.at(2);

        bool optionsEnded = false;
        for (int i = 3; i < args.size(); ++i) {
            const QString a = args.at(i);
            if (!optionsEnded && a == QLatin1String("--")) { optionsEnded = true; continue; }
            if (optionsEnded || !a.startsWith(QLatin1String("--"))) { inv.operands << a; continue; }
            const QString name = a.mid(2);
            const Option *o = findOption(*cmd, name);
            if (!o) return inv.usageError(QStringLiteral("opzione sconosciuta: %1").arg(a));
            if (inv.values_.contains(name) && !o->repeatable)
                return inv.usageError(QStringLiteral("opzione ripetuta: %1").arg(a));
            QString v;
            if (o->arg != Arg::Flag) {
                if (i + 1 >= args.size()) return inv.usageError(QStringLiteral("manca il valore di %1").arg(a));
                v = args.at(++i);
                if (!validValue(o->arg, v))
                    return inv.usageError(QStringLiteral("valore non valido per %1: \"%2\" (serve %3)").arg(a, v, valueName(o->arg)));
            }
            inv.values_[name] << v;
        }
        if (inv.operands.size() < cmd->minOperands)
            return inv.usageError(QStringLiteral("manca un operando"));
        if (inv.operands.size() > cmd->maxOperands)
            return inv.usageError(QStringLiteral("operando di troppo: %1").arg(inv.operands.at(cmd->maxOperands)));

        // Every message of the program goes to standard error and takes its default answer.
        MsgService::setSink([&err](const QString &text) {
            err << text << "\n";
            err.flush();
        });
        struct SinkOff { ~SinkOff() { MsgService::setSink(nullptr); } } sinkOff;

        if (cmd->db != DbUse::Build) {
            QString reason;
            int esito = Usage;
            if (!openDatabase(inv, inv.dbPath, cmd->db == DbUse::ReadOnly, &reason, nullptr, &esito)) {
                err << "qubtool: " << reason << "\n";
                err.flush();
                // The cause's exit code, as when the failure is met later in the run: a
                // database in use by another program 1, a damaged file 2.
                return esito;
            }
        }
        if (!cmd->run) {
            err << "qubtool: il sottocomando " << cmd->name << " non è disponibile in questa versione\n";
            err.flush();
            return Usage;
        }
        Globals g(inv);
        return cmd->run(inv);
    }());
}

} // namespace tool
