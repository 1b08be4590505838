// Predominance diagrams of problems typed into the input window and calculated with F9; the
// boundaries are checked against the constants, worked out here by hand.
#include "../results/EndToEndFixture.h"

#include "charts/ChartsServices.h"
#include "platform/Chart.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QCoreApplication>
#include <QDir>
#include <map>
#include <set>

namespace {

bool gap(double v) { return !std::isfinite(v) || v >= platform::ChartHole; }

} // namespace

class DiagramEndToEnd : public EndToEndTest {
protected:
    void TearDown() override
    {
        unload<ResultChart>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EndToEndTest::TearDown();
    }

    // F9, then "&Predominance Diagram" from the menu.
    void calculateDiagram()
    {
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        QAction* dom = main->item(QStringLiteral("Main_DominanseDiag"));
        ASSERT_TRUE(dom->isEnabled());
        dom->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(isLoaded<ResultChart>());
    }

    // Cu(II) hydrolysis with CuO(s) of the given log K, over pH 2 to 14 by 0.5 (log {H+} "log a
    // constant steps", x as pH through the sign box) and log {Cu+2} -8 to -2 by 0.5 ("log a
    // dependent variable", y): the diagram over Cu+2 with its solids.
    void typeCopperOverActivities(const QString& logKCuO)
    {
        typeMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "1"},
                       {"Cu+2", "0", {"0", "1"}, "Soluble", "2"},
                       {"OH-", "-14", {"-1", "0"}, "Soluble", "-1"},
                       {"CuOH+", "-7.95", {"-1", "1"}, "Soluble", "1"},
                       {"Cu(OH)2", "-16.2", {"-2", "1"}, "Soluble", "0"},
                       {"Cu(OH)3-", "-26.6", {"-3", "1"}, "Soluble", "-1"},
                       {"Cu(OH)4-2", "-39.7", {"-4", "1"}, "Soluble", "-2"},
                       {"CuO(s)", logKCuO, {"-2", "1"}, "Solid", "0"}});
        chooseKinds({10, 11});
        input->selectTab(1);
        ASSERT_NO_FATAL_FAILURE(pickDiagram(QStringLiteral("Cu+2")));
        input->InklSolids->setChecked(true);
        input->DomXtecken->setChecked(true);
        input->selectTab(2);
        conc(3, 1, QStringLiteral("-2"));
        conc(5, 1, QStringLiteral("-0.5"));
        conc(3, 2, QStringLiteral("-8"));
        conc(5, 2, QStringLiteral("0.5"));
        boxText("NoPoints", QStringLiteral("25"));
        boxText("NoGroups", QStringLiteral("13"));
    }

    // The drawn points of every area, by its legend text.
    std::map<QString, std::vector<std::pair<double, double>>> areas()
    {
        std::map<QString, std::vector<std::pair<double, double>>> a;
        const platform::ChartGroup& g = win<ResultChart>().UserChart->group(1);
        for (int s = 1; s <= g.seriesCount(); ++s) {
            auto& pts = a[g.legendTexts().value(s - 1)];
            for (int p = 1; p <= g.pointCount(s); ++p)
                if (!gap(g.x(s, p)) && !gap(g.y(s, p)))
                    pts.emplace_back(g.x(s, p), g.y(s, p));
        }
        return a;
    }
};

TEST_F(DiagramEndToEnd, DiproticAcidBoundariesLieAtThePKas)
{
    ASSERT_NO_FATAL_FAILURE(typeDiproticAcidDiagram());
    ASSERT_NO_FATAL_FAILURE(calculateDiagram());

    auto a = areas();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_TRUE(a.count("H2A") && a.count("HA-") && a.count("A-2"));
    const double step = 0.1;
    for (double logTc : {-2.0, -4.0}) {
        SCOPED_TRACE(logTc);
        auto range = [&](const QString& name) {
            double lo = 1e9, hi = -1e9;
            for (const auto& [x, y] : a[name])
                if (std::abs(y - logTc) < 1e-6) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            return std::make_pair(lo, hi);
        };
        const auto h2a = range("H2A"), ha = range("HA-"), an = range("A-2");
        EXPECT_NEAR(h2a.first, 1, 1e-4);
        EXPECT_NEAR(an.second, 13, 1e-4);
        // Each boundary lies between the last point of one area and the first of the next,
        // a grid step apart, at pH = pKa.
        EXPECT_NEAR(ha.first - h2a.second, step, 1e-4);
        EXPECT_NEAR(an.first - ha.second, step, 1e-4);
        EXPECT_NEAR((h2a.second + ha.first) / 2, 4, step);
        EXPECT_NEAR((ha.second + an.first) / 2, 9, step);
    }
    EXPECT_EQ(win<ResultChart>().UserChart->xAxis().min(), 1.0f);
    EXPECT_EQ(win<ResultChart>().UserChart->yAxis().min(), -4);
}

