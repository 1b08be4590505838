#pragma once
// The largest user chart of result columns: 50 columns of 700 points in the value copy, all
// plotted as lines against column 1 (35 000 points).
#include "charts/ChartsServices.h"
#include "core/Shared.h"
#include "core/Windows.h"

#include <QListWidget>
#include <cmath>

inline void plotFiftyColumns()
{
    const int points = 700;
    NoOfPoints = points;
    ResGridCopy.resize(0, points + 2, 0, MaxResCols + 1);
    for (int c = 1; c <= MaxResCols; ++c)
        for (int p = 1; p <= points; ++p)
            ResGridCopy(p + 2, c) = CellValue(c == 1 ? p * 0.02 : -1.0 - (c % 9) + std::sin(p * 0.01 * c));
    PlotXCol = 1;
    DefColsToPlot& w = win<DefColsToPlot>();
    w.ListY->clear();
    for (int c = 1; c <= MaxResCols; ++c) {
        auto* item = new QListWidgetItem(QStringLiteral("column %1").arg(c), w.ListY);
        item->setData(Qt::UserRole, c);
    }
    w.PlotCalcData(true);
}
