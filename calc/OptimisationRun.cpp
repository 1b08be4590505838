#include "calc/OptimisationRun.h"

#include "calc/InputChecks.h"
#include "calc/SolverBridge.h"
#include "charts/ChartsServices.h"
#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "optimisation/FitInputs.h"
#include "optimisation/FitReport.h"
#include "optimisation/OptimisationServices.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "results/ResultsServices.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>

namespace {

// A grid text as the number it holds; the checks have passed, so what is no number reads 0.
double gridNumber(const platform::FlexGrid* grid, int r, int c)
{
    return grid ? platform::parseNumber(grid->textMatrix(r, c)).value_or(0.0) : 0.0;
}

std::string gridText(const platform::FlexGrid* grid, int r, int c)
{
    return grid ? grid->textMatrix(r, c).toStdString() : std::string();
}

OptOutputTexts outputTexts()
{
    Input_Data& in = win<Input_Data>();
    OptOutputTexts t;
    const int rows = in.Chem_MX_Grid->rows();
    t.mxName.resize(std::size_t(rows));
    t.mxLogB.resize(std::size_t(rows));
    t.q.resize(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        t.mxName[std::size_t(r)] = gridText(in.Chem_MX_Grid, r, 1);
        t.mxLogB[std::size_t(r)] = gridText(in.Chem_MX_Grid, r, 2);
        for (int c = 0; c < 3; ++c)
            t.q[std::size_t(r)][std::size_t(c)] = gridText(in.Chem_Q1Q2_Grid, r, c);
    }
    for (int s = 1; s <= MaxSurf; ++s) {
        t.surfHeading[std::size_t(s)] = gridText(in.SolConMsflex, 0, s);
        t.c1[std::size_t(s)] = gridText(in.ElekMSFlex, 0, s);
        t.c2[std::size_t(s)] = gridText(in.ElekMSFlex, 1, s);
    }
    for (int j = 1; j <= 15; ++j) {
        t.selection[std::size_t(j)] = gridText(in.OptSpecMSFlex, 1, j);
        t.firstSpec[std::size_t(j)] = gridText(in.OptSpecMSFlex, 3, j);
    }
    return t;
}

// Who owns each fitted position now: "Move" later writes only where the same owner stands.
MovedFit movedFit(const OptVariables& v, const OptOutputTexts& texts)
{
    MovedFit fit;
    fit.vars = v;
    auto name = [&](int row) { return row >= 0 && row < int(texts.mxName.size()) ? texts.mxName[std::size_t(row)] : ""; };
    for (int i = 1; i <= v.NoOptLogB; ++i)
        fit.owner[std::size_t(i)] = name(v.OptLogBRow[std::size_t(i)]);
    for (int i = 1; i <= v.NoOptQ; ++i)
        fit.owner[std::size_t(v.NoOptLogB + i)] = name(v.OptQRow[std::size_t(i)]);
    for (int i = 1; i <= v.NoOptCap; ++i)
        fit.owner[std::size_t(v.NoOptLogB + v.NoOptQ + i)] = texts.surfHeading[std::size_t(v.OptCapSurf[std::size_t(i)][1] + 1)];
    return fit;
}

// Refusals of a fit the model or the solver could not carry out; "" when it may start.
QString refusal(const EQZOptimInput& in)
{
    if (solverBufferSizes().total() > MaxSolverValues)
        return tooLargeMessage();
    for (const auto& message : {NoSpeciesMessage(in.ssr), NegativeWeightMessage(in.ssr), NoDataColumnMessage(in.ssr)})
        if (!message.empty())
            return QString::fromStdString(message);
    return {};
}

QColor colour(const FitRgb& c) { return QColor(c.red, c.green, c.blue); }

// A wait cursor for as long as the run lasts; no events are processed meanwhile.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

FitSolver*& fitSolverOverride()
{
    static FitSolver* solver = nullptr;
    return solver;
}

void SolverArraysFit::setLogK(int s, double logK) { EQZ_Species(1, s) = logK; }

void SolverArraysFit::setPlaneCharge(int s, int plane, double q) { EQZ_Species(NoComp + 2 + plane, s) = q; }

void SolverArraysFit::setCapacitance(int t, int which, double c) { EQZ_Conc(1 + NoComp + t, 5 + which) = c; }

void SolverArraysFit::run(CalcTable& calc)
{
    RunEQZ();
    unpack(calc);
}

void SolverArraysFit::unpack(CalcTable& calc)
{
    ReadEQZResult();
    calcTableFromCalcRes(calc);
}

EQZOptimInput optimInputFromProblem(const OptVariables& v)
{
    Input_Data& in = win<Input_Data>();
    EQZOptimInput input;
    input.vars = v;
    // The build may have corrected the entered log B for the temperature: each trial gets the
    // same correction, so that the fitted value is an entered one.
    for (int i = 1; i <= v.NoOptLogB; ++i) {
        const int row = v.OptLogBRow[std::size_t(i)];
        input.logBShift[std::size_t(i)] = EQZ_Species(1, row - 1) - gridNumber(in.Chem_MX_Grid, row, 2);
    }
    for (int i = 1; i <= v.NoOptQ; ++i)
        for (int c = 0; c < 3; ++c)
            input.enteredQ[std::size_t(i)][std::size_t(c)] = gridNumber(in.Chem_Q1Q2_Grid, v.OptQRow[std::size_t(i)], c);
    for (int t = 1; t <= MaxSurf; ++t) {
        input.enteredC1[std::size_t(t)] = gridNumber(in.ElekMSFlex, 0, t);
        input.enteredC2[std::size_t(t)] = gridNumber(in.ElekMSFlex, 1, t);
    }
    input.ssr = ssrProblemFromInput();
    return input;
}

std::vector<double> startValues(const OptVariables& v)
{
    Input_Data& in = win<Input_Data>();
    std::vector<double> x;
    for (int j = 1; j <= v.NoOptLogB; ++j)
        x.push_back(gridNumber(in.Chem_MX_Grid, v.OptLogBRow[std::size_t(j)], 2));
    for (int i = 1; i <= v.NoOptQ; ++i)
        x.push_back(gridNumber(in.Chem_Q1Q2_Grid, v.OptQRow[std::size_t(i)], 0));
    for (int k = 1; k <= v.NoOptCap; ++k)
        x.push_back(gridNumber(in.ElekMSFlex, 0, v.OptCapSurf[std::size_t(k)][1] + 1));
    return x;
}

void StartOptim()
{
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    runWithHandler(QStringLiteral("-(OptCalc1)"), [&] {
        // The parameters, and what refuses the run before the minimiser is called.
        OptVariables vars;
        if (!OptimVariablesFromInput(vars))
            return;
        const int n = vars.NoOptVar();
        const EQZOptimInput input = optimInputFromProblem(vars);
        if (const QString message = refusal(input); !message.isEmpty()) {
            platform::msgBox(message);
            win<Input_Data>().show();
            return;
        }
        const OptOutputTexts texts = outputTexts();

        // The start vector from the entered values, the iteration limit from the preferences,
        // and one residual for each point in each column that takes part.
        const int noOptCols = NoOptCols(input.ssr);
        std::vector<double> OptParam = startValues(vars);
        const int maxIts = RoundMaxIts(LMOpt(4));
        const int m = NoOfPoints * noOptCols;

        // The fit, then one evaluation at the fitted values, so that everything shown
        // belongs to them.
        WaitCursor wait;
        SolverArraysFit arrays;
        FitSolver& solver = fitSolverOverride() ? *fitSolverOverride() : arrays;
        EQZ_Optim model(input, solver);
        int info = 0;
        std::vector<double> fvec, stdDev;
        // A run refused before its first Jacobian never forms them: they then read "n/a".
        double deltaG = std::nan(""), deltaF = std::nan(""), deltaX = std::nan("");
        LMFit(model, n, m, OptParam, LMOpt(3), LMOpt(1), LMOpt(2), maxIts, info, fvec, stdDev, deltaG, deltaF, deltaX,
              false);
        model.evaluate(OptParam);

        // The tables and the residual chart.
        OptResult& window = win<OptResult>();
        TextTable residuals = window.residualTable();
        TextTable parameters = window.modelTable();
        OptOutput(model, OptParam, texts, residuals, parameters);
        window.setResidualTable(residuals);
        window.setModelTable(parameters);
        window.setMovedFit(movedFit(vars, texts));
        window.setFitResiduals(model.dxTable());
        window.PlotAllDX(model.dxTable());

        // The minimiser's last test values.
        reportFitTestValues(QString::fromStdString(TestValueText(deltaF)), QString::fromStdString(TestValueText(deltaG)),
                            QString::fromStdString(TestValueText(deltaX)));

        // The information code, current and coloured.
        platform::FlexGrid& grid = *window.OptModelMSFlex;
        grid.setTextMatrix(0, 1, QStringLiteral("Optimisation info. code: %1").arg(info));
        grid.moveTo(0, 1);
        grid.setCellBackColor(0, 1, colour(InfoCodeColour(info)));

        // The standard deviations, rounded as shown and written in their shortest form.
        for (int k = 1; k <= n; ++k) {
            const double s = RoundedStdDev(k <= int(stdDev.size()) ? stdDev[std::size_t(k - 1)] : std::nan(""));
            grid.setTextMatrix(k + 1, 4, std::isnan(s) ? QStringLiteral("n/a") : platform::formatGeneral(s));
        }

        // The goodness of fit: the chi-square is the sum of squares of the weighted
        // residuals at the fitted values, over the residuals that are observations. A refused
        // run has none: its residuals may be only the rejection's sentinels.
        const int observed = model.Observations() >= 0 ? model.Observations() : m;
        grid.setTextMatrix(0, 5, info == -1 ? QStringLiteral("n/a")
                                            : QString::fromStdString(GoodnessOfFitText(SumOfSquares(model.ResVec()), n, observed)));

        // The optimisation results window shows the fit; the rest follows only once it has.
        window.show();
        shown = true;
    });
    if (!shown)
        return;
    reportCalculationTime(double(clock.nsecsElapsed()) / 1e9);

    // The chart goes, the results window shows the fitted model, the fit stays on top.
    runIgnoringErrors([] { unload<ResultChart>(); });
    runIgnoringErrors([] { unload<UserCalcRes>(); });
    runIgnoringErrors([] { win<UserCalcRes>(); });
    runIgnoringErrors([] { win<UserCalcRes>().show(); });
    runIgnoringErrors([] { win<OptResult>().showAndFocus(); });
}
