#pragma once
// The chart editor "Modify Chart" and the measured-data window "Data" of the user chart.
#include "core/Windows.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Chart;
class TabControl;
class FlexGrid;
struct ChartSeriesStyle;
}

namespace charts {

// The peak a label of Insert Labels is attached to: the first point whose cells are numbers and
// whose x, in single precision, lies within [xMin, xMax] (either order) starts; a later such
// point wins when its y is strictly higher. With no such point, the first point whose cells
// are numbers. Nothing when no point holds numbers.
struct PeakPoint {
    double x = 0, y = 0;
};
std::optional<PeakPoint> findPeak(const std::vector<std::optional<double>>& xs,
                                  const std::vector<std::optional<double>>& ys, float xMin, float xMax);
// The label's Y: 1/38 of the Y range above the peak, or below it when above would leave the
// range (compared in single precision); a label below its peak hangs from its point.
double labelY(double peakY, float yMin, float yMax);

// A size box of the print tab, "cm" times 238 as a 16-bit integer (a half to the even
// neighbour); nothing for a text that is no number or a product beyond the 16-bit range.
std::optional<int> printUnits(const QString& cmText);

} // namespace charts

// "Modify Chart": six tabs that restyle the user chart. The chart is the store: every
// activation reloads the fields from it, and the Apply buttons send them back. An origin sent
// back as the activation showed it is none the user set, so the axis's numbers stay on whole
// multiples of their spacing; one the user typed counts them from itself.
class ModifyChart : public ChildWindow {
public:
    ModifyChart();
    ~ModifyChart() override;
    void Form_Load() override;
    // Runs whenever the editor becomes the active window (not when its own boxes close).
    void Form_Activate();

    // OK of tabs 1-5: every tab's Apply in order, then hidden.
    void ApplyAll();
    void TitleApply();
    void ScaleApply();
    void LabelsApply();
    void LinesApply();
    void SymbolsApply();
    void OptRot_Click(int index);
    void InsertLabels();
    void RemoveLabels();
    void ComboLabels_Click();
    void ComboLines_Click();
    void ComboSymbols_Click();
    void cmdColor1_Click();
    void cmdColor2_Click();
    void PLoc_Click(int index);
    void PForm_Click(int index);
    void ScalMet_Click(int index);
    void cmdPrint_Click();
    // What Print hands the chart: format, scale, left, top, width, height; nothing (after a
    // message naming the box) when a size box cannot be sent.
    std::optional<std::array<int, 6>> printArguments();
    void cmdSave_Click();
    // The decimal-comma guard of a numeric field: true when the key is refused.
    bool refuseComma(int keyAscii);

    // The series of chart group 1 the lists offer (the user chart's own count).
    int seriesCount() const;

