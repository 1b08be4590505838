// The fitting engine's own work at the largest fit: 10 parameters, 15 columns x 999 points.
#include "optimisation/FitProblem.h"
#include "optimisation/LMFit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int kN = 10;
// 14 985 residuals, one for each column and point.
constexpr int kM = 15 * 999;

// Stored by column: a[k] holds the kM derivatives for parameter k. The generator is seeded by the
// caller, so a given seed yields the same matrix on every run. Values of a[0] lie within 1 of
// zero, those of a[9] within 10.
LMMatrix randomJacobian(unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    LMMatrix a(kN, std::vector<double>(kM));
    for (int k = 0; k < kN; ++k)
        for (double& v : a[k])
            v = u(gen) * (1.0 + k); // columns of different sizes, so pivoting has work
    return a;
}

// One outer iteration of the minimiser without the model: keep the Jacobian for the
// covariance, factorise, form Q^T f, search the parameter, and the covariance at the end.
void BM_MinimiserIteration(benchmark::State& state)
{
    const LMMatrix jacobian = randomJacobian(1);
    std::vector<double> f(kM);
    std::mt19937 gen(2);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double& v : f)
        v = u(gen);

    // Sized once here; the assign() calls in the loop then reuse the memory, so allocating these
    // is not timed.
    LMMatrix work(kN, std::vector<double>(kM)), kept(kN, std::vector<double>(kM));
    std::vector<int> ipvt(kN);
    std::vector<double> rdiag(kN), acnorm(kN), wa(kN), qtf(kN), diag(kN), x(kN), sdiag(kN), wa1(kN), wa2(kN), w(kM), sd;
    for (auto _ : state) {
        for (int k = 0; k < kN; ++k) {
            // Two copies are needed because QRFactor overwrites work with its factors, while
            // Covariance further down takes the plain Jacobian.
            kept[k].assign(jacobian[k].begin(), jacobian[k].end());
            work[k].assign(jacobian[k].begin(), jacobian[k].end());
        }
        QRFactor(kM, kN, work, true, ipvt, rdiag, acnorm, wa);
        // The reflections below change w in place, so f has to be copied afresh each round.
        w.assign(f.begin(), f.end());
        // Applies the Householder reflections to w one after another, without ever forming Q. The
        // vector of reflection j lies in work[j] from element j down.
        for (int j = 0; j < kN; ++j) {
            // A zero here means there is no reflection to apply for this column, and dividing by
            // it would spoil w.
            if (work[j][j] != 0.0) {
                double s = 0.0;
                for (int i = j; i < kM; ++i)
                    s += work[j][i] * w[i];
                // Example with a vector (1.6, 0.8) and w = (3, 4): s = 8, t = 5, and w becomes
                // (-5, 0).
                const double t = s / work[j][j];
                for (int i = j; i < kM; ++i)
                    w[i] -= t * work[j][i];
            }
            // This slot held the first element of the reflection vector until now. It takes the
            // diagonal of R only after the reflection has been applied, and LMParameter then finds
            // R complete in work.
            work[j][j] = rdiag[j];
            // Final at this point, since the later reflections start at j + 1 and leave w[j]
            // alone.
            qtf[j] = w[j];
            diag[j] = acnorm[j];
        }
        // A bound well inside the Gauss-Newton step, so that par is searched for.
        double par = 0.0;
        // par goes in as 0 in every round, so the search does not start from the previous round's
        // result.
        LMParameter(kN, work, ipvt, diag, qtf, 1E-3, par, x, sdiag, wa1, wa2);
        Covariance(kept, kN, kM, 1.0, sd);
        benchmark::DoNotOptimize(sd.data());
        benchmark::DoNotOptimize(par);
    }
}
BENCHMARK(BM_MinimiserIteration)->Unit(benchmark::kMillisecond);

void BM_QRFactor(benchmark::State& state)
{
    const LMMatrix jacobian = randomJacobian(3);
    LMMatrix work(kN, std::vector<double>(kM));
    std::vector<int> ipvt(kN);
    std::vector<double> rdiag(kN), acnorm(kN), wa(kN);
    for (auto _ : state) {
        // The factorisation destroys its input, so the copy has to be made inside the loop; its
        // 149 850 values are part of the measured time.
        for (int k = 0; k < kN; ++k)
            work[k].assign(jacobian[k].begin(), jacobian[k].end());
        QRFactor(kM, kN, work, true, ipvt, rdiag, acnorm, wa);
        benchmark::DoNotOptimize(rdiag.data());
    }
}
BENCHMARK(BM_QRFactor)->Unit(benchmark::kMillisecond);

void BM_Covariance(benchmark::State& state)
{
    const LMMatrix jacobian = randomJacobian(4);
    std::vector<double> sd;
    for (auto _ : state) {
        // No copy is needed here: the Jacobian is const, so each round gets the same input.
        Covariance(jacobian, kN, kM, 1.0, sd);
        benchmark::DoNotOptimize(sd.data());
    }
}
BENCHMARK(BM_Covariance)->Unit(benchmark::kMillisecond);

