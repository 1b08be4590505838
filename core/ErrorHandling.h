#pragma once
// A procedure's error handler: an unexpected run-time error shows the standard error
// box with the procedure's tag, and the program ends.
#include "platform/Dialogs.h"

#include <QString>
#include <exception>
#include <new>

// The error number reported for a failure that carries none of its own.
constexpr int InternalErrorNumber = 51;
constexpr int OutOfMemoryNumber = 7;

template <class F>
void runWithHandler(const QString& tag, F&& procedure)
{
    try {
        procedure();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const platform::RuntimeError& e) {
        platform::standardErrorBox(e.number, tag);
    } catch (const std::bad_alloc&) {
        platform::standardErrorBox(OutOfMemoryNumber, tag);
    } catch (const std::exception&) {
        platform::standardErrorBox(InternalErrorNumber, tag);
    }
}

// A procedure without a handler of its own that ends silently at its first run-time
// error, keeping what it had done; only the end of the program goes on up.
//
// Used only where a failure must neither end the program nor stop the user with a box, in
// these places and no others (each call is one step that ends alone):
// - After a calculation or a fit has its answers, the windows change over: the chart and the
//   results window unloaded, the results window loaded and shown (or the calculation's
//   problem message), the fit's results on top. A window that fails to go or come must not
//   lose the answers or keep the next window from showing. `CalcEquilibrium`
//   (calc/CalculationRun.cpp, 3 steps) and the end of `StartOptim` (calc/OptimisationRun.cpp, 5).
// - The automatic save of every calculation whose input passed the checks, `AutoSave_cti`
//   (files/OpenSave.cpp): it never interrupts the calculation; a save that fails is skipped.
// - The resize rules, run at every step of a drag: `Input_Data::applyResizeRule`
//   (matrix/InputData.cpp) and `OptResult::resizeEvent` (optimisation/OptResult.cpp). A size
//   they cannot lay out keeps the layout as it was.
// - Pictures redrawn from what is there, where a failing step leaves what is drawn so far and
//   the window usable: the coefficient headings, `Input_Data::Insert_Comp_Name`
//   (matrix/InputData.cpp); the result columns' chart, `DefColsToPlot::PlotCalcData`
//   (charts/PlotColumns.cpp); the residuals' chart, `OptResult::PlotAllDX`
//   (optimisation/OptResult.cpp, 3 steps); the measured data on the user chart,
//   `UserData::PlotData_Click` (charts/UserData.cpp, 2 steps).
// - The chart editor's Apply buttons, `ModifyChart::ScaleApply`, `ModifyChart::LabelsApply` and
//   `ModifyChart::applyStyles` (charts/ModifyChart.cpp): the Apply ends at its first failure,
//   as at a field that holds no number, without a message; what was applied before stays.
template <class F>
void runIgnoringErrors(F&& procedure)
{
    try {
        procedure();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
    }
}