    platform::TabControl* SSTabChart = nullptr;
    // Tab 0
    std::array<QRadioButton*, 2> PLoc{};
    std::array<QRadioButton*, 3> PForm{};
    std::array<QRadioButton*, 5> ScalMet{};
    std::array<QLineEdit*, 4> SoLcm{};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    // Tab 1
    QLineEdit* ChartTitle = nullptr;
    QLineEdit* Xtitle = nullptr;
    QLineEdit* Ytitle = nullptr;
    std::array<QRadioButton*, 3> OptRot{};
    QPushButton* cmdTitle = nullptr;
    QPushButton* cmdTitleApp = nullptr;
    QPushButton* cmdTitleCancel = nullptr;
    // Tab 2
    QCheckBox* CheckLegend = nullptr;
    QPushButton* cmdInsertLabels = nullptr;
    QPushButton* cmdRemoveLabels = nullptr;
    QComboBox* ComboLabels = nullptr;
    QLineEdit* LabelText = nullptr;
    QLineEdit* LabCoordX = nullptr;
    QLineEdit* LabCoordY = nullptr;
    QPushButton* cmdLabel = nullptr;
    QPushButton* cmdLabelApp = nullptr;
    QPushButton* cmdLabelCancel = nullptr;
    // Tab 3
    QLineEdit* Xmin = nullptr;
    QLineEdit* Xmax = nullptr;
    QLineEdit* Xorigin = nullptr;
    QLineEdit* Xnum = nullptr;
    QLineEdit* Xtic = nullptr;
    QCheckBox* ChkBoxXRev = nullptr;
    QLineEdit* Ymin = nullptr;
    QLineEdit* Ymax = nullptr;
    QLineEdit* Yorigin = nullptr;
    QLineEdit* Ynum = nullptr;
    QLineEdit* Ytic = nullptr;
    QCheckBox* ChkBoxYRev = nullptr;
    QCheckBox* ChkBoxYLog = nullptr;
    QPushButton* cmdScale = nullptr;
    QPushButton* cmdScaleApp = nullptr;
    QPushButton* cmdScaleCancel = nullptr;
    // Tab 4
    QComboBox* ComboSymbols = nullptr;
    QComboBox* SymbolShape = nullptr;
    QLineEdit* SymbolSize = nullptr;
    QLineEdit* ColorTxt2 = nullptr;
    QPushButton* cmdColor2 = nullptr;
    QCheckBox* CheckAllSymbols = nullptr;
    QPushButton* cmdSymbols = nullptr;
    QPushButton* cmdSymbolsApp = nullptr;
    QPushButton* cmdSymbolsCancel = nullptr;
    // Tab 5
    QComboBox* ComboLines = nullptr;
    QComboBox* LinePattern = nullptr;
    QLineEdit* LineWidth = nullptr;
    QLineEdit* ColorTxt = nullptr;
    QPushButton* cmdColor1 = nullptr;
    QCheckBox* CheckAllLines = nullptr;
    QPushButton* cmdLines = nullptr;
    QPushButton* cmdLinesApp = nullptr;
    QPushButton* cmdLinesCancel = nullptr;

    // Editor variables.
    int YTitleRot = 2;
    int PrintLoc = 1;
    int PrintFormat = 3;
    int PrintScale = 4;
    int CurColor = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::Chart* chart() const;
    // The chosen series of a list (1-based), or 0 for "None".
    int chosenSeries(const QComboBox* list) const;
    void showColour(QPushButton* button, QLineEdit* field, int rgb);
    void pickColour(QPushButton* button, QLineEdit* field);
    template <class Part>
    void applyStyles(const char* tag, QLineEdit* colourField, QComboBox* codeList, int noEntryCode,
                     QLineEdit* sizeField, QComboBox* seriesList, QCheckBox* all,
                     Part platform::ChartSeriesStyle::*part, int Part::*code, int Part::*size);
    // A message box or the colour dialog of the editor's own: its closing is no activation.
    template <class F>
    auto ownDialog(F&& f);
    bool m_ownDialog = false;
    QColor m_lastDialogColour = Qt::black;
    // The origins of X and Y as the activation showed them, until the user applies another:
    // an origin sent back unchanged is none the user set.
    std::array<std::optional<QString>, 2> m_shownOrigin;
};

// "Data": up to 100 measured X/Y pairs, plotted into the user chart as chart group 2.
class UserData : public ChildWindow {
public:
    UserData();
    void Form_Load() override;
    void PasteDatabutton_Click();
    void ClearButton_Click();
    void PlotData_Click();
    void UserDataMSFlex_EnterCell();
    void UserDataMSFlex_LeaveCell();
    void UserDataMSFlex_Scroll();
    void UserDataMSFlex_MouseDown(Qt::MouseButton button, QPoint at);
    void GridTextData_KeyPress(int& keyAscii);
    // Tab from the editor (dropped after the move).
    void GridTextData_Tab();

    platform::FlexGrid* UserDataMSFlex = nullptr;
    QLineEdit* GridTextData = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* PlotData = nullptr;
    QPushButton* PasteDataButton = nullptr;

    int PasteRow = -1;
    int PasteCol = -1;
    int EnterMove = 0;
};

// The user chart and the measured-data sheet of the problem on show are dropped: after New
// and after Open nothing of the previous problem's chart remains.
void discardUserChart();
