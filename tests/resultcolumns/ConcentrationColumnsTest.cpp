// Concentrations, activities and totals, with and without a Donnan phase.
#include "ResultTables.h"

#include "results/CalcFormat.h"

#include <gtest/gtest.h>

using namespace rescalc;

namespace {

TEST(ConcentrationColumns, WeakAcidAtItsPKa)
{
    // 10 mM acetic acid at pH = pKa = 4.76: half of it dissociated.
    ResultTables r(acetateMatrix(), 1);
    // h is 1.738E-05 and oh 5.754E-10 mol per litre; the concentration columns show them times
    // 1000, in mM.
    const double h = std::pow(10.0, -4.76), oh = 1e-14 / h;
    r.conc("H+", 1, h);
    r.conc("Ac-", 1, 0.005);
    r.conc("OH-", 1, oh);
    r.conc("HAc", 1, 0.005);
    r.act(1, 1, CellValue(h));
    // OH- counts as minus one H+ and HAc as plus one, which gives the proton total h - oh + 0.005.
    r.total(1, 1, h - oh + 0.005);
    r.total(2, 1, 0.01);

    EXPECT_EQ(ColConc(r.ctx, r.row("HAc")).text[0], "5.000");
    EXPECT_EQ(ColConc(r.ctx, r.row("H+")).text[0], "0.017");
    EXPECT_EQ(ColConc(r.ctx, r.row("OH-")).text[0], "5.754E-07");
    // Logarithms are taken of mol per litre, not of the mM shown above: -4.760 belongs to 0.017
    // mM. Activities likewise stay unscaled.
    EXPECT_EQ(ColLogConc(r.ctx, r.row("H+")).text[0], "-4.760");
    EXPECT_EQ(ColNegLogConc(r.ctx, r.row("H+")).text[0], "4.760");
    EXPECT_EQ(ColNegLogConc(r.ctx, r.row("OH-")).text[0], "9.240");
    EXPECT_EQ(ColAct(r.ctx, 1).text[0], "1.738E-05");
    EXPECT_EQ(ColLogAct(r.ctx, 1).text[0], "-4.760");
    EXPECT_EQ(ColTf(r.ctx, 2).text[0], "10.000");
    EXPECT_EQ(ColLogTc(r.ctx, 2).text[0], "-2.000");
    // The value behind a cell is the unformatted number, in the column's unit.
    EXPECT_DOUBLE_EQ(ColConc(r.ctx, r.row("H+")).value[0].number(), 1000.0 * h);
    EXPECT_DOUBLE_EQ(ColNegLogConc(r.ctx, r.row("H+")).value[0].number(), 4.76);
}

TEST(ConcentrationColumns, SmallZeroAndNegativeValues)
{
    ResultTables r(acetateMatrix(), 5);
    // The second and third values straddle the switch of format at 0.01 mM. The unrounded number
    // decides: 0.0099999 mM is shown as 1.000E-02, although it rounds to the same figure as its
    // neighbour's 0.010.
    const double conc[] = {0.0, 1e-5, 0.99999e-5, -1.2e-18, 2.0};
    for (int p = 1; p <= 5; ++p)
        r.conc(3, p, CellValue(conc[p - 1]));
    EXPECT_EQ(texts(ColConc(r.ctx, 3)), QStringList({"0.000E+00", "0.010", "1.000E-02", "-1.200E-15", "2000.000"}));
    // Zero and negative concentrations have no logarithm and give #NUM!, while 2 mol per litre
    // gives 0.301.
    EXPECT_EQ(texts(ColLogConc(r.ctx, 3)), QStringList({"#NUM!", "-5.000", "-5.000", "#NUM!", "0.301"}));
    EXPECT_EQ(texts(ColNegLogConc(r.ctx, 3)), QStringList({"#NUM!", "5.000", "5.000", "#NUM!", "-0.301"}));
    EXPECT_EQ(ColLogConc(r.ctx, 3).value[0], CellValue("#NUM!"));

    // Totals test their magnitude; the logarithm is of the magnitude.
    const double totals[] = {-0.004, -0.000005, 0.0, 1e-3, -2.0};
    // -0.000005 becomes -0.005 mM, whose magnitude is below 0.01, hence the exponent form; -0.004
    // becomes -4.000 and its logarithm is log10(0.004) = -2.398.
    for (int p = 1; p <= 5; ++p)
        r.total(1, p, totals[p - 1]);
    EXPECT_EQ(texts(ColTf(r.ctx, 1)), QStringList({"-4.000", "-5.000E-03", "0.000E+00", "1.000", "-2000.000"}));
    EXPECT_EQ(texts(ColLogTf(r.ctx, 1)), QStringList({"-2.398", "-5.301", "#NUM!", "-3.000", "0.301"}));
    EXPECT_EQ(texts(ColTc(r.ctx, 1)), texts(ColTf(r.ctx, 1)));
}

TEST(ConcentrationColumns, MarkersPassThroughPointByPoint)
{
    ResultTables r(acetateMatrix(), 4);
    for (int p = 1; p <= 4; ++p) {
        r.conc(4, p, CellValue(1e-3));
        r.act(4, p, CellValue(1e-3));
        r.total(2, p, 1e-2);
    }
    // The failures are set after the numbers so that they replace them. They reach concentrations,
    // activities and totals alike, whereas the two markers set by conc below touch row 4's
    // concentration only; totals and activities keep their numbers at points 1 and 4.
    r.failPoint(2, "Err.2");
    r.failPoint(3, "Err.3");
    r.conc(4, 4, CellValue("NaN"));
    r.conc(4, 1, CellValue("Err.1"));
    const QStringList expected = {"Err.1", "Err.2", "Err.3", "NaN"};
    EXPECT_EQ(texts(ColConc(r.ctx, 4)), expected);
    EXPECT_EQ(texts(ColLogConc(r.ctx, 4)), expected);
    EXPECT_EQ(ColNegLogConc(r.ctx, 4).value[2], CellValue("Err.3"));
    EXPECT_EQ(texts(ColTf(r.ctx, 2)), QStringList({"10.000", "Err.2", "Err.3", "10.000"}));
    EXPECT_EQ(texts(ColLogAct(r.ctx, 4)), QStringList({"-3.000", "Err.2", "Err.3", "-3.000"}));
}

TEST(ConcentrationColumns, TsSumsTheSolubleRowsOnly)
{
    // H+ bound to a surface site and as OH-; only the dissolved rows count.
    Matrix m;
    m.noComp = 2;
    m.names = {"H+", "SOH", "OH-", "SOH2+", "H2(g)"};
    m.phases = {"Soluble", "Surf.Comp.", "Soluble", "Surface", "Gas"};
    m.coef = {{1, 0}, {0, 1}, {-1, 0}, {1, 1}, {2, 0}};
    ResultTables r(m, 3, 1);
    const double h = 1e-4, oh = 1e-10;
    for (int p = 1; p <= 3; ++p) {
        r.conc("H+", p, h);
        r.conc("OH-", p, oh);
        // Counted by mistake, the surface species would add 5 mM and the gas 0.002 mM to a sum of
        // about 0.1 mM, so the check below would fail.
        r.conc("SOH2+", p, 5e-3);
        r.conc("H2(g)", p, 1e-6);
    }
    r.conc(r.row("SOH"), 3, CellValue("NaN"));   // a marker in a row that adds nothing
    const ColumnCells ts = ColTs(r.ctx, 1);
    EXPECT_NEAR(ts.value[0].number(), 1000.0 * (h - oh), 1e-15);
    EXPECT_EQ(ts.text[0], "0.100");
    // SOH is not soluble and has coefficient 0 for H+, yet its marker still decides the cell:
    // markers are looked for in more rows than are summed.
    EXPECT_EQ(ts.text[2], "NaN");
    EXPECT_EQ(ts.value[2], CellValue("NaN"));
}

TEST(ConcentrationColumns, TsOfAComponentWithoutItsOwnColumnIsEmpty)
{
    Matrix m = acetateMatrix();
    // Component 1's own row now holds two of it instead of one. The column then comes back blank
    // in text and value, not as a zero.
    m.coef[0] = {2, 0};
    ResultTables r(m, 2);
    const ColumnCells ts = ColTs(r.ctx, 1);
    EXPECT_EQ(texts(ts), QStringList({"", ""}));
    EXPECT_TRUE(ts.value[0].isEmpty());
}

// A Donnan problem: the bulk rows, a surface, a Donnan-phase copy of H+ and a solid.
Matrix donnanMatrix()
{
    Matrix m;
    m.noComp = 2;
    m.noSolids = 1;
    m.names = {"H+", "SOH", "SO-", "H+D", "Gibbsite"};
    m.phases = {"Soluble", "Surf.Comp.", "Surface", "Donnan", "Solid"};
    // H+D has the same coefficients as H+, so only its phase and its place after the three bulk
    // rows tell the two apart. Gibbsite holds neither component.
    m.coef = {{1, 0}, {0, 1}, {-1, 1}, {1, 0}, {0, 0}};
    return m;
}

// Volumes are text in ml/g, as the context takes them, and cs1 and cs2 are solids in g/dm3. F is
// the sum of volume times solids over 1000: 2 * 10 / 1000 = 0.02, or (1 * 10 + 1 * 10) / 1000.
struct DonnanCase {
    const char* name;
    int noSurf;
    const char* volume1;
    double cs1;
    const char* volume2;
    double cs2;
};

TEST(DonnanRescaling, ByTheVolumeFractionOfTheDonnanPhase)
{
    // F = 0.02 in each case: 2 ml/g at 10 g/dm3, or spread over two surfaces.
    const DonnanCase cases[] = {
        {"surface 1 alone", 1, "2", 10.0, "", 0.0},
        {"only surface 2 has a Donnan volume", 2, "", 5.0, "2", 10.0},
        {"both surfaces", 2, "1", 10.0, "1", 10.0},
    };
    for (const DonnanCase& c : cases) {
        ResultTables r(donnanMatrix(), 1, c.noSurf);
        r.ctx.noOfBulkSpecies = 3;
        r.ctx.useDonnan = true;
        r.ctx.surfaces[1].donnanVolume = c.volume1;
        r.ctx.surfaces[2].donnanVolume = c.volume2;
        r.surf(1, 9, 1, CellValue(c.cs1));
        // The second surface gets its solids only when the tables were built for two surfaces.
        if (c.noSurf > 1)
            r.surf(2, 9, 1, CellValue(c.cs2));
        for (int s = 1; s <= 5; ++s) {
            r.conc(s, 1, CellValue(1e-3));
            r.act(s, 1, CellValue(1e-3));
        }
        r.total(1, 1, 1e-3);
        SCOPED_TRACE(c.name);
        // A Donnan row is multiplied by (1 - F) / F, so 1 mM becomes 0.98 / 0.02 = 49 mM. The
        // surface and solid rows and the totals are multiplied by 1 - F, giving 0.980, and
        // dissolved H+ stays as it is.
        EXPECT_EQ(ColConc(r.ctx, r.row("H+D")).text[0], "49.000");
        EXPECT_EQ(ColConc(r.ctx, r.row("SOH")).text[0], "0.980");
        EXPECT_EQ(ColConc(r.ctx, r.row("SO-")).text[0], "0.980");
        EXPECT_EQ(ColConc(r.ctx, r.row("Gibbsite")).text[0], "0.980");
        EXPECT_EQ(ColConc(r.ctx, r.row("H+")).text[0], "1.000");
        EXPECT_EQ(ColLogConc(r.ctx, r.row("H+D")).text[0], "-1.310");     // log10(0.049)
        EXPECT_EQ(ColNegLogConc(r.ctx, r.row("Gibbsite")).text[0], "3.009");  // -log10(0.98e-3)
        EXPECT_EQ(ColAct(r.ctx, r.row("H+D")).text[0], "1.000E-03");    // activities are never rescaled
        EXPECT_EQ(ColTf(r.ctx, 1).text[0], "0.980");
        EXPECT_EQ(ColTc(r.ctx, 1).text[0], "0.980");
        EXPECT_NEAR(ColLogTf(r.ctx, 1).value[0].number(), std::log10(0.98e-3), 1e-12);
        EXPECT_NEAR(ColConc(r.ctx, r.row("H+D")).value[0].number(), 49.0, 1e-12);
    }
}

TEST(DonnanRescaling, NoneWithoutADonnanPhase)
{
    ResultTables r(donnanMatrix(), 1, 1);
    // Volume and solids are those that give F = 0.02 above, but no bulk count or Donnan flag is
    // set here, so they must have no effect.
    r.ctx.surfaces[1].donnanVolume = "2";
    r.surf(1, 9, 1, CellValue(10.0));
    for (int s = 1; s <= 5; ++s)
        r.conc(s, 1, CellValue(1e-3));
    r.total(1, 1, 1e-3);
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(ColConc(r.ctx, s).text[0], "1.000") << s;
    EXPECT_EQ(ColTf(r.ctx, 1).text[0], "1.000");
}

TEST(DonnanRescaling, NoDonnanVolumeOrAnUnreadableOne)
{
    ResultTables r(donnanMatrix(), 4, 1);
    r.ctx.noOfBulkSpecies = 3;
    for (int p = 1; p <= 4; ++p) {
        for (int s = 1; s <= 5; ++s)
            r.conc(s, p, CellValue(1e-3));
        r.total(1, p, 1e-3);
        r.surf(1, 9, p, CellValue(10.0));
    }
    // With no solids F is 0: the Donnan row would divide by zero and shows #DIV/0!, while a total
    // is multiplied by 1 - 0 and stays 1.000. An indeterminate F turns both into NaN.
    r.surf(1, 9, 2, CellValue(0.0));       // no surface phase at point 2
    r.surf(1, 9, 3, CellValue("NaN"));     // indeterminate at point 3
    r.ctx.surfaces[1].donnanVolume = "2";
    const int donnanRow = r.row("H+D");
    EXPECT_EQ(texts(ColConc(r.ctx, donnanRow)), QStringList({"49.000", "#DIV/0!", "NaN", "49.000"}));
    EXPECT_EQ(ColLogConc(r.ctx, donnanRow).value[1], CellValue("#DIV/0!"));
    EXPECT_EQ(texts(ColTf(r.ctx, 1)), QStringList({"0.980", "1.000", "NaN", "0.980"}));
    // A bulk row needs no factor, so the surface's marker does not reach it.
    EXPECT_EQ(texts(ColConc(r.ctx, 1)), QStringList({"1.000", "1.000", "1.000", "1.000"}));

    // A volume that is not a number makes F indeterminate even at point 1, where the solids are
    // valid; the bulk row is again untouched.
    r.ctx.surfaces[1].donnanVolume = "two";
    EXPECT_EQ(ColConc(r.ctx, donnanRow).text[0], "NaN");
    EXPECT_EQ(ColTf(r.ctx, 1).text[0], "NaN");
    EXPECT_EQ(ColConc(r.ctx, 1).text[0], "1.000");
}

TEST(ConcentrationColumns, RowsOutsideTheMatrixGiveAnEmptyColumn)
{
    // The matrix has four rows and two components, so 0, 5, 3 and -1 all miss. The column still
    // has one blank cell per point.
    ResultTables r(acetateMatrix(), 2);
    for (const ColumnCells& cells : {ColConc(r.ctx, 0), ColAct(r.ctx, 5), ColTf(r.ctx, 3), ColLogTc(r.ctx, -1)})
        EXPECT_EQ(texts(cells), QStringList({"", ""}));
}

TEST(ConcentrationColumns, ResultTableThatDoesNotMatchTheCountsIsAnError)
{
    ResultTables r(acetateMatrix(), 2);
    // Row 1 is valid in itself, so the exception comes from the species count that no longer fits
    // the result table.
    r.ctx.noSpecies = 10;
    EXPECT_THROW(ColConc(r.ctx, 1), platform::RuntimeError);
}

} // namespace
