// Reading the solver's result stream point by point, and the calculators' own arrays.
#include "tutors/TutorProblems.h"
#include "tutors/TutorSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tutorcalc;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(ResultStream, FlagsAndMarkersArePlacedByPointNotByPosition)
{
    // p1 plain, p2 unstable (flag ahead of its values), p3 Err.2, p4 Err.3, p5 a NaN answer,
    // p6 plain, p7 cut off inside its values, p8 beyond the end
    const std::vector<double> stream{0.0,  -2.5, -99990, 0.0002, -3.0, -99991, -99992,
                                     0.0008, NaN, 0.001, -5.5, 0.0012};
    const std::vector<StreamPoint> points = readResultStream(stream, 8, 2);
    ASSERT_EQ(points.size(), 8u);

    const PointStatus status[8] = {PointStatus::Ok, PointStatus::Unstable, PointStatus::TooManyCombinations,
                                   PointStatus::NoCombination, PointStatus::Ok, PointStatus::Ok,
                                   PointStatus::Missing, PointStatus::Missing};
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(points[p].status, status[p]) << p;
    EXPECT_EQ(points[0].values, (std::vector<double>{0.0, -2.5}));
    EXPECT_EQ(points[1].values, (std::vector<double>{0.0002, -3.0}));
    EXPECT_EQ(points[5].values, (std::vector<double>{0.001, -5.5}));
    EXPECT_EQ(points[4].values[0], 0.0008);
    for (int p : {2, 3, 6, 7})
        for (double v : points[p].values)
            EXPECT_TRUE(std::isnan(v)) << p;

    const char* markers[8] = {"", "", "Err.2", "Err.3", "NaN", "", "NaN", "NaN"};
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(markerText(points[p], 2), markers[p]) << p;
    EXPECT_EQ(markerText(points[4], 1), "");
}

TEST(ResultStream, TitrationPointsWithoutAValueAreGaps)
{
    std::vector<double> stream;
    for (int p = 0; p < TitrationPoints; ++p) {
        if (p == 3) {
            stream.push_back(-99991);
            continue;
        }
        if (p == 4)
            stream.push_back(-99990);
        stream.push_back((p * 0.2) / 1000);
        stream.push_back(p == 7 ? NaN : -(2 + p * 0.05));
    }
    stream.resize(stream.size() - 3); // the last point is lost, the one before it is cut inside

    const TitrData curve = readTitrData(stream);
    EXPECT_EQ(curve.pointsWithValues(), TitrationPoints - 4);
    EXPECT_TRUE(std::isnan(curve.ml[3]) && std::isnan(curve.pH[3]));
    EXPECT_DOUBLE_EQ(curve.pH[4], 2.2); // an unstable point keeps its numbers
    EXPECT_DOUBLE_EQ(curve.ml[7], 1.4);
    EXPECT_TRUE(std::isnan(curve.pH[7]));
    EXPECT_TRUE(std::isnan(curve.ml[150]) && std::isnan(curve.pH[150]));
    EXPECT_TRUE(std::isnan(curve.ml[149]) && std::isnan(curve.pH[149]));
    // volumes read back through their 15-digit text: 15 x 0.2 ml is exactly 3 ml
    EXPECT_EQ(curve.ml[15], 3.0);
    EXPECT_EQ(curve.ml[148], 29.6);
}

TEST(TutorProblems, EveryCalculationStartsFromEmptyArrays)
{
    const TutorProblem empty = emptyTutorProblem();
    EXPECT_EQ(empty.excluded(1, 1), 0);
    EXPECT_EQ(empty.intHead(1, 3), 0);
    EXPECT_EQ(empty.donnan(1, 1), 0);
    EXPECT_EQ(empty.backElec(1, 1), 1e98);
    EXPECT_EQ(empty.backElec(1, 3), 1e98);
    EXPECT_EQ(empty.diagram(1, 4), 0);

    // A problem of two weak acids followed by one of none: nothing of the first remains.
    AcidBaseInput two;
    two.acidCount = 2;
    two.pKaCountA = 3;
    two.pKaCountB = 3;
    AcidBaseInput none;
    none.acidCount = 0;
    TutorProblem first = PrepairTutorMx(two);
    TutorProblem second = PrepairTutorMx(none);
    EXPECT_EQ(second.species(1, 3), 0);
    EXPECT_EQ(second.conc(3, 1), 0);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(PrepairTutorMx(none) == second);
}

TEST(TutorProblems, ArraysRefuseAddressesOutsideTheirShape)
{
    TutorProblem p = emptyTutorProblem();
    EXPECT_THROW(p.species(42, 1), std::out_of_range);
    EXPECT_THROW(p.conc(1, 1021), std::out_of_range);
    EXPECT_THROW(p.intHead(0, 1), std::out_of_range);
    EXPECT_NO_THROW(p.conc(21, 1020));
}

TEST(TutorProblems, SinglePrecisionEntriesBeyondItsRangeBecomeInfinite)
{
    EXPECT_EQ(single(0.1), double(0.1f));
    EXPECT_EQ(single(1e300), std::numeric_limits<double>::infinity());
    EXPECT_EQ(single(-1e300), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(single(NaN)));
}
