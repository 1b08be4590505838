/*
 * Carries one calculation from the command to the shown results. RunCalculation notes the current
 * page in ReturnTab, sorts the matrix with the windows hidden, lets PrepairCalc check, build and
 * save the input, and then either starts the optimisation or solves once. A signed number links
 * the checks to the build: below zero stops the run, zero or more goes on as the count of
 * irregular points. The order matters, because the checks and the build read the grids after the
 * edits are committed and the rows sorted.
 */
#include "calc/CalculationRun.h"

#include "core/ErrorHandling.h"
#include "calc/InputChecks.h"
#include "calc/OptimisationRun.h"
#include "core/MenuService.h"
#include "calc/SolverBridge.h"
#include "matrix/MatrixRowData.h"
#include "core/Windows.h"
#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "optimisation/OptimisationServices.h"
#include "platform/Dialogs.h"
#include "results/ResultsServices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

void processPendingEvents()
{
    QCoreApplication::processEvents();
}

void hideIfLoaded(ChildWindow* w)
{
    if (w)
        w->hide();
}

// Referring to a window through win loads it, so isLoaded is asked first and an unloaded window
// comes back as null, which hideIfLoaded accepts.
template <class W>
W* loadedWindow()
{
    return isLoaded<W>() ? &win<W>() : nullptr;
}

} // namespace

void SortMatrixOutOfView()
{
    Input_Data& input = win<Input_Data>();
    CalculationSteps& steps = calculationSteps();
    steps.commitMatrixEdits();

    input.hide();
    // Before the first valid results the results window is left alone, so that hiding
    // it never loads it.
    if (CalcResValid == TrueFlag)
        hideIfLoaded(loadedWindow<UserCalcRes>());
    hideIfLoaded(loadedWindow<ResultChart>());

    input.selectTab(0);

    // Events still queued from the tab change run between the two hides, so a window they bring
    // back is hidden again before the sort.
    processPendingEvents();
    input.hide();
    processPendingEvents();

    steps.sortChemicalMatrix();
    GridUpdating = FalseFlag;
}

QString calculationProblemMessage()
{
    return QStringLiteral("Tervix has a problem with this calculation. Please check your input values and close "
                          "any open terminal sessions.");
}

void RunCalculation()
{
    // The page and the keys, held from before the sort's matrix tab, come back as the run ends.
    const KeyboardKept kept;
    Input_Data& input = win<Input_Data>();
    // A value typed that its cell refuses refuses the run: its message once, nothing calculated
    // with the value the cell kept, the keys back on that cell to correct it.
    if (!input.editorValuesTaken())
        return;
    CalculationSteps& steps = calculationSteps();
    // Taken before SortMatrixOutOfView, which selects tab 0 and would otherwise make every run
    // return to the matrix.
    ReturnTab = int16_t(input.currentTab());
    SortMatrixOutOfView();

    if (PrepairCalc().number() == 0)
        return;

    if (input.Optim_chk->isChecked()) {
        win<OptResult>().hide();
        processPendingEvents();
        setMenuItemsEnabled({"PrintOptRes"}, true);
        StartOptim();
    } else {
        CalcEquilibrium();
    }

    setMenuItemsEnabled({"Main_Win_ChemMx", "Main_CalcResWin"}, true);
    input.selectTab(ReturnTab);
    if (ReturnTab == 0) {
        steps.insertComponentNames();
        steps.commitMatrixEdits();
    }
}

CellValue PrepairCalc()
{
    // Zero is a pass, not a failure: it means that no input varies point by point. Only a negative
    // result stops the run before anything is built or saved.
    const int16_t n = TestAllInput();
    if (n < 0) {
        win<Input_Data>().show();
        return CellValue(0);
    }
    MakeEQZRows(n);
    AutoSave_cti();
    return CellValue(1);
}

int16_t TestAllInput()
{
    int16_t r = -1;
    runWithHandler(QStringLiteral("-(Mai1)"), [&r] {
        CountMxRows();
        CalculationSteps& steps = calculationSteps();
        r = steps.testChemMx();
        if (r < 0)
            return;
        Input_Data& input = win<Input_Data>();
        auto ticked = [&input](const char* name) {
            auto* box = input.findChild<QCheckBox*>(QString::fromLatin1(name));
            return box && box->isChecked();
        };
        if (ticked("Ionstr_Chk"))
            r = steps.testIonMod();
        if (r >= 0 && ticked("Donnan_Chk"))
            r = steps.testDonnan();
        if (r >= 0 && ticked("Temperature_chk"))
            r = steps.testTemp();
        int16_t b = -1;
        // The positive results of the Donnan and temperature checks are no point counts; the
        // component count replaces them here.
        if (r >= 0) {
            b = steps.testComponents();
            r = b;
        }
        // Components and surfaces may each bring a count, and two counts must agree: 5 and 5 give
        // 5, 5 and 0 give 5, 0 and 5 give 5, but 5 and 6 give -1. A failed surface check also
        // lands in r, as -1 is not 0.
        if (NoSurf > 0 && b >= 0) {
            int16_t c = steps.testSurfaces();
            if (b > 0 && c > 0 && b != c) {
                platform::msgBox(QStringLiteral("Felaktigt antal punkter"));
                c = -1;
            }
            if (c != 0)
                r = c;
        }
    });
    return r;
}

void MakeEQZRows(int16_t points)
{
    runWithHandler(QStringLiteral("-(Mai3)"), [points] { calculationSteps().buildSolverInput(points); });
}

void CalcEquilibrium()
{
    bool ran = false;
    QElapsedTimer clock;
    clock.start();
    runWithHandler(QStringLiteral("-(Mai2)"), [&ran] { ran = RunEQZ(); });
    if (!ran)
        return;
    reportCalculationTime(double(clock.nsecsElapsed()) / 1e9);

    // Both windows are unloaded so that the results window is loaded anew for this run.
    // CalcResValid is tested only after that load, and decides between showing the window and the
    // message.
    runIgnoringErrors([] { unload<ResultChart>(); });
    runIgnoringErrors([] { unload<UserCalcRes>(); });
    runIgnoringErrors([] {
        UserCalcRes& results = win<UserCalcRes>();
        if (CalcResValid != FalseFlag)
            results.show();
        else
            platform::msgBox(calculationProblemMessage());
    });
}
