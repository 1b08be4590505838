// Fits through the windows: a titration typed into the input window, measured log [H+]
// worked out independently from the proton balance, "&Optimisation" ticked and F9 pressed.
// Nothing of the run is replaced: the checks, the build, the solver, the minimiser, the
// results window and the optimisation results window all take part.
#include "OptimisationRunFixture.h"

#include "calc/OptimisationRun.h"
#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "optimisation/FitReport.h"
#include "optimisation/LMFit.h"
#include "optimisation/OptimisationServices.h"
#include "platform/Chart.h"
#include "platform/Printer.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>

#include <map>


TEST_F(OptimisationRunTest, ExactTitrationGivesBackThePKa)
{
    typeFit(QStringLiteral("5.06"), 0.0); // 0.3 above the truth
    pressF9();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(isLoaded<OptResult>());
    EXPECT_NEAR(fittedLogK(), TruePKa, 1e-4);
    EXPECT_EQ(model(2, 1), QStringLiteral("log B: HAc"));
    EXPECT_EQ(model(2, 2), QStringLiteral("5.06"));
    EXPECT_EQ(model(2, 3), QStringLiteral("4.760"));
    EXPECT_EQ(model(2, 5), QStringLiteral("Move"));
    const int code = int(number(model(0, 1).mid(QStringLiteral("Optimisation info. code: ").size())));
    EXPECT_TRUE(model(0, 1).startsWith(QStringLiteral("Optimisation info. code: ")));
    EXPECT_GE(code, 1);
    EXPECT_LE(code, 4);
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("5.06")) << "the grids keep the start values";
}

// Scattered data: code 3 in green, the constant within two deviations of the truth, the
// deviation and the goodness of fit as a hand computation gives them, the residuals per
// point, their chart, and the results window showing the fitted model under the fit.
TEST_F(OptimisationRunTest, ScatteredTitrationEndsWithCode3AndStatisticsThatAgreeWithAHandComputation)
{
    const double size = 0.004;
    // At the preferences' default EpsG of 0.001 the gradient test ends this fit first (code
    // 4); a stricter EpsG lets the sum-of-squares and step tests end it together.
    LMOpt(3) = 1e-6;
    typeFit(QStringLiteral("4.46"), size);
    win<ResultChart>();
    pressF9();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    EXPECT_EQ(model(0, 1), QStringLiteral("Optimisation info. code: 3"));
    EXPECT_EQ(result().OptModelMSFlex->cellBackColor(0, 1), QColor(0, 128, 0));
    EXPECT_EQ(result().OptModelMSFlex->row(), 0);
    EXPECT_EQ(result().OptModelMSFlex->col(), 1);

    const double pKa = fittedLogK();
    const Hand hand = byHand(pKa, size);
    const double sd = number(model(2, 4));
    EXPECT_LT(std::abs(pKa - TruePKa), 2 * sd);
    EXPECT_NEAR(pKa, TruePKa, 0.01);
    EXPECT_NEAR(sd, hand.sd, 0.1 * hand.sd);
    EXPECT_NEAR(number(model(2, 3)), pKa, 0.0005);

    // SSR total and the column's figures: weight 1, so weighted and plain agree.
    EXPECT_NEAR(number(model(0, 3)), hand.ssr, 0.001 * hand.ssr);
    EXPECT_EQ(residual(1, 1), model(0, 3));
    EXPECT_EQ(residual(3, 1), model(0, 3));
    EXPECT_EQ(residual(2, 1), QStringLiteral("100.0"));
    EXPECT_EQ(residual(4, 1), QStringLiteral("log ([x]/M) H+"));
    const double q = GammaQ((Points - 1) / 2.0, hand.ssr / 2);
    EXPECT_NEAR(number(model(0, 5)), q, 2e-5) << model(0, 5).toStdString();

    // DX per point: calculated minus measured at the fitted constant.
    ASSERT_EQ(result().OptResultMSFlex->rows(), Points + 5);
    for (int p = 1; p <= Points; ++p) {
        const double dx = std::log10(hydrogen((p - 1) * Vt, pKa)) - number(measured(p, size));
        EXPECT_NEAR(number(residual(p + 4, 1)), dx, 6e-4) << p;
        EXPECT_EQ(residual(p + 4, 0), QString::number(p) + QLatin1Char(' '));
    }
    EXPECT_EQ(residual(5, 2), QString()) << "an Empty column stays empty";

    // The chart: 15 series over the points, column 1's bars the DX values.
    const platform::ChartGroup& g = result().DXChart->group(1);
    EXPECT_EQ(g.seriesCount(), 15);
    EXPECT_EQ(g.pointCount(1), Points);
    EXPECT_NEAR(g.y(1, 3), number(residual(7, 1)), 6e-4);
    EXPECT_EQ(g.y(2, 3), 0.0);
    EXPECT_EQ(result().DXChart->xAxis().max(), Points + 1);
    EXPECT_EQ(result().DXPlotCombo->currentIndex(), 0);

    // The windows: chart closed, results shown at the fitted values, the fit on top.
    EXPECT_FALSE(isLoaded<ResultChart>());
    ASSERT_TRUE(isLoaded<UserCalcRes>());
    EXPECT_TRUE(win<UserCalcRes>().isVisible());
    EXPECT_TRUE(result().isVisible());
    EXPECT_EQ(windows::mdiArea()->activeSubWindow(), result().frame());
    // CalcRes row 1 + 2 NoComp + 1 is [H+] (row 8 for three components).
    EXPECT_NEAR(std::log10(CalcRes(8, 5).number()), std::log10(hydrogen(4 * Vt, pKa)), 1e-6);
    EXPECT_EQ(CalcResValid, TrueFlag);
    EXPECT_EQ(input->currentTab(), 5) << "the input window returns to its tab";

    // The preferences' test values, loaded hidden.
    auto* deltaF = main->findChild<QLabel*>(QStringLiteral("DeltaF"));
    ASSERT_NE(deltaF, nullptr);
    EXPECT_TRUE(platform::parseNumber(deltaF->text()).has_value()) << deltaF->text().toStdString();
}

