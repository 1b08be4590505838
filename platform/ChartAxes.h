#pragma once
// What the chart draws along and inside its axes, on QCustomPlot: the numbered marks and
// ticks of a linear axis (SpacedTicker, which thins them where they would run together), the
// lengths of an axis's numbers, the axis and chart titles, and the free labels kept whole
// inside the plot area. Private to the chart (platform/Chart.cpp).
#include "platform/Chart.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <qcustomplot.h>

#include <tuple>

namespace platform::chartaxes {

// A spacing of 1, 2 or 5 times a power of ten near span / 5.
double niceStep(double span);

// A title beside or over the plot, turned by 0, 90 or 270 degrees; no room at all without text.
class AxisTitle : public QCPLayoutElement {
public:
    AxisTitle(QCustomPlot* plot, const QFont& font) : QCPLayoutElement(plot), font(font) {}
    QString text;
    int rotation = Rotate90;
    bool beside = true; // beside the plot (else over it)
    QFont font;
    QSize textSize() const;
    QSize minimumOuterSizeHint() const override { return textSize(); }
    QSize maximumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;
};

// The lengths of an axis's numbers along it, as the axis lays its numbers out, and the width of
// a space between them, remembered for as long as the axis's font and number format stay:
// measuring text is slow beside a redraw.
class NumberLengths {
public:
    // Forgets what was measured in another font, format or direction.
    void use(const QCPAxis* axis);
    double operator()(const QString& text);
    double space = 0;
    double shortest = 0; // no number is shorter: a single digit's length, the narrowest

private:
    const QCPAxis* axis = nullptr;
    std::tuple<QFont, QString, Qt::Orientation> measuredBy;
    QHash<QString, double> lengths;
};

// Marks at every multiple of the number spacing with `subTicks` tick marks between two. A mark
// or tick at an end of the range, a whole number of its spacings from the origin, stands at that
// end and shows the end's value, though the multiple rounds past it in binary (0.2 * 6 is
// 1.2000000000000002, beyond 1.2): the reader sees where the plot ends. Where the numbers would
// run into one another at the axis's current length, only those at the multiples of one round
// step (1, 2 or 5 times a power of ten) of the spacing keep theirs, the least step that keeps
// them apart; where the ticks would stand closer than 2 pixels, they thin the same way. A mark
// that gives its number up is drawn as a tick mark without number or grid line.
class SpacedTicker : public QCPAxisTickerFixed {
public:
    explicit SpacedTicker(const QCPAxis* axis) : axis(axis) {}
    int subTicks = 4;

    void generate(const QCPRange& range, const QLocale& locale, QChar format, int precision, QVector<double>& ticks,
                  QVector<double>* between, QVector<QString>* labels) override;

protected:
    int getSubTickCount(double) override { return subTicks; }

private:
    const QCPAxis* axis;
    NumberLengths lengths;
};

// A label at its point: over it, or hanging under it (`hangs`), moved just far enough to stand
// whole inside the plot area, clear of the axes and of the ticks they draw inward, wherever its
// point lies (on an edge, at an end of an axis). A label larger than that room is cut at the
// plot area's edge.
class ClearLabel : public QCPItemText {
public:
    ClearLabel(QCustomPlot* plot, bool hangs);

protected:
    void draw(QCPPainter* painter) override;
    QPointF anchorPixelPosition(int anchorId) const override;

private:
    QPointF shift() const;
};

} // namespace platform::chartaxes
