#pragma once
// Where a chart drew the bars of one of its bar series: the X of each bar's middle, read back
// from the drawing at the chart's size, and the bars' width in X units.
#include "platform/Chart.h"

#include <qcustomplot.h>

#include <vector>

struct DrawnBars {
    std::vector<double> middles;
    double width = 0;
};

// plottable: the drawn series' place among those drawn (the shown ones, in order).
inline DrawnBars drawnBars(platform::Chart& chart, int plottable)
{
    chart.refresh();
    chart.plot()->replot(QCustomPlot::rpImmediateRefresh);
    DrawnBars drawn;
    auto* bars = qobject_cast<QCPBars*>(chart.plot()->plottable(plottable));
    if (!bars)
        return drawn;
    for (int i = 0; i < bars->data()->size(); ++i)
        drawn.middles.push_back(chart.plot()->xAxis->pixelToCoord(bars->dataPixelPosition(i).x()));
    drawn.width = bars->width();
    return drawn;
}
