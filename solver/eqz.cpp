// The entry point: reads the call's arrays into a Problem (ProblemReader.cpp),
// runs the points in order and writes the answers (PointAnswers.cpp). Each
// point is warm-started from the one before, except a group's first, which
// starts from the previous group's first: the point before it ends the
// previous group, at the far end of the variable that steps within a group.
#include "solver/eqz.h"

#include "solver/CallInternals.h"
#include "solver/EqzModel.h"
#include "solver/Predominance.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace eqz;
using namespace eqz::entry;

namespace {
// A record's axis value: the varied quantity of component k (-1: none), negated on request.
double axisValue(const PointConditions& pc, int k, bool neg)
{
    const double v = k >= 0 ? pc.axis[k] : kNaN;
    return neg ? -v : v;
}
} // namespace

extern "C" void NEWDLLEQZ(int32_t* intHead, double* realHead, int32_t* diagram, double* backElec, int32_t* donnan,
                          int32_t* excluded, int32_t* surfPairs, int32_t* output, int32_t* points, int32_t* varKind,
                          double* conc, double* species, double* ionPar, double* logBRes, double* result,
                          int32_t* logBResCap, int32_t* resultCap, int32_t* noDomPoints, double* domDiaRes)
{
    (void)surfPairs;
    RecordWriter records(domDiaRes, noDomPoints);
    if (!intHead || !realHead || !backElec || !excluded || !output || !points || !varKind || !conc || !species ||
        !ionPar || !result || !resultCap)
        return;
    try {
        const Args a{intHead, realHead, backElec, donnan, excluded, output, points, varKind, conc, species, ionPar};
        const long long resCap = *resultCap > 0 ? *resultCap : 0;
        const long long lbCap = (logBRes && logBResCap && *logBResCap > 0) ? *logBResCap : 0;

        int d = output[0];
        if (d < 0)
            d = 0;
        if (d > kMaxRequests)
            d = kMaxRequests;
        const long long nPer = points[0];
        const long long nGroups = points[1] > 0 ? points[1] : 1;
        if (nPer <= 0)
            return;
        // the program holds at most 32767 points; anything far beyond is bad input
        const long long nPoints = std::min(nPer * nGroups, 1000000LL);

        auto prob = std::make_unique<Problem>();
        Layout L;
        L.valid = readProblem(a, L, *prob);
        const Problem& P = *prob;
        const int N = L.valid ? P.nRows : 0;
        const DiagramRequest dia = L.valid ? readDiagram(diagram, P) : DiagramRequest{};

        std::unique_ptr<Solver> solver = L.valid ? std::make_unique<Solver>(P) : nullptr;
        auto ans = std::make_unique<PointAnswers>();
        PointState state, groupStart;
        PointInput in{};
        PointConditions pc;
        const std::vector<Run> runs = decodeRuns(P, L.valid, output, d);
        auto plan = std::make_unique_for_overwrite<AnswerPlan>(); // filled by planAnswers
        if (L.valid)
            planAnswers(P, std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.op == Op::Act; }), *plan);
        // a point's answers: the runs copied as they stand, then the rest
        std::vector<CopyRun> copies;
        std::vector<Run> computed;
        for (const Run& run : runs) {
            const bool rows = run.op == Op::Conc || run.op == Op::Act;
            const double* src = run.op == Op::Conc ? ans->conc
                                : run.op == Op::Act ? ans->act
                                : run.op == Op::Tf  ? ans->Tf
                                : run.op == Op::Tc  ? ans->Tc
                                                    : nullptr;
            if (!src) {
                computed.push_back(run);
                continue;
            }
            const int span = (run.n + 3) / 4 * 4;
            const bool whole = run.req + span <= d && run.first + span <= (rows ? kMaxRows : kMaxComp);
            copies.push_back(CopyRun{src + run.first, run.req, run.n, whole});
        }

        long long rpos = 0, lpos = 0;
        bool logBFull = false;
        for (long long p = 1; p <= nPoints; ++p) {
            // stop once nothing of this point or any later one can be written
            // (with requests, a point needs room in the stream whatever it gives)
            const bool streamFull = rpos >= resCap;
            const bool constantsFull = logBFull || lpos + N + 3 > lbCap;
            if (streamFull && (d > 0 || (constantsFull && (!dia.active || records.full()))))
                break;
            const int g = static_cast<int>((p - 1) / nPer) + 1;
            const int i = static_cast<int>((p - 1) % nPer) + 1;
            Status st = Status::Uncomputable;
            bool have = false;
            // a solid of fixed-activity columns alone is supersaturated: no
            // phase set is consistent, whatever the rest of the point gives
            bool fixedOver = false;
            if (L.valid && pointInput(a, L, P, p, i, g, in, pc)) {
                // the first point of a group starts from the first of the previous group
                if (i == 1 && g > 1)
                    state = groupStart;
                st = solver->solve(in, state);
                if (i == 1) {
                    // the point before a group's first belongs to the previous group
                    state.nPrev = 0;
                    groupStart = state;
                }
                have = st == Status::Ok || st == Status::Unstable;
                const bool wantLogB = !logBFull && lpos + N + 3 <= lbCap;
                if (solver->fixedSupersaturated()) [[unlikely]] {
                    // flagged as a point without a consistent phase set; its
                    // answers serve only its predominance record
                    fixedOver = true;
                    if (have && dia.active)
                        computeAnswers(P, *plan, *solver, in, state, false, *ans);
                    st = Status::NoCombination;
                } else if (have && !computeAnswers(P, *plan, *solver, in, state, wantLogB, *ans)) {
                    st = Status::Unstable;
                }
            } else if (L.valid) {
                state.valid = false;
            } else {
                pc = PointConditions{};
                pc.V = kNaN;
            }

            if (st == Status::TooManyCombinations || st == Status::NoCombination) {
                if (rpos + 1 > resCap)
                    break;
                result[rpos++] = st == Status::TooManyCombinations ? -99991.0 : -99992.0;
                // The solution without the supersaturated solids is the
                // solution's composition with them present in an amount
                // nothing fixes: its record lists the solids whose ratio is 1
                // or more, else the soluble row that predominates in it.
                if (fixedOver && dia.active && !records.full()) {
                    int rows[kMaxRows];
                    const int n = predominatingSaturated(dia, P.nNonSolid, solver->fixedSaturated(),
                                                         have ? ans->conc : nullptr, rows);
                    if (n > 0 || have)
                        records.add(axisValue(pc, dia.xComp, dia.xNeg), axisValue(pc, dia.yComp, dia.yNeg), n, rows);
                }
                continue;
            }
            const long long need = d + (st == Status::Unstable ? 1 : 0);
            if (rpos + need > resCap)
                break;
            if (st == Status::Unstable)
                result[rpos++] = -99990.0;
            if (have) {
                double* out = result + rpos;
                const bool nearMarker = copyRuns(out, copies.data(), static_cast<int>(copies.size()));
                for (const Run& run : computed) {
                    double* o = out + run.req;
                    if (run.op == Op::LogConc)
                        for (int k = 0; k < run.n; ++k)
                            o[k] = safeValue(logConc(ans->conc[run.first + k]));
                    else
                        o[0] = safeValue(
                            answer(P, L, *ans, pc, output[2 * (run.req + 1)], output[2 * (run.req + 1) + 1], true));
                }
                if (nearMarker)
                    for (const CopyRun& c : copies)
                        for (int k = 0; k < c.n; ++k)
                            out[c.at + k] = safeValue(out[c.at + k]);
                rpos += d;
            }
            for (int r = 0; r < d && !have; ++r) {
                const int code = output[2 * (r + 1)];
                const int idx = output[2 * (r + 1) + 1];
                double v = kNaN;
                if (L.valid) {
                    v = answer(P, L, *ans, pc, code, idx, have);
                    // a prescribed total is known even when the point is not
                    if (!have && code == 9 && idx >= 1 && idx <= P.nComp && !in.fixed[idx - 1])
                        v = in.total[idx - 1];
                }
                result[rpos++] = safeValue(v);
            }
            if (dia.active && have && !records.full()) {
                int rows[kMaxRows];
                // a solid of fixed-activity columns at a ratio of 1 is absent
                // from the solution yet saturated there: listed as at a
                // flagged point (none such in most problems)
                int n;
                if (const uint32_t saturated = solver->fixedSaturated()) [[unlikely]]
                    n = predominatingSaturated(dia, P.nNonSolid, saturated, ans->conc, rows);
                else
                    n = predominating(dia, ans->conc, rows);
                records.add(axisValue(pc, dia.xComp, dia.xNeg), axisValue(pc, dia.yComp, dia.yNeg), n, rows);
            }
            // constants output: N + 3 per point with a result
            if (!logBFull) {
                if (lpos + N + 3 > lbCap) {
                    logBFull = true;
                } else {
                    if (have)
                        std::copy(ans->logB, ans->logB + N, logBRes + lpos);
                    else
                        std::fill(logBRes + lpos, logBRes + lpos + N, kNaN);
                    lpos += N;
                    logBRes[lpos++] = have ? ans->I : kNaN;
                    const bool twoPhases = L.valid && P.donnan;
                    logBRes[lpos++] = have ? ans->IDonnan : twoPhases ? kNaN : 0.0;
                    logBRes[lpos++] = have ? ans->lambda : twoPhases ? kNaN : 1.0;
                }
            }
        }
    } catch (...) {
        // never let anything escape into the caller
    }
}
