/*
 * Runs one self-contained call of the equilibrium solver and turns its flat result stream into
 * values per point. A problem starts from emptyTutorProblem, has the calculator's entries written
 * over it and goes to solveTutorProblem. The returned stream must then be read by readResultStream
 * with the problem's own point and request counts, because the stream carries no lengths.
 * markerText decides whether a value is shown as a number or as a marker. Nothing is kept between
 * calls.
 */
#include "tutors/TutorSolver.h"

#include "solver/eqz.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tutorcalc {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double StreamErr1 = -99990;
constexpr double StreamErr2 = -99991;
constexpr double StreamErr3 = -99992;
// The background electrolyte's "none".
constexpr double NoElectrolyte = 1e98;

} // namespace

TutorProblem emptyTutorProblem()
{
    TutorProblem p;
    p.intHead(1, 2) = 1;
    p.realHead(1, 1) = 298.15;
    p.realHead(1, 2) = 78.54;
    p.backElec(1, 1) = NoElectrolyte;
    p.backElec(1, 2) = 1;
    p.backElec(1, 3) = NoElectrolyte;
    p.backElec(1, 4) = -1;
    return p;
}

SolverOutput solveTutorProblem(TutorProblem& problem)
{
    // Negative counts are taken as 0, and 64 bits keep the products in the buffer sizes below from
    // overflowing an int.
    const std::int64_t requests = std::max(0, problem.requests());
    const std::int64_t points = std::max(0, problem.pointCount());
    const std::int64_t rows = std::max(0, problem.intHead(1, 4)) + std::max(0, problem.intHead(1, 5));
    // Both buffers hold at least one element, so the solver gets a real address even for an empty
    // problem. A titration with 2 requests and 151 points gets 3 * 151 = 453 stream values.
    SolverOutput out;
    // One extra value per point for the instability flag that may precede its answers.
    out.stream.assign(std::size_t(std::max<std::int64_t>(1, (requests + 1) * points)), NaN);
    out.logB.assign(std::size_t(std::max<std::int64_t>(1, (rows + 3) * points)), 0.0);
    // The solver takes the capacities by address, so they need variables of their own, and they
    // must match the buffers passed with them.
    int32_t logBCapacity = int32_t(out.logB.size());
    int32_t resultCapacity = int32_t(out.stream.size());
    int32_t domRecords = int32_t(std::max<std::int64_t>(1, points));
    std::vector<double> domDiaRes(std::size_t(50) * std::size_t(domRecords), 0.0);

    NEWDLLEQZ(problem.intHead.data(), problem.realHead.data(), problem.diagram.data(), problem.backElec.data(),
              problem.donnan.data(), problem.excluded.data(), problem.surfPairs.data(), problem.output.data(),
              problem.points.data(), problem.varKind.data(), problem.conc.data(), problem.species.data(),
              problem.ionPar.data(), out.logB.data(), out.stream.data(), &logBCapacity, &resultCapacity,
              &domRecords, domDiaRes.data());
    return out;
}

std::vector<StreamPoint> readResultStream(const std::vector<double>& stream, int points, int requests)
{
    // Each point starts out as Missing, so leaving the loop body early is enough to report it that
    // way.
    std::vector<StreamPoint> read(std::size_t(std::max(0, points)));
    const std::size_t d = std::size_t(std::max(0, requests));
    std::size_t pos = 0;
    for (StreamPoint& point : read) {
        point.values.assign(d, NaN);
        if (pos >= stream.size())
            continue; // Missing
        const double first = stream[pos];
        // Exact comparison works because the flags are whole numbers, which a double holds
        // exactly. Such a flag stands alone, so only one position is consumed.
        if (first == StreamErr2 || first == StreamErr3) {
            point.status = first == StreamErr2 ? PointStatus::TooManyCombinations : PointStatus::NoCombination;
            ++pos;
            continue;
        }
        PointStatus status = PointStatus::Ok;
        if (first == StreamErr1) {
            status = PointStatus::Unstable;
            ++pos;
        }
        if (pos + d > stream.size()) {
            // With the position at the end, the points after this one also come out as Missing
            // instead of picking up the leftover values.
            pos = stream.size();
            continue; // Missing: the stream ends inside the point
        }
        std::copy(stream.begin() + std::ptrdiff_t(pos), stream.begin() + std::ptrdiff_t(pos + d), point.values.begin());
        point.status = status;
        pos += d;
    }
    return read;
}

std::string markerText(const StreamPoint& point, int request)
{
    switch (point.status) {
    case PointStatus::TooManyCombinations:
        return "Err.2";
    case PointStatus::NoCombination:
        return "Err.3";
    default:
        break;
    }
    // Requests count from 1, and one outside the range reads as "NaN". An unstable point with a
    // finite value gives an empty text, so its number is shown.
    const double v = request >= 1 && std::size_t(request) <= point.values.size() ? point.values[std::size_t(request - 1)] : NaN;
    return std::isfinite(v) ? std::string() : std::string("NaN");
}

} // namespace tutorcalc
