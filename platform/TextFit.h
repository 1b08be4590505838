#pragma once
// A cell's text fitted to the room it is shown in. A number follows the number rule
// (platform/NumberFit.h); any other text (a name, a heading, a usage) keeps as much of its
// start as fits and ends in "…" where it is cut, so that a cut name cannot be read as another
// ("CO3-2" never shows as "CO3"). Shared by the grids on screen and the printed tables, each
// measuring in its own units.
#include "platform/NumberFit.h"
#include "platform/Values.h"

#include <QString>
#include <optional>

namespace platform {

// `text` with its end replaced by "…" so that it fits `room`: the longest start (blanks it
// ends in dropped) that fits with the "…", else "…" alone, so that a cut text never shows as
// an empty cell.
template <class Measure, class Estimate>
QString elideText(const QString& text, double room, Measure measure, Estimate estimate)
{
    if (measure(text) <= room)
        return text;
    const QChar ellipsis(0x2026);
    auto cut = [&](qsizetype n) {
        QString head = text.left(n);
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
        while (!head.isEmpty() && head.back().isSpace())
            head.chop(1);
        return head + ellipsis;
    };
    if (QString kept = longestFittingCut(1, text.size() - 1, room, cut, measure, estimate); !kept.isEmpty())
        return kept;
    return QString(ellipsis);
}

template <class Measure, class Estimate>
QString fitCellText(const QString& text, double room, Measure measure, Estimate estimate)
{
    if (measure(text) <= room)
        return text;
    if (parseNumber(text))
        return fitNumberText(text, room, measure, estimate);
    return elideText(text, room, measure, estimate);
}

template <class Measure>
QString fitCellText(const QString& text, double room, Measure measure)
{
    return fitCellText(text, room, measure, measure);
}

// A text the program cut before it was shown, ending in the "…" of that cut (a component's
// name cut to the three letters its coefficient column is headed with): the text where it fits
// `room`, else its start without the "…", which must show whole; nothing where not even the
// start fits.
template <class Measure>
std::optional<QString> fitCutStart(const QString& text, double room, Measure measure)
{
    if (measure(text) <= room)
        return text;
    if (text.endsWith(QChar(0x2026)) && measure(text.chopped(1)) <= room)
        return text.chopped(1);
    return std::nullopt;
}

} // namespace platform
