#include "dbbuild.h"
#include "sqldb.h"
#include "recordset.h"
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <filesystem>
#include <system_error>

bool parseCsv(const QByteArray &utf8, CsvTable *out, QString *error, QChar sep)
{
    *out = {};
    const QString text = QString::fromUtf8(utf8);
    int i = 0, line = 1;
    const int n = text.size();
    bool headerDone = false;
    while (i < n) {
        // Comment lines before the header.
        if (!headerDone && text[i] == QLatin1Char('#')) {
            int e = text.indexOf(QLatin1Char('\n'), i);
            if (e < 0) e = n;
            out->comments << text.mid(i + 1, e - i - 1).trimmed();
            i = e + 1;
            ++line;
            continue;
        }
        QStringList fields;
        QString cur;
        bool quoted = false, wasQuoted = false;
        for (;;) {
            if (i >= n) { fields << cur; break; }
            QChar c = text[i];
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) { cur += c; i += 2; continue; }
                    quoted = false; ++i; continue;
                }
                if (c == QLatin1Char('\n')) ++line;
                cur += c; ++i; continue;
            }
            if (c == QLatin1Char('"') && cur.isEmpty() && !wasQuoted) { quoted = wasQuoted = true; ++i; continue; }
            if (c == sep) { fields << cur; cur.clear(); wasQuoted = false; ++i; continue; }
            if (c == QLatin1Char('\r')) { ++i; continue; }
            if (c == QLatin1Char('\n')) { fields << cur; ++i; break; }
            cur += c; ++i;
        }
        if (quoted) { if (error) *error = QStringLiteral("riga %1: virgolette non chiuse").arg(line); return false; }
        ++line;
        if (fields.size() == 1 && fields[0].isEmpty()) continue; // blank line
        if (!headerDone) { out->header = fields; headerDone = true; continue; }
        if (fields.size() != out->header.size()) {
            if (error) *error = QStringLiteral("riga %1: %2 campi invece di %3").arg(line - 1).arg(fields.size()).arg(out->header.size());
            return false;
        }
        out->rows << fields;
    }
    if (!headerDone) { if (error) *error = QStringLiteral("intestazione mancante"); return false; }
    return true;
}

bool loadCsvIntoTable(Connection &cn, const QString &table, const CsvTable &csv, QString *error)
{
    // Declared types of the target columns decide the conversion of each text.
    QHash<QString, ColumnKind> kinds;
    {
        Recordset info;
        if (!info.open(cn, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {Value(table)}) || info.EOF_()) {
            if (error) *error = QStringLiteral("tabella %1 inesistente").arg(table);
            return false;
        }
        for (; !info.EOF_(); info.MoveNext())
            kinds.insert(info.field(0).toString().toLower(), columnKindFromDecl(info.field(1).toString().toUtf8().constData()));
    }
    QStringList names, marks;
    QList<ColumnKind> colKinds;
    for (const QString &h : csv.header) {
        const QString key = h.trimmed().toLower();
        if (!kinds.contains(key)) {
            if (error) *error = QStringLiteral("%1: colonna %2 inesistente").arg(table, h);
            return false;
        }
        names << QLatin1Char('"') + h.trimmed() + QLatin1Char('"');
        marks << QStringLiteral("?");
        colKinds << kinds.value(key);
    }
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','));
    int r = 0;
    for (const QStringList &row : csv.rows) {
        ++r;
        Params p;
        for (int i = 0; i < row.size(); ++i) {
            const QString &s = row[i];
            if (s.isEmpty()) { p << Value(); continue; }
            bool ok = true;
            switch (colKinds[i]) {
            case ColumnKind::Long: p << Value(s.toLongLong(&ok)); break;
            case ColumnKind::YesNo: p << Value(s.toLongLong(&ok) != 0); break;
            case ColumnKind::Double: p << Value(s.toDouble(&ok)); break;
            case ColumnKind::Currency: p << Value(Currency::fromDouble(s.toDouble(&ok))); break;
            default: p << Value(s); break;
            }
            if (!ok) {
                if (error) *error = QStringLiteral("%1, riga %2: valore non numerico \"%3\" in %4").arg(table).arg(r).arg(s, csv.header[i]);
                return false;
            }
        }
        if (!cn.exec(sql, p)) {
            if (error) *error = QStringLiteral("%1, riga %2: %3").arg(table).arg(r).arg(cn.lastError().message);
            return false;
        }
    }
    return true;
}

