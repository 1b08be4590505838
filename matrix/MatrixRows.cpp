// Whole rows of the chemical matrix: the row pop-up menu on the row numbers, and insert,
// clear and delete across the six grids, which keep exactly 300 matrix rows.
#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>

using platform::FlexGrid;
using namespace matrix;

std::vector<FlexGrid*> Input_Data::matrixGrids() const
{
    return {Chem_MX_Grid, Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_Ion_Grid, Chem_DHT_Grid, Chem_Properties_Grid};
}

bool Input_Data::isMatrixGrid(const FlexGrid* grid) const
{
    const std::vector<FlexGrid*> grids = matrixGrids();
    return std::find(grids.begin(), grids.end(), grid) != grids.end();
}

void Input_Data::reapplySurfaceModels()
{
    for (int t = 0; t < NoSurf && t < MaxSurf; ++t) {
        if (CCM[t]->isChecked())
            CCM_Click(t);
        else if (ECCM[t]->isChecked())
            ECCM_Click(t);
        else if (DLM[t]->isChecked())
            DLM_Click(t);
        else if (Stern[t]->isChecked())
            Stern_Click(t);
        else if (TpLM[t]->isChecked())
            TpLM_Click(t);
        else if (TPM[t]->isChecked())
            TPM_Click(t);
    }
}

bool Input_Data::rowHoldsData(int row) const
{
    for (FlexGrid* g : {Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_Ion_Grid, Chem_DHT_Grid})
        for (int c = 0; c < g->cols(); ++c)
            if (!g->textMatrix(row, c).isEmpty())
                return true;
    for (int c = 1; c <= 3; ++c)
        if (!Chem_MX_Grid->textMatrix(row, c).isEmpty())
            return true;
    const QString phase = Chem_Properties_Grid->textMatrix(row, 0);
    const QString usage = Chem_Properties_Grid->textMatrix(row, 1);
    return !(phase.isEmpty() || phase == QLatin1String("Soluble")) || !(usage.isEmpty() || usage == QLatin1String("Use"));
}

void Input_Data::writeRowDefaults(int row)
{
    Chem_Properties_Grid->setTextMatrix(row, 0, QStringLiteral("Soluble"));
    Chem_Properties_Grid->setTextMatrix(row, 1, QStringLiteral("Use"));
}

void Input_Data::renumberRows()
{
    for (int r = kFirstMxRow; r <= kLastMxRow; ++r)
        Chem_MX_Grid->setTextMatrix(r, 0, QString::number(r - 1));
}

// The data columns of a fit follow the rows that moved: grid row `row` (matrix row row - 1)
// was inserted (shift 1), deleted (shift -1) or emptied (shift 0).
void Input_Data::followRowOperation(int row, int shift)
{
    const int at = row - 1;
    std::vector<int> newRow(MaxMxRows + 1);
    for (int s = 1; s <= MaxMxRows; ++s) {
        int to = s;
        if (s == at && shift <= 0)
            to = 0;
        else if (s >= at)
            to = s + shift;
        newRow[std::size_t(s)] = to >= 1 && to <= MaxMxRows ? to : 0;
    }
    followMatrixRows(newRow);
}

// The counts follow the phases, so that a calculation splits species and solids right.
void Input_Data::recountAfterRowOperation()
{
    const int16_t surfaces = NoSurf;
    recountPhaseCounts();
    if (NoSurf == surfaces)
        return;
    ShowQ1Q2 = NoSurf > 0 ? TrueFlag : FalseFlag;
    Visible_Grids();
    reapplySurfaceModels();
}

// Moves the current cells off the rows that shift, a pending edit written into its own row
// first. The moves open no editor: the keyboard stays with the matrix grid (keyboardToRow).
void Input_Data::moveCurrentCellsAbove(int row)
{
    commitAndCloseEditors(nullptr);
    const FlexGrid::EntriesHeld quiet;
    const bool dht = TempDep_Chk->isEnabled() && TempDep_Chk->isChecked();
    auto off = [&](FlexGrid* g, bool applies) {
        if (applies && g->row() >= row)
            g->setRow(row - 1);
    };
    off(Chem_MX_Grid, true);
    off(Chem_PQR_Grid, true);
    off(Chem_Q1Q2_Grid, NoSurf > 0);
    off(Chem_Ion_Grid, ShowIon == TrueFlag);
    off(Chem_DHT_Grid, dht);
    off(Chem_Properties_Grid, true);
}

