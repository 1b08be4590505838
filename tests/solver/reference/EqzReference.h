#pragma once
// A frozen copy of the solver as it stood before the speed work of solver IV
// (the files beside this one, in their own namespace): the corpus comparison
// checks that the working solver answers as it did. Never edited.
#include <cstdint>

extern "C" void EQZ_REFERENCE(int32_t* intHead, double* realHead, int32_t* diagram, double* backElec, int32_t* donnan,
                   int32_t* excluded, int32_t* surfPairs, int32_t* output, int32_t* points, int32_t* varKind,
                   double* conc, double* species, double* ionPar, double* logBRes, double* result,
                   int32_t* logBResCap, int32_t* resultCap, int32_t* noDomPoints, double* domDiaRes);
