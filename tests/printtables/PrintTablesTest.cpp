// The printed tables: the unbound read that serves their rows, and the contents, captions,
// widths and shading of the results, input-data, matrix and screen-grid tables.
#include "files/PrintTables.h"

#include <QHash>
#include <QPair>
#include <gtest/gtest.h>

using namespace printgrid;

namespace {

// A window grid as a cell reader: the cells set, every other cell empty.
struct FakeGrid {
    QHash<QPair<int, int>, QString> cells;
    void set(int row, int col, const QString& text) { cells.insert({row, col}, text); }
    CellText reader() const
    {
        // The reader captures this and looks cells up when called, so text set after reader() was
        // taken is still seen; the tests rely on that. The grid must therefore outlive its readers
        // and stay at the same address.
        return [this](int row, int col) { return cells.value({row, col}); };
    }
};

// Reads PrintTable up to the inclusive PrintLastCol. The matrix has a table of its own, which
// MatrixFixture::row reads instead.
QStringList rowOf(const PrintStore& store, int row)
{
    QStringList out;
    for (int c = 0; c <= store.PrintLastCol; ++c)
        out << cell(store.PrintTable, row, c);
    return out;
}

QStringList captions(const GridSetup& grid)
{
    QStringList out;
    for (const PrintColumn& c : grid.columns)
        out << c.caption;
    return out;
}

std::vector<int> widths(const GridSetup& grid)
{
    std::vector<int> out;
    for (const PrintColumn& c : grid.columns)
        out.push_back(c.width);
    return out;
}

// Fills each cell with its own "row,column", so a wrong row or column shows in the failure text.
PrintStore storeOf(int rows, int cols)
{
    PrintStore store;
    // The bounds given are last indices, not counts: storeOf(5, 2) makes rows 0 to 5 and columns 0
    // to 1. The extra row stays empty, and PrintLastRow, set to 4 below, keeps it from being read.
    dimension(store.PrintTable, rows, cols - 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            store.PrintTable[std::size_t(r)][std::size_t(c)] = QStringLiteral("%1,%2").arg(r).arg(c);
    store.PrintLastRow = int16_t(rows - 1);
    store.PrintLastCol = int16_t(cols - 1);
    return store;
}

} // namespace

// ---- the unbound read

TEST(UnboundRead, ServesTheRemainingRowsThenNone)
{
    PrintStore store = storeOf(5, 2);
    RowBuffer buffer;
    buffer.requested = 3;
    // No bookmark with a forward read means starting at the first row. A bookmark is the row's
    // index, and the caller passes the last one back to continue.
    unboundRead(store, PrintGridId::SSDBGrid1, buffer, std::nullopt, false);
    ASSERT_EQ(buffer.returned, 3);
    EXPECT_EQ(buffer.bookmarks, (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(buffer.values[1], (QStringList{"1,0", "1,1"}));

    // The bookmarked row itself is not served again: after bookmark 2 the read goes on with row 3.
    // The buffer still asks for 3 rows, so returned has to be set to the 2 that exist.
    unboundRead(store, PrintGridId::SSDBGrid1, buffer, buffer.bookmarks.back(), false);
    ASSERT_EQ(buffer.returned, 2) << "more asked for than remain: only the remaining rows";
    EXPECT_EQ(buffer.bookmarks, (std::vector<int16_t>{3, 4}));

    // Reading past the end must also clear the buffer, or the two rows of the previous call would
    // look like new ones.
    unboundRead(store, PrintGridId::SSDBGrid1, buffer, buffer.bookmarks.back(), false);
    EXPECT_EQ(buffer.returned, 0);
    EXPECT_TRUE(buffer.values.empty());
}

TEST(UnboundRead, BackwardsFromTheEndAndFromTheFirstRow)
{
    PrintStore store = storeOf(4, 1);
    RowBuffer buffer;
    buffer.requested = 10;
    // Without a bookmark a backward read starts at the last row, and rows come in reading order,
    // so the bookmarks fall from 3 to 0.
    unboundRead(store, PrintGridId::SSDBGrid1, buffer, std::nullopt, true);
    ASSERT_EQ(buffer.returned, 4);
    EXPECT_EQ(buffer.bookmarks, (std::vector<int16_t>{3, 2, 1, 0}));
    // Nothing lies before row 0, and the starting row is excluded, so the result is empty rather
    // than row 0 again.
    unboundRead(store, PrintGridId::SSDBGrid1, buffer, int16_t(0), true);
    EXPECT_EQ(buffer.returned, 0);
}

TEST(UnboundRead, EachGridReadsItsOwnTableWithinTheSharedBounds)
{
    // PrintLastRow and PrintLastCol bound both tables, whichever grid asks. Here they come from
    // the results table (2 and 2), while the matrix table is dimensioned separately and is one row
    // longer.
    PrintStore store = storeOf(3, 3);
    dimension(store.PrintMxTable, 3, 2);
    store.PrintMxTable[1][2] = QStringLiteral("mx");
    const std::vector<QStringList> mx = readAllRows(store, PrintGridId::SSprintmx, 2);
    ASSERT_EQ(mx.size(), 3u) << "rows 0 to PrintLastRow, though the table has a fourth row";
    EXPECT_EQ(mx[1], (QStringList{"", "", "mx"}));
    const std::vector<QStringList> results = readAllRows(store, PrintGridId::SSDBGrid1, 2);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2], (QStringList{"2,0", "2,1", "2,2"}));

    // An empty table (PrintLastRow -1) serves nothing.
    store.PrintLastRow = -1;
    EXPECT_TRUE(readAllRows(store, PrintGridId::SSDBGrid1).empty());
}

// ---- results

namespace {

// Stands in for the results window. Columns and points count from 1, because column 0 holds the
// labels of the two heading rows. The source reads content, headings and values through this
// object, so the fixture must outlive it.
struct ResultsFixture {
    std::array<int, 51> content{};
    FakeGrid headings;
    QHash<QPair<int, int>, CellValue> values;
    int points = 3;

