#pragma once
// Text files as the program writes them: Windows-1252, CR LF after every line, written whole
// or not at all. Readers accept CR LF and LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace addin {

// The Windows-1252 bytes of a text; nothing when a character has no byte there.
std::optional<QByteArray> toWindows1252(const QString& text);
// The first character of a text that Windows-1252 lacks, if any.
std::optional<QChar> firstCharacterOutsideWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

// Writes the lines, each ended by CR LF, through a temporary file that replaces the target only
// when complete. Returns the message to show on failure (the old file is then untouched), or an
// empty text.
QString writeTextFile(const QString& path, const QStringList& lines);

// The lines of a text file (CR LF or LF; a last line without an end counts); nothing when the
// file cannot be read.
std::optional<QStringList> readTextLines(const QString& path);

} // namespace addin
