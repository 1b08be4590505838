// "Plot &Calculation Data": the plot-columns window and the user chart it builds.
#include "ChartWindowsFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTimer>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include "ChartPixels.h"
#include "CommaLocale.h"
#include "DrawnNumbers.h"
#include "Keyboard.h"
#include "platform/Twips.h"
#include <limits>

namespace {
// Marks a gap in stored chart data. The tests compare stored x and y with it directly, while
// drawn() in the fixture filters such points out, so a test can check both the stored gap and what
// remains to be drawn.
const double Hole = platform::ChartHole;
}

// Three numberings meet here: the result-grid column (3 and 7), the position in ComboX, where
// entry 0 is "None", and the row in ListY_All, where rows 0 and 1 are "None" and "All". PlotXCol
// and columns() give grid columns, whereas pickX() and clickRow() take positions, so pickX(w, 2)
// makes column 7 the X column.
TEST_F(ChartWindowsTest, ColumnsInUseAreOfferedWithTheFirstAsXAndTheRestAsY)
{
    results(3, {{3, "H+", "log [x]", numbers({1, 2, 3})}, {7, "", "pH", numbers({4, 5, 6})}});
    DefColsToPlot& w = openPlotColumns();
    ASSERT_EQ(w.ComboX->count(), 3);
    EXPECT_EQ(w.ComboX->itemText(0), "None");
    EXPECT_EQ(w.ComboX->itemText(1), "H+   log [x]");
    EXPECT_EQ(w.ComboX->itemData(2).toInt(), 7);
    EXPECT_EQ(w.ListX->text(), "H+   log [x]");
    EXPECT_EQ(PlotXCol, 3);
    EXPECT_EQ(texts(w.ListY_All), (QStringList{"None", "All", "H+   log [x]", "   pH"}));
    EXPECT_EQ(columns(w.ListY), std::vector<int>{7});

    // "All" after choosing column 7 as X: every column but 7. A column clicked twice is listed twice.
    pickX(w, 2);
    EXPECT_EQ(PlotXCol, 7);
    clickRow(w.ListY_All, 1);
    EXPECT_EQ(columns(w.ListY), std::vector<int>{3});
    // Row 2 of ListY_All is the first real column, 3. Each click appends it to ListY without
    // looking for a duplicate, so the one entry left by "All" grows to three.
    clickRow(w.ListY_All, 2);
    clickRow(w.ListY_All, 2);
    EXPECT_EQ(columns(w.ListY), (std::vector<int>{3, 3, 3}));
    // A click in ListY itself works the other way and takes the clicked entry out, leaving two of
    // the three.
    clickRow(w.ListY, 0);
    EXPECT_EQ(columns(w.ListY), (std::vector<int>{3, 3}));
    clickRow(w.ListY_All, 0);
    EXPECT_EQ(w.ListY->count(), 0);
    // An empty Y list: "Plot Diagram" does nothing.
    plot(w);
    // The window has to stay open when nothing was plotted, so that the user can still choose a
    // column.
    EXPECT_TRUE(isLoaded<DefColsToPlot>());
    EXPECT_FALSE(isLoaded<ResultChart>());
}

