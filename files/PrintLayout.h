#pragma once
// Where a print grid puts its table on paper, in twips, without widgets.
//
// A page, top to bottom: the grid's caption; the group heading of the input tables (every
// entry of it, one per line); the column headings; as many rows as fit; the page number
// at the foot. A column is as wide as its widest caption line or cell text, its own width
// (where it has one) being its least; only a column wider than the room a page gives it is
// narrowed to that room, and its texts cut. A table wider than the page goes on over further pages
// that repeat its label columns (the leading shaded ones, and the species names of the
// matrix); a table longer than the page goes on over further pages that repeat the
// caption, the group heading and the column headings. Pages run across first: every
// column band of one block of rows, then the next block, so that the pages of one row
// block lie side by side.
#include "files/PrintTables.h"

#include <QSizeF>
#include <QStringList>
#include <functional>
#include <vector>

namespace printgrid {

// Text widths and line heights of one font, in twips.
struct FontMeasure {
    std::function<double(const QString&)> width;
    double lineHeight = 0;
};

struct LayoutFonts {
    FontMeasure cells;    // the table's cells and the page number
    FontMeasure headings; // the column and group headings
    FontMeasure caption;  // the grid's caption
};

// Room around the text of a cell, in twips.
constexpr double CellPadX = 45;
constexpr double CellPadY = 30;
// The narrowest column a fitted width gives.
constexpr double MinFittedWidth = 400;
// The space below the caption and above the page number.
constexpr double SectionGap = 90;

struct PlacedColumn {
    int index = 0;     // table column
    double left = 0;   // twips from the page's left edge
    double width = 0;
};

struct PrintPage {
    int number = 1;      // 1-based
    int firstRow = 0;    // table rows printed (firstRow > lastRow: none)
    int lastRow = -1;
    std::vector<PlacedColumn> columns;
    double tableWidth = 0;
};

struct PrintLayout {
    std::vector<double> widths;  // every column's width
    QStringList groupLines;      // the group heading's entries, one per line
    double captionTop = 0, captionHeight = 0;
    double groupTop = 0, groupHeight = 0;  // no group: height 0
    double headingTop = 0, headingHeight = 0;
    int headingLines = 1;
    double rowsTop = 0, rowHeight = 0;
    double footerTop = 0;
    int rowsPerPage = 1;
    int repeatedColumns = 0;
    std::vector<PrintPage> pages;
};

// The label columns a continuation page repeats: the leading shaded columns, and for the
// matrix also the species names beside the row numbers.
int repeatedColumnCount(PrintGridId grid, const GridSetup& setup);

// Lays the rows of a table (as the unbound read served them) out on pages of the given
// printable size.
PrintLayout layoutPrint(PrintGridId grid, const GridSetup& setup, const std::vector<QStringList>& rows,
                        const QSizeF& page, const LayoutFonts& fonts);

// The lines of a caption or group heading (split at carriage returns; the empty lines
// before the first and after the last entry dropped).
QStringList captionLines(const QString& caption);

} // namespace printgrid
