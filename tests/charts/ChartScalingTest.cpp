// The user chart as the chemist sets it on the chart editor's "&Scaling" tab: the numbers and
// ticks counted from the origin typed, the other axis crossing where that origin is drawn (on a
// reversed axis too) with the curves painted over it, the spacings read back as the chart uses
// them, and the printout numbered as the screen.
#include "ChartEditorFixture.h"
#include "ChartPixels.h"
#include "DrawnNumbers.h"
#include "GridMouse.h"
#include "PdfPaint.h"

#include "platform/Values.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <string>
#include <vector>

namespace {

// The fields of one axis on the Scaling tab, in the tab's order.
struct AxisFields {
    QLineEdit *min, *max, *origin, *number, *tick;
    QCheckBox* reversed;
};

AxisFields fieldsOf(ModifyChart& e, bool x)
{
    if (x)
        return {e.Xmin, e.Xmax, e.Xorigin, e.Xnum, e.Xtic, e.ChkBoxXRev};
    return {e.Ymin, e.Ymax, e.Yorigin, e.Ynum, e.Ytic, e.ChkBoxYRev};
}

// A click in the middle of a control.
void clickMiddle(QWidget* control) { clickFromWindowSystem(control, QRectF(control->rect()).center()); }

// A field clicked into, its text selected and typed over, as the user does.
void typeOver(QLineEdit* field, const char* text)
{
    clickMiddle(field);
    pressWhereFocused(Qt::Key_A, Qt::ControlModifier);
    typeWhereFocused(QString::fromLatin1(text));
}

// What an axis says on the chart: the numbers it draws from its least value up, and every tick
// mark, numbered or not, in the same order.
struct AxisReading {
    std::vector<std::string> numbers;
    std::vector<double> ticks;
};

AxisReading readAxis(platform::Chart& chart, QCPAxis* axis)
{
    DrawnNumbers drawn = drawnNumbers(chart, axis);
    std::sort(drawn.numbers.begin(), drawn.numbers.end(),
              [](const DrawnNumber& a, const DrawnNumber& b) { return a.at < b.at; });
    AxisReading r;
    for (const DrawnNumber& n : drawn.numbers)
        r.numbers.push_back(n.text.toStdString());
    r.ticks = drawn.ticks;
    return r;
}

// Tick marks from one value to another by a spacing, and at the numbers.
void expectTicks(const std::vector<double>& drawn, double from, double to, double by,
                 const std::vector<std::string>& numbers = {})
{
    std::vector<double> wanted;
    for (int i = 0; from + i * by <= to + by * 1e-9; ++i)
        wanted.push_back(from + i * by);
    for (const std::string& n : numbers) {
        const double at = std::stod(n);
        if (std::none_of(wanted.begin(), wanted.end(), [&](double t) { return std::abs(t - at) < by * 1e-6; }))
            wanted.push_back(at);
    }
    std::sort(wanted.begin(), wanted.end());
    ASSERT_EQ(drawn.size(), wanted.size()) << "ticks from " << from << " to " << to << " by " << by;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_NEAR(drawn[i], wanted[i], by * 1e-9) << "tick " << i;
}

} // namespace

class ChartScalingTest : public ChartEditorTest {
protected:
    void SetUp() override
    {
        ChartEditorTest::SetUp();
        // The program's window is the active one, as on the desktop: clicks give the focus.
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
    }

    // log [Na+] flat at -5 and log [OH-] from -12 to -2 over pH 2 to 12: below -10, so the X axis
    // runs along the top.
    platform::Chart& plotSodiumAndHydroxide()
    {
        std::vector<CellValue> pH, na, oh;
        for (int p = 0; p <= 20; ++p) {
            pH.emplace_back(2 + 0.5 * p);
            na.emplace_back(-5.0);
            oh.emplace_back(2 + 0.5 * p - 14);
        }
        results(21, {{1, "", "pH", pH}, {2, "Na+", "log [x]", na}, {3, "OH-", "log [x]", oh}});
        plot(openPlotColumns());
        return chart();
    }

    // The chart printed by the editor's "Print" into a PDF at `path`: the one picture its page
    // holds (none where it holds another count).
    QImage printedPicture(const QString& path)
    {
        ModifyChart& e = openEditor(0);
        printer.pdfPath = path;
        clickMiddle(e.cmdPrint);
        QFile pdf(path);
        if (!pdf.open(QIODevice::ReadOnly))
            return {};
        const PdfPaint paint = pdfPaint(pdf.readAll());
        return paint.pictures.size() == 1 ? paint.pictures[0] : QImage();
    }

    // The editor as the chart window's "&Scaling" opens it, once it has become the active window.
    ModifyChart& openScaling()
    {
        ModifyChart& e = openEditor(3);
        QApplication::processEvents();
        return e;
    }

