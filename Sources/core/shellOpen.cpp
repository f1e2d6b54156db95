#include "shellOpen.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
ApriFileHook &hook()
{
    static ApriFileHook h;
    return h;
}
}

bool apriFile(const QString &path)
{
    if (hook()) return hook()(path);
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void setApriFileHook(ApriFileHook h) { hook() = std::move(h); }

QString creatoNonAperto(const QString &cosa, const QString &path)
{
    return QStringLiteral("Il file %1 è stato creato ma non è stato possibile aprirlo:\r%2")
        .arg(cosa, QDir::toNativeSeparators(path));
}
