// The solver's dense algebra against Eigen's, on the systems a Newton step
// solves: the Hessian J = S' diag(c) S of m unknowns built from the species'
// stoichiometry S and concentrations c over many decades, scaled to a unit
// diagonal with the solver's regularisation added (solver/NewtonStep.cpp).
// Sizes 2 to 16, and 15 built from 300 species (the largest problem).
//
// Per Newton step, a factorisation and its solve: our LDL' and LU
// (solver/DenseLinearAlgebra.cpp) against Eigen's LDLT and PartialPivLU, of
// fixed size and of dynamic size (the decomposition made once and reused, as
// the solver keeps its buffers). Per chord step, a solve with kept factors.
// A point of the titrations in bench_solver takes about one factorisation
// and up to two solves with kept factors (the series predictor does the
// rest): the figures here per point, against the point's whole time there.
//
// This file is compiled for x86-64-v3 where the compiler takes it (see
// bench/CMakeLists.txt), so that Eigen has the same AVX2 and FMA that our
// kernels pick at load: run it on such a processor.
#include "solver/EqzModel.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A set of scaled Hessians of one size, each with a right side; the
// benchmarks go round them so that no branch learns one matrix.
struct Systems {
    int m = 0;
    std::vector<std::vector<double>> M; // row-major m x m, symmetric
    std::vector<std::vector<double>> b;
};

// S: the m free components themselves, then complexes of two or three
// components with coefficients 1 to 3 (a proton count of -1 to 2);
// log10 c uniform in [-14, 0], as over a titration's species.
Systems makeSystems(int m, int species, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Systems s;
    s.m = m;
    constexpr int kCount = 64;
    for (int k = 0; k < kCount; ++k) {
        std::vector<double> S(species * m, 0.0), c(species);
        for (int r = 0; r < species; ++r) {
            c[r] = std::pow(10.0, -14.0 * u(rng));
            if (r < m) {
                S[r * m + r] = 1.0;
                continue;
            }
            const int parts = m == 1 ? 1 : m == 2 ? 2 : 2 + (u(rng) < 0.5);
            for (int p = 0; p < parts; ++p) {
                const int j = static_cast<int>(u(rng) * m) % m;
                S[r * m + j] = j == 0 ? std::floor(u(rng) * 4.0) - 1.0 : 1.0 + std::floor(u(rng) * 3.0);
            }
        }
        std::vector<double> J(m * m, 0.0);
        for (int r = 0; r < species; ++r)
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < m; ++j)
                    J[i * m + j] += S[r * m + i] * c[r] * S[r * m + j];
        std::vector<double> d(m), b(m);
        for (int i = 0; i < m; ++i)
            d[i] = 1.0 / std::sqrt(J[i * m + i]);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j)
                J[i * m + j] *= d[i] * d[j];
            J[i * m + i] += 1e-13;
            b[i] = 2.0 * u(rng) - 1.0;
        }
        s.M.push_back(std::move(J));
        s.b.push_back(std::move(b));
    }
    return s;
}

const Systems& systems(int m, int species)
{
    static std::vector<std::pair<std::pair<int, int>, Systems>> made;
    for (const auto& [key, s] : made)
        if (key == std::make_pair(m, species))
            return s;
    made.push_back({{m, species}, makeSystems(m, species, 1000u * m + species)});
    return made.back().second;
}

// Largest |M x - b| over the set, relative to |b|: each kernel must solve
// what it is timed on.
template <typename Solve>
double worstResidual(const Systems& s, Solve solve)
{
    const int m = s.m;
    double worst = 0.0;
    for (size_t k = 0; k < s.M.size(); ++k) {
        std::vector<double> x = s.b[k];
        if (!solve(s.M[k], x))
            return INFINITY;
        for (int i = 0; i < m; ++i) {
            double r = -s.b[k][i];
            for (int j = 0; j < m; ++j)
                r += s.M[k][i * m + j] * x[j];
            worst = std::max(worst, std::fabs(r));
        }
    }
    return worst;
}

using Solve = bool (*)(const std::vector<double>&, std::vector<double>&);

template <int N>
using Fixed = Eigen::Matrix<double, N, N, Eigen::RowMajor>;
using Dynamic = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// One Newton step's algebra: the factorisation of a fresh copy and its solve.
bool oursLdlt(const std::vector<double>& M, std::vector<double>& b)
{
    double A[eqz::kMaxKkt * eqz::kMaxKkt], ratio;
    std::copy(M.begin(), M.end(), A);
    return eqz::ldltSolve(A, b.data(), static_cast<int>(b.size()), &ratio);
}

bool oursLu(const std::vector<double>& M, std::vector<double>& b)
{
    double A[eqz::kMaxKkt * eqz::kMaxKkt];
    int piv[eqz::kMaxKkt];
    std::copy(M.begin(), M.end(), A);
    return eqz::luSolve(A, b.data(), static_cast<int>(b.size()), piv);
}

// PartialPivLU says nothing of a failure: the residual check before timing does.
template <typename D>
bool succeeded(const D& dec)
{
    if constexpr (requires { dec.info(); })
        return dec.info() == Eigen::Success;
    return true;
}

template <int N, template <typename> class Decomposition>
bool eigenFixed(const std::vector<double>& M, std::vector<double>& b)
{
    static Decomposition<Fixed<N>> dec;
    dec.compute(Eigen::Map<const Fixed<N>>(M.data()));
    Eigen::Map<Eigen::Matrix<double, N, 1>> x(b.data());
    x = dec.solve(x.eval());
    return succeeded(dec);
}