    ResultsFixture()
    {
        // -1 marks a column that was never defined; a test changes only the columns it uses.
        content.fill(-1);
        headings.set(1, 0, QStringLiteral("Spec/Comp:"));
        headings.set(2, 0, QStringLiteral("Content:"));
    }
    // Defines one column: its content code, its two heading lines and its values. v[0] belongs to
    // point 1. Points beyond the end of v have no entry and read as an empty CellValue.
    void column(int c, int code, const QString& species, const QString& label, std::vector<CellValue> v)
    {
        content[std::size_t(c)] = code;
        headings.set(1, c, species);
        headings.set(2, c, label);
        for (std::size_t p = 0; p < v.size(); ++p)
            values.insert({int(p) + 1, c}, v[p]);
    }
    ResultPrintSource source() const
    {
        ResultPrintSource s;
        // The number of points is copied here, unlike the cells, which are looked up later. A test
        // must set points before it calls source().
        s.noOfPoints = points;
        s.content = [this](int c) { return content[std::size_t(c)]; };
        s.headings = headings.reader();
        s.value = [this](int p, int c) { return values.value({p, c}); };
        return s;
    }
};

} // namespace

TEST(ResultPrintTable, NoColumnInUsePrintsThePointNumbersOnly)
{
    ResultsFixture f;
    f.content[7] = 18; // emptied, and the last: not printed
    PrintStore store;
    GridSetup grid;
    FixaResultGrid(store, grid, f.source());
    EXPECT_EQ(store.PrintLastCol, 0);
    EXPECT_EQ(store.PrintLastRow, 2);
    // grid.rows holds the index of the last row, not a count: three points give 2, the same as
    // PrintLastRow.
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(grid.headingLines, 2);
    ASSERT_EQ(grid.columns.size(), 1u);
    EXPECT_EQ(grid.columns[0].caption, "Spec/Comp:\rContent:");
    EXPECT_EQ(grid.columns[0].alignment, AlignRight);
    EXPECT_EQ(grid.columns[0].backColour, LabelShade);
    EXPECT_EQ(grid.columns[0].width, DefaultWidth);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rowOf(store, r), QStringList{QString::number(r + 1)});
}

TEST(ResultPrintTable, ColumnsUpToTheLastInUseWithMarkersAndFormats)
{
    ResultsFixture f;
    f.points = 4;
    // Column 1 by size, 2 never defined, 3 emptied between used ones, 4 volume, 5 Z.
    f.column(1, 0, "H+", "[x] (mM)", {0.0, 0.01, -0.005, 12.3456});
    // An emptied column between used ones keeps its place, so columns 4 and 5 print under their
    // own headings. Only emptied or undefined columns after the last used one are dropped.
    f.content[3] = 18;
    f.headings.set(1, 3, QString());
    f.headings.set(2, 3, QStringLiteral("Empty"));
    f.column(4, 11, "", "Vt (cm3)", {25.0, CellValue("Err.2"), CellValue(), 0.125});
    f.column(5, 22, "Fe+3", "Z", {CellValue("#DIV/0!"), CellValue("Err.2"), 1.0005, CellValue("NaN")});
    PrintStore store;
    GridSetup grid;
    FixaResultGrid(store, grid, f.source());
    ASSERT_EQ(store.PrintLastCol, 5);
    // The two heading lines are joined by a carriage return even when both are empty, which is why
    // the undefined column 2 has "\r" as its caption.
    EXPECT_EQ(captions(grid), (QStringList{"Spec/Comp:\rContent:", "H+\r[x] (mM)", "\r", "\rEmpty", "\rVt (cm3)", "Fe+3\rZ"}));
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(grid.columns[std::size_t(c)].alignment, AlignCentre);
        EXPECT_EQ(grid.columns[std::size_t(c)].backColour, NoColour);
    }
    EXPECT_EQ(rowOf(store, 0), (QStringList{"1", "0.000E+00", "", "", "25.00", "#DIV/0!"}));
    EXPECT_EQ(rowOf(store, 1), (QStringList{"2", "0.010", "", "", "Err.2", "Err.2"}));
    EXPECT_EQ(rowOf(store, 2), (QStringList{"3", "-5.000E-03", "", "", "", "1.001"}));
    // 0.125 is an exact half and prints as 0.13, so halves move away from zero here instead of
    // going to the even digit.
    EXPECT_EQ(rowOf(store, 3), (QStringList{"4", "12.346", "", "", "0.13", "NaN"}));
}

