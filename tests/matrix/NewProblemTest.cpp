// The new-problem defaults, and no matrix command ending the program on odd content.
#include "MatrixFixture.h"

#include "matrix/SortChemMatrix.h"
#include "results/ResultsServices.h"

#include <QCheckBox>
#include <QRadioButton>

// Puts the input window into states the defaults must undo, then drives the row and sort commands
// over a matrix filled with contradictory cells. The first two tests dirty the shared globals and
// widgets, call Default_Input_Data and read both back. The last one writes the grids directly,
// sets counts that do not match them, and runs the commands in sequence on the same matrix, so
// each starts from what the previous one left.
TEST_F(MatrixFixture, NewProblemHidesValidResultsOnlyAndInvalidatesThem)
{
    for (const bool valid : {true, false}) {
        UserCalcRes& results = win<UserCalcRes>();
        results.show();
        CalcResValid = valid ? TrueFlag : FalseFlag;
        w->Default_Input_Data();
        ASSERT_TRUE(isLoaded<UserCalcRes>());
        EXPECT_EQ(results.isVisible(), !valid);
        EXPECT_EQ(CalcResValid, 0);
    }
    // With the results window closed it is not loaded by the defaults.
    unload<UserCalcRes>();
    // Valid results are the case in which an open window gets hidden, so this is where the
    // defaults could load a closed one by touching it.
    CalcResValid = TrueFlag;
    w->Default_Input_Data();
    EXPECT_FALSE(isLoaded<UserCalcRes>());
}

TEST_F(MatrixFixture, NewProblemUnticksEveryOptionAndDisablesTheirTabs)
{
    w->Ionstr_Chk->setChecked(true);
    w->Temperature_chk->setChecked(true);
    w->TempDep_Chk->setChecked(true);
    makeSurfaceRows({3});
    w->Donnan_Chk->setEnabled(true);
    w->Donnan_Chk->setChecked(true);
    w->Optim_chk->setChecked(true);
    w->IonModOption[6]->setChecked(true);
    w->IonModOption_Click(6);
    // Tab 3 is enabled and selected first, so finding tab 0 current afterwards proves that the
    // defaults moved the selection.
    w->InputTab->setTabEnabled(3, true);
    w->selectTab(3);
    NoSolids = 4;
    NoSpecies = 12;

    w->Default_Input_Data();
    for (QCheckBox* box : {w->Ionstr_Chk, w->Donnan_Chk, w->Temperature_chk, w->TempDep_Chk, w->Optim_chk})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(w->Temperature_chk->isEnabled());
    EXPECT_FALSE(w->Donnan_Chk->isEnabled());
    EXPECT_EQ(w->currentTab(), 0);
    for (int t = 2; t <= 5; ++t)
        EXPECT_FALSE(w->InputTab->isTabEnabled(t)) << t;
    EXPECT_EQ(NoSolids, 0);
    EXPECT_EQ(NoSpecies, 0);
    EXPECT_EQ(NoSurf, 0);
    EXPECT_EQ(UseIonStr, 0);
    EXPECT_EQ(UseDonnan, 0);
    EXPECT_EQ(GridUpdating, 0);
    EXPECT_TRUE(w->IonModOption[5]->isChecked());
    EXPECT_EQ(w->Chem_Ion_Grid->cols(), 1);
    EXPECT_EQ(w->widthTwips(w->Chem_PQR_Grid), 2790);
    EXPECT_FALSE(w->isVisible()); // the caller shows it
}

TEST_F(MatrixFixture, NoMatrixCommandEndsTheProgramOnOddContent)
{
    // Texts where numbers belong, marks everywhere, unknown phases, counts that disagree.
    for (int r = 2; r <= 301; ++r) {
        const QString n = QString::number(r);
        species(r, QStringLiteral("S") + n, r % 7 == 0 ? QStringLiteral("abc") : n,
                {r % 5 == 0 ? QStringLiteral("x") : n, QStringLiteral("1e40"), QString()});
        // The test for 11 comes first: row 143, a multiple of both 11 and 13, gets C and not the
        // question mark.
        w->Chem_MX_Grid->setTextMatrix(r, 3, r % 11 == 0 ? QStringLiteral("C") : (r % 13 == 0 ? QStringLiteral("?") : QString()));
        const char* phases[] = {"Soluble", "Solid", "Surf.Comp.", "Surface", "Donnan", "Plasma", ""};
        // The remainder picks the phase: row 8 is Solid, row 12 the unknown Plasma, row 13 has an
        // empty phase.
        w->Chem_Properties_Grid->setTextMatrix(r, 0, QString::fromLatin1(phases[r % 7]));
        w->Chem_Ion_Grid->setTextMatrix(r, 0, r % 3 ? QStringLiteral("-") : n);
    }
    // Set after the cells, and at odds with them: 27 rows carry C and 42 carry Solid.
    NoComp = 7;
    NoSolids = 200;
    NoSurf = 5;
    ShowQ1Q2 = TrueFlag;
    ShowIon = TrueFlag;
    w->Visible_Grids();

    w->UppdChargeZ();
    toggle(20);
    toggle(22);
    pickPhase(30, QStringLiteral("Solid"));
    pickPhase(22, QStringLiteral("Surf.Comp."));
    pickUsage(30, QStringLiteral("Not Use"));
    // First, middle and last matrix row, so the shifts run at both ends.
    for (int r : {2, 150, 301}) {
        MxRowClicked = int16_t(r);
        w->PopMenu_Insert_Row_Click();
        w->PopMenu_Clear_Row_Click();
        w->PopMenu_Delete_Row_Click();
    }
    // The second sort starts from a matrix the first has already rearranged.
    SortChemMx();
    SortChemMx();
    w->Chem_Properties_Grid_Scroll();
    // The fixture's tear-down checks that no standard error box was shown.
    for (int r = 2; r <= 301; ++r)
        ASSERT_EQ(w->Chem_MX_Grid->textMatrix(r, 0), QString::number(r - 1) + QLatin1Char(' '));
}
