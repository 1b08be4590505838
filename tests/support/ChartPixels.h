#pragma once
// A chart as the picture it paints, and the pixel of a value of its X and Y axes in that
// picture, so that a test can look at what is painted where.
#include "platform/Chart.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <iterator>

inline bool showsColour(const QColor& painted, int rgb);

struct ChartPixels {
    QImage image;
    QPoint offset; // the plot's place in the picture: the chart's margins
    QCPAxis* x = nullptr;
    QCPAxis* y = nullptr;

    // The pixel that holds the point (vx, vy) of the X and Y axes.
    QPoint at(double vx, double vy) const
    {
        return offset + QPoint(int(std::floor(x->coordToPixel(vx))), int(std::floor(y->coordToPixel(vy))));
    }
    QColor colour(QPoint p) const { return image.pixelColor(p); }
    // The pixels of a row, from one column to another, that do not show a colour: "column
    // #rrggbb" each.
    QStringList notShowing(int rgb, int row, int fromColumn, int toColumn) const
    {
        QStringList off;
        for (int column = fromColumn; column <= toColumn; ++column)
            if (!showsColour(image.pixelColor(column, row), rgb))
                off << QStringLiteral("%1 %2").arg(column).arg(image.pixelColor(column, row).name());
        return off;
    }
};

// The chart painted now, as its picture; the axes then hold the layout of that picture.
inline ChartPixels chartPixels(platform::Chart& chart)
{
    ChartPixels p;
    p.image = chart.picture().toImage();
    p.offset = QPoint(chart.marginLeft(), chart.marginTop());
    p.x = chart.plot()->xAxis;
    p.y = chart.plot()->yAxis;
    return p;
}

// Whether a painted pixel shows a colour of one leading channel (RGB as the chart's codes give
// it: the blue, red and green of series 1-3) rather than the black of an axis or grid line or
// the white of the plot: that channel stands out in it by a third of its size.
inline bool showsColour(const QColor& painted, int rgb)
{
    const int wanted[] = {rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff};
    const int got[] = {painted.red(), painted.green(), painted.blue()};
    const int lead = int(std::max_element(std::begin(wanted), std::end(wanted)) - std::begin(wanted));
    int others = 0;
    for (int c = 0; c < 3; ++c)
        if (c != lead)
            others = std::max(others, got[c]);
    return got[lead] - others >= wanted[lead] / 3;
}
