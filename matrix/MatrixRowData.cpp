/*
 * Reads the input window's name and coefficient grids as MatrixRows and keeps the species count in
 * step with them.
 */
#include "matrix/MatrixRowData.h"

#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"

matrix::MatrixRows matrixRows()
{
    const Input_Data& input = win<Input_Data>();
    return input.Chem_MX_Grid && input.Chem_PQR_Grid ? matrix::MatrixRows(*input.Chem_MX_Grid, *input.Chem_PQR_Grid)
                                                     : matrix::MatrixRows();
}

void CountMxRows()
{
    runWithHandler(QStringLiteral("-(Mai5)"), [] {
        const Input_Data& input = win<Input_Data>();
        if (!input.Chem_MX_Grid || !input.Chem_PQR_Grid)
            return;
        // Solids fill rows too: 12 filled rows with NoSolids 2 give 10. The comparison must come
        // before NoSpecies is overwritten.
        const int n = matrixRows().filled() - NoSolids;
        if (n != NoSpecies)
            CalcResValid = FalseFlag;
        NoSpecies = int16_t(n);
    });
}
