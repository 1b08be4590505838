// The results window over the largest ordinary problem: 700 points, 15 components,
// 300 matrix rows, every one of the 50 columns defined. Measures the window's load
// (unpacking, re-applying the 50 definitions) up to a painted window, and scrolling.
#include "calc/CalculationRun.h"
#include "calc/InputChecks.h"
#include "core/Shared.h"
#include "calc/SolverBridge.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/FlexGrid.h"
#include "results/UserCalcRes.h"
#include "../tests/results/ResultsWindowSolverInput.h"
#include "support/FiftyColumnDefinitions.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int Points = 700;
constexpr int Components = 15;
constexpr int Rows = 300;

void setUpProblem()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Input_Data& input = win<Input_Data>();
    for (int r = 1; r <= Rows; ++r) {
        input.Chem_MX_Grid->setTextMatrix(r + 1, 1, QStringLiteral("S%1").arg(r));
        input.Chem_MX_Grid->setTextMatrix(r + 1, 2, QStringLiteral("%1").arg(r % 7));
        for (int j = 1; j <= Components; ++j)
            input.Chem_PQR_Grid->setTextMatrix(r + 1, j - 1,
                                               r <= Components ? (r == j ? QStringLiteral("1") : QStringLiteral("0"))
                                                               : QString::number((r + j) % 3));
        input.Chem_Properties_Grid->setTextMatrix(r + 1, 0, QStringLiteral("Soluble"));
    }
    NoComp = Components;
    NoSpecies = Rows;
    NoSolids = 0;
    NoSurf = 0;
    NoOfPoints = Points;
    const int d = 2 * NoComp + 1 + 2 * (NoSpecies + NoSolids);
    EQZ_Result.resize(1, d * Points, 1, 1);
    for (int p = 1; p <= Points; ++p)
        for (int r = 1; r <= d; ++r)
            EQZ_Result((p - 1) * d + r, 1) = std::pow(10.0, -1.0 - (r % 13)) * (1.0 + p * 1e-3);
    noteSolverOutput(d, Points);
    defineFiftyColumns(Components, Rows);
}

UserCalcRes& freshWindow()
{
    unload<UserCalcRes>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CalcResValid = TrueFlag;
    UserCalcRes& w = win<UserCalcRes>();
    w.show();
    return w;
}

// From the load of the window to its first paint.
void BM_LoadAndPaintFiftyColumns(benchmark::State& state)
{
    setUpProblem();
    for (auto _ : state) {
        UserCalcRes& w = freshWindow();
        QPixmap shot = w.grab();
        benchmark::DoNotOptimize(shot);
    }
    UserCalcRes& w = win<UserCalcRes>();
    if (w.UserGridRes->textMatrix(2, 50).isEmpty())
        state.SkipWithError("column 50 was not applied");
}
BENCHMARK(BM_LoadAndPaintFiftyColumns)->Unit(benchmark::kMillisecond);

// Scrolling the full table by a page and painting it.
void BM_ScrollAndPaint(benchmark::State& state)
{
    setUpProblem();
    UserCalcRes& w = freshWindow();
    int top = 3;
    for (auto _ : state) {
        top = top + 30 > Points ? 3 : top + 30;
        w.UserGridRes->setTopRow(top);
        w.UserGridRes->setLeftCol(1 + (top % 40));
        QPixmap shot = w.UserGridRes->grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);

// The solver input of the same problem: 15 components with constant totals (the first
// one rising from point to point), 285 complexes of two components each.
void writeBenchSolverInput()
{
    static HandProblem pr;
    if (pr.kinds.empty()) {
        for (int j = 1; j <= Components; ++j) {
            pr.kinds.push_back(j == 1 ? 3 : 2);
            pr.totals.push_back(1e-3);
            pr.steps.push_back(j == 1 ? 1e-5 : 0);
        }
        for (int s = 1; s <= Rows; ++s) {
            Species sp{0, std::vector<double>(Components, 0.0)};
            if (s <= Components) {
                sp.coefficients[size_t(s - 1)] = 1;
            } else {
                sp.logK = 2 + s % 5;
                sp.coefficients[size_t(s % Components)] = 1;
                sp.coefficients[size_t((s * 7 + 3) % Components)] += 1;
            }
            pr.rows.push_back(sp);
        }
        pr.points = Points;
    }
    writeSolverInput(pr);
}

// F9 to a painted results window: the run, the solver over 700 points, the unpacking,
// the 50 columns and the first paint (the input checks and build are not included).
void BM_CalculateAndPaint(benchmark::State& state)
{
    setUpProblem();
    // The grid holds names and coefficients only: the checks and the sort are left out
    // (they are measured with the matrix), the solver input is the one above.
    CalculationSteps& steps = calculationSteps();
    steps.buildSolverInput = [](int16_t) { writeBenchSolverInput(); };
    steps.commitMatrixEdits = [] {};
    steps.sortChemicalMatrix = [] {};
    steps.insertComponentNames = [] {};
    for (auto* check : {&steps.testChemMx, &steps.testIonMod, &steps.testDonnan, &steps.testTemp,
                        &steps.testComponents, &steps.testSurfaces})
        *check = [] { return int16_t(0); };
    for (auto _ : state) {
        CalcResValid = TrueFlag;
        RunCalculation();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UserCalcRes& w = win<UserCalcRes>();
        QPixmap shot = w.grab();
        benchmark::DoNotOptimize(shot);
    }
    calculationSteps() = CalculationSteps();
    const QString shown = win<UserCalcRes>().UserGridRes->textMatrix(3, 1);
    if (shown.isEmpty() || CalcRes(1 + 2 * Components + 1, 1).isText())
        state.SkipWithError("no results were shown");
}
BENCHMARK(BM_CalculateAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
