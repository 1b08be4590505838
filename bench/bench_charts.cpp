// The user chart: the predominance diagram of the largest grid the checks allow (32767
// points in 12 areas) from the menu command to the painted chart, a chart of 50 result
// columns by 700 points, and a repaint after a resize of either; and a repaint after a resize of
// a chart numbered at 200 and at 2000 marks on both axes.
#include "charts/ChartsServices.h"
#include "charts/DomAreas.h"
#include "support/FiftyColumnChart.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/Chart.h"
#include "platform/FlexGrid.h"
#include "results/UserCalcRes.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <qcustomplot.h>
#include <cmath>
#include <benchmark/benchmark.h>

namespace {

// A chart resized between two sizes and painted, over and over (the user chart unless told).
void repaintAfterResize(benchmark::State& state, platform::Chart& chart = *win<ResultChart>().UserChart)
{
    int i = 0;
    for (auto _ : state) {
        chart.resize(i++ % 2 ? QSize(600, 360) : QSize(560, 340));
        QPixmap painted = chart.grab();
        benchmark::DoNotOptimize(painted);
    }
}

// 181 x 181 points plus 6, twelve sets of predominating rows in bands across the plane.
void setUpDiagram()
{
    const int sets[12][3] = {{1, 0, 0},   {2, 0, 0},  {3, 0, 0},   {14, 0, 0}, {15, 0, 0},  {16, 2, 0},
                             {16, 3, 0},  {17, 0, 0}, {17, 16, 0}, {18, 0, 0}, {18, 17, 0}, {18, 16, 17}};
    const int counts[12] = {1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 2, 3};
    const int n = 32767;
    NoOfPoints = n;
    NoSpecies = 14;
    NoSolids = 4;
    ShownDomPoints = n;
    ShownDomDiaRes.resize(1, 50, 1, n);
    for (int i = 0; i < n; ++i) {
        const int ix = i % 181, iy = i / 181;
        const int band = (ix / 16 + iy / 31) % 12;
        ShownDomDiaRes(1, i + 1) = -14 + ix * 0.07;
        ShownDomDiaRes(2, i + 1) = -10 + iy * 0.1;
        ShownDomDiaRes(3, i + 1) = counts[band];
        for (int e = 0; e < counts[band]; ++e)
            ShownDomDiaRes(4 + e, i + 1) = sets[band][e];
    }
    Input_Data& input = win<Input_Data>();
    for (int r = 1; r <= 18; ++r)
        input.Chem_MX_Grid->setTextMatrix(r + 1, 1, QStringLiteral("Species%1").arg(r));
}

void BM_PredominanceDiagramLargestGrid(benchmark::State& state)
{
    setUpDiagram();
    for (auto _ : state) {
        PreparDomDia();
        QPixmap painted = win<ResultChart>().grab();
        benchmark::DoNotOptimize(painted);
    }
    if (win<ResultChart>().UserChart->group(1).seriesCount() != 12)
        state.SkipWithError("expected 12 areas");
}
BENCHMARK(BM_PredominanceDiagramLargestGrid)->Unit(benchmark::kMillisecond);

void BM_PredominanceDiagramRepaintAfterResize(benchmark::State& state)
{
    setUpDiagram();
    PreparDomDia();
    repaintAfterResize(state);
}
BENCHMARK(BM_PredominanceDiagramRepaintAfterResize)->Unit(benchmark::kMillisecond);

void BM_UserChartFiftyColumns(benchmark::State& state)
{
    for (auto _ : state) {
        plotFiftyColumns();
        QPixmap painted = win<ResultChart>().grab();
        benchmark::DoNotOptimize(painted);
    }
    if (win<ResultChart>().UserChart->group(1).seriesCount() != 50)
        state.SkipWithError("expected 50 series");
}
BENCHMARK(BM_UserChartFiftyColumns)->Unit(benchmark::kMillisecond);

void BM_UserChartRepaintAfterResize(benchmark::State& state)
{
    plotFiftyColumns();
    repaintAfterResize(state);
}
BENCHMARK(BM_UserChartRepaintAfterResize)->Unit(benchmark::kMillisecond);

// A chart numbered at every unit of both axes from 0 to state.range(0), a tick at every unit:
// at 2000 the numbers and ticks of both axes thin to a round step on every resize, at 200 the
// same chart has a tenth of the marks to judge.
void BM_NumberedMarksRepaintAfterResize(benchmark::State& state)
{
    const auto marks = double(state.range(0));
    platform::Chart chart;
    platform::ChartGroup& g = chart.group(1);
    g.setSeriesCount(1);
    g.setX(1, {0, marks / 2, marks});
    g.setY(1, {0, marks, marks / 4});
    for (platform::ChartAxis* a : {&chart.xAxis(), &chart.yAxis()}) {
        a->setMin(0);
        a->setMax(marks);
        a->setNumberSpacing(1);
        a->setTickSpacing(1);
    }
    chart.show();
    repaintAfterResize(state, chart);
    state.counters["numbers"] = double(chart.plot()->xAxis->tickVector().size() + chart.plot()->yAxis->tickVector().size());
}
BENCHMARK(BM_NumberedMarksRepaintAfterResize)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
