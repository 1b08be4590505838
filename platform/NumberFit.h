#pragma once
// A number too wide for the room it is shown in is never cut into another number: it keeps
// its sign and leading digits and ends in "…", so that a cut value cannot be read as a whole
// one. The digits kept reach at least its first significant digit ("0…" would read as zero);
// where not even those fit, "…" stands alone. One in scientific form keeps its exponent: where
// those digits and the exponent do not fit together, "…" stands alone. Any other text is
// left as it is. Shared by the grids on screen and the printed tables, each measuring in its
// own units.
#include "platform/Values.h"

#include <QString>

namespace platform {

// The longest of the cuts `cut(least)` .. `cut(most)` (longer as n grows) that fits `room`,
// found by halving with the quick `estimate`, then measured to make sure; empty when none fits.
template <class Cut, class Measure, class Estimate>
QString longestFittingCut(qsizetype least, qsizetype most, double room, Cut cut, Measure measure,
                          Estimate estimate)
{
    if (least > most)
        return QString();
    qsizetype lo = least, hi = most;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (estimate(cut(mid)) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (qsizetype n = lo; n >= least; --n)
        if (QString kept = cut(n); measure(kept) <= room)
            return kept;
    return QString();
}

// `text` fitted into `room`: `measure(text)` is a text's exact width; `estimate(text)` a
// quicker one that grows with the text (the cut is looked for with it, then measured).
template <class Measure, class Estimate>
QString fitNumberText(const QString& text, double room, Measure measure, Estimate estimate)
{
    if (measure(text) <= room || !parseNumber(text))
        return text;
    const QString number = text.trimmed();
    if (measure(number) <= room)
        return number;
    const QChar ellipsis(0x2026);
    const qsizetype e = number.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? number : number.left(e);
    // The fewest characters kept: up to the first digit that is not 0 (a zero keeps its first).
    qsizetype least = 0;
    for (qsizetype i = 0; i < mantissa.size() && least == 0; ++i)
        if (mantissa[i] >= QLatin1Char('1') && mantissa[i] <= QLatin1Char('9'))
            least = i + 1;
    if (least == 0)
        least = (mantissa.startsWith(QLatin1Char('-')) || mantissa.startsWith(QLatin1Char('+')) ? 1 : 0) + 1;
    // The mantissa's first n characters (a "." they end in dropped), the "…" and the tail.
    auto longest = [&](const QString& tail) -> QString {
        auto cut = [&](qsizetype n) {
            QString head = mantissa.left(n);
            if (head.endsWith(QLatin1Char('.')))
                head.chop(1);
            return head + ellipsis + tail;
        };
        return longestFittingCut(least, mantissa.size() - (tail.isEmpty() ? 1 : 0), room, cut, measure, estimate);
    };
    // A mantissa never stands without its exponent: it would read as another number.
    if (QString kept = longest(e >= 0 ? number.mid(e) : QString()); !kept.isEmpty())
        return kept;
    return measure(QString(ellipsis)) <= room ? QString(ellipsis) : QString();
}

template <class Measure>
QString fitNumberText(const QString& text, double room, Measure measure)
{
    return fitNumberText(text, room, measure, measure);
}

} // namespace platform
