#include "app/InputChecks.h"

#include "app/Windows.h"
#include "matrix/InputData.h"

void commitMatrixEdits()
{
    win<Input_Data>().Chem_Properties_Grid_Scroll();
}

void insertComponentNames()
{
    win<Input_Data>().Insert_Comp_Name();
}

// Placeholders until the matrix sort, the checks and the solver-input build exist:
// the matrix stays in its order, every check passes and nothing is built.
void sortChemicalMatrix() {}

int16_t TestChemMx() { return 0; }
int16_t TestIonMod() { return 0; }
int16_t TestDonnan() { return 0; }
int16_t TestTemp() { return 0; }
int16_t TestNivå12() { return 0; }
int16_t TestNivå12B() { return 0; }

void Skapar_EQZ_rader(int16_t) {}

CalculationSteps& calculationSteps()
{
    static CalculationSteps steps;
    return steps;
}
