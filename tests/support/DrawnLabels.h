#pragma once
// The free labels a chart draws, read back from the chart as it paints itself: each label's
// text and the rectangle its text is drawn in, and the part of the plot area a label may stand
// in (the plot area less, on each side, the ticks drawn inward from the axis along it).
#include "platform/Chart.h"

#include <QRectF>
#include <QString>
#include <qcustomplot.h>

#include <algorithm>
#include <vector>

struct DrawnLabel {
    QString text;
    QRectF rect;
};

inline QRectF clearArea(QCustomPlot* plot)
{
    QCPAxisRect* area = plot->axisRect();
    const QRectF r = QRectF(area->rect()).adjusted(0, 0, -1, -1);
    const auto inward = [&](QCPAxis::AxisType side) {
        double in = 0;
        for (QCPAxis* a : area->axes(side))
            if (a->visible())
                in = std::max<double>(in, std::max(a->tickLengthIn(), a->subTickLengthIn()) + a->basePen().widthF());
        return in;
    };
    return r.adjusted(inward(QCPAxis::atLeft), inward(QCPAxis::atTop), -inward(QCPAxis::atRight),
                      -inward(QCPAxis::atBottom));
}

// The labels drawn, in the order the chart drew them.
inline std::vector<DrawnLabel> drawnLabels(platform::Chart& chart)
{
    chart.grab(); // drawn as shown
    QCustomPlot* plot = chart.plot();
    std::vector<DrawnLabel> drawn;
    for (int i = 0; i < plot->itemCount(); ++i) {
        auto* text = qobject_cast<QCPItemText*>(plot->item(i));
        if (text && text->visible())
            drawn.push_back({text->text(), QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition())});
    }
    return drawn;
}