namespace {

// The solids present at pH and log Tc(Cu) with 0.1 M chloride, ideal solution: Cu(OH)2(s)
// (log K -8.68 from Cu+2 - 2 H+) and atacamite Cu2(OH)3Cl(s) (log K -7.34 from 2 Cu+2 -
// 3 H+ + Cl-). The phase set is the one whose solids are saturated with positive amounts
// while every absent solid stays at or below saturation.
std::set<QString> solidsPresent(double pH, double logTc)
{
    const double h = std::pow(10.0, -pH), tc = std::pow(10.0, logTc), tcl = 0.1;
    const double k1 = std::pow(10.0, -8.68), k2 = std::pow(10.0, -7.34);
    auto omega1 = [&](double cu) { return k1 * cu / (h * h); };
    auto omega2 = [&](double cu, double cl) { return k2 * cu * cu * cl / (h * h * h); };
    const QString hydroxide = QStringLiteral("Cu(OH)2(s)"), atacamite = QStringLiteral("Cu2(OH)3Cl(s)");
    if (omega1(tc) <= 1 && omega2(tc, tcl) <= 1)
        return {};
    const double cu1 = h * h / k1;
    if (cu1 < tc && omega2(cu1, tcl) <= 1)
        return {hydroxide};
    if (omega2(tc, tcl) > 1) {
        // Atacamite alone: Cu left in solution from K2 cu^2 (Tcl - (Tc - cu)/2) = h^3.
        double lo = std::max(0.0, tc - 2 * tcl), hi = tc;
        for (int i = 0; i < 200; ++i) {
            const double m = (lo + hi) / 2;
            (omega2(m, tcl - (tc - m) / 2) > 1 ? hi : lo) = m;
        }
        if (omega1(lo) <= 1)
            return {atacamite};
    }
    return {hydroxide, atacamite};
}

} // namespace

TEST_F(DiagramEndToEnd, CopperHydroxideAndAtacamiteAreasFollowTheirSolubilityProducts)
{
    typeMatrix(3, {{"Cu+2", "0", {"1", "0", "0"}, "Soluble", "2"},
                   {"H+", "0", {"0", "1", "0"}, "Soluble", "1"},
                   {"Cl-", "0", {"0", "0", "1"}, "Soluble", "-1"},
                   {"OH-", "-14", {"0", "-1", "0"}, "Soluble", "-1"},
                   {"Cu(OH)2(s)", "-8.68", {"1", "-2", "0"}, "Solid", "0"},
                   {"Cu2(OH)3Cl(s)", "-7.34", {"2", "-3", "1"}, "Solid", "0"}});
    chooseKinds({7, 10, 2});
    input->selectTab(1);
    pickDiagram(QStringLiteral("Cu+2"));
    input->InklSolids->setChecked(true);
    input->InklAllSolids->setChecked(true);
    input->DomXtecken->setChecked(true);
    input->selectTab(2);
    conc(2, 1, QStringLiteral("-1"));
    conc(5, 1, QStringLiteral("-0.5"));
    conc(3, 2, QStringLiteral("-3"));
    conc(5, 2, QStringLiteral("-0.1"));
    conc(1, 3, QStringLiteral("100"));
    boxText("NoPoints", QStringLiteral("61"));
    boxText("NoGroups", QStringLiteral("11"));
    ASSERT_NO_FATAL_FAILURE(calculateDiagram());

    const auto a = areas();
    std::set<QString> names;
    int checked = 0, points = 0;
    for (const auto& [heading, pts] : a) {
        const QStringList parts = heading.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::set<QString> solids;
        for (const QString& p : parts)
            if (p != QStringLiteral("Cu+2"))
                solids.insert(p);
        for (const auto& [pH, logTc] : pts) {
            ++points;
            // Points within one grid step of a boundary are not judged.
            const std::set<QString> expected = solidsPresent(pH, logTc);
            bool nearBoundary = false;
            for (double dx : {-0.1, 0.0, 0.1})
                for (double dy : {-0.5, 0.0, 0.5})
                    nearBoundary = nearBoundary || solidsPresent(pH + dx, logTc + dy) != expected;
            if (nearBoundary)
                continue;
            ++checked;
            EXPECT_EQ(solids, expected) << "pH " << pH << ", log Tc " << logTc << ", area " << heading.toStdString();
            if (expected.empty())
                EXPECT_EQ(heading, "Cu+2");
        }
        names.insert(solids.begin(), solids.end());
    }
    EXPECT_EQ(points, 61 * 11);
    EXPECT_GT(checked, 61 * 11 / 2);
    // Both solids appear somewhere on the plane, and so does the solution alone.
    EXPECT_TRUE(names.count("Cu(OH)2(s)"));
    EXPECT_TRUE(names.count("Cu2(OH)3Cl(s)"));
    EXPECT_TRUE(a.count("Cu+2"));

    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(folder);
    EXPECT_TRUE(win<ResultChart>().grab().save(folder + "/copper-diagram.png"));
}