TEST_F(OptimisationRunTest, MoveWritesTheFittedValueAndThePlainCalculationReproducesTheFit)
{
    typeFit(QStringLiteral("4.46"), 0.004);
    pressF9();
    const QString fitted = model(2, 3);
    const QString dx5 = residual(9, 1);
    result().OptModelMSFlex->moveTo(2, 5);
    result().OptModelMSFlex_Click();
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 2), fitted);
    EXPECT_EQ(model(2, 5), QString());
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->currentTab(), 0);

    // A second click finds no "Move" and does nothing.
    input->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("9"));
    result().OptModelMSFlex_Click();
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("9"));
    input->Chem_MX_Grid->setTextMatrix(6, 2, fitted);

    // The plain F9 at the moved value gives the fitted curve.
    input->Optim_chk->setChecked(false);
    pressF9();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const double logK = number(fitted);
    EXPECT_DOUBLE_EQ(EQZ_Species(1, 5), logK);
    EXPECT_NEAR(std::log10(CalcRes(8, 5).number()), std::log10(hydrogen(4 * Vt, logK)), 1e-6);
    EXPECT_FALSE(dx5.isEmpty());
}

TEST_F(OptimisationRunTest, MoveIntoARowThatNoLongerHoldsTheSpeciesWritesNothing)
{
    typeFit(QStringLiteral("4.46"), 0.004);
    pressF9();
    input->Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral("HA"));
    result().OptModelMSFlex->moveTo(2, 5);
    result().OptModelMSFlex_Click();
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("4.46"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("HAc"))) << messages.texts[0].toStdString();
    EXPECT_EQ(model(2, 5), QStringLiteral("Move")) << "the value can still be moved once the row is back";
}

// Refusals before the minimiser: their message, and nothing of a fit shown.
TEST_F(OptimisationRunTest, RefusedRunsShowTheirMessageAndChangeNothing)
{
    const QString noColumn = QStringLiteral("No data column takes part in the fit. On the optimisation tab, choose what a "
                                            "data column measures and tick its Use.");
    const QString zeroWeights = QStringLiteral("Every data column that takes part in the fit has the weight 0, so no "
                                               "measurement counts. Give a data column a weight above 0 on the "
                                               "optimisation tab.");
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
    };
    const Case cases[] = {
        {"nothing chosen",
         [this] { input->Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Use")); },
         QStringLiteral("No Optimisation variable chosen!")},
        {"negative weight",
         [] { OptColSettings(1, OptWeight) = QStringLiteral("-1"); },
         QStringLiteral("The weight of data column 1 is below 0. A weight must be 0 or more.")},
        // Nothing measured can count: refused before the fit, not run into a code of -1 and
        // deviations of 0.
        {"the only data column set to Empty", [this] { input->OptOptionB[5]->click(); }, noColumn},
        {"the only data column's Use unticked", [this] { input->OptUse_Check->click(); }, noColumn},
        {"weight 0", [this] { input->OptWeight_txt->setText(QStringLiteral("0")); }, zeroWeights},
        // Too small for a double: 0 on the tab, so 0 in the fit as well.
        {"weight 1E-400", [this] { input->OptWeight_txt->setText(QStringLiteral("1E-400")); }, zeroWeights},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeFit(QStringLiteral("4.46"), 0.004);
        if (!input->OptUse_Check->isChecked())
            input->OptUse_Check->click(); // an earlier case unticked it
        c.setUp();
        messages.texts.clear();
        pressF9();
        EXPECT_EQ(messages.texts.join(" | ").toStdString(), c.message.toStdString());
        EXPECT_FALSE(isLoaded<OptResult>() && result().isVisible());
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("4.46"));
        EXPECT_TRUE(input->isVisible());
        unload<OptResult>();
    }
}

