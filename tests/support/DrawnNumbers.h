#pragma once
// The numbers a chart's axis (its bottom X or left Y axis) draws, read back from the chart as it
// paints itself now, without a further layout: where it draws tick marks (numbered or not), and
// the numbers shown with their rectangles, measured as QCustomPlot lays a number out (its font a twentieth of a point larger,
// centred on its mark) and left out where QCustomPlot leaves it out (empty, or reaching past the
// chart's edge). Of a Y axis on the right (the second Y axis) the rectangles stand on the left
// side, so only their places up the axis hold.
#include "platform/Chart.h"

#include <QFontMetrics>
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

// The rectangle of a number drawn by an axis of the given font, its mark at pixel `at` along it.
inline QRectF numberRect(const QCPAxis& axis, const QString& text, double at)
{
    QFont font = axis.tickLabelFont();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 0.05);
    const QRect r = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text);
    const double away = axis.offset() + std::max(axis.tickLengthOut(), axis.subTickLengthOut()) + axis.tickLabelPadding();
    if (axis.axisType() == QCPAxis::atBottom)
        return QRectF(at + int(-r.width() / 2.0), axis.axisRect()->bottom() + away, r.width(), r.height());
    return QRectF(axis.axisRect()->left() - away - r.width(), at + int(-r.height() / 2.0), r.width(), r.height());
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
