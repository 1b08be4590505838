#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class WriteFailure { None, ReadOnlyFolder, ReadOnlyFile, NotOpened, Failed };

// Writes the whole file or nothing: the bytes go to a temporary file beside the target, which
// replaces it only when complete, so a failure at any point leaves the old file as it was.
// A folder or file marked read-only by its mode bits is refused whoever runs the program.
// On NotOpened and Failed, cause (when given) receives the system's reason.
WriteFailure writeWholeFile(const QString& path, const QByteArray& bytes, QString* cause = nullptr);

} // namespace platform
