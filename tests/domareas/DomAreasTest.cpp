// Predominance areas from synthetic records, and the pe-to-millivolt factor.
#include "charts/DomAreas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using charts::Area;
using charts::AreaResult;
using charts::DomRecord;

namespace {

// n is the full length of the list, but at most three entries are copied into the record; the n =
// 4 cases raise n afterwards to get that count without a fourth row.
DomRecord rec(double x, double y, std::vector<int> rows)
{
    DomRecord r;
    r.x = x;
    r.y = y;
    r.n = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i)
        r.rows[i] = rows[i];
    return r;
}

// Matrix rows 1..120 named "r1".."r120".
std::vector<std::string> names()
{
    // Entry 0 is r1, so matrix row k takes its name from entry k - 1.
    std::vector<std::string> n;
    for (int i = 1; i <= 120; ++i)
        n.push_back("r" + std::to_string(i));
    return n;
}

// One row of the table: the input of buildAreas and the result wanted. Messages and areas are
// compared in order, and record indices count from 0.
struct AreaCase {
    const char* what;
    std::vector<DomRecord> records;
    int noOfPoints;
    int noSolids;
    std::vector<std::string> messages;
    bool stopped;
    std::vector<std::pair<std::string, std::vector<int>>> areas; // heading, record indices
};

const char* const Missing1 = "In 1 point has not the equilibrium composition been obtained.";
const char* const TooMany =
    "Sorry, TERVIX can only make predominance diagram with maxiumum three solid phases present at the same time!!";

std::vector<AreaCase> cases()
{
    // The missing points are noOfPoints less the records, so 5 points and 2 records report 3; a
    // record with n = 0 still counts as obtained. Within a heading the row numbers sort as text:
    // 11, 100, 2 becomes 100, 11, 2. With noSolids 0 the areas with fewer entries come first, so
    // r9 precedes r4 r6. Row 125 has no name but keeps its place, which leaves the leading space
    // in the last heading.
    return {
        {"no point missing, one area", {rec(1, 1, {3}), rec(2, 1, {3}), rec(3, 1, {3})}, 3, 0, {}, false,
         {{"r3", {0, 1, 2}}}},
        {"one point missing", {rec(1, 1, {3}), rec(2, 1, {3})}, 3, 0, {Missing1}, false, {{"r3", {0, 1}}}},
        {"three points missing",
         {rec(1, 1, {3}), rec(2, 1, {4})},
         5,
         0,
         {"In 3 points have not the equilibrium composition been obtained."},
         false,
         {{"r3", {0}}, {"r4", {1}}}},
        {"n = 4 stops even after valid records",
         {rec(1, 1, {3}), [] { DomRecord r = rec(2, 1, {3, 4, 5}); r.n = 4; return r; }()},
         2,
         4,
         {TooMany},
         true,
         {}},
        {"points missing and n = 4: both messages in turn",
         {[] { DomRecord r = rec(2, 1, {3, 4, 5}); r.n = 4; return r; }()},
         2,
         4,
         {Missing1, TooMany},
         true,
         {}},
        {"{9, 12} and {12, 9} are one area headed by 12 first",
         {rec(1, 1, {9, 12}), rec(2, 1, {5}), rec(3, 1, {12, 9})},
         3,
         2,
         {},
         false,
         {{"r5", {1}}, {"r12 r9", {0, 2}}}},
        {"{12, 9} as the first record",
         {rec(1, 1, {12, 9}), rec(3, 1, {9, 12})},
         2,
         2,
         {},
         false,
         {{"r12 r9", {0, 1}}}},
        {"entries as text: 100 before 11",
         {rec(1, 1, {11, 100, 2})},
         1,
         3,
         {},
         false,
         {{"r100 r11 r2", {0}}}},
        {"areas numbered in sorted order, sets sharing key cells stay together",
         {rec(1, 1, {3, 7}), rec(2, 1, {3}), rec(3, 1, {3, 5}), rec(4, 1, {3, 7}), rec(5, 1, {3, 5}),
          rec(6, 1, {3})},
         6,
         1,
         {},
         false,
         {{"r3", {1, 5}}, {"r3 r5", {2, 4}}, {"r3 r7", {0, 3}}}},
        {"no solids: n sorts first, sets sharing key cells stay together",
         {rec(1, 1, {4, 8}), rec(2, 1, {9}), rec(3, 1, {4, 6}), rec(4, 1, {4, 8}), rec(5, 1, {4, 6}),
          rec(6, 1, {4})},
         6,
         0,
         {},
         false,
         {{"r4", {5}}, {"r9", {1}}, {"r4 r6", {2, 4}}, {"r4 r8", {0, 3}}}},
        {"no records at all", {}, 4, 0, {"In 4 points have not the equilibrium composition been obtained."}, false,
         {}},
        {"no records, no points", {}, 0, 0, {}, false, {}},
        {"a record with n = 0 joins no area", {rec(1, 1, {}), rec(2, 1, {6})}, 2, 0, {}, false, {{"r6", {1}}}},
        {"a row beyond the names is named by nothing", {rec(1, 1, {125, 2})}, 1, 2, {}, false, {{" r2", {0}}}},
    };
}

} // namespace

