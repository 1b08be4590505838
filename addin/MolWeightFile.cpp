/*
 * Finds the path of the side file, turns mol weights into quoted records and reads such records
 * back. molWeightRecords only builds lines and leaves writing them to its caller, while
 * readMolWeights opens the file itself. An empty path means no file, and readMolWeights answers it
 * with nothing.
 */
#include "addin/MolWeightFile.h"

#include "addin/TextFile.h"

#include <QFileInfo>

namespace addin {

namespace {

const QString Extension = QStringLiteral(".dtr");

bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Comma-delimited items of a text, at most `count`.
QStringList inputItems(const QString& text, int count)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // A comma and a line end separate alike, so "1,2" followed by a line "3" gives three items. An
    // empty line gives an empty item, which keeps later records on their rows.
    while (items.size() < count && pos < n) {
        while (pos < n && (text[pos] == QLatin1Char(' ') || text[pos] == QLatin1Char('\t')))
            ++pos;
        QString item;
        if (pos < n && text[pos] == QLatin1Char('"')) {
            const qsizetype start = ++pos;
            // A line end also closes a quoted item, so a missing closing quote cannot swallow the
            // records after it.
            while (pos < n && text[pos] != QLatin1Char('"') && !isLineEnd(text[pos]))
                ++pos;
            item = text.mid(start, pos - start);
            // whatever stands between the closing quote and the delimiter is dropped
            while (pos < n && text[pos] != QLatin1Char(',') && !isLineEnd(text[pos]))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos] != QLatin1Char(',') && !isLineEnd(text[pos]))
                ++pos;
            item = text.mid(start, pos - start).trimmed();
        }
        items << item;
        if (pos < n && text[pos] == QLatin1Char(','))
            ++pos;
        else if (pos < n && text[pos] == QLatin1Char('\r'))
            pos += (pos + 1 < n && text[pos + 1] == QLatin1Char('\n')) ? 2 : 1;
        else if (pos < n)
            ++pos;
    }
    return items;
}

} // namespace

QString molWeightReadPath(const QString& openFolder, const QString& saveFolder, const QString& saveFileName)
{
    if (saveFileName.isEmpty())
        return {};
    // Folder and name are joined without a separator, so the folder text must bring its own.
    const QString saved = saveFolder + saveFileName + Extension;
    if (!saveFolder.isEmpty() && QFileInfo::exists(saved))
        return saved;
    // Existence is not checked here; a missing file shows up as a failed read.
    return openFolder.isEmpty() ? QString() : openFolder + saveFileName + Extension;
}

QString molWeightWritePath(const QString& saveFolder, const QString& saveFileName)
{
    if (saveFileName.isEmpty() || saveFolder.isEmpty())
        return {};
    return saveFolder + saveFileName + Extension;
}

FileLines molWeightRecords(const QStringList& molWeights)
{
    FileLines out;
    for (int r = 0; r < molWeights.size(); ++r) {
        const QString& text = molWeights[r];
        // ";" is harmless inside a quoted record
        const QString fault = fieldFault(text, false);
        if (!fault.isEmpty()) {
            out.error = QStringLiteral("The mol weights are not saved: the mol weight of row %1 %2.").arg(r + 1).arg(fault);
            // One refused row drops the records already built, so no partial list comes back with
            // the error.
            out.lines.clear();
            return out;
        }
        out.lines << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return out;
}

std::optional<QStringList> readMolWeights(const QString& path, int count)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto lines = readTextLines(path);
    if (!lines)
        return std::nullopt;
    QStringList items = inputItems(lines->join(QLatin1Char('\n')), count);
    // With count 3 and two records in the file, one empty text is added, so the result holds
    // exactly three.
    while (items.size() < count)
        items << QString();
    return items;
}

} // namespace addin
