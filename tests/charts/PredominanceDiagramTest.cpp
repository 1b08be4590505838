// "&Predominance Diagram" over predominance records as the results window copied them.
#include "ChartPixels.h"
#include "ChartWindowsFixture.h"
#include "DrawnNumbers.h"

#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include "platform/Twips.h"

namespace {
// NaN and both infinities count as a gap too, besides finite values from ChartHole upwards. A
// large negative number such as -9999 is not a gap here, so a marker value left in the data would
// fail the checks.
bool gap(double v) { return !std::isfinite(v) || v >= platform::ChartHole; }
}

// Each test sets NoOfPoints and the shown records, calls diagram() and reads the result back from
// chart group 1. The numbers in braces in a rec() call are the rows listed in SetUp, so {4} is HAc
// and {2} is Ac-.
class DomDiagramTest : public ChartWindowsTest {
protected:
    void SetUp() override
    {
        ChartWindowsTest::SetUp();
        // Rows 1-5: H+, Ac-, Na+, HAc, OH-.
        loadAcetate(6);
    }
    void diagram()
    {
        // A disabled action ignores trigger(), so it is enabled first whatever state the menu is
        // in.
        main->item(QStringLiteral("Main_DominanseDiag"))->setEnabled(true);
        main->item(QStringLiteral("Main_DominanseDiag"))->trigger();
        // Objects handed to deleteLater are destroyed here, not at some later return to the event
        // loop, so the checks after diagram() don't meet leftovers.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // ASSERT_NE needs a void function and leaves just this helper: if the box isn't found, the
    // failure is recorded but the calling test carries on.
    void tick(const char* name, bool on)
    {
        auto* box = input->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setChecked(on);
    }
};

TEST_F(DomDiagramTest, OneSeriesOfSymbolsPerAreaNamedByTheCurrentMatrixWithGapsOutside)
{
    NoOfPoints = 6;
    // HAc (4) holds records 1, 2 and 4, Ac- (2) holds 3, 5 and 6. The first record is HAc, yet the
    // legend below starts with the renamed Ac-: series follow the row number, not the order of
    // appearance.
    setShownRecords({rec(2, -3, {4}), rec(4, -3, {4}), rec(6, -3, {2}), rec(2, -2, {4}), rec(4, -2, {2}),
                     rec(6.123456789, -2, {2})});
    // The names are read when the diagram is made.
    input->Chem_MX_Grid->setTextMatrix(3, 1, QStringLiteral("Acetate"));
    diagram();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(isLoaded<ResultChart>());
    EXPECT_TRUE(win<ResultChart>().isVisible());
    EXPECT_TRUE(enabled("Main_Chart1Win"));
    EXPECT_TRUE(enabled("PrintChart1"));
    EXPECT_EQ(NoPlotSeries, 2);
    EXPECT_EQ(PlotYCols(0), 0);
    EXPECT_EQ(PlotYCols(2), 0);

    const platform::ChartGroup& g = chart().group(1);
    EXPECT_EQ(g.legendTexts(), (QStringList{"Acetate", "HAc"}));
    // Each series spans all six records, with gaps at the three that belong to the other one.
    // Point numbers therefore equal record numbers in both.
    EXPECT_EQ(g.pointCount(), 6);
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(g.effectiveStyle(s).symbol.size, 3);
        EXPECT_EQ(g.effectiveStyle(s).line.pattern, platform::LineNone);
    }
    EXPECT_NE(g.effectiveStyle(1).symbol.color, g.effectiveStyle(2).symbol.color);
    EXPECT_EQ(drawn(1).size(), 3u);
    EXPECT_EQ(drawn(2), (std::vector<std::pair<double, double>>{{2, -3}, {4, -3}, {2, -2}}));
    EXPECT_TRUE(gap(g.y(2, 3))); // a record outside the area: a gap, never -9999
    EXPECT_EQ(g.x(1, 6), double(6.123456789f)); // through single precision
    EXPECT_EQ(chart().xAxis().min(), 2);
    EXPECT_EQ(chart().yAxis().min(), -3);
    EXPECT_EQ(chart().marginRight(), 40);
    EXPECT_TRUE(chart().legendShown());

    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(folder);
    ResultChart& w = win<ResultChart>();
    // The chart is redrawn and pending paint events are handled before the grab, so the picture
    // shows the finished diagram.
    w.UserChart->refresh();
    QApplication::processEvents();
    const QPixmap picture = w.grab();
    // At 96 dpi a pixel is 15 twips, which makes the picture 615 x 396 pixels.
    EXPECT_EQ(picture.size(), QSize(platform::twipsToPixelsX(9225), platform::twipsToPixelsY(5940)));
    EXPECT_TRUE(picture.save(folder + "/user-chart-predominance.png"));
}

