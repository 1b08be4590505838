#include "addin/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>

namespace addin {

namespace {

// Code points of bytes 0x80-0x9F. The five bytes Windows-1252 leaves undefined map to the
// control characters of the same number, as Windows itself reads them, so nothing read is lost.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == u)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const auto b = byteOf(c);
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}

std::optional<QChar> firstCharacterOutsideWindows1252(const QString& text)
{
    for (const QChar c : text)
        if (!byteOf(c))
            return c;
    return std::nullopt;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.append(u >= 0x80 && u < 0xA0 ? QChar(HighControls[u - 0x80]) : QChar(u));
    }
    return text;
}

QString writeTextFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines.size(); ++i) {
        const auto encoded = toWindows1252(lines[i]);
        if (!encoded)
            return QStringLiteral("%1 cannot be written: line %2 holds a character that Windows-1252 lacks.")
                .arg(path)
                .arg(i + 1);
        bytes += *encoded;
        bytes += "\r\n";
    }
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened && file.write(bytes) == bytes.size() && file.commit())
        return {};
    // A folder that takes no new file is the read-only case the program has its own words for;
    // a missing folder or a locked target is named with its cause.
    const QFileInfo target(path);
    const bool lockedTarget = target.exists() && !target.isWritable();
    if (!opened && !lockedTarget && QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("Cannot save to the folder. The folder is marked as 'Read only'");
    return QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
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
    QStringList lines = fromWindows1252(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty line after it
    return lines;
}

} // namespace addin
