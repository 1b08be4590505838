#pragma once
// The build of the solver's thirteen input arrays from the input window, after the checks
// have passed. Only the entries a problem calls for are written; the others keep what an
// earlier build or a fit left there (the teaching calculators solve in arrays of their own).
#include <cstdint>

// True (-1) when some surface uses the diffuse layer, Stern, triple layer or three plane
// model; set by MatrixToEQZ_file while surfaces exist.
extern int16_t DiffuseLayerSurf;

// The whole build; points is the irregular point count the checks returned (0 when nothing
// varies point by point). Sets NoOfBulkSpecies and NoOfPoints.
void Skapar_EQZ_rader(int16_t points);

// EQZ_Species and EQZ_IonPar (log K corrected to the target temperature, coefficients,
// plane charges, charges and activity parameters), CompColumn and DiffuseLayerSurf.
void MatrixToEQZ_file();

// The surface columns of EQZ_Conc.
void SurfDataInput();

// The Debye-Hückel constants of the solution: A and 1/B.
struct DebyeHuckel {
    double A;
    double invB;
};
DebyeHuckel debyeHuckelConstants(double epsilonTimesKelvin);
