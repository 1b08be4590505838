// F9 through the solver into the results grid. The solver input is written by hand here
// (the step that builds it from the input window is replaced), so that the run, the
// solver call, the unpacking and the columns are checked against chemistry worked out
// by hand.
#include "ResultsWindowSolverInput.h"
#include "ResultsWindowTestFixture.h"

#include "calc/InputChecks.h"
#include "platform/Values.h"

#include <cmath>

namespace {

double number(const QString& text)
{
    const auto v = platform::parseNumber(text);
    return v ? *v : std::nan("");
}

class SolverRunTest : public ResultsWindowTest {
protected:
    void SetUp() override
    {
        ResultsWindowTest::SetUp();
        // The matrix here holds names and coefficients only: the checks and the sort pass
        // it as it is, and the solver input is written by hand.
        CalculationSteps& steps = calculationSteps();
        steps.sortChemicalMatrix = [] {};
        for (auto* check : {&steps.testChemMx, &steps.testIonMod, &steps.testDonnan, &steps.testTemp,
                            &steps.testComponents, &steps.testSurfaces})
            *check = [] { return int16_t(0); };
    }

    void TearDown() override
    {
        calculationSteps() = CalculationSteps();
        ResultsWindowTest::TearDown();
    }

    // The coefficient grid as the problem has it (the fraction columns read it).
    void typeCoefficients(const HandProblem& pr)
    {
        for (size_t s = 0; s < pr.rows.size(); ++s)
            for (size_t j = 0; j < pr.kinds.size(); ++j)
                input->Chem_PQR_Grid->setTextMatrix(int(s) + 2, int(j),
                                                    platform::formatGeneral(pr.rows[s].coefficients[j]));
    }