TEST_F(ChartWindowsTest, WithoutColumnsInUseNothingIsPlotted)
{
    results(2, {});
    // A column number that no column in use has, so that the check below can tell a value left
    // alone from one set on opening.
    PlotXCol = 4;
    DefColsToPlot& w = openPlotColumns();
    EXPECT_EQ(w.ComboX->count(), 1);
    EXPECT_EQ(texts(w.ListY_All), (QStringList{"None", "All"}));
    // With nothing to offer, ListY shows a "None" entry instead of being empty, and "Plot Diagram"
    // must still end without a chart and without a message.
    EXPECT_EQ(texts(w.ListY), QStringList{"None"});
    EXPECT_EQ(PlotXCol, 4); // kept from the last plot
    plot(w);
    EXPECT_FALSE(isLoaded<ResultChart>());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ChartWindowsTest, LinesChartOfTheChosenColumnsWithGapsForMarkersAndTexts)
{
    SaveFileName = QStringLiteral("titration");
    // Numbers and texts are mixed so that each kind of gap appears once: point 3 has no X, point 2
    // has no value in column 2, and point 3 has none in column 3 either.
    results(4, {{1, "", "Vt (cm3)", {0.0, 10.0, QString("NaN"), 30.0}},
                {2, "H+", "- log [x]", {2.9, QString("Err.2"), 4.8, 8.7}},
                {3, "HAc", "Fi", {1.0, 0.5, QString("#Div/0"), 0.0}}});
    DefColsToPlot& w = openPlotColumns();
    plot(w);
    // Plotting closes the plot-columns window, and plot() runs the deferred deletions, so w must
    // not be used from here on.
    EXPECT_FALSE(isLoaded<DefColsToPlot>());
    ASSERT_TRUE(isLoaded<ResultChart>());
    EXPECT_TRUE(win<ResultChart>().isVisible());
    EXPECT_TRUE(enabled("Main_Chart1Win"));
    EXPECT_TRUE(enabled("PrintChart1"));

    // PlotYCols counts from 0 and holds grid columns, while the chart counts its series from 1:
    // PlotYCols(0) is column 2, which is drawn as series 1.
    EXPECT_EQ(NoPlotSeries, 2);
    EXPECT_EQ(PlotYCols(0), 2);
    EXPECT_EQ(PlotYCols(1), 3);
    platform::Chart& c = chart();
    EXPECT_EQ(c.title(), "titration");
    EXPECT_EQ(c.marginLeft(), 40);
    EXPECT_EQ(c.marginTop(), 40);
    const platform::ChartGroup& g = c.group(1);
    EXPECT_EQ(g.legendTexts(), (QStringList{"H+", "HAc"}));
    EXPECT_EQ(g.seriesCount(), 2);
    EXPECT_EQ(g.pointCount(), 4);
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(g.effectiveStyle(s).line.pattern, platform::LineSolid);
        EXPECT_EQ(g.effectiveStyle(s).line.width, 1);
        EXPECT_EQ(g.effectiveStyle(s).symbol.size, 0);
    }
    EXPECT_NE(g.effectiveStyle(1).line.color, g.effectiveStyle(2).line.color);
    // X "NaN" is a gap in every series; "Err.2" and "#Div/0" are gaps in their own.
    EXPECT_EQ(g.x(1, 3), Hole);
    EXPECT_EQ(g.y(1, 2), Hole);
    EXPECT_EQ(g.y(2, 3), Hole);
    // Of the four points, series 1 loses point 2 for its own Y and point 3 for the shared X.
    // Series 2 loses just point 3, so its point at 10 stays.
    EXPECT_EQ(drawn(1), (std::vector<std::pair<double, double>>{{0, 2.9}, {30, 8.7}}));
    EXPECT_EQ(drawn(2), (std::vector<std::pair<double, double>>{{0, 1}, {10, 0.5}, {30, 0}}));
    // Values not below -10: the chart's own Y range with the X axis at the bottom.
    EXPECT_TRUE(c.yAxis().minIsDefault());
    EXPECT_TRUE(c.yAxis().originIsDefault());
}

TEST_F(ChartWindowsTest, ScatterModeAndValuesBelowMinusTenPutTheXAxisOnTop)
{
    results(3, {{1, "", "pH", numbers({2, 7, 12})}, {2, "Ac-", "log [x]", numbers({-12, -5, -1})}});
    DefColsToPlot& w = openPlotColumns();
    w.Scatter->setChecked(true);
    plot(w);
    platform::Chart& c = chart();
    const platform::ChartGroup& g = c.group(1);
    EXPECT_EQ(g.effectiveStyle(1).line.pattern, platform::LineNone);
    EXPECT_EQ(g.effectiveStyle(1).line.width, 0);
    EXPECT_EQ(g.effectiveStyle(1).symbol.size, 5);
    // The minimum is fixed at -10 although the data reach -12, so the first point lies below the
    // visible range. Putting the origin at the Y maximum is what moves the X axis to the top.
    EXPECT_EQ(c.yAxis().min(), -10);
    EXPECT_EQ(c.yAxis().origin(), c.yAxis().max());
    c.refresh();
    EXPECT_TRUE(c.plot()->xAxis2->visible());
    EXPECT_FALSE(c.plot()->xAxis->visible());
}

