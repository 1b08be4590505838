// Which constants a fit varies: log B of marked rows, their plane charge Q0, and C1 of
// surfaces whose combo shows "C1".
#include "optimisation/FitProblem.h"

namespace {

constexpr int kMaxOptVar = 10;

} // namespace

std::string OptimVariables(const OptVarProblem& problem, OptVariables& vars)
{
    vars.NoOptLogB = 0;
    vars.NoOptCap = 0;
    vars.NoOptQ = 0;

    bool anyQ = false;
    for (std::size_t row = 0; row < problem.usage.size(); ++row) {
        const std::string& usage = problem.usage[row];
        const bool logB = usage == "Optimise logB";
        const bool logBAndQ = usage == "Optimise logB & Q";
        if (!logB && !logBAndQ)
            continue;
        const int gridRow = int(row) + 2; // matrix row s sits in grid row s + 1
        // A full list counts the row without storing it; the total then refuses the run.
        if (++vars.NoOptLogB <= kMaxOptVar)
            vars.OptLogBRow[vars.NoOptLogB] = gridRow;
        if (logBAndQ) {
            anyQ = true;
            if (++vars.NoOptQ <= kMaxOptVar)
                vars.OptQRow[vars.NoOptQ] = gridRow;
            // Partner plane, always from the first surface's model: Q2 on Stern, else Q1.
            const bool stern = !problem.surfaces.empty() && problem.surfaces[0].model == FitSurfModel::Stern;
            vars.OptQRow[0] = stern ? 0 : 1;
        }
    }

    // The first fitted C1 whose two-capacitance total has no value: its surface and the
    // capacitance (1 or 2) that is 0 or below.
    int refusedCapacitance = -1, refusedWhich = 0;
    double refusedValue = 0;
    for (std::size_t j = 0; j < problem.surfaces.size(); ++j) {
        const OptVarSurface& surface = problem.surfaces[j];
        if (!surface.fitC1)
            continue;
        ++vars.NoOptCap;
        if (vars.NoOptLogB + vars.NoOptCap > kMaxOptVar)
            break; // counted, not stored
        vars.OptCapSurf[vars.NoOptCap][1] = int(j);
        vars.OptCapSurf[vars.NoOptCap][2] = needsC2(surface.model) ? 2 : 1;
        if (needsC2(surface.model) && refusedCapacitance < 0) {
            // 1/C1 + 1/C2 is the total the fit keeps: a 0 leaves it no value, a negative
            // capacitance no physical one, and no trial C1 would then be accepted.
            refusedWhich = !(surface.enteredC1 > 0) ? 1 : !(surface.enteredC2 > 0) ? 2 : 0;
            if (refusedWhich != 0) {
                refusedCapacitance = int(j);
                refusedValue = refusedWhich == 1 ? surface.enteredC1 : surface.enteredC2;
            }
        }
    }

    const int total = vars.NoOptVar();
    if (total == 0)
        return "No Optimisation variable chosen!";
    if (total > kMaxOptVar)
        return "Maximum 10 Optimisation variable!";

    // What the residual model cannot evaluate is refused before the run starts.
    if (problem.noOfPoints > MaxFitPoints)
        return "A fit takes at most " + std::to_string(MaxFitPoints) + " points (the rows of the measured data); "
               "this problem has " + std::to_string(problem.noOfPoints) + ".";
    if (anyQ) {
        const bool oneSurface = problem.surfaces.size() == 1;
        const FitSurfModel model = oneSurface ? problem.surfaces[0].model : FitSurfModel::CCM;
        if (!oneSurface || !(model == FitSurfModel::ECCM || model == FitSurfModel::Stern || model == FitSurfModel::TLM))
            return "\"Optimise logB & Q\" needs exactly one surface, with the ECCM, Stern or TLM model.";
    }
    if (refusedCapacitance >= 0) {
        const std::string surface = "C1 of surface " + std::to_string(refusedCapacitance + 1) + " cannot be fitted: ";
        if (refusedValue == 0)
            return surface + "its entered capacitance is 0, so the total capacitance has no value.";
        return surface + "its entered C" + std::to_string(refusedWhich)
               + " is below 0. Enter capacitances above 0 for this surface.";
    }
    return {};
}
