#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

bool writable(const QFileInfo& info)
{
    return (info.permissions() & QFileDevice::WriteOwner) && info.isWritable();
}

// Why a folder that is not there cannot take the file: the first part of its path that
// exists is a regular file, or the folder is missing.
WriteFailure missingFolder(const QString& folder, QString* cause)
{
    QString part = folder;
    while (!QFileInfo::exists(part)) {
        const QString up = QFileInfo(part).path();
        if (up == part)
            break;
        part = up;
    }
    const QFileInfo existing(part);
    if (existing.exists() && !existing.isDir()) {
        *cause = part;
        return WriteFailure::PathThroughFile;
    }
    *cause = folder;
    return WriteFailure::FolderMissing;
}

SystemWrite& systemWriteInUse()
{
    static SystemWrite write;
    return write;
}

// Writes every byte to the open file fd; 0, or the system's error number of the write that
// failed. A full disk shows as a short write followed by ENOSPC: Qt's own writer reports the
// short write with no reason at all, so the bytes go to the file here.
int writeAll(int fd, const QByteArray& bytes)
{
    const SystemWrite& replaced = systemWriteInUse();
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = replaced ? replaced(fd, data, left) : qint64(::write(fd, data, size_t(left)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO; // nothing taken and no reason given
        data += n;
        left -= n;
    }
    return 0;
}

// The file that writing to path replaces: a symbolic link is followed to the file it points
// to (through a chain of links), which is written while the link stays. A chain that never
// ends is the path itself.
QString fileWritten(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

void setSystemWrite(SystemWrite write)
{
    systemWriteInUse() = std::move(write);
}

WriteFailure checkWholeFile(const QString& chosenPath, QString* cause)
{
    QString ignored;
    if (!cause)
        cause = &ignored;
    // The folder and file judged are those written, wherever a link points.
    const QString path = fileWritten(chosenPath);
    const QFileInfo file(path);
    const QString folderPath = file.absolutePath();
    const QFileInfo folder(folderPath);
    if (!folder.isDir())
        return missingFolder(folderPath, cause);
    if (!writable(folder)) {
        *cause = folderPath;
        return WriteFailure::ReadOnlyFolder;
    }
    if (file.isDir()) {
        *cause = chosenPath;
        return WriteFailure::IsFolder;
    }
    if (file.exists() && !writable(file)) {
        *cause = chosenPath;
        return WriteFailure::ReadOnlyFile;
    }
    return WriteFailure::None;
}

WriteFailure writeWholeFile(const QString& chosenPath, const QByteArray& bytes, QString* cause)
{
    QString ignored;
    if (!cause)
        cause = &ignored;
    if (const WriteFailure failure = checkWholeFile(chosenPath, cause); failure != WriteFailure::None)
        return failure;
    QSaveFile out(fileWritten(chosenPath));
    if (!out.open(QIODevice::WriteOnly)) {
        *cause = out.errorString();
        return WriteFailure::Failed;
    }
    if (const int error = writeAll(out.handle(), bytes)) {
        out.cancelWriting();
        *cause = qt_error_string(error);
        return error == ENOSPC ? WriteFailure::DiskFull : WriteFailure::Failed;
    }
    if (!out.commit()) {
        // Everything was written; only putting it in the old file's place failed.
        const bool inUse = out.error() == QFileDevice::RenameError;
        *cause = inUse ? chosenPath : out.errorString();
        return inUse ? WriteFailure::InUse : WriteFailure::Failed;
    }
    return WriteFailure::None;
}

QString writeFailureMessage(const QString& path, WriteFailure failure, const QString& cause)
{
    const QString notWritten = QStringLiteral("%1 could not be written: ").arg(path);
    switch (failure) {
    case WriteFailure::None:
        return {};
    case WriteFailure::FolderMissing:
        return notWritten + QStringLiteral("the folder %1 does not exist.").arg(cause);
    case WriteFailure::PathThroughFile:
        return notWritten + QStringLiteral("%1 is a file, not a folder.").arg(cause);
    case WriteFailure::ReadOnlyFolder:
        return QStringLiteral("Cannot save to the folder. The folder is marked as 'Read only'");
    case WriteFailure::IsFolder:
        return notWritten + QStringLiteral("a folder of that name is in the way.");
    case WriteFailure::ReadOnlyFile:
        return notWritten + QStringLiteral("the file is marked as 'Read only'.");
    case WriteFailure::InUse:
        return QStringLiteral("The file is used by another program");
    case WriteFailure::DiskFull:
        return notWritten + QStringLiteral("there is not enough space on the disk.");
    case WriteFailure::Failed:
        return notWritten + cause + QLatin1Char('.');
    }
    return {};
}

QString writeWholeFileMessage(const QString& path, const QByteArray& bytes)
{
    QString cause;
    const WriteFailure failure = writeWholeFile(path, bytes, &cause);
    return writeFailureMessage(path, failure, cause);
}

ChosenPath splitChosenPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return {path.left(slash + 1), dot < 0 ? name : name.left(dot)};
}

} // namespace platform
