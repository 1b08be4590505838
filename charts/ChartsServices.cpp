/*
 * Runs the window of the user chart and the ways into it. A builder calls startUserChart, which
 * replaces the previous window and hands back chart group 1 still held and the window still
 * hidden; filling the group, ending the hold and showing the window are left to the caller. The
 * button row passes its index through cmdChart_Click to the chart editor or the measured-data
 * window. Loading and unloading the chart switch what depends on it, so plotting measured data is
 * enabled only while a chart exists.
 */
#include "charts/ChartsServices.h"

#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "platform/Chart.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "results/ErrorMessages.h"

#include <QPushButton>

using platform::twipsToPixelsX;
using platform::twipsRect;
using platform::twipsToPixelsY;

// ---- the chart window ----

ResultChart::ResultChart() : ChildWindow(QStringLiteral("ResultChart"), QStringLiteral("User Chart"))
{
    QFont face(gridFontFamily());
    face.setPointSizeF(8.25);
    setFont(face);
    UserChart = new platform::Chart(this);
    UserChart->setObjectName(QStringLiteral("UserChart"));
    UserChart->setUntitledPrintTitle(QStringLiteral("User Chart"));
    UserChart->setGeometry(twipsRect(60, 480, 9105, 5400));
    // The order matters: positions 0 to 5 are passed on unchanged as tab numbers of the chart
    // editor, and 6 opens the measured data.
    const char* captions[] = {"&Print / Save", "&Title / Text", "&Legends", "&Scaling", "S&ymbols", "L&ines",
                              "I&nsert Data"};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdChart_%1").arg(i));
        // Each button is 20 twips wider than the step, so neighbours overlap slightly: button 1
        // starts at 1200, button 0 ends at 1220.
        b->setGeometry(twipsRect(60 + 1140 * i, 60, 1160, 375));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdChart_Click(i); });
        cmdChart[static_cast<std::size_t>(i)] = b;
    }
    connect(UserChart, &platform::Chart::clicked, this, [this] { UserChart_Click(); });
    // Leaves 60 twips right of and below the chart: 60 + 9105 + 60 = 9225 and 480 + 5400 + 60 =
    // 5940.
    setFixedSizeTwips(9225, 5940);
    setFrameButtons(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void ResultChart::Form_Load()
{
    runWithHandler(QStringLiteral("-(Re2)"), [this] {
        win<UserData>().PlotData->setEnabled(true);
        UserChart->setTitle(!SaveFileName.isEmpty() ? SaveFileName : DataFileName);
        UserChart->setLegendShown(true); // the series' names: result columns or areas
    });
}

void ResultChart::Form_Unload()
{
    runWithHandler(QStringLiteral("-(Re3)"), [] {
        // Asked first because win<> creates a window that is not loaded.
        if (isLoaded<ModifyChart>())
            win<ModifyChart>().hide();
        setMenuItemsEnabled({"Main_Chart1Win", "PrintChart1"}, false);
        if (isLoaded<UserData>())
            win<UserData>().PlotData->setEnabled(false);
    });
}

void ResultChart::cmdChart_Click(int index)
{
    runWithHandler(QStringLiteral("-(Re1)"), [index] {
        if (index >= 0 && index <= 5)
            showChartEditorTab(index);
        else if (index == 6)
            showMeasuredDataWindow();
    });
}

void ResultChart::UserChart_Click()
{
    runWithHandler(QStringLiteral("-(Re4)"), [this] { showAndFocus(); });
}

platform::ChartGroup& startUserChart(int series, int points)
{
    unload<ResultChart>();
    ResultChart& window = win<ResultChart>();
    // Must follow the unload, since Form_Unload disables this entry.
    setMenuItemsEnabled({"PrintChart1"}, true);
    window.hide();
    platform::Chart& chart = *window.UserChart;
    platform::ChartGroup& group = chart.group(1);
    group.clearStyles();
    group.setHold(true);
    group.setSeriesCount(series);
    group.setPointCount(points);
    group.setDrawingType(platform::DrawPlot);
    chart.setMargins(40, 40, 40, 40);
    return group;
}

void showChartEditorTab(int tab)
{
    // Shown first, which activates it and reloads its fields, then on the tab asked for.
    ModifyChart& editor = win<ModifyChart>();
    editor.showAndFocus();
    editor.SSTabChart->setCurrentIndex(tab);
}

void showMeasuredDataWindow() { win<UserData>().showAndFocus(); }

