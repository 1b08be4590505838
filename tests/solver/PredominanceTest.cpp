// Predominance records of small diagrams against hand-worked predominance.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace eqztest;

namespace {

struct Record {
    double x = 0, y = 0;
    std::vector<int> rows;
};

struct Diagram {
    int32_t count = 0;
    std::vector<Record> records;
    int flagged = 0; // points flagged Err.1-3
};

// Builds the problem, asks for a diagram and reads the records back; the
// record buffer holds exactly `cap` records and a guard zone behind them.
Diagram runDiagram(Problem& pr, std::array<int32_t, 4> request, int32_t cap = -1)
{
    pr.build();
    const long long np = static_cast<long long>(pr.points[0]) * std::max(pr.points[1], 1);
    if (cap < 0)
        cap = static_cast<int32_t>(np);
    for (int i = 0; i < 4; ++i)
        pr.diagram[i] = request[i];
    const double guard = 4242.5;
    std::vector<double> dom(50 * static_cast<size_t>(cap) + 64, guard);
    const int d = pr.output[0];
    std::vector<double> result((d + 1) * np), logB((pr.N() + 3) * np);
    int32_t rc = static_cast<int32_t>(result.size()), lc = static_cast<int32_t>(logB.size());
    Diagram out;
    out.count = cap;
    NEWDLLEQZ(pr.intHead.data(), pr.realHead.data(), pr.diagram.data(), pr.backElec.data(), pr.donnan.data(),
              pr.excluded.data(), pr.surfPairs.data(), pr.output.data(), pr.points.data(), pr.varKind.data(),
              pr.conc.data(), pr.species.data(), pr.ionPar.data(), logB.data(), result.data(), &lc, &rc, &out.count,
              dom.data());
    for (size_t i = 50 * static_cast<size_t>(cap); i < dom.size(); ++i)
        if (dom[i] != guard)
            ADD_FAILURE() << "record written past the capacity at value " << i;
    for (long long pos = 0, p = 0; p < np && pos < static_cast<long long>(result.size()); ++p) {
        const double v = result[pos];
        if (v == -99991.0 || v == -99992.0) {
            ++out.flagged;
            ++pos;
            continue;
        }
        if (v == -99990.0) {
            ++out.flagged;
            ++pos;
        }
        pos += d;
    }
    for (int i = 0; i < out.count && i < cap; ++i) {
        const double* r = &dom[50 * static_cast<size_t>(i)];
        Record rec;
        rec.x = r[0];
        rec.y = r[1];
        for (int k = 0; k < static_cast<int>(r[2]); ++k)
            rec.rows.push_back(static_cast<int>(r[3 + k]));
        out.records.push_back(rec);
    }
    return out;
}

// Diagram code as the calculation run writes it.
int32_t code(int base, bool fu, int col) { return base + (fu ? 30 : 0) + col; }

// ---------------------------------------------------------------------------
// Diprotic acid H2A, pKa 4 and 10: H2A below pH 4, HA- between, A2- above,
// whatever the total.

TEST(Predominance, DiproticAcidBoundariesLieAtThePKas)
{
    Problem pr;
    pr.addComp("H+", 10, -1.1, -0.2); // pH 1.1 .. 12.9 in steps of 0.2
    pr.addComp("A2-", 7, -6.0, 1.0);  // log Tc -6 .. -1
    pr.add("OH-", -14, {-1, 0});
    pr.add("HA-", 10, {1, 1});
    pr.add("H2A", 14, {2, 1});
    pr.nPoints = 60;
    pr.nGroups = 6;
    const Diagram dia = runDiagram(pr, {code(60, false, 2), -1, 2, 0});
    ASSERT_EQ(dia.flagged, 0);
    ASSERT_EQ(dia.count, 360);
    for (const Record& r : dia.records) {
        const double pH = r.x;
        const int expected = pH < 4 ? pr.row("H2A") : pH < 10 ? pr.row("HA-") : pr.row("A2-");
        ASSERT_EQ(r.rows, std::vector<int>{expected}) << "pH " << pH << " log Tc " << r.y;
    }
}

// ---------------------------------------------------------------------------
// A metal M2+ that hydrolyses (MOH+, the dimer M2(OH)2 2+) and precipitates as
// M(OH)2(s), next to an anion X- whose solid XH(s) holds no metal. H+ is the
// x axis (log{H+}), the metal's log Tc the y axis.

constexpr double lgMOH = -8, lgDimer = -10, lgMOH2s = -11, lgXHs = 9, tX = 0.01;

// Rows in "Not Use": they take no metal and must never predominate.
struct Excluded { bool dimer = false, metalSolid = false; };

Problem metalProblem(Excluded ex = {})
{
    Problem pr;
    pr.addComp("H+", 10, -3.05, -0.2); // pH 3.05 .. 10.85
    pr.addComp("M2+", 7, -8.03, 0.25); // log Tc -8.03 .. -1.28
    pr.addComp("X-", 2, tX);
    pr.add("OH-", -14, {-1, 0, 0});
    pr.add("MOH+", lgMOH, {-1, 1, 0});
    pr.add("M2(OH)2", lgDimer, {-2, 2, 0}).excluded = ex.dimer;
    pr.addSolid("XH(s)", lgXHs, {1, 0, 1});
    pr.addSolid("M(OH)2(s)", lgMOH2s, {-2, 1, 0}).excluded = ex.metalSolid;
    pr.nPoints = 40;
    pr.nGroups = 28;
    return pr;
}

// Hand-worked predominance at {H+} = h and metal total T; empty when the
// point lies within rounding of a boundary.
std::vector<int> expectedRows(const Problem& pr, double lh, double lT, int base, bool fu, Excluded ex = {})
{
    const double h = std::pow(10.0, lh), T = std::pow(10.0, lT);
    const double a = std::pow(10.0, lgMOH) / h;
    const double k = ex.dimer ? 0.0 : std::pow(10.0, lgDimer) / (h * h);
    // T = m (1 + a) + 2 k m^2 without the solid
    const double m0 = 2 * T / ((1 + a) + std::sqrt((1 + a) * (1 + a) + 8 * k * T));
    const double msat = std::pow(10.0, -lgMOH2s) * h * h;
    const bool solidM = !ex.metalSolid && m0 > msat;
    const double xOmega = std::pow(10.0, lgXHs) * tX * h;
    const bool solidX = xOmega > 1;
    const double m = solidM ? msat : m0;
    struct Cand { int row; double measure; };
    std::vector<Cand> c = {{pr.row("M2+"), m}, {pr.row("MOH+"), a * m}};
    if (!ex.dimer)
        c.push_back({pr.row("M2(OH)2"), (fu ? 2 : 1) * k * m * m});
    auto near = [](double u, double v) { return std::fabs(u - v) <= 1e-6 * std::max(u, v); };
    if ((!ex.metalSolid && near(m0, msat)) || near(xOmega, 1))
        return {};
    std::sort(c.begin(), c.end(), [](const Cand& u, const Cand& v) { return u.measure > v.measure; });
    if (near(c[0].measure, c[1].measure))
        return {};
    std::vector<int> rows;
    if (base == 40 && solidX)
        rows.push_back(pr.row("XH(s)"));
    if (base != 60 && solidM)
        rows.push_back(pr.row("M(OH)2(s)"));
    if (rows.empty())
        rows.push_back(c[0].row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct Options { int base; bool fu; bool xNeg; bool yNeg; };

class PredominanceOptions : public ::testing::TestWithParam<Options> {};

TEST_P(PredominanceOptions, RecordsMatchHandWorkedPredominanceOnTheSignedGrid)
{
    const Options o = GetParam();
    Problem pr = metalProblem();
    const Diagram dia = runDiagram(pr, {code(o.base, o.fu, 2), o.xNeg ? -1 : 1, o.yNeg ? -2 : 2, 2});
    ASSERT_EQ(dia.flagged, 0);
    ASSERT_EQ(dia.count, 40 * 28);
    int checked = 0;
    for (int g = 1; g <= 28; ++g)
        for (int i = 1; i <= 40; ++i) {
            const Record& r = dia.records[(g - 1) * 40 + (i - 1)];
            const double lh = -3.05 - 0.2 * (i - 1), lT = -8.03 + 0.25 * (g - 1);
            ASSERT_DOUBLE_EQ(r.x, o.xNeg ? -lh : lh);
            ASSERT_DOUBLE_EQ(r.y, o.yNeg ? -lT : lT);
            const std::vector<int> want = expectedRows(pr, lh, lT, o.base, o.fu);
            if (want.empty())
                continue;
            ++checked;
            ASSERT_EQ(r.rows, want) << "pH " << -lh << " log Tc " << lT;
        }
    EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryCombination, PredominanceOptions,
                         ::testing::Values(Options{60, false, false, false}, Options{60, true, true, false},
                                           Options{50, false, false, true}, Options{50, true, true, true},
                                           Options{40, false, true, false}, Options{40, true, false, true},
                                           Options{60, false, true, true}, Options{40, true, true, true},
                                           Options{50, true, false, false}));

TEST(Predominance, GridShowsEveryKindOfArea)
{
    // guards the fixture: the option tests above are only as strong as the
    // variety of areas the grid crosses
    Problem pr = metalProblem();
    const Diagram dia = runDiagram(pr, {code(40, true, 2), 1, 2, 2});
    std::vector<std::vector<int>> seen;
    for (const Record& r : dia.records)
        if (std::find(seen.begin(), seen.end(), r.rows) == seen.end())
            seen.push_back(r.rows);
    const int M = pr.row("M2+"), MOH = pr.row("MOH+"), D = pr.row("M2(OH)2"), XH = pr.row("XH(s)"),
              MS = pr.row("M(OH)2(s)");
    for (const std::vector<int>& area : std::vector<std::vector<int>>{{M}, {MOH}, {D}, {XH}, {MS}, {XH, MS}})
        EXPECT_NE(std::find(seen.begin(), seen.end(), area), seen.end()) << "missing area starting " << area[0];
}

TEST(Predominance, FormulaUnitsMoveTheDimerBoundary)
{
    // at pH 7 (k = 1e4) the dimer holds more metal than M2+ once 2 k m > 1,
    // and is the more abundant row once k m > 1: between the two, only the
    // weighted count makes it predominate
    Problem pr;
    pr.addComp("H+", 9, -7.0);
    pr.addComp("M2+", 7, -4.2, 0.05);
    pr.add("M2(OH)2", lgDimer, {-2, 2});
    pr.nPoints = 1;
    pr.nGroups = 13; // log Tc -4.2 .. -3.6
    const Diagram plain = runDiagram(pr, {code(60, false, 2), 0, 2, 2});
    const Diagram weighed = runDiagram(pr, {code(60, true, 2), 0, 2, 2});
    ASSERT_EQ(plain.count, 13);
    ASSERT_EQ(weighed.count, 13);
    const double k = 1e4;
    for (int g = 0; g < 13; ++g) {
        const double T = std::pow(10.0, -4.2 + 0.05 * g);
        const double m = 2 * T / (1 + std::sqrt(1 + 8 * k * T)); // T = m + 2 k m^2
        const int M = pr.row("M2+"), D = pr.row("M2(OH)2");
        EXPECT_EQ(plain.records[g].rows, std::vector<int>{k * m > 1 ? D : M}) << T;
        EXPECT_EQ(weighed.records[g].rows, std::vector<int>{2 * k * m > 1 ? D : M}) << T;
        // the x axis names no component: its value cannot be given
        EXPECT_TRUE(std::isnan(plain.records[g].x));
    }
}

TEST(Predominance, ExcludedRowsNeverPredominate)
{
    // the dimer and the metal's solid in "Not Use": neither takes metal nor
    // ever wins an area, and the excluded solid never precipitates
    for (int base : {60, 50, 40}) {
        const Excluded ex{true, true};
        Problem pr = metalProblem(ex);
        const Diagram dia = runDiagram(pr, {code(base, true, 2), 1, 2, 2});
        ASSERT_EQ(dia.count, 40 * 28);
        int checked = 0;
        for (const Record& r : dia.records) {
            const std::vector<int> want = expectedRows(pr, r.x, r.y, base, true, ex);
            if (want.empty())
                continue;
            ++checked;
            ASSERT_EQ(r.rows, want) << "base " << base << " pH " << -r.x << " log Tc " << r.y;
        }
        EXPECT_GT(checked, 1000);
    }
}

TEST(Predominance, ExactTieGoesToTheLowerRow)
{
    // two rows with the same constant and stoichiometry are always equal
    Problem pr;
    pr.addComp("H+", 9, -7.0);
    pr.addComp("L-", 7, -3.0, 1.0);
    pr.add("HL", 9, {1, 1});
    pr.add("HL'", 9, {1, 1});
    pr.nPoints = 1;
    pr.nGroups = 2;
    const Diagram dia = runDiagram(pr, {code(60, false, 2), 1, 2, 2});
    ASSERT_EQ(dia.count, 2);
    for (const Record& r : dia.records)
        EXPECT_EQ(r.rows, std::vector<int>{pr.row("HL")});
}

// ---------------------------------------------------------------------------
// A diagram over two activities (log{H+} on x, log{Cu2+} on y) with CuO(s),
// whose components are then both fixed: its ratio 10^(-7.64 + log{Cu2+} +
// 2 pH) is fixed at each point. Where it exceeds 1 the point is flagged Err.3,
// yet still gets its record, which lists the solid wherever the solution is
// saturated with it: the diagram shows the solid's field.

Problem copperOverActivities()
{
    Problem pr;
    pr.addComp("H+", 10, -4.0, -2.0); // pH 4, 6, 8, 10
    pr.addComp("Cu+2", 11, -8.0, 3.0); // log{Cu2+} -8, -5, -2
    pr.add("OH-", -14, {-1, 0});
    pr.add("CuOH+", -7.95, {-1, 1});
    pr.add("Cu(OH)2", -16.2, {-2, 1});
    pr.add("Cu(OH)3-", -26.6, {-3, 1});
    pr.add("Cu(OH)4-2", -39.7, {-4, 1});
    pr.addSolid("CuO(s)", -7.64, {-2, 1});
    pr.nPoints = 4;
    pr.nGroups = 3;
    return pr;
}

TEST(Predominance, SolidOfTwoFixedActivitiesShowsItsFieldWhereTheSolutionIsSaturated)
{
    // log[x] of each copper row at pH and log{Cu2+}: log B + log{Cu2+} + n pH.
    // Where CuO(s) is not listed the soluble row with the most copper
    // predominates: Cu2+ at pH 4 and 6 (CuOH+ is 10^-1.95 of it at pH 6);
    // without solids, CuOH+ at pH 8 (10^0.05 against Cu(OH)2's 10^-0.2) and
    // Cu(OH)2 at pH 10 (10^3.8 against Cu(OH)3-'s 10^3.4).
    Problem pr = copperOverActivities();
    const int CuO = pr.row("CuO(s)");
    auto soluble = [&](double pH) {
        const std::vector<std::pair<const char*, std::pair<double, int>>> rows = {
            {"Cu+2", {0, 0}}, {"CuOH+", {-7.95, 1}}, {"Cu(OH)2", {-16.2, 2}},
            {"Cu(OH)3-", {-26.6, 3}}, {"Cu(OH)4-2", {-39.7, 4}}};
        const char* best = nullptr;
        double most = -HUGE_VAL;
        for (const auto& [name, c] : rows)
            if (c.first + c.second * pH > most) {
                most = c.first + c.second * pH;
                best = name;
            }
        return pr.row(best);
    };
    for (const int base : {50, 40, 60}) {
        SCOPED_TRACE(base);
        const Diagram dia = runDiagram(pr, {code(base, false, 2), -1, 2, 2});
        // flagged exactly where -7.64 + log{Cu2+} + 2 pH > 0: 7 of the 12
        EXPECT_EQ(dia.flagged, 7);
        ASSERT_EQ(dia.count, 12); // every point has its record
        int solidPoints = 0;
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 4; ++i) {
                const Record& r = dia.records[g * 4 + i];
                const double pH = 4 + 2 * i, lgCu = -8 + 3 * g;
                ASSERT_DOUBLE_EQ(r.x, pH);
                ASSERT_DOUBLE_EQ(r.y, lgCu);
                const bool saturated = -7.64 + lgCu + 2 * pH >= 0;
                solidPoints += saturated;
                const int want = saturated && base != 60 ? CuO : soluble(pH);
                if (!saturated)
                    ASSERT_EQ(want, pr.row("Cu+2")) << "pH " << pH;
                EXPECT_EQ(r.rows, std::vector<int>{want}) << "pH " << pH << " log{Cu2+} " << lgCu;
            }
        EXPECT_EQ(solidPoints, 7);
    }
}

TEST(Predominance, SolidOfFixedActivitiesBesideOneWithAFreeComponent)
{
    // H+ fixed at pH 8, Cu2+ fixed at log{Cu2+} -6, -4 and -2, carbonate by
    // its total: CuO(s) is judged by its fixed ratio, log K + log{Cu2+} + 16,
    // CuCO3(s) by the phase search in the solution without CuO(s), whose
    // composition CuO(s) cannot change. There CuCO3(s) is present (ratio 1)
    // where 10^9.63 {Cu2+} {CO3 2-} would exceed 1 without it, {CO3 2-} =
    // 1e-3 / (1 + 10^(10.33 - 8) + 10^(16.68 - 16)): log{Cu2+} -4 and -2, not
    // -6. A point is flagged where CuO(s)'s ratio is above 1; its record, as
    // the record of a point where that ratio is exactly 1 (an ordinary
    // point), lists every solid with a ratio of 1 or more, in matrix order;
    // with none, the soluble row with the most copper (CuOH+, 10^0.05 of
    // Cu2+ at pH 8).
    const struct {
        const char* name;
        double cuO; // log K of CuO(s)
        int flagged;
    } cases[] = {
        // 2.36, 4.36, 6.36: every point flagged
        {"CuO(s) above saturation everywhere", -7.64, 3},
        // -2, 0, 2: under, exactly at, and above saturation
        {"CuO(s) exactly saturated at log{Cu2+} -4", -12.0, 1},
    };
    const double co3 = 1e-3 / (1 + std::pow(10.0, 2.33) + std::pow(10.0, 0.68));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problem pr;
        pr.addComp("H+", 9, -8.0);
        pr.addComp("Cu+2", 11, -6.0, 2.0); // -6, -4, -2
        pr.addComp("CO3-2", 2, 1e-3);
        pr.add("OH-", -14, {-1, 0, 0});
        pr.add("HCO3-", 10.33, {1, 0, 1});
        pr.add("H2CO3", 16.68, {2, 0, 1});
        pr.add("CuOH+", -7.95, {-1, 1, 0});
        pr.addSolid("CuO(s)", c.cuO, {-2, 1, 0});
        pr.addSolid("CuCO3(s)", 9.63, {0, 1, 1});
        pr.nPoints = 1;
        pr.nGroups = 3;
        const Diagram dia = runDiagram(pr, {code(50, false, 2), -1, 2, 2});
        EXPECT_EQ(dia.flagged, c.flagged);
        ASSERT_EQ(dia.count, 3);
        const int CuO = pr.row("CuO(s)"), CuCO3 = pr.row("CuCO3(s)");
        for (int g = 0; g < 3; ++g) {
            const double lgCu = -6 + 2 * g;
            std::vector<int> want;
            if (c.cuO + lgCu + 16 >= 0)
                want.push_back(CuO);
            if (9.63 + lgCu + std::log10(co3) > 0)
                want.push_back(CuCO3);
            if (want.empty())
                want.push_back(pr.row("CuOH+"));
            EXPECT_EQ(dia.records[g].rows, want) << "log{Cu2+} " << lgCu;
        }
    }
}

// ---------------------------------------------------------------------------
// Axis values follow the kinds: Tc for kind 3, log|Tc| for 6 and 7, log{a}
// for 10 and 11, negated when the axis element is negative.

TEST(Predominance, AxisValuesFollowTheVariationKinds)
{
    struct Case { int xKind; double x0, dx; int yKind; double y0, dy; int xSign, ySign; };
    for (const Case& c : std::initializer_list<Case>{{3, 0.001, 0.002, 7, -4.0, 0.5, 1, -1},
                                                     {6, -4.0, 0.25, 11, -9.0, 0.5, -1, 1},
                                                     {10, -2.0, -1.0, 7, -3.0, -0.5, -1, -1}}) {
        Problem pr;
        // the acid is the x component, the base the y component
        pr.addComp("H+", c.xKind, c.x0, c.dx);
        pr.addComp("B", c.yKind, c.y0, c.dy);
        pr.add("OH-", -14, {-1, 0});
        pr.add("HB+", 9.2, {1, 1});
        pr.nPoints = 5;
        pr.nGroups = 3;
        const Diagram dia = runDiagram(pr, {code(50, false, 2), c.xSign, 2 * c.ySign, 0});
        ASSERT_EQ(dia.count, 15) << c.xKind;
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 5; ++i) {
                const Record& r = dia.records[g * 5 + i];
                EXPECT_DOUBLE_EQ(r.x, c.xSign * (c.x0 + i * c.dx)) << c.xKind;
                EXPECT_DOUBLE_EQ(r.y, c.ySign * (c.y0 + g * c.dy)) << c.yKind;
            }
    }
}

