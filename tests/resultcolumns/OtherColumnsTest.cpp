// Volumes, surfaces, ionic strength, log B, dominating species and the optimisation columns.
#include "ResultTables.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace rescalc;

namespace {

TEST(VolumeColumns, AddedAndTotalVolume)
{
    ResultTables r(acetateMatrix(), 3);
    r.volume(1, CellValue(0.0));
    r.volume(2, CellValue(0.0125));
    r.failPoint(3, "Err.2");
    r.ctx.v0 = "25";
    EXPECT_EQ(texts(ColVt(r.ctx)), QStringList({"0.00", "12.50", "Err.2"}));
    EXPECT_EQ(texts(ColVtot(r.ctx)), QStringList({"25.00", "37.50", "Err.2"}));
    EXPECT_NEAR(ColVt(r.ctx).value[1].number(), 12.5, 1e-12);
    // The initial volume passes through single precision, as typed.
    r.ctx.v0 = "0.1";
    EXPECT_DOUBLE_EQ(ColVtot(r.ctx).value[0].number(), double(0.1f));
    // A volume box that holds no number: the volumes cannot be known.
    r.ctx.v0 = "";
    EXPECT_EQ(texts(ColVtot(r.ctx)), QStringList({"NaN", "NaN", "Err.2"}));
}

// Two surfaces: H+ and the two site components, a protonated site of each.
Matrix twoSurfaces()
{
    Matrix m;
    m.noComp = 3;
    m.names = {"H+", "S1OH", "S2OH", "S1OH2+", "S2OH2+"};
    m.phases = {"Soluble", "Surf.Comp.", "Surf.Comp.", "Surface", "Surface"};
    m.coef = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}};
    return m;
}

TEST(SurfaceColumns, ValuesOfTheChosenSurface)
{
    ResultTables r(twoSurfaces(), 3, 2);
    r.ctx.surfCompNo = {0, 2, 3, 0, 0, 0};
    // Surface 2 under the constant capacitance model at a known state: a plane-0 charge of
    // Q0 mol/dm3 over a specific area A (m2/g) at a solid concentration cs (g/dm3) is a
    // charge density sigma = F Q0 / (A cs), and the potential is sigma / C1.
    const double F = 96485.34, area = 50.0, cs = 10.0, c1 = 1.0;
    const double q0[] = {-0.0021, 0.25, 0.0};
    for (int p = 1; p <= 3; ++p) {
        const double sigma = F * q0[p - 1] / (area * cs);
        r.surf(2, 1, p, CellValue(q0[p - 1]));
        r.surf(2, 5, p, CellValue(1000.0 * sigma / c1));
        r.surf(2, 9, p, CellValue(cs));
        r.surf(1, 1, p, CellValue(99.0));   // surface 1 must not be read
        r.surf(1, 9, p, CellValue(99.0));
    }
    EXPECT_EQ(texts(ColSurfCha(r.ctx, 3, 1)), QStringList({"-2.100E-03", "0.250", "0.000E+00"}));
    const ColumnCells psi = ColSurfPot(r.ctx, 3, 1);
    EXPECT_EQ(psi.text[0], "-405.24");   // 96485.34 * -0.0021 / 500 F/m2 -> -0.40524 V
    EXPECT_NEAR(psi.value[1].number(), 1000.0 * F * 0.25 / 500.0, 1e-9);
    EXPECT_EQ(texts(ColSurfConc(r.ctx, 3)), QStringList({"10.00", "10.00", "10.00"}));
    EXPECT_EQ(texts(ColSurfConc(r.ctx, 2)), QStringList({"99.00", "99.00", "99.00"}));
    // A row that is no surface's component, or plane "None": an empty column.
    EXPECT_EQ(texts(ColSurfConc(r.ctx, 4)), QStringList({"", "", ""}));
    EXPECT_EQ(texts(ColSurfPot(r.ctx, 3, 0)), QStringList({"", "", ""}));
    EXPECT_EQ(texts(ColSurfCha(r.ctx, 3, 0)), QStringList({"", "", ""}));
    // A Donnan volume of 3 ml/g at 10 g/dm3: 30 cm3 of Donnan phase per dm3.
    r.ctx.surfaces[2].donnanVolume = "3";
    EXPECT_EQ(texts(ColDonnanV(r.ctx, 3)), QStringList({"30.00", "30.00", "30.00"}));
}

