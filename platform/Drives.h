#pragma once
// The drive list: the roots of the mounted file systems stand in for drives. There are no drive
// letters here, and a documented "\" in a path is "/".
#include <QStringList>
#include <functional>

namespace platform {

// The mounted roots, sorted, "/" always among them.
QStringList driveRoots();

// Replaces the mounts with a list of roots (tests); an empty function restores them.
void setDriveRoots(std::function<QStringList()> roots);

} // namespace platform