TEST(ResultPrintTable, CellTextByContentCode)
{
    struct Case {
        CellValue value;
        int content;
        const char* expected;
    };
    // The code picks the format. Codes such as 0, 3 and 24 go by size: 0.01 prints plain, while
    // 0.001 and zero take an exponent. Codes such as 1 and 9 have three fixed decimals, so 0.0001
    // becomes 0.000; 11, 16 and 21 have two. Text that reads as a number is formatted like one
    // ("0.5" gives 0.500), except under code 14, which leaves "12.5" alone. Error marks and other
    // words pass through unchanged.
    const Case cases[] = {
        {0.0, 0, "0.000E+00"},        {0.01, 3, "0.010"},          {-0.005, 17, "-5.000E-03"},
        {12.3456, 24, "12.346"},      {1e-5, -1, "1.000E-05"},     {0.001, 18, "1.000E-03"},
        {-3.25, 1, "-3.250"},         {0.0001, 9, "0.000"},        {2.5, 100, "2.500"},
        {2.5, 101, "2.500"},          {25.0, 11, "25.00"},         {-12.345, 16, "-12.35"},
        {7.0, 21, "7.00"},            {0.5, 13, "0.500"},          {CellValue("0.5"), 24, "0.500"},
        {CellValue("0.001"), 24, "1.000E-03"},                     {CellValue("Exclude"), 19, "Exclude"},
        {CellValue("#Div/0"), 0, "#Div/0"},                        {CellValue("#NUM!"), 4, "#NUM!"},
        {CellValue("Err.1"), 0, "Err.1"},                          {CellValue("HAc"), 14, "HAc"},
        {CellValue("12.5"), 14, "12.5"},                           {CellValue(), 0, ""},
        {CellValue(), 14, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultCellText(c.value, c.content), QString::fromLatin1(c.expected))
            << "content " << c.content << " value " << c.value.text().toStdString();
}

TEST(ResultPrintTable, FiftyColumnsPrintEveryPointAndColumn)
{
    ResultsFixture f;
    f.points = 700;
    for (int c = 1; c <= 50; ++c) {
        std::vector<CellValue> v;
        // Each value depends on both point and column, so a swapped or shifted cell cannot match.
        // The last one is 700 * 0.5 + 50 = 400.
        for (int p = 1; p <= 700; ++p)
            v.push_back(p * 0.5 + c);
        f.column(c, 1, QStringLiteral("S%1").arg(c), "log [x]", v);
    }
    PrintStore store;
    GridSetup grid;
    FixaResultGrid(store, grid, f.source());
    EXPECT_EQ(store.PrintLastCol, 50);
    EXPECT_EQ(store.PrintLastRow, 699);
    EXPECT_EQ(grid.columns.size(), 51u);
    EXPECT_EQ(cell(store.PrintTable, 699, 0), "700");
    EXPECT_EQ(cell(store.PrintTable, 699, 50), "400.000");
    EXPECT_EQ(readAllRows(store, PrintGridId::SSDBGrid1).size(), 700u);
}

// ---- input data

namespace {

// Stands in for the input window: row 0 of conc holds the component names, rows 1 to 6 the
// labelled values, and component c sits in column c. The source keeps readers that point into this
// object, so it must not be copied or moved, but tests may still fill the grids after
// construction.
struct InputFixture {
    FakeGrid conc, irregular;
    InputPrintSource source;

    explicit InputFixture(int noComp)
    {
        static const char* const labels[] = {"Tc (mM)", "log |Tc| (M)", "log {a}", "Tc Byr. (mM)", "Step", "Final value"};
        for (int r = 1; r <= 6; ++r)
            conc.set(r, 0, QString::fromLatin1(labels[r - 1]));
        source.noComp = noComp;
        for (int c = 1; c <= noComp; ++c) {
            conc.set(0, c, QStringLiteral("C%1").arg(c));
            conc.set(1, c, QStringLiteral("%1").arg(c * 10));
            // Kind 2 is the one described as constant, and kinds are stored from 0 although
            // components count from 1.
            source.kinds[std::size_t(c - 1)] = 2;
        }
        source.conc = conc.reader();
        source.irregular = irregular.reader();
    }
    // Point k of component c (irregular grid row k - 1, column c + 1).
    void point(int k, int c, const QString& text) { irregular.set(k - 1, c + 1, text); }
};

} // namespace

TEST(InputPrintTable, WithoutIrregularDataTheBoxesFollowOneEmptyRow)
{
    InputFixture f(2);
    f.source.noPoints = QStringLiteral("11");
    f.source.v0 = QStringLiteral("50");
    f.source.vt = QStringLiteral("0.5");
    f.conc.set(5, 1, QStringLiteral("0.1"));
    PrintStore store;
    GridSetup grid;
    // The result is false because no varied volume additions had to be left out. The last row is B
    // + 1 + e: six label rows ending at 5, an empty row 6, and one row for each of the three
    // filled boxes, which gives 9.
    EXPECT_FALSE(FixaInputGrid(store, grid, f.source));
    // B = 5, e = 3: rows 0 to 9.
    EXPECT_EQ(store.PrintLastRow, 9);
    EXPECT_EQ(grid.rows, 9);
    EXPECT_EQ(store.PrintLastCol, 3);
    EXPECT_EQ(rowOf(store, 0), (QStringList{"Tc (mM)", "", "10", "20"}));
    EXPECT_EQ(rowOf(store, 4), (QStringList{"Step", "", "0.1", ""}));
    EXPECT_EQ(rowOf(store, 5), (QStringList{"Final value", "", "", ""}));
    EXPECT_EQ(rowOf(store, 6), (QStringList{"", "", "", ""}));
    EXPECT_EQ(rowOf(store, 7), (QStringList{"No.Points", "", "11", ""})) << "No.Groups is empty and left out";
    EXPECT_EQ(rowOf(store, 8), (QStringList{"V0 (ml)", "", "50", ""}));
    EXPECT_EQ(rowOf(store, 9), (QStringList{"Vt step (ml)", "", "0.5", ""}));
    // Column 1 is kept for the numbers of irregular points, so without such points it stays empty
    // all the way down.
    for (int r = 0; r <= 9; ++r)
        EXPECT_TRUE(cell(store.PrintTable, r, 1).isEmpty()) << "row " << r;
    EXPECT_EQ(captions(grid), (QStringList{"", "", "C1", "C2"}));
    EXPECT_EQ(grid.headingLines, 1);
    EXPECT_EQ(grid.columns[0].alignment, AlignRight);
    EXPECT_EQ(grid.columns[1].alignment, AlignCentre);
    EXPECT_EQ(grid.columns[0].backColour, LabelShade);
    EXPECT_EQ(grid.columns[1].backColour, LabelShade);
    EXPECT_EQ(grid.columns[2].backColour, NoColour);
}

TEST(InputPrintTable, IrregularPointsWithTheirLabelsAndTheListEndingAtAGap)
{
    // The lengths cover the side labels: "Irregular" stands beside the first point and "Variation"
    // beside the second. With one point there is no second row, and the label is left out so that
    // the separating row stays empty.
    for (int n : {1, 2, 4}) {
        InputFixture f(2);
        for (int k = 1; k <= n; ++k)
            f.point(k, k % 2 ? 1 : 2, QStringLiteral("p%1").arg(k)); // one component per row is enough
        // Row n + 1 is left blank, and the first blank row ends the list, so this later text must
        // not reach the table.
        f.point(n + 2, 1, QStringLiteral("after the gap"));
        f.source.noPoints = QStringLiteral("3");
        PrintStore store;
        GridSetup grid;
        FixaInputGrid(store, grid, f.source);
        // B = n + 6, e = 1.
        ASSERT_EQ(store.PrintLastRow, n + 8) << n;
        EXPECT_EQ(rowOf(store, 6), (QStringList{"", "", "", ""}));
        EXPECT_EQ(cell(store.PrintTable, 7, 0), "Irregular");
        EXPECT_EQ(cell(store.PrintTable, 8, 0), n >= 2 ? "Variation" : "");
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(cell(store.PrintTable, 6 + k, 1), QString::number(k));
            // Component 1 prints in column 2, since the label and the point number come first. Odd
            // points belong to component 1 and even ones to component 2.
            EXPECT_EQ(cell(store.PrintTable, 6 + k, k % 2 ? 2 : 3), QStringLiteral("p%1").arg(k));
        }
        EXPECT_EQ(rowOf(store, n + 7), (QStringList{"", "", "", ""})) << "the row after the points";
        EXPECT_EQ(rowOf(store, n + 8), (QStringList{"No.Points", "", "3", ""}));
        for (int r = 0; r <= store.PrintLastRow; ++r)
            EXPECT_NE(cell(store.PrintTable, r, 2), "after the gap");
    }
}

