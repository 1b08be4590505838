// The fit's inputs as the optimisation run reads them from the input window and CalcRes.
#include "../calc/InputChecksTestFixture.h"
#include "optimisation/FitInputs.h"

#include <cmath>

namespace {

class FitInputsTest : public InputProblemFixture {
protected:
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        enterCopperChloride();
        NoSurf = 0;
        NoOfPoints = 3;
        for (int c = 1; c <= MaxOptCols; ++c) {
            OptColSettings(c, OptUse) = 1;
            OptColSettings(c, OptSel) = SelEmpty;
            OptColSettings(c, OptWeight) = 1;
            for (int f = OptSpecFirst; f <= OptSpecLast; ++f)
                OptColSettings(c, f) = 0;
        }
    }
    void usage(int matrixRow, const char* text)
    {
        w->Chem_Properties_Grid->setTextMatrix(matrixRow + 1, 1, QString::fromLatin1(text));
    }
};

TEST_F(FitInputsTest, MarkedRowsAndSurfacesGiveTheParameterVector)
{
    usage(5, "Optimise logB");
    usage(7, "Optimise logB");
    NoSurf = 1;
    setSurfaceModel(1, SurfModel::TLM);
    w->Opt_surf_combo[0]->setEditText(QStringLiteral("C1"));
    w->ElekMSFlex->setTextMatrix(0, 1, QStringLiteral("1.2"));
    w->ElekMSFlex->setTextMatrix(1, 1, QStringLiteral("0.2"));
    OptVariables v;
    ASSERT_TRUE(OptimVariablesFromInput(v));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(v.NoOptVar(), 3);
    EXPECT_EQ(v.OptLogBRow[1], 6);
    EXPECT_EQ(v.OptLogBRow[2], 8);
    EXPECT_EQ(v.OptCapSurf[1][1], 0);
    EXPECT_EQ(v.OptCapSurf[1][2], 2);
}

TEST_F(FitInputsTest, RefusalShowsItsMessageAndTheInputWindow)
{
    w->hide(); // the Calculate command hides it
    OptVariables v;
    EXPECT_FALSE(OptimVariablesFromInput(v));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("No Optimisation variable chosen!")});
    EXPECT_TRUE(w->isVisible());

    // A row past the problem's last matrix row is never read.
    w->Chem_Properties_Grid->setTextMatrix(NoSpecies + NoSolids + 2, 1, QStringLiteral("Optimise logB"));
    EXPECT_FALSE(OptimVariablesFromInput(v));
}

// C1 of a two-capacitance surface beside a negative C2: no trial C1 could keep the entered
// total with a C2 above 0, so the run is refused before it starts, with its cause.
TEST_F(FitInputsTest, AFittedC1BesideANegativeCapacitanceIsRefused)
{
    NoSurf = 1;
    setSurfaceModel(1, SurfModel::TLM);
    w->Opt_surf_combo[0]->setEditText(QStringLiteral("C1"));
    w->ElekMSFlex->setTextMatrix(0, 1, QStringLiteral("1.2"));
    w->ElekMSFlex->setTextMatrix(1, 1, QStringLiteral("-0.2"));
    w->hide(); // the Calculate command hides it
    OptVariables v;
    EXPECT_FALSE(OptimVariablesFromInput(v));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("C1 of surface 1 cannot be fitted: its entered C2 is below 0. "
                                                         "Enter capacitances above 0 for this surface.")});
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FitInputsTest, ComparisonInputsFromTheTabAndTheMatrix)
{
    // Column 2: [x] of CuCl+ (row 7), weight text that is no number; column 3: Ts of Cl-.
    OptColSettings(2, OptSel) = SelConc;
    OptColSettings(2, OptWeight) = QStringLiteral("heavy");
    OptColSettings(2, OptSpecFirst) = 7;
    OptColSettings(3, OptSel) = SelTotSolution;
    OptColSettings(3, OptWeight) = QStringLiteral("2");
    OptColSettings(3, OptSpecFirst) = 3;
    OptColSettings(4, OptUse) = 0;
    w->OptDataMSFlex->setTextMatrix(1, 2, QStringLiteral("0.25"));
    w->OptDataMSFlex->setTextMatrix(2, 2, QStringLiteral("NaN"));
    w->OptDataMSFlex->setTextMatrix(3, 2, QStringLiteral("1,5"));
    if (w->MSFlexConcShow->rows() < 5)
        w->MSFlexConcShow->setRows(5);
    w->MSFlexConcShow->setTextMatrix(3, 0, QStringLiteral("Exclude")); // point 2
    w->Chem_Properties_Grid->setTextMatrix(11, 0, QStringLiteral("Gas")); // HCl

    const SSRProblem pr = ssrProblemFromInput();
    EXPECT_EQ(NoOptCols(pr), 2);
    EXPECT_EQ(pr.columns[1].weight, 1.0);
    EXPECT_EQ(pr.columns[2].weight, 2.0);
    EXPECT_EQ(pr.columns[3].use, 0);
    EXPECT_EQ(pr.measured[1][0], 0.25);
    EXPECT_TRUE(std::isnan(pr.measured[1][1]) && std::isnan(pr.measured[1][2]));
    EXPECT_EQ(pr.excluded, (std::vector<bool>{false, true, false}));
    // CuCl2 (row 8) holds Cl- twice; HCl (row 10) is a gas now.
    EXPECT_EQ(pr.pqr[std::size_t(8 - 1) * 3 + 2], 2.0);
    EXPECT_FALSE(pr.soluble[9]);
    EXPECT_TRUE(pr.soluble[7]);
}

TEST_F(FitInputsTest, CalcResMarkersAndNumbers)
{
    CalcRes.resize(1, 4, 1, 3);
    CalcRes(1, 1) = 0.5;
    CalcRes(2, 1) = QStringLiteral("NaN");
    CalcRes(3, 2) = QStringLiteral("Err.2");
    CalcRes(4, 3) = QStringLiteral("Err.3");
    CalcRes(1, 2) = QStringLiteral("1E-3");
    CalcTable t;
    calcTableFromCalcRes(t);
    ASSERT_EQ(t.rows(), 4);
    ASSERT_EQ(t.points(), 3);
    EXPECT_EQ(t.value(1, 1), 0.5);
    EXPECT_EQ(t.mark(2, 1), CalcMark::NaN);
    EXPECT_EQ(t.mark(3, 2), CalcMark::Err2);
    EXPECT_EQ(t.mark(4, 3), CalcMark::Err3);
    EXPECT_EQ(t.mark(1, 2), CalcMark::None);
    EXPECT_EQ(t.value(1, 2), 1E-3);
    EXPECT_EQ(t.value(2, 2), 0.0); // empty
}

} // namespace
