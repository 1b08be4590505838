#pragma once
// The drive list: the roots of the mounted file systems stand in for drives.
#include <QStringList>
#include <functional>

namespace platform {

// The mounted roots, sorted, "/" always among them.
QStringList driveRoots();

// Replaces the mounts with a list of roots (tests); an empty function restores them.
void setDriveRoots(std::function<QStringList()> roots);

} // namespace platform
