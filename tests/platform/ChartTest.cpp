// The chart control: its state by role and code, what QCustomPlot is given to draw, printing,
// the JPEG picture, and one rendered picture of each chart kind.
#include "platform/Chart.h"
#include "platform/Printer.h"

#include "ChartPixels.h"
#include "DrawnBars.h"
#include "DrawnNumbers.h"
#include "RoundSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

using namespace platform;

namespace {

// Series 1..n of group 1 over x = 1..points, y = s * x, the chart drawn.
void fill(Chart& chart, int n, int points)
{
    ChartGroup& g = chart.group(1);
    g.setHold(true);
    g.setSeriesCount(n);
    g.setPointCount(points);
    std::vector<double> x;
    std::vector<std::vector<double>> y(static_cast<std::size_t>(n));
    for (int p = 1; p <= points; ++p) {
        x.push_back(p);
        for (int s = 1; s <= n; ++s)
            y[static_cast<std::size_t>(s - 1)].push_back(s * p);
    }
    g.setX(1, x);
    g.setYAll(y);
    g.setHold(false);
    chart.refresh();
}

QCPCurve* curve(Chart& chart, int i) { return qobject_cast<QCPCurve*>(chart.plot()->plottable(i)); }

// Where the output pictures of the tests go: beside the test executable.
QString pictureFolder()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TEST(Chart, AxesChooseTheirRangeFromTheDataAndSayWhichValuesAreInUse)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setSeriesCount(1);
    g.setX(1, {0.5, 3, 9.3});
    g.setY(1, {-2.2, 0.1, 7.9});
    EXPECT_EQ(chart.xAxis().min(), 0);
    EXPECT_EQ(chart.xAxis().max(), 10);
    EXPECT_EQ(chart.xAxis().numberSpacing(), 2);
    EXPECT_DOUBLE_EQ(chart.xAxis().tickSpacing(), 0.4);
    EXPECT_EQ(chart.yAxis().min(), -4);
    EXPECT_EQ(chart.yAxis().max(), 8);
    EXPECT_TRUE(chart.yAxis().minIsDefault());
    EXPECT_EQ(chart.yAxis().origin(), -4); // the X axis crosses at the minimum

    chart.yAxis().setMin(-10);
    EXPECT_FALSE(chart.yAxis().minIsDefault());
    EXPECT_EQ(chart.yAxis().min(), -10);
    EXPECT_EQ(chart.yAxis().max(), 10); // still the chart's own, at the wider range's spacing
    chart.yAxis().setMinDefault();
    EXPECT_EQ(chart.yAxis().min(), -4);

    // Without any data the axes still read something drawable.
    Chart empty;
    EXPECT_LT(empty.xAxis().min(), empty.xAxis().max());
    EXPECT_GT(empty.yAxis().numberSpacing(), 0);
}

TEST(Chart, SecondYAxisFollowsTheYAxisUntilGivenARangeOfItsOwn)
{
    Chart chart;
    fill(chart, 1, 10);
    EXPECT_EQ(chart.y2Axis().min(), chart.yAxis().min());
    EXPECT_EQ(chart.y2Axis().max(), chart.yAxis().max());
    chart.yAxis().setMax(40);
    EXPECT_EQ(chart.y2Axis().max(), 40);
    chart.y2Axis().setMin(1);
    chart.y2Axis().setMax(2);
    EXPECT_EQ(chart.y2Axis().max(), 2);
    EXPECT_EQ(chart.yAxis().max(), 40);
    // By number: 1 X, 2 Y, 3 second Y.
    EXPECT_EQ(&chart.axis(2), &chart.yAxis());
    EXPECT_EQ(&chart.axis(3), &chart.y2Axis());
}

TEST(Chart, OriginAtTheYMaximumPutsTheXAxisAlongTheTop)
{
    Chart chart;
    fill(chart, 1, 10);
    EXPECT_TRUE(chart.plot()->xAxis->visible());
    EXPECT_FALSE(chart.plot()->xAxis2->visible());
    chart.yAxis().setMin(-10);
    chart.yAxis().setOrigin(chart.yAxis().max());
    chart.refresh();
    EXPECT_FALSE(chart.plot()->xAxis->visible());
    EXPECT_TRUE(chart.plot()->xAxis2->visible());
    EXPECT_EQ(chart.plot()->yAxis->range().lower, -10);
    // An origin inside the range: a line where the X axis crosses.
    chart.yAxis().setOrigin(0);
    chart.refresh();
    EXPECT_TRUE(chart.plot()->xAxis->visible());
    EXPECT_EQ(chart.plot()->itemCount(), 1);
}

