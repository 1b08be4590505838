// The input window's tabs 1-5, built in order (each tab's controls and handlers are defined in
// its own file: conditions/, optimisation/OptimisationTab.cpp), and the "Optimisation" check
// box of the matrix tab, which opens tab 5.
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>

void Input_Data::buildConditionTabs()
{
    buildVariationTab();
    buildConcentrationTab();

    buildSurfaceTab();
    buildIonMediumTab();

    buildOptimisationTab();
}

void Input_Data::Optim_chk_Click()
{
    InputTab->setTabEnabled(5, Optim_chk->isChecked());
    CalcResValid = FalseFlag;
    // A usage list shown over its cell offers the optimisation's usages at once.
    const int row = Chem_Properties_Grid->row();
    if (isOpen(GridCombo2) && Chem_Properties_Grid->col() == 1 && row >= matrix::kFirstMxRow)
        loadPropertyList(GridCombo2, row, 1);
}
