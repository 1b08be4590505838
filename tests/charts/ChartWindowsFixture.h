#pragma once
// The program started with a results window over known results, so that the plot-columns
// window, the user chart and the predominance diagram can be driven as the user does.
#include "../results/ResultsWindowTestFixture.h"

#include "charts/ChartsServices.h"
#include "charts/DomAreas.h"
#include "core/Shared.h"
#include "platform/Chart.h"
#include "results/UserCalcRes.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <vector>

class ChartWindowsTest : public ResultsWindowTest {
protected:
    void TearDown() override
    {
        unload<DefColsToPlot>();
        unload<ResultChart>();
        unload<UserData>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResultsWindowTest::TearDown();
        SaveFileName.clear();
        DataFileName.clear();
        PlotXCol = 0;
        NoPlotSeries = 0;
        ShownDomPoints = 0;
        ShownDomDiaRes.erase();
    }

    struct Column {
        int number;
        QString row1, row2;
        std::vector<CellValue> cells; // point 1 first
    };
    // Results of `points` points whose columns are in use with the given headings and cells.
    UserCalcRes& results(int points, const std::vector<Column>& columns)
    {
        UserCalcRes& w = loadAcetate(points);
        for (const Column& c : columns) {
            w.UserGridRes->setTextMatrix(1, c.number, c.row1);
            w.UserGridRes->setTextMatrix(2, c.number, c.row2);
            for (int p = 1; p <= points && p <= int(c.cells.size()); ++p)
                ResGridCopy(p + 2, c.number) = c.cells[std::size_t(p - 1)];
        }
        return w;
    }

    static std::vector<CellValue> numbers(std::initializer_list<double> values)
    {
        return std::vector<CellValue>(values.begin(), values.end());
    }

    // The plot-columns window as "Plot &Calculation Data" opens it.
    DefColsToPlot& openPlotColumns()
    {
        main->item(QStringLiteral("Main_PlotCalcData"))->setEnabled(true);
        main->item(QStringLiteral("Main_PlotCalcData"))->trigger();
        return win<DefColsToPlot>();
    }

    static QStringList texts(QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    static std::vector<int> columns(QListWidget* list)
    {
        std::vector<int> c;
        for (int i = 0; i < list->count(); ++i)
            c.push_back(DefColsToPlot::columnOf(list, i));
        return c;
    }
    static void clickRow(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }
    static void pickX(DefColsToPlot& w, int index)
    {
        w.ComboX->setCurrentIndex(index);
        emit w.ComboX->activated(index);
    }

    // Presses "Plot Diagram" and lets the deferred deletions run.
    void plot(DefColsToPlot& w)
    {
        w.PlotOK->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool enabled(const char* item) { return main->item(QString::fromLatin1(item))->isEnabled(); }
    platform::Chart& chart() { return *win<ResultChart>().UserChart; }

    // Predominance records as the results window copies them: (x, y, rows...).
    // The records of results on show of NoOfPoints points.
    static void setShownRecords(const std::vector<charts::DomRecord>& records)
    {
        ResGridCopy.resize(0, NoOfPoints + 2, 0, MaxResCols + 1);
        ShownDomPoints = int32_t(records.size());
        ShownDomDiaRes.resize(1, 50, 1, std::max<int>(1, int(records.size())));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int r = int(i) + 1;
            ShownDomDiaRes(1, r) = records[i].x;
            ShownDomDiaRes(2, r) = records[i].y;
            ShownDomDiaRes(3, r) = records[i].n;
            for (int e = 0; e < records[i].n && e < 3; ++e)
                ShownDomDiaRes(4 + e, r) = records[i].rows[e];
        }
    }
    static charts::DomRecord rec(double x, double y, std::initializer_list<int> rows)
    {
        charts::DomRecord r;
        r.x = x;
        r.y = y;
        r.n = int(rows.size());
        int e = 0;
        for (int row : rows)
            if (e < 3)
                r.rows[e++] = row;
        return r;
    }

    // The points of series s of group 1 that are drawn, as (x, y).
    std::vector<std::pair<double, double>> drawn(int s)
    {
        std::vector<std::pair<double, double>> pts;
        const platform::ChartGroup& g = chart().group(1);
        for (int p = 1; p <= g.pointCount(s); ++p) {
            const double x = g.x(s, p), y = g.y(s, p);
            if (std::isfinite(x) && std::isfinite(y) && x < platform::ChartHole && y < platform::ChartHole)
                pts.emplace_back(x, y);
        }
        return pts;
    }
};
