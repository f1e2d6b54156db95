#include "fixture.h"
#include "dbbuild.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace fixture {

QString schemaFile() { return sourceDir() + QStringLiteral("/data/schema.sql"); }

QString makeDb(const QString &dir, const QString &fileName)
{
    // Built once per test process, then copied: each test gets a fresh file.
    static QTemporaryDir templateDir;
    static QString templatePath;
    if (templatePath.isEmpty()) {
        const QString t = templateDir.filePath(QStringLiteral("fixture.db"));
        QString err;
        if (!buildDatabase(schemaFile(), sourceDir() + QStringLiteral("/tests/common/fixture"), t, &err))
            qFatal("fixture database: %s", qPrintable(err));
        templatePath = t;
    }
    const QString path = QDir(dir).filePath(fileName);
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        qFatal("fixture database: cannot copy to %s", qPrintable(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

} // namespace fixture