template <template <typename> class Decomposition>
bool eigenDynamic(const std::vector<double>& M, std::vector<double>& b)
{
    static Decomposition<Dynamic> dec(eqz::kMaxVar);
    const int m = static_cast<int>(b.size());
    dec.compute(Eigen::Map<const Dynamic>(M.data(), m, m));
    Eigen::Map<Eigen::VectorXd> x(b.data(), m);
    x = dec.solve(x.eval());
    return succeeded(dec);
}

// PartialPivLU and LDLT take different template parameter lists: wrappers of one shape.
template <typename M>
using Lu = Eigen::PartialPivLU<M>;
template <typename M>
using Ldlt = Eigen::LDLT<M, Eigen::Lower>;

template <int N>
bool eigenFixedLu(const std::vector<double>& M, std::vector<double>& b)
{
    return eigenFixed<N, Lu>(M, b);
}
template <int N>
bool eigenFixedLdlt(const std::vector<double>& M, std::vector<double>& b)
{
    return eigenFixed<N, Ldlt>(M, b);
}
bool eigenDynamicLu(const std::vector<double>& M, std::vector<double>& b) { return eigenDynamic<Lu>(M, b); }
bool eigenDynamicLdlt(const std::vector<double>& M, std::vector<double>& b) { return eigenDynamic<Ldlt>(M, b); }

void runStep(benchmark::State& state, int m, int species, Solve solve)
{
    const Systems& s = systems(m, species);
    if (const double r = worstResidual(s, solve); !(r < 1e-8)) {
        state.SkipWithError(("residual " + std::to_string(r)).c_str());
        return;
    }
    std::vector<double> x(m);
    size_t k = 0;
    for (auto _ : state) {
        std::copy(s.b[k].begin(), s.b[k].end(), x.begin());
        benchmark::DoNotOptimize(solve(s.M[k], x));
        benchmark::DoNotOptimize(x.data());
        k = (k + 1) % s.M.size();
    }
}

// A chord step's algebra: a solve with factors kept from one factorisation.
void runChordOurs(benchmark::State& state, int m, int species)
{
    const Systems& s = systems(m, species);
    std::vector<std::vector<double>> F;
    for (size_t k = 0; k < s.M.size(); ++k) {
        std::vector<double> A = s.M[k], b = s.b[k];
        double ratio;
        if (!eqz::ldltSolve(A.data(), b.data(), m, &ratio)) {
            state.SkipWithError("not positive definite");
            return;
        }
        F.push_back(std::move(A));
    }
    std::vector<double> x(m);
    size_t k = 0;
    for (auto _ : state) {
        std::copy(s.b[k].begin(), s.b[k].end(), x.begin());
        eqz::ldltResolve(F[k].data(), x.data(), m);
        benchmark::DoNotOptimize(x.data());
        k = (k + 1) % s.M.size();
    }
}

template <typename Matrix, typename Vector>
void runChordEigen(benchmark::State& state, int m, int species)
{
    const Systems& s = systems(m, species);
    std::vector<Eigen::LDLT<Matrix, Eigen::Lower>> F;
    for (size_t k = 0; k < s.M.size(); ++k)
        F.emplace_back(Eigen::Map<const Matrix>(s.M[k].data(), m, m));
    Vector x(m);
    size_t k = 0;
    for (auto _ : state) {
        x = Eigen::Map<const Vector>(s.b[k].data(), m);
        x = F[k].solve(x);
        benchmark::DoNotOptimize(x.data());
        k = (k + 1) % s.M.size();
    }
}

template <int N>
void registerSize(int species)
{
    const std::string size = "/" + std::to_string(N) + "x" + std::to_string(species);
    auto step = [species](Solve solve) {
        return [species, solve](benchmark::State& st) { runStep(st, N, species, solve); };
    };
    benchmark::RegisterBenchmark(("Step_OursLdlt" + size).c_str(), step(oursLdlt));
    benchmark::RegisterBenchmark(("Step_OursLu" + size).c_str(), step(oursLu));
    benchmark::RegisterBenchmark(("Step_EigenFixedLdlt" + size).c_str(), step(eigenFixedLdlt<N>));
    benchmark::RegisterBenchmark(("Step_EigenFixedLu" + size).c_str(), step(eigenFixedLu<N>));
    benchmark::RegisterBenchmark(("Step_EigenDynamicLdlt" + size).c_str(), step(eigenDynamicLdlt));
    benchmark::RegisterBenchmark(("Step_EigenDynamicLu" + size).c_str(), step(eigenDynamicLu));
    benchmark::RegisterBenchmark(("Chord_OursLdlt" + size).c_str(),
                                 [species](benchmark::State& st) { runChordOurs(st, N, species); });
    benchmark::RegisterBenchmark(("Chord_EigenFixedLdlt" + size).c_str(), [species](benchmark::State& st) {
        runChordEigen<Fixed<N>, Eigen::Matrix<double, N, 1>>(st, N, species);
    });
    benchmark::RegisterBenchmark(("Chord_EigenDynamicLdlt" + size).c_str(), [species](benchmark::State& st) {
        runChordEigen<Dynamic, Eigen::VectorXd>(st, N, species);
    });
}

const bool registered = [] {
    // about ten species per unknown, and the largest problem's 15 x 300
    registerSize<2>(20);
    registerSize<3>(30);
    registerSize<4>(40);
    registerSize<6>(60);
    registerSize<8>(80);
    registerSize<10>(100);
    registerSize<12>(120);
    registerSize<14>(140);
    registerSize<15>(300);
    registerSize<16>(160);
    return true;
}();

} // namespace