// A curve of line and symbols over X and Y from 0 to 10: the symbol of a point on the top edge
// is painted whole, over the edge, while the line on to a point just above the range is cut at
// the edge and that point, like one just below the range, shows no symbol.
TEST(Chart, SymbolsInsideTheRangesArePaintedWholeAndTheLineIsCutAtTheEdge)
{
    Chart chart;
    chart.resize(600, 400);
    chart.setMargins(40, 40, 40, 40);
    ChartGroup& g = chart.group(1);
    g.setSeriesCount(1);
    g.setX(1, {0, 5, 10});
    g.setY(1, {-0.1, 10, 10.4});
    g.appendStyle();
    const int red = chartRgb(220, 0, 0);
    g.style(1) = {{LineSolid, red, 1}, {SymbolSquare, red, 4}};
    for (ChartAxis* a : {&chart.xAxis(), &chart.yAxis()}) {
        a->setMin(0);
        a->setMax(10);
    }
    const ChartPixels p = chartPixels(chart);
    const QPoint top = p.at(5, 10);
    EXPECT_TRUE(showsColour(p.colour(top + QPoint(0, -2)), red)) << "the symbol over the top edge";
    EXPECT_TRUE(showsColour(p.colour(top + QPoint(0, 2)), red));
    QStringList above;
    for (int x = top.x() + 6; x <= p.at(8, 10).x(); ++x)
        for (int y = top.y() - 6; y < top.y(); ++y)
            if (showsColour(p.image.pixelColor(x, y), red))
                above << QStringLiteral("%1, %2").arg(x).arg(y);
    EXPECT_TRUE(above.isEmpty()) << "the line drawn above the plot at " << above.join("; ").toStdString();
    const QPoint below = p.at(0, -0.1);
    for (int dy = 0; dy <= 2; ++dy)
        EXPECT_FALSE(showsColour(p.colour(below + QPoint(1, dy)), red)) << "a symbol below the range";
}

