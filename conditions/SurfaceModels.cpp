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

namespace {

enum Model { ModelCCM, ModelECCM, ModelDLM, ModelStern, ModelTLM, ModelTPM };

struct ModelRule {
    bool c1, c2;  // capacitance cells required
    bool q1, q2;  // plane columns in use (Q0 always is)
    const char* tag;
};

constexpr ModelRule kRules[6] = {
    {true, false, false, false, "-(In70)"},  // CCM
    {true, true, true, false, "-(In71)"},    // ECCM
    {false, false, false, false, "-(In72)"}, // DLM
    {true, false, false, true, "-(In73)"},   // Stern
    {true, true, true, false, "-(In79)"},    // TLM
    {true, true, true, true, "-(In80)"},     // TPM
};

} // namespace

void Input_Data::applySurfaceModel(int t, int model)
{
    const ModelRule& rule = kRules[model];
    runWithHandler(QString::fromLatin1(rule.tag), [&] {
        if (NoSurf == 0)
            return;
        if (NoSurf >= ElekMSFlex->cols())
            Nivå12B();
        const int c = t + 1;
        ElekMSFlex->moveTo(0, c);
        ElekMSFlex->setCellBackColor(rule.c1 ? infoColour() : notUsedColour());
        ElekMSFlex->moveTo(1, c);
        ElekMSFlex->setCellBackColor(rule.c2 ? infoColour() : notUsedColour());
        // A model with one capacitance closes the editor it may have left on the grey C2 cell.
        if (!rule.c2)
            ElekMSFlex_LeaveCell();
        Q0ColOn(t);
        rule.q1 ? Q1ColOn(t) : Q1ColOff(t);
        rule.q2 ? Q2ColOn(t) : Q2ColOff(t);
    });
}

void Input_Data::CCM_Click(int surface) { applySurfaceModel(surface, ModelCCM); }
void Input_Data::ECCM_Click(int surface) { applySurfaceModel(surface, ModelECCM); }
void Input_Data::DLM_Click(int surface) { applySurfaceModel(surface, ModelDLM); }
void Input_Data::Stern_Click(int surface) { applySurfaceModel(surface, ModelStern); }
void Input_Data::TpLM_Click(int surface) { applySurfaceModel(surface, ModelTLM); }
void Input_Data::TPM_Click(int surface) { applySurfaceModel(surface, ModelTPM); }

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
    const int model = surfaceModel(surface);
    const bool twoCapacitances = model == ModelECCM || model == ModelTLM || model == ModelTPM;
    CapaInfo->setVisible(Opt_surf_combo[surface]->currentText() == QLatin1String("C1") && twoCapacitances);
}