TEST(SurfaceColumns, PlanesTheModelLacksShowNaN)
{
    ResultTables r(twoSurfaces(), 1, 2);
    r.ctx.surfCompNo = {0, 2, 3, 0, 0, 0};
    for (int j = 1; j <= 8; ++j)
        r.surf(1, j, 1, CellValue(10.0 * j));
    const struct {
        const char* model;
        bool ccm, eccm;
        QStringList potentials;   // planes Q0, Q1, Q2, diffuse layer
    } cases[] = {
        {"CCM", true, false, {"50.00", "NaN", "NaN", "NaN"}},
        {"ECCM", false, true, {"50.00", "60.00", "NaN", "NaN"}},
        {"DLM and the others", false, false, {"50.00", "60.00", "70.00", "80.00"}},
    };
    for (const auto& c : cases) {
        r.ctx.surfaces[1].ccm = c.ccm;
        r.ctx.surfaces[1].eccm = c.eccm;
        QStringList shown;
        for (int k = 1; k <= 4; ++k)
            shown << ColSurfPot(r.ctx, 2, k).text[0];
        EXPECT_EQ(shown, c.potentials) << c.model;
        // Charges are never replaced.
        EXPECT_EQ(ColSurfCha(r.ctx, 2, 4).text[0], "40.000") << c.model;
    }
    r.ctx.surfaces[1].ccm = true;
    EXPECT_EQ(ColSurfPot(r.ctx, 2, 3).value[0], CellValue("NaN"));
}

TEST(IonicStrengthAndLogB, OneGroupPerPointWithAResult)
{
    ResultTables r(acetateMatrix(), 5);
    const int n = 4;
    // Ionic strengths worked out as I = 1/2 sum c z^2 for the media of the points.
    const double ionic[] = {
        0.5 * (0.1 + 0.1),                  // 0.1 M NaCl
        0.5 * (2 * 0.05 + 0.05 * 4),        // 0.05 M Na2SO4
        0.5 * (0.01 * 4 + 2 * 0.01),        // 0.01 M CaCl2
        0.5 * (1e-3 * 4 + 1e-3 * 4),        // 1 mM MgSO4
    };
    for (int q = 1; q <= 4; ++q) {
        r.logBOut(n + 1, q) = ionic[q - 1];
        r.logBOut(n + 2, q) = 2 * ionic[q - 1];
        r.logBOut(n + 3, q) = 1.0 + q;
        r.logBOut(4, q) = 4.75 + 0.01 * q;
    }
    r.logBOut(4, 1) = 10.23456;
    r.failPoint(3, "Err.2");
    EXPECT_EQ(texts(ColIonStr(r.ctx).first), QStringList({"100.00", "150.00", "Err.2", "30.00", "4.00"}));
    EXPECT_EQ(texts(ColLogB(r.ctx, 4)), QStringList({"10.235", "4.770", "Err.2", "4.780", "4.790"}));
    EXPECT_EQ(texts(ColLogB(r.ctx, 0)), QStringList({"2.000", "3.000", "Err.2", "4.000", "5.000"}));
    EXPECT_EQ(ColLogB(r.ctx, 0).value[2], CellValue("Err.2"));
    // With a Donnan phase the second column holds the Donnan phase's ionic strength.
    r.ctx.useDonnan = true;
    const auto both = ColIonStr(r.ctx);
    EXPECT_EQ(texts(both.second), QStringList({"200.00", "300.00", "Err.2", "60.00", "8.00"}));
    EXPECT_NEAR(both.first.value[0].number(), 100.0, 1e-12);
}

TEST(IonicStrengthAndLogB, OnlyPointsWithoutAResultHaveNoGroup)
{
    ResultTables r(acetateMatrix(), 5);
    for (int q = 1; q <= 5; ++q)
        r.logBOut(4 + 3, q) = q;    // lambda = the group's number
    r.failPoint(1, "Err.3");
    r.volume(3, CellValue("NaN"));    // an indeterminate volume: the point has its result
    EXPECT_EQ(texts(ColLogB(r.ctx, 0)), QStringList({"Err.3", "1.000", "NaN", "3.000", "4.000"}));
}

TEST(IonicStrengthAndLogB, ConstantsTableThatDoesNotMatchIsAnError)
{
    ResultTables r(acetateMatrix(), 5);
    FortranArray<double> small(1, 3, 1, 6);
    r.ctx.logBOut = &small;
    EXPECT_THROW(ColLogB(r.ctx, 0), platform::RuntimeError);
    r.ctx.logBOut = nullptr;
    EXPECT_THROW(ColIonStr(r.ctx), platform::RuntimeError);
}