TEST(Chart, TitlesFlagsAndRotationCodes)
{
    Chart chart;
    chart.setTitle("Titration");
    chart.xAxis().setTitle("pH");
    chart.yAxis().setTitle("log C");
    chart.yAxis().setLogarithmic(true);
    chart.xAxis().setReversed(true);
    EXPECT_EQ(chart.yAxis().titleRotation(), Rotate90);
    chart.yAxis().setTitleRotation(Rotate270);
    chart.yAxis().setTitleRotation(7); // not a code: ignored
    EXPECT_EQ(chart.yAxis().titleRotation(), Rotate270);
    chart.setLegendShown(true);
    chart.setMargins(40, 40, 40, 40);
    fill(chart, 1, 5);
    EXPECT_EQ(chart.title(), "Titration");
    EXPECT_TRUE(chart.legendShown());
    EXPECT_TRUE(chart.plot()->legend->visible());
    EXPECT_EQ(chart.plot()->xAxis->label(), "pH");
    EXPECT_TRUE(chart.plot()->xAxis->rangeReversed());
    EXPECT_EQ(chart.plot()->yAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(chart.yAxis().min(), 1); // decades around 1..5
    EXPECT_EQ(chart.yAxis().max(), 10);
    EXPECT_EQ(chart.marginLeft(), 40);
    EXPECT_EQ(chart.marginBottom(), 40);
}

TEST(Chart, NewSeriesGetDistinctColoursAndShapesByPosition)
{
    std::set<int> colours;
    std::set<int> shapes;
    for (int s = 1; s <= 12; ++s) {
        colours.insert(defaultSeriesStyle(s).line.color);
        shapes.insert(defaultSeriesStyle(s).symbol.shape);
        EXPECT_EQ(defaultSeriesStyle(s).line.pattern, LineSolid);
    }
    EXPECT_EQ(colours.size(), 12u);
    EXPECT_GE(shapes.size(), 10u);

    Chart chart;
    ChartGroup& g = chart.group(1);
    g.appendStyle();
    g.appendStyle();
    EXPECT_EQ(g.style(2), defaultSeriesStyle(2));
    EXPECT_EQ(g.effectiveStyle(5), defaultSeriesStyle(5)); // beyond the list
    g.clearStyles();
    EXPECT_EQ(g.styleCount(), 0);
    EXPECT_THROW(g.style(1), std::out_of_range);
}

TEST(Chart, LinePatternAndSymbolCodesReachTheDrawing)
{
    struct Case {
        int pattern;
        Qt::PenStyle pen;
        int shape;
        QCPScatterStyle::ScatterShape scatter;
    };
    const Case cases[] = {
        {LineNone, Qt::NoPen, SymbolNone, QCPScatterStyle::ssNone},
        {LineSolid, Qt::SolidLine, SymbolDot, QCPScatterStyle::ssDisc},
        {LineLongDash, Qt::CustomDashLine, SymbolBox, QCPScatterStyle::ssSquare},
        {LineDotted, Qt::DotLine, SymbolTriangle, QCPScatterStyle::ssTriangle},
        {LineShortDash, Qt::CustomDashLine, SymbolDiamond, QCPScatterStyle::ssDiamond},
        {LineLslDash, Qt::CustomDashLine, SymbolStar, QCPScatterStyle::ssStar},
        {LineDashDot, Qt::DashDotLine, SymbolVertLine, QCPScatterStyle::ssCustom},
        {LineSolid, Qt::SolidLine, SymbolHorizLine, QCPScatterStyle::ssCustom},
        {LineSolid, Qt::SolidLine, SymbolCross, QCPScatterStyle::ssCross},
        {LineSolid, Qt::SolidLine, SymbolCircle, QCPScatterStyle::ssCircle},
        {LineSolid, Qt::SolidLine, SymbolSquare, QCPScatterStyle::ssSquare},
    };
    Chart chart;
    const int n = static_cast<int>(std::size(cases));
    for (int s = 1; s <= n; ++s) {
        chart.group(1).appendStyle();
        ChartSeriesStyle& st = chart.group(1).style(s);
        st.line.pattern = cases[s - 1].pattern;
        st.line.color = chartRgb(10, 20, 30);
        st.line.width = 2;
        st.symbol.shape = cases[s - 1].shape;
        st.symbol.size = 6;
    }
    fill(chart, n, 4);
    ASSERT_EQ(chart.plot()->plottableCount(), n);
    for (int s = 1; s <= n; ++s) {
        SCOPED_TRACE(s);
        QCPCurve* c = curve(chart, s - 1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->pen().style(), cases[s - 1].pen);
        if (cases[s - 1].pen != Qt::NoPen) {
            EXPECT_EQ(c->pen().color(), QColor(10, 20, 30));
            EXPECT_EQ(c->pen().widthF(), 2);
        }
        EXPECT_EQ(c->scatterStyle().shape(), cases[s - 1].scatter);
    }
    // Box is outlined, Square filled.
    EXPECT_EQ(curve(chart, 2)->scatterStyle().brush().style(), Qt::NoBrush);
    EXPECT_NE(curve(chart, 10)->scatterStyle().brush().style(), Qt::NoBrush);

    // Symbol size 0 or line width 0 turns that part off.
    chart.group(1).style(1).line.pattern = LineSolid;
    chart.group(1).style(1).line.width = 0;
    chart.group(1).style(2).symbol.size = 0;
    chart.refresh();
    EXPECT_EQ(curve(chart, 0)->pen().style(), Qt::NoPen);
    EXPECT_EQ(curve(chart, 1)->scatterStyle().shape(), QCPScatterStyle::ssNone);
}

TEST(Chart, HoleValuesAndNonNumbersAreGapsThatBreakTheLine)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setHold(true);
    g.setSeriesCount(2);
    g.setX(1, {1, 2, ChartHole, 4, 5});
    g.setYAll({{1, ChartHole, 3, 4, 5}, {1, 2, 3, std::nan(""), 5}});
    g.setHold(false);
    chart.refresh();
    EXPECT_EQ(g.drawnPointCount(1), 3); // points 1, 4, 5
    EXPECT_EQ(g.drawnPointCount(2), 3); // points 1, 2, 5
    // The line is broken: the curve holds a NaN point where the gaps are, in order.
    const auto data = curve(chart, 0)->data();
    ASSERT_EQ(data->size(), 5);
    EXPECT_TRUE(std::isnan(data->at(1)->value));
    EXPECT_TRUE(std::isnan(data->at(2)->key));
    EXPECT_EQ(data->at(3)->key, 4);
    // The gaps do not widen the ranges.
    EXPECT_EQ(chart.yAxis().max(), 5);

    // Without a line, gap points are simply left out.
    g.appendStyle();
    g.style(1).line.pattern = LineNone;
    chart.refresh();
    EXPECT_EQ(curve(chart, 0)->data()->size(), 3);
}