TEST(InputPrintTable, AtMostAHundredIrregularPoints)
{
    InputFixture f(1);
    for (int k = 1; k <= 150; ++k)
        f.point(k, 1, QString::number(k));
    const CellText irregular = f.irregular.reader();
    EXPECT_EQ(leadingIrregularRows(irregular, 2), 100);
    PrintStore store;
    GridSetup grid;
    FixaInputGrid(store, grid, f.source);
    // 100 points and the six label rows make B = 106. No box is filled, so only the empty row
    // follows, which makes 107; point 101 must not land there.
    EXPECT_EQ(store.PrintLastRow, 100 + 6 + 1);
    EXPECT_EQ(cell(store.PrintTable, 106, 1), "100");
    EXPECT_EQ(cell(store.PrintTable, 106, 2), "100");
    EXPECT_EQ(cell(store.PrintTable, 107, 2), "");
}

TEST(InputPrintTable, VariedVolumeAdditionsAreLeftOutAndSaidSo)
{
    InputFixture f(2);
    f.source.vtIrreg = QStringLiteral("0.5\n1.0");
    PrintStore store;
    GridSetup grid;
    // The true result is how a caller learns that the list of additions was left out. The loops
    // then check that its first value appears nowhere in the table.
    EXPECT_TRUE(FixaInputGrid(store, grid, f.source));
    for (int r = 0; r <= store.PrintLastRow; ++r)
        for (int c = 0; c <= store.PrintLastCol; ++c)
            EXPECT_FALSE(cell(store.PrintTable, r, c).contains(QLatin1String("0.5")));
}