TEST(DominatingSpecies, HighestConcentrationAmongTheRowsHoldingTheComponent)
{
    ResultTables r(acetateMatrix(), 5);
    const double values[5][4] = {
        // H+    Ac-    OH-    HAc
        {1e-3, 2e-3, 1e-11, 5e-3},
        {1e-9, 8e-3, 1e-5, 1e-6},
        {1e-9, 1e-6, 1e-5, 1e-6},      // OH- wins for H+: a negative coefficient competes
        {4e-3, 4e-3, 1e-12, 1e-3},     // a tie: the lower row
        {1e-7, 0.0, 1e-7, 0.0},        // no acetate at all
    };
    for (int p = 1; p <= 5; ++p)
        for (int s = 1; s <= 4; ++s)
            r.conc(s, p, CellValue(values[p - 1][s - 1]));
    EXPECT_EQ(texts(ColDomSpec(r.ctx, 0)), QStringList({"HAc", "Ac-", "OH-", "H+", "H+"}));
    EXPECT_EQ(texts(ColDomSpec(r.ctx, 1)), QStringList({"HAc", "OH-", "OH-", "H+", "H+"}));
    const ColumnCells acetate = ColDomSpec(r.ctx, 2);
    EXPECT_EQ(texts(acetate), QStringList({"HAc", "Ac-", "Ac-", "Ac-", ""}));
    EXPECT_EQ(acetate.value[0], CellValue("HAc"));
    EXPECT_TRUE(acetate.value[4].isEmpty());
    r.conc(3, 2, CellValue("NaN"));
    r.failPoint(4, "Err.3");
    EXPECT_EQ(texts(ColDomSpec(r.ctx, 2)), QStringList({"HAc", "NaN", "Ac-", "Err.3", ""}));
}

TEST(OptimisationColumns, MeasuredDataAndResiduals)
{
    ResultTables r(acetateMatrix(), 6);
    QMap<QPair<int, int>, QString> measured, residuals;
    const QStringList data = {"0.0042", "12.5", "NaN", "", "-0.25", "abc"};
    const QStringList dx = {"-0.0003", "1.234E-03", "NaN", "Exclude", "Err.2", ""};
    for (int p = 1; p <= 6; ++p) {
        measured[{p, 2}] = data[p - 1];
        residuals[{p + 4, 2}] = dx[p - 1];
    }
    r.ctx.optDataCell = [&](int row, int col) { return measured.value({row, col}); };
    r.ctx.optResultCell = [&](int row, int col) { return residuals.value({row, col}); };
    r.ctx.optEntries = {"None", "pH H+", "Tf Cu", " "};
    const ColumnCells shownData = ColOptData(r.ctx, 2);
    EXPECT_EQ(texts(shownData), QStringList({"4.200E-03", "12.500", "NaN", "", "-0.250", "abc"}));
    const ColumnCells shownDx = ColDX(r.ctx, 2);
    EXPECT_EQ(texts(shownDx), QStringList({"-3.000E-04", "1.234E-03", "NaN", "Exclude", "Err.2", ""}));
    // The value behind a cell is the text as read.
    EXPECT_EQ(shownDx.value[1], CellValue("1.234E-03"));
    EXPECT_EQ(shownData.value[0], CellValue("0.0042"));
    EXPECT_TRUE(shownData.value[3].isEmpty());
    // "None", or a data column not in use (its entry a single blank): empty cells.
    EXPECT_EQ(texts(ColDX(r.ctx, 0)), QStringList(6, QString()));
    EXPECT_EQ(texts(ColOptData(r.ctx, 3)), QStringList(6, QString()));
    EXPECT_TRUE(ColOptData(r.ctx, 3).value[0].isEmpty());
}

// The DX column shows the fit's residual itself where the fit computed one, to the column's
// own figures, not the residual grid's three decimals; the value behind the cell is that
// residual at full precision (what the export writes and a chart draws), and a marker passes
// through whatever the residuals say.
TEST(OptimisationColumns, ResidualsAsTheFitComputedThem)
{
    ResultTables r(acetateMatrix(), 5);
    const QStringList grid = {"-0.001", "-0.004", "0.250", "NaN", "Exclude"};
    const double fit[] = {-0.00128, -0.0038, 0.2504, 0.5, 0.5};
    r.ctx.optResultCell = [&](int row, int) { return grid.value(row - 5); };
    r.ctx.optResidual = [&](int p, int d) { return d == 1 ? std::optional<double>(fit[p - 1]) : std::nullopt; };
    r.ctx.optEntries = {"None", "pH H+", "Tf Cu"};
    const ColumnCells dx = ColDX(r.ctx, 1);
    EXPECT_EQ(texts(dx), QStringList({"-1.280E-03", "-3.800E-03", "0.250", "NaN", "Exclude"}));
    EXPECT_EQ(dx.value[0], CellValue(-0.00128));
    EXPECT_EQ(dx.value[2], CellValue(0.2504));
    EXPECT_EQ(dx.value[3], CellValue("NaN"));
    EXPECT_EQ(dx.value[4], CellValue("Exclude"));
    // Without a residual of its own the grid's text is shown and kept as before.
    EXPECT_EQ(texts(ColDX(r.ctx, 2)).first(2), QStringList({"-1.000E-03", "-4.000E-03"}));
    EXPECT_EQ(ColDX(r.ctx, 2).value[0], CellValue("-0.001"));
}

TEST(EmptyColumn, EmptyTextsAndValues)
{
    ResultTables r(acetateMatrix(), 3);
    const ColumnCells e = ColEmpty(r.ctx);
    EXPECT_EQ(texts(e), QStringList({"", "", ""}));
    for (const CellValue& v : e.value)
        EXPECT_TRUE(v.isEmpty());
}

} // namespace
