#include "matrix/InputData.h"

#include "app/MainEQZ.h"
#include "app/Shared.h"
#include "optimisation/OptimisationServices.h"
#include "results/ResultsServices.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

Input_Data::Input_Data() : ChildWindow(QStringLiteral("Input_Data"), QStringLiteral("Input for Equimont Calculation"))
{
    auto* layout = new QVBoxLayout(this);
    InputTab = new QTabWidget(this);
    InputTab->setObjectName(QStringLiteral("InputTab"));
    const char* captions[] = {"Chemical &Matrix", " Variation for Each Compo&nent", "Input data: Each com&ponent",
                              "&Input data: Surfaces", "Ionic Media, Donnan and &Temperature",
                              "&Optimisation: Input data"};
    for (const char* caption : captions)
        InputTab->addTab(new QWidget(InputTab), QString::fromUtf8(caption));
    layout->addWidget(InputTab);

    Optim_chk = new QCheckBox(QStringLiteral("&Optimisation"), InputTab->widget(0));
    Optim_chk->setObjectName(QStringLiteral("Optim_chk"));
    connect(Optim_chk, &QCheckBox::toggled, this, [this] { Optim_chk_Click(); });
}

void Input_Data::Form_Load()
{
    InputTab->setCurrentIndex(0);
    for (int t = 2; t <= 5; ++t)
        InputTab->setTabEnabled(t, false);
}

void Input_Data::Form_Unload()
{
    setMatrixOpenSetEnabled(false);
    setMenuItemsEnabled({"Main_Win_ChemMx"}, false);
    unload<UserCalcRes>();
    if (Optim_chk->isChecked())
        unload<OptResult>();
}

void Input_Data::Default_Input_Data() {}

void Input_Data::Optim_chk_Click()
{
    InputTab->setTabEnabled(5, Optim_chk->isChecked());
    CalcResValid = 0;
}

void Input_Data::PasteConcInGrid() {}
void Input_Data::ClearConcInGrid() {}
void Input_Data::PasteSolConcInGrid() {}
void Input_Data::ClearSolConcInGrid() {}
void Input_Data::PasteConcOptdata() {}
void Input_Data::ClearConcOptdata() {}

void Input_Data::PopMenu_Insert_Row_Click() {}
void Input_Data::PopMenu_Clear_Row_Click() {}
void Input_Data::PopMenu_Delete_Row_Click() {}
