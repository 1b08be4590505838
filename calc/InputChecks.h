#pragma once
// The input checks a calculation runs before the solver input is built. Each check shows
// its own message, stores the input tab of the fault in ReturnTab and returns -1 when it
// fails; a result of 0 or more is success (see each check for what it carries). The run does
// not apply that tab, nor does it leave the window on the matrix tab it went through before the
// checks (calc/CalculationRun.h): a refused run shows the input window again on the page the
// user left, the keys on the control left there, whatever control it was (a box, a list, a
// button, an option, a check box, the tab strip, a cell) and wherever F9 was made: the run
// holds them (RunCalculation, KeyboardKept).
//
// The checks also refuse input that would pass them but that the build cannot hold:
// values beyond single precision, more points than NoOfPoints counts, a diagram
// component that is not in the matrix, temperatures at or below absolute zero.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "calc/SolverInput.h"
#include "platform/SurfaceModel.h"

class Input_Data;
class QWidget;

// Matrix editor services the calculation run calls around the checks.
void commitMatrixEdits();      // Chem_Properties_Grid_Scroll of the input window
void sortChemicalMatrix();     // SortChemMx
void insertComponentNames();   // Insert_Comp_Name of the input window

// 0 when the matrix passed, -1 after a failure (ReturnTab 0, or 4 for the target temperature).
int16_t TestChemMx();
// Irregular point count of the component input (0 when none), -1 after a failure (ReturnTab 2,
// or 1 for a diagram component that names no component).
int16_t TestNivå12();
// Irregular point count of the surface input (0 when none), -1 after a failure (ReturnTab 3,
// or 4 for a background electrolyte that a diffuse layer needs).
int16_t TestNivå12B();
// 0 when passed, -1 after a failure (ReturnTab 4).
int16_t TestIonMod();
// 1 when passed, -1 after a failure (ReturnTab 4).
int16_t TestTemp();
// The matrix row of the Donnan-phase proton when passed, -1 after a failure (ReturnTab 0 or 4).
int16_t TestDonnan();

// The steps a calculation takes from the matrix editor, the checks and the build, as the
// run calls them. Replaceable, so that the run's own order and rules can be exercised
// with checks that pass or fail on purpose.
struct CalculationSteps {
    std::function<void()> commitMatrixEdits = ::commitMatrixEdits;
    std::function<void()> sortChemicalMatrix = ::sortChemicalMatrix;
    std::function<void()> insertComponentNames = ::insertComponentNames;
    std::function<int16_t()> testChemMx = TestChemMx;
    std::function<int16_t()> testIonMod = TestIonMod;
    std::function<int16_t()> testDonnan = TestDonnan;
    std::function<int16_t()> testTemp = TestTemp;
    std::function<int16_t()> testComponents = TestNivå12;
    std::function<int16_t()> testSurfaces = TestNivå12B;
    std::function<void(int16_t)> buildSolverInput = Skapar_EQZ_rader;
};
// The steps in force.
CalculationSteps& calculationSteps();

// ---------------------------------------------------------------------------
// The input window's controls by their names. Some of them belong to tabs that are laid
// out elsewhere; a control that does not exist reads as empty, unticked and disabled.
namespace inputcontrols {

QWidget* control(const QString& name);
// The text of a line edit, a text box or a combo's text field.
QString text(const QString& name);
// A check box counts as ticked only when fully checked (a greyed box is off); an option
// button when it is selected.
bool ticked(const QString& name);
// The control's own Enabled state (a box inside a disabled frame is still enabled).
bool enabled(const QString& name);
// Entry i of a list box, or the empty text when it has none.
QString listEntry(const QString& name, int index);

} // namespace inputcontrols

// Lines of a volume list: CR LF, LF or CR ends a line; a final line break adds none.
QStringList splitVolumeLines(QString text);

// A number of the checks and the build through single precision ("." as decimal symbol):
// nothing when the text is no number or beyond the single range.
std::optional<double> toSingleValue(const QString& text);
// A count of points or of groups, as both the check and the build read it: a whole number
// from 1 to 32767 ("3" or "3.0"); nothing for "0.6", "2.7", "0" or a text that is no number.
std::optional<int16_t> toPointCount(const QString& text);

// The surface model of surface t (1-based) by its selected option.
using SurfModel = platform::SurfaceModel;
SurfModel surfaceModel(const Input_Data& input, int t);
