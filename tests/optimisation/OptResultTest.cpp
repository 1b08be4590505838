// The optimisation results window on its own: its layout, the residual chart's column choice,
// the resize rules, the code cell and "Move" for every kind of fitted parameter.
#include "../results/ResultsWindowTestFixture.h"
#include "DrawnBars.h"
#include "GridMouse.h"
#include "RoundSteps.h"

#include "optimisation/OptimisationServices.h"
#include "platform/Chart.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>

namespace {

class OptResultTest : public ResultsWindowTest {
protected:
    void SetUp() override
    {
        ResultsWindowTest::SetUp();
        // Two surfaces, their headings the names of their site components.
        setMatrix({"H+", "SOH", "XOH", "SOH2+", "SO-", "HAc"}, 3, 0, 2);
        input->Chem_Properties_Grid->setTextMatrix(3, 0, QStringLiteral("Surf.Comp."));
        input->Chem_Properties_Grid->setTextMatrix(4, 0, QStringLiteral("Surf.Comp."));
        for (platform::FlexGrid* g : {input->Chem_Q1Q2_Grid, input->SolConMsflex, input->ElekMSFlex})
            g->setCols(std::max(g->cols(), 7));
        input->SolConMsflex->setTextMatrix(0, 1, QStringLiteral("SOH"));
        input->SolConMsflex->setTextMatrix(0, 2, QStringLiteral("XOH"));
        input->InputTab->setTabEnabled(3, true);
    }
    void TearDown() override
    {
        unload<OptResult>();
        unload<OptInfo>();
        ResultsWindowTest::TearDown();
    }
    OptResult& w() { return win<OptResult>(); }
    void click(int r, int c)
    {
        w().OptModelMSFlex->moveTo(r, c);
        w().OptModelMSFlex_Click();
    }
};

TEST_F(OptResultTest, LoadLaysOutBothGrids)
{
    OptResult& o = w();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Optimisation results"));
    platform::FlexGrid& res = *o.OptResultMSFlex;
    EXPECT_EQ(res.rows(), 1004);
    EXPECT_EQ(res.cols(), 16);
    EXPECT_EQ(res.fixedRows(), 5);
    const char* captions[] = {"Column:", "SSR (weight):", "% of SSR total:", "SSR:", "DX:"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(res.textMatrix(r, 0), QString::fromLatin1(captions[r]));
    EXPECT_EQ(res.textMatrix(0, 15), QStringLiteral("Column 15"));
    EXPECT_EQ(res.colWidth(0), 1200);
    EXPECT_EQ(res.colWidth(7), 1800);
    EXPECT_EQ(res.colAlignment(0), platform::FlexGrid::AlignRightCenter);
    EXPECT_EQ(res.colAlignment(3), platform::FlexGrid::AlignCenterCenter);

    platform::FlexGrid& model = *o.OptModelMSFlex;
    EXPECT_EQ(model.rows(), 12);
    EXPECT_EQ(model.cols(), 6);
    const QStringList row1 = {"", "Variable", "Start value", "Optimised value", "Standard deviation", ""};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(model.textMatrix(1, c), row1[c]);
    EXPECT_EQ(model.textMatrix(0, 2), QStringLiteral("SSR total:"));
    EXPECT_EQ(model.textMatrix(0, 4), QStringLiteral("Goodness Of Fit:"));
    EXPECT_EQ(model.textMatrix(11, 0), QStringLiteral("10"));
    const int widths[] = {400, 3000, 1200, 1500, 1500, 900};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(model.colWidth(c), widths[c]) << c;
    EXPECT_EQ(model.cellBackColor(1, 1), QColor(255, 224, 192));
    EXPECT_EQ(model.cellBackColor(1, 5), QColor(255, 224, 192));
    EXPECT_EQ(model.cellBackColor(0, 3), QColor(224, 224, 224));
    EXPECT_TRUE(o.Label3->font().bold());
    EXPECT_EQ(o.Label3->text(), QStringLiteral("DX is as the calculated difference between optimised and measured value"));
    EXPECT_EQ(o.DXPlotCombo->count(), 16);
    EXPECT_EQ(o.DXPlotCombo->itemText(0), QStringLiteral("All colomns"));
    EXPECT_EQ(o.DXPlotCombo->itemText(15), QStringLiteral("Column 15"));
    EXPECT_EQ(o.DXPlotCombo->currentText(), QString());
    EXPECT_EQ(o.DXPlotCombo->placeholderText(), QStringLiteral("Column No"));
}

TEST_F(OptResultTest, ChartShowsAllColumnsOrOneAndMarkersAtZero)
{
    NoOfPoints = 3;
    const int userSeries = NoPlotSeries;
    DXTable dx;
    dx.clear(3);
    dx.at(1, 1) = {DXKind::Number, 0.5};
    dx.at(1, 2) = {DXKind::Exclude, 0};
    dx.at(1, 3) = {DXKind::NaN, 0};
    dx.at(3, 2) = {DXKind::Number, -0.25};
    w().PlotAllDX(dx);
    const platform::ChartGroup& g = w().DXChart->group(1);
    EXPECT_EQ(g.seriesCount(), 15);
    EXPECT_EQ(g.y(1), (std::vector<double>{0.5, 0, 0}));
    EXPECT_EQ(g.y(3), (std::vector<double>{0, -0.25, 0}));
    EXPECT_EQ(g.x(1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(w().DXChart->xAxis().min(), 0);
    EXPECT_EQ(w().DXChart->xAxis().max(), 4);
    EXPECT_EQ(w().DXChart->yAxis().title(), QStringLiteral("DX"));
    EXPECT_EQ(w().DXChart->xAxis().title(), QStringLiteral("Point number"));
    EXPECT_EQ(NoPlotSeries, userSeries) << "the user chart's series count is its own";

    struct Case {
        int entry;
        int type;
        std::vector<int> shown;
    };
    // "All colomns": the columns that take part, those with an entry.
    const Case cases[] = {{3, platform::DrawBars, {3}}, {0, platform::DrawGroupedBars, {1, 3}}, {15, platform::DrawBars, {15}}};
    for (const Case& c : cases) {
        w().DXPlotCombo->setCurrentIndex(c.entry);
        emit w().DXPlotCombo->activated(c.entry);
        EXPECT_EQ(g.drawingType(), c.type);
        for (int s = 1; s <= 15; ++s) {
            const bool want = std::find(c.shown.begin(), c.shown.end(), s) != c.shown.end();
            EXPECT_EQ(g.seriesShown(s), want) << c.entry << " series " << s;
        }
    }
}

// Each point's bars stand at its own number, in "All colomns" as in one column: the columns
// that take part share the room around the number, the others take none, and every bar lies
// inside the X axis.
TEST_F(OptResultTest, ResidualBarsStandAtTheirPointNumbers)
{
    NoOfPoints = 12;
    DXTable dx;
    dx.clear(12);
    for (int c : {1, 2}) {
        dx.at(c, 0) = {DXKind::Number, 0.1};
        for (int p = 1; p <= 12; ++p)
            dx.at(c, p) = {DXKind::Number, c == 1 ? 0.01 * p : -0.02};
    }
    dx.at(2, 5) = {DXKind::Exclude, 0}; // a marker keeps its column's place
    OptResult& o = w();
    o.show();
    QApplication::processEvents();
    o.PlotAllDX(dx);
    const platform::ChartGroup& g = o.DXChart->group(1);
    ASSERT_EQ(o.DXPlotCombo->currentIndex(), 0);

    struct Shown {
        int series;
        double left; // the bar's left edge less its point number
    };
    struct Case {
        int entry;
        std::vector<Shown> shown;
        double width;
    };
    const Case cases[] = {{0, {{1, -0.4}, {2, 0}}, 0.4}, {2, {{2, -0.4}}, 0.8}, {1, {{1, -0.4}}, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(o.DXPlotCombo->itemText(c.entry).toStdString());
        o.DXPlotCombo->setCurrentIndex(c.entry);
        emit o.DXPlotCombo->activated(c.entry);
        int shown = 0;
        for (int s = 1; s <= 15; ++s)
            shown += g.seriesShown(s) ? 1 : 0;
        EXPECT_EQ(shown, int(c.shown.size()));
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            const int s = c.shown[k].series;
            const DrawnBars drawn = drawnBars(*o.DXChart, int(k));
            ASSERT_EQ(drawn.middles.size(), 12u) << "series " << s;
            for (int p = 1; p <= 12; ++p) {
                const auto span = g.barSpan(s, p);
                ASSERT_TRUE(span.has_value());
                EXPECT_NEAR(span->first, p + c.shown[k].left, 1e-12) << "series " << s << " point " << p;
                EXPECT_NEAR(span->second, p + c.shown[k].left + c.width, 1e-12) << "series " << s << " point " << p;
                EXPECT_GT(span->first, o.DXChart->xAxis().min());
                EXPECT_LT(span->second, o.DXChart->xAxis().max());
                EXPECT_NEAR(drawn.middles[std::size_t(p - 1)], (span->first + span->second) / 2, 0.05)
                    << "drawn: series " << s << " point " << p;
            }
        }
    }
}

// A fit of a few dozen points, of about two hundred, of 700 and of the most a fit takes, in the
// window as loaded and made as small as it goes (the chart keeps its size in both): the point
// numbers under the residual bars stand on one round step from 0 (1, 2 or 5 times a power of
// ten points), the least that keeps them apart, with no other number at an end; the points'
// ticks likewise where they would stand closer than 2 pixels; and every point keeps its bars.
// With TERVIX_RENDER set, each window is kept as a picture beside the test executable.
TEST_F(OptResultTest, PointNumbersStandOnARoundStepFromZeroAndEveryPointKeepsItsBars)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    const bool render = !qEnvironmentVariableIsEmpty("TERVIX_RENDER");
    if (render)
        QDir().mkpath(folder);
    for (const int points : {41, 200, 700, 999}) {
        for (const bool smallest : {false, true}) {
            SCOPED_TRACE(std::to_string(points) + (smallest ? " points, smallest window" : " points, window as loaded"));
            NoOfPoints = points;
            DXTable dx;
            dx.clear(points);
            for (int c : {1, 4})
                for (int p = 1; p <= points; ++p)
                    dx.at(c, p) = {DXKind::Number, c == 1 ? 0.001 * p : -0.05};
            OptResult& o = w();
            o.show();
            if (smallest)
                o.frame()->resize(10, 10); // as far as the user can drag its corner
            QApplication::processEvents();
            o.PlotAllDX(dx);
            QApplication::processEvents();
            EXPECT_EQ(o.width(), platform::twipsToPixelsX(9105));
            EXPECT_EQ(o.DXChart->width(), platform::twipsToPixelsX(8800));

            const round_steps::Steps steps = round_steps::expectRoundSteps(*o.DXChart, o.DXChart->plot()->xAxis, 1, 1);
            ASSERT_FALSE(steps.shown.empty());
            EXPECT_EQ(steps.shown.front(), 0);
            if (points == 700) { // as a reader expects
                std::vector<double> fifties;
                for (int at = 0; at <= 700; at += 50)
                    fifties.push_back(at);
                EXPECT_EQ(steps.shown, fifties);
            }
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(drawnBars(*o.DXChart, k).middles.size(), std::size_t(points)) << "series " << k;

            const QString name = QStringLiteral("residuals-%1-%2.png").arg(points).arg(smallest ? "smallest" : "loaded");
            if (render)
                EXPECT_TRUE(o.grab().save(QDir(folder).absoluteFilePath(name)));
            unload<OptResult>();
        }
    }
}

TEST_F(OptResultTest, HeightIsHeldAndWidthHasAMinimumThatTheResidualGridFollows)
{
    OptResult& o = w();
    o.show();
    QApplication::processEvents();
    const int h = o.height();
    o.resize(o.width(), h + 100);
    EXPECT_EQ(o.height(), h);
    o.resize(platform::twipsToPixelsX(6000), h);
    EXPECT_EQ(o.width(), platform::twipsToPixelsX(9105));
    o.resize(platform::twipsToPixelsX(12000), h);
    EXPECT_NEAR(o.OptResultMSFlex->width(), platform::twipsToPixelsX(12000 - 300), 1);
}

// The user's frame follows the same rule: a drag on its corner down and right widens it and
// the residual grid with it, but leaves its height; maximised it is as wide as the area and no
// taller. The window fills its frame, with no blank band above or below it (the frame grew from
// 641 to about 800 pixels, the tables and the chart floating in it).
TEST_F(OptResultTest, TheFrameIsWidenedButNotMadeTaller)
{
    OptResult& o = w();
    o.showAndFocus();
    QApplication::processEvents();
    QMdiSubWindow* frame = o.frame();
    ASSERT_NE(frame, nullptr);
    const QSize before = frame->size();
    const int height = o.height();
    const auto fillsItsFrame = [&] {
        const QMargins m = frame->contentsMargins();
        EXPECT_EQ(o.geometry().top(), m.top());
        EXPECT_EQ(frame->height(), o.height() + m.top() + m.bottom());
        EXPECT_EQ(o.height(), height);
    };
    dragFrameCorner(frame, QPoint(90, 160));
    EXPECT_EQ(frame->height(), before.height()) << "after a drag on its corner";
    EXPECT_EQ(frame->width(), before.width() + 90);
    EXPECT_NEAR(o.OptResultMSFlex->width(), o.width() - platform::twipsToPixelsX(300), 1);
    fillsItsFrame();
    doubleClickTitleBar(frame);
    ASSERT_TRUE(frame->isMaximized());
    EXPECT_GT(frame->width(), before.width());
    fillsItsFrame(); // its title in the main window's menu bar
}

TEST_F(OptResultTest, CodeCellOpensTheInformation)
{
    click(0, 1);
    ASSERT_TRUE(isLoaded<OptInfo>());
    EXPECT_TRUE(win<OptInfo>().isVisible());
    unload<OptInfo>();
    click(3, 3);
    EXPECT_FALSE(isLoaded<OptInfo>());
}

// One row per kind: what the run wrote, where "Move" puts it, and the tab it shows.
TEST_F(OptResultTest, MoveWritesEachKindIntoItsGrid)
{
    struct Cell {
        platform::FlexGrid* Input_Data::*grid;
        int row, col;
        QString text;
    };
    struct Case {
        const char* name;
        MovedFit fit;
        int k;
        QString column1, column3;
        std::vector<Cell> want;
        int tab;
    };
    MovedFit logB;
    logB.vars.NoOptLogB = 2;
    logB.vars.OptLogBRow = {0, 7, 5};
    logB.owner = {"", "HAc", "SOH2+"};
    MovedFit q1 = logB;
    q1.vars.NoOptQ = 1;
    q1.vars.OptQRow = {1, 6};
    q1.owner[3] = "SO-";
    MovedFit q2 = q1;
    q2.vars.OptQRow[0] = 0;
    MovedFit cap = q1; // a capacitance after two log B and one Q
    cap.vars.NoOptCap = 2;
    cap.vars.OptCapSurf[1] = {0, 1, 1};
    cap.vars.OptCapSurf[2] = {0, 0, 2};
    cap.owner[4] = "XOH";
    cap.owner[5] = "SOH";
    using I = Input_Data;
    const Case cases[] = {
        {"log B", logB, 2, "log B: SOH2+", "10.346", {{&I::Chem_MX_Grid, 5, 2, "10.346"}}, 0},
        {"Q0 & Q1", q1, 3, "Q0 & Q1: SO-", "0.25 & -0.25",
         {{&I::Chem_Q1Q2_Grid, 6, 0, "0.25"}, {&I::Chem_Q1Q2_Grid, 6, 1, "-0.25"}, {&I::Chem_Q1Q2_Grid, 6, 2, "7"}}, 0},
        {"Q0 & Q2 (Stern)", q2, 3, "Q0 & Q2: SO-", "0.75 & -0.75",
         {{&I::Chem_Q1Q2_Grid, 6, 0, "0.75"}, {&I::Chem_Q1Q2_Grid, 6, 1, "7"}, {&I::Chem_Q1Q2_Grid, 6, 2, "-0.75"}}, 0},
        {"one capacitance", cap, 4, "Capacitance 1: XOH", "1.234",
         {{&I::ElekMSFlex, 0, 2, "1.234"}, {&I::ElekMSFlex, 1, 2, "7"}}, 3},
        {"two capacitances", cap, 5, "Capacitance 1 & 2: SOH", "0.800 & 1.333",
         {{&I::ElekMSFlex, 0, 1, "0.800"}, {&I::ElekMSFlex, 1, 1, "1.333"}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 3; ++col)
                input->Chem_Q1Q2_Grid->setTextMatrix(r, col, QStringLiteral("7"));
        for (int r = 0; r < 2; ++r)
            for (int col = 1; col <= 2; ++col)
                input->ElekMSFlex->setTextMatrix(r, col, QStringLiteral("7"));
        input->selectTab(1);
        input->hide();
        w().setMovedFit(c.fit);
        w().OptModelMSFlex->setTextMatrix(c.k + 1, 1, c.column1);
        w().OptModelMSFlex->setTextMatrix(c.k + 1, 3, c.column3);
        w().OptModelMSFlex->setTextMatrix(c.k + 1, 5, QStringLiteral("Move"));
        click(c.k + 1, 5);
        for (const Cell& cell : c.want)
            EXPECT_EQ(((*input).*(cell.grid))->textMatrix(cell.row, cell.col), cell.text) << cell.row << "," << cell.col;
        EXPECT_EQ(input->currentTab(), c.tab);
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(w().OptModelMSFlex->textMatrix(c.k + 1, 5), QString());
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }
}

TEST_F(OptResultTest, MoveOnlyActsOnAMoveCell)
{
    MovedFit fit;
    fit.vars.NoOptLogB = 1;
    fit.vars.OptLogBRow = {0, 7};
    fit.owner = {"", "HAc"};
    w().setMovedFit(fit);
    w().OptModelMSFlex->setTextMatrix(2, 1, QStringLiteral("log B: HAc"));
    w().OptModelMSFlex->setTextMatrix(2, 3, QStringLiteral("4.5"));
    input->Chem_MX_Grid->setTextMatrix(7, 2, QStringLiteral("4"));
    input->hide();
    click(2, 5); // empty: nothing
    click(2, 3); // not the Move column
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(7, 2), QStringLiteral("4"));
    EXPECT_FALSE(input->isVisible());
}

} // namespace
