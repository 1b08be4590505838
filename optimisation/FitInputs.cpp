/*
 * Copies the input window's grids and the shared settings and results into the plain structures
 * that the fit works on, so the comparison itself needs no window. The variables to fit and the
 * comparison problem are each built from the current state of the grids, and the solver's results
 * are turned into a CalcTable of numbers and markers. Cells that hold text are mostly read through
 * MeasuredValue, so the same number rules apply to settings, measured data and results. Building
 * the comparison problem also reloads the shared PQR coefficients.
 */
#include "optimisation/FitInputs.h"

#include "calc/InputChecks.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "results/CalcTables.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace {

// A settings cell as a number: a text is read as one; no number gives the fallback.
double settingValue(const CellValue& cell, double fallback)
{
    // A text "3" gives 3, while a text without a number and an empty cell both give the fallback.
    if (cell.isNumber())
        return cell.number();
    if (cell.isText()) {
        const double v = MeasuredValue(cell.text().toStdString());
        return std::isnan(v) ? fallback : v;
    }
    return fallback;
}

} // namespace

OptVarProblem optVarProblemFromInput()
{
    Input_Data& in = win<Input_Data>();
    OptVarProblem p;
    // Solids follow the species in the matrix, and matrix row s stands in grid row s + 1.
    for (int s = 1; s <= NoSpecies + NoSolids; ++s)
        p.usage.push_back(in.Chem_Properties_Grid->textMatrix(s + 1, 1).toStdString());
    for (int t = 1; t <= NoSurf; ++t) {
        OptVarSurface surface;
        surface.model = surfaceModel(in, t);
        // A surface may have no combo box; its C1 is then not fitted.
        surface.fitC1 = in.Opt_surf_combo[t - 1] && in.Opt_surf_combo[t - 1]->currentText() == QLatin1String("C1");
        surface.enteredC1 = platform::parseNumber(in.ElekMSFlex->textMatrix(0, t)).value_or(0.0);
        surface.enteredC2 = platform::parseNumber(in.ElekMSFlex->textMatrix(1, t)).value_or(0.0);
        p.surfaces.push_back(surface);
    }
    p.noOfPoints = NoOfPoints;
    return p;
}

// An empty message means success. Otherwise the user sees the message and the input window, and
// the caller must not start the fit on false.
bool OptimVariablesFromInput(OptVariables& vars)
{
    const std::string message = OptimVariables(optVarProblemFromInput(), vars);
    if (message.empty())
        return true;
    platform::msgBox(QString::fromStdString(message));
    win<Input_Data>().show();
    return false;
}

SSRProblem ssrProblemFromInput()
{
    Input_Data& in = win<Input_Data>();
    SSRProblem pr;
    pr.noComp = NoComp;
    pr.noSpecies = NoSpecies;
    pr.noOfPoints = NoOfPoints;
    for (int c = 1; c <= MaxOptCols; ++c) {
        OptColumn& column = pr.columns[c - 1];
        // The fallbacks 0 and SelEmpty each take the column out of the comparison. A fraction is
        // cut off, so 2.7 reads as 2.
        column.use = int(settingValue(OptColSettings(c, OptUse), 0));
        column.sel = int(settingValue(OptColSettings(c, OptSel), SelEmpty));
        // Not read through settingValue, because that would turn a text too small for a double
        // into the fallback, whereas a weight has to become 0.
        const CellValue& weight = OptColSettings(c, OptWeight);
        column.weight = weight.isNumber() ? weight.number()
                        : weight.isText() ? OptWeightValue(weight.text().toStdString()) // no number counts as 1
                                          : 1.0;
        // Unset entries become 0, which is what ends the species list in SSR_SumConc.
        for (int f = OptSpecFirst; f <= OptSpecLast; ++f)
            column.spec[f - OptSpecFirst] = int(settingValue(OptColSettings(c, f), 0));
    }
    pr.measured.assign(MaxOptCols, std::vector<double>(NoOfPoints));
    for (int c = 1; c <= MaxOptCols; ++c)
        for (int p = 1; p <= NoOfPoints && p < in.OptDataMSFlex->rows(); ++p)
            pr.measured[c - 1][p - 1] = MeasuredValue(in.OptDataMSFlex->textMatrix(p, c).toStdString());
    // Point p stands in row p + 1 of this grid, but in row p of the data grid. Points beyond its
    // last row stay included.
    pr.excluded.assign(NoOfPoints, false);
    for (int p = 1; p <= NoOfPoints && p + 1 < in.MSFlexConcShow->rows(); ++p)
        pr.excluded[p - 1] = in.MSFlexConcShow->textMatrix(p + 1, 0) == QLatin1String("Exclude");

    const int rows = NoSpecies + NoSolids;
    // Fills the shared PQR first; the loop below then copies it row by row, in the layout
    // SSR_TotSolution indexes. Note that rescalc::coefficient takes the column before the row.
    rescalc::LoadPQR(NoComp, rows, [&](int r, int c) { return in.Chem_PQR_Grid->textMatrix(r, c); }, PQR);
    pr.pqr.assign(std::size_t(rows) * NoComp, 0.0);
    for (int r = 1; r <= rows; ++r)
        for (int j = 1; j <= NoComp; ++j)
            pr.pqr[std::size_t(r - 1) * NoComp + (j - 1)] = rescalc::coefficient(PQR, j, r);
    pr.soluble.assign(NoSpecies, false);
    for (int r = 1; r <= NoSpecies; ++r)
        pr.soluble[r - 1] = in.Chem_Properties_Grid->textMatrix(r + 1, 0) == QLatin1String("Soluble");
    return pr;
}

void calcTableFromCalcRes(CalcTable& table)
{
    // Without allocated results the table gets no rows and no points, and the bounds of CalcRes
    // are not asked for.
    const int rows = CalcRes.isAllocated() ? CalcRes.upper(1) : 0;
    const int points = CalcRes.isAllocated() ? std::min<int>(NoOfPoints, CalcRes.upper(2)) : 0;
    table.resize(rows, points);
    for (int p = 1; p <= points; ++p)
        for (int r = 1; r <= rows; ++r) {
            const CellValue& cell = CalcRes(r, p);
            if (cell.isNumber()) {
                table.set(r, p, cell.number());
            } else if (cell.isText()) {
                const QString text = cell.text();
                const CalcMark mark = text == QLatin1String("Err.2")   ? CalcMark::Err2
                                      : text == QLatin1String("Err.3") ? CalcMark::Err3
                                                                       : CalcMark::NaN;
                // The marker counts only when the text is no number: "0.5" is stored as 0.5
                // without a marker, "Err.2" as 0 with Err2, and other text as 0 with NaN.
                const double v = MeasuredValue(text.toStdString());
                table.set(r, p, std::isnan(v) ? 0.0 : v, std::isnan(v) ? mark : CalcMark::None);
            } else {
                table.set(r, p, 0.0); // an empty cell reads as 0
            }
        }
}
