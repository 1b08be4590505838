// Column definitions: headings, dispatch by content code, stored definitions.
#include "ResultTables.h"

#include <gtest/gtest.h>

using namespace rescalc;

namespace {

// A choice of -1 means that no sub-choice has been made yet; 0 is a real choice, as the "None"
// headings below show.
ColumnRequest request(int content, int spec, int choice = -1)
{
    ColumnRequest q;
    q.content = content;
    q.spec = spec;
    q.choice = choice;
    return q;
}

TEST(ColumnDefinition, HeadingsOfEveryContent)
{
    // In this matrix species 1 to 4 are H+, Ac-, OH- and HAc, which is how the spec numbers below
    // are to be read.
    ResultTables r(acetateMatrix(), 1);
    r.ctx.optEntries = {"None", "pH H+"};
    // What spec and choice select depends on the content. Choice names a component for contents 9,
    // 10, 22 and 23, a surface plane for 16 and 17, and an entry of optEntries for 19 and 24. For
    // content 12, spec 0 gives the total volume and a component gives its Donnan volume.
    const struct {
        ColumnRequest q;
        const char* row1;
        const char* row2;
    } cases[] = {
        {request(0, 4), "HAc", "[x] (mM)"},
        {request(1, 4), "HAc", "log ([x]/M)"},
        {request(2, 4), "HAc", "- log ([x]/M)"},
        {request(3, 1), "H+", "{a} (M)"},
        {request(4, 1), "H+", "log ({a}/M)"},
        {request(5, 2), "Ac-", "Tf (mM)"},
        {request(6, 2), "Ac-", "log |Tf| (M)"},
        {request(7, 2), "Ac-", "Tc (mmol/dm3)"},
        {request(8, 2), "Ac-", "log |Tc| (mol/dm3)"},
        {request(9, 4, 2), "HAc", "Fi (aq) (Ac-)"},
        {request(23, 4, 2), "HAc", "Fi (s) (Ac-)"},
        {request(9, 4, 0), "HAc", "Fi (aq) (None)"},
        {request(10, 1, 2), "H+", "n-bar (Ac-)"},
        {request(22, 1, 2), "H+", "Z (Ac-)"},
        {request(11, 0), "None", "Vt (cm3)"},
        {request(12, 0), "", "Vtot (cm3)"},
        {request(12, 2), "Ac-", "Donnan V (cm3)"},
        {request(13, 1), "H+", "Ts (mM)"},
        {request(14, 0), "", "Dom. Spec."},
        {request(14, 1), "H+", "Dom. Spec."},
        {request(15, 2), "Ac-", "Surf (g/dm3)"},
        {request(16, 2, 1), "Ac-", "Psi @ Q0 mV"},
        {request(16, 2, 4), "Ac-", "Psi @ Diff. mV"},
        {request(17, 2, 2), "Ac-", "Cha @ Q1 (M)"},
        {request(17, 2, 4), "Ac-", "Cha @ D.L.(M)"},
        {request(18, 3), "", ""},
        {request(19, 0, 1), "DX", "pH H+"},
        {request(24, 0, 1), "Optim.data", "pH H+"},
        {request(20, 0), "", "lambda"},
        {request(20, 3), "OH-", "log B"},
        {request(21, 0), "", "Ionic Str (mM)"},
    };
    for (const auto& c : cases) {
        const auto [h1, h2] = columnHeadings(c.q, r.ctx);
        EXPECT_EQ(h1, QString::fromUtf8(c.row1)) << "content " << c.q.content;
        EXPECT_EQ(h2, QString::fromUtf8(c.row2)) << "content " << c.q.content;
    }
    // Summed columns take their first heading from sumHead instead of a species name; spec still
    // names the component that the fraction refers to.
    ColumnRequest sum = request(100, 2);
    sum.sumHead = "Complexes";
    EXPECT_EQ(columnHeadings(sum, r.ctx), std::pair(QString("Complexes"), QString("Fi (aq) (Ac-)")));
    sum.inclSolids = true;
    EXPECT_EQ(columnHeadings(sum, r.ctx).second, "Fi (s) (Ac-)");
    // inclSolids is still true here, yet the concentration heading stays the same: only the
    // fraction heading tells (aq) from (s).
    sum.content = 101;
    EXPECT_EQ(columnHeadings(sum, r.ctx), std::pair(QString("Complexes"), QString("c (mM)")));
}

TEST(ColumnDefinition, ComputeDispatchesByContent)
{
    // Concentrations and totals are stored in M and shown in mM, so 2e-3 reads "2.000". The
    // fraction at point 1 is 2e-3 / 4e-3 = 0.500; the zero total at point 2 must give an error
    // text in its cell, not stop the column.
    ResultTables r(acetateMatrix(), 2);
    r.conc(4, 1, CellValue(2e-3));
    r.conc(4, 2, CellValue(3e-3));
    r.total(2, 1, 4e-3);
    r.total(2, 2, 0.0);
    const ColumnOutput conc = computeColumn(request(0, 4), r.ctx);
    ASSERT_TRUE(conc.filled);
    EXPECT_EQ(conc.heading2, "[x] (mM)");
    EXPECT_EQ(texts(conc.cells), QStringList({"2.000", "3.000"}));
    EXPECT_FALSE(conc.hasNext);
    const ColumnOutput fi = computeColumn(request(9, 4, 2), r.ctx);
    EXPECT_EQ(texts(fi.cells), QStringList({"0.500", "#Div/0"}));
    // A content waiting for its sub-choice writes nothing.
    for (int content : {9, 10, 16, 17, 19, 22, 23, 24})
        EXPECT_FALSE(computeColumn(request(content, 4), r.ctx).filled) << content;
    // Content -1 is what a never-defined column reads as, so it has to leave the column unfilled.
    EXPECT_FALSE(computeColumn(request(-1, 0), r.ctx).filled);
    // Summed columns use the stored species.
    ColumnRequest sum = request(101, 2);
    // With species 2 set to 2e-3 below, the sum at point 1 is 2e-3 + 2e-3 M = 4.000 mM.
    sum.sumSpecies = {2, 4};
    r.conc(2, 1, CellValue(2e-3));
    EXPECT_EQ(computeColumn(sum, r.ctx).cells.text[0], "4.000");
}

TEST(ColumnDefinition, IonicStrengthFillsTheNextColumnOnlyWithADonnanPhase)
{
    ResultTables r(acetateMatrix(), 1);
    // With four species, rows 5 and 6 are N + 1 and N + 2: the ionic strength of the solution and
    // that of the Donnan phase. Both are filled before the first call, so it is useDonnan, not the
    // presence of data, that decides on the second column.
    r.logBOut(5, 1) = 0.1;
    r.logBOut(6, 1) = 0.3;
    ColumnOutput out = computeColumn(request(21, 0), r.ctx);
    EXPECT_FALSE(out.hasNext);
    r.ctx.useDonnan = true;
    out = computeColumn(request(21, 0), r.ctx);
    ASSERT_TRUE(out.hasNext);
    EXPECT_EQ(out.nextHeading1, "");
    EXPECT_EQ(out.nextHeading2, "Ionic Don. (mM)");
    EXPECT_EQ(out.cells.text[0], "100.00");
    EXPECT_EQ(out.next.text[0], "300.00");
}

TEST(ColumnDefinition, ErrorTags)
{
    // The tag number does not follow the content number, so each has to be checked by itself.
    // Content 12 has one tag for the total volume and another for a component, and the second
    // argument switches a summed column to a different tag.
    EXPECT_EQ(columnErrorTag(request(0, 1)), "-(Ca2)");
    EXPECT_EQ(columnErrorTag(request(13, 1)), "-(Ca8)");
    EXPECT_EQ(columnErrorTag(request(23, 1, 1)), "-(Ca12)");
    EXPECT_EQ(columnErrorTag(request(12, 0)), "-(Ca20)");
    EXPECT_EQ(columnErrorTag(request(12, 3)), "-(Ca23)");
    EXPECT_EQ(columnErrorTag(request(101, 1)), "-(Ca13)");
    EXPECT_EQ(columnErrorTag(request(101, 1), true), "-(Ca14)");
    EXPECT_EQ(columnErrorTag(request(100, 1), true), "-(Ca16)");
    EXPECT_EQ(columnErrorTag(request(24, 0, 1)), "-(Ca31)");
}

TEST(StoredDefinition, ReadsFieldsAndSummedSpecies)
{
    // The first index is the result column, the second the field. Unset fields must read -1
    // because 0 is a valid content and a valid spec.
    FortranArray<CellValue> colDef(1, 50, 1, 25);
    colDef(7, ColSpec) = CellValue(3);
    colDef(7, ColContent) = CellValue(17);
    colDef(7, ColChoice) = CellValue(2);
    const ColumnRequest plain = requestFromColDef(colDef, 7);
    EXPECT_EQ(plain.spec, 3);
    EXPECT_EQ(plain.content, 17);
    EXPECT_EQ(plain.choice, 2);
    // A never-defined column reads -1 throughout.
    const ColumnRequest never = requestFromColDef(colDef, 8);
    EXPECT_EQ(never.content, -1);
    EXPECT_EQ(never.spec, -1);
}

TEST(StoredDefinition, SummedColumnKeepsAllItsSpeciesAndNoStaleTail)
{
    FortranArray<CellValue> colDef(1, 50, 1, 25);
    ColumnRequest longer = request(100, 1);
    for (int s = 10; s < 30; ++s)
        longer.sumSpecies.push_back(s);   // 20 species fill every field
    longer.sumHead = "Twenty";
    longer.inclSolids = true;
    ASSERT_TRUE(storeSumDefinition(colDef, 4, longer));
    ColumnRequest read = requestFromColDef(colDef, 4);
    EXPECT_EQ(read.sumSpecies, longer.sumSpecies);
    EXPECT_EQ(read.sumHead, "Twenty");
    EXPECT_TRUE(read.inclSolids);
    EXPECT_EQ(read.content, 100);

    // A shorter list over it leaves nothing of the earlier one behind.
    ColumnRequest shorter = request(101, 2);
    // The list is deliberately out of order: species come back in the order stored, not sorted.
    shorter.sumSpecies = {5, 3};
    shorter.sumHead = "Two";
    ASSERT_TRUE(storeSumDefinition(colDef, 4, shorter));
    read = requestFromColDef(colDef, 4);
    EXPECT_EQ(read.sumSpecies, std::vector<int>({5, 3}));
    EXPECT_EQ(read.spec, 2);
    EXPECT_EQ(read.content, 101);

    // More species than the definition holds: refused, the stored definition unchanged.
    ColumnRequest tooMany = longer;
    tooMany.sumSpecies.push_back(40);
    EXPECT_FALSE(storeSumDefinition(colDef, 4, tooMany));
    EXPECT_EQ(requestFromColDef(colDef, 4).sumSpecies, std::vector<int>({5, 3}));
}

TEST(StoredDefinition, CellsGoToTheirPointRows)
{
    ResultTables r(acetateMatrix(), 2);
    r.conc(1, 1, CellValue(1e-3));
    r.conc(1, 2, CellValue("Err.2"));
    ColumnTable grid;
    grid.resize(0, 4, 0, 51);
    // Point p goes to grid row p + 2, so two points end exactly at the last row, 4. Numbers are
    // stored unformatted in mM (1e-3 M becomes 1.0), and marker texts pass through unchanged.
    storeCells(ColConc(r.ctx, 1), 9, grid);
    EXPECT_EQ(grid(3, 9), CellValue(1.0));
    EXPECT_EQ(grid(4, 9), CellValue("Err.2"));
    EXPECT_TRUE(grid(2, 9).isEmpty());
}

} // namespace