// Two constants against one point: the minimiser refuses the run (-1), and the window shows
// that no statistic exists, not deviations of 0.
TEST_F(OptimisationRunTest, TwoConstantsAgainstOnePointShowNoStatistics)
{
    typeAceticTitration(QString::number(Vt), QStringLiteral("1"));
    input->Optim_chk->setChecked(true);
    for (int r : {5, 6})
        input->Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Optimise logB"));
    input->selectTab(5);
    QApplication::processEvents();
    chooseSpecies(1); // H+
    input->OptOptionB[1]->click();
    input->OptDataMSFlex->setTextMatrix(1, 1, measured(1, 0.0));
    pressF9();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(isLoaded<OptResult>());
    EXPECT_EQ(model(0, 1), QStringLiteral("Optimisation info. code: -1"));
    EXPECT_EQ(model(2, 4), QStringLiteral("n/a"));
    EXPECT_EQ(model(3, 4), QStringLiteral("n/a"));
    EXPECT_EQ(model(0, 5), QStringLiteral("n/a"));
    for (const char* name : {"DeltaF", "DeltaG", "DeltaX"}) {
        auto* label = main->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QStringLiteral("n/a")) << name << ": the minimiser tested nothing";
    }
}

// A stored problem may hold eleven or twelve marks; the run stops at the limit.
TEST_F(OptimisationRunTest, TwelveParametersAreRefused)
{
    typeFit(QStringLiteral("4.46"), 0.0);
    // Twelve more rows, all fitted: simple acetate complexes of sodium.
    std::vector<TypedRow> rows;
    for (int i = 0; i < 11; ++i)
        input->Chem_MX_Grid->setTextMatrix(7 + i, 1, QStringLiteral("NaAc%1").arg(i));
    for (int i = 0; i < 11; ++i) {
        input->Chem_MX_Grid->setTextMatrix(7 + i, 2, QStringLiteral("-3"));
        input->Chem_PQR_Grid->setTextMatrix(7 + i, 0, QStringLiteral("0"));
        input->Chem_PQR_Grid->setTextMatrix(7 + i, 1, QStringLiteral("1"));
        input->Chem_PQR_Grid->setTextMatrix(7 + i, 2, QStringLiteral("1"));
        input->Chem_Properties_Grid->setTextMatrix(7 + i, 0, QStringLiteral("Soluble"));
        input->Chem_Properties_Grid->setTextMatrix(7 + i, 1, QStringLiteral("Optimise logB"));
        input->Chem_Ion_Grid->setTextMatrix(7 + i, 0, QStringLiteral("0"));
    }
    messages.texts.clear();
    pressF9();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Maximum 10 Optimisation variable!")});
    EXPECT_FALSE(isLoaded<OptResult>() && result().isVisible());
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("4.46"));
}

// After New and after Open nothing of the fit is left: no results window of it, no "Move".
TEST_F(OptimisationRunTest, NewAndOpenLeaveNothingOfTheLastFit)
{
    for (const char* how : {"new", "open"}) {
        SCOPED_TRACE(how);
        typeFit(QStringLiteral("4.46"), 0.004);
        pressF9();
        ASSERT_TRUE(isLoaded<OptResult>());
        ASSERT_EQ(model(2, 5), QStringLiteral("Move"));
        if (QString(how) == QLatin1String("new")) {
            main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        } else {
            // The problem as the run saved it automatically, opened again.
            const QString file = QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti"));
            ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
            dialogs.answers.enqueue(file);
            main->item(QStringLiteral("Main_Open_Calculation_cti"))->trigger();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(isLoaded<OptResult>());
        EXPECT_EQ(CalcResValid, FalseFlag);
        EXPECT_EQ(win<OptResult>().modelTable().at(2, 5), "") << "a new window holds no fit";
        unload<OptResult>();
        input->Chem_MX_Grid->moveTo(30, 1);
    }
}

// A picture of the window after a fit, for looking at (written to the temp folder).
TEST_F(OptimisationRunTest, RendersTheWindow)
{
    typeFit(QStringLiteral("4.46"), 0.004);
    pressF9();
    QApplication::processEvents();
    const QImage shot = result().grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath(QStringLiteral("tervix-optresult.png")));
}

