#include "app/InputChecks.h"

// Placeholders until the checks and the solver-input build exist: every check passes
// and nothing is built.
void commitMatrixEdits() {}
void sortChemicalMatrix() {}
void insertComponentNames() {}

int16_t TestChemMx() { return 0; }
int16_t TestIonMod() { return 0; }
int16_t TestDonnan() { return 0; }
int16_t TestTemp() { return 0; }
int16_t TestNivå12() { return 0; }
int16_t TestNivå12B() { return 0; }

void Skapar_EQZ_rader(int16_t) {}
