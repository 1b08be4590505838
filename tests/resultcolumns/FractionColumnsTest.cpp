// Fractions, summed species, n-bar and Z against hand-worked speciation.
#include "ResultTables.h"

#include <gtest/gtest.h>

using namespace rescalc;

namespace {

// A metal M with a ligand L forming ML .. ML4, and a solid ML2(s).
// [MLi] = beta_i [M][L]^i; the totals follow from the rows' coefficients.
struct MetalLigand {
    static constexpr int Points = 3;
    const double logBeta[5] = {0.0, 3.0, 5.5, 7.2, 8.0};
    const double freeM = 1e-4;
    const double freeL[Points] = {1e-4, 1e-3, 1e-2};
    const double solid = 2e-5;   // ML2(s), mol per litre of suspension

    double complex(int i, int p) const { return std::pow(10.0, logBeta[i]) * freeM * std::pow(freeL[p - 1], i); }
    double totalMFluid(int p) const
    {
        double t = 0;
        for (int i = 0; i <= 4; ++i)
            t += complex(i, p);
        return t;
    }
    double totalLFluid(int p) const
    {
        double t = freeL[p - 1];
        for (int i = 1; i <= 4; ++i)
            t += i * complex(i, p);
        return t;
    }
    double boundL(int p) const { return totalLFluid(p) - freeL[p - 1]; }

    static Matrix matrix()
    {
        Matrix m;
        m.noComp = 2;
        m.noSolids = 1;
        m.names = {"M", "L", "ML", "ML2", "ML3", "ML4", "ML2(s)"};
        m.phases = {"Soluble", "Soluble", "Soluble", "Soluble", "Soluble", "Soluble", "Solid"};
        m.coef = {{1, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 2}};
        return m;
    }

