// The calculation run around the results window: the order of its steps, what a failed
// check leaves, how the point counts of the two input checks combine.
#include "ResultsWindowTestFixture.h"

#include "calc/CalculationRun.h"
#include "calc/InputChecks.h"
#include "charts/ChartsServices.h"
#include "optimisation/OptimisationServices.h"

#include <QCheckBox>

namespace {

// Runs the calculation behind the Calc_Eq item with the matrix, check and build steps replaced by
// lambdas. The tests set what the component and surface checks return through the fields, then
// read from the other fields which steps were reached.
class CalculationRunTest : public ResultsWindowTest {
protected:
    void SetUp() override
    {
        ResultsWindowTest::SetUp();
        setMatrix({"H+", "OH-"}, 1);
        CalculationSteps& steps = calculationSteps();
        steps.insertComponentNames = [this] { ++namesWritten; };
        // The matrix here carries no charges; the run's order is what is under test.
        steps.testChemMx = [] { return int16_t(0); };
        steps.sortChemicalMatrix = [] {};
        // The lambda reads the field when the run calls it, so a test can change the count between
        // two runs without installing the step again.
        steps.testComponents = [this] { return componentPoints; };
        steps.testSurfaces = [this] { return surfacePoints; };
        steps.testIonMod = [this] {
            ionModChecked = true;
            return int16_t(0);
        };
        // An empty problem for the solver: no points, no requests.
        steps.buildSolverInput = [this](int16_t points) {
            // Recorded on each call, so the vector shows both whether the build was reached and
            // which point count it was given.
            built.push_back(points);
            EQZ_Output(1, 1) = 0;
            EQZ_Points(1, 1) = 0;
            EQZ_Points(1, 2) = 0;
            NoOfPoints = 0;
        };
        // Triggering a disabled action does nothing, so without this the run would not start.
        main->item(QStringLiteral("Calc_Eq"))->setEnabled(true);
    }

    void TearDown() override
    {
        // The installed lambdas capture this fixture, while the steps object outlives it. Putting
        // the defaults back keeps a later test from calling into a destroyed fixture.
        calculationSteps() = CalculationSteps();
        ResultsWindowTest::TearDown();
    }

    void calculate()
    {
        main->item(QStringLiteral("Calc_Eq"))->trigger();
        // Delivers pending deleteLater requests now, so that a window closed that way is gone
        // before a test asks whether it is loaded.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the component check returns: a negative value stops the run, 0 leaves the point count
    // to the surface check, and a positive value is a point count.
    int16_t componentPoints = 0;
    int16_t surfacePoints = 0;
    bool ionModChecked = false;
    int namesWritten = 0;
    std::vector<int16_t> built;
};

} // namespace

TEST_F(CalculationRunTest, ACalculationShowsTheResultsAndReturnsToItsTab)
{
    input->show();
    input->selectTab(2);
    // Loads the chart first, as its absence after the run would otherwise prove nothing.
    win<ResultChart>();

    calculate();

    ASSERT_TRUE(isLoaded<UserCalcRes>());
    EXPECT_TRUE(win<UserCalcRes>().isVisible());
    EXPECT_FALSE(input->isVisible());
    EXPECT_EQ(input->currentTab(), 2);
    EXPECT_EQ(ReturnTab, 2);
    EXPECT_FALSE(isLoaded<ResultChart>()) << "a calculation closes the chart";
    EXPECT_TRUE(enabled("Main_Win_ChemMx"));
    EXPECT_TRUE(enabled("Main_CalcResWin"));
    EXPECT_EQ(CalcResValid, TrueFlag);
    // One build, with 0 points, because both checks return their default of 0.
    EXPECT_EQ(built, std::vector<int16_t>{0});
    EXPECT_EQ(namesWritten, 0) << "component names are written back only on the matrix tab";
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(CalculationRunTest, FromTheMatrixTabTheComponentNamesAreWrittenAgain)
{
    input->selectTab(0);
    calculate();
    EXPECT_EQ(namesWritten, 1);
    EXPECT_EQ(input->currentTab(), 0);
}

// The input window shown again on the page the user left, not on the matrix tab the run went
// through before its checks.
TEST_F(CalculationRunTest, AFailedCheckShowsTheInputWindowOnThePageLeft)
{
    calculationSteps().testChemMx = [] { return int16_t(-1); };
    input->show();
    input->selectTab(1);

    calculate();

    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->currentTab(), 1);
    EXPECT_TRUE(built.empty()) << "nothing is built";
    EXPECT_FALSE(isLoaded<UserCalcRes>()) << "the results window is not loaded before valid results";
    EXPECT_FALSE(enabled("Main_Win_ChemMx"));
    EXPECT_FALSE(enabled("Main_CalcResWin"));
}

// Two counts that are both above 0 must be equal, or the message appears and nothing is built. If
// one is 0 the other is used: 0 and 12 build with 12.
TEST_F(CalculationRunTest, PointCountsOfTheComponentAndSurfaceInputsMustAgree)
{
    struct Case {
        int16_t components, surfaces, noSurf;
        std::vector<int16_t> built;
        bool message;
    };
    const Case cases[] = {
        {10, 12, 1, {}, true},
        {0, 12, 1, {12}, false},
        {10, 0, 1, {10}, false},
        {12, 12, 1, {12}, false},
        {10, 12, 0, {10}, false}, // without surfaces their input is not checked
        {-1, 12, 1, {}, false},   // a failed component check stops before the surfaces
        {0, -1, 1, {}, false},
    };
    for (const Case& c : cases) {
        componentPoints = c.components;
        surfacePoints = c.surfaces;
        NoSurf = c.noSurf;
        // The cases share one fixture, so the records of the case before are dropped first.
        built.clear();
        messages.texts.clear();
        calculate();
        EXPECT_EQ(built, c.built) << c.components << " / " << c.surfaces;
        EXPECT_EQ(messages.texts.contains(QStringLiteral("Felaktigt antal punkter")), c.message)
            << c.components << " / " << c.surfaces;
    }
}

TEST_F(CalculationRunTest, TheIonicMediumIsCheckedOnlyWithIonicStrengthOn)
{
    // Still sets the flag, but now fails, so the second run shows that the check was reached and
    // that it stopped the build.
    calculationSteps().testIonMod = [this] {
        ionModChecked = true;
        return int16_t(-1);
    };
    input->Ionstr_Chk->setChecked(false);
    calculate();
    EXPECT_FALSE(ionModChecked);
    EXPECT_EQ(built.size(), 1u);

    input->Ionstr_Chk->setChecked(true);
    calculate();
    EXPECT_TRUE(ionModChecked);
    // The count is still the 1 from the first run; a second build would have made it 2.
    EXPECT_EQ(built.size(), 1u) << "its failure stops the run";
}

TEST_F(CalculationRunTest, WithOptimisationTickedTheFittingTakesOverAndItsPrintItemStaysOn)
{
    input->Optim_chk->setChecked(true);
    calculate();
    EXPECT_TRUE(enabled("PrintOptRes"));
    EXPECT_TRUE(isLoaded<OptResult>());
    EXPECT_FALSE(isLoaded<UserCalcRes>()) << "the ordinary calculation did not run";
    EXPECT_TRUE(enabled("Main_CalcResWin"));

    // The second run is an ordinary one in the same session, which shows that the print item
    // enabled by the fitting survives it.
    input->Optim_chk->setChecked(false);
    calculate();
    EXPECT_TRUE(enabled("PrintOptRes"));
    EXPECT_TRUE(isLoaded<UserCalcRes>());
}
