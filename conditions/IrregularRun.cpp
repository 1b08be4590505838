/*
 * Keeps a column's values one run from row 0: it finds where the run ends, judges what an editor's
 * text would do to it, and moves values up over a gap. irregularEntry changes nothing; the grid's
 * leave handler writes or empties the point and then calls closeIrregularGap, which has
 * closeIrregularGaps rewrite the column. The grid holds the state, so it matters whether a
 * question is asked before or after a write.
 */
#include "conditions/IrregularRun.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"

namespace conditions {

bool isEmptyPoint(const QString& text)
{
    return text.trimmed().isEmpty();
}

QStringList irregularRun(const QStringList& points)
{
    QStringList values;
    for (const QString& t : points)
        if (!isEmptyPoint(t))
            values << t;
    return values;
}

QStringList irregularRun(const platform::FlexGrid& grid, int col)
{
    QStringList values;
    for (int r = 0; r < grid.rows(); ++r) {
        QString t = grid.textMatrix(r, col);
        if (isEmptyPoint(t))
            break;
        values << std::move(t);
    }
    return values;
}

bool closeIrregularGaps(platform::FlexGrid& grid, int col)
{
    QStringList values;
    int last = -1; // the last row that holds a text, blanks too
    for (int r = 0; r < grid.rows(); ++r)
        if (QString t = grid.textMatrix(r, col); !t.isEmpty()) {
            if (!isEmptyPoint(t))
                values << std::move(t);
            last = r;
        }
    // With -3, empty, -5 the last text is in row 2 but two values were found: 3 against 2, so
    // there is a gap. An empty column compares 0 with 0.
    if (last + 1 == values.size())
        return false; // one run already, no blank point in it
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    for (int r = 0; r <= last; ++r) {
        const QString t = r < values.size() ? values[r] : QString();
        if (grid.textMatrix(r, col) != t)
            grid.setTextMatrix(r, col, t);
    }
    grid.setRedraw(redraw);
    return true;
}

bool continuesIrregularRun(const platform::FlexGrid& grid, int row, int col)
{
    return row <= 0 || !isEmptyPoint(grid.textMatrix(row - 1, col));
}

IrregularEntry irregularEntry(const platform::FlexGrid& grid, int row, int col, const QString& text)
{
    if (isEmptyPoint(text))
        return row >= 1 ? IrregularEntry::Emptied : IrregularEntry::Kept;
    if (!continuesIrregularRun(grid, row, col))
        return IrregularEntry::AfterAGap;
    // Rows count from 0, so row 998 is point 999. A text there that is no number goes on to Value,
    // where the caller drops it.
    if (row >= MaxIrrValues && platform::parseNumber(text))
        return IrregularEntry::BeyondLimit;
    return IrregularEntry::Value;
}

bool closesIrregularGap(const platform::FlexGrid& grid, int row, int col, const QString& text)
{
    // To be asked before the point is written: it needs the old value still in the grid.
    return irregularEntry(grid, row, col, text) == IrregularEntry::Emptied && !isEmptyPoint(grid.textMatrix(row, col));
}

void closeIrregularGap(platform::FlexGrid& grid, int row, int col)
{
    if (closeIrregularGaps(grid, col))
        grid.cellsMovedUp(col, row);
}

QString irregularLimitMessage(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: an irregular variation holds at most %2 points, so %3 was not kept.")
        .arg(field)
        .arg(MaxIrrValues)
        .arg(typed);
}

QString irregularPasteMessage()
{
    return QStringLiteral("An irregular variation holds at most %1 points: the pasted values would fill point %2, "
                          "so nothing was pasted.")
        .arg(MaxIrrValues)
        .arg(MaxIrrValues + 1);
}

} // namespace conditions
