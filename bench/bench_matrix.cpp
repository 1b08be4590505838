// Filling the whole coefficient grid (300 rows x 15 components) from code and committing it.
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

Input_Data& fifteenComponentWindow()
{
    setStartValues();
    Input_Data& w = win<Input_Data>();
    w.show();
    NoComp = 15;
    NoPQRCols = 15;
    w.PQR_Kolumner();
    // Every row a species row, so that every coefficient cell takes an editor.
    for (int r = 2; r <= 301; ++r)
        w.Chem_MX_Grid->setTextMatrix(r, 3, QString());
    QApplication::processEvents();
    return w;
}

QString coefficient(int r, int c)
{
    return QString::number(((r * 7 + c * 3) % 9) - 4) + QStringLiteral(".50");
}

// As a user would: each cell entered, its editor typed into, and written back on leaving.
void BM_FillThroughEditors(benchmark::State& state)
{
    Input_Data& w = fifteenComponentWindow();
    for (auto _ : state) {
        for (int r = 2; r <= 301; ++r) {
            for (int c = 0; c < 15; ++c) {
                w.Chem_PQR_Grid->moveTo(r, c);
                w.GridText2->setText(coefficient(r, c));
            }
        }
        w.Chem_Properties_Grid_Scroll();
        QApplication::processEvents();
    }
    if (w.Chem_PQR_Grid->textMatrix(301, 14) != QString::number(coefficient(301, 14).toDouble()))
        state.SkipWithError("the last cell was not written");
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FillThroughEditors)->Unit(benchmark::kMillisecond);

// As a file reader would: the cells written directly, then one commit and re-alignment.
void BM_FillCellsAndCommit(benchmark::State& state)
{
    Input_Data& w = fifteenComponentWindow();
    for (auto _ : state) {
        for (int r = 2; r <= 301; ++r)
            for (int c = 0; c < 15; ++c)
                w.Chem_PQR_Grid->setTextMatrix(r, c, coefficient(r, c));
        w.Chem_Properties_Grid_Scroll();
        QApplication::processEvents();
    }
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FillCellsAndCommit)->Unit(benchmark::kMillisecond);

} // namespace