// H+ and Cu+2 both by their activities, CuO(s) among the rows: its saturation ratio, 10^(-7.64 +
// log {Cu+2} + 2 pH), is fixed by them at every point. Where it exceeds 1 the point has no
// equilibrium with a finite amount of the solid: the results show it as any Err.3 point, and the
// diagram shows the CuO(s) field there, where the solution is saturated with it. Elsewhere Cu+2
// predominates (CuOH+ would need pH 7.95, and the field starts below that at every log {Cu+2}).
TEST_F(DiagramEndToEnd, SolidOfTwoActivitiesShowsItsFieldWhereTheSolutionIsSaturated)
{
    ASSERT_NO_FATAL_FAILURE(typeCopperOverActivities(QStringLiteral("-7.64")));
    ASSERT_NO_FATAL_FAILURE(calculateDiagram());

    const auto a = areas();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_TRUE(a.count("CuO(s)") && a.count("Cu+2"));
    int points = 0;
    for (const auto& [heading, pts] : a)
        for (const auto& [pH, logCu] : pts) {
            ++points;
            const bool saturated = -7.64 + logCu + 2 * pH >= 0;
            EXPECT_EQ(heading, saturated ? "CuO(s)" : "Cu+2") << "pH " << pH << ", log {Cu+2} " << logCu;
        }
    EXPECT_EQ(points, 25 * 13);
    // the field reaches from pH 14 down to pH 8 at log {Cu+2} -8 and to pH 5 at -2
    auto lowestPH = [&](double logCu) {
        double lo = 99;
        for (const auto& [pH, y] : a.at("CuO(s)"))
            if (std::abs(y - logCu) < 1e-6)
                lo = std::min(lo, pH);
        return lo;
    };
    EXPECT_NEAR(lowestPH(-8), 8.0, 1e-4);
    EXPECT_NEAR(lowestPH(-2), 5.0, 1e-4);
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(folder);
    EXPECT_TRUE(win<ResultChart>().grab().save(folder + "/copper-oxide-over-activities.png"));

    // The results: point 317 (pH 10, log {Cu+2} -2, ratio 10^10.36) is an Err.3 point in every
    // cell, point 305 (pH 4, ratio 10^-1.64) an ordinary one with CuO(s) absent.
    const int cuo = 1 + 2 * 2 + 8, cuoAct = 1 + 2 * 2 + 8 + 8;
    for (int r = 1; r <= 1 + 2 * 2 + 2 * 8; ++r)
        EXPECT_EQ(CalcRes(r, 317), CellValue("Err.3")) << r;
    EXPECT_EQ(CalcRes(cuo, 305), CellValue(0.0));
    EXPECT_NEAR(CalcRes(cuoAct, 305).number(), std::pow(10.0, -1.64), 1e-12);
    unload<ResultChart>();
    define(1, 8, 0);
    EXPECT_EQ(cell(win<UserCalcRes>(), 317 + 2, 1), "Err.3");
    bool number = false;
    EXPECT_EQ(cell(win<UserCalcRes>(), 305 + 2, 1).toDouble(&number), 0.0);
    EXPECT_TRUE(number) << cell(win<UserCalcRes>(), 305 + 2, 1).toStdString();
}

