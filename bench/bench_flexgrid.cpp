// Filling and drawing the big tables from code.
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using platform::FlexGrid;

namespace {

QStringList numberTexts(int n)
{
    QStringList t;
    for (int i = 0; i < n; ++i)
        t << QString::number(1.2345e-5 * (i + 1), 'g', 15);
    return t;
}

// The irregular-input and measured-data tables: 999 rows x 50 columns, filled cell by cell.
void BM_Fill999x50(benchmark::State& state)
{
    const bool redrawOff = state.range(0) != 0;
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    const QStringList texts = numberTexts(999);
    for (auto _ : state) {
        if (redrawOff)
            grid.setRedraw(false);
        grid.setRows(999);
        grid.setCols(51);
        grid.setFixedCols(1);
        grid.setFixedRows(1);
        for (int r = 0; r < 999; ++r)
            for (int c = 0; c < 51; ++c)
                grid.setTextMatrix(r, c, texts[r]);
        if (redrawOff)
            grid.setRedraw(true);
        QApplication::processEvents(); // includes the repaint
        benchmark::DoNotOptimize(grid.textMatrix(998, 50));
    }
    state.SetItemsProcessed(state.iterations() * 999 * 51);
}
BENCHMARK(BM_Fill999x50)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The largest results table the checks allow: 32767 rows (points x groups) x 50 columns.
void BM_FillResults32767x50(benchmark::State& state)
{
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    const QStringList texts = numberTexts(1000);
    for (auto _ : state) {
        grid.setRedraw(false);
        grid.setRows(32767 + 3);
        grid.setCols(51);
        for (int r = 3; r < 32770; ++r)
            for (int c = 1; c < 51; ++c)
                grid.setTextMatrix(r, c, texts[r % 1000]);
        grid.setRedraw(true);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 32767 * 50);
}
BENCHMARK(BM_FillResults32767x50)->Unit(benchmark::kMillisecond)->Iterations(3);

// One full repaint of a screenful, scrolled into the middle of a big table; with Arg(1)
// the results window's two heading rows in 7-point type (fixed rows, drawn on every screen).
void BM_PaintScreen(benchmark::State& state)
{
    FlexGrid grid;
    grid.resize(1200, 900);
    grid.setRows(999);
    grid.setCols(51);
    grid.setFixedRows(3);
    grid.setMergeCells(FlexGrid::MergeFree);
    grid.setMergeRow(0, true);
    const QStringList texts = numberTexts(999);
    for (int r = 0; r < 999; ++r)
        for (int c = 0; c < 51; ++c)
            grid.setTextMatrix(r, c, texts[r]);
    if (state.range(0) == 1)
        grid.setCellFontSize(1, 1, 2, 50, 7.0);
    grid.show();
    grid.setTopRow(500);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