// Copper with tenorite: Cu+2 falls below -10, so the X axis runs along the top at the Y
// maximum, -3, where the CuO(s) line lies from pH 6 to 12. The line is painted over the axis.
TEST_F(ChartWindowsTest, ALineAtTheAxisIsPaintedOverTheAxisLine)
{
    std::vector<CellValue> pH, cu, cuo;
    for (int p = 0; p <= 20; ++p) {
        // The points run from pH 2 to 12 in halves. Cu+2 stays at -3 up to pH 5 and then falls by
        // 2 per pH unit, passing -10 at pH 8.5 and ending at -17, which is enough to send the X
        // axis to the top.
        const double x = 2 + 0.5 * p;
        pH.emplace_back(x);
        cu.emplace_back(x <= 5 ? -3.0 : -3.0 - 2 * (x - 5));
        cuo.emplace_back(x < 6 ? CellValue(QStringLiteral("NaN")) : CellValue(-3.0));
    }
    results(21, {{1, "", "pH", pH}, {2, "Cu+2", "log [x]", cu}, {3, "CuO(s)", "log [x]", cuo}});
    plot(openPlotColumns());
    platform::Chart& c = chart();
    // These two are preconditions: if the maximum or the origin were not exactly -3, the line and
    // the axis would lie on different pixel rows and the pixel check would prove nothing.
    ASSERT_EQ(c.yAxis().max(), -3);
    ASSERT_EQ(c.yAxis().origin(), -3);
    const ChartPixels p = chartPixels(c);
    ASSERT_TRUE(p.x->axisRect()->axis(QCPAxis::atTop)->visible());
    // Every pixel of the line between pH 6.5 and 11.5, ticks of the axis included.
    const int cuoColour = c.group(1).effectiveStyle(2).line.color;
    // Half a pH unit is left out at each end of the CuO(s) line, which runs from 6 to 12. Cu+2 is
    // at -3 too, but just up to pH 5, so in the tested stretch no other series lies on this row.
    const QStringList hidden = p.notShowing(cuoColour, p.at(6, -3).y(), p.at(6.5, -3).x(), p.at(11.5, -3).x());
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " pixels not the line's: " << hidden.mid(0, 5).join(", ").toStdString();
}

// Values from -12 to 7 give Y -10 to 8 by 5 with the X axis along the top at 8: the chart put
// the origin there, not the user, so the numbers stay on whole fives, not 8, 3, -2 and -7.
TEST_F(ChartWindowsTest, TheXAxisAlongTheTopLeavesTheNumbersOnWholeSpacings)
{
    results(3, {{1, "", "pH", numbers({2, 7, 12})}, {2, "X", "c", numbers({-12, 0, 7})}});
    plot(openPlotColumns());
    platform::Chart& c = chart();
    ASSERT_EQ(c.yAxis().max(), 8);
    ASSERT_EQ(c.yAxis().origin(), 8);
    ASSERT_EQ(c.yAxis().numberSpacing(), 5);
    std::vector<std::string> shown;
    for (const DrawnNumber& n : drawnNumbers(c, c.plot()->yAxis).numbers)
        shown.push_back(n.text.toStdString());
    // The numbers are the multiples of 5 between -10 and 8, listed from the top down. The maximum,
    // 8, is not a multiple of 5 and therefore gets no number, though the axis crosses there.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "0", "-5", "-10"}));
    EXPECT_TRUE(c.plot()->xAxis2->visible());
}