// On a logarithmic axis a value of 0 or below is a gap as the hole value is: the point is not
// drawn, not counted, and widens neither axis (as a chart of the drawn points alone would show).
TEST(Chart, OnALogarithmicAxisAValueOfZeroOrBelowIsAGapTheCountAndBothRangesLeaveOut)
{
    struct Case {
        const char* what;
        bool logX, logY;
        std::vector<double> x, y;
        std::vector<std::size_t> drawn; // by hand: the points with no gap
    };
    const Case cases[] = {
        {"log Y: 0 and -1 left out", false, true, {1, 2, 3, 4}, {1, 0, -1, 10}, {0, 3}},
        {"log Y: the X of a point left out", false, true, {1, 2, 3, 4}, {0, 1, 10, -1}, {1, 2}},
        {"log X: the Y of a point left out", true, false, {0, 1, 10, -5}, {100, 2, 3, -50}, {1, 2}},
        {"both logarithmic", true, true, {1, 0, 10, 100}, {10, 1000, 0, 100}, {0, 3}},
        {"linear: 0 and below are drawn", false, false, {0, -1, 2}, {-3, 0, 1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        Chart chart, drawnOnly;
        std::vector<double> x, y;
        for (std::size_t p : c.drawn) {
            x.push_back(c.x[p]);
            y.push_back(c.y[p]);
        }
        for (auto [ch, xs, ys] : {std::tuple{&chart, c.x, c.y}, std::tuple{&drawnOnly, x, y}}) {
            ch->xAxis().setLogarithmic(c.logX);
            ch->yAxis().setLogarithmic(c.logY);
            ChartGroup& g = ch->group(1);
            g.setHold(true);
            g.setSeriesCount(1);
            g.setX(1, xs);
            g.setY(1, ys);
            g.setHold(false);
            ch->refresh();
        }
        const int drawn = static_cast<int>(c.drawn.size());
        EXPECT_EQ(chart.group(1).drawnPointCount(1), drawn) << c.what;
        int painted = 0;
        for (auto it = curve(chart, 0)->data()->constBegin(); it != curve(chart, 0)->data()->constEnd(); ++it)
            painted += std::isnan(it->value) ? 0 : 1;
        EXPECT_EQ(painted, drawn) << c.what;
        EXPECT_EQ(chart.xAxis().min(), drawnOnly.xAxis().min()) << c.what;
        EXPECT_EQ(chart.xAxis().max(), drawnOnly.xAxis().max()) << c.what;
        EXPECT_EQ(chart.yAxis().min(), drawnOnly.yAxis().min()) << c.what;
        EXPECT_EQ(chart.yAxis().max(), drawnOnly.yAxis().max()) << c.what;
    }

    // Group 2 by the second Y axis's scale, group 1 by the Y axis's.
    Chart chart;
    chart.y2Axis().setLogarithmic(true);
    for (int n : {1, 2}) {
        chart.group(n).setSeriesCount(1);
        chart.group(n).setX(1, {1, 2, 3});
        chart.group(n).setY(1, {0, 5, -2});
    }
    EXPECT_EQ(chart.group(1).drawnPointCount(1), 3);
    EXPECT_EQ(chart.group(2).drawnPointCount(1), 1);

    // A bar at an X of 0 on a logarithmic X axis has no place.
    Chart bars;
    bars.xAxis().setLogarithmic(true);
    bars.group(1).setDrawingType(DrawBars);
    bars.group(1).setSeriesCount(1);
    bars.group(1).setX(1, {0, 1});
    bars.group(1).setY(1, {2, 3});
    EXPECT_FALSE(bars.group(1).barSpan(1, 1).has_value());
    EXPECT_TRUE(bars.group(1).barSpan(1, 2).has_value());
}

TEST(Chart, PointsKeepTheirOrderWhenXRunsBackwards)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setX(1, {3, 1, 2});
    g.setY(1, {30, 10, 20});
    chart.refresh();
    const auto data = curve(chart, 0)->data();
    ASSERT_EQ(data->size(), 3);
    EXPECT_EQ(data->at(0)->key, 3);
    EXPECT_EQ(data->at(2)->key, 2);
}

TEST(Chart, HoldStopsDrawingUntilReleased)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setHold(true);
    g.setSeriesCount(3);
    g.setPointCount(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.plot()->plottableCount(), 0);
    EXPECT_EQ(g.pointCount(), 4);
    EXPECT_EQ(g.pointCount(3), 4);
    g.setHold(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.plot()->plottableCount(), 3);
}

