// Where the print grids put a table on paper: fitted widths, column bands that repeat the
// label columns, row blocks that repeat the headings, the order of the pages.
#include "files/PrintLayout.h"

#include <gtest/gtest.h>
#include <set>

using namespace printgrid;

namespace {

// 100 twips a character; line heights 200 (cells), 220 (headings), 240 (caption).
LayoutFonts fakeFonts()
{
    LayoutFonts f;
    const auto perChar = [](const QString& text) { return 100.0 * double(text.size()); };
    f.cells = {perChar, 200};
    f.headings = {perChar, 220};
    f.caption = {perChar, 240};
    return f;
}

const QSizeF Page(10000, 15000);

// A results-like table: a shaded number column and `cols` fitted value columns.
GridSetup resultsSetup(int cols)
{
    GridSetup setup;
    setup.headingLines = 2;
    PrintColumn& labels = setup.addColumn(AlignRight, QStringLiteral("Spec/Comp:\rContent:"));
    labels.backColour = LabelShade;
    for (int c = 1; c <= cols; ++c)
        setup.addColumn(AlignCentre, QStringLiteral("S%1\rlog [x]").arg(c));
    return setup;
}

std::vector<QStringList> rowsOf(int rows, int cols, const QString& value)
{
    std::vector<QStringList> out;
    for (int r = 0; r < rows; ++r) {
        QStringList row{QString::number(r + 1)};
        for (int c = 1; c <= cols; ++c)
            row << value;
        out.push_back(row);
    }
    return out;
}

} // namespace

TEST(PrintLayout, FittedWidthsHoldTheWidestCaptionLineOrCell)
{
    GridSetup setup = resultsSetup(2);
    setup.columns[2].width = 1234; // a width of its own is kept
    std::vector<QStringList> rows = rowsOf(3, 2, QStringLiteral("1.000E-03")); // 9 characters
    rows[1][1] = QStringLiteral("-12345.000000"); // 13 characters
    const PrintLayout layout = layoutPrint(PrintGridId::SSDBGrid1, setup, rows, Page, fakeFonts());
    ASSERT_EQ(layout.widths.size(), 3u);
    EXPECT_EQ(layout.widths[0], 1000 + 2 * CellPadX) << "\"Spec/Comp:\" is the widest text";
    EXPECT_EQ(layout.widths[1], 1300 + 2 * CellPadX);
    EXPECT_EQ(layout.widths[2], 1234);
    EXPECT_EQ(layout.headingLines, 2);
    EXPECT_EQ(layout.headingHeight, 2 * 220 + 2 * CellPadY);

    // A column of short texts is never narrower than the minimum.
    GridSetup narrow;
    narrow.addColumn(AlignCentre, QStringLiteral("x"));
    EXPECT_EQ(layoutPrint(PrintGridId::SSDBGrid1, narrow, {{QStringLiteral("1")}}, Page, fakeFonts()).widths[0],
              MinFittedWidth);
}