// A whole fit of a model that costs next to nothing: 10 sine amplitudes and phases-free
// exponentials over 15 x 999 points; time per outer iteration is reported as a counter.
struct CheapModel : LMFunc {
    std::vector<double> t, y;
    // Counts the calls of JF, which BM_LMFitWholeRun reports as outer iterations.
    int jacobians = 0;
    // The data come from the model itself with amplitudes 0.1, 0.2 up to 1.0, plus a ripple of at
    // most 1E-3. At those amplitudes the residuals are the ripple alone, so the fit has a known
    // close solution.
    CheapModel()
    {
        for (int i = 0; i < kM; ++i) {
            t.push_back(i / double(kM));
            double v = 0;
            for (int k = 0; k < kN; ++k)
                v += (k + 1) * std::exp(-(k + 1) * 0.7 * t[i]) / kN;
            y.push_back(v + 1E-3 * std::sin(37.0 * i));
        }
    }
    // Residuals are model minus data. JF relies on this sign: its derivatives are those of the
    // model, not negated.
    std::vector<double> F(const std::vector<double>& p) override
    {
        std::vector<double> f(kM);
        for (int i = 0; i < kM; ++i) {
            double v = 0;
            for (int k = 0; k < kN; ++k)
                v += p[k] * std::exp(-(k + 1) * 0.7 * t[i]);
            f[i] = v - y[i];
        }
        return f;
    }
    // The model is linear in its amplitudes, so the derivatives do not depend on the parameters
    // and the argument is ignored.
    LMMatrix JF(const std::vector<double>&) override
    {
        ++jacobians;
        LMMatrix j(kN, std::vector<double>(kM));
        for (int k = 0; k < kN; ++k)
            for (int i = 0; i < kM; ++i)
                j[k][i] = std::exp(-(k + 1) * 0.7 * t[i]);
        return j;
    }
};

void BM_LMFitWholeRun(benchmark::State& state)
{
    CheapModel model;
    int outer = 0;
    for (auto _ : state) {
        // Reset for each fit, so the counter reports the last fit and not the sum over all rounds.
        model.jacobians = 0;
        // Every round starts again from 0.5 for all amplitudes; keeping x would start the next fit
        // at the solution already found.
        std::vector<double> x(kN, 0.5), fvec, sd;
        int info;
        double dg, df, dx;
        LMFit(model, kN, kM, x, 1E-3, 1E-4, 1E-4, 100, info, fvec, sd, dg, df, dx, true);
        outer = model.jacobians;
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["outer_iterations"] = outer;
}
BENCHMARK(BM_LMFitWholeRun)->Unit(benchmark::kMillisecond);

// CalcSSR at 15 columns x 700 points of a full-size problem (15 components, 300 rows), every
// selection among the columns.
void BM_CalcSSR(benchmark::State& state)
{
    const int comps = 15, species = 300, points = 700;
    SSRProblem pr;
    pr.noComp = comps;
    pr.noSpecies = species;
    pr.noOfPoints = points;
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int sels[15] = {SelConc, SelConc, SelConc, SelLogConc, SelLogConc, SelLogConc, SelTotFluid, SelTotFluid,
                          SelTotSolution, SelTotSolution, SelSumConc, SelSumConc, SelTotConc, SelTotConc, SelConc};
    for (int c = 0; c < 15; ++c) {
        OptColumn& col = pr.columns[c];
        col.use = 1;
        col.sel = sels[c];
        col.weight = 1.0 + c % 3;
        // Concentration, log and sum columns name a species, 20 + c; the others name a component
        // from 1 to 15. Sum columns add four more species: c = 10 has 30 and 91 to 94, all below
        // the 300 present.
        col.spec[0] = (sels[c] == SelConc || sels[c] == SelLogConc || sels[c] == SelSumConc) ? 20 + c : 1 + c % comps;
        if (sels[c] == SelSumConc)
            for (int k = 1; k < 5; ++k)
                col.spec[k] = 40 + 5 * c + k;
    }
    pr.measured.assign(15, std::vector<double>(points));
    // About one value in twenty is NaN, so that the run includes gaps in the measured data.
    for (auto& column : pr.measured)
        for (double& v : column)
            v = u(gen) < 0.05 ? std::nan("") : u(gen);
    pr.excluded.assign(points, false);
    // Excludes points 0, 50 and so on to 650, which is 14 of the 700.
    for (int p = 0; p < points; p += 50)
        pr.excluded[p] = true;
    pr.pqr.assign(std::size_t(species) * comps, 0.0);
    // A flat table, row after row: species r and component j, both from 1, lie at (r - 1) * 15 + j
    // - 1. The first 15 rows form an identity matrix, each component being made of itself; about a
    // fifth of the other coefficients are 1.
    for (int r = 1; r <= species; ++r)
        for (int j = 1; j <= comps; ++j)
            pr.pqr[std::size_t(r - 1) * comps + j - 1] = r <= comps ? (r == j ? 1.0 : 0.0) : (u(gen) < 0.2 ? 1.0 : 0.0);
    pr.soluble.assign(species, true);
    CalcTable calc;
    // 1 + 30 + 300 = 331 rows. Rows and points are numbered from 1 in this table, while measured
    // and excluded count from 0.
    calc.resize(1 + 2 * comps + species, points);
    for (int p = 1; p <= points; ++p)
        for (int r = 1; r <= calc.rows(); ++r)
            calc.set(r, p, 1E-4 * u(gen));
    // Kept outside the loop, so the same result buffers are handed to CalcSSR in every round.
    std::vector<double> res;
    DXTable dx;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcSSR(pr, calc, res, dx));
}
BENCHMARK(BM_CalcSSR)->Unit(benchmark::kMicrosecond);

} // namespace
