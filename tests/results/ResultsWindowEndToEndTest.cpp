// A problem typed into the input window, calculated as "C&alculate Equilibrium
// Composition" does, and read from the results grid; the numbers are checked against
// chemistry worked out by hand.
#include "../calc/InputChecksTestFixture.h"
#include "DefineColumn.h"

#include "calc/CalculationRun.h"
#include "platform/Values.h"
#include "results/UserCalcRes.h"

#include <QComboBox>
#include <QRadioButton>
#include <cmath>

namespace {

class ResultsWindowEndToEnd : public InputProblemFixture {
protected:
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        // The grids are filled directly, not through their editors: the editor that opened
        // on the first name cell is moved to an empty row first, or the run's commit of
        // pending edits would write its empty text back over the name typed there.
        w->Chem_MX_Grid->moveTo(30, 1);
    }

    void TearDown() override
    {
        calculationSteps() = CalculationSteps();
        unload<UserCalcRes>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InputProblemFixture::TearDown();
        clearColDef();
    }

    void define(int column, int species, int option, int choice = -1)
    {
        defineColumn(win<UserCalcRes>(), column, species, option, choice);
    }

    static double number(const QString& text)
    {
        const auto v = platform::parseNumber(text);
        return v ? *v : std::nan("");
    }
};

} // namespace

TEST_F(ResultsWindowEndToEnd, TypedWeakAcidGivesItsPH)
{
    // 100 mM acetic acid: H+ and Ac- at 100 mM each, OH- and HAc (log B 4.76).
    enterMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "Use", "1"},
                    {"Ac-", "0", {"0", "1"}, "Soluble", "Use", "-1"},
                    {"OH-", "-14", {"-1", "0"}, "Soluble", "Use", "-1"},
                    {"HAc", "4.76", {"1", "1"}, "Soluble", "Use", "0"}});
    fillComponentInput();
    concCell(1, 1, QStringLiteral("100"));
    concCell(1, 2, QStringLiteral("100"));
    box("NoPoints")->setText(QStringLiteral("1"));
    setDiagram(QString());

    RunCalculation();
    ASSERT_TRUE(endedWith.isEmpty()) << endedWith.toStdString();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(isLoaded<UserCalcRes>());
    ASSERT_EQ(CalcResValid, TrueFlag);
    define(1, 1, 2);    // - log [H+]
    define(2, 4, 0);    // [HAc] (mM)
    define(3, 4, 9, 2); // share of acetate bound as HAc

    RunCalculation();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    // h^2 + Ka h - Ka C = 0.
    const double ka = std::pow(10.0, -4.76), c = 0.1;
    const double h = (-ka + std::sqrt(ka * ka + 4 * ka * c)) / 2;
    UserCalcRes& r = win<UserCalcRes>();
    EXPECT_EQ(r.UserGridRes->textMatrix(1, 1), "H+");
    EXPECT_EQ(r.UserGridRes->textMatrix(2, 1), "- log ([x]/M)");
    EXPECT_NEAR(number(r.UserGridRes->textMatrix(3, 1)), -std::log10(h), 0.0015);
    EXPECT_NEAR(number(r.UserGridRes->textMatrix(3, 2)), (c - h) * 1000, 0.002);
    EXPECT_NEAR(number(r.UserGridRes->textMatrix(3, 3)), h / (h + ka), 0.0015);
    EXPECT_EQ(r.UserGridRes->textMatrix(3, 0), "1 ");
}