// A column is at least as wide as its widest text wherever the page has room for it, its
// own width being its least; only a text wider than the room a page gives a column is cut.
TEST(PrintLayout, AColumnTakesItsWidestTextWhereThePageHasRoomAndItsOwnWidthAtLeast)
{
    GridSetup setup;
    setup.addColumn(AlignCentre).backColour = LabelShade;
    setup.columns[0].width = 350;
    setup.addColumn(AlignLeft, QStringLiteral("Species")).width = 1450;
    setup.addColumn(AlignCentre, QStringLiteral("dH")).width = 450;
    setup.addColumn(AlignCentre, QStringLiteral("e")).width = 450;
    setup.addColumn(AlignLeft, QStringLiteral("Phase")).width = 900;
    setup.addColumn(AlignLeft, QStringLiteral("Usage")).width = 900;
    const std::vector<QStringList> rows{{"1", "H+", "-14.7", "-0.08", "Surf.Comp.", "Optimise logB"},
                                        {"2", "OH-", "0", "0", "Soluble", "Use"}};
    const PrintLayout layout = layoutPrint(PrintGridId::SSprintmx, setup, rows, Page, fakeFonts());
    EXPECT_EQ(layout.widths, (std::vector<double>{350, 1450, 500 + 2 * CellPadX, 500 + 2 * CellPadX,
                                                  1000 + 2 * CellPadX, 1300 + 2 * CellPadX}))
        << "the own widths where the texts are narrower, the widest text where they are wider";
    ASSERT_EQ(layout.pages.size(), 1u) << "6290 twips on a page of 10000";

    // A heading wider than its values widens its column too.
    setup.columns[2].caption = QStringLiteral("dH (kJ/mol)");
    EXPECT_EQ(layoutPrint(PrintGridId::SSprintmx, setup, rows, Page, fakeFonts()).widths[2], 1100 + 2 * CellPadX);

    // On a page of 4000 twips the label columns (1800) are repeated, and a column gets at
    // most the 2200 twips beside them; on one of 1500 the labels are not repeated and a
    // column gets at most the page.
    setup.columns[5].caption = QStringLiteral("Usage of the species in the calculation");
    const PrintLayout narrow = layoutPrint(PrintGridId::SSprintmx, setup, rows, QSizeF(4000, 15000), fakeFonts());
    EXPECT_EQ(narrow.repeatedColumns, 2);
    EXPECT_EQ(narrow.widths[4], 1000 + 2 * CellPadX) << "room enough";
    EXPECT_EQ(narrow.widths[5], 2200);
    for (const PrintPage& p : narrow.pages)
        EXPECT_LE(p.tableWidth, 4000);
    const PrintLayout narrower = layoutPrint(PrintGridId::SSprintmx, setup, rows, QSizeF(1500, 15000), fakeFonts());
    EXPECT_EQ(narrower.repeatedColumns, 0);
    EXPECT_EQ(narrower.widths[1], 1450);
    EXPECT_EQ(narrower.widths[5], 1500);
    for (const PrintPage& p : narrower.pages)
        EXPECT_LE(p.tableWidth, 1500);
}

TEST(PrintLayout, AWideLongTableRunsAcrossThenDownRepeatingItsLabelColumn)
{
    const int cols = 50, rowCount = 700;
    const PrintLayout layout = layoutPrint(PrintGridId::SSDBGrid1, resultsSetup(cols),
                                           rowsOf(rowCount, cols, QStringLiteral("-1.234E-05")), Page, fakeFonts());
    ASSERT_EQ(layout.repeatedColumns, 1);
    // Bands: the pages of the first row block.
    std::vector<const PrintPage*> firstBlock;
    for (const PrintPage& p : layout.pages)
        if (p.firstRow == 0)
            firstBlock.push_back(&p);
    ASSERT_GT(firstBlock.size(), 1u) << "50 columns do not fit on one page";
    std::set<int> seen;
    for (std::size_t b = 0; b < firstBlock.size(); ++b) {
        const PrintPage& p = *firstBlock[b];
        ASSERT_FALSE(p.columns.empty());
        EXPECT_EQ(p.columns.front().index, 0) << "every band starts with the point numbers";
        EXPECT_LE(p.tableWidth, Page.width());
        EXPECT_EQ(p.columns.front().left, 0);
        for (std::size_t k = 1; k < p.columns.size(); ++k) {
            EXPECT_EQ(p.columns[k].left, p.columns[k - 1].left + p.columns[k - 1].width);
            EXPECT_TRUE(seen.insert(p.columns[k].index).second) << "column " << p.columns[k].index << " printed twice";
        }
    }
    EXPECT_EQ(seen.size(), std::size_t(cols));

    // Rows: every row once per band, in blocks of rowsPerPage; pages numbered in order,
    // all bands of a block before the next block.
    const int bands = int(firstBlock.size());
    const int blocks = (rowCount + layout.rowsPerPage - 1) / layout.rowsPerPage;
    ASSERT_EQ(int(layout.pages.size()), blocks * bands);
    for (int i = 0; i < int(layout.pages.size()); ++i) {
        const PrintPage& p = layout.pages[std::size_t(i)];
        EXPECT_EQ(p.number, i + 1);
        EXPECT_EQ(p.firstRow, (i / bands) * layout.rowsPerPage);
        EXPECT_EQ(p.lastRow, std::min(rowCount, p.firstRow + layout.rowsPerPage) - 1);
    }
    EXPECT_LE(layout.rowsTop + layout.rowsPerPage * layout.rowHeight, layout.footerTop);
    EXPECT_GT(layout.rowsTop + (layout.rowsPerPage + 1) * layout.rowHeight, layout.footerTop - SectionGap)
        << "as many rows as fit";
}

