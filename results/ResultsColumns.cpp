// The one place where the results window computes its columns with the column library: what
// it reads of the problem for them, heading cells, point cells and the calls per content. The
// Column-Contents commands (ColumnContents.cpp) read the library's coefficient table to pick
// their species and the summed-column dialogs name its contents; both then define columns
// through the window.
#include "results/UserCalcResColumns.h"

#include "core/ErrorHandling.h"
#include "calc/InputAccess.h"
#include "matrix/MatrixRowData.h"
#include "platform/FlexGrid.h"
#include "results/CalcTables.h"
#include "results/ColumnCalc.h"
#include "results/ResultsServices.h"
#include "optimisation/OptimisationServices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <array>

namespace {

// The full species lists of summed columns. ColDef has room for the first 20; a column
// of more keeps the rest here. A list counts only while ColDef still holds its first 20
// (anything that redefines or clears the column makes them differ).
std::array<std::vector<int>, MaxResCols + 1> fullSumSpecies;

int sumFieldCapacity()
{
    return ColSumSpecLast - ColSumSpecFirst + 1;
}

void restoreFullSpecies(int c, rescalc::ColumnRequest& request)
{
    const std::vector<int>& full = fullSumSpecies[size_t(c)];
    if (int(full.size()) <= sumFieldCapacity() || int(request.sumSpecies.size()) != sumFieldCapacity())
        return;
    if (std::equal(request.sumSpecies.begin(), request.sumSpecies.end(), full.begin()))
        request.sumSpecies = full;
}

} // namespace

void loadCoefficientsFromMatrix()
{
    CountMxRows();
    Input_Data& input = win<Input_Data>();
    if (input.Chem_PQR_Grid)
        rescalc::LoadPQR(NoComp, NoSpecies + NoSolids, matrixRows().texts(input.Chem_PQR_Grid), PQR);
}

void UserCalcRes::readResultsForColumns()
{
    // The tables and counts of the calculation just read; the constants are copied now so
    // that a later solver run (a fit's trial) cannot change them under the columns.
    rescalc::CopyLogBOut();
    m_columns = std::make_unique<ColumnContext>();
    m_columns->ctx = rescalc::contextFromShared();
    // The points of the results on show: none when the load found no answers to read.
    m_columns->ctx.noOfPoints = resultGridPoints();
    // The grid makes the texts of the cells it shows; thousands of points are never all seen.
    m_columns->ctx.valuesOnly = true;
}

void UserCalcRes::refreshColumnInputs()
{
    if (!m_columns)
        readResultsForColumns();
    rescalc::ResultsContext& ctx = m_columns->ctx;
    Input_Data& input = win<Input_Data>();

    // The coefficients, names and phases are read as the matrix stands now.
    loadCoefficientsFromMatrix();
    const int n = NoSpecies + NoSolids;
    ctx.names.assign(1, QStringLiteral("None"));
    ctx.phases.assign(1, QString());
    const matrix::MatrixRows rows = matrixRows();
    const auto name = rows.texts(input.Chem_MX_Grid);
    const auto phase = rows.texts(input.Chem_Properties_Grid);
    for (int r = 1; r <= std::max(n, ctx.n()); ++r) {
        ctx.names.push_back(name(r + 1, 1));
        ctx.phases.push_back(phase(r + 1, 0));
    }
    for (int t = 1; t <= MaxSurf; ++t) {
        rescalc::SurfaceState& surface = ctx.surfaces[size_t(t)];
        surface.donnanVolume = input.ElekMSFlex ? input.ElekMSFlex->textMatrix(3, t) : QString();
        surface.ccm = input.CCM[size_t(t - 1)] && input.CCM[size_t(t - 1)]->isChecked();
        surface.eccm = input.ECCM[size_t(t - 1)] && input.ECCM[size_t(t - 1)]->isChecked();
    }
    ctx.v0 = input.V0 ? input.V0->text() : QString();
    ctx.optEntries.clear();
    for (int i = 0; i < ComboDX->count(); ++i)
        ctx.optEntries.push_back(ComboDX->itemText(i));
    platform::FlexGrid* data = input.OptDataMSFlex;
    ctx.optDataCell = data ? std::function<QString(int, int)>([data](int r, int c) { return data->textMatrix(r, c); })
                           : std::function<QString(int, int)>();
    // The fitting residuals as the optimisation results window shows them.
    ctx.optResultCell = [](int r, int c) { return optResultCell(r, c); };
    ctx.optResidual = [](int p, int d) { return optResultResidual(p, d); };
}

