#include "conditions/IrregularRun.h"

#include "platform/FlexGrid.h"

#include <QStringList>

namespace conditions {

void closeIrregularGaps(platform::FlexGrid& grid, int col)
{
    QStringList values;
    int last = -1; // the last row that holds a value
    for (int r = 0; r < grid.rows(); ++r)
        if (QString t = grid.textMatrix(r, col); !t.isEmpty()) {
            values << std::move(t);
            last = r;
        }
    if (last + 1 == values.size())
        return; // one run already
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    for (int r = 0; r <= last; ++r) {
        const QString t = r < values.size() ? values[r] : QString();
        if (grid.textMatrix(r, col) != t)
            grid.setTextMatrix(r, col, t);
    }
    grid.setRedraw(redraw);
}

bool continuesIrregularRun(const platform::FlexGrid& grid, int row, int col)
{
    return row <= 0 || !grid.textMatrix(row - 1, col).isEmpty();
}

} // namespace conditions
