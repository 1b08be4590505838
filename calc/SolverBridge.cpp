#include "calc/SolverBridge.h"

#include "core/ErrorHandling.h"
#include "platform/Dialogs.h"
#include "solver/eqz.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>

std::vector<int16_t> Err1Points;

namespace {

// The problem size as the input arrays state it: the problem the solver is called with.
struct ProblemShape {
    std::int64_t requests = 0;
    std::int64_t points = 0;
    std::int64_t rows = 0;
};

ProblemShape problemShape()
{
    ProblemShape shape;
    shape.requests = std::max<std::int64_t>(0, EQZ_Output(1, 1));
    const std::int64_t perGroup = std::max<std::int64_t>(0, EQZ_Points(1, 1));
    const std::int64_t groups = std::max<std::int64_t>(1, EQZ_Points(1, 2));
    shape.points = perGroup * groups;
    const std::int64_t bulk = EQZ_IntHead(1, 2) == 2 ? std::max<std::int64_t>(0, EQZ_IntHead(1, 3)) : 0;
    shape.rows = bulk + std::max<std::int64_t>(0, EQZ_IntHead(1, 4)) + std::max<std::int64_t>(0, EQZ_IntHead(1, 5));
    return shape;
}

int32_t capacity(std::int64_t n)
{
    return int32_t(std::max<std::int64_t>(1, n));
}

// The shape of the problem whose answers the output buffers hold, written by the call that
// filled them. A run refused after its input was built (an optimisation that cannot start, a
// problem too large) makes no call: the buffers then belong to another problem, or to none.
struct OutputShape {
    bool written = false;
    std::int64_t requests = 0;
    std::int64_t points = 0;
};
OutputShape solverOutput;

} // namespace

SolverBufferSizes solverBufferSizes()
{
    const ProblemShape shape = problemShape();
    SolverBufferSizes sizes;
    // One extra value per point for the instability flag that may precede its answers.
    sizes.result = (shape.requests + 1) * shape.points;
    sizes.logB = (shape.rows + 3) * shape.points;
    sizes.domRecords = shape.points;
    return sizes;
}

QString tooLargeMessage()
{
    return QStringLiteral("This problem is too large to calculate: its results would need more than "
                          "100 million values. Please reduce the number of points or species.");
}

bool RunEQZ()
{
    const SolverBufferSizes sizes = solverBufferSizes();
    const ProblemShape shape = problemShape();
    if (sizes.total() > MaxSolverValues) {
        platform::msgBox(tooLargeMessage(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return false;
    }
    FortranArray<int32_t> logBCapacity(1, 1, 1, 1);
    FortranArray<int32_t> resultCapacity(1, 1, 1, 1);
    logBCapacity(1, 1) = capacity(sizes.logB);
    resultCapacity(1, 1) = capacity(sizes.result);
    NoDomPoints.resize(1, 1, 1, 1);
    NoDomPoints(1, 1) = capacity(sizes.domRecords);
    // From here on the buffers are being rewritten: they hold no answers until the call returns.
    forgetSolverOutput();

    EQZ_LogBRes.resize(1, logBCapacity(1, 1), 1, 1);
    EQZ_Result.resize(1, resultCapacity(1, 1), 1, 1);
    DomDiaRes.resize(1, 50, 1, NoDomPoints(1, 1));

    if (!AppFolder.isEmpty() && !QDir::setCurrent(AppFolder))
        throw platform::RuntimeError(76, QStringLiteral("Path not found"));

    NEWDLLEQZ(EQZ_IntHead.data(), EQZ_RealHead.data(), EQZ_Diagram.data(), EQZ_BackElec.data(),
              EQZ_Donnan.data(), EQZ_Excluded.data(), EQZ_SurfPairs.data(), EQZ_Output.data(), EQZ_Points.data(),
              EQZ_VarKind.data(), EQZ_Conc.data(), EQZ_Species.data(), EQZ_IonPar.data(), EQZ_LogBRes.data(),
              EQZ_Result.data(), logBCapacity.data(), resultCapacity.data(), NoDomPoints.data(), DomDiaRes.data());
    noteSolverOutput(shape.requests, shape.points);
    return true;
}

void noteSolverOutput(std::int64_t requests, std::int64_t points)
{
    solverOutput = {true, requests, points};
}

void forgetSolverOutput()
{
    solverOutput = OutputShape{};
}

bool solverOutputFits(int requests, int points)
{
    // Of no point there is nothing to read, whatever each point would have held.
    return solverOutput.written && solverOutput.points == points && (points == 0 || solverOutput.requests == requests);
}

CellValue ReadEQZResult()
{
    // The number of rows and points comes from the counts, which may be changed before
    // the handler is in force: a failure to size goes to the caller.
    const int d = 2 * NoComp + 1 + 2 * (NoSpecies + NoSolids) + 9 * NoSurf;
    const int points = NoOfPoints;
    // No answers to the problem the counts describe: nothing is read, CalcRes keeps what it held.
    Err1Points.clear();
    if (!solverOutputFits(d, points))
        return CellValue(0);
    // Every cell of rows 1..d of every point is written below, so a table of the same
    // bounds needs only its last row and column emptied: no pass over the whole table.
    if (CalcRes.isAllocated() && CalcRes.lower(1) == 1 && CalcRes.upper(1) == d + 1 && CalcRes.lower(2) == 1
        && CalcRes.upper(2) == points + 1) {
        for (int p = 1; p <= points + 1; ++p)
            CalcRes(d + 1, p).clear();
        for (int r = 1; r <= d; ++r)
            CalcRes(r, points + 1).clear();
    } else {
        CalcRes.resize(1, d + 1, 1, points + 1);
    }

    runWithHandler(QStringLiteral("-(Mai4)"), [&] {
        const CellValue err2(QStringLiteral("Err.2"));
        const CellValue err3(QStringLiteral("Err.3"));
        const CellValue nan(QStringLiteral("NaN"));
        const double* stream = EQZ_Result.data();
        const std::size_t streamSize = EQZ_Result.size();
        std::size_t i = 0;
        for (int p = 1; p <= points; ++p) {
            CellValue* cell = &CalcRes(1, p); // rows 1..d of point p, one after another
            for (int r = 1; r <= d;) {
                if (i >= streamSize)
                    throwSubscriptOutOfRange();
                const double v = stream[i++];
                if (std::isnan(v)) {
                    cell[r - 1] = nan;
                } else if (v == StreamErr1) {
                    if (Err1Points.empty() || Err1Points.back() != p)
                        Err1Points.push_back(int16_t(p));
                    r = 1;
                    continue;
                } else if (v == StreamErr2 || v == StreamErr3) {
                    std::fill(cell, cell + d, v == StreamErr2 ? err2 : err3);
                    break;
                } else {
                    cell[r - 1] = CellValue(v);
                }
                ++r;
            }
        }
    });
    return CellValue(1);
}
