#pragma once
// What the chart draws along and inside its axes, on QCustomPlot: the numbered marks and
// ticks of a linear axis (SpacedTicker, which thins them where they would run together), where
// an axis draws each of its numbers, the axis and chart titles, the curves with their symbols
// whole at the plot area's edges, and the free labels kept whole inside the plot area. Private
// to the chart (platform/Chart.cpp); its tests measure the numbers drawn with numberBox().
#include "platform/Chart.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <qcustomplot.h>

#include <tuple>

namespace platform::chartaxes {

// The round steps are 1, 2 and 5 times the powers of ten. The chart's own spacing of a span is
// the round step nearest to a fifth of it.
double niceStep(double span);

// Where an axis draws a number, as QCustomPlot lays it out: its box, the number's mark at pixel
// `at` along the axis (the box of a number on the other side of the plot stands on that side).
QRectF numberBox(const QCPAxis* axis, const QString& text, double at);

// The least padding (from `least` up) between an axis across and its numbers that keeps each of
// its numbers clear of every number the axes `up` draw: a pixel between their boxes at least,
// the box of a number up an axis holding the white a line has above and below its digits. Only
// the numbers at the corners come that near, and the numbers across give way by moving off the
// plot rather than being left out: every number stays in sight.
int paddingClearOf(const QCPAxis* across, int least, const QList<QCPAxis*>& up);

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

// The sizes of an axis's numbers, as the axis lays its numbers out, and the width of a space
// between them, remembered for as long as the axis's font and number format stay: measuring
// text is slow beside a redraw.
class NumberSizes {
public:
    // Forgets what was measured in another font, format or direction.
    void use(const QCPAxis* axis);
    QSizeF operator()(const QString& text);
    double space = 0;
    double shortest = 0; // no number is shorter along the axis: a single digit's, the narrowest

private:
    const QCPAxis* axis = nullptr;
    std::tuple<QFont, QString, Qt::Orientation> measuredBy;
    QHash<QString, QSizeF> sizes;
};

// Marks at the tick origin (the axis's origin where the user set one, else 0) plus every whole
// multiple of the number spacing, and tick marks at the same origin plus every whole multiple
// of the tick spacing, inside the range. A mark or tick at an end of the range, a whole number
// of its spacings from the origin, stands at that end and shows the end's value, though the
// multiple rounds past it in binary (0.2 * 6 is 1.2000000000000002, beyond 1.2): the reader sees
// where the plot ends; one that falls on 0 likewise shows 0. Where the numbers would run into
// one another at the axis's current length, only those at the multiples of one round step of
// the spacing from the origin keep theirs, the least step that keeps them apart; where the ticks
// would stand closer than 2 pixels, they thin the same way, keeping a tick under every number
// where the tick spacing divides the number spacing. A mark that gives its number up is drawn
// as a tick mark without number or grid line where a tick falls on it.
class SpacedTicker : public QCPAxisTickerFixed {
public:
    explicit SpacedTicker(const QCPAxis* axis) : axis(axis) {}
    double tickSpacing = 0; // none: ticks only at the marks

    void generate(const QCPRange& range, const QLocale& locale, QChar format, int precision, QVector<double>& ticks,
                  QVector<double>* between, QVector<QString>* labels) override;

private:
    const QCPAxis* axis;
    NumberSizes sizes;
};

// The marks of a logarithmic axis: numbered marks at the powers of ten whose exponents are whole
// multiples of `decades`, tick marks at every power of ten between them, and, where the numbers
// stand a decade apart, also at the whole multiples 2 ... 9 of each power.
class DecadeTicker : public QCPAxisTickerLog {
public:
    int decades = 1;

protected:
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    QVector<double> createSubTickVector(int subTickCount, const QVector<double>& ticks) override;
};

// A curve whose line is cut at the plot area's edges, the axis lines included, so that a line
// along any edge (a fraction flat at 0 along the bottom) is drawn whole over the axis there and
// a line that leaves the ranges ends where it crosses the edge, drawing nothing along it beyond,
// while the symbols of its points inside the axes' ranges are drawn whole, also where a point
// lies on an edge (a predominance area's points on the axes): a symbol reaches over the axis
// line there, and a point outside the ranges shows none of its symbol.
class PlotCurve : public QCPCurve {
public:
    using QCPCurve::QCPCurve;

protected:
    QRect clipRect() const override;
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style) const override;

private:
    // How far the symbols reach past a point, in pixels.
    int reach() const;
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