    // The Scaling tab's fields of one axis typed over, the other axis from 0 to 1, then its Apply
    // pressed.
    void applyScaling(bool x, const char* min, const char* max, const char* origin, const char* number,
                      const char* tick, bool reversed = false)
    {
        ModifyChart& e = openScaling();
        const AxisFields other = fieldsOf(e, !x);
        for (auto [field, text] : {std::pair{other.min, "0"}, {other.max, "1"}, {other.number, "1"}, {other.tick, "1"}})
            typeOver(field, text);
        const AxisFields f = fieldsOf(e, x);
        for (auto [field, text] : {std::pair{f.min, min}, {f.max, max}, {f.origin, origin}, {f.number, number}, {f.tick, tick}})
            typeOver(field, text);
        if (f.reversed->isChecked() != reversed)
            clickFromWindowSystem(f.reversed, QPointF(6, f.reversed->height() / 2.0));
        ASSERT_EQ(f.reversed->isChecked(), reversed);
        clickMiddle(e.cmdScaleApp);
        e.cmdScaleCancel->click();
        win<ResultChart>().showAndFocus();
        QApplication::processEvents();
    }
};

// X 3 to 13 from origin 3 by 2 is numbered 3, 5 ... 13, not 4 ... 12 as counted from 0; the
// ticks stand likewise at the origin plus whole tick spacings, also where these do not divide
// the number spacing, and a number that falls on 0 reads "0".
TEST_F(ChartScalingTest, NumbersAndTicksStandAtTheOriginPlusWholeSpacings)
{
    struct Case {
        const char* name;
        bool x;
        const char *min, *max, *origin, *number, *tick;
        std::vector<std::string> numbers; // from the least value up
        double tickFrom, tickTo;          // the ticks from one to the other by the tick spacing, and at the numbers
    };
    const Case cases[] = {
        {"X 3 to 13 from 3 by 2", true, "3", "13", "3", "2", "1", {"3", "5", "7", "9", "11", "13"}, 3, 13},
        {"Y 0.1 to 1.2 from 0.1 by 0.3", false, "0.1", "1.2", "0.1", "0.3", "0.1", {"0.1", "0.4", "0.7", "1"}, 0.1, 1.2},
        {"X 0 to 10 from -1 by 2", true, "0", "10", "-1", "2", "1", {"1", "3", "5", "7", "9"}, 0, 10},
        {"X 3 to 13 from 3 by 2, ticks by 0.75", true, "3", "13", "3", "2", "0.75", {"3", "5", "7", "9", "11", "13"},
         3, 12.75},
        {"Y -1 to 2 from 1.2 by 0.4", false, "-1", "2", "1.2", "0.4", "0.2",
         {"-0.8", "-0.4", "0", "0.4", "0.8", "1.2", "1.6", "2"}, -1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::Chart& c = plotTwoSeries();
        applyScaling(k.x, k.min, k.max, k.origin, k.number, k.tick);
        const AxisReading r = readAxis(c, k.x ? c.plot()->xAxis : c.plot()->yAxis);
        EXPECT_EQ(r.numbers, k.numbers);
        expectTicks(r.ticks, k.tickFrom, k.tickTo, QString::fromLatin1(k.tick).toDouble(), k.numbers);
        unload<ModifyChart>();
    }
}

// Where the user leaves the origin as the editor showed it, the numbers stay at whole multiples
// of their spacing: a minimum the chart was given from its data (-2.37) does not move them, nor
// does a minimum typed with the origin left alone, which the origin then follows.
TEST_F(ChartScalingTest, AnOriginLeftAsShownKeepsTheNumbersOnWholeSpacings)
{
    platform::Chart& c = plotTwoSeries();
    c.xAxis().setMin(-2.37); // as a predominance diagram takes its minima from the data
    ModifyChart& e = openScaling();
    EXPECT_EQ(e.Xorigin->text(), "-2.37");
    clickMiddle(e.cmdScaleApp);
    AxisReading r = readAxis(c, c.plot()->xAxis);
    EXPECT_EQ(r.numbers, (std::vector<std::string>{"-2", "0", "2", "4", "6", "8", "10"}));
    EXPECT_EQ(c.xAxis().origin(), -2.37);

    typeOver(e.Xmin, "-3");
    clickMiddle(e.cmdScaleApp);
    r = readAxis(c, c.plot()->xAxis);
    EXPECT_EQ(r.numbers, (std::vector<std::string>{"-2", "0", "2", "4", "6", "8", "10"}));
    EXPECT_EQ(c.xAxis().origin(), -3);
    EXPECT_TRUE(c.plot()->xAxis->visible());

    // Typed, the same origin counts the numbers from itself.
    typeOver(e.Xorigin, "-3");
    clickMiddle(e.cmdScaleApp);
    r = readAxis(c, c.plot()->xAxis);
    EXPECT_EQ(r.numbers, (std::vector<std::string>{"-3", "-1", "1", "3", "5", "7", "9"}));
}

// The other axis stands where the origin is drawn: Y 0 to 1.2 reversed puts 1.2 at the bottom,
// so an origin of 1.2 puts the X axis and its numbers there and an origin of 0 at the top; a
// reversed X axis likewise puts its minimum on the right. The second Y axis of measured data
// turns with the Y axis, so that the points keep the curves' scale.
TEST_F(ChartScalingTest, TheOtherAxisCrossesAtTheOriginAsDrawnAlsoOnAReversedAxis)
{
    enum Side { Bottom, Top, Left, Right };
    struct Case {
        const char* name;
        bool x;
        const char *min, *max, *origin;
        bool reversed;
        Side side; // where the other axis and its numbers stand
    };
    const Case cases[] = {
        {"Y 0 to 1.2 reversed, origin 1.2", false, "0", "1.2", "1.2", true, Bottom},
        {"Y 0 to 1.2 reversed, origin 0", false, "0", "1.2", "0", true, Top},
        {"Y 0 to 1.2, origin 1.2", false, "0", "1.2", "1.2", false, Top},
        {"Y 0 to 1.2, origin 0", false, "0", "1.2", "0", false, Bottom},
        {"X 0 to 10 reversed, origin 0", true, "0", "10", "0", true, Right},
        {"X 0 to 10 reversed, origin 10", true, "0", "10", "10", true, Left},
        {"X 0 to 10, origin 10", true, "0", "10", "10", false, Right},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::Chart& c = plotTwoSeries();
        UserData& d = win<UserData>(); // measured points on the second Y axis
        d.UserDataMSFlex->setTextMatrix(1, 1, QStringLiteral("2"));
        d.UserDataMSFlex->setTextMatrix(1, 2, QStringLiteral("0.5"));
        d.PlotData->click();
        applyScaling(k.x, k.min, k.max, k.origin, "0.2", "0.1", k.reversed);
        c.grab();
        QCPAxisRect* area = c.plot()->axisRect();
        QCPAxis* crossed = k.x ? c.plot()->xAxis : c.plot()->yAxis;
        QCPAxis* const sides[] = {c.plot()->xAxis, c.plot()->xAxis2, c.plot()->yAxis,
                                  area->axis(QCPAxis::atRight, 0)};
        for (int s = k.x ? Left : Bottom; s <= (k.x ? Right : Top); ++s)
            EXPECT_EQ(sides[s]->visible(), s == k.side) << "side " << s;
        // The line of the axis shown lies where the origin is drawn.
        const double origin = QString::fromLatin1(k.origin).toDouble();
        const double line = k.side == Bottom ? area->bottom() : k.side == Top ? area->top()
                            : k.side == Left ? area->left() : area->right();
        EXPECT_NEAR(crossed->coordToPixel(origin), line, 1);
        // Its numbers are drawn on that side too.
        EXPECT_FALSE(sides[k.side]->tickVectorLabels().isEmpty());
        if (!k.x) {
            QCPAxis* y2 = area->axis(QCPAxis::atRight, 1);
            ASSERT_TRUE(y2->visible());
            EXPECT_EQ(y2->rangeReversed(), c.plot()->yAxis->rangeReversed());
            EXPECT_NEAR(y2->coordToPixel(0.5), c.plot()->yAxis->coordToPixel(0.5), 1);
        }
        unload<ModifyChart>();
        unload<UserData>();
    }
}

// An origin typed inside the range draws the line where the other axis crosses, and a curve
// lying on it (Na+ flat at log -5 with the origin at -5) is painted over that line and the grid.
TEST_F(ChartScalingTest, ACurveOnTheCrossingLineIsPaintedOverIt)
{
    platform::Chart& c = plotSodiumAndHydroxide();
    ModifyChart& e = openScaling();
    typeOver(e.Yorigin, "-5");
    clickMiddle(e.cmdScaleApp);
    ASSERT_EQ(e.Yorigin->text(), "-5");
    ASSERT_EQ(c.yAxis().origin(), -5);
    const ChartPixels p = chartPixels(c);
    const int naColour = c.group(1).effectiveStyle(1).line.color;
    // Up to pH 8.5: OH- crosses it at pH 9.
    const QStringList hidden = p.notShowing(naColour, p.at(2, -5).y(), p.at(2.5, -5).x(), p.at(8.5, -5).x());
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " pixels not the line's: " << hidden.mid(0, 5).join(", ").toStdString();
}

// A spacing typed too fine to draw, or not positive, gives way to the chart's own, and the
// editor then shows the one the chart draws: 0.001 on 0 to 10 showed 0.001 while the numbers
// stood every 2, and -3 was numbered 0, 3, 6, 9 as if 3.
TEST_F(ChartScalingTest, TheEditorShowsTheSpacingsTheChartDraws)
{
    struct Case {
        const char *number, *tick;
    };
    for (const Case& k : {Case{"0.001", "0.0001"}, Case{"-3", "-1"}, Case{"0", "0"}}) {
        SCOPED_TRACE(std::string(k.number) + " and " + k.tick);
        platform::Chart& c = plotTwoSeries();
        applyScaling(true, "0", "10", "0", k.number, k.tick);
        const AxisReading r = readAxis(c, c.plot()->xAxis);
        EXPECT_EQ(r.numbers, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
        ModifyChart& e = openScaling();
        EXPECT_EQ(e.Xnum->text(), "2");
        EXPECT_EQ(e.Xtic->text(), "0.4");
        expectTicks(r.ticks, 0, 10, 0.4);
        unload<ModifyChart>();
    }
}

// The printout shows the numbers of the screen: X 3 to 13 from 3 by 2 prints 3, 5 ... 13 under
// the axis, each where the chart puts it.
TEST_F(ChartScalingTest, ThePrintedChartIsNumberedAsTheScreen)
{
    QTemporaryDir dir;
    platform::Chart& c = plotTwoSeries();
    applyScaling(true, "3", "13", "3", "2", "1");
    const AxisReading shown = readAxis(c, c.plot()->xAxis);
    ASSERT_EQ(shown.numbers, (std::vector<std::string>{"3", "5", "7", "9", "11", "13"}));
    const QImage printed = printedPicture(dir.filePath(QStringLiteral("chart.pdf")));
    ASSERT_FALSE(printed.isNull());
    if (!qEnvironmentVariableIsEmpty("TERVIX_RENDER"))
        QFile::copy(printer.pdfPath, QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("chart-pictures/printed-from-origin.pdf"));
    const double scale = double(printed.width()) / c.width();
    ASSERT_NEAR(scale, 3, 0.01);

    // The band under the plot area where the X axis writes its numbers, and in it the middle of
    // each run of columns with ink: one per number.
    QCPAxis* x = c.plot()->xAxis;
    QCPAxisRect* area = c.plot()->axisRect();
    const int top = int((c.marginTop() + area->bottom() + x->tickLengthOut() + 2) * scale);
    const int bottom = int((c.marginTop() + area->bottom() + x->tickLengthOut() + x->tickLabelPadding() +
                            QFontMetrics(x->tickLabelFont()).height() + 2) * scale);
    // Along the X axis, clear of the Y axis's numbers left of it.
    std::vector<double> middles;
    int runStart = -1, lastInk = -100;
    const int firstColumn = int((c.marginLeft() + area->left() - 4) * scale);
    const int lastColumn = int((c.marginLeft() + area->right() + 20) * scale);
    for (int col = firstColumn; col <= lastColumn; ++col) {
        bool ink = false;
        for (int row = top; row <= bottom && !ink; ++row)
            ink = qGray(printed.pixel(col, row)) < 128;
        if (!ink)
            continue;
        if (col - lastInk > 4 * scale) {
            if (runStart >= 0)
                middles.push_back((runStart + lastInk) / 2.0);
            runStart = col;
        }
        lastInk = col;
    }
    if (runStart >= 0)
        middles.push_back((runStart + lastInk) / 2.0);
    std::vector<double> wanted;
    for (double v = 3; v <= 13; v += 2)
        wanted.push_back((c.marginLeft() + x->coordToPixel(v)) * scale);
    ASSERT_EQ(middles.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_NEAR(middles[i], wanted[i], 2 * scale) << shown.numbers[i];
}

TEST_F(ChartScalingTest, RenderForInspection)
{
    if (qEnvironmentVariableIsEmpty("TERVIX_RENDER"))
        GTEST_SKIP() << "set TERVIX_RENDER to write the pictures";
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(folder);
    {
        plotTwoSeries();
        applyScaling(true, "3", "13", "3", "2", "1");
        EXPECT_TRUE(win<ResultChart>().grab().save(folder + QStringLiteral("/scaling-from-origin-3.png")));
    }
    {
        platform::Chart& c = plotTwoSeries();
        UserData& d = win<UserData>();
        for (int r = 1; r <= 4; ++r) {
            d.UserDataMSFlex->setTextMatrix(r, 1, QString::number(r * 0.2));
            d.UserDataMSFlex->setTextMatrix(r, 2, QString::number(r * 0.25));
        }
        d.PlotData->click();
        applyScaling(false, "0", "1.2", "1.2", "0.2", "0.1", true);
        c.refresh();
        EXPECT_TRUE(win<ResultChart>().grab().save(folder + QStringLiteral("/scaling-reversed-origin-max.png")));
        unload<UserData>();
    }
    {
        plotSodiumAndHydroxide();
        ModifyChart& e = openScaling();
        typeOver(e.Yorigin, "-5");
        clickMiddle(e.cmdScaleApp);
        chart().refresh();
        EXPECT_TRUE(win<ResultChart>().grab().save(folder + QStringLiteral("/scaling-crossing-inside.png")));
    }
}

// The acetate titration's fractions of Ac- against pH (pKa 4.757), Y 0 to 1: Na+, which holds
// none, lies flat at 0 along the X axis, and is painted there whole over the axis line, on the
// screen and in the printout three times finer. Plotted the other way round, Na+'s 0 against pH
// runs up the left edge, over the Y axis.
TEST_F(ChartScalingTest, ALineAlongTheBottomOrTheLeftEdgeIsPaintedOverTheAxis)
{
    const double ka = std::pow(10.0, -4.757);
    std::vector<CellValue> pH, hac, na, ac;
    for (int p = 0; p <= 32; ++p) {
        const double x = 3 + 0.25 * p, h = std::pow(10.0, -x);
        pH.emplace_back(x);
        hac.emplace_back(h / (h + ka));
        na.emplace_back(0.0);
        ac.emplace_back(ka / (h + ka));
    }
    results(33, {{1, "H+", "- log ([x]/M)", pH}, {2, "HAc", "Fi (aq)", hac}, {3, "Na+", "Fi (aq)", na},
                 {4, "Ac-", "Fi (aq)", ac}});
    plot(openPlotColumns());
    platform::Chart& c = chart();
    ModifyChart& e = openScaling();
    typeOver(e.Ymin, "0");
    typeOver(e.Ymax, "1");
    clickMiddle(e.cmdScaleApp);
    ASSERT_EQ(c.yAxis().min(), 0);
    ASSERT_TRUE(c.plot()->xAxis->visible());
    const int naColour = c.group(1).effectiveStyle(2).line.color;
    const ChartPixels p = chartPixels(c);
    const int row = p.at(7, 0).y();
    const int from = p.at(3.5, 0).x(), to = p.at(10.5, 0).x();
    QStringList hidden = p.notShowing(naColour, row, from, to);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " pixels not Na+'s: " << hidden.mid(0, 5).join(", ").toStdString();

    // Printed three times finer: the line's three rows of pixels over the axis's.
    QTemporaryDir dir;
    printer.pdfPath = dir.filePath(QStringLiteral("chart.pdf"));
    clickMiddle(openEditor(0).cmdPrint);
    QFile pdf(printer.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const PdfPaint paint = pdfPaint(pdf.readAll());
    ASSERT_EQ(paint.pictures.size(), 1);
    const QImage printed = paint.pictures[0];
    ASSERT_NEAR(double(printed.width()) / c.width(), 3, 0.01);
    QStringList unprinted;
    for (int column = 3 * from; column <= 3 * to + 2; ++column) {
        bool shown = false;
        for (int r = 3 * row - 1; r <= 3 * row + 3 && !shown; ++r)
            shown = showsColour(printed.pixelColor(column, r), naColour);
        if (!shown)
            unprinted << QString::number(column);
    }
    EXPECT_TRUE(unprinted.isEmpty()) << unprinted.size() << " printed columns without Na+: "
                                     << unprinted.mid(0, 5).join(", ").toStdString();

    // Na+ across, pH up: X 0 to 1 puts Na+'s line on the left edge.
    unload<ModifyChart>();
    DefColsToPlot& w = openPlotColumns();
    pickX(w, 3);
    clickRow(w.ListY_All, 0);
    clickRow(w.ListY_All, 2);
    plot(w);
    platform::Chart& turned = chart();
    ModifyChart& again = openScaling();
    typeOver(again.Xmin, "0");
    typeOver(again.Xmax, "1");
    clickMiddle(again.cmdScaleApp);
    ASSERT_EQ(turned.xAxis().min(), 0);
    ASSERT_TRUE(turned.plot()->yAxis->visible());
    const int upColour = turned.group(1).effectiveStyle(1).line.color;
    const ChartPixels q = chartPixels(turned);
    QStringList off;
    for (int y = q.at(0, 10.5).y(); y <= q.at(0, 3.5).y(); ++y)
        if (!showsColour(q.colour(QPoint(q.at(0, 7).x(), y)), upColour))
            off << QString::number(y);
    EXPECT_TRUE(off.isEmpty()) << off.size() << " rows of the left edge not the line's: " << off.mid(0, 5).join(", ").toStdString();
}

// Measured HCO3- of a 10 mM carbonate system (pKa 6.35 and 10.33) beside the calculated curve:
// on a logarithmic Y axis from 0.1 to 10 mM each point is painted where the Y axis puts its
// value, on the curve, after the Apply and after the data are plotted again.
TEST_F(ChartScalingTest, MeasuredPointsStandWhereTheLogarithmicYAxisPutsTheirValues)
{
    const double k1 = std::pow(10.0, -6.35), k2 = std::pow(10.0, -10.33);
    const auto bicarbonate = [&](double pH) {
        const double h = std::pow(10.0, -pH);
        return 10 * k1 * h / (h * h + k1 * h + k1 * k2);
    };
    std::vector<CellValue> pH, hco3;
    for (int p = 0; p <= 40; ++p) {
        pH.emplace_back(2 + 0.25 * p);
        hco3.emplace_back(bicarbonate(2 + 0.25 * p));
    }
    results(41, {{1, "H+", "- log ([x]/M)", pH}, {2, "HCO3-", "[x] (mM)", hco3}});
    plot(openPlotColumns());
    platform::Chart& c = chart();
    win<ResultChart>().cmdChart[6]->click(); // "I&nsert Data"
    UserData& d = win<UserData>();
    const double measuredAt[] = {5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 6; ++i) {
        d.UserDataMSFlex->setTextMatrix(i + 1, 1, platform::formatGeneral(measuredAt[i]));
        d.UserDataMSFlex->setTextMatrix(i + 1, 2, platform::formatGeneral(bicarbonate(measuredAt[i])));
    }
    clickMiddle(d.PlotData);
    ModifyChart& e = openScaling();
    typeOver(e.Ymin, "0.1");
    typeOver(e.Ymax, "10");
    clickFromWindowSystem(e.ChkBoxYLog, QPointF(6, e.ChkBoxYLog->height() / 2.0));
    ASSERT_TRUE(e.ChkBoxYLog->isChecked());
    clickMiddle(e.cmdScaleApp);
    ASSERT_TRUE(c.yAxis().logarithmic());
    const auto expectOnTheYAxis = [&](const char* when) {
        SCOPED_TRACE(when);
        const ChartPixels p = chartPixels(c);
        for (double x : measuredAt) {
            const QPoint at = p.at(x, bicarbonate(x));
            EXPECT_LT(qGray(p.colour(at).rgb()), 64) << "no measured point at pH " << x << ", "
                                                     << bicarbonate(x) << " mM: " << p.colour(at).name().toStdString();
        }
        // The second axis reads as the first: 1 mM at the same height on both.
        QCPAxis* y2 = c.plot()->axisRect()->axis(QCPAxis::atRight, 1);
        ASSERT_TRUE(y2->visible());
        EXPECT_EQ(y2->scaleType(), QCPAxis::stLogarithmic);
        EXPECT_EQ(y2->tickVectorLabels(), p.y->tickVectorLabels());
    };
    expectOnTheYAxis("after the Apply");
    clickMiddle(d.PlotData);
    expectOnTheYAxis("plotted again");
}

// The measured data's axis numbers and ticks as the Y axis does: the spacings and the origin the
// user set and a logarithmic range, whether the data were plotted after the Apply or before it.
// "Plot data" gave it the Y range alone, and it numbered by 0.5 beside the user's 0.3, stood at
// 0 2 4 beside 1 3 5, and on a logarithmic range took its decades from the measured points, which
// stood off the calculated curves' scale. Each measured point is painted where the Y axis puts its
// value.
TEST_F(ChartScalingTest, TheMeasuredDataAxisNumbersAsTheYAxis)
{
    struct Case {
        const char* name;
        const char *min, *max, *origin, *number, *tick;
        bool logarithmic;
        std::vector<std::string> numbers; // of both axes, from the least value up
    };
    const Case cases[] = {
        {"Y 0 to 1.5 by 0.3", "0", "1.5", "0", "0.3", "0.1", false, {"0", "0.3", "0.6", "0.9", "1.2", "1.5"}},
        {"Y 0 to 5 from 1 by 2", "0", "5", "1", "2", "1", false, {"1", "3", "5"}},
        {"Y 0.01 to 100 logarithmic", "0.01", "100", "0.01", "1", "1", true, {"0.01", "0.1", "1", "10", "100"}},
    };
    const double measuredX[] = {2, 5, 8}, measuredY[] = {0.5, 1.2, 0.9};
    for (const Case& k : cases) {
        for (const bool plottedFirst : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (plottedFirst ? ", the data plotted before the Apply" : ", after it"));
            platform::Chart& c = plotTwoSeries();
            win<ResultChart>().cmdChart[6]->click(); // "I&nsert Data"
            UserData& d = win<UserData>();
            for (int i = 0; i < 3; ++i) {
                d.UserDataMSFlex->setTextMatrix(i + 1, 1, platform::formatGeneral(measuredX[i]));
                d.UserDataMSFlex->setTextMatrix(i + 1, 2, platform::formatGeneral(measuredY[i]));
            }
            if (plottedFirst)
                clickMiddle(d.PlotData);
            ModifyChart& e = openScaling();
            for (auto [field, text] : {std::pair{e.Ymin, k.min}, {e.Ymax, k.max}, {e.Yorigin, k.origin},
                                       {e.Ynum, k.number}, {e.Ytic, k.tick}})
                typeOver(field, text);
            if (e.ChkBoxYLog->isChecked() != k.logarithmic)
                clickFromWindowSystem(e.ChkBoxYLog, QPointF(6, e.ChkBoxYLog->height() / 2.0));
            ASSERT_EQ(e.ChkBoxYLog->isChecked(), k.logarithmic);
            clickMiddle(e.cmdScaleApp);
            e.cmdScaleCancel->click();
            if (!plottedFirst)
                clickMiddle(d.PlotData);
            win<ResultChart>().showAndFocus();
            QApplication::processEvents();

            QCPAxis* y = c.plot()->yAxis;
            QCPAxis* y2 = c.plot()->axisRect()->axis(QCPAxis::atRight, 1);
            ASSERT_TRUE(y2->visible());
            const AxisReading left = readAxis(c, y), right = readAxis(c, y2);
            EXPECT_EQ(left.numbers, k.numbers);
            EXPECT_EQ(right.numbers, k.numbers);
            ASSERT_EQ(right.ticks.size(), left.ticks.size());
            for (std::size_t i = 0; i < left.ticks.size(); ++i)
                EXPECT_NEAR(right.ticks[i], left.ticks[i], 1e-9 * std::abs(left.ticks[i])) << "tick " << i;
            const ChartPixels p = chartPixels(c);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(y2->coordToPixel(measuredY[i]), y->coordToPixel(measuredY[i]), 0.5) << measuredY[i];
                const QPoint at = p.at(measuredX[i], measuredY[i]);
                EXPECT_LT(qGray(p.colour(at).rgb()), 64) << "no measured point at " << measuredX[i] << ", "
                                                         << measuredY[i] << ": " << p.colour(at).name().toStdString();
            }
            const QByteArray png = qgetenv("TERVIX_MEASURED_AXIS_PNG");
            if (!png.isEmpty())
                win<ResultChart>().grab().save(QString::fromLocal8Bit(png) + QString::number(&k - cases) +
                                               (plottedFirst ? QStringLiteral("-before.png") : QStringLiteral("-after.png")));
            unload<ModifyChart>();
            unload<UserData>();
        }
    }
}

// Printed, the measured data's axis is numbered as the Y axis too: Y 0 to 1.5 by 0.3, and beside
// the plot on either side a number at the same six heights, where the Y axis puts 0 ... 1.5.
TEST_F(ChartScalingTest, ThePrintedMeasuredDataAxisIsNumberedAsTheYAxis)
{
    QTemporaryDir dir;
    platform::Chart& c = plotTwoSeries();
    UserData& d = win<UserData>();
    d.UserDataMSFlex->setTextMatrix(1, 1, QStringLiteral("0.5"));
    d.UserDataMSFlex->setTextMatrix(1, 2, QStringLiteral("0.7"));
    d.PlotData->click();
    applyScaling(false, "0", "1.5", "0", "0.3", "0.1");
    const QImage printed = printedPicture(dir.filePath(QStringLiteral("chart.pdf")));
    ASSERT_FALSE(printed.isNull());
    const double scale = double(printed.width()) / c.width();
    if (const QByteArray keep = qgetenv("TERVIX_MEASURED_AXIS_PNG"); !keep.isEmpty())
        printed.save(QString::fromLocal8Bit(keep) + QStringLiteral("printed.png"));

    // The middle of each run of rows with ink in a band of columns: one per number.
    const auto numberHeights = [&](double fromX, double toX) {
        std::vector<double> middles;
        int runStart = -1, lastInk = -100;
        for (int row = 0; row < printed.height(); ++row) {
            bool ink = false;
            for (int col = int(fromX * scale); col < int(toX * scale) && !ink; ++col)
                ink = qGray(printed.pixel(col, row)) < 128;
            if (!ink)
                continue;
            if (row - lastInk > 2 * scale) {
                if (runStart >= 0)
                    middles.push_back((runStart + lastInk) / 2.0 / scale);
                runStart = row;
            }
            lastInk = row;
        }
        if (runStart >= 0)
            middles.push_back((runStart + lastInk) / 2.0 / scale);
        return middles;
    };
    QCPAxisRect* area = c.plot()->axisRect();
    QCPAxis* y = c.plot()->yAxis;
    const double left = c.marginLeft() + area->left(), right = c.marginLeft() + area->right();
    const std::vector<double> onTheLeft = numberHeights(left - 24, left - 4);
    const std::vector<double> onTheRight = numberHeights(right + 5, right + 24);
    ASSERT_EQ(onTheLeft.size(), 6u);
    ASSERT_EQ(onTheRight.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const double at = c.marginTop() + y->coordToPixel(1.5 - 0.3 * i);
        EXPECT_NEAR(onTheLeft[std::size_t(i)], at, 2) << "Y axis, number " << i;
        EXPECT_NEAR(onTheRight[std::size_t(i)], at, 2) << "measured data's axis, number " << i;
    }
    unload<UserData>();
}

// On a logarithmic axis the numbers stand at the powers of ten and the ticks at their whole
// multiples, whatever origin and spacings were typed; the origin typed is where the X axis
// crosses, and the editor reads back the decades drawn.
TEST_F(ChartScalingTest, ALogarithmicAxisNumbersThePowersOfTenAndReadsBackItsDecades)
{
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openScaling();
    typeOver(e.Ymin, "0.1");
    typeOver(e.Ymax, "10");
    typeOver(e.Yorigin, "3");
    typeOver(e.Ynum, "0.5");
    typeOver(e.Ytic, "0.1");
    clickFromWindowSystem(e.ChkBoxYLog, QPointF(6, e.ChkBoxYLog->height() / 2.0));
    clickMiddle(e.cmdScaleApp);
    const AxisReading r = readAxis(c, c.plot()->yAxis);
    EXPECT_EQ(r.numbers, (std::vector<std::string>{"0.1", "1", "10"}));
    std::vector<double> ticks;
    for (double power : {0.1, 1.0})
        for (int m = 1; m <= 9; ++m)
            ticks.push_back(m * power);
    ticks.push_back(10);
    ASSERT_EQ(r.ticks.size(), ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(r.ticks[i], ticks[i], 1e-9) << "tick " << i;
    EXPECT_EQ(c.yAxis().origin(), 3);
    unload<ModifyChart>();
    ModifyChart& shown = openScaling();
    EXPECT_EQ(shown.Ynum->text(), "1");
    EXPECT_EQ(shown.Ytic->text(), "1");
    EXPECT_EQ(shown.Yorigin->text(), "3");
}

// A curve that leaves the Y range is cut where it crosses the edge and drawn nowhere along it
// beyond: HCO3- of a 10 mM carbonate system (pKa 6.35 and 10.33) falls below 0.1 mM under pH
// 4.35, and on a logarithmic Y axis from 0.1 to 10 a line of its colour ran under the X axis
// from there to pH 10.8, where the curve stands far above 0.1 mM. From 1 to 10 mM on a linear
// axis it leaves the range under pH 5.4 and over pH 11.3.
TEST_F(ChartScalingTest, ACurveLeavingTheRangeIsDrawnNowhereAlongItsEdge)
{
    struct Case {
        const char* name;
        const char* min;
        bool logarithmic;
        double from, to; // pH, clear of where the curve crosses the edge
    };
    const Case cases[] = {{"0.1 to 10 mM, logarithmic", "0.1", true, 5, 11.5}, {"1 to 10 mM", "1", false, 6, 10.5}};
    const double k1 = std::pow(10.0, -6.35), k2 = std::pow(10.0, -10.33);
    std::vector<CellValue> pH, hco3;
    for (int p = 0; p <= 40; ++p) {
        const double h = std::pow(10.0, -(2 + 0.25 * p));
        pH.emplace_back(2 + 0.25 * p);
        hco3.emplace_back(10 * k1 * h / (h * h + k1 * h + k1 * k2));
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        results(41, {{1, "H+", "- log ([x]/M)", pH}, {2, "HCO3-", "[x] (mM)", hco3}});
        plot(openPlotColumns());
        platform::Chart& c = chart();
        ModifyChart& e = openScaling();
        typeOver(e.Ymin, k.min);
        typeOver(e.Ymax, "10");
        if (e.ChkBoxYLog->isChecked() != k.logarithmic)
            clickFromWindowSystem(e.ChkBoxYLog, QPointF(6, e.ChkBoxYLog->height() / 2.0));
        clickMiddle(e.cmdScaleApp);
        ASSERT_EQ(c.yAxis().logarithmic(), k.logarithmic);
        ASSERT_TRUE(c.plot()->xAxis->visible());
        const int colour = c.group(1).effectiveStyle(1).line.color;
        const ChartPixels p = chartPixels(c);
        const double bottom = std::atof(k.min);
        QStringList along;
        for (int row = p.at(k.from, bottom).y() - 1; row <= p.at(k.from, bottom).y() + 3; ++row)
            for (int column = p.at(k.from, bottom).x(); column <= p.at(k.to, bottom).x(); ++column)
                if (showsColour(p.colour(QPoint(column, row)), colour))
                    along << QStringLiteral("%1,%2").arg(column).arg(row);
        EXPECT_TRUE(along.isEmpty()) << along.size() << " pixels of the curve along the edge: "
                                     << along.mid(0, 5).join(" ").toStdString();
        unload<ModifyChart>();
    }
}

// The origin typed back to the one the editor showed, after another was applied, counts the
// numbers from itself: X 0 to 10 by 2 from 3 reads 1, 3 ... 9, and from 0 typed back 0, 2 ... 10
// (an editor that forgot the origin it showed took 0 for one left alone and kept 1, 3 ... 9).
TEST_F(ChartScalingTest, AnOriginTypedBackToTheOneShownCountsTheNumbersAgain)
{
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openScaling();
    ASSERT_EQ(e.Xorigin->text(), "0");
    for (auto [field, text] : {std::pair{e.Xmin, "0"}, {e.Xmax, "10"}, {e.Xnum, "2"}, {e.Xtic, "1"}, {e.Xorigin, "3"}})
        typeOver(field, text);
    clickMiddle(e.cmdScaleApp);
    EXPECT_EQ(readAxis(c, c.plot()->xAxis).numbers, (std::vector<std::string>{"1", "3", "5", "7", "9"}));
    ASSERT_TRUE(e.isVisible());
    typeOver(e.Xorigin, "0");
    clickMiddle(e.cmdScaleApp);
    EXPECT_EQ(readAxis(c, c.plot()->xAxis).numbers, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
}

// No number of one axis touches a number of the other at any of the four corners: a surface
// potential from -50 to 250 mV puts the X axis along the top (its "-10" stood on the Y axis's
// "250", read "250-10"), one from 0 to 250 along the bottom (its "-10" on the "0"), and the X
// origin typed at its maximum puts the Y axis on the right. Nothing is left out to keep them
// apart: the numbers at the corners are all drawn.
TEST_F(ChartScalingTest, TheNumbersOfTheTwoAxesStandApartAtEveryCorner)
{
    struct Case {
        const char* name;
        double lowest; // of the potential
        bool xAlongTheTop, yOnTheRight;
    };
    const Case cases[] = {{"-50 to 250 mV", -50, true, false},
                          {"0 to 250 mV", 0, false, false},
                          {"-50 to 250 mV, X origin -2", -50, true, true},
                          {"0 to 250 mV, X origin -2", 0, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<CellValue> logC, psi;
        for (int p = 0; p <= 16; ++p) {
            logC.emplace_back(-10 + 0.5 * p);
            psi.emplace_back(k.lowest + (250 - k.lowest) * p / 16.0);
        }
        results(17, {{1, "Na+", "log [x]", logC}, {2, "Surf", "Psi0 (mV)", psi}});
        plot(openPlotColumns());
        platform::Chart& c = chart();
        if (k.yOnTheRight) {
            ModifyChart& e = openScaling();
            typeOver(e.Xorigin, "-2");
            clickMiddle(e.cmdScaleApp);
            unload<ModifyChart>();
        }
        c.refresh();
        QCPAxisRect* area = c.plot()->axisRect();
        QCPAxis* across = k.xAlongTheTop ? c.plot()->xAxis2 : c.plot()->xAxis;
        QCPAxis* up = area->axis(k.yOnTheRight ? QCPAxis::atRight : QCPAxis::atLeft, 0);
        ASSERT_TRUE(across->visible());
        ASSERT_TRUE(up->visible());
        const AxisReading x = readAxis(c, across), y = readAxis(c, up);
        EXPECT_EQ(x.numbers, (std::vector<std::string>{"-10", "-8", "-6", "-4", "-2"}));
        EXPECT_EQ(y.numbers, (std::vector<std::string>{"0", "50", "100", "150", "200", "250"}));
        for (const DrawnNumber& a : drawnNumbers(c, across).numbers)
            for (const DrawnNumber& b : drawnNumbers(c, up).numbers)
                EXPECT_FALSE(a.rect.adjusted(-1, -1, 1, 1).intersects(b.rect))
                    << a.text.toStdString() << " touches " << b.text.toStdString();
    }
}
