// "&Predominance Diagram": the areas of the records of the results on show, drawn as one
// series of symbols per area on a fresh user chart.
#include "charts/ChartsServices.h"
#include "charts/DomAreas.h"

#include "calc/InputAccess.h"
#include "matrix/MatrixRowData.h"
#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "platform/Chart.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "results/UserCalcRes.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace {

// A check box that cannot be found counts as not ticked.
bool ticked(const char* name)
{
    auto* box = inputControl<QCheckBox>(name);
    return box && box->isChecked();
}

// Millivolts per pe unit at the temperature of the temperature box when it is ticked, else
// at 25 degrees; a box that holds no number counts as 25 degrees.
double potentialFactorOfInput()
{
    double celsius = 25;
    if (ticked("Temperature_chk")) {
        auto* box = inputControl<QLineEdit>("temperatur");
        if (const auto t = box ? platform::parseNumber(box->text()) : std::nullopt; t && std::isfinite(*t))
            celsius = *t;
    }
    return charts::potentialFactor(celsius);
}

// The names are collected in matrix-row order, species and solids together, so that names[s - 1]
// belongs to matrix row s, as buildAreas expects.
std::vector<std::string> currentRowNames()
{
    std::vector<std::string> names;
    const auto name = matrixRows().texts(inputControl<platform::FlexGrid>("Chem_MX_Grid"));
    const int rows = NoSpecies + NoSolids;
    // The text lookup stands one row further on: matrix row 1 is asked for as row 2.
    for (int s = 1; s <= rows; ++s)
        names.push_back(name(s + 1, 1).toStdString());
    return names;
}

} // namespace

// Each column i of ShownDomDiaRes becomes record i - 1: row 1 holds x, row 2 y, row 3 the number
// of entries and rows 4 to 6 the matrix rows.
std::vector<charts::DomRecord> shownDomRecords()
{
    std::vector<charts::DomRecord> records;
    if (!ShownDomDiaRes.isAllocated() || ShownDomDiaRes.upper(1) < 6)
        return records;
    // A point count larger than the array is cut to the columns there are: 120 points against 100
    // columns give 100 records.
    const int n = std::clamp(ShownDomPoints, 0, ShownDomDiaRes.upper(2));
    records.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        charts::DomRecord r;
        r.x = ShownDomDiaRes(1, i);
        r.y = ShownDomDiaRes(2, i);
        const double count = ShownDomDiaRes(3, i);
        // The clamp must come before the cast, since converting a double outside the range of int
        // is undefined. The count is not cut to MaxDomEntries: a 5 stays 5, so that buildAreas can
        // still see the record as too large and stop.
        r.n = std::isfinite(count) ? static_cast<int>(std::clamp(count, -1.0, 1e6)) : 0;
        for (int e = 0; e < std::min(r.n, charts::MaxDomEntries); ++e) {
            const double row = ShownDomDiaRes(4 + e, i);
            r.rows[e] = std::isfinite(row) ? static_cast<int>(std::clamp(row, -1.0, 1e6)) : 0;
        }
        records.push_back(r);
    }
    return records;
}

// Works in three steps: read the records on show, group them, and plot them unless the grouping
// stopped.
void PreparDomDia()
{
    runWithHandler(QStringLiteral("-(So2)"), [] {
        // The old chart goes first, so that it does not stay on show when the grouping stops
        // below.
        if (isLoaded<ResultChart>())
            win<ResultChart>().hide();
        const std::vector<charts::DomRecord> records = shownDomRecords();
        const charts::AreaResult result = charts::buildAreas(records, resultGridPoints(), NoSolids, currentRowNames());
        for (const std::string& m : result.messages)
            platform::msgBox(QString::fromStdString(m));
        if (result.stopped)
            return;
        PlotDomDia(records, result.areas);
    });
}

void PlotDomDia(const std::vector<charts::DomRecord>& records, const std::vector<charts::Area>& areas)
{
    runWithHandler(QStringLiteral("-(Dia2)"), [&] {
        const int a = static_cast<int>(areas.size());
        NoPlotSeries = int16_t(a);
        PlotYCols.resize(0, a);
        const bool xEmf = ticked("DomXEMF"), yEmf = ticked("DomYEMF");
        const double f = xEmf || yEmf ? potentialFactorOfInput() : 1.0;

        platform::ChartGroup& group = startUserChart(a, static_cast<int>(records.size()));
        platform::Chart& chart = *win<ResultChart>().UserChart;
        // Styles and legends are appended in step with the areas, so series s draws areas[s - 1]
        // under that area's heading.
        for (int s = 1; s <= a; ++s) {
            group.appendStyle();
            group.style(s).symbol.size = 3;
            group.style(s).line.pattern = platform::LineNone;
            group.appendLegend(QString::fromStdString(areas[static_cast<std::size_t>(s - 1)].heading));
        }
        const charts::AreaSeries series = charts::areaSeries(records, areas, xEmf ? f : 1.0, yEmf ? f : 1.0);
        group.setX(1, series.x);
        group.setYAll(series.y);
        group.setHold(false);
        if (!areas.empty()) { // without a point in any area the chart keeps its own ranges
            chart.yAxis().setMin(series.yMin);
            chart.xAxis().setMin(series.xMin);
        }
        win<ResultChart>().showAndFocus();
    });
}