// After a row operation the keys go on in the name of the row acted on (or of the row that took
// its place), where the user acted: no other grid's editor is left open.
void Input_Data::keyboardToRow(int row)
{
    if (!isVisible() || currentTab() != 0)
        return;
    goToTourCell({Chem_MX_Grid, row, 1}); // the name editor opened takes the keys
}

void Input_Data::Chem_MX_Grid_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& at)
{
    Q_UNUSED(shift);
    runWithHandler(QStringLiteral("-(In113)"), [&] {
        const int r = Chem_MX_Grid->mouseRow();
        if (Chem_MX_Grid->mouseCol() != 0 || r <= 1 || button != Qt::RightButton)
            return;
        MxRowClicked = int16_t(r);
        if (!menuService())
            return;
        setMenuItemsEnabled({"PopMenu_Clear_Row", "PopMenu_Delete_Row"}, !isComponentRow(r));
        showPopupMenu(QStringLiteral("PopMenu_Mx_Row"), Chem_MX_Grid->viewport()->mapToGlobal(at), Chem_MX_Grid);
    });
}

void Input_Data::PopMenu_Clear_Row_Click()
{
    runWithHandler(QStringLiteral("-(Ma16)"), [&] {
        const int r = MxRowClicked;
        if (r < kFirstMxRow || r > kLastMxRow || isComponentRow(r))
            return;
        // A pending edit is written first, so that on the cleared row it is cleared too.
        commitAndCloseEditors(nullptr);
        for (int c = 1; c <= 3; ++c)
            Chem_MX_Grid->setTextMatrix(r, c, QString());
        for (int c = 0; c < NoComp && c < Chem_PQR_Grid->cols(); ++c)
            Chem_PQR_Grid->setTextMatrix(r, c, QString());
        for (int c = 0; c < 3 * NoSurf && c < Chem_Q1Q2_Grid->cols(); ++c)
            Chem_Q1Q2_Grid->setTextMatrix(r, c, QString());
        for (int c = 0; c < Chem_Ion_Grid->cols(); ++c)
            Chem_Ion_Grid->setTextMatrix(r, c, QString());
        for (int c = 0; c < 2; ++c)
            Chem_DHT_Grid->setTextMatrix(r, c, QString());
        writeRowDefaults(r);
        followRowOperation(r, 0);
        recountAfterRowOperation();
        keyboardToRow(r);
    });
}

void Input_Data::PopMenu_Insert_Row_Click()
{
    runWithHandler(QStringLiteral("-(Ma17)"), [&] {
        const int r = MxRowClicked;
        if (r < kFirstMxRow || r > kLastMxRow)
            return;
        // The matrix keeps 300 rows: a filled last row would be pushed out.
        if (rowHoldsData(kLastMxRow)) {
            platform::msgBox(fullMatrixMessage());
            return;
        }
        moveCurrentCellsAbove(r);
        for (FlexGrid* g : matrixGrids())
            g->addItem(QString(), r);
        writeRowDefaults(r);
        for (FlexGrid* g : matrixGrids())
            g->removeItem(kMxGridRows);
        {
            const FlexGrid::EntriesHeld quiet;
            Chem_PQR_Grid->setRow(r);
            if (NoSurf > 0)
                Chem_Q1Q2_Grid->setRow(r);
            if (ShowIon == TrueFlag)
                Chem_Ion_Grid->setRow(r);
            if (TempDep_Chk->isEnabled() && TempDep_Chk->isChecked())
                Chem_DHT_Grid->setRow(r);
        }
        renumberRows();
        followRowOperation(r, 1);
        reapplySurfaceModels();
        recountAfterRowOperation();
        keyboardToRow(r);
    });
}

void Input_Data::PopMenu_Delete_Row_Click()
{
    runWithHandler(QStringLiteral("-(Ma17)"), [&] {
        const int r = MxRowClicked;
        if (r < kFirstMxRow || r > kLastMxRow || isComponentRow(r))
            return;
        moveCurrentCellsAbove(r);
        for (FlexGrid* g : matrixGrids())
            g->removeItem(r);
        for (FlexGrid* g : matrixGrids())
            g->addItem(QString(), kLastMxRow);
        writeRowDefaults(kLastMxRow);
        renumberRows();
        followRowOperation(r, -1);
        reapplySurfaceModels();
        recountAfterRowOperation();
        keyboardToRow(r);
    });
}