TEST_F(ChartWindowsTest, NoneAsXPutsEveryPointAtZero)
{
    results(2, {{1, "", "pH", numbers({2, 7})}, {2, "Ac-", "log [x]", numbers({-3, -4})}});
    DefColsToPlot& w = openPlotColumns();
    // Entry 0 is "None", which sets PlotXCol to 0, a value no grid column has. The Y list keeps
    // column 2, so its two values end up above each other at x = 0.
    pickX(w, 0);
    EXPECT_EQ(PlotXCol, 0);
    EXPECT_EQ(w.ListX->text(), "None");
    plot(w);
    EXPECT_EQ(drawn(1), (std::vector<std::pair<double, double>>{{0, -3}, {0, -4}}));
}

TEST_F(ChartWindowsTest, ColumnsOfOnlyMarkersOrTextGiveAnEmptyChart)
{
    // Besides the markers there is a plain text, "abc", which must be treated as a gap in the same
    // way. The chart still opens, with its series present but without a drawable point.
    results(2, {{1, "", "pH", {QString("NaN"), QString("Err.3")}},
                {2, "X", "Fi", {QString("Exclude"), QString("abc")}}});
    DefColsToPlot& w = openPlotColumns();
    plot(w);
    ASSERT_TRUE(isLoaded<ResultChart>());
    EXPECT_TRUE(drawn(1).empty());
    EXPECT_TRUE(messages.texts.isEmpty());
    // Draws the chart with no finite value to take an axis range from; the test passes if this
    // simply completes.
    chart().refresh();
}

TEST_F(ChartWindowsTest, OnePointIsDrawn)
{
    results(1, {{1, "", "pH", numbers({7})}, {2, "H+", "log [x]", numbers({-7})}});
    plot(openPlotColumns());
    EXPECT_EQ(drawn(1), (std::vector<std::pair<double, double>>{{7, -7}}));
    // A single point gives both axes data of zero width, so the drawing is run once to show that
    // the ranges cope with it.
    chart().refresh();
}

TEST_F(ChartWindowsTest, PlotLimitDropsColumnsBelowItAndRefusesWhatIsNoNumber)
{
    // The largest values are 5 in column 3 and 4.99 in column 4, on either side of the limit 5,
    // and column 2 has no number at all.
    const std::vector<Column> cols = {{1, "", "pH", numbers({1, 2, 3})},
                                      {2, "A", "c", {QString("NaN"), QString("NaN"), QString("NaN")}},
                                      {3, "B", "c", numbers({1, 5, 2})},
                                      {4, "C", "c", numbers({1, 4.99, 2})}};
    results(3, cols);
    struct Case {
        const char* limit;
        QStringList messages;
        std::vector<int> plotted; // empty: nothing plotted
    };
    // A column stays when its largest value reaches the limit: with 5, column 3 is kept and column
    // 4, at 4.99, is dropped. With -1e5 even the -9999 of the NaN column is high enough. "1e39" is
    // a valid number but beyond the range of a float, about 3.4e38, and is refused like "abc". The
    // case "6" has to stay last, because the check after the loop reads the limit it leaves.
    const Case cases[] = {
        {"5", {}, {3}},
        {"1e-3", {}, {3, 4}},
        {"-20", {}, {3, 4}},  // the NaN column's -9999 is still below
        {"-1e5", {}, {2, 3, 4}},
        {"abc", {"The Plotlimit Box must either be Blank or contain a Number"}, {}},
        {"1e39", {"The Plotlimit Box must either be Blank or contain a Number"}, {}},
        {"6", {"No column exceed the given plotlimit value"}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.limit);
        // Each case starts without windows and without messages; otherwise a chart or a message
        // from the case before would satisfy or spoil the checks below.
        unload<ResultChart>();
        unload<DefColsToPlot>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages.texts.clear();
        DefColsToPlot& w = openPlotColumns();
        w.PlotLimit_txt->setText(QString::fromLatin1(k.limit));
        plot(w);
        // For the cases that plot, the expected list is empty, so this also proves that no message
        // appeared.
        EXPECT_EQ(messages.texts, k.messages);
        if (!k.plotted.empty()) {
            ASSERT_TRUE(isLoaded<ResultChart>());
            std::vector<int> got;
            for (int s = 0; s < NoPlotSeries; ++s)
                got.push_back(PlotYCols(s));
            EXPECT_EQ(got, k.plotted);
            continue;
        }
        EXPECT_FALSE(isLoaded<ResultChart>());
        ASSERT_TRUE(isLoaded<DefColsToPlot>());
        // The window is fetched anew, not through w, because after a refused limit it comes back
        // in its opening state: empty limit box, "Lines" chosen and each column but the first in
        // the Y list.
        DefColsToPlot& again = win<DefColsToPlot>();
        EXPECT_TRUE(again.isVisible());
        EXPECT_TRUE(again.PlotLimit_txt->text().isEmpty());
        EXPECT_TRUE(again.lines->isChecked());
        EXPECT_EQ(columns(again.ListY), (std::vector<int>{2, 3, 4}));
    }
    // The limit of the last case is stored even though no column reached it.
    EXPECT_EQ(PlotLimit, 6.0f);
}

