// Computing the results columns: 700 points, 15 components, 300 matrix rows, 50 columns.
#include "results/CalcTables.h"
#include "results/ColumnCalc.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

using namespace rescalc;

namespace {

// Times the computation of result columns, the snapshot they draw on and the loading of
// coefficients, without a window. The constructor fills the result table, takes the snapshot from
// it and hangs both into the context that computeColumn() receives. The context keeps raw pointers
// to this object's own arrays, so a copied object would still point into the first one; the
// benchmarks build theirs in place.
struct BigProblem {
    static constexpr int Comp = 15, Rows = 300, Points = 700;
    FortranArray<CellValue> calcRes;
    FortranArray<float> pqr;
    FortranArray<double> logBOut;
    ResultsContext ctx;

    BigProblem()
    {
        // The fixed seed gives the same table in each run, so timings stay comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> logc(-12.0, -1.0);
        const int d = 1 + 2 * Comp + 2 * Rows;
        calcRes.resize(1, d + 1, 1, Points + 1);
        for (int p = 1; p <= Points; ++p)
            for (int r = 1; r <= d; ++r)
                calcRes(r, p) = CellValue(std::pow(10.0, logc(rng)));
        // Puts text among the numbers of point 5: d is 631, so rows 1, 98, 195, 292, 389, 486 and
        // 583 hold "NaN".
        for (int r = 1; r <= d; r += 97)
            calcRes(r, 5) = CellValue("NaN");
        pqr.resize(1, Comp, 1, Rows);
        for (int s = 1; s <= Rows; ++s)
            for (int j = 1; j <= Comp; ++j)
                pqr(j, s) = s <= Comp ? float(s == j) : float(int(rng() % 5) - 1);
        logBOut.resize(1, Rows + 4, 1, Points + 1);
        ctx.calcRes = &calcRes;
        // The snapshot has to be taken after the table is filled, text cells included.
        ctx.snapshot = snapshotResults(calcRes);
        ctx.pqr = &pqr;
        ctx.logBOut = &logBOut;
        ctx.noComp = Comp;
        ctx.noSpecies = Rows;
        ctx.noOfPoints = Points;
        // A leading entry in both lists puts species s at index s, counted from 1.
        ctx.names.push_back("None");
        ctx.phases.push_back(QString());
        for (int s = 1; s <= Rows; ++s) {
            ctx.names.push_back(QStringLiteral("Species%1").arg(s));
            ctx.phases.push_back(QStringLiteral("Soluble"));
        }
    }
};

// 50 columns of every kind that reads the result table, over many rows.
std::vector<ColumnRequest> fiftyColumns()
{
    const int contents[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 9, 10, 14, 22, 20, 21, 11, 101, 100, 23};
    std::vector<ColumnRequest> cols;
    for (int c = 0; c < 50; ++c) {
        ColumnRequest q;
        q.content = contents[c % 20];
        q.spec = 1 + (c * 37) % BigProblem::Comp;
        // These kinds pick from all 300 rows instead of the 15 components. Column 3 has content 3,
        // so its spec is 1 + 159 = 160.
        if (q.content <= 4 || q.content == 9 || q.content == 23)
            q.spec = 1 + (c * 53) % BigProblem::Rows;
        q.choice = 1 + c % BigProblem::Comp;
        // The 40 species are all different, since steps of 7 span only 273 of the 300 rows; column
        // 0 takes 8, 15 and so on to 281.
        for (int s = 1; s <= 40; ++s)
            q.sumSpecies.push_back(1 + (s * 7 + c) % BigProblem::Rows);
        cols.push_back(q);
    }
    return cols;
}

void BM_FiftyColumns(benchmark::State& state)
{
    BigProblem problem;
    const std::vector<ColumnRequest> cols = fiftyColumns();
    for (auto _ : state) {
        for (const ColumnRequest& q : cols)
            benchmark::DoNotOptimize(computeColumn(q, problem.ctx));
    }
}
BENCHMARK(BM_FiftyColumns)->Unit(benchmark::kMillisecond);

// The heaviest single kinds: a scan of all 300 rows at every point.
void BM_OneColumn(benchmark::State& state)
{
    BigProblem problem;
    ColumnRequest q;
    // The content code comes from the Arg() values of the registration: 0, 10, 13 and 14.
    q.content = int(state.range(0));
    q.spec = 1;
    q.choice = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeColumn(q, problem.ctx));
}
BENCHMARK(BM_OneColumn)->Arg(0)->Arg(10)->Arg(13)->Arg(14)->Unit(benchmark::kMicrosecond);

// Taking the compact copy of the result table, once per reading of the results.
void BM_Snapshot(benchmark::State& state)
{
    BigProblem problem;
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotResults(problem.calcRes));
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

void BM_LoadPQR(benchmark::State& state)
{
    const QString one = QStringLiteral("1"), minusTwo = QStringLiteral("-2"), empty;
    FortranArray<float> pqr;
    // The cells cycle through "1", "-2" and empty text. The strings exist before the loop, so
    // building them is not timed.
    for (auto _ : state)
        LoadPQR(15, 300, [&](int r, int c) { return (r + c) % 3 == 0 ? one : (r + c) % 3 == 1 ? minusTwo : empty; }, pqr);
}
BENCHMARK(BM_LoadPQR)->Unit(benchmark::kMicrosecond);

} // namespace