namespace {

// A stand-in model with a known optimum behind the whole run: [x] of H+ in mM is a + b p and
// of Ac- c p, a, b, c the trial log K of Na+, OH- and HAc (matrix rows 3, 4, 5).
struct LinearStandIn : FitSolver {
    double k[6] = {};
    int runs = 0;
    void setLogK(int s, double v) override { k[s] = v; }
    void setPlaneCharge(int, int, double) override {}
    void setCapacitance(int, int, double) override {}
    void run(CalcTable& calc) override
    {
        if (runs++ == 0)
            RunEQZ(); // the results window that the run reloads reads real output
        const int d = 2 * NoComp + 1 + 2 * (NoSpecies + NoSolids);
        calc.resize(d, NoOfPoints);
        for (int p = 1; p <= NoOfPoints; ++p) {
            calc.set(8, p, (k[3] + k[4] * p) / 1000);
            calc.set(9, p, k[5] * p / 1000);
        }
    }
};

} // namespace

// 7 points, two taking-part columns (a third has a selection but no "Use", a fourth "Use"
// but Empty) and three parameters: m = 14, n = 3, so Q = GammaQ(11 / 2, SSR / 2), with the
// SSR of the two straight-line fits worked out by hand.
TEST_F(OptimisationRunTest, StandInModelThroughF9CountsResidualsOfTakingPartColumnsOnly)
{
    typeAceticTitration(QStringLiteral("1"), QStringLiteral("7"));
    input->Optim_chk->setChecked(true);
    for (int r : {4, 5, 6})
        input->Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Optimise logB"));
    const double e[8] = {0, 2, -2, 1, 0, -1, 2, -2};
    for (int c = 1; c <= 4; ++c) {
        OptColSettings(c, OptUse) = int16_t(c == 3 ? 0 : 1);
        OptColSettings(c, OptSel) = int16_t(c == 4 ? 5 : 0);
        OptColSettings(c, OptSpecFirst) = int16_t(c == 2 ? 2 : 1);
    }
    for (int p = 1; p <= 7; ++p) {
        input->OptDataMSFlex->setTextMatrix(p, 1, QString::number(1 + 2 * p + e[p]));
        input->OptDataMSFlex->setTextMatrix(p, 2, QString::number(3 * p - e[p]));
        input->OptDataMSFlex->setTextMatrix(p, 3, QStringLiteral("5"));
    }
    LinearStandIn standIn;
    fitSolverOverride() = &standIn;
    LMOpt(3) = 1e-9;
    pressF9();
    fitSolverOverride() = nullptr;
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    // By hand: the least-squares line through column 1, the line through 0 for column 2.
    double sp = 0, spp = 0, sy = 0, spy = 0, sz = 0, szp = 0;
    for (int p = 1; p <= 7; ++p) {
        const double y = 1 + 2 * p + e[p], z = 3 * p - e[p];
        sp += p, spp += p * p, sy += y, spy += p * y, szp += p * z;
        sz += z;
    }
    const double b = (7 * spy - sp * sy) / (7 * spp - sp * sp), a = (sy - b * sp) / 7, c = szp / spp;
    double ssr = 0;
    for (int p = 1; p <= 7; ++p)
        ssr += std::pow(a + b * p - (1 + 2 * p + e[p]), 2) + std::pow(c * p - (3 * p - e[p]), 2);
    EXPECT_NEAR(number(model(2, 3)), a, 0.0005);
    EXPECT_NEAR(number(model(3, 3)), b, 0.0005);
    EXPECT_NEAR(number(model(4, 3)), c, 0.0005);
    EXPECT_NEAR(number(model(0, 3)), ssr, 0.001 * ssr);
    EXPECT_EQ(model(0, 5), QString::fromStdString(GoodnessOfFitText(ssr, 3, 14)));
    EXPECT_NE(model(0, 5), QString::fromStdString(GoodnessOfFitText(ssr, 3, 21)));
    EXPECT_EQ(model(5, 1), QString()) << "rows past the parameters stay empty";
    EXPECT_EQ(residual(1, 3), QString()) << "a column with a selection but no Use has no weighted SSR";
    EXPECT_EQ(residual(3, 4), QString()) << "an Empty column is empty";
    EXPECT_GT(standIn.runs, 4);
}

namespace {

// [x] of H+ in mM is k p, k the trial log K of HAc (matrix row 5); above k = 3 point 1 has no
// value, as a concentration below the smallest double has none.
struct EdgeStandIn : FitSolver {
    double k = 0;
    int runs = 0;
    void setLogK(int s, double v) override
    {
        if (s == 5)
            k = v;
    }
    void setPlaneCharge(int, int, double) override {}
    void setCapacitance(int, int, double) override {}
    void run(CalcTable& calc) override
    {
        if (runs++ == 0)
            RunEQZ(); // the results window that the run reloads reads real output
        calc.resize(2 * NoComp + 1 + 2 * (NoSpecies + NoSolids), NoOfPoints);
        for (int p = 1; p <= NoOfPoints; ++p)
            calc.set(2 * NoComp + 2, p, k * p / 1000, p == 1 && k > 3 ? CalcMark::NaN : CalcMark::None);
    }
};

} // namespace