namespace {

TEST(SharedContext, TakesTheSharedTablesAsTheyAreWhenMade)
{
    // These are program-wide variables, not members of a fixture, so what is set here outlives the
    // test unless it is put back at the end.
    NoComp = 1;
    NoSpecies = 2;
    NoSolids = 0;
    NoSurf = 0;
    NoOfPoints = 2;
    NoOfBulkSpecies = 0;
    UseDonnan = TrueFlag;
    SurfCompNo(2) = 7;
    CalcRes.resize(1, 1 + 2 + 4 + 1, 1, 3);
    // Row 1 + 2 + 2 = 5 is where ColConc looks for the concentration of species 2; the second
    // index is the point.
    CalcRes(1 + 2 + 2, 1) = CellValue(0.002);
    CalcRes(1 + 2 + 2, 2) = CellValue("Err.3");
    const ResultsContext ctx = contextFromShared();
    EXPECT_EQ(ctx.n(), 2);
    EXPECT_TRUE(ctx.useDonnan);
    EXPECT_EQ(ctx.surfCompNo[2], 7);
    // The context only points at PQR and LogBOut, so later changes to them show through it. The
    // concentrations from CalcRes are a copy taken when the context is made, as the checks below
    // prove.
    EXPECT_EQ(ctx.pqr, &PQR);
    EXPECT_EQ(ctx.logBOut, &LogBOut);
    EXPECT_EQ(texts(ColConc(ctx, 2)), QStringList({"2.000", "Err.3"}));
    // A new reading of the results needs a new context.
    CalcRes(1 + 2 + 2, 1) = CellValue(0.004);
    EXPECT_EQ(ColConc(ctx, 2).text[0], "2.000");
    EXPECT_EQ(ColConc(contextFromShared(), 2).text[0], "4.000");
    // Undo the shared state so that later tests in the same program do not start from it. The
    // checks above are EXPECTs, which do not leave the test early, so a failed one still reaches
    // these lines.
    CalcRes.erase();
    SurfCompNo(2) = 0;
    setStartValues();
}

TEST(SharedContext, SnapshotKeepsEveryMarkerText)
{
    // The snapshot is flat and runs down the rows of one point before the next: cell (row, point)
    // is at (row - 1) + (point - 1) * 3. Thus (2, 1) is index 1, (1, 2) is index 3 and (3, 2) is
    // index 5.
    FortranArray<CellValue> table(1, 3, 1, 2);
    table(1, 1) = CellValue("NaN");
    table(2, 1) = CellValue(1.5);
    table(1, 2) = CellValue("Err.2");
    table(3, 2) = CellValue("NaN");
    const auto snap = snapshotResults(table);
    ASSERT_EQ(snap->rows, 3);
    ASSERT_EQ(snap->points, 2);
    EXPECT_EQ(snap->number[1], 1.5);
    EXPECT_EQ(snap->marker[2], 0);          // an empty cell reads 0
    // A marker is the position in texts counted from 1, which keeps 0 free for cells without a
    // text; hence the - 1.
    EXPECT_EQ(snap->texts[snap->marker[0] - 1], "NaN");
    EXPECT_EQ(snap->texts[snap->marker[3] - 1], "Err.2");
    // Equal texts share one entry, so both "NaN" cells carry the same marker.
    EXPECT_EQ(snap->marker[5], snap->marker[0]);
}

} // namespace