namespace {
bool buildInto(const QString &schemaFile, const QString &refDir, const QString &tmp, QString *error);

// Makes the file under a temporary name beside the target with `make`, then puts it
// in its place in one step: a failure leaves the previous file (if any) as it was
// and no temporary.
bool writeWhole(const QString &outPath, QString *error, const std::function<bool(const QString &tmp)> &make)
{
    const QString tmp = outPath + QStringLiteral(".tmp");
    auto removeTmp = [&] {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(tmp + QLatin1String(suffix));
    };
    removeTmp();
    if (!make(tmp)) { removeTmp(); return false; }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()), std::filesystem::path(outPath.toStdU16String()), ec);
    if (ec) {
        removeTmp();
        if (error) *error = QStringLiteral("impossibile scrivere %1: %2").arg(outPath, QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    return true;
}
} // namespace

bool buildDatabase(const QString &schemaFile, const QString &refDir, const QString &outPath, QString *error)
{
    return writeWhole(outPath, error, [&](const QString &tmp) { return buildInto(schemaFile, refDir, tmp, error); });
}

namespace {
bool buildInto(const QString &schemaFile, const QString &refDir, const QString &tmp, QString *error)
{
    QFile sf(schemaFile);
    if (!sf.open(QIODevice::ReadOnly)) { if (error) *error = QStringLiteral("schema non leggibile: %1").arg(schemaFile); return false; }
    const QString schema = QString::fromUtf8(sf.readAll());
    {
        Connection cn;
        if (!cn.open(tmp, false, true)) { if (error) *error = cn.lastError().message; return false; }
        if (!cn.execScript(schema)) { if (error) *error = QStringLiteral("schema: ") + cn.lastError().message; return false; }
        if (!refDir.isEmpty()) {
            Transaction tr(cn);
            const QFileInfoList files = QDir(refDir).entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
            for (const QFileInfo &fi : files) {
                QFile f(fi.absoluteFilePath());
                if (!f.open(QIODevice::ReadOnly)) { if (error) *error = QStringLiteral("file non leggibile: %1").arg(fi.fileName()); return false; }
                CsvTable csv;
                QString e;
                if (!parseCsv(f.readAll(), &csv, &e)) { if (error) *error = fi.fileName() + QStringLiteral(": ") + e; return false; }
                if (!loadCsvIntoTable(cn, fi.completeBaseName(), csv, &e)) { if (error) *error = e; return false; }
            }
            if (!tr.commit()) { if (error) *error = cn.lastError().message; return false; }
        }
        if (!cn.exec(QStringLiteral("PRAGMA foreign_key_check")) ) { if (error) *error = cn.lastError().message; return false; }
        Value bad = cn.scalar(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check"));
        if (bad.toLong() != 0) { if (error) *error = QStringLiteral("%1 righe violano le relazioni").arg(bad.toLong()); return false; }
        cn.exec(QStringLiteral("VACUUM"));
    }
    return checkOpensInAnyTool(tmp, error);
}

} // namespace

bool checkOpensInAnyTool(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error) *error = QStringLiteral("%1 non si apre con gli strumenti SQLite: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    };
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(h ? sqlite3_errmsg(h) : "apertura non riuscita");
        sqlite3_close(h);
        return fail(why);
    }
    // Every row of one statement; false with SQLite's message when it cannot run.
    auto run = [h](const QByteArray &sql, QStringList *firstColumn, QString *why) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            *why = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (firstColumn)
                *firstColumn << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_DONE) *why = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };
    QString why;
    QStringList answer, objects;
    bool ok = run("PRAGMA integrity_check", &answer, &why);
    if (ok && answer != QStringList{QStringLiteral("ok")}) {
        ok = false;
        why = answer.mid(0, 5).join(QStringLiteral("; "));
    }
    if (ok) ok = run("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name", &objects, &why);
    for (int i = 0; ok && i < objects.size(); ++i) {
        // The name as an identifier and as a text literal, inner quotes doubled.
        const QString id = QLatin1Char('"') + QString(objects[i]).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        const QString lit = QLatin1Char('\'') + QString(objects[i]).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        QStringList columns;
        ok = run(("SELECT name FROM pragma_table_info(" + lit + ")").toUtf8(), &columns, &why);
        QStringList order;
        for (int c = 1; c <= columns.size(); ++c) order << QString::number(c);
        if (ok) ok = run(("SELECT count(*) FROM " + id).toUtf8(), nullptr, &why);
        if (ok) ok = run(("SELECT * FROM " + id + (order.isEmpty() ? QString() : " ORDER BY " + order.join(','))).toUtf8(), nullptr, &why);
        if (!ok) why = id + QStringLiteral(": ") + why;
    }
    sqlite3_close(h);
    return ok ? true : fail(why);
}

