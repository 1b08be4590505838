#pragma once
// The Kinomar add-in: its start, its mol-weight window, the information window and the
// writers of the matrix file, the constant file and the mol-weight side file.
#include "addin/AddinFiles.h"
#include "core/Windows.h"

#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

class DuctrelInput : public ChildWindow {
public:
    DuctrelInput();
    void Form_Load() override;
    // Whichever way the window closes (Create, Cancel, its close box), the menus come back and
    // the input window is shown again.
    void Form_Unload() override;

    // Paste and clear of the mol-weight column (pop-up menu InsertConc).
    void PasteConcInGrid();
    void ClearConcGrid();

    void Molweightgrid_Click();
    void Molweightgrid_EnterCell();
    void Molweightgrid_LeaveCell();
    void Molweightgrid_MouseDown(Qt::MouseButton button);
    void MolText_KeyPress(int& keyAscii);
    void CreateTextFile_Click();
    void DuktInput_cancel_Click();
    void DuktInput_Info_Click();

    // The mol weights of matrix rows 1 .. count, as the grid holds them.
    QStringList molWeights(int count) const;

    platform::FlexGrid* Molweightgrid = nullptr;
    QLineEdit* MolText = nullptr;
    QPushButton* CreateTextFile = nullptr;
    QPushButton* DuktInput_cancel = nullptr;
    QPushButton* DuktInput_Info = nullptr;

    // The paste anchor: a mol-weight cell that a right-click chose, or -1 for none (on load and
    // after a paste).
    int16_t PasteRow = -1;
    int16_t PasteCol = -1;
};

class DuctrelInfo : public ChildWindow {
public:
    DuctrelInfo();
};

// Checks the problem as a calculation does (without the concentrations) and opens the add-in
// window, or shows the input window again when a check fails.
void Addin_Start();

// Fills the mol-weight column from the side file of the problem.
void Read_MolWeights();
// Writes the mol-weight column to the side file beside the saved problem; false after a
// failure, which has been shown.
bool Save_MolWeights();
// The save dialogs of the two files: the chosen folder and base name, nothing on Cancel.
std::optional<addin::AddinLocation> MatrixFileDialog();
std::optional<addin::AddinLocation> ConstantFileDialog();
// Each runs its dialog and writes the lines into the chosen file, which AddinFolder and
// AddinFileName then name; false after a failure, which has been shown and changed neither.
// A cancelled dialog writes nothing and is no failure.
bool Write_MatrixFile(const QStringList& lines);
bool Write_ConstantFile(const QStringList& lines);

// The problem as the two files see it, from the input window and the mol-weight column.
addin::AddinSnapshot addinSnapshot();

// Folder (with its trailing "/") and base name of the add-in's output files.
extern QString AddinFolder;
extern QString AddinFileName;

// The problem save the start calls for a problem without a name (Save_cti); replaceable so
// that a save or its cancellation can be played.
struct AddinSteps {
    std::function<void()> saveProblem;
};
AddinSteps& addinSteps();