// Data that call for k = 4 pull the fit to the edge at 3, where a forward step of the numeric
// slope lands on a rejected trial (residuals 1E+100). The slope is taken from the side that has
// values, so the deviation is s / |J| with J_p = p: sqrt(SSR / (7 - 1) / sum p^2), never one
// made from the rejection's sentinel (it showed 2.8E-108 with "normal convergence").
TEST_F(OptimisationRunTest, AFitPulledToTheEdgeOfTheComputableValuesShowsTheDeviationOfItsSlopes)
{
    typeAceticTitration(QStringLiteral("1"), QStringLiteral("7"));
    input->Optim_chk->setChecked(true);
    input->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("1"));
    input->Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Optimise logB"));
    OptColSettings(1, OptUse) = int16_t(1);
    OptColSettings(1, OptSel) = int16_t(0);
    OptColSettings(1, OptSpecFirst) = int16_t(1);
    for (int p = 1; p <= 7; ++p)
        input->OptDataMSFlex->setTextMatrix(p, 1, QString::number(4 * p));
    for (int i = 1; i <= 3; ++i)
        LMOpt(i) = 1e-12; // tolerances tight enough to reach the edge within a slope's step
    EdgeStandIn standIn;
    fitSolverOverride() = &standIn;
    pressF9();
    fitSolverOverride() = nullptr;
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    const double k = standIn.k; // the run's last evaluation is at the fitted value
    EXPECT_LE(k, 3.0);
    EXPECT_GT(k, 2.999);
    double ssr = 0, jtj = 0;
    for (int p = 1; p <= 7; ++p) {
        ssr += std::pow((k - 4) * p, 2);
        jtj += p * p;
    }
    const double sd = std::sqrt(ssr / 6 / jtj);
    EXPECT_NEAR(number(model(2, 4)), sd, 0.001) << model(2, 4).toStdString();
    EXPECT_GE(code(), 2);
    EXPECT_LE(code(), 8);
}

// The solver entries a trial writes.
TEST_F(OptimisationRunTest, SolverArraysTakeTheTrialEntries)
{
    // The arrays keep their program-wide shapes: the test writes into them and puts them back.
    const auto species = EQZ_Species;
    const auto conc = EQZ_Conc;
    NoComp = 3;
    SolverArraysFit arrays;
    arrays.setLogK(4, 9.5);
    arrays.setPlaneCharge(2, 0, 1.0);
    arrays.setPlaneCharge(2, 1, -0.5);
    arrays.setPlaneCharge(2, 2, -0.25);
    arrays.setCapacitance(2, 1, 1.2);
    arrays.setCapacitance(2, 2, 4.5);
    EXPECT_EQ(EQZ_Species(1, 4), 9.5);
    EXPECT_EQ(EQZ_Species(NoComp + 2, 2), 1.0);
    EXPECT_EQ(EQZ_Species(NoComp + 3, 2), -0.5);
    EXPECT_EQ(EQZ_Species(NoComp + 4, 2), -0.25);
    EXPECT_EQ(EQZ_Conc(1 + NoComp + 2, 6), 1.2);
    EXPECT_EQ(EQZ_Conc(1 + NoComp + 2, 7), 4.5);
    EQZ_Species = species;
    EQZ_Conc = conc;
}

namespace {

// Every point flagged "Err.2" by the solver.
struct AllErr2 : FitSolver {
    int runs = 0;
    void setLogK(int, double) override {}
    void setPlaneCharge(int, int, double) override {}
    void setCapacitance(int, int, double) override {}
    void run(CalcTable& calc) override
    {
        if (runs++ == 0)
            RunEQZ();
        calc.resize(2 * NoComp + 1 + 2 * (NoSpecies + NoSolids), NoOfPoints);
        for (int p = 1; p <= NoOfPoints; ++p)
            for (int r = 1; r <= calc.rows(); ++r)
                calc.set(r, p, 0, CalcMark::Err2);
    }
};

} // namespace