    void fill(ResultTables& r) const
    {
        for (int p = 1; p <= Points; ++p) {
            r.conc(1, p, CellValue(freeM));
            r.conc(2, p, CellValue(freeL[p - 1]));
            for (int i = 1; i <= 4; ++i)
                r.conc(2 + i, p, CellValue(complex(i, p)));
            r.conc(7, p, CellValue(solid));
            r.tf(1, p, CellValue(totalMFluid(p)));
            r.tf(2, p, CellValue(totalLFluid(p)));
            r.tc(1, p, CellValue(totalMFluid(p) + solid));
            r.tc(2, p, CellValue(totalLFluid(p) + 2 * solid));
        }
    }
};

void expectNumbers(const ColumnCells& cells, const std::vector<double>& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(cells.value.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(cells.value[i].isNumber()) << "point " << i + 1 << ": " << cells.text[i].toStdString();
        EXPECT_NEAR(cells.value[i].number(), expected[i], tolerance) << "point " << i + 1;
        EXPECT_NEAR(cells.text[i].toDouble(), expected[i], 0.0005 + 1e-12) << "point " << i + 1;
    }
}

TEST(FractionColumns, DistributionOfTheMetalSumsToOne)
{
    const MetalLigand sys;
    ResultTables r(MetalLigand::matrix(), MetalLigand::Points);
    sys.fill(r);
    for (int p = 1; p <= MetalLigand::Points; ++p) {
        double sumAq = 0, sumS = 0;
        for (int s = 1; s <= 7; ++s) {
            if (s == 2)
                continue;   // L holds no M
            sumAq += ColFi(r.ctx, s, 1, false).value[std::size_t(p - 1)].number();
            sumS += ColFi(r.ctx, s, 1, true).value[std::size_t(p - 1)].number();
        }
        // Over the fluid's total the solid's share comes on top of 1.
        EXPECT_NEAR(sumAq, 1.0 + sys.solid / sys.totalMFluid(p), 1e-12);
        EXPECT_NEAR(sumS, 1.0, 1e-12);
    }
    // Each fraction by hand: alpha_i = beta_i [L]^i / sum_j beta_j [L]^j.
    std::vector<double> alpha2;
    for (int p = 1; p <= MetalLigand::Points; ++p)
        alpha2.push_back(sys.complex(2, p) / sys.totalMFluid(p));
    expectNumbers(ColFi(r.ctx, r.row("ML2"), 1, false), alpha2);
    // The ligand's fraction in ML3 weighs the three ligands it holds.
    EXPECT_NEAR(ColFi(r.ctx, r.row("ML3"), 2, false).value[1].number(), 3 * sys.complex(3, 2) / sys.totalLFluid(2), 1e-12);
}

TEST(FractionColumns, CoefficientZeroNegativeAndTinyFractions)
{
    ResultTables r(acetateMatrix(), 1);
    r.conc("OH-", 1, 2.5e-4);
    r.conc("HAc", 1, 4e-7);
    r.conc("Ac-", 1, 1e-3);
    r.total(1, 1, 1e-3);
    r.total(2, 1, 1e-3);
    EXPECT_EQ(ColFi(r.ctx, r.row("OH-"), 1, false).text[0], "-0.250");
    EXPECT_EQ(ColFi(r.ctx, r.row("OH-"), 2, false).text[0], "0.000");
    EXPECT_EQ(ColFi(r.ctx, r.row("HAc"), 2, false).text[0], "0.000");     // 0.0004: no exponent form
    EXPECT_EQ(ColFi(r.ctx, r.row("Ac-"), 2, false).text[0], "1.000");     // its own row
}

TEST(FractionColumns, MarkersZeroTotalsAndNone)
{
    const MetalLigand sys;
    ResultTables r(MetalLigand::matrix(), 5);
    sys.fill(r);
    r.failPoint(2, "Err.2");
    r.total(1, 3, 0.0);
    r.tf(1, 4, CellValue("NaN"));       // a marker in the total, the species a number
    r.tf(1, 5, CellValue(0.0));
    r.conc(3, 5, CellValue(0.0));
    const ColumnCells fi = ColFi(r.ctx, 3, 1, false);
    EXPECT_EQ(texts(fi).mid(1), QStringList({"Err.2", "#Div/0", "NaN", "#Div/0"}));
    EXPECT_EQ(fi.value[2], CellValue("#Div/0"));
    EXPECT_EQ(fi.value[3], CellValue("NaN"));
    // "None" in the component list empties the column, values included.
    const ColumnCells none = ColFi(r.ctx, 3, 0, false);
    EXPECT_EQ(texts(none), QStringList({"", "", "", "", ""}));
    EXPECT_TRUE(none.value[0].isEmpty());
}

TEST(SummedColumns, OneSpeciesEqualsItsSingleColumn)
{
    const MetalLigand sys;
    ResultTables r(MetalLigand::matrix(), MetalLigand::Points);
    sys.fill(r);
    for (bool solids : {false, true}) {
        const ColumnCells sum = ColSumFi(r.ctx, 1, {r.row("ML3")}, solids);
        const ColumnCells single = ColFi(r.ctx, r.row("ML3"), 1, solids);
        EXPECT_EQ(texts(sum), texts(single));
    }
    // The concentration of M held by ML3 alone is [ML3] in mM.
    EXPECT_EQ(texts(ColSumConc(r.ctx, 1, {r.row("ML3")})), texts(ColConc(r.ctx, r.row("ML3"))));
}

TEST(SummedColumns, BoundLigandAndItsShare)
{
    const MetalLigand sys;
    ResultTables r(MetalLigand::matrix(), MetalLigand::Points);
    sys.fill(r);
    const std::vector<int> complexes = {3, 4, 5, 6};
    std::vector<double> boundMilli, boundShare;
    for (int p = 1; p <= MetalLigand::Points; ++p) {
        boundMilli.push_back(1000.0 * sys.boundL(p));
        boundShare.push_back(sys.boundL(p) / sys.totalLFluid(p));
    }
    expectNumbers(ColSumConc(r.ctx, 2, complexes), boundMilli, 1e-9);
    expectNumbers(ColSumFi(r.ctx, 2, complexes, false), boundShare);
    // Every row holding L, free L included, makes up all of it.
    const ColumnCells all = ColSumFi(r.ctx, 2, {2, 3, 4, 5, 6}, false);
    for (const CellValue& v : all.value)
        EXPECT_NEAR(v.number(), 1.0, 1e-12);
}

TEST(SummedColumns, NegativeSumMarkersAndZeroTotals)
{
    Matrix m;
    m.noComp = 1;
    m.names = {"H+", "OH-"};
    m.coef = {{1}, {-1}};
    ResultTables r(m, 5);
    for (int p = 1; p <= 5; ++p) {
        r.conc("H+", p, 1e-9);
        r.conc("OH-", p, 1e-5);
        r.total(1, p, -1e-5);
    }
    r.failPoint(2, "Err.2");
    r.conc(r.row("OH-"), 3, CellValue("NaN"));
    r.total(1, 4, 0.0);
    r.total(1, 5, 0.0);
    const ColumnCells conc = ColSumConc(r.ctx, 1, {1, 2});
    EXPECT_EQ(conc.text[0], "-9.999E-03");
    EXPECT_EQ(conc.text[1], "Err.2");
    EXPECT_EQ(conc.text[2], "NaN");
    EXPECT_EQ(conc.value[2], CellValue("NaN"));
    const ColumnCells fi = ColSumFi(r.ctx, 1, {1, 2}, false);
    EXPECT_EQ(texts(fi), QStringList({"1.000", "Err.2", "NaN", "#Div/0", "#Div/0"}));
    // A marker later in the list wins over a zero total met first.
    r.conc(r.row("OH-"), 4, CellValue("Err.1"));
    EXPECT_EQ(ColSumFi(r.ctx, 1, {1, 2}, false).text[3], "Err.1");
}

TEST(SummedColumns, NothingToSumOrNoComponentGivesAnEmptyColumn)
{
    const MetalLigand sys;
    ResultTables r(MetalLigand::matrix(), 2);
    sys.fill(r);
    EXPECT_EQ(texts(ColSumConc(r.ctx, 1, {})), QStringList({"", ""}));
    EXPECT_EQ(texts(ColSumFi(r.ctx, 0, {3, 4}, false)), QStringList({"", ""}));
    EXPECT_EQ(texts(ColSumFi(r.ctx, r.row("ML"), {3, 4}, false)), QStringList({"", ""}));
}

TEST(NbarColumn, AverageLigandNumberOfTheComplexSeries)
{
    const MetalLigand sys;
    Matrix m = MetalLigand::matrix();
    m.noSolids = 0;       // the complex series in solution only
    m.names.removeLast();
    m.phases.removeLast();
    m.coef.pop_back();
    ResultTables r(m, MetalLigand::Points);
    std::vector<double> nbar;
    for (int p = 1; p <= MetalLigand::Points; ++p) {
        r.conc(1, p, CellValue(sys.freeM));
        r.conc(2, p, CellValue(sys.freeL[p - 1]));
        double num = 0, den = 0;
        for (int i = 0; i <= 4; ++i) {
            const double x = std::pow(10.0, sys.logBeta[i]) * std::pow(sys.freeL[p - 1], i);
            num += i * x;
            den += x;
            if (i > 0)
                r.conc(2 + i, p, CellValue(sys.complex(i, p)));
        }
        r.tf(1, p, CellValue(sys.totalMFluid(p)));
        nbar.push_back(num / den);   // Bjerrum's n-bar = sum i beta_i [L]^i / sum beta_i [L]^i
    }
    expectNumbers(ColNbar(r.ctx, 2, 1), nbar);
    // Bound metal per metal: every row holds one M.
    expectNumbers(ColNbar(r.ctx, 1, 1), {1.0, 1.0, 1.0});
}

TEST(NbarColumn, SolidsCountInTheSumButNotInTheTotal)
{
    const MetalLigand sys;
    ResultTables r(MetalLigand::matrix(), MetalLigand::Points);
    sys.fill(r);
    std::vector<double> expected;
    for (int p = 1; p <= MetalLigand::Points; ++p)
        expected.push_back((sys.boundL(p) + 2 * sys.solid) / sys.totalMFluid(p));
    expectNumbers(ColNbar(r.ctx, 2, 1), expected);
}

// A diprotic acid H2A: H+ and A2- as components, OH-, HA- and H2A.
struct Diprotic {
    static constexpr double Ka1 = 1e-4, Ka2 = 1e-7, Kw = 1e-14, TotalA = 0.01;
    static Matrix matrix()
    {
        Matrix m;
        m.noComp = 2;
        m.names = {"H+", "A2-", "OH-", "HA-", "H2A"};
        m.coef = {{1, 0}, {0, 1}, {-1, 0}, {1, 1}, {2, 1}};
        return m;
    }
    // Fill point p at the given [H+]; returns the protons bound per A by hand.
    static double fill(ResultTables& r, int p, double h)
    {
        const double d = h * h + Ka1 * h + Ka1 * Ka2;
        const double h2a = TotalA * h * h / d, ha = TotalA * Ka1 * h / d, a = TotalA * Ka1 * Ka2 / d;
        const double oh = Kw / h;
        r.conc(1, p, CellValue(h));
        r.conc(2, p, CellValue(a));
        r.conc(3, p, CellValue(oh));
        r.conc(4, p, CellValue(ha));
        r.conc(5, p, CellValue(h2a));
        r.total(1, p, h - oh + ha + 2 * h2a);
        r.total(2, p, TotalA);
        return (ha + 2 * h2a) / TotalA;
    }
};

TEST(ZColumn, ProtonsBoundPerLigand)
{
    ResultTables r(Diprotic::matrix(), 4);
    std::vector<double> z;
    for (int p = 1; p <= 4; ++p)
        z.push_back(Diprotic::fill(r, p, std::pow(10.0, -(2.0 + 2.0 * (p - 1)))));   // pH 2, 4, 6, 8
    expectNumbers(ColZ(r.ctx, 1, 2), z, 1e-9);
    // At pH = pKa1 the first proton is half bound: Z is close to 1.5.
    EXPECT_GT(z[1], 1.4);
    EXPECT_LT(z[1], 1.6);
}

TEST(ZColumn, WithoutALoneHydroxideRowZIsTotalLessFree)
{
    Matrix m = Diprotic::matrix();
    m.coef[2] = {-1, 1};    // no row made of a lone minus one proton
    ResultTables r(m, 1);
    Diprotic::fill(r, 1, 1e-5);
    const double tc = r.calcRes(1 + 2 + 1, 1).number(), free = 1e-5;
    expectNumbers(ColZ(r.ctx, 1, 2), {(tc - free) / Diprotic::TotalA});
}

TEST(ZColumn, FirstOfSeveralLoneHydroxideRows)
{
    Matrix m = Diprotic::matrix();
    m.names << "OH-b";
    m.coef.push_back({-1, 0});
    ResultTables r(m, 1);
    Diprotic::fill(r, 1, 1e-9);
    r.conc(6, 1, CellValue(7.0));   // would spoil Z if it were used
    const double tc = r.calcRes(1 + 2 + 1, 1).number();
    expectNumbers(ColZ(r.ctx, 1, 2), {(tc - 1e-9 + 1e-5) / Diprotic::TotalA});
}

TEST(NbarAndZ, MarkersAndZeroDenominators)
{
    ResultTables r(Diprotic::matrix(), 6);
    for (int p = 1; p <= 6; ++p)
        Diprotic::fill(r, p, 1e-5);
    r.failPoint(1, "Err.3");
    r.total(2, 2, 0.0);                    // no A at all
    r.conc(1, 3, CellValue("NaN"));        // free H+ indeterminate
    r.tc(2, 4, CellValue("NaN"));          // total of A indeterminate
    r.tf(2, 4, CellValue("NaN"));
    r.conc(3, 5, CellValue("NaN"));        // OH- indeterminate
    const ColumnCells z = ColZ(r.ctx, 1, 2);
    EXPECT_EQ(texts(z).mid(0, 5), QStringList({"Err.3", "#DIV/0!", "NaN", "NaN", "NaN"}));
    EXPECT_EQ(z.value[1], CellValue("#DIV/0!"));
    EXPECT_TRUE(z.value[5].isNumber());
    const ColumnCells nbar = ColNbar(r.ctx, 1, 2);
    EXPECT_EQ(texts(nbar).mid(0, 4), QStringList({"Err.3", "#DIV/0!", "1.081", "NaN"}));
    EXPECT_EQ(nbar.value[1], CellValue("#DIV/0!"));
    // "None" as the second component empties both.
    EXPECT_EQ(texts(ColZ(r.ctx, 1, 0)), QStringList(6, QString()));
    EXPECT_EQ(texts(ColNbar(r.ctx, 1, 0)), QStringList(6, QString()));
}

} // namespace
