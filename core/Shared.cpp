/*
 * Holds the storage behind the shared problem state, with the conversions of a cell value and the
 * reading side of the results table. Arrays of fixed shape get their bounds here; those that
 * depend on the problem start without any and must be resized before use. resultGridValue() and
 * resultGridPoints() both rest on ResGridCopy keeping point p in row p + 2.
 */
#include "core/Shared.h"

#include "platform/RuntimeError.h"
#include "platform/Values.h"

#include <algorithm>

double CellValue::number() const
{
    if (isEmpty())
        return 0.0;
    if (isNumber())
        return std::get<double>(m_value);
    // A cell made from an empty text comes here too: it holds a text, so isEmpty() is false for
    // it.
    if (auto v = platform::parseNumber(std::get<Text>(m_value).string()))
        return *v;
    throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
}

QString CellValue::text() const
{
    if (isEmpty())
        return QString();
    if (isNumber())
        return platform::formatGeneral(std::get<double>(m_value));
    return std::get<Text>(m_value).string();
}

void throwSubscriptOutOfRange()
{
    // Kept out of the header so that its array templates can raise the error without including
    // platform/RuntimeError.h.
    throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
}

int16_t NoComp = 0;
int16_t NoSpecies = 0;
int16_t NoSolids = 0;
int16_t NoSurf = 0;
int16_t NoOfPoints = 0;
int16_t NoPQRCols = 0;
int16_t NoOfBulkSpecies = 0;
int16_t ReturnTab = 0;
int16_t FileNo = 0;
int16_t MxRowClicked = 0;
int16_t ResColClicked = 0;
int16_t NoOptVar = 0;
int16_t NoPlotSeries = 0;
int16_t PlotXCol = 0;

int16_t GridUpdating = 0;
int16_t CalcResValid = 0;
int16_t ResWinOpen = 0;
int16_t MxRebuild = 0;
int16_t MxNoCommit = 0;
int16_t UseDonnan = 0;
int16_t UseIonStr = 0;
int16_t VolAdditions = 0;
int16_t ShowQ1Q2 = 0;
int16_t ShowIon = 0;
int16_t ShowDHT = 0;
int16_t IonGridChanged = 0;

QString AppFolder;
QString DefaultFileLocation;
QString OpenFolder;
QString DataFileName;
QString SaveFolder;
QString SaveFileName;
QString ChartFolder;
QString ChartFileName;
QString ExportFolder;
QString ExportFileName;
QString SurfModelName;

FortranArray<int16_t> VarOption(0, 20);
FortranArray<int16_t> CompColumn(1, 15);
FortranArray<int16_t> SurfCompNo(1, 5);
FortranArray<double> LMOpt(1, 4);
FortranArray<CellValue> ColDef(1, MaxResCols, 1, 25);
FortranArray<CellValue> OptColSettings(1, MaxOptCols, 0, 35);
// No bounds yet: indexing it before a resize raises error 9.
FortranArray<CellValue> CalcRes;
ColumnTable ResGridCopy;
FortranArray<float> PQR;
FortranArray<int16_t> PlotYCols;
float PlotLimit = 0.0f;

FortranArray<int32_t> EQZ_IntHead(1, 1, 1, 7);
FortranArray<double> EQZ_RealHead(1, 1, 1, 2);
FortranArray<int32_t> EQZ_Diagram(1, 1, 1, 4);
FortranArray<double> EQZ_BackElec(1, 1, 1, 4);
FortranArray<int32_t> EQZ_Donnan(1, 1, 1, 5);
FortranArray<int32_t> EQZ_Excluded(1, 1, 1, 301);
FortranArray<int32_t> EQZ_SurfPairs(1, 2, 1, 302);
FortranArray<int32_t> EQZ_Output(1, 2, 1, 700);
FortranArray<int32_t> EQZ_Points(1, 1, 1, 2);
FortranArray<int32_t> EQZ_VarKind(1, 1, 1, 20);
// The first index runs fastest, so (2, 3) lies at offset 1 + 2 * 21 = 43; changing the first bound
// moves every later column.
FortranArray<double> EQZ_Conc(1, 21, 1, 1020);
FortranArray<double> EQZ_Species(1, 41, 1, 301);
FortranArray<double> EQZ_IonPar(1, 3, 1, 300);

FortranArray<double> EQZ_LogBRes;
FortranArray<double> EQZ_Result;
FortranArray<int32_t> NoDomPoints(1, 1, 1, 1);
FortranArray<double> DomDiaRes;

const CellValue& resultGridValue(int point, int column)
{
    // Static because it is returned by reference and must outlive the call.
    static const CellValue none;
    // The const view picks the reading operator(); the other one would give an unwritten column
    // its full storage just for being read.
    const ColumnTable& table = ResGridCopy;
    if (!table.isAllocated() || point + 2 < table.lower(1) || point + 2 > table.upper(1) || column < table.lower(2)
        || column > table.upper(2))
        return none;
    return table(point + 2, column);
}

int resultGridPoints()
{
    const ColumnTable& table = ResGridCopy;
    // With 10 points the last row is 12, and 12 - 2 gives 10 back.
    return table.isAllocated() ? std::max(0, table.upper(1) - 2) : 0;
}

void setStartValues()
{
    // Only the values listed are reset; the other counts, flags and arrays keep what they held.
    NoComp = 3;
    NoSurf = 0;
    NoSpecies = 0;
    NoSolids = 0;
    UseDonnan = 0;
    VolAdditions = 0;
    UseIonStr = 0;
    GridUpdating = 0;
    CalcResValid = 0;
    MxRebuild = 0;
    LMOpt(1) = 0.0001;
    LMOpt(2) = 0.0001;
    LMOpt(3) = 0.001;
    LMOpt(4) = 100;
}

void clearColDef()
{
    for (int c = 1; c <= MaxResCols; ++c) {
        for (int f = ColSpec; f <= ColChoice; ++f)
            ColDef(c, f) = CellValue(-1);
        // Stored as an empty text, not as nothing, so isText() holds for these fields.
        for (int f = ColSumSpecFirst; f <= ColInclSolids; ++f)
            ColDef(c, f) = CellValue(QString());
    }
}
