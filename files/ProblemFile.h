#pragma once
// The two directions between the input window and a problem document: the writers collect
// a document from the window's grids and controls, the readers apply one to a freshly reset
// window in the order, flags and handlers the window's layout code relies on.
#include "files/CtiFile.h"

class Input_Data;

// The version of the file last read (0 for a file without a version record).
extern double FileVersion;

// Collecting. Write_cti_Matrix fills the empty coefficient, plane-charge and ion cells of the
// rows it writes with "0" in the grids themselves, as every save does.
void Write_cti_Matrix(Input_Data& input, CtiDocument& doc);
void Write_cti_Data(Input_Data& input, CtiDocument& doc);
void Write_cti_Optim(Input_Data& input, CtiDocument& doc);

// The problem as Open applies it: a matrix row that holds no data (matrix/MatrixRowData.h; a
// name "NoName" is what the writer makes of an empty name) is left out, the rows below it move
// up, and the data columns of a fit follow their species' rows.
CtiDocument withoutRowsWithoutData(CtiDocument doc);

// Applying, to a window reset to a new problem.
void Read_cti_Matrix(Input_Data& input, const CtiDocument& doc);
void Read_cti_Data(Input_Data& input, const CtiDocument& doc);
void Read_cti_Optim(Input_Data& input, const CtiDocument& doc);