TEST(Chart, EverySeriesUsesSeriesOnesXUnlessItHasItsOwn)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setSeriesCount(2);
    g.setX(1, {1, 2, 3});
    g.setYAll({{1, 2, 3}, {-100, 5, 6}}); // -100 stays as given
    EXPECT_EQ(g.x(2), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(g.y(2, 1), -100);
    g.setX(2, {7, 8, 9});
    EXPECT_EQ(g.x(2, 3), 9);
    EXPECT_EQ(g.x(1, 3), 3);
    // A new series count keeps the existing series' points.
    g.setSeriesCount(3);
    EXPECT_EQ(g.y(1, 3), 3);
    EXPECT_EQ(g.pointCount(3), 3);
}

TEST(Chart, TheLegendListsShownSeriesWithATextAndASeriesLeftOutDrawsNoPoint)
{
    Chart chart;
    chart.setLegendShown(true);
    ChartGroup& g = chart.group(1);
    g.appendLegend("H2A");
    g.appendLegend("");
    g.appendLegend("A-2");
    fill(chart, 3, 5);
    EXPECT_EQ(chart.plot()->legend->itemCount(), 2);
    EXPECT_EQ(g.drawnPointCount(1), 5);
    g.setSeriesShown(1, false);
    EXPECT_FALSE(g.seriesShown(1));
    chart.refresh();
    EXPECT_EQ(chart.plot()->plottableCount(), 2);
    EXPECT_EQ(chart.plot()->legend->itemCount(), 1);
    // A series left out draws no point, and counts none.
    EXPECT_EQ(g.drawnPointCount(1), 0);
    EXPECT_EQ(g.drawnPointCount(2), 5);
    g.clearLegends();
    EXPECT_TRUE(g.legendTexts().isEmpty());
}

TEST(Chart, LabelsOutsideTheAxisRangesAreNotDrawn)
{
    Chart chart;
    fill(chart, 1, 10); // x 0..10, y 0..10
    chart.setLabel(1, {"inside", 5, 5});
    chart.setLabel(3, {"above", 5, 50});
    EXPECT_EQ(chart.labelCount(), 3);
    EXPECT_TRUE(chart.labelDrawn(1));
    EXPECT_FALSE(chart.labelDrawn(2)); // an empty slot
    EXPECT_FALSE(chart.labelDrawn(3));
    chart.refresh();
    EXPECT_EQ(chart.plot()->itemCount(), 1);
    // Setting only Y keeps the text and X.
    chart.setLabelPosition(3, chart.label(3).x, 2);
    EXPECT_EQ(chart.label(3).text, "above");
    EXPECT_TRUE(chart.labelDrawn(3));
    chart.yAxis().setMax(1);
    EXPECT_FALSE(chart.labelDrawn(1));
    chart.removeLabels();
    EXPECT_EQ(chart.labelCount(), 0);
}

