#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

WriteFailure writeWholeFile(const QString& path, const QByteArray& bytes, QString* cause)
{
    QString ignored;
    if (!cause)
        cause = &ignored;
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
        *cause = path;
        return WriteFailure::IsFolder;
    }
    if (file.exists() && !writable(file)) {
        *cause = path;
        return WriteFailure::ReadOnlyFile;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *cause = out.errorString();
        return WriteFailure::Failed;
    }
    if (out.write(bytes) != bytes.size()) {
        *cause = out.errorString();
        out.cancelWriting();
        return WriteFailure::Failed;
    }
    if (!out.commit()) {
        // Everything was written; only putting it in the old file's place failed.
        const bool inUse = out.error() == QFileDevice::RenameError;
        *cause = inUse ? path : out.errorString();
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
