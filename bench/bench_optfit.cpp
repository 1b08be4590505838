// A whole fit from F9 to the shown results with our solver: 10 log B of a 5-component,
// 40-row aqueous titration fitted to 15 data columns of 700 points, started 0.3 off.
#include "calc/CalculationRun.h"
#include "calc/OptimisationRun.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "optimisation/OptimisationServices.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times a complete fit whose answer is known beforehand. A table of species is typed into the
// input window, a plain calculation at the true constants supplies the data, and ten constants are
// then raised by 0.3 for the fit to recover. The data must be copied out of CalcRes before the
// constants are moved, or the fit would start at its own answer. A counting solver is installed
// for the timed part, and the fitted constants are compared with the true ones afterwards.
constexpr int Comps = 5, Points = 700;

struct Row {
    QString name;
    double logB;
    int h, ligand, second; // coefficients of H+, of ligand component `ligand` (2-5), of `second`
    int charge;
};

// Builds exactly 40 rows, components first: 5 components, OH-, 8 species of one ligand with one or
// two H+, 18 mixed species (6 ligand pairs with 0 to 2 H+) and 8 fillers. Charges follow from H+
// as +1 and each ligand as -2, so a mixed species with j protons has j - 4.
std::vector<Row> rows()
{
    std::vector<Row> r = {{"H+", 0, 1, 0, 0, 1}};
    for (int l = 2; l <= Comps; ++l)
        r.push_back({QStringLiteral("L%1").arg(l), 0, 0, l, 0, -2});
    r.push_back({"OH-", -14, -1, 0, 0, -1});
    for (int l = 2; l <= Comps; ++l)
        for (int j = 1; j <= 2; ++j)
            r.push_back({QStringLiteral("H%1L%2").arg(j).arg(l), j == 1 ? 9.0 + l * 0.3 : 14.0 + l * 0.4, j, l, 0, j - 2});
    for (int l = 2; l <= Comps && r.size() < 40; ++l)
        for (int k = l + 1; k <= Comps && r.size() < 40; ++k)
            for (int j = 0; j <= 2 && r.size() < 40; ++j)
                r.push_back({QStringLiteral("H%1L%2L%3").arg(j).arg(l).arg(k), 4.0 + 7.0 * j, j, l, k, j - 4});
    // Indices 32 to 39 remain, and i % 4 spreads them over ligands 2 to 5. The index in the name
    // keeps the names distinct: the first is H3L2x32, the fifth H3L2x36.
    while (r.size() < 40) {
        const int i = int(r.size());
        r.push_back({QStringLiteral("H3L%1x%2").arg(2 + i % 4).arg(i), 18.0, 3, 2 + i % 4, 0, 1});
    }
    return r;
}

Input_Data& typeProblem()
{
    setStartValues();
    Input_Data& in = win<Input_Data>();
    in.Default_Input_Data();
    in.show();
    NoComp = Comps;
    NoPQRCols = Comps;
    in.PQR_Kolumner();
    const std::vector<Row> rs = rows();
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const Row& m = rs[i];
        // Matrix rows start at grid row 2, so the 40 species fill rows 2 to 41.
        const int r = int(i) + 2;
        in.Chem_MX_Grid->setTextMatrix(r, 1, m.name);
        in.Chem_MX_Grid->setTextMatrix(r, 2, QString::number(m.logB));
        in.Chem_MX_Grid->setTextMatrix(r, 3, int(i) < Comps ? QStringLiteral("C") : QString());
        for (int c = 0; c < Comps; ++c) {
            int a = c == 0 ? m.h : 0;
            // Components count from 1 here while c counts from 0. H1L2 has h = 1 and ligand = 2,
            // which gives 1, 1, 0, 0, 0; a second of 0 matches no column.
            if (c + 1 == m.ligand || c + 1 == m.second)
                a = 1;
            if (int(i) < Comps)
                a = int(i) == c ? 1 : 0;
            in.Chem_PQR_Grid->setTextMatrix(r, c, QString::number(a));
        }
        in.Chem_Properties_Grid->setTextMatrix(r, 0, QStringLiteral("Soluble"));
        in.Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Use"));
        in.Chem_Ion_Grid->setTextMatrix(r, 0, QString::number(m.charge));
    }
    NoSpecies = int16_t(rs.size());
    NoSolids = 0;
    in.Chem_MX_Grid->moveTo(60, 1);
    in.selectTab(1);
    for (int n = 0; n < Comps; ++n)
        in.Comp[std::size_t(n)][4]->click(); // total concentration with a burette
    in.selectTab(2);
    QApplication::processEvents();
    // 2 mM of each ligand with 12 mM acid, titrated with 0.1 M base.
    for (int k = 1; k <= Comps; ++k) {
        in.ConcMSFlex->setTextMatrix(1, k, k == 1 ? QStringLiteral("12") : QStringLiteral("2"));
        in.ConcMSFlex->setTextMatrix(4, k, k == 1 ? QStringLiteral("-100") : QStringLiteral("0"));
    }
    in.V0->setText(QStringLiteral("50"));
    in.Vt->setText(QStringLiteral("0.015"));
    in.NoPoints->setText(QString::number(Points));
    return in;
}

