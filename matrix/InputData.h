#pragma once
// The input window: the editor of the whole problem, with its six tabs.
#include "app/Windows.h"

class QCheckBox;
class QTabWidget;

class Input_Data : public ChildWindow {
public:
    Input_Data();

    QTabWidget* InputTab = nullptr;
    QCheckBox* Optim_chk = nullptr;

    void Form_Load() override;
    void Form_Unload() override;

    // Puts the window into the state of a new problem.
    void Default_Input_Data();
    // "&Optimisation": enables tab 5 exactly while ticked; the results no longer fit.
    void Optim_chk_Click();

    // Paste and clear of the irregular and measured-data grids (pop-up menu InsertConc).
    void PasteConcInGrid();
    void ClearConcInGrid();
    void PasteSolConcInGrid();
    void ClearSolConcInGrid();
    void PasteConcOptdata();
    void ClearConcOptdata();

    // Row operations of the pop-up menu PopMenu_Mx_Row, on MxRowClicked.
    void PopMenu_Insert_Row_Click();
    void PopMenu_Clear_Row_Click();
    void PopMenu_Delete_Row_Click();
};