// The axes start at the least x and y of the records, so points lie on the left and bottom
// edges: their symbols are painted whole, over the axis lines. The numbers stay on whole values
// of their spacing, also after the chart editor's Scaling Apply sends the minima back.
TEST_F(DomDiagramTest, PointsOnTheEdgesArePaintedWholeAndTheNumbersStayOnWholeValues)
{
    std::vector<charts::DomRecord> records;
    // 121 points, x from -2.37 to 2.63 and y from -4.2 to -0.2. Neither minimum is a whole number,
    // so numbering that started at the axis minimum would show.
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            records.push_back(rec(-2.37 + 0.5 * i, -4.2 + 0.4 * j, {4}));
    NoOfPoints = int(records.size());
    setShownRecords(records);
    diagram();
    platform::Chart& c = chart();
    ASSERT_EQ(c.xAxis().min(), double(float(-2.37)));
    const int colour = c.group(1).effectiveStyle(1).symbol.color;
    const ChartPixels p = chartPixels(c);
    const double edgeX = c.xAxis().min(), edgeY = c.yAxis().min();
    // These are y values of real records (j = 2, 5 and 8), and the x values further down are i =
    // 3, 5 and 7. Two pixels outwards lies beyond the axis line, where a symbol clipped to the
    // plot area would leave no colour.
    for (double y : {-3.4, -2.2, -1.0}) {
        const QPoint at = p.at(edgeX, y);
        EXPECT_TRUE(showsColour(p.colour(at + QPoint(-2, 0)), colour)) << "left of the point at y " << y;
        EXPECT_TRUE(showsColour(p.colour(at), colour)) << "on the axis at y " << y;
    }
    for (double x : {-0.87, 0.13, 1.13}) {
        const QPoint at = p.at(x, edgeY);
        EXPECT_TRUE(showsColour(p.colour(at + QPoint(0, 2)), colour)) << "below the point at x " << x;
        EXPECT_TRUE(showsColour(p.colour(at), colour)) << "on the axis at x " << x;
    }

    win<ResultChart>().cmdChart[3]->click();
    win<ModifyChart>().cmdScaleApp->click();
    std::vector<std::string> numbers;
    for (const DrawnNumber& n : drawnNumbers(c, c.plot()->xAxis).numbers)
        numbers.push_back(n.text.toStdString());
    // Counting from the minimum would give -2.37, -1.37 and so on.
    EXPECT_EQ(numbers, (std::vector<std::string>{"-2", "-1", "0", "1", "2", "3"}));
    unload<ModifyChart>();
}