// Counts the solver runs of the fit.
struct Counting : SolverArraysFit {
    int runs = 0;
    void run(CalcTable& calc) override
    {
        ++runs;
        SolverArraysFit::run(calc);
    }
};

void BM_FitFromF9(benchmark::State& state)
{
    Input_Data& in = typeProblem();
    RunCalculation(); // at the true constants: the "measured" data
    // The data columns are read from CalcRes below, so nothing can be fitted unless this run
    // succeeded.
    if (CalcResValid != TrueFlag) {
        state.SkipWithError("the plain calculation failed");
        return;
    }
    in.Optim_chk->setChecked(true);
    // 15 columns: log [H+] and [x] of 14 protonated and mixed species.
    for (int c = 1; c <= 15; ++c) {
        // Column 1 takes species 1, H+, and columns 2 to 15 take species 8 to 21.
        const int species = c == 1 ? 1 : Comps + 1 + c;
        OptColSettings(c, OptUse) = int16_t(1);
        OptColSettings(c, OptSel) = int16_t(c == 1 ? 1 : 0);
        OptColSettings(c, OptSpecFirst) = int16_t(species);
        // The species concentrations follow 1 + 2 * Comps other rows in CalcRes, so species 8 is
        // read from row 19.
        const int row = 1 + 2 * Comps + species;
        for (int p = 1; p <= Points; ++p) {
            const double x = CalcRes(row, p).number();
            // Twelve digits are asked for because QString::number() gives six by default, which
            // would round the data the fit has to match.
            in.OptDataMSFlex->setTextMatrix(p, c, QString::number(c == 1 ? std::log10(x) : 1000 * x, 'g', 12));
        }
    }
    // Ten protonation constants, 0.3 off.
    for (int i = 0; i < 10; ++i) {
        // These are grid rows 8 to 17: the eight species of one ligand with one or two H+, then
        // the mixed H0L2L3 and H1L2L3.
        const int r = Comps + 3 + i; // grid row of the (i + 1)th protonated species
        in.Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Optimise logB"));
        in.Chem_MX_Grid->setTextMatrix(r, 2, QString::number(in.Chem_MX_Grid->textMatrix(r, 2).toDouble() + 0.3));
    }
    // The shifted constants are kept as the grid's own text, so each iteration can restore exactly
    // the same start.
    const QStringList start = [&] {
        QStringList s;
        for (int i = 0; i < 10; ++i)
            s << in.Chem_MX_Grid->textMatrix(Comps + 3 + i, 2);
        return s;
    }();
    std::vector<double> truth;
    for (int i = 0; i < 10; ++i)
        truth.push_back(start[i].toDouble() - 0.3);
    Counting counting;
    // The override points to a local object, so it is reset to null after the loop, before
    // counting goes out of scope.
    fitSolverOverride() = &counting;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            in.Chem_MX_Grid->setTextMatrix(Comps + 3 + i, 2, start[i]);
        // Reset per iteration, so the "evaluations" counter reports the solver runs of the last
        // fit alone.
        counting.runs = 0;
        RunCalculation();
    }
    fitSolverOverride() = nullptr;
    OptResult& result = win<OptResult>();
    double worst = 0;
    // The result table is read in the order in which the constants were marked, the first in row
    // 2, and the largest absolute deviation is kept.
    for (int i = 0; i < 10; ++i)
        worst = std::max(worst, std::abs(result.OptModelMSFlex->textMatrix(i + 2, 3).toDouble() - truth[std::size_t(i)]));
    if (worst > 0.01 || !result.isVisible())
        state.SkipWithError("the fit did not find the constants");
    // The code is the last space-separated word of the cell; toInt() yields 0 if that is not a
    // number.
    state.counters["code"] = result.OptModelMSFlex->textMatrix(0, 1).section(QLatin1Char(' '), -1).toInt();
    state.counters["worst_error"] = worst;
    state.counters["evaluations"] = counting.runs;
    state.counters["points"] = NoOfPoints;
    windows::unloadAll();
}
BENCHMARK(BM_FitFromF9)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
