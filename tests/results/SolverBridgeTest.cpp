/*
 * Checks the solver bridge over hand-filled streams and matrix grids, without a solver call going
 * through. The unpacking tests pass a stream through setStream, call ReadEQZResult and look at
 * CalcRes, where a row is a requested value and a column is a point, and at Err1Points, the
 * unstable points. Other tests fill the EQZ input arrays to check buffer sizes and the refusal of
 * an oversized problem, or edit the grids and recount the rows. setMatrix has to come before
 * requests and setStream, because the number of values per point is worked out from the counts it
 * sets.
 */
#include "ResultsWindowTestFixture.h"

namespace {

using SolverBridgeTest = ResultsWindowTest;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

} // namespace

// StreamErr2 and StreamErr3 stand alone in the stream: one value for the whole point, with no d
// numbers after it. The reader must therefore move on by 1 and not by d, or point 2 would not
// start at 101.
TEST_F(SolverBridgeTest, FlaggedPointsFillEveryRowWithTheirMarkerAndTheNextPointReadsOn)
{
    setMatrix({"H+", "OH-"}, 1); // d = 2 * 1 + 1 + 2 * 2 = 7
    const int d = requests();
    ASSERT_EQ(d, 7);
    for (double flag : {StreamErr2, StreamErr3}) {
        std::vector<double> stream{flag};
        for (int r = 1; r <= d; ++r)
            stream.push_back(100.0 + r);
        // The last point is only a flag, so the stream ends after 1 + 7 + 1 = 9 values although
        // three points are announced.
        stream.push_back(StreamErr3);
        setStream(stream, 3);

        EXPECT_EQ(ReadEQZResult(), CellValue(1));

        const QString marker = flag == StreamErr2 ? QStringLiteral("Err.2") : QStringLiteral("Err.3");
        ASSERT_EQ(CalcRes.upper(1), d + 1);
        ASSERT_EQ(CalcRes.upper(2), 4);
        for (int r = 1; r <= d; ++r) {
            EXPECT_EQ(CalcRes(r, 1), CellValue(marker)) << r;
            EXPECT_EQ(CalcRes(r, 2), CellValue(100.0 + r)) << r;
            EXPECT_EQ(CalcRes(r, 3), CellValue("Err.3")) << r;
        }
        // Row d + 1 and the spare point stay empty.
        EXPECT_TRUE(CalcRes(d + 1, 2).isEmpty());
        EXPECT_TRUE(CalcRes(1, 4).isEmpty());
        EXPECT_TRUE(Err1Points.empty());
    }
}

// Unlike the other two flags, StreamErr1 is followed by the point's d numbers. Here 1 + 2 * 7 = 15
// values are read: point 1 gets 1 to 7 and point 2 gets 8 to 14.
TEST_F(SolverBridgeTest, AnUnstablePointKeepsItsNumbersAndIsRecorded)
{
    setMatrix({"H+", "OH-"}, 1);
    const int d = requests();
    std::vector<double> stream{StreamErr1};
    for (int r = 1; r <= 2 * d; ++r)
        stream.push_back(r);
    setStream(stream, 2);

    ReadEQZResult();

    EXPECT_EQ(Err1Points, std::vector<int16_t>{1});
    EXPECT_EQ(CalcRes(1, 1), CellValue(1.0));
    EXPECT_EQ(CalcRes(d, 1), CellValue(double(d)));
    // The last point's last value is stream value d * points + 1.
    EXPECT_EQ(CalcRes(d, 2), CellValue(double(2 * d)));
}

TEST_F(SolverBridgeTest, IndeterminateValuesBecomeNaNOnlyInTheirCell)
{
    setMatrix({"H+", "OH-"}, 1);
    std::vector<double> stream = plainStream(2);
    // Stream index 2 is value 3 of point 1, which was 1003; indexes 3 and 4 are its rows 4 and 5.
    // NaN turns into text, while both infinities stay numbers.
    stream[2] = NaN;
    stream[3] = Inf;
    stream[4] = -Inf;
    setStream(stream, 2);

    ReadEQZResult();

    EXPECT_EQ(CalcRes(3, 1), CellValue("NaN"));
    EXPECT_EQ(CalcRes(2, 1), CellValue(1002.0));
    EXPECT_TRUE(CalcRes(4, 1).isNumber());
    EXPECT_EQ(CalcRes(4, 1).number(), Inf);
    EXPECT_EQ(CalcRes(5, 1).number(), -Inf);
    EXPECT_EQ(CalcRes(3, 2), CellValue(2003.0));
}

