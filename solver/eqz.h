#pragma once
#include <cstdint>

// The equilibrium solver's one entry point. Arrays are column-major and
// 1-based in meaning: element (i, j) of an array whose first extent is E1
// sits at offset (i-1) + (j-1)*E1.
extern "C" void NEWDLLEQZ(int32_t* intHead, double* realHead, int32_t* diagram, double* backElec,
                          int32_t* donnan, int32_t* excluded, int32_t* surfPairs, int32_t* output,
                          int32_t* points, int32_t* varKind, double* conc, double* species,
                          double* ionPar, double* logBRes, double* result, int32_t* logBResCap,
                          int32_t* resultCap, int32_t* noDomPoints, double* domDiaRes);