QString programSchema()
{
    Q_INIT_RESOURCE(schema);   // the resource lives in a static library
    QFile f(QStringLiteral(":/qub/schema.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

namespace {
struct TabellaSchema {
    QString nome;
    QStringList colonne;
    QStringList tipi;   // the declared type of each column, as the file gives it
};

// Every table and its columns with their declared types as the connection sees them, tables
// in the order they were created and columns in the table's order, in one statement (an
// empty list, with the reason in *error, when they could not be read). A virtual table
// (another program's, whose module this connection may not know) is none of the program's
// tables and is not asked for its columns.
QList<TabellaSchema> tabelleDi(Connection &cn, DbError *error)
{
    QList<TabellaSchema> r;
    Recordset info;
    if (!info.open(cn, QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                      "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_' "
                                      "AND upper(substr(ltrim(m.sql), 1, 14)) <> 'CREATE VIRTUAL' ORDER BY m.rowid, p.cid"))) {
        if (error) *error = info.lastError();
        return r;
    }
    for (; !info.EOF_(); info.MoveNext()) {
        const QString tabella = info.field(0).toString();
        if (r.isEmpty() || r.last().nome != tabella) r.append({tabella, {}, {}});
        r.last().colonne << info.field(1).toString();
        r.last().tipi << info.field(2).toString();
    }
    if (info.lastError().isError()) {
        if (error) *error = info.lastError();
        r.clear();
    }
    return r;
}

// The statements of the schema that create its tables: what the check compares (the
// indexes and the one row of Config add no table and no column). Statements are told
// apart as SQLite tells them (sqlite3_complete), so a ";" inside a comment, a text or a
// trigger's body never splits one.
QByteArray tabelleDelloSchema(const QByteArray &schema)
{
    QByteArray r;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < schema.size(); ++i) {
        if (schema.at(i) != ';') continue;
        const QByteArray istruzione = schema.mid(inizio, i + 1 - inizio);
        if (!sqlite3_complete(istruzione.constData())) continue;
        inizio = i + 1;
        // Its first word past the blanks and comments.
        qsizetype k = 0;
        while (k < istruzione.size()) {
            const char c = istruzione.at(k);
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++k;
            } else if (istruzione.mid(k, 2) == "--") {
                const qsizetype e = istruzione.indexOf('\n', k);
                k = e < 0 ? istruzione.size() : e + 1;
            } else if (istruzione.mid(k, 2) == "/*") {
                const qsizetype e = istruzione.indexOf("*/", k + 2);
                k = e < 0 ? istruzione.size() : e + 2;
            } else {
                break;
            }
        }
        QByteArray testa = istruzione.mid(k, 13).toUpper();
        testa.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
        if (testa == "CREATE TABLE ") r += istruzione + '\n';
    }
    return r;
}

// The tables and columns of the schema, from its tables built in memory once per process.
const QList<TabellaSchema> &tabelleSchema()
{
    static const QList<TabellaSchema> tabelle = [] {
        Connection mem;
        if (!mem.open(QStringLiteral(":memory:"), false, true) ||
            !mem.execScript(QString::fromUtf8(tabelleDelloSchema(programSchema().toUtf8()))))
            return QList<TabellaSchema>();
        return tabelleDi(mem, nullptr);
    }();
    return tabelle;
}

} // namespace

int larghezzaDelloSchema(const QString &tabella, const QString &colonna)
{
    for (const TabellaSchema &t : tabelleSchema()) {
        if (t.nome.compare(tabella, Qt::CaseInsensitive) != 0) continue;
        for (int i = 0; i < t.colonne.size(); ++i) {
            if (t.colonne.at(i).compare(colonna, Qt::CaseInsensitive) != 0) continue;
            const QString tipo = t.tipi.at(i).trimmed().toUpper();
            const qsizetype a = tipo.indexOf(QLatin1Char('(')), c = tipo.indexOf(QLatin1Char(')'));
            if (!tipo.startsWith(QLatin1String("VARCHAR")) || a < 0 || c <= a) return 0;
            return tipo.mid(a + 1, c - a - 1).trimmed().toInt();
        }
        return 0;
    }
    return 0;
}

