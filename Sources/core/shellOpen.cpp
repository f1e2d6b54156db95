#include "shellOpen.h"
#include <QDesktopServices>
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
