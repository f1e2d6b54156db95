#include "fixture.h"
#include "dbbuild.h"
#include <QDir>
#include <QtTest>

namespace fixture {

QString sourceDir()
{
    const QByteArray s = qgetenv("QUB_SOURCE_DIR");
    return s.isEmpty() ? QStringLiteral(QUB_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(s);
}

QString schemaFile() { return sourceDir() + QStringLiteral("/data/schema.sql"); }

QString makeDb(const QString &dir, const QString &fileName)
{
    const QString path = QDir(dir).filePath(fileName);
    QString err;
    if (!buildDatabase(schemaFile(), sourceDir() + QStringLiteral("/tests/common/fixture"), path, &err))
        qFatal("fixture database: %s", qPrintable(err));
    return path;
}

QString shippedDb()
{
    const QByteArray b = qgetenv("QUB_BINARY_DIR");
    return QString::fromLocal8Bit(b) + QStringLiteral("/bin/Qub2026.db");
}

} // namespace fixture