    void calculateWith(const HandProblem& pr)
    {
        typeCoefficients(pr);
        calculationSteps().buildSolverInput = [pr](int16_t) { writeSolverInput(pr); };
        main->item(QStringLiteral("Calc_Eq"))->setEnabled(true);
        main->item(QStringLiteral("Calc_Eq"))->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void define(int column, int species, int option, int choice = -1)
    {
        UserCalcRes& w = win<UserCalcRes>();
        w.goToColumn(column);
        pickSpecies(w, species);
        w.deselectOptions();
        w.selectOption(option);
        if (choice >= 0)
            w.ComboFi->setCurrentIndex(choice);
    }
};

const double Ka = std::pow(10.0, -4.76);

// Acetic acid: components H+ and Ac-, species OH- and HAc.
HandProblem aceticAcid(double total)
{
    HandProblem pr;
    pr.kinds = {2, 2};
    pr.totals = {total, total};
    pr.rows = {{0, {1, 0}}, {0, {0, 1}}, {-14, {-1, 0}}, {4.76, {1, 1}}};
    return pr;
}

} // namespace

TEST_F(SolverRunTest, AWeakAcidShowsItsPHAndSpeciationAfterEachCalculation)
{
    setMatrix({"H+", "Ac-", "OH-", "HAc"}, 2);
    calculateWith(aceticAcid(0.1));
    ASSERT_TRUE(endedTag.isEmpty()) << endedTag.toStdString();
    ASSERT_TRUE(isLoaded<UserCalcRes>());
    ASSERT_EQ(CalcResValid, TrueFlag);

    define(1, 1, 2);     // - log [H+]
    define(2, 4, 0);     // [HAc] in mM
    define(3, 4, 9, 2);  // fraction of acetate as HAc

    // Next calculation of the same matrix: 0.01 M, the columns are applied again.
    for (double c : {0.1, 0.01}) {
        calculateWith(aceticAcid(c));
        UserCalcRes& w = win<UserCalcRes>();
        // h^2 + Ka h - Ka C = 0 (water's share is below 1E-9 of h).
        const double h = (-Ka + std::sqrt(Ka * Ka + 4 * Ka * c)) / 2;
        EXPECT_NEAR(number(cell(w, 3, 1)), -std::log10(h), 0.0015) << c;
        EXPECT_NEAR(number(cell(w, 3, 2)), (c - h) * 1000, 0.0015 + 1e-6 * c * 1000) << c;
        EXPECT_NEAR(number(cell(w, 3, 3)), h / (h + Ka), 0.0015) << c;
        EXPECT_EQ(cell(w, 2, 1), "- log ([x]/M)");
        EXPECT_EQ(cell(w, 1, 3), "HAc");
        EXPECT_EQ(cell(w, 2, 3), "Fi (aq) (Ac-)");
        EXPECT_EQ(cell(w, 4, 1), "") << "one point only";
    }
    EXPECT_NEAR(number(cell(win<UserCalcRes>(), 3, 1)), 3.39, 0.01) << "pH of 0.01 M acetic acid";
}

TEST_F(SolverRunTest, ATitrationShowsTheAddedVolumeAndHalfNeutralisationAtPKa)
{
    // 50 ml of 0.1 M acetic acid titrated with 0.1 M NaOH in 5 ml steps: H+, Ac-, Na+
    // with OH-, HAc; Na+ from the burette (kind 5). OH- added counts as -H+.
    setMatrix({"H+", "Ac-", "Na+", "OH-", "HAc"}, 3);
    HandProblem pr;
    // Every total is diluted by the burette: Tc = (V0 * start + V * burette) / (V0 + V).
    pr.kinds = {5, 5, 5};
    pr.totals = {0.1, 0.1, 0};
    pr.burette = {-0.1, 0, 0.1};
    pr.rows = {{0, {1, 0, 0}}, {0, {0, 1, 0}}, {0, {0, 0, 1}}, {-14, {-1, 0, 0}}, {4.76, {1, 1, 0}}};
    pr.v0 = 0.05;
    pr.vt = 0.005;
    pr.points = 11;
    VolAdditions = TrueFlag;
    calculateWith(pr);
    ASSERT_TRUE(isLoaded<UserCalcRes>());
    define(1, 0, 11);  // Vt (cm3)
    define(2, 1, 2);   // pH
    calculateWith(pr);

    UserCalcRes& w = win<UserCalcRes>();
    EXPECT_EQ(cell(w, 2, 1), "Vt (cm3)");
    EXPECT_EQ(cell(w, 3, 1), "0.00");
    EXPECT_EQ(cell(w, 4, 1), "5.00");
    EXPECT_EQ(cell(w, 13, 1), "50.00");
    // Half neutralised at 25 ml: Na = Ac/2, so h = Ka (Ac - Na - h) / (Na + h) ~ Ka.
    const double v = 0.025, ac = 0.05 * 0.1 / (0.05 + v), na = v * 0.1 / (0.05 + v);
    double h = Ka;
    for (int i = 0; i < 50; ++i)
        h = Ka * (ac - na - h) / (na + h);
    EXPECT_NEAR(number(cell(w, 8, 2)), -std::log10(h), 0.0015);
    // At equivalence (50 ml) acetate hydrolyses: [OH-]^2 = Kw/Ka * 0.05 M.
    const double oh = std::sqrt(1e-14 / Ka * 0.05);
    EXPECT_NEAR(number(cell(w, 13, 2)), 14 + std::log10(oh), 0.01);
}

TEST_F(SolverRunTest, ASolidTakesTheComponentOutOfTheFluid)
{
    // 0.01 M Ag+ with 0.02 M Cl-: AgCl(s) (log K 9.75 for Ag+ + Cl-) holds nearly all the
    // silver; [Ag+] = Ksp / [Cl-] with [Cl-] = 0.01 M less the tiny free silver.
    setMatrix({"Ag+", "Cl-", "AgCl(s)"}, 2, 1);
    HandProblem pr;
    pr.kinds = {2, 2};
    pr.totals = {0.01, 0.02};
    pr.rows = {{0, {1, 0}}, {0, {0, 1}}, {9.75, {1, 1}}};
    pr.solids = 1;
    calculateWith(pr);
    ASSERT_TRUE(isLoaded<UserCalcRes>());
    define(1, 3, 0); // [AgCl(s)]
    define(2, 1, 0); // [Ag+]
    define(3, 1, 5); // Tf of Ag+
    define(4, 1, 7); // Tc of Ag+
    calculateWith(pr);

    const double ksp = std::pow(10.0, -9.75);
    // (0.01 - x)(0.02 - x) = Ksp for the solid amount x.
    const double x = (0.03 - std::sqrt(0.03 * 0.03 - 4 * (0.0002 - ksp))) / 2;
    const double ag = 0.01 - x;
    UserCalcRes& w = win<UserCalcRes>();
    EXPECT_NEAR(number(cell(w, 3, 1)), x * 1000, 0.0015);
    EXPECT_NEAR(number(cell(w, 3, 2)) / (ag * 1000), 1.0, 1e-3) << cell(w, 3, 2).toStdString();
    EXPECT_TRUE(cell(w, 3, 2).contains(QStringLiteral("E-05"))) << "below 0.01 mM in the exponent pattern";
    EXPECT_NEAR(number(cell(w, 3, 3)) / (ag * 1000), 1.0, 1e-3) << "the fluid holds only the free silver";
    EXPECT_EQ(cell(w, 3, 4), "10.000") << "all the silver";
}
