// The chosen row properties of the chemical matrix: the component toggle of the C* column,
// the phase and usage lists with what a choice does, and the derived species charges.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "matrix/MatrixRowData.h"
#include "platform/Dialogs.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "results/CalcTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <vector>

using platform::FlexGrid;
using namespace matrix;

namespace {

const QString kSoluble = QStringLiteral("Soluble");
const QString kGas = QStringLiteral("Gas");
const QString kSolid = QStringLiteral("Solid");
const QString kSurface = QStringLiteral("Surface");
const QString kSurfComp = QStringLiteral("Surf.Comp.");
const QString kDonnan = QStringLiteral("Donnan");

int countPhase(const FlexGrid* properties, const QString& phase)
{
    int n = 0;
    for (int r = kFirstMxRow; r <= kLastMxRow; ++r)
        if (properties->textMatrix(r, 0) == phase)
            ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// Component toggle

void Input_Data::ToggleComponent()
{
    const int r = CurRow;
    CalcResValid = FalseFlag;
    GridCombo1->hide();
    GridCombo2->hide();
    NoPQRCols = int16_t(Chem_PQR_Grid->cols());

    QString mark = Chem_MX_Grid->textMatrix(r, 3);
    QString logB = Chem_MX_Grid->textMatrix(r, 2);
    if (mark != QLatin1String("C")) {
        if (NoComp >= MaxComp) {
            platform::msgBox(QStringLiteral("The maximum of Components allowed is 15"));
        } else {
            ++NoComp;
            ++NoPQRCols;
            mark = QStringLiteral("C");
            logB = QStringLiteral("0");
        }
    } else if (NoComp > 1) {
        // The only component cannot go; its row, phase included, stays as it is.
        --NoComp;
        --NoPQRCols;
        mark.clear();
        logB.clear();
        if (phaseOf(r) == kSurfComp)
            Chem_Properties_Grid->setTextMatrix(r, 0, kSoluble);
        ShowQ1Q2 = countPhase(Chem_Properties_Grid, kSurfComp) > 0 ? TrueFlag : FalseFlag;
        ResetPhases();
    }

    setWidthTwips(Chem_PQR_Grid, NoComp == 1 ? kPqrWidthOneComp : kPqrWidth);
    PQR_Kolumner();
    Chem_MX_Grid->setTextMatrix(r, 3, mark);
    Chem_MX_Grid->setTextMatrix(r, 2, logB);

    // Off the C* cell to the name cell, writing nothing on the way.
    MxToggling = TrueFlag;
    Chem_MX_Grid->moveTo(r, 1);
    platform::CellEditor::of(GridText1)->close();
    Visible_Grids();
    Chem_PQR_Grid_LeaveCell();
    platform::CellEditor::of(GridText2)->close();

    // The k-th component row owns coefficient column k.
    int k = 0;
    for (int row = kFirstMxRow; row <= kLastMxRow && k < NoComp; ++row) {
        if (!isComponentRow(row))
            continue;
        for (int c = 0; c < NoComp; ++c)
            Chem_PQR_Grid->setTextMatrix(row, c, QStringLiteral("0"));
        Chem_PQR_Grid->setTextMatrix(row, k, QStringLiteral("1"));
        ++k;
    }
    // The headings follow the rewritten identity rows.
    Insert_Comp_Name();
}

// ---------------------------------------------------------------------------
// Lists of the two combos

void Input_Data::FillPhaseList(int row)
{
    GridCombo1->clear();
    const bool surfaces = ShowQ1Q2 == TrueFlag;
    if (isComponentRow(row)) {
        GridCombo1->addItems({kSoluble, kGas, kSurfComp});
        if (surfaces)
            GridCombo1->addItem(kSurface);
    } else {
        GridCombo1->addItems({kSoluble, kGas, kSolid});
        if (surfaces) {
            GridCombo1->addItem(kSurface);
            if (UseDonnan == TrueFlag)
                GridCombo1->addItem(kDonnan);
        }
    }
}

void Input_Data::FillUsageList(int row)
{
    GridCombo2->clear();
    GridCombo2->addItems({QStringLiteral("Use"), QStringLiteral("Not Use")});
    if (!Optim_chk->isChecked() || isComponentRow(row))
        return;
    GridCombo2->addItem(QStringLiteral("Optimise logB"));
    const bool chargeModel = ECCM[0]->isChecked() || TpLM[0]->isChecked() || Stern[0]->isChecked();
    if (phaseOf(row) == kSurface && NoSurf == 1 && chargeModel)
        GridCombo2->addItem(QStringLiteral("Optimise logB & Q"));
}

// ---------------------------------------------------------------------------
// A phase or a usage picked

void Input_Data::recountPhaseCounts()
{
    // A row without data keeps the phase it had but is no solid.
    int solids = 0;
    for (int r = kFirstMxRow; r <= kLastMxRow; ++r)
        if (phaseOf(r) == kSolid && matrix::rowHoldsData(*Chem_MX_Grid, *Chem_PQR_Grid, r))
            ++solids;
    NoSolids = int16_t(solids);
    NoSurf = int16_t(countPhase(Chem_Properties_Grid, kSurfComp));
}

void Input_Data::GridCombo1_Click()
{
    // Only a pick from the list is written, never a text typed into the combo.
    if (GridCombo1->findText(GridCombo1->currentText(), Qt::MatchExactly) < 0)
        return;
    runWithHandler(QStringLiteral("-(In97)"), [&] {
        CurRow = int16_t(Chem_Properties_Grid->row());
        CurCol = int16_t(Chem_Properties_Grid->col());
        if (CurRow < kFirstMxRow) {
            GridCombo1->hide();
            return;
        }
        const QString chosen = GridCombo1->currentText();
        const QString old = Chem_Properties_Grid->textMatrix(CurRow, CurCol);
        Chem_Properties_Grid->setTextMatrix(CurRow, CurCol, chosen);
        GridCombo1->hide();
        CalcResValid = FalseFlag;
        GridUpdating = TrueFlag;
        Chem_Properties_Grid->moveTo(0, 0);
        GridUpdating = FalseFlag;

        // A choice that would make a sixth surface or a 32nd solid is refused. Only the
        // row just changed can be put back, so only a change to that phase is refused.
        bool refused = false;
        if (chosen != old && chosen == kSurfComp && countPhase(Chem_Properties_Grid, kSurfComp) > MaxSurf) {
            Chem_Properties_Grid->setTextMatrix(CurRow, CurCol, old);
            platform::msgBox(QStringLiteral("The maximum number of surfaces allowed is 5"));
            refused = true;
        } else if (chosen != old && chosen == kSolid && countPhase(Chem_Properties_Grid, kSolid) > MaxSolids) {
            Chem_Properties_Grid->setTextMatrix(CurRow, CurCol, old);
            platform::msgBox(QStringLiteral("The maximum number of Solids allowed is 31"));
            refused = true;
        }

        InputTab->setTabEnabled(3, false);
        InputTab->setTabEnabled(4, false);
        recountPhaseCounts();
        ShowQ1Q2 = NoSurf > 0 ? TrueFlag : FalseFlag;
        Donnan_Chk->setEnabled(NoSurf > 0);

        EnabledTabs();
        ResetPhases();
        Visible_Grids();
        UppdChargeZ();

        if (NoSurf < 1) {
            InputTab->setTabEnabled(3, false);
            return;
        }
        // Only surface rows carry plane charges.
        for (int r = kFirstMxRow; r <= kLastMxRow; ++r) {
            const QString phase = phaseOf(r);
            if (phase == kSurfComp || phase == kSurface)
                continue;
            for (int c = 0; c < 3 * NoSurf && c < Chem_Q1Q2_Grid->cols(); ++c)
                if (Chem_Q1Q2_Grid->textMatrix(r, c) != QLatin1String("0"))
                    Chem_Q1Q2_Grid->setTextMatrix(r, c, QString());
        }
        // A new surface starts with the constant capacitance model, shown as selected too.
        if (!refused && chosen == kSurfComp && old != kSurfComp && NoSurf < MaxSurf) {
            CCM[NoSurf - 1]->setChecked(true);
            CCM_Click(NoSurf - 1);
        }
        InputTab->setTabEnabled(3, true);
    });
}

void Input_Data::GridCombo2_Click()
{
    if (GridCombo2->findText(GridCombo2->currentText(), Qt::MatchExactly) < 0)
        return;
    runWithHandler(QStringLiteral("-(In98)"), [&] {
        const int r = Chem_Properties_Grid->row(), c = Chem_Properties_Grid->col();
        if (r >= kFirstMxRow)
            Chem_Properties_Grid->setTextMatrix(r, c, GridCombo2->currentText());
        GridCombo2->hide();
        GridUpdating = TrueFlag;
        Chem_Properties_Grid->moveTo(0, 1);
        GridUpdating = FalseFlag;
    });
}

// ---------------------------------------------------------------------------
// Species charges

void Input_Data::UppdChargeZ()
{
    // Every row that holds data is charged, rows without data between them or not.
    int filled = 0;
    matrix::MatrixRows rows;
    runWithHandler(QStringLiteral("-(In111)"), [&] {
        CountMxRows();
        rows = matrixRows();
        filled = std::clamp(NoSpecies + NoSolids, 0, int(MaxMxRows));
        rescalc::LoadPQR(NoComp, filled, rows.texts(Chem_PQR_Grid), PQR);
    });
    if (filled == 0)
        return;

    // From here a charge that cannot be worked out (a component's charge that is no number) ends
    // the derivation silently: the rows written keep their new charges, the others their old.
    runIgnoringErrors([&] {
        const auto writeZ = [this](int row, const QString& z) { Chem_Ion_Grid->setTextMatrix(row, 0, z); };
        std::vector<float> charge(size_t(NoComp) + 1, 0.0f);
        for (int s = 1; s <= filled; ++s) {
            const int i = rows.gridRow(s);
            if (!isComponentRow(i))
                continue;
            for (int j = 1; j <= NoComp; ++j) {
                const float coefficient = PQR(j, s);
                // A component row of -1 stands for the inverse of its component.
                if (coefficient != 1.0f && coefficient != -1.0f)
                    continue;
                const QString text = Chem_Ion_Grid->textMatrix(i, 0);
                float z = 0.0f;
                if (!text.isEmpty()) {
                    const auto value = platform::parseNumber(text);
                    const auto single = value ? platform::toSingle(*value) : std::nullopt;
                    if (!single)
                        return;
                    z = *single;
                }
                charge[size_t(j)] = z * coefficient;
            }
        }
        for (int s = 1; s <= filled; ++s) {
            const int j = rows.gridRow(s);
            const QString phase = phaseOf(j);
            if (!isComponentRow(j)) {
                float sum = 0.0f;
                for (int k = 1; k <= NoComp; ++k)
                    sum = sum + PQR(k, s) * charge[size_t(k)];
                if (phase == kSurface || phase == kGas || phase == kSolid || phase == kSurfComp)
                    writeZ(j, QStringLiteral("0"));
                else
                    writeZ(j, platform::formatSingle(sum));
            }
            if (phase == kSurfComp || phase == kSurface)
                writeZ(j, QStringLiteral("0"));
        }
    });
}