TEST_F(SolverBridgeTest, ASecondUnpackingOfTheSameSizeKeepsNothingOfTheFirst)
{
    setMatrix({"H+", "OH-"}, 1);
    const int d = requests();
    // A lone flag for point 1, then seven numbers for point 2 with NaN in row 3, so the table
    // holds markers of both kinds before it is unpacked again at the same size.
    std::vector<double> first{StreamErr2};
    for (double v : plainStream(1))
        first.push_back(v);
    first[3] = NaN;
    setStream(first, 2);
    ReadEQZResult();
    ASSERT_EQ(CalcRes(1, 1), CellValue("Err.2"));
    // Whatever else was written into the table: the spare row and point stay empty.
    CalcRes(d + 1, 1) = CellValue(7.0);
    CalcRes(2, 3) = CellValue("left over");

    setStream(plainStream(2), 2);
    ReadEQZResult();

    for (int p = 1; p <= 2; ++p)
        for (int r = 1; r <= d; ++r)
            EXPECT_EQ(CalcRes(r, p), CellValue(p * 1000.0 + r)) << r << ", " << p;
    EXPECT_TRUE(CalcRes(d + 1, 1).isEmpty());
    EXPECT_TRUE(CalcRes(2, 3).isEmpty());
}

TEST_F(SolverBridgeTest, UnpackingDoesNotLoadTheResultsWindow)
{
    setMatrix({"H+", "OH-"}, 1);
    std::vector<double> stream{StreamErr1};
    for (double v : plainStream(1))
        stream.push_back(v);
    setStream(stream, 1);
    // win<UserCalcRes>() creates the window when it is not loaded, so recording the unstable point
    // must not go through it.
    ASSERT_FALSE(isLoaded<UserCalcRes>());

    ReadEQZResult();

    EXPECT_FALSE(isLoaded<UserCalcRes>());
    EXPECT_EQ(Err1Points, std::vector<int16_t>{1});
}

TEST_F(SolverBridgeTest, BuffersAreSizedToTheProblemInTheInputArrays)
{
    struct Case {
        int requests, perGroup, groups, phases, bulk, others, solids;
        std::int64_t result, logB, records;
    };
    // The points are perGroup times groups, with 0 groups counted as one. The result buffer takes
    // (d + 1) * points and logB takes (N + 3) * points. N is others plus solids, and bulk as well
    // with two phases: 4 + 2 + 0 = 6 gives 9 * 30. The bulk count of 99 in the first case must be
    // ignored.
    const Case cases[] = {
        // d = 11 requests, 5 points, N = 4 rows.
        {11, 5, 0, 1, 99, 3, 1, 12 * 5, 7 * 5, 5},
        // Groups multiply the points; with two phases the bulk rows count too.
        {20, 10, 3, 2, 4, 2, 0, 21 * 30, 9 * 30, 30},
        // The largest problem the tables hold stays well under the limit.
        {676, 700, 0, 1, 0, 269, 31, 677 * 700, 303 * 700, 700},
    };
    for (const Case& c : cases) {
        EQZ_Output(1, 1) = c.requests;
        EQZ_Points(1, 1) = c.perGroup;
        EQZ_Points(1, 2) = c.groups;
        EQZ_IntHead(1, 2) = c.phases;
        EQZ_IntHead(1, 3) = c.bulk;
        EQZ_IntHead(1, 4) = c.others;
        EQZ_IntHead(1, 5) = c.solids;
        const SolverBufferSizes s = solverBufferSizes();
        EXPECT_EQ(s.result, c.result) << c.requests;
        EXPECT_EQ(s.logB, c.logB) << c.requests;
        EXPECT_EQ(s.domRecords, c.records) << c.requests;
        EXPECT_LE(s.total(), MaxSolverValues);
    }
}