// Input a fit cannot use still ends in a finished fit with its code, never an ended program
// or a hung window: nothing to compare ends at the start with code 4, deviations "n/a".
TEST_F(OptimisationRunTest, FitsWithNothingToCompareOrNoLimitsFinish)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString code;     // empty: any code
        QString deviation; // empty: any number
    };
    AllErr2 err2;
    const Case cases[] = {
        {"every point excluded",
         [this] {
             for (int p = 1; p <= Points; ++p)
                 input->MSFlexConcShow->setTextMatrix(p + 1, 0, QStringLiteral("Exclude"));
         },
         QStringLiteral("4"), QStringLiteral("n/a")},
        {"every measured cell empty",
         [this] {
             for (int p = 1; p <= Points; ++p)
                 input->OptDataMSFlex->setTextMatrix(p, 1, QString());
         },
         QStringLiteral("4"), QStringLiteral("n/a")},
        {"every point Err.2", [&err2] { fitSolverOverride() = &err2; }, QStringLiteral("4"), QStringLiteral("n/a")},
        {"no tolerances, no iteration limit",
         [] {
             for (int i = 1; i <= 4; ++i)
                 LMOpt(i) = 0;
         },
         QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStartValues();
        typeFit(QStringLiteral("4.46"), 0.004);
        // What an earlier case changed goes back first.
        OptColSettings(1, OptWeight) = QStringLiteral("1");
        for (int p = 1; p <= Points; ++p)
            input->MSFlexConcShow->setTextMatrix(p + 1, 0, QStringLiteral("Include"));
        c.setUp();
        messages.texts.clear();
        pressF9();
        fitSolverOverride() = nullptr;
        EXPECT_TRUE(endedTag.isEmpty());
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        ASSERT_TRUE(isLoaded<OptResult>());
        EXPECT_TRUE(result().isVisible());
        if (!c.code.isEmpty())
            EXPECT_EQ(model(0, 1), QStringLiteral("Optimisation info. code: ") + c.code);
        if (!c.deviation.isEmpty())
            EXPECT_EQ(model(2, 4), c.deviation);
        else
            EXPECT_TRUE(platform::parseNumber(model(2, 4)).has_value()) << model(2, 4).toStdString();
        EXPECT_EQ(residual(2, 1), c.code == QLatin1String("4") ? QString() : QStringLiteral("100.0"))
            << "no share of a total of 0";
        input->Chem_MX_Grid->moveTo(30, 1);
    }
}

// The results window's "DX" column shows the fit's residual itself, formatted as the column
// formats any number ("0.000E+00" below 0.01), not the residual grid's three decimals read back
// (-0.0038 once showed as -4.000E-03); "NaN" and "Exclude" pass through. The residual is
// calculated minus measured at the fitted constant, worked out here from the proton balance,
// and to the last figure the one the fit drew as its bar. The value behind a cell stays the
// residual grid's text. The next fit's reload of the results window fills the column again.
TEST_F(OptimisationRunTest, ResultsDXColumnShowsTheFitsResiduals)
{
    const double size = 0.004;
    constexpr int Missing = 5, Excluded = 7;
    typeFit(QStringLiteral("4.46"), size);
    input->OptDataMSFlex->setTextMatrix(Missing, 1, QStringLiteral("NaN"));
    input->MSFlexConcShow->setTextMatrix(Excluded + 1, 0, QStringLiteral("Exclude"));
    pressF9();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    UserCalcRes& r = win<UserCalcRes>();
    ASSERT_EQ(r.ComboDX->count(), 16);
    EXPECT_EQ(r.ComboDX->itemText(1), QStringLiteral("log ([x]/M) H+"));
    define(1, 0, 19);
    r.ComboDX->setCurrentIndex(1);
    EXPECT_EQ(heading(1, 1), QStringLiteral("DX"));
    auto check = [&] {
        const double pKa = fittedLogK();
        int between = 0; // residuals from 0.001 to 0.01, which the grid shows with one figure or two
        for (int p = 1; p <= Points; ++p) {
            SCOPED_TRACE(p);
            const QString text = win<UserCalcRes>().UserGridRes->textMatrix(p + 2, 1); // a new window after F9
            if (p == Missing || p == Excluded) {
                EXPECT_EQ(text, p == Missing ? QStringLiteral("NaN") : QStringLiteral("Exclude"));
                EXPECT_EQ(ResGridCopy(p + 2, 1), CellValue(residual(p + 4, 1)));
                continue;
            }
            const double drawn = result().DXChart->group(1).y(1, p);
            // Behind the cell, the residual itself.
            EXPECT_EQ(ResGridCopy(p + 2, 1), CellValue(drawn));
            const bool small = std::abs(drawn) < 0.01;
            EXPECT_EQ(text.toStdString(), (small ? QString::asprintf("%.3E", drawn) : QString::asprintf("%.3f", drawn)).toStdString());
            const double byHand = std::log10(hydrogen((p - 1) * Vt, pKa)) - number(measured(p, size));
            const double lastFigure = small ? std::pow(10.0, std::floor(std::log10(std::abs(byHand))) - 3) : 1e-3;
            EXPECT_NEAR(number(text), byHand, lastFigure / 2 + 2e-6) << text.toStdString();
            between += std::abs(byHand) >= 0.001 && std::abs(byHand) < 0.01;
        }
        EXPECT_GE(between, 10);
    };
    check();
    // The next fit starts elsewhere; the column is filled again from the new residuals.
    input->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("5.2"));
    input->Chem_MX_Grid->moveTo(30, 1);
    pressF9();
    check();
}

