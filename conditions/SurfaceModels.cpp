// The surface-complexation model of each surface: which capacitances it needs on tab 3
// and which plane charges its species may carry in the matrix.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using platform::FlexGrid;

using platform::SurfaceModel;

namespace {

// The error tag of each model's click handler.
constexpr const char* kTags[6] = {"-(In70)", "-(In71)", "-(In72)", "-(In73)", "-(In79)", "-(In80)"};

} // namespace

void Input_Data::applySurfaceModel(int t, SurfaceModel model)
{
    runWithHandler(QString::fromLatin1(kTags[int(model)]), [&] {
        if (NoSurf == 0)
            return;
        if (NoSurf >= ElekMSFlex->cols())
            Nivå12B();
        const int c = t + 1;
        ElekMSFlex->moveTo(0, c);
        ElekMSFlex->setCellBackColor(needsC1(model) ? infoColour() : notUsedColour());
        ElekMSFlex->moveTo(1, c);
        ElekMSFlex->setCellBackColor(needsC2(model) ? infoColour() : notUsedColour());
        // A model with one capacitance closes the editor it may have left on the grey C2 cell.
        if (!needsC2(model))
            ElekMSFlex_LeaveCell();
        Q0ColOn(t);
        usesPlane1(model) ? Q1ColOn(t) : Q1ColOff(t);
        usesPlane2(model) ? Q2ColOn(t) : Q2ColOff(t);
    });
}

void Input_Data::CCM_Click(int surface) { applySurfaceModel(surface, SurfaceModel::CCM); }
void Input_Data::ECCM_Click(int surface) { applySurfaceModel(surface, SurfaceModel::ECCM); }
void Input_Data::DLM_Click(int surface) { applySurfaceModel(surface, SurfaceModel::DLM); }
void Input_Data::Stern_Click(int surface) { applySurfaceModel(surface, SurfaceModel::Stern); }
void Input_Data::TpLM_Click(int surface) { applySurfaceModel(surface, SurfaceModel::TLM); }
void Input_Data::TPM_Click(int surface) { applySurfaceModel(surface, SurfaceModel::TPM); }

// One plane column of a surface over all matrix rows. The matrix grid's current cell is
// left alone, so that no matrix editor opens while another tab is shown.
void Input_Data::paintPlaneColumn(int surface, int plane, bool on)
{
    const int c = 3 * surface + plane;
    if (c >= Chem_Q1Q2_Grid->cols())
        return;
    Chem_Q1Q2_Grid->setCellBackColor(matrix::kFirstMxRow, c, matrix::kLastMxRow, c,
                                     on ? windowColour() : notUsedColour());
}

void Input_Data::Q0ColOn(int surface)
{
    runWithHandler(QStringLiteral("-(In61)"), [&] { paintPlaneColumn(surface, 0, true); });
}

void Input_Data::Q1ColOn(int surface)
{
    runWithHandler(QStringLiteral("-(In62)"), [&] { paintPlaneColumn(surface, 1, true); });
}

void Input_Data::Q2ColOn(int surface)
{
    runWithHandler(QStringLiteral("-(In63)"), [&] { paintPlaneColumn(surface, 2, true); });
}

void Input_Data::Q1ColOff(int surface)
{
    runWithHandler(QStringLiteral("-(In65)"), [&] { paintPlaneColumn(surface, 1, false); });
}

void Input_Data::Q2ColOff(int surface)
{
    runWithHandler(QStringLiteral("-(In69)"), [&] { paintPlaneColumn(surface, 2, false); });
}

// The note on fitting C1 concerns only the models with two capacitances.
void Input_Data::Opt_surf_combo_Click(int surface)
{
    CapaInfo->setVisible(Opt_surf_combo[surface]->currentText() == QLatin1String("C1") && needsC2(surfaceModel(surface)));
}
