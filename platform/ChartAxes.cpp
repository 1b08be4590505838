#include "platform/ChartAxes.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace platform::chartaxes {

namespace {

// How far a number reaches along its axis, as the axis lays its numbers out: in its number
// font a twentieth of a point larger, a power of ten with its exponent raised where the axis
// writes it so.
double numberLength(const QCPAxis* axis, const QString& text)
{
    QFont font = axis->tickLabelFont();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 0.05);
    const bool across = axis->orientation() == Qt::Horizontal;
    const int e = axis->numberFormat().contains(QLatin1Char('b')) ? text.indexOf(QLatin1Char('e')) : -1;
    if (e < 0) {
        const QRect r = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text);
        return across ? r.width() : r.height();
    }
    const QChar times = axis->numberFormat().contains(QLatin1Char('c')) ? QChar(215) : QChar(183);
    const QString base = text.left(e) + times + QStringLiteral("10");
    QString power = text.mid(e + 1);
    while (power.length() > 2 && power.at(1) == QLatin1Char('0'))
        power.remove(1, 1);
    if (power.startsWith(QLatin1Char('+')))
        power.remove(0, 1);
    QFont small = axis->tickLabelFont();
    small.setPointSize(int(small.pointSize() * 0.75));
    const QRect b = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip, base);
    const QRect p = QFontMetrics(small).boundingRect(0, 0, 0, 0, Qt::TextDontClip, power);
    return across ? b.width() + p.width() + 2 : b.height();
}

} // namespace

double niceStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * power;
}

// ---- titles ----

QSize AxisTitle::textSize() const
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetrics metrics(font);
    const QSize s = metrics.size(0, text);
    return rotation == RotateNone ? s + QSize(8, 6) : QSize(s.height() + 6, s.width());
}

QSize AxisTitle::maximumOuterSizeHint() const
{
    const QSize s = textSize();
    return beside ? QSize(s.width(), QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, s.height());
}

void AxisTitle::draw(QCPPainter* painter)
{
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QRectF r = mRect;
    painter->translate(r.center());
    if (rotation == Rotate90)
        painter->rotate(-90);
    else if (rotation == Rotate270)
        painter->rotate(90);
    const bool across = rotation != RotateNone;
    const QRectF box(across ? -r.height() / 2 : -r.width() / 2, across ? -r.width() / 2 : -r.height() / 2,
                     across ? r.height() : r.width(), across ? r.width() : r.height());
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}

// ---- numbers ----

void NumberLengths::use(const QCPAxis* axis)
{
    this->axis = axis;
    auto now = std::make_tuple(axis->tickLabelFont(), axis->numberFormat(), axis->orientation());
    if (now == measuredBy)
        return;
    measuredBy = std::move(now);
    lengths.clear();
    space = QFontMetrics(axis->tickLabelFont()).horizontalAdvance(QLatin1Char(' '));
}

double NumberLengths::operator()(const QString& text)
{
    auto found = lengths.constFind(text);
    if (found == lengths.constEnd())
        found = lengths.insert(text, numberLength(axis, text));
    return *found;
}