TEST_F(ChartWindowsTest, TheCommaIsRefusedInThePlotLimit)
{
    results(2, {{1, "", "pH", numbers({1, 2})}});
    DefColsToPlot& w = openPlotColumns();
    w.show();
    w.PlotLimit_txt->setFocus();
    for (const char* k : {"1", ",", "5"}) {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts. The comma is swallowed with one message and the digits around it join up
        // to "15".
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(k));
        QApplication::sendEvent(w.PlotLimit_txt, &press);
    }
    EXPECT_EQ(w.PlotLimit_txt->text(), "15");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Please use . (dot) as decimal symbol."));
}

// "Plot Diagram" is the window's default button: Enter, where the focus is, presses it from the
// lists, the plot-limit box, the X column's list and the option buttons; a button with the focus
// presses itself ("Cancel"), and an open list takes Enter as the pick of its entry.
TEST_F(ChartWindowsTest, EnterPressesPlotDiagramUnlessTheFocusTakesItItself)
{
    enum Outcome { Plotted, Cancelled, Picked };
    struct Case {
        const char* name;
        // A plain function pointer, so each lambda below has to name QWidget* as its return type;
        // one deduced as QListWidget* or QComboBox* would not convert to it.
        QWidget* (*focus)(DefColsToPlot&);
        int key;
        Outcome outcome;
    };
    const Case cases[] = {
        {"the columns to choose from", [](DefColsToPlot& w) -> QWidget* { return w.ListY_All; }, Qt::Key_Return, Plotted},
        {"the columns to plot", [](DefColsToPlot& w) -> QWidget* { return w.ListY; }, Qt::Key_Return, Plotted},
        {"the plot limit, Enter of the keypad", [](DefColsToPlot& w) -> QWidget* { return w.PlotLimit_txt; }, Qt::Key_Enter, Plotted},
        {"the X column's list", [](DefColsToPlot& w) -> QWidget* { return w.ComboX; }, Qt::Key_Return, Plotted},
        {"Lines", [](DefColsToPlot& w) -> QWidget* { return w.lines; }, Qt::Key_Return, Plotted},
        {"Cancel", [](DefColsToPlot& w) -> QWidget* { return w.PlotCancel; }, Qt::Key_Return, Cancelled},
        {"the X column's list open", [](DefColsToPlot& w) -> QWidget* { return w.ComboX; }, Qt::Key_Return, Picked},
    };
    // Keyboard focus exists in Qt just within the active window, so the main window is activated
    // before any Tab or Enter is sent.
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        unload<ResultChart>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        results(3, {{1, "", "pH", numbers({2, 7, 12})}, {2, "A", "c", numbers({4, 5, 6})}, {3, "B", "c", numbers({7, 8, 9})}});
        DefColsToPlot& w = openPlotColumns();
        QWidget* focus = k.focus(w);
        ASSERT_GT(tabTo(focus), 0) << "Tab reaches it";
        if (k.outcome == Picked) {
            // The list opens on entry 1, column 1, the default X. Down moves the highlight to
            // entry 2, so Enter must choose column 2 and leave the plot-columns window open.
            w.ComboX->showPopup();
            QApplication::processEvents();
            pressKey(Qt::Key_Down);
        }
        ASSERT_TRUE(pressKey(k.key));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(isLoaded<DefColsToPlot>(), k.outcome == Picked);
        // isLoaded() is asked first because win<ResultChart>() creates the window when there is
        // none, which would turn the check into its own cause.
        EXPECT_EQ(isLoaded<ResultChart>() && win<ResultChart>().isVisible(), k.outcome == Plotted);
        if (k.outcome == Plotted)
            EXPECT_EQ(NoPlotSeries, 2);
        // Here w is still valid, since picking an entry does not close the window. In the other
        // two outcomes it has been deleted, so w is not touched there. The window is unloaded by
        // hand so that the next case opens a fresh one.
        if (k.outcome == Picked) {
            EXPECT_FALSE(w.ComboX->view()->isVisible());
            EXPECT_EQ(w.ComboX->currentIndex(), 2);
            EXPECT_EQ(PlotXCol, 2);
            unload<DefColsToPlot>();
        }
    }
}

