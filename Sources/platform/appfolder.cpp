/*
 * Decides which folder the program works in. An override wins over development mode, which wins
 * over the executable's folder; the per-user data folder is the last resort. The choice is made
 * anew on each call.
 */
#include "appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString &overrideFolder()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static QString f;
    return f;
}

// Writable in fact, not only by its permission bits: try to create a file.
bool canWriteIn(const QString &dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".qub_write_test_XXXXXX")));
    // QTemporaryFile removes the file again when probe goes out of scope.
    return probe.open();
}
}

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

void setProgramFolderOverride(const QString &folder)
{
    overrideFolder() = withTrailingSlash(folder);
}

QString programFolder(bool developmentMode, int year)
{
    if (!overrideFolder().isEmpty()) return overrideFolder();
    if (developmentMode) {
        const QString dev = QDir::home().filePath(QStringLiteral("Qub%1").arg(year));
        QDir().mkpath(dev);
        return withTrailingSlash(QDir::cleanPath(dev));
    }
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QString();
    // Without an application object the path is empty, the probe fails and the data folder is
    // used.
    if (canWriteIn(exe)) return withTrailingSlash(QDir::cleanPath(exe));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return withTrailingSlash(QDir::cleanPath(data));
}
