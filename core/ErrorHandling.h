#pragma once
// What a failure does. In a procedure with a handler (runWithHandler) an unexpected run-time
// error shows the standard error box with the procedure's tag, and the program ends; a failure
// the user can act on gets a message of its own where it happens. The few steps whose failure
// must neither end the program nor stop the user end silently (runIgnoringErrors, each listed
// there), and the edges that nothing may leave for Qt stop only the program's end (stopAtEdge).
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
    } catch (...) {
        platform::standardErrorBox(InternalErrorNumber, tag);
    }
}

// A procedure without a handler of its own that ends silently at its first run-time
// error, keeping what it had done; only the end of the program goes on up.
//
// Used only where a failure must neither end the program nor stop the user with a box, in
// these places and no others (each call is one step that ends alone; a place of several
// steps says how many). tests/core/SilentStepsTest.cpp reads the program's sources and holds
// this list to them: no other `catch (...)` ends a failure.
// - After a calculation or a fit has its answers, the windows change over: the chart and the
//   results window unloaded, the results window loaded and shown (or the calculation's
//   problem message), the fit's results on top. A window that fails to go or come must not
//   lose the answers or keep the next window from showing. `CalcEquilibrium`
//   (calc/CalculationRun.cpp, 3 steps) and the end of `StartOptim` (calc/OptimisationRun.cpp, 5 steps).
// - The automatic save of every calculation whose input passed the checks, `AutoSave_cti`
//   (files/OpenSave.cpp): it never interrupts the calculation; a save that fails is skipped.
// - The resize rules, run at every step of a drag: `Input_Data::applyResizeRule`
//   (matrix/InputData.cpp), `OptResult::resizeEvent` (optimisation/OptResult.cpp) and
//   `UserCalcRes::resizeRule` (results/UserCalcRes.cpp). A size they cannot lay out keeps the
//   layout as it was.
// - Pictures redrawn from what is there, where a failing step leaves what is drawn so far and
//   the window usable: the coefficient headings, `Input_Data::Insert_Comp_Name`
//   (matrix/InputData.cpp); the result columns' chart, `DefColsToPlot::PlotCalcData`
//   (charts/PlotColumns.cpp); the residuals' chart, `OptResult::PlotAllDX`
//   (optimisation/OptResult.cpp, 3 steps); the measured data on the user chart,
//   `UserData::PlotData_Click` (charts/UserData.cpp, 2 steps).
// - The chart editor's Apply buttons, `ModifyChart::ScaleApply`, `ModifyChart::LabelsApply` and
//   `ModifyChart::applyStyles` (charts/ModifyChart.cpp, 3 steps): the Apply ends at its first
//   failure, as at a field that holds no number, without a message; what was applied before stays.
// - Values the input window works out as a guide from the cells: the concentrations' "Final
//   value", column by column, `Input_Data::UppdFinalValue` (conditions/ConcentrationTab.cpp): a
//   column that cannot be worked out shows none; and the species' charges from the components'
//   charges on, `Input_Data::UppdChargeZ` (matrix/MatrixComponents.cpp): a component's charge
//   that is no number ends the derivation, the rows written keeping their new charges.
// - The matrix's own keyboard steps, which belong to no procedure with a handler: a failure
//   leaves the keys and the grids where it found them. The surface grid's snap to a surface's
//   first column, `Input_Data::Chem_Q1Q2_Grid_Scroll` (a column the grid refuses is ignored), the
//   ion editor's keys, `Input_Data::GridText4_KeyPress`, which have no handler of their own, the
//   commit of the editors before a press on a grid, and entering a row in view as Tab enters a
//   grid (matrix/MatrixEditors.cpp, 4 steps); the tour of Tab and the arrows from a grid's cell
//   and the property grid's keys (matrix/MatrixGrids.cpp); the commit as the keys leave an
//   editor (matrix/InputData.cpp); the keys given back after a save, F9 or the add-in,
//   `KeyboardKept` (matrix/KeyboardPlace.cpp).
// - Below core/, the solver's entry `NEWDLLEQZ` (solver/eqz.cpp), a C call that nothing may
//   leave: a failure (out of memory) ends the call where it stands. It is the one `catch (...)`
//   of its own that ends a failure.
//
// False when the procedure ended at a failure.
template <class F>
bool runIgnoringErrors(F&& procedure)
{
    try {
        procedure();
        return true;
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
        return false;
    }
}

// The edge of an event handler, a slot or a destructor, which nothing may leave for Qt. What runs
// there runs under a handler, as a step above, or cannot fail (a key refused with a message), so
// the one thing that arrives is the end of the program after a handler's box, and only where a
// test's terminator let it go on: it stops here. False when the procedure did not finish.
template <class F>
bool stopAtEdge(F&& procedure)
{
    try {
        procedure();
        return true;
    } catch (const platform::ProgramEnded&) {
        return false;
    }
}
