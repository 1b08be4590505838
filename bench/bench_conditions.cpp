// Opening the component-concentration tab for fifteen components, half of them irregular
// (999-row columns painted), and refreshing its final values.
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

Input_Data& fifteenComponentWindow()
{
    setStartValues();
    Input_Data& w = win<Input_Data>();
    w.show();
    NoComp = 15;
    // Component k has grid row 2 + k, so the rows run from 2 to 16. The remainder k % 3 checks
    // button 0, 2 or 1, which gives five components of each kind.
    for (int k = 0; k < 15; ++k) {
        w.Chem_MX_Grid->setTextMatrix(2 + k, 1, QStringLiteral("C%1").arg(k + 1));
        w.Chem_MX_Grid->setTextMatrix(2 + k, 3, QStringLiteral("C"));
        // Irregular, stepped and constant kinds in turn.
        w.Comp[k][k % 3 == 0 ? 0 : (k % 3 == 1 ? 2 : 1)]->setChecked(true);
    }
    w.NoPoints->setText(QStringLiteral("50"));
    w.selectTab(1);
    QApplication::processEvents();
    return w;
}

void BM_OpenConcentrationTab(benchmark::State& state)
{
    Input_Data& w = fifteenComponentWindow();
    for (auto _ : state) {
        // Going back to tab 1 makes the selection of tab 2 a real change in every round; otherwise
        // tab 2 would still be current from the round before.
        w.selectTab(1);
        w.selectTab(2);
        QApplication::processEvents();
    }
    // One column for each of the 15 components, plus column 0 in front of them.
    if (w.ConcMSFlex->cols() != 16)
        state.SkipWithError("the grid was not laid out");
    unload<Input_Data>();
    // Objects given to deleteLater() wait for the event loop; this delivers their deletion now,
    // before another benchmark sets up its own window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_OpenConcentrationTab)->Unit(benchmark::kMillisecond);

void BM_FinalValues(benchmark::State& state)
{
    Input_Data& w = fifteenComponentWindow();
    w.selectTab(2);
    for (int c = 1; c <= 15; ++c) {
        w.ConcMSFlex->setTextMatrix(1, c, QStringLiteral("1"));
        w.ConcMSFlex->setTextMatrix(5, c, QStringLiteral("0.1"));
    }
    for (auto _ : state)
        w.UppdFinalValue();
    // Column 2 is component k = 1, a stepped one: start 1 in row 1, step 0.1 in row 5 and 50
    // points give 1 + 49 * 0.1 = 5.9.
    if (w.ConcMSFlex->textMatrix(6, 2) != QStringLiteral("5.9"))
        state.SkipWithError("wrong final value");
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FinalValues)->Unit(benchmark::kMicrosecond);

} // namespace