TEST_F(SolverBridgeTest, AProblemTooLargeForTheBuffersIsRefusedBeforeTheCall)
{
    // 32767 * 10 = 327670 points with 677 values each ask for about 222 million result values.
    EQZ_Output(1, 1) = 676;
    EQZ_Points(1, 1) = 32767;
    EQZ_Points(1, 2) = 10;
    EQZ_IntHead(1, 2) = 1;
    EQZ_IntHead(1, 4) = 300;
    EQZ_IntHead(1, 5) = 0;
    // Three cells with 42 in the middle show whether RunEQZ resized or overwrote the buffer before
    // it refused.
    EQZ_Result.resize(1, 3, 1, 1);
    EQZ_Result(2, 1) = 42;

    EXPECT_FALSE(RunEQZ());

    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], tooLargeMessage());
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("too large")));
    // Nothing was sized or called.
    EXPECT_EQ(EQZ_Result.size(), 3u);
    EXPECT_EQ(EQZ_Result(2, 1), 42);
}

TEST_F(SolverBridgeTest, CountingTheMatrixRowsCountsEveryRowThatHoldsData)
{
    struct Case {
        int filledRows, solids, gapAt;
        int expected;
    };
    const Case cases[] = {
        {5, 1, 0, 4},
        {300, 0, 0, 300},
        {10, 2, 0, 8},
        {8, 0, 5, 7}, // rows below an empty row 5 are counted too
    };
    for (const Case& c : cases) {
        QStringList names;
        for (int i = 1; i <= c.filledRows; ++i)
            names << QStringLiteral("S%1").arg(i);
        setMatrix(names, 1, c.solids);
        if (c.gapAt > 0) {
            // Matrix row i sits in grid row i + 1. A count that stopped at the gap would give 4
            // instead of 7.
            input->Chem_MX_Grid->setTextMatrix(c.gapAt + 1, 1, QString());
            input->Chem_MX_Grid->setTextMatrix(c.gapAt + 1, 2, QString());
            input->Chem_PQR_Grid->setTextMatrix(c.gapAt + 1, 0, QString());
        }
        // No count gives -1, so the expected number can only come from CountMxRows, which takes
        // the solids off the filled rows: 10 - 2 = 8.
        NoSpecies = -1;
        CountMxRows();
        EXPECT_EQ(NoSpecies, c.expected) << c.filledRows << " rows";
    }

    // Any one of the three cells keeps a row in the count.
    setMatrix({"A", "B"}, 1);
    input->Chem_MX_Grid->setTextMatrix(4, 2, QStringLiteral("3.5"));
    CountMxRows();
    EXPECT_EQ(NoSpecies, 3);
    // So does any coefficient, not only the first.
    input->Chem_MX_Grid->setTextMatrix(4, 2, QString());
    if (input->Chem_PQR_Grid->cols() < 2)
        input->Chem_PQR_Grid->setCols(2);
    input->Chem_PQR_Grid->setTextMatrix(4, 1, QStringLiteral("2"));
    CountMxRows();
    EXPECT_EQ(NoSpecies, 3);
}

TEST_F(SolverBridgeTest, OnlyAChangedCountMarksTheResultsStale)
{
    setMatrix({"A", "B", "C"}, 1);
    // The stored count already equals the three filled rows, so the first recount must leave the
    // valid flag alone.
    NoSpecies = 3;
    CalcResValid = TrueFlag;
    CountMxRows();
    EXPECT_EQ(CalcResValid, TrueFlag);

    input->Chem_MX_Grid->setTextMatrix(4, 1, QString());
    input->Chem_MX_Grid->setTextMatrix(4, 2, QString());
    input->Chem_PQR_Grid->setTextMatrix(4, 0, QString());
    CountMxRows();
    EXPECT_EQ(NoSpecies, 2);
    EXPECT_EQ(CalcResValid, FalseFlag);
}