namespace {
// The affinity SQLite gives a column declared `tipo` (its rules, in their order: INT, then
// CHAR, CLOB or TEXT, then BLOB or no type, then REAL, FLOA or DOUB, else NUMERIC).
enum class Affinita { Integer, Text, Blob, Real, Numeric };
Affinita affinitaDi(const QString &tipo)
{
    const QString t = tipo.toUpper();
    if (t.contains(QLatin1String("INT"))) return Affinita::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Affinita::Text;
    if (t.contains(QLatin1String("BLOB")) || t.trimmed().isEmpty()) return Affinita::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Affinita::Real;
    return Affinita::Numeric;
}

// A column of the file declared `nelFile` stores and gives back what the program writes
// into the schema's column declared `delloSchema`: SQLite converts the values bound to it
// as it converts them there (the same affinity), and the program reads and binds them as the
// same kind of value (a quantity, a date, a Yes/No, an integer, a text: columnKindFromDecl).
bool stessoTipo(const QString &delloSchema, const QString &nelFile)
{
    return affinitaDi(delloSchema) == affinitaDi(nelFile)
        && columnKindFromDecl(delloSchema.toUtf8().constData()) == columnKindFromDecl(nelFile.toUtf8().constData());
}

// The columns of one table of a file: lower-case name → declared type (none: the type not
// known, a list of names alone).
using ColonneDelFile = QHash<QString, std::optional<QString>>;

// What `presenti` (the tables of a file, lower case, and their columns) lacks of the tables
// `tabelle` of the program's schema, in the schema's order: a table, a column, or a column
// declared with a type that does not keep what the program writes there (told as a column
// the file lacks: the column as the program knows it is not there).
QStringList mancanoDi(const QHash<QString, ColonneDelFile> &presenti, const QList<TabellaSchema> &tabelle, bool conColonne)
{
    QStringList mancano;
    for (const TabellaSchema &ts : tabelle) {
        const auto it = presenti.constFind(ts.nome.toLower());
        if (it == presenti.constEnd()) {
            mancano << QStringLiteral("la tabella %1").arg(ts.nome);
            continue;
        }
        if (!conColonne) continue;
        for (qsizetype i = 0; i < ts.colonne.size(); ++i) {
            const QString &c = ts.colonne.at(i);
            const auto col = it->constFind(c.toLower());
            if (col == it->constEnd()) {
                mancano << QStringLiteral("la colonna %1 della tabella %2").arg(c, ts.nome);
            } else if (col->has_value() && !stessoTipo(ts.tipi.at(i), **col)) {
                const QString dichiarata = (*col)->trimmed().isEmpty() ? QStringLiteral("senza tipo")
                                                                       : QStringLiteral("dichiarata %1").arg((*col)->trimmed());
                mancano << QStringLiteral("la colonna %1 della tabella %2 di tipo %3 (nel file è %4)")
                               .arg(c, ts.nome, ts.tipi.at(i), dichiarata);
            }
        }
    }
    return mancano;
}

// The tables of a file as the judge compares them.
QHash<QString, ColonneDelFile> colonneDi(const QList<TabellaSchema> &tabelle)
{
    QHash<QString, ColonneDelFile> r;
    for (const TabellaSchema &ts : tabelle) {
        ColonneDelFile &c = r[ts.nome.toLower()];
        for (qsizetype i = 0; i < ts.colonne.size(); ++i) c.insert(ts.colonne.at(i).toLower(), ts.tipi.value(i));
    }
    return r;
}

// The tables of the schema last year's file must hold: those its copies read (the firms,
// the declarations with their places and activities, the code lists) and the sheets of a
// declaration the program has always had.
const QStringList &tabelleAnnoPrecedente()
{
    static const QStringList t{QStringLiteral("attivita"), QStringLiteral("codici"), QStringLiteral("comuni"),
                               QStringLiteral("config"),   QStringLiteral("ditte"),  QStringLiteral("sezanag"),
                               QStringLiteral("sezint"),   QStringLiteral("sezraee"), QStringLiteral("sezrif"),
                               QStringLiteral("sezvfu")};
    return t;
}

} // namespace

DbError GiudizioSchema::comeErrore(const QString &percorso) const
{
    if (!letto()) return errore;
    if (mancano.isEmpty()) return DbError();
    return erroreStrutturaMancante(percorso, elencoMancanti(mancano));
}