// The same diagram with CuO(s) of log K -8: its ratio 10^(-8 + log {Cu+2} + 2 pH) is exactly 1
// (up to rounding) on seven points of the grid, pH 8 at log {Cu+2} -8 to pH 5 at -2. There the
// point is an ordinary result, CuO(s) absent at {a} 1, and the diagram lists the solid, as
// wherever the solution is saturated with it; only a ratio above 1 is Err.3. At pH 8 and log
// {Cu+2} -8 the solution without the solid has CuOH+ (10^-7.95) above Cu+2 (10^-8). Drawn with
// the diagram component's solids and with every solid (one solid here: the same diagram).
TEST_F(DiagramEndToEnd, ASolidOfTwoActivitiesAtARatioOfExactlyOneIsListedAndNotFlagged)
{
    ASSERT_NO_FATAL_FAILURE(typeCopperOverActivities(QStringLiteral("-8")));
    const int cuoAct = 1 + 2 * 2 + 8 + 8;
    for (const bool everySolid : {false, true}) {
        SCOPED_TRACE(everySolid ? "every solid" : "the solids of Cu+2");
        input->selectTab(1);
        input->InklAllSolids->setChecked(everySolid);
        input->selectTab(2);
        ASSERT_NO_FATAL_FAILURE(calculateDiagram());
        const auto a = areas();
        EXPECT_EQ(a.size(), 2u);
        ASSERT_TRUE(a.count("CuO(s)") && a.count("Cu+2"));
        for (const auto& [heading, pts] : a)
            for (const auto& [pH, logCu] : pts)
                EXPECT_EQ(heading, QString::fromLatin1(-8 + logCu + 2 * pH >= 0 ? "CuO(s)" : "Cu+2"))
                    << "pH " << pH << ", log {Cu+2} " << logCu;
        // the results, point by point (the grid's halves are exact in binary)
        int ratioOne = 0;
        for (int g = 1; g <= 13; ++g)
            for (int i = 1; i <= 25; ++i) {
                const int p = (g - 1) * 25 + i;
                const double pH = 2 + 0.5 * (i - 1), logCu = -8 + 0.5 * (g - 1);
                const double logRatio = -8 + logCu + 2 * pH;
                SCOPED_TRACE("pH " + std::to_string(pH) + ", log {Cu+2} " + std::to_string(logCu));
                if (logRatio > 0) {
                    EXPECT_EQ(CalcRes(1, p), CellValue("Err.3"));
                    continue;
                }
                ASSERT_TRUE(CalcRes(cuoAct, p).isNumber()) << CalcRes(cuoAct, p).text().toStdString();
                EXPECT_NEAR(CalcRes(cuoAct, p).number(), std::pow(10.0, logRatio), 1e-9 * std::pow(10.0, logRatio));
                ratioOne += logRatio == 0;
            }
        EXPECT_EQ(ratioOne, 7);
        unload<ResultChart>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DiagramEndToEnd, TitrationCurveFromThePlotColumnsWindow)
{
    // 50 ml of 0.1 M acetic acid titrated with 0.1 M NaOH, 12.5 ml per addition.
    typeAceticTitration(QStringLiteral("12.5"), QStringLiteral("5"));
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 11}, {1, 2}, {5, 0}}));

    QAction* plotItem = main->item(QStringLiteral("Main_PlotCalcData"));
    ASSERT_TRUE(plotItem->isEnabled());
    plotItem->trigger();
    DefColsToPlot& w = win<DefColsToPlot>();
    EXPECT_EQ(PlotXCol, 1);
    // Only the pH against the added volume.
    w.ListY->setCurrentRow(1);
    emit w.ListY->itemClicked(w.ListY->item(1));
    w.PlotOK->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(isLoaded<ResultChart>());
    EXPECT_TRUE(main->item(QStringLiteral("Main_Chart1Win"))->isEnabled());

    const platform::ChartGroup& g = win<ResultChart>().UserChart->group(1);
    ASSERT_EQ(g.seriesCount(), 1);
    EXPECT_EQ(g.legendTexts(), QStringList{"H+"});
    ASSERT_EQ(g.pointCount(), 5);
    for (int p = 1; p <= 5; ++p)
        EXPECT_NEAR(g.x(1, p), 12.5 * (p - 1), 1e-9);
    // Half neutralisation at 25 ml: pH = pKa within the rounding the column shows.
    EXPECT_NEAR(g.y(1, 3), 4.76, 0.0051);
    for (int p = 2; p <= 5; ++p)
        EXPECT_GT(g.y(1, p), g.y(1, p - 1)) << "the pH rises with every addition";
}
