#include "platform/GridPaste.h"

#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <algorithm>

namespace platform {

namespace {

// The line ends and the first line's cells of a block of text.
struct BlockSize {
    int rows = 0;
    int width = 1;
};

BlockSize blockSize(const QString& text)
{
    BlockSize b;
    bool firstRow = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t') && firstRow) {
            ++b.width;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            ++b.rows;
            firstRow = false;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
    }
    return b;
}

void pasteBlock(FlexGrid& grid, int row, int col, const QString& text)
{
    int r = row, c = col;
    QString cell;
    // Text after the last line end is not pasted, not even the cells before its tabs.
    const qsizetype end = std::max(text.lastIndexOf(QLatin1Char('\r')), text.lastIndexOf(QLatin1Char('\n'))) + 1;
    grid.setRedraw(false);
    auto write = [&] {
        if (r < grid.rows() && c < grid.cols())
            grid.setTextMatrix(r, c, cell);
        cell.clear();
    };
    for (qsizetype i = 0; i < end; ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t')) {
            write();
            ++c;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            write();
            ++r;
            c = col;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            cell += ch;
        }
    }
    grid.setRedraw(true);
}

} // namespace

bool pasteFits(const FlexGrid& grid, int row, int col, const QString& text)
{
    const BlockSize size = blockSize(text);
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