// ---------------------------------------------------------------------------
// The request and the capacity.

TEST(Predominance, NeverMoreRecordsThanTheCapacity)
{
    for (int32_t cap : {0, 1, 7, 39, 40}) {
        Problem pr = metalProblem();
        pr.nGroups = 1;
        const Diagram dia = runDiagram(pr, {code(60, false, 2), 1, 2, 2}, cap);
        EXPECT_EQ(dia.count, cap);
        ASSERT_EQ(static_cast<int>(dia.records.size()), cap);
        for (int i = 0; i < cap; ++i) // the first points, in order
            EXPECT_DOUBLE_EQ(dia.records[i].x, -3.05 - 0.2 * i);
    }
}

TEST(Predominance, NoRecordsWithoutARequestOrForAPointWithoutAResult)
{
    Problem pr = metalProblem();
    pr.nGroups = 1;
    EXPECT_EQ(runDiagram(pr, {0, 0, 0, 0}).count, 0);
    EXPECT_EQ(runDiagram(pr, {code(60, false, 2), 1, 2, 9}).count, 0); // no column 9
    EXPECT_EQ(runDiagram(pr, {38, 1, 2, 0}).count, 0);

    // a total that cannot be read at point 3 leaves that point without a result
    Problem q;
    q.addComp("H+", 10, -3.0, -1.0);
    q.addComp("L-", 1, 0.0);
    q.comps[1].pts = {1e-3, 1e-3, NaN, 1e-3, 1e-3};
    q.add("HL", 5, {1, 1});
    q.nPoints = 5;
    const Diagram dia = runDiagram(q, {code(60, false, 2), -1, 0, 0});
    ASSERT_EQ(dia.count, 4);
    const std::vector<double> xs = {3, 4, 6, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(dia.records[i].x, xs[i]);
}

TEST(Predominance, AxisElementsOutOfRangeGiveNaNAxesAndBadColumnsNoDiagram)
{
    // the most negative int32 has no negation: it is an axis out of range like any other
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    Problem pr = metalProblem();
    pr.nGroups = 1;
    for (const auto& [x, y] : {std::pair{kMin, kMin}, std::pair{kMax, kMin}, std::pair{kMin, 0}}) {
        const Diagram dia = runDiagram(pr, {code(60, false, 2), x, y, 2});
        ASSERT_EQ(dia.count, pr.nPoints) << x << " " << y;
        for (const Record& r : dia.records) {
            EXPECT_TRUE(std::isnan(r.x));
            EXPECT_TRUE(std::isnan(r.y));
            EXPECT_EQ(r.rows.size(), 1u);
        }
    }
    for (int32_t col : {kMin, kMax, -2})
        EXPECT_EQ(runDiagram(pr, {code(60, false, 2), 1, 2, col}).count, 0) << col;
    for (int32_t c : {kMin, kMax})
        EXPECT_EQ(runDiagram(pr, {c, 1, 2, 0}).count, 0) << c;
}

TEST(Predominance, FourthElementSettlesTheColumnOfCodesThatTwoDecodingsShare)
{
    // code 72 reads as base 40 + formula units + column 2 with element 4 at 0,
    // and as base 60 + column 12 when element 4 says 12
    Problem pr;
    pr.addComp("H+", 10, -3.0, -1.0);
    pr.addComp("A-", 7, -3.0, 1.0);
    for (int k = 3; k <= 12; ++k)
        pr.addComp("C" + std::to_string(k), 2, 1e-3);
    pr.add("HA", 4, std::vector<double>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    pr.add("HC12", 6, std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    pr.nPoints = 1;
    pr.nGroups = 1;
    // pH 3: HA is 10x A-, HC12 1000x C12
    EXPECT_EQ(runDiagram(pr, {72, 1, 2, 0}).records.at(0).rows, std::vector<int>{pr.row("HA")});
    EXPECT_EQ(runDiagram(pr, {72, 1, 2, 12}).records.at(0).rows, std::vector<int>{pr.row("HC12")});
    EXPECT_EQ(runDiagram(pr, {62, 1, 2, 0}).records.at(0).rows, std::vector<int>{pr.row("HA")});
}

} // namespace