void UserCalcRes::setHeadings(int c, const QString& row1, const QString& row2)
{
    UserGridRes->setTextMatrix(1, c, row1);
    UserGridRes->setTextMatrix(2, c, row2);
}

void UserCalcRes::emptyPointCells(int c)
{
    UserGridRes->setColumnTexts(c, 3, resultGridPoints(), nullptr);
    for (int p = 1; p <= resultGridPoints(); ++p)
        ResGridCopy(p + 2, c) = CellValue(QString());
}

void UserCalcRes::writeCells(int c, const rescalc::ColumnCells& cells)
{
    auto texts = std::make_shared<const rescalc::ColumnTexts>(cells);
    UserGridRes->setColumnTexts(c, 3, texts->size(), [texts](int row) { return texts->text(row - 3); });
    rescalc::storeCells(cells, c, ResGridCopy);
}

void UserCalcRes::computeInto(int c, const rescalc::ColumnRequest& request, SummedColumn summed)
{
    runWithHandler(rescalc::columnErrorTag(request, summed == SummedColumn::Recompute), [&] {
        if (!m_applying || !m_columns)
            refreshColumnInputs();
        const rescalc::ColumnOutput out = rescalc::computeColumn(request, m_columns->ctx);
        if (!out.filled)
            return;
        if (summed != SummedColumn::No)
            setHeadings(c, out.heading1, out.heading2);
        writeCells(c, out.cells);
        if (out.hasNext && c < MaxResCols)
            writeCells(c + 1, out.next);
    });
}

void UserCalcRes::fillContent(int content, int c, int s)
{
    rescalc::ColumnRequest request;
    request.content = content;
    request.spec = s;
    computeInto(c, request, SummedColumn::No);
}

void UserCalcRes::fillSubChoice(int content, int c, int s, int k)
{
    rescalc::ColumnRequest request;
    request.content = content;
    request.spec = s;
    request.choice = k;
    computeInto(c, request, SummedColumn::No);
}

void UserCalcRes::fillSummedColumn(int content, int c)
{
    rescalc::ColumnRequest request = rescalc::requestFromColDef(ColDef, c);
    request.content = content;
    restoreFullSpecies(c, request);
    computeInto(c, request, SummedColumn::Recompute);
}

bool UserCalcRes::defineSummedColumn(int c, int content, const std::vector<int>& species, const QString& heading,
                                     bool inclSolids)
{
    const int s = SpecVal->currentIndex();
    if (c < 1 || c > MaxResCols || s < 1 || s > NoComp)
        return false;
    loadCoefficientsFromMatrix();
    if (rescalc::identityColumn(PQR, NoComp, s) == 0)
        return false;
    rescalc::ColumnRequest request;
    request.content = content;
    request.spec = s;
    request.sumSpecies = species;
    request.sumHead = heading;
    request.inclSolids = inclSolids;
    // ColDef takes the first species; the whole list stays beside it.
    rescalc::ColumnRequest stored = request;
    if (int(stored.sumSpecies.size()) > sumFieldCapacity())
        stored.sumSpecies.resize(size_t(sumFieldCapacity()));
    rescalc::storeSumDefinition(ColDef, c, stored);
    fullSumSpecies[size_t(c)] = species;
    computeInto(c, request, SummedColumn::FirstDefinition);
    return true;
}