TEST(InputPrintTable, WidthsAndGroupForOneToFifteenComponents)
{
    for (int noComp = 1; noComp <= 15; ++noComp) {
        InputFixture f(noComp);
        PrintStore store;
        GridSetup grid;
        FixaInputGrid(store, grid, f.source);
        // Below four components the label column takes up the slack: 3050 for one and 1050 for
        // three, so label and component columns together stay at 4050. From four on it is fixed at
        // 1000 and the table grows.
        std::vector<int> expected{noComp < 4 ? 4050 - 1000 * noComp : 1000, 300};
        expected.resize(std::size_t(noComp + 2), 1000);
        EXPECT_EQ(widths(grid), expected) << noComp;
        ASSERT_TRUE(grid.group.has_value());
        // The group is 20 twips wider than the columns under it. Three components: 1050 + 300 +
        // 3000 = 4350, giving 4370. Four: 1000 + 300 + 4000 = 5300, giving 5320.
        EXPECT_EQ(grid.group->width, noComp < 4 ? 4370 : (noComp + 1) * 1000 + 320) << noComp;
        // The line count stops at 10, but the caption does not: fifteen components still give
        // fifteen entries.
        EXPECT_EQ(grid.group->headingLines, std::min(noComp, 10)) << noComp;
        EXPECT_TRUE(grid.group->headingsOn);
        EXPECT_EQ(grid.group->captionAlignment, AlignLeft);
        // One carriage return opens the caption and one closes each entry, hence one more than
        // there are components.
        EXPECT_EQ(grid.group->caption.count(QLatin1Char('\r')), noComp + 1) << "one entry per component";
    }
}

TEST(InputPrintTable, GroupHeadingNamesEveryComponentAndItsKind)
{
    InputFixture f(3);
    f.source.kinds = {2, 5, 0};
    PrintStore store;
    GridSetup grid;
    FixaInputGrid(store, grid, f.source);
    EXPECT_EQ(grid.group->caption, "\rComp.1 (C1): Tc is constant\r"
                                   "Comp.2 (C2): Tc varies through constant volume-additions\r"
                                   "Comp.3 (C3");
    // The kind's text brings the parenthesis and colon that follow the component name, so a kind
    // without text, such as 0 above, ends its entry right after the name. Kinds 1 to 11 have a
    // text.
    for (int kind = 1; kind <= 11; ++kind)
        EXPECT_TRUE(componentKindText(kind).startsWith(QLatin1String("): "))) << kind;
    EXPECT_EQ(componentKindText(7), "): log Tc is dependent variable in predominance diagram");
    EXPECT_EQ(componentKindText(12), "");
}

namespace {

// Stands in for the surface window. The two grids are laid out differently: solid has the surface
// names in row 0 and its values from row 1, while electric starts with values in row 0. As in
// InputFixture, the readers point into this object, so it must stay in place.
struct SurfaceFixture {
    FakeGrid solid, irregular, electric;
    SurfacePrintSource source;

    explicit SurfaceFixture(int noSurf)
    {
        static const char* const solidLabels[] = {"Solid conc. (g/l)", "Step (g/l)", "Solid conc. Byr. (g/l)"};
        static const char* const elekLabels[] = {"Capacitance 1 (F/m2)", "Capacitance 2 (F/m2)", "Surface area  (m2/g)",
                                                 "Donnan volume (ml/g)"};
        for (int r = 1; r <= 3; ++r)
            solid.set(r, 0, QString::fromLatin1(solidLabels[r - 1]));
        for (int r = 0; r <= 3; ++r)
            electric.set(r, 0, QString::fromLatin1(elekLabels[r]));
        source.noSurf = noSurf;
        // There are five model names and the loop indexes them by surface, so noSurf must not
        // exceed 5.
        static const char* const models[] = {"CCM", "ECCM", "DLM", "Stern", "TLM"};
        for (int t = 1; t <= noSurf; ++t) {
            solid.set(0, t, QStringLiteral("Surf%1").arg(t));
            solid.set(1, t, QStringLiteral("%1").arg(t));
            // Only electric rows 0 and 2 get values; rows 1 and 3 keep their labels alone and show
            // how empty cells print.
            electric.set(0, t, QStringLiteral("1.%1").arg(t));
            electric.set(2, t, QStringLiteral("60%1").arg(t));
            source.kinds[std::size_t(t - 1)] = 20;
            source.models[std::size_t(t - 1)] = QString::fromLatin1(models[t - 1]);
        }
        source.solidConc = solid.reader();
        source.irregular = irregular.reader();
        source.electric = electric.reader();
    }
};

} // namespace

