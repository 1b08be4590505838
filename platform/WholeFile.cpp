#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace platform {

WriteFailure writeWholeFile(const QString& path, const QByteArray& bytes, QString* cause)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (folder.exists() && !(folder.permissions() & QFileDevice::WriteOwner))
        return WriteFailure::ReadOnlyFolder;
    if (file.exists() && !file.isDir() && !(file.permissions() & QFileDevice::WriteOwner))
        return WriteFailure::ReadOnlyFile;
    if (file.isDir()) {
        if (cause)
            *cause = QStringLiteral("it is a folder");
        return WriteFailure::NotOpened;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        if (cause)
            *cause = out.errorString();
        return WriteFailure::NotOpened;
    }
    if (out.write(bytes) != bytes.size()) {
        if (cause)
            *cause = out.errorString();
        out.cancelWriting();
        return WriteFailure::Failed;
    }
    if (!out.commit()) {
        if (cause)
            *cause = out.errorString();
        return WriteFailure::Failed;
    }
    return WriteFailure::None;
}

} // namespace platform