TEST_F(DomDiagramTest, MillivoltsInsteadOfPeOnTheTickedAxis)
{
    NoOfPoints = 2;
    setShownRecords({rec(1.5, -4, {1}), rec(2.5, -5, {2})});
    // Millivolts per pe unit, proportional to absolute temperature: 59.1594 * 308.15 / 298.15 =
    // 61.1436.
    const double f25 = 59.15941160927434, f35 = 61.1436279973097;
    struct Case {
        const char* what;
        bool x, y, temp;
        const char* t;
        double fx, fy;
    };
    // The second case has 35 in the text box but the temperature box unticked, so 25 degrees must
    // still apply.
    const Case cases[] = {
        {"none", false, false, false, "", 1, 1},
        {"x at 25", true, false, false, "35", f25, 1},
        {"x at 35", true, false, true, "35", f35, 1},
        {"y at 35", false, true, true, "35", 1, f35},
        {"a temperature that is no number: 25", false, true, true, "warm", 1, f25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tick("DomXEMF", c.x);
        tick("DomYEMF", c.y);
        tick("Temperature_chk", c.temp);
        input->temperatur->setText(QString::fromLatin1(c.t));
        diagram();
        ASSERT_TRUE(isLoaded<ResultChart>());
        const platform::ChartGroup& g = chart().group(1);
        // 1.5 and -4 are exact in single precision, so the tight tolerance checks the product: 1.5
        // * 59.1594 = 88.739 rounded to single would be off by more than 1e-9.
        EXPECT_NEAR(g.x(1, 1), 1.5 * c.fx, 1e-9);
        EXPECT_NEAR(g.y(1, 1), -4 * c.fy, 1e-9);
        EXPECT_TRUE(gap(g.y(1, 2)));
        // The minimum comes from record 2, which is a gap in series 1: the axis covers the records
        // of all areas.
        EXPECT_NEAR(chart().yAxis().min(), -5 * c.fy, 1e-9);
        EXPECT_NEAR(chart().xAxis().min(), 1.5 * c.fx, 1e-9);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(DomDiagramTest, MissingPointsAreReportedAndFourEntriesStopTheDiagram)
{
    // Four points expected and two records present give the 2 in the message; the two records are
    // still drawn.
    NoOfPoints = 4;
    setShownRecords({rec(1, 1, {1}), rec(2, 1, {1})});
    diagram();
    EXPECT_EQ(messages.texts, QStringList{"In 2 points have not the equilibrium composition been obtained."});
    EXPECT_EQ(drawn(1).size(), 2u);

    messages.texts.clear();
    // With the first chart unloaded, isLoaded at the end tells whether the second call made a
    // window.
    unload<ResultChart>();
    NoOfPoints = 2;
    charts::DomRecord four = rec(2, 1, {1, 2, 3});
    // Just the count is raised, the list still has three entries.
    four.n = 4;
    setShownRecords({rec(1, 1, {1}), four});
    diagram();
    EXPECT_EQ(messages.texts, QStringList{"Sorry, TERVIX can only make predominance diagram with maxiumum three "
                                          "solid phases present at the same time!!"});
    EXPECT_FALSE(isLoaded<ResultChart>());
    EXPECT_TRUE(enabled("Main_Chart1Win")); // the menu still enables "Char&t"
}

TEST_F(DomDiagramTest, NoRecordsOrNoEntriesGiveAnEmptyChart)
{
    NoOfPoints = 3;
    setShownRecords({});
    diagram();
    EXPECT_EQ(messages.texts, QStringList{"In 3 points have not the equilibrium composition been obtained."});
    ASSERT_TRUE(isLoaded<ResultChart>());
    EXPECT_EQ(chart().group(1).seriesCount(), 0);
    EXPECT_EQ(NoPlotSeries, 0);
    chart().refresh();

    messages.texts.clear();
    // Three records for three points, so nothing is reported, although none of them names an area.
    setShownRecords({rec(1, 1, {}), rec(2, 1, {}), rec(3, 1, {})});
    diagram();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(chart().group(1).seriesCount(), 0);
    // All y values are 1, yet the axis must keep a range above zero width.
    EXPECT_LT(chart().yAxis().min(), chart().yAxis().max());
    chart().refresh();
}

TEST_F(DomDiagramTest, TheDiagramComesFromTheRecordsOfTheShownResults)
{
    // The results window copies the records when it loads; a later solver run (a calculator,
    // a fitting evaluation) that replaces the live records changes nothing.
    NoDomPoints(1, 1) = 2;
    // One column per record: row 1 holds x and row 4 the entry, so these are HAc at x 3 and Ac- at
    // x 5.
    DomDiaRes.resize(1, 50, 1, 2);
    DomDiaRes(1, 1) = 3;
    DomDiaRes(2, 1) = -1;
    DomDiaRes(3, 1) = 1;
    DomDiaRes(4, 1) = 4;
    DomDiaRes(1, 2) = 5;
    DomDiaRes(2, 2) = -1;
    DomDiaRes(3, 2) = 1;
    DomDiaRes(4, 2) = 2;
    // Loading must come after the records are filled in and before they are overwritten, since
    // this is when they are copied.
    loadAcetate(2);
    // Read live, these values would show up as OH-, x 99 or an empty chart.
    DomDiaRes(4, 1) = 5;
    DomDiaRes(1, 2) = 99;
    NoDomPoints(1, 1) = 0;
    diagram();
    const platform::ChartGroup& g = chart().group(1);
    EXPECT_EQ(g.legendTexts(), (QStringList{"Ac-", "HAc"}));
    EXPECT_EQ(g.x(1, 2), 5);

    // Drawing the same diagram twice gives the same chart, whatever was shown between.
    chart().group(2).setSeriesCount(1);
    diagram();
    // The series put into group 2 in between must be gone after the redraw.
    EXPECT_EQ(chart().group(2).seriesCount(), 0);
    EXPECT_EQ(chart().group(1).legendTexts(), (QStringList{"Ac-", "HAc"}));
    EXPECT_EQ(chart().group(1).x(1, 2), 5);
}
