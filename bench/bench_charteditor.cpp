// The chart editor on the largest chart of result columns (50 series, 35 000 points): the
// activation's reload and each Apply, every one up to the repainted chart, and the JPEG
// picture of the chart as shown.
#include "charts/ChartsServices.h"
#include "platform/Chart.h"
#include "support/FiftyColumnChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

// Leaves the editor open on its tab 3 over a freshly plotted chart. The plot comes first, so that
// the editor has the fifty series to load.
ModifyChart& editorOnFiftyColumns()
{
    plotFiftyColumns();
    ResultChart& w = win<ResultChart>();
    w.resize(w.size()); // as shown
    showChartEditorTab(3);
    return win<ModifyChart>();
}

// grab() renders the widget into a pixmap at once, without waiting for the event loop, so the
// painting falls inside the timed round.
QPixmap repainted() { return win<ResultChart>().grab(); }

// One editor action, each round followed by the repaint it causes.
template <class F>
void measure(benchmark::State& state, F action)
{
    // Prepared ahead of the loop, so plotting the fifty columns and opening the editor stay out of
    // the timing.
    ModifyChart& e = editorOnFiftyColumns();
    // The round number lets an action enter a different value each time, so that Apply has a real
    // change to make.
    int i = 0;
    for (auto _ : state) {
        action(e, i++);
        QPixmap painted = repainted();
        benchmark::DoNotOptimize(painted);
    }
}

void BM_EditorActivationReload(benchmark::State& state)
{
    measure(state, [](ModifyChart& e, int) { e.Form_Activate(); });
}
BENCHMARK(BM_EditorActivationReload)->Unit(benchmark::kMillisecond);

void BM_EditorScalingApply(benchmark::State& state)
{
    measure(state, [](ModifyChart& e, int i) {
        // Round 0 enters 14, round 1 enters 12, and so on, so the axis maximum differs from that
        // of the round before.
        e.Xmax->setText(i % 2 ? QStringLiteral("12") : QStringLiteral("14"));
        e.cmdScaleApp->click();
    });
}
BENCHMARK(BM_EditorScalingApply)->Unit(benchmark::kMillisecond);

void BM_EditorTitleApply(benchmark::State& state)
{
    measure(state, [](ModifyChart& e, int i) {
        e.ChartTitle->setText(QStringLiteral("title %1").arg(i));
        e.cmdTitleApp->click();
    });
}
BENCHMARK(BM_EditorTitleApply)->Unit(benchmark::kMillisecond);

void BM_EditorAllLinesApply(benchmark::State& state)
{
    measure(state, [](ModifyChart& e, int i) {
        e.CheckAllLines->setChecked(true);
        // Runs through the indexes 1 to 6 and never picks 0: round 5 gives 6, round 6 is back at
        // 1.
        e.LinePattern->setCurrentIndex(1 + i % 6);
        e.LineWidth->setText(QStringLiteral("2"));
        e.cmdLinesApp->click();
    });
}
BENCHMARK(BM_EditorAllLinesApply)->Unit(benchmark::kMillisecond);

// Symbols on every one of the 35 000 points.
void BM_EditorAllSymbolsApply(benchmark::State& state)
{
    measure(state, [](ModifyChart& e, int i) {
        e.CheckAllSymbols->setChecked(true);
        // The same cycle over the indexes 1 to 10, so neighbouring rounds differ in shape while
        // the size stays at 4.
        e.SymbolShape->setCurrentIndex(1 + i % 10);
        e.SymbolSize->setText(QStringLiteral("4"));
        e.cmdSymbolsApp->click();
    });
}
BENCHMARK(BM_EditorAllSymbolsApply)->Unit(benchmark::kMillisecond);

// The round number is unused: each round makes the same two clicks, insert before apply, and the
// time covers both.
void BM_EditorLabelsInsertAndApply(benchmark::State& state)
{
    measure(state, [](ModifyChart& e, int) {
        e.cmdInsertLabels->click();
        e.cmdLabelApp->click();
    });
}
BENCHMARK(BM_EditorLabelsInsertAndApply)->Unit(benchmark::kMillisecond);

void BM_ChartJpegAsShown(benchmark::State& state)
{
    // Called for its effect on the chart; the returned editor is not needed. The loop below does
    // not go through measure(), so no repaint is counted.
    editorOnFiftyColumns();
    platform::Chart& chart = *win<ResultChart>().UserChart;
    for (auto _ : state) {
        auto bytes = chart.jpegBytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ChartJpegAsShown)->Unit(benchmark::kMillisecond);

} // namespace
