#pragma once
// Text files as the program writes them: Windows-1252, CR LF after every line, written whole
// or not at all. Readers accept CR LF and LF.
#include <QString>
#include <QStringList>

#include <optional>

namespace addin {

// Writes the lines, each ended by CR LF, through a temporary file that replaces the target only
// when complete. Returns the message to show on failure (the old file is then untouched), or an
// empty text.
QString writeTextFile(const QString& path, const QStringList& lines);

// The lines of a text file (CR LF or LF; a last line without an end counts); nothing when the
// file cannot be read.
std::optional<QStringList> readTextLines(const QString& path);

} // namespace addin
