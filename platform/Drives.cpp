/*
 * Gathers root paths from the installed replacement, or from the mounted volumes when none is set,
 * and asks afresh at each call.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

namespace {
std::function<QStringList()>& replacement()
{
    static std::function<QStringList()> roots;
    return roots;
}
} // namespace

QStringList driveRoots()
{
    QStringList roots{QDir::rootPath()};
    const QStringList mounted = [] {
        if (replacement())
            return replacement()();
        QStringList paths;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            if (volume.isValid() && volume.isReady())
                paths.append(volume.rootPath());
        return paths;
    }();
    // The list starts with the root path, so a mount reported there, or one reported twice, adds
    // no second entry.
    for (const QString& root : mounted)
        if (!roots.contains(root))
            roots.append(root);
    roots.sort();
    return roots;
}

void setDriveRoots(std::function<QStringList()> roots)
{
    replacement() = std::move(roots);
}

} // namespace platform
