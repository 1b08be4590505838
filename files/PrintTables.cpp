/*
 * Fills the print window's text tables and the matching grid set-ups from cell readers, then
 * serves the rows back for printing. A fill routine dimensions its table, writes the cells, adds
 * the columns and sets PrintLastRow and PrintLastCol, the bounds by which unboundRead walks the
 * table. The matrix has a table of its own, but both grids share these bounds and the read
 * position. A grid must therefore be read before another fill routine runs on the same store.
 */
#include "files/PrintTables.h"

#include "platform/Values.h"
#include "results/CalcFormat.h"
#include "results/CalcTables.h"

#include <algorithm>

namespace printgrid {

namespace {

const QString CR = QStringLiteral("\r");

TextTable& tableOf(PrintStore& store, PrintGridId grid)
{
    return grid == PrintGridId::SSprintmx ? store.PrintMxTable : store.PrintTable;
}

// Silently drops a write outside the table, so the fill routines need no bounds checks, but a
// table dimensioned too small loses cells without notice.
void set(TextTable& table, int row, int col, const QString& text)
{
    if (row >= 0 && row < int(table.size()) && col >= 0 && col < int(table[std::size_t(row)].size()))
        table[std::size_t(row)][std::size_t(col)] = text;
}

bool anyValue(const CellText& grid, int row, int firstCol, int lastCol)
{
    for (int c = firstCol; c <= lastCol; ++c)
        if (!grid(row, c).isEmpty())
            return true;
    return false;
}

constexpr int MaxPrintedIrregularRows = 100;

} // namespace

// Leaves headingLines and rows alone, so each fill routine sets them itself.
void GridSetup::clear()
{
    columns.clear();
    group.reset();
}

// The returned reference holds only until the next column is added, since the vector may then move
// its elements.
PrintColumn& GridSetup::addColumn(int alignment, const QString& caption)
{
    PrintColumn column;
    column.alignment = alignment;
    column.caption = caption;
    columns.push_back(column);
    return columns.back();
}

QString gridCaption(PrintGridId grid)
{
    return grid == PrintGridId::SSprintmx ? QStringLiteral("Chemical Matrix") : QStringLiteral("Calculation Results");
}

void dimension(TextTable& table, int lastRow, int lastCol)
{
    table.assign(std::size_t(std::max(0, lastRow + 1)), std::vector<QString>(std::size_t(std::max(0, lastCol + 1))));
}

QString cell(const TextTable& table, int row, int col)
{
    if (row < 0 || row >= int(table.size()) || col < 0 || col >= int(table[std::size_t(row)].size()))
        return {};
    return table[std::size_t(row)][std::size_t(col)];
}

void unboundRead(PrintStore& store, PrintGridId grid, RowBuffer& buffer, std::optional<int16_t> startBookmark,
                 bool readPriorRows)
{
    const TextTable& table = tableOf(store, grid);
    // Bookmarks are plain row indices. With one, reading starts at the neighbouring row, so that
    // the bookmarked row is not served twice.
    if (!startBookmark)
        store.PrintRowPos = readPriorRows ? store.PrintLastRow : 0;
    else
        store.PrintRowPos = int16_t(*startBookmark + (readPriorRows ? -1 : 1));
    buffer.values.clear();
    buffer.bookmarks.clear();
    int filled = 0;
    for (int k = 0; k < buffer.requested; ++k) {
        // Running past either end leaves a short buffer, which readAllRows takes as the end of the
        // table. With PrintLastRow 4, bookmark 2 and three rows requested forwards, rows 3 and 4
        // come back and returned is 2.
        if (store.PrintRowPos < 0 || store.PrintRowPos > store.PrintLastRow)
            break;
        QStringList row;
        for (int j = 0; j <= store.PrintLastCol; ++j)
            row << cell(table, store.PrintRowPos, j);
        buffer.values.push_back(row);
        buffer.bookmarks.push_back(store.PrintRowPos);
        store.PrintRowPos = int16_t(store.PrintRowPos + (readPriorRows ? -1 : 1));
        ++filled;
    }
    buffer.returned = filled;
}

std::vector<QStringList> readAllRows(PrintStore& store, PrintGridId grid, int bufferRows)
{
    std::vector<QStringList> rows;
    std::optional<int16_t> bookmark;
    for (;;) {
        RowBuffer buffer;
        // With a request of 0 no buffer would count as short, and back() below would be called on
        // an empty vector.
        buffer.requested = std::max(1, bufferRows);
        unboundRead(store, grid, buffer, bookmark, false);
        rows.insert(rows.end(), buffer.values.begin(), buffer.values.end());
        // A row count that is a multiple of the buffer size needs one more read: 80 rows in
        // buffers of 40 end on a third read that returns nothing.
        if (buffer.returned < buffer.requested)
            return rows;
        bookmark = buffer.bookmarks.back();
    }
}

// ---- results

QString resultCellText(const CellValue& value, int content)
{
    if (value.isEmpty())
        return {};
    const QString asText = value.text();
    if (content == 14)
        return asText;
    // A text that is no number (a marker, "#DIV/0!", "Exclude") stays as it is; a text
    // holding a number (the measured data) is formatted like that number.
    double v = 0;
    if (value.isNumber()) {
        v = value.number();
    } else {
        const std::optional<double> parsed = platform::parseNumber(asText);
        if (!parsed)
            return asText;
        v = *parsed;
    }
    // The column's content code, not the value, picks the format: 12.5 goes to formatFixed with 3
    // under code 1 and with 2 under code 11. A code not listed, such as 0, falls to
    // formatPlainAbs.
    switch (content) {
    case 1: case 2: case 4: case 6: case 8: case 9: case 10: case 13: case 19: case 20: case 22: case 23:
    case 100: case 101:
        return rescalc::formatFixed(v, 3);
    case 11: case 12: case 15: case 16: case 21:
        return rescalc::formatFixed(v, 2);
    default:
        return rescalc::formatPlainAbs(v);
    }
}

void FixaResultGrid(PrintStore& store, GridSetup& grid, const ResultPrintSource& source)
{
    int lastCol = 0;
    // Searches from the right, so only trailing columns with code -1 or 18 are dropped; one
    // between other columns is kept. If no column qualifies, the table holds just the point
    // numbers.
    for (int c = MaxResCols; c >= 1; --c) {
        const int content = source.content(c);
        if (content != -1 && content != 18) {
            lastCol = c;
            break;
        }
    }
    store.PrintLastCol = int16_t(lastCol);
    grid.clear();
    grid.headingLines = 2;
    const int points = std::max(0, source.noOfPoints);
    dimension(store.PrintTable, points - 1, lastCol);
    for (int c = 0; c <= lastCol; ++c) {
        const int content = c >= 1 ? source.content(c) : 0;
        for (int p = 1; p <= points; ++p)
            set(store.PrintTable, p - 1, c, c == 0 ? QString::number(p) : resultCellText(source.value(p, c), content));
        grid.addColumn(AlignCentre, source.headings(1, c) + CR + source.headings(2, c));
    }
    grid.columns[0].alignment = AlignRight;
    grid.columns[0].backColour = LabelShade;
    // An index, not a count: without points it is -1, and unboundRead then serves no rows.
    store.PrintLastRow = int16_t(points - 1);
    grid.rows = store.PrintLastRow;
}

// ---- input data

QString componentKindText(int kind)
{
    static const char* const texts[] = {
        "): Tc varies irregularly between each point",
        "): Tc is constant",
        "): Tc varies with constant steps",
        "): Tc varies through varied volume-additions",
        "): Tc varies through constant volume-additions",
        "): log Tc varies with constant steps",
        "): log Tc is dependent variable in predominance diagram",
        "): log a varies irregularly",
        "): log a is constant",
        "): log a varies with constant steps",
        "): log a is dependent variable in predominance diagram",
    };
    // The texts begin with the bracket that closes the one FixaInputGrid opens before the
    // component's name: kind 2 for a first component X gives "Comp.1 (X): Tc is constant".
    return kind >= 1 && kind <= 11 ? QString::fromLatin1(texts[kind - 1]) : QString();
}

QString surfaceKindText(int kind)
{
    static const char* const texts[] = {
        "Conc. of solid phase is constant",
        "Conc. of solid phase varies with constant steps",
        "Conc. of solid phase varies with volume-additions",
        "Conc. of solid phase varies irregularly",
    };
    return kind >= 20 && kind <= 23 ? QString::fromLatin1(texts[kind - 20]) : QString();
}

int leadingIrregularRows(const CellText& grid, int lastCol)
{
    int n = 0;
    // Stops at the first blank row, so points after a gap are not counted: values in rows 0, 1 and
    // 3 give 2.
    while (n < MaxPrintedIrregularRows && anyValue(grid, n, 2, lastCol))
        ++n;
    return n;
}

namespace {

// The column group over an input table.
ColumnGroup inputGroup(const QString& caption, int width, int headingLines)
{
    ColumnGroup group;
    group.caption = caption;
    group.captionAlignment = AlignLeft;
    group.width = width;
    group.headingsOn = true;
    group.headingLines = headingLines;
    return group;
}

// The upper part of an input table, shared by both: the labelled rows of the fixed grid
// (grid rows 1..fixedRows, labels in its column 0, item t in its column t), one empty row,
// then the irregular points with their numbers in column 1; the columns are added with
// the captions of the fixed grid's row 0, the two label columns shaded.
void fillInputColumns(TextTable& table, GridSetup& grid, int lastCol, const CellText& fixed, int fixedRows,
                      const CellText& irregular, int points, const QString& variationLabel)
{
    // Table column 1 is inserted for the point numbers, so the fixed grid is read one column to
    // the left, while the irregular grid is read at the table's own column index. lastCol must be
    // at least 1, as columns 0 and 1 are both set up below.
    for (int i = 0; i <= lastCol; ++i) {
        for (int j = 1; j <= fixedRows; ++j)
            set(table, j - 1, i, i == 0 ? fixed(j, 0) : i == 1 ? QString() : fixed(j, i - 1));
        for (int k = 1; k <= points; ++k) {
            // Table row fixedRows stays empty as a separator: six fixed rows fill table rows 0 to
            // 5, and point 1 lands in row 7.
            const int r = fixedRows + k;
            if (i == 0)
                set(table, r, 0, k == 1 ? QStringLiteral("Irregular") : k == 2 ? variationLabel : QString());
            else if (i == 1)
                set(table, r, 1, QString::number(k));
            else
                set(table, r, i, irregular(k - 1, i));
        }
        grid.addColumn(AlignCentre, i >= 2 ? fixed(0, i - 1) : QString());
    }
    grid.columns[0].alignment = AlignRight;
    grid.columns[0].backColour = LabelShade;
    grid.columns[1].backColour = LabelShade;
    grid.columns[1].width = 300;
}

} // namespace

bool FixaInputGrid(PrintStore& store, GridSetup& grid, const InputPrintSource& source)
{
    const int noComp = source.noComp;
    const int n = leadingIrregularRows(source.irregular, noComp + 1);
    // Index of the last row filled by fillInputColumns. The six fixed rows end at 5; irregular
    // points add the separator and themselves, so three points take rows 7 to 9 and give 9.
    const int b = n + 5 + (n > 0 ? 1 : 0);
    const std::array<std::pair<QString, QString>, 4> boxes{{{QStringLiteral("No.Points"), source.noPoints},
                                                            {QStringLiteral("No.Groups"), source.noGroups},
                                                            {QStringLiteral("V0 (ml)"), source.v0},
                                                            {QStringLiteral("Vt step (ml)"), source.vt}}};
    // Must use the same test as the loop that writes the boxes, because the count sizes the table
    // and sets its last row.
    const int e = int(std::count_if(boxes.begin(), boxes.end(), [](const auto& box) { return !box.second.isEmpty(); }));
    const bool volumesLeftOut = !source.vtIrreg.isEmpty();

    grid.clear();
    QString heading = CR;
    for (int c = 1; c <= noComp; ++c) {
        heading += QStringLiteral("Comp.%1 (").arg(c) + source.conc(0, c);
        const QString kind = componentKindText(source.kinds[std::size_t(c - 1)]);
        if (!kind.isEmpty())
            heading += kind + CR;
    }
    // The group is 20 twips wider than its columns together: for three components 1050 + 300 +
    // 3000 = 4350 against 4370. The line count stops at 10 here, but layoutPrint raises it to the
    // number of lines the caption holds.
    grid.group = inputGroup(heading, noComp < 4 ? 4370 : (noComp + 1) * 1000 + 320, std::min(noComp, 10));
    grid.headingLines = 1;

    store.PrintLastCol = int16_t(noComp + 1);
    TextTable& table = store.PrintTable;
    dimension(table, b + e + 1, noComp + 1);
    fillInputColumns(table, grid, noComp + 1, source.conc, 6, source.irregular, n, QStringLiteral("Variation"));
    grid.columns[0].width = noComp < 4 ? 4050 - 1000 * noComp : 1000;
    for (int i = 2; i <= noComp + 1; ++i)
        grid.columns[std::size_t(i)].width = 1000;

    // Row b + 1 stays empty before the boxes. With b = 9 and two filled boxes, they take rows 11
    // and 12, and PrintLastRow becomes 12.
    int row = b + 2;
    for (const auto& [label, text] : boxes) {
        if (text.isEmpty())
            continue;
        set(table, row, 0, label);
        set(table, row, 2, text);
        ++row;
    }
    store.PrintLastRow = int16_t(b + e + 1);
    grid.rows = store.PrintLastRow;
    return volumesLeftOut;
}

void FixaSurfInputGrid(PrintStore& store, GridSetup& grid, const SurfacePrintSource& source)
{
    const int noSurf = source.noSurf;
    const int m = leadingIrregularRows(source.irregular, noSurf + 1);
    // Last row of the four-row electric block. Two irregular points take rows 4 and 5, row 6 stays
    // empty and the block takes 7 to 10; without points it takes 4 to 7.
    const int s = m + 7 + (m > 0 ? 1 : 0);

    grid.clear();
    QString heading = CR;
    for (int t = 1; t <= noSurf; ++t) {
        heading += QStringLiteral("Surf.Comp.%1 (").arg(t) + source.solidConc(0, t);
        const QString kind = surfaceKindText(source.kinds[std::size_t(t - 1)]);
        if (!kind.isEmpty())
            heading += QStringLiteral(")") + CR + kind + CR;
    }
    grid.group = inputGroup(heading, noSurf * 1000 + 2120, noSurf == 1 ? 3 : 2 * noSurf);
    grid.headingLines = 1;

    store.PrintLastCol = int16_t(noSurf + 1);
    TextTable& table = store.PrintTable;
    dimension(table, s + 2, noSurf + 1);
    fillInputColumns(table, grid, noSurf + 1, source.solidConc, 3, source.irregular, m, QStringLiteral("Variation (g/l)"));
    for (int i = 0; i <= noSurf + 1; ++i) {
        // Column 1 belongs to the irregular point numbers and stays empty here. The columns after
        // it read the electric grid one column to the left, as for the fixed grid.
        if (i == 1)
            continue;
        for (int r = s - 3; r <= s; ++r)
            set(table, r, i, source.electric(r - s + 3, i == 0 ? 0 : i - 1));
    }
    grid.columns[0].width = 1800;
    set(table, s + 1, 0, QStringLiteral("Elec. model"));
    for (int t = 1; t <= noSurf; ++t) {
        grid.columns[std::size_t(t + 1)].width = 1000;
        set(table, s + 1, t + 1, source.models[std::size_t(t - 1)]);
    }
    store.PrintLastRow = int16_t(s + 1);
    grid.rows = store.PrintLastRow;
}

// ---- chemical matrix

void FixaMxGrid(PrintStore& store, GridSetup& grid, const MatrixPrintSource& source)
{
    const int noComp = source.noComp;
    const int noSurf = source.noSurf;
    const int ionCols = source.showIon ? source.ionCols : 0;
    const int n = std::max(0, source.rows);
    // Column order: number, species, log B, components, three per surface, ion columns, dH and T1
    // if shown, phase, usage. Two components, one surface, two ion columns and showDht give 2 + 3
    // + 3 + 2 + 1 + 2 = 13, the index of the last of 14 columns.
    const int lastCol = noComp + 3 * noSurf + 3 + ionCols + 1 + (source.showDht ? 2 : 0);
    store.PrintLastCol = int16_t(lastCol);
    grid.clear();
    grid.headingLines = 1;
    TextTable& table = store.PrintMxTable;
    dimension(table, n, lastCol);
    const int afterSurfaces = noComp + 3 * noSurf;
    for (int r = 0; r < n; ++r) {
        const int s = r + 1;
        const int gridRow = s + 1;
        set(table, r, 0, QString::number(s));
        set(table, r, 1, source.mx(gridRow, 1));
        set(table, r, 2, source.mx(gridRow, 2));
        for (int j = 1; j <= noComp; ++j)
            set(table, r, 2 + j, platform::formatSingle(source.pqr ? rescalc::coefficient(*source.pqr, j, s) : 0.0f));
        for (int t = 1; t <= noSurf; ++t)
            for (int q = 0; q <= 2; ++q)
                set(table, r, noComp + 3 + 3 * (t - 1) + q, source.q1q2(gridRow, 3 * (t - 1) + q));
        // Running offset over the optional columns. The caption code below steps through them in
        // the same order, so a column added in one place must be added in the other.
        int k = 3;
        for (int c = 0; c < ionCols; ++c)
            set(table, r, afterSurfaces + k++, source.ion(gridRow, c));
        if (source.showDht) {
            set(table, r, afterSurfaces + k, source.dht(gridRow, 0));
            set(table, r, afterSurfaces + k + 1, source.dht(gridRow, 1));
            k += 2;
        }
        set(table, r, afterSurfaces + k, source.properties(gridRow, 0));
        set(table, r, afterSurfaces + k + 1, source.properties(gridRow, 1));
    }
    for (int c = 0; c <= lastCol; ++c)
        grid.addColumn(AlignCentre).width = 450;
    auto& cols = grid.columns;
    cols[0].backColour = LabelShade;
    cols[0].width = 350;
    cols[1] = {QStringLiteral("Species"), AlignLeft, NoColour, 1450};
    cols[2].width = 900;
    cols[2].caption = QStringLiteral("log B");
    cols[std::size_t(lastCol - 1)] = {QStringLiteral("Phase"), AlignLeft, NoColour, 900};
    cols[std::size_t(lastCol)] = {QStringLiteral("Usage"), AlignLeft, NoColour, 900};
    for (int j = 1; j <= noComp; ++j)
        cols[std::size_t(2 + j)].caption = source.pqrHeadings(1, j - 1);
    static const char* const planes[] = {"Q0", "Q1", "Q2"};
    for (int t = 1; t <= noSurf; ++t)
        for (int q = 0; q <= 2; ++q) {
            // With one surface the caption is just "Q0"; with several it takes two lines, such as
            // "S.2" above "Q0", which is why headingLines becomes 2.
            const QString plane = QString::fromLatin1(planes[q]);
            cols[std::size_t(noComp + 3 + 3 * (t - 1) + q)].caption =
                noSurf > 1 ? QStringLiteral("S.%1").arg(t) + CR + plane : plane;
        }
    if (noSurf > 1)
        grid.headingLines = 2;
    // The number of ion columns picks the set of captions, so two columns read "z" and "a". With
    // more than three the captions stay empty.
    static const char* const ionCaptions[3][3] = {{"z", "", ""}, {"z", "a", ""}, {"z", "Ba", "e"}};
    int k = 3;
    for (int c = 0; c < ionCols; ++c)
        cols[std::size_t(afterSurfaces + k++)].caption =
            ionCols <= 3 ? QString::fromLatin1(ionCaptions[ionCols - 1][c]) : QString();
    if (source.showDht) {
        cols[std::size_t(afterSurfaces + k)].caption = QStringLiteral("dH");
        cols[std::size_t(afterSurfaces + k + 1)].caption = QStringLiteral("T1");
    }
    store.PrintLastRow = int16_t(n - 1);
    grid.rows = store.PrintLastRow;
}

// ---- a screen grid

void FixaScreenGrid(PrintStore& store, GridSetup& grid, const ScreenGridSource& source)
{
    const int lastCol = source.cols - 1;
    store.PrintLastCol = int16_t(lastCol);
    grid.clear();
    grid.headingLines = 1;
    dimension(store.PrintTable, source.rows, lastCol);
    for (int c = 0; c <= lastCol; ++c) {
        // Grid row 0 holds the headings, so grid row 1 goes to table row 0. Six grid rows fill
        // table rows 0 to 4, and PrintLastRow becomes 4.
        for (int r = 1; r <= source.rows - 1; ++r)
            set(store.PrintTable, r - 1, c, source.text(r, c));
        grid.addColumn(AlignCentre, source.text(0, c));
    }
    // The last column gets no width of its own, so layoutPrint fits it to its texts.
    for (int c = 0; c < lastCol; ++c)
        grid.columns[std::size_t(c)].width = source.widthTwips(c);
    if (!grid.columns.empty()) {
        grid.columns[0].alignment = AlignRight;
        grid.columns[0].backColour = LabelShade;
    }
    store.PrintLastRow = int16_t(source.rows - 2);
    grid.rows = store.PrintLastRow;
}

} // namespace printgrid
