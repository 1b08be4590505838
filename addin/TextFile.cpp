/*
 * Converts between lines of text and Windows-1252 bytes. Writing builds the whole content in
 * memory before handing it on, and reading takes the whole file before splitting it.
 */
#include "addin/TextFile.h"

#include "platform/WholeFile.h"
#include "platform/Windows1252.h"

#include <QFile>

namespace addin {

QString writeTextFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines.size(); ++i) {
        // A refusal here returns before anything reaches the disk.
        if (!platform::fitsWindows1252(lines[i]))
            return QStringLiteral("%1 cannot be written: line %2 holds a character that Windows-1252 lacks.")
                .arg(path)
                .arg(i + 1);
        platform::appendWindows1252(bytes, lines[i]);
        bytes += "\r\n";
    }
    return platform::writeWholeFileMessage(path, bytes);
}

std::optional<QStringList> readTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    bytes.replace("\r\n", "\n");
    // "a" and "b", each with its line end, split into a, b and an empty text; an empty file splits
    // into one empty text.
    QStringList lines = platform::fromWindows1252(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty line after it
    return lines;
}

} // namespace addin
