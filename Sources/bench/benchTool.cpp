/*
 * Checks the benchmark's command line and then takes one of two ways. With --passo it runs a
 * single baseline on a database that must already exist; without it, it fills the options and
 * starts the whole benchmark, for which the database must not exist yet. Bad arguments end the
 * call before any benchmark work starts.
 */
#include "benchTool.h"
#include "benchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

int benchTool(tool::Invocation &inv)
{
    const QString db = inv.dbPath;
    if (db.isEmpty()) return inv.usageError(QStringLiteral("manca --db FILE"));
    if (!inv.has(QStringLiteral("n"))) return inv.usageError(QStringLiteral("manca --n N"));
    const qint64 n = inv.integer(QStringLiteral("n"));
    // The value is bounded while still 64 bits wide, so int(n) below cannot change it.
    if (n < 1 || n > 10000000) return inv.usageError(QStringLiteral("--n deve essere tra 1 e 10000000"));

    if (inv.has(QStringLiteral("passo"))) {
        const QString passo = inv.value(QStringLiteral("passo"));
        if (passo != QLatin1String("inserimento") && passo != QLatin1String("scansione") && passo != QLatin1String("scansione-scrittura"))
            return inv.usageError(QStringLiteral("--passo sconosciuto: ") + passo);
        if (!QFileInfo::exists(db)) return inv.usageError(QStringLiteral("il database non esiste: ") + db);
        // Takes the default seed, which the options below also keep, so a baseline and a full run
        // draw from the same one.
        return bench::passoBase(passo, db, int(n), bench::OpzioniBench().seme, inv.value(QStringLiteral("out")), inv.err);
    }

    if (QFileInfo::exists(db)) {
        inv.err << "qubtool: il file " << db << " esiste già: la stagione va costruita in un file nuovo" << Qt::endl;
        return tool::Usage;
    }
    if (!QFileInfo(QFileInfo(db).absolutePath()).isDir()) return inv.usageError(QStringLiteral("cartella inesistente per ") + db);
    bench::OpzioniBench o;
    o.db = db;
    o.n = int(n);
    o.json = inv.value(QStringLiteral("json"));
    const QString bin = QCoreApplication::applicationDirPath();
    o.qubtool = QCoreApplication::applicationFilePath();
    o.qub2026 = QDir(bin).filePath(QStringLiteral("qub2026avvio"));
    o.archivioVuoto = QDir(bin).filePath(QStringLiteral("Qub2026.db"));
    if (!QFileInfo::exists(o.archivioVuoto)) {
        inv.err << "qubtool: manca il database vuoto dell'anno accanto a qubtool: " << o.archivioVuoto << Qt::endl;
        return tool::Usage;
    }
    return bench::eseguiBench(o, inv.out, inv.err);
}
