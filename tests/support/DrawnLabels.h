#pragma once
// The free labels a chart paints, measured in its picture: the chart drawn with and without a
// label, the pixels that differ are the label's. Where the plot's axes and ticks stand is read
// from the picture too: the chart drawn with nothing but its axes.
#include "platform/Chart.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <qcustomplot.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

struct PaintedLabel {
    QString text;
    QRect ink;        // the box of the pixels the label paints
    QSize wholeInk;   // the box its text paints on its own, nothing cut
    bool whole() const { return std::abs(ink.width() - wholeInk.width()) <= 1 && std::abs(ink.height() - wholeInk.height()) <= 1; }
};

namespace drawn_labels {

inline QImage picture(QCustomPlot* plot)
{
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The box of the pixels where `a` and `b` differ, within `within`.
inline QRect differing(const QImage& a, const QImage& b, const QRect& within)
{
    QRect box;
    const QRect r = within.intersected(a.rect()).intersected(b.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline std::vector<QCPItemText*> labelItems(QCustomPlot* plot)
{
    std::vector<QCPItemText*> items;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->visible())
            items.push_back(text);
    return items;
}

// The text of `item` painted by a plain text item of its own on a plot of its own, far from any
// edge: what the label paints when nothing moves or cuts it.
inline QSize wholeInk(QCPItemText* item)
{
    QCustomPlot alone;
    alone.resize(4 * item->parentPlot()->width() + 400, 4 * item->parentPlot()->height() + 400);
    alone.xAxis->setRange(0, 1);
    alone.yAxis->setRange(0, 1);
    const QImage before = picture(&alone);
    auto* text = new QCPItemText(&alone);
    text->setClipToAxisRect(false);
    text->setText(item->text());
    text->setFont(item->font());
    text->setColor(item->color());
    text->setPadding(item->padding());
    text->setPositionAlignment(item->positionAlignment());
    text->position->setType(QCPItemPosition::ptAbsolute);
    text->position->setCoords(alone.width() / 2.0, alone.height() / 2.0);
    return differing(before, picture(&alone), alone.rect()).size();
}

} // namespace drawn_labels

// The labels painted, in the order the chart drew them.
inline std::vector<PaintedLabel> paintedLabels(platform::Chart& chart)
{
    using namespace drawn_labels;
    chart.grab(); // drawn as shown
    QCustomPlot* plot = chart.plot();
    const std::vector<QCPItemText*> items = labelItems(plot);
    const QImage all = picture(plot);
    std::vector<PaintedLabel> painted;
    for (QCPItemText* item : items) {
        item->setVisible(false);
        const QImage without = picture(plot);
        item->setVisible(true);
        painted.push_back({item->text(), differing(all, without, plot->rect()), wholeInk(item)});
    }
    picture(plot);
    return painted;
}

// Where the plot's axes paint, their ticks along the plot's edges included: the pixels inside
// the plot's frame (its axis rectangle, the axis lines on its edges) that the chart drawn with
// its axes alone paints in another colour than the plot's middle.
inline QImage axisPixels(platform::Chart& chart)
{
    using drawn_labels::picture;
    chart.grab();
    QCustomPlot* plot = chart.plot();
    std::vector<QCPLayerable*> hidden;
    const auto hide = [&](QCPLayerable* l) {
        if (l->visible()) {
            l->setVisible(false);
            hidden.push_back(l);
        }
    };
    for (int i = 0; i < plot->plottableCount(); ++i)
        hide(plot->plottable(i));
    for (int i = 0; i < plot->itemCount(); ++i)
        hide(plot->item(i));
    for (QCPAxis* a : plot->axisRect()->axes())
        hide(a->grid());
    const QImage axes = picture(plot);
    for (QCPLayerable* l : hidden)
        l->setVisible(true);
    picture(plot);
    const QRect frame = plot->axisRect()->rect().adjusted(-1, -1, 1, 1);
    const QRgb middle = axes.pixel(frame.center());
    QImage marks(axes.size(), QImage::Format_Mono);
    marks.fill(0);
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            if (axes.rect().contains(x, y) && axes.pixel(x, y) != middle)
                marks.setPixel(x, y, 1);
    return marks;
}

// What is wrong with where a label is painted, if anything: its pixels reach outside the plot's
// frame or into a box that holds a pixel of the axes or their ticks, or it is not painted
// whole.
inline std::optional<std::string> misplaced(const PaintedLabel& label, const QImage& axes, const QRect& frame)
{
    const auto where = [&] {
        return '"' + label.text.toStdString() + "\" painted at " + std::to_string(label.ink.left()) + ".."
            + std::to_string(label.ink.right()) + " x " + std::to_string(label.ink.top()) + ".."
            + std::to_string(label.ink.bottom());
    };
    if (label.ink.isEmpty())
        return where() + ": nothing painted";
    if (!label.whole())
        return where() + ", not whole: " + std::to_string(label.ink.width()) + " x " + std::to_string(label.ink.height())
            + " of " + std::to_string(label.wholeInk.width()) + " x " + std::to_string(label.wholeInk.height());
    if (!frame.contains(label.ink))
        return where() + ", outside the plot " + std::to_string(frame.left()) + ".." + std::to_string(frame.right())
            + " x " + std::to_string(frame.top()) + ".." + std::to_string(frame.bottom());
    for (int y = label.ink.top(); y <= label.ink.bottom(); ++y)
        for (int x = label.ink.left(); x <= label.ink.right(); ++x)
            if (axes.pixelIndex(x, y) == 1)
                return where() + ", over the axes at " + std::to_string(x) + ", " + std::to_string(y);
    return std::nullopt;
}