TEST(Chart, BarTypesDrawOneSeriesOrAllSeriesGroupedWithNoBarForAGap)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setDrawingType(DrawGroupedBars);
    g.setSeriesCount(3);
    g.setX(1, {1, 2, 3, 4});
    g.setYAll({{0.5, -0.2, ChartHole, 0.1}, {0, 0, 0, 0}, {-0.3, 0.4, 0.2, 0}});
    chart.refresh();
    ASSERT_EQ(chart.plot()->plottableCount(), 3);
    auto* bars = qobject_cast<QCPBars*>(chart.plot()->plottable(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_NE(bars->barsGroup(), nullptr);
    EXPECT_EQ(bars->data()->size(), 3);
    EXPECT_LE(chart.yAxis().min(), -0.3);
    EXPECT_EQ(chart.xAxis().min(), 0);

    g.setDrawingType(DrawBars);
    g.setSeriesShown(1, false);
    g.setSeriesShown(3, false);
    chart.refresh();
    ASSERT_EQ(chart.plot()->plottableCount(), 1);
    auto* one = qobject_cast<QCPBars*>(chart.plot()->plottable(0));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->barsGroup(), nullptr);
}

// Each point's bars stand around its own X: the shown series share the room side by side in
// their order, a series left out takes no place, and the drawing agrees at every size.
TEST(Chart, BarsOfThePointsShownSeriesShareTheRoomAroundItsX)
{
    Chart chart;
    ChartGroup& g = chart.group(1);
    g.setDrawingType(DrawGroupedBars);
    g.setSeriesCount(4);
    std::vector<double> x;
    for (int p = 1; p <= 12; ++p)
        x.push_back(p);
    g.setX(1, x);
    g.setYAll({std::vector<double>(12, 0.5), std::vector<double>(12, 0), std::vector<double>(12, -0.3),
               std::vector<double>(12, 0)});
    chart.xAxis().setMin(0);
    chart.xAxis().setMax(13);
    chart.show();

    struct Case {
        int type;
        std::vector<int> shown;
        std::vector<double> left; // each shown series' left edge, less the point's X
        double width;
    };
    const Case cases[] = {
        {DrawGroupedBars, {1, 3}, {-0.4, 0}, 0.4},
        {DrawGroupedBars, {1, 2, 3}, {-0.4, -0.4 + 0.8 / 3, -0.4 + 1.6 / 3}, 0.8 / 3},
        {DrawGroupedBars, {1, 2, 3, 4}, {-0.4, -0.2, 0, 0.2}, 0.2},
        {DrawBars, {3}, {-0.4}, 0.8},
    };
    for (const Case& c : cases)
        for (const QSize size : {QSize(587, 187), QSize(1400, 300)}) {
            SCOPED_TRACE(testing::Message() << c.shown.size() << " shown at " << size.width() << " px");
            g.setDrawingType(c.type);
            for (int s = 1; s <= 4; ++s)
                g.setSeriesShown(s, std::count(c.shown.begin(), c.shown.end(), s) > 0);
            chart.resize(size);
            for (int s = 1; s <= 4; ++s)
                if (std::count(c.shown.begin(), c.shown.end(), s) == 0)
                    EXPECT_FALSE(g.barSpan(s, 1).has_value()) << "series " << s;
            for (std::size_t k = 0; k < c.shown.size(); ++k) {
                const int s = c.shown[k];
                const DrawnBars drawn = drawnBars(chart, int(k));
                ASSERT_EQ(drawn.middles.size(), 12u);
                EXPECT_NEAR(drawn.width, c.width, 1e-12);
                for (int p = 1; p <= 12; ++p) {
                    const auto span = g.barSpan(s, p);
                    ASSERT_TRUE(span.has_value());
                    EXPECT_NEAR(span->first, p + c.left[k], 1e-12) << "series " << s << " point " << p;
                    EXPECT_NEAR(span->second - span->first, c.width, 1e-12);
                    // Within a pixel of where the model says.
                    EXPECT_NEAR(drawn.middles[std::size_t(p - 1)], (span->first + span->second) / 2, 13.0 / size.width())
                        << "series " << s << " point " << p;
                }
            }
        }
    g.setDrawingType(DrawPlot);
    EXPECT_FALSE(g.barSpan(1, 1).has_value());
}