// The DX column exported: each value is the residual itself, the calculated log [H+] less the
// measured one, as the results window's own column of log [H+] and the measured data give it, to
// 1e-9 (Export wrote the residual grid's three decimals: -0.001 where the screen showed
// -1.281E-03). A chart of the column draws the same numbers; the printout shows them in the
// column's format, 0.000.
TEST_F(OptimisationRunTest, TheDXColumnIsExportedAsTheResidualsThemselves)
{
    ASSERT_NO_FATAL_FAILURE(fitShowingDX());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("residuals.txt"));
    dialogs.answers.enqueue(path);
    main->item(QStringLiteral("exportRes"))->trigger(); // File > Export Result
    QApplication::processEvents();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), Points + 2);
    int small = 0;
    for (int p = 1; p <= Points; ++p) {
        SCOPED_TRACE(p);
        const QList<QByteArray> cells = lines[p + 1].split('\t');
        ASSERT_GE(cells.size(), 2);
        if (p == Missing || p == Excluded) {
            EXPECT_EQ(cells[0], p == Missing ? "NaN" : "Exclude");
            continue;
        }
        bool dxRead = false, logHRead = false;
        const double dx = cells[0].toDouble(&dxRead), logH = cells[1].toDouble(&logHRead);
        ASSERT_TRUE(dxRead && logHRead) << cells[0].toStdString() << " " << cells[1].toStdString();
        const double byHand = logH - number(input->OptDataMSFlex->textMatrix(p, 1));
        EXPECT_NEAR(dx, byHand, 1e-9) << "exported " << cells[0].toStdString();
        EXPECT_EQ(dx, result().DXChart->group(1).y(1, p));
        small += std::abs(byHand) < 0.01;
    }
    EXPECT_GE(small, 10) << "residuals the grid's three decimals would have rounded";
}

namespace {

// The rows of a printed table: the texts of one document drawn at one height of a page, from
// left to right, keyed by the first (the point's number in both DX tables); a table wider than
// its page goes on on the next with its first column again, and its row there is appended.
std::map<QString, QStringList> printedRows(const platform::RecordingPrinter& printer, int document)
{
    std::map<std::pair<int, double>, std::vector<const platform::PrintItem*>> lines;
    for (const platform::PrintItem& item : printer.items)
        if (item.kind == platform::PrintItem::Kind::Text && item.document == document)
            lines[{item.page, item.rect.top()}].push_back(&item);
    std::map<QString, QStringList> rows;
    for (auto& [at, items] : lines) {
        std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const platform::PrintItem* item : items)
            texts << item->text;
        QStringList& row = rows[texts.first().trimmed()];
        row += row.isEmpty() ? texts : texts.mid(1);
    }
    return rows;
}

// Half a unit of a number text's last digit: "0.003" 0.0005, "-3.208E-04" 0.0000005.
double halfLastDigit(const QString& text)
{
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    const QString mantissa = e < 0 ? text : text.left(e);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, (e < 0 ? 0 : text.mid(e + 1).toInt()) - decimals);
}

} // namespace