namespace {

// Which of an axis's numbered marks (at multiples of step) keep their numbers at the axis's
// length. Where the numbers would run into one another, only the marks at multiples of k steps
// keep theirs, k the least at which each of those stands clear of the next (by a space across;
// up the axis a number's line height already holds white above and below its digits); the
// outermost marks keep theirs too, so that the ends of the range can be read, and a number too
// near an end gives way to it. A number reaching past the chart's edge, which the axis does not
// draw, takes no part.
std::vector<bool> numbersKept(const QCPAxis* axis, double step, const QVector<double>& marks, const QVector<QString>& numbers,
                              NumberLengths& lengths)
{
    const std::size_t n = static_cast<std::size_t>(std::min(marks.size(), numbers.size()));
    std::vector<bool> kept(n, true);
    if (n < 2 || !(step > 0))
        return kept;
    lengths.use(axis);
    const bool across = axis->orientation() == Qt::Horizontal;
    const double space = across ? lengths.space : 0;
    const QRect chart = axis->parentPlot()->viewport();
    std::vector<double> at(n), half(n), steps(n); // steps: the mark's value in whole steps
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = axis->coordToPixel(marks[static_cast<int>(i)]);
        const double length = lengths(numbers[static_cast<int>(i)]);
        half[i] = length / 2;
        steps[i] = std::round(marks[static_cast<int>(i)] / step);
        const double start = at[i] + std::trunc(-half[i]); // where the axis puts it, to the pixel
        if (start >= (across ? chart.left() : chart.top()) && start + length <= (across ? chart.right() : chart.bottom()))
            drawn.push_back(i);
    }
    const auto apart = [&](std::size_t i, std::size_t j) { return std::abs(at[j] - at[i]) >= half[i] + half[j] + space; };
    const auto apartEvery = [&](double k) {
        std::optional<std::size_t> before;
        for (std::size_t i : drawn) {
            if (std::fmod(steps[i], k) != 0)
                continue;
            if (before && !apart(*before, i))
                return false;
            before = i;
        }
        return true;
    };
    double k = 1;
    while (!apartEvery(k)) // ends: with k past the count of marks one number at most is left
        ++k;
    if (k == 1)
        return kept;
    kept.assign(n, false);
    const std::size_t first = drawn.front(), last = drawn.back();
    for (std::size_t i : drawn)
        kept[i] = i == first || (i == last ? apart(first, last) : std::fmod(steps[i], k) == 0 && apart(first, i) && apart(i, last));
    return kept;
}

} // namespace

void SpacedTicker::generate(const QCPRange& range, const QLocale& locale, QChar format, int precision,
                            QVector<double>& ticks, QVector<double>* between, QVector<QString>* labels)
{
    QCPAxisTickerFixed::generate(range, locale, format, precision, ticks, between, labels);
    if (!labels || !between)
        return;
    const std::vector<bool> kept = numbersKept(axis, tickStep(), ticks, *labels, lengths);
    QVector<double> numbered;
    QVector<QString> shown;
    for (int i = 0; i < ticks.size(); ++i) {
        if (kept[static_cast<std::size_t>(i)]) {
            numbered.append(ticks[i]);
            shown.append((*labels)[i]);
        } else
            between->append(ticks[i]);
    }
    if (numbered.size() == ticks.size())
        return;
    std::sort(between->begin(), between->end());
    ticks = numbered;
    *labels = shown;
}

// ---- labels ----

ClearLabel::ClearLabel(QCustomPlot* plot, bool hangs) : QCPItemText(plot)
{
    setPositionAlignment(Qt::AlignHCenter | (hangs ? Qt::AlignTop : Qt::AlignBottom));
    setClipToAxisRect(false); // moved inside, it needs no cutting; one too large is cut in draw()
}

void ClearLabel::draw(QCPPainter* painter)
{
    const QPointF by = shift();
    painter->save();
    QCPAxisRect* area = parentPlot()->axisRect();
    const QRectF box(anchorPixelPosition(aiTopLeft), anchorPixelPosition(aiBottomRight));
    if (!QRectF(area->rect()).contains(box))
        painter->setClipRect(area->rect());
    painter->translate(by);
    QCPItemText::draw(painter);
    painter->restore();
}

QPointF ClearLabel::anchorPixelPosition(int anchorId) const
{
    return QCPItemText::anchorPixelPosition(anchorId) + shift();
}

QPointF ClearLabel::shift() const
{
    QCPAxisRect* area = parentPlot()->axisRect();
    const auto inward = [area](QCPAxis::AxisType side) {
        double in = 0;
        for (QCPAxis* a : area->axes(side))
            if (a->visible())
                in = std::max<double>(in, std::max(a->tickLengthIn(), a->subTickLengthIn()) + a->basePen().widthF());
        return in;
    };
    const QRectF clear = QRectF(area->rect())
                             .adjusted(0, 0, -1, -1)
                             .adjusted(inward(QCPAxis::atLeft), inward(QCPAxis::atTop), -inward(QCPAxis::atRight),
                                       -inward(QCPAxis::atBottom));
    const QRectF box(QCPItemText::anchorPixelPosition(aiTopLeft), QCPItemText::anchorPixelPosition(aiBottomRight));
    const auto into = [](double low, double high, double from, double to) {
        if (low < from)
            return from - low;
        return high > to ? std::max(from - low, to - high) : 0.0;
    };
    return {into(box.left(), box.right(), clear.left(), clear.right()),
            into(box.top(), box.bottom(), clear.top(), clear.bottom())};
}

} // namespace platform::chartaxes
