/*
 * Splits tab- and line-separated text into cells and writes them into a grid from an anchor cell.
 * The text is walked twice, once to measure it against the room left in the grid and once to write
 * it. Both walks must treat line ends alike, or a block that passed the test would fill other rows
 * than were counted.
 */
#include "platform/GridPaste.h"

#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

namespace platform {

namespace {

// The line ends and the first line's cells of a block of text.
struct BlockSize {
    int rows = 0;
    int width = 1;
};

bool endsLine(QChar ch) { return ch == QLatin1Char('\r') || ch == QLatin1Char('\n'); }

// A, tab, B, CR LF, C has one tab in its first line, one line end and an open last line: width 2,
// rows 2. Empty text gives width 1, rows 0.
BlockSize blockSize(const QString& text)
{
    BlockSize b;
    bool firstRow = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t') && firstRow) {
            ++b.width;
        } else if (endsLine(ch)) {
            ++b.rows;
            firstRow = false;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
    }
    // A last line without a line end is a line too (a final line end adds none).
    if (!text.isEmpty() && !endsLine(text.back()))
        ++b.rows;
    return b;
}

void pasteBlock(FlexGrid& grid, int row, int col, const QString& text)
{
    int r = row, c = col;
    QString cell;
    grid.setRedraw(false);
    auto write = [&] {
        // Later lines may be wider than the measured first one, so the bounds are checked per
        // cell. The buffer is emptied even for a dropped cell, or its text would run into the
        // next.
        if (r < grid.rows() && c < grid.cols())
            grid.setTextMatrix(r, c, cell);
        cell.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t')) {
            write();
            ++c;
        } else if (endsLine(ch)) {
            write();
            ++r;
            c = col;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            cell += ch;
        }
    }
    // The last line's last cell, where no line end follows it.
    if (!text.isEmpty() && !endsLine(text.back()))
        write();
    grid.setRedraw(true);
}

} // namespace

bool pasteFits(const FlexGrid& grid, int row, int col, const QString& text)
{
    const BlockSize size = blockSize(text);
    // From row 8 of 10, two lines fit (8 + 2 = 10) and three are refused.
    if (row + size.rows > grid.rows() || col + size.width > grid.cols()) {
        msgBox(QStringLiteral(
            "The information cannot be pasted because the copy area and the paste area are not the same size and shape"));
        return false;
    }
    return true;
}

int pastedLineCount(const QString& text) { return blockSize(text).rows; }

bool pasteTextBlock(FlexGrid& grid, int row, int col, const QString& text)
{
    if (!pasteFits(grid, row, col, text))
        return false;
    pasteBlock(grid, row, col, text);
    return true;
}

} // namespace platform