TEST_F(ChartWindowsTest, NoUserInputReachesTheWindowWhileTheChartIsBuilt)
{
    results(3, {{1, "", "pH", numbers({1, 2, 3})}, {2, "A", "c", numbers({4, 5, 6})}, {3, "B", "c", numbers({7, 8, 9})}});
    DefColsToPlot& w = openPlotColumns();
    // A limit of 0 lies below both Y columns, so the limit check runs during the build and still
    // leaves two series.
    w.PlotLimit_txt->setText(QStringLiteral("0"));
    // A Cancel click waiting in the queue when "Plot Diagram" is pressed.
    bool chartStoodFirst = false;
    // The timer is due at once but waits for the event loop. If building the chart let queued
    // input through, the lambda would run before the chart is visible and chartStoodFirst would
    // stay false.
    QTimer::singleShot(0, &w, [&] {
        chartStoodFirst = isLoaded<ResultChart>() && win<ResultChart>().isVisible();
        w.PlotCancel_Click();
    });
    // The button is clicked directly because plot() would also run the deferred deletions. They
    // would destroy w, and a single-shot timer tied to w is dropped with it, so the queued Cancel
    // would never run.
    w.PlotOK->click();
    EXPECT_TRUE(isLoaded<ResultChart>());
    EXPECT_EQ(NoPlotSeries, 2);
    QApplication::processEvents();
    EXPECT_TRUE(chartStoodFirst);
    // A second "Plot Diagram" while one is building returns at once.
    EXPECT_FALSE(w.building());
}

TEST_F(ChartWindowsTest, CancelClosesTheWindowAndDisablesChartButLeavesAnEarlierChart)
{
    results(2, {{1, "", "pH", numbers({1, 2})}, {2, "A", "c", numbers({4, 5})}});
    plot(openPlotColumns());
    ASSERT_TRUE(enabled("Main_Chart1Win"));
    DefColsToPlot& w = openPlotColumns();
    w.PlotCancel->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<DefColsToPlot>());
    EXPECT_TRUE(isLoaded<ResultChart>());
    // Cancel switches the menu item off even though the earlier chart window is still loaded.
    EXPECT_FALSE(enabled("Main_Chart1Win"));
}

TEST_F(ChartWindowsTest, ANewPlotStartsAFreshChart)
{
    SaveFileName = QStringLiteral("first");
    results(2, {{1, "", "pH", numbers({1, 2})}, {2, "A", "c", numbers({4, 5})}});
    plot(openPlotColumns());
    // One change is made in each area that a new plot must reset: title, axis range, labels and
    // the second chart group. chart() is called again for each access, so no reference to the old
    // chart outlives the second plot.
    chart().setTitle("typed by the user");
    chart().yAxis().setMax(100);
    chart().setLabel(1, {"label", 1, 4});
    chart().group(2).setSeriesCount(1);
    plot(openPlotColumns());
    EXPECT_EQ(chart().title(), "first");
    EXPECT_TRUE(chart().yAxis().maxIsDefault());
    EXPECT_EQ(chart().labelCount(), 0);
    EXPECT_EQ(chart().group(2).seriesCount(), 0);
    EXPECT_EQ(chart().group(1).legendTexts(), QStringList{"A"});
}

