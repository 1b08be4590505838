// Both add-in files for the largest problem: 300 rows, 15 components, 5 surfaces.
#include "addin/AddinFiles.h"
#include "addin/TextFile.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace addin;

namespace {

// Fills the snapshot by formula, so repeated runs measure the same data. noSpecies 290 plus
// noSolids 10 gives the 300 rows; noComp 15 is not added on top.
AddinSnapshot largest()
{
    AddinSnapshot p;
    p.noComp = 15;
    p.noSpecies = 290;
    p.noSolids = 10;
    p.noSurf = 5;
    p.ionicStrength = true;
    p.donnan = true;
    p.tempDependent = true;
    p.model = ActivityModel::SIT;
    p.surfaceModels.assign(5, SurfaceModel::TPM);
    p.catConc = p.anConc = QStringLiteral("100");
    p.catCha = QStringLiteral("1");
    p.anCha = QStringLiteral("-1");
    p.donnanH = QStringLiteral("S1");
    p.donnanSurfaces = {QStringLiteral("S288"), QStringLiteral("S289"), QStringLiteral("S290")};
    // Rows are named from 1, so 287 matches S287, the row at index 286 where the Donnan phase
    // starts below.
    p.donnanPhaseH = 287;
    for (int i = 0; i < 300; ++i) {
        MatrixRowTexts r;
        r.name = QStringLiteral("S%1").arg(i + 1);
        r.molWeight = QStringLiteral("%1.0794").arg(i + 10);
        r.logB = QStringLiteral("-%1.25").arg(i % 20);
        // Off the diagonal the value cycles through 0, 1 and 2: i 4 and k 3 give 7 % 3 = 1.
        for (int k = 0; k < 15; ++k)
            r.coefficients << QString::number(i == k ? 1 : (i + k) % 3);
        for (int q = 0; q < 15; ++q)
            r.planeCharges << QString::number(q % 3 - 1);
        r.z = QString::number(i % 5 - 2);
        r.aOrBa = QStringLiteral("4.5");
        r.e = QStringLiteral("0.15");
        r.dH = QStringLiteral("-12.5");
        r.t1 = QStringLiteral("25");
        r.phase = i >= 290 ? QStringLiteral("Solid") : i >= 286 ? QStringLiteral("Donnan") : QStringLiteral("Soluble");
        p.rows.push_back(r);
    }
    return p;
}

void BM_WriteBothAddinFiles(benchmark::State& state)
{
    // Built before the loop, so the timing covers composing and writing the lines but not making
    // the problem.
    const AddinSnapshot problem = largest();
    QTemporaryDir dir;
    const QString matrix = dir.filePath(QStringLiteral("Matrix.txt"));
    const QString constant = dir.filePath(QStringLiteral("Constant.txt"));
    for (auto _ : state) {
        const FileLines m = Write_MatrixFile(problem);
        const ConstantFileLines c = Write_ConstantFile(problem);
        // writeTextFile returns an empty text on success, so a non-empty one counts as failure.
        // Neither file is written unless both sets of lines are ok.
        if (!m.ok() || !c.ok() || !writeTextFile(matrix, m.lines).isEmpty() || !writeTextFile(constant, c.lines).isEmpty())
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_WriteBothAddinFiles)->Unit(benchmark::kMillisecond);

} // namespace
