#pragma once
// An irregular column holds at most 998 values: its 999-row grid must end in an empty cell.
// The editors and the paste of both irregular grids refuse the last row with one message.
#include <QString>

namespace conditions {

inline constexpr int kMaxIrregularValues = 998;

// field: "Point 999 of Cu2+"; typed: the value that was not kept.
inline QString irregularLimitMessage(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: an irregular variation holds at most %2 points, so %3 was not kept.")
        .arg(field)
        .arg(kMaxIrregularValues)
        .arg(typed);
}

// Shown for a paste that would reach the last row.
inline QString irregularPasteMessage()
{
    return QStringLiteral("An irregular variation holds at most %1 points: the pasted values would fill point %2, "
                          "so nothing was pasted.")
        .arg(kMaxIrregularValues)
        .arg(kMaxIrregularValues + 1);
}

} // namespace conditions
