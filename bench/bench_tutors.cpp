// The calculator windows: Calculate to repainted charts in each window, and a repaint of the
// titration chart holding 50 kept curves.
#include "core/Windows.h"
#include "platform/Chart.h"
#include "tutors/TutorsServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

// The window's charts painted, as the screen shows them after Calculate.
void paint(platform::Chart* chart)
{
    QPixmap painted = chart->grab();
    benchmark::DoNotOptimize(painted);
}

void bufferCalculate(benchmark::State& state)
{
    BuffTutor& w = win<BuffTutor>();
    w.show();
    w.B0[0]->setText(QStringLiteral("10"));
    w.B0[1]->setText(QStringLiteral("10"));
    for (auto _ : state) {
        w.Calculate_Click();
        paint(w.pHChart);
    }
    unload<BuffTutor>();
}

template <class W>
void titrationCalculate(benchmark::State& state)
{
    W& w = win<W>();
    w.show();
    for (auto _ : state) {
        w.Calculate_Click();
        paint(w.TitrationChart);
        paint(w.pHChart);
    }
    unload<W>();
}

void repaintOf50KeptCurves(benchmark::State& state)
{
    AcidBaseTutor& w = win<AcidBaseTutor>();
    w.show();
    w.KeepOldCurve->setChecked(true);
    for (int i = 0; i < 50; ++i)
        w.Calculate_Click();
    int i = 0;
    for (auto _ : state) {
        w.TitrationChart->resize(w.TitrationChart->size() + QSize(i++ % 2 ? 1 : -1, 0));
        paint(w.TitrationChart);
    }
    unload<AcidBaseTutor>();
}

} // namespace

BENCHMARK(bufferCalculate)->Unit(benchmark::kMillisecond);
BENCHMARK(titrationCalculate<AcidBaseTutor>)->Unit(benchmark::kMillisecond);
BENCHMARK(titrationCalculate<AcidBaseGasTutor>)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintOf50KeptCurves)->Unit(benchmark::kMillisecond);