TEST_F(ChartWindowsTest, ChartWindowTitleButtonsUnloadAndClick)
{
    EXPECT_EQ(win<ResultChart>().UserChart->title(), ""); // no file opened or saved
    unload<ResultChart>();
    // The title is taken when the window is created, hence the unload before each change.
    // DataFileName stays set in the last step, which shows that SaveFileName wins over it.
    DataFileName = QStringLiteral("opened");
    EXPECT_EQ(win<ResultChart>().UserChart->title(), "opened");
    unload<ResultChart>();
    SaveFileName = QStringLiteral("saved");
    ResultChart& w = win<ResultChart>();
    EXPECT_EQ(w.UserChart->title(), "saved");
    EXPECT_EQ(w.objectName(), "ResultChart");
    EXPECT_EQ(w.windowTitle(), "User Chart");
    EXPECT_EQ(w.UserChart->objectName(), "UserChart");
    EXPECT_TRUE(win<UserData>().PlotData->isEnabled());
    EXPECT_FALSE(win<UserData>().isVisible());

    const char* captions[] = {"&Print / Save", "&Title / Text", "&Legends", "&Scaling", "S&ymbols", "L&ines",
                              "I&nsert Data"};
    for (int i = 0; i < 7; ++i) {
        QPushButton* b = w.findChild<QPushButton*>(QStringLiteral("cmdChart_%1").arg(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), captions[i]);
    }
    // Buttons 0 to 5 open the same ModifyChart window on the tab with the button's own number, so
    // the order of buttons and tabs has to match. Button 6 is the exception and opens UserData.
    for (int i = 0; i < 6; ++i) {
        w.cmdChart[std::size_t(i)]->click();
        EXPECT_TRUE(win<ModifyChart>().isVisible());
        EXPECT_EQ(win<ModifyChart>().SSTabChart->currentIndex(), i);
    }
    w.cmdChart[6]->click();
    EXPECT_TRUE(win<UserData>().isVisible());

    w.show();
    // UserData takes the focus first, so that the click on the chart has to bring the chart
    // window's frame to the front.
    win<UserData>().showAndFocus();
    emit w.UserChart->clicked();
    EXPECT_EQ(windows::mdiArea()->activeSubWindow(), w.frame());

    // Plotting normally enables these two items. This window was created without a plot, so they
    // are switched on by hand, and the checks after the unload can then see them change.
    main->item(QStringLiteral("Main_Chart1Win"))->setEnabled(true);
    main->item(QStringLiteral("PrintChart1"))->setEnabled(true);
    unload<ResultChart>();
    EXPECT_FALSE(enabled("Main_Chart1Win"));
    EXPECT_FALSE(enabled("PrintChart1"));
    EXPECT_FALSE(win<UserData>().PlotData->isEnabled());
    EXPECT_FALSE(win<ModifyChart>().isVisible());
}

// The chart window has a fixed border: a drag on its frame's corner leaves frame and chart at
// their size (the frame grew round an empty grey area), and a double-click on its title does
// not maximise it.
TEST_F(ChartWindowsTest, TheChartWindowsFrameKeepsItsSize)
{
    results(3, {{1, "", "pH", numbers({2, 7, 12})}, {2, "Ac-", "log [x]", numbers({-5, -3, -1})}});
    plot(openPlotColumns());
    ResultChart& w = win<ResultChart>();
    QMdiSubWindow* frame = w.frame();
    ASSERT_NE(frame, nullptr);
    // Pending layout and show events are handled first, so that the sizes noted next are the
    // settled ones.
    QApplication::processEvents();
    const QSize before = frame->size();
    const QSize chartBefore = w.UserChart->size();
    dragFrameCorner(frame, QPoint(120, 80));
    EXPECT_EQ(frame->size(), before);
    // The fixed size is given in twips, 1/1440 inch each: at 96 dpi, 15 twips make a pixel and the
    // window is 615 by 396 pixels.
    EXPECT_EQ(w.size(), QSize(platform::twipsToPixelsX(9225), platform::twipsToPixelsY(5940)));
    EXPECT_EQ(w.UserChart->size(), chartBefore);
    doubleClickTitleBar(frame);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), before);

    // Nor does it come up maximised after a window that is.
    input->showAndFocus();
    // A QMdiArea by default passes the maximised state on to the next window it activates, so the
    // chart window has to hold out against that as well. The input window is set back to normal
    // afterwards.
    input->frame()->showMaximized();
    w.showAndFocus();
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), before);
    input->frame()->showNormal();
}

