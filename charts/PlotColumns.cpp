// "Define Columns to Plot" and the user chart of result columns.
#include "charts/ChartsServices.h"

#include "conditions/ConcKeyFilter.h"
#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "matrix/MatrixLayout.h"
#include "platform/Chart.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/OptionButton.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "results/ErrorMessages.h"
#include "results/UserCalcRes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using platform::twipsToPixelsX;
using platform::twipsRect;
using platform::twipsToPixelsY;

namespace {

// The value of a results cell as a number; nothing for a marker, a text that is no number,
// or an empty cell.
std::optional<double> cellNumber(const CellValue& cell)
{
    // A text cell that holds a readable number counts as a number here. ApplyPlotLimit uses this
    // result directly, while chartValue also turns infinities and NaN into gaps.
    if (cell.isNumber())
        return cell.number();
    if (cell.isText())
        return platform::parseNumber(cell.text());
    return std::nullopt;
}

// The value a results cell gives the chart: a marker, any other text that is no number and
// an empty cell are gaps.
double chartValue(const CellValue& cell)
{
    const auto v = cellNumber(cell);
    return v && std::isfinite(*v) ? *v : platform::ChartHole;
}

// Gives an empty string while UserCalcRes is not loaded. Form_Load skips a column whose row 2
// heading is empty, so without the results window the lists get no columns.
QString resultsHeading(int row, int column)
{
    if (!isLoaded<UserCalcRes>())
        return {};
    return win<UserCalcRes>().UserGridRes->textMatrix(row, column);
}

} // namespace