// Both axes numbered at every unit from 0 to 42, and from 0 to 2000: every number where they
// have room; where they would run into one another (by a space across, overlapping up), those
// at every multiple of the least round step (1, 2 or 5 times a power of ten units) that keeps
// them apart, and no other, not even at an end; every unit keeps its tick while the ticks
// stand 2 pixels apart, else the ticks thin by the same rule; and the chart judges again
// whenever its size changes.
TEST(Chart, NumbersThatWouldRunTogetherStandOnTheLeastRoundStepThatKeepsThemApart)
{
    struct Case {
        int last;
        QSize size;
        bool thinned;
    };
    const Case cases[] = {{42, {1600, 1000}, false}, {42, {587, 187}, true},  {42, {1600, 1000}, false},
                          {42, {420, 320}, true},    {2000, {587, 387}, true}, {2000, {1600, 1000}, true},
                          {2000, {420, 320}, true}};
    Chart chart;
    fill(chart, 1, 41);
    chart.show();
    for (const Case& c : cases) {
        for (ChartAxis* a : {&chart.xAxis(), &chart.yAxis()}) {
            a->setMin(0);
            a->setMax(c.last);
            a->setNumberSpacing(1);
            a->setTickSpacing(1);
        }
        chart.resize(c.size * (chart.logicalDpiX() / 96.0)); // as large on a screen of more dots
        for (QCPAxis* axis : {chart.plot()->xAxis, chart.plot()->yAxis}) {
            SCOPED_TRACE(testing::Message() << (axis == chart.plot()->xAxis ? "X" : "Y") << " of 0.." << c.last << " at "
                                            << chart.width() << " x " << chart.height());
            const round_steps::Steps steps = round_steps::expectRoundSteps(chart, axis, 1, 1);
            EXPECT_EQ(steps.numbers > 1, c.thinned) << "numbered every " << steps.numbers;
            EXPECT_EQ(steps.ticks > 1, c.last == 2000) << "a tick every " << steps.ticks;
        }
    }
}

TEST(Chart, PrintsItsPictureWhereAndAsLargeAsAsked)
{
    Chart chart;
    chart.resize(600, 400);
    fill(chart, 2, 20);
    RecordingPrinter printer;
    // Fitted to the page when no box is given.
    ASSERT_TRUE(chart.print(printer, 3, 4, 0, 0, 0, 0));
    ASSERT_EQ(printer.items.size(), 1);
    const QSizeF page = printer.pageSizeTwips();
    EXPECT_NEAR(printer.items[0].rect.width(), page.width(), 1);
    EXPECT_NEAR(printer.items[0].rect.height(), page.width() * 400 / 600, 1);
    // Stretched into a box given in 1/238 cm: 476 = 2 cm.
    ASSERT_TRUE(chart.print(printer, 1, 5, 476, 476, 3570, 2380));
    const QRectF box = printer.items.last().rect;
    EXPECT_NEAR(box.left(), 2 * 567, 1);
    EXPECT_NEAR(box.width(), 15 * 567, 1);
    EXPECT_NEAR(box.height(), 10 * 567, 1);
    // To the width: proportions kept.
    ASSERT_TRUE(chart.print(printer, 1, 2, 0, 0, 2380, 0));
    EXPECT_NEAR(printer.items.last().rect.height(), 10 * 567 * 400.0 / 600, 1);
    printer.available = false;
    EXPECT_FALSE(chart.print(printer, 3, 4, 0, 0, 0, 0));
}

TEST(Chart, SavesAJpegWholeOrReportsWhyNot)
{
    Chart chart;
    fill(chart, 2, 20);
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.jpg");
    EXPECT_FALSE(chart.saveJpeg(path).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage(path).size(), chart.size());
    EXPECT_TRUE(chart.saveJpeg(dir.filePath("no-such-folder/chart.jpg")).has_value());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // nothing left behind
}

// A picture that cannot be written says why in the words of every other file of the program.
TEST(Chart, APictureNotWrittenSaysWhyAsEveryFileDoes)
{
    Chart chart;
    fill(chart, 2, 20);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.jpg"));
    const QString missing = dir.filePath("no-such-folder");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {missing + "/chart.jpg", missing + "/chart.jpg could not be written: the folder " + missing + " does not exist."},
        {dir.filePath("taken.jpg"), dir.filePath("taken.jpg") + " could not be written: a folder of that name is in the way."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart.saveJpeg(c.path).value_or(QString()), c.message);
}

