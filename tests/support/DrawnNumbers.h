#pragma once
// The numbers a chart's axis draws, read back from the chart as it paints itself now, without a
// further layout: where it draws tick marks (numbered or not), and the numbers shown with their
// rectangles, measured as QCustomPlot lays a number out (the chart's own measure, which judges
// where numbers would run together) and left out where QCustomPlot leaves it out (empty, or
// reaching past the chart's edge).
#include "platform/Chart.h"
#include "platform/ChartAxes.h"

#include <QRectF>
#include <QString>
#include <qcustomplot.h>

#include <algorithm>
#include <vector>

struct DrawnNumber {
    double at = 0;
    QString text;
    QRectF rect;
};

struct DrawnNumbers {
    std::vector<double> ticks;         // every tick mark's value, numbered or not, in order
    std::vector<DrawnNumber> numbers;  // the numbers shown, in their order along the axis
    bool across = true;                // the axis runs across (else up)
    // The room between number i - 1 and number i along the axis, in pixels (below 0: overlap).
    double gapBefore(std::size_t i) const
    {
        const QRectF& a = numbers[i - 1].rect;
        const QRectF& b = numbers[i].rect;
        return across ? b.left() - a.right() : b.top() - a.bottom();
    }
};

// The rectangle of a number drawn by an axis, its mark at pixel `at` along it.
inline QRectF numberRect(const QCPAxis& axis, const QString& text, double at)
{
    return platform::chartaxes::numberBox(&axis, text, at);
}

inline DrawnNumbers drawnNumbers(platform::Chart& chart, QCPAxis* axis)
{
    chart.grab(); // draws what changed, as a paint does
    QCustomPlot* plot = chart.plot();
    DrawnNumbers drawn;
    drawn.across = axis->orientation() == Qt::Horizontal;
    // The axis keeps its plain tick marks to itself: its ticker gives them again.
    QVector<double> numbered, plain;
    QVector<QString> texts;
    axis->ticker()->generate(axis->range(), plot->locale(), axis->numberFormat().at(0), axis->numberPrecision(), numbered,
                             &plain, &texts);
    drawn.ticks.assign(plain.begin(), plain.end());
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    const QRect chartRect = plot->viewport();
    for (int i = 0; i < ticks.size(); ++i) {
        drawn.ticks.push_back(ticks[i]);
        if (i >= labels.size() || labels[i].isEmpty())
            continue;
        const QRectF rect = numberRect(*axis, labels[i], axis->coordToPixel(ticks[i]));
        const bool inside = drawn.across ? rect.left() >= chartRect.left() && rect.right() <= chartRect.right()
                                         : rect.top() >= chartRect.top() && rect.bottom() <= chartRect.bottom();
        if (inside)
            drawn.numbers.push_back({ticks[i], labels[i], rect});
    }
    std::sort(drawn.ticks.begin(), drawn.ticks.end());
    std::sort(drawn.numbers.begin(), drawn.numbers.end(), [&](const DrawnNumber& a, const DrawnNumber& b) {
        return drawn.across ? a.rect.left() < b.rect.left() : a.rect.top() < b.rect.top();
    });
    return drawn;
}