// Builds the controls and connects them, but the column lists stay unfilled until Form_Load runs.
// The handlers share PlotXCol and the column numbers stored in the list entries, not the entries'
// texts.
DefColsToPlot::DefColsToPlot() : ChildWindow(QStringLiteral("DefColsToPlot"), QStringLiteral("Define Columns to Plot"))
{
    // The places are in twips for the classic small sans-serif face.
    QFont face(gridFontFamily());
    face.setPointSizeF(8.25);
    setFont(face);
    Frame1 = new QGroupBox(QStringLiteral("Column with X-values"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 180, 5445, 1140));
    auto* label7 = new QLabel(QStringLiteral("Choose Column:"), Frame1);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->move(twipsToPixelsX(140), twipsToPixelsY(300));
    ComboX = new QComboBox(Frame1);
    ComboX->setObjectName(QStringLiteral("ComboX"));
    ComboX->setGeometry(twipsRect(120, 540, 2500, 315));
    ListX = new QLineEdit(QStringLiteral("None"), Frame1);
    ListX->setObjectName(QStringLiteral("ListX"));
    ListX->setGeometry(twipsRect(2820, 540, 2500, 315));

    Frame2 = new QGroupBox(QStringLiteral("Column/Columns with Y-values"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 1440, 5445, 5190));
    auto* label6 = new QLabel(QStringLiteral("Choose Column:"), Frame2);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->move(twipsToPixelsX(140), twipsToPixelsY(300));
    auto* label5 = new QLabel(QStringLiteral("Plot Columns:"), Frame2);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->move(twipsToPixelsX(2820), twipsToPixelsY(300));
    ListY_All = new QListWidget(Frame2);
    ListY_All->setObjectName(QStringLiteral("ListY_All"));
    ListY_All->setGeometry(twipsRect(120, 540, 2500, 4545));
    ListY_All->setToolTip(QStringLiteral("Click Columns to Plot"));
    ListY = new QListWidget(Frame2);
    ListY->setObjectName(QStringLiteral("ListY"));
    ListY->setGeometry(twipsRect(2820, 540, 2500, 4545));
    ListY->setToolTip(QStringLiteral("Click to Remove Columns"));
    auto* none = new QListWidgetItem(QStringLiteral("None"), ListY);
    // Column number 0 means "no column". PlotOK_Click looks for an entry above 0, so with just
    // this entry in the list it draws nothing.
    none->setData(Qt::UserRole, 0);

    Label1 = new QLabel(QStringLiteral("Do Not Plot Columns if the highest Y-value is less then:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(twipsToPixelsX(120), twipsToPixelsY(6780));
    Label1->adjustSize();
    PlotLimit_txt = new QLineEdit(this);
    PlotLimit_txt->setObjectName(QStringLiteral("PlotLimit_txt"));
    // Its right edge where the designed box ends, its left clear of the whole caption
    // (the substitute face sets the caption wider than the 3900 twips it was given).
    const int limitRight = twipsToPixelsX(4020 + 1545);
    // The right edge is fixed, so a wide caption narrows the box instead of pushing it out of the
    // window. At 15 twips to the pixel the designed left is 268 and the right 371; a caption
    // ending at 280 moves the left to 284 and leaves a width of 87.
    const int limitLeft = std::max(twipsToPixelsX(4020), Label1->x() + Label1->sizeHint().width() + twipsToPixelsX(60));
    PlotLimit_txt->setGeometry(limitLeft, twipsToPixelsY(6720), limitRight - limitLeft, twipsToPixelsY(315));
    auto* keys = new conditions::ConcKeyFilter(PlotLimit_txt);
    keys->onKeyPress = [](QObject*, int& key) {
        if (key == ',') {
            key = 0;
            platform::msgBox(matrix::commaMessage());
        }
    };
    PlotLimit_txt->installEventFilter(keys);

    lines = new platform::OptionButton(QStringLiteral("Lines"), this);
    lines->setObjectName(QStringLiteral("lines"));
    lines->move(twipsToPixelsX(180), twipsToPixelsY(7080));
    lines->setChecked(true);
    Scatter = new platform::OptionButton(QStringLiteral("Scatter"), this);
    Scatter->setObjectName(QStringLiteral("Scatter"));
    Scatter->move(twipsToPixelsX(960), twipsToPixelsY(7080));
    PlotCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PlotCancel->setObjectName(QStringLiteral("PlotCancel"));
    PlotCancel->setGeometry(twipsRect(1890, 7110, 1800, 330));
    PlotOK = new QPushButton(QStringLiteral("Plot Diagram"), this);
    PlotOK->setObjectName(QStringLiteral("PlotOK"));
    PlotOK->setGeometry(twipsRect(3780, 7110, 1800, 330));
    PlotOK->setDefault(true);

    // These signals come from the user's own choices. Setting the current index or row in code
    // does not raise activated or itemClicked, which is why Form_Load calls the handlers itself.
    connect(ComboX, &QComboBox::activated, this, [this] { ComboX_Click(); });
    connect(ListY_All, &QListWidget::itemClicked, this, [this] { ListY_All_Click(); });
    connect(ListY, &QListWidget::itemClicked, this, [this] { ListY_Click(); });
    connect(PlotOK, &QPushButton::clicked, this, [this] { PlotOK_Click(); });
    connect(PlotCancel, &QPushButton::clicked, this, [this] { PlotCancel_Click(); });
    setFixedSizeTwips(5715, 7560);
}

// Gives the result column stored with an entry. It is 0 when there is no such row, and also for
// the "None" and "All" entries of ListY_All, which carry no number.
int DefColsToPlot::columnOf(QListWidget* list, int i)
{
    const QListWidgetItem* item = list->item(i);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Fills both choosers from the headings of the results grid, then preselects a plot of all the
// other columns against the first one.
void DefColsToPlot::Form_Load()
{
    runWithHandler(QStringLiteral("-(De2)"), [this] {
        ComboX->clear();
        ComboX->addItem(QStringLiteral("None"), 0);
        ListY_All->clear();
        ListY_All->addItem(QStringLiteral("None"));
        ListY_All->addItem(QStringLiteral("All"));
        for (int j = 1; j <= MaxResCols; ++j) {
            const QString row2 = resultsHeading(2, j);
            // Skipped columns make list positions differ from column numbers, so each entry
            // carries its own number. With headings in columns 1 and 3 only, column 3 stands at
            // index 2 of ComboX and at row 3 of ListY_All, and both entries hold 3.
            if (row2.isEmpty())
                continue;
            const QString text = resultsHeading(1, j) + QStringLiteral("   ") + row2;
            ComboX->addItem(text, j);
            auto* item = new QListWidgetItem(text, ListY_All);
            item->setData(Qt::UserRole, j);
        }
        // More than one entry means that at least one real column follows "None". The X column
        // must be set first, because the "All" choice leaves out whatever PlotXCol holds: with
        // columns 1, 2 and 3, X becomes 1 and ListY receives 2 and 3.
        if (ComboX->count() > 1) {
            ComboX->setCurrentIndex(1);
            ComboX_Click();
            ListY_All->setCurrentRow(1);
            ListY_All_Click();
        }
    });
}

// PlotXCol is what PlotCalcData reads; ListX just shows the choice, so editing its text does not
// change the plot. "None" gives 0. ListY is not rebuilt here, so a column already listed there
// stays when it is chosen for X.
void DefColsToPlot::ComboX_Click()
{
    runWithHandler(QStringLiteral("-(De1)"), [this] {
        ListX->setText(ComboX->currentText());
        PlotXCol = int16_t(ComboX->currentData().toInt());
    });
}

// Row 0 ("None") empties the plot list, row 1 ("All") rebuilds it without the X column, and a
// later row adds its one column at the end.
void DefColsToPlot::ListY_All_Click()
{
    runWithHandler(QStringLiteral("-(De3)"), [this] {
        const int index = ListY_All->currentRow();
        if (index < 0)
            return;
        // Both special rows clear the list first, so choosing "All" twice does not double the
        // entries, and the starting "None" entry goes too.
        if (index <= 1) {
            ListY->clear();
            if (index == 0)
                return;
            for (int i = 2; i < ListY_All->count(); ++i) {
                if (columnOf(ListY_All, i) == PlotXCol)
                    continue;
                auto* item = new QListWidgetItem(ListY_All->item(i)->text(), ListY);
                item->setData(Qt::UserRole, columnOf(ListY_All, i));
            }
            return;
        }
        // There is no check against the X column or the entries already listed: clicking a column
        // twice lists it twice, and it is then drawn as two series.
        auto* item = new QListWidgetItem(ListY_All->item(index)->text(), ListY);
        item->setData(Qt::UserRole, columnOf(ListY_All, index));
    });
}

// Removes the clicked entry. takeItem gives up the list's ownership of the item, so it has to be
// deleted here.
void DefColsToPlot::ListY_Click()
{
    runWithHandler(QStringLiteral("-(De4)"), [this] {
        const int index = ListY->currentRow();
        if (index >= 0)
            delete ListY->takeItem(index);
    });
}

// Does nothing while PlotOK_Click is building the chart, since that code still reads this window's
// lists.
void DefColsToPlot::PlotCancel_Click()
{
    runWithHandler(QStringLiteral("-(De5)"), [this] {
        if (m_building)
            return;
        hide();
        unload<DefColsToPlot>();
        setMenuItemsEnabled({"Main_Chart1Win"}, false);
    });
}

// Checks that there is something to plot, applies the optional limit, then draws. The m_building
// test at the top turns away a second click that arrives during a build.
void DefColsToPlot::PlotOK_Click()
{
    if (m_building)
        return;
    runWithHandler(QStringLiteral("-(De6)"), [this] {
        // Only the starting "None" (no result column in use) is nothing to plot.
        bool anyColumn = false;
        for (int i = 0; i < ListY->count(); ++i)
            anyColumn = anyColumn || columnOf(ListY, i) > 0;
        if (!anyColumn)
            return;
        // Nothing the user does reaches the window until the chart stands.
        m_building = true;
        setEnabled(false);
        // The destructor runs on every way out of the lambda, the early return for an unusable
        // limit included, so a window that stays open takes input again.
        struct Release {
            DefColsToPlot* w;
            ~Release()
            {
                w->m_building = false;
                w->setEnabled(true);
            }
        } release{this};

        // A blank box means no limit, and ListY is then plotted as it stands.
        if (!PlotLimit_txt->text().isEmpty()) {
            const auto typed = platform::parseNumber(PlotLimit_txt->text());
            const auto limit = typed ? platform::toSingle(*typed) : std::nullopt;
            // Two cases end here: a text that is no number, and a number toSingle gives no value
            // for. The box is emptied and the window stays open with its column choices unchanged,
            // so the user can correct the limit.
            if (!limit) {
                platform::msgBox(QStringLiteral("The Plotlimit Box must either be Blank or contain a Number"));
                PlotLimit_txt->clear();
                return;
            }
            PlotLimit = *limit;
            ApplyPlotLimit();
            // ApplyPlotLimit takes the entries out of ListY itself, so an empty list means that no
            // column reached the limit. No chart is started in that case.
            if (ListY->count() == 0) {
                unload<DefColsToPlot>();
                platform::msgBox(QStringLiteral("No column exceed the given plotlimit value"));
                win<DefColsToPlot>().show();
                return;
            }
        }
        // The window is hidden but not yet unloaded, because PlotCalcData still reads ListY and
        // PlotXCol from it.
        hide();
        PlotCalcData(lines->isChecked());
        unload<DefColsToPlot>();
        setMenuItemsEnabled({"Main_Chart1Win"}, true);
    });
}

// Drops from ListY each column whose largest value lies below PlotLimit. PlotOK_Click must have
// set PlotLimit before calling this.
void DefColsToPlot::ApplyPlotLimit()
{
    runWithHandler(QStringLiteral("-(De7)"), [this] {
        // No window events are processed here: the plot limit is applied within the build.
        int i = 0;
        while (i < ListY->count()) {
            const int c = columnOf(ListY, i);
            // Cells without a number are passed over, so a column with none keeps -9999 and is
            // dropped by any limit above that. Values below -9999 do not lower it either.
            double largest = -9999;
            for (int p = 1; p <= resultGridPoints(); ++p) {
                const auto v = cellNumber(resultGridValue(p, c));
                if (v && *v > largest)
                    largest = *v;
            }
            // The maximum is brought to single precision like the limit, so that equal numbers
            // compare as equal. As a double, 0.1 is slightly less than 0.1 in single precision,
            // and a column peaking exactly at the limit would be dropped. Where toSingle gives
            // nothing, the sign decides which infinity stands in.
            const auto single = platform::toSingle(largest);
            const float top = single ? *single : (largest > 0 ? std::numeric_limits<float>::infinity()
                                                              : -std::numeric_limits<float>::infinity());
            // A maximum equal to the limit keeps the column. With limit 5 and maxima 3, 7 and 4,
            // the 3 goes first, then 7 is kept, 4 goes, and 7 is tested once more before the loop
            // ends with that one entry.
            if (top < PlotLimit) {
                delete ListY->takeItem(i);
                i = 0; // start again with the first entry of the shortened list
            } else {
                ++i;
            }
        }
    });
}

// Draws the columns of ListY against PlotXCol in the result chart: first the column numbers and
// legends, then one style per series, then the values. linesMode chooses between joined lines and
// separate symbols.
void DefColsToPlot::PlotCalcData(bool linesMode)
{
    runWithHandler(QStringLiteral("-(Dia1)"), [this, linesMode] {
        NoPlotSeries = 0;
        NoPlotSeries = int16_t(ListY->count());
        PlotYCols.resize(0, NoPlotSeries);
        QStringList legends;

        // The column numbers are copied out of the list once; the later steps use PlotYCols. Entry
        // i of the list becomes series i + 1, because series and styles count from 1.
        for (int i = 0; i < NoPlotSeries; ++i)
            PlotYCols(i) = int16_t(columnOf(ListY, i));
        for (int s = 1; s <= NoPlotSeries; ++s) {
            const int c = PlotYCols(s - 1);
            const QString row1 = resultsHeading(1, c);
            // The legend is the first heading row, or the second when the first is empty.
            // Form_Load lists just the columns whose second row is filled.
            legends << (!row1.isEmpty() ? row1 : resultsHeading(2, c));
        }
        platform::ChartGroup& group = startUserChart(NoPlotSeries, resultGridPoints());
        platform::Chart& chart = *win<ResultChart>().UserChart;
        for (int s = 1; s <= NoPlotSeries; ++s) {
            group.appendStyle();
            platform::ChartSeriesStyle& style = group.style(s);
            // Lines have width 1 and no symbols; scatter has symbols of size 5 and no line.
            style.symbol.size = linesMode ? 0 : 5;
            style.line.pattern = linesMode ? platform::LineSolid : platform::LineNone;
            style.line.width = linesMode ? 1 : 0;
            group.appendLegend(legends[s - 1]);
        }

        // From here on a failing step leaves what is drawn so far.
        runIgnoringErrors([&] {
            // The count is held at 0 or more, since a negative one would turn into a huge unsigned
            // size. Point p of the grid goes to index p - 1.
            std::vector<double> x(static_cast<std::size_t>(std::max<int>(0, resultGridPoints())));
            for (int p = 1; p <= resultGridPoints(); ++p) // no X column: every point at 0
                x[static_cast<std::size_t>(p - 1)] = PlotXCol == 0 ? 0.0 : chartValue(resultGridValue(p, PlotXCol));
            // This start value matters only for the test against -10: with no numbers at all it
            // stays 999 and the Y axis is left alone.
            double smallest = 999;
            std::vector<std::vector<double>> y(static_cast<std::size_t>(NoPlotSeries));
            for (int s = 1; s <= NoPlotSeries; ++s) {
                auto& ys = y[static_cast<std::size_t>(s - 1)];
                ys.reserve(x.size());
                for (int p = 1; p <= resultGridPoints(); ++p) {
                    const double v = chartValue(resultGridValue(p, PlotYCols(s - 1)));
                    // Gaps are stored too, so every series has as many values as x and each value
                    // stays beside its own X. They are kept out of the minimum, because ChartHole
                    // is a mark and not a measurement.
                    ys.push_back(v);
                    if (v != platform::ChartHole && v < smallest)
                        smallest = v;
                }
            }
            group.setX(1, x);
            group.setYAll(y);
            group.setHold(false);
            // The X axis along the top; the numbers stay on whole multiples of their spacing.
            if (smallest < -10) {
                chart.yAxis().setMin(-10);
                chart.yAxis().setCrossing(chart.yAxis().max());
            }
        });
        // Repeated outside the block above, so that the hold is also released when a step in it
        // fails before reaching its own release.
        group.setHold(false);
        win<ResultChart>().showAndFocus();
    });
}