TEST(SurfaceInputPrintTable, OneSurfaceWithoutIrregularPoints)
{
    SurfaceFixture f(1);
    PrintStore store;
    GridSetup grid;
    FixaSurfInputGrid(store, grid, f.source);
    // S = 7: rows 0-2 solid, 3 empty, 4-7 electric, 8 the model.
    EXPECT_EQ(store.PrintLastRow, 8);
    EXPECT_EQ(store.PrintLastCol, 2);
    EXPECT_EQ(rowOf(store, 0), (QStringList{"Solid conc. (g/l)", "", "1"}));
    EXPECT_EQ(rowOf(store, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(rowOf(store, 4), (QStringList{"Capacitance 1 (F/m2)", "", "1.1"}));
    EXPECT_EQ(rowOf(store, 6), (QStringList{"Surface area  (m2/g)", "", "601"}));
    EXPECT_EQ(rowOf(store, 7), (QStringList{"Donnan volume (ml/g)", "", ""}));
    EXPECT_EQ(rowOf(store, 8), (QStringList{"Elec. model", "", "CCM"}));
    EXPECT_EQ(captions(grid), (QStringList{"", "", "Surf1"}));
    EXPECT_EQ(widths(grid), (std::vector<int>{1800, 300, 1000}));
    EXPECT_EQ(grid.group->caption, "\rSurf.Comp.1 (Surf1)\rConc. of solid phase is constant\r");
    EXPECT_EQ(grid.group->headingLines, 3);
    // Again 20 twips more than the columns: 1800 + 300 + 1000 = 3100.
    EXPECT_EQ(grid.group->width, 3120);
    EXPECT_EQ(grid.columns[0].alignment, AlignRight);
    EXPECT_EQ(grid.columns[1].backColour, LabelShade);
}

TEST(SurfaceInputPrintTable, TwoSurfacesWithIrregularPoints)
{
    SurfaceFixture f(2);
    // Kind 23 has a text for irregular variation and 99 has none, so the caption checked below
    // ends right after the second surface's name.
    f.source.kinds = {23, 99};
    // Each row fills just one surface, column 2 for the first and 3 for the second. A value in
    // either column makes the row count as a point.
    f.irregular.set(0, 2, QStringLiteral("0.5"));
    f.irregular.set(1, 3, QStringLiteral("0.7"));
    f.irregular.set(2, 2, QStringLiteral("0.9"));
    PrintStore store;
    GridSetup grid;
    FixaSurfInputGrid(store, grid, f.source);
    // m = 3, S = 11: irregular rows 4-6, 7 empty, electric 8-11, model 12.
    EXPECT_EQ(store.PrintLastRow, 12);
    EXPECT_EQ(rowOf(store, 4), (QStringList{"Irregular", "1", "0.5", ""}));
    EXPECT_EQ(rowOf(store, 5), (QStringList{"Variation (g/l)", "2", "", "0.7"}));
    EXPECT_EQ(rowOf(store, 6), (QStringList{"", "3", "0.9", ""}));
    EXPECT_EQ(rowOf(store, 7), (QStringList{"", "", "", ""}));
    // The three points and the empty row after them push the electric block down by four rows,
    // from 4 to 8.
    EXPECT_EQ(rowOf(store, 8), (QStringList{"Capacitance 1 (F/m2)", "", "1.1", "1.2"}));
    EXPECT_EQ(rowOf(store, 12), (QStringList{"Elec. model", "", "CCM", "ECCM"}));
    EXPECT_EQ(grid.group->headingLines, 4);
    EXPECT_EQ(grid.group->width, 4120);
    EXPECT_EQ(grid.group->caption, "\rSurf.Comp.1 (Surf1)\rConc. of solid phase varies irregularly\rSurf.Comp.2 (Surf2");
}

// ---- chemical matrix

namespace {

// Stands in for the matrix window. Species s is in row s + 1 of the grids that hold species data
// and prints in row s - 1, so a test that sets grid row 3 changes species 2 and looks at print row
// 1. The source points at pqr and at the grids, so the fixture must not be copied or moved.
struct MatrixFixture {
    FakeGrid mx, pqrHeadings, q1q2, ion, dht, properties;
    FortranArray<float> pqr;
    MatrixPrintSource source;

    MatrixFixture(int noComp, int rows, int noSurf)
    {
        source.noComp = noComp;
        source.noSurf = noSurf;
        source.rows = rows;
        // Without species the array keeps its default size, although the source still points at
        // it.
        if (rows > 0)
            pqr.resize(1, noComp, 1, rows);
        static const char* const abbreviations[] = {"H+", "Fe+", "Sur", "Cl-", "Na+"};
        for (int j = 1; j <= noComp; ++j)
            pqrHeadings.set(1, j - 1, QString::fromLatin1(abbreviations[(j - 1) % 5]));
        for (int s = 1; s <= rows; ++s) {
            mx.set(s + 1, 1, QStringLiteral("Sp%1").arg(s));
            mx.set(s + 1, 2, QStringLiteral("%1.5").arg(s));
            properties.set(s + 1, 0, s == rows ? QStringLiteral("Solid") : QStringLiteral("Soluble"));
            properties.set(s + 1, 1, QStringLiteral("Use"));
            for (int j = 1; j <= noComp; ++j)
                pqr(j, s) = j == s ? 1.0f : 0.0f;
            // Each surface owns three neighbouring columns, counted from 0. The text names the
            // species and the column, so a plane printed under the wrong surface is noticed.
            for (int c = 0; c < 3 * noSurf; ++c)
                q1q2.set(s + 1, c, QStringLiteral("q%1.%2").arg(s).arg(c));
        }
        source.pqr = &pqr;
        source.mx = mx.reader();
        source.pqrHeadings = pqrHeadings.reader();
        source.q1q2 = q1q2.reader();
        source.ion = ion.reader();
        source.dht = dht.reader();
        source.properties = properties.reader();
    }
    // Counterpart of rowOf for PrintMxTable; it uses the same PrintLastCol, which both tables
    // share.
    QStringList row(const PrintStore& store, int r) const
    {
        QStringList out;
        for (int c = 0; c <= store.PrintLastCol; ++c)
            out << cell(store.PrintMxTable, r, c);
        return out;
    }
};

} // namespace

TEST(MatrixPrintTable, ThreeComponentsWithoutSurfacesIonsOrTemperature)
{
    MatrixFixture f(3, 4, 0);
    // A fraction and a negative coefficient show that values print with only the digits they need:
    // 0.5 and -1, not 0.500 and -1.000.
    f.pqr(1, 4) = 0.5f;
    f.pqr(2, 4) = -1.0f;
    f.mx.set(3, 1, QString()); // an empty name prints empty
    PrintStore store;
    GridSetup grid;
    FixaMxGrid(store, grid, f.source);
    // Columns 0 to 7 are the number, species and log B, then the three components, then phase and
    // usage.
    EXPECT_EQ(store.PrintLastCol, 7);
    EXPECT_EQ(store.PrintLastRow, 3);
    EXPECT_EQ(captions(grid), (QStringList{"", "Species", "log B", "H+", "Fe+", "Sur", "Phase", "Usage"}));
    EXPECT_EQ(widths(grid), (std::vector<int>{350, 1450, 900, 450, 450, 450, 900, 900}));
    const std::vector<int> alignments{AlignCentre, AlignLeft, AlignCentre, AlignCentre, AlignCentre, AlignCentre, AlignLeft, AlignLeft};
    for (std::size_t c = 0; c < alignments.size(); ++c)
        EXPECT_EQ(grid.columns[c].alignment, alignments[c]) << c;
    EXPECT_EQ(grid.columns[0].backColour, LabelShade);
    EXPECT_EQ(grid.headingLines, 1);
    EXPECT_EQ(f.row(store, 0), (QStringList{"1", "Sp1", "1.5", "1", "0", "0", "Soluble", "Use"}));
    EXPECT_EQ(f.row(store, 1), (QStringList{"2", "", "2.5", "0", "1", "0", "Soluble", "Use"}));
    EXPECT_EQ(f.row(store, 3), (QStringList{"4", "Sp4", "4.5", "0.5", "-1", "0", "Solid", "Use"}));
    EXPECT_EQ(readAllRows(store, PrintGridId::SSprintmx).size(), 4u) << "row N is allocated but never served";
    EXPECT_EQ(store.PrintMxTable.size(), 5u);
}

TEST(MatrixPrintTable, SurfaceColumnsAndTheirCaptions)
{
    struct Case {
        int noSurf;
        QStringList surfaceCaptions;
        int headingLines;
    };
    // With a single surface the planes need no surface number, so the captions have one line. From
    // two surfaces on, an "S.n" line is put above and the heading grows to two lines.
    const Case cases[] = {
        {1, {"Q0", "Q1", "Q2"}, 1},
        {2, {"S.1\rQ0", "S.1\rQ1", "S.1\rQ2", "S.2\rQ0", "S.2\rQ1", "S.2\rQ2"}, 2},
        {3, {"S.1\rQ0", "S.1\rQ1", "S.1\rQ2", "S.2\rQ0", "S.2\rQ1", "S.2\rQ2", "S.3\rQ0", "S.3\rQ1", "S.3\rQ2"}, 2},
    };
    for (const Case& c : cases) {
        MatrixFixture f(2, 3, c.noSurf);
        PrintStore store;
        GridSetup grid;
        FixaMxGrid(store, grid, f.source);
        // The 4 covers number, species, log B, phase and usage, less one because this is an index:
        // two surfaces give 2 + 6 + 4 = 12.
        EXPECT_EQ(store.PrintLastCol, 2 + 3 * c.noSurf + 4);
        EXPECT_EQ(captions(grid).mid(5, 3 * c.noSurf), c.surfaceCaptions) << c.noSurf;
        EXPECT_EQ(grid.headingLines, c.headingLines);
        // Each surface column shows its own surface's plane.
        for (int k = 0; k < 3 * c.noSurf; ++k)
            EXPECT_EQ(cell(store.PrintMxTable, 1, 5 + k), QStringLiteral("q2.%1").arg(k));
        EXPECT_EQ(captions(grid).last(2), (QStringList{"Phase", "Usage"}));
    }
    MatrixFixture five(1, 2, 5);
    // Column 14 is the third plane of the fifth surface (3 * 4 + 2). It prints in column 18, after
    // three leading columns and one component.
    five.q1q2.set(2, 14, QString()); // an empty plane cell prints empty
    PrintStore store;
    GridSetup grid;
    FixaMxGrid(store, grid, five.source);
    EXPECT_EQ(grid.columns[std::size_t(1 + 3 + 14)].caption, "S.5\rQ2");
    EXPECT_EQ(cell(store.PrintMxTable, 0, 18), "");
    EXPECT_EQ(cell(store.PrintMxTable, 1, 18), "q2.14");
}

TEST(MatrixPrintTable, IonAndTemperatureColumnsBeforePhase)
{
    struct Case {
        bool showIon;
        int ionCols;
        bool showDht;
        QStringList between; // captions between the surface columns and "Phase"
    };
    // The number of ion columns also decides their captions: the second one is "a" when there are
    // two and "Ba" when there are three. With showIon off the number is ignored, as the last two
    // cases show.
    const Case cases[] = {
        {true, 3, false, {"z", "Ba", "e"}},
        {true, 2, false, {"z", "a"}},
        {true, 1, true, {"z", "dH", "T1"}},
        {false, 3, true, {"dH", "T1"}},
        {false, 1, false, {}},
    };
    for (const Case& c : cases) {
        MatrixFixture f(2, 3, 1);
        f.source.showIon = c.showIon;
        f.source.ionCols = c.ionCols;
        f.source.showDht = c.showDht;
        // Row 3 is species 2, so these values appear in print row 1. Only the first ion column is
        // filled; the others must print empty and still take up their columns.
        f.ion.set(3, 0, QStringLiteral("-1"));
        f.dht.set(3, 0, QStringLiteral("-55.8"));
        f.dht.set(3, 1, QStringLiteral("298.15"));
        PrintStore store;
        GridSetup grid;
        FixaMxGrid(store, grid, f.source);
        const int first = 2 + 3 + 3; // after the number, species, log B, two components, three planes
        // Phase and usage follow the optional columns, so the last index is one past first plus
        // their number: three of them give 8 + 3 + 1 = 12.
        ASSERT_EQ(store.PrintLastCol, first + int(c.between.size()) + 1);
        EXPECT_EQ(captions(grid).mid(first, c.between.size()), c.between);
        QStringList cells;
        for (int k = 0; k < int(c.between.size()); ++k)
            cells << cell(store.PrintMxTable, 1, first + k);
        QStringList expected;
        if (c.showIon)
            expected << "-1" << QStringList(c.ionCols - 1, QString());
        if (c.showDht)
            expected << "-55.8" << "298.15";
        EXPECT_EQ(cells, expected);
        EXPECT_EQ(cell(store.PrintMxTable, 1, store.PrintLastCol - 1), "Soluble");
    }
}

TEST(MatrixPrintTable, PrintingTwiceGivesTheSameTableAndNoRowsLeaveNothing)
{
    MatrixFixture f(2, 3, 2);
    PrintStore store;
    GridSetup grid;
    FixaMxGrid(store, grid, f.source);
    const TextTable first = store.PrintMxTable;
    const QStringList firstCaptions = captions(grid);
    // The second run reuses the same store and grid, so the columns have to be rebuilt; appending
    // them would double the captions.
    FixaMxGrid(store, grid, f.source);
    EXPECT_EQ(store.PrintMxTable, first);
    EXPECT_EQ(captions(grid), firstCaptions);

    MatrixFixture none(2, 0, 0);
    // The store still holds the earlier, larger table. PrintLastRow has to drop to -1, or the old
    // rows would be served again.
    FixaMxGrid(store, grid, none.source);
    EXPECT_EQ(store.PrintLastRow, -1);
    EXPECT_TRUE(readAllRows(store, PrintGridId::SSprintmx).empty());
}

// ---- a screen grid copied cell by cell

TEST(ScreenGridPrintTable, RowZeroBecomesTheCaptionsAndTheLastColumnKeepsTheDefaultWidth)
{
    FakeGrid source;
    source.set(0, 1, QStringLiteral("Successful"));
    source.set(0, 2, QStringLiteral("SSR total:"));
    source.set(1, 1, QStringLiteral("Variable"));
    source.set(1, 4, QStringLiteral("Standard deviation"));
    source.set(2, 1, QStringLiteral("log B HAc"));
    ScreenGridSource grid12x6;
    // The size counts the heading row as well: row 0 turns into captions, and rows 1 to 11 become
    // print rows 0 to 10.
    grid12x6.rows = 12;
    grid12x6.cols = 6;
    grid12x6.text = source.reader();
    // Every column reports a different width. The last would be 1500, so finding DefaultWidth
    // there proves that its reported width is not used.
    grid12x6.widthTwips = [](int c) { return 1000 + 100 * c; };
    PrintStore store;
    GridSetup grid;
    FixaScreenGrid(store, grid, grid12x6);
    EXPECT_EQ(store.PrintLastCol, 5);
    EXPECT_EQ(store.PrintLastRow, 10) << "eleven printed rows";
    EXPECT_EQ(readAllRows(store, PrintGridId::SSDBGrid1).size(), 11u);
    EXPECT_EQ(captions(grid), (QStringList{"", "Successful", "SSR total:", "", "", ""}));
    EXPECT_EQ(cell(store.PrintTable, 0, 1), "Variable");
    EXPECT_EQ(cell(store.PrintTable, 0, 4), "Standard deviation");
    EXPECT_EQ(cell(store.PrintTable, 1, 1), "log B HAc");
    EXPECT_EQ(widths(grid), (std::vector<int>{1000, 1100, 1200, 1300, 1400, DefaultWidth}));
    EXPECT_EQ(grid.columns[0].alignment, AlignRight);
    EXPECT_EQ(grid.columns[0].backColour, LabelShade);
    EXPECT_EQ(grid.columns[3].alignment, AlignCentre);
}
