// The add-in's start: the first steps of a calculation, the checks without the concentration
// input, a name for the problem, then the add-in window with the main menus off.
#include "addin/AddinServices.h"

#include "calc/CalculationRun.h"
#include "calc/InputChecks.h"
#include "matrix/MatrixRowData.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"

namespace {

// The check that failed, named as the closing message names its data; empty when all passed.
QString failingCheck()
{
    CalculationSteps& steps = calculationSteps();
    if (steps.testChemMx() < 0)
        return QStringLiteral("chemical matrix");
    if (NoSurf > 0 && steps.testSurfaces() < 0)
        return QStringLiteral("surface");
    if (inputcontrols::ticked(QStringLiteral("Ionstr_Chk")) && steps.testIonMod() < 0)
        return QStringLiteral("ionic strength");
    if (inputcontrols::ticked(QStringLiteral("Donnan_Chk")) && steps.testDonnan() < 0)
        return QStringLiteral("Donnan");
    if (inputcontrols::ticked(QStringLiteral("Temperature_chk")) && steps.testTemp() < 0)
        return QStringLiteral("temperature");
    return {};
}

} // namespace

AddinSteps& addinSteps()
{
    static AddinSteps steps{[] { Save_cti(); }};
    return steps;
}

void Addin_Start()
{
    // The page the user left and the place typed in are held through the sort (a matrix row
    // followed) and given back: at once after a refusal, at the add-in's end (Cancel or the
    // files made) once the input window is shown again as chosen.
    const KeyboardKept kept(KeyboardCell::AsLeft);
    SortMatrixOutOfView();
    CountMxRows();
    const QString failed = failingCheck();
    if (!failed.isEmpty()) {
        platform::msgBox(QStringLiteral("There is some error in the input. Please check the ") + failed
                         + QStringLiteral(" data."));
        win<Input_Data>().show();
        return;
    }
    if (SaveFileName.isEmpty())
        addinSteps().saveProblem();
    setMenuItemsEnabled({"Calc", "Main_Diag", "Main_Win", "Main_Edit", "MainFile", "TutorialMenu"}, false);
    win<DuctrelInput>().showAndFocus();
}
