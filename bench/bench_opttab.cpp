// Opening the optimisation tab for 998 irregular points, 15 components and 5 surfaces, and
// typing with Enter down a measured-data column.
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

// Times two uses of the optimisation tab on a large problem: preparing it with its table of
// points, and typing down a data column. Both benchmarks start from this function, which fills the
// concentration, irregular-point and surface tables directly and ticks the optimisation box last.
// Each unloads the window at its end, so the next one fills its tables anew.
Input_Data& largeProblem()
{
    setStartValues();
    Input_Data& w = win<Input_Data>();
    w.show();
    NoComp = 15;
    NoSurf = 5;
    NoSpecies = 20;
    for (int k = 1; k <= 15; ++k) {
        // Taking the maximum widens the grid to a heading column and 15 components without ever
        // narrowing it.
        w.ConcMSFlex->setCols(std::max(w.ConcMSFlex->cols(), 16));
        w.ConcMSFlex->setTextMatrix(0, k, QStringLiteral("C%1").arg(k));
        for (int r = 1; r <= 5; ++r)
            w.ConcMSFlex->setTextMatrix(r, k, QStringLiteral("0.%1").arg(k));
        VarOption(k - 1) = int16_t(k == 1 ? 1 : (k % 2 ? 3 : 5));
    }
    w.ConcIrMSFlex->setCols(std::max(w.ConcIrMSFlex->cols(), 17));
    // The second condition keeps the loop inside the grid if it has fewer than 998 rows.
    for (int r = 0; r < 998 && r < w.ConcIrMSFlex->rows(); ++r)
        w.ConcIrMSFlex->setTextMatrix(r, 2, QString::number(r * 0.01));
    w.SolConMsflex->setCols(std::max(w.SolConMsflex->cols(), 6));
    for (int t = 1; t <= 5; ++t) {
        w.SolConMsflex->setTextMatrix(0, t, QStringLiteral("S%1").arg(t));
        for (int r = 1; r <= 3; ++r)
            w.SolConMsflex->setTextMatrix(r, t, QStringLiteral("1"));
        VarOption(13 + t) = 21;
    }
    w.V0->setText(QStringLiteral("10"));
    w.Vt->setText(QStringLiteral("0.1"));
    w.Optim_chk->setChecked(true);
    return w;
}

void BM_PrepareOptimisationTab(benchmark::State& state)
{
    Input_Data& w = largeProblem();
    for (auto _ : state) {
        w.PrepairOptTab();
        // repaint() paints at once, where update() would only queue the painting, so the drawing
        // falls within the measured time.
        w.MSFlexConcShow->repaint();
    }
    if (w.MSFlexConcShow->textMatrix(999, 1).isEmpty())
        state.SkipWithError("the points were not shown");
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_PrepareOptimisationTab)->Unit(benchmark::kMillisecond);

// One typed digit and Enter, down all 999 rows of a column.
void BM_TypeDownAColumn(benchmark::State& state)
{
    Input_Data& w = largeProblem();
    w.selectTab(5);
    w.OptOptionB[4]->setChecked(true); // a used column
    for (auto _ : state) {
        // Each iteration goes back to the top cell and calls the click handler there before
        // typing.
        w.OptDataMSFlex->setRow(1);
        w.OptDataMSFlex->setCol(1);
        w.OptDataMSFlex_Click();
        for (int r = 1; r < 999; ++r) {
            w.OptDataText->setText(QStringLiteral("1"));
            // 13 is the character code of Enter.
            int key = 13;
            w.OptDataText_KeyPress(key);
        }
    }
    state.SetItemsProcessed(state.iterations() * 998);
    // The typing loop never sets the row itself, so a "1" in row 998 shows that Enter moved the
    // editor down the column.
    if (w.OptDataMSFlex->textMatrix(998, 1) != QStringLiteral("1"))
        state.SkipWithError("the column was not typed");
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_TypeDownAColumn)->Unit(benchmark::kMillisecond);

} // namespace