TEST_F(ChartWindowsTest, RenderForInspection)
{
    // The pictures are for viewing and nothing checks their content, so the test is skipped unless
    // the variable is set to something.
    if (qEnvironmentVariableIsEmpty("TERVIX_RENDER"))
        GTEST_SKIP() << "set TERVIX_RENDER to write the pictures";
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(folder);
    // The columns get headings but no cells here; the loop below fills the grid directly, with
    // point p in row p + 2, as results() does.
    results(40, {{1, "", "Vt (cm3)", {}}, {2, "H+", "- log [x]", {}}, {3, "Ac-", "log [x]", {}}});
    for (int p = 1; p <= 40; ++p) {
        ResGridCopy(p + 2, 1) = CellValue(p * 1.25);
        // An S-shaped curve from about 0 to 12 with its middle, 6, at point 20. The marker put
        // there leaves a visible gap in the steepest part. The third column starts at -13.7, below
        // -10, so the picture also shows the X axis on top.
        ResGridCopy(p + 2, 2) = CellValue(p == 20 ? CellValue(QString("Err.2")) : CellValue(3 + 6 * std::tanh((p - 20) / 6.0) + 3));
        ResGridCopy(p + 2, 3) = CellValue(-14 + p * 0.3);
    }
    DefColsToPlot& w = openPlotColumns();
    w.show();
    EXPECT_TRUE(w.grab().save(folder + "/plot-columns.png"));
    plot(w);
    win<ResultChart>().UserChart->refresh();
    EXPECT_TRUE(win<ResultChart>().grab().save(folder + "/user-chart-lines.png"));
}

// A user whose language settings use the decimal comma: the program was started with that locale
// in force (Qt takes it from the environment) and still numbers its axes with the dot.
class CommaLocaleChartTest : public ChartWindowsTest {
protected:
    void SetUp() override
    {
        // Both the Qt locale and the C locale are set before the base SetUp(), because the program
        // is started there and has to find the comma already in force.
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        useCommaLocale(scratch.path().toStdString());
        ChartWindowsTest::SetUp();
    }
    void TearDown() override
    {
        // The program is shut down while the comma is still in force, and then both locales go
        // back to "C", so that later tests in the same process read and write numbers with the
        // dot.
        ChartWindowsTest::TearDown();
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }
    // Holds the files useCommaLocale() may need. As a member it lives until the fixture is
    // destroyed, after TearDown(), and removes its folder then.
    QTemporaryDir scratch;
};

TEST_F(CommaLocaleChartTest, AxesAreNumberedWithTheDot)
{
    // Steps of 0.1 and 0.01 force fractions into the axis numbers. With whole numbers there would
    // be no decimal sign to check.
    results(4, {{1, "", "Vt (cm3)", {0.0, 0.1, 0.2, 0.3}}, {2, "HAc", "Fi", {0.01, 0.02, 0.03, 0.04}}});
    plot(openPlotColumns());
    chart().refresh();
    QCustomPlot* plot = chart().plot();
    // QCustomPlot builds the tick labels while it draws, so they are read after a replot. The
    // local variable hides the plot() helper from its declaration on.
    plot->replot();
    QStringList labels = plot->xAxis->tickVectorLabels().toList() + plot->yAxis->tickVectorLabels().toList();
    EXPECT_TRUE(labels.join(u' ').contains(u'.')) << labels.join(u' ').toStdString();
    EXPECT_FALSE(labels.join(u' ').contains(u',')) << labels.join(u' ').toStdString();
}
