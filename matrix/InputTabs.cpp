// Tabs 1-5 of the input window: the named controls that the matrix tab and the tab
// changes use, with the handlers they call. The conditions and optimisation tabs fill
// these in; until then most handlers only keep the shared flags right.
#include "app/ErrorHandling.h"
#include "app/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/FlexGrid.h"
#include "platform/RichTextBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

using platform::FlexGrid;
using namespace matrix;

namespace {

QPushButton* newCalculateButton(QWidget* page, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("C&alculate"), page);
    b->setObjectName(QString::fromLatin1(name));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QGroupBox* newFrame(QWidget* page, const QString& name, const QString& caption = QString())
{
    auto* f = new QGroupBox(caption, page);
    f->setObjectName(name);
    return f;
}

FlexGrid* newGrid(QWidget* page, const char* name, int rows, int cols)
{
    auto* g = new FlexGrid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setRows(rows);
    g->setCols(cols);
    return g;
}

QLineEdit* newBox(QWidget* page, const char* name, const QString& text = QString())
{
    auto* e = new QLineEdit(text, page);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

void Input_Data::buildConditionTabs()
{
    buildVariationTab();
    buildConcentrationTab();

    // Tab 3: surfaces.
    QWidget* p3 = InputTab->widget(3);
    SolConMsflex = newGrid(p3, "SolConMsflex", 4, 2);
    placeTwips(SolConMsflex, 120, 600, 4000, 1400);
    SolConIrMsflex = newGrid(p3, "SolConIrMsflex", 999, 3);
    placeTwips(SolConIrMsflex, 120, 2100, 4000, 2500);
    ElekMSFlex = newGrid(p3, "ElekMSFlex", 4, 2);
    placeTwips(ElekMSFlex, 120, 4700, 4000, 1400);
    SolConText = newBox(p3, "SolConText");
    SolConText->hide();
    SolConIrText = newBox(p3, "SolConIrText");
    SolConIrText->hide();
    ElekText = newBox(p3, "ElekText");
    ElekText->hide();
    for (int t = 0; t < 5; ++t) {
        YtModFrame[t] = newFrame(p3, QStringLiteral("YtModFrame_%1").arg(t), QStringLiteral("Surface %1").arg(t + 1));
        placeTwips(YtModFrame[t], 4300 + (t % 3) * 1150, 600 + (t / 3) * 2300, 1100, 2200);
        auto* group = new QButtonGroup(YtModFrame[t]);
        auto option = [&](std::array<QRadioButton*, 5>& array, const char* name, const char* caption,
                          const char* tip, int index) {
            auto* b = new QRadioButton(QString::fromLatin1(caption), YtModFrame[t]);
            b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(t));
            b->setToolTip(QString::fromLatin1(tip));
            b->setGeometry(6, 18 + index * 22, 90, 20);
            group->addButton(b);
            array[t] = b;
        };
        option(CCM, "CCM", "CCM", "Constant Capacitance Model", 0);
        option(ECCM, "ECCM", "ECCM", "Extended Constant Capacitance Model", 1);
        option(DLM, "DLM", "DLM", "Diffuse Layer Model", 2);
        option(Stern, "Stern", "Stern", "Stern Model", 3);
        option(TpLM, "TpLM", "TLM", "Triple Layer Model", 4);
        option(TPM, "TPM", "TPM", "Three Plane Model", 5);
        CCM[t]->setChecked(true);
        QObject::connect(CCM[t], &QRadioButton::clicked, this, [this, t] { CCM_Click(t); });
        QObject::connect(ECCM[t], &QRadioButton::clicked, this, [this, t] { ECCM_Click(t); });
        QObject::connect(DLM[t], &QRadioButton::clicked, this, [this, t] { DLM_Click(t); });
        QObject::connect(Stern[t], &QRadioButton::clicked, this, [this, t] { Stern_Click(t); });
        QObject::connect(TpLM[t], &QRadioButton::clicked, this, [this, t] { TpLM_Click(t); });
        QObject::connect(TPM[t], &QRadioButton::clicked, this, [this, t] { TPM_Click(t); });
        Opt_surf_combo[t] = new QComboBox(p3);
        Opt_surf_combo[t]->setObjectName(QStringLiteral("Opt_surf_combo_%1").arg(t));
        Opt_surf_combo[t]->hide();
    }
    SurfRef_rtf = new platform::RichTextBox(p3);
    SurfRef_rtf->setObjectName(QStringLiteral("SurfRef_rtf"));
    placeTwips(SurfRef_rtf, 4300, 5300, 5300, 2000);
    CalcEq2 = newCalculateButton(p3, "CalcEq2");
    placeTwips(CalcEq2, 8160, 7440, 1215, 495);
    QObject::connect(CalcEq2, &QPushButton::clicked, this, [this] { CalcEq2_Click(); });

    // Tab 4: ionic media, Donnan and temperature.
    QWidget* p4 = InputTab->widget(4);
    Frame4 = newFrame(p4, QStringLiteral("Frame4"), QStringLiteral("Background electrolyte"));
    placeTwips(Frame4, 120, 600, 4000, 1800);
    Frame5 = newFrame(p4, QStringLiteral("Frame5"), QStringLiteral("Ionic strength model"));
    placeTwips(Frame5, 120, 2500, 4000, 2600);
    static const char* const models[7] = {"&Pitzer", "De&bye-Hückel", "&Ext. Debye-Hückel", "&Güntelberg",
                                          "Davie&s", "&None", "S&.I.T."};
    auto* modelGroup = new QButtonGroup(Frame5);
    for (int i = 0; i < 7; ++i) {
        IonModOption[i] = new QRadioButton(QString::fromUtf8(models[i]), Frame5);
        IonModOption[i]->setObjectName(QStringLiteral("IonModOption_%1").arg(i));
        IonModOption[i]->setGeometry(8, 20 + i * 22, 200, 20);
        modelGroup->addButton(IonModOption[i]);
        QObject::connect(IonModOption[i], &QRadioButton::clicked, this, [this, i] { IonModOption_Click(i); });
    }
    IonModOption[5]->setChecked(true);
    DonnanFrame = newFrame(p4, QStringLiteral("DonnanFrame"), QStringLiteral("Donnan parameters"));
    placeTwips(DonnanFrame, 4300, 600, 5200, 1800);
    Frame7 = newFrame(p4, QStringLiteral("Frame7"), QStringLiteral("Target Temperature and Epsilon"));
    placeTwips(Frame7, 4300, 2500, 5200, 1300);
    IonModelDescr = new platform::RichTextBox(p4);
    IonModelDescr->setObjectName(QStringLiteral("IonModelDescr"));
    placeTwips(IonModelDescr, 4300, 3900, 5200, 3400);
    CalcEq3 = newCalculateButton(p4, "CalcEq3");
    placeTwips(CalcEq3, 8160, 7440, 1215, 495);
    QObject::connect(CalcEq3, &QPushButton::clicked, this, [this] { CalcEq3_Click(); });

    // Tab 5: optimisation data.
    QWidget* p5 = InputTab->widget(5);
    Frame8 = newFrame(p5, QStringLiteral("Frame8"), QStringLiteral("Define Analysed Parameters"));
    placeTwips(Frame8, 120, 600, 4900, 3300);
    OptSpecMSFlex = newGrid(p5, "OptSpecMSFlex", 33, 16);
    placeTwips(OptSpecMSFlex, 5100, 600, 4595, 3300);
    OptDataMSFlex = newGrid(p5, "OptDataMSFlex", 1000, 16);
    placeTwips(OptDataMSFlex, 5100, 4000, 4595, 3840);
    MSFlexConcShow = newGrid(p5, "MSFlexConcShow", 2, 2);
    placeTwips(MSFlexConcShow, 120, 4000, 4900, 4080);
}

// ---------------------------------------------------------------------------
// Handlers of the conditions tabs that the matrix and the tab changes rely on

void Input_Data::Nivå12B() {}
void Input_Data::IonInput() {}
void Input_Data::PrepairOptTab() {}
void Input_Data::Default_OptData() {}
void Input_Data::SolConMsflex_LeaveCell() {}
void Input_Data::SolConIrMsflex_LeaveCell() {}
void Input_Data::ElekMSFlex_LeaveCell() {}
void Input_Data::ResetPhases() {}

int Input_Data::selectedIonModel() const
{
    for (int i = 0; i < 7; ++i)
        if (IonModOption[i] && IonModOption[i]->isChecked())
            return i;
    return 5;
}

void Input_Data::IonModOption_Click(int model)
{
    IonGridChanged = FalseFlag;
    const int oldWidth = widthTwips(Chem_Ion_Grid);
    layoutIonColumns(model);
    setHeightTwips(Chem_Ion_Grid, kShortGridHeight);
    if (widthTwips(Chem_Ion_Grid) != oldWidth)
        IonGridChanged = TrueFlag;
}

// The model handlers colour the surface's plane columns of the matrix.
void Input_Data::CCM_Click(int surface)
{
    runWithHandler(QStringLiteral("-(In70)"), [&] {
        if (NoSurf != 0)
            colourSurfacePlanes(surface, true, false, false);
    });
}

void Input_Data::ECCM_Click(int surface)
{
    runWithHandler(QStringLiteral("-(In71)"), [&] {
        if (NoSurf != 0)
            colourSurfacePlanes(surface, true, true, false);
    });
}

void Input_Data::DLM_Click(int surface)
{
    runWithHandler(QStringLiteral("-(In72)"), [&] {
        if (NoSurf != 0)
            colourSurfacePlanes(surface, true, false, false);
    });
}

void Input_Data::Stern_Click(int surface)
{
    runWithHandler(QStringLiteral("-(In73)"), [&] {
        if (NoSurf != 0)
            colourSurfacePlanes(surface, true, false, true);
    });
}

void Input_Data::TpLM_Click(int surface)
{
    runWithHandler(QStringLiteral("-(In79)"), [&] {
        if (NoSurf != 0)
            colourSurfacePlanes(surface, true, true, false);
    });
}

void Input_Data::TPM_Click(int surface)
{
    runWithHandler(QStringLiteral("-(In80)"), [&] {
        if (NoSurf != 0)
            colourSurfacePlanes(surface, true, true, true);
    });
}

void Input_Data::IonDonnanOnOff()
{
    GridCombo1->hide();
    GridCombo2->hide();
    const bool ion = Ionstr_Chk->isChecked();
    const bool donnan = Donnan_Chk->isChecked();
    ShowIon = (ion || donnan) ? TrueFlag : FalseFlag;
    UseIonStr = ion ? TrueFlag : FalseFlag;
    UseDonnan = donnan ? TrueFlag : FalseFlag;
    ResetPhases();
    EnabledTabs();
    Visible_Grids();
}

void Input_Data::Ionstr_Chk_Click()
{
    if (Ionstr_Chk->isChecked()) {
        Temperature_chk->setEnabled(true);
    } else {
        Temperature_chk->setChecked(false);
        Temperature_chk->setEnabled(false);
    }
    IonDonnanOnOff();
}

void Input_Data::Donnan_Chk_Click()
{
    IonDonnanOnOff();
}

void Input_Data::Temperature_chk_Click()
{
    EnabledTabs();
}

void Input_Data::TempDep_Chk_Click()
{
    if (GridUpdating == TrueFlag)
        return;
    GridCombo1->hide();
    GridCombo2->hide();
    ShowDHT = TempDep_Chk->isChecked() ? TrueFlag : FalseFlag;
    Visible_Grids();
    EnabledTabs();
}

void Input_Data::Optim_chk_Click()
{
    InputTab->setTabEnabled(5, Optim_chk->isChecked());
    CalcResValid = FalseFlag;
}
