#pragma once
// The user chart, its editor, the plot-columns and measured-data windows, and the
// predominance diagram.
#include "charts/ChartEditor.h"
#include "core/Windows.h"

#include <array>

class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace platform {
class Chart;
class ChartGroup;
}
namespace charts {
struct DomRecord;
struct Area;
}

// "User Chart": the program's one chart of its own results, with the row of buttons that
// open the chart editor and the measured-data window.
class ResultChart : public ChildWindow {
public:
    ResultChart();
    void Form_Load() override;
    void Form_Unload() override;
    // A button of the row above the chart, by its index 0-6.
    void cmdChart_Click(int index);
    // The user clicked into the chart: the window comes to the front.
    void UserChart_Click();

    platform::Chart* UserChart = nullptr;
    std::array<QPushButton*, 7> cmdChart{};
};

// The start of every build of the user chart: a fresh chart window, hidden while it is
// filled, "Print User &Chart" enabled, and chart group 1 held with `series` series of
// `points` points, drawing type 1, no styles, margins 40.
platform::ChartGroup& startUserChart(int series, int points);

// The chart window's buttons: the editor on one of its tabs (0-5), and the measured-data window.
void showChartEditorTab(int tab);
void showMeasuredDataWindow();

// "Define Columns to Plot": the X column and the Y columns of a chart of result columns.
class DefColsToPlot : public ChildWindow {
public:
    DefColsToPlot();
    void Form_Load() override;
    void ComboX_Click();
    void ListY_All_Click();
    void ListY_Click();
    void PlotOK_Click();
    void PlotCancel_Click();
    // Drops the Y columns whose largest value is below PlotLimit.
    void ApplyPlotLimit();
    // Builds chart group 1 of the user chart from the Y list, PlotXCol and ResGridCopy;
    // lines mode: points joined by solid lines, else symbols only.
    void PlotCalcData(bool linesMode);
    // The results column behind entry i of a list.
    static int columnOf(QListWidget* list, int i);
    bool building() const { return m_building; }

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboX = nullptr;
    QLineEdit* ListX = nullptr;
    QListWidget* ListY_All = nullptr;
    QListWidget* ListY = nullptr;
    QLineEdit* PlotLimit_txt = nullptr;
    QRadioButton* lines = nullptr;
    QRadioButton* Scatter = nullptr;
    QPushButton* PlotCancel = nullptr;
    QPushButton* PlotOK = nullptr;

private:
    bool m_building = false;
};

// "&Predominance Diagram": the areas of the predominance records of the results on show.
void PreparDomDia();
// Draws the areas into a fresh user chart, one series of symbols per area.
void PlotDomDia(const std::vector<charts::DomRecord>& records, const std::vector<charts::Area>& areas);
// The predominance records copied when the results window loaded.
std::vector<charts::DomRecord> shownDomRecords();