TEST(Chart, OnePictureOfEachChartKind)
{
    const QString folder = pictureFolder();
    {   // lines with a gap and the X axis along the top
        Chart chart;
        chart.resize(607, 360);
        chart.setTitle("Lines");
        chart.setLegendShown(true);
        chart.setMargins(40, 40, 40, 40);
        ChartGroup& g = chart.group(1);
        g.setHold(true);
        g.setSeriesCount(3);
        std::vector<double> x;
        std::vector<std::vector<double>> y(3);
        for (int p = 0; p <= 40; ++p) {
            x.push_back(p * 0.35);
            y[0].push_back(-1 - p * 0.3);
            y[1].push_back(p == 20 ? ChartHole : -4 + 3 * std::sin(p / 5.0));
            y[2].push_back(-14 + p * 0.2);
        }
        g.setX(1, x);
        g.setYAll(y);
        for (const char* legend : {"H2A", "HA-", "A-2"}) {
            g.appendStyle();
            g.appendLegend(legend);
        }
        g.setHold(false);
        chart.yAxis().setMin(-10);
        chart.yAxis().setOrigin(chart.yAxis().max());
        chart.xAxis().setTitle("pH");
        chart.yAxis().setTitle("log C");
        chart.setLabel(1, {"gap at p = 20", 7, -1});
        EXPECT_TRUE(chart.picture().save(folder + "/lines.png"));
    }
    {   // scatter on the second Y axis beside group 1
        Chart chart;
        chart.resize(607, 360);
        chart.setLegendShown(true);
        fill(chart, 2, 15);
        chart.group(1).appendLegend("calc 1");
        chart.group(1).appendLegend("calc 2");
        ChartGroup& exp = chart.group(2);
        exp.setSeriesCount(1);
        exp.setX(1, {2, 5, 9, 12});
        exp.setY(1, {3, 11, 17, 26});
        exp.appendStyle();
        exp.style(1).line.pattern = LineNone;
        exp.style(1).symbol = {SymbolBox, 0, 4};
        exp.appendLegend("Exp");
        chart.y2Axis().setMin(chart.yAxis().min());
        chart.y2Axis().setMax(chart.yAxis().max());
        EXPECT_TRUE(chart.picture().save(folder + "/scatter.png"));
    }
    {   // grouped bars of residuals
        Chart chart;
        chart.resize(587, 187);
        ChartGroup& g = chart.group(1);
        g.setDrawingType(DrawGroupedBars);
        g.setSeriesCount(3);
        g.setX(1, {1, 2, 3, 4, 5, 6});
        g.setYAll({{0.5, -0.2, 0.1, 0.3, -0.4, 0}, {0.1, 0.2, -0.3, 0, 0.1, 0.2}, {-0.3, 0.4, 0.2, 0, 0.1, -0.1}});
        chart.xAxis().setMin(0);
        chart.xAxis().setMax(7);
        chart.xAxis().setNumberSpacing(1);
        chart.xAxis().setTickSpacing(1);
        chart.xAxis().setTitle("Point number");
        chart.yAxis().setTitle("DX");
        EXPECT_TRUE(chart.picture().save(folder + "/bars.png"));
    }
    {   // areas as symbols over one X vector
        Chart chart;
        chart.resize(607, 360);
        chart.setLegendShown(true);
        ChartGroup& g = chart.group(1);
        g.setHold(true);
        g.setSeriesCount(3);
        std::vector<double> x;
        std::vector<std::vector<double>> y(3);
        // 6000 points: enough for the symbols to be drawn as ready-made pictures.
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 60; ++j) {
                x.push_back(2 + i * 0.1);
                const double yy = -8 + j * 0.4 / 3;
                const int area = x.back() < 4.5 ? 0 : x.back() < 7.2 + 0.1 * j ? 1 : 2;
                for (int a = 0; a < 3; ++a)
                    y[static_cast<std::size_t>(a)].push_back(a == area ? yy : ChartHole);
            }
        g.setX(1, x);
        g.setYAll(y);
        for (const char* legend : {"H2A", "HA-", "A-2"}) {
            g.appendStyle();
            g.style(g.styleCount()).symbol.size = 3;
            g.style(g.styleCount()).line.pattern = LineNone;
            g.appendLegend(legend);
        }
        g.setHold(false);
        chart.xAxis().setMin(2);
        chart.yAxis().setMin(-8);
        EXPECT_TRUE(chart.picture().save(folder + "/areas.png"));
    }
}
