/*
 * Prepares database files for tests and puts them into awkward states: a hot journal, a damaged
 * table, a file in use, a path without write permission. Databases come from an image built once
 * and held in memory, which makeDb writes out through scrivi. The in-use helpers install an answer
 * hook that recognises its box with boxInUso. SenzaScrittura changes permissions for as long as it
 * lives.
 */
#include "fixture.h"
#include "dbbuild.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "msgservice.h"
#include "sqldb.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace fixture {

QString schemaFile() { return sourceDir() + QStringLiteral("/data/schema.sql"); }

bool copia(const QString &da, const QString &a)
{
    QFile in(da);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray dati = in.readAll();
    // readAll cannot report a failure by itself, so the error is checked before a partial copy is
    // written.
    return in.error() == QFileDevice::NoError && scrivi(a, dati);
}

bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile::remove(percorso);
    QFile out(percorso);
    // A short write counts as failure, and flush brings out errors still held back by Qt's buffer.
    return out.open(QIODevice::WriteOnly) && out.write(dati) == dati.size() && out.flush();
}

QString makeDb(const QString &dir, const QString &fileName)
{
    // Built once per test process and kept in memory, then written: each test gets a
    // fresh file.
    static QByteArray modello;
    if (modello.isEmpty()) {
        QTemporaryDir templateDir;
        const QString t = templateDir.filePath(QStringLiteral("fixture.db"));
        QString err;
        if (!buildDatabase(schemaFile(), sourceDir() + QStringLiteral("/tests/common/fixture"), t, &err))
            qFatal("fixture database: %s", qPrintable(err));
        QFile f(t);
        if (!f.open(QIODevice::ReadOnly) || (modello = f.readAll()).isEmpty()) qFatal("fixture database: cannot read %s", qPrintable(t));
    }
    const QString path = QDir(dir).filePath(fileName);
    if (!scrivi(path, modello)) qFatal("fixture database: cannot write %s", qPrintable(path));
    // Set explicitly, so the mode does not depend on the umask of the test process.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

bool giornaleCaldo(const QString &db, const QString &copia)
{
    Connection cn;
    if (!cn.open(db, false)) return false;
    // A small page cache that spills (the program's connections keep changed pages in
    // memory until the COMMIT): the changes reach the file before the end.
    if (!cn.exec(QStringLiteral("PRAGMA cache_size = 5")) || !cn.exec(QStringLiteral("PRAGMA cache_spill = 5")) || !cn.begin())
        return false;
    if (!cn.exec(QStringLiteral("UPDATE SezAnag SET ragSoc = 'NON CONFERMATA'"))) return false;
    // Each row has its own 16-character code, "NC" and 14 digits (7 gives NC00000000000007), and
    // 106 characters of text in all, so 3000 rows far outgrow five pages of 4096 bytes.
    for (int i = 0; i < 3000; ++i)
        if (!cn.exec(QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, via) VALUES (?, ?, ?)"),
                     {Value(QStringLiteral("NC%1").arg(i, 14, 10, QLatin1Char('0'))), Value(QString(60, QLatin1Char('N'))),
                      Value(QString(30, QLatin1Char('V')))}))
            return false;
    // QFile::copy does not overwrite, so leftovers of an earlier run would make it fail.
    QFile::remove(copia);
    QFile::remove(copia + QStringLiteral("-journal"));
    // Both copies must be taken before the rollback, which undoes the changes and ends the
    // journal.
    const bool copiato = QFile::copy(db, copia) && QFile::copy(db + QStringLiteral("-journal"), copia + QStringLiteral("-journal"));
    cn.rollback();
    QFile j(copia + QStringLiteral("-journal"));
    // These bytes open the header of a SQLite rollback journal; an empty or different start is
    // reported as failure.
    return copiato && j.open(QIODevice::ReadOnly) && j.read(4) == QByteArray::fromHex("d9d505f9");
}

bool danneggiaTabella(const QString &db, const QString &tabella)
{
    qint64 pagina = 0, dimensione = 0;
    {
        // The inner block closes this connection before the file is written directly.
        Connection cn;
        if (!cn.open(db, true)) return false;
        pagina = cn.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"), {Value(tabella)}).toLong();
        dimensione = cn.scalar(QStringLiteral("PRAGMA page_size")).toLong();
    }
    // Page 1 holds the file header and the schema, so overwriting it would damage the whole
    // database and not one table.
    if (pagina < 2 || dimensione <= 0) return false;
    QFile f(db);
    // Pages count from 1: page 5 of 4096 bytes starts at offset 16384.
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * dimensione)) return false;
    return f.write(QByteArray(int(dimensione), '\xA5')) == dimensione;
}

bool boxInUso(const MsgRecord &b, const QString &percorso)
{
    return b.title == titoloFileInUso() && b.icon == vbCritical && b.buttons == vbRetryCancel
           && b.defaultButton == vbDefaultButton2 && b.text == fileSicuri::messaggioFileInUso(percorso);
}

void rispondiInUso(const QString &percorso, int risposta, const std::function<void()> &libera, int &quante,
                   QStringList &estranei)
{
    // `quante` and `estranei` are captured by reference and must outlive the hook; the rest,
    // `libera` included, is copied.
    MsgService::setAnswerHook([=, &quante, &estranei](const MsgRecord &b) {
        if (!boxInUso(b, percorso)) {
            estranei << b.title + QStringLiteral(": ") + b.text;
            return 0;
        }
        // Cancelling from the second box on keeps a repeated "Riprova" from looping forever.
        if (++quante > 1) return int(vbCancel);
        if (risposta == vbRetry) libera();
        return risposta;
    });
}

void righeRisposteInUso()
{
    QTest::addColumn<int>("risposta");
    QTest::newRow("Riprova") << int(vbRetry);
    QTest::newRow("Annulla") << int(vbCancel);
}

// `prima_` is read in the initialiser list, before the body changes the permissions.
SenzaScrittura::SenzaScrittura(const QString &percorso) : percorso_(percorso), prima_(QFile(percorso).permissions())
{
    auto p = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // A folder needs its execute bits to be searched, so they stay.
    if (QFileInfo(percorso).isDir()) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    fatto_ = QFile(percorso).setPermissions(p);
}

void SenzaScrittura::rimetti()
{
    // Clearing `fatto_` makes a second call harmless, as when the destructor follows an explicit
    // rimetti.
    if (fatto_) QFile(percorso_).setPermissions(prima_);
    fatto_ = false;
}

} // namespace fixture