TEST(PrintLayout, TheMatrixRepeatsItsRowNumbersAndSpeciesNames)
{
    GridSetup setup;
    setup.addColumn(AlignCentre).backColour = LabelShade;
    setup.columns[0].width = 350;
    setup.addColumn(AlignLeft, QStringLiteral("Species")).width = 1450;
    for (int c = 0; c < 40; ++c)
        setup.addColumn(AlignCentre, QStringLiteral("Q0")).width = 450;
    const PrintLayout layout = layoutPrint(PrintGridId::SSprintmx, setup, {}, Page, fakeFonts());
    EXPECT_EQ(layout.repeatedColumns, 2);
    ASSERT_EQ(layout.pages.size(), 3u) << "18000 twips of plane columns over 8200-twip bands";
    for (const PrintPage& p : layout.pages) {
        EXPECT_EQ(p.columns[0].index, 0);
        EXPECT_EQ(p.columns[1].index, 1);
        EXPECT_EQ(p.lastRow, -1) << "no rows: the headings alone";
    }
    // The results grid repeats only its shaded number column.
    EXPECT_EQ(repeatedColumnCount(PrintGridId::SSDBGrid1, setup), 1);
}

TEST(PrintLayout, TheGroupHeadingPrintsEveryEntry)
{
    GridSetup setup;
    setup.addColumn(AlignRight).backColour = LabelShade;
    setup.addColumn(AlignCentre).backColour = LabelShade;
    setup.addColumn(AlignCentre, QStringLiteral("H+"));
    ColumnGroup group;
    group.headingsOn = true;
    group.headingLines = 10;
    QString caption = QStringLiteral("\r");
    for (int c = 1; c <= 12; ++c)
        caption += QStringLiteral("Comp.%1 (X): Tc is constant\r").arg(c);
    group.caption = caption;
    setup.group = group;
    const PrintLayout layout = layoutPrint(PrintGridId::SSDBGrid1, setup, rowsOf(2, 1, "1"), Page, fakeFonts());
    ASSERT_EQ(layout.groupLines.size(), 12) << "more entries than heading lines: all of them";
    EXPECT_EQ(layout.groupLines.first(), "Comp.1 (X): Tc is constant");
    EXPECT_EQ(layout.groupHeight, 12 * 220 + 2 * CellPadY);
    EXPECT_EQ(layout.headingTop, layout.groupTop + layout.groupHeight);
    EXPECT_EQ(layout.repeatedColumns, 2);

    setup.group->caption = QStringLiteral("\rComp.1 (X): Tc is constant\r");
    setup.group->headingLines = 3;
    EXPECT_EQ(layoutPrint(PrintGridId::SSDBGrid1, setup, {}, Page, fakeFonts()).groupHeight, 3 * 220 + 2 * CellPadY)
        << "never fewer lines than the group's heading lines";
    EXPECT_EQ(captionLines(QStringLiteral("\rA\r\rB\r")), (QStringList{"A", "", "B"}));
}
