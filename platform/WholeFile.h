#pragma once
// Files the program writes, written whole or not at all, and the names the file dialogs give.
#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Why a file was not written. Each cause is told apart, so that a message can name it.
enum class WriteFailure {
    None,
    FolderMissing,   // the folder does not exist
    PathThroughFile, // a part of the folder's path is a regular file
    ReadOnlyFolder,  // the folder is marked read-only (or not writable for this user)
    IsFolder,        // a folder stands where the file should go
    ReadOnlyFile,    // the file is marked read-only
    InUse,           // the file could not be replaced: another program holds it
    DiskFull,        // the disk has no room for the whole file
    Failed,          // anything else: the system's reason
};

// Writes the whole file or nothing: the bytes go to a temporary file beside the target, which
// replaces it only when complete, so a failure at any point leaves the old file as it was.
// A symbolic link is followed: the file it points to is written, in that file's folder and by
// that folder's rules, and the link stays as it was.
// A folder or file marked read-only by its mode bits is refused whoever runs the program.
// cause (when given) receives what the message names: the missing folder, the file in the
// way, the target, or the system's reason.
WriteFailure writeWholeFile(const QString& path, const QByteArray& bytes, QString* cause = nullptr);

// What writeWholeFile finds before it writes: why the file could not be written at all (a
// missing folder, a read-only folder or file, a folder in its place), else None. For work that
// would be lost on a file that cannot be written anyway.
WriteFailure checkWholeFile(const QString& path, QString* cause = nullptr);

// The message that tells the user why the file at path was not written: the program's own
// texts for a read-only folder and a file in use, else the file and the cause.
QString writeFailureMessage(const QString& path, WriteFailure failure, const QString& cause);

// writeWholeFile, with its failure as the message to show (empty when the file was written).
QString writeWholeFileMessage(const QString& path, const QByteArray& bytes);

// The bytes go out through the system's write rather than Qt's file writer, which keeps no
// reason for a write cut short (a full disk, a quota).
// The system's write of bytes to an open file, as POSIX write: the count written, or -1 with
// errno set. Tests put one in its place that fails as a disk does when it fills up; an empty
// one is the system's own.
using SystemWrite = std::function<qint64(int fd, const char* data, qint64 size)>;
void setSystemWrite(SystemWrite write);

// A path chosen in a file dialog as the program keeps it: the folder with its trailing "/"
// and the file name up to its last "." (the whole name when it has none).
struct ChosenPath {
    QString folder;
    QString baseName;
};
ChosenPath splitChosenPath(const QString& path);

} // namespace platform
