// The whole-matrix routines a full matrix (300 rows, 15 components) runs through: the
// canonical sort before every calculation, and the charge derivation after every
// coefficient or charge written back.
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "matrix/SortChemMatrix.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>

namespace {

// Components scattered among species, Donnan species and solids, every cell filled.
Input_Data& fullMatrix()
{
    setStartValues();
    Input_Data& w = win<Input_Data>();
    w.Ionstr_Chk->setChecked(true);
    w.TempDep_Chk->setChecked(true);
    NoComp = 15;
    NoPQRCols = 15;
    w.PQR_Kolumner();
    int components = 0;
    for (int r = 2; r <= 301; ++r) {
        // Multiples of 19 become components: rows 19, 38 and so on up to 285, which makes exactly
        // 15 and so agrees with NoComp.
        const bool component = r % 19 == 0 && components < 15;
        components += component;
        w.Chem_MX_Grid->setTextMatrix(r, 1, QStringLiteral("S%1").arg(r));
        w.Chem_MX_Grid->setTextMatrix(r, 2, component ? QStringLiteral("0") : QString::number(r % 23 - 11));
        w.Chem_MX_Grid->setTextMatrix(r, 3, component ? QStringLiteral("C") : QString());
        for (int c = 0; c < 15; ++c)
            w.Chem_PQR_Grid->setTextMatrix(r, c, QString::number((r + c) % 5 - 2));
        w.Chem_Ion_Grid->setTextMatrix(r, 0, QString::number(r % 3 - 1));
        w.Chem_DHT_Grid->setTextMatrix(r, 0, QString::number(r));
        // The test for 7 comes first, so row 77 is a solid although 11 divides it too. A component
        // overrides both: row 133 is 7 times 19 and is written as Soluble.
        const char* phase = r % 7 == 0 ? "Solid" : (r % 11 == 0 ? "Donnan" : "Soluble");
        w.Chem_Properties_Grid->setTextMatrix(r, 0, QString::fromLatin1(component ? "Soluble" : phase));
    }
    NoSolids = 0;
    return w;
}

void BM_SortFullMatrix(benchmark::State& state)
{
    Input_Data& w = fullMatrix();
    // Only the first iteration meets the scattered rows; later ones sort the matrix that the
    // previous one left.
    for (auto _ : state)
        SortChemMx();
    // Row 2 was filled as an ordinary species, so a "C" there shows that the sort moved a
    // component to the top.
    if (w.Chem_MX_Grid->textMatrix(2, 3) != QLatin1String("C"))
        state.SkipWithError("the components did not come first");
    unload<Input_Data>();
    // Qt keeps deleteLater() requests until an event loop handles them. Sending them here carries
    // out pending deletions before the next benchmark asks for its window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_SortFullMatrix)->Unit(benchmark::kMillisecond);

void BM_ChargesOfFullMatrix(benchmark::State& state)
{
    Input_Data& w = fullMatrix();
    for (auto _ : state)
        w.UppdChargeZ();
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChargesOfFullMatrix)->Unit(benchmark::kMillisecond);

} // namespace
