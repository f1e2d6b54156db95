/*
 * Opens files through a replaceable function, or else through the opener that finestre::parte()
 * provides.
 */
#include "shellOpen.h"
#include "finestre.h"
#include <QDir>
#include <QFileInfo>

namespace {
ApriFileHook &hook()
{
    static ApriFileHook h;
    return h;
}
}

bool apriFile(const QString &path)
{
    // Runs before the existence check, so the hook also receives missing paths.
    if (hook()) return hook()(path);
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    // Only a program with windows opens a file with another program (finestre.h).
    const finestre::Parte *f = finestre::parte();
    return f && f->apri(path);
}

void setApriFileHook(ApriFileHook h) { hook() = std::move(h); }

QString creatoNonAperto(const QString &cosa, const QString &path)
{
    // One arg() call fills both places, so a "%2" inside `cosa` stays literal.
    return QStringLiteral("Il file %1 è stato creato ma non è stato possibile aprirlo:\r%2")
        .arg(cosa, QDir::toNativeSeparators(path));
}