// The DX column printed by File > Print Result in its column's format, 0.000: each point's
// residual, the results window's own log [H+] less the measured one, to three decimals ("-0.000"
// for -0.00032, "0.003" for 0.0034), "NaN" and "Exclude" as they stand. A printout of the
// column in the plain format of each number's magnitude, as the screen shows it ("-3.208E-04",
// "3.400E-03"), passed every test. Print Optimisation Results' "DX values" prints the fit's
// residual table as its window shows it, each text the same residual to its last digit.
TEST_F(OptimisationRunTest, TheDXColumnPrintsInItsColumnsFormatAndTheDXValuesAsTheirWindowShowsThem)
{
    ASSERT_NO_FATAL_FAILURE(fitShowingDX());

    platform::RecordingPrinter printer;
    platform::setPrinter(&printer);
    // Set TERVIX_PRINT_PDF_DIR to keep both printouts as PDF files to look at.
    const QString keep = qEnvironmentVariable("TERVIX_PRINT_PDF_DIR");
    auto keepAs = [&](const char* name) { printer.pdfPath = keep.isEmpty() ? QString() : QDir(keep).filePath(QLatin1String(name)); };
    keepAs("dx-column.pdf");
    main->item(QStringLiteral("PrintRes"))->trigger();
    QApplication::processEvents();
    keepAs("dx-values.pdf");
    main->item(QStringLiteral("PrintOptRes"))->trigger();
    QApplication::processEvents();
    PrintOptimsationResults& choice = win<PrintOptimsationResults>();
    choice.Check[0]->click();
    choice.Check[2]->click();
    choice.PrintOptOK->click();
    QApplication::processEvents();
    platform::setPrinter(nullptr);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(printer.documents, (QStringList{QStringLiteral("Calculation Results"), QStringLiteral("Optimisation DX Values")}));

    const std::map<QString, QStringList> column = printedRows(printer, 0), values = printedRows(printer, 1);
    int plainWouldDiffer = 0;
    for (int p = 1; p <= Points; ++p) {
        SCOPED_TRACE(p);
        const QString point = QString::number(p);
        ASSERT_TRUE(column.count(point) && column.at(point).size() >= 2);
        ASSERT_TRUE(values.count(point) && values.at(point).size() >= 2);
        const QString printed = column.at(point)[1], printedValue = values.at(point)[1];
        EXPECT_EQ(printedValue.toStdString(), residual(p + 4, 1).toStdString());
        if (p == Missing || p == Excluded) {
            const QString marker = p == Missing ? QStringLiteral("NaN") : QStringLiteral("Exclude");
            EXPECT_EQ(printed.toStdString(), marker.toStdString());
            EXPECT_EQ(printedValue.toStdString(), marker.toStdString());
            continue;
        }
        const double dx = resultGridValue(p, 2).number() - number(input->OptDataMSFlex->textMatrix(p, 1));
        EXPECT_EQ(printed.toStdString(), QString::asprintf("%.3f", dx).toStdString()) << "the residual " << dx;
        EXPECT_NEAR(number(printedValue), dx, halfLastDigit(printedValue) + 1e-9) << printedValue.toStdString();
        plainWouldDiffer += win<UserCalcRes>().UserGridRes->textMatrix(p + 2, 1) != printed;
    }
    EXPECT_GE(plainWouldDiffer, 10) << "points the screen's plain format shows otherwise";
}

// A weight of 4 on the only column: the fitted constant and its deviation stay as they are,
// the SSR total is 4 x the hand SSR, and the goodness of fit takes the sum of squares of the
// residuals DX x 4 as its chi-square.
TEST_F(OptimisationRunTest, AWeightScalesTheChiSquareButNotTheConstantOrItsDeviation)
{
    const double size = 0.004;
    LMOpt(3) = 1e-6;
    typeFit(QStringLiteral("4.46"), size);
    pressF9();
    const QString fitted = model(2, 3), deviation = model(2, 4);
    const Hand hand = byHand(fittedLogK(), size);

    input->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("4.46"));
    input->Chem_MX_Grid->moveTo(30, 1);
    OptColSettings(1, OptWeight) = QStringLiteral("4");
    pressF9();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(model(2, 3), fitted);
    EXPECT_NEAR(number(model(2, 4)), number(deviation), 0.01 * number(deviation));
    const double total = number(model(0, 3));
    EXPECT_NEAR(total, 4 * hand.ssr, 0.001 * 4 * hand.ssr);
    EXPECT_EQ(residual(1, 1), model(0, 3)) << "weight x SSR";
    EXPECT_NEAR(number(residual(3, 1)), hand.ssr, 0.001 * hand.ssr);
    EXPECT_NEAR(number(model(0, 5)), GammaQ((Points - 1) / 2.0, 16 * hand.ssr / 2), 2e-5);
}

// A column whose species row was emptied is left without a species by the sort before the fit;
// compared anyway, it would meet an unrelated result row, so the fit is refused.
TEST_F(OptimisationRunTest, AColumnLeftWithoutItsSpeciesIsRefused)
{
    typeFit(QStringLiteral("4.46"), 0.004);
    chooseSpecies(4); // OH-
    input->OptOptionB[0]->click();
    input->OptOptionB[1]->click(); // log ([x]/M) of OH-
    ASSERT_EQ(OptColSettings(1, OptSpecFirst).number(), 4);
    for (int c = 1; c <= 2; ++c)
        input->Chem_MX_Grid->setTextMatrix(5, c, QString());
    for (int c = 0; c < 3; ++c)
        input->Chem_PQR_Grid->setTextMatrix(5, c, QString());
    messages.texts.clear();
    pressF9();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Data column 1 has no species or component chosen. Choose one "
                                                         "on the optimisation tab, or set the column to Empty.")});
    EXPECT_FALSE(isLoaded<OptResult>() && result().isVisible());
    EXPECT_TRUE(input->isVisible());
}