TEST(BuildAreas, TableOfRecordSets)
{
    for (const AreaCase& c : cases()) {
        SCOPED_TRACE(c.what);
        const AreaResult r = charts::buildAreas(c.records, c.noOfPoints, c.noSolids, names());
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.stopped, c.stopped);
        // Ends the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(r.areas.size(), c.areas.size());
        for (std::size_t a = 0; a < c.areas.size(); ++a) {
            EXPECT_EQ(r.areas[a].heading, c.areas[a].first) << "area " << a;
            EXPECT_EQ(r.areas[a].records, c.areas[a].second) << "area " << a;
        }
    }
}

TEST(BuildAreas, NamesAreTheOnesPassedNow)
{
    // With noSolids 1 the number of entries does not lead the order: {1, 2} comes before {2}
    // although it is longer and its record is second.
    const std::vector<DomRecord> records{rec(1, 1, {2}), rec(2, 1, {1, 2})};
    const AreaResult r = charts::buildAreas(records, 2, 1, {"Fe(OH)3(s)", "Fe+3"});
    ASSERT_EQ(r.areas.size(), 2u);
    EXPECT_EQ(r.areas[0].heading, "Fe(OH)3(s) Fe+3");
    EXPECT_EQ(r.areas[1].heading, "Fe+3");
}

TEST(BuildAreas, EveryRecordWithEntriesIsInExactlyOneArea)
{
    // A grid of 40 x 40 points over six sets that share leading cells in many ways.
    const std::vector<std::vector<int>> sets{{2}, {2, 5}, {5, 2}, {2, 5, 7}, {7}, {12, 2}};
    std::vector<DomRecord> records;
    // 7 leaves remainder 1 on division by 6, so the sets are used in rotation; i % 40 and i / 40
    // give the column and row of the grid.
    for (int i = 0; i < 1600; ++i)
        records.push_back(rec(i % 40, i / 40, sets[static_cast<std::size_t>((i * 7) % 6)]));
    const AreaResult r = charts::buildAreas(records, 1600, 3, names());
    ASSERT_EQ(r.areas.size(), 5u); // {2,5} and {5,2} are one set
    // Counts how often each record is named: 0 would be a record lost, 2 one put in two areas.
    std::vector<int> seen(records.size(), 0);
    for (const Area& a : r.areas)
        for (int p : a.records)
            ++seen[static_cast<std::size_t>(p)];
    for (int s : seen)
        EXPECT_EQ(s, 1);
}

TEST(PotentialFactor, MillivoltsPerPeAt25And35Celsius)
{
    // The two values stand in the ratio 308.15 / 298.15: the factor grows with the absolute
    // temperature, while the argument is in Celsius.
    EXPECT_NEAR(charts::potentialFactor(25), 59.15941160927434, 1e-12);
    EXPECT_NEAR(charts::potentialFactor(35), 61.1436279973097, 1e-12);
}

TEST(AreaSeries, SharedXGapsOutsideAreasSinglePrecisionAndFactors)
{
    // The last record has no entries and so no area. Its x stays in the shared list, but its y of
    // -20 must not become the minimum.
    const std::vector<DomRecord> records{rec(1.23456789, -2, {3}), rec(2, -3.5, {4}), rec(-1, 7, {3}),
                                         rec(5, -20, {})};
    const AreaResult r = charts::buildAreas(records, 4, 0, names());
    ASSERT_EQ(r.areas.size(), 2u);

    const charts::AreaSeries plain = charts::areaSeries(records, r.areas, 1, 1);
    ASSERT_EQ(plain.x.size(), 4u);
    // x passes through single precision; the next check makes sure the sample value is one that
    // this changes.
    EXPECT_EQ(plain.x[0], static_cast<double>(1.23456789f));
    EXPECT_NE(plain.x[0], 1.23456789);
    EXPECT_EQ(plain.xMin, -1);
    EXPECT_EQ(plain.yMin, -3.5); // the record of no area does not count
    ASSERT_EQ(plain.y.size(), 2u);
    // y is indexed by area, then by record: area 0 holds records 0 and 2, so it has NaN at 1 and
    // 3.
    EXPECT_EQ(plain.y[0][0], -2);
    EXPECT_TRUE(std::isnan(plain.y[0][1]));
    EXPECT_EQ(plain.y[0][2], 7);
    EXPECT_TRUE(std::isnan(plain.y[0][3]));
    EXPECT_EQ(plain.y[1][1], -3.5);

    const double f = charts::potentialFactor(25);
    const charts::AreaSeries mv = charts::areaSeries(records, r.areas, 1, f);
    EXPECT_EQ(mv.x, plain.x);
    // The product is kept in double precision; rounding it to single would fail this comparison.
    EXPECT_DOUBLE_EQ(mv.y[0][2], 7 * f);
    EXPECT_TRUE(std::isnan(mv.y[0][1])); // gaps stay gaps
    EXPECT_DOUBLE_EQ(mv.yMin, -3.5 * f);

    // With no records both minima read 9999, unscaled although both factors are f.
    const charts::AreaSeries none = charts::areaSeries({}, {}, f, f);
    EXPECT_TRUE(none.x.empty());
    EXPECT_EQ(none.xMin, 9999.0);
    EXPECT_EQ(none.yMin, 9999.0);
}