GiudizioSchema giudicaSchema(Connection &cn, Archivio archivio)
{
    GiudizioSchema g;
    // A structure that could not be read (in use, damaged) is no structure short of tables.
    const QList<TabellaSchema> presenti = tabelleDi(cn, &g.errore);
    g.esecuzioni = 1 + int(presenti.size());
    if (g.errore.isError()) return g;
    const QHash<QString, ColonneDelFile> suoi = colonneDi(presenti);
    QList<TabellaSchema> richieste;
    for (const TabellaSchema &ts : tabelleSchema())
        if (archivio == Archivio::Corrente || tabelleAnnoPrecedente().contains(ts.nome.toLower())) richieste << ts;
    g.mancano = mancanoDi(suoi, richieste, archivio == Archivio::Corrente);
    g.estraneo = !richieste.isEmpty() && std::all_of(richieste.cbegin(), richieste.cend(), [&](const TabellaSchema &t) {
        return !suoi.contains(t.nome.toLower());
    });
    return g;
}

GiudizioSchema giudicaTabelle(Connection &cn, const QStringList &tabelle)
{
    // Each table read alone (a window's few tables: two statements each, never the whole
    // file's).
    GiudizioSchema g;
    QStringList giudicate;
    for (const QString &t : tabelle) {
        if (giudicate.contains(t, Qt::CaseInsensitive)) continue;
        giudicate << t;
        const GiudizioSchema una = giudicaTabella(cn, t);
        g.esecuzioni += una.esecuzioni;
        if (!una.letto()) {
            g.errore = una.errore;
            g.mancano.clear();
            return g;
        }
        g.mancano << una.mancano;
    }
    return g;
}

DbError erroreDelloSchema(Connection &cn) { return giudicaSchema(cn, Archivio::Corrente).comeErrore(cn.path()); }

DbError erroreDelleTabelle(Connection &cn, const QStringList &tabelle) { return giudicaTabelle(cn, tabelle).comeErrore(cn.path()); }

bool tabelleIntere(Connection &cn, const QStringList &tabelle, DbError *errore)
{
    const DbError e = erroreDelleTabelle(cn, tabelle);
    if (e.isError() && errore) *errore = e;
    return !e.isError();
}

QStringList colonneMancanti(const QString &tabella, const QStringList &presenti, const QStringList &tipi)
{
    ColonneDelFile suoi;
    for (qsizetype i = 0; i < presenti.size(); ++i)
        suoi.insert(presenti.at(i).toLower(), tipi.size() == presenti.size() ? std::optional<QString>(tipi.at(i)) : std::nullopt);
    for (const TabellaSchema &ts : tabelleSchema()) {
        if (ts.nome.compare(tabella, Qt::CaseInsensitive) != 0) continue;
        if (suoi.isEmpty()) return {QStringLiteral("la tabella %1").arg(ts.nome)};
        return mancanoDi({{ts.nome.toLower(), suoi}}, {ts}, true);
    }
    return {};
}

GiudizioSchema giudicaTabella(Connection &cn, const QString &tabella)
{
    GiudizioSchema g;
    g.esecuzioni = 2;
    Recordset info;
    if (!info.open(cn, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {Value(tabella)})) {
        g.errore = info.lastError();
        return g;
    }
    QStringList presenti, tipi;
    for (; !info.EOF_(); info.MoveNext()) {
        presenti << info.field(0).toString();
        tipi << info.field(1).toString();
    }
    g.mancano = colonneMancanti(tabella, presenti, tipi);
    return g;
}

DbError conLaTabella(Connection &cn, const QString &tabella, const DbError &e)
{
    if (!strutturaMancante(e)) return e;
    const GiudizioSchema g = giudicaTabella(cn, tabella);
    if (!g.letto() || g.mancano.isEmpty()) return e;
    DbError r = g.comeErrore(cn.path());
    r.sqlite = e.sqlite;
    return r;
}

QString elencoMancanti(const QStringList &mancano)
{
    if (mancano.isEmpty()) return QString();
    if (mancano.size() == 1) return QStringLiteral("manca ") + mancano.first();
    constexpr int elencati = 10;
    const QStringList primi = mancano.mid(0, elencati);
    QString elenco = QStringList(primi.mid(0, primi.size() - 1)).join(QStringLiteral(", "));
    elenco += mancano.size() > elencati ? QStringLiteral(", ") + primi.last() + QStringLiteral(" e altre %1").arg(mancano.size() - elencati)
                                        : QStringLiteral(" e ") + primi.last();
    return QStringLiteral("mancano ") + elenco;
}
